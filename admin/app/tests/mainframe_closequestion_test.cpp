// Every window that holds an edit asks before it closes, whichever way it is
// closed, and acts on the answer alike: the answer that saves sends the
// window's save (and the window goes), the one that discards sends nothing
// (and the window goes), and Escape or the question's close box keeps the
// window with its edit, sends nothing, and stops File > Exit and File >
// Connect to Server. One row a window kind, a way to close it and an
// answer; each row logs in, opens its window from the frame's menu and
// types one edit as the administrator does, then counts what the simulator
// received and which windows remain. Escape and the close box are pressed
// on the real question box; Yes and No come from the scripted answerer.
// What is typed is an edit from the first key: the rows of a window whose
// edit is typed into a cell left open (Alt+F4 on the main window among
// their ways) ask the same question, and the answer that saves sends what
// was typed. A row change shows another box over the edit only when the
// administrator lets it go ("Discard changes?"). The ways on that are no
// way out (a page change, New, Run, Save) take what is typed with its
// check, as leaving the cell would, and ask nothing.
#include "admin/app/tests/frametestbase.h"

#include "admin/app/commandids.h"
#include "admin/app/logindlg.h"
#include "admin/app/menuresource.h"
#include "admin/app/runconfigwizarddlg.h"
#include "admin/app/startupappsdlg.h"
#include "admin/config/params/configsystemparamchildwnd.h"
#include "admin/config/params/configsystemparamleftview.h"
#include "admin/config/window/configpropframe.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/config/window/voiceportsppg.h"
#include "admin/config/wizard/configwizardpropsheet.h"
#include "admin/config/wizard/wizanswermethodsppg.h"
#include "admin/config/wizard/wizcreateppg.h"
#include "admin/config/wizard/wizholidaysppg.h"
#include "admin/config/wizard/wizmailboxesppg.h"
#include "admin/config/wizard/wizvoiceportsppg.h"
#include "admin/reports/templates/reporttemplateeditor.h"
#include "admin/session/userinputblocker.h"
#include "admin/session/zeltsession.h"
#include "admin/uatools/aliases/aliaseditdlg.h"
#include "admin/uatools/aliases/ivraliasdlg.h"
#include "admin/uatools/aliases/ivraliaseditordlg.h"
#include "admin/uatools/distlist/distlistframe.h"
#include "admin/uatools/propedit/propeditframe.h"
#include "admin/uatools/propedit/propeditfrm.h"
#include "admin/useragents/inhpropertypg.h"
#include "admin/useragents/pages/asrppg.h"
#include "admin/widgets/colorlistctrl.h"
#include "admin/widgets/spreadsheet.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/testsupport/eventdrain.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

