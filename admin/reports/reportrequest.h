// How the report windows ask the server for a report's figures and say what
// became of a run: a refusal, or an answer that never came, is told naming
// the report, and the report goes no further; a wait the administrator
// cancelled ends the whole run (every report still to come with it), which
// the window says once, naming the report.
#pragma once

#include <QString>

class CServerCommandChannel;

namespace ReportRequest {

enum class Answer {
    Figures,   // the reply is the server's answer, to be read
    Refused,   // refused or never answered: told, this report is not made
    Cancelled, // the wait was cancelled: not told yet, the run ends
};

// Sends `command` for the report `title` and waits for its reply, which the
// wait's notice lets the administrator cancel.
Answer Send(CServerCommandChannel &channel, const QString &title, const QString &command, QString &reply);
// What a report window says of the report `title` when a Cancel ended it.
QString CancelledText(const QString &title);

} // namespace ReportRequest
