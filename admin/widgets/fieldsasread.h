// What a form's fields showed when the window last read or saved them: every
// edit, check box, radio button, list, spin box and text box below the form.
// Whatever the administrator has typed, ticked or chosen since shows as a
// difference from the first key, before any field is left or applied, so a
// window that asks before it goes ("Discard changes?") asks about it too,
// whichever way it is left. Read-only fields take no input and are not
// counted. A form dialog tells TypedText (typedtext.h) through it that it
// holds typed text: its TypedTextHolder answer is Differ.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CFieldsAsRead {
public:
    // Takes what the fields below `form` show now as what was read.
    void Take(const QWidget &form);
    // Whether a field taken shows otherwise now, or a field has come since.
    bool Differ(const QWidget &form) const;

private:
    struct Field {
        QPointer<const QWidget> widget;
        QString shown;
    };
    static QList<Field> fieldsOf(const QWidget &form);

    QList<Field> m_fields;
};
