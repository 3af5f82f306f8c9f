// Chanview's start-up: the login settings admin keeps, the remembered
// password, the login dialog and its retries on one session, and how the
// program ends: with code 0 when the port list is closed, also after the
// server went away under it; and with ExitNotStarted when it ends before
// the port list.
#include "admin/testsupport/appshelltestbase.h"

#include "admin/app/adminapp.h"
#include "admin/app/logindlg.h"
#include "admin/app/rememberedpassword.h"
#include "admin/ports/portstatisticsdlg.h"
#include "admin/session/zeltsession.h"
#include "admin/session/zltexception.h"
#include "chanview/chanviewapp.h"
#include "chanview/chanviewlogindlg.h"
#include "chanview/chanviewstrings.h"
#include "chanview/portstatusdlg.h"
#include "platform/registry/profile.h"
#include "platform/registry/regkey.h"
#include "platform/registry/storefolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/stat.h>

namespace {

// Presses the dialog's button with control id `id` through QAbstractButton::click, so the button's
// clicked handler runs at once, with no mouse events; GetDlgItem must find a QPushButton under
// that id.
void Click(CDialog *dialog, int id)
{
    dialog->GetDlgItem<QPushButton>(id)->click();
}

// Fixture for the monitor's start-up. Each test builds its app with makeApp and scripts what the
// user does: m_dialogs.on<T> queues one handler for the next dialog of type T, in the order
// queued, and pending() counts those not yet used; m_boxes answers message boxes and keeps their
// texts for the checks.
class ChanviewStartup : public AppShellTestBase {
protected:
    // With `portList` the real port status dialog runs once logged in;
    // otherwise a stand-in only notes that it would have.
    void makeApp(bool portList = false)
    {
        // Starts from the monitor's own session settings, so only the port and the waits below
        // differ from what the program runs with.
        CSessionSettings settings = ChanviewSessionSettings();
        const CSessionSettings quick = quickSettings();
        // The port of the test server that startServer brings up.
        settings.port = quick.port;
        // The monitor's own waits for the login are too short for a loaded machine.
        settings.stateWaitMs = quick.stateWaitMs;
        // Disconnects are also waited for only as long as the quick settings allow, so a test that
        // ends the session does not sit out the monitor's full wait.
        settings.disconnectWaitMs = quick.disconnectWaitMs;
        m_app = std::make_unique<CChanviewApp>(settings);
        if (!portList)
            m_app->SetMainWindowRunner([this] {
                m_mainWindowRan = true;
                return 0;
            });
    }
    // Queues a handler for the next login dialog that types only the password and presses OK, so
    // the host and user stay as the dialog filled them from the stored settings.
    void loginWith(const QString &password)
    {
        m_dialogs.on<CChanviewLoginDlg>([password](CChanviewLoginDlg *dialog) {
            dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD)->setText(password);
            Click(dialog, IDOK);
        });
    }
    // The app goes first, before the base's own teardown, so anything it still holds, such as its
    // session, is gone by then.
    void TearDown() override
    {
        m_app.reset();
        AppShellTestBase::TearDown();
    }
    // Sets the computer through the editable combo's text, which need not be one of its items.
    void fillLogin(CLoginDlg *dialog, const QString &host, const QString &user, const QString &password)
    {
        dialog->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER)->setEditText(host);
        dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_NAME)->setText(user);
        dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD)->setText(password);
    }

    // Built by makeApp; tests reset it between phases so that a second app reads only what the
    // first one stored.
    std::unique_ptr<CChanviewApp> m_app;
    bool m_mainWindowRan = false;
};

// With no login key stored, the dialog opens with the monitor's title and every field empty;
// cancelling it ends start-up without a session, a main window or a message box. The exit status
// is not checked here.
TEST_F(ChanviewStartup, WithoutTheLoginKeyTheDialogStartsEmpty)
{
    makeApp();
    m_dialogs.on<CChanviewLoginDlg>([](CChanviewLoginDlg *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Voice Ports Status Login"));
        EXPECT_EQ(dialog->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER)->count(), 0);
        EXPECT_TRUE(dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_NAME)->text().isEmpty());
        EXPECT_TRUE(dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD)->text().isEmpty());
        EXPECT_FALSE(dialog->GetDlgItem<QCheckBox>(CLoginDlg::IDC_REMEMBER_PASSWORD)->isChecked());
        Click(dialog, IDCANCEL);
    });
    m_app->InitInstance();
    // Zero pending means the queued handler was used, so the login dialog was shown.
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(m_app->GetLoginSession(), nullptr);
    EXPECT_FALSE(m_mainWindowRan);
    // Cancelling is silent: no box tells the user anything.
    EXPECT_TRUE(m_boxes->texts().isEmpty());
}

