// See listener.h. The accept loop ends when stopAccepting shuts the
// listening socket down (accept then fails at once); each connection runs
// on a thread of its own and gives its slot of the connection limit back
// when it ends, whatever ended it. Threads are std::threads with the
// default stack (callbacks run the caller's code) and normal priority: a
// real-time class needs privileges an ordinary user does not have.
#include "listener.h"

#include "conduit/link/receiveloop.h"
#include "conduit/link/socketdescriptor.h"
#include "conduit/link/workerthreads.h"
#include "lineconnection.h"
#include "linereplyslot.h"

#include "platform/winsock/winsock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// 3,000,000 ms is 50 minutes, used whenever a caller passes a timeout of 0 or less.
constexpr int kDefaultTimeoutMs = 3000000;
// Applied when inputLimit is 0 or less; a line connection refuses once its unfinished line grows
// beyond this many bytes.
constexpr int kDefaultInputLimit = 100000;
constexpr int kBacklog = 5;

std::mutex g_liveMutex;
// fromRecord only resolves records found here, so a record that was freed or never handed out
// yields nullptr rather than a dangling listener.
std::set<CListener *> g_live; // records handed out and not yet freed

// Any address, as servers listen; tests confine their listeners to a
// loopback address of their own through VERBANTA_CONDUIT_LISTEN_ADDRESS.
in_addr listeningAddress()
{
    in_addr address{htonl(INADDR_ANY)};
    if (const char *text = std::getenv("VERBANTA_CONDUIT_LISTEN_ADDRESS"))
        inet_aton(text, &address);
    return address;
}

uint32_t currentThreadId()
{
    // The kernel thread id, which the callbacks receive as the connection's thread id.
    return static_cast<uint32_t>(syscall(SYS_gettid));
}

// The framed connection's callback as a link callback: the context is the
// connection, and the caller's callback gets the thread id and the record.
int framedCallback(uintptr_t dataOrEvent, uint32_t length, void *context, uint32_t typeOrError,
                   uint32_t extra)
{
    auto *connection = static_cast<CListenerConnection *>(context);
    // Values above ZELT_EVENT_LAST are data rather than events, so m_lastExtra only ever holds the
    // extra field of a received message.
    if (dataOrEvent > ZELT_EVENT_LAST)
        connection->m_lastExtra = extra;
    auto callback = reinterpret_cast<ZeltServerCallback>(connection->m_record.listener->callback);
    return callback(dataOrEvent, length, typeOrError, extra, connection->m_threadId, &connection->m_record);
}

} // namespace

CListener::CListener(Kind kind, int fd) : m_kind(kind), m_listeningFd(fd) {}

CListener::~CListener()
{
    // Abandoned slots are released only here, after free has waited for every connection, because
    // a late writer may still touch them until then.
    for (CLineReplySlot *slot : m_abandonedReplies)
        slot->Release();
}

int CListener::start(Kind kind, int port, void *callback, int timeoutMs, int connectionLimit, int inputLimit,
                     void *context, ConduitListenerRecord **out)
{
    *out = nullptr;
    // *out is cleared first so that it stays null on every failure path below.
    int fd = avoidZero(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd < 0)
        return WsaSetLastErrorFromErrno();
    int on = 1;
    // SO_REUSEADDR lets a port be bound again while connections from an earlier listener linger in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr = listeningAddress();
    // An out-of-range port short-circuits before bind, and the check is repeated so that it
    // returns WSAEINVAL instead of a stale errno.
    if (port < 0 || port > 65535 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(fd, kBacklog) != 0) {
        int error = port < 0 || port > 65535 ? WSAEINVAL : WsaErrorFromErrno(errno);
        ::close(fd);
        WSASetLastError(error);
        return error;
    }

    auto *listener = new CListener(kind, fd);
    ConduitListenerRecord &record = listener->m_record;
    record.listeningSocket = static_cast<uintptr_t>(fd);
    record.callback = callback;
    listener->setTimeout(timeoutMs);
    record.inputLimit = inputLimit > 0 ? inputLimit : kDefaultInputLimit;
    record.connectionLimit = connectionLimit > 0 ? connectionLimit : 0;
    record.context = context;
    record.internal = listener;
    listener->m_limit = std::make_unique<CConnectionLimit>(record.connectionLimit);
    {
        std::lock_guard lock(g_liveMutex);
        // The listener is registered before the accept thread starts, so fromRecord can find it as
        // soon as connections arrive.
        g_live.insert(listener);
    }
    // If the thread cannot start, every earlier step is undone and 1 is returned, with *out still
    // null.
    try {
        listener->m_acceptThread = std::thread([listener] { listener->acceptLoop(); });
    } catch (const std::system_error &) {
        {
            std::lock_guard lock(g_liveMutex);
            g_live.erase(listener);
        }
        ::close(fd);
        delete listener;
        return 1;
    }
    // Set only once the thread exists, because stopAccepting uses this flag to decide whether
    // there is a thread to join.
    listener->m_accepting = true;
    *out = &record;
    return 0;
}

CListener *CListener::fromRecord(void *record)
{
    if (!record)
        return nullptr;
    std::lock_guard lock(g_liveMutex);
    for (CListener *listener : g_live)
        if (&listener->m_record == record)
            return listener;
    return nullptr;
}

void CListener::setTimeout(int ms)
{
    // atomic_ref is used because connection threads read the timeout while a caller may change it.
    // With ms = 0 or -5, the stored value is 3000000.
    std::atomic_ref(m_record.timeoutMs).store(ms > 0 ? ms : kDefaultTimeoutMs);
}

