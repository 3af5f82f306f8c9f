// See regularfile.h. The kind is asked before anything is opened (opening
// some devices does something), then asked again of what was opened, which
// is opened without waiting, so a file swapped in between is refused too.
#include "regularfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CRegularFile::Status refused(QString &reason, const QString &why)
{
    reason = why;
    return CRegularFile::Status::Refused;
}

CRegularFile::Status check(const struct stat &status, qint64 maxBytes, QString &reason)
{
    if (!S_ISREG(status.st_mode))
        return refused(reason, CRegularFile::NotRegularReason(status.st_mode));
    if (qint64(status.st_size) > maxBytes)
        return refused(reason, QStringLiteral("it is %1 bytes long, more than the %2 it may hold")
                                   .arg(qint64(status.st_size))
                                   .arg(maxBytes));
    return CRegularFile::Status::Usable;
}

CRegularFile::Status readAll(int descriptor, qint64 maxBytes, qsizetype expected, QByteArray &bytes,
                             QString &reason)
{
    bytes.reserve(expected);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refused(reason, CRegularFile::SystemReason(errno));
        if (n == 0)
            return CRegularFile::Status::Usable;
        if (bytes.size() + n > maxBytes)
            return refused(reason,
                           QStringLiteral("it grew past the %1 bytes it may hold while it was read").arg(maxBytes));
        bytes.append(buffer, n);
    }
}

} // namespace

CRegularFile::Status CRegularFile::Inspect(const QString &path, qint64 maxBytes, QString &reason)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? Status::Missing : refused(reason, CRegularFile::SystemReason(errno));
    return check(status, maxBytes, reason);
}

CRegularFile::Status CRegularFile::Read(const QString &path, qint64 maxBytes, QByteArray &bytes, QString &reason)
{
    bytes.clear();
    const Status looked = Inspect(path, maxBytes, reason);
    if (looked != Status::Usable)
        return looked;
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENOENT ? Status::Missing : refused(reason, CRegularFile::SystemReason(errno));
    struct stat status = {};
    Status result = ::fstat(descriptor, &status) == 0 ? check(status, maxBytes, reason)
                                                      : refused(reason, CRegularFile::SystemReason(errno));
    if (result == Status::Usable)
        result = readAll(descriptor, maxBytes, qsizetype(status.st_size), bytes, reason);
    ::close(descriptor);
    if (result != Status::Usable)
        bytes.clear();
    return result;
}

QString CRegularFile::NotRegularReason(unsigned mode)
{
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
    return QString::fromLocal8Bit(std::strerror(error));
}
