// The replies the session makes up itself for a command whose answer never
// came: the link ended, the server stayed silent past its time, or the user
// cancelled the wait. They read as the server's errors do, so that every
// window takes them for a failed command; a caller that must not blame the
// server for them (what the server did with the command is not known) tells
// them apart here.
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
// carried out: why, and that it is not known whether `done`; empty when
// `reply` is the server's.
QString UnknownOutcome(const QString &reply, const QString &done);

} // namespace UnansweredReply
