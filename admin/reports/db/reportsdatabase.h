// The report database: one SQLite file ("Reports.MDB" in the report folder)
// that the report runs fill and the print engine reads. CReportsDatabase is
// the access class every table class derives from: it opens the file or
// creates it, builds a missing table with its columns and index, empties or
// trims tables and appends rows through prepared statements.
//
// The file is read as hostile: a file that is not a report database (another
// SQLite file, or no SQLite file at all), one that carries triggers or views
// and one that SQLite's check finds damaged (cut short, say) is refused and
// never written to; a run refuses a file that is read-only, as every
// writer of the programs does. What EnsureTable changes it changes together
// or not at all, so a file that fails half way is left byte for byte as it was. A
// table of the class with other columns (a newer program's, say) is built
// afresh only when a run needs it, and only after a copy of the whole file
// has been kept beside it (KeptCopy), one copy for all the tables of one
// opening; an opening that only looks (a report window opening) writes
// nothing and leaves a missing table or one of other columns for the run
// to build (NeedsBuilding). A copy that cannot be kept whole (a full disk)
// leaves every table as it was, and the object closed. That copy is made in steps of a few pages, each
// told to EnsureTable's caller, who may stop it: a copy stopped leaves
// every table as it was and no part of a copy behind (WasCancelled).
// A file another program holds
// locked is waited for (up to BusyWaitMs) and never taken for a broken
// table; when the wait ends, the reason says so (IsLocked). A run
// fills its tables in one transaction (BeginRun ... EndRun), so a report
// shows either the rows of the last whole run or those of the one before.
//
// Each object owns its own connection; nothing is shared between objects.
// An object is used by one thread at a time, which may be another thread
// than the one before (a work off the interface thread has it while the
// interface waits): SQLite's connections belong to no thread, and the
// library is built for threads (sqlite3_threadsafe).
// Failures never throw: they give false and leave in LastError what failed
// ("Couldn't open database--Exception: " and the like) followed by why.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <span>
#include <vector>

struct ReportTableSchema;
struct sqlite3;
struct sqlite3_stmt;

class CReportsDatabase {
public:
    // What PurgeTable does.
    enum PurgeType {
        PurgeNothing = 0,
        PurgeAll = 1,       // every row of every table of the class
        PurgeOlderThan = 2, // rows stamped at or before `purgeParam` seconds ago
        PurgeKeepNewest = 3 // all but the newest `purgeParam` rows of the first table
    };
    // How long a busy file is waited for before a statement gives up: a
    // dialog that opens several tables of a locked file waits only once.
    static constexpr int BusyWaitMs = 2000;
    // Written into every report database this program creates.
    static constexpr int ApplicationId = 0x56524442; // "VRDB"

    virtual ~CReportsDatabase();
    CReportsDatabase(const CReportsDatabase &) = delete;
    CReportsDatabase &operator=(const CReportsDatabase &) = delete;

    // Opens the file, creating it when it does not exist; false when it is
    // refused or cannot be had.
    bool OpenDatabase();
    // 1 opened, 0 no such file, -1 refused or failed.
    int OpenDatabaseFile(const QString &path);
    bool CreateDatabaseFile(const QString &path);
    void CloseDatabase();
    bool IsOpen() const { return m_db != nullptr; }

    // Told of the copy of the file as it goes (`done` of `total` pages, from
    // the thread that copies); false stops it.
    using CopyProgress = std::function<bool(qint64 done, qint64 total)>;
    // How many pages of the file the copy takes at a time: a step of a
    // copy of hundreds of megabytes is short enough to stop at once.
    static constexpr int CopyPagesPerStep = 256;

    // What the tables of one file opened together share: whether SQLite
    // has checked the whole file for damage (which reads all of it: once is
    // enough), whether a table of other columns is built afresh (a run needs
    // it) or left as it is (a window only opens), and the copy of the file
    // kept before the first table was built afresh, with the tables built
    // afresh since: the only copy the opening keeps.
    struct Opening {
        bool fileChecked = false;
        bool rebuild = true;
        QString keptCopy;
        QStringList rebuilt;
    };

