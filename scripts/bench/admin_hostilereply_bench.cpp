// Windows fed what a broken or hostile server may answer, against the server
// simulator: a 2 MB word, a reply of 100 000 elements, and a reply that never
// comes (its wait cancelled once the wait's notice shows). Printed, for each
// window and answer: the time from opening the window until it stood (or was
// refused), whether it opened, the message boxes it showed, and the longest
// the user-interface thread went without handling a 5 ms timer meanwhile
// (the bound: 100 ms). The configuration window is also shown page by page,
// each page's tab chosen once the page before has filled its grid.
//
// Work that grows with the site: Apply and OK on 10 000, 30 000 and 100 000
// integration groups, the configuration wizard opened and stepped through
// to its holidays on 10 000 and 100 000 answer methods of distinct greeting
// numbers, the window opened on 100 000 scheduled jobs and on 50 000
// holidays (and shown page by page), Apply after one job or one holiday is
// edited there, closed on pages of 100 000 rows (and System Parameters
// closed on 50 000), and letters typed into a voice port's list of 100 000
// methods. For these the time of the step itself is
// printed too, and the time per group (or method) at the largest size
// beside the smallest (the bound: 1.3 times).
//   admin_hostilereply_bench [rounds [only]]   (default 1 of each; only the
//   cases whose window or answer names contain `only`, or one of its parts
//   split at '|': "no window|closed" measures the floor beside the close)
#include "admin/app/startupappsdlg.h"
#include "admin/config/params/configsystemparamchildwnd.h"
#include "admin/config/params/configsystemparamleftview.h"
#include "admin/config/params/configsystemparamtemplate.h"
#include "admin/config/window/configdoctemplate.h"
#include "admin/config/window/configpropframe.h"
#include "admin/config/window/configholidayspropage.h"
#include "admin/config/window/configintegrationpropage.h"
#include "admin/config/window/configproppage.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/config/window/configschedulerpropage.h"
#include "admin/config/window/configwindowhost.h"
#include "admin/config/window/voiceportsppg.h"
#include "admin/config/wizard/configwizardpropsheet.h"
#include "admin/config/wizard/wizanswermethodsppg.h"
#include "admin/widgets/spreadsheetex.h"
#include "admin/session/serverwaitdlg.h"
#include "admin/session/zeltsession.h"
#include "platform/messages/messagetarget.h"
#include "platform/msgbox/messageboxscript.h"
#include "scripts/bench/benchapplication.h"
#include "scripts/bench/interfacegapmeter.h"
#include "scripts/bench/simulatorlogin.h"
#include "testserver/harness/simulatorprocess.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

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
    // The answers to its questions (Apply's and OK's want Yes).
    int boxAnswer = IDOK;
};

// The time of the step a window case measures beyond its opening (an
// Apply, a close, the wizard's steps), set by the case; -1 for none.
qint64 g_stepMs = -1;
// The longest gap of the interface during that step alone.
qint64 g_stepGapMs = -1;

// Runs the event loop until `done` holds.
void WaitUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    if (!done())
        loop.exec();
}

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
        WaitUntil([&] { return !sheet || !static_cast<CConfigPropPage *>(sheet->GetPage(index))->IsFilling(); });
    }
    return sheet;
}

// Opens the configuration window on its integration page, marks the page
// changed and clicks `button` (Apply or OK), the question answered Yes:
// every page stores and the depot writes back.
bool SaveConfiguration(Context &context, Host &host, int button)
{
    if (!OpenConfiguration(context, host) || !host.m_configFrame || !host.m_configFrame->Sheet())
        return false;
    CConfigPropSheet *sheet = host.m_configFrame->Sheet();
    auto *integration = sheet->FindPage<CConfigIntegrationPropPage>();
    integration->SetModified(true);
    auto *pushed = qobject_cast<QPushButton *>(sheet->GetDlgItem(button));
    InterfaceGapMeter gaps;
    QElapsedTimer step;
    gaps.Start();
    step.start();
    pushed->click();
    g_stepMs = step.elapsed();
    g_stepGapMs = gaps.Stop();
    return true;
}

