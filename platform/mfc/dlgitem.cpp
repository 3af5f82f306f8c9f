// Resource ids of controls, kept as a property on the control itself so the
// id lives and dies with the widget; and the text of a control, whatever kind
// of Qt widget stands in for it.
#include "platform/mfc/dlgitem.h"

#include "platform/mfc/comboitems.h"
#include "platform/mfc/valuefield.h"
#include "platform/strings/displaytext.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

// A widget never given an id has no such property; the invalid value converts to 0, as a null
// control does.
int GetDlgCtrlID(const QWidget *control)
{
    return control ? control->property("dlgCtrlId").toInt() : 0;
}

// The order matters: edits and combo boxes are read through ValueField and ComboItems so that a
// value shown bounded comes back whole. Labels and buttons come next, and any other widget gives
// its window title; a null control gives an empty string.
QString GetWindowText(const QWidget *control)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return ValueField::Value(edit);
    if (auto *edit = qobject_cast<const QPlainTextEdit *>(control))
        return ValueField::Value(edit);
    if (auto *edit = qobject_cast<const QTextEdit *>(control))
        return edit->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return ComboItems::CurrentText(combo);
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    return control ? control->windowTitle() : QString();
}

// A combo box takes the text only through its edit field. A read-only one has none, fails this
// test and falls through to the last branch, where the text becomes its window title.
void SetWindowText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        ValueField::Show(edit, text);
    else if (auto *edit = qobject_cast<QPlainTextEdit *>(control))
        ValueField::Show(edit, text);
    else if (auto *edit = qobject_cast<QTextEdit *>(control))
        edit->setPlainText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        ValueField::Show(combo->lineEdit(), text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(DisplayText::Bounded(text, DisplayText::kLongestWrapped));
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (control)
        control->setWindowTitle(text);
}
