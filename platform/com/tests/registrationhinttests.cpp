// The hint below a failed CoGetClassObject: what is missing, and the
// command that registers the library, with the full paths of regsvr and
// of the library where they lie beside the program (as in a build tree).
#include "platform/com/combase.h"
#include "platform/com/guid.h"
#include "platform/com/registrationhint.h"
#include "platform/com/tests/testinprocclass.h"
#include "platform/registry/regkey.h"
#include "platform/testsupport/filekinds.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class RegistrationHintTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        setenv("XDG_CONFIG_HOME", m_folder.path().toUtf8().constData(), 1);
        // The test program lies in the build's bin/ folder, beside regsvr
        // and the libraries, as admin and Chanview do.
        const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        // The expected hints give full paths only because the program lies in the library's
        // folder; run from anywhere else, they would not hold, so the fixture stops here.
        ASSERT_EQ(QFileInfo(program).absolutePath(), binFolder());
    }
    void registerServer(const QString &path)
    {
        const std::string subKey = "CLSID\\" + GuidToString(kTestClass) + "\\InprocServer32";
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, subKey.c_str()), ERROR_SUCCESS);
        ASSERT_EQ(key.SetString(nullptr, path), ERROR_SUCCESS);
    }
    static HRESULT classObject()
    {
        void *factory = nullptr;
        const HRESULT result =
            CoGetClassObject(&kTestClass, CLSCTX_INPROC_SERVER, nullptr, &IID_IClassFactory, &factory);
        if (factory)
            static_cast<IUnknown *>(factory)->Release();
        return result;
    }
    // binFolder is the canonical folder of the test server library, bin joins a file name to it,
    // and library is the bare file name the hint is asked about.
    static QString binFolder() { return QFileInfo(QStringLiteral(TEST_INPROC_SERVER)).canonicalPath(); }
    static QString bin(const QString &file) { return binFolder() + u'/' + file; }
    static QString library() { return QFileInfo(QStringLiteral(TEST_INPROC_SERVER)).fileName(); }
    // The last line of each hint for a library beside the program: for a folder /b/bin and a
    // library libx.so, "Register it with:" and then "    /b/bin/regsvr /b/bin/libx.so".
    QString registerCommand() const
    {
        return QStringLiteral("Register it with:\n    %1 %2")
            .arg(bin(QStringLiteral("regsvr")), bin(library()));
    }

    QTemporaryDir m_folder;
};

TEST_F(RegistrationHintTest, ANotRegisteredLibraryGetsTheCommandThatRegistersIt)
{
    const HRESULT result = classObject();
    ASSERT_EQ(result, REGDB_E_CLASSNOTREG);
    // With nothing registered, the hint names the user's store, verbanta/classes.ini in
    // XDG_CONFIG_HOME, and says the registrations installed with the programs do not name the
    // library either.
    EXPECT_EQ(RegistrationHint(kTestClass, result, library()),
              QStringLiteral("%1 is not registered: neither this user's registrations (%2) nor those "
                             "installed with the programs name it.\n")
                      .arg(library(), m_folder.path() + QStringLiteral("/verbanta/classes.ini")) +
                  registerCommand());
}

TEST_F(RegistrationHintTest, ARegistrationOfAFileThatIsGoneNamesIt)
{
    // The folder moved/ is never made, so loading finds no file and the hint gives the registered
    // path with "there is no such file".
    const QString gone = m_folder.path() + QStringLiteral("/moved/") + library();
    registerServer(gone);
    const HRESULT result = classObject();
    ASSERT_EQ(result, CO_E_DLLNOTFOUND);
    EXPECT_EQ(RegistrationHint(kTestClass, result, library()),
              QStringLiteral("The library registered for it, %1, cannot be loaded: there is no such file.\n")
                      .arg(gone) +
                  registerCommand());
}

// Loading opens the file: what is no regular file is not loaded (a named
// pipe would hold the program in open() for good), and the hint says why.
class RegistrationOf : public RegistrationHintTest, public testing::WithParamInterface<FileKinds::Kind> {};

