// The configuration depot against the server simulator: the exact batch
// texts of a load, what the server's configuration reads as (missing
// variables, the 96-line cap, the default job, the user-agent ranges), and
// the write-back: only what changed, values arriving byte for byte, refused
// names reported, deleted groups removed only after a good batch, jobs not
// scheduled twice.
#include "admin/config/depot/configdepot.h"
#include "admin/testsupport/configtestbase.h"

#include "admin/session/testhold.h"
#include "admin/session/zltexception.h"
#include "admin/testsupport/waitnotice.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"

#include <functional>

namespace {

QString lineNames()
{
    QStringList names;
    for (int n = 1; n <= 96; ++n)
        names << QStringLiteral("Line%1").arg(n);
    return names.join(u' ');
}

class ConfigDepotTest : public ConfigTestBase {
protected:
    void SetUp() override
    {
        ConfigTestBase::SetUp();
        connectSession();
        m_depot.SetChannel(m_session.get());
        m_depot.SetApplicationLists({"E&M Wink Start", "Loop Start"}, "2147483647");
    }
    void load()
    {
        m_depot.Load();
        m_server->clearLog();
    }
    // `depot` loaded from the site as the simulator ships it, on a new link,
    // with the server's log emptied.
    void loadFreshSite(CConfigDepot &depot)
    {
        m_server->loadConfiguration();
        reconnect();
        depot.SetChannel(m_session.get());
        depot.Load();
        m_server->clearLog();
    }
    CConfigDepot m_depot;
};

TEST_F(ConfigDepotTest, LoadSendsTheBatchesAsTheyAreWritten)
{
    m_server->loadConfiguration();
    reconnect();
    m_depot.SetChannel(m_session.get());
    m_depot.Load();
    const QStringList sent = commands();
    ASSERT_EQ(sent.size(), 8);
    EXPECT_EQ(sent[0], QStringLiteral("set _plist {%1}\r\nset _vlist \"\"\r\n"
                                      "set i 0\r\n"
                                      "while {[catch {set [lindex $_plist $i]} _tempv] == 0} {\r\n"
                                      "lappend _vlist $_tempv\r\nincr i 1\r\n}\r\n"
                                      "set _vlist\r\n")
                           .arg(lineNames()));
    EXPECT_EQ(sent[1], "set pbx_list\r\n");
    EXPECT_EQ(sent[2],
              "set _vlist \"\"\r\nforeach i [info vars *_pbx_*] {\r\nif {[catch {set $i} _tempv] == 0} "
              "{\r\nlappend _vlist $i $_tempv\r\n}\r\n}\r\nset _vlist\r\n");
    const QString loop = "foreach i $_plist {\r\ncatch {set $i} _tempv\r\nlappend _vlist $_tempv\r\n}\r\n";
    EXPECT_EQ(sent[3],
              "set _plist {answer_method_list jobq statistical_groups serialports ivr_hostte_emulator "
              "holidays Scheduled_Action_list}\r\nset _vlist \"\"\r\n" +
                  loop + "set _vlist\r\n");
    QStringList jobs;
    for (int j = 1; j <= 50; ++j)
        jobs << QStringLiteral("job%1").arg(j);
    EXPECT_EQ(sent[4],
              "set _plist {" + jobs.join(u' ') +
                  "}\r\nset _vlist \"\"\r\nforeach i $_plist {\r\ncatch {NextScheduledTcl $i} _tempv\r\n"
                  "lappend _vlist $_tempv\r\n}\r\nset _vlist\r\n");
    EXPECT_EQ(sent[5], "get_serial_ports");
    EXPECT_EQ(sent[6], "set sys_prompt_files\r\n");
    EXPECT_EQ(sent[7], "set sys_language_table\r\n");

    EXPECT_EQ(m_depot.m_voicePortCount, 96);
    EXPECT_EQ(m_depot.m_voicePortLines[0], "2001 Night");
    EXPECT_EQ(m_depot.m_voicePortLines[12], "{} {}");
    EXPECT_EQ(m_depot.m_voicePortLines[16], "2017 Fax 3 4");
    EXPECT_EQ(m_depot.m_groupCount, 20);
    EXPECT_EQ(m_depot.m_groups[0][0], "PBX01");
    EXPECT_EQ(m_depot.m_groups[0][32], "10.0.0.101");
    EXPECT_EQ(m_depot.m_groups[6][26], ""); // PBX07 has no glitch variable
    EXPECT_EQ(m_depot.m_groups[6][27], "50");
    EXPECT_EQ(m_depot.m_jobCount, 50);
    EXPECT_EQ(m_depot.m_jobs[0].id, "job1");
    EXPECT_EQ(m_depot.m_jobs[0].action, "RunReport daily_1");
    EXPECT_TRUE(m_depot.m_jobs[0].nextRun.startsWith("01/04/2027 "));
    EXPECT_EQ(m_depot.m_jobs[49].nextRun, m_session->Execute("NextScheduledTcl job50").ServerText());
    EXPECT_EQ(m_depot.m_serialPortNames, QStringList({"COM1", "COM2", "COM3", "COM4"}));
    EXPECT_EQ(m_depot.m_serialPortCount, 4);
    EXPECT_EQ(m_depot.m_t1Protocols, "E&M Wink Start\tLoop Start");
    EXPECT_EQ(m_depot.m_promptFiles, "{english.pmt 0} {german.pmt 3} {french.pmt 1}");
    EXPECT_TRUE(m_depot.m_holidays.startsWith("12/24/2026"));
}

// A Tcl list of COUNT words made on the simulator's side: WORD with the
// number in it.
QString seededList(const char *variable, int count, const char *element)
{
    return QStringLiteral("set l {}; for {set i 1} {$i <= %1} {incr i} {lappend l %2}; var %3 $l")
        .arg(count)
        .arg(QLatin1String(element), QLatin1String(variable));
}

TEST_F(ConfigDepotTest, ALoadTakesAsManyExchangesForLongListsAsForShortOnes)
{
    struct Case {
        const char *what;
        const char *variable;
        const char *element;
        // Checks the long list's load.
        std::function<void(CConfigDepot &)> check;
    };
    const Case cases[] = {
        {"groups", "pbx_list", "[format G%06d $i]",
         [](CConfigDepot &depot) {
             ASSERT_EQ(depot.m_groupCount, 100000);
             EXPECT_EQ(depot.m_groups[99998][0], "G099999");
             EXPECT_EQ(depot.m_groups[99998][26], "7");
             EXPECT_EQ(depot.m_groups[99998][25], "");
         }},
        {"jobs", "Scheduled_Action_list", "[list job$i Beep 0101010101010101692f3d80]",
         [this](CConfigDepot &depot) {
             ASSERT_EQ(depot.m_jobCount, 100000);
             EXPECT_EQ(depot.m_jobs[99999].id, "job100000");
             EXPECT_EQ(depot.m_jobs[99999].nextRun,
                       m_session->Execute("NextScheduledTcl job100000").ServerText());
         }},
    };
    // The next runs of a hundred thousand jobs, read in one exchange, may take
    // a loaded machine's simulator longer than its usual ten seconds.
    m_session->Disconnect();
    m_server = std::make_unique<testserver::SimulatorProcess>(QString(), 1561, QStringList{"-timelimit", "120"});
    for (const Case &c : cases) {
        QList<int> exchanges;
        for (int count : {3, 100000}) {
            m_server->loadConfiguration();
            m_server->seed(seededList(c.variable, count, c.element));
            m_server->seed("var G099999_pbx_glitch 7");
            reconnect();
            CConfigDepot depot;
            depot.SetChannel(m_session.get());
            depot.Load();
            exchanges << int(commands().size());
            if (count > 3)
                c.check(depot);
        }
        EXPECT_EQ(exchanges[0], exchanges[1]) << c.what;
        EXPECT_LE(exchanges[1], 8) << c.what;
    }
}

TEST_F(ConfigDepotTest, AHundredThousandElementsToEveryReadAreAFewExchanges)
{
    QStringList elements;
    for (int i = 1; i <= 100000; ++i)
        elements << QStringLiteral("v%1").arg(i);
    m_server->answerCommand("set", "set " + elements.join(u' '));
    m_depot.Load();
    m_server->clearAnswer("set");
    EXPECT_EQ(m_depot.m_voicePortCount, 0) << "no port is taken from a reply of far more elements than ports";
    EXPECT_EQ(m_depot.m_groupCount, 100000);
    EXPECT_LE(commands().size(), 8);
}

// The voice-port batch reads Line1 up to the first missing line, 96 at most:
// a reply of more elements is not the lines, none of it is taken for a port,
// and no line is written back over what the server holds.
TEST_F(ConfigDepotTest, AVoicePortReplyOfMoreElementsThanLinesIsNeitherTakenNorWrittenBack)
{
    // Every read is answered so: ten thousand elements keep the sanitizer
    // suite's pace; the benchmark feeds a hundred thousand.
    for (const int count : {96, 97, 10000}) {
        QStringList elements;
        for (int i = 1; i <= count; ++i)
            elements << QStringLiteral("v%1").arg(i);
        m_server->answerCommand("set", "set " + elements.join(u' '));
        m_depot.Load();
        m_server->clearAnswer("set");
        if (count == 96) {
            EXPECT_EQ(m_depot.m_voicePortCount, 96);
            EXPECT_EQ(m_depot.m_voicePortLines.value(95), "v96");
            EXPECT_TRUE(m_depot.m_unusableVoicePortReply.isEmpty());
            continue;
        }
        EXPECT_EQ(m_depot.m_voicePortCount, 0) << count;
        EXPECT_TRUE(m_depot.m_voicePortLines.isEmpty()) << count;
        EXPECT_TRUE(m_depot.m_unusableVoicePortReply.startsWith("v1 v2 v3")) << count;
        EXPECT_TRUE(m_depot.m_unusableVoicePortReply.endsWith(QStringLiteral(" v%1").arg(count))) << count;

        m_depot.m_voicePortLines = QStringList{"2001 Day"};
        m_server->clearLog();
        m_boxes->answer(IDOK);
        EXPECT_TRUE(m_depot.Save().succeeded()) << count;
        EXPECT_TRUE(commands().isEmpty()) << count << commands().join("|").toStdString();
    }
}

TEST_F(ConfigDepotTest, ALoadStopsAtTheFirstCommandThatGetsNoAnswer)
{
    struct Case {
        // The command whose answer does not come.
        const char *command;
        std::function<void(testserver::SimulatorProcess &)> arrange;
        const char *why;
        // The notice whose Cancel the administrator clicks; none: no click.
        const char *cancelled = nullptr;
    };
    const char *lost = "The link to the server ended before an answer came.";
    const Case cases[] = {
        // The link ends once the server has done the command: the first
        // read, and one in the middle of the load.
        {"set", [](testserver::SimulatorProcess &server) { server.dropLinkAfter("set"); }, lost},
        {"get_serial_ports",
         [](testserver::SimulatorProcess &server) { server.dropLinkAfter("get_serial_ports"); }, lost},
        // The administrator cancels the wait for a reply held back.
        {"get_serial_ports",
         [](testserver::SimulatorProcess &server) { server.delayNextReply(20000, "get_serial_ports"); },
         "The wait for the answer was cancelled.",
         "Waiting for the server to answer \"get_serial_ports\"\u2026"},
        // A server's text that reads like a cancelled wait is the server's
        // refusal: the load goes on, and the serial ports are not listed.
    };
    for (const Case &c : cases) {
        m_server->loadConfiguration();
        reconnect();
        c.arrange(*m_server);
        WaitNoticeCanceller administrator;
        administrator.OnlyTheFirstNoticeSaying(c.cancelled ? QString::fromUtf8(c.cancelled)
                                                           : QStringLiteral("-"));
        CConfigDepot depot;
        depot.SetChannel(m_session.get());
        try {
            depot.Load();
            ADD_FAILURE() << c.command << ": the load went on";
        } catch (const CZltException &failure) {
            EXPECT_EQ(failure.text(),
                      QStringLiteral("The configuration could not be read from the server.\n") + c.why)
                << c.command;
        }
        EXPECT_EQ(commands().last().section(u' ', 0, 0), QString::fromLatin1(c.command));
        EXPECT_EQ(administrator.cancelled(), c.cancelled ? 1 : 0) << c.command;
        EXPECT_TRUE(m_boxes->texts().isEmpty());
    }
}

// The server's own text can never pose as a wait without an answer: read
// as the session once made its stand-in for a cancelled wait, it is a
// refusal of the serial ports, said as the server's, and the load goes on.
TEST_F(ConfigDepotTest, AServersTextThatReadsLikeACancelledWaitIsItsRefusal)
{
    m_server->loadConfiguration();
    reconnect();
    m_server->answerCommand("get_serial_ports",
                            "get_serial_ports !ERROR Waiting cancelled while the server was "
                            "processing  \"get_serial_ports\" command.");
    m_boxes->answer(IDOK);
    CConfigDepot depot;
    depot.SetChannel(m_session.get());
    depot.Load();
    EXPECT_EQ(m_boxes->texts(), QStringList{"The serial ports could not be listed.\nThe server's reason: Waiting "
                                            "cancelled while the server was processing  \"get_serial_ports\" "
                                            "command."});
    EXPECT_EQ(depot.m_serialPortCount, 0);
    EXPECT_EQ(commands().last(), "set sys_language_table\r\n");
    m_server->clearAnswer("get_serial_ports");
}

// The lists a load reads are taken apart off the interface thread, behind a
// notice: its Cancel ends the load there, saying which lists were not read,
// and nothing after them is asked.
TEST_F(ConfigDepotTest, ALoadWhoseListsAreNotWaitedForStopsAndSaysWhich)
{
    struct Case {
        const char *lists;
        // The command whose answer they are.
        const char *command;
    };
    const Case cases[] = {
        {"voice port lines", "set"},
        {"lists of the configuration pages", "set"},
        {"serial ports", "get_serial_ports"},
    };
    for (const Case &c : cases) {
        m_server->loadConfiguration();
        reconnect();
        const QString notice = QStringLiteral("Reading the %1\u2026").arg(QLatin1String(c.lists));
        CTestHold hold(notice);
        WaitNoticeCanceller administrator;
        administrator.OnlyTheFirstNoticeSaying(notice);
        CConfigDepot depot;
        depot.SetChannel(m_session.get());
        try {
            depot.Load();
            ADD_FAILURE() << c.lists << ": the load went on";
        } catch (const CZltException &failure) {
            EXPECT_EQ(failure.text(), QStringLiteral("The configuration could not be read from the server.\n"
                                                     "The %1 were not read: the wait was cancelled.")
                                          .arg(QLatin1String(c.lists)));
        }
        EXPECT_EQ(administrator.cancelled(), 1) << c.lists;
        EXPECT_EQ(commands().last().section(u' ', 0, 0), QString::fromLatin1(c.command)) << c.lists;
        EXPECT_TRUE(m_boxes->texts().isEmpty()) << c.lists;
    }
}

TEST_F(ConfigDepotTest, MissingVariablesReadAsTheServerHasThem)
{
    struct Case {
        const char *seed;
        int lines;
        int groups;
    };
    // Line5 missing ends the lines though Line6 exists; lines past 96 are
    // not read; a missing pbx_list means no groups and no group batch.
    const Case cases[] = {
        {"var Line1 {1 A}\nvar Line2 {2 A}\nvar Line3 {3 A}\nvar Line4 {4 A}\nvar Line6 {6 A}\n", 4, 0},
        {"for {set n 1} {$n <= 100} {incr n} {var Line$n [list $n A]}\n", 96, 0},
    };
    for (const Case &c : cases) {
        m_server->loadData(testserver::SimulatorProcess::dataPath("demo.tcl"));
        m_server->seed(QString::fromUtf8(c.seed));
        m_server->seed("var pbx_list {}");
        reconnect();
        CConfigDepot depot;
        depot.SetChannel(m_session.get());
        depot.Load();
        EXPECT_EQ(depot.m_voicePortCount, c.lines) << c.seed;
        EXPECT_EQ(depot.m_groupCount, c.groups);
    }
    m_session->Execute("ConfigRemoveVar pbx_list 1\r\n");
    reconnect();
    CConfigDepot depot;
    depot.SetChannel(m_session.get());
    depot.Load();
    EXPECT_EQ(depot.m_groupCount, 0);
    const QStringList sent = commands();
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent[1], "set pbx_list\r\n");
    EXPECT_TRUE(sent[2].startsWith("set _plist {answer_method_list")) << sent[2].toStdString();
}

