// The main frame against the simulator, with real widgets offscreen and
// message boxes answered by the script: which commands each rights word
// enables, the clock read and set, shutdown, ASR synchronisation, logging in
// again, closing, and the end of the program when the server goes away.
#include "admin/app/tests/frametestbase.h"

#include "admin/app/adminapp.h"
#include "admin/app/changesecuritycodedlg.h"
#include "admin/app/commandids.h"
#include "admin/app/coolmenumanager.h"
#include "admin/app/logindlg.h"
#include "admin/app/mainframe.h"
#include "admin/app/menuresource.h"
#include "admin/app/newtypedlg.h"
#include "admin/app/printsetupdlg.h"
#include "admin/app/tclsessiondlg.h"
#include "admin/ports/chanviewframe.h"
#include "admin/ports/portstatusview.h"
#include "admin/reports/reportengine.h"
#include "admin/reports/reportoptiondlg.h"
#include "admin/reports/reportpreviewwnd.h"
#include "admin/reports/templates/rptamistemplate.h"
#include "admin/session/serverexitnotice.h"
#include "admin/session/zeltsession.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/scriptedpeer.h"
#include "admin/uatools/ranges/copyuseragentdlg.h"
#include "admin/uatools/ranges/createprogressdlg.h"
#include "admin/uatools/ranges/createuseragentdlg.h"
#include "admin/uatools/ranges/deleteprogressdlg.h"
#include "admin/uatools/ranges/deleteuseragentsdlg.h"
#include "admin/uatools/ranges/selectcosdlg.h"
#include "admin/useragents/adminview.h"
#include "admin/useragents/childframe.h"
#include "admin/useragents/inhpropertypg.h"
#include "admin/useragents/mailboxlistctrl.h"
#include "admin/useragents/mailboxpps.h"
#include "admin/useragents/pages/mailboxoptionsppg.h"
#include "admin/widgets/systemclockdlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>

namespace {

// The account name and password that loginWithRights registers on the simulator and types into the
// login dialog. Tests that log in again through Connect to Server, or that check which user the
// program stays connected as after a failed reconnection, compare against these same two strings.
const char *const kUser = "frameadmin";
const char *const kPassword = "frame-secret";

// Fixture helpers that log in through the real login dialog, build the frame as the application
// does, and read back command states, menus and MDI window titles. m_server, m_dialogs, m_boxes
// and the waiting helpers come from FrameTestBase; the helpers here combine them.
class MainFrameTest : public FrameTestBase {
protected:
    // Logs in with an account of these rights and builds the frame as the
    // application does.
    void loginWithRights(uint32_t rights, const QString &ranges = QStringLiteral("All"))
    {
        // Only the rights word and the range string vary between tests; the name and password stay
        // fixed, so re-login scripts can reuse kUser and kPassword.
        loginAs(QString::fromUtf8(kUser), QString::fromUtf8(kPassword), rights, ranges);
    }
    void loginAs(const QString &user, const QString &password, uint32_t rights,
                 const QString &ranges = QStringLiteral("All"), bool rememberPassword = false)
    {
        // The account has to exist on the simulator before the login dialog submits it, otherwise
        // Login() would fail against unknown credentials.
        m_server->setAccount(user, password, rights, ranges);
        // A new application per call. A second call in the same test would destroy the first
        // application and frame through the unique_ptr assignments on this line and on the frame
        // line below.
        m_app = std::make_unique<CAdminApp>(patientSettings());
        // The dialog handler is registered before Login() runs, because Login() opens the modal
        // login dialog and the handler has to be waiting when it appears.
        scriptLogin(user, password, rememberPassword);
        ASSERT_TRUE(m_app->Login());
        // The report engine is opened before the frame is built. While it is closed the report
        // commands are greyed, as ReportCommandsAreGreyedWhileTheReportEngineIsClosed shows, so
        // the rights table would otherwise read the wrong state.
        ASSERT_TRUE(m_app->GetReportEngine().Open());
        m_frame = std::make_unique<CMainFrame>();
        // The menu resource id comes from the application, which picked it from the logged-in
        // rights. FrameRights compares the frame's MenuId() against the values in its table.
        ASSERT_TRUE(m_frame->LoadFrame(m_app->MainMenuId()));
        // This host text is what ShowsTheServerInTheStatusBar later finds in the "serverPane"
        // label.
        m_frame->SetServerText(m_app->Host());
        m_frame->resize(900, 600);
        // The frame is shown so its widgets get real geometry. The mouse clicks at computed points
        // and the isVisible checks in later tests depend on that.
        m_frame->show();
    }
    void scriptLogin(const QString &user, const QString &password, bool rememberPassword = false)
    {
        // Everything is captured by value, because the handler runs later, when Login() or Connect
        // to Server opens the dialog, not while scriptLogin itself is running.
        m_dialogs.on<CLoginDlg>([this, user, password, rememberPassword](CLoginDlg *dialog) {
            dialog->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER)->setEditText(m_server->host());
            dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_NAME)->setText(user);
            dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_PASSWORD)->setText(password);
            // Setting the check box explicitly keeps a remembered password from an earlier run out
            // of the test. LoginMailboxCode passes true so that the saved password can be read
            // back.
            dialog->GetDlgItem<QCheckBox>(CLoginDlg::IDC_REMEMBER_PASSWORD)->setChecked(rememberPassword);
            // OK is pressed through click(), so the dialog's own OK handling runs just as it would
            // for a user.
            dialog->GetDlgItem<QPushButton>(IDOK)->click();
        });
    }
    // Runs a command on the application's own session and returns the server's text. Tests use it
    // to inspect or change server state without going through the GUI, for example "GetUA 104"
    // after a delete.
    QString execute(const QString &command) { return m_app->GetSession()->Execute(command).ServerText(); }
    bool enabled(int id) const
    {
        // UpdateCommandUI recomputes every action's enabled state before it is read. Without it,
        // isEnabled would show the state from the last refresh rather than the current rights,
        // windows or report engine.
        m_frame->UpdateCommandUI();
        return m_frame->CommandAction(id)->isEnabled();
    }
    // QList::value returns a null pointer for a position past the last top-level action, instead
    // of asserting as operator[] would.
    QAction *topMenu(int position) const { return m_frame->menuBar()->actions().value(position); }
    // QMdiArea::subWindowList defaults to creation order. Title lists compared here are therefore
    // in the order the windows were opened, for example "Mailbox Editor" before "Mailbox Editor
    // 2".
    QStringList windowTitles() const
    {
        QStringList found;
        for (QMdiSubWindow *child : m_frame->MdiArea()->subWindowList())
            found.append(child->windowTitle());
        return found;
    }
    // The editor window last opened, once its list and first box are there.
    CMailboxPps *loadedEditor() const
    {
        // The last window in creation order is the newest. The base helper waits until its list
        // and first box have loaded and returns its sheet, or null.
        return FrameTestBase::loadedEditor(m_frame->MdiArea()->subWindowList().last());
    }
    void rightClickRow(CMailboxPps *sheet, const QString &number)
    {
        CMailboxListCtrl *list = sheet->ListCtrl();
        // The row is selected first, so the context menu acts on that box. The event below carries
        // a fixed viewport point (5, 5) and is delivered synchronously by sendEvent.
        list->SelectItem(list->FindItemByText(number));
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list->viewport(), &event);
    }
    bool menuHolds(int id) const
    {
        // The search is recursive over submenus, and std::function lets the lambda call itself. It
        // matches the frame's QAction object for the id, so only a command actually placed in the
        // menu bar counts as held.
        std::function<bool(const QMenu *)> holds = [&](const QMenu *menu) {
            for (QAction *item : menu->actions())
                if ((item->menu() && holds(item->menu())) || item == m_frame->CommandAction(id))
                    return true;
            return false;
        };
        for (QAction *top : m_frame->menuBar()->actions())
            if (holds(top->menu()))
                return true;
        return false;
    }
    // Ticks the System Information report and presses OK, with the mouse.
    static void chooseSystemInformation(CReportOptionDlg *dialog)
    {
        QCheckBox *system = dialog->GetDlgItem<QCheckBox>(CReportOptionDlg::IDC_SYSTEM_INFO);
        // The click lands 8 pixels from the left edge, at half the box's height, which is on the
        // indicator. The box is toggled as a mouse click would toggle it, rather than through
        // setChecked.
        QTest::mouseClick(system, Qt::LeftButton, {}, QPoint(8, system->height() / 2));
        QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    }
    // Sets the simulated server clock.
    void setServerClock(const QString &digits)
    {
        // A successful SetTime answers with empty text. The digits are month, day, year, hour,
        // minute and second, as DateTimeShowsTheServerClockAndSetsTheChosenTime traces:
        // "07041999123456" is shown as 4 July 1999, 12:34.
        ASSERT_EQ(execute(QStringLiteral("SetTime ") + digits), QString());
    }
};

// --- rights -------------------------------------------------------------------

struct RightsCase {
    // One row per rights word: the menu resource id the frame should load, and whether each
    // rights-dependent command or element is enabled or present.
    uint32_t rights;
    int menu;
    bool dateTime;
    bool shutdown;
    // This flag tells whether the console command is placed in a menu. Its enabled state is
    // checked separately and expected true in every row.
    bool tclSession;
    bool configurationToolBar;
    bool configurationMenu;
    bool reportOption2;
};

// Parameterised over RightsCase. Each instance logs in once with its row's rights word and checks
// that row.
class FrameRights : public MainFrameTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(FrameRights, EnablesTheCommandsTheRightsAllow)
{
    const RightsCase &expected = GetParam();
    loginWithRights(expected.rights);

    EXPECT_EQ(m_frame->MenuId(), expected.menu);
    EXPECT_EQ(enabled(ID_DATE_TIME), expected.dateTime);
    EXPECT_EQ(enabled(ID_SHUTDOWN), expected.shutdown);
    EXPECT_EQ(menuHolds(ID_TCL_SESSION), expected.tclSession);
    // Presence and enabled state differ here. In the 0x40000000 row the command is absent from the
    // menus yet still enabled, and TclSessionBelowTheTopAdministratorOpensNothing shows that
    // running it opens nothing.
    EXPECT_TRUE(enabled(ID_TCL_SESSION)) << "always enabled; it opens a console for the top only";
    // Both the toolbar's existence and its show/hide command follow the same column. The toolbar
    // is not built at all where the column is false, and the toggle is greyed there.
    EXPECT_EQ(m_frame->ConfigurationToolBar() != nullptr, expected.configurationToolBar);
    EXPECT_EQ(enabled(ID_VIEW_CONFIG_TOOLBAR), expected.configurationToolBar);
    // The whole Configuration top menu is greyed only in the 0x20000000 row. Its pages, checked
    // further down, stay enabled in every row.
    EXPECT_EQ(topMenu(CMenuResource::ConfigurationMenu)->isEnabled(), expected.configurationMenu);
    // Report Option 2 is reached by its position in the Reports menu, through
    // ReportOption2Position, rather than by a command id.
    EXPECT_EQ(topMenu(CMenuResource::ReportsMenu)
                  ->menu()
                  ->actions()[CMenuResource::ReportOption2Position]
                  ->isEnabled(),
              expected.reportOption2);
    // Always there for whoever is logged in.
    EXPECT_TRUE(enabled(ID_CONNECT_TO_SERVER));
    EXPECT_TRUE(enabled(ID_ASR_SYNC));
    EXPECT_TRUE(enabled(ID_APP_EXIT));
    EXPECT_TRUE(enabled(ID_EDIT_UA_MAILBOX));
    EXPECT_TRUE(enabled(ID_EDIT_COS_MAILBOX));
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_PRINT_SETUP, ID_COPY_UA})
        EXPECT_TRUE(enabled(id)) << id;
    for (int page : {ID_CONFIG_INTEGRATION, ID_CONFIG_ANSWER_METHODS, ID_CONFIG_VOICE_PORTS,
                     ID_CONFIG_SERIAL_PORTS, ID_CONFIG_NOTIFY_GROUPS, ID_CONFIG_STAT_GROUPS,
                     ID_CONFIG_IVR_HOSTS, ID_CONFIG_HOLIDAYS, ID_CONFIG_SCHEDULER, ID_CONFIG_LANGUAGE})
        EXPECT_TRUE(enabled(page)) << page;
    // The whole rights word is compared as an unsigned number. 0x20000000, 0x20000089, 0x40000000
    // and the two 0x80 rows are at or above it and enable the window; the three 0x10 rows fall
    // below it and grey it.
    EXPECT_EQ(enabled(ID_VOICE_PORT_STATUS), GetParam().rights >= 0x20000000u);
    // Report Option 1 and the template editors need level 0x10 and the
    // reports permission; Run Report says itself when it is not allowed.
    const bool reports = (GetParam().rights >> 24) >= 0x10 && (GetParam().rights & 0x20) != 0;
    for (int id : {ID_REPORT_OPTION1, ID_EDIT_TEMPLATE_MAILBOX, ID_EDIT_TEMPLATE_AMIS, ID_EDIT_TEMPLATE_VPIM})
        EXPECT_EQ(enabled(id), reports) << id;
    // Run Report stays enabled even where the expression above is false.
    // RunReportWithoutTheReportsPermissionSaysSo shows that the refusal comes as a message box
    // instead.
    EXPECT_TRUE(enabled(ID_RUN_REPORT));
    for (int id : {ID_SYSTEM_PARAMETERS, ID_RUN_IVR_ALIAS, ID_MANAGE_ADMINS, ID_PROPERTY_EDITOR, ID_EDIT_UA_DISTLIST,
                   ID_CONFIG_WIZARD, ID_EDIT_UA_IVR, ID_EDIT_UA_AMIS_GATEWAY, ID_EDIT_UA_AMIS_PROXY})
        EXPECT_TRUE(enabled(id)) << id;
}

