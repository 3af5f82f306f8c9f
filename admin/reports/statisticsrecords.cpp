// See statisticsrecords.h. A record's values are looked up in its own
// elements without building a map: records hold a handful of pairs, and a
// report can hold a hundred thousand records.
#include "admin/reports/statisticsrecords.h"

#include "admin/reports/db/allportlogtable.h"
#include "admin/reports/db/grouplogtable.h"
#include "admin/reports/db/mailboxcalltable.h"
#include "admin/reports/db/mailboxinfotable.h"
#include "admin/reports/db/mailboxmessagetable.h"
#include "admin/reports/db/mailboxusagetable.h"
#include "admin/reports/db/portlogtable.h"
#include "admin/reports/db/systeminfotable.h"
#include "admin/res/unreadabletext.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/tcl/tclrows.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

// One record of a reply: names and values in pairs. A record that is no
// list of pairs cannot be read; neither can one whose number is no number.
class Record {
public:
    static CTclRead<Record> Read(QByteArrayView element)
    {
        CTclRead<CTclElements> elements = CTclList().Split(element.toByteArray());
        if (!elements)
            return elements.Unreadable();
        if (elements->size() % 2 != 0)
            return CUnreadable(QString::fromUtf8(element), TclFault::OddPairs());
        Record record;
        record.m_elements = std::move(*elements);
        record.m_text = element;
        return record;
    }
    // An empty record: the system that told nothing.
    Record() = default;

    QByteArrayView value(QByteArrayView name) const
    {
        for (qsizetype i = 0; i + 1 < m_elements.size(); i += 2)
            if (m_elements.at(i) == name)
                return m_elements.at(i + 1);
        return QByteArrayView();
    }
    QString text(const char *name) const { return QString::fromUtf8(value(name)); }
    // The value, else `fill` when it is empty.
    QByteArrayView valueOr(const char *name, QByteArrayView fill) const
    {
        const QByteArrayView found = value(name);
        return found.isEmpty() ? fill : found;
    }
    // "text, else ." : an empty value is stored as the fill.
    QString textOr(const char *name, const QString &fill) const
    {
        const QString value = text(name);
        return value.isEmpty() ? fill : value;
    }
    // The number named `name`; 0 when the server leaves it out or empty.
    CTclRead<qint64> number(const char *name) const
    {
        const QByteArrayView found = value(name);
        if (found.trimmed().isEmpty())
            return qint64(0);
        const CTclRead<qint64> read = ReadTclNumber(found);
        if (!read)
            return CUnreadable::OfField(QString::fromUtf8(m_text), QLatin1String(name), read.Unreadable());
        return read;
    }
    // The numbers of a list the value `name` holds (a busy list).
    CTclRead<QList<qint64>> numbers(const char *name) const
    {
        const QString list = text(name);
        const CTclRead<CTclRows<qint64>> read =
            ReadTclRows<qint64>(list, [](const QString &word, qsizetype) { return ReadTclNumber(word); });
        const QString field = QLatin1String(name);
        if (!read)
            return CUnreadable::OfField(QString::fromUtf8(m_text), field, read.Unreadable());
        if (!read->IsWhole())
            return CUnreadable::OfField(
                QString::fromUtf8(m_text), field,
                CUnreadable(list, TclFault::NotExpected(QStringLiteral("a list of numbers"))));
        return read->rows;
    }

private:
    CTclElements m_elements;
    QByteArrayView m_text;
};

const QString kDot = QStringLiteral(".");
const QString kNone = QStringLiteral("None");

// The records of a reply; false when the reply is no list.
bool Records(const QString &reply, CTclElements &out, ReportFill &fill)
{
    CTclRead<CTclElements> records = CTclList().Split(reply.toUtf8());
    if (!records) {
        fill.unreadableReply = records.Unreadable();
        fill.error = UnreadableReplyReason(records.Unreadable());
        return false;
    }
    out = std::move(*records);
    return true;
}

// Notes a record that cannot be read: it is not stored.
void noteUnreadable(ReportFill &fill, const CUnreadable &record, qsizetype index)
{
    if (fill.unreadableRecords++ == 0)
        fill.firstUnreadableRecord = record.In(TclEntryName(index));
}

// Refill for a reply of one record a row: each record is read into a row
// with `read` first, those that cannot be read counted, then the rows that
// could are stored with `store`.
template <typename Row>
bool RefillRecords(CReportsDatabase &table, const QString &reply, ReportFill &fill,
                   const std::function<CTclRead<Row>(const Record &)> &read,
                   const std::function<bool(const Row &)> &store)
{
    CTclElements records;
    if (!Records(reply, records, fill))
        return false;
    std::vector<Row> rows;
    rows.reserve(size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const CTclRead<Record> record = Record::Read(records.at(i));
        CTclRead<Row> row = record ? read(*record) : CTclRead<Row>(record.Unreadable());
        if (row)
            rows.push_back(std::move(*row));
        else
            noteUnreadable(fill, row.Unreadable(), i);
    }
    return ReportFilling::Refill(
        table, qsizetype(rows.size()), [&](qsizetype i) { return store(rows[size_t(i)]); }, fill);
}

