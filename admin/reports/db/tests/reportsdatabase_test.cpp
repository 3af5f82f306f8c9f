// The report database as the runs use it: the file it makes holds exactly
// the report tables; a file that is not its own is refused and left as it
// was; a busy file is waited for; a run is one transaction; rows with bad
// numbers are refused and counted.
#include "admin/reports/db/allportlogtable.h"
#include "admin/reports/db/grouplogtable.h"
#include "admin/reports/db/mailboxcalltable.h"
#include "admin/reports/db/mailboxinfotable.h"
#include "admin/reports/db/mailboxmessagetable.h"
#include "admin/reports/db/mailboxusagetable.h"
#include "admin/reports/db/option2logtable.h"
#include "admin/reports/db/portlogtable.h"
#include "admin/reports/db/systeminfotable.h"
#include "admin/reports/db/tests/lockingprogram.h"
#include "admin/reports/db/tests/reportrows.h"
#include "admin/testsupport/reportdatabasefiles.h"
#include "platform/testsupport/filekinds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

// Each test gets its own temporary folder, removed with the fixture, so no file carries over
// between tests.
class ReportsDatabaseTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    // The database's file name inside that folder; copies and journals the tests look for are
    // named after it.
    QString path() const { return m_folder.filePath(QStringLiteral("Reports.MDB")); }

    QTemporaryDir m_folder;
};

// Nine table objects between them must create twelve tables, each with exactly its columns and one
// index, in the order the objects create them.
TEST_F(ReportsDatabaseTest, TheSchemaIsExactlyTheReportTables)
{
    // The sqlite3 shell is looked up on the PATH; its `.schema` prints the statements stored in
    // the file, so column types and index names are checked as SQLite keeps them.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    ASSERT_FALSE(shell.isEmpty()) << "the sqlite3 shell is needed (scripts/setup installs it)";
    {
        CPortLogTable port(path(), 1, 100);
        CGroupLogTable group(path(), 1, 100);
        CAllPortLogTable allPort(path(), 1, 100);
        CMailboxInfoTable info(path(), 1, 100);
        CMailboxCallTable call(path(), 1, 100);
        CMailboxUsageTable usage(path(), 1, 100);
        CMailboxMessageTable message(path(), 1, 100);
        CSystemInfoTable system(path(), 1, 100);
        COption2LogTable option2(path(), 1, 100);
        // The first EnsureTable creates the file; each later one adds only its own class's tables
        // to it.
        for (CReportsDatabase *table : std::initializer_list<CReportsDatabase *>{
                 &port, &group, &allPort, &info, &call, &usage, &message, &system, &option2})
            ASSERT_TRUE(table->EnsureTable()) << table->LastError().toStdString();
    }
    QProcess process;
    process.start(shell, {path(), QStringLiteral(".schema")});
    // Waits up to 20 seconds for the shell; a shell that has not finished fails the test instead
    // of reading partial output.
    ASSERT_TRUE(process.waitForFinished(20000));
    const QString schema = QString::fromUtf8(process.readAllStandardOutput());
    const QString expected = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"PORTLOG\" (\"Port Number\" INTEGER, \"Number of Incoming Calls\" INTEGER, "
        "\"Number of Outgoing Calls\" INTEGER, \"Number of Busy in Seconds\" INTEGER, "
        "\"Number of Times Out_of_service\" INTEGER, \"From\" TEXT, \"To\" TEXT);\n"
        "CREATE INDEX \"PORTLOG.Port Number\" ON \"PORTLOG\" (\"Port Number\");\n"
        "CREATE TABLE IF NOT EXISTS \"GROUPLOG\" (\"Group Name\" TEXT, \"Ports\" TEXT, \"Number of Incoming Calls\" "
        "INTEGER, \"Number of Outgoing Calls\" INTEGER, \"From\" TEXT, \"To\" TEXT);\n"
        "CREATE INDEX \"GROUPLOG.Group Name\" ON \"GROUPLOG\" (\"Group Name\");\n"
        "CREATE TABLE IF NOT EXISTS \"GROUPBUSYLOG\" (\"Number of Busy in Seconds\" INTEGER, \"Group Name\" TEXT, "
        "\"Number of Ports\" INTEGER);\n"
        "CREATE INDEX \"GROUPBUSYLOG.Group Name\" ON \"GROUPBUSYLOG\" (\"Group Name\");\n"
        "CREATE TABLE IF NOT EXISTS \"ALLPORTLOG\" (\"Group Name\" TEXT, \"Number of Incoming Calls\" INTEGER, "
        "\"Number of Outgoing Calls\" INTEGER, \"Number of No Outgoing Calls\" INTEGER, \"From\" TEXT, \"To\" "
        "TEXT);\n"
        "CREATE INDEX \"ALLPORTLOG.Group Name\" ON \"ALLPORTLOG\" (\"Group Name\");\n"
        "CREATE TABLE IF NOT EXISTS \"BUSYLOG\" (\"Number of Busy in Seconds\" INTEGER, \"Group Name\" TEXT, "
        "\"Number of Ports\" INTEGER);\n"
        "CREATE INDEX \"BUSYLOG.Group Name\" ON \"BUSYLOG\" (\"Group Name\");\n"
        "CREATE TABLE IF NOT EXISTS \"MAILBOXINFO\" (\"Mailbox\" INTEGER, \"Name1\" TEXT, \"Name2\" TEXT, \"COS\" "
        "TEXT, \"Name Record\" TEXT, \"Default Security Code\" TEXT, \"Mailbox Creation\" TEXT, \"Last Log On\" "
        "TEXT, \"Mailbox Comment\" TEXT);\n"
        "CREATE INDEX \"MAILBOXINFO.Mailbox\" ON \"MAILBOXINFO\" (\"Mailbox\");\n"
        "CREATE TABLE IF NOT EXISTS \"MAILBOXCALL\" (\"Mailbox\" INTEGER, \"No Answer\" INTEGER, \"Busy\" INTEGER, "
        "\"Transfer to Operator\" INTEGER, \"Transfer to Extension\" INTEGER, \"Abandones\" INTEGER, \"From\" "
        "TEXT, \"To\" TEXT);\n"
        "CREATE INDEX \"MAILBOXCALL.Mailbox\" ON \"MAILBOXCALL\" (\"Mailbox\");\n"
        "CREATE TABLE IF NOT EXISTS \"MAILBOXUSAGE\" (\"Mailbox\" INTEGER, \"Extension\" TEXT, \"Logon Time\" "
        "INTEGER, \"Accessed Times\" INTEGER, \"From\" TEXT, \"To\" TEXT);\n"
        "CREATE INDEX \"MAILBOXUSAGE.Mailbox\" ON \"MAILBOXUSAGE\" (\"Mailbox\");\n"
        "CREATE TABLE IF NOT EXISTS \"MAILBOXMESSAGE\" (\"Mailbox\" INTEGER, \"New Messages\" INTEGER, \"Folder "
        "Messages\" INTEGER, \"Total Messages\" INTEGER, \"Average Message Length\" INTEGER, \"Total Message "
        "Time\" INTEGER, \"Oldest Message Date\" TEXT, \"Fax Count\" INTEGER, \"Total Fax Pages\" INTEGER);\n"
        "CREATE INDEX \"MAILBOXMESSAGE.Mailbox\" ON \"MAILBOXMESSAGE\" (\"Mailbox\");\n"
        "CREATE TABLE IF NOT EXISTS \"SYSTEMINFO\" (\"Software Version\" TEXT, \"PBX's ID\" TEXT, \"Total "
        "Mailboxes\" INTEGER, \"Disk Space\" TEXT, \"Voice Ports\" TEXT, \"Amis Boxes\" TEXT, \"Distribution "
        "List\" TEXT, \"Date Time\" TEXT, \"Startup Time\" TEXT, \"Scheduled Shutdown\" TEXT);\n"
        "CREATE INDEX \"SYSTEMINFO.Software Version\" ON \"SYSTEMINFO\" (\"Software Version\");\n"
        "CREATE TABLE IF NOT EXISTS \"OPTION2LOG\" (\"Field1\" TEXT, \"Field2\" TEXT, \"Field3\" TEXT, \"Field4\" "
        "TEXT, \"Field5\" TEXT, \"Field6\" TEXT, \"Field7\" TEXT, \"Field8\" TEXT, \"Field9\" TEXT, \"Field10\" "
        "TEXT, \"FieldName\" TEXT);\n"
        "CREATE INDEX \"OPTION2LOG.FieldName\" ON \"OPTION2LOG\" (\"FieldName\");\n"
        "CREATE TABLE IF NOT EXISTS \"FIELDNAMELOG\" (\"Name1\" TEXT, \"Name2\" TEXT, \"Name3\" TEXT, \"Name4\" "
        "TEXT, \"Name5\" TEXT, \"Name6\" TEXT, \"Name7\" TEXT, \"Name8\" TEXT, \"Name9\" TEXT, \"Name10\" TEXT, "
        "\"FieldName\" TEXT);\n"
        "CREATE INDEX \"FIELDNAMELOG.FieldName\" ON \"FIELDNAMELOG\" (\"FieldName\");\n");
    // Compared as std::string so that gtest prints both texts on a mismatch.
    EXPECT_EQ(schema.toStdString(), expected.toStdString());
}

