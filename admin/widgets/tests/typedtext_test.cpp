// What is typed is an edit from the first key: a window's open cell editor
// holds typed text once it holds what its cell does not, taking it in runs
// the cell's check as leaving the cell does, and a cell opened and left
// without a choice is no edit. A cell holds the server's value whole, and
// a field with a limit of its own says so when a key past it is not taken.
#include "admin/widgets/spreadsheet.h"
#include "admin/widgets/typedtext.h"

#include "platform/msgbox/messageboxscript.h"
#include "platform/testsupport/eventdrain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window holding a grid of one row: a text cell, a combo cell and an
// editable combo cell.
class TypedTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&m_window);
        m_grid = new CSpreadSheet(3, &m_window);
        layout->addWidget(m_grid);
        m_elsewhere = new QLineEdit(&m_window);
        layout->addWidget(m_elsewhere);
        m_grid->SetMaxRows(2);
        setCell(1, 1, QStringLiteral("2001"));
        setCell(2, 1, QStringLiteral("SMDI switch"));
        m_grid->SetCellType(CSpreadSheet::CellTypeComboBox);
        m_grid->SetTypeComboBoxList(QStringLiteral("Lucent\tNortel"));
        setCell(3, 1, QStringLiteral("Default"));
        m_grid->SetCellType(CSpreadSheet::CellTypeEditComboBox);
        m_grid->SetTypeComboBoxList(QStringLiteral("Default\tSales"));
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void setCell(int col, int row, const QString &text)
    {
        m_grid->SetCol(col);
        m_grid->SetRow(row);
        m_grid->SetText(text);
    }
    QString cell(int col, int row)
    {
        m_grid->SetCol(col);
        m_grid->SetRow(row);
        return m_grid->GetText();
    }
    // Opens the cell's editor as F2 does.
    template <class Editor> Editor *open(int col, int row)
    {
        m_grid->setFocus();
        m_grid->setCurrentCell(row - 1, col - 1);
        QTest::keyClick(m_grid, Qt::Key_F2);
        for (Editor *editor : m_grid->viewport()->findChildren<Editor *>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    QWidget m_window;
    CSpreadSheet *m_grid = nullptr;
    // A field beside the grid, where a click takes the focus.
    QLineEdit *m_elsewhere = nullptr;
};

TEST_F(TypedTextTest, AnOpenCellHoldsTypedTextFromTheFirstKeyAndTakingItInIsTheCellsEdit)
{
    QSignalSpy changes(m_grid, &CSpreadSheet::Change);
    auto *editor = open<QLineEdit>(1, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(TypedText::IsHeldIn(&m_window)) << "opened, nothing typed yet";
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_7);
    EXPECT_TRUE(TypedText::IsHeldIn(&m_window));
    EXPECT_EQ(cell(1, 1), "2001") << "not yet in the cell";

    EXPECT_TRUE(TypedText::TakeIn(&m_window));
    EXPECT_FALSE(m_grid->IsEditing());
    EXPECT_EQ(cell(1, 1), "20017");
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(TypedText::IsHeldIn(&m_window));
}

TEST_F(TypedTextTest, ACellTypedBackToWhatItHeldHoldsNothingAndClosesWithoutAnEdit)
{
    QSignalSpy changes(m_grid, &CSpreadSheet::Change);
    auto *editor = open<QLineEdit>(1, 1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_7);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_FALSE(TypedText::IsHeldIn(&m_window));
    EXPECT_TRUE(TypedText::TakeIn(&m_window));
    EXPECT_FALSE(m_grid->IsEditing());
    EXPECT_EQ(changes.count(), 0);
}

// A cell no text was ever put in, and one that holds its text, opened and
// left as they were by Enter or Tab: no Change.
TEST_F(TypedTextTest, ACellOpenedAndLeftAsItWasIsNoEdit)
{
    QSignalSpy changes(m_grid, &CSpreadSheet::Change);
    for (const int row : {1, 2}) {
        for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
            auto *editor = open<QLineEdit>(1, row);
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, leave);
            DrainPostedEvents();
        }
    }
    EXPECT_EQ(cell(1, 2), QString());
    EXPECT_EQ(changes.count(), 0);
}

