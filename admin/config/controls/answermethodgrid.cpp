// The answer-method grid shared by the Answer Methods page and the wizard's
// answer-method step; see answermethodgrid.h.
#include "admin/config/controls/answermethodgrid.h"

#include "admin/config/records/answermethodlist.h"
#include "admin/config/controls/configgridcell.h"
#include "admin/widgets/spreadsheetex.h"

#include <QApplication>

#include <utility>

void CAnswerMethodGrid::Initialise(const QStringList &headers, std::initializer_list<double> widths)
{
    Q_ASSERT(headers.size() == GroupColumn && widths.size() == GroupColumn - 1);
    SetGridHeaders(m_grid, headers, widths);
    m_ready = true;
}

void CAnswerMethodGrid::FillRow(const CAnswerMethodList &methods, int n)
{
    Q_ASSERT(m_ready);
    const AnswerMethodRecord &record = methods.Record(n);
    SetGridCellText(m_grid, NameColumn, n, record.name);
    SetGridComboCell(m_grid, GreetingColumn, n, CSpreadSheet::CellTypeEditComboBox, m_greetingChoices,
                     record.greeting);
    SetGridCellText(m_grid, RingsColumn, n, record.rings);
    SetGridComboCell(m_grid, GroupColumn, n, CSpreadSheet::CellTypeComboBox, m_groupChoices, record.group);
}

void CAnswerMethodGrid::FitColumns(int methodCount)
{
    if (m_ready)
        FitGridColumns(m_grid, GroupColumn, methodCount);
}

bool CAnswerMethodGrid::RebuildGreetingList(const CAnswerMethodList &methods)
{
    return TakeGreetingNumbers(methods.GreetingNumbers());
}

bool CAnswerMethodGrid::TakeGreetingNumbers(QStringList numbers)
{
    if (numbers == m_greetingNumbers)
        return false;
    m_greetingNumbers = std::move(numbers);
    m_greetingSet = QSet<QString>(m_greetingNumbers.cbegin(), m_greetingNumbers.cend());
    m_greetingChoices = m_greetingNumbers.join(u'\t');
    return true;
}

void CAnswerMethodGrid::SetGroupNames(const QStringList &names)
{
    m_groupSet = QSet<QString>(names.cbegin(), names.cend());
    m_groupChoices = names.join(u'\t');
}

bool CAnswerMethodGrid::EditorHasFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    return m_ready && focus && m_grid->viewport()->isAncestorOf(focus);
}

void CAnswerMethodGrid::CommitOpenEditor()
{
    if (EditorHasFocus())
        m_grid->setFocus(Qt::OtherFocusReason);
}

QString CAnswerMethodGrid::NameTakenMessage(const QString &name)
{
    return QStringLiteral("There is already an Answer Method Name '%1'. Try to enter another name after closing "
                          "this message box.")
        .arg(name);
}
