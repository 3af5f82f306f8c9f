// The main frame's System Parameters and Run IVR Alias commands against the
// demo data: System Parameters opens a new window with its own session each
// time (from the command and from File New), Run IVR Alias keeps one
// Register IVR Alias window.
#include "admin/app/tests/frametestbase.h"

#include "admin/app/adminapp.h"
#include "admin/app/commandids.h"
#include "admin/app/logindlg.h"
#include "admin/app/mainframe.h"
#include "admin/app/newtypedlg.h"
#include "admin/app/startupappsdlg.h"
#include "admin/app/tests/loginanswer.h"
#include "admin/config/params/configsystemparamchildwnd.h"
#include "admin/config/params/configsystemparamleftview.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/widgets/spreadsheet.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class MainFrameParams : public FrameTestBase {
protected:
    void SetUp() override
    {
        FrameTestBase::SetUp();
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        QFile help("admincv.tcl");
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("set sys_tmo_menu {How long a menu waits for the caller's key, in milliseconds.}\n");
        help.close();
        ASSERT_NO_FATAL_FAILURE(logInAndLoadFrame(QStringLiteral("admin"), QStringLiteral("admin")));
        m_frame->resize(1000, 640);
        m_frame->show();
        m_server->clearLog();
    }
    void TearDown() override
    {
        FrameTestBase::TearDown();
        QDir::setCurrent(m_oldFolder);
    }
    int parameterWindows() const
    {
        int count = 0;
        for (QMdiSubWindow *window : m_frame->MdiArea()->subWindowList())
            count += qobject_cast<CConfigSystemParamChildWnd *>(window) != nullptr;
        return count;
    }

    // The grid row of a parameter (0 based), -1 when it has none.
    static int rowOf(CSpreadSheet *grid, const QString &name)
    {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 0) && grid->item(row, 0)->text() == name)
                return row;
        return -1;
    }

    // A value being typed into a cell of a System Parameters window.
    struct CellEdit {
        QPointer<CConfigSystemParamChildWnd> window;
        CSpreadSheet *grid = nullptr;
        int row = -1;
        QPointer<QLineEdit> editor;
    };
    // Opens System Parameters from the menu and types 4321 into the value
    // cell of sys_tmo_menu, which stays in editing; the server's log starts
    // after it.
    void typeIntoTheMenuTimeOut(CellEdit &edit)
    {
        openFromMenu(ID_SYSTEM_PARAMETERS);
        edit.window = qobject_cast<CConfigSystemParamChildWnd *>(m_frame->MdiArea()->activeSubWindow());
        ASSERT_TRUE(edit.window);
        edit.grid = edit.window->LeftView()->Grid();
        edit.row = rowOf(edit.grid, QStringLiteral("sys_tmo_menu"));
        ASSERT_GE(edit.row, 0);
        edit.grid->setCurrentCell(edit.row, 1);
        edit.grid->setFocus();
        QTest::keyClick(edit.grid, Qt::Key_F2);
        ASSERT_TRUE(edit.grid->IsEditing());
        edit.editor = edit.grid->viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(edit.editor);
        QTest::keyClick(edit.editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit.editor, QStringLiteral("4321"));
        m_server->clearLog();
    }

    QString m_oldFolder;
};

TEST_F(MainFrameParams, EachUseOpensANewWindowWithItsOwnSession)
{
    m_frame->UpdateCommandUI();
    ASSERT_TRUE(m_frame->CommandAction(ID_SYSTEM_PARAMETERS)->isEnabled());
    const int links = m_server->connectionCount();
    m_frame->CommandAction(ID_SYSTEM_PARAMETERS)->trigger();
    m_frame->CommandAction(ID_SYSTEM_PARAMETERS)->trigger();
    EXPECT_EQ(parameterWindows(), 2);
    EXPECT_EQ(m_server->connectionCount(), links + 2);
    // The hide list is asked on the application's session, once a window.
    EXPECT_EQ(m_server->commandTexts().count("set hide_list\r"), 2);
    const QString folder =
        qEnvironmentVariable("VERBANTA_BINARY_DIR", QCoreApplication::applicationDirPath()) +
        QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_frame->grab().save(folder + "/sysparams_mainframe.png"));
}

// Maximised, the window's close box is in the main window's menu bar; it is
// greyed there too while a cell is edited, and closes nothing.
TEST_F(MainFrameParams, TheMenuBarsCloseBoxOfAMaximisedWindowIsGreyedWhileACellIsEdited)
{
    m_frame->CommandAction(ID_SYSTEM_PARAMETERS)->trigger();
    QPointer<CConfigSystemParamChildWnd> window =
        qobject_cast<CConfigSystemParamChildWnd *>(m_frame->MdiArea()->activeSubWindow());
    ASSERT_TRUE(window);
    window->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return window->MenuBarButtons() != nullptr; }));
    QWidget *buttons = window->MenuBarButtons();
    // Clicked where the user sees it: the click goes to what lies there.
    const QPoint closeBox =
        buttons->mapTo(m_frame.get(), CConfigSystemParamChildWnd::MenuBarCloseBoxRect(buttons).center());

    CSpreadSheet *grid = window->LeftView()->Grid();
    grid->setCurrentCell(0, 1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->IsEditing());
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(m_frame.get(), QStringLiteral("sysparams_maximised_close_box_greyed.png")));
    QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, closeBox);
    DrainPostedEvents();
    ASSERT_TRUE(window);
    EXPECT_TRUE(grid->IsEditing());

    QPointer<QWidget> editor = grid->viewport()->findChild<QWidget *>();
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return !editor; }));
    QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, closeBox);
    EXPECT_TRUE(WaitFor([&] { return !window; }));
}

