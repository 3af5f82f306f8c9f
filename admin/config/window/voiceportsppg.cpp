// The Voice Ports page; see voiceportsppg.h.
#include "admin/config/window/voiceportsppg.h"

#include "admin/config/controls/configgridcell.h"
#include "admin/config/depot/configdepot.h"
#include "admin/config/records/answermethodlist.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/tcl/tcllist.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/mfc/dlgitem.h"

#include <QVBoxLayout>

namespace {

// The groups of a list or an entry that is no list hold no port here; the
// port group pages say they cannot be read.
QStringList splitList(const QString &text)
{
    return CTclList().SplitList(text).value_or(QStringList());
}

} // namespace

CVoicePortsPpg::CVoicePortsPpg()
    : CConfigPropPage(IDD, QStringLiteral("Voice Ports"), CConfigPropSheet::ID_CONFIG_VOICE_PORTS),
      m_grid(SetDlgCtrlID(new CSpreadSheetEx(ColStatGroups, this), IDC_PORT_GRID)), m_columns(m_grid)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    setMinimumSize(600, 340);
    connect(m_grid, &CSpreadSheet::Change, this, &CVoicePortsPpg::onCellChanged);
    connect(m_grid, &CSpreadSheet::Click, this, &CVoicePortsPpg::onCellClicked);
    connect(m_grid, &CSpreadSheet::LeaveCell, this, &CVoicePortsPpg::onLeaveCell);
}

void CVoicePortsPpg::LoadFromDepot()
{
    const CConfigDepot &depot = *Depot();
    // A line, or a method of the methods' list, may be megabytes long.
    struct Read {
        CVoicePortList ports;
        CAnswerMethodList methods;
        QList<QStringList> notifyGroups;
        QList<QStringList> statGroups;
        bool replyIsList = true;
    };
    Read read = MadeOffInterface<Read>(
        tr("voice ports"), [lines = depot.m_voicePortLines, count = depot.m_voicePortCount,
                            methods = depot.m_answerMethods, notifyGroups = depot.m_notificationGroups,
                            statGroups = depot.m_statisticalGroups, unusableReply = depot.m_unusableVoicePortReply] {
            Read made;
            made.replyIsList = unusableReply.isEmpty() || CTclList().Split(unusableReply.toUtf8());
            made.ports.Load(lines, count);
            made.methods.Parse(methods);
            made.notifyGroups = depotGroupsByPort(notifyGroups, made.ports.Count());
            made.statGroups = depotGroupsByPort(statGroups, made.ports.Count());
            return made;
        });
    m_ports = std::move(read.ports);
    m_depotNotifyGroups = std::move(read.notifyGroups);
    m_depotStatGroups = std::move(read.statGroups);
    const QString allLines = QStringLiteral("Line1 to Line%1").arg(kVoicePortLines);
    if (!read.replyIsList) {
        SetUnreadableList(allLines, depot.m_unusableVoicePortReply);
    } else if (!depot.m_unusableVoicePortReply.isEmpty()) {
        SetUnreadableList(allLines, depot.m_unusableVoicePortReply,
                          QStringLiteral("has more elements than the %1 voice ports").arg(kVoicePortLines));
    } else {
        SetUnreadableList(QString(), QString());
    }
    SetUnreadablePart(QString(), QString());
    for (int n = 1; n <= m_ports.Count(); ++n) {
        if (const PortRecord &port = m_ports.Record(n); !port.readable) {
            SetUnreadablePart(CConfigDepot::LineName(n), port.serverLine.value_or(QString()));
            break;
        }
    }
    // The methods the server holds, until the Answer Methods page tells
    // its own.
    m_columns.TakeAnswerMethods(read.methods);
    m_currentRow = m_ports.Count() >= 1 ? 1 : 0;
    SetModified(false);
}

void CVoicePortsPpg::SaveToDepot()
{
    if (!m_columns.IsReady())
        return;
    m_ports.Store(Depot()->m_voicePortLines);
    SetModified(false);
}

// --- the grid ------------------------------------------------------------------------

