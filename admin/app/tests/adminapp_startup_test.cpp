// Start-up as a person sees it: the report engine, the login, the main frame
// of the rights level with its server, the wizard offer; and the cases in
// which start-up ends, with their reasons.
#include "admin/testsupport/appshelltestbase.h"

#include "admin/app/adminapp.h"
#include "admin/app/commandids.h"
#include "admin/app/logindlg.h"
#include "admin/app/mainframe.h"
#include "admin/app/runconfigwizarddlg.h"
#include "admin/app/tests/loginanswer.h"
#include "admin/testsupport/eventbarrier.h"
#include "platform/files/lockfile.h"
#include "platform/registry/regkey.h"
#include "platform/registry/storefolder.h"
#include "platform/testsupport/filekinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class AdminAppStartup : public AppShellTestBase {
protected:
    void SetUp() override
    {
        AppShellTestBase::SetUp();
        startServer();
        m_server->seed(QStringLiteral("var configuration_wizard_accessed false"));
    }
    void TearDown() override
    {
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        AppShellTestBase::TearDown();
    }

    void makeApp() { m_app = std::make_unique<CAdminApp>(quickSettings()); }
    QString userSettingsPath() const { return m_folder.path() + QStringLiteral("/verbanta/user.ini"); }
    QByteArray userSettings() const
    {
        QFile file(userSettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    // Starts admin, logs in as `user` and gives its frame's settings pane;
    // null when no frame came.
    QLabel *settingsPaneAfterLogin(const QString &user)
    {
        makeApp();
        expectLogin(user);
        if (!m_app->InitInstance())
            return nullptr;
        CMainFrame *frame = m_app->GetMainFrame();
        EXPECT_TRUE(frame->isVisible());
        return frame->statusBar()->findChild<QLabel *>(QStringLiteral("settingsPane"));
    }
    void expectLogin(const QString &user)
    {
        AnswerLogin(m_dialogs, m_server->host(), user, user);
    }

    std::unique_ptr<CAdminApp> m_app;
};

TEST_F(AdminAppStartup, ShowsTheFrameOfAMailboxAdministratorWithoutTheWizard)
{
    makeApp();
    expectLogin(QStringLiteral("dept"));
    ASSERT_TRUE(m_app->InitInstance());
    CMainFrame *frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->MenuId(), CAdminApp::MainMenuMailboxAdministrator);
    EXPECT_EQ(frame->ServerText(), m_server->host());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_FALSE(
        m_server->commandTexts().join(u'\n').contains(QStringLiteral("configuration_wizard_accessed")));
}

TEST_F(AdminAppStartup, OffersTheWizardToAnAdministratorWhoMayConfigure)
{
    makeApp();
    expectLogin(QStringLiteral("admin"));
    m_dialogs.on<CRunConfigWizardDlg>([](CRunConfigWizardDlg *dialog) {
        // Enter and Escape do not answer the question.
        QTest::keyClick(dialog, Qt::Key_Return);
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        dialog->GetDlgItem<QPushButton>(IDNO)->click();
    });
    ASSERT_TRUE(m_app->InitInstance());
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(m_app->GetMainFrame()->MenuId(), CAdminApp::MainMenuAdministrator);
    // Not ticked: nothing recorded, the question comes again next time.
    EXPECT_FALSE(m_server->commandTexts().join(u'\n').contains(QStringLiteral("ConfigSetString")));
}

