// The answer methods of the server's `answer_method_list` as the Answer
// Methods page edits them: how a call is answered (which greeting user agent
// plays, after how many rings, for which integration group), one record a
// method. The page's grid shows record n in row n; record 0 is the blank
// record that stands for the header row.
//
// The text is a Tcl list of {name {greeting rings group}}. It is read with
// the Tcl library's list rules. A list whose methods are all as read goes
// back as the server sent it, and every method the server holds is written
// back, also one without a name that the page would not let be typed: an
// edit replaces the edited element of its entry and nothing else (the
// server's spelling, blanks and further elements stay). A new method is
// written with the session's quoting, so a name with braces or backslashes
// still arrives as the same string. A text that is no Tcl list gives no
// methods, is said to be unreadable and goes back as it is.
#pragma once

#include "admin/tcl/tclread.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct AnswerMethodRecord {
    QString name;
    // The greeting user agent's number, as typed.
    QString greeting;
    QString rings = QStringLiteral("1");
    // The telephone-system integration group.
    QString group;
    // The element the method was read from, and its place in the list.
    std::optional<QString> serverEntry = std::nullopt;
    std::optional<int> serverIndex = std::nullopt;
    // Whether that element is a list, found as it is read: a window asks it
    // of every row it shows, and an element may be megabytes long.
    bool serverEntryReadable = true;

    bool operator==(const AnswerMethodRecord &) const = default;
};

class CAnswerMethodList {
public:
    // Why a name is refused.
    enum NameFault { NameAccepted, NameEmpty, NameTaken };

    CAnswerMethodList();

    // Replaces the records by those of `text`; a text that is not a Tcl list
    // gives no methods.
    void Parse(const QString &text);
    // The list text of every method the server holds and every new one
    // with a name, in record order.
    QString Format() const;
    // False when the text read is no Tcl list: the page refuses to edit it.
    bool IsReadable() const { return m_readable; }
    // False for a method whose entry (or its values) is no Tcl list: it is
    // shown unreadable and not edited.
    static bool IsReadable(const AnswerMethodRecord &record);
    // What is wrong with the server's entry of a method that is not
    // readable.
    static CUnreadable EntryFault(const QString &entry);
    // The entries, as read, whose methods are not readable, in list order.
    const QList<CUnreadable> &UnreadableEntries() const { return m_unreadableEntries; }

    int Count() const { return int(m_records.size()) - 1; }
    // Record n (1 to Count); record 0 is the blank header record.
    AnswerMethodRecord &Record(int n) { return m_records[n]; }
    const AnswerMethodRecord &Record(int n) const { return m_records[n]; }
    void Append(const AnswerMethodRecord &record) { m_records.append(record); }
    void Remove(int n) { m_records.removeAt(n); }

    // The non-empty names (the Voice Ports page's list).
    QStringList Names() const;
    // The distinct greeting numbers in ascending order, written "%u".
    QStringList GreetingNumbers() const;
    // Every method of integration group `oldName` moves to `newName`;
    // true when one did.
    bool RenameGroup(const QString &oldName, const QString &newName);

    // Checks a name for record `row` (0 for a new method): empty names and
    // names of the other records are refused.
    NameFault CheckName(const QString &name, int row) const;

    // Rings to answer, 1 to 15; nothing for anything else.
    static std::optional<int> ParseRings(const QString &typed);
    // A greeting user agent: a decimal user-agent number of 31 bits.
    static std::optional<quint32> ParseGreeting(const QString &typed);

private:
    static AnswerMethodRecord parseEntry(const QString &entry);
    static QString formatEntry(const AnswerMethodRecord &record);
    static QString patchEntry(const AnswerMethodRecord &record);

    QList<AnswerMethodRecord> m_records;
    // The text read and the records it gave.
    QString m_serverText;
    QList<AnswerMethodRecord> m_serverRecords;
    bool m_readable = true;
    QList<CUnreadable> m_unreadableEntries;
};