// The numbers `names` of a record, in order, or the first that cannot be read.
template <size_t N>
CTclRead<std::array<qint64, N>> numbersOf(const Record &record, const char *const (&names)[N])
{
    std::array<qint64, N> numbers{};
    for (size_t k = 0; k < N; ++k) {
        const CTclRead<qint64> number = record.number(names[k]);
        if (!number)
            return number.Unreadable();
        numbers[k] = *number;
    }
    return numbers;
}

} // namespace

bool CStatisticsRecords::PortStatistics(CPortLogTable &table, const QString &reply, const ReportDateRange &range,
                                        ReportFill &fill)
{
    using Row = std::array<qint64, 5>;
    return RefillRecords<Row>(
        table, reply, fill,
        [](const Record &record) {
            return numbersOf(record, {"Port", "p_cnt_in", "p_cnt_out", "p_t_busy", "p_c_outofsvc"});
        },
        [&](const Row &row) {
            return table.AddRecord(range.fromText, range.toText, row[0], row[1], row[2], row[3], row[4]);
        });
}

namespace {

// A port group's or the system's figures with its busy list.
struct GroupRow {
    QString group;
    QString ports;
    std::array<qint64, 3> numbers;
    QList<qint64> busy;
};

template <size_t N> CTclRead<GroupRow> readGroup(const Record &record, const char *const (&names)[N])
{
    static_assert(N <= 3);
    GroupRow row{record.textOr("Group", kDot), record.textOr("port_id", kDot), {}, {}};
    const CTclRead<std::array<qint64, N>> numbers = numbersOf(record, names);
    if (!numbers)
        return numbers.Unreadable();
    std::copy(numbers->begin(), numbers->end(), row.numbers.begin());
    CTclRead<QList<qint64>> busy = record.numbers("s_t_simbsy");
    if (!busy)
        return busy.Unreadable();
    row.busy = std::move(*busy);
    return row;
}

} // namespace

bool CStatisticsRecords::PortGroupStatistics(CGroupLogTable &table, const QString &reply,
                                             const ReportDateRange &range, ReportFill &fill)
{
    return RefillRecords<GroupRow>(
        table, reply, fill,
        [](const Record &record) {
            return readGroup(record, {"tot_in", "tot_out"});
        },
        [&](const GroupRow &row) {
            return table.AddRecord(range.fromText, range.toText, row.group, row.ports, row.numbers[0],
                                   row.numbers[1], row.busy);
        });
}

bool CStatisticsRecords::AllPortStatistics(CAllPortLogTable &table, const QString &reply,
                                           const ReportDateRange &range, ReportFill &fill)
{
    return RefillRecords<GroupRow>(
        table, reply, fill,
        [](const Record &record) {
            return readGroup(record, {"tot_in", "tot_out", "tot_out_failures"});
        },
        [&](const GroupRow &row) {
            return table.AddRecord(range.fromText, range.toText, row.group, row.numbers[0], row.numbers[1],
                                   row.numbers[2], row.busy);
        });
}

bool CStatisticsRecords::MailboxInfo(CMailboxInfoTable &table, const QString &info, const QString &logons,
                                     ReportFill &fill)
{
    CTclElements boxes;
    CTclElements logonRecords;
    if (!Records(info, boxes, fill) || !Records(logons, logonRecords, fill))
        return false;
    // Paired by the mailbox's bytes, blanks around them aside. The log-on
    // records stay split for the whole run, so the keys are views into them
    // and nothing is copied or converted to pair ten thousand boxes. A box
    // whose log-on cannot be read is no box that never logged on: its row
    // is not stored.
    std::vector<Record> logonList;
    logonList.reserve(size_t(logonRecords.size()));
    QHash<QByteArrayView, CTclRead<qint64>> lastLogon;
    lastLogon.reserve(logonRecords.size());
    for (qsizetype i = 0; i < logonRecords.size(); ++i) {
        const CTclRead<Record> record = Record::Read(logonRecords.at(i));
        if (!record) {
            noteUnreadable(fill, record.Unreadable().In(QStringLiteral("the log-ons")), i);
            continue;
        }
        const Record &kept = logonList.emplace_back(*record);
        lastLogon.insert(kept.value("Mailbox").trimmed(), kept.number("Last_Logon"));
    }
    struct InfoRow {
        Record record;
        qint64 logon;
    };
    std::vector<InfoRow> rows;
    rows.reserve(size_t(boxes.size()));
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const CTclRead<Record> record = Record::Read(boxes.at(i));
        if (!record) {
            noteUnreadable(fill, record.Unreadable(), i);
            continue;
        }
        // A box missing from the log-ons has never logged on.
        const auto logon = lastLogon.constFind(record->value("Mailbox").trimmed());
        if (logon != lastLogon.cend() && !*logon) {
            noteUnreadable(fill, logon->Unreadable(), i);
            continue;
        }
        rows.push_back(InfoRow{*record, logon == lastLogon.cend() ? 0 : **logon});
    }
    return ReportFilling::Refill(
        table, qsizetype(rows.size()),
        [&](qsizetype i) {
            const Record &record = rows[size_t(i)].record;
            const QByteArrayView dot(".");
            return table.AddRecord(
                record.value("Mailbox"), record.valueOr("&Name1", dot), record.valueOr("&Name2", dot),
                record.valueOr("m_cos", dot), record.valueOr("m_namerec", dot),
                record.valueOr("&SAC_was_not_changed", dot), record.valueOr("Creation_Time", dot),
                CReportDate::LogonText(rows[size_t(i)].logon, CReportDate::MidnightHour::Twelve).toLatin1(),
                record.valueOr("&Comment", dot));
        },
        fill);
}

