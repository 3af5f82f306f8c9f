// The Answer Methods page in the configuration sheet against the
// simulator's site configuration: what the grid shows, names, greetings,
// rings and groups typed into its cells, a missing greeting user agent
// created through the maintenance tools, Add and Remove clicked, and the
// exact lines the write-back sends.
#include "admin/config/window/configanswermethodspropage.h"
#include "admin/config/window/configintegrationpropage.h"
#include "admin/config/window/configivrhostspropage.h"
#include "admin/config/dialogs/addanswermethoddlg.h"
#include "admin/config/dialogs/creategreetinguadlg.h"
#include "admin/config/window/tests/configpagetestbase.h"
#include "admin/config/window/voiceportsppg.h"

#include "admin/uatools/ranges/createprogressdlg.h"
#include "admin/widgets/spreadsheetex.h"

#include <QRegularExpression>

namespace {

// Fixture that opens the configuration sheet on the Answer Methods page and keeps the page, its
// grid and the Voice Ports page for every test. Grid cells are addressed as column then row:
// column 1 is the name, 2 the greeting, 3 the rings and 4 the group, with one row per method and
// row 0 for the headers.
class AnswerMethodsPageTest : public ConfigPageTestBase {
protected:
    void SetUp() override
    {
        ConfigPageTestBase::SetUp();
        // The sheet is opened on this page, so it is the active page and its grid exists before
        // any test reads a cell.
        openSheet(CConfigPropSheet::ID_CONFIG_ANSWER_METHODS);
        m_page = m_sheet->FindPage<CConfigAnswerMethodsPropPage>();
        ASSERT_NE(m_page, nullptr);
        ASSERT_EQ(m_sheet->GetActivePage(), m_page);
        m_grid = m_page->GetDlgItem<CSpreadSheetEx>(CConfigAnswerMethodsPropPage::IDC_GRID);
        ASSERT_NE(m_grid, nullptr);
        // The Voice Ports page is found even though it is never shown; portsUsing reads its port
        // data without its window.
        m_ports = m_sheet->FindPage<CVoicePortsPpg>();
        ASSERT_NE(m_ports, nullptr);
    }
    // Saves the grid into the depot and returns the depot's answer-method text, so a test sees
    // exactly what a write-back would take from the page.
    QString savedList()
    {
        m_page->SaveToDepot();
        return depot().m_answerMethods;
    }
    // The ports whose answer method is `name`.
    int portsUsing(const QString &name) const
    {
        // Ports are numbered from 1 to PortCount; each matching port adds the bool as 1.
        int count = 0;
        for (int n = 1; n <= m_ports->PortCount(); ++n)
            count += m_ports->Port(n).answerMethod == name;
        return count;
    }
    // One dialog handler is queued per name before Add is clicked once. A refused name brings the
    // dialog back, and the next handler answers it. A pending count of zero afterwards shows every
    // queued handler ran.
    void addMethod(const QStringList &typedNames)
    {
        for (const QString &name : typedNames)
            m_dialogs.on<CAddAnswerMethodDlg>([name](CAddAnswerMethodDlg *dialog) {
                auto *edit = dialog->GetDlgItem<QLineEdit>(CAddAnswerMethodDlg::IDC_NAME);
                // Selecting all and pressing Backspace empties whatever the dialog suggests, so
                // only the typed name is left.
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Backspace);
                QTest::keyClicks(edit, name);
                click(dialog, IDOK);
            });
        click(m_page, CConfigAnswerMethodsPropPage::IDC_ADD);
        EXPECT_EQ(m_dialogs.pending(), 0);
    }

    CConfigAnswerMethodsPropPage *m_page = nullptr;
    CVoicePortsPpg *m_ports = nullptr;
    CSpreadSheetEx *m_grid = nullptr;
    // The list the page is expected to hold when it opens: six entries of {Name {greeting rings
    // group}}. The tests derive expected write-backs from it by replacing text, for example "{Day
    // " with "{Good_day ", which matches only the Day entry.
    const QString m_list = "{Day {997 4 PBX01}} {Night {997 2 PBX01}} {Weekend {2000 2 PBX02}} "
                           "{Sales {2000 4 PBX03}} {Support {2100 3 PBX04}} {Fax {2100 1 PBX05}}";
};

