// Puts arbitrary files where the report database is opened from. What holds
// for every file: one that is not taken, refused at the door or opened and
// failed later, is left byte for byte as it was; a run that fails leaves it
// as it was taken; a file that is taken and sound stays a report database
// through a whole run; a damaged one that is taken fails with its reason; a
// copy kept before tables were built afresh is there.
#include "admin/reports/db/portlogtable.h"
#include "testsupport/fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Removed with what it holds when the run ends.
std::unique_ptr<QTemporaryDir> folder;

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    REQUIRE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

bool isSound(const QString &path)
{
    sqlite3 *db = nullptr;
    bool sound = false;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            sound = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "ok") == 0;
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return sound;
}

// The database, its journals and any copy kept beside it.
void removeFiles(const QString &folder)
{
    QDir files(folder);
    for (const QString &name : files.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.remove(name);
}

// One run of the port statistics report into the opened table.
class PortRun : public CPortLogTable {
public:
    using CPortLogTable::CPortLogTable;
    // As the report dialogs fill a table: emptied and filled in one
    // transaction.
    bool StoreOneRow()
    {
        if (!BeginRun())
            return false;
        const bool stored = PurgeTable() && insertRow(0, {qint64(1), qint64(5), qint64(6), qint64(120), qint64(0),
                                                          QStringLiteral("2/1/2001"), QStringLiteral("2/15/2001")});
        return EndRun(stored) && stored;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folder = MakeFuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString path = folder->filePath(QStringLiteral("Reports.MDB"));
    {
        QFile file(path);
        REQUIRE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    // A damaged file may still be taken (the engine finds the damage only
    // where it reads); a sound one must stay sound through a run.
    const bool sound = isSound(path);
    bool taken = false;
    {
        // The way the report dialogs take the file.
        PortRun table(path, CReportsDatabase::PurgeAll, 0);
        taken = table.EnsureTable();
        REQUIRE(taken || !table.LastError().isEmpty());
        REQUIRE(table.KeptCopy().isEmpty() || (taken && QFileInfo(table.KeptCopy()).isFile()));
    }
    if (!taken) {
        // Not a byte changed, even once the connection is gone.
        REQUIRE(contentOf(path) == bytes);
        removeFiles(folder->path());
        return 0;
    }
    const QByteArray asTaken = contentOf(path);
    {
        PortRun table(path, CReportsDatabase::PurgeAll, 0);
        if (table.EnsureTable() && table.StoreOneRow()) {
            table.CloseDatabase();
            PortRun again(path, CReportsDatabase::PurgeNothing, 0);
            const int reopened = again.OpenDatabaseFile(path);
            REQUIRE(reopened == 1 || (!sound && !again.LastError().isEmpty()));
        } else {
            REQUIRE(!table.LastError().isEmpty());
            table.CloseDatabase();
            REQUIRE(contentOf(path) == asTaken);
        }
    }
    removeFiles(folder->path());
    return 0;
}
