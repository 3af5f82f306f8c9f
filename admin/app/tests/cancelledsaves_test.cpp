// Every window that writes to the server, with the reply to its change held
// by the server and the wait cancelled in the notice's Cancel button, as the
// administrator clicks it: the server stored the change, and the window says
// that it is not known whether it was (never that the server refused it),
// sends nothing that would put its old value back, and reads the value
// again where it shows one.
#include "admin/app/tests/frametestbase.h"

#include "admin/app/administratorlistdlg.h"
#include "admin/app/commandids.h"
#include "admin/app/manageadminsdlg.h"
#include "admin/app/startupappsdlg.h"
#include "admin/config/params/configsystemparamchildwnd.h"
#include "admin/config/params/configsystemparamleftview.h"
#include "admin/config/window/configpropframe.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/config/window/voiceportsppg.h"
#include "admin/session/serverwait.h"
#include "admin/session/zeltsession.h"
#include "admin/tcl/tcllist.h"
#include "admin/testsupport/waitnotice.h"
#include "admin/uatools/agents/amisuseragentdlg.h"
#include "admin/uatools/agents/configamisuadlg.h"
#include "admin/uatools/agents/directsenduadlg.h"
#include "admin/uatools/agents/directsenduseragentdlg.h"
#include "admin/uatools/agents/ivruseragentdlg.h"
#include "admin/uatools/agents/vpimuseragentdlg.h"
#include "admin/uatools/aliases/ivraliaseditordlg.h"
#include "admin/uatools/distlist/distlistframe.h"
#include "admin/uatools/distlist/distlistfrm.h"
#include "admin/uatools/propedit/propeditframe.h"
#include "admin/uatools/propedit/propeditfrm.h"
#include "admin/useragents/inhpropertypg.h"
#include "admin/useragents/useragent.h"
#include "admin/widgets/colorlistctrl.h"
#include "admin/widgets/spreadsheet.h"
#include "admin/widgets/spreadsheetex.h"
#include "admin/widgets/systemclockdlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <ostream>

namespace {

// Declared ahead because each row's run takes the fixture by reference, and the fixture, being
// parameterised on the row type, can only be defined after that type.
class CancelledSaves;

// One row of the parameterised test: the window to exercise, the command whose reply the server
// holds, the phrase the warning must carry, and the script that reaches the save.
struct CancelledSave {
    // Names the row in gtest's output and, through the instantiation's name generator, becomes the
    // test's name, so it must be unique and made only of letters, digits or underscores;
    // saveCancelled also puts it into the .png file name it gives the canceller.
    const char *window;
    // The first word of the command whose reply the server holds.
    const char *held;
    // What the warning says may have been done.
    const char *notKnown;
    // Opens the window, edits, saves through CancelledSaves::saveCancelled,
    // and checks what the window shows afterwards.
    std::function<void(CancelledSaves &)> run;
};

// gtest finds this overload by argument-dependent lookup, so a failing row prints its window name
// instead of the struct's raw bytes.
void PrintTo(const CancelledSave &row, std::ostream *out)
{
    *out << row.window;
}

// The rows are lambdas outside the class, so they reach only public members; the
// using-declarations below re-declare the base members the rows need as public here.
class CancelledSaves : public FrameTestBase, public testing::WithParamInterface<CancelledSave> {
public:
    // The rows act on the frame, the boxes and the dialogs as the test does.
    using AppShellTestBase::m_boxes;
    using AppShellTestBase::m_dialogs;
    using AppShellTestBase::m_server;
    using FrameTestBase::chooseAlias;
    using FrameTestBase::click;
    using FrameTestBase::m_frame;
    using FrameTestBase::openedFrame;
    using FrameTestBase::openFromMenu;
    using FrameTestBase::shown;

