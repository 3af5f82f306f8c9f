// Settings files from outside: lines the program cannot read (garbage, bytes
// that are not UTF-8, NULs, no final line end, CR LF) are read around and
// never rewritten; a value of the wrong type or form is named once, with its
// file and key, and gives the default.
#include "platform/files/lockfile.h"
#include "platform/registry/inifile.h"
#include "platform/registry/profile.h"
#include "platform/registry/storefolder.h"
#include "platform/testsupport/filekinds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

unsigned modeOf(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

void store(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

std::mutex g_warningsMutex;
QStringList g_warnings;

void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtWarningMsg)
        return;
    std::lock_guard lock(g_warningsMutex);
    g_warnings.append(text);
}

class HostileSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        setenv("XDG_CONFIG_HOME", m_folder.path().toUtf8().constData(), 1);
        g_warnings.clear();
        m_previousHandler = qInstallMessageHandler(keepWarning);
    }
    void TearDown() override { qInstallMessageHandler(m_previousHandler); }

    QString storePath(const QString &name) const { return m_folder.path() + "/verbanta/" + name; }

    QTemporaryDir m_folder;
    QtMessageHandler m_previousHandler = nullptr;
};

// What no reader of settings can take, each kind in a line of its own.
const char kGarbageLines[] = "this line is no setting\n"
                             "[[[ half a section\n"
                             "=a value without a key\n"
                             "Broken=\xff\xfe not UTF-8 \xc3\x28\n"
                             "Nul=before\0after\n"
                             "; a comment\n"
                             "Crlf=value\r\n"
                             "Last=line without its end";
const QByteArray kGarbage(kGarbageLines, sizeof kGarbageLines - 1);

struct Store {
    const char *name;
    CProfile profile;
    QString file;
};

// admin's settings in the registry (user.ini) and Chanview's file of its own.
QList<Store> settingsStores()
{
    return {Store{"registry", CProfile::inRegistry("Verbanta", "Admin"), "user.ini"},
            Store{"program's file", CProfile::inIniFile("Chanview.ini"), "Chanview.ini"}};
}

// The file holds a value written by the program between two blocks of what
// nothing can read; a change of that value, and a new value, leave both
// blocks byte for byte.
TEST_F(HostileSettingsTest, AChangeLeavesEveryLineItDidNotTouchByteForByte)
{
    const Store stores[] = {{"registry", CProfile::inRegistry("Verbanta", "Admin"), "user.ini"},
                            {"program's file", CProfile::inIniFile("Chanview.ini"), "Chanview.ini"}};
    for (const Store &s : stores) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.profile.WriteProfileString("Login", "User", "admin"));
        const QByteArray written = contentOf(storePath(s.file));
        const QByteArray before = kGarbage.left(60) + '\n';
        const QByteArray after = '\n' + kGarbage;
        store(storePath(s.file), before + written + after);

        ASSERT_TRUE(s.profile.WriteProfileString("Login", "User", "root"));
        ASSERT_TRUE(s.profile.WriteProfileString("Login", "Host", "a,b,"));
        ASSERT_TRUE(s.profile.WriteProfileInt("66", "CX", 700));
        const QByteArray changed = contentOf(storePath(s.file));
        EXPECT_TRUE(changed.startsWith(before));
        EXPECT_TRUE(changed.contains(after));
        EXPECT_EQ(s.profile.GetProfileString("Login", "User"), "root");
        EXPECT_EQ(s.profile.GetProfileString("Login", "Host"), "a,b,");
        EXPECT_EQ(s.profile.GetProfileInt("66", "CX", 0), 700);
        // Every line but the changed one is still there, in its order.
        const QList<QByteArray> lines = changed.split('\n');
        qsizetype next = 0;
        for (const QByteArray &line : (before + written + after).split('\n')) {
            if (line.contains("ser=") && line.contains("admin"))
                continue;
            while (next < lines.size() && lines.at(next) != line)
                ++next;
            ASSERT_LT(next, lines.size()) << "lost: " << line.toStdString();
            ++next;
        }
    }
}

