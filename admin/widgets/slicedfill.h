// Fills a long run of grid rows a slice at a time: each slice makes rows
// for a few milliseconds, then goes back to the event loop, so that a list
// of many thousand entries never holds the interface thread past its bound.
// The window keeps its editing held while IsFilling() is true; what the
// rows show is read from the window's records when each row is made.
// DeleteInSlices takes a window's grid apart the same way when it closes.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QTableWidget;
class QTreeWidget;

class CSlicedFill : public QObject {
    Q_OBJECT
public:
    // Owned by `parent`; the fill stops with it.
    explicit CSlicedFill(QObject *parent);

    // Makes rows 0 to count - 1 with `makeRow`, dropping a fill under way.
    // The first slice is made at once; `finished` runs once every row is
    // made, at once when the first slice made them all. True when it did.
    bool Start(int count, std::function<void(int index)> makeRow, std::function<void()> finished = {});
    bool IsFilling() const { return m_made < m_count; }

    // The reverse, for a window that goes: takes `grid` from its window,
    // hidden, and lets go of its rows a slice at a time before it deletes
    // it, so that closing a window of many thousand rows does not hold the
    // interface while they are freed. A grid of a short list is deleted at
    // once. The grid's signals are blocked: no one hears from it again.
    // A grid given while others are still being taken apart waits its turn,
    // so that one slice a turn of the event loop serves them all.
    static void DeleteInSlices(QTableWidget *grid);
    // The same for a list: its items are taken from it and it is deleted
    // at once; the items are let go of in slices, in the same queue.
    static void DeleteInSlices(QTreeWidget *list);

signals:
    // After each slice that left rows to make.
    void Progress(int made, int count);

private:
    // Makes the next slice; true when every row is made.
    bool fillSlice();
    void continueFill();

    QTimer m_next;
    std::function<void(int)> m_makeRow;
    std::function<void()> m_finished;
    int m_count = 0;
    int m_made = 0;
};
