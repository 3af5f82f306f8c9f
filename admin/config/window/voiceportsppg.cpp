// The Voice Ports page; see voiceportsppg.h.
#include "admin/config/window/voiceportsppg.h"

#include "admin/config/controls/configgridcell.h"
#include "admin/config/depot/configdepot.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/tcl/tcllist.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/mfc/dlgitem.h"

#include <QVBoxLayout>

#include <utility>

namespace {

// The groups of a list or an entry that is no list hold no port here; the
// port group pages say they cannot be read.
QStringList splitList(const QString &text)
{
    // SplitList's result tests false when the text is no Tcl list. Such text then yields an empty
    // list and adds no group.
    const CTclRead<QStringList> elements = CTclList().SplitList(text);
    return elements ? *elements : QStringList();
}

} // namespace

// The grid's column count is ColStatGroups, the number of the last column.
CVoicePortsPpg::CVoicePortsPpg()
    : CVoicePortsPageBase(IDD, QStringLiteral("Voice Ports"), CConfigPropSheet::ID_CONFIG_VOICE_PORTS, ColStatGroups,
                          IDC_PORT_GRID)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    setMinimumSize(600, 340);
    connect(m_grid, &CSpreadSheet::Change, this, &CVoicePortsPpg::onCellChanged);
    connect(m_grid, &CSpreadSheet::Click, this, &CVoicePortsPpg::onCellClicked);
    connect(m_grid, &CSpreadSheet::LeaveCell, this, &CVoicePortsPpg::onLeaveCell);
}

CVoicePortsPpg::~CVoicePortsPpg()
{
    // The lists are moved into Release, so their memory is let go of by COffInterfaceWork rather
    // than in this destructor.
    COffInterfaceWork::Release(std::move(m_depotNotifyGroups));
    COffInterfaceWork::Release(std::move(m_depotStatGroups));
}

void CVoicePortsPpg::LoadFromDepot()
{
    const CConfigDepot &depot = *Depot();
    // Read bundles the ports and both group lists so that a single off-thread run makes all of
    // them.
    struct Read {
        PortsRead ports;
        QStringList notifyGroups;
        QStringList statGroups;
    };
    Read read = MadeOffInterface<Read>(
        tr("voice ports"), [lines = depot.m_voicePortLines, count = depot.m_voicePortCount,
                            methods = depot.m_answerMethods, notifyGroups = depot.m_notificationGroups,
                            statGroups = depot.m_statisticalGroups, unusableReply = depot.m_unusableVoicePortReply] {
            Read made;
            made.ports = ReadPorts(lines, count, methods, unusableReply);
            // The group lists are sized by the port count just read, so each list holds one entry
            // per port.
            made.notifyGroups = joinedByPort(depotGroupsByPort(notifyGroups, made.ports.ports.Count()));
            made.statGroups = joinedByPort(depotGroupsByPort(statGroups, made.ports.ports.Count()));
            return made;
        });
    TakePorts(std::move(read.ports));
    // std::exchange puts the new list in place and hands the previous one to Release.
    COffInterfaceWork::Release(std::exchange(m_depotNotifyGroups, std::move(read.notifyGroups)));
    COffInterfaceWork::Release(std::exchange(m_depotStatGroups, std::move(read.statGroups)));
    // The first port becomes current, or 0 when there are no ports.
    m_currentRow = m_ports.Count() >= 1 ? 1 : 0;
    SetModified(false);
}

void CVoicePortsPpg::SaveToDepot()
{
    // When the grid was never initialised, nothing is stored and the depot's lines stay as loaded.
    if (m_columns.IsReady())
        StorePorts();
}

// --- the grid ------------------------------------------------------------------------

bool CVoicePortsPpg::OnInitDialog()
{
    CConfigPropPage::OnInitDialog();
    m_grid->SetRowHeight(0, 2 * 12.0);
    // There are five headings but four widths, because the last column takes whatever width the
    // others leave.
    m_columns.Initialise({QStringLiteral("Port"), QStringLiteral("Ext."), QStringLiteral("Answer Method"),
                          QStringLiteral("Notification Groups"), QStringLiteral("Statistical Groups")},
                         {5, 9, 16, 21});
    RefreshGrid();
    return true;
}

void CVoicePortsPpg::resizeEvent(QResizeEvent *event)
{
    CConfigPropPage::resizeEvent(event);
    m_columns.FitColumns(m_ports.Count());
}

