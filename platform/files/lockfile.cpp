// See lockfile.h. The lock is made in one step (O_CREAT | O_EXCL), so that
// of two programs only one can make it; its lines follow, so another
// program may find it empty for a moment: a lock that does not say whose it
// is counts as held until the stale time.
#include "lockfile.h"

#include "regularfile.h"
#include "wholefilewriter.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most a lock file of either kind holds: five short lines.
constexpr qint64 kMaxLockBytes = 4096;
constexpr int kLongestPauseMs = 100;

// The name of the program file a process runs, as a lock names its maker.
QString programOf(const QString &process)
{
    const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(process)).symLinkTarget();
    // A program file replaced while it runs is still the same program.
    return QFileInfo(program).fileName().remove(QLatin1String(" (deleted)"));
}

// What a lock says of the program that made it.
struct Maker {
    qint64 process = 0;
    QString program;
    QString computer;
    QByteArray machineId;
    QByteArray bootId;
};

QByteArray ownLockLines()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + programOf(QStringLiteral("self")).toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

std::optional<Maker> makerOf(const QByteArray &lines)
{
    const QList<QByteArray> line = lines.split('\n');
    if (line.size() < 3)
        return std::nullopt;
    Maker maker;
    bool isNumber = false;
    maker.process = line.at(0).trimmed().toLongLong(&isNumber);
    if (!isNumber || maker.process <= 0)
        return std::nullopt;
    maker.program = QString::fromUtf8(line.at(1));
    maker.computer = QString::fromUtf8(line.at(2));
    if (line.size() > 4) {
        maker.machineId = line.at(3);
        maker.bootId = line.at(4);
    }
    return maker;
}

bool isOfThisComputer(const Maker &maker)
{
    return maker.computer == QSysInfo::machineHostName() &&
           (maker.machineId.isEmpty() || maker.machineId == QSysInfo::machineUniqueId());
}

// Whether the maker, of this computer, still runs: since the computer
// started, in a process of the number the lock gives, the same program (a
// number a new process took since holds no lock).
bool stillRuns(const Maker &maker)
{
    if (!maker.bootId.isEmpty() && maker.bootId != QSysInfo::bootUniqueId())
        return false;
    if (::kill(pid_t(maker.process), 0) != 0 && errno == ESRCH)
        return false;
    const QString program = programOf(QString::number(maker.process));
    return program.isEmpty() || maker.program.isEmpty() ||
           program.compare(maker.program, Qt::CaseInsensitive) == 0;
}

qint64 ageMs(const struct stat &status)
{
    const qint64 modified = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    return std::abs(QDateTime::currentMSecsSinceEpoch() - modified);
}

// The same file, not one made in its place since under the inode it freed.
bool isSameFile(const struct stat &a, dev_t device, ino_t inode, const struct timespec &changed)
{
    return a.st_dev == device && a.st_ino == inode && a.st_ctim.tv_sec == changed.tv_sec &&
           a.st_ctim.tv_nsec == changed.tv_nsec;
}

} // namespace

CLockFile::CLockFile(const QString &path) : m_path(path), m_name(QFileInfo(path).fileName()) {}

CLockFile::~CLockFile()
{
    Unlock();
}

bool CLockFile::TryLock(int waitMs)
{
    Q_ASSERT(!m_locked);
    m_reason.clear();
    const QDeadlineTimer deadline(waitMs);
    int pauseMs = 1;
    for (;;) {
        switch (make()) {
        case Attempt::Made:
            return true;
        case Attempt::Failed:
            return false;
        case Attempt::Stale:
            // Gone now: made again at once.
            continue;
        case Attempt::Held:
            if (deadline.hasExpired()) {
                const QString who = m_holder.isEmpty() ? QStringLiteral("another program")
                                                       : QStringLiteral("another program (%1)").arg(m_holder);
                fail(QStringLiteral("%1 kept it locked (%2)").arg(who, m_name));
                return false;
            }
            // A wait without end (-1) has no time left to shorten the pause.
            const qint64 left = deadline.remainingTime();
            std::this_thread::sleep_for(
                std::chrono::milliseconds(left < 0 ? pauseMs : std::min<qint64>(pauseMs, left)));
            pauseMs = std::min(2 * pauseMs, kLongestPauseMs);
            break;
        }
    }
}