TEST_F(ReportsDatabaseTest, AMissingFileIsCreatedAndASecondObjectOpensIt)
{
    CPortLogTable first(path(), 1, 100);
    ASSERT_TRUE(first.EnsureTable()) << first.LastError().toStdString();
    // Written outside a run, the row is committed at once: the second connection and ReportRows
    // see it while `first` is still open.
    ASSERT_TRUE(first.AddRecord("3/1/2001", "3/15/2001", 1, 2, 3, 4, 5));
    CPortLogTable second(path(), 1, 100);
    // 1 means the file exists and was accepted, so the second object takes the file the first
    // created instead of making another.
    EXPECT_EQ(second.OpenDatabaseFile(path()), 1);
    ASSERT_TRUE(second.EnsureTable());
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM PORTLOG"), QStringList{"1|2|3|4|5|3/1/2001|3/15/2001"});
}

// With no path, every call fails and returns false instead of throwing or creating a file.
TEST_F(ReportsDatabaseTest, AnEmptyPathOpensNothing)
{
    CPortLogTable table(QString(), 1, 100);
    EXPECT_FALSE(table.OpenDatabase());
    EXPECT_FALSE(table.EnsureTable());
    EXPECT_FALSE(table.AddRecord("a", "b", 1, 2, 3, 4, 5));
    EXPECT_FALSE(table.PurgeTable());
}

// `name` becomes the test's name; `make` writes the file to refuse at the given path.
struct ForeignFile {
    const char *name;
    void (*make)(const QString &path);
};

const ForeignFile kForeignFiles[] = {
    {"NoSqliteFile", WriteNoDatabase},
    {"AnotherProgramsDatabase", WriteAnotherProgramsDatabase},
    {"OwnDatabaseWithATrigger",
     [](const QString &path) {
         // 1448232002 is CReportsDatabase::ApplicationId written in decimal, so this file passes
         // as the program's own. The refusal must then come from the trigger, which would delete
         // from another table on each insert into PORTLOG.
         ExecReportSql(
             path, "PRAGMA application_id = 1448232002; CREATE TABLE PORTLOG (x INTEGER);"
                   "CREATE TABLE t (x); CREATE TRIGGER tr AFTER INSERT ON PORTLOG BEGIN DELETE FROM t; END;");
     }},
    {"OwnDatabaseWithAView",
     [](const QString &path) {
         // Also carries the program's application id, so only the view makes it refused.
         ExecReportSql(path, "PRAGMA application_id = 1448232002; CREATE VIEW v AS SELECT 1;");
     }},
    {"OwnDatabaseCutShort", MakeCutShortReportDatabase},
    {"OwnDatabaseWithADamagedPage", MakeDamagedReportDatabase},
};

class ForeignFileTest : public ReportsDatabaseTest, public testing::WithParamInterface<ForeignFile> {};