namespace {

// --- the table -----------------------------------------------------------------------

enum class Kind {
    MailboxEditor,
    CosEditor,
    ConfigurationWindow,
    SystemParameters,
    DistributionList,
    PropertyEditor,
    PropertyEditorValueTyped,
    RegisterIvrAlias,
    ReportTemplate,
    ReportTemplateTypedName,
    IvrAliasDialog,
    ConfigurationWizard,
    ConfigurationWizardAnswerMethods,
    ConfigurationWizardHolidays,
    MailboxEditorSynonym,
    ConfigurationWizardCreate,
};

bool isModal(Kind kind)
{
    switch (kind) {
    case Kind::ReportTemplate:
    case Kind::ReportTemplateTypedName:
    case Kind::IvrAliasDialog:
    case Kind::ConfigurationWizard:
    case Kind::ConfigurationWizardAnswerMethods:
    case Kind::ConfigurationWizardHolidays:
    case Kind::ConfigurationWizardCreate:
        return true;
    default:
        return false;
    }
}

enum class Way {
    CtrlF4,
    CloseBox,
    FileClose,
    FileExit,
    AltF4,
    ConnectToServer,
    CancelButton,
    EscapeKey,
    // Another box chosen: a click on its row in the editor's list.
    RowChange,
    // Refresh, by its key while a cell's editor keeps the focus.
    Refresh,
    // Another page: its tab clicked, or Back or Next by its key.
    PageChange,
    // The window's New, by its key.
    New,
    // The window's run: the wizard step's Create clicked.
    Run,
    // Ctrl+S while a cell's editor keeps the focus.
    Save,
};

// A way that leaves the window in place, showing another box.
bool showsAnotherBox(Way way)
{
    return way == Way::RowChange || way == Way::Refresh;
}

// The question's first button (Yes, or OK), its second (No, or Cancel),
// and the two ways to leave it without either.
enum class Reply { Yes, No, Escape, CloseBox };

enum class Outcome { Saved, Discarded, Kept };

struct KindInfo {
    Kind kind;
    const char *name;
    // The question, as the window asks it.
    const char *question;
    // Which button does what: the save question of the configuration
    // window and of System Parameters (Yes saves), the mailbox editor's
    // (Yes discards, No saves), or a question that only discards (its
    // first button; the second keeps).
    enum { YesSaves, YesDiscards, DiscardOnly } buttons;
    bool okCancel;
    // What the window's save sends, found in the simulator's log.
    const char *writes;
    std::vector<Way> ways;
    // The edit is typed into a cell whose editor stays open: what is typed
    // is an edit from the first key.
    bool cellOpen = false;
    // The ways on, no way out, that take what is typed and ask nothing.
    std::vector<Way> takenWays = {};
};

const std::vector<Way> kMdiWays = {Way::CtrlF4, Way::CloseBox, Way::FileClose, Way::FileExit, Way::ConnectToServer};
const std::vector<Way> kModelessWays = {Way::CancelButton, Way::CloseBox, Way::FileExit, Way::ConnectToServer};
const std::vector<Way> kModalWays = {Way::CancelButton, Way::EscapeKey, Way::CloseBox};
// Every way out of an MDI window, Alt+F4 on the main window among them.
const std::vector<Way> kMdiAndFrameWays = {Way::CtrlF4,   Way::CloseBox, Way::FileClose,
                                           Way::FileExit, Way::AltF4,    Way::ConnectToServer};
// While a cell is typed, System Parameters greys its own Close: the main
// window's ways remain.
const std::vector<Way> kFrameWays = {Way::FileExit, Way::AltF4, Way::ConnectToServer};
// A modal window whose cell is left open: Escape there takes back what was
// typed into the cell, as in every grid, and is no way out.
const std::vector<Way> kModalCellWays = {Way::CancelButton, Way::CloseBox};
// The mailbox editor's ways out, and the ways that show another box.
const std::vector<Way> kMailboxEditorCellWays = {Way::CtrlF4,    Way::CloseBox, Way::FileClose,
                                                 Way::FileExit,  Way::AltF4,    Way::ConnectToServer,
                                                 Way::RowChange, Way::Refresh};

const char kMailboxQuestion[] = "Do you want to close the Mailbox Editor window and discard the changes you have "
                                "made without updating the Mailbox data in the server?";
const char kDiscardQuestion[] = "Discard changes?";
const char kConfigurationQuestion[] = "You are about to close the configuration window.\n Do you save your changes to "
                                      "VerbantaES server before closing the window?";

const KindInfo kKinds[] = {
    {Kind::MailboxEditor, "MailboxEditor", kMailboxQuestion, KindInfo::YesDiscards, false, "^UpdateUA ", kMdiWays},
    {Kind::CosEditor, "CosEditor", kMailboxQuestion, KindInfo::YesDiscards, false, "^UpdateUA ", kMdiWays},
    {Kind::ConfigurationWindow, "ConfigurationWindow", kConfigurationQuestion, KindInfo::YesSaves, false,
     "ConfigSetString Line4 \\{3004 ", kMdiWays},
    {Kind::ConfigurationWindow, "ConfigurationWindowCellOpen", kConfigurationQuestion, KindInfo::YesSaves, false,
     "ConfigSetString Line4 \\{3004 ", kMdiAndFrameWays, true, {Way::PageChange}},
    {Kind::SystemParameters, "SystemParameters", "Save changes to Zavov Avoz Ovedez?", KindInfo::YesSaves, false,
     "ConfigSetString sys_tmo_menu 4321 ", kMdiWays},
    {Kind::SystemParameters, "SystemParametersCellOpen", "Save changes to Zavov Avoz Ovedez?", KindInfo::YesSaves,
     false, "ConfigSetString sys_tmo_menu 4321 ", kFrameWays, true, {Way::Save}},
    {Kind::MailboxEditorSynonym, "MailboxEditorSynonymCellOpen", kMailboxQuestion, KindInfo::YesDiscards, false,
     "^UpdateUA .*&ASR_Alias_List .*\\{Lobby\\}", kMailboxEditorCellWays, true, {Way::PageChange, Way::New}},
    {Kind::DistributionList, "DistributionList", kDiscardQuestion, KindInfo::DiscardOnly, true, "^UpdateUA ",
     kMdiWays},
    {Kind::PropertyEditor, "PropertyEditor", kDiscardQuestion, KindInfo::DiscardOnly, true,
     "^UpdateUA |^UADeleteProperty ", kMdiWays},
    {Kind::PropertyEditorValueTyped, "PropertyEditorValueTyped", kDiscardQuestion, KindInfo::DiscardOnly, true,
     "^UpdateUA |^UADeleteProperty ", kMdiWays},
    {Kind::RegisterIvrAlias, "RegisterIvrAlias", kDiscardQuestion, KindInfo::DiscardOnly, true,
     "^ConfigSetString sys_startup_apps |^set sys_startup_apps ", kModelessWays},
    {Kind::ReportTemplate, "ReportTemplate", kDiscardQuestion, KindInfo::DiscardOnly, true, "^$", kModalWays},
    {Kind::ReportTemplateTypedName, "ReportTemplateTypedName", kDiscardQuestion, KindInfo::DiscardOnly, true, "^$",
     kModalWays},
    {Kind::IvrAliasDialog, "IvrAliasDialog", kDiscardQuestion, KindInfo::DiscardOnly, true,
     "^AddAlias |^RemoveAlias ", kModalWays},
    {Kind::ConfigurationWizard, "ConfigurationWizard", kDiscardQuestion, KindInfo::DiscardOnly, true,
     "ConfigSetString Line", kModalWays},
    {Kind::ConfigurationWizardAnswerMethods, "ConfigurationWizardAnswerMethods", kDiscardQuestion,
     KindInfo::DiscardOnly, true, "ConfigSetString answer_method", kModalWays},
    {Kind::ConfigurationWizardHolidays, "ConfigurationWizardHolidays", kDiscardQuestion, KindInfo::DiscardOnly, true,
     "ConfigSetString holidays", kModalWays},
    {Kind::ConfigurationWizard, "ConfigurationWizardCellOpen", kDiscardQuestion, KindInfo::DiscardOnly, true,
     "ConfigSetString Line", kModalCellWays, true, {Way::PageChange}},
    // Nothing the creation step holds is written before Create: its rows
    // are ways on alone.
    {Kind::ConfigurationWizardCreate, "ConfigurationWizardCreateCellOpen", "", KindInfo::DiscardOnly, true,
     "^CreateUA ", {}, true, {Way::PageChange, Way::Run}},
};

// What a row's question asks and what its buttons do: the window's own
// question, or "Discard changes?" before another box shows over the edit.
struct Asking {
    QString question;
    decltype(KindInfo::buttons) buttons;
    bool okCancel;
};

struct Row {
    const KindInfo *kind;
    Way way;
    Reply reply;
};

Asking askingOf(const Row &row)
{
    if (showsAnotherBox(row.way))
        return {QString::fromUtf8(kDiscardQuestion), KindInfo::DiscardOnly, true};
    return {QString::fromUtf8(row.kind->question), row.kind->buttons, row.kind->okCancel};
}

const char *nameOf(Way way)
{
    switch (way) {
    case Way::CtrlF4:
        return "CtrlF4";
    case Way::CloseBox:
        return "WindowCloseBox";
    case Way::FileClose:
        return "FileClose";
    case Way::FileExit:
        return "FileExit";
    case Way::AltF4:
        return "AltF4OnTheMainWindow";
    case Way::ConnectToServer:
        return "ConnectToServer";
    case Way::CancelButton:
        return "CancelButton";
    case Way::EscapeKey:
        return "EscapeKey";
    case Way::RowChange:
        return "RowChange";
    case Way::Refresh:
        return "RefreshByItsKey";
    case Way::PageChange:
        return "PageChange";
    case Way::New:
        return "NewByItsKey";
    case Way::Run:
        return "Run";
    case Way::Save:
        return "SaveByItsKey";
    }
    return "";
}

const char *nameOf(Reply reply)
{
    switch (reply) {
    case Reply::Yes:
        return "Yes";
    case Reply::No:
        return "No";
    case Reply::Escape:
        return "QuestionLeftByEscape";
    case Reply::CloseBox:
        return "QuestionLeftByItsCloseBox";
    }
    return "";
}

std::string rowName(const Row &row)
{
    return std::string(row.kind->name) + "_" + nameOf(row.way) + "_" + nameOf(row.reply);
}

void PrintTo(const Row &row, std::ostream *out)
{
    *out << rowName(row);
}

std::vector<Row> allRows()
{
    std::vector<Row> rows;
    for (const KindInfo &kind : kKinds)
        for (Way way : kind.ways)
            for (Reply reply : {Reply::Yes, Reply::No, Reply::Escape, Reply::CloseBox})
                rows.push_back({&kind, way, reply});
    return rows;
}

Outcome expectedOutcome(const Row &row)
{
    if (row.reply == Reply::Escape || row.reply == Reply::CloseBox)
        return Outcome::Kept;
    const bool yes = row.reply == Reply::Yes;
    switch (askingOf(row).buttons) {
    case KindInfo::YesSaves:
        return yes ? Outcome::Saved : Outcome::Discarded;
    case KindInfo::YesDiscards:
        return yes ? Outcome::Discarded : Outcome::Saved;
    case KindInfo::DiscardOnly:
        break;
    }
    return yes ? Outcome::Discarded : Outcome::Kept;
}

// The centre of the close box in the title bar of an MDI window.
QPoint closeBoxOf(QMdiSubWindow *window)
{
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = window->windowFlags();
    option.titleBarState = window->windowState();
    option.rect = QRect(0, 0, window->width(),
                        window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window));
    return window->style()
        ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, window)
        .center();
}

