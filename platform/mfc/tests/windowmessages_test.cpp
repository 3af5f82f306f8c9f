// Dialogs and sheets as windows of the message layer: messages posted or sent
// from other threads reach their handler, clicks and closing travel as
// WM_COMMAND and WM_CLOSE, and a destroyed dialog's handle is dead.
#include "platform/mfc/propertypage.h"
#include "platform/mfc/propertysheet.h"

#include "modalrun.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

namespace {

constexpr UINT WM_SERVER_REPLY = 0x800;
constexpr UINT WM_USERAGENT_LOADED = 0x802;

// Logs every message with its wParam before acting on it, answers WM_SERVER_REPLY through
// ReplyMessage with wParam + 1, and swallows WM_CLOSE while m_keepOpen is set.
class ConsoleDlg : public CDialog {
public:
    ConsoleDlg() : CDialog(146, QStringLiteral("TCL Session"))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(SetDlgCtrlID(new QPushButton(QStringLiteral("&Previous"), this), 1222));
        layout->addWidget(SetDlgCtrlID(new QPushButton(QStringLiteral("&Send"), this), IDOK));
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_messages.append({message, wParam});
        if (message == WM_SERVER_REPLY) {
            // The sender gets wParam + 1, 41 giving 42, from ReplyMessage, not the 0 returned
            // after it.
            ReplyMessage(LRESULT(wParam) + 1);
            return 0;
        }
        // Returning 0 without the base keeps the dialog open.
        if (message == WM_CLOSE && m_keepOpen)
            return 0;
        return CDialog::WindowProc(message, wParam, lParam);
    }

    QList<QPair<UINT, WPARAM>> m_messages;
    bool m_keepOpen = false;
};

class Page : public CPropertyPage {
public:
    explicit Page(const QString &caption) : CPropertyPage(131, caption) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USERAGENT_LOADED)
            m_loaded.append(int(wParam));
        return CPropertyPage::WindowProc(message, wParam, lParam);
    }
    QList<int> m_loaded;
};

// A sheet that notes which pages report changes before the base handles them.
class TrackingSheet : public CPropertySheet {
public:
    TrackingSheet() : CPropertySheet(QStringLiteral("Mailbox")) {}
    // Notes true for PSM_CHANGED and false for PSM_UNCHANGED, in arrival order, before the base
    // acts on either.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == PSM_CHANGED || message == PSM_UNCHANGED)
            m_reports.append(message == PSM_CHANGED);
        return CPropertySheet::WindowProc(message, wParam, lParam);
    }
    QList<bool> m_reports;
};

} // namespace

TEST(WindowMessages, ARunningDialogAnswersASendFromAnotherThread)
{
    ConsoleDlg dialog;
    std::atomic<LRESULT> answer{0};
    std::thread sender;
    const int result =
        RunModal(dialog, {[&] {
                              // The handle is taken inside the run, once the dialog has its
                              // window; the thread's SendMessage blocks until the handler replies,
                              // then its posted IDOK click ends the run.
                              const HWND window = dialog.GetSafeHwnd();
                              sender = std::thread([&answer, window] {
                                  answer = SendMessage(window, WM_SERVER_REPLY, 41, 0);
                                  PostMessage(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                              });
                          },
                          [&] {
                              // Until the other thread's post ends the run.
                              EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 30000));
                          }});
    // Joined only after the run, so answer holds its final value; a std::thread destroyed while
    // still joinable would call std::terminate.
    sender.join();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(answer, 42) << "the handler's ReplyMessage releases the sender";
    // value(0) gives a zero pair rather than failing when nothing was logged.
    EXPECT_EQ(dialog.m_messages.value(0), (QPair<UINT, WPARAM>{WM_SERVER_REPLY, 41}));
}

TEST(WindowMessages, ClicksReachTheHandlerAsCommands)
{
    ConsoleDlg dialog;
    RunModal(dialog, {[&] { ClickDlgItem(dialog, 1222); }, [&] { ClickDlgItem(dialog, IDOK); }});
    // Compared as a whole list, so these two commands must be the only messages the handler saw
    // during the run.
    EXPECT_EQ(dialog.m_messages, (QList<QPair<UINT, WPARAM>>{{WM_COMMAND, MAKEWPARAM(1222, BN_CLICKED)},
                                                             {WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)}}));
}

