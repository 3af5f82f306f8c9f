// See mailboxinfotable.h.
#include "admin/reports/db/mailboxinfotable.h"

#include "admin/reports/db/reporttableschema.h"

namespace {

// The single schema is table 0 for insertRow below.
const ReportTableSchema *const kMailboxInfoTables[] = {CReportTableSchemas::Find(QStringLiteral("MAILBOXINFO"))};

} // namespace

CMailboxInfoTable::CMailboxInfoTable(const QString &path, int purgeType, long purgeParam)
    : CReportsDatabase(path, purgeType, purgeParam, kMailboxInfoTables)
{
}

bool CMailboxInfoTable::AddRecord(QByteArrayView mailbox, QByteArrayView name1, QByteArrayView name2,
                                  QByteArrayView cos, QByteArrayView nameRecord, QByteArrayView defaultSecurityCode,
                                  QByteArrayView creation, QByteArrayView lastLogOn, QByteArrayView comment)
{
    // toByteArray copies each view, so the caller's bytes need last only for this call. A
    // QByteArray reaches a TEXT column as its own UTF-8 bytes, with no re-encoding. A Long column
    // would instead parse it as a trimmed decimal. countRow tallies a refused row.
    return countRow(insertRow(0, {mailbox.toByteArray(), name1.toByteArray(), name2.toByteArray(), cos.toByteArray(),
                                  nameRecord.toByteArray(), defaultSecurityCode.toByteArray(), creation.toByteArray(),
                                  lastLogOn.toByteArray(), comment.toByteArray()}));
}
