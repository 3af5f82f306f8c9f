// Texts and lists from outside in admin's windows, against the server
// simulator: the Tcl console answered with one line of 2 MB and of 20 MB;
// the Distribution List Editor's members pane showing a list whose members
// are one 2 MB text, and 2 MB of numbers; the editor opened on 100 000
// lists. Printed for each: the time until the window stands, the longest
// the user-interface thread went without handling a 5 ms timer (the bound:
// 100 ms above the idle floor, which is measured in the same run) and, for
// the console, how much the resident memory grew and its peak over it.
// Exits with 2 when a gap is over its bound.
//   admin_outsidetext_bench [only]   (only the cases whose names contain it)
#include "admin/app/tclsessiondlg.h"
#include "admin/session/zeltsession.h"
#include "admin/uatools/distlist/distlistframe.h"
#include "admin/uatools/distlist/distlistfrm.h"
#include "admin/widgets/spreadsheet.h"
#include "platform/msgbox/messageboxscript.h"
#include "scripts/bench/benchapplication.h"
#include "scripts/bench/interfacegapmeter.h"
#include "scripts/bench/measuredwork.h"
#include "scripts/bench/processmemory.h"
#include "scripts/bench/simulatorlogin.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr qint64 kBoundMs = 100;
constexpr int kLists = 100000;

// What the window paints after it stands is measured too.
constexpr int kSettleMs = 300;

qint64 g_floorMs = 0;
int g_status = 0;

void Print(const char *name, const Measured &measured, const QString &more = QString())
{
    const bool over = measured.longestGapMs > g_floorMs + kBoundMs;
    std::printf("%-40s %7lld ms  longest UI gap %4lld ms (bound %lld ms above the floor)%s  %s\n", name,
                static_cast<long long>(measured.ms), static_cast<long long>(measured.longestGapMs),
                static_cast<long long>(kBoundMs), over ? "  OVER" : "", qPrintable(more));
    std::fflush(stdout);
    if (over)
        g_status = 2;
}

// --- the Tcl console ---------------------------------------------------------------

void MeasureConsole(LoggedInSimulator &server, const char *name, int characters)
{
    auto session = std::make_unique<CZELTSession>(SettingsFor(server.simulator));
    session->Connect(server.login);
    auto *console = new CTclSessionDlg(nullptr, std::move(session));
    console->Create();
    console->GetDlgItem<QLineEdit>(CTclSessionDlg::IDC_COMMAND)->setText(
        QStringLiteral("string repeat x %1").arg(characters));
    RunEventsFor(200);
    const qint64 beforeKb = StatusKb("VmRSS:");
    ResetPeakMemory();
    const Measured measured =
        Measure([&] { QTest::mouseClick(console->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton); },
                [&] { return !console->IsWaitingForReply(); }, kSettleMs);
    const qint64 afterKb = StatusKb("VmRSS:");
    const qint64 peakKb = StatusKb("VmHWM:");
    Print(name, measured,
          QStringLiteral("%1 characters shown; resident memory +%2 MB, peak +%3 MB")
              .arg(console->ResponseText().size())
              .arg((afterKb - beforeKb) / 1024)
              .arg((peakKb - beforeKb) / 1024));
    console->DestroyWindow();
    RunEventsFor(100);
}

// --- the Distribution List Editor --------------------------------------------------

CDistListFrame *OpenEditor(LoggedInSimulator &server, QMdiArea &area)
{
    CDistListFrm::Services services;
    services.applicationChannel = &server.session;
    services.rootText = QStringLiteral("DL");
    return CDistListFrame::Open(&area, server.session, server.login, CAdminDoc::Account{}, std::move(services));
}

bool Filled(const CDistListFrame *frame)
{
    return frame && !frame->GetActiveView()->IsFilling();
}

void CloseEditor(CDistListFrame *frame)
{
    frame->close();
    RunEventsFor(300);
}

// A click on the row of list `number`, as the administrator makes it.
void ClickRowOf(CDistListFrm *form, const QString &number)
{
    CSpreadSheet *grid = form->Grid();
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, CDistListFrm::ColNumber - 1)->text() == number) {
            const QRect cell = grid->visualItemRect(grid->item(row, CDistListFrm::ColNumber - 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            return;
        }
    }
    std::fprintf(stderr, "no row of list %s\n", qPrintable(number));
    std::exit(1);
}

