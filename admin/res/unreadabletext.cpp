// See unreadabletext.h.
#include "admin/res/unreadabletext.h"

#include "admin/res/adminstrings.h"
#include "platform/msgbox/messagetext.h"
#include "platform/strings/displaytext.h"

QString UnreadableListMessage(const QString &name, const QString &value, const QString &whereToCorrect)
{
    return UnusableListMessage(name, value, AdminString(IDS_NOT_A_TCL_LIST), whereToCorrect);
}

QString UnusableListMessage(const QString &name, const QString &value, const QString &fault,
                            const QString &whereToCorrect)
{
    const QString where = !whereToCorrect.isEmpty()           ? whereToCorrect
                          : name.startsWith(QLatin1String("sys_")) ? QStringLiteral("System Parameters")
                                                                   : QStringLiteral("a TCL Session (Tools menu)");
    return AdminString(IDS_LIST_UNREADABLE).arg(name, fault, DisplayText::Bounded(value), where);
}

QString UnreadableReplyMessage(const QString &failed, const QString &reply)
{
    return failed + QStringLiteral(": ") + UnreadableReplyReason(reply);
}

QString UnreadableReplyReason(const QString &reply)
{
    return AdminString(IDS_REPLY_UNREADABLE).arg(MessageText::Quoted(reply));
}

QString UnreadableCellText(const QString &value)
{
    return AdminString(IDS_CELL_UNREADABLE).arg(DisplayText::Bounded(value));
}
