// A field that shows a value from outside: whole and editable up to its
// edit bound, bounded and read-only beyond it with a word on a key, and
// read back whole either way; a typed limit that holds what is typed, never
// what was read, and says so when a key is refused.
#include "platform/mfc/valuefield.h"

#include "platform/mfc/dataexchange.h"
#include "platform/mfc/dialog.h"
#include "platform/msgbox/messageboxscript.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// --- whole or bounded, each kind of field -------------------------------------------------

// A field of one kind, shown on screen, that keys can reach.
struct Field {
    // Owns the widget, while the four lambdas keep a plain pointer to it, so they may be called
    // only while this Field and its widget live.
    std::unique_ptr<QWidget> widget;
    // Goes through ValueField::Show, which may put a bounded text in place of the value; shown
    // reads the widget's own text, while value goes through ValueField::Value and so returns the
    // whole value.
    std::function<void(const QString &)> show;
    std::function<QString()> value;
    std::function<QString()> shown;
    std::function<bool()> readOnly;
};

Field lineEdit()
{
    auto *line = new QLineEdit;
    return {std::unique_ptr<QWidget>(line), [line](const QString &v) { ValueField::Show(line, v); },
            [line] { return ValueField::Value(line); }, [line] { return line->text(); },
            [line] { return line->isReadOnly(); }};
}

Field pane()
{
    auto *pane = new QPlainTextEdit;
    return {std::unique_ptr<QWidget>(pane), [pane](const QString &v) { ValueField::Show(pane, v); },
            [pane] { return ValueField::Value(pane); }, [pane] { return pane->toPlainText(); },
            [pane] { return pane->isReadOnly(); }};
}

struct ValueCase {
    const char *name;
    std::function<Field()> make;
    qsizetype bound;
    qsizetype length;
};

void PrintTo(const ValueCase &c, std::ostream *out)
{
    *out << c.name;
}

// Each kind is tried at its bound, one over it where whole turns to bounded, and at two megabytes;
// the first case's 40003 characters are past the 32767 a QLineEdit holds by default, which Show
// lifts by setting maxLength to the text's length before setText.
const ValueCase kValueCases[] = {
    {"LineEditPastQtsDefaultLimit", lineEdit, ValueField::kLongestEditedLine, 40003},
    {"LineEditAtItsBound", lineEdit, ValueField::kLongestEditedLine, ValueField::kLongestEditedLine},
    {"LineEditOneOver", lineEdit, ValueField::kLongestEditedLine, ValueField::kLongestEditedLine + 1},
    {"LineEditTwoMegabytes", lineEdit, ValueField::kLongestEditedLine, 2 * 1024 * 1024},
    {"PaneAtItsBound", pane, ValueField::kLongestEditedPane, ValueField::kLongestEditedPane},
    {"PaneOneOver", pane, ValueField::kLongestEditedPane, ValueField::kLongestEditedPane + 1},
    {"PaneTwoMegabytes", pane, ValueField::kLongestEditedPane, 2 * 1024 * 1024},
};

class ValueFields : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueFields, ShowWholeUpToTheirBoundAndBeyondItBoundedReadOnlyAndKeptWhole)
{
    const ValueCase &c = GetParam();
    // The last character differs so that a value cut short fails the whole comparisons below; a
    // length of 5 gives "vvvvw".
    const QString value = QString(c.length - 1, u'v') + u'w';
    Field field = c.make();
    field.show(value);
    const bool bounded = c.length > c.bound;
    EXPECT_EQ(ValueField::IsBounded(field.widget.get()), bounded);
    // Compared with == under EXPECT_TRUE, with only the sizes streamed, so that a failure prints
    // no megabytes of text.
    EXPECT_TRUE(field.shown() == (bounded ? ValueField::BoundedText(value) : value))
        << field.shown().size() << " characters shown";
    EXPECT_EQ(field.readOnly(), bounded);
    // When bounded, Value returns the stored whole value, so the read-back matches although the
    // screen shows far less.
    EXPECT_TRUE(field.value() == value) << field.value().size() << " characters read back";

    // Another value in its place: the field edits again.
    field.show(QStringLiteral("short"));
    // The short value just shown made Show call Unbound, which drops the whole value and gives the
    // field back its own read-only state, here false.
    EXPECT_FALSE(ValueField::IsBounded(field.widget.get()));
    EXPECT_FALSE(field.readOnly());
    EXPECT_EQ(field.value(), QStringLiteral("short"));
}

INSTANTIATE_TEST_SUITE_P(Values, ValueFields, testing::ValuesIn(kValueCases),
                         [](const testing::TestParamInfo<ValueCase> &info) { return info.param.name; });

