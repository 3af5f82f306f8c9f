// The print job; see reportjob.h. Rendering reads the report database over a
// read-only connection of its own. Table and column names come from the
// layout, which named only report tables and columns when it was read; they
// are still quoted as identifiers.
#include "admin/reports/reportjob.h"

#include "admin/reports/db/regularfilevfs.h"
#include "admin/reports/db/reportsdatabase.h"
#include "admin/reports/db/reporttableschema.h"
#include "admin/reports/reportengine.h"
#include "admin/reports/reportpreviewwnd.h"

#include "admin/reports/reportpages.h"
#include "admin/reports/reportwork.h"
#include "platform/files/regularfile.h"

#include <QPrinter>

#include <functional>
#include <limits>

#include <sqlite3.h>

namespace {

// Each double quote is doubled and the whole is wrapped in quotes: a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    QString name = identifier;
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// One read-only connection for one rendering.
class Reader {
public:
    // Any failure leaves m_db null, so ok() is false and error() gives the reason; Inspect is
    // given no size limit.
    explicit Reader(const QString &path) : m_path(path)
    {
        QString reason;
        switch (CRegularFile::Inspect(path, std::numeric_limits<qint64>::max(), reason)) {
        case CRegularFile::Status::Missing:
            m_error = QStringLiteral("The report database %1 does not exist.").arg(path);
            return;
        case CRegularFile::Status::Refused:
            m_error = QStringLiteral("The report database %1 can not be opened: %2.").arg(path, reason);
            return;
        case CRegularFile::Status::Usable:
            break;
        }
        // The open goes through RegularFileVfs; a refusal the VFS left is reported in place of
        // SQLite's own message.
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, RegularFileVfs::Name()) !=
            SQLITE_OK) {
            const QString refusal = RegularFileVfs::TakeRefusal();
            m_error = QStringLiteral("The report database %1 cannot be read: %2")
                          .arg(path, refusal.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(m_db)) : refusal);
            // SQLite can hand back a handle even when the open fails, so it is closed here before
            // being cleared.
            sqlite3_close(m_db);
            m_db = nullptr;
            return;
        }
        // A table that another connection is writing is waited on for CReportsDatabase::BusyWaitMs
        // before the read fails as busy.
        sqlite3_busy_timeout(m_db, CReportsDatabase::BusyWaitMs);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        // With DQS_DML off, a double-quoted name that matches no column is an error rather than a
        // string, so a wrong name from the layout cannot yield a column of constants.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    }
    // sqlite3_close does nothing with a null handle, so a reader that never opened needs no check
    // here.
    ~Reader() { sqlite3_close(m_db); }

    bool ok() const { return m_db != nullptr; }
    QString error() const { return m_error; }

    // Hands each row of `columns` of `table` to `onRow` in order, until it
    // answers false; false with the reason on failure.
    bool select(const QString &table, const QStringList &columns, const QString &orderBy,
                const std::function<bool(QStringList &&)> &onRow, int limit = -1)
    {
        QStringList names;
        for (const QString &column : columns)
            names << quoted(column);
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1String(", ")), quoted(table));
        // rowid as the last sort key keeps rows with equal keys in the order they were stored;
        // orderBy goes in as given, so callers quote its names.
        sql += orderBy.isEmpty() ? QStringLiteral(" ORDER BY rowid") : QStringLiteral(" ORDER BY %1, rowid").arg(orderBy);
        // A negative limit, the default, selects every row.
        if (limit >= 0)
            sql += QStringLiteral(" LIMIT %1").arg(limit);
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = sql.toUtf8();
        int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr);
        if (rc != SQLITE_OK)
            return failed(rc, table);
        bool wanted = true;
        while (wanted && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
            QStringList row;
            row.reserve(columns.size());
            for (int i = 0; i < int(columns.size()); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
            wanted = onRow(std::move(row));
        }
        sqlite3_finalize(statement);
        // True when onRow stopped the loop or the rows ran out; any other step result records the
        // reason and gives false.
        return !wanted || rc == SQLITE_DONE || failed(rc, table);
    }

    // The first row of `columns` of `table`, empty when it has none.
    bool first(const QString &table, const QStringList &columns, QStringList &row)
    {
        row.clear();
        // The callback answers false after the first row, so at most one row is read.
        return select(table, columns, QString(), [&](QStringList &&found) {
            row = std::move(found);
            return false;
        });
    }

    // How many rows `table` holds; -1 with the reason on failure.
    qint64 count(const QString &table)
    {
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = QStringLiteral("SELECT count(*) FROM %1").arg(quoted(table)).toUtf8();
        int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(statement);
        // -1 when preparing or stepping failed, and failed() then records the reason.
        const qint64 rows = rc == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        if (rows < 0)
            failed(rc, table);
        return rows;
    }

