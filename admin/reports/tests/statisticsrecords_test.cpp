// The table refill of the statistics runs: what lands in which column, the
// Mailbox Info run pairing its two replies by mailbox, the system row of an
// empty reply, replies that are no lists, records that cannot be read, and
// counted refusals.
#include "admin/reports/db/allportlogtable.h"
#include "admin/reports/db/grouplogtable.h"
#include "admin/reports/db/mailboxcalltable.h"
#include "admin/reports/db/mailboxinfotable.h"
#include "admin/reports/db/mailboxusagetable.h"
#include "admin/reports/db/portlogtable.h"
#include "admin/reports/db/systeminfotable.h"
#include "admin/reports/db/tests/reportrows.h"
#include "admin/reports/statisticsrecords.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Fixture for the refill tests: each test builds its own table in a fresh temporary folder. It
// sets the process time zone, so the stored log-on times come out the same on every machine.
class StatisticsRecordsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The log-on times below are built as UTC seconds and expected as "1/2/2001 12:30pm".
        // Setting TZ to UTC and rereading it with tzset makes a machine in any zone print that
        // same clock time.
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    // The database file lives inside the temporary folder, so it is gone with the folder when the
    // fixture ends.
    QString path() const { return m_folder.filePath("Reports.MDB"); }

    QTemporaryDir m_folder;
    // The last two texts are the period that every statistics row ends with, as in
    // "...|3/1/2001|3/15/2001".
    const ReportDateRange m_range{"00 1 2 2001", "-1", "3/1/2001", "3/15/2001"};
};

TEST_F(StatisticsRecordsTest, PortRowsCarryTheirFiguresAndThePeriod)
{
    CPortLogTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    ReportFill fill;
    // Fields missing from a record are stored as 0, and a figure inside blanks and braces, as "{
    // 17 }", reads as 17. So Port 2 becomes 2|17|0|0|0, and Port 1 keeps 5|6|120|0 in the order
    // in, out, busy, out of service.
    ASSERT_TRUE(CStatisticsRecords::PortStatistics(
        table, "{Port 1 p_cnt_in 5 p_cnt_out 6 p_t_busy 120 p_c_outofsvc 0} {Port 2 p_cnt_in { 17 }}",
        m_range, fill));
    EXPECT_EQ(fill.stored, 2);
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM PORTLOG"),
              (QStringList{"1|5|6|120|0|3/1/2001|3/15/2001", "2|17|0|0|0|3/1/2001|3/15/2001"}));
}

// A record that cannot be read (no list, an odd number of elements, a
// number that is none, a busy list that is no list of numbers) is not
// stored as a row of defaults: it is counted and named, the others stored.
struct UnreadableRecord {
    // Used both as the suffix of the test's name and by PrintTo, so a failing case is reported by
    // this word.
    const char *name;
    // Refills the table of the database at a path with a reply.
    std::function<bool(const QString &, const QString &, ReportFill &)> refill;
    // Name of the table that the test reads back with SELECT *.
    const char *table;
    const char *reply;
    // Rows expected after the run: those of the readable records only, in reply order.
    QStringList stored;
    // Text of the bad record as the fill names it: the record without its outer braces.
    QString first;
    QString fault;
};

// Lets gtest print a case by its name rather than dumping the struct with its std::function.
void PrintTo(const UnreadableRecord &c, std::ostream *out)
{
    *out << c.name;
}

class StatisticsUnreadableRecord : public StatisticsRecordsTest,
                                   public testing::WithParamInterface<UnreadableRecord> {};

// Every case puts its bad record second, so the fill must name "entry 2": entries are counted from
// 1.
TEST_P(StatisticsUnreadableRecord, IsNamedAndLeftOutAndTheOthersAreStored)
{
    const UnreadableRecord &c = GetParam();
    ReportFill fill;
    // The run still succeeds: one bad record neither fails the refill nor stops the records after
    // it.
    ASSERT_TRUE(c.refill(path(), QString::fromUtf8(c.reply), fill));
    EXPECT_EQ(fill.unreadableRecords, 1);
    ASSERT_TRUE(fill.firstUnreadableRecord);
    EXPECT_EQ(fill.firstUnreadableRecord->Part(), "entry 2");
    EXPECT_EQ(fill.firstUnreadableRecord->Text(), c.first);
    EXPECT_EQ(fill.firstUnreadableRecord->Fault(), c.fault);
    EXPECT_EQ(fill.stored, c.stored.size());
    EXPECT_EQ(ReportRows(path(), (QByteArray("SELECT * FROM ") + c.table).constData()), c.stored);
}

