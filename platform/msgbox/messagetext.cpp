// See messagetext.h. The text is cut line by line, so the words of the
// message around a quoted server text stay in sight, and in time linear in
// the text: a reply of megabytes is looked at once.
#include "messagetext.h"

#include "platform/strings/displaytext.h"

#include <QStringList>

#include <algorithm>

namespace MessageText {

QString Bounded(const QString &text)
{
    if (text.size() <= kLongestLine && text.count(QLatin1Char('\n')) < kMostLines)
        return text;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString shown;
    qsizetype taken = 0;
    for (; taken < lines.size(); ++taken) {
        if (taken == kMostLines || shown.size() >= kLongestText)
            break;
        if (taken > 0)
            shown += QLatin1Char('\n');
        shown += DisplayText::Bounded(lines.at(taken), std::min(kLongestLine, kLongestText - shown.size()));
    }
    if (taken < lines.size())
        shown += QStringLiteral("\n… (%1 more lines)").arg(lines.size() - taken);
    return shown;
}

} // namespace MessageText
