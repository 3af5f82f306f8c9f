// The user-agent record and its event maps against the server simulator,
// through a real session and Conduit: the exact "UpdateUA" lines the server
// receives for the pages' edits, what it stores for hostile values, the event
// maps of a class-of-service chain, scenario creation and the pending
// notification lists, and a parent chain that loops on the server.
#include "admin/testsupport/simulatorsessiontestbase.h"

#include "admin/useragents/scenariouseragent.h"
#include "admin/useragents/tests/qtprinters.h"
#include "admin/useragents/tests/textvalue.h"

#include "admin/session/zeltsession.h"
#include "testserver/harness/simulatorprocess.h"

#include <ostream>

namespace {

class RecordAgainstSimulator : public SimulatorSessionTestBase {
protected:
    // The log is cleared after the base setup so that commandTexts and received show only what the
    // test itself sends. The box-without-scenario test expects exactly one GetUA line, and any
    // command left over from setup would break that.
    void SetUp() override
    {
        SimulatorSessionTestBase::SetUp();
        m_simulator->clearLog();
    }

    // Parse gets the session as well as the text, so loading may send further queries beyond
    // GetUA. Those queries appear in the log of the test that loads.
    CScenarioUserAgent load(qint32 number)
    {
        CScenarioUserAgent record;
        // EXPECT rather than ASSERT is used because gtest's fatal assertions need a void function.
        // A failed parse is marked with the box number, and the record is still returned.
        EXPECT_TRUE(record.Parse(m_session->Execute(QStringLiteral("GetUA %1").arg(number)).ServerText(),
                                 m_session->ListSplitter(), *m_session))
            << number;
        return record;
    }
    // Works as a read-modify-write, the way a page stores a field. The current text and flags are
    // read into a TextValue, the lambda changes them, and SetProperty stores them back. Nothing
    // goes to the server until CommitEventMaps.
    static void edit(CUserAgent &record, const QString &name, const std::function<void(TextValue &)> &change)
    {
        TextValue value;
        record.GetPropertyText(name, value);
        change(value);
        record.SetProperty(name, value);
    }
};

// One case of the parameterised edit test. The expected line ends in a space, and each value is
// enclosed in braces.
struct ServerEdit {
    const char *name;
    qint32 box;
    const char *property;
    void (*change)(TextValue &value);
    const char *line;   // the UpdateUA line the server must receive
    const char *stored; // what GetUA then shows for the property ("-" when absent)
};

class RecordEditOnServer : public RecordAgainstSimulator, public testing::WithParamInterface<ServerEdit> {};

// Loads a box, edits one property and commits without force. It then checks the single UpdateUA
// line, the new change stamp and what a fresh GetUA shows.
TEST_P(RecordEditOnServer, SendsItsLineAndTheServerKeepsIt)
{
    const ServerEdit &edit = GetParam();
    CScenarioUserAgent record = load(edit.box);
    // The qualification is needed because the local edit parameter hides the fixture's static edit
    // helper.
    RecordAgainstSimulator::edit(record, edit.property, [&](TextValue &v) { edit.change(v); });
    std::optional<CServerReply> reply;
    // ASSERT is used because reply is dereferenced below. PrintToString shows the server's reply
    // when the commit is not CommitSent.
    ASSERT_EQ(record.CommitEventMaps(*m_session, reply, false), CUserAgent::CommitSent)
        << testing::PrintToString(reply);
    EXPECT_EQ(received("UpdateUA"), QStringList{QString::fromUtf8(edit.line)});
    // The commit's reply text is the new change stamp, and the record must have taken it. The
    // reload below must then show the same stamp.
    EXPECT_EQ(record.GetChangeStamp(), reply->ServerText().toInt());

    const CScenarioUserAgent again = load(edit.box);
    EXPECT_EQ(again.GetChangeStamp(), record.GetChangeStamp());
    // The value stays "-" when neither the property nor its lock name is listed after the reload.
    QString shown = "-";
    for (auto position = again.GetFirstPropertyPosition(); position;) {
        QString name, value;
        again.GetNextProperty(position, name, value);
        // The property and its lock name are both matched, and a later match in the walk
        // overwrites an earlier one. For Locked this yields "Lock_AIM=1", and for Unlocked it
        // yields "MaxMessageLength=240".
        if (name == QLatin1String(edit.property) || name == CUserAgent::LockName(edit.property))
            shown = name + "=" + value;
    }
    EXPECT_EQ(shown, QString::fromUtf8(edit.stored));
}

// In the expected lines, the field after the box number is the stamp the box was loaded with: 1
// for box 2004 and 2 for box 30. A "~" before a name sends an empty value that removes the box's
// own entry. After ~MaxMessages, the box shows the inherited 100.
const ServerEdit kServerEdits[] = {
    {"OwnValue", 2004, "MaxMessages", [](TextValue &v) { v.PutText("90"); },
     "UpdateUA 2004 1 MaxMessages {90} ", "MaxMessages=90"},
    {"InheritedGetsItsOwn", 2004, "language",
     [](TextValue &v) {
         // Marking the value as the box's own is what makes an inherited property go out as a
         // plain line with the new text.
         v.own = true;
         v.PutText("1");
     },
     "UpdateUA 2004 1 language {1} ", "language=1"},
    {"Locked", 2004, "AIM",
     [](TextValue &v) {
         // Locking it as the box's own sends the lock property with value 1, not the property
         // itself.
         v.locked = true;
         v.lockOwn = true;
     },
     "UpdateUA 2004 1 Lock_AIM {1} ", "Lock_AIM=1"},
    {"Unlocked", 30, "MaxMessageLength",
     [](TextValue &v) {
         // Unlocking an own lock removes Lock_MaxMessageLength. The property keeps showing its
         // value, 240.
         v.locked = false;
         v.lockOwn = true;
     },
     "UpdateUA 30 2 ~Lock_MaxMessageLength {} ", "MaxMessageLength=240"},
    {"RevertedToTheClass", 2004, "MaxMessages", [](TextValue &v) { v.UseInherited("100"); },
     "UpdateUA 2004 1 ~MaxMessages {} ", "MaxMessages=100"},
};

// Each instance is named after its name field, so a failure reads as, for example,
// Edits/RecordEditOnServer.SendsItsLineAndTheServerKeepsIt/Locked.
INSTANTIATE_TEST_SUITE_P(Edits, RecordEditOnServer, testing::ValuesIn(kServerEdits),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecordAgainstSimulator, HostileValuesAreStoredExactlyAsTyped)
{
    // These values contain braces, brackets, a dollar sign, a trailing backslash, non-ASCII
    // letters and text shaped like a second property. Each must round-trip unchanged through the
    // brace-quoted UpdateUA line.
    const char *const values[] = {"a}b",          "{a",          "[exec rm -rf /]", "$x",
                                  "ends with \\", "Zoë Ødegård", "} Lock_AIM {1",   "{}"};
    for (const char *text : values) {
        const QString hostile = QString::fromUtf8(text);
        // The box is reloaded on each pass so that the commit carries the stamp left by the
        // previous pass. An old stamp would be refused, as the stale-stamp test shows.
        CScenarioUserAgent record = load(2006);
        edit(record, "&Comment", [&](TextValue &v) { v.PutText(hostile); });
        // The "1" suffix makes the two fields differ, so swapped values would show.
        edit(record, "&Name1", [&](TextValue &v) { v.PutText(hostile + "1"); });
        std::optional<CServerReply> reply;
        ASSERT_EQ(record.CommitEventMaps(*m_session, reply, false), CUserAgent::CommitSent) << text;
        const CScenarioUserAgent again = load(2006);
        EXPECT_EQ(again.GetComment(), hostile) << text;
        EXPECT_EQ(again.GetName1(), hostile + "1") << text;
        // The "} Lock_AIM {1" value must not split into a separate Lock_AIM property on the
        // server.
        EXPECT_TRUE(again.IsPropertyUnlisted("Lock_AIM")) << text;
    }
}

TEST_F(RecordAgainstSimulator, StaleStampIsRefusedAndForceGoesThrough)
{
    CScenarioUserAgent record = load(2005);
    // A forced update from outside the record changes the comment and the stamp, so the stamp the
    // record holds is now out of date.
    ASSERT_FALSE(m_session->Execute("UpdateUA 2005 WithForce &Comment {meanwhile}").IsRefused());
    edit(record, "&Comment", [](TextValue &v) { v.PutText("mine"); });
    std::optional<CServerReply> reply;
    // Without force, the stale stamp is refused. The reply carries the server's reason, and the
    // server keeps the outside value.
    EXPECT_EQ(record.CommitEventMaps(*m_session, reply, false), CUserAgent::CommitRefused);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->Refusal()->contains("changed meanwhile")) << testing::PrintToString(reply);
    EXPECT_EQ(load(2005).GetComment(), "meanwhile");

