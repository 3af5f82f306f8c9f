// The user-agent record on its own: parsing "GetUA" replies (good, short and
// broken ones), the change list of "UpdateUA", inheritance and locks through
// the page trackers, and the single-purpose commands. The server side is a
// channel that records what is sent and answers from a script; the record's
// conversation with the simulator is in useragent_simulator_test.cpp.
#include "admin/useragents/tests/qtprinters.h"
#include "admin/useragents/tests/scriptedchannel.h"
#include "admin/useragents/tests/textvalue.h"

#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/useragents/scenariouseragent.h"
#include "admin/useragents/useragent.h"
#include "platform/msgbox/messageboxscript.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The reference record: box 101 under parent 10 with change stamp 7. It lists &Name1, &Ext, P and
// Lock_Q as its own. So P holds its own value v, and Q shows 5 but is locked here through the
// listed Lock_Q. R shows a value the box does not list, which is how an inherited value arrives.
const char *const kBox101 =
    "{101 10 7 -1 0} {&Name1 &Ext P Lock_Q} &Name1 Bruno &Ext 101 P v Q 5 Lock_Q 1 R inherited";

// Each test gets a fresh splitter, message-box script and scripted channel. The texts of boxes the
// record raises are read back from m_boxes. Answers to expected boxes are queued on it with
// answer() before the call that raises them.
class UserAgentRecord : public testing::Test {
protected:
    // Uses EXPECT rather than ASSERT so that it can return a value. A reply that fails is reported
    // with its text, and the record is still returned.
    CUserAgent parsed(const QString &reply)
    {
        CUserAgent record;
        EXPECT_TRUE(record.Parse(reply, m_splitter)) << reply.toStdString();
        return record;
    }
    // Edits one field as a page does: read it into a tracker, change the
    // tracker, store it back.
    static void edit(CUserAgent &record, const QString &property,
                     const std::function<void(TextValue &)> &change)
    {
        // The tracker starts from what the record shows, so its own, inherited and lock flags are
        // those a page would see before the change is made.
        TextValue value;
        record.GetPropertyText(property, value);
        change(value);
        record.SetProperty(property, value);
    }
    // Shorthand for the common case of typing new text into a field.
    static void edit(CUserAgent &record, const QString &property, const QString &text)
    {
        edit(record, property, [&](TextValue &value) { value.PutText(text); });
    }

    // One splitter both parses replies and splits sent commands back into words. The quoting tests
    // therefore read a command with the same Tcl rules used to build it.
    CTclList m_splitter;
    MessageBoxScript m_boxes;
    ScriptedChannel m_channel;
};

TEST_F(UserAgentRecord, ParsesAReplyWithoutProperties)
{
    // A header, an empty list of names and no pairs is the smallest reply that parses. It gives no
    // property position and raises no box.
    const CUserAgent record = parsed("{997 -1 5 0 0} {}");
    EXPECT_EQ(record.GetUANumber(), 997);
    EXPECT_EQ(record.GetParentNumber(), -1);
    EXPECT_EQ(record.GetChangeStamp(), 5);
    EXPECT_EQ(record.GetScenarioNumber(), 0);
    EXPECT_FALSE(record.GetFirstPropertyPosition());
    EXPECT_TRUE(record.GetName1().isEmpty() && record.GetName2().isEmpty() && record.GetComment().isEmpty() &&
                record.GetExtension().isEmpty());
    EXPECT_TRUE(m_boxes.texts().isEmpty());
}

TEST_F(UserAgentRecord, ParsesHeaderListedNamesAndPairsLaterPairWinning)
{
    // The header holds six numbers; only the first five are read and the sixth is ignored. X is
    // paired twice, and the later value 2 is kept. &Comment is paired but missing from the list of
    // names, so it counts as unlisted while X is listed.
    const CUserAgent record =
        parsed("{101 10 7 3 9 11} {&Name1 X} &Name1 {Anna Maria} &Comment {a {b} c} X 1 X 2");
    EXPECT_EQ(record.GetUANumber(), 101);
    EXPECT_EQ(record.GetParentNumber(), 10);
    EXPECT_EQ(record.GetChangeStamp(), 7);
    EXPECT_EQ(record.GetScenarioNumber(), 3);
    EXPECT_EQ(record.GetHeaderElement4(), 9);
    EXPECT_EQ(record.GetName1(), "Anna Maria");
    EXPECT_EQ(record.GetComment(), "a {b} c");
    EXPECT_EQ(record.GetProperty("X"), "2");
    EXPECT_FALSE(record.IsPropertyUnlisted("X"));
    EXPECT_TRUE(record.IsPropertyUnlisted("&Comment"));
}

