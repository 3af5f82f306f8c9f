// The plain client functions: connecting, sending on a bare socket,
// stopping, and reading whole files.
#include "conduit/exports.h"
#include "loopbackpeer.h"
#include "platform/winsock/winsock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Parity = LoopbackPeer::Parity;

namespace {

// Collects the events a RunClient callback sees.
struct EventLog {
    // Guards events, because the callback runs on the receive thread that RunClient starts while
    // the test thread waits in waitForEvent.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<uintptr_t, uint32_t>> events; // event or frame length, error or type

    // Any first argument above 15 is treated as a frame and logged as 100 plus its length, so a
    // four-byte payload shows as 104. Values 0 through 15 are logged unchanged as event codes. The
    // callback returns 0 every time.
    static int callback(uintptr_t dataOrEvent, uint32_t length, void *context, uint32_t typeOrError, uint32_t)
    {
        auto *log = static_cast<EventLog *>(context);
        std::lock_guard lock(log->mutex);
        log->events.emplace_back(dataOrEvent > 15 ? 100 + length : dataOrEvent, typeOrError);
        log->changed.notify_all();
        return 0;
    }
    // Scans the whole log on each wake, so an event logged before this call still counts. Returns
    // false if none matches within 30 seconds.
    bool waitForEvent(uintptr_t event)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] {
            for (auto &e : events)
                if (e.first == event)
                    return true;
            return false;
        });
    }
};

TEST(ClientExports, ConnectsToADottedAddressAndReportsIt)
{
    LoopbackPeer peer(Parity::Odd);
    // timeout is both input and output: 1000 goes in, and after a successful connect it must read
    // 0 while address holds the peer's nonzero address.
    int timeout = 1000;
    uint32_t address = 0;
    uintptr_t socket = ConnectToServer(peer.host().c_str(), peer.port(), &timeout, &address);
    ASSERT_NE(socket, 0u);
    EXPECT_EQ(timeout, 0);
    EXPECT_NE(address, 0u);
    EXPECT_EQ(StopClient(socket), 0);
}

TEST(ClientExports, ConnectFailuresReturnZeroWithTheWinsockError)
{
    // errors lists each code accepted for the case; an unknown host may be reported with either of
    // two codes.
    struct Case {
        const char *name;
        std::string host;
        int port;
        std::vector<int> errors;
    } cases[] = {
        {"refused", LoopbackPeer::processAddress(), unusedPort(Parity::Odd), {10061}},
        {"unknown host", "no-such-host.invalid", 1561, {11001, 11002}},
        {"port out of range", LoopbackPeer::processAddress(), 70001, {10022}},
        {"negative port", LoopbackPeer::processAddress(), -3, {10022}},
    };
    // Before each call timeoutOrError is set to 500 and address to 123, so the checks prove that a
    // failed connect overwrites both: the first with an error code and the second with 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int timeoutOrError = 500;
        uint32_t address = 123;
        EXPECT_EQ(ConnectToServer(c.host.c_str(), c.port, &timeoutOrError, &address), 0u);
        EXPECT_NE(std::find(c.errors.begin(), c.errors.end(), timeoutOrError), c.errors.end())
            << timeoutOrError;
        EXPECT_EQ(address, 0u);
    }
}