void MeasureMembersPane(LoggedInSimulator &server, QMdiArea &area)
{
    QString numbers;
    for (int n = 100000; numbers.size() < 2 * 1024 * 1024; n += 2)
        numbers += QString::number(n) + u' ';
    server.simulator.seed(
        QStringLiteral("ua 700 -parent 2147483646 -stamp 1 {&Name2 Few System_Distribution_List {100 101}}\n"
                       "ua 701 -parent 2147483646 -stamp 1 {&Name2 Word System_Distribution_List %1}\n"
                       "ua 702 -parent 2147483646 -stamp 1 {&Name2 Numbers System_Distribution_List {%2}}")
            .arg(QString(2 * 1024 * 1024, 'm'), numbers));
    CDistListFrame *frame = OpenEditor(server, area);
    if (!frame || !RunEventsUntil([frame] { return Filled(frame); }, 600000)) {
        std::fprintf(stderr, "the editor did not open\n");
        std::exit(1);
    }
    CDistListFrm *form = frame->GetActiveView();
    const auto *pane = form->GetDlgItem<QPlainTextEdit>(CDistListFrm::IDC_MEMBERS);
    const struct {
        const char *name;
        const char *number;
    } rows[] = {{"members pane, one 2 MB word", "701"}, {"members pane, 2 MB of numbers", "702"}};
    for (const auto &row : rows) {
        const Measured measured = Measure([&] { ClickRowOf(form, QString::fromLatin1(row.number)); },
                                          [&] { return form->CurrentRow() > 0 &&
                                                       form->Grid()->item(form->CurrentRow() - 1, 0)->text() ==
                                                           QLatin1String(row.number); },
                                          kSettleMs);
        Print(row.name, measured, QStringLiteral("%1 characters in the pane").arg(pane->toPlainText().size()));
    }
    CloseEditor(frame);
}

void MeasureManyLists(LoggedInSimulator &server, QMdiArea &area)
{
    for (int first = 0; first < kLists; first += 10000) {
        QString script;
        for (int i = first; i < first + 10000; ++i)
            script += QStringLiteral("ua %1 -parent 2147483646 -stamp 1 {&Name2 {List %1} Group_List 9 "
                                     "System_Distribution_List {%2 %3}}\n")
                          .arg(10000000 + i)
                          .arg(100 + i % 500)
                          .arg(700 + i % 300);
        server.simulator.seed(script);
    }
    CDistListFrame *frame = nullptr;
    const Measured measured =
        Measure([&] { frame = OpenEditor(server, area); }, [&] { return Filled(frame); }, kSettleMs);
    Print("editor opened on 100 000 lists", measured,
          QStringLiteral("%1 rows").arg(frame ? frame->GetActiveView()->RowCount() : 0));
    if (frame) {
        const Measured closed = Measure([&] { frame->close(); }, [] { return true; }, kSettleMs);
        Print("  and closed", closed);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    BenchApplication application(argc, argv);
    if (!application.Ready())
        return 1;
    MessageBoxScript boxes; // a box shown would be a failure: none is answered
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    g_floorMs = InterfaceGapMeter::IdleFloor(5000);
    std::printf("an idle interface thread on this machine now: longest gap %lld ms in 5 s\n",
                static_cast<long long>(g_floorMs));
    const auto wanted = [&only](const char *name) { return only.isEmpty() || QString::fromLatin1(name).contains(only); };
    // Each window on a simulator of its own, seeded for it.
    if (wanted("console")) {
        LoggedInSimulator server;
        MeasureConsole(server, "console, a reply of 2 MB", 2000000);
        MeasureConsole(server, "console, a reply of 20 MB", 20000000);
    }
    if (wanted("members")) {
        LoggedInSimulator server;
        MeasureMembersPane(server, area);
    }
    if (wanted("lists")) {
        LoggedInSimulator server;
        MeasureManyLists(server, area);
    }
    if (!boxes.texts().isEmpty())
        std::printf("said: %s\n", qPrintable(boxes.texts().join(u'|')));
    const qint64 floorAfterMs = InterfaceGapMeter::IdleFloor(5000);
    std::printf("and after: longest gap %lld ms in 5 s\n", static_cast<long long>(floorAfterMs));
    return g_status;
}
