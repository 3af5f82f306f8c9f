// The report database access class; see reportsdatabase.h. Table and column
// names come only from the schema list, never from outside, and every value
// is bound to a prepared statement.
#include "admin/reports/db/reportsdatabase.h"

#include "admin/reports/db/regularfilevfs.h"
#include "admin/reports/db/reporttableschema.h"
#include "platform/files/regularfile.h"
#include "platform/files/wholefilewriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <limits>

namespace {

QString quoted(const char *identifier)
{
    QString name = QString::fromUtf8(identifier);
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString quoted(const QString &identifier)
{
    return quoted(identifier.toUtf8().constData());
}

// A whole decimal number within 32 bits, as a Long column holds it.
bool toLong(const QVariant &value, qint64 &out)
{
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULong:
        out = value.toLongLong(&ok);
        break;
    case QMetaType::QString:
        out = value.toString().trimmed().toLongLong(&ok, 10);
        break;
    case QMetaType::QByteArray:
        out = value.toByteArray().trimmed().toLongLong(&ok, 10);
        break;
    default:
        return false;
    }
    return ok && out >= std::numeric_limits<qint32>::min() && out <= std::numeric_limits<qint32>::max();
}

// The beginnings of the failure texts, each followed by the reason.
const char kOpenDatabase[] = "Couldn't open database--Exception: ";
const char kCreateDatabase[] = "Couldn't create database--Exception: ";
const char kCreateTable[] = "Couldn't create tabledef--Exception: ";
const char kOpenTable[] = "Couldn't open tabledef--Exception: ";
const char kDeleteTable[] = "Couldn't delete the table--Exception: ";
const char kCreateIndex[] = "Couldn't create Index--Exception: ";
const char kDeleteRecords[] = "Couldn't delete some records (ROOLBACK) --Exception: ";
const char kOpenRecordset[] = "Couldn't open recordset--Exception: ";
const char kAssignValue[] = "Couldn't assign value to new record's field--Exception: ";
const char kUpdateRecord[] = "Couldn't update new record--Exception: ";

} // namespace

CReportsDatabase::CReportsDatabase(const QString &path, int purgeType, long purgeParam,
                                   std::span<const ReportTableSchema *const> tables)
    : m_path(path), m_purgeType(purgeType), m_purgeParam(purgeParam), m_tables(tables.begin(), tables.end()),
      m_insert(tables.size(), nullptr)
{
}

CReportsDatabase::~CReportsDatabase()
{
    CloseDatabase();
}

bool CReportsDatabase::OpenDatabase()
{
    if (m_path.isEmpty())
        return fail(QStringLiteral("No report database is named."));
    switch (OpenDatabaseFile(m_path)) {
    case 1:
        return true;
    case 0:
        return CreateDatabaseFile(m_path);
    default:
        return false;
    }
}

int CReportsDatabase::OpenDatabaseFile(const QString &path)
{
    CloseDatabase();
    QString reason;
    switch (CRegularFile::Inspect(path, std::numeric_limits<qint64>::max(), reason)) {
    case CRegularFile::Status::Missing:
        fail(QStringLiteral("The report database %1 does not exist.").arg(path));
        prefixed(kOpenDatabase);
        return 0;
    case CRegularFile::Status::Refused:
        fail(QStringLiteral("The report database %1 can not be opened: %2.").arg(path, reason));
        prefixed(kOpenDatabase);
        return -1;
    case CRegularFile::Status::Usable:
        break;
    }
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, RegularFileVfs::Name());
    if (rc != SQLITE_OK) {
        fail(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc))));
        prefixed(kOpenDatabase);
        CloseDatabase();
        return -1;
    }
    if (!checkOpenedFile()) {
        prefixed(kOpenDatabase);
        CloseDatabase();
        return -1;
    }
    return 1;
}

