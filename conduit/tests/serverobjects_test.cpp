// The listener objects made on the class factory, with a handler factory
// of the test's: one handler per connection, frames and lines reaching it,
// replies, files, deferred answers, and stopping.
#include "conduit/exports.h"
#include "conduit/imessageserver.h"
#include "conduit/izeltserver.h"
#include "loopbackpeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Encodes v as four bytes, lowest first, for building frame payloads: le32(17) is the byte 0x11
// followed by three zero bytes.
std::string le32(uint32_t v)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(v >> (8 * i));
    return out;
}

// A log shared by the factory and its handlers.
struct Log {
    std::mutex mutex;
    // Notified on every add, so a waiter rechecks the whole list each time an entry arrives.
    std::condition_variable changed;
    std::vector<std::string> entries;
    void add(std::string entry)
    {
        std::lock_guard lock(mutex);
        entries.push_back(std::move(entry));
        changed.notify_all();
    }
    // Returns true as soon as the exact entry is anywhere in the log, including one logged before
    // the call; it gives up with false after 30 seconds. Matching is exact, so "opened" is not met
    // by "opened without thread id".
    bool waitFor(const std::string &entry)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] {
            return std::find(entries.begin(), entries.end(), entry) != entries.end();
        });
    }
};

// Turns each callback into a text entry in the shared log, which the tests wait on; only OnData
// asks the factory's callback what to return.
class TestHandler final : public CZeltConnectionHandler {
public:
    TestHandler(Log &log, std::function<int(TestHandler &, const std::string &)> onData)
        : m_log(log), m_onData(std::move(onData))
    {
    }
    // No count is kept: the first Release deletes the handler and logs "released", which the tests
    // treat as the sign that the connection ended.
    int AddRef() override { return 2; }
    int Release() override
    {
        m_log.add("released");
        delete this;
        return 0;
    }
    int OnOpened(uint32_t threadId) override
    {
        // A zero thread id logs a different text, so waiting for "opened" also checks that the
        // server passed a nonzero id.
        m_log.add(threadId ? "opened" : "opened without thread id");
        return 0;
    }
    int OnClosing(uint32_t) override
    {
        m_log.add("closing");
        return 0;
    }
    int OnData(const void *data, uint32_t length, uint32_t typeOrThreadId) override
    {
        std::string text(static_cast<const char *>(data), length);
        // Values above 1000 are logged as 0 so the entry stays predictable; a frame of type 1
        // carrying "request" logs "data request 1".
        m_log.add("data " + text + " " + std::to_string(typeOrThreadId > 1000 ? 0 : typeOrThreadId));
        return m_onData(*this, text);
    }
    int OnFileReceived(const char *tempName, uint32_t sender, char *, int) override
    {
        // Reads the received file whole from the name the server gives, so the entry shows its
        // content and the sender from the frame, as in "file blob 66".
        std::ifstream in(tempName, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        m_log.add("file " + content + " " + std::to_string(sender));
        return 0;
    }
    int OnTextFrame(const char *text, uint32_t) override
    {
        m_log.add(std::string("text ") + text);
        return 0;
    }
    int OnValueFrame(const void *payload) override
    {
        uint32_t value;
        // Copies instead of casting, so the payload need not be aligned; the bytes are read in
        // host order, and le32(31) logs 31 on a little-endian host.
        std::memcpy(&value, payload, 4);
        m_log.add("value " + std::to_string(value));
        return 0;
    }
    int OnTimeout(int kind) override
    {
        m_log.add("timeout " + std::to_string(kind));
        return 1;
    }

private:
    // Private, so a handler can only end through its own Release.
    ~TestHandler() = default;
    Log &m_log;
    std::function<int(TestHandler &, const std::string &)> m_onData;
};

// Keeps every handler in creation order, so handler(0) is the first connection's. Pointers stay in
// the list after a handler deletes itself, so use them only before "released" is logged.
class TestHandlerFactory final : public CConnectionHandlerFactory {
public:
    explicit TestHandlerFactory(Log &log) : m_log(log) {}
    CConnectionHandler *CreateHandler() override
    {
        // The handler gets a copy of onData made here, so a test must set onData before any
        // connection opens.
        auto *handler = new TestHandler(m_log, onData);
        std::lock_guard lock(m_mutex);
        m_handlers.push_back(handler);
        return handler;
    }
    TestHandler *handler(size_t i)
    {
        std::lock_guard lock(m_mutex);
        // An index past the end gives null rather than failing.
        return i < m_handlers.size() ? m_handlers[i] : nullptr;
    }
    std::function<int(TestHandler &, const std::string &)> onData = [](TestHandler &, const std::string &) {
        return 0;
    };

private:
    Log &m_log;
    std::mutex m_mutex;
    std::vector<TestHandler *> m_handlers;
};

// Goes through the exported class factory as any client would, then drops the factory; the caller
// holds the one reference to the object and releases it.
template <class Interface> Interface *makeObject(const IID &iid)
{
    IClassFactory *factory = nullptr;
    EXPECT_EQ(DllGetClassObject(&CLSID_Conduit, &IID_IClassFactory, reinterpret_cast<void **>(&factory)),
              S_OK);
    Interface *object = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, &iid, reinterpret_cast<void **>(&object)), S_OK);
    factory->Release();
    return object;
}

