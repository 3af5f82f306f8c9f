// The agent list windows and the agent dialogs against the simulator's demo
// company: what they list, the lines their buttons send, and values that
// reach the server as data whatever they hold.
#include "admin/testsupport/typedfields.h"
#include "admin/testsupport/uatoolstestbase.h"

#include "admin/res/unreadabletext.h"
#include "admin/tcl/tcllist.h"
#include "admin/uatools/agents/amisuseragentdlg.h"
#include "admin/uatools/agents/configvpimuseragentsdlg.h"
#include "admin/uatools/agents/directsenduadlg.h"
#include "admin/uatools/agents/directsenduseragentdlg.h"
#include "admin/uatools/agents/ivruseragentdlg.h"
#include "admin/uatools/agents/ivruseragentsdlg.h"
#include "admin/uatools/agents/vpimuseragentdlg.h"
#include "platform/mfc/valuefield.h"
#include "platform/msgbox/messageboxscript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

namespace {

// Every test here runs against the simulator through m_session. Message boxes are answered and
// recorded by m_boxes, and modal dialogs are driven by handlers registered with m_dialogs.
class AgentLists : public UAToolsTestBase {
protected:
    // Seeds records 40 and 41 for scenario 3 on events 2 and 21, with the same application and
    // parameter. Agents that use scenario 3 then show AutoAttendant and menu.tcl.
    void SetUp() override
    {
        UAToolsTestBase::SetUp();
        // The menu's scenario starts a script on both call events.
        m_simulator->seed(QStringLiteral("eventmap 40 3 2 AutoAttendant menu.tcl\n"
                                         "eventmap 41 3 21 AutoAttendant menu.tcl"));
    }
    // The credentials the list windows log in with against the simulator's host.
    CLoginCredentials login() const { return CLoginCredentials{m_simulator->host(), "Cardomel", "Cardomel"}; }

    // Opens a list window the way the main frame does.
    static QPointer<CUserAgentListDlg> open(CUserAgentListDlg *list)
    {
        // The fill runs after Create returns, so rows and boxes are only final once IsFilling is
        // false. The QPointer reads as null once the window has deleted itself.
        list->Create();
        EXPECT_TRUE(WaitFor([list] { return !list->IsFilling(); }));
        return QPointer<CUserAgentListDlg>(list);
    }
    // The texts of one column, read top to bottom.
    static QStringList column(QTreeWidget *list, int column)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts.append(list->topLevelItem(i)->text(column));
        return texts;
    }
    // Selects by a real mouse click, so the selection signals fire as they would for a user. The
    // first assert requires exactly one row with that number.
    static void select(CUserAgentListDlg *dialog, const QString &number)
    {
        QTreeWidget *list = dialog->List();
        const QList<QTreeWidgetItem *> found = list->findItems(number, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << number.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        ASSERT_EQ(dialog->SelectedNumber(), number.toInt());
    }
    // The value is the second element of the reply. QStringList::value returns an empty string
    // when the reply has fewer than two elements.
    QString property(int number, const QString &name) const
    {
        const CTclRead<QStringList> info = CTclList().SplitList(
            m_session->Execute(QStringLiteral("GetUAPropertyInfo %1 {%2}").arg(number).arg(name)).ServerText());
        return info->value(1);
    }
    // The click must emit closed before it returns. The window is then expected to delete itself
    // soon after, which the guard detects.
    void closeList(CUserAgentListDlg *dialog)
    {
        QPointer<CUserAgentListDlg> guard(dialog);
        bool closed = false;
        QObject::connect(dialog, &CUserAgentListDlg::closed, [&closed] { closed = true; });
        click(dialog, CUserAgentListDlg::IDC_CLOSE);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(WaitFor([&] { return guard.isNull(); }));
    }
};

// make builds the list window; numbers and comments are the expected first two columns.
struct ListCase {
    const char *name;
    std::function<CUserAgentListDlg *(CZELTSession &, const CLoginCredentials &)> make;
    const char *caption;
    QStringList numbers;
    QStringList comments;
};

// The root agent of each kind is never a row. A single ParmsForUAType serves the whole fill. With
// no row selected, Modify and Delete start disabled.
TEST_F(AgentLists, EachListShowsItsKindInOrderWithoutTheRoot)
{
    const ListCase cases[] = {
        {"ivr",
         [](CZELTSession &s, const CLoginCredentials &l) { return new CIvrUserAgentsDlg(s, l, "IVR"); },
         "Edit IVR User Agents",
         {"400", "401", "402"},
         {"Opening hours menu", "Company directory", "Closed: menu again"}},
        {"ds_fax",
         [](CZELTSession &s, const CLoginCredentials &l) { return new CDirectSendFaxUADlg(s, l, "DS_FAX"); },
         "Edit Direct Send Fax User Agents",
         {"540", "541", "542"},
         {"Fax broadcast", "Price list fax", "Order forms"}},
        {"ds_voice",
         [](CZELTSession &s, const CLoginCredentials &l) {
             return new CDirectSendVoiceUADlg(s, l, "DS_VOICE");
         },
         "Edit Direct Send Voice User Agents",
         {"530", "531"},
         {"Voice broadcast", "Staff notices"}},
        {"vpim_gateway",
         [](CZELTSession &s, const CLoginCredentials &l) {
             return new CConfigVpimUserAgentsDlg(s, l, "VPIM_GATEWAY", "VPIM_GATEWAY", "VPIM_PROXY");
         },
         "Configure VPIM Gateway User Agents",
         {"520", "522"},
         {"Partner site", "Second partner"}},
        {"vpim_proxy",
         [](CZELTSession &s, const CLoginCredentials &l) {
             return new CConfigVpimUserAgentsDlg(s, l, "VPIM_PROXY", "VPIM_GATEWAY", "VPIM_PROXY");
         },
         "Configure VPIM Proxy User Agents",
         {"521", "523"},
         {"Partner proxy", "Second proxy"}},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so the single query counted is this window's own.
        m_simulator->clearLog();
        QPointer<CUserAgentListDlg> dialog = open(c.make(*m_session, login()));
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(column(dialog->List(), 0), c.numbers);
        EXPECT_EQ(column(dialog->List(), 1), c.comments);
        EXPECT_EQ(received("ParmsForUAType").size(), 1);
        EXPECT_FALSE(dialog->GetDlgItem(CUserAgentListDlg::IDC_MODIFY)->isEnabled());
        EXPECT_FALSE(dialog->GetDlgItem(CUserAgentListDlg::IDC_DELETE)->isEnabled());
        screenshot(dialog, QStringLiteral("agentlist_%1.png").arg(QLatin1String(c.name)));
        closeList(dialog);
    }
    // None of the five windows showed any message box.
    EXPECT_EQ(m_boxes->transcript().size(), 0u);
}

// Agent 401 has no call-event map, so its cells stay empty rather than unreadable. Every column is
// wide enough to show its heading whole.
TEST_F(AgentLists, IvrListShowsTheCallEventsApplication)
{
    QPointer<CUserAgentListDlg> dialog = open(new CIvrUserAgentsDlg(*m_session, login(), "IVR"));
    EXPECT_EQ(column(dialog->List(), 2), (QStringList{"AutoAttendant", "", "AutoAttendant"}));
    EXPECT_EQ(column(dialog->List(), 3), (QStringList{"menu.tcl", "", "menu.tcl"}));
    EXPECT_EQ(column(dialog->List(), 4), (QStringList{"English", "English", "English"}));
    const QHeaderView *header = dialog->List()->header();
    for (int i = 0; i < header->count(); ++i)
        EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i)) << "heading " << i << " whole";
    closeList(dialog);
}

// As text, "1000" sorts before "5". The rows must still come out as 5, 99, 540, 541, 542, 1000.
TEST_F(AgentLists, RowsAreInNumericOrderThoughTheServerSortsAsText)
{
    m_simulator->seed(QStringLiteral("ua 5 -parent 2147483641 {&Comment five}\n"
                                     "ua 99 -parent 2147483641 {&Comment ninety-nine}\n"
                                     "ua 1000 -parent 2147483641 {&Comment thousand}\n"
                                     "ua 540 -parent 2147483641 {&Comment again}"));
    QPointer<CUserAgentListDlg> dialog = open(new CDirectSendFaxUADlg(*m_session, login(), "DS_FAX"));
    EXPECT_EQ(column(dialog->List(), 0), (QStringList{"5", "99", "540", "541", "542", "1000"}));
    closeList(dialog);
}

