// How every window tells the administrator of a command whose answer never
// came (the wait was cancelled, the link ended, or the server stayed silent
// past its time): for a read, that it failed and why, never that the server
// failed; for a write, why, and that it is not known whether the server
// carried it out. A reply that came, refusals included, is left to the caller.
#pragma once

#include "admin/session/serverreply.h"

#include <QString>

namespace UnansweredReply {

// Why no answer came, in the user's words; empty when the server answered
// or refused, or the command was not sent (nothing was done then).
QString ReasonOf(const CServerReply &reply);
// For a read that got no answer: "`failed`: why"; empty when the server
// answered or refused.
QString ReadFailure(const QString &failed, const CServerReply &reply);
// For a write that got no answer, which the server may or may not have
// carried out: why, that it is not known whether `done`, and `then` (what
// the window does about it, such as reading the value again); empty when
// the server answered or refused.
QString UnknownOutcome(const CServerReply &reply, const QString &done, const QString &then = QString());
// The same sentence for a `reason` the caller has in hand.
QString NotKnownWhether(const QString &reason, const QString &done, const QString &then = QString());

// What every window does with the reply to a command that changes something
// on the server, before it looks for a refusal: when no answer came, a
// warning says why and that it is not known whether `done`, then `then`.
// True then: the caller puts nothing of its own back over what the server
// may hold (no retry, no restore of the old value) and reads back what it
// shows. False when the server answered or refused.
bool TellUnknownOutcome(const CServerReply &reply, const QString &done, const QString &then = QString());
// The same for a command that only reads: when no answer came, a box says
// that `failed` and why (the wait was cancelled: never that the server
// failed), then `then`. True then.
bool TellReadFailure(const QString &failed, const CServerReply &reply, const QString &then = QString());

} // namespace UnansweredReply
