// See holidaylist.h.
#include "admin/config/records/holidaylist.h"

#include "admin/tcl/tclentry.h"
#include "admin/tcl/tclrows.h"
#include "admin/tcl/tclword.h"

#include <QDate>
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

// The number a part of a word writes, blanks around it allowed; -1 for
// any other text. Held below 1000000 so that a long run of digits cannot
// overflow.
int wholeNumber(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return -1;
    int value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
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
    // "month/day", "month/day/" or "month/day/year", each a whole number,
    // and a day the month has: 2/30 is no holiday, and 2/29 one only in a
    // leap year, or every year.
    const QList<QStringView> parts = QStringView(word).split(QLatin1Char('/'));
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    const int month = wholeNumber(parts[0]);
    const int day = wholeNumber(parts[1]);
    const bool yearly = parts.size() == 2 || parts[2].trimmed().isEmpty();
    const int year = yearly ? 0 : wholeNumber(parts[2]);
    // The record keeps the year in 16 bits.
    if (!yearly && (year < FirstValidYear || year > 0xffff))
        return false;
    // A yearly holiday is one of a leap year's days.
    if (month < 1 || month > 12 || day < 1 || !QDate(yearly ? 2000 : year, month, day).isValid())
        return false;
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

QList<CUnreadable> UnreadableWords(const QString &text)
{
    const CTclEntry words(text);
    if (!words.IsList())
        return {CUnreadable(text, TclFault::NotAList())};
    QList<CUnreadable> unreadable;
    for (int k = 0; k < words.Count(); ++k) {
        HolidayRecord holiday;
        const QString word = words.At(k);
        if (!word.isEmpty() && !ParseWord(word, holiday))
            unreadable << CUnreadable(word, TclFault::NotExpected(QStringLiteral("a date (month/day or "
                                                                                  "month/day/year)")),
                                      TclEntryName(k));
    }
    return unreadable;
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
