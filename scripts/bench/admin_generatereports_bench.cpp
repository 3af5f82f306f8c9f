// Generate Reports on a site of 100 000 boxes, against the server simulator:
// a mailbox template's report (the report rows joined with the AllUA reply
// of 100 000 agents) and an AMIS template's report of 100 000 gateways, each
// from the click on OK until its preview window shows its first page; and a
// mailbox report with two event-map columns over 2 000 boxes (four reads a
// box). Printed for each: the time it took and the longest the
// user-interface thread went without handling a 5 ms timer (the bound:
// 100 ms above the idle floor, which is measured in the same run). Then the
// mailbox report three times in the process, each preview closed after it:
// the resident size and what the allocator holds in use after each run and
// after its preview is closed, and the run's peak (what a run after the
// first leaves resident may exceed what the first left by a tenth of the
// first's peak above the start at most).
//   admin_generatereports_bench [rounds]   (default 1)
#include "admin/reports/reportengine.h"
#include "admin/reports/reportpages.h"
#include "admin/reports/reportpreviewwnd.h"
#include "admin/reports/templates/reporttemplatefile.h"
#include "admin/reports/templates/reporttemplatekind.h"
#include "admin/reports/templates/runreport.h"
#include "platform/msgbox/messageboxscript.h"
#include "scripts/bench/benchapplication.h"
#include "scripts/bench/interfacegapmeter.h"
#include "scripts/bench/processmemory.h"
#include "scripts/bench/simulatorlogin.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kBoxes = 100000;
constexpr int kFirstBox = 100000;
constexpr int kEventMapBoxes = 2000;
constexpr qint64 kBoundMs = 100;

struct Measured {
    qint64 ms = 0;
    qint64 longestGapMs = 0;
};

// The template `name` of `extension` placing `keys` in columns 1, 2, ...
void WriteTemplate(const QString &folder, const QString &name, const QString &extension, const QStringList &keys)
{
    const auto rows = CReportTemplateKinds::ColumnsOf(extension);
    std::vector<int> columns(rows.size(), 0);
    for (int i = 0; i < keys.size(); ++i) {
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const ReportTemplateColumn &column) { return keys[i] == column.key; });
        columns[size_t(row - rows.begin())] = i + 1;
    }
    QString error;
    if (!CReportTemplateFile::Write(QDir(folder).filePath(name + '.' + extension), rows, columns, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
}

void RemoveTemplates(const QString &folder)
{
    for (const QString &file : QDir(folder).entryList(QDir::Files))
        QFile::remove(QDir(folder).filePath(file));
}

const QStringList kMailboxKeys{"Mailbox", "&Name1", "&Comment", "COS", "Max_Msg_Length", "Last_Logon",
                               "Nf_%d_InitDial"};

// The report rows of the boxes kFirstBox to kFirstBox + count - 1.
QString MailboxReportReply(int count)
{
    QString reply = QStringLiteral("Tcl_MailboxReport");
    reply.reserve(count * 80);
    for (int box = kFirstBox; box < kFirstBox + count; ++box)
        reply += QStringLiteral(" {Mailbox %1 &Name1 Name%1 &Comment {Desk %1} COS 10 Last_Logon %2}")
                     .arg(box)
                     .arg(1767000000 + box);
    return reply;
}

// Every box as GetUA gives it (less its first word): header, key list and
// the properties of a realistic box.
QString AllAgentsReply(int count)
{
    QString reply = QStringLiteral("AllUA");
    reply.reserve(count * 420);
    for (int box = kFirstBox; box < kFirstBox + count; ++box)
        reply += QStringLiteral(" {{%1 10 0 -1 -1 0} {} &Name1 Name%1 &Name2 Family &Comment {Desk %1} &Ext %1 "
                                "COS 10 Num_RNA 4 DND 0 Call_Screening_Flag 0 Store_Message 1 Max_Msg_Length "
                                "180000 Callee_Identification_Flag 0 Nf_8_Variable %1 Nf_8_InitDial 90000 "
                                "Play_DateTime 1 Max_Guests 0 Busy_Greeting 1 Max_Busy_Length 60000 Record_Name 1 "
                                "Current_Greeting 1 Max_Def_Length 60000 Last_Logon %2 gain 0}")
                     .arg(box)
                     .arg(1767000000 + box);
    return reply;
}

QString AmisReply(int count)
{
    QString reply = QStringLiteral("Tcl_UAPropertiesReport");
    reply.reserve(count * 100);
    for (int box = kFirstBox; box < kFirstBox + count; ++box)
        reply += QStringLiteral(" {Mailbox %1 COS 2147483644 &Comment {Gateway %1} AmisGatewayEnable 1 "
                                "AmisDestinationDial 9%1}")
                     .arg(box);
    return reply;
}

// Runs Generate Reports on its first template from the click on OK until
// the preview shows, with the gap meter ticking all along.
Measured RunReport(CZELTSession &session, CReportEngine &engine, int lastBox)
{
    for (CReportPreviewWnd *preview : engine.Previews())
        delete preview;
    CRunReport dialog(session, {}, nullptr);
    InterfaceGapMeter gaps;
    QElapsedTimer wall;
    QTimer click;
    click.setInterval(10);
    QObject::connect(&click, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != &dialog || !dialog.isVisible())
            return;
        click.stop();
        dialog.GetDlgItem<QLineEdit>(CRunReport::IDC_LAST_ID)->setText(QString::number(lastBox));
        gaps.Start();
        wall.start();
        dialog.GetDlgItem<QAbstractButton>(IDOK)->click();
    });
    click.start();
    dialog.DoModal();
    const auto shown = [&] {
        return !engine.Previews().isEmpty() && engine.Previews().last()->windowHandle() &&
               engine.Previews().last()->windowHandle()->isExposed();
    };
    RunEventsUntil(shown, 600000);
    // The first page painted.
    RunEventsFor(50);
    Measured measured;
    measured.ms = wall.elapsed();
    measured.longestGapMs = gaps.Stop();
    return measured;
}

