// A system parameter's description; see sysparammeta.h.
#include "admin/config/params/sysparammeta.h"

#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"

#include <algorithm>

namespace {

// The value of the first pair whose key is `key`; false when there is none.
bool firstValue(const QStringList &pairs, const QString &key, QString &value)
{
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs[i].compare(key, Qt::CaseInsensitive) == 0) {
            value = pairs[i + 1];
            return true;
        }
    }
    return false;
}

int typeOfWord(const QString &word)
{
    if (word.compare(QLatin1String("int"), Qt::CaseInsensitive) == 0)
        return CSysParamMeta::TypeInt;
    if (word.compare(QLatin1String("bool"), Qt::CaseInsensitive) == 0)
        return CSysParamMeta::TypeBool;
    if (word.compare(QLatin1String("list"), Qt::CaseInsensitive) == 0)
        return CSysParamMeta::TypeList;
    if (word.compare(QLatin1String("picklist"), Qt::CaseInsensitive) == 0)
        return CSysParamMeta::TypePicklist;
    return CSysParamMeta::TypeText;
}

} // namespace

CSysParamMeta::CSysParamMeta(const QString &description)
{
    // The server lists only descriptions its own loop over their pairs
    // could read; one that is no list gives a text parameter.
    const CTclList splitter;
    const CTclRead<QStringList> pairs = splitter.SplitList(description);
    if (!pairs)
        return;
    QString word;
    if (firstValue(*pairs, QStringLiteral("type"), word))
        m_nType = typeOfWord(word);
    if (m_nType != TypeInt && m_nType != TypePicklist)
        return;
    QString rangeText;
    // A range that is no list, or bounds that are no numbers, give none.
    const CTclRead<QStringList> range = firstValue(*pairs, QStringLiteral("range"), rangeText)
                                            ? splitter.SplitList(rangeText)
                                            : CTclRead<QStringList>(QStringList());
    if (range && m_nType == TypeInt && range->size() >= 2) {
        const CTclRead<qint32> lowest = ReadTclInt32(range->at(0));
        const CTclRead<qint32> highest = ReadTclInt32(range->at(1));
        if (lowest && highest) {
            m_bHasRange = true;
            m_nMinimum = std::min(*lowest, *highest);
            m_nMaximum = std::max(*lowest, *highest);
        }
    } else if (range && m_nType == TypePicklist && !range->isEmpty()) {
        m_bHasRange = true;
        m_choices = *range;
    }
    if (m_nType == TypePicklist && !m_bHasRange)
        m_nType = TypeText;
}

bool CSysParamMeta::GetRange(int &maximum, int &minimum) const
{
    maximum = m_nMaximum;
    minimum = m_nMinimum;
    return m_bHasRange;
}
