// How a report window opens the report database: every table it is to
// fill that is not open yet (or was locked) is made sure of (EnsureTable)
// off the interface thread, with a progress whose Cancel stops the copy of
// a file whose tables are built afresh; then the kept copy is told, once,
// and why a table could not be had. The report windows open their tables
// here and nowhere else.
#pragma once

#include <QString>

#include <vector>

class CReportsDatabase;
class QWidget;

namespace ReportDatabaseOpening {

// The progress's label; tests hold the opening by it.
QString Label();

// When a table that could not be had is told of.
enum class Failure {
    ToldNow,   // before anything is asked of the server
    ToldLater, // as a window opens: its run opens the tables again and tells
};

// Opens `tables`, which share one file: what keeps one of them from it
// ends the opening. False when one could not be had. An opening the
// administrator cancelled is told at once, whatever `failure` says, and
// leaves the file as it was.
bool Open(const std::vector<CReportsDatabase *> &tables, QWidget *parent, Failure failure);

} // namespace ReportDatabaseOpening
