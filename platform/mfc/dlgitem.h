// Controls reachable by their resource id. A dialog's code names its controls
// by the ids of its resource (1216 the command edit, IDOK the Send button), so
// every control made for a dialog carries its id; CDialog::GetDlgItem finds
// it again.
#pragma once

#include <QWidget>

// Gives `control` its resource id and returns it, so a control can be made
// and numbered in one expression: SetDlgCtrlID(new QLineEdit(this), 1216).
template <class Control> Control *SetDlgCtrlID(Control *control, int id)
{
    control->setProperty("dlgCtrlId", id);
    return control;
}

// The resource id of a control; 0 for a widget that has none.
int GetDlgCtrlID(const QWidget *control);

// The text a control shows: an edit's text, a combo box's edit field or
// selected item, a label's or button's text, another window's caption. Of
// an edit or a combo box that shows a value bounded, the whole value
// (valuefield.h, comboitems.h).
QString GetWindowText(const QWidget *control);
// Sets it; an edit and an editable combo box's edit field show it as a
// value (valuefield.h): whole up to their edit bound, else bounded and
// read-only. A label, which shows what it is given and nothing edits, shows
// a text from outside (a reply, a value) of any length bounded
// (DisplayText::kLongestWrapped characters).
void SetWindowText(QWidget *control, const QString &text);
