// See mailboxcalltable.h.
#include "admin/reports/db/mailboxcalltable.h"

#include "admin/reports/db/reporttableschema.h"

namespace {

// The only schema here, so index 0 in AddRecord names MAILBOXCALL.
const ReportTableSchema *const kMailboxCallTables[] = {CReportTableSchemas::Find(QStringLiteral("MAILBOXCALL"))};

} // namespace

CMailboxCallTable::CMailboxCallTable(const QString &path, int purgeType, long purgeParam)
    : CReportsDatabase(path, purgeType, purgeParam, kMailboxCallTables)
{
}

bool CMailboxCallTable::AddRecord(const QString &from, const QString &to, const QString &mailbox, qint64 noAnswer,
                                  qint64 busy, qint64 transferToOperator, qint64 transferToExtension,
                                  qint64 abandoned)
{
    // Values fill the schema's columns by position, with from and to last. A count outside 32 bits
    // refuses the row, and countRow adds any refusal to the run's failed rows.
    return countRow(
        insertRow(0, {mailbox, noAnswer, busy, transferToOperator, transferToExtension, abandoned, from, to}));
}
