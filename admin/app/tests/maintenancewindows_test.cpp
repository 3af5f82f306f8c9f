// The property editor, the distribution-list editor and the administrator
// accounts, opened from the main frame's menu entries against the
// simulator's demo company, with real widgets offscreen: the exact lines
// they send, the injection table arriving as data, refusals that keep a
// window open, and the rights checks.
#include "admin/app/tests/frametestbase.h"

#include "admin/app/adminapp.h"
#include "admin/app/administratorlistdlg.h"
#include "admin/app/changesecuritycodedlg.h"
#include "admin/app/commandids.h"
#include "admin/app/logindlg.h"
#include "admin/app/mainframe.h"
#include "admin/app/manageadminsdlg.h"
#include "admin/app/tests/loginanswer.h"
#include "admin/session/serverwait.h"
#include "admin/session/testhold.h"
#include "admin/session/zeltsession.h"
#include "admin/tcl/tcllist.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/typedfields.h"
#include "admin/testsupport/waitnotice.h"
#include "admin/uatools/distlist/distlistframe.h"
#include "admin/uatools/distlist/distlistfrm.h"
#include "admin/uatools/propedit/newvariabledlg.h"
#include "admin/uatools/propedit/propeditframe.h"
#include "admin/uatools/propedit/propeditfrm.h"
#include "admin/uatools/ranges/copyuseragentdlg.h"
#include "admin/uatools/ranges/createprogressdlg.h"
#include "admin/uatools/ranges/createuseragentdlg.h"
#include "admin/useragents/useragent.h"
#include "admin/widgets/colorlistctrl.h"
#include "admin/widgets/spreadsheet.h"
#include "platform/mfc/valuefield.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <tuple>

namespace {

// Every column of `list` at least as wide as its heading, and the cells of
// `columns` whole: not shortened with "..." as the list paints them, with
// its padding (4 pixels in the first column, 12 in the others) and the
// row's image.
void ExpectHeadingsAndCellsWhole(CColorListCtrl *list, const QList<int> &columns)
{
    // Each column's width is held against its heading's size hint, and a failure names the
    // heading, so a heading painted shorter than its text shows up by name.
    for (int column = 0; column < list->columnCount(); ++column)
        EXPECT_GE(list->columnWidth(column), list->header()->sectionSizeHint(column))
            << list->GetColumnHeading(column).toStdString();
    // Widths are measured in the list's own font, the one it paints with, so the shortening check
    // below matches what is drawn on screen.
    const QFontMetrics metrics(list->font());
    for (int column : columns) {
        for (int row = 0; row < list->GetItemCount(); ++row) {
            const QString text = list->GetItemText(row, column);
            // A cell with an image loses the icon's width plus 4 pixels of text room. This is
            // judged for each cell on its own, because only some rows carry an image.
            const bool image = !list->topLevelItem(row)->icon(column).isNull();
            // The text room of one cell. For example, a 120-pixel column with a 16-pixel icon
            // leaves 120 - (16 + 4) = 100 pixels, and a cell without an image keeps all 120.
            const int width = list->columnWidth(column) - (image ? list->iconSize().width() + 4 : 0);
            // MakeShortString gives its input back unchanged only when it fits the width after the
            // padding. Any text it cuts down with "..." differs from the cell's text, and the
            // check fails.
            EXPECT_EQ(CColorListCtrl::MakeShortString(metrics, text, width, column == 0 ? 4 : 12), text);
        }
    }
}

// Values that would be code if they were pasted into a command.
const QStringList kInjection = {QStringLiteral("a[exec x]$y"), QStringLiteral("}"), QStringLiteral("back\\")};

// Shared fixture for the property editor, account and distribution-list groups. It logs in through
// the main frame and filters the simulated server's command log. It also reads records straight
// from the session, types into fields key by key and saves screenshots.
class MaintenanceWindows : public FrameTestBase {
protected:
    // Administrator list windows are top-level widgets, outside the frame's window area. Any that
    // are left are deleted here, so none is still found by a later scan of top-level widgets.
    void TearDown() override
    {
        // topLevelWidgets returns a list by value, so deleting a window inside the loop does not
        // disturb the iteration.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<CAdministratorListDlg *>(window))
                delete window;
        // The base teardown runs after the list windows are gone.
        FrameTestBase::TearDown();
    }
    // Defaults to the account "boss" with rights 0x80FFFFFF over the range "All". Tests that check
    // the rights pass a narrower value and range instead.
    void login(uint32_t rights = 0x80FFFFFF, const QString &ranges = QStringLiteral("All"),
               const QString &user = QStringLiteral("boss"),
               const QString &password = QStringLiteral("boss-pw"))
    {
        // The account must exist on the simulated server before the login window sends its name
        // and password.
        m_server->setAccount(user, password, rights, ranges);
        // A fatal failure during login returns from this helper here, before the log is cleared.
        ASSERT_NO_FATAL_FAILURE(logInAndShowFrame(user, password));
        // Commands from the login are dropped from the log, so received() later sees only what the
        // test's own clicks and keys sent.
        m_server->clearLog();
    }
    // Matches by prefix, so the trailing blank matters. received("GetUA ") finds "GetUA 101" but
    // not "GetUAList", while received("GetUAList") finds only the list read.
    QStringList received(const QString &word) const
    {
        // Commands keep the order the server logged them in, so tests can compare whole lists, not
        // just counts.
        QStringList found;
        for (const QString &text : m_server->commandTexts())
            if (text.startsWith(word))
                found.append(text);
        return found;
    }
    // Sends a command on the application's own session, outside any window, and returns the
    // server's reply text. Tests use it to check what the server holds after a window acted.
    QString execute(const QString &command) { return m_app->GetSession()->Execute(command).ServerText(); }
    // A property as the server stores it now.
    QString stored(long number, const QString &name)
    {
        // The record is parsed from the GetUA reply with an empty list as Parse's second argument,
        // and Parse is expected to succeed.
        CUserAgent record;
        EXPECT_TRUE(record.Parse(execute(QStringLiteral("GetUA %1").arg(number)), CTclList()));
        // Returns the named property of the record just read, so a value that arrived as data
        // reads back character for character.
        return record.GetProperty(name);
    }
    // Replaces a field's contents the way a person would: focus, select all, delete, then one key
    // event per character. Validators and edit handlers therefore see real typing, which setText
    // would bypass.
    static void type(QLineEdit *edit, const QString &text)
    {
        // The field takes the focus first, so that the select-all and delete act on it.
        edit->setFocus();
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
    }
    // Saves a picture of the window for people to look at. No assertion is made about its content,
    // only that the file was written.
    static void screenshot(QWidget *window, const QString &name)
    {
        // The folder is screenshots under VERBANTA_BINARY_DIR, or under the working directory when
        // that variable is unset.
        const QString folder =
            qEnvironmentVariable("VERBANTA_BINARY_DIR", QStringLiteral(".")) + QStringLiteral("/screenshots");
        // mkpath creates any missing folders and succeeds when they already exist, so each test
        // can call this on its own.
        QDir().mkpath(folder);
        // grab paints the widget offscreen, and save picks the image format from the file's
        // extension.
        EXPECT_TRUE(window->grab().save(folder + QLatin1Char('/') + name));
    }
};

// --- property editor ----------------------------------------------------------

class PropertyEditor : public MaintenanceWindows {
protected:
    // On a slow run the login window of the editor's own session shows,
    // takes the activation and, hidden again, leaves no window active: no
    // window manager hands it back here, and leaving a field needs it.
    void activateFrame()
    {
        // Pending events are handled first, so the show and hide of the login window are over
        // before the frame asks for activation.
        QCoreApplication::processEvents();
        // Without an active window, moving the focus out of a field does not count as leaving it,
        // so the number-field checks would never run.
        m_frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    }
    // Opens the property editor, answers its warning with Yes, and types the record number
    // followed by Tab. Leaving the number field is what starts the read. Returns the form once the
    // variables list is enabled, or null with a recorded failure if no editor frame opened.
    CPropEditFrm *open(long number)
    {
        // The answer is queued before the menu command because the warning box appears inside
        // openFromMenu, before it returns.
        m_boxes->answer(IDYES);
        openFromMenu(ID_PROPERTY_EDITOR);
        auto *frame = openedFrame<CPropEditFrame>();
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return nullptr;
        CPropEditFrm *form = frame->GetActiveView();
        auto *edit = form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_NUMBER);
        type(edit, QString::number(number));
        // Tab moves the focus on, which the form treats as leaving the number, and that sends
        // GetUA for it.
        QTest::keyClick(edit, Qt::Key_Tab);
        // The variables list turns enabled once a record is shown, so the test waits for it
        // instead of assuming the read is synchronous.
        EXPECT_TRUE(WaitFor([form] { return form->GetDlgItem(CPropEditFrm::IDC_VARIABLES)->isEnabled(); }));
        activateFrame();
        return form;
    }
    // Returns the first row whose column 0 holds the name, or -1 when no row does. Callers check
    // for a result of 0 or more before using it.
    static int rowOf(CPropEditFrm *form, const QString &name)
    {
        auto *list = form->GetDlgItem<CColorListCtrl>(CPropEditFrm::IDC_VARIABLES);
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == name)
                return row;
        return -1;
    }
};

// Opening record 101: the warning is a Yes/No box with the expected text, and exactly one record
// read and one list read go to the server. The parent box offers "No parent" as its last entry,
// never lists 101 itself, and shows 10 for the demo record.
TEST_F(PropertyEditor, AsksTheWarningAndShowsTheRecordTheNumberNames)
{
    login();
    CPropEditFrm *form = open(101);
    ASSERT_NE(form, nullptr);
    // The first box shown since login is the warning that open answered with Yes.
    const MessageBoxScript::ShownBox warning = m_boxes->transcript().front();
    EXPECT_TRUE(
        warning.text.startsWith(QStringLiteral("The Property Editor is a powerful and dangerous utility")));
    // MB_TYPEMASK keeps only the button set, so icon flags in the type do not affect the
    // comparison.
    EXPECT_EQ(warning.type & MB_TYPEMASK, MB_YESNO);
    // Exactly one record read. The trailing blank in the prefix keeps the list read, counted on
    // the next line, out of this count.
    EXPECT_EQ(received(QStringLiteral("GetUA ")), QStringList{QStringLiteral("GetUA 101")});
    EXPECT_EQ(received(QStringLiteral("GetUAList")).size(), 1);
    EXPECT_GE(rowOf(form, QStringLiteral("&Name1")), 0);
    auto *parents = form->GetDlgItem<QComboBox>(CPropEditFrm::IDC_PARENT);
    EXPECT_EQ(parents->itemText(parents->count() - 1), QStringLiteral("No parent"));
    // Record 101 must not appear among the parents offered for itself.
    EXPECT_EQ(parents->findText(QStringLiteral("101")), -1) << "never its own parent";
    EXPECT_EQ(parents->currentText(), QStringLiteral("10"));
    // Headings are checked for every column, but only the names in column 0 must be whole. Values
    // may be long and are allowed to be shortened.
    ExpectHeadingsAndCellsWhole(form->GetDlgItem<CColorListCtrl>(CPropEditFrm::IDC_VARIABLES), {0});
    screenshot(openedFrame<CPropEditFrame>(), QStringLiteral("property_editor.png"));
}

// Answering No to the warning ends the command before any editor frame exists.
TEST_F(PropertyEditor, AnsweringNoOpensNothing)
{
    login();
    m_boxes->answer(IDNO);
    openFromMenu(ID_PROPERTY_EDITOR);
    EXPECT_EQ(openedFrame<CPropEditFrame>(), nullptr);
}