TEST_F(HostileSettingsTest, AFileWithNothingReadableStillTakesAValueAndKeepsItsBytes)
{
    const QString path = storePath("Chanview.ini");
    const CProfile profile = CProfile::inIniFile("Chanview.ini");
    ASSERT_TRUE(profile.WriteProfileString("Login", "SavePassword", "0"));
    store(path, kGarbage);
    ASSERT_TRUE(profile.WriteProfileString("Login", "SavePassword", "1"));
    EXPECT_EQ(contentOf(path), kGarbage + "\n\n[Login]\nSavePassword=1\n");
    EXPECT_EQ(profile.GetProfileString("Login", "SavePassword"), "1");
}

TEST_F(HostileSettingsTest, ReadingAndWritingNothingLeavesTheFileAlone)
{
    const QString path = storePath("Chanview.ini");
    const CProfile profile = CProfile::inIniFile("Chanview.ini");
    ASSERT_TRUE(profile.WriteProfileInt("66", "CX", 700));
    const QByteArray file = contentOf(path) + kGarbage;
    store(path, file);
    EXPECT_EQ(profile.GetProfileInt("66", "CX", 0), 700);
    ASSERT_TRUE(profile.WriteProfileInt("66", "CX", 700));
    EXPECT_EQ(contentOf(path), file);
}

struct Unusable {
    const char *name;
    const char *file; // "user.ini" holds admin's Login section, else Chanview.ini's
    QByteArray line;  // the stored line, after the key
    const char *key;  // as the notice names it
};

void PrintTo(const Unusable &c, std::ostream *out)
{
    *out << c.name;
}

class UnusableValue : public HostileSettingsTest, public testing::WithParamInterface<Unusable> {};

TEST_P(UnusableValue, IsNamedOnceWithItsFileAndKeyAndGivesTheDefault)
{
    const Unusable &c = GetParam();
    const bool registry = QByteArray(c.file) == "user.ini";
    const CProfile profile =
        registry ? CProfile::inRegistry("Verbanta", "Admin") : CProfile::inIniFile("Chanview.ini");
    ASSERT_TRUE(profile.WriteProfileString("Login", "User", "admin"));
    const QString path = storePath(c.file);
    QByteArray file = contentOf(path);
    const QByteArray userKey = registry ? "verbanta\\admin\\login\\%25vuser=" : "User=";
    const qsizetype at = file.indexOf(userKey);
    ASSERT_GE(at, 0);
    file.insert(at, (registry ? "verbanta\\admin\\login\\%25v" : "") + c.line + '\n');
    store(path, file);

    for (int read = 0; read < 3; ++read)
        EXPECT_EQ(profile.GetProfileString("Login", "Host", "<default>"), "<default>");
    EXPECT_EQ(profile.GetProfileString("Login", "User"), "admin");
    ASSERT_EQ(g_warnings.size(), 1) << g_warnings.join('\n').toStdString();
    EXPECT_TRUE(
        g_warnings.first().startsWith(QString(c.file) + ": the value of " + c.key + " can not be used"))
        << g_warnings.first().toStdString();
    EXPECT_EQ(contentOf(path), file);
}

const QByteArray kMegabyte(1024 * 1024, 'h');

INSTANTIATE_TEST_SUITE_P(
    Values, UnusableValue,
    testing::Values(
        Unusable{"a number", "user.ini", "host=dword:5", "Software\\Verbanta\\Admin\\Login\\Host"},
        Unusable{"no type", "user.ini", "host=a,b,", "Software\\Verbanta\\Admin\\Login\\Host"},
        Unusable{"not UTF-8", "user.ini", "host=sz:a\xff\xfe,b,", "Software\\Verbanta\\Admin\\Login\\Host"},
        Unusable{"a megabyte", "user.ini", "host=sz:" + kMegabyte, "Software\\Verbanta\\Admin\\Login\\Host"},
        Unusable{"bad hexadecimal", "user.ini", "host=hex:zz", "Software\\Verbanta\\Admin\\Login\\Host"},
        Unusable{"not UTF-8 in the program's file", "Chanview.ini",
                 "Host=a\xc3\x28"
                 "b",
                 "Login/Host"},
        Unusable{"a NUL in the program's file", "Chanview.ini", QByteArray("Host=a\0b", 8), "Login/Host"},
        Unusable{"a megabyte in the program's file", "Chanview.ini", "Host=" + kMegabyte, "Login/Host"}));

struct NotANumber {
    const char *name;
    const char *value;
};

void PrintTo(const NotANumber &c, std::ostream *out)
{
    *out << c.name;
}