    edit(record, "&Comment", [](TextValue &v) { v.PutText("mine"); });
    // With force, the line carries WithForce in place of the stamp and goes through.
    EXPECT_EQ(record.CommitEventMaps(*m_session, reply, true), CUserAgent::CommitSent);
    // This prefix matches both the outside "meanwhile" command and the record's own one. last()
    // picks the record's, since it was sent later.
    EXPECT_EQ(received("UpdateUA 2005 WithForce &Comment {m").last(),
              "UpdateUA 2005 WithForce &Comment {mine} ");
    EXPECT_EQ(load(2005).GetComment(), "mine");
}

TEST_F(RecordAgainstSimulator, NearerClassOfServiceWinsAndTheBoxOwnRecordsAreListed)
{
    const CScenarioUserAgent ben = load(2001); // own scenario 5, in Sales (4) under Standard (1)
    // The box's own scenario record shows its value and is listed. A value taken only from a class
    // of service, like the busy action here, is unlisted.
    EXPECT_EQ(ben.GetProperty("_EMR_RNA_A"), "Transfer");
    EXPECT_EQ(ben.GetProperty("_EMR_RNA_V"), "2002");
    EXPECT_FALSE(ben.IsPropertyUnlisted("_EMR_RNA_A"));
    EXPECT_EQ(ben.GetProperty("_EMR_MENU1_V"), "2003");
    EXPECT_EQ(ben.GetProperty("_EMR_BUSY_A"), "Voicemail");
    EXPECT_TRUE(ben.IsPropertyUnlisted("_EMR_BUSY_A"));
    CScenarioUserAgent copy = ben;
    // The command count is taken before Fetch and compared after it. This shows that Fetch answers
    // from what Parse already loaded, without asking the server.
    const int before = m_simulator->commandTexts().size();
    EXPECT_EQ(copy.Fetch("_EMR_RNA_A", *m_session), "Transfer");
    // Fetch gives "0" for this field, while GetProperty on the same record gave "2002".
    EXPECT_EQ(copy.Fetch("_EMR_RNA_V", *m_session), "0");
    EXPECT_EQ(copy.Fetch("_EMR_MENU1_A", *m_session), "");
    EXPECT_EQ(m_simulator->commandTexts().size(), before);

    // A box with no scenario of its own shows the class value, and that value is unlisted because
    // the box holds no record for it.
    const CScenarioUserAgent colleague = load(2003); // no scenario, in Sales
    EXPECT_EQ(colleague.GetProperty("_EMR_RNA_V"), "0");
    EXPECT_TRUE(colleague.IsPropertyUnlisted("_EMR_RNA_A"));
}

