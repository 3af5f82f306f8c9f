// Logging in against the simulator: the login dialog, the connection, the
// default-password question, the stored settings and the login batch as
// the server receives it.
#include "admin/testsupport/appshelltestbase.h"

#include "admin/app/aboutdlg.h"
#include "admin/app/adminapp.h"
#include "admin/app/adminpassworddlg.h"
#include "admin/app/logindlg.h"
#include "admin/app/rememberedpassword.h"
#include "admin/app/runconfigwizarddlg.h"
#include "admin/res/adminstrings.h"
#include "admin/session/loginstatuswnd.h"
#include "admin/session/serverexitnotice.h"
#include "admin/session/zeltsession.h"
#include "admin/tcl/tclword.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>

#include <dlfcn.h>

namespace {
// While set, the store refuses every write that would hold a remembered
// password, as a full disk would refuse it.
std::atomic<bool> g_refuseStoredPassword{false};
} // namespace

// The settings store replaces its file by renaming a complete new one over
// it; this one sees that step first.
extern "C" int rename(const char *from, const char *to)
{
    // While the flag is off, each rename goes straight to the system's; while it is on, only a
    // rename whose source file contains the marker text fails, with ENOSPC, and leaves the target
    // as it was.
    if (g_refuseStoredPassword) {
        QFile written(QFile::decodeName(from));
        if (written.open(QIODevice::ReadOnly) && written.readAll().contains("%25vpassword=")) {
            errno = ENOSPC;
            return -1;
        }
    }
    using Rename = int (*)(const char *, const char *);
    // RTLD_NEXT finds the rename that this definition hides, and the static keeps that lookup to
    // the first call.
    static const auto next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}

namespace {

// The default-account question must match the application's text character for character, line
// breaks included, since the message-box script records texts exactly.
const QString kDefaultQuestion = QStringLiteral(
    "You are currently using the default manufacturer password.\nIt is recommended that you not use this "
    "password "
    "because\nit may allow an unauthorized login into your system.\nDo you want to change your password?");

void FillLogin(CLoginDlg *dialog, const QString &host, const QString &user, const QString &password)
{
    dialog->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER)->setEditText(host);
    dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_NAME)->setText(user);
    dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD)->setText(password);
}

