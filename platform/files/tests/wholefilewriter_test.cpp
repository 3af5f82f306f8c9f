// The one way files are written: the named file takes the new bytes whole,
// or stays byte for byte as it was, with no other file left beside it and a
// reason that names it. A full disk is made two ways: by the writer's own
// test hook (VERBANTA_TEST_DISK_FULL_AFTER), and for real by a file size
// limit in a process of its own, which the kernel enforces on every write.
#include "platform/files/wholefilewriter.h"
#include "platform/testsupport/filekinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Readable lists of files in the failure messages.
inline void PrintTo(const QStringList &names, std::ostream *out)
{
    *out << '{' << names.join(", ").toStdString() << '}';
}

namespace {

// The content placed before a replace, so a failure can be seen to leave it byte for byte.
const QByteArray kOld = "the file as it was\n";

// Returns a marker instead of content when the file cannot be opened, so a missing file never
// equals kOld or the expected new bytes.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes through QFile; it sets up files around the writer and is not the writer under test.
bool store(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Only the permission bits, masked with 07777; 0 when stat fails, which none of the expected modes
// equals.
unsigned modeOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class WholeFileWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath("report.pdf");
    }
    // The disk-full hook is read from the environment, so it is cleared after each test to keep it
    // from reaching the next one.
    void TearDown() override { unsetenv("VERBANTA_TEST_DISK_FULL_AFTER"); }

    // Every file of the folder, hidden ones too.
    QStringList filesLeft() const
    {
        // Hidden and System are asked for too, so any file left beside the target shows up
        // whatever its name or kind.
        return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_folder;
    QString m_path;
};

TEST_F(WholeFileWriterTest, ReplacesTheFileWholeAndKeepsItsPermissions)
{
    ASSERT_TRUE(store(m_path, kOld));
    // 0640, owner read and write plus group read; the same bits are expected after the replace.
    ASSERT_TRUE(QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup));
    // 100000 bytes, far longer than the old file, so the test checks that the whole content
    // changed and not just its start.
    const QByteArray next(100000, 'n');
    QString error;
    ASSERT_TRUE(CWholeFileWriter::Replace(m_path, next, error)) << error.toStdString();
    EXPECT_EQ(contentOf(m_path), next);
    EXPECT_EQ(modeOf(m_path), 0640u);
    EXPECT_EQ(filesLeft(), QStringList{"report.pdf"});
}

