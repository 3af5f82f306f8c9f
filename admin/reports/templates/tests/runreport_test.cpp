// The Generate Reports dialog against the simulator: the templates it finds,
// the exact report commands of a mailbox and an AMIS template, a question
// reply answered OK and Cancel, the rows and captions it stores, a template
// whose keys are not its kind's, and a report database that another program
// holds or that is no report database.
#include "admin/reports/tests/reportsessiontestbase.h"

#include "admin/reports/db/option2logtable.h"
#include "admin/reports/db/tests/lockingprogram.h"
#include "admin/testsupport/reportdatabasefiles.h"

#include "admin/reports/reportpreviewwnd.h"
#include "admin/testsupport/cancelinheldstep.h"
#include "admin/reports/templates/reporttemplatefile.h"
#include "admin/reports/templates/runreport.h"
#include "admin/testsupport/eventbarrier.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <ostream>

namespace {

using R = CRunReport;

class RunReportTest : public ReportSessionTestBase {
protected:
    void SetUp() override
    {
        ReportSessionTestBase::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QDir().mkpath(m_engine->TemplateFolder()));
    }

    // A template of `extension` with the given column number for rows 0, 1, ...
    void writeTemplate(const QString &name, const QString &extension, std::vector<int> columns)
    {
        const auto rows = CReportTemplateKinds::ColumnsOf(extension);
        columns.resize(rows.size(), 0);
        QString error;
        ASSERT_TRUE(CReportTemplateFile::Write(QDir(m_engine->TemplateFolder()).filePath(name + "." + extension),
                                               rows, columns, error));
    }
    int runModal(const std::function<void(CRunReport &)> &actions, std::function<bool(qint64)> allowed = {})
    {
        CRunReport dialog(*m_session, std::move(allowed), nullptr,
                          [] { return QDateTime(QDate(2001, 3, 15), QTime(10, 0)); });
        m_dialog = &dialog;
        ActOnceShown(dialog, [&] {
            // A dialog that ends as it opens (no templates) is gone before
            // it shows.
            const auto shownOrGone = [&] {
                return !dialog.isVisible() || (dialog.windowHandle() && dialog.windowHandle()->isExposed());
            };
            if (!QTest::qWaitFor(shownOrGone, 20000) || !dialog.isVisible())
                return;
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            actions(dialog);
            if (dialog.isVisible())
                dialog.EndDialog(-1);
        });
        const int result = dialog.DoModal();
        m_dialog = nullptr;
        return result;
    }
    void type(int id, const QString &text)
    {
        auto *edit = m_dialog->GetDlgItem<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void ok() { QTest::mouseClick(m_dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton); }
    QStringList sent(const QString &word)
    {
        QStringList found;
        for (const QString &text : m_simulator->commandTexts())
            if (text.startsWith(word + ' ') || text.trimmed() == word)
                found << text;
        return found;
    }
    CRunReport *m_dialog = nullptr;
};

TEST_F(RunReportTest, WithoutTemplatesItSaysSoAndEnds)
{
    m_boxes->answer(IDOK);
    EXPECT_EQ(runModal([](CRunReport &) {}), IDCANCEL);
    EXPECT_EQ(m_boxes->texts(), QStringList{"You must create a template file before running report"});
}

TEST_F(RunReportTest, WithOnlyVpimTemplatesItOpensOnVpimGateway)
{
    writeTemplate("Partners", "vpm", {1});
    runModal([](CRunReport &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Generate Reports");
        EXPECT_EQ(dialog.GetDlgItem<QComboBox>(R::IDC_KIND)->currentText(), "Vpim Gateway");
        EXPECT_EQ(dialog.GetDlgItem<QComboBox>(R::IDC_TEMPLATE)->currentText(), "Partners");
    });
}

TEST_F(RunReportTest, AMailboxTemplateSendsItsExactCommandAndStoresRowsAndCaptions)
{
    writeTemplate("Desk", "vmb", {1, 0, 0, 2});
    const int result = runModal([this](CRunReport &dialog) {
        type(R::IDC_FIRST_ID, "100");
        type(R::IDC_LAST_ID, "102");
        type(R::IDC_START_DATE, "2/3/2001");
        const QString shots = qEnvironmentVariable("VERBANTA_BINARY_DIR", ".") + "/screenshots";
        QDir().mkpath(shots);
        DrainPostedEvents();
        EXPECT_TRUE(dialog.grab().save(shots + "/generate-reports-dialog.png"));
        ok();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    EXPECT_EQ(sent("Tcl_MailboxReport"),
              QStringList{"Tcl_MailboxReport {100 102} {  Mailbox  &Name1 } {00 3 1 2001} {-1}"});
    EXPECT_EQ(sent("AllUA").size(), 1);
    EXPECT_EQ(ReportRows(database(), "SELECT Field1, Field2, Field3 FROM OPTION2LOG"),
              (QStringList{"100|Alice|<null>", "101|Bruno|<null>", "102|Carla|<null>"}));
    EXPECT_EQ(ReportRows(database(), "SELECT Name1, Name2 FROM FIELDNAMELOG"), QStringList{"Mailbox Number|Name1"});
    ASSERT_EQ(m_engine->Previews().size(), 1);
    EXPECT_EQ(m_engine->Previews()[0]->windowTitle(), "Mailbox Report Option2");
    const QString pdf = m_folder.filePath("mailbox.pdf");
    ASSERT_TRUE(m_engine->Previews()[0]->ExportPdf(pdf));
    EXPECT_TRUE(PdfText(pdf).contains(QRegularExpression("101\\s+Bruno")));
}

// What the server sends that cannot be read: the report is made of the rest,
// the one sentence says which entry was left out, and nothing of it is
// stored as a row of defaults.
struct UnreadableFigure {
    const char *name;
    // The command whose reply is scripted, and that reply less its word,
    // "%1" standing for what the server answers.
    const char *command;
    const char *reply;
    // The columns' keys (column 1, 2, ...).
    std::vector<const char *> keys;
    QStringList stored;
    QString said;
    // The event maps asked for (the Done Chain column's reads).
    QStringList mapsAsked = {};
};

void PrintTo(const UnreadableFigure &c, std::ostream *out)
{
    *out << c.name;
}

class RunReportUnreadable : public RunReportTest, public testing::WithParamInterface<UnreadableFigure> {};

TEST_P(RunReportUnreadable, TheReportIsMadeOfTheRestAndSaysWhatItLeftOut)
{
    const UnreadableFigure &c = GetParam();
    const auto rows = CReportTemplateKinds::ColumnsOf("vmb");
    std::vector<int> columns(rows.size(), 0);
    for (size_t k = 0; k < c.keys.size(); ++k)
        for (size_t row = 0; row < rows.size(); ++row)
            if (QLatin1String(rows[row].key) == QLatin1String(c.keys[k]))
                columns[row] = int(k + 1);
    writeTemplate("Desk", "vmb", columns);
    const QString command = QString::fromLatin1(c.command);
    const QString real = m_session->Execute(command == "AllUA" ? command : QString()).ServerText();
    m_simulator->answerCommand(command, command + ' ' + QString::fromUtf8(c.reply).arg(real));
    m_boxes->answer({IDOK, IDOK});
    runModal([this](CRunReport &) {
        type(R::IDC_FIRST_ID, "100");
        type(R::IDC_LAST_ID, "102");
        ok();
    });
    EXPECT_EQ(m_boxes->texts(), QStringList{c.said});
    EXPECT_EQ(ReportRows(database(), "SELECT Field1, Field2 FROM OPTION2LOG"), c.stored);
    EXPECT_EQ(m_engine->Previews().size(), 1);
    EXPECT_EQ(sent("GetEventMaps4Event"), c.mapsAsked);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RunReportUnreadable,
    testing::Values(
        UnreadableFigure{
            "ARowThatIsNotPairs",
            "Tcl_MailboxReport",
            "{Mailbox 100 &Name1 Alice} {Mailbox 101 &Name1} {Mailbox 102 &Name1 Carla}",
            {"Mailbox", "&Name1"},
            {"100|Alice", "102|Carla"},
            "Some of the server's figures could not be read and are not in the report: the server's "
            "reply cannot be read: entry 2 has an odd number of elements, so its names and values do "
            "not pair:\nMailbox 101 &Name1"},
        UnreadableFigure{
            "ATimeThatIsNoNumber",
            "Tcl_MailboxReport",
            "{Mailbox 100 m_l_called 0} {Mailbox 101 m_l_called soon} {Mailbox 102 m_l_called 0}",
            {"Mailbox", "m_l_called"},
            {"100|NEVER", "102|NEVER"},
            "Some of the server's figures could not be read and are not in the report: the server's "
            "reply cannot be read: the value of m_l_called in entry 2 is not a number:\nsoon"},
        UnreadableFigure{
            "AnAgentThatIsNotPairs",
            "AllUA",
            "{{7 -1 1 -1 0} {} odd} %1",
            {"Mailbox", "&Name1"},
            {"100|Alice", "101|Bruno", "102|Carla"},
            "Some of the server's figures could not be read and are not in the report: the server's "
            "reply cannot be read: entry 1 has an odd number of elements, so its names and values do "
            "not pair:\n{7 -1 1 -1 0} {} odd"},
        // The agent of a report row: the row is left out, not printed
        // without its figures, and its event maps are not asked for.
        UnreadableFigure{
            "TheAgentOfARowThatIsNotPairs",
            "AllUA",
            "{{101 10 1 -1 0} {} COS} %1",
            {"Mailbox", "&Name1", "DONE", "MENU1"},
            {"100|Alice", "102|Carla"},
            "Some of the server's figures could not be read and are not in the report: the server's "
            "reply cannot be read: entry 1 has an odd number of elements, so its names and values do "
            "not pair:\n{101 10 1 -1 0} {} COS",
            {"GetEventMaps4Event 100 55", "GetEventMaps4Event 100 5", "GetEventMaps4Event 102 55",
             "GetEventMaps4Event 102 5"}}),
    [](const testing::TestParamInfo<UnreadableFigure> &info) { return std::string(info.param.name); });

TEST_F(RunReportTest, AQuestionAnsweredOkSendsTheWholeNewDatePart)
{
    writeTemplate("Desk", "vmb", {1});
    m_simulator->seed("statsfrom 3/5/2001");
    m_boxes->answer(IDOK);
    runModal([this](CRunReport &) {
        type(R::IDC_LAST_ID, "101");
        type(R::IDC_START_DATE, "2/3/2001");
        ok();
    });
    EXPECT_EQ(sent("Tcl_MailboxReport"),
              (QStringList{"Tcl_MailboxReport {0 101} {  Mailbox } {00 3 1 2001} {-1}",
                           "Tcl_MailboxReport {0 101} {  Mailbox } {00 5 2 2001} {-1}"}));
    EXPECT_EQ(ReportRows(database(), "SELECT Field1 FROM OPTION2LOG"), (QStringList{"100", "101"}));
}

TEST_F(RunReportTest, AQuestionAnsweredCancelSendsNothingMore)
{
    writeTemplate("Desk", "vmb", {1});
    m_simulator->seed("statsfrom 3/5/2001");
    m_boxes->answer(IDCANCEL);
    runModal([this](CRunReport &) {
        type(R::IDC_START_DATE, "2/3/2001");
        ok();
    });
    EXPECT_EQ(sent("Tcl_MailboxReport").size(), 1);
    EXPECT_TRUE(sent("AllUA").isEmpty());
    EXPECT_TRUE(m_engine->Previews().isEmpty());
}

// A start date that does not parse, left for each place the focus can go
// while the dialog is active: another field refuses it there, and so does
// OK, once, before anything is asked of the server (the statistics never
// start at another date); Cancel and another window do not check it.
TEST_F(RunReportTest, ABadStartDateIsRefusedWhenLeftForAnotherFieldOrOk)
{
    writeTemplate("Desk", "vmb", {1});
    const QString refusal = "Invalid Date!!! Please try gain!!";
    struct Leave {
        const char *where;
        std::function<void(CRunReport &)> leave;
        QStringList shown;
        int result;
        QStringList ran;
    };
    QWidget elsewhere;
    const Leave leaves[] = {
        {"another field", [](CRunReport &d) { d.GetDlgItem(R::IDC_LAST_ID)->setFocus(); }, {refusal}, -1, {}},
        {"OK", [this](CRunReport &) { ok(); }, {refusal}, -1, {}},
        {"Cancel",
         [](CRunReport &d) { QTest::mouseClick(d.GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton); },
         {},
         IDCANCEL,
         {}},
        {"another window",
         [&](CRunReport &) { activateElsewhere(elsewhere); },
         {},
         -1,
         {}},
    };
    for (const Leave &leave : leaves) {
        m_simulator->clearLog();
        // One answer more than expected: a second box would show in the transcript.
        m_boxes->answer({IDOK, IDOK});
        const int result = runModal([&](CRunReport &dialog) {
            type(R::IDC_LAST_ID, "101");
            type(R::IDC_START_DATE, "31/31/2001");
            leave.leave(dialog);
            if (!dialog.isVisible())
                return;
            EXPECT_EQ(m_boxes->texts(), leave.shown) << leave.where;
            auto *date = dialog.GetDlgItem<QLineEdit>(R::IDC_START_DATE);
            EXPECT_EQ(date->text(), leave.shown.isEmpty() ? "31/31/2001" : "") << leave.where;
            if (!leave.shown.isEmpty()) {
                EXPECT_EQ(QApplication::focusWidget(), date) << leave.where;
            }
        });
        elsewhere.hide();
        EXPECT_EQ(result, leave.result) << leave.where;
        EXPECT_EQ(m_boxes->texts(), leave.shown) << leave.where;
        EXPECT_EQ(sent("Tcl_MailboxReport"), leave.ran) << leave.where;
        m_boxes.reset();
        m_boxes = std::make_unique<MessageBoxScript>();
    }
}

TEST_F(RunReportTest, AnAmisTemplateSendsItsPopulationAndRange)
{
    writeTemplate("Gateways", "ams", {1, 2});
    runModal([this](CRunReport &dialog) {
        EXPECT_EQ(dialog.GetDlgItem<QComboBox>(R::IDC_KIND)->currentText(), "Amis Gateway");
        ok();
    });
    EXPECT_EQ(sent("Tcl_UAPropertiesReport"), QStringList{"Tcl_UAPropertiesReport 2147483644 {0 99999999} {  Mailbox  COS } "});
    EXPECT_EQ(ReportRows(database(), "SELECT Field1 FROM OPTION2LOG"), QStringList{"500"});
    ASSERT_EQ(m_engine->Previews().size(), 1);
    EXPECT_EQ(m_engine->Previews()[0]->windowTitle(), "Report AMIS User Agent");
}

TEST_F(RunReportTest, ATemplateWhoseKeyIsNotItsKindsSendsNothing)
{
    writeTemplate("Evil", "ams", {1});
    // Row 0's key becomes a script.
    QFile file(QDir(m_engine->TemplateFolder()).filePath("Evil.ams"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(8 + 32);
    file.write(QByteArray("[OSShutdown]").append('\0'));
    file.close();
    m_boxes->answer(IDOK);
    runModal([this](CRunReport &) { ok(); });
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].contains("[OSShutdown]")) << m_boxes->texts()[0].toStdString();
    EXPECT_TRUE(m_simulator->commandTexts().isEmpty());
}

// A template whose column numbers leave a gap, or give one twice, would
// lose a column of the report, and one that places nothing has no report:
// it is refused with a message naming what is wrong, and nothing is asked of
// the server.
struct NumberingCase {
    const char *name;
    const char *extension;
    std::vector<int> columns;
    const char *message;
};

const NumberingCase kNumberings[] = {
    {"OneAndThree", "vmb", {1, 0, 3},
     "The template T skips column 2; it is not run. Number its columns from 1 on without a gap in its template "
     "editor."},
    {"TwoAndThree", "ams", {0, 2, 3},
     "The template T skips column 1; it is not run. Number its columns from 1 on without a gap in its template "
     "editor."},
    {"OneToFourAndTen", "vmb", {1, 2, 3, 4, 0, 10},
     "The template T skips column 5; it is not run. Number its columns from 1 on without a gap in its template "
     "editor."},
    {"TwoTwice", "vpm", {1, 2, 2},
     "The template T gives column 2 twice; it is not run. Number its columns again in its template editor."},
    {"AllZero", "vmb", {0, 0, 0},
     "The template T places no property in a column from 1 to 10; it is not run. Number its columns from 1 on in "
     "its template editor."},
    {"AllAboveTen", "ams", {11, 0, 12, -1},
     "The template T places no property in a column from 1 to 10; it is not run. Number its columns from 1 on in "
     "its template editor."},
};

class TemplateNumberingTest : public RunReportTest, public testing::WithParamInterface<NumberingCase> {};

TEST_P(TemplateNumberingTest, IsRefusedNamingTheColumn)
{
    writeTemplate("T", GetParam().extension, GetParam().columns);
    m_boxes->answer(IDOK);
    runModal([this](CRunReport &) { ok(); });
    EXPECT_EQ(m_boxes->texts(), QStringList{GetParam().message});
    EXPECT_TRUE(m_simulator->commandTexts().isEmpty()) << m_simulator->commandTexts().join('|').toStdString();
    EXPECT_TRUE(m_engine->Previews().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateNumberingTest, testing::ValuesIn(kNumberings),
                         [](const testing::TestParamInfo<NumberingCase> &info) { return info.param.name; });

TEST_F(RunReportTest, MailboxesOutsideTheAdministratorsRangeAreLeftOutWithOneMessage)
{
    writeTemplate("Desk", "vmb", {1});
    m_boxes->answer(IDOK);
    runModal(
        [this](CRunReport &) {
            type(R::IDC_FIRST_ID, "100");
            type(R::IDC_LAST_ID, "105");
            ok();
        },
        [](qint64 number) { return number == 101; });
    EXPECT_EQ(m_boxes->texts(), QStringList{"Mailboxes outside of this administrator level will not appear in report."});
    EXPECT_EQ(ReportRows(database(), "SELECT Field1 FROM OPTION2LOG"), QStringList{"101"});
}

// An event-map read the server refuses leaves its column "." and is said
// once the report is made, with the server's reason and how many more were
// refused; the other rows and columns are the server's.
struct RefusedMapRead {
    const char *command;
    QStringList stored;
    QString said;
    // The event maps asked for (the Done Chain column's reads).
    QStringList mapsAsked = {};
};

void PrintTo(const RefusedMapRead &c, std::ostream *out)
{
    *out << (c.command ? c.command : "none refused");
}

class RunReportRefusedMap : public RunReportTest, public testing::WithParamInterface<RefusedMapRead> {};

TEST_P(RunReportRefusedMap, LeavesItsColumnADotAndIsSaidOnce)
{
    const RefusedMapRead &c = GetParam();
    const auto rows = CReportTemplateKinds::ColumnsOf("vmb");
    std::vector<int> columns(rows.size(), 0);
    for (size_t row = 0; row < rows.size(); ++row) {
        if (QLatin1String(rows[row].key) == QLatin1String("Mailbox"))
            columns[row] = 1;
        if (QLatin1String(rows[row].key) == QLatin1String("RNA"))
            columns[row] = 2;
    }
    writeTemplate("Unanswered", "vmb", columns);
    if (c.command)
        m_simulator->failCommand(QString::fromLatin1(c.command), "the map store is locked");
    m_boxes->answer({IDOK, IDOK});
    runModal([this](CRunReport &) {
        type(R::IDC_FIRST_ID, "100");
        type(R::IDC_LAST_ID, "102");
        ok();
    });
    EXPECT_EQ(m_boxes->texts(), c.said.isEmpty() ? QStringList() : QStringList{c.said});
    EXPECT_EQ(ReportRows(database(), "SELECT Field1, Field2 FROM OPTION2LOG"), c.stored);
    EXPECT_EQ(m_engine->Previews().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, RunReportRefusedMap,
    testing::Values(
        RefusedMapRead{nullptr, {"100|.", "101|Transfer", "102|."}, {}},
        RefusedMapRead{
            "GetEventMaps4Event",
            {"100|.", "101|.", "102|."},
            "The server did not give the event maps for RNA of mailbox 100, so its column shows \".\".\n"
            "The server's reason: the map store is locked\n"
            "2 more event-map reads were refused; their columns show \".\" too."},
        RefusedMapRead{
            "GetEventMap",
            {"100|.", "101|.", "102|."},
            "The server did not give the event map for RNA of mailbox 101, so its column shows \".\".\n"
            "The server's reason: the map store is locked"}),
    [](const testing::TestParamInfo<RefusedMapRead> &info) {
        return std::string(info.param.command ? info.param.command : "None");
    });

// Another program holds the report database when the dialog opens: OK says
// that the file is locked and what to do, asks the server nothing and keeps
// the dialog; once the file is free, OK runs the report.
TEST_F(RunReportTest, ALockedDatabaseIsToldOfAtOkAndTheReportRunsOnceItIsFree)
{
    writeTemplate("Desk", "vmb", {1});
    {
        COption2LogTable table(database(), 1, 100);
        ASSERT_TRUE(table.EnsureTable());
    }
    LockingProgram other(database(), "EXCLUSIVE");
    ASSERT_TRUE(other.Holds());
    m_boxes->answer(IDOK);
    const int result = runModal([&](CRunReport &dialog) {
        type(R::IDC_LAST_ID, "101");
        ok();
        EXPECT_EQ(m_boxes->texts(),
                  QStringList{QStringLiteral("Couldn't open database--Exception: The report "
                                             "database %1 is locked by another program. Close "
                                             "that program, or wait until it has finished with "
                                             "the file, and try again.")
                                  .arg(database())});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(m_simulator->commandTexts().isEmpty())
            << m_simulator->commandTexts().join('|').toStdString();
        other.Release();
        ok();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_boxes->texts().size(), 1) << m_boxes->texts().join('|').toStdString();
    EXPECT_EQ(sent("Tcl_MailboxReport").size(), 1);
    EXPECT_EQ(ReportRows(database(), "SELECT Field1 FROM OPTION2LOG"), (QStringList{"100", "101"}));
    EXPECT_EQ(m_engine->Previews().size(), 1);
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray SqliteFile(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return FileBytes(path);
}

// A newer program's large report database, whose OPTION2LOG has other
// columns and whose copy takes many steps. Opening the dialog changes
// nothing of it. Cancel clicked in the progress of OK's opening, while the
// copy goes, leaves the file byte for byte, no copy or part of one beside
// it, asks the server nothing and says so. OK again keeps the copy, tells
// it once, builds the table afresh and runs; the MAILBOXINFO of other
// columns, which this dialog never fills, stays as it was.
TEST_F(RunReportTest, CancelWhileTheDatabaseIsCopiedLeavesItAsItWasAndOkOpensItAgain)
{
    writeTemplate("Desk", "vmb", {1});
    ASSERT_NO_FATAL_FAILURE(MakeLargeNewerProgramsDatabase(database(), 20000));
    ExecReportSql(database(), "CREATE TABLE OPTION2LOG (Field1 TEXT, FieldName TEXT, Field11 TEXT);"
                              "INSERT INTO OPTION2LOG VALUES ('100', 'Mailbox', 'Gaelic');");
    const QByteArray before = FileBytes(database());
    const QDir folder = QFileInfo(database()).dir();
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    m_boxes->answer({IDOK, IDOK});
    const int result = runModal([&](CRunReport &) {
        EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
        EXPECT_EQ(FileBytes(database()), before);
        type(R::IDC_LAST_ID, "101");
        {
            CancelInHeldStep cancel("Opening the report database...");
            ok();
            EXPECT_EQ(cancel.Clicks(), 1);
        }
        EXPECT_EQ(m_boxes->texts(),
                  QStringList{"The report database " + database() + " was not opened: opening it was cancelled."});
        EXPECT_EQ(FileBytes(database()), before);
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), files);
        EXPECT_TRUE(sent("Tcl_MailboxReport").isEmpty());
        ok();
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(m_boxes->texts().size(), 2) << m_boxes->texts().join('|').toStdString();
    const QStringList kept = folder.entryList({"Reports.kept-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(m_boxes->texts()[1].startsWith("The report database " + database() + " held OPTION2LOG with other"))
        << m_boxes->texts()[1].toStdString();
    EXPECT_TRUE(m_boxes->texts()[1].endsWith("kept beside it as " + kept[0] + ".")) << m_boxes->texts()[1].toStdString();
    EXPECT_EQ(ReportRows(folder.filePath(kept[0]), "SELECT count(*) FROM NEWER"), QStringList{"20000"});
    EXPECT_EQ(sent("Tcl_MailboxReport").size(), 1);
    EXPECT_EQ(ReportRows(database(), "SELECT Field1 FROM OPTION2LOG"), (QStringList{"100", "101"}));
    EXPECT_EQ(ReportRows(database(), "SELECT Mailbox, Language FROM MAILBOXINFO"), QStringList{"100|Gaelic"});
}

// The rows of a report are stored off the interface thread, under a
// progress: Cancel there rolls the run back, so the table keeps the rows
// and captions of the run before; no report is shown, and the report is
// said to be cancelled.
TEST_F(RunReportTest, CancelWhileTheReportIsStoredLeavesTheTableAsItWas)
{
    writeTemplate("Desk", "vmb", {1, 0, 0, 2});
    runModal([this](CRunReport &) {
        type(R::IDC_LAST_ID, "101");
        ok();
    });
    const QStringList rows = ReportRows(database(), "SELECT Field1, Field2 FROM OPTION2LOG");
    ASSERT_EQ(rows, (QStringList{"100|Alice", "101|Bruno"}));
    const QStringList captions = ReportRows(database(), "SELECT Name1, Name2 FROM FIELDNAMELOG");
    const qsizetype previews = m_engine->Previews().size();

    CancelInHeldStep cancel("Storing Mailbox Report Option2...", "storing-template-report");
    m_boxes->answer(IDOK);
    EXPECT_EQ(runModal([this](CRunReport &) {
                  type(R::IDC_LAST_ID, "102");
                  ok();
              }),
              IDOK);
    EXPECT_EQ(cancel.Clicks(), 1);
    EXPECT_EQ(sent("Tcl_MailboxReport").size(), 2);
    EXPECT_EQ(ReportRows(database(), "SELECT Field1, Field2 FROM OPTION2LOG"), rows);
    EXPECT_EQ(ReportRows(database(), "SELECT Name1, Name2 FROM FIELDNAMELOG"), captions);
    EXPECT_EQ(m_engine->Previews().size(), previews);
    EXPECT_EQ(m_boxes->texts(), QStringList{"The Mailbox Report Option2 report was not made: it was cancelled."});
}

// What a run builds goes with it: once its preview is closed, by Escape or
// by its native window's close, or once it is cancelled (by Escape in
// its progress), no window, progress, print job or preview of it is left,
// run after run.
TEST_F(RunReportTest, ARunLeavesNothingBehindOnceItsPreviewIsClosedOrItIsCancelled)
{
    writeTemplate("Desk", "vmb", {1, 0, 0, 2});
    const auto windows = [] { return QApplication::topLevelWidgets().size(); };
    const auto run = [this] {
        runModal([this](CRunReport &) {
            type(R::IDC_LAST_ID, "102");
            ok();
        });
    };
    DrainPostedEvents();
    const qsizetype before = windows();
    const std::function<void(QWindow *)> closings[] = {
        [](QWindow *preview) { QTest::keyClick(preview, Qt::Key_Escape); },
        [](QWindow *preview) { preview->close(); },
    };
    for (const auto &close : closings) {
        run();
        ASSERT_EQ(m_engine->Previews().size(), 1);
        CReportPreviewWnd *preview = m_engine->Previews()[0];
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
        close(preview->windowHandle());
        DrainPostedEvents();
        EXPECT_TRUE(m_engine->Previews().isEmpty());
        EXPECT_EQ(m_engine->JobCount(), 0);
        EXPECT_EQ(windows(), before);
    }
    CancelInHeldStep cancel("Reading Mailbox Report Option2...", QString(), CancelWay::Escape);
    m_boxes->answer(IDOK);
    run();
    EXPECT_EQ(cancel.Clicks(), 1);
    EXPECT_EQ(m_boxes->texts(), QStringList{"The Mailbox Report Option2 report was not made: it was cancelled."});
    DrainPostedEvents();
    EXPECT_TRUE(m_engine->Previews().isEmpty());
    EXPECT_EQ(m_engine->JobCount(), 0);
    EXPECT_EQ(windows(), before);
}

// A newer program's report table, with a column more: OK keeps a copy of
// the file before it builds the table afresh for its run, and says so once,
// naming the copy; the report runs.
TEST_F(RunReportTest, ANewerProgramsTableIsKeptInACopyToldOfOnce)
{
    writeTemplate("Desk", "vmb", {1});
    SqliteFile(database(), "PRAGMA application_id = 1448232002;"
                           "CREATE TABLE OPTION2LOG (Field1 TEXT, FieldName TEXT, Field11 TEXT);"
                           "INSERT INTO OPTION2LOG VALUES ('100', 'Mailbox', 'Gaelic');");
    m_boxes->answer({IDOK, IDOK});
    const int result = runModal([&](CRunReport &) {
        // Opening the dialog builds nothing afresh: OK does, for its run.
        EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
        type(R::IDC_LAST_ID, "101");
        ok();
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(m_boxes->texts().size(), 1) << m_boxes->texts().join('|').toStdString();
    EXPECT_TRUE(m_boxes->texts()[0].startsWith(
        QStringLiteral("The report database %1 held OPTION2LOG with other columns").arg(database())))
        << m_boxes->texts()[0].toStdString();
    const QStringList kept = QFileInfo(database()).dir().entryList({"Reports.kept-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].endsWith("kept beside it as " + kept[0] + ".")) << m_boxes->texts()[0].toStdString();
    EXPECT_EQ(ReportRows(QFileInfo(database()).dir().filePath(kept[0]), "SELECT * FROM OPTION2LOG"),
              QStringList{"100|Mailbox|Gaelic"});
    EXPECT_EQ(sent("Tcl_MailboxReport").size(), 1);
    EXPECT_EQ(ReportRows(database(), "SELECT Field1 FROM OPTION2LOG"), (QStringList{"100", "101"}));
}

// A file in the report database's place that is none: OK gives the reason
// SQLite gave, asks the server nothing and leaves the file as it was.
struct ForeignFile {
    const char *name;
    std::function<QByteArray(const QString &scratch)> bytes;
    const char *reason;
};

const ForeignFile kForeignFiles[] = {
    {"RandomBytes",
     [](const QString &) {
         QByteArray bytes;
         for (int i = 0; i < 8192; ++i)
             bytes.append(char((i * 7919 + 13) % 251));
         return bytes;
     },
     "file is not a database"},
    {"CutInsideItsHeader",
     [](const QString &scratch) {
         return SqliteFile(scratch, "CREATE TABLE t (x); INSERT INTO t VALUES (1);").left(60);
     },
     "database disk image is malformed"},
    {"AnotherProgramsDatabase",
     [](const QString &scratch) {
         return SqliteFile(scratch, "CREATE TABLE accounts (name TEXT, balance INTEGER);");
     },
     "is not a report database"},
};

class ForeignDatabaseTest : public RunReportTest, public testing::WithParamInterface<ForeignFile> {};

TEST_P(ForeignDatabaseTest, OkGivesTheReasonAndLeavesTheFile)
{
    writeTemplate("Desk", "vmb", {1});
    const QByteArray bytes = GetParam().bytes(m_folder.filePath("scratch.db"));
    ASSERT_FALSE(bytes.isEmpty());
    {
        QFile file(database());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    m_boxes->answer(IDOK);
    runModal([this](CRunReport &dialog) {
        ok();
        ASSERT_EQ(m_boxes->texts().size(), 1);
        EXPECT_TRUE(m_boxes->texts()[0].contains(GetParam().reason)) << m_boxes->texts()[0].toStdString();
        EXPECT_FALSE(m_boxes->texts()[0].contains("not open")) << m_boxes->texts()[0].toStdString();
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_TRUE(m_simulator->commandTexts().isEmpty()) << m_simulator->commandTexts().join('|').toStdString();
    EXPECT_EQ(FileBytes(database()), bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignDatabaseTest, testing::ValuesIn(kForeignFiles),
                         [](const testing::TestParamInfo<ForeignFile> &info) { return info.param.name; });

} // namespace
