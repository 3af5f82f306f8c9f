// The table classes: which column each AddRecord argument lands in, the busy
// rows of the group tables, the numbered columns of the template reports and
// the purge of two-table classes.
#include "admin/reports/db/allportlogtable.h"
#include "admin/reports/db/grouplogtable.h"
#include "admin/reports/db/mailboxinfotable.h"
#include "admin/reports/db/mailboxmessagetable.h"
#include "admin/reports/db/mailboxusagetable.h"
#include "admin/reports/db/option2logtable.h"
#include "admin/reports/db/systeminfotable.h"
#include "admin/reports/db/tests/reportrows.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

// A NULL field is told apart from an empty one here.
class ReportTablesTest : public testing::Test {
protected:
    // A folder that could not be made stops the test here, before any table class is handed a path
    // inside it.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    // Every table object in one test gets this same file, so both tables of a class and the tables
    // of different classes land in one database, fresh for each test.
    QString path() const { return m_folder.filePath(QStringLiteral("Reports.MDB")); }

    QTemporaryDir m_folder;
};

TEST_F(ReportTablesTest, AGroupStoresOneBusyRowPerElementBeforeItsSummary)
{
    CGroupLogTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    ASSERT_TRUE(table.AddRecord("3/1/2001", "3/15/2001", "G", "1-4", 10, 20, {5, 0, 12}));
    // Each busy value gets its own row holding the rowid, the value, the group name and the
    // value's index in the list (0, 1, 2), so {5, 0, 12} gives three rows and a zero is stored
    // rather than skipped.
    EXPECT_EQ(ReportRows(path(), "SELECT rowid, * FROM GROUPBUSYLOG"), (QStringList{"1|5|G|0", "2|0|G|1", "3|12|G|2"}));
    // The summary row puts the group and the "1-4" text first, then 10 and 20, and the two dates
    // that came first in AddRecord's arguments last.
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM GROUPLOG"), QStringList{"G|1-4|10|20|3/1/2001|3/15/2001"});
}

TEST_F(ReportTablesTest, AnEmptyBusyListStoresTheSummaryAlone)
{
    CGroupLogTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    ASSERT_TRUE(table.AddRecord("a", "b", "G", "1", 1, 2, {}));
    // An empty list adds no busy row, yet the summary is still stored, once.
    EXPECT_TRUE(ReportRows(path(), "SELECT * FROM GROUPBUSYLOG").isEmpty());
    EXPECT_EQ(ReportRows(path(), "SELECT count(*) FROM GROUPLOG"), QStringList{"1"});
}

TEST_F(ReportTablesTest, ARefusedBusyRowTakesTheWholeRecordWithIt)
{
    CGroupLogTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    // 99999999999 is beyond what a 32-bit int holds; this busy row is refused, AddRecord answers
    // false and FailedRows counts the whole record as a single failure.
    EXPECT_FALSE(table.AddRecord("a", "b", "G", "1", 1, 2, {5, 99999999999LL}));
    EXPECT_EQ(table.FailedRows(), 1);
    // UNION ALL yields one count per table, in order; both being zero shows that the busy row for
    // 5, added before the refused one, did not stay either.
    EXPECT_EQ(ReportRows(path(), "SELECT count(*) FROM GROUPBUSYLOG UNION ALL SELECT count(*) FROM GROUPLOG"),
              (QStringList{"0", "0"}));
}

TEST_F(ReportTablesTest, AllPortsAreStoredAsGroupOne)
{
    CAllPortLogTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    // The "Sales" argument appears in neither table: the summary and both busy rows carry "Group
    // 1" instead.
    ASSERT_TRUE(table.AddRecord("a", "b", "Sales", 1, 2, 3, {7, 8}));
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM ALLPORTLOG"), QStringList{"Group 1|1|2|3|a|b"});
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM BUSYLOG"), (QStringList{"7|Group 1|0", "8|Group 1|1"}));
}

