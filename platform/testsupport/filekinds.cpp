// See filekinds.h.
#include "filekinds.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <grp.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Gives the bytes Qt's file-name encoding makes of `path`, so the POSIX calls here open the same
// file that QFile would.
QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

namespace FileKinds {

namespace {

// True only when `path` can be stat'ed and its type bits equal `type`, so a missing path gives
// false. stat follows symbolic links, so the link to /dev/zero that Make may create still counts
// as a character device.
bool isKind(const QString &path, mode_t type)
{
    struct stat status = {};
    return ::stat(encoded(path).constData(), &status) == 0 && (status.st_mode & S_IFMT) == type;
}

} // namespace

// "?" is returned only for a value outside the three kinds, such as one cast from an int.
const char *NameOf(Kind kind)
{
    switch (kind) {
    case Kind::NamedPipe:
        return "named pipe";
    case Kind::Device:
        return "device";
    case Kind::Folder:
        return "folder";
    }
    return "?";
}

// Returns false when `path` already exists, because mkfifo, mknod, symbolic linking and mkdir all
// refuse an existing name.
bool Make(Kind kind, const QString &path)
{
    const QByteArray name = encoded(path);
    switch (kind) {
    case Kind::NamedPipe:
        return ::mkfifo(name.constData(), 0600) == 0;
    // mknod is tried first. When it fails, for example without the right to make device nodes, a
    // symbolic link to /dev/zero is made instead.
    case Kind::Device:
        // /dev/zero is character device 1, 5.
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0 ||
               QFile::link(QStringLiteral("/dev/zero"), path);
    case Kind::Folder:
        return QDir().mkdir(path);
    }
    return false;
}

bool IsStill(Kind kind, const QString &path)
{
    switch (kind) {
    case Kind::NamedPipe:
        return isKind(path, S_IFIFO);
    case Kind::Device:
        return isKind(path, S_IFCHR);
    case Kind::Folder:
        return isKind(path, S_IFDIR);
    }
    return false;
}

// Gives an empty string for a value outside the three kinds.
QString Reason(Kind kind)
{
    switch (kind) {
    case Kind::NamedPipe:
        return QStringLiteral("it is a named pipe, not a regular file");
    case Kind::Device:
        return QStringLiteral("it is a character device, not a regular file");
    case Kind::Folder:
        return QStringLiteral("it is a folder, not a regular file");
    }
    return QString();
}

} // namespace FileKinds