// While a cell is being edited, the window's Close is greyed by every way
// the frame offers too: Ctrl+F4 closes nothing and File > Close is greyed,
// and the typed value stays in the cell. Once the value is in, Ctrl+F4 asks
// the save question; Cancel keeps the window, No closes it writing nothing.
TEST_F(MainFrameParams, CtrlF4AndFileCloseWaitForACellEditAndThenAsk)
{
    CellEdit edit;
    ASSERT_NO_FATAL_FAILURE(typeIntoTheMenuTimeOut(edit));
    QPointer<CConfigSystemParamChildWnd> &window = edit.window;
    CSpreadSheet *grid = edit.grid;
    const int row = edit.row;
    QPointer<QLineEdit> &editor = edit.editor;

    QTest::keyClick(m_frame->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
    DrainPostedEvents();
    ASSERT_TRUE(window);
    EXPECT_TRUE(grid->IsEditing());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("4321"));
    m_frame->UpdateCommandUI();
    EXPECT_FALSE(m_frame->CommandAction(ID_FILE_CLOSE)->isEnabled());
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();

    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !grid->IsEditing(); }));
    EXPECT_EQ(grid->item(row, 1)->text(), QStringLiteral("4321"));
    m_frame->UpdateCommandUI();
    EXPECT_TRUE(m_frame->CommandAction(ID_FILE_CLOSE)->isEnabled());

    m_boxes->answer(IDCANCEL);
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return m_boxes->texts().size() == 1; }));
    EXPECT_EQ(m_boxes->texts().first(), QStringLiteral("Save changes to Zavov Avoz Ovedez?"));
    DrainPostedEvents();
    ASSERT_TRUE(window) << "Cancel keeps the window";

    m_boxes->answer(IDNO);
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return !window; }));
    EXPECT_EQ(m_boxes->texts().size(), 2);
    for (const QString &command : m_server->commandTexts())
        EXPECT_FALSE(command.contains(QStringLiteral("sys_tmo_menu"))) << command.toStdString();
}

// Exit, which the window's greyed Close does not cover, takes the value
// being typed in before the save question, so that the question covers it.
TEST_F(MainFrameParams, ExitWhileACellIsEditedAsksAboutTheTypedValue)
{
    CellEdit edit;
    ASSERT_NO_FATAL_FAILURE(typeIntoTheMenuTimeOut(edit));
    QPointer<CConfigSystemParamChildWnd> &window = edit.window;
    CSpreadSheet *grid = edit.grid;
    const int row = edit.row;

    m_boxes->answer(IDCANCEL);
    m_frame->close(); // as its close box and File > Exit do
    ASSERT_EQ(m_boxes->texts(), QStringList{QStringLiteral("Save changes to Zavov Avoz Ovedez?")});
    ASSERT_TRUE(window) << "Cancel keeps the window";
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(grid->item(row, 1)->text(), QStringLiteral("4321"));

    m_boxes->answer(IDNO);
    m_frame->close();
    EXPECT_TRUE(WaitFor([&] { return !window; }));
    EXPECT_EQ(m_boxes->texts().size(), 2);
    for (const QString &command : m_server->commandTexts())
        EXPECT_FALSE(command.contains(QStringLiteral("sys_tmo_menu"))) << command.toStdString();
}

TEST_F(MainFrameParams, FileNewOffersSystemParametersAndOpensIt)
{
    m_dialogs.on<CNewTypeDlg>([](CNewTypeDlg *dialog) {
        auto *types = dialog->GetDlgItem<QListWidget>(CNewTypeDlg::IDC_TYPES);
        const QList<QListWidgetItem *> found = types->findItems("System Parameters", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(types->viewport(), Qt::LeftButton, {},
                          types->visualItemRect(found.first()).center());
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    m_frame->CommandAction(ID_FILE_NEW)->trigger();
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(parameterWindows(), 1);
}

TEST_F(MainFrameParams, RunIvrAliasKeepsOneWindow)
{
    m_frame->UpdateCommandUI();
    ASSERT_TRUE(m_frame->CommandAction(ID_RUN_IVR_ALIAS)->isEnabled());
    m_frame->CommandAction(ID_RUN_IVR_ALIAS)->trigger();
    m_frame->CommandAction(ID_RUN_IVR_ALIAS)->trigger();
    const QList<QWidget *> tops = QApplication::topLevelWidgets();
    int shown = 0;
    QPointer<CStartupAppsDlg> dialog;
    for (QWidget *widget : tops)
        if (auto *startup = qobject_cast<CStartupAppsDlg *>(widget); startup && startup->isVisible()) {
            ++shown;
            dialog = startup;
        }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(m_server->commandTexts().count("GetAliasList"), 1);
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return dialog.isNull(); }));
    m_frame->CommandAction(ID_RUN_IVR_ALIAS)->trigger();
    EXPECT_EQ(m_server->commandTexts().count("GetAliasList"), 2);
}

} // namespace