TEST_F(ConfigDepotTest, AValueThatNamesItsVariableIsData)
{
    m_server->seed("var pbx_list {Alpha}\nvar Alpha_pbx_dl_init {Alpha_pbx_dl_init reset}\n"
                   "var jobq {{jobq {1 2} 3}}\nvar sys_prompt_files {sys_prompt_files 1}");
    reconnect();
    m_depot.SetChannel(m_session.get());
    m_depot.Load();
    ASSERT_EQ(m_depot.m_groupCount, 1);
    EXPECT_EQ(m_depot.m_groups[0][23], "Alpha_pbx_dl_init reset");
    EXPECT_EQ(m_depot.m_groups[0][1], ""); // missing
    EXPECT_EQ(m_depot.m_notificationGroups, "{jobq {1 2} 3}");
    EXPECT_EQ(m_depot.m_promptFiles, "sys_prompt_files 1");
}

TEST_F(ConfigDepotTest, ErrorRepliesAreNeverKeptNorWritten)
{
    m_server->failCommand("set", "the configuration is locked");
    m_depot.Load();
    m_server->clearFailure("set");
    EXPECT_EQ(m_depot.m_voicePortCount, 0);
    EXPECT_EQ(m_depot.m_groupCount, 0);
    EXPECT_EQ(m_depot.m_answerMethods, "");
    EXPECT_EQ(m_depot.m_promptFiles, "");
    EXPECT_EQ(m_depot.m_languageTable, "");

    m_server->clearLog();
    m_depot.m_answerMethods = "{Day {997 4 X}}";
    m_boxes->answer(IDOK);
    const CConfigDepot::SaveResult result = m_depot.Save();
    EXPECT_EQ(result.unread, QStringList({"answer_method_list"}));
    EXPECT_FALSE(result.succeeded());
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].contains("answer_method_list"));
    // Nothing was sent: neither the unread list nor the untouched ones.
    EXPECT_TRUE(commands().isEmpty()) << commands().join("|").toStdString();
}

