// Each window that waits for the server on the interface thread (found
// from the code: each caller of the session there), met with the reply it
// needs held for a minute: the wait's notice names the command, and Cancel
// clicked there ends the wait at once (the test's own waits give up long
// before the minute is out). The window says that the wait was cancelled,
// in its words, never as a value, a refusal or a success; nothing is
// written after it; and the program goes on: the same window opens again
// with the server answering. The login's waits too.
#include "admin/app/tests/frametestbase.h"

#include "admin/app/aboutdlg.h"
#include "admin/app/administratorlistdlg.h"
#include "admin/app/commandids.h"
#include "admin/config/window/configlanguagepropage.h"
#include "admin/config/window/configpropframe.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/ports/chanviewframe.h"
#include "admin/ports/portstatisticsdlg.h"
#include "admin/ports/portstatusview.h"
#include "admin/session/serverwait.h"
#include "admin/session/serverwaitdlg.h"
#include "admin/session/zeltsession.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/waitnotice.h"
#include "admin/uatools/agents/directsenduseragentdlg.h"
#include "admin/uatools/agents/useragentlistdlg.h"
#include "admin/uatools/aliases/ivraliaseditordlg.h"
#include "admin/uatools/propedit/propeditframe.h"
#include "admin/uatools/propedit/propeditfrm.h"
#include "admin/useragents/pages/attendantppg.h"
#include "admin/useragents/pages/groupsppg.h"
#include "admin/useragents/pages/infoppg.h"
#include "admin/useragents/pages/integratedmsg.h"
#include "admin/useragents/pages/mailboxoptionsppg.h"
#include "admin/useragents/pages/notifyppg.h"
#include "admin/widgets/colorlistctrl.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <ostream>

namespace {

class HeldReplies;

struct HeldReply {
    const char *window;
    // The menu command that opens the window.
    int command;
    // The first word of the command held.
    const char *word;
    // The steps to where the wait comes, before the reply is held; none
    // when the wait comes as the window opens.
    std::function<void(HeldReplies &)> before = {};
    // What starts the wait; none: the menu command. It may act in the
    // window the menu opened (through the dialog script for a modal one).
    std::function<void(HeldReplies &)> act = {};
    // What the window shows of the cancelled wait where it shows no box.
    std::function<QString(HeldReplies &)> shown = {};
};

void PrintTo(const HeldReply &row, std::ostream *out)
{
    *out << row.window;
}

// The administrator who leaves each dialog that opens with Escape, once it
// is there to take keys and `armed` holds; the notice of a wait is the
// other's to answer.
class DialogLeaver {
public:
    explicit DialogLeaver(std::function<bool()> armed) : m_armed(std::move(armed))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { leaveTheModalDialog(); });
        m_poll.start(50);
    }

private:
    void leaveTheModalDialog()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dynamic_cast<CServerWaitDlg *>(dialog) || !dialog->isVisible() || !m_armed())
            return;
        QTest::keyClick(dialog, Qt::Key_Escape);
    }

    std::function<bool()> m_armed;
    QTimer m_poll;
};

class HeldReplies : public FrameTestBase, public testing::WithParamInterface<HeldReply> {
public:
    using AppShellTestBase::m_boxes;
    using AppShellTestBase::m_dialogs;
    using FrameTestBase::chooseAlias;
    using FrameTestBase::click;
    using FrameTestBase::loadedEditor;
    using FrameTestBase::m_frame;
    using FrameTestBase::openedFrame;
    using FrameTestBase::shown;

