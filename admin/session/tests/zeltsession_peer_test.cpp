// The session against a server scripted frame by frame: malformed greetings,
// a server that never answers, links dropped with commands pending, text
// frames, the progress window, and many threads with windows closing while
// their replies are on the way.
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/scriptedpeer.h"
#include "admin/testsupport/sessiontestbase.h"

#include "admin/session/loginstatusthread.h"
#include "admin/session/serverexitnotice.h"
#include "admin/session/zeltsession.h"
#include "admin/session/zltexceptionlogindeclined.h"
#include "admin/tcl/tcllist.h"
#include "platform/sync/event.h"

#include <QCryptographicHash>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <ostream>
#include <random>
#include <thread>

namespace {

// Reads and discards frames until receive() yields nothing, which is when the link has ended, so
// the client is kept waiting on a link that stays open but never replies.
void neverAnswer(ScriptedLink &link)
{
    while (link.receive()) {
    }
}

// A server that logs anyone in and then answers nothing.
void loginThenSilence(ScriptedLink &link)
{
    // When the login is not accepted the function returns at once; only a logged-in link is held
    // silent.
    if (link.acceptAnyLogin())
        neverAnswer(link);
}

// Checks visibility as well as existence, so the tests can tell the progress window being shown
// apart from it merely not yet being destroyed.
bool progressWindowVisible()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == "Logging into Verbanta" && widget->isVisible())
            return true;
    return false;
}

// Unlike progressWindowVisible, a hidden progress window still counts here, so a false result
// means no top-level window with that title remains.
bool progressWindowExists()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == "Logging into Verbanta")
            return true;
    return false;
}

class SessionAgainstScriptedPeer : public SessionTestBase {
protected:
    // The password is always "secret"; only the host and user name vary between tests.
    CLoginCredentials login(const ScriptedPeer &peer, const QString &user = "admin") const
    {
        return CLoginCredentials{peer.host(), user, "secret"};
    }
    // A login to `peer` fails, saying that the server's answer could not be
    // read and why, and leaves the session unconnected.
    void expectAnswerCouldNotBeRead(const ScriptedPeer &peer, const QString &lastError)
    {
        CZELTSession session(quickSettings(peer.port()));
        // Scripts the answer to the message box that the failed login shows, so the test is not
        // held by it; texts() below then holds what that box said.
        m_boxes->answer(IDOK);
        EXPECT_THROW(session.Connect(login(peer)), CZltExceptionLoginDeclined);
        EXPECT_EQ(m_boxes->texts(),
                  QStringList{QStringLiteral("The server's answer could not be read: %1").arg(lastError)});
        EXPECT_EQ(session.LastError(), lastError);
        EXPECT_EQ(session.GetState(), CZELTSession::StateNotConnected);
    }
};

struct GreetingCase {
    const char *greeting;
    const char *lastError;
};

// Test names carry the greeting, not the addresses of its texts, which
// change from build to build.
void PrintTo(const GreetingCase &c, std::ostream *out)
{
    *out << '"' << c.greeting << '"';
}

class MalformedGreetings : public SessionAgainstScriptedPeer,
                           public testing::WithParamInterface<GreetingCase> {};

TEST_P(MalformedGreetings, FailTheLoginWithTheirReason)
{
    ScriptedPeer peer([](ScriptedLink &link) {
        // Sends the case's greeting line as the first frame with extra 0, then keeps the link open
        // without replying.
        link.send(1, 0, GetParam().greeting);
        neverAnswer(link);
    });
    // No login went out, so the user id and password were never tried.
    expectAnswerCouldNotBeRead(peer, GetParam().lastError);
}

INSTANTIATE_TEST_SUITE_P(Lines, MalformedGreetings,
                         testing::Values(GreetingCase{"VREADY a b", "Protocol problem"},
                                         GreetingCase{"VREADY", "Protocol problem"},
                                         GreetingCase{"VREADY a b /etc/passwd", "Time zone can not be set"},
                                         GreetingCase{"VREADY a b UTC;x", "Time zone can not be set"},
                                         GreetingCase{"VREAD a b UTC",
                                                      "Network protol error: Expected login message."},
                                         GreetingCase{"", "Network protol error: Expected login message."}));

// Builds a 12-byte frame header: byte 0 is the marker, byte 1 is 1, bytes 4 to 7 hold the length
// least significant byte first, and the rest are zero. For example, header(0, 14) gives 00 01 00
// 00 0E 00 00 00 00 00 00 00.
QByteArray header(uint8_t marker, uint32_t length)
{
    QByteArray bytes(12, '\0');
    bytes[0] = static_cast<char>(marker);
    bytes[1] = 1;
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<char>(length >> (8 * i));
    return bytes;
}

