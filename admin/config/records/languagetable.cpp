// The server's language table; see languagetable.h.
#include "admin/config/records/languagetable.h"

#include "admin/tcl/tcllist.h"

CLanguageTable::CLanguageTable(const QString &text)
{
    // What is no list names no language: the Language page reads the same
    // variable and says that it cannot be read.
    const CTclList splitter;
    const QStringList entries = splitter.SplitList(text).value_or(QStringList());
    m_empty = entries.isEmpty();
    for (const QString &entry : entries) {
        const QStringList elements = splitter.SplitList(entry).value_or(QStringList());
        if (elements.size() < 2)
            continue;
        m_entries.append(Entry{elements[0], splitter.SplitList(elements[1]).value_or(QStringList())});
    }
}

QString CLanguageTable::IdOf(const QString &name) const
{
    for (const Entry &entry : m_entries)
        if (entry.name == name)
            return entry.firstPair.size() >= 2 ? entry.firstPair[1] : QString();
    return {};
}

QString CLanguageTable::NameOf(const QString &id) const
{
    if (m_empty)
        return QStringLiteral("No language table");
    for (const Entry &entry : m_entries)
        if (entry.firstPair.size() > 1 && entry.firstPair[1] == id)
            return entry.name;
    return {};
}

QStringList CLanguageTable::Names() const
{
    QStringList names;
    for (const Entry &entry : m_entries)
        names.append(entry.name);
    return names;
}