TEST_P(RegistrationOf, WhatIsNoRegularFileIsNotLoadedAndTheHintSaysWhy)
{
    const QString registered = m_folder.path() + QStringLiteral("/") + library();
    // Make puts a file of the given kind where the library is registered; IsStill at the end
    // checks that trying to load it left that file as it was.
    ASSERT_TRUE(FileKinds::Make(GetParam(), registered));
    registerServer(registered);
    const HRESULT result = classObject();
    ASSERT_EQ(result, CO_E_DLLNOTFOUND);
    EXPECT_EQ(RegistrationHint(kTestClass, result, library()),
              QStringLiteral("The library registered for it, %1, cannot be loaded: %2.\n")
                      .arg(registered, FileKinds::Reason(GetParam())) +
                  registerCommand());
    EXPECT_TRUE(FileKinds::IsStill(GetParam(), registered));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegistrationOf,
                         testing::Values(FileKinds::Kind::NamedPipe, FileKinds::Kind::Device,
                                         FileKinds::Kind::Folder));

// A regular file that is no library, small or huge: the hint gives the
// loader's reason, which the administrator sees, not only the log.
struct NoLibrary {
    const char *name;
    bool (*make)(const QString &path);
};

// Two regular files that are not libraries: 4096 bytes of 'x', and a file grown by resize to three
// gigabytes; for both, the hint must carry the loader's own reason, "invalid ELF header".
const NoLibrary kNoLibraries[] = {
    {"Garbage",
     [](const QString &path) {
         QFile file(path);
         return file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'x')) == 4096;
     }},
    {"ThreeGigabytes",
     [](const QString &path) {
         QFile file(path);
         // qint64(3) << 30 is 3221225472 bytes; shifting a 64-bit value keeps the size from
         // overflowing an int.
         return file.open(QIODevice::WriteOnly) && file.resize(qint64(3) << 30);
     }},
};

// gtest finds this PrintTo for the parameter type and prints a case by its name rather than by its
// bytes.
void PrintTo(const NoLibrary &file, std::ostream *out)
{
    *out << file.name;
}

class RegistrationOfNoLibrary : public RegistrationHintTest, public testing::WithParamInterface<NoLibrary> {};

TEST_P(RegistrationOfNoLibrary, TheHintGivesTheLoadersReason)
{
    const QString registered = m_folder.path() + QStringLiteral("/") + library();
    ASSERT_TRUE(GetParam().make(registered));
    registerServer(registered);
    const HRESULT result = classObject();
    ASSERT_EQ(result, CO_E_DLLNOTFOUND);
    EXPECT_EQ(RegistrationHint(kTestClass, result, library()),
              QStringLiteral("The library registered for it, %1, cannot be loaded: invalid ELF header.\n")
                      .arg(registered) +
                  registerCommand());
}

// The name generator gives the cases the names Garbage and ThreeGigabytes.
INSTANTIATE_TEST_SUITE_P(Files, RegistrationOfNoLibrary, testing::ValuesIn(kNoLibraries),
                         [](const testing::TestParamInfo<NoLibrary> &info) { return info.param.name; });

TEST_F(RegistrationHintTest, ARegistrationOfALibraryWithoutTheEntryPointNamesIt)
{
    registerServer(QStringLiteral(TEST_NOENTRY_LIBRARY));
    const HRESULT result = classObject();
    ASSERT_EQ(result, CO_E_ERRORINDLL);
    // The registered file loads but has no DllGetClassObject, so the hint names both the
    // registered path and the library that was asked for.
    EXPECT_EQ(RegistrationHint(kTestClass, result, library()),
              QStringLiteral("The library registered for it, %1, is not %2: it has no DllGetClassObject.\n")
                      .arg(QStringLiteral(TEST_NOENTRY_LIBRARY), library()) +
                  registerCommand());
}

TEST_F(RegistrationHintTest, ALibraryNotBesideTheProgramGetsTheCommandInGeneral)
{
    // libElsewhere.so does not lie in binFolder, so the command falls back to "regsvr /path/to/"
    // and the library's name instead of full paths.
    const QString hint = RegistrationHint(kTestClass, REGDB_E_CLASSNOTREG, QStringLiteral("libElsewhere.so"));
    EXPECT_TRUE(hint.startsWith(QStringLiteral("libElsewhere.so is not registered"))) << hint.toStdString();
    EXPECT_TRUE(hint.endsWith(QStringLiteral("\n    regsvr /path/to/libElsewhere.so"))) << hint.toStdString();
}

TEST_F(RegistrationHintTest, FailuresThatRegisteringWouldNotMendGetNoHint)
{
    // Each of these results means the class was found, or was refused by the server or for its
    // arguments, so no hint is given; std::hex prints a failing result in hexadecimal.
    for (HRESULT result : {S_OK, E_NOINTERFACE, E_INVALIDARG, CLASS_E_CLASSNOTAVAILABLE})
        EXPECT_TRUE(RegistrationHint(kTestClass, result, library()).isEmpty()) << std::hex << result;
}

} // namespace
