// The replies the session makes up itself for a command whose answer never
// came: the link ended, the server stayed silent past its time, or the user
// cancelled the wait. They read as the server's errors do, so that every
// window takes them for a failed command; a caller that must not blame the
// server for them (what the server did with the command is not known) tells
// them apart here. The one way every window tells the administrator of such
// a save or read is here too (TellUnknownOutcome, TellReadFailure).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace UnansweredReply {

enum class Cause { Disconnected, NeverResponded, Cancelled };

// The reply standing in for the answer to a command of `commandWord`.
QString For(Cause cause, const QByteArray &commandWord);
// Why no answer came; nothing when `reply` is the server's.
std::optional<Cause> CauseOf(const QString &reply);
// Why no answer came, in the user's words; empty when `reply` is the server's.
QString ReasonOf(const QString &reply);
// For a read that got no answer: "`failed`: why"; empty when `reply` is
// the server's.
QString ReadFailure(const QString &failed, const QString &reply);
// For a write that got no answer, which the server may or may not have
// carried out: why, that it is not known whether `done`, and `then` (what
// the window does about it, such as reading the value again); empty when
// `reply` is the server's.
QString UnknownOutcome(const QString &reply, const QString &done, const QString &then = QString());
// The same sentence for a `reason` the caller has in hand.
QString NotKnownWhether(const QString &reason, const QString &done, const QString &then = QString());

// What every window does with the reply to a command that changes something
// on the server, before it looks for a refusal: when no answer came, a
// warning says why and that it is not known whether `done`, then `then`.
// True then: the caller puts nothing of its own back over what the server
// may hold (no retry, no restore of the old value) and reads back what it
// shows. False for the server's own answer, refusals included.
bool TellUnknownOutcome(const QString &reply, const QString &done, const QString &then = QString());
// The same for a command that only reads: when no answer came, a box says
// that `failed` and why (the wait was cancelled: never that the server
// failed), then `then`. True then.
bool TellReadFailure(const QString &failed, const QString &reply, const QString &then = QString());

} // namespace UnansweredReply