// Each injection value is stored under its own name, Note0, Note1 and Note2, through the New
// Variable dialog and Apply. It must read back from the server character for character, and the
// form must end unmodified after the read-back.
TEST_F(PropertyEditor, NewVariablesArriveAsDataAndApplyReadsTheRecordBack)
{
    login();
    CPropEditFrm *form = open(101);
    ASSERT_NE(form, nullptr);
    for (int i = 0; i < kInjection.size(); ++i) {
        const QString name = QStringLiteral("Note%1").arg(i);
        // The handler is registered before the click, because the dialog runs modally inside the
        // click and would otherwise wait forever.
        m_dialogs.on<CNewVariableDlg>([&](CNewVariableDlg *dialog) {
            type(dialog->GetDlgItem<QLineEdit>(CNewVariableDlg::IDC_NAME), name);
            type(dialog->GetDlgItem<QLineEdit>(CNewVariableDlg::IDC_VALUE), kInjection.at(i));
            click(dialog, IDOK);
        });
        click(form, CPropEditFrm::IDC_NEW);
        // Adding a variable marks the form modified before anything is sent.
        EXPECT_TRUE(form->IsModified());
        // The log is cleared before Apply, so the single GetUA waited for next is the read-back
        // that follows the update.
        m_server->clearLog();
        click(form, CPropEditFrm::IDC_APPLY);
        // Apply sends the update and then reads the record back. That GetUA shows that the round
        // trip finished.
        EXPECT_TRUE(WaitFor([&] { return received(QStringLiteral("GetUA ")).size() == 1; }));
        // Brackets, a dollar sign, a lone closing brace and a trailing backslash come back
        // unchanged, so none was evaluated or unbalanced the command's list.
        EXPECT_EQ(stored(101, name), kInjection.at(i));
        EXPECT_FALSE(form->IsModified());
    }
    // Over all three rounds the only box shown is the opening warning. No error or question
    // appeared.
    EXPECT_TRUE(m_boxes->texts().size() == 1) << m_boxes->texts().join('\n').toStdString();
}

// A value of megabytes: the list and the value box show it bounded, the
// box takes no edit of a part of it and Set leaves it whole.
TEST_F(PropertyEditor, AValueOfMegabytesIsShownBoundedAndKeptWhole)
{
    // The value is "note " followed by 2 × 1024 × 1024 letters, which is 2 097 157 characters.
    login();
    const QString huge = QStringLiteral("note ") + QString(2 * 1024 * 1024, 'n');
    // The value is seeded inside braces, so the simulated server takes it as one word.
    m_server->seed(QStringLiteral("ua 150 -parent 10 -stamp 1 {&Name1 Ann Note {%1}}").arg(huge));
    CPropEditFrm *form = open(150);
    ASSERT_NE(form, nullptr);
    auto *list = form->GetDlgItem<CColorListCtrl>(CPropEditFrm::IDC_VARIABLES);
    const int row = rowOf(form, QStringLiteral("Note"));
    ASSERT_GE(row, 0);
    // The row is clicked at the centre of its rectangle on the viewport, as a mouse would, so the
    // form's selection handling runs in full.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
    // The click must have selected that row, or the value checks below would describe another
    // variable.
    ASSERT_EQ(list->GetSelectedItem(), row);
    auto *value = form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_VALUE);
    // The value box shows the bounded form that ValueField produces for the value, not the whole 2
    // MB.
    EXPECT_EQ(value->text(), ValueField::BoundedText(huge));
    // Read-only, so a change typed into the shortened text cannot be taken for the whole value.
    EXPECT_TRUE(value->isReadOnly());
    // Set with the untouched bounded text must not mark the form modified.
    click(form, CPropEditFrm::IDC_SET);
    EXPECT_FALSE(form->IsModified());
    // The list cell still holds the value whole, so Set did not copy the shortened text back into
    // it.
    EXPECT_EQ(list->GetItemText(row, 1), huge);
}

// Each bad name is refused with a box while the dialog stays open. The four names hold a blank,
// brackets, a leading tilde, or nothing at all.
TEST_F(PropertyEditor, RefusesANameThatIsNoPlainWord)
{
    login();
    CPropEditFrm *form = open(101);
    ASSERT_NE(form, nullptr);
    for (const QString &bad :
         {QStringLiteral("two words"), QStringLiteral("a[b]"), QStringLiteral("~Store_Message"), QString()}) {
        // A fresh OK is queued for each name's refusal box.
        m_boxes->answer(IDOK);
        m_dialogs.on<CNewVariableDlg>([&](CNewVariableDlg *dialog) {
            type(dialog->GetDlgItem<QLineEdit>(CNewVariableDlg::IDC_NAME), bad);
            click(dialog, IDOK);
            // The dialog is still shown after OK, which means the name was refused without closing
            // it.
            EXPECT_TRUE(dialog->isVisible()) << "stays open";
            // Cancel closes the dialog, so the click below can return and the next name can be
            // tried.
            click(dialog, IDCANCEL);
        });
        click(form, CPropEditFrm::IDC_NEW);
        EXPECT_TRUE(m_boxes->texts().last().startsWith(QStringLiteral("A variable name needs")));
    }
    // No refused name reached the record.
    EXPECT_FALSE(form->IsModified());
}

// Store_Message comes from the class of service and cannot be removed, so its removal is refused
// with a box. &Ext belongs to record 101 and is removed; Apply then sends it as "~&Ext {}", with
// the tilde and an empty value.
TEST_F(PropertyEditor, RemovesAnOwnVariableAndRefusesAnInheritedOne)
{
    login();
    CPropEditFrm *form = open(101);
    ASSERT_NE(form, nullptr);
    auto *list = form->GetDlgItem<CColorListCtrl>(CPropEditFrm::IDC_VARIABLES);
    ASSERT_GE(rowOf(form, QStringLiteral("Store_Message")), 0);
    list->SelectItem(rowOf(form, QStringLiteral("Store_Message"))); // the class of service's
    m_boxes->answer(IDOK);
    click(form, CPropEditFrm::IDC_REMOVE);
    // The refusal names the variable and leaves it in the list.
    EXPECT_EQ(m_boxes->transcript().back().text,
              QStringLiteral("Variable Store_Message is inherited and therefore, it can not be deleted."));
    list->SelectItem(rowOf(form, QStringLiteral("&Ext")));
    click(form, CPropEditFrm::IDC_REMOVE);
    // The own variable disappears from the list as soon as Remove is clicked, before Apply.
    EXPECT_EQ(rowOf(form, QStringLiteral("&Ext")), -1);
    m_server->clearLog();
    click(form, CPropEditFrm::IDC_APPLY);
    // Apply sends exactly one update for the removal.
    ASSERT_EQ(received(QStringLiteral("UpdateUA")).size(), 1);
    EXPECT_TRUE(received(QStringLiteral("UpdateUA")).first().contains(QStringLiteral("~&Ext {}")));
}

// An account limited to 100-105 and 200 enters 300 as the first number, before any record is
// shown. The form beeps, empties the field and sends nothing.
TEST_F(PropertyEditor, ANumberOutsideTheRightsSendsNothingHoweverItIsEntered)
{
    // 300 lies outside both "100-105" and "200".
    login(0x10000030, QStringLiteral("100-105 200"));
    // Yes answers the warning, and OK answers any box that the refusal may bring.
    m_boxes->answer({IDYES, IDOK});
    openFromMenu(ID_PROPERTY_EDITOR);
    // No record is read yet, so the form is taken from the frame directly instead of through open.
    CPropEditFrm *form = openedFrame<CPropEditFrame>()->GetActiveView();
    auto *edit = form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_NUMBER);
    type(edit, QStringLiteral("300"));
    QTest::keyClick(edit, Qt::Key_Tab); // the first number, before any record
    EXPECT_EQ(m_boxes->beeps(), 1);
    // With no record shown there is nothing to put back, so the field is left empty.
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(received(QStringLiteral("GetUA")).isEmpty());
}

// With record 101 shown, typing 300 and leaving the field beeps and puts 101 back without a read.
// Typing 102, inside 100-105, and leaving then reads it.
TEST_F(PropertyEditor, LeavingTheNumberForANumberOutsideTheRightsPutsTheShownOneBack)
{
    login(0x10000030, QStringLiteral("100-105 200"));
    CPropEditFrm *form = open(101);
    ASSERT_NE(form, nullptr);
    // Clearing here drops open's GetUA 101, so the checks below see only reads caused by the
    // typing.
    m_server->clearLog();
    auto *edit = form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_NUMBER);
    m_boxes->answer(IDOK);
    type(edit, QStringLiteral("300"));
    QTest::keyClick(edit, Qt::Key_Tab); // to the parent box
    EXPECT_EQ(m_boxes->beeps(), 1);
    EXPECT_EQ(edit->text(), QStringLiteral("101"));
    EXPECT_TRUE(received(QStringLiteral("GetUA ")).isEmpty());

    // A number the account may edit is read when the field is left.
    type(edit, QStringLiteral("102"));
    QTest::keyClick(edit, Qt::Key_Tab);
    // The read happens when the field is left, so the test waits for it to arrive.
    EXPECT_TRUE(WaitFor([this] { return received(QStringLiteral("GetUA ")).size() == 1; }));
    EXPECT_EQ(received(QStringLiteral("GetUA ")), QStringList{QStringLiteral("GetUA 102")});
}

// A failing GetUA for 102 brings one box, after the opening warning. The number field goes back to
// 101, the list still shows record 101's &Name1 as Bruno, and Apply stays disabled because nothing
// was changed.
TEST_F(PropertyEditor, ARecordThatFailsToLoadLeavesTheShownOneAsItWas)
{
    login();
    CPropEditFrm *form = open(101);
    ASSERT_NE(form, nullptr);
    m_server->failCommand(QStringLiteral("GetUA"), QStringLiteral("database busy"));
    m_boxes->answer(IDOK);
    auto *edit = form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_NUMBER);
    type(edit, QStringLiteral("102"));
    QTest::keyClick(edit, Qt::Key_Tab);
    // Two boxes: the warning from open and the failure message.
    EXPECT_TRUE(WaitFor([this] { return !m_boxes->texts().isEmpty() && m_boxes->texts().size() == 2; }));
    EXPECT_TRUE(m_boxes->texts().last().startsWith(
        QStringLiteral("Could not retrieve the user agent from Verbanta ES: ")));
    // The number shown matches the record still displayed, not the one that failed to load.
    EXPECT_EQ(edit->text(), QStringLiteral("101"));
    EXPECT_GE(rowOf(form, QStringLiteral("&Name1")), 0);
    EXPECT_EQ(form->GetDlgItem<CColorListCtrl>(CPropEditFrm::IDC_VARIABLES)
                  ->GetItemText(rowOf(form, QStringLiteral("&Name1")), 1),
              QStringLiteral("Bruno"));
    EXPECT_FALSE(form->GetDlgItem(CPropEditFrm::IDC_APPLY)->isEnabled());
}

// A value set but not applied makes closing ask "Discard changes?". Cancel keeps the frame; OK
// closes it, and the server still holds Bruno because nothing was applied.
TEST_F(PropertyEditor, ClosingWithUnappliedChangesAsks)
{
    login();
    CPropEditFrm *form = open(101);
    ASSERT_NE(form, nullptr);
    auto *list = form->GetDlgItem<CColorListCtrl>(CPropEditFrm::IDC_VARIABLES);
    list->SelectItem(rowOf(form, QStringLiteral("&Name1")));
    type(form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_VALUE), QStringLiteral("Brunhilde"));
    click(form, CPropEditFrm::IDC_SET);
    // IDCANCEL answers the question raised by the close, so the frame stays.
    m_boxes->answer(IDCANCEL);
    openedFrame<CPropEditFrame>()->close();
    EXPECT_EQ(m_boxes->texts().last(), QStringLiteral("Discard changes?"));
    ASSERT_NE(openedFrame<CPropEditFrame>(), nullptr) << "kept open";
    m_boxes->answer(IDOK);
    openedFrame<CPropEditFrame>()->close();
    // The frame may go away after close returns, so the test polls for it.
    EXPECT_TRUE(WaitFor([this] { return openedFrame<CPropEditFrame>() == nullptr; }));
    // Closing after the discard sent no update.
    EXPECT_EQ(stored(101, QStringLiteral("&Name1")), QStringLiteral("Bruno"));
}

