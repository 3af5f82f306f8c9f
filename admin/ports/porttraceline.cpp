// Reading the server's pushed port-state lines.
#include "admin/ports/porttraceline.h"

#include "admin/ports/portstatetable.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"

#include <QStringList>

namespace {
// A report has five top-level elements, and the last is a braced list of five, such as "{Port 3
// State On-Hook 0}". In that list, element 1 is the port and element 3 is the state.
constexpr int kOuterElements = 5;
constexpr int kInnerElements = 5;
constexpr int kPortElement = 1;
constexpr int kStateElement = 3;
} // namespace

CTclRead<CPortTrace> CPortTraceLine::Parse(const QString &text, const CTclList &splitter)
{
    const auto noLine = [&text] {
        return CUnreadable(text, TclFault::NotExpected(QStringLiteral("a port line")));
    };
    // The cheap checks (empty, over MaxLength, no leading '.') run first, so an oversized line is
    // never split.
    if (text.isEmpty() || text.size() > MaxLength || !text.startsWith(QLatin1Char('.')))
        return noLine();
    const CTclRead<QStringList> outer = splitter.SplitList(text);
    if (!outer || outer->size() != kOuterElements)
        return noLine();
    const CTclRead<QStringList> inner = splitter.SplitList(outer->at(kOuterElements - 1));
    if (!inner || inner->size() != kInnerElements)
        return noLine();
    const CTclRead<qint32> port = ReadTclInt32(inner->at(kPortElement));
    // A number ReadTclInt32 cannot read as 32 bits, such as 99999999999999999999, fails here, as
    // does any port outside 0 to 9999.
    if (!port || *port < 0 || *port > MaxPort)
        return noLine();
    return CPortTrace{*port, inner->at(kStateElement)};
}

CLatestLineBacklog::Key CPortTraceLine::BacklogKey(bool knownStatesOnly)
{
    return [knownStatesOnly](const QString &text) -> std::optional<int> {
        // A fresh splitter is used because the key outlives any caller's splitter. An unreadable
        // line gets no key at all.
        const CTclRead<CPortTrace> trace = Parse(text, CTclList());
        if (!trace || (knownStatesOnly && CPortStateTable::Find(trace->state) == CPortStateTable::Unknown))
            return std::nullopt;
        return trace->port;
    };
}
