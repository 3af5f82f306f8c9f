// Dialog data exchange: values both ways, and every refusal with its standard
// message, the focus on the refused field, and the dialog left open.
#include "platform/mfc/dataexchange.h"

#include "modalrun.h"
#include "platform/mfc/comboitems.h"
#include "platform/mfc/valuefield.h"
#include "platform/msgbox/messageboxscript.h"
#include "platform/strings/displaytext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Resource ids of the test dialog's controls; GetDlgItem and the exchange find the controls by
// these numbers.
enum {
    IDC_COUNT = 1000,
    IDC_PASSWORD = 1635,
    IDC_NUMBER = 1226,
    IDC_REMEMBER = 1009,
    IDC_MODE = 1100,
    IDC_HOST = 1001
};

// The dialog is never run, so its controls are not tied and OnInitDialog does not run; the tests
// call UpdateData themselves.
class FieldsDlg : public CDialog {
public:
    FieldsDlg() : CDialog(234, QStringLiteral("Fields"))
    {
        auto *form = new QFormLayout(this);
        form->addRow(QStringLiteral("Count:"), SetDlgCtrlID(new QLineEdit(this), IDC_COUNT));
        form->addRow(QStringLiteral("Password:"), SetDlgCtrlID(new QLineEdit(this), IDC_PASSWORD));
        form->addRow(QStringLiteral("Mailbox number:"), SetDlgCtrlID(new QLineEdit(this), IDC_NUMBER));
        form->addRow(SetDlgCtrlID(new QCheckBox(QStringLiteral("Remember"), this), IDC_REMEMBER));
        auto *mode = SetDlgCtrlID(new QComboBox(this), IDC_MODE);
        mode->addItems({QStringLiteral("Normal"), QStringLiteral("Urgent")});
        form->addRow(QStringLiteral("Mode:"), mode);
        auto *host = SetDlgCtrlID(new QComboBox(this), IDC_HOST);
        host->setEditable(true);
        host->addItems({QStringLiteral("alpha.example"), QStringLiteral("beta.example")});
        form->addRow(QStringLiteral("Computer:"), host);
        // The OK button gives RunModal's clicks an IDOK to press.
        form->addRow(SetDlgCtrlID(new QPushButton(QStringLiteral("OK"), this), IDOK));
    }

    // Null when the id names no line edit.
    QLineEdit *edit(int id) const { return GetDlgItem<QLineEdit>(id); }

    // Each member starts at a value that differs from its control's empty state, so a load that
    // did nothing would show.
    int m_count = 5;
    QString m_password = QStringLiteral("secret");
    unsigned m_number = 999;
    int m_remember = 1;
    int m_mode = 1;
    // "BETA" selects "beta.example", the first item that begins with the text whatever its case,
    // as the loading test expects.
    QString m_host = QStringLiteral("BETA");

protected:
    // The exchange runs top to bottom, so a refused count, password or number stops it before
    // DDX_Check touches m_remember.
    void DoDataExchange(CDataExchange *dx) override
    {
        DDX_Text(dx, IDC_COUNT, m_count);
        DDV_MinMaxInt(dx, m_count, 1, 10);
        DDX_Text(dx, IDC_PASSWORD, m_password);
        DDV_MaxChars(dx, m_password, 16);
        DDX_Text(dx, IDC_NUMBER, m_number);
        DDV_MinMaxUInt(dx, m_number, 0, 999999999);
        DDX_Check(dx, IDC_REMEMBER, m_remember);
        DDX_CBIndex(dx, IDC_MODE, m_mode);
        DDX_CBString(dx, IDC_HOST, m_host);
    }
};

// One refusal case: `name` becomes the test's name, `typed` goes into the control with `id`, and
// `message` is the text the box must show.
struct Refusal {
    const char *name;
    int id;
    const char *typed;
    const char *message;
};

class DataExchangeRefusal : public ::testing::TestWithParam<Refusal> {};

} // namespace

