// The AMIS agent list against the simulator's demo company (gateway 500,
// proxy 510): what it lists, how it keeps the gateways' node list, and that
// its session ends however the window goes.
#include "admin/testsupport/uatoolstestbase.h"

#include "admin/tcl/tcllist.h"
#include "admin/uatools/agents/amisuseragentdlg.h"
#include "admin/uatools/agents/configamisuadlg.h"
#include "platform/msgbox/messageboxscript.h"

#include <QPointer>
#include <QTreeWidget>

#include <functional>

namespace {

// The restart reminder the dialog shows on closing after it changed the gateway configuration.
// Tests compare box transcripts with it exactly, so its wording must match the dialog's text
// character for character.
const char kRestart[] = "Changes to the AMIS gateway configuration require the restart\n"
                        "of the VerbantaES server.  Remember to restart the server.";

// Builds on UAToolsTestBase, whose simulator, session, message box script and dialog hooks the
// helpers below wrap. Every test opens a CConfigAmisUADlg, drives it through its buttons and
// checks the commands the simulator received and the boxes shown.
class ConfigAmisUADlgTest : public UAToolsTestBase {
protected:
    // The dialog gets these credentials for its own session; the connection counts checked later
    // rise by one while a dialog is open.
    CLoginCredentials login() const { return CLoginCredentials{m_simulator->host(), "Cardomel", "Cardomel"}; }
    // The gateway and proxy type texts are passed fixed, and only the listed type varies. The
    // helper waits until the fill is over, so assertions see the complete list. It returns a
    // QPointer because the window deletes itself later and tests must see it go null.
    QPointer<CConfigAmisUADlg> open(const QString &type)
    {
        auto *dialog = new CConfigAmisUADlg(*m_session, login(), type, "AMIS_GATEWAY", "AMIS_PROXY");
        dialog->Create();
        // EXPECT rather than ASSERT: gtest's fatal assertions cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(WaitFor([dialog] { return !dialog->IsFilling(); }));
        return QPointer<CConfigAmisUADlg>(dialog);
    }
    // Column 0 of every top-level row in display order, which the list sorts by number.
    static QStringList numbers(CConfigAmisUADlg *dialog)
    {
        QStringList texts;
        for (int i = 0; i < dialog->List()->topLevelItemCount(); ++i)
            texts.append(dialog->List()->topLevelItem(i)->text(0));
        return texts;
    }
    // The row is clicked at its centre through the viewport, so the real selection signal fires
    // and the buttons update as they would for a user.
    static void select(CConfigAmisUADlg *dialog, const QString &number)
    {
        QTreeWidget *list = dialog->List();
        const QList<QTreeWidgetItem *> found = list->findItems(number, Qt::MatchExactly);
        // A fatal failure here leaves only this helper; the calling test goes on with nothing
        // selected.
        ASSERT_EQ(found.size(), 1) << number.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }
    // Reads the variable on the fixture's session and yields MISSING when it does not exist, so an
    // absent variable differs from an empty one.
    QString nodeList() const
    {
        return m_session
            ->Execute(QStringLiteral("if {[info exists sys_remote_amis_node_list]} "
                                     "{set sys_remote_amis_node_list} else {set x MISSING}"))
            .ServerText();
    }
    // The window deletes itself after the click, so the wait ends when the guard goes null.
    void closeByButton(CConfigAmisUADlg *dialog)
    {
        QPointer<CConfigAmisUADlg> guard(dialog);
        click(dialog, CUserAgentListDlg::IDC_CLOSE);
        EXPECT_TRUE(WaitFor([&] { return guard.isNull(); }));
    }
    // Every box text shown so far, as std::string so gtest can print and compare the vector.
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto &box : m_boxes->transcript())
            texts.push_back(box.text.toStdString());
        return texts;
    }
};