void Print(const char *name, const Measured &measured, qint64 floorMs, const QString &more)
{
    const bool over = measured.longestGapMs > floorMs + kBoundMs;
    std::printf("%-40s %7lld ms  longest UI gap %4lld ms (bound %lld ms above the floor)%s  %s\n", name,
                static_cast<long long>(measured.ms), static_cast<long long>(measured.longestGapMs),
                static_cast<long long>(kBoundMs), over ? "  OVER" : "", qPrintable(more));
    std::fflush(stdout);
}

QString Shown(CReportEngine &engine, const MessageBoxScript &boxes)
{
    const int pages = engine.Previews().isEmpty() ? 0 : engine.Previews().last()->Pages().PageCount();
    QString text = QStringLiteral("%1 pages shown").arg(pages);
    if (!boxes.texts().isEmpty())
        text += QStringLiteral(", said: ") + boxes.texts().join('|');
    return text;
}

// What the process holds: resident, and in use by the allocator (what a run
// left behind counts there; what the allocator keeps of freed memory only
// in the resident size), in MB.
QString MemoryNow()
{
    const struct mallinfo2 heap = mallinfo2();
    return QStringLiteral("resident %1 MB, in use %2 MB")
        .arg(StatusKb("VmRSS:") / 1024)
        .arg(qint64(heap.uordblks + heap.hblkhd) / (1024 * 1024));
}

