// The grid as its callers drive it: a cell cursor, heading row and column,
// widths in their units, user edits reported, and the last column fitted to
// the width with and without a vertical scroll bar.
#include "admin/widgets/spreadsheetex.h"

#include "platform/strings/displaytext.h"
#include "platform/testsupport/eventdrain.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Moves the cursor and then reads, so the cursor stays on this cell and later Set calls in a test
// act on it. Cursor column 0 and row 0 are the heading column and heading row; data starts at 1.
// For example, (2, 1) is the model's item(0, 1).
QString cellText(CSpreadSheet &grid, int col, int row)
{
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.GetText();
}

// Writes go through the cursor as reads do, and the cursor is left on the written cell.
void setCellText(CSpreadSheet &grid, int col, int row, const QString &text)
{
    grid.SetCol(col);
    grid.SetRow(row);
    grid.SetText(text);
}

} // namespace

// Three data columns and two rows; the checks below trace how each cursor position maps onto the
// widget's items and headers.
TEST(SpreadSheet, CursorAddressesDataAndHeadingCells)
{
    CSpreadSheet grid(3);
    grid.SetMaxRows(2);
    setCellText(grid, 2, 1, QStringLiteral("Synonyms"));
    setCellText(grid, 2, 0, QStringLiteral("heading"));
    setCellText(grid, 0, 2, QStringLiteral("B"));

    EXPECT_EQ(cellText(grid, 2, 1), QStringLiteral("Synonyms"));
    // The cursor is one ahead of the model on each axis: cursor (2, 1) is item(0, 1).
    EXPECT_EQ(grid.item(0, 1)->text(), QStringLiteral("Synonyms"));
    // Row 0 of cursor column 2 is the heading of model column 1, not a cell.
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("heading"));
    EXPECT_EQ(cellText(grid, 2, 0), QStringLiteral("heading"));
    EXPECT_EQ(cellText(grid, 0, 2), QStringLiteral("B"));
    EXPECT_EQ(cellText(grid, 0, 1), QStringLiteral("1")) << "unlabelled rows show their number";
    EXPECT_EQ(cellText(grid, 1, 1), QString());
    // The cursor is left on (1, 1), which was never written, so its value reads empty too.
    EXPECT_EQ(grid.GetValue(), QString());
}

// In a grid of 2 columns and 1 row, column 3, row 2 and the two negative positions fall outside
// it. Each write must neither land anywhere nor grow the grid.
TEST(SpreadSheet, CursorOutsideTheGridReadsEmptyAndWritesNothing)
{
    CSpreadSheet grid(2);
    grid.SetMaxRows(1);
    for (const auto &[col, row] : {std::pair{3, 1}, {1, 2}, {-1, 1}, {1, -1}}) {
        setCellText(grid, col, row, QStringLiteral("x"));
        EXPECT_EQ(cellText(grid, col, row), QString()) << col << "," << row;
    }
    // Nothing was written, so no row counts as holding data and the row count is still the one
    // set.
    EXPECT_EQ(grid.GetDataRowCnt(), 0);
    EXPECT_EQ(grid.GetMaxRows(), 1);
}

// GetDataRowCnt is the last row holding text, not the number of rows written. Text only at row 3
// of 5 gives 3.
TEST(SpreadSheet, RowCountAndLastRowWithData)
{
    CSpreadSheet grid(2);
    grid.SetMaxRows(5);
    EXPECT_EQ(grid.GetMaxRows(), 5);
    EXPECT_EQ(grid.GetDataRowCnt(), 0);
    setCellText(grid, 2, 3, QStringLiteral("x"));
    EXPECT_EQ(grid.GetDataRowCnt(), 3);
    grid.SetMaxRows(2);
    // Cutting to 2 rows drops row 3 and its text, so no row holds data.
    EXPECT_EQ(grid.GetDataRowCnt(), 0) << "rows cut off take their text with them";
    // A negative row count is clamped to 0.
    grid.SetMaxRows(-4);
    EXPECT_EQ(grid.GetMaxRows(), 0);
}

