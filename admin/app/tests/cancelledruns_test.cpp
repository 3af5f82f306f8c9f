// Every long run the program makes of many server commands, met with a
// server that holds one of its replies back for a minute. The run is
// started from the frame's menu as the administrator starts it, Cancel is
// pressed where the wait shows (the notice of a wait on the interface
// thread, the progress of a work off it, or the run's own dialog), and:
// - the wait ends at once, long before the server would answer;
// - the run says that it was cancelled, never as a value, a refusal or a
//   success;
// - the run stops whole: no command of the run follows the held one at the
//   server (its log read once every link of the run has ended and the
//   application's link has made a round trip).
// The runs were found from the code: the loops that send a command an
// element (create, copy and delete over a range, Generate Reports' event
// maps, the IVR list's event maps) and the runs of several commands
// (Generate Reports, Report Option).
#include "admin/app/tests/frametestbase.h"

#include "admin/app/commandids.h"
#include "admin/reports/reportengine.h"
#include "admin/reports/reportoptiondlg.h"
#include "admin/reports/templates/reporttemplatefile.h"
#include "admin/reports/templates/reporttemplatekind.h"
#include "admin/reports/templates/runreport.h"
#include "admin/session/serverwait.h"
#include "admin/session/zeltsession.h"
#include "admin/testsupport/cancelinheldstep.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/waitnotice.h"
#include "admin/uatools/agents/ivruseragentsdlg.h"
#include "admin/uatools/ranges/copyuseragentdlg.h"
#include "admin/uatools/ranges/createprogressdlg.h"
#include "admin/uatools/ranges/createuseragentdlg.h"
#include "admin/uatools/ranges/deleteprogressdlg.h"
#include "admin/uatools/ranges/deleteuseragentsdlg.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <optional>
#include <ostream>