// Clicks the close box of an MDI window. The pointer comes over the box
// first: the title bar presses the control the pointer is over (the test's
// own move only sets the cursor, which offscreen windows do not always see).
void clickCloseBox(QMdiSubWindow *window)
{
    const QPoint closeBox = closeBoxOf(window);
    QMouseEvent hover(QEvent::MouseMove, closeBox, window->mapToGlobal(closeBox), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(window, &hover);
    QTest::mouseClick(window, Qt::LeftButton, {}, closeBox);
}

const QString kUser = QStringLiteral("everyright");
const QString kPassword = QStringLiteral("every-secret");

// The first of three mailbox numbers no box of the demo holds.
constexpr int kFreeBox = 77000;

// What the loop returns when the program did not end.
constexpr int kStillRunning = -1;

// --- the fixture ---------------------------------------------------------------------

// The window of a row, once it holds its edit.
struct EditedWindow {
    QPointer<QWidget> window;
    // Whether the window still shows the edit.
    std::function<bool()> holdsEdit;
    // Of an edit typed into a cell left open: whether the window has
    // taken it in, as leaving the cell would.
    std::function<bool()> taken = {};
};

class CloseQuestionTable : public FrameTestBase, public testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        FrameTestBase::SetUp();
        m_server->loadConfiguration();
        // System Parameters reads its help script from the working folder.
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        QFile help("admincv.tcl");
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("set sys_tmo_menu {How long a menu waits for the caller's key, in milliseconds.}\n");
        help.close();
        // Every right, the reports' and the templates' too.
        m_server->setAccount(kUser, kPassword, 0x80FFFFFFu, "All");
        ASSERT_NO_FATAL_FAILURE(logInAndShowFrame(kUser, kPassword));
        // The report commands wait for the report engine, which start-up opens.
        ASSERT_TRUE(m_app->GetReportEngine().Open());
        m_leaver.setInterval(5);
        QObject::connect(&m_leaver, &QTimer::timeout, [this] { leaveQuestionIfShown(); });
    }
    void TearDown() override
    {
        m_leaver.stop();
        // A row that failed may leave a window that asks as it goes: the
        // script stops the program with the question rather than wait.
        restoreScript();
        // The windows without a parent that a row left open go with it, not
        // into the next row of the same run.
        QList<QPointer<QWidget>> leftOpen;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<CStartupAppsDlg *>(top) || qobject_cast<CIvrAliasEditorDlg *>(top))
                leftOpen.append(top);
        for (const QPointer<QWidget> &window : std::as_const(leftOpen))
            delete window.data();
        FrameTestBase::TearDown();
        QDir::setCurrent(m_oldFolder);
    }

    const Row &row() const { return GetParam(); }
    // Whether the row's window stays: its question was left, or its save
    // did not go through.
    virtual bool windowKept() const { return expectedOutcome(row()) == Outcome::Kept; }
    // The row whose pictures stand for its kind's.
    bool firstRowOfKind() const { return row().way == row().kind->ways.front() && row().reply == Reply::Yes; }

    // The answer of the row, ready for the question: Yes and No queued in
    // the script; for Escape and the close box the script goes, so that
    // the real box shows, and is left the row's way once it does.
    void prepareReply()
    {
        m_scriptedBefore = m_boxes->texts();
        switch (row().reply) {
        case Reply::Yes:
            m_boxes->answer(askingOf(row()).okCancel ? IDOK : IDYES);
            return;
        case Reply::No:
            m_boxes->answer(askingOf(row()).okCancel ? IDCANCEL : IDNO);
            return;
        case Reply::Escape:
        case Reply::CloseBox:
            m_boxes.reset();
            m_leaver.start();
            return;
        }
    }
    void leaveQuestionIfShown()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // While admin waits for the server (a page's poll), the box takes no
        // keys or clicks: it is left once the wait is over, as a user would.
        if (!box || !box->isVisible() || CUserInputBlocker::KeepsInputFrom(box))
            return;
        m_leftQuestions.append(box->text());
        if (m_leftQuestions.size() <= m_questionsAnsweredNo) {
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            return;
        }
        m_leaver.stop();
        if (row().way == row().kind->ways.front())
            SaveScreenshot(box, QStringLiteral("%1-%2-question.png").arg(m_pictureName, row().kind->name));
        if (row().reply == Reply::Escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->windowHandle()->close();
    }
    // The questions asked since the reply was prepared, by either answerer.
    QStringList questions() const
    {
        if (!m_boxes)
            return m_leftQuestions;
        return m_boxes->texts().mid(m_scriptedBefore.size()) + m_leftQuestions;
    }
    // The script back for what follows a question left on the real box.
    void restoreScript()
    {
        if (!m_boxes)
            m_boxes = std::make_unique<MessageBoxScript>();
    }
    int writes() const
    {
        return commands().filter(QRegularExpression(QString::fromUtf8(row().kind->writes))).size();
    }

    // --- opening each window with one edit --------------------------------------------

    EditedWindow openWithEdit()
    {
        switch (row().kind->kind) {
        case Kind::MailboxEditor:
            return openMailboxEditor(ID_EDIT_UA_MAILBOX);
        case Kind::CosEditor:
            return openMailboxEditor(ID_EDIT_COS_MAILBOX);
        case Kind::ConfigurationWindow:
            return openConfigurationWindow();
        case Kind::SystemParameters:
            return openSystemParameters();
        case Kind::DistributionList:
            return openDistributionList();
        case Kind::PropertyEditor:
            return openPropertyEditor(true);
        case Kind::PropertyEditorValueTyped:
            return openPropertyEditor(false);
        case Kind::RegisterIvrAlias:
            return openRegisterIvrAlias();
        case Kind::MailboxEditorSynonym:
            return openMailboxEditorWithSynonymTyped();
        default:
            ADD_FAILURE() << "a modal window opens in its own loop";
            return {};
        }
    }
    // The mailbox editor's window opened by `command`, its first box in
    // and loaded by its page; its sheet, none when it did not open.
    CMailboxPps *openLoadedMailboxEditor(int command, QMdiSubWindow *&window)
    {
        openFromMenu(command);
        if (!WaitFor([&] { return !m_frame->MdiArea()->subWindowList().isEmpty(); }))
            return nullptr;
        window = m_frame->MdiArea()->subWindowList().last();
        CMailboxPps *sheet = loadedEditor(window);
        // The page loads the box once more when its window has settled.
        QCoreApplication::sendPostedEvents();
        return sheet;
    }
    EditedWindow openMailboxEditor(int command)
    {
        QMdiSubWindow *window = nullptr;
        CMailboxPps *sheet = openLoadedMailboxEditor(command, window);
        if (!sheet)
            return {};
        auto *comment = sheet->GetActivePage()->GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_COMMENT);
        EXPECT_NE(comment, nullptr);
        if (!comment)
            return {};
        QTest::keyClick(comment, Qt::Key_End);
        QTest::keyClicks(comment, " kept");
        const QString edited = comment->text();
        EXPECT_TRUE(sheet->GetActivePage()->IsModified());
        QPointer<QLineEdit> field = comment;
        QPointer<CMailboxPps> editor = sheet;
        return {window, [field, editor, edited] {
                    return field && field->text() == edited && editor->GetActivePage()->IsModified();
                }};
    }
    // The mailbox editor's General (ASR) page, a synonym typed into the
    // row New opened and left open.
    EditedWindow openMailboxEditorWithSynonymTyped()
    {
        QMdiSubWindow *window = nullptr;
        CMailboxPps *sheet = openLoadedMailboxEditor(ID_EDIT_UA_MAILBOX, window);
        if (!sheet)
            return {};
        auto *tabs = sheet->findChild<QTabWidget *>();
        CAsrPpg *page = nullptr;
        for (int i = 0; i < sheet->GetPageCount() && !page; ++i)
            if ((page = dynamic_cast<CAsrPpg *>(sheet->GetPage(i))))
                clickTab(tabs, i);
        EXPECT_TRUE(page && sheet->GetActivePage() == page);
        if (!page || sheet->GetActivePage() != page)
            return {};
        const long number = sheet->ShownNumber();
        EXPECT_TRUE(WaitFor([&] { return page->GetMailboxNumber() == number; }));
        const QStringList before = page->Synonyms();
        QTest::mouseClick(page->GetDlgItem<QPushButton>(CAsrPpg::IDC_NEW), Qt::LeftButton);
        CSpreadSheet *grid = page->Grid();
        m_typedGrid = grid;
        auto *editor = qobject_cast<QLineEdit *>(openCellEditor(grid));
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return {};
        QTest::keyClicks(editor, QStringLiteral("Lobby"));
        EXPECT_FALSE(page->IsModified());
        QPointer<CAsrPpg> shown = page;
        QPointer<CMailboxPps> editorSheet = sheet;
        const auto taken = [shown, before] {
            return shown && shown->Synonyms() == before + QStringList{"Lobby"} && shown->IsModified();
        };
        return {window,
                [shown, editorSheet, grid, number, taken] {
                    return shown && editorSheet->ShownNumber() == number &&
                           (openCellText(grid) == "Lobby" || taken());
                },
                taken};
    }
    EditedWindow openConfigurationWindow()
    {
        openFromMenu(ID_CONFIG_VOICE_PORTS);
        CConfigPropFrame *window = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            for (QMdiSubWindow *child : m_frame->MdiArea()->subWindowList())
                if ((window = qobject_cast<CConfigPropFrame *>(child)) && window->Sheet())
                    return window->Sheet()->FindPage<CVoicePortsPpg>() != nullptr &&
                           window->Sheet()->FindPage<CVoicePortsPpg>()->HasWindow();
            return false;
        }));
        if (!window)
            return {};
        CSpreadSheet *grid = window->Sheet()->FindPage<CVoicePortsPpg>()->Grid();
        const bool cellOpen = row().kind->cellOpen;
        m_typedGrid = grid;
        typeIntoCell(grid, 4, 2, QStringLiteral("3004"), !cellOpen);
        EXPECT_EQ(window->Sheet()->IsApplyEnabled(), !cellOpen);
        QPointer<CConfigPropFrame> frame = window;
        const auto taken = [frame, grid] {
            return frame && frame->Sheet() && !grid->IsEditing() && grid->item(3, 1)->text() == "3004" &&
                   frame->Sheet()->IsApplyEnabled();
        };
        // Typed and open, or taken in (by the question): the edit is there.
        return {window, [frame, grid, taken] { return (frame && openCellText(grid) == "3004") || taken(); },
                taken};
    }
    EditedWindow openSystemParameters()
    {
        openFromMenu(ID_SYSTEM_PARAMETERS);
        auto *window = qobject_cast<CConfigSystemParamChildWnd *>(m_frame->MdiArea()->activeSubWindow());
        EXPECT_NE(window, nullptr);
        if (!window)
            return {};
        CSpreadSheet *grid = window->LeftView()->Grid();
        int row = -1;
        for (int r = 0; r < grid->rowCount() && row < 0; ++r)
            if (grid->item(r, 0) && grid->item(r, 0)->text() == "sys_tmo_menu")
                row = r;
        EXPECT_GE(row, 0);
        if (row < 0)
            return {};
        const bool cellOpen = GetParam().kind->cellOpen;
        m_typedGrid = grid;
        typeIntoCell(grid, row + 1, 2, QStringLiteral("4321"), !cellOpen);
        // The value is in once the cell is left; the window's Close comes back.
        if (!cellOpen) {
            EXPECT_TRUE(WaitFor([&] { return !grid->IsEditing() && window->IsCloseEnabled(); }));
        }
        QPointer<CConfigSystemParamChildWnd> shown = window;
        return {window,
                [shown, grid, row] {
                    return shown && (openCellText(grid) == "4321" || grid->item(row, 1)->text() == "4321");
                },
                [shown, grid, row] {
                    return shown && !grid->IsEditing() && grid->item(row, 1)->text() == "4321";
                }};
    }
    EditedWindow openDistributionList()
    {
        openFromMenu(ID_EDIT_UA_DISTLIST);
        CDistListFrame *window = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            for (QMdiSubWindow *child : m_frame->MdiArea()->subWindowList())
                if ((window = qobject_cast<CDistListFrame *>(child)))
                    return window->GetActiveView()->RowCount() > 0;
            return false;
        }));
        if (!window)
            return {};
        auto *name = window->GetActiveView()->GetDlgItem<QLineEdit>(CDistListFrm::IDC_NAME);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClicks(name, " kept");
        const QString edited = name->text();
        QPointer<QLineEdit> field = name;
        return {window, [field, edited] { return field && field->text() == edited; }};
    }
    // `set`: the value typed is Set; otherwise it stays typed in its field.
    EditedWindow openPropertyEditor(bool set)
    {
        m_boxes->answer(IDYES); // the editor's warning
        openFromMenu(ID_PROPERTY_EDITOR);
        CPropEditFrame *window = nullptr;
        for (QMdiSubWindow *child : m_frame->MdiArea()->subWindowList())
            if (auto *frame = qobject_cast<CPropEditFrame *>(child))
                window = frame;
        EXPECT_NE(window, nullptr);
        if (!window)
            return {};
        CPropEditFrm *form = window->GetActiveView();
        auto *number = form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_NUMBER);
        typeOver(number, QStringLiteral("101"));
        QTest::keyClick(number, Qt::Key_Tab);
        auto *list = form->GetDlgItem<CColorListCtrl>(CPropEditFrm::IDC_VARIABLES);
        EXPECT_TRUE(WaitFor([list] { return list->isEnabled() && list->GetItemCount() > 0; }));
        // The editor's own login window may have taken the activation.
        m_frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        for (int item = 0; item < list->GetItemCount(); ++item)
            if (list->GetItemText(item, 0) == "&Name1")
                list->SelectItem(item);
        auto *value = form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_VALUE);
        typeOver(value, QStringLiteral("Brunhilde"));
        if (!set) {
            QPointer<QLineEdit> field = value;
            return {window, [field] { return field && field->text() == "Brunhilde"; }};
        }
        QTest::mouseClick(form->GetDlgItem<QPushButton>(CPropEditFrm::IDC_SET), Qt::LeftButton);
        QPointer<CColorListCtrl> variables = list;
        const auto shown = [variables] {
            for (int item = 0; variables && item < variables->GetItemCount(); ++item)
                if (variables->GetItemText(item, 0) == "&Name1")
                    return variables->GetItemText(item, 1) == "Brunhilde";
            return false;
        };
        EXPECT_TRUE(shown());
        return {window, shown};
    }
    EditedWindow openRegisterIvrAlias()
    {
        openFromMenu(ID_RUN_IVR_ALIAS);
        CStartupAppsDlg *window = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<CStartupAppsDlg *>(top); dialog && dialog->isVisible())
                window = dialog;
        EXPECT_NE(window, nullptr);
        if (!window)
            return {};
        // The first name not yet run at start, added.
        auto *names = window->GetDlgItem<QListView>(CStartupAppsDlg::IDC_APP_NAMES);
        auto *add = window->GetDlgItem<QPushButton>(CStartupAppsDlg::IDC_ADD);
        for (int item = 0; item < names->model()->rowCount() && !add->isEnabled(); ++item) {
            const QModelIndex index = names->model()->index(item, 0);
            names->scrollTo(index);
            QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualRect(index).center());
        }
        EXPECT_TRUE(add->isEnabled());
        const QStringList before = window->StartupApps();
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(window->StartupApps().size(), before.size() + 1);
        const QStringList edited = window->StartupApps();
        QPointer<CStartupAppsDlg> shown = window;
        return {window, [shown, edited] { return shown && shown->StartupApps() == edited; }};
    }

    // Next, as the administrator clicks it, up to `step`.
    static void toWizardStep(CConfigWizardPropSheet *wizard, int step)
    {
        while (wizard->GetActiveIndex() < step)
            QTest::mouseClick(wizard->GetDlgItem<QPushButton>(ID_WIZNEXT), Qt::LeftButton);
    }
    static void typeOver(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    // The grid's open cell editor; none when no cell is open.
    static QWidget *openCellEditor(CSpreadSheet *grid)
    {
        return grid->IsEditing() ? grid->indexWidget(grid->currentIndex()) : nullptr;
    }
    // The text of the grid's open cell editor; empty when none is open.
    static QString openCellText(CSpreadSheet *grid)
    {
        const auto *editor = qobject_cast<QLineEdit *>(openCellEditor(grid));
        return editor ? editor->text() : QString();
    }
    // Clicks the tab of page `index`; a tab takes no focus.
    static void clickTab(QTabWidget *tabs, int index)
    {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // Types into the cell at (1-based) `row`, `col` as the user does: F2,
    // the text, and Enter unless the cell is to stay open.
    static void typeIntoCell(CSpreadSheet *grid, int row, int col, const QString &text, bool enter = true)
    {
        grid->setFocus();
        grid->setCurrentCell(row - 1, col - 1);
        QTest::keyClick(grid, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        for (QLineEdit *candidate : grid->viewport()->findChildren<QLineEdit *>())
            if (candidate->isVisible())
                editor = candidate;
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        if (!enter)
            return;
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid takes the editor's text once the editor has closed.
        ASSERT_TRUE(WaitFor([grid] { return !grid->IsEditing(); }));
    }

    // --- the ways to close -----------------------------------------------------------

    void activateFrame()
    {
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    }
    // File > `key` with the keys, as the administrator chooses it.
    void chooseFromFileMenu(Qt::Key key)
    {
        ASSERT_NO_FATAL_FAILURE(activateFrame());
        QTest::keyClick(m_frame.get(), Qt::Key_F, Qt::AltModifier);
        QWidget *file = QApplication::activePopupWidget();
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file, m_frame->menuBar()->actions().at(CMenuResource::FileMenu)->menu());
        QTest::keyClick(file, key);
    }
    // Lets `window` go the row's way: File > Exit, Connect to Server, or a
    // way of the window's own. On File > Exit the program goes on running,
    // its frame shown, exactly when the window is `kept`.
    void closeTheRowsWay(QWidget *window, bool kept)
    {
        switch (row().way) {
        case Way::FileExit:
            EXPECT_EQ(exitTheProgram([this] { chooseFromFileMenu(Qt::Key_X); }), kept ? kStillRunning : 0);
            EXPECT_EQ(m_frame->isVisible(), kept);
            break;
        case Way::AltF4:
            // The window manager's Alt+F4 asks the main window to close.
            EXPECT_EQ(exitTheProgram([this] { m_frame->windowHandle()->close(); }), kept ? kStillRunning : 0);
            EXPECT_EQ(m_frame->isVisible(), kept);
            break;
        case Way::ConnectToServer:
            connectToServer();
            break;
        case Way::RowChange:
            clickAnotherBox(window);
            break;
        case Way::Refresh:
            pressInTheOpenCell(Qt::Key_R, Qt::AltModifier);
            break;
        default:
            closeTheWindowsWay(window);
            break;
        }
    }
    static CMailboxPps *editorOf(QWidget *window)
    {
        auto *frame = qobject_cast<CChildFrame *>(window);
        return frame ? frame->GetActiveView()->Sheet() : nullptr;
    }
    // A click on the row of a box other than the one shown, in the editor's
    // list.
    void clickAnotherBox(QWidget *window)
    {
        CMailboxPps *sheet = editorOf(window);
        ASSERT_NE(sheet, nullptr);
        CMailboxListCtrl *list = sheet->ListCtrl();
        m_shownBox = sheet->ShownNumber();
        int other = -1;
        for (int item = 0; item < list->GetItemCount() && other < 0; ++item)
            if (list->GetItemText(item, 0).trimmed().toLong() != m_shownBox)
                other = item;
        ASSERT_GE(other, 0);
        m_otherBox = list->GetItemText(other, 0).trimmed().toLong();
        const QModelIndex index = list->model()->index(other, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }
    // A key pressed where the administrator types: the cell's editor.
    void pressInTheOpenCell(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget *editor = m_typedGrid ? openCellEditor(m_typedGrid) : nullptr;
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, key, modifiers);
    }
    void closeTheWindowsWay(QWidget *window)
    {
        switch (row().way) {
        case Way::CtrlF4:
            ASSERT_NO_FATAL_FAILURE(activateFrame());
            QTest::keyClick(m_frame->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
            return;
        case Way::CloseBox:
            if (auto *mdi = qobject_cast<QMdiSubWindow *>(window))
                clickCloseBox(mdi);
            else
                window->windowHandle()->close();
            return;
        case Way::FileClose:
            chooseFromFileMenu(Qt::Key_C);
            return;
        case Way::CancelButton:
            QTest::mouseClick(qobject_cast<CDialog *>(window)->GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton);
            return;
        case Way::EscapeKey:
            QTest::keyClick(window, Qt::Key_Escape);
            return;
        default:
            FAIL() << "not a way of the window's own";
        }
    }
    // File > Exit (or another `way` to end the program) in the program's
    // own event loop, as main runs it; what the loop returned: 0 when the
    // program ended, kStillRunning when it was still running once the
    // question was answered and what the answer set going was done.
    int exitTheProgram(const std::function<void()> &way)
    {
        QTimer act;
        QObject::connect(&act, &QTimer::timeout, [&] {
            if (CUserInputBlocker::KeepsInputFrom(m_frame.get()))
                return;
            act.stop();
            way();
        });
        act.start(0);
        QTimer kept;
        QObject::connect(&kept, &QTimer::timeout, [&] {
            if (!windowKept() || questions().size() < m_questionsBeforeSettled)
                return;
            kept.stop();
            DrainPostedEvents();
            QCoreApplication::exit(kStillRunning);
        });
        kept.start(10);
        QTimer hang;
        hang.setSingleShot(true);
        QObject::connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning - 1); });
        hang.start(120000);
        return QApplication::exec();
    }
    // File > Connect to Server; the login that follows an answer that
    // lets the windows go is answered as the administrator does.
    void connectToServer()
    {
        if (!windowKept()) {
            AnswerLogin(m_dialogs, m_server->host(), kUser, kPassword);
            m_dialogs.on<CRunConfigWizardDlg>(
                [](CRunConfigWizardDlg *prompt) { QTest::mouseClick(prompt->GetDlgItem<QPushButton>(IDNO), Qt::LeftButton); });
        }
        chooseFromFileMenu(Qt::Key_S);
    }

    // --- the modal windows --------------------------------------------------------------

    // Opens the row's modal window and runs `row` inside its loop with the
    // window, once it takes input.
    void runModal(const std::function<void(CDialog *)> &rowBody)
    {
        const auto inItsLoop = [rowBody](CDialog *dialog) {
            QTimer::singleShot(0, dialog, [rowBody, dialog] { rowBody(dialog); });
        };
        switch (row().kind->kind) {
        case Kind::ReportTemplate:
        case Kind::ReportTemplateTypedName:
            m_dialogs.on<CReportTemplateEditor>(inItsLoop);
            openFromMenu(ID_EDIT_TEMPLATE_MAILBOX);
            return;
        case Kind::ConfigurationWizard:
        case Kind::ConfigurationWizardAnswerMethods:
        case Kind::ConfigurationWizardHolidays:
        case Kind::ConfigurationWizardCreate:
            m_dialogs.on<CConfigWizardPropSheet>(inItsLoop);
            openFromMenu(ID_CONFIG_WIZARD);
            return;
        case Kind::IvrAliasDialog: {
            openFromMenu(ID_EDIT_IVR_ALIAS);
            CIvrAliasEditorDlg *editor = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *shown = qobject_cast<CIvrAliasEditorDlg *>(top); shown && shown->isVisible())
                    editor = shown;
            ASSERT_NE(editor, nullptr);
            auto *add = editor->GetDlgItem<QPushButton>(CIvrAliasEditorDlg::IDC_ADD);
            ASSERT_TRUE(add->isEnabled());
            m_dialogs.on<CIvrAliasDlg>(inItsLoop);
            QTest::mouseClick(add, Qt::LeftButton);
            return;
        }
        default:
            FAIL() << "not a modal window";
        }
    }
    // The modal window closed for good by its Cancel, without its edit:
    // the question that `asks` let it go.
    void cancelForGood(CDialog *dialog, bool asks)
    {
        restoreScript();
        if (asks)
            m_boxes->answer(askingOf(row()).okCancel ? IDOK : IDYES);
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton);
    }
    // One edit in the modal window, as the administrator types it.
    EditedWindow editModal(CDialog *dialog)
    {
        switch (row().kind->kind) {
        case Kind::ReportTemplate: {
            auto *field = dialog->GetDlgItem<QLineEdit>(CReportTemplateEditor::IDC_FIRST_FIELD);
            typeOver(field, QStringLiteral("3"));
            QPointer<QLineEdit> shown = field;
            return {dialog, [shown] { return shown && shown->text() == "3"; }};
        }
        case Kind::ReportTemplateTypedName: {
            auto *names = dialog->GetDlgItem<QComboBox>(CReportTemplateEditor::IDC_NAME_LIST);
            typeOver(names->lineEdit(), QStringLiteral("Evening"));
            QPointer<QComboBox> shown = names;
            return {dialog, [shown] { return shown && shown->currentText() == "Evening"; }};
        }
        case Kind::IvrAliasDialog: {
            auto *parameter = dialog->GetDlgItem<QLineEdit>(CAliasEditDlg::IDC_PARAMETER);
            typeOver(parameter, QStringLiteral("kept"));
            QPointer<QLineEdit> shown = parameter;
            return {dialog, [shown] { return shown && shown->text() == "kept"; }};
        }
        case Kind::ConfigurationWizard: {
            auto *wizard = qobject_cast<CConfigWizardPropSheet *>(dialog);
            toWizardStep(wizard, CConfigWizardPropSheet::StepVoicePorts);
            CSpreadSheetEx *grid = wizard->VoicePorts()->Grid();
            m_typedGrid = grid;
            typeIntoCell(grid, 8, CWizVoicePortsPpg::ColExtension, QStringLiteral("3008"),
                         !row().kind->cellOpen);
            QPointer<CConfigWizardPropSheet> shown = wizard;
            const auto taken = [shown, grid] {
                return shown && !grid->IsEditing() && shown->VoicePorts()->Port(8).extension == "3008";
            };
            return {dialog,
                    [shown, grid, taken] { return (shown && openCellText(grid) == "3008") || taken(); },
                    taken};
        }
        case Kind::ConfigurationWizardAnswerMethods: {
            auto *wizard = qobject_cast<CConfigWizardPropSheet *>(dialog);
            toWizardStep(wizard, CConfigWizardPropSheet::StepAnswerMethods);
            CWizAnswerMethodsPpg *page = wizard->AnswerMethods();
            const QString rings = page->Methods().Record(1).rings == "13" ? QStringLiteral("14") : QStringLiteral("13");
            typeIntoCell(page->Grid(), 1, CWizAnswerMethodsPpg::RingsColumn, rings);
            EXPECT_TRUE(page->IsModified());
            QPointer<CConfigWizardPropSheet> shown = wizard;
            return {dialog,
                    [shown, rings] { return shown && shown->AnswerMethods()->Methods().Record(1).rings == rings; }};
        }
        case Kind::ConfigurationWizardHolidays: {
            auto *wizard = qobject_cast<CConfigWizardPropSheet *>(dialog);
            toWizardStep(wizard, CConfigWizardPropSheet::StepHolidays);
            CWizHolidaysPpg *page = wizard->HolidaysPage();
            page->Picker()->setDate(QDate(2030, 2, 14));
            const int before = page->FixedDates().Count();
            // Not every year: the one date.
            m_boxes->answer(IDNO);
            QTest::mouseClick(page->GetDlgItem<QPushButton>(CWizHolidaysPpg::IDC_HOLIDAY_ADD), Qt::LeftButton);
            EXPECT_EQ(page->FixedDates().Count(), before + 1);
            QPointer<CConfigWizardPropSheet> shown = wizard;
            return {dialog,
                    [shown, before] { return shown && shown->HolidaysPage()->FixedDates().Count() == before + 1; }};
        }
        case Kind::ConfigurationWizardCreate: {
            // A range from a number no box holds, its end typed into the
            // cell left open.
            auto *wizard = qobject_cast<CConfigWizardPropSheet *>(dialog);
            toWizardStep(wizard, CConfigWizardPropSheet::StepMailboxes);
            CWizMailboxesPpg *page = wizard->MailboxesPage();
            CSpreadSheet *grid = page->Grid();
            m_typedGrid = grid;
            typeIntoCell(grid, CWizCreatePpg::RowRangeFrom, CWizCreatePpg::ValueColumn, QString::number(kFreeBox));
            EXPECT_TRUE(page->IsCreateEnabled());
            typeIntoCell(grid, CWizCreatePpg::RowRangeTo, CWizCreatePpg::ValueColumn, QString::number(kFreeBox + 2),
                         false);
            QPointer<CWizMailboxesPpg> shown = page;
            const auto taken = [shown, grid] {
                return shown && !grid->IsEditing() &&
                       shown->Value(CWizCreatePpg::RowRangeTo) == QString::number(kFreeBox + 2);
            };
            return {dialog,
                    [shown, grid, taken] {
                        return (shown && openCellText(grid) == QString::number(kFreeBox + 2)) || taken();
                    },
                    taken};
        }
        default:
            ADD_FAILURE() << "not a modal window";
            return {};
        }
    }

    QTimer m_leaver;
    // The grid whose cell the row's edit is typed into.
    QPointer<CSpreadSheet> m_typedGrid;
    // A row change: the box shown before, and the one clicked.
    long m_shownBox = -1;
    long m_otherBox = -1;
    // How many boxes a row that keeps its window shows before what it set
    // going is done: the question, and the reason of a refused save.
    int m_questionsBeforeSettled = 1;
    // How many questions shown on the real box are answered No before the
    // one the row leaves its way.
    int m_questionsAnsweredNo = 0;
    QString m_pictureName = QStringLiteral("close-question");
    QStringList m_leftQuestions;
    QStringList m_scriptedBefore;
    QString m_oldFolder;
};

