// See displaytext.h. Only the shown part is copied, so a text of megabytes
// costs no more than a short one.
#include "displaytext.h"

#include <algorithm>

namespace DisplayText {

QString Bounded(const QString &text, qsizetype longest)
{
    if (text.size() <= longest)
        return text;
    return Head(text, longest) + QStringLiteral("… (%1 characters)").arg(text.size());
}

QString Head(const QString &text, qsizetype longest)
{
    qsizetype end = std::min(longest, text.size());
    if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

} // namespace DisplayText
