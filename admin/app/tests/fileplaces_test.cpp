// Every place the programs open a file, found from the code, met with each
// kind of file that is no regular file (a named pipe, a device, a folder)
// and, where it writes, with a disk that is full, one with no inode left and
// a folder it may not write in. At each, the program goes on at once (a
// named pipe opened would hold it for good, /dev/zero would never end), says
// which file and why, and leaves what was there as it was. The Conduit
// library's own places are met in its tests, Print to File in the report
// preview's.
#include "admin/testsupport/appshelltestbase.h"

#include "admin/config/params/paramhelpscript.h"
#include "admin/config/records/integrationgrouprecord.h"
#include "admin/config/records/switchtypefile.h"
#include "admin/reports/db/portlogtable.h"
#include "admin/reports/reportengine.h"
#include "admin/reports/reportjob.h"
#include "admin/reports/templates/reporttemplatefile.h"
#include "admin/reports/templates/reporttemplatekind.h"
#include "platform/com/combase.h"
#include "platform/com/guid.h"
#include "platform/com/registrationhint.h"
#include "platform/registry/profile.h"
#include "platform/registry/regkey.h"
#include "platform/registry/settingsnotice.h"
#include "platform/testsupport/filekinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

// A class no library serves but the one a test registers for it.
const CLSID kPlaceClass = {0x0d1e5a77, 0x2222, 0x4333, {0x84, 0x44, 0x55, 0x55, 0x66, 0x66, 0x77, 0x77}};

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// What the settings said while `use` ran (each test runs in a process of
// its own, in which each notice is said once).
QString settingsNotices(const std::function<void()> &use)
{
    const qsizetype before = CSettingsNotice::Unshown().size();
    use();
    return CSettingsNotice::Unshown().mid(before).join(QLatin1Char('\n'));
}

struct Place {
    const char *name;
    // The file the place opens, in the test's home (every folder of the
    // programs' data lies there).
    QString (*file)(const QString &home);
    // Leaves what the program would have written there before, for a place
    // that changes a file; null where it only reads or makes one.
    void (*before)(const QString &home);
    // Does what the program does there; what it told.
    QString (*act)(const QString &home);
};

void PrintTo(const Place &place, std::ostream *out)
{
    *out << place.name;
}

QString userSettings(const QString &home)
{
    return home + QStringLiteral("/verbanta/user.ini");
}

CProfile adminProfile()
{
    return CProfile::inRegistry(QStringLiteral("Verbanta"), QStringLiteral("Admin"));
}

CProfile chanviewProfile()
{
    return CProfile::inIniFile(QStringLiteral("Chanview.ini"));
}

void loginSettingsWritten(const QString &)
{
    ASSERT_TRUE(adminProfile().WriteProfileString(QStringLiteral("Login"), QStringLiteral("Host"),
                                                  QStringLiteral("alpha,")));
}

QString switchType(const QString &home)
{
    return home + QStringLiteral("/verbanta/switchtypes/Desk.pbx");
}

QString reportTemplate(const QString &home)
{
    return home + QStringLiteral("/verbanta/reports/Template/Sales.vmb");
}

bool writeTemplate(const QString &path, QString &error)
{
    const auto rows = CReportTemplateKinds::ColumnsOf(QStringLiteral("vmb"));
    const std::vector<int> columns(rows.size(), 0);
    return CReportTemplateFile::Write(path, rows, columns, error);
}

QString reportDatabase(const QString &home)
{
    return home + QStringLiteral("/verbanta/reports/Reports.MDB");
}

QString pdf(const QString &home)
{
    return home + QStringLiteral("/printed/report.pdf");
}