// A value typed and not Set is a change from its first key: closing asks,
// the question's Cancel keeps the window with the value, and choosing
// another variable asks before the value field shows that one's.
TEST_F(PropertyEditor, AValueTypedButNotSetIsAskedAboutOnClosingAndOnAnotherVariable)
{
    login();
    CPropEditFrm *form = open(101);
    ASSERT_NE(form, nullptr);
    auto *list = form->GetDlgItem<CColorListCtrl>(CPropEditFrm::IDC_VARIABLES);
    auto *value = form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_VALUE);
    list->SelectItem(rowOf(form, QStringLiteral("&Name1")));
    type(value, QStringLiteral("Brunhilde"));

    // Cancel answers the question raised by choosing &Name2, so the selection and the typed value
    // stay.
    m_boxes->answer(IDCANCEL);
    list->SelectItem(rowOf(form, QStringLiteral("&Name2")));
    EXPECT_EQ(m_boxes->texts().last(), QStringLiteral("Discard changes?"));
    // The selection went back to &Name1, so the value box still belongs to the variable it was
    // typed for.
    EXPECT_EQ(list->GetSelectedItem(), rowOf(form, QStringLiteral("&Name1")));
    EXPECT_EQ(value->text(), QStringLiteral("Brunhilde"));

    m_boxes->answer(IDCANCEL);
    openedFrame<CPropEditFrame>()->close();
    // Three boxes: the warning and two discard questions.
    EXPECT_EQ(m_boxes->texts().size(), 3);
    EXPECT_EQ(m_boxes->texts().last(), QStringLiteral("Discard changes?"));
    ASSERT_NE(openedFrame<CPropEditFrame>(), nullptr) << "kept open";
    EXPECT_EQ(value->text(), QStringLiteral("Brunhilde"));

    // OK drops the typed value, so the value box now shows &Name2's value from the record.
    m_boxes->answer(IDOK);
    list->SelectItem(rowOf(form, QStringLiteral("&Name2")));
    EXPECT_EQ(value->text(), QStringLiteral("Baker")) << value->text().toStdString();
    // Nothing typed since: the window goes without a word.
    openedFrame<CPropEditFrame>()->close();
    EXPECT_TRUE(WaitFor([this] { return openedFrame<CPropEditFrame>() == nullptr; }));
    // The count is unchanged at four, so closing asked nothing once no value was pending.
    EXPECT_EQ(m_boxes->texts().size(), 4);
    EXPECT_TRUE(received(QStringLiteral("UpdateUA")).isEmpty());
}

// A number typed over the shown one and then left for Apply or Undo, with
// the form active: the click acts on the record shown, without a question
// about discarding its changes and without reading the typed number; left
// for another field, the number is read as before.
TEST_F(PropertyEditor, ANumberLeftForApplyOrUndoGivesWayToTheRecordShown)
{
    login();
    CPropEditFrm *form = open(101);
    ASSERT_NE(form, nullptr);
    auto *number = form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_NUMBER);
    // Shared step for the three rounds. It makes an applied-or-pending change and leaves 102 typed
    // but unread, with the log cleared.
    const auto change = [&](const QString &value) {
        auto *list = form->GetDlgItem<CColorListCtrl>(CPropEditFrm::IDC_VARIABLES);
        list->SelectItem(rowOf(form, QStringLiteral("&Name1")));
        type(form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_VALUE), value);
        click(form, CPropEditFrm::IDC_SET);
        // The form must be modified before the number is typed, or the rounds below would prove
        // nothing.
        ASSERT_TRUE(form->IsModified());
        type(number, QStringLiteral("102"));
        m_server->clearLog();
    };

    // First round: Apply with 102 typed over the number.
    change(QStringLiteral("Brunhilde"));
    click(form, CPropEditFrm::IDC_APPLY);
    EXPECT_TRUE(WaitFor([this] { return !received(QStringLiteral("GetUA ")).isEmpty(); }));
    // Only the read-back of 101 follows Apply, and 102 is never read.
    EXPECT_EQ(received(QStringLiteral("GetUA ")), QStringList{QStringLiteral("GetUA 101")});
    EXPECT_EQ(stored(101, QStringLiteral("&Name1")), QStringLiteral("Brunhilde"));
    // The number field shows the record again after Apply.
    EXPECT_EQ(number->text(), QStringLiteral("101"));

    // Second round: Undo with 102 typed.
    change(QStringLiteral("Bruno"));
    click(form, CPropEditFrm::IDC_UNDO);
    EXPECT_TRUE(WaitFor([form] { return !form->IsModified(); }));
    // Undo re-reads 101 and sends no update.
    EXPECT_EQ(received(QStringLiteral("GetUA ")), QStringList{QStringLiteral("GetUA 101")});
    EXPECT_TRUE(received(QStringLiteral("UpdateUA")).isEmpty());
    // Undo left the server with the value from the first round's Apply, not Bruno.
    EXPECT_EQ(stored(101, QStringLiteral("&Name1")), QStringLiteral("Brunhilde"));
    EXPECT_EQ(number->text(), QStringLiteral("101"));
    // No question was asked in either round.
    EXPECT_TRUE(m_boxes->texts().size() == 1) << m_boxes->texts().join('\n').toStdString(); // the opening warning

    // Left for another field, the number still asks before it drops the changes.
    change(QStringLiteral("Bruno"));
    m_boxes->answer(IDOK);
    // Moving the focus to the parent box leaves the number field, and the pending change brings
    // the discard question, answered with OK.
    form->GetDlgItem(CPropEditFrm::IDC_PARENT)->setFocus();
    EXPECT_EQ(m_boxes->texts().last(), QStringLiteral("Discard changes?"));
    EXPECT_TRUE(WaitFor([this] { return !received(QStringLiteral("GetUA ")).isEmpty(); }));
    EXPECT_EQ(received(QStringLiteral("GetUA ")), QStringList{QStringLiteral("GetUA 102")});
    // One question in this round, on top of the warning.
    EXPECT_EQ(m_boxes->texts().size(), 2);
}

// --- administrator accounts ---------------------------------------------------

class Accounts : public MaintenanceWindows {
protected:
    // Opens the list from the menu and returns the first visible administrator list among the
    // top-level windows, recording a failure when none is shown.
    CAdministratorListDlg *openList()
    {
        openFromMenu(ID_MANAGE_ADMINS);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<CAdministratorListDlg *>(window); list && list->isVisible())
                return list;
        ADD_FAILURE() << "no list window";
        return nullptr;
    }
    // Selects each row whose name matches, so with duplicate names the last match is left
    // selected. An absent name changes nothing.
    static void select(CAdministratorListDlg *dialog, const QString &name)
    {
        CColorListCtrl *list = dialog->List();
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == name)
                list->SelectItem(row);
    }
    // Column 0 of every row, in list order.
    static QStringList names(CAdministratorListDlg *dialog)
    {
        QStringList found;
        for (int row = 0; row < dialog->List()->GetItemCount(); ++row)
            found.append(dialog->List()->GetItemText(row, 0));
        return found;
    }
};

// An administrator with rights 0x400000A9 sees dept and nightops but not admin, which is at the
// same level, nor Cardomel, which is higher. A second menu command while the list is open shows no
// second list.
TEST_F(Accounts, ListsOnlyAccountsBelowTheOwnLevel)
{
    login(0x400000A9);
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    const QStringList shown = names(dialog);
    EXPECT_TRUE(shown.contains(QStringLiteral("dept")));
    EXPECT_TRUE(shown.contains(QStringLiteral("nightops")));
    EXPECT_FALSE(shown.contains(QStringLiteral("admin"))) << "same level";
    EXPECT_FALSE(shown.contains(QStringLiteral("Cardomel"))) << "higher level";
    // Name, and the next two columns, must all show whole.
    ExpectHeadingsAndCellsWhole(dialog->List(), {0, 1, 2});
    screenshot(dialog, QStringLiteral("manage_administrators.png"));
    // Command states are refreshed before the second menu command, as the frame does between a
    // user's actions.
    m_frame->UpdateCommandUI();
    openFromMenu(ID_MANAGE_ADMINS); // a second time: the open window stays the one
    int open = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        open += qobject_cast<CAdministratorListDlg *>(window) && window->isVisible();
    EXPECT_EQ(open, 1);
}

// The Add dialog's fields produce "AddRemoteUser", two blanks, the braced name, the password,
// 268435504 (0x10000030 in decimal), the braced range and an empty fourth element. The new account
// is then listed and selected.
TEST_F(Accounts, AddSendsTheLineWithItsTwoBlanks)
{
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    m_dialogs.on<CManageAdminsDlg>([&](CManageAdminsDlg *add) {
        EXPECT_EQ(add->windowTitle(), QStringLiteral("Add Administrator"));
        screenshot(add, QStringLiteral("add_administrator.png"));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_NAME), QStringLiteral("frontdesk"));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_PASSWORD), QStringLiteral("secret"));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_CONFIRM), QStringLiteral("secret"));
        // Department turns on the range field, which the next line fills.
        QTest::mouseClick(add->GetDlgItem<QRadioButton>(CManageAdminsDlg::IDC_DEPARTMENT), Qt::LeftButton);
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_RANGE), QStringLiteral("100-105"));
        click(add, CManageAdminsDlg::IDC_OK);
    });
    // The dialog runs modally inside this click, and the handler registered above fills it and
    // presses OK.
    click(dialog, CAdministratorListDlg::IDC_ADD);
    EXPECT_EQ(received(QStringLiteral("AddRemoteUser")),
              QStringList{QStringLiteral("AddRemoteUser  {frontdesk} secret 268435504 {100-105} {}")});
    EXPECT_TRUE(names(dialog).contains(QStringLiteral("frontdesk")));
    // The list selects the account just added.
    EXPECT_EQ(dialog->SelectedName(), QStringLiteral("frontdesk"));
}

// A range of many numbers asks the server for the length of a first digit
// once, however many numbers begin with it: a round trip for each number
// held the interface for seconds on a range of thousands.
TEST_F(Accounts, ARangeIsCheckedWithOneReadAFirstDigit)
{
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    QStringList numbers;
    // 150 numbers: 100, 102, …, 398.
    for (int number = 100; number < 400; number += 2)
        numbers.append(QString::number(number));
    const QString range = numbers.join(u' ') + QStringLiteral(" 7000-7005");
    m_dialogs.on<CManageAdminsDlg>([&](CManageAdminsDlg *add) {
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_NAME), QStringLiteral("frontdesk"));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_PASSWORD), QStringLiteral("secret"));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_CONFIRM), QStringLiteral("secret"));
        QTest::mouseClick(add->GetDlgItem<QRadioButton>(CManageAdminsDlg::IDC_DEPARTMENT), Qt::LeftButton);
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_RANGE), range);
        click(add, CManageAdminsDlg::IDC_OK);
    });
    click(dialog, CAdministratorListDlg::IDC_ADD);
    const QStringList reads = received(QStringLiteral("set sys_fixed_len_"));
    // The set is as large as the list only when no digit was read twice.
    EXPECT_EQ(QSet<QString>(reads.begin(), reads.end()).size(), reads.size()) << reads.join(u'|').toStdString();
    EXPECT_EQ(QSet<QString>(reads.begin(), reads.end()),
              (QSet<QString>{QStringLiteral("set sys_fixed_len_1"), QStringLiteral("set sys_fixed_len_2"),
                             QStringLiteral("set sys_fixed_len_3"), QStringLiteral("set sys_fixed_len_7")}));
    // The range is sent exactly as typed, with every number.
    EXPECT_EQ(received(QStringLiteral("AddRemoteUser")),
              QStringList{QStringLiteral("AddRemoteUser  {frontdesk} secret 268435504 {%1} {}").arg(range)});
}