private:
    bool failed(int rc, const QString &table)
    {
        // Extended result codes are masked to their primary code, so every kind of busy or locked
        // result is reported as the database being locked.
        const int primary = rc & 0xff;
        m_error = primary == SQLITE_BUSY || primary == SQLITE_LOCKED
                      ? CReportsDatabase::LockedText(m_path)
                      : QStringLiteral("The report table %1 cannot be read: %2").arg(table, QString::fromUtf8(sqlite3_errmsg(m_db)));
        return false;
    }

    QString m_path;
    sqlite3 *m_db = nullptr;
    QString m_error;
};

// The columns of a template report that have a heading in its heading
// table, and those headings; false with the reason in the reader.
bool KeepNamedColumns(Reader &reader, const ReportLayoutSection &section, QStringList &columns, QStringList &headings)
{
    // The template reports: a column without a heading is not in the report.
    const ReportTableSchema *rowsSchema = CReportTableSchemas::Find(section.table);
    // Each column of the rows table is matched to the heading table's column at the same position
    // in its schema.
    const ReportTableSchema *headingSchema = CReportTableSchemas::Find(section.headingTable);
    QStringList headingColumns;
    for (const QString &column : std::as_const(columns))
        headingColumns << QString::fromUtf8(headingSchema->columns[size_t(rowsSchema->ColumnIndex(column))].name);
    QStringList named;
    if (!reader.first(section.headingTable, headingColumns, named))
        return false;
    QStringList keptColumns;
    headings.clear();
    // Only columns with a non-empty heading are kept, together with that heading: headings
    // "Mailbox Number", "Name1" and NULL for three columns keep the first two. A heading table
    // with no row keeps nothing, so the section shows no rows.
    for (qsizetype i = 0; !named.isEmpty() && i < columns.size(); ++i) {
        if (named[i].isEmpty())
            continue;
        keptColumns << columns[i];
        headings << named[i];
    }
    columns = keptColumns;
    return true;
}

// Adds the rows of `section` to `pages`, counting them in `done`, until
// they are all there or the progress is cancelled; false with the reason in
// the reader.
bool AddSection(Reader &reader, const ReportLayoutSection &section, CReportPages &pages, COffInterfaceWork &progress,
                qint64 &done)
{
    // The layout's own headings are used when the section has no heading table; otherwise the
    // heading table's replace them.
    QStringList columns = section.columns;
    QStringList headings = section.headings;
    if (!section.headingTable.isEmpty() && !KeepNamedColumns(reader, section, columns, headings))
        return false;
    QStringList order;
    if (!section.groupColumn.isEmpty())
        order << quoted(section.groupColumn);
    if (!section.sortColumn.isEmpty())
        order << quoted(section.sortColumn);
    QStringList selected = columns;
    const bool grouped = !section.groupColumn.isEmpty();
    // The group column is read first and sorted on first, so equal group values arrive together
    // and each run of them gets one group heading before its rows.
    if (grouped)
        selected.prepend(section.groupColumn);
    pages.BeginSection(section.caption, headings);
    QString group;
    bool first = true;
    const auto addRow = [&](QStringList &&row) {
        if (grouped) {
            const QString value = row.takeFirst();
            // Group values A, A, B give two group headings, one before the first row and one
            // before the third.
            if (first || value != group)
                pages.AddGroup(value);
            group = value;
            first = false;
        }
        pages.AddRow(row);
        // When Advance returns false on a cancel, select ends early yet still answers true; the
        // caller checks WasCancelled.
        return progress.Advance(++done);
    };
    // A template section left with no columns reads nothing and keeps only its caption and
    // headings.
    return columns.isEmpty() || reader.select(section.table, selected, order.join(QLatin1String(", ")), addRow);
}

} // namespace