    void openFromTheMenu()
    {
        m_frame->UpdateCommandUI();
        QAction *action = m_frame->CommandAction(GetParam().command);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }
    // Opens the window and starts the wait.
    void act()
    {
        if (GetParam().act)
            GetParam().act(*this);
        else
            openFromTheMenu();
    }
    int received(const QString &word) const
    {
        int count = 0;
        for (const QString &text : m_server->commandTexts())
            count += text.section(QLatin1Char(' '), 0, 0).trimmed() == word ? 1 : 0;
        return count;
    }
    // The messages told, questions left out.
    QStringList told() const
    {
        QStringList texts;
        for (const MessageBoxScript::ShownBox &box : m_boxes->transcript())
            if ((box.type & MB_TYPEMASK) == MB_OK)
                texts.append(box.text);
        return texts;
    }
    // The row of `number` in an agent list, clicked as the administrator does.
    static void selectAgent(CUserAgentListDlg *list, int number)
    {
        ASSERT_TRUE(WaitFor([list] { return !list->IsFilling(); }));
        QTreeWidget *rows = list->List();
        const QList<QTreeWidgetItem *> found = rows->findItems(QString::number(number), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << number;
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(found.first()).center());
    }
    // The mailbox editor from the menu, once it shows its first box.
    static void openMailboxEditor(HeldReplies &t)
    {
        t.openFromTheMenu();
        ASSERT_TRUE(WaitFor([&] { return !t.m_frame->MdiArea()->subWindowList().isEmpty(); }));
        ASSERT_NE(t.mailboxEditor(), nullptr);
    }
    CMailboxPps *mailboxEditor() const { return loadedEditor(m_frame->MdiArea()->subWindowList().last()); }
    // The mailbox editor's page of `Page`, chosen by its tab.
    template <class Page> static void showMailboxPage(HeldReplies &t)
    {
        CMailboxPps *sheet = t.mailboxEditor();
        ASSERT_NE(sheet, nullptr);
        int index = -1;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (dynamic_cast<Page *>(sheet->GetPage(i)))
                index = i;
        ASSERT_GE(index, 0);
        QTabBar *tabs = sheet->findChild<QTabBar *>();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

protected:
    void SetUp() override
    {
        FrameTestBase::SetUp();
        showFrameWithQuickNotices();
    }
    void TearDown() override
    {
        m_boxes->answer({IDNO, IDNO, IDNO});
        closeTheWindows();
        FrameTestBase::TearDown();
    }
    // Every window the menu opened, gone.
    void closeTheWindows()
    {
        m_frame->MdiArea()->closeAllSubWindows();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != m_frame.get() && window->isVisible() && !window->inherits("QMenu"))
                window->close();
        DrainPostedEvents();
    }
};

TEST_P(HeldReplies, CancelEndsTheWaitAtOnceWhichIsSaidAndNothingIsWrittenAfterIt)
{
    const QString word = QString::fromLatin1(GetParam().word);
    if (GetParam().before)
        GetParam().before(*this);
    m_server->clearLog();
    m_server->delayNextReply(60000, word);
    m_boxes->answer({IDOK, IDOK, IDOK, IDOK});
    QString shown;
    {
        WaitNoticeCanceller administrator;
        administrator.OnlyTheFirstNoticeSaying(CServerWait::ReplyText(GetParam().word));
        const DialogLeaver dialogs([&] { return administrator.cancelled() > 0 && !shown.isNull(); });
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (administrator.cancelled() > 0 && shown.isNull())
                shown = GetParam().shown ? GetParam().shown(*this) : QStringLiteral("");
        });
        look.start(20);
        act();
        EXPECT_TRUE(WaitFor([&] { return administrator.cancelled() == 1; }));
        DrainPostedEvents();
        EXPECT_EQ(administrator.lastText(),
                  QStringLiteral("Waiting for the server to answer \"%1\"…").arg(word));
    }
    // Whatever the window says of the wait, it says that it was cancelled,
    // in its words: never as a refusal, a value or a success.
    QStringList said = told();
    if (!shown.isEmpty())
        said.append(shown);
    EXPECT_FALSE(said.isEmpty()) << "the cancelled wait is told";
    for (const QString &text : std::as_const(said)) {
        EXPECT_TRUE(text.contains(QStringLiteral("The wait for the answer was cancelled.")))
            << text.toStdString();
        for (const char *wrong : {"!ERROR", "refused", "The server's reason", "successfully"})
            EXPECT_FALSE(text.contains(QLatin1String(wrong))) << text.toStdString();
    }
    // Nothing was written after it: the program's commands are all in once
    // a round trip on its link is.
    ASSERT_TRUE(RoundTrip(*m_app->GetSession()));
    EXPECT_TRUE(m_server->commandTexts().filter(ChangeCommand()).isEmpty())
        << m_server->commandTexts().join(u'|').toStdString();
    EXPECT_EQ(m_app->GetSession()->Execute(QStringLiteral("set probe 1")).Answer(), "1");

    // Once more, the server answering in time; the answers left from the
    // first time go with their script.
    closeTheWindows();
    m_boxes.reset();
    m_boxes = std::make_unique<MessageBoxScript>();
    const int sentBefore = received(word);
    if (GetParam().before)
        GetParam().before(*this);
    // A question the answer leads to (go on? delete it?) is answered No.
    m_boxes->answer({IDNO, IDNO});
    {
        const DialogLeaver dialogs([&] { return received(word) > sentBefore; });
        act();
        EXPECT_TRUE(WaitFor([&] { return received(word) > sentBefore; }));
        // The window waits for the reply on this thread: once the command
        // is in, the reply has been taken; what it set going after is
        // handled too.
        DrainPostedEvents();
    }
    EXPECT_EQ(told(), QStringList());
}

