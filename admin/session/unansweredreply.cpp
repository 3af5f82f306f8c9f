// See unansweredreply.h.
#include "admin/session/unansweredreply.h"

#include "platform/msgbox/msgbox.h"

namespace UnansweredReply {

// Each outcome has its own case. The three that give an empty string (answered, refused, not sent)
// are the ones every other function here takes as nothing to tell.
QString ReasonOf(const CServerReply &reply)
{
    switch (reply.GetOutcome()) {
    case CServerReply::Outcome::Answered:
    case CServerReply::Outcome::Refused:
    case CServerReply::Outcome::NotSent:
        return QString();
    case CServerReply::Outcome::Cancelled:
        return QStringLiteral("The wait for the answer was cancelled.");
    case CServerReply::Outcome::LinkLost:
        return QStringLiteral("The link to the server ended before an answer came.");
    case CServerReply::Outcome::NeverAnswered:
        return QStringLiteral("No answer came within the time allowed.");
    }
    // Reached only by a value outside the enumerators; the return after it keeps every path
    // returning a string.
    Q_UNREACHABLE();
    return QString();
}

QString ReadFailure(const QString &failed, const CServerReply &reply)
{
    const QString reason = ReasonOf(reply);
    // For example, failed "Reading the ports" with a cancelled wait gives "Reading the ports: The
    // wait for the answer was cancelled."
    return reason.isEmpty() ? QString() : failed + QStringLiteral(": ") + reason;
}

QString NotKnownWhether(const QString &reason, const QString &done, const QString &then)
{
    // The reason stands on its own line. `then` follows on the same line after a space, unlike
    // TellReadFailure, which gives it a line of its own.
    const QString text = QStringLiteral("%1\nIt is not known whether %2.").arg(reason, done);
    return then.isEmpty() ? text : text + u' ' + then;
}

QString UnknownOutcome(const CServerReply &reply, const QString &done, const QString &then)
{
    const QString reason = ReasonOf(reply);
    return reason.isEmpty() ? QString() : NotKnownWhether(reason, done, then);
}

bool TellUnknownOutcome(const CServerReply &reply, const QString &done, const QString &then)
{
    const QString text = UnknownOutcome(reply, done, then);
    // Empty means the server answered or refused, or nothing was sent, so no box shows and the
    // caller goes on to its own handling.
    if (text.isEmpty())
        return false;
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    return true;
}

bool TellReadFailure(const QString &failed, const CServerReply &reply, const QString &then)
{
    const QString text = ReadFailure(failed, reply);
    if (text.isEmpty())
        return false;
    AfxMessageBox(then.isEmpty() ? text : text + u'\n' + then, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

} // namespace UnansweredReply
