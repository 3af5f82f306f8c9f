// See comboitems.h.
#include "platform/mfc/comboitems.h"

#include "platform/mfc/valuefield.h"
#include "platform/strings/displaytext.h"

#include <QComboBox>
#include <QLineEdit>

namespace ComboItems {

// Appends the item, then stores the whole text on it; the shown text is only the bounded form used
// for painting and measuring.
void Add(QComboBox *combo, const QString &text, const QVariant &data)
{
    combo->addItem(DisplayText::Bounded(text), data);
    // The new item is the last one, so count() - 1 is its index; WholeTextRole is kept separate so
    // Qt::UserRole stays free for the caller's data.
    combo->setItemData(combo->count() - 1, text, WholeTextRole);
}

void Add(QComboBox *combo, const QStringList &texts)
{
    for (const QString &text : texts)
        Add(combo, text);
}

QString Text(const QComboBox *combo, int index)
{
    const QVariant whole = combo->itemData(index, WholeTextRole);
    // An item added without Add has no WholeTextRole data, so its shown text is taken as its whole
    // text.
    return whole.isValid() ? whole.toString() : combo->itemText(index);
}

QString CurrentText(const QComboBox *combo)
{
    if (combo->lineEdit() && ValueField::IsBounded(combo->lineEdit()))
        return ValueField::Value(combo->lineEdit());
    const int index = combo->currentIndex();
    // When the user has typed over an item in an editable box, the typed text differs from the
    // current item's shown text and is returned as it stands.
    if (index < 0 || (combo->isEditable() && combo->currentText() != combo->itemText(index)))
        return combo->currentText();
    return Text(combo, index);
}

int Find(const QComboBox *combo, const QString &text, Qt::MatchFlags flags)
{
    const int found = combo->findData(text, WholeTextRole, flags);
    // Whole texts are searched first; the shown-text search finds fixed entries that carry no
    // WholeTextRole.
    return found >= 0 ? found : combo->findText(text, flags);
}

} // namespace ComboItems
