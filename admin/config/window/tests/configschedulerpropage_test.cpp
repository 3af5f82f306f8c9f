// The Scheduler page in the configuration sheet against the simulator's
// site configuration (fifty scheduled jobs): the selected job's schedule
// shown, the schedule fields each control writes, Add and Remove, the
// exact job commands the write-back sends, and the jobs read again after
// it.
#include "admin/config/window/configschedulerpropage.h"
#include "admin/config/controls/dayselector.h"
#include "admin/config/records/jobschedule.h"
#include "admin/config/window/tests/configpagetestbase.h"
#include "admin/session/testhold.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/waitnotice.h"

#include "admin/widgets/spreadsheetex.h"

#include <QDateEdit>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// Each test opens the sheet on the Scheduler page. A subclass that sets m_seed before calling this
// SetUp has the simulator run that script instead of showing the site's fifty jobs.
class SchedulerPageTest : public ConfigPageTestBase {
protected:
    void SetUp() override
    {
        ConfigPageTestBase::SetUp();
        // The seed and reconnect come before openSheet, so the depot the sheet loads reads the
        // seeded values rather than the site's.
        if (!m_seed.isEmpty()) {
            m_server->seed(m_seed);
            reconnect();
        }
        openSheet(CConfigPropSheet::ID_CONFIG_SCHEDULER);
        m_page = m_sheet->FindPage<CConfigSchedulerPropPage>();
        ASSERT_NE(m_page, nullptr);
        // openSheet sends WM_SHOW_CONFIG_PAGE with the Scheduler command; this checks that the
        // message made the page the active one.
        ASSERT_EQ(m_sheet->GetActivePage(), m_page);
        // The four grids are fetched once by dialog id; the cell helpers of the base class take
        // them with 1-based columns and rows.
        m_actions = grid(CConfigSchedulerPropPage::IDC_ACTION_GRID);
        m_start = grid(CConfigSchedulerPropPage::IDC_START_GRID);
        m_repeat = grid(CConfigSchedulerPropPage::IDC_REPEAT_GRID);
        m_monthly = grid(CConfigSchedulerPropPage::IDC_MONTHLY_GRID);
        m_date = m_page->GetDlgItem<QDateEdit>(CConfigSchedulerPropPage::IDC_START_DATE);
        ASSERT_NE(m_date, nullptr);
    }
    CSpreadSheetEx *grid(int id) const { return m_page->GetDlgItem<CSpreadSheetEx>(id); }
    QString nextRun() const { return m_page->GetDlgItemText(CConfigSchedulerPropPage::IDC_NEXT_RUN); }
    // The schedule of the job in action row `row`.
    QString schedule(int row) const { return m_page->Jobs().at(row - 1).schedule; }
    // The job's CConfigJob state (Unchanged, Changed or Deleted) as the page keeps it.
    int state(int row) const { return m_page->Jobs().at(row - 1).state; }
    // A new job with an action, started on `date`; its row.
    int addJob(const QString &action, const QDate &date)
    {
        click(m_page, CConfigSchedulerPropPage::IDC_ADD);
        // Add appends a row, so the new job's row is the row count after the click: 51 on the
        // site's fifty jobs.
        const int row = m_actions->rowCount();
        typeIntoCell(m_actions, 1, row, action);
        // The date goes straight into the QDateEdit and not through a grid cell, so no editor or
        // Enter is involved.
        m_date->setDate(date);
        return row;
    }
    QStringList jobCommands()
    {
        QStringList found;
        // Keeps every logged command containing "ScheduledTcl" (RemoveScheduledTcl and
        // NextScheduledTcl) or starting with "ScheduleTcl"; configuration writes are dropped.
        for (const QString &sent : commands())
            if (sent.contains("ScheduledTcl") || sent.startsWith("ScheduleTcl"))
                found.append(sent);
        return found;
    }

