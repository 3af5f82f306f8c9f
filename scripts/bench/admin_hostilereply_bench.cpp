// Windows fed what a broken or hostile server may answer, against the server
// simulator: a 2 MB word, a reply of 100 000 elements, and a reply that never
// comes (its wait cancelled once the wait's notice shows). Printed, for each
// window and answer: the time from opening the window until it stood (or was
// refused), whether it opened, the message boxes it showed, and the longest
// the user-interface thread went without handling a 5 ms timer meanwhile
// (the bound: 100 ms). The configuration window is also shown page by page,
// each page's tab chosen once the page before has filled its grid.
//   admin_hostilereply_bench [rounds [only]]   (default 1 of each; only the
//   cases whose window or answer names contain `only`)
#include "admin/app/startupappsdlg.h"
#include "admin/config/params/configsystemparamchildwnd.h"
#include "admin/config/params/configsystemparamtemplate.h"
#include "admin/config/window/configdoctemplate.h"
#include "admin/config/window/configpropframe.h"
#include "admin/config/window/configproppage.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/config/window/configwindowhost.h"
#include "admin/session/serverwaitdlg.h"
#include "admin/session/zeltsession.h"
#include "platform/messages/messagetarget.h"
#include "platform/msgbox/messageboxscript.h"
#include "scripts/bench/benchapplication.h"
#include "scripts/bench/interfacegapmeter.h"
#include "scripts/bench/simulatorlogin.h"
#include "testserver/harness/simulatorprocess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The main frame as the configuration and System Parameters windows see it.
class Host : public QMainWindow, public CMessageTarget, public CConfigWindowHost {
public:
    Host() : CMessageTarget(this), m_area(new QMdiArea(this))
    {
        setCentralWidget(m_area);
        resize(1000, 700);
        show();
    }
    ~Host() override { unregisterWindow(); }

    bool IsConfigWindowOpen() const override { return m_configFrame; }
    void OnConfigWindowOpened(CConfigPropFrame *frame) override { m_configFrame = frame; }
    QMdiArea *ConfigMdiArea() const override { return m_area; }
    HWND ConfigMainWindow() const override { return GetSafeHwnd(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CONFIG_PAGE_SHOWN)
            return 0;
        return CMessageTarget::WindowProc(message, wParam, lParam);
    }

    QMdiArea *m_area;
    QPointer<CConfigPropFrame> m_configFrame;
};

// Cancels every wait notice once it shows, as Escape does.
class NoticeCanceller {
public:
    NoticeCanceller()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *notice = dynamic_cast<CServerWaitDlg *>(window);
                    notice && notice->isVisible() && !notice->WasCancelled())
                    notice->reject();
        });
        m_poll.start(20);
    }

private:
    QTimer m_poll;
};

struct Context {
    testserver::SimulatorProcess &simulator;
    CZELTSession &session;
    CLoginCredentials login;
};

// A window: opens it as the main frame does on `host`; true when it opened.
struct Window {
    const char *name;
    std::function<bool(Context &, Host &)> open;
};

// What the server answers, arranged before the window opens and cleared
// after.
struct Answer {
    const char *name;
    std::function<void(testserver::SimulatorProcess &)> arrange;
    std::function<void(testserver::SimulatorProcess &)> clear;
    // Whether the wait's notice is cancelled once it shows (else the
    // window's work is waited for, however long).
    bool cancelled = false;
};

const QString &word()
{
    static const QString text(2 * 1024 * 1024, QLatin1Char('w'));
    return text;
}

QString elements(const QString &prefix)
{
    QStringList list;
    for (int i = 0; i < 100000; ++i)
        list << prefix + QString::number(100000 + i);
    return list.join(QLatin1Char(' '));
}

// The groups of the simulator's realistic site.
QString siteGroups()
{
    QStringList groups;
    for (int g = 1; g <= 20; ++g)
        groups << QStringLiteral("PBX%1").arg(g, 2, 10, QLatin1Char('0'));
    return groups.join(QLatin1Char(' '));
}

