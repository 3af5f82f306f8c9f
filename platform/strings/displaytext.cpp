// See displaytext.h. Only the shown part is copied, so a text of megabytes
// costs no more than a short one.
#include "displaytext.h"

namespace DisplayText {

QString Bounded(const QString &text, qsizetype longest)
{
    if (text.size() <= longest)
        return text;
    qsizetype end = longest;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + QStringLiteral("… (%1 characters)").arg(text.size());
}

} // namespace DisplayText