TEST(DataExchange, LoadingPutsMembersIntoControls)
{
    FieldsDlg dialog;
    // Loading writes every member into its control and refuses nothing.
    ASSERT_TRUE(dialog.UpdateData(false));
    EXPECT_EQ(dialog.edit(IDC_COUNT)->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog.edit(IDC_PASSWORD)->text(), QStringLiteral("secret"));
    EXPECT_EQ(dialog.edit(IDC_NUMBER)->text(), QStringLiteral("999"));
    EXPECT_TRUE(dialog.GetDlgItem<QCheckBox>(IDC_REMEMBER)->isChecked());
    EXPECT_EQ(dialog.GetDlgItem<QComboBox>(IDC_MODE)->currentIndex(), 1);
    EXPECT_EQ(dialog.GetDlgItem<QComboBox>(IDC_HOST)->currentText(), QStringLiteral("beta.example"))
        << "the first item that begins with the text, whatever its case";
}

TEST(DataExchange, AnEditLimitedToSixteenCharactersTakesNoSeventeenth)
{
    FieldsDlg dialog;
    dialog.UpdateData(false);
    QLineEdit *password = dialog.edit(IDC_PASSWORD);
    password->clear();
    MessageBoxScript boxes;
    // Answers the box that the seventeenth key raises, so the typing does not block.
    boxes.answer(IDOK);
    QTest::keyClicks(password, QStringLiteral("0123456789abcdefX"));
    EXPECT_EQ(password->text(), QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(boxes.texts(), QStringList{ValueField::TypedLimitText(16)})
        << "the seventeenth is refused with a word";
    // Sixteen characters pass DDV_MaxChars(16), so the save succeeds.
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_password, QStringLiteral("0123456789abcdef"));
}

TEST(DataExchange, ATextLoadedBeyondTheLimitStaysWholeAndIsRefused)
{
    FieldsDlg dialog;
    // Seventeen characters set as the member, beyond the limit of 16.
    dialog.m_password = QStringLiteral("0123456789abcdefX");
    dialog.UpdateData(false);
    // Loading shows the text whole, and only saving refuses it.
    EXPECT_EQ(dialog.edit(IDC_PASSWORD)->text(), QStringLiteral("0123456789abcdefX"));
    MessageBoxScript script;
    script.answer(IDOK);
    EXPECT_FALSE(dialog.UpdateData(true));
    ASSERT_EQ(script.transcript().size(), 1);
    EXPECT_EQ(script.transcript().at(0).text, QStringLiteral("Please enter no more than 16 characters."));
    EXPECT_EQ(dialog.focusWidget(), dialog.edit(IDC_PASSWORD));
}

// A combo box item of megabytes shows bounded; the exchange finds it and
// reads it back whole, and a text typed over it is taken as typed.
TEST(DataExchange, AComboItemOfMegabytesIsShownBoundedAndExchangedWhole)
{
    FieldsDlg dialog;
    auto *host = dialog.GetDlgItem<QComboBox>(IDC_HOST);
    // More than two million characters, starting with "gamma" so a prefix search can find the
    // item.
    const QString huge = QStringLiteral("gamma") + QString(2 * 1024 * 1024, 'g');
    ComboItems::Add(host, huge);
    // The item is added after the constructor's two items, so it is index 2 and shown bounded.
    EXPECT_EQ(host->itemText(2), DisplayText::Bounded(huge));
    dialog.m_host = huge;
    dialog.UpdateData(false);
    EXPECT_EQ(host->currentIndex(), 2);
    // Clearing the member first proves that the value read back came from the control.
    dialog.m_host.clear();
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_host, huge);
    EXPECT_EQ(ComboItems::Find(host, QStringLiteral("gamma"), Qt::MatchStartsWith), 2);
    // The typed text equals the item's prefix but is taken as typed rather than replaced by the
    // item.
    host->setEditText(QStringLiteral("gamma"));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_host, QStringLiteral("gamma"));
}

TEST(DataExchange, SavingReadsControlsIntoMembers)
{
    FieldsDlg dialog;
    dialog.UpdateData(false);
    // The spaces around the number are accepted and the value read is 7.
    dialog.edit(IDC_COUNT)->setText(QStringLiteral(" 7 "));
    // 999999999 is the inclusive upper bound of DDV_MinMaxUInt, so it passes.
    dialog.edit(IDC_NUMBER)->setText(QStringLiteral("999999999"));
    dialog.GetDlgItem<QCheckBox>(IDC_REMEMBER)->setChecked(false);
    dialog.GetDlgItem<QComboBox>(IDC_MODE)->setCurrentIndex(0);
    dialog.GetDlgItem<QComboBox>(IDC_HOST)->setEditText(QStringLiteral("gamma"));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_count, 7);
    EXPECT_EQ(dialog.m_number, 999999999u);
    EXPECT_EQ(dialog.m_remember, 0);
    EXPECT_EQ(dialog.m_mode, 0);
    EXPECT_EQ(dialog.m_host, QStringLiteral("gamma"));

    // No item begins with "delta", so the editable combo box shows the text as it stands.
    dialog.m_host = QStringLiteral("delta");
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.GetDlgItem<QComboBox>(IDC_HOST)->currentText(), QStringLiteral("delta"))
        << "an editable combo shows a text no item begins with";
}

