// Reading a file from outside: what is no regular file, or is too long, is
// refused at once with the reason, never waited on or read without end.
#include "platform/files/regularfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bound every case is read against; the oversized cases write one byte more, 1025, to cross it
// by the least amount.
constexpr qint64 kBound = 1024;

// One kind of thing at the path, with the status that Read and Inspect must both return and a
// piece of the expected reason.
struct Case {
    const char *name;
    // Makes what stands at `path`.
    bool (*make)(const QString &path);
    CRegularFile::Status status;
    // Matched with QString::contains, so "" accepts whatever reason comes back.
    const char *reason; // a part of it; "" for none
};

// Lets gtest name each instance after its case.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// Writes count copies of 'x'; the QFile closes, and so flushes, when it leaves scope.
bool writeBytes(const QString &path, qint64 count)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(count, 'x')) == count;
}

class RegularFileRead : public testing::TestWithParam<Case> {
protected:
    QTemporaryDir m_folder;
};

TEST_P(RegularFileRead, ReadsOnlyARegularFileWithinItsBound)
{
    const Case &c = GetParam();
    ASSERT_TRUE(m_folder.isValid());
    const QString path = m_folder.filePath("settings.ini");
    ASSERT_TRUE(c.make(path));
    // Filled beforehand so the test shows that Read clears bytes on every outcome instead of
    // leaving old content.
    QByteArray bytes = "left over";
    QString reason;
    EXPECT_EQ(CRegularFile::Read(path, kBound, bytes, reason), c.status);
    EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << reason.toStdString();
    if (c.status == CRegularFile::Status::Usable)
        EXPECT_EQ(bytes, QByteArray(kBound, 'x'));
    else
        EXPECT_TRUE(bytes.isEmpty());
    QString looked;
    // Inspect must agree with Read on both status and reason, without opening the file.
    EXPECT_EQ(CRegularFile::Inspect(path, kBound, looked), c.status);
    EXPECT_EQ(looked, reason);
}

// "missing" makes nothing. The two link cases show that a link is followed: one to /dev/zero is
// refused as a device, one to a regular file is read.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RegularFileRead,
    testing::Values(
        Case{"regular", [](const QString &p) { return writeBytes(p, kBound); }, CRegularFile::Status::Usable, ""},
        Case{"missing", [](const QString &) { return true; }, CRegularFile::Status::Missing, ""},
        Case{"oversized", [](const QString &p) { return writeBytes(p, kBound + 1); }, CRegularFile::Status::Refused,
             "it is 1025 bytes long, more than the 1024 it may hold"},
        Case{"named pipe", [](const QString &p) { return mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
             CRegularFile::Status::Refused, "it is a named pipe, not a regular file"},
        Case{"link to /dev/zero", [](const QString &p) { return QFile::link("/dev/zero", p); },
             CRegularFile::Status::Refused, "it is a character device, not a regular file"},
        Case{"folder", [](const QString &p) { return QDir().mkdir(p); }, CRegularFile::Status::Refused,
             "it is a folder, not a regular file"},
        Case{"link to a regular file",
             [](const QString &p) { return writeBytes(p + ".real", kBound) && QFile::link(p + ".real", p); },
             CRegularFile::Status::Usable, ""}));

// A reader that takes no link (a file of its own is wanted) refuses one
// whatever it names; the error number tells each refusal to a caller that
// passes numbers on.
struct OpenCase {
    const char *name;
    bool (*make)(const QString &path);
    // Passed straight to Open, so the same kind of file can be tried with links followed and with
    // links refused.
    CRegularFile::Links links;
    CRegularFile::Status status;
    // The expected Opened::error: 0 when usable, ENOENT when missing, ELOOP for a refused link,
    // and EISDIR, EINVAL or EFBIG for the rest.
    int error;
};

void PrintTo(const OpenCase &c, std::ostream *out)
{
    *out << c.name;
}

class RegularFileOpen : public testing::TestWithParam<OpenCase> {
protected:
    QTemporaryDir m_folder;
};

TEST_P(RegularFileOpen, OpensOnlyWhatTheReaderTakesAndSaysWhyNot)
{
    const OpenCase &c = GetParam();
    ASSERT_TRUE(m_folder.isValid());
    const QString path = m_folder.filePath("template.vmb");
    ASSERT_TRUE(c.make(path));
    // Open takes native bytes, so the path is encoded first, as Read does.
    const CRegularFile::Opened opened = CRegularFile::Open(QFile::encodeName(path), kBound, c.links);
    EXPECT_EQ(opened.status, c.status);
    EXPECT_EQ(opened.error, c.error);
    if (opened.status == CRegularFile::Status::Usable) {
        EXPECT_GE(opened.descriptor, 0);
        // size is the length fstat gave for the opened descriptor.
        EXPECT_EQ(opened.size, kBound);
        ::close(opened.descriptor);
    } else {
        // A refusal must leave the descriptor at -1, with nothing open for the test to close.
        EXPECT_EQ(opened.descriptor, -1);
        // Only Missing comes without a reason; every refusal must carry one.
        EXPECT_EQ(opened.reason.isEmpty(), c.status == CRegularFile::Status::Missing);
    }
}

// Makes path.real holding kBound bytes, and a link at the path that names it.
bool linkToRegularFile(const QString &p)
{
    return writeBytes(p + ".real", kBound) && QFile::link(p + ".real", p);
}

// "regular" uses Links::Refuse to show that a plain file passes that mode; "link refused" is
// stopped by the lstat check with ELOOP.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RegularFileOpen,
    testing::Values(
        OpenCase{"regular", [](const QString &p) { return writeBytes(p, kBound); }, CRegularFile::Links::Refuse,
                 CRegularFile::Status::Usable, 0},
        OpenCase{"link followed", linkToRegularFile, CRegularFile::Links::Follow, CRegularFile::Status::Usable, 0},
        OpenCase{"link refused", linkToRegularFile, CRegularFile::Links::Refuse, CRegularFile::Status::Refused,
                 ELOOP},
        OpenCase{"missing", [](const QString &) { return true; }, CRegularFile::Links::Refuse,
                 CRegularFile::Status::Missing, ENOENT},
        OpenCase{"folder", [](const QString &p) { return QDir().mkdir(p); }, CRegularFile::Links::Follow,
                 CRegularFile::Status::Refused, EISDIR},
        OpenCase{"named pipe", [](const QString &p) { return mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
                 CRegularFile::Links::Follow, CRegularFile::Status::Refused, EINVAL},
        OpenCase{"oversized", [](const QString &p) { return writeBytes(p, kBound + 1); }, CRegularFile::Links::Follow,
                 CRegularFile::Status::Refused, EFBIG}));

} // namespace