TEST_F(ConfigDepotTest, AGroupsReplyThatCannotBeReadLeavesEveryGroupUnreadAndUnwritten)
{
    // Every "set" frame gets this reply: the group list names three groups,
    // and the groups' variables come as an odd number of names and values.
    m_server->answerCommand("set", "set Alpha {Beta Gamma} Delta");
    m_depot.Load();
    m_server->clearAnswer("set");
    ASSERT_EQ(m_depot.m_groupCount, 3);
    for (const ConfigGroupRecord &group : std::as_const(m_depot.m_groups))
        for (int k = 1; k <= kGroupVariableCount; ++k)
            EXPECT_EQ(group[size_t(k)], "") << k;

    m_depot.m_groups[0][21] = "7";
    m_server->clearLog();
    m_boxes->answer(IDOK);
    const CConfigDepot::SaveResult result = m_depot.Save();
    EXPECT_EQ(result.unread, QStringList({"Alpha_pbx_dl_suffix"}));
    EXPECT_TRUE(commands().isEmpty()) << commands().join("|").toStdString();
}

TEST_F(ConfigDepotTest, AVariableListedTwiceIsComparedWithTheValueShown)
{
    // Every "set" frame gets this reply: as the group list it names G, as
    // the groups' variables it lists G_pbx_spike twice, a value then none.
    m_server->answerCommand("set", "set G_pbx_spike G G_pbx_spike {}");
    m_depot.Load();
    m_server->clearAnswer("set");
    ASSERT_EQ(m_depot.m_groupCount, 4);
    EXPECT_EQ(m_depot.m_groups[1][0], "G");
    EXPECT_EQ(m_depot.m_groups[1][27], "");

    // Nothing was edited: nothing is written, the value shown least of all.
    m_server->clearLog();
    EXPECT_TRUE(m_depot.Save().succeeded());
    EXPECT_TRUE(commands().isEmpty()) << commands().join("|").toStdString();
}