// The refusal's reason reaches the single box, and the list is left empty.
TEST_F(AgentLists, RefusedListQueryIsOneMessage)
{
    m_simulator->failCommand(QStringLiteral("GetUAList4Property"),
                             QStringLiteral("index is being rebuilt now"));
    m_boxes->answer(IDOK);
    QPointer<CUserAgentListDlg> dialog = open(new CIvrUserAgentsDlg(*m_session, login(), "IVR"));
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts().first().contains("index is being rebuilt now"))
        << m_boxes->texts().first().toStdString();
    EXPECT_EQ(dialog->List()->topLevelItemCount(), 0);
    closeList(dialog);
}

// A refusal does not end the fill: all three agents are still asked. A single box names only the
// first agent, 400, and every agent's cells are marked unreadable.
TEST_F(AgentLists, RefusedEventMapsAreOneMessageForTheWholeList)
{
    m_simulator->failCommand(QStringLiteral("GetEventMaps4UA"), QStringLiteral("scenarios are locked"));
    m_boxes->answer(IDOK);
    QPointer<CUserAgentListDlg> dialog = open(new CIvrUserAgentsDlg(*m_session, login(), "IVR"));
    EXPECT_EQ(received("GetEventMaps4UA").size(), 3);
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts().first().startsWith("The event maps of User Agent 400 could not be read.\nThe server's reason: "));
    EXPECT_TRUE(m_boxes->texts().first().endsWith("scenarios are locked"));
    EXPECT_EQ(column(dialog->List(), 0), (QStringList{"400", "401", "402"}));
    const QStringList notRead(3, UnreadableCellText(QString()));
    EXPECT_EQ(column(dialog->List(), 2), notRead);
    EXPECT_EQ(column(dialog->List(), 3), notRead);
    closeList(dialog);
}

// Every agent gets the same reply, whose braced word followed by x cannot be split. The first
// failure is told in full and the other two are counted as "2 more".
TEST_F(AgentLists, UnreadableEventMapsAreMarkedInTheirCellsAndSaidOnceWithTheirCount)
{
    m_simulator->answerCommand(QStringLiteral("GetEventMaps4UA"),
                               QStringLiteral("GetEventMaps4UA 3 {40 {3}x 2 AutoAttendant menu.tcl}"));
    m_boxes->answer(IDOK);
    QPointer<CUserAgentListDlg> dialog = open(new CIvrUserAgentsDlg(*m_session, login(), "IVR"));
    EXPECT_EQ(received("GetEventMaps4UA").size(), 3);
    EXPECT_EQ(
        m_boxes->texts(),
        QStringList{"Some event maps could not be read: the server's reply cannot be read: entry 2 of the "
                    "event maps of User Agent 400 is not a Tcl list:\n40 {3}x 2 AutoAttendant menu.tcl\n2 "
                    "more entries cannot be read either. The others are shown."});
    EXPECT_EQ(column(dialog->List(), 0), (QStringList{"400", "401", "402"}));
    const QStringList notRead(3, UnreadableCellText(QString()));
    EXPECT_EQ(column(dialog->List(), 2), notRead);
    EXPECT_EQ(column(dialog->List(), 3), notRead);
    closeList(dialog);
}

// After the confirmation, the row below the deleted one takes the selection. Deleting 542, then
// the last row, moves the selection up to 540.
TEST_F(AgentLists, DeleteRemovesTheAgentAndSelectsTheNextRow)
{
    QPointer<CUserAgentListDlg> dialog = open(new CDirectSendFaxUADlg(*m_session, login(), "DS_FAX"));
    select(dialog, "541");
    m_boxes->answer(IDYES);
    click(dialog.data(), CUserAgentListDlg::IDC_DELETE);
    ASSERT_EQ(m_boxes->transcript().size(), 1u);
    EXPECT_EQ(m_boxes->transcript().front().text, "Are you sure you would like to remove User Agent 541?");
    EXPECT_EQ(m_boxes->transcript().front().caption, "Delete User Agent");
    EXPECT_EQ(received("DeleteUA"), QStringList{"DeleteUA 541"});
    EXPECT_FALSE(exists(541));
    EXPECT_EQ(column(dialog->List(), 0), (QStringList{"540", "542"}));
    EXPECT_EQ(dialog->SelectedNumber(), 542);
    // The last row gone, the one above takes the selection.
    m_boxes->answer(IDYES);
    click(dialog.data(), CUserAgentListDlg::IDC_DELETE);
    EXPECT_EQ(dialog->SelectedNumber(), 540);
    closeList(dialog);
}

// The confirmation is answered Yes and the refusal's box OK. The agent and all three rows remain.
TEST_F(AgentLists, RefusedDeleteKeepsTheRow)
{
    m_simulator->failCommand(QStringLiteral("DeleteUA"), QStringLiteral("agent is busy"));
    QPointer<CUserAgentListDlg> dialog = open(new CIvrUserAgentsDlg(*m_session, login(), "IVR"));
    select(dialog, "401");
    m_boxes->answer({IDYES, IDOK});
    click(dialog.data(), CUserAgentListDlg::IDC_DELETE);
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_TRUE(m_boxes->texts()[1].contains("agent is busy"));
    EXPECT_TRUE(exists(401));
    EXPECT_EQ(dialog->List()->topLevelItemCount(), 3);
    closeList(dialog);
}

// Values that would be code if they were not quoted.
const QStringList kInjection{QStringLiteral("a[exec x]$y"), QStringLiteral("}"), QStringLiteral("ends\\")};

// Each value is typed into 541's comment through Modify. It must reach the server in exactly one
// UpdateUA, be stored exactly as typed, and show in the row's comment.
TEST_F(AgentLists, DirectSendDialogSendsOnlyChangedFieldsAsData)
{
    QPointer<CUserAgentListDlg> dialog = open(new CDirectSendFaxUADlg(*m_session, login(), "DS_FAX"));
    for (const QString &value : kInjection) {
        SCOPED_TRACE(value.toStdString());
        m_simulator->clearLog();
        select(dialog, "541");
        // The handler runs when the modal dialog of that type appears. A pending count of 0
        // afterwards shows it ran.
        m_dialogs.on<CDirectSendUserAgentDlg>([&value](CDirectSendUserAgentDlg *edit) {
            EXPECT_EQ(edit->windowTitle(), "Edit Direct Send FAX User Agent 541");
            EXPECT_EQ(edit->GetDlgItemText(CDirectSendUserAgentDlg::IDC_NAME1), "Price");
            EXPECT_EQ(edit->GetDlgItemText(CDirectSendUserAgentDlg::IDC_GROUPS), "2");
            if (value == kInjection.first())
                screenshot(edit, QStringLiteral("agent_directsend.png"));
            type(edit->GetDlgItem<QLineEdit>(CDirectSendUserAgentDlg::IDC_COMMENT), value);
            click(edit, IDOK);
        });
        click(dialog.data(), CUserAgentListDlg::IDC_MODIFY);
        EXPECT_EQ(m_dialogs.pending(), 0);
        EXPECT_EQ(received("UpdateUA").size(), 1) << received("UpdateUA").join("\n").toStdString();
        EXPECT_EQ(property(541, "&Comment"), value);
        EXPECT_EQ(dialog->List()->findItems("541", Qt::MatchExactly).first()->text(1), value);
    }
    closeList(dialog);
}

// The refusal's box names the Group_List property and the reason, and the dialog stays open.
// Cancel then asks before the edit is dropped. The list with its spaces and comma goes as a single
// braced word.
TEST_F(AgentLists, DirectSendDialogRefusedSaveStaysOpenAndNamesTheField)
{
    CDirectSendUserAgentDlg edit(*m_session, 531, nullptr);
    m_simulator->failCommand(QStringLiteral("UpdateUA"), QStringLiteral("groups locked"));
    m_boxes->answer({IDOK, IDOK});
    m_dialogs.on<CDirectSendUserAgentDlg>([](CDirectSendUserAgentDlg *d) {
        type(d->GetDlgItem<QLineEdit>(CDirectSendUserAgentDlg::IDC_GROUPS), "1 3-5, 7");
        click(d, IDOK);
        EXPECT_TRUE(d->isVisible());
        click(d, IDCANCEL);
    });
    EXPECT_EQ(edit.DoModal(), IDCANCEL);
    // The refusal, then the question before the edit the server refused is dropped.
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_EQ(m_boxes->texts().last(), "Discard changes?");
    EXPECT_TRUE(m_boxes->texts().first().contains("Group_List")) << m_boxes->texts().first().toStdString();
    EXPECT_TRUE(m_boxes->texts().first().contains("groups locked"));
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 531 WithForce Group_List {1 3-5, 7}"});
}