    // `click` starts the save; the server holds the reply to its command,
    // and the administrator cancels the wait once its notice shows.
    void saveCancelled(const std::function<void()> &click)
    {
        // Emptying the log makes received() and the test body's count of change commands see only
        // what was sent from this save on.
        m_server->clearLog();
        // The test body reads the transcript from this index, so the boxes a row saw while opening
        // its window are not taken for the save's warning.
        m_boxesBeforeSave = int(m_boxes->texts().size());
        // The held reply takes 6000 ms, and the notices are made quick in SetUp, so the notice can
        // show and be cancelled well inside the hold.
        m_server->delayNextReply(6000, QString::fromLatin1(GetParam().held));
        // The warning's OK, after the questions the row answers on the way.
        m_boxes->answer(IDOK);
        // The png name carries the row's window, so each row gets its own file name.
        WaitNoticeCanceller administrator(QStringLiteral("cancelled_save_%1.png").arg(GetParam().window));
        administrator.OnlyTheFirstNoticeSaying(CServerWait::ReplyText(GetParam().held));
        // The wait, its notice and the cancel may all happen while click() runs, so cancelled() is
        // polled afterwards rather than checked at once.
        click();
        // A notice that never shows fails this expectation but does not stop the row, so the
        // checks after the save still run and report what the window did.
        EXPECT_TRUE(WaitFor([&] { return administrator.cancelled() == 1; }));
        // Set even when no cancel was seen: the test body asserts it only to catch a row whose
        // script returned, for example through a failed ASSERT, before it reached the save.
        m_saved = true;
    }
    // The commands received since the save began that begin with `word`.
    QStringList received(const QString &word) const
    {
        // Matching is by prefix on the log emptied at the save, so "GetUA 300" counts "GetUA 300
        // &Name2" as well.
        QStringList found;
        for (const QString &text : m_server->commandTexts())
            if (text.startsWith(word))
                found.append(text);
        return found;
    }
    // A property as the server holds it now.
    QString stored(long number, const QString &name) const
    {
        // stored() sends its own GetUA through the application's session, and that command lands
        // in the same log, so rows call it after their received() counts, as the PropertyEditor
        // and VpimGatewayAgent rows do.
        CUserAgent record;
        // The reply is parsed into a fresh record with an empty CTclList; a parse failure is only
        // an expectation, and the property is still looked up.
        EXPECT_TRUE(
            record.Parse(session().Execute(QStringLiteral("GetUA %1").arg(number)).ServerText(), CTclList()));
        return record.GetProperty(name);
    }
    // The logged-in application's session, which stored() reads through.
    CZELTSession &session() const { return *m_app->GetSession(); }
    static void type(QLineEdit *edit, const QString &text)
    {
        // A failed assert here leaves only type(); the caller carries on with the failure
        // recorded.
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        // Selecting and deleting first makes the typed text replace the old value instead of being
        // inserted beside it.
        edit->del();
        QTest::keyClicks(edit, text);
    }
    // The agent `number` of the list the menu's `command` opens, modified
    // as the administrator does: selected, Modify clicked, `edit` changes
    // the dialog and OK saves it. After the save the dialog is still there,
    // showing the agent read again (`check`), and Cancel leaves it.
    template <class Dialog>
    void modifyAgent(int command, int number, const std::function<void(Dialog *)> &edit,
                     const std::function<void(Dialog *)> &check)
    {
        // The list must be filled before selectRow, or the agent's row is not there yet and the
        // exact match finds nothing.
        openFromMenu(command);
        auto *list = shown<CUserAgentListDlg>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(WaitFor([list] { return !list->IsFilling(); }));
        selectRow(list, number);
        bool ran = false;
        m_dialogs.on<Dialog>([&](Dialog *d) {
            edit(d);
            saveCancelled([&] { click(d, IDOK); });
            EXPECT_TRUE(d->isVisible()) << "the dialog stays";
            EXPECT_TRUE(d->GetDlgItem(IDOK)->isEnabled()) << "the agent was read again";
            check(d);
            // Cancel leaves the re-read dialog without a second save, so the held change stays the
            // only change the test body counts.
            click(d, IDCANCEL);
            ran = true;
        });
        // Registered before this click, the handler is in place when the click opens the dialog.
        click(list, CUserAgentListDlg::IDC_MODIFY);
        EXPECT_TRUE(ran);
    }
    static void selectRow(CUserAgentListDlg *list, int number)
    {
        QTreeWidget *rows = list->List();
        // Only column 0 is searched, and the match is exact, so 54 does not match 541.
        const QList<QTreeWidgetItem *> found = rows->findItems(QString::number(number), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << number;
        // A mouse click at the row's centre selects it as the administrator would, through the
        // list's own selection handling.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(found.first()).center());
    }
    // Opens the property editor from the menu on `number`.
    CPropEditFrm *openPropertyEditor(long number)
    {
        // Queued before the menu command, so a question shown while the editor opens is answered
        // Yes.
        m_boxes->answer(IDYES);
        openFromMenu(ID_PROPERTY_EDITOR);
        auto *frame = openedFrame<CPropEditFrame>();
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return nullptr;
        CPropEditFrm *form = frame->GetActiveView();
        auto *edit = form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_NUMBER);
        type(edit, QString::number(number));
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_TRUE(WaitFor([form] { return form->GetDlgItem(CPropEditFrm::IDC_VARIABLES)->isEnabled(); }));
        // The frame is made active again before the form is returned to the row, and the row's
        // keys and clicks follow that.
        m_frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        return form;
    }
    static int rowOf(CPropEditFrm *form, const QString &name)
    {
        // Names are compared with column 0 exactly; a name that is absent gives -1.
        auto *list = form->GetDlgItem<CColorListCtrl>(CPropEditFrm::IDC_VARIABLES);
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == name)
                return row;
        return -1;
    }
    static QString valueOf(CPropEditFrm *form, const QString &name)
    {
        // An absent name gives an empty string, so a WaitFor on a value keeps polling instead of
        // reading a missing row.
        const int row = rowOf(form, name);
        return row < 0 ? QString()
                       : form->GetDlgItem<CColorListCtrl>(CPropEditFrm::IDC_VARIABLES)->GetItemText(row, 1);
    }
    CDistListFrm *openDistributionLists()
    {
        openFromMenu(ID_EDIT_UA_DISTLIST);
        auto *frame = openedFrame<CDistListFrame>();
        EXPECT_NE(frame, nullptr);
        // A missing frame gives nullptr, which each distribution list row asserts against.
        return frame ? frame->GetActiveView() : nullptr;
    }
    static QString cell(CDistListFrm *form, int col, int row)
    {
        // Reading moves the grid's current cell as a side effect; with col and row taken in that
        // order, cell(form, ColNumber, 1) reads row 1, which holds list 300 before a delete and
        // 301 after it.
        form->Grid()->SetCol(col);
        form->Grid()->SetRow(row);
        return form->Grid()->GetText();
    }
    CAdministratorListDlg *openAccounts()
    {
        openFromMenu(ID_MANAGE_ADMINS);
        // Null when the accounts dialog is not shown; the account rows assert on it.
        auto *list = shown<CAdministratorListDlg>();
        EXPECT_NE(list, nullptr);
        return list;
    }
    static QStringList accounts(CAdministratorListDlg *dialog)
    {
        // Only the first column, the account name, is collected.
        QStringList found;
        for (int row = 0; row < dialog->List()->GetItemCount(); ++row)
            found.append(dialog->List()->GetItemText(row, 0));
        return found;
    }
    CMailboxPps *openMailboxEditor()
    {
        openFromMenu(ID_EDIT_UA_MAILBOX);
        // The mailbox editor is the most recently added sub window, so the wait is for the list to
        // be non-empty and the last entry is taken.
        EXPECT_TRUE(WaitFor([&] { return !m_frame->MdiArea()->subWindowList().isEmpty(); }));
        CMailboxPps *sheet = loadedEditor(m_frame->MdiArea()->subWindowList().last());
        // The page loads the box once more when its window has settled.
        QCoreApplication::sendPostedEvents();
        return sheet;
    }
    static QStringList rows(QTreeWidget *list)
    {
        // Only top-level items and their first column are read, which is where the agent numbers
        // are looked up.
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts.append(list->topLevelItem(i)->text(0));
        return texts;
    }

protected:
    void SetUp() override
    {
        // The base sets up first; the frame then shows with notices that appear soon after a wait
        // begins, which the 6000 ms hold depends on.
        FrameTestBase::SetUp();
        showFrameWithQuickNotices();
    }
    void TearDown() override
    {
        // Two No answers then two OK answers are queued, so questions asked by closing windows
        // (save changes?) decline and any notes are dismissed, and nothing more is saved after the
        // test's checks.
        m_boxes->answer({IDNO, IDNO, IDOK, IDOK});
        // Sub windows close first, then every other visible top-level window except the frame and
        // menus, before the base tears down.
        m_frame->MdiArea()->closeAllSubWindows();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != m_frame.get() && window->isVisible() && !window->inherits("QMenu"))
                window->close();
        FrameTestBase::TearDown();
    }

    // Index into the transcript where the save's boxes begin, set by saveCancelled.
    int m_boxesBeforeSave = 0;
    // Proves the row reached saveCancelled; checked first in the test body.
    bool m_saved = false;
};

