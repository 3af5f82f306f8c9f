// Windows over what grows with a site, against the server simulator: two
// statistics reports of 100 000 rows stored into the report database and
// shown (Individual Port, Mailbox Info and Status), Report Option opened on
// a report database of 200 MB, Manage Administrators
// opened on 100 000 accounts and on a few of which one has a name of 2 MB,
// and the port status window fed pushed port
// lines from the link's receiving side as fast as a thread can hand them
// over, far faster than the window draws them. Printed for each: the time
// it took, the longest the user-interface thread went without handling a
// 5 ms timer (the bound: 100 ms) and, for the port lines, how many lines
// were fed and handed to the window, and the peak of the process's memory
// against its size before the flood. The idle floor (the same timer on an
// idle interface thread) is measured in the same run.
//   admin_largesite_bench [rounds [only]]   (default 1 of each; only the
//   cases whose names contain `only`)
#include "admin/app/adminapp.h"
#include "admin/app/administratorlistdlg.h"
#include "admin/app/logindlg.h"
#include "admin/ports/portrowlist.h"
#include "admin/ports/portstatusview.h"
#include "admin/reports/db/mailboxinfotable.h"
#include "admin/reports/reportengine.h"
#include "admin/reports/reportoptiondlg.h"
#include "admin/reports/reportpages.h"
#include "admin/reports/reportpreviewwnd.h"
#include "admin/session/zeltsession.h"
#include "admin/widgets/colorlistctrl.h"
#include "platform/msgbox/messageboxscript.h"
#include "scripts/bench/benchapplication.h"
#include "scripts/bench/interfacegapmeter.h"
#include "scripts/bench/measuredwork.h"
#include "scripts/bench/processmemory.h"
#include "scripts/bench/simulatorlogin.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include <sqlite3.h>