// Agent 9876 is not in the demo company, so its load fails with one box. OK stays disabled and
// nothing is sent.
TEST_F(AgentLists, DirectSendDialogWhoseLoadFailedSavesNothing)
{
    CDirectSendUserAgentDlg edit(*m_session, 9876, nullptr);
    m_boxes->answer(IDOK);
    EXPECT_EQ(edit.DoModal(), IDCANCEL);
    EXPECT_FALSE(edit.IsLoaded());
    EXPECT_FALSE(edit.GetDlgItem(IDOK)->isEnabled());
    EXPECT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(received("UpdateUA").isEmpty());
}

// These are the rules for typed values only. As the StoredValues cases show, stored values that
// break them still load.
TEST(DirectSendRules, NamesAndGroupLists)
{
    for (const char *good : {"", "Anna", "Zed29", "abc2345678"})
        EXPECT_TRUE(CDirectSendUserAgentDlg::IsValidName(good)) << good;
    for (const char *bad : {"a b", "x0", "x1", "a-b", "é"})
        EXPECT_FALSE(CDirectSendUserAgentDlg::IsValidName(QString::fromUtf8(bad))) << bad;
    // Group lists are numbers or ranges separated by spaces and/or commas. Empty counts as valid.
    // Dangling or doubled commas, open or chained ranges, tabs, letters and semicolons are
    // refused.
    for (const char *good : {"", "1", " 1 2 3 ", "1,2", "1-5", "1-5,7", "1-5 7-9", "1 , 2"})
        EXPECT_TRUE(CDirectSendUserAgentDlg::IsValidGroupList(good)) << good;
    for (const char *bad : {",1", "1,", "1-", "-1", "1,,2", "1-2-3", "1\t2", "a", "1;2"})
        EXPECT_FALSE(CDirectSendUserAgentDlg::IsValidGroupList(bad)) << bad;
}

// Agent 403 uses scenario 7, which has no maps. Saving creates one record per call event, 2 and
// 21, then commits once. The parameter is sent braced, so its brackets and dollar sign arrive as
// data.
TEST_F(AgentLists, IvrDialogCreatesBothCallEventMapsAndCommits)
{
    m_simulator->seed(QStringLiteral("ua 403 -parent 2147483645 -scenario 7 {&Comment {New menu}}"));
    QPointer<CUserAgentListDlg> dialog = open(new CIvrUserAgentsDlg(*m_session, login(), "IVR"));
    select(dialog, "403");
    m_simulator->clearLog();
    m_dialogs.on<CIvrUserAgentDlg>([](CIvrUserAgentDlg *edit) {
        auto *application = edit->GetDlgItem<QComboBox>(CIvrUserAgentDlg::IDC_APPLICATION);
        application->setCurrentIndex(application->findText("Transfer"));
        type(edit->GetDlgItem<QLineEdit>(CIvrUserAgentDlg::IDC_PARAMETER), "a[exec x]$y");
        screenshot(edit, QStringLiteral("agent_ivr.png"));
        click(edit, IDOK);
    });
    click(dialog.data(), CUserAgentListDlg::IDC_MODIFY);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(received("CreateEMRecord"),
              (QStringList{"CreateEMRecord 7 2 {Transfer} {a[exec x]$y} 0 1 0 0 0 0 65279",
                           "CreateEMRecord 7 21 {Transfer} {a[exec x]$y} 0 1 0 0 0 0 65279"}));
    EXPECT_EQ(received("CommitScenarioChange").size(), 1);
    // Nothing else changed: no property is sent, no language forced.
    EXPECT_TRUE(received("UpdateUA").isEmpty());
    QTreeWidgetItem *row = dialog->List()->findItems("403", Qt::MatchExactly).first();
    EXPECT_EQ(row->text(2), "Transfer");
    EXPECT_EQ(row->text(3), "a[exec x]$y");
    closeList(dialog);
}

// A created record whose number cannot be read is said, never taken for
// record 0: nothing more is sent over it, and the agent is read again.
TEST_F(AgentLists, IvrDialogSaysACreatedMapWhoseNumberCannotBeRead)
{
    // A number-of-the-record reply that is not a number stops the second creation and the commit.
    // The dialog stays open, and the agent's maps are read once more.
    m_simulator->seed(QStringLiteral("ua 403 -parent 2147483645 -scenario 7 {&Comment {New menu}}"));
    m_simulator->answerCommand("CreateEMRecord", "CreateEMRecord many");
    CIvrUserAgentDlg edit(*m_session, nullptr, 403);
    m_boxes->answer({IDOK});
    m_dialogs.on<CIvrUserAgentDlg>([this](CIvrUserAgentDlg *d) {
        auto *application = d->GetDlgItem<QComboBox>(CIvrUserAgentDlg::IDC_APPLICATION);
        application->setCurrentIndex(application->findText("Transfer"));
        m_simulator->clearLog();
        click(d, IDOK);
        EXPECT_TRUE(d->isVisible());
        click(d, IDCANCEL);
    });
    edit.DoModal();
    ASSERT_EQ(m_boxes->texts().size(), 1u);
    EXPECT_TRUE(m_boxes->texts().first().startsWith(
        "The event map created for User Agent 403 could not be confirmed: the server's reply cannot be read"))
        << m_boxes->texts().first().toStdString();
    EXPECT_EQ(received("CreateEMRecord").size(), 1);
    EXPECT_TRUE(received("CommitScenarioChange").isEmpty());
    EXPECT_EQ(received("GetEventMaps4UA").size(), 1) << "the agent read again";
}

// Agent 400's maps 40 and 41 are updated in place, not created. The comment "}" goes in a single
// UpdateUA and is stored as typed.
TEST_F(AgentLists, IvrDialogUpdatesExistingMapsAndSendsOnlyTheChangedProperty)
{
    CIvrUserAgentDlg edit(*m_session, nullptr, 400);
    m_dialogs.on<CIvrUserAgentDlg>([](CIvrUserAgentDlg *d) {
        EXPECT_EQ(d->GetDlgItem<QComboBox>(CIvrUserAgentDlg::IDC_APPLICATION)->currentText(),
                  "AutoAttendant");
        EXPECT_EQ(d->GetDlgItemText(CIvrUserAgentDlg::IDC_PARAMETER), "menu.tcl");
        EXPECT_TRUE(d->GetDlgItem<QCheckBox>(CIvrUserAgentDlg::IDC_ANSWERS)->isChecked());
        type(d->GetDlgItem<QLineEdit>(CIvrUserAgentDlg::IDC_COMMENT), "}");
        type(d->GetDlgItem<QLineEdit>(CIvrUserAgentDlg::IDC_PARAMETER), "night.tcl");
        click(d, IDOK);
    });
    EXPECT_EQ(edit.DoModal(), IDOK);
    EXPECT_EQ(received("UpdateUA").size(), 1);
    EXPECT_EQ(property(400, "&Comment"), "}");
    EXPECT_EQ(received("UpdateEMRecord"),
              (QStringList{"UpdateEMRecord 40 3 2 {AutoAttendant} {night.tcl} 0 1 0 0 0 0 65279",
                           "UpdateEMRecord 41 3 21 {AutoAttendant} {night.tcl} 0 1 0 0 0 0 65279"}));
    EXPECT_EQ(received("CommitScenarioChange").size(), 1);
}

// Agent 510 starts disabled, so the comment is greyed until Enabled is ticked. Enabling sends the
// deletion of AmisGatewayEnable, and the mailbox follows in its own braced update.
TEST_F(AgentLists, AmisProxyUpdateLine)
{
    CAmisUserAgentDlg edit(*m_session, nullptr, 510, "AMIS_PROXY", CMessagingAgentDlg::ModeProxy);
    m_dialogs.on<CAmisUserAgentDlg>([](CAmisUserAgentDlg *d) {
        EXPECT_EQ(d->windowTitle(), "Edit AMIS Proxy User Agent");
        auto *comment = d->GetDlgItem<QLineEdit>(CMessagingAgentDlg::IDC_COMMENT);
        EXPECT_FALSE(comment->isEnabled()) << "disabled agent: fields greyed";
        click(d, CMessagingAgentDlg::IDC_ENABLED);
        EXPECT_TRUE(comment->isEnabled());
        type(d->GetDlgItem<QLineEdit>(CMessagingAgentDlg::IDC_MAILBOX), "7002");
        screenshot(d, QStringLiteral("agent_amis_proxy.png"));
        click(d, IDOK);
    });
    EXPECT_EQ(edit.DoModal(), IDOK);
    EXPECT_EQ(received("UADeleteProperty"), QStringList{"UADeleteProperty 510 WithForce AmisGatewayEnable"});
    EXPECT_EQ(
        received("UpdateUA"),
        QStringList{"UpdateUA 510 WithForce AmisProxyDestinationMailBox {7002}"});
}