TEST_F(RecordAgainstSimulator, BoxWithoutScenarioOrParentAsksForNoEventMaps)
{
    const CScenarioUserAgent root = load(2147483647);
    // A box with neither a scenario nor a parent sends only its own GetUA while parsing.
    EXPECT_EQ(m_simulator->commandTexts(), QStringList{"GetUA 2147483647"});
    EXPECT_TRUE(root.GetProperty("_EMR_RNA_A").isEmpty());
}

TEST_F(RecordAgainstSimulator, EditingAnEventOfABoxWithoutScenarioCreatesOne)
{
    CScenarioUserAgent record = load(2003);
    edit(record, "_EMR_RNA_A", [](TextValue &v) {
        v.own = true;
        v.PutText("Transfer");
    });
    edit(record, "_EMR_RNA_V", [](TextValue &v) {
        v.own = true;
        v.PutText("");
    });
    // The log is cleared after the edits so that only the commit's commands are compared.
    m_simulator->clearLog();
    std::optional<CServerReply> reply;
    // The commit returns CommitNothingToSend because the event fields travel as scenario commands,
    // not as an UpdateUA line. The expected order is: create the scenario, attach it to the box
    // with force, create the record, then commit the scenario change.
    EXPECT_EQ(record.CommitEventMaps(*m_session, reply, false), CUserAgent::CommitNothingToSend);
    EXPECT_EQ(m_simulator->commandTexts(),
              (QStringList{"CreateScenario -1 0 {MBOX Scenario for 2003}", "SetUAScenario 2003 WITHFORCE 6",
                           "CreateEMRecord 6 18 {Transfer} { } 1 1 0 0 0 0 65279", "CommitScenarioChange"}));
    const CScenarioUserAgent again = load(2003);
    // The reload shows the scenario the server created. The event's value is now listed as the
    // box's own.
    EXPECT_EQ(again.GetScenarioNumber(), 6);
    EXPECT_EQ(again.GetProperty("_EMR_RNA_A"), "Transfer");
    EXPECT_FALSE(again.IsPropertyUnlisted("_EMR_RNA_A"));
}

