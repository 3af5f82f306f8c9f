// The fields of a form as read; see fieldsasread.h.
#include "admin/widgets/fieldsasread.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <optional>

namespace {

// What an input field shows, in one text; nothing for a widget that takes no input.
std::optional<QString> shownBy(const QWidget &widget)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(&widget))
        return QString::number(combo->currentIndex()) + QLatin1Char('\n') + combo->currentText();
    // A combo box's own edit is counted with its box.
    if (qobject_cast<const QComboBox *>(widget.parentWidget()))
        return std::nullopt;
    if (const auto *edit = qobject_cast<const QLineEdit *>(&widget))
        return edit->isReadOnly() ? std::nullopt : std::optional(edit->text());
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(&widget))
        return spin->isReadOnly() ? std::nullopt : std::optional(spin->text());
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(&widget))
        return text->isReadOnly() ? std::nullopt : std::optional(text->toPlainText());
    if (const auto *text = qobject_cast<const QTextEdit *>(&widget))
        return text->isReadOnly() ? std::nullopt : std::optional(text->toPlainText());
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        return button->isCheckable() ? std::optional(QString::number(button->isChecked())) : std::nullopt;
    return std::nullopt;
}

} // namespace

QList<CFieldsAsRead::Field> CFieldsAsRead::fieldsOf(const QWidget &form)
{
    QList<Field> fields;
    for (const QWidget *widget : form.findChildren<const QWidget *>()) {
        // A spin box's edit is counted with its box.
        if (qobject_cast<const QAbstractSpinBox *>(widget->parentWidget()))
            continue;
        if (const std::optional<QString> shown = shownBy(*widget))
            fields.append({widget, *shown});
    }
    return fields;
}

void CFieldsAsRead::Take(const QWidget &form)
{
    m_fields = fieldsOf(form);
}

bool CFieldsAsRead::Differ(const QWidget &form) const
{
    const QList<Field> now = fieldsOf(form);
    if (now.size() != m_fields.size())
        return true;
    for (qsizetype i = 0; i < now.size(); ++i)
        if (now[i].widget != m_fields[i].widget || now[i].shown != m_fields[i].shown)
            return true;
    return false;
}
