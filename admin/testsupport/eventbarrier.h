// Barriers for a test's checks that something did not happen, on the links
// to the server (the event loop drained is the platform's): a fixed wait
// proves nothing on a loaded machine, these return once the program has had
// its turn, however long that took, and only a hang runs into their limit.
#pragma once

#include "platform/testsupport/eventdrain.h"

#include <initializer_list>

class CServerCommandChannel;

namespace testserver {
class SimulatorProcess;
}

// A round trip on `link`: the server takes a link's commands in order and
// their replies reach the user-interface thread in order, so once the reply
// to a command sent now has been handled (and the events posted meanwhile),
// every command the program sent on that link before has been received by
// the server and its reply handled. The simulator leaves the round trip out
// of its log. False when no reply came within the hang limit.
bool RoundTrip(CServerCommandChannel &link);

// A round trip that `server` holds back `heldMs`, as it was told to hold
// back a reply the program awaits on `link`: sent once that command was
// received, it comes back after its reply, which has then been handled.
bool RoundTripBehindHeldReply(CServerCommandChannel &link, testserver::SimulatorProcess &server, int heldMs);

// Round trips on each of `links` (the links of the windows under test to
// `server`) until a round passes in which the server received nothing
// else: what the program sent in answer to the replies it had, and in
// answer to those, has been received and its replies handled too (twenty
// rounds at most, for a window that asks on a timer). False when a round
// trip found no reply within the hang limit.
bool SettleLinks(std::initializer_list<CServerCommandChannel *> links, testserver::SimulatorProcess &server);