class SizeNotANumber : public HostileSettingsTest, public testing::WithParamInterface<NotANumber> {};

TEST_P(SizeNotANumber, IsNamedOnceAndGivesTheDefault)
{
    store(storePath("Chanview.ini"), QByteArray("[66]\nCX=") + GetParam().value + "\nCY=420\n");
    const CProfile profile = CProfile::inIniFile("Chanview.ini");
    EXPECT_EQ(profile.GetProfileInt("66", "CX", 0), 0);
    EXPECT_EQ(profile.GetProfileInt("66", "CX", 0), 0);
    EXPECT_EQ(profile.GetProfileInt("66", "CY", 0), 420);
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings.first().contains("Chanview.ini: the value of 66/CX can not be used"));
}

INSTANTIATE_TEST_SUITE_P(Values, SizeNotANumber,
                         testing::Values(NotANumber{"word", "wide"}, NotANumber{"trailing letters", "700px"},
                                         NotANumber{"past 32 bits", "99999999999"}, NotANumber{"empty", ""},
                                         NotANumber{"fraction", "700.5"}));

// A settings file that is no regular file, or is longer than any store,
// is never opened for QSettings nor written over: each read gives the
// default at once, each change is refused, and the notices name the file
// with why (a test that waited on the pipe or read /dev/zero would hang).
struct NotAStore {
    const char *name;
    bool (*make)(const QString &path);
    const char *reason;
};

void PrintTo(const NotAStore &c, std::ostream *out)
{
    *out << c.name;
}

class NotAStoreFile : public HostileSettingsTest, public testing::WithParamInterface<NotAStore> {};

TEST_P(NotAStoreFile, ReadsAsDefaultsWritesNothingAndIsNamedWithWhy)
{
    const NotAStore &c = GetParam();
    for (const Store &s : settingsStores()) {
        SCOPED_TRACE(s.name);
        const QString path = storePath(s.file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(c.make(path));
        const unsigned mode = modeOf(path);
        g_warnings.clear();

        EXPECT_EQ(s.profile.GetProfileString("Login", "Host", "<default>"), "<default>");
        EXPECT_EQ(s.profile.GetProfileInt("66", "CX", 640), 640);
        EXPECT_FALSE(s.profile.WriteProfileString("Login", "User", "admin"));
        EXPECT_FALSE(s.profile.WriteProfileInt("66", "CX", 700));
        EXPECT_EQ(s.profile.GetProfileString("Login", "User", "<default>"), "<default>");

        const QString refused = "The settings file " + path + " is not read: " + c.reason +
                                ". Its settings take their defaults.";
        const QString notWritten = "The file " + path + " could not be written: " + c.reason + ".";
        EXPECT_EQ(g_warnings.count(refused), 1) << g_warnings.join('\n').toStdString();
        EXPECT_EQ(g_warnings.count(notWritten), 1) << g_warnings.join('\n').toStdString();
        EXPECT_FALSE(QFileInfo(path).isFile() && QFileInfo(path).size() < StoreFolder::MaxFileSize)
            << "the file was written over";
        EXPECT_EQ(modeOf(path), mode) << "a file refused is left as it was, its mode too";
        QFile::remove(path);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAStoreFile,
    testing::Values(
        NotAStore{"named pipe", [](const QString &p) { return mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
                  "it is a named pipe, not a regular file"},
        NotAStore{"link to /dev/zero", [](const QString &p) { return QFile::link("/dev/zero", p); },
                  "it is a character device, not a regular file"},
        NotAStore{"oversized",
                  [](const QString &p) {
                      QFile file(p);
                      return file.open(QIODevice::WriteOnly) && file.resize(StoreFolder::MaxFileSize + 1);
                  },
                  "it is 4194305 bytes long, more than the 4194304 it may hold"}));

// A settings file its owner made read-only is still read; a change is
// refused with its name and why, and the file stays byte for byte with its
// mode (it was once made writable to be written over).
TEST_F(HostileSettingsTest, AReadOnlyFileIsReadButNeitherWrittenOverNorMadeWritable)
{
    for (const Store &s : settingsStores()) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.profile.WriteProfileString("Login", "User", "admin"));
        const QString path = storePath(s.file);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        const QByteArray before = contentOf(path);
        g_warnings.clear();

        EXPECT_FALSE(s.profile.WriteProfileString("Login", "User", "root"));
        EXPECT_EQ(s.profile.GetProfileString("Login", "User"), "admin");
        EXPECT_EQ(g_warnings, QStringList{"The file " + path +
                                          " could not be written: it is read-only. It is kept as it was."});
        EXPECT_EQ(contentOf(path), before);
        EXPECT_EQ(modeOf(path), 0444u);
    }
}

// What stands in a settings file's lock file's place and is no lock: a
// change is refused at once (QLockFile opened a named pipe to judge the
// lock, and the program never went on), the notice names the lock and why,
// the file and the lock stay as they were; reading needs no lock.
class NoLockInItsPlace : public HostileSettingsTest, public testing::WithParamInterface<FileKinds::Kind> {};

TEST_P(NoLockInItsPlace, RefusesEveryChangeAtOnceNamingTheLockAndLeavesBoth)
{
    const FileKinds::Kind kind = GetParam();
    for (const Store &s : settingsStores()) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.profile.WriteProfileString("Login", "User", "admin"));
        const QString path = storePath(s.file);
        const QByteArray before = contentOf(path);
        ASSERT_TRUE(FileKinds::Make(kind, path + ".lock"));
        g_warnings.clear();

        EXPECT_FALSE(s.profile.WriteProfileString("Login", "User", "root"));
        EXPECT_EQ(s.profile.GetProfileString("Login", "User"), "admin");
        const QString lock = QString(s.file) + ".lock";
        const QString why = QFileInfo(path + ".lock").isSymLink()
                                ? QStringLiteral("it is a link, not a file of its own")
                                : FileKinds::Reason(kind);
        const QString notWritten = "The file " + path + " could not be written: its lock file " + lock +
                                   " can not be used: " + why + ". It is kept as it was.";
        EXPECT_EQ(g_warnings, QStringList{notWritten});
        EXPECT_EQ(contentOf(path), before);
        EXPECT_TRUE(FileKinds::IsStill(kind, path + ".lock") || QFileInfo(path + ".lock").isSymLink());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NoLockInItsPlace,
                         testing::Values(FileKinds::Kind::NamedPipe, FileKinds::Kind::Device,
                                         FileKinds::Kind::Folder));

