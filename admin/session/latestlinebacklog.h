// The lines a subscription has received that its window has not taken yet,
// where a newer line about a thing makes the older one worthless (a voice
// port's state: only the latest matters). A line with a key replaces the
// waiting line of the same key in its place; a line without one waits in
// order, and past MaxUnkeyed of them the oldest goes. So the backlog never
// holds more than one line a key and MaxUnkeyed others, however fast the
// server pushes and however slowly the window takes them.
//
// Lines are added on the thread that receives them and taken on the
// window's; the key is found on the adding thread, outside the lock. What
// is no line of the server's (the link ended) waits as an unkeyed line.
#pragma once

#include "admin/session/serverreply.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

class CLatestLineBacklog {
public:
    // What a line reports on; nothing for a line that is about no one thing.
    using Key = std::function<std::optional<int>(const QString &line)>;
    static constexpr size_t MaxUnkeyed = 256;

    explicit CLatestLineBacklog(Key key);

    // True when the backlog was empty: whoever takes the lines must then be
    // called, once, for this line and those that follow it.
    bool Add(const CServerReply &line);
    // The oldest waiting lines, `most` at most, in the order their keys
    // first came; `more` tells whether lines are still waiting, in which
    // case no Add will ask for them: the taker must come back for them.
    struct Taken {
        std::vector<CServerReply> lines;
        bool more = false;
    };
    Taken Take(size_t most = SIZE_MAX);
    size_t Size() const;

private:
    struct Waiting {
        std::optional<int> key;
        CServerReply line;
    };

    const Key m_key;
    mutable std::mutex m_mutex;
    // The waiting lines by the order they came in, and where each key's is.
    std::map<uint64_t, Waiting> m_lines;
    std::unordered_map<int, uint64_t> m_placeOfKey;
    std::deque<uint64_t> m_unkeyedPlaces;
    uint64_t m_nextPlace = 0;
};