struct BadReply {
    const char *name;
    const char *reply;
    const char *message; // empty: refused without a message
};

class UserAgentBadReply : public UserAgentRecord, public testing::WithParamInterface<BadReply> {};

TEST_P(UserAgentBadReply, IsRefusedAndLeavesTheRecordAsItWas)
{
    // Starts from a good record so the test can check that a refused reply changes none of it.
    CUserAgent record = parsed(kBox101);
    const BadReply &bad = GetParam();
    // A box is expected only when the case has a message, and an OK answer is queued for it in
    // advance.
    if (*bad.message)
        m_boxes.answer(IDOK);
    EXPECT_FALSE(record.Parse(bad.reply, m_splitter));
    EXPECT_EQ(record.GetUANumber(), 101);
    EXPECT_EQ(record.GetChangeStamp(), 7);
    EXPECT_EQ(record.GetName1(), "Bruno");
    EXPECT_EQ(record.GetProperty("P"), "v");
    if (*bad.message)
        EXPECT_EQ(m_boxes.texts(), QStringList{QString::fromUtf8(bad.message)});
    else
        EXPECT_TRUE(m_boxes.texts().isEmpty());
}

// ShortHeader is the one case refused without a message. ThreeElements leaves (3 - 2) % 2 = 1
// element unpaired. NumberOutOfRange puts 4294967397, above 2147483647, as the first header
// number.
const BadReply kBadReplies[] = {
    {"ErrorReply", "!ERROR no such box",
     "Could not retrieve the user agent from Verbanta ES: no such box"},
    {"ThreeElements", "{1 2 3 4 5} {} a", "Could not retrieve the user agent from Verbanta ES: the server's reply cannot be read: it has an odd number of elements, so its names and values do not pair:\n{1 2 3 4 5} {} a"},
    {"FiveElements", "{1 2 3 4 5} {} a b c", "Could not retrieve the user agent from Verbanta ES: the server's reply cannot be read: it has an odd number of elements, so its names and values do not pair:\n{1 2 3 4 5} {} a b c"},
    {"OneElement", "{1 2 3 4 5}", "Could not retrieve the user agent from Verbanta ES: the server's reply cannot be read: it has fewer than 2 elements:\n{1 2 3 4 5}"},
    {"NotAList", "{1 2 3 4 5} {unbalanced", "Could not retrieve the user agent from Verbanta ES: the server's reply cannot be read as a list:\n{1 2 3 4 5} {unbalanced"},
    {"ShortHeader", "{1 2 3 4} {}", ""},
    {"HeaderNotNumbers", "{101 ten 7 0 0} {}", "Could not retrieve the user agent from Verbanta ES: the server's reply cannot be read: the header holds number 2 {ten}, which is not a number:\n{101 ten 7 0 0} {}"},
    {"NumberOutOfRange", "{4294967397 10 7 0 0} {}", "Could not retrieve the user agent from Verbanta ES: the server's reply cannot be read: the header holds number 1 {4294967397}, which is not a number from -2147483648 to 2147483647:\n{4294967397 10 7 0 0} {}"},
    {"NamesNotAList", "{101 10 7 0 0} {a \"b} P v", "Could not retrieve the user agent from Verbanta ES: the server's reply cannot be read: the list of names is not a Tcl list:\n{101 10 7 0 0} {a \"b} P v"},
};

// Names each instance after its case, so a failure shows ShortHeader or ErrorReply instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Replies, UserAgentBadReply, testing::ValuesIn(kBadReplies),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UserAgentRecord, CommitsNothingWhenNothingChanged)
{
    CUserAgent record = parsed(kBox101);
    std::optional<CServerReply> reply;
    // Just after parsing, every value equals what arrived and no lock wishes exist, so the call
    // sends nothing.
    EXPECT_EQ(record.CommitChanges(reply, m_channel, false), CUserAgent::CommitNothingToSend);

    // One tracker changed and changed back, as a field typed over.
    TextValue value;
    record.GetPropertyText("P", value);
    value.PutText("changed");
    // After the retype, P is in the added set but also listed and equal to its received v, so it
    // still is not sent.
    record.SetProperty("P", value);
    value.PutText("v");
    record.SetProperty("P", value);
    EXPECT_EQ(record.CommitChanges(reply, m_channel, false), CUserAgent::CommitNothingToSend);
    EXPECT_TRUE(m_channel.sent().isEmpty());
}

