// A list of entries read an entry at a time: the entries that read become
// rows, each one that cannot be read is kept with its place in the list, so
// that a window shows every row it could read and says which entries it
// could not, instead of dropping them without a word or showing nothing.
#pragma once

#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclread.h"

#include <QList>
#include <QString>

template <typename Row> struct CTclRows {
    QList<Row> rows;
    // In list order, each named by its place ("entry 3", counted from 1).
    QList<CUnreadable> unreadable;

    bool IsWhole() const { return unreadable.isEmpty(); }
};

// The name of element `index` (from 0) of a list, as a sentence says it.
QString TclEntryName(qsizetype index);

// Splits `list` and reads each element with `readRow` (the element's text,
// its index), which answers a CTclRead<Row>; the list's own fault when it
// is no list.
template <typename Row, typename ReadRow>
CTclRead<CTclRows<Row>> ReadTclRows(const QString &list, ReadRow &&readRow)
{
    const CTclRead<QStringList> entries = CTclList().SplitList(list);
    if (!entries)
        return entries.Unreadable();
    CTclRows<Row> read;
    read.rows.reserve(entries->size());
    for (qsizetype i = 0; i < entries->size(); ++i) {
        CTclRead<Row> row = readRow(entries->at(i), i);
        if (row)
            read.rows.append(std::move(*row));
        else
            read.unreadable.append(row.Unreadable().In(TclEntryName(i)));
    }
    return read;
}
