// A form's fields for tests; see typedfields.h.
#include "admin/testsupport/typedfields.h"

#include "platform/mfc/dlgitem.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

namespace TypedFields {

namespace {

// A widget counts as a field only when it is visible, enabled, of an input class and not
// read-only. A combo box counts only when it offers a choice (more than one entry, or editable),
// and a button only when it is checkable, so push buttons are left out.
bool takesInput(const QWidget &widget)
{
    if (!widget.isVisible() || !widget.isEnabled())
        return false;
    // The line edit inside a combo box or spin box belongs to its box; counting it as well would
    // list one field twice.
    if (qobject_cast<const QComboBox *>(widget.parentWidget()) ||
        qobject_cast<const QAbstractSpinBox *>(widget.parentWidget()))
        return false; // counted with its box
    if (const auto *edit = qobject_cast<const QLineEdit *>(&widget))
        return !edit->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(&widget))
        return !spin->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(&widget))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(&widget))
        return !text->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(&widget))
        return combo->count() > 1 || combo->isEditable();
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        return button->isCheckable();
    return false;
}

} // namespace

QList<QWidget *> Of(QWidget &form)
{
    QList<QWidget *> fields;
    // findChildren searches the whole tree, so fields inside nested group boxes are included, in
    // the order findChildren returns them.
    for (QWidget *widget : form.findChildren<QWidget *>())
        if (takesInput(*widget))
            fields.append(widget);
    return fields;
}

QString NameOf(const QWidget &field)
{
    const int id = GetDlgCtrlID(&field);
    // A control with no id, where GetDlgCtrlID gives zero, is named by its object name instead:
    // "QLineEdit 1001", or "QLineEdit userName".
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(field.metaObject()->className()),
                                       id ? QString::number(id) : field.objectName());
}

bool ChangeOne(QWidget &field)
{
    // The text before the change is kept so that each attempt below can tell whether the one
    // before it changed anything.
    const QString before = ShownBy(field);
    field.setFocus();
    if (auto *combo = qobject_cast<QComboBox *>(&field); combo && !combo->isEditable()) {
        // Steps to the next entry unless the current one is the last, and then to the previous
        // one: at index 2 of 3 entries, Up is pressed.
        QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(&field)) {
        QTest::keyClick(spin, Qt::Key_Up);
        // Up changes nothing at the maximum, so Down is tried then.
        if (ShownBy(field) == before)
            QTest::keyClick(spin, Qt::Key_Down);
    } else if (auto *button = qobject_cast<QAbstractButton *>(&field)) {
        // A radio button already on is left for the next of its group.
        if (button->autoExclusive() && button->isChecked()) {
            // Only direct children of the same parent are searched. The first other auto-exclusive
            // button that takes input is clicked, because clicking the checked radio button again
            // would leave it checked.
            for (QAbstractButton *other :
                 button->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
                if (other != button && other->autoExclusive() && takesInput(*other)) {
                    // The click goes 6 pixels in from the left, halfway down, instead of at
                    // QTest's default point in the centre.
                    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(6, other->height() / 2));
                    break;
                }
        } else
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    } else {
        QWidget *target = &field;
        // An editable combo box takes its keys through its line edit.
        if (auto *combo = qobject_cast<QComboBox *>(&field))
            target = combo->lineEdit();
        // Ctrl+End puts the cursor at the very end, also in a text of many lines, so the character
        // is appended.
        QTest::keyClick(target, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_X);
        // A validator or input mask that refuses a letter leaves the text as it was, and a 7 is
        // tried next.
        if (ShownBy(field) == before) // a field of digits
            QTest::keyClick(target, Qt::Key_7);
        // When no character was accepted, for example in an edit already at its maximum length,
        // one character is erased instead.
        if (ShownBy(field) == before) // a full or masked field: one character less
            QTest::keyClick(target, Qt::Key_Backspace);
    }
    // Only the shown text is compared, so a change that leaves the same text counts as none.
    return ShownBy(field) != before;
}

QString ShownBy(const QWidget &field)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(&field))
        return combo->currentText();
    if (const auto *edit = qobject_cast<const QLineEdit *>(&field))
        return edit->text();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(&field))
        return spin->text();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(&field))
        return text->toPlainText();
    if (const auto *text = qobject_cast<const QTextEdit *>(&field))
        return text->toPlainText();
    // A check is shown as the text "checked" or "unchecked", so clicking a button shows up as a
    // change of text. Any other class gives an empty text, and ChangeOne then returns false.
    if (const auto *button = qobject_cast<const QAbstractButton *>(&field))
        return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    return QString();
}

} // namespace TypedFields
