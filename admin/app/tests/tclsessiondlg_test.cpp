// The Tcl console against the simulator: replies shown exactly as the server
// sent them, the ring of the last 16 commands, and a console closed while its
// command is still on the way.
#include "admin/app/tests/frametestbase.h"

#include "admin/app/adminapp.h"
#include "admin/app/commandids.h"
#include "admin/app/logindlg.h"
#include "admin/app/mainframe.h"
#include "admin/app/tclsessiondlg.h"
#include "admin/app/tests/loginanswer.h"
#include "admin/session/zeltsession.h"
#include "admin/testsupport/eventbarrier.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture that logs in as root, opens exactly one Tcl console from the frame and keeps it through
// a QPointer; m_server's log is cleared so each test sees only the commands it sends itself.
class TclConsole : public FrameTestBase {
protected:
    void SetUp() override
    {
        FrameTestBase::SetUp();
        m_server->setAccount(QStringLiteral("root"), QStringLiteral("root-pw"), 0x80FFFFFFu,
                             QStringLiteral("All"));
        ASSERT_NO_FATAL_FAILURE(logInAndLoadFrame(QStringLiteral("root"), QStringLiteral("root-pw")));
        ASSERT_TRUE(m_frame->OnCommand(ID_TCL_SESSION));
        ASSERT_EQ(m_frame->Consoles().size(), 1);
        // Consoles() holds window handles; FromHandle maps a handle back to its object, and
        // dynamic_cast gives null for anything that is not a CTclSessionDlg, which the next line
        // rejects.
        m_console = dynamic_cast<CTclSessionDlg *>(CMessageTarget::FromHandle(m_frame->Consoles()[0]));
        ASSERT_NE(m_console.data(), nullptr);
        // Drops the login and frame-loading traffic, so commandTexts() starts empty in every test.
        m_server->clearLog();
    }

    void type(const QString &command)
    {
        m_console->GetDlgItem<QLineEdit>(CTclSessionDlg::IDC_COMMAND)->setText(command);
    }
    void click(int id) { m_console->GetDlgItem<QPushButton>(id)->click(); }
    void send(const QString &command)
    {
        type(command);
        click(IDOK);
    }
    QString sendAndWait(const QString &command)
    {
        send(command);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void; on a timeout the text shown so far is still returned.
        EXPECT_TRUE(WaitFor([&] { return !m_console->IsWaitingForReply(); }));
        return m_console->ResponseText();
    }

    // Becomes null once the dialog is deleted, which the close test waits for.
    QPointer<CTclSessionDlg> m_console;
};

TEST_F(TclConsole, ShowsTheReplyExactlyAsTheServerSentIt)
{
    // The reply keeps the command word in front of the answer, unlike Execute's Answer() in the
    // last test, which gives the answer alone.
    EXPECT_EQ(sendAndWait(QStringLiteral("set version_string")),
              QStringLiteral("set Verbanta ES simulator 1.0"));
    EXPECT_EQ(m_server->commandTexts(), QStringList{QStringLiteral("set version_string")});
}

TEST_F(TclConsole, ShowsAnErrorReplyAsItIs)
{
    const QString reply = sendAndWait(QStringLiteral("NoSuchCommand 1"));
    EXPECT_TRUE(reply.startsWith(QStringLiteral("NoSuchCommand !ERROR"))) << reply.toStdString();
    m_server->failCommand(QStringLiteral("GetUA"), QStringLiteral("database offline"));
    const QString refused = sendAndWait(QStringLiteral("GetUA 999"));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("GetUA !ERROR"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("database offline"))) << refused.toStdString();
    // An error reply is written into the console only; no message box appears.
    EXPECT_TRUE(m_boxes->texts().isEmpty());
}