TEST_F(ConfigAmisUADlgTest, ListsEachKindWithoutTheRootsAndTitlesByMode)
{
    // Adds gateway 501 and a node list naming both gateways, but in another order than the list
    // shows them.
    m_simulator->seed(QStringLiteral("ua 501 -parent 2147483644 {&Comment {Second {office}}}\n"
                                     "var sys_remote_amis_node_list {501 500}"));
    struct Case {
        const char *type;
        CConfigAmisUADlg::Mode mode;
        const char *title;
        QStringList numbers;
    } cases[] = {
        {"AMIS_GATEWAY", CConfigAmisUADlg::ModeGateway, "Configure AMIS Gateway User Agents", {"500", "501"}},
        {"AMIS_PROXY", CConfigAmisUADlg::ModeProxy, "Configure AMIS Proxy User Agents", {"510", "511"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // The log is cleared per case, so the check for ConfigSetString sees only this dialog's
        // commands.
        m_simulator->clearLog();
        QPointer<CConfigAmisUADlg> dialog = open(c.type);
        EXPECT_EQ(dialog->GetMode(), c.mode);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(numbers(dialog), c.numbers);
        // Modify stays disabled because nothing is selected after the fill.
        EXPECT_FALSE(dialog->GetDlgItem(CUserAgentListDlg::IDC_MODIFY)->isEnabled());
        // The same numbers in another order are the same list.
        EXPECT_TRUE(received("ConfigSetString").isEmpty());
        // For example, AMIS_GATEWAY gives configamisua_amis_gateway.png.
        screenshot(dialog, QStringLiteral("configamisua_%1.png").arg(QString::fromLatin1(c.type).toLower()));
        closeByButton(dialog);
    }
    // Neither case changed the node list, so no restart reminder was shown on closing.
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(ConfigAmisUADlgTest, OpeningWithoutANodeListWritesTheGateways)
{
    ASSERT_EQ(nodeList(), "MISSING");
    QPointer<CConfigAmisUADlg> dialog = open("AMIS_GATEWAY");
    // The missing list is written from the gateways listed, 500 only, in the form the simulator
    // logs.
    EXPECT_EQ(received("ConfigSetString"), QStringList{"ConfigSetString sys_remote_amis_node_list {500} 1"});
    EXPECT_TRUE(dialog->GatewayChanged());
    // The reply is queued before the close because the reminder box appears during it.
    m_boxes->answer(IDOK);
    closeByButton(dialog);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kRestart});
    connectSession();
    // After connectSession the stored value is read again and is exactly 500.
    EXPECT_EQ(nodeList(), "500");
}

TEST_F(ConfigAmisUADlgTest, WindowDestroyedByItsOwnerStillRemindsOfTheRestart)
{
    const int before = m_simulator->connectionCount();
    QPointer<CConfigAmisUADlg> dialog = open("AMIS_GATEWAY");
    ASSERT_TRUE(dialog->GatewayChanged());
    m_boxes->answer(IDOK);
    // Deleted directly, without closeWindow, yet the reminder still appears and the dialog's
    // connection is still released.
    delete dialog.data();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kRestart});
    EXPECT_TRUE(WaitFor([&] { return m_simulator->connectionCount() == before; }));
}

