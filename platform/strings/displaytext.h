// What a widget shows of a text that came from outside: a server's reply, a
// file, a script. Such a text may be megabytes long, and a cell, a list row
// or a combo box given it whole lays it out on every paint, holding the
// interface for seconds. A widget therefore shows at most a bounded number
// of characters and says how long the whole text is; the caller keeps the
// whole text for what it writes back.
#pragma once

#include <QString>

namespace DisplayText {

// Characters a cell, a row or a combo box shows at most.
constexpr qsizetype kLongest = 300;

// Characters a label shows at most. A label wraps its lines at word
// boundaries, and wrapping a long word searches it again for each line: a
// text without a blank a few tens of thousand characters long already
// holds the interface. (What a field edits is bounded by
// platform/mfc/valuefield.h.)
constexpr qsizetype kLongestWrapped = 10000;

// `text` as shown: as it is when it has at most `longest` characters, else its
// first `longest` characters (never half of a surrogate pair) followed by
// "… (N characters)", N the whole text's length.
QString Bounded(const QString &text, qsizetype longest = kLongest);
// The first `longest` characters of `text`, never half of a surrogate pair.
QString Head(const QString &text, qsizetype longest);

} // namespace DisplayText
