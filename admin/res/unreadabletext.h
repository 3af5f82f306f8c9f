// What every window says of a text from the server it cannot read as a Tcl
// list, in the words of admin's string table. Apart from the table's ids, so
// that windows with a string table of their own (the mailbox pages) say it
// in the same words.
#pragma once

#include "admin/tcl/tclread.h"

#include <QList>
#include <QString>

// Which ways of correcting a server variable the logged-in account's menus
// offer: a TCL Session (the Tools menu of the top level's), and System
// Parameters (a Configuration menu not greyed). Both until an account logs
// in.
void SetCorrectionWays(bool tclSession, bool systemParameters);

// What every window says of a value the server holds that is no Tcl list:
// its name, its text cut to the display bound, that it is kept as the server
// holds it, and where it can be corrected. Without `whereToCorrect` that is
// where a server variable of that name is corrected, by a way the account
// has: System Parameters shows only the "sys_" variables, the others a TCL
// Session can set; an account with neither is told whom to ask.
QString UnreadableListMessage(const QString &name, const QString &value, const QString &whereToCorrect = {});
// The same sentence for a list the window cannot take for another reason,
// `fault` saying which ("has more elements than the 96 voice ports").
QString UnusableListMessage(const QString &name, const QString &value, const QString &fault,
                            const QString &whereToCorrect = {});
// What every window says of a reply to a read that is no Tcl list, so that
// nothing of it is taken: "`failed`: the server's reply cannot be read as a
// list:", then the reply quoted within the message bounds.
QString UnreadableReplyMessage(const QString &failed, const QString &reply);
// The same of what a reader found it could not read: a part of the reply
// named ("entry 3 has an odd number of elements ..."), and what it is.
QString UnreadableReplyMessage(const QString &failed, const CUnreadable &unreadable);
// The same words after the colon, for a sentence of the window's own that
// ends in the reason ("Could not get COS list from server: %1").
QString UnreadableReplyReason(const QString &reply);
QString UnreadableReplyReason(const CUnreadable &unreadable);
// The same for the entries of a reply a window could not read while it
// shows the others: the first of them, and how many more there are.
QString UnreadableEntriesMessage(const QString &failed, const QList<CUnreadable> &entries);
// The same of `count` entries, the first of which is `first`.
QString UnreadableEntriesMessage(const QString &failed, const CUnreadable &first, qsizetype count);
// What a grid cell shows of a value or an entry it cannot read: its text,
// cut to the display bound, marked unreadable.
QString UnreadableCellText(const QString &value);
