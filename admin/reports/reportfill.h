// How every report window stores a run's rows: in one transaction that
// empties the report's table first, on the thread of a progress whose
// Cancel rolls the transaction back, so that a reply of a hundred thousand
// rows never holds the interface and a cancelled run leaves the rows the
// table had.
#pragma once

#include "admin/tcl/tclread.h"

#include <QString>

#include <functional>
#include <optional>

class COffInterfaceWork;
class CReportsDatabase;
class QWidget;

// What a refill did: rows stored and refused; the reason when it stored
// nothing at all. A refill given a progress counts its records there, and
// when that is cancelled it rolls its transaction back: the table keeps
// the rows it had, and `cancelled` is set. What of the server's reply
// could not be read: the whole reply (nothing stored), or records of it
// (the first and how many; those are not stored, the others are).
struct ReportFill {
    COffInterfaceWork *progress = nullptr;
    int stored = 0;
    int failed = 0;
    bool cancelled = false;
    QString error;
    std::optional<CUnreadable> unreadableReply;
    int unreadableRecords = 0;
    std::optional<CUnreadable> firstUnreadableRecord;
};

namespace ReportFilling {

// Empties `table` and stores rows 0 to count - 1 with `store` (false for a
// row the table refused), in one transaction.
bool Refill(CReportsDatabase &table, qsizetype count, const std::function<bool(qsizetype)> &store,
            ReportFill &fill);

// Runs `store` under the progress "Storing <title>..." (over `parent`),
// off the interface thread, the progress given in `fill`; true when it
// stored. The interface thread only shows the progress meanwhile.
bool StoreWithProgress(const QString &title, QWidget *parent, const std::function<bool(ReportFill &)> &store,
                       ReportFill &fill);

} // namespace ReportFilling