TEST_F(RecordAgainstSimulator, InheritingOneEventDeletesOnlyItsRecordAndUntouchedOnesStay)
{
    CScenarioUserAgent record = load(2001);
    // Reverting one event to its class value deletes only that event's own record.
    edit(record, "_EMR_RNA_A", [](TextValue &v) { v.UseInherited("Transfer"); });
    // Fields stored back unchanged must send nothing.
    edit(record, "_EMR_MENU1_A", [](TextValue &) {}); // stored untouched
    edit(record, "_EMR_MENU1_V", [](TextValue &) {});
    m_simulator->clearLog();
    std::optional<CServerReply> reply;
    record.CommitEventMaps(*m_session, reply, false);
    EXPECT_EQ(m_simulator->commandTexts(), (QStringList{"DeleteEMRecord 9", "CommitScenarioChange"}));
    const CScenarioUserAgent again = load(2001);
    // With its own record gone, the event shows the class value "0". The untouched menu value
    // stays.
    EXPECT_EQ(again.GetProperty("_EMR_RNA_V"), "0");
    EXPECT_EQ(again.GetProperty("_EMR_MENU1_V"), "2003");
}

TEST_F(RecordAgainstSimulator, RefusedEventChangeIsShownAndThePropertiesStillGo)
{
    CScenarioUserAgent record = load(2001);
    edit(record, "_EMR_MENU1_A", [](TextValue &) {}); // a page stores every field of its group
    edit(record, "_EMR_MENU1_V", [](TextValue &v) { v.PutText("2004"); });
    edit(record, "&Comment", [](TextValue &v) { v.PutText("still saved"); });
    // The refusal and the OK answer for the message box are set before the commit, because the box
    // is shown during it.
    m_simulator->failCommand("UpdateEMRecord", "scenario locked");
    m_boxes->answer(IDOK);
    std::optional<CServerReply> reply;
    // A refused event-record change is reported in a box. The commit still sends the property
    // update and returns CommitSent.
    EXPECT_EQ(record.CommitEventMaps(*m_session, reply, false), CUserAgent::CommitSent);
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"Event map record change refused by Verbanta ES: scenario locked"});
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 2001 3 &Comment {still saved} "});
}

// A save refused at its property update is tried again with the pages'
// values stored once more: what the server accepted for an event the first
// time is not sent again.
void storeField(CUserAgent &record, const QString &name, const std::function<void(TextValue &)> &change)
{
    // This is a free copy of the fixture's edit helper. The capture-free lambdas stored as
    // function pointers in the table below are at namespace scope, so they cannot reach the
    // fixture's protected static helper.
    TextValue value;
    record.GetPropertyText(name, value);
    change(value);
    record.SetProperty(name, value);
}

// One case of the retry test: a box, the event fields to store, and the single event command the
// first save must send.
struct RetriedEventEdit {
    const char *name;
    qint32 box;
    void (*store)(CUserAgent &record); // the event's fields as a page stores them
    const char *command;               // sent by the first save only
};

class EventEditRetried : public RecordAgainstSimulator, public testing::WithParamInterface<RetriedEventEdit> {};