TEST(SpreadSheet, ColumnWidthsAndHeadingRowHeight)
{
    CSpreadSheet grid(2);
    grid.SetColWidth(1, 12.5);
    EXPECT_DOUBLE_EQ(grid.GetColWidth(1), 12.5);
    const int charWidth = grid.fontMetrics().averageCharWidth();
    EXPECT_EQ(grid.columnWidth(0), qRound(12.5 * charWidth));

    // Cursor column 0 is the row-heading column, so its width drives the vertical header.
    grid.SetColWidth(0, 0);
    EXPECT_TRUE(grid.verticalHeader()->isHidden()) << "a heading column of width 0 is not shown";
    grid.SetColWidth(0, 3);
    EXPECT_FALSE(grid.verticalHeader()->isHidden());

    // Row 0 height is taken in points. 20 pt at 96 dpi is 20 × 96 / 72 ≈ 26.67, so the heading row
    // is 27 px.
    grid.SetRowHeight(0, 20.0);
    EXPECT_EQ(grid.horizontalHeader()->height(), qRound(20.0 * grid.logicalDpiY() / 72.0));
    // Column 7 is past the two data columns and reads as width 0.
    EXPECT_DOUBLE_EQ(grid.GetColWidth(7), 0.0);
}

// Change fires only for edits arriving through an item, not for SetText through the cursor.
TEST(SpreadSheet, ReportsUserEditsButNotItsOwnWrites)
{
    CSpreadSheet grid(2);
    grid.SetMaxRows(2);
    QSignalSpy changes(&grid, &CSpreadSheet::Change);
    setCellText(grid, 1, 1, QStringLiteral("by code"));
    EXPECT_EQ(changes.count(), 0);

    // An edit committed by the cell editor arrives through the item.
    grid.item(0, 0)->setText(QStringLiteral("typed"));
    ASSERT_EQ(changes.count(), 1);
    // Change reports cursor coordinates, so item(0, 0) comes out as column 1, row 1.
    EXPECT_EQ(changes.at(0).at(0).toInt(), 1);
    EXPECT_EQ(changes.at(0).at(1).toInt(), 1);
}

// SetAction(ActionActiveCell) moves the widget's current cell to the cursor cell: cursor (1, 1)
// becomes model row 0, column 0.
TEST(SpreadSheet, LeaveCellHandlerCanKeepTheActiveCell)
{
    CSpreadSheet grid(2);
    grid.SetMaxRows(3);
    grid.SetCol(1);
    grid.SetRow(1);
    grid.SetAction(CSpreadSheet::ActionActiveCell);
    EXPECT_EQ(grid.currentRow(), 0);

    bool refuse = true;
    QList<QList<int>> leaves;
    // LeaveCell carries the old and new cells in cursor coordinates plus a cancel flag the handler
    // may set.
    QObject::connect(&grid, &CSpreadSheet::LeaveCell,
                     [&](int col, int row, int newCol, int newRow, bool *cancel) {
                         leaves.append({col, row, newCol, newRow});
                         *cancel = refuse;
                     });
    // Model row 2, column 1 is cursor column 2, row 3, as the recorded leave shows.
    grid.setCurrentCell(2, 1);
    ASSERT_EQ(leaves.size(), 1);
    EXPECT_EQ(leaves.at(0), (QList<int>{1, 1, 2, 3}));
    EXPECT_EQ(grid.currentRow(), 0) << "a refused leave keeps the cell";
    EXPECT_EQ(grid.currentColumn(), 0);

    refuse = false;
    // With cancel left false, the same move goes through.
    grid.setCurrentCell(2, 1);
    EXPECT_EQ(grid.currentRow(), 2);
}

// Cursor row 1 of three columns: column 1 is static with heading style, column 2 is locked, column
// 3 is an ordinary text cell.
TEST(SpreadSheet, StaticAndLockedCellsAreNotEditable)
{
    CSpreadSheet grid(3);
    grid.SetMaxRows(1);
    grid.SetRow(1);
    grid.SetCol(1);
    grid.SetCellType(CSpreadSheet::CellTypeStaticText);
    grid.SetHeadingStyle(true);
    grid.SetCol(2);
    grid.SetLock(true);
    grid.SetCol(3);
    grid.SetText(QStringLiteral("free"));

    EXPECT_FALSE(grid.item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.item(0, 0)->font().bold());
    // Cursor column 2 is model column 1; the lock alone takes away its editable flag.
    EXPECT_FALSE(grid.item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.item(0, 2)->flags() & Qt::ItemIsEditable);

    grid.SetCol(2);
    grid.SetLock(false);
    // Unlocking gives the flag back.
    EXPECT_TRUE(grid.item(0, 1)->flags() & Qt::ItemIsEditable);
}

