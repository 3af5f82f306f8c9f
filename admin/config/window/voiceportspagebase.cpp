// The voice-port pages' common part; see voiceportspagebase.h.
#include "admin/config/window/voiceportspagebase.h"

#include "admin/config/controls/configgridcell.h"
#include "admin/config/depot/configdepot.h"
#include "admin/config/records/answermethodlist.h"
#include "admin/tcl/tcllist.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/mfc/dlgitem.h"

// The grid is created with this page as its parent and given the control id `gridId`; m_columns is
// then built on m_grid, which is declared before it and so is already set.
CVoicePortsPageBase::CVoicePortsPageBase(int dialogId, const QString &caption, int commandId, int columnCount,
                                         int gridId)
    : CConfigPropPage(dialogId, caption, commandId),
      m_grid(SetDlgCtrlID(new CSpreadSheetEx(columnCount, this), gridId)), m_columns(m_grid)
{
}

CVoicePortsPageBase::PortsRead CVoicePortsPageBase::ReadPorts(const QStringList &lines, int count,
                                                              const QString &answerMethods,
                                                              const QString &unusableReply)
{
    PortsRead read;
    // An empty reply counts as a list. Any other reply is a list only when the Tcl split succeeds,
    // and the split's result is tested as a truth value.
    read.unusableReplyIsList = unusableReply.isEmpty() || CTclList().Split(unusableReply.toUtf8());
    read.ports.Load(lines, count);
    CAnswerMethodList methods;
    methods.Parse(answerMethods);
    QStringList names;
    names.reserve(methods.Count());
    // The method list's records are numbered from 1 to Count(), so the names keep the list's
    // order.
    for (int n = 1; n <= methods.Count(); ++n)
        names.append(methods.Record(n).name);
    read.methodNames = CNameChoices::Of(std::move(names));
    return read;
}

void CVoicePortsPageBase::LoadPorts()
{
    // The depot's texts are copied into the lambda by value, so the off-thread read never touches
    // the depot. TakePorts then runs on the interface thread with what the read returns.
    const CConfigDepot &depot = *Depot();
    // A line, or a method of the methods' list, may be megabytes long.
    TakePorts(MadeOffInterface<PortsRead>(
        tr("voice ports"),
        [lines = depot.m_voicePortLines, count = depot.m_voicePortCount, methods = depot.m_answerMethods,
         unusableReply = depot.m_unusableVoicePortReply] { return ReadPorts(lines, count, methods, unusableReply); }));
}

void CVoicePortsPageBase::TakePorts(PortsRead read)
{
    const CConfigDepot &depot = *Depot();
    m_ports = std::move(read.ports);
    // With kVoicePortLines at N, this names the range "Line1 to LineN", the lines the unusable
    // reply stands for.
    const QString allLines = QStringLiteral("Line1 to Line%1").arg(kVoicePortLines);
    // There are three cases. A reply that is no list is reported with no reason. A non-empty reply
    // that is a list is reported as having more elements than the ports. An empty reply clears the
    // report.
    if (!read.unusableReplyIsList) {
        SetUnreadableList(allLines, depot.m_unusableVoicePortReply);
    } else if (!depot.m_unusableVoicePortReply.isEmpty()) {
        SetUnreadableList(allLines, depot.m_unusableVoicePortReply,
                          QStringLiteral("has more elements than the %1 voice ports").arg(kVoicePortLines));
    } else {
        SetUnreadableList(QString(), QString());
    }
    // This clears any earlier load's report. The loop below then names only the first unreadable
    // server line, because it breaks on the first one.
    SetUnreadablePart(QString(), QString());
    for (int n = 1; n <= m_ports.Count(); ++n) {
        // Only a line the server sent can be unreadable.
        if (const VoicePortRecord &port = m_ports.Record(n); !port.readable && port.serverLine) {
            SetUnreadablePart(CConfigDepot::LineName(n), *port.serverLine);
            break;
        }
    }
    // The server's method names go to the columns only after m_ports holds the new records.
    m_columns.TakeAnswerMethodNames(std::move(read.methodNames));
}

void CVoicePortsPageBase::StorePorts()
{
    // The records are written back into the depot's lines, and the page is then unmarked.
    m_ports.Store(Depot()->m_voicePortLines);
    SetModified(false);
}

void CVoicePortsPageBase::RefreshGrid()
{
    // Until the columns are initialised by OnInitDialog, a refresh does nothing.
    if (!m_columns.IsReady())
        return;
    // A method that no longer exists is dropped from its ports.
    m_ports.DropAnswerMethods(m_columns.WithdrawnAnswerMethodNames());
    m_columns.FillRows(m_ports);
    m_columns.FitColumns(m_ports.Count());
}

void CVoicePortsPageBase::SetAnswerMethodChoices(CNameChoices names)
{
    m_columns.SetAnswerMethodList(std::move(names), m_ports.Count());
}

bool CVoicePortsPageBase::IsAnswerMethodUsed(const QString &name) const
{
    return m_ports.IsAnswerMethodUsed(name);
}

void CVoicePortsPageBase::RenameAnswerMethod(const QString &oldName, const QString &newName)
{
    // ReplaceAnswerMethod is true only when some port held `oldName`. Only then is the new name
    // added to the column's choices and the grid rebuilt.
    if (m_ports.ReplaceAnswerMethod(oldName, newName)) {
        m_columns.AddAnswerMethodName(newName);
        RefreshGrid();
    }
}

void CVoicePortsPageBase::ClearAnswerMethod(const QString &name)
{
    // Each port of `name` is left with an empty method. The grid is rebuilt only when some port
    // changed.
    if (m_ports.ReplaceAnswerMethod(name, QString()))
        RefreshGrid();
}

bool CVoicePortsPageBase::TakeCell(int col, int row)
{
    // A refusal held from an earlier cell is dropped first, even when this row holds no port.
    m_columns.ForgetRefusal();
    // Row 0 is the heading row, and rows past Count() hold no port.
    if (row < 1 || row > m_ports.Count())
        return false;
    const QString text = GridCellText(m_grid, col, row);
    VoicePortRecord &record = m_ports.Record(row);
    // Only the extension and answer-method columns are taken. Any other column returns false.
    if (col == ColExtension)
        return m_columns.TakeExtension(row, record, text);
    if (col == ColAnswerMethod)
        return m_columns.TakeAnswerMethod(row, record, text);
    return false;
}