TEST_F(ConfigDepotTest, GroupVariablesGoToTheirGroupsWhateverTheNames)
{
    // Names with blanks and underscores, one group listed twice, and
    // variables of a group the list does not name.
    m_server->seed("var pbx_list {{A b} A_pbx A {A b}}\n"
                   "var {A b_pbx_glitch} 1\nvar A_pbx_pbx_spike 2\nvar A_pbx_spike 3\nvar Gone_pbx_spike 4\n"
                   "var A_pbx_dl_trunk_prefix 9\nvar A_pbx_dl_prefix {}");
    reconnect();
    m_depot.SetChannel(m_session.get());
    m_depot.Load();
    ASSERT_EQ(m_depot.m_groupCount, 4);
    EXPECT_EQ(m_depot.m_groups[0][26], "1");
    EXPECT_EQ(m_depot.m_groups[3][26], "1");
    EXPECT_EQ(m_depot.m_groups[1][27], "2");
    EXPECT_EQ(m_depot.m_groups[2][27], "3");
    EXPECT_EQ(m_depot.m_groups[2][30], "9");
    EXPECT_EQ(m_depot.m_groups[2][22], "");
    EXPECT_EQ(m_depot.m_groups[1][26], "");

    // Only what changed is written; a missing variable given a value is.
    m_depot.m_groups[2][27] = "30";
    m_depot.m_groups[1][1] = "Generic";
    m_server->clearLog();
    EXPECT_TRUE(m_depot.Save().succeeded());
    const QStringList sent = commands();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0],
              "set _rlist \"\"\r\n"
              "if {[catch {ConfigSetString A_pbx_pbx_switch_type {Generic} 1}]} {\r\n"
              "lappend _rlist A_pbx_pbx_switch_type\r\n}\r\n"
              "if {[catch {ConfigSetString A_pbx_spike {30} 1}]} {\r\nlappend _rlist A_pbx_spike\r\n}\r\n"
              "set _rlist\r\n");
}

