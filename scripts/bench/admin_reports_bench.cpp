// The report runs' table refill. Filling 100 000 port rows of a statistics
// table from a reply must reach at least half the speed of the sqlite3 shell
// importing the same rows from a CSV file (speed_vs_shell >= 0.5); storing a
// 10 000-box Mailbox Info reply (split, paired by mailbox, stored) must stay
// within 2 times a bare split plus insert of the same reply (time_vs_bare).
#include "admin/reports/db/mailboxinfotable.h"
#include "admin/reports/db/portlogtable.h"
#include "admin/reports/statisticsrecords.h"
#include "admin/tcl/tcllist.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>

namespace {

// Sizes of the two generated replies: ports run 1 through kPorts and boxes run 1000 through 1000 +
// kBoxes - 1, so every stored count check below compares against these constants.
constexpr int kPorts = 100000;
constexpr int kBoxes = 10000;
// Passed to PortStatistics with every port reply; its last two fields are the same two dates that
// portCsv writes as the last two columns of every CSV row.
const ReportDateRange kRange{"00 1 2 2001", "-1", "3/1/2001", "3/15/2001"};

// Builds kPorts braced records of name/value pairs in one string; port 501, for example, gives
// p_cnt_in 1, p_cnt_out 11, p_t_busy 501 and p_c_outofsvc 1.
QString portReply()
{
    QString reply;
    for (int port = 1; port <= kPorts; ++port)
        reply += QStringLiteral("{Port %1 p_cnt_in %2 p_cnt_out %3 p_t_busy %4 p_c_outofsvc %5} ")
                     .arg(port)
                     .arg(port % 500)
                     .arg(port % 70)
                     .arg(port % 5000)
                     .arg(port % 2);
    return reply;
}

// Writes the same values as portReply in the same order, one line per port, so the shell imports
// the rows the fill stores; port 1 gives "1,1,1,1,1,3/1/2001,3/15/2001".
QByteArray portCsv()
{
    QByteArray csv;
    for (int port = 1; port <= kPorts; ++port)
        csv += QStringLiteral("%1,%2,%3,%4,%5,3/1/2001,3/15/2001\n")
                   .arg(port)
                   .arg(port % 500)
                   .arg(port % 70)
                   .arg(port % 5000)
                   .arg(port % 2)
                   .toUtf8();
    return csv;
}

// Each record splits into 16 elements with the values at the odd places 1, 3, ..., 15, which
// bareSplitInsert reads by position.
QString infoReply()
{
    QString reply;
    for (int box = 1000; box < 1000 + kBoxes; ++box)
        reply += QStringLiteral("{Mailbox %1 &Name1 Name%1 &Name2 Family m_cos 10 m_namerec yes "
                                "&SAC_was_not_changed no Creation_Time 1/5/2026 &Comment {Desk %1}} ")
                     .arg(box);
    return reply;
}

// Box 1000 + kBoxes - 1 comes first, so the two replies can only be matched by mailbox; a box
// divisible by 3 gets 0, so box 1002 gets 0 and box 1001 gets 1765001001.
QString logonReply()
{
    QString reply;
    // The other reply lists the boxes in another order.
    for (int box = 1000 + kBoxes - 1; box >= 1000; --box)
        reply += QStringLiteral("{Mailbox %1 Last_Logon %2} ").arg(box).arg(box % 3 ? 1765000000 + box : 0);
    return reply;
}

double seconds(const std::function<void()> &run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The database is deleted and its table recreated on every call, so each of the three imports
// starts from an empty table; the inner block destroys the table object before the shell opens the
// file.
double shellImport(const QTemporaryDir &folder, const QByteArray &csv)
{
    const QString database = folder.filePath("shell.db");
    QFile::remove(database);
    {
        CPortLogTable table(database, 1, 100);
        table.EnsureTable();
    }
    QFile file(folder.filePath("ports.csv"));
    file.open(QIODevice::WriteOnly);
    file.write(csv);
    file.close();
    // Only the shell process is timed, including its start-up; writing the CSV happens before the
    // clock starts.
    return seconds([&] {
        QProcess shell;
        shell.start("sqlite3", {database, ".import --csv " + file.fileName() + " PORTLOG"});
        shell.waitForFinished(-1);
    });
}

void PortTableFill(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString reply = portReply();
    const QByteArray csv = portCsv();
    // Starting at 1e9 lets the first measured run replace it, and the best of three shell imports
    // is kept.
    double shell = 1e9;
    for (int i = 0; i < 3; ++i)
        shell = std::min(shell, shellImport(folder, csv));
    CPortLogTable table(folder.filePath("Reports.MDB"), 1, 100);
    table.EnsureTable();
    double fill = 1e9;
    for (auto _ : state) {
        ReportFill result;
        fill = std::min(fill,
                        seconds([&] { CStatisticsRecords::PortStatistics(table, reply, kRange, result); }));
        // A short count means the fill dropped or rejected rows, so the speed figures below would
        // not describe a full fill.
        if (result.stored != kPorts)
            state.SkipWithError("not every row was stored");
    }
    state.counters["rows_per_s"] = kPorts / fill;
    state.counters["shell_rows_per_s"] = kPorts / shell;
    // Shell time over fill time: a 0.2 s import against a 0.4 s fill gives 0.5, exactly the
    // required minimum.
    state.counters["speed_vs_shell"] = shell / fill;
}
BENCHMARK(PortTableFill)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: split both replies and insert every record's nine values
// with one prepared statement in one transaction, taking the fields by
// their places and the log-on reply's records in reverse order (as the
// benchmark lists them); nothing is looked up by name or checked.
bool bareSplitInsert(const QString &path, const QString &info, const QString &logons)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // One statement string opens the transaction and empties the table, so each of the three
    // baseline runs inserts all kBoxes rows into an empty table.
    sqlite3_exec(db, "BEGIN; DELETE FROM MAILBOXINFO", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO MAILBOXINFO (Mailbox, Name1, Name2, COS, [Name Record], [Default Security Code], "
        "[Mailbox Creation], [Last Log On], [Mailbox Comment]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &insert, nullptr);
    if (!insert) {
        sqlite3_close(db);
        return false;
    }
    const CTclList splitter;
    // The bench's own replies are well-formed lists.
    const CTclElements records = *splitter.Split(info.toUtf8());
    const CTclElements logonRecords = *splitter.Split(logons.toUtf8());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const CTclElements pairs = *splitter.Split(records.at(i).toByteArray());
        // Record i of the info reply pairs with record kBoxes - 1 - i of the reversed log-on
        // reply: i = 0 is box 1000 in both.
        const CTclElements logon = *splitter.Split(logonRecords.at(records.size() - 1 - i).toByteArray());
        sqlite3_bind_int64(insert, 1, pairs.at(1).toByteArray().toLongLong());
        // Column c takes pairs element 2c - 1: column 2 takes element 3, the Name1 value, and
        // column 7 takes element 13, the Creation_Time value.
        for (int column = 2; column <= 7; ++column)
            sqlite3_bind_text(insert, column, pairs.at(2 * column - 1).data(),
                              int(pairs.at(2 * column - 1).size()), SQLITE_TRANSIENT);
        // Element 3 of a log-on record is the Last_Logon value; element 15 of an info record is
        // the braced comment.
        sqlite3_bind_text(insert, 8, logon.at(3).data(), int(logon.at(3).size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 9, pairs.at(15).data(), int(pairs.at(15).size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The step results are not checked, so only the commit outcome reaches the caller.
    const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return committed;
}

void MailboxInfoFill(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString info = infoReply();
    const QString logons = logonReply();
    const QString path = folder.filePath("Reports.MDB");
    CMailboxInfoTable table(path, 1, 100);
    table.EnsureTable();
    double bare = 1e9;
    for (int i = 0; i < 3; ++i)
        bare = std::min(bare, seconds([&] {
                            if (!bareSplitInsert(path, info, logons))
                                state.SkipWithError("the baseline stored nothing");
                        }));
    double fill = 1e9;
    for (auto _ : state) {
        ReportFill result;
        fill = std::min(fill, seconds([&] { CStatisticsRecords::MailboxInfo(table, info, logons, result); }));
        if (result.stored != kBoxes)
            state.SkipWithError("not every row was stored");
    }
    // Fill time over baseline time: 0.3 s against 0.2 s gives 1.5, within the bound of 2.
    state.counters["time_vs_bare"] = fill / bare;
}
BENCHMARK(MailboxInfoFill)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
