// The plain listener functions against plain loopback clients: framed and
// text-line connections, their events, limits, deferred replies and stop.
#include "conduit/exports.h"
#include "conduit/listenerrecord.h"
#include "loopbackpeer.h"
#include "threadcount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string le32(uint32_t v)
{
    // Writes v least significant byte first, so le32(1) is the bytes 01 00 00 00.
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(v >> (8 * i));
    return out;
}

// What a listener's callback saw, and what it should answer.
struct Recorder {
    struct Call {
        uintptr_t event = 0; // 16 for data
        std::string data;
        uint32_t typeOrError = 0;
        uint32_t extra = 0;
        uint32_t threadId = 0;
        ConduitConnectionRecord *connection = nullptr; // valid only until the connection's end
        void *listener = nullptr;
        uint32_t peerAddress = 0;
        // These three point into the listener's own storage for a line connection. They are kept
        // so answerLater can fill a deferred reply after the callback has returned.
        void *replyEvent = nullptr;
        char **reply = nullptr;
        uint32_t *replyLength = nullptr;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Call> calls;
    // answer sets the value the callback returns (0 by default). replyText gives an immediate line
    // reply, and empty means none.
    std::function<int(const Call &)> answer = [](const Call &) { return 0; };
    std::function<std::string(const Call &)> replyText = [](const Call &) { return std::string(); };

    int record(Call call)
    {
        // answer is called before the lock is taken, so a slow answer, or one that starts a
        // thread, does not hold up waitFor or snapshot.
        int result = answer(call);
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
        changed.notify_all();
        return result;
    }
    // Counts across the whole history, so callers pass cumulative totals and calls recorded before
    // the wait still count.
    bool waitFor(uintptr_t event, size_t count = 1)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] { return countLocked(event) >= count; });
    }
    size_t count(uintptr_t event)
    {
        std::lock_guard lock(mutex);
        return countLocked(event);
    }
    std::vector<Call> snapshot()
    {
        std::lock_guard lock(mutex);
        return calls;
    }

private:
    // The caller must already hold mutex.
    size_t countLocked(uintptr_t event)
    {
        size_t n = 0;
        for (const Call &c : calls)
            n += c.event == event;
        return n;
    }
};

// Both callbacks map every data pointer (any value above 15) to this one code, so tests can count
// data calls.
constexpr uintptr_t kData = 16;

int framedCallback(uintptr_t dataOrEvent, uint32_t length, uint32_t typeOrError, uint32_t extra,
                   uint32_t threadId, void *connection)
{
    auto *record = static_cast<ConduitConnectionRecord *>(connection);
    // The Recorder comes from the listener record's context, which is the &m_recorder passed when
    // the listener was started.
    auto *recorder = static_cast<Recorder *>(record->listener->context);
    Recorder::Call call;
    call.event = dataOrEvent > 15 ? kData : dataOrEvent;
    if (dataOrEvent > 15)
        call.data.assign(reinterpret_cast<const char *>(dataOrEvent), length);
    call.typeOrError = typeOrError;
    call.extra = extra;
    call.threadId = threadId;
    call.connection = record;
    call.listener = record->listener;
    call.peerAddress = record->peerAddress;
    return recorder->record(call);
}

int lineCallback(uintptr_t lineOrEvent, uint32_t length, char **reply, uint32_t *replyLength,
                 uint32_t threadId, void *connection, void *event, void *)
{
    auto *record = static_cast<ConduitConnectionRecord *>(connection);
    auto *recorder = static_cast<Recorder *>(record->listener->context);
    Recorder::Call call;
    call.event = lineOrEvent > 15 ? kData : lineOrEvent;
    if (lineOrEvent > 15) {
        call.data.assign(reinterpret_cast<const char *>(lineOrEvent), length);
        // The listener must end each line with a NUL right after length bytes.
        EXPECT_EQ(reinterpret_cast<const char *>(lineOrEvent)[length], '\0');
    }
    call.threadId = threadId;
    call.connection = record;
    call.replyEvent = event;
    call.reply = reply;
    call.replyLength = replyLength;
    std::string text = recorder->replyText(call);
    // With an empty text *reply is left as the listener passed it, so no immediate reply is sent.
    if (!text.empty()) {
        *reply = static_cast<char *>(std::malloc(text.size()));
        std::memcpy(*reply, text.data(), text.size());
        *replyLength = static_cast<uint32_t>(text.size());
    }
    return recorder->record(call);
}

