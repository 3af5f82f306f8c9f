// See latestlinebacklog.h.
#include "admin/session/latestlinebacklog.h"

CLatestLineBacklog::CLatestLineBacklog(Key key) : m_key(std::move(key)) {}

bool CLatestLineBacklog::Add(const QString &line)
{
    const std::optional<int> key = m_key ? m_key(line) : std::nullopt;
    std::lock_guard lock(m_mutex);
    const bool wasEmpty = m_lines.empty();
    if (key) {
        const auto [place, isNew] = m_placeOfKey.try_emplace(*key, m_nextPlace);
        if (!isNew) {
            m_lines[place->second] = line;
            return wasEmpty;
        }
    } else {
        m_unkeyedPlaces.push_back(m_nextPlace);
        if (m_unkeyedPlaces.size() > MaxUnkeyed) {
            m_lines.erase(m_unkeyedPlaces.front());
            m_unkeyedPlaces.pop_front();
        }
    }
    m_lines.emplace(m_nextPlace++, line);
    return wasEmpty;
}

std::vector<QString> CLatestLineBacklog::Take()
{
    std::map<uint64_t, QString> lines;
    {
        std::lock_guard lock(m_mutex);
        lines.swap(m_lines);
        m_placeOfKey.clear();
        m_unkeyedPlaces.clear();
    }
    std::vector<QString> taken;
    taken.reserve(lines.size());
    for (auto &[place, line] : lines)
        taken.push_back(std::move(line));
    return taken;
}

size_t CLatestLineBacklog::Size() const
{
    std::lock_guard lock(m_mutex);
    return m_lines.size();
}
