// See unreadabletext.h.
#include "admin/res/unreadabletext.h"

#include "admin/res/adminstrings.h"
#include "platform/msgbox/messagetext.h"
#include "platform/strings/displaytext.h"

#include <atomic>

QString UnreadableListMessage(const QString &name, const QString &value, const QString &whereToCorrect)
{
    return UnusableListMessage(name, value, TclFault::NotAList(), whereToCorrect);
}

namespace {

std::atomic<bool> g_tclSession{true};
std::atomic<bool> g_systemParameters{true};

// The sentence that says where the administrator corrects `name`.
QString correction(const QString &name, const QString &whereToCorrect)
{
    const auto correctIn = [](const QString &where) { return AdminString(IDS_CORRECT_IN).arg(where); };
    if (!whereToCorrect.isEmpty())
        return correctIn(whereToCorrect);
    if (name.startsWith(QLatin1String("sys_")) && g_systemParameters)
        return correctIn(QStringLiteral("System Parameters"));
    if (g_tclSession)
        return correctIn(QStringLiteral("a TCL Session (Tools menu)"));
    return AdminString(IDS_CORRECT_BY_ASKING);
}

} // namespace

void SetCorrectionWays(bool tclSession, bool systemParameters)
{
    g_tclSession = tclSession;
    g_systemParameters = systemParameters;
}

QString UnusableListMessage(const QString &name, const QString &value, const QString &fault,
                            const QString &whereToCorrect)
{
    return AdminString(IDS_LIST_UNREADABLE)
        .arg(name, fault, DisplayText::Bounded(value), correction(name, whereToCorrect));
}

namespace {

// `failed` before a colon: a sentence's own full stop goes.
QString beforeColon(const QString &failed)
{
    return (failed.endsWith(QLatin1Char('.')) ? failed.chopped(1) : failed) + QStringLiteral(": ");
}

} // namespace

QString UnreadableReplyMessage(const QString &failed, const QString &reply)
{
    return beforeColon(failed) + UnreadableReplyReason(reply);
}

QString UnreadableReplyMessage(const QString &failed, const CUnreadable &unreadable)
{
    return beforeColon(failed) + UnreadableReplyReason(unreadable);
}

QString UnreadableReplyReason(const QString &reply)
{
    return AdminString(IDS_REPLY_UNREADABLE).arg(MessageText::Quoted(reply));
}

QString UnreadableReplyReason(const CUnreadable &unreadable)
{
    if (unreadable.IsWhole() && unreadable.IsNotAList())
        return UnreadableReplyReason(unreadable.Text());
    const QString subject = unreadable.IsWhole() ? QStringLiteral("it") : unreadable.Part();
    return AdminString(IDS_REPLY_PART_UNREADABLE)
        .arg(subject, unreadable.Fault(), MessageText::Quoted(unreadable.Text()));
}

QString UnreadableEntriesMessage(const QString &failed, const QList<CUnreadable> &entries)
{
    Q_ASSERT(!entries.isEmpty());
    return UnreadableEntriesMessage(failed, entries.first(), entries.size());
}

QString UnreadableEntriesMessage(const QString &failed, const CUnreadable &first, qsizetype count)
{
    QString message = UnreadableReplyMessage(failed, first);
    if (count > 1)
        message += AdminString(IDS_MORE_ENTRIES_UNREADABLE).arg(count - 1);
    return message;
}

QString UnreadableCellText(const QString &value)
{
    return AdminString(IDS_CELL_UNREADABLE).arg(DisplayText::Bounded(value));
}