// A lock another program holds, live, for longer than a write (a program
// stopped in a debugger, a slow disk): a change made on the interface
// thread is refused after a moment, naming who holds the lock, so the
// window can say it; the file stays as it was. A hang shows as the test's
// time limit.
TEST_F(HostileSettingsTest, AChangeOnTheInterfaceThreadIsRefusedPromptlyWhileALiveProgramHoldsTheLock)
{
    int argc = 1;
    char name[] = "admin";
    char *argv[] = {name, nullptr};
    const QCoreApplication interface(argc, argv);
    for (const Store &s : settingsStores()) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.profile.WriteProfileString("Login", "User", "admin"));
        const QString path = storePath(s.file);
        const QByteArray before = contentOf(path);
        CLockFile holder(path + ".lock");
        ASSERT_TRUE(holder.TryLock(0)) << holder.Reason().toStdString();
        const QString program = QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).fileName();
        g_warnings.clear();

        EXPECT_FALSE(s.profile.WriteProfileString("Login", "User", "root"));
        EXPECT_EQ(g_warnings,
                  QStringList{QStringLiteral("The file %1 could not be written: another program (%2, "
                                             "process %3) kept it locked (%4.lock). It is kept as it was.")
                                  .arg(path, program)
                                  .arg(::getpid())
                                  .arg(s.file)});
        EXPECT_EQ(contentOf(path), before);
    }
}

// A settings file that is a link to nowhere: a change is refused naming the
// settings file, not only where the link leads, and the link stays.
TEST_F(HostileSettingsTest, AChangeToALinkToNowhereNamesTheSettingsFile)
{
    const QString gone = m_folder.path() + "/nowhere/gone";
    for (const Store &s : settingsStores()) {
        SCOPED_TRACE(s.name);
        const QString path = storePath(s.file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(QFile::link(gone, path));
        g_warnings.clear();

        EXPECT_FALSE(s.profile.WriteProfileString("Login", "User", "root"));
        EXPECT_EQ(g_warnings,
                  QStringList{"The file " + path +
                              " could not be written: No such file or directory (it is a link to " + gone +
                              ", which is missing)."});
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), gone);
    }
}

} // namespace
