// See answermethodgreetings.h.
#include "admin/useragents/answermethodgreetings.h"

#include "admin/res/unreadabletext.h"

namespace {

const QString kVariable = QStringLiteral("answer_method_list");

// An entry "Menu {101 x}" splits into "Menu" and "101 x", and the settings' first word, 101,
// becomes the greeting.
CTclRead<CAnswerMethodGreeting> readMethod(const QString &entry)
{
    const CTclList splitter;
    const CTclRead<QStringList> fields = splitter.SplitList(entry);
    if (!fields)
        return fields.Unreadable();
    CAnswerMethodGreeting read{fields->value(0), {}};
    // A method without its settings names no greeting agent.
    if (fields->size() < 2)
        return read;
    const CTclRead<QStringList> settings = splitter.SplitList(fields->at(1));
    // A settings list that cannot be split makes the whole entry unreadable.
    if (!settings)
        return CUnreadable(entry, settings.Unreadable().Fault(), QStringLiteral("the settings"));
    if (!settings->isEmpty())
        read.greeting = settings->first();
    return read;
}

} // namespace

QString CAnswerMethodGreeting::ListOf(const QString &reply)
{
    // "if {A {..}}" yields "{A {..}}"; a reply without that leading word is returned unchanged.
    return reply.startsWith(QLatin1String("if ")) ? reply.mid(3) : reply;
}

CTclRead<CTclRows<CAnswerMethodGreeting>> CAnswerMethodGreeting::ReadList(const QString &list)
{
    return ReadTclRows<CAnswerMethodGreeting>(
        list, [](const QString &entry, qsizetype) { return readMethod(entry); });
}

QString CAnswerMethodGreeting::UnreadableMessage(const CUnreadable &unreadable)
{
    // A whole-list fault names the variable; a fault in one entry names a method within it.
    if (unreadable.IsWhole())
        return UnreadableListMessage(kVariable, unreadable.Text());
    return UnreadableListMessage(QStringLiteral("an answer method in %1").arg(kVariable), unreadable.Text());
}