// --- the rows ------------------------------------------------------------------------

TEST_P(CloseQuestionTable, TheAnswerSavesDiscardsOrKeepsTheWindowWithItsEdit)
{
    const Outcome outcome = expectedOutcome(row());
    const QString question = askingOf(row()).question;
    if (isModal(row().kind->kind)) {
        bool ran = false;
        runModal([&](CDialog *dialog) {
            ran = true;
            const std::function<bool()> holdsEdit = editModal(dialog).holdsEdit;
            if (firstRowOfKind()) {
                EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("close-question-%1-edited.png").arg(row().kind->name)));
            }
            m_server->clearLog();
            prepareReply();
            closeTheWindowsWay(dialog);
            EXPECT_EQ(questions(), QStringList{question});
            EXPECT_EQ(dialog->isVisible(), outcome == Outcome::Kept);
            if (outcome != Outcome::Kept)
                return;
            EXPECT_TRUE(holdsEdit());
            EXPECT_EQ(writes(), 0) << commands().join(u'|').toStdString();
            cancelForGood(dialog, true);
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(writes(), 0) << commands().join(u'|').toStdString();
        return;
    }

    const EditedWindow edited = openWithEdit();
    ASSERT_TRUE(edited.window);
    ASSERT_TRUE(edited.holdsEdit());
    if (firstRowOfKind()) {
        EXPECT_TRUE(SaveScreenshot(edited.window->window(),
                                   QStringLiteral("close-question-%1-edited.png").arg(row().kind->name)));
    }
    const CZELTSession *login = m_app->GetSession();
    m_server->clearLog();
    prepareReply();

    closeTheRowsWay(edited.window, outcome == Outcome::Kept);
    ASSERT_TRUE(WaitFor([&] { return !questions().isEmpty(); })) << "no question";
    // Another box shows in the window, over the edit let go.
    const auto letGo = [&] {
        if (showsAnotherBox(row().way))
            return edited.window && edited.window->isVisible() && !edited.holdsEdit();
        return !edited.window || !edited.window->isVisible();
    };
    if (outcome == Outcome::Kept)
        DrainPostedEvents();
    else
        EXPECT_TRUE(WaitFor(letGo)) << "the edit stays";
    if (outcome == Outcome::Saved) {
        EXPECT_TRUE(WaitFor([&] { return writes() > 0; })) << commands().join(u'|').toStdString();
    }

    EXPECT_EQ(questions(), QStringList{question});
    if (outcome != Outcome::Saved) {
        EXPECT_EQ(writes(), 0) << commands().join(u'|').toStdString();
    }
    if (outcome == Outcome::Kept) {
        ASSERT_TRUE(edited.window);
        EXPECT_TRUE(edited.window->isVisible());
        EXPECT_TRUE(edited.holdsEdit());
    } else {
        EXPECT_TRUE(letGo());
    }
    if (row().way == Way::RowChange) {
        EXPECT_EQ(editorOf(edited.window)->ShownNumber(), outcome == Outcome::Kept ? m_shownBox : m_otherBox);
    }
    // A kept window keeps the login it has; once every window has let go,
    // Connect to Server logs in anew.
    if (row().way == Way::ConnectToServer && outcome != Outcome::Kept)
        EXPECT_TRUE(WaitFor([&] { return m_app->GetSession() != login; })) << "no new login";
    else
        EXPECT_EQ(m_app->GetSession(), login);
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseQuestionTable, testing::ValuesIn(allRows()),
                         [](const testing::TestParamInfo<Row> &info) { return rowName(info.param); });