bool OpenStartupApps(Context &context, Host &)
{
    auto *dialog = new CStartupAppsDlg(*context.session.CommandChannel());
    dialog->Create();
    dialog->show();
    QTimer::singleShot(1500, dialog, [dialog] { dialog->DestroyWindow(); });
    return true;
}

bool OpenConfiguration(Context &context, Host &host)
{
    CConfigDocTemplate configuration(host);
    return configuration.OpenDocumentFile(
               CConfigLogin{&context.session, context.login, {"E&M Wink Start"}, "2147483647"}) != nullptr;
}

// Opens the configuration window, then shows each page in turn as a click
// on its tab does, going on to the next once the page has filled its grid.
bool OpenConfigurationPageByPage(Context &context, Host &host)
{
    if (!OpenConfiguration(context, host) || !host.m_configFrame || !host.m_configFrame->Sheet())
        return false;
    QPointer<CConfigPropSheet> sheet = host.m_configFrame->Sheet();
    auto *tabs = sheet->findChild<QTabWidget *>();
    for (int index = 0; sheet && index < sheet->GetPageCount(); ++index) {
        tabs->setCurrentIndex(index);
        QEventLoop filled;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!sheet || !static_cast<CConfigPropPage *>(sheet->GetPage(index))->IsFilling())
                filled.quit();
        });
        poll.start(5);
        filled.exec();
    }
    return sheet;
}

bool OpenSystemParameters(Context &context, Host &host)
{
    return CConfigSystemParamTemplate::OpenDocumentFile(CConfigLogin{&context.session, context.login, {}, {}},
                                                        host.m_area) != nullptr;
}

struct Outcome {
    qint64 wallMs = 0;
    qint64 longestGapMs = 0;
    bool opened = false;
    int boxes = 0;
};