bool CReportsDatabase::CreateDatabaseFile(const QString &path)
{
    CloseDatabase();
    // Never over an existing file: that one is opened or refused.
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("%1: the file exists.").arg(path)) || prefixed(kCreateDatabase);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, RegularFileVfs::Name());
    if (rc != SQLITE_OK) {
        failWith(rc, QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc))));
        CloseDatabase();
        return prefixed(kCreateDatabase);
    }
    configureConnection();
    if (!exec(QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId)) ||
        !exec(QStringLiteral("PRAGMA user_version = 1"))) {
        // A database the disk could not take is none: the file begun goes.
        CloseDatabase();
        QFile::remove(path);
        return prefixed(kCreateDatabase);
    }
    return true;
}

void CReportsDatabase::configureConnection()
{
    sqlite3_busy_timeout(m_db, BusyWaitMs);
    // A hostile file cannot make the engine run its code.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    // A misspelt column is an error, never a text in double quotes.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

bool CReportsDatabase::checkOpenedFile()
{
    configureConnection();

    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(m_db,
                                "SELECT (SELECT application_id FROM pragma_application_id()),"
                                " (SELECT count(*) FROM sqlite_schema),"
                                " (SELECT count(*) FROM sqlite_schema WHERE type NOT IN ('table', 'index'))",
                                -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(statement);
        // A file beside it that could not be opened (its journal) is at
        // fault, not the database.
        if (const QString refusal = RegularFileVfs::TakeRefusal(); !refusal.isEmpty())
            return fail(QStringLiteral("%1 can not be read: %2").arg(m_path, refusal));
        const char *what = (rc & 0xff) == SQLITE_CORRUPT ? "%1 is damaged: %2" : "%1 is not a report database: %2";
        return failWith(rc, QString::fromLatin1(what).arg(m_path, reason));
    }
    const int applicationId = sqlite3_column_int(statement, 0);
    const int objects = sqlite3_column_int(statement, 1);
    const int foreignObjects = sqlite3_column_int(statement, 2);
    sqlite3_finalize(statement);
    if (foreignObjects > 0)
        return fail(QStringLiteral("%1 holds triggers or views; it is not used.").arg(m_path));
    // An empty file (made by hand, or cut off before the first table) is
    // ours to take; EnsureTable marks it as ours with its first table.
    m_unstamped = applicationId == 0 && objects == 0;
    if (applicationId != ApplicationId && !m_unstamped)
        return fail(QStringLiteral("%1 is not a report database; it is not used.").arg(m_path));
    return !m_checkWholeFile || checkSound();
}

bool CReportsDatabase::checkSound()
{
    // A file cut short or damaged opens all the same and fails only where a
    // run first reads it, after the server was asked: found here, before
    // anything is read or written.
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    QString verdict;
    if (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    const QString reason = rc == SQLITE_ROW ? verdict : QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(statement);
    if (rc == SQLITE_ROW && verdict == QLatin1String("ok"))
        return true;
    if (rc != SQLITE_ROW)
        return failWith(rc, QStringLiteral("%1 is damaged: %2").arg(m_path, reason));
    return fail(QStringLiteral("%1 is damaged: %2").arg(m_path, reason.simplified()));
}

void CReportsDatabase::CloseDatabase()
{
    finalizeStatements();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_inRun = false;
}

void CReportsDatabase::finalizeStatements()
{
    for (sqlite3_stmt *&statement : m_insert) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
}

bool CReportsDatabase::EnsureTable(const CopyProgress &copyProgress)
{
    Opening alone;
    return EnsureTable(copyProgress, alone);
}

bool CReportsDatabase::EnsureTable(const CopyProgress &copyProgress, Opening &opening)
{
    m_locked = false;
    m_cancelled = false;
    m_keptCopy.clear();
    m_rebuilt.clear();
    m_toBuild.clear();
    m_checkWholeFile = !opening.fileChecked;
    const bool opened = OpenDatabase();
    m_checkWholeFile = true;
    opening.fileChecked = true;
    if (!opened || (opening.rebuild && !refuseUnwritable()))
        return false;
    if (!exec(QStringLiteral("BEGIN")))
        return prefixed(kOpenTable);
    if (ensureTables(copyProgress, opening) && exec(QStringLiteral("COMMIT"))) {
        m_unstamped = false;
        if (!m_keptCopy.isEmpty())
            opening.keptCopy = m_keptCopy;
        opening.rebuilt << m_rebuilt;
        return true;
    }
    // Nothing of it stays: the file is as it was, and a copy kept for
    // tables that were not built afresh after all is not needed.
    const QString reason = m_lastError;
    const bool locked = m_locked;
    const bool cancelled = m_cancelled;
    exec(QStringLiteral("ROLLBACK"));
    if (!m_keptCopy.isEmpty())
        QFile::remove(m_keptCopy);
    m_keptCopy.clear();
    m_rebuilt.clear();
    m_toBuild.clear();
    // Closed, nothing of a run reaches the file (a purge would empty the
    // very table whose copy could not be kept): the next use opens it
    // again, and says why when it fails again.
    CloseDatabase();
    m_lastError = reason;
    m_locked = locked;
    m_cancelled = cancelled;
    return false;
}

bool CReportsDatabase::refuseUnwritable()
{
    // SQLite writes a file without a write bit when run as root; a run
    // keeps off it as every writer of the programs does. A window that only
    // looks still reads it.
    const QString why = CWholeFileWriter::WhyNotWritable(m_path);
    if (why.isEmpty())
        return true;
    CloseDatabase();
    return fail(QStringLiteral("The report database %1 can not be written: %2.").arg(m_path, why)) ||
           prefixed(kOpenDatabase);
}

bool CReportsDatabase::ensureTables(const CopyProgress &copyProgress, const Opening &opening)
{
    // A window that only opens writes nothing: the tables a run would build
    // (missing ones, and those of other columns with their rows) are left
    // as they are, for the run to build.
    if (!opening.rebuild)
        return missingOrDifferingTables(m_toBuild);
    std::vector<const ReportTableSchema *> differing;
    if (!differingTables(differing))
        return false;
    // Not the tables the layouts read: the run's own are built afresh,
    // once the file is kept as it was (one copy for the opening).
    for (const ReportTableSchema *table : differing) {
        if (opening.keptCopy.isEmpty() && m_keptCopy.isEmpty() && !keepCopy(copyProgress))
            return false;
        if (!exec(QStringLiteral("DROP TABLE %1").arg(quoted(table->name))))
            return prefixed(kDeleteTable);
        if (!buildTable(*table))
            return false;
        m_rebuilt << QString::fromUtf8(table->name);
    }
    if (m_unstamped && !exec(QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId)))
        return prefixed(kCreateTable);
    for (const ReportTableSchema *table : m_tables)
        if (!ensureOneTable(*table))
            return false;
    return true;
}

bool CReportsDatabase::ensureOneTable(const ReportTableSchema &table)
{
    bool exists = false;
    bool same = false;
    // A failed question (a busy file) is no reason to drop what is there.
    if (!inspectTable(table, exists, same))
        return false;
    if (exists)
        return exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                        .arg(quoted(table.IndexName()), quoted(table.name), quoted(table.indexColumn))) ||
               prefixed(kCreateIndex);
    return buildTable(table);
}

