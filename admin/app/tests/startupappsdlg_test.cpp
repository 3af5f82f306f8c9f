// The start-up dialogs against the simulator's demo data: Register IVR
// Alias lists the server's names and the applications run at start, adds and
// deletes entries as list elements, and keeps its window when the server
// refuses the save; the configuration wizard prompt is shown for its
// screenshot.
#include "admin/app/runconfigwizarddlg.h"
#include "admin/app/startupappsdlg.h"
#include "admin/session/testhold.h"
#include "admin/tcl/tcllist.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/configtestbase.h"
#include "admin/testsupport/waitnotice.h"
#include "platform/strings/displaytext.h"

#include <QDir>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class StartupAppsDlgTest : public ConfigTestBase {
protected:
    void SetUp() override
    {
        ConfigTestBase::SetUp();
        connectSession();
    }
    void TearDown() override
    {
        // QPointer turns null once the dialog deletes itself, as it does after a successful OK, so
        // this delete is then a no-op; it runs before the base class tears down the rest of the
        // fixture.
        delete m_dialog.data();
        ConfigTestBase::TearDown();
    }
    void open()
    {
        // Opening reads the names and the start-up list from the server. The log is cleared only
        // after that, so a test's command log holds just what its clicks send, as the two-entry
        // checks after OK rely on.
        m_dialog = new CStartupAppsDlg(*m_session->CommandChannel());
        m_dialog->Create();
        m_dialog->show();
        m_server->clearLog();
    }
    QStringList items(int id) const
    {
        QStringList texts;
        // Reads the display role of column 0, so it returns the text as shown, for example the
        // bounded form of a huge name rather than the name itself.
        const QAbstractItemModel *model = m_dialog->GetDlgItem<QListView>(id)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts.append(model->index(row, 0).data().toString());
        return texts;
    }
    void pick(int id, const QString &text)
    {
        auto *list = m_dialog->GetDlgItem<QListView>(id);
        // Searches every row (-1 hits) for an exact match from row 0. The assert needs exactly one
        // row, so a missing or duplicated entry fails; being fatal inside a helper, it only
        // returns from pick, and the test goes on.
        const QModelIndexList found =
            list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, -1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // Without scrolling, a row far down such as app99999 has a visual rect outside the
        // viewport and the click would land on no row.
        list->scrollTo(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found.first()).center());
    }
    void click(int id) { QTest::mouseClick(m_dialog->GetDlgItem<QPushButton>(id), Qt::LeftButton); }
    // A session whose waits show their notice soon, for the administrator
    // to cancel.
    void connectWithQuickNotice()
    {
        // Replaces the session made in SetUp. A 200 ms notice delay lets the notice appear, and be
        // cancelled, well inside the 5000 ms reply delays the tests set.
        CSessionSettings settings = patientSettings();
        settings.waitNoticeDelayMs = 200;
        m_session = std::make_unique<CZELTSession>(settings);
        m_session->Connect(credentials());
        m_server->clearLog();
    }
    QStringList serverList()
    {
        // Reconnects before reading, so the list comes from the server's stored value and not from
        // the dialog. SplitList undoes Tcl quoting, so {Odd[name]} reads back as Odd[name].
        reconnect();
        const QStringList names = *CTclList().SplitList(m_session->Execute("set sys_startup_apps").ServerText());
        return names;
    }

    // Guarded pointer, so tests can wait on m_dialog.isNull() to see the dialog close after OK.
    QPointer<CStartupAppsDlg> m_dialog;
};

TEST_F(StartupAppsDlgTest, ListsTheServersNamesAndTheApplicationsRunAtStart)
{
    open();
    const QStringList names = items(CStartupAppsDlg::IDC_APP_NAMES);
    EXPECT_TRUE(names.contains("Odd[name]"));
    EXPECT_TRUE(names.contains("Voicemail"));
    EXPECT_EQ(items(CStartupAppsDlg::IDC_STARTUP_LIST), (QStringList{"Voicemail", "Directory"}));
    // Add and Delete start disabled because neither list has a selection yet.
    EXPECT_FALSE(m_dialog->GetDlgItem<QPushButton>(CStartupAppsDlg::IDC_ADD)->isEnabled());
    EXPECT_FALSE(m_dialog->GetDlgItem<QPushButton>(CStartupAppsDlg::IDC_DELETE)->isEnabled());
    saveShot(m_dialog, "startup_apps.png");
}