// Agent 503 stores an empty max time and a continue-every that is no number. Only the comment edit
// is sent, and the server keeps both counts' texts as they were.
TEST_F(AgentLists, AnEmptyCountGoesBackEmptyAndOneThatIsNoNumberIsShownUnreadable)
{
    m_simulator->seed(QStringLiteral(
        "ua 503 -parent 2147483644 {&Comment {Old gateway} AmisGatewayEnable 1 AmisDestinationSystemNumber 1#714# "
        "AmisDestinationDial 5551212 AmisNotificationPortGroup Q1 AmisNotifyAfterMin {} "
        "AmisNotifyContinueEveryMin {every 5} AmisNotifyMaxTime {}}"));
    m_simulator->clearLog();
    CAmisUserAgentDlg edit(*m_session, nullptr, 503, "AMIS_GATEWAY", CMessagingAgentDlg::ModeGateway);
    m_dialogs.on<CAmisUserAgentDlg>([](CAmisUserAgentDlg *d) {
        auto *maxTime = d->GetDlgItem<QSpinBox>(CMessagingAgentDlg::IDC_MAX_TIME);
        EXPECT_EQ(maxTime->text().trimmed(), QString()) << "shown empty, not as 0";
        auto *every = d->GetDlgItem<QSpinBox>(CMessagingAgentDlg::IDC_CONTINUE_EVERY);
        EXPECT_EQ(every->text(), QStringLiteral("every 5 (unreadable)"));
        EXPECT_TRUE(every->isReadOnly());
        screenshot(d, QStringLiteral("agent_amis_empty_counts.png"));
        type(d->GetDlgItem<QLineEdit>(CMessagingAgentDlg::IDC_COMMENT), "New gateway");
        click(d, IDOK);
    });
    EXPECT_EQ(edit.DoModal(), IDOK);
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 503 WithForce &Comment {New gateway}"});
    EXPECT_EQ(property(503, "AmisNotifyMaxTime"), QString());
    EXPECT_EQ(property(503, "AmisNotifyContinueEveryMin"), "every 5");
}

// A gateway hides the mailbox. Emptying the comment and clearing Enabled gives a single update,
// comment {} first and VpimEnable 0 last, with no deletion. The list row's comment empties.
TEST_F(AgentLists, VpimGatewayDisablingSendsOneUpdateEndingWithTheEnableProperty)
{
    QPointer<CUserAgentListDlg> dialog =
        open(new CConfigVpimUserAgentsDlg(*m_session, login(), "VPIM_GATEWAY", "VPIM_GATEWAY", "VPIM_PROXY"));
    select(dialog, "520");
    m_simulator->clearLog();
    m_dialogs.on<CVpimUserAgentDlg>([](CVpimUserAgentDlg *d) {
        EXPECT_EQ(d->windowTitle(), "Edit VPIM Gateway User Agent");
        EXPECT_FALSE(d->GetDlgItem(CMessagingAgentDlg::IDC_MAILBOX)->isVisible());
        EXPECT_EQ(d->GetDlgItemText(CMessagingAgentDlg::IDC_DESTINATION), "partner.example");
        screenshot(d, QStringLiteral("agent_vpim_gateway.png"));
        auto *comment = d->GetDlgItem<QLineEdit>(CMessagingAgentDlg::IDC_COMMENT);
        comment->setFocus();
        comment->selectAll();
        QTest::keyClick(comment, Qt::Key_Backspace);
        click(d, CMessagingAgentDlg::IDC_ENABLED);
        click(d, IDOK);
    });
    click(dialog.data(), CUserAgentListDlg::IDC_MODIFY);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_TRUE(received("UADeleteProperty").isEmpty());
    EXPECT_EQ(
        received("UpdateUA"),
        QStringList{"UpdateUA 520 WithForce &Comment {} VpimEnable 0"});
    EXPECT_EQ(dialog->List()->findItems("520", Qt::MatchExactly).first()->text(1), "");
    closeList(dialog);
}

// The load fails, so OK is disabled while the dialog is up, and Cancel is the only way out.
TEST_F(AgentLists, MessagingDialogWhoseLoadFailedCannotSave)
{
    CVpimUserAgentDlg edit(*m_session, nullptr, 9876, "VPIM_PROXY", CMessagingAgentDlg::ModeProxy);
    m_boxes->answer(IDOK);
    m_dialogs.on<CVpimUserAgentDlg>([](CVpimUserAgentDlg *d) {
        EXPECT_FALSE(d->GetDlgItem(IDOK)->isEnabled());
        click(d, IDCANCEL);
    });
    EXPECT_EQ(edit.DoModal(), IDCANCEL);
    EXPECT_FALSE(edit.IsLoaded());
    EXPECT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(received("UpdateUA").isEmpty());
}

} // namespace

namespace {

// The help folder points at a path that does not exist, so every request brings one "Help is not
// installed" box. That is the button and F1 for the direct-send dialog and the button alone for
// the VPIM one: three in all.
TEST_F(AgentLists, HelpButtonAndF1AskForTheDialogsTopic)
{
    QTemporaryDir folder;
    qputenv("VERBANTA_HELP_DIR", folder.filePath("nohelp").toUtf8());
    m_boxes->answer({IDOK, IDOK, IDOK});
    CDirectSendUserAgentDlg direct(*m_session, 540, nullptr);
    m_dialogs.on<CDirectSendUserAgentDlg>([](CDirectSendUserAgentDlg *d) {
        click(d, CDirectSendUserAgentDlg::IDC_HELP_BUTTON);
        SendMessage(d->GetSafeHwnd(), WM_HELP, 0, 0);
        click(d, IDCANCEL);
    });
    EXPECT_EQ(direct.DoModal(), IDCANCEL);
    CVpimUserAgentDlg vpim(*m_session, nullptr, 521, "VPIM_PROXY", CMessagingAgentDlg::ModeProxy);
    m_dialogs.on<CVpimUserAgentDlg>([](CVpimUserAgentDlg *d) {
        EXPECT_EQ(d->GetDlgItemText(CMessagingAgentDlg::IDC_MAILBOX), "521");
        screenshot(d, QStringLiteral("agent_vpim_proxy.png"));
        click(d, CMessagingAgentDlg::IDC_HELP_BUTTON);
        click(d, IDCANCEL);
    });
    EXPECT_EQ(vpim.DoModal(), IDCANCEL);
    qunsetenv("VERBANTA_HELP_DIR");
    ASSERT_EQ(m_boxes->texts().size(), 3);
    for (const QString &text : m_boxes->texts())
        EXPECT_TRUE(text.startsWith("Help is not installed")) << text.toStdString();
    EXPECT_TRUE(received("UpdateUA").isEmpty());
}

} // namespace