    // Apply, with the reading of the jobs after the write-back held and
    // cancelled in its notice; the job commands it sent, every one of them
    // answered.
    QStringList applyWithReadBackCancelled()
    {
        // The hold and the canceller both match the notice by this exact text, including the
        // U+2026 ellipsis.
        const QString reading = QStringLiteral("Reading the scheduled actions\u2026");
        // Both objects live only for this call; their destructors run on return, before the next
        // Apply.
        CTestHold hold(reading);
        WaitNoticeCanceller administrator(QStringLiteral("scheduler_read_back_cancelled_notice.png"));
        // Only the first notice with this text is cancelled; any later one that says the same is
        // left to run.
        administrator.OnlyTheFirstNoticeSaying(reading);
        // Apply answers Yes to its question, and IDOK to the box that reports the reading was
        // cancelled.
        apply({IDOK});
        EXPECT_EQ(administrator.cancelled(), 1);
        EXPECT_TRUE(m_boxes->texts().last().endsWith(
            QStringLiteral("The scheduled actions were not read: the wait was cancelled.")))
            << m_boxes->texts().last().toStdString();
        // After the cancelled wait the session must still carry a command and its answer.
        EXPECT_TRUE(RoundTrip(*m_session));
        return jobCommands();
    }

    // A Tcl script for the simulator; when it is empty, no seed is run.
    QString m_seed;
    CConfigSchedulerPropPage *m_page = nullptr;
    CSpreadSheetEx *m_actions = nullptr;
    CSpreadSheetEx *m_start = nullptr;
    CSpreadSheetEx *m_repeat = nullptr;
    CSpreadSheetEx *m_monthly = nullptr;
    QDateEdit *m_date = nullptr;
};

TEST_F(SchedulerPageTest, ShowsTheJobsAndTheFirstOnesSchedule)
{
    // Fifty job rows, plus header row 0.
    ASSERT_EQ(m_actions->rowCount(), 50);
    EXPECT_EQ(cell(m_actions, 1, 0), "Scheduled Action");
    EXPECT_EQ(cell(m_actions, 1, 1), "RunReport daily_1");
    const QDateTime start = QDateTime::fromSecsSinceEpoch(schedule(1).mid(16).toLongLong(nullptr, 16));
    EXPECT_EQ(m_date->date(), start.date());
    // The start grid's time column holds the time of day as six digits, HHmmss.
    EXPECT_EQ(cell(m_start, 2, 1), start.toString("HHmmss"));
    // The site's jobs repeat every minute (unit 01, interval 01).
    EXPECT_EQ(cell(m_start, 3, 1), "Repeat");
    EXPECT_EQ(cell(m_repeat, 2, 1), "1");
    EXPECT_EQ(cell(m_repeat, 3, 1), "minute");
    EXPECT_FALSE(m_monthly->isVisible());
    // The next run comes back in MM/dd/yyyy HH:mm:ss and, for this job, equals its start.
    EXPECT_EQ(nextRun(), start.toString("MM/dd/yyyy HH:mm:ss"));
    EXPECT_EQ(m_page->GetDlgItem<CDaySelector>(CConfigSchedulerPropPage::IDC_DAYS)->GetValue(), 0x01);
    screenshot(m_window.get(), "config-scheduler-page.png");

    // Selecting a row asks the server for that job's next run by its id: row 3 sends
    // "NextScheduledTcl job3".
    clickCell(m_actions, 1, 3);
    EXPECT_EQ(commands().last(), "NextScheduledTcl job3");
    EXPECT_EQ(nextRun(), QDateTime::fromSecsSinceEpoch(schedule(3).mid(16).toLongLong(nullptr, 16))
                             .toString("MM/dd/yyyy HH:mm:ss"));
    // Only reading a job's next run leaves the page unmodified, so Apply stays as it was.
    EXPECT_FALSE(m_page->IsModified());
}

