// A field that shows a value from outside (the server, a file) holds all of
// it: what was read goes back as it came unless the user edits it. Two
// things stood in the way. A line edit keeps 32 767 characters unless told
// otherwise and cuts a longer text it is given, so that one key wrote the
// cut value back. And a field lays its whole text out on every key and
// every paint, so that a value of megabytes held the interface for seconds.
// Every field that shows such a value (a dialog's or a page's line edit, a
// pane, a grid cell's editor, an editable combo box) therefore shows and
// reads it through here:
// - a value of up to kLongestEditedLine characters (kLongestEditedPane in a
//   pane) is shown whole and may be edited;
// - a longer one is shown bounded, read-only, with its length and that it
//   is too long to edit here; a key that would edit it is refused with a
//   word saying so, and Value gives the whole value, so what a window writes
//   back of it is what was read. A text put in the field otherwise ends
//   that, and the field edits as before;
// - a limit a window sets on what may be typed (LimitTyped, MaskTyped)
//   holds what is typed, never what was read: a longer value, or one with
//   characters the mask would refuse, shows whole, and a key past the limit
//   or outside the mask is refused with a word rather than dropped without
//   one.
// The dialog base holds each of its edits whole (Hold), and GetWindowText,
// SetWindowText and the exchange helpers (dlgitem.h, dataexchange.h) read and
// show through here, so a dialog whose fields go through them needs nothing
// more.
#pragma once

#include <QRegularExpression>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace ValueField {

// The longest values a field edits, chosen by measurement
// (scripts/bench/admin_valuefields_bench.cpp, docs/benchmarks.md): opening a
// field on one and typing a key into it keeps the interface within its
// 100 ms bound on a loaded machine. A line edit lays its whole text out as
// one line and draws all of it on every paint, so a line (a grid cell's
// editor among them) holds half of what a pane does. A pane
// that wraps its lines at word boundaries searches a long word again for
// each line, so Show has a pane wrap anywhere, as the Tcl console does.
constexpr qsizetype kLongestEditedLine = 100000;
constexpr qsizetype kLongestEditedPane = 200000;

// No limit on the field's length but a typed one set by LimitTyped.
void Hold(QLineEdit *field);
// Shows `value` in `field` as above.
void Show(QLineEdit *field, const QString &value);
void Show(QPlainTextEdit *field, const QString &value);
// What the field holds: the text shown, or the whole value of one shown
// bounded.
QString Value(const QLineEdit *field);
QString Value(const QPlainTextEdit *field);
// Whether `field` shows a value too long to edit, bounded.
bool IsBounded(const QWidget *field);

// At most `maxLength` characters may be typed into `field`, or as many as
// the value shown when it is longer; a key typed or a text pasted past
// that is refused with TypedLimitText (a message the first time while the
// field has the focus, a beep after).
void LimitTyped(QLineEdit *field, int maxLength);
// Only characters that `allowed` matches one by one may be typed or pasted
// into `field`; a key or a paste with another is refused with `word`, said
// as TypedLimitText is.
void MaskTyped(QLineEdit *field, const QRegularExpression &allowed, const QString &word);

// What a field shows of a value too long to edit: its start, as much as a
// grid cell shows, with its length and that it is too long to edit here.
QString BoundedText(const QString &value);
// What a field says of a key past its typed limit.
QString TypedLimitText(int maxLength);
// What a field says of a key that would edit a value of `length`
// characters, shown bounded.
QString TooLongText(qsizetype length);

} // namespace ValueField
