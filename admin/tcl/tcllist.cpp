// The reply-list splitter; see tcllist.h. The library's reader is called
// without an interpreter, so a malformed list leaves no error text anywhere.
#include "admin/tcl/tcllist.h"

#include <tcl.h>

bool IsErrorReply(const char *text)
{
    return text != nullptr && text[0] == '!';
}

bool IsErrorReply(const QString &text)
{
    return text.startsWith(QLatin1Char('!'));
}

std::optional<CTclElements> CTclList::Split(const QByteArray &list) const
{
    // The reader takes a C string: whatever stands after a NUL would be lost.
    if (list.contains('\0'))
        return std::nullopt;
    int count = 0;
    const char **vector = nullptr;
    // QByteArray keeps a NUL after its data, as the reader needs.
    if (Tcl_SplitList(nullptr, list.constData(), &count, &vector) != TCL_OK) {
        Q_ASSERT(vector == nullptr);
        return std::nullopt;
    }
    return CTclElements(vector, count);
}

namespace {

// Whether `list` is one element as it stands: no character a list reader
// treats apart (white space, braces, quotes, backslashes, the NUL that ends
// the reader's text) and no half of a surrogate pair, which the conversion
// would replace. Such a text, a server's word of megabytes included, needs
// no conversion to be split.
bool isOneBareWord(const QString &list)
{
    if (list.isEmpty())
        return false;
    for (const QChar c : list) {
        if (c.isSurrogate())
            return false;
        switch (c.unicode()) {
        case u' ': case u'\t': case u'\n': case u'\v': case u'\f': case u'\r':
        case u'{': case u'}': case u'"': case u'\\': case u'\0':
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace

std::optional<QStringList> CTclList::SplitList(const QString &list) const
{
    if (isOneBareWord(list))
        return QStringList{list};
    const std::optional<CTclElements> elements = Split(list.toUtf8());
    if (!elements)
        return std::nullopt;
    return elements->toStringList();
}

std::optional<QSet<QString>> CTclList::SplitListToKeys(const QString &list) const
{
    const std::optional<CTclElements> elements = Split(list.toUtf8());
    if (!elements)
        return std::nullopt;
    QSet<QString> keys;
    keys.reserve(elements->size());
    for (qsizetype i = 0; i < elements->size(); ++i)
        keys.insert(elements->text(i));
    return keys;
}

std::optional<QHash<QString, QString>> CTclList::SplitPairs(const QString &list) const
{
    const std::optional<CTclElements> elements = Split(list.toUtf8());
    if (!elements || elements->size() % 2 != 0)
        return std::nullopt;
    QHash<QString, QString> pairs;
    pairs.reserve(elements->size() / 2);
    for (qsizetype i = 0; i < elements->size(); i += 2)
        pairs.insert(elements->text(i), elements->text(i + 1));
    return pairs;
}