bool CVoicePortsPpg::OnInitDialog()
{
    CConfigPropPage::OnInitDialog();
    m_grid->SetRowHeight(0, 2 * 12.0);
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

QStringList CVoicePortsPpg::groupsByPort(int commandId, const QList<QStringList> &depotGroups) const
{
    const int count = m_ports.Count();
    QList<QStringList> byPort = depotGroups;
    if (const CConfigPropPage *page = PeerOfCommand(commandId); page && page->HasWindow())
        byPort = page->GroupsByPort();
    byPort.resize(count);
    QStringList joined;
    joined.reserve(count);
    for (const QStringList &names : std::as_const(byPort))
        joined << names.join(QStringLiteral(", "));
    return joined;
}

void CVoicePortsPpg::RefreshGrid()
{
    if (!m_columns.IsReady())
        return;
    if (CConfigPropPage *methods =
            PeerOfCommand(CConfigPropSheet::ID_CONFIG_ANSWER_METHODS);
        methods && methods->HasWindow() && methods->HoldsUnfinishedNameEdit())
        methods->FinishNameEdit();
    // A method that no longer exists is dropped from its ports.
    m_ports.DropAnswerMethods(m_columns.WithdrawnAnswerMethodNames());
    m_columns.FillRows(m_ports);
    const QStringList notifyGroups = groupsByPort(CConfigPropSheet::ID_CONFIG_NOTIFY_GROUPS, m_depotNotifyGroups);
    const QStringList statGroups = groupsByPort(CConfigPropSheet::ID_CONFIG_STAT_GROUPS, m_depotStatGroups);
    for (int n = 1; n <= m_ports.Count(); ++n) {
        for (int col : {int(ColNotifyGroups), int(ColStatGroups)}) {
            m_grid->SetCol(col);
            m_grid->SetRow(n);
            m_grid->SetCellType(CSpreadSheet::CellTypeMultiLine);
            m_grid->SetLock(true);
        }
        SetGridCellText(m_grid, ColNotifyGroups, n, notifyGroups.value(n - 1));
        SetGridCellText(m_grid, ColStatGroups, n, statGroups.value(n - 1));
        m_grid->FitRowHeight(n);
    }
    m_columns.FitColumns(m_ports.Count());
}

void CVoicePortsPpg::SetAnswerMethodList(const QStringList &names)
{
    m_columns.SetAnswerMethodList(names, m_ports.Count());
}

bool CVoicePortsPpg::IsAnswerMethodUsed(const QString &name) const
{
    return m_ports.IsAnswerMethodUsed(name);
}

void CVoicePortsPpg::RenameAnswerMethod(const QString &oldName, const QString &newName)
{
    if (m_ports.ReplaceAnswerMethod(oldName, newName)) {
        m_columns.AddAnswerMethodName(newName);
        RefreshGrid();
    }
}

void CVoicePortsPpg::ClearAnswerMethod(const QString &name)
{
    if (m_ports.ReplaceAnswerMethod(name, QString()))
        RefreshGrid();
}

// --- grid events -------------------------------------------------------------------

void CVoicePortsPpg::onCellChanged(int col, int row)
{
    m_columns.ForgetRefusal();
    if (row < 1 || row > m_ports.Count())
        return;
    const QString text = GridCellText(m_grid, col, row);
    PortRecord &record = m_ports.Record(row);
    // Every edit marks the page modified, a refused extension too.
    if (col == ColExtension)
        m_columns.TakeExtension(row, record, text);
    else if (col == ColAnswerMethod)
        record.answerMethod = text;
    SetModified(true);
}

void CVoicePortsPpg::onCellClicked(int, int row)
{
    if (row > 0)
        m_currentRow = row;
}

void CVoicePortsPpg::onLeaveCell(int col, int row, int, int newRow, bool *cancel)
{
    if (m_columns.HoldBackRefusedMove(col, row, cancel)) {
        m_currentRow = row;
        return;
    }
    if (newRow > 0)
        m_currentRow = newRow;
}
