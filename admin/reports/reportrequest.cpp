// See reportrequest.h.
#include "admin/reports/reportrequest.h"

#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"

ReportRequest::Answer ReportRequest::Send(CServerCommandChannel &channel, const QString &title,
                                          const QString &command, QString &reply)
{
    CPendingCommand pending = channel.BeginCommand(command, true, 1);
    const CServerReply answer = channel.WaitReply(pending);
    // Cancellation is checked before the refusal, so the reason for a cancelled wait is not shown
    // here. It is said once, through CancelledText.
    if (answer.GetOutcome() == CServerReply::Outcome::Cancelled)
        return Answer::Cancelled;
    const std::optional<QString> figures = ServerRefusal::AnswerOrTell(
        QStringLiteral("The figures of the %1 report could not be read").arg(title), answer);
    if (!figures)
        return Answer::Refused;
    // Reply is written only for Figures and is left as it was otherwise.
    reply = *figures;
    return Answer::Figures;
}

QString ReportRequest::CancelledText(const QString &title)
{
    return QStringLiteral("The %1 report was not made: it was cancelled.").arg(title);
}