TEST_F(ConfigDepotTest, AnEmptyJobListGivesTheDefaultJob)
{
    m_server->seed("var Scheduled_Action_list {}");
    reconnect();
    m_depot.SetChannel(m_session.get());
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    m_depot.Load();
    ASSERT_EQ(m_depot.m_jobCount, 1);
    const CConfigJob &job = m_depot.m_jobs[0];
    EXPECT_EQ(job.id, "");
    EXPECT_EQ(job.nextRun, "No job scheduled");
    ASSERT_TRUE(job.schedule.startsWith("0101010101010101"));
    bool ok = false;
    EXPECT_GE(job.schedule.mid(16).toLongLong(&ok, 16), before);
    EXPECT_TRUE(ok);
    EXPECT_EQ(job.schedule.mid(16), job.schedule.mid(16).toLower());
}

TEST_F(ConfigDepotTest, AShortJobEntryLeavesAnEmptyRecordInItsPlace)
{
    m_server->seed("var Scheduled_Action_list {{job1 {Beep} 01010101010101016a000000} {job2 Short}}");
    reconnect();
    m_depot.SetChannel(m_session.get());
    m_depot.Load();
    ASSERT_EQ(m_depot.m_jobCount, 2);
    EXPECT_EQ(m_depot.m_jobs[0].action, "Beep");
    EXPECT_EQ(m_depot.m_jobs[1].id, "");
    EXPECT_EQ(m_depot.m_jobs[1].action, "");
}

TEST_F(ConfigDepotTest, UserAgentNumbersBecomeRanges)
{
    m_server->answerCommand("GetUAList", "GetUAList 100 101 102 200 201 500");
    m_depot.ReloadCosAndUaLists();
    const QList<QPair<qint64, qint64>> expected = {{100, 102}, {200, 201}, {500, 500}};
    EXPECT_EQ(m_depot.m_uaRanges, expected);
    const QStringList sent = commands();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], "GetUAList4Property COS {2147483647} own NOASR");
    EXPECT_EQ(sent[1], "GetUAList -sort\r\n");
}

TEST_F(ConfigDepotTest, ListRefusalsAreShownAndLeaveTheListsEmpty)
{
    m_server->failCommand("GetUAList4Property", "no classes");
    m_server->failCommand("GetUAList", "no list");
    m_boxes->answer({IDOK, IDOK});
    m_depot.ReloadCosAndUaLists();
    EXPECT_EQ(m_depot.m_cosList, "");
    EXPECT_TRUE(m_depot.m_uaRanges.isEmpty());
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_EQ(m_boxes->texts()[0], "Server reported error while updating COS list 'no classes'.");
    EXPECT_TRUE(m_boxes->texts()[1].startsWith("Server reported error while updating user agent list '"));
}

// --- write-back --------------------------------------------------------------------

class ConfigWriteBackTest : public ConfigDepotTest {
protected:
    void SetUp() override
    {
        ConfigDepotTest::SetUp();
        m_server->loadConfiguration();
        reconnect();
        m_depot.SetChannel(m_session.get());
        load();
    }
};

TEST_F(ConfigWriteBackTest, NothingChangedSendsNothing)
{
    const CConfigDepot::SaveResult result = m_depot.Save();
    EXPECT_TRUE(result.succeeded());
    EXPECT_TRUE(commands().isEmpty()) << commands().join("|").toStdString();
}

TEST_F(ConfigWriteBackTest, OneChangedLineIsOneBatchOfOneLine)
{
    m_depot.m_voicePortLines[4] = "3005 Sales";
    EXPECT_TRUE(m_depot.Save().succeeded());
    EXPECT_EQ(commands(), QStringList({"set _rlist \"\"\r\n"
                                       "if {[catch {ConfigSetString Line5 {3005 Sales} 1}]} {\r\n"
                                       "lappend _rlist Line5\r\n}\r\n"
                                       "set _rlist\r\n"}));
    EXPECT_EQ(serverValue("Line5"), "3005 Sales");
    EXPECT_EQ(serverValue("Line6"), "2006 Day");
    // Written once: a second save has nothing to send.
    m_server->clearLog();
    m_depot.Save();
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(ConfigWriteBackTest, ValuesArriveByteForByte)
{
    const QStringList values = {"1}[set ::pwned 1]{", "a\\", "{x} y\\}", "tab\there\nline",
                                "$env(HOME) [exit]",  ""};
    for (const QString &value : values) {
        m_depot.m_holidays = value;
        m_depot.m_groups[2][22] = value + "g";
        ASSERT_TRUE(m_depot.Save().succeeded()) << value.toStdString();
        EXPECT_EQ(serverValue("holidays"), value) << value.toStdString();
        EXPECT_EQ(serverValue("PBX03_pbx_dl_prefix"), value + "g");
    }
    // Nothing of a value ran in the link that sent it.
    EXPECT_EQ(m_session->Execute("info exists ::pwned").Answer(), "0");
}

TEST_F(ConfigWriteBackTest, RefusedNamesAreReportedOnceAndWrittenAgainLater)
{
    m_server->refuseVariable("jobq");
    m_server->refuseVariable("Line7");
    m_depot.m_notificationGroups = "{Pager {1 2} 2}";
    m_depot.m_voicePortLines[6] = "2007 Sales";
    m_depot.m_voicePortLines[7] = "2008 Sales";
    m_boxes->answer(IDOK);
    const CConfigDepot::SaveResult result = m_depot.Save();
    EXPECT_EQ(result.refused, QStringList({"Line7", "jobq"}));
    EXPECT_EQ(m_boxes->texts(),
              QStringList({"Server reported error while updating configuration 'Line7 jobq'.\n\n"
                           "Not stored: Line7, jobq.\nStored: Line8.\n\nWhat was not stored stays in the "
                           "window: correct it or write it again."}));
    EXPECT_EQ(result.stored, QStringList({"Line8"}));
    EXPECT_EQ(serverValue("Line8"), "2008 Sales");

    m_server->acceptVariable("jobq");
    m_server->acceptVariable("Line7");
    m_server->clearLog();
    EXPECT_TRUE(m_depot.Save().succeeded());
    const QStringList sent = commands();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains("ConfigSetString Line7 "));
    EXPECT_TRUE(sent[0].contains("ConfigSetString jobq "));
    EXPECT_FALSE(sent[0].contains("Line8"));
}

