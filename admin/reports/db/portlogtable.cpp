// See portlogtable.h.
#include "admin/reports/db/portlogtable.h"

#include "admin/reports/db/reporttableschema.h"

namespace {

// One schema, so PORTLOG is table 0.
const ReportTableSchema *const kPortLogTables[] = {CReportTableSchemas::Find(QStringLiteral("PORTLOG"))};

} // namespace

CPortLogTable::CPortLogTable(const QString &path, int purgeType, long purgeParam)
    : CReportsDatabase(path, purgeType, purgeParam, kPortLogTables)
{
}

bool CPortLogTable::AddRecord(const QString &from, const QString &to, qint64 portNumber, qint64 incomingCalls,
                              qint64 outgoingCalls, qint64 busySeconds, qint64 timesOutOfService)
{
    // Values fill PORTLOG's columns in order, with from and to last. A busySeconds above
    // 2147483647 makes toLong refuse the row, and countRow counts it as failed.
    return countRow(insertRow(0, {portNumber, incomingCalls, outgoingCalls, busySeconds, timesOutOfService, from, to}));
}
