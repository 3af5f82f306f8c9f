// The Report Option dialog against the simulator, used as an administrator
// uses it: boxes ticked and dates typed, Run clicked, questions answered.
// The simulator's log shows the exact report commands; the report database
// and the PDFs of the preview windows show what was stored and printed.
#include "admin/reports/tests/reportsessiontestbase.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/reportdatabasefiles.h"
#include "admin/testsupport/waitnotice.h"

#include "admin/reports/db/mailboxinfotable.h"
#include "admin/reports/db/tests/lockingprogram.h"
#include "admin/reports/reportoptiondlg.h"
#include "admin/reports/reportpreviewwnd.h"
#include "admin/testsupport/cancelinheldstep.h"
#include "admin/session/serverwait.h"
#include "admin/reports/tests/paintedtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <optional>

#include <sqlite3.h>

namespace {

using D = CReportOptionDlg;

const QDateTime kMarch15(QDate(2001, 3, 15), QTime(10, 30));

class ReportOptionDlgTest : public ReportSessionTestBase {
protected:
    void TearDown() override
    {
        m_dialog.reset();
        ReportSessionTestBase::TearDown();
    }

    // Runs the dialog modally, as the main frame does, and acts on it once
    // it shows; a dialog the actions leave open is ended with -1.
    int runModal(const std::function<void()> &actions, const QString &allowed = QString())
    {
        m_dialog = std::make_unique<CReportOptionDlg>(*m_session, allowed, nullptr, [] { return kMarch15; });
        ActOnceShown(*m_dialog, [this, actions] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
            m_dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
            actions();
            if (m_dialog->isVisible())
                m_dialog->EndDialog(-1);
        });
        return m_dialog->DoModal();
    }
    QCheckBox *box(int id) { return m_dialog->GetDlgItem<QCheckBox>(id); }
    QLineEdit *edit(int id) { return m_dialog->GetDlgItem<QLineEdit>(id); }
    QPushButton *button(int id) { return m_dialog->GetDlgItem<QPushButton>(id); }
    void tick(int id) { QTest::mouseClick(box(id), Qt::LeftButton, {}, QPoint(8, box(id)->height() / 2)); }
    void type(int id, const QString &text)
    {
        edit(id)->setFocus();
        QTest::keyClicks(edit(id), text);
    }
    void run() { QTest::mouseClick(button(IDOK), Qt::LeftButton); }
    QStringList sent(const QString &word)
    {
        QStringList found;
        for (const QString &text : m_simulator->commandTexts())
            if (text.startsWith(word + ' ') || text == word)
                found << text.trimmed();
        return found;
    }
    std::unique_ptr<CReportOptionDlg> m_dialog;
};

TEST_F(ReportOptionDlgTest, RunIsEnabledOnlyWhileABoxIsTicked)
{
    runModal([this] {
        EXPECT_EQ(m_dialog->windowTitle(), "Report Option 1");
        EXPECT_FALSE(button(IDOK)->isEnabled());
        tick(D::IDC_MAILBOX_INFO);
        EXPECT_TRUE(box(D::IDC_MAILBOX_INFO)->isChecked());
        EXPECT_TRUE(button(IDOK)->isEnabled());
        tick(D::IDC_SYSTEM_INFO);
        tick(D::IDC_MAILBOX_INFO);
        EXPECT_TRUE(button(IDOK)->isEnabled());
        tick(D::IDC_SYSTEM_INFO);
        EXPECT_FALSE(button(IDOK)->isEnabled());

        tick(D::IDC_INDIVIDUAL_PORT);
        type(D::IDC_INDIVIDUAL_PORT_FROM, "3/1/2001");
        const QString folder = qEnvironmentVariable("VERBANTA_BINARY_DIR", ".") + "/screenshots";
        ASSERT_TRUE(QDir().mkpath(folder));
        DrainPostedEvents();
        EXPECT_TRUE(m_dialog->grab().save(folder + "/report-option-dialog.png"));
    });
    EXPECT_TRUE(m_simulator->commandTexts().isEmpty());
}

struct PeriodCase {
    const char *from;
    const char *to;
    const char *command;
    const char *texts;
};

