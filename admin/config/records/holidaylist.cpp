// See holidaylist.h.
#include "admin/config/records/holidaylist.h"

#include "admin/tcl/tclentry.h"
#include "admin/tcl/tclword.h"

#include <QSet>

#include <algorithm>

namespace {

// A holiday compared with another: a yearly one against a fixed-date one
// takes that one's year, so the holidays of one year interleave by date.
quint32 comparable(HolidayRecord holiday, HolidayRecord other)
{
    if (holiday.IsYearly() != other.IsYearly() && holiday.IsYearly())
        return holiday.value | (quint32(other.Year()) << 16);
    return holiday.value;
}

QStringView leftTrimmed(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

// The number written by the leading digits, held below 1000000 so that a
// long run of digits cannot overflow; -1 when the text starts otherwise.
int leadingNumber(QStringView text)
{
    if (text.isEmpty() || !text.front().isDigit() || text.front().unicode() > '9')
        return -1;
    int value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = qMin(value * 10 + (c.unicode() - '0'), 1000000);
    }
    return value;
}

QSet<quint32> values(const CHolidayList &list)
{
    QSet<quint32> set;
    for (HolidayRecord holiday : list.Items())
        set.insert(holiday.value);
    return set;
}

} // namespace

bool CHolidayList::Insert(HolidayRecord holiday)
{
    if (m_items.contains(holiday))
        return false;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (comparable(m_items[i], holiday) > comparable(holiday, m_items[i])) {
            m_items.insert(i, holiday);
            return true;
        }
    }
    m_items.append(holiday);
    return true;
}

void CHolidayList::Assign(QList<HolidayRecord> holidays)
{
    // One kind only: the order is the values' order.
    std::sort(holidays.begin(), holidays.end(),
              [](HolidayRecord a, HolidayRecord b) { return a.value < b.value; });
    holidays.erase(std::unique(holidays.begin(), holidays.end()), holidays.end());
    m_items = holidays;
}

bool CHolidayList::Remove(HolidayRecord holiday)
{
    return m_items.removeOne(holiday);
}

namespace HolidayText {

bool ParseWord(const QString &word, HolidayRecord &holiday)
{
    const QStringView text = leftTrimmed(word);
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash < 1)
        return false;
    const int month = leadingNumber(text);
    if (month < 1 || month > 12)
        return false;
    const QStringView rest = leftTrimmed(text.mid(slash + 1));
    const int day = leadingNumber(rest);
    if (day < 1 || day > 31)
        return false;
    int year = 0;
    const qsizetype second = rest.indexOf(QLatin1Char('/'));
    if (second >= 1) {
        const QStringView yearText = leftTrimmed(rest.mid(second + 1));
        if (!yearText.isEmpty()) {
            year = leadingNumber(yearText);
            // The record keeps the year in 16 bits.
            if (year < FirstValidYear || year > 0xffff)
                return false;
        }
    }
    holiday = HolidayRecord::Make(day, month, year);
    return true;
}

bool IsReadable(const QString &text)
{
    return CTclEntry(text).IsList();
}

void Parse(const QString &text, CHolidayList &fixed, CHolidayList &yearly, QStringList &unreadable)
{
    fixed.Clear();
    yearly.Clear();
    unreadable.clear();
    const CTclEntry words(text);
    if (!words.IsList()) {
        unreadable << text;
        return;
    }
    QList<HolidayRecord> fixedDates;
    QList<HolidayRecord> everyYear;
    for (const QString &word : words.Values()) {
        HolidayRecord holiday;
        if (ParseWord(word, holiday))
            (holiday.IsYearly() ? everyYear : fixedDates).append(holiday);
        else if (!word.isEmpty())
            unreadable << TclBareWord(word);
    }
    fixed.Assign(fixedDates);
    yearly.Assign(everyYear);
}

QString FormatWord(HolidayRecord holiday)
{
    QString word = QStringLiteral("%1/%2").arg(holiday.Month()).arg(holiday.Day());
    if (!holiday.IsYearly())
        word += QStringLiteral("/%1").arg(holiday.Year());
    return word;
}

QString Format(const CHolidayList &fixed, const CHolidayList &yearly, const QStringList &unreadable)
{
    QStringList words;
    for (HolidayRecord holiday : fixed.Items())
        words << FormatWord(holiday);
    for (HolidayRecord holiday : yearly.Items())
        words << FormatWord(holiday);
    words << unreadable;
    return words.join(QLatin1Char(' '));
}

QString FormatKeeping(const QString &serverText, const CHolidayList &fixed, const CHolidayList &yearly)
{
    CHolidayList serverFixed;
    CHolidayList serverYearly;
    QStringList unreadable;
    Parse(serverText, serverFixed, serverYearly, unreadable);
    CTclEntry words(serverText);
    if (!words.IsList() || (serverFixed.Items() == fixed.Items() && serverYearly.Items() == yearly.Items()))
        return serverText;
    // Looked up by value: a list may hold many thousands of words.
    const QSet<quint32> held = values(fixed) + values(yearly);
    for (int k = words.Count() - 1; k >= 0; --k) {
        HolidayRecord holiday;
        if (ParseWord(words.At(k), holiday) && !held.contains(holiday.value))
            words.RemoveAt(k);
    }
    const QSet<quint32> read = values(serverFixed) + values(serverYearly);
    for (const CHolidayList *list : {&fixed, &yearly})
        for (HolidayRecord holiday : list->Items())
            if (!read.contains(holiday.value))
                words.Append(FormatWord(holiday));
    return words.Text();
}

} // namespace HolidayText