TEST_F(ConfigWriteBackTest, DeletedGroupsGoOnlyAfterAGoodBatch)
{
    m_depot.m_groups.removeAt(19);
    m_depot.m_groupCount = 19;
    m_depot.m_deletedGroups << "PBX20";
    QStringList names;
    for (const ConfigGroupRecord &record : std::as_const(m_depot.m_groups))
        names << record[0];
    m_depot.m_groupList = names.join(u' ');

    m_server->refuseVariable("pbx_list");
    m_boxes->answer(IDOK);
    EXPECT_FALSE(m_depot.Save().succeeded());
    for (const QString &sent : commands())
        EXPECT_FALSE(sent.startsWith("ConfigRemoveVar")) << sent.toStdString();
    EXPECT_EQ(serverValue("PBX20_pbx_ip_address"), "10.0.0.120");

    m_server->acceptVariable("pbx_list");
    m_server->clearLog();
    EXPECT_TRUE(m_depot.Save().succeeded());
    const QStringList sent = commands();
    ASSERT_EQ(sent.size(), 1 + 33);
    EXPECT_TRUE(sent[0].contains("ConfigSetString pbx_list {PBX01"));
    EXPECT_EQ(sent[1], "ConfigRemoveVar PBX20_pbx_switch_type 1\r\n");
    EXPECT_EQ(sent[33], "ConfigRemoveVar PBX20_pbx_snmp_community 1\r\n");
    EXPECT_TRUE(serverValue("PBX20_pbx_ip_address").startsWith("!ERROR"));
    EXPECT_TRUE(m_depot.m_deletedGroups.isEmpty());
}

TEST_F(ConfigWriteBackTest, AGroupIsComparedWithWhatTheServerHoldsSinceTheLastSave)
{
    const auto nameTheGroupsHeld = [this] {
        QStringList names;
        for (const ConfigGroupRecord &record : std::as_const(m_depot.m_groups))
            names << record[0];
        m_depot.m_groupList = names.join(u' ');
        m_depot.m_groupCount = int(names.size());
    };
    const auto setsOf = [this](const QString &prefix) {
        return commands().join(QString()).count(QStringLiteral("ConfigSetString ") + prefix);
    };

    // A value stored, then put back as Load read it: the server holds the
    // stored one, so it goes again.
    const QString asRead = m_depot.m_groups[2][22];
    m_depot.m_groups[2][22] = asRead + "x";
    ASSERT_TRUE(m_depot.Save().succeeded());
    m_depot.m_groups[2][22] = asRead;
    m_server->clearLog();
    ASSERT_TRUE(m_depot.Save().succeeded());
    EXPECT_EQ(setsOf("PBX03_pbx_dl_prefix "), 1);
    EXPECT_EQ(serverValue("PBX03_pbx_dl_prefix"), asRead);

    // A group removed from the server, then added again under its name:
    // every variable of it is written, the empty ones too, and only once.
    m_depot.m_groups.removeAt(19);
    m_depot.m_deletedGroups << "PBX20";
    nameTheGroupsHeld();
    ASSERT_TRUE(m_depot.Save().succeeded());
    ASSERT_TRUE(serverValue("PBX20_pbx_switch_type").startsWith("!ERROR"));
    ConfigGroupRecord again;
    again[0] = "PBX20";
    again[1] = "Generic";
    m_depot.m_groups.append(again);
    nameTheGroupsHeld();
    m_server->clearLog();
    ASSERT_TRUE(m_depot.Save().succeeded());
    EXPECT_EQ(setsOf("PBX20_pbx_"), kGroupVariableCount);
    EXPECT_EQ(serverValue("PBX20_pbx_switch_type"), "Generic");
    EXPECT_EQ(serverValue("PBX20_pbx_ip_address"), "");

    m_server->clearLog();
    ASSERT_TRUE(m_depot.Save().succeeded());
    EXPECT_TRUE(commands().isEmpty()) << commands().join("|").toStdString();
}

TEST_F(ConfigWriteBackTest, JobsAreRemovedAndScheduledAgain)
{
    CConfigJob added;
    added.action = "Beep twice";
    added.schedule = "010101010101010169000000";
    added.state = CConfigJob::Changed;
    m_depot.m_jobs.append(added);
    m_depot.m_jobs[0].state = CConfigJob::Deleted;
    m_depot.m_jobs[1].state = CConfigJob::Changed;
    m_depot.m_jobs[1].action = "RunReport weekly";
    EXPECT_TRUE(m_depot.Save().succeeded());
    EXPECT_EQ(commands(), QStringList({"RemoveScheduledTcl job1", "RemoveScheduledTcl job2",
                                       "ScheduleTcl 01010101010101016b3b6da0 {RunReport weekly}",
                                       "ScheduleTcl 010101010101010169000000 {Beep twice}"}));
    EXPECT_EQ(m_depot.m_jobs[1].id, "job51");
    EXPECT_EQ(m_depot.m_jobs[50].id, "job52");
}