bool CReportsDatabase::differingTables(std::vector<const ReportTableSchema *> &differing)
{
    for (const ReportTableSchema *table : m_tables) {
        bool exists = false;
        bool same = false;
        if (!inspectTable(*table, exists, same))
            return false;
        if (exists && !same)
            differing.push_back(table);
    }
    return true;
}

bool CReportsDatabase::missingOrDifferingTables(QStringList &names)
{
    for (const ReportTableSchema *table : m_tables) {
        bool exists = false;
        bool same = false;
        if (!inspectTable(*table, exists, same))
            return false;
        if (!exists || !same)
            names << QString::fromUtf8(table->name);
    }
    return true;
}

bool CReportsDatabase::inspectTable(const ReportTableSchema &table, bool &exists, bool &same)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT name, type FROM pragma_table_info(?1)", -1, &statement, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("%1: %2").arg(QLatin1String(table.name), QString::fromUtf8(sqlite3_errmsg(m_db)))) ||
               prefixed(kOpenTable);
    sqlite3_bind_text(statement, 1, table.name, -1, SQLITE_STATIC);
    int rc;
    size_t column = 0;
    same = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const char *name = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)));
        const char *wanted = column < table.columns.size()
                                 ? (table.columns[column].type == ReportColumnType::Long ? "INTEGER" : "TEXT")
                                 : "";
        if (column >= table.columns.size() || qstrcmp(name, table.columns[column].name) != 0 ||
            type.compare(QLatin1String(wanted), Qt::CaseInsensitive) != 0)
            same = false;
        ++column;
    }
    const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        return failWith(rc, QStringLiteral("%1: %2").arg(QLatin1String(table.name), reason)) || prefixed(kOpenTable);
    exists = column > 0;
    same = same && column == table.columns.size();
    return true;
}