// Each case stores the three login values, starts the app, and expects it to stop with
// ExitNotStarted after exactly one message box that names the first value it could not read.
TEST_F(ChanviewStartup, UnreadableValuesEndTheProgramSayingWhich)
{
    // A value is a string, or (`number`) a number where a string belongs.
    struct Value {
        QString text;
        bool number = false;
    };
    struct Case {
        Value host, user, savePassword;
        QString message;
    };
    // The values are checked in the order host, user, save-password flag: in the fourth case all
    // three are bad and only the host is named.
    const Case cases[] = {
        {{QString(640, QChar('h'))}, {"admin"}, {"1"}, "Failed to read host name"}, // no room for the NUL
        {{"", true}, {"admin"}, {"1"}, "Failed to read host name"},
        {{"alpha,"}, {"", true}, {"1"}, "Failed to read user name"},
        {{QString(700, QChar('h'))}, {"", true}, {"", true}, "Failed to read host name"}, // checked first
        {{"alpha,"}, {"admin"}, {"", true}, "Failed to read save password flag"},
    };
    // Every case starts from a fresh key, app and box script, and deletes the key at the end, so
    // no value of one case is read by the next.
    for (const Case &c : cases) {
        CRegKey key;
        // Create opens the key, or makes it when it is not there.
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, CChanviewLoginDlg::LoginKey), ERROR_SUCCESS);
        const std::pair<const char *, Value> values[] = {
            {"Host", c.host}, {"User", c.user}, {"SavePassword", c.savePassword}};
        for (const auto &[name, value] : values) {
            // Written as the number 1, the wrong type for this value.
            if (value.number)
                key.SetDword(name, 1);
            else
                key.SetString(name, value.text);
        }
        key.Close();
        makeApp();
        // One answer for the single error box the case expects.
        m_boxes->answer(IDOK);
        EXPECT_EQ(m_app->InitInstance(), CChanviewApp::ExitNotStarted);
        ASSERT_EQ(m_boxes->texts().size(), 1);
        EXPECT_EQ(m_boxes->texts().first(), c.message);
        // A new script, so the next case's texts() hold only its own message.
        m_boxes.reset();
        m_boxes = std::make_unique<MessageBoxScript>();
        m_app.reset();
        // Leaves no login key for the next case or for any later test.
        ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, CChanviewLoginDlg::LoginKey), ERROR_SUCCESS);
    }
}

// A login that succeeds stores the host but not the user name; a second start on those settings
// must still get as far as the dialog and end quietly when it is cancelled.
TEST_F(ChanviewStartup, StartsAgainAfterItsOwnLoginLeftOnlyTheHost)
{
    startServer();
    makeApp();
    m_dialogs.on<CChanviewLoginDlg>([this](CChanviewLoginDlg *dialog) {
        fillLogin(dialog, m_server->host(), QStringLiteral("Cardomel"), QStringLiteral("Cardomel"));
        Click(dialog, IDOK);
    });
    EXPECT_EQ(m_app->InitInstance(), 0);
    ASSERT_TRUE(m_mainWindowRan);
    // The user name reads as "<missing>": the login stored no name.
    EXPECT_EQ(readLoginSetting(QStringLiteral("User")), QStringLiteral("<missing>"));

    // A new app reads what the first one stored: the host becomes current, the name stays empty
    // and the remember box is unchecked.
    m_app.reset();
    makeApp();
    m_dialogs.on<CChanviewLoginDlg>([this](CChanviewLoginDlg *dialog) {
        EXPECT_EQ(dialog->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER)->currentText(), m_server->host());
        EXPECT_TRUE(dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_NAME)->text().isEmpty());
        EXPECT_FALSE(dialog->GetDlgItem<QCheckBox>(CLoginDlg::IDC_REMEMBER_PASSWORD)->isChecked());
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(m_app->InitInstance(), CChanviewApp::ExitNotStarted);
    EXPECT_EQ(m_dialogs.pending(), 0);
    // No box, so the host-only settings were read without any complaint.
    EXPECT_TRUE(m_boxes->texts().isEmpty());
}

// The host list is stored comma-separated with a trailing comma; "alpha,beta,gamma," gives three
// computers, and the first of them, alpha, is current.
TEST_F(ChanviewStartup, OffersEveryHostAndTakesTheFirstAsCurrent)
{
    writeLoginSettings("alpha,beta,gamma,", "admin", "0");
    makeApp();
    // ReadStartSettings is called on its own here, so the current host can be checked before any
    // dialog.
    ASSERT_TRUE(m_app->ReadStartSettings());
    EXPECT_EQ(m_app->GetCurrentHost(), QStringLiteral("alpha"));
    m_dialogs.on<CChanviewLoginDlg>([](CChanviewLoginDlg *dialog) {
        auto *computers = dialog->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER);
        ASSERT_EQ(computers->count(), 3);
        EXPECT_EQ(computers->itemText(2), QStringLiteral("gamma"));
        EXPECT_EQ(computers->currentText(), QStringLiteral("alpha"));
        Click(dialog, IDCANCEL);
    });
    // LoginWithRetries returns false when the dialog is cancelled.
    EXPECT_FALSE(m_app->LoginWithRetries());
}

TEST_F(ChanviewStartup, RestoresTheRememberedPasswordOnlyWhenThereIsOne)
{
    // SavePassword "1" with no password stored yet: the app remembers that it should keep
    // passwords, but has none to restore.
    writeLoginSettings("alpha,", "admin", "1");
    makeApp();
    ASSERT_TRUE(m_app->ReadStartSettings());
    EXPECT_TRUE(m_app->RemembersPassword());
    EXPECT_TRUE(m_app->Password().isEmpty());

    // A 64-character password saved through CRememberedPassword is read back whole by a new app.
    const QString full(64, QChar('p'));
    ASSERT_TRUE(CRememberedPassword::Save(full));
    m_app.reset();
    makeApp();
    ASSERT_TRUE(m_app->ReadStartSettings());
    EXPECT_EQ(m_app->Password(), full);
}