// Listeners of these tests listen on the process's own loopback address.
class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before every start, so the listener binds the loopback address that LoopbackPeer
        // uses.
        setenv("VERBANTA_CONDUIT_LISTEN_ADDRESS", LoopbackPeer::processAddress().c_str(), 1);
    }
    void TearDown() override
    {
        // Frees a listener left running when a test stops early on a failed assertion.
        if (m_listener)
            FreeServer(m_listener);
    }

    // Starts on a free port (drawn until one binds).
    void startFramed(int timeoutMs = 0, int limit = 0)
    {
        start([&](int port) {
            return StartZELTServer(port, &framedCallback, &m_listener, timeoutMs, limit, 0, &m_recorder);
        });
    }
    void startLines(int timeoutMs = 0, int limit = 0, int inputLimit = 0)
    {
        start([&](int port) {
            return StartServer(port, &lineCallback, &m_listener, timeoutMs, limit, inputLimit, &m_recorder);
        });
    }
    // Draws ports in 20000–60000 for up to 100 tries. A result of 10048 (port in use) means try
    // again; any other nonzero result fails the assertion. Because ASSERT only returns from this
    // helper, m_listener then stays null.
    void start(const std::function<int(int)> &startOn)
    {
        std::mt19937 draw(std::random_device{}());
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_port = std::uniform_int_distribution<int>(20000, 60000)(draw);
            int result = startOn(m_port);
            if (result == 0)
                return;
            ASSERT_EQ(result, 10048) << "only a port in use may fail";
        }
        FAIL() << "no free port";
    }
    std::unique_ptr<LoopbackPeer> connect()
    {
        auto client = LoopbackPeer::connectTo(m_port);
        // EXPECT instead of ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_NE(client, nullptr);
        return client;
    }

    Recorder m_recorder;
    void *m_listener = nullptr;
    int m_port = 0;
};

TEST_F(ListenerTest, FramedConnectionDeliversFramesAndItsEnd)
{
    startFramed();
    auto client = connect();
    ASSERT_TRUE(client->sendFrame(9, 77, "hello"));
    ASSERT_TRUE(client->sendFrame(3, 1, le32(1) + le32(2) + "ab")); // no file steps here: a plain frame
    ASSERT_TRUE(m_recorder.waitFor(kData, 2));
    client->closeConnection();
    ASSERT_TRUE(m_recorder.waitFor(3));
    auto calls = m_recorder.snapshot();
    // Four calls in order: start (0), the two frames, and the end (3) that follows the client's
    // close.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].event, 0u);
    EXPECT_NE(calls[0].threadId, 0u);
    EXPECT_EQ(calls[0].listener, m_listener);
    EXPECT_NE(calls[0].peerAddress, 0u);
    EXPECT_EQ(calls[1].data, "hello");
    EXPECT_EQ(calls[1].typeOrError, 9u);
    EXPECT_EQ(calls[1].extra, 77u);
    EXPECT_EQ(calls[2].typeOrError, 3u);
    // The end is reported on the same thread as the start, and that thread id is nonzero.
    EXPECT_EQ(calls[3].threadId, calls[0].threadId);
}

TEST_F(ListenerTest, FramedConnectionEndsOnRefusalsWithTheirEvents)
{
    struct Case {
        const char *name;
        std::function<int(const Recorder::Call &)> answer;
        // Written raw: a twelve-byte header, plus one payload byte "x" in the second case. The
        // bad-marker case differs only in its first byte, 2 instead of 0.
        std::string bytes;
        uintptr_t endEvent;
    } cases[] = {
        {"start refused", [](const Recorder::Call &c) { return c.event == 0 ? -1 : 0; }, "", 4},
        {"frame result nonzero", [](const Recorder::Call &c) { return c.event == kData ? 1 : 0; },
         std::string("\0\x01\0\0", 4) + le32(1) + le32(0) + "x", 4},
        {"bad marker", [](const Recorder::Call &) { return 0; },
         std::string("\x02\x01\0\0", 4) + le32(0) + le32(0), 4},
    };
    // Each case starts its own listener and ends with an empty log. m_listener is set to null
    // after FreeServer so TearDown does not free it a second time.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder.answer = c.answer;
        startFramed();
        auto client = connect();
        ASSERT_TRUE(client->sendBytes(c.bytes.data(), c.bytes.size()));
        ASSERT_TRUE(m_recorder.waitFor(c.endEvent));
        EXPECT_TRUE(client->seesEndOfStream());
        FreeServer(m_listener);
        m_listener = nullptr;
        std::lock_guard lock(m_recorder.mutex);
        m_recorder.calls.clear();
    }
}