TEST(ValueField, ABoundedTextSaysHowLongTheValueIsAndThatItIsTooLongToEditHere)
{
    const QString value = QString(250000, u'x');
    // BoundedText is the value's head followed by its full length; for these 250000 characters the
    // head kept is the first 300.
    EXPECT_EQ(ValueField::BoundedText(value),
              QString(300, u'x') + QStringLiteral("… (250000 characters, too long to edit here)"));
}

TEST(ValueField, APaneWrapsAnywhereSoThatALongWordCostsNoMoreThanItsLength)
{
    QPlainTextEdit pane;
    ValueField::Show(&pane, QStringLiteral("a b"));
    EXPECT_EQ(pane.wordWrapMode(), QTextOption::WrapAnywhere);
}

// --- keys ----------------------------------------------------------------------------------

class ValueFieldKeys : public testing::Test {
protected:
    // Shows a real window and waits until it is exposed so that focus and key clicks reach m_line;
    // the second edit lets a test move the focus away and back.
    void SetUp() override
    {
        m_window.resize(400, 200);
        auto *layout = new QVBoxLayout(&m_window);
        m_line = new QLineEdit(&m_window);
        m_other = new QLineEdit(&m_window);
        layout->addWidget(m_line);
        layout->addWidget(m_other);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_line->setFocus();
    }

    // The tests call answer before a key that is to raise a box, then read the texts and beeps
    // that came of it.
    MessageBoxScript m_boxes;
    QWidget m_window;
    QLineEdit *m_line = nullptr;
    QLineEdit *m_other = nullptr;
};