// Enter in any field of Add Administrator presses its OK, the default
// button, wherever the typing ended.
class AccountsEnter : public Accounts, public testing::WithParamInterface<int> {};

// Whatever field has the focus, Return adds the account with the same line as a click on OK,
// leaves no handler unused and gives no beep.
TEST_P(AccountsEnter, PressesOkFromTheField)
{
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    m_dialogs.on<CManageAdminsDlg>([&](CManageAdminsDlg *add) {
        // The dialog is activated first, as under a user's hand, before the typing.
        add->activateWindow();
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_NAME), QStringLiteral("frontdesk"));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_PASSWORD), QStringLiteral("secret"));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_CONFIRM), QStringLiteral("secret"));
        QTest::mouseClick(add->GetDlgItem<QRadioButton>(CManageAdminsDlg::IDC_DEPARTMENT), Qt::LeftButton);
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_RANGE), QStringLiteral("100-105"));
        QWidget *field = add->GetDlgItem(GetParam());
        field->setFocus();
        // Return goes to the focused field itself, not to the dialog.
        QTest::keyClick(field, Qt::Key_Return);
        // A dialog still shown is a failure, and Cancel is pressed so the modal click can return.
        if (add->isVisible()) {
            ADD_FAILURE() << "Enter left the dialog open";
            click(add, IDCANCEL);
        }
    });
    click(dialog, CAdministratorListDlg::IDC_ADD);
    // Zero pending means the handler ran, so the dialog did show.
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(received(QStringLiteral("AddRemoteUser")),
              QStringList{QStringLiteral("AddRemoteUser  {frontdesk} secret 268435504 {100-105} {}")});
    EXPECT_EQ(dialog->SelectedName(), QStringLiteral("frontdesk"));
    // No field beeped at the key.
    EXPECT_EQ(m_boxes->beeps(), 0);
}

// Four starting fields: name, confirm, range and the reports check box.
INSTANTIATE_TEST_SUITE_P(Fields, AccountsEnter,
                         testing::Values(int(CManageAdminsDlg::IDC_NAME), int(CManageAdminsDlg::IDC_CONFIRM),
                                         int(CManageAdminsDlg::IDC_RANGE), int(CManageAdminsDlg::IDC_REPORTS)),
                         [](const testing::TestParamInfo<int> &info) {
                             // Readable test names for the four ids. Any other id falls to the
                             // default and is named RunReportCheck.
                             switch (info.param) {
                             case CManageAdminsDlg::IDC_NAME:
                                 return std::string("Name");
                             case CManageAdminsDlg::IDC_CONFIRM:
                                 return std::string("ConfirmPassword");
                             case CManageAdminsDlg::IDC_RANGE:
                                 return std::string("MailboxRange");
                             default:
                                 return std::string("RunReportCheck");
                             }
                         });

// With the dialog active, as under an administrator's hand: leaving a
// field for another checks it there, and a click on OK checks it once.
TEST_F(Accounts, AFieldLeftForOkIsCheckedOnce)
{
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    m_boxes->answer({IDOK, IDOK, IDOK});
    m_dialogs.on<CManageAdminsDlg>([&](CManageAdminsDlg *add) {
        // The dialog must be active, or moving the focus would not count as leaving a field.
        ASSERT_TRUE(QTest::qWaitForWindowActive(add));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_NAME), QStringLiteral("frontdesk"));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_PASSWORD), QStringLiteral("secret"));
        // "secreT" differs from "secret" only in the case of its last letter.
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_CONFIRM), QStringLiteral("secreT"));
        // Moving the focus out of the confirm field checks it at once, which gives the first
        // mismatch box.
        add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_NAME)->setFocus();
        EXPECT_EQ(m_boxes->texts(),
                  QStringList{QStringLiteral("Passwords do not match.  Please re-enter your password")});
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_PASSWORD), QStringLiteral("secret"));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_CONFIRM), QStringLiteral("secreT"));
        // OK with the same mismatch must produce one more box, not one for the field being left
        // and another for OK.
        click(add, CManageAdminsDlg::IDC_OK);
        EXPECT_EQ(m_boxes->texts().size(), 2);
        // The OK check uses its own wording, "reenter", while leaving the field says "re-enter".
        EXPECT_EQ(m_boxes->texts().value(1),
                  QStringLiteral("Passwords do not match.  Please reenter your password"));
        // The typed account makes Cancel ask before closing.
        click(add, IDCANCEL); // the account typed is asked about
    });
    click(dialog, CAdministratorListDlg::IDC_ADD);
    EXPECT_EQ(m_boxes->texts().value(2), QStringLiteral("Discard changes?"));
    EXPECT_TRUE(received(QStringLiteral("AddRemoteUser")).isEmpty());
}

// Passwords holding brackets, a dollar sign, a lone brace or a trailing backslash are stored as
// typed. Each new account then logs in with a separate session using exactly that password.
TEST_F(Accounts, PasswordsArriveAsData)
{
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    // Unlike kInjection, the first password joins its words with an underscore.
    const QStringList passwords = {QStringLiteral("a[exec_x]$y"), QStringLiteral("}"),
                                   QStringLiteral("back\\")};
    for (int i = 0; i < passwords.size(); ++i) {
        const QString name = QStringLiteral("inject%1").arg(i);
        m_dialogs.on<CManageAdminsDlg>([&](CManageAdminsDlg *add) {
            type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_NAME), name);
            type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_PASSWORD), passwords.at(i));
            type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_CONFIRM), passwords.at(i));
            click(add, CManageAdminsDlg::IDC_OK);
        });
        click(dialog, CAdministratorListDlg::IDC_ADD);
        // The account logs in with exactly the password typed.
        CZELTSession session(patientSettings());
        // Connect must not throw, so the server took the password character for character.
        EXPECT_NO_THROW(session.Connect(CLoginCredentials{m_server->host(), name, passwords.at(i)})) << i;
    }
}

// Adding dept, which exists, is refused by the server. The reason is shown and the dialog stays
// open; Cancel then asks about the typed account.
TEST_F(Accounts, ARefusedSaveKeepsTheDialogOpenWithTheReason)
{
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    // OK for the refusal, and OK for the discard question.
    m_boxes->answer({IDOK, IDOK});
    bool stayedOpen = false;
    m_dialogs.on<CManageAdminsDlg>([&](CManageAdminsDlg *add) {
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_NAME), QStringLiteral("dept"));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_PASSWORD), QStringLiteral("pw"));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_CONFIRM), QStringLiteral("pw"));
        click(add, CManageAdminsDlg::IDC_OK);
        // Visibility is read right after OK, before Cancel closes the dialog.
        stayedOpen = add->isVisible();
        click(add, IDCANCEL);
    });
    click(dialog, CAdministratorListDlg::IDC_ADD);
    EXPECT_TRUE(stayedOpen);
    // The reason, then the question before the account typed is dropped.
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_TRUE(m_boxes->texts().first().contains(QStringLiteral("already exists")));
    EXPECT_EQ(m_boxes->texts().last(), QStringLiteral("Discard changes?"));
}

// Add and Modify, every field the administrator can change, and every way
// out without OK: a field typed into brings "Discard changes?", whose Cancel
// keeps the dialog with what was typed and whose OK leaves without a word
// to the server. A dialog left untouched goes without a question.
TEST_F(Accounts, AFieldTypedIntoAsksBeforeTheAccountDialogGoesHoweverItIsLeft)
{
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    // The three ways out differ in the event that reaches the dialog: a button click, a key, or a
    // close request.
    const std::pair<const char *, std::function<void(CDialog *)>> waysOut[] = {
        {"Cancel", [](CDialog *d) { QTest::mouseClick(d->GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton); }},
        {"Escape", [](CDialog *d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); }},
        {"CloseBox", [](CDialog *d) { d->close(); }},
    };
    for (const int button : {int(CAdministratorListDlg::IDC_ADD), int(CAdministratorListDlg::IDC_MODIFY)}) {
        for (const auto &[way, leave] : waysOut) {
            // The loop has no bound: it stops once the handler reports that the field index is
            // past the dialog's fields.
            for (int field = 0;; ++field) {
                SCOPED_TRACE(std::string(way) + " field " + std::to_string(field) + " of " + std::to_string(button));
                // dept is selected again each round, so Modify has an account to open.
                select(dialog, QStringLiteral("dept"));
                bool past = false;
                // The init-capture copies the way out into the lambda. The handler is used within
                // this round's click only.
                m_dialogs.on<CManageAdminsDlg>([&, leave = leave](CManageAdminsDlg *d) {
                    const QList<QWidget *> fields = TypedFields::Of(*d);
                    // Past the last field: the untouched dialog must go without a question, and
                    // the loop ends after this round.
                    if (field >= fields.size()) {
                        past = true;
                        leave(d);
                        return;
                    }
                    QWidget *typed = fields[field];
                    const std::string name = TypedFields::NameOf(*typed).toStdString();
                    // A field that takes no change ends the round with a failure, and the dialog
                    // is left so the click returns.
                    if (!TypedFields::ChangeOne(*typed)) {
                        ADD_FAILURE() << "no change made in " << name;
                        leave(d);
                        return;
                    }
                    const QString shown = TypedFields::ShownBy(*typed);
                    const qsizetype asked = m_boxes->texts().size();
                    // The first question is answered with Cancel and the second with OK.
                    m_boxes->answer({IDCANCEL, IDOK});
                    leave(d);
                    EXPECT_TRUE(d->isVisible()) << name;
                    EXPECT_EQ(TypedFields::ShownBy(*typed), shown) << name;
                    leave(d);
                    // The second leave, confirmed with OK, closes the dialog.
                    EXPECT_FALSE(d->isVisible()) << name;
                    // Exactly the two questions from this round; the count taken before the leave
                    // excludes earlier rounds.
                    EXPECT_EQ(m_boxes->texts().mid(asked), (QStringList{"Discard changes?", "Discard changes?"}))
                        << name;
                });
                click(dialog, button);
                // Zero pending proves the dialog did open for this round.
                EXPECT_EQ(m_dialogs.pending(), 0);
                if (past)
                    break;
            }
        }
    }
    EXPECT_TRUE(received(QStringLiteral("AddRemoteUser")).isEmpty());
    EXPECT_TRUE(received(QStringLiteral("ChangeRemoteUser")).isEmpty());
}

// Modify opened on dept and confirmed without a change sends no ChangeRemoteUser.
TEST_F(Accounts, ModifyWithoutChangesSendsNothing)
{
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    select(dialog, QStringLiteral("dept"));
    m_dialogs.on<CManageAdminsDlg>([&](CManageAdminsDlg *modify) {
        EXPECT_EQ(modify->windowTitle(), QStringLiteral("Modify Department Administrator"));
        screenshot(modify, QStringLiteral("modify_administrator.png"));
        click(modify, CManageAdminsDlg::IDC_OK);
    });
    click(dialog, CAdministratorListDlg::IDC_MODIFY);
    EXPECT_TRUE(received(QStringLiteral("ChangeRemoteUser")).isEmpty());
}

// The name shown is "opsteam", without the dot, but the line sends the stored "ops.team". The
// empty second element leaves the password alone, so ops-pw still logs in. The rights go from
// 268435488 to 268435504, 16 more, after the Templates check box is clicked.
TEST_F(Accounts, ModifySendsTheStoredNameAndKeepsAnUntouchedPassword)
{
    m_server->setAccount(QStringLiteral("ops.team"), QStringLiteral("ops-pw"), 0x10000020,
                         QStringLiteral("200"));
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    select(dialog, QStringLiteral("ops.team"));
    m_dialogs.on<CManageAdminsDlg>([&](CManageAdminsDlg *modify) {
        EXPECT_EQ(modify->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_NAME)->text(),
                  QStringLiteral("opsteam"));
        // A change is needed, or Modify would send nothing, as the test before shows.
        QTest::mouseClick(modify->GetDlgItem<QCheckBox>(CManageAdminsDlg::IDC_TEMPLATES), Qt::LeftButton);
        click(modify, CManageAdminsDlg::IDC_OK);
    });
    click(dialog, CAdministratorListDlg::IDC_MODIFY);
    EXPECT_EQ(received(QStringLiteral("ChangeRemoteUser")),
              QStringList{QStringLiteral("ChangeRemoteUser {ops.team} {} 268435504 {200} {}")});
    CZELTSession session(patientSettings());
    EXPECT_NO_THROW(session.Connect(CLoginCredentials{m_server->host(), "ops.team", "ops-pw"}));
}

