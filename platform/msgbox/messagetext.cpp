// See messagetext.h. The text is cut line by line, so the words of the
// message around a quoted server text stay in sight, and in time linear in
// the text: a reply of megabytes is looked at once.
#include "messagetext.h"

#include "platform/strings/displaytext.h"

#include <QStringList>

#include <algorithm>

namespace MessageText {

namespace {

// Where `text` is cut to hold `lines` lines at most, or its size.
qsizetype endOfLines(const QString &text, qsizetype lines)
{
    qsizetype from = 0;
    for (qsizetype line = 0; line < lines; ++line) {
        const qsizetype newline = text.indexOf(QLatin1Char('\n'), from);
        if (newline < 0)
            return text.size();
        from = newline + 1;
    }
    return from - 1;
}

} // namespace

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

QString Quoted(const QString &quoted)
{
    return DisplayText::Bounded(quoted, std::min(kLongestQuote, endOfLines(quoted, kMostQuotedLines)));
}

} // namespace MessageText