const HeldReply kWindows[] = {
    {.window = "DateTime", .command = ID_DATE_TIME, .word = "GetTime"},
    {.window = "ManageAdministrators", .command = ID_MANAGE_ADMINS, .word = "GetRemoteUsersList"},
    {.window = "DistributionLists", .command = ID_EDIT_UA_DISTLIST, .word = "ParmsForUAType"},
    {.window = "MailboxEditor", .command = ID_EDIT_UA_MAILBOX, .word = "GetUAList4Property"},
    {.window = "SystemParameters", .command = ID_SYSTEM_PARAMETERS, .word = "LoadMetaInfo"},
    {.window = "ConfigurationWindow", .command = ID_CONFIG_VOICE_PORTS, .word = "set"},
    {.window = "EditIvrAlias", .command = ID_EDIT_IVR_ALIAS, .word = "GetAliasList"},
    {.window = "RunIvrAlias", .command = ID_RUN_IVR_ALIAS, .word = "set"},
    {.window = "CreateMailboxes", .command = ID_CREATE_UA_MAILBOX, .word = "GetUA"},
    {.window = "ConfigurationWizard", .command = ID_CONFIG_WIZARD, .word = "set"},
    {.window = "AsrSynchronisation", .command = ID_ASR_SYNC, .word = "GetAliasList"},
    {.window = "AgentList", .command = ID_EDIT_UA_DS_VOICE, .word = "ParmsForUAType"},
    {.window = "About",
     .command = ID_APP_ABOUT,
     .word = "set",
     .shown =
         [](HeldReplies &) {
             CAboutDlg *about = HeldReplies::shown<CAboutDlg>();
             return about ? about->GetDlgItem<QLabel>(CAboutDlg::IDC_SERVER_VERSION)->text() : QString();
         }},
    {.window = "AgentDialog",
     .command = ID_EDIT_UA_DS_FAX,
     .word = "GetUA",
     .before = [](HeldReplies &t) { t.openFromTheMenu(); },
     .act =
         [](HeldReplies &) {
             auto *list = HeldReplies::shown<CUserAgentListDlg>();
             ASSERT_NE(list, nullptr);
             HeldReplies::selectAgent(list, 541);
             HeldReplies::click(list, CUserAgentListDlg::IDC_MODIFY);
         }},
    {.window = "MessagingAgentDialog",
     .command = ID_EDIT_UA_AMIS_PROXY,
     .word = "ParmsForUAType",
     .before =
         [](HeldReplies &t) {
             t.openFromTheMenu();
             auto *list = HeldReplies::shown<CUserAgentListDlg>();
             ASSERT_NE(list, nullptr);
             HeldReplies::selectAgent(list, 510);
         },
     .act =
         [](HeldReplies &) {
             HeldReplies::click(HeldReplies::shown<CUserAgentListDlg>(), CUserAgentListDlg::IDC_MODIFY);
         }},
    {.window = "AccountModify",
     .command = ID_MANAGE_ADMINS,
     .word = "GetRemoteUser",
     .before =
         [](HeldReplies &t) {
             t.openFromTheMenu();
             auto *list = HeldReplies::shown<CAdministratorListDlg>();
             ASSERT_NE(list, nullptr);
             int row = -1;
             ASSERT_TRUE(WaitFor([&] {
                 for (int r = 0; r < list->List()->GetItemCount(); ++r)
                     if (list->List()->GetItemText(r, 0) == QStringLiteral("helpdesk"))
                         row = r;
                 return row >= 0;
             }));
             list->List()->SelectItem(row);
         },
     .act =
         [](HeldReplies &) {
             HeldReplies::click(HeldReplies::shown<CAdministratorListDlg>(),
                                CAdministratorListDlg::IDC_MODIFY);
         }},
    {.window = "IvrAliasEdit",
     .command = ID_EDIT_IVR_ALIAS,
     .word = "GetAlias",
     .before =
         [](HeldReplies &t) {
             t.openFromTheMenu();
             auto *editor = HeldReplies::shown<CIvrAliasEditorDlg>();
             ASSERT_NE(editor, nullptr);
             ASSERT_NO_FATAL_FAILURE(HeldReplies::chooseAlias(editor, QStringLiteral("Operator")));
         },
     .act =
         [](HeldReplies &) {
             HeldReplies::click(HeldReplies::shown<CIvrAliasEditorDlg>(), CIvrAliasEditorDlg::IDC_EDIT);
         }},
    {.window = "IvrAliasAdd",
     .command = ID_EDIT_IVR_ALIAS,
     .word = "GetAppList",
     .before = [](HeldReplies &t) { t.openFromTheMenu(); },
     .act =
         [](HeldReplies &) {
             HeldReplies::click(HeldReplies::shown<CIvrAliasEditorDlg>(), CIvrAliasEditorDlg::IDC_ADD);
         }},
    {.window = "ConfigurationLanguage",
     .command = ID_CONFIG_LANGUAGE,
     .word = "set",
     .before =
         [](HeldReplies &t) {
             t.openFromTheMenu();
             CConfigPropFrame *window = nullptr;
             ASSERT_TRUE(WaitFor([&] { return (window = t.openedFrame<CConfigPropFrame>()) != nullptr; }));
             ASSERT_TRUE(WaitFor([&] {
                 auto *page = window->Sheet()->FindPage<CConfigLanguagePropPage>();
                 return page && page->isVisible() &&
                        page->GetDlgItem(CConfigLanguagePropPage::IDC_CONFIGURE)->isEnabled();
             }));
         },
     .act =
         [](HeldReplies &t) {
             auto *page = t.openedFrame<CConfigPropFrame>()->Sheet()->FindPage<CConfigLanguagePropPage>();
             QTest::mouseClick(page->GetDlgItem<QAbstractButton>(CConfigLanguagePropPage::IDC_CONFIGURE),
                               Qt::LeftButton);
         }},
    {.window = "MailboxEditorDelete",
     .command = ID_EDIT_UA_MAILBOX,
     .word = "UAHasChildren",
     .before = HeldReplies::openMailboxEditor,
     .act =
         [](HeldReplies &t) {
             QTest::mouseClick(t.mailboxEditor()->GetDlgItem<QAbstractButton>(CMailboxPps::IDC_DELETE),
                               Qt::LeftButton);
         }},
    {.window = "MailboxGroupsPage",
     .command = ID_EDIT_UA_MAILBOX,
     .word = "set",
     .before = HeldReplies::openMailboxEditor,
     .act = HeldReplies::showMailboxPage<CGroupsPpg>},
    {.window = "MailboxAttendantPage",
     .command = ID_EDIT_UA_MAILBOX,
     .word = "set",
     .before = HeldReplies::openMailboxEditor,
     .act = HeldReplies::showMailboxPage<CAttendantPpg>},
    {.window = "MailboxInfoPage",
     .command = ID_EDIT_UA_MAILBOX,
     .word = "set",
     .before = HeldReplies::openMailboxEditor,
     .act = HeldReplies::showMailboxPage<CInfoPpg>},
    {.window = "MailboxIntegratedMessagingPage",
     .command = ID_EDIT_UA_MAILBOX,
     .word = "GetUAPropertyInfo",
     .before = HeldReplies::openMailboxEditor,
     .act = HeldReplies::showMailboxPage<CIntegratedMsg>},
    {.window = "MailboxNotificationsPage",
     .command = ID_EDIT_UA_MAILBOX,
     .word = "get_notify_port_groups",
     .before = HeldReplies::openMailboxEditor,
     .act = HeldReplies::showMailboxPage<CNotifyPpg>},
    {.window = "AmisGateways", .command = ID_EDIT_UA_AMIS_GATEWAY, .word = "if"},
    {.window = "PropertyEditor",
     .command = ID_PROPERTY_EDITOR,
     .word = "GetUAList",
     .before =
         [](HeldReplies &t) {
             t.m_boxes->answer(IDYES);
             t.openFromTheMenu();
             ASSERT_NE(t.openedFrame<CPropEditFrame>(), nullptr);
         },
     .act =
         [](HeldReplies &t) {
             CPropEditFrm *form = t.openedFrame<CPropEditFrame>()->GetActiveView();
             auto *number = form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_NUMBER);
             number->setFocus();
             QTest::keyClicks(number, QStringLiteral("101"));
             QTest::keyClick(number, Qt::Key_Tab);
         }},
    {.window = "PortStatistics",
     .command = ID_VOICE_PORT_STATUS,
     .word = "Tcl_PortStatistics",
     .before =
         [](HeldReplies &t) {
             t.openFromTheMenu();
             auto *frame = t.openedFrame<CChanviewFrame>();
             ASSERT_NE(frame, nullptr);
             ASSERT_TRUE(WaitFor([frame] { return frame->GetActiveView()->count() > 0; }));
         },
     .act =
         [](HeldReplies &t) {
             CPortStatusView *view = t.openedFrame<CChanviewFrame>()->GetActiveView();
             const QPoint row = view->visualItemRect(view->item(0)).center();
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row);
             QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row);
         },
     .shown =
         [](HeldReplies &) {
             CPortStatisticsDlg *statistics = HeldReplies::shown<CPortStatisticsDlg>();
             return statistics && statistics->RowCount() > 0 ? statistics->StatisticText(0) : QString();
         }},
    {.window = "MailboxListStatistics",
     .command = ID_EDIT_UA_MAILBOX,
     .word = "Tcl_MailboxMessageStatReportNoASR"},
    {.window = "MailboxDirectorySynchronisation", .command = ID_EDIT_UA_MAILBOX, .word = "GetAliasList"},
    {.window = "SelectClassOfService",
     .command = ID_EDIT_UA_MAILBOX,
     .word = "GetUA",
     .before = HeldReplies::openMailboxEditor,
     .act =
         [](HeldReplies &t) {
             CPropertyPage *options = t.mailboxEditor()->GetActivePage();
             QTest::mouseClick(options->GetDlgItem<QAbstractButton>(CMailboxOptionsPpg::IDC_COS_MORE),
                               Qt::LeftButton);
         }},
};