struct BrokenGreeting {
    const char *name;
    QByteArray bytes; // sent, then the server closes its end
    QString lastError;
};

void PrintTo(const BrokenGreeting &c, std::ostream *out)
{
    *out << c.name;
}

class BrokenGreetings : public SessionAgainstScriptedPeer,
                        public testing::WithParamInterface<BrokenGreeting> {};

TEST_P(BrokenGreetings, SayTheServersAnswerCouldNotBeReadAndSendNoLogin)
{
    ScriptedPeer peer([](ScriptedLink &link) {
        // Sends raw bytes so that headers which send() would never produce can be tried, and then
        // closes the link.
        link.sendBytes(GetParam().bytes);
        link.close();
    });
    expectAnswerCouldNotBeRead(peer, GetParam().lastError);
}

// The expected reason for every case below whose greeting frame never completes before the close.
const QString kCut = QStringLiteral("the link ended before the server's greeting was complete.");
const QByteArray kGreeting = "VREADY a b UTC";

// kGreeting is 14 bytes. The 16 MiB + 1 case announces 16777217 bytes and sends them all, and it
// is expected to fail as a protocol error. The 4 GiB case announces 4294967295 bytes and is
// expected to be refused because of its size alone.
INSTANTIATE_TEST_SUITE_P(
    Frames, BrokenGreetings,
    testing::Values(
        BrokenGreeting{"wrong marker byte", header(1, kGreeting.size()) + kGreeting, kCut},
        BrokenGreeting{"cut frame", header(0, kGreeting.size()) + kGreeting.left(6), kCut},
        BrokenGreeting{"six-byte header", header(0, kGreeting.size()).left(6), kCut},
        BrokenGreeting{"16 MiB + 1 greeting", header(0, (16 << 20) + 1) + QByteArray((16 << 20) + 1, 'v'),
                       QStringLiteral("Network protol error: Expected login message.")},
        BrokenGreeting{
            "4 GiB announced", header(0, 0xFFFFFFFF) + kGreeting,
            QStringLiteral("the server sent a message longer than 256 MiB, more than any reply can be, "
                           "and the link was closed.")}));

// A frame longer than any reply, announced on a link that is logged in:
// the link ends, and the cause goes with the lost server's notice, since
// the message that the server is gone cannot tell it.
TEST_F(SessionAgainstScriptedPeer, AnOversizedFrameOnAnOpenLinkIsGivenAsTheCauseOfTheLostServer)
{
    // Once logged in, the peer answers "Echo 1" with a header announcing 4294967295 bytes followed
    // by a single byte.
    ScriptedPeer peer([](ScriptedLink &link) {
        if (!link.acceptAnyLogin())
            return;
        while (const std::optional<ScriptedLink::Frame> frame = link.receive())
            if (frame->payload == "Echo 1")
                link.sendBytes(header(0, 0xFFFFFFFF) + "x");
    });
    // With no main window set, the loss is checked below through IsServerLost and Cause.
    CServerExitNotice::SetMainWindow(nullptr);
    CZELTSession session(quickSettings(peer.port()));
    session.Connect(login(peer));
    EXPECT_EQ(session.Execute("Echo 1"), CServerReply::LinkLost());
    // The waiting command is answered before the loss is noted.
    EXPECT_TRUE(waitUntil([] { return CServerExitNotice::IsServerLost(); }));
    EXPECT_EQ(CServerExitNotice::Cause(), session.LastError());
    EXPECT_TRUE(session.LastError().contains("longer than 256 MiB")) << session.LastError().toStdString();
}

TEST_F(SessionAgainstScriptedPeer, GreetingWordInLowerCaseIsAccepted)
{
    ScriptedPeer peer([](ScriptedLink &link) {
        // The greeting word arrives in lower case, followed by two words and a zone, and the login
        // must still succeed.
        if (link.acceptAnyLogin("vready x y UTC"))
            link.echoCommands();
    });
    CZELTSession session(quickSettings(peer.port()));
    session.Connect(login(peer));
    EXPECT_EQ(session.Execute("Echo 1").Answer(), "1");
}