namespace {

// "70a1" fails the digits rule with its box, and the dialog stays open. Cancel then brings the
// discard question. Neither update nor deletion is sent.
TEST_F(AgentLists, AmisProxyMailboxMustBeDigits)
{
    CAmisUserAgentDlg edit(*m_session, nullptr, 511, "AMIS_PROXY", CMessagingAgentDlg::ModeProxy);
    m_simulator->seed(QStringLiteral("ua 511 -parent 2147483643 {&Comment {East proxy} AmisGatewayEnable 1 "
                                     "AmisProxyDestinationMailBox 7001}"));
    m_boxes->answer({IDOK, IDOK});
    m_dialogs.on<CAmisUserAgentDlg>([](CAmisUserAgentDlg *d) {
        type(d->GetDlgItem<QLineEdit>(CMessagingAgentDlg::IDC_MAILBOX), "70a1");
        click(d, IDOK);
        EXPECT_TRUE(d->isVisible());
        click(d, IDCANCEL);
    });
    EXPECT_EQ(edit.DoModal(), IDCANCEL);
    EXPECT_EQ(m_boxes->texts(), (QStringList{"Use digits for the destination mailbox.", "Discard changes?"}));
    EXPECT_TRUE(received("UpdateUA").isEmpty());
    EXPECT_TRUE(received("UADeleteProperty").isEmpty());
}

// An agent whose stored values break the rules of what may be typed: an
// edit of another field sends that field only.
struct StoredValueCase {
    // The agent's seed line, which holds values that break the typing rules.
    const char *name;
    const char *seed;
    std::function<CDialog *(CZELTSession &)> make;
    // The one UpdateUA expected after only the comment is changed to New.
    const char *update;
};

// The direct-send agent stores a hyphenated over-long name, a name with a space and a malformed
// group list. The AMIS proxy stores a mailbox with # that is longer than eight characters. Each
// must load without a box.
const StoredValueCase kStoredValues[] = {
    {"DirectSend",
     "ua 545 -parent 2147483641 {&Name1 {Maximilian-Alexander0} &Name2 {x 1} &Comment Old "
     "Group_List {1;2 ,, 3}}",
     [](CZELTSession &s) { return new CDirectSendUserAgentDlg(s, 545, nullptr); },
     "UpdateUA 545 WithForce &Comment {New}"},
    {"AmisProxy",
     "ua 512 -parent 2147483643 {&Comment Old AmisGatewayEnable 1 AmisProxyDestinationMailBox {70#1234567890}}",
     [](CZELTSession &s) {
         return new CAmisUserAgentDlg(s, nullptr, 512, "AMIS_PROXY", CMessagingAgentDlg::ModeProxy);
     },
     "UpdateUA 512 WithForce &Comment {New}"},
};

class StoredValues : public AgentLists, public testing::WithParamInterface<StoredValueCase> {};

// No box at all: the stored values are not checked, because none of them changed.
TEST_P(StoredValues, ShowWholeAndGoBackAsTheyCameWhenAnotherFieldIsEdited)
{
    const StoredValueCase &c = GetParam();
    m_simulator->seed(QString::fromLatin1(c.seed));
    m_simulator->clearLog();
    std::unique_ptr<CDialog> edit(c.make(*m_session));
    m_dialogs.on<CDialog>([](CDialog *d) {
        type(d->GetDlgItem<QLineEdit>(CMessagingAgentDlg::IDC_COMMENT), "New");
        click(d, IDOK);
    });
    EXPECT_EQ(edit->DoModal(), IDOK);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join("\n").toStdString();
    EXPECT_EQ(received("UpdateUA"), QStringList{QString::fromLatin1(c.update)});
}

INSTANTIATE_TEST_SUITE_P(Dialogs, StoredValues, testing::ValuesIn(kStoredValues),
                         [](const testing::TestParamInfo<StoredValueCase> &info) { return info.param.name; });

// Removing one character leaves 18, still over the 16 allowed. The edited name is therefore
// refused, and Cancel then asks before the edit is dropped.
TEST_F(AgentLists, AStoredValueOverTheLimitIsRefusedOnceEdited)
{
    m_simulator->seed(QStringLiteral("ua 545 -parent 2147483641 {&Name1 Maximilianalexander &Comment Old}"));
    m_simulator->clearLog();
    m_boxes->answer({IDOK, IDOK});
    CDirectSendUserAgentDlg edit(*m_session, 545, nullptr);
    m_dialogs.on<CDirectSendUserAgentDlg>([](CDirectSendUserAgentDlg *d) {
        auto *name = d->GetDlgItem<QLineEdit>(CDirectSendUserAgentDlg::IDC_NAME1);
        EXPECT_EQ(name->text(), "Maximilianalexander");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClick(name, Qt::Key_Backspace);
        click(d, IDOK);
        EXPECT_TRUE(d->isVisible());
        click(d, IDCANCEL);
    });
    EXPECT_EQ(edit.DoModal(), IDCANCEL);
    EXPECT_EQ(m_boxes->texts(), (QStringList{"Please enter no more than 16 characters.", "Discard changes?"}));
    EXPECT_TRUE(received("UpdateUA").isEmpty());
}

} // namespace

namespace {

// One agent dialog of each kind, on an agent the demo company holds.
struct AgentDialogCase {
    const char *name;
    std::function<CDialog *(CZELTSession &)> make;
    int helpButton;
};

// The order matters: RefusalCase rows below pick entries 1, 2 and 3 by index.
const AgentDialogCase kAgentDialogs[] = {
    {"DirectSend", [](CZELTSession &s) { return new CDirectSendUserAgentDlg(s, 541, nullptr); },
     CDirectSendUserAgentDlg::IDC_HELP_BUTTON},
    {"Ivr", [](CZELTSession &s) { return new CIvrUserAgentDlg(s, nullptr, 400); },
     CIvrUserAgentDlg::IDC_HELP_BUTTON},
    {"AmisProxy",
     [](CZELTSession &s) {
         return new CAmisUserAgentDlg(s, nullptr, 510, "AMIS_PROXY", CMessagingAgentDlg::ModeProxy);
     },
     CMessagingAgentDlg::IDC_HELP_BUTTON},
    {"VpimGateway",
     [](CZELTSession &s) {
         return new CVpimUserAgentDlg(s, nullptr, 520, "VPIM_GATEWAY", CMessagingAgentDlg::ModeGateway);
     },
     CMessagingAgentDlg::IDC_HELP_BUTTON},
};

// The focus starts on a form field, never on OK, Cancel or Help. WM_HELP returns 1. The box count
// grows by two per dialog, and mid checks only this dialog's pair.
TEST_F(AgentLists, EveryAgentDialogOpensInItsFormAndAnswersHelpAndF1)
{
    QTemporaryDir folder;
    qputenv("VERBANTA_HELP_DIR", folder.filePath("nohelp").toUtf8());
    qsizetype boxes = 0;
    for (const AgentDialogCase &c : kAgentDialogs) {
        SCOPED_TRACE(c.name);
        m_boxes->answer({IDOK, IDOK});
        const std::unique_ptr<CDialog> dialog(c.make(*m_session));
        m_dialogs.on<CDialog>([&c](CDialog *d) {
            // A field of the form has the focus: the buttons come after it.
            QWidget *focus = d->focusWidget();
            // A null focus ends this dialog's handler, so the help clicks below do not run.
            ASSERT_NE(focus, nullptr);
            for (const int button : {int(IDOK), int(IDCANCEL), c.helpButton})
                EXPECT_NE(focus, d->GetDlgItem(button)) << button;
            EXPECT_NE(d->GetDlgItem(c.helpButton), nullptr);
            click(d, c.helpButton);
            EXPECT_EQ(SendMessage(d->GetSafeHwnd(), WM_HELP, 0, 0), 1);
            click(d, IDCANCEL);
        });
        EXPECT_EQ(dialog->DoModal(), IDCANCEL);
        EXPECT_EQ(m_dialogs.pending(), 0);
        // One box for the button, one for F1.
        boxes += 2;
        ASSERT_EQ(m_boxes->texts().size(), boxes) << m_boxes->texts().join('|').toStdString();
        for (const QString &text : m_boxes->texts().mid(boxes - 2))
            EXPECT_TRUE(text.startsWith("Help is not installed")) << text.toStdString();
    }
    qunsetenv("VERBANTA_HELP_DIR");
    EXPECT_TRUE(received("UpdateUA").isEmpty());
}

// A refused save of an IVR or messaging agent dialog: the change made, and
// the box it brings.
struct RefusalCase {
    // Refers into kAgentDialogs for the agent and for how its dialog is built.
    const AgentDialogCase &dialog;
    // Changes a field; returns the field that takes the focus back, if any.
    std::function<QWidget *(CDialog *)> change;
    const char *caption;
    const char *text;
};

// Both commands are refused. An error box with MB_OK and the error icon, captioned with the
// dialog's title, comes before the discard question. Each reason ends in "is locked", and three
// dialogs with two boxes each make six.
TEST_F(AgentLists, IvrAndMessagingRefusalsAreErrorBoxesCaptionedAsTheDialog)
{
    const RefusalCase refusals[] = {
        {kAgentDialogs[1],
         [](CDialog *d) {
             auto *comment = d->GetDlgItem<QLineEdit>(CIvrUserAgentDlg::IDC_COMMENT);
             type(comment, "Night menu");
             return comment;
         },
         "Modify IVR User Agent", "The server refused the change of the comment: "},
        {kAgentDialogs[2],
         [](CDialog *d) -> QWidget * {
             // Agent 510 is disabled, so ticking Enabled leads to the refused UADeleteProperty.
             click(d, CMessagingAgentDlg::IDC_ENABLED);
             return nullptr;
         },
         "Edit AMIS Proxy User Agent", "The server refused to enable the agent: "},
        {kAgentDialogs[3],
         [](CDialog *d) -> QWidget * {
             type(d->GetDlgItem<QLineEdit>(CMessagingAgentDlg::IDC_COMMENT), "Partner");
             return nullptr;
         },
         "Edit VPIM Gateway User Agent", "The server refused the changes: "},
    };
    m_simulator->failCommand(QStringLiteral("UpdateUA"), QStringLiteral("agent is locked"));
    m_simulator->failCommand(QStringLiteral("UADeleteProperty"), QStringLiteral("class is locked"));
    for (const RefusalCase &c : refusals) {
        SCOPED_TRACE(c.dialog.name);
        m_boxes->answer({IDOK, IDOK});
        const std::unique_ptr<CDialog> dialog(c.dialog.make(*m_session));
        m_dialogs.on<CDialog>([&c](CDialog *d) {
            QWidget *field = c.change(d);
            click(d, IDOK);
            EXPECT_TRUE(d->isVisible()) << "a refused save keeps the dialog open";
            if (field) {
                EXPECT_EQ(d->focusWidget(), field);
            }
            click(d, IDCANCEL);
        });
        EXPECT_EQ(dialog->DoModal(), IDCANCEL);
        EXPECT_EQ(m_dialogs.pending(), 0);
        // The refusal, then the question before the edit is dropped.
        const std::vector<MessageBoxScript::ShownBox> boxes = m_boxes->transcript();
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_EQ(boxes.back().text, "Discard changes?");
        const MessageBoxScript::ShownBox &box = boxes[boxes.size() - 2];
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.type, MB_OK | MB_ICONERROR);
        EXPECT_TRUE(box.text.startsWith(c.text)) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith("is locked")) << box.text.toStdString();
    }
    EXPECT_EQ(m_boxes->texts().size(), 6) << m_boxes->texts().join('|').toStdString();
}

} // namespace

