// See serverreply.h.
#include "admin/session/serverreply.h"

#include "admin/tcl/tcllist.h"

CServerReply CServerReply::FromServer(const QString &text)
{
    // IsErrorReply alone decides the outcome; any text it does not flag is an answer, the empty
    // text included.
    return CServerReply(IsErrorReply(text) ? Outcome::Refused : Outcome::Answered, text);
}

std::optional<QString> CServerReply::Answer() const
{
    if (!IsAnswered())
        return std::nullopt;
    return m_text;
}

std::optional<QString> CServerReply::Refusal() const
{
    if (!IsRefused())
        return std::nullopt;
    return m_text;
}

std::optional<QString> CServerReply::NotSentReason() const
{
    if (m_outcome != Outcome::NotSent)
        return std::nullopt;
    return m_text;
}

QString CServerReply::ServerText() const
{
    // A not-sent reason is the session's text, not the server's, so it gives empty here, like the
    // unanswered outcomes.
    return IsAnswered() || IsRefused() ? m_text : QString();
}
