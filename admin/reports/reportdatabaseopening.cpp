// See reportdatabaseopening.h.
#include "admin/reports/reportdatabaseopening.h"

#include "admin/reports/db/reportsdatabase.h"
#include "admin/reports/reportwork.h"
#include "platform/msgbox/msgbox.h"

#include <QStringList>

namespace {

// The tables to open for `purpose`: those not open, or locked, and for a
// run those left to be built afresh.
std::vector<CReportsDatabase *> ToOpen(const std::vector<CReportsDatabase *> &tables,
                                       ReportDatabaseOpening::Purpose purpose)
{
    std::vector<CReportsDatabase *> closed;
    for (CReportsDatabase *table : tables)
        if (!table->IsOpen() || table->IsLocked() ||
            (purpose == ReportDatabaseOpening::Purpose::Run && table->NeedsBuilding()))
            closed.push_back(table);
    return closed;
}

} // namespace

QString ReportDatabaseOpening::Label()
{
    return QStringLiteral("Opening the report database...");
}

bool ReportDatabaseOpening::Open(const std::vector<CReportsDatabase *> &tables, QWidget *parent, Purpose purpose)
{
    const std::vector<CReportsDatabase *> closed = ToOpen(tables, purpose);
    if (closed.empty())
        return true;
    CReportsDatabase::Opening opening;
    opening.rebuild = purpose == Purpose::Run;
    CReportsDatabase *failed = nullptr;
    bool cancelled = false;
    QString escaped;
    {
        // The tables are the work's alone while it runs: the interface
        // thread only waits in Run, taking no input but the progress's.
        CReportWork progress(Label(), 0, parent);
        qint64 pages = 0;
        const CReportsDatabase::CopyProgress copied = [&](qint64 done, qint64 total) {
            if (total != pages)
                progress.Restart(pages = total);
            return progress.Advance(done);
        };
        const COffInterfaceWork::Outcome outcome = progress.Run([&] {
            // The first table's opening checks the file they share, and
            // keeps the one copy of it the tables built afresh need.
            for (CReportsDatabase *table : closed) {
                // A Cancel clicked between two tables ends the opening too.
                if (progress.WasCancelled()) {
                    cancelled = true;
                    failed = table;
                    return;
                }
                if (!table->EnsureTable(copied, opening)) {
                    cancelled = table->WasCancelled();
                    failed = table;
                    return;
                }
            }
        });
        if (outcome == COffInterfaceWork::Outcome::Failed)
            escaped = progress.FailureText();
    }
    if (!escaped.isEmpty()) {
        AfxMessageBox(escaped, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (const QString kept = CReportsDatabase::KeptCopyText(closed.front()->Path(), opening.rebuilt, opening.keptCopy);
        !kept.isEmpty())
        AfxMessageBox(kept, MB_OK | MB_ICONINFORMATION);
    if (!failed)
        return true;
    if (cancelled)
        AfxMessageBox(CReportsDatabase::CancelledText(failed->Path()), MB_OK | MB_ICONINFORMATION);
    else if (purpose == Purpose::Run)
        AfxMessageBox(failed->LastError(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}