// With the user's store unusable, the app reports no password store, restores nothing it saved
// earlier, and the dialog's remember box cannot be ticked.
TEST_F(ChanviewStartup, WithoutAKeyContainerNothingIsRestoredOrStored)
{
    writeLoginSettings("alpha,", "admin", "1");
    ASSERT_TRUE(CRememberedPassword::Save(QStringLiteral("secret")));
    // The user's store cannot be written any more: its file becomes a folder.
    const QString store = m_folder.filePath(QStringLiteral("verbanta/user.ini"));
    // The file is removed and a folder is made at the same path, so the path exists but cannot be
    // opened as a file.
    ASSERT_TRUE(QFile::remove(store));
    ASSERT_TRUE(QDir().mkpath(store));
    makeApp();
    ASSERT_TRUE(m_app->ReadStartSettings());
    EXPECT_TRUE(m_app->NoPasswordStore());
    EXPECT_TRUE(m_app->Password().isEmpty());
    m_dialogs.on<CChanviewLoginDlg>([](CChanviewLoginDlg *dialog) {
        EXPECT_FALSE(dialog->GetDlgItem<QCheckBox>(CLoginDlg::IDC_REMEMBER_PASSWORD)->isEnabled());
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(m_app->LoginWithRetries());
}

// The first attempt is declined with the wrong password, the dialog comes back, and OK there
// connects the same session with the new password; the remembered password, the flag and the host
// list are then stored.
TEST_F(ChanviewStartup, ADeclinedLoginBringsTheDialogBackAndOkConnectsTheSameSessionWithTheNewValues)
{
    startServer();
    writeLoginSettings(m_server->host() + ",", "Cardomel", "1");
    makeApp();
    loginWith(QStringLiteral("wrong"));
    // Taken inside the second dialog, after the first attempt has already made the session;
    // comparing it at the end shows that a retry reuses that session instead of making another.
    CZELTSession *declined = nullptr;
    m_dialogs.on<CChanviewLoginDlg>([&](CChanviewLoginDlg *dialog) {
        declined = m_app->GetLoginSession();
        dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD)->setText(QStringLiteral("Cardomel"));
        dialog->GetDlgItem<QCheckBox>(CLoginDlg::IDC_REMEMBER_PASSWORD)->setChecked(true);
        Click(dialog, IDOK);
    });
    // One answer, for the decline message.
    m_boxes->answer(IDOK);
    EXPECT_EQ(m_app->InitInstance(), 0);
    EXPECT_EQ(m_dialogs.pending(), 0);
    ASSERT_NE(m_app->GetLoginSession(), nullptr);
    EXPECT_EQ(m_app->GetLoginSession(), declined);
    EXPECT_EQ(m_app->GetLoginSession()->GetState(), CZELTSession::StateConnected);
    EXPECT_TRUE(m_mainWindowRan);
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_EQ(m_boxes->texts().first(), QStringLiteral("Please check your user id and password."));
    // value_or gives an empty string when nothing was stored, so a missing password fails the
    // comparison.
    EXPECT_EQ(CRememberedPassword::Load().value_or(QString()), QStringLiteral("Cardomel"));
    EXPECT_EQ(CProfile::inIniFile(QStringLiteral("Chanview.ini"))
                  .GetProfileString(QStringLiteral("Login"), QStringLiteral("SavePassword")),
              QStringLiteral("1"));
    // The computer list went where admin keeps it.
    EXPECT_TRUE(readLoginSetting(QStringLiteral("Host")).startsWith(m_server->host() + ","));
}

// The right password is declined once by the server; cancelling the dialog that comes back ends
// start-up. The session is left not connected, and the server sees its link closed.
TEST_F(ChanviewStartup, ADeclinedLoginThenCancelEndsTheProgram)
{
    startServer();
    // Only the next login is refused, so the right password still fails this one time.
    m_server->refuseNextLogin();
    writeLoginSettings(m_server->host() + ",", "Cardomel", "0");
    makeApp();
    m_dialogs.on<CChanviewLoginDlg>([](CChanviewLoginDlg *dialog) {
        dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD)->setText(QStringLiteral("Cardomel"));
        Click(dialog, IDOK);
    });
    // The second handler answers the dialog that comes back after the decline.
    m_dialogs.on<CChanviewLoginDlg>([](CChanviewLoginDlg *dialog) { Click(dialog, IDCANCEL); });
    m_boxes->answer(IDOK);
    EXPECT_EQ(m_app->InitInstance(), CChanviewApp::ExitNotStarted);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_FALSE(m_mainWindowRan);
    ASSERT_NE(m_app->GetLoginSession(), nullptr);
    EXPECT_EQ(m_app->GetLoginSession()->GetState(), CZELTSession::StateNotConnected);
    // WaitFor polls until the condition holds, because the server notices the closed link some
    // time after the app has let it go.
    EXPECT_TRUE(WaitFor([&] { return m_server->connectionCount() == 0; }));
}

// Started from a build tree before the library was registered: the
// monitor says what is missing and how to register it, and ends with a
// status that says it did not start.
TEST_F(ChanviewStartup, WithoutTheLibraryRegisteredItSaysHowToRegisterItAndEndsNonZero)
{
    startServer();
    QTemporaryDir unregistered;
    ASSERT_TRUE(unregistered.isValid());
    // Points XDG_CONFIG_HOME at an empty temporary folder, so the app finds nothing registered
    // there; the 1 makes setenv replace any value already set.
    setenv("XDG_CONFIG_HOME", unregistered.path().toLocal8Bit().constData(), 1);
    writeLoginSettings(m_server->host() + ",", "Cardomel", "0");
    makeApp();
    loginWith(QStringLiteral("Cardomel"));
    m_boxes->answer(IDOK);
    EXPECT_EQ(m_app->InitInstance(), CChanviewApp::ExitNotStarted);
    EXPECT_FALSE(m_mainWindowRan);
    ASSERT_EQ(m_boxes->texts().size(), 1);
    // The message is split into lines: the first one carries the failed call and its code, the
    // last one the regsvr command built from the application's own folder.
    const QStringList lines = m_boxes->texts().first().split(u'\n');
    EXPECT_EQ(lines.first(), QStringLiteral("CoGetClassObject Failed 80040154"));
    EXPECT_EQ(lines.last(),
              QStringLiteral("    %1/regsvr %1/libConduit.so").arg(QCoreApplication::applicationDirPath()));
}

