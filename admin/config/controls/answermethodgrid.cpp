// The answer-method grid shared by the Answer Methods page and the wizard's
// answer-method step; see answermethodgrid.h.
#include "admin/config/controls/answermethodgrid.h"

#include "admin/config/records/answermethodlist.h"
#include "admin/config/controls/configgridcell.h"
#include "admin/res/adminstrings.h"
#include "admin/session/offinterfacework.h"
#include "admin/widgets/spreadsheetex.h"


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
    SetGridCellText(m_grid, NameColumn, n, ShownText(record, NameColumn));
    SetGridComboCell(m_grid, GreetingColumn, n, CSpreadSheet::CellTypeEditComboBox, m_greetings.joined,
                     ShownText(record, GreetingColumn));
    SetGridCellText(m_grid, RingsColumn, n, ShownText(record, RingsColumn));
    SetGridComboCell(m_grid, GroupColumn, n, CSpreadSheet::CellTypeComboBox, m_groups.joined,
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
    // The page fills the methods' rows a slice at a time.
    if (m_ready) {
        m_grid->SizeColumns(GroupColumn, true);
        m_grid->RestoreColumnWidthForFill(methodCount);
    }
}

CAnswerMethodGrid::~CAnswerMethodGrid()
{
    COffInterfaceWork::Release(std::move(m_greetings));
    COffInterfaceWork::Release(std::move(m_groups));
}

bool CAnswerMethodGrid::RebuildGreetingList(const CAnswerMethodList &methods)
{
    QStringList numbers = methods.GreetingNumbers();
    if (numbers == m_greetings.names)
        return false;
    return TakeGreetingNumbers(CNameChoices::Of(std::move(numbers)));
}

bool CAnswerMethodGrid::TakeGreetingNumbers(CNameChoices numbers)
{
    if (numbers.names == m_greetings.names)
        return false;
    COffInterfaceWork::Release(std::exchange(m_greetings, std::move(numbers)));
    return true;
}

bool CAnswerMethodGrid::SetGroupNames(const QStringList &names)
{
    // The telephone-system page tells the names it read, which this grid
    // took from the depot already.
    if (names == m_groups.names)
        return false;
    COffInterfaceWork::Release(std::exchange(m_groups, CNameChoices::Of(names)));
    return true;
}

void CAnswerMethodGrid::TakeGroupNames(CNameChoices names)
{
    COffInterfaceWork::Release(std::exchange(m_groups, std::move(names)));
}


QString CAnswerMethodGrid::NameTakenMessage(const QString &name)
{
    return QStringLiteral("There is already an Answer Method Name '%1'. Try to enter another name after closing "
                          "this message box.")
        .arg(name);
}
