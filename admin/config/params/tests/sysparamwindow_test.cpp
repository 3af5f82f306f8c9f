// The System Parameters window as its user uses it, against the demo data:
// the list hides what "hide_list" names, the help pane follows the
// selection, Add, Remove and Ctrl+S act on the server, and the dialogs take
// and give their texts. Screenshots go to the build folder.
#include "admin/config/dialogs/elementvaluesdlg.h"
#include "admin/config/params/addsysparamdlg.h"
#include "admin/config/params/configsystemparamchildwnd.h"
#include "admin/config/params/configsystemparamdoc.h"
#include "admin/config/params/configsystemparamleftview.h"
#include "admin/config/params/configsystemparamrightview.h"
#include "admin/config/params/configsystemparamtemplate.h"
#include "admin/config/params/deletesysparamdlg.h"
#include "admin/config/params/tests/helpscriptrefusal.h"
#include "admin/config/window/configwindowhost.h"
#include "admin/session/testhold.h"
#include "admin/testsupport/configtestbase.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/waitnotice.h"
#include "admin/widgets/spreadsheet.h"
#include "platform/mfc/valuefield.h"
#include "platform/strings/displaytext.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <functional>

#include <sys/stat.h>

namespace {

// Each test runs in the base's m_folder with its own help script. The script is read from the
// current folder, and the child window sits in an MDI area inside a shown main window.
class SysParamWindowTest : public ConfigTestBase {
protected:
    void SetUp() override
    {
        ConfigTestBase::SetUp();
        connectSession();
        // The current folder is switched so that the window reads the help script written next.
        // TearDown restores the folder.
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        QFile help("admincv.tcl");
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        // Only two parameters get help text, so sys_application_path shows an empty pane.
        help.write("set sys_tmo_menu {How long, in milliseconds, a menu waits for the caller's key.}\n"
                   "set sys_default_language {The language callers hear first.}\n");
        help.close();
        // Shown so that clicks, focus and screenshots act on real, visible widgets.
        m_main.resize(900, 520);
        m_main.setCentralWidget(m_area);
        m_main.show();
    }
    void TearDown() override
    {
        // m_window is a QPointer, so this is a no-op when the window has already closed itself. It
        // runs before the folder is restored and the session goes.
        delete m_window;
        QDir::setCurrent(m_oldFolder);
        ConfigTestBase::TearDown();
    }
    // The window as it opens, its help script still being evaluated.
    void openWindow()
    {
        // Returns the child window, or null when the fetch failed (as the 100 000-number test
        // shows).
        m_window = CConfigSystemParamTemplate::OpenDocumentFile(
            CConfigLogin{m_session.get(), credentials(), {}, {}}, m_area);
        ASSERT_TRUE(m_window);
        m_window->showMaximized();
        // Cleared so that tests see only what their own actions send.
        m_server->clearLog();
    }
    // The window with its descriptions in, or their failure reported.
    void open()
    {
        openWindow();
        ASSERT_TRUE(m_window);
        // Waits until the right view has finished reading the help script, with success or a
        // reported failure. The hang limit caps the wait.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_window->RightView()->IsReadingHelp(); }, kHangLimitMs));
    }
    // Truncates and rewrites the script. QFile closes it when it goes out of scope, before the
    // window opens.
    static void writeHelp(const QByteArray &script)
    {
        QFile help("admincv.tcl");
        ASSERT_TRUE(help.open(QIODevice::WriteOnly | QIODevice::Truncate));
        help.write(script);
    }
    CSpreadSheet *grid() const { return m_window->LeftView()->Grid(); }
    // The column-0 texts in grid row order, which the tests treat as the listed parameter names.
    QStringList names() const
    {
        QStringList shown;
        for (int row = 0; row < grid()->rowCount(); ++row)
            shown.append(grid()->item(row, 0)->text());
        return shown;
    }
    // -1 when the name is not listed, which the tests guard against with ASSERT_GE.
    int rowOf(const QString &name) const { return int(names().indexOf(name)); }
    // A real mouse click on the centre of the row's name cell. It goes through the viewport, so
    // selection changes and the help pane follow as they do for a user.
    void clickRow(int row)
    {
        const QRect cell = grid()->visualItemRect(grid()->item(row, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Only catches a hang: a help script is ended after ten seconds.
    static constexpr int kHangLimitMs = 60000;
    QString m_oldFolder;
    QMainWindow m_main;
    // Owned by m_main once it becomes the central widget.
    QMdiArea *m_area = new QMdiArea;
    // Becomes null when the child window is destroyed. Tests poll it to see that a close happened.
    QPointer<CConfigSystemParamChildWnd> m_window;
};

TEST_F(SysParamWindowTest, ListsTheVisibleParametersInNameOrderWithTheirHelp)
{
    open();
    const QStringList shown = names();
    // The demo data hides this one, and test 483 shows it listed under another hide_list.
    EXPECT_FALSE(shown.contains("sys_internal_counter"));
    EXPECT_TRUE(shown.contains("sys_tmo_menu"));
    QStringList sorted = shown;
    sorted.sort();
    EXPECT_EQ(shown, sorted);
    // Exactly one fetched parameter is hidden.
    EXPECT_EQ(grid()->rowCount(), m_window->GetDocument()->ParamNames().size() - 1);

    // In the grid's own numbering the value column is 2 and a row is its index plus one.
    grid()->SetCol(2);
    grid()->SetRow(rowOf("sys_multiple_language") + 1);
    // A bool parameter holding 0 shows as FALSE.
    EXPECT_EQ(grid()->GetText(), QStringLiteral("FALSE"));
    grid()->SetRow(rowOf("sys_default_language") + 1);
    // The picklist cell's combo box has its first choice selected for the demo value.
    EXPECT_EQ(grid()->GetTypeComboBoxCurSel(), 0);

    clickRow(rowOf("sys_tmo_menu"));
    EXPECT_EQ(m_window->RightView()->Text(),
              QStringLiteral("How long, in milliseconds, a menu waits for the caller's key."));
    saveShot(&m_main, "sysparams_window.png");
    clickRow(rowOf("sys_application_path"));
    // A parameter without help text empties the pane instead of keeping the last one.
    EXPECT_EQ(m_window->RightView()->Text(), QString());
}

TEST_F(SysParamWindowTest, TheHideListIsReadAsATclList)
{
    // A duplicate and a braced element: read as a Tcl list, both names are hidden and no brace
    // reaches a name.
    m_server->seed("var hide_list {sys_tmo_menu {sys_default_language} sys_tmo_menu}");
    reconnect();
    open();
    EXPECT_FALSE(names().contains("sys_tmo_menu"));
    EXPECT_FALSE(names().contains("sys_default_language"));
    EXPECT_TRUE(names().contains("sys_internal_counter"));
    for (const QString &name : names())
        EXPECT_FALSE(name.contains('{') || name.contains('}'));
}

TEST_F(SysParamWindowTest, AnErrorReplyToTheHideListHidesNothing)
{
    // Unset on the server, and the read answered with the error reply, so nothing can be hidden.
    m_server->seed("script {unset -nocomplain ::hide_list}");
    m_server->answerCommand("set hide_list", "!ERROR can't read \"hide_list\": no such variable");
    reconnect();
    open();
    // Every fetched parameter is listed, including those the demo data would hide.
    EXPECT_EQ(grid()->rowCount(), m_window->GetDocument()->ParamNames().size());
    for (const QString &name : names())
        EXPECT_TRUE(name.startsWith("sys_"));
}

TEST_F(SysParamWindowTest, AHideListThatIsNoListHidesNothingAndIsSaidToBeUnreadable)
{
    // An unbalanced brace: the value is no Tcl list.
    m_server->seed("var hide_list \"sys_tmo_menu \\{sys_default_language\"");
    reconnect();
    m_boxes->answer(IDOK);
    open();
    // The exact box: it quotes the value and says it is kept as the server holds it.
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"The value of hide_list is not a Tcl list, so its elements cannot be shown or changed here:\n"
                          "sys_tmo_menu {sys_default_language\nIt is kept as the server holds it. Correct it in a TCL "
                          "Session (Tools menu)."});
    EXPECT_EQ(grid()->rowCount(), m_window->GetDocument()->ParamNames().size());
    EXPECT_TRUE(names().contains("sys_tmo_menu"));
}

TEST_F(SysParamWindowTest, ARefusedValueGoesBackAndAnAcceptedOneIsSavedWithCtrlS)
{
    // A description without a range. The 1 to 9 bounds in the message come from the name-based
    // checks tested below.
    m_server->seed("var sys_rings_no_answer 4\nvar meta_sys_rings_no_answer {view 1 type int}");
    reconnect();
    open();
    const int row = rowOf("sys_rings_no_answer") + 1;
    ASSERT_GT(row, 0);
    grid()->SetCol(2);
    grid()->SetRow(row);
    m_boxes->answer(IDOK);
    // Setting the cell's text runs the check as an edit does. 0 is refused, and the cell shows the
    // stored 4 again, unmodified.
    grid()->item(row - 1, 1)->setText("0");
    EXPECT_EQ(m_boxes->texts().value(0), QStringLiteral("Please enter a number between 1 and 9"));
    EXPECT_EQ(grid()->GetText(), QStringLiteral("4"));
    EXPECT_FALSE(m_window->GetDocument()->IsModified());

    grid()->item(row - 1, 1)->setText("7");
    EXPECT_TRUE(m_window->GetDocument()->IsModified());
    grid()->setFocus();
    // Ctrl+S on the focused grid saves, and the save is a single batch with one set line.
    QTest::keyClick(grid(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(m_window->GetDocument()->IsModified());
    const QStringList log = m_server->commandTexts();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("ConfigSetString sys_rings_no_answer 7 1"));
}

TEST_F(SysParamWindowTest, AddAndRemoveThroughTheirDialogs)
{
    open();
    m_dialogs.on<CAddSysParamDlg>([](CAddSysParamDlg *dialog) {
        auto *name = dialog->findChild<QLineEdit *>();
        // The dialog adds "sys_", so "tmo_menu" names an existing parameter and is refused.
        QTest::keyClicks(dialog->GetDlgItem<QLineEdit>(CAddSysParamDlg::IDC_NAME), "tmo_menu");
        QTest::keyClicks(dialog->GetDlgItem<QLineEdit>(CAddSysParamDlg::IDC_VALUE), "9");
        Q_UNUSED(name);
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
        // Refused as a duplicate: the dialog stays and the name is changed.
        auto *edit = dialog->GetDlgItem<QLineEdit>(CAddSysParamDlg::IDC_NAME);
        edit->clear();
        QTest::keyClicks(edit, "aaa_new");
        saveShot(dialog, "sysparams_add.png");
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    // For the duplicate box.
    m_boxes->answer(IDOK);
    m_window->LeftView()->OnCommand(CConfigSystemParamLeftView::ID_ADD_PARAM);
    EXPECT_EQ(m_boxes->texts().value(0), QStringLiteral("Parameter 'sys_tmo_menu' already exists."));
    // Sorted by name, the new parameter lands in the first row.
    EXPECT_EQ(names().value(0), QStringLiteral("sys_aaa_new"));
    EXPECT_EQ(m_window->GetDocument()->Values().value("sys_aaa_new"), QStringLiteral("9"));

    grid()->setCurrentCell(rowOf("sys_tmo_menu"), 0);
    m_dialogs.on<CDeleteSysParamDlg>([](CDeleteSysParamDlg *dialog) {
        saveShot(dialog, "sysparams_delete.png");
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    // The confirmation box after the Delete dialog.
    m_boxes->answer(IDYES);
    m_window->LeftView()->OnCommand(CConfigSystemParamLeftView::ID_DELETE_PARAM);
    EXPECT_FALSE(names().contains("sys_tmo_menu"));
    EXPECT_FALSE(m_window->GetDocument()->Values().contains("sys_tmo_menu"));
    // The removal and the addition go as two batches, removals first.
    EXPECT_TRUE(m_window->GetDocument()->SaveToServer());
    const QStringList log = m_server->commandTexts();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].contains("ConfigRemoveVar sys_tmo_menu 1"));
    EXPECT_TRUE(log[1].contains("ConfigSetString sys_aaa_new 9 1"));
}

// A value pasted into Add of 100 000 characters is taken whole and saved
// whole; Delete shows such a value to be recognised as every cell shows
// it, bounded, and removes the parameter.
TEST_F(SysParamWindowTest, AddTakesAHundredThousandCharacterValueWholeAndDeleteShowsItBounded)
{
    const QString value = QString(99999, u'v') + u'w';
    open();
    // The value is pasted, not typed. A QLineEdit keeps 32767 characters by default, so the field
    // must accept more to take all 100 000.
    QApplication::clipboard()->setText(value);
    m_dialogs.on<CAddSysParamDlg>([](CAddSysParamDlg *dialog) {
        QTest::keyClicks(dialog->GetDlgItem<QLineEdit>(CAddSysParamDlg::IDC_NAME), "long_note");
        auto *field = dialog->GetDlgItem<QLineEdit>(CAddSysParamDlg::IDC_VALUE);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    m_window->LeftView()->OnCommand(CConfigSystemParamLeftView::ID_ADD_PARAM);
    EXPECT_EQ(m_window->GetDocument()->Values().value("sys_long_note"), value);
    QTest::keyClick(grid(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(m_server->commandTexts().size(), 1);
    // Sent whole, bare because it holds no blank.
    EXPECT_TRUE(m_server->commandTexts()[0].contains(QStringLiteral("ConfigSetString sys_long_note %1 1").arg(value)));

    grid()->setCurrentCell(rowOf("sys_long_note"), 0);
    m_dialogs.on<CDeleteSysParamDlg>([value](CDeleteSysParamDlg *dialog) {
        // The Delete dialog shows the value through the same DisplayText::Bounded every cell uses.
        EXPECT_EQ(dialog->GetDlgItem<QLineEdit>(CDeleteSysParamDlg::IDC_VALUE)->text(), DisplayText::Bounded(value));
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    m_boxes->answer(IDYES);
    m_window->LeftView()->OnCommand(CConfigSystemParamLeftView::ID_DELETE_PARAM);
    EXPECT_FALSE(m_window->GetDocument()->Values().contains("sys_long_note"));
    // Every queued dialog step was taken, so both dialogs did open.
    EXPECT_EQ(m_dialogs.pending(), 0);
}

// Every value cell, opened with F2 and left without a key typed or a
// choice made (by Enter, by Tab), is no edit: nothing is checked, said or
// saved, and the window closes without a question.
TEST_F(SysParamWindowTest, EveryValueOpenedAndLeftWithoutAKeyOrAChoiceIsNoEdit)
{
    // A flag and a pick whose values none of their choices hold.
    m_server->seed(QStringLiteral("var sys_multiple_language maybe\nvar sys_default_language Klingon\n"));
    reconnect();
    open();
    int opened = 0;
    for (int row = 0; row < grid()->rowCount(); ++row) {
        // Each value cell is tried twice: left by Return, then by Tab.
        for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
            const QString name = grid()->item(row, 0)->text();
            const QString before = grid()->item(row, 1)->text();
            grid()->setFocus();
            grid()->setCurrentCell(row, 1);
            QTest::keyClick(grid(), Qt::Key_F2);
            QWidget *editor = grid()->indexWidget(grid()->currentIndex());
            // Rows whose cell opens no editor on F2 (list values, among others) are skipped and
            // not counted.
            if (!editor)
                continue;
            ++opened;
            QTest::keyClick(editor, leave);
            // Its Close comes back once the editor has gone.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !grid()->IsEditing() && m_window->IsCloseEnabled(); }, 20000))
                << name.toStdString();
            // Found by name again, in case the row moved.
            EXPECT_EQ(grid()->item(rowOf(name), 1)->text(), before) << name.toStdString();
            EXPECT_FALSE(m_window->GetDocument()->IsModified()) << name.toStdString();
        }
    }
    // Enough editors opened for the check to cover every kind of cell.
    EXPECT_GE(opened, 20);
    // Leaving an editor untouched raises no message, not even for the flag and the pick whose
    // values match no choice.
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    EXPECT_TRUE(m_server->commandTexts().isEmpty()) << m_server->commandTexts().join('|').toStdString();
    // Unmodified, the window closes without a save question.
    m_window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window; }, 20000));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(SysParamWindowTest, DeletingWithNoDataRowDoesNothing)
{
    // Seeded as a script run on each new link, so the reconnect below sees no sys_ variable.
    m_server->seed("script {foreach v [info vars sys_*] {unset $v}}");
    // Every new link starts without a sys_ variable: the list is empty.
    reconnect();
    open();
    ASSERT_EQ(grid()->rowCount(), 0);
    // With no row there is nothing to delete: no dialog, no box, no change.
    m_window->LeftView()->OnCommand(CConfigSystemParamLeftView::ID_DELETE_PARAM);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_TRUE(m_boxes->texts().isEmpty());
    EXPECT_FALSE(m_window->GetDocument()->IsModified());
}

TEST_F(SysParamWindowTest, AListValueIsEditedInElementValues)
{
    open();
    const int row = rowOf("sys_holiday_prompts");
    ASSERT_GE(row, 0);
    m_dialogs.on<CElementValuesDlg>([](CElementValuesDlg *dialog) {
        // The demo list splits into two elements.
        EXPECT_EQ(dialog->Elements(), (QStringList{"holiday1.vox", "holiday2.vox"}));
        dialog->Grid()->setCurrentCell(1, 0);
        // Row 1 moved up swaps the two.
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(CElementValuesDlg::IDC_MOVE_UP), Qt::LeftButton);
        saveShot(dialog, "sysparams_elements.png");
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    const QRect cell = grid()->visualItemRect(grid()->item(row, 1));
    // One click selects the cell, and the double click opens Element Values instead of an editor.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(m_dialogs.pending(), 0);
    // The elements are written back joined by one blank.
    EXPECT_EQ(m_window->GetDocument()->Values().value("sys_holiday_prompts"),
              QStringLiteral("holiday2.vox holiday1.vox"));
    EXPECT_TRUE(m_window->GetDocument()->IsModified());
}

TEST_F(SysParamWindowTest, AListValueOpenedAndClosedWithoutAnEditIsWrittenAsItStands)
{
    struct Case {
        const char *seeded;
        bool opens;
    } const cases[] = {
        {"{\"a\" b}", true},
        {"{holiday1.vox   holiday2.vox}", true},
        {"{ {x y}  z }", true},
        {"{{a b} c}", true},
        // Last: its dialog step, never taken, stays behind.
        {"{a {b}c}", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seeded);
        m_server->seed(QStringLiteral("var sys_holiday_prompts %1").arg(c.seeded));
        reconnect();
        open();
        const QString before = m_window->GetDocument()->Values().value("sys_holiday_prompts");
        const qsizetype shown = m_boxes->texts().size();
        bool opened = false;
        m_dialogs.on<CElementValuesDlg>([&opened](CElementValuesDlg *dialog) {
            opened = true;
            QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
        });
        // The box that says the value is no list.
        if (!c.opens)
            m_boxes->answer(IDOK);
        const QRect cell = grid()->visualItemRect(grid()->item(rowOf("sys_holiday_prompts"), 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(m_dialogs.pending(), c.opens ? 0 : 1);
        ASSERT_EQ(m_boxes->texts().size(), shown + (c.opens ? 0 : 1));
        if (!c.opens) {
            EXPECT_EQ(m_boxes->texts().last(),
                      "The value of sys_holiday_prompts is not a Tcl list, so its elements cannot be shown or changed "
                      "here:\na {b}c\nIt is kept as the server holds it. Correct it in System Parameters: remove "
                      "the parameter and add it again with a corrected value.");
        }
        EXPECT_EQ(m_window->GetDocument()->Values().value("sys_holiday_prompts"), before);
        EXPECT_EQ(grid()->item(rowOf("sys_holiday_prompts"), 1)->text(), before);
        EXPECT_FALSE(m_window->GetDocument()->IsModified());
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_S, Qt::ControlModifier);
        // Nothing was changed, so Ctrl+S sends no command.
        EXPECT_TRUE(m_server->commandTexts().isEmpty()) << m_server->commandTexts().join('|').toStdString();
        // Deleted so the next case opens a new window on the newly seeded value.
        delete m_window;
    }
}

TEST_F(SysParamWindowTest, AnyCharacterTypedOnAListValueOpensElementValues)
{
    open();
    const int row = rowOf("sys_holiday_prompts");
    struct Key {
        Qt::Key key;
        bool opens;
    } const keys[] = {{Qt::Key_A, true}, {Qt::Key_Space, true}, {Qt::Key_Return, true},
                      {Qt::Key_5, true}, {Qt::Key_Right, false}, {Qt::Key_F2, false}};
    for (const Key &key : keys) {
        SCOPED_TRACE(QKeySequence(key.key).toString().toStdString());
        grid()->setCurrentCell(row, 1);
        grid()->setFocus();
        bool opened = false;
        m_dialogs.on<CElementValuesDlg>([&opened](CElementValuesDlg *dialog) {
            opened = true;
            EXPECT_EQ(dialog->Elements(), (QStringList{"holiday1.vox", "holiday2.vox"}));
            // Cancel, so the dialog never modifies the document.
            QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton);
        });
        QTest::keyClick(grid(), key.key);
        EXPECT_EQ(opened, key.opens);
        EXPECT_EQ(m_dialogs.pending(), key.opens ? 0 : 1);
        if (!key.opens)
            break; // the step left behind would take the next showing
    }
    EXPECT_FALSE(m_window->GetDocument()->IsModified());
}

TEST_F(SysParamWindowTest, NumberCellsTakeDigitsOnlyUpToTheirParametersLength)
{
    // Three number parameters with different stored lengths, and one text parameter for contrast.
    m_server->seed("var sys_amis_max_node 100\nvar meta_sys_amis_max_node {view 1 type int}\n"
                   "var sys_rings_no_answer 4\nvar meta_sys_rings_no_answer {view 1 type int}\n"
                   "var sys_statistics_interval 5000\nvar meta_sys_statistics_interval {view 1 type int}\n"
                   "var sys_note hello\n");
    reconnect();
    open();
    // A key past the length is refused with a word, once while the cell
    // is open.
    struct Typed {
        const char *name;
        const char *keys;
        const char *stored;
        int saysLimit;
    } const cases[] = {
        {"sys_amis_max_node", "2x5-67", "256", 3},
        {"sys_rings_no_answer", "87", "8", 1},
        {"sys_tmo_menu", "12a345678", "12345", 5},
        {"sys_statistics_interval", "6 000-0", "60000", 0},
        {"sys_note", "a-1 b", "a-1 b", 0},
    };
    QStringList told;
    for (const Typed &typed : cases) {
        SCOPED_TRACE(typed.name);
        if (typed.saysLimit) {
            m_boxes->answer(IDOK);
            // The expected message for each cell that refuses a key, in the order the cases run.
            told << ValueField::TypedLimitText(typed.saysLimit);
        }
        const int row = rowOf(typed.name);
        ASSERT_GE(row, 0);
        grid()->setCurrentCell(row, 1);
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_F2);
        ASSERT_TRUE(grid()->IsEditing());
        QPointer<QLineEdit> editor = grid()->viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(editor);
        // Selects all so the typed keys replace the stored value.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, typed.keys);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor closes once the event loop runs.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !grid()->IsEditing() && !editor; }, 20000));
        EXPECT_EQ(grid()->item(row, 1)->text(), QLatin1String(typed.stored));
        EXPECT_EQ(m_window->GetDocument()->Values().value(typed.name), QLatin1String(typed.stored));
    }
    EXPECT_EQ(m_boxes->texts(), told);
}

TEST_F(SysParamWindowTest, CloseIsGreyedWhileACellIsBeingEdited)
{
    open();
    // The Close entry of the child window's system menu, found by its standard Close shortcut.
    const auto closeAction = [this]() -> QAction * {
        for (QAction *action : m_window->systemMenu()->actions())
            if (action->shortcut() == QKeySequence(QKeySequence::Close))
                return action;
        return nullptr;
    };
    ASSERT_TRUE(closeAction());
    EXPECT_TRUE(closeAction()->isEnabled());
    // A text cell and a picklist cell: Close is greyed while each is edited and restored when
    // Escape ends the edit.
    for (const char *name : {"sys_tmo_menu", "sys_default_language"}) {
        SCOPED_TRACE(name);
        grid()->setCurrentCell(rowOf(name), 1);
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_F2);
        ASSERT_TRUE(grid()->IsEditing());
        EXPECT_FALSE(closeAction()->isEnabled());
        QPointer<QWidget> editor = grid()->viewport()->findChild<QWidget *>();
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor; }, 20000));
        EXPECT_FALSE(grid()->IsEditing());
        EXPECT_TRUE(closeAction()->isEnabled());
    }
    // Escape discards the edit, so nothing becomes modified.
    EXPECT_FALSE(m_window->GetDocument()->IsModified());
}

TEST_F(SysParamWindowTest, TheCloseBoxIsGreyedAndClosesNothingWhileACellIsBeingEdited)
{
    open();
    // Shown normally so the child window has a title bar with a close box to click.
    m_window->showNormal();
    m_window->resize(640, 360);
    const QRect closeBox = m_window->CloseBoxRect();
    ASSERT_FALSE(closeBox.isEmpty());
    grid()->setCurrentCell(rowOf("sys_tmo_menu"), 1);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_F2);
    ASSERT_TRUE(grid()->IsEditing());
    EXPECT_FALSE(m_window->IsCloseEnabled());
    saveShot(&m_main, "sysparams_close_box_greyed.png");

    // The pointer comes to the box first, as a user's does: the title bar
    // acts on the control the pointer is over.
    QTest::mouseMove(m_window, closeBox.center());
    // A click and a double click on the greyed box leave the window open and the cell still in
    // edit.
    QTest::mouseClick(m_window, Qt::LeftButton, {}, closeBox.center());
    QTest::mouseDClick(m_window, Qt::LeftButton, {}, closeBox.center());
    // Runs posted events so that any deferred close would already have happened.
    DrainPostedEvents();
    ASSERT_TRUE(m_window);
    EXPECT_TRUE(grid()->IsEditing());

    QPointer<QWidget> editor = grid()->viewport()->findChild<QWidget *>();
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor; }, 20000));
    EXPECT_TRUE(m_window->IsCloseEnabled());
    // One pixel off, still inside the box, so the pointer makes a new move over it before the
    // click.
    QTest::mouseMove(m_window, closeBox.center() + QPoint(1, 0));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, closeBox.center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window; }, 20000));
    // Unmodified, the close asks nothing.
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(SysParamWindowTest, ElementValuesDropsAnEmptiedRowAndMovesOnlyWithinTheList)
{
    // The dialog is used alone, not from the window, on a three-element list with one braced
    // element.
    CElementValuesDlg dialog(nullptr, "a {b c} d");
    m_dialogs.on<CElementValuesDlg>([](CElementValuesDlg *d) {
        CSpreadSheet *grid = d->Grid();
        ASSERT_EQ(d->Elements(), (QStringList{"a", "b c", "d"}));
        grid->setCurrentCell(0, 0);
        // Moving the first row up and the last row down leaves the order as it was.
        QTest::mouseClick(d->GetDlgItem<QPushButton>(CElementValuesDlg::IDC_MOVE_UP), Qt::LeftButton);
        grid->setCurrentCell(2, 0);
        QTest::mouseClick(d->GetDlgItem<QPushButton>(CElementValuesDlg::IDC_MOVE_DOWN), Qt::LeftButton);
        EXPECT_EQ(d->Elements(), (QStringList{"a", "b c", "d"}));
        // An emptied row is dropped once posted events run, leaving two rows.
        grid->item(1, 0)->setText(QString());
        DrainPostedEvents();
        EXPECT_EQ(d->Elements(), (QStringList{"a", "d"}));
        grid->setCurrentCell(1, 0);
        // Deleting row 1 removes "d", so OK writes just "a".
        QTest::mouseClick(d->GetDlgItem<QPushButton>(CElementValuesDlg::IDC_DELETE), Qt::LeftButton);
        QTest::mouseClick(d->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strList, QStringLiteral("a"));
}

TEST_F(SysParamWindowTest, AHelpScriptThatTriesExecIsReportedAndStartsNothing)
{
    QFile help("admincv.tcl");
    ASSERT_TRUE(help.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The set before the exec still takes effect, as the pane shows below.
    help.write("set sys_tmo_menu {Menu time-out.}\nexec touch started\n");
    help.close();
    m_boxes->answer(IDOK);
    open();
    EXPECT_TRUE(m_boxes->texts().value(0).startsWith("Read help file error!\nError - {"));
    // The refused exec created no file.
    EXPECT_FALSE(QFile::exists("started"));
    clickRow(rowOf("sys_tmo_menu"));
    EXPECT_EQ(m_window->RightView()->Text(), QStringLiteral("Menu time-out."));
}

TEST_F(SysParamWindowTest, AHelpScriptThatBuildsAHugeValueIsRefusedAndThePaneStaysEmpty)
{
    QFile help("admincv.tcl");
    ASSERT_TRUE(help.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // One command past the limit at once, so that no other limit comes first.
    help.write("set sys_tmo_menu {Menu time-out.}\nset s [string repeat x 100000000]\nappend s $s\n");
    help.close();
    m_boxes->answer(IDOK);
    open();
    EXPECT_TRUE(IsOverMemoryRefusal(m_boxes->texts().value(0), HelpScriptLimits::kMaxMemoryBytes))
        << m_boxes->texts().value(0).toStdString();
    clickRow(rowOf("sys_tmo_menu"));
    // After the refusal no description is shown, not even those set before it.
    EXPECT_EQ(m_window->RightView()->Text(), QString());
    clickRow(rowOf("sys_default_language"));
    EXPECT_EQ(m_window->RightView()->Text(), QString());
}

TEST_F(SysParamWindowTest, AHelpScriptThatWouldEndItsProcessIsRefusedAndTheWindowGoesOn)
{
    QFile help("admincv.tcl");
    ASSERT_TRUE(help.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The value is built inside one command, past what Tcl can hold.
    help.write("set sys_tmo_menu kept\nset a [string repeat x 1000000]\nset b " +
               QByteArray("$a").repeated(2200) + "\nset sys_default_language [string length $b]\n");
    help.close();
    m_boxes->answer(IDOK);
    open();
    EXPECT_TRUE(IsOverMemoryRefusal(m_boxes->texts().value(0), HelpScriptLimits::kMaxMemoryBytes))
        << m_boxes->texts().value(0).toStdString();
    clickRow(rowOf("sys_tmo_menu"));
    EXPECT_EQ(m_window->RightView()->Text(), QString());
    // The window goes on: the row is selected, with an empty pane.
    EXPECT_EQ(grid()->currentRow(), rowOf("sys_tmo_menu"));
}

TEST_F(SysParamWindowTest, WithoutAHelpScriptInTheCurrentFolderTheInstalledOneIsRead)
{
    // Without the local script the installed one is read, with no box.
    ASSERT_TRUE(QFile::remove("admincv.tcl"));
    open();
    EXPECT_EQ(m_boxes->texts(), QStringList());
    clickRow(rowOf("sys_tmo_menu"));
    EXPECT_EQ(m_window->RightView()->Text(),
              QStringLiteral("How long, in milliseconds, a menu waits for the caller's first key before it plays its "
                             "prompt again."));
    // Resolved relative to the application's folder and cleaned of "..".
    EXPECT_EQ(CConfigSystemParamRightView::HelpFilePath(),
              QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/verbanta/admincv.tcl"));
}

// The window opens at once and serves its user while the help script's
// process runs; the verdict comes when the script's limits end it.
TEST_F(SysParamWindowTest, TheWindowServesItsUserWhileAHelpScriptHoldsItsProcess)
{
    QMenu *file = m_main.menuBar()->addMenu("&File");
    file->addAction("E&xit");
    // Each script blocks its process in its own way: a read from a pipe no one writes, a redefined
    // info that loops, and a read trace that loops. Only the time limit ends each one.
    const QByteArray holders[] = {
        "set sys_tmo_menu kept\nlassign [chan pipe] r w\ngets $r\n",
        "set sys_tmo_menu kept\nproc info args {while 1 {}}\n",
        "set sys_tmo_menu kept\nproc hold args {while 1 {}}\ntrace add variable sys_tmo_menu read hold\n",
    };
    for (const QByteArray &holder : holders) {
        SCOPED_TRACE(holder.toStdString());
        writeHelp(holder);
        const qsizetype shown = m_boxes->texts().size();
        openWindow();
        // The window exists while the script still runs.
        ASSERT_TRUE(m_window->RightView()->IsReadingHelp());

        // Rows can be selected while the script runs, and the pane stays empty meanwhile.
        clickRow(rowOf("sys_default_language"));
        EXPECT_EQ(grid()->currentRow(), rowOf("sys_default_language"));
        EXPECT_EQ(m_window->RightView()->Text(), QString());
        const QRect fileItem = m_main.menuBar()->actionGeometry(file->menuAction());
        // The main window's menu opens and closes while the script runs, so the interface thread
        // is not held.
        QTest::mouseClick(m_main.menuBar(), Qt::LeftButton, {}, fileItem.center());
        EXPECT_TRUE(file->isVisible());
        QTest::keyClick(file, Qt::Key_Escape);
        EXPECT_FALSE(file->isVisible());
        EXPECT_TRUE(m_window->RightView()->IsReadingHelp());
        // No box appears before the limit ends the script.
        EXPECT_EQ(m_boxes->texts().size(), shown);

        m_boxes->answer(IDOK);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_boxes->texts().size() > shown; }, kHangLimitMs));
        // The verdict names the time limit, and afterwards the pane shows nothing for any row.
        EXPECT_EQ(m_boxes->texts().last(), QStringLiteral("Read help file error!\nError - {time limit exceeded}"));
        EXPECT_FALSE(m_window->RightView()->IsReadingHelp());
        clickRow(rowOf("sys_tmo_menu"));
        EXPECT_EQ(m_window->RightView()->Text(), QString());
        delete m_window;
    }
}

// A named pipe would hold the open until something wrote to it. The usual
// message says why too.
TEST_F(SysParamWindowTest, AHelpFileThatIsNotARegularFileIsRefusedWithTheUsualMessage)
{
    // A named pipe, a folder and a link to a character device. Each takes the place of the help
    // script, with the reason its message must give.
    const std::pair<std::function<bool()>, const char *> makers[] = {
        {[] { return mkfifo("admincv.tcl", 0600) == 0; }, "it is a named pipe, not a regular file"},
        {[] { return QDir().mkdir("admincv.tcl"); }, "it is a folder, not a regular file"},
        {[] { return QFile::link("/dev/zero", "admincv.tcl"); },
         "it is a character device, not a regular file"},
    };
    for (const auto &[make, why] : makers) {
        // The previous round's path is a file, a pipe, a link or a folder, so one of the two
        // removals takes it away.
        ASSERT_TRUE(QFile::remove("admincv.tcl") || QDir().rmdir("admincv.tcl"));
        ASSERT_TRUE(make());
        const qsizetype shown = m_boxes->texts().size();
        m_boxes->answer(IDOK);
        open();
        ASSERT_EQ(m_boxes->texts().size(), shown + 1);
        EXPECT_EQ(m_boxes->texts().last(),
                  QStringLiteral("Failed to Open Help File\nfilename (admincv.tcl)\nerror = 5\n%1")
                      .arg(QLatin1String(why)));
        clickRow(rowOf("sys_tmo_menu"));
        EXPECT_EQ(m_window->RightView()->Text(), QString());
        delete m_window;
    }
}

// The pane shows a bounded part of a description and says how long the
// whole is; a description of ordinary length shows whole.
TEST_F(SysParamWindowTest, ADescriptionOfMegabytesIsShownCutWithItsLength)
{
    const QString paragraph = QString("A line of an ordinary description. ").repeated(3) + '\n';
    writeHelp("set sys_application_path [string repeat x 2000000]\n"
              "set sys_tmo_menu [string repeat {" + paragraph.toUtf8() + "} 30]\n"
              "set sys_default_language [string repeat \"line\\n\" 200000]\n");
    open();
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    // The pane's bound on a description's length, in characters.
    const qsizetype bound = CConfigSystemParamRightView::kLongestDescription;
    struct Row {
        const char *name;
        QString shown;
    } const rows[] = {
        {"sys_application_path", QString(bound, 'x') + QStringLiteral("… (2000000 characters)")},
        {"sys_tmo_menu", paragraph.repeated(30)},
        {"sys_default_language", QString("line\n").repeated(bound / 5) + QStringLiteral("… (1000000 characters)")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        clickRow(rowOf(row.name));
        EXPECT_EQ(m_window->RightView()->Text(), row.shown);
    }
    clickRow(rowOf("sys_application_path"));
    saveShot(&m_main, "sysparams_long_description.png");
    auto *pane = m_window->RightView()->findChild<QPlainTextEdit *>();
    ASSERT_TRUE(pane);
    QTest::keyClick(pane->verticalScrollBar(), Qt::Key_End);
    saveShot(&m_main, "sysparams_long_description_end.png");
}

TEST_F(SysParamWindowTest, RemoveIsGreyedInTheContextMenuOutsideTheRows)
{
    open();
    // A point in the viewport below the last row, where no cell is.
    const QPoint below(20, grid()->viewport()->height() - 5);
    emit grid()->customContextMenuRequested(below);
    ASSERT_TRUE(m_window->LeftView()->ContextMenu());
    QList<QAction *> actions = m_window->LeftView()->ContextMenu()->actions();
    // Add and Remove. Remove is greyed with no row under the pointer.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("&Add"));
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
    m_window->LeftView()->ContextMenu()->close();

    const int row = rowOf("sys_tmo_menu");
    // On a row's value cell, Remove is enabled and that row becomes current.
    emit grid()->customContextMenuRequested(grid()->visualItemRect(grid()->item(row, 1)).center());
    actions = m_window->LeftView()->ContextMenu()->actions();
    EXPECT_TRUE(actions[1]->isEnabled());
    EXPECT_EQ(grid()->currentRow(), row);
    m_window->LeftView()->ContextMenu()->close();
}

TEST_F(SysParamWindowTest, BoolAndPicklistCellsStoreWhatTheirChoiceMeans)
{
    open();
    const int flag = rowOf("sys_multiple_language");
    grid()->item(flag, 1)->setText("TRUE");
    // The bool's TRUE choice is stored as "1".
    EXPECT_EQ(m_window->GetDocument()->Values().value("sys_multiple_language"), QStringLiteral("1"));
    const int language = rowOf("sys_default_language");
    grid()->item(language, 1)->setText("French");
    EXPECT_EQ(m_window->GetDocument()->Values().value("sys_default_language"), QStringLiteral("French"));
    // Without a valid choice the stored value stays, and shows again.
    grid()->item(language, 1)->setText("Klingon");
    EXPECT_EQ(m_window->GetDocument()->Values().value("sys_default_language"), QStringLiteral("French"));
    EXPECT_EQ(grid()->item(language, 1)->text(), QStringLiteral("French"));
}

TEST_F(SysParamWindowTest, ServerChecksAskOnlyForTextsTheyCanJudge)
{
    open();
    const int row = rowOf("sys_application_path");
    m_boxes->answer({IDOK, IDOK});
    // An empty path is refused locally without asking the server, and the cell shows the saved
    // value again.
    grid()->item(row, 1)->setText(QString());
    EXPECT_TRUE(m_server->commandTexts().isEmpty());
    EXPECT_EQ(grid()->item(row, 1)->text(), QStringLiteral("C:/Verbanta/apps"));
    grid()->item(row, 1)->setText("C:/Program Files/[exec x]");
    // A path with brackets is sent between braces, so the server checks it as text. The refusal
    // restores the saved value.
    EXPECT_EQ(m_server->commandTexts(), QStringList{"is_valid_directory {C:/Program Files/[exec x]}"});
    EXPECT_EQ(grid()->item(row, 1)->text(), QStringLiteral("C:/Verbanta/apps"));
    EXPECT_EQ(m_boxes->texts(),
              QStringList(2, "There is no such directory on the server, changing to previous saved value!"));
    EXPECT_FALSE(m_window->GetDocument()->IsModified());
}

// One text checked against a parameter's name, with whether the check accepts it.
struct LocalCheck {
    const char *name;
    const char *text;
    bool accepted;
};

TEST_F(SysParamWindowTest, LocalChecksByParameterName)
{
    open();
    // The rules by name: a 1 to 9 range, a single 1 to 8 digit or empty, 0 to 256 not empty,
    // exactly three digits, lower bounds of 2000, 1200 and 1000, a value that may not be empty,
    // and any text for other names.
    const LocalCheck checks[] = {
        {"sys_rings_no_answer", "0", false},
        {"sys_rings_no_answer", "1", true},
        {"sys_rings_no_answer", "9", true},
        {"sys_rings_no_answer", "10", false},
        {"sys_fixed_len_3", "0", false},
        {"sys_fixed_len_3", "9", false},
        {"sys_fixed_len_3", "", true},
        {"sys_fixed_len_3", "5", true},
        {"sys_amis_max_node", "0", true},
        {"sys_amis_max_node", "257", false},
        {"sys_amis_max_node", "", false},
        {"sys_amis_area_code", "12", false},
        {"sys_amis_area_code", "123", true},
        {"sys_tmo_menu", "1999", false},
        {"sys_tmo_menu", "2000", true},
        {"sys_tmo_dtmf", "1200", true},
        {"sys_statistics_interval", "999", false},
        {"sys_short_pause", "", false},
        {"sys_anything_else", "", true},
    };
    for (const LocalCheck &check : checks) {
        SCOPED_TRACE(std::string(check.name) + " = " + check.text);
        // Each refusal shows a box, and each box takes one queued answer.
        if (!check.accepted)
            m_boxes->answer(IDOK);
        EXPECT_EQ(m_window->LeftView()->ValidateParamValue(check.text, check.name), check.accepted);
    }
    // With the minimum code length set to 6, a maximum of 4 is below it. The message names the
    // other parameter as its bound.
    m_window->GetDocument()->Values().insert("sys_min_sec_code_len", "6");
    m_boxes->answer(IDOK);
    EXPECT_FALSE(m_window->LeftView()->ValidateParamValue("4", "sys_max_sec_code_len"));
    EXPECT_EQ(m_boxes->texts().last(),
              QStringLiteral("Please enter a number between sys_min_sec_code_len and 16"));
}

// A value longer than a line edit keeps by default opens whole in its
// cell, a text and a number alike, and one key writes back all of it.
TEST_F(SysParamWindowTest, AHundredThousandCharacterValueOpensWholeAndOneKeyWritesAllOfItBack)
{
    const QString value = QString(99999, u'5') + u'6';
    // The same 100 000-digit value is stored as text and as an int.
    m_server->seed(QStringLiteral("var sys_note {%1}\nvar sys_queue_weight %1\n"
                                  "var meta_sys_queue_weight {view 1 type int}\n")
                       .arg(value));
    reconnect();
    open();
    for (const char *name : {"sys_note", "sys_queue_weight"}) {
        SCOPED_TRACE(name);
        const int row = rowOf(name);
        ASSERT_GE(row, 0);
        grid()->setCurrentCell(row, 1);
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_F2);
        QPointer<QLineEdit> editor = grid()->viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(editor);
        // The editor opens with every character, past the QLineEdit default length.
        EXPECT_EQ(editor->text(), value);
        // End, Backspace and 7 replace the last digit, so the written value differs in one
        // character only.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_7);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !grid()->IsEditing() && !editor; }, 20000));
    }
    m_server->clearLog();
    QTest::keyClick(grid(), Qt::Key_S, Qt::ControlModifier);
    const QString edited = QString(99999, u'5') + u'7';
    const QStringList log = m_server->commandTexts();
    ASSERT_EQ(log.size(), 1);
    // Both long values go in one batch, each whole.
    EXPECT_TRUE(log[0].contains(QStringLiteral("ConfigSetString sys_note %1 1").arg(edited)));
    EXPECT_TRUE(log[0].contains(QStringLiteral("ConfigSetString sys_queue_weight %1 1").arg(edited)));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').left(300).toStdString();
}

// A value of megabytes is shown cut to the display bound (the column is
// measured as shown), is kept whole, and stays on the server as it was when
// another value is edited and saved.
TEST_F(SysParamWindowTest, AHugeValueIsShownBoundedAndKeptWholeWhenAnotherIsSaved)
{
    const QString word(2 * 1024 * 1024, QLatin1Char('w'));
    m_server->seed(QStringLiteral("var sys_banner_text {%1}").arg(word));
    reconnect();
    open();
    const int big = rowOf("sys_banner_text");
    ASSERT_GE(big, 0);
    // The cell's text holds the whole value, not the bounded one.
    EXPECT_TRUE(grid()->item(big, 1)->text() == word);
    grid()->resizeColumnToContents(1);
    // Sized to its contents, the column is no wider than the bounded text plus a margin of 40
    // pixels, so the column is measured by what is shown.
    EXPECT_LE(grid()->columnWidth(1), grid()->fontMetrics().horizontalAdvance(DisplayText::Bounded(word)) + 40);
    grid()->scrollToItem(grid()->item(big, 1));
    saveShot(&m_main, "sysparams_2mb_value.png");

    const int row = rowOf("sys_tmo_menu");
    ASSERT_GE(row, 0);
    grid()->setCurrentCell(row, 1);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_F2);
    auto *editor = grid()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "4321");
    QTest::keyClick(editor, Qt::Key_Return);
    DrainPostedEvents();
    QTest::keyClick(grid(), Qt::Key_S, Qt::ControlModifier);
    const QStringList log = m_server->commandTexts();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("ConfigSetString sys_tmo_menu 4321 1"));
    // Only the edited value is sent; the huge one is not written.
    EXPECT_FALSE(log[0].contains("sys_banner_text"));
    reconnect();
    // Read on a new link, the server still holds the huge value whole.
    EXPECT_TRUE(m_session->Execute("set sys_banner_text").ServerText() == word);
}

