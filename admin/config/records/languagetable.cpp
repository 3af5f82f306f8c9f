// The server's language table; see languagetable.h.
#include "admin/config/records/languagetable.h"

#include "admin/tcl/tcllist.h"

#include <utility>

CLanguageTable CLanguageTable::NotRead()
{
    CLanguageTable table;
    table.m_readable = false;
    return table;
}

CLanguageTable::CLanguageTable(const QString &text)
{
    // What is no list names no language: the Language page reads the same
    // variable and says that it cannot be read.
    const CTclList splitter;
    const CTclRead<QStringList> entries = splitter.SplitList(text);
    m_readable = entries.IsReadable();
    if (!entries)
        return;
    m_empty = entries->isEmpty();
    for (const QString &entry : *entries) {
        // A name and its first prompt-file pair, or no language at all.
        const CTclRead<QStringList> elements = splitter.SplitRecord(entry, 2);
        if (!elements)
            continue;
        Entry made{elements->at(0), {}};
        // A pair that is no list gives the language no id: the Language
        // page says that entry cannot be read.
        if (const CTclRead<QStringList> firstPair = splitter.SplitList(elements->at(1)))
            made.firstPair = *firstPair;
        // The first language of a name, or of an id, is the one looked up.
        if (!m_byName.contains(made.name))
            m_byName.insert(made.name, m_entries.size());
        if (made.firstPair.size() > 1 && !m_byId.contains(made.firstPair[1]))
            m_byId.insert(made.firstPair[1], m_entries.size());
        m_entries.append(std::move(made));
    }
}

QString CLanguageTable::IdOf(const QString &name) const
{
    const auto found = m_byName.constFind(name);
    if (found == m_byName.cend())
        return {};
    const Entry &entry = m_entries.at(*found);
    return entry.firstPair.size() >= 2 ? entry.firstPair[1] : QString();
}

QString CLanguageTable::NameOf(const QString &id) const
{
    if (m_empty)
        return QStringLiteral("No language table");
    const auto found = m_byId.constFind(id);
    return found == m_byId.cend() ? QString() : m_entries.at(*found).name;
}

QStringList CLanguageTable::Names() const
{
    QStringList names;
    for (const Entry &entry : m_entries)
        names.append(entry.name);
    return names;
}
