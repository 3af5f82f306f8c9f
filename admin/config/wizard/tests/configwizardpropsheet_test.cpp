// The configuration wizard run as its user runs it: Next, Back and Finish
// clicked on the real buttons, a voice port's extension typed on its step,
// and what reached the server counted in the simulator's log.
#include "admin/config/wizard/configwizardpropsheet.h"

#include "admin/config/window/voiceportsppg.h"
#include "admin/config/wizard/wizanswermethodsppg.h"
#include "admin/config/wizard/wizcosppg.h"
#include "admin/config/wizard/wizholidaysppg.h"
#include "admin/config/wizard/wizmailboxesppg.h"
#include "admin/config/wizard/wizvoiceportsppg.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/testsupport/configtestbase.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/waitnotice.h"
#include "admin/uatools/ranges/createprogressdlg.h"
#include "admin/widgets/spreadsheetex.h"

#include "admin/config/wizard/wiztextppg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QLabel>
#include <QDir>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Opens the editor of a grid's cell as a double click would; its text field.
QLineEdit *openEditor(CSpreadSheet *grid, int row, int col)
{
    // Row and col are 1-based, as the grid's own SetRow and SetCol and the page constants count
    // them, so both drop by one for the Qt calls; the cell is made current first so that the edit
    // opens on the cell that is then active.
    grid->setCurrentCell(row - 1, col - 1);
    grid->editItem(grid->item(row - 1, col - 1));
    // Only a visible QLineEdit under the viewport counts as the open editor, and of several
    // visible ones the last found wins; nullptr comes back when none shows, and every caller
    // asserts against that.
    QLineEdit *editor = nullptr;
    for (QLineEdit *candidate : grid->viewport()->findChildren<QLineEdit *>())
        if (candidate->isVisible())
            editor = candidate;
    return editor;
}

