// Reading the server's pushed port-state lines.
#include "admin/ports/porttraceline.h"

#include "admin/ports/portstatetable.h"
#include "admin/tcl/tcllist.h"

#include <QStringList>

namespace {
constexpr int kOuterElements = 5;
constexpr int kInnerElements = 5;
constexpr int kPortElement = 1;
constexpr int kStateElement = 3;
} // namespace

std::optional<CPortTrace> CPortTraceLine::Parse(const QString &text, const CTclList &splitter)
{
    if (text.isEmpty() || text.size() > MaxLength || !text.startsWith(QLatin1Char('.')))
        return std::nullopt;
    const std::optional<QStringList> outer = splitter.SplitList(text);
    if (!outer || outer->size() != kOuterElements)
        return std::nullopt;
    const std::optional<QStringList> inner = splitter.SplitList(outer->at(kOuterElements - 1));
    if (!inner || inner->size() != kInnerElements)
        return std::nullopt;
    bool isNumber = false;
    const int port = inner->at(kPortElement).toInt(&isNumber, 10);
    if (!isNumber || port < 0 || port > MaxPort)
        return std::nullopt;
    return CPortTrace{port, inner->at(kStateElement)};
}

CLatestLineBacklog::Key CPortTraceLine::BacklogKey(bool knownStatesOnly)
{
    return [knownStatesOnly](const QString &text) -> std::optional<int> {
        const std::optional<CPortTrace> trace = Parse(text, CTclList());
        if (!trace || (knownStatesOnly && CPortStateTable::Find(trace->state) == CPortStateTable::Unknown))
            return std::nullopt;
        return trace->port;
    };
}
