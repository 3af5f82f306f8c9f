// Server replies are Tcl lists. This splitter turns one into the containers
// the windows read, always with the Tcl library's own list rules, so a value
// that holds blanks or braces arrives exactly as the server quoted it.
// Splitting needs no interpreter and keeps no state: any thread may use one.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "admin/tcl/tclelements.h"
#include "admin/tcl/tclfields.h"
#include "admin/tcl/tclread.h"

// True when the reply is the server's error text (it begins with "!").
bool IsErrorReply(const char *text);
bool IsErrorReply(const QString &text);
// The blanks between the elements of a Tcl list.
bool IsTclListSpace(QChar c);

class CTclList {
public:
    // Each reader answers a text that is no Tcl list (unbalanced braces or
    // quotes, or a NUL, which the library's reader cannot see past) as one
    // that cannot be read, never as the empty list, so a caller looks
    // before it reads and says that the value cannot be read.

    // The elements without copying them; for long replies read in one pass.
    CTclRead<CTclElements> Split(const QByteArray &list) const;
    // The elements read in place where they can be (see CTclFields): views
    // into `list`, which must outlive them.
    CTclRead<CTclFields> SplitInPlace(QByteArrayView list) const;
    CTclRead<QStringList> SplitList(const QString &list) const;
    // A list of at least `count` elements: a record whose fields are read
    // by their place. A shorter list cannot be read either.
    CTclRead<QStringList> SplitRecord(const QString &list, qsizetype count) const;
    // Every element becomes a key; duplicates collapse.
    CTclRead<QSet<QString>> SplitListToKeys(const QString &list) const;
    // Elements taken two by two as name and value (a repeated name keeps its
    // last value). A list of an odd count cannot be read as pairs.
    CTclRead<QHash<QString, QString>> SplitPairs(const QString &list) const;
};