// Tries up to 100 random ports from 20000 to 60000 until Start succeeds, and gives 0 if none did,
// which each test checks before connecting. Both server kinds share this Start signature.
template <class Server> int startOnFreePort(Server *server, void *factory, int timeoutMs, int limit)
{
    std::mt19937 draw(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        int port = std::uniform_int_distribution<int>(20000, 60000)(draw);
        if (server->Start(port, timeoutMs, factory, limit) == S_OK)
            return port;
    }
    return 0;
}

class ServerObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the listener at the address that LoopbackPeer connects to.
        setenv("VERBANTA_CONDUIT_LISTEN_ADDRESS", LoopbackPeer::processAddress().c_str(), 1);
        std::string pattern = (fs::temp_directory_path() / "conduit-server-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the writable buffer of pattern.
        m_temp = mkdtemp(pattern.data());
        // The old TMPDIR is remembered so TearDown can restore it; an empty m_oldTemp means there
        // was none.
        if (const char *old = std::getenv("TMPDIR"))
            m_oldTemp = old;
        // Files the server writes under TMPDIR land in this fresh directory, where a test can
        // count them.
        setenv("TMPDIR", m_temp.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_oldTemp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_oldTemp.c_str(), 1);
        fs::remove_all(m_temp);
    }

    Log m_log;
    // Declared after m_log, so the log is built before the factory takes a reference to it.
    TestHandlerFactory m_factory{m_log};
    fs::path m_temp;
    std::string m_oldTemp;
};

TEST_F(ServerObjects, FramedServerGivesEachConnectionAHandlerAndRepliesWithTheRequestsExtra)
{
    IZeltServer *server = makeObject<IZeltServer>(IID_IZeltServer);
    int port = startOnFreePort(server, &m_factory, 0, 0);
    ASSERT_NE(port, 0);
    // The test expects Start to have filled the factory's listener field and the handler's fields
    // checked below.
    EXPECT_NE(m_factory.m_listener, nullptr);
    auto client = LoopbackPeer::connectTo(port);
    ASSERT_TRUE(m_log.waitFor("opened"));
    TestHandler *handler = m_factory.handler(0);
    EXPECT_EQ(handler->m_listener, m_factory.m_listener);
    EXPECT_NE(handler->m_socket, 0u);
    uint32_t peer = 0;
    EXPECT_EQ(server->GetPeerAddress(handler, &peer), S_OK);
    EXPECT_EQ(peer, handler->m_peerAddress);

    // The frame has type 1 and extra 4242; the reply to it must carry that same extra back.
    ASSERT_TRUE(client->sendFrame(1, 4242, "request"));
    ASSERT_TRUE(m_log.waitFor("data request 1"));
    uint32_t sent = 0;
    // Sends type 2 on the handler's connection; sent counts the payload bytes, 5 here.
    ASSERT_EQ(server->Send(handler, "reply", 5, 2, &sent), S_OK);
    EXPECT_EQ(sent, 5u);
    LoopbackPeer::Frame reply = client->receiveFrame();
    EXPECT_EQ(reply.type, 2);
    EXPECT_EQ(reply.extra, 4242u);
    EXPECT_EQ(reply.payload, "reply");

    // Type 4 carries NUL-terminated text, type 127 four bytes of value, and type 3 a sender (66),
    // a length (4), and the bytes, each reaching its own callback.
    ASSERT_TRUE(client->sendFrame(4, 0, std::string("note\0", 5)));
    ASSERT_TRUE(client->sendFrame(127, 0, le32(31)));
    ASSERT_TRUE(client->sendFrame(3, 5, le32(66) + le32(4) + "blob"));
    ASSERT_TRUE(m_log.waitFor("text note"));
    ASSERT_TRUE(m_log.waitFor("value 31"));
    ASSERT_TRUE(m_log.waitFor("file blob 66"));
    // The file frame is answered with a type 4 frame naming the stored file, which sits in the
    // test's TMPDIR under the prefix "UP_".
    LoopbackPeer::Frame answer = client->receiveFrame();
    EXPECT_EQ(answer.type, 4);
    EXPECT_EQ(answer.extra, 5u); // the connection's last extra
    EXPECT_EQ(answer.payload.rfind(m_temp.string() + "/UP_", 0), 0u);

    int notAHandler = 0;
    // An address that is not a handler the server made is refused, both for the peer address and
    // for sending.
    EXPECT_EQ(server->GetPeerAddress(&notAHandler, &peer), CONDUIT_E_FAIL);
    EXPECT_EQ(server->Send(&notAHandler, "x", 1, 1, nullptr), CONDUIT_E_FAIL);
    // Stopping ends the connection: the handler is released, the client reads end of stream, and
    // the stored file is removed; a second Stop finds nothing running.
    EXPECT_EQ(server->Stop(-1), S_OK);
    EXPECT_TRUE(m_log.waitFor("released"));
    EXPECT_TRUE(client->seesEndOfStream());
    EXPECT_EQ(std::distance(fs::directory_iterator(m_temp), fs::directory_iterator()), 0); // "UP_" file gone
    EXPECT_EQ(server->Stop(-1), CONDUIT_E_FAIL);
    server->Release();
}

