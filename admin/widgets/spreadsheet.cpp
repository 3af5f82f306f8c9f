// The cell grid on a QTableWidget. Spreadsheet row 0 lives in the horizontal
// header and column 0 in the vertical header, so a data cell (col, row) is the
// table item (row - 1, col - 1). The cell cursor (SetCol/SetRow) is separate
// from the active cell the user moves, as callers expect: they aim the cursor
// at cells they fill without moving the user's selection.
#include "admin/widgets/spreadsheet.h"

#include "admin/widgets/boundedtextdelegate.h"
#include "platform/mfc/valuefield.h"
#include "platform/strings/displaytext.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Item data roles of our own, beside Qt's.
constexpr int CellTypeRole = Qt::UserRole + 1;
constexpr int LockRole = Qt::UserRole + 2;
constexpr int ComboListRole = Qt::UserRole + 3;

constexpr double TwipsPerInch = 1440.0;
constexpr double PointsPerInch = 72.0;
constexpr double DefaultColWidth = 9.0;
constexpr double DefaultHeadingColWidth = 4.0;

bool isComboType(int type)
{
    return type == CSpreadSheet::CellTypeComboBox || type == CSpreadSheet::CellTypeEditComboBox;
}

void applyEditability(QTableWidgetItem *item)
{
    const int type = item->data(CellTypeRole).toInt();
    const bool editable = type != CSpreadSheet::CellTypeStaticText && !item->data(LockRole).toBool();
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
}

QStringList comboItems(const QString &list)
{
    return list.isEmpty() ? QStringList() : list.split(u'\t');
}

QStringList comboItems(const QModelIndex &index)
{
    return comboItems(index.data(ComboListRole).toString());
}

// The items of a combo-box cell's list as its box offers them: each shows
// a bounded text and keeps the whole one as its data. Items are found by
// where each starts in the list's text, and a string is made of one only
// when it is shown or asked for: a box on a list of many thousand items
// opens, and finds its current item, without making them all.
class ComboItemsModel : public QAbstractListModel {
public:
    explicit ComboItemsModel(const QString &list) : m_list(list), m_starts(itemStarts(list)) {}
    // The cell's list text the items were taken from.
    const QString &List() const { return m_list; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_starts.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || size_t(index.row()) >= m_starts.size())
            return {};
        if (role == Qt::DisplayRole)
            return DisplayText::Bounded(item(index.row()).toString());
        if (role == Qt::UserRole)
            return item(index.row()).toString();
        return {};
    }

    // Letters typed into a closed box look for the next item that starts
    // with them. Its whole text starts as its shown text does up to the
    // bound, so the search goes over the whole texts as they are, instead
    // of making every item's shown text to compare it. The box's own search
    // for its current item asks for a whole text exactly.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits,
                          Qt::MatchFlags flags) const override
    {
        const Qt::MatchFlags how = flags & Qt::MatchTypeMask;
        const QString text = value.toString();
        const bool wholeText = role == Qt::UserRole && how == Qt::MatchExactly &&
                               value.typeId() == QMetaType::QString;
        const bool shownText = role == Qt::DisplayRole &&
                               (how == Qt::MatchStartsWith || how == Qt::MatchFixedString) &&
                               text.size() < DisplayText::kLongest;
        if (!start.isValid() || (!wholeText && !shownText))
            return QAbstractListModel::match(start, role, value, hits, flags);
        const Qt::CaseSensitivity cs = flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const auto matches = [&](QStringView item) {
            if (wholeText)
                return item == text;
            return how == Qt::MatchStartsWith ? item.startsWith(text, cs)
                                              : item.size() == text.size() && item.startsWith(text, cs);
        };
        QModelIndexList found;
        const int count = rowCount();
        const int first = start.row();
        const int last = flags & Qt::MatchWrap ? first + count : count;
        for (int r = first; r < last && (hits < 0 || found.size() < hits); ++r)
            if (matches(item(r % count)))
                found.append(index(r % count));
        return found;
    }

private:
    static std::vector<qsizetype> itemStarts(const QString &list)
    {
        std::vector<qsizetype> starts;
        if (list.isEmpty())
            return starts;
        starts.push_back(0);
        for (qsizetype tab = list.indexOf(u'\t'); tab >= 0; tab = list.indexOf(u'\t', tab + 1))
            starts.push_back(tab + 1);
        return starts;
    }

    QStringView item(int row) const
    {
        const qsizetype begin = m_starts[size_t(row)];
        const qsizetype end = size_t(row) + 1 < m_starts.size() ? m_starts[size_t(row) + 1] - 1 : m_list.size();
        return QStringView(m_list).sliced(begin, end - begin);
    }

    QString m_list;
    std::vector<qsizetype> m_starts;
};

