// The patched server entry; see tclentry.h.
//
// The Tcl library splits a list but does not say where each element stands
// in the text. The elements' places are found here with the list rules of
// the library (blanks between elements; an element in braces, in quotes, or
// bare with backslash escapes) and then checked against the library's own
// split, element by element: where the two could ever disagree the text is
// treated as unreadable rather than patched at the wrong place.
#include "admin/tcl/tclentry.h"

#include "admin/tcl/tcllist.h"

#include <QHash>

namespace {

// The end of the element that starts at `pos`, or -1 where the list rules
// are broken.
qsizetype elementEnd(const QString &text, qsizetype pos)
{
    const qsizetype n = text.size();
    if (text[pos] == u'{') {
        int depth = 0;
        for (; pos < n; ++pos) {
            if (text[pos] == u'\\')
                ++pos;
            else if (text[pos] == u'{')
                ++depth;
            else if (text[pos] == u'}' && --depth == 0)
                break;
        }
        if (pos >= n)
            return -1;
        ++pos;
    } else if (text[pos] == u'"') {
        for (++pos; pos < n && text[pos] != u'"'; ++pos)
            if (text[pos] == u'\\')
                ++pos;
        if (pos >= n)
            return -1;
        ++pos;
    } else {
        while (pos < n && !IsTclListSpace(text[pos])) {
            if (text[pos] == u'\\' && pos + 1 < n && text[pos + 1] == u'\n') {
                // A backslash-newline takes the blanks after it into the element.
                pos += 2;
                while (pos < n && (text[pos] == u' ' || text[pos] == u'\t'))
                    ++pos;
            } else {
                pos += text[pos] == u'\\' ? 2 : 1;
            }
        }
        pos = qMin(pos, n);
    }
    return pos < n && !IsTclListSpace(text[pos]) ? -1 : pos;
}

// Whether `word`, the spelling of `value`, still reads as `value` with
// another element after it. A bare word that ends in a lone backslash (or a
// backslash-newline) is one only at the end of the text: a blank after it
// would join it to the next element.
bool standsBeforeAnother(const QString &word, const QString &value)
{
    const CTclRead<QStringList> read = CTclList().SplitList(word + QStringLiteral(" x"));
    return read && read->size() == 2 && read->first() == value;
}

} // namespace

CTclEntry::CTclEntry(const QString &text) : m_text(text)
{
    m_isList = findSpans();
    if (!m_isList) {
        m_values.clear();
        m_spans.clear();
    }
}

bool CTclEntry::findSpans()
{
    const CTclList splitter;
    const CTclRead<CTclElements> elements = splitter.Split(m_text.toUtf8());
    if (!elements)
        return false;
    m_values = elements->toStringList();
    qsizetype pos = 0;
    const qsizetype n = m_text.size();
    for (;;) {
        while (pos < n && IsTclListSpace(m_text[pos]))
            ++pos;
        if (pos >= n)
            break;
        const qsizetype end = elementEnd(m_text, pos);
        if (end < 0)
            return false;
        m_spans.append(Span{pos, end - pos});
        pos = end;
    }
    if (m_spans.size() != m_values.size())
        return false;
    for (qsizetype i = 0; i < m_spans.size(); ++i) {
        const CTclRead<CTclElements> one =
            splitter.Split(m_text.mid(m_spans[i].start, m_spans[i].length).toUtf8());
        if (!one || one->size() != 1 || one->text(0) != m_values[i])
            return false;
    }
    return true;
}

QString CTclEntry::word(int i) const
{
    return m_text.mid(m_spans[i].start, m_spans[i].length);
}

void CTclEntry::replaceSpan(int i, const QString &word)
{
    const qsizetype delta = word.size() - m_spans[i].length;
    m_text.replace(m_spans[i].start, m_spans[i].length, word);
    m_spans[i].length = word.size();
    for (qsizetype k = i + 1; k < m_spans.size(); ++k)
        m_spans[k].start += delta;
}

void CTclEntry::Set(int i, const QString &value, Speller spell)
{
    Q_ASSERT(m_isList && i >= 0);
    if (i < Count()) {
        if (m_values[i] == value)
            return;
        replaceSpan(i, spell(value));
        m_values[i] = value;
        return;
    }
    if (value.isEmpty())
        return;
    while (Count() < i)
        Append(QString());
    Append(value, spell);
}

