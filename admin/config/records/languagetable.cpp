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
    const std::optional<QStringList> split = splitter.SplitList(text);
    m_readable = split.has_value();
    const QStringList entries = split.value_or(QStringList());
    m_empty = entries.isEmpty();
    for (const QString &entry : entries) {
        const QStringList elements = splitter.SplitList(entry).value_or(QStringList());
        if (elements.size() < 2)
            continue;
        Entry made{elements[0], splitter.SplitList(elements[1]).value_or(QStringList())};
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
