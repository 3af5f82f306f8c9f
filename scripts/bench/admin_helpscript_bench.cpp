// The System Parameters window opened with hostile help scripts, against the
// server simulator: a script that blocks on a read, one that runs on once it
// has set its texts (a redefined `info`, a read trace on a parameter's
// variable), a help file that is a named pipe, and scripts that set a
// description of 10 MB and of 60 MB, whose row is then selected and shown. Printed for
// each: the time from opening the window to the script's verdict (the
// description shown), the longest the user-interface thread went without
// handling a 5 ms timer meanwhile (the bound: 100 ms), and the processor
// time that thread took, which a loaded machine does not inflate as it does
// the gaps.
// A window opened with an ordinary script first, not counted, takes what
// only the program's first window costs (fonts, styles).
//   admin_helpscript_bench [rounds]   (default 3 of each)
#include "admin/config/params/configsystemparamchildwnd.h"
#include "admin/config/params/configsystemparamleftview.h"
#include "admin/config/params/configsystemparamrightview.h"
#include "admin/config/params/configsystemparamtemplate.h"
#include "admin/config/window/configwindowhost.h"
#include "admin/session/zeltsession.h"
#include "admin/widgets/spreadsheet.h"
#include "platform/msgbox/messageboxscript.h"
#include "scripts/bench/benchapplication.h"
#include "scripts/bench/interfacegapmeter.h"
#include "scripts/bench/simulatorlogin.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <time.h>

namespace {

struct Case {
    const char *name;
    QByteArray script; // empty: the help file is a named pipe
    // The parameter whose description is shown once the script is in.
    const char *shown;
};

struct Open {
    qint64 wallMs = 0;
    qint64 longestGapMs = 0;
    qint64 interfaceCpuMs = 0;
    QString verdict;
    qsizetype shownLength = 0;
};

qint64 InterfaceThreadCpuMs()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool WriteHelp(const Case &c)
{
    QFile::remove(QStringLiteral("admincv.tcl"));
    if (c.script.isEmpty())
        return mkfifo("admincv.tcl", 0600) == 0;
    QFile help(QStringLiteral("admincv.tcl"));
    return help.open(QIODevice::WriteOnly) && help.write(c.script) == c.script.size();
}

// Opens the window as the main frame does, waits for the script's verdict
// and selects the case's row, ticking a 5 ms timer all along.
Open Measure(const Case &c, CZELTSession &session, const CLoginCredentials &login, QMdiArea *area)
{
    Open open;
    MessageBoxScript boxes;
    boxes.answer(IDOK);
    InterfaceGapMeter gaps;
    QElapsedTimer wall;
    const qint64 cpuAtStart = InterfaceThreadCpuMs();
    gaps.Start();
    wall.start();
    CConfigSystemParamChildWnd *window =
        CConfigSystemParamTemplate::OpenDocumentFile(CConfigLogin{&session, login, {}, {}}, area);
    if (!window) {
        gaps.Stop();
        open.verdict = QStringLiteral("no window");
        return open;
    }
    window->showMaximized();
    RunEventsUntil([window] { return !window->RightView()->IsReadingHelp(); }, 60000);
    CSpreadSheet *grid = window->LeftView()->Grid();
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->item(row, 0)->text() == QLatin1String(c.shown))
            grid->setCurrentCell(row, 0);
    window->RightView()->repaint();
    RunEventsFor(50);
    open.wallMs = wall.elapsed();
    open.longestGapMs = gaps.Stop();
    open.interfaceCpuMs = InterfaceThreadCpuMs() - cpuAtStart;
    open.verdict = boxes.texts().value(0, QStringLiteral("read")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    open.shownLength = window->RightView()->Text().size();
    delete window;
    return open;
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    BenchApplication application(argc, argv);
    if (!application.Ready())
        return 1;

    LoggedInSimulator server;
    CZELTSession &session = server.session;
    const CLoginCredentials &login = server.login;

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(900, 520);
    main.show();

    const Case warmUp = {"ordinary", "set sys_tmo_menu {A menu's time-out.}\n", "sys_tmo_menu"};
    if (!WriteHelp(warmUp) || Measure(warmUp, session, login, area).verdict != QLatin1String("read")) {
        std::fprintf(stderr, "the window did not open with an ordinary help script\n");
        return 1;
    }
    const Case cases[] = {
        {"blocking read", "set sys_tmo_menu kept\nlassign [chan pipe] r w\ngets $r\n", "sys_tmo_menu"},
        {"redefined info", "set sys_tmo_menu kept\nproc info args {while 1 {}}\n", "sys_tmo_menu"},
        {"read trace", "set sys_tmo_menu kept\nproc hold args {while 1 {}}\ntrace add variable sys_tmo_menu read hold\n",
         "sys_tmo_menu"},
        {"named pipe", QByteArray(), "sys_tmo_menu"},
        {"10 MB description", "set sys_application_path [string repeat x 10000000]\n", "sys_application_path"},
        {"60 MB description", "set sys_application_path [string repeat x 60000000]\n", "sys_application_path"},
    };
    int status = 0;
    for (const Case &c : cases) {
        for (int round = 0; round < rounds; ++round) {
            if (!WriteHelp(c)) {
                std::fprintf(stderr, "cannot write the help file of %s\n", c.name);
                return 1;
            }
            const Open open = Measure(c, session, login, area);
            std::printf("%-18s open to verdict %6lld ms  longest UI gap %4lld ms (bound 100 ms)%s  UI thread "
                        "processor %4lld ms  shown %lld characters  %s\n",
                        c.name, static_cast<long long>(open.wallMs), static_cast<long long>(open.longestGapMs),
                        open.longestGapMs > 100 ? "  OVER" : "", static_cast<long long>(open.interfaceCpuMs),
                        static_cast<long long>(open.shownLength), qPrintable(open.verdict.left(60)));
            if (open.longestGapMs > 100)
                status = 2;
        }
    }
    QFile::remove(QStringLiteral("admincv.tcl"));
    std::printf("an idle interface thread on this machine now: longest gap %lld ms in 10 s\n",
                static_cast<long long>(InterfaceGapMeter::IdleFloor(10000)));
    return status;
}