// Closes the previews as their user does and lets the deferred deletions run.
void ClosePreviews(CReportEngine &engine)
{
    for (CReportPreviewWnd *preview : engine.Previews())
        preview->close();
    RunEventsUntil([&] { return engine.Previews().isEmpty(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A run's rows are let go on a pool thread.
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    QTemporaryDir home;
    setenv("XDG_DATA_HOME", home.path().toLocal8Bit().constData(), 1);
    BenchApplication application(argc, argv);
    if (!application.Ready())
        return 1;
    LoggedInSimulator server;
    CReportEngine engine;
    if (!engine.Open() || !QDir().mkpath(engine.TemplateFolder())) {
        std::fprintf(stderr, "%s\n", qPrintable(engine.LastError()));
        return 1;
    }
    const QString folder = engine.TemplateFolder();
    const QString mailboxes = MailboxReportReply(kBoxes);
    const QString agents = AllAgentsReply(kBoxes);
    const QString gateways = AmisReply(kBoxes);
    server.simulator.answerCommand(QStringLiteral("GetEventMaps4Event"), QStringLiteral("GetEventMaps4Event 77"));
    server.simulator.answerCommand(QStringLiteral("GetEventMap"),
                                   QStringLiteral("GetEventMap evMapId 77 scenario 1 eventId 18 app AutoAttendant param menu.tcl"));

    // What only the first report costs (fonts, the first progress and
    // preview windows) is taken by a short one first, not counted.
    WriteTemplate(folder, QStringLiteral("Desk"), QStringLiteral("vmb"), kMailboxKeys);
    server.simulator.answerCommand(QStringLiteral("Tcl_MailboxReport"), MailboxReportReply(10));
    server.simulator.answerCommand(QStringLiteral("AllUA"), AllAgentsReply(10));
    RunReport(server.session, engine, kFirstBox + 10);

    int status = 0;
    const qint64 floorMs = InterfaceGapMeter::IdleFloor(5000);
    std::printf("an idle interface thread on this machine now: longest gap %lld ms in 5 s\n",
                static_cast<long long>(floorMs));
    const auto check = [&](const Measured &measured) {
        if (measured.longestGapMs > floorMs + kBoundMs)
            status = 2;
    };
    for (int round = 0; round < rounds; ++round) {
        {
            RemoveTemplates(folder);
            WriteTemplate(folder, QStringLiteral("Desk"), QStringLiteral("vmb"), kMailboxKeys);
            server.simulator.answerCommand(QStringLiteral("Tcl_MailboxReport"), mailboxes);
            server.simulator.answerCommand(QStringLiteral("AllUA"), agents);
            MessageBoxScript boxes;
            const Measured measured = RunReport(server.session, engine, kFirstBox + kBoxes);
            Print("Generate Reports, mailboxes, 100 000", measured, floorMs, Shown(engine, boxes));
            check(measured);
        }
        {
            RemoveTemplates(folder);
            WriteTemplate(folder, QStringLiteral("Gateways"), QStringLiteral("ams"),
                          {"Mailbox", "COS", "&Comment", "AmisGatewayEnable", "AmisDestinationDial"});
            server.simulator.answerCommand(QStringLiteral("Tcl_UAPropertiesReport"), gateways);
            MessageBoxScript boxes;
            const Measured measured = RunReport(server.session, engine, kFirstBox + kBoxes);
            Print("Generate Reports, AMIS gateways, 100 000", measured, floorMs, Shown(engine, boxes));
            check(measured);
        }
        {
            RemoveTemplates(folder);
            WriteTemplate(folder, QStringLiteral("Chains"), QStringLiteral("vmb"),
                          {"Mailbox", "&Name1", "RNA", "MENU1"});
            server.simulator.answerCommand(QStringLiteral("Tcl_MailboxReport"), MailboxReportReply(kEventMapBoxes));
            server.simulator.answerCommand(QStringLiteral("AllUA"), AllAgentsReply(kEventMapBoxes));
            MessageBoxScript boxes;
            const Measured measured = RunReport(server.session, engine, kFirstBox + kEventMapBoxes);
            Print("Generate Reports, event maps, 2 000", measured, floorMs, Shown(engine, boxes));
            check(measured);
        }
    }
    // Memory over runs of the mailbox report on 100 000 boxes in one
    // process, each preview closed as its user closes it, then a run
    // cancelled while its rows are joined.
    RemoveTemplates(folder);
    WriteTemplate(folder, QStringLiteral("Desk"), QStringLiteral("vmb"), kMailboxKeys);
    server.simulator.answerCommand(QStringLiteral("Tcl_MailboxReport"), mailboxes);
    server.simulator.answerCommand(QStringLiteral("AllUA"), agents);
    ClosePreviews(engine);
    // What earlier runs left to the allocator is given back first: the first
    // run's peak above this is what a run needs.
    malloc_trim(0);
    std::printf("memory before the runs: %s\n", qPrintable(MemoryNow()));
    const qint64 startKb = StatusKb("VmRSS:");
    qint64 firstRunKb = 0;
    qint64 firstPeakKb = 0;
    for (int run = 1; run <= 3; ++run) {
        ResetPeakMemory();
        MessageBoxScript boxes;
        RunReport(server.session, engine, kFirstBox + kBoxes);
        const qint64 peakKb = StatusKb("VmHWM:");
        std::printf("run %d, preview shown: %s, peak %lld MB\n", run, qPrintable(MemoryNow()),
                    static_cast<long long>(peakKb / 1024));
        if (run == 1)
            firstPeakKb = peakKb - startKb;
        ClosePreviews(engine);
        // What a run after the first leaves resident may exceed what the
        // first left by a tenth of the first's peak at most.
        const qint64 grownKb = StatusKb("VmRSS:") - startKb;
        if (run == 1)
            firstRunKb = grownKb;
        const bool over = run > 1 && grownKb - firstRunKb > firstPeakKb / 10;
        if (over)
            status = 2;
        std::printf("run %d, preview closed: %s%s\n", run, qPrintable(MemoryNow()), over ? "  OVER" : "");
    }
    malloc_trim(0);
    std::printf("after malloc_trim: %s\n", qPrintable(MemoryNow()));
    std::fflush(stdout);
    std::printf("an idle interface thread on this machine now: longest gap %lld ms in 5 s\n",
                static_cast<long long>(InterfaceGapMeter::IdleFloor(5000)));
    return status;
}