TEST_F(SessionAgainstScriptedPeer, UserNameGoesAsDataAndDigestCoversAPasswordBAsUtf8)
{
    QByteArray loginLine;
    // Guards loginLine, which the peer thread writes and the test thread reads.
    std::mutex mutex;
    ScriptedPeer peer([&](ScriptedLink &link) {
        if (link.acceptAnyLogin("VREADY Aa Bb UTC")) {
            std::lock_guard lock(mutex);
            loginLine = link.loginLine();
        }
        neverAnswer(link);
    });
    const QString user = QStringLiteral("we}ird [exit] {x");
    CZELTSession session(quickSettings(peer.port()));
    // The user name holds braces and brackets and the password holds non-ASCII letters, to test
    // how the login line quotes and encodes them.
    session.Connect(CLoginCredentials{peer.host(), user, QStringLiteral("pässwörd")});
    // The peer keeps the line once it has confirmed the login.
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard lock(mutex);
        return !loginLine.isEmpty();
    }));
    std::lock_guard lock(mutex);
    // The login line must split into exactly three list words, so the odd user name has to come
    // back as a single, unchanged word.
    const QStringList words = *CTclList().SplitList(QString::fromUtf8(loginLine));
    ASSERT_EQ(words.size(), 3);
    EXPECT_EQ(words[0], "LOGIN");
    EXPECT_EQ(words[1], user);
    // MD5 of "Aa", the password's UTF-8 bytes and "Bb", upper-case hexadecimal.
    const QByteArray material = "Aa" + QStringLiteral("pässwörd").toUtf8() + "Bb";
    EXPECT_EQ(words[2],
              QString(QCryptographicHash::hash(material, QCryptographicHash::Md5).toHex().toUpper()));
}

TEST_F(SessionAgainstScriptedPeer, DroppedLinkAnswersEveryPendingCommandOnce)
{
    ScriptedPeer peer(loginThenSilence);
    CZELTSession session(quickSettings(peer.port()));
    session.Connect(login(peer));
    ReplyWindow window;
    std::vector<CPendingCommand> pending;
    // Five commands started with BeginCommand plus one SendAsync below make the six pending
    // commands that are waited for.
    for (int i = 0; i < 5; ++i)
        pending.push_back(session.BeginCommand(QStringLiteral("GetUA %1").arg(i)));
    session.SendAsync(&window, WM_SERVER_REPLY, 61, "GetUA 6");
    ASSERT_TRUE(waitUntil([&] { return session.PendingCount() == 6; }));

    peer.dropLinks();
    for (CPendingCommand &command : pending)
        EXPECT_EQ(session.WaitReply(command), CServerReply::LinkLost());
    // The link's end answered every command at once.
    ASSERT_TRUE(waitUntil([&] { return window.received().size() == 1; }));
    // Draining after the first reply arrives shows that no second reply follows for the async
    // command.
    DrainPostedEvents();
    EXPECT_EQ(window.received().size(), 1u);
    EXPECT_EQ(window.received()[0].reply, CServerReply::LinkLost());
    EXPECT_EQ(window.received()[0].code, 61u);
    EXPECT_EQ(session.PendingCount(), 0);
}

TEST_F(SessionAgainstScriptedPeer, UnansweredCommandGetsTheHousekeepingAnswer)
{
    ScriptedPeer peer(loginThenSilence);
    CSessionSettings quick = quickSettings(peer.port());
    // With a 200 ms lifetime and a 50 ms sweep, an unanswered command should be answered by the
    // sweep soon after about 200 ms, and the test expects that both with the check and without it.
    quick.timeToLiveMs = 200;
    quick.sweepPeriodMs = 50;
    CZELTSession session(quick);
    session.Connect(login(peer));
    EXPECT_EQ(session.Execute("GetUA 101"), CServerReply::NeverAnswered());
    EXPECT_EQ(session.Execute("GetUA 101", false), CServerReply::NeverAnswered());
    EXPECT_EQ(session.PendingCount(), 0);
}

TEST_F(SessionAgainstScriptedPeer, ReplyWaitRunningOutIsAnInterlockFailureAndLeavesNothingPending)
{
    ScriptedPeer peer(loginThenSilence);
    CSessionSettings quick = quickSettings(peer.port());
    // The test expects the 100 ms reply wait to run out before any other answer comes, with the
    // command then removed from the pending ones.
    quick.replyWaitMs = 100;
    CZELTSession session(quick);
    session.Connect(login(peer));
    try {
        session.Execute("GetUA 101");
        ADD_FAILURE() << "no reply, yet Execute returned";
    } catch (const CZltException &e) {
        EXPECT_EQ(e.text(), "interlock failure");
    }
    EXPECT_EQ(session.PendingCount(), 0);
}