// Fixture for every wizard test: SetUp connects a session to the simulated server, run drives one
// modal wizard through a script, and the helpers act on its buttons and grids as a user would,
// reading the server's command log afterwards.
class ConfigWizardTest : public ConfigTestBase {
protected:
    // The serial port the site's first group names as its SMDI link, as
    // the server holds it; empty when it names none.
    QString firstGroupsSmdiPort()
    {
        // A fresh depot on the test's session reads the variable straight from the server, not
        // from any wizard's copy; a failed fetch gives an empty string.
        CConfigDepot server;
        server.SetChannel(m_session.get());
        QString link;
        if (!server.FetchVariable("PBX01_pbx_smdi_port", link))
            return QString();
        // The value is a Tcl list whose first element is the port; a split that fails is falsy and
        // gives empty, and value(0) on an empty list gives empty as well, so callers test only
        // isEmpty.
        const CTclRead<QStringList> elements = CTclList().SplitList(link);
        return elements ? elements->value(0) : QString();
    }
    // The base set-up runs first, then the server loads its configuration, and only then does the
    // session connect, so that everything the wizard reads through the session is that loaded
    // configuration.
    void SetUp() override
    {
        ConfigTestBase::SetUp();
        m_server->loadConfiguration();
        connectSession();
    }
    // Runs the wizard; `steps` acts on it while it shows; returns its result.
    int run(const std::function<void(CConfigWizardPropSheet *)> &steps)
    {
        // The wizard lives on this stack frame, so ConfigurationWritten must be read before
        // return; steps must not keep the pointer it is given.
        CConfigWizardPropSheet wizard;
        wizard.SetSession(m_session.get());
        // As the main frame gives it: the mailbox root as the type of the
        // class-of-service query.
        wizard.Depot().SetApplicationLists({}, "MB");
        // The steps run inside the wizard's loop, so that the dialogs they
        // open meet the script's later steps.
        m_dialogs.on<CConfigWizardPropSheet>(
            [steps](CConfigWizardPropSheet *shown) { QTimer::singleShot(0, shown, [steps, shown] { steps(shown); }); });
        // DoModal blocks until the wizard closes. The handler registered above fires when it
        // shows, and singleShot(0) defers the script into the wizard's own event loop with shown
        // as context, so the script's clicks and the dialogs they raise are all handled inside
        // that loop.
        const int result = wizard.DoModal();
        // Copied into m_written so the test body can check, after run returns, whether anything
        // was written to the server.
        m_written = wizard.ConfigurationWritten();
        // Each run must end with nothing left pending on m_dialogs.
        EXPECT_EQ(m_dialogs.pending(), 0);
        return result;
    }
    // An ASSERT here returns from click only, not from the script or the test: the script carries
    // on after a failed click, and the failure message names the button id.
    static void click(CConfigWizardPropSheet *wizard, int id)
    {
        // Only a visible, enabled button is clicked, which is what a user could do; hidden Finish
        // or disabled Back fail the assertion instead of being clicked silently.
        auto *button = wizard->GetDlgItem<QPushButton>(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void typeExtension(CConfigWizardPropSheet *wizard, int port, const QString &text)
    {
        // Port is the 1-based row of the voice-port grid, and the extension column is the one
        // edited.
        QLineEdit *editor = openEditor(wizard->VoicePorts()->Grid(), port, CWizVoicePortsPpg::ColExtension);
        ASSERT_NE(editor, nullptr);
        // Select all first so the typed text replaces the cell's whole value instead of being
        // added to it; Return then commits it as Enter would.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Posted events raised by the commit, such as a refusal's message box or a page update,
        // run before the caller checks anything.
        DrainPostedEvents();
    }
    static void screenshot(CConfigWizardPropSheet *wizard, const QString &name)
    {
        // Screenshots gather in a screenshots folder under the binary directory named by the
        // environment; mkpath creates it when absent and does nothing when it exists.
        const QString folder = qEnvironmentVariable("VERBANTA_BINARY_DIR") + "/screenshots";
        QDir().mkpath(folder);
        // Pending paint events are processed first so the grabbed image shows the state just
        // reached, not the one before the last click.
        QCoreApplication::processEvents();
        wizard->grab().save(folder + "/" + name);
    }
    // Counts the logged commands that set the named variable; the trailing space makes "Line7" not
    // match "Line70". Each command adds 0 or 1, so a batch setting the variable twice still counts
    // once.
    int linesSetting(const QString &name) const
    {
        int count = 0;
        for (const QString &command : commands())
            count += command.contains("ConfigSetString " + name + " ");
        return count;
    }

    // Set by run from the wizard's ConfigurationWritten after DoModal; false until a run ends.
    bool m_written = false;
};

// Walks all eight steps with Next and then Finish, checking at each step its index, caption,
// whether Back is enabled and whether Finish is visible, and saving a screenshot of each.
TEST_F(ConfigWizardTest, StepsInOrderWithTheirCaptionsAndButtons)
{
    struct Step {
        QString caption;
        bool back;
        bool finish;
        QString screenshot;
    };
    // One entry per step in wizard order: the welcome step alone has Back disabled, and only the
    // last shows Finish.
    const QList<Step> steps{
        {"Configuration Wizard", false, false, "wizard-1-welcome.png"},
        {"Configuration Wizard - Define Answer Methods", true, false, "wizard-2-answer-methods.png"},
        {"Configuration Wizard - Set Up Voice Ports", true, false, "wizard-3-voice-ports.png"},
        {"Configuration Wizard - Select Holidays", true, false, "wizard-4-holidays.png"},
        {"Configuration Wizard - Update VerbantaES System Configuration", true, false, "wizard-5-update.png"},
        {"Configuration Wizard - Create Classes Of Service", true, false, "wizard-6-cos.png"},
        {"Configuration Wizard - Create Mailboxes", true, false, "wizard-7-mailboxes.png"},
        {"Configuration Wizard", true, true, "wizard-8-finish.png"},
    };
    const int result = run([&](CConfigWizardPropSheet *wizard) {
        for (int i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            EXPECT_EQ(wizard->GetActiveIndex(), i);
            EXPECT_EQ(wizard->windowTitle(), step.caption);
            EXPECT_EQ(wizard->GetDlgItem<QPushButton>(ID_WIZBACK)->isEnabled(), step.back) << i;
            EXPECT_EQ(wizard->GetDlgItem<QPushButton>(ID_WIZFINISH)->isVisible(), step.finish) << i;
            screenshot(wizard, step.screenshot);
            // Finish is clicked only on the last step, where it is visible; everywhere else Next
            // moves to the following entry.
            click(wizard, step.finish ? ID_WIZFINISH : ID_WIZNEXT);
        }
    });
    // Finish closes the wizard with ID_WIZFINISH, and walking through the update step has written
    // the configuration.
    EXPECT_EQ(result, ID_WIZFINISH);
    EXPECT_TRUE(m_written);
}

// A wizard whose configuration could not be read, its wait cancelled here,
// says so and does not open: no step shows what was never read, and
// nothing is written.
TEST_F(ConfigWizardTest, AConfigurationReadThatIsCancelledKeepsTheWizardClosed)
{
    // The next reply to "set" is held back, so the wizard's first read waits and shows its wait
    // notice.
    m_server->delayNextReply(20000, "set");
    WaitNoticeCanceller administrator;
    // Only the first notice with this exact text is cancelled, and cancelled() is expected to
    // count exactly one.
    administrator.OnlyTheFirstNoticeSaying(QStringLiteral("Waiting for the server to answer \"set\"\u2026"));
    // One OK for the box that reports the failed read.
    m_boxes->answer(IDOK);
    bool shown = false;
    // Records whether the wizard ever showed; it must not, since no step may display a
    // configuration that was never read.
    m_dialogs.on<CConfigWizardPropSheet>([&shown](CConfigWizardPropSheet *) { shown = true; });
    CConfigWizardPropSheet wizard;
    wizard.SetSession(m_session.get());
    wizard.Depot().SetApplicationLists({}, "MB");
    // DoModal returns IDCANCEL at once instead of running steps.
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(administrator.cancelled(), 1);
    EXPECT_EQ(m_boxes->texts(), QStringList{"The configuration could not be read from the server.\n"
                                            "The wait for the answer was cancelled."});
    // Deferred events run first so that a show queued for later would still be caught by the shown
    // flag.
    DrainPostedEvents();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(wizard.ConfigurationWritten());
    // After a round trip on the session, the log must hold exactly one command, the read that was
    // cancelled; a write would show up as a second command.
    ASSERT_TRUE(RoundTrip(*m_session));
    ASSERT_EQ(commands().size(), 1) << commands().join('|').toStdString();
    EXPECT_TRUE(commands().first().startsWith("set _plist")) << commands().first().toStdString();
}

// Steps 0 to 5 are welcome, answer methods, voice ports, holidays, update and classes of service.
// Port 7 is typed on step 2; nothing goes out until Next leaves the update step, then Back three
// times and Next three times pass update again and send Line7 a second time.
TEST_F(ConfigWizardTest, UpdateWritesWhatWasTypedAndBackThenNextWritesAgain)
{
    run([&](CConfigWizardPropSheet *wizard) {
        click(wizard, ID_WIZNEXT);
        click(wizard, ID_WIZNEXT);
        typeExtension(wizard, 7, "3007");
        click(wizard, ID_WIZNEXT);
        EXPECT_EQ(linesSetting("Line7"), 0); // nothing is sent before the update step
        // This Next leaves the holiday step for the update step; the click after it leaves the
        // update step, and that is when the batch is sent.
        click(wizard, ID_WIZNEXT);
        click(wizard, ID_WIZNEXT);
        EXPECT_EQ(linesSetting("Line7"), 1);
        EXPECT_EQ(wizard->GetActiveIndex(), int(CConfigWizardPropSheet::StepCos));
        // Back to the update step and Next again: the configuration goes once more.
        click(wizard, ID_WIZBACK);
        // Three Backs go 5 → 4 → 3 → 2, back to the voice ports with the earlier value still
        // typed.
        click(wizard, ID_WIZBACK);
        click(wizard, ID_WIZBACK);
        EXPECT_EQ(wizard->GetActiveIndex(), int(CConfigWizardPropSheet::StepVoicePorts));
        typeExtension(wizard, 7, "3017");
        click(wizard, ID_WIZNEXT);
        click(wizard, ID_WIZNEXT);
        click(wizard, ID_WIZNEXT);
        // The second pass through the update step sends Line7 once more, now carrying 3017, making
        // two commands in all.
        EXPECT_EQ(linesSetting("Line7"), 2);
        click(wizard, IDCANCEL);
    });
    // Cancel after a successful update leaves m_written true: what the update step sent stays
    // written.
    EXPECT_TRUE(m_written);
    // A new session and depot read Line7 from the server itself, so the check sees what was
    // stored, not what the wizard holds.
    reconnect();
    QString line;
    CConfigDepot depot;
    depot.SetChannel(m_session.get());
    ASSERT_TRUE(depot.FetchVariable("Line7", line));
    EXPECT_TRUE(line.contains("3017")) << line.toStdString();
}

TEST_F(ConfigWizardTest, ARefusedUpdateStaysOnItsStep)
{
    // The server refuses any set of Line7, so the update batch carrying port 7's extension fails.
    m_server->refuseVariable("Line7");
    // The refusal; then Cancel asks before dropping what was not stored.
    m_boxes->answer({IDOK, IDOK});
    // Next five times: 0→1, 1→2, typing, 2→3, 3→4, and the fifth Next tries to leave the update
    // step; refused, it stays on index 4.
    const int result = run([&](CConfigWizardPropSheet *wizard) {
        click(wizard, ID_WIZNEXT);
        click(wizard, ID_WIZNEXT);
        typeExtension(wizard, 7, "3007");
        click(wizard, ID_WIZNEXT);
        click(wizard, ID_WIZNEXT);
        click(wizard, ID_WIZNEXT);
        EXPECT_EQ(wizard->GetActiveIndex(), int(CConfigWizardPropSheet::StepUpdate));
        // The refusal leaves ConfigurationWritten false while the wizard is still open, and it
        // stays false after Cancel.
        EXPECT_FALSE(wizard->ConfigurationWritten());
        screenshot(wizard, "wizard-5-update-refused.png");
        click(wizard, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(m_written);
    ASSERT_EQ(m_boxes->texts().size(), 2);
    // The refusal box lists what was and what was not stored and says the values stay in the
    // window; the second box is the discard question that Cancel raises because those edits were
    // never stored.
    EXPECT_EQ(m_boxes->texts()[0], "Server reported error while updating configuration 'Line7'.\n\n"
                                   "Not stored: Line7.\nStored: none.\n\nWhat was not stored stays in the "
                                   "window: correct it or write it again.");
    EXPECT_EQ(m_boxes->texts()[1], "Discard changes?");
}

// Every variable the batches set, with the value as sent.
static QMap<QString, QString> variablesSet(const QStringList &commands)
{
    // Matches one line of a batch, `if {[catch {ConfigSetString NAME VALUE 1}]} {`; NAME is the
    // first run of non-blanks and VALUE is everything up to the closing ` 1}]} {`. For example,
    // `... ConfigSetString Line5 {3005 Fax} 1}]} {` gives Line5 → `{3005 Fax}`.
    static const QRegularExpression batchLine(
        QStringLiteral("^if \\{\\[catch \\{ConfigSetString (\\S+) (.*) 1\\}\\]\\} \\{$"));
    QMap<QString, QString> sets;
    // Batches join their lines with CRLF, so each command is split before matching; a variable set
    // twice keeps the value of its last set, because insert replaces.
    for (const QString &command : commands)
        for (const QString &line : command.split(QStringLiteral("\r\n"))) {
            const QRegularExpressionMatch match = batchLine.match(line);
            if (match.hasMatch())
                sets.insert(match.captured(1), match.captured(2));
        }
    return sets;
}

// The seeded configuration uses double spaces, an unused serial port and an answer method with an
// extra element. After only port 5's extension changes, exactly one variable must be set, Line5,
// and none of the server's other values may be rewritten in the wizard's own spelling.
TEST_F(ConfigWizardTest, UpdateSendsOnlyWhatWasChangedWhereTheServerHoldsItsOwnSpellings)
{
    QStringList groups;
    for (int g = 2; g <= 20; ++g)
        groups << QStringLiteral("PBX%1").arg(g, 2, 10, QLatin1Char('0'));
    m_server->seed(QStringLiteral("var pbx_list {PBX01  %1}\n").arg(groups.join(u' ')) +
                   "var holidays {12/25 1/1 12/24/2026  12/31/2026 {}}\n"
                   "var serialports {{COM3 Printer 9600 8 NOPARITY ONESTOPBIT}  "
                   "{COM9 Ghost 9600 8 NOPARITY ONESTOPBIT}}\n"
                   "var answer_method_list {{Day {997 4 PBX01}} {Night {997 2 PBX01}} {Weekend {2000 2 PBX02}} "
                   "{Sales {2000 4 PBX03}} {Support {2100 3 PBX04}} {Fax {2100 1 PBX05 extra}}}");
    reconnect();
    // Next twice reaches the voice ports, then three more pass holidays and the update step and
    // land on classes of service, which proves the batch has been sent.
    run([&](CConfigWizardPropSheet *wizard) {
        click(wizard, ID_WIZNEXT);
        click(wizard, ID_WIZNEXT);
        typeExtension(wizard, 5, "3005");
        click(wizard, ID_WIZNEXT);
        click(wizard, ID_WIZNEXT);
        click(wizard, ID_WIZNEXT);
        EXPECT_EQ(wizard->GetActiveIndex(), int(CConfigWizardPropSheet::StepCos));
        click(wizard, IDCANCEL);
    });
    // Port 5's line goes out as its new extension followed by its answer method, Fax, from the
    // seeded data.
    EXPECT_EQ(variablesSet(commands()), (QMap<QString, QString>{{"Line5", "{3005 Fax}"}}));
}

// Two numbers with no user agent between them and existing ones around:
// the first run's end and the next run's start, at least three apart.
static bool findGap(const CConfigDepot &depot, qint64 &last, qint64 &next)
{
    // Looks at adjacent pairs of m_uaRanges, read as (first, second). For (100,105) followed by
    // (109,120), 109 − 105 = 4 passes, last = 105 and next = 109, leaving 106 to 108 free. The
    // first qualifying pair is returned; false comes back when no pair qualifies, including when
    // there are fewer than two ranges.
    for (int i = 0; i + 1 < depot.m_uaRanges.size(); ++i)
        if (depot.m_uaRanges[i + 1].first - depot.m_uaRanges[i].second >= 4) {
            last = depot.m_uaRanges[i].second;
            next = depot.m_uaRanges[i + 1].first;
            return true;
        }
    return false;
}

static void toStep(CConfigWizardPropSheet *wizard, int step)
{
    // Clicks Next until the active index reaches step and never goes back; when the wizard already
    // stands at or past step, nothing is clicked.
    while (wizard->GetActiveIndex() < step)
        QTest::mouseClick(wizard->GetDlgItem<QPushButton>(ID_WIZNEXT), Qt::LeftButton);
}

static void typeCell(CSpreadSheet *grid, int row, int col, const QString &text)
{
    // Same rules as typeExtension, but for any grid, row and column, all 1-based.
    QLineEdit *editor = openEditor(grid, row, col);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Nothing to type: the user deletes what the cell held.
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    DrainPostedEvents();
}

// The choices a choice cell of the grid offers.
static QStringList cellChoices(CSpreadSheet *grid, int row, int col)
{
    // SetCol and SetRow pick the cell, 1-based, whose choice list GetTypeComboBoxList returns as
    // one tab-separated string.
    grid->SetCol(col);
    grid->SetRow(row);
    return grid->GetTypeComboBoxList().split(u'\t');
}

// With a gap found, say last = 105 and next = 109: From 105 alone is an existing number; 106 to
// 108 lies wholly inside the gap; 105 to 108 and 106 to 109 each touch an existing number; 108 to
// 106 is the inside range typed backwards. Create is enabled only for the inside ones, and the
// notice shows exactly when Create is off.
TEST_F(ConfigWizardTest, CreateIsEnabledOnlyForNewNumbers)
{
    run([&](CConfigWizardPropSheet *wizard) {
        toStep(wizard, CConfigWizardPropSheet::StepCos);
        CWizCOSPpg *page = wizard->CosPage();
        qint64 last = 0;
        qint64 next = 0;
        ASSERT_TRUE(findGap(wizard->Depot(), last, next));
        struct Case {
            qint64 from;
            QString to;
            bool enabled;
        };
        const QList<Case> cases{
            {last, "", false},                                   // an existing one alone
            {last + 1, QString::number(next - 1), true},         // wholly between two
            {last, QString::number(next - 1), false},            // touching below
            {last + 1, QString::number(next), false},            // touching above
            {next - 1, QString::number(last + 1), true},         // reversed, still between
        };
        // Each case types From and then To; an empty To clears the field and leaves a single
        // number.
        for (const Case &c : cases) {
            typeCell(page->Grid(), CWizCreatePpg::RowRangeFrom, CWizCreatePpg::ValueColumn, QString::number(c.from));
            typeCell(page->Grid(), CWizCreatePpg::RowRangeTo, CWizCreatePpg::ValueColumn, c.to);
            EXPECT_EQ(page->IsCreateEnabled(), c.enabled) << c.from << " " << c.to.toStdString();
            EXPECT_EQ(page->IsNoticeShown(), !c.enabled) << c.from;
            if (&c == &cases.first())
                screenshot(wizard, "wizard-6-cos-notice.png");
        }
        screenshot(wizard, "wizard-6-cos-overlap.png");
        // With From cleared there is no range to judge, so Create stays off and the notice is
        // hidden too.
        typeCell(page->Grid(), CWizCreatePpg::RowRangeFrom, CWizCreatePpg::ValueColumn, "");
        EXPECT_FALSE(page->IsCreateEnabled());
        EXPECT_FALSE(page->IsNoticeShown());
        // Digits only: the other characters never reach the field.
        typeCell(page->Grid(), CWizCreatePpg::RowRangeFrom, CWizCreatePpg::ValueColumn, "3a0-0 ");
        // Of "3a0-0 ", only the digits 3, 0 and 0 get into the field, giving "300".
        EXPECT_EQ(page->Value(CWizCreatePpg::RowRangeFrom), "300");
        // The parent list never offers the marker, and starts with None.
        const QStringList parent = cellChoices(page->Grid(), CWizCreatePpg::RowParent, CWizCreatePpg::ValueColumn);
        // The first parent choice must be None.
        EXPECT_EQ(parent.value(0), "None");
        for (const QString &choice : parent)
            EXPECT_NE(choice, "2147483647");
        click(wizard, IDCANCEL);
    });
}

TEST_F(ConfigWizardTest, CreatingClassesOfServiceAsksOnceAndAssignsOnlyTheCreated)
{
    // Filled in inside the script and read after run returns, to build the expected UpdateUA
    // commands.
    QString group;
    qint64 last = 0;
    qint64 next = 0;
    run([&](CConfigWizardPropSheet *wizard) {
        toStep(wizard, CConfigWizardPropSheet::StepCos);
        CWizCOSPpg *page = wizard->CosPage();
        ASSERT_TRUE(findGap(wizard->Depot(), last, next));
        const QStringList groups =
            cellChoices(page->Grid(), CWizCreatePpg::RowTelephoneSystem, CWizCreatePpg::ValueColumn);
        // Choice 0 is not used; the second choice is the group given to the new boxes, so the list
        // needs at least two entries.
        ASSERT_GT(groups.size(), 1) << "the demo data has telephone systems";
        group = groups[1];
        // A name not in the list is refused and the previous one comes back.
        m_boxes->answer({IDOK, IDYES, IDOK, IDOK});
        typeCell(page->Grid(), CWizCreatePpg::RowTelephoneSystem, CWizCreatePpg::ValueColumn, "No such");
        // The refused name leaves the field as it was before, which here is empty.
        EXPECT_EQ(page->Value(CWizCreatePpg::RowTelephoneSystem), "");
        typeCell(page->Grid(), CWizCreatePpg::RowTelephoneSystem, CWizCreatePpg::ValueColumn, group);
        // Two new numbers: one question with the count, and the telephone
        // system goes to the two that were made.
        typeCell(page->Grid(), CWizCreatePpg::RowRangeFrom, CWizCreatePpg::ValueColumn, QString::number(last + 1));
        typeCell(page->Grid(), CWizCreatePpg::RowRangeTo, CWizCreatePpg::ValueColumn, QString::number(last + 2));
        // The log is cleared so that the UpdateUA commands checked after the run come only from
        // this creation.
        m_server->clearLog();
        // When the progress dialog shows, the handler waits up to 120000 for it to stop running
        // and then closes it with OK, letting the Create click below return.
        m_dialogs.on<CCreateProgressDlg>([](CCreateProgressDlg *progress) {
            EXPECT_TRUE(WaitFor([progress] { return !progress->IsRunning(); }, 120000));
            QTest::mouseClick(progress->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
        });
        QTest::mouseClick(page->CreateButton(), Qt::LeftButton);
        // A completed creation clears From and the telephone system, so a second click would not
        // create the same numbers again.
        EXPECT_EQ(page->Value(CWizCreatePpg::RowRangeFrom), "");
        EXPECT_EQ(page->Value(CWizCreatePpg::RowTelephoneSystem), "");
        // The new classes of service are parents on both pages now.
        const QString made = QString::number(last + 1);
        EXPECT_TRUE(cellChoices(page->Grid(), CWizCreatePpg::RowParent, CWizCreatePpg::ValueColumn).contains(made)) << page->CosChoices().join(" ").toStdString() << " / " << wizard->Depot().m_cosList.toStdString();
        // Both creation steps offer the same classes of service as parents, so the newly made one
        // appears on the mailboxes step too.
        EXPECT_EQ(wizard->MailboxesPage()->CosChoices(), page->CosChoices());
        EXPECT_TRUE(wizard->MailboxesPage()->CosChoices().contains(made));
        click(wizard, IDCANCEL);
    });
    ASSERT_GE(m_boxes->texts().size(), 2);
    EXPECT_EQ(m_boxes->texts()[0], "Invalid Telephone System Group ID 'No such'. Try to enter an existing Telephone "
                                   "System Group ID or select one from the list after closing this message box.");
    EXPECT_EQ(m_boxes->texts()[1], QString("Create 2 COS boxes, from %1 to %2?").arg(last + 1).arg(last + 2));
    QStringList updates;
    for (const QString &sent : commands())
        if (sent.startsWith("UpdateUA"))
            updates.append(sent.trimmed());
    // The telephone system goes only to the two boxes made, each through one UpdateUA WithForce;
    // TclWord quotes the group name as it is sent.
    EXPECT_EQ(updates, QStringList({QString("UpdateUA %1 WithForce PBX %2").arg(last + 1).arg(TclWord(group)),
                                    QString("UpdateUA %1 WithForce PBX %2").arg(last + 2).arg(TclWord(group))}));
}

TEST_F(ConfigWizardTest, VoicePortStepShowsThreeColumnsAndRefusesABlankInAnExtension)
{
    // One OK for the refusal of the blank-containing extension.
    m_boxes->answer(IDOK);
    run([&](CConfigWizardPropSheet *wizard) {
        toStep(wizard, CConfigWizardPropSheet::StepVoicePorts);
        CWizVoicePortsPpg *page = wizard->VoicePorts();
        CSpreadSheetEx *grid = page->Grid();
        EXPECT_EQ(grid->columnCount(), 3);
        QStringList headers;
        for (int col = 0; col < grid->columnCount(); ++col)
            headers.append(grid->horizontalHeaderItem(col)->text());
        EXPECT_EQ(headers, QStringList({"Port", "Extension", "Answer Method"}));
        QStringList texts;
        for (QLabel *label : page->findChildren<QLabel *>())
            texts.append(label->text());
        EXPECT_TRUE(texts.contains("Assign an Answer Method to each of the voice ports by selecting one from the "
                                   "list."));
        EXPECT_TRUE(texts.contains("When you are ready with the voice port setup, click on the Next button to "
                                   "select holidays."));
        // "30 07" contains a blank and is refused with a box, so port 7 keeps the extension it
        // had.
        const QString before = page->Port(7).extension;
        typeExtension(wizard, 7, "30 07");
        EXPECT_EQ(page->Port(7).extension, before);
        typeExtension(wizard, 8, "3008");
        screenshot(wizard, "wizard-3-voice-ports-twin.png");
        // Moving on to classes of service passes the update step, which writes Line8 but not the
        // refused Line7.
        toStep(wizard, CConfigWizardPropSheet::StepCos);
        click(wizard, IDCANCEL);
    });
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_EQ(m_boxes->texts()[0],
              "Invalid Extension '30 07'. Try to reenter an Extension after closing this message box.");
    EXPECT_EQ(linesSetting("Line7"), 0);
    EXPECT_EQ(linesSetting("Line8"), 1);
    reconnect();
    QString line;
    CConfigDepot depot;
    depot.SetChannel(m_session.get());
    ASSERT_TRUE(depot.FetchVariable("Line8", line));
    // The stored line is read back through a fresh session and parsed as the configuration window
    // does, and its extension must be 3008.
    EXPECT_EQ(CVoicePortsPpg::ParseLine(line).extension, "3008") << line.toStdString();
}

// Types `text` into a cell of `grid` as the user does: the cell's editor,
// the text, Return.
TEST_F(ConfigWizardTest, AnswerMethodStepAddsRenamesAndOnlyWarnsOfAMissingGreeting)
{
    // The gap gives a greeting number the server has no user agent for, which should raise a
    // warning but still be accepted.
    qint64 last = 0;
    qint64 next = 0;
    QString renamed;
    // Two OKs, for the taken-name refusal and for the missing-greeting warning.
    m_boxes->answer({IDOK, IDOK});
    run([&](CConfigWizardPropSheet *wizard) {
        toStep(wizard, CConfigWizardPropSheet::StepAnswerMethods);
        CWizAnswerMethodsPpg *page = wizard->AnswerMethods();
        CSpreadSheetEx *grid = page->Grid();
        ASSERT_TRUE(findGap(wizard->Depot(), last, next));
        QStringList headers;
        for (int col = 0; col < grid->columnCount(); ++col)
            headers.append(grid->horizontalHeaderItem(col)->text());
        EXPECT_EQ(headers, QStringList({"Answer Method", "Greeting User Agent", "Number of Rings", "Telephone System"}));
        EXPECT_EQ(page->GetDlgItem<QPushButton>(CWizAnswerMethodsPpg::IDC_ADD)->text(), "Add");
        const int count = page->Methods().Count();
        ASSERT_GE(count, 1);
        // Method 1's name before any edit, checked later to be gone from the methods and from
        // every port.
        renamed = page->Methods().Record(1).name;
        // Add: an empty method with one ring, its name cell active, no dialog.
        QTest::mouseClick(page->GetDlgItem<QPushButton>(CWizAnswerMethodsPpg::IDC_ADD), Qt::LeftButton);
        ASSERT_EQ(page->Methods().Count(), count + 1);
        EXPECT_EQ(page->Methods().Record(count + 1).name, "");
        EXPECT_EQ(page->Methods().Record(count + 1).rings, "1");
        EXPECT_EQ(grid->currentRow(), count);
        EXPECT_EQ(grid->currentColumn(), CWizAnswerMethodsPpg::NameColumn - 1);
        // A taken name is refused; blanks become "_"; the ports follow a rename.
        typeCell(grid, 1, CWizAnswerMethodsPpg::NameColumn, page->Methods().Record(2).name);
        EXPECT_EQ(page->Methods().Record(1).name, renamed);
        typeCell(grid, 1, CWizAnswerMethodsPpg::NameColumn, "Front desk");
        // A blank in a name becomes an underscore: "Front desk" is stored as "Front_desk".
        EXPECT_EQ(page->Methods().Record(1).name, "Front_desk");
        // A greeting user agent the server lacks is taken after the warning.
        m_server->clearLog();
        typeCell(grid, 1, CWizAnswerMethodsPpg::GreetingColumn, QString::number(last + 1));
        EXPECT_EQ(page->Methods().Record(1).greeting, QString::number(last + 1));
        screenshot(wizard, "wizard-2-answer-methods-twin.png");
        click(wizard, ID_WIZNEXT);
        CWizVoicePortsPpg *ports = wizard->VoicePorts();
        // Every port that used the old name follows the rename, so no port may still carry it.
        for (int n = 1; n <= ports->PortCount(); ++n)
            EXPECT_NE(ports->Port(n).answerMethod, renamed) << n;
        toStep(wizard, CConfigWizardPropSheet::StepCos);
        click(wizard, IDCANCEL);
    });
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_EQ(m_boxes->texts()[0], QString("There is already an Answer Method Name '%1'. Try to enter another name "
                                           "after closing this message box.")
                                       .arg("Night"));
    EXPECT_EQ(m_boxes->texts()[1], QString("The greeting user agent %1 does not exist.  Remember to create it after "
                                           "making your configuration changes.")
                                       .arg(last + 1));
    // The greeting is looked up once with GetUA and is never created or updated: the warning only
    // reminds the user.
    int asked = 0;
    for (const QString &sent : commands()) {
        asked += sent.trimmed() == QString("GetUA %1").arg(last + 1);
        EXPECT_FALSE(sent.startsWith("UpdateUA") || sent.startsWith("CreateUA")) << sent.toStdString();
    }
    EXPECT_EQ(asked, 1);
    reconnect();
    QString methods;
    CConfigDepot depot;
    depot.SetChannel(m_session.get());
    // Reads back the method list the wizard wrote: the new name is stored, the old one gone, and
    // the added method whose name stayed empty is not stored.
    ASSERT_TRUE(depot.FetchVariable("answer_method_list", methods));
    CAnswerMethodList list;
    list.Parse(methods);
    QStringList names;
    for (int n = 1; n <= list.Count(); ++n)
        names.append(list.Record(n).name);
    EXPECT_TRUE(names.contains("Front_desk")) << methods.toStdString();
    EXPECT_FALSE(names.contains(renamed));
    EXPECT_FALSE(names.contains("")) << methods.toStdString();
    QString line;
    bool onPort = false;
    // Reads Line1 to Line8 and stops at the first line that cannot be fetched; at least one port
    // must now name Front_desk.
    for (int n = 1; n <= 8 && depot.FetchVariable(QString("Line%1").arg(n), line); ++n)
        onPort |= CVoicePortsPpg::ParseLine(line).answerMethod == "Front_desk";
    EXPECT_TRUE(onPort);
}


TEST_F(ConfigWizardTest, OpeningTellsOfAResourceOnASerialPortThatIsAnSmdiLink)
{
    // The SMDI port of the demo's first group is named as the serial port of resource Pager, a
    // conflict the wizard should report as it opens.
    const QString smdiPort = firstGroupsSmdiPort();
    ASSERT_FALSE(smdiPort.isEmpty()) << "the demo data's first group has an SMDI link";
    m_session->Execute("ConfigSetString serialports " + TclWord("{" + smdiPort + " Pager}"));
    // Reconnecting makes the wizard read the serialports value just set, not what the session read
    // before.
    reconnect();
    m_boxes->answer(IDOK);
    run([&](CConfigWizardPropSheet *wizard) { click(wizard, IDCANCEL); });
    // Several demo groups share the port; the message names the last.
    ASSERT_EQ(m_boxes->texts().size(), 1);
    // Only the start of the text is matched: the group named after "PBX" is the last of those
    // sharing the port, so it is left open.
    EXPECT_TRUE(m_boxes->texts()[0].startsWith(
        QString("%1 can not be assigned as resource 'Pager' because it is configured as SMDI link of 'PBX").arg(smdiPort)))
        << m_boxes->texts()[0].toStdString();
}


// The wizard's step tells many conflicts as the window's page does: in one
// box, the first and their count.
TEST_F(ConfigWizardTest, OpeningTellsManySerialPortConflictsInOneBoxWithTheirCount)
{
    const QString smdiPort = firstGroupsSmdiPort();
    ASSERT_FALSE(smdiPort.isEmpty()) << "the demo data's first group has an SMDI link";
    QStringList entries;
    // Five hundred resources, Pager1 to Pager500, all on the SMDI port: one box names the first
    // and counts the other 499.
    for (int i = 1; i <= 500; ++i)
        entries << "{" + smdiPort + QString(" Pager%1}").arg(i);
    m_session->Execute("ConfigSetString serialports " + TclWord(entries.join(' ')));
    reconnect();
    m_boxes->answer(IDOK);
    run([&](CConfigWizardPropSheet *wizard) { click(wizard, IDCANCEL); });
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].startsWith(
        QString("%1 can not be assigned as resource 'Pager1' because it is configured as SMDI link of 'PBX").arg(smdiPort)))
        << m_boxes->texts()[0].toStdString();
    EXPECT_TRUE(m_boxes->texts()[0].endsWith("\n\n499 more like it were found.")) << m_boxes->texts()[0].toStdString();
}

TEST_F(ConfigWizardTest, HolidayStepAddsWithoutMarkingTheStepOrMovingTheFocus)
{
    // No is answered to the every-year question, and the added date lands among the fixed dates,
    // whose count rises by one.
    m_boxes->answer(IDNO);
    run([&](CConfigWizardPropSheet *wizard) {
        toStep(wizard, CConfigWizardPropSheet::StepHolidays);
        CWizHolidaysPpg *page = wizard->HolidaysPage();
        // The picker is set directly and Add is focused and clicked; after the add the step must
        // not count as modified and focus must not jump to the picker.
        page->Picker()->setDate(QDate(2030, 2, 14));
        auto *add = page->GetDlgItem<QPushButton>(CWizHolidaysPpg::IDC_HOLIDAY_ADD);
        ASSERT_NE(add, nullptr);
        add->setFocus();
        const int before = page->FixedDates().Count();
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(page->FixedDates().Count(), before + 1);
        EXPECT_FALSE(page->IsModified());
        EXPECT_FALSE(page->Picker()->hasFocus());
        screenshot(wizard, "wizard-4-holidays-twin.png");
        // Cleared so the count below sees only the holidays set that passing the update step
        // sends.
        m_server->clearLog();
        toStep(wizard, CConfigWizardPropSheet::StepCos);
        click(wizard, IDCANCEL);
    });
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].startsWith("Do you want to set this date automatically for every year?"));
    EXPECT_EQ(linesSetting("holidays"), 1);
    reconnect();
    QString holidays;
    CConfigDepot depot;
    depot.SetChannel(m_session.get());
    ASSERT_TRUE(depot.FetchVariable("holidays", holidays));
    // The stored holidays, read back through a fresh session, contain the added 2030 date.
    EXPECT_TRUE(holidays.contains("2030")) << holidays.toStdString();
}

// The step checks a method as the configuration window's page does: a
// group must be one of the telephone systems, a ring count 1 to 15.
TEST_F(ConfigWizardTest, AnswerMethodStepChecksTheTelephoneSystemAndTheRingsAsTheWindowDoes)
{
    QString group;
    QString rings;
    // The four refusals; then Cancel asks before dropping the entries typed.
    m_boxes->answer({IDOK, IDOK, IDOK, IDOK, IDOK});
    run([&](CConfigWizardPropSheet *wizard) {
        toStep(wizard, CConfigWizardPropSheet::StepAnswerMethods);
        CWizAnswerMethodsPpg *page = wizard->AnswerMethods();
        CSpreadSheetEx *grid = page->Grid();
        group = page->Methods().Record(1).group;
        rings = page->Methods().Record(1).rings;
        struct Case {
            QString typed;
            QString kept;
        };
        // "No such" and "PBX99" are not telephone systems and leave the group as it was; "PBX02"
        // is one and is taken.
        const QList<Case> cases{{"No such", group}, {"PBX99", group}, {"PBX02", "PBX02"}};
        for (const Case &c : cases) {
            // The group is put in as text with the grid's Change signal for column and row 1, the
            // signal an edit that ends emits, so the page's check runs on the text as typed.
            grid->setCurrentCell(0, CWizAnswerMethodsPpg::GroupColumn - 1);
            grid->SetCol(CWizAnswerMethodsPpg::GroupColumn);
            grid->SetRow(1);
            grid->SetText(c.typed);
            emit grid->Change(CWizAnswerMethodsPpg::GroupColumn, 1);
            EXPECT_EQ(page->Methods().Record(1).group, c.kept) << c.typed.toStdString();
        }
        // 20 is over the 1–15 range and "abc" is no number, so both keep the old rings; 7 is
        // taken.
        const QList<Case> ringCases{{"20", rings}, {"abc", rings}, {"7", "7"}};
        for (const Case &c : ringCases) {
            typeCell(grid, 1, CWizAnswerMethodsPpg::RingsColumn, c.typed);
            EXPECT_EQ(page->Methods().Record(1).rings, c.kept) << c.typed.toStdString();
        }
        click(wizard, IDCANCEL);
    });
    EXPECT_EQ(m_boxes->texts(),
              QStringList({"Invalid Telephone System Group ID 'No such'. Try to enter or select a Telephone System "
                           "Group ID from the list after closing this message box.",
                           "Invalid Telephone System Group ID 'PBX99'. Try to enter or select a Telephone System "
                           "Group ID from the list after closing this message box.",
                           "The valid range for Number of Rings is 1-15.",
                           "The valid range for Number of Rings is 1-15.",
                           "Discard changes?"}));
}

} // namespace

// The wording of the configuration window's Answer Methods page.
static QString unreadableMessage(const QString &name, const QString &value,
                                 const QString &fault = QStringLiteral("is not a Tcl list"))
{
    // The multi-argument arg fills %1, %2 and %3 in a single pass, so a percent sign inside the
    // value is never substituted again.
    return QStringLiteral("The value of %1 %2, so its elements cannot be shown or changed here:\n%3\n"
                          "It is kept as the server holds it. Correct it in a TCL Session (Tools menu).")
        .arg(name, fault, value);
}

TEST_F(ConfigWizardTest, AnAnswerMethodListThatIsNoListIsSaidToBeUnreadableAndGoesBackUntouched)
{
    // How the server holds the list: an opening brace with no closing one makes it no Tcl list;
    // the seed escapes that brace so the seed itself still parses.
    const QString broken = QStringLiteral("{Day {997 4 PBX01}} {broken");
    m_server->seed(QStringLiteral("var answer_method_list \"{Day {997 4 PBX01}} \\{broken\""));
    reconnect();
    // One OK for the unreadable-list box; the second is spare, and the box count is checked to
    // stay at one.
    m_boxes->answer({IDOK, IDOK});
    run([&](CConfigWizardPropSheet *wizard) {
        toStep(wizard, CConfigWizardPropSheet::StepAnswerMethods);
        CWizAnswerMethodsPpg *page = wizard->AnswerMethods();
        EXPECT_EQ(m_boxes->texts(), QStringList{unreadableMessage("answer_method_list", broken)});
        // An unreadable list shows no methods, and its Add button is disabled, so clicking it adds
        // nothing.
        EXPECT_EQ(page->Methods().Count(), 0);
        auto *add = page->GetDlgItem<QPushButton>(CWizAnswerMethodsPpg::IDC_ADD);
        EXPECT_FALSE(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(page->Methods().Count(), 0);
        screenshot(wizard, "wizard-2-answer-methods-unreadable.png");
        // Back and here again: said once.
        click(wizard, ID_WIZBACK);
        // Back to the voice ports and Next again shows the step a second time without a second
        // box.
        click(wizard, ID_WIZNEXT);
        EXPECT_EQ(m_boxes->texts().size(), 1);
        click(wizard, ID_WIZNEXT);
        // Port 5 is edited so the update step sends a batch; that batch sets Line5 and leaves
        // answer_method_list out.
        typeExtension(wizard, 5, "3005");
        toStep(wizard, CConfigWizardPropSheet::StepCos);
        click(wizard, IDCANCEL);
    });
    const QMap<QString, QString> sets = variablesSet(commands());
    EXPECT_TRUE(sets.contains("Line5")) << commands().join("\n").toStdString();
    EXPECT_FALSE(sets.contains("answer_method_list")) << commands().join("\n").toStdString();
    reconnect();
    QString methods;
    CConfigDepot depot;
    depot.SetChannel(m_session.get());
    ASSERT_TRUE(depot.FetchVariable("answer_method_list", methods));
    // The list stored on the server is still exactly the broken text seeded.
    EXPECT_EQ(methods, broken);
}

// As on the window's page: said when the step is shown, and again when the
// entry is edited.
TEST_F(ConfigWizardTest, AnAnswerMethodWhoseValuesAreNoListIsSaidRefusedAndAnotherEditKeepsIt)
{
    // Night's values, 997 {2 PBX01, are no list.
    m_server->seed(QStringLiteral("var answer_method_list {{Day  {997 4 PBX01}}  {Night \"997 \\{2 PBX01\"}}"));
    // Reconnected so the wizard reads the seeded list: Day parses, while Night's values are no
    // list.
    reconnect();
    // One OK for the box when the step shows and one for the box when the unreadable entry is
    // edited.
    m_boxes->answer({IDOK, IDOK});
    run([&](CConfigWizardPropSheet *wizard) {
        toStep(wizard, CConfigWizardPropSheet::StepAnswerMethods);
        CWizAnswerMethodsPpg *page = wizard->AnswerMethods();
        ASSERT_EQ(page->Methods().Count(), 2);
        // The entry is named by its position, 2, and quoted as the server holds it.
        const QString told = unreadableMessage("answer_method_list entry 2", "Night \"997 \\{2 PBX01\"",
                                               "has a second element that is not a Tcl list");
        EXPECT_EQ(m_boxes->texts(), QStringList{told});
        // Row index 1 is entry 2, Night; its rings cell text is kept to check that the refused
        // edit leaves it.
        const QString shown = page->Grid()->item(1, CWizAnswerMethodsPpg::RingsColumn - 1)->text();
        // Typing into Night's rings repeats the same box and changes nothing in the cell.
        typeCell(page->Grid(), 2, CWizAnswerMethodsPpg::RingsColumn, "5");
        EXPECT_EQ(m_boxes->texts(), (QStringList{told, told}));
        EXPECT_EQ(page->Grid()->item(1, CWizAnswerMethodsPpg::RingsColumn - 1)->text(), shown);
        // Day can still be edited: its rings become 6.
        typeCell(page->Grid(), 1, CWizAnswerMethodsPpg::RingsColumn, "6");
        toStep(wizard, CConfigWizardPropSheet::StepCos);
        click(wizard, IDCANCEL);
    });
    // The written list keeps the server's double spaces and Night's entry verbatim; only Day's
    // ring count changes, from 4 to 6.
    EXPECT_EQ(variablesSet(commands()),
              (QMap<QString, QString>{{"answer_method_list", "{{Day  {997 6 PBX01}}  {Night \"997 \\{2 PBX01\"}}"}}));
}

// As on the window's Voice Ports page: a line that is no list is said when
// the step is shown, shown as the server holds it, and not written while
// another port is.
TEST_F(ConfigWizardTest, AVoicePortLineThatIsNoListIsSaidShownAsTheServerHoldsItAndKept)
{
    // Line3 is seeded as text with a lone opening brace, which is no Tcl list; the box quotes it
    // without the seed's escape.
    m_server->seed(QStringLiteral("var Line3 \"2003 \\{Sales\""));
    reconnect();
    m_boxes->answer(IDOK);
    run([&](CConfigWizardPropSheet *wizard) {
        toStep(wizard, CConfigWizardPropSheet::StepVoicePorts);
        EXPECT_EQ(m_boxes->texts(), QStringList{unreadableMessage("Line3", "2003 {Sales")});
        CSpreadSheetEx *grid = wizard->VoicePorts()->Grid();
        // Row index 2 is port 3: its extension cell shows the raw line followed by "
        // (unreadable)".
        EXPECT_EQ(grid->item(2, CWizVoicePortsPpg::ColExtension - 1)->text(), "2003 {Sales (unreadable)");
        typeExtension(wizard, 5, "3005");
        screenshot(wizard, "wizard-3-voice-ports-unreadable-line.png");
        toStep(wizard, CConfigWizardPropSheet::StepCos);
        click(wizard, IDCANCEL);
    });
    EXPECT_EQ(m_boxes->texts().size(), 1);
    // Line3 is never set, while the batch carrying Line5 goes out once.
    EXPECT_EQ(linesSetting("Line3"), 0);
    EXPECT_EQ(linesSetting("Line5"), 1);
}

TEST_F(ConfigWizardTest, ArrowKeysOnAStepsButtonsMoveTheGridsActiveCell)
{
    run([&](CConfigWizardPropSheet *wizard) {
        toStep(wizard, CConfigWizardPropSheet::StepAnswerMethods);
        CWizAnswerMethodsPpg *page = wizard->AnswerMethods();
        CSpreadSheetEx *grid = page->Grid();
        // Two rows are needed so that Down has a row to move to.
        ASSERT_GE(grid->rowCount(), 2);
        grid->setCurrentCell(0, CWizAnswerMethodsPpg::NameColumn - 1);
        auto *add = page->GetDlgItem<QPushButton>(CWizAnswerMethodsPpg::IDC_ADD);
        // Arrow keys pressed while the Add button has focus move the grid's current cell: Down and
        // then Right go from row 0 in the name column to row 1 in the greeting column.
        QTest::keyClick(add, Qt::Key_Down);
        QTest::keyClick(add, Qt::Key_Right);
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->currentColumn(), CWizAnswerMethodsPpg::GreetingColumn - 1);
        QTest::keyClick(add, Qt::Key_Up);
        EXPECT_EQ(grid->currentRow(), 0);
        // The key moved the cell and nothing else: no method was added.
        EXPECT_EQ(grid->rowCount(), page->Methods().Count());

        // On a creation step, from its Create button; the label column is
        // never the active one.
        toStep(wizard, CConfigWizardPropSheet::StepCos);
        CWizCOSPpg *cos = wizard->CosPage();
        qint64 last = 0;
        qint64 next = 0;
        ASSERT_TRUE(findGap(wizard->Depot(), last, next));
        // A number inside the gap makes Create enabled before the arrows are pressed on it.
        typeCell(cos->Grid(), CWizCreatePpg::RowRangeFrom, CWizCreatePpg::ValueColumn, QString::number(last + 1));
        ASSERT_TRUE(cos->IsCreateEnabled());
        // From the Create button, Down moves from the From row to the To row.
        QTest::keyClick(cos->CreateButton(), Qt::Key_Down);
        EXPECT_EQ(cos->Grid()->currentRow(), CWizCreatePpg::RowRangeTo - 1);
        QTest::keyClick(cos->CreateButton(), Qt::Key_Left);
        // Left from the value column stays on the same row and in the value column.
        EXPECT_EQ(cos->Grid()->currentRow(), CWizCreatePpg::RowRangeTo - 1);
        EXPECT_EQ(cos->Grid()->currentColumn(), CWizCreatePpg::ValueColumn - 1);
        click(wizard, IDCANCEL);
    });
    // None of these key presses raised any box.
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(ConfigWizardTest, ACreationStepsLabelMeansItsValue)
{
    run([&](CConfigWizardPropSheet *wizard) {
        toStep(wizard, CConfigWizardPropSheet::StepMailboxes);
        CSpreadSheet *grid = wizard->MailboxesPage()->Grid();
        for (int row : {CWizCreatePpg::RowParent, CWizCreatePpg::RowRangeTo}) {
            // The label cell of each chosen row is clicked at its centre; the current cell must
            // become that row's value cell, not its label.
            const QRect label = grid->visualRect(grid->model()->index(row - 1, CWizCreatePpg::LabelColumn - 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, label.center());
            EXPECT_EQ(grid->currentRow(), row - 1);
            EXPECT_EQ(grid->currentColumn(), CWizCreatePpg::ValueColumn - 1) << row;
        }
        click(wizard, IDCANCEL);
    });
}

TEST_F(ConfigWizardTest, ARefusedParentHoldsBackTheMoveThatLeftIt)
{
    // One OK for the refusal of the parent "bogus".
    m_boxes->answer(IDOK);
    run([&](CConfigWizardPropSheet *wizard) {
        toStep(wizard, CConfigWizardPropSheet::StepMailboxes);
        CSpreadSheet *grid = wizard->MailboxesPage()->Grid();
        // Typed, then left by a click on another field instead of Enter.
        QLineEdit *editor = openEditor(grid, CWizCreatePpg::RowParent, CWizCreatePpg::ValueColumn);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "bogus");
        const QRect from =
            grid->visualRect(grid->model()->index(CWizCreatePpg::RowRangeFrom - 1, CWizCreatePpg::ValueColumn - 1));
        // The parent is left by clicking From's value cell instead of pressing Enter; the check
        // refuses "bogus", and the current cell stays on Parent with its value reset to None.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, from.center());
        DrainPostedEvents();
        EXPECT_EQ(grid->currentRow(), CWizCreatePpg::RowParent - 1);
        EXPECT_EQ(grid->currentColumn(), CWizCreatePpg::ValueColumn - 1);
        EXPECT_EQ(wizard->MailboxesPage()->Value(CWizCreatePpg::RowParent), "None");
        // Held back once: the next move goes where it is sent.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, from.center());
        EXPECT_EQ(grid->currentRow(), CWizCreatePpg::RowRangeFrom - 1);
        click(wizard, IDCANCEL);
    });
    EXPECT_EQ(m_boxes->texts(), QStringList{"Invalid parent COS 'bogus'. Try to enter a valid COS or select one from the "
                                            "list after closing this message box."});
}

// Every cell of the steps' grids, its first rows, opened with F2 and left
// without a key typed or a choice made, by Enter and by Tab: no step holds
// an edit, nothing is said, and Cancel asks nothing.
TEST_F(ConfigWizardTest, EveryCellOpenedAndLeftWithoutAKeyOrAChoiceIsNoEdit)
{
    // Counts the editors that actually opened; more than 20 must open for the test to mean
    // anything.
    int opened = 0;
    run([&](CConfigWizardPropSheet *wizard) {
        for (const int step : {CConfigWizardPropSheet::StepAnswerMethods, CConfigWizardPropSheet::StepVoicePorts,
                               CConfigWizardPropSheet::StepCos, CConfigWizardPropSheet::StepMailboxes}) {
            toStep(wizard, step);
            CPropertyPage *page = wizard->GetActivePage();
            // Every step starts unmodified, before any cell is touched.
            EXPECT_FALSE(page->IsModified()) << page->metaObject()->className() << " as it shows";
            for (CSpreadSheet *grid : page->findChildren<CSpreadSheet *>()) {
                if (!grid->isVisible())
                    continue;
                // Only the first three rows of each visible grid are tried, every column, each
                // left once by Return and once by Tab.
                for (int row = 1; row <= std::min(3, grid->rowCount()); ++row) {
                    for (int col = 1; col <= grid->columnCount(); ++col) {
                        for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
                            const QTableWidgetItem *cell = grid->item(row - 1, col - 1);
                            // Cells without an item or not editable are skipped.
                            if (!cell || !(cell->flags() & Qt::ItemIsEditable))
                                continue;
                            const QString before = cell->text();
                            grid->setFocus();
                            grid->setCurrentCell(row - 1, col - 1);
                            // F2 opens the cell's editor; a cell whose editor is not an index
                            // widget is skipped without counting.
                            QTest::keyClick(grid, Qt::Key_F2);
                            QWidget *editor = grid->indexWidget(grid->currentIndex());
                            if (!editor)
                                continue;
                            ++opened;
                            QTest::keyClick(editor, leave);
                            DrainPostedEvents();
                            const std::string where = std::string(page->metaObject()->className()) + " cell " +
                                                      std::to_string(col) + "," + std::to_string(row);
                            // Leaving without a key typed must keep the cell's text and leave the
                            // page unmodified.
                            EXPECT_EQ(grid->item(row - 1, col - 1)->text(), before) << where;
                            EXPECT_FALSE(page->IsModified()) << where;
                        }
                    }
                }
            }
        }
        click(wizard, IDCANCEL);
    });
    // Since no page was modified, Cancel asked nothing, and no box appeared at any point.
    EXPECT_GT(opened, 20);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// Back and Next, pressed by their keys while a field's cell is open, take
// what is typed with the field's check: a parent the check refuses keeps
// the step.
TEST_F(ConfigWizardTest, BackAndNextTakeAFieldTypedIntoItsOpenCellWithItsCheck)
{
    // One OK for the refusal of the parent "bogus".
    m_boxes->answer(IDOK);
    run([&](CConfigWizardPropSheet *wizard) {
        toStep(wizard, CConfigWizardPropSheet::StepMailboxes);
        CWizMailboxesPpg *page = wizard->MailboxesPage();
        QLineEdit *editor = openEditor(page->Grid(), CWizCreatePpg::RowParent, CWizCreatePpg::ValueColumn);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "bogus");
        // Alt+B presses Back while "bogus" is still in the open cell; the check runs first,
        // refuses it and keeps the mailboxes step, and WaitFor lets the box appear.
        QTest::keyClick(editor, Qt::Key_B, Qt::AltModifier);
        ASSERT_TRUE(WaitFor([&] { return !m_boxes->texts().isEmpty(); }));
        DrainPostedEvents();
        EXPECT_EQ(wizard->GetActiveIndex(), CConfigWizardPropSheet::StepMailboxes);
        EXPECT_EQ(page->Value(CWizCreatePpg::RowParent), "None");

        // From is opened and typed without selectAll, and Alt+N presses Next; the letter is
        // dropped, "301" is taken, and the wizard moves on to the finish step.
        editor = openEditor(page->Grid(), CWizCreatePpg::RowRangeFrom, CWizCreatePpg::ValueColumn);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "30a1");
        QTest::keyClick(editor, Qt::Key_N, Qt::AltModifier);
        ASSERT_TRUE(WaitFor([&] { return wizard->GetActiveIndex() == CConfigWizardPropSheet::StepFinish; }));
        EXPECT_EQ(page->Value(CWizCreatePpg::RowRangeFrom), "301");
        click(wizard, IDCANCEL);
    });
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"Invalid parent COS 'bogus'. Try to enter a valid COS or select one from the "
                          "list after closing this message box."});
}