// On any failure m_why holds the reason and m_mounted stays false, so CanBlock then allows only
// NoPermission. With the defaults the options read "size=65536,nr_inodes=64,mode=0755".
CSmallDisk::CSmallDisk(const QString &folder, qint64 bytes, int inodes) : m_path(folder)
{
    if (!QDir().mkpath(m_path)) {
        m_why = QStringLiteral("no folder for the small disk");
        return;
    }
    const QByteArray options =
        "size=" + QByteArray::number(bytes) + ",nr_inodes=" + QByteArray::number(inodes) + ",mode=0755";
    if (::mount("tmpfs", encoded(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) !=
        0) {
        m_why = QStringLiteral("a small disk can not be mounted here (%1); only root may")
                    .arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    m_mounted = true;
}

// Unblock runs first, so the folder's mode and the thread's file-system user are restored before
// anything else. MNT_DETACH unmounts even while files on the disk are still open. rmdir removes
// the mount point only if it is empty.
CSmallDisk::~CSmallDisk()
{
    Unblock();
    if (m_mounted)
        ::umount2(encoded(m_path).constData(), MNT_DETACH);
    QDir().rmdir(m_path);
}

// A second NoPermission block first destroys the held CNoWritePermission, which restores the
// folder, and then takes the right to write again, as std::optional::emplace does.
bool CSmallDisk::Block(Obstacle obstacle, const QString &home)
{
    switch (obstacle) {
    case Obstacle::Full:
        return fillSpace();
    case Obstacle::NoInode:
        return fillInodes();
    case Obstacle::NoPermission:
        m_readOnly.emplace(m_path, home);
        return true;
    }
    return false;
}

QString CSmallDisk::Reason(Obstacle obstacle)
{
    switch (obstacle) {
    case Obstacle::Full:
        return QStringLiteral("No space left on device");
    case Obstacle::NoInode:
        return QStringLiteral("its disk has no inode left for a new file (No space left on device)");
    case Obstacle::NoPermission:
        return QStringLiteral("Permission denied");
    }
    return QString();
}

const char *NameOf(CSmallDisk::Obstacle obstacle)
{
    switch (obstacle) {
    case CSmallDisk::Obstacle::Full:
        return "full disk";
    case CSmallDisk::Obstacle::NoInode:
        return "no inode";
    case CSmallDisk::Obstacle::NoPermission:
        return "no permission";
    }
    return "?";
}

// Each call writes a new filler file, and O_EXCL keeps an earlier filler from being reused. Full
// 4096-byte blocks are written until one fails, then single bytes fill the rest. The result is
// true only if the last failure was ENOSPC.
bool CSmallDisk::fillSpace()
{
    const QByteArray name = encoded(QDir(m_path).filePath(QStringLiteral(".filler-%1").arg(++m_filler)));
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    const QByteArray block(4096, 'f');
    while (::write(descriptor, block.constData(), size_t(block.size())) > 0) {
    }
    // The last bytes of a page.
    while (::write(descriptor, block.constData(), 1) > 0) {
    }
    // errno is read before close, because close may change it.
    const bool full = errno == ENOSPC;
    ::close(descriptor);
    return full;
}

// Empty files take an inode each but no data. Files are created until open fails; only ENOSPC
// counts as success.
bool CSmallDisk::fillInodes()
{
    for (;;) {
        const QByteArray name = encoded(QDir(m_path).filePath(QStringLiteral(".filler-%1").arg(++m_filler)));
        const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return errno == ENOSPC;
        ::close(descriptor);
    }
}

namespace {
constexpr uid_t kNobody = 65534;
} // namespace

// Walks from the parent of `path` up to, but not including, "/". For /a/b/c it checks /a/b and
// then /a. Only folders lacking group or other execute are recorded, with their old bits, and then
// given both.
COpenPassage::COpenPassage(const QString &path)
{
    const mode_t passable = S_IXGRP | S_IXOTH;
    for (QString above = QFileInfo(path).absolutePath(); above != QLatin1String("/");
         above = QFileInfo(above).absolutePath()) {
        struct stat status = {};
        if (::stat(encoded(above).constData(), &status) == 0 && (status.st_mode & passable) != passable) {
            m_opened.append({above, status.st_mode & 07777});
            ::chmod(encoded(above).constData(), (status.st_mode & 07777) | passable);
        }
    }
}

COpenPassage::~COpenPassage()
{
    for (const auto &[folder, mode] : std::as_const(m_opened))
        ::chmod(encoded(folder).constData(), mode);
}

// Mode 0555 leaves the folder readable and enterable but writable by no one. That is enough for a
// user who is not root, so the constructor stops there.
CNoWritePermission::CNoWritePermission(const QString &folder, const QString &home) : m_folder(folder)
{
    struct stat status = {};
    ::stat(encoded(folder).constData(), &status);
    m_mode = status.st_mode & 07777;
    ::chmod(encoded(folder).constData(), 0555);
    if (::geteuid() != 0)
        return;
    // Root writes in any folder: the user's files become nobody's, and the
    // thread's file-system user nobody, which takes root's right along.
    // Nobody still passes through the folders above, as the test's own
    // user would.
    const QString own = home.isEmpty() ? folder : home;
    // The home folder and every entry below it, hidden ones included, are recorded before being
    // handed over. lchown changes a link itself, not its target.
    m_given.append(own);
    QDirIterator files(own, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        m_given.append(files.next());
    for (const QString &path : std::as_const(m_given))
        ::lchown(encoded(path).constData(), kNobody, kNobody);
    m_passage.emplace(own);
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
    m_asNobody = true;
}

// The file-system user goes back to root first, so that the chmod and lchown calls below act with
// root's rights.
CNoWritePermission::~CNoWritePermission()
{
    if (m_asNobody) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    ::chmod(encoded(m_folder).constData(), m_mode);
    // What nobody made meanwhile is the user's too.
    for (const QString &path : std::as_const(m_given)) {
        ::lchown(encoded(path).constData(), 0, 0);
        // Lists only the direct children of each recorded path, which picks up entries that nobody
        // created there while blocked.
        QDirIterator files(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (files.hasNext())
            ::lchown(encoded(files.next()).constData(), 0, 0);
    }
}

// Supplementary groups are cleared, then the gid is changed before the uid, since after setuid the
// gid could no longer be changed. If either change fails, the child exits with 127 and never runs
// its program as root.
void CNoWritePermission::DropRootInChild()
{
    if (::geteuid() != 0)
        return;
    ::setgroups(0, nullptr);
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        ::_exit(127);
}