// The places that read a file.
const Place kReadingPlaces[] = {
    {"admin's settings", userSettings, nullptr,
     [](const QString &) {
         return settingsNotices(
             [] { adminProfile().GetProfileString(QStringLiteral("Login"), QStringLiteral("Host")); });
     }},
    {"Chanview's settings",
     [](const QString &home) { return home + QStringLiteral("/verbanta/Chanview.ini"); }, nullptr,
     [](const QString &) {
         return settingsNotices(
             [] { chanviewProfile().GetProfileInt(QStringLiteral("66"), QStringLiteral("CX"), 0); });
     }},
    {"a switch type", switchType, nullptr,
     [](const QString &) {
         IntegrationGroupRecord record;
         QString error;
         EXPECT_EQ(CSwitchTypeFile::Read(QStringLiteral("Desk"), record, false, error),
                   CSwitchTypeFile::ReadResult::Refused);
         return error;
     }},
    {"a report template", reportTemplate, nullptr,
     [](const QString &home) {
         QList<ReportTemplateRecord> records;
         QString error;
         EXPECT_FALSE(CReportTemplateFile::Read(reportTemplate(home), 73, records, error));
         return error;
     }},
    {"the report database", reportDatabase, nullptr,
     [](const QString &home) {
         CPortLogTable table(reportDatabase(home), 1, 100);
         EXPECT_FALSE(table.EnsureTable());
         return table.LastError();
     }},
    {"the report database a report reads", reportDatabase, nullptr,
     [](const QString &home) {
         CReportEngine engine;
         EXPECT_TRUE(engine.Open());
         CReportJob *job = engine.OpenJob(QStringLiteral("portstat.rpt"));
         EXPECT_FALSE(job->ExportPdf(home + QStringLiteral("/report.pdf")));
         return job->GetErrorText();
     }},
    {"the help script", [](const QString &home) { return home + QStringLiteral("/admincv.tcl"); }, nullptr,
     [](const QString &home) {
         CParamHelpScript script;
         QSignalSpy finished(&script, &CParamHelpScript::Finished);
         script.Load(home + QStringLiteral("/admincv.tcl"));
         EXPECT_TRUE(finished.wait(20000));
         return finished.value(0).value(1).toString();
     }},
    {"the library registered", [](const QString &home) { return home + QStringLiteral("/libConduit.so"); },
     nullptr,
     [](const QString &home) {
         CRegKey key;
         const std::string server = "CLSID\\" + GuidToString(kPlaceClass) + "\\InprocServer32";
         EXPECT_EQ(key.Create(HKEY_CLASSES_ROOT, server.c_str()), ERROR_SUCCESS);
         EXPECT_EQ(key.SetString(nullptr, home + QStringLiteral("/libConduit.so")), ERROR_SUCCESS);
         void *factory = nullptr;
         const HRESULT result =
             CoGetClassObject(&kPlaceClass, CLSCTX_INPROC_SERVER, nullptr, &IID_IClassFactory, &factory);
         EXPECT_EQ(result, CO_E_DLLNOTFOUND);
         return RegistrationHint(kPlaceClass, result, QStringLiteral("libConduit.so"));
     }},
};

// The places that write a file.
QString loginUserWritten(const QString &)
{
    return settingsNotices([] {
        EXPECT_FALSE(adminProfile().WriteProfileString(QStringLiteral("Login"), QStringLiteral("User"),
                                                       QStringLiteral("admin")));
    });
}

const Place kWritingPlaces[] = {
    {"admin's settings", userSettings, loginSettingsWritten, loginUserWritten},
    {"the lock of admin's settings", [](const QString &home) { return userSettings(home) + ".lock"; },
     loginSettingsWritten, loginUserWritten},
    {"Chanview's settings",
     [](const QString &home) { return home + QStringLiteral("/verbanta/Chanview.ini"); },
     [](const QString &) {
         ASSERT_TRUE(chanviewProfile().WriteProfileString(
             QStringLiteral("Login"), QStringLiteral("SavePassword"), QStringLiteral("0")));
     },
     [](const QString &) {
         return settingsNotices([] {
             EXPECT_FALSE(chanviewProfile().WriteProfileString(
                 QStringLiteral("Login"), QStringLiteral("SavePassword"), QStringLiteral("1")));
         });
     }},
    {"a switch type", switchType,
     [](const QString &) {
         QString error;
         ASSERT_TRUE(CSwitchTypeFile::Write(IntegrationGroupRecord(), QStringLiteral("Desk"), error))
             << error.toStdString();
     },
     [](const QString &) {
         IntegrationGroupRecord record;
         record.groupName = QStringLiteral("changed");
         QString error;
         EXPECT_FALSE(CSwitchTypeFile::Write(record, QStringLiteral("Desk"), error));
         return error;
     }},
    {"a report template", reportTemplate,
     [](const QString &home) {
         QString error;
         ASSERT_TRUE(QDir().mkpath(QFileInfo(reportTemplate(home)).path()));
         ASSERT_TRUE(writeTemplate(reportTemplate(home), error)) << error.toStdString();
     },
     [](const QString &home) {
         QString error;
         EXPECT_FALSE(writeTemplate(reportTemplate(home), error));
         return error;
     }},
    {"the report database", reportDatabase,
     [](const QString &home) {
         ASSERT_TRUE(QDir().mkpath(QFileInfo(reportDatabase(home)).path()));
         CPortLogTable table(reportDatabase(home), 1, 100);
         ASSERT_TRUE(table.EnsureTable()) << table.LastError().toStdString();
         ASSERT_TRUE(table.AddRecord("a", "b", 1, 0, 0, 0, 0)) << table.LastError().toStdString();
     },
     [](const QString &home) {
         CPortLogTable table(reportDatabase(home), 1, 100);
         EXPECT_FALSE(table.EnsureTable() && table.AddRecord("a", "b", 2, 0, 0, 0, 0));
         return table.LastError();
     }},
    {"a printed or exported report", pdf,
     [](const QString &home) {
         ASSERT_TRUE(QDir().mkpath(QFileInfo(pdf(home)).path()));
         QFile file(pdf(home));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("the report printed before") > 0);
     },
     [](const QString &home) {
         CReportEngine engine;
         EXPECT_TRUE(engine.Open());
         CPortLogTable table(engine.DatabasePath(), 1, 100);
         EXPECT_TRUE(table.EnsureTable());
         CReportJob *job = engine.OpenJob(QStringLiteral("portstat.rpt"));
         EXPECT_FALSE(job->ExportPdf(pdf(home)));
         return job->GetErrorText();
     }},
};

