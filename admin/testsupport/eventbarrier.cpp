// The barriers of the tests; see eventbarrier.h.
#include "admin/testsupport/eventbarrier.h"

#include "admin/session/servercommandchannel.h"
#include "platform/messages/messageobject.h"
#include "testserver/harness/simulatorprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace {

constexpr int kHangLimitMs = 60000;
// A widget that animates, or a fill in slices, keeps posting; the drain
// stops after this many rounds all the same.
constexpr int kMostRounds = 20;
// A window that asks the server on a timer never falls quiet; the settling
// stops after this many round trips all the same.
constexpr int kMostRoundTrips = 20;

// Counts the events the thread handles: a round that handled nothing but
// its own marker found nothing left to do.
class EventCounter : public QObject {
public:
    EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// Handles the events posted before it, and returns how many events that was
// (its own marker included).
int runOneRound()
{
    EventCounter counter;
    bool reached = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
    while (!reached)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return counter.count();
}

class RoundTripReply : public CMessageObject {
public:
    bool answered() const { return m_answered; }
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override
    {
        if (message == WM_SERVER_REPLY)
            m_answered = true;
        return 0;
    }

private:
    bool m_answered = false;
};

} // namespace

void DrainPostedEvents()
{
    for (int round = 0; round < kMostRounds; ++round)
        if (runOneRound() <= 1)
            return;
}

bool RoundTrip(CServerCommandChannel &link)
{
    RoundTripReply reply;
    if (FAILED(link.SendAsync(&reply, WM_SERVER_REPLY, 0, testserver::SimulatorProcess::roundTripCommand(),
                              false)))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (!reply.answered()) {
        if (clock.elapsed() > kHangLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    DrainPostedEvents();
    return true;
}

bool RoundTripBehindHeldReply(CServerCommandChannel &link, testserver::SimulatorProcess &server, int heldMs)
{
    // The simulator fires held replies in the order of their time: held as
    // long and later, the round trip's goes out after the program's.
    server.delayNextReply(heldMs, testserver::SimulatorProcess::roundTripCommand().section(u' ', 0, 0));
    return RoundTrip(link);
}

bool SettleLinks(std::initializer_list<CServerCommandChannel *> links, testserver::SimulatorProcess &server)
{
    qsizetype received = -1;
    for (int trip = 0; trip < kMostRoundTrips; ++trip) {
        for (CServerCommandChannel *link : links)
            if (!RoundTrip(*link))
                return false;
        const qsizetype now = server.commandLog().size();
        if (now == received)
            return true;
        received = now;
    }
    return true;
}
