// See mailboxusagetable.h.
#include "admin/reports/db/mailboxusagetable.h"

#include "admin/reports/db/reporttableschema.h"

namespace {

// The sole schema, addressed as index 0 below.
const ReportTableSchema *const kMailboxUsageTables[] = {CReportTableSchemas::Find(QStringLiteral("MAILBOXUSAGE"))};

} // namespace

CMailboxUsageTable::CMailboxUsageTable(const QString &path, int purgeType, long purgeParam)
    : CReportsDatabase(path, purgeType, purgeParam, kMailboxUsageTables)
{
}

bool CMailboxUsageTable::AddRecord(const QString &from, const QString &to, const QString &mailbox,
                                   const QString &extension, qint64 logonTime, qint64 accessedTimes)
{
    // Unlike the argument order, from and to are bound last, to match the schema by position. A
    // failed insert leaves its reason as the last error and counts one failed row.
    return countRow(insertRow(0, {mailbox, extension, logonTime, accessedTimes, from, to}));
}
