// The settings tool as the demo uses it: what it writes, a program reads
// back through the profile functions; what it cannot do it says.
#include "platform/registry/profile.h"
#include "platform/registry/tests/privatestoretool.h"
#include "platform/testsupport/filekinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <optional>


#include <sys/stat.h>
#include <unistd.h>

namespace {

class RegwriteTool : public PrivateStoreTool {
protected:
    int run(const QStringList &arguments) { return runTool(QStringLiteral(REGWRITE_PATH), arguments); }
};

TEST_F(RegwriteTool, WritesAValueTheProfileFunctionsRead)
{
    ASSERT_EQ(run({QStringLiteral("HKCU"), QStringLiteral("Software\\Verbanta\\Admin\\Login"),
                   QStringLiteral("Host"), QStringLiteral("127.0.0.1,")}),
              0);
    const CProfile profile = CProfile::inRegistry(QStringLiteral("Verbanta"), QStringLiteral("Admin"));
    EXPECT_EQ(profile.GetProfileString(QStringLiteral("Login"), QStringLiteral("Host")).toStdString(),
              "127.0.0.1,");
}

TEST_F(RegwriteTool, SaysWhatItCannotDoInItsStatus)
{
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(
        run({QStringLiteral("HKXX"), QStringLiteral("Key"), QStringLiteral("Name"), QStringLiteral("v")}), 1);
    // The user's store file cannot be written: a folder stands in its place.
    ASSERT_TRUE(QDir(m_store.path()).mkpath(QStringLiteral("verbanta/user.ini")));
    EXPECT_EQ(
        run({QStringLiteral("HKCU"), QStringLiteral("Key"), QStringLiteral("Name"), QStringLiteral("v")}), 2);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What stands where the user's store is, and the reason regwrite gives.
struct Store {
    const char *name;
    // Prepares the store at `path`, which holds one setting already.
    bool (*make)(const QString &path);
    const char *reason;
    bool kept; // the store is a regular file, kept byte for byte
};

void PrintTo(const Store &c, std::ostream *out)
{
    *out << c.name;
}

class RegwriteRefused : public RegwriteTool, public testing::WithParamInterface<Store> {};

// A value of 6 000 characters that the store cannot take: regwrite says
// why, with the file's name, and ends non-zero; every setting stays.
TEST_P(RegwriteRefused, SaysWhyWithTheFilesNameAndLeavesTheStoreAsItWas)
{
    const Store &c = GetParam();
    ASSERT_EQ(run({"HKCU", "Software\\Verbanta\\Admin\\Login", "Host", "127.0.0.1,"}), 0);
    const QString path = m_store.path() + "/verbanta/user.ini";
    ASSERT_TRUE(c.make(path));
    // Only a regular file is read back: the test would wait on a pipe too.
    const QByteArray before = c.kept ? contentOf(path) : QByteArray();

    const int status = run({"HKCU", "Software\\Verbanta\\Admin\\Login", "Extra", QString(6000, 'e')});
    unsetenv("VERBANTA_TEST_DISK_FULL_AFTER");
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(m_output.contains(("The file " + path + " could not be written: " + c.reason).toUtf8()))
        << m_output.toStdString();
    if (c.kept) {
        EXPECT_TRUE(m_output.contains("It is kept as it was.")) << m_output.toStdString();
        EXPECT_EQ(contentOf(path), before);
        const CProfile profile = CProfile::inRegistry(QStringLiteral("Verbanta"), QStringLiteral("Admin"));
        EXPECT_EQ(profile.GetProfileString(QStringLiteral("Login"), QStringLiteral("Host")), "127.0.0.1,");
    } else {
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, RegwriteRefused,
    testing::Values(
        // The disk takes a few bytes more than the store holds, not the value.
        Store{"full disk",
              [](const QString &path) {
                  const QByteArray room = QByteArray::number(QFileInfo(path).size() + 100);
                  return setenv("VERBANTA_TEST_DISK_FULL_AFTER", room.constData(), 1) == 0;
              },
              "No space left on device", true},
        Store{"named pipe",
              [](const QString &path) {
                  return QFile::remove(path) && mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
              },
              "it is a named pipe, not a regular file", false},
        Store{"link to /dev/zero",
              [](const QString &path) { return QFile::remove(path) && QFile::link("/dev/zero", path); },
              "it is a character device, not a regular file", false},
        // QLockFile opened a named pipe in the lock's place to judge it, and
        // the tool never returned.
        Store{"its lock a named pipe",
              [](const QString &path) { return FileKinds::Make(FileKinds::Kind::NamedPipe, path + ".lock"); },
              "its lock file user.ini.lock can not be used: it is a named pipe, not a regular file", true},
        Store{"its lock a folder",
              [](const QString &path) { return FileKinds::Make(FileKinds::Kind::Folder, path + ".lock"); },
              "its lock file user.ini.lock can not be used: it is a folder, not a regular file", true}));

// No scratch file can be made for the lines of a change (QSettings writes
// them there first): the change is refused with why, never told as done.
// The tool runs in a mount namespace of its own, in which the memory disk
// the scratch files go to has no inode left.
TEST_F(RegwriteTool, AChangeWithoutRoomForItsScratchFileSaysWhyAndIsNotWritten)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (::geteuid() != 0 || unshare.isEmpty())
        GTEST_SKIP() << "only root may give the tool a memory disk of its own";
    ASSERT_EQ(run({"HKCU", "Software\\Verbanta\\Admin\\Login", "Host", "127.0.0.1,"}), 0);
    const QString path = m_store.path() + "/verbanta/user.ini";
    const QByteArray before = contentOf(path);
    const int status = runTool(
        unshare,
        {"-m", "sh", "-c", "mount -t tmpfs -o size=4k,nr_inodes=1 tmpfs /dev/shm && exec \"$0\" \"$@\"",
         QStringLiteral(REGWRITE_PATH), "HKCU", "Software\\Verbanta\\Admin\\Login", "Extra", "x"});
    EXPECT_EQ(status, 2) << m_output.toStdString();
    EXPECT_TRUE(m_output.contains(("The file " + path +
                                   " could not be written: no scratch folder can be made in "
                                   "/dev/shm: ")
                                      .toUtf8()))
        << m_output.toStdString();
    EXPECT_EQ(contentOf(path), before);
}

// A disk truly full or without an inode for the lock, and a folder the tool
// may not write in: it says which, never that another program holds the
// lock, and the store stays as it was.
class RegwriteOnADisk : public RegwriteTool, public testing::WithParamInterface<CSmallDisk::Obstacle> {};

TEST_P(RegwriteOnADisk, SaysWhyTheLockCanNotBeMadeAndLeavesTheStoreAsItWas)
{
    CSmallDisk disk(m_store.path() + "/verbanta");
    if (!disk.CanBlock(GetParam()))
        GTEST_SKIP() << disk.Why().toStdString();
    ASSERT_EQ(run({"HKCU", "Software\\Verbanta\\Admin\\Login", "Host", "127.0.0.1,"}), 0)
        << m_output.toStdString();
    const QString path = disk.Path() + "/user.ini";
    const QByteArray before = contentOf(path);
    // Opened while this thread is still root: blocking the right to write
    // makes it nobody.
    std::optional<COpenPassage> toTheTool;
    if (GetParam() == CSmallDisk::Obstacle::NoPermission) {
        toTheTool.emplace(QStringLiteral(REGWRITE_PATH));
        m_childProcessModifier = CNoWritePermission::DropRootInChild;
    }
    ASSERT_TRUE(disk.Block(GetParam(), m_store.path()));
    const int status = run({"HKCU", "Software\\Verbanta\\Admin\\Login", "Extra", "x"});
    disk.Unblock();
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(m_output.contains(("The file " + path + " could not be written: its lock file user.ini.lock can "
                                   "not be made: " + CSmallDisk::Reason(GetParam()) + ". It is kept as it was.")
                                      .toUtf8()))
        << m_output.toStdString();
    EXPECT_FALSE(m_output.contains("kept it locked")) << m_output.toStdString();
    EXPECT_EQ(contentOf(path), before);
    EXPECT_FALSE(QFileInfo::exists(path + ".lock"));
}

INSTANTIATE_TEST_SUITE_P(Disks, RegwriteOnADisk,
                         testing::Values(CSmallDisk::Obstacle::Full, CSmallDisk::Obstacle::NoInode,
                                         CSmallDisk::Obstacle::NoPermission));

} // namespace