// The check that refuses puts back what the cell held: the way out stops.
TEST_F(TypedTextTest, ACheckThatRefusesStopsTheWayOut)
{
    QObject::connect(m_grid, &CSpreadSheet::Change, m_grid, [this](int col, int row) {
        if (cell(col, row).contains(u' '))
            setCell(col, row, QStringLiteral("2001"));
    });
    auto *editor = open<QLineEdit>(1, 1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("20 01"));
    EXPECT_FALSE(TypedText::TakeIn(&m_window));
    EXPECT_EQ(cell(1, 1), "2001");

    // A check that takes the text in its own spelling takes it.
    QObject::disconnect(m_grid, &CSpreadSheet::Change, m_grid, nullptr);
    QObject::connect(m_grid, &CSpreadSheet::Change, m_grid, [this](int col, int row) {
        const QSignalBlocker quiet(m_grid);
        setCell(col, row, cell(col, row).trimmed());
    });
    editor = open<QLineEdit>(1, 1);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral(" 3001 "));
    EXPECT_TRUE(TypedText::TakeIn(&m_window));
    EXPECT_EQ(cell(1, 1), "3001");
}

// A box opened on a text none of its items holds, and left without a
// choice, writes nothing: not when the way out takes it, not when the
// focus leaves it, not on Enter.
TEST_F(TypedTextTest, AComboCellOpenedAndLeftWithoutAChoiceIsNoEdit)
{
    QSignalSpy changes(m_grid, &CSpreadSheet::Change);
    for (const char *leaving : {"TakeIn", "FocusLeaves", "Enter"}) {
        SCOPED_TRACE(leaving);
        auto *combo = open<QComboBox>(2, 1);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_FALSE(TypedText::IsHeldIn(&m_window));
        if (QString(leaving) == "TakeIn") {
            EXPECT_TRUE(TypedText::TakeIn(&m_window));
        } else if (QString(leaving) == "FocusLeaves") {
            QTest::mouseClick(m_elsewhere, Qt::LeftButton);
        } else {
            QTest::keyClick(combo, Qt::Key_Return);
        }
        DrainPostedEvents();
        EXPECT_FALSE(m_grid->IsEditing());
        EXPECT_EQ(cell(2, 1), "SMDI switch");
    }
    EXPECT_EQ(changes.count(), 0);

    // A choice is an edit, held from the moment it is made.
    auto *combo = open<QComboBox>(2, 1);
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_TRUE(TypedText::IsHeldIn(&m_window));
    EXPECT_TRUE(TypedText::TakeIn(&m_window));
    EXPECT_EQ(cell(2, 1), "Lucent");
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(TypedTextTest, AnEditableComboCellHoldsWhatIsTypedIntoIt)
{
    auto *combo = open<QComboBox>(3, 1);
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(TypedText::IsHeldIn(&m_window));
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("Support"));
    EXPECT_TRUE(TypedText::IsHeldIn(&m_window));
    EXPECT_TRUE(TypedText::TakeIn(&m_window));
    EXPECT_EQ(cell(3, 1), "Support");
}

// A line edit keeps 32 767 characters unless told otherwise: the cell's
// editor holds the value whole, and one key writes back all of it.
TEST_F(TypedTextTest, ACellEditorHoldsAHundredThousandCharacterValueWhole)
{
    const QString value = QString(99999, u'x') + u'y';
    for (const int col : {1, 3}) {
        SCOPED_TRACE(col);
        setCell(col, 2, value);
        if (col == 3)
            m_grid->SetCellType(CSpreadSheet::CellTypeEditComboBox);
        QLineEdit *editor = nullptr;
        if (col == 1)
            editor = open<QLineEdit>(col, 2);
        else if (auto *combo = open<QComboBox>(col, 2))
            editor = combo->lineEdit();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text().size(), 100000);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Z);
        EXPECT_TRUE(TypedText::TakeIn(&m_window));
        EXPECT_EQ(cell(col, 2), QString(99999, u'x') + u'z');
    }
}

} // namespace