bool CReportsDatabase::keepCopy(const CopyProgress &copyProgress)
{
    // Read through this connection before it has changed anything, the
    // copy is the file as committed, whatever journal it keeps.
    const QFileInfo file(m_path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    QString copy;
    for (int n = 1; copy.isEmpty() || QFileInfo::exists(copy); ++n)
        copy = file.dir().filePath(file.completeBaseName() + QStringLiteral(".kept-") + stamp +
                                   (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + suffix);
    // The copy is written as every file is (CWholeFileWriter): it has the
    // name only once it is whole, so a copy cut short by a full disk is
    // never taken for the file as it was. SQLite copies it page by page,
    // never the whole file in memory.
    CWholeFileWriter writer(copy);
    QString failure;
    bool stopped = false;
    const bool kept = writer.open(QIODevice::WriteOnly) &&
                      copyInto(writer.PendingPath(), copyProgress, failure, stopped) && writer.Commit();
    if (stopped) {
        // The writer never commits: what was copied goes with it.
        fail(CancelledText(m_path));
        m_cancelled = true;
        return false;
    }
    const QString reason = failure.isEmpty() ? writer.ErrorText() : CWholeFileWriter::ErrorText(copy, failure, false);
    // The copy's name and why on a line of their own, which a message box
    // shows whole however long the path before it.
    if (!kept)
        return fail(QStringLiteral("%1 holds report tables of other columns, which this program builds afresh, "
                                   "but no copy of the file could be kept beside it:\n%2\nNothing was changed.")
                        .arg(m_path, reason)) ||
               prefixed(kDeleteTable);
    m_keptCopy = copy;
    return true;
}

bool CReportsDatabase::copyInto(const QString &path, const CopyProgress &copyProgress, QString &reason,
                                bool &stopped)
{
    sqlite3 *copy = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &copy, SQLITE_OPEN_READWRITE, RegularFileVfs::Name());
    sqlite3_backup *backup = rc == SQLITE_OK ? sqlite3_backup_init(copy, "main", m_db, "main") : nullptr;
    if (backup) {
        // In steps, so that a copy of hundreds of megabytes shows how far it
        // is and stops when told to; the last step's word counts too.
        do {
            rc = sqlite3_backup_step(backup, CopyPagesPerStep);
            const qint64 total = sqlite3_backup_pagecount(backup);
            stopped = (rc == SQLITE_OK || rc == SQLITE_DONE) && copyProgress &&
                      !copyProgress(total - sqlite3_backup_remaining(backup), total);
        } while (rc == SQLITE_OK && !stopped);
        const int finished = sqlite3_backup_finish(backup);
        rc = rc == SQLITE_DONE || stopped ? finished : rc;
    } else if (rc == SQLITE_OK) {
        rc = sqlite3_errcode(copy);
    }
    if (rc != SQLITE_OK)
        reason = QString::fromUtf8(copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc));
    sqlite3_close(copy);
    return rc == SQLITE_OK && !stopped;
}