TEST_F(AnswerMethodsPageTest, ShowsEveryMethodWithItsGreetingRingsAndGroup)
{
    ASSERT_EQ(m_grid->rowCount(), 6);
    // Header cells sit in row 0 and carry line breaks within the title.
    EXPECT_EQ(cell(m_grid, 1, 0), "Answer Method\nName");
    EXPECT_EQ(cell(m_grid, 4, 0), "Telephone System\nIntegration Name");
    EXPECT_EQ(cell(m_grid, 1, 3), "Weekend");
    EXPECT_EQ(cell(m_grid, 2, 3), "2000");
    EXPECT_EQ(cell(m_grid, 3, 3), "2");
    EXPECT_EQ(cell(m_grid, 4, 3), "PBX02");
    // With the current cell in the greeting column, the combo list holds each greeting used in the
    // list once, tab-separated.
    m_grid->SetCol(2);
    m_grid->SetRow(1);
    EXPECT_EQ(m_grid->GetTypeComboBoxList(), "997\t2000\t2100");
    m_grid->SetCol(4);
    EXPECT_EQ(m_grid->GetTypeComboBoxCount(), 20) << "the integration groups";
    // Remove starts disabled; the removal tests click a cell before they press it.
    EXPECT_FALSE(m_page->GetDlgItem<QAbstractButton>(CConfigAnswerMethodsPropPage::IDC_REMOVE)->isEnabled());
    // An untouched page writes back exactly the list it read.
    EXPECT_EQ(savedList(), m_list);
    screenshot(m_window.get(), "config-answermethods-page.png");
}

TEST_F(AnswerMethodsPageTest, ARenamedMethodIsRenamedOnItsPortsAndWrittenBack)
{
    const int dayPorts = portsUsing("Day");
    ASSERT_GT(dayPorts, 0);
    // A blank in the typed name becomes an underscore: "Good day" is stored as "Good_day".
    typeIntoCell(m_grid, 1, 1, "Good day");
    EXPECT_EQ(cell(m_grid, 1, 1), "Good_day");
    // Every port that used Day now uses the new name, and none keeps the old one.
    EXPECT_EQ(portsUsing("Good_day"), dayPorts);
    EXPECT_EQ(portsUsing("Day"), 0);

    // The user went on to another page: the Voice Ports page, never shown,
    // still takes up the new name before the write-back.
    m_sheet->SetActivePage(m_sheet->FindPage<CConfigIvrHostsPropPage>());
    ASSERT_FALSE(m_ports->HasWindow());
    // The method list and the port lines leave in one command.
    const QStringList sent = apply();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains(checkedSet("answer_method_list", "{" + QString(m_list).replace("{Day ", "{Good_day ") + "}")))
        << sent[0].toStdString();
    // Port 6 answered with Day (6 % 6 == 0).
    EXPECT_TRUE(sent[0].contains(checkedSet("Line6", "{2006 Good_day}"))) << sent[0].toStdString();
    // The server stores the list without the outer braces the set command wraps it in.
    EXPECT_EQ(serverValue("answer_method_list"), QString(m_list).replace("{Day ", "{Good_day "));
}