// With a computer and a name stored but no password, Change password starts disabled, and typing a
// password does not enable it.
TEST_F(ChanviewStartup, TypingAPasswordLeavesADisabledChangePasswordDisabled)
{
    // A remembered computer and name without a password disable the button.
    writeLoginSettings("alpha,", "admin", "0");
    makeApp();
    m_dialogs.on<CChanviewLoginDlg>([](CChanviewLoginDlg *dialog) {
        auto *change = dialog->GetDlgItem<QPushButton>(CLoginDlg::IDC_CHANGE_PASSWORD);
        auto *password = dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD);
        EXPECT_FALSE(change->isEnabled());
        // keyClicks sends key events as typing would, so handlers on user edits run too, not only
        // those on text changes.
        QTest::keyClicks(password, QStringLiteral("secret"));
        EXPECT_EQ(password->text(), QStringLiteral("secret"));
        EXPECT_FALSE(change->isEnabled());
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(m_app->InitInstance(), CChanviewApp::ExitNotStarted);
    EXPECT_EQ(m_dialogs.pending(), 0);
}

// Change password first checks its fields: with no user name, then with no password, it shows a
// message and leaves the dialog up. With both filled in it only logs in, and the host is stored as
// the sole entry of the host list.
TEST_F(ChanviewStartup, ChangePasswordChecksTheFieldsThenOnlyLogsIn)
{
    startServer();
    makeApp();
    m_dialogs.on<CChanviewLoginDlg>([this](CChanviewLoginDlg *dialog) {
        fillLogin(dialog, m_server->host(), QString(), QStringLiteral("Cardomel"));
        Click(dialog, CLoginDlg::IDC_CHANGE_PASSWORD);
        EXPECT_TRUE(dialog->isVisible());
        fillLogin(dialog, m_server->host(), QStringLiteral("Cardomel"), QString());
        Click(dialog, CLoginDlg::IDC_CHANGE_PASSWORD);
        EXPECT_TRUE(dialog->isVisible());
        fillLogin(dialog, m_server->host(), QStringLiteral("Cardomel"), QStringLiteral("Cardomel"));
        Click(dialog, CLoginDlg::IDC_CHANGE_PASSWORD);
    });
    // Two answers, one for each complaint, in the order they come.
    m_boxes->answer({IDOK, IDOK});
    EXPECT_EQ(m_app->InitInstance(), 0);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(m_boxes->texts(), (QStringList{"Please enter user name", "Please enter your password"}));
    ASSERT_NE(m_app->GetLoginSession(), nullptr);
    EXPECT_EQ(m_app->GetLoginSession()->GetState(), CZELTSession::StateConnected);
    EXPECT_TRUE(m_mainWindowRan);
    EXPECT_EQ(readLoginSetting(QStringLiteral("Host")), m_server->host() + ",");
}

// With the real port list running, closing it ends the program with status 0 and no message box.
TEST_F(ChanviewStartup, ClosingThePortListEndsTheProgramWithCodeZero)
{
    startServer();
    writeLoginSettings(m_server->host() + ",", "Cardomel", "0");
    makeApp(true);
    loginWith(QStringLiteral("Cardomel"));
    bool listed = false;
    m_dialogs.on<CPortStatusDlg>([&](CPortStatusDlg *dialog) {
        listed = true;
        // Closing at once is enough: the test is only about how the program ends.
        dialog->close();
    });
    EXPECT_EQ(m_app->InitInstance(), 0);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(m_boxes->texts().isEmpty());
    // The dialog ended its own link; the login session's stays until the end.
    EXPECT_TRUE(WaitFor([&] { return m_server->connectionCount() == 1; }));
}

// A settings file of the monitor's (its own Chanview.ini, or admin's
// user.ini it takes the login from) that is no regular file, or is longer
// than any: the monitor is not held after the password (a named pipe would
// hold it in open(), /dev/zero would never end), starts with the defaults,
// and says which file it passed over and why once its port list is up; a
// refused user.ini, which empties the login dialog, is said in it too.
struct RefusedFile {
    // File name inside the store folder.
    const char *file;
    // A short label used in the test's name and in the screenshot's name.
    const char *kind;
    // Makes the refused file at the given path and tells whether that worked.
    bool (*make)(const QString &path);
    // The reason the refusal message is expected to give.
    const char *reason;
};

// gtest calls this to print the parameter in its output, so a failure names the file and the kind
// instead of raw bytes.
void PrintTo(const RefusedFile &c, std::ostream *out)
{
    *out << c.file << ' ' << c.kind;
}

// Runs the one test below once for each RefusedFile in INSTANTIATE_TEST_SUITE_P.
class ChanviewRefusedSettings : public ChanviewStartup, public testing::WithParamInterface<RefusedFile> {};

// Puts an unusual file where a settings file belongs, logs in by typing everything, and expects
// the port list up with its rows, a notice naming the file and reason, and the file left as it was
// made.
TEST_P(ChanviewRefusedSettings, ShowsThePortListWithTheDefaultsAndSaysWhichFileItPassedOver)
{
    const RefusedFile &c = GetParam();
    startServer();
    const QString path = StoreFolder::filePath(QString::fromUtf8(c.file));
    // Removes what is there, since mkfifo and QFile::link both fail when the path already exists.
    QFile::remove(path);
    // Makes the store folder first, so the file can be made in it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(c.make(path));
    makeApp(true);
    m_boxes->answer({IDOK, IDOK});
    const QString host = m_server->host();
    QString toldAtLogin;
    m_dialogs.on<CChanviewLoginDlg>([host, &toldAtLogin](CChanviewLoginDlg *dialog) {
        // The notices box may be missing or hidden; then toldAtLogin stays empty.
        auto *notices = dialog->findChild<QPlainTextEdit *>(QStringLiteral("settingsNotices"));
        if (notices && notices->isVisible())
            toldAtLogin = notices->toPlainText();
        auto *computer = dialog->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER);
        computer->setFocus();
        // Cleared before typing, so the typed host replaces whatever the stored settings put in
        // the combo.
        computer->clearEditText();
        QTest::keyClicks(computer, host);
        auto *user = dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_NAME);
        user->clear();
        QTest::keyClicks(user, QStringLiteral("Cardomel"));
        QTest::keyClicks(dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD), QStringLiteral("Cardomel"));
        // A real mouse press and release on OK, not click().
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    // The one message the test looks for, built from the full path and the case's reason.
    const QString refused = QStringLiteral("The settings file %1 is not read: %2. Its settings take their defaults.")
                                .arg(path, QString::fromUtf8(c.reason));
    // Only user.ini is read before the login dialog, so only a refused user.ini can show up among
    // the dialog's notices.
    const bool readBeforeLogin = QByteArray(c.file) == "user.ini";
    bool told = false;
    m_dialogs.on<CPortStatusDlg>([&](CPortStatusDlg *dialog) {
        // The notice box may come after the list is up, so WaitFor polls the texts until it does
        // or gives up.
        told = WaitFor([&] { return m_boxes->texts().contains(refused); });
        // Rows in the list mean that the defaults were enough to run the monitor.
        EXPECT_TRUE(WaitFor([&] { return dialog->PortList()->count() > 0; })) << "the ports are listed";
        SaveScreenshot(dialog, QStringLiteral("chanview_settings_refused_%1_%2.png").arg(c.file, c.kind));
        dialog->close();
    });
    EXPECT_EQ(m_app->InitInstance(), 0);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_TRUE(told) << m_boxes->texts().join('\n').toStdString();
    // Compared with equality, so the notice must be in the dialog for user.ini and must not be
    // there for Chanview.ini.
    EXPECT_EQ(toldAtLogin.split('\n').contains(refused), readBeforeLogin) << toldAtLogin.toStdString();
    // Only a regular file within the size limit could have been written by the app; a FIFO, a link
    // to a device or an oversized file left in place all make this false.
    EXPECT_FALSE(QFileInfo(path).isFile() && QFileInfo(path).size() <= StoreFolder::MaxFileSize)
        << "the file was written over";
}