bool ApplyConfiguration(Context &context, Host &host)
{
    return SaveConfiguration(context, host, ID_APPLY_NOW);
}

bool OkConfiguration(Context &context, Host &host)
{
    return SaveConfiguration(context, host, IDOK);
}

// Opens the configuration window on its page `Page`, makes `edit` once the
// page has filled its grid, and clicks Apply, the question answered Yes:
// the depot writes back and the page takes in what the server holds then.
// The step lasts until the page has filled its grid again.
template <class Page> bool ApplyOneEdit(Context &context, Host &host, const std::function<void(Page &)> &edit)
{
    if (!OpenConfiguration(context, host) || !host.m_configFrame || !host.m_configFrame->Sheet())
        return false;
    QPointer<CConfigPropSheet> sheet = host.m_configFrame->Sheet();
    auto *page = sheet->FindPage<Page>();
    sheet->SetActivePage(page);
    WaitUntil([&] { return !sheet || !page->IsFilling(); });
    if (!sheet)
        return false;
    edit(*page);
    if (!page->IsModified())
        return false;
    auto *apply = qobject_cast<QPushButton *>(sheet->GetDlgItem(ID_APPLY_NOW));
    InterfaceGapMeter gaps;
    QElapsedTimer step;
    gaps.Start();
    step.start();
    apply->click();
    WaitUntil([&] { return !sheet || !page->IsFilling(); });
    g_stepMs = step.elapsed();
    g_stepGapMs = gaps.Stop();
    return sheet && !page->IsModified();
}

// The action of the job in the middle of the list typed anew.
bool ApplyOneJob(Context &context, Host &host)
{
    return ApplyOneEdit<CConfigSchedulerPropPage>(context, host, [](CConfigSchedulerPropPage &page) {
        auto *actions = page.GetDlgItem<CSpreadSheetEx>(CConfigSchedulerPropPage::IDC_ACTION_GRID);
        actions->item(actions->rowCount() / 2, 0)->setText(QStringLiteral("Beep edited"));
    });
}

// A day no holiday falls on added for every year.
bool ApplyOneHoliday(Context &context, Host &host)
{
    return ApplyOneEdit<CConfigHolidaysPropPage>(context, host, [](CConfigHolidaysPropPage &page) {
        page.Picker()->setDate(QDate(2030, 12, 31));
        WaitUntil([&] { return !page.IsFilling(); });
        qobject_cast<QPushButton *>(page.GetDlgItem(CConfigHolidaysPropPage::IDC_HOLIDAY_ADD))->click();
    });
}

// Closes a window with `close` and waits until `closed`, measuring the step
// and the interface's longest gap in it. The rows go after the window, a
// slice at a time: the second that follows is measured too.
void MeasureClose(const std::function<void()> &close, const std::function<bool()> &closed)
{
    InterfaceGapMeter gaps;
    QElapsedTimer step;
    gaps.Start();
    step.start();
    close();
    WaitUntil(closed);
    g_stepMs = step.elapsed();
    QEventLoop after;
    QTimer::singleShot(1000, &after, &QEventLoop::quit);
    after.exec();
    g_stepGapMs = gaps.Stop();
}

// Shows every page, then closes the window as its Cancel does.
bool CloseConfiguration(Context &context, Host &host)
{
    if (!OpenConfigurationPageByPage(context, host))
        return false;
    auto *cancel = qobject_cast<QPushButton *>(host.m_configFrame->Sheet()->GetDlgItem(IDCANCEL));
    MeasureClose([&] { cancel->click(); }, [&] { return !host.m_configFrame; });
    return true;
}