// A server slow to accept (its queue full) keeps connect() waiting; signals
// arriving meanwhile must not turn the connection under way into a failure.
TEST(ClientExports, ConnectWaitsThroughSignalsForASlowServer)
{
    // The handler does nothing but is a real handler rather than SIG_IGN, and sa_flags is left 0
    // (no SA_RESTART). A blocking connect() in the target thread is therefore interrupted by each
    // SIGUSR1 instead of the signal being dropped.
    struct sigaction ignoreIt {};
    ignoreIt.sa_handler = [](int) {};
    struct sigaction previous {};
    // The previous disposition is saved so it can be restored after the connecting thread has been
    // joined.
    ASSERT_EQ(sigaction(SIGUSR1, &ignoreIt, &previous), 0);

    // address is zeroed, so sin_port is 0 and bind lets the kernel choose a port; getsockname
    // reads the chosen port back into address.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ASSERT_EQ(inet_pton(AF_INET, LoopbackPeer::processAddress().c_str(), &address.sin_addr), 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // A backlog of 0 keeps the accept queue as short as the kernel allows, so the two fillers
    // below can occupy it and a further connect stays pending.
    ASSERT_EQ(listen(listener, 0), 0);
    socklen_t size = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 2; ++i) { // fill the accept queue
        // The fillers are nonblocking so their connect calls return at once instead of waiting in
        // the full queue themselves.
        fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        ::connect(fillers.back(), reinterpret_cast<sockaddr *>(&address), sizeof address);
    }

    std::atomic<bool> done{false};
    uintptr_t socket = 0;
    int error = 0;
    // ConnectToServer blocks in this thread until the queue frees a place; nullptr shows the
    // address output may be omitted.
    std::thread connecting([&] {
        int timeout = 0;
        socket = ConnectToServer(LoopbackPeer::processAddress().c_str(), ntohs(address.sin_port), &timeout,
                                 nullptr);
        error = timeout;
        done = true;
    });
    const auto start = std::chrono::steady_clock::now();
    bool accepting = false;
    // Signals the connecting thread about every 10 ms until it reports done, or for at most 60
    // seconds. After 300 ms of being held it also starts draining the queue.
    while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        pthread_kill(connecting.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!accepting && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300)) {
            accepting = true; // from now on the queue takes the waiting connection
            // Nonblocking makes the drain loop below stop when accept returns -1 on an empty
            // queue, instead of blocking the signalling loop.
            fcntl(listener, F_SETFL, O_NONBLOCK);
        }
        // Keep draining: a filler's retried handshake may take the freed place
        // before the connection under test retries its own.
        if (accepting)
            for (int accepted; (accepted = accept(listener, nullptr, nullptr)) >= 0;)
                ::close(accepted);
    }
    connecting.join();
    sigaction(SIGUSR1, &previous, nullptr);
    // On failure the Winsock code that ConnectToServer wrote into timeout is printed with the
    // expectation.
    EXPECT_NE(socket, 0u) << "Winsock error " << error;
    if (socket)
        StopClient(socket);
    for (int filler : fillers)
        ::close(filler);
    ::close(listener);
}

TEST(ClientExports, NeverHandsOutSocketZero)
{
    LoopbackPeer peer(Parity::Odd);
    // 0 is the failure value of ConnectToServer. Closing stdin makes 0 the lowest free descriptor,
    // the one a new socket would get, so the export has to hand out some other value.
    int savedStdin = dup(0);
    ::close(0); // the next descriptor would be 0
    int timeout = 0;
    uintptr_t socket = ConnectToServer(peer.host().c_str(), peer.port(), &timeout, nullptr);
    // stdin is restored before the expectations run, so a failure still leaves descriptor 0 as it
    // was.
    dup2(savedStdin, 0);
    ::close(savedStdin);
    EXPECT_NE(socket, 0u);
    EXPECT_EQ(StopClient(socket), 0);
}

TEST(ClientExports, ClientSendUsesTheTwelveByteHeaderOnAnyPort)
{
    // The peer uses Parity::Even, where most other tests use Odd; the twelve-byte header is still
    // expected.
    LoopbackPeer peer(Parity::Even);
    int timeout = 0;
    uintptr_t socket = ConnectToServer(peer.host().c_str(), peer.port(), &timeout, nullptr);
    ASSERT_NE(socket, 0u);
    ASSERT_TRUE(peer.accept());
    // Type 0x1FF arrives as 0xFF, keeping only its low byte; the marker is 0 and extra passes
    // through unchanged. A result of 1 means the frame was sent.
    EXPECT_EQ(ClientSend(socket, "abc", 3, 0x1FF, 0xCAFE), 1);
    LoopbackPeer::Frame frame = peer.receiveFrame();
    EXPECT_EQ(frame.marker, 0);
    EXPECT_EQ(frame.type, 0xFF);
    EXPECT_EQ(frame.extra, 0xCAFEu);
    EXPECT_EQ(frame.payload, "abc");
    EXPECT_EQ(StopClient(socket), 0);
    EXPECT_TRUE(peer.seesEndOfStream());
    // Once StopClient has run, the socket value is no longer one the exports accept, so ClientSend
    // returns 0.
    EXPECT_EQ(ClientSend(socket, "abc", 3, 1, 0), 0); // stopped: no longer ours
}

