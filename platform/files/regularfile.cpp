// See regularfile.h.
#include "regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Stores `why` in the caller's reason and yields Refused, so each refusal in ReadAll sets both in
// a single return.
CRegularFile::Status refused(QString &reason, const QString &why)
{
    reason = why;
    return CRegularFile::Status::Refused;
}

// The refusal of a file of `status`, or Usable.
CRegularFile::Opened check(const struct stat &status, qint64 maxBytes)
{
    CRegularFile::Opened opened;
    // Starts as Refused so only the last branch has to switch to Usable; a refusal keeps size 0
    // and descriptor -1 from the struct's defaults.
    opened.status = CRegularFile::Status::Refused;
    if (!S_ISREG(status.st_mode)) {
        // A folder gets EISDIR and every other kind EINVAL, so a caller that passes error numbers
        // on can tell the two apart.
        opened.error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        opened.reason = CRegularFile::NotRegularReason(status.st_mode);
    } else if (qint64(status.st_size) > maxBytes) {
        opened.error = EFBIG;
        opened.reason = QStringLiteral("it is %1 bytes long, more than the %2 it may hold")
                            .arg(qint64(status.st_size))
                            .arg(maxBytes);
    } else {
        opened.status = CRegularFile::Status::Usable;
        opened.size = qint64(status.st_size);
    }
    return opened;
}

// Missing for a name that is not there, else refused for the system's `error`.
CRegularFile::Opened failed(int error)
{
    CRegularFile::Opened opened;
    // Only ENOENT counts as Missing, and Missing carries no reason; every other errno, such as
    // EACCES or the ELOOP that O_NOFOLLOW gives on a link, is Refused with the system's text.
    opened.status = error == ENOENT ? CRegularFile::Status::Missing : CRegularFile::Status::Refused;
    opened.error = error;
    if (opened.status == CRegularFile::Status::Refused)
        opened.reason = CRegularFile::SystemReason(error);
    return opened;
}

} // namespace

CRegularFile::Status CRegularFile::ReadAll(int descriptor, qint64 maxBytes, QByteArray &bytes,
                                           QString &reason)
{
    // Each chunk of up to 64 KiB is checked against the bound before it is appended, so bytes
    // never ends up longer than maxBytes.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refused(reason, CRegularFile::SystemReason(errno));
        // End of file returns Usable; bytes is only appended to here, so it ends with whatever it
        // held before the call plus what was read.
        if (n == 0)
            return CRegularFile::Status::Usable;
        // With maxBytes 1024 and 1000 bytes held, a 30-byte chunk is refused instead of growing
        // bytes to 1030; this is reached when the file grew after its size was checked.
        if (bytes.size() + n > maxBytes)
            return refused(reason,
                           QStringLiteral("it grew past the %1 bytes it may hold while it was read").arg(maxBytes));
        bytes.append(buffer, n);
    }
}

CRegularFile::Opened CRegularFile::Open(const QByteArray &nativePath, qint64 maxBytes, Links links)
{
    // The kind is asked first, without opening (opening some devices does
    // something); a link is looked at itself when links are refused.
    struct stat status = {};
    // stat follows a link to its target; lstat looks at the link itself, so that S_ISLNK below can
    // see it.
    const int looked = links == Links::Follow ? ::stat(nativePath.constData(), &status)
                                              : ::lstat(nativePath.constData(), &status);
    if (looked != 0)
        return failed(errno);
    // ELOOP matches what open() with O_NOFOLLOW gives for a link, so a link met at either step
    // carries the same error number.
    if (links == Links::Refuse && S_ISLNK(status.st_mode)) {
        Opened opened;
        opened.status = Status::Refused;
        opened.error = ELOOP;
        opened.reason = QStringLiteral("it is a link, not a file of its own");
        return opened;
    }
    // A non-regular or oversized file is refused here, before open(), so a named pipe that stands
    // at the path is never opened.
    Opened opened = check(status, maxBytes);
    if (opened.status != Status::Usable)
        return opened;
    // Asked again of what was opened, without waiting, so that a file swapped
    // in between is refused too.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int descriptor = ::open(nativePath.constData(), flags);
    if (descriptor < 0)
        return failed(errno);
    if (::fstat(descriptor, &status) != 0) {
        // Saved before close(), which may change errno itself.
        const int error = errno;
        ::close(descriptor);
        return failed(error);
    }
    // The second check is made on what was actually opened; its size is the one recorded, and
    // ReadAll's bound still guards against growth after this.
    opened = check(status, maxBytes);
    if (opened.status != Status::Usable) {
        ::close(descriptor);
        return opened;
    }
    // The descriptor reaches the caller only on Usable; every other path has already closed it.
    opened.descriptor = descriptor;
    return opened;
}

