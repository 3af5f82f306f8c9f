// The server's language table (`sys_language_table`) as the Language page
// looks languages up in it: a Tcl list of {name {file id} {file id} ...},
// each language with its id (the second element of its prompt-file pairs).
// Entries with fewer than two elements name no id and are skipped.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CLanguageTable {
public:
    CLanguageTable() = default;
    explicit CLanguageTable(const QString &text);
    // A table whose read got no answer: it cannot be read, as one that is
    // no Tcl list.
    static CLanguageTable NotRead();

    // The id of the first language of that name; empty when there is none.
    QString IdOf(const QString &name) const;
    // The name of the first language with that id; empty when there is
    // none, "No language table" when the table is empty.
    QString NameOf(const QString &id) const;
    // Every language's name, in table order.
    QStringList Names() const;
    // False when the text is no Tcl list; an entry that is none names no language.
    bool IsReadable() const { return m_readable; }
    bool IsEmpty() const { return m_empty; }

private:
    struct Entry {
        QString name;
        // Its first prompt-file pair, split: {file, id, ...}.
        QStringList firstPair;
    };
    QList<Entry> m_entries;
    // The place of the first entry of each name and of each id: a site
    // may list many thousand languages.
    QHash<QString, qsizetype> m_byName;
    QHash<QString, qsizetype> m_byId;
    bool m_empty = true;
    bool m_readable = true;
};