// The lambdas made by refillOf run outside the fixture and cannot see m_range, so they use this
// constant with the same four texts.
const ReportDateRange kRange{QStringLiteral("00 1 2 2001"), QStringLiteral("-1"), QStringLiteral("3/1/2001"),
                             QStringLiteral("3/15/2001")};

// Turns each CStatisticsRecords refill, whatever its table type, into one signature, so cases on
// different tables share one Values list. The check on EnsureTable is EXPECT, not ASSERT, because
// gtest's ASSERT macros need a function returning void, and this lambda returns bool.
template <typename Table>
std::function<bool(const QString &, const QString &, ReportFill &)>
refillOf(bool (*refill)(Table &, const QString &, const ReportDateRange &, ReportFill &))
{
    return [refill](const QString &path, const QString &reply, ReportFill &fill) {
        Table table(path, 1, 100);
        EXPECT_TRUE(table.EnsureTable());
        return refill(table, reply, kRange, fill);
    };
}

// Traced: "Port {2} x" holds three elements, so it cannot pair into names and values (OddPairs).
// "{tot_in}" has a name with no value. All-ports rows are labelled "Group 1", with each record's
// figures in its own row. A mailbox without &Ext stores "." in that column and 0 for the missing
// figures.
INSTANTIATE_TEST_SUITE_P(
    Runs, StatisticsUnreadableRecord,
    testing::Values(UnreadableRecord{"PortNotAList",
                                     refillOf(&CStatisticsRecords::PortStatistics),
                                     "PORTLOG",
                                     "{Port 1} {Port {2} x} {Port 3}",
                                     {"1|0|0|0|0|3/1/2001|3/15/2001", "3|0|0|0|0|3/1/2001|3/15/2001"},
                                     "Port {2} x",
                                     TclFault::OddPairs()},
                    UnreadableRecord{"PortNoNumber",
                                     refillOf(&CStatisticsRecords::PortStatistics),
                                     "PORTLOG",
                                     "{Port 1} {Port 2 p_t_busy 12x} {Port 3}",
                                     {"1|0|0|0|0|3/1/2001|3/15/2001", "3|0|0|0|0|3/1/2001|3/15/2001"},
                                     "Port 2 p_t_busy 12x",
                                     "holds p_t_busy {12x}, which is not a number"},
                    UnreadableRecord{"GroupBusyListOfNoNumbers",
                                     refillOf(&CStatisticsRecords::PortGroupStatistics),
                                     "GROUPLOG",
                                     "{Group A tot_in 1} {Group B s_t_simbsy {5 x}} {Group C}",
                                     {"A|.|1|0|3/1/2001|3/15/2001", "C|.|0|0|3/1/2001|3/15/2001"},
                                     "Group B s_t_simbsy {5 x}",
                                     "holds s_t_simbsy {5 x}, which is not a list of numbers"},
                    UnreadableRecord{"AllPortsOddRecord",
                                     refillOf(&CStatisticsRecords::AllPortStatistics),
                                     "ALLPORTLOG",
                                     "{tot_in 4} {tot_in} {tot_out 2}",
                                     {"Group 1|4|0|0|3/1/2001|3/15/2001", "Group 1|0|2|0|3/1/2001|3/15/2001"},
                                     "tot_in",
                                     TclFault::OddPairs()},
                    UnreadableRecord{"CallingNoNumber",
                                     refillOf(&CStatisticsRecords::MailboxCalling),
                                     "MAILBOXCALL",
                                     "{Mailbox 100} {Mailbox 101 m_c_busy many} {Mailbox 102}",
                                     {"100|0|0|0|0|0|3/1/2001|3/15/2001", "102|0|0|0|0|0|3/1/2001|3/15/2001"},
                                     "Mailbox 101 m_c_busy many",
                                     "holds m_c_busy {many}, which is not a number"},
                    UnreadableRecord{"UsageNoNumber",
                                     refillOf(&CStatisticsRecords::MailboxUsage),
                                     "MAILBOXUSAGE",
                                     "{Mailbox 100} {Mailbox 101 m_t_login -} {Mailbox 102}",
                                     {"100|.|0|0|3/1/2001|3/15/2001", "102|.|0|0|3/1/2001|3/15/2001"},
                                     "Mailbox 101 m_t_login -",
                                     "holds m_t_login {-}, which is not a number"}),
    [](const testing::TestParamInfo<UnreadableRecord> &info) { return std::string(info.param.name); });