TEST_F(StartupAppsDlgTest, ErrorRepliesAreNeverListedAsNames)
{
    // Both reads fail while the dialog opens, and IDOK is queued for the error box. The canned
    // failures are cleared right after open so the fixture's later reads get normal replies.
    m_server->answerCommand("GetAliasList", "!ERROR alias table locked");
    m_server->failCommand("set", "no such variable");
    m_boxes->answer(IDOK);
    open();
    m_server->clearAnswer("GetAliasList");
    m_server->clearFailure("set");
    for (const QString &name : items(CStartupAppsDlg::IDC_APP_NAMES))
        EXPECT_FALSE(name.contains("ERROR") || name == "locked" || name.startsWith('!'));
    // The names list is still filled despite the failed alias reply, so one failed reply does not
    // empty it. The failed set leaves the start-up list empty.
    EXPECT_FALSE(items(CStartupAppsDlg::IDC_APP_NAMES).isEmpty());
    EXPECT_TRUE(items(CStartupAppsDlg::IDC_STARTUP_LIST).isEmpty());
    EXPECT_TRUE(m_boxes->texts().value(0).contains("alias table locked"));
}

TEST_F(StartupAppsDlgTest, AddedNamesAreListElementsThatReadBackTheSame)
{
    open();
    pick(CStartupAppsDlg::IDC_APP_NAMES, "Voicemail");
    // Voicemail is already in the start-up list, so picking it leaves Add disabled. Odd[name] is
    // not, so Add turns on, and it turns off again once the name has been added.
    EXPECT_FALSE(m_dialog->GetDlgItem<QPushButton>(CStartupAppsDlg::IDC_ADD)->isEnabled());
    pick(CStartupAppsDlg::IDC_APP_NAMES, "Odd[name]");
    ASSERT_TRUE(m_dialog->GetDlgItem<QPushButton>(CStartupAppsDlg::IDC_ADD)->isEnabled());
    click(CStartupAppsDlg::IDC_ADD);
    EXPECT_FALSE(m_dialog->GetDlgItem<QPushButton>(CStartupAppsDlg::IDC_ADD)->isEnabled());
    EXPECT_EQ(items(CStartupAppsDlg::IDC_STARTUP_LIST), (QStringList{"Voicemail", "Directory", "Odd[name]"}));
    click(IDOK);
    EXPECT_TRUE(WaitFor([this] { return m_dialog.isNull(); }));
    const QStringList log = m_server->commandTexts();
    ASSERT_EQ(log.size(), 2);
    // The brackets are braced so the saved value is a Tcl list whose third element is the literal
    // Odd[name]. The stored configuration is written first, with ConfigSetString, and the running
    // server's variable second, with set.
    EXPECT_EQ(log[0],
              QStringLiteral("ConfigSetString sys_startup_apps {Voicemail Directory {Odd[name]}} 1\r\n"));
    EXPECT_EQ(log[1], QStringLiteral("set sys_startup_apps {Voicemail Directory {Odd[name]}}\r\n"));
    EXPECT_EQ(serverList(), (QStringList{"Voicemail", "Directory", "Odd[name]"}));
}

TEST_F(StartupAppsDlgTest, OkWithNothingChangedSendsTheServersOwnText)
{
    m_server->seed(QStringLiteral("var sys_startup_apps {Voicemail  {Odd App}  Directory}"));
    reconnect();
    open();
    EXPECT_EQ(items(CStartupAppsDlg::IDC_STARTUP_LIST), (QStringList{"Voicemail", "Odd App", "Directory"}));
    click(IDOK);
    EXPECT_TRUE(WaitFor([this] { return m_dialog.isNull(); }));
    const QStringList log = m_server->commandTexts();
    ASSERT_EQ(log.size(), 2);
    // Nothing was edited, so the server's text goes back byte for byte, double spaces included,
    // instead of being rebuilt from the elements.
    EXPECT_EQ(log[0], QStringLiteral("ConfigSetString sys_startup_apps {Voicemail  {Odd App}  Directory} 1\r\n"));
    EXPECT_EQ(log[1], QStringLiteral("set sys_startup_apps {Voicemail  {Odd App}  Directory}\r\n"));
}