// The ways on that are no way out, each taken while a cell's editor holds
// what was typed: the window takes it in with its check, as leaving the
// cell would, and asks nothing (Create asks its own question, which names
// what was typed); Save sends it.
class TakenOnTheWayOn : public CloseQuestionTable {
protected:
    void goTheRowsWayOn(QWidget *window)
    {
        switch (row().way) {
        case Way::PageChange:
            turnThePage(window);
            return;
        case Way::New:
            pressInTheOpenCell(Qt::Key_N, Qt::AltModifier);
            return;
        case Way::Run: {
            auto *wizard = qobject_cast<CConfigWizardPropSheet *>(window);
            ASSERT_NE(wizard, nullptr);
            m_boxes->answer(IDNO);
            QTest::mouseClick(wizard->MailboxesPage()->CreateButton(), Qt::LeftButton);
            return;
        }
        case Way::Save:
            pressInTheOpenCell(Qt::Key_S, Qt::ControlModifier);
            return;
        default:
            FAIL() << "a way out";
        }
    }
    // Another page: a sheet's tab clicked, a wizard's Back or Next pressed
    // by its key.
    void turnThePage(QWidget *window)
    {
        switch (row().kind->kind) {
        case Kind::ConfigurationWizard:
            pressInTheOpenCell(Qt::Key_N, Qt::AltModifier);
            return;
        case Kind::ConfigurationWizardCreate:
            pressInTheOpenCell(Qt::Key_B, Qt::AltModifier);
            return;
        default: {
            auto *tabs = window->findChild<QTabWidget *>();
            ASSERT_NE(tabs, nullptr);
            clickTab(tabs, tabs->currentIndex() == 0 ? 1 : 0);
            return;
        }
        }
    }
    // What the way asks: only Create its own question.
    QStringList expectedQuestions() const
    {
        if (row().way != Way::Run)
            return {};
        return {QStringLiteral("Create 3 mailboxes, from %1 to %2?").arg(kFreeBox).arg(kFreeBox + 2)};
    }
};

