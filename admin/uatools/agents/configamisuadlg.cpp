// The AMIS agent list; see configamisuadlg.h.
#include "admin/uatools/agents/configamisuadlg.h"

#include "admin/res/adminstrings.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/session/zeltsession.h"
#include "admin/session/zltexception.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclrows.h"
#include "admin/tcl/tclword.h"
#include "admin/uatools/agents/amisuseragentdlg.h"
#include "admin/uatools/ranges/uakinds.h"
#include "admin/useragents/useragent.h"
#include "platform/mfc/waitcursor.h"
#include "platform/msgbox/msgbox.h"

#include <QSet>
#include <QTreeWidget>

namespace {

// The server variable holding the AMIS node list: readNodeList reads it, creating it first if it
// is missing, and writeNodeList replaces it.
const QString kNodeList = QStringLiteral("sys_remote_amis_node_list");

// The gateways a node list names.
QStringList nodes(const CTclEntry &list)
{
    // Empty values are dropped, so a list holding only an empty element names no gateway.
    QStringList names = list.Values();
    names.removeAll(QString());
    return names;
}

CConfigAmisUADlg::Mode amisModeOf(const QString &type, const QString &gateway, const QString &proxy)
{
    // Proxy is tested first, so a type text equal to both the gateway and the proxy text is taken
    // as proxy.
    if (type == proxy)
        return CConfigAmisUADlg::ModeProxy;
    return type == gateway ? CConfigAmisUADlg::ModeGateway : CConfigAmisUADlg::ModeOther;
}

} // namespace

CConfigAmisUADlg::CConfigAmisUADlg(CZELTSession &applicationSession, const CLoginCredentials &login,
                                   const QString &typeText, const QString &gatewayText,
                                   const QString &proxyText, QWidget *parent)
    : CUserAgentListDlg(IDD, tr("Config AMIS User Agents"), applicationSession, login, typeText,
                        {UAKind::AmisGatewayRoot, UAKind::AmisProxyRoot}, parent),
      m_mode(amisModeOf(typeText, gatewayText, proxyText))
{
}

// Without a session no reminder is shown.
CConfigAmisUADlg::~CConfigAmisUADlg()
{
    // Destroyed without closing itself (a new login): the reminder is due
    // all the same.
    if (Session())
        remindRestart();
}

bool CConfigAmisUADlg::OnInitDialog()
{
    // The base class is initialised first, so the rows are loaded or still loading before the
    // comparison. In ModeOther the base class's title stays.
    CUserAgentListDlg::OnInitDialog();
    if (m_mode == ModeProxy) {
        setWindowTitle(tr("Configure AMIS Proxy User Agents"));
    } else if (m_mode == ModeGateway) {
        setWindowTitle(tr("Configure AMIS Gateway User Agents"));
        // The rows are added a slice at a time; the list is compared once
        // they are all there.
        if (IsFilling())
            connect(this, &CUserAgentListDlg::filled, this, &CConfigAmisUADlg::synchroniseNodeList,
                    Qt::SingleShotConnection);
        else
            synchroniseNodeList();
    }
    return true;
}

QList<CUserAgentListDlg::Column> CConfigAmisUADlg::Columns() const
{
    // The dialog shows two columns, 80 and 300 wide.
    return {{tr("User Name"), 80}, {tr("Comment"), 300}};
}

bool CConfigAmisUADlg::RunEditDialog(qint32 number, QTreeWidgetItem *)
{
    // The mode passes through int into CMessagingAgentDlg::Mode, so the two enumerations must keep
    // the same values in the same order.
    CAmisUserAgentDlg dialog(*Channel(), this, number, TypeText(), CMessagingAgentDlg::Mode(int(m_mode)));
    return dialog.DoModal() == IDOK;
}

void CConfigAmisUADlg::synchroniseNodeList()
{
    // A list the server refused to give says nothing of its gateways; an
    // empty list written from it would wipe the real one.
    if (!Session() || FillFailed())
        return;
    // When the list is refused or cannot be read, the user is told and nothing is written.
    const std::optional<CTclEntry> server = readNodeList();
    if (!server)
        return;
    const QStringList held = nodes(*server);
    QStringList listed;
    // The first column's text of each row is taken.
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
        listed.append(List()->topLevelItem(i)->text(0));
    // Sizes are compared as well as sets, because duplicates hide in a set: a held list of 12 and
    // 12 against a single listed 12 has equal sets but different sizes, so it is rewritten. A
    // difference in order alone causes no rewrite.
    if (held.size() != listed.size() ||
        QSet<QString>(held.begin(), held.end()) != QSet<QString>(listed.begin(), listed.end()))
        writeNodeList(*server, listed);
}