TEST_P(EventEditRetried, IsNotSentAgainAfterARefusedPropertyUpdate)
{
    const RetriedEventEdit &retried = GetParam();
    CScenarioUserAgent record = load(retried.box);
    // Each save stores both the event fields and the comment again, as the pages do.
    const auto storePages = [&] {
        retried.store(record);
        storeField(record, "&Comment", [](TextValue &v) { v.PutText("second try"); });
    };
    storePages();
    m_simulator->failCommand("UpdateUA", "disk full");
    m_simulator->clearLog();
    std::optional<CServerReply> reply;
    // The first save sends the event command and then has its UpdateUA refused, so the whole
    // commit reports CommitRefused.
    EXPECT_EQ(record.CommitEventMaps(*m_session, reply, false), CUserAgent::CommitRefused);
    // The command's first word (for example "DeleteEMRecord" from "DeleteEMRecord 9") selects the
    // log lines, which must be exactly that one command.
    EXPECT_EQ(received(QString::fromUtf8(retried.command).section(' ', 0, 0)),
              QStringList{QString::fromUtf8(retried.command)});

    m_simulator->clearFailure("UpdateUA");
    m_simulator->clearLog();
    storePages();
    // The second save must send a single command, the UpdateUA. The event command that was
    // accepted earlier is not repeated.
    EXPECT_EQ(record.CommitEventMaps(*m_session, reply, false), CUserAgent::CommitSent);
    const QStringList sent = m_simulator->commandTexts();
    EXPECT_EQ(sent.size(), 1) << sent.join(" | ").toStdString();
    EXPECT_TRUE(sent.value(0).startsWith("UpdateUA")) << sent.join(" | ").toStdString();
    EXPECT_EQ(load(retried.box).GetProperty("&Comment"), "second try");
}

// The creation case needs a box without a scenario, so the first save also creates one. Only the
// CreateEMRecord line is compared.
const RetriedEventEdit kRetriedEventEdits[] = {
    {"Created", 2003,
     [](CUserAgent &record) {
         storeField(record, "_EMR_RNA_A", [](TextValue &v) {
             v.own = true;
             v.PutText("Transfer");
         });
         storeField(record, "_EMR_RNA_V", [](TextValue &v) {
             v.own = true;
             v.PutText("");
         });
     },
     "CreateEMRecord 6 18 {Transfer} { } 1 1 0 0 0 0 65279"},
    {"Updated", 2001,
     [](CUserAgent &record) {
         storeField(record, "_EMR_MENU1_A", [](TextValue &v) {
             v.own = true;
             v.PutText("Transfer");
         });
         storeField(record, "_EMR_MENU1_V", [](TextValue &v) {
             v.own = true;
             v.PutText("2004");
         });
     },
     "UpdateEMRecord 10 5 5 {Transfer} {2004} 1 1 0 0 0 0 65279"},
    {"Deleted", 2001,
     [](CUserAgent &record) { storeField(record, "_EMR_RNA_A", [](TextValue &v) { v.UseInherited("Transfer"); }); },
     "DeleteEMRecord 9"},
};

INSTANTIATE_TEST_SUITE_P(Events, EventEditRetried, testing::ValuesIn(kRetriedEventEdits),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecordAgainstSimulator, PendingNotificationGetsItsRecordAndItsPropertiesMove)
{
    CScenarioUserAgent record = load(2000); // no scenario yet
    // Queues a notification record to be created for the box under its pending key.
    record.AddToFirstList("0!22!Pager");
    // The property is named after the pending key until the record exists.
    edit(record, "Nf_0!22!Pager_Disable", [](TextValue &v) {
        v.own = true;
        v.PutText("0");
    });
    std::optional<CServerReply> reply;
    EXPECT_EQ(record.CommitEventMaps(*m_session, reply, false), CUserAgent::CommitSent);
    EXPECT_EQ(received("CreateEMRecord"), QStringList{"CreateEMRecord 6 22 {Pager} {} 0 1 0 0 0 0 65279"});
    // After the record is created, the property goes out as Nf_11_Disable in place of the name
    // built from the pending key. The pending creation list is then empty.
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 2000 2 Nf_11_Disable {0} "});
    EXPECT_TRUE(record.PendingCreations().isEmpty());
}

TEST_F(RecordAgainstSimulator, RefusedNotificationRecordDropsItsPropertiesInsteadOfStoringThem)
{
    CScenarioUserAgent record = load(2001);
    record.AddToFirstList("0!22!Pager");
    edit(record, "Nf_0!22!Pager_Disable", [](TextValue &v) {
        v.own = true;
        v.PutText("0");
    });
    m_simulator->failCommand("CreateEMRecord", "full");
    m_boxes->answer(IDOK);
    std::optional<CServerReply> reply;
    // When the creation is refused, the property tied to it is dropped: no UpdateUA goes out, and
    // the commit returns CommitNothingToSend.
    EXPECT_EQ(record.CommitEventMaps(*m_session, reply, false), CUserAgent::CommitNothingToSend);
    EXPECT_EQ(m_boxes->texts(), QStringList{"Event map record change refused by Verbanta ES: full"});
    EXPECT_TRUE(received("UpdateUA").isEmpty());
}