// The rows 0x80FFFFFF and 0x80000000 share a menu and differ only in the date/time and
// configuration toolbar columns, so those two depend on the low bits of the word. 0x20000089 turns
// both on under menu 236.
INSTANTIATE_TEST_SUITE_P(
    MainFrame, FrameRights,
    ::testing::Values(
        // rights, menu, date/time, shutdown, tcl, config toolbar, config menu, report option2
        RightsCase{0x80FFFFFFu, 120, true, true, true, true, true, true},
        RightsCase{0x80000000u, 120, false, true, true, false, true, true},
        RightsCase{0x40000000u, 236, false, true, false, false, true, true},
        RightsCase{0x20000000u, 236, false, false, false, false, false, true},
        RightsCase{0x20000089u, 236, true, true, false, true, true, true},
        RightsCase{0x10000020u, 216, false, true, false, false, true, true},
        RightsCase{0x10000001u, 216, false, true, false, false, true, false},
        RightsCase{0x100000FFu, 216, false, true, false, false, true, true}),
    [](const auto &info) {
        // Test names get the rights as eight zero-padded hex digits, so 0x20000089 becomes
        // "Rights20000089"; googletest names allow only letters, digits and underscores.
        return QStringLiteral("Rights%1").arg(info.param.rights, 8, 16, QLatin1Char('0')).toStdString();
    });

TEST_F(MainFrameTest, ShowsTheServerInTheStatusBar)
{
    loginWithRights(0x80FFFFFFu);
    // The pane is found by its object name, so renaming it in the frame would break this lookup.
    auto *pane = m_frame->statusBar()->findChild<QLabel *>(QStringLiteral("serverPane"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->text(), m_server->host());
}

TEST_F(MainFrameTest, ConfigurationToolbarCommandShowsAndHidesIt)
{
    loginWithRights(0x80FFFFFFu);
    ASSERT_NE(m_frame->ConfigurationToolBar(), nullptr);
    // The checked state is refreshed through UpdateCommandUI before it is read, just as enabled()
    // refreshes the enabled state.
    m_frame->UpdateCommandUI();
    EXPECT_TRUE(m_frame->CommandAction(ID_VIEW_CONFIG_TOOLBAR)->isChecked());
    // OnCommand returns true when the frame handled the id. Each call flips the toolbar's
    // visibility, and the action's checked state follows it.
    EXPECT_TRUE(m_frame->OnCommand(ID_VIEW_CONFIG_TOOLBAR));
    EXPECT_TRUE(m_frame->ConfigurationToolBar()->isHidden());
    EXPECT_FALSE(m_frame->CommandAction(ID_VIEW_CONFIG_TOOLBAR)->isChecked());
    EXPECT_TRUE(m_frame->OnCommand(ID_VIEW_CONFIG_TOOLBAR));
    EXPECT_FALSE(m_frame->ConfigurationToolBar()->isHidden());
}

TEST_F(MainFrameTest, MenusShowTheKeysOfTheAcceleratorTableAndTheToolbarImages)
{
    loginWithRights(0x80FFFFFFu);
    QMenu *file = topMenu(CMenuResource::FileMenu)->menu();
    QStringList textsWhileOpen;
    // The texts are read from a zero-delay timer started on aboutToShow. By then the menu has laid
    // out the items it is showing, and the timer then hides it, so the popup below does not stay
    // open.
    QObject::connect(file, &QMenu::aboutToShow, file, [&] {
        QTimer::singleShot(0, file, [&] {
            for (QAction *item : file->actions())
                textsWhileOpen.append(item->text());
            file->hide();
        });
    });
    file->popup(m_frame->mapToGlobal(QPoint(10, 10)));
    // popup() returns at once, so the event loop is spun until the timer has captured the texts.
    ASSERT_TRUE(WaitFor([&] { return !textsWhileOpen.isEmpty(); }));
    EXPECT_TRUE(textsWhileOpen.contains(QStringLiteral("&New\tCtrl+N")));
    EXPECT_TRUE(textsWhileOpen.contains(QStringLiteral("&Open...\tCtrl+O")));
    // The action's own text has no key, while the open menu showed "&New\tCtrl+N". The key is
    // joined to the text only while the menu is displayed.
    EXPECT_EQ(m_frame->CommandAction(ID_FILE_NEW)->text(), QStringLiteral("&New"));
    // The Holidays page is expected to carry an image taken from the toolbar bitmaps, not only a
    // text entry.
    EXPECT_FALSE(m_frame->CommandAction(ID_CONFIG_HOLIDAYS)->icon().isNull());
}

TEST_F(MainFrameTest, CloseWithoutConsolesClosesAtOnce)
{
    loginWithRights(0x20000000u);
    // With no consoles open, close() accepts at once and returns true.
    // CloseWaitsForTheConsolesAndThenCloses shows the case where it returns false.
    EXPECT_TRUE(m_frame->close());
    EXPECT_FALSE(m_frame->isVisible());
}

TEST_F(MainFrameTest, VoicePortStatusOpensOneWindowWithThePortsUntilItCloses)
{
    loginWithRights(0x20000000u);
    ASSERT_TRUE(enabled(ID_VOICE_PORT_STATUS));
    // The command is posted as WM_COMMAND, so it runs from the event loop as a menu click would.
    // The WaitFor that follows is needed because nothing has happened yet when PostMessage
    // returns.
    PostMessage(m_frame->GetSafeHwnd(), WM_COMMAND, ID_VOICE_PORT_STATUS, 0);
    CChanviewFrame *window = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        const auto children = m_frame->MdiArea()->subWindowList();
        window = children.isEmpty() ? nullptr : qobject_cast<CChanviewFrame *>(children.first());
        return window != nullptr;
    }));
    EXPECT_EQ(window->size(), QSize(CChanviewFrame::OpenWidth, CChanviewFrame::OpenHeight));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Voice Ports Status"));
    CPortStatusView *view = window->GetActiveView();
    // The simulator reports eight ports. The loop then checks that the rows are sorted by the port
    // number stored under PortRole, each row's number strictly below the next.
    ASSERT_TRUE(WaitFor([&] { return view->count() == 8; }));
    for (int row = 1; row < view->count(); ++row)
        EXPECT_LT(view->item(row - 1)->data(CPortRowList::PortRole).toInt(),
                  view->item(row)->data(CPortRowList::PortRole).toInt());

    const QString folder = qEnvironmentVariable("VERBANTA_BINARY_DIR") + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(m_frame->grab().save(folder + "/voice_port_status.png"));

    // A second window is refused while the first is open.
    EXPECT_FALSE(enabled(ID_VOICE_PORT_STATUS));
    EXPECT_FALSE(m_frame->OnCommand(ID_VOICE_PORT_STATUS));
    EXPECT_EQ(m_frame->MdiArea()->subWindowList().size(), 1);

    // A QPointer becomes null once the object is deleted. The wait therefore ends when the window
    // has really been destroyed, not merely hidden.
    QPointer<CChanviewFrame> closing = window;
    window->close();
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); }));
    EXPECT_TRUE(m_frame->MdiArea()->subWindowList().isEmpty());
    // No UpdateCommandUI call here: the frame itself re-enabled the command when the window went,
    // and the next line relies on that to open it again.
    EXPECT_TRUE(m_frame->CommandAction(ID_VOICE_PORT_STATUS)->isEnabled());
    ASSERT_TRUE(m_frame->OnCommand(ID_VOICE_PORT_STATUS));
    EXPECT_EQ(m_frame->MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(MainFrameTest, EditUserAgentsAndEditCosOpenMailboxEditors)
{
    loginWithRights(0x80FFFFFFu);
    // Duplicates windowTitles(). The expected list shows that mailbox editors and COS editors are
    // numbered separately: the second mailbox editor is "Mailbox Editor 2" while the COS editor
    // keeps its plain title.
    const auto titles = [&] {
        QStringList found;
        for (QMdiSubWindow *child : m_frame->MdiArea()->subWindowList())
            found.append(child->windowTitle());
        return found;
    };
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_COS_MAILBOX));
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    EXPECT_EQ(titles(), QStringList({"Mailbox Editor", "COS Mailbox Editor", "Mailbox Editor 2"}));

    auto *editor = qobject_cast<CChildFrame *>(m_frame->MdiArea()->subWindowList().last());
    ASSERT_NE(editor, nullptr);
    CMailboxPps *sheet = editor->GetActiveView()->Sheet();
    // More than 300 rows and a shown box mean the list and the first record have both arrived. The
    // 20-second limit covers a slow simulator.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sheet->ListCtrl()->GetItemCount() > 300 && sheet->ShownNumber() != -1; }, 20000));
    sheet->ListCtrl()->SelectItem(sheet->ListCtrl()->FindItemByText("2001"));
    editor->showMaximized();
    // The screenshot is taken only after the editor's link has settled with the server.
    ASSERT_TRUE(SettleLinks({sheet->Channel()}, *m_server));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();

    const QString folder = qEnvironmentVariable("VERBANTA_BINARY_DIR") + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(m_frame->grab().save(folder + "/mailbox_editor.png"));
}