TEST_F(UserAgentRecord, UpdateCarriesTheStampAndTakesTheNewOne)
{
    CUserAgent record = parsed(kBox101);
    edit(record, "P", QStringLiteral("w"));
    // The scripted answer 8 is the new stamp the server hands back.
    m_channel.queue("8");
    std::optional<CServerReply> reply;
    EXPECT_EQ(record.CommitChanges(reply, m_channel, false), CUserAgent::CommitSent);
    // The header's stamp 7 goes out with the change, and the value is braced.
    EXPECT_EQ(m_channel.sent(), QStringList{"UpdateUA 101 7 P {w} "});
    EXPECT_EQ(reply, CServerReply::FromServer("8"));
    EXPECT_EQ(record.GetChangeStamp(), 8);

    // The record keeps comparing against the values first received, so the second commit sends P
    // again. With force, WithForce takes the place of the stamp.
    m_channel.queue("9");
    EXPECT_EQ(record.CommitChanges(reply, m_channel, true), CUserAgent::CommitSent);
    EXPECT_EQ(m_channel.sent().last(), "UpdateUA 101 WithForce P {w} ");
}

TEST_F(UserAgentRecord, RefusedUpdateKeepsTheStampAndHandsBackTheReason)
{
    CUserAgent record = parsed(kBox101);
    edit(record, "P", QStringLiteral("w"));
    m_channel.queue("!ERROR changed meanwhile");
    std::optional<CServerReply> reply;
    // A refusal returns CommitRefused with the reply in hand and raises no box; telling the user
    // is left to the caller.
    EXPECT_EQ(record.CommitChanges(reply, m_channel, false), CUserAgent::CommitRefused);
    EXPECT_EQ(reply, CServerReply::FromServer("!ERROR changed meanwhile"));
    EXPECT_EQ(record.GetChangeStamp(), 7);
    EXPECT_TRUE(m_boxes.texts().isEmpty());
}

TEST_F(UserAgentRecord, AcceptedUpdateWithoutAStampKeepsTheOldStamp)
{
    CUserAgent record = parsed(kBox101);
    edit(record, "P", QStringLiteral("w"));
    // "soon" is an answer but not a number, so the commit counts as sent while the stamp stays 7.
    m_channel.queue("soon");
    std::optional<CServerReply> reply;
    EXPECT_EQ(record.CommitChanges(reply, m_channel, false), CUserAgent::CommitSent);
    EXPECT_EQ(record.GetChangeStamp(), 7);
}

// One change of a field as the pages make it, and the change list it gives.
struct FieldEdit {
    const char *name;
    const char *property;
    // Applied to the tracker between loading and storing, as the fixture's edit() does.
    void (*edit)(TextValue &value);
    const char *changes; // after "UpdateUA 101 7 "; empty: nothing sent
};

class UserAgentFieldEdit : public UserAgentRecord, public testing::WithParamInterface<FieldEdit> {};

TEST_P(UserAgentFieldEdit, SendsExactlyItsChange)
{
    CUserAgent record = parsed(kBox101);
    edit(record, GetParam().property, GetParam().edit);
    m_channel.queue("8");
    std::optional<CServerReply> reply;
    // With an empty changes text the command must not go out at all, not even as an empty
    // UpdateUA.
    const int result = record.CommitChanges(reply, m_channel, false);
    if (*GetParam().changes) {
        EXPECT_EQ(result, CUserAgent::CommitSent);
        EXPECT_EQ(m_channel.sent(), QStringList{QStringLiteral("UpdateUA 101 7 ") + GetParam().changes});
    } else {
        EXPECT_EQ(result, CUserAgent::CommitNothingToSend);
        EXPECT_TRUE(m_channel.sent().isEmpty());
    }
}

