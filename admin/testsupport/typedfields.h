// For the tests of every form: its input fields found from the window (every
// edit, check box, radio button, list, spin box and text box the
// administrator can reach), one key or click made in one of them as the
// administrator makes it, and what a field shows, to tell that the window
// kept what was typed.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace TypedFields {

// The fields below `form` that take input now: shown, enabled, not read-only.
QList<QWidget *> Of(QWidget &form);
// A name for a field in a test's message: its class and id or object name.
QString NameOf(const QWidget &field);
// One change as the administrator makes it, through the field's events: a
// character typed at the end of an edit ("x", or "7" where only digits go,
// or one erased where none goes), a check box or radio button
// clicked (a radio button already on: another of its group clicked), the next (or previous) entry of a list, a spin box stepped.
// The field keeps the focus. False when the field shows no change after it.
bool ChangeOne(QWidget &field);
// What the field shows now, in one text.
QString ShownBy(const QWidget &field);

} // namespace TypedFields