// The combo list is one tab-separated string, and the selection is found from the cell's text:
// "Night" is index 1 of "Day\tNight\tWeekend".
TEST(SpreadSheet, ComboCellsOfferTheirListAndReportTheChoice)
{
    CSpreadSheet grid(2);
    grid.SetMaxRows(1);
    grid.show();
    setCellText(grid, 1, 1, QStringLiteral("Night"));
    grid.SetCellType(CSpreadSheet::CellTypeComboBox);
    grid.SetTypeComboBoxList(QStringLiteral("Day\tNight\tWeekend"));
    EXPECT_EQ(grid.GetTypeComboBoxCount(), 3);
    EXPECT_EQ(grid.GetTypeComboBoxCurSel(), 1);
    grid.SetTypeComboBoxCurSel(2);
    EXPECT_EQ(grid.GetText(), "Weekend");
    // Selecting -1 clears the cell text rather than keeping the old one.
    grid.SetTypeComboBoxCurSel(-1);
    EXPECT_EQ(grid.GetText(), "");
    EXPECT_EQ(grid.GetTypeComboBoxCurSel(), -1);
    // A plain combo cell keeps the editable flag, so the grid can open its combo editor.
    EXPECT_TRUE(grid.item(0, 0)->flags() & Qt::ItemIsEditable);

    // The user picks from a combo box holding the list; the pick is an edit.
    QSignalSpy changes(&grid, &CSpreadSheet::Change);
    grid.editItem(grid.item(0, 0));
    auto *combo = grid.viewport()->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(0);
    QTest::keyClick(combo, Qt::Key_Return);
    // The cell is read only after posted events are drained.
    DrainPostedEvents();
    EXPECT_EQ(cellText(grid, 1, 1), "Day");
    EXPECT_EQ(changes.count(), 1);

    // An editable combo-box cell takes a text of its own too.
    setCellText(grid, 2, 1, QString());
    grid.SetCellType(CSpreadSheet::CellTypeEditComboBox);
    grid.SetTypeComboBoxList(QStringLiteral("997\t2000"));
    grid.editItem(grid.item(0, 1));
    QComboBox *editable = nullptr;
    // Earlier editors may still be children of the viewport, so only a visible combo box is taken;
    // if several are visible, the last one found wins.
    for (QComboBox *candidate : grid.viewport()->findChildren<QComboBox *>())
        if (candidate->isVisible())
            editable = candidate;
    ASSERT_NE(editable, nullptr);
    EXPECT_TRUE(editable->isEditable());
    editable->setEditText(QStringLiteral("2100"));
    QTest::keyClick(editable, Qt::Key_Return);
    DrainPostedEvents();
    EXPECT_EQ(cellText(grid, 2, 1), "2100");
}

