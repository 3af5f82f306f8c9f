// The Info page against the simulator: box 106's statistics as the server
// reports them, the exact queries with the thread priority lowered around
// them, the refresh period kept within bounds, no second batch while one is
// answered, late statistics of a box left behind dropped, the priority put
// back when a query cannot be sent, and the history start date.
#include "admin/res/unreadabletext.h"
#include "admin/session/zltexception.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/useragents/pages/infoppg.h"
#include "admin/useragents/pages/tests/pagetestbase.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

namespace {

// Index of the Info page in the sheet, passed to openSheet.
constexpr int kInfoPage = 4;

// Exact texts the simulator logs for box 106's three queries, including the trailing blanks inside
// the braces, since tests compare them whole.
const QString kInfoQuery = QStringLiteral("Tcl_MailboxInfoReportNoASR {106} {Creation_Time m_changed_time }");
const QString kMessageQuery =
    QStringLiteral("Tcl_MailboxMessageStatReportNoASR {106} {m_t_msgcnt m_n_msgcnt m_n_msglen m_c_fax }");
// The two {-1} at the end are the history range. With a start date typed, the first becomes the
// date argument, as HistoryStartDateGoesToTheQueryAndTheProfile checks with "{0 17 2 2002} {-1}".
const QString kStatisticsQuery = QStringLiteral(
    "Tcl_MailboxStatisticsNoASR {106} {m_c_accessed m_t_login m_max_count m_t_messages m_c_busy m_s_fax "
    "m_c_called m_c_tre m_c_login m_c_notification m_l_called m_l_transfered Last_Logon m_l_notified } {-1} "
    "{-1}");

// Formats epoch seconds in the machine's local zone, so the expected times match the page whatever
// zone the test runs in.
QString localTime(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("MM/dd/yyyy HH:mm"));
}

// Passes everything to the document's channel, except that the chosen
// asynchronous query cannot be sent and the chosen command is refused.
class FailingChannel final : public CServerCommandChannel {
public:
    // Keeps only a reference, so the wrapped channel must outlive this one.
    explicit FailingChannel(CServerCommandChannel &inner) : m_inner(inner) {}
    // The send `more` sends from now cannot go.
    void failSendAfter(int more) { m_failingSend = m_sends + more; }
    // A command matched in full; Execute answers it with an error reply and never passes it on.
    QString m_refused;
    // Every command given to Execute or SendAsync, in order, including refused and failing ones;
    // SendNoReply and BeginCommand are not recorded.
    QStringList m_sent;

    CServerReply Execute(const QString &command, bool check, int type) override
    {
        m_sent.append(command);
        if (command == m_refused)
            return CServerReply::FromServer(QStringLiteral("!ERROR refused by the test"));
        return m_inner.Execute(command, check, type);
    }
    HRESULT SendAsync(CMessageTarget *window, UINT message, WPARAM code, const QString &command, bool check,
                      int type) override
    {
        m_sent.append(command);
        // m_sends counts every SendAsync call. With m_failingSend at 0 no call matches, since the
        // count is at least 1 after the increment. Example: with 5 sends made, failSendAfter(2)
        // sets 7, so the second send from then on throws.
        if (++m_sends == m_failingSend)
            throw CZltException(QStringLiteral("IPC send failure 0x80004005"));
        return m_inner.SendAsync(window, message, code, command, check, type);
    }
    HRESULT SendNoReply(const QString &command, int type) override
    {
        return m_inner.SendNoReply(command, type);
    }
    CPendingCommand BeginCommand(const QString &command, bool check, int type) override
    {
        return m_inner.BeginCommand(command, check, type);
    }
    CServerReply WaitReply(CPendingCommand &command) override { return m_inner.WaitReply(command); }

private:
    CServerCommandChannel &m_inner;
    // Calls to SendAsync since construction. It is never reset, which is why failSendAfter counts
    // from it.
    int m_sends = 0;
    int m_failingSend = 0;
};