TEST_F(AnswerMethodsPageTest, ARefusedListIsToldWithThePortLinesTheServerStored)
{
    const int dayPorts = portsUsing("Day");
    // Only answer_method_list is refused; the port lines in the same update are still stored.
    m_server->refuseVariable("answer_method_list");
    typeIntoCell(m_grid, 1, 1, "Morning");
    // The error box the write-back raises is answered with OK.
    const QStringList sent = apply({IDOK});
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains(checkedSet("Line6", "{2006 Morning}"))) << sent[0].toStdString();
    EXPECT_TRUE(sent[0].contains(
        checkedSet("answer_method_list", "{" + QString(m_list).replace("{Day ", "{Morning ") + "}")));
    // The port line is stored while the list keeps its old value.
    EXPECT_EQ(serverValue("Line6"), "2006 Morning");
    EXPECT_EQ(serverValue("answer_method_list"), m_list);
    ASSERT_EQ(m_boxes->texts().size(), 2);
    const QString told = m_boxes->texts()[1];
    EXPECT_TRUE(told.startsWith("Server reported error while updating configuration 'answer_method_list'.\n\n"
                                "Not stored: answer_method_list.\nStored: Line"))
        << told.toStdString();
    // The message names one LineN per port that used Day, exactly the lines that were stored.
    EXPECT_EQ(told.count(QRegularExpression("\\bLine\\d+\\b")), dayPorts);
    EXPECT_TRUE(told.endsWith("What was not stored stays in the window: correct it or write it again."));
    // Apply stays enabled because part of the update is still unstored.
    EXPECT_TRUE(m_sheet->IsApplyEnabled());

    // Cancel says what the server holds before the rest is discarded.
    m_boxes->answer(IDNO);
    click(m_sheet, IDCANCEL);
    ASSERT_EQ(m_boxes->texts().size(), 3);
    const QString question = m_boxes->texts()[2];
    EXPECT_TRUE(question.startsWith("The server refused part of your last update and stored the rest: Line"))
        << question.toStdString();
    EXPECT_EQ(question.count(QRegularExpression("\\bLine\\d+\\b")), dayPorts);
    EXPECT_TRUE(
        question.endsWith("Do you want to close the configuration window and discard the changes you have "
                          "made without updating the configuration data in VerbantaES server?"));

    // Once the server takes the list, OK writes it alone and the note goes.
    m_server->acceptVariable("answer_method_list");
    // The log is cleared so commands() holds only what OK sends.
    m_server->clearLog();
    m_boxes->answer(IDYES);
    click(m_sheet, IDOK);
    // OK sends only the list, framed by the _rlist sets; the port lines already stored are not
    // sent again.
    EXPECT_EQ(commands(), QStringList{"set _rlist \"\"\r\n" +
                                      checkedSet("answer_method_list",
                                                 "{" + QString(m_list).replace("{Day ", "{Morning ") + "}") +
                                      "set _rlist\r\n"});
    // OK shows the refused-part note once more, the fourth box, answered Yes, before the write.
    EXPECT_TRUE(m_boxes->texts()[3].startsWith("The server refused part of your last update"));
    EXPECT_EQ(serverValue("answer_method_list"), QString(m_list).replace("{Day ", "{Morning "));
}

TEST_F(AnswerMethodsPageTest, ANameOfAnotherMethodOrNoNameIsRefused)
{
    // Two boxes are expected, one for each refused name.
    m_boxes->answer({IDOK, IDOK});
    // Night's name cell, column 1 row 2, gets another method's name and then an empty name.
    typeIntoCell(m_grid, 1, 2, "Day");
    typeIntoCell(m_grid, 1, 2, "");
    EXPECT_EQ(m_boxes->texts(),
              (QStringList{"There is already an Answer Method Name 'Day'. Try to enter another name after closing this "
                           "message box.",
                           "Empty Answer Method Name is invalid. Try to enter a valid name after closing this message "
                           "box."}));
    // Both refusals leave Night's name, and the page is not marked modified.
    EXPECT_EQ(cell(m_grid, 1, 2), "Night");
    EXPECT_FALSE(m_page->IsModified());
}

TEST_F(AnswerMethodsPageTest, RingsOutside1To15AreRefused)
{
    // Each case gives the typed rings, the value the cell then shows, and whether a box is
    // expected. Refused cases keep 4, the value before any edit. After "1" and then "15" are
    // taken, the cell holds 15.
    const struct {
        const char *typed;
        const char *kept;
        bool refused;
    } cases[] = {{"0", "4", true}, {"16", "4", true}, {"x", "4", true}, {"1", "1", false}, {"15", "15", false}};
    for (const auto &c : cases) {
        // The box count before each case, so that each refusal adds exactly one box and each
        // accepted value adds none.
        const int shown = int(m_boxes->texts().size());
        if (c.refused)
            m_boxes->answer(IDOK);
        typeIntoCell(m_grid, 3, 1, c.typed);
        EXPECT_EQ(cell(m_grid, 3, 1), c.kept) << c.typed;
        EXPECT_EQ(m_boxes->texts().size(), shown + (c.refused ? 1 : 0)) << c.typed;
    }
    EXPECT_EQ(m_boxes->texts().first(), "The valid range for Number of Rings is 1-15.");
    // Only the last value taken, 15, reaches Day's entry.
    EXPECT_TRUE(savedList().startsWith("{Day {997 15 PBX01}}"));
}