// A change of the monitor's settings on a disk that takes no more than 8
// bytes of a file (the file writer's test hook), too few for the lock file
// even: the monitor goes on, says which file could not be written and why
// once its port list is up, and the file stays byte for byte as it was.
TEST_F(ChanviewStartup, ASettingTheDiskCannotTakeIsToldAndItsFileStaysAsItWas)
{
    // A write to the monitor's settings fails on a disk that is made full after 8 bytes; the
    // notice is shown once the port list is up, and Chanview.ini keeps the very bytes it had
    // before.
    startServer();
    writeLoginSettings(m_server->host() + ",", QStringLiteral("Cardomel"), QStringLiteral("0"));
    // Writes the flag so that Chanview.ini exists with contents to compare against.
    ASSERT_TRUE(CProfile::inIniFile(QStringLiteral("Chanview.ini"))
                    .WriteProfileString(QStringLiteral("Login"), QStringLiteral("SavePassword"), QStringLiteral("1")));
    const QString path = StoreFolder::filePath(QStringLiteral("Chanview.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes the file must still hold after the run.
    const QByteArray before = file.readAll();
    file.close();
    makeApp(true);
    m_boxes->answer({IDOK, IDOK});
    loginWith(QStringLiteral("Cardomel"));
    const QString notice =
        QStringLiteral(
            "The file %1 could not be written: its lock file Chanview.ini.lock can not be made: No space "
            "left on device. It is kept as it was.")
            .arg(path);
    bool told = false;
    m_dialogs.on<CPortStatusDlg>([&](CPortStatusDlg *dialog) {
        told = WaitFor([&] { return m_boxes->texts().contains(notice); });
        dialog->close();
    });
    // The limit is set only around InitInstance, so the setup's own writes above were not held to
    // it, and it is removed before anything else runs.
    setenv("VERBANTA_TEST_DISK_FULL_AFTER", "8", 1);
    const int status = m_app->InitInstance();
    unsetenv("VERBANTA_TEST_DISK_FULL_AFTER");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(told) << m_boxes->texts().join('\n').toStdString();
    // Opens the same QFile again after the close above, so the file is read from its start.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

bool MakeFifo(const QString &path)
{
    // Makes a named pipe that only the owner may read and write; encodeName gives the path in the
    // encoding the file system uses. It fails when the path already exists.
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool LinkToDevZero(const QString &path)
{
    // A symbolic link whose target is a character device, so the path exists but is no regular
    // file.
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

bool MakeOversized(const QString &path)
{
    QFile file(path);
    // resize grows the new, empty file to MaxFileSize + 1 bytes, one past the limit.
    return file.open(QIODevice::WriteOnly) && file.resize(StoreFolder::MaxFileSize + 1);
}

const char kFifo[] = "it is a named pipe, not a regular file";
const char kDevice[] = "it is a character device, not a regular file";
// These numbers must match MakeOversized: the file is MaxFileSize + 1 bytes long, and the limit is
// MaxFileSize.
const char kOversized[] = "it is 4194305 bytes long, more than the 4194304 it may hold";

// Three kinds of file for each of the two settings files, six cases in all.
INSTANTIATE_TEST_SUITE_P(Files, ChanviewRefusedSettings,
                         testing::Values(RefusedFile{"Chanview.ini", "fifo", MakeFifo, kFifo},
                                         RefusedFile{"Chanview.ini", "devzero", LinkToDevZero, kDevice},
                                         RefusedFile{"Chanview.ini", "oversized", MakeOversized, kOversized},
                                         RefusedFile{"user.ini", "fifo", MakeFifo, kFifo},
                                         RefusedFile{"user.ini", "devzero", LinkToDevZero, kDevice},
                                         RefusedFile{"user.ini", "oversized", MakeOversized, kOversized}),
                         [](const auto &info) {
                             // Test names may only hold letters, digits and underscores, so the
                             // dots are removed: "Chanview.ini" with kind "fifo" gives
                             // Chanviewini_fifo.
                             return QString::fromUtf8(info.param.file).remove('.').toStdString() + '_' +
                                    info.param.kind;
                         });

// A server that goes away takes the login session's link and the port
// list's together, or only one of them: either way the list keeps its rows,
// its title says the server is not available, no message interrupts the
// operator, and the program ends with code 0 when the operator closes it.
struct LostLinks {
    // Shown as the case's name in gtest's output.
    const char *name;
    // Which links the server drops: the login session's one, the port list's one, or both.
    bool loginLink, listLink;
};

void PrintTo(const LostLinks &lost, std::ostream *out)
{
    *out << lost.name;
}

// Runs the test below once for each LostLinks value.
class ChanviewServerLost : public ChanviewStartup, public testing::WithParamInterface<LostLinks> {};

// Logs in, fills the port list, opens a port's statistics, drops one or both server links under
// them, then closes the statistics and later the list as an operator would. The checks run on what
// the list showed at the moment it was closed.
TEST_P(ChanviewServerLost, MarksTheTitleKeepsTheRowsAndEndsWithCodeZeroWhenClosed)
{
    startServer();
    writeLoginSettings(m_server->host() + ",", "Cardomel", "0");
    makeApp(true);
    loginWith(QStringLiteral("Cardomel"));
    QString titleWhenClosed;
    int rowsWhenClosed = -1;
    bool stillShownWhenClosed = false;
    bool statisticsClosedByTheOperator = false;
    CPortStatusDlg *list = nullptr;
    // Both timers below are children of the dialog, so they stop and go away with it.
    m_dialogs.on<CPortStatusDlg>([&](CPortStatusDlg *dialog) {
        list = dialog;
        // Once the list is full, open a port's statistics and lose the server under it.
        auto *lose = new QTimer(dialog);
        QObject::connect(lose, &QTimer::timeout, [&, dialog, lose] {
            // Polled every 10 ms until the eight rows checked at the end are there.
            if (dialog->PortList()->count() < 8)
                return;
            lose->stop();
            dialog->PortList()->setCurrentRow(0);
            // Opening the statistics is what triggers the loss: their handler below drops the
            // links.
            dialog->ShowFocusedPortStatistics();
        });
        lose->start(10);
        // The operator closes the list some event-loop turns after the loss.
        auto *close = new QTimer(dialog);
        // A shared counter, so each call of the copied lambda adds to the same count without the
        // lambda being mutable.
        auto turns = std::make_shared<int>(0);
        QObject::connect(close, &QTimer::timeout, [&, dialog, close, turns] {
            // Closes only once the list marks the server lost and the statistics were closed by
            // hand, and then only after 20 further ticks, about 200 ms at 10 ms each.
            if (!dialog->IsServerLost() || !statisticsClosedByTheOperator || ++*turns < 20)
                return;
            close->stop();
            // Recorded before close(), since the dialog is gone afterwards.
            titleWhenClosed = dialog->windowTitle();
            rowsWhenClosed = dialog->PortList()->count();
            stillShownWhenClosed = dialog->isVisible();
            dialog->close();
        });
        close->start(10);
    });
    m_dialogs.on<CPortStatisticsDlg>([&](CPortStatisticsDlg *statistics) {
        // The distinct connections that sent LOGIN, in the order the server logged them: the first
        // is the login session's link and the second the port list's own.
        const QList<testserver::LoggedCommand> log = m_server->commandLog();
        QList<int> links;
        for (const testserver::LoggedCommand &command : log)
            if (command.text.startsWith(QStringLiteral("LOGIN ")) && !links.contains(command.connection))
                links.append(command.connection);
        // Exactly two links, or the indexes below would not tell the two apart.
        ASSERT_EQ(links.size(), 2);
        if (GetParam().loginLink) {
            EXPECT_TRUE(m_server->dropLink(links[0]));
        }
        if (GetParam().listLink) {
            EXPECT_TRUE(m_server->dropLink(links[1]));
        }
        // The statistics stay, after the loss too, until the operator closes them.
        auto *closeLater = new QTimer(statistics);
        auto turns = std::make_shared<int>(0);
        QObject::connect(closeLater, &QTimer::timeout, [&, statistics, closeLater, turns] {
            // Waits until the list has marked the server lost, then 20 more ticks, so the
            // statistics are seen to stay up after the loss.
            if (!list || !list->IsServerLost() || ++*turns < 20)
                return;
            closeLater->stop();
            // True only if the statistics were still shown, that is if the loss did not close
            // them.
            statisticsClosedByTheOperator = statistics->isVisible();
            Click(statistics, CPortStatisticsDlg::MonitorLayout.closeId);
        });
        closeLater->start(10);
    });
    EXPECT_EQ(m_app->InitInstance(), 0);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_TRUE(statisticsClosedByTheOperator);
    EXPECT_TRUE(stillShownWhenClosed);
    // No box at all; on failure the texts are printed joined with '|'.
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(titleWhenClosed,
              QStringLiteral("Voice Ports Status on %1 - The server is not available.").arg(m_server->host()));
    EXPECT_EQ(rowsWhenClosed, 8);
    // Once the program has ended, nothing of it holds a link.
    m_app.reset();
    EXPECT_TRUE(WaitFor([&] { return m_server->connectionCount() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Links, ChanviewServerLost,
                         testing::Values(LostLinks{"Both", true, true}, LostLinks{"LoginOnly", true, false},
                                         LostLinks{"ListOnly", false, true}));

// A session on the monitor's settings that gets no reply within replyWaitMs throws the monitor's
// own text for an interlock failure, which differs from the default settings' text only in its
// capital letter.
TEST_F(ChanviewStartup, TheMonitorsSessionSaysInterlockFailureInItsOwnWords)
{
    startServer();
    CSessionSettings settings = ChanviewSessionSettings();
    settings.port = quickSettings().port;
    settings.stateWaitMs = quickSettings().stateWaitMs;
    // 300 ms, so the 20000 ms delay below is bound to outlast it.
    settings.replyWaitMs = 300;
    CZELTSession session(settings);
    session.Connect(
        CLoginCredentials{m_server->host(), QStringLiteral("Cardomel"), QStringLiteral("Cardomel")});
    m_server->delayNextReply(20000);
    try {
        session.Execute(QStringLiteral("set a 1"));
        // Reached only if Execute returned without any reply.
        ADD_FAILURE() << "no reply, yet Execute returned";
    } catch (const CZltException &failure) {
        EXPECT_EQ(failure.text(), QStringLiteral("Interlock failure"));
    }
    EXPECT_EQ(ChanviewSessionSettings().interlockFailure, QStringLiteral("Interlock failure"));
    EXPECT_EQ(CSessionSettings().interlockFailure, QStringLiteral("interlock failure"));
}

// Each way a login can fail, in the monitor's own words; the login dialog
// then comes back (here to be cancelled).
struct FailedLogin {
    // Shown as the case's name in gtest's output.
    const char *name;
    // Changes the server and the session settings before the app is built.
    void (*prepare)(testserver::SimulatorProcess &server, CSessionSettings &settings);
    const char *message;
};

void PrintTo(const FailedLogin &failed, std::ostream *out)
{
    *out << failed.name;
}

class ChanviewFailedLogin : public ChanviewStartup, public testing::WithParamInterface<FailedLogin> {};

// Each failure shows exactly one message, after which the dialog comes back and is cancelled here,
// so start-up ends with ExitNotStarted.
TEST_P(ChanviewFailedLogin, SaysWhyInItsOwnWordsAndOffersTheLoginAgain)
{
    startServer();
    writeLoginSettings(m_server->host() + ",", "Cardomel", "0");
    CSessionSettings settings = ChanviewSessionSettings();
    // The app is built by hand instead of with makeApp, because prepare must be able to change the
    // settings before the app takes them.
    settings.port = m_server->port();
    settings.stateWaitMs = quickSettings().stateWaitMs;
    settings.disconnectWaitMs = quickSettings().disconnectWaitMs;
    GetParam().prepare(*m_server, settings);
    m_app = std::make_unique<CChanviewApp>(settings);
    m_app->SetMainWindowRunner([this] {
        m_mainWindowRan = true;
        return 0;
    });
    loginWith(QStringLiteral("Cardomel"));
    // The dialog that comes back after the failed login.
    m_dialogs.on<CChanviewLoginDlg>([](CChanviewLoginDlg *dialog) { Click(dialog, IDCANCEL); });
    m_boxes->answer(IDOK);
    EXPECT_EQ(m_app->InitInstance(), CChanviewApp::ExitNotStarted);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_FALSE(m_mainWindowRan);
    EXPECT_EQ(m_boxes->texts(), QStringList{GetParam().message});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ChanviewFailedLogin,
    testing::Values(FailedLogin{"Refused",
                                [](testserver::SimulatorProcess &, CSessionSettings &settings) {
                                    settings.port = 3; // nothing listens there
                                },
                                "The server is not available."},
                    FailedLogin{"Silent",
                                [](testserver::SimulatorProcess &server, CSessionSettings &settings) {
                                    // The server keeps back its greeting, and a 200 ms state wait
                                    // lets the session give up quickly.
                                    server.withholdNextGreeting();
                                    settings.stateWaitMs = 200;
                                },
                                "The server is not responding."},
                    FailedLogin{"Declined",
                                [](testserver::SimulatorProcess &server, CSessionSettings &) {
                                    server.refuseNextLogin();
                                },
                                "Please check your user id and password."}));

// The monitor's time limits and port, value by value.
TEST(ChanviewSession, HasTheMonitorsTimeLimits)
{
    const CSessionSettings monitor = ChanviewSessionSettings();
    EXPECT_EQ(monitor.replyWaitMs, 40000u);
    EXPECT_EQ(monitor.timeToLiveMs, 30000);
    EXPECT_EQ(monitor.disconnectWaits, 3);
    EXPECT_EQ(monitor.disconnectWaitMs, 5000u);
    EXPECT_EQ(monitor.stateWaits, 3);
    EXPECT_EQ(monitor.stateWaitMs, 5000u);
    EXPECT_EQ(monitor.sweepPeriodMs, 5000u);
    EXPECT_EQ(monitor.transactionLockMs, 2000u);
    EXPECT_EQ(monitor.receiveTimeoutMs, 10000);
    EXPECT_EQ(monitor.port, 1561);
}

TEST(ChanviewHostList, LeavesOutNamesThatWouldPassTheLimit)
{
    // 300 characters, so one such name fits in the limit and a second one would pass it.
    const QString longName(300, QChar('x'));
    const QString list = QStringLiteral("alpha,") + longName + "," + longName + ",beta,";
    const QString limited = CChanviewApp::LimitHostList(list);
    // The second long name is left out, yet beta after it is kept: names that would pass the limit
    // are skipped, not the list cut off at that point.
    EXPECT_EQ(limited, QStringLiteral("alpha,") + longName + ",beta,");
    EXPECT_LE(limited.size(), CChanviewApp::HostListLimit);
}

// The limit counts the bytes the list is stored in: names of letters that
// take two bytes each fill it at half as many characters.
TEST(ChanviewHostList, CountsTheBytesTheListIsStoredIn)
{
    // U+00E9 takes two bytes in UTF-8, so 200 of them are 400 bytes.
    const QString wideName(200, QChar(0xe9));
    const QString list = QStringLiteral("alpha,") + wideName + "," + wideName + ",beta,";
    const QString limited = CChanviewApp::LimitHostList(list);
    EXPECT_EQ(limited, QStringLiteral("alpha,") + wideName + ",beta,");
    // The limit is checked on the UTF-8 size, not on the count of characters.
    EXPECT_LE(limited.toUtf8().size(), CChanviewApp::HostListLimit);
}

// admin's longest use: logged in to more computers than the monitor's
// buffer holds the names of. The monitor starts on the settings admin
// wrote, offers the newest computers, and logs in to the one admin last
// chose (once, "Failed to read host name" ended it at every start).
TEST_F(ChanviewStartup, StartsOnTheSettingsAdminWritesAfterItsLongestUse)
{
    startServer();
    {
        // Its login dialog at each of forty logins, then the last login.
        CAdminApp admin(quickSettings());
        // Each name is 58 characters: "server-NN." is 10, then 40 x's, then ".example", 8; the NN
        // is two digits padded with zeros, such as 07.
        for (int i = 0; i < 40; ++i) {
            const QString name = QStringLiteral("server-%1.").arg(i, 2, 10, QLatin1Char('0')) +
                                 QString(40, u'x') + QStringLiteral(".example");
            // name is captured by reference, which holds because DoModal runs the handler before
            // this iteration ends.
            m_dialogs.on<CLoginDlg>([&name](CLoginDlg *dialog) {
                dialog->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER)->setEditText(name);
                Click(dialog, IDOK);
            });
            CLoginDlg dialog(admin);
            ASSERT_EQ(dialog.DoModal(), IDOK);
        }
        const QString host = m_server->host();
        // The last login goes to the real server, which makes it admin's chosen computer.
        m_dialogs.on<CLoginDlg>([this, host](CLoginDlg *dialog) {
            fillLogin(dialog, host, QStringLiteral("admin"), QStringLiteral("admin"));
            Click(dialog, IDOK);
        });
        ASSERT_TRUE(admin.Login());
        // The block ends here, so admin is gone before the monitor reads what it stored.
        admin.ExitInstance();
    }
    // The newest computers, the one chosen first, as many as fit.
    const QString stored = CProfile::inRegistry(QStringLiteral("Verbanta"), QStringLiteral("Admin"))
                               .GetProfileString(QStringLiteral("Login"), QStringLiteral("Host"));
    // One byte of the buffer is kept free for the NUL.
    EXPECT_LE(stored.toUtf8().size(), CChanviewApp::ValueBufferSize - 1);
    const QStringList kept = stored.split(u',', Qt::SkipEmptyParts);
    ASSERT_GT(kept.size(), 2);
    EXPECT_EQ(kept.first(), m_server->host());
    // From the second entry on, newest first: entry 1 starts with server-39, entry 2 with
    // server-38.
    for (qsizetype i = 1; i < kept.size(); ++i)
        EXPECT_TRUE(kept.at(i).startsWith(QStringLiteral("server-%1.").arg(40 - i, 2, 10, QLatin1Char('0'))))
            << kept.at(i).toStdString();
    // Every server name has the same length, so kept.at(1) stands for the next older name that was
    // left out: adding it and a comma would fill the buffer.
    EXPECT_GE(stored.size() + kept.at(1).size() + 1, CChanviewApp::ValueBufferSize)
        << "no more left out than needed";

    makeApp();
    QStringList offered;
    const QString host = m_server->host();
    // Collects every computer offered, then types only the password; the host stays the one admin
    // last chose.
    m_dialogs.on<CChanviewLoginDlg>([&offered](CChanviewLoginDlg *dialog) {
        auto *computer = dialog->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER);
        for (int i = 0; i < computer->count(); ++i)
            offered.append(computer->itemText(i));
        dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD)->setText(QStringLiteral("admin"));
        Click(dialog, IDOK);
    });
    EXPECT_EQ(m_app->InitInstance(), 0) << m_boxes->texts().join('\n').toStdString();
    EXPECT_TRUE(m_mainWindowRan);
    EXPECT_EQ(m_app->GetCurrentHost(), host);
    ASSERT_GT(offered.size(), 2);
    EXPECT_EQ(offered.first(), host);
    // The same names in the same order as admin stored them.
    EXPECT_EQ(offered, kept);
}
} // namespace