// Every set answered by 100 000 numbers: no name of the answer is a
// parameter's, so the window says that it could not read them and does
// not open.
TEST_F(SysParamWindowTest, AHundredThousandNumbersForParametersAreRefusedWithAMessage)
{
    QStringList numbers;
    for (int i = 0; i < 100000; ++i)
        numbers << QString::number(100000 + i);
    // 100 000 numbers pair into 50 000 names that are no parameter's.
    m_server->answerCommand("set", "set " + numbers.join(u' '));
    m_boxes->answer(IDOK);
    m_window = CConfigSystemParamTemplate::OpenDocumentFile(CConfigLogin{m_session.get(), credentials(), {}, {}},
                                                            m_area);
    m_server->clearAnswer("set");
    // The fetch failed, so no window opens.
    EXPECT_FALSE(m_window);
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].startsWith(
        QStringLiteral("The descriptions of the system parameters could not be read:\n100000 100001")));
}

// 50 000 parameters (a reply of 100 000 elements) are all listed, in name
// order, the grid greyed while its rows are made.
TEST_F(SysParamWindowTest, FiftyThousandParametersAreListed)
{
    QString seed;
    for (int i = 0; i < 50000; ++i)
        seed += QStringLiteral("var sys_p%1 %1\n").arg(i, 5, 10, QLatin1Char('0'));
    m_server->seed(seed);
    reconnect();
    open();
    // Greyed at first, while its rows are still being made.
    EXPECT_FALSE(grid()->isEnabled());
    // Made in slices, 50 000 rows take minutes under the sanitizers on a
    // busy machine: only a hang runs past this.
    ASSERT_TRUE(WaitFor([this] { return !m_window->LeftView()->IsFilling(); }, 5 * kHangLimitMs));
    EXPECT_TRUE(grid()->isEnabled());
    const QStringList shown = names();
    EXPECT_EQ(shown.filter(QRegularExpression("^sys_p\\d{5}$")).size(), 50000);
    QStringList sorted = shown;
    sorted.sort();
    EXPECT_EQ(shown, sorted);
}

