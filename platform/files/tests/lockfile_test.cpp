// The lock beside a file several programs change: one program makes it at a
// time; a lock its program left behind is taken over; what stands in a
// lock's place and is no lock is refused at once, named and left as it was;
// a lock that cannot be made says why, never that another program holds it.
#include "platform/files/lockfile.h"
#include "platform/testsupport/filekinds.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray lockBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeLock(const QString &path, const QByteArray &lines, qint64 ageSeconds = 0)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(lines) == lines.size() && file.flush() &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                            QFileDevice::FileModificationTime);
}

// A process number no process has: one of a child that has ended.
qint64 endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

QByteArray linesOf(qint64 process, const QString &program, const QString &computer, const QByteArray &bootId)
{
    return QByteArray::number(process) + '\n' + program.toUtf8() + '\n' + computer.toUtf8() + '\n' +
           QSysInfo::machineUniqueId() + '\n' + bootId + '\n';
}

class LockFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath("user.ini.lock");
    }
    void TearDown() override { unsetenv("VERBANTA_TEST_DISK_FULL_AFTER"); }

    QTemporaryDir m_folder;
    QString m_path;
};

TEST_F(LockFileTest, OneHolderAtATimeAndTheNextOnceItLetsGo)
{
    CLockFile first(m_path);
    ASSERT_TRUE(first.TryLock(0)) << first.Reason().toStdString();
    EXPECT_TRUE(QFileInfo(m_path).isFile());

    CLockFile second(m_path);
    EXPECT_FALSE(second.TryLock(50));
    const QString program = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).fileName();
    EXPECT_EQ(second.Reason(),
              QStringLiteral("another program (%1, process %2) kept it locked (user.ini.lock)")
                  .arg(program)
                  .arg(QCoreApplication::applicationPid()));

    first.Unlock();
    EXPECT_FALSE(QFileInfo::exists(m_path));
    EXPECT_TRUE(second.TryLock(0)) << second.Reason().toStdString();
}

TEST_F(LockFileTest, UnlockLeavesALockAnotherProgramMadeSince)
{
    CLockFile lock(m_path);
    ASSERT_TRUE(lock.TryLock(0));
    // Taken over as stale by another program, which made its own.
    ASSERT_TRUE(QFile::remove(m_path));
    const QByteArray others = linesOf(1, "other", "elsewhere", "boot");
    ASSERT_TRUE(writeLock(m_path, others));
    lock.Unlock();
    EXPECT_EQ(lockBytes(m_path), others);
}

// QLockFile, which a program of the suite built on it takes, and this lock
// keep out of each other's way.
TEST_F(LockFileTest, KeepsOutOfQLockFilesWayAndItOutOfItsOwn)
{
    {
        QLockFile theirs(m_path);
        ASSERT_TRUE(theirs.tryLock(0));
        CLockFile ours(m_path);
        EXPECT_FALSE(ours.TryLock(20));
        EXPECT_TRUE(ours.Reason().endsWith("kept it locked (user.ini.lock)")) << ours.Reason().toStdString();
    }
    CLockFile ours(m_path);
    ASSERT_TRUE(ours.TryLock(0));
    QLockFile theirs(m_path);
    EXPECT_FALSE(theirs.tryLock(20));
    EXPECT_EQ(theirs.error(), QLockFile::LockFailedError);
    ours.Unlock();
    EXPECT_TRUE(theirs.tryLock(0));
}

struct Left {
    const char *name;
    // The lock's lines; `self` stands for this process.
    QByteArray (*lines)();
    qint64 ageSeconds;
    bool takenOver;
};

void PrintTo(const Left &c, std::ostream *out)
{
    *out << c.name;
}

class LockLeftBehind : public LockFileTest, public testing::WithParamInterface<Left> {};