// A login setting admin cannot use (a hand-edited user.ini) is passed over
// for its default, and said where the administrator looks: in the frame's
// status bar, after the start window opened, once.
TEST_F(AdminAppStartup, ASettingThatCannotBeUsedIsToldInTheStatusBar)
{
    writeLoginSettings(m_server->host() + ",", QStringLiteral("dept"), QStringLiteral("0"));
    const QString path = m_folder.path() + QStringLiteral("/verbanta/user.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const QByteArray host = "verbanta\\admin\\login\\%25vhost=";
    const qsizetype at = text.indexOf(host);
    ASSERT_GE(at, 0) << text.toStdString();
    text.replace(at, text.indexOf('\n', at) - at, host + "dword:5");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    makeApp();
    expectLogin(QStringLiteral("dept"));
    ASSERT_TRUE(m_app->InitInstance());
    CMainFrame *frame = m_app->GetMainFrame();
    auto *pane = frame->statusBar()->findChild<QLabel *>(QStringLiteral("settingsPane"));
    ASSERT_NE(pane, nullptr);
    const QString notice = QStringLiteral("user.ini: the value of Software\\Verbanta\\Admin\\Login\\Host can not "
                                          "be used; its default is used instead.");
    EXPECT_TRUE(WaitFor([&] { return pane->isVisible() && pane->text() == notice; }))
        << pane->text().toStdString();
    ASSERT_TRUE(WaitFor([&] { return !frame->MdiArea()->subWindowList().isEmpty(); }));
    DrainPostedEvents();
    EXPECT_TRUE(pane->isVisible()) << "the start window leaves it in sight";
    EXPECT_EQ(pane->toolTip(), notice);
    SaveScreenshot(frame, QStringLiteral("main_frame_settings_notice.png"));
}

// admin's settings file is no regular file, or longer than any: admin is
// not held before its window (a named pipe would hold it in open(),
// /dev/zero would never end), starts with the settings' defaults, and says
// which file it passed over and why: in the login dialog, whose fields it
// leaves empty, and in its status bar.
struct RefusedSettings {
    const char *name;
    bool (*make)(const QString &path);
    const char *reason;
};

void PrintTo(const RefusedSettings &c, std::ostream *out)
{
    *out << c.name;
}

class AdminAppRefusedSettings : public AdminAppStartup, public testing::WithParamInterface<RefusedSettings> {};

TEST_P(AdminAppRefusedSettings, StartsWithTheDefaultsAndSaysWhichFileItPassedOver)
{
    writeLoginSettings(m_server->host() + ",", QStringLiteral("dept"), QStringLiteral("0"));
    const QString path = m_folder.path() + QStringLiteral("/verbanta/user.ini");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(GetParam().make(path));

    makeApp();
    QString offered = QStringLiteral("<no login>");
    QString toldAtLogin;
    const QString host = m_server->host();
    const QString screenshot = QStringLiteral("login_settings_refused_%1.png").arg(GetParam().name);
    m_dialogs.on<CLoginDlg>([&offered, &toldAtLogin, host, screenshot](CLoginDlg *dialog) {
        auto *computer = dialog->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER);
        offered = computer->currentText();
        auto *notices = dialog->findChild<QPlainTextEdit *>(QStringLiteral("settingsNotices"));
        if (notices && notices->isVisible())
            toldAtLogin = notices->toPlainText();
        SaveScreenshot(dialog, screenshot);
        computer->setFocus();
        QTest::keyClicks(computer, host);
        QTest::keyClicks(dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_NAME), QStringLiteral("dept"));
        QTest::keyClicks(dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD), QStringLiteral("dept"));
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    ASSERT_TRUE(m_app->InitInstance());
    EXPECT_EQ(offered, QString()) << "the computer remembered was not the default";
    CMainFrame *frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    auto *pane = frame->statusBar()->findChild<QLabel *>(QStringLiteral("settingsPane"));
    ASSERT_NE(pane, nullptr);
    const QString notice = QStringLiteral("The settings file %1 is not read: %2. Its settings take their defaults.")
                               .arg(path, QString::fromUtf8(GetParam().reason));
    EXPECT_TRUE(toldAtLogin.split('\n').contains(notice)) << toldAtLogin.toStdString();
    EXPECT_TRUE(WaitFor([&] { return pane->isVisible() && pane->toolTip().split('\n').contains(notice); }))
        << pane->toolTip().toStdString();
    EXPECT_FALSE(QFileInfo(path).isFile() && QFileInfo(path).size() <= StoreFolder::MaxFileSize)
        << "the file was written over";
    SaveScreenshot(frame, QStringLiteral("main_frame_settings_refused_%1.png").arg(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Files, AdminAppRefusedSettings,
    testing::Values(
        RefusedSettings{"fifo",
                        [](const QString &p) { return mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
                        "it is a named pipe, not a regular file"},
        RefusedSettings{"devzero", [](const QString &p) { return QFile::link("/dev/zero", p); },
                        "it is a character device, not a regular file"},
        RefusedSettings{"folder",
                        [](const QString &p) { return FileKinds::Make(FileKinds::Kind::Folder, p); },
                        "it is a folder, not a regular file"},
        RefusedSettings{"oversized",
                        [](const QString &p) {
                            QFile file(p);
                            return file.open(QIODevice::WriteOnly) && file.resize(StoreFolder::MaxFileSize + 1);
                        },
                        "it is 4194305 bytes long, more than the 4194304 it may hold"}),
    [](const auto &info) { return std::string(info.param.name); });

// What stands in the place of the settings' lock file is no lock: admin
// starts all the same (QLockFile opened a named pipe there to judge the lock
// and admin never showed a window), the login's settings are not written,
// and its status bar names the lock and why.
class AdminAppLockInTheWay : public AdminAppStartup, public testing::WithParamInterface<FileKinds::Kind> {};

TEST_P(AdminAppLockInTheWay, StartsAndSaysWhyTheSettingsWereNotWritten)
{
    writeLoginSettings(m_server->host() + ",", QStringLiteral("dept"), QStringLiteral("0"));
    const QString path = userSettingsPath();
    const QByteArray before = userSettings();
    ASSERT_TRUE(FileKinds::Make(GetParam(), path + ".lock"));

    QLabel *pane = settingsPaneAfterLogin(QStringLiteral("dept"));
    ASSERT_NE(pane, nullptr);
    const QString why = QFileInfo(path + ".lock").isSymLink()
                            ? QStringLiteral("it is a link, not a file of its own")
                            : FileKinds::Reason(GetParam());
    const QString notice =
        QStringLiteral("The file %1 could not be written: its lock file user.ini.lock can not "
                       "be used: %2. It is kept as it was.")
            .arg(path, why);
    EXPECT_TRUE(WaitFor([&] { return pane->isVisible() && pane->toolTip().split('\n').contains(notice); }))
        << pane->toolTip().toStdString();
    EXPECT_EQ(userSettings(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdminAppLockInTheWay,
                         testing::Values(FileKinds::Kind::NamedPipe, FileKinds::Kind::Device,
                                         FileKinds::Kind::Folder));

// A live program holds the settings' lock longer than a write takes (one
// stopped in a debugger, say): the login's settings are refused after a
// moment, the frame comes, and its status bar says who holds the lock. A
// login held up for the lock shows as the test's time limit.
TEST_F(AdminAppStartup, ALockHeldByALiveProgramIsToldAndTheLoginGoesOn)
{
    writeLoginSettings(m_server->host() + ",", QStringLiteral("dept"), QStringLiteral("0"));
    const QString path = userSettingsPath();
    const QByteArray before = userSettings();
    CLockFile holder(path + ".lock");
    ASSERT_TRUE(holder.TryLock(0)) << holder.Reason().toStdString();

    QLabel *pane = settingsPaneAfterLogin(QStringLiteral("dept"));
    ASSERT_NE(pane, nullptr);
    const QString program = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName();
    const QString notice =
        QStringLiteral("The file %1 could not be written: another program (%2, process %3) "
                       "kept it locked (user.ini.lock). It is kept as it was.")
            .arg(path, program)
            .arg(::getpid());
    EXPECT_TRUE(WaitFor([&] { return pane->isVisible() && pane->toolTip().split('\n').contains(notice); }))
        << pane->toolTip().toStdString();
    EXPECT_EQ(userSettings(), before);
}

// The login's settings on a disk that takes no more than 8 bytes of a file
// (the file writer's test hook), too few for the lock file even: admin goes
// on, says in its status bar which file could not be written and why, and
// the file stays byte for byte.
TEST_F(AdminAppStartup, ASettingTheDiskCannotTakeIsToldAndItsFileStaysAsItWas)
{
    writeLoginSettings(m_server->host() + ",", QStringLiteral("admin"), QStringLiteral("0"));
    const QString path = userSettingsPath();
    const QByteArray before = userSettings();
    makeApp();
    expectLogin(QStringLiteral("dept"));
    setenv("VERBANTA_TEST_DISK_FULL_AFTER", "8", 1);
    const bool started = m_app->InitInstance();
    unsetenv("VERBANTA_TEST_DISK_FULL_AFTER");
    ASSERT_TRUE(started);
    auto *pane = m_app->GetMainFrame()->statusBar()->findChild<QLabel *>(QStringLiteral("settingsPane"));
    ASSERT_NE(pane, nullptr);
    const QString notice =
        QStringLiteral(
            "The file %1 could not be written: its lock file user.ini.lock can not be made: No space "
            "left on device. It is kept as it was.")
            .arg(path);
    EXPECT_TRUE(WaitFor([&] { return pane->isVisible() && pane->toolTip().split('\n').contains(notice); }))
        << pane->toolTip().toStdString();
    EXPECT_EQ(userSettings(), before);
}

struct StartWindowCase {
    const char *user;
    const char *window; // the first window the frame opens
    bool wizard;        // offered the configuration wizard
};

class AdminAppStartWindow : public AdminAppStartup, public testing::WithParamInterface<StartWindowCase> {
protected:
    QStringList windowTitles() const
    {
        QStringList found;
        for (QMdiSubWindow *child : m_app->GetMainFrame()->MdiArea()->subWindowList())
            found.append(child->windowTitle());
        return found;
    }
};

TEST_P(AdminAppStartWindow, OpensAfterLoginAndAgainAfterConnectToServer)
{
    makeApp();
    expectLogin(QString::fromUtf8(GetParam().user));
    if (GetParam().wizard)
        m_dialogs.on<CRunConfigWizardDlg>(
            [](CRunConfigWizardDlg *dialog) { dialog->GetDlgItem<QPushButton>(IDNO)->click(); });
    ASSERT_TRUE(m_app->InitInstance());
    CMainFrame *frame = m_app->GetMainFrame();
    ASSERT_TRUE(WaitFor([&] { return !frame->MdiArea()->subWindowList().isEmpty(); }));
    DrainPostedEvents(); // nothing else follows
    EXPECT_EQ(windowTitles(), QStringList{GetParam().window});

    expectLogin(QString::fromUtf8(GetParam().user));
    if (GetParam().wizard)
        m_dialogs.on<CRunConfigWizardDlg>(
            [](CRunConfigWizardDlg *dialog) { dialog->GetDlgItem<QPushButton>(IDNO)->click(); });
    ASSERT_TRUE(frame->OnCommand(ID_CONNECT_TO_SERVER));
    ASSERT_TRUE(WaitFor([&] { return !frame->MdiArea()->subWindowList().isEmpty(); }));
    DrainPostedEvents();
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(windowTitles().size(), 1);
    EXPECT_TRUE(windowTitles().first().startsWith(QString::fromUtf8(GetParam().window)))
        << windowTitles().join('|').toStdString();
}

const StartWindowCase kStartWindows[] = {
    {"admin", "Voice Ports Status", true}, // may see every box
    {"dept", "Mailbox Editor", false},     // a department's boxes
};
INSTANTIATE_TEST_SUITE_P(Rights, AdminAppStartWindow, testing::ValuesIn(kStartWindows),
                         [](const auto &info) { return std::string(info.param.user); });

TEST_F(AdminAppStartup, SaysWhyTheReportEngineCannotOpenAndGreysTheReports)
{
    // A file where the report folder's parent should be.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("data")));
    setenv("XDG_DATA_HOME", m_folder.filePath(QStringLiteral("data")).toLocal8Bit().constData(), 1);
    QFile blocker(m_folder.filePath(QStringLiteral("data/verbanta")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    makeApp();
    m_boxes->answer(IDOK);
    // An administrator of mailboxes who may run reports.
    expectLogin(QStringLiteral("dept"));
    ASSERT_TRUE(m_app->InitInstance());
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts().first().contains(QStringLiteral("/verbanta/reports")))
        << m_boxes->texts().first().toStdString();
    EXPECT_TRUE(m_boxes->texts().first().endsWith(QStringLiteral("The reports can not be run.")));
    CMainFrame *frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsCommandEnabled(ID_REPORT_OPTION1));
    EXPECT_TRUE(frame->IsCommandEnabled(ID_EDIT_UA_MAILBOX));
}

TEST_F(AdminAppStartup, WithoutAPasswordStoreTheRememberBoxIsDisabled)
{
    // The user's store cannot be written: a folder where its file should be.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("verbanta/user.ini")));
    makeApp();
    m_dialogs.on<CLoginDlg>([](CLoginDlg *dialog) {
        EXPECT_FALSE(dialog->GetDlgItem<QCheckBox>(CLoginDlg::IDC_REMEMBER_PASSWORD)->isEnabled());
        dialog->GetDlgItem<QPushButton>(IDCANCEL)->click();
    });
    EXPECT_FALSE(m_app->InitInstance());
    EXPECT_TRUE(m_app->NoPasswordStore());
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_TRUE(m_boxes->texts().isEmpty());
}

TEST_F(AdminAppStartup, RemembersA64CharacterPassword)
{
    makeApp();
    const QString password(64, u'p');
    ASSERT_TRUE(m_app->SavePassword(password));
    EXPECT_EQ(m_app->LoadSavedPassword(), password);
    ASSERT_TRUE(m_app->SavePassword(QStringLiteral("abcde")));
    EXPECT_EQ(m_app->LoadSavedPassword(), QStringLiteral("abcde"));
    // Exactly the password's bytes, enciphered, without a terminator.
    CRegKey key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "SOFTWARE\\Keltra\\Verbanta ES Administration"), ERROR_SUCCESS);
    const std::optional<QByteArray> stored = key.QueryBinary("Password");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->size(), 5);
    EXPECT_NE(*stored, QByteArray("abcde"));
}

} // namespace
