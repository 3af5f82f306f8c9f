// The process-wide string table; see stringtable.h.
#include "stringtable.h"

#include <QtGlobal>

// A function-local static, so the one table of the process is built on the first call, and C++
// makes that first build safe from threads racing into it.
CStringTable &CStringTable::instance()
{
    static CStringTable table;
    return table;
}

void CStringTable::registerStrings(std::span<const StringResource> entries)
{
    std::lock_guard lock(m_mutex);
    for (const StringResource &entry : entries) {
        Q_ASSERT(entry.text);
        const QString text = QString::fromUtf8(entry.text);
        // emplace keeps the first text for an id. Registering the same id again with the same text
        // changes nothing; a different text trips the assertion in debug builds, and the first
        // text stays.
        const auto [it, added] = m_texts.emplace(entry.id, text);
        Q_ASSERT_X(added || it->second == text, "CStringTable", "one string id registered with two texts");
        Q_UNUSED(it);
        Q_UNUSED(added);
    }
}

std::optional<QString> CStringTable::find(UINT id) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_texts.find(id);
    if (found == m_texts.end())
        return std::nullopt;
    return found->second;
}

QString LoadStringResource(UINT id)
{
    const std::optional<QString> text = CStringTable::instance().find(id);
    // An unknown id asserts in debug builds and otherwise gives an empty QString; callers that
    // must tell absence apart use FindStringResource.
    Q_ASSERT_X(text, "LoadStringResource", qPrintable(QStringLiteral("no string with id %1").arg(id)));
    return text ? *text : QString();
}

std::optional<QString> FindStringResource(UINT id)
{
    return CStringTable::instance().find(id);
}
