// The "type it twice" dialogs' checks, on the security code dialog that
// needs no server: the order of the refusals, the digits rule, the length
// limit, and the code handed back without any server command.
#include "admin/testsupport/appshelltestbase.h"

#include "admin/app/changesecuritycodedlg.h"
#include "platform/mfc/valuefield.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each test runs the dialog modally, and the scripted action works it from inside and must close
// it. m_boxes records the message boxes the dialog shows and answers them.
class SecurityCodeDialog : public testing::Test {
protected:
    // The action is registered before DoModal because DoModal blocks until the dialog closes.
    // NewValue is read after return, even on Cancel, and no scripted dialog may be left unused.
    int run(const QString &initial, const std::function<void(CChangeSecurityCodeDlg *)> &action)
    {
        m_dialogs.on<CChangeSecurityCodeDlg>(action);
        CChangeSecurityCodeDlg dialog(nullptr, initial);
        const int result = dialog.DoModal();
        m_code = dialog.NewValue();
        EXPECT_EQ(m_dialogs.pending(), 0);
        return result;
    }
    static QLineEdit *newCode(CDialog *d)
    {
        // The controls are looked up by CChangePasswordDlg's ids, so the security code dialog is
        // checked through the same fields.
        return d->GetDlgItem<QLineEdit>(CChangePasswordDlg::IDC_NEW_VALUE);
    }
    static QLineEdit *confirmation(CDialog *d)
    {
        return d->GetDlgItem<QLineEdit>(CChangePasswordDlg::IDC_CONFIRM_VALUE);
    }
    static void ok(CDialog *d) { d->GetDlgItem<QPushButton>(IDOK)->click(); }

    MessageBoxScript m_boxes;
    DialogScript m_dialogs;
    QString m_code;
};

TEST_F(SecurityCodeDialog, StartsWithTheCallersCodeAndTheFocusOnTheConfirmation)
{
    run(QStringLiteral("1234"), [](CChangeSecurityCodeDlg *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Change Security Code"));
        EXPECT_EQ(newCode(d)->text(), QStringLiteral("1234"));
        EXPECT_EQ(d->focusWidget(), confirmation(d));
        // Cancel closes the dialog once the opening state has been checked, so run returns.
        d->GetDlgItem<QPushButton>(IDCANCEL)->click();
    });
}

TEST_F(SecurityCodeDialog, HandsBackACodeOfDigitsWithoutAnyCommand)
{
    ASSERT_EQ(run(QStringLiteral("1234"),
                  [](CChangeSecurityCodeDlg *d) {
                      newCode(d)->setText(QStringLiteral("4321"));
                      confirmation(d)->setText(QStringLiteral("4321"));
                      ok(d);
                  }),
              IDOK);
    EXPECT_EQ(m_code, QStringLiteral("4321"));
    // A good code raises no box at all.
    EXPECT_TRUE(m_boxes.texts().isEmpty());
}

TEST_F(SecurityCodeDialog, RefusesInTheOrderEmptyUnconfirmedDifferentNotDigits)
{
    // Each of the four refusals shows one box, and each box is answered with OK.
    m_boxes.answer({IDOK, IDOK, IDOK, IDOK});
    ASSERT_EQ(run(QString(),
                  [](CChangeSecurityCodeDlg *d) {
                      // Nothing entered gives "enter", with the focus on the new code. "12"
                      // without a confirmation gives "confirm". "12" against "13" gives "do not
                      // match" and clears both fields. "12a" twice gives the digits refusal,
                      // clears the new code and moves the focus to it; the dialog stays open
                      // through every refusal.
                      ok(d);
                      EXPECT_EQ(d->focusWidget(), newCode(d));
                      newCode(d)->setText(QStringLiteral("12"));
                      ok(d);
                      confirmation(d)->setText(QStringLiteral("13"));
                      ok(d);
                      EXPECT_TRUE(newCode(d)->text().isEmpty());
                      EXPECT_TRUE(confirmation(d)->text().isEmpty());
                      newCode(d)->setText(QStringLiteral("12a"));
                      confirmation(d)->setText(QStringLiteral("12a"));
                      ok(d);
                      EXPECT_TRUE(newCode(d)->text().isEmpty());
                      EXPECT_EQ(d->focusWidget(), newCode(d));
                      EXPECT_TRUE(d->isVisible());
                      d->GetDlgItem<QPushButton>(IDCANCEL)->click();
                  }),
              IDCANCEL);
    EXPECT_EQ(
        m_boxes.texts(),
        (QStringList{
            QStringLiteral("Please enter new security code"),
            QStringLiteral("Please confirm your security code"),
            QStringLiteral("Security code do not match!  Please reenter your security code"),
            QStringLiteral("A security code can only contain digits.  Please re-enter your security code")}));
}

TEST_F(SecurityCodeDialog, TakesSixteenCharactersAndRefusesTheSeventeenthWithAWord)
{
    // One box is expected, for the seventeenth key press.
    m_boxes.answer(IDOK);
    run(QString(), [](CChangeSecurityCodeDlg *d) {
        newCode(d)->setFocus();
        // Seventeen characters are typed; the field keeps the first sixteen, and the extra one
        // raises ValueField::TypedLimitText(16).
        QTest::keyClicks(newCode(d), QStringLiteral("12345678901234567"));
        EXPECT_EQ(newCode(d)->text(), QStringLiteral("1234567890123456"));
        d->GetDlgItem<QPushButton>(IDCANCEL)->click();
    });
    EXPECT_EQ(m_boxes.texts(), QStringList{ValueField::TypedLimitText(16)});
}

} // namespace
