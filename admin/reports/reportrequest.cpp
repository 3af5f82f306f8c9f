// See reportrequest.h.
#include "admin/reports/reportrequest.h"

#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"

ReportRequest::Answer ReportRequest::Send(CServerCommandChannel &channel, const QString &title,
                                          const QString &command, QString &reply)
{
    CPendingCommand pending = channel.BeginCommand(command, true, 1);
    reply = channel.WaitReply(pending);
    if (!IsErrorReply(reply))
        return Answer::Figures;
    if (UnansweredReply::CauseOf(reply) == UnansweredReply::Cause::Cancelled)
        return Answer::Cancelled;
    ServerRefusal::TellFailedRead(QStringLiteral("The figures of the %1 report could not be read").arg(title), reply);
    return Answer::Refused;
}

QString ReportRequest::CancelledText(const QString &title)
{
    return QStringLiteral("The %1 report was not made: it was cancelled.").arg(title);
}