// The "..." beside the class of service opens Select COS on the editor's
// own link, with no class preselected; the class chosen there is shown and,
// once confirmed, given to the box at once.
TEST_F(MainFrameTest, OptionsPageChoosesTheClassOfServiceThroughSelectCos)
{
    loginWithRights(0x80FFFFFFu);
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    CMailboxPps *sheet = loadedEditor();
    ASSERT_NE(sheet, nullptr);
    CMailboxListCtrl *list = sheet->ListCtrl();
    // FindItemByText maps the box number to a row. scrollTo brings that row into the viewport so
    // that visualRect gives a point the real mouse click can hit.
    const QModelIndex row = list->model()->index(list->FindItemByText("106"), 0);
    ASSERT_TRUE(row.isValid());
    list->scrollTo(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    // Selecting by click loads box 106 asynchronously, so the test waits for it to be shown before
    // touching the options page.
    ASSERT_TRUE(WaitFor([&] { return sheet->ShownNumber() == 106; }));
    auto *options = sheet->findChild<CMailboxOptionsPpg *>();
    ASSERT_NE(options, nullptr);
    auto *classes = options->GetDlgItem<QComboBox>(CMailboxOptionsPpg::IDC_COS);
    // Box 106 starts in class of service 10 in the simulator's data. The change to 31 later is
    // measured against this.
    ASSERT_TRUE(WaitFor([&] { return classes->currentText() == "10"; }));
    // The log is cleared here, so the first commands logged afterwards are the ones Select COS
    // sends, which are checked below.
    m_server->clearLog();

    bool noCosChecked = false;
    // The handler runs while the dialog is modal inside the mouse click further down. The captures
    // by reference therefore stay valid, because the test's locals are still alive at that point.
    m_dialogs.on<CSelectCOSDlg>([&](CSelectCOSDlg *d) {
        noCosChecked = d->GetDlgItem<QCheckBox>(CSelectCOSDlg::IDC_NO_COS)->isChecked();
        auto *tree = d->GetDlgItem<QTreeWidget>(CSelectCOSDlg::IDC_COS_TREE);
        tree->expandAll();
        const QList<QTreeWidgetItem *> found =
            tree->findItems(QStringLiteral("31 Field sales"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        tree->scrollToItem(found.first());
        // The class is chosen with a real click on its tree row, expanded and scrolled into view
        // first, and OK is pressed with the mouse too.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
        QTest::mouseClick(d->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    // The queued IDYES answers the confirmation box that follows the dialog, whose text is checked
    // below.
    m_boxes->answer(IDYES);
    // The click returns only after the modal dialog and the confirmation box have both closed,
    // which is why the results can be checked straight after it.
    QTest::mouseClick(options->GetDlgItem<QPushButton>(CMailboxOptionsPpg::IDC_COS_MORE), Qt::LeftButton);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_TRUE(noCosChecked) << "opened with no class of service preselected";
    EXPECT_EQ(m_boxes->texts(), QStringList{"The change to COS 31 will be immediate. Proceed?"});
    EXPECT_EQ(classes->currentText(), "31");
    ASSERT_TRUE(WaitFor([&] { return sheet->Record().GetParentNumber() == 31; }));

    QStringList sent;
    QSet<int> links;
    for (const testserver::LoggedCommand &command : m_server->commandLog()) {
        sent.append(command.text.trimmed());
        links.insert(command.connection);
    }
    // The first two commands logged are the dialog's own queries, before any change is sent.
    EXPECT_EQ(sent.mid(0, 2), (QStringList{"GetUA 2147483647", "GetCosAgents {MB} &Name1"}));
    // Exactly one parent change is sent, naming box 106 and class 31.
    EXPECT_EQ(sent.filter(QStringLiteral("SetUAParent")), QStringList{"SetUAParent 106 1 31"});
    // Connection 1 is taken to be the application's session, so the change has to come from a
    // different link.
    EXPECT_FALSE(links.contains(1)) << "the editor's link, not the application's session";
}

// A mailbox root without its "COS" value reads as no root: the editors say
// so from the menu and open nothing, not even a session.
TEST_F(MainFrameTest, EditorsWithoutTheMailboxRootSayTheRootIsMissingAndOpenNothing)
{
    // The seeded root has no "COS" value. It is seeded before the login, so RootText comes back
    // empty.
    m_server->seed(QStringLiteral("ua 2147483647 -stamp 1 {&Name1 {MB root}}"));
    loginWithRights(0x80FFFFFFu);
    ASSERT_TRUE(m_app->RootText(CAdminApp::RootMailbox).isEmpty());
    // The connection count is taken before the commands run, to prove that neither editor opened a
    // session.
    const int links = m_server->connectionCount();
    // Two OK answers are queued, one for each editor's refusal message.
    m_boxes->answer({IDOK, IDOK});
    m_frame->CommandAction(ID_EDIT_UA_MAILBOX)->trigger();
    m_frame->CommandAction(ID_EDIT_COS_MAILBOX)->trigger();
    // Both commands show this same text, each in its own box.
    const QString missing = QStringLiteral(
        "Error in server database: System root does not exist.\nThe requested function can not be started.");
    EXPECT_EQ(m_boxes->texts(), QStringList({missing, missing}));
    EXPECT_TRUE(m_frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(m_server->connectionCount(), links);
}

TEST_F(MainFrameTest, EditorSwitchesUnifiedMessagingOnTheNotificationTheLoginRead)
{
    loginWithRights(0x80FFFFFFu);
    // The notification number the login read, "22", is what forms the property name Nf_22_Disable
    // checked below.
    ASSERT_EQ(m_app->AimNormal(), QStringLiteral("22")) << "the demo server's notification";
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    auto *editor = qobject_cast<CChildFrame *>(m_frame->MdiArea()->subWindowList().last());
    ASSERT_NE(editor, nullptr);
    CMailboxPps *sheet = editor->GetActiveView()->Sheet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->ShownNumber() != -1; }, 20000));
    // The box shown first is the one the unified-messaging change is applied to and then read back
    // from the server.
    const long box = sheet->ShownNumber();

    sheet->SetPendingAction(CMailboxPps::ModeUnifiedOff);
    // SendMessage delivers synchronously, so the record and the server already hold the change
    // when the checks below run.
    SendMessage(sheet->GetSafeHwnd(), CMailboxPps::WM_APPLY_USER_AGENT, 0, 0);

    EXPECT_EQ(sheet->Record().GetProperty("Nf_22_Disable"), QStringLiteral("1"));
    EXPECT_TRUE(execute(QStringLiteral("GetUA %1 Nf_22_Disable").arg(box))
                    .contains(QStringLiteral("Nf_22_Disable 1")));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(MainFrameTest, ChangedSystemColoursReloadTheToolbarImages)
{
    loginWithRights(0x80FFFFFFu);
    QAction *mailbox = m_frame->CommandAction(ID_EDIT_UA_MAILBOX);
    // QIcon::cacheKey changes when the icon is replaced, so comparing keys tells whether the
    // images were reloaded.
    const qint64 before = mailbox->icon().cacheKey();
    ASSERT_FALSE(mailbox->icon().isNull());
    QPalette palette = m_frame->palette();
    palette.setColor(QPalette::Window, Qt::darkCyan);
    // A palette change on the frame stands for the system colours changing, and it is expected to
    // rebuild the toolbar images.
    m_frame->setPalette(palette);
    EXPECT_NE(mailbox->icon().cacheKey(), before);
    EXPECT_FALSE(mailbox->icon().isNull());
    // The menu manager still lists both toolbars after the reload, the main one first.
    EXPECT_EQ(m_frame->MenuManager()->Toolbars(), (QList<int>{IDR_MAINFRAME, IDR_CONFIG_TOOLBAR}));
}

// An editor opened while the server is slow with its first box: the status
// bar says which box it loads, and the pages take no keys until the box is
// in, so that nothing typed is replaced by the box without a word.
TEST_F(MainFrameTest, AnEditorWhoseFirstBoxIsSlowSaysItIsLoadingAndTakesNoKeysUntilItIsIn)
{
    loginWithRights(0x80FFFFFFu);
    // The next GetUA reply is held for 3000 ms, so the editor can be caught while it is still
    // loading its first box.
    m_server->delayNextReply(3000, QStringLiteral("GetUA"));
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    ASSERT_FALSE(m_frame->MdiArea()->subWindowList().isEmpty());
    auto *editor = qobject_cast<CChildFrame *>(m_frame->MdiArea()->subWindowList().last());
    ASSERT_NE(editor, nullptr);
    CMailboxPps *sheet = editor->GetActiveView()->Sheet();
    ASSERT_TRUE(sheet->IsLoading());
    // The message names box 100, the first box the editor asks for.
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), QStringLiteral("Loading mailbox 100 from the server…"));
    auto *comment = sheet->GetActivePage()->GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_COMMENT);
    ASSERT_NE(comment, nullptr);
    // The comment field is disabled while loading, so the keys typed below go nowhere and its text
    // stays empty.
    EXPECT_FALSE(comment->isEnabled());
    comment->setFocus();
    QTest::keyClicks(comment, QStringLiteral("typed too early"));
    EXPECT_TRUE(comment->text().isEmpty());
    EXPECT_TRUE(SaveScreenshot(m_frame.get(), QStringLiteral("mailbox_editor_first_box_loading.png")));

    ASSERT_TRUE(WaitFor([&] { return sheet->ShownNumber() == 100 && !sheet->IsLoading(); }));
    EXPECT_TRUE(comment->isEnabled());
    // Once loaded, the field shows the record's &Comment, and the page is not marked modified.
    // Nothing typed early survived into the record.
    EXPECT_EQ(comment->text(), sheet->Record().GetProperty(QStringLiteral("&Comment")));
    EXPECT_FALSE(sheet->GetActivePage()->IsModified());
    EXPECT_TRUE(m_frame->statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(MainFrameTest, RightClickOnARowOpensAnEditorOfThatBoxAloneAndTheCountGoesOn)
{
    loginWithRights(0x80FFFFFFu);
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    CMailboxPps *sheet = loadedEditor();
    ASSERT_NE(sheet, nullptr);
    // A right click on the row for box 2001 is expected to open a second editor holding only that
    // box.
    rightClickRow(sheet, QStringLiteral("2001"));
    ASSERT_TRUE(WaitFor([&] { return m_frame->MdiArea()->subWindowList().size() == 2; }));
    EXPECT_EQ(windowTitles(), QStringList({"Mailbox Editor", "Mailbox Editor 2"}));
    CMailboxPps *own = loadedEditor();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->ShownNumber(), 2001);
    EXPECT_EQ(own->ListCtrl()->GetItemCount(), 1) << "that box alone";
    // The new editor is a plain mailbox editor, because it was opened from a mailbox editor. The
    // COS case follows in the next test.
    EXPECT_FALSE(own->IsCOSEditor());

    // Counted and list editors share the count, and a new login keeps it.
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    EXPECT_EQ(windowTitles().last(), "Mailbox Editor 3");
    // The login handler has to be registered again, because Connect to Server opens the login
    // dialog anew.
    scriptLogin(QString::fromUtf8(kUser), QString::fromUtf8(kPassword));
    ASSERT_TRUE(m_frame->OnCommand(ID_CONNECT_TO_SERVER));
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    // After logging in again the count continues at 4 instead of restarting at 1.
    EXPECT_TRUE(windowTitles().contains("Mailbox Editor 4")) << windowTitles().join('|').toStdString();
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(MainFrameTest, RightClickInAClassOfServiceEditorOpensAClassOfServiceEditor)
{
    loginWithRights(0x80FFFFFFu);
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_COS_MAILBOX));
    CMailboxPps *sheet = loadedEditor();
    ASSERT_NE(sheet, nullptr);
    // Row "20" in the COS list stands for a class of service. The editor it opens is a COS editor
    // titled "COS Mailbox Editor 2".
    rightClickRow(sheet, QStringLiteral("20"));
    ASSERT_TRUE(WaitFor([&] { return m_frame->MdiArea()->subWindowList().size() == 2; }));
    EXPECT_EQ(windowTitles(), QStringList({"COS Mailbox Editor", "COS Mailbox Editor 2"}));
    CMailboxPps *own = loadedEditor();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->IsCOSEditor());
    EXPECT_EQ(own->ShownNumber(), 20);
}

TEST_F(MainFrameTest, WindowMenuListsTheOpenWindowsAndActivatesTheChosenOne)
{
    loginWithRights(0x80FFFFFFu);
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_COS_MAILBOX));
    QMenu *menu = topMenu(CMenuResource::WindowMenu)->menu();
    // Reads each non-separator item's text up to the tab, adding "*" when the item is checked. The
    // check marks the active window.
    const auto listed = [menu] {
        QStringList items;
        for (QAction *item : menu->actions())
            if (!item->isSeparator())
                items << item->text().section('\t', 0, 0) + (item->isChecked() ? "*" : "");
        return items;
    };
    // The menu is opened twice, and the expected list stays the same, so reopening rebuilds the
    // window entries rather than appending them again.
    for (int round = 0; round < 2; ++round) { // opening again lists each window once
        menu->popup(QPoint(0, 0));
        // The COS editor carries the mark because it was opened last and is active.
        EXPECT_EQ(listed(), QStringList({"&Cascade", "&Tile", "&Arrange Icons", "&1 Mailbox Editor",
                                         "&2 COS Mailbox Editor*"}));
        if (round == 0) {
            const QString folder = qEnvironmentVariable("VERBANTA_BINARY_DIR") + "/screenshots";
            QDir().mkpath(folder);
            EXPECT_TRUE(menu->grab().save(folder + "/mainframe-window-menu.png"));
        }
        menu->close();
    }
    // As a user chooses: the menu closes, its window comes back, the item runs.
    menu->popup(QPoint(0, 0));
    // The last two actions are the two window entries, so size() - 2 is "&1 Mailbox Editor".
    QAction *first = menu->actions()[menu->actions().size() - 2];
    // The menu is closed and its posted events drained before the item is triggered, in the order
    // a user's choice produces them.
    menu->close();
    DrainPostedEvents();
    first->trigger();
    const auto activeTitle = [&] { return m_frame->MdiArea()->activeSubWindow()->windowTitle(); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeTitle() == "Mailbox Editor"; }, 20000))
        << activeTitle().toStdString();
    // The posted events are drained once more and the title rechecked, so a late activation that
    // switched windows back would still show up.
    DrainPostedEvents();
    EXPECT_EQ(activeTitle(), "Mailbox Editor");
}