    // Opens the database and, when `opening` is for a run, makes sure every
    // table of the class is there with exactly its columns and its index: a
    // table of the class with other columns is built afresh once a copy of
    // the file is kept, told to `copyProgress` as it goes. An opening that
    // only looks writes nothing, and NeedsBuilding says what a run would
    // build. False leaves the database closed (IsOpen), so no run writes
    // to it.
    bool EnsureTable(const CopyProgress &copyProgress, Opening &opening);
    // The same as an opening of this table alone, for a run.
    bool EnsureTable(const CopyProgress &copyProgress = {});
    // A table of the class is missing or has other columns, left so by an
    // opening that only looked: a run opens the object again to build it.
    bool NeedsBuilding() const { return !m_toBuild.isEmpty(); }
    // The copy the last EnsureTable kept before it built tables afresh;
    // empty when it built none.
    QString KeptCopy() const { return m_keptCopy; }
    // What the administrator is told of that copy; empty when none was kept.
    QString KeptCopyText() const;
    // What the administrator is told of the copy of `path` an opening kept
    // before it built `rebuilt` afresh.
    static QString KeptCopyText(const QString &path, const QStringList &rebuilt, const QString &copy);
    // Applies the purge type; false when a statement failed.
    bool PurgeTable();

    // One transaction for a whole run: BeginRun waits for a busy file,
    // EndRun(true) commits (false when that fails), EndRun(false) rolls back.
    bool BeginRun();
    bool EndRun(bool commit);
    // Rows refused since the object was made or the last BeginRun.
    int FailedRows() const { return m_failedRows; }

    QString LastError() const { return m_lastError; }
    // Whether the last failure was the file being locked by another program.
    bool IsLocked() const { return m_locked; }
    // What the administrator is told of a file locked by another program.
    static QString LockedText(const QString &path);
    // Whether the last failure was the copy of the file being stopped.
    bool WasCancelled() const { return m_cancelled; }
    // What the administrator is told when opening the file was cancelled.
    static QString CancelledText(const QString &path);

    QString Path() const { return m_path; }

protected:
    CReportsDatabase(const QString &path, int purgeType, long purgeParam,
                     std::span<const ReportTableSchema *const> tables);

    // Appends one row to table `table` (0 the first, 1 the second): `values`
    // in column order, an invalid QVariant leaves the column NULL, missing
    // trailing values too; a QByteArray is taken as UTF-8 text. A Long column takes a number or a text that is a
    // whole decimal number, and refuses anything outside 32 bits.
    bool insertRow(int table, const QList<QVariant> &values);
    // A record that spans several rows is stored whole or not at all.
    bool beginRecord();
    bool endRecord(bool ok);
    // Counts a refused record.
    bool countRow(bool ok);
    const ReportTableSchema &schema(int table) const { return *m_tables[size_t(table)]; }

private:
    void configureConnection();
    bool checkOpenedFile();
    // SQLite's own check of the file's structure.
    bool checkSound();
    // Closes the file, saying why, when it may not be written over (read-only).
    bool refuseUnwritable();
    // EnsureTable's changes, inside its transaction.
    bool ensureTables(const CopyProgress &copyProgress, const Opening &opening);
    bool ensureOneTable(const ReportTableSchema &schema);
    // Whether `schema`'s table is in the file (`exists`) and has exactly its
    // columns (`same`).
    bool inspectTable(const ReportTableSchema &schema, bool &exists, bool &same);
    // The class's tables whose columns in the file differ from the program's.
    bool differingTables(std::vector<const ReportTableSchema *> &differing);
    // The names of the class's tables missing from the file or differing.
    bool missingOrDifferingTables(QStringList &names);
    // A copy of the file as it is committed, beside it, under a new name.
    bool keepCopy(const CopyProgress &copyProgress);
    // Copies the database, as this connection reads it, into the empty file
    // `path` in steps told to `copyProgress`; false with SQLite's reason,
    // or with `stopped` set when `copyProgress` stopped it.
    bool copyInto(const QString &path, const CopyProgress &copyProgress, QString &reason, bool &stopped);
    bool buildTable(const ReportTableSchema &schema);
    bool exec(const QString &sql);
    bool fail(const QString &what);
    // `what`, or the locked text when the engine's result `rc` says that
    // another program holds the file.
    bool failWith(int rc, const QString &what);
    // Puts the failed step's own words before the reason in LastError;
    // false.
    bool prefixed(const char *prefix);
    void finalizeStatements();

    QString m_path;
    int m_purgeType;
    long m_purgeParam;
    std::vector<const ReportTableSchema *> m_tables;
    std::vector<sqlite3_stmt *> m_insert;
    sqlite3 *m_db = nullptr;
    bool m_inRun = false;
    bool m_unstamped = false; // an empty file taken, not yet marked as ours
    bool m_checkWholeFile = true; // false only inside an EnsureTable told so
    QString m_keptCopy;
    QStringList m_rebuilt;
    // The class's tables the last EnsureTable, only looking, left to build.
    QStringList m_toBuild;
    int m_failedRows = 0;
    QString m_lastError;
    bool m_locked = false;
    bool m_cancelled = false;
};
