// What became of a command the session sent: the server answered it, or
// refused it with its reason (a text beginning with its error mark "!"), or
// no answer came because the wait was cancelled, the link ended or the
// server stayed silent past its time; or the command could not be sent at
// all. Every wait of the session ends in one of these, and every window
// receives one as its reply.
//
// The answer's text is reached only through the outcome: a window cannot
// take a refusal, or a wait that ended without an answer, for an answer,
// whatever it forgets to test. What the server sees is the same either way.
#pragma once

#include "platform/messages/messages.h"

#include <QString>

#include <optional>

class CServerReply {
public:
    enum class Outcome {
        Answered,
        Refused,
        // No answer came: whether the server carried out the command is not known.
        Cancelled,
        LinkLost,
        NeverAnswered,
        // The command never reached the server; the session says why.
        NotSent,
    };

    // A text the server sent: its error mark makes it a refusal.
    static CServerReply FromServer(const QString &text);
    // No answer came.
    static CServerReply Cancelled() { return CServerReply(Outcome::Cancelled, QString()); }
    static CServerReply LinkLost() { return CServerReply(Outcome::LinkLost, QString()); }
    static CServerReply NeverAnswered() { return CServerReply(Outcome::NeverAnswered, QString()); }
    static CServerReply NotSent(const QString &why) { return CServerReply(Outcome::NotSent, why); }

    Outcome GetOutcome() const { return m_outcome; }
    bool IsAnswered() const { return m_outcome == Outcome::Answered; }
    bool IsRefused() const { return m_outcome == Outcome::Refused; }
    bool IsUnanswered() const
    {
        return m_outcome == Outcome::Cancelled || m_outcome == Outcome::LinkLost ||
               m_outcome == Outcome::NeverAnswered;
    }
    // The server's answer; nothing unless it answered.
    std::optional<QString> Answer() const;
    // The server's refusal as it sent it, its mark included; nothing unless
    // it refused.
    std::optional<QString> Refusal() const;
    // Why the command could not be sent; nothing unless it was not.
    std::optional<QString> NotSentReason() const;
    // What the server sent, answer or refusal as it came, for showing or
    // quoting it (the console, a log); empty when no answer came.
    QString ServerText() const;

    bool operator==(const CServerReply &) const = default;

    // A reply handed to a window's handler as WM_SERVER_REPLY's lParam: valid
    // until the handler returns.
    LPARAM ToMessageParam() const { return reinterpret_cast<LPARAM>(this); }
    static const CServerReply &FromMessageParam(LPARAM lParam)
    {
        return *reinterpret_cast<const CServerReply *>(lParam);
    }

private:
    CServerReply(Outcome outcome, QString text) : m_outcome(outcome), m_text(std::move(text)) {}

    Outcome m_outcome;
    // The answer or the refusal as the server sent it, or why the command
    // was not sent; empty without an answer.
    QString m_text;
};