TEST_F(ListenerTest, FramedTimeoutRefusedEndsWithEventThree)
{
    // Returning 1 to the timeout event (5 carrying 10060) refuses to go on, which ends the
    // connection.
    m_recorder.answer = [](const Recorder::Call &c) {
        return c.event == 5 && c.typeOrError == 10060 ? 1 : 0;
    };
    // With a 100 ms timeout and a client that sends nothing, the timeout event comes first.
    startFramed(100);
    auto client = connect();
    ASSERT_TRUE(m_recorder.waitFor(3));
    auto calls = m_recorder.snapshot();
    // calls[0] is the start, calls[1] the timeout, and calls[2] the end, which also carries 10060.
    EXPECT_EQ(calls[1].event, 5u);
    EXPECT_EQ(calls[2].typeOrError, 10060u);
    EXPECT_TRUE(client->seesEndOfStream());
}

TEST_F(ListenerTest, ConnectionLimitHoldsLaterConnectionsUntilOneEnds)
{
    for (bool lines : {false, true}) {
        SCOPED_TRACE(lines);
        // A limit of 1 allows one served connection at a time, for both kinds of listener.
        if (lines)
            startLines(0, 1);
        else
            startFramed(0, 1);
        for (int round = 1; round <= 3; ++round) { // every ended connection gives its count back
            auto first = connect();
            // Totals are cumulative: in round r the first connection is start number 2r-1, for
            // example 3 in round 2.
            ASSERT_TRUE(m_recorder.waitFor(0, 2 * round - 1));
            auto second = connect(); // the kernel queues it; the listener must not take it yet
            // 200 ms gives a wrongly accepted second connection time to report its start before
            // the count is checked.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(m_recorder.count(0), size_t(2 * round - 1));
            first->closeConnection();
            ASSERT_TRUE(m_recorder.waitFor(0, 2 * round));
            second->closeConnection();
            // Line connections end with event 2 and framed ones with 3; both totals reach 2r after
            // round r.
            ASSERT_TRUE(m_recorder.waitFor(lines ? 2 : 3, 2 * round));
        }
        FreeServer(m_listener);
        m_listener = nullptr;
        std::lock_guard lock(m_recorder.mutex);
        m_recorder.calls.clear();
    }
}

TEST_F(ListenerTest, StopServerRefusesNewConnectionsAndFreeServerEndsTheRest)
{
    // Thread count is taken before the listener starts, so every thread it creates must be gone
    // after FreeServer.
    const size_t threadsBefore = threadCount();
    startLines();
    auto client = connect();
    ASSERT_TRUE(m_recorder.waitFor(0));
    EXPECT_EQ(StopServer(m_listener), 0);
    // After StopServer a new connect fails and returns nullptr, while the connection already
    // accepted keeps working.
    EXPECT_EQ(LoopbackPeer::connectTo(m_port), nullptr);
    ASSERT_TRUE(client->sendBytes("still\r\n", 7)); // the served connection goes on
    ASSERT_TRUE(m_recorder.waitFor(kData));
    FreeServer(m_listener);
    m_listener = nullptr;
    EXPECT_EQ(m_recorder.count(2) + m_recorder.count(3),
              1u); // its end was reported before FreeServer returned
    EXPECT_EQ(threadCount(), threadsBefore) << "a thread of the listener outlived FreeServer";
    EXPECT_TRUE(client->seesEndOfStream());
}

TEST_F(ListenerTest, ReportsAPortInUse)
{
    startLines();
    void *second = nullptr;
    // Both starts on the taken port fail with 10048, and the second leaves its out pointer null.
    EXPECT_EQ(StartServer(m_port, &lineCallback, &second, 0, 0, 0, &m_recorder), 10048);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(StartZELTServer(m_port, &framedCallback, &second, 0, 0, 0, &m_recorder), 10048);
}