TEST_P(DataExchangeRefusal, ShowsTheMessageAndFocusesTheField)
{
    const Refusal &c = GetParam();
    FieldsDlg dialog;
    // Typed straight in, without loading first: loading would limit the
    // password edit, which then could not hold the text too long.
    dialog.edit(IDC_COUNT)->setText(QStringLiteral("5"));
    // Both numeric edits are first made valid, so the only refusal comes from the case's own
    // field, which the next line may overwrite.
    dialog.edit(IDC_NUMBER)->setText(QStringLiteral("999"));
    dialog.edit(c.id)->setText(QString::fromUtf8(c.typed));
    // 7 is a value DDX_Check would never store; it stays only if the exchange stopped before the
    // check box.
    dialog.m_remember = 7;

    MessageBoxScript script;
    script.answer(IDOK);
    EXPECT_FALSE(dialog.UpdateData(true));
    ASSERT_EQ(script.transcript().size(), 1);
    EXPECT_EQ(script.transcript().at(0).text, QString::fromUtf8(c.message));
    EXPECT_EQ(script.transcript().at(0).type, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(dialog.focusWidget(), dialog.edit(c.id));
    // The whole text of the refused field is selected, so whatever is typed next replaces it.
    EXPECT_EQ(dialog.edit(c.id)->selectedText(), dialog.edit(c.id)->text());
    EXPECT_EQ(dialog.m_remember, 7) << "the exchange stops at the refused field";
}

// The count accepts 1 through 10, and the mailbox number 0 through 999999999. "99999999999" does
// not fit a 32-bit int and gets the plain integer message rather than the range one.
INSTANTIATE_TEST_SUITE_P(
    DataExchange, DataExchangeRefusal,
    ::testing::Values(Refusal{"NotANumber", IDC_COUNT, "abc", "Please enter an integer."},
                      Refusal{"TextAfterTheNumber", IDC_COUNT, "12a", "Please enter an integer."},
                      Refusal{"Empty", IDC_COUNT, "", "Please enter an integer."},
                      Refusal{"BeyondThirtyTwoBits", IDC_COUNT, "99999999999", "Please enter an integer."},
                      Refusal{"AboveTheRange", IDC_COUNT, "11", "Please enter an integer between 1 and 10."},
                      Refusal{"BelowTheRange", IDC_COUNT, "0", "Please enter an integer between 1 and 10."},
                      Refusal{"TooLong", IDC_PASSWORD, "0123456789abcdefX",
                              "Please enter no more than 16 characters."},
                      Refusal{"NegativeUnsigned", IDC_NUMBER, "-1", "Please enter a positive integer."},
                      Refusal{"UnsignedAboveTheRange", IDC_NUMBER, "1000000000",
                              "Please enter an integer between 0 and 999999999."}),
    [](const ::testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

TEST(DataExchange, ARefusedOkKeepsTheDialogOpenUntilTheFieldIsRight)
{
    FieldsDlg dialog;
    MessageBoxScript script;
    script.answer(IDOK);
    // The steps: type 50, which is out of range; click OK, which is refused and keeps the dialog
    // open; then type 10 and click OK again, which ends the run with IDOK.
    const int result = RunModal(dialog, {[&] { dialog.edit(IDC_COUNT)->setText(QStringLiteral("50")); },
                                         [&] { ClickDlgItem(dialog, IDOK); },
                                         [&] {
                                             EXPECT_TRUE(dialog.isVisible());
                                             EXPECT_EQ(dialog.focusWidget(), dialog.edit(IDC_COUNT));
                                             dialog.edit(IDC_COUNT)->setText(QStringLiteral("10"));
                                             ClickDlgItem(dialog, IDOK);
                                         }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_count, 10);
    // Only the first click showed a message box.
    EXPECT_EQ(script.transcript().size(), 1);
}
