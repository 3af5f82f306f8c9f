// The sliced row fill; see slicedfill.h.
#include "admin/widgets/slicedfill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTableWidget>
#include <QTreeWidget>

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

// The items of a closed window's list, taken from it at once (the list
// itself goes then), let go of a step at a time.
class TakenListItems : public QObject {
public:
    explicit TakenListItems(QList<QTreeWidgetItem *> items) : m_items(std::move(items)) {}
    ~TakenListItems() override { qDeleteAll(m_items); }

    // Lets go of a step of the items; false when none were left.
    bool FreeStep()
    {
        if (m_items.isEmpty())
            return false;
        const qsizetype step = std::min<qsizetype>(m_items.size(), kRowsFreedAtOnce);
        const auto first = m_items.end() - step;
        qDeleteAll(first, m_items.end());
        m_items.erase(first, m_items.end());
        return true;
    }

private:
    QList<QTreeWidgetItem *> m_items;
};

// The grids and list items of closed windows whose rows are still being
// let go of, first closed first, freed by one timer: a slice a turn of the
// event loop for all of them together. A slice of each in the same turn
// would hold the interface as long as all those slices when a window of
// several long lists closes, or several windows at once.
class ListsBeingFreed : public QObject {
public:
    // The queue of `application`, made on first use; it goes with the
    // application object.
    static ListsBeingFreed &Of(QCoreApplication *application)
    {
        static QPointer<ListsBeingFreed> queue;
        if (!queue)
            queue = new ListsBeingFreed(application);
        return *queue;
    }

    // `rows` (a grid, or taken list items) goes once its rows are freed,
    // or with the application's loop if that ends first: without a parent
    // it would outlive the application. Items are the queue's besides, so
    // that they go with the application object where no loop ran.
    void Add(QObject *rows)
    {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, rows, [rows] { delete rows; });
        if (!rows->isWidgetType())
            rows->setParent(this);
        m_rows.append(rows);
        m_next.start();
    }

private:
    explicit ListsBeingFreed(QCoreApplication *application) : QObject(application)
    {
        m_next.setInterval(0);
        connect(&m_next, &QTimer::timeout, this, &ListsBeingFreed::freeSlice);
    }

    // Lets go of a step of the rows of `rows`; false when it has none left.
    static bool freeStep(QObject *rows)
    {
        if (auto *grid = qobject_cast<QTableWidget *>(rows)) {
            if (grid->rowCount() == 0)
                return false;
            grid->setRowCount(std::max(0, grid->rowCount() - kRowsFreedAtOnce));
            return true;
        }
        auto *items = dynamic_cast<TakenListItems *>(rows);
        return items && items->FreeStep();
    }

    void freeSlice()
    {
        QElapsedTimer slice;
        slice.start();
        while (!m_rows.isEmpty() && slice.elapsed() < kSliceMs) {
            // Null once the application's end deleted it.
            QObject *rows = m_rows.constFirst();
            if (rows && freeStep(rows))
                continue;
            if (rows)
                rows->deleteLater();
            m_rows.removeFirst();
        }
        if (m_rows.isEmpty())
            m_next.stop();
    }

    QTimer m_next;
    QList<QPointer<QObject>> m_rows;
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
    ListsBeingFreed::Of(QCoreApplication::instance()).Add(grid);
}

void CSlicedFill::DeleteInSlices(QTreeWidget *list)
{
    if (list->topLevelItemCount() <= kLeastRowsInASlice) {
        delete list;
        return;
    }
    // Taken in one change of the list's model, which costs a pass over the
    // rows; it is their freeing that takes long.
    list->blockSignals(true);
    auto *items = new TakenListItems(list->invisibleRootItem()->takeChildren());
    delete list;
    ListsBeingFreed::Of(QCoreApplication::instance()).Add(items);
}