TEST_F(SchedulerPageTest, ANewJobIsScheduledWithItsStartMonthAndReadBackWithItsId)
{
    const int row = addJob("RunReport weekly", QDate(2027, 3, 14));
    ASSERT_EQ(row, 51);
    // A job not yet sent has no id, so there is no next run to ask for.
    EXPECT_EQ(nextRun(), "No job scheduled");
    const QTime time = CJobSchedule::ParseTimeOfDay(cell(m_start, 2, 1)).value();
    const QString expected =
        "0101010101010103" + QString::number(QDateTime(QDate(2027, 3, 14), time).toSecsSinceEpoch(), 16);
    EXPECT_EQ(schedule(row), expected);
    EXPECT_EQ(state(row), CConfigJob::Changed);

    const QStringList sent = jobCommands();
    // Nothing job-related goes out before Apply.
    ASSERT_TRUE(sent.isEmpty());
    apply();
    ASSERT_FALSE(jobCommands().isEmpty());
    // The action is sent braced, as one Tcl word: "{RunReport weekly}".
    EXPECT_EQ(jobCommands().first(), "ScheduleTcl " + expected + " {RunReport weekly}");
    // The page reads the jobs again: the new one has the server's id.
    ASSERT_EQ(m_page->Jobs().size(), 51);
    // The list is read again after the write-back, so the new job carries the id the server gave
    // it, job51, and is Unchanged.
    EXPECT_EQ(m_page->Jobs().last().id, "job51");
    EXPECT_EQ(state(51), CConfigJob::Unchanged);
    EXPECT_FALSE(m_sheet->IsApplyEnabled());
}

TEST_F(SchedulerPageTest, RepeatEveryTwoWeeks)
{
    // Item 1 of the start grid's third column makes the job repeat and shows the repeat grid.
    chooseInCell(m_start, 3, 1, 1);
    EXPECT_TRUE(m_repeat->isVisible());
    // Before a unit is picked, offset 4 keeps "01", the every-minute unit the site's jobs already
    // have.
    EXPECT_EQ(schedule(1).mid(4, 2), "01") << "repeat: every minute until a unit is chosen";
    typeIntoCell(m_repeat, 2, 1, "2");
    chooseInCell(m_repeat, 3, 1, 3);
    EXPECT_EQ(cell(m_repeat, 3, 1), "week");
    // Offsets 4-5 follow the unit ("08" for week) and 6-7 the typed interval, so typing 2 gives
    // "02".
    EXPECT_EQ(schedule(1).mid(4, 4), "0802");
    EXPECT_FALSE(m_monthly->isVisible());

    const QString changed = schedule(1);
    apply();
    EXPECT_EQ(jobCommands().mid(0, 2),
              (QStringList{"RemoveScheduledTcl job1", "ScheduleTcl " + changed + " {RunReport daily_1}"}));
}

TEST_F(SchedulerPageTest, MonthlyOnTheLastDayOrOnTheThirdActiveDay)
{
    chooseInCell(m_start, 3, 1, 1);
    // Picking "month" (item 4) writes "10" at offset 4 and brings up the monthly grid.
    chooseInCell(m_repeat, 3, 1, 4);
    EXPECT_EQ(cell(m_repeat, 3, 1), "month");
    ASSERT_TRUE(m_monthly->isVisible());
    EXPECT_EQ(schedule(1).mid(4, 2), "10");

    // Item 1 of the monthly grid's third column writes "02" at offset 8; picking "3rd" in column 2
    // then writes "03" at offset 12.
    chooseInCell(m_monthly, 3, 1, 1);
    EXPECT_EQ(schedule(1).mid(8, 2), "02");
    chooseInCell(m_monthly, 2, 1, 2);
    EXPECT_EQ(cell(m_monthly, 2, 1), "3rd");
    EXPECT_EQ(schedule(1).mid(12, 2), "03");

    // Item 0 writes "01" at offset 8 and sets the first two characters to "7f", which the day
    // selector then shows as 0x7f as well.
    chooseInCell(m_monthly, 3, 1, 0);
    EXPECT_EQ(schedule(1).left(2), "7f");
    EXPECT_EQ(schedule(1).mid(8, 2), "01");
    EXPECT_EQ(m_page->GetDlgItem<CDaySelector>(CConfigSchedulerPropPage::IDC_DAYS)->GetValue(), 0x7f);
    // Item 31 in column 2 shows "last" and writes "20" at offset 10, a field apart from the one
    // the "3rd" went to.
    chooseInCell(m_monthly, 2, 1, 31);
    EXPECT_EQ(cell(m_monthly, 2, 1), "last");
    EXPECT_EQ(schedule(1).mid(10, 2), "20");
    screenshot(m_window.get(), "config-scheduler-monthly.png");
}