// Every file must be refused at opening (-1), and each later call must then fail, with nothing
// written.
TEST_P(ForeignFileTest, IsRefusedAndLeftAsItWas)
{
    GetParam().make(path());
    const QByteArray before = ReportFileBytes(path());
    // A maker that wrote nothing would make the byte comparison at the end prove nothing.
    ASSERT_FALSE(before.isEmpty());
    CPortLogTable table(path(), 1, 100);
    EXPECT_EQ(table.OpenDatabaseFile(path()), -1);
    EXPECT_FALSE(table.EnsureTable());
    EXPECT_FALSE(table.LastError().isEmpty());
    EXPECT_FALSE(table.PurgeTable());
    EXPECT_FALSE(table.AddRecord("a", "b", 1, 2, 3, 4, 5));
    // Byte for byte, so even a header or id written by the refused opening would show.
    EXPECT_EQ(ReportFileBytes(path()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignFileTest, testing::ValuesIn(kForeignFiles),
                         [](const testing::TestParamInfo<ForeignFile> &info) { return info.param.name; });

// A zero-byte file, as left by a program that created the file but wrote nothing, is accepted and
// becomes a new database.
TEST_F(ReportsDatabaseTest, AnEmptyFileIsTakenAsANewDatabase)
{
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CPortLogTable table(path(), 1, 100);
    EXPECT_TRUE(table.EnsureTable()) << table.LastError().toStdString();
}

TEST_F(ReportsDatabaseTest, ATableWithOtherColumnsIsBuiltAfresh)
{
    {
        CPortLogTable table(path(), 1, 100);
        ASSERT_TRUE(table.EnsureTable());
    }
    // Written through another connection once the object is gone: PORTLOG now has one TEXT column
    // and one row.
    ExecReportSql(
        path(),
        "DROP TABLE PORTLOG; CREATE TABLE PORTLOG (\"Port Number\" TEXT); INSERT INTO PORTLOG VALUES ('x');");
    CPortLogTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable()) << table.LastError().toStdString();
    // Built afresh means empty: the old row is not carried over.
    EXPECT_TRUE(ReportRows(path(), "SELECT * FROM PORTLOG").isEmpty());
    // 7 is the number of PORTLOG's columns in the schema list.
    EXPECT_EQ(ReportRows(path(), "SELECT count(*) FROM pragma_table_info('PORTLOG')"), QStringList{"7"});
}

// A newer program's file: two report tables with a column more, and a table
// of its own. A table object builds afresh only its own tables, and only
// when opened for a run: one that only looks leaves them, rows and all,
// and says they are to be built afresh. Before anything is built afresh
// the whole file is copied beside it, once for the tables of one opening;
// the tables it does not know and the matching ones keep their rows.
TEST_F(ReportsDatabaseTest, OnlyARunsOwnTablesAreBuiltAfreshAndOneCopyIsKeptForAnOpening)
{
    {
        CMailboxCallTable call(path(), 1, 100);
        ASSERT_TRUE(call.EnsureTable());
        ASSERT_TRUE(call.AddRecord("a", "b", "100", 1, 2, 3, 4, 5));
    }
    // Leaves MAILBOXINFO with an extra Language column and the row 100|Gaelic, as the checks of
    // the copy below read.
    ASSERT_NO_FATAL_FAILURE(MakeNewerProgramsMailboxInfo(path()));
    ExecReportSql(path(), "CREATE TABLE PORTLOG (\"Port Number\" INTEGER, \"Port Name\" TEXT);"
                          "INSERT INTO PORTLOG VALUES (1, 'front desk');"
                          "CREATE TABLE NEWER (x TEXT); INSERT INTO NEWER VALUES ('kept');");
    // A copy taken by the test, since the file itself changes; the kept copy's schema is compared
    // with it.
    const QString original = m_folder.filePath("original");
    ASSERT_TRUE(QFile::copy(path(), original));
    const QByteArray before = ReportFileBytes(path());

    // Tables of other columns than a class's own are none of its business.
    CMailboxCallTable call(path(), 1, 100);
    // MAILBOXCALL matches the program's columns; the differing MAILBOXINFO and PORTLOG belong to
    // other classes, so this opening keeps no copy and leaves nothing to build.
    ASSERT_TRUE(call.EnsureTable()) << call.LastError().toStdString();
    EXPECT_TRUE(call.KeptCopy().isEmpty());
    EXPECT_FALSE(call.NeedsBuilding());
    call.CloseDatabase();
    // An opening that only looks changes nothing of them.
    CMailboxInfoTable looking(path(), 1, 100);
    // An opening for a report window: rebuild false makes EnsureTable only look.
    CReportsDatabase::Opening look;
    look.rebuild = false;
    ASSERT_TRUE(looking.EnsureTable({}, look)) << looking.LastError().toStdString();
    // MAILBOXINFO differs and was left as it is, so a run has to open the object again to build
    // it.
    EXPECT_TRUE(looking.NeedsBuilding());
    EXPECT_TRUE(look.keptCopy.isEmpty());
    // An object whose opening left a table to build refuses to start a run on it.
    EXPECT_FALSE(looking.BeginRun());
    looking.CloseDatabase();
    EXPECT_EQ(ReportFileBytes(path()), before);
    // "*.kept-*" matches the kept copy's name, so no copy was made by looking.
    EXPECT_TRUE(QDir(m_folder.path()).entryList({"*.kept-*"}, QDir::Files).isEmpty());

    // A run's opening of two tables keeps one copy, then builds both.
    CMailboxInfoTable info(path(), 1, 100);
    CPortLogTable port(path(), 1, 100);
    // One Opening shared by both objects: the first to build afresh keeps the copy, and the second
    // finds keptCopy set and keeps none.
    CReportsDatabase::Opening run;
    ASSERT_TRUE(info.EnsureTable({}, run)) << info.LastError().toStdString();
    ASSERT_TRUE(port.EnsureTable({}, run)) << port.LastError().toStdString();
    EXPECT_FALSE(info.NeedsBuilding());
    const QString copy = run.keptCopy;
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(info.KeptCopy(), copy);
    // `port` built PORTLOG afresh yet reports no kept copy, because the copy belongs to the object
    // that made it.
    EXPECT_TRUE(port.KeptCopy().isEmpty());
    // Names in the order the tables were built afresh, across both objects.
    EXPECT_EQ(run.rebuilt, (QStringList{"MAILBOXINFO", "PORTLOG"}));
    EXPECT_EQ(QFileInfo(copy).dir(), QFileInfo(path()).dir());
    // The kept name is "Reports.kept-" plus something that makes it new, keeping the ".MDB"
    // ending.
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith("Reports.kept-")) << copy.toStdString();
    EXPECT_TRUE(copy.endsWith(".MDB")) << copy.toStdString();
    EXPECT_EQ(CReportsDatabase::KeptCopyText(path(), run.rebuilt, run.keptCopy),
              QStringLiteral("The report database %1 held MAILBOXINFO, PORTLOG with other columns than this "
                             "program's, perhaps from a newer version of it; they were built afresh, empty.\nThe "
                             "file as it was is kept beside it as %2.")
                  .arg(path(), QFileInfo(copy).fileName()));
    // The copy is the file as it was: the same tables, columns and rows.
    EXPECT_EQ(ReportRows(copy, "PRAGMA integrity_check"), QStringList{"ok"});
    // The copy's stored CREATE statements equal those of the file before any change, the
    // other-column tables included.
    EXPECT_EQ(ReportRows(copy, "SELECT sql FROM sqlite_schema ORDER BY name"),
              ReportRows(original, "SELECT sql FROM sqlite_schema ORDER BY name"));
    EXPECT_EQ(ReportRows(copy, "SELECT Mailbox, Language FROM MAILBOXINFO"), QStringList{"100|Gaelic"});
    EXPECT_EQ(ReportRows(copy, "SELECT * FROM PORTLOG"), QStringList{"1|front desk"});
    EXPECT_EQ(ReportRows(copy, "SELECT Mailbox FROM MAILBOXCALL"), QStringList{"100"});
    EXPECT_EQ(ReportRows(copy, "SELECT x FROM NEWER"), QStringList{"kept"});
    // 9 is MAILBOXINFO's number of columns in the schema list; the row with Language is gone from
    // the file and kept only in the copy.
    EXPECT_EQ(ReportRows(path(), "SELECT count(*) FROM pragma_table_info('MAILBOXINFO')"), QStringList{"9"});
    EXPECT_TRUE(ReportRows(path(), "SELECT * FROM MAILBOXINFO").isEmpty());
    EXPECT_EQ(ReportRows(path(), "SELECT count(*) FROM pragma_table_info('PORTLOG')"), QStringList{"7"});
    EXPECT_EQ(ReportRows(path(), "SELECT Mailbox FROM MAILBOXCALL"), QStringList{"100"});
    EXPECT_EQ(ReportRows(path(), "SELECT x FROM NEWER"), QStringList{"kept"});
    // Exactly one copy for both tables built afresh.
    EXPECT_EQ(QDir(m_folder.path()).entryList({"*.kept-*"}, QDir::Files).size(), 1);
}

