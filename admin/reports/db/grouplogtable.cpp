// See grouplogtable.h. The busy rows go in before the summary row, inside one
// savepoint, so a refused record leaves no half of itself behind.
#include "admin/reports/db/grouplogtable.h"

#include "admin/reports/db/reporttableschema.h"

namespace {

const ReportTableSchema *const kGroupLogTables[] = {CReportTableSchemas::Find(QStringLiteral("GROUPLOG")),
                                            CReportTableSchemas::Find(QStringLiteral("GROUPBUSYLOG"))};

} // namespace

CGroupLogTable::CGroupLogTable(const QString &path, int purgeType, long purgeParam)
    : CReportsDatabase(path, purgeType, purgeParam, kGroupLogTables)
{
}

bool CGroupLogTable::AddRecord(const QString &from, const QString &to, const QString &groupName,
                               const QString &ports, qint64 incomingCalls, qint64 outgoingCalls,
                               const QList<qint64> &busySeconds)
{
    if (!beginRecord())
        return countRow(false);
    bool ok = true;
    for (qsizetype i = 0; ok && i < busySeconds.size(); ++i)
        ok = insertRow(1, {busySeconds[i], groupName, qint64(i)});
    ok = ok && insertRow(0, {groupName, ports, incomingCalls, outgoingCalls, from, to});
    return countRow(endRecord(ok));
}
