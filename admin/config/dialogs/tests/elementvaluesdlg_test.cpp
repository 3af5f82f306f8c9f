// The Element Values dialog's ways out: an element typed (into a cell still
// open, or taken), added, moved or deleted is not dropped without a word.
// Cancel, Escape and the close box ask "Discard changes?" as the dialog's
// siblings do; its Cancel keeps the dialog with the edit, its OK lets the
// dialog go with the list as it came. A list moved back to what it was, or
// a cell typed back to its text, holds nothing and closes at once. OK takes
// what is typed into a cell still open.
#include "admin/config/dialogs/addlistelementdlg.h"
#include "admin/config/dialogs/elementvaluesdlg.h"
#include "admin/testsupport/appshelltestbase.h"
#include "admin/widgets/spreadsheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

const QString kGiven = QStringLiteral("a {b c}  d");
const QString kDiscardChanges = QStringLiteral("Discard changes?");

enum class Edit { TypedIntoOpenCell, CellTyped, Added, MovedUp, Deleted, MovedUpAndBack, TypedBackOpen };
enum class Way { CancelButton, EscapeKey, CloseBox };

struct Row {
    Edit edit;
    Way way;
};

const char *nameOf(Edit edit)
{
    switch (edit) {
    case Edit::TypedIntoOpenCell:
        return "TypedIntoACellLeftOpen";
    case Edit::CellTyped:
        return "CellTyped";
    case Edit::Added:
        return "Added";
    case Edit::MovedUp:
        return "MovedUp";
    case Edit::Deleted:
        return "Deleted";
    case Edit::MovedUpAndBack:
        return "MovedUpAndBack";
    case Edit::TypedBackOpen:
        return "TypedBackToItsTextInACellLeftOpen";
    }
    return "";
}

const char *nameOf(Way way)
{
    switch (way) {
    case Way::CancelButton:
        return "CancelButton";
    case Way::EscapeKey:
        return "EscapeKey";
    case Way::CloseBox:
        return "CloseBox";
    }
    return "";
}

std::string rowName(const Row &row)
{
    return std::string(nameOf(row.edit)) + "_" + nameOf(row.way);
}

void PrintTo(const Row &row, std::ostream *out)
{
    *out << rowName(row);
}

// The elements each edit leaves.
QStringList editedElements(Edit edit)
{
    switch (edit) {
    case Edit::TypedIntoOpenCell:
    case Edit::CellTyped:
        return {"a", "x y", "d"};
    case Edit::Added:
        return {"a", "new", "b c", "d"};
    case Edit::MovedUp:
        return {"b c", "a", "d"};
    case Edit::Deleted:
        return {"a", "d"};
    case Edit::MovedUpAndBack:
    case Edit::TypedBackOpen:
        break;
    }
    return {"a", "b c", "d"};
}

bool holdsChange(Edit edit)
{
    return edit != Edit::MovedUpAndBack && edit != Edit::TypedBackOpen;
}

std::vector<Row> allRows()
{
    std::vector<Row> rows;
    for (Edit edit : {Edit::TypedIntoOpenCell, Edit::CellTyped, Edit::Added, Edit::MovedUp, Edit::Deleted,
                      Edit::MovedUpAndBack, Edit::TypedBackOpen}) {
        for (Way way : {Way::CancelButton, Way::EscapeKey, Way::CloseBox}) {
            // Escape pressed in an open cell takes back what was typed
            // there, as in every grid: it is no way out of the dialog.
            if (way == Way::EscapeKey && (edit == Edit::TypedIntoOpenCell || edit == Edit::TypedBackOpen))
                continue;
            rows.push_back({edit, way});
        }
    }
    return rows;
}

void click(CDialog *dialog, int id)
{
    QTest::mouseClick(dialog->GetDlgItem<QPushButton>(id), Qt::LeftButton);
}