const FieldEdit kFieldEdits[] = {
    {"OwnValue", "P", [](TextValue &v) { v.PutText("x y"); }, "P {x y} "},
    {"InheritedGetsAnOwnValue", "R",
     [](TextValue &v) {
         // R is not listed, so marking it own is what makes it an added value that must be sent.
         v.own = true;
         v.PutText("mine");
     },
     "R {mine} "},
    {"ListedSetToInherit", "P", [](TextValue &v) { v.UseInherited("cos value"); }, "~P {} "},
    {"UnlistedSetToInherit", "R",
     [](TextValue &v) {
         // R is not listed, so inheriting it leaves nothing for the server to remove, and nothing
         // is sent.
         v.own = true;
         v.UseInherited("cos value");
     },
     ""},
    {"Locked", "P",
     [](TextValue &v) {
         // No Lock_P is listed, so the wish to lock goes out as Lock_P {1}.
         v.locked = true;
         v.lockOwn = true;
     },
     "Lock_P {1} "},
    {"ListedLockUnlocked", "Q",
     [](TextValue &v) {
         // Lock_Q is listed, so unlocking sends its removal as ~Lock_Q.
         v.locked = false;
         v.lockOwn = true;
     },
     "~Lock_Q {} "},
    {"UnlistedLockUnlocked", "P",
     [](TextValue &v) {
         // P has no listed lock, so an unlock has nothing to remove.
         v.locked = false;
         v.lockOwn = true;
     },
     ""},
    {"Untouched", "P", [](TextValue &) {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Edits, UserAgentFieldEdit, testing::ValuesIn(kFieldEdits),
                         [](const auto &info) { return std::string(info.param.name); });

struct HostileValue {
    const char *name;
    const char *text;
};

class UserAgentHostileValue : public UserAgentRecord, public testing::WithParamInterface<HostileValue> {};

TEST_P(UserAgentHostileValue, ReachesTheServerAsData)
{
    CUserAgent record = parsed(kBox101);
    const QString hostile = QString::fromUtf8(GetParam().text);
    // &Name1 is listed with Bruno, so any different text is sent as its new own value.
    edit(record, "&Name1", hostile);
    m_channel.queue("8");
    std::optional<CServerReply> reply;
    ASSERT_EQ(record.CommitChanges(reply, m_channel, false), CUserAgent::CommitSent);
    ASSERT_EQ(m_channel.sent().size(), 1);
    // Splitting the sent line must give back exactly five words, with the text unchanged as the
    // last one. Quoting that failed would add, drop or alter words.
    const QStringList words = *m_splitter.SplitList(m_channel.sent().first());
    EXPECT_EQ(words, (QStringList{"UpdateUA", "101", "7", "&Name1", hostile}));
}

// SmuggledLock tries to close the value's word and slip in a Lock_P pair of its own. It must
// arrive as plain text of &Name1.
const HostileValue kHostileValues[] = {
    {"ClosingBrace", "a}b"},
    {"OpeningBrace", "{a"},
    {"Command", "[exec rm -rf /]"},
    {"Variable", "$x"},
    {"BackslashAtTheEnd", "ends with \\"},
    {"NonAscii", "Zoë Ødegård ✓"},
    {"SmuggledLock", "} {Lock_P} {1"},
    {"Quotes", "\"quoted\""},
    {"LineBreak", "line\nbreak"},
};

INSTANTIATE_TEST_SUITE_P(Values, UserAgentHostileValue, testing::ValuesIn(kHostileValues),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UserAgentRecord, OddPropertyNamesAreQuotedToo)
{
    // The list of names holds the single name "a b", so that property is listed.
    CUserAgent record = parsed("{101 10 7 -1 0} {{a b}} {a b} 1");
    // Inheriting a listed property means removing it, which must reach the server as the one word
    // "~a b" followed by an empty value.
    edit(record, "a b", [](TextValue &value) { value.UseInherited("0"); });
    m_channel.queue("8");
    std::optional<CServerReply> reply;
    ASSERT_EQ(record.CommitChanges(reply, m_channel, false), CUserAgent::CommitSent);
    const QStringList words = *m_splitter.SplitList(m_channel.sent().first());
    EXPECT_EQ(words, (QStringList{"UpdateUA", "101", "7", "~a b", ""}));
}

TEST_F(UserAgentRecord, TrackerShowsOwnInheritedAndLockedStates)
{
    const CUserAgent record = parsed(kBox101);
    TextValue own;
    record.GetPropertyText("P", own);
    // P is listed, so the tracker marks it as the box's own, showing v.
    EXPECT_TRUE(own.own);
    EXPECT_FALSE(own.showsInherited);
    EXPECT_EQ(own.GetText(), "v");

    TextValue inherited;
    record.GetPropertyText("R", inherited);
    // R is shown but not listed, so it is not the box's own.
    EXPECT_FALSE(inherited.own);
    EXPECT_EQ(inherited.GetText(), "inherited");

    TextValue lockedHere;
    record.GetPropertyText("Q", lockedHere);
    EXPECT_TRUE(lockedHere.locked);
    EXPECT_TRUE(lockedHere.lockOwn);

    // The child receives Lock_Q as a shown pair but does not list it. The lock is therefore seen
    // as coming from above: locked, but not its own.
    const CUserAgent child = parsed("{102 101 1 -1 0} {} Q 5 Lock_Q 1");
    TextValue lockedAbove;
    child.GetPropertyText("Q", lockedAbove);
    EXPECT_TRUE(lockedAbove.locked);
    EXPECT_FALSE(lockedAbove.lockOwn);
}

TEST_F(UserAgentRecord, InheritChoiceSurvivesAStoreAndLoad)
{
    CUserAgent record = parsed(kBox101);
    edit(record, "P", [](TextValue &value) { value.UseInherited("cos"); });
    // While P inherits, GetProperty gives the inherited text instead of the marker stored in its
    // place.
    EXPECT_EQ(record.GetProperty("P"), "cos");

    TextValue again;
    record.GetPropertyText("P", again);
    EXPECT_TRUE(again.own);
    EXPECT_TRUE(again.showsInherited);
    EXPECT_EQ(again.GetText(), "cos");
    // The text P had before inheriting comes back as the tracker's stored value, so Revert can
    // restore v.
    EXPECT_EQ(again.stored, "v");
    again.Revert();
    EXPECT_EQ(again.GetText(), "v");
}

TEST_F(UserAgentRecord, LockWishOfAPageShowsOnTheNextLoad)
{
    CUserAgent record = parsed(kBox101);
    edit(record, "P", [](TextValue &value) {
        value.locked = true;
        value.lockOwn = true;
    });
    // The reply has no Lock_P, so the lock shown here comes only from the wish the page stored.
    TextValue again;
    record.GetPropertyText("P", again);
    EXPECT_TRUE(again.locked);
    EXPECT_TRUE(again.lockOwn);
}

TEST_F(UserAgentRecord, FetchAsksTheParentForOneProperty)
{
    CUserAgent record = parsed(kBox101);
    // With exactly one pair, the parent's reply has four elements, and the fourth, 50, is the
    // value.
    m_channel.queue("{10 2147483647 3 1 0} {COS MaxMessages} MaxMessages 50");
    EXPECT_EQ(record.Fetch("MaxMessages", m_channel), "50");
    EXPECT_EQ(m_channel.sent(), QStringList{"GetUA 10 MaxMessages"});

    // Two elements mean the parent has no such property: the result is an empty value, not a
    // failure.
    m_channel.queue("{10 2147483647 3 1 0} {COS}");
    EXPECT_EQ(record.Fetch("Missing", m_channel), "");
    // A refusal is said and gives no value: the field is never shown as
    // inheriting an empty one.
    m_channel.queue("!ERROR gone");
    m_boxes.answer(IDOK);
    EXPECT_EQ(record.Fetch("MaxMessages", m_channel), std::nullopt);
    EXPECT_EQ(m_boxes.texts(), QStringList{"Could not get inherited value: gone."});
}

TEST_F(UserAgentRecord, FetchWithoutParentAsksNothing)
{
    // Parent -1 means there is no parent, so the empty value comes back without a query.
    CUserAgent record = parsed("{997 -1 5 0 0} {}");
    EXPECT_EQ(record.Fetch("MaxMessages", m_channel), "");
    EXPECT_TRUE(m_channel.sent().isEmpty());
}

TEST_F(UserAgentRecord, RenameNotificationMovesOrDropsTheElevenProperties)
{
    // Only Nf_6_ properties ending in one of the eleven suffixes move; Other is left alone.
    CUserAgent record = parsed("{101 10 7 -1 0} {} Nf_6_Disable 0 Nf_6_Variable x Nf_6_From 480 Other 1");
    record.RenameNotification("6", "9");
    EXPECT_EQ(record.GetProperty("Nf_9_Disable"), "0");
    EXPECT_EQ(record.GetProperty("Nf_9_Variable"), "x");
    EXPECT_EQ(record.GetProperty("Nf_9_From"), "480");
    // Moved properties become added, so they are no longer unlisted and go out as own values.
    EXPECT_FALSE(record.IsPropertyUnlisted("Nf_9_From"));
    EXPECT_TRUE(record.GetProperty("Nf_6_Disable").isEmpty());

    // An empty new name drops them, and walking the properties then finds only Other.
    record.RenameNotification("9", "");
    QStringList names;
    for (auto position = record.GetFirstPropertyPosition(); position;) {
        QString name, value;
        record.GetNextProperty(position, name, value);
        names.append(name);
    }
    EXPECT_EQ(names, QStringList{"Other"});
}

TEST_F(UserAgentRecord, SecurityCodeAndParentTakeTheNewStamp)
{
    CUserAgent record = parsed(kBox101);
    m_channel.queue("8");
    EXPECT_TRUE(record.SetSecurityCode("1234", m_channel));
    m_channel.queue("9");
    EXPECT_TRUE(record.SetParent(20, m_channel));
    // Each call carries the stamp the previous one returned, first 7 and then 8.
    EXPECT_EQ(m_channel.sent(), (QStringList{"SetUASAC 101 7 1234", "SetUAParent 101 8 20"}));
    EXPECT_EQ(record.GetChangeStamp(), 9);
    EXPECT_EQ(record.GetParentNumber(), 20);
}

TEST_F(UserAgentRecord, RefusedSecurityCodeAndParentAreShown)
{
    CUserAgent record = parsed(kBox101);
    // One box is expected per refusal, so two OK answers are queued.
    m_boxes.answer({IDOK, IDOK});
    m_channel.queue("!ERROR digits only");
    EXPECT_FALSE(record.SetSecurityCode("12 [x]", m_channel));
    m_channel.queue("!ERROR cycle");
    EXPECT_FALSE(record.SetParent(102, m_channel));
    // The code, with its blank and brackets, is sent as one braced word.
    EXPECT_EQ(m_channel.sent().first(), "SetUASAC 101 7 {12 [x]}");
    EXPECT_EQ(m_boxes.texts(),
              (QStringList{"Verbanta ES refused the change: digits only",
                           "Verbanta ES  refused the change of the COS to 102: cycle"}));
    EXPECT_EQ(m_boxes.transcript()[0].type, MB_ICONERROR);
    // A refusal moves nothing: stamp 7 and parent 10 remain.
    EXPECT_EQ(record.GetChangeStamp(), 7);
    EXPECT_EQ(record.GetParentNumber(), 10);
}

TEST_F(UserAgentRecord, WithdrawnNotificationTakesItsPropertiesAlong)
{
    CScenarioUserAgent record;
    ASSERT_TRUE(record.CUserAgent::Parse("{2000 30 1 -1 0} {}", m_splitter));
    record.AddToFirstList("0!22!Pager");
    record.AddToFirstList("0!23!Phone");
    TextValue value;
    value.own = true;
    value.PutText("1");
    record.SetProperty("Nf_0!22!Pager_Disable", value);
    record.SetProperty("Nf_0!23!Phone_Disable", value);
    // A notification not yet created, given -1, is withdrawn from the pending creations together
    // with its Nf_ properties. One with server number 17 is queued for deletion instead.
    record.RemoveFromList(-1, "0!22!Pager");
    record.RemoveFromList(17, "17");
    EXPECT_EQ(record.PendingCreations(), QStringList{"0!23!Phone"});
    EXPECT_EQ(record.PendingDeletions(), QList<qint32>{17});
    EXPECT_TRUE(record.IsPropertyUnlisted("Nf_0!22!Pager_Disable"));
    EXPECT_EQ(record.GetProperty("Nf_0!23!Phone_Disable"), "1");
}

TEST_F(UserAgentRecord, FixedNumbersAndTheHighMark)
{
    EXPECT_EQ(GetDefaultUANumber(), 997);
    EXPECT_EQ(GetSystemAdminUANumber(), 999);
    EXPECT_EQ(GetNoUANumber(), -1);
    // 1073741824 is the mark itself and is not over it; one more is over.
    EXPECT_FALSE(parsed("{1073741824 -1 1 -1 0} {}").IsOverHighMark());
    EXPECT_TRUE(parsed("{1073741825 -1 1 -1 0} {}").IsOverHighMark());
    EXPECT_FALSE(parsed("{-1 -1 1 -1 0} {}").IsOverHighMark());
}

} // namespace