// ASSERT_NE in a void helper returns from this helper only; the test goes on and is marked failed.
void Click(CDialog *dialog, int id)
{
    auto *button = dialog->GetDlgItem<QPushButton>(id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

void SetNewPassword(CDialog *dialog, const QString &value, const QString &confirmation)
{
    dialog->GetDlgItem<QLineEdit>(CChangePasswordDlg::IDC_NEW_VALUE)->setText(value);
    dialog->GetDlgItem<QLineEdit>(CChangePasswordDlg::IDC_CONFIRM_VALUE)->setText(confirmation);
}

class AdminAppLogin : public AppShellTestBase {
protected:
    // The simulator is started before the application exists, and the application is built with
    // the base's quick session settings.
    void SetUp() override
    {
        AppShellTestBase::SetUp();
        startServer();
        m_app = std::make_unique<CAdminApp>(quickSettings());
    }
    void TearDown() override
    {
        // The application and its session go before the base's teardown runs.
        m_app.reset();
        AppShellTestBase::TearDown();
    }

    // Logs in through the dialog as `user`.
    void expectLogin(const QString &user, const QString &password)
    {
        // Queues a handler for the next login dialog shown; the dialogs take queued handlers in
        // order, and pending() counts those never used.
        m_dialogs.on<CLoginDlg>([this, user, password](CLoginDlg *dialog) {
            FillLogin(dialog, m_server->host(), user, password);
            Click(dialog, IDOK);
        });
    }
    // Logs in as the administrator; the first login's batch fails, which
    // ends the program with one message, followed by `why` when given.
    void expectBatchFailure(const QString &why)
    {
        expectLogin(QStringLiteral("admin"), QStringLiteral("admin"));
        m_boxes->answer(IDOK);
        EXPECT_FALSE(m_app->Login());
        const QString failed = QStringLiteral(
            "Error in receiving initialization data from the server. The program can not be started.");
        // With `why` given, the one message is the fixed failure text, a newline and `why`; with
        // it empty, the fixed text alone.
        EXPECT_EQ(m_boxes->texts(), QStringList{why.isEmpty() ? failed : failed + u'\n' + why});
    }
    QStringList commandsStartingWith(const QString &word) const
    {
        // Collects each logged command that starts with `word`, in the order the server received
        // them.
        QStringList found;
        for (const QString &command : commands())
            if (command.startsWith(word))
                found.append(command);
        return found;
    }

    std::unique_ptr<CAdminApp> m_app;
};

TEST_F(AdminAppLogin, SendsTheLoginBatchExactlyAndReadsItsAnswers)
{
    expectLogin(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(m_app->Login());

    // The whole login batch as one command: every request as a list element ending in CRLF, run
    // one by one under catch so that a refusal becomes that element's answer instead of ending the
    // batch.
    const QString expected = QStringLiteral(
        "set _plist {{GetRemoteUser admin\r\n} {GetUA 2147483645 COS\r\n} {GetUA 2147483647 COS\r\n} "
        "{GetUA 2147483646 COS\r\n} {GetUA 2147483644 COS\r\n} {GetUA 2147483643 COS\r\n} "
        "{GetUA 2147483642 COS\r\n} {GetUA 2147483641 COS\r\n} {set EmrId_MsgCopy_Normal\r\n} "
        "{set EmrId_MsgCopy_Urgent\r\n} {set Notification_Events\r\n} {set Notification_Apps\r\n} "
        "{set Notification_TUIDisabled_Apps\r\n} {set EmrId_AIM_Normal\r\n} {set T1_Protocol_List\r\n} "
        "{set User_Apps\r\n} {GetUA 2147483640 COS\r\n} {GetUA 2147483639 COS\r\n}}\r\n"
        "set _vlist \"\"\r\n"
        "foreach i $_plist {\r\ncatch $i _tempv\r\nlappend _vlist $_tempv\r\n}\r\n"
        "set _vlist\r\n");
    // Exactly one such batch is sent per login.
    EXPECT_EQ(commandsStartingWith(QStringLiteral("set _plist")), QStringList{expected});

    EXPECT_EQ(m_app->Rights(), 0x400000A9u);
    EXPECT_EQ(m_app->MainMenuId(), CAdminApp::MainMenuAdministrator);
    EXPECT_EQ(m_app->RootText(CAdminApp::RootMailbox), QStringLiteral("MB"));
    EXPECT_EQ(m_app->RootText(CAdminApp::RootVpimProxy), QStringLiteral("VPIM_PROXY"));
    EXPECT_EQ(m_app->MsgCopyUrgent(), QStringLiteral("58"));
    EXPECT_EQ(m_app->UserApps(), (QStringList{QStringLiteral("AutoAttendant"), QStringLiteral("Directory"),
                                              QStringLiteral("Voicemail")}));
    EXPECT_EQ(m_app->T1Protocols().first(), QStringLiteral("E&M Wink Start"));
    ASSERT_EQ(m_app->NotificationEvents().size(), 11);
    EXPECT_EQ(m_app->NotificationEvents().last(), (CNotificationEvent{70, QStringLiteral("Fax Received")}));
    EXPECT_TRUE(m_app->IsUserAgentAllowed(123456));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'|').toStdString();
}

TEST_F(AdminAppLogin, StoresTheLoginSettingsAfterConnecting)
{
    // Seeds the remembered host list as "other,", so that after connecting the host used is put
    // first: host + ",other,".
    m_app->SetLoginChoice(QStringLiteral("other,"), QStringLiteral("other"), QString(), QString(), false);
    m_dialogs.on<CLoginDlg>([this](CLoginDlg *dialog) {
        FillLogin(dialog, m_server->host(), QStringLiteral("admin"), QStringLiteral("admin"));
        dialog->GetDlgItem<QCheckBox>(CLoginDlg::IDC_REMEMBER_PASSWORD)->setChecked(true);
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(m_app->Login());
    EXPECT_EQ(readLoginSetting(QStringLiteral("Host")), m_server->host() + QStringLiteral(",other,"));
    EXPECT_EQ(readLoginSetting(QStringLiteral("User")), QStringLiteral("admin"));
    EXPECT_EQ(readLoginSetting(QStringLiteral("SavePassword")), QStringLiteral("1"));
    EXPECT_EQ(m_app->LoadSavedPassword(), QStringLiteral("admin"));
}

TEST_F(AdminAppLogin, ADeclinedLoginBringsTheDialogBackWithTheLastValues)
{
    m_dialogs.on<CLoginDlg>([this](CLoginDlg *dialog) {
        FillLogin(dialog, m_server->host(), QStringLiteral("admin"), QStringLiteral("wrong"));
        Click(dialog, IDOK);
    });
    m_dialogs.on<CLoginDlg>([this](CLoginDlg *dialog) {
        EXPECT_EQ(dialog->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER)->currentText(), m_server->host());
        EXPECT_EQ(dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_NAME)->text(), QStringLiteral("admin"));
        dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD)->setText(QStringLiteral("admin"));
        Click(dialog, IDOK);
    });
    m_boxes->answer(IDOK);
    // The wrong password gives one message and a second dialog that keeps the host and user; the
    // second handler types the right password.
    ASSERT_TRUE(m_app->Login());
    EXPECT_EQ(m_boxes->texts(), QStringList{QStringLiteral("Please check your user id and password.")});
    EXPECT_EQ(m_dialogs.pending(), 0);
}

TEST_F(AdminAppLogin, ACancelledLoginEndsWithoutAMessage)
{
    m_dialogs.on<CLoginDlg>([](CLoginDlg *dialog) { Click(dialog, IDCANCEL); });
    EXPECT_FALSE(m_app->Login());
    EXPECT_EQ(m_app->GetSession(), nullptr);
    EXPECT_TRUE(m_boxes->texts().isEmpty());
}

// Started from a build tree before the library was registered: the login
// says what is missing under the binding's own failure, with the command
// that registers the library, and that command mends it.
TEST_F(AdminAppLogin, WithoutTheLibraryRegisteredItGivesTheCommandThatRegistersIt)
{
    QTemporaryDir unregistered;
    ASSERT_TRUE(unregistered.isValid());
    // An empty configuration folder holds no registration, so creating the binding fails with the
    // class-not-registered error.
    setenv("XDG_CONFIG_HOME", unregistered.path().toLocal8Bit().constData(), 1);
    expectLogin(QStringLiteral("admin"), QStringLiteral("admin"));
    m_boxes->answer(IDOK);
    EXPECT_FALSE(m_app->Login());
    ASSERT_EQ(m_boxes->texts().size(), 1);
    const QStringList lines = m_boxes->texts().first().split(u'\n');
    EXPECT_EQ(lines.first(), QStringLiteral("CoGetClassObject Failed 80040154"));
    EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral("libConduit.so is not registered")))
        << lines.value(1).toStdString();
    const QString bin = QCoreApplication::applicationDirPath();
    EXPECT_EQ(lines.last(), QStringLiteral("    %1/regsvr %1/libConduit.so").arg(bin));

    // The last line of the message is run as a command; once it has registered the library, the
    // same login succeeds without a second message.
    QStringList command = QProcess::splitCommand(lines.last());
    ASSERT_EQ(command.size(), 2);
    ASSERT_EQ(QProcess::execute(command.takeFirst(), command), 0);
    expectLogin(QStringLiteral("admin"), QStringLiteral("admin"));
    EXPECT_TRUE(m_app->Login());
    EXPECT_EQ(m_boxes->texts().size(), 1);
}