namespace {

// The server holds the reply this long; a run that waits for it is no run
// that ended at the Cancel.
constexpr int kHeldMs = 60000;

enum class CancelIn { Notice, Progress, RunDialog };

class CancelledRuns;

struct LongRun {
    const char *name;
    int command;
    // The first word of the command whose reply is held.
    const char *held;
    CancelIn where;
    // The progress's label, for a run cancelled in its progress.
    const char *progress;
    // Data, templates and the run's dialogs, scripted before the run.
    std::function<void(CancelledRuns &)> setUp;
    // Every message box of the run, in order.
    QStringList said;
    // A range run's status at its end.
    const char *status;
    // The commands of the run: none of them may follow the held one.
    const char *runCommands;
};

void PrintTo(const LongRun &row, std::ostream *out)
{
    *out << row.name;
}

class CancelledRuns : public FrameTestBase, public testing::WithParamInterface<LongRun> {
public:
    DialogScript &dialogs() { return m_dialogs; }
    MessageBoxScript &boxes() { return *m_boxes; }
    testserver::SimulatorProcess &server() { return *m_server; }
    // Types `text` into the edit `id` of `dialog`, as the user does.
    template <class Dialog> static void type(Dialog *dialog, int id, const QString &text)
    {
        auto *edit = dialog->template GetDlgItem<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Clicks `id` of `dialog` from the event loop, once `dialog` is the top
    // window that takes input, so that what the click opens is scripted.
    template <class Dialog> static void clickWhenOnTop(Dialog *dialog, int id)
    {
        QTimer::singleShot(0, dialog, [dialog, id] {
            if (QApplication::activeModalWidget() == dialog)
                QTest::mouseClick(dialog->template GetDlgItem<QPushButton>(id), Qt::LeftButton);
            else
                clickWhenOnTop(dialog, id);
        });
    }
    // The progress dialog of a run over a range: Cancel once the held
    // command has reached the server; its status at the run's end kept.
    template <class Progress> void cancelInTheRunDialog()
    {
        m_dialogs.on<Progress>([this](Progress *progress) {
            ASSERT_TRUE(WaitFor([this] { return heldReceived(); }));
            DrainPostedEvents();
            QTest::mouseClick(progress->template GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton);
            EXPECT_TRUE(WaitFor([progress] { return !progress->IsRunning(); }));
            m_status = progress->template GetDlgItem<QPlainTextEdit>(Progress::IDC_STATUS)->toPlainText();
        });
    }
    // A report template in the report folder, the only one there, placing
    // `keys` in columns 1, 2, ...
    void writeOnlyTemplate(const QString &name, const QString &extension, const QStringList &keys)
    {
        const QDir folder(m_app->GetReportEngine().TemplateFolder());
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        for (const QString &file : folder.entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(folder.filePath(file)));
        const auto rows = CReportTemplateKinds::ColumnsOf(extension);
        std::vector<int> columns(rows.size(), 0);
        for (int i = 0; i < keys.size(); ++i)
            for (size_t row = 0; row < rows.size(); ++row)
                if (keys[i] == QLatin1String(rows[row].key))
                    columns[row] = i + 1;
        QString error;
        ASSERT_TRUE(CReportTemplateFile::Write(folder.filePath(name + '.' + extension), rows, columns, error))
            << error.toStdString();
    }
    // Generate Reports over the boxes `first` to `last`.
    void generateReports(int first, int last)
    {
        m_dialogs.on<CRunReport>([first, last](CRunReport *dialog) {
            type(dialog, CRunReport::IDC_FIRST_ID, QString::number(first));
            type(dialog, CRunReport::IDC_LAST_ID, QString::number(last));
            clickWhenOnTop(dialog, IDOK);
        });
    }
    bool heldReceived() const
    {
        const QString word = QString::fromLatin1(GetParam().held);
        for (const QString &text : m_server->commandTexts())
            if (text.section(u' ', 0, 0).trimmed() == word)
                return true;
        return false;
    }

    QString m_status; // a range run's status at its end
};

TEST_P(CancelledRuns, CancelEndsTheWaitAtOnceSaysSoAndStopsTheWholeRun)
{
    const LongRun &run = GetParam();
    m_server->setAccount(QStringLiteral("boss"), QStringLiteral("boss-pw"), 0x80FFFFFF, QStringLiteral("All"));
    CSessionSettings settings = patientSettings();
    settings.waitNoticeDelayMs = 200;
    m_app = std::make_unique<CAdminApp>(settings);
    AnswerLogin(m_dialogs, m_server->host(), QStringLiteral("boss"), QStringLiteral("boss-pw"));
    ASSERT_TRUE(m_app->Login());
    ASSERT_TRUE(m_app->GetReportEngine().Open());
    m_frame = std::make_unique<CMainFrame>();
    ASSERT_TRUE(m_frame->LoadFrame(m_app->MainMenuId()));
    m_frame->resize(1000, 700);
    m_frame->show();
    ASSERT_NO_FATAL_FAILURE(run.setUp(*this));
    // A question (the count to delete) is answered Yes, every other box OK.
    for (const QString &text : run.said)
        m_boxes->answer(text.endsWith(u'?') ? IDYES : IDOK);
    m_server->clearLog();
    m_server->delayNextReply(kHeldMs, QString::fromLatin1(run.held));

    std::optional<WaitNoticeCanceller> notice;
    std::optional<ProgressCanceller> progress;
    if (run.where == CancelIn::Notice) {
        notice.emplace();
        notice->OnlyTheFirstNoticeSaying(CServerWait::ReplyText(run.held));
    } else if (run.where == CancelIn::Progress) {
        progress.emplace(QString::fromLatin1(run.progress));
    }
    QElapsedTimer ran;
    ran.start();
    ASSERT_NO_FATAL_FAILURE(openFromMenu(run.command));
    // A run in a window that stays (a list) has ended once it said so.
    EXPECT_TRUE(WaitFor([&] { return m_boxes->texts().size() >= run.said.size(); }));
    const qint64 ms = ran.elapsed();
    EXPECT_LT(ms, kHeldMs / 2) << "the run waited for the server's answer";
    if (notice) {
        EXPECT_EQ(notice->cancelled(), 1);
    }
    if (progress) {
        EXPECT_EQ(progress->Clicks(), 1);
    }

    EXPECT_EQ(m_boxes->texts(), run.said);
    EXPECT_EQ(m_status, QString::fromUtf8(run.status ? run.status : ""));
    // Said as cancelled: never as the session's stand-in reply, the
    // server's refusal, a failure or a success of the agent in hand.
    QStringList told = m_boxes->texts();
    told << m_status;
    for (const QString &text : told)
        for (const char *wrong : {"!ERROR", "The server's reason", "could not be created", "could not be deleted",
                                  "Created one", "Deleted one"})
            EXPECT_FALSE(text.contains(QLatin1String(wrong))) << text.toStdString();
    EXPECT_TRUE(told.join(u'\n').contains(QStringLiteral("cancelled")));

    // Every window of the run gone, its links ended at the server, and the
    // application's link around once: all the run sent is in the log.
    m_boxes->answer({IDOK, IDOK});
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != m_frame.get() && window->isVisible() && !window->inherits("QMenu"))
            window->close();
    EXPECT_TRUE(WaitFor([this] { return m_server->connectionCount() == 1; }));
    ASSERT_TRUE(RoundTrip(*m_app->GetSession()));
    const QStringList sent = m_server->commandTexts();
    const QRegularExpression ofTheRun(QString::fromLatin1(run.runCommands));
    qsizetype held = -1;
    for (qsizetype i = 0; i < sent.size() && held < 0; ++i)
        if (sent[i].section(u' ', 0, 0).trimmed() == QLatin1String(run.held))
            held = i;
    ASSERT_GE(held, 0);
    EXPECT_EQ(sent.mid(held + 1).filter(ofTheRun), QStringList()) << "sent after the held command";
    RecordProperty("ms_from_menu_to_end", int(ms));
}

// The demo company holds boxes 2000 to 2319 and one IVR agent, 400.
const LongRun kRuns[] = {
    {"CreateMailboxes",
     ID_CREATE_UA_MAILBOX,
     "CreateUAFromAdmin",
     CancelIn::RunDialog,
     nullptr,
     [](CancelledRuns &t) {
         t.dialogs().on<CCreateUserAgentDlg>([](CCreateUserAgentDlg *d) {
             CancelledRuns::type(d, CCreateUserAgentDlg::IDC_RANGE, QStringLiteral("3600-3602"));
             CancelledRuns::clickWhenOnTop(d, IDOK);
         });
         t.cancelInTheRunDialog<CCreateProgressDlg>();
     },
     {"Create operation not complete, cancelled by user!\nCreated 0 user agents.\nThe wait for the answer was "
      "cancelled.\nIt is not known whether user agent 3600 was created."},
     "Created 0 user agents.\nThe wait for the answer was cancelled.\nIt is not known whether user agent 3600 was "
     "created.",
     "^CreateUAFromAdmin "},
    {"CopyUserAgent",
     ID_COPY_UA,
     "CreateUAFromAdmin",
     CancelIn::RunDialog,
     nullptr,
     [](CancelledRuns &t) {
         t.dialogs().on<CCopyUserAgentDlg>([](CCopyUserAgentDlg *d) {
             CancelledRuns::type(d, CCopyUserAgentDlg::IDC_FROM, QStringLiteral("100"));
             CancelledRuns::type(d, CCopyUserAgentDlg::IDC_TO, QStringLiteral("3600-3602"));
             CancelledRuns::clickWhenOnTop(d, IDOK);
         });
         t.cancelInTheRunDialog<CCreateProgressDlg>();
     },
     {"Create operation not complete, cancelled by user!\nCreated 0 user agents.\nThe wait for the answer was "
      "cancelled.\nIt is not known whether user agent 3600 was created."},
     "Created 0 user agents.\nThe wait for the answer was cancelled.\nIt is not known whether user agent 3600 was "
     "created.",
     "^CreateUAFromAdmin "},
    {"DeleteUserAgents",
     ID_DELETE_UAS,
     "DeleteUA",
     CancelIn::RunDialog,
     nullptr,
     [](CancelledRuns &t) {
         t.dialogs().on<CDeleteUserAgentsDlg>([](CDeleteUserAgentsDlg *d) {
             CancelledRuns::type(d, CDeleteUserAgentsDlg::IDC_RANGE, QStringLiteral("2000-2002"));
             CancelledRuns::clickWhenOnTop(d, IDOK);
         });
         t.cancelInTheRunDialog<CDeleteProgressDlg>();
     },
     {"Delete 3 user agents?", "Delete operation not complete, cancelled by user!\nDeleted 0 user agents. \nThe "
                               "wait for the answer was cancelled.\nIt is not known whether user agent 2000 was "
                               "deleted."},
     "Deleted 0 user agents. \nThe wait for the answer was cancelled.\nIt is not known whether user agent 2000 "
     "was deleted.",
     "^(UAHasChildren|DeleteUA) "},
    {"GenerateReportsQuery",
     ID_RUN_REPORT,
     "Tcl_MailboxReport",
     CancelIn::Notice,
     nullptr,
     [](CancelledRuns &t) {
         ASSERT_NO_FATAL_FAILURE(t.writeOnlyTemplate(QStringLiteral("Desk"), QStringLiteral("vmb"), {"Mailbox"}));
         t.generateReports(2000, 2010);
     },
     {"The Mailbox Report Option2 report was not made: it was cancelled."},
     nullptr,
     "^(Tcl_MailboxReport|AllUA|GetEventMaps4Event|GetEventMap) "},
    {"GenerateReportsAgents",
     ID_RUN_REPORT,
     "AllUA",
     CancelIn::Notice,
     nullptr,
     [](CancelledRuns &t) {
         ASSERT_NO_FATAL_FAILURE(
             t.writeOnlyTemplate(QStringLiteral("Desk"), QStringLiteral("vmb"), {"Mailbox", "RNA"}));
         t.generateReports(2000, 2010);
     },
     {"The Mailbox Report Option2 report was not made: it was cancelled."},
     nullptr,
     "^(Tcl_MailboxReport|AllUA|GetEventMaps4Event|GetEventMap) "},
    {"GenerateReportsEventMaps",
     ID_RUN_REPORT,
     "GetEventMaps4Event",
     CancelIn::Progress,
     "Reading Mailbox Report Option2...",
     [](CancelledRuns &t) {
         ASSERT_NO_FATAL_FAILURE(
             t.writeOnlyTemplate(QStringLiteral("Chains"), QStringLiteral("vmb"), {"Mailbox", "RNA", "MENU1"}));
         t.generateReports(2000, 2010);
     },
     {"The Mailbox Report Option2 report was not made: it was cancelled."},
     nullptr,
     "^(Tcl_MailboxReport|AllUA|GetEventMaps4Event|GetEventMap) "},
    {"GenerateReportsAmis",
     ID_RUN_REPORT,
     "Tcl_UAPropertiesReport",
     CancelIn::Notice,
     nullptr,
     [](CancelledRuns &t) {
         ASSERT_NO_FATAL_FAILURE(
             t.writeOnlyTemplate(QStringLiteral("Gateways"), QStringLiteral("ams"), {"Mailbox", "COS"}));
         t.generateReports(0, 99999999);
     },
     {"The Report AMIS User Agent report was not made: it was cancelled."},
     nullptr,
     "^Tcl_UAPropertiesReport "},
    {"ReportOption",
     ID_REPORT_OPTION1,
     "Tcl_GroupStatistics",
     CancelIn::Notice,
     nullptr,
     [](CancelledRuns &t) {
         t.dialogs().on<CReportOptionDlg>([](CReportOptionDlg *d) {
             for (int box :
                  {CReportOptionDlg::IDC_PORT_GROUP, CReportOptionDlg::IDC_MESSAGE_STATS, CReportOptionDlg::IDC_SYSTEM_INFO})
                 QTest::mouseClick(d->GetDlgItem<QCheckBox>(box), Qt::LeftButton, {}, QPoint(8, 6));
             QTest::mouseClick(d->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
             // The dialog stays with its choices for another Run.
             EXPECT_TRUE(d->isVisible());
             EXPECT_TRUE(d->GetDlgItem<QCheckBox>(CReportOptionDlg::IDC_PORT_GROUP)->isChecked());
             QTest::mouseClick(d->GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton);
         });
     },
     {"The Port Group Statistics report was not made: it was cancelled.\nThe reports ticked after it were not "
      "run: Mailbox Message Statistics, System Information."},
     nullptr,
     "^Tcl_"},
    {"IvrAgentList",
     ID_EDIT_UA_IVR,
     "GetEventMaps4UA",
     CancelIn::Notice,
     nullptr,
     [](CancelledRuns &t) {
         t.server().seed(QStringLiteral("ua 401 -parent 2147483645 {&Comment second}\n"
                                         "ua 402 -parent 2147483645 {&Comment third}"));
     },
     {"The event maps of User Agent 400 could not be read: The wait for the answer was cancelled.\nThe event "
      "maps of the agents after it are not read."},
     nullptr,
     "^GetEventMaps4UA "},
};

INSTANTIATE_TEST_SUITE_P(Runs, CancelledRuns, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<LongRun> &row) { return std::string(row.param.name); });

} // namespace
