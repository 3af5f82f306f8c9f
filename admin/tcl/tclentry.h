// One server entry (a Tcl list) kept as the server spelled it, so that an
// edit changes one element and nothing else: the other elements, the blanks
// between them, their braces or quotes and anything the program does not
// read go back byte for byte. A new value is written with the session's word
// helper, so it reads back as the same string. Every record that the
// configuration pages and the agent dialogs write back patches its entries
// through this class instead of rebuilding them from fields.
//
// A text that is not a well-formed Tcl list cannot be patched: IsList() is
// false and callers show it as unreadable and refuse to edit it.
#pragma once

#include "admin/tcl/tclword.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CTclEntry {
public:
    // The empty list.
    CTclEntry() = default;
    explicit CTclEntry(const QString &text);

    bool IsList() const { return m_isList; }
    // The entry as it goes back: the server's text with the edits made.
    const QString &Text() const { return m_text; }
    int Count() const { return int(m_values.size()); }
    // Element i's value; the empty text beyond the end (an absent element
    // reads as empty).
    QString At(int i) const { return m_values.value(i); }
    QStringList Values() const { return m_values; }

    // How a new value is spelled: TclBareWord, or TclWord where the
    // server's format puts the element between braces.
    using Speller = QString (*)(const QString &);

    // Element i takes `value`; nothing changes when it holds it already
    // (an absent element holds the empty text). Beyond the end the missing
    // elements are added empty ("{}") before it. Only on a list.
    void Set(int i, const QString &value, Speller spell = TclBareWord);
    // The edits of a record read from this entry: element i takes
    // edited[i] where it differs from shown[i], the value the page showed
    // for it when it was read. An element the entry lacks before an edited
    // one takes the value shown for it, so that the edited one lands in
    // its place. Only on a list.
    void Patch(const QStringList &shown, const QStringList &edited, Speller spell = TclBareWord);
    // Adds `value` as the last element, also an empty one.
    void Append(const QString &value, Speller spell = TclBareWord);
    // Drops element i with the blanks that led to it.
    void RemoveAt(int i);

    // One element of a list of entries as it goes back: its place in the
    // server's list (nothing for a new one) and its entry's text.
    struct Element {
        std::optional<int> serverIndex;
        QString text;
    };
    // The server's list with the elements no longer held dropped, each kept
    // one patched to its text, and the new ones added at the end. Where the
    // elements come in another order, the list is written anew, each
    // element the server holds unchanged in the server's word for it.
    static QString Patched(const CTclEntry &server, const QList<Element> &elements, Speller spell = TclBareWord);
    // The elements of a list of plain values that is to hold `wanted`: each
    // element of the server's list that `wanted` still holds (as many times
    // as it holds it) stays in its place, the rest of `wanted` is added at
    // the end in its order; empty elements of the server's are dropped with
    // `dropEmpty`. In time n log n, for lists of thousands.
    static QList<Element> KeptAndAdded(const CTclEntry &server, const QStringList &wanted, bool dropEmpty = false);

private:
    struct Span {
        qsizetype start;
        qsizetype length;
    };
    bool findSpans();
    // Element i as the text spells it.
    QString word(int i) const;
    void replaceSpan(int i, const QString &word);

    QString m_text;
    bool m_isList = true;
    QStringList m_values;
    QList<Span> m_spans;
};