TEST_F(RecordAgainstSimulator, ManyRefusedNotificationRecordsAreToldInOneBox)
{
    CScenarioUserAgent record = load(2001);
    for (int event = 1; event <= 30; ++event)
        record.AddToFirstList(QStringLiteral("0!22!Pager %1").arg(event));
    // Every creation is refused, and one OK answer is queued, since a single box is expected.
    m_simulator->failCommand("CreateEMRecord", "full");
    m_boxes->answer(IDOK);
    std::optional<CServerReply> reply;
    record.CommitEventMaps(*m_session, reply, false);
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"Event map record change refused by Verbanta ES: full\n\n29 more like it were found."});
    EXPECT_EQ(received("CreateEMRecord").size(), 30);
}

TEST_F(RecordAgainstSimulator, PendingDeletionsAndPropertyDeletionsAreSentOnce)
{
    CScenarioUserAgent record = load(101);
    // Queues the deletion of a record. AddToSecondList queues the deletion of a property.
    record.RemoveFromList(6, "6");
    record.AddToSecondList("Nf_6_Disable");
    std::optional<CServerReply> reply;
    record.CommitEventMaps(*m_session, reply, false);
    EXPECT_EQ(received("DeleteEMRecord"), QStringList{"DeleteEMRecord 6"});
    EXPECT_EQ(received("UADeleteProperty"), QStringList{"UADeleteProperty 101 WithForce Nf_6_Disable "});
    // A second commit must repeat neither deletion, because the lists are emptied after they are
    // sent.
    record.CommitEventMaps(*m_session, reply, false);
    EXPECT_EQ(received("DeleteEMRecord").size(), 1);
    EXPECT_EQ(received("UADeleteProperty").size(), 1);
    EXPECT_TRUE(load(101).IsPropertyUnlisted("Nf_6_Disable"));
}

TEST_F(RecordAgainstSimulator, ParentChainThatLoopsIsRefusedAndTheRecordKept)
{
    // Box 7000 leads to 7001, then 7002, then 7003, and 7003 points back to 7002. Building the
    // event maps for 7000 therefore reaches 7002 twice.
    m_simulator->seed(
        "ua 7001 -parent 7002 {}\nua 7002 -parent 7003 {}\nua 7003 -parent 7002 {}\nua 7000 -parent 7001 {}");
    CScenarioUserAgent record = load(2001);
    m_boxes->answer(IDOK);
    // Parse fails and names the box where the loop closed. The record keeps the box and values it
    // had before.
    EXPECT_FALSE(
        record.Parse(m_session->Execute("GetUA 7000").ServerText(), m_session->ListSplitter(), *m_session));
    EXPECT_EQ(
        m_boxes->texts(),
        QStringList{
            "While building event map could not retrieve parent mailbox 7002: the parent chain loops."});
    EXPECT_EQ(record.GetUANumber(), 2001);
    EXPECT_EQ(record.GetProperty("_EMR_RNA_V"), "2002");
}

TEST_F(RecordAgainstSimulator, ParentThatCannotBeReadIsShownAndTheRecordKept)
{
    CScenarioUserAgent record = load(2001);
    // The box's own reply is fetched before GetUA is made to fail, so only the parent lookup
    // during Parse meets the failure.
    const QString reply = m_session->Execute("GetUA 2002").ServerText();
    m_simulator->failCommand("GetUA", "disk full");
    m_boxes->answer(IDOK);
    EXPECT_FALSE(record.Parse(reply, m_session->ListSplitter(), *m_session));
    EXPECT_EQ(m_boxes->texts(), QStringList{"While building event map could not retrieve parent mailbox 31: "
                                            "disk full."});
    EXPECT_EQ(record.GetUANumber(), 2001);
}

struct EventMapQueryFailure {
    const char *name;
    const char *command; // the event-map query that fails
    const char *message; // what the user is shown
};

class RecordEventMapQueryFails : public RecordAgainstSimulator,
                                 public testing::WithParamInterface<EventMapQueryFailure> {};

