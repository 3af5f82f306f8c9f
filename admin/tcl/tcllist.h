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

#include <optional>

#include "admin/tcl/tclelements.h"

// True when the reply is the server's error text (it begins with "!").
bool IsErrorReply(const char *text);
bool IsErrorReply(const QString &text);

class CTclList {
public:
    // Each reader gives nothing at all for a text that is no Tcl list:
    // unbalanced braces or quotes, or a NUL, which the library's reader
    // cannot see past. Such a text is never the empty list, so a caller
    // must look before it reads, and says that the value cannot be read.

    // The elements without copying them; for long replies read in one pass.
    [[nodiscard]] std::optional<CTclElements> Split(const QByteArray &list) const;
    [[nodiscard]] std::optional<QStringList> SplitList(const QString &list) const;
    // Every element becomes a key; duplicates collapse.
    [[nodiscard]] std::optional<QSet<QString>> SplitListToKeys(const QString &list) const;
    // Elements taken two by two as name and value (a repeated name keeps its
    // last value). Nothing also when the count is odd: a malformed reply.
    [[nodiscard]] std::optional<QHash<QString, QString>> SplitPairs(const QString &list) const;
};