// A refill replaces the table's rows rather than adding to them. An empty reply is an empty list,
// so it succeeds, stores 0 rows and leaves the table empty.
TEST_F(StatisticsRecordsTest, ARefilledTableHoldsTheLastRunOnly)
{
    CPortLogTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    ReportFill fill;
    ASSERT_TRUE(CStatisticsRecords::PortStatistics(table, "{Port 1} {Port 2}", m_range, fill));
    ReportFill second;
    ASSERT_TRUE(CStatisticsRecords::PortStatistics(table, "", m_range, second));
    EXPECT_EQ(second.stored, 0);
    EXPECT_TRUE(ReportRows(path(), "SELECT * FROM PORTLOG").isEmpty());
}

// "{Port 2" has an unbalanced brace, so the reply does not parse. The run fails with an error
// text, and the rows of the previous run stay. The table is only emptied once the reply has been
// read as a list.
TEST_F(StatisticsRecordsTest, AReplyThatIsNoListStoresNothingAndKeepsTheLastRun)
{
    CPortLogTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    ReportFill fill;
    ASSERT_TRUE(CStatisticsRecords::PortStatistics(table, "{Port 1}", m_range, fill));
    ReportFill broken;
    EXPECT_FALSE(CStatisticsRecords::PortStatistics(table, "{Port 2", m_range, broken));
    EXPECT_FALSE(broken.error.isEmpty());
    EXPECT_EQ(ReportRows(path(), "SELECT \"Port Number\" FROM PORTLOG"), QStringList{"1"});
}

// 99999999999 is larger than 2147483647. That row is counted as failed, not stored, and Ports 1
// and 3 are still stored.
TEST_F(StatisticsRecordsTest, RowsWithNumbersBeyond32BitsAreCountedAndTheOthersStored)
{
    CPortLogTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    ReportFill fill;
    ASSERT_TRUE(CStatisticsRecords::PortStatistics(table, "{Port 1} {Port 2 p_cnt_in 99999999999} {Port 3}", m_range,
                                                   fill));
    EXPECT_EQ(fill.stored, 2);
    EXPECT_EQ(fill.failed, 1);
    EXPECT_EQ(ReportRows(path(), "SELECT \"Port Number\" FROM PORTLOG"), (QStringList{"1", "3"}));
}

// MailboxInfo takes no date range, and its rows follow the order of the info reply. Traced: 102's
// log-on prints as a time. 100's log-on of 0 and 101's absent log-on both store NEVER. Empty texts
// such as &Name2 {} store ".". Mailbox 900, which has only a log-on, gets no row.
TEST_F(StatisticsRecordsTest, MailboxInfoPairsTheRepliesByMailbox)
{
    CMailboxInfoTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    // Seconds since the epoch for 12:30 UTC on 1/2/2001; with TZ set to UTC this prints back as
    // 12:30pm.
    const qint64 noon = QDateTime(QDate(2001, 1, 2), QTime(12, 30), Qt::UTC).toSecsSinceEpoch();
    const QString info = "{Mailbox 100 &Name1 Ann &Name2 {} m_cos 10 m_namerec yes &SAC_was_not_changed 1 "
                         "Creation_Time 3/1/2001 &Comment {}} {Mailbox 101 &Name1 Bob} {Mailbox 102}";
    // Another order, one box fewer, one box more.
    const QString logons = QStringLiteral("{Mailbox 102 Last_Logon %1} {Mailbox 100 Last_Logon 0} {Mailbox 900 "
                                          "Last_Logon 5}")
                               .arg(noon);
    ReportFill fill;
    ASSERT_TRUE(CStatisticsRecords::MailboxInfo(table, info, logons, fill));
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM MAILBOXINFO"),
              (QStringList{"100|Ann|.|10|yes|1|3/1/2001|NEVER|.", "101|Bob|.|.|.|.|.|NEVER|.",
                           "102|.|.|.|.|.|.|1/2/2001 12:30pm|."}));
}