int CListener::timeoutMs()
{
    return std::atomic_ref(m_record.timeoutMs).load();
}

int CListener::stopAccepting()
{
    // exchange lets only the first call stop and join; every later call returns SOCKET_ERROR.
    if (!m_accepting.exchange(false))
        return SOCKET_ERROR;
    // The limit is stopped first, so an accept loop blocked waiting for a free slot returns.
    // shutdown then wakes a blocked accept, and the descriptor is closed only after the join, so
    // it cannot be reused while the thread still holds it.
    m_limit->stop();
    ::shutdown(m_listeningFd, SHUT_RDWR); // accept fails at once from now on
    m_acceptThread.join();
    ::close(m_listeningFd);
    return 0;
}

// Stops every live link, then waits until connectionEnded has emptied the list. A negative ms
// waits with no limit; otherwise the result tells whether all connections ended within ms.
bool CListener::endConnections(int ms)
{
    std::unique_lock lock(m_mutex);
    for (const auto &connection : m_connections)
        connection->m_link->stop();
    auto allEnded = [this] { return m_connections.empty(); };
    if (ms < 0) {
        m_connectionEnded.wait(lock, allEnded);
        return true;
    }
    return m_connectionEnded.wait_for(lock, std::chrono::milliseconds(ms), allEnded);
}

// The listener leaves g_live first so that fromRecord cannot hand it out while it is being torn
// down. Accepting then stops before connections are ended, so no new connection arrives during the
// wait, and the object is deleted last.
void CListener::free()
{
    {
        std::lock_guard lock(g_liveMutex);
        g_live.erase(this);
    }
    stopAccepting();
    endConnections(-1);
    m_connectionThreads.joinAll();
    delete this;
}

std::shared_ptr<CListenerConnection> CListener::findConnection(void *connection)
{
    std::lock_guard lock(m_mutex);
    for (const auto &live : m_connections)
        if (&live->m_record == connection)
            return live;
    return nullptr;
}

std::shared_ptr<CListenerConnection> CListener::findByHandler(void *handler)
{
    std::lock_guard lock(m_mutex);
    // A null handler never matches, even when connections have no handler set.
    for (const auto &live : m_connections)
        if (handler && live->m_record.handler == handler)
            return live;
    return nullptr;
}

std::vector<std::shared_ptr<CListenerConnection>> CListener::connections()
{
    std::lock_guard lock(m_mutex);
    // Returns a copy, so callers can walk it without holding m_mutex while connections come and
    // go.
    return m_connections;
}

void CListener::keepAbandonedReply(CLineReplySlot *slot)
{
    std::lock_guard lock(m_mutex);
    m_abandonedReplies.push_back(slot);
}

void CListener::acceptLoop()
{
    for (;;) {
        // A slot of the connection limit is taken before accept, so live connections never exceed
        // the limit. Each failed accept gives its slot back.
        if (!m_limit->acquire())
            return;
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        int fd = ::accept4(m_listeningFd, reinterpret_cast<sockaddr *>(&peer), &size, SOCK_CLOEXEC);
        if (fd < 0) {
            int error = errno;
            m_limit->release();
            // These come after shutdown or close, and they end the loop.
            if (error == EINVAL || error == EBADF)
                return; // shut down: the listener is stopping
            // When descriptors or memory run out, the loop sleeps 50 ms before retrying instead of
            // spinning; any other error is retried at once.
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let descriptors come back
            continue;
        }
        auto connection =
            std::make_shared<CListenerConnection>(&m_record, avoidZero(fd), peer.sin_addr.s_addr);
        {
            // The connection is listed before its thread starts, so endConnections can always see
            // and stop it.
            std::lock_guard lock(m_mutex);
            m_connections.push_back(connection);
        }
        // If no thread starts, connectionEnded still returns the slot and removes the connection.
        if (!m_connectionThreads.start([this, connection] { serve(connection); }))
            connectionEnded(connection);
    }
}

void CListener::serve(const std::shared_ptr<CListenerConnection> &connection)
{
    // The thread id is recorded before any callback runs, because every callback is passed it.
    connection->m_threadId = currentThreadId();
    const int fd = connection->m_link->socket();
    setMilliseconds(fd, SO_SNDTIMEO, kSendTimeoutMs);
    if (m_kind == Kind::Framed) {
        setMilliseconds(fd, SO_RCVTIMEO, timeoutMs());
        ReceiveLoopOptions options;
        options.refusedTimeoutEvent = ZELT_EVENT_CLOSED;
        options.reportStopRequest = true;
        options.startCanRefuse = true;
        // Framed connections use protocol 2, and a receive timeout equal to the listener's
        // timeout.
        CReceiveLoop(connection->m_link, connection.get(), &framedCallback, 2, options).run();
    } else {
        CLineConnection(*this, connection).run();
    }
    // Runs however the connection ended, so the slot and the list entry are always given back.
    connectionEnded(connection);
}

void CListener::connectionEnded(const std::shared_ptr<CListenerConnection> &connection)
{
    // The link is closed and the slot released before the list entry goes, then waiters in
    // endConnections are woken to check for an empty list.
    connection->m_link->close();
    m_limit->release();
    std::lock_guard lock(m_mutex);
    m_connections.erase(std::find(m_connections.begin(), m_connections.end(), connection));
    m_connectionEnded.notify_all();
}
