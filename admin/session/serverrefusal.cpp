// See serverrefusal.h.
#include "admin/session/serverrefusal.h"

#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "platform/msgbox/messagetext.h"
#include "platform/msgbox/msgbox.h"

namespace ServerRefusal {

// Drops a leading "!", then a leading "ERROR" (any case) only when a space or colon follows it,
// then trims. For example, "!ERROR: no such user" becomes "ERROR: no such user"; the character
// after the word is ':', so six characters go, leaving " no such user", which trims to "no such
// user". "ERRORS x" keeps its word.
QString QuotedErrorText(const QString &text)
{
    QString reason = text.startsWith(QLatin1Char('!')) ? text.mid(1) : text;
    // The mark's word, as a word of its own ("ERROR x", "Error: x").
    const QLatin1String errorWord("ERROR");
    // A reason that is exactly "ERROR" has no character after it, so the space stands in: the word
    // is dropped and the reason is left empty.
    const QChar after = reason.size() > errorWord.size() ? reason.at(errorWord.size()) : QChar(u' ');
    if (reason.startsWith(errorWord, Qt::CaseInsensitive) && (after.isSpace() || after == u':'))
        reason = reason.mid(errorWord.size() + 1);
    reason = reason.trimmed();
    // A server that lists its mark and reason braces a reason of several
    // words: the reason is the word, not its Tcl spelling.
    if (reason.startsWith(u'{') && reason.endsWith(u'}')) {
        // For "{no such user}" the Tcl split gives one word, which is the unbraced text. A split
        // that fails or gives several words, as for "{a} {b}", leaves the braced text as it came.
        const CTclRead<QStringList> words = CTclList().SplitList(reason);
        if (words && words->size() == 1)
            reason = words->first();
    }
    return MessageText::Quoted(reason);
}

QString QuotedReason(const CServerReply &reply)
{
    // The outcome sets at most one of these: a refusal loses its mark, an answer is quoted whole,
    // and a not-sent reason is quoted as the session wrote it. The unanswered outcomes fall
    // through to UnansweredReply.
    if (const std::optional<QString> refusal = reply.Refusal())
        return QuotedErrorText(*refusal);
    if (const std::optional<QString> answer = reply.Answer())
        return MessageText::Quoted(answer->trimmed());
    if (const std::optional<QString> notSent = reply.NotSentReason())
        return MessageText::Quoted(*notSent);
    return UnansweredReply::ReasonOf(reply);
}

QString ReasonLine(const CServerReply &reply)
{
    const QString reason = QuotedReason(reply);
    // Only the server's own text gets the "The server's reason:" label. Why no answer came, or why
    // nothing was sent, is not the server's, so it stands alone, and an empty reason stays empty.
    if (reason.isEmpty() || reply.IsUnanswered() || reply.GetOutcome() == CServerReply::Outcome::NotSent)
        return reason;
    return QStringLiteral("The server's reason: %1").arg(reason);
}

QString Sentence(const QString &failed, const CServerReply &reply)
{
    const QString reason = ReasonLine(reply);
    // "Could not save" becomes "Could not save."; a sentence that already ends with its period is
    // left alone.
    const QString opening = failed.endsWith(QLatin1Char('.')) ? failed : failed + QLatin1Char('.');
    return reason.isEmpty() ? opening : opening + u'\n' + reason;
}

void Tell(const QString &failed, const CServerReply &reply)
{
    AfxMessageBox(Sentence(failed, reply), MB_OK | MB_ICONERROR);
}

std::optional<QString> AnswerOrTell(const QString &failed, const CServerReply &reply, const QString &then)
{
    // An answer returns at once and shows no box.
    if (std::optional<QString> answer = reply.Answer())
        return answer;
    // Only when UnansweredReply::TellReadFailure returns false does this box say it; `then` goes
    // on a line of its own only when it is not empty.
    if (!UnansweredReply::TellReadFailure(failed, reply, then)) {
        const QString sentence = Sentence(failed, reply);
        AfxMessageBox(then.isEmpty() ? sentence : sentence + u'\n' + then, MB_OK | MB_ICONERROR);
    }
    return std::nullopt;
}

} // namespace ServerRefusal