TEST(ClientExports, StopClientEndsTheReceiveThreadWithEventThree)
{
    LoopbackPeer peer(Parity::Odd);
    int timeout = 0;
    uintptr_t socket = ConnectToServer(peer.host().c_str(), peer.port(), &timeout, nullptr);
    ASSERT_TRUE(peer.accept());
    EventLog log;
    // The first RunClient on a socket returns 1. A second RunClient on the same socket returns 0
    // while the first reader runs.
    ASSERT_EQ(RunClient(socket, &log, &EventLog::callback, 2), 1);
    EXPECT_EQ(RunClient(socket, &log, &EventLog::callback, 2), 0); // one reader per socket
    // Event 0 comes when the receive thread starts. The frame is sent only after it, so the 104
    // below cannot be missed.
    ASSERT_TRUE(log.waitForEvent(0));
    ASSERT_TRUE(peer.sendFrame(1, 0, "four"));
    ASSERT_TRUE(log.waitForEvent(104));
    EXPECT_EQ(StopClient(socket), 0);
    // StopClient ends the receive thread, which reports event 3 before the peer sees the stream
    // close.
    ASSERT_TRUE(log.waitForEvent(3));
    EXPECT_TRUE(peer.seesEndOfStream());
}

TEST(ClientExports, RunClientRefusesMissingArguments)
{
    EventLog log;
    // A socket of 0 or a null callback makes RunClient return 0. StopClient(0) returns
    // SOCKET_ERROR.
    EXPECT_EQ(RunClient(0, &log, &EventLog::callback, 2), 0);
    EXPECT_EQ(RunClient(5, &log, nullptr, 2), 0);
    EXPECT_EQ(StopClient(0), SOCKET_ERROR);
}

class FileDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "conduit-files-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of pattern in place, so each test gets its own folder, and
        // TearDown removes it with everything in it.
        m_dir = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path write(const std::string &name, const std::string &content)
    {
        // The temporary ofstream is flushed and closed at the end of this statement, before the
        // path is returned for reading. Binary mode keeps the bytes unchanged.
        std::ofstream(m_dir / name, std::ios::binary) << content;
        return m_dir / name;
    }
    fs::path m_dir;
};

TEST_F(FileDataTest, ReadsWholeFilesAndRefusesWhatCannotBeSent)
{
    // 3 * 1048576 + 5 = 3145733 bytes, which must come back whole and with that count.
    std::string big(3 * 1024 * 1024 + 5, 'z');
    fs::path huge = write("huge", "");
    // 0x80000001 is 2147483649 bytes, two more than INT_MAX. resize_file only extends the file, so
    // no disk space is written.
    fs::resize_file(huge, 0x80000001ull); // sparse; its count would not fit an int
    // A named pipe would hold the caller in its open, a device never end.
    const fs::path pipe = m_dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path zero = m_dir / "zero";
    // The link resolves to a character device, so the path names no regular file even though it
    // opens.
    fs::create_symlink("/dev/zero", zero);
    struct Case {
        const char *name;
        fs::path path;
        std::string content; // empty: NULL expected
        // out is the byte count on success, 0 for an empty or missing file, and an errno value for
        // each refused kind.
        int out;
    } cases[] = {
        {"small", write("small", "hello"), "hello", 5},
        {"large", write("large", big), big, static_cast<int>(big.size())},
        {"empty", write("empty", ""), "", 0},
        {"missing", m_dir / "missing", "", 0},
        {"directory", m_dir, "", EISDIR},
        {"too large", huge, "", EFBIG},
        {"named pipe", pipe, "", EINVAL},
        {"link to /dev/zero", zero, "", EINVAL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // out starts at -1 so every case proves GetFileData writes it.
        int out = -1;
        void *data = GetFileData(c.path.c_str(), &out);
        EXPECT_EQ(out, c.out);
        if (c.content.empty()) {
            EXPECT_EQ(data, nullptr);
        } else {
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(std::string(static_cast<char *>(data), static_cast<size_t>(out)), c.content);
        }
        // free(nullptr) does nothing, so the cases that return NULL need no separate branch.
        std::free(data);
    }
}

} // namespace
