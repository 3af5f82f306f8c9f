// Fitting the last column of the grid: see spreadsheetex.h for why two widths
// are kept.
#include "admin/widgets/spreadsheetex.h"

#include <cstdlib>

namespace {
// The room each column's grid line takes, in twips.
constexpr int ColumnAllowanceTwips = 30;
} // namespace

CSpreadSheetEx::CSpreadSheetEx(int dataColumns, QWidget *parent) : CSpreadSheet(dataColumns, parent) {}

// SizeColumns must run before either RestoreColumnWidth call, because those read m_lastCol and the
// two client-width and last-column-width pairs stored here. It saves the scroll-bar settings it
// changes and puts them back at the end.
void CSpreadSheetEx::SizeColumns(int lastCol, bool includeColZero)
{
    m_lastCol = lastCol;
    float sum = 0;
    int count = 0;
    // The loop sums the widths of the columns before lastCol, starting from column 0 only when
    // asked, and counts them because each summed column costs one allowance; for example, lastCol
    // 3 without column zero sums columns 1 and 2, so count is 2.
    for (int col = includeColZero ? 0 : 1; col < lastCol; ++col, ++count)
        sum += float(GetColWidth(col));
    float allowance = 0;
    TwipsToColWidth(ColumnAllowanceTwips, &allowance);

    const int savedScrollBars = GetScrollBars();
    const bool savedWhenNeeded = GetScrollBarExtMode();
    int height = 0;

    // With the scroll bars off, the client area is the widest the grid can offer.
    SetScrollBars(ScrollBarsNone);
    GetClientArea(&m_clientWidth1, &height);
    m_lastColWidth1 = lastColumnWidth(m_clientWidth1, sum, allowance, count);

    SetScrollBars(ScrollBarsVertical);
    SetScrollBarExtMode(false);
    GetClientArea(&m_clientWidth2, &height);
    m_lastColWidth2 = lastColumnWidth(m_clientWidth2, sum, allowance, count);

    SetScrollBars(savedScrollBars);
    SetScrollBarExtMode(savedWhenNeeded);
    SetReDraw(true);
}

void CSpreadSheetEx::RestoreColumnWidth(int rowCount)
{
    SetMaxRows(rowCount);
    restoreLastColumnWidth();
}

void CSpreadSheetEx::RestoreColumnWidthForFill(int rowCount)
{
    SetMaxRowsForFill(rowCount);
    restoreLastColumnWidth();
}

void CSpreadSheetEx::restoreLastColumnWidth()
{
    int width = 0;
    int height = 0;
    GetClientArea(&width, &height);
    // On a tie the second measurement wins; for example, with stored widths 500 and 483 and a
    // current width of 483, the second last-column width is applied.
    const bool nearerFirst = std::abs(width - m_clientWidth1) < std::abs(width - m_clientWidth2);
    SetColWidth(m_lastCol, nearerFirst ? m_lastColWidth1 : m_lastColWidth2);
}

float CSpreadSheetEx::lastColumnWidth(int clientWidth, float sum, float allowance, int count) const
{
    float converted = 0;
    TwipsToColWidth(clientWidth, &converted);
    // For example, a converted width of 100 with summed widths of 70, an allowance of 0.5 and
    // count 2 gives 100 - 70 - 1 = 29.
    return converted - sum - allowance * float(count);
}