TEST_F(StartupAppsDlgTest, ADeletedNameLeavesTheOthersAsTheServerSpelledThem)
{
    m_server->seed(QStringLiteral("var sys_startup_apps {Voicemail  {Odd App}  Directory}"));
    reconnect();
    open();
    pick(CStartupAppsDlg::IDC_STARTUP_LIST, "Voicemail");
    m_boxes->answer(IDYES);
    click(CStartupAppsDlg::IDC_DELETE);
    click(IDOK);
    EXPECT_TRUE(WaitFor([this] { return m_dialog.isNull(); }));
    ASSERT_FALSE(m_server->commandTexts().isEmpty());
    // Deleting Voicemail removes it together with the spaces that followed it. The rest keeps the
    // server's spelling, so {Voicemail  {Odd App}  Directory} becomes {{Odd App}  Directory}.
    EXPECT_EQ(m_server->commandTexts()[0], QStringLiteral("ConfigSetString sys_startup_apps {{Odd App}  Directory} 1\r\n"));
}

TEST_F(StartupAppsDlgTest, AListThatCannotBeReadIsSaidSoAndNotSaved)
{
    // In the seed's quoted string, \{ yields a lone brace, so the value is Voicemail {Odd, which
    // has an unbalanced brace and is not a list.
    m_server->seed(QStringLiteral("var sys_startup_apps \"Voicemail \\{Odd\""));
    reconnect();
    m_boxes->answer(IDOK);
    open();
    EXPECT_EQ(
        m_boxes->texts(),
        QStringList{
            "The value of sys_startup_apps is not a Tcl list, so its elements cannot be shown or changed "
            "here:\nVoicemail {Odd\nIt is kept as the server holds it. Correct it in System Parameters."});
    // With OK disabled, the click sends nothing, so the unreadable value cannot be overwritten.
    EXPECT_FALSE(m_dialog->GetDlgItem<QPushButton>(IDOK)->isEnabled());
    click(IDOK);
    EXPECT_TRUE(m_server->commandTexts().isEmpty());
}

// The list's read is held and its wait cancelled: the window says so and
// keeps the list the server holds, which it never read, from being saved
// over.
TEST_F(StartupAppsDlgTest, ACancelledReadOfTheListIsSaidSoAndNothingIsSaved)
{
    connectWithQuickNotice();
    // Only the reply to the start-up list's set is held. The canceller's scope ends before the
    // checks, so only the one notice shown while opening is cancelled.
    m_server->delayNextReply(5000, QStringLiteral("set"));
    m_boxes->answer(IDOK);
    {
        WaitNoticeCanceller administrator;
        open();
        EXPECT_EQ(administrator.cancelled(), 1);
    }
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_EQ(m_boxes->texts()[0], "The applications to run at startup (sys_startup_apps) could not be read: The "
                                   "wait for the answer was cancelled.\nThey are kept as the server holds them.");
    // The names list is disabled along with OK, so no name can be added to a list that was never
    // read.
    EXPECT_FALSE(m_dialog->GetDlgItem<QListView>(CStartupAppsDlg::IDC_APP_NAMES)->isEnabled());
    EXPECT_FALSE(m_dialog->GetDlgItem<QPushButton>(IDOK)->isEnabled());
    click(IDOK);
    EXPECT_TRUE(m_server->commandTexts().isEmpty());
    EXPECT_EQ(serverList(), (QStringList{"Voicemail", "Directory"}));
}

