// A pushed trace line that reports a voice port's state. The line comes
// straight off the wire, so everything about it is checked here: its mark,
// its shape, its size and the port number.
#pragma once

#include "admin/session/latestlinebacklog.h"
#include "admin/tcl/tclread.h"

#include <QString>

#include <optional>

class CTclList;

struct CPortTrace {
    int port = 0;
    QString state;
};

class CPortTraceLine {
public:
    // Longer lines are no state report; they are dropped unread.
    static constexpr int MaxLength = 4096;
    // Row texts give the port four places at most.
    static constexpr int MaxPort = 9999;

    // The port and state of a line shaped ". x x x {x PORT x STATE x}";
    // any other line cannot be read as one.
    static CTclRead<CPortTrace> Parse(const QString &text, const CTclList &splitter);
    // The key under which a port's line waits for its window (see
    // CLatestLineBacklog): its port, so that a newer state replaces an
    // older one. With `knownStatesOnly`, for a window that ignores a state
    // the table does not know, only a known state's line has one: such a
    // line never takes the place of one the window would show.
    static CLatestLineBacklog::Key BacklogKey(bool knownStatesOnly);
};
