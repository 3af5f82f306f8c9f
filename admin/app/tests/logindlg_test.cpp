// The login dialog on its own: how it fills itself from the application's
// values, where the focus goes, and the computer list it hands back.
#include "admin/testsupport/appshelltestbase.h"

#include "admin/app/adminapp.h"
#include "admin/app/logindlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Fixture for each test: a fresh CAdminApp whose login values the dialog reads and writes, and a
// helper that runs the dialog modally with a scripted action.
class LoginDialog : public AppShellTestBase {
protected:
    void SetUp() override
    {
        AppShellTestBase::SetUp();
        // A new application per test, so the login values one test stores never reach the next.
        m_app = std::make_unique<CAdminApp>();
    }
    void TearDown() override
    {
        // The application goes before the base's own teardown, the reverse of the order SetUp
        // built them in.
        m_app.reset();
        AppShellTestBase::TearDown();
    }

    // Runs the dialog with `action` and returns its result.
    int run(const std::function<void(CLoginDlg *)> &action)
    {
        // The action is registered before DoModal, because DoModal blocks until the dialog ends;
        // every action here ends it with OK or Cancel.
        m_dialogs.on<CLoginDlg>(action);
        CLoginDlg dialog(*m_app);
        const int result = dialog.DoModal();
        // Read after DoModal returns but while the dialog object still exists on the stack.
        m_changeRequested = dialog.ChangePasswordRequested();
        // Nothing pending means the registered action was used, so the dialog really opened and
        // ran it.
        EXPECT_EQ(m_dialogs.pending(), 0);
        return result;
    }

    static QComboBox *computer(CLoginDlg *d) { return d->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER); }
    static QLineEdit *name(CLoginDlg *d) { return d->GetDlgItem<QLineEdit>(CLoginDlg::IDC_NAME); }
    static QLineEdit *password(CLoginDlg *d) { return d->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD); }
    static QPushButton *button(CLoginDlg *d, int id) { return d->GetDlgItem<QPushButton>(id); }
    // Item texts in combo order; an empty combo gives an empty list, as the "whole list" case
    // expects.
    static QStringList entries(QComboBox *combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        return items;
    }

    std::unique_ptr<CAdminApp> m_app;
    bool m_changeRequested = false;
};

// One row of the list test: a comma-terminated stored list, the text typed, and the list expected
// back.
struct ListCase {
    const char *name;
    const char *storedList;
    const char *chosen; // typed into the computer field
    const char *expectedList;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const ListCase &c, std::ostream *out)
{
    *out << c.name;
}

class LoginDialogComputerList : public LoginDialog, public testing::WithParamInterface<ListCase> {};

