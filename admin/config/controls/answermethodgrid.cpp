// The answer-method grid shared by the Answer Methods page and the wizard's
// answer-method step; see answermethodgrid.h.
#include "admin/config/controls/answermethodgrid.h"

#include "admin/config/records/answermethodlist.h"
#include "admin/config/depot/configdepot.h"
#include "admin/config/controls/configgridcell.h"
#include "admin/res/adminstrings.h"
#include "admin/widgets/spreadsheetex.h"

#include <QApplication>

#include <utility>

void CAnswerMethodGrid::Initialise(const QStringList &headers, std::initializer_list<double> widths)
{
    Q_ASSERT(headers.size() == GroupColumn && widths.size() == GroupColumn - 1);
    SetGridHeaders(m_grid, headers, widths);
    m_ready = true;
}

void CAnswerMethodGrid::FillRows(const CAnswerMethodList &methods)
{
    for (int n = 1; n <= methods.Count(); ++n)
        FillRow(methods, n);
}

void CAnswerMethodGrid::FillRow(const CAnswerMethodList &methods, int n)
{
    Q_ASSERT(m_ready);
    const AnswerMethodRecord &record = methods.Record(n);
    SetGridCellText(m_grid, NameColumn, n, ShownText(record, NameColumn));
    SetGridComboCell(m_grid, GreetingColumn, n, CSpreadSheet::CellTypeEditComboBox, m_greetingChoices,
                     ShownText(record, GreetingColumn));
    SetGridCellText(m_grid, RingsColumn, n, ShownText(record, RingsColumn));
    SetGridComboCell(m_grid, GroupColumn, n, CSpreadSheet::CellTypeComboBox, m_groupChoices,
                     ShownText(record, GroupColumn));
}

QString CAnswerMethodGrid::ShownText(const AnswerMethodRecord &record, int col)
{
    // An entry that is no list shows as the server holds it: no name or
    // rings the server does not hold.
    if (!CAnswerMethodList::IsReadable(record))
        return col == NameColumn ? UnreadableCellText(*record.serverEntry) : QString();
    const QString *texts[] = {&record.name, &record.greeting, &record.rings, &record.group};
    return *texts[col - NameColumn];
}

void CAnswerMethodGrid::FitColumns(int methodCount)
{
    if (m_ready)
        FitGridColumns(m_grid, GroupColumn, methodCount);
}

void CAnswerMethodGrid::RebuildGreetingList(const CAnswerMethodList &methods)
{
    QStringList numbers = methods.GreetingNumbers();
    // Every row already offers these: a list of many thousand methods is
    // not gone over for an edit that changed none of them.
    if (numbers == m_greetingNumbers)
        return;
    m_greetingNumbers = std::move(numbers);
    m_greetingChoices = m_greetingNumbers.join(u'\t');
    if (!m_ready)
        return;
    for (int n = 1; n <= methods.Count(); ++n) {
        m_grid->SetCol(GreetingColumn);
        m_grid->SetRow(n);
        m_grid->SetTypeComboBoxList(m_greetingChoices);
    }
}

void CAnswerMethodGrid::TakeDepotGroups(const CConfigDepot &depot)
{
    QStringList names;
    for (const ConfigGroupRecord &group : depot.m_groups)
        names.append(group[0]);
    SetGroupNames(names);
}

void CAnswerMethodGrid::SetGroupNames(const QStringList &names)
{
    m_groupNames = names;
    m_groupChoices = m_groupNames.join(u'\t');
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