// Combo-box cells edit in a combo box of their items; the others in a line
// edit of the grid's look. A cell shows a bounded part of a long text; the
// cell keeps the whole.
class CellDelegate : public CBoundedTextDelegate {
public:
    using CBoundedTextDelegate::CBoundedTextDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const int type = index.data(CellTypeRole).toInt();
        if (!isComboType(type)) {
            // Not Qt's own cell editor, which measures its whole text on
            // every key to grow with it: on a long value that doubles what
            // a key costs.
            auto *line = new QLineEdit(parent);
            line->setFrame(line->style()->styleHint(QStyle::SH_ItemView_DrawDelegateFrame, nullptr, line));
            return line;
        }
        auto *combo = new QComboBox(parent);
        if (type == CSpreadSheet::CellTypeEditComboBox) {
            // An editable box adds what is typed to its items, so it keeps
            // a list of its own.
            for (const QString &item : comboItems(index))
                combo->addItem(DisplayText::Bounded(item), item);
            combo->setEditable(true);
            return combo;
        }
        // The others share the items while the cells offer the same list
        // (every voice port offers the site's methods, which may be many
        // thousand), and nothing measures every item: not the box, not its
        // list, and not the list's width, since it drops below the box as a
        // list on Windows does rather than as a popup as wide as its
        // widest item.
        combo->setModel(offeredItems(index));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        if (auto *list = qobject_cast<QListView *>(combo->view()))
            list->setUniformItemSizes(true);
        combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The cell's whole value, as every field shows a value (bounded
        // and read-only when too long to edit).
        const QString text = index.data(Qt::DisplayRole).toString();
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            return ValueField::Show(line, text);
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo)
            return QStyledItemDelegate::setEditorData(editor, index);
        combo->setCurrentIndex(combo->findData(text, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (combo->isEditable())
            ValueField::Show(combo->lineEdit(), text);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo) {
            // A cell opened and left as it was changes nothing, one that
            // never held a text among them; nor one too long to edit.
            const auto *line = qobject_cast<QLineEdit *>(editor);
            if (line && (ValueField::IsBounded(line) || line->text() == index.data(Qt::DisplayRole).toString()))
                return;
            return QStyledItemDelegate::setModelData(editor, model, index);
        }
        // A box opened on a text none of its items holds, and left without
        // a choice, changes nothing; nor one whose text is too long to edit.
        if ((!combo->isEditable() && combo->currentIndex() < 0) || ValueField::IsBounded(combo->lineEdit()))
            return;
        const QString text = chosenText(combo);
        if (text != index.data(Qt::DisplayRole).toString())
            model->setData(index, text, Qt::EditRole);
    }

private:
    ComboItemsModel *offeredItems(const QModelIndex &index) const
    {
        const QString list = index.data(ComboListRole).toString();
        if (!m_offered || m_offered->List() != list)
            m_offered = std::make_unique<ComboItemsModel>(list);
        return m_offered.get();
    }

    // The whole text of the item chosen, or what was typed in its place (an
    // editable box adds a typed text as an item of its own, without data).
    static QString chosenText(const QComboBox *combo)
    {
        const int chosen = combo->currentIndex();
        const QVariant whole = combo->itemData(chosen);
        if (chosen >= 0 && whole.isValid() && combo->itemText(chosen) == combo->currentText())
            return whole.toString();
        return combo->currentText();
    }

    // The items of the last non-editable box opened. A box still open on
    // a list replaced here lets go of it as Qt's boxes do of a deleted model.
    mutable std::unique_ptr<ComboItemsModel> m_offered;
};

} // namespace

CSpreadSheet::CSpreadSheet(int dataColumns, QWidget *parent) : QTableWidget(0, 0, parent)
{
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    SetMaxCols(dataColumns);
    SetColWidth(0, DefaultHeadingColWidth);
    applyScrollBarPolicies();

    setItemDelegate(new CellDelegate(this));
    connect(this, &QTableWidget::itemChanged, this, &CSpreadSheet::onItemChanged);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CSpreadSheet::onSectionResized);
    connect(this, &QTableWidget::cellClicked, this,
            [this](int row, int column) { emit Click(column + 1, row + 1); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit Click(column + 1, 0); });
}