QString CReportsDatabase::KeptCopyText() const
{
    return KeptCopyText(m_path, m_rebuilt, m_keptCopy);
}

QString CReportsDatabase::KeptCopyText(const QString &path, const QStringList &rebuilt, const QString &copy)
{
    if (copy.isEmpty())
        return QString();
    // The copy's name on a line of its own, which a message box shows
    // whole however long the path before it.
    return QStringLiteral("The report database %1 held %2 with other columns than this program's, perhaps "
                          "from a newer version of it; they were built afresh, empty.\nThe file as it was is "
                          "kept beside it as %3.")
        .arg(path, rebuilt.join(QLatin1String(", ")), QFileInfo(copy).fileName());
}

bool CReportsDatabase::buildTable(const ReportTableSchema &table)
{
    QStringList columns;
    for (const ReportColumn &column : table.columns)
        columns << quoted(column.name) + (column.type == ReportColumnType::Long ? QLatin1String(" INTEGER")
                                                                                 : QLatin1String(" TEXT"));
    // Table and index come together or not at all.
    if (!exec(QStringLiteral("SAVEPOINT build_table")))
        return false;
    const bool built =
        (exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table.name), columns.join(QLatin1String(", ")))) ||
         prefixed(kCreateTable)) &&
        (exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                  .arg(quoted(table.IndexName()), quoted(table.name), quoted(table.indexColumn))) ||
         prefixed(kCreateIndex));
    if (!built) {
        const QString reason = m_lastError;
        exec(QStringLiteral("ROLLBACK TO build_table"));
        exec(QStringLiteral("RELEASE build_table"));
        m_lastError = reason;
        return false;
    }
    return exec(QStringLiteral("RELEASE build_table"));
}

bool CReportsDatabase::PurgeTable()
{
    if (!m_db)
        return fail(QStringLiteral("The report database is not open."));
    switch (m_purgeType) {
    case PurgeAll:
        for (const ReportTableSchema *table : m_tables)
            if (!exec(QStringLiteral("DELETE FROM %1").arg(quoted(table->name))))
                return prefixed(kDeleteRecords);
        return true;
    case PurgeOlderThan: {
        const QString cutOff =
            QDateTime::currentDateTime().addSecs(-qint64(m_purgeParam)).toString(Qt::ISODate);
        return exec(QStringLiteral("DELETE FROM %1 WHERE \"TIMESTAMP\" <= '%2'").arg(quoted(m_tables[0]->name), cutOff)) ||
               prefixed(kDeleteRecords);
    }
    case PurgeKeepNewest:
        return exec(QStringLiteral("DELETE FROM %1 WHERE rowid NOT IN (SELECT rowid FROM %1 ORDER BY rowid DESC LIMIT %2)")
                        .arg(quoted(m_tables[0]->name))
                        .arg(qMax(0L, m_purgeParam))) ||
               prefixed(kDeleteRecords);
    default:
        return true;
    }
}

bool CReportsDatabase::BeginRun()
{
    m_failedRows = 0;
    if (!m_db)
        return fail(QStringLiteral("The report database is not open."));
    if (NeedsBuilding())
        return fail(QStringLiteral("The report database %1 has no %2 of this program's columns: a run opens it "
                                   "again first, to build them.")
                        .arg(m_path, m_toBuild.join(QLatin1String(", "))));
    if (m_inRun)
        return true;
    // IMMEDIATE takes the write lock now, waiting for a busy file.
    m_inRun = exec(QStringLiteral("BEGIN IMMEDIATE"));
    return m_inRun;
}

bool CReportsDatabase::EndRun(bool commit)
{
    if (!m_db || !m_inRun)
        return false;
    m_inRun = false;
    if (commit && exec(QStringLiteral("COMMIT")))
        return true;
    const QString reason = m_lastError;
    exec(QStringLiteral("ROLLBACK"));
    m_lastError = reason;
    return false;
}