class ElementValuesWaysOut : public AppShellTestBase, public testing::WithParamInterface<Row> {
protected:
    // The cell's editor opened with F2, as the administrator does.
    static QLineEdit *openCell(CSpreadSheet *grid, int row)
    {
        grid->setFocus();
        grid->setCurrentCell(row - 1, 0);
        QTest::keyClick(grid, Qt::Key_F2);
        return qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    }
    void makeEdit(CElementValuesDlg *dialog)
    {
        CSpreadSheet *grid = dialog->Grid();
        switch (GetParam().edit) {
        case Edit::TypedIntoOpenCell:
        case Edit::CellTyped:
        case Edit::TypedBackOpen: {
            QLineEdit *editor = openCell(grid, 2);
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, GetParam().edit == Edit::TypedBackOpen ? QStringLiteral("b c")
                                                                            : QStringLiteral("x y"));
            if (GetParam().edit == Edit::CellTyped) {
                QTest::keyClick(editor, Qt::Key_Return);
                ASSERT_TRUE(WaitFor([grid] { return !grid->IsEditing(); }));
            }
            return;
        }
        case Edit::Added:
            grid->setCurrentCell(1, 0);
            m_dialogs.on<CAddListElementDlg>([](CAddListElementDlg *add) {
                QTest::keyClicks(add->GetDlgItem<QLineEdit>(CAddListElementDlg::IDC_ELEMENT), "new");
                click(add, IDOK);
            });
            click(dialog, CElementValuesDlg::IDC_ADD);
            return;
        case Edit::MovedUp:
        case Edit::MovedUpAndBack:
            grid->setCurrentCell(1, 0);
            click(dialog, CElementValuesDlg::IDC_MOVE_UP);
            if (GetParam().edit == Edit::MovedUpAndBack)
                click(dialog, CElementValuesDlg::IDC_MOVE_DOWN);
            return;
        case Edit::Deleted:
            grid->setCurrentCell(1, 0);
            click(dialog, CElementValuesDlg::IDC_DELETE);
            return;
        }
    }
    // The elements the dialog shows, what an open cell holds among them.
    static QStringList shownElements(CElementValuesDlg *dialog)
    {
        QStringList elements = dialog->Elements();
        CSpreadSheet *grid = dialog->Grid();
        if (auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex())))
            elements[grid->currentRow()] = editor->text();
        return elements;
    }
    static void leave(CElementValuesDlg *dialog)
    {
        switch (GetParam().way) {
        case Way::CancelButton:
            click(dialog, IDCANCEL);
            return;
        case Way::EscapeKey:
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
            return;
        case Way::CloseBox:
            dialog->windowHandle()->close();
            return;
        }
    }
};

TEST_P(ElementValuesWaysOut, AskBeforeAnEditIsDroppedAndKeepTheDialogOnCancel)
{
    const Edit edit = GetParam().edit;
    CElementValuesDlg dialog(nullptr, kGiven);
    bool ran = false;
    // In the dialog's loop once the step is done, so that the dialogs it
    // opens take their own steps.
    m_dialogs.on<CElementValuesDlg>([&](CElementValuesDlg *d) {
        QTimer::singleShot(0, d, [&, d] {
            ran = true;
            ASSERT_NO_FATAL_FAILURE(makeEdit(d));
            if (holdsChange(edit)) {
                // Kept: the question's Cancel.
                m_boxes->answer(IDCANCEL);
                leave(d);
                EXPECT_EQ(m_boxes->texts(), QStringList{kDiscardChanges});
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(shownElements(d), editedElements(edit));
                // Then let go: the question's OK.
                m_boxes->answer(IDOK);
            }
            leave(d);
        });
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(ran);
    EXPECT_EQ(m_boxes->texts(),
              holdsChange(edit) ? QStringList({kDiscardChanges, kDiscardChanges}) : QStringList());
    EXPECT_EQ(dialog.m_strList, kGiven);
}

INSTANTIATE_TEST_SUITE_P(Edits, ElementValuesWaysOut, testing::ValuesIn(allRows()),
                         [](const testing::TestParamInfo<Row> &info) { return rowName(info.param); });

// OK takes what is typed into a cell still open, an emptied cell's row
// gone with it, and hands the list back patched.
class ElementValuesOk : public AppShellTestBase {};

TEST_F(ElementValuesOk, TakesWhatIsTypedIntoACellStillOpen)
{
    for (const auto &[typed, expected] : {std::pair{"x y", "a {x y}  d"}, std::pair{"", "a  d"}}) {
        SCOPED_TRACE(typed);
        CElementValuesDlg dialog(nullptr, kGiven);
        m_dialogs.on<CElementValuesDlg>([typed](CElementValuesDlg *d) {
            CSpreadSheet *grid = d->Grid();
            grid->setFocus();
            grid->setCurrentCell(1, 0);
            QTest::keyClick(grid, Qt::Key_F2);
            auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            if (*typed)
                QTest::keyClicks(editor, typed);
            else
                QTest::keyClick(editor, Qt::Key_Delete);
            click(d, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_strList, QString::fromUtf8(expected));
    }
}

} // namespace