// Blanks around a mailbox number do not stop pairing: "{ 103}" meets "{103 }". "10x" is no mailbox
// number, so that box counts as failed and its log-on is ignored. Mailbox 104's unreadable log-on
// leaves 104 out and names it by its place in the info reply, entry 3, though it is second in the
// log-on reply. The non-ASCII name is stored as sent.
TEST_F(StatisticsRecordsTest, MailboxInfoPairsAcrossBlanksRefusesABadNumberAndKeepsTextsAsSent)
{
    CMailboxInfoTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    const qint64 noon = QDateTime(QDate(2001, 1, 2), QTime(12, 30), Qt::UTC).toSecsSinceEpoch();
    const QString info = QStringLiteral(
        "{Mailbox { 103} &Name1 Zo\u00eb} {Mailbox 10x &Name1 Bad} {Mailbox 104} {Mailbox 105}");
    // A log-on that is no time is none the box can be said to have.
    const QString logons = QStringLiteral("{Mailbox {103 } Last_Logon %1} {Mailbox 104 Last_Logon junk} "
                                          "{Mailbox 10x Last_Logon 5}")
                               .arg(noon);
    ReportFill fill;
    ASSERT_TRUE(CStatisticsRecords::MailboxInfo(table, info, logons, fill));
    EXPECT_EQ(fill.stored, 2);
    EXPECT_EQ(fill.failed, 1);
    EXPECT_EQ(fill.unreadableRecords, 1);
    ASSERT_TRUE(fill.firstUnreadableRecord);
    EXPECT_EQ(fill.firstUnreadableRecord->Part(), "entry 3");
    EXPECT_EQ(fill.firstUnreadableRecord->Fault(), "holds Last_Logon {junk}, which is not a number");
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM MAILBOXINFO"),
              (QStringList{QStringLiteral("103|Zo\u00eb|.|.|.|.|.|1/2/2001 12:30pm|."),
                           "105|.|.|.|.|.|.|NEVER|."}));
}

// m_t_login 125 is stored as 2, the whole minutes in it; the leftover is dropped. The access count
// is stored unchanged.
TEST_F(StatisticsRecordsTest, UsageStoresWholeMinutesAndTheAccessCount)
{
    CMailboxUsageTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    ReportFill fill;
    ASSERT_TRUE(CStatisticsRecords::MailboxUsage(table, "{Mailbox 100 &Ext 201 m_t_login 125 m_c_accessed 9}",
                                                 m_range, fill));
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM MAILBOXUSAGE"), QStringList{"100|201|2|9|3/1/2001|3/15/2001"});
}

// Besides the system record, the three other replies are only counted. Traced to the row: the 37
// entries of the last reply land in the third column, the 2 of the third reply in the sixth and
// the 4 of the second reply in the seventh. The empty m_pbx and m_stime store "None", and the
// other texts are kept as sent, "2 GB" included.
TEST_F(StatisticsRecordsTest, SystemInformationCountsTheOtherReplies)
{
    CSystemInfoTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    ReportFill fill;
    ASSERT_TRUE(CStatisticsRecords::SystemInformation(
        table, "{m_version 5.2 m_pbx {} m_dspace {2 GB} m_nvports 24 m_dtime now m_starttime then m_stime {}}",
        "{Mailbox 1} {Mailbox 2} {Mailbox 3} {Mailbox 4}", "{Mailbox 5} {Mailbox 6}",
        QStringList(37, "{Mailbox 7}").join(' '), fill));
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM SYSTEMINFO"), QStringList{"5.2|None|37|2 GB|24|2|4|now|then|None"});
}

// Unlike the per-record runs, the single system record cannot be skipped. A name without a value,
// or a port count that is no number, is reported as an unreadable reply at entry 1. The run fails,
// and the 24 stored by the first run stays.
TEST_F(StatisticsRecordsTest, ASystemRecordThatCannotBeReadStoresNothingAndKeepsTheLastRun)
{
    CSystemInfoTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    ReportFill fill;
    ASSERT_TRUE(CStatisticsRecords::SystemInformation(table, "{m_nvports 24}", "", "", "", fill));
    for (const char *system : {"{m_nvports}", "{m_nvports lots}"}) {
        ReportFill broken;
        EXPECT_FALSE(CStatisticsRecords::SystemInformation(table, system, "", "", "", broken)) << system;
        ASSERT_TRUE(broken.unreadableReply) << system;
        EXPECT_EQ(broken.unreadableReply->Part(), "entry 1");
        EXPECT_EQ(ReportRows(path(), "SELECT \"Voice Ports\" FROM SYSTEMINFO"), QStringList{"24"});
    }
}

// Even an empty system reply stores one row: the missing texts are ".", the PBX and start-time
// columns are "None", and every count is 0.
TEST_F(StatisticsRecordsTest, AnEmptySystemReplyStoresASystemThatToldNothing)
{
    CSystemInfoTable table(path(), 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    ReportFill fill;
    ASSERT_TRUE(CStatisticsRecords::SystemInformation(table, "", "", "", "", fill));
    EXPECT_EQ(ReportRows(path(), "SELECT * FROM SYSTEMINFO"), QStringList{".|None|0|.|0|0|0|.|.|None"});
}

} // namespace