// The replies are taken apart off the interface thread, behind a notice;
// its Cancel is told as a cancelled read: names not listed are not offered,
// and a start-up list not read is not edited, so nothing is saved.
TEST_F(StartupAppsDlgTest, ACancelledTakingApartOfAReplyIsToldAsACancelledRead)
{
    struct Case {
        const char *notice;
        const char *told;
        bool editable;
    };
    // The first case cancels reading the names; the start-up list is still read, so the window
    // stays editable. The second cancels reading the start-up list, so it is not editable.
    const Case cases[] = {
        {"Reading the application names\u2026",
         "The applications (GetAliasList) could not be listed: The wait for the answer was cancelled.", true},
        {"Reading the applications to run at startup\u2026",
         "The applications to run at startup (sys_startup_apps) could not be read: The wait for the answer was "
         "cancelled.\nThey are kept as the server holds them.",
         false},
    };
    for (const Case &c : cases) {
        // Box texts build up across iterations, so each case reads only the texts added since its
        // own start.
        const qsizetype boxesBefore = m_boxes->texts().size();
        m_boxes->answer(IDOK);
        {
            const QString notice = QString::fromUtf8(c.notice);
            // CTestHold holds the step whose notice has this text, and the canceller cancels only
            // the first notice saying it, so each case cancels exactly one step.
            CTestHold hold(notice);
            WaitNoticeCanceller administrator;
            administrator.OnlyTheFirstNoticeSaying(notice);
            open();
            EXPECT_EQ(administrator.cancelled(), 1) << c.notice;
        }
        const QStringList told = m_boxes->texts().mid(boxesBefore);
        ASSERT_EQ(told.size(), 1) << c.notice;
        EXPECT_EQ(told[0], QString::fromUtf8(c.told));
        EXPECT_EQ(m_dialog->GetDlgItem<QPushButton>(IDOK)->isEnabled(), c.editable) << c.notice;
        if (c.editable) {
            EXPECT_EQ(items(CStartupAppsDlg::IDC_STARTUP_LIST), (QStringList{"Voicemail", "Directory"}));
            EXPECT_FALSE(items(CStartupAppsDlg::IDC_APP_NAMES).isEmpty());
        }
        click(IDCANCEL);
        // The round trip makes sure any command the dialog might have sent has reached the server
        // before the log is checked for emptiness.
        EXPECT_TRUE(RoundTrip(*m_session->CommandChannel()));
        EXPECT_TRUE(m_server->commandTexts().isEmpty()) << m_server->commandTexts().join(u'|').toStdString();
        // Deleting here lets the next case open a fresh dialog; TearDown's delete then finds a
        // null pointer.
        delete m_dialog.data();
    }
}

// The save's reply is held and its wait cancelled: the server may hold the
// list or not, and the window says so and stays, with the edit.
TEST_F(StartupAppsDlgTest, ACancelledSaveSaysItIsNotKnownWhetherTheListWasSaved)
{
    connectWithQuickNotice();
    open();
    pick(CStartupAppsDlg::IDC_STARTUP_LIST, "Directory");
    // IDYES answers the delete confirmation and IDOK the save error, which is why the error text
    // is at index 1.
    m_boxes->answer({IDYES, IDOK});
    click(CStartupAppsDlg::IDC_DELETE);
    m_server->delayNextReply(5000, QStringLiteral("ConfigSetString"));
    {
        WaitNoticeCanceller administrator;
        click(IDOK);
        EXPECT_EQ(administrator.cancelled(), 1);
    }
    ASSERT_TRUE(m_dialog);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_boxes->texts().value(1), "The wait for the answer was cancelled.\nIt is not known whether the "
                                         "applications to run at startup were saved.");
    EXPECT_EQ(items(CStartupAppsDlg::IDC_STARTUP_LIST), QStringList{"Voicemail"});
    // The running server's copy is not set after a write that got no answer.
    ASSERT_EQ(m_server->commandTexts().size(), 1);
    EXPECT_TRUE(m_server->commandTexts()[0].startsWith("ConfigSetString sys_startup_apps"));
}

TEST_F(StartupAppsDlgTest, DeletingEveryEntrySavesAnEmptyList)
{
    open();
    for (const QString &entry : {QStringLiteral("Voicemail"), QStringLiteral("Directory")}) {
        pick(CStartupAppsDlg::IDC_STARTUP_LIST, entry);
        m_boxes->answer(IDYES);
        click(CStartupAppsDlg::IDC_DELETE);
    }
    EXPECT_EQ(m_boxes->texts(),
              (QStringList{"Do you want to delete Voicemail?", "Do you want to delete Directory?"}));
    EXPECT_TRUE(items(CStartupAppsDlg::IDC_STARTUP_LIST).isEmpty());
    click(IDOK);
    ASSERT_FALSE(m_server->commandTexts().isEmpty());
    // An emptied list is saved as {}, and it reads back as a list with no elements.
    EXPECT_EQ(m_server->commandTexts()[0], QStringLiteral("ConfigSetString sys_startup_apps {} 1\r\n"));
    EXPECT_TRUE(serverList().isEmpty());
}