TEST_F(ReportOptionDlgTest, EachPeriodSendsItsExactCommandAndStoresItsDateTexts)
{
    const PeriodCase periods[] = {
        {"", "", "Tcl_PortStatistics {-1} {-1} {00 1 2 2001} {-1}", "3/1/2001|3/15/2001"},
        {"2/10/2001", "2/20/2001", "Tcl_PortStatistics {-1} {-1} {00 10 1 2001} {23 20 1 2001}", "2/10/2001|2/20/2001"},
        {"12/31/2000", "", "Tcl_PortStatistics {-1} {-1} {00 31 11 2000} {-1}", "12/31/2000|3/15/2001"},
    };
    for (const PeriodCase &period : periods) {
        SCOPED_TRACE(period.command);
        m_simulator->clearLog();
        const int result = runModal([this, &period] {
            tick(D::IDC_INDIVIDUAL_PORT);
            type(D::IDC_INDIVIDUAL_PORT_FROM, period.from);
            type(D::IDC_INDIVIDUAL_PORT_TO, period.to);
            // Enter in the edit: the date never loses the focus; the run
            // checks it.
            QTest::keyClick(edit(D::IDC_INDIVIDUAL_PORT_TO), Qt::Key_Return);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(sent("Tcl_PortStatistics"), QStringList{period.command});
        EXPECT_EQ(ReportRows(database(), "SELECT DISTINCT \"From\", \"To\" FROM PORTLOG"), QStringList{period.texts});
        EXPECT_EQ(ReportRows(database(), "SELECT count(*) FROM PORTLOG"), QStringList{"8"});
    }
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(ReportOptionDlgTest, AQuestionAnsweredOkSendsTheCommandAgainFromTheProposedDay)
{
    m_simulator->seed("statsfrom 3/5/2001");
    m_boxes->answer(IDOK);
    runModal([this] {
        tick(D::IDC_INDIVIDUAL_PORT);
        run();
    });
    EXPECT_EQ(sent("Tcl_PortStatistics"), (QStringList{"Tcl_PortStatistics {-1} {-1} {00 1 2 2001} {-1}",
                                                       "Tcl_PortStatistics {-1} {-1} {00 5 2 2001} {-1}"}));
    ASSERT_EQ(m_boxes->transcript().size(), 1u);
    EXPECT_EQ(m_boxes->transcript()[0].text, " Statistics are kept from 3/5/2001 on. Start the report on that day?");
    EXPECT_EQ(m_boxes->transcript()[0].type, UINT(MB_OKCANCEL | MB_ICONINFORMATION));
    EXPECT_EQ(ReportRows(database(), "SELECT DISTINCT \"From\", \"To\" FROM PORTLOG"), QStringList{"3/5/2001|3/15/2001"});
    EXPECT_EQ(m_engine->Previews().size(), 1);
}

TEST_F(ReportOptionDlgTest, AQuestionAnsweredCancelSendsNothingMoreAndKeepsTheTable)
{
    m_simulator->seed("statsfrom 3/5/2001");
    m_boxes->answer(IDCANCEL);
    runModal([this] {
        tick(D::IDC_PORT_GROUP);
        run();
    });
    EXPECT_EQ(sent("Tcl_GroupStatistics"), QStringList{"Tcl_GroupStatistics {-1} {00 1 2 2001} {-1}"});
    EXPECT_TRUE(ReportRows(database(), "SELECT * FROM GROUPLOG").isEmpty());
    EXPECT_TRUE(m_engine->Previews().isEmpty());
}

TEST_F(ReportOptionDlgTest, ARestrictedAdministratorSendsItsMailboxList)
{
    runModal(
        [this] {
            tick(D::IDC_MAILBOX_CALLING);
            tick(D::IDC_MAILBOX_INFO);
            tick(D::IDC_MESSAGE_STATS);
            run();
        },
        "101 102 ");
    EXPECT_EQ(sent("Tcl_MailboxStatistics"), QStringList{"Tcl_MailboxStatistics {101 102 } {-1} {00 1 2 2001} {-1}"});
    EXPECT_EQ(sent("Tcl_MailboxInfoReportNoASR"), QStringList{"Tcl_MailboxInfoReportNoASR {101 102 } {-1}"});
    EXPECT_EQ(sent("Tcl_MailboxMessageStatReportNoASR"),
              QStringList{"Tcl_MailboxMessageStatReportNoASR {101 102 } {-1}"});
    EXPECT_EQ(ReportRows(database(), "SELECT Mailbox FROM MAILBOXCALL"), (QStringList{"101", "102"}));
}

TEST_F(ReportOptionDlgTest, AnErrorReplyIsShownAndTheNextReportStillRuns)
{
    m_simulator->failCommand("Tcl_GroupStatistics", "no statistics today");
    m_boxes->answer(IDOK);
    runModal([this] {
        tick(D::IDC_PORT_GROUP);
        tick(D::IDC_MESSAGE_STATS);
        run();
    });
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].startsWith(
        "The figures of the Port Group Statistics report could not be read.\nThe server's reason: "))
        << m_boxes->texts()[0].toStdString();
    EXPECT_EQ(sent("Tcl_MailboxMessageStatReportNoASR").size(), 1);
    ASSERT_EQ(m_engine->Previews().size(), 1);
    EXPECT_EQ(m_engine->Previews()[0]->windowTitle(), "Mailbox Message Statistics");
}

// Records the server sends that cannot be read are left out of the report
// and named in the one sentence; a reply that is no list makes no report
// and keeps the table's rows; the next report still runs.
TEST_F(ReportOptionDlgTest, WhatCannotBeReadIsSaidAndTheRestIsReported)
{
    m_simulator->answerCommand("Tcl_PortStatistics",
                               "Tcl_PortStatistics {Port 1 p_cnt_in 3} {Port 2 p_cnt_in three} {Port 3}");
    m_simulator->answerCommand("Tcl_MailboxMessageStatReportNoASR",
                               "Tcl_MailboxMessageStatReportNoASR {Mailbox 1");
    m_boxes->answer({IDOK, IDOK});
    runModal([this] {
        tick(D::IDC_INDIVIDUAL_PORT);
        tick(D::IDC_MESSAGE_STATS);
        tick(D::IDC_SYSTEM_INFO);
        run();
    });
    EXPECT_EQ(
        m_boxes->texts(),
        (QStringList{"Some records of the Individual Port Statistics report could not be read and are not "
                     "in it: the server's reply cannot be read: entry 2 holds p_cnt_in {three}, which is "
                     "not a number:\nPort 2 p_cnt_in three",
                     "The Mailbox Message Statistics report was not made: the server's reply cannot be read "
                     "as a list:\n{Mailbox 1"}));
    EXPECT_EQ(ReportRows(database(), "SELECT \"Port Number\", \"Number of Incoming Calls\" FROM PORTLOG"),
              (QStringList{"1|3", "3|0"}));
    QStringList shown;
    for (const auto &preview : m_engine->Previews())
        shown << preview->windowTitle();
    EXPECT_EQ(shown, (QStringList{"Individual Port Statistics", "System Information"}));
}

// A report whose figures the server holds back: Cancel in the wait's notice
// ends the whole Run press, in one sentence naming the report and those
// ticked after it, which are not asked of the server; the dialog stays with
// its choices.
TEST_F(ReportOptionDlgTest, CancelInTheNoticeOfAHeldReportEndsTheWholeRun)
{
    CSessionSettings settings = quickSettings(m_simulator->port());
    settings.waitNoticeDelayMs = 200;
    m_session = std::make_unique<CZELTSession>(settings);
    m_session->Connect(CLoginCredentials{m_simulator->host(), "Cardomel", "Cardomel"});
    m_simulator->delayNextReply(30000, "Tcl_GroupStatistics");
    m_boxes->answer(IDOK);
    WaitNoticeCanceller administrator;
    administrator.OnlyTheFirstNoticeSaying(CServerWait::ReplyText("Tcl_GroupStatistics"));
    runModal([this] {
        tick(D::IDC_PORT_GROUP);
        tick(D::IDC_MESSAGE_STATS);
        tick(D::IDC_SYSTEM_INFO);
        run();
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_TRUE(box(D::IDC_PORT_GROUP)->isChecked());
    });
    EXPECT_EQ(administrator.cancelled(), 1);
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"The Port Group Statistics report was not made: it was cancelled.\nThe reports ticked "
                          "after it were not run: Mailbox Message Statistics, System Information."});
    ASSERT_TRUE(RoundTrip(*m_session));
    EXPECT_EQ(m_simulator->commandTexts().size(), 2) << m_simulator->commandTexts().join('|').toStdString();
    EXPECT_EQ(sent("Tcl_GroupStatistics").size(), 1);
    EXPECT_TRUE(m_engine->Previews().isEmpty());
}