TEST_F(SchedulerPageTest, TheDaySelectorWritesTheActiveDays)
{
    auto *days = m_page->GetDlgItem<CDaySelector>(CConfigSchedulerPropPage::IDC_DAYS);
    QTest::mouseClick(days->DayButton(2), Qt::LeftButton);
    QTest::mouseClick(days->DayButton(6), Qt::LeftButton);
    // The job starts with days 0x01 (first test); 0x45 is 0x01 with 0x04 and 0x40 added, one for
    // each clicked button.
    EXPECT_EQ(schedule(1).left(2), "45");
    EXPECT_EQ(state(1), CConfigJob::Changed);
}

TEST_F(SchedulerPageTest, IntervalsTimesAndDatesOutOfRangeChangeNothing)
{
    chooseInCell(m_start, 3, 1, 1);
    const QString before = schedule(1);
    // 0, 256 and "x" are each refused with the range box, answered OK, and the cell goes back to
    // "1".
    for (const char *typed : {"0", "256", "x"}) {
        m_boxes->answer(IDOK);
        typeIntoCell(m_repeat, 2, 1, typed);
        EXPECT_EQ(cell(m_repeat, 2, 1), "1") << typed;
    }
    m_boxes->answer(IDOK);
    // "250000" is six digits but no time of day, so the start time is refused.
    typeIntoCell(m_start, 2, 1, "250000");
    EXPECT_EQ(m_boxes->texts(),
              (QStringList{"The valid range for the repeat interval is 1-255.",
                           "The valid range for the repeat interval is 1-255.",
                           "The valid range for the repeat interval is 1-255.",
                           "Invalid start time '250000'. Enter the time of day as six digits HHMMSS after closing "
                           "this message box."}));
    // A date out of range only shows the warning label; as with each refused input above, the
    // schedule stays as it was.
    m_date->setDate(QDate(2040, 1, 1));
    EXPECT_TRUE(m_page->GetDlgItem<QLabel>(CConfigSchedulerPropPage::IDC_RANGE_WARNING)->isVisible());
    EXPECT_EQ(schedule(1), before);
}

TEST_F(SchedulerPageTest, ARemovedJobLeavesTheListAndIsRemovedOnTheServer)
{
    clickCell(m_actions, 1, 3);
    // Answering No to the removal question keeps all fifty rows and leaves the page unmodified.
    m_boxes->answer(IDNO);
    click(m_page, CConfigSchedulerPropPage::IDC_REMOVE);
    EXPECT_EQ(m_actions->rowCount(), 50);
    EXPECT_FALSE(m_page->IsModified());

    m_boxes->answer(IDYES);
    click(m_page, CConfigSchedulerPropPage::IDC_REMOVE);
    // Only the first 60 characters of the question are compared.
    EXPECT_EQ(m_boxes->texts().last().left(60), "If you remove the selected Action from the list, it remains ");
    EXPECT_EQ(m_actions->rowCount(), 49);
    EXPECT_EQ(cell(m_actions, 1, 3), "RunReport daily_4");
    ASSERT_EQ(m_page->Jobs().size(), 50);
    // The removed job leaves the grid but stays in Jobs(), moved after the others and marked
    // Deleted, so the write-back can send its removal.
    EXPECT_EQ(m_page->Jobs().last().id, "job3") << "kept after the others";
    EXPECT_EQ(m_page->Jobs().last().state, CConfigJob::Deleted);

    apply();
    ASSERT_FALSE(jobCommands().isEmpty());
    EXPECT_EQ(jobCommands().first(), "RemoveScheduledTcl job3");
    // "RemoveScheduledTcl job3" does not contain "ScheduleTcl " (it has "ScheduledTcl "), so this
    // filter counts only schedule commands.
    EXPECT_EQ(jobCommands().filter("ScheduleTcl ").size(), 0);
    ASSERT_EQ(m_page->Jobs().size(), 49) << "read again without it";
    EXPECT_EQ(m_page->Jobs().at(2).id, "job4");
}