void CTclEntry::Append(const QString &value, Speller spell)
{
    Q_ASSERT(m_isList);
    if (const int last = Count() - 1; last >= 0 && !standsBeforeAnother(word(last), m_values[last]))
        replaceSpan(last, TclBareWord(m_values[last]));
    // The text may end in a blank that belongs to the last word (an escaped
    // one, as in `a\ `): only a blank after the last word separates.
    const bool endsInWord = !m_spans.isEmpty() && m_spans.last().start + m_spans.last().length == m_text.size();
    if (!m_text.isEmpty() && (endsInWord || !IsTclListSpace(m_text.back())))
        m_text += u' ';
    const QString word = spell(value);
    m_spans.append(Span{m_text.size(), word.size()});
    m_text += word;
    m_values.append(value);
}

void CTclEntry::Patch(const QStringList &shown, const QStringList &edited, Speller spell)
{
    Q_ASSERT(shown.size() == edited.size());
    int lastEdited = -1;
    for (int i = 0; i < edited.size(); ++i)
        if (edited[i] != shown[i])
            lastEdited = i;
    for (int i = 0; i <= lastEdited; ++i)
        if (edited[i] != shown[i] || i >= Count())
            Set(i, edited[i], spell);
}

void CTclEntry::RemoveAt(int i)
{
    Q_ASSERT(m_isList && i >= 0 && i < Count());
    // The blanks before the element go with it; the first element takes the
    // blanks after it instead, so the list does not start with them.
    qsizetype from = i > 0 ? m_spans[i - 1].start + m_spans[i - 1].length : m_spans[i].start;
    qsizetype to = m_spans[i].start + m_spans[i].length;
    if (i == 0 && i + 1 < Count())
        to = m_spans[i + 1].start;
    m_text.remove(from, to - from);
    const qsizetype removed = to - from;
    m_spans.removeAt(i);
    m_values.removeAt(i);
    for (qsizetype k = i; k < m_spans.size(); ++k)
        m_spans[k].start -= removed;
}

QString CTclEntry::Patched(const CTclEntry &server, const QList<Element> &elements, Speller spell)
{
    int last = -1;
    bool inOrder = server.IsList();
    bool newSeen = false;
    QList<bool> kept(server.Count(), false);
    for (const Element &element : elements) {
        if (!element.serverIndex) {
            newSeen = true;
            continue;
        }
        const int index = *element.serverIndex;
        if (newSeen || index <= last || index >= server.Count())
            inOrder = false;
        else
            kept[index] = true;
        last = index;
    }
    if (!inOrder) {
        // Joined anew; an element the server holds keeps its word, unless
        // that word could only end the list.
        QStringList words;
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const Element &element = elements[i];
            const std::optional<int> index = element.serverIndex;
            const bool held = server.IsList() && index && *index < server.Count() && server.At(*index) == element.text;
            const bool last = i + 1 == elements.size();
            words << (held && (last || standsBeforeAnother(server.word(*index), element.text)) ? server.word(*index)
                                                                                               : spell(element.text));
        }
        return words.join(u' ');
    }
    CTclEntry list = server;
    for (int index = server.Count() - 1; index >= 0; --index)
        if (!kept[index])
            list.RemoveAt(index);
    int at = 0;
    for (const Element &element : elements) {
        if (element.serverIndex)
            list.Set(at++, element.text, spell);
        else
            list.Append(element.text, spell);
    }
    return list.Text();
}

QList<CTclEntry::Element> CTclEntry::KeptAndAdded(const CTclEntry &server, const QStringList &wanted, bool dropEmpty)
{
    // How many times each value is wanted and not yet placed.
    QHash<QString, int> left;
    left.reserve(wanted.size());
    for (const QString &value : wanted)
        ++left[value];
    QList<Element> elements;
    // How many of each value's first occurrences in `wanted` the server's
    // list took.
    QHash<QString, int> taken;
    for (int k = 0; k < server.Count(); ++k) {
        const QString value = server.At(k);
        if (dropEmpty && value.isEmpty())
            continue;
        const auto found = left.find(value);
        if (found == left.end() || found.value() == 0)
            continue;
        --found.value();
        ++taken[value];
        elements.append({k, value});
    }
    for (const QString &value : wanted) {
        const auto found = taken.find(value);
        if (found != taken.end() && found.value() > 0)
            --found.value();
        else
            elements.append({std::nullopt, value});
    }
    return elements;
}
