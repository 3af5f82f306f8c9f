// The reply-list splitter; see tcllist.h. The library's reader is called
// without an interpreter, so a malformed list leaves no error text anywhere.
#include "admin/tcl/tcllist.h"

#include <tcl.h>

#include <optional>

bool IsErrorReply(const char *text)
{
    return text != nullptr && text[0] == '!';
}

bool IsErrorReply(const QString &text)
{
    return text.startsWith(QLatin1Char('!'));
}

CTclRead<CTclElements> CTclList::Split(const QByteArray &list) const
{
    // The reader takes a C string: whatever stands after a NUL would be lost.
    if (list.contains('\0'))
        return CUnreadable(QString::fromUtf8(list), TclFault::NotAList());
    int count = 0;
    const char **vector = nullptr;
    // QByteArray keeps a NUL after its data, as the reader needs.
    if (Tcl_SplitList(nullptr, list.constData(), &count, &vector) != TCL_OK) {
        Q_ASSERT(vector == nullptr);
        return CUnreadable(QString::fromUtf8(list), TclFault::NotAList());
    }
    return CTclElements(vector, count);
}

CTclRead<CTclFields> CTclList::SplitInPlace(QByteArrayView list) const
{
    CTclFields fields;
    if (!fields.splitPlain(list) && !fields.splitWithTcl(list))
        return CUnreadable(QString::fromUtf8(list), TclFault::NotAList());
    return fields;
}

bool IsTclListSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

namespace {

// A character a list reader treats apart inside a word (braces, quotes,
// backslashes, the NUL that ends the reader's text), or half of a surrogate
// pair, which the conversion for the reader would replace.
bool isUnlikeBareText(QChar c)
{
    if (c.isSurrogate())
        return true;
    switch (c.unicode()) {
    case u'{': case u'}': case u'"': case u'\\': case u'\0':
        return true;
    default:
        return false;
    }
}

// The words of `list` when it is bare words between white space alone:
// such a text (a list of names, a server's word of megabytes) splits at
// its white space as the reader splits it, with no conversion and no
// reader. Nothing for any other text.
std::optional<QStringList> bareWords(const QString &list)
{
    qsizetype count = 0;
    bool inWord = false;
    for (const QChar c : list) {
        if (isUnlikeBareText(c))
            return std::nullopt;
        const bool space = IsTclListSpace(c);
        count += !space && !inWord;
        inWord = !space;
    }
    QStringList words;
    words.reserve(count);
    const QStringView text(list);
    for (qsizetype i = 0; i < text.size();) {
        if (IsTclListSpace(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !IsTclListSpace(text[end]))
            ++end;
        // A text of one word is the word itself, shared.
        words.append(i == 0 && end == text.size() ? list : text.sliced(i, end - i).toString());
        i = end;
    }
    return words;
}

} // namespace

CTclRead<QStringList> CTclList::SplitList(const QString &list) const
{
    if (std::optional<QStringList> words = bareWords(list))
        return std::move(*words);
    const CTclRead<CTclElements> elements = Split(list.toUtf8());
    if (!elements)
        return CUnreadable(list, TclFault::NotAList());
    return elements->toStringList();
}

CTclRead<QStringList> CTclList::SplitRecord(const QString &list, qsizetype count) const
{
    CTclRead<QStringList> fields = SplitList(list);
    if (fields && fields->size() < count)
        return CUnreadable(list, TclFault::TooFewElements(count));
    return fields;
}

CTclRead<QSet<QString>> CTclList::SplitListToKeys(const QString &list) const
{
    const CTclRead<CTclElements> elements = Split(list.toUtf8());
    if (!elements)
        return CUnreadable(list, TclFault::NotAList());
    QSet<QString> keys;
    keys.reserve(elements->size());
    for (qsizetype i = 0; i < elements->size(); ++i)
        keys.insert(elements->text(i));
    return keys;
}

CTclRead<QHash<QString, QString>> CTclList::SplitPairs(const QString &list) const
{
    const CTclRead<CTclElements> elements = Split(list.toUtf8());
    if (!elements)
        return CUnreadable(list, TclFault::NotAList());
    if (elements->size() % 2 != 0)
        return CUnreadable(list, TclFault::OddPairs());
    QHash<QString, QString> pairs;
    pairs.reserve(elements->size() / 2);
    for (qsizetype i = 0; i < elements->size(); i += 2)
        pairs.insert(elements->text(i), elements->text(i + 1));
    return pairs;
}
