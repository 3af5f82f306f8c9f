// The login's wait on a real X display, with a window manager stacking the
// windows and without one: the "Logging into Verbanta" progress window stays
// on top of every other program's window, and the wait's notice must stand
// above it, whichever of the two shows first, so that the administrator
// sees it and reaches its Cancel. Cancel is clicked where the notice's
// Cancel is on the screen, through the X server, as a mouse clicks it: a
// window that covers it takes the click instead.
#include "admin/testsupport/simulatorsessiontestbase.h"

#include "admin/session/loginstatuswnd.h"
#include "admin/session/serverwaitdlg.h"
#include "admin/session/zeltsession.h"
#include "admin/session/zltexceptionlogindeclined.h"
#include "admin/testsupport/eventbarrier.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <optional>
#include <ostream>

// On a real X server Qt's platform plugin reaches D-Bus, whose library keeps
// an allocation for the life of the process: not a leak of ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace {

// An X server of the test's own, with a window manager on it when asked.
class VirtualDesktop {
public:
    ~VirtualDesktop()
    {
        for (QProcess *process : {&m_windowManager, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }

    // Empty when the desktop runs (DISPLAY then names it), else why not.
    QString start(bool withWindowManager)
    {
        for (const char *program : {"Xvfb", "openbox", "xdotool", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                return QStringLiteral("%1 is not installed; scripts/setup installs it").arg(program);
        // Servers started side by side may race for a display: another try.
        QString display;
        for (int attempt = 0; attempt < 5 && display.isEmpty(); ++attempt)
            display = startServer();
        if (display.isEmpty())
            return QStringLiteral("Xvfb did not start: %1").arg(QString::fromLocal8Bit(m_server.readAllStandardError()));
        setenv("DISPLAY", display.toLocal8Bit().constData(), 1);
        QElapsedTimer elapsed;
        elapsed.start();
        if (!withWindowManager)
            return QString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        m_windowManager.setProcessEnvironment(environment);
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        while (elapsed.elapsed() < 20000) {
            if (windowManagerRuns())
                return QString();
            QThread::msleep(50);
        }
        return QStringLiteral("openbox did not start: %1")
            .arg(QString::fromLocal8Bit(m_windowManager.readAllStandardError()));
    }

    // The program's windows from the bottom of the stack up, as the window
    // manager keeps them.
    static QList<WId> stackingOrder()
    {
        const QString text = run(QStringLiteral("xprop"), {QStringLiteral("-root"),
                                                           QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        QList<WId> order;
        static const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
        for (const QRegularExpressionMatch &match : id.globalMatch(text))
            order.append(WId(match.captured().toULongLong(nullptr, 16)));
        return order;
    }

    // A click of the left button at `point` of the screen, through the X server.
    static void clickAt(QPoint point)
    {
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                        QString::number(point.x()), QString::number(point.y()),
                                        QStringLiteral("click"), QStringLiteral("1")});
    }

private:
    // The display of a new X server, or empty when it did not start.
    QString startServer()
    {
        // The server names its display on the descriptor given: here its output.
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp")});
        QByteArray number;
        QElapsedTimer elapsed;
        elapsed.start();
        while (!number.endsWith('\n') && elapsed.elapsed() < 30000 && m_server.state() != QProcess::NotRunning) {
            m_server.waitForReadyRead(100);
            number += m_server.readAllStandardOutput();
        }
        if (number.endsWith('\n'))
            return QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        m_server.kill();
        m_server.waitForFinished(5000);
        return QString();
    }

    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(10000);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }
    static bool windowManagerRuns()
    {
        return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .contains(QStringLiteral("window id"));
    }

    QTemporaryDir m_home;
    QProcess m_server;
    QProcess m_windowManager;
};

struct Order {
    const char *name;
    bool windowManager;
    int progressDelayMs;
    int noticeDelayMs;
};

void PrintTo(const Order &row, std::ostream *out)
{
    *out << row.name;
}

// The administrator in front of the screen: once the notice and the
// progress window both show (and a window manager has placed them), clicks
// where the notice's Cancel is. A click that reaches nothing is followed,
// after a while, by Escape, so that the wait ends either way.
class AdministratorAtTheScreen {
public:
    AdministratorAtTheScreen(const QString &screenshot, bool underAWindowManager)
        : m_screenshot(screenshot), m_underAWindowManager(underAWindowManager)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start(50);
    }

    bool clicked = false;
    bool cancelledByTheClick = false;
    std::optional<bool> noticeAboveProgress; // as the window manager stacks them

private:
    void look()
    {
        CServerWaitDlg *notice = nullptr;
        QWidget *progress = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *found = dynamic_cast<CServerWaitDlg *>(window); found && found->isVisible())
                notice = found;
            if (qobject_cast<CLoginStatusWnd *>(window) && window->isVisible())
                progress = window;
        }
        if (!notice || notice->WasCancelled() || m_looking)
            return;
        if (clicked) {
            if (m_sinceClick.elapsed() > 3000)
                QTest::keyClick(notice, Qt::Key_Escape);
            return;
        }
        if (!progress)
            return;
        // The X server has taken what the program asked of it, and the
        // program what the server told it (where its windows are).
        m_looking = true;
        QGuiApplication::sync();
        m_looking = false;
        if (!notice->windowHandle()->isExposed() || !progress->windowHandle()->isExposed())
            return;
        // A window manager has framed, placed and stacked both once both are
        // in its stack.
        const QList<WId> order = VirtualDesktop::stackingOrder();
        const bool stacked = order.contains(notice->winId()) && order.contains(progress->winId());
        if (m_underAWindowManager && !stacked)
            return;
        if (stacked)
            noticeAboveProgress = order.indexOf(notice->winId()) > order.indexOf(progress->winId());
        SaveScreen();
        auto *cancel = notice->findChild<QPushButton *>();
        ASSERT_NE(cancel, nullptr);
        VirtualDesktop::clickAt(cancel->mapToGlobal(cancel->rect().center()));
        clicked = true;
        m_sinceClick.start();
        // The click went through the X server before this round trip.
        QGuiApplication::sync();
        DrainPostedEvents();
        cancelledByTheClick = notice->WasCancelled();
    }
    void SaveScreen() const
    {
        const QString folder =
            qEnvironmentVariable("VERBANTA_BINARY_DIR", QStringLiteral(".")) + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + m_screenshot));
    }

    QString m_screenshot;
    bool m_underAWindowManager;
    bool m_looking = false;
    QTimer m_poll;
    QElapsedTimer m_sinceClick;
};

