// A grid taken apart in slices as its window closes goes whole in the end:
// through its slices while the event loop runs, and with the loop when the
// application ends first, so nothing of it outlives the application. Grids
// of several windows are taken apart one after another, never a slice of
// each in the same turn of the loop. A list goes at once, and its items the
// same way as a grid's rows.
#include "admin/widgets/slicedfill.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A grid of `rows` rows, each with a few items, in a window of its own.
QTableWidget *filledGrid(QWidget *window, int rows)
{
    auto *grid = new QTableWidget(rows, 3, window);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 3; ++column)
            grid->setItem(row, column, new QTableWidgetItem(QString::number(row)));
    return grid;
}

// A list item that counts its deletion.
class CountedItem : public QTreeWidgetItem {
public:
    explicit CountedItem(int &deleted) : m_deleted(deleted) {}
    ~CountedItem() override { ++m_deleted; }

private:
    int &m_deleted;
};

// A list of `rows` counted items in a window of its own.
QTreeWidget *filledList(QWidget *window, int rows, int &deleted)
{
    auto *list = new QTreeWidget(window);
    list->setColumnCount(3);
    QList<QTreeWidgetItem *> items;
    for (int row = 0; row < rows; ++row) {
        auto *item = new CountedItem(deleted);
        for (int column = 0; column < 3; ++column)
            item->setText(column, QString::number(row));
        items << item;
    }
    list->addTopLevelItems(items);
    return list;
}

} // namespace

TEST(SlicedFillTest, AGridTakenApartInSlicesIsDeletedOnceItsRowsAreFreed)
{
    QWidget window;
    QPointer<QTableWidget> grid = filledGrid(&window, 20000);
    CSlicedFill::DeleteInSlices(grid);
    EXPECT_EQ(grid->parent(), nullptr);
    EXPECT_TRUE(window.findChildren<QTableWidget *>().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(grid.isNull(), 120000);
}

TEST(SlicedFillTest, AGridStillBeingTakenApartWhenTheApplicationEndsGoesWithItsLoop)
{
    QWidget window;
    QPointer<QTableWidget> grid = filledGrid(&window, 20000);
    bool leftWhenTheLoopEnded = false;
    const QMetaObject::Connection watch =
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         [&] { leftWhenTheLoopEnded = !grid.isNull(); });
    CSlicedFill::DeleteInSlices(grid);
    // The loop ends on its first turn, before the grid's rows are freed.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    QObject::disconnect(watch);
    EXPECT_TRUE(leftWhenTheLoopEnded);
    EXPECT_TRUE(grid.isNull());
}

TEST(SlicedFillTest, GridsGivenTogetherAreTakenApartOneAfterAnotherInTheOrderTheyCame)
{
    QWidget window;
    QPointer<QTableWidget> first = filledGrid(&window, 20000);
    QPointer<QTableWidget> second = filledGrid(&window, 20000);
    // The rows the first grid still had when the second began to lose its.
    int firstRowsWhenTheSecondBegan = -1;
    QObject::connect(second->model(), &QAbstractItemModel::rowsAboutToBeRemoved, [&] {
        if (firstRowsWhenTheSecondBegan < 0)
            firstRowsWhenTheSecondBegan = first ? first->rowCount() : 0;
    });
    CSlicedFill::DeleteInSlices(first);
    CSlicedFill::DeleteInSlices(second);
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull() && second.isNull(), 120000);
    EXPECT_EQ(firstRowsWhenTheSecondBegan, 0);
}

TEST(SlicedFillTest, AListGoesAtOnceAndItsItemsInSlicesAfterIt)
{
    QWidget window;
    int deleted = 0;
    QPointer<QTreeWidget> list = filledList(&window, 20000, deleted);
    CSlicedFill::DeleteInSlices(list);
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(deleted, 0);
    QTRY_COMPARE_WITH_TIMEOUT(deleted, 20000, 120000);
}

TEST(SlicedFillTest, ListItemsStillBeingFreedWhenTheApplicationEndsGoWithItsLoop)
{
    QWidget window;
    int deleted = 0;
    CSlicedFill::DeleteInSlices(filledList(&window, 20000, deleted));
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(deleted, 20000);
}