bool CStatisticsRecords::MailboxCalling(CMailboxCallTable &table, const QString &reply,
                                        const ReportDateRange &range, ReportFill &fill)
{
    struct Row {
        QString mailbox;
        std::array<qint64, 5> numbers;
    };
    return RefillRecords<Row>(
        table, reply, fill,
        [](const Record &record) -> CTclRead<Row> {
            const auto numbers = numbersOf(record, {"m_c_noans", "m_c_busy", "m_c_tro", "m_c_tre", "m_c_ab"});
            if (!numbers)
                return numbers.Unreadable();
            return Row{record.text("Mailbox"), *numbers};
        },
        [&](const Row &row) {
            return table.AddRecord(range.fromText, range.toText, row.mailbox, row.numbers[0], row.numbers[1],
                                   row.numbers[2], row.numbers[3], row.numbers[4]);
        });
}

bool CStatisticsRecords::MessageStatistics(CMailboxMessageTable &table, const QString &reply, ReportFill &fill)
{
    struct Row {
        QString mailbox;
        QString oldest;
        std::array<qint64, 7> numbers;
    };
    return RefillRecords<Row>(
        table, reply, fill,
        [](const Record &record) -> CTclRead<Row> {
            const auto numbers = numbersOf(record, {"m_n_msgcnt", "m_c_pfldmsg", "m_t_msgcnt", "m_a_msglen",
                                                    "m_t_msglen", "m_c_fax", "m_t_fax"});
            if (!numbers)
                return numbers.Unreadable();
            return Row{record.textOr("Mailbox", kDot), record.textOr("m_t_oldmsgdat", kDot), *numbers};
        },
        [&](const Row &row) {
            const auto &n = row.numbers;
            return table.AddRecord(row.mailbox, n[0], n[1], n[2], n[3], n[4], row.oldest, n[5], n[6]);
        });
}

bool CStatisticsRecords::MailboxUsage(CMailboxUsageTable &table, const QString &reply, const ReportDateRange &range,
                                      ReportFill &fill)
{
    struct Row {
        QString mailbox;
        QString extension;
        std::array<qint64, 2> numbers;
    };
    return RefillRecords<Row>(
        table, reply, fill,
        [](const Record &record) -> CTclRead<Row> {
            const auto numbers = numbersOf(record, {"m_t_login", "m_c_accessed"});
            if (!numbers)
                return numbers.Unreadable();
            return Row{record.textOr("Mailbox", kDot), record.textOr("&Ext", kDot), *numbers};
        },
        [&](const Row &row) {
            // Log-on time in whole minutes; the access count as the server counts it.
            return table.AddRecord(range.fromText, range.toText, row.mailbox, row.extension,
                                   row.numbers[0] / 60, row.numbers[1]);
        });
}

bool CStatisticsRecords::SystemInformation(CSystemInfoTable &table, const QString &system,
                                           const QString &distributionLists, const QString &amisBoxes,
                                           const QString &mailboxes, ReportFill &fill)
{
    CTclElements systemRecords;
    CTclElements lists;
    CTclElements amis;
    CTclElements boxes;
    if (!Records(system, systemRecords, fill) || !Records(distributionLists, lists, fill) ||
        !Records(amisBoxes, amis, fill) || !Records(mailboxes, boxes, fill))
        return false;
    // The system's record is the one row: one that cannot be read stores none.
    const CTclRead<Record> record = systemRecords.isEmpty() ? Record() : Record::Read(systemRecords.at(0));
    const CTclRead<qint64> voicePorts = record ? record->number("m_nvports") : record.Unreadable();
    if (!voicePorts) {
        fill.unreadableReply = voicePorts.Unreadable().In(TclEntryName(0));
        fill.error = UnreadableReplyReason(*fill.unreadableReply);
        return false;
    }
    return ReportFilling::Refill(
        table, 1,
        [&](qsizetype) {
            return table.AddRecord(record->textOr("m_version", kDot), record->textOr("m_pbx", kNone),
                                   record->textOr("m_dspace", kDot), *voicePorts, boxes.size(), amis.size(),
                                   QString::number(lists.size()), record->textOr("m_dtime", kDot),
                                   record->textOr("m_starttime", kDot), record->textOr("m_stime", kNone));
        },
        fill);
}