TEST_F(ConfigAmisUADlgTest, NoGatewaysAndANewListWriteNothing)
{
    // Gateway 500 is removed first, so the gateway list is empty and the missing node list stays
    // unwritten.
    ASSERT_FALSE(m_session->Execute(QStringLiteral("DeleteUA 500")).IsRefused());
    m_simulator->clearLog();
    QPointer<CConfigAmisUADlg> dialog = open("AMIS_GATEWAY");
    EXPECT_EQ(dialog->List()->topLevelItemCount(), 0);
    EXPECT_TRUE(received("ConfigSetString").isEmpty());
    EXPECT_FALSE(dialog->GatewayChanged());
    closeByButton(dialog);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(ConfigAmisUADlgTest, ModifyEditsTheAgentAndShowsItsNewComment)
{
    m_simulator->seed(QStringLiteral("var sys_remote_amis_node_list 500"));
    QPointer<CConfigAmisUADlg> dialog = open("AMIS_GATEWAY");
    // Values that would be code if they were not quoted.
    for (const QString &value :
         {QStringLiteral("a[exec x]$y"), QStringLiteral("}"), QStringLiteral("Main office")}) {
        SCOPED_TRACE(value.toStdString());
        m_simulator->clearLog();
        select(dialog, "500");
        // The handler answers the next edit dialog that opens; pending() of 0 afterwards shows
        // that one did open and was answered.
        m_dialogs.on<CAmisUserAgentDlg>([&value](CAmisUserAgentDlg *edit) {
            EXPECT_EQ(edit->windowTitle(), "Edit AMIS Gateway User Agent");
            if (value == "Main office")
                screenshot(edit, QStringLiteral("configamisua_modify.png"));
            type(edit->GetDlgItem<QLineEdit>(CMessagingAgentDlg::IDC_COMMENT), value);
            click(edit, IDOK);
        });
        click(dialog.data(), CUserAgentListDlg::IDC_MODIFY);
        EXPECT_EQ(m_dialogs.pending(), 0);
        EXPECT_EQ(received("UpdateUA").size(), 1);
        // After the edit, the list reads the comment back with one query, and shows element 1 of
        // the reply in column 1.
        EXPECT_EQ(received("GetUAPropertyInfo"), QStringList{"GetUAPropertyInfo 500 &Comment"});
        EXPECT_EQ(dialog->List()->findItems("500", Qt::MatchExactly).first()->text(1), value);
        // A separate query confirms that the server itself holds the value unchanged, so quoting
        // kept special characters literal.
        const QStringList info =
            *CTclList().SplitList(m_session->Execute(QStringLiteral("GetUAPropertyInfo 500 &Comment")).ServerText());
        EXPECT_EQ(info.value(1), value);
    }
    closeByButton(dialog);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(ConfigAmisUADlgTest, DeletingAGatewayRewritesTheNodeList)
{
    m_simulator->seed(QStringLiteral("ua 501 -parent 2147483644 {&Comment Second}\n"
                                     "var sys_remote_amis_node_list {500 501}"));
    QPointer<CConfigAmisUADlg> dialog = open("AMIS_GATEWAY");
    // The node list already names both gateways, so opening writes nothing.
    ASSERT_TRUE(received("ConfigSetString").isEmpty());
    select(dialog, "500");
    m_boxes->answer(IDYES);
    click(dialog.data(), CUserAgentListDlg::IDC_DELETE);
    EXPECT_EQ(received("DeleteUA"), QStringList{"DeleteUA 500"});
    // Only the deleted gateway leaves the node list; 501 stays.
    EXPECT_EQ(received("ConfigSetString"), QStringList{"ConfigSetString sys_remote_amis_node_list {501} 1"});
    EXPECT_EQ(numbers(dialog), QStringList{"501"});
    m_boxes->answer(IDOK);
    closeByButton(dialog);
    const auto shown = m_boxes->transcript();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Are you sure you would like to remove User Agent 500?");
    EXPECT_EQ(shown[1].text, kRestart);
}

TEST_F(ConfigAmisUADlgTest, TheNodeListKeepsTheServersSpellingOfTheNodesItStillNames)
{
    // The node list spells its elements with braces and mixed spaces and a tab, and it names a 777
    // that is no gateway.
    m_simulator->seed(QStringLiteral("ua 501 -parent 2147483644 {&Comment Second}\n"
                                     "ua 502 -parent 2147483644 {&Comment Third}\n"
                                     "var sys_remote_amis_node_list \"{500}  {777}\\t{502}  \""));
    QPointer<CConfigAmisUADlg> dialog = open("AMIS_GATEWAY");
    // 777 is no gateway and goes; 501 is added at the end.
    EXPECT_EQ(received("ConfigSetString"),
              QStringList{"ConfigSetString sys_remote_amis_node_list {{500}\t{502}  501} 1"});
    m_simulator->clearLog();
    select(dialog, "500");
    // One answer confirms the delete, and the other closes the restart reminder shown later.
    m_boxes->answer({IDYES, IDOK});
    click(dialog.data(), CUserAgentListDlg::IDC_DELETE);
    EXPECT_EQ(received("DeleteUA"), QStringList{"DeleteUA 500"});
    // Removing the first element, {500}, also takes the tab after it, so "{500}\t{502}  501"
    // becomes "{502}  501".
    EXPECT_EQ(received("ConfigSetString"),
              QStringList{"ConfigSetString sys_remote_amis_node_list {{502}  501} 1"});
    closeByButton(dialog);
    connectSession();
    EXPECT_EQ(nodeList(), "{502}  501");
}

TEST_F(ConfigAmisUADlgTest, ANodeListThatIsNoListIsNotWrittenAndTheUserIsTold)
{
    // In Tcl the seed stores 500 {501, which has an unbalanced brace and so cannot be split as a
    // list.
    m_simulator->seed(QStringLiteral("ua 501 -parent 2147483644 {&Comment Second}\n"
                                     "var sys_remote_amis_node_list \"500 \\{501\""));
    // Three answers are queued: the warning at opening, the delete confirmation and the warning
    // repeated after the delete.
    m_boxes->answer({IDOK, IDYES, IDOK});
    QPointer<CConfigAmisUADlg> dialog = open("AMIS_GATEWAY");
    const QString told =
        QStringLiteral("The value of sys_remote_amis_node_list is not a Tcl list, so its elements "
                       "cannot be shown or changed here:\n500 {501\n"
                       "It is kept as the server holds it. Correct it in System Parameters.");
    EXPECT_EQ(m_boxes->texts(), QStringList{told});
    // Deleting a gateway leaves it alone too, and says so again.
    select(dialog, "501");
    click(dialog.data(), CUserAgentListDlg::IDC_DELETE);
    EXPECT_EQ(received("DeleteUA"), QStringList{"DeleteUA 501"});
    EXPECT_EQ(m_boxes->texts(),
              (QStringList{told, "Are you sure you would like to remove User Agent 501?", told}));
    EXPECT_TRUE(received("ConfigSetString").isEmpty());
    EXPECT_FALSE(dialog->GatewayChanged());
    closeByButton(dialog);
    // Still three boxes: nothing was written, so closing shows no restart reminder.
    EXPECT_EQ(m_boxes->texts().size(), 3);
    connectSession();
    EXPECT_EQ(nodeList(), "500 {501");
}

TEST_F(ConfigAmisUADlgTest, DeleteWithTheSelectionTakenBackDeletesNothing)
{
    QPointer<CConfigAmisUADlg> dialog = open("AMIS_PROXY");
    select(dialog, "510");
    QTreeWidget *list = dialog->List();
    // A Ctrl-click on the selected row clears the single selection but leaves that row current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->findItems("510", Qt::MatchExactly).first()).center());
    ASSERT_TRUE(list->selectedItems().isEmpty());
    // Delete stays enabled: the list's selection handler skips updateButtons on deselection when
    // the dialog keeps its buttons.
    EXPECT_TRUE(dialog->GetDlgItem(CUserAgentListDlg::IDC_DELETE)->isEnabled());
    m_boxes->answer(IDOK);
    click(dialog.data(), CUserAgentListDlg::IDC_DELETE);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"No User Agent to be deleted"});
    EXPECT_TRUE(received("DeleteUA").isEmpty());
    // Both proxies are still listed; the delete stopped before any command was sent.
    EXPECT_EQ(numbers(dialog), (QStringList{"510", "511"}));
    closeByButton(dialog);
}