CLockFile::Attempt CLockFile::make()
{
    const QByteArray path = QFile::encodeName(m_path);
    int descriptor;
    do
        descriptor =
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        if (errno == EEXIST)
            return judgeExisting();
        return fail(QStringLiteral("its lock file %1 can not be made: %2")
                        .arg(m_name, CRegularFile::WriteReason(errno, m_path)));
    }
    QString reason;
    struct stat status = {};
    bool written = CWholeFileWriter::WriteNew(descriptor, m_path, ownLockLines(), reason);
    if (written && ::fstat(descriptor, &status) != 0) {
        written = false;
        reason = CRegularFile::SystemReason(errno);
    }
    ::close(descriptor);
    if (!written) {
        // Half a lock is none: it goes, as a whole-file writer's new file does.
        ::unlink(path.constData());
        return fail(QStringLiteral("its lock file %1 can not be made: %2").arg(m_name, reason));
    }
    m_device = status.st_dev;
    m_inode = status.st_ino;
    m_made = status.st_ctim;
    m_locked = true;
    return Attempt::Made;
}

CLockFile::Attempt CLockFile::judgeExisting()
{
    // A lock is a file of its own, never a link to one: a link would have
    // the lock's removal take what it points at along.
    const CRegularFile::Opened opened =
        CRegularFile::Open(QFile::encodeName(m_path), kMaxLockBytes, CRegularFile::Links::Refuse);
    if (opened.status == CRegularFile::Status::Missing)
        return Attempt::Stale;
    if (opened.status == CRegularFile::Status::Refused)
        return fail(QStringLiteral("its lock file %1 can not be used: %2").arg(m_name, opened.reason));
    QByteArray lines;
    QString reason;
    struct stat status = {};
    bool read = CRegularFile::ReadAll(opened.descriptor, kMaxLockBytes, lines, reason) ==
                CRegularFile::Status::Usable;
    if (read && ::fstat(opened.descriptor, &status) != 0) {
        read = false;
        reason = CRegularFile::SystemReason(errno);
    }
    ::close(opened.descriptor);
    if (!read)
        return fail(QStringLiteral("its lock file %1 can not be read: %2").arg(m_name, reason));
    const std::optional<Maker> maker = makerOf(lines);
    const bool stale =
        (maker && isOfThisComputer(*maker) && !stillRuns(*maker)) || ageMs(status) > StaleLockMs;
    if (stale)
        return removeIfStill(status) ? Attempt::Stale : Attempt::Failed;
    m_holder = maker ? QStringLiteral("%1, process %2").arg(maker->program).arg(maker->process) : QString();
    return Attempt::Held;
}

bool CLockFile::removeIfStill(const struct stat &judged)
{
    struct stat status = {};
    const QByteArray path = QFile::encodeName(m_path);
    if (::lstat(path.constData(), &status) != 0 ||
        !isSameFile(status, judged.st_dev, judged.st_ino, judged.st_ctim))
        return true;
    if (::unlink(path.constData()) == 0 || errno == ENOENT)
        return true;
    fail(QStringLiteral("its lock file %1 is stale but can not be removed: %2")
             .arg(m_name, CRegularFile::SystemReason(errno)));
    return false;
}

void CLockFile::Unlock()
{
    if (!m_locked)
        return;
    m_locked = false;
    struct stat status = {};
    const QByteArray path = QFile::encodeName(m_path);
    if (::lstat(path.constData(), &status) == 0 && isSameFile(status, m_device, m_inode, m_made))
        ::unlink(path.constData());
}

CLockFile::Attempt CLockFile::fail(const QString &reason)
{
    m_reason = reason;
    return Attempt::Failed;
}