// Opens System Parameters, lets every row be made, then closes the window as
// its close box does.
bool CloseSystemParameters(Context &context, Host &host)
{
    const QPointer<CConfigSystemParamChildWnd> window = CConfigSystemParamTemplate::OpenDocumentFile(
        CConfigLogin{&context.session, context.login, {}, {}}, host.m_area);
    if (!window)
        return false;
    WaitUntil([&] { return !window || !window->LeftView()->IsFilling(); });
    if (!window)
        return false;
    // The window goes by deleteLater, called here in a loop nested deeper
    // than the one whose turn would delete it: it is deleted explicitly.
    MeasureClose([&] { window->close(); },
                 [&] {
                     QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                     return window.isNull();
                 });
    return true;
}

// On the Voice Ports page, opens port 1's list of methods and types the
// letters of a method's name, one key at a time, as a user searching it.
bool SearchMethodByLetters(Context &context, Host &host)
{
    if (!OpenConfigurationPageByPage(context, host))
        return false;
    CConfigPropSheet *sheet = host.m_configFrame->Sheet();
    auto *ports = sheet->FindPage<CVoicePortsPpg>();
    sheet->SetActivePage(ports);
    CSpreadSheetEx *grid = ports->Grid();
    grid->setCurrentCell(0, CVoicePortsPpg::ColAnswerMethod - 1);
    grid->editItem(grid->item(0, CVoicePortsPpg::ColAnswerMethod - 1));
    auto *combo = grid->viewport()->findChild<QComboBox *>();
    if (!combo)
        return false;
    InterfaceGapMeter gaps;
    QElapsedTimer step;
    gaps.Start();
    step.start();
    for (const QChar letter : QStringLiteral("M99999")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
        QCoreApplication::sendEvent(combo, &press);
        QCoreApplication::processEvents();
    }
    g_stepMs = step.elapsed();
    g_stepGapMs = gaps.Stop();
    return combo->currentText() == QLatin1String("M99999");
}

// Opens the configuration wizard and steps with Next from its welcome to
// its holidays, each step once the step shown has filled its grid; then
// Cancel.
bool StepThroughWizard(Context &context, Host &)
{
    // A link of its own, as the main frame's: the site seeded is what a
    // new link reads.
    CZELTSession session(SettingsFor(context.simulator));
    session.Connect(context.login);
    CConfigWizardPropSheet wizard;
    wizard.SetSession(&session);
    wizard.Depot().SetApplicationLists({}, QStringLiteral("2147483647"));
    bool stepped = false;
    QElapsedTimer step;
    step.start();
    // The steps start once the wizard shows, its load done: a timer that
    // fired within the load's waits would step a wizard not yet there.
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, &wizard, [&] {
        if (!wizard.isVisible())
            return;
        shown.stop();
        for (int next = CConfigWizardPropSheet::StepWelcome; next < CConfigWizardPropSheet::StepHolidays; ++next) {
            qobject_cast<QPushButton *>(wizard.GetDlgItem(ID_WIZNEXT))->click();
            WaitUntil([&] { return !wizard.AnswerMethods()->IsFilling(); });
        }
        stepped = wizard.GetActiveIndex() == CConfigWizardPropSheet::StepHolidays;
        g_stepMs = step.elapsed();
        qobject_cast<QPushButton *>(wizard.GetDlgItem(IDCANCEL))->click();
    });
    shown.start(10);
    wizard.DoModal();
    return stepped;
}

bool OpenSystemParameters(Context &context, Host &host)
{
    return CConfigSystemParamTemplate::OpenDocumentFile(CConfigLogin{&context.session, context.login, {}, {}},
                                                        host.m_area) != nullptr;
}

