// The main frame against the simulator: the demo company started, and the
// application and its frame made by a login as the administrator does it,
// then gone before the simulator.
#pragma once

#include "admin/app/adminapp.h"
#include "admin/app/mainframe.h"
#include "admin/app/tests/loginanswer.h"
#include "admin/testsupport/appshelltestbase.h"
#include "admin/uatools/aliases/ivraliaseditordlg.h"
#include "admin/useragents/adminview.h"
#include "admin/useragents/childframe.h"
#include "admin/useragents/mailboxlistctrl.h"
#include "admin/useragents/mailboxpps.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

// The commands that change something on the server.
inline const QRegularExpression &ChangeCommand()
{
    static const QRegularExpression change(QStringLiteral(
        "^(UpdateUA|UADeleteProperty|SetUA\\w*|DeleteUA|CreateUA\\w*|CopyUA|ConfigSetString|ConfigRemoveVar|"
        "AddRemoteUser|ChangeRemoteUser|DeleteRemoteUser|SetTime|OSShutdown|AddAlias|RemoveAlias|"
        "CreateScenario|"
        "\\w+EMRecord|CommitScenarioChange|set _rlist)\\b"));
    return change;
}

class FrameTestBase : public AppShellTestBase {
protected:
    void SetUp() override
    {
        AppShellTestBase::SetUp();
        startServer();
    }
    void TearDown() override
    {
        m_frame.reset();
        m_app.reset();
        AppShellTestBase::TearDown();
    }
    // Logs in through the login dialog with an account the simulator
    // knows, and builds the frame as the application does; the caller
    // sizes and shows it.
    void logInAndLoadFrame(const QString &user, const QString &password)
    {
        m_app = std::make_unique<CAdminApp>(patientSettings());
        AnswerLogin(m_dialogs, m_server->host(), user, password);
        ASSERT_TRUE(m_app->Login());
        m_frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_frame->LoadFrame(m_app->MainMenuId()));
    }
    // As above, with the frame shown at a size that holds the editors.
    void logInAndShowFrame(const QString &user, const QString &password)
    {
        ASSERT_NO_FATAL_FAILURE(logInAndLoadFrame(user, password));
        m_frame->resize(1000, 700);
        m_frame->show();
    }
    // A window opened from the frame's menu, as a choice there opens it.
    void openFromMenu(int command)
    {
        m_frame->UpdateCommandUI();
        QAction *action = m_frame->CommandAction(command);
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }
    // The frame shown for the administrator "boss" of every right, on the
    // site configuration, with the notice of a wait showing after 200 ms.
    void showFrameWithQuickNotices()
    {
        m_server->loadConfiguration();
        m_server->setAccount(QStringLiteral("boss"), QStringLiteral("boss-pw"), 0x80FFFFFF,
                             QStringLiteral("All"));
        CSessionSettings settings = patientSettings();
        settings.waitNoticeDelayMs = 200;
        m_app = std::make_unique<CAdminApp>(settings);
        AnswerLogin(m_dialogs, m_server->host(), QStringLiteral("boss"), QStringLiteral("boss-pw"));
        ASSERT_TRUE(m_app->Login());
        m_frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_frame->LoadFrame(m_app->MainMenuId()));
        m_frame->resize(1000, 700);
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    }
    // The MDI child of type `Frame`, if one is open.
    template <class Frame> Frame *openedFrame() const
    {
        for (QMdiSubWindow *child : m_frame->MdiArea()->subWindowList())
            if (auto *frame = qobject_cast<Frame *>(child))
                return frame;
        return nullptr;
    }
    // The visible top-level window of type `Window`, if any.
    template <class Window> static Window *shown()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
                return window;
        return nullptr;
    }
    // A click on the dialog's enabled button `id`, as the administrator's.
    static void click(CDialog *dialog, int id)
    {
        auto *button = dialog->GetDlgItem<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->isEnabled()) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Alias `name` chosen in the alias editor's list.
    static void chooseAlias(CIvrAliasEditorDlg *editor, const QString &name)
    {
        ASSERT_NE(editor, nullptr);
        auto *aliases = editor->GetDlgItem<QComboBox>(CIvrAliasEditorDlg::IDC_ALIASES);
        const int index = aliases->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(index, 0) << name.toStdString();
        aliases->setCurrentIndex(index);
        emit aliases->activated(index);
    }
    // The mailbox editor that `window` holds, once its list and first box
    // are there.
    static CMailboxPps *loadedEditor(QMdiSubWindow *window)
    {
        auto *editor = qobject_cast<CChildFrame *>(window);
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return nullptr;
        CMailboxPps *sheet = editor->GetActiveView()->Sheet();
        EXPECT_TRUE(
            WaitFor([&] { return sheet->ListCtrl()->GetItemCount() > 0 && sheet->ShownNumber() != -1; }));
        return sheet;
    }

    std::unique_ptr<CAdminApp> m_app;
    std::unique_ptr<CMainFrame> m_frame;
};

// The part of the tab bar between its scroll arrows.
inline QRect tabsInView(QTabBar *tabs)
{
    QRect shown = tabs->rect();
    for (auto *arrow : tabs->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (!arrow->isVisible())
            continue;
        if (arrow->geometry().center().x() < shown.center().x())
            shown.setLeft(std::max(shown.left(), arrow->geometry().right() + 1));
        else
            shown.setRight(std::min(shown.right(), arrow->geometry().left() - 1));
    }
    return shown;
}

// Brings tab `index` into view with the bar's arrows, as the user does.
inline void scrollToTab(QTabBar *tabs, int index)
{
    for (int step = 0; step < 2 * tabs->count() && !tabsInView(tabs).contains(tabs->tabRect(index)); ++step) {
        const bool left = tabs->tabRect(index).left() < tabsInView(tabs).left();
        auto *arrow = tabs->findChild<QToolButton *>(left ? "ScrollLeftButton" : "ScrollRightButton");
        ASSERT_NE(arrow, nullptr);
        QTest::mouseClick(arrow, Qt::LeftButton);
    }
}