TEST_F(TclConsole, AReplyOfMegabytesShowsItsStartAndItsLength)
{
    // The whole reply is "string " plus 2 000 000 x's, 2 000 007 characters; the console keeps its
    // first LongestShownReply characters and ends with the total count.
    const QString shown = sendAndWait(QStringLiteral("string repeat x 2000000"));
    const QString whole = QStringLiteral("string ") + QString(2000000, 'x');
    EXPECT_TRUE(shown.startsWith(whole.left(CTclSessionDlg::LongestShownReply)));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("… (%1 characters)").arg(whole.size())))
        << shown.right(40).toStdString();
    EXPECT_LT(shown.size(), CTclSessionDlg::LongestShownReply + 40);
    // The console answers the next command as before.
    EXPECT_EQ(sendAndWait(QStringLiteral("set version_string")), QStringLiteral("set Verbanta ES simulator 1.0"));
}

// Previous first returns the newest command; Next after the newest slot gives an empty field.
TEST_F(TclConsole, PreviousShowsTheCommandJustSentAndNextTheSlotAfterIt)
{
    send(QStringLiteral("set a 1"));
    send(QStringLiteral("set b 2"));
    click(CTclSessionDlg::IDC_PREVIOUS);
    EXPECT_EQ(m_console->CommandText(), QStringLiteral("set b 2"));
    click(CTclSessionDlg::IDC_PREVIOUS);
    EXPECT_EQ(m_console->CommandText(), QStringLiteral("set a 1"));
    click(CTclSessionDlg::IDC_NEXT);
    EXPECT_EQ(m_console->CommandText(), QStringLiteral("set b 2"));
    click(CTclSessionDlg::IDC_NEXT);
    EXPECT_EQ(m_console->CommandText(), QString());
}

// Seventeen commands in a ring of 16: sixteen Previous clicks walk from 17 down to 2, and the
// seventeenth wraps round to 17, so "set v 1" is gone.
TEST_F(TclConsole, SeventeenthCommandOverwritesTheFirst)
{
    for (int i = 1; i <= 17; ++i)
        send(QStringLiteral("set v %1").arg(i));
    QStringList walked;
    for (int i = 0; i < 16; ++i) {
        click(CTclSessionDlg::IDC_PREVIOUS);
        walked.append(m_console->CommandText());
    }
    QStringList expected;
    for (int i = 17; i >= 2; --i)
        expected.append(QStringLiteral("set v %1").arg(i));
    EXPECT_EQ(walked, expected);
    click(CTclSessionDlg::IDC_PREVIOUS);
    EXPECT_EQ(m_console->CommandText(), QStringLiteral("set v 17"));
    // Every command still reached the server, even though the ring dropped the first.
    ASSERT_TRUE(WaitFor([&] { return m_server->commandTexts().size() == 17; }));
}

TEST_F(TclConsole, ClosedWhileACommandIsOnItsWayDropsTheReply)
{
    // Holds the reply for 1500 ms so the console is still waiting when it closes.
    m_server->delayNextReply(1500);
    send(QStringLiteral("set version_string"));
    ASSERT_TRUE(m_console->IsWaitingForReply());
    // Counted while the console's own link is still open.
    const int links = m_server->connectionCount();

    click(IDCANCEL);

    ASSERT_TRUE(WaitFor([&] { return m_console.isNull(); }));
    EXPECT_TRUE(m_frame->Consoles().isEmpty());
    // Its link has ended: the held reply can never come, and what the end
    // answered the command has been handled.
    ASSERT_TRUE(WaitFor([&] { return m_server->connectionCount() == links - 1; }));
    // Runs any posted handling of the ended command before checking that it raised no message box.
    DrainPostedEvents();
    EXPECT_TRUE(m_boxes->texts().isEmpty());
}

TEST_F(TclConsole, DoneDisconnectsOnlyTheConsolesLink)
{
    // The console has a link of its own; Done drops that one, and the main session still answers
    // afterwards.
    const int links = m_server->connectionCount();
    click(IDCANCEL);
    ASSERT_TRUE(WaitFor([&] { return m_server->connectionCount() == links - 1; }));
    DrainPostedEvents();
    EXPECT_TRUE(m_boxes->texts().isEmpty());
    EXPECT_EQ(m_app->GetSession()->Execute(QStringLiteral("set version_string")).Answer(),
              QStringLiteral("Verbanta ES simulator 1.0"));
}

} // namespace