TEST_P(CancelledSaves, SayTheOutcomeIsNotKnownPutNothingBackAndReadTheValueAgain)
{
    const CancelledSave &row = GetParam();
    // A failed assert inside the row stops the test here, before the warning and change checks
    // would report on a half-run save.
    ASSERT_NO_FATAL_FAILURE(row.run(*this));
    ASSERT_TRUE(m_saved) << "the save was not reached";

    // One warning, of an outcome not known; no refusal, no error. The
    // questions on the way (delete it? save?) are the administrator's.
    QStringList told;
    // The whole transcript is read, with each box's type, so the question boxes can be told apart
    // from the warning.
    const std::vector<MessageBoxScript::ShownBox> boxes = m_boxes->transcript();
    // Only boxes from the save on are looked at, and only plain OK boxes; Yes/No questions such as
    // "delete it?" have other button bits under MB_TYPEMASK.
    for (size_t i = size_t(m_boxesBeforeSave); i < boxes.size(); ++i)
        if ((boxes[i].type & MB_TYPEMASK) == MB_OK)
            told.append(boxes[i].text);
    // Exactly one OK box: a second would be a refusal or error shown next to the warning.
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    // For the PropertyEditor row the warning must begin "The wait for the answer was
    // cancelled.\nIt is not known whether the changes to user agent 101 were stored".
    EXPECT_TRUE(told.first().startsWith(
        QStringLiteral("The wait for the answer was cancelled.\nIt is not known whether %1")
            .arg(row.notKnown)))
        << told.first().toStdString();
    EXPECT_FALSE(told.first().contains(QStringLiteral("refused"))) << told.first().toStdString();
    // No exclamation mark is allowed, so a "cancelled by user!" style message fails here.
    EXPECT_FALSE(told.first().contains(QLatin1Char('!'))) << told.first().toStdString();
    // The held change is the only one sent: nothing went after it to put
    // the old value back, or to send it again.
    const QStringList changes = m_server->commandTexts().filter(ChangeCommand());
    ASSERT_EQ(changes.size(), 1) << changes.join(u'|').toStdString();
    EXPECT_TRUE(changes.first().startsWith(QString::fromLatin1(row.held))) << changes.first().toStdString();
}