// Cells offering the same list share its items; a cell whose list changed
// offers the new one, the next cell opened after it its own again.
TEST(SpreadSheet, ComboCellsOfferTheListTheyHoldNow)
{
    // Every row gets the same two-item list; row 2 is then given three items, so opening each row
    // shows which list its editor uses.
    CSpreadSheet grid(1);
    grid.SetMaxRows(3);
    grid.show();
    for (int row = 1; row <= 3; ++row) {
        grid.SetCol(1);
        grid.SetRow(row);
        grid.SetCellType(CSpreadSheet::CellTypeComboBox);
        grid.SetTypeComboBoxList(QStringLiteral("Day\tNight"));
    }
    grid.SetRow(2);
    grid.SetTypeComboBoxList(QStringLiteral("Day\tNight\tWeekend"));

    // F2 opens the editor on the current cell, which takes the focus, so the viewport's focus
    // widget is the box. Escape closes it unwritten, and processEvents lets it go before the next
    // row opens.
    const auto offered = [&grid](int row) {
        grid.setFocus();
        grid.setCurrentCell(row - 1, 0);
        QTest::keyClick(&grid, Qt::Key_F2);
        QStringList items;
        // The items are read from itemData, which holds each whole item, not the shown text.
        if (auto *combo = qobject_cast<QComboBox *>(grid.viewport()->focusWidget()))
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemData(i).toString();
        QTest::keyClick(grid.viewport()->focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        return items;
    };
    EXPECT_EQ(offered(1), QStringList({"Day", "Night"}));
    EXPECT_EQ(offered(2), QStringList({"Day", "Night", "Weekend"}));
    EXPECT_EQ(offered(3), QStringList({"Day", "Night"}));
}

// The box opens on the cell's item, found by its whole text exactly, and
// offers each item of the list as the list holds it: empty items, a last
// empty item, items differing in case only, and one longer than a cell
// shows (shown cut, kept whole).
TEST(SpreadSheet, ComboCellsOpenOnTheirItemAndOfferEachItemAsTheListHoldsIt)
{
    // An item 50 characters past DisplayText::kLongest, so its shown text is cut but its data must
    // stay whole.
    const QString longItem = QString(DisplayText::kLongest + 50, u'w');
    struct Case {
        QString list;
        QString cell;
        QStringList items;
        int current;
    };
    // The cases trace exact, case-sensitive matching. "Night" is found at index 1, not at "night".
    // An empty cell matches the first empty item, index 1, not the last at 3. The long item is
    // matched whole. "Dusk" matches nothing and gives -1.
    const Case cases[] = {
        {QStringLiteral("night\tNight\tNIGHT"), QStringLiteral("Night"), {"night", "Night", "NIGHT"}, 1},
        {QStringLiteral("a\t\tc\t"), QString(), {"a", "", "c", ""}, 1},
        {QStringLiteral("Day\t") + longItem, longItem, {"Day", longItem}, 1},
        {QStringLiteral("Day\tNight"), QStringLiteral("Dusk"), {"Day", "Night"}, -1},
    };
    for (const Case &c : cases) {
        CSpreadSheet grid(1);
        grid.SetMaxRows(1);
        grid.show();
        setCellText(grid, 1, 1, c.cell);
        grid.SetCellType(CSpreadSheet::CellTypeComboBox);
        grid.SetTypeComboBoxList(c.list);
        grid.setFocus();
        grid.setCurrentCell(0, 0);
        QTest::keyClick(&grid, Qt::Key_F2);
        auto *combo = qobject_cast<QComboBox *>(grid.viewport()->focusWidget());
        ASSERT_NE(combo, nullptr) << c.list.toStdString();
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemData(i).toString();
        EXPECT_EQ(items, c.items) << c.list.toStdString();
        EXPECT_EQ(combo->currentIndex(), c.current) << c.list.toStdString();
        for (int i = 0; i < combo->count(); ++i)
            EXPECT_EQ(combo->itemText(i), DisplayText::Bounded(c.items.value(i))) << c.list.toStdString();
        QTest::keyClick(combo, Qt::Key_Escape);
        QApplication::processEvents();
        // Escape leaves the cell as it was, including a cell whose text is in no item.
        EXPECT_EQ(cellText(grid, 1, 1), c.cell) << c.list.toStdString();
    }
}

// A grid filled a slice at a time is not given all rows of a long list at
// once: at least a screen's, then each row as the fill reaches it; a grid
// filled again keeps the rows it has (none freed to be made again), but no
// more than the new list's.
TEST(SpreadSheet, AGridFilledInSlicesMakesItsRowsAsTheFillReachesThem)
{
    // SetMaxRowsForFill(total) makes a first batch of at least 100 rows and fewer than the total.
    // GrowForFill(row, total) makes sure row exists and never grows past total; asking for a row
    // already there adds none.
    constexpr int kLong = 100000;
    CSpreadSheet grid(2);
    grid.SetMaxRowsForFill(kLong);
    const int first = grid.GetMaxRows();
    EXPECT_GE(first, 100);
    EXPECT_LT(first, kLong);
    grid.GrowForFill(first, kLong);
    EXPECT_EQ(grid.GetMaxRows(), first);
    for (int row = 1; row <= kLong; ++row) {
        grid.GrowForFill(row, kLong);
        ASSERT_GE(grid.GetMaxRows(), row);
        ASSERT_LE(grid.GetMaxRows(), kLong);
    }
    // After the loop every row up to kLong exists, so the last row can hold text.
    setCellText(grid, 1, kLong, QStringLiteral("last"));
    EXPECT_EQ(cellText(grid, 1, kLong), "last");

    // Filling again with the same total keeps the existing rows, and so keeps the text in the last
    // one.
    grid.SetMaxRowsForFill(kLong);
    EXPECT_EQ(grid.GetMaxRows(), kLong);
    EXPECT_EQ(cellText(grid, 1, kLong), "last");
    // A smaller total cuts the grid to exactly that many rows. 0 empties it, and a later 3 builds
    // it back to 3.
    grid.SetMaxRowsForFill(10);
    EXPECT_EQ(grid.GetMaxRows(), 10);
    grid.SetMaxRowsForFill(0);
    EXPECT_EQ(grid.GetMaxRows(), 0);
    grid.SetMaxRowsForFill(3);
    EXPECT_EQ(grid.GetMaxRows(), 3);
}

TEST(SpreadSheet, MultiLineCellsAreReadOnlyWhenLockedAndFitTheirRow)
{
    CSpreadSheet grid(1);
    grid.SetMaxRows(1);
    // Three lines of text, so fitting must make the row taller than one line.
    setCellText(grid, 1, 1, QStringLiteral("Pager\nOutdial\nNight"));
    grid.SetCellType(CSpreadSheet::CellTypeMultiLine);
    grid.SetLock(true);
    EXPECT_FALSE(grid.item(0, 0)->flags() & Qt::ItemIsEditable);
    const int oneLine = grid.rowHeight(0);
    // FitRowHeight takes a cursor row, so 1 is model row 0.
    grid.FitRowHeight(1);
    EXPECT_GT(grid.rowHeight(0), oneLine);
}

TEST(SpreadSheet, PictureAndEnabledState)
{
    CSpreadSheet grid(1);
    grid.SetMaxRows(1);
    grid.SetCol(1);
    grid.SetRow(1);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::green);
    // The icon lands on the cursor cell, model item(0, 0).
    grid.SetTypePictPicture(QIcon(pixmap));
    EXPECT_FALSE(grid.item(0, 0)->icon().isNull());
    grid.SetEnabled(false);
    EXPECT_FALSE(grid.GetEnabled());
}

