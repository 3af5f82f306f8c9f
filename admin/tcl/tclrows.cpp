// See tclrows.h.
#include "admin/tcl/tclrows.h"

// Index 0 gives "entry 1", because sentences count from one.
QString TclEntryName(qsizetype index)
{
    return QStringLiteral("entry %1").arg(index + 1);
}
