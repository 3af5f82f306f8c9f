// See boundedfield.h.
#include "admin/widgets/boundedfield.h"

#include "platform/strings/displaytext.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace BoundedField {

QString Show(QLineEdit *field, const QString &value)
{
    const QString shown = DisplayText::Bounded(value, DisplayText::kLongestLine);
    // A line edit cuts what it is given to its own length limit.
    field->setMaxLength(std::max<qsizetype>(field->maxLength(), shown.size()));
    field->setText(shown);
    field->setReadOnly(value.size() > DisplayText::kLongestLine);
    field->setCursorPosition(0);
    return shown;
}

QString Show(QPlainTextEdit *field, const QString &value)
{
    const QString shown = DisplayText::Bounded(value, DisplayText::kLongestWrapped);
    field->setPlainText(shown);
    field->setReadOnly(value.size() > DisplayText::kLongestWrapped);
    return shown;
}

} // namespace BoundedField
