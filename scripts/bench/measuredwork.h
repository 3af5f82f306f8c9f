// A window's work measured as its user meets it: the time from the work's
// start until `done` holds (the events turning meanwhile), and the longest
// the interface thread went without its 5 ms timer (InterfaceGapMeter) over
// that time and `settleMs` after it, for what the window paints next.
#pragma once

#include "scripts/bench/benchapplication.h"
#include "scripts/bench/interfacegapmeter.h"

#include <QElapsedTimer>

#include <functional>

struct Measured {
    qint64 ms = 0;
    qint64 longestGapMs = 0;
};

inline Measured Measure(
    const std::function<void()> &work, const std::function<bool()> &done = [] { return true; }, int settleMs = 0)
{
    Measured measured;
    InterfaceGapMeter gaps;
    QElapsedTimer wall;
    gaps.Start();
    wall.start();
    work();
    RunEventsUntil(done, 600000);
    measured.ms = wall.elapsed();
    if (settleMs > 0)
        RunEventsFor(settleMs);
    measured.longestGapMs = gaps.Stop();
    return measured;
}