TEST_F(SessionAgainstScriptedPeer, DestroyedSessionAnswersWhatIsPending)
{
    ScriptedPeer peer(loginThenSilence);
    ReplyWindow window;
    {
        CZELTSession session(quickSettings(peer.port()));
        session.Connect(login(peer));
        session.SendAsync(&window, WM_SERVER_REPLY, 7, "GetUA 1");
        session.SendAsync(&window, WM_SERVER_REPLY, 8, "GetUA 2");
    }
    ASSERT_TRUE(waitUntil([&] { return window.received().size() == 2; }));
    EXPECT_EQ(window.received()[0].reply, CServerReply::LinkLost());
    EXPECT_EQ(window.received()[1].reply, CServerReply::LinkLost());
}

TEST_F(SessionAgainstScriptedPeer, TextFrameKeepsTheSubscription)
{
    ScriptedPeer peer([](ScriptedLink &link) {
        if (!link.acceptAnyLogin())
            return;
        // Frames sent during login, such as the procedures' upload, are skipped until the
        // subscription command arrives.
        std::optional<ScriptedLink::Frame> subscribe = link.receive(); // the procedures' upload first
        while (subscribe && !subscribe->payload.startsWith("RegisterTraceConsumer"))
            subscribe = link.receive();
        if (!subscribe)
            return;
        // The text frame carries the subscription's own extra value. The 8 bytes include the
        // terminating NUL, yet the window is expected to see "as text" without it.
        link.send(4, subscribe->extra, QByteArray("as text", 8)); // a text frame holds its NUL
        // A frame with extra 0 is expected to reach the subscriber as well.
        link.send(1, 0, ".PORT 1 IDLE");
        neverAnswer(link);
    });
    CZELTSession session(quickSettings(peer.port()));
    session.Connect(login(peer));
    ReplyWindow window;
    ASSERT_NE(session.Subscribe(&window, WM_SERVER_REPLY, 108, "RegisterTraceConsumer -categories 8"), 0u);
    ASSERT_TRUE(waitUntil([&] { return window.received().size() == 2; }));
    EXPECT_EQ(window.texts(), (QStringList{"as text", ".PORT 1 IDLE"}));
}

TEST_F(SessionAgainstScriptedPeer, ClosedWindowGetsNothingAndNothingBreaks)
{
    ScriptedPeer peer([](ScriptedLink &link) {
        if (link.acceptAnyLogin())
            link.echoCommands();
    });
    CZELTSession session(quickSettings(peer.port()));
    session.Connect(login(peer));
    auto window = std::make_unique<ReplyWindow>();
    session.SendAsync(window.get(), WM_SERVER_REPLY, 1, "Echo gone");
    // The window is destroyed while its reply may still be in flight, and the next synchronous
    // command must still work.
    window.reset();
    EXPECT_EQ(session.Execute("Echo after").Answer(), "after");
    // Delivers anything posted for the destroyed window, which must do no harm.
    QCoreApplication::processEvents();
}

TEST_F(SessionAgainstScriptedPeer, SlowLoginShowsTheProgressWindowFastOneNever)
{
    CEvent greet(true, false);
    ScriptedPeer peer([&](ScriptedLink &link) {
        // The peer holds its greeting until the test sets greet, or for at most 30 seconds, so the
        // login stays slow for as long as the test needs.
        greet.Wait(30000);
        if (link.acceptAnyLogin())
            neverAnswer(link);
    });
    CSessionSettings quick = quickSettings(peer.port());
    quick.progressDelayMs = 100;
    CZELTSession session(quick);
    std::atomic<bool> done{false};
    std::thread connecting([&] {
        session.Connect(login(peer));
        done = true;
    });
    EXPECT_TRUE(waitUntil(progressWindowVisible));
    // Set only after the progress window has been seen, so the login then finishes and must take
    // the window away.
    greet.SetEvent();
    EXPECT_TRUE(waitUntil([&] { return done.load() && !progressWindowExists(); }));
    connecting.join();

    // A login that ends before its delay: a delay no loaded machine reaches
    // (the default 2000 ms may pass while a login waits for its turn).
    CSessionSettings patient = quickSettings(peer.port());
    // A 120000 ms delay keeps the progress window from ever being due during this login, even on a
    // slow machine.
    patient.progressDelayMs = 120000;
    CZELTSession fast(patient);
    bool seen = false;
    std::atomic<bool> fastDone{false};
    std::thread fastConnecting([&] {
        fast.Connect(login(peer));
        fastDone = true;
    });
    // Samples the progress window's visibility on every poll until the fast login ends.
    waitUntil([&] {
        seen = seen || progressWindowVisible();
        return fastDone.load();
    });
    fastConnecting.join();
    EXPECT_FALSE(seen);
}

