// See portgrouplist.h.
#include "admin/config/records/portgrouplist.h"

#include "admin/config/records/integrationgrouprecord.h"
#include "admin/tcl/tclentry.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclrows.h"
#include "admin/tcl/tclword.h"

#include <QSet>

#include <algorithm>

namespace {

// A whole decimal number, bounded so that it cannot overflow; -1 for a word
// that is not one.
int wholeNumber(const QString &word)
{
    // An empty word is no number; without this check it would read as 0.
    if (word.isEmpty())
        return -1;
    int value = 0;
    for (QChar c : word) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        // Capping at 1000000 after each digit keeps value * 10 + 9 within int, so a long run of
        // digits gives 1000000 instead of a wrapped value; "123" goes 1, 12, 123.
        value = qMin(value * 10 + (c.unicode() - '0'), 1000000);
    }
    return value;
}

// A cursor over a typed port list.
class PortListReader {
public:
    // The reader keeps a reference to the text, so it must not outlive the string it was given.
    explicit PortListReader(const QString &text) : m_text(text) {}
    bool AtEnd() const { return m_pos >= m_text.size(); }
    // Skips characters of `set`; true when it skipped any.
    bool Skip(QLatin1StringView set)
    {
        const qsizetype start = m_pos;
        while (!AtEnd() && set.contains(m_text[m_pos]))
            ++m_pos;
        // Callers use the result to tell whether a separator or a dash was there at all.
        return m_pos > start;
    }
    // A run of digits as a number, bounded; -1 when there is none.
    int Number()
    {
        const qsizetype start = m_pos;
        int value = 0;
        while (!AtEnd() && m_text[m_pos] >= QLatin1Char('0') && m_text[m_pos] <= QLatin1Char('9'))
            value = qMin(value * 10 + (m_text[m_pos++].unicode() - '0'), 1000000);
        // With no digit under the cursor the cursor stays put and -1 comes back, which every range
        // check then rejects.
        return m_pos > start ? value : -1;
    }

private:
    const QString &m_text;
    qsizetype m_pos = 0;
};

// Ports each once, in the order first given: a group may list every port
// of a site of thousands, and a range of the user's thousands more.
class DistinctPorts {
public:
    // The set starts with the ports the list already holds, so those are skipped too; appends go
    // straight into the caller's list.
    explicit DistinctPorts(QList<int> &ports) : m_ports(ports), m_seen(ports.cbegin(), ports.cend()) {}
    void add(int port)
    {
        if (!m_seen.contains(port)) {
            m_seen.insert(port);
            m_ports.append(port);
        }
    }

private:
    QList<int> &m_ports;
    QSet<int> m_seen;
};

} // namespace

// Every element becomes a group, including those that are no list, so each element of the text has
// a group that carries its place.
void CPortGroupList::Load(const QString &text, int voicePortCount)
{
    m_groups.clear();
    m_unreadableEntries.clear();
    const CTclEntry list(text);
    for (int k = 0; k < list.Count(); ++k) {
        // serverIndex ties the group to element k, so that Save writes its edits into that
        // element.
        m_groups.append(parseEntry(list.At(k), voicePortCount));
        m_groups.back().serverIndex = k;
        if (!IsReadable(m_groups.back()))
            m_unreadableEntries.append(CTclList().SplitList(list.At(k)).Unreadable().In(TclEntryName(k)));
    }
    // Read after the loop from the whole text; Save returns the text unchanged while this is
    // false.
    m_readable = list.IsList();
    m_voicePortCount = voicePortCount;
    m_serverText = text;
    // Save compares the groups with this copy; while they are equal the text goes back byte for
    // byte.
    m_serverGroups = m_groups;
    // Copied now, where the list is read (off the interface thread), not
    // at the first change of a record of many thousand.
    m_groups.detach();
}

PortGroupRecord CPortGroupList::parseEntry(const QString &entry, int voicePortCount) const
{
    const CTclEntry fields(entry);
    PortGroupRecord group;
    // Keeping the entry lets formatEntry patch only what changed; a group made by Append has none
    // and is written anew.
    group.serverEntry = entry;
    group.serverEntryReadable = fields.IsList();
    group.id = fields.At(0);
    if (fields.Count() > 1) {
        // The held text is kept even when empty or no list; only SetPorts lets go of it.
        group.heldPorts = fields.At(1);
        // Ports that are no list give none: the held element shows as it
        // is, and PortsFit says it does not fit.
        if (const CTclRead<QStringList> ports = CTclList().SplitList(fields.At(1))) {
            DistinctPorts distinct(group.ports);
            for (const QString &word : *ports) {
                const int port = wholeNumber(word);
                // Non-numbers (-1) and out-of-range ports are dropped. With 24 ports, "3 30 x 3"
                // keeps only {3}, and PortsFit then finds 4 words against 1 port.
                if (port >= 1 && port <= voicePortCount)
                    distinct.add(port);
            }
        }
    }
    // A missing or out-of-range limit leaves the default 100; "150" keeps 100 while heldLimit
    // still shows "150".
    if (m_kind == Notification && fields.Count() > 2) {
        group.heldLimit = fields.At(2);
        const int limit = wholeNumber(fields.At(2));
        if (limit >= 1 && limit <= 100)
            group.limit = limit;
    }
    return group;
}