QList<QStringList> CVoicePortsPpg::depotGroupsByPort(const QString &depotText, int count)
{
    // Gone over once, not once a port.
    QList<QStringList> byPort(count);
    // Take depot text "{Sales {1 2 2}} {Night {2}}" with count 3. byPort[0] becomes {Sales} and
    // byPort[1] becomes {Sales, Night}. The duplicate 2 is removed first, so Sales is added only
    // once for port 2.
    for (const QString &group : splitList(depotText)) {
        const QStringList fields = splitList(group);
        QStringList ports = splitList(fields.value(1));
        ports.removeDuplicates();
        for (const QString &port : std::as_const(ports)) {
            bool isNumber = false;
            const int n = port.toInt(&isNumber);
            // Only a port's own spelling names it, as the server reads it.
            if (isNumber && n >= 1 && n <= count && QString::number(n) == port)
                byPort[n - 1].append(fields.value(0));
        }
    }
    return byPort;
}

QStringList CVoicePortsPpg::joinedByPort(const QList<QStringList> &byPort)
{
    QStringList joined;
    joined.reserve(byPort.size());
    for (const QStringList &names : byPort)
        joined << names.join(QStringLiteral(", "));
    return joined;
}

QStringList CVoicePortsPpg::groupsByPort(int commandId, const QStringList &depotGroups) const
{
    const CConfigPropPage *page = PeerOfCommand(commandId);
    // A peer page that has a window gives its live records; otherwise the depot's lists are used.
    // resize pads the list with empty strings, or cuts it, to exactly one entry per port.
    QStringList joined = page && page->HasWindow() ? joinedByPort(page->GroupsByPort()) : depotGroups;
    joined.resize(m_ports.Count());
    return joined;
}

void CVoicePortsPpg::RefreshGrid()
{
    if (!m_columns.IsReady())
        return;
    // An unfinished name edit on the answer-method page is finished before the rows are rebuilt
    // from the records.
    if (CConfigPropPage *methods =
            PeerOfCommand(CConfigPropSheet::ID_CONFIG_ANSWER_METHODS);
        methods && methods->HasWindow() && methods->HoldsUnfinishedNameEdit())
        methods->FinishNameEdit();
    CVoicePortsPageBase::RefreshGrid();
    const QStringList notifyGroups = groupsByPort(CConfigPropSheet::ID_CONFIG_NOTIFY_GROUPS, m_depotNotifyGroups);
    const QStringList statGroups = groupsByPort(CConfigPropSheet::ID_CONFIG_STAT_GROUPS, m_depotStatGroups);
    for (int n = 1; n <= m_ports.Count(); ++n) {
        // Both group cells are multi-line and locked, so they show the groups but cannot be
        // edited.
        for (int col : {int(ColNotifyGroups), int(ColStatGroups)}) {
            m_grid->SetCol(col);
            m_grid->SetRow(n);
            m_grid->SetCellType(CSpreadSheet::CellTypeMultiLine);
            m_grid->SetLock(true);
        }
        SetGridCellText(m_grid, ColNotifyGroups, n, notifyGroups.value(n - 1));
        SetGridCellText(m_grid, ColStatGroups, n, statGroups.value(n - 1));
        // The row height is fitted only after both group texts are set, so it fits the taller of
        // the two.
        m_grid->FitRowHeight(n);
    }
    m_columns.FitColumns(m_ports.Count());
}

// --- grid events -------------------------------------------------------------------

void CVoicePortsPpg::onCellChanged(int col, int row)
{
    TakeCell(col, row);
    // Every edit marks the page modified, a refused extension too.
    if (row >= 1 && row <= m_ports.Count())
        SetModified(true);
}

void CVoicePortsPpg::onCellClicked(int, int row)
{
    // A click on the heading row (row 0) leaves the current row as it was.
    if (row > 0)
        m_currentRow = row;
}

void CVoicePortsPpg::onLeaveCell(int col, int row, int, int newRow, bool *cancel)
{
    // While a refused extension holds the move back, the current row stays on the refused row
    // instead of the row being entered.
    if (m_columns.HoldBackRefusedMove(col, row, cancel)) {
        m_currentRow = row;
        return;
    }
    if (newRow > 0)
        m_currentRow = newRow;
}