// A 420 × 200 grid with three data columns. Cursor column 0 at width 4 is the row-heading column,
// and the heading row is 20 pt high.
class SpreadSheetFitting : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_grid.resize(420, 200);
        m_grid.SetColWidth(0, 4);
        m_grid.SetColWidth(1, 6);
        m_grid.SetColWidth(2, 10);
        m_grid.SetRowHeight(0, 20.0);
    }
    // Pixels taken by the heading column and all data columns.
    int usedWidth() const
    {
        // The row-heading column's pixels count against the width like a data column's.
        int used = m_grid.verticalHeader()->width();
        for (int col = 0; col < m_grid.columnCount(); ++col)
            used += m_grid.columnWidth(col);
        return used;
    }
    CSpreadSheetEx m_grid{3};
};

TEST_F(SpreadSheetFitting, LastColumnTakesTheRestOfTheWidth)
{
    // SizeColumns(3, true) sizes columns 1 to 3, taking column 0 into account; RestoreColumnWidth
    // then fits the last column.
    m_grid.SizeColumns(3, true);
    m_grid.RestoreColumnWidth(2);
    // For example, with a 1 px frame the client width is 418 px, so the columns must use between
    // 409 and 418 px.
    const int clientWidth = m_grid.width() - 2 * m_grid.frameWidth();
    EXPECT_LE(usedWidth(), clientWidth);
    EXPECT_GE(usedWidth(), clientWidth - 3 * 3) << "only the grid lines' allowance is left over";

    m_grid.show();
    QApplication::processEvents();
    EXPECT_FALSE(m_grid.horizontalScrollBar()->isVisible());
}

