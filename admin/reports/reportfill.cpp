// See reportfill.h.
#include "admin/reports/reportfill.h"

#include "admin/reports/db/reportsdatabase.h"
#include "admin/reports/reportwork.h"

// The steps run in order: BeginRun, PurgeTable, one store per row, then EndRun(true). Every
// failure after BeginRun ends with EndRun(false).
bool ReportFilling::Refill(CReportsDatabase &table, qsizetype count, const std::function<bool(qsizetype)> &store,
                           ReportFill &fill)
{
    if (!table.BeginRun()) {
        fill.error = table.LastError();
        return false;
    }
    if (!table.PurgeTable()) {
        fill.error = table.LastError();
        table.EndRun(false);
        return false;
    }
    if (fill.progress)
        fill.progress->Restart(count);
    for (qsizetype i = 0; i < count; ++i) {
        // Advance is given the number of rows already handled, before each row; a cancel rolls the
        // transaction back, so the counts return to zero to match the unchanged table.
        if (fill.progress && !fill.progress->Advance(i)) {
            table.EndRun(false);
            fill.cancelled = true;
            fill.stored = fill.failed = 0;
            return false;
        }
        if (store(i))
            ++fill.stored;
        else
            ++fill.failed;
    }
    if (!table.EndRun(true)) {
        fill.error = table.LastError();
        // A commit that fails keeps none of the rows, so stored goes back to zero.
        fill.stored = 0;
        return false;
    }
    return true;
}

bool ReportFilling::StoreWithProgress(const QString &title, QWidget *parent,
                                      const std::function<bool(ReportFill &)> &store, ReportFill &fill)
{
    bool stored = false;
    CReportWork progress(QStringLiteral("Storing %1...").arg(title), 0, parent);
    // The progress lives only in this call, so the pointer is cleared once Run returns.
    fill.progress = &progress;
    const COffInterfaceWork::Outcome outcome = progress.Run([&] { stored = store(fill); });
    fill.progress = nullptr;
    if (outcome == COffInterfaceWork::Outcome::Failed) {
        fill.error = progress.FailureText();
        return false;
    }
    return stored;
}