// An edit replaces only what was edited: the range and the fourth element
// go back exactly as the server holds them, and so do the rights the dialog
// does not show; a range typed anew is sent as typed.
TEST_F(Accounts, ModifyReplacesOnlyTheEditedElements)
{
    m_server->setAccount(QStringLiteral("oddone"), QStringLiteral("odd-pw"), 0x10000420,
                         QStringLiteral("100"));
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    const struct {
        const char *name;
        // An empty string means the range field is left as shown.
        QString range; // typed; empty: left as shown
        QString sent;
    } cases[] = {
        {"range untouched", QString(),
         QStringLiteral("ChangeRemoteUser {oddone} {} 268436528 {  100-105   200 } {fourth {x} y}")},
        {"range typed", QStringLiteral("300-301"),
         QStringLiteral("ChangeRemoteUser {oddone} {} 268436528 {300-301} {fourth {x} y}")},
    };
    // Untouched, the range is sent back with the server's exact blanks; typed anew, it is sent as
    // typed. The fourth element is returned unchanged in both cases.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_server->clearLog();
        select(dialog, QStringLiteral("oddone"));
        // The reply is pinned for each case, so both cases start from the same record.
        m_server->answerCommand(
            QStringLiteral("GetRemoteUser"),
            QStringLiteral("GetRemoteUser oddone 268436512 {  100-105   200 } {fourth {x} y}"));
        m_dialogs.on<CManageAdminsDlg>([&](CManageAdminsDlg *modify) {
            // The field trims the leading blanks, but the sent line must not use the field's text.
            EXPECT_EQ(modify->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_RANGE)->text(),
                      QStringLiteral("100-105   200 "));
            if (!c.range.isEmpty())
                type(modify->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_RANGE), c.range);
            QTest::mouseClick(modify->GetDlgItem<QCheckBox>(CManageAdminsDlg::IDC_TEMPLATES), Qt::LeftButton);
            click(modify, CManageAdminsDlg::IDC_OK);
        });
        click(dialog, CAdministratorListDlg::IDC_MODIFY);
        EXPECT_EQ(m_dialogs.pending(), 0);
        // No box was shown, so no length question or refusal came between OK and the send.
        EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
        EXPECT_EQ(received(QStringLiteral("ChangeRemoteUser")), QStringList{c.sent});
    }
}

// With sys_maximum_box_length at 4, a five-digit 12345 brings one question naming the limit, and
// No keeps the dialog. 100-105 has three digits and is added without a question.
TEST_F(Accounts, AnUnreadableLengthLimitIsNoLimitOfZero)
{
    m_server->seed(QStringLiteral("var sys_maximum_box_length 4"));
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    // No answers the length question.
    m_boxes->answer(IDNO);
    m_dialogs.on<CManageAdminsDlg>([&](CManageAdminsDlg *add) {
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_NAME), QStringLiteral("ranges"));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_PASSWORD), QStringLiteral("pw"));
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_CONFIRM), QStringLiteral("pw"));
        QTest::mouseClick(add->GetDlgItem<QRadioButton>(CManageAdminsDlg::IDC_DEPARTMENT), Qt::LeftButton);
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_RANGE), QStringLiteral("12345"));
        click(add, CManageAdminsDlg::IDC_OK); // five digits: asked, and No refuses
        EXPECT_TRUE(add->isVisible());
        type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_RANGE), QStringLiteral("100-105"));
        click(add, CManageAdminsDlg::IDC_OK); // three digits: the maximum of 4 applies
    });
    click(dialog, CAdministratorListDlg::IDC_ADD);
    // Only the length question was shown; the second OK asked nothing.
    ASSERT_EQ(m_boxes->texts().size(), 1u);
    EXPECT_EQ(m_boxes->texts().front(),
              QStringLiteral("User Agents beginning with 1 are limited to 4 digits.\nIs 12345 correct?"));
    EXPECT_EQ(received(QStringLiteral("AddRemoteUser")).size(), 1);
}

// A failed GetRemoteUser gives one box with the account name and the server's reason, and no
// change is sent.
TEST_F(Accounts, AnAccountThatCannotBeReadIsNeitherShownNorSent)
{
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    select(dialog, QStringLiteral("dept"));
    m_server->failCommand(QStringLiteral("GetRemoteUser"), QStringLiteral("busy"));
    m_boxes->answer(IDOK);
    click(dialog, CAdministratorListDlg::IDC_MODIFY); // the account dialog ends by itself
    EXPECT_EQ(m_boxes->texts(), QStringList{QStringLiteral("Unable to get dept.\nThe server's reason: busy")});
    EXPECT_TRUE(received(QStringLiteral("ChangeRemoteUser")).isEmpty());
}

// The account's record that is no list is said to be unreadable, and the
// account dialog sends nothing.
TEST_F(Accounts, AnAccountRecordThatIsNoListIsSaidToBeUnreadable)
{
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    select(dialog, QStringLiteral("dept"));
    m_server->answerCommand(QStringLiteral("GetRemoteUser"), QStringLiteral("GetRemoteUser dept 268435504 {100"));
    m_boxes->answer(IDOK);
    click(dialog, CAdministratorListDlg::IDC_MODIFY); // the account dialog ends by itself
    EXPECT_EQ(m_boxes->texts(),
              QStringList{QStringLiteral("Unable to get dept: the server's reply cannot be read as "
                                         "a list:\ndept 268435504 {100")});
    EXPECT_TRUE(received(QStringLiteral("ChangeRemoteUser")).isEmpty());
}

// A server's list of accounts that is no list is said so; nothing is listed.
TEST_F(Accounts, AListOfAccountsThatCannotBeReadIsSaidSo)
{
    login();
    m_server->answerCommand(QStringLiteral("GetRemoteUsersList"),
                            QStringLiteral("GetRemoteUsersList {dept 268435504 {}} {clerk 268435504"));
    m_boxes->answer(IDOK);
    CAdministratorListDlg *dialog = openList();
    // The list window still opens, empty, after the refusal box.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(
        m_boxes->texts(),
        QStringList{QStringLiteral("The accounts could not be listed: the server's reply cannot be read as a "
                                   "list:\n{dept 268435504 {}} {clerk 268435504")});
    EXPECT_EQ(dialog->List()->GetItemCount(), 0);
    EXPECT_FALSE(dialog->IsReading());
    EXPECT_FALSE(dialog->Notice()->isVisible());
}

// Many accounts are read aside and listed a slice at a time: meanwhile a
// notice under the list says so and Add waits; then every account below
// the administrator's level is listed, the notice gone, Add ready.
TEST_F(Accounts, ManyAccountsAreListedWithANoticeWhileTheyAreRead)
{
    login();
    constexpr int kAccounts = 20000;
    // boss's own entry, which the list leaves out because it is not below the administrator's
    // level.
    QString reply = QStringLiteral("GetRemoteUsersList {boss 2164260863 {}}");
    for (int i = 0; i < kAccounts; ++i)
        reply += QStringLiteral(" {clerk%1 268435504 {100-105}}").arg(i);
    m_server->answerCommand(QStringLiteral("GetRemoteUsersList"), reply);
    bool noticeShown = false;
    bool addHeld = false;
    QTimer poll;
    poll.setInterval(5);
    // The poll only collects what it sees; the assertions run after reading ends.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *list = qobject_cast<CAdministratorListDlg *>(window);
            if (list && list->IsReading() && list->isVisible()) {
                // Saves one picture, the first time the notice is seen.
                if (!noticeShown && list->Notice()->isVisible())
                    screenshot(list, QStringLiteral("manage_administrators_reading.png"));
                noticeShown = noticeShown || list->Notice()->isVisible();
                addHeld = addHeld || !list->GetDlgItem(CAdministratorListDlg::IDC_ADD)->isEnabled();
            }
        }
    });
    poll.start();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    // Twenty thousand rows in slices take long under the sanitizers on a
    // loaded machine: the limit only catches a hang.
    EXPECT_TRUE(WaitFor([dialog] { return !dialog->IsReading(); }, 180000));
    poll.stop();
    EXPECT_TRUE(noticeShown);
    EXPECT_TRUE(addHeld);
    EXPECT_EQ(dialog->List()->GetItemCount(), kAccounts);
    // The last row is clerk19999, so the slices kept the server's order.
    EXPECT_EQ(dialog->List()->GetItemText(kAccounts - 1, 0), QStringLiteral("clerk%1").arg(kAccounts - 1));
    EXPECT_FALSE(dialog->Notice()->isVisible());
    EXPECT_TRUE(dialog->GetDlgItem(CAdministratorListDlg::IDC_ADD)->isEnabled());
}

// Delete asks with the account's name and, on Yes, sends one DeleteRemoteUser and drops the row.
// Close then removes the window; the wait allows for that happening after the click returns.
TEST_F(Accounts, DeleteAsksAndRemovesTheRow)
{
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    select(dialog, QStringLiteral("helpdesk"));
    m_boxes->answer(IDYES);
    click(dialog, CAdministratorListDlg::IDC_DELETE);
    EXPECT_EQ(m_boxes->texts().last(),
              QStringLiteral("Are you sure you would like to remove Administrator helpdesk?"));
    EXPECT_EQ(received(QStringLiteral("DeleteRemoteUser")),
              QStringList{QStringLiteral("DeleteRemoteUser {helpdesk}")});
    EXPECT_FALSE(names(dialog).contains(QStringLiteral("helpdesk")));
    click(dialog, CAdministratorListDlg::IDC_CLOSE);
    EXPECT_TRUE(WaitFor([this] {
        // Command states are refreshed on each poll while the check waits for the window to be
        // destroyed, not just hidden.
        m_frame->UpdateCommandUI();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<CAdministratorListDlg *>(window))
                return false;
        return true;
    }));
}

// The name is 2 × 1024 × 1024 letters followed by ".x". The field shows the bounded form without
// the dot, as it did "opsteam". The line sends the name whole, with the dot, and the rights
// 268435488, which is the stored 0x10000030 less 16 after the Templates click.
TEST_F(Accounts, ModifyShowsANameOfMegabytesBoundedAndSendsItWhole)
{
    const QString name = QString(2 * 1024 * 1024, QLatin1Char('n')) + QStringLiteral(".x");
    m_server->setAccount(name, QStringLiteral("pw"), 0x10000030, QStringLiteral("200"));
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    select(dialog, name);
    m_dialogs.on<CManageAdminsDlg>([&](CManageAdminsDlg *modify) {
        const QString shown = modify->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_NAME)->text();
        EXPECT_EQ(shown, ValueField::BoundedText(QString(2 * 1024 * 1024, QLatin1Char('n')) + u'x'));
        QTest::mouseClick(modify->GetDlgItem<QCheckBox>(CManageAdminsDlg::IDC_TEMPLATES), Qt::LeftButton);
        click(modify, CManageAdminsDlg::IDC_OK);
    });
    click(dialog, CAdministratorListDlg::IDC_MODIFY);
    EXPECT_EQ(received(QStringLiteral("ChangeRemoteUser")),
              QStringList{QStringLiteral("ChangeRemoteUser {%1} {} 268435488 {200} {}").arg(name)});
}