class InfoPage : public PageTestBase {
protected:
    void SetUp() override
    {
        PageTestBase::SetUp();
        // The page stores the history start date in this profile, and the HstSdate checks read it
        // back from here.
        m_services.profile = CProfile::inRegistry(QStringLiteral("Verbanta"), QStringLiteral("Admin"));
    }
    CInfoPpg &info() { return page<CInfoPpg>(); }
    QString text(int id) { return info().GetDlgItemText(id); }
    // Replies arrive asynchronously, so this polls; it returns waitUntil's result for the caller
    // to assert.
    bool shows(int id, const QString &value)
    {
        return waitUntil([&] { return text(id) == value; });
    }
    void refresh() { click(CInfoPpg::IDC_REFRESH_STATISTICS); }
    // Counts whole-text matches in the simulator's log, so the same command with other arguments
    // is not counted.
    int count(const QString &command) { return int(m_simulator->commandTexts().count(command)); }
    // The channel wrapper hands out a raw pointer to this object, so the fixture owns it for as
    // long as the sheet may use it.
    std::unique_ptr<FailingChannel> m_failing;
};

} // namespace

TEST_F(InfoPage, ShowsTheStatisticsOfTheBox)
{
    openSheet(106, kInfoPage);
    // Field 1411 reaching 214 is the sign that the loading replies have been shown; the fields
    // after it are read without waiting.
    ASSERT_TRUE(shows(1411, "214"));
    EXPECT_EQ(text(CInfoPpg::IDC_CREATED), "03/17/2002 10:15");
    EXPECT_EQ(text(CInfoPpg::IDC_SAVED), localTime(1796766120));
    EXPECT_EQ(text(1404), "12");
    EXPECT_EQ(text(1405), "50");
    EXPECT_EQ(text(1406), "3");
    EXPECT_EQ(text(1407), "95");
    EXPECT_EQ(text(1408), "15") << "the total is m_t_messages";
    EXPECT_EQ(text(1409), "1");
    EXPECT_EQ(text(1410), "4");
    EXPECT_EQ(text(1412), "87");
    EXPECT_EQ(text(CInfoPpg::IDC_LOGINS), "41");
    EXPECT_EQ(text(1414), "9");
    EXPECT_EQ(text(CInfoPpg::IDC_LAST_CALLED), localTime(1796918700));
    EXPECT_EQ(text(CInfoPpg::IDC_LAST_TRANSFERRED), localTime(1796854800));
    EXPECT_EQ(text(CInfoPpg::IDC_LAST_LOGIN), localTime(1796908320));
    EXPECT_EQ(text(1418), localTime(1796854800));
    EXPECT_EQ(text(CInfoPpg::IDC_QUERY_ERROR), "");
    saveScreenshot("mailbox-page-info.png");
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(InfoPage, QueriesRunWithThePriorityLoweredAroundThem)
{
    openSheet(106, kInfoPage);
    ASSERT_TRUE(shows(1411, "214"));
    // The log is cleared so that only the refresh's commands are compared.
    m_simulator->clearLog();
    refresh();
    // Waiting for no outstanding replies as well as for the statistics query lets the closing
    // priority command reach the log before the comparison.
    ASSERT_TRUE(waitUntil([&] { return info().OutstandingReplies() == 0 && count(kStatisticsQuery) == 1; }));
    // The priority is lowered before the first query and put back after the last, all in one
    // batch.
    EXPECT_EQ(m_simulator->commandTexts(), (QStringList{"SetThreadPriority -2", kInfoQuery, kMessageQuery,
                                                        kStatisticsQuery, "SetThreadPriority 0"}));
}

TEST_F(InfoPage, ARefreshShowsTheNewFigures)
{
    openSheet(106, kInfoPage);
    ASSERT_TRUE(shows(1411, "214"));
    // The seed gives only four statistics; the fields it leaves out read as none below.
    m_simulator->seed("stats 106 {m_c_called 215 m_l_called 1796920000 m_c_login 0 Last_Logon 1796920000}");
    refresh();
    ASSERT_TRUE(shows(1411, "215"));
    EXPECT_EQ(text(CInfoPpg::IDC_LAST_CALLED), localTime(1796920000));
    EXPECT_EQ(text(CInfoPpg::IDC_LOGINS), "0");
    // No logins: the last login is not shown, and the new time not taken.
    EXPECT_EQ(text(CInfoPpg::IDC_LAST_LOGIN), "");
    // Statistics the box no longer has count as none.
    EXPECT_EQ(text(1412), "0");
    EXPECT_EQ(text(CInfoPpg::IDC_LAST_TRANSFERRED), "");
}

struct PeriodCase {
    const char *name;
    const char *seed;   // seed commands; empty: the demo's
    const char *answer; // the server's answer to "set sys_statistics_interval"; empty: none scripted
    // Expected RefreshPeriod; -1 means refreshing is off.
    int period;
    // Whether the refresh timer should be running after the load.
    bool timer;
};

class InfoPeriod : public InfoPage, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(InfoPeriod, StaysWithinBounds)
{
    const PeriodCase &c = GetParam();
    // An empty seed keeps the demo server's interval.
    if (*c.seed)
        m_simulator->seed(QString::fromLatin1(c.seed));
    if (*c.answer)
        m_simulator->answerCommand("set", QString::fromLatin1(c.answer));
    openSheet(106, kInfoPage);
    EXPECT_EQ(info().RefreshPeriod(), c.period);
    EXPECT_EQ(info().IsRefreshTimerRunning(), c.timer);
    // Cleared before the refresh so that only the period read sees the scripted answer.
    if (*c.answer)
        m_simulator->clearAnswer("set");
    // The button refreshes whatever the period.
    ASSERT_TRUE(shows(1411, "214"));
    m_simulator->seed("stats 106 {m_c_called 300}");
    refresh();
    EXPECT_TRUE(shows(1411, "300"));
}

// Worked cases: 0, 20 and -7 all become 1000; only -1 turns the timer off; 99999999999 is capped
// at 86400000; "soon" and an error reply take 60000; the demo server gives 15000.
INSTANTIATE_TEST_SUITE_P(
    InfoPage, InfoPeriod,
    ::testing::Values(
        PeriodCase{"DemoServer", "", "", 15000, true},
        PeriodCase{"ZeroIsTheShortestAllowed", "var sys_statistics_interval 0", "", 1000, true},
        PeriodCase{"TooShortIsTheShortestAllowed", "var sys_statistics_interval 20", "", 1000, true},
        PeriodCase{"MinusOneTurnsRefreshingOff", "var sys_statistics_interval -1", "", -1, false},
        PeriodCase{"OtherNegativeIsTheShortestAllowed", "var sys_statistics_interval -7", "", 1000, true},
        PeriodCase{"HugeIsTheLongestAllowed", "var sys_statistics_interval 99999999999", "", 86400000, true},
        PeriodCase{"NotANumberTakesTheDefault", "var sys_statistics_interval soon", "", 60000, true},
        PeriodCase{"ErrorReplyTakesTheDefault", "", "set !ERROR server busy", 60000, true}),
    [](const ::testing::TestParamInfo<PeriodCase> &info) { return std::string(info.param.name); });

TEST_F(InfoPage, AnUnsetIntervalTakesTheDefault)
{
    // The error Tcl gives for a variable that was never set; it is treated like any other error
    // reply.
    m_simulator->answerCommand("set",
                               "set !ERROR {can't read \"sys_statistics_interval\": no such variable}");
    openSheet(106, kInfoPage);
    EXPECT_EQ(info().RefreshPeriod(), 60000);
}

TEST_F(InfoPage, NoTickSendsWhileRepliesAreOutstanding)
{
    // Interval 0 gives the shortest period, 1000, as checked below.
    m_simulator->seed("var sys_statistics_interval 0");
    openSheet(106, kInfoPage);
    ASSERT_TRUE(shows(1411, "214"));
    ASSERT_EQ(info().RefreshPeriod(), 1000);
    // Only the statistics reply is held, for 3500 ms, so the batch stays outstanding while the
    // ticks arrive.
    m_simulator->delayNextReply(3500, "Tcl_MailboxStatisticsNoASR");
    m_simulator->clearLog();
    refresh();
    ASSERT_TRUE(waitUntil([&] { return count(kStatisticsQuery) == 1; }));
    // Three ticks come while the statistics are held back.
    for (int tick = 0; tick < 3; ++tick)
        PostMessage(info().GetSafeHwnd(), WM_TIMER, CInfoPpg::RefreshTimerId, 0);
    settle();
    // Still one reply outstanding, one statistics query and one lowering of the priority: the
    // ticks sent nothing.
    EXPECT_EQ(info().OutstandingReplies(), 1);
    EXPECT_EQ(count(kStatisticsQuery), 1);
    EXPECT_EQ(count("SetThreadPriority -2"), 1);
    // Answered: the ticks ask again.
    EXPECT_TRUE(waitUntil([&] { return count(kStatisticsQuery) >= 2; }));
}

TEST_F(InfoPage, StatisticsOfABoxLeftBehindAreDropped)
{
    openSheet(106, kInfoPage);
    ASSERT_TRUE(shows(1411, "214"));
    m_simulator->seed("stats 106 {m_c_called 999}");
    // The delay and the later round trip both use this value, so they stay in step.
    const int heldMs = 1500;
    m_simulator->delayNextReply(heldMs, "Tcl_MailboxStatisticsNoASR");
    refresh();
    ASSERT_TRUE(waitUntil([&] { return count(kStatisticsQuery) == 1; }));
    // Typing another number moves the sheet to box 105 while 106's statistics are still held.
    type(CInfoPpg::IDC_MAILBOX_NUMBER, "105");
    ASSERT_TRUE(waitUntil([&] { return m_sheet->ShownNumber() == 105; }));
    // Box 105 shows 0 where 106 showed 214, so a late 999 would be visible.
    ASSERT_TRUE(shows(1411, "0"));
    // Box 106's late answer comes, and is not shown under box 105.
    ASSERT_TRUE(RoundTripBehindHeldReply(*m_document->Channel(), *m_simulator, heldMs));
    EXPECT_EQ(text(1411), "0");
    // Created still shows the Updating text and 1411 still shows 0, so the late reply changed
    // nothing shown for box 105.
    EXPECT_EQ(text(CInfoPpg::IDC_CREATED), CInfoPpg::Updating);
}

TEST_F(InfoPage, ThePriorityIsPutBackWhenAQueryCannotBeSent)
{
    // Installed before openSheet so that every command of the sheet passes through the failing
    // channel.
    m_wrapChannel = [this](CServerCommandChannel &document) {
        m_failing = std::make_unique<FailingChannel>(document);
        return m_failing.get();
    };
    openSheet(106, kInfoPage);
    ASSERT_TRUE(shows(1411, "214"));
    m_simulator->clearLog();
    // Answers the message box that the thrown exception raises.
    m_boxes->answer(IDOK);
    m_failing->m_sent.clear();
    // Trace: the priority commands go through Execute and the queries through SendAsync. The info
    // query is the first send and the message query the second, which throws, so the statistics
    // query is never tried.
    m_failing->failSendAfter(2);
    refresh();
    EXPECT_EQ(m_failing->m_sent,
              (QStringList{"SetThreadPriority -2", kInfoQuery, kMessageQuery, "SetThreadPriority 0"}));
    // The priority is still put back after the failed send.
    ASSERT_TRUE(waitUntil([&] { return count("SetThreadPriority 0") == 1; }));
    EXPECT_EQ(m_simulator->commandTexts().first(), "SetThreadPriority -2");
    // The exception's text is shown as it is.
    EXPECT_EQ(m_boxes->texts(), QStringList{"IPC send failure 0x80004005"});
}

TEST_F(InfoPage, RefusedPriorityCommandsAreReported)
{
    m_wrapChannel = [this](CServerCommandChannel &document) {
        m_failing = std::make_unique<FailingChannel>(document);
        return m_failing.get();
    };
    openSheet(106, kInfoPage);
    ASSERT_TRUE(shows(1411, "214"));
    // With the restore refused, the queries still run and the message names the restore that
    // failed.
    m_failing->m_refused = "SetThreadPriority 0";
    m_boxes->answer(IDOK);
    refresh();
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"Statistics query executed but the command to set priority for the "
                          "process back to normal returned an error, contact your Admin if you "
                          "keep seeing this message"});
    // With the lowering refused, the next refresh sends only the lowering command and no query.
    m_failing->m_refused = "SetThreadPriority -2";
    m_failing->m_sent.clear();
    m_boxes->answer(IDOK);
    // A refresh while replies are outstanding sends nothing, so the first batch must finish first;
    // the wait's result is not checked.
    waitUntil([&] { return info().OutstandingReplies() == 0; });
    refresh();
    EXPECT_EQ(m_failing->m_sent, QStringList{"SetThreadPriority -2"});
    EXPECT_EQ(m_boxes->texts().last(),
              "Statistics will not be updated because the command to set priority for "
              "the process returned an error, contact your Admin if the problem persists");
}