TEST(WindowMessages, CloseIsCancelUnlessTheWindowKeepsItOpen)
{
    ConsoleDlg dialog;
    dialog.m_keepOpen = true;
    // Both the widget's close and a sent WM_CLOSE are swallowed while m_keepOpen is set; once it
    // is cleared, close reaches the base, which turns it into an IDCANCEL command that ends the
    // run.
    const int result =
        RunModal(dialog, {[&] { dialog.close(); }, [&] { SendMessage(dialog.GetSafeHwnd(), WM_CLOSE, 0, 0); },
                          [&] {
                              EXPECT_TRUE(dialog.isVisible());
                              dialog.m_keepOpen = false;
                              dialog.close();
                          }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(dialog.m_messages.contains({WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)}));
}

TEST(WindowMessages, ADestroyedDialogsHandleIsDead)
{
    ConsoleDlg dialog;
    dialog.Create();
    const HWND window = dialog.GetSafeHwnd();
    // Asserted, since the checks after it mean nothing without a live handle.
    ASSERT_TRUE(IsWindow(window));
    dialog.DestroyWindow();
    EXPECT_FALSE(IsWindow(window));
    // A post to a destroyed handle fails and a send to it returns 0.
    EXPECT_FALSE(PostMessage(window, WM_SERVER_REPLY, 1, 0));
    EXPECT_EQ(SendMessage(window, WM_SERVER_REPLY, 1, 0), 0);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(WindowMessages, OnlyPagesWithAWindowAreTheSheetsDescendants)
{
    Page options(QStringLiteral("Options")), menus(QStringLiteral("Menus")), info(QStringLiteral("Info"));
    CPropertySheet sheet(QStringLiteral("Mailbox"));
    sheet.AddPage(&options);
    sheet.AddPage(&menus);
    sheet.AddPage(&info);
    sheet.Create();
    // Activating the third page makes its window; options has one as the page shown at Create,
    // while menus was never activated and so receives nothing.
    sheet.SetActivePage(2);
    SendMessageToDescendants(sheet.GetSafeHwnd(), WM_USERAGENT_LOADED, 203, 0);
    EXPECT_EQ(options.m_loaded, QList<int>{203});
    EXPECT_TRUE(menus.m_loaded.isEmpty()) << "a page never shown has no window yet";
    EXPECT_EQ(info.m_loaded, QList<int>{203});
    sheet.EndDialog(IDCANCEL);
}

TEST(WindowMessages, PagesReportChangesToTheSheetsWindow)
{
    Page options(QStringLiteral("Options")), menus(QStringLiteral("Menus"));
    TrackingSheet sheet;
    sheet.AddPage(&options);
    sheet.AddPage(&menus);
    sheet.Create();
    auto *apply = sheet.GetDlgItem<QPushButton>(ID_APPLY_NOW);
    // SetModified(true) reports PSM_CHANGED to the sheet, which enables Apply; the PSM_UNCHANGED
    // sent with the page's handle disables it and clears the page's modified flag.
    options.SetModified(true);
    EXPECT_TRUE(apply->isEnabled());
    SendMessage(sheet.GetSafeHwnd(), PSM_UNCHANGED, WPARAM(options.GetSafeHwnd()), 0);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_FALSE(options.IsModified());
    // Both reports passed through the sheet's WindowProc, the page's own first.
    EXPECT_EQ(sheet.m_reports, (QList<bool>{true, false}));
    sheet.EndDialog(IDCANCEL);
}

TEST(WindowMessages, DeletingTheActivePageActivatesNoOther)
{
    QStringList log;
    auto first = std::make_unique<Page>(QStringLiteral("first"));
    auto second = std::make_unique<Page>(QStringLiteral("second"));
    CPropertySheet sheet(QStringLiteral("Mailbox"));
    sheet.AddPage(first.get());
    sheet.AddPage(second.get());
    sheet.Create();
    // Deleting the active page takes it out of the sheet and leaves no page active; the second
    // page gets its window only once SetActivePage(0) activates it.
    first.reset();
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetActiveIndex(), -1);
    EXPECT_FALSE(second->HasWindow());
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_TRUE(second->HasWindow());
    sheet.EndDialog(IDCANCEL);
}

namespace {

// Logs the notifications its edits send.
class EditsDlg : public CDialog {
public:
    EditsDlg() : CDialog(234, QStringLiteral("Change Password"))
    {
        auto *layout = new QVBoxLayout(this);
        m_newValue = SetDlgCtrlID(new QLineEdit(this), 1635);
        m_confirmation = SetDlgCtrlID(new QLineEdit(this), 1501);
        layout->addWidget(m_newValue);
        layout->addWidget(m_confirmation);
        layout->addWidget(SetDlgCtrlID(new QPushButton(QStringLiteral("OK"), this), IDOK));
    }
    // Logs each WM_COMMAND other than a button click as a pair of control id and notification
    // code.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) != BN_CLICKED)
            m_notes.append({LOWORD(wParam), HIWORD(wParam)});
        return CDialog::WindowProc(message, wParam, lParam);
    }
    QLineEdit *m_newValue;
    QLineEdit *m_confirmation;
    QList<QPair<UINT, UINT>> m_notes;
};

} // namespace

