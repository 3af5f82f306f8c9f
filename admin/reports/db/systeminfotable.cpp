// See systeminfotable.h.
#include "admin/reports/db/systeminfotable.h"

#include "admin/reports/db/reporttableschema.h"

namespace {

// Find runs during dynamic initialisation. kSchemas is constexpr and so is set before any dynamic
// initialisation, which means this pointer is filled whatever the order of files.
const ReportTableSchema *const kSystemInfoTables[] = {CReportTableSchemas::Find(QStringLiteral("SYSTEMINFO"))};

} // namespace

CSystemInfoTable::CSystemInfoTable(const QString &path, int purgeType, long purgeParam)
    : CReportsDatabase(path, purgeType, purgeParam, kSystemInfoTables)
{
}

bool CSystemInfoTable::AddRecord(const QString &softwareVersion, const QString &switchId, const QString &diskSpace,
                                 qint64 voicePorts, qint64 totalMailboxes, qint64 amisBoxes,
                                 const QString &distributionLists, const QString &dateTime,
                                 const QString &startupTime, const QString &scheduledShutdown)
{
    // Arguments are put into column order. totalMailboxes goes third as a number, while voicePorts
    // and amisBoxes become decimal text because their columns are TEXT. A refused row is counted.
    return countRow(insertRow(0, {softwareVersion, switchId, totalMailboxes, diskSpace, QString::number(voicePorts),
                                  QString::number(amisBoxes), distributionLists, dateTime, startupTime,
                                  scheduledShutdown}));
}