TEST_F(SchedulerPageTest, AJobWhoseRemovalFailedIsNotScheduledTwice)
{
    typeIntoCell(m_actions, 1, 2, "RunReport monthly");
    EXPECT_EQ(state(2), CConfigJob::Changed);
    // With its removal refused, the edited job2 must not be scheduled again, or the server would
    // hold it twice.
    m_server->failCommand("RemoveScheduledTcl", "job list locked");
    apply({IDOK});
    ASSERT_FALSE(jobCommands().isEmpty());
    EXPECT_EQ(jobCommands().first(), "RemoveScheduledTcl job2");
    EXPECT_EQ(jobCommands().filter("ScheduleTcl ").size(), 0);
    ASSERT_FALSE(m_boxes->texts().isEmpty());
    EXPECT_TRUE(m_boxes->texts().last().startsWith("Server reported error while updating configuration '"));
    EXPECT_TRUE(m_boxes->texts().last().contains("job list locked")) << m_boxes->texts().last().toStdString();
    EXPECT_FALSE(m_boxes->texts().last().contains("!ERROR")) << m_boxes->texts().last().toStdString();
    // The trailing space in "job2 " keeps job20 to job29 out of the count.
    EXPECT_EQ(serverValue("Scheduled_Action_list").count("job2 "), 1);
}

// A refusal is said by its reason, never shown as if it were the answer:
// not as the job's next run, not quoted whole in the write-back's box.
TEST_F(SchedulerPageTest, RefusedJobCommandsAreSaidByTheirReason)
{
    // The refusal must appear as a reason in the next-run field and never as a date or as a raw
    // "!ERROR" reply.
    m_server->failCommand("NextScheduledTcl", "scheduler stopped");
    clickCell(m_actions, 1, 3);
    EXPECT_EQ(commands().last(), "NextScheduledTcl job3");
    EXPECT_TRUE(nextRun().startsWith("Not read. The server's reason: ")) << nextRun().toStdString();
    EXPECT_TRUE(nextRun().contains("scheduler stopped")) << nextRun().toStdString();
    EXPECT_FALSE(nextRun().contains("!ERROR")) << nextRun().toStdString();
    // The failure is cleared, so the next run of the job added below is asked for normally.
    m_server->clearFailure("NextScheduledTcl");

    addJob("RunReport weekly", QDate(2027, 3, 14));
    m_server->failCommand("ScheduleTcl", "disk full");
    apply({IDOK});
    // The failed ScheduleTcl is sent exactly once and not retried.
    ASSERT_EQ(jobCommands().filter("ScheduleTcl ").size(), 1);
    ASSERT_FALSE(m_boxes->texts().isEmpty());
    const QString said = m_boxes->texts().last();
    // The box text has two spaces after "failed", as the page writes it.
    EXPECT_TRUE(said.startsWith("ScheduleTcl failed  '")) << said.toStdString();
    EXPECT_TRUE(said.contains("disk full")) << said.toStdString();
    EXPECT_FALSE(said.contains("!ERROR")) << said.toStdString();
}

