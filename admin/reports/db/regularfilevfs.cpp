// See regularfilevfs.h. The file system is SQLite's default one with its
// open in front: what that one does with a file it may open is left to it.
#include "admin/reports/db/regularfilevfs.h"

#include "platform/files/regularfile.h"

#include <QFile>

#include <limits>
#include <mutex>
#include <utility>

#include <sqlite3.h>

namespace {

sqlite3_vfs g_vfs;
sqlite3_vfs *g_default = nullptr;
thread_local QString t_refusal;

int openRegularFile(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    // A file of SQLite's own without a name (a temporary one) is made afresh.
    if (!name)
        return g_default->xOpen(g_default, name, file, flags, outFlags);
    const QString path = QFile::decodeName(name);
    QString reason;
    const CRegularFile::Status status =
        CRegularFile::Inspect(path, std::numeric_limits<qint64>::max(), reason);
    if (status == CRegularFile::Status::Refused) {
        t_refusal = QStringLiteral("the file %1 can not be opened: %2").arg(path, reason);
        // SQLite asks whatever it is given of a file it failed to open to close.
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    const int opened = g_default->xOpen(g_default, name, file, flags, outFlags);
    // SQLite says only that it could not open a file it was to make.
    if (opened != SQLITE_OK && status == CRegularFile::Status::Missing && (flags & SQLITE_OPEN_CREATE)) {
        reason = CRegularFile::WhyNotMade(path);
        if (!reason.isEmpty())
            t_refusal = QStringLiteral("the file %1 can not be made: %2").arg(path, reason);
    }
    return opened;
}

} // namespace

namespace RegularFileVfs {

const char *Name()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        sqlite3_initialize();
        g_default = sqlite3_vfs_find(nullptr);
        g_vfs = *g_default;
        g_vfs.pNext = nullptr;
        g_vfs.zName = "verbanta-regular-files";
        g_vfs.xOpen = openRegularFile;
        sqlite3_vfs_register(&g_vfs, 0);
    });
    return g_vfs.zName;
}

QString TakeRefusal()
{
    return std::exchange(t_refusal, QString());
}

} // namespace RegularFileVfs
