// A field that shows a value the server holds holds all of it: a line edit
// keeps 32 767 characters unless told otherwise, and cuts a longer text it
// is given, so that one key would write the cut value back. A field whose
// typed length has a limit of its own takes at least the value it shows,
// and says so when a key typed or a text pasted past the limit is refused
// (a message box the first time while the field has the focus, a beep
// after), instead of dropping it without a word.
#pragma once

class QLineEdit;
class QString;

// No limit but the text's own.
void HoldWholeValues(QLineEdit *edit);
// At most `maxLength` characters typed, or the length of `shown` where the
// value is longer; a key past it is refused with a word. `shown` is then
// set as the field's text.
void LimitTypedLength(QLineEdit *edit, int maxLength, const QString &shown);
// What a field limited so says when a key is not taken.
QString TypedLengthLimitText(int maxLength);