void CSpreadSheet::SetCol(int col)
{
    m_col = col;
}

void CSpreadSheet::SetRow(int row)
{
    m_row = row;
}

QString CSpreadSheet::GetText() const
{
    if (m_row == 0 && m_col == 0)
        return m_cornerText;
    if (m_row == 0 && m_col >= 1 && m_col <= columnCount()) {
        const QTableWidgetItem *heading = horizontalHeaderItem(m_col - 1);
        return heading ? heading->text() : QString();
    }
    if (m_col == 0 && m_row >= 1 && m_row <= rowCount()) {
        const QTableWidgetItem *heading = verticalHeaderItem(m_row - 1);
        return heading ? heading->text() : QString::number(m_row);
    }
    const QTableWidgetItem *cell = cursorItem(false);
    return cell ? cell->text() : QString();
}

void CSpreadSheet::SetText(const QString &text)
{
    const QScopedValueRollback guard(m_changingByCode, true);
    if (m_row == 0 && m_col == 0) {
        m_cornerText = text;
    } else if (m_row == 0 && m_col >= 1 && m_col <= columnCount()) {
        setHorizontalHeaderItem(m_col - 1, new QTableWidgetItem(text));
    } else if (m_col == 0 && m_row >= 1 && m_row <= rowCount()) {
        setVerticalHeaderItem(m_row - 1, new QTableWidgetItem(text));
    } else if (QTableWidgetItem *cell = cursorItem(true)) {
        cell->setText(text);
    }
}

void CSpreadSheet::SetMaxRows(int rows)
{
    setRowCount(qMax(0, rows));
}

void CSpreadSheet::SetMaxRowsForFill(int rows)
{
    // More rows than any screen shows.
    constexpr int kRowsGivenAtOnce = 1000;
    SetMaxRows(std::max(std::min(rows, kRowsGivenAtOnce), std::min(rowCount(), rows)));
}

void CSpreadSheet::GrowForFill(int row, int rows)
{
    // Each step costs a pass over the rows already there: few steps, each
    // a small part of a fill's slice.
    constexpr int kRowsAddedAtOnce = 5000;
    if (row > rowCount())
        SetMaxRows(std::min(rows, row - 1 + kRowsAddedAtOnce));
}

void CSpreadSheet::SetMaxCols(int cols)
{
    const int oldCount = columnCount();
    setColumnCount(qMax(0, cols));
    m_colWidths.resize(columnCount() + 1);
    for (int col = oldCount + 1; col <= columnCount(); ++col)
        SetColWidth(col, DefaultColWidth);
}

int CSpreadSheet::GetDataRowCnt() const
{
    for (int row = rowCount() - 1; row >= 0; --row) {
        for (int col = 0; col < columnCount(); ++col) {
            const QTableWidgetItem *cell = item(row, col);
            if (cell && !cell->text().isEmpty())
                return row + 1;
        }
    }
    return 0;
}

double CSpreadSheet::GetColWidth(int col) const
{
    return col >= 0 && col < m_colWidths.size() ? m_colWidths[col] : 0.0;
}

void CSpreadSheet::SetColWidth(int col, double width)
{
    if (col < 0 || col >= m_colWidths.size() || width < 0)
        return;
    const QScopedValueRollback guard(m_settingWidth, true);
    m_colWidths[col] = width;
    const int pixels = pixelsForWidth(width);
    if (col == 0) {
        verticalHeader()->setFixedWidth(pixels);
        verticalHeader()->setVisible(pixels > 0);
    } else {
        setColumnWidth(col - 1, pixels);
    }
}

void CSpreadSheet::SetRowHeight(int row, double points)
{
    if (row < 0 || row > rowCount() || points < 0)
        return;
    const int pixels = qRound(points * logicalDpiY() / PointsPerInch);
    if (row == 0)
        horizontalHeader()->setFixedHeight(pixels);
    else
        setRowHeight(row - 1, pixels);
}

void CSpreadSheet::GetClientArea(int *width, int *height) const
{
    Q_ASSERT(width && height);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int clientWidth = QTableWidget::width() - 2 * frameWidth();
    int clientHeight = QTableWidget::height() - 2 * frameWidth();
    if (horizontalBarShown())
        clientHeight -= extent;
    if (verticalBarShown(clientHeight))
        clientWidth -= extent;
    *width = qRound(qMax(0, clientWidth) * TwipsPerInch / logicalDpiX());
    *height = qRound(qMax(0, clientHeight) * TwipsPerInch / logicalDpiY());
}

