// The ASR Auto Attendant page against the simulator: what demo box 104
// shows, the exact "&ASR_Alias_List" lines of synonym edits and the refused
// synonyms, the telephone line's commands for recording and playing a
// prompt, each result the line can give, and the sound behaviours: a number
// of dialling characters only, a prompt folder that was read and goes as one
// word, an old prompt kept until a new recording starts, polling that ends
// on any answer, the line let go when another box loads or the sheet closes,
// and synonyms that go back as a well-formed list.
#include "admin/session/serverwait.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/useragents/admintemplate.h"
#include "admin/useragents/adminview.h"
#include "admin/useragents/boxlistdlg.h"
#include "admin/useragents/childframe.h"
#include "admin/useragents/mailboxlistctrl.h"
#include "admin/useragents/pages/asrppg.h"
#include "admin/useragents/pages/mailboxpages.h"
#include "admin/useragents/pages/tests/pagetestbase.h"
#include "admin/useragents/tests/qtprinters.h"
#include "admin/testsupport/waitnotice.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/registry/profile.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The prompt folder under the server's library path as the simulator's demo data reports it. Every
// expected line command below is built on it, so the folder the page derives from
// sys_tcl_library_path must match this text exactly. The folder test further down seeds a
// different library path and expects the folder to follow it.
const QString kFolder = QStringLiteral("C:/Verbanta/tcl/asr_aa_data/prompts/");
// The grab opens every call on the line. The expected logs of the outcome table start with it even
// when the grab itself is refused.
const QString kGrab = QStringLiteral("SCIMGrabLine ANY 999999 999999");
// The last command whenever the page lets the line go: after Disconnect, after any failure, and
// when a box loads, the page hides or the sheet closes.
const QString kFree = QStringLiteral("SCIMFreeLine");
// The dial that dialFrom's default number produces. Tests that type another number, or none,
// expect no such line.
const QString kDial = QStringLiteral("cg_dial 5551234 2");
// The instructions are played once before a recording starts and never before a play. This file
// name is upper case, unlike the synonyms' ".vox" prompts.
const QString kInstructions = QStringLiteral("cg_playFile ") + kFolder + QStringLiteral("record_synonyms.VOX 1");
// The recording's poll repeats while the recording runs; lineLog keeps one copy of each run of
// these repeats.
const QString kWaitRecord = QStringLiteral("cg_waitForRecord 5");
const QString kWaitPlay = QStringLiteral("cg_waitForPlay 5");
// Appears in the expected logs after a wait that ended on the line, before the next step or the
// line's release.
const QString kCollect = QStringLiteral("cg_collectDtmf 1 0 0 0 0 1");

// The expected record command for a prompt file in the plain folder; recordLine("Reception.vox")
// ends in "prompts/Reception.vox 0 0 5". The blank-folder test builds its own braced form instead.
QString recordLine(const QString &file)
{
    return QStringLiteral("cg_recordFileEx ") + kFolder + file + QStringLiteral(" 0 0 5");
}

// The expected play command for a prompt file in the plain folder, with the same trailing
// arguments as recordLine.
QString playLine(const QString &file)
{
    return QStringLiteral("cg_playFileEx ") + kFolder + file + QStringLiteral(" 0 0 5");
}