TEST_F(ServerObjects, FramedServerSendsToAllAndSendsFiles)
{
    IZeltServer *server = makeObject<IZeltServer>(IID_IZeltServer);
    int port = startOnFreePort(server, &m_factory, 0, 0);
    ASSERT_NE(port, 0);
    auto first = LoopbackPeer::connectTo(port);
    auto second = LoopbackPeer::connectTo(port);
    {
        std::unique_lock lock(m_log.mutex);
        m_log.changed.wait_for(lock, std::chrono::seconds(30), [&] {
            return std::count(m_log.entries.begin(), m_log.entries.end(), "opened") == 2;
        });
    }
    uint32_t sent = 0;
    // sent totals the bytes over all connections: 3 bytes to 2 clients gives 6.
    ASSERT_EQ(server->SendToAll("all", 3, 6, &sent), S_OK);
    EXPECT_EQ(sent, 6u);
    for (auto *client : {first.get(), second.get()}) {
        LoopbackPeer::Frame frame = client->receiveFrame();
        EXPECT_EQ(frame.payload, "all");
        EXPECT_EQ(frame.type, 6);
        // No request came on these connections, so the extra is 0.
        EXPECT_EQ(frame.extra, 0u);
    }
    fs::path file = m_temp / "out.bin";
    std::ofstream(file, std::ios::binary) << "filebytes";
    ASSERT_EQ(server->SendFile(m_factory.handler(0), file.c_str(), 9), S_OK);
    EXPECT_EQ(server->SendFile(m_factory.handler(0), (m_temp / "missing").c_str(), 9), CONDUIT_E_FAIL);
    // Whichever client got the first handler gets the file.
    std::vector<uint8_t> header;
    for (auto *client : {first.get(), second.get()}) {
        // A 200 ms receive timeout lets the client that got no file return empty instead of
        // blocking; the one that got the 20-byte header and 9 bytes is kept.
        timeval brief{0, 200000};
        setsockopt(client->connection(), SOL_SOCKET, SO_RCVTIMEO, &brief, sizeof brief);
        std::vector<uint8_t> got = client->receiveBytes(20 + 9);
        if (!got.empty())
            header = got;
    }
    ASSERT_EQ(header.size(), 29u);
    // Compared byte for byte: a 20-byte header, then the 9 bytes of the file.
    EXPECT_EQ(std::string(header.begin(), header.end()),
              std::string("\0\x03\0\0", 4) + le32(17) + le32(0) + le32(9) + le32(9) + "filebytes");
    EXPECT_EQ(server->Stop(-1), S_OK);
    server->Release();
}

