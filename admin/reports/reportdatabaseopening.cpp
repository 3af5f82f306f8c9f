// See reportdatabaseopening.h.
#include "admin/reports/reportdatabaseopening.h"

#include "admin/reports/db/reportsdatabase.h"
#include "admin/reports/reportwork.h"
#include "platform/msgbox/msgbox.h"

#include <QStringList>

namespace {

std::vector<CReportsDatabase *> NotOpen(const std::vector<CReportsDatabase *> &tables)
{
    std::vector<CReportsDatabase *> closed;
    for (CReportsDatabase *table : tables)
        if (!table->IsOpen() || table->IsLocked())
            closed.push_back(table);
    return closed;
}

} // namespace

QString ReportDatabaseOpening::Label()
{
    return QStringLiteral("Opening the report database...");
}

bool ReportDatabaseOpening::Open(const std::vector<CReportsDatabase *> &tables, QWidget *parent, Failure failure)
{
    const std::vector<CReportsDatabase *> closed = NotOpen(tables);
    if (closed.empty())
        return true;
    QStringList keptCopies;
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
            // The first table's opening checks the file they share.
            CReportsDatabase::FileCheck check = CReportsDatabase::FileCheck::Whole;
            for (CReportsDatabase *table : closed) {
                // A Cancel clicked between two tables ends the opening too.
                if (progress.WasCancelled()) {
                    cancelled = true;
                    failed = table;
                    return;
                }
                const bool opened = table->EnsureTable(copied, check);
                check = CReportsDatabase::FileCheck::DoneForThisOpening;
                if (const QString kept = table->KeptCopyText(); !kept.isEmpty())
                    keptCopies << kept;
                if (!opened) {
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
    for (const QString &kept : keptCopies)
        AfxMessageBox(kept, MB_OK | MB_ICONINFORMATION);
    if (!failed)
        return true;
    if (cancelled)
        AfxMessageBox(CReportsDatabase::CancelledText(failed->Path()), MB_OK | MB_ICONINFORMATION);
    else if (failure == Failure::ToldNow)
        AfxMessageBox(failed->LastError(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}