// A file of many pages is copied whole, page by page: every row of it, and
// a copy SQLite finds sound.
TEST_F(ReportsDatabaseTest, TheCopyOfALargeFileIsWhole)
{
    ASSERT_NO_FATAL_FAILURE(MakeNewerProgramsMailboxInfo(path()));
    // 50000 rows, each with a 200-character zero-padded number, make a file of many pages.
    ExecReportSql(path(), "CREATE TABLE NEWER (n INTEGER, x TEXT);"
                          "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 50000)"
                          "INSERT INTO NEWER SELECT n, printf('%0200d', n) FROM k;");
    const QStringList summary = ReportRows(path(), "SELECT count(*), sum(n), sum(length(x)) FROM NEWER");
    // Checks the setup: the sum of 1 to 50000 is 50000 * 50001 / 2 = 1250025000, and 50000 rows of
    // 200 characters give 10000000.
    ASSERT_EQ(summary, QStringList{"50000|1250025000|10000000"});
    CMailboxInfoTable info(path(), 1, 100);
    ASSERT_TRUE(info.EnsureTable()) << info.LastError().toStdString();
    const QString copy = info.KeptCopy();
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(ReportRows(copy, "PRAGMA integrity_check"), QStringList{"ok"});
    EXPECT_EQ(ReportRows(copy, "SELECT count(*), sum(n), sum(length(x)) FROM NEWER"), summary);
    EXPECT_EQ(ReportRows(copy, "SELECT Mailbox, Language FROM MAILBOXINFO"), QStringList{"100|Gaelic"});
    // Only the database and its copy: no journal or partial file is left.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
}

// Gives 0 when the file can't be read, because value(0) of an empty list is an empty string.
int PageCount(const QString &path)
{
    return ReportRows(path, "PRAGMA page_count").value(0).toInt();
}

// The copy of a file of many pages goes in steps, each told with how far it
// is, on the thread that opens the file; the object then serves a run on
// another thread, as a report window's opening hands it back.
TEST_F(ReportsDatabaseTest, TheCopyGoesInStepsEachToldHowFarItIs)
{
    ASSERT_NO_FATAL_FAILURE(MakeLargeNewerProgramsDatabase(path(), 20000));
    const int pages = PageCount(path());
    // More than three steps' worth of pages, so the copy must report at least four steps.
    ASSERT_GT(pages, 3 * CReportsDatabase::CopyPagesPerStep);
    // The library is built for threads, which the object's hand-over between threads below depends
    // on.
    ASSERT_NE(sqlite3_threadsafe(), 0);
    CMailboxInfoTable info(path(), 1, 100);
    std::vector<std::pair<qint64, qint64>> told;
    bool ensured = false;
    // The callback runs on this thread with the copy; join makes `told` and `ensured` safe to read
    // afterwards.
    std::thread opening([&] {
        ensured = info.EnsureTable([&](qint64 done, qint64 total) {
            told.emplace_back(done, total);
            return true;
        });
    });
    opening.join();
    ASSERT_TRUE(ensured) << info.LastError().toStdString();

    ASSERT_GT(told.size(), 3u);
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].second, pages);
        // Each step reports the same total and a strictly larger count of pages done than the one
        // before.
        EXPECT_GT(told[i].first, i > 0 ? told[i - 1].first : 0);
    }
    // The last step reports every page copied.
    EXPECT_EQ(told.back().first, pages);
    const QString copy = info.KeptCopy();
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(ReportRows(copy, "PRAGMA integrity_check"), QStringList{"ok"});
    // 20000 rows of 200 characters give 4000000.
    EXPECT_EQ(ReportRows(copy, "SELECT count(*), sum(length(x)) FROM NEWER"), QStringList{"20000|4000000"});
    EXPECT_EQ(ReportRows(copy, "SELECT Mailbox, Language FROM MAILBOXINFO"), QStringList{"100|Gaelic"});
    EXPECT_TRUE(info.KeptCopyText().startsWith("The report database " + path() + " held MAILBOXINFO with other"));
    EXPECT_EQ(ReportRows(path(), "SELECT count(*) FROM pragma_table_info('MAILBOXINFO')"), QStringList{"9"});
    // The run starts on the test's own thread, after the other thread has finished with the
    // object.
    EXPECT_TRUE(info.BeginRun());
    EXPECT_TRUE(info.AddRecord("101", "Name", "Family", "10", "yes", "no", "1/5/2026", "NEVER", "c"));
    EXPECT_TRUE(info.EndRun(true));
    // Only the new row, since the table built afresh was empty.
    EXPECT_EQ(ReportRows(path(), "SELECT Mailbox FROM MAILBOXINFO"), QStringList{"101"});
}