// Cancel in the progress of a long store rolls the run back: the table
// keeps the rows of the run before, no report is shown, the report ticked
// after it is not run, and the cancel is said naming both.
TEST_F(ReportOptionDlgTest, CancelWhileALongReplyIsStoredLeavesTheTableAsItWasAndEndsTheRun)
{
    runModal([this] {
        tick(D::IDC_MESSAGE_STATS);
        run();
    });
    const QStringList before = ReportRows(database(), "SELECT * FROM MAILBOXMESSAGE");
    ASSERT_FALSE(before.isEmpty());
    const qsizetype previews = m_engine->Previews().size();
    QString reply = QStringLiteral("Tcl_MailboxMessageStatReport");
    for (int box = 100000; box < 300000; ++box)
        reply += QStringLiteral(" {Mailbox %1 m_n_msgcnt 3 m_t_msgcnt 5}").arg(box);
    m_simulator->answerCommand("Tcl_MailboxMessageStatReportNoASR", reply);

    // The store is held until the Cancel is clicked: it cannot end first.
    CancelInHeldStep cancel("Storing Mailbox Message Statistics...");
    m_simulator->clearLog();
    m_boxes->answer(IDOK);
    runModal([this] {
        tick(D::IDC_MESSAGE_STATS);
        tick(D::IDC_SYSTEM_INFO);
        run();
    });
    EXPECT_EQ(cancel.Clicks(), 1);
    EXPECT_EQ(ReportRows(database(), "SELECT * FROM MAILBOXMESSAGE"), before);
    EXPECT_EQ(m_engine->Previews().size(), previews);
    EXPECT_EQ(m_boxes->texts(), QStringList{"The Mailbox Message Statistics report was not made: it was "
                                            "cancelled.\nThe reports ticked after it were not run: System "
                                            "Information."});
    EXPECT_TRUE(sent("Tcl_SystemInfoReport").isEmpty());
}

