// See latestlinebacklog.h.
#include "admin/session/latestlinebacklog.h"

#include <algorithm>

CLatestLineBacklog::CLatestLineBacklog(Key key) : m_key(std::move(key)) {}

bool CLatestLineBacklog::Add(const CServerReply &line)
{
    const std::optional<QString> text = line.Answer();
    const std::optional<int> key = m_key && text ? m_key(*text) : std::nullopt;
    std::lock_guard lock(m_mutex);
    const bool wasEmpty = m_lines.empty();
    if (key) {
        const auto [place, isNew] = m_placeOfKey.try_emplace(*key, m_nextPlace);
        if (!isNew) {
            m_lines.at(place->second).line = line;
            return wasEmpty;
        }
    } else {
        m_unkeyedPlaces.push_back(m_nextPlace);
        if (m_unkeyedPlaces.size() > MaxUnkeyed) {
            m_lines.erase(m_unkeyedPlaces.front());
            m_unkeyedPlaces.pop_front();
        }
    }
    m_lines.emplace(m_nextPlace++, Waiting{key, line});
    return wasEmpty;
}

CLatestLineBacklog::Taken CLatestLineBacklog::Take(size_t most)
{
    Taken taken;
    std::lock_guard lock(m_mutex);
    taken.lines.reserve(std::min(most, m_lines.size()));
    auto next = m_lines.begin();
    for (; next != m_lines.end() && taken.lines.size() < most; ++next) {
        // A key's newer line, once its older one is taken, waits at the end.
        if (next->second.key)
            m_placeOfKey.erase(*next->second.key);
        else
            m_unkeyedPlaces.pop_front(); // the unkeyed wait in order too
        taken.lines.push_back(std::move(next->second.line));
    }
    m_lines.erase(m_lines.begin(), next);
    taken.more = !m_lines.empty();
    return taken;
}

size_t CLatestLineBacklog::Size() const
{
    std::lock_guard lock(m_mutex);
    return m_lines.size();
}
