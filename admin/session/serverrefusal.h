// How every window says that the server answered a command with an error:
// the window's own sentence of what failed, then the server's reason without
// its error mark, bounded so that a long answer cannot push the sentence or
// the box's buttons away. A reply the session made up because no answer came
// is no refusal: callers tell it first through UnansweredReply, or let
// TellFailedRead tell either kind.
#pragma once

#include <QString>

namespace ServerRefusal {

// The server's reason in an error reply: the text after its "!" (and a
// leading "ERROR"), bounded as a quote; the reply itself when it has no mark.
QString QuotedReason(const QString &reply);
// "`failed`.", then the server's reason on a line of its own.
QString Sentence(const QString &failed, const QString &reply);
// Shows Sentence in an error box.
void Tell(const QString &failed, const QString &reply);
// What every window does with the reply to a command that only reads: for
// any error reply, a box says that `failed` and why (no answer came, or the
// server's reason), then `then`, and the result is true; false for an
// answer the caller goes on to read.
bool TellFailedRead(const QString &failed, const QString &reply, const QString &then = QString());

} // namespace ServerRefusal
