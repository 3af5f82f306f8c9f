// The items of a combo box that lists texts from outside (the server's
// applications, languages, switch systems, names). A box lays its current
// item's text out on every paint, and measures every item for its size: a
// text of megabytes held the interface a third of a second each time. An
// item added here shows its text cut to the display bound and keeps the
// whole text, which is what is read back, looked for and written; the
// item's Qt::UserRole data stays the caller's. An item added otherwise (a
// fixed entry) is its own whole text.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;

namespace ComboItems {

constexpr int WholeTextRole = Qt::UserRole + 0x100;

void Add(QComboBox *combo, const QString &text, const QVariant &data = QVariant());
void Add(QComboBox *combo, const QStringList &texts);
// The whole text of item `index`; empty for none.
QString Text(const QComboBox *combo, int index);
// The whole text of the current item; in an editable box, what was typed
// when it is not the current item's text, or the whole value its edit field
// shows bounded (valuefield.h); empty for none.
QString CurrentText(const QComboBox *combo);
// The first item whose whole text matches `text` as `flags` say
// (QComboBox::findText's flags); -1 for none.
int Find(const QComboBox *combo, const QString &text,
         Qt::MatchFlags flags = Qt::MatchExactly | Qt::MatchCaseSensitive);

} // namespace ComboItems