bool CPortGroupList::IsReadable(const PortGroupRecord &group)
{
    // A group made here, with no entry read, counts as readable.
    return !group.serverEntry || group.serverEntryReadable;
}

QStringList CPortGroupList::shownElements(const PortGroupRecord &group) const
{
    QStringList ports;
    for (int port : group.ports)
        ports << QString::number(port);
    // Edited ports are joined by blanks ("1 2 3"), not as ranges, so the element stays a Tcl list
    // of numbers.
    QStringList elements{group.id, group.heldPorts ? *group.heldPorts : ports.join(u' ')};
    if (m_kind == Notification)
        elements << ShownLimit(group);
    return elements;
}

QString CPortGroupList::formatEntry(const PortGroupRecord &group) const
{
    // A new group has no entry to patch, so each element is quoted on its own and joined.
    if (!group.serverEntry) {
        QStringList fields;
        for (const QString &element : shownElements(group))
            fields << TclBareWord(element);
        return fields.join(u' ');
    }
    CTclEntry entry(*group.serverEntry);
    if (entry.IsList())
        entry.Patch(shownElements(parseEntry(*group.serverEntry, m_voicePortCount)), shownElements(group));
    return entry.Text();
}

QString CPortGroupList::Save() const
{
    // Unchanged groups, or a text that is no list, go back exactly as read.
    if (m_groups == m_serverGroups || !m_readable)
        return m_serverText;
    QList<CTclEntry::Element> elements;
    for (const PortGroupRecord &group : m_groups) {
        // A group read from the server stays even with an empty ID; only a new one is left out.
        if (m_kind == Notification && group.id.isEmpty() && !group.serverEntry)
            continue;
        // New groups carry no serverIndex, so they get no place among the read elements.
        elements.append({group.serverIndex, formatEntry(group)});
    }
    return CTclEntry::Patched(CTclEntry(m_serverText), elements, TclWord);
}

void CPortGroupList::SetId(int i, const QString &id)
{
    // The ID has no held copy: formatEntry finds an edit by comparing it with the ID re-read from
    // the entry.
    m_groups[i].id = id;
}

void CPortGroupList::SetPorts(int i, const QList<int> &ports)
{
    PortGroupRecord &group = m_groups[i];
    group.ports = ports;
    // Dropping the held text makes the grid and Save use the edited ports, and PortsFit is then
    // true.
    group.heldPorts.reset();
}

void CPortGroupList::SetLimit(int i, int limit)
{
    PortGroupRecord &group = m_groups[i];
    group.limit = limit;
    // As with the ports: the typed limit replaces the held element from now on.
    group.heldLimit.reset();
}

int CPortGroupList::IndexOf(const QString &id) const
{
    // The first group with an exactly equal ID wins when IDs repeat.
    for (int i = 0; i < Count(); ++i)
        if (m_groups.at(i).id == id)
            return i;
    return -1;
}

QStringList CPortGroupList::GroupIdsOfPort(int port, int voicePortCount) const
{
    QStringList ids;
    if (port < 1 || port > voicePortCount)
        return ids;
    for (const PortGroupRecord &group : m_groups)
        if (group.ports.contains(port))
            ids << group.id;
    return ids;
}

QList<QStringList> CPortGroupList::GroupIdsByPort(int voicePortCount) const
{
    // qMax turns a negative count into an empty list.
    QList<QStringList> byPort(qMax(voicePortCount, 0));
    // The last group each port was given, so a port listed twice in one
    // group names it once.
    QList<int> lastGroup(byPort.size(), -1);
    for (int g = 0; g < m_groups.size(); ++g)
        for (int port : m_groups[g].ports)
            if (port >= 1 && port <= voicePortCount && lastGroup[port - 1] != g) {
                lastGroup[port - 1] = g;
                byPort[port - 1] << m_groups[g].id;
            }
    return byPort;
}

QString CPortGroupList::GetGroupsOfPort(int port, int voicePortCount) const
{
    return GroupIdsOfPort(port, voicePortCount).join(QStringLiteral(", "));
}

QString CPortGroupList::NextStatisticalId() const
{
    QList<int> numbers;
    for (const PortGroupRecord &group : m_groups)
        numbers << IntegrationValues::LeadingInteger(group.id);
    // After the sort the walk counts up from 1 and stops at the first gap: IDs "1", "2" and "4"
    // give 3.
    std::sort(numbers.begin(), numbers.end());
    int candidate = 1;
    for (int number : std::as_const(numbers)) {
        if (number != candidate)
            break;
        ++candidate;
    }
    return QString::number(candidate);
}

