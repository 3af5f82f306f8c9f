// SQLite opens the report database, and the files it keeps beside it (its
// rollback journal, a write-ahead log), by name and waiting: a named pipe in
// one's place would hold the program in open() for good, a device such as
// /dev/zero would be read for ever. Every connection the programs make goes
// through this file system, which lets SQLite's own open only what is not
// there or is a regular file (CRegularFile), and keeps, for the thread, why
// it refused the last file, naming it, for the error the caller shows.
#pragma once

#include <QString>

namespace RegularFileVfs {

// The name of the file system, for sqlite3_open_v2.
const char *Name();
// Why the last file was refused on this thread ("the file
// /x/Reports.MDB-journal is a named pipe, not a regular file"); "" when
// none was since the last call.
QString TakeRefusal();

} // namespace RegularFileVfs
