// A wait's outcome as a value: the server's text is an answer or, with its
// error mark, a refusal; without an answer there is no text to take for one.
#include "admin/session/serverreply.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerReply, TheErrorMarkMakesARefusalAndOnlyAnAnswerHasAnAnswer)
{
    struct Case {
        const char *text;
        bool refused;
    };
    // Only a "!" as the first character marks a refusal. A blank before it, an empty text, or a
    // "?" all leave the reply an answer.
    for (const Case &c : {Case{"{101 5} COS 5", false}, Case{"", false}, Case{" !not first", false},
                          Case{"!ERROR no such box", true}, Case{"!", true}, Case{"?question", false}}) {
        const CServerReply reply = CServerReply::FromServer(QString::fromUtf8(c.text));
        EXPECT_EQ(reply.IsRefused(), c.refused) << c.text;
        EXPECT_EQ(reply.IsAnswered(), !c.refused) << c.text;
        // A reply that carries server text is never unanswered, whether it is an answer or a
        // refusal.
        EXPECT_FALSE(reply.IsUnanswered()) << c.text;
        EXPECT_EQ(reply.Answer().has_value(), !c.refused) << c.text;
        EXPECT_EQ(reply.Refusal().has_value(), c.refused) << c.text;
        // Either way the console and a log show it as it came.
        EXPECT_EQ(reply.ServerText(), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(ServerReply, AWaitWithoutAnAnswerHasNoTextToTakeForOne)
{
    struct Case {
        CServerReply reply;
        CServerReply::Outcome outcome;
        bool unanswered;
    };
    // NotSent alone is not counted as unanswered. None of these replies has text, an answer, or a
    // refusal.
    const Case cases[] = {
        {CServerReply::Cancelled(), CServerReply::Outcome::Cancelled, true},
        {CServerReply::LinkLost(), CServerReply::Outcome::LinkLost, true},
        {CServerReply::NeverAnswered(), CServerReply::Outcome::NeverAnswered, true},
        {CServerReply::NotSent(QStringLiteral("IPC send failure 80004005")), CServerReply::Outcome::NotSent,
         false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.reply.GetOutcome(), c.outcome);
        EXPECT_EQ(c.reply.IsUnanswered(), c.unanswered);
        EXPECT_FALSE(c.reply.IsAnswered());
        EXPECT_FALSE(c.reply.IsRefused());
        EXPECT_FALSE(c.reply.Answer());
        EXPECT_FALSE(c.reply.Refusal());
        EXPECT_TRUE(c.reply.ServerText().isEmpty());
    }
    // Only NotSent carries a reason, and it is the text it was made with.
    EXPECT_EQ(CServerReply::NotSent(QStringLiteral("no link")).NotSentReason(), QStringLiteral("no link"));
    EXPECT_FALSE(CServerReply::Cancelled().NotSentReason());
}

TEST(ServerReply, AWindowReceivesTheReplyItselfAsItsMessageParameter)
{
    const CServerReply sent = CServerReply::FromServer(QStringLiteral("!ERROR locked"));
    // Binding a reference shows that the parameter leads back to the very object that was sent,
    // not to a copy. That object must therefore outlive the message.
    const CServerReply &received = CServerReply::FromMessageParam(sent.ToMessageParam());
    EXPECT_EQ(&received, &sent);
}

} // namespace
