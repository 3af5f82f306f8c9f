// How a failed command is said: the window's sentence, then the server's
// reason without its error mark, bounded however long the reply, or why no
// answer came.
#include "admin/session/serverrefusal.h"

#include "platform/msgbox/messageboxscript.h"
#include "platform/msgbox/messagetext.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct RefusalCase {
    const char *reply;
    const char *sentence;
};

// Each row pairs a reply with the sentence it yields. The mark is the leading "!", followed by
// "ERROR" or "Error:" when that stands as a word of its own. The window's sentence gains a closing
// period, and nothing follows it when the mark stands alone.
const RefusalCase kRefusalCases[] = {
    {"!ERROR groups locked", "The lists could not be read.\nThe server's reason: groups locked"},
    {"!Error: no such box", "The lists could not be read.\nThe server's reason: no such box"},
    {"!no such box", "The lists could not be read.\nThe server's reason: no such box"},
    // "ERROR" only as a word of its own is the mark.
    {"!ERRORS in list", "The lists could not be read.\nThe server's reason: ERRORS in list"},
    // A reason of several words braced as one list element is that element.
    {"!ERROR {list table locked}", "The lists could not be read.\nThe server's reason: list table locked"},
    {"!ERROR {list {table} locked}", "The lists could not be read.\nThe server's reason: list {table} locked"},
    {"!ERROR {a} {b}", "The lists could not be read.\nThe server's reason: {a} {b}"},
    {"!ERROR {unbalanced", "The lists could not be read.\nThe server's reason: {unbalanced"},
    {"!ERROR", "The lists could not be read."},
    {"!", "The lists could not be read."},
};

TEST(ServerRefusal, SaysTheWindowsSentenceThenTheServersReason)
{
    // Each row is checked on its own, and a failing row names its reply.
    for (const RefusalCase &c : kRefusalCases)
        EXPECT_EQ(ServerRefusal::Sentence(QStringLiteral("The lists could not be read"),
                                          CServerReply::FromServer(QString::fromUtf8(c.reply))),
                  QString::fromUtf8(c.sentence))
            << c.reply;
}

TEST(ServerRefusal, ALongReasonIsBoundedAndTheSentenceKept)
{
    // The reply holds one million characters after the mark, far beyond what a message may quote.
    const CServerReply reply =
        CServerReply::FromServer(QStringLiteral("!ERROR ") + QString(1'000'000, QLatin1Char('x')));
    // This sentence already ends in a period, and the expected start shows it is not doubled.
    const QString sentence = ServerRefusal::Sentence(QStringLiteral("The lists could not be read."), reply);
    EXPECT_TRUE(sentence.startsWith(QStringLiteral("The lists could not be read.\nThe server's reason: xxx")));
    // The bound is on the whole text: the reason is cut so that the sentence and the cut quote
    // stay under 100 characters plus the longest quote.
    EXPECT_LT(sentence.size(), 100 + MessageText::kLongestQuote);
    // Even when cut, the text still contains 1000000, the length of the reason that was dropped.
    EXPECT_TRUE(sentence.contains(QStringLiteral("1000000"))) << sentence.toStdString();
}

TEST(ServerRefusal, AFailureWithoutARefusalSaysWhyWithoutBlamingTheServer)
{
    const QString failed = QStringLiteral("The lists could not be read");
    // A cancelled wait has no server text, so its unanswered reason follows the sentence.
    EXPECT_EQ(ServerRefusal::Sentence(failed, CServerReply::Cancelled()),
              "The lists could not be read.\nThe wait for the answer was cancelled.");
    // A reply that was never sent gives its own send failure instead.
    EXPECT_EQ(
        ServerRefusal::Sentence(failed, CServerReply::NotSent(QStringLiteral("IPC send failure 80004005"))),
        "The lists could not be read.\nIPC send failure 80004005");
    // An answer the window could not use is quoted as the server's.
    EXPECT_EQ(ServerRefusal::Sentence(failed, CServerReply::FromServer(QStringLiteral(" no "))),
              "The lists could not be read.\nThe server's reason: no");
}

struct FailedReadCase {
    // A reply of any outcome, because the test runs refusals, cancelled waits and answers alike.
    CServerReply reply;
    // The one box shown, or nothing for an answer the caller reads on.
    const char *box;
};

// AnswerOrTell gives back the answer without any box. Otherwise it shows exactly one box, which
// ends with the given continuation. An unanswered wait joins the sentence with ": " instead of a
// new line.
TEST(ServerRefusal, AFailedReadIsToldOnceWhetherRefusedOrUnanswered)
{
    const QString failed = QStringLiteral("The lists could not be read");
    const QString then = QStringLiteral("Nothing was changed.");
    const FailedReadCase cases[] = {
        {CServerReply::FromServer(QStringLiteral("!ERROR groups locked")),
         "The lists could not be read.\nThe server's reason: groups locked\nNothing was changed."},
        {CServerReply::Cancelled(),
         "The lists could not be read: The wait for the answer was cancelled.\nNothing was changed."},
        {CServerReply::FromServer(QStringLiteral("{a b} c")), nullptr},
        {CServerReply::FromServer(QStringLiteral("{broken")), nullptr},
        {CServerReply::FromServer(QString()), nullptr},
    };
    for (const FailedReadCase &c : cases) {
        MessageBoxScript script;
        // The box is answered only when one is expected, so any unexpected box stands out in the
        // script's texts.
        if (c.box)
            script.answer(IDOK);
        const std::optional<QString> answer = ServerRefusal::AnswerOrTell(failed, c.reply, then);
        // The result matches the reply's own Answer. An empty server text counts as an answer too.
        EXPECT_EQ(answer, c.reply.Answer()) << c.reply.ServerText().toStdString();
        const QStringList shown = script.texts();
        EXPECT_EQ(shown, c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList())
            << c.reply.ServerText().toStdString();
    }
}

TEST(ServerRefusal, AFailedReadOfAHugeRefusalShowsABoundedBox)
{
    MessageBoxScript script;
    script.answer(IDOK);
    const CServerReply reply =
        CServerReply::FromServer(QStringLiteral("!ERROR ") + QString(2 * 1024 * 1024, QLatin1Char('x')));
    // Called without a continuation: the answer is empty, and the one box is bounded like the
    // sentence.
    EXPECT_FALSE(ServerRefusal::AnswerOrTell(QStringLiteral("The lists could not be read"), reply));
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_LT(script.texts().first().size(), 100 + MessageText::kLongestQuote);
}

} // namespace