TEST_F(ReportTablesTest, PurgingEmptiesBothTablesOfAClass)
{
    CAllPortLogTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    ASSERT_TRUE(table.AddRecord("a", "b", "Sales", 1, 2, 3, {7, 8}));
    // One PurgeTable call empties the summary table and the busy table together.
    ASSERT_TRUE(table.PurgeTable());
    EXPECT_EQ(ReportRows(path(), "SELECT count(*) FROM ALLPORTLOG UNION ALL SELECT count(*) FROM BUSYLOG"),
              (QStringList{"0", "0"}));
}

TEST_F(ReportTablesTest, TemplateRowsFillTheNumberedColumns)
{
    COption2LogTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    // Entries 2 to 9 stay default-constructed; only the count passed to AddRecord decides how many
    // entries are read.
    std::array<ReportColumnValue, 10> records;
    records[0] = {"Mailbox Number", "100", "Mailbox"};
    records[1] = {"Name1", "Ann 50%", "&Name1"};
    // With a count of 2, the second member of each entry fills the first two numbered columns, and
    // the other nine columns of the row stay NULL.
    ASSERT_TRUE(table.AddRecord(2, records));
    ASSERT_TRUE(table.AddFieldNameRecord(2, records));
    // A count of 0 still adds a row, all NULL, while 11, one more than the array's ten entries, is
    // refused and adds no row.
    ASSERT_TRUE(table.AddRecord(0, records));
    EXPECT_FALSE(table.AddRecord(11, records));
    // "Ann 50%" comes back unchanged, percent sign included.
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM OPTION2LOG"),
              (QStringList{"100|Ann 50%|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                           "<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"}));
    // AddFieldNameRecord writes the first member of each entry, the field name, into Name1 onward;
    // Name3 stays NULL because only two were counted.
    EXPECT_EQ(ReportRows(path(), "SELECT Name1, Name2, Name3 FROM FIELDNAMELOG"), QStringList{"Mailbox Number|Name1|<null>"});
}

TEST_F(ReportTablesTest, EachClassPutsItsArgumentsInItsColumns)
{
    CMailboxInfoTable info(path(), 1, 100);
    CMailboxMessageTable message(path(), 1, 100);
    CMailboxUsageTable usage(path(), 1, 100);
    CSystemInfoTable system(path(), 1, 100);
    // Every table is ensured before any record is added, all in the one shared file.
    for (CReportsDatabase *table : std::initializer_list<CReportsDatabase *>{&info, &message, &usage, &system})
        ASSERT_TRUE(table->EnsureTable());
    ASSERT_TRUE(info.AddRecord("100", "Ann", "Lee", "10", "yes", "1", "3/1/2001", "NEVER", "desk"));
    ASSERT_TRUE(message.AddRecord("100", 1, 2, 3, 4, 5, "3/1/2001", 6, 7));
    // As with the log tables, the two date texts "a" and "b" land in the last two columns.
    ASSERT_TRUE(usage.AddRecord("a", "b", "100", "201", 2, 9));
    ASSERT_TRUE(system.AddRecord("5.1", "None", "2 GB", 24, 37, 2, "4", "now", "then", "None"));
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM MAILBOXINFO"), QStringList{"100|Ann|Lee|10|yes|1|3/1/2001|NEVER|desk"});
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM MAILBOXMESSAGE"), QStringList{"100|1|2|3|4|5|3/1/2001|6|7"});
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM MAILBOXUSAGE"), QStringList{"100|201|2|9|a|b"});
    // SYSTEMINFO does not follow argument order: 37, the fifth argument, is stored third, ahead of
    // "2 GB" and 24.
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM SYSTEMINFO"), QStringList{"5.1|None|37|2 GB|24|2|4|now|then|None"});
    // Beyond the text, the storage class is checked: "Voice Ports" holds text and "Total
    // Mailboxes" holds an integer.
    EXPECT_EQ(ReportRows(path(), "SELECT typeof(\"Voice Ports\"), typeof(\"Total Mailboxes\") FROM SYSTEMINFO"),
              QStringList{"text|integer"});
}

} // namespace