// The parameters are taken apart off the interface thread, behind a notice
// whose Cancel ends the opening: no window, and the administrator is told
// that the wait was cancelled, never that the server failed.
TEST_F(SysParamWindowTest, CancelWhileTheParametersAreTakenApartOpensNoWindow)
{
    const QString reading = QStringLiteral("Reading the system parameters\u2026");
    // Holds the reading so that the wait notice with this text is shown.
    CTestHold hold(reading);
    WaitNoticeCanceller administrator(QStringLiteral("sysparam_reading_cancelled_notice.png"));
    // Cancels only the first notice with this text.
    administrator.OnlyTheFirstNoticeSaying(reading);
    m_boxes->answer(IDOK);
    m_window = CConfigSystemParamTemplate::OpenDocumentFile(CConfigLogin{m_session.get(), credentials(), {}, {}},
                                                            m_area);
    EXPECT_EQ(administrator.cancelled(), 1);
    EXPECT_FALSE(m_window);
    EXPECT_TRUE(m_area->subWindowList().isEmpty());
    // One box, and it says the wait was cancelled.
    EXPECT_EQ(m_boxes->texts(), QStringList{"The descriptions of the system parameters could not be read: The wait "
                                            "for the answer was cancelled."});
}

// Element Values changes the elements edited and nothing else: the others
// keep their spelling and the blanks around them, and an element typed is
// written as a word that reads back as typed.
TEST_F(SysParamWindowTest, ElementValuesChangesOnlyTheElementsEdited)
{
    struct Case {
        const char *name;
        int row;            // the row typed into, 0 for none
        const char *typed;  // into that row
        int moved;          // the row moved up, 0 for none
        const char *written;
    } const cases[] = {
        {"edited", 1, "uno", 0, "uno  {two three} {} \"four five\" \u00dcn\u00ef"},
        {"edited-blank", 4, "4 5", 0, "one  {two three} {} {4 5} \u00dcn\u00ef"},
        {"moved", 0, "", 2, "{two three} one {} \"four five\" \u00dcn\u00ef"},
    };
    // Mixes a double blank, a braced pair, an empty element, a quoted pair and non-ASCII letters.
    const QString seeded = QStringLiteral("one  {two three} {} \"four five\" \u00dcn\u00ef");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_server->seed(QStringLiteral("var sys_holiday_prompts {%1}").arg(seeded));
        reconnect();
        open();
        ASSERT_EQ(m_window->GetDocument()->Values().value("sys_holiday_prompts"), seeded);
        m_dialogs.on<CElementValuesDlg>([&c](CElementValuesDlg *dialog) {
            CSpreadSheet *rows = dialog->Grid();
            if (c.row > 0) {
                // Rows here count from 1, so the grid's row is one less.
                rows->setCurrentCell(c.row - 1, 0);
                rows->editItem(rows->item(c.row - 1, 0));
                auto *edit = rows->findChild<QLineEdit *>();
                ASSERT_NE(edit, nullptr);
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromUtf8(c.typed));
                QTest::keyClick(edit, Qt::Key_Return);
            }
            if (c.moved > 0) {
                rows->setCurrentCell(c.moved - 1, 0);
                QTest::mouseClick(dialog->GetDlgItem<QPushButton>(CElementValuesDlg::IDC_MOVE_UP), Qt::LeftButton);
            }
            saveShot(dialog, QStringLiteral("sysparams_elements_%1.png").arg(QLatin1String(c.name)));
            QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
        });
        const QRect cell = grid()->visualItemRect(grid()->item(rowOf("sys_holiday_prompts"), 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(m_dialogs.pending(), 0);
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_S, Qt::ControlModifier);
        const QString written = QString::fromUtf8(c.written);
        // The save writes the whole list between braces, in its edited spelling.
        EXPECT_TRUE(m_server->commandTexts().join('|').contains(
            QStringLiteral("ConfigSetString sys_holiday_prompts {%1} 1").arg(written)))
            << m_server->commandTexts().join('|').toStdString();
        delete m_window;
    }
}

} // namespace