TEST_F(ListenerTest, LinesAreSplitAtCrLfAndAnswered)
{
    m_recorder.replyText = [](const Recorder::Call &c) {
        // The start gets "welcome" and every line is echoed as "got " plus the line plus CRLF.
        return c.event == 0 ? std::string("welcome\r\n") : c.event == kData ? "got " + c.data + "\r\n" : "";
    };
    startLines();
    auto client = connect();
    EXPECT_EQ(client->receiveLine(), "welcome\r\n");
    // 7 bytes: one complete line and an unfinished "tw" the listener must hold until its CRLF
    // comes.
    std::string input = std::string("one\r\ntw", 7);
    ASSERT_TRUE(client->sendBytes(input.data(), input.size()));
    EXPECT_EQ(client->receiveLine(), "got one\r\n");
    // 15 bytes: "o\r\n" finishes "two", then a line with an embedded NUL, then an empty line.
    std::string rest = std::string("o\r\nnul\0byte\r\n\r\n", 15);
    ASSERT_TRUE(client->sendBytes(rest.data(), rest.size()));
    EXPECT_EQ(client->receiveLine(), "got two\r\n");
    // The echoed line shows the embedded NUL as 0xFF. The callback passed on the line as it got
    // it, so the listener replaced the NUL before delivery.
    EXPECT_EQ(client->receiveLine(), "got nul\xFF"
                                     "byte\r\n");
    // An empty line is still delivered, with length 0.
    EXPECT_EQ(client->receiveLine(), "got \r\n");
    client->closeConnection();
    ASSERT_TRUE(m_recorder.waitFor(2));
}

TEST_F(ListenerTest, InputLimitAppliesToTheUnfinishedLineOnly)
{
    // An input limit of 10 bytes. Each line of the form lineN plus CRLF is 7 bytes, so 50 of them
    // (350 bytes in all) never exceed it.
    startLines(0, 0, 10);
    auto client = connect();
    std::string manyShortLines;
    for (int i = 0; i < 50; ++i)
        manyShortLines += "line" + std::to_string(i % 10) + "\r\n";
    ASSERT_TRUE(client->sendBytes(manyShortLines.data(), manyShortLines.size()));
    ASSERT_TRUE(m_recorder.waitFor(kData, 50));
    EXPECT_EQ(m_recorder.count(4), 0u);
    // 11 bytes with no CRLF leave an unfinished line over the limit, which ends the connection
    // with event 4.
    ASSERT_TRUE(client->sendBytes("eleven byte", 11));
    ASSERT_TRUE(m_recorder.waitFor(4));
    EXPECT_TRUE(client->seesEndOfStream());
}

TEST_F(ListenerTest, NegativeLineResultEndsTheConnection)
{
    // A negative result for a line ends the connection with event 4.
    m_recorder.answer = [](const Recorder::Call &c) { return c.event == kData ? -1 : 0; };
    startLines();
    auto client = connect();
    ASSERT_TRUE(client->sendBytes("bye\r\n", 5));
    ASSERT_TRUE(m_recorder.waitFor(4));
    EXPECT_TRUE(client->seesEndOfStream());
}

// Writes a deferred reply the way a plain caller does: the pointers the
// callback got, then the event (an eventfd) set.
void answerLater(Recorder::Call call, std::string text, int afterMs)
{
    // Fills the reply and its length before signalling. The counter write is the 8 bytes an
    // eventfd takes, and it wakes the listener to send the reply.
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    *call.reply = static_cast<char *>(std::malloc(text.size()));
    std::memcpy(*call.reply, text.data(), text.size());
    *call.replyLength = static_cast<uint32_t>(text.size());
    uint64_t one = 1;
    EXPECT_EQ(write(static_cast<int>(reinterpret_cast<intptr_t>(call.replyEvent)), &one, sizeof one), 8);
}

TEST_F(ListenerTest, DeferredReplyIsSentWhenItComesInTime)
{
    std::vector<std::thread> writers;
    // A result of 30000 asks the listener to wait up to 30 s for a deferred reply. The writer
    // thread fills it after 50 ms, and every writer is joined before the test ends.
    m_recorder.answer = [&](const Recorder::Call &c) {
        if (c.event != kData)
            return 0;
        writers.emplace_back(answerLater, c, "later\r\n", 50);
        return 30000;
    };
    startLines();
    auto client = connect();
    ASSERT_TRUE(client->sendBytes("ask\r\n", 5));
    EXPECT_EQ(client->receiveLine(), "later\r\n");
    for (auto &writer : writers)
        writer.join();
}