// A range too long to edit here (just past the bound, and of megabytes)
// shows bounded with its length, refuses a key with a word, and goes back
// whole with the edit of another field.
TEST_F(Accounts, ModifyShowsARangeTooLongToEditBoundedAndSendsItWhole)
{
    // Builds a range of exactly the given length that ends in 9. For length 10: "1-2 " × 3 is 12
    // characters, the first 9 are "1-2 1-2 1", and with 9 added the result is "1-2 1-2 19", 10
    // characters.
    const auto rangeOf = [](qsizetype length) {
        return QStringLiteral("1-2 ").repeated(length / 4 + 1).left(length - 1) + u'9';
    };
    const QList<std::pair<QString, QString>> accounts{
        {QStringLiteral("justpast"), rangeOf(ValueField::kLongestEditedLine + 1)},
        {QStringLiteral("megabytes"), rangeOf(2 * 1024 * 1024)}};
    for (const auto &[name, range] : accounts)
        m_server->setAccount(name, QStringLiteral("pw"), 0x10000030, range);
    login();
    CAdministratorListDlg *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    for (const auto &[name, range] : accounts) {
        SCOPED_TRACE(name.toStdString());
        m_server->clearLog();
        select(dialog, name);
        // The box count before this account, so mid(told) shows only its own boxes.
        const qsizetype told = m_boxes->texts().size();
        m_boxes->answer(IDOK);
        m_dialogs.on<CManageAdminsDlg>([&](CManageAdminsDlg *modify) {
            auto *field = modify->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_RANGE);
            EXPECT_EQ(field->text(), ValueField::BoundedText(range));
            field->setFocus();
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_7);
            // The key brought exactly one box, and the text names the range's full length.
            EXPECT_EQ(m_boxes->texts().mid(told), QStringList{ValueField::TooLongText(range.size())});
            QTest::mouseClick(modify->GetDlgItem<QCheckBox>(CManageAdminsDlg::IDC_TEMPLATES), Qt::LeftButton);
            click(modify, CManageAdminsDlg::IDC_OK);
        });
        click(dialog, CAdministratorListDlg::IDC_MODIFY);
        const QStringList sent = received(QStringLiteral("ChangeRemoteUser"));
        ASSERT_EQ(sent.size(), 1);
        // Compared as a bool with only the first 200 characters printed, so a failure does not
        // print 2 MB.
        EXPECT_TRUE(sent.first() ==
                    QStringLiteral("ChangeRemoteUser {%1} {} 268435488 {%2} {}").arg(name, range))
            << sent.first().left(200).toStdString();
        EXPECT_TRUE(received(QStringLiteral("set sys_fixed_len_")).isEmpty());
    }
}

// --- distribution lists -------------------------------------------------------

class DistributionLists : public MaintenanceWindows {
protected:
    // Opens the distribution-list editor and returns its form, or null with a recorded failure.
    CDistListFrm *open()
    {
        openFromMenu(ID_EDIT_UA_DISTLIST);
        auto *frame = openedFrame<CDistListFrame>();
        EXPECT_NE(frame, nullptr);
        return frame ? frame->GetActiveView() : nullptr;
    }
    // Columns and rows count from 1 here, as SetCol and SetRow take them; the helpers below
    // subtract 1 for QTableWidget's own indices.
    static QString cell(CDistListFrm *form, int col, int row)
    {
        form->Grid()->SetCol(col);
        form->Grid()->SetRow(row);
        return form->Grid()->GetText();
    }
    // A click on the name cell of `row`, as the administrator clicks it.
    static void clickRow(CDistListFrm *form, int row)
    {
        QTableWidget *grid = form->Grid();
        // row - 1 and ColName - 1 convert to QTableWidget's 0-based indices.
        const QRect cellRect = grid->visualItemRect(grid->item(row - 1, CDistListFrm::ColName - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellRect.center());
    }
    // The administrator's edit of a grid cell, then the cell left.
    static bool editCell(CDistListFrm *form, int col, int row, const QString &text)
    {
        // Sets the item's text directly and then calls the save that leaving a cell runs. Returns
        // false when the form refuses the value.
        form->Grid()->item(row - 1, col - 1)->setText(text);
        return form->SaveFieldChange();
    }
};

// What is typed into the boxes of the list shown is a change from its first
// key: another row clicked asks "Discard changes?" before the boxes show it;
// Cancel keeps the row and the text typed, OK shows the row clicked. Nothing
// is sent either way.
TEST_F(DistributionLists, ABoxTypedIntoIsAskedAboutBeforeAnotherRowIsShown)
{
    login();
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_GE(form->RowCount(), 2);
    // The frame is enlarged so rows 1 and 2 lie inside the viewport for the clicks.
    openedFrame<CDistListFrame>()->resize(760, 460);
    for (const int box : {int(CDistListFrm::IDC_NAME), int(CDistListFrm::IDC_GROUP), int(CDistListFrm::IDC_MEMBERS)}) {
        SCOPED_TRACE(box);
        clickRow(form, 1);
        ASSERT_EQ(form->CurrentRow(), 1);
        QWidget *field = form->GetDlgItem(box);
        ASSERT_TRUE(TypedFields::ChangeOne(*field));
        const QString typed = TypedFields::ShownBy(*field);
        // The box count before this box's round, so mid(asked) shows only its questions.
        const qsizetype asked = m_boxes->texts().size();
        m_boxes->answer(IDCANCEL);
        clickRow(form, 2);
        EXPECT_EQ(m_boxes->texts().mid(asked), QStringList{QStringLiteral("Discard changes?")});
        EXPECT_EQ(form->CurrentRow(), 1);
        EXPECT_EQ(TypedFields::ShownBy(*field), typed);
        m_boxes->answer(IDOK);
        clickRow(form, 2);
        EXPECT_EQ(m_boxes->texts().mid(asked),
                  (QStringList{QStringLiteral("Discard changes?"), QStringLiteral("Discard changes?")}));
        EXPECT_EQ(form->CurrentRow(), 2);
        EXPECT_NE(TypedFields::ShownBy(*field), typed);
    }
    EXPECT_TRUE(received(QStringLiteral("UpdateUA")).isEmpty());
}

// One ParmsForUAType line, ending in a newline, reads type DL with three properties over "All".
// The demo company shows three lists, 300 first, with members "100 101 102". The security code
// cell is eight blanks, and the caption and name box show row 1.
TEST_F(DistributionLists, ShowsEveryListWithTheQueryThePartsGive)
{
    login();
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(received(QStringLiteral("ParmsForUAType")),
              QStringList{QStringLiteral(
                  "ParmsForUAType {DL} {System_Distribution_List &Name2 Group_List} {All}\n")});
    ASSERT_EQ(form->RowCount(), 3);
    EXPECT_EQ(cell(form, CDistListFrm::ColNumber, 1), QStringLiteral("300"));
    EXPECT_EQ(cell(form, CDistListFrm::ColMembers, 1), QStringLiteral("100 101 102"));
    EXPECT_EQ(cell(form, CDistListFrm::ColSecurityCode, 1), QStringLiteral("        "));
    EXPECT_EQ(form->GetDlgItem<QLabel>(CDistListFrm::IDC_NUMBER_CAPTION)->text(),
              QStringLiteral(" Distribution List Number: 300"));
    EXPECT_EQ(form->GetDlgItem<QLineEdit>(CDistListFrm::IDC_NAME)->text(), QStringLiteral("Sales team"));
    openedFrame<CDistListFrame>()->resize(760, 460);
    screenshot(openedFrame<CDistListFrame>(), QStringLiteral("distribution_list_editor.png"));
}

// A refusal of megabytes is quoted in part, with its length: laid out whole
// it froze the interface for seconds.
TEST_F(DistributionLists, AHugeRefusalIsQuotedInPartWithItsLength)
{
    login();
    const QString word(2 * 1024 * 1024, QLatin1Char('w'));
    // The refusal is a single word of 2 097 152 letters.
    m_server->failCommand(QStringLiteral("ParmsForUAType"), word);
    m_boxes->answer(IDOK);
    openFromMenu(ID_EDIT_UA_DISTLIST);
    ASSERT_TRUE(WaitFor([this] { return !m_boxes->texts().isEmpty(); }));
    const QString text = m_boxes->texts().last();
    EXPECT_TRUE(text.startsWith(QStringLiteral("The distribution lists could not be read.\nThe server's reason: w")))
        << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("w… (")) && text.endsWith(QStringLiteral(" characters)")))
        << text.right(100).toStdString();
    EXPECT_LE(text.size(), 400);
}

// The lists are taken apart off the interface thread, behind a notice: its
// Cancel is told as a cancelled read, and a window of lists not read
// changes nothing.
TEST_F(DistributionLists, ACancelledTakingApartOfTheListsIsToldAsACancelledRead)
{
    login();
    const QString notice = QStringLiteral("Reading the distribution lists\u2026");
    m_boxes->answer(IDOK);
    {
        // Both objects live only for this block, which ends once the command has returned.
        CTestHold hold(notice);
        WaitNoticeCanceller administrator;
        administrator.OnlyTheFirstNoticeSaying(notice);
        openFromMenu(ID_EDIT_UA_DISTLIST);
        EXPECT_EQ(administrator.cancelled(), 1);
    }
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_EQ(m_boxes->texts()[0],
              QStringLiteral("The distribution lists could not be read: The wait for the answer was cancelled."));
    CDistListFrm *form = openedFrame<CDistListFrame>()->GetActiveView();
    EXPECT_EQ(form->RowCount(), 0);
    EXPECT_FALSE(form->GetDlgItem(CDistListFrm::IDC_UPDATE)->isEnabled());
    EXPECT_FALSE(form->Grid()->isEnabled());
}

// Many lists come into the grid a slice at a time; the form takes no input
// until it has them all.
TEST_F(DistributionLists, ManyListsComeIntoTheGridInSlicesWithTheFormHeldMeanwhile)
{
    login();
    constexpr int kLists = 20000;
    QString script;
    for (int i = 0; i < kLists; ++i)
        script += QStringLiteral("ua %1 -parent 2147483646 -stamp 1 {&Name2 {List %1} System_Distribution_List 100}\n")
                      .arg(500000 + i);
    m_server->seed(script);
    bool filling = false;
    bool enabledWhileFilling = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const CDistListFrame *frame = openedFrame<CDistListFrame>();
        if (frame && frame->GetActiveView()->IsFilling()) {
            filling = true;
            enabledWhileFilling = enabledWhileFilling || frame->GetActiveView()->isEnabled();
        }
    });
    poll.start();
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    // Many rows in slices take long under the sanitizers on a loaded
    // machine: the limit only catches a hang.
    EXPECT_TRUE(WaitFor([form] { return !form->IsFilling(); }, 180000));
    poll.stop();
    EXPECT_TRUE(filling);
    EXPECT_FALSE(enabledWhileFilling);
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(form->RowCount(), kLists + 3);
    EXPECT_EQ(cell(form, CDistListFrm::ColNumber, kLists + 3), QStringLiteral("%1").arg(500000 + kLists - 1));
    EXPECT_EQ(cell(form, CDistListFrm::ColName, kLists + 3), QStringLiteral("List %1").arg(500000 + kLists - 1));
}