namespace {

// An agent of each messaging family whose stored counts lie outside what
// the dialog lets the administrator enter (0 to 999).
struct OddMinutesCase {
    // The case's name, also printed by PrintTo and used as the suffix of the test's name.
    const char *name;
    const char *seed;
    std::function<CDialog *(CZELTSession &)> make;
    const char *prefix; // of the family's property names
};

// Lets googletest print the case by its name rather than by its bytes.
void PrintTo(const OddMinutesCase &c, std::ostream *out)
{
    *out << c.name;
}

// 99999 lies above the range and -5 below it. 007 reads as 7, but its text must come back
// unchanged when the count is not edited.
const OddMinutesCase kOddMinutes[] = {
    {"Amis",
     "ua 502 -parent 2147483644 {&Comment {Old gateway} AmisGatewayEnable 1 AmisDestinationSystemNumber "
     "1#714# "
     "AmisDestinationDial 5551212 AmisNotificationPortGroup Q1 AmisNotifyAfterMin 99999 "
     "AmisNotifyContinueEveryMin -5 AmisNotifyMaxTime 007}",
     [](CZELTSession &s) {
         return new CAmisUserAgentDlg(s, nullptr, 502, "AMIS_GATEWAY", CMessagingAgentDlg::ModeGateway);
     },
     "Amis"},
    {"Vpim",
     "ua 522 -parent 2147483640 {&Comment {Old gateway} VpimEnable 1 VpimDestinationDomain old.example "
     "VpimNotifyAfterMin 99999 VpimNotifyContinueEveryMin -5 VpimNotifyMaxTime 007}",
     [](CZELTSession &s) {
         return new CVpimUserAgentDlg(s, nullptr, 522, "VPIM_GATEWAY", CMessagingAgentDlg::ModeGateway);
     },
     "Vpim"},
};

class MessagingAgentOddMinutes : public AgentLists, public testing::WithParamInterface<OddMinutesCase> {
protected:
    // Clearing the log after the seed keeps the seeding out of what received reports.
    void SetUp() override
    {
        AgentLists::SetUp();
        m_simulator->seed(QString::fromLatin1(GetParam().seed));
        m_simulator->clearLog();
    }
    // Runs the dialog, `act` acting on it as the administrator; its result.
    int run(const std::function<void(CMessagingAgentDlg *)> &act)
    {
        // The dialog lives until run returns, and the handler acts on it while it is modal.
        std::unique_ptr<CDialog> dialog(GetParam().make(*m_session));
        m_dialogs.on<CMessagingAgentDlg>([&act](CMessagingAgentDlg *d) { act(d); });
        const int result = dialog->DoModal();
        EXPECT_EQ(m_dialogs.pending(), 0);
        return result;
    }
    // Ctrl+A selects the box's text, so the keys typed replace the count instead of adding to it.
    static void typeMinutes(CMessagingAgentDlg *d, int id, const QString &text)
    {
        auto *box = d->GetDlgItem<QSpinBox>(id);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // The three counts' names and texts, as the server holds them.
    QString storedCountsOnServer() const
    {
        const QString prefix = QString::fromLatin1(GetParam().prefix);
        // The agent's number is the seed's second word, for example 502 from "ua 502 ...".
        const int number = QString::fromLatin1(GetParam().seed).section(' ', 1, 1).toInt();
        QStringList words;
        for (const QString &name :
             {prefix + "NotifyContinueEveryMin", prefix + "NotifyAfterMin", prefix + "NotifyMaxTime"})
            words << name << property(number, name);
        return words.join(' ');
    }
    // The seeded texts, in the order storedCountsOnServer reads them.
    QString storedCounts() const
    {
        const QString prefix = QString::fromLatin1(GetParam().prefix);
        return QStringLiteral("%1NotifyContinueEveryMin -5 %1NotifyAfterMin 99999 %1NotifyMaxTime 007")
            .arg(prefix);
    }
};

// The counts show as stored, not clamped. OK without an edit sends no update, no deletion and no
// box.
TEST_P(MessagingAgentOddMinutes, OkWithoutAnEditWritesNothing)
{
    EXPECT_EQ(run([](CMessagingAgentDlg *d) {
                  EXPECT_EQ(d->GetDlgItem<QSpinBox>(CMessagingAgentDlg::IDC_NOTIFY_AFTER)->value(), 99999)
                      << "shown as stored";
                  EXPECT_EQ(d->GetDlgItem<QSpinBox>(CMessagingAgentDlg::IDC_CONTINUE_EVERY)->value(), -5);
                  click(d, IDOK);
              }),
              IDOK);
    EXPECT_TRUE(received("UpdateUA").isEmpty()) << received("UpdateUA").join('\n').toStdString();
    EXPECT_TRUE(received("UADeleteProperty").isEmpty());
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// The comment is the only word sent. The server's counts stay textually as seeded, including 007.
TEST_P(MessagingAgentOddMinutes, AnotherFieldsEditLeavesTheStoredCountsAsTheyAre)
{
    EXPECT_EQ(run([](CMessagingAgentDlg *d) {
                  type(d->GetDlgItem<QLineEdit>(CMessagingAgentDlg::IDC_COMMENT), "New gateway");
                  click(d, IDOK);
              }),
              IDOK);
    const QStringList updates = received("UpdateUA");
    ASSERT_EQ(updates.size(), 1);
    EXPECT_TRUE(updates.first().endsWith("WithForce &Comment {New gateway}")) << updates.first().toStdString();
    EXPECT_EQ(storedCountsOnServer(), storedCounts());
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// 1000 is refused once with the range box, and the focus goes back to the refused box. 12 is then
// accepted, and only that count changes on the server.
TEST_P(MessagingAgentOddMinutes, ACountTheAdministratorChangesIsCheckedAndSent)
{
    m_boxes->answer(IDOK);
    EXPECT_EQ(run([](CMessagingAgentDlg *d) {
                  typeMinutes(d, CMessagingAgentDlg::IDC_NOTIFY_AFTER, "1000");
                  click(d, IDOK);
                  EXPECT_TRUE(d->isVisible()) << "refused";
                  EXPECT_EQ(d->focusWidget(), d->GetDlgItem(CMessagingAgentDlg::IDC_NOTIFY_AFTER))
                      << "the refused field";
                  typeMinutes(d, CMessagingAgentDlg::IDC_NOTIFY_AFTER, "12");
                  click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(m_boxes->texts(), QStringList{"Please enter an integer between 0 and 999."});
    const QStringList updates = received("UpdateUA");
    ASSERT_EQ(updates.size(), 1);
    EXPECT_TRUE(updates.first().endsWith(QStringLiteral("WithForce %1NotifyAfterMin 12").arg(GetParam().prefix)))
        << updates.first().toStdString();
    EXPECT_EQ(storedCountsOnServer(), QString(storedCounts()).replace("99999", "12"));
}

INSTANTIATE_TEST_SUITE_P(Families, MessagingAgentOddMinutes, testing::ValuesIn(kOddMinutes),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// A messaging agent dialog on one of the demo company's agents, what the
// administrator does in it before OK, and all that may reach the server.
struct EditedElementsCase {
    const char *name;
    std::function<CMessagingAgentDlg *(CZELTSession &)> make;
    std::function<void(CMessagingAgentDlg *)> edit;
    QStringList deletes;
    QStringList updates;
};

// Agent 510 opens disabled, as the enabling cases rely on.
CMessagingAgentDlg *amisProxy510(CZELTSession &s)
{
    return new CAmisUserAgentDlg(s, nullptr, 510, "AMIS_PROXY", CMessagingAgentDlg::ModeProxy);
}

CMessagingAgentDlg *vpimProxy521(CZELTSession &s)
{
    return new CVpimUserAgentDlg(s, nullptr, 521, "VPIM_PROXY", CMessagingAgentDlg::ModeProxy);
}

// Leaves the dialog untouched, so OK must send nothing.
void noEdit(CMessagingAgentDlg *) {}

void toggleEnabled(CMessagingAgentDlg *d)
{
    QTest::mouseClick(d->GetDlgItem<QAbstractButton>(CMessagingAgentDlg::IDC_ENABLED), Qt::LeftButton);
}

// Replaces what the field `id` holds by `text` (nothing: the field emptied).
void retype(CMessagingAgentDlg *d, int id, const QString &text)
{
    // Select all, then Delete: an empty text leaves the field empty instead of keeping a
    // selection.
    auto *edit = d->GetDlgItem<QLineEdit>(id);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void typeCount(CMessagingAgentDlg *d, int id, const QString &text)
{
    auto *box = d->GetDlgItem<QSpinBox>(id);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// Expected sends per case: unedited agents send nothing; enabling alone sends only the deletion;
// enabling plus an edit sends the deletion, then the update. The AMIS gateway's emptied dial goes
// as {""} ahead of the bare port group.
const EditedElementsCase kEditedElements[] = {
    {"DisabledAmisProxyUnedited", amisProxy510, noEdit, {}, {}},
    {"DisabledVpimProxyUnedited", vpimProxy521, noEdit, {}, {}},
    {"DisabledAmisProxyEnabledOnly", amisProxy510, toggleEnabled, {"UADeleteProperty 510 WithForce AmisGatewayEnable"}, {}},
    {"DisabledAmisProxyEnabledAndMailbox", amisProxy510,
     [](CMessagingAgentDlg *d) {
         toggleEnabled(d);
         retype(d, CMessagingAgentDlg::IDC_MAILBOX, "7002");
     },
     {"UADeleteProperty 510 WithForce AmisGatewayEnable"},
     {"UpdateUA 510 WithForce AmisProxyDestinationMailBox {7002}"}},
    {"DisabledVpimProxyEnabledAndCount", vpimProxy521,
     [](CMessagingAgentDlg *d) {
         toggleEnabled(d);
         typeCount(d, CMessagingAgentDlg::IDC_NOTIFY_AFTER, "12");
     },
     {"UADeleteProperty 521 WithForce VpimEnable"},
     {"UpdateUA 521 WithForce VpimNotifyAfterMin 12"}},
    {"EnabledVpimGatewayDisabledOnly",
     [](CZELTSession &s) {
         return new CVpimUserAgentDlg(s, nullptr, 520, "VPIM_GATEWAY", CMessagingAgentDlg::ModeGateway);
     },
     toggleEnabled, {},
     {"UpdateUA 520 WithForce VpimEnable 0"}},
    {"EnabledAmisGatewayPortGroupAndDial",
     [](CZELTSession &s) {
         return new CAmisUserAgentDlg(s, nullptr, 500, "AMIS_GATEWAY", CMessagingAgentDlg::ModeGateway);
     },
     [](CMessagingAgentDlg *d) {
         retype(d, CMessagingAgentDlg::IDC_PORT_GROUP, "Q2");
         retype(d, CMessagingAgentDlg::IDC_DESTINATION, "");
     },
     {},
     {"UpdateUA 500 WithForce AmisDestinationDial {\"\"} AmisNotificationPortGroup Q2"}},
};

class MessagingAgentEdits : public AgentLists, public testing::WithParamInterface<EditedElementsCase> {};

// The dialog must be loaded, or OK would be disabled and the edit pointless.
TEST_P(MessagingAgentEdits, OkSendsTheEditedElementsOnly)
{
    const EditedElementsCase &c = GetParam();
    m_simulator->clearLog();
    std::unique_ptr<CMessagingAgentDlg> dialog(c.make(*m_session));
    m_dialogs.on<CMessagingAgentDlg>([&c](CMessagingAgentDlg *d) {
        ASSERT_TRUE(d->IsLoaded());
        c.edit(d);
        click(d, IDOK);
    });
    EXPECT_EQ(dialog->DoModal(), IDOK);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    EXPECT_EQ(received("UADeleteProperty"), c.deletes);
    EXPECT_EQ(received("UpdateUA"), c.updates) << received("UpdateUA").join('\n').toStdString();
}

void PrintTo(const EditedElementsCase &c, std::ostream *out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, MessagingAgentEdits, testing::ValuesIn(kEditedElements),
                         [](const testing::TestParamInfo<EditedElementsCase> &info) { return info.param.name; });

// Every agent dialog, every field it lets the administrator change, and
// every way to leave it without OK: a field typed into (not left, nothing
// applied) brings "Discard changes?"; its Cancel, as Escape on it would,
// keeps the dialog and what was typed; its OK leaves, sending nothing. A
// dialog left untouched goes without a word.
struct WayOutOfAgent {
    const char *name;
    std::function<void(CDialog *)> leave;
};

// Three exits: the Cancel button, Escape on the focused widget, and the window's close.
const WayOutOfAgent kAgentWaysOut[] = {
    {"Cancel", [](CDialog *d) { QTest::mouseClick(d->GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton); }},
    {"Escape", [](CDialog *d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); }},
    {"CloseBox", [](CDialog *d) { d->close(); }},
};

// All six dialog forms, the four above plus the AMIS gateway and VPIM proxy.
const AgentDialogCase kEveryAgentDialog[] = {
    kAgentDialogs[0],
    kAgentDialogs[1],
    kAgentDialogs[2],
    kAgentDialogs[3],
    {"AmisGateway",
     [](CZELTSession &s) {
         return new CAmisUserAgentDlg(s, nullptr, 500, "AMIS_GATEWAY", CMessagingAgentDlg::ModeGateway);
     },
     CMessagingAgentDlg::IDC_HELP_BUTTON},
    {"VpimProxy",
     [](CZELTSession &s) {
         return new CVpimUserAgentDlg(s, nullptr, 521, "VPIM_PROXY", CMessagingAgentDlg::ModeProxy);
     },
     CMessagingAgentDlg::IDC_HELP_BUTTON},
};

// Prints a row as the dialog's name joined to the exit's name.
void PrintTo(const std::tuple<AgentDialogCase, WayOutOfAgent> &row, std::ostream *out)
{
    *out << std::get<0>(row).name << std::get<1>(row).name;
}

class TypedAgentDialogs : public AgentLists,
                          public testing::WithParamInterface<std::tuple<AgentDialogCase, WayOutOfAgent>> {};

// Each pass opens a new dialog and changes only field number `field`. The first exit is answered
// Cancel and must keep the dialog and its text; the second is answered OK and must close it. When
// the index runs past the last field, the untouched dialog is left without a question and the loop
// ends.
TEST_P(TypedAgentDialogs, AFieldTypedIntoAsksBeforeTheDialogGoesAndIsKeptByTheQuestionsCancel)
{
    const auto &[dialogCase, way] = GetParam();
    m_simulator->clearLog();
    int fieldsTried = 0;
    for (int field = 0;; ++field) {
        const std::unique_ptr<CDialog> dialog(dialogCase.make(*m_session));
        bool past = false;
        m_dialogs.on<CDialog>([&](CDialog *d) {
            const QList<QWidget *> fields = TypedFields::Of(*d);
            if (field >= fields.size()) {
                past = true;
                way.leave(d); // nothing typed: no question
                return;
            }
            QWidget *typed = fields[field];
            const QString name = TypedFields::NameOf(*typed);
            // A field that cannot be changed is a failure, and the dialog is left at once.
            if (!TypedFields::ChangeOne(*typed)) {
                ADD_FAILURE() << "no change made in " << name.toStdString();
                way.leave(d);
                return;
            }
            const QString shown = TypedFields::ShownBy(*typed);
            m_boxes->answer({IDCANCEL, IDOK});
            way.leave(d);
            EXPECT_TRUE(d->isVisible()) << name.toStdString();
            EXPECT_EQ(TypedFields::ShownBy(*typed), shown) << name.toStdString();
            EXPECT_EQ(m_boxes->texts().size(), 1) << name.toStdString();
            way.leave(d);
            EXPECT_FALSE(d->isVisible()) << name.toStdString();
            EXPECT_EQ(m_boxes->texts(), (QStringList{"Discard changes?", "Discard changes?"})) << name.toStdString();
        });
        EXPECT_EQ(dialog->DoModal(), IDCANCEL);
        EXPECT_EQ(m_dialogs.pending(), 0);
        if (past)
            break;
        ++fieldsTried;
        // Each field starts with an empty transcript. After the final, untouched pass, the
        // transcript must still be empty.
        m_boxes.reset();
        m_boxes = std::make_unique<MessageBoxScript>();
    }
    EXPECT_GE(fieldsTried, 1);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    EXPECT_TRUE(received("UpdateUA").isEmpty());
    EXPECT_TRUE(received("UpdateEMRecord").isEmpty());
    EXPECT_TRUE(received("CreateEMRecord").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, TypedAgentDialogs,
                         testing::Combine(testing::ValuesIn(kEveryAgentDialog), testing::ValuesIn(kAgentWaysOut)),
                         [](const testing::TestParamInfo<std::tuple<AgentDialogCase, WayOutOfAgent>> &info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// Every field of the agent dialogs that shows a value the server holds,
// with a value of 100 000 characters: shown whole, and after one character
// typed at its end, written back whole with it.
struct LongValueCase {
    const char *name;
    qint32 number;
    // The seed's head, before the agent's properties.
    const char *head; // of the agent's seed line, before its properties
    const char *property;
    // The control id of the field that shows the property.
    int field;
    std::function<CDialog *(CZELTSession &)> make;
};

void PrintTo(const LongValueCase &c, std::ostream *out)
{
    *out << c.name;
}

// Every editable text field of each kind. The IVR comment uses agent 400's scenario 3, so its maps
// are the ones seeded in SetUp.
const LongValueCase kLongValues[] = {
    {"DirectSendComment", 545, "ua 545 -parent 2147483641", "&Comment", CDirectSendUserAgentDlg::IDC_COMMENT,
     [](CZELTSession &s) { return new CDirectSendUserAgentDlg(s, 545, nullptr); }},
    {"DirectSendGroups", 545, "ua 545 -parent 2147483641", "Group_List", CDirectSendUserAgentDlg::IDC_GROUPS,
     [](CZELTSession &s) { return new CDirectSendUserAgentDlg(s, 545, nullptr); }},
    {"IvrComment", 400, "ua 400 -parent 2147483645 -scenario 3", "&Comment", CIvrUserAgentDlg::IDC_COMMENT,
     [](CZELTSession &s) { return new CIvrUserAgentDlg(s, nullptr, 400); }},
    {"AmisComment", 503, "ua 503 -parent 2147483644", "&Comment", CMessagingAgentDlg::IDC_COMMENT,
     [](CZELTSession &s) {
         return new CAmisUserAgentDlg(s, nullptr, 503, "AMIS_GATEWAY", CMessagingAgentDlg::ModeGateway);
     }},
    {"AmisDestinationDial", 503, "ua 503 -parent 2147483644", "AmisDestinationDial",
     CMessagingAgentDlg::IDC_DESTINATION,
     [](CZELTSession &s) {
         return new CAmisUserAgentDlg(s, nullptr, 503, "AMIS_GATEWAY", CMessagingAgentDlg::ModeGateway);
     }},
    {"AmisSystemNumber", 503, "ua 503 -parent 2147483644", "AmisDestinationSystemNumber",
     CMessagingAgentDlg::IDC_SYSTEM_NUMBER,
     [](CZELTSession &s) {
         return new CAmisUserAgentDlg(s, nullptr, 503, "AMIS_GATEWAY", CMessagingAgentDlg::ModeGateway);
     }},
    {"AmisPortGroup", 503, "ua 503 -parent 2147483644", "AmisNotificationPortGroup",
     CMessagingAgentDlg::IDC_PORT_GROUP,
     [](CZELTSession &s) {
         return new CAmisUserAgentDlg(s, nullptr, 503, "AMIS_GATEWAY", CMessagingAgentDlg::ModeGateway);
     }},
    {"VpimDestinationDomain", 522, "ua 522 -parent 2147483640", "VpimDestinationDomain",
     CMessagingAgentDlg::IDC_DESTINATION,
     [](CZELTSession &s) {
         return new CVpimUserAgentDlg(s, nullptr, 522, "VPIM_GATEWAY", CMessagingAgentDlg::ModeGateway);
     }},
    {"VpimProxyMailbox", 521, "ua 521 -parent 2147483639", "VpimDestinationMBox", CMessagingAgentDlg::IDC_MAILBOX,
     [](CZELTSession &s) {
         return new CVpimUserAgentDlg(s, nullptr, 521, "VPIM_PROXY", CMessagingAgentDlg::ModeProxy);
     }},
};

class LongAgentValues : public AgentLists, public testing::WithParamInterface<LongValueCase> {
protected:
    // The case's agent seeded with `value` (its gateway enabled where it has
    // one), and its dialog, not yet shown.
    std::unique_ptr<CDialog> dialogShowing(const QString &value)
    {
        // AMIS and VPIM agents are seeded enabled, because a disabled agent greys its fields and
        // the key could not reach them.
        const LongValueCase &c = GetParam();
        const QString name = QString::fromLatin1(c.name);
        const QString enable = name.startsWith("Vpim")   ? QStringLiteral("VpimEnable 1 ")
                               : name.startsWith("Amis") ? QStringLiteral("AmisGatewayEnable 1 ")
                                                         : QString();
        // For example: ua 503 -parent ... {AmisGatewayEnable 1 &Comment {<value>}}.
        m_simulator->seed(QStringLiteral("%1 {%2%3 {%4}}").arg(c.head, enable, c.property, value));
        m_simulator->clearLog();
        return std::unique_ptr<CDialog>(c.make(*m_session));
    }
};

TEST_P(LongAgentValues, ShowWholeAndGoBackWholeAfterOneCharacter)
{
    const LongValueCase &c = GetParam();
    // 100 000 characters: ten digits repeated 10 000 times.
    const QString value = QStringLiteral("1234567890").repeated(10000);
    std::unique_ptr<CDialog> dialog = dialogShowing(value);
    m_dialogs.on<CDialog>([&](CDialog *d) {
        auto *field = d->GetDlgItem<QLineEdit>(c.field);
        ASSERT_NE(field, nullptr);
        // Compared with == so that a failure prints only the size, not 100 000 characters.
        EXPECT_TRUE(field->text() == value) << field->text().size() << " characters shown";
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_7);
        EXPECT_EQ(field->text().size(), value.size() + 1);
        click(d, IDOK);
    });
    EXPECT_EQ(dialog->DoModal(), IDOK);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').left(300).toStdString();
    const QStringList updates = received("UpdateUA");
    ASSERT_EQ(updates.size(), 1);
    // Braced or bare, as the word helper sends it.
    const CTclRead<QStringList> words = CTclList().SplitList(updates.first());
    ASSERT_TRUE(words);
    const qsizetype at = words->indexOf(QString::fromLatin1(c.property));
    ASSERT_GE(at, 0) << updates.first().left(200).toStdString();
    EXPECT_TRUE(words->value(at + 1) == value + "7") << words->value(at + 1).size() << " characters sent";
}

// The same fields with a value of 2 MB, too long to edit: shown bounded with
// its length, read-only, a key refused with a word, and OK writes nothing of it.
TEST_P(LongAgentValues, OfTwoMegabytesShowBoundedReadOnlyAndAreNeverWritten)
{
    const LongValueCase &c = GetParam();
    // 2 097 160 characters: ten digits repeated 209 716 times.
    const QString value = QStringLiteral("1234567890").repeated(209716);
    std::unique_ptr<CDialog> dialog = dialogShowing(value);
    m_dialogs.on<CDialog>([&](CDialog *d) {
        auto *field = d->GetDlgItem<QLineEdit>(c.field);
        ASSERT_NE(field, nullptr);
        // The field shows the bounded form of the value, not the value itself, and cannot be
        // edited.
        EXPECT_EQ(field->text(), ValueField::BoundedText(value));
        EXPECT_TRUE(field->isReadOnly());
        field->setFocus();
        m_boxes->answer(IDOK);
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_7);
        // A single key on the read-only field brings one box giving the value's length.
        EXPECT_EQ(m_boxes->texts(), QStringList{ValueField::TooLongText(value.size())});
        click(d, IDOK);
    });
    EXPECT_EQ(dialog->DoModal(), IDOK);
    EXPECT_EQ(m_boxes->texts().size(), 1) << m_boxes->texts().join('|').left(300).toStdString();
    // OK may still send other words, but never the over-long property.
    for (const QString &update : received("UpdateUA"))
        EXPECT_FALSE(update.contains(QString::fromLatin1(c.property))) << update.left(200).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fields, LongAgentValues, testing::ValuesIn(kLongValues),
                         [](const testing::TestParamInfo<LongValueCase> &info) { return info.param.name; });

} // namespace
