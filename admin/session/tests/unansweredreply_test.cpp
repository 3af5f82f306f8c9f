// The session's stand-in replies for answers that never came: their texts
// are what windows have always been shown, and a caller tells each of them
// from the server's own errors.
#include "admin/session/unansweredreply.h"

#include "platform/msgbox/messageboxscript.h"

#include <gtest/gtest.h>

namespace {

using UnansweredReply::Cause;

struct Case {
    Cause cause;
    const char *word;
    const char *reply;
};

const Case kCases[] = {
    {Cause::Disconnected, "GetUA", "!ERROR Server disconnected while processing  \"GetUA\" command."},
    {Cause::Disconnected, "", "!ERROR Server disconnected while processing  command."},
    {Cause::NeverResponded, "set", "!ERROR Server never responded while processing  \"set\" command."},
    {Cause::Cancelled, "GetTime",
     "!ERROR Waiting cancelled while the server was processing  \"GetTime\" command."},
};

TEST(UnansweredReply, EachCauseReadsAsBeforeAndIsToldApartFromTheServersErrors)
{
    for (const Case &c : kCases) {
        const QString reply = UnansweredReply::For(c.cause, c.word);
        EXPECT_EQ(reply.toStdString(), c.reply);
        EXPECT_FALSE(UnansweredReply::ReasonOf(reply).isEmpty()) << c.reply;
        EXPECT_EQ(UnansweredReply::CauseOf(reply), c.cause) << c.reply;
    }
    for (const char *answer : {"!ERROR no such variable", "!ERROR Server disconnected", "0", ""}) {
        EXPECT_TRUE(UnansweredReply::ReasonOf(QString::fromLatin1(answer)).isEmpty()) << answer;
        EXPECT_EQ(UnansweredReply::CauseOf(QString::fromLatin1(answer)), std::nullopt) << answer;
    }
}

TEST(UnansweredReply, ReadsAndWritesWithoutAnAnswerAreToldWithTheirReasonAndTheServersErrorsAreLeftAlone)
{
    const QString cancelled = UnansweredReply::For(Cause::Cancelled, "GetAliasList");
    EXPECT_EQ(UnansweredReply::ReadFailure("The aliases could not be listed", cancelled),
              "The aliases could not be listed: The wait for the answer was cancelled.");
    const QString lost = UnansweredReply::For(Cause::Disconnected, "AddAlias");
    EXPECT_EQ(UnansweredReply::UnknownOutcome(lost, "alias Main was stored"),
              "The link to the server ended before an answer came.\nIt is not known whether alias Main was stored.");
    const QString refused = QStringLiteral("!ERROR alias Main is in use");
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
    const QString cancelled = UnansweredReply::For(Cause::Cancelled, "UpdateUA");
    EXPECT_TRUE(UnansweredReply::TellUnknownOutcome(cancelled, "the changes to user agent 553 were stored",
                                                    "It is read again from the server."));
    EXPECT_TRUE(UnansweredReply::TellReadFailure("The server's time could not be read",
                                                 UnansweredReply::For(Cause::Cancelled, "GetTime")));
    for (const char *answer : {"!ERROR agent is locked", "7", ""}) {
        EXPECT_FALSE(UnansweredReply::TellUnknownOutcome(QString::fromLatin1(answer), "it was stored")) << answer;
        EXPECT_FALSE(UnansweredReply::TellReadFailure("It could not be read", QString::fromLatin1(answer)))
            << answer;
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