// A report preview belongs to the frame: a window of its own that stays
// above the maximised frame when the frame is clicked, and is listed in the
// Window menu after the frame's windows, whence it comes back.
TEST_F(MainFrameTest, ReportPreviewsStayAboveTheFrameAndTheWindowMenuBringsThemBack)
{
    loginWithRights(0x80FFFFFFu);
    // The frame is maximised first, because the check is that the preview stays above a maximised
    // frame when the frame is clicked.
    m_frame->showMaximized();
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    // The result is not used; the call only waits until the editor has loaded before the report is
    // run.
    loadedEditor();
    m_dialogs.on<CReportOptionDlg>(chooseSystemInformation);
    ASSERT_TRUE(m_frame->OnCommand(ID_REPORT_OPTION1));
    const QList<CReportPreviewWnd *> previews = m_app->GetReportEngine().Previews();
    ASSERT_EQ(previews.size(), 1);
    CReportPreviewWnd *preview = previews.first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    // The preview is a top-level window owned by the frame. Its transient parent is the frame's
    // window, which keeps it above the frame.
    EXPECT_TRUE(preview->isWindow());
    EXPECT_EQ(preview->parentWidget(), m_frame.get());
    EXPECT_EQ(preview->windowHandle()->transientParent(), m_frame->windowHandle());

    // A click on the MDI area's empty viewport and reactivating the frame must not hide the
    // preview.
    QTest::mouseClick(m_frame->MdiArea()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    EXPECT_TRUE(preview->isVisible());

    QMenu *menu = topMenu(CMenuResource::WindowMenu)->menu();
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QStringList listed;
    for (QAction *item : menu->actions())
        if (!item->isSeparator())
            listed << item->text().section('\t', 0, 0);
    // The preview is listed after the frame's own windows, numbered on from them as "&2".
    EXPECT_EQ(listed, QStringList({"&Cascade", "&Tile", "&Arrange Icons", "&1 Mailbox Editor",
                                   "&2 System Information"}));
    const QString folder = qEnvironmentVariable("VERBANTA_BINARY_DIR") + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(menu->grab().save(folder + "/mainframe-window-menu-with-preview.png"));
    // Clicking the last action, which is the preview's entry, makes the preview the active window.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().last()).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == preview; }, 20000));
}

TEST_F(MainFrameTest, StatusBarSaysReadyAgainWhenAWindowOpens)
{
    loginWithRights(0x80FFFFFFu);
    // The "readyPane" label is separate from the status bar's temporary message, so the label
    // keeps "Ready" while messages come and go.
    auto *ready = m_frame->statusBar()->findChild<QLabel *>("readyPane");
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->text(), "Ready");
    EXPECT_TRUE(m_frame->statusBar()->currentMessage().isEmpty());
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    // A message set by hand stands in for an editor's line. The next command has to replace it.
    m_frame->statusBar()->showMessage("Changes saved."); // an editor's message line
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_COS_MAILBOX));
    // The new window's own line (its first box on its way) takes the place
    // of the other's, and goes once the box is in.
    EXPECT_NE(m_frame->statusBar()->currentMessage(), "Changes saved.");
    EXPECT_TRUE(WaitFor([&] { return m_frame->statusBar()->currentMessage().isEmpty(); }));
    EXPECT_TRUE(ready->isVisible());
}

// --- Date/Time ------------------------------------------------------------------

TEST_F(MainFrameTest, DateTimeShowsTheServerClockAndSetsTheChosenTime)
{
    // The log check below starts only after the clearLog, so the SetTime sent by setServerClock is
    // not counted.
    loginWithRights(0x80FFFFFFu);
    setServerClock(QStringLiteral("07041999123456"));
    QDate shownDate;
    QTime shownTime;
    // The handler records what the dialog showed, then sets 3 February 2001, 04:05:06 and presses
    // OK.
    m_dialogs.on<CSystemClockDlg>([&](CSystemClockDlg *clock) {
        shownDate = clock->GetDlgItem<QDateEdit>(CSystemClockDlg::IDC_DATE)->date();
        shownTime = clock->GetDlgItem<QTimeEdit>(CSystemClockDlg::IDC_TIME)->time();
        clock->GetDlgItem<QDateEdit>(CSystemClockDlg::IDC_DATE)->setDate(QDate(2001, 2, 3));
        clock->GetDlgItem<QTimeEdit>(CSystemClockDlg::IDC_TIME)->setTime(QTime(4, 5, 6));
        clock->GetDlgItem<QPushButton>(IDOK)->click();
    });
    m_server->clearLog();

    ASSERT_TRUE(m_frame->OnCommand(ID_DATE_TIME));

    EXPECT_EQ(shownDate, QDate(1999, 7, 4));
    EXPECT_EQ(shownTime.hour(), 12);
    EXPECT_EQ(shownTime.minute(), 34);
    // Traced: the new date and time give "02032001040506", month, day, year, hour, minute and
    // second, the same order as the digits read in.
    EXPECT_EQ(commands(), (QStringList{QStringLiteral("GetTime"), QStringLiteral("SetTime 02032001040506")}));
    EXPECT_TRUE(m_boxes->texts().isEmpty());
}

TEST_F(MainFrameTest, DateTimeCancelledSetsNothing)
{
    loginWithRights(0x80FFFFFFu);
    m_dialogs.on<CSystemClockDlg>(
        [](CSystemClockDlg *clock) { clock->GetDlgItem<QPushButton>(IDCANCEL)->click(); });
    m_server->clearLog();
    ASSERT_TRUE(m_frame->OnCommand(ID_DATE_TIME));
    // Cancel leaves GetTime as the only command sent.
    EXPECT_EQ(commands(), QStringList{QStringLiteral("GetTime")});
}

TEST_F(MainFrameTest, DateTimeShowsAnErrorReplyAndEnds)
{
    loginWithRights(0x80FFFFFFu);
    // The failure reply text has to appear after the fixed sentence.
    m_server->failCommand(QStringLiteral("GetTime"), QStringLiteral("clock unreadable"));
    m_boxes->answer(IDOK);
    ASSERT_TRUE(m_frame->OnCommand(ID_DATE_TIME));
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].startsWith(QStringLiteral("The server's time could not be read.\nThe server's reason: ")))
        << m_boxes->texts()[0].toStdString();
    EXPECT_TRUE(m_boxes->texts()[0].contains(QStringLiteral("clock unreadable")));
    // The clock dialog was never shown after the error.
    EXPECT_EQ(m_dialogs.pending(), 0);
}

class BadServerTime : public MainFrameTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(BadServerTime, IsRefusedBeforeTheClockDialogShows)
{
    loginWithRights(0x80FFFFFFu);
    // The link's own interpreter answers GetTime from now on.
    execute(
        QStringLiteral("proc GetTime {} {return [list GetTime {%1}]}").arg(QString::fromUtf8(GetParam())));
    m_boxes->answer(IDOK);
    m_server->clearLog();

    ASSERT_TRUE(m_frame->OnCommand(ID_DATE_TIME));

    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].contains(QStringLiteral("is not a date and time")))
        << m_boxes->texts()[0].toStdString();
    // The bad reply is refused before any SetTime is sent.
    EXPECT_EQ(commands(), QStringList{QStringLiteral("GetTime")});
}

// Against the month-day-year-hour-minute-second form, the cases are: empty; 13 and 15 digits; a
// letter in the day; month 13 and month 00; 30 February; hour 24; minute 60; second 60; and a
// leading plus sign.
INSTANTIATE_TEST_SUITE_P(MainFrame, BadServerTime,
                         ::testing::Values("", "1210202609324", "121020260932430", "12a02026093243",
                                           "13102026093243", "00102026093243", "02302026093243",
                                           "12102026243243", "12102026096043", "12102026093260",
                                           "+2102026093243"));

// A reply of megabytes reaches the message quoted in part, with its length:
// laid out whole it froze the interface for seconds and pushed OK off the screen.
TEST_F(MainFrameTest, DateTimeQuotesAHugeReplyInPartWithItsLength)
{
    loginWithRights(0x80FFFFFFu);
    QStringList elements;
    // Builds 100 000 numbers, 0 to 99999, which are joined into one space-separated reply.
    for (int i = 0; i < 100000; ++i)
        elements << QString::number(i);
    const struct {
        const char *name;
        QString reply;
    } cases[] = {{"a 2 MB word", QString(2 * 1024 * 1024, QLatin1Char('w'))},
                 {"100 000 elements", elements.join(QLatin1Char(' '))}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_server->answerCommand(QStringLiteral("GetTime"), QStringLiteral("GetTime ") + c.reply);
        m_boxes->answer(IDOK);
        // The count is taken first, because the boxes pile up across both cases, so each case
        // checks for exactly one more.
        const int shown = int(m_boxes->texts().size());
        ASSERT_TRUE(m_frame->OnCommand(ID_DATE_TIME));
        ASSERT_EQ(m_boxes->texts().size(), shown + 1);
        const QString text = m_boxes->texts().last();
        // The quote starts with the first 100 characters of the reply.
        EXPECT_TRUE(text.startsWith(QStringLiteral("The server's clock answered \"") + c.reply.left(100)));
        // The quote is cut, not the sentence: the box still says what was wrong.
        EXPECT_TRUE(text.endsWith(QStringLiteral("… (%1 characters)\", which is not a date and time.")
                                      .arg(c.reply.size())))
            << text.toStdString();
        // Both cases stay within 400 characters however long the reply is.
        EXPECT_LE(text.size(), 400);
    }
}

// --- Shutdown and the lost server ----------------------------------------------

TEST_F(MainFrameTest, ShutdownWithoutThePermissionIsRefused)
{
    // 0x10000000 is refused with a message and sends no command. The command still runs rather
    // than being greyed.
    loginWithRights(0x10000000u);
    m_boxes->answer(IDOK);
    m_server->clearLog();
    ASSERT_TRUE(m_frame->OnCommand(ID_SHUTDOWN));
    EXPECT_EQ(m_boxes->texts(), QStringList{QStringLiteral("You are not allowed to perform shutdown")});
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(MainFrameTest, ShutdownAnsweredNoSendsNothing)
{
    loginWithRights(0x80FFFFFFu);
    // Answering No to the question leaves the server untouched, with no command logged.
    m_boxes->answer(IDNO);
    m_server->clearLog();
    ASSERT_TRUE(m_frame->OnCommand(ID_SHUTDOWN));
    EXPECT_EQ(m_boxes->texts(), QStringList{QStringLiteral("Are you sure you want to shutdown the server?")});
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(MainFrameTest, ShutdownRefusedByTheServerShowsWhyAndGoesOn)
{
    loginWithRights(0x80FFFFFFu);
    // The server's refusal is shown as the second box, and the frame stays up.
    m_server->failCommand(QStringLiteral("OSShutdown"), QStringLiteral("not now"));
    m_boxes->answer({IDYES, IDOK});
    ASSERT_TRUE(m_frame->OnCommand(ID_SHUTDOWN));
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_TRUE(m_boxes->texts()[1].contains(QStringLiteral("not now")));
    EXPECT_TRUE(m_frame->isVisible());
}

using MainFrameDeathTest = MainFrameTest;

TEST_F(MainFrameDeathTest, ShutdownSendsTheCommandAndEndsTheProgramWithItsMessage)
{
    // The "threadsafe" style runs this test again in a fresh child process. The whole login
    // happens inside the child, so the parent's application is not involved.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must exit with code 0, and its stderr must match the pattern. The pattern is a
    // regular expression, so its dots match any character.
    EXPECT_EXIT(
        {
            loginWithRights(0x80FFFFFFu);
            m_boxes->answer({IDYES, IDOK});
            m_frame->OnCommand(ID_SHUTDOWN);
        },
        ::testing::ExitedWithCode(0), "Server Shutdown occured, Admin will be closed");
}

// A frame announcing 512 MiB, more than any reply can be, ends the link it
// came on; the message that ends the program says why below its sentence.
TEST_F(MainFrameDeathTest, AnOversizedFrameEndsTheProgramWithItsCauseBelowTheMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            loginWithRights(0x80FFFFFFu);
            ScriptedPeer peer([](ScriptedLink &link) {
                // Only a link that passed the login goes on to read frames. A frame other than
                // "Echo 1" is ignored.
                if (!link.acceptAnyLogin())
                    return;
                while (const std::optional<ScriptedLink::Frame> frame = link.receive()) {
                    if (frame->payload != "Echo 1")
                        continue;
                    // The reply is a 12-byte header with byte 1 set to 1 and the length written
                    // little-endian into bytes 4 to 7, followed by a single byte instead of the
                    // announced payload.
                    QByteArray header(12, '\0');
                    header[1] = 1;
                    // 512u << 20 is 536870912 bytes, 512 MiB, above the 256 MiB limit named in the
                    // expected message.
                    const uint32_t length = 512u << 20;
                    for (int i = 0; i < 4; ++i)
                        header[4 + i] = static_cast<char>(length >> (8 * i));
                    link.sendBytes(header + "x");
                }
            });
            CSessionSettings settings = quickSettings();
            settings.port = peer.port();
            CZELTSession session(settings);
            session.Connect(CLoginCredentials{peer.host(), QStringLiteral("admin"), QStringLiteral("admin")});
            m_boxes->answer(IDOK);
            session.Execute(QStringLiteral("Echo 1"));
            // The frame ends the program from its event loop; a minute
            // without that is a hang.
            QEventLoop loop;
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
            std::fprintf(stderr, "the program went on\n");
            std::exit(3);
        },
        ::testing::ExitedWithCode(0),
        "admin: Server Shutdown occured, Admin will be closed..The server sent a message longer than 256 "
        "MiB, "
        "more than any reply can be, and the link was closed.");
}

