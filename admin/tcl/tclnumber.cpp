// See tclnumber.h.
#include "admin/tcl/tclnumber.h"

#include <QString>

#include <charconv>
#include <limits>
#include <optional>

namespace {

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The number in `bytes`, nothing when there is none or it is not whole.
std::optional<qint64> parseDecimal(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(bytes[begin]))
        ++begin;
    while (end > begin && isBlank(bytes[end - 1]))
        --end;
    // from_chars takes a minus sign, not a plus.
    if (begin < end && bytes[begin] == '+' && end - begin > 1 && bytes[begin + 1] != '-')
        ++begin;
    if (begin == end)
        return std::nullopt;
    qint64 value = 0;
    const char *first = bytes.data() + begin;
    const char *last = bytes.data() + end;
    const auto [stop, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc() || stop != last)
        return std::nullopt;
    return value;
}

template <typename Int> CTclRead<Int> inRange(CTclRead<qint64> read, const QString &text)
{
    if (!read)
        return read.Unreadable();
    constexpr qint64 lowest = std::numeric_limits<Int>::min();
    constexpr qint64 highest = std::numeric_limits<Int>::max();
    if (*read < lowest || *read > highest)
        return CUnreadable(text, TclFault::OutOfRange(lowest, highest));
    return Int(*read);
}

} // namespace

CTclRead<qint64> ReadTclNumber(QByteArrayView utf8)
{
    if (const std::optional<qint64> number = parseDecimal(utf8))
        return *number;
    return CUnreadable(QString::fromUtf8(utf8), TclFault::NotANumber());
}

CTclRead<qint64> ReadTclNumber(QStringView text)
{
    // A number is ASCII; anything beyond it makes the text no number, which
    // the conversion keeps by turning it into bytes that are no digits.
    return ReadTclNumber(QByteArrayView(text.toUtf8()));
}

CTclRead<qint32> ReadTclInt32(QStringView text)
{
    return inRange<qint32>(ReadTclNumber(text), text.toString());
}

CTclRead<qint32> ReadTclInt32(QByteArrayView utf8)
{
    return inRange<qint32>(ReadTclNumber(utf8), QString::fromUtf8(utf8));
}

CTclRead<quint32> ReadTclUInt32(QStringView text)
{
    return inRange<quint32>(ReadTclNumber(text), text.toString());
}