// Where the copy is stopped: at its first step, or at the one that ends it.
struct CopyStop {
    const char *name;
    bool atTheEnd;
};

// Lets gtest print the parameter by name when a test of it fails.
void PrintTo(const CopyStop &stop, std::ostream *out)
{
    *out << stop.name;
}

const CopyStop kCopyStops[] = {
    {"AtTheFirstStep", false},
    {"AtTheLastStep", true},
};

class StoppedCopyTest : public ReportsDatabaseTest, public testing::WithParamInterface<CopyStop> {};

// A copy stopped changes nothing: the file stays byte for byte, no copy or
// part of one is left beside it, no table is built afresh, and the object
// stays closed, saying that opening was cancelled. Opened again, the file
// is copied and its tables built afresh as ever.
TEST_P(StoppedCopyTest, LeavesTheFileAsItWasAndNoCopy)
{
    ASSERT_NO_FATAL_FAILURE(MakeLargeNewerProgramsDatabase(path(), 20000));
    const QByteArray before = ReportFileBytes(path());
    CMailboxInfoTable info(path(), 1, 100);
    // Ceiling division; a file of 1000 pages, for example, takes (1000 + 255) / 256 = 4 steps.
    const int allSteps = (PageCount(path()) + CReportsDatabase::CopyPagesPerStep - 1) / CReportsDatabase::CopyPagesPerStep;
    int steps = 0;
    // At the first step the callback returns false at once. At the last it returns true while done
    // < total and false only when done == total, so it stops a copy that has every page.
    EXPECT_FALSE(info.EnsureTable([&](qint64 done, qint64 total) {
        ++steps;
        return GetParam().atTheEnd && done < total;
    }));
    // Stopping at the first step ends the copy after one report; stopping at the last takes every
    // step.
    EXPECT_EQ(steps, GetParam().atTheEnd ? allSteps : 1);
    EXPECT_TRUE(info.WasCancelled());
    EXPECT_FALSE(info.IsLocked());
    EXPECT_EQ(info.LastError(), "The report database " + path() + " was not opened: opening it was cancelled.");
    EXPECT_FALSE(info.IsOpen());
    EXPECT_TRUE(info.KeptCopyText().isEmpty());
    EXPECT_EQ(ReportFileBytes(path()), before);
    // Only the database: no copy, partial copy or journal is left behind.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Reports.MDB"});

    // The same object, opened again with no callback, copies the file and builds MAILBOXINFO
    // afresh.
    ASSERT_TRUE(info.EnsureTable()) << info.LastError().toStdString();
    EXPECT_FALSE(info.WasCancelled());
    EXPECT_EQ(ReportRows(info.KeptCopy(), "SELECT Mailbox, Language FROM MAILBOXINFO"), QStringList{"100|Gaelic"});
    EXPECT_TRUE(ReportRows(path(), "SELECT * FROM MAILBOXINFO").isEmpty());
}

// std::string because the name is a const char *.
INSTANTIATE_TEST_SUITE_P(Steps, StoppedCopyTest, testing::ValuesIn(kCopyStops),
                         [](const testing::TestParamInfo<CopyStop> &stop) { return std::string(stop.param.name); });

// A table that cannot be built afresh (its index's name is taken by another
// table's) fails with its reason, leaves the file byte for byte as it was
// and keeps no copy.
TEST_F(ReportsDatabaseTest, ARebuildThatFailsLeavesTheFileAsItWasAndNoCopy)
{
    ASSERT_NO_FATAL_FAILURE(MakeNewerProgramsMailboxInfo(path()));
    // Another table owns the index named "PORTLOG.Port Number", the name PORTLOG's index is
    // created under, so building PORTLOG afresh fails after it was dropped.
    ExecReportSql(path(), "CREATE TABLE other (y); CREATE INDEX \"PORTLOG.Port Number\" ON other (y);"
                          "CREATE TABLE PORTLOG (\"Port Number\" TEXT);");
    const QByteArray before = ReportFileBytes(path());
    CPortLogTable port(path(), 1, 100);
    EXPECT_FALSE(port.EnsureTable());
    EXPECT_TRUE(port.LastError().contains("already exists")) << port.LastError().toStdString();
    EXPECT_TRUE(port.KeptCopy().isEmpty());
    EXPECT_TRUE(port.KeptCopyText().isEmpty());
    port.CloseDatabase();
    // The drop and the failed build are rolled back together, so the file is unchanged byte for
    // byte.
    EXPECT_EQ(ReportFileBytes(path()), before);
    // The copy kept before the build does not survive a build that fails.
    EXPECT_TRUE(QDir(m_folder.path()).entryList({"*.kept-*"}, QDir::Files).isEmpty());
}

// On a disk that takes no more than 1 KiB of a new file (the file writer's
// test hook) no copy can be kept whole: nothing is built afresh, no copy or
// part of one is left, and the object stays closed, so that a run that
// would empty the newer program's table finds nothing open to write to.
TEST_F(ReportsDatabaseTest, ACopyThatCannotBeKeptLeavesTheFileAsItWasAndNothingOpen)
{
    ASSERT_NO_FATAL_FAILURE(MakeNewerProgramsMailboxInfo(path()));
    const QByteArray before = ReportFileBytes(path());
    CMailboxInfoTable info(path(), 1, 100);
    // Set only around the call, and unset right after, so no other step or test sees a full disk.
    setenv("VERBANTA_TEST_DISK_FULL_AFTER", "1024", 1);
    EXPECT_FALSE(info.EnsureTable());
    unsetenv("VERBANTA_TEST_DISK_FULL_AFTER");
    EXPECT_TRUE(info.LastError().contains("could not be written: No space left on device.\nNothing was changed."))
        << info.LastError().toStdString();
    EXPECT_FALSE(info.IsOpen());
    // With the object closed, starting a run and purging both fail, so the newer program's table
    // can't be emptied.
    EXPECT_FALSE(info.BeginRun());
    EXPECT_FALSE(info.PurgeTable());
    EXPECT_EQ(ReportFileBytes(path()), before);
    EXPECT_EQ(ReportRows(path(), "SELECT Mailbox, Language FROM MAILBOXINFO"), QStringList{"100|Gaelic"});
    // Only the database: the partial copy was removed.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Reports.MDB"});
}

