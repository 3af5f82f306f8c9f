// A field that shows a value from outside (the server, a file) for editing.
// A field lays its whole text out on every change and every paint: a value
// of megabytes in a line or a pane held the interface for seconds, even
// minutes where its lines wrap. A value within DisplayText::kLongestLine
// characters (kLongestWrapped for a pane) is therefore shown whole and may
// be edited; a longer one is shown cut to that bound, with its length, and
// read-only, so that no edit can be made of a part of it. The caller keeps
// the whole value for what it writes back, and the text shown, which is
// what tells an edit from what was shown.
#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace BoundedField {

// Shows `value` in `field` as above; the text shown.
QString Show(QLineEdit *field, const QString &value);
QString Show(QPlainTextEdit *field, const QString &value);

} // namespace BoundedField