TEST_F(StartupAppsDlgTest, ARefusedSaveIsShownAndTheWindowStays)
{
    open();
    // Refusal is set after opening, so only the save is refused, not the reads.
    m_server->refuseVariable("sys_startup_apps", "the start-up list is read-only");
    pick(CStartupAppsDlg::IDC_STARTUP_LIST, "Directory");
    m_boxes->answer({IDYES, IDOK});
    click(CStartupAppsDlg::IDC_DELETE);
    click(IDOK);
    ASSERT_TRUE(m_dialog);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(m_boxes->texts().value(1).contains("the start-up list is read-only"));
    // The refused write is the only command: set is not sent to the running server after a write
    // the server refused.
    EXPECT_EQ(m_server->commandTexts().size(), 1);
    m_server->acceptVariable("sys_startup_apps");
    click(IDOK);
    EXPECT_TRUE(WaitFor([this] { return m_dialog.isNull(); }));
    EXPECT_EQ(serverList(), QStringList{"Voicemail"});
}

// A name of megabytes is listed cut to the display bound, with its length,
// and goes back to the server whole beside a name added to the list.
TEST_F(StartupAppsDlgTest, AHugeNameIsShownBoundedAndSavedWhole)
{
    // 2 * 1024 * 1024 = 2097152 characters. The name is seeded both as an application and as a
    // start-up entry.
    const QString word(2 * 1024 * 1024, QLatin1Char('w'));
    m_server->seed(QStringLiteral("app %1\nvar sys_startup_apps {Voicemail %1}").arg(word));
    reconnect();
    open();
    const QString shown = DisplayText::Bounded(word);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("… (2097152 characters)")));
    // Both lists show the same bounded text, so the huge name can be found as a row without its
    // full text ever being displayed.
    EXPECT_TRUE(items(CStartupAppsDlg::IDC_APP_NAMES).contains(shown));
    EXPECT_TRUE(items(CStartupAppsDlg::IDC_STARTUP_LIST) == (QStringList{"Voicemail", shown}));
    saveShot(m_dialog, "startup_apps_2mb_name.png");

    pick(CStartupAppsDlg::IDC_APP_NAMES, "Pager");
    click(CStartupAppsDlg::IDC_ADD);
    click(IDOK);
    EXPECT_TRUE(WaitFor([this] { return m_dialog.isNull(); }));
    const QStringList saved = serverList();
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[0], "Voicemail");
    // Checks the string as read back from the server, so the bound applied for display never
    // reached the saved value.
    EXPECT_TRUE(saved[1] == word) << "the long name went back as " << saved[1].size() << " characters";
    EXPECT_EQ(saved[2], "Pager");
}

// A reply of 100 000 names is listed whole, each name one row that can be
// picked.
TEST_F(StartupAppsDlgTest, AHundredThousandNamesAreListed)
{
    QStringList names;
    for (int i = 0; i < 100000; ++i)
        names << QStringLiteral("app%1").arg(i);
    // The canned reply starts with the command's own name, followed by the 100 000 names separated
    // by spaces.
    m_server->answerCommand("GetAppList", "GetAppList " + names.join(u' '));
    open();
    m_server->clearAnswer("GetAppList");
    const QStringList listed = items(CStartupAppsDlg::IDC_APP_NAMES);
    // Only the last 100 000 rows are compared, since other names can come before the ones from
    // this reply.
    EXPECT_EQ(listed.mid(listed.size() - 100000), names);
    pick(CStartupAppsDlg::IDC_APP_NAMES, "app99999");
    click(CStartupAppsDlg::IDC_ADD);
    EXPECT_EQ(items(CStartupAppsDlg::IDC_STARTUP_LIST), (QStringList{"Voicemail", "Directory", "app99999"}));
}

TEST(RunConfigWizardPromptTest, ShowsItsQuestion)
{
    CRunConfigWizardDlg dialog;
    // A zero-delay timer fires once DoModal's event loop is running. processEvents lets the dialog
    // paint before the screenshot, and clicking No ends the loop with IDNO.
    QTimer::singleShot(0, &dialog, [&dialog] {
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveScreenshot(&dialog, "run_config_wizard.png"));
        QTest::mouseClick(dialog.GetDlgItem<QPushButton>(IDNO), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), IDNO);
}

} // namespace
