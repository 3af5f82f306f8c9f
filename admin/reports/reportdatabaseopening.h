// How a report window opens the report database: every table it is to
// fill that is not open yet (or was locked) is made sure of (EnsureTable)
// off the interface thread, with a progress whose Cancel stops the copy of
// a file whose tables are built afresh; then the kept copy is told, once,
// and why a table could not be had. A window that opens only looks at the
// file; a table of other columns (a newer program's) is built afresh only
// when a run needs it. The report windows open their tables here and
// nowhere else.
#pragma once

#include <QString>

#include <vector>

class CReportsDatabase;
class QWidget;

namespace ReportDatabaseOpening {

// The progress's label; tests hold the opening by it.
QString Label();

// What the tables are opened for.
enum class Purpose {
    // A window opening: the file is looked at, a table of other columns is
    // left as it is, and a table that could not be had is told later, when
    // a run opens the tables again.
    Look,
    // A run, before anything is asked of the server: the run's tables of
    // other columns are built afresh, and a table that could not be had is
    // told now.
    Run,
};

// Opens `tables`, which share one file: what keeps one of them from it
// ends the opening. False when one could not be had. An opening the
// administrator cancelled is told at once, whatever the purpose, and
// leaves the file as it was.
bool Open(const std::vector<CReportsDatabase *> &tables, QWidget *parent, Purpose purpose);

} // namespace ReportDatabaseOpening