// Cancel in the progress of a report's layout ends the whole Run press as
// well: that report is not shown, the report ticked after it is not run,
// and the cancel is said naming both.
TEST_F(ReportOptionDlgTest, CancelInTheLayoutOfAReportEndsTheRun)
{
    const qsizetype previews = m_engine->Previews().size();
    m_simulator->clearLog();
    m_boxes->answer(IDOK);
    std::optional<CancelInHeldStep> cancel(std::in_place, "Laying out Mailbox Message Statistics...");
    runModal([this] {
        tick(D::IDC_MESSAGE_STATS);
        tick(D::IDC_SYSTEM_INFO);
        run();
        EXPECT_TRUE(m_dialog->isVisible());
    });
    EXPECT_EQ(cancel->Clicks(), 1);
    EXPECT_EQ(m_engine->Previews().size(), previews);
    EXPECT_EQ(m_boxes->texts(), QStringList{"The Mailbox Message Statistics report was not made: it was "
                                            "cancelled.\nThe reports ticked after it were not run: System "
                                            "Information."});
    ASSERT_TRUE(RoundTrip(*m_session));
    EXPECT_TRUE(sent("Tcl_SystemInfoReport").isEmpty());
}

TEST_F(ReportOptionDlgTest, AllEightReportsAreRunInTheirOrderAndPrintTheServersFigures)
{
    const int result = runModal([this] {
        for (int id : {D::IDC_INDIVIDUAL_PORT, D::IDC_PORT_GROUP, D::IDC_ALL_PORT, D::IDC_MAILBOX_CALLING,
                       D::IDC_MAILBOX_USAGE, D::IDC_MAILBOX_INFO, D::IDC_MESSAGE_STATS, D::IDC_SYSTEM_INFO})
            tick(id);
        run();
    });
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    EXPECT_EQ(result, IDOK);
    QStringList words;
    for (const QString &command : m_simulator->commandTexts())
        words << command.section(' ', 0, 1);
    EXPECT_EQ(words, (QStringList{"Tcl_PortStatistics {-1}", "Tcl_GroupStatistics {-1}", "Tcl_GroupStatistics {0}",
                                  "Tcl_MailboxInfoReportNoASR {-1}", "Tcl_MailboxStatisticsNoASR {-1}",
                                  "Tcl_MailboxStatistics {-1}", "Tcl_MailboxStatistics {-1}",
                                  "Tcl_MailboxMessageStatReportNoASR {-1}", "Tcl_SystemInfoReport",
                                  "Tcl_UAPropertiesReport {2147483646}", "Tcl_UAPropertiesReport {2147483644}",
                                  "Tcl_MailboxInfoReportNoASR {-1}"}));

    struct Shown {
        const char *title;
        QPoint at;
        const char *figures; // a pattern the PDF's text must hold
    };
    const Shown shown[] = {
        {"Individual Port Statistics", {70, 100}, "From 3/1/2001 To 3/15/2001[\\s\\S]*\\b1\\s+120\\s+14\\s+4440\\s+0\\b"},
        {"Port Group Statistics", {80, 120}, "Incoming\\s+1\\s*2\\s*3\\s*4\\s+350\\s+48"},
        {"All Port Statistics", {90, 140}, "Group 1\\s+42\\s+5\\s+0"},
        {"Mailbox Info and Status", {100, 160}, "101\\s+Bruno"},
        {"Mailbox Calling Statistics", {110, 180}, "\\b100\\s+3\\s+1\\s+0\\s+2\\s+1\\b"},
        {"Mailbox Usage Summary", {130, 220}, "\\b100\\s+100\\s+9\\s+7\\b"},
        {"Mailbox Message Statistics", {120, 200}, "\\b101\\s+0\\s+0\\s+12\\s+42\\s+504\\s+11/2/2026"},
        {"System Information", {140, 240},
         "Verbanta ES 5.2 \\(simulated\\)\\s+Generic DTMF\\s+11.2 GB free\\s+8[\\s\\S]*\\b330\\s+1\\s+3\\b"},
    };
    const QList<CReportPreviewWnd *> previews = m_engine->Previews();
    ASSERT_EQ(previews.size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(shown[i].title);
        EXPECT_EQ(previews[i]->windowTitle(), shown[i].title);
        EXPECT_EQ(previews[i]->geometry().topLeft(), shown[i].at);
        const QString pdf = m_folder.filePath(QStringLiteral("report%1.pdf").arg(i));
        ASSERT_TRUE(previews[i]->ExportPdf(pdf));
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8(shown[i].figures)))) << text.toStdString();
    }
}

