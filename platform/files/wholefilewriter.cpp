// See wholefilewriter.h. Every write goes straight to the descriptor, so its
// failure is seen at once: a buffer flushed only when the file is closed
// could lose a full disk's error and let a cut-off file take the name. The
// new file is made with O_EXCL under a name of its own (a dot, the file's
// name, a random suffix), in the same folder, so the rename that gives it
// the name is atomic and never crosses file systems.
#include "wholefilewriter.h"

#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kTestLimitVariable[] = "VERBANTA_TEST_DISK_FULL_AFTER";

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH}};
    for (const auto &[permission, bit] : bits)
        if (permissions.testFlag(permission))
            mode |= bit;
    return mode;
}

// The folder's entry of the rename is on the disk too; a folder that
// cannot say so (some network file systems) has done what it can.
void syncFolder(const QString &folder)
{
    const int descriptor = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// The new file would take the name whatever the file's own permissions
// say, since only its folder's count for that: a file its owner made
// read-only, or that this user may not write, stays as it is, even for root.
QString whyNotWritable(mode_t mode, const QString &path)
{
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return QStringLiteral("it is read-only");
    if (::access(encoded(path).constData(), W_OK) != 0)
        return CRegularFile::WriteReason(errno, path);
    return QString();
}

} // namespace

CWholeFileWriter::CWholeFileWriter(const QString &path) : m_path(path), m_target(path) {}

CWholeFileWriter::~CWholeFileWriter()
{
    Cancel();
}

bool CWholeFileWriter::Replace(const QString &path, QByteArrayView bytes, QString &error)
{
    CWholeFileWriter file(path);
    if (file.open(WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size() && file.Commit())
        return true;
    error = file.ErrorText();
    return false;
}

void CWholeFileWriter::setPermissions(QFileDevice::Permissions permissions)
{
    m_mode = modeOf(permissions);
}

bool CWholeFileWriter::open(OpenMode mode)
{
    if (isOpen() || (mode & ~(WriteOnly | Unbuffered | Truncate)) != 0 || !(mode & WriteOnly))
        return fail(QStringLiteral("it can only be opened once, for writing"));
    m_reason.clear();
    m_testLimit = testLimit();
    if (!resolveTarget() || !createPending())
        return false;
    return QIODevice::open(WriteOnly | Unbuffered);
}

QString CWholeFileWriter::WhyNotWritable(const QString &path)
{
    struct stat status = {};
    if (::stat(encoded(path).constData(), &status) != 0)
        return errno == ENOENT ? QString() : CRegularFile::WriteReason(errno, path);
    return whyNotWritable(status.st_mode, path);
}

bool CWholeFileWriter::resolveTarget()
{
    m_target = m_path;
    const QFileInfo info(m_path);
    if (info.isSymLink()) {
        // The link stays a link; what it points at is replaced.
        m_target = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
        if (m_target.isEmpty())
            return fail(QStringLiteral("the link cannot be followed"));
        // The administrator knows the link's name; a failure names it and
        // says where it leads.
        m_linkNote = info.exists() ? QStringLiteral(" (it is a link to %1)").arg(m_target)
                                   : QStringLiteral(" (it is a link to %1, which is missing)").arg(m_target);
    }
    struct stat status = {};
    if (::stat(encoded(m_target).constData(), &status) != 0) {
        if (errno != ENOENT)
            return failWithErrno();
        m_replacesFile = false;
        return true;
    }
    if (!S_ISREG(status.st_mode))
        return fail(CRegularFile::NotRegularReason(status.st_mode));
    m_replacesFile = true;
    if (const QString why = whyNotWritable(status.st_mode, m_target); !why.isEmpty())
        return fail(why);
    if (m_mode == 0)
        m_mode = status.st_mode & 07777;
    return true;
}

bool CWholeFileWriter::createPending()
{
    const QFileInfo target(m_target);
    // A name of the file's own, shortened so that the suffix still fits.
    const QString stem = QLatin1Char('.') + target.fileName().left(200) + QLatin1Char('.');
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = stem + QString::number(QRandomGenerator::system()->generate64(), 36);
        m_pending = target.dir().filePath(name);
        m_descriptor = ::open(encoded(m_pending).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_descriptor >= 0)
            break;
        if (errno != EEXIST) {
            m_pending.clear();
            return failWithErrno();
        }
    }
    if (m_descriptor < 0) {
        m_pending.clear();
        return fail(QStringLiteral("no file beside it could be made"));
    }
    if (m_mode != 0 && ::fchmod(m_descriptor, m_mode) != 0)
        return failWithErrno();
    return true;
}