namespace {

constexpr int kRows = 100000;
constexpr qint64 kBoundMs = 100;

int g_status = 0;

void Print(const char *name, const Measured &measured, const QString &more = QString())
{
    std::printf("%-34s %7lld ms  longest UI gap %4lld ms (bound %lld ms)%s  %s\n", name,
                static_cast<long long>(measured.ms), static_cast<long long>(measured.longestGapMs),
                static_cast<long long>(kBoundMs), measured.longestGapMs > kBoundMs ? "  OVER" : "",
                qPrintable(more));
    std::fflush(stdout);
    if (measured.longestGapMs > kBoundMs)
        g_status = 2;
}

// --- reports ---------------------------------------------------------------------

QString PortStatisticsReply()
{
    QString reply = QStringLiteral("Tcl_PortStatistics");
    for (int port = 1; port <= kRows; ++port)
        reply += QStringLiteral(" {Port %1 p_cnt_in %2 p_cnt_out %3 p_t_busy %4 p_c_outofsvc %5}")
                     .arg(port)
                     .arg(port % 500)
                     .arg(port % 70)
                     .arg(port % 5000)
                     .arg(port % 2);
    return reply;
}

QString MailboxInfoReply()
{
    QString reply = QStringLiteral("Tcl_MailboxInfoReport");
    for (int box = 100000; box < 100000 + kRows; ++box)
        reply += QStringLiteral(" {Mailbox %1 &Name1 Name%1 &Name2 Family m_cos 10 m_namerec yes "
                                "&SAC_was_not_changed no Creation_Time 1/5/2026 &Comment {Desk %1}}")
                     .arg(box);
    return reply;
}

QString LogonsReply()
{
    QString reply = QStringLiteral("Tcl_MailboxStatistics");
    for (int box = 100000; box < 100000 + kRows; ++box)
        reply += QStringLiteral(" {Mailbox %1 Last_Logon %2}").arg(box).arg(1767000000 + box);
    return reply;
}

void MeasureReports(testserver::SimulatorProcess &simulator, CZELTSession &session)
{
    simulator.answerCommand(QStringLiteral("Tcl_MailboxInfoReportNoASR"), MailboxInfoReply());
    simulator.answerCommand(QStringLiteral("Tcl_MailboxStatisticsNoASR"), LogonsReply());
    CReportEngine engine;
    if (!engine.Open()) {
        std::fprintf(stderr, "%s\n", qPrintable(engine.LastError()));
        std::exit(1);
    }
    CReportOptionDlg dialog(session, QString());
    dialog.Create();
    // What only the first report costs (fonts, the first progress and
    // preview windows) is taken by a short one first, not counted.
    simulator.answerCommand(QStringLiteral("Tcl_PortStatistics"),
                            QStringLiteral("Tcl_PortStatistics {Port 1 p_cnt_in 3} {Port 2 p_cnt_in 4}"));
    dialog.RunPortStatistics();
    for (CReportPreviewWnd *preview : engine.Previews())
        delete preview;
    simulator.answerCommand(QStringLiteral("Tcl_PortStatistics"), PortStatisticsReply());
    const struct {
        const char *name;
        bool (CReportOptionDlg::*run)();
    } runs[] = {{"report: Individual Port, 100 000", &CReportOptionDlg::RunPortStatistics},
                {"report: Mailbox Info, 100 000", &CReportOptionDlg::RunMailboxInfo}};
    for (const auto &run : runs) {
        MessageBoxScript boxes;
        bool stored = false;
        const Measured measured = Measure([&] { stored = (dialog.*run.run)(); });
        const int pages = engine.Previews().isEmpty() ? 0 : engine.Previews().last()->Pages().PageCount();
        Print(run.name, measured,
              QStringLiteral("stored and shown: %1, %2 pages%3")
                  .arg(stored ? "yes" : "no")
                  .arg(pages)
                  .arg(boxes.texts().isEmpty() ? QString() : QStringLiteral(", said: ") + boxes.texts().join('|')));
        for (CReportPreviewWnd *preview : engine.Previews())
            delete preview;
    }
    dialog.DestroyWindow();
    for (const char *word : {"Tcl_PortStatistics", "Tcl_MailboxInfoReportNoASR", "Tcl_MailboxStatisticsNoASR"})
        simulator.clearAnswer(QString::fromLatin1(word));
}

// A report database of about 200 MB: a million Mailbox Info rows.
bool FillLargeDatabase(const QString &path)
{
    {
        CMailboxInfoTable table(path, 1, 100);
        if (!table.EnsureTable()) {
            std::fprintf(stderr, "%s\n", qPrintable(table.LastError()));
            return false;
        }
    }
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const int rc = sqlite3_exec(db,
                                "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n LIMIT 1000000) "
                                "INSERT INTO MAILBOXINFO SELECT x, 'Name' || x, 'Family', '10', 'yes', 'no', "
                                "'1/5/2026', 'NEVER', printf('%0150d', x) FROM n",
                                nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// Report Option opened on that database: every table it fills is made sure
// of, off the interface thread, the file checked for damage once.
void MeasureLargeDatabaseOpening(CZELTSession &session)
{
    CReportEngine engine;
    if (!engine.Open() || !FillLargeDatabase(engine.DatabasePath()))
        std::exit(1);
    const qint64 megabytes = QFileInfo(engine.DatabasePath()).size() >> 20;
    MessageBoxScript boxes;
    std::unique_ptr<CReportOptionDlg> dialog;
    const Measured measured = Measure([&] {
        dialog = std::make_unique<CReportOptionDlg>(session, QString());
        dialog->Create();
    });
    Print("Report Option, 200 MB database", measured,
          QStringLiteral("a file of %1 MB%2")
              .arg(megabytes)
              .arg(boxes.texts().isEmpty() ? QString() : QStringLiteral(", said: ") + boxes.texts().join('|')));
    dialog->DestroyWindow();
    dialog.reset();
    QFile::remove(engine.DatabasePath());
}

// --- Manage Administrators ------------------------------------------------------

// Answers the program's login dialog with the manufacturer's account.
void AnswerLoginLater(const testserver::SimulatorProcess &simulator)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, host = simulator.host()] {
        auto *dialog = qobject_cast<CLoginDlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER)->setEditText(host);
        dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_NAME)->setText(QStringLiteral("Cardomel"));
        dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD)->setText(QStringLiteral("Cardomel"));
        dialog->GetDlgItem<QPushButton>(IDOK)->click();
        poll->deleteLater();
    });
    poll->start();
}

// Manage Administrators opened on the accounts of `reply`, and closed.
void MeasureAdministrators(testserver::SimulatorProcess &simulator, const char *name, const QString &reply)
{
    simulator.answerCommand(QStringLiteral("GetRemoteUsersList"), reply);
    CAdminApp app(SettingsFor(simulator));
    AnswerLoginLater(simulator);
    MessageBoxScript boxes;
    boxes.answer(IDOK);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            std::fprintf(stderr, "modal: %s %s\n", modal->metaObject()->className(), qPrintable(modal->windowTitle()));
    });
    watch.start(2000);
    if (!app.Login()) {
        std::fprintf(stderr, "the program did not log in: %s\n", qPrintable(boxes.texts().join('|')));
        std::exit(1);
    }
    watch.stop();
    if (!boxes.texts().isEmpty())
        std::fprintf(stderr, "at login: %s\n", qPrintable(boxes.texts().join('|')));
    CAdministratorListDlg *dialog = nullptr;
    const Measured measured = Measure(
        [&] {
            dialog = new CAdministratorListDlg(nullptr);
            dialog->Create();
        },
        [&] { return !dialog->IsReading(); });
    // What the administrator sees next: the list painted at its end and at
    // its start.
    const Measured painted = Measure([&] {
        dialog->List()->scrollToBottom();
        dialog->List()->viewport()->grab();
        dialog->List()->scrollToTop();
        dialog->List()->viewport()->grab();
    });
    Print(name, measured, QStringLiteral("%1 accounts listed").arg(dialog->List()->GetItemCount()));
    Print("  scrolled and painted", painted);
    const QPointer<CAdministratorListDlg> open(dialog);
    const Measured closed = Measure([&] { dialog->close(); }, [&] { return open.isNull(); });
    Print("  and closed", closed);
    simulator.clearAnswer(QStringLiteral("GetRemoteUsersList"));
}

