// The barriers of the tests; see eventbarrier.h.
#include "admin/testsupport/eventbarrier.h"

#include "admin/session/servercommandchannel.h"
#include "admin/testsupport/appshelltestbase.h"
#include "platform/messages/messageobject.h"
#include "testserver/harness/simulatorprocess.h"

namespace {

constexpr int kHangLimitMs = 60000;
// A window that asks the server on a timer never falls quiet; the settling
// stops after this many round trips all the same.
constexpr int kMostRoundTrips = 20;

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

bool RoundTrip(CServerCommandChannel &link)
{
    RoundTripReply reply;
    if (FAILED(link.SendAsync(&reply, WM_SERVER_REPLY, 0, testserver::SimulatorProcess::roundTripCommand(),
                              false)))
        return false;
    if (!WaitFor([&reply] { return reply.answered(); }, kHangLimitMs))
        return false;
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