TEST_F(ConfigAmisUADlgTest, DeletingAProxyNeverTouchesTheNodeList)
{
    QPointer<CConfigAmisUADlg> dialog = open("AMIS_PROXY");
    select(dialog, "510");
    m_boxes->answer(IDYES);
    click(dialog.data(), CUserAgentListDlg::IDC_DELETE);
    EXPECT_EQ(received("DeleteUA"), QStringList{"DeleteUA 510"});
    EXPECT_EQ(numbers(dialog), QStringList{"511"});
    closeByButton(dialog);
    // Proxies are not in the node list, so only the delete confirmation was shown and nothing was
    // written.
    EXPECT_TRUE(received("ConfigSetString").isEmpty());
    EXPECT_EQ(m_boxes->transcript().size(), 1u);
}

TEST_F(ConfigAmisUADlgTest, RefusedListLeavesTheNodeListAlone)
{
    m_simulator->seed(QStringLiteral("var sys_remote_amis_node_list {500 777}"));
    // The listing query fails, so the dialog knows no gateways and must not prune 777 from the
    // list.
    m_simulator->failCommand(QStringLiteral("ParmsForUAType"), QStringLiteral("database busy"));
    m_boxes->answer(IDOK);
    QPointer<CConfigAmisUADlg> dialog = open("AMIS_GATEWAY");
    EXPECT_TRUE(received("ConfigSetString").isEmpty());
    ASSERT_EQ(m_boxes->transcript().size(), 1u);
    // The refusal is reported once, in a box carrying the server's reason.
    EXPECT_TRUE(m_boxes->transcript().front().text.contains("database busy"));
    closeByButton(dialog);
    connectSession();
    EXPECT_EQ(nodeList(), "500 777");
}