// Eight previews open at once: each shows its own report on its first page,
// tiled as the Window menu tiles them, and closing one leaves the others
// painting their own pages.
TEST_F(ReportOptionDlgTest, SeveralPreviewsEachShowTheirOwnPagesUntilTheyAreClosed)
{
    runModal([this] {
        for (int id : {D::IDC_INDIVIDUAL_PORT, D::IDC_PORT_GROUP, D::IDC_ALL_PORT, D::IDC_MAILBOX_CALLING,
                       D::IDC_MAILBOX_USAGE, D::IDC_MAILBOX_INFO, D::IDC_MESSAGE_STATS, D::IDC_SYSTEM_INFO})
            tick(id);
        run();
    });
    struct Shown {
        const char *title;
        const char *figure; // a text of the first page's rows
    };
    const Shown shown[] = {
        {"Individual Port Statistics", "4440"}, {"Port Group Statistics", "Incoming"},
        {"All Port Statistics", "Group 1"},     {"Mailbox Info and Status", "Bruno"},
        {"Mailbox Calling Statistics", "100"},  {"Mailbox Usage Summary", "100"},
        {"Mailbox Message Statistics", "504"},  {"System Information", "Generic DTMF"},
    };
    QList<CReportPreviewWnd *> previews = m_engine->Previews();
    ASSERT_EQ(previews.size(), 8);
    const auto expectShowing = [&](int i) {
        SCOPED_TRACE(shown[i].title);
        EXPECT_EQ(previews[i]->windowTitle(), shown[i].title);
        const QStringList texts = PaintedTexts(*previews[i]);
        EXPECT_TRUE(texts.contains(shown[i].title)) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(shown[i].figure)) << texts.join('|').toStdString();
    };
    // Tiled: every window painted at a new size, the later ones last.
    for (int i = 0; i < 8; ++i)
        previews[i]->setGeometry(40 + (i % 4) * 300, 40 + (i / 4) * 360, 300, 360);
    for (int i = 0; i < 8; ++i)
        expectShowing(i);

    previews[3]->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_engine->Previews().size() == 7; }, 20000));
    previews.removeAt(3);
    for (int i = 0; i < 7; ++i) {
        previews[i]->resize(600, 500);
        SCOPED_TRACE(i);
        const int report = i < 3 ? i : i + 1;
        const QStringList texts = PaintedTexts(*previews[i]);
        EXPECT_TRUE(texts.contains(shown[report].title)) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(shown[report].figure)) << texts.join('|').toStdString();
    }
}

// Another program holds the report database locked: the dialog opens after
// one short wait, not one per table; Run says that the file is locked and
// what to do, asks the server nothing and keeps the dialog; once the file is
// free, Run runs the report.
TEST_F(ReportOptionDlgTest, ALockedDatabaseIsToldOfAtRunAndTheReportRunsOnceItIsFree)
{
    {
        CMailboxInfoTable table(database(), 1, 100);
        ASSERT_TRUE(table.EnsureTable());
    }
    LockingProgram other(database(), "EXCLUSIVE");
    ASSERT_TRUE(other.Holds());
    m_boxes->answer(IDOK);
    QElapsedTimer opening;
    opening.start();
    qint64 openedAfter = -1;
    const int result = runModal([&] {
        openedAfter = opening.elapsed();
        tick(D::IDC_MAILBOX_INFO);
        run();
        ASSERT_EQ(m_boxes->texts().size(), 1);
        EXPECT_EQ(m_boxes->texts()[0], QStringLiteral("Couldn't open database--Exception: The report database %1 "
                                                      "is locked by another program. Close "
                                                      "that program, or wait until it has finished with the file, "
                                                      "and try again.")
                                           .arg(database()));
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_TRUE(box(D::IDC_MAILBOX_INFO)->isChecked());
        EXPECT_TRUE(m_simulator->commandTexts().isEmpty());
        other.Release();
        run();
    });
    // Eight waits of the old kind took 40 s.
    EXPECT_LT(openedAfter, 4 * CReportsDatabase::BusyWaitMs);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_boxes->texts().size(), 1) << m_boxes->texts().join('|').toStdString();
    EXPECT_EQ(sent("Tcl_MailboxInfoReportNoASR").size(), 1);
    ASSERT_EQ(m_engine->Previews().size(), 1);
    EXPECT_TRUE(PaintedTexts(*m_engine->Previews()[0]).contains("Bruno"));
}

// Report databases that cannot be used, and what Run says of each: the
// step, then SQLite's reason ("%1" the file).
struct BadDatabase {
    const char *name;
    void (*make)(const QString &path);
    const char *said;
};

const BadDatabase kBadDatabases[] = {
    {"RandomBytes", WriteNoDatabase,
     "Couldn't open database--Exception: %1 is not a report database: file is not a database"},
    {"AnotherProgramsSqliteFile", WriteAnotherProgramsDatabase,
     "Couldn't open database--Exception: %1 is not a report database; it is not used."},
    {"AReportDatabaseCutShort", MakeCutShortReportDatabase,
     "Couldn't open database--Exception: %1 is damaged: database disk image is malformed"},
};