TEST_F(AnswerMethodsPageTest, AGroupIsChosenFromTheIntegrationGroups)
{
    // Choice index 6 in Day's group combo is the seventh group, PBX07.
    chooseInCell(m_grid, 4, 1, 6);
    EXPECT_EQ(cell(m_grid, 4, 1), "PBX07");
    EXPECT_TRUE(savedList().startsWith("{Day {997 4 PBX07}}"));
}

TEST_F(AnswerMethodsPageTest, MethodsFollowAGroupRenamedOnTheIntegrationPage)
{
    auto *integration = m_sheet->FindPage<CConfigIntegrationPropPage>();
    ASSERT_NE(integration, nullptr);
    m_sheet->SetActivePage(integration);
    // The integration page's column 2 holds PBX01. Retyping that name raises no box, and only the
    // rename below asks, answered Yes.
    typeIntoCell(integration->GroupsGrid(), 2, CConfigIntegrationPropPage::NameRow, "PBX01");
    m_boxes->answer(IDYES);
    typeIntoCell(integration->GroupsGrid(), 2, CConfigIntegrationPropPage::NameRow, "Main PBX");
    ASSERT_EQ(m_boxes->texts().size(), 1);
    m_sheet->SetActivePage(m_page);

    // Day and Night both used PBX01, and they now show the new name with its blank turned into an
    // underscore.
    EXPECT_EQ(cell(m_grid, 4, 1), "Main_PBX");
    EXPECT_EQ(cell(m_grid, 4, 2), "Main_PBX");
    m_grid->SetCol(4);
    m_grid->SetRow(3);
    // The group combo lists the renamed group in its old place, first.
    EXPECT_TRUE(m_grid->GetTypeComboBoxList().startsWith("Main_PBX\tPBX02\t"));
    const QStringList sent = apply();
    ASSERT_FALSE(sent.isEmpty());
    // Every PBX01 in the written list becomes Main_PBX.
    EXPECT_TRUE(sent[0].contains(checkedSet(
        "answer_method_list", "{" + QString(m_list).replace("PBX01", "Main_PBX") + "}")))
        << sent[0].toStdString();
}

TEST_F(AnswerMethodsPageTest, AGreetingThatExistsIsTakenWithoutADialog)
{
    // 2100 is already a greeting in the list, so it is taken with no box and no user agent
    // created.
    typeIntoCell(m_grid, 2, 1, "2100");
    EXPECT_EQ(cell(m_grid, 2, 1), "2100");
    EXPECT_TRUE(m_boxes->texts().isEmpty());
    EXPECT_TRUE(savedList().startsWith("{Day {2100 4 PBX01}}"));
    for (const QString &sent : commands())
        EXPECT_FALSE(sent.startsWith("CreateUA")) << sent.toStdString();
}

TEST_F(AnswerMethodsPageTest, AGreetingThatIsNoUserAgentNumberIsRefused)
{
    // The inputs are a number with a blank, letters, and one more than the largest 32-bit int;
    // each is refused and Day keeps 997.
    for (const char *typed : {"9 9", "abc", "2147483648"}) {
        m_boxes->answer(IDOK);
        typeIntoCell(m_grid, 2, 1, typed);
        EXPECT_EQ(m_boxes->texts().last(), QStringLiteral("Invalid User Agent '%1'. Try to enter a valid User Agent "
                                                          "after closing this message box.")
                                               .arg(typed));
        EXPECT_EQ(cell(m_grid, 2, 1), "997");
    }
}