// A refused query is said with the server's reason, never shown as the raw
// error reply.
TEST_F(InfoPage, AnErrorReplyIsSaidWithItsReasonAndStopsTheTimer)
{
    // The prefix matches the statistics command sent for the box.
    m_simulator->failCommand("Tcl_MailboxStatistics", "no statistics database");
    openSheet(106, kInfoPage);
    ASSERT_TRUE(waitUntil([&] { return !text(CInfoPpg::IDC_QUERY_ERROR).isEmpty(); }));
    EXPECT_EQ(text(CInfoPpg::IDC_QUERY_ERROR),
              "The statistics could not be read.\nThe server's reason: no statistics database");
    // The "!ERROR" prefix of the raw reply never reaches the text.
    EXPECT_FALSE(text(CInfoPpg::IDC_QUERY_ERROR).contains("!ERROR"));
    EXPECT_FALSE(info().IsRefreshTimerRunning());
}

TEST_F(InfoPage, MalformedRepliesAreOnlyShownAsErrors)
{
    // An info reply with three elements cannot pair names with values; the other two queries
    // answer normally.
    m_simulator->answerCommand("Tcl_MailboxInfoReportNoASR", "Tcl_MailboxInfoReportNoASR {a b c}");
    openSheet(106, kInfoPage);
    ASSERT_TRUE(shows(1411, "214"));
    // The batch's good replies leave the complaint of the bad one shown.
    EXPECT_EQ(text(CInfoPpg::IDC_QUERY_ERROR),
              "The statistics could not be read: the server's reply cannot be read: it has an odd number of "
              "elements, so its names and values do not pair:\na b c");
    EXPECT_EQ(text(CInfoPpg::IDC_CREATED), UnreadableCellText(QString()));
    // Each refresh once the batch before is answered: one still answered is
    // not asked again.
    const auto answered = [&] { return info().OutstandingReplies() == 0; };
    // Braces with nothing inside are reported as not a braced list, with the reply appended after
    // the newline.
    m_simulator->answerCommand("Tcl_MailboxInfoReportNoASR", "Tcl_MailboxInfoReportNoASR {}");
    ASSERT_TRUE(waitUntil(answered));
    refresh();
    const QString notInBraces = "The statistics could not be read: the server's reply cannot be read: it is not a "
                                "list of names and values in braces:\n";
    ASSERT_TRUE(shows(CInfoPpg::IDC_QUERY_ERROR, notInBraces + "{}"));
    // A reply without braces around its pairs gets the same complaint.
    m_simulator->answerCommand("Tcl_MailboxInfoReportNoASR", "Tcl_MailboxInfoReportNoASR Creation_Time 1");
    ASSERT_TRUE(waitUntil(answered));
    refresh();
    ASSERT_TRUE(shows(CInfoPpg::IDC_QUERY_ERROR, notInBraces + "Creation_Time 1"));
    // The created field stays at the not-read marker through both refreshes.
    EXPECT_EQ(text(CInfoPpg::IDC_CREATED), UnreadableCellText(QString()));
}