void MeasureAdministrators(testserver::SimulatorProcess &simulator)
{
    QString reply = QStringLiteral("GetRemoteUsersList");
    for (int i = 0; i < kRows; ++i)
        reply += QStringLiteral(" {clerk%1 268435504 {100-105}}").arg(i);
    MeasureAdministrators(simulator, "Manage Administrators, 100 000", reply);
    // A name of 2 MB among a few short ones.
    MeasureAdministrators(simulator, "Manage Administrators, a 2 MB name",
                          QStringLiteral("GetRemoteUsersList {clerk1 268435504 {}} {%1 268435504 {100-105}} "
                                         "{clerk2 268435504 {}}")
                              .arg(QString(2 * 1024 * 1024, 'n')));
}

// --- port lines -------------------------------------------------------------------

// The port status window, counting the lines it is handed.
class CountingView : public CPortStatusView {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SERVER_REPLY)
            ++lines;
        return CPortStatusView::WindowProc(message, wParam, lParam);
    }
    int lines = 0;
};

void MeasurePortLines(CZELTSession &session)
{
    constexpr int kPorts = 960;
    constexpr int kRounds = 2000;
    constexpr int kLines = kRounds * kPorts;
    static const char *const states[] = {"On-Hook", "Off-Hook", "Ringing", "Playing Msg", "Recording Message"};
    CountingView view;
    view.resize(900, 600);
    view.show();
    view.OnInitialUpdate(session.CommandChannel(), session.SubscriptionSink());
    RunEventsUntil([&] { return view.count() >= 8; }, 60000);
    const int linesBefore = view.lines;
    const auto lastState = [](int port) { return QString::fromLatin1(states[(kRounds - 1 + port) % 5]); };
    const auto allInTheirLastState = [&] {
        for (int port = 1; port <= kPorts; ++port) {
            const int row = view.Rows().RowOf(port);
            if (row < 0 || view.item(row)->text() != CPortRowList::RowText(port, lastState(port), CPortRowList::BracedLeft))
                return false;
        }
        return true;
    };
    const qint64 sizeBeforeKb = StatusKb("VmRSS:");
    ResetPeakMemory();
    std::atomic<bool> fed{false};
    qint64 feedMs = 0;
    std::thread feeder;
    const Measured measured = Measure(
        [&] {
            feeder = std::thread([&] {
                QElapsedTimer feeding;
                feeding.start();
                // As the link's receiving thread hands each frame over.
                for (int i = 0; i < kLines; ++i) {
                    const int port = 1 + i % kPorts;
                    const QByteArray line = QStringLiteral(".trace 8 1 %1 {Port %1 State {%2} 0}")
                                                .arg(port)
                                                .arg(QLatin1String(states[(i / kPorts + port) % 5]))
                                                .toUtf8();
                    session.OnMessage(line.constData(), uint32_t(line.size()), 1, 0);
                }
                feedMs = feeding.elapsed();
                fed = true;
            });
        },
        [&] { return fed.load() && allInTheirLastState(); });
    feeder.join();
    const qint64 peakKb = StatusKb("VmHWM:");
    Print("port lines, 960 ports, 1 920 000", measured,
          QStringLiteral("fed at %1 lines a second, %2 handed to the window; memory %3 MB before, peak %4 MB")
              .arg(qint64(kLines) * 1000 / std::max<qint64>(1, feedMs))
              .arg(view.lines - linesBefore)
              .arg(sizeBeforeKb / 1024)
              .arg(peakKb / 1024));
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir home;
    setenv("XDG_DATA_HOME", home.path().toLocal8Bit().constData(), 1);
    BenchApplication application(argc, argv);
    if (!application.Ready())
        return 1;
    LoggedInSimulator server;
    const auto wanted = [&only](const char *name) { return only.isEmpty() || QString::fromLatin1(name).contains(only); };
    for (int round = 0; round < rounds; ++round) {
        if (wanted("reports"))
            MeasureReports(server.simulator, server.session);
        if (wanted("report database"))
            MeasureLargeDatabaseOpening(server.session);
        if (wanted("administrators"))
            MeasureAdministrators(server.simulator);
        if (wanted("port lines"))
            MeasurePortLines(server.session);
    }
    std::printf("an idle interface thread on this machine now: longest gap %lld ms in 10 s\n",
                static_cast<long long>(InterfaceGapMeter::IdleFloor(10000)));
    return g_status;
}