struct Outcome {
    qint64 wallMs = 0;
    qint64 stepMs = -1;
    qint64 stepGapMs = -1;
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
    for (int n = 0; n < 8; ++n)
        boxes.answer(window.boxAnswer);
    g_stepMs = -1;
    g_stepGapMs = -1;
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
    outcome.stepMs = g_stepMs;
    outcome.stepGapMs = g_stepGapMs;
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
    const QStringList only = argc > 2 ? QString::fromLocal8Bit(argv[2]).split(u'|') : QStringList{QString()};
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
                              // Port 1 answers with a method of the list: a port whose
                              // method the list lacks is shown unreadable, not edited.
                              server.seed(QStringLiteral("var answer_method_list {%1}\nvar ivr_hostte_emulator "
                                                         "{%2}\nvar jobq {%3}\nvar statistical_groups {%3}\n"
                                                         "var Line1 {2001 M0}")
                                              .arg(methods, hosts, groups));
                          },
                          [](testserver::SimulatorProcess &server) { server.loadConfiguration(); }};
    const Answer elementsToEverySet =
        answer("100 000 numbers to every set", answering("set", [] { return elements(QString()); }));
    // A site of `count` integration groups, each with a switch type.
    const auto groupsOfSite = [](int count) {
        return [count](testserver::SimulatorProcess &server) {
            server.seed(QStringLiteral("set l {}\nfor {set i 1} {$i <= %1} {incr i} {\nset g [format G%06d $i]\n"
                                       "lappend l $g\nvar ${g}_pbx_switch_type {E&M Wink Start}\n}\n"
                                       "var pbx_list $l")
                            .arg(count));
        };
    };
    const auto restoreSite = [](testserver::SimulatorProcess &server) { server.loadConfiguration(); };
    const Answer groups10k{"10 000 groups", groupsOfSite(10000), restoreSite};
    const Answer groups30k{"30 000 groups", groupsOfSite(30000), restoreSite};
    const Answer groups100k{"100 000 groups", groupsOfSite(100000), restoreSite};
    // Methods that each name a greeting user agent of their own.
    const auto methodsOfSite = [](int count) {
        return [count](testserver::SimulatorProcess &server) {
            server.seed(QStringLiteral("set l {}\nfor {set i 1} {$i <= %1} {incr i} {\n"
                                       "lappend l [list M$i [list [expr {1000 + $i}] 4 PBX01]]\n}\n"
                                       "var answer_method_list $l")
                            .arg(count));
        };
    };
    const Answer methods10k{"10 000 methods, greetings", methodsOfSite(10000), restoreSite};
    const Answer methods100k{"100 000 methods, greetings", methodsOfSite(100000), restoreSite};
    const Answer manyJobs{"100 000 jobs",
                          [](testserver::SimulatorProcess &server) {
                              server.seed(QStringLiteral("set l {}\nfor {set i 1} {$i <= 100000} {incr i} {\n"
                                                         "lappend l [list job$i Beep 0101010101010101692f3d80]\n}"
                                                         "\nvar Scheduled_Action_list $l"));
                          },
                          restoreSite};
    const Answer manyHolidays{"50 000 holidays",
                              [](testserver::SimulatorProcess &server) {
                                  QStringList days;
                                  for (int i = 0; i < 50000; ++i)
                                      days << QStringLiteral("%1/%2/%3")
                                                  .arg(1 + i % 12)
                                                  .arg(1 + (i / 12) % 28)
                                                  .arg(1970 + (i / 336) % 68);
                                  server.seed(QStringLiteral("var holidays {%1}").arg(days.join(u' ')));
                              },
                              restoreSite};

    // Seeded for good: no case after it needs fewer.
    const Answer fiftyThousandParameters{"50 000 parameters",
                                         [](testserver::SimulatorProcess &server) {
                                             QString seed;
                                             for (int i = 0; i < 50000; ++i)
                                                 seed += QStringLiteral("var sys_p%1 %1\n").arg(i);
                                             server.seed(seed);
                                         },
                                         [](testserver::SimulatorProcess &) {}};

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
         {wordToEverySet, manyGroups, elementsToEverySet, manyRows, manyJobs, manyHolidays}},
        {{"configuration window", OpenConfiguration}, {manyJobs, manyHolidays}},
        {{"config, Apply one job", ApplyOneJob, IDYES}, {manyJobs}},
        {{"config, Apply one holiday", ApplyOneHoliday, IDYES}, {manyHolidays}},
        {{"config, Apply", ApplyConfiguration, IDYES}, {groups10k, groups30k, groups100k}},
        {{"config, OK", OkConfiguration, IDYES}, {groups10k, groups30k, groups100k}},
        {{"config, closed", CloseConfiguration}, {manyRows}},
        {{"Voice Ports, letters", SearchMethodByLetters}, {manyRows}},
        {{"wizard, stepped", StepThroughWizard}, {methods10k, methods100k}},
        // The parameters seeded last stay: no case after them needs fewer.
        {{"System Parameters", OpenSystemParameters},
         {answer("a 2 MB parameter value", seeding("sys_greeting_text", word, QStringLiteral("Hello"))),
          wordToEverySet, elementsToEverySet, neverAnswered("LoadMetaInfo"),
          fiftyThousandParameters}},
        {{"System Parameters, closed", CloseSystemParameters}, {fiftyThousandParameters}},
    };

    int status = 0;
    // The steps' times by window and answer, for the cost per group.
    std::map<std::pair<QString, QString>, std::vector<qint64>> steps;
    for (const auto &row : table) {
        for (const Answer &answer : row.answers) {
            const auto named = [&](const QString &part) {
                return QString::fromLatin1(row.window.name).contains(part) ||
                       QString::fromLatin1(answer.name).contains(part);
            };
            if (std::none_of(only.cbegin(), only.cend(), named))
                continue;
            for (int round = 0; round < rounds; ++round) {
                const Outcome outcome = Measure(context, row.window, answer);
                QString step = outcome.stepMs < 0 ? QString() : QStringLiteral("  step %1 ms").arg(outcome.stepMs);
                if (outcome.stepGapMs >= 0)
                    step += QStringLiteral(", its longest gap %1 ms").arg(outcome.stepGapMs);
                std::printf("%-25s %-28s %-8s boxes %d  open %6lld ms  longest UI gap %5lld ms (bound 100 ms)%s%s\n",
                            row.window.name, answer.name, outcome.opened ? "opened" : "refused", outcome.boxes,
                            static_cast<long long>(outcome.wallMs), static_cast<long long>(outcome.longestGapMs),
                            outcome.longestGapMs > 100 ? "  OVER" : "", qPrintable(step));
                if (outcome.stepMs >= 0)
                    steps[{QString::fromLatin1(row.window.name), QString::fromLatin1(answer.name)}].push_back(
                        outcome.stepMs);
                std::fflush(stdout);
                if (outcome.longestGapMs > 100)
                    status = 2;
            }
        }
    }
    // The cost per group (or method) at the largest size beside the smallest.
    const auto median = [](std::vector<qint64> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : double(values[values.size() / 2]);
    };
    const struct {
        const char *window;
        const char *small;
        const char *large;
        double ratioOfSizes;
    } growth[] = {{"config, Apply", "10 000 groups", "100 000 groups", 10},
                  {"config, OK", "10 000 groups", "100 000 groups", 10},
                  {"wizard, stepped", "10 000 methods, greetings", "100 000 methods, greetings", 10}};
    for (const auto &pair : growth) {
        const auto small = steps.find({QString::fromLatin1(pair.window), QString::fromLatin1(pair.small)});
        const auto large = steps.find({QString::fromLatin1(pair.window), QString::fromLatin1(pair.large)});
        if (small == steps.end() || large == steps.end())
            continue;
        const double perSmall = median(small->second) / 1.0;
        const double perLarge = median(large->second) / pair.ratioOfSizes;
        const double ratio = perSmall > 0 ? perLarge / perSmall : 0;
        std::printf("%-25s time per element at %s beside %s: %.2f (bound 1.3)%s\n", pair.window, pair.large,
                    pair.small, ratio, ratio > 1.3 ? "  OVER" : "");
        if (ratio > 1.3)
            status = 2;
    }
    return status;
}
