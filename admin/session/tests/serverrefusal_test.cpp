// How a refusal of the server is said: the window's sentence, then the
// server's reason without its error mark, bounded however long the reply.
#include "admin/session/serverrefusal.h"

#include "platform/msgbox/messagetext.h"

#include <gtest/gtest.h>

namespace {

struct RefusalCase {
    const char *reply;
    const char *sentence;
};

const RefusalCase kRefusalCases[] = {
    {"!ERROR groups locked", "The lists could not be read.\nThe server's reason: groups locked"},
    {"!Error: no such box", "The lists could not be read.\nThe server's reason: no such box"},
    {"!no such box", "The lists could not be read.\nThe server's reason: no such box"},
    // "ERROR" only as a word of its own is the mark.
    {"!ERRORS in list", "The lists could not be read.\nThe server's reason: ERRORS in list"},
    {"!ERROR", "The lists could not be read."},
    {"!", "The lists could not be read."},
};

TEST(ServerRefusal, SaysTheWindowsSentenceThenTheServersReason)
{
    for (const RefusalCase &c : kRefusalCases)
        EXPECT_EQ(ServerRefusal::Sentence(QStringLiteral("The lists could not be read"), QString::fromUtf8(c.reply)),
                  QString::fromUtf8(c.sentence))
            << c.reply;
}

TEST(ServerRefusal, ALongReasonIsBoundedAndTheSentenceKept)
{
    const QString reply = QStringLiteral("!ERROR ") + QString(1'000'000, QLatin1Char('x'));
    const QString sentence = ServerRefusal::Sentence(QStringLiteral("The lists could not be read."), reply);
    EXPECT_TRUE(sentence.startsWith(QStringLiteral("The lists could not be read.\nThe server's reason: xxx")));
    EXPECT_LT(sentence.size(), 100 + MessageText::kLongestQuote);
    EXPECT_TRUE(sentence.contains(QStringLiteral("1000000"))) << sentence.toStdString();
}

} // namespace