INSTANTIATE_TEST_SUITE_P(Windows, HeldReplies, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<HeldReply> &row) {
                             return std::string(row.param.window);
                         });

// The login's waits: Cancel in the notice of the greeting or of the login
// batch brings the login dialog back, with no message, and the next try
// logs in.
struct HeldLoginStep {
    const char *step;
    bool greeting; // else the login batch, the first "set" after the login
};

void PrintTo(const HeldLoginStep &row, std::ostream *out)
{
    *out << row.step;
}

class HeldLogin : public FrameTestBase, public testing::WithParamInterface<HeldLoginStep> {
protected:
    QString noticeText() const
    {
        if (GetParam().greeting)
            return QStringLiteral("Waiting for the server at %1 to answer the login…").arg(m_server->host());
        return CServerWait::ReplyText("set");
    }
};

TEST_P(HeldLogin, CancelInTheNoticeBringsTheLoginDialogBack)
{
    m_server->setAccount(QStringLiteral("boss"), QStringLiteral("boss-pw"), 0x80FFFFFF,
                         QStringLiteral("All"));
    CSessionSettings settings = patientSettings();
    settings.waitNoticeDelayMs = 200;
    m_app = std::make_unique<CAdminApp>(settings);
    if (GetParam().greeting)
        m_server->withholdNextGreeting();
    else
        m_server->delayNextReply(30000, QStringLiteral("set"));
    AnswerLogin(m_dialogs, m_server->host(), QStringLiteral("boss"), QStringLiteral("boss-pw"));
    AnswerLogin(m_dialogs, m_server->host(), QStringLiteral("boss"), QStringLiteral("boss-pw"));
    WaitNoticeCanceller administrator;
    administrator.OnlyTheFirstNoticeSaying(noticeText());
    ASSERT_TRUE(m_app->Login());
    EXPECT_EQ(administrator.cancelled(), 1);
    EXPECT_EQ(administrator.lastText(), noticeText());
    EXPECT_EQ(m_dialogs.pending(), 0) << "the login dialog came back";
    EXPECT_EQ(m_boxes->texts(), QStringList());
    EXPECT_EQ(m_app->Rights(), 0x80FFFFFFu);
    EXPECT_EQ(m_app->GetSession()->Execute(QStringLiteral("set probe 1")).Answer(), "1");
}

INSTANTIATE_TEST_SUITE_P(Steps, HeldLogin,
                         testing::Values(HeldLoginStep{"Greeting", true}, HeldLoginStep{"LoginBatch", false}),
                         [](const testing::TestParamInfo<HeldLoginStep> &row) { return std::string(row.param.step); });

} // namespace
