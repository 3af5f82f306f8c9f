// Report database files as the report tests meet them: SQL run on a file as
// another program would run it, a file's bytes, a file that is no database,
// another program's SQLite file, a report database cut short or with a
// damaged page, and a newer program's, whose Mailbox Info table has a
// column more (also large). Header-only: the report database's tests and the report
// dialogs' tests include it without linking each other.
#pragma once

#include "admin/reports/db/mailboxinfotable.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <sqlite3.h>

// Runs `sql` on the file at `path` with SQLite itself, as another program would.
inline void ExecReportSql(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char *message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

inline QByteArray ReportFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes of no file format: SQLite finds no database in them.
inline void WriteNoDatabase(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes(8192, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919 + 13) % 251);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A sound SQLite file of another program, with a table and a row of its own.
inline void WriteAnotherProgramsDatabase(const QString &path)
{
    ExecReportSql(path, "CREATE TABLE accounts (name TEXT); INSERT INTO accounts VALUES ('a');");
}

// A report database of many pages of rows.
inline void MakeLongReportDatabase(const QString &path)
{
    CMailboxInfoTable table(path, 1, 100);
    ASSERT_TRUE(table.EnsureTable());
    ASSERT_TRUE(table.BeginRun());
    for (int box = 100; box < 600; ++box)
        table.AddRecord(QByteArray::number(box), "Name", "Family", "10", "yes", "no", "1/5/2026", "NEVER",
                        QByteArray(200, 'c'));
    ASSERT_TRUE(table.EndRun(true));
}

// That database cut short, as a full disk or a copy broken off leaves it:
// its first page, with the tables, is whole.
inline void MakeCutShortReportDatabase(const QString &path)
{
    ASSERT_NO_FATAL_FAILURE(MakeLongReportDatabase(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 16 * 4096);
    ASSERT_TRUE(file.resize(file.size() / 2));
}

// That database with a page of rows overwritten: the file opens, and only
// reading the rows would find the damage.
inline void MakeDamagedReportDatabase(const QString &path)
{
    ASSERT_NO_FATAL_FAILURE(MakeLongReportDatabase(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(file.size() / 2));
    ASSERT_EQ(file.write(QByteArray(4096, '\xff')), 4096);
}

// A newer program's Mailbox Info table: a "Language" column more, and a row
// of box 100 whose language is Gaelic.
inline void MakeNewerProgramsMailboxInfo(const QString &path)
{
    {
        CMailboxInfoTable table(path, 1, 100);
        ASSERT_TRUE(table.EnsureTable());
    }
    ExecReportSql(path, "ALTER TABLE MAILBOXINFO ADD COLUMN \"Language\" TEXT;"
                        "INSERT INTO MAILBOXINFO (Mailbox, Language) VALUES (100, 'Gaelic');");
}

// That newer program's file, grown by a table of its own of `rows` rows of
// 200 characters (some 4 MB in 20000 rows): copying it takes many pages.
inline void MakeLargeNewerProgramsDatabase(const QString &path, int rows)
{
    ASSERT_NO_FATAL_FAILURE(MakeNewerProgramsMailboxInfo(path));
    const QByteArray sql = "CREATE TABLE NEWER (n INTEGER, x TEXT);"
                           "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < " +
                           QByteArray::number(rows) + ") INSERT INTO NEWER SELECT n, printf('%0200d', n) FROM k;";
    ExecReportSql(path, sql.constData());
}
