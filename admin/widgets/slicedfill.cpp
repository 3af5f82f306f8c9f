// The sliced row fill; see slicedfill.h.
#include "admin/widgets/slicedfill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTableWidget>

#include <algorithm>

#include <utility>

namespace {

// The time one slice may take: well inside the interface's 100 ms bound,
// leaving room for the painting and the input that come between slices on
// a loaded machine.
constexpr qint64 kSliceMs = 15;
// The rows a slice makes whatever the time: a short list, which takes a
// moment, is filled at once even on a machine whose load stretches that
// moment past a slice, so its window never holds its editing for it.
constexpr int kLeastRowsInASlice = 100;
// The rows let go of in one step of a slice when a grid is deleted. Each
// step costs the grid's header a pass over the rows left, so the steps are
// few; one step still takes a small part of a slice.
constexpr int kRowsFreedAtOnce = 2000;

// The grids of closed windows whose rows are still being let go of, first
// closed first, freed by one timer: a slice a turn of the event loop for all
// of them together. A slice of each grid in the same turn would hold the
// interface as long as all those slices when a window of several long grids
// closes, or several windows at once.
class GridsBeingFreed : public QObject {
public:
    // The queue of `application`, made on first use; it goes with the
    // application object.
    static GridsBeingFreed &Of(QCoreApplication *application)
    {
        static QPointer<GridsBeingFreed> queue;
        if (!queue)
            queue = new GridsBeingFreed(application);
        return *queue;
    }

    void Add(QTableWidget *grid)
    {
        m_grids.append(grid);
        m_next.start();
    }

private:
    explicit GridsBeingFreed(QCoreApplication *application) : QObject(application)
    {
        m_next.setInterval(0);
        connect(&m_next, &QTimer::timeout, this, &GridsBeingFreed::freeSlice);
    }

    void freeSlice()
    {
        QElapsedTimer slice;
        slice.start();
        while (!m_grids.isEmpty() && slice.elapsed() < kSliceMs) {
            // Null once the application's end deleted it.
            QTableWidget *grid = m_grids.constFirst();
            if (grid && grid->rowCount() > 0) {
                grid->setRowCount(std::max(0, grid->rowCount() - kRowsFreedAtOnce));
                continue;
            }
            if (grid)
                grid->deleteLater();
            m_grids.removeFirst();
        }
        if (m_grids.isEmpty())
            m_next.stop();
    }

    QTimer m_next;
    QList<QPointer<QTableWidget>> m_grids;
};

} // namespace

CSlicedFill::CSlicedFill(QObject *parent) : QObject(parent)
{
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &CSlicedFill::continueFill);
}

bool CSlicedFill::Start(int count, std::function<void(int index)> makeRow, std::function<void()> finished)
{
    m_next.stop();
    m_makeRow = std::move(makeRow);
    m_finished = std::move(finished);
    m_count = count;
    m_made = 0;
    continueFill();
    return !IsFilling();
}

bool CSlicedFill::fillSlice()
{
    QElapsedTimer slice;
    slice.start();
    int made = 0;
    while (m_made < m_count) {
        m_makeRow(m_made++);
        if (++made >= kLeastRowsInASlice && slice.elapsed() >= kSliceMs)
            break;
    }
    return m_made == m_count;
}

void CSlicedFill::continueFill()
{
    if (fillSlice()) {
        // Taken out first: what runs when the rows are made may start
        // another fill.
        const std::function<void()> finished = std::exchange(m_finished, {});
        if (finished)
            finished();
        return;
    }
    emit Progress(m_made, m_count);
    m_next.start();
}

void CSlicedFill::DeleteInSlices(QTableWidget *grid)
{
    if (grid->rowCount() <= kLeastRowsInASlice) {
        delete grid;
        return;
    }
    grid->blockSignals(true);
    grid->hide();
    grid->setParent(nullptr);
    // Without a parent the grid would outlive the application if its loop
    // ends first: what is left goes with the loop.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, grid, [grid] { delete grid; });
    GridsBeingFreed::Of(QCoreApplication::instance()).Add(grid);
}
