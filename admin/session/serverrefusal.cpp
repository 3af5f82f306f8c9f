// See serverrefusal.h.
#include "admin/session/serverrefusal.h"

#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "platform/msgbox/messagetext.h"
#include "platform/msgbox/msgbox.h"

namespace ServerRefusal {

QString QuotedReason(const QString &reply)
{
    QString reason = reply.startsWith(QLatin1Char('!')) ? reply.mid(1) : reply;
    // The mark's word, as a word of its own ("ERROR x", "Error: x").
    const QLatin1String errorWord("ERROR");
    const QChar after = reason.size() > errorWord.size() ? reason.at(errorWord.size()) : QChar(u' ');
    if (reason.startsWith(errorWord, Qt::CaseInsensitive) && (after.isSpace() || after == u':'))
        reason = reason.mid(errorWord.size() + 1);
    return MessageText::Quoted(reason.trimmed());
}

QString Sentence(const QString &failed, const QString &reply)
{
    const QString reason = QuotedReason(reply);
    const QString opening = failed.endsWith(QLatin1Char('.')) ? failed : failed + QLatin1Char('.');
    return reason.isEmpty() ? opening
                            : QStringLiteral("%1\nThe server's reason: %2").arg(opening, reason);
}

void Tell(const QString &failed, const QString &reply)
{
    AfxMessageBox(Sentence(failed, reply), MB_OK | MB_ICONERROR);
}

bool TellFailedRead(const QString &failed, const QString &reply, const QString &then)
{
    if (!IsErrorReply(reply))
        return false;
    if (!UnansweredReply::TellReadFailure(failed, reply, then)) {
        const QString sentence = Sentence(failed, reply);
        AfxMessageBox(then.isEmpty() ? sentence : sentence + u'\n' + then, MB_OK | MB_ICONERROR);
    }
    return true;
}

} // namespace ServerRefusal