std::optional<CTclEntry> CConfigAmisUADlg::readNodeList()
{
    // The script first sets a missing variable to "{}" and then reads it, so a server that never
    // had the list answers with an empty one instead of an error.
    const std::optional<QString> reply = ServerRefusal::AnswerOrTell(
        tr("The AMIS node list could not be read"),
        Run(QStringLiteral("if {![info exists %1]} {set %1 \"{}\"}\r\nset %1\r\n").arg(kNodeList)),
        tr("It was left as it is."));
    if (!reply)
        return std::nullopt;
    const CTclEntry list(*reply);
    // A reply that does not parse as a list is reported with the variable's name and the reply,
    // and nothing is returned.
    if (!list.IsList()) {
        AfxMessageBox(UnreadableListMessage(kNodeList, *reply));
        return std::nullopt;
    }
    return list;
}

std::optional<QStringList> CConfigAmisUADlg::serverNumbers()
{
    const QString failed = tr("The AMIS gateways could not be listed");
    const QString kept = tr("The AMIS node list was not rewritten.");
    // Asks for every agent of this dialog's type, with its Comment.
    const std::optional<QString> reply =
        ServerRefusal::AnswerOrTell(failed,
                                    Run(QStringLiteral("ParmsForUAType %1 %2 %3")
                                            .arg(TclWord(TypeText()), TclWord(QStringLiteral("&Comment")),
                                                 TclWord(QStringLiteral("All")))),
                                    kept);
    if (!reply)
        return std::nullopt;
    // An agent that cannot be read could be a gateway of the list: the list
    // is not rewritten without it.
    const CTclRead<CTclRows<qint32>> agents = ReadTclRows<qint32>(*reply, [](const QString &element, qsizetype) {
        // Each element's header gives the agent number; a header that cannot be read is carried
        // along as unreadable, so the result is not whole.
        const CTclRead<CUserAgentHeader> header = CUserAgent::ReadHeader(element);
        return header ? CTclRead<qint32>(header->number) : CTclRead<qint32>(header.Unreadable());
    });
    // A partial read is reported and nothing is returned, so AgentDeleted writes no list.
    if (!agents || !agents->IsWhole()) {
        AfxMessageBox((agents ? UnreadableEntriesMessage(failed, agents->unreadable)
                              : UnreadableReplyMessage(failed, agents.Unreadable())) +
                      u'\n' + kept);
        return std::nullopt;
    }
    QStringList numbers;
    // The two root agents are left out of the numbers.
    for (const qint32 number : agents->rows)
        if (number != UAKind::AmisGatewayRoot && number != UAKind::AmisProxyRoot)
            numbers.append(QString::number(number));
    return numbers;
}

void CConfigAmisUADlg::writeNodeList(const CTclEntry &server, const QStringList &numbers)
{
    // The new list is built from the server's own entry and `numbers`, then written with
    // ConfigSetString as one quoted word.
    const QList<CTclEntry::Element> kept = CTclEntry::KeptAndAdded(server, numbers, true);
    const CServerReply reply =
        Run(QStringLiteral("ConfigSetString %1 %2 1")
                .arg(TclBareWord(kNodeList), TclWord(CTclEntry::Patched(server, kept))));
    // A list the server may hold needs its restart as one it took does.
    if (UnansweredReply::TellUnknownOutcome(
            reply, tr("the AMIS node list was written"),
            tr("It is compared with the gateways again when this list is next opened."))) {
        // A write of unknown outcome still sets the flag, so the restart reminder is shown.
        m_gatewayChanged = true;
        return;
    }
    // A refused write is reported and leaves the flag as it was.
    if (!reply.IsAnswered()) {
        AfxMessageBox(
            tr("The AMIS node list could not be written: %1").arg(ServerRefusal::QuotedReason(reply)));
        return;
    }
    // Only a list the server took needs its restart.
    m_gatewayChanged = true;
}

void CConfigAmisUADlg::AgentDeleted(qint32)
{
    // Only gateway lists keep the node list up to date. After a deletion it is rebuilt from the
    // agents the server lists, not from the rows shown.
    if (m_mode != ModeGateway)
        return;
    // The wait cursor covers the two server reads and the write.
    CWaitCursor wait;
    const std::optional<QStringList> numbers = serverNumbers();
    if (!numbers)
        return;
    if (const std::optional<CTclEntry> server = readNodeList())
        writeNodeList(*server, *numbers);
}

void CConfigAmisUADlg::Closing()
{
    remindRestart();
}

void CConfigAmisUADlg::remindRestart()
{
    // Shown only when a node-list write was taken, or may have been.
    if (m_gatewayChanged)
        AfxMessageBox(tr("Changes to the AMIS gateway configuration require the restart\n"
                         "of the VerbantaES server.  Remember to restart the server."));
}