QStringList CPortGroupList::PortListChoices(int voicePortCount) const
{
    QStringList choices;
    if (voicePortCount == 1)
        choices << QStringLiteral("1");
    else if (voicePortCount > 1)
        choices << QStringLiteral("1-%1").arg(voicePortCount);
    // A site may hold many thousand groups.
    QSet<QString> listed(choices.cbegin(), choices.cend());
    for (const PortGroupRecord &group : m_groups) {
        const QString shown = FormatPortRanges(group.ports);
        // Groups with no ports offer nothing.
        if (!shown.isEmpty() && !listed.contains(shown)) {
            listed.insert(shown);
            choices << shown;
        }
    }
    return choices;
}

QString CPortGroupList::ShownPorts(const PortGroupRecord &group)
{
    if (!group.heldPorts)
        return FormatPortRanges(group.ports);
    const CTclRead<QStringList> words = CTclList().SplitList(*group.heldPorts);
    // Held text that is no list, or is empty, shows exactly as stored.
    if (!words || words->isEmpty())
        return *group.heldPorts;
    QList<int> held;
    for (const QString &word : *words) {
        const int port = wholeNumber(word);
        // One word that is no whole number shows the whole held text as stored. Otherwise even
        // out-of-range numbers show: "1 2 3 40" gives "1-3, 40".
        if (port < 0)
            return *group.heldPorts;
        held << port;
    }
    return FormatPortRanges(held);
}

QString CPortGroupList::ShownLimit(const PortGroupRecord &group)
{
    return group.heldLimit ? *group.heldLimit : QString::number(group.limit);
}

bool CPortGroupList::PortsFit(const PortGroupRecord &group)
{
    if (!group.heldPorts)
        return true;
    // Every valid word is kept exactly once, so the word count equals the port count only when no
    // word was dropped; an empty list fits only while its text is blank.
    const CTclRead<QStringList> words = CTclList().SplitList(*group.heldPorts);
    // Reading keeps each port in range once: all words were kept.
    return words && words->size() == group.ports.size() && (!words->isEmpty() || group.heldPorts->trimmed().isEmpty());
}

bool CPortGroupList::LimitFits(const PortGroupRecord &group)
{
    // Compares by value, so "050" fits a limit of 50 and keeps its spelling, while "150" against
    // the default 100 does not.
    return !group.heldLimit || wholeNumber(*group.heldLimit) == group.limit;
}

QString CPortGroupList::FormatPortRanges(const QList<int> &ports)
{
    QStringList pieces;
    qsizetype i = 0;
    while (i < ports.size()) {
        qsizetype end = i;
        // A run needs neighbours that differ by exactly 1 in one direction: {8, 7, 6, 1, 3, 4}
        // gives "8-6, 1, 3-4".
        if (i + 1 < ports.size() && qAbs(ports[i + 1] - ports[i]) == 1) {
            const int step = ports[i + 1] - ports[i];
            while (end + 1 < ports.size() && ports[end + 1] - ports[end] == step)
                ++end;
        }
        pieces << (end == i ? QString::number(ports[i])
                            : QStringLiteral("%1-%2").arg(ports[i]).arg(ports[end]));
        i = end + 1;
    }
    return pieces.join(QStringLiteral(", "));
}

bool CPortGroupList::ParseVoicePortList(const QString &text, int voicePortCount, QList<int> &ports)
{
    // A separator is any run of commas and blanks. A dash must follow the number at once, and
    // blanks may come after it: "8- 6" reads as a range, but in "8 - 6" the blank counts as a
    // separator and the "-" then fails.
    const QLatin1StringView separators(", ");
    const QLatin1StringView dashes("- ");
    PortListReader reader(text);
    // Only leading whitespace is skipped; a trailing blank or comma is read as a separator with
    // nothing after it, and fails.
    reader.Skip(QLatin1StringView(" \t\r\n"));
    QList<int> result;
    DistinctPorts distinct(result);
    const auto inRange = [voicePortCount](int port) { return port >= 1 && port <= voicePortCount; };
    for (;;) {
        // Empty text fails here, since Number gives -1.
        const int first = reader.Number();
        if (!inRange(first))
            return false;
        // "8-6, 1" reads as 8, then the dash, then 6 (ports 8, 7, 6), then ", ", then 1 at the
        // end: {8, 7, 6, 1}.
        if (reader.AtEnd()) {
            distinct.add(first);
            break;
        }
        if (reader.Skip(separators)) {
            distinct.add(first);
            if (reader.AtEnd())
                return false;
            continue;
        }
        if (!reader.Skip(dashes))
            return false;
        const int last = reader.Number();
        if (!inRange(last))
            return false;
        // Walks up or down to `last`; a range like "5-5" adds one port.
        for (int port = first;; port += first <= last ? 1 : -1) {
            distinct.add(port);
            if (port == last)
                break;
        }
        if (reader.AtEnd())
            break;
        if (!reader.Skip(separators) || reader.AtEnd())
            return false;
    }
    // `ports` is written only when the whole text was read.
    ports = result;
    return true;
}

bool CPortGroupList::ParseLimit(const QString &text, int &limit)
{
    // The text is trimmed first, so " 50 " gives 50; "0" and "101" fail.
    const int value = wholeNumber(text.trimmed());
    if (value < 1 || value > 100)
        return false;
    limit = value;
    return true;
}