// The handler drops every simulator link while the clock dialog is modal. It presses no button, so
// only the lost server can end the dialog.
TEST_F(MainFrameDeathTest, LostServerWhileAModalDialogIsOpenEndsTheProgramWithItsMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            loginWithRights(0x80FFFFFFu);
            m_boxes->answer(IDOK);
            m_dialogs.on<CSystemClockDlg>([this](CSystemClockDlg *) { m_server->dropLinks(); });
            m_frame->OnCommand(ID_DATE_TIME);
            // Only the lost server ends the clock dialog.
            std::fprintf(stderr, "the clock dialog ended\n");
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "Server Shutdown occured, Admin will be closed");
}

// --- ASR Sync ------------------------------------------------------------------------

TEST_F(MainFrameTest, AsrSyncRunsTheDirectoryScriptAndSaysItIsDone)
{
    loginWithRights(0x80FFFFFFu);
    // Yes confirms the question, and OK closes the success message that follows.
    m_boxes->answer({IDYES, IDOK});
    m_server->clearLog();
    ASSERT_TRUE(m_frame->OnCommand(ID_ASR_SYNC));
    // The boxes arrive asynchronously, so the test waits until both have been shown.
    ASSERT_TRUE(WaitFor([&] { return m_boxes->texts().size() == 2; }));
    EXPECT_EQ(m_boxes->texts(),
              (QStringList{QStringLiteral("Do you want to synchronize directories for ASR AA?"),
                           QStringLiteral("Synchronization is successfully done")}));
    // The three commands are, in order, the alias list, the named alias, and the script it runs.
    // Nothing else is sent.
    EXPECT_EQ(commands(),
              (QStringList{QStringLiteral("GetAliasList"), QStringLiteral("GetAlias ASRAADirectorySync"),
                           QStringLiteral("source ${sys_tcl_library_path}/asr_aa_data/makedir.tcl")}));
}

TEST_F(MainFrameTest, AsrSyncFailureSaysWhatWasNotDoneThenTheServersWholeReason)
{
    loginWithRights(0x80FFFFFFu);
    // The link's own interpreter answers the script with an error of its own.
    execute(QStringLiteral("proc source {path} {return {!ERROR makedir.tcl: directory locked}}"));
    m_boxes->answer({IDYES, IDOK});
    ASSERT_TRUE(m_frame->OnCommand(ID_ASR_SYNC));
    ASSERT_TRUE(WaitFor([&] { return m_boxes->texts().size() == 2; }));
    EXPECT_EQ(m_boxes->texts()[1], QStringLiteral("The directories for ASR AA were not synchronized.\n"
                                                  "The server's reason: makedir.tcl: directory locked"));
}

TEST_F(MainFrameTest, AsrSyncFailureWithoutAColonSaysTheWholeReason)
{
    loginWithRights(0x80FFFFFFu);
    // Here the failure is made by the simulator rather than by a procedure. The reason has no
    // colon and is quoted whole.
    m_server->failCommand(QStringLiteral("source"), QStringLiteral("directory locked"));
    m_boxes->answer({IDYES, IDOK});
    ASSERT_TRUE(m_frame->OnCommand(ID_ASR_SYNC));
    ASSERT_TRUE(WaitFor([&] { return m_boxes->texts().size() == 2; }));
    EXPECT_EQ(m_boxes->texts()[1], QStringLiteral("The directories for ASR AA were not synchronized.\n"
                                                  "The server's reason: directory locked"));
}

TEST_F(MainFrameTest, AsrSyncWithoutTheAliasSaysItIsNotAvailable)
{
    loginWithRights(0x80FFFFFFu);
    // A reply starting with '!' is treated as an error, so this asserts that the alias was
    // removed.
    ASSERT_FALSE(execute(QStringLiteral("RemoveAlias ASRAADirectorySync")).startsWith(QLatin1Char('!')));
    m_boxes->answer(IDOK);
    m_server->clearLog();
    ASSERT_TRUE(m_frame->OnCommand(ID_ASR_SYNC));
    EXPECT_EQ(m_boxes->texts(), QStringList{QStringLiteral("ASR AA is not available in the server.")});
    // Without the alias the command stops after GetAliasList and sends nothing more.
    EXPECT_EQ(commands(), QStringList{QStringLiteral("GetAliasList")});
}

// --- consoles, closing and logging in again ----------------------------------------

TEST_F(MainFrameTest, TclSessionOpensAConsoleOnASessionOfItsOwn)
{
    loginWithRights(0x80FFFFFFu);
    const int links = m_server->connectionCount();
    // The console opens its own link, so the connection count grows by one.
    ASSERT_TRUE(m_frame->OnCommand(ID_TCL_SESSION));
    ASSERT_EQ(m_frame->Consoles().size(), 1);
    EXPECT_EQ(m_server->connectionCount(), links + 1);
    // Consoles() returns handles, and FromHandle maps a handle back to its object so it can be
    // cast to the console dialog.
    auto *console = dynamic_cast<CTclSessionDlg *>(CMessageTarget::FromHandle(m_frame->Consoles()[0]));
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->isVisible());
}

// --- creating and deleting over ranges ---------------------------------------

// Types `range` into the dialog's range box and clicks OK once the dialog is
// the top window, from the event loop, so the dialogs it opens are scripted.
template <class Dialog> void TypeRangeAndClickOk(Dialog *d, int rangeId, const QString &range)
{
    // "d->template" is needed because Dialog is a dependent type. OK is clicked from a zero-delay
    // timer, so the click happens once the dialog's modal loop runs. The timer is bound to d, so
    // it is dropped if d is destroyed first.
    d->template GetDlgItem<QLineEdit>(rangeId)->setText(range);
    QTimer::singleShot(0, d,
                       [d] { QTest::mouseClick(d->template GetDlgItem<QPushButton>(IDOK), Qt::LeftButton); });
}

TEST_F(MainFrameTest, CreateMailboxesRunsOnASessionOfItsOwnAndOpensTheEditorOnWhatWasCreated)
{
    loginWithRights(0x80FFFFFFu);
    // The four create and delete commands are enabled for the top administrator.
    EXPECT_TRUE(enabled(ID_CREATE_UA_MAILBOX));
    EXPECT_TRUE(enabled(ID_CREATE_COS_MAILBOX));
    EXPECT_TRUE(enabled(ID_CREATE_UA_DISTLIST));
    EXPECT_TRUE(enabled(ID_DELETE_UAS));
    const int links = m_server->connectionCount();
    m_dialogs.on<CCreateUserAgentDlg>([](CCreateUserAgentDlg *d) {
        // The range 3500-3502 names three boxes to create.
        TypeRangeAndClickOk(d, CCreateUserAgentDlg::IDC_RANGE, QStringLiteral("3500-3502"));
    });
    m_dialogs.on<CCreateProgressDlg>([](CCreateProgressDlg *p) {
        // OK is pressed only once the progress dialog has finished, so the creation is complete
        // before the editor opens.
        EXPECT_TRUE(WaitFor([p] { return !p->IsRunning(); }));
        QTest::mouseClick(p->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    // trigger() runs the command synchronously, through both scripted dialogs.
    m_frame->CommandAction(ID_CREATE_UA_MAILBOX)->trigger();
    EXPECT_EQ(m_dialogs.pending(), 0);
    // The dialog's link has ended; the editor keeps its own.
    EXPECT_EQ(m_server->connectionCount(), links + 1);
    QSet<int> creators;
    for (const testserver::LoggedCommand &command : m_server->commandLog())
        if (command.text.startsWith(QLatin1String("CreateUAFromAdmin ")))
            creators.insert(command.connection);
    // Every CreateUAFromAdmin command came over one connection.
    EXPECT_EQ(creators.size(), 1);
    EXPECT_FALSE(creators.contains(1)) << "not the application's session";
    for (int number : {3500, 3501, 3502})
        EXPECT_FALSE(IsErrorReply(execute(QStringLiteral("GetUA %1").arg(number)))) << number;
    const QList<QMdiSubWindow *> editors = m_frame->MdiArea()->subWindowList();
    ASSERT_EQ(editors.size(), 1);
    auto *editor = qobject_cast<CChildFrame *>(editors.first());
    ASSERT_NE(editor, nullptr);
    CMailboxPps *sheet = editor->GetActiveView()->Sheet();
    // The editor lists exactly the three boxes just created.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->ListCtrl()->GetItemCount() == 3; }, 20000));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// The editor's Copy button copies the shown box on a link of its own and
// opens a mailbox editor on the copies.
TEST_F(MainFrameTest, EditorCopyButtonCopiesTheShownBoxAndOpensTheEditorOnTheCopies)
{
    loginWithRights(0x80FFFFFFu);
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    CMailboxPps *sheet = loadedEditor();
    ASSERT_NE(sheet, nullptr);
    CMailboxListCtrl *list = sheet->ListCtrl();
    const QModelIndex row = list->model()->index(list->FindItemByText("100"), 0);
    ASSERT_TRUE(row.isValid());
    list->scrollTo(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    // Copy acts on the box shown, so the test waits until box 100 has loaded.
    ASSERT_TRUE(WaitFor([&] { return sheet->ShownNumber() == 100 && !sheet->IsLoading(); }));
    m_server->clearLog();

    QString from;
    m_dialogs.on<CCopyUserAgentDlg>([&](CCopyUserAgentDlg *d) {
        // The From field is filled from the shown box, and the test expects "100".
        from = d->GetDlgItem<QLineEdit>(CCopyUserAgentDlg::IDC_FROM)->text();
        TypeRangeAndClickOk(d, CCopyUserAgentDlg::IDC_TO, QStringLiteral("600-602"));
    });
    m_dialogs.on<CCreateProgressDlg>([](CCreateProgressDlg *p) {
        EXPECT_TRUE(WaitFor([p] { return !p->IsRunning(); }));
        QTest::mouseClick(p->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    auto *copy = sheet->GetDlgItem<QPushButton>(CMailboxPps::IDC_COPY);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isVisible());
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(from, QStringLiteral("100"));

    QStringList copies;
    for (const testserver::LoggedCommand &command : m_server->commandLog())
        if (command.text.startsWith(QLatin1String("CreateUAFromAdmin ")))
            copies.append(command.text.section(u' ', 3, 9));
    EXPECT_EQ(copies, (QStringList{"600 100 -1 2147483647 -1 0 2", "601 100 -1 2147483647 -1 0 2",
                                   "602 100 -1 2147483647 -1 0 2"}));
    // The copy opens a second window next to the first editor.
    EXPECT_EQ(windowTitles().size(), 2);
    CMailboxPps *copied = loadedEditor();
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return copied->ListCtrl()->GetItemCount() == 3; }, 20000));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// With the mailbox editor active, its own buttons take their mnemonics
// before the menu bar: Alt+R refreshes (the box and the list asked again on
// the editor's link), Alt+C opens Copy; a mnemonic the editor has no button
// for opens the menu bar's menu.
TEST_F(MainFrameTest, EditorButtonsTakeTheirMnemonicsBeforeTheMenuBar)
{
    loginWithRights(0x80FFFFFFu);
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    CMailboxPps *sheet = loadedEditor();
    ASSERT_NE(sheet, nullptr);
    // The frame is activated so that the Alt keys reach the editor through the active window.
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    QWidget *focus = sheet->ListCtrl();
    focus->setFocus();
    // The box shown before the refresh is what the expected GetUA names.
    const long shown = sheet->ShownNumber();
    m_server->clearLog();
    // Lists the commands the simulator received that start with the given word.
    const auto received = [this](const QString &word) {
        QStringList found;
        for (const QString &text : m_server->commandTexts())
            if (text.startsWith(word))
                found.append(text);
        return found;
    };

    QTest::keyClick(focus, Qt::Key_R, Qt::AltModifier);
    const QString refresh = QStringLiteral("GetUA %1").arg(shown);
    EXPECT_TRUE(WaitFor([&] { return received(QStringLiteral("GetUA ")).contains(refresh); }))
        << m_server->commandTexts().join('|').toStdString();
    // Alt+R was taken by the editor's button, so no menu popup opened.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened";
    // Copy acts on the box shown: it waits until the box read again is in.
    EXPECT_TRUE(WaitFor([&] { return !sheet->IsLoading(); }));

    focus->setFocus();
    // The editor has no button for W, so Alt+W falls through to the menu bar and opens the Window
    // menu.
    QTest::keyClick(focus, Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuAction()->text(), QStringLiteral("&Window"));
    menu->close();

    bool copyOpened = false;
    m_dialogs.on<CCopyUserAgentDlg>([&](CCopyUserAgentDlg *d) {
        copyOpened = true;
        // The handler cancels the copy at once; the test only needs to know that Alt+C opened the
        // dialog.
        QTest::mouseClick(d->GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton);
    });
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return copyOpened; }));
    EXPECT_EQ(m_dialogs.pending(), 0);
}

// Ctrl+PgDn, Ctrl+PgUp, Ctrl+Tab and Ctrl+Shift+Tab turn the editor's pages
// while the focus is inside it; the frame's window switching keeps away.
TEST_F(MainFrameTest, PageKeysTurnTheEditorsPagesInsteadOfSwitchingWindows)
{
    loginWithRights(0x80FFFFFFu);
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    ASSERT_NE(loadedEditor(), nullptr);
    // A second editor is opened so that Ctrl+Tab would have another window to switch to if the
    // frame took the key.
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    CMailboxPps *sheet = loadedEditor();
    ASSERT_NE(sheet, nullptr);
    // The active window is recorded, and every step checks that it has not changed.
    QMdiSubWindow *active = m_frame->MdiArea()->activeSubWindow();
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    sheet->ListCtrl()->setFocus();
    ASSERT_EQ(sheet->GetActiveIndex(), 0);

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Traced from page 0: Ctrl+PgDn gives 1, Ctrl+Tab gives 2, Ctrl+Shift+Tab gives 1,
        // Ctrl+PgUp gives 0, and a further Ctrl+PgUp wraps to the last page.
        int page;
    } steps[] = {
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_Tab, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, sheet->GetPageCount() - 1},
    };
    for (const auto &step : steps) {
        // The focus is read again before each step, because turning a page can move it. It has to
        // stay inside the sheet for the key to count.
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(sheet->isAncestorOf(focus));
        QTest::keyClick(focus, step.key, step.modifiers);
        // A separate release of Control follows the click, closing the key sequence as a real
        // keyboard would.
        QTest::keyRelease(focus, Qt::Key_Control);
        EXPECT_EQ(sheet->GetActiveIndex(), step.page);
        EXPECT_EQ(m_frame->MdiArea()->activeSubWindow(), active);
    }
}

