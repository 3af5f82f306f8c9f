// The deletion progress dialog; see deleteprogressdlg.h.
#include "admin/uatools/ranges/deleteprogressdlg.h"

#include "admin/res/adminstrings.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/uatools/ranges/uakinds.h"
#include "admin/useragents/answermethodgreetings.h"

namespace {

constexpr uint32_t kSystemAdministratorMailbox = 999;

// Neither the system administrator's mailbox nor the root of a kind is ever
// asked for. Any other number, above the high mark too, is an agent like
// the rest: the Create dialog makes mailboxes there.
bool NeverAskedFor(uint32_t number)
{
    return number == kSystemAdministratorMailbox || UAKind::IsKindRoot(qint32(number));
}

// Reads the answer-method list without failing when the server has none.
const QString kAnswerMethodScript = QStringLiteral("if {[catch {set answer_method_list} _tempv] != 0} {\r\n"
                                                   "  set _tempv \"!ERROR: answer methods not defined.\"}\r\n"
                                                   "set _tempv\r\n");

} // namespace

CDeleteProgressDlg::CDeleteProgressDlg(CServerCommandChannel &channel, const CParsedRangeList &list,
                                       QWidget *parent)
    : CBulkProgressDlg(IDD, QString(), Ids{IDC_STATUS, IDC_PROGRESS}, list, parent),
      m_channel(channel)
{
}

CDeleteProgressDlg::~CDeleteProgressDlg()
{
    StopWorker();
}

void CDeleteProgressDlg::PrepareRun()
{
    // The list does not change during a run: one reading serves every number.
    m_greetingUserAgents = readGreetingUserAgents();
}

QSet<QString> CDeleteProgressDlg::readGreetingUserAgents()
{
    QSet<QString> numbers;
    const std::optional<QString> reply = m_channel.Execute(kAnswerMethodScript).Answer();
    if (!reply)
        return numbers;
    const CTclRead<CTclRows<CAnswerMethodGreeting>> methods =
        CAnswerMethodGreeting::ReadList(CAnswerMethodGreeting::ListOf(*reply));
    if (!methods) {
        m_unreadableAnswerMethods << methods.Unreadable();
        return numbers;
    }
    // A method that cannot be read is said in the summary: it may name a
    // box this deletes.
    m_unreadableAnswerMethods = methods->unreadable;
    for (const CAnswerMethodGreeting &method : methods->rows)
        if (!method.greeting.isEmpty())
            numbers.insert(method.greeting);
    return numbers;
}

CPendingCommand CDeleteProgressDlg::StartOne(uint32_t number)
{
    if (NeverAskedFor(number))
        return CPendingCommand();
    return m_channel.BeginCommand(QStringLiteral("UAHasChildren %1").arg(number));
}

std::optional<CBulkProgressDlg::Result> CDeleteProgressDlg::FinishOne(uint32_t number, CPendingCommand &started)
{
    if (NeverAskedFor(number))
        return Result{QStringLiteral("!ERROR in deleting UA"), {}};
    const CServerReply children = m_channel.WaitReply(started);
    // The question changes nothing: without its answer the agent is left
    // as it was.
    if (children.IsUnanswered())
        return std::nullopt;
    if (const std::optional<QString> refusal = children.Refusal())
        return Result{*refusal, {}};
    if (children.Answer() == QLatin1String("yes"))
        return Result{QStringLiteral("!ERROR Mailbox %1 Cannot be deleted because its a Class Of Service mailbox "
                                     "with at least 1 child.\nDelete all mailboxes based on %1 first.")
                          .arg(number),
                      {}};
    CPendingCommand deleting = m_channel.BeginCommand(QStringLiteral("DeleteUA %1").arg(number));
    // The run was cancelled before this number was deleted.
    if (!deleting.WasSent())
        return std::nullopt;
    const CServerReply reply = m_channel.WaitReply(deleting);
    // Only an agent that is gone is listed for reassignment.
    if (reply.IsAnswered() && m_greetingUserAgents.contains(QString::number(number))) {
        std::lock_guard lock(m_greetingMutex);
        m_deletedGreetingUsers.append(QStringLiteral("%1 ").arg(number));
    }
    return ResultOf(reply, number, QStringLiteral("%1 %2").arg(reply.ServerText()).arg(number));
}

QString CDeleteProgressDlg::BuildSummary() const
{
    const uint64_t failed = GetFailed();
    const uint64_t deleted = GetProcessed() - failed;
    QString summary = deleted == 1 ? QStringLiteral("Deleted one user agent.")
                                   : QStringLiteral("Deleted %1 user agents. ").arg(deleted);
    if (failed) {
        summary += failed == 1 ? QStringLiteral("\r\nOne user agent could not be deleted.")
                               : QStringLiteral("\r\n%1 user agents could not be deleted.").arg(failed);
        summary += QStringLiteral("\r\n");
    }
    std::lock_guard lock(m_greetingMutex);
    if (!m_deletedGreetingUsers.isEmpty()) {
        summary += QStringLiteral("\r\nAnswer methods use the following\r\nUserAgents as Greeting User "
                                  "Agents.\r\nPlease reassign the Greeting User Agents:\r\n");
        summary += m_deletedGreetingUsers.join(QString());
    }
    for (const CUnreadable &methods : m_unreadableAnswerMethods)
        summary += QStringLiteral("\r\n") + CAnswerMethodGreeting::UnreadableMessage(methods);
    return summary;
}

QString CDeleteProgressDlg::CancelledMessage() const
{
    return QStringLiteral("Delete operation not complete, cancelled by user!");
}