// The record's GetUA reply is taken first. Only the named event-map query is then answered with an
// error.
TEST_P(RecordEventMapQueryFails, IsShownAndTheRecordIsRefused)
{
    CScenarioUserAgent record;
    const QString reply =
        m_session->Execute("GetUA 2001").ServerText(); // own scenario, and classes of service above
    const QString command = QString::fromUtf8(GetParam().command);
    m_simulator->answerCommand(command, command + " !ERROR disk full");
    m_boxes->answer(IDOK);
    EXPECT_FALSE(record.Parse(reply, m_session->ListSplitter(), *m_session));
    EXPECT_EQ(m_boxes->texts(), QStringList{GetParam().message});
}

// Each query failure gets its own message, so the user can tell the class-of-service maps from the
// box's own.
const EventMapQueryFailure kEventMapQueryFailures[] = {
    {"ClassOfService", "GetEventMaps4UA", "Could not process event map: disk full"},
    {"OwnScenario", "GetEventMaps4Scenario", "Could not process local event maps: disk full"},
};
INSTANTIATE_TEST_SUITE_P(Queries, RecordEventMapQueryFails, testing::ValuesIn(kEventMapQueryFailures),
                         [](const auto &info) { return std::string(info.param.name); });

// A record of the box's own maps that cannot be read could be the box's
// record of any event: none of the maps is taken, so no event shows its
// class of service's record or none for one the box holds itself.
TEST_F(RecordAgainstSimulator, ARecordThatIsNotPairsLeavesTheBoxUnread)
{
    // The middle entry has three elements, so its names and values cannot pair. The other two
    // entries are well formed.
    m_simulator->answerCommand("GetEventMaps4Scenario",
                        "GetEventMaps4Scenario 5 {evMapId 9 scenario 5 eventId 18 app Transfer param 2002} "
                        "{eventId 5 app} {evMapId 11 scenario 5 eventId 17 app Transfer param 7}");
    CScenarioUserAgent record;
    m_boxes->answer(IDOK);
    // One unreadable entry refuses the whole parse, so the record stays unloaded with number -1.
    EXPECT_FALSE(
        record.Parse(m_session->Execute("GetUA 2001").ServerText(), m_session->ListSplitter(), *m_session));
    EXPECT_EQ(
        m_boxes->texts(),
        QStringList{"Could not process event map: the server's reply cannot be read: entry 3 has an odd "
                    "number of elements, so its names and values do not pair:\neventId 5 app"});
    EXPECT_EQ(record.GetUANumber(), -1);
}

TEST_F(RecordAgainstSimulator, RefusedScenarioCommitSkipsThePendingListsButNotTheUpdate)
{
    CScenarioUserAgent record = load(2001);
    edit(record, "_EMR_MENU1_A", [](TextValue &) {});
    edit(record, "_EMR_MENU1_V", [](TextValue &v) { v.PutText("2004"); });
    edit(record, "&Comment", [](TextValue &v) { v.PutText("still saved"); });
    // Queues a record deletion and a property deletion, which are sent only after the scenario
    // change is committed.
    record.RemoveFromList(9, "9");
    record.AddToSecondList("Nf_6_Disable");
    m_simulator->failCommand("CommitScenarioChange", "scenario busy");
    m_boxes->answer(IDOK);
    std::optional<CServerReply> reply;
    // The record update was already sent before the refused commit. The queued deletions are
    // skipped, but the property update still goes and the commit reports CommitSent.
    EXPECT_EQ(record.CommitEventMaps(*m_session, reply, false), CUserAgent::CommitSent);
    EXPECT_EQ(m_boxes->texts(), QStringList{"Scenario \"commit\" rejected by Verbanta ES: scenario busy"});
    EXPECT_EQ(received("UpdateEMRecord").size(), 1);
    EXPECT_TRUE(received("DeleteEMRecord").isEmpty());
    EXPECT_TRUE(received("UADeleteProperty").isEmpty());
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 2001 3 &Comment {still saved} "});
}

TEST_F(RecordAgainstSimulator, RefusedRecordDeletionsAreShownInOneBoxAndTheOthersStillGo)
{
    CScenarioUserAgent record = load(101);
    record.RemoveFromList(6, "6");
    record.RemoveFromList(3, "3");
    // Every DeleteEMRecord fails. Both are still tried in queue order, the second refusal is
    // counted in the first one's box, and the scenario change is committed once.
    m_simulator->failCommand("DeleteEMRecord", "record in use");
    m_boxes->answer(IDOK);
    std::optional<CServerReply> reply;
    record.CommitEventMaps(*m_session, reply, false);
    EXPECT_EQ(m_boxes->texts(), QStringList{"Deletion of Event Map Record refused by Verbanta ES: record in use"
                                            "\n\n1 more like it was found."});
    EXPECT_EQ(received("DeleteEMRecord"), (QStringList{"DeleteEMRecord 6", "DeleteEMRecord 3"}));
    EXPECT_EQ(received("CommitScenarioChange").size(), 1);
}

