// See mailboxmessagetable.h.
#include "admin/reports/db/mailboxmessagetable.h"

#include "admin/reports/db/reporttableschema.h"

namespace {

// Index 0 in AddRecord refers to this one MAILBOXMESSAGE schema.
const ReportTableSchema *const kMailboxMessageTables[] = {CReportTableSchemas::Find(QStringLiteral("MAILBOXMESSAGE"))};

} // namespace

CMailboxMessageTable::CMailboxMessageTable(const QString &path, int purgeType, long purgeParam)
    : CReportsDatabase(path, purgeType, purgeParam, kMailboxMessageTables)
{
}

bool CMailboxMessageTable::AddRecord(const QString &mailbox, qint64 newMessages, qint64 folderMessages,
                                     qint64 totalMessages, qint64 averageMessageLength, qint64 totalMessageTime,
                                     const QString &oldestMessageDate, qint64 faxCount, qint64 totalFaxPages)
{
    // The nine values fill the schema's columns in order. Any number outside 32 bits, for example
    // a totalMessageTime of 3000000000, makes toLong refuse the whole row, which countRow counts
    // as failed. The failure reason is left as the last error.
    return countRow(insertRow(0, {mailbox, newMessages, folderMessages, totalMessages, averageMessageLength,
                                  totalMessageTime, oldestMessageDate, faxCount, totalFaxPages}));
}