TEST_F(ValueFieldKeys, AKeyThatWouldEditAValueTooLongToEditIsRefusedWithAWord)
{
    const QString value(2 * 1024 * 1024, u'q');
    ValueField::Show(m_line, value);
    m_boxes.answer(IDOK);
    // Backspace would edit a bounded field, so it is refused and, being the first refusal with
    // this word since the focus came, raises a box with TooLongText.
    QTest::keyClick(m_line, Qt::Key_Backspace);
    EXPECT_EQ(m_boxes.texts(), QStringList{ValueField::TooLongText(value.size())});
    EXPECT_EQ(
        m_boxes.texts().value(0),
        QStringLiteral("This value has 2097152 characters, too long to edit here. It is kept as it is, and "
                       "nothing of it is changed."));
    // X, Delete and Ctrl+V are refused for the same word, so each beeps instead of raising a box:
    // three beeps in all.
    for (const Qt::Key key : {Qt::Key_X, Qt::Key_Delete})
        QTest::keyClick(m_line, key);
    QTest::keyClick(m_line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_boxes.texts().size(), 1) << "said once while the field has the focus";
    EXPECT_EQ(m_boxes.beeps(), 3);
    EXPECT_EQ(m_line->text(), ValueField::BoundedText(value));
    EXPECT_TRUE(ValueField::Value(m_line) == value);

    // Moving about it is no edit.
    QTest::keyClick(m_line, Qt::Key_Home);
    // Home and Shift+Right neither type, paste, cut, undo, redo nor delete, so they pass and the
    // beep count stays at three.
    QTest::keyClick(m_line, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(m_boxes.beeps(), 3);

    // Once the field had the focus again, the word comes again.
    m_other->setFocus();
    // Focus in clears the word said last, so the next refused key raises a box again instead of
    // beeping.
    m_line->setFocus();
    m_boxes.answer(IDOK);
    QTest::keyClick(m_line, Qt::Key_Z);
    EXPECT_EQ(m_boxes.texts().size(), 2);
}

TEST_F(ValueFieldKeys, ATextPutInABoundedFieldOtherwiseEndsTheBoundAndKeepsTheFieldsOwnReadOnlyState)
{
    ValueField::Show(m_line, QString(ValueField::kLongestEditedLine + 1, u'q'));
    // A setText from elsewhere fires textChanged with a text other than the bounded one, which
    // ends the bound and restores the edit's own read-only state.
    m_line->setText(QStringLiteral("given"));
    EXPECT_FALSE(ValueField::IsBounded(m_line));
    EXPECT_FALSE(m_line->isReadOnly());
    EXPECT_EQ(ValueField::Value(m_line), QStringLiteral("given"));
    QTest::keyClick(m_line, Qt::Key_S);
    EXPECT_EQ(m_line->text(), QStringLiteral("givens"));
    EXPECT_TRUE(m_boxes.texts().isEmpty());

    m_other->setReadOnly(true);
    // Bound records the field's own read-only state only when it first bounds it, so Unbound sets
    // m_other back to read-only, not to editable.
    ValueField::Show(m_other, QString(ValueField::kLongestEditedLine + 1, u'q'));
    ValueField::Show(m_other, QStringLiteral("short"));
    EXPECT_TRUE(m_other->isReadOnly()) << "read-only of its own";
}

TEST_F(ValueFieldKeys, ATypedLimitShowsALongerValueWholeAndSaysWhyAKeyPastItIsNotTaken)
{
    ValueField::LimitTyped(m_line, 5);
    // Show sets maxLength to the larger of the typed limit and the text's length, max(5, 7) = 7,
    // so the value read keeps all seven characters.
    ValueField::Show(m_line, QStringLiteral("1234567"));
    EXPECT_EQ(m_line->text(), "1234567") << "the value read is not cut";
    QTest::keyClick(m_line, Qt::Key_End);
    QTest::keyClick(m_line, Qt::Key_Backspace);
    EXPECT_EQ(m_line->text(), "123456");
    // A key is refused only when the text kept outside the selection plus what it types exceeds
    // maxLength; after Backspace, 6 + 1 = 7 is allowed.
    QTest::keyClick(m_line, Qt::Key_8);
    EXPECT_EQ(m_line->text(), "1234568");
    EXPECT_TRUE(m_boxes.texts().isEmpty());

    m_boxes.answer(IDOK);
    // Now 7 + 1 = 8 > 7, so the 9 is refused, and the word names 7, the field's maxLength, not the
    // typed limit of 5.
    QTest::keyClick(m_line, Qt::Key_9);
    EXPECT_EQ(m_line->text(), "1234568") << "past the limit";
    EXPECT_EQ(m_boxes.texts(), QStringList{ValueField::TypedLimitText(7)});
    QTest::keyClick(m_line, Qt::Key_9);
    EXPECT_EQ(m_line->text(), "1234568");
    EXPECT_EQ(m_boxes.texts().size(), 1) << "said once while the field has the focus";
    EXPECT_EQ(m_boxes.beeps(), 1);

    // A shorter value: the limit is the field's own again, and said anew.
    ValueField::Show(m_line, QStringLiteral("12"));
    // Showing "12" set maxLength to max(5, 2) = 5, so typing 345 reaches the typed limit again.
    QTest::keyClicks(m_line, QStringLiteral("345"));
    EXPECT_EQ(m_line->text(), "12345");
    m_boxes.answer(IDOK);
    // The first 6 is refused with the word for 5, which differs from the word for 7 said last, so
    // a box comes without any focus change; the second 6 beeps.
    QTest::keyClick(m_line, Qt::Key_6);
    QTest::keyClick(m_line, Qt::Key_6);
    EXPECT_EQ(m_line->text(), "12345");
    EXPECT_EQ(m_boxes.texts(), (QStringList{ValueField::TypedLimitText(7), ValueField::TypedLimitText(5)}));
    EXPECT_EQ(m_boxes.beeps(), 2);
}

TEST_F(ValueFieldKeys, AMaskHoldsWhatIsTypedAndSaysSoNeverWhatWasRead)
{
    const QString word = QStringLiteral("Digits only.");
    // MaskTyped anchors a repetition of the pattern, so every character of a typed or pasted text
    // must match it.
    ValueField::MaskTyped(m_line, QRegularExpression(QStringLiteral("[0-9]")), word);
    ValueField::Show(m_line, QStringLiteral("12 ab"));
    EXPECT_EQ(ValueField::Value(m_line), QStringLiteral("12 ab")) << "what was read shows whole";
    QTest::keyClick(m_line, Qt::Key_End);
    QTest::keyClick(m_line, Qt::Key_3);
    EXPECT_TRUE(m_boxes.texts().isEmpty());
    m_boxes.answer(IDOK);
    // The x raises the box, the space beeps for the same word, and the 4 is taken.
    QTest::keyClicks(m_line, QStringLiteral("x 4"));
    EXPECT_EQ(m_line->text(), QStringLiteral("12 ab34"));
    EXPECT_EQ(m_boxes.texts(), QStringList{word});
    EXPECT_EQ(m_boxes.beeps(), 1) << "said once while the field has the focus";

    QApplication::clipboard()->setText(QStringLiteral("56a"));
    // A paste brings the clipboard text; the anchored mask fails on its a, so none of it goes in,
    // and with the word said already it beeps.
    QTest::keyClick(m_line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_line->text(), QStringLiteral("12 ab34"))
        << "a paste with a character outside is refused whole";
    QApplication::clipboard()->setText(QStringLiteral("56"));
    QTest::keyClick(m_line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_line->text(), QStringLiteral("12 ab3456"));
    EXPECT_EQ(m_boxes.beeps(), 2);
}

// --- through a dialog ----------------------------------------------------------------------

enum { IDC_FIELD_NAME = 1001, IDC_FIELD_CODE = 1002, IDC_FIELD_NOTE = 1003, IDC_FIELD_HOST = 1004 };

// Two line edits, a plain text pane and an editable combo box, each exchanged in DoDataExchange;
// only the code field carries a DDV_MaxChars limit.
class ValuesDlg : public CDialog {
public:
    ValuesDlg() : CDialog(300, QStringLiteral("Values"))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(SetDlgCtrlID(new QLineEdit(this), IDC_FIELD_NAME));
        layout->addWidget(SetDlgCtrlID(new QLineEdit(this), IDC_FIELD_CODE));
        layout->addWidget(SetDlgCtrlID(new QPlainTextEdit(this), IDC_FIELD_NOTE));
        auto *host = SetDlgCtrlID(new QComboBox(this), IDC_FIELD_HOST);
        host->setEditable(true);
        host->addItem(QStringLiteral("alpha"));
        layout->addWidget(host);
        layout->addLayout(OkCancelRow());
    }

    QString m_name;
    QString m_code;
    QString m_note;
    QString m_host;

protected:
    void DoDataExchange(CDataExchange *dx) override
    {
        DDX_Text(dx, IDC_FIELD_NAME, m_name);
        DDX_Text(dx, IDC_FIELD_CODE, m_code);
        // A limit of 8 on the code, given right after its DDX_Text; the dialog tests below show it
        // holds typing while a longer value read in stays whole.
        DDV_MaxChars(dx, m_code, 8);
        DDX_Text(dx, IDC_FIELD_NOTE, m_note);
        DDX_CBString(dx, IDC_FIELD_HOST, m_host);
    }
};

