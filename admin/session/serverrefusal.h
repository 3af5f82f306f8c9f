// How every window says that a command failed: the window's own sentence of
// what failed, then the reason: the server's, without its error mark, when
// it refused; why no answer came when none did (told first and worded apart
// through UnansweredReply by a window that must not blame the server); the
// answer itself when it was not one the window could use. The reason is
// bounded, so that a long answer cannot push the sentence or the box's
// buttons away.
#pragma once

#include "admin/session/serverreply.h"

#include <QString>

namespace ServerRefusal {

// The reason `reply` gives for a failure, bounded as a quote.
QString QuotedReason(const CServerReply &reply);
// A server's error text within an answer (one command's result in a batch):
// the text after its "!" (and a leading "ERROR"), bounded as a quote.
QString QuotedErrorText(const QString &text);
// The reason on a line of its own: "The server's reason: …" for an answer,
// why none came, or why the command was not sent; empty when there is none.
QString ReasonLine(const CServerReply &reply);
// "`failed`.", then ReasonLine below it.
QString Sentence(const QString &failed, const CServerReply &reply);
// Shows Sentence in an error box.
void Tell(const QString &failed, const CServerReply &reply);
// What every window does with the reply to a command that only reads: the
// answer; when the server refused or no answer came, nothing, after a box
// says that `failed` and why, then `then`.
std::optional<QString> AnswerOrTell(const QString &failed, const CServerReply &reply,
                                    const QString &then = QString());

} // namespace ServerRefusal