TEST_F(ConfigAmisUADlgTest, RefusedNodeListWriteIsNamedAndNeedsNoRestart)
{
    // The write is refused, so the dialog reports it and counts the gateway configuration as
    // unchanged.
    m_simulator->refuseVariable(QStringLiteral("sys_remote_amis_node_list"), QStringLiteral("read-only"));
    m_boxes->answer(IDOK);
    QPointer<CConfigAmisUADlg> dialog = open("AMIS_GATEWAY");
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->GatewayChanged());
    ASSERT_EQ(m_boxes->transcript().size(), 1u);
    const QString text = m_boxes->transcript().front().text;
    EXPECT_TRUE(text.contains("AMIS node list could not be written")) << text.toStdString();
    EXPECT_TRUE(text.contains("read-only")) << text.toStdString();
    closeByButton(dialog);
    // No restart reminder follows a write that failed.
    EXPECT_EQ(m_boxes->transcript().size(), 1u);
}

TEST_F(ConfigAmisUADlgTest, SessionEndsAsExpectedHoweverTheWindowCloses)
{
    // The node list already matches the gateways, so no box appears in any of the four closings.
    m_simulator->seed(QStringLiteral("var sys_remote_amis_node_list 500"));
    const std::pair<const char *, std::function<void(CConfigAmisUADlg *)>> ways[] = {
        {"close button", [](CConfigAmisUADlg *d) { click(d, CUserAgentListDlg::IDC_CLOSE); }},
        {"escape", [](CConfigAmisUADlg *d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"window close", [](CConfigAmisUADlg *d) { d->close(); }},
        {"deleted", [](CConfigAmisUADlg *d) { delete d; }},
    };
    for (const auto &[name, close] : ways) {
        SCOPED_TRACE(name);
        const int before = m_simulator->connectionCount();
        QPointer<CConfigAmisUADlg> dialog = open("AMIS_GATEWAY");
        // Waits until the dialog's own connection is up, so that the later drop back to the
        // earlier count proves its session ended.
        ASSERT_TRUE(WaitFor([&] { return m_simulator->connectionCount() == before + 1; }));
        close(dialog);
        // Each way must end in the window deleting itself, including a direct delete.
        EXPECT_TRUE(WaitFor([&] { return dialog.isNull(); }));
        EXPECT_TRUE(WaitFor([&] { return m_simulator->connectionCount() == before; }));
    }
    EXPECT_TRUE(boxTexts().empty());
}

} // namespace