TEST_F(WholeFileWriterTest, AReadOnlyFileIsNotWrittenOverAndKeepsItsMode)
{
    ASSERT_TRUE(store(m_path, kOld));
    // 0440, with no write bit at all: Replace must refuse instead of writing over it.
    ASSERT_TRUE(QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QString error;
    EXPECT_FALSE(CWholeFileWriter::Replace(m_path, "new", error));
    EXPECT_EQ(error.toStdString(),
              ("The file " + m_path + " could not be written: it is read-only. It is kept as it was.")
                  .toStdString());
    EXPECT_EQ(contentOf(m_path), kOld);
    EXPECT_EQ(modeOf(m_path), 0440u);
    EXPECT_EQ(filesLeft(), QStringList{"report.pdf"});
}

TEST_F(WholeFileWriterTest, ANewFileTakesThePermissionsAsked)
{
    // The writer is driven step by step, open, write and Commit, and Commit must create the named
    // file.
    CWholeFileWriter file(m_path);
    // Set before open; the new file is expected to come out 0600.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write("new"), 3);
    ASSERT_TRUE(file.Commit()) << file.ErrorText().toStdString();
    EXPECT_EQ(modeOf(m_path), 0600u);
    EXPECT_EQ(contentOf(m_path), "new");
}

TEST_F(WholeFileWriterTest, ALinkStaysALinkAndItsTargetTakesTheBytes)
{
    const QString target = m_folder.filePath("real.ini");
    ASSERT_TRUE(store(target, kOld));
    // m_path is a link to real.ini; after the replace it must still be a link, with the new bytes
    // in its target.
    ASSERT_TRUE(QFile::link(target, m_path));
    QString error;
    ASSERT_TRUE(CWholeFileWriter::Replace(m_path, "new", error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(m_path).isSymLink());
    EXPECT_EQ(contentOf(target), "new");
}

// A link whose target cannot be written: the failure names the link, the
// file the administrator knows, and says where it leads; the link stays.
TEST_F(WholeFileWriterTest, ALinkThatCanNotBeWrittenIsNamedWithWhereItLeads)
{
    // The target lies in a folder that does not exist, so nothing can be made where the link
    // leads.
    const QString gone = m_folder.filePath("nowhere/gone");
    ASSERT_TRUE(QFile::link(gone, m_path));
    QString error;
    EXPECT_FALSE(CWholeFileWriter::Replace(m_path, "new", error));
    EXPECT_EQ(error.toStdString(),
              ("The file " + m_path + " could not be written: No such file or directory (it is a link to " +
               gone + ", which is missing).")
                  .toStdString());
    EXPECT_EQ(QFileInfo(m_path).symLinkTarget(), gone);

    const QString target = m_folder.filePath("real.ini");
    ASSERT_TRUE(store(target, kOld));
    // 0400, owner read only: the second half meets a read-only target through a link.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
    // The dangling link is removed and made again, now pointing at the read-only file.
    ASSERT_TRUE(QFile::remove(m_path));
    ASSERT_TRUE(QFile::link(target, m_path));
    EXPECT_FALSE(CWholeFileWriter::Replace(m_path, "new", error));
    EXPECT_EQ(error.toStdString(),
              ("The file " + m_path + " could not be written: it is read-only (it is a link to " + target +
               "). It is kept as it was.")
                  .toStdString());
    EXPECT_EQ(contentOf(target), kOld);
}

// How a writer hands its bytes over, each meeting a disk that takes no more
// than 10 bytes of the file.
struct Route {
    const char *name;
    // Each route hands over at least 16 bytes, more than the 10 the hook lets through; the route's
    // result is not checked, because only Commit's result and the reason matter.
    std::function<bool(CWholeFileWriter &)> write;
};

void PrintTo(const Route &route, std::ostream *out)
{
    *out << route.name;
}

class FullDisk : public WholeFileWriterTest, public testing::WithParamInterface<Route> {};

TEST_P(FullDisk, LeavesTheOldFileByteForByteAndSaysWhyWithItsName)
{
    // Each route is tried over an existing file and for one not there yet; only the first adds "It
    // is kept as it was."
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "over a file" : "a new file");
        // Removes what the previous pass left, so "a new file" really starts with none.
        QFile::remove(m_path);
        if (existed) {
            ASSERT_TRUE(store(m_path, kOld));
        }
        // The hook lets 10 bytes through and no more; it is set before the writer is made.
        setenv("VERBANTA_TEST_DISK_FULL_AFTER", "10", 1);
        CWholeFileWriter file(m_path);
        ASSERT_TRUE(file.open());
        GetParam().write(file);
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Reason(), "No space left on device");
        EXPECT_EQ(file.ErrorText(), "The file " + m_path + " could not be written: No space left on device." +
                                        (existed ? " It is kept as it was." : ""));
        if (existed) {
            EXPECT_EQ(contentOf(m_path), kOld);
        }
        // For a new file nothing may remain afterwards, not even an empty report.pdf.
        EXPECT_EQ(filesLeft(), existed ? QStringList{"report.pdf"} : QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, FullDisk,
    testing::Values(Route{"in one write", [](CWholeFileWriter &f) { return f.write(QByteArray(64, 'a')) == 64; }},
                    Route{"in small writes",
                          [](CWholeFileWriter &f) {
                              // Eight writes of 3 bytes, 24 in all, so the fourth write crosses
                              // 10; the write comes before && all, so every write runs even after
                              // one fails.
                              bool all = true;
                              for (int i = 0; i < 8; ++i)
                                  all = f.write("abc") == 3 && all;
                              return all;
                          }},
                    Route{"through its descriptor", [](CWholeFileWriter &f) {
                              // Writes 16 bytes straight to the descriptor, past the writer's own
                              // write calls; Commit must still fail.
                              return ::write(f.Handle(), "0123456789abcdef", 16) == 16;
                          }}));

TEST_F(WholeFileWriterTest, WithinTheDisksRoomTheFileIsWritten)
{
    // Exactly 10 bytes against a hook that allows 10, so reaching the limit is not yet a full
    // disk.
    setenv("VERBANTA_TEST_DISK_FULL_AFTER", "10", 1);
    QString error;
    ASSERT_TRUE(CWholeFileWriter::Replace(m_path, "0123456789", error)) << error.toStdString();
    EXPECT_EQ(contentOf(m_path), "0123456789");
}

TEST_F(WholeFileWriterTest, ACancelOrAWriterGoneLeavesTheOldFile)
{
    ASSERT_TRUE(store(m_path, kOld));
    {
        CWholeFileWriter file(m_path);
        ASSERT_TRUE(file.open());
        ASSERT_EQ(file.write("half"), 4);
        // Commit after Cancel must fail; the next block drops a writer without committing, and
        // neither may touch the old file.
        file.Cancel();
        EXPECT_FALSE(file.Commit());
    }
    {
        CWholeFileWriter file(m_path);
        ASSERT_TRUE(file.open());
        ASSERT_EQ(file.write("half"), 4);
    }
    EXPECT_EQ(contentOf(m_path), kOld);
    EXPECT_EQ(filesLeft(), QStringList{"report.pdf"});
}

struct NotAFile {
    const char *name;
    bool (*make)(const QString &path);
    const char *reason;
};

void PrintTo(const NotAFile &c, std::ostream *out)
{
    *out << c.name;
}

class NotARegularFile : public WholeFileWriterTest, public testing::WithParamInterface<NotAFile> {};

TEST_P(NotARegularFile, IsNeverReplacedNorWaitedOn)
{
    const NotAFile &c = GetParam();
    ASSERT_TRUE(c.make(m_path));
    // Taken before Replace, so the expected message can name where a link led.
    const QFileInfo before(m_path);
    QString error;
    EXPECT_FALSE(CWholeFileWriter::Replace(m_path, "new", error));
    // Only the /dev/null case is a link; canonicalFilePath resolves it to /dev/null for the
    // expected text.
    const QString leadsTo =
        before.isSymLink() ? " (it is a link to " + before.canonicalFilePath() + ")" : QString();
    EXPECT_EQ(error, "The file " + m_path + " could not be written: " + c.reason + leadsTo + ".")
        << error.toStdString();
    // Whatever stood at the path is still not a regular file, and the folder still holds that
    // single entry.
    EXPECT_EQ(QFileInfo(m_path).isFile(), false);
    EXPECT_EQ(filesLeft(), QStringList{"report.pdf"});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotARegularFile,
    testing::Values(
        NotAFile{"named pipe", [](const QString &p) { return mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
                 "it is a named pipe, not a regular file"},
        NotAFile{"link to /dev/null", [](const QString &p) { return QFile::link("/dev/null", p); },
                 "it is a character device, not a regular file"},
        NotAFile{"folder", [](const QString &p) { return QDir().mkdir(p); }, "it is a folder, not a regular file"}));

// A disk truly full, one with no inode left for the new file beside the
// old, and a folder the writer may not write in: the file stays byte for
// byte as it was, and the reason says which of them it met.
class DiskObstacle : public WholeFileWriterTest, public testing::WithParamInterface<CSmallDisk::Obstacle> {};

TEST_P(DiskObstacle, KeepsTheFileAsItWasAndSaysWhichItMet)
{
    // The small disk is made inside the temporary folder; where the obstacle cannot be made, the
    // test is skipped with disk.Why().
    CSmallDisk disk(m_folder.filePath("disk"));
    if (!disk.CanBlock(GetParam()))
        GTEST_SKIP() << disk.Why().toStdString();
    const QString path = disk.Path() + "/user.ini";
    ASSERT_TRUE(store(path, kOld));
    ASSERT_TRUE(disk.Block(GetParam()));
    QString error;
    // 8192 bytes, more than a blocked disk takes.
    EXPECT_FALSE(CWholeFileWriter::Replace(path, QByteArray(8192, 'n'), error));
    // Unblocked before the expectations, so contentOf can read the file and the temporary folder
    // can be removed.
    disk.Unblock();
    EXPECT_EQ(error, "The file " + path + " could not be written: " + CSmallDisk::Reason(GetParam()) +
                         ". It is kept as it was.")
        << error.toStdString();
    EXPECT_EQ(contentOf(path), kOld);
}

INSTANTIATE_TEST_SUITE_P(Disks, DiskObstacle,
                         testing::Values(CSmallDisk::Obstacle::Full, CSmallDisk::Obstacle::NoInode,
                                         CSmallDisk::Obstacle::NoPermission));

// The kernel refuses every byte past 4 KiB of a file, as a full disk does:
// the writer sees it, whether the refusal comes at a write or at the end.
void WriteUnderAFileSizeLimit(const QString &path, qsizetype size)
{
    // Soft limit 4096 bytes: a write past it fails with EFBIG, and with SIGXFSZ ignored the
    // process gets that error instead of being killed.
    const rlimit limit{4096, RLIM_INFINITY};
    if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0)
        std::_Exit(2);
    QString error;
    const bool written = CWholeFileWriter::Replace(path, QByteArray(size, 'z'), error);
    // The reason goes to stderr, where EXPECT_EXIT matches it against its pattern.
    std::fprintf(stderr, "%s\n", qPrintable(error));
    // Exit 0 only when Replace failed and the file still holds kOld.
    std::_Exit(written || contentOf(path) != kOld ? 1 : 0);
}

TEST_F(WholeFileWriterTest, AWriteTheKernelRefusesLeavesTheOldFile)
{
    // The threadsafe style runs the child by re-executing the test binary; the file size limit is
    // set only in that child and never reaches the rest of the suite.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(store(m_path, kOld));
    // 4097 is one byte past the limit; 1 MiB crosses it by far.
    for (const qsizetype size : {qsizetype(4097), qsizetype(1 << 20)}) {
        SCOPED_TRACE(size);
        EXPECT_EXIT(WriteUnderAFileSizeLimit(m_path, size), testing::ExitedWithCode(0),
                    "could not be written: File too large. It is kept as it was.");
        // Checked again in the parent, after the child has exited.
        EXPECT_EQ(contentOf(m_path), kOld);
        EXPECT_EQ(filesLeft(), QStringList{"report.pdf"});
    }
}

} // namespace