TEST(WindowMessages, EditsReportChangesAndFocusAsCommands)
{
    EditsDlg dialog;
    RunModal(dialog, {[&] {
                          ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                          dialog.m_newValue->setFocus();
                      },
                      [&] {
                          // Cleared just before the focus moves, so the log starts with the
                          // new-value edit losing the focus and drops what the first step's focus
                          // change sent.
                          dialog.m_notes.clear();
                          dialog.m_confirmation->setFocus();
                      },
                      [&] {
                          // Typing and a setText from code each report EN_CHANGE; EndDialog then
                          // takes the focus from the confirmation edit, which reports
                          // EN_KILLFOCUS.
                          QTest::keyClicks(dialog.m_confirmation, QStringLiteral("a"));
                          dialog.m_newValue->setText(QStringLiteral("by code"));
                          dialog.EndDialog(IDOK);
                      }});
    EXPECT_EQ(dialog.m_notes, (QList<QPair<UINT, UINT>>{{1635, EN_KILLFOCUS},
                                                        {1501, EN_SETFOCUS},
                                                        {1501, EN_CHANGE},
                                                        {1635, EN_CHANGE},
                                                        {1501, EN_KILLFOCUS}}))
        << "a dialog that ends takes the focus from its edit";
}

namespace {

// Notes WM_HELP before passing it on, or keeps it.
template <class Base> class HelpLogging : public Base {
public:
    using Base::Base;
    // Returning 1 without calling the base keeps WM_HELP from going any further.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HELP) {
            m_helpSeen = true;
            if (m_keepsHelp)
                return 1;
        }
        return Base::WindowProc(message, wParam, lParam);
    }
    bool m_helpSeen = false;
    bool m_keepsHelp = false;
};

} // namespace

TEST(WindowMessages, HelpGoesToThePageThenItsSheet)
{
    HelpLogging<CPropertyPage> page(131, QStringLiteral("Options"));
    auto *edit = SetDlgCtrlID(new QLineEdit(&page), 1226);
    HelpLogging<CPropertySheet> sheet(QStringLiteral("Mailbox"));
    // The sheet keeps help so that it ends there.
    sheet.m_keepsHelp = true;
    sheet.AddPage(&page);
    sheet.Create();
    // F1 in the page's edit raises WM_HELP at the page before the sheet.
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_TRUE(page.m_helpSeen);
    EXPECT_TRUE(sheet.m_helpSeen) << "a page that does not handle help passes it to its sheet";

    page.m_helpSeen = sheet.m_helpSeen = false;
    // Once the page keeps help, the sheet no longer sees it.
    page.m_keepsHelp = true;
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_TRUE(page.m_helpSeen);
    EXPECT_FALSE(sheet.m_helpSeen);
    sheet.EndDialog(IDCANCEL);
}

TEST(WindowMessages, AChildSheetIsPartOfItsParentsWindow)
{
    QWidget view;
    view.resize(500, 400);
    Page options(QStringLiteral("Options"));
    CPropertySheet sheet(QStringLiteral("Mailbox"));
    sheet.AddPage(&options);
    // Shown before Create, since a Qt widget counts as visible only when its ancestors are shown
    // too.
    view.show();
    // Created as a child of view, the sheet's top-level window is view itself, and its first page
    // gets a window.
    ASSERT_TRUE(sheet.Create(&view, WS_CHILD));
    EXPECT_TRUE(sheet.IsChildWindow());
    EXPECT_EQ(sheet.window(), &view);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(options.HasWindow());
}