TEST_F(ReportsDatabaseTest, ABusyFileIsWaitedForAndItsTablesKept)
{
    {
        CPortLogTable table(path(), 1, 100);
        ASSERT_TRUE(table.EnsureTable());
        ASSERT_TRUE(table.AddRecord("a", "b", 7, 0, 0, 0, 0));
    }
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &holder), SQLITE_OK);
    // An exclusive transaction on a second connection keeps every other connection from reading
    // the file.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([holder] {
        // 400 ms is well within BusyWaitMs, so EnsureTable is still waiting when the lock is
        // released.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    });
    CPortLogTable table(path(), 1, 100);
    const bool ensured = table.EnsureTable();
    // Joined before closing `holder`, so the thread never commits on a closed connection.
    release.join();
    sqlite3_close(holder);
    ASSERT_TRUE(ensured) << table.LastError().toStdString();
    // The row survives, so the locked file was waited for rather than taken for a broken table and
    // rebuilt.
    EXPECT_EQ(ReportRows(path(), "SELECT \"Port Number\" FROM PORTLOG"), QStringList{"7"});
}

// A file another program keeps locked longer than the wait: the step that
// meets the lock gives up after one wait and says so, and what to do; the
// table's rows are kept.
struct LockCase {
    const char *name;
    const char *kind;
    bool ensureBefore; // the table was opened before the lock was taken
    // The words the failing step puts before the reason; an empty prefix means BeginRun's own text
    // has none.
    const char *step;  // what failed, before the reason
};

// EXCLUSIVE keeps others from reading, so opening fails. IMMEDIATE lets others read but not write,
// so opening succeeds and BeginRun meets the lock.
const LockCase kLocks[] = {
    {"OpeningAFileNobodyElseMayRead", "EXCLUSIVE", false, "Couldn't open database--Exception: "},
    {"StartingARunWhileAnotherWrites", "IMMEDIATE", true, ""},
};

class LockedFileTest : public ReportsDatabaseTest, public testing::WithParamInterface<LockCase> {};

TEST_P(LockedFileTest, IsToldOfAfterOneWait)
{
    {
        CPortLogTable table(path(), 1, 100);
        ASSERT_TRUE(table.EnsureTable());
        ASSERT_TRUE(table.AddRecord("a", "b", 7, 0, 0, 0, 0));
    }
    CPortLogTable table(path(), 1, 100);
    if (GetParam().ensureBefore) {
        ASSERT_TRUE(table.EnsureTable());
    }
    LockingProgram other(path(), GetParam().kind);
    ASSERT_TRUE(other.Holds());
    QElapsedTimer waited;
    waited.start();
    // Whichever step meets the lock: BeginRun when the table was opened before, EnsureTable
    // otherwise.
    const bool done = GetParam().ensureBefore ? table.BeginRun() : table.EnsureTable();
    // Only a hang: the lock outlives any wait.
    EXPECT_LT(waited.elapsed(), 4 * CReportsDatabase::BusyWaitMs);
    EXPECT_FALSE(done);
    EXPECT_TRUE(table.IsLocked());
    EXPECT_EQ(table.LastError(), GetParam().step + QStringLiteral("The report database %1 is locked by another program. Close that "
                                                "program, or wait until it has finished with the file, and try again.")
                                     .arg(path()));
    // Released before reading, so ReportRows is not itself kept out by the lock.
    other.Release();
    EXPECT_EQ(ReportRows(path(), "SELECT \"Port Number\" FROM PORTLOG"), QStringList{"7"});
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedFileTest, testing::ValuesIn(kLocks),
                         [](const testing::TestParamInfo<LockCase> &info) { return info.param.name; });

TEST_F(ReportsDatabaseTest, ARunIsOneTransaction)
{
    CPortLogTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    // Committed outside a run: this is the last whole state a reader sees below.
    ASSERT_TRUE(table.AddRecord("a", "b", 1, 0, 0, 0, 0));

    ASSERT_TRUE(table.BeginRun());
    ASSERT_TRUE(table.PurgeTable());
    ASSERT_TRUE(table.AddRecord("c", "d", 2, 0, 0, 0, 0));
    // Another reader sees the last whole run until the new one is committed.
    EXPECT_EQ(ReportRows(path(), "SELECT \"Port Number\" FROM PORTLOG"), QStringList{"1"});
    // A rollback returns false, and the file keeps the row of before.
    EXPECT_FALSE(table.EndRun(false));
    EXPECT_EQ(ReportRows(path(), "SELECT \"Port Number\" FROM PORTLOG"), QStringList{"1"});

    ASSERT_TRUE(table.BeginRun());
    ASSERT_TRUE(table.PurgeTable());
    ASSERT_TRUE(table.AddRecord("c", "d", 2, 0, 0, 0, 0));
    ASSERT_TRUE(table.EndRun(true));
    // After commit, the purge and the new row appear together.
    EXPECT_EQ(ReportRows(path(), "SELECT \"Port Number\" FROM PORTLOG"), QStringList{"2"});
}

struct BadNumber {
    const char *name;
    QString mailbox;
    bool stored;
};

// Blanks around a number and a minus sign are accepted, and 2147483647 is the largest 32-bit
// value. An empty string is refused rather than stored as NULL.
const BadNumber kMailboxes[] = {
    {"Plain", QStringLiteral("100"), true},
    {"Blanks", QStringLiteral(" 100 "), true},
    {"Negative", QStringLiteral("-5"), true},
    {"Largest", QStringLiteral("2147483647"), true},
    {"Letters", QStringLiteral("abc"), false},
    {"TrailingLetters", QStringLiteral("100x"), false},
    {"Empty", QString(), false},
    {"Beyond32Bits", QStringLiteral("2147483648"), false},
    {"Point", QStringLiteral("."), false},
};

class BadNumberTest : public ReportsDatabaseTest, public testing::WithParamInterface<BadNumber> {};

// Inside a run, the refused row is counted in FailedRows while the run itself still commits.
TEST_P(BadNumberTest, AMailboxIsStoredOnlyAsA32BitNumber)
{
    CMailboxCallTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    ASSERT_TRUE(table.BeginRun());
    EXPECT_EQ(table.AddRecord("a", "b", GetParam().mailbox, 1, 2, 3, 4, 5), GetParam().stored);
    EXPECT_EQ(table.FailedRows(), GetParam().stored ? 0 : 1);
    ASSERT_TRUE(table.EndRun(true));
    EXPECT_EQ(ReportRows(path(), "SELECT count(*) FROM MAILBOXCALL"), QStringList{GetParam().stored ? "1" : "0"});
}