// Members of megabytes: the box shows them bounded and takes no edit of a
// part of them; the row keeps them whole, and an edit of the name beside
// them writes the name alone.
TEST_F(DistributionLists, MembersOfMegabytesAreShownBoundedAndKeptWhole)
{
    login();
    QString members;
    // Each number from 100000 in steps of 2 adds seven characters, six digits and a blank. The
    // loop stops at the first length of at least 2 097 152, which is 299 594 numbers.
    for (int n = 100000; members.size() < 2 * 1024 * 1024; n += 2)
        members += QString::number(n) + u' ';
    m_server->seed(QStringLiteral("ua 303 -parent 2147483646 -stamp 1 {&Name2 Everyone System_Distribution_List {%1}}")
                       .arg(members));
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(WaitFor([form] { return !form->IsFilling(); }));
    // Row 4 follows the three demo lists.
    ASSERT_EQ(cell(form, CDistListFrm::ColNumber, 4), QStringLiteral("303"));
    CSpreadSheet *grid = form->Grid();
    // item(3, …) is grid row 4, since QTableWidget counts from 0.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(3, CDistListFrm::ColNumber - 1)).center());
    ASSERT_EQ(form->CurrentRow(), 4);

    auto *pane = form->GetDlgItem<QPlainTextEdit>(CDistListFrm::IDC_MEMBERS);
    EXPECT_EQ(pane->toPlainText(), ValueField::BoundedText(members));
    EXPECT_TRUE(pane->isReadOnly());
    EXPECT_EQ(cell(form, CDistListFrm::ColMembers, 4), members);

    m_server->clearLog();
    type(form->GetDlgItem<QLineEdit>(CDistListFrm::IDC_NAME), QStringLiteral("All of them"));
    click(form, CDistListFrm::IDC_UPDATE);
    EXPECT_EQ(received(QStringLiteral("UpdateUA")),
              QStringList{QStringLiteral("UpdateUA 303 WithForce &Name2 \"All of them\"")});
    // The members were never rewritten from the bounded text.
    EXPECT_EQ(stored(303, QStringLiteral("System_Distribution_List")), members);

    // Another row's members, within the bound, are whole and may be edited.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(0, CDistListFrm::ColNumber - 1)).center());
    EXPECT_EQ(pane->toPlainText(), QStringLiteral("100 101 102"));
    EXPECT_FALSE(pane->isReadOnly());
}

// "100,101" is stored as "100 101", with the comma turned into a blank. The update quotes it and
// the grid cell shows the stored form.
TEST_F(DistributionLists, UpdateListStoresMembersWithBlanks)
{
    login();
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    form->GetDlgItem<QPlainTextEdit>(CDistListFrm::IDC_MEMBERS)->setPlainText(QStringLiteral("100,101"));
    click(form, CDistListFrm::IDC_UPDATE);
    EXPECT_EQ(received(QStringLiteral("UpdateUA")),
              QStringList{QStringLiteral("UpdateUA 300 WithForce System_Distribution_List \"100 101\"")});
    EXPECT_EQ(stored(300, QStringLiteral("System_Distribution_List")), QStringLiteral("100 101"));
    EXPECT_EQ(cell(form, CDistListFrm::ColMembers, 1), QStringLiteral("100 101"));
}

// The name and group boxes, with a value of 100 000 characters the server
// holds: shown whole, and after one character typed at the end, Update List
// stores it whole with it, and only it.
TEST_F(DistributionLists, BoxesOfAHundredThousandCharactersGoBackWholeAfterOneCharacter)
{
    // 10 characters × 10 000 = 100 000.
    const QString name = QStringLiteral("1234567890").repeated(10000);
    const QString group = QStringLiteral("abcdefghij").repeated(10000);
    m_server->seed(QStringLiteral("ua 303 -parent 2147483646 -stamp 1 {&Name2 {%1} Group_List {%2} "
                                  "System_Distribution_List {100 101}}")
                       .arg(name, group));
    login();
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(WaitFor([form] { return !form->IsFilling(); }));
    ASSERT_EQ(cell(form, CDistListFrm::ColNumber, 4), QStringLiteral("303"));
    clickRow(form, 4);
    ASSERT_EQ(form->CurrentRow(), 4);
    for (const auto &[box, property, value] :
         {std::tuple{int(CDistListFrm::IDC_NAME), QStringLiteral("&Name2"), name},
          std::tuple{int(CDistListFrm::IDC_GROUP), QStringLiteral("Group_List"), group}}) {
        SCOPED_TRACE(property.toStdString());
        auto *field = form->GetDlgItem<QLineEdit>(box);
        // Compared as a bool, with only the length printed on failure.
        EXPECT_TRUE(field->text() == value) << field->text().size() << " characters shown";
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_7);
        m_server->clearLog();
        click(form, CDistListFrm::IDC_UPDATE);
        // Exactly one update: the untouched box is not written.
        const QStringList updates = received(QStringLiteral("UpdateUA"));
        ASSERT_EQ(updates.size(), 1);
        EXPECT_TRUE(updates.first().startsWith(QStringLiteral("UpdateUA 303 WithForce %1 ").arg(property)))
            << updates.first().left(100).toStdString();
        EXPECT_TRUE(stored(303, property) == value + u'7') << stored(303, property).size() << " characters stored";
    }
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'|').left(300).toStdString();
}

// Update List (Alt+U) with a cell of the grid still open takes what is typed
// in it, with its check, as leaving the cell would: a name is sent; members
// the check refuses are said and nothing is sent.
TEST_F(DistributionLists, UpdateListTakesACellStillOpenWithItsCheck)
{
    login();
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    // The frame must be active for the Alt+U mnemonic to reach the form's button.
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    clickRow(form, 1);
    CSpreadSheet *grid = form->Grid();
    // Opens the editor of row 1's cell, moves to its end, types, and presses Alt+U while the
    // editor still has the focus.
    const auto typeIntoOpenCell = [grid](int col, const QString &typed) {
        grid->setFocus();
        // Row 0 of the table is grid row 1.
        grid->setCurrentCell(0, col - 1);
        QTest::keyClick(grid, Qt::Key_F2);
        // indexWidget returns the editor F2 opened, or null if none opened.
        QWidget *editor = grid->indexWidget(grid->currentIndex());
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return;
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_U, Qt::AltModifier);
    };
    const QString name = cell(form, CDistListFrm::ColName, 1);
    m_server->clearLog();
    typeIntoOpenCell(CDistListFrm::ColName, QStringLiteral("x"));
    // A mnemonic presses its button as a click would, a moment after.
    ASSERT_TRUE(WaitFor([this] { return !received(QStringLiteral("UpdateUA")).isEmpty(); }));
    EXPECT_EQ(received(QStringLiteral("UpdateUA")).size(), 1)
        << received(QStringLiteral("UpdateUA")).join(u'|').toStdString();
    // The name is stored with the typed x added to it.
    EXPECT_EQ(stored(300, QStringLiteral("&Name2")), name + u'x');
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'|').toStdString();

    m_server->clearLog();
    m_boxes->answer(IDOK);
    // "100 101 102 300" would make list 300 a member of itself.
    typeIntoOpenCell(CDistListFrm::ColMembers, QStringLiteral(" 300"));
    ASSERT_TRUE(WaitFor([this] { return !m_boxes->texts().isEmpty(); }));
    EXPECT_EQ(m_boxes->texts(), QStringList{QStringLiteral("Destination List should not include itself as a member")});
    EXPECT_TRUE(received(QStringLiteral("UpdateUA")).isEmpty());
    EXPECT_EQ(stored(300, QStringLiteral("System_Distribution_List")), QStringLiteral("100 101 102"));
}

// Members naming the list itself are refused, and the cell is filled from a fresh read of that
// property. When that read fails too, a refusal for duplicates, 5 lying within 3-7, leaves the
// cell with the last members known.
TEST_F(DistributionLists, AListNamingItselfIsRefusedAndTheCellGetsTheServersListBack)
{
    login();
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    m_boxes->answer(IDOK);
    // editCell returns false because the save was refused.
    EXPECT_FALSE(editCell(form, CDistListFrm::ColMembers, 1, QStringLiteral("100 300")));
    EXPECT_EQ(m_boxes->texts().last(),
              QStringLiteral("Destination List should not include itself as a member"));
    // The read asks only for System_Distribution_List.
    EXPECT_EQ(received(QStringLiteral("GetUA ")),
              QStringList{QStringLiteral("GetUA 300 System_Distribution_List")});
    EXPECT_TRUE(received(QStringLiteral("UpdateUA")).isEmpty());
    EXPECT_EQ(cell(form, CDistListFrm::ColMembers, 1), QStringLiteral("100 101 102"));

    // When even the server's list cannot be read, the cell keeps the last
    // one known, never an error text.
    m_server->failCommand(QStringLiteral("GetUA"), QStringLiteral("busy"));
    m_boxes->answer(IDOK);
    // 5 is inside 3-7, so the entries duplicate.
    EXPECT_FALSE(editCell(form, CDistListFrm::ColMembers, 1, QStringLiteral("5 3-7")));
    EXPECT_EQ(m_boxes->texts().last(), QStringLiteral("Entries 5 and 3-7 contain duplicates."));
    EXPECT_EQ(cell(form, CDistListFrm::ColMembers, 1), QStringLiteral("100 101 102"));
}

// Each injection value, saved as list 301's name, is stored exactly. An empty name is sent and
// stored as a single blank.
TEST_F(DistributionLists, NamesArriveAsDataAndAnEmptyNameIsOneBlank)
{
    login();
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    for (const QString &value : kInjection) {
        // Row 2 is list 301.
        EXPECT_TRUE(editCell(form, CDistListFrm::ColName, 2, value));
        EXPECT_EQ(stored(301, QStringLiteral("&Name2")), value);
    }
    m_server->clearLog();
    EXPECT_TRUE(editCell(form, CDistListFrm::ColName, 2, QString()));
    EXPECT_EQ(received(QStringLiteral("UpdateUA")),
              QStringList{QStringLiteral("UpdateUA 301 WithForce &Name2 \" \"")});
    EXPECT_EQ(stored(301, QStringLiteral("&Name2")), QStringLiteral(" "));
}

// A failed UpdateUA on Close shows the group's reason and keeps the window. The cell is reset to
// the server's empty group, so once the failure is cleared, Close has nothing left to save and
// closes.
TEST_F(DistributionLists, AFailedSaveKeepsTheWindowOpen)
{
    login();
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    m_server->failCommand(QStringLiteral("UpdateUA"), QStringLiteral("disk full"));
    // Setting the text directly leaves the form a change for Close to save.
    form->Grid()->item(0, CDistListFrm::ColGroup - 1)->setText(QStringLiteral("12"));
    m_boxes->answer(IDOK);
    click(form, CDistListFrm::IDC_CLOSE);
    EXPECT_TRUE(m_boxes->texts().last().startsWith(QStringLiteral("Could not change the group for 300: ")));
    EXPECT_NE(openedFrame<CDistListFrame>(), nullptr);
    // The cell shows what the server holds, which is empty, not the 12 that failed.
    EXPECT_EQ(cell(form, CDistListFrm::ColGroup, 1), QString()) << "the cell shows what the server holds";
    m_server->clearFailure(QStringLiteral("UpdateUA"));
    click(form, CDistListFrm::IDC_CLOSE);
    EXPECT_TRUE(WaitFor([this] { return openedFrame<CDistListFrame>() == nullptr; }));
}

// What is typed in a grid cell is an edit from the first key: a cell left
// open is saved, as leaving it saves it, on Close and on the frame's close
// command, Ctrl+F4 among them.
class DistributionListCellOpen : public DistributionLists, public testing::WithParamInterface<const char *> {};

// An editor opened with F2 has all its text replaced with "Typed Name". Either the Close button or
// Ctrl+F4 on the frame saves it with one update, stored exactly, before the window goes.
TEST_P(DistributionListCellOpen, IsSavedOnTheWayOut)
{
    login();
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    m_server->clearLog();
    CSpreadSheet *grid = form->Grid();
    grid->setFocus();
    grid->setCurrentCell(0, CDistListFrm::ColName - 1);
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->IsEditing());
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(editor, nullptr);
    // Ctrl+A selects the cell's old text, so the typing replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Typed Name"));
    if (QLatin1String(GetParam()) == "CloseButton") {
        QTest::mouseClick(form->GetDlgItem<QPushButton>(CDistListFrm::IDC_CLOSE), Qt::LeftButton);
    } else {
        // Ctrl+F4 needs the frame active; events are handled first so activation is not undone by
        // pending ones.
        QCoreApplication::processEvents();
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        // The key goes to the frame's window, whose close command closes the active editor frame.
        QTest::keyClick(m_frame->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
    }
    EXPECT_TRUE(WaitFor([this] { return openedFrame<CDistListFrame>() == nullptr; }));
    EXPECT_EQ(received(QStringLiteral("UpdateUA")),
              QStringList{QStringLiteral("UpdateUA 300 WithForce &Name2 \"Typed Name\"")});
    EXPECT_EQ(stored(300, QStringLiteral("&Name2")), QStringLiteral("Typed Name"));
}