TEST_F(ConfigWriteBackTest, ANewJobDeletedBeforeItWasScheduledSendsNothing)
{
    CConfigJob never;
    never.action = "Beep";
    never.schedule = "010101010101010169000000";
    never.state = CConfigJob::Deleted;
    m_depot.m_jobs.append(never);
    EXPECT_TRUE(m_depot.Save().succeeded());
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(ConfigWriteBackTest, AJobWhoseRemovalFailedIsNotScheduledAgain)
{
    m_depot.m_jobs[3].state = CConfigJob::Changed;
    m_depot.m_jobs[3].id = "job999";
    m_boxes->answer(IDOK);
    const CConfigDepot::SaveResult result = m_depot.Save();
    EXPECT_EQ(commands(), QStringList({"RemoveScheduledTcl job999"}));
    EXPECT_EQ(result.refused, QStringList({"job999"}));
    ASSERT_EQ(m_boxes->texts().size(), 1);
    // The server's reason, without the refusal's mark.
    EXPECT_TRUE(m_boxes->texts()[0].startsWith("Server reported error while updating configuration '"));
    EXPECT_FALSE(m_boxes->texts()[0].contains("!ERROR")) << m_boxes->texts()[0].toStdString();
}

TEST_F(ConfigWriteBackTest, WhatWentWithoutAnAnswerIsNotKnownToBeStored)
{
    struct Case {
        // The link ends once the server did the next command of this word.
        const char *command;
        std::function<void(CConfigDepot &)> change;
        QStringList unknown;
        QStringList stored;
    };
    const Case cases[] = {
        {"set", [](CConfigDepot &depot) { depot.m_voicePortLines[5] = "3006 Sales"; }, {"Line6"}, {}},
        {"RemoveScheduledTcl",
         [](CConfigDepot &depot) {
             depot.m_voicePortLines[5] = "3006 Sales";
             depot.m_jobs[0].state = CConfigJob::Changed;
             depot.m_jobs[0].action = "Beep";
         },
         {"job1"},
         {"Line6"}},
    };
    for (const Case &c : cases) {
        CConfigDepot depot;
        loadFreshSite(depot);
        const qsizetype shown = m_boxes->texts().size();
        c.change(depot);
        // A later step, never sent.
        depot.m_languageTable += " {Klingon {k.pmt 9}}";
        m_server->dropLinkAfter(c.command);
        m_boxes->answer(IDOK);
        const CConfigDepot::SaveResult result = depot.Save();
        EXPECT_EQ(result.unknown, c.unknown) << c.command;
        EXPECT_EQ(result.stored, c.stored);
        EXPECT_TRUE(result.refused.isEmpty());
        EXPECT_FALSE(result.succeeded());
        EXPECT_EQ(m_boxes->texts().mid(shown),
                  QStringList({"The link to the server ended before an answer came.\nIt is not known whether "
                               "these were stored: " +
                               c.unknown.join(", ") + ".\nNothing after them was sent."}));
        EXPECT_TRUE(commands().last().startsWith(QLatin1String(c.command)))
            << commands().last().toStdString();
        EXPECT_FALSE(commands().join(u' ').contains("Klingon"));
        // The server did it all the same.
        EXPECT_EQ(serverValue("Line6"), "3006 Sales");
    }
}

TEST_F(ConfigWriteBackTest, AnAnswerThatNeverCameIsNotBlamedOnTheServer)
{
    // The session answers a command itself once its answer is this late.
    CSessionSettings settings = patientSettings();
    settings.timeToLiveMs = 300;
    settings.sweepPeriodMs = 50;
    CZELTSession session(settings);
    session.Connect(credentials());
    CConfigDepot depot;
    depot.SetChannel(&session);
    depot.Load();
    depot.m_holidays = "1/1";
    m_server->dropNextReply();
    m_boxes->answer(IDOK);
    EXPECT_EQ(depot.Save().unknown, QStringList({"holidays"}));
    EXPECT_EQ(m_boxes->texts(),
              QStringList({"No answer came within the time allowed.\nIt is not known whether "
                           "these were stored: holidays.\nNothing after them was sent."}));
    session.Disconnect();
}

// What each answer to the write-back's batch of variables tells the user and
// leaves to write again: only the server's error reply is a refusal; an
// answer that cannot be read as the names the batch sent says no more than
// no answer at all, so what the batch carried is not known to be stored and
// nothing after it is sent.
TEST_F(ConfigWriteBackTest, OnlyTheServersErrorReplyIsARefusalOfTheBatch)
{
    const QString unknown = "\nIt is not known whether these were stored: Line6.\nNothing after them was sent.";
    const QString unreadable =
        "The update of the configuration could not be confirmed: the server's reply cannot be read as a list:\n";
    const QString hugeWord(2 * 1024 * 1024, u'x');
    struct Case {
        const char *what;
        std::function<void(testserver::SimulatorProcess &)> arrange;
        std::function<void(testserver::SimulatorProcess &)> undo;
        // What the user is told, in its whole or its beginning.
        QString told;
        bool toldWhole;
        bool refused;
    };
    const Case cases[] = {
        {"error reply", [](auto &server) { server.failCommand("set", "the configuration is locked"); },
         [](auto &server) { server.clearFailure("set"); },
         "Server reported error while updating configuration 'the configuration is locked'.\n\n"
         "Not stored: Line6.\nStored: none.\n\nWhat was not stored stays in the window: correct it or "
         "write it again.",
         true, true},
        {"garbage", [](auto &server) { server.answerCommand("set", "set Line6 {3006 Sales"); },
         [](auto &server) { server.clearAnswer("set"); }, unreadable + "Line6 {3006 Sales" + unknown, true,
         false},
        {"a name the batch did not send", [](auto &server) { server.answerCommand("set", "set Line6 Bogus"); },
         [](auto &server) { server.clearAnswer("set"); }, unreadable + "Line6 Bogus" + unknown, true, false},
        {"a 2 MB word", [&hugeWord](auto &server) { server.answerCommand("set", "set " + hugeWord); },
         [](auto &server) { server.clearAnswer("set"); }, unreadable + "xxx", false, false},
        {"no answer", [](auto &server) { server.dropLinkAfter("set"); }, [](auto &) {},
         "The link to the server ended before an answer came." + unknown, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CConfigDepot depot;
        loadFreshSite(depot);
        const qsizetype shown = m_boxes->texts().size();
        depot.m_voicePortLines[5] = "3006 Sales";
        // A later step, sent only after an answer to the batch.
        depot.m_languageTable += " {Klingon {k.pmt 9}}";
        c.arrange(*m_server);
        m_boxes->answer(IDOK);
        const CConfigDepot::SaveResult result = depot.Save();
        c.undo(*m_server);

        EXPECT_FALSE(result.succeeded());
        EXPECT_TRUE(result.stored.isEmpty());
        EXPECT_EQ(result.refused, c.refused ? QStringList{"Line6"} : QStringList());
        EXPECT_EQ(result.unknown, c.refused ? QStringList() : QStringList{"Line6"});
        ASSERT_EQ(m_boxes->texts().size(), shown + 1);
        const QString told = m_boxes->texts().last();
        if (c.toldWhole)
            EXPECT_EQ(told, c.told);
        else
            EXPECT_TRUE(told.startsWith(c.told) && told.endsWith(unknown) && told.size() < 1000)
                << told.left(400).toStdString();
        const QStringList sent = commands();
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_TRUE(sent.first().startsWith("set _rlist"));
        // After a refusal the write-back goes on; after an unknown outcome
        // nothing more is sent.
        EXPECT_EQ(sent.size(), c.refused ? 3 : 1) << sent.join(" | ").toStdString();
        EXPECT_EQ(sent.join(u' ').contains("Klingon"), c.refused);

        // Not known to be written, the line is written again.
        reconnect();
        EXPECT_TRUE(depot.Save().succeeded());
        ASSERT_FALSE(commands().isEmpty());
        EXPECT_TRUE(commands().first().contains("ConfigSetString Line6 {3006 Sales} 1"));
        EXPECT_EQ(serverValue("Line6"), "3006 Sales");
    }
}

// A site of many jobs whose removals or schedulings the server refuses gets
// one box for them all, in the sentences the server's refusals are told in,
// with how many more there were.
TEST_F(ConfigWriteBackTest, ManyRefusedJobsAreToldInOneBox)
{
    constexpr int kJobs = 40;
    struct Case {
        const char *refusedCommand;
        const char *told;
        // Commands sent: each removal, then each scheduling not left out.
        int sent;
    };
    const Case cases[] = {
        {"ScheduleTcl", "ScheduleTcl failed  'the scheduler is full'.", 2 * kJobs},
        {"RemoveScheduledTcl", "Server reported error while updating configuration 'the scheduler is full'.",
         kJobs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusedCommand);
        CConfigDepot depot;
        loadFreshSite(depot);
        const qsizetype shown = m_boxes->texts().size();
        for (int j = 0; j < kJobs; ++j) {
            depot.m_jobs[j].state = CConfigJob::Changed;
            depot.m_jobs[j].action = QStringLiteral("RunReport weekly_%1").arg(j + 1);
        }
        m_server->failCommand(c.refusedCommand, "the scheduler is full");
        m_boxes->answer(IDOK);
        const CConfigDepot::SaveResult result = depot.Save();
        m_server->clearFailure(c.refusedCommand);

        EXPECT_EQ(result.refused.size(), kJobs);
        EXPECT_TRUE(result.unknown.isEmpty());
        EXPECT_EQ(m_boxes->texts().mid(shown), QStringList{QString::fromUtf8(c.told) +
                                                QStringLiteral("\n\n%1 more like it were found.").arg(kJobs - 1)});
        EXPECT_EQ(commands().size(), c.sent);
    }
}

// An answer to a scheduling that holds no readable job id says nothing of
// whether the job was scheduled: it is not told as the server's refusal,
// and nothing after it is sent.
TEST_F(ConfigWriteBackTest, AnUnreadableAnswerToASchedulingIsNotKnownToBeStored)
{
    for (int j = 0; j < 2; ++j) {
        m_depot.m_jobs[j].state = CConfigJob::Changed;
        m_depot.m_jobs[j].action = QStringLiteral("Beep %1").arg(j + 1);
    }
    m_depot.m_languageTable += " {Klingon {k.pmt 9}}";
    m_server->answerCommand("ScheduleTcl", "ScheduleTcl {job51");
    m_boxes->answer(IDOK);
    const CConfigDepot::SaveResult result = m_depot.Save();
    m_server->clearAnswer("ScheduleTcl");
    EXPECT_TRUE(result.refused.isEmpty());
    EXPECT_EQ(result.unknown, QStringList{"Beep 1"});
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"The update of the configuration could not be confirmed: the server's reply cannot "
                          "be read as a list:\n{job51\nIt is not known whether these were stored: Beep 1.\n"
                          "Nothing after them was sent."});
    EXPECT_EQ(commands(), QStringList({"RemoveScheduledTcl job1", "RemoveScheduledTcl job2",
                                       "ScheduleTcl " + m_depot.m_jobs[0].schedule + " {Beep 1}"}));
}

TEST_F(ConfigWriteBackTest, LanguagesDecideTheMultipleLanguageSwitch)
{
    struct Case {
        const char *table;
        const char *multiple;
    };
    const Case cases[] = {
        {"{English {a.pmt 0}} {French {a.pmt 0}} {Single}", "0"},
        {"{English {a.pmt 0}} {French {b.pmt 1}}", "1"},
    };
    for (const Case &c : cases) {
        m_server->clearLog();
        m_depot.m_languageTable = QString::fromUtf8(c.table);
        EXPECT_TRUE(m_depot.Save().succeeded());
        const QStringList sent = commands();
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[0], QStringLiteral("ConfigSetString sys_language_table {%1} 1\r\n").arg(c.table));
        EXPECT_EQ(sent[1],
                  QStringLiteral("ConfigSetString sys_multiple_language {%1} 1\r\n").arg(c.multiple));
    }
}

} // namespace
