// See unansweredreply.h.
#include "admin/session/unansweredreply.h"

#include "platform/msgbox/msgbox.h"

namespace {

struct Text {
    UnansweredReply::Cause cause;
    // The reply up to the command's word, which follows it quoted.
    const char *opening;
    const char *reason;
};

// The quoted command's word comes after the opening's blank with a blank of
// its own: the texts have always read so, and callers compare them whole.
constexpr Text kTexts[] = {
    {UnansweredReply::Cause::Disconnected, "!ERROR Server disconnected while processing ",
     "The link to the server ended before an answer came."},
    {UnansweredReply::Cause::NeverResponded, "!ERROR Server never responded while processing ",
     "No answer came within the time allowed."},
    {UnansweredReply::Cause::Cancelled, "!ERROR Waiting cancelled while the server was processing ",
     "The wait for the answer was cancelled."},
};

} // namespace

namespace UnansweredReply {

QString For(Cause cause, const QByteArray &commandWord)
{
    const QString word =
        commandWord.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(QString::fromUtf8(commandWord));
    for (const Text &text : kTexts)
        if (text.cause == cause)
            return QLatin1String(text.opening) + word + QStringLiteral(" command.");
    Q_UNREACHABLE();
    return QString();
}

std::optional<Cause> CauseOf(const QString &reply)
{
    for (const Text &text : kTexts)
        if (reply.startsWith(QLatin1String(text.opening)))
            return text.cause;
    return std::nullopt;
}

QString ReasonOf(const QString &reply)
{
    for (const Text &text : kTexts)
        if (reply.startsWith(QLatin1String(text.opening)))
            return QLatin1String(text.reason);
    return QString();
}

QString ReadFailure(const QString &failed, const QString &reply)
{
    const QString reason = ReasonOf(reply);
    return reason.isEmpty() ? QString() : failed + QStringLiteral(": ") + reason;
}

QString NotKnownWhether(const QString &reason, const QString &done, const QString &then)
{
    const QString text = QStringLiteral("%1\nIt is not known whether %2.").arg(reason, done);
    return then.isEmpty() ? text : text + u' ' + then;
}

QString UnknownOutcome(const QString &reply, const QString &done, const QString &then)
{
    const QString reason = ReasonOf(reply);
    return reason.isEmpty() ? QString() : NotKnownWhether(reason, done, then);
}

bool TellUnknownOutcome(const QString &reply, const QString &done, const QString &then)
{
    const QString text = UnknownOutcome(reply, done, then);
    if (text.isEmpty())
        return false;
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    return true;
}

bool TellReadFailure(const QString &failed, const QString &reply, const QString &then)
{
    const QString text = ReadFailure(failed, reply);
    if (text.isEmpty())
        return false;
    AfxMessageBox(then.isEmpty() ? text : text + u'\n' + then, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

} // namespace UnansweredReply