std::vector<Row> takenRows()
{
    std::vector<Row> rows;
    for (const KindInfo &kind : kKinds)
        for (Way way : kind.takenWays)
            rows.push_back({&kind, way, Reply::Yes});
    return rows;
}

TEST_P(TakenOnTheWayOn, WhatIsTypedIntoTheOpenCellIsTakenWithItsCheckAndNothingAsked)
{
    if (isModal(row().kind->kind)) {
        bool ran = false;
        runModal([&](CDialog *dialog) {
            ran = true;
            const EditedWindow edited = editModal(dialog);
            ASSERT_TRUE(edited.holdsEdit());
            ASSERT_FALSE(edited.taken());
            m_server->clearLog();
            m_scriptedBefore = m_boxes->texts();
            goTheRowsWayOn(dialog);
            EXPECT_TRUE(WaitFor(edited.taken)) << "not taken";
            EXPECT_EQ(questions(), expectedQuestions());
            EXPECT_EQ(writes(), 0) << commands().join(u'|').toStdString();
            // The configuration steps ask about what they took.
            cancelForGood(dialog, row().kind->kind == Kind::ConfigurationWizard);
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(writes(), 0) << commands().join(u'|').toStdString();
        return;
    }

    const EditedWindow edited = openWithEdit();
    ASSERT_TRUE(edited.window);
    ASSERT_TRUE(edited.holdsEdit());
    ASSERT_FALSE(edited.taken());
    m_server->clearLog();
    m_scriptedBefore = m_boxes->texts();
    goTheRowsWayOn(edited.window);
    if (row().way == Way::Save) {
        EXPECT_TRUE(WaitFor([&] { return writes() > 0; })) << commands().join(u'|').toStdString();
    } else {
        EXPECT_TRUE(WaitFor(edited.taken)) << "not taken";
    }
    if (row().way == Way::New) {
        // And the new row opens after the synonym taken.
        const auto *page = qobject_cast<const CAsrPpg *>(m_typedGrid->parentWidget());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(WaitFor([&] {
            return m_typedGrid->IsEditing() && m_typedGrid->currentRow() == page->Synonyms().size() &&
                   openCellText(m_typedGrid).isEmpty();
        }));
    }
    DrainPostedEvents();
    EXPECT_EQ(questions(), expectedQuestions());
    if (row().way != Way::Save) {
        EXPECT_EQ(writes(), 0) << commands().join(u'|').toStdString();
    }
    ASSERT_TRUE(edited.window);
    EXPECT_TRUE(edited.window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, TakenOnTheWayOn, testing::ValuesIn(takenRows()),
                         [](const testing::TestParamInfo<Row> &info) {
                             return std::string(info.param.kind->name) + "_" + nameOf(info.param.way);
                         });

// The answer that saves, met by a server that refuses the save: the window
// stays with its edit after the server's reason, and File > Exit and File >
// Connect to Server stop there.
class RefusedSaveOnClose : public CloseQuestionTable {
protected:
    bool windowKept() const override { return true; }
};

std::vector<Row> savingRows()
{
    std::vector<Row> rows;
    for (const KindInfo &kind : kKinds) {
        if (kind.buttons == KindInfo::DiscardOnly)
            continue;
        for (Way way : kind.ways) {
            if (!showsAnotherBox(way))
                rows.push_back({&kind, way, kind.buttons == KindInfo::YesSaves ? Reply::Yes : Reply::No});
        }
    }
    return rows;
}

TEST_P(RefusedSaveOnClose, KeepsTheWindowWithItsEditAndStopsExitAndConnect)
{
    // What the refusal's message names: the server's reason, or the value
    // not stored.
    QString named = QStringLiteral("refused for the test");
    switch (row().kind->kind) {
    case Kind::MailboxEditor:
    case Kind::CosEditor:
    case Kind::MailboxEditorSynonym:
        m_server->failCommand(QStringLiteral("UpdateUA"), named);
        break;
    case Kind::ConfigurationWindow:
        named = QStringLiteral("Line4");
        m_server->refuseVariable(named);
        break;
    default:
        named = QStringLiteral("sys_tmo_menu");
        m_server->refuseVariable(named);
        break;
    }
    const EditedWindow edited = openWithEdit();
    ASSERT_TRUE(edited.window);
    const CZELTSession *login = m_app->GetSession();
    m_server->clearLog();
    prepareReply();
    // The server's reason, read and closed.
    m_boxes->answer(IDOK);
    m_questionsBeforeSettled = 2;

    closeTheRowsWay(edited.window, true);
    ASSERT_TRUE(WaitFor([&] { return questions().size() >= 2; })) << questions().join(u'|').toStdString();
    DrainPostedEvents();

    ASSERT_EQ(questions().size(), 2) << questions().join(u'|').toStdString();
    EXPECT_EQ(questions().first(), QString::fromUtf8(row().kind->question));
    EXPECT_TRUE(questions().last().contains(named)) << questions().last().toStdString();
    EXPECT_GT(writes(), 0) << commands().join(u'|').toStdString();
    ASSERT_TRUE(edited.window);
    EXPECT_TRUE(edited.window->isVisible());
    EXPECT_TRUE(edited.holdsEdit());
    EXPECT_EQ(m_app->GetSession(), login);
}

INSTANTIATE_TEST_SUITE_P(Windows, RefusedSaveOnClose, testing::ValuesIn(savingRows()),
                         [](const testing::TestParamInfo<Row> &info) { return rowName(info.param); });

// The mailbox editor's save on close, met by a box that another operation
// changed meanwhile: "Another operation has modified this User Agent."
// Only its OK commits (with force) and lets the window go; its Cancel,
// Escape and its close box send nothing and keep the window with its edit,
// and File > Exit and File > Connect to Server stop there. The rows' Yes
// stands for OK, their No for Cancel.
class ChangedMeanwhileOnClose : public CloseQuestionTable {
protected:
    bool windowKept() const override { return row().reply != Reply::Yes; }
};

std::vector<Row> changedMeanwhileRows()
{
    std::vector<Row> rows;
    for (const KindInfo &kind : kKinds) {
        if (kind.kind != Kind::MailboxEditor && kind.kind != Kind::CosEditor)
            continue;
        for (Way way : kind.ways)
            for (Reply reply : {Reply::Yes, Reply::No, Reply::Escape, Reply::CloseBox})
                rows.push_back({&kind, way, reply});
    }
    return rows;
}

TEST_P(ChangedMeanwhileOnClose, OnlyOkCommitsAndAnyOtherAnswerKeepsTheWindowWithItsEdit)
{
    const QString changed = QStringLiteral("Another operation has modified this User Agent.\nPress Cancel to "
                                           "discard your changes or press OK to commit your changes.");
    const EditedWindow edited = openWithEdit();
    ASSERT_TRUE(edited.window);
    ASSERT_TRUE(edited.holdsEdit());
    const long number = loadedEditor(qobject_cast<QMdiSubWindow *>(edited.window.data()))->ShownNumber();
    ASSERT_FALSE(m_app->GetSession()
                     ->Execute(QStringLiteral("UpdateUA %1 WithForce &Name1 {meanwhile}").arg(number))
                     .ServerText()
                     .startsWith(u'!'));
    const CZELTSession *login = m_app->GetSession();
    m_server->clearLog();
    m_questionsBeforeSettled = 2;
    m_pictureName = QStringLiteral("changed-meanwhile");
    // The close question's No saves; then the row's answer to the second.
    m_scriptedBefore = m_boxes->texts();
    switch (row().reply) {
    case Reply::Yes:
        m_boxes->answer({IDNO, IDOK});
        break;
    case Reply::No:
        m_boxes->answer({IDNO, IDCANCEL});
        break;
    case Reply::Escape:
    case Reply::CloseBox:
        m_boxes.reset();
        m_questionsAnsweredNo = 1;
        m_leaver.start();
        break;
    }

    closeTheRowsWay(edited.window, windowKept());
    ASSERT_TRUE(WaitFor([&] { return questions().size() >= 2; })) << questions().join(u'|').toStdString();
    if (windowKept()) {
        DrainPostedEvents();
    } else {
        EXPECT_TRUE(WaitFor([&] { return !edited.window || !edited.window->isVisible(); })) << "the window stays";
        EXPECT_TRUE(WaitFor([&] { return writes() > 0; })) << commands().join(u'|').toStdString();
    }

    EXPECT_EQ(questions(), QStringList({QString::fromUtf8(row().kind->question), changed}));
    const QStringList updates = commands().filter(QRegularExpression(QString::fromUtf8(row().kind->writes)));
    if (windowKept()) {
        EXPECT_TRUE(updates.isEmpty()) << updates.join(u'|').toStdString();
        ASSERT_TRUE(edited.window);
        EXPECT_TRUE(edited.window->isVisible());
        EXPECT_TRUE(edited.holdsEdit());
        EXPECT_EQ(m_app->GetSession(), login);
    } else {
        ASSERT_EQ(updates.size(), 1) << updates.join(u'|').toStdString();
        EXPECT_TRUE(updates.first().startsWith(QStringLiteral("UpdateUA %1 WithForce ").arg(number)))
            << updates.first().toStdString();
        EXPECT_TRUE(!edited.window || !edited.window->isVisible());
    }
    if (row().way == Way::ConnectToServer && !windowKept()) {
        EXPECT_TRUE(WaitFor([&] { return m_app->GetSession() != login; })) << "no new login";
    }
}

INSTANTIATE_TEST_SUITE_P(MailboxEditors, ChangedMeanwhileOnClose, testing::ValuesIn(changedMeanwhileRows()),
                         [](const testing::TestParamInfo<Row> &info) { return rowName(info.param); });

// File > Connect to Server, the close question's save, then Cancel in the
// login dialog: the editor stays on the old login, saved. It holds nothing
// more to apply (Apply off), shows the box as stored, and the next Connect to
// Server asks nothing and sends nothing again.
class SavedThenLoginCancelled : public CloseQuestionTable {
protected:
    bool windowKept() const override { return true; }
};

TEST_P(SavedThenLoginCancelled, TheEditorHoldsNothingMoreToApply)
{
    const EditedWindow edited = openWithEdit();
    ASSERT_TRUE(edited.window);
    CMailboxPps *sheet = loadedEditor(qobject_cast<QMdiSubWindow *>(edited.window.data()));
    ASSERT_NE(sheet, nullptr);
    const CZELTSession *login = m_app->GetSession();
    m_server->clearLog();
    m_boxes->answer(IDNO); // saves
    m_dialogs.on<CLoginDlg>([](CLoginDlg *dialog) {
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton);
    });
    connectToServer();
    ASSERT_TRUE(WaitFor([&] { return m_dialogs.pending() == 0 && writes() == 1; }))
        << commands().join(u'|').toStdString();
    ASSERT_TRUE(WaitFor([&] { return !sheet->IsLoading(); }));
    EXPECT_EQ(m_app->GetSession(), login);
    ASSERT_TRUE(edited.window);
    EXPECT_TRUE(edited.window->isVisible());
    EXPECT_FALSE(sheet->HoldsEdits());
    EXPECT_FALSE(sheet->GetDlgItem(ID_APPLY_NOW)->isEnabled());
    auto *comment = sheet->GetActivePage()->GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_COMMENT);
    EXPECT_TRUE(comment->text().endsWith(" kept")) << comment->text().toStdString();

    m_dialogs.on<CLoginDlg>([](CLoginDlg *dialog) {
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton);
    });
    const QStringList asked = m_boxes->texts();
    connectToServer();
    ASSERT_TRUE(WaitFor([&] { return m_dialogs.pending() == 0; }));
    EXPECT_EQ(m_boxes->texts(), asked);
    EXPECT_EQ(writes(), 1) << commands().join(u'|').toStdString();
}

std::vector<Row> mailboxEditorConnectRows()
{
    std::vector<Row> rows;
    for (const KindInfo &kind : kKinds)
        if (kind.kind == Kind::MailboxEditor || kind.kind == Kind::CosEditor)
            rows.push_back({&kind, Way::ConnectToServer, Reply::No});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(MailboxEditors, SavedThenLoginCancelled, testing::ValuesIn(mailboxEditorConnectRows()),
                         [](const testing::TestParamInfo<Row> &info) { return rowName(info.param); });

} // namespace