// A query refused or answered with what cannot be read: the fields it
// would have filled are shown not read, not left as if still pending; the
// other queries' fields show their figures.
struct FailedQuery {
    const char *name;
    // Command name matched by both answerCommand and failCommand.
    const char *word;
    // The reply scripted; none: the query is refused.
    const char *reply;
    // Field IDs that must show the not-read marker.
    std::vector<int> notRead;
    // Field IDs that must show a figure, neither the marker nor the Updating text.
    std::vector<int> read;
};

// Lets the test framework print a case by its name alone.
void PrintTo(const FailedQuery &c, std::ostream *out)
{
    *out << c.name;
}

class InfoPageFailedQuery : public InfoPage, public testing::WithParamInterface<FailedQuery> {};

TEST_P(InfoPageFailedQuery, LeavesItsFieldsShownNotRead)
{
    const FailedQuery &c = GetParam();
    const QString word = QString::fromLatin1(c.word);
    // The scripted reply is the command word, a blank and the case's text, for example
    // "Tcl_MailboxInfoReportNoASR {a b c}".
    if (c.reply)
        m_simulator->answerCommand(word, word + ' ' + QString::fromLatin1(c.reply));
    else
        m_simulator->failCommand(word, "no statistics database");
    openSheet(106, kInfoPage);
    // The error appears first; the wait for no outstanding replies then makes sure the other
    // queries have answered before any field is read.
    ASSERT_TRUE(waitUntil([&] { return !text(CInfoPpg::IDC_QUERY_ERROR).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return info().OutstandingReplies() == 0; }));
    for (const int id : c.notRead)
        EXPECT_EQ(text(id), UnreadableCellText(QString())) << "field " << id;
    for (const int id : c.read) {
        EXPECT_NE(text(id), UnreadableCellText(QString())) << "field " << id;
        EXPECT_NE(text(id), CInfoPpg::Updating) << "field " << id;
    }
}