// Each row's held word must start the one change the save sends, and its notKnown phrase completes
// the warning's second sentence.
const CancelledSave kWindows[] = {
    {"PropertyEditor", "UpdateUA", "the changes to user agent 101 were stored",
     [](CancelledSaves &t) {
         // Opening on agent 101 queues a Yes and waits until its variables are listed.
         CPropEditFrm *form = t.openPropertyEditor(101);
         ASSERT_NE(form, nullptr);
         // The &Name1 row is selected so that the value typed next and Set apply to it.
         form->GetDlgItem<CColorListCtrl>(CPropEditFrm::IDC_VARIABLES)
             ->SelectItem(CancelledSaves::rowOf(form, QStringLiteral("&Name1")));
         CancelledSaves::type(form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_VALUE),
                              QStringLiteral("Brunhilde"));
         // Set only places the value in the list; Apply is the save.
         CancelledSaves::click(form, CPropEditFrm::IDC_SET);
         t.saveCancelled([&] { CancelledSaves::click(form, CPropEditFrm::IDC_APPLY); });
         // The record read again shows what the server stored.
         EXPECT_TRUE(WaitFor([&] { return t.received(QStringLiteral("GetUA 101")).size() == 1; }));
         EXPECT_TRUE(
             WaitFor([&] { return CancelledSaves::valueOf(form, QStringLiteral("&Name1")) == "Brunhilde"; }));
         EXPECT_FALSE(form->IsModified());
         // The server kept the change despite the cancel, which is why the warning cannot say it
         // failed.
         EXPECT_EQ(t.stored(101, QStringLiteral("&Name1")), QStringLiteral("Brunhilde"));
     }},
    {"PropertyEditorParent", "SetUAParent", "the class of service of user agent 101 was changed to 20",
     [](CancelledSaves &t) {
         CPropEditFrm *form = t.openPropertyEditor(101);
         ASSERT_NE(form, nullptr);
         auto *parents = form->GetDlgItem<QComboBox>(CPropEditFrm::IDC_PARENT);
         parents->setFocus();
         // Typing 20 into the combo picks the parent 20; the assert confirms the choice before the
         // save.
         QTest::keyClicks(parents, QStringLiteral("20"));
         ASSERT_EQ(parents->currentText(), QStringLiteral("20"));
         ASSERT_TRUE(form->IsModified());
         t.saveCancelled([&] { CancelledSaves::click(form, CPropEditFrm::IDC_APPLY); });
         EXPECT_TRUE(WaitFor([&] { return t.received(QStringLiteral("GetUA 101")).size() == 1; }));
         EXPECT_TRUE(WaitFor([&] { return parents->currentText() == QStringLiteral("20"); }));
         // The re-read leaves nothing pending, so no second save would be offered.
         EXPECT_FALSE(form->IsModified());
     }},
    {"DistributionListName", "UpdateUA", "the name of distribution list 300 was changed",
     [](CancelledSaves &t) {
         CDistListFrm *form = t.openDistributionLists();
         ASSERT_NE(form, nullptr);
         auto *name = form->GetDlgItem<QLineEdit>(CDistListFrm::IDC_NAME);
         // The new name goes into the edit and Update saves it.
         CancelledSaves::type(name, QStringLiteral("Renamed team"));
         t.saveCancelled([&] { CancelledSaves::click(form, CDistListFrm::IDC_UPDATE); });
         // The re-read asks for the name property alone, so the list is exactly that one command.
         EXPECT_EQ(t.received(QStringLiteral("GetUA 300")), QStringList{QStringLiteral("GetUA 300 &Name2")});
         EXPECT_EQ(CancelledSaves::cell(form, CDistListFrm::ColName, 1), QStringLiteral("Renamed team"));
         EXPECT_EQ(name->text(), QStringLiteral("Renamed team"));
         EXPECT_EQ(t.stored(300, QStringLiteral("&Name2")), QStringLiteral("Renamed team"));
     }},
    {"DistributionListDelete", "DeleteUA", "distribution list 300 was deleted",
     [](CancelledSaves &t) {
         CDistListFrm *form = t.openDistributionLists();
         ASSERT_NE(form, nullptr);
         // Three lists before the delete; after it the grid holds two, read back with one
         // ParmsForUAType.
         ASSERT_EQ(form->RowCount(), 3);
         // Yes answers the delete question; saveCancelled's OK follows it in the queue.
         t.m_boxes->answer(IDYES);
         t.saveCancelled([&] { CancelledSaves::click(form, CDistListFrm::IDC_DELETE); });
         EXPECT_EQ(t.received(QStringLiteral("ParmsForUAType")).size(), 1);
         EXPECT_EQ(form->RowCount(), 2);
         // With 300 gone, 301 moves up to row 1.
         EXPECT_EQ(CancelledSaves::cell(form, CDistListFrm::ColNumber, 1), QStringLiteral("301"));
     }},
    {"DirectSendAgent", "UpdateUA", "the changes to user agent 541 were stored",
     [](CancelledSaves &t) {
         t.modifyAgent<CDirectSendUserAgentDlg>(
             ID_EDIT_UA_DS_FAX, 541,
             [](CDirectSendUserAgentDlg *d) {
                 // Only the comment changes, so the save's single UpdateUA carries it.
                 CancelledSaves::type(d->GetDlgItem<QLineEdit>(CDirectSendUserAgentDlg::IDC_COMMENT),
                                      QStringLiteral("Fax to the branch"));
             },
             [&t](CDirectSendUserAgentDlg *d) {
                 // One GetUA 541 after the save: the dialog re-read the agent rather than keeping
                 // its edited copy.
                 EXPECT_EQ(t.received(QStringLiteral("GetUA 541")).size(), 1);
                 EXPECT_EQ(d->GetDlgItem<QLineEdit>(CDirectSendUserAgentDlg::IDC_COMMENT)->text(),
                           QStringLiteral("Fax to the branch"));
             });
     }},
    {"IvrAgent", "UpdateUA", "the changes to user agent 400 were stored",
     [](CancelledSaves &t) {
         // The agent's menu starts a script on both call events.
         t.m_server->seed(QStringLiteral("eventmap 40 3 2 AutoAttendant menu.tcl\n"
                                         "eventmap 41 3 21 AutoAttendant menu.tcl"));
         // Seeded maps give the re-read something to load, checked by the GetEventMaps4UA count.
         t.modifyAgent<CIvrUserAgentDlg>(
             ID_EDIT_UA_IVR, 400,
             [](CIvrUserAgentDlg *d) {
                 CancelledSaves::type(d->GetDlgItem<QLineEdit>(CIvrUserAgentDlg::IDC_COMMENT),
                                      QStringLiteral("Night menu"));
             },
             [&t](CIvrUserAgentDlg *d) {
                 EXPECT_EQ(t.received(QStringLiteral("GetUA 400")).size(), 1);
                 // Both the agent and its event maps are read again, once each.
                 EXPECT_EQ(t.received(QStringLiteral("GetEventMaps4UA 400")).size(), 1);
                 EXPECT_EQ(d->GetDlgItem<QLineEdit>(CIvrUserAgentDlg::IDC_COMMENT)->text(),
                           QStringLiteral("Night menu"));
             });
     }},
    {"AmisProxyAgentEnabled", "UADeleteProperty", "the changes to user agent 510 were stored",
     [](CancelledSaves &t) {
         t.modifyAgent<CAmisUserAgentDlg>(
             ID_EDIT_UA_AMIS_PROXY, 510,
             [](CAmisUserAgentDlg *d) {
                 // Clicking Enabled drops the agent's own value, so the save is a
                 // UADeleteProperty, not an UpdateUA.
                 QTest::mouseClick(d->GetDlgItem<QAbstractButton>(CMessagingAgentDlg::IDC_ENABLED),
                                   Qt::LeftButton);
             },
             [&t](CAmisUserAgentDlg *d) {
                 // The list of agents is read again with one ParmsForUAType.
                 EXPECT_EQ(t.received(QStringLiteral("ParmsForUAType")).size(), 1);
                 // Without its own value the agent shows its class of
                 // service's, as the server now holds it.
                 EXPECT_EQ(d->GetDlgItem<QAbstractButton>(CMessagingAgentDlg::IDC_ENABLED)->isChecked(),
                           t.stored(510, QStringLiteral("AmisGatewayEnable")).toInt() != 0);
             });
     }},
    {"VpimGatewayAgent", "UpdateUA", "the changes to user agent 520 were stored",
     [](CancelledSaves &t) {
         t.modifyAgent<CVpimUserAgentDlg>(
             ID_EDIT_UA_VPIM_GATEWAY, 520,
             [](CVpimUserAgentDlg *d) {
                 CancelledSaves::type(d->GetDlgItem<QLineEdit>(CMessagingAgentDlg::IDC_COMMENT),
                                      QStringLiteral("Partner office"));
             },
             [&t](CVpimUserAgentDlg *d) {
                 EXPECT_EQ(t.received(QStringLiteral("ParmsForUAType")).size(), 1);
                 EXPECT_EQ(d->GetDlgItem<QLineEdit>(CMessagingAgentDlg::IDC_COMMENT)->text(),
                           QStringLiteral("Partner office"));
                 // This GetUA comes after the received() count, so it does not disturb it.
                 EXPECT_EQ(t.stored(520, QStringLiteral("&Comment")), QStringLiteral("Partner office"));
             });
     }},
    {"AmisGatewayNodeList", "ConfigSetString", "the AMIS node list was written",
     [](CancelledSaves &t) {
         // The demo has no node list: opening the gateways' list writes it.
         t.saveCancelled([&] { t.openFromMenu(ID_EDIT_UA_AMIS_GATEWAY); });
         // Opening the list is itself the save: the node list is written with ConfigSetString, and
         // the dialog must still show and fill after the cancel.
         auto *list = CancelledSaves::shown<CConfigAmisUADlg>();
         ASSERT_NE(list, nullptr);
         EXPECT_TRUE(WaitFor([list] { return !list->IsFilling(); }));
         // Gateway 500 is listed, so the list filled despite the cancelled write.
         EXPECT_TRUE(CancelledSaves::rows(list->List()).contains(QStringLiteral("500")));
     }},
    {"AgentListDelete", "DeleteUA", "User Agent 530 was deleted",
     [](CancelledSaves &t) {
         t.openFromMenu(ID_EDIT_UA_DS_VOICE);
         // Direct-send voice agents are listed by the same list class used for other agent types.
         auto *list = CancelledSaves::shown<CDirectSendVoiceUADlg>();
         ASSERT_NE(list, nullptr);
         ASSERT_TRUE(WaitFor([list] { return !list->IsFilling(); }));
         CancelledSaves::selectRow(list, 530);
         // Yes answers the delete question before the warning's queued OK.
         t.m_boxes->answer(IDYES);
         t.saveCancelled([&] { CancelledSaves::click(list, CUserAgentListDlg::IDC_DELETE); });
         // The list refills after the delete; 530 must be gone and one ParmsForUAType sent.
         EXPECT_TRUE(WaitFor([list] { return !list->IsFilling(); }));
         EXPECT_EQ(t.received(QStringLiteral("ParmsForUAType")).size(), 1);
         EXPECT_FALSE(CancelledSaves::rows(list->List()).contains(QStringLiteral("530")));
     }},
    {"AccountAdd", "AddRemoteUser", "account frontdesk was stored",
     [](CancelledSaves &t) {
         CAdministratorListDlg *list = t.openAccounts();
         ASSERT_NE(list, nullptr);
         // The add dialog is scripted when the Add click opens it; the save and its cancel happen
         // inside that click.
         t.m_dialogs.on<CManageAdminsDlg>([&](CManageAdminsDlg *add) {
             CancelledSaves::type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_NAME),
                                  QStringLiteral("frontdesk"));
             CancelledSaves::type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_PASSWORD),
                                  QStringLiteral("secret"));
             CancelledSaves::type(add->GetDlgItem<QLineEdit>(CManageAdminsDlg::IDC_CONFIRM),
                                  QStringLiteral("secret"));
             t.saveCancelled([&] { CancelledSaves::click(add, CManageAdminsDlg::IDC_OK); });
         });
         CancelledSaves::click(list, CAdministratorListDlg::IDC_ADD);
         // After the dialog closes, the accounts are read again once and show frontdesk, which the
         // server stored.
         EXPECT_EQ(t.received(QStringLiteral("GetRemoteUsersList")).size(), 1);
         EXPECT_TRUE(CancelledSaves::accounts(list).contains(QStringLiteral("frontdesk")));
     }},
    {"AccountDelete", "DeleteRemoteUser", "account helpdesk was deleted",
     [](CancelledSaves &t) {
         CAdministratorListDlg *list = t.openAccounts();
         ASSERT_NE(list, nullptr);
         // Every row named helpdesk is selected as it is found.
         for (int row = 0; row < list->List()->GetItemCount(); ++row)
             if (list->List()->GetItemText(row, 0) == QStringLiteral("helpdesk"))
                 list->List()->SelectItem(row);
         t.m_boxes->answer(IDYES);
         t.saveCancelled([&] { CancelledSaves::click(list, CAdministratorListDlg::IDC_DELETE); });
         EXPECT_EQ(t.received(QStringLiteral("GetRemoteUsersList")).size(), 1);
         // One GetRemoteUsersList re-read shows helpdesk gone.
         EXPECT_FALSE(CancelledSaves::accounts(list).contains(QStringLiteral("helpdesk")));
     }},
    {"DateTime", "SetTime", "the server's time was set",
     [](CancelledSaves &t) {
         // The clock dialog keeps no value once it is closed: nothing to
         // read again.
         t.m_dialogs.on<CSystemClockDlg>([](CSystemClockDlg *clock) { CancelledSaves::click(clock, IDOK); });
         // Opening the menu command runs the clock dialog, and its OK sends SetTime, so the click
         // given to saveCancelled is the menu command itself.
         t.saveCancelled([&] { t.openFromMenu(ID_DATE_TIME); });
         // The server's time is read again once after the cancelled set.
         EXPECT_EQ(t.received(QStringLiteral("GetTime")).size(), 1);
     }},
    {"SystemParameters", "set", "these system parameters were stored: sys_tmo_menu",
     [](CancelledSaves &t) {
         t.openFromMenu(ID_SYSTEM_PARAMETERS);
         QPointer<CConfigSystemParamChildWnd> window =
             qobject_cast<CConfigSystemParamChildWnd *>(t.m_frame->MdiArea()->activeSubWindow());
         ASSERT_TRUE(window);
         CSpreadSheet *grid = window->LeftView()->Grid();
         int row = -1;
         // The parameter's row is found by its name in column 0; its value is edited in column 1.
         for (int r = 0; r < grid->rowCount(); ++r)
             if (grid->item(r, 0) && grid->item(r, 0)->text() == QStringLiteral("sys_tmo_menu"))
                 row = r;
         ASSERT_GE(row, 0);
         grid->setCurrentCell(row, 1);
         grid->setFocus();
         // F2 opens the cell editor; Ctrl+A selects its text so that 4321 replaces it, and Return
         // commits.
         QTest::keyClick(grid, Qt::Key_F2);
         auto *editor = grid->viewport()->findChild<QLineEdit *>();
         ASSERT_NE(editor, nullptr);
         QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(editor, QStringLiteral("4321"));
         QTest::keyClick(editor, Qt::Key_Return);
         // Ctrl+F4 asks to save; Yes saves.
         t.m_boxes->answer(IDYES);
         // Ctrl+F4 is sent to the frame's window, which asks to save the edited parameters; the
         // queued Yes saves.
         t.saveCancelled(
             [&] { QTest::keyClick(t.m_frame->windowHandle(), Qt::Key_F4, Qt::ControlModifier); });
         EXPECT_TRUE(window) << "the window stays";
         // What the server holds was read again: a second save has nothing
         // to send, and the window closes.
         EXPECT_EQ(t.received(QStringLiteral("set _my_varlist")).size(), 1);
         // The second close asks again; with the values re-read it sends nothing and the window
         // goes.
         t.m_boxes->answer(IDYES);
         QTest::keyClick(t.m_frame->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
         EXPECT_TRUE(WaitFor([&] { return window.isNull(); }));
     }},
    {"ConfigurationWindow", "set", "these were stored: Line6",
     [](CancelledSaves &t) {
         t.openFromMenu(ID_CONFIG_VOICE_PORTS);
         CConfigPropFrame *window = nullptr;
         // Both the frame and its voice ports page appear after the command returns, so each is
         // polled for.
         ASSERT_TRUE(WaitFor([&] { return (window = t.openedFrame<CConfigPropFrame>()) != nullptr; }));
         CVoicePortsPpg *page = nullptr;
         ASSERT_TRUE(WaitFor([&] {
             // The page must be shown with more than five rows, because row 5 is edited.
             return (page = window->Sheet()->FindPage<CVoicePortsPpg>()) != nullptr && page->isVisible() &&
                    page->Grid()->rowCount() > 5;
         }));
         CSpreadSheetEx *grid = page->Grid();
         grid->setCurrentCell(5, CVoicePortsPpg::ColExtension - 1);
         grid->editItem(grid->item(5, CVoicePortsPpg::ColExtension - 1));
         QLineEdit *editor = nullptr;
         // The grid may hold several line edits; the visible one is the open editor.
         for (QLineEdit *open : grid->viewport()->findChildren<QLineEdit *>())
             if (open->isVisible())
                 editor = open;
         ASSERT_NE(editor, nullptr);
         editor->selectAll();
         QTest::keyClicks(editor, QStringLiteral("3006"));
         QTest::keyClick(editor, Qt::Key_Return);
         // The grid takes the editor's text once the editor has closed.
         ASSERT_TRUE(WaitFor([grid] { return !grid->IsEditing(); }));
         // Apply asks whether to save to the server.
         t.m_boxes->answer(IDYES);
         t.saveCancelled([&] { CancelledSaves::click(window->Sheet(), ID_APPLY_NOW); });
         // The window stays with the edit, which it never puts back.
         EXPECT_EQ(t.openedFrame<CConfigPropFrame>(), window);
         EXPECT_EQ(grid->item(5, CVoicePortsPpg::ColExtension - 1)->text(), QStringLiteral("3006"));
     }},
    {"StartupApplications", "ConfigSetString", "the applications to run at startup were saved",
     [](CancelledSaves &t) {
         t.openFromMenu(ID_RUN_IVR_ALIAS);
         auto *dialog = CancelledSaves::shown<CStartupAppsDlg>();
         ASSERT_NE(dialog, nullptr);
         auto *names = dialog->GetDlgItem<QListView>(CStartupAppsDlg::IDC_APP_NAMES);
         // The first application name is selected and Added, making a change for OK to save.
         const QModelIndex first = names->model()->index(0, 0);
         ASSERT_TRUE(first.isValid());
         QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualRect(first).center());
         CancelledSaves::click(dialog, CStartupAppsDlg::IDC_ADD);
         t.saveCancelled([&] { CancelledSaves::click(dialog, IDOK); });
         // The list is only as the administrator made it: saving it again
         // writes the same.
         EXPECT_TRUE(dialog->isVisible());
     }},
    {"IvrAliasDelete", "RemoveAlias", "alias Operator was deleted",
     [](CancelledSaves &t) {
         t.openFromMenu(ID_EDIT_IVR_ALIAS);
         auto *editor = CancelledSaves::shown<CIvrAliasEditorDlg>();
         ASSERT_NE(editor, nullptr);
         // Choosing Operator must succeed before Delete, or the delete would act on another alias.
         ASSERT_NO_FATAL_FAILURE(CancelledSaves::chooseAlias(editor, QStringLiteral("Operator")));
         auto *aliases = editor->GetDlgItem<QComboBox>(CIvrAliasEditorDlg::IDC_ALIASES);
         t.m_boxes->answer(IDYES);
         t.saveCancelled([&] { CancelledSaves::click(editor, CIvrAliasEditorDlg::IDC_DELETE); });
         // The names as the server holds them now.
         EXPECT_EQ(t.received(QStringLiteral("GetAliasList")).size(), 1);
         // Exact, case-sensitive matching keeps an alias such as operator from passing as
         // Operator.
         EXPECT_EQ(aliases->findText(QStringLiteral("Operator"), Qt::MatchExactly | Qt::MatchCaseSensitive),
                   -1);
     }},
    {"MailboxEditorApply", "UpdateUA", "the changes to mailbox 100 were stored",
     [](CancelledSaves &t) {
         CMailboxPps *sheet = t.openMailboxEditor();
         ASSERT_NE(sheet, nullptr);
         // The editor opens on mailbox 100, the box the held UpdateUA changes.
         ASSERT_EQ(sheet->ShownNumber(), 100);
         auto *comment = sheet->GetActivePage()->GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_COMMENT);
         ASSERT_NE(comment, nullptr);
         CancelledSaves::type(comment, QStringLiteral("stored anyway"));
         t.saveCancelled([&] { CancelledSaves::click(sheet, ID_APPLY_NOW); });
         // After the cancel the editor reloads the box; the checks wait until that load ends.
         EXPECT_TRUE(WaitFor([&] { return !sheet->IsLoading(); }));
         // The reload sent GetUA 100 on its own; exact matching keeps "GetUA 100 ..." forms from
         // counting.
         EXPECT_TRUE(t.received(QStringLiteral("GetUA 100")).contains(QStringLiteral("GetUA 100")));
         EXPECT_EQ(comment->text(), QStringLiteral("stored anyway"));
         // The reloaded page holds the server's value, so nothing is left pending to save.
         EXPECT_FALSE(sheet->GetActivePage()->IsModified());
     }},
    {"MailboxEditorDelete", "DeleteUA", "mailbox 100 was deleted",
     [](CancelledSaves &t) {
         CMailboxPps *sheet = t.openMailboxEditor();
         ASSERT_NE(sheet, nullptr);
         ASSERT_EQ(sheet->ShownNumber(), 100);
         t.m_boxes->answer(IDYES);
         t.saveCancelled([&] { CancelledSaves::click(sheet, CMailboxPps::IDC_DELETE); });
         // The list as the server holds it: without the box, whose place
         // the list's first box takes.
         EXPECT_TRUE(WaitFor([&] { return sheet->ShownNumber() != -1 && !sheet->IsLoading(); }));
         // The list holds no 100, and the editor shows a different box.
         EXPECT_EQ(sheet->ListCtrl()->FindItemByText(QStringLiteral("100")), -1);
         EXPECT_NE(sheet->ShownNumber(), 100);
     }},
};

// Each instantiated test is named after its row's window.
INSTANTIATE_TEST_SUITE_P(Windows, CancelledSaves, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<CancelledSave> &row) {
                             return std::string(row.param.window);
                         });

} // namespace
