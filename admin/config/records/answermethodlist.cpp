// The answer-method records and their list text; see answermethodlist.h.
#include "admin/config/records/answermethodlist.h"

#include "admin/tcl/tclentry.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclrows.h"
#include "admin/tcl/tclword.h"

#include <algorithm>

namespace {

// The range of rings that ParseRings accepts: for example, "0" and "16" are refused.
constexpr int kMinRings = 1;
constexpr int kMaxRings = 15;
// The highest greeting number ParseGreeting accepts, the largest of 31 bits; for example,
// "2147483648" is refused.
constexpr quint32 kHighestUserAgent = 2147483647u;

// Plain decimal digits only: "12x" or "-3" is no number here.
std::optional<quint64> parseDigits(const QString &text)
{
    // At most ten digits, so the value stays far below the quint64 limit and cannot overflow; an
    // empty text is no number.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Builds the value one digit at a time: "42" gives 0*10+4 = 4, then 4*10+2 = 42.
        value = value * 10 + quint64(c.unicode() - u'0');
    }
    return value;
}

} // namespace

CAnswerMethodList::CAnswerMethodList()
{
    // Record 0 stands for the grid's header row, so Count and every loop start from record 1.
    AnswerMethodRecord header;
    header.rings = QStringLiteral("0");
    m_records.append(header);
}

void CAnswerMethodList::Parse(const QString &text)
{
    // Keeps only the header record, so a second Parse does not pile onto the first.
    m_records.resize(1);
    m_unreadableEntries.clear();
    const CTclEntry methods(text);
    for (int k = 0; k < methods.Count(); ++k) {
        m_records.append(parseEntry(methods.At(k)));
        // The entry's place in the server list, which Format uses to put the written entry back
        // where it was read.
        m_records.back().serverIndex = k;
        if (!IsReadable(m_records.back()))
            m_unreadableEntries.append(EntryFault(methods.At(k)).In(TclEntryName(k)));
    }
    m_readable = methods.IsList();
    m_serverText = text;
    // The snapshot Format compares with: while the records equal it, the server text goes back
    // byte for byte.
    m_serverRecords = m_records;
    // Copied now, where the list is read (off the interface thread), not
    // at the first change of a record of many thousand.
    m_records.detach();
}

CUnreadable CAnswerMethodList::EntryFault(const QString &entry)
{
    const CTclList splitter;
    const CTclRead<QStringList> parts = splitter.SplitList(entry);
    // An entry that cannot be split is itself the fault; otherwise the fault lies in its second
    // element.
    if (!parts)
        return parts.Unreadable();
    const CTclRead<QStringList> values = splitter.SplitList(parts->value(1));
    return CUnreadable(entry,
                       QStringLiteral("has a second element that %1").arg(values.Unreadable().Fault()));
}

AnswerMethodRecord CAnswerMethodList::parseEntry(const QString &entry)
{
    const CTclEntry parts(entry);
    const CTclEntry values(parts.At(1));
    AnswerMethodRecord record;
    record.name = parts.At(0);
    record.greeting = values.At(0);
    // An entry that is no list holds no rings, not even the default.
    if (values.Count() > 1 || !parts.IsList() || !values.IsList())
        record.rings = values.At(1);
    record.group = values.At(2);
    record.serverEntry = entry;
    // Worked out once here, so IsReadable costs nothing for each row a window shows.
    record.serverEntryReadable = parts.IsList() && values.IsList();
    return record;
}

bool CAnswerMethodList::IsReadable(const AnswerMethodRecord &record)
{
    // A new method, one with no server entry, counts as readable.
    return !record.serverEntry || record.serverEntryReadable;
}

QString CAnswerMethodList::patchEntry(const AnswerMethodRecord &record)
{
    // Parsing the entry again gives each element as it was read, so Patch can tell which ones the
    // page changed.
    const AnswerMethodRecord read = parseEntry(*record.serverEntry);
    CTclEntry parts(*record.serverEntry);
    CTclEntry values(parts.At(1));
    values.Patch({read.greeting, read.rings, read.group}, {record.greeting, record.rings, record.group});
    parts.Patch({read.name, parts.At(1)}, {record.name, values.Text()});
    return parts.Text();
}

QString CAnswerMethodList::formatEntry(const AnswerMethodRecord &record)
{
    const QStringList values{TclBareWord(record.greeting), TclBareWord(record.rings), TclBareWord(record.group)};
    return TclBareWord(record.name) + u' ' + TclWord(values.join(u' '));
}

QString CAnswerMethodList::Format() const
{
    // Text that is no list goes back unchanged whatever was edited.
    if (m_records == m_serverRecords || !m_readable)
        return m_serverText;
    QList<CTclEntry::Element> elements;
    for (int n = 1; n <= Count(); ++n) {
        const AnswerMethodRecord &record = m_records[n];
        // An unreadable method is written back exactly as read; a new method without a name is
        // dropped.
        if (record.serverEntry)
            elements.append({record.serverIndex, IsReadable(record) ? patchEntry(record) : *record.serverEntry});
        else if (!record.name.isEmpty())
            elements.append({std::nullopt, formatEntry(record)});
    }
    return CTclEntry::Patched(CTclEntry(m_serverText), elements, TclWord);
}

QStringList CAnswerMethodList::Names() const
{
    QStringList names;
    for (int n = 1; n <= Count(); ++n)
        if (!m_records[n].name.isEmpty())
            names.append(m_records[n].name);
    return names;
}

QStringList CAnswerMethodList::GreetingNumbers() const
{
    QList<quint64> numbers;
    numbers.reserve(Count());
    // Greetings that are not plain digits are left out.
    for (int n = 1; n <= Count(); ++n)
        if (const std::optional<quint64> number = parseDigits(m_records[n].greeting))
            numbers.append(*number);
    // Sorting numbers, not strings, puts 9 before 10. QString::number also merges spellings: "007"
    // and "7" both become "7".
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QStringList texts;
    texts.reserve(numbers.size());
    for (quint64 number : numbers)
        texts.append(QString::number(number));
    return texts;
}

bool CAnswerMethodList::RenameGroup(const QString &oldName, const QString &newName)
{
    bool renamed = false;
    for (int n = 1; n <= Count(); ++n) {
        if (m_records[n].group == oldName) {
            m_records[n].group = newName;
            renamed = true;
        }
    }
    return renamed;
}

CAnswerMethodList::NameFault CAnswerMethodList::CheckName(const QString &name, int row) const
{
    if (name.isEmpty())
        return NameEmpty;
    for (int n = 1; n <= Count(); ++n)
        if (n != row && m_records[n].name == name)
            return NameTaken;
    return NameAccepted;
}

std::optional<int> CAnswerMethodList::ParseRings(const QString &typed)
{
    // Blanks around the rings are allowed, unlike in ParseGreeting: " 3 " gives 3.
    const std::optional<quint64> rings = parseDigits(typed.trimmed());
    if (!rings || *rings < kMinRings || *rings > kMaxRings)
        return std::nullopt;
    return int(*rings);
}

std::optional<quint32> CAnswerMethodList::ParseGreeting(const QString &typed)
{
    const std::optional<quint64> number = parseDigits(typed);
    if (!number || *number > kHighestUserAgent)
        return std::nullopt;
    return quint32(*number);
}