TEST_P(LoginDialogComputerList, PutsTheChosenComputerFirst)
{
    const ListCase &c = GetParam();
    // Only the computer list and the user name are given; the password is empty and not
    // remembered.
    m_app->SetLoginChoice(QString::fromUtf8(c.storedList), QString(), QStringLiteral("admin"), QString(),
                          false);
    ASSERT_EQ(run([&c](CLoginDlg *d) {
                  computer(d)->setEditText(QString::fromUtf8(c.chosen));
                  button(d, IDOK)->click();
              }),
              IDOK);
    EXPECT_EQ(m_app->ComputerList(), QString::fromUtf8(c.expectedList));
    // The host is the first name of the saved list: for "b,a," section(',', 0, 0) gives "b".
    EXPECT_EQ(m_app->Host(), m_app->ComputerList().section(u',', 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginDialogComputerList,
                         testing::Values(ListCase{"SecondOfTwo", "a,b,", "b", "b,a,"},
                                         ListCase{"FirstOfTwo", "a,b,", "a", "a,b,"},
                                         ListCase{"TypedNewOne", "a,b,", "c", "c,a,b,"},
                                         ListCase{"EmptyField", "a,b,", "", "127.0.0.1,a,b,"},
                                         ListCase{"EmptyList", "", "", "127.0.0.1,"},
                                         ListCase{"OtherDuplicatesStay", "a,b,b,", "a", "a,b,b,"},
                                         ListCase{"EmptyPartsAreNoComputers", "a,,b,", "a", "a,b,"}),
                         [](const testing::TestParamInfo<ListCase> &info) {
                             // Each case's name becomes the test's suffix, so names must be unique
                             // identifiers.
                             return std::string(info.param.name);
                         });

// Cut after a whole name, counted in the bytes the list is stored in.
TEST(LoginComputerList, LeavesOutTheLastNamesUntilTheListFits)
{
    // Sizes are in UTF-8 bytes: "a,été," is 2+5+1 = 8 bytes, so a limit of 8 keeps it and 7 cuts
    // back to "a,". The first name stays even when it alone is too long ("current," at 3, "a," at
    // 1).
    const struct {
        const char *list;
        qsizetype bytes;
        const char *kept;
    } cases[] = {
        {"a,b,c,", 6, "a,b,c,"},
        {"a,b,c,", 5, "a,b,"},
        {"a,b,c,", 4, "a,b,"},
        {"a,b,c,", 1, "a,"},
        {"current,", 3, "current,"},
        {"", 0, ""},
        {"a,\xc3\xa9t\xc3\xa9,b,", 8, "a,\xc3\xa9t\xc3\xa9,"},
        {"a,\xc3\xa9t\xc3\xa9,b,", 7, "a,"},
    };
    // The list and limit are streamed so a failure names its case.
    for (const auto &c : cases)
        EXPECT_EQ(CLoginDlg::WithoutOldestComputers(QString::fromUtf8(c.list), c.bytes),
                  QString::fromUtf8(c.kept))
            << c.list << ' ' << c.bytes;
}

TEST_F(LoginDialog, FillsTheComboFromTheComputerList)
{
    m_app->SetLoginChoice(QStringLiteral("a,b,c,"), QStringLiteral("a"), QStringLiteral("admin"),
                          QStringLiteral("pw"), true);
    // With remember set, the stored password shows; the trailing comma gives no empty fourth
    // entry.
    run([](CLoginDlg *d) {
        EXPECT_EQ(entries(computer(d)),
                  (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        EXPECT_EQ(computer(d)->currentText(), QStringLiteral("a"));
        EXPECT_EQ(name(d)->text(), QStringLiteral("admin"));
        EXPECT_EQ(password(d)->text(), QStringLiteral("pw"));
        EXPECT_EQ(password(d)->maxLength(), 64);
        button(d, IDCANCEL)->click();
    });
}

TEST_F(LoginDialog, RefusesAComputerNameWithTheListSeparator)
{
    m_app->SetLoginChoice(QStringLiteral("a,"), QString(), QStringLiteral("admin"), QString(), false);
    // One scripted OK, for the single refusal box expected.
    m_boxes->answer(IDOK);
    ASSERT_EQ(run([](CLoginDlg *d) {
                  computer(d)->setEditText(QStringLiteral("x,y"));
                  button(d, IDOK)->click();
                  // The refused name leaves the dialog open for a second try.
                  EXPECT_TRUE(d->isVisible());
                  computer(d)->setEditText(QStringLiteral("x"));
                  button(d, IDOK)->click();
              }),
              IDOK);
    // Exactly one box: the second, valid name raised none.
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(
        m_boxes->texts().first().startsWith(QStringLiteral("A computer name can not contain a comma.")));
    // Only the accepted "x" is stored, put in front of the old list.
    EXPECT_EQ(m_app->ComputerList(), QStringLiteral("x,a,"));
}

// A hand-edited or corrupt store: names longer than a computer name can be
// are no computers, and the dialog stays on the screen.
TEST_F(LoginDialog, AnOverlongComputerNameInTheStoreLeavesTheDialogOnTheScreen)
{
    // A megabyte-long name is dropped from the combo, while a 253-character one is still listed
    // and current.
    const QString megabyte(1024 * 1024, QLatin1Char('h'));
    const QString longestName(253, QLatin1Char('n'));
    struct Case {
        const char *name;
        QString stored;
        QStringList entries;
        QString current;
    } cases[] = {
        {"first", megabyte + ",b,", {"b"}, QString()},
        {"second", "a," + megabyte + ",", {"a"}, "a"},
        {"whole list", megabyte, {}, QString()},
        {"the longest name", longestName + ",a,", {longestName, "a"}, longestName},
    };
    // The screen's usable size bounds the dialog, so an overlong entry must not widen it past the
    // screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Case &c : cases) {
        // Names the case in any failure raised inside the loop.
        SCOPED_TRACE(c.name);
        // The same application serves every case; each SetLoginChoice replaces the previous
        // values.
        m_app->SetLoginChoice(c.stored, QString(), QStringLiteral("admin"), QString(), false);
        run([&](CLoginDlg *d) {
            EXPECT_EQ(entries(computer(d)), c.entries);
            EXPECT_EQ(computer(d)->currentText(), c.current);
            EXPECT_LE(d->frameGeometry().width(), screen.width());
            EXPECT_LE(d->frameGeometry().height(), screen.height());
            // One picture is enough; only the first case saves it.
            if (std::string(c.name) == "first")
                SaveScreenshot(d, QStringLiteral("login-dialog-overlong-host.png"));
            // A real mouse click, not click(), so the button goes through its event handling.
            QTest::mouseClick(button(d, IDCANCEL), Qt::LeftButton);
        });
    }
}

TEST_F(LoginDialog, WithoutComputerOrUserTheFirstControlHasTheFocus)
{
    // No SetLoginChoice: the fresh application has neither computer nor user.
    run([](CLoginDlg *d) {
        EXPECT_EQ(d->focusWidget(), computer(d))
            << (d->focusWidget() ? d->focusWidget()->metaObject()->className() : "none");
        button(d, IDCANCEL)->click();
    });
}

TEST_F(LoginDialog, WithComputerAndUserThePasswordHasTheFocus)
{
    m_app->SetLoginChoice(QStringLiteral("a,"), QStringLiteral("a"), QStringLiteral("admin"), QString(),
                          false);
    run([](CLoginDlg *d) {
        EXPECT_EQ(d->focusWidget(), password(d));
        // No password yet: no change of it either, until one is typed.
        EXPECT_FALSE(button(d, CLoginDlg::IDC_CHANGE_PASSWORD)->isEnabled());
        // The field needs the focus for the key clicks to reach it.
        password(d)->setFocus();
        QTest::keyClick(password(d), Qt::Key_X);
        EXPECT_TRUE(button(d, CLoginDlg::IDC_CHANGE_PASSWORD)->isEnabled());
        QTest::keyClick(password(d), Qt::Key_Backspace);
        // Once a key has been typed the button stays enabled, even after the field is emptied
        // again.
        EXPECT_TRUE(button(d, CLoginDlg::IDC_CHANGE_PASSWORD)->isEnabled());
        button(d, IDCANCEL)->click();
    });
}

TEST_F(LoginDialog, ChangePasswordNeedsAUserAndAPassword)
{
    // Two OKs, one for each refusal box the first two clicks raise.
    m_boxes->answer({IDOK, IDOK});
    ASSERT_EQ(run([](CLoginDlg *d) {
                  computer(d)->setEditText(QStringLiteral("a"));
                  // No user name yet: the first box asks for it.
                  button(d, CLoginDlg::IDC_CHANGE_PASSWORD)->click();
                  name(d)->setText(QStringLiteral("admin"));
                  button(d, CLoginDlg::IDC_CHANGE_PASSWORD)->click();
                  // A name without a password is still refused, and the dialog stays open.
                  EXPECT_TRUE(d->isVisible());
                  password(d)->setText(QStringLiteral("pw"));
                  // With both filled the dialog ends with IDOK, flags the change request and
                  // stores the password in the application.
                  button(d, CLoginDlg::IDC_CHANGE_PASSWORD)->click();
              }),
              IDOK);
    EXPECT_EQ(m_boxes->texts(), (QStringList{QStringLiteral("Please enter user name"),
                                             QStringLiteral("Please enter your password")}));
    EXPECT_TRUE(m_changeRequested);
    EXPECT_EQ(m_app->Password(), QStringLiteral("pw"));
}

TEST_F(LoginDialog, ThePasswordIsShownOnlyWhenRemembered)
{
    m_app->SetLoginChoice(QStringLiteral("a,"), QStringLiteral("a"), QStringLiteral("admin"),
                          QStringLiteral("pw"), false);
    run([](CLoginDlg *d) {
        EXPECT_TRUE(password(d)->text().isEmpty());
        EXPECT_FALSE(d->GetDlgItem<QCheckBox>(CLoginDlg::IDC_REMEMBER_PASSWORD)->isChecked());
        button(d, IDCANCEL)->click();
    });
}

} // namespace