TEST(ValueFieldInADialog, EveryKindOfFieldGoesBackWholeThroughTheExchangeWhetherShownWholeOrBounded)
{
    for (const qsizetype length : {qsizetype(100000), qsizetype(2 * 1024 * 1024)}) {
        SCOPED_TRACE(length);
        const QString value = QString(length - 1, u'v') + u'w';
        const bool bounded = length > ValueField::kLongestEditedLine;
        ValuesDlg dialog;
        dialog.m_name = dialog.m_note = dialog.m_host = value;
        dialog.Create();
        EXPECT_EQ(ValueField::IsBounded(dialog.GetDlgItem(IDC_FIELD_NAME)), bounded);
        EXPECT_EQ(ValueField::IsBounded(dialog.GetDlgItem(IDC_FIELD_NOTE)), bounded);
        EXPECT_EQ(ValueField::IsBounded(dialog.GetDlgItem<QComboBox>(IDC_FIELD_HOST)->lineEdit()), bounded);
        // Cleared before UpdateData(true) so that what comes back can only be read from the
        // fields.
        dialog.m_name.clear();
        dialog.m_note.clear();
        dialog.m_host.clear();
        EXPECT_TRUE(dialog.UpdateData(true));
        EXPECT_TRUE(dialog.m_name == value);
        EXPECT_TRUE(dialog.m_note == value);
        EXPECT_TRUE(dialog.m_host == value);
        dialog.DestroyWindow();
    }
}

TEST(ValueFieldInADialog, ALimitOfTheExchangeHoldsWhatIsTypedAndSaysSoNeverWhatWasRead)
{
    MessageBoxScript boxes;
    ValuesDlg dialog;
    dialog.m_code = QStringLiteral("1234567890");
    dialog.Create();
    auto *code = dialog.GetDlgItem<QLineEdit>(IDC_FIELD_CODE);
    EXPECT_EQ(code->text(), QStringLiteral("1234567890")) << "not cut";
    code->setFocus();
    QTest::keyClick(code, Qt::Key_End);
    boxes.answer(IDOK);
    // At the end, 10 + 1 > 10, so the 1 is refused, and the word names 10, the length the value
    // was shown with.
    QTest::keyClick(code, Qt::Key_1);
    EXPECT_EQ(code->text(), QStringLiteral("1234567890"));
    EXPECT_EQ(boxes.texts(), QStringList{ValueField::TypedLimitText(10)});
    dialog.DestroyWindow();
}

TEST(ValueFieldInADialog, AnEditOfTheDialogHoldsMoreThanQtsDefaultLimitWhileATypedLimitStays)
{
    ValuesDlg dialog;
    auto *name = dialog.GetDlgItem<QLineEdit>(IDC_FIELD_NAME);
    auto *code = dialog.GetDlgItem<QLineEdit>(IDC_FIELD_CODE);
    // Set before Create; with the text still empty, LimitTyped sets maxLength to max(8, 0) = 8.
    ValueField::LimitTyped(code, 8);
    dialog.Create();
    const QString value(40003, u'n');
    name->setText(value);
    EXPECT_EQ(name->text().size(), value.size());
    // A QLineEdit cuts what setText gives it to maxLength, so nine digits keep only eight.
    code->setText(QStringLiteral("123456789"));
    EXPECT_EQ(code->text(), QStringLiteral("12345678"));
    dialog.DestroyWindow();
}

} // namespace