TEST_F(SpreadSheetFitting, ManyRowsLeaveRoomForTheVerticalScrollBar)
{
    // The argument to RestoreColumnWidth is the only thing that differs between the two fits: 200
    // brings the vertical scroll bar in, 2 does not.
    m_grid.SizeColumns(3, true);
    m_grid.RestoreColumnWidth(2);
    const double fewRowsWidth = m_grid.GetColWidth(3);
    m_grid.RestoreColumnWidth(200);
    const double manyRowsWidth = m_grid.GetColWidth(3);

    const int extent = m_grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_grid);
    const double charWidth = m_grid.fontMetrics().averageCharWidth();
    // The gap is in character units, so it is turned back into pixels. With a 16 px scroll bar and
    // 8 px characters the last column loses 2 units, give or take 1.5 px of rounding.
    EXPECT_NEAR((fewRowsWidth - manyRowsWidth) * charWidth, extent, 1.5);

    m_grid.show();
    QApplication::processEvents();
    EXPECT_TRUE(m_grid.verticalScrollBar()->isVisible());
    EXPECT_FALSE(m_grid.horizontalScrollBar()->isVisible());
}

TEST_F(SpreadSheetFitting, SizingLeavesTheScrollBarSettingsAsTheyWere)
{
    // Sizing must hand back both scroll bar settings as they were set before it and leave updates
    // switched on.
    m_grid.SetScrollBars(CSpreadSheet::ScrollBarsHorizontal);
    m_grid.SetScrollBarExtMode(true);
    m_grid.SizeColumns(3, false);
    EXPECT_EQ(m_grid.GetScrollBars(), CSpreadSheet::ScrollBarsHorizontal);
    EXPECT_TRUE(m_grid.GetScrollBarExtMode());
    EXPECT_TRUE(m_grid.updatesEnabled());
}

TEST_F(SpreadSheetFitting, WithoutColumnZeroItsWidthIsNotSubtracted)
{
    m_grid.SizeColumns(3, true);
    m_grid.RestoreColumnWidth(1);
    const double withZero = m_grid.GetColWidth(3);
    // Passing false leaves column 0's width out of what is taken from the total, so the last
    // column gains it.
    m_grid.SizeColumns(3, false);
    m_grid.RestoreColumnWidth(1);
    const double withoutZero = m_grid.GetColWidth(3);
    float allowance = 0;
    // TwipsToColWidth turns 30 twips into column units and hands the result back through the
    // pointer; this is the extra amount expected besides column 0's 4 units.
    m_grid.TwipsToColWidth(30, &allowance);
    EXPECT_NEAR(withoutZero - withZero, 4 + allowance, 1e-3);
}

// EditActiveCell opens an editor on the active cell, which SetAction(ActionActiveCell) has first
// set from the cursor.
TEST(SpreadSheet, EditingTheActiveCellOpensItsEditorUnlessTheCellIsStatic)
{
    CSpreadSheet grid(2);
    grid.SetMaxRows(1);
    grid.SetRow(1);
    grid.SetCol(1);
    grid.SetCellType(CSpreadSheet::CellTypeStaticText);
    grid.SetCol(2);
    grid.SetText(QString());
    grid.show();
    QSignalSpy changes(&grid, &CSpreadSheet::Change);

    grid.SetCol(1);
    grid.SetAction(CSpreadSheet::ActionActiveCell);
    grid.EditActiveCell();
    // Cursor column 1 is static text, so no line edit appears.
    EXPECT_EQ(grid.findChild<QLineEdit *>(), nullptr);

    grid.SetCol(2);
    grid.SetAction(CSpreadSheet::ActionActiveCell);
    grid.EditActiveCell();
    auto *editor = grid.findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Main Office"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the key has been handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(cellText(grid, 2, 1), "Main Office");
    ASSERT_EQ(changes.count(), 1);
    // Only the text cell in column 2 reports a change.
    EXPECT_EQ(changes.at(0).at(0).toInt(), 2);
}