CRegularFile::Status CRegularFile::Inspect(const QString &path, qint64 maxBytes, QString &reason)
{
    struct stat status = {};
    // stat follows a link, so Inspect judges what a link names, as Read does with its default
    // Links::Follow.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? Status::Missing : refused(reason, CRegularFile::SystemReason(errno));
    const Opened looked = check(status, maxBytes);
    // check leaves the reason empty for Usable, so a usable file clears any reason the caller
    // passed in.
    reason = looked.reason;
    return looked.status;
}

CRegularFile::Status CRegularFile::Read(const QString &path, qint64 maxBytes, QByteArray &bytes, QString &reason,
                                        Links links)
{
    // Cleared first so that every non-Usable return leaves bytes empty.
    bytes.clear();
    const Opened opened = Open(QFile::encodeName(path), maxBytes, links);
    if (opened.status != Status::Usable) {
        reason = opened.reason;
        return opened.status;
    }
    // Reserves the length seen at open, so a file that keeps its size fills bytes without
    // reallocating.
    bytes.reserve(qsizetype(opened.size));
    const Status result = ReadAll(opened.descriptor, maxBytes, bytes, reason);
    ::close(opened.descriptor);
    // A read error, or growth past the bound, drops the part already read.
    if (result != Status::Usable)
        bytes.clear();
    return result;
}

QString CRegularFile::NotRegularReason(unsigned mode)
{
    // Tested in this order; a mode that matches none of these, a link's among them, reads "not a
    // file".
    const char *kind = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a named pipe"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "not a file";
    return QStringLiteral("it is %1, not a regular file").arg(QLatin1String(kind));
}

QString CRegularFile::SystemReason(int error)
{
    // strerror's text is in the locale's encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString CRegularFile::WhyNotMade(const QString &path)
{
    // Only the folder is examined, since the file itself need not exist yet.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // AT_EACCESS checks with the effective ids, which open() uses; a missing folder or no right to
    // write gives the errno's text.
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK, AT_EACCESS) != 0)
        return WriteReason(errno, path);
    struct statvfs disk = {};
    // f_bavail is the free blocks open to unprivileged users; inodes count as used up only when
    // f_files is nonzero and f_ffree is 0. If statvfs fails, the check falls through to an empty
    // QString.
    if (::statvfs(folder.constData(), &disk) == 0 &&
        ((disk.f_files > 0 && disk.f_ffree == 0) || disk.f_bavail == 0))
        return WriteReason(ENOSPC, path);
    return QString();
}

QString CRegularFile::WriteReason(int error, const QString &path)
{
    // A file system that counts no inodes (f_files 0) never runs out of them.
    struct statvfs disk = {};
    // Only ENOSPC is looked at further; if statvfs fails or inodes remain, the plain system text
    // is returned.
    if (error == ENOSPC &&
        ::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &disk) == 0 &&
        disk.f_files > 0 && disk.f_ffree == 0)
        return QStringLiteral("its disk has no inode left for a new file (%1)").arg(SystemReason(error));
    return SystemReason(error);
}