TEST_F(ServerObjects, MessageServerAnswersLinesNowOrLater)
{
    // The answering threads are joined before Stop, so none outlives the server.
    std::vector<std::thread> answerers;
    m_factory.onData = [&](TestHandler &handler, const std::string &line) {
        if (line == "now") {
            // Complete returns 1 when the answer is taken for the connection.
            EXPECT_EQ(handler.m_reply->Complete("now!\r\n", 6), 1);
            return 0;
        }
        if (line == "later") {
            CDeferredReply *reply = handler.m_reply;
            // The extra reference keeps the reply usable on the other thread after OnData returns;
            // the thread drops it after completing.
            reply->AddRef();
            answerers.emplace_back([reply] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                EXPECT_EQ(reply->Complete("later!\r\n", 8), 1);
                reply->Release();
            });
            // The reply comes 30 ms later, inside the 30000 returned here; "later!" still reaches
            // the client after "now!".
            return 30000;
        }
        if (line == "never") {
            CDeferredReply *reply = handler.m_reply;
            reply->AddRef();
            answerers.emplace_back([this, reply] {
                // Once the wait ran out and the connection ended.
                EXPECT_TRUE(m_log.waitFor("released"));
                EXPECT_EQ(reply->Complete("too late\r\n", 10), 0); // dropped, and no harm done
                reply->Release();
            });
            // Nothing answers within the 100 returned here, so the connection ends, and the late
            // Complete then returns 0.
            return 100;
        }
        return 0;
    };
    IMessageServer *server = makeObject<IMessageServer>(IID_IMessageServer);
    int port = startOnFreePort(server, &m_factory, 60000, 0);
    ASSERT_NE(port, 0);
    auto client = LoopbackPeer::connectTo(port);
    // Two lines in one write; each is handed to OnData on its own, without its CRLF.
    ASSERT_TRUE(client->sendBytes("now\r\nlater\r\n", 12));
    EXPECT_EQ(client->receiveLine(), "now!\r\n");
    EXPECT_EQ(client->receiveLine(), "later!\r\n");
    ASSERT_TRUE(m_log.waitFor("opened"));
    uint32_t sent = 0;
    EXPECT_EQ(server->Send(m_factory.handler(0), "raw\r\n", 5, &sent), S_OK);
    EXPECT_EQ(sent, 5u);
    EXPECT_EQ(client->receiveLine(), "raw\r\n");
    ASSERT_TRUE(client->sendBytes("never\r\n", 7));
    ASSERT_TRUE(m_log.waitFor("released")); // the wait ran out: the connection ended
    EXPECT_TRUE(client->seesEndOfStream());
    for (auto &answerer : answerers)
        answerer.join();
    EXPECT_EQ(server->Stop(1000), S_OK);
    server->Release();
    // Unloading is allowed once the server, the handlers and the replies' extra references are all
    // released.
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ServerObjects, MethodsBeforeStartFailAndReleasingARunningServerStopsIt)
{
    IMessageServer *lines = makeObject<IMessageServer>(IID_IMessageServer);
    uint32_t address = 0;
    // Before Start there is no listener, so Stop, Send and GetPeerAddress fail.
    EXPECT_EQ(lines->Stop(0), CONDUIT_E_FAIL);
    EXPECT_EQ(lines->Send(&address, "x", 1, nullptr), CONDUIT_E_FAIL);
    EXPECT_EQ(lines->GetPeerAddress(&address, &address), CONDUIT_E_FAIL);
    EXPECT_EQ(lines->Start(1, 0, nullptr, 0), CONDUIT_E_FAIL); // no factory
    IZeltServer *framed = makeObject<IZeltServer>(IID_IZeltServer);
    EXPECT_EQ(framed->SendFile(&address, "/etc/hostname", 1), CONDUIT_E_FAIL);
    uint32_t sent = 7;
    // With no connections SendToAll succeeds and overwrites sent, 7 here, with 0.
    EXPECT_EQ(framed->SendToAll("x", 1, 1, &sent), S_OK); // nobody to send to
    EXPECT_EQ(sent, 0u);
    int port = startOnFreePort(framed, &m_factory, 0, 0);
    ASSERT_NE(port, 0);
    auto client = LoopbackPeer::connectTo(port);
    ASSERT_TRUE(m_log.waitFor("opened"));
    // A running server refuses a second Start, even on its own port.
    EXPECT_EQ(framed->Start(port, 0, &m_factory, 0), CONDUIT_E_FAIL); // started already
    // Releasing the last reference of a running server stops it: the handler is released and the
    // client sees end of stream.
    framed->Release();
    EXPECT_TRUE(m_log.waitFor("released"));
    EXPECT_TRUE(client->seesEndOfStream());
    lines->Release();
}

} // namespace