// A refusal holds no record: the window says why (the editor's tests); an
// answer that is no record is said as the selected mailbox's message.
TEST_F(RecordAgainstSimulator, AnAnswerThatIsNoRecordIsShownAsTheSelectedMailboxMessage)
{
    // 4711 is a box the server has no record for.
    EXPECT_FALSE(m_session->Execute("GetUA 4711").Answer());
    CScenarioUserAgent record;
    m_boxes->answer(IDOK);
    // Text that does not read as a record is quoted in the selected-mailbox message, and the
    // record stays unloaded.
    EXPECT_FALSE(record.Parse(QStringLiteral("{4711 -1 1"), m_session->ListSplitter(), *m_session));
    EXPECT_EQ(m_boxes->texts(), QStringList{"Could not retrieve the selected mailbox: {4711 -1 1"});
    EXPECT_EQ(record.GetUANumber(), -1);
}

} // namespace

namespace {

// The list queries of the mailbox editor, as its command filter and list send
// them: every element of the answer is a record the record class reads.
class EditorListQuery : public RecordAgainstSimulator, public testing::WithParamInterface<const char *> {};

// Runs each editor list query and builds a CUserAgent from every element of the answer. Each must
// have a positive number and a non-empty Name1, and no message box may appear.
TEST_P(EditorListQuery, AnswersRecordsTheRecordReads)
{
    const QString reply = m_session->Execute(QString::fromUtf8(GetParam())).ServerText();
    // The reply is checked before it is split, so that an error reply is printed on failure.
    ASSERT_FALSE(reply.startsWith('!')) << reply.toStdString();
    const QStringList elements = *m_session->ListSplitter().SplitList(reply);
    ASSERT_FALSE(elements.isEmpty());
    for (const QString &element : elements) {
        const CUserAgent record(element, m_session->ListSplitter());
        EXPECT_GT(record.GetUANumber(), 0) << element.toStdString();
        EXPECT_FALSE(record.GetName1().isEmpty()) << element.toStdString();
    }
    EXPECT_TRUE(m_boxes->texts().isEmpty());
}

// The queries use the same forms the editor sends, including the trailing newlines and the braced,
// space-ended number list.
INSTANTIATE_TEST_SUITE_P(Queries, EditorListQuery,
                         testing::Values("MultipleUA {2000 2001 }", "ParmsForUAType {MB} {} {All}\n",
                                         "ParmsForUAType {MB} {} {AllCOS}\n",
                                         "ParmsForUAType {MB} {} {100 2001}\n",
                                         "get_parms_for_ua_type 2000 2001 2002",
                                         "get_parms_for_ua_type All"));

TEST_F(RecordAgainstSimulator, OwnListQueryAndStatisticsOfTheEditor)
{
    // The notowned list must be large and contain 999. The owned list is compared in full, in the
    // order the server answers.
    QStringList numbers = *m_session->ListSplitter().SplitList(
        m_session->Execute("GetUAList4Property COS {MB} notowned NOASR").ServerText());
    EXPECT_GE(numbers.size(), 300);
    EXPECT_TRUE(numbers.contains("999"));
    numbers = *m_session->ListSplitter().SplitList(
        m_session->Execute("GetUAList4Property COS {MB} owned NOASR").ServerText());
    EXPECT_EQ(numbers, (QStringList{"10", "20", "30", "31", "40", "41", "50", "2147483647"}));

    // Each row of the statistics report is one element of the answer. The fields named in the
    // query are repeated in each row with their values.
    const QStringList rows = *m_session->ListSplitter().SplitList(
        m_session->Execute("Tcl_MailboxMessageStatReportNoASR {2000 2101 } {Mailbox m_t_msgcnt m_t_msglen}")
            .ServerText());
    EXPECT_EQ(rows, (QStringList{"Mailbox 2000 m_t_msgcnt 14 m_t_msglen 595",
                                 "Mailbox 2101 m_t_msgcnt 0 m_t_msglen 0"}));
}

} // namespace