bool CWholeFileWriter::seek(qint64 position)
{
    if (m_descriptor < 0 || ::lseek(m_descriptor, off_t(position), SEEK_SET) < 0)
        return false;
    return QIODevice::seek(position);
}

qint64 CWholeFileWriter::size() const
{
    struct stat status = {};
    return m_descriptor >= 0 && ::fstat(m_descriptor, &status) == 0 ? qint64(status.st_size) : 0;
}

qint64 CWholeFileWriter::writeData(const char *data, qint64 size)
{
    // After a failure nothing more is written: the file is not whole.
    if (m_descriptor < 0 || !m_reason.isEmpty())
        return -1;
    qint64 allowed = size;
    if (m_testLimit >= 0)
        allowed = qBound<qint64>(0, m_testLimit - pos(), size);
    qint64 done = 0;
    if (!writeAll(m_descriptor, data, allowed, done)) {
        failWithErrno();
        return -1;
    }
    if (done < size) {
        fail(CRegularFile::WriteReason(ENOSPC, m_target));
        return -1;
    }
    return done;
}

bool CWholeFileWriter::WriteNew(int descriptor, const QString &path, QByteArrayView bytes, QString &reason)
{
    const qint64 limit = testLimit();
    const qint64 allowed = limit >= 0 ? qMin<qint64>(limit, bytes.size()) : bytes.size();
    qint64 done = 0;
    if (!writeAll(descriptor, bytes.data(), allowed, done) || done < bytes.size()) {
        reason = CRegularFile::WriteReason(done < allowed ? errno : ENOSPC, path);
        return false;
    }
    return true;
}

bool CWholeFileWriter::writeAll(int descriptor, const char *data, qint64 size, qint64 &written)
{
    written = 0;
    while (written < size) {
        const ssize_t n = ::write(descriptor, data + written, size_t(size - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        written += n;
    }
    return true;
}

qint64 CWholeFileWriter::testLimit()
{
    bool limited = false;
    const qint64 limit = qEnvironmentVariableIntValue(kTestLimitVariable, &limited);
    return limited ? limit : -1;
}

bool CWholeFileWriter::withinTestLimit(qint64 end)
{
    return m_testLimit < 0 || end <= m_testLimit || fail(CRegularFile::WriteReason(ENOSPC, m_target));
}

bool CWholeFileWriter::Commit()
{
    if (m_descriptor < 0)
        return fail(QStringLiteral("it was not opened"));
    bool whole = m_reason.isEmpty() && withinTestLimit(size()) && (::fsync(m_descriptor) == 0 || failWithErrno());
    if (::close(std::exchange(m_descriptor, -1)) != 0 && whole)
        whole = failWithErrno();
    QIODevice::close();
    if (whole && ::rename(encoded(m_pending).constData(), encoded(m_target).constData()) != 0)
        whole = failWithErrno();
    if (!whole) {
        removePending();
        return false;
    }
    m_pending.clear();
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

void CWholeFileWriter::Cancel()
{
    if (m_descriptor >= 0)
        ::close(std::exchange(m_descriptor, -1));
    if (isOpen())
        QIODevice::close();
    removePending();
}

void CWholeFileWriter::removePending()
{
    if (!m_pending.isEmpty())
        ::unlink(encoded(std::exchange(m_pending, QString())).constData());
}

QString CWholeFileWriter::ErrorText() const
{
    return ErrorText(m_path, m_reason, m_replacesFile);
}

QString CWholeFileWriter::ErrorText(const QString &path, const QString &reason, bool kept)
{
    const QString text = QStringLiteral("The file %1 could not be written: %2.").arg(path, reason);
    return kept ? text + QStringLiteral(" It is kept as it was.") : text;
}

bool CWholeFileWriter::failWithErrno()
{
    return fail(CRegularFile::WriteReason(errno, m_target));
}

bool CWholeFileWriter::fail(const QString &reason)
{
    if (m_reason.isEmpty())
        m_reason = reason + m_linkNote;
    setErrorString(m_reason);
    return false;
}
