// See option2logtable.h. "FieldName" is never set by the runs.
#include "admin/reports/db/option2logtable.h"

#include "admin/reports/db/reporttableschema.h"

namespace {

// Indexes into kOption2LogTables: OPTION2LOG holds the values and FIELDNAMELOG the captions of the
// same records.
constexpr int ValueTable = 0;
constexpr int CaptionTable = 1;

const ReportTableSchema *const kOption2LogTables[] = {CReportTableSchemas::Find(QStringLiteral("OPTION2LOG")),
                                            CReportTableSchemas::Find(QStringLiteral("FIELDNAMELOG"))};

} // namespace

COption2LogTable::COption2LogTable(const QString &path, int purgeType, long purgeParam)
    : CReportsDatabase(path, purgeType, purgeParam, kOption2LogTables)
{
}

bool COption2LogTable::AddRecord(int count, std::span<const ReportColumnValue> records)
{
    return addRow(ValueTable, count, records, false);
}

bool COption2LogTable::AddFieldNameRecord(int count, std::span<const ReportColumnValue> records)
{
    return addRow(CaptionTable, count, records, true);
}

// Takes the first count records, their captions or their values, as one row. Columns beyond count
// stay NULL, because insertRow binds only the values it is given.
bool COption2LogTable::addRow(int table, int count, std::span<const ReportColumnValue> records, bool captions)
{
    // A negative count, one above MaxColumns, or one beyond the records given refuses the row. For
    // example, count 4 with three records.
    if (count < 0 || count > MaxColumns || size_t(count) > records.size())
        return countRow(false);
    QList<QVariant> values;
    for (int i = 0; i < count; ++i)
        values << (captions ? records[size_t(i)].caption : records[size_t(i)].value);
    return countRow(insertRow(table, values));
}
