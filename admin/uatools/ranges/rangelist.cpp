// The range-list reader and the interval set it produces; see rangelist.h.
#include "admin/uatools/ranges/rangelist.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// One token of a range list: a number or the range marker.
struct Token {
    bool isDash = false;
    uint32_t value = 0;
};

bool IsTerminator(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == u',';
}

std::optional<QList<Token>> Tokenise(const QString &text)
{
    QList<Token> tokens;
    uint64_t value = 0;
    bool inNumber = false;
    auto endNumber = [&] {
        if (inNumber)
            tokens.append(Token{false, uint32_t(value)});
        inNumber = false;
        value = 0;
    };
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            value = value * 10 + (c.unicode() - u'0');
            if (value > std::numeric_limits<uint32_t>::max())
                return std::nullopt;
            inNumber = true;
        } else if (IsTerminator(c)) {
            endNumber();
        } else if (c == u'-') {
            endNumber();
            tokens.append(Token{true, 0});
        } else {
            return std::nullopt;
        }
    }
    endNumber();
    return tokens;
}

} // namespace

std::optional<CRangeList> CRangeList::Parse(const QString &text)
{
    const std::optional<QList<Token>> tokens = Tokenise(text);
    if (!tokens || tokens->isEmpty())
        return std::nullopt;
    CRangeList list;
    const QList<Token> &t = *tokens;
    for (qsizetype i = 0; i < t.size();) {
        if (t[i].isDash)
            return std::nullopt; // a list that begins with "-", or "--"
        const bool isRange = i + 1 < t.size() && t[i + 1].isDash;
        if (!isRange) {
            list.Add(Interval{t[i].value, t[i].value});
            ++i;
            continue;
        }
        if (i + 2 >= t.size() || t[i + 2].isDash)
            return std::nullopt; // ends with "-", or "--"
        if (i + 3 < t.size() && t[i + 3].isDash)
            return std::nullopt; // 1-5-9
        if (t[i + 2].value < t[i].value)
            return std::nullopt;
        list.Add(Interval{t[i].value, t[i + 2].value});
        i += 3;
    }
    return list;
}

bool CRangeList::Contains(int64_t number) const
{
    if (number < 0 || number > std::numeric_limits<uint32_t>::max())
        return false;
    return FirstNotContainedFrom(uint64_t(number)) != uint64_t(number);
}

uint64_t CRangeList::FirstNotContainedFrom(uint64_t number) const
{
    if (number > std::numeric_limits<uint32_t>::max() || m_intervals.empty())
        return number;
    // The interval that begins last at or before `number`.
    auto after = m_intervals.upper_bound(uint32_t(number));
    if (after == m_intervals.begin())
        return number;
    const auto &[first, last] = *std::prev(after);
    // Intervals are merged, so the number after the one holding `number` is free.
    return last >= number ? uint64_t(last) + 1 : number;
}

bool CRangeList::ContainsAll(const CRangeList &other) const
{
    // Both lists are sorted and merged, so each interval of `other` lies
    // within one interval of this list or is not contained at all.
    auto held = m_intervals.begin();
    for (const auto &[first, last] : other.m_intervals) {
        while (held != m_intervals.end() && held->second < first)
            ++held;
        if (held == m_intervals.end() || held->first > first || held->second < last)
            return false;
    }
    return true;
}

uint64_t CRangeList::Count() const
{
    uint64_t count = 0;
    for (const auto &[first, last] : m_intervals)
        count += uint64_t(last) - first + 1;
    return count;
}

QList<CRangeList::Interval> CRangeList::Intervals() const
{
    QList<Interval> intervals;
    intervals.reserve(qsizetype(m_intervals.size()));
    for (const auto &[first, last] : m_intervals)
        intervals.append(Interval{first, last});
    return intervals;
}

void CRangeList::Add(const Interval &interval)
{
    Q_ASSERT(interval.first <= interval.last);
    // Replace the intervals the new one touches (overlapping or adjacent) by
    // their union: from the one before it, when that reaches it, on.
    auto touching = m_intervals.upper_bound(interval.first);
    if (touching != m_intervals.begin() && uint64_t(std::prev(touching)->second) + 1 >= interval.first)
        --touching;
    Interval merged = interval;
    while (touching != m_intervals.end() && touching->first <= uint64_t(merged.last) + 1) {
        merged.first = std::min(merged.first, touching->first);
        merged.last = std::max(merged.last, touching->second);
        touching = m_intervals.erase(touching);
    }
    m_intervals.emplace_hint(touching, merged.first, merged.last);
}

void CRangeList::Add(const CRangeList &other)
{
    for (const auto &[first, last] : other.m_intervals)
        Add(Interval{first, last});
}

CRangeList CRangeList::Intersected(const CRangeList &other) const
{
    CRangeList result;
    auto a = m_intervals.begin();
    auto b = other.m_intervals.begin();
    while (a != m_intervals.end() && b != other.m_intervals.end()) {
        const uint32_t first = std::max(a->first, b->first);
        const uint32_t last = std::min(a->second, b->second);
        if (first <= last)
            result.m_intervals.emplace_hint(result.m_intervals.end(), first, last);
        if (a->second < b->second)
            ++a;
        else
            ++b;
    }
    return result;
}

QString CRangeList::Format() const
{
    QString text;
    for (const auto &[first, last] : m_intervals) {
        if (first == last)
            text += QString::number(first) + u' ';
        else
            text += QString::number(first) + u'-' + QString::number(last) + u' ';
    }
    return text;
}