class LoginWaitOnADesktop : public SimulatorSessionTestBase, public testing::WithParamInterface<Order> {
protected:
    void SetUp() override
    {
        const QString failure = m_desktop.start(GetParam().windowManager);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        SimulatorSessionTestBase::SetUp();
    }

    VirtualDesktop m_desktop;
};

TEST_P(LoginWaitOnADesktop, TheNoticeStandsAboveTheProgressWindowAndItsCancelIsClicked)
{
    m_simulator->withholdNextGreeting();
    CSessionSettings settings = quickSettings(m_simulator->port());
    settings.progressDelayMs = GetParam().progressDelayMs;
    settings.waitNoticeDelayMs = GetParam().noticeDelayMs;
    CZELTSession session(settings);
    AdministratorAtTheScreen administrator(QStringLiteral("login_wait_notice_%1.png").arg(GetParam().name),
                                           GetParam().windowManager);
    EXPECT_THROW(session.Connect(login()), CZltExceptionLoginDeclined);
    ASSERT_TRUE(administrator.clicked) << "the notice and the progress window showed";
    EXPECT_TRUE(administrator.cancelledByTheClick) << "the click on Cancel reached the notice";
    if (GetParam().windowManager) {
        ASSERT_TRUE(administrator.noticeAboveProgress.has_value()) << "both are in the window manager's stack";
        EXPECT_TRUE(*administrator.noticeAboveProgress);
    }
    EXPECT_EQ(m_boxes->texts(), QStringList()) << "a cancelled login says nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Orders, LoginWaitOnADesktop,
    testing::Values(Order{"NoticeFirstUnderAWindowManager", true, 1200, 200},
                    Order{"ProgressFirstUnderAWindowManager", true, 200, 1200},
                    Order{"NoticeFirstWithoutAWindowManager", false, 1200, 200},
                    Order{"ProgressFirstWithoutAWindowManager", false, 200, 1200}),
    [](const testing::TestParamInfo<Order> &row) { return std::string(row.param.name); });

} // namespace