TEST_F(SessionAgainstScriptedPeer, ConnectOnTheUserInterfaceThreadKeepsEventsFlowing)
{
    CEvent greet(true, false);
    ScriptedPeer peer([&](ScriptedLink &link) {
        greet.Wait(30000);
        if (link.acceptAnyLogin())
            neverAnswer(link);
    });
    CSessionSettings quick = quickSettings(peer.port());
    quick.progressDelayMs = 50;
    CZELTSession session(quick);
    bool shown = false;
    QTimer watch;
    // The timer can only fire if Connect keeps processing events on this thread. Its handler
    // releases the peer once the progress window shows, so a Connect that blocked events would
    // leave shown false and hold the login for up to 30 seconds.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (progressWindowVisible()) {
            shown = true;
            greet.SetEvent();
        }
    });
    watch.start(20);
    session.Connect(login(peer));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(progressWindowExists());
}

TEST(CLoginStatusThreadTest, StopBeforeTheWindowIsMadeLeavesNone)
{
    int argc = 1;
    char name[] = "status";
    char *argv[] = {name, nullptr};
    // A plain TEST has no fixture, so it makes its own QApplication for the progress thread's
    // window.
    QApplication app(argc, argv);
    CLoginStatusThread progress("Connecting to nowhere", 0);
    progress.Start();
    // Stop follows Start at once, most likely before the window has been made. processEvents then
    // runs any queued work, after which no window may remain.
    progress.Stop();
    QCoreApplication::processEvents();
    EXPECT_FALSE(progressWindowExists());
}

// Eight threads send commands, half of them to windows that the interface
// thread closes and replaces while replies are on their way.
TEST_F(SessionAgainstScriptedPeer, ManyThreadsAndClosingWindowsStayConsistent)
{
    ScriptedPeer peer([](ScriptedLink &link) {
        if (link.acceptAnyLogin())
            link.echoCommands();
    });
    CZELTSession session(quickSettings(peer.port()));
    session.Connect(login(peer));

    std::mutex windowsMutex;
    std::vector<std::unique_ptr<ReplyWindow>> windows;
    for (int i = 0; i < 4; ++i)
        windows.push_back(std::make_unique<ReplyWindow>());

    constexpr int kThreads = 8;
    constexpr int kCommands = 300;
    std::atomic<int> finished{0};
    std::atomic<int> wrongReplies{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread's generator is seeded with its own index, so its window choices repeat
            // from run to run.
            std::mt19937 random(t);
            for (int i = 0; i < kCommands; ++i) {
                const QString tag = QStringLiteral("%1.%2").arg(t).arg(i);
                // Even-numbered commands are synchronous and must get back exactly their tag, for
                // example "3.4" for thread 3. Odd-numbered ones are sent asynchronously under the
                // mutex, so the window picked cannot be replaced while it is used.
                if (i % 2 == 0) {
                    if (session.Execute("Echo " + tag).ServerText() != tag)
                        ++wrongReplies;
                } else {
                    std::lock_guard lock(windowsMutex);
                    // The reply code is the thread index, which the final check compares against
                    // the tag's first number.
                    session.SendAsync(windows[random() % windows.size()].get(), WM_SERVER_REPLY, t,
                                      "Echo " + tag);
                }
            }
            ++finished;
        });
    }
    std::mt19937 random(99);
    int replaced = 0;
    // On every poll the test thread replaces a random window, destroying the old one even if
    // replies to it are still in flight, until all eight threads have finished their 300 commands
    // each or 120000 ms pass.
    waitUntil(
        [&] {
            std::lock_guard lock(windowsMutex);
            windows[random() % windows.size()] = std::make_unique<ReplyWindow>();
            ++replaced;
            return finished.load() == kThreads;
        },
        120000);
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(finished.load(), kThreads);
    EXPECT_EQ(wrongReplies.load(), 0);
    EXPECT_GT(replaced, 0);
    // Every one of the 1200 async commands must have left the pending set before the windows are
    // inspected.
    ASSERT_TRUE(waitUntil([&] { return session.PendingCount() == 0; }));
    QCoreApplication::processEvents();
    // Each reply that a surviving window holds must carry its own sender's code. For example, the
    // text "5.17" must arrive with code 5.
    for (const auto &window : windows)
        for (const ReplyWindow::Received &r : window->received())
            EXPECT_TRUE(r.text().startsWith(QString::number(r.code) + ".")) << r.text().toStdString();
}

} // namespace