// The fixture drives the ASR page through real mouse and key events on its tab, grid and buttons,
// so the page's handlers and posted events run as they do for an administrator. It then reads what
// reached the simulator through received and lineLog, and what the page showed through m_boxes.
class AsrPage : public PageTestBase {
protected:
    // The sheet on `number` with the ASR page shown, chosen by its tab.
    void openAsr(long number = 104)
    {
        // The ASR page is the sheet's last page, so the helper reaches it by clicking the last tab
        // rather than activating the page directly. That way the page's own activation handling
        // runs.
        openSheet(number, 0);
        auto *tabs = m_sheet->findChild<QTabWidget *>();
        ASSERT_NE(tabs, nullptr);
        const int last = m_sheet->GetPageCount() - 1;
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(last).center());
        // The cast fails, and so does the test, if the last tab is not the ASR page.
        ASSERT_NE(dynamic_cast<CAsrPpg *>(m_sheet->GetActivePage()), nullptr);
        // The page loads the box through the server after it is shown, so the helper waits until
        // the page reports the requested number before any check reads its fields.
        ASSERT_TRUE(waitUntil([&] { return asr().GetMailboxNumber() == number; }));
    }
    CAsrPpg &asr() { return page<CAsrPpg>(); }
    CSpreadSheetEx &grid() { return *asr().Grid(); }
    // Reads through the spreadsheet's current-cell interface, whose columns and rows count from 1.
    // For example, cell(1, 1) is the first synonym, "Front Desk" in box 104.
    QString cell(int col, int row)
    {
        grid().SetCol(col);
        grid().SetRow(row);
        return grid().GetText();
    }
    // The model counts from 0, so row - 1 converts the 1-based row. Model column 1 is the column
    // after the synonym, where an icon marks a synonym whose prompt exists.
    bool hasPicture(int row) { return !grid().item(row - 1, 1)->icon().isNull(); }
    QPushButton *button(int id) { return asr().GetDlgItem<QPushButton>(id); }
    // A click on the synonym's row, as the administrator selects it.
    void selectRow(int row)
    {
        // Clicks the centre of the row's synonym cell in the viewport, as a mouse would. It then
        // drains posted events so the page's selection handling, which enables or disables the
        // buttons, has run before the caller checks them.
        const QRect cellRect = grid().visualItemRect(grid().item(row - 1, 0));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellRect.center());
        DrainPostedEvents();
    }
    // Types into the synonym cell of `row` through the grid's editor.
    void typeSynonym(int row, const QString &text, bool opened = false)
    {
        // Pass opened as true when an editor is already open, as after New. Otherwise the row is
        // selected and F2 opens the editor on the focused grid.
        if (!opened) {
            selectRow(row);
            grid().setFocus();
            QTest::keyClick(&grid(), Qt::Key_F2);
        }
        QLineEdit *editor = cellEditor();
        ASSERT_NE(editor, nullptr);
        // Takes the synonyms and the message count before the edit, so the wait below can tell
        // when the edit has been handled. Either the page took the edit, or it refused the edit
        // with a message.
        const QStringList before = asr().Synonyms();
        const qsizetype refusals = m_boxes->texts().size();
        // Selecting all makes the typed text replace the cell's old text rather than add to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid hands the edit on once its editor has closed, through the
        // event loop: the page takes it, or refuses it with a message.
        ASSERT_TRUE(waitUntil([&] {
            return asr().Synonyms() != before || m_boxes->texts().size() > refusals;
        })) << text.toStdString();
    }
    // The grid's open cell editor (a closed one may linger hidden a moment).
    QLineEdit *cellEditor()
    {
        // Returns the first visible line edit under the grid. A hidden one is skipped, because a
        // closed editor can still exist for a moment after Return or Escape.
        for (QLineEdit *editor : grid().findChildren<QLineEdit *>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    // Types into the synonym cell of `row` and leaves its editor open.
    void typeLeavingOpen(int row, const QString &text)
    {
        // Same steps as typeSynonym, but without the Return, so the typed text stays uncommitted
        // in the open editor. The sheet's close, a tab change or New then has to take it in.
        selectRow(row);
        grid().setFocus();
        QTest::keyClick(&grid(), Qt::Key_F2);
        QLineEdit *editor = cellEditor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }
    void clickTab(int index)
    {
        QTabBar *bar = m_sheet->findChild<QTabWidget *>()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    void newSynonym(const QString &text)
    {
        // New opens its row with the editor already open, and Synonyms() does not count that row
        // yet. With box 104's two synonyms, the new row is therefore row 3.
        click(CAsrPpg::IDC_NEW);
        typeSynonym(int(asr().Synonyms().size()) + 1, text, true);
    }
    // The line's commands since the log was cleared, repeats of one poll in
    // a row counted once (polls come every 20 ms while a recording runs).
    QStringList lineLog()
    {
        // Keeps only the line's own commands (those starting with SCIM or cg_, and file deletes)
        // and drops the rest of the session's traffic.
        QStringList lines;
        for (const QString &text : m_simulator->commandTexts()) {
            const bool line = text.startsWith("SCIM") || text.startsWith("cg_") || text.startsWith("file delete");
            // A cg_wait poll equal to the last kept line is dropped. For example, grab, wait,
            // wait, wait, stop becomes grab, wait, stop. Because other commands are filtered out
            // first, two polls separated only by other traffic also count once.
            if (line && (lines.isEmpty() || lines.last() != text || !text.startsWith("cg_wait")))
                lines.append(text);
        }
        return lines;
    }
    void dialFrom(const QString &phone = QStringLiteral("5551234")) { type(CAsrPpg::IDC_PHONE, phone); }
    QString status() { return asr().GetDlgItemText(CAsrPpg::IDC_LINE_STATUS); }
    bool promptOnServer(const QString &file)
    {
        // Asks the server itself whether the file exists; a reply of "1" means it does. The path
        // goes unbraced, so this helper only works for kFolder, which has no blank.
        return m_session->Execute("file exists " + kFolder + file).ServerText() == "1";
    }
};

TEST_F(AsrPage, ShowsTheDemoBoxWithItsSynonymsAndTheirPrompts)
{
    openAsr();
    EXPECT_TRUE(asr().GetDlgItem<QCheckBox>(CAsrPpg::IDC_TRANSFER)->isChecked());
    EXPECT_FALSE(asr().GetDlgItem<QCheckBox>(CAsrPpg::IDC_LOGIN)->isChecked());
    EXPECT_TRUE(asr().GetDlgItem<QCheckBox>(CAsrPpg::IDC_SEND_MESSAGE)->isChecked());
    EXPECT_EQ(asr().Synonyms(), (QStringList{"Front Desk", "Reception"}));
    EXPECT_EQ(cell(1, 1), "Front Desk");
    EXPECT_EQ(cell(1, 2), "Reception");
    EXPECT_TRUE(hasPicture(1));
    EXPECT_FALSE(hasPicture(2));
    // The folder is read once; each synonym's prompt is looked for.
    EXPECT_EQ(received("set sys_tcl_library_path"), QStringList{"set sys_tcl_library_path"});
    // Each synonym's file name takes its text with the blank replaced by an underscore, so "Front
    // Desk" is looked for as Front_Desk.vox. There is one lookup per synonym.
    EXPECT_EQ(received("file exists"), (QStringList{"file exists " + kFolder + "Front_Desk.vox",
                                                     "file exists " + kFolder + "Reception.vox"}));
    // Nothing is selected yet: only New may be used.
    EXPECT_TRUE(button(CAsrPpg::IDC_NEW)->isEnabled());
    for (int id : {CAsrPpg::IDC_DELETE_SYNONYM, CAsrPpg::IDC_RECORD, CAsrPpg::IDC_PLAY, CAsrPpg::IDC_DISCONNECT})
        EXPECT_FALSE(button(id)->isEnabled()) << id;
    // Play is enabled only for a synonym whose prompt exists. Front Desk has one in the demo data
    // and Reception does not, while Record and Delete follow any selection.
    selectRow(1);
    EXPECT_TRUE(button(CAsrPpg::IDC_PLAY)->isEnabled());
    selectRow(2);
    EXPECT_FALSE(button(CAsrPpg::IDC_PLAY)->isEnabled()) << "Reception has no prompt yet";
    EXPECT_TRUE(button(CAsrPpg::IDC_RECORD)->isEnabled());
    EXPECT_TRUE(button(CAsrPpg::IDC_DELETE_SYNONYM)->isEnabled());
    EXPECT_EQ(m_sheet->GetDlgItem<QPushButton>(CMailboxPps::IDC_LIST_BUTTON)->text(), "Detach &List");
    saveScreenshot("mailbox-page-asr.png");
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(AsrPage, ABoxClickedInTheDetachedListLoadsIntoThePages)
{
    openAsr();
    auto *detach = m_sheet->GetDlgItem<QPushButton>(CMailboxPps::IDC_LIST_BUTTON);
    QTest::mouseClick(detach, Qt::LeftButton);
    ASSERT_FALSE(m_sheet->IsListAttached());
    EXPECT_EQ(detach->text(), "Attach &List");
    CMailboxListCtrl *list = m_sheet->ListCtrl();
    // Finds box 106 by the text of its row in the list, which is now detached, and scrolls to it
    // so the row is visible before the click lands on it.
    const int row = list->FindItemByText("106");
    ASSERT_GE(row, 0);
    list->scrollTo(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 4)).center());
    // A click in the detached list loads the box into the open pages, just as the attached list
    // does.
    ASSERT_TRUE(waitUntil([&] { return asr().GetMailboxNumber() == 106; }));
    EXPECT_EQ(asr().GetDlgItemText(CInhPropertyPg::IDC_NAME1), "Hanna");
    EXPECT_TRUE(asr().Synonyms().isEmpty());
    saveScreenshot("mailbox-page-asr-list-detached.png");
    const QString folder = qEnvironmentVariable("VERBANTA_BINARY_DIR") + "/screenshots/";
    EXPECT_TRUE(m_sheet->BoxList()->grab().save(folder + "box_list_window.png"));
    QTest::mouseClick(detach, Qt::LeftButton);
    EXPECT_TRUE(m_sheet->IsListAttached());
    // Attaching the list again keeps the row that the click selected.
    EXPECT_EQ(list->GetSelectedItem(), row);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

struct SynonymEdit {
    const char *name;
    // A capture-less lambda converts to this plain function pointer. Each lambda casts the fixture
    // down to AsrSaves to reach its public helpers, and the cast holds because the running test
    // object is an AsrSaves.
    void (*edit)(AsrPage &test);
    const char *line;
};

// The lambdas in kSynonymEdits stand outside any class and cannot call AsrPage's protected
// helpers. These public wrappers give them access.
class AsrSaves : public AsrPage, public testing::WithParamInterface<SynonymEdit> {
public:
    void add(const QString &text) { newSynonym(text); }
    void change(int row, const QString &text) { typeSynonym(row, text); }
    void remove(int row)
    {
        selectRow(row);
        click(CAsrPpg::IDC_DELETE_SYNONYM);
    }
    void clickOn(int id) { click(id); }
};

TEST_P(AsrSaves, ServerReceivesExactlyItsLine)
{
    openAsr();
    GetParam().edit(*this);
    // Applying the sheet must send exactly one UpdateUA line, equal to the expected text character
    // for character, and show no message.
    apply();
    EXPECT_EQ(received("UpdateUA"), QStringList{QString::fromUtf8(GetParam().line)});
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// The whole synonym list goes in one update, with each synonym braced, even when only one changes.
// Surrounding blanks are trimmed: "  Lobby " is stored as {Lobby}. The spacing after the list
// differs between an added row and a changed or deleted one, and the comparison checks that too.
const SynonymEdit kSynonymEdits[] = {
    {"NewSynonym", [](AsrPage &t) { static_cast<AsrSaves &>(t).add("Main Office"); },
     "UpdateUA 104 1 &ASR_Alias_List {{Front Desk} {Reception} {Main Office}} "},
    {"ChangedSynonym", [](AsrPage &t) { static_cast<AsrSaves &>(t).change(2, "  Lobby "); },
     "UpdateUA 104 1 &ASR_Alias_List {{Front Desk} {Lobby} } "},
    {"DeletedSynonym", [](AsrPage &t) { static_cast<AsrSaves &>(t).remove(1); },
     "UpdateUA 104 1 &ASR_Alias_List {{Reception} } "},
    {"LoginBySpeech", [](AsrPage &t) { static_cast<AsrSaves &>(t).clickOn(CAsrPpg::IDC_LOGIN); },
     "UpdateUA 104 1 ASR_Login {1} "},
};

INSTANTIATE_TEST_SUITE_P(Edits, AsrSaves, testing::ValuesIn(kSynonymEdits),
                         [](const testing::TestParamInfo<SynonymEdit> &info) { return info.param.name; });

struct RefusedSynonym {
    // Row 0 means the text is typed into a new row opened with New; any other value is the 1-based
    // row of an existing synonym to change.
    int row; // 0: a new row
    const char *typed;
    const char *message;
};

TEST_F(AsrPage, RefusesSynonymsThatBreakTheRulesAndStoresNothing)
{
    // Each text breaks one rule: a double blank, blanks only, a digit, a semicolon, the box
    // owner's own name, or a synonym already in the list. The last case differs from the existing
    // synonym only in letter case.
    const RefusedSynonym cases[] = {
        {0, "Main  Office", "Only one space is permitted between each name or word of a Synonym."},
        {2, "   ", "A blank Synonym is not allowed."},
        {0, "R2D2", "Only alphabet is permitted for Synonym."},
        {0, "Front;Desk", "Only alphabet is permitted for Synonym."},
        {0, "erin ellis", "The Synonym is same as the User Agent's Name."},
        {2, "front desk", "The identical Synonym already exists for this User Agent."},
    };
    openAsr();
    for (const RefusedSynonym &refused : cases) {
        SCOPED_TRACE(refused.typed);
        const qsizetype before = m_boxes->texts().size();
        // The answer is queued before the edit, so the refusal's modal box closes at once when it
        // appears.
        m_boxes->answer(IDOK);
        if (refused.row == 0)
            newSynonym(refused.typed);
        else
            typeSynonym(refused.row, refused.typed);
        // Only the messages that arrived since this case began are compared, so each case must
        // produce exactly its own one message.
        EXPECT_EQ(m_boxes->texts().mid(before), QStringList{refused.message});
        EXPECT_EQ(asr().Synonyms(), (QStringList{"Front Desk", "Reception"}));
        EXPECT_FALSE(asr().IsModified());
        // The administrator is still in the cell.
        ASSERT_NE(cellEditor(), nullptr);
        // Escape abandons the refused text and closes the editor, so the next case starts with no
        // cell open.
        QTest::keyClick(cellEditor(), Qt::Key_Escape);
        DrainPostedEvents();
    }
    EXPECT_TRUE(received("UpdateUA").isEmpty());
}

// A synonym typed into a cell left open is an edit from the first key: the
// sheet's close takes it in with its check and asks about it; the answer
// that saves sends it. A synonym the check refuses keeps the window.
TEST_F(AsrPage, ASynonymTypedIntoACellLeftOpenIsAskedAboutOnClose)
{
    openAsr();
    typeLeavingOpen(2, QStringLiteral("R2D2"));
    // OK dismisses the refusal that the close is expected to raise.
    m_boxes->answer(IDOK);
    // SendMessage delivers the close synchronously, so the check and its message have finished
    // before the next line runs.
    SendMessage(m_sheet->GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(m_boxes->texts(), QStringList{"Only alphabet is permitted for Synonym."});
    EXPECT_TRUE(m_sheet->isVisible()) << "the refused synonym keeps the window";
    ASSERT_NE(cellEditor(), nullptr) << "the administrator is still in the cell";
    QTest::keyClick(cellEditor(), Qt::Key_Escape);
    DrainPostedEvents();

    typeLeavingOpen(2, QStringLiteral("Lobby"));
    // No answers the question about discarding, so the close saves the synonym typed into the open
    // cell instead of dropping it.
    m_boxes->answer(IDNO); // No saves
    SendMessage(m_sheet->GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(m_boxes->texts().last(), QStringLiteral("Do you want to close the Mailbox Editor window and discard "
                                                      "the changes you have made without updating the Mailbox "
                                                      "data in the server?"));
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 104 1 &ASR_Alias_List {{Front Desk} {Lobby} } "});
}

// Another page and New take a synonym typed into a cell left open with its
// check, before they go on: one the check refuses keeps the page, and the
// administrator in the cell; New then opens no row.
TEST_F(AsrPage, APageChangeAndNewTakeASynonymTypedIntoACellLeftOpenWithItsCheck)
{
    openAsr();
    // The page's address is kept because after a successful tab change another page is active, and
    // asr() would no longer reach this one.
    CAsrPpg *asrPage = &asr();
    const QString refused = QStringLiteral("Only alphabet is permitted for Synonym.");
    typeLeavingOpen(2, QStringLiteral("R2D2"));
    m_boxes->answer(IDOK);
    clickTab(0);
    EXPECT_EQ(m_boxes->texts(), QStringList{refused});
    EXPECT_EQ(m_sheet->GetActivePage(), asrPage) << "the refused synonym keeps its page";
    ASSERT_NE(cellEditor(), nullptr) << "the administrator is still in the cell";
    // After the refusal, the open editor shows the row's stored text again, not the refused text.
    EXPECT_EQ(cellEditor()->text(), QStringLiteral("Reception"));
    cellEditor()->selectAll();
    QTest::keyClicks(cellEditor(), QStringLiteral("R2D2"));
    m_boxes->answer(IDOK);
    // Alt+N presses New through its mnemonic while the editor still has focus. That click has to
    // take in the open cell first.
    QTest::keyClick(cellEditor(), Qt::Key_N, Qt::AltModifier);
    // The second refusal arrives through the event loop, so the test waits for it instead of
    // reading the messages at once.
    ASSERT_TRUE(waitUntil([&] { return m_boxes->texts().size() == 2; }));
    EXPECT_EQ(m_boxes->texts().last(), refused);
    EXPECT_EQ(grid().rowCount(), 2) << "no new row";
    QTest::keyClick(cellEditor(), Qt::Key_Escape);
    DrainPostedEvents();
    EXPECT_FALSE(asrPage->IsModified());

    // An accepted text in an open cell goes in with the tab change. The page then counts as
    // modified and its change is sent on apply.
    typeLeavingOpen(2, QStringLiteral("Lobby"));
    clickTab(0);
    EXPECT_NE(m_sheet->GetActivePage(), asrPage);
    EXPECT_EQ(asrPage->Synonyms(), (QStringList{"Front Desk", "Lobby"}));
    EXPECT_TRUE(asrPage->IsModified());
    EXPECT_EQ(m_boxes->texts().size(), 2) << m_boxes->texts().join('|').toStdString();
    apply();
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 104 1 &ASR_Alias_List {{Front Desk} {Lobby} } "});
}

TEST_F(AsrPage, RecordsAPromptOverTheHeldLineAndPlaysItBack)
{
    openAsr();
    dialFrom();
    selectRow(2);
    click(CAsrPpg::IDC_RECORD);
    // Record changes the page's state and status at once, while the line commands run afterwards.
    // Every other button is disabled for as long as the recording runs.
    EXPECT_EQ(asr().GetLineState(), CAsrPpg::Recording);
    EXPECT_EQ(status(), "Recording...");
    EXPECT_EQ(button(CAsrPpg::IDC_RECORD)->text(), "&Stop");
    for (int id : {CAsrPpg::IDC_NEW, CAsrPpg::IDC_PLAY, CAsrPpg::IDC_DELETE_SYNONYM, CAsrPpg::IDC_DISCONNECT})
        EXPECT_FALSE(button(id)->isEnabled()) << id;
    // At least three polls show that the recording is really running before the second click on
    // the same button stops it.
    ASSERT_TRUE(waitUntil([&] { return received(kWaitRecord).size() >= 3; }));
    click(CAsrPpg::IDC_RECORD);
    EXPECT_EQ(asr().GetLineState(), CAsrPpg::HeldAfterRecording);
    EXPECT_EQ(status(), "Idle...");
    EXPECT_EQ(button(CAsrPpg::IDC_RECORD)->text(), "&Record");
    EXPECT_TRUE(hasPicture(2)) << "the new prompt is marked";

    // The held line plays it back without grabbing or dialling again.
    selectRow(2);
    ASSERT_TRUE(button(CAsrPpg::IDC_PLAY)->isEnabled());
    m_simulator->scriptLineResult("cg_waitForPlay", "Timeout", 2);
    click(CAsrPpg::IDC_PLAY);
    EXPECT_EQ(status(), "Playing...");
    // The play ends by itself once the scripted wait answers, and the line stays held for the next
    // step.
    ASSERT_TRUE(waitUntil([&] { return asr().GetLineState() == CAsrPpg::HeldAfterPlaying; }));
    EXPECT_EQ(status(), "Idle...");
    EXPECT_EQ(button(CAsrPpg::IDC_PLAY)->text(), "&Play");
    ASSERT_TRUE(button(CAsrPpg::IDC_DISCONNECT)->isEnabled());
    click(CAsrPpg::IDC_DISCONNECT);
    EXPECT_EQ(asr().GetLineState(), CAsrPpg::NoLine);

    // The play reuses the held line, so the log contains one grab and one dial for both the
    // recording and the play, and the line is freed only on Disconnect.
    EXPECT_EQ(lineLog(), (QStringList{kGrab, kDial, kInstructions, recordLine("Reception.vox"), kWaitRecord,
                                      "cg_stopRecord", playLine("Reception.vox"), kWaitPlay, kCollect, kFree}));
    EXPECT_TRUE(promptOnServer("Reception.vox"));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(AsrPage, ARecordingTheCallerEndsKeepsTheLineAndAPlayCanBeStopped)
{
    openAsr();
    dialFrom();
    // A recording wait answering Done stands for the caller ending the recording. The page keeps
    // the line and resets the button without any Stop.
    m_simulator->scriptLineResult("cg_waitForRecord", "Done");
    selectRow(2);
    click(CAsrPpg::IDC_RECORD);
    ASSERT_TRUE(waitUntil([&] { return asr().GetLineState() == CAsrPpg::HeldAfterRecording; }));
    EXPECT_EQ(button(CAsrPpg::IDC_RECORD)->text(), "&Record");

    m_simulator->scriptLineResult("cg_waitForPlay", "Timeout", 0);
    selectRow(1);
    click(CAsrPpg::IDC_PLAY);
    EXPECT_EQ(button(CAsrPpg::IDC_PLAY)->text(), "&Stop");
    ASSERT_TRUE(waitUntil([&] { return received(kWaitPlay).size() >= 2; }));
    // Stopping a play sends cg_stop, where stopping a recording sends cg_stopRecord.
    click(CAsrPpg::IDC_PLAY);
    EXPECT_EQ(asr().GetLineState(), CAsrPpg::HeldAfterPlaying);
    EXPECT_EQ(status(), "Idle...");
    EXPECT_EQ(lineLog(), (QStringList{kGrab, kDial, kInstructions, recordLine("Reception.vox"), kWaitRecord,
                                      kCollect, playLine("Front_Desk.vox"), kWaitPlay, "cg_stop"}));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

struct LineOutcome {
    const char *name;
    // Names the command whose scripted answer is result; the other commands answer as the
    // simulator's demo line does.
    const char *command; // the line command scripted to answer `result`
    const char *result;
    bool play;           // play Front Desk's prompt, else record Reception's
    const char *message;
    QStringList tail;    // the line's commands after the grab
};

class AsrLineOutcomes : public AsrPage, public testing::WithParamInterface<LineOutcome> {};

TEST_P(AsrLineOutcomes, ShowTheirMessageAndLetTheLineGo)
{
    const LineOutcome &outcome = GetParam();
    openAsr();
    dialFrom();
    // The scripted answer ends the step, and the page has to show an error box, let the line go
    // and restore the buttons.
    m_simulator->scriptLineResult(outcome.command, outcome.result);
    selectRow(outcome.play ? 1 : 2);
    m_boxes->answer(IDOK);
    click(outcome.play ? CAsrPpg::IDC_PLAY : CAsrPpg::IDC_RECORD);
    ASSERT_TRUE(waitUntil([&] { return !m_boxes->texts().isEmpty(); }));
    // The error box can appear before the line's release has run, so the test lets pending work
    // finish before it checks the state and the log.
    settle();
    EXPECT_EQ(m_boxes->texts(), QStringList{QString::fromUtf8(outcome.message)});
    EXPECT_EQ(m_boxes->transcript().front().type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(asr().GetLineState(), CAsrPpg::NoLine);
    EXPECT_EQ(button(CAsrPpg::IDC_RECORD)->text(), "&Record");
    EXPECT_EQ(button(CAsrPpg::IDC_PLAY)->text(), "&Play");
    EXPECT_EQ(status(), "");
    EXPECT_EQ(lineLog(), QStringList{kGrab} + outcome.tail);
    // Front Desk's prompt is never lost to a call that failed.
    EXPECT_TRUE(promptOnServer("Front_Desk.vox"));
}

// A failed dial or grab frees the line without any further step. A failure after the recording
// began also deletes the partly recorded file. When a wait is answered, the message has ". " and
// the answer word added to it, and that happens for an answer the page does not expect as well.
const LineOutcome kLineOutcomes[] = {
    {"BusyNumber", "cg_dial", "Busy", false, "That telephone number is busy. Please check the number and try again.",
     {kDial, kFree}},
    {"NoAnswer", "cg_dial", "Rna", false, "No answer was detected. Please check the number and try again.",
     {kDial, kFree}},
    {"NoRingback", "cg_dial", "NoRingback", true,
     "Could not detect ringback. The # may be invalid or the phone is unplugged.", {kDial, kFree}},
    {"LineRefused", "SCIMGrabLine", "Error", false,
     "The requested operation could not be completed. Please try again.", {kFree}},
    {"HangupBeforeRecording", "cg_playFile", "Hangup", false,
     "The telephone line was disconnected. Please try and re-establish the connection.", {kDial, kInstructions, kFree}},
    {"RecordingRefused", "cg_recordFileEx", "Error", false,
     "The requested operation could not be completed. Please try again.",
     {kDial, kInstructions, recordLine("Reception.vox"), "file delete " + kFolder + "Reception.vox", kFree}},
    {"HangupWhileRecording", "cg_waitForRecord", "Hangup", false,
     "The telephone line was disconnected. Please try and re-establish the connection.. Hangup",
     {kDial, kInstructions, recordLine("Reception.vox"), kWaitRecord, kCollect, "file delete " + kFolder + "Reception.vox",
      kFree}},
    {"ErrorWhilePlaying", "cg_waitForPlay", "Error", true,
     "The requested operation could not be completed. Please try again.. Error",
     {kDial, playLine("Front_Desk.vox"), kWaitPlay, kFree}},
    {"HangupWhilePlaying", "cg_waitForPlay", "Hangup", true,
     "The telephone line was disconnected. Please try and re-establish the connection.. Hangup",
     {kDial, playLine("Front_Desk.vox"), kWaitPlay, kFree}},
    // An answer the page does not know still ends the play: polling stops.
    {"UnknownAnswerWhilePlaying", "cg_waitForPlay", "Busy", true,
     "That telephone number is busy. Please check the number and try again.. Busy",
     {kDial, playLine("Front_Desk.vox"), kWaitPlay, kFree}},
    {"UnknownAnswerWhileRecording", "cg_waitForRecord", "Rna", false,
     "No answer was detected. Please check the number and try again.. Rna",
     {kDial, kInstructions, recordLine("Reception.vox"), kWaitRecord, kCollect, "file delete " + kFolder + "Reception.vox",
      kFree}},
};

INSTANTIATE_TEST_SUITE_P(Results, AsrLineOutcomes, testing::ValuesIn(kLineOutcomes),
                         [](const testing::TestParamInfo<LineOutcome> &info) { return info.param.name; });

// A step on the line that the server refuses, or whose answer the
// administrator stops waiting for: the box gives the server's reason, or says
// that it is not known whether the step was carried out; never the raw reply.
struct LineStepFailure {
    const char *name;
    const char *command;
    bool cancelled; // the answer held back and the wait cancelled, else refused
    bool play;      // play Front Desk's prompt, else record Reception's
    const char *message;
};

// gtest prints the case by its name alone instead of dumping the struct's bytes when an assertion
// fails.
void PrintTo(const LineStepFailure &c, std::ostream *out)
{
    *out << c.name;
}

// Shown when the administrator cancels the wait for a step's answer, because the step may still
// have been carried out on the server.
const char kNotKnown[] = "The wait for the answer was cancelled.\nIt is not known whether the server carried out the "
                         "telephone step. The line is let go.";
// Shown when the server refuses a step; the server's reason follows the general text on a line of
// its own.
const char kRefusedWithReason[] =
    "The requested operation could not be completed. Please try again.\nThe server's reason: no trunk is free";

const LineStepFailure kLineStepFailures[] = {
    {"DialRefused", "cg_dial", false, false, kRefusedWithReason},
    {"DialCancelled", "cg_dial", true, false, kNotKnown},
    {"InstructionsCancelled", "cg_playFile", true, false, kNotKnown},
    {"PlayCancelled", "cg_playFileEx", true, true, kNotKnown},
    {"PlayWaitRefused", "cg_waitForPlay", false, true, kRefusedWithReason},
};

class AsrLineStepFailures : public AsrPage, public testing::WithParamInterface<LineStepFailure> {};

TEST_P(AsrLineStepFailures, SayTheReasonOrThatTheOutcomeIsNotKnown)
{
    const LineStepFailure &c = GetParam();
    openAsr();
    dialFrom();
    selectRow(c.play ? 1 : 2);
    m_boxes->answer(IDOK);
    const QString command = QString::fromLatin1(c.command);
    // Stands in for the administrator at the wait notice, and counts how many notices it
    // cancelled.
    WaitNoticeCanceller administrator;
    if (c.cancelled) {
        // Cancels only the first notice that waits for this command's reply. A notice raised
        // later, such as one for the freeing of the line, is left to complete.
        administrator.OnlyTheFirstNoticeSaying(CServerWait::ReplyText(command.toLatin1()));
        // The command's reply is held back long enough for the wait notice to appear and be
        // cancelled.
        m_simulator->delayNextReply(6000, command);
    } else {
        m_simulator->failCommand(command, QStringLiteral("no trunk is free"));
    }
    click(c.play ? CAsrPpg::IDC_PLAY : CAsrPpg::IDC_RECORD);
    // The longer limit covers the held-back reply and the notice that appears before it.
    ASSERT_TRUE(waitUntil([&] { return !m_boxes->texts().isEmpty(); }, 30000));
    // Lifting the failure lets the commands after it answer normally, so the line can still be
    // freed.
    m_simulator->clearFailure(command);
    EXPECT_EQ(administrator.cancelled(), c.cancelled ? 1 : 0);
    EXPECT_EQ(m_boxes->texts(), QStringList{QString::fromUtf8(c.message)});
    ASSERT_TRUE(waitUntil([&] { return asr().GetLineState() == CAsrPpg::NoLine; }));
    // Whether the step was refused or cancelled, the line is freed exactly once.
    EXPECT_EQ(received("SCIMFreeLine").size(), 1);
    EXPECT_TRUE(promptOnServer("Front_Desk.vox"));
}

INSTANTIATE_TEST_SUITE_P(Steps, AsrLineStepFailures, testing::ValuesIn(kLineStepFailures),
                         [](const testing::TestParamInfo<LineStepFailure> &info) { return info.param.name; });

TEST_F(AsrPage, ABusyNumberKeepsTheOldPromptOfTheSynonym)
{
    openAsr();
    // The demo data answers this number as busy, so the dial fails before any recording begins.
    dialFrom("5550000"); // busy in the demo data
    selectRow(1);
    m_boxes->answer(IDOK);
    click(CAsrPpg::IDC_RECORD);
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"That telephone number is busy. Please check the number and try again."});
    EXPECT_EQ(asr().GetLineState(), CAsrPpg::NoLine);
    // No file is deleted, because the recording never started, so Front Desk keeps its old prompt
    // and its mark.
    EXPECT_TRUE(received("file delete").isEmpty());
    EXPECT_TRUE(promptOnServer("Front_Desk.vox"));
    EXPECT_TRUE(hasPicture(1));
}

TEST_F(AsrPage, RecordingWithoutAPhoneNumberAsksForOneAndDialsNothing)
{
    openAsr();
    dialFrom("");
    selectRow(2);
    // Two answers are queued, one for each of the two error boxes, the recording's and the play's.
    m_boxes->answer({IDOK, IDOK});
    click(CAsrPpg::IDC_RECORD);
    selectRow(1);
    click(CAsrPpg::IDC_PLAY);
    EXPECT_EQ(m_boxes->texts(),
              (QStringList{"Please enter phone # before recording...", "Please enter phone # before playing..."}));
    EXPECT_EQ(m_boxes->transcript().front().type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_TRUE(lineLog().isEmpty());
}

TEST_F(AsrPage, ThePhoneNumberTakesDiallingCharactersOnlyAndIsRemembered)
{
    openAsr();
    // Only digits, "*", "#" and "," are kept, so "555-12;34[x] *#,9" becomes "5551234*#,9". The
    // filtered number is also saved to the registry for the next session.
    dialFrom("555-12;34[x] *#,9");
    EXPECT_EQ(asr().GetDlgItemText(CAsrPpg::IDC_PHONE), "5551234*#,9");
    EXPECT_EQ(CProfile::inRegistry("Verbanta", "Admin").GetProfileString("Settings", "Phone"), "5551234*#,9");

    // A number stored elsewhere that could carry a command is never dialled.
    CProfile::inRegistry("Verbanta", "Admin").WriteProfileString("Settings", "Phone", "1 [file delete x]");
    // The number is written straight to the registry, so it never passes the field's filter; the
    // field shows it unchanged after the reopen.
    openAsr();
    EXPECT_EQ(asr().GetDlgItemText(CAsrPpg::IDC_PHONE), "1 [file delete x]");
    selectRow(2);
    m_boxes->answer(IDOK);
    // The number is checked again at the moment it would be dialled, and a number with other
    // characters stops the call before any line command is sent.
    click(CAsrPpg::IDC_RECORD);
    EXPECT_EQ(m_boxes->texts(), QStringList{"The phone # \"1 [file delete x]\" can not be dialled: use only the "
                                            "digits 0-9, \"*\", \"#\" and \",\"."});
    EXPECT_TRUE(lineLog().isEmpty());
}

TEST_F(AsrPage, APromptFolderWithABlankGoesAsOneWord)
{
    const QString folder = "C:/Program Files/Verbanta/tcl/asr_aa_data/prompts/";
    // Seeds a library path with a blank and puts both prompt files under the derived folder, so
    // the lookups and the line commands have to carry that path braced as one word.
    m_simulator->seed("var sys_tcl_library_path {C:/Program Files/Verbanta/tcl}\n"
                      "serverfile {" + folder + "Front_Desk.vox}\nserverfile {" + folder + "record_synonyms.VOX}");
    openAsr();
    EXPECT_EQ(received("file exists"), (QStringList{"file exists {" + folder + "Front_Desk.vox}",
                                                     "file exists {" + folder + "Reception.vox}"}));
    EXPECT_TRUE(hasPicture(1));
    dialFrom();
    m_simulator->scriptLineResult("cg_waitForRecord", "Done");
    selectRow(2);
    click(CAsrPpg::IDC_RECORD);
    ASSERT_TRUE(waitUntil([&] { return asr().GetLineState() == CAsrPpg::HeldAfterRecording; }));
    EXPECT_TRUE(received("cg_playFile").contains("cg_playFile {" + folder + "record_synonyms.VOX} 1"));
    EXPECT_TRUE(received("cg_recordFileEx").contains("cg_recordFileEx {" + folder + "Reception.vox} 0 0 5"));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(AsrPage, AServerWithoutAPromptFolderMarksNothingAndRecordsNothing)
{
    // Removing the variable leaves the page with no prompt folder. It then looks up no prompts and
    // refuses Record with its own message.
    m_simulator->seed("script {unset -nocomplain ::sys_tcl_library_path}");
    openAsr();
    EXPECT_TRUE(received("file exists").isEmpty());
    EXPECT_FALSE(hasPicture(1));
    dialFrom();
    selectRow(2);
    m_boxes->answer(IDOK);
    click(CAsrPpg::IDC_RECORD);
    EXPECT_EQ(m_boxes->texts(), QStringList{"The server did not tell where its prompts are "
                                            "(sys_tcl_library_path), so no prompt can be recorded or played."});
    EXPECT_TRUE(lineLog().isEmpty());
}

TEST_F(AsrPage, TheLineIsLetGoWhenAnotherBoxLoads)
{
    openAsr();
    dialFrom();
    selectRow(2);
    click(CAsrPpg::IDC_RECORD);
    ASSERT_EQ(asr().GetLineState(), CAsrPpg::Recording);
    // Typing another box number while the recording runs loads box 106. The load stops the
    // recording and frees the line before the new box shows.
    type(CInhPropertyPg::IDC_MAILBOX_NUMBER, "106");
    ASSERT_TRUE(waitUntil([&] { return asr().GetMailboxNumber() == 106; }));
    EXPECT_EQ(asr().GetLineState(), CAsrPpg::NoLine);
    const QStringList log = lineLog();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"cg_stopRecord", kFree}));
}

TEST_F(AsrPage, TheLineIsLetGoWhenTheSheetCloses)
{
    openAsr();
    dialFrom();
    // With this script the play keeps polling, so the play is still running when the sheet closes.
    m_simulator->scriptLineResult("cg_waitForPlay", "Timeout", 0);
    selectRow(1);
    click(CAsrPpg::IDC_PLAY);
    ASSERT_EQ(asr().GetLineState(), CAsrPpg::Playing);
    m_sheet->close();
    const QStringList log = lineLog();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"cg_stop", kFree}));
    // After the log is cleared, destroying the sheet must send no second release of the line.
    m_simulator->clearLog();
    m_sheet.reset();
    EXPECT_TRUE(lineLog().isEmpty()) << "let go once";
}

TEST_F(AsrPage, ClosingTheEditorWindowLetsTheLineGoBeforeItsSessionEnds)
{
    QWidget desktop;
    auto *area = new QMdiArea(&desktop);
    desktop.resize(1000, 900);
    area->resize(1000, 900);
    desktop.show();
    // The services are copied so that the lambda below can hold them by value, independent of the
    // fixture's member.
    const CMailboxPageServices services = m_services;
    CAdminTemplate editors(area, *m_session, login(), [services] {
        // An account for which every box number passes its check, so box 104 opens without being
        // refused.
        CAdminDoc::Account account{[](long) { return true; }, true};
        account.pages = [services](CMailboxPps &sheet) { return CMailboxPages::Make(sheet, services); };
        return std::make_unique<CAdminDoc>(account);
    });
    // Opens box 104 through the editor window's own document and frame, unlike the fixture, which
    // opens a sheet directly.
    ASSERT_NE(editors.OpenUAListDocument({104}), nullptr);
    CMailboxPps *sheet = editors.LastFrame()->GetActiveView()->Sheet();
    ASSERT_TRUE(waitUntil([&] { return sheet->ShownNumber() == 104; }));
    auto *tabs = sheet->findChild<QTabWidget *>();
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(sheet->GetPageCount() - 1).center());
    auto *page = dynamic_cast<CAsrPpg *>(sheet->GetActivePage());
    ASSERT_NE(page, nullptr);
    // The page has loaded once it shows box 104 with both demo synonyms. Only then does the row
    // click select Reception.
    ASSERT_TRUE(waitUntil([&] { return page->GetMailboxNumber() == 104 && page->Synonyms().size() == 2; }));
    page->GetDlgItem<QLineEdit>(CAsrPpg::IDC_PHONE)->setText("5551234");
    const QRect row = page->Grid()->visualItemRect(page->Grid()->item(1, 0));
    QTest::mouseClick(page->Grid()->viewport(), Qt::LeftButton, {}, row.center());
    // The log is cleared so that only this recording's line commands, and the release forced by
    // the close, are compared.
    m_simulator->clearLog();
    QTest::mouseClick(page->GetDlgItem<QPushButton>(CAsrPpg::IDC_RECORD), Qt::LeftButton);
    ASSERT_EQ(page->GetLineState(), CAsrPpg::Recording);
    // Closing the frame has to stop the recording and free the line while the session can still
    // send commands.
    editors.LastFrame()->close();
    const QStringList log = lineLog();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"cg_stopRecord", kFree}));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(AsrPage, TheLineIsLetGoWhenThePageIsHidden)
{
    openAsr();
    dialFrom();
    selectRow(2);
    click(CAsrPpg::IDC_RECORD);
    auto *tabs = m_sheet->findChild<QTabWidget *>();
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    // The release comes through the event loop after the tab change, so the test waits for exactly
    // one SCIMFreeLine.
    ASSERT_TRUE(waitUntil([&] { return received(kFree).size() == 1; }));
    EXPECT_EQ(lineLog().mid(lineLog().size() - 2), (QStringList{"cg_stopRecord", kFree}));
}