// A lock is taken over at once when its program is gone from this computer
// (or the computer started since), else once it is older than the stale
// time; a lock a running program holds, or one of another computer, stays.
TEST_P(LockLeftBehind, IsTakenOverOnlyOnceItsProgramIsGoneOrItIsStale)
{
    const Left &c = GetParam();
    const QByteArray lines = c.lines();
    ASSERT_TRUE(writeLock(m_path, lines, c.ageSeconds));
    CLockFile lock(m_path);
    EXPECT_EQ(lock.TryLock(20), c.takenOver) << lock.Reason().toStdString();
    if (!c.takenOver)
        EXPECT_EQ(lockBytes(m_path), lines);
    else
        EXPECT_TRUE(
            lockBytes(m_path).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
}

QByteArray ownLines()
{
    return linesOf(QCoreApplication::applicationPid(),
                   QFileInfo(QFile::symLinkTarget("/proc/self/exe")).fileName(), QSysInfo::machineHostName(),
                   QSysInfo::bootUniqueId());
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LockLeftBehind,
    testing::Values(Left{"of a process that ended",
                         [] {
                             return linesOf(endedProcess(), "admin", QSysInfo::machineHostName(),
                                            QSysInfo::bootUniqueId());
                         },
                         0, true},
                    Left{"of this computer before it started again",
                         [] {
                             return linesOf(QCoreApplication::applicationPid(), "admin",
                                            QSysInfo::machineHostName(), "an old boot");
                         },
                         0, true},
                    Left{"of a running program", ownLines, 0, false},
                    Left{"of a running program for longer than the stale time", ownLines, 60, true},
                    Left{"of another computer",
                         [] { return linesOf(endedProcess(), "admin", "elsewhere", "boot"); }, 0, false},
                    Left{"of another computer, stale",
                         [] { return linesOf(1, "admin", "elsewhere", "boot"); }, 60, true},
                    Left{"being made (empty)", [] { return QByteArray(); }, 0, false},
                    Left{"empty and stale", [] { return QByteArray(); }, 60, true},
                    Left{"of no program it can tell", [] { return QByteArray("not a lock\n"); }, 60, true}));

// The lock's process number taken since by another program: the lock's
// program is gone.
TEST_F(LockFileTest, ALockWhoseProcessNumberAnotherProgramTookIsTakenOver)
{
    QProcess other;
    other.start("sleep", {"60"});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(writeLock(
        m_path, linesOf(other.processId(), "admin", QSysInfo::machineHostName(), QSysInfo::bootUniqueId())));
    CLockFile lock(m_path);
    EXPECT_TRUE(lock.TryLock(20)) << lock.Reason().toStdString();
    other.kill();
    other.waitForFinished();
}

class NoLockInItsPlace : public LockFileTest, public testing::WithParamInterface<FileKinds::Kind> {};

// Each is refused at once, never opened (a named pipe would hold the
// program for good), named, and left as it was.
TEST_P(NoLockInItsPlace, IsRefusedAtOnceNamedAndLeftAsItWas)
{
    const FileKinds::Kind kind = GetParam();
    ASSERT_TRUE(FileKinds::Make(kind, m_path));
    CLockFile lock(m_path);
    EXPECT_FALSE(lock.TryLock(60000));
    // A device is a link to one where the test may make no device.
    const QString why = QFileInfo(m_path).isSymLink() ? QStringLiteral("it is a link, not a file of its own")
                                                      : FileKinds::Reason(kind);
    EXPECT_EQ(lock.Reason(), "its lock file user.ini.lock can not be used: " + why);
    EXPECT_TRUE(FileKinds::IsStill(kind, m_path));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NoLockInItsPlace,
                         testing::Values(FileKinds::Kind::NamedPipe, FileKinds::Kind::Device,
                                         FileKinds::Kind::Folder));

TEST_F(LockFileTest, ALinkInItsPlaceIsRefusedAndLeft)
{
    const QString target = m_folder.filePath("target");
    ASSERT_TRUE(writeLock(target, linesOf(endedProcess(), "admin", QSysInfo::machineHostName(), "")));
    ASSERT_TRUE(QFile::link(target, m_path));
    CLockFile lock(m_path);
    EXPECT_FALSE(lock.TryLock(60000));
    EXPECT_EQ(lock.Reason(),
              "its lock file user.ini.lock can not be used: it is a link, not a file of its own");
    EXPECT_EQ(QFile::symLinkTarget(m_path), target);
}

// A lock that cannot be made says why, and leaves nothing behind.
TEST_F(LockFileTest, ADiskThatTakesNoByteSaysSo)
{
    setenv("VERBANTA_TEST_DISK_FULL_AFTER", "0", 1);
    CLockFile lock(m_path);
    EXPECT_FALSE(lock.TryLock(60000));
    EXPECT_EQ(lock.Reason(), "its lock file user.ini.lock can not be made: No space left on device");
    EXPECT_FALSE(QFileInfo::exists(m_path));
}

// A disk truly full or with no inode left, or a folder without the right to
// write in it: the lock says which, never that another program holds it,
// and leaves nothing behind.
class LockOnADisk : public LockFileTest, public testing::WithParamInterface<CSmallDisk::Obstacle> {};

TEST_P(LockOnADisk, ThatCanNotTakeItSaysWhichAndLeavesNothing)
{
    CSmallDisk disk(m_folder.filePath("disk"));
    if (!disk.CanBlock(GetParam()))
        GTEST_SKIP() << disk.Why().toStdString();
    const QString path = disk.Path() + "/user.ini.lock";
    ASSERT_TRUE(disk.Block(GetParam()));
    CLockFile lock(path);
    EXPECT_FALSE(lock.TryLock(60000));
    disk.Unblock();
    EXPECT_EQ(lock.Reason(), "its lock file user.ini.lock can not be made: " + CSmallDisk::Reason(GetParam()));
    EXPECT_FALSE(QFileInfo::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Disks, LockOnADisk,
                         testing::Values(CSmallDisk::Obstacle::Full, CSmallDisk::Obstacle::NoInode,
                                         CSmallDisk::Obstacle::NoPermission));

} // namespace