bool CReportsDatabase::beginRecord()
{
    return m_db && exec(QStringLiteral("SAVEPOINT record"));
}

bool CReportsDatabase::endRecord(bool ok)
{
    if (ok)
        return exec(QStringLiteral("RELEASE record"));
    const QString reason = m_lastError;
    exec(QStringLiteral("ROLLBACK TO record"));
    exec(QStringLiteral("RELEASE record"));
    m_lastError = reason;
    return false;
}

bool CReportsDatabase::countRow(bool ok)
{
    if (!ok)
        ++m_failedRows;
    return ok;
}

bool CReportsDatabase::insertRow(int tableIndex, const QList<QVariant> &values)
{
    if (!m_db)
        return fail(QStringLiteral("The report database is not open."));
    const ReportTableSchema &table = schema(tableIndex);
    if (size_t(values.size()) > table.columns.size())
        return fail(QStringLiteral("A row of %1 has too many values.").arg(QLatin1String(table.name)));
    sqlite3_stmt *&statement = m_insert[size_t(tableIndex)];
    if (!statement) {
        QStringList names;
        QStringList places;
        for (const ReportColumn &column : table.columns) {
            names << quoted(column.name);
            places << QStringLiteral("?");
        }
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quoted(table.name), names.join(QLatin1String(", ")), places.join(QLatin1String(", ")))
                                   .toUtf8();
        if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK) {
            statement = nullptr;
            return fail(QStringLiteral("%1: %2").arg(QLatin1String(table.name), QString::fromUtf8(sqlite3_errmsg(m_db)))) ||
                   prefixed(kOpenRecordset);
        }
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant &value = values[i];
        if (!value.isValid())
            continue;
        const ReportColumn &column = table.columns[size_t(i)];
        if (column.type == ReportColumnType::Long) {
            qint64 number = 0;
            if (!toLong(value, number))
                return fail(QStringLiteral("%1: \"%2\" is no 32-bit number.").arg(QLatin1String(column.name), value.toString())) ||
                       prefixed(kAssignValue);
            sqlite3_bind_int64(statement, int(i) + 1, number);
        } else {
            // A QByteArray is UTF-8 already (a reply's own bytes).
            const QByteArray text =
                value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
            sqlite3_bind_text(statement, int(i) + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    const int rc = sqlite3_step(statement);
    const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        return failWith(rc, QStringLiteral("%1: %2").arg(QLatin1String(table.name), reason)) || prefixed(kUpdateRecord);
    return true;
}

bool CReportsDatabase::exec(const QString &sql)
{
    if (!m_db)
        return fail(QStringLiteral("The report database is not open."));
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return true;
    const QString reason = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_free(message);
    return failWith(rc, reason);
}

QString CReportsDatabase::LockedText(const QString &path)
{
    return QStringLiteral("The report database %1 is locked by another program. Close that program, or wait "
                          "until it has finished with the file, and try again.")
        .arg(path);
}

QString CReportsDatabase::CancelledText(const QString &path)
{
    return QStringLiteral("The report database %1 was not opened: opening it was cancelled.").arg(path);
}

bool CReportsDatabase::fail(const QString &what)
{
    m_locked = false;
    m_cancelled = false;
    m_lastError = what;
    return false;
}

bool CReportsDatabase::prefixed(const char *prefix)
{
    m_lastError.prepend(QLatin1String(prefix));
    return false;
}

bool CReportsDatabase::failWith(int rc, const QString &what)
{
    const int primary = rc & 0xff;
    // A file beside the database that SQLite was not let open or could not
    // make is named, and so is a database the disk could not take.
    if (const QString refusal = RegularFileVfs::TakeRefusal(); !refusal.isEmpty())
        return fail(QStringLiteral("%1: %2").arg(what, refusal));
    if (primary == SQLITE_FULL)
        return fail(QStringLiteral("%1: %2").arg(m_path, what));
    if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED)
        return fail(what);
    m_lastError = LockedText(m_path);
    m_locked = true;
    return false;
}