TEST_F(MainFrameTest, DeleteUserAgentsKeepsADepartmentAdministratorToTheAccountsRange)
{
    // A department administrator whose range covers 100 to 105 and 200.
    loginWithRights(0x10000030u, QStringLiteral("100-105 200"));
    EXPECT_TRUE(enabled(ID_DELETE_UAS));
    // OK for the out-of-range message, Yes for the delete question.
    m_boxes->answer({IDOK, IDYES});
    m_dialogs.on<CDeleteUserAgentsDlg>([](CDeleteUserAgentsDlg *d) {
        auto *range = d->GetDlgItem<QLineEdit>(CDeleteUserAgentsDlg::IDC_RANGE);
        range->setText(QStringLiteral("104-106"));
        QTest::mouseClick(d->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
        // Box 106 lies outside the range, so the refusal keeps the dialog open. The range is then
        // narrowed to 104-105.
        EXPECT_TRUE(d->isVisible());
        TypeRangeAndClickOk(d, CDeleteUserAgentsDlg::IDC_RANGE, QStringLiteral("104-105"));
    });
    m_dialogs.on<CDeleteProgressDlg>([](CDeleteProgressDlg *p) {
        EXPECT_TRUE(WaitFor([p] { return !p->IsRunning(); }));
        QTest::mouseClick(p->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    m_frame->CommandAction(ID_DELETE_UAS)->trigger();
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(m_boxes->texts(),
              (QStringList{
                  "You are unable to delete Mail Boxes out of your defined range.  Please select a new range",
                  "Delete 2 user agents?"}));
    // Both boxes are gone: reading either one returns an error reply.
    EXPECT_TRUE(IsErrorReply(execute(QStringLiteral("GetUA 104"))));
    EXPECT_TRUE(IsErrorReply(execute(QStringLiteral("GetUA 105"))));
}

TEST_F(MainFrameTest, TclSessionBelowTheTopAdministratorOpensNothing)
{
    loginWithRights(0x40000000u);
    const int links = m_server->connectionCount();
    // The command is handled and returns true, yet opens no console, adds no link and shows no
    // message.
    EXPECT_TRUE(m_frame->OnCommand(ID_TCL_SESSION));
    EXPECT_TRUE(m_frame->Consoles().isEmpty());
    EXPECT_EQ(m_server->connectionCount(), links);
    EXPECT_TRUE(m_boxes->texts().isEmpty());
}

TEST_F(MainFrameTest, ReportOptionRunsOnASessionOfItsOwnAndEndsIt)
{
    loginWithRights(0x80FFFFFFu);
    const int links = m_server->connectionCount();
    // Captured inside the handler, while the dialog is open. It shows the extra link existed
    // during the dialog.
    int linksWhileOpen = 0;
    m_dialogs.on<CReportOptionDlg>([&](CReportOptionDlg *dialog) {
        linksWhileOpen = m_server->connectionCount();
        chooseSystemInformation(dialog);
    });
    m_server->clearLog();
    ASSERT_TRUE(m_frame->OnCommand(ID_REPORT_OPTION1));
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(linksWhileOpen, links + 1);
    // Once the report has run its link ends, and the count falls back to where it started.
    ASSERT_TRUE(WaitFor([&] { return m_server->connectionCount() == links; }));
    const QList<testserver::LoggedCommand> log = m_server->commandLog();
    ASSERT_FALSE(log.isEmpty());
    // The last command is the report query. It came over a connection other than 1, the
    // application's session.
    EXPECT_EQ(log.last().text.trimmed(), "Tcl_MailboxInfoReportNoASR {-1} {-1}");
    EXPECT_GT(log.last().connection, 1);
    EXPECT_EQ(m_app->GetReportEngine().Previews().size(), 1);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(MainFrameTest, ReportCommandsAreGreyedWhileTheReportEngineIsClosed)
{
    loginWithRights(0x80FFFFFFu);
    const int reports[] = {ID_REPORT_OPTION1, ID_EDIT_TEMPLATE_MAILBOX, ID_EDIT_TEMPLATE_AMIS, ID_EDIT_TEMPLATE_VPIM,
                           ID_RUN_REPORT};
    for (int id : reports)
        EXPECT_TRUE(enabled(id)) << id;
    // Closing the engine greys every report command, Run Report included, even though Run Report
    // stays enabled whatever the rights.
    m_app->GetReportEngine().Close();
    for (int id : reports)
        EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(MainFrameTest, RunReportWithoutTheReportsPermissionSaysSo)
{
    // 0x10000001 has bit 0x20 clear, so Run Report answers with a refusal rather than opening
    // anything.
    loginWithRights(0x10000001u);
    m_boxes->answer(IDOK);
    ASSERT_TRUE(m_frame->OnCommand(ID_RUN_REPORT));
    EXPECT_EQ(m_boxes->texts(), QStringList{"You are not allowed to run reports"});
}

TEST_F(MainFrameTest, RunReportAndTheTemplateEditorsOpenTheirDialogs)
{
    loginWithRights(0x80FFFFFFu);
    // The AMIS template editor opens and is cancelled, so no template is saved.
    m_dialogs.on<CRptAmisTemplate>([](CRptAmisTemplate *editor) {
        QTest::mouseClick(editor->GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton);
    });
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_TEMPLATE_AMIS));
    EXPECT_EQ(m_dialogs.pending(), 0);
    // With no template yet, Generate Reports says so and ends.
    m_boxes->answer(IDOK);
    ASSERT_TRUE(m_frame->OnCommand(ID_RUN_REPORT));
    EXPECT_EQ(m_boxes->texts(), QStringList{"You must create a template file before running report"});
}

TEST_F(MainFrameTest, CloseWaitsForTheConsolesAndThenCloses)
{
    loginWithRights(0x80FFFFFFu);
    ASSERT_TRUE(m_frame->OnCommand(ID_TCL_SESSION));
    ASSERT_TRUE(m_frame->OnCommand(ID_TCL_SESSION));
    ASSERT_EQ(m_frame->Consoles().size(), 2);

    // With consoles open, close() refuses at first, and the frame stays visible.
    EXPECT_FALSE(m_frame->close());
    EXPECT_TRUE(m_frame->isVisible());

    // The frame closes itself once the consoles have ended, without a second close() call.
    ASSERT_TRUE(WaitFor([&] { return !m_frame->isVisible(); }));
    EXPECT_TRUE(m_frame->Consoles().isEmpty());
    EXPECT_TRUE(m_boxes->texts().isEmpty()); // the consoles' links ended as asked
}

TEST_F(MainFrameTest, ConnectToServerLogsInAgainAndRebuildsForTheNewRights)
{
    loginWithRights(0x80FFFFFFu);
    ASSERT_TRUE(m_frame->OnCommand(ID_TCL_SESSION));
    // The new account has the department rights 0x10000020, and the frame rebuilds for them.
    m_server->setAccount(QStringLiteral("department"), QStringLiteral("dept-pw"), 0x10000020u,
                         QStringLiteral("100-199"));
    scriptLogin(QStringLiteral("department"), QStringLiteral("dept-pw"));

    ASSERT_TRUE(m_frame->OnCommand(ID_CONNECT_TO_SERVER));

    // 216 is the menu the rights table gives for 0x10000020. The console command leaves the menus,
    // the configuration toolbar is gone, and the open console closes.
    EXPECT_EQ(m_frame->MenuId(), 216);
    EXPECT_FALSE(menuHolds(ID_TCL_SESSION));
    EXPECT_EQ(m_frame->ConfigurationToolBar(), nullptr);
    EXPECT_EQ(m_frame->ServerText(), m_server->host());
    ASSERT_TRUE(WaitFor([&] { return m_frame->Consoles().isEmpty(); }));
    EXPECT_TRUE(m_boxes->texts().isEmpty());
}

TEST_F(MainFrameTest, ConnectToServerCancelledKeepsEverything)
{
    loginWithRights(0x80FFFFFFu);
    ASSERT_TRUE(m_frame->OnCommand(ID_TCL_SESSION));
    // Cancelling the login dialog keeps the old menu and the open console.
    m_dialogs.on<CLoginDlg>([](CLoginDlg *dialog) { dialog->GetDlgItem<QPushButton>(IDCANCEL)->click(); });

    ASSERT_TRUE(m_frame->OnCommand(ID_CONNECT_TO_SERVER));

    EXPECT_EQ(m_frame->MenuId(), 120);
    EXPECT_EQ(m_frame->Consoles().size(), 1);
}

// A Connect to Server with a mistyped password: the server ends the new
// link at once. That is a refused login, said as such, and no lost server:
// the program stays on the old link.
TEST_F(MainFrameTest, ConnectToServerWithAWrongPasswordKeepsTheProgramOnItsServer)
{
    loginWithRights(0x80FFFFFFu);
    const CZELTSession *session = m_app->GetSession();
    // The two handlers are registered in the order the dialogs appear: the first types the
    // mistyped password, the second cancels the login dialog when it comes back.
    scriptLogin(QString::fromUtf8(kUser), QStringLiteral("mistyped"));
    // The login dialog comes back with the refusal; the administrator gives up.
    m_dialogs.on<CLoginDlg>([](CLoginDlg *dialog) { dialog->GetDlgItem<QPushButton>(IDCANCEL)->click(); });
    m_boxes->answer(IDOK);

    ASSERT_TRUE(m_frame->OnCommand(ID_CONNECT_TO_SERVER));

    EXPECT_EQ(m_boxes->texts(), QStringList{"Please check your user id and password."});
    // The refused link has ended at the server, and the frame has taken
    // what was posted to it meanwhile.
    EXPECT_TRUE(WaitFor([this] { return m_server->connectionCount() == 1; }));
    // The posted events are drained so that anything the refused link left queued has been handled
    // before IsServerLost is checked.
    DrainPostedEvents();
    EXPECT_FALSE(CServerExitNotice::IsServerLost());
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(m_app->GetSession(), session);
    // The old session still answers commands.
    EXPECT_EQ(execute(QStringLiteral("set a 6")), "6");
    EXPECT_EQ(m_boxes->texts().size(), 1) << m_boxes->texts().join('|').toStdString();
}

// A Connect to Server whose login batch fails after the new link is up.
struct FailedReconnection {
    // Used as the test-name suffix.
    const char *name;
    // Run after the login script is registered and before Connect to Server, so that the new
    // login's batch fails.
    void (*breakBatch)(testserver::SimulatorProcess &server);
    // Run right after the reconnection, so the later commands, including "set a 6", get normal
    // replies again.
    void (*mendBatch)(testserver::SimulatorProcess &server);
    // What follows the message on a line of its own: the server's reason.
    const char *reason;
};

class FrameReconnection : public MainFrameTest, public ::testing::WithParamInterface<FailedReconnection> {};

TEST_P(FrameReconnection, ThatFailsLeavesTheOldSessionRightsAndRootsForTheEditors)
{
    loginWithRights(0x80FFFFFFu);
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    // One editor is open before the reconnection. The test later checks that editors still open on
    // the old session.
    ASSERT_EQ(m_frame->MdiArea()->subWindowList().size(), 1);
    const CZELTSession *session = m_app->GetSession();
    const QString root = m_app->RootText(CAdminApp::RootMailbox);
    ASSERT_FALSE(root.isEmpty());

    m_server->setAccount(QStringLiteral("department"), QStringLiteral("dept-pw"), 0x10000020u,
                         QStringLiteral("100-199"));
    scriptLogin(QStringLiteral("department"), QStringLiteral("dept-pw"));
    // The batch is broken only now, after the first login, so the original session was built
    // normally.
    GetParam().breakBatch(*m_server);
    m_boxes->answer(IDOK);
    ASSERT_TRUE(m_frame->OnCommand(ID_CONNECT_TO_SERVER));
    GetParam().mendBatch(*m_server);
    // The program goes on as it was, and says so, with the server's reason.
    const QString failed =
        QStringLiteral("Error in receiving initialization data from the server. The program "
                       "stays connected to %1 as %2.")
            .arg(m_server->host(), QString::fromUtf8(kUser));
    // For the unreadable reply the reason is empty, so the message ends at the account name.
    EXPECT_EQ(m_boxes->texts(), QStringList{failed + QString::fromUtf8(GetParam().reason)});

    EXPECT_EQ(m_app->GetSession(), session);
    EXPECT_EQ(m_app->GetSession()->GetState(), CZELTSession::StateConnected);
    // The rights, menu, mailbox root and user all stay those of the first login.
    EXPECT_EQ(m_app->Rights(), 0x80FFFFFFu);
    EXPECT_EQ(m_app->MainMenuId(), 120);
    EXPECT_EQ(m_app->RootText(CAdminApp::RootMailbox), root);
    EXPECT_EQ(m_app->User(), QString::fromUtf8(kUser));
    EXPECT_EQ(m_frame->MenuId(), 120);

    // The editors go on with the session they were made on.
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    ASSERT_EQ(m_frame->MdiArea()->subWindowList().size(), 2);
    auto *editor = qobject_cast<CChildFrame *>(m_frame->MdiArea()->subWindowList().last());
    ASSERT_NE(editor, nullptr);
    CMailboxPps *sheet = editor->GetActiveView()->Sheet();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->ShownNumber() != -1; }, 20000));
    EXPECT_EQ(execute(QStringLiteral("set a 6")), "6");
    // The failure produced a single box, and nothing further appeared afterwards.
    EXPECT_EQ(m_boxes->texts().size(), 1) << m_boxes->texts().join('|').toStdString();
}

// The first case fails "set" with an error reply and adds a reason line. The second answers "set
// {abc", whose brace never closes, and adds no reason.
const FailedReconnection kFailedReconnections[] = {
    {"ErrorReply", [](testserver::SimulatorProcess &server) { server.failCommand("set", "no batch today"); },
     [](testserver::SimulatorProcess &server) { server.clearFailure("set"); },
     "\nThe server's reason: no batch today"},
    {"UnreadableReply", [](testserver::SimulatorProcess &server) { server.answerCommand("set", "set {abc"); },
     [](testserver::SimulatorProcess &server) { server.clearAnswer("set"); }, ""},
};

// Instance names come from the name field.
INSTANTIATE_TEST_SUITE_P(Batches, FrameReconnection, testing::ValuesIn(kFailedReconnections),
                         [](const auto &info) { return std::string(info.param.name); });

// --- screenshots -----------------------------------------------------------------

void saveSettled(QWidget *window, const QString &name)
{
    // The posted events are processed first, so pending layout and paint are done before the grab.
    DrainPostedEvents();
    ASSERT_TRUE(SaveScreenshot(window, name)) << name.toStdString();
}

// One application a test: its end stops the process-wide reply dispatchers.
TEST_F(MainFrameTest, ScreenshotsOfTheTopAdministratorsFrameAndMenus)
{
    loginWithRights(0x80FFFFFFu);
    m_frame->resize(1000, 640);
    saveSettled(m_frame.get(), QStringLiteral("mainframe-top-administrator.png"));
    // Each menu is popped at a fixed point, saved, and hidden before the next one opens.
    for (auto [position, name] :
         {std::pair{int(CMenuResource::FileMenu), "mainframe-file-menu.png"},
          std::pair{int(CMenuResource::ToolsMenu), "mainframe-tools-menu.png"},
          std::pair{int(CMenuResource::ConfigurationMenu), "mainframe-configuration-menu.png"}}) {
        QMenu *menu = topMenu(position)->menu();
        menu->popup(m_frame->mapToGlobal(QPoint(120, 30)));
        saveSettled(menu, QString::fromUtf8(name));
        menu->hide();
    }
}

TEST_F(MainFrameTest, ScreenshotOfTheDepartmentAdministratorsFrame)
{
    // 0x10000001, whose Reports menu has Report Option 2 greyed.
    loginWithRights(0x10000001u);
    m_frame->resize(1000, 640);
    saveSettled(m_frame.get(), QStringLiteral("mainframe-department-administrator.png"));
    // Without the reports permission the Report Option2 popup is greyed.
    QMenu *reports = topMenu(CMenuResource::ReportsMenu)->menu();
    reports->popup(m_frame->mapToGlobal(QPoint(180, 30)));
    saveSettled(reports, QStringLiteral("mainframe-department-reports-menu.png"));
    reports->hide();
}

TEST_F(MainFrameTest, ScreenshotsOfTheClockDialogAndTheConsole)
{
    loginWithRights(0x80FFFFFFu);
    setServerClock(QStringLiteral("12102026093243"));
    // The screenshot is taken while the dialog is modal; Cancel then sets nothing.
    m_dialogs.on<CSystemClockDlg>([](CSystemClockDlg *clock) {
        saveSettled(clock, QStringLiteral("clock-dialog.png"));
        clock->GetDlgItem<QPushButton>(IDCANCEL)->click();
    });
    ASSERT_TRUE(m_frame->OnCommand(ID_DATE_TIME));

    ASSERT_TRUE(m_frame->OnCommand(ID_TCL_SESSION));
    auto *console = dynamic_cast<CTclSessionDlg *>(CMessageTarget::FromHandle(m_frame->Consoles()[0]));
    ASSERT_NE(console, nullptr);
    // A command typed into the console and sent with OK. The screenshot waits until the reply is
    // in.
    console->GetDlgItem<QLineEdit>(CTclSessionDlg::IDC_COMMAND)
        ->setText(QStringLiteral("GetUA 999 &Name1 &Ext"));
    console->GetDlgItem<QPushButton>(IDOK)->click();
    ASSERT_TRUE(WaitFor([&] { return !console->IsWaitingForReply(); }));
    saveSettled(console, QStringLiteral("tcl-console.png"));
}

TEST_F(MainFrameTest, ScreenshotOfTheLoginDialog)
{
    // No login beforehand, only an application. Login() fails after the scripted Cancel.
    m_app = std::make_unique<CAdminApp>(patientSettings());
    m_dialogs.on<CLoginDlg>([this](CLoginDlg *dialog) {
        dialog->GetDlgItem<QComboBox>(CLoginDlg::IDC_COMPUTER)->setEditText(m_server->host());
        dialog->GetDlgItem<QLineEdit>(CLoginDlg::IDC_NAME)->setText(QStringLiteral("Cardomel"));
        saveSettled(dialog, QStringLiteral("login-dialog.png"));
        dialog->GetDlgItem<QPushButton>(IDCANCEL)->click();
    });
    EXPECT_FALSE(m_app->Login());
}

// --- the File menu: New, Open, Print Setup --------------------------------------

// The names New offers, after it was chosen from the menu; Cancel opens nothing.
QStringList OfferedByNew(CMainFrame &frame, DialogScript &dialogs)
{
    QStringList offered;
    // The handler collects the offered names and cancels, so New opens nothing. The function
    // returns the names it read.
    dialogs.on<CNewTypeDlg>([&](CNewTypeDlg *d) {
        auto *types = d->GetDlgItem<QListWidget>(CNewTypeDlg::IDC_TYPES);
        for (int row = 0; row < types->count(); ++row)
            offered.append(types->item(row)->text());
        QTest::mouseClick(d->GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton);
    });
    frame.CommandAction(ID_FILE_NEW)->trigger();
    EXPECT_EQ(dialogs.pending(), 0);
    return offered;
}

TEST_F(MainFrameTest, NewOffersTheWindowsTheseRightsOpenAndOpensTheChosenOneAsItsCommandDoes)
{
    loginWithRights(0x80FFFFFFu);
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_PRINT_SETUP}) {
        EXPECT_TRUE(menuHolds(id)) << id;
        EXPECT_TRUE(enabled(id)) << id;
    }
    // The top administrator is offered five names, Voice Ports Status first.
    EXPECT_EQ(OfferedByNew(*m_frame, m_dialogs), (QStringList{"Voice Ports Status", "Mailbox Editor", "COS Mailbox Editor",
                                                              "System Parameters", "Distribution List"}));
    EXPECT_TRUE(windowTitles().isEmpty());

    // A click on a name and OK, then a double click: the editors are counted
    // as their menu commands count them.
    const auto choose = [&](const QString &name, bool doubleClick) {
        m_dialogs.on<CNewTypeDlg>([name, doubleClick](CNewTypeDlg *d) {
            auto *types = d->GetDlgItem<QListWidget>(CNewTypeDlg::IDC_TYPES);
            // The first row is selected when the dialog opens.
            EXPECT_EQ(types->currentRow(), 0) << "the first kind is chosen at first";
            const QList<QListWidgetItem *> found = types->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << name.toStdString();
            const QPoint at = types->visualItemRect(found.first()).center();
            // A double click on the name opens it without OK. The screenshot is taken only on the
            // OK path.
            if (doubleClick) {
                QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(types->viewport(), Qt::LeftButton, {}, at);
                return;
            }
            saveSettled(d, QStringLiteral("file-new-dialog.png"));
            QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseClick(d->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
        });
        m_frame->CommandAction(ID_FILE_NEW)->trigger();
        EXPECT_EQ(m_dialogs.pending(), 0);
    };
    // Each editor's first box is awaited before New is chosen again: a click
    // made while admin waits for the server is dropped, as a user's is.
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    // Each wait lets the editor load first, because New is chosen again straight after.
    loadedEditor();
    choose(QStringLiteral("Mailbox Editor"), false);
    loadedEditor();
    choose(QStringLiteral("COS Mailbox Editor"), true);
    loadedEditor();
    // New numbered its editor "Mailbox Editor 2" after the one the menu opened. The double click
    // opened the first COS editor.
    EXPECT_EQ(windowTitles(), (QStringList{"Mailbox Editor", "Mailbox Editor 2", "COS Mailbox Editor"}));

    // The port status window opens once; while it is open New no longer offers it.
    choose(QStringLiteral("Voice Ports Status"), false);
    EXPECT_EQ(windowTitles().size(), 4);
    EXPECT_TRUE(qobject_cast<CChanviewFrame *>(m_frame->MdiArea()->subWindowList().last()));
    // With the port status window open, New no longer offers it.
    EXPECT_EQ(OfferedByNew(*m_frame, m_dialogs),
              (QStringList{"Mailbox Editor", "COS Mailbox Editor", "System Parameters", "Distribution List"}));
    EXPECT_EQ(windowTitles().size(), 4);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(MainFrameTest, NewDoesNotOfferTheVoicePortStatusBelowItsRights)
{
    // 0x10000030 is below 0x20000000, so the port status window is not offered, just as the
    // command is greyed in the rights table.
    loginWithRights(0x10000030u, QStringLiteral("100-105"));
    EXPECT_EQ(OfferedByNew(*m_frame, m_dialogs),
              (QStringList{"Mailbox Editor", "COS Mailbox Editor", "System Parameters", "Distribution List"}));
    EXPECT_TRUE(windowTitles().isEmpty());
}

// No window of admin is kept in a file: whatever file is chosen, the
// refusal is said and nothing opens; Cancel says nothing.
TEST_F(MainFrameTest, OpenRefusesEveryFileAndOpensNoWindow)
{
    loginWithRights(0x80FFFFFFu);
    // A file holding a box number, "106", shows that even a plausible file is refused.
    const QString path = m_folder.filePath(QStringLiteral("mailboxes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("106\n");
    file.close();
    const int links = m_server->connectionCount();
    m_server->clearLog();

    // Rejecting the file dialog shows no message.
    m_dialogs.on<QFileDialog>([](QFileDialog *d) { d->reject(); });
    m_frame->CommandAction(ID_FILE_OPEN)->trigger();
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_TRUE(m_boxes->texts().isEmpty());

    QString caption;
    m_dialogs.on<QFileDialog>([&](QFileDialog *d) {
        caption = d->windowTitle();
        d->selectFile(path);
        static_cast<QDialog *>(d)->accept(); // the file dialog's own accept checks the file
    });
    m_boxes->answer(IDOK);
    m_frame->CommandAction(ID_FILE_OPEN)->trigger();
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(caption, "Open");
    // The refusal is the only effect: no window, no link and no command.
    EXPECT_EQ(m_boxes->texts(), QStringList{"Failed to open document."});
    EXPECT_TRUE(windowTitles().isEmpty());
    EXPECT_EQ(m_server->connectionCount(), links);
    EXPECT_TRUE(m_server->commandLog().isEmpty());
}

// Print Setup changes the program's one printer setting on OK alone, and
// each report preview opened after it shows and prints on a copy of it.
TEST_F(MainFrameTest, PrintSetupSetsThePrinterTheReportPreviewPrintsOn)
{
    loginWithRights(0x80FFFFFFu);
    QPrinter &printer = m_app->GetReportEngine().Printer();
    // The printer starts on A4, so the first paper shown in the dialog is known.
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    const auto choose = [](CPrintSetupDlg *d, int button) {
        auto *printers = d->GetDlgItem<QComboBox>(CPrintSetupDlg::IDC_PRINTER);
        // The PDF file entry is the last printer in the list, and it is chosen.
        EXPECT_EQ(printers->itemText(printers->count() - 1), CPrintSetupDlg::PdfFileEntry());
        printers->setCurrentIndex(printers->count() - 1);
        auto *paper = d->GetDlgItem<QComboBox>(CPrintSetupDlg::IDC_PAPER_SIZE);
        EXPECT_EQ(paper->currentData().value<QPageSize>().id(), QPageSize::A4) << "the setting's paper first";
        // Letter is selected by its page-size data, not by its position.
        paper->setCurrentIndex(paper->findData(QVariant::fromValue(QPageSize(QPageSize::Letter))));
        auto *landscape = d->GetDlgItem<QRadioButton>(CPrintSetupDlg::IDC_LANDSCAPE);
        QTest::mouseClick(landscape, Qt::LeftButton, {}, QPoint(8, landscape->height() / 2));
        if (button == IDOK)
            saveSettled(d, QStringLiteral("print-setup-dialog.png"));
        QTest::mouseClick(d->GetDlgItem<QPushButton>(button), Qt::LeftButton);
    };
    // Cancel is tried first; the setting stays A4 portrait.
    m_dialogs.on<CPrintSetupDlg>([&](CPrintSetupDlg *d) { choose(d, IDCANCEL); });
    m_frame->CommandAction(ID_FILE_PRINT_SETUP)->trigger();
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);

    QString caption;
    m_dialogs.on<CPrintSetupDlg>([&](CPrintSetupDlg *d) {
        caption = d->windowTitle();
        choose(d, IDOK);
    });
    m_frame->CommandAction(ID_FILE_PRINT_SETUP)->trigger();
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(caption, "Print Setup");
    // OK applies all three choices to the program's printer.
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);

    m_dialogs.on<CReportOptionDlg>(chooseSystemInformation);
    ASSERT_TRUE(m_frame->OnCommand(ID_REPORT_OPTION1));
    const QList<CReportPreviewWnd *> previews = m_app->GetReportEngine().Previews();
    ASSERT_EQ(previews.size(), 1);
    // The preview prints on a printer of its own made from the setting.
    const QPrinter *shown = previews.first()->printer();
    // The preview's printer is a different object from the engine's, yet it carries the same
    // format, orientation and paper.
    EXPECT_NE(shown, &printer);
    EXPECT_EQ(shown->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(shown->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(shown->pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// --- Copy User Agent from the Edit menu -----------------------------------------

// The menu's Copy User Agent runs on a link of its own with an empty From
// box; the editor opens on the copies as after the sheet's Copy.
TEST_F(MainFrameTest, CopyUserAgentFromTheMenuCopiesTheNamedBoxAndOpensTheEditorOnTheCopies)
{
    loginWithRights(0x80FFFFFFu);
    EXPECT_TRUE(menuHolds(ID_COPY_UA));
    EXPECT_TRUE(enabled(ID_COPY_UA));
    const int links = m_server->connectionCount();
    m_server->clearLog();

    // The variable starts as "unread", so the empty result at the end proves the handler read an
    // empty From field.
    QString from = QStringLiteral("unread");
    bool withoutParent = false;
    int linksWhileOpen = 0;
    m_dialogs.on<CCopyUserAgentDlg>([&](CCopyUserAgentDlg *d) {
        linksWhileOpen = m_server->connectionCount();
        // The menu's dialog has no parent widget, unlike the one opened from the editor's Copy
        // button.
        withoutParent = d->parentWidget() == nullptr;
        auto *fromBox = d->GetDlgItem<QLineEdit>(CCopyUserAgentDlg::IDC_FROM);
        from = fromBox->text();
        QTest::keyClicks(fromBox, QStringLiteral("101"));
        auto *to = d->GetDlgItem<QLineEdit>(CCopyUserAgentDlg::IDC_TO);
        QTest::keyClicks(to, QStringLiteral("620-621"));
        QTimer::singleShot(0, d,
                           [d] { QTest::mouseClick(d->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton); });
    });
    m_dialogs.on<CCreateProgressDlg>([](CCreateProgressDlg *p) {
        EXPECT_TRUE(WaitFor([p] { return !p->IsRunning(); }));
        QTest::mouseClick(p->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    m_frame->CommandAction(ID_COPY_UA)->trigger();
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(from, QString());
    EXPECT_TRUE(withoutParent);
    EXPECT_EQ(linksWhileOpen, links + 1);

    QStringList copies;
    QSet<int> copiers;
    for (const testserver::LoggedCommand &command : m_server->commandLog())
        if (command.text.startsWith(QLatin1String("CreateUAFromAdmin "))) {
            copies.append(command.text.section(u' ', 3, 9));
            copiers.insert(command.connection);
        }
    // Two copies of box 101, numbered 620 and 621.
    EXPECT_EQ(copies, (QStringList{"620 101 -1 2147483647 -1 0 2", "621 101 -1 2147483647 -1 0 2"}));
    EXPECT_EQ(copiers.size(), 1);
    EXPECT_FALSE(copiers.contains(1)) << "not the application's session";
    ASSERT_EQ(windowTitles().size(), 1);
    CMailboxPps *copied = loadedEditor();
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return copied->ListCtrl()->GetItemCount() == 2; }, 20000));
    // The dialog's link has ended; the editor keeps its own.
    EXPECT_TRUE(WaitFor([&] { return m_server->connectionCount() == links + 1; }));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// --- the login mailbox's security code ------------------------------------------

struct SecurityCodeCase {
    const char *name;
    const char *user;   // the account logged in with
    long box;           // the box whose code the options page changes
    bool remembered;    // whether the new code becomes the login's
};

// Login "106" changes box 106's code, so the password is remembered. Changing box 101 leaves it.
// An account named "frameadmin" matches no box, so changing 106 leaves it too.
const SecurityCodeCase kSecurityCodeCases[] = {
    {"TheLoginMailbox", "106", 106, true},
    {"AnotherBox", "106", 101, false},
    {"AnAccountThatIsNoBox", "frameadmin", 106, false},
};

class LoginMailboxCode : public MainFrameTest, public ::testing::WithParamInterface<SecurityCodeCase> {};

// A new security code typed into the real options page of the login
// mailbox becomes the password the program logs in with, and the remembered
// one; any other box's code leaves both.
TEST_P(LoginMailboxCode, ANewCodeOfTheLoginMailboxBecomesTheRememberedPassword)
{
    const SecurityCodeCase &c = GetParam();
    const QString password = QStringLiteral("1234");
    // Logs in with "1234" and the remember box ticked, so a saved password exists before the
    // change.
    loginAs(QString::fromUtf8(c.user), password, 0x80FFFFFFu, QStringLiteral("All"), true);
    ASSERT_EQ(m_app->LoadSavedPassword(), password);
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    CMailboxPps *sheet = loadedEditor();
    ASSERT_NE(sheet, nullptr);
    CMailboxListCtrl *list = sheet->ListCtrl();
    const QModelIndex row = list->model()->index(list->FindItemByText(QString::number(c.box)), 0);
    ASSERT_TRUE(row.isValid());
    list->scrollTo(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    ASSERT_TRUE(WaitFor([&] { return sheet->ShownNumber() == c.box; }));
    auto *options = sheet->findChild<CMailboxOptionsPpg *>();
    ASSERT_NE(options, nullptr);
    m_server->clearLog();

    // The confirmation dialog receives the same code, then OK.
    m_dialogs.on<CChangeSecurityCodeDlg>([](CChangeSecurityCodeDlg *d) {
        QTest::keyClicks(d->GetDlgItem<QLineEdit>(CChangeSecurityCodeDlg::IDC_CONFIRM_VALUE),
                         QStringLiteral("98765"));
        QTest::mouseClick(d->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    auto *code = options->GetDlgItem<QLineEdit>(CMailboxOptionsPpg::IDC_SECURITY_CODE);
    code->setFocus();
    code->selectAll();
    // The new code is typed over the selected old one. Moving the focus to the comment field then
    // starts the change, and the confirmation dialog opens.
    QTest::keyClicks(code, QStringLiteral("98765"));
    options->GetDlgItem(CMailboxOptionsPpg::IDC_COMMENT)->setFocus();
    ASSERT_TRUE(WaitFor([&] { return m_dialogs.pending() == 0; }));

    // Exactly one code change is sent, and it names the shown box.
    const QStringList sent = m_server->commandTexts().filter(QStringLiteral("SetUASAC"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().startsWith(QStringLiteral("SetUASAC %1 ").arg(c.box))) << sent.first().toStdString();
    const QString expected = c.remembered ? QStringLiteral("98765") : password;
    EXPECT_EQ(m_app->Password(), expected);
    EXPECT_EQ(m_app->LoadSavedPassword(), expected);
    // The remember setting stays on whichever password ends up kept.
    EXPECT_EQ(readLoginSetting(QStringLiteral("SavePassword")), "1");

    // The server takes from now on the password the program kept: a new
    // editor logs in with it.
    m_server->setAccount(QString::fromUtf8(c.user), expected, 0x80FFFFFFu, QStringLiteral("All"));
    const int links = m_server->connectionCount();
    ASSERT_TRUE(m_frame->OnCommand(ID_EDIT_UA_MAILBOX));
    EXPECT_EQ(windowTitles().size(), 2);
    EXPECT_EQ(m_server->connectionCount(), links + 1);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// Instance names come from the name field.
INSTANTIATE_TEST_SUITE_P(Boxes, LoginMailboxCode, testing::ValuesIn(kSecurityCodeCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