// The write-back went through; only reading the jobs again was cancelled.
// The page goes on from what it wrote: the next Apply sends none of it
// again (a new job scheduled twice would run twice), and reads the jobs.
TEST_F(SchedulerPageTest, ACancelledReadingAfterTheWriteBackSendsNoJobAgain)
{
    // Row 51 is added, row 2 edited and row 3 removed, so the write-back sends two removals (job2
    // and job3) and two schedules (job2 again and the new job).
    const int added = addJob("RunReport weekly", QDate(2027, 3, 14));
    typeIntoCell(m_actions, 1, 2, "RunReport monthly");
    clickCell(m_actions, 1, 3);
    m_boxes->answer(IDYES);
    click(m_page, CConfigSchedulerPropPage::IDC_REMOVE);
    const QStringList first = applyWithReadBackCancelled();
    EXPECT_EQ(first.filter("RemoveScheduledTcl ").size(), 2) << first.join('|').toStdString();
    EXPECT_EQ(first.filter("ScheduleTcl ").size(), 2) << first.join('|').toStdString();
    EXPECT_TRUE(m_window->isVisible());
    // 51 rows minus the removed one leaves 50.
    EXPECT_EQ(m_actions->rowCount(), added - 1);
    screenshot(m_window.get(), "config-scheduler-read-back-cancelled.png");

    const QStringList second = apply();
    EXPECT_TRUE(RoundTrip(*m_session));
    // "\b" after each alternative anchors whole command words, so the second Apply must send no
    // list write and no job command at all.
    EXPECT_TRUE(second.filter(QRegularExpression("^(set _rlist|ConfigSetString|RemoveScheduledTcl|ScheduleTcl)\\b"))
                    .isEmpty())
        << second.join('|').toStdString();
    ASSERT_EQ(m_page->Jobs().size(), 50) << "read again";
    const QString onServer = serverValue("Scheduled_Action_list");
    // Each action sent by the first Apply is on the server exactly once.
    EXPECT_EQ(onServer.count("RunReport weekly"), 1);
    EXPECT_EQ(onServer.count("RunReport monthly"), 1);
    EXPECT_FALSE(m_sheet->IsApplyEnabled());
}

TEST_F(SchedulerPageTest, AnActionCannotBeEmptied)
{
    m_boxes->answer(IDOK);
    typeIntoCell(m_actions, 1, 1, "");
    EXPECT_EQ(m_boxes->texts(), QStringList{"Empty Scheduled Action is invalid. Try to enter a valid action after "
                                            "closing this message box."});
    EXPECT_EQ(cell(m_actions, 1, 1), "RunReport daily_1");
    EXPECT_EQ(state(1), CConfigJob::Unchanged);
}

// A site of many thousand jobs: a job edited once the grid is filled is the
// only one removed and scheduled again; the others stay on the server as
// they were, and the page shows the jobs read again.
class ManyJobsTest : public SchedulerPageTest {
protected:
    static constexpr int kJobs = 3000;
    static constexpr char kSchedule[] = "0101010101010101692f3d80";
    void SetUp() override
    {
        // The script fills Scheduled_Action_list with kJobs entries {jobN "Beep N" kSchedule}; %1
        // is kJobs and %2 is the schedule.
        m_seed = QStringLiteral("set l {}\nfor {set i 1} {$i <= %1} {incr i} {\n"
                                "lappend l [list job$i \"Beep $i\" %2]\n}\nvar Scheduled_Action_list $l")
                     .arg(kJobs)
                     .arg(kSchedule);
        SchedulerPageTest::SetUp();
        // A bound for a hang only.
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->IsFilling(), 120000);
    }
    // The commands that change jobs or write their list.
    QStringList scheduleCommands()
    {
        // Only job removals and schedules, plus any write of the list variable itself; reads of
        // the next run are left out.
        QStringList found;
        for (const QString &sent : commands())
            if (sent.startsWith("RemoveScheduledTcl") || sent.startsWith("ScheduleTcl") ||
                sent.contains("ConfigSetString Scheduled_Action_list"))
                found.append(sent);
        return found;
    }
};