// Until OutputToWindow is called, the preview shows the layout's title at 70, 100 with a size of
// 600 by 500.
CReportJob::CReportJob(CReportEngine &engine, CReportLayout layout, QString databasePath)
    : m_engine(engine), m_layout(std::move(layout)), m_databasePath(std::move(databasePath)),
      m_title(m_layout.title), m_window(70, 100, 600, 500)
{
}

CReportJob::~CReportJob()
{
    // The engine's list must not keep a job that is gone, whichever side deletes it.
    m_engine.RemoveJob(this);
}

bool CReportJob::OutputToWindow(const QString &title, int left, int top, int width, int height)
{
    m_title = title;
    m_window = QRect(left, top, width, height);
    return true;
}

bool CReportJob::Start()
{
    std::unique_ptr<CReportPages> pages = render();
    // A cancel gives true with nothing shown; a failure gives false with the reason in m_error.
    if (!pages)
        return m_cancelled;
    // The preview window takes the pages, so it outlives this job.
    auto *window = new CReportPreviewWnd(std::move(pages), &m_engine.Printer(), m_engine.PreviewOwner());
    window->setWindowTitle(m_title);
    window->setGeometry(m_window);
    m_engine.AddPreview(window);
    window->show();
    return true;
}

bool CReportJob::ExportPdf(const QString &path)
{
    std::unique_ptr<CReportPages> pages = render();
    if (!pages) {
        if (m_cancelled)
            m_error = QStringLiteral("The report was cancelled.");
        return false;
    }
    // Writing the PDF counts pages on a progress of its own, and a cancel there is reported as a
    // cancel rather than as a write failure.
    CReportWork progress(QStringLiteral("Writing %1...").arg(m_title), pages->PageCount());
    if (!pages->WritePdf(path, &progress, m_error)) {
        if (progress.WasCancelled())
            m_error = QStringLiteral("The report was cancelled.");
        return false;
    }
    return true;
}

std::unique_ptr<CReportPages> CReportJob::render()
{
    m_error.clear();
    m_cancelled = false;
    auto pages = std::make_unique<CReportPages>(m_layout.title, m_engine.Printer().pageLayout());
    // Even counting the rows reads the whole table: all of it is done on
    // the progress's thread.
    CReportWork progress(CReportPages::LayingOutText(m_title), 0);
    bool read = false;
    const COffInterfaceWork::Outcome outcome = progress.Run([&] { read = readInto(*pages, progress); });
    if (outcome == COffInterfaceWork::Outcome::Failed)
        m_error = progress.FailureText();
    // Pages are returned only when reading succeeded and the work ran to its end.
    m_cancelled = outcome == COffInterfaceWork::Outcome::Cancelled;
    if (!read || outcome != COffInterfaceWork::Outcome::Done)
        return nullptr;
    return pages;
}

bool CReportJob::readInto(CReportPages &pages, COffInterfaceWork &progress)
{
    Reader reader(m_databasePath);
    if (!reader.ok()) {
        m_error = reader.error();
        return false;
    }
    qint64 total = 0;
    for (const ReportLayoutSection &section : std::as_const(m_layout.sections)) {
        // Every section's table is counted first, so the progress gets one total before any row is
        // added; one unreadable table fails the whole report before anything is added.
        const qint64 rows = reader.count(section.table);
        if (rows < 0) {
            m_error = reader.error();
            return false;
        }
        total += rows;
    }
    if (!m_layout.periodTable.isEmpty()) {
        QStringList period;
        // The period comes from the first row's two columns; a period table without rows leaves
        // the report without a period line.
        if (!reader.first(m_layout.periodTable, {m_layout.periodFrom, m_layout.periodTo}, period)) {
            m_error = reader.error();
            return false;
        }
        if (!period.isEmpty())
            pages.SetPeriod(QStringLiteral("From %1 To %2").arg(period[0], period[1]));
    }
    progress.Restart(total);
    qint64 done = 0;
    for (const ReportLayoutSection &section : std::as_const(m_layout.sections)) {
        if (!AddSection(reader, section, pages, progress, done)) {
            m_error = reader.error();
            return false;
        }
        // AddSection answers true when the progress stopped it, so the cancel is checked here,
        // between sections.
        if (progress.WasCancelled())
            return false;
    }
    // The pages are finished under the same progress, and that result becomes readInto's.
    return pages.Finish(&progress);
}