TEST_F(AnswerMethodsPageTest, AMissingGreetingUserAgentIsCreatedWhenTheAdministratorAgrees)
{
    // The server answers GetUA 5000 with a refusal that carries a text, so 5000 is a missing user
    // agent.
    ASSERT_FALSE(m_session->Execute("GetUA 5000").ServerText().isEmpty());
    ASSERT_TRUE(m_session->Execute("GetUA 5000").IsRefused());

    // Cancelling the create dialog leaves the greeting unchanged.
    m_dialogs.on<CCreateGreetingUADlg>([](CCreateGreetingUADlg *dialog) { click(dialog, IDCANCEL); });
    typeIntoCell(m_grid, 2, 1, "5000");
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(cell(m_grid, 2, 1), "997") << "cancelled";

    // The second attempt goes through: the dialog is prefilled with 5000 and parent COS None, and
    // OK starts the creation.
    m_dialogs.on<CCreateGreetingUADlg>([this](CCreateGreetingUADlg *dialog) {
        EXPECT_EQ(dialog->GetDlgItemText(CCreateGreetingUADlg::IDC_NUMBER), "5000");
        EXPECT_EQ(dialog->GetDlgItemText(CCreateGreetingUADlg::IDC_PARENT_COS), "None");
        screenshot(dialog, "config-create-greeting-ua.png");
        click(dialog, IDOK);
    });
    m_dialogs.on<CCreateProgressDlg>([](CCreateProgressDlg *progress) {
        // The progress dialog gets up to 120000 ms to finish before its OK is pressed.
        EXPECT_TRUE(WaitFor([progress] { return !progress->IsRunning(); }, 120000));
        click(progress, IDOK);
    });
    // The box saying the new user agent was added is answered here.
    m_boxes->answer(IDOK);
    m_server->clearLog();
    typeIntoCell(m_grid, 2, 1, "5000");
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(cell(m_grid, 2, 1), "5000");
    EXPECT_EQ(m_boxes->texts().last(), "User Agent '5000' has not been referenced in any other Answer Method yet  "
                                       "and added to the Greeting User Agent list as a new item.");
    QStringList created;
    for (const QString &sent : commands())
        if (sent.startsWith("CreateUA"))
            created.append(sent);
    ASSERT_EQ(created.size(), 1);
    // Exactly one creation command is sent, and its leading fields are checked here.
    EXPECT_TRUE(created[0].startsWith("CreateUAFromAdmin 0 1 5000 997 2147483647 2147483647 ")) << created[0].toStdString();
    EXPECT_FALSE(m_session->Execute("GetUA 5000").IsRefused());
    // The greeting list is shared by all rows, so Night's combo also ends with 5000.
    m_grid->SetCol(2);
    m_grid->SetRow(2);
    EXPECT_EQ(m_grid->GetTypeComboBoxList(), "997\t2000\t2100\t5000");
}

TEST_F(AnswerMethodsPageTest, AddTakesANewNameWithTheFirstMethodsGreetingAndGroup)
{
    m_boxes->answer(IDOK);
    // "Day" is refused with one box, and the dialog comes back for "Late evening".
    addMethod({"Day", "Late evening"});
    EXPECT_EQ(m_boxes->texts(), QStringList{"There is already an Answer Method Name 'Day'. Try to enter another name "
                                            "after closing this message box."});
    ASSERT_EQ(m_grid->rowCount(), 7);
    // The new method takes row 7, with its blank turned into an underscore.
    EXPECT_EQ(cell(m_grid, 1, 7), "Late_evening");
    // currentRow and currentColumn count from 0, so 6 is the seventh row, the one just added.
    EXPECT_EQ(m_grid->currentRow(), 6);
    EXPECT_EQ(m_grid->currentColumn(), 0);
    EXPECT_TRUE(m_sheet->IsApplyEnabled());
    // The new entry takes 1 ring and the first method's greeting 997 and group PBX01.
    EXPECT_EQ(savedList(), m_list + " {Late_evening {997 1 PBX01}}");
}

TEST_F(AnswerMethodsPageTest, AMethodThatPortsUseCannotBeRemoved)
{
    // Clicking Night's name cell makes it current and enables Remove.
    clickCell(m_grid, 1, 2);
    m_boxes->answer(IDOK);
    click(m_page, CConfigAnswerMethodsPropPage::IDC_REMOVE);
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"Answer Method 'Night' is assigned to one or more Voice Ports. It cannot be deleted!"});
    EXPECT_EQ(m_grid->rowCount(), 6);
    EXPECT_FALSE(m_page->IsModified());
}

TEST_F(AnswerMethodsPageTest, RemovingTheLastMethodLeavesTheNewLastOneCurrent)
{
    addMethod({"Spare"});
    ASSERT_EQ(m_grid->rowCount(), 7);
    // The added Spare row, the last row, is made current and removed.
    clickCell(m_grid, 1, 7);
    click(m_page, CConfigAnswerMethodsPropPage::IDC_REMOVE);
    EXPECT_EQ(m_grid->rowCount(), 6);
    // Zero-based row 5 is Fax, the new last method.
    EXPECT_EQ(m_grid->currentRow(), 5);
    EXPECT_EQ(savedList(), m_list);
}

} // namespace