// The parameter strings serve as the test names.
INSTANTIATE_TEST_SUITE_P(Ways, DistributionListCellOpen, testing::Values("CloseButton", "CtrlF4"),
                         [](const testing::TestParamInfo<const char *> &info) { return info.param; });

// A code typed in the box, with the form active: another window taking the
// focus asks nothing and sends nothing; back on the form, Update asks once
// and sends the code once.
TEST_F(DistributionLists, ACodeIsAskedForOnceAndOnlyWhenTheBoxIsLeftForTheForm)
{
    login();
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    int asked = 0;
    // The dialog is confirmed with 7777, and the count shows how often it opened.
    m_dialogs.on<CChangeSecurityCodeDlg>([&asked](CChangeSecurityCodeDlg *d) {
        ++asked;
        d->GetDlgItem<QLineEdit>(CChangePasswordDlg::IDC_CONFIRM_VALUE)->setText(QStringLiteral("7777"));
        d->GetDlgItem<QPushButton>(IDOK)->click();
    });
    auto *code = form->GetDlgItem<QLineEdit>(CDistListFrm::IDC_SECURITY_CODE);
    type(code, QStringLiteral("7777"));

    // A plain widget outside the frame, which takes the activation.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // Any work posted by the focus change has run before the counts are checked.
    DrainPostedEvents();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(code->text(), QStringLiteral("7777"));
    EXPECT_TRUE(received(QStringLiteral("SetUASAC")).isEmpty());

    // The other window is hidden and the frame is active again before the box gets the focus.
    elsewhere.hide();
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    code->setFocus();
    click(form, CDistListFrm::IDC_UPDATE);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(received(QStringLiteral("SetUASAC")).size(), 1);
    EXPECT_TRUE(received(QStringLiteral("SetUASAC")).first().startsWith(QStringLiteral("SetUASAC 300 ")));
    EXPECT_TRUE(received(QStringLiteral("SetUASAC")).first().endsWith(QStringLiteral(" 7777")));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('\n').toStdString();
}

// Logged in as box 300 with its code 4321. A change refused by the server leaves the application's
// password at 4321. An accepted change to 6666 sends "SetUASAC 300 1 6666", makes 6666 the
// password and resets the box to eight blanks.
TEST_F(DistributionLists, TheLoginBoxsNewCodeIsRememberedOnlyOnceTheServerTookIt)
{
    // The administrator logged in as box 300, whose code is the password.
    login(0x80FFFFFF, QStringLiteral("All"), QStringLiteral("300"), QStringLiteral("4321"));
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    // Registers the dialog's answers for the code, types the code in the box and presses Update.
    const auto changeCode = [&](const QString &code) {
        m_dialogs.on<CChangeSecurityCodeDlg>([code](CChangeSecurityCodeDlg *d) {
            d->GetDlgItem<QLineEdit>(CChangePasswordDlg::IDC_NEW_VALUE)->setText(code);
            d->GetDlgItem<QLineEdit>(CChangePasswordDlg::IDC_CONFIRM_VALUE)->setText(code);
            d->GetDlgItem<QPushButton>(IDOK)->click();
        });
        form->GetDlgItem<QLineEdit>(CDistListFrm::IDC_SECURITY_CODE)->setText(code);
        click(form, CDistListFrm::IDC_UPDATE);
    };
    m_server->failCommand(QStringLiteral("SetUASAC"), QStringLiteral("code in use"));
    m_boxes->answer(IDOK);
    changeCode(QStringLiteral("5555"));
    EXPECT_TRUE(m_boxes->texts().last().startsWith(QStringLiteral("Verbanta ES refused the change: ")));
    // The refusal did not update the password held for the session.
    EXPECT_EQ(m_app->Password(), QStringLiteral("4321"));

    m_server->clearFailure(QStringLiteral("SetUASAC"));
    m_server->clearLog();
    changeCode(QStringLiteral("6666"));
    EXPECT_EQ(received(QStringLiteral("SetUASAC")), QStringList{QStringLiteral("SetUASAC 300 1 6666")});
    // The password is replaced only after the server accepted the code.
    EXPECT_EQ(m_app->Password(), QStringLiteral("6666"));
    EXPECT_EQ(form->GetDlgItem<QLineEdit>(CDistListFrm::IDC_SECURITY_CODE)->text(),
              QStringLiteral("        "));
}

// Creating lists 310-311 opens the editor on just those two, read with a ParmsForUAType over "310
// 311".
TEST_F(DistributionLists, ListsJustCreatedOpenInTheEditor)
{
    login();
    m_dialogs.on<CCreateUserAgentDlg>([](CCreateUserAgentDlg *d) {
        type(d->GetDlgItem<QLineEdit>(CCreateUserAgentDlg::IDC_RANGE), QStringLiteral("310-311"));
        // The click waits for the event loop, so OK is pressed once the dialog is running.
        QTimer::singleShot(0, d,
                           [d] { QTest::mouseClick(d->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton); });
    });
    m_dialogs.on<CCreateProgressDlg>([](CCreateProgressDlg *p) {
        // The progress dialog is confirmed only after its work has stopped.
        EXPECT_TRUE(WaitFor([p] { return !p->IsRunning(); }));
        QTest::mouseClick(p->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    openFromMenu(ID_CREATE_UA_DISTLIST);
    // Both dialogs were shown and handled.
    EXPECT_EQ(m_dialogs.pending(), 0);
    auto *frame = openedFrame<CDistListFrame>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(received(QStringLiteral("ParmsForUAType")),
              QStringList{QStringLiteral(
                  "ParmsForUAType {DL} {System_Distribution_List &Name2 Group_List} {310 311}\n")});
    EXPECT_EQ(frame->GetActiveView()->RowCount(), 2);
}

// Copying list 300 to 320-321 opens the editor on the two copies, read over "320 321".
TEST_F(DistributionLists, ListsJustCopiedOpenInTheEditor)
{
    login();
    m_dialogs.on<CCopyUserAgentDlg>([](CCopyUserAgentDlg *d) {
        type(d->GetDlgItem<QLineEdit>(CCopyUserAgentDlg::IDC_FROM), QStringLiteral("300"));
        type(d->GetDlgItem<QLineEdit>(CCopyUserAgentDlg::IDC_TO), QStringLiteral("320-321"));
        QTimer::singleShot(0, d,
                           [d] { QTest::mouseClick(d->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton); });
    });
    m_dialogs.on<CCreateProgressDlg>([](CCreateProgressDlg *p) {
        EXPECT_TRUE(WaitFor([p] { return !p->IsRunning(); }));
        QTest::mouseClick(p->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    openFromMenu(ID_COPY_UA);
    EXPECT_EQ(m_dialogs.pending(), 0);
    auto *frame = openedFrame<CDistListFrame>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(received(QStringLiteral("ParmsForUAType")),
              QStringList{QStringLiteral(
                  "ParmsForUAType {DL} {System_Distribution_List &Name2 Group_List} {320 321}\n")});
    EXPECT_EQ(frame->GetActiveView()->RowCount(), 2);
}

// Deleting row 3, list 302, asks first, sends one DeleteUA, and shows row 2, list 301, in the
// caption.
TEST_F(DistributionLists, DeletingTheLastRowShowsTheOneBefore)
{
    login();
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    // The frame is enlarged so row 3 can be clicked inside the viewport.
    openedFrame<CDistListFrame>()->resize(760, 460);
    clickRow(form, 3);
    ASSERT_EQ(form->CurrentRow(), 3);
    m_boxes->answer(IDYES);
    click(form, CDistListFrm::IDC_DELETE);
    EXPECT_EQ(m_boxes->texts().last(), QStringLiteral("Do you really want to delete UA 302"));
    EXPECT_EQ(received(QStringLiteral("DeleteUA")), QStringList{QStringLiteral("DeleteUA 302")});
    EXPECT_EQ(form->RowCount(), 2);
    EXPECT_EQ(form->CurrentRow(), 2);
    EXPECT_EQ(form->GetDlgItem<QLabel>(CDistListFrm::IDC_NUMBER_CAPTION)->text(),
              QStringLiteral(" Distribution List Number: 301"));
}

// A deletion whose list of lists cannot be read again afterwards: the
// grid loses the deleted row when the server said it was deleted, and no
// row at all when no answer came (the server may not have deleted it).
struct DeletionBeforeARefusedRefill {
    // Name for the test's output and parameter name.
    const char *name;
    // Whether the DeleteUA reply arrives or its wait is cancelled.
    bool answered;
    // The numbers the grid must show afterwards.
    QStringList shown;
};

// Lets googletest print the parameter by its name instead of its bytes.
void PrintTo(const DeletionBeforeARefusedRefill &row, std::ostream *out)
{
    *out << row.name;
}

class DistributionListDeletion : public DistributionLists,
                                 public testing::WithParamInterface<DeletionBeforeARefusedRefill> {
protected:
    // Column of list numbers, rows 1 to RowCount.
    static QStringList numbersShown(CDistListFrm *form)
    {
        QStringList numbers;
        for (int row = 1; row <= form->RowCount(); ++row)
            numbers.append(cell(form, CDistListFrm::ColNumber, row));
        return numbers;
    }
};

// The refill after a deletion is refused in both cases. When the server answered, only list 300 is
// gone; when its wait was cancelled, every row stays. The refusal is told and the frame stays
// visible.
TEST_P(DistributionListDeletion, TheGridLosesOnlyARowTheServerSaidWasDeleted)
{
    login();
    CDistListFrm *form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(numbersShown(form), QStringList({"300", "301", "302"}));
    m_server->failCommand(QStringLiteral("ParmsForUAType"), QStringLiteral("refused for the test"));
    m_server->clearLog();
    // Delete it? Yes; the unknown outcome read, when told; the refused
    // refill read.
    m_boxes->answer(IDYES);
    if (!GetParam().answered)
        m_boxes->answer(IDOK);
    m_boxes->answer(IDOK);
    if (GetParam().answered) {
        click(form, CDistListFrm::IDC_DELETE);
    } else {
        // Holding the reply for 6000 ms keeps the wait notice up long enough for the canceller to
        // press its Cancel.
        m_server->delayNextReply(6000, QStringLiteral("DeleteUA"));
        WaitNoticeCanceller administrator;
        administrator.OnlyTheFirstNoticeSaying(CServerWait::ReplyText("DeleteUA"));
        click(form, CDistListFrm::IDC_DELETE);
        EXPECT_TRUE(WaitFor([&] { return administrator.cancelled() == 1; }));
    }
    // Exactly one delete for list 300, whatever its outcome.
    EXPECT_EQ(received(QStringLiteral("DeleteUA")), QStringList{QStringLiteral("DeleteUA 300")});
    // One refill attempt after the delete.
    EXPECT_EQ(received(QStringLiteral("ParmsForUAType")).size(), 1);
    EXPECT_TRUE(m_boxes->texts().last().contains(QStringLiteral("refused for the test")))
        << m_boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(numbersShown(form), GetParam().shown);
    EXPECT_TRUE(openedFrame<CDistListFrame>()->isVisible());
}

// The case name, "Deleted" or "NotKnown", serves as the parameter name.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, DistributionListDeletion,
    testing::Values(DeletionBeforeARefusedRefill{"Deleted", true, {"301", "302"}},
                    DeletionBeforeARefusedRefill{"NotKnown", false, {"300", "301", "302"}}),
    [](const testing::TestParamInfo<DeletionBeforeARefusedRefill> &info) { return std::string(info.param.name); });

} // namespace