TEST_F(AsrPage, SynonymsGoBackAsAWellFormedList)
{
    // A synonym stored by another program with a brace in it.
    const QString stored = TclWord(QStringLiteral("x}y")) + " {Front Desk} ";
    // The synonym list is stored with force, and TclWord braces the text containing the lone "}",
    // so the box starts with a synonym the page's own check would refuse.
    ASSERT_FALSE(m_session->Execute("UpdateUA 104 WithForce &ASR_Alias_List " + TclWord(stored)).IsRefused());
    openAsr();
    EXPECT_EQ(asr().Synonyms(), (QStringList{"x}y", "Front Desk"}));
    selectRow(2);
    click(CAsrPpg::IDC_DELETE_SYNONYM);
    apply();
    // After Front Desk is deleted, the remaining synonym goes back with its brace escaped as x\}y,
    // keeping the sent list well formed.
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 104 2 &ASR_Alias_List {x\\}y } "});
    const QStringList back = *CTclList().SplitList(m_session->Execute("GetUA 104 &ASR_Alias_List").ServerText());
    // The GetUA reply splits into four words, with the synonym list at index 3. That list has to
    // parse back to the single synonym "x}y".
    ASSERT_EQ(back.size(), 4);
    const QStringList synonyms = *CTclList().SplitList(back.at(3));
    EXPECT_EQ(synonyms, QStringList{"x}y"});
}

} // namespace
