// How a command that got no answer is told: a read as failed with why, a
// write as not known to be done; an answer or a refusal is left to the
// window.
#include "admin/session/unansweredreply.h"

#include "platform/msgbox/messageboxscript.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    CServerReply reply;
    const char *reason;
};

TEST(UnansweredReply, EachWayWithoutAnAnswerHasItsReasonAndTheServersAnswersNone)
{
    const Case cases[] = {
        {CServerReply::Cancelled(), "The wait for the answer was cancelled."},
        {CServerReply::LinkLost(), "The link to the server ended before an answer came."},
        {CServerReply::NeverAnswered(), "No answer came within the time allowed."},
        {CServerReply::FromServer(QStringLiteral("!ERROR Server disconnected")), ""},
        {CServerReply::FromServer(QStringLiteral("0")), ""},
        {CServerReply::FromServer(QString()), ""},
        {CServerReply::NotSent(QStringLiteral("IPC send failure 80004005")), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UnansweredReply::ReasonOf(c.reply), QString::fromUtf8(c.reason)) << c.reason;
}

TEST(UnansweredReply, ReadsAndWritesWithoutAnAnswerAreToldWithTheirReasonAndTheServersErrorsAreLeftAlone)
{
    EXPECT_EQ(UnansweredReply::ReadFailure("The aliases could not be listed", CServerReply::Cancelled()),
              "The aliases could not be listed: The wait for the answer was cancelled.");
    EXPECT_EQ(UnansweredReply::UnknownOutcome(CServerReply::LinkLost(), "alias Main was stored"),
              "The link to the server ended before an answer came.\nIt is not known whether alias Main was "
              "stored.");
    const CServerReply refused = CServerReply::FromServer(QStringLiteral("!ERROR alias Main is in use"));
    EXPECT_TRUE(UnansweredReply::ReadFailure("The aliases could not be listed", refused).isEmpty());
    EXPECT_TRUE(UnansweredReply::UnknownOutcome(refused, "alias Main was stored").isEmpty());
}

// Every window tells a save or a read without an answer through these: a
// warning that the outcome is not known, with what the window does next, or
// a box that the read was cancelled; the server's own answers, refusals
// included, are left to the window.
TEST(UnansweredReply, SavesAndReadsWithoutAnAnswerAreToldInOneBoxAndTheServersAnswersAreLeftAlone)
{
    MessageBoxScript boxes;
    boxes.answer({IDOK, IDOK});
    EXPECT_TRUE(UnansweredReply::TellUnknownOutcome(CServerReply::Cancelled(),
                                                    "the changes to user agent 553 were stored",
                                                    "It is read again from the server."));
    EXPECT_TRUE(
        UnansweredReply::TellReadFailure("The server's time could not be read", CServerReply::Cancelled()));
    for (const char *answer : {"!ERROR agent is locked", "7", ""}) {
        const CServerReply reply = CServerReply::FromServer(QString::fromLatin1(answer));
        EXPECT_FALSE(UnansweredReply::TellUnknownOutcome(reply, "it was stored")) << answer;
        EXPECT_FALSE(UnansweredReply::TellReadFailure("It could not be read", reply)) << answer;
    }
    const std::vector<MessageBoxScript::ShownBox> shown = boxes.transcript();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "The wait for the answer was cancelled.\nIt is not known whether the changes to "
                             "user agent 553 were stored. It is read again from the server.");
    EXPECT_EQ(shown[0].type, UINT(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(shown[1].text, "The server's time could not be read: The wait for the answer was cancelled.");
    EXPECT_EQ(UnansweredReply::NotKnownWhether("No answer came within the time allowed.", "these were stored: Line6"),
              "No answer came within the time allowed.\nIt is not known whether these were stored: Line6.");
}

} // namespace