INSTANTIATE_TEST_SUITE_P(Mailboxes, BadNumberTest, testing::ValuesIn(kMailboxes),
                         [](const testing::TestParamInfo<BadNumber> &info) { return info.param.name; });

TEST_F(ReportsDatabaseTest, ANumberBeyond32BitsIsRefused)
{
    CPortLogTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    // 99999999999 is beyond 32 bits and refused. -2147483648 is the smallest 32-bit value and
    // stored, so both ends of the range are inclusive.
    EXPECT_FALSE(table.AddRecord("a", "b", 1, 99999999999LL, 0, 0, 0));
    EXPECT_TRUE(table.AddRecord("a", "b", 1, -2147483648LL, 0, 0, 0));
    // Counted since the object was made, because no BeginRun reset it.
    EXPECT_EQ(table.FailedRows(), 1);
}

TEST_F(ReportsDatabaseTest, KeepNewestLeavesExactlyThatManyRows)
{
    CPortLogTable table(path(), CReportsDatabase::PurgeKeepNewest, 2);
    ASSERT_TRUE(table.EnsureTable());
    ASSERT_TRUE(table.AddRecord("a", "b", 1, 0, 0, 0, 0));
    // One row with two to keep: nothing is deleted.
    ASSERT_TRUE(table.PurgeTable());
    EXPECT_EQ(ReportRows(path(), "SELECT \"Port Number\" FROM PORTLOG"), QStringList{"1"});
    for (int port = 2; port <= 4; ++port)
        ASSERT_TRUE(table.AddRecord("a", "b", port, 0, 0, 0, 0));
    ASSERT_TRUE(table.PurgeTable());
    // Of four rows, the two added last stay.
    EXPECT_EQ(ReportRows(path(), "SELECT \"Port Number\" FROM PORTLOG"), (QStringList{"3", "4"}));
}

TEST_F(ReportsDatabaseTest, PurgingByAgeFailsOnTablesWithoutAStampAndDeletesNothing)
{
    // PORTLOG has no TIMESTAMP column, so purging by age can't run its statement.
    CPortLogTable table(path(), CReportsDatabase::PurgeOlderThan, 0);
    ASSERT_TRUE(table.EnsureTable());
    ASSERT_TRUE(table.AddRecord("a", "b", 1, 0, 0, 0, 0));
    EXPECT_FALSE(table.PurgeTable());
    // The failed purge deletes nothing.
    EXPECT_EQ(ReportRows(path(), "SELECT count(*) FROM PORTLOG"), QStringList{"1"});
}

// Each failure says what failed, in the words of the step, then why.
struct FailureText {
    const char *name;
    // Runs the step against a fresh path and returns LastError.
    QString (*fail)(const QString &path); // the LastError of a failing step
    const char *text;                       // "%1" stands for the path
};

const FailureText kFailureTexts[] = {
    {"OpeningAMissingFile",
     [](const QString &path) {
         CPortLogTable table(path, 1, 100);
         // 0 means no file; OpenDatabaseFile does not create one.
         EXPECT_EQ(table.OpenDatabaseFile(path), 0);
         return table.LastError();
     },
     "Couldn't open database--Exception: The report database %1 does not exist."},
    {"OpeningAFolder",
     [](const QString &path) {
         QDir().mkpath(path);
         CPortLogTable table(path, 1, 100);
         EXPECT_FALSE(table.EnsureTable());
         return table.LastError();
     },
     "Couldn't open database--Exception: The report database %1 can not be opened: it is a folder, not a "
     "regular file."},
    // SQLite opens its journal beside the database by name too.
    {"WritingWithAJournalThatIsANamedPipe",
     [](const QString &path) {
         CPortLogTable table(path, 1, 100);
         EXPECT_TRUE(table.EnsureTable());
         // Made after the table exists, so AddRecord is the first step to open the journal.
         FileKinds::Make(FileKinds::Kind::NamedPipe, path + "-journal");
         EXPECT_FALSE(table.AddRecord("a", "b", 1, 0, 0, 0, 0));
         // The pipe is left a pipe, not replaced by a regular file.
         EXPECT_TRUE(FileKinds::IsStill(FileKinds::Kind::NamedPipe, path + "-journal"));
         return table.LastError();
     },
     "Couldn't update new record--Exception: PORTLOG: unable to open database file: the file %1-journal can "
     "not "
     "be opened: it is a named pipe, not a regular file"},
    {"OpeningAnotherProgramsDatabase",
     [](const QString &path) {
         WriteAnotherProgramsDatabase(path);
         CPortLogTable table(path, 1, 100);
         EXPECT_FALSE(table.EnsureTable());
         return table.LastError();
     },
     "Couldn't open database--Exception: %1 is not a report database; it is not used."},
    {"OpeningAFileThatIsNoDatabase",
     [](const QString &path) {
         WriteNoDatabase(path);
         CPortLogTable table(path, 1, 100);
         EXPECT_FALSE(table.EnsureTable());
         return table.LastError();
     },
     "Couldn't open database--Exception: %1 is not a report database: file is not a database"},
    {"OpeningAFileCutShort",
     [](const QString &path) {
         MakeCutShortReportDatabase(path);
         CPortLogTable table(path, 1, 100);
         EXPECT_FALSE(table.EnsureTable());
         return table.LastError();
     },
     "Couldn't open database--Exception: %1 is damaged: database disk image is malformed"},
    {"CreatingOverAFile",
     [](const QString &path) {
         // Any existing file, even a sound SQLite one, makes CreateDatabaseFile refuse.
         ExecReportSql(path, "PRAGMA user_version = 1;");
         CPortLogTable table(path, 1, 100);
         EXPECT_FALSE(table.CreateDatabaseFile(path));
         return table.LastError();
     },
     "Couldn't create database--Exception: %1: the file exists."},
    {"StoringANumberBeyond32Bits",
     [](const QString &path) {
         CPortLogTable table(path, 1, 100);
         EXPECT_TRUE(table.EnsureTable());
         EXPECT_FALSE(table.AddRecord("a", "b", 1, 99999999999LL, 0, 0, 0));
         // The text names the column and quotes the refused value.
         return table.LastError();
     },
     "Couldn't assign value to new record's field--Exception: Number of Incoming Calls: \"99999999999\" is "
     "no 32-bit number."},
    {"PurgingByAgeWithoutAStamp",
     [](const QString &path) {
         CPortLogTable table(path, CReportsDatabase::PurgeOlderThan, 0);
         EXPECT_TRUE(table.EnsureTable());
         EXPECT_FALSE(table.PurgeTable());
         return table.LastError();
     },
     "Couldn't delete some records (ROOLBACK) --Exception: no such column: TIMESTAMP"},
};

