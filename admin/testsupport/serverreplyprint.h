// Readable replies in the tests' failure messages: the outcome, then what
// the server sent.
#pragma once

#include "admin/session/serverreply.h"

#include <ostream>

// googletest calls a PrintTo overload when it prints a value in a failure message; each outcome is
// printed as a short lower-case phrase.
inline void PrintTo(CServerReply::Outcome outcome, std::ostream *out)
{
    switch (outcome) {
    case CServerReply::Outcome::Answered:
        *out << "answered";
        return;
    case CServerReply::Outcome::Refused:
        *out << "refused";
        return;
    case CServerReply::Outcome::Cancelled:
        *out << "cancelled";
        return;
    case CServerReply::Outcome::LinkLost:
        *out << "link lost";
        return;
    case CServerReply::Outcome::NeverAnswered:
        *out << "never answered";
        return;
    case CServerReply::Outcome::NotSent:
        *out << "not sent";
        return;
    }
}

inline void PrintTo(const CServerReply &reply, std::ostream *out)
{
    PrintTo(reply.GetOutcome(), out);
    // The server's text and the reason a command was not sent are joined. When both are empty only
    // the outcome is printed; a refusal whose server text is no such agent prints refused: "no
    // such agent".
    const QString text = reply.ServerText() + reply.NotSentReason().value_or(QString());
    if (!text.isEmpty())
        *out << ": \"" << text.toStdString() << '"';
}