TEST_F(AdminAppLogin, TheDefaultLoginAnsweredNoGoesOnWithoutChangingThePassword)
{
    expectLogin(QStringLiteral("Cardomel"), QStringLiteral("Cardomel"));
    // IDNO to the default-password question: no account request goes out, and the
    // top-administrator menu is used.
    m_boxes->answer(IDNO);
    ASSERT_TRUE(m_app->Login());
    EXPECT_EQ(m_boxes->texts(), QStringList{kDefaultQuestion});
    EXPECT_EQ(m_boxes->transcript().front().type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_TRUE(commandsStartingWith(QStringLiteral("GetRemoteUser")).isEmpty());
    EXPECT_EQ(m_app->MainMenuId(), CAdminApp::MainMenuTopAdministrator);
}

TEST_F(AdminAppLogin, TheDefaultLoginChangedKeepsTheRightsAndTakesAnyPassword)
{
    // Each Tcl special character in the new password goes out with a backslash before it: a$b[c]{
    // becomes a\$b\[c\]\{.
    const QString password = QStringLiteral("a$b[c]{");
    expectLogin(QStringLiteral("Cardomel"), QStringLiteral("Cardomel"));
    m_boxes->answer(IDYES);
    m_dialogs.on<CAdminPasswordDlg>([password](CAdminPasswordDlg *dialog) {
        SetNewPassword(dialog, password, password);
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(m_app->Login());
    EXPECT_EQ(m_app->Password(), password);
    EXPECT_EQ(commandsStartingWith(QStringLiteral("GetRemoteUser")),
              QStringList{QStringLiteral("GetRemoteUser Cardomel")});
    EXPECT_EQ(commandsStartingWith(QStringLiteral("ChangeRemoteUser")),
              QStringList{QStringLiteral("ChangeRemoteUser Cardomel a\\$b\\[c\\]\\{ 2164260863 {All} 0")});

    // The new password is the one that logs in now.
    expectLogin(QStringLiteral("Cardomel"), password);
    ASSERT_TRUE(m_app->Login());
    EXPECT_EQ(m_app->Rights(), 0x80FFFFFFu);
}

// The account's fourth field goes back as the number the server sent; one
// that is not a number is not sent back changed: the dialog is not used.
TEST_F(AdminAppLogin, ThePasswordChangeSendsTheFourthFieldBackAsItsNumber)
{
    // The seeded account ends with 42 as its fourth field, which the change sends back unchanged.
    m_server->seed(QStringLiteral("account clerk clerk 268435504 {100-105} 42"));
    m_dialogs.on<CLoginDlg>([this](CLoginDlg *dialog) {
        FillLogin(dialog, m_server->host(), QStringLiteral("clerk"), QStringLiteral("clerk"));
        Click(dialog, CLoginDlg::IDC_CHANGE_PASSWORD);
    });
    m_dialogs.on<CAdminPasswordDlg>([](CAdminPasswordDlg *dialog) {
        SetNewPassword(dialog, QStringLiteral("new-clerk"), QStringLiteral("new-clerk"));
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(m_app->Login());
    EXPECT_EQ(commandsStartingWith(QStringLiteral("ChangeRemoteUser")),
              QStringList{QStringLiteral("ChangeRemoteUser clerk new-clerk 268435504 {100-105} 42")});

    // Reseeded with a fourth field that is not a number: the login still succeeds, the account
    // cannot be read, and no change is sent.
    m_server->seed(QStringLiteral("account clerk new-clerk 268435504 {100-105} forty-two"));
    m_server->clearLog();
    m_boxes->answer(IDOK);
    m_dialogs.on<CLoginDlg>([](CLoginDlg *dialog) {
        // Typed, so that the Change Password button comes back.
        auto *password = dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD);
        password->clear();
        // The password is typed key by key instead of set, since only typing brings the Change
        // Password button back.
        QTest::keyClicks(password, QStringLiteral("new-clerk"));
        Click(dialog, CLoginDlg::IDC_CHANGE_PASSWORD);
    });
    EXPECT_TRUE(m_app->Login());
    EXPECT_EQ(
        m_boxes->texts(),
        QStringList{"The account of clerk can not be read from the server: the server's reply cannot be "
                    "read: it holds the fourth field {forty-two}, which is not a number:\n"
                    "clerk 268435504 100-105 forty-two"});
    EXPECT_TRUE(commandsStartingWith(QStringLiteral("ChangeRemoteUser")).isEmpty());
}

TEST_F(AdminAppLogin, TheChangePasswordButtonRunsTheDialogAfterConnecting)
{
    m_dialogs.on<CLoginDlg>([this](CLoginDlg *dialog) {
        FillLogin(dialog, m_server->host(), QStringLiteral("dept"), QStringLiteral("dept"));
        Click(dialog, CLoginDlg::IDC_CHANGE_PASSWORD);
    });
    m_dialogs.on<CAdminPasswordDlg>([](CAdminPasswordDlg *dialog) {
        SetNewPassword(dialog, QStringLiteral("newdept"), QStringLiteral("newdept"));
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(m_app->Login());
    EXPECT_EQ(commandsStartingWith(QStringLiteral("ChangeRemoteUser")),
              QStringList{QStringLiteral("ChangeRemoteUser dept newdept 268435504 {100-105 200} 0")});
    EXPECT_TRUE(m_app->IsUserAgentAllowed(105));
    EXPECT_FALSE(m_app->IsUserAgentAllowed(106));
    EXPECT_EQ(m_app->AllowedUserAgentsText(), QStringLiteral("100-105 200 "));
}

TEST_F(AdminAppLogin, ARefusedPasswordChangeKeepsTheDialogOpenWithTheServersReason)
{
    // The server refuses ChangeRemoteUser with a reason; the dialog stays open after OK, Cancel
    // closes it, and the password stays as it was.
    m_server->failCommand(QStringLiteral("ChangeRemoteUser"), QStringLiteral("password history"));
    m_dialogs.on<CLoginDlg>([this](CLoginDlg *dialog) {
        FillLogin(dialog, m_server->host(), QStringLiteral("admin"), QStringLiteral("admin"));
        Click(dialog, CLoginDlg::IDC_CHANGE_PASSWORD);
    });
    m_boxes->answer(IDOK);
    m_dialogs.on<CAdminPasswordDlg>([](CAdminPasswordDlg *dialog) {
        SetNewPassword(dialog, QStringLiteral("next"), QStringLiteral("next"));
        Click(dialog, IDOK);
        EXPECT_TRUE(dialog->isVisible());
        Click(dialog, IDCANCEL);
    });
    ASSERT_TRUE(m_app->Login());
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts().first().startsWith(QStringLiteral("Verbanta ES refused the change: ")))
        << m_boxes->texts().first().toStdString();
    EXPECT_TRUE(m_boxes->texts().first().contains(QStringLiteral("password history")));
    // The message gives the server's reason without its error mark.
    EXPECT_FALSE(m_boxes->texts().first().contains(QStringLiteral("!ERROR")));
    EXPECT_EQ(m_app->Password(), QStringLiteral("admin"));
}

TEST_F(AdminAppLogin, AMissingServerVariableFailsTheLoginBatch)
{
    QFile demo(testserver::SimulatorProcess::dataPath(QStringLiteral("demo.tcl")));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    QByteArray data = demo.readAll();
    // A copy of the simulator's data with the User_Apps variable commented out, so reading that
    // variable in the batch fails.
    data.replace("var User_Apps", "# var User_Apps");
    const QString seed = m_folder.filePath(QStringLiteral("nouserapps.tcl"));
    QFile file(seed);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    m_server->loadData(seed);
    expectBatchFailure(QString());
}

TEST_F(AdminAppLogin, ARefusedLoginBatchSaysTheServersReason)
{
    m_server->failCommand(QStringLiteral("set"), QStringLiteral("no batch today"));
    expectBatchFailure(QStringLiteral("The server's reason: no batch today"));
}

// The batch is answered, but the account's own record is refused inside it:
// the login fails with the server's reason for that step.
TEST_F(AdminAppLogin, ARefusedAccountInTheLoginBatchSaysTheServersReason)
{
    m_server->failCommand(QStringLiteral("GetRemoteUser"), QStringLiteral("the account is locked"));
    expectBatchFailure(QStringLiteral("The server's reason: the account is locked"));
    EXPECT_EQ(m_app->Rights(), 0u);
}

TEST_F(AdminAppLogin, AnUnreadableLoginBatchFailsTheLogin)
{
    // Two unreadable answers to the batch, one with an open brace and one with nothing after "set
    // ": each adds exactly one single-line message.
    for (const char *reply : {"set {abc", "set "}) {
        m_server->answerCommand(QStringLiteral("set"), QString::fromUtf8(reply));
        expectLogin(QStringLiteral("admin"), QStringLiteral("admin"));
        m_boxes->answer(IDOK);
        EXPECT_FALSE(m_app->Login()) << reply;
        // The text that ends it: an answer that cannot be read has no reason
        // to give.
        EXPECT_TRUE(m_boxes->texts().last().startsWith(
            QStringLiteral("Error in receiving initialization data from the server. The program ")))
            << reply;
        EXPECT_EQ(m_boxes->texts().last().count(u'\n'), 0) << reply;
        EXPECT_EQ(m_app->Rights(), 0u);
    }
    EXPECT_EQ(m_boxes->texts().size(), 2);
}

// The server breaks the link's rules while the login batch is awaited: a
// frame longer than any reply ends the link, and the message that the
// program can not start says why below it.
TEST_F(AdminAppLogin, AnOversizedFrameDuringTheLoginBatchIsGivenBelowItsFailure)
{
    // The batch's answer is held back 5 s, so the oversized frame arrives while the batch is still
    // awaited.
    m_server->delayNextReply(5000, QStringLiteral("set"));
    expectLogin(QStringLiteral("admin"), QStringLiteral("admin"));
    QTimer oversized;
    // Every 20 ms the timer checks the log and sends the frame once, right after the batch has
    // reached the server.
    QObject::connect(&oversized, &QTimer::timeout, [&] {
        if (m_server->commandTexts().join(u'\n').contains(QStringLiteral("set _plist"))) {
            oversized.stop();
            // A header announcing 4 GiB, then one byte of it.
            QByteArray header(12, '\0');
            header[1] = 1;
            for (int i = 4; i < 8; ++i)
                header[i] = char(0xFF);
            m_server->sendRaw(header + "x");
        }
    });
    oversized.start(20);
    m_boxes->answer(IDOK);
    EXPECT_FALSE(m_app->Login());
    EXPECT_EQ(m_boxes->texts(),
              QStringList{QStringLiteral(
                  "Error in receiving initialization data from the server. The program can not be "
                  "started.\nThe link to the server ended before an answer came.\n\nThe server sent a "
                  "message longer than 256 MiB, more than any reply can be, "
                  "and the link was closed.")});
}

TEST_F(AdminAppLogin, TheProgressWindowStaysUpUntilTheLoginBatchIsAnsweredAndTheUserWaits)
{
    CSessionSettings settings = quickSettings();
    // The progress window may appear after 100 ms, well within the 1.5 s that the batch's answer
    // is held back.
    settings.progressDelayMs = 100;
    m_app.reset();
    m_app = std::make_unique<CAdminApp>(settings);
    m_server->delayNextReply(1500, QStringLiteral("set"));
    expectLogin(QStringLiteral("admin"), QStringLiteral("admin"));

    // Sampled while the login runs: the progress window on screen, and
    // whether a click of the user's reached another window.
    int shown = 0;
    int clicks = 0;
    QPushButton other(QStringLiteral("Other window"));
    other.show();
    QObject::connect(&other, &QPushButton::clicked, [&] { ++clicks; });
    QTimer sampler;
    // Every 50 ms the sampler counts the samples that find the progress window on screen, and once
    // it has been seen it clicks the other window.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<CLoginStatusWnd *>(window) && window->isVisible())
                ++shown;
        // The user clicks elsewhere once admin shows that it waits.
        if (shown > 0)
            QTest::mouseClick(&other, Qt::LeftButton);
    });
    sampler.start(50);
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(m_app->Login());
    sampler.stop();
    EXPECT_GE(elapsed.elapsed(), 1500);
    // At least 10 samples of 50 ms, about 0.5 s of the 1.5 s, with the window visible.
    EXPECT_GE(shown, 10) << "a visible progress window for most of the 1.5 s";
    // No click reached the other window while the login waited.
    EXPECT_EQ(clicks, 0);
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<CLoginStatusWnd *>(window) && window->isVisible());
    EXPECT_EQ(m_app->Rights(), 0x400000A9u);
}

TEST_F(AdminAppLogin, ALoginAgainReplacesTheSessionAndForgetsTheOldRights)
{
    expectLogin(QStringLiteral("dept"), QStringLiteral("dept"));
    ASSERT_TRUE(m_app->Login());
    const CZELTSession *first = m_app->GetSession();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(m_app->AllowedUserAgentsText().isEmpty());

    // Given up: the old session stays.
    m_dialogs.on<CLoginDlg>([](CLoginDlg *dialog) { Click(dialog, IDCANCEL); });
    EXPECT_FALSE(m_app->Login());
    EXPECT_EQ(m_app->GetSession(), first);
    EXPECT_EQ(m_app->GetSession()->GetState(), CZELTSession::StateConnected);

    expectLogin(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(m_app->Login());
    EXPECT_EQ(m_app->GetSession()->GetState(), CZELTSession::StateConnected);
    EXPECT_EQ(m_app->Rights(), 0x400000A9u);
    // The new administrator login keeps none of the first account's user-agent ranges.
    EXPECT_TRUE(m_app->AllowedUserAgentsText().isEmpty());
    EXPECT_EQ(m_app->MainMenuId(), CAdminApp::MainMenuAdministrator);
}

TEST_F(AdminAppLogin, TheWizardIsOfferedWhileTheServerSaysItNeverRan)
{
    m_server->seed(QStringLiteral("var configuration_wizard_accessed false"));
    expectLogin(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(m_app->Login());
    m_dialogs.on<CRunConfigWizardDlg>([](CRunConfigWizardDlg *dialog) {
        // With "do not display" checked and No pressed, the flag is written as true once, so the
        // second offer asks nothing and writes nothing.
        dialog->GetDlgItem<QCheckBox>(CRunConfigWizardDlg::IDC_DO_NOT_DISPLAY)->setChecked(true);
        Click(dialog, IDNO);
    });
    m_app->OfferConfigurationWizard();
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(commandsStartingWith(QStringLiteral("if {[catch")),
              QStringList{QStringLiteral(
                  "if {[catch {set configuration_wizard_accessed}] != 0} {set "
                  "configuration_wizard_accessed false}\r\nset configuration_wizard_accessed\r\n")});
    EXPECT_EQ(commandsStartingWith(QStringLiteral("ConfigSetString")),
              QStringList{QStringLiteral("ConfigSetString configuration_wizard_accessed true 1\r\n")});

    // Recorded: no second question.
    m_app->OfferConfigurationWizard();
    EXPECT_EQ(commandsStartingWith(QStringLiteral("ConfigSetString")).size(), 1);
}

TEST_F(AdminAppLogin, TheWizardIsNeverOfferedToAMailboxAdministrator)
{
    m_server->seed(QStringLiteral("var configuration_wizard_accessed false"));
    // An account with these rights gets the mailbox-administrator menu, and the wizard's flag is
    // never queried for it.
    m_server->setAccount(QStringLiteral("boxes"), QStringLiteral("boxes"), 0x10000001u,
                         QStringLiteral("100-199"));
    expectLogin(QStringLiteral("boxes"), QStringLiteral("boxes"));
    ASSERT_TRUE(m_app->Login());
    m_app->OfferConfigurationWizard();
    EXPECT_TRUE(commandsStartingWith(QStringLiteral("if {[catch")).isEmpty());
    EXPECT_EQ(m_app->MainMenuId(), CAdminApp::MainMenuMailboxAdministrator);
}

// The store refuses to take the password (as a full disk would): it is not
// remembered, and "SavePassword" is written as "0" so that no later start
// reads a password that was never stored.
TEST_F(AdminAppLogin, APasswordThatCannotBeStoredTurnsSavePasswordOff)
{
    const QString host = m_server->host();
    // SavePassword starts at "1", so reading "0" afterwards shows that the refusal turned it off.
    writeLoginSettings(host + QStringLiteral(","), QStringLiteral("admin"), QStringLiteral("1"));
    ASSERT_TRUE(CRememberedPassword::EnsureCryptKeys());
    m_app->SetLoginChoice(host + QStringLiteral(","), host, QStringLiteral("admin"), QString(), true);
    m_dialogs.on<CLoginDlg>([host](CLoginDlg *dialog) {
        FillLogin(dialog, host, QStringLiteral("admin"), QStringLiteral("admin"));
        dialog->GetDlgItem<QCheckBox>(CLoginDlg::IDC_REMEMBER_PASSWORD)->setChecked(true);
        Click(dialog, IDOK);
    });
    g_refuseStoredPassword = true;
    const bool loggedIn = m_app->Login();
    // The flag is cleared before any assertion, so a failed assertion cannot leave the store
    // refusing in later tests.
    g_refuseStoredPassword = false;

    ASSERT_TRUE(loggedIn);
    EXPECT_FALSE(m_app->RemembersPassword());
    EXPECT_EQ(readLoginSetting(QStringLiteral("SavePassword")), QStringLiteral("0"));
    EXPECT_EQ(readLoginSetting(QStringLiteral("User")), QStringLiteral("admin"));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'|').toStdString();
}

TEST_F(AdminAppLogin, TheRememberedPasswordFillsTheDialogOnlyWhenRemembered)
{
    writeLoginSettings(m_server->host() + u',', QStringLiteral("admin"), QStringLiteral("1"));
    ASSERT_TRUE(m_app->SavePassword(QStringLiteral("admin")));
    // The first dialog finds the stored password and a checked box; the second, after the settings
    // say "0", finds an empty password field.
    m_dialogs.on<CLoginDlg>([](CLoginDlg *dialog) {
        EXPECT_EQ(dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD)->text(), QStringLiteral("admin"));
        EXPECT_TRUE(dialog->GetDlgItem<QCheckBox>(CLoginDlg::IDC_REMEMBER_PASSWORD)->isChecked());
        Click(dialog, IDCANCEL);
    });
    m_dialogs.on<CLoginDlg>([](CLoginDlg *dialog) {
        EXPECT_TRUE(dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD)->text().isEmpty());
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(m_app->InitInstance());

    // Only the setting is turned off; the stored password is left in place, and the new
    // application must still not offer it.
    writeLoginSettings(m_server->host() + u',', QStringLiteral("admin"), QStringLiteral("0"));
    CAdminApp *app = m_app.release();
    delete app;
    m_app = std::make_unique<CAdminApp>(quickSettings());
    EXPECT_FALSE(m_app->InitInstance());
    EXPECT_EQ(m_dialogs.pending(), 0);
}

TEST_F(AdminAppLogin, TheAboutBoxShowsTheServersVersion)
{
    expectLogin(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(m_app->Login());
    m_dialogs.on<CAboutDlg>([](CAboutDlg *dialog) {
        EXPECT_EQ(dialog->GetDlgItemText(CAboutDlg::IDC_SERVER_VERSION),
                  QStringLiteral("Verbanta ES simulator 1.0"));
        Click(dialog, IDOK);
    });
    m_app->OnAppAbout();
    EXPECT_EQ(m_dialogs.pending(), 0);
}

// The sentence of a list the login cannot read sends the administrator to a
// way the account's menus have: a TCL Session only where the Tools menu
// has one, another administrator otherwise.
TEST_F(AdminAppLogin, AListThatCannotBeReadIsToBeCorrectedByAWayTheAccountHas)
{
    struct Case {
        const char *user;
        const char *password;
        const char *correction;
    } const cases[] = {
        {"top", "top-pw", "Correct it in a TCL Session (Tools menu)."},
        {"admin", "admin", "The menus of your account offer no way to correct it: ask an administrator whose Tools menu "
                  "has TCL Session to correct it there."},
    };
    // An unbalanced quote makes Notification_Apps unreadable for both accounts, so only the
    // correction sentence at the end differs.
    m_server->seed(QStringLiteral("var Notification_Apps {Pager \"Phone}"));
    m_server->setAccount(QStringLiteral("top"), QStringLiteral("top-pw"), 0x80FFFFFF, QStringLiteral("All"));
    for (const Case &c : cases) {
        // A fresh message-box script for each account, so each case counts only its own message.
        m_boxes.reset();
        m_boxes = std::make_unique<MessageBoxScript>();
        expectLogin(QLatin1String(c.user), QLatin1String(c.password));
        m_boxes->answer(IDOK);
        ASSERT_TRUE(m_app->Login()) << c.user;
        ASSERT_EQ(m_boxes->texts().size(), 1) << c.user;
        EXPECT_TRUE(m_boxes->texts().first().startsWith("The value of Notification_Apps is not a Tcl list"));
        EXPECT_TRUE(m_boxes->texts().first().endsWith(QLatin1String(c.correction)))
            << m_boxes->texts().first().toStdString();
    }
}

// Each list the login reads from a server variable, seeded with a text that
// is no Tcl list: the login goes on, says that the list cannot be read, and
// offers nothing from it; the other lists are read as usual.
struct LoginList {
    const char *variable;
    const char *text;
    std::function<bool(const CAdminApp &)> offersNothing;
};

// Names a failed parameter by its variable alone; the std::function member has no useful printed
// form.
void PrintTo(const LoginList &c, std::ostream *out)
{
    *out << c.variable;
}

class UnreadableLoginList : public AdminAppLogin, public testing::WithParamInterface<LoginList> {};

TEST_P(UnreadableLoginList, TheLoginSaysSoAndGoesOnWithoutIt)
{
    const QString text = QString::fromUtf8(GetParam().text);
    // Each case writes its broken text as the variable's value, so the login's read of it fails.
    m_server->seed(QStringLiteral("var %1 %2").arg(QLatin1String(GetParam().variable), TclBareWord(text)));
    expectLogin(QStringLiteral("admin"), QStringLiteral("admin"));
    m_boxes->answer(IDOK);
    ASSERT_TRUE(m_app->Login());
    EXPECT_EQ(m_boxes->texts(),
              QStringList{UnreadableListMessage(QString::fromUtf8(GetParam().variable), text)});
    EXPECT_TRUE(GetParam().offersNothing(*m_app));
    EXPECT_EQ(m_app->RootText(CAdminApp::RootMailbox), QStringLiteral("MB"));
    EXPECT_EQ(m_app->MsgCopyUrgent(), QStringLiteral("58"));
    // Nothing of it is written back.
    EXPECT_TRUE(commandsStartingWith(QStringLiteral("ConfigSetString")).isEmpty());
}

// Each case checks that its own list is empty and that a list read from another variable is still
// filled.
INSTANTIATE_TEST_SUITE_P(
    Variables, UnreadableLoginList,
    testing::Values(LoginList{"Notification_Events", "22 23 {70 {Fax Received}",
                              [](const CAdminApp &app) {
                                  return app.NotificationEvents().isEmpty() && !app.UserApps().isEmpty();
                              }},
                    LoginList{"Notification_Apps", "Pager \"Phone Email",
                              [](const CAdminApp &app) {
                                  return app.NotificationApps().isEmpty() && !app.UserApps().isEmpty();
                              }},
                    LoginList{"Notification_TUIDisabled_Apps", "{Email",
                              [](const CAdminApp &app) {
                                  return app.TuiDisabledApps().isEmpty() && !app.NotificationApps().isEmpty();
                              }},
                    LoginList{"T1_Protocol_List", "{E&M Wink Start} {Loop Start",
                              [](const CAdminApp &app) {
                                  return app.T1Protocols().isEmpty() && !app.UserApps().isEmpty();
                              }},
                    LoginList{"User_Apps", "Voicemail AutoAttendant {Directory",
                              [](const CAdminApp &app) {
                                  return app.UserApps().isEmpty() && !app.T1Protocols().isEmpty();
                              }}),
    [](const testing::TestParamInfo<LoginList> &info) { return std::string(info.param.variable); });

// The server goes away while the password dialog is open: OK or Cancel then
// ends the program with the main frame's message, as the frame would.
using AdminAppLoginDeathTest = AdminAppLogin;

void LoseTheServerThenPress(testserver::SimulatorProcess &server, DialogScript &dialogs, int button)
{
    dialogs.on<CAdminPasswordDlg>([&server, button](CAdminPasswordDlg *dialog) {
        // The links are dropped while the dialog is open, and the button is pressed only after the
        // program has noticed the loss.
        server.dropLinks();
        ASSERT_TRUE(WaitFor([] { return CServerExitNotice::IsServerLost(); }));
        SetNewPassword(dialog, QStringLiteral("newpass"), QStringLiteral("newpass"));
        Click(dialog, button);
        // Only a dialog that outlived the server gets here.
        if (dialog->isVisible())
            Click(dialog, IDCANCEL);
    });
}

TEST_F(AdminAppLoginDeathTest, OkAfterTheServerWentAwayEndsTheProgramWithItsMessage)
{
    // The threadsafe style runs the death test in a new run of the test binary, which is needed
    // when other threads such as the simulator's are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must exit with code 0 and print the shutdown message; a Login that returns instead
    // exits with 3 and fails the expectation.
    EXPECT_EXIT(
        {
            expectLogin(QStringLiteral("Cardomel"), QStringLiteral("Cardomel"));
            m_boxes->answer({IDYES, IDOK, IDOK, IDOK});
            LoseTheServerThenPress(*m_server, m_dialogs, IDOK);
            m_app->Login();
            std::fprintf(stderr, "the login went on\n");
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "Server Shutdown occured, Admin will be closed");
}

TEST_F(AdminAppLoginDeathTest, CancelAfterTheServerWentAwayEndsTheProgramWithItsMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            expectLogin(QStringLiteral("Cardomel"), QStringLiteral("Cardomel"));
            m_boxes->answer({IDYES, IDOK, IDOK, IDOK});
            LoseTheServerThenPress(*m_server, m_dialogs, IDCANCEL);
            m_app->Login();
            std::fprintf(stderr, "the login went on\n");
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "Server Shutdown occured, Admin will be closed");
}

} // namespace