// A report database that cannot be made where it is to be: the disk is full
// or has no inode left, or the folder may not be written in. The failure
// says which, nothing is left behind, and the tables can be made once the
// disk has room again.
class DatabaseOnADisk : public ReportsDatabaseTest, public testing::WithParamInterface<CSmallDisk::Obstacle> {};

TEST_P(DatabaseOnADisk, SaysWhyItCanNotBeMadeAndLeavesNothing)
{
    // A small disk in a subfolder of the test's folder, so the folder's cleanup removes it.
    CSmallDisk disk(m_folder.filePath("disk"));
    // Skipped where this platform or user can't set up the obstacle.
    if (!disk.CanBlock(GetParam()))
        GTEST_SKIP() << disk.Why().toStdString();
    const QString database = disk.Path() + "/Reports.MDB";
    ASSERT_TRUE(disk.Block(GetParam()));
    CPortLogTable table(database, 1, 100);
    EXPECT_FALSE(table.EnsureTable());
    // Unblocked before checking, so the folder can be cleaned up even when a check fails.
    disk.Unblock();
    // SQLite says a full disk in its own words; a file it could not make,
    // it does not say why.
    const QString why = GetParam() == CSmallDisk::Obstacle::Full
                            ? database + ": database or disk is full"
                            : database + ": unable to open database file: the file " + database +
                                  " can not be made: " + CSmallDisk::Reason(GetParam());
    EXPECT_EQ(table.LastError(), "Couldn't create database--Exception: " + why) << table.LastError().toStdString();
    // Nothing named after the database is left, journals and hidden files included.
    EXPECT_EQ(QDir(disk.Path()).entryList({"Reports.MDB*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Disks, DatabaseOnADisk,
                         testing::Values(CSmallDisk::Obstacle::Full, CSmallDisk::Obstacle::NoInode,
                                         CSmallDisk::Obstacle::NoPermission));

class FailureTextTest : public ReportsDatabaseTest, public testing::WithParamInterface<FailureText> {};

TEST_P(FailureTextTest, SaysWhatFailedAndWhy)
{
    // "%1" in each expected text is replaced by the path before comparing.
    EXPECT_EQ(GetParam().fail(path()).toStdString(), QString::fromUtf8(GetParam().text).arg(path()).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Steps, FailureTextTest, testing::ValuesIn(kFailureTexts),
                         [](const testing::TestParamInfo<FailureText> &info) { return info.param.name; });

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // An empty QByteArray when the file can't be opened, so a missing file compares as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A report database its owner made read-only: a run refuses it with its name
// and why, root too (whom SQLite would let write it), and leaves its bytes
// and mode; a window that only looks still reads it.
TEST_F(ReportsDatabaseTest, AReadOnlyFileIsReadButNeitherWrittenNorMadeWritableByARun)
{
    {
        // PurgeAll, so a run that got the file open would empty PORTLOG.
        CPortLogTable table(path(), CReportsDatabase::PurgeAll, 0);
        ASSERT_TRUE(table.EnsureTable());
        ASSERT_TRUE(table.AddRecord("a", "b", 1, 0, 0, 0, 0));
    }
    // Read-only for everyone: mode 0444.
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = bytesOf(path());

    CPortLogTable run(path(), CReportsDatabase::PurgeAll, 0);
    // Refused even where SQLite would let the user write, as for root.
    EXPECT_FALSE(run.EnsureTable());
    EXPECT_FALSE(run.IsOpen());
    EXPECT_EQ(run.LastError(), "Couldn't open database--Exception: The report database " + path() +
                                   " can not be written: it is read-only.");
    EXPECT_EQ(bytesOf(path()), before);
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &status), 0);
    // The mode is still 0444: the run did not make the file writable.
    EXPECT_EQ(status.st_mode & 07777, 0444u);
    EXPECT_EQ(QDir(m_folder.path()).entryList({"Reports.MDB*"}, QDir::AllEntries | QDir::Hidden),
              QStringList{"Reports.MDB"});

    CPortLogTable window(path(), CReportsDatabase::PurgeAll, 0);
    CReportsDatabase::Opening looking;
    looking.rebuild = false;
    // An opening that only looks reads the read-only file and succeeds.
    EXPECT_TRUE(window.EnsureTable({}, looking)) << window.LastError().toStdString();
    EXPECT_EQ(ReportRows(path(), "SELECT count(*) FROM PORTLOG"), QStringList{"1"});
    EXPECT_EQ(bytesOf(path()), before);
}

// What stands in the place of the database's journal and is no file: the
// failure names the journal and why, never calls the database foreign, and
// both stay as they were.
class JournalInItsPlace : public ReportsDatabaseTest, public testing::WithParamInterface<FileKinds::Kind> {};

TEST_P(JournalInItsPlace, IsNamedWithWhyAndBothStay)
{
    {
        CPortLogTable table(path(), 1, 100);
        ASSERT_TRUE(table.EnsureTable());
    }
    const QByteArray before = bytesOf(path());
    const QString journal = path() + "-journal";
    // Put in the journal's place after the object that made the database is gone.
    ASSERT_TRUE(FileKinds::Make(GetParam(), journal));

    CPortLogTable table(path(), 1, 100);
    EXPECT_FALSE(table.EnsureTable());
    // The text says the database can't be read and why the journal can't be opened, instead of
    // calling the file foreign.
    EXPECT_EQ(table.LastError(), "Couldn't open database--Exception: " + path() +
                                     " can not be read: the file " + journal +
                                     " can not be opened: " + FileKinds::Reason(GetParam()));
    EXPECT_EQ(bytesOf(path()), before);
    // The journal's place is still the same kind of thing it was made as, not removed or replaced.
    EXPECT_TRUE(FileKinds::IsStill(GetParam(), journal));
}

INSTANTIATE_TEST_SUITE_P(Kinds, JournalInItsPlace,
                         testing::Values(FileKinds::Kind::NamedPipe, FileKinds::Kind::Device,
                                         FileKinds::Kind::Folder));

} // namespace
