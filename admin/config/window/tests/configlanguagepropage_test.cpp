// The Language page in the configuration sheet against the simulator's
// site configuration, and the Element Values dialog it edits lists with:
// what the grids show, prompt files checked on the server, the languages
// in use checked against the server's table, and the exact lines the
// write-back sends.
#include "admin/config/window/configlanguagepropage.h"
#include "admin/config/dialogs/addlistelementdlg.h"
#include "admin/config/dialogs/elementvaluesdlg.h"
#include "admin/config/window/tests/configpagetestbase.h"

#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/waitnotice.h"
#include "admin/widgets/spreadsheetex.h"

#include <QTimer>

#include <optional>

namespace {

// Clicks once the current step is over, so the dialog the click opens is
// the script's next step.
template <class Dialog> void clickLater(Dialog *dialog, int id)
{
    // With the dialog as the context object, Qt drops the queued click if the dialog is destroyed
    // first.
    QTimer::singleShot(0, dialog, [dialog, id] { ConfigPageTestBase::click(dialog, id); });
}

// Fixture that opens the sheet on the Language page. It holds the grid of languages with their
// prompt files and the grid of languages in use.
class LanguagePageTest : public ConfigPageTestBase {
protected:
    void SetUp() override
    {
        ConfigPageTestBase::SetUp();
        // These are the files the server reports as present; is_valid_file checks typed prompt
        // files against them. One name contains a blank.
        m_server->seed("serverfile english.pmt\nserverfile french2.pmt\nserverfile {english 2.pmt}");
        // The subclass hook runs before reconnecting, so anything it seeds is in place when the
        // sheet reads the configuration.
        beforeOpening();
        reconnect();
        openSheet(CConfigPropSheet::ID_CONFIG_LANGUAGE);
        m_page = m_sheet->FindPage<CConfigLanguagePropPage>();
        ASSERT_NE(m_page, nullptr);
        ASSERT_EQ(m_sheet->GetActivePage(), m_page);
        m_available = m_page->GetDlgItem<CSpreadSheetEx>(CConfigLanguagePropPage::IDC_AVAILABLE_GRID);
        m_inUse = m_page->GetDlgItem<CSpreadSheetEx>(CConfigLanguagePropPage::IDC_IN_USE_GRID);
        ASSERT_NE(m_available, nullptr);
        ASSERT_NE(m_inUse, nullptr);
    }
    // Takes column and row from 1, as cell() does, and turns them into the model's zero-based
    // index.
    void doubleClick(int col, int row)
    {
        const QRect cell = m_available->visualRect(m_available->model()->index(row - 1, col - 1));
        // The first press on the grid makes the cell current; the double
        // click then acts on it.
        QTest::mouseClick(m_available->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(m_available->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The Element Values dialog gets `element` added (before the active
    // row, the first as it opens) and is closed with OK.
    void addThroughDialog(const QString &element)
    {
        m_dialogs.on<CElementValuesDlg>([](CElementValuesDlg *dialog) { clickLater(dialog, CElementValuesDlg::IDC_ADD); });
        m_dialogs.on<CAddListElementDlg>([element](CAddListElementDlg *dialog) {
            auto *edit = dialog->GetDlgItem<QLineEdit>(CAddListElementDlg::IDC_ELEMENT);
            EXPECT_FALSE(dialog->GetDlgItem(IDOK)->isEnabled());
            QTest::keyClicks(edit, element);
            click(dialog, IDOK);
        });
        m_dialogs.on<CElementValuesDlg>([](CElementValuesDlg *dialog) { click(dialog, IDOK); });
    }
    // The Element Values dialog's cells emptied and `elements` typed in.
    void replaceThroughDialog(const QStringList &elements)
    {
        m_dialogs.on<CElementValuesDlg>([elements](CElementValuesDlg *dialog) {
            auto *grid = dialog->GetDlgItem<CSpreadSheet>(CElementValuesDlg::IDC_GRID);
            // Setting the row count to 0 and then to the new size empties every cell. With an
            // empty list the dialog closes with no elements.
            grid->SetMaxRows(0);
            grid->SetMaxRows(int(elements.size()));
            for (int row = 1; row <= elements.size(); ++row)
                typeIntoCell(grid, 1, row, elements[row - 1]);
            click(dialog, IDOK);
        });
    }
    // Seeds what a test's server holds besides the site configuration.
    virtual void beforeOpening() {}
    // The member pointer picks which depot text is returned after saving, for example
    // &CConfigDepot::m_promptFiles.
    QString saved(QString CConfigDepot::*text)
    {
        m_page->SaveToDepot();
        return depot().*text;
    }

    CConfigLanguagePropPage *m_page = nullptr;
    CSpreadSheetEx *m_available = nullptr;
    CSpreadSheetEx *m_inUse = nullptr;
};

TEST_F(LanguagePageTest, ShowsEveryLanguageAndThoseInUse)
{
    // The four languages come from the site configuration, with the name in column 1 and the
    // prompt file in column 2.
    ASSERT_EQ(m_available->rowCount(), 4);
    const char *expected[][2] = {
        {"English", "english.pmt"}, {"German", "german.pmt"}, {"French", "french.pmt"}, {"Spanish", "spanish.pmt"}};
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(cell(m_available, 1, row), expected[row - 1][0]);
        EXPECT_EQ(cell(m_available, 2, row), expected[row - 1][1]);
    }
    ASSERT_EQ(m_inUse->rowCount(), 3);
    EXPECT_EQ(cell(m_inUse, 1, 0), "Configured\nLanguage");
    EXPECT_EQ(cell(m_inUse, 1, 2), "German");
    // Each in-use pair is a file and its language id: English 0, German 3, French 1.
    EXPECT_EQ(saved(&CConfigDepot::m_promptFiles), "{english.pmt 0} {german.pmt 3} {french.pmt 1}");
    screenshot(m_window.get(), "config-language-page.png");
}

TEST_F(LanguagePageTest, AddedPromptFilesAreWrittenBackWithTheLanguagesId)
{
    addThroughDialog("english 2.pmt");
    // Double-clicking English's file cell opens the Element Values dialog that the queued handlers
    // drive.
    doubleClick(2, 1);
    EXPECT_EQ(m_dialogs.pending(), 0);
    // The new file stands before the active one, the first.
    EXPECT_EQ(cell(m_available, 2, 1), "{english 2.pmt} english.pmt");
    EXPECT_TRUE(m_sheet->IsApplyEnabled());

    const QStringList sent = apply();
    // The new file takes English's id 0 and comes first, followed by the existing pairs.
    EXPECT_TRUE(sent.contains("ConfigSetString sys_prompt_files "
                              "{{{english 2.pmt} 0} {english.pmt 0} {german.pmt 3} {french.pmt 1}} 1\r\n"))
        << sent.join("|").toStdString();
    // Only English's entry changes; the others stay in the server's order
    // and spelling, German with both its files.
    EXPECT_TRUE(sent.contains("ConfigSetString sys_language_table {{English {{english 2.pmt} 0} {english.pmt 0}} "
                              "{French {french.pmt 1}}  {Spanish {spanish.pmt 2}} "
                              "{German {german.pmt 3} {german2.pmt 3}}} 1\r\n"))
        << sent.join("|").toStdString();
}

TEST_F(LanguagePageTest, PromptFilesWhoseFirstFileTheServerLacksAreRefused)
{
    // Two boxes are expected, one for the missing first file and one for the empty list.
    m_boxes->answer({IDOK, IDOK});
    replaceThroughDialog({"missing.pmt", "french2.pmt"});
    doubleClick(2, 3);
    replaceThroughDialog({});
    doubleClick(2, 3);
    EXPECT_EQ(m_boxes->texts(),
              (QStringList{"There is no such file on the server, changing to previous saved value!",
                           "There must be one prompt file for the language, changing to previous saved value!"}));
    // After both refusals, French's cell shows its previous value and the page is not modified.
    EXPECT_EQ(cell(m_available, 2, 3), "french.pmt");
    EXPECT_FALSE(m_page->IsModified());

    // Only the first file is checked: missing.pmt in second place is accepted.
    replaceThroughDialog({"french2.pmt", "missing.pmt"});
    doubleClick(2, 3);
    EXPECT_EQ(cell(m_available, 2, 3), "french2.pmt missing.pmt");
    // The last file check asked only about french2.pmt, in braces.
    EXPECT_EQ(commands().filter("is_valid_file").last(), "is_valid_file {french2.pmt}");
}

TEST_F(LanguagePageTest, ConfiguringALanguageTheServerLacksKeepsTheOldOnes)
{
    m_boxes->answer(IDOK);
    // Klingon is not in the server's table, so the whole configured list is refused.
    replaceThroughDialog({"English", "Klingon"});
    click(m_page, CConfigLanguagePropPage::IDC_CONFIGURE);
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"Invalid language entered, changing to previous saved value.\nOnly following languages are "
                          "allowed:\nEnglish French Spanish German "});
    EXPECT_EQ(m_inUse->rowCount(), 3);
    EXPECT_FALSE(m_page->IsModified());
}

// The choice is checked against the server's table, read first: a read
// that the server refuses, or whose wait is cancelled, is said as such
// before anything can be typed (never taken for an empty table, against
// which every language in use would be unknown), and the languages in use
// stay as they are.
TEST_F(LanguagePageTest, ATableReadWithoutAnAnswerIsSaidBeforeTheChoiceAndChangesNothing)
{
    struct Case {
        const char *name;
        // held makes the server delay its answer so that the wait can be cancelled; otherwise the
        // server answers with an error.
        bool held; // else refused
        const char *told;
    };
    const Case cases[] = {
        {"refused", false,
         "The server's language table could not be read.\nThe server's reason: the table is being rebuilt\nThe "
         "languages in use were not changed."},
        {"cancelled", true,
         "The server's language table could not be read: The wait for the answer was cancelled.\nThe languages in "
         "use were not changed."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared so that each case checks only the single table read it triggers.
        m_server->clearLog();
        std::optional<WaitNoticeCanceller> administrator;
        if (c.held) {
            // The server's answer to set is removed and the next reply is delayed by 20000 ms. The
            // canceller cancels only the first wait notice with this text.
            m_server->clearAnswer(QStringLiteral("set"));
            m_server->delayNextReply(20000, QStringLiteral("set"));
            administrator.emplace();
            administrator->OnlyTheFirstNoticeSaying(QStringLiteral("Waiting for the server to answer \"set\"\u2026"));
        } else {
            // The refusal's reason is taken into the message the administrator is shown.
            m_server->answerCommand(QStringLiteral("set"), QStringLiteral("set !ERROR {the table is being rebuilt}"));
        }
        m_boxes->answer(IDOK);
        click(m_page, CConfigLanguagePropPage::IDC_CONFIGURE);
        if (administrator) {
            // Exactly one wait notice was cancelled in the held case.
            EXPECT_EQ(administrator->cancelled(), 1);
        }
        EXPECT_EQ(m_boxes->texts().last(), QString::fromUtf8(c.told));
        EXPECT_EQ(m_dialogs.pending(), 0);
        EXPECT_EQ(m_inUse->rowCount(), 3);
        EXPECT_FALSE(m_page->IsModified());
        // The session still completes a round trip after the case.
        ASSERT_TRUE(RoundTrip(*m_session));
        EXPECT_EQ(commands(), QStringList{"set sys_language_table\r\n"});
    }
    // One box per case, and no other box.
    EXPECT_EQ(m_boxes->texts().size(), 2);
}

TEST_F(LanguagePageTest, TheLanguagesInUseAreWrittenInTheirNewOrder)
{
    // French is put before English; the page ends with two in-use rows in that order.
    replaceThroughDialog({"French", "English"});
    click(m_page, CConfigLanguagePropPage::IDC_CONFIGURE);
    ASSERT_EQ(m_inUse->rowCount(), 2);
    EXPECT_EQ(cell(m_inUse, 1, 1), "French");
    const QStringList sent = apply();
    // The prompt files follow the new order, each with its own language id.
    EXPECT_TRUE(sent.contains("ConfigSetString sys_prompt_files {{french.pmt 1} {english.pmt 0}} 1\r\n"))
        << sent.join("|").toStdString();
}

TEST_F(LanguagePageTest, ALanguageWithoutAnIdOnTheServerChangesNothing)
{
    replaceThroughDialog({"French", "English"});
    click(m_page, CConfigLanguagePropPage::IDC_CONFIGURE);
    // The server's table loses French meanwhile.
    ASSERT_TRUE(
        m_session->Execute("set sys_language_table {{English {english.pmt 0}} {Spanish {spanish.pmt 2}}}")
            .IsAnswered());
    // The box about the missing id is answered with OK.
    const QStringList sent = apply({IDOK});
    EXPECT_TRUE(m_boxes->texts().contains("Cannot update Language since Language ID is not defined."));
    EXPECT_TRUE(sent.filter("sys_prompt_files").isEmpty()) << sent.join("|").toStdString();
    // Nothing about prompt files is sent, and the depot keeps the list it was opened with.
    EXPECT_EQ(depot().m_promptFiles, "{english.pmt 0} {german.pmt 3} {french.pmt 1}");
}

// The site's language texts as a server may spell them.
class OddlySpelledLanguagesTest : public LanguagePageTest {
protected:
    // Seeds both texts with tabs, doubled blanks, quoted elements and an extra word in Spanish's
    // entry.
    void beforeOpening() override
    {
        m_server->seed("var sys_prompt_files {{english.pmt 0}  {german.pmt 3}\t\"french.pmt 1\"}\n"
                       "var sys_language_table {{English {english.pmt 0}}\t \"French {french.pmt 1}\"  "
                       "{Spanish {spanish.pmt 2} more}  {German {german.pmt 3} {german2.pmt 3}} }");
    }
};

TEST_F(OddlySpelledLanguagesTest, AFileAddedToOneLanguageChangesOnlyItsEntry)
{
    addThroughDialog("english 2.pmt");
    doubleClick(2, 1);
    EXPECT_EQ(m_dialogs.pending(), 0);
    const QStringList sent = apply();
    // Only English's entry is rewritten. The tab, the quotes, the doubled blanks and "more" in the
    // other entries are kept character for character.
    EXPECT_TRUE(sent.contains("ConfigSetString sys_language_table {{English {{english 2.pmt} 0} {english.pmt 0}}\t "
                              "\"French {french.pmt 1}\"  {Spanish {spanish.pmt 2} more}  "
                              "{German {german.pmt 3} {german2.pmt 3}} } 1\r\n"))
        << sent.join("|").toStdString();
    // The pairs in use come in a new order: joined anew, each kept pair in
    // the server's word.
    EXPECT_TRUE(sent.contains("ConfigSetString sys_prompt_files "
                              "{{{english 2.pmt} 0} {english.pmt 0} {german.pmt 3} \"french.pmt 1\"} 1\r\n"))
        << sent.join("|").toStdString();
}

class UnreadableLanguageTableTest : public LanguagePageTest {
protected:
    // The escaped brace makes the seeded table text fail to parse as a Tcl list. Its box appears
    // as the sheet opens, so OK is queued before opening.
    void beforeOpening() override
    {
        m_server->seed("var sys_language_table \"{English {english.pmt 0}} \\{broken\"");
        m_boxes->answer(IDOK);
    }
};

TEST_F(UnreadableLanguageTableTest, IsSaidToBeUnreadableAndNeitherTextIsEdited)
{
    const QString told = QStringLiteral("The value of sys_language_table is not a Tcl list, so its elements cannot be "
                                        "shown or changed here:\n{English {english.pmt 0}} {broken\nIt is kept as the "
                                        "server holds it. Correct it in System Parameters.");
    EXPECT_EQ(m_boxes->texts(), QStringList{told});
    // Configure is disabled because the table cannot be parsed.
    EXPECT_FALSE(m_page->GetDlgItem(CConfigLanguagePropPage::IDC_CONFIGURE)->isEnabled());
    m_boxes->answer(IDOK);
    // A double-click on a prompt-file cell repeats the same message instead of opening the dialog.
    doubleClick(2, 1);
    EXPECT_EQ(m_boxes->texts(), (QStringList{told, told}));
    EXPECT_FALSE(m_page->IsModified());
    // Both texts are saved exactly as the server holds them.
    EXPECT_EQ(saved(&CConfigDepot::m_languageTable), "{English {english.pmt 0}} {broken");
    EXPECT_EQ(saved(&CConfigDepot::m_promptFiles), "{english.pmt 0} {german.pmt 3} {french.pmt 1}");
}

// --- the Element Values dialog -----------------------------------------------------------

class ElementValuesDlgTest : public ConfigPageTestBase {};

TEST_F(ElementValuesDlgTest, ElementsWithBlanksAndBracesComeBackAsTheyWere)
{
    // The inputs cover nested braces, escaped braces and backslashes, an empty list, and blanks at
    // the ends and between quoted elements. Each must come back from OK character for character.
    for (const char *in : {"a {b c}", "a b", "x\\{y z\\\\", "", " a  \"b c\"  {} "}) {
        CElementValuesDlg dialog(nullptr, in);
        // The handler presses OK at once, so nothing in the dialog is edited.
        m_dialogs.on<CElementValuesDlg>([](CElementValuesDlg *d) { ConfigPageTestBase::click(d, IDOK); });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_strList, QString::fromUtf8(in));
    }
}

TEST_F(ElementValuesDlgTest, MovesEmptiedCellsAndTheEnds)
{
    CElementValuesDlg dialog(nullptr, "a b c");
    m_dialogs.on<CElementValuesDlg>([](CElementValuesDlg *d) {
        auto *grid = d->GetDlgItem<CSpreadSheet>(CElementValuesDlg::IDC_GRID);
        // Starting from a b c: Up on the first row and Down on the last row change nothing. Up on
        // c then gives a c b. Emptying the first cell drops a, which leaves "c b".
        grid->setCurrentCell(0, 0);
        ConfigPageTestBase::click(d, CElementValuesDlg::IDC_MOVE_UP);
        grid->setCurrentCell(2, 0);
        ConfigPageTestBase::click(d, CElementValuesDlg::IDC_MOVE_DOWN);
        ConfigPageTestBase::click(d, CElementValuesDlg::IDC_MOVE_UP);
        ConfigPageTestBase::typeIntoCell(grid, 1, 1, "");
        // Pending events are processed so the grid is up to date for the screenshot.
        QApplication::processEvents();
        ConfigPageTestBase::screenshot(d, "config-element-values.png");
        ConfigPageTestBase::click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strList, "c b");
}

} // namespace