TEST_F(ListenerTest, DeferredReplyThatTimesOutEndsTheConnectionAndALateWriteIsHarmless)
{
    Recorder::Call asked;
    m_recorder.answer = [&](const Recorder::Call &c) {
        if (c.event == kData)
            asked = c;
        return c.event == kData ? 30000 : 0;
    };
    // The listener timeout of 100 ms ends the wait long before the 30000 asked for, giving event
    // 4.
    startLines(100); // the listener's limit cuts the 30 s asked for
    auto client = connect();
    ASSERT_TRUE(client->sendBytes("ask\r\n", 5));
    ASSERT_TRUE(m_recorder.waitFor(4));
    EXPECT_TRUE(client->seesEndOfStream());
    answerLater(asked, "too late\r\n", 0); // into a slot the listener still keeps
}

TEST_F(ListenerTest, ReplyNamingAFileSendsItAndDeletesIt)
{
    // The folder name includes the pid so parallel runs do not share the file.
    fs::path dir = fs::temp_directory_path() / ("conduit-reply-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path file = dir / "answer.txt";
    // 70000 bytes plus CRLF, read back by the client as one line of 70002 bytes.
    std::string content(70000, 'r');
    content += "\r\n";
    std::ofstream(file, std::ios::binary) << content;
    m_recorder.replyText = [&](const Recorder::Call &c) {
        // A reply that starts with byte 0xFF names a file whose contents are sent in place of the
        // text.
        return c.event == kData ? "\xFF" + file.string() : std::string();
    };
    startLines();
    auto client = connect();
    ASSERT_TRUE(client->sendBytes("file\r\n", 6));
    EXPECT_EQ(client->receiveLine(), content);
    // Waiting for the second line to be delivered shows the listener has finished with the first
    // reply, so the file's deletion can be checked.
    ASSERT_TRUE(client->sendBytes("again\r\n", 7)); // the file is gone once sent
    ASSERT_TRUE(m_recorder.waitFor(kData, 2));
    EXPECT_FALSE(fs::exists(file));
    fs::remove_all(dir);
}

// A reply naming what is no regular file: nothing is sent from it (a named
// pipe would hold the line in open(), /dev/zero would be sent for ever),
// the line ends as for a file that is not there, and the thing is left.
TEST_F(ListenerTest, ReplyNamingWhatIsNoRegularFileEndsTheLineAndLeavesIt)
{
    fs::path dir = fs::temp_directory_path() / ("conduit-reply-kinds-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::pair<const char *, std::function<bool(const fs::path &)>> kinds[] = {
        {"named pipe", [](const fs::path &p) { return mkfifo(p.c_str(), 0600) == 0; }},
        {"device", [](const fs::path &p) { return symlink("/dev/zero", p.c_str()) == 0; }},
        {"folder", [](const fs::path &p) { return fs::create_directory(p); }},
    };
    fs::path named;
    m_recorder.replyText = [&](const Recorder::Call &c) {
        return c.event == kData ? "\xFF" + named.string() : std::string();
    };
    startLines();
    // One listener serves every kind; named is changed before each new connection asks for it.
    for (const auto &[kind, make] : kinds) {
        SCOPED_TRACE(kind);
        named = dir / kind;
        ASSERT_TRUE(make(named));
        auto client = connect();
        ASSERT_TRUE(client->sendBytes("file\r\n", 6));
        EXPECT_TRUE(client->seesEndOfStream());
        // symlink_status checks the path itself, so the link to /dev/zero counts as still there.
        EXPECT_TRUE(fs::exists(fs::symlink_status(named)));
        EXPECT_FALSE(fs::is_regular_file(named));
    }
    fs::remove_all(dir);
}

TEST_F(ListenerTest, UnknownListenerRecordsAreRefused)
{
    int notARecord = 0;
    // A pointer that is not a listener record is refused: StopServer returns -1, SetTimeout
    // returns the pointer unchanged, and FreeServer ignores it, as it does nullptr.
    EXPECT_EQ(StopServer(&notARecord), -1);
    EXPECT_EQ(SetTimeout(&notARecord, 5), &notARecord);
    FreeServer(&notARecord); // ignored
    FreeServer(nullptr);
}

} // namespace