// Run with a report database that cannot be used: SQLite's reason, once,
// before the server is asked anything; the dialog stays with its choices and
// the file as it was. Run goes on once the file is put right.
TEST_F(ReportOptionDlgTest, ABadReportDatabaseIsToldOfWithItsReasonBeforeTheServerIsAsked)
{
    for (const BadDatabase &bad : kBadDatabases) {
        SCOPED_TRACE(bad.name);
        QFile::remove(database());
        bad.make(database());
        const QByteArray before = ReportFileBytes(database());
        ASSERT_FALSE(before.isEmpty());
        m_simulator->clearLog();
        m_boxes.reset();
        m_boxes = std::make_unique<MessageBoxScript>();
        m_boxes->answer({IDOK, IDOK});
        const int result = runModal([&] {
            tick(D::IDC_MAILBOX_INFO);
            tick(D::IDC_SYSTEM_INFO);
            run();
            ASSERT_EQ(m_boxes->transcript().size(), 1u);
            EXPECT_EQ(m_boxes->transcript()[0].text, QString::fromUtf8(bad.said).arg(database()));
            EXPECT_EQ(m_boxes->transcript()[0].type, UINT(MB_OK | MB_ICONEXCLAMATION));
            EXPECT_TRUE(m_dialog->isVisible());
            EXPECT_TRUE(box(D::IDC_MAILBOX_INFO)->isChecked());
            EXPECT_TRUE(m_simulator->commandTexts().isEmpty()) << m_simulator->commandTexts().join('|').toStdString();
            EXPECT_EQ(ReportFileBytes(database()), before);

            // Put right while the dialog is open: the next Run runs.
            ASSERT_TRUE(QFile::remove(database()));
            run();
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(m_boxes->transcript().size(), 1u);
        EXPECT_EQ(sent("Tcl_MailboxInfoReportNoASR").size(), 2); // one for each report
        EXPECT_EQ(sent("Tcl_SystemInfoReport").size(), 1);
        EXPECT_EQ(m_engine->Previews().size(), 2);
        for (CReportPreviewWnd *preview : m_engine->Previews())
            delete preview;
        m_dialog.reset();
    }
}

// A newer program's report database, whose tables have a column more: the
// dialog opened, and left by Cancel with nothing run, changes nothing of
// them, rows and all, and keeps no copy.
TEST_F(ReportOptionDlgTest, OpeningAndCancellingLeaveANewerProgramsTablesAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(MakeNewerProgramsMailboxInfo(database()));
    ExecReportSql(database(), "CREATE TABLE SYSTEMINFO (\"Software Version\" TEXT, \"Licence\" TEXT);"
                              "INSERT INTO SYSTEMINFO VALUES ('6.0', 'site');");
    const int result = runModal([&] {
        EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
        QTest::mouseClick(button(IDCANCEL), Qt::LeftButton);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo(database()).dir().entryList({"Reports.kept-*"}, QDir::Files).isEmpty());
    EXPECT_EQ(ReportRows(database(), "SELECT Mailbox, Language FROM MAILBOXINFO"), QStringList{"100|Gaelic"});
    EXPECT_EQ(ReportRows(database(), "SELECT * FROM SYSTEMINFO"), QStringList{"6.0|site"});
    EXPECT_TRUE(m_simulator->commandTexts().isEmpty());
}

// The same database run: before the run's tables are built afresh the file
// is copied beside the database, and the dialog says so once, naming the
// copy, for the tables of the reports ticked; the copy holds the newer
// program's values, a table no report ticked keeps its own, and the
// reports run.
TEST_F(ReportOptionDlgTest, ANewerProgramsTablesARunNeedsAreKeptInACopyToldOfOnce)
{
    ASSERT_NO_FATAL_FAILURE(MakeNewerProgramsMailboxInfo(database()));
    ExecReportSql(database(), "CREATE TABLE SYSTEMINFO (\"Software Version\" TEXT, \"Licence\" TEXT);"
                              "INSERT INTO SYSTEMINFO VALUES ('6.0', 'site');"
                              "CREATE TABLE PORTLOG (\"Port Number\" INTEGER, \"Port Name\" TEXT);"
                              "INSERT INTO PORTLOG VALUES (1, 'front desk');");
    m_boxes->answer({IDOK, IDOK});
    const int result = runModal([&] {
        EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
        tick(D::IDC_MAILBOX_INFO);
        tick(D::IDC_SYSTEM_INFO);
        run();
    });
    EXPECT_EQ(result, IDOK);
    const QStringList kept = QFileInfo(database()).dir().entryList({"Reports.kept-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString copy = QFileInfo(database()).dir().filePath(kept[0]);
    ASSERT_EQ(m_boxes->transcript().size(), 1u) << m_boxes->texts().join('|').toStdString();
    EXPECT_EQ(m_boxes->transcript()[0].text,
              QStringLiteral("The report database %1 held MAILBOXINFO, SYSTEMINFO with other columns than this "
                             "program's, perhaps from a newer version of it; they were built afresh, empty.\nThe "
                             "file as it was is kept beside it as %2.")
                  .arg(database(), kept[0]));
    EXPECT_EQ(m_boxes->transcript()[0].type, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(ReportRows(copy, "SELECT Mailbox, Language FROM MAILBOXINFO"), QStringList{"100|Gaelic"});
    EXPECT_EQ(ReportRows(copy, "SELECT * FROM SYSTEMINFO"), QStringList{"6.0|site"});
    EXPECT_EQ(sent("Tcl_SystemInfoReport").size(), 1);
    EXPECT_EQ(ReportRows(database(), "SELECT Name1 FROM MAILBOXINFO WHERE Mailbox = 101"), QStringList{"Bruno"});
    EXPECT_EQ(ReportRows(database(), "SELECT count(*) FROM pragma_table_info('SYSTEMINFO')"), QStringList{"10"});
    EXPECT_EQ(ReportRows(database(), "SELECT * FROM PORTLOG"), QStringList{"1|front desk"});
    EXPECT_EQ(m_engine->Previews().size(), 2);
}

// A newer program's large report database, whose copy takes many steps.
// Cancel clicked in the progress of the run's opening, while the copy goes,
// leaves the file byte for byte, no copy or part of one beside it, asks
// the server nothing, and says so. Run opens it again through the same
// progress: the copy is kept and told of once, the table is built afresh,
// and the report runs.
TEST_F(ReportOptionDlgTest, CancelWhileTheDatabaseIsCopiedLeavesItAsItWasAndRunOpensItAgain)
{
    ASSERT_NO_FATAL_FAILURE(MakeLargeNewerProgramsDatabase(database(), 20000));
    const QDir folder = QFileInfo(database()).dir();
    m_boxes->answer({IDOK, IDOK});
    const int result = runModal([&] {
        ASSERT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
        const QByteArray before = ReportFileBytes(database());
        const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
        tick(D::IDC_MAILBOX_INFO);
        {
            CancelInHeldStep cancel("Opening the report database...", "report-database-opening");
            run();
            EXPECT_EQ(cancel.Clicks(), 1);
        }
        ASSERT_EQ(m_boxes->transcript().size(), 1u);
        EXPECT_EQ(m_boxes->transcript()[0].text,
                  "The report database " + database() + " was not opened: opening it was cancelled.");
        EXPECT_EQ(m_boxes->transcript()[0].type, UINT(MB_OK | MB_ICONINFORMATION));
        EXPECT_EQ(ReportFileBytes(database()), before);
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), files);
        EXPECT_TRUE(m_simulator->commandTexts().isEmpty());
        run();
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(m_boxes->texts().size(), 2) << m_boxes->texts().join('|').toStdString();
    const QStringList kept = folder.entryList({"Reports.kept-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(m_boxes->texts()[1],
              QStringLiteral("The report database %1 held MAILBOXINFO with other columns than this program's, "
                             "perhaps from a newer version of it; they were built afresh, empty.\nThe file as it "
                             "was is kept beside it as %2.")
                  .arg(database(), kept[0]));
    EXPECT_EQ(ReportRows(folder.filePath(kept[0]), "SELECT count(*) FROM NEWER"), QStringList{"20000"});
    EXPECT_EQ(ReportRows(folder.filePath(kept[0]), "SELECT Mailbox, Language FROM MAILBOXINFO"),
              QStringList{"100|Gaelic"});
    EXPECT_EQ(sent("Tcl_MailboxInfoReportNoASR").size(), 1);
    EXPECT_EQ(ReportRows(database(), "SELECT Name1 FROM MAILBOXINFO WHERE Mailbox = 101"), QStringList{"Bruno"});
}

// The same database on a disk that takes no more than 1 KiB of a new file
// (the file writer's test hook): no copy can be kept, so nothing is built
// afresh. Run says why, with the file's name, before the server is asked;
// the file stays byte for byte, the newer program's row with it. Once the
// disk has room, the next Run keeps the copy and runs.
TEST_F(ReportOptionDlgTest, ANewerProgramsTablesWhoseCopyCannotBeKeptStayAsTheyWereAndRunSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(MakeNewerProgramsMailboxInfo(database()));
    const QDir folder = QFileInfo(database()).dir();
    m_boxes->answer({IDOK, IDOK});
    setenv("VERBANTA_TEST_DISK_FULL_AFTER", "1024", 1);
    const int result = runModal([&] {
        EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
        const QByteArray before = ReportFileBytes(database());
        tick(D::IDC_MAILBOX_INFO);
        run();
        ASSERT_EQ(m_boxes->texts().size(), 1);
        const QString said = m_boxes->texts()[0];
        const QStringList lines = said.split('\n');
        ASSERT_EQ(lines.size(), 3) << said.toStdString();
        EXPECT_EQ(lines[0], "Couldn't delete the table--Exception: " + database() +
                                " holds report tables of other columns, which this program builds afresh, but no "
                                "copy of the file could be kept beside it:");
        EXPECT_TRUE(lines[1].startsWith("The file " + folder.filePath("Reports.kept-"))) << said.toStdString();
        EXPECT_TRUE(lines[1].endsWith(".MDB could not be written: No space left on device.")) << said.toStdString();
        EXPECT_EQ(lines[2], "Nothing was changed.");
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_TRUE(m_simulator->commandTexts().isEmpty()) << m_simulator->commandTexts().join('|').toStdString();
        EXPECT_EQ(ReportFileBytes(database()), before);
        EXPECT_EQ(ReportRows(database(), "SELECT Mailbox, Language FROM MAILBOXINFO"), QStringList{"100|Gaelic"});
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(database()).fileName()});

        unsetenv("VERBANTA_TEST_DISK_FULL_AFTER");
        run();
    });
    unsetenv("VERBANTA_TEST_DISK_FULL_AFTER");
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_TRUE(m_boxes->texts()[1].startsWith("The report database " + database() + " held MAILBOXINFO"));
    const QStringList kept = folder.entryList({"Reports.kept-*.MDB"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(ReportRows(folder.filePath(kept[0]), "SELECT Mailbox, Language FROM MAILBOXINFO"),
              QStringList{"100|Gaelic"});
    EXPECT_EQ(sent("Tcl_MailboxInfoReportNoASR").size(), 1);
}

TEST_F(ReportOptionDlgTest, ADateThatDoesNotParseIsRefusedWhenItsEditLosesTheFocus)
{
    m_boxes->answer(IDOK);
    runModal([this] {
        type(D::IDC_PORT_GROUP_FROM, "letters");
        type(D::IDC_PORT_GROUP_TO, "");
        ASSERT_EQ(m_boxes->texts(), QStringList{"Invalid Date!!! Please try again!!"});
        EXPECT_TRUE(edit(D::IDC_PORT_GROUP_FROM)->text().isEmpty());
        EXPECT_TRUE(edit(D::IDC_PORT_GROUP_FROM)->hasFocus());
        // An empty edit is never refused, nor a date.
        type(D::IDC_PORT_GROUP_FROM, "3/1/2001");
        type(D::IDC_PORT_GROUP_TO, "");
        type(D::IDC_PORT_GROUP_FROM, "");
        EXPECT_EQ(m_boxes->texts().size(), 1);
    });
}

// A date that does not parse, left for each place the focus can go while the
// dialog is active: another field refuses it there, and so do Run and Enter
// in the edit, once, before anything is asked of the server (no report runs
// for another date); Cancel and another window do not check it.
TEST_F(ReportOptionDlgTest, ABadDateIsRefusedWhenLeftForAnotherFieldOrRun)
{
    const QString refusal = "Invalid Date!!! Please try again!!";
    struct Leave {
        const char *where;
        std::function<void()> leave;
        QStringList shown;
        int result;
        QStringList ran;
    };
    QWidget elsewhere;
    const Leave leaves[] = {
        {"another field", [this] { edit(D::IDC_PORT_GROUP_TO)->setFocus(); }, {refusal}, -1, {}},
        {"Run", [this] { run(); }, {refusal}, -1, {}},
        {"Enter", [this] { QTest::keyClick(edit(D::IDC_PORT_GROUP_FROM), Qt::Key_Return); }, {refusal}, -1, {}},
        {"Cancel", [this] { QTest::mouseClick(button(IDCANCEL), Qt::LeftButton); }, {}, IDCANCEL, {}},
        {"another window",
         [&] { activateElsewhere(elsewhere); },
         {},
         -1,
         {}},
    };
    for (const Leave &leave : leaves) {
        m_simulator->clearLog();
        // One answer more than expected: a second box would show in the transcript.
        m_boxes->answer({IDOK, IDOK});
        const int result = runModal([&] {
            tick(D::IDC_PORT_GROUP);
            type(D::IDC_PORT_GROUP_FROM, "letters");
            leave.leave();
            if (!m_dialog->isVisible())
                return;
            EXPECT_EQ(m_boxes->texts(), leave.shown) << leave.where;
            EXPECT_EQ(edit(D::IDC_PORT_GROUP_FROM)->text(), leave.shown.isEmpty() ? "letters" : "") << leave.where;
            if (!leave.shown.isEmpty()) {
                EXPECT_EQ(QApplication::focusWidget(), edit(D::IDC_PORT_GROUP_FROM)) << leave.where;
            }
        });
        elsewhere.hide();
        EXPECT_EQ(result, leave.result) << leave.where;
        EXPECT_EQ(m_boxes->texts(), leave.shown) << leave.where;
        EXPECT_EQ(sent("Tcl_GroupStatistics"), leave.ran) << leave.where;
        m_boxes.reset();
        m_boxes = std::make_unique<MessageBoxScript>();
    }
}

// Only the dates of the reports to run are read: a bad date beside a report
// not checked stops nothing.
TEST_F(ReportOptionDlgTest, ABadDateOfAReportNotCheckedDoesNotHoldTheRun)
{
    const int result = runModal([this] {
        type(D::IDC_PORT_GROUP_FROM, "3/1/2001");
        tick(D::IDC_PORT_GROUP);
        edit(D::IDC_ALL_PORT_FROM)->setFocus();
        QTest::keyClicks(edit(D::IDC_ALL_PORT_FROM), "letters");
        run();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    EXPECT_EQ(sent("Tcl_GroupStatistics"), QStringList{"Tcl_GroupStatistics {-1} {00 1 2 2001} {-1}"});
}

TEST_F(ReportOptionDlgTest, TheCloseBoxEndsLikeOkWithoutRunningAndCancelCancels)
{
    EXPECT_EQ(runModal([this] {
                  tick(D::IDC_SYSTEM_INFO);
                  m_dialog->close();
              }),
              IDOK);
    EXPECT_EQ(runModal([this] {
                  tick(D::IDC_SYSTEM_INFO);
                  QTest::mouseClick(button(IDCANCEL), Qt::LeftButton);
              }),
              IDCANCEL);
    EXPECT_TRUE(m_simulator->commandTexts().isEmpty());
}

} // namespace