class FilePlaceTest : public AppShellTestBase {
protected:
    QString home() const { return m_folder.path(); }
    // Makes the folder the place's file lies in.
    void prepareFolderOf(const QString &file) { ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path())); }
};

class NoRegularFileAt : public FilePlaceTest,
                        public testing::WithParamInterface<std::tuple<Place, FileKinds::Kind>> {};

TEST_P(NoRegularFileAt, IsRefusedAtOnceNamedAndLeftAsItWas)
{
    const auto &[place, kind] = GetParam();
    const QString file = place.file(home());
    prepareFolderOf(file);
    if (place.before) {
        ASSERT_NO_FATAL_FAILURE(place.before(home()));
    }
    QFile::remove(file);
    ASSERT_TRUE(FileKinds::Make(kind, file));

    const QString told = place.act(home());
    // Named by its path, or by its name where it lies in a folder of its
    // kind or beside the file it guards. A device is a link to /dev/zero
    // where the test may make no device node: a writer names where the link
    // leads, a reader of no links refuses the link.
    const bool link = QFileInfo(file).isSymLink();
    EXPECT_TRUE(told.contains(QFileInfo(file).fileName()) ||
                (link && told.contains(QFileInfo(file).canonicalFilePath())))
        << told.toStdString();
    EXPECT_TRUE(told.contains(FileKinds::Reason(kind)) ||
                (link && told.contains(QLatin1String("it is a link, not a file of its own"))))
        << told.toStdString();
    EXPECT_TRUE(FileKinds::IsStill(kind, file));
}

INSTANTIATE_TEST_SUITE_P(Reading, NoRegularFileAt,
                         testing::Combine(testing::ValuesIn(kReadingPlaces),
                                          testing::Values(FileKinds::Kind::NamedPipe, FileKinds::Kind::Device,
                                                          FileKinds::Kind::Folder)));
INSTANTIATE_TEST_SUITE_P(Writing, NoRegularFileAt,
                         testing::Combine(testing::ValuesIn(kWritingPlaces),
                                          testing::Values(FileKinds::Kind::NamedPipe, FileKinds::Kind::Device,
                                                          FileKinds::Kind::Folder)));

class WriteOnADisk : public FilePlaceTest,
                     public testing::WithParamInterface<std::tuple<Place, CSmallDisk::Obstacle>> {};

// The file as the program wrote it before stays byte for byte, nothing is
// left beside it, and what was told names it and says which it met.
TEST_P(WriteOnADisk, SaysWhichItMetAndKeepsTheFileAsItWas)
{
    const auto &[place, obstacle] = GetParam();
    const QString file = place.file(home());
    // The disk holds the place's folder; a lock lies beside its file.
    CSmallDisk disk(QFileInfo(file).path());
    if (!disk.CanBlock(obstacle))
        GTEST_SKIP() << disk.Why().toStdString();
    ASSERT_NO_FATAL_FAILURE(place.before(home()));
    const QString kept = file.endsWith(QLatin1String(".lock")) ? file.chopped(5) : file;
    const QByteArray before = bytesOf(kept);
    const QStringList entries = QDir(disk.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_TRUE(disk.Block(obstacle, home()));

    const QString told = place.act(home());
    disk.Unblock();
    EXPECT_TRUE(told.contains(kept) || told.contains(QFileInfo(file).fileName())) << told.toStdString();
    // SQLite says a full disk in its own words.
    EXPECT_TRUE(told.contains(CSmallDisk::Reason(obstacle)) ||
                (obstacle == CSmallDisk::Obstacle::Full && told.contains(QLatin1String("database or disk is full"))))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QLatin1String("kept it locked"))) << told.toStdString();
    EXPECT_EQ(bytesOf(kept), before);
    QStringList left = QDir(disk.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeIf([](const QString &name) { return name.startsWith(QLatin1String(".filler-")); });
    EXPECT_EQ(left, entries);
}

INSTANTIATE_TEST_SUITE_P(Disks, WriteOnADisk,
                         testing::Combine(testing::ValuesIn(kWritingPlaces),
                                          testing::Values(CSmallDisk::Obstacle::Full, CSmallDisk::Obstacle::NoInode,
                                                          CSmallDisk::Obstacle::NoPermission)));

} // namespace