// Refused statistics leave 1411, 1412 and the last-called time unread, while the created time and
// 1404 come through. An unreadable or refused info query leaves the created and saved times
// unread.
INSTANTIATE_TEST_SUITE_P(Queries, InfoPageFailedQuery,
                         testing::Values(FailedQuery{"RefusedStatistics",
                                                     "Tcl_MailboxStatisticsNoASR",
                                                     nullptr,
                                                     {1411, 1412, CInfoPpg::IDC_LAST_CALLED},
                                                     {CInfoPpg::IDC_CREATED, 1404}},
                                         FailedQuery{"UnreadableInfo",
                                                     "Tcl_MailboxInfoReportNoASR",
                                                     "{a b c}",
                                                     {CInfoPpg::IDC_CREATED, CInfoPpg::IDC_SAVED},
                                                     {1411, 1404}},
                                         FailedQuery{"RefusedInfo",
                                                     "Tcl_MailboxInfoReportNoASR",
                                                     nullptr,
                                                     {CInfoPpg::IDC_CREATED, CInfoPpg::IDC_SAVED},
                                                     {1404, 1411}}),
                         [](const testing::TestParamInfo<FailedQuery> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(InfoPage, HistoryStartDateGoesToTheQueryAndTheProfile)
{
    openSheet(106, kInfoPage);
    ASSERT_TRUE(shows(1411, "214"));
    // The date is typed in the locale's short format, so the test holds under any locale.
    const QString typed = QLocale().toString(QDate(2002, 3, 17), QLocale::ShortFormat);
    type(CInfoPpg::IDC_HISTORY_START, typed);
    // Stored in the profile as soon as it is typed, before any refresh or Apply.
    EXPECT_EQ(m_services.profile->GetProfileString("Settings", "HstSdate"), typed);
    m_simulator->clearLog();
    refresh();
    ASSERT_TRUE(waitUntil([&] { return !received("Tcl_MailboxStatisticsNoASR").isEmpty(); }));
    // The month counts from 0: March 17, 2002 becomes 17 2 2002, and the end of the range stays
    // -1.
    EXPECT_TRUE(received("Tcl_MailboxStatisticsNoASR").first().endsWith("{0 17 2 2002} {-1}"))
        << received("Tcl_MailboxStatisticsNoASR").first().toStdString();
    EXPECT_FALSE(info().IsModified()) << "the date is no change of the box";

    m_boxes->answer(IDOK);
    // A text that is no date raises the message, clears the field and leaves the stored date as it
    // was.
    type(CInfoPpg::IDC_HISTORY_START, "someday");
    EXPECT_EQ(m_boxes->texts(), QStringList{"Invalid Date!!! Please try again!!"});
    EXPECT_EQ(text(CInfoPpg::IDC_HISTORY_START), "");
    EXPECT_EQ(m_services.profile->GetProfileString("Settings", "HstSdate"), typed);
}

// A history start date typed with the sheet active: another window and
// Cancel taking the focus check and store nothing; on the way to Apply it is
// checked once, and a refused date does not hold up the box's own change.
TEST_F(InfoPage, AHistoryStartDateIsCheckedOnceOnTheWayToApplyAndNeverOnTheWayOut)
{
    openSheet(106, kInfoPage);
    // The sheet must be active for the focus changes below to matter.
    activate();
    const QString stored = m_services.profile->GetProfileString("Settings", "HstSdate");
    auto *date = info().GetDlgItem<QLineEdit>(CInfoPpg::IDC_HISTORY_START);
    type(1230, "Night desk"); // the comment: something for Apply to save
    typeIn(CInfoPpg::IDC_HISTORY_START, "someday");
    // While another window is visited, the date is neither checked nor cleared.
    visitAnotherWindow([&] {
        EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
        EXPECT_EQ(date->text(), "someday");
    });
    date->setFocus();
    // A press on Cancel gives it the focus first.
    m_sheet->GetDlgItem(IDCANCEL)->setFocus();
    // Cancel taking the focus neither complains nor stores the bad date.
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    EXPECT_EQ(m_services.profile->GetProfileString("Settings", "HstSdate"), stored);

    date->setFocus();
    m_boxes->answer({IDOK, IDOK}); // one more than needed: a second box would show
    apply();
    // Exactly one complaint comes on Apply, and the spare IDOK stays unused.
    EXPECT_EQ(m_boxes->texts(), QStringList{"Invalid Date!!! Please try again!!"});
    EXPECT_EQ(date->text(), "");
    EXPECT_EQ(m_services.profile->GetProfileString("Settings", "HstSdate"), stored);
    // The refused date does not stop the comment's change from being sent, once.
    ASSERT_EQ(received("UpdateUA").size(), 1);
    EXPECT_TRUE(received("UpdateUA").first().contains("&Comment {Night desk}")) << received("UpdateUA").first().toStdString();
}

TEST(InfoHistoryStart, ArgumentOfATypedDate)
{
    // Empty or blank text means no start date, given as "-1".
    EXPECT_EQ(CInfoPpg::HistoryStartArgument(""), "-1");
    EXPECT_EQ(CInfoPpg::HistoryStartArgument("  "), "-1");
    // Both the short and the long locale formats are read; the month counts from 0, so December
    // gives 11.
    EXPECT_EQ(CInfoPpg::HistoryStartArgument(QLocale().toString(QDate(2002, 3, 17), QLocale::ShortFormat)),
              "0 17 2 2002");
    EXPECT_EQ(CInfoPpg::HistoryStartArgument(QLocale().toString(QDate(1999, 12, 31), QLocale::LongFormat)),
              "0 31 11 1999");
    // ISO text is read too. 2024 is a leap year, so February 29 is valid and gives month 1.
    EXPECT_EQ(CInfoPpg::HistoryStartArgument("2024-02-29"), "0 29 1 2024");
    EXPECT_EQ(CInfoPpg::HistoryStartArgument("someday"), std::nullopt);
    // The same day in 2023 does not exist and yields no argument.
    EXPECT_EQ(CInfoPpg::HistoryStartArgument("2023-02-29"), std::nullopt);
}
