// See eventmapentry.h.
#include "admin/useragents/eventmapentry.h"

#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/tcl/tclrows.h"

#include <QHash>

namespace {

// The number named `name` of a record.
CTclRead<qint32> numberIn(const QHash<QString, QString> &pairs, const QString &record, const char *name)
{
    // A missing name is a Missing fault; a present name whose text is no 32-bit integer is a fault
    // of that field.
    const QString field = QLatin1String(name);
    const auto found = pairs.constFind(field);
    if (found == pairs.cend())
        return CUnreadable(record, TclFault::Missing(field));
    const CTclRead<qint32> number = ReadTclInt32(*found);
    if (!number)
        return CUnreadable::OfField(record, field, number.Unreadable());
    return number;
}

} // namespace

CTclRead<CEventMapEntry> CEventMapEntry::Read(const QString &record)
{
    const CTclRead<QHash<QString, QString>> pairs = CTclList().SplitPairs(record);
    if (!pairs)
        return pairs.Unreadable();
    // All three are read first; the first failure in the order evMapId, scenario, eventId is the
    // one reported.
    const CTclRead<qint32> number = numberIn(*pairs, record, "evMapId");
    const CTclRead<qint32> scenario = numberIn(*pairs, record, "scenario");
    const CTclRead<qint32> eventId = numberIn(*pairs, record, "eventId");
    for (const CTclRead<qint32> *read : {&number, &scenario, &eventId})
        if (!*read)
            return read->Unreadable();
    CEventMapEntry entry;
    // The record number is checked as an integer but kept as its trimmed text.
    entry.recordNumber = pairs->value(QStringLiteral("evMapId")).trimmed();
    entry.scenario = *scenario;
    entry.eventId = *eventId;
    // value() gives an empty text when the server leaves app or param out.
    entry.app = pairs->value(QStringLiteral("app"));
    entry.param = pairs->value(QStringLiteral("param"));
    return entry;
}

CTclRead<QList<CEventMapEntry>> CEventMapEntry::ReadList(const QString &reply)
{
    // Element 0, the scenario, becomes a default entry so row indexes stay aligned; it is dropped
    // below.
    const CTclRead<CTclRows<CEventMapEntry>> rows = ReadTclRows<CEventMapEntry>(
        reply, [](const QString &element, qsizetype index) -> CTclRead<CEventMapEntry> {
            // The scenario the records belong to.
            if (index == 0)
                return CEventMapEntry();
            return Read(element);
        });
    if (!rows)
        return rows.Unreadable();
    // One unreadable record makes the whole reply unreadable, reported by its first fault.
    if (!rows->IsWhole())
        return rows->unreadable.first();
    QList<CEventMapEntry> entries = rows->rows;
    // "5 {evMapId 12 ...}" gives rows [placeholder, record], which leaves one entry.
    if (!entries.isEmpty())
        entries.removeFirst();
    return entries;
}