// Opens the window and lets it stand a second, ticking a 5 ms timer on the
// user-interface thread all along.
Outcome Measure(Context &context, const Window &window, const Answer &answer)
{
    Outcome outcome;
    MessageBoxScript boxes;
    boxes.answer({IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK});
    std::optional<NoticeCanceller> canceller;
    if (answer.cancelled)
        canceller.emplace();
    auto host = std::make_unique<Host>();
    answer.arrange(context.simulator);
    InterfaceGapMeter gaps;
    QElapsedTimer wall;
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
        gaps.Start();
        wall.start();
        outcome.opened = window.open(context, *host);
        outcome.wallMs = wall.elapsed();
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    });
    loop.exec();
    outcome.longestGapMs = gaps.Stop();
    outcome.boxes = int(boxes.texts().size());
    answer.clear(context.simulator);
    host.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return outcome;
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    BenchApplication application(argc, argv);
    if (!application.Ready())
        return 1;

    testserver::SimulatorProcess simulator;
    simulator.loadConfiguration();
    CZELTSession session(SettingsFor(simulator));
    Context context{simulator, session, ManufacturerLogin(simulator)};
    session.Connect(context.login);

    const auto answering = [](const QString &command, std::function<QString()> text) {
        return std::pair{[command, text](testserver::SimulatorProcess &server) {
                             server.answerCommand(command, command + u' ' + text());
                         },
                         [command](testserver::SimulatorProcess &server) { server.clearAnswer(command); }};
    };
    const auto seeding = [](const QString &variable, std::function<QString()> value, const QString &restore) {
        return std::pair{[variable, value](testserver::SimulatorProcess &server) {
                             server.seed(QStringLiteral("var %1 {%2}").arg(variable, value()));
                         },
                         [variable, restore](testserver::SimulatorProcess &server) {
                             server.seed(QStringLiteral("var %1 {%2}").arg(variable, restore));
                         }};
    };
    const auto answer = [](const char *name, auto arrangement) {
        return Answer{name, arrangement.first, arrangement.second};
    };
    // Held a minute: the wait's notice is cancelled long before.
    const auto neverAnswered = [](const QString &command) {
        return Answer{"a reply that never comes",
                      [command](testserver::SimulatorProcess &server) { server.delayNextReply(60000, command); },
                      [](testserver::SimulatorProcess &) {}, true};
    };
    const Answer wordToEverySet = answer("a 2 MB word to every set", answering("set", word));
    const auto groupElements = [] { return elements("g"); };
    const Answer manyGroups =
        answer("pbx_list of 100 000 groups", seeding("pbx_list", groupElements, siteGroups()));
    // Lists of many thousand entries the pages show a row each.
    const Answer manyRows{"100 000 methods, hosts, groups",
                          [](testserver::SimulatorProcess &server) {
                              QString methods, hosts, groups;
                              for (int i = 0; i < 100000; ++i) {
                                  methods += QStringLiteral("{M%1 {997 4 PBX01}} ").arg(i);
                                  hosts += QStringLiteral("{h%1 {h%1.ses} user secret} ").arg(i);
                                  groups += QStringLiteral("{G%1 {1 2} 2} ").arg(i);
                              }
                              server.seed(QStringLiteral("var answer_method_list {%1}\nvar ivr_hostte_emulator "
                                                         "{%2}\nvar jobq {%3}\nvar statistical_groups {%3}")
                                              .arg(methods, hosts, groups));
                          },
                          [](testserver::SimulatorProcess &server) { server.loadConfiguration(); }};
    const Answer elementsToEverySet =
        answer("100 000 numbers to every set", answering("set", [] { return elements(QString()); }));

    const struct {
        Window window;
        std::vector<Answer> answers;
    } table[] = {
        // The machine's floor: the same second with no window opened.
        {{"no window", [](Context &, Host &) { return true; }},
         {Answer{"nothing asked", [](testserver::SimulatorProcess &) {}, [](testserver::SimulatorProcess &) {}}}},
        {{"Run IVR Alias", OpenStartupApps},
         {answer("a 2 MB application name", answering("GetAppList", word)),
          answer("100 000 application names", answering("GetAppList", [] { return elements("app"); })),
          wordToEverySet, elementsToEverySet, neverAnswered("GetAliasList")}},
        {{"configuration window", OpenConfiguration},
         {wordToEverySet, manyGroups, elementsToEverySet, neverAnswered("set")}},
        {{"config, page by page", OpenConfigurationPageByPage},
         {wordToEverySet, manyGroups, elementsToEverySet, manyRows}},
        // The parameters seeded last stay: no case after them needs fewer.
        {{"System Parameters", OpenSystemParameters},
         {answer("a 2 MB parameter value", seeding("sys_greeting_text", word, QStringLiteral("Hello"))),
          wordToEverySet, elementsToEverySet, neverAnswered("LoadMetaInfo"),
          Answer{"50 000 parameters",
                 [](testserver::SimulatorProcess &server) {
                     QString seed;
                     for (int i = 0; i < 50000; ++i)
                         seed += QStringLiteral("var sys_p%1 %1\n").arg(i);
                     server.seed(seed);
                 },
                 [](testserver::SimulatorProcess &) {}}}},
    };

    int status = 0;
    for (const auto &row : table) {
        for (const Answer &answer : row.answers) {
            if (!QString::fromLatin1(row.window.name).contains(only) && !QString::fromLatin1(answer.name).contains(only))
                continue;
            for (int round = 0; round < rounds; ++round) {
                const Outcome outcome = Measure(context, row.window, answer);
                std::printf("%-21s %-28s %-8s boxes %d  open %6lld ms  longest UI gap %5lld ms (bound 100 ms)%s\n",
                            row.window.name, answer.name, outcome.opened ? "opened" : "refused", outcome.boxes,
                            static_cast<long long>(outcome.wallMs), static_cast<long long>(outcome.longestGapMs),
                            outcome.longestGapMs > 100 ? "  OVER" : "");
                std::fflush(stdout);
                if (outcome.longestGapMs > 100)
                    status = 2;
            }
        }
    }
    return status;
}