TEST_F(ManyJobsTest, AJobEditedOnAFilledPageIsTheOnlyOneScheduledAgain)
{
    ASSERT_EQ(m_actions->rowCount(), kJobs);
    EXPECT_TRUE(m_page->isEnabled());
    // Row 1500, in the middle of a list filled a slice at a time.
    const int row = kJobs / 2;
    typeIntoCell(m_actions, 1, row, "Beep edited");
    ASSERT_TRUE(m_page->IsModified());
    const QString before = serverValue("Scheduled_Action_list");

    apply();
    EXPECT_EQ(scheduleCommands(), (QStringList{QStringLiteral("RemoveScheduledTcl job%1").arg(row),
                                               QStringLiteral("ScheduleTcl %1 {Beep edited}").arg(kSchedule)}));
    QString expected = before;
    // The edited job's entry goes from the server's list together with its following space; the
    // job scheduled again is appended at the end as job3001, with a leading space.
    expected.remove(QStringLiteral("{job%1 {Beep %1} %2} ").arg(row).arg(kSchedule));
    expected += QStringLiteral(" {job%1 {Beep edited} %2}").arg(kJobs + 1).arg(kSchedule);
    EXPECT_EQ(serverValue("Scheduled_Action_list"), expected);
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->IsFilling(), 120000);
    ASSERT_EQ(m_actions->rowCount(), kJobs);
    // After the list is read again, the edited job sits last, so row 1500 now shows job 1501's
    // "Beep 1501".
    EXPECT_EQ(cell(m_actions, 1, row), QStringLiteral("Beep %1").arg(row + 1));
    EXPECT_EQ(cell(m_actions, 1, kJobs), "Beep edited");
    EXPECT_FALSE(m_page->IsModified());
    screenshot(m_window.get(), "config-scheduler-many-jobs.png");
}

class UnreadableScheduleTest : public SchedulerPageTest {
protected:
    void SetUp() override
    {
        // job1's schedule is only four characters, too short to read; job2's is complete.
        m_seed = "var Scheduled_Action_list {{job1 {RunReport short} 0101} "
                 "{job2 {RunReport fine} 7f0108020120010167a0b1c2}}";
        SchedulerPageTest::SetUp();
    }
};

TEST_F(UnreadableScheduleTest, AScheduleTooShortToReadIsShownReadOnly)
{
    ASSERT_EQ(m_actions->rowCount(), 2);
    EXPECT_FALSE(m_date->isEnabled());
    EXPECT_FALSE(m_start->isEnabled());
    EXPECT_FALSE(m_page->GetDlgItem<CDaySelector>(CConfigSchedulerPropPage::IDC_DAYS)->isEnabled());
    // With job1 selected, the date, start grid and day selector are disabled and its action cell
    // is not editable.
    m_actions->setCurrentCell(0, 0);
    EXPECT_FALSE(m_actions->item(0, 0)->flags() & Qt::ItemIsEditable);
    // Remove stays enabled for the unreadable job.
    EXPECT_TRUE(m_page->GetDlgItem<QAbstractButton>(CConfigSchedulerPropPage::IDC_REMOVE)->isEnabled()) << "it can still go";

    clickCell(m_actions, 1, 2);
    EXPECT_TRUE(m_date->isEnabled());
    EXPECT_EQ(cell(m_start, 3, 1), "Repeat");
    EXPECT_EQ(cell(m_repeat, 3, 1), "week");
    EXPECT_EQ(cell(m_repeat, 2, 1), "2");
    EXPECT_TRUE(m_actions->item(1, 0)->flags() & Qt::ItemIsEditable);
    // Shown read-only, job1 keeps its schedule as read, and its state stays Unchanged.
    EXPECT_EQ(schedule(1), "0101");
    EXPECT_EQ(state(1), CConfigJob::Unchanged);
}

} // namespace