void CSpreadSheet::TwipsToColWidth(int twips, float *colWidth) const
{
    Q_ASSERT(colWidth);
    *colWidth = float(twips * logicalDpiX() / TwipsPerInch / characterWidth());
}

void CSpreadSheet::SetScrollBars(int mode)
{
    Q_ASSERT(mode >= ScrollBarsNone && mode <= ScrollBarsBoth);
    m_scrollBars = mode & ScrollBarsBoth;
    applyScrollBarPolicies();
}

void CSpreadSheet::SetScrollBarExtMode(bool whenNeeded)
{
    m_scrollBarsWhenNeeded = whenNeeded;
    applyScrollBarPolicies();
}

void CSpreadSheet::SetAction(short action)
{
    Q_ASSERT(action == ActionActiveCell);
    if (action != ActionActiveCell || !isDataCell(m_col, m_row))
        return;
    setCurrentCell(m_row - 1, m_col - 1);
    scrollToItem(cursorItem(true));
}

void CSpreadSheet::EditActiveCell()
{
    const QModelIndex active = currentIndex();
    if (!active.isValid())
        return;
    setFocus();
    edit(active);
}

QWidget *CSpreadSheet::openEditor() const
{
    if (!IsEditing())
        return nullptr;
    QWidget *editor = indexWidget(currentIndex());
    return editor && editor != this ? editor : nullptr;
}

std::optional<QString> CSpreadSheet::typedText() const
{
    QWidget *editor = openEditor();
    if (!editor)
        return std::nullopt;
    // The cell's delegate writes what it would take into a copy of the
    // cell, whatever its kind of editor and its rule of what counts as a
    // choice.
    const QModelIndex active = currentIndex();
    QStandardItemModel copy(1, 1);
    const QModelIndex cell = copy.index(0, 0);
    const QString shown = active.data(Qt::DisplayRole).toString();
    for (const int role : {int(Qt::DisplayRole), CellTypeRole, LockRole, ComboListRole})
        copy.setData(cell, active.data(role), role);
    itemDelegateForIndex(active)->setModelData(editor, &copy, cell);
    const QString written = cell.data(Qt::DisplayRole).toString();
    if (written == shown)
        return std::nullopt;
    return written;
}

bool CSpreadSheet::HoldsTypedText() const
{
    return typedText().has_value();
}

bool CSpreadSheet::TakeTypedText()
{
    QWidget *editor = openEditor();
    if (!editor)
        return true;
    const std::optional<QString> typed = typedText();
    const QPersistentModelIndex cell = currentIndex();
    const QString before = cell.data(Qt::DisplayRole).toString();
    if (typed)
        commitData(editor);
    // The check that ran on the commit may have closed the editor already.
    if (indexWidget(cell) == editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    // A check that refuses puts back what the cell held; one that takes the
    // text may spell it its own way.
    return !typed || !cell.isValid() || cell.data(Qt::DisplayRole).toString() != before;
}

void CSpreadSheet::SetCellType(short type)
{
    Q_ASSERT(type == CellTypeEdit || type == CellTypeStaticText || isComboType(type) ||
             type == CellTypeMultiLine);
    const QScopedValueRollback guard(m_changingByCode, true);
    if (QTableWidgetItem *cell = cursorItem(true)) {
        cell->setData(CellTypeRole, int(type));
        applyEditability(cell);
    }
}

void CSpreadSheet::SetTypeComboBoxList(const QString &items)
{
    const QScopedValueRollback guard(m_changingByCode, true);
    if (QTableWidgetItem *cell = cursorItem(true))
        cell->setData(ComboListRole, items);
}

QString CSpreadSheet::GetTypeComboBoxList() const
{
    const QTableWidgetItem *cell = cursorItem(false);
    return cell ? cell->data(ComboListRole).toString() : QString();
}

int CSpreadSheet::GetTypeComboBoxCurSel() const
{
    const QTableWidgetItem *cell = cursorItem(false);
    if (!cell)
        return -1;
    return int(comboItems(indexFromItem(cell)).indexOf(cell->text()));
}

void CSpreadSheet::SetTypeComboBoxCurSel(int index)
{
    QTableWidgetItem *cell = cursorItem(true);
    if (!cell)
        return;
    const QStringList items = comboItems(indexFromItem(cell));
    SetText(index >= 0 && index < items.size() ? items[index] : QString());
}

int CSpreadSheet::GetTypeComboBoxCount() const
{
    const QTableWidgetItem *cell = cursorItem(false);
    return cell ? int(comboItems(indexFromItem(cell)).size()) : 0;
}

void CSpreadSheet::FitRowHeight(int row)
{
    if (row >= 1 && row <= rowCount())
        resizeRowToContents(row - 1);
}

void CSpreadSheet::SetLock(bool locked)
{
    const QScopedValueRollback guard(m_changingByCode, true);
    if (QTableWidgetItem *cell = cursorItem(true)) {
        cell->setData(LockRole, locked);
        applyEditability(cell);
    }
}

void CSpreadSheet::SetHeadingStyle(bool heading)
{
    const QScopedValueRollback guard(m_changingByCode, true);
    if (QTableWidgetItem *cell = cursorItem(true)) {
        QFont bold = font();
        bold.setBold(heading);
        cell->setFont(bold);
        cell->setBackground(heading ? palette().button() : QBrush());
    }
}

void CSpreadSheet::SetTypePictPicture(const QIcon &picture)
{
    const QScopedValueRollback guard(m_changingByCode, true);
    if (QTableWidgetItem *cell = cursorItem(true))
        cell->setIcon(picture);
}

void CSpreadSheet::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableWidget::currentChanged(current, previous);
    if (m_leavingCell || !previous.isValid() || !current.isValid())
        return;
    bool cancel = false;
    emit LeaveCell(previous.column() + 1, previous.row() + 1, current.column() + 1, current.row() + 1,
                   &cancel);
    if (cancel) {
        const QScopedValueRollback guard(m_leavingCell, true);
        selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
    }
}