namespace {

// Stands in for the desktop's browser: records the help pages it is asked
// to open.
class HelpBrowser : public QObject {
    Q_OBJECT
public:
    // Routes QDesktopServices::openUrl for file URLs to the open slot while this object lives; the
    // destructor removes the handler again.
    HelpBrowser() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~HelpBrowser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // File names of the pages opened, in order, without their folders.
    QStringList m_opened;
public slots:
    void open(const QUrl &url) { m_opened << QFileInfo(url.toLocalFile()).fileName(); }
};

// The labels of a step, top to bottom.
QStringList labelTexts(QWidget *page)
{
    // Labels with empty text are left out.
    QStringList texts;
    for (const QLabel *label : page->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

TEST_F(ConfigWizardTest, F1AndHelpOpenTheHelpOfTheStepShown)
{
    // A throwaway help folder holds each page a step may name, and VERBANTA_HELP_DIR points the
    // wizard at it.
    QTemporaryDir help;
    QDir(help.path()).mkpath("admin");
    for (const char *page : {"index.html", "1600.html", "1601.html", "1597.html", "1598.html", "1599.html"}) {
        QFile file(help.filePath(QStringLiteral("admin/") + page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
    }
    qputenv("VERBANTA_HELP_DIR", help.path().toLocal8Bit());
    HelpBrowser browser;
    // The page for each of the eight steps in order; welcome, update and finish open index.html.
    const QStringList topics{"index.html", "1600.html", "1601.html", "1597.html",
                             "index.html", "1598.html", "1599.html", "index.html"};
    QStringList expected;
    run([&](CConfigWizardPropSheet *wizard) {
        for (int step = 0; step < topics.size(); ++step) {
            SCOPED_TRACE(step);
            // F1 where the keys go on the step: its grid when it has one.
            QWidget *page = wizard->GetActivePage();
            auto *grid = page->findChild<CSpreadSheet *>();
            // F1 goes to the step's grid when it has one, else to the page itself.
            QTest::keyClick(grid ? static_cast<QWidget *>(grid) : page, Qt::Key_F1);
            click(wizard, IDHELP);
            // F1 and the Help button each open the step's page once, so every step adds its topic
            // twice.
            expected << topics[step] << topics[step];
            EXPECT_EQ(browser.m_opened, expected);
            click(wizard, step + 1 < topics.size() ? ID_WIZNEXT : ID_WIZFINISH);
        }
    });
    // The help folder variable is cleared once the run is over.
    qunsetenv("VERBANTA_HELP_DIR");
}

TEST_F(ConfigWizardTest, TheInformingStepsShowTheWizardsPicture)
{
    // The picture the informing steps must show, loaded from the resource the text step names.
    const QImage drawn{QLatin1String(CWizTextPpg::kPicture)};
    ASSERT_FALSE(drawn.isNull());
    run([&](CConfigWizardPropSheet *wizard) {
        for (int step = CConfigWizardPropSheet::StepWelcome; step <= CConfigWizardPropSheet::StepFinish; ++step) {
            SCOPED_TRACE(step);
            // Only welcome, update and finish inform; every other step must show no picture.
            const bool informs = step == CConfigWizardPropSheet::StepWelcome ||
                                 step == CConfigWizardPropSheet::StepUpdate ||
                                 step == CConfigWizardPropSheet::StepFinish;
            // The picture is a direct QLabel child of the page; an empty name matches any label.
            auto *picture = wizard->GetActivePage()->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
            const bool shown = picture && picture->isVisible() && !picture->pixmap().isNull();
            EXPECT_EQ(shown, informs);
            if (shown) {
                // Compared after converting to the reference's format; the label must be at least
                // as tall as the image so none of it is cut.
                EXPECT_EQ(picture->pixmap().toImage().convertToFormat(drawn.format()), drawn);
                EXPECT_GE(picture->height(), drawn.height());
            }
            click(wizard, step < CConfigWizardPropSheet::StepFinish ? ID_WIZNEXT : ID_WIZFINISH);
        }
    });
}

TEST_F(ConfigWizardTest, TheCreationStepsNoticesReadAsWritten)
{
    // The three sentences shared by both creation steps, differing only in what is created.
    const auto notices = [](const QString &boxes) {
        return QStringList{
            "You can create a range of new " + boxes +
                ", each having the same parent COS. Also you can create only one COS at a time if you leave the "
                "'Range To' field empty.",
            "When you are ready, click on the Create button and Configuration Wizard will create the " + boxes +
                " by sending your request to VerbantaES.",
            "Configuration Wizard enables the Create button only if the specified " + boxes +
                " are new in VerbantaES. You can change your specification as many times as you want."};
    };
    run([&](CConfigWizardPropSheet *wizard) {
        while (wizard->GetActiveIndex() < CConfigWizardPropSheet::StepCos)
            click(wizard, ID_WIZNEXT);
        // The first three non-empty labels of the COS step and of the mailboxes step that follows
        // it read exactly as written.
        EXPECT_EQ(labelTexts(wizard->GetActivePage()).mid(0, 3), notices("COS boxes"));
        click(wizard, ID_WIZNEXT);
        EXPECT_EQ(labelTexts(wizard->GetActivePage()).mid(0, 3), notices("mailboxes"));
        click(wizard, IDCANCEL);
    });
}

} // namespace

#include "configwizardpropsheet_test.moc"