QTableWidgetItem *CSpreadSheet::cursorItem(bool create) const
{
    if (!isDataCell(m_col, m_row))
        return nullptr;
    QTableWidgetItem *cell = item(m_row - 1, m_col - 1);
    if (!cell && create) {
        cell = new QTableWidgetItem;
        cell->setData(CellTypeRole, int(CellTypeEdit));
        // The table takes the item; the const is the accessor's, not the grid's.
        const_cast<CSpreadSheet *>(this)->setItem(m_row - 1, m_col - 1, cell);
    }
    return cell;
}

bool CSpreadSheet::isDataCell(int col, int row) const
{
    return col >= 1 && col <= columnCount() && row >= 1 && row <= rowCount();
}

double CSpreadSheet::characterWidth() const
{
    return qMax(1, fontMetrics().averageCharWidth());
}

int CSpreadSheet::pixelsForWidth(double width) const
{
    return qRound(width * characterWidth());
}

bool CSpreadSheet::verticalBarShown(int clientHeight) const
{
    if (!(m_scrollBars & ScrollBarsVertical))
        return false;
    if (!m_scrollBarsWhenNeeded)
        return true;
    int contentHeight = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    for (int row = 0; row < rowCount(); ++row)
        contentHeight += rowHeight(row);
    return contentHeight > clientHeight;
}

bool CSpreadSheet::horizontalBarShown() const
{
    if (!(m_scrollBars & ScrollBarsHorizontal))
        return false;
    if (!m_scrollBarsWhenNeeded)
        return true;
    int contentWidth = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    for (int col = 0; col < columnCount(); ++col)
        contentWidth += columnWidth(col);
    return contentWidth > QTableWidget::width() - 2 * frameWidth();
}

void CSpreadSheet::applyScrollBarPolicies()
{
    const auto policy = [this](bool wanted) {
        if (!wanted)
            return Qt::ScrollBarAlwaysOff;
        return m_scrollBarsWhenNeeded ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    };
    setHorizontalScrollBarPolicy(policy(m_scrollBars & ScrollBarsHorizontal));
    setVerticalScrollBarPolicy(policy(m_scrollBars & ScrollBarsVertical));
}

void CSpreadSheet::onItemChanged(QTableWidgetItem *item)
{
    if (!m_changingByCode)
        emit Change(item->column() + 1, item->row() + 1);
}

void CSpreadSheet::onSectionResized(int section, int, int newSize)
{
    // Keep a width the user dragged, so GetColWidth reports what is shown.
    if (!m_settingWidth && section + 1 < m_colWidths.size())
        m_colWidths[section + 1] = newSize / characterWidth();
}
