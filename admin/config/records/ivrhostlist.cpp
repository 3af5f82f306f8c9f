// The IVR host records and their list text; see ivrhostlist.h.
#include "admin/config/records/ivrhostlist.h"

#include "admin/tcl/tclentry.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclrows.h"
#include "admin/tcl/tclword.h"

#include <QStringList>

void CIvrHostList::Parse(const QString &text)
{
    // This keeps only the blank record 0; hosts start at record 1, with serverIndex as their
    // 0-based place in the list.
    m_records.resize(1);
    m_unreadableEntries.clear();
    const CTclEntry list(text);
    for (int k = 0; k < list.Count(); ++k) {
        m_records.append(parseEntry(list.At(k)));
        m_records.back().serverIndex = k;
        if (!IsReadable(m_records.back()))
            m_unreadableEntries.append(CTclList().SplitList(list.At(k)).Unreadable().In(TclEntryName(k)));
    }
    // The snapshot of text and records lets Format return the server text when nothing changed.
    m_readable = list.IsList();
    m_serverText = text;
    m_serverRecords = m_records;
    // Copied now, where the list is read (off the interface thread), not
    // at the first change of a record of many thousand.
    m_records.detach();
}

IvrHostRecord CIvrHostList::parseEntry(const QString &entry)
{
    const CTclEntry values(entry);
    // Readability is worked out once here instead of each time a row is shown.
    return IvrHostRecord{values.At(0), values.At(1), values.At(2), values.At(3), entry, std::nullopt, values.IsList()};
}

bool CIvrHostList::IsReadable(const IvrHostRecord &record)
{
    // A host added on the page has no server entry and counts as readable.
    return !record.serverEntry || record.serverEntryReadable;
}

bool CIvrHostList::isAsRead(const IvrHostRecord &record)
{
    if (!record.serverEntry)
        return false;
    // The record's own serverIndex is copied across, so the comparison covers only the values, the
    // entry and the readable flag.
    IvrHostRecord read = parseEntry(*record.serverEntry);
    read.serverIndex = record.serverIndex;
    return read == record;
}

QString CIvrHostList::patchEntry(const IvrHostRecord &record)
{
    // Patch replaces only the elements whose old and new values differ, so extra elements and
    // spellings stay.
    const IvrHostRecord read = parseEntry(*record.serverEntry);
    CTclEntry entry(*record.serverEntry);
    entry.Patch({read.host, read.sessionFile, read.userId, read.password},
                {record.host, record.sessionFile, record.userId, record.password});
    return entry.Text();
}

QString CIvrHostList::formatEntry(const IvrHostRecord &record)
{
    QString entry = TclBareWord(record.host) + u' ' + TclWord(record.sessionFile);
    // The user id is written whenever a password follows, even if empty, so the password stays
    // fourth.
    if (!record.userId.isEmpty() || !record.password.isEmpty())
        entry += u' ' + TclBareWord(record.userId);
    if (!record.password.isEmpty())
        entry += u' ' + TclBareWord(record.password);
    return entry;
}

QString CIvrHostList::Format() const
{
    if (m_records == m_serverRecords || !m_readable)
        return m_serverText;
    QList<CTclEntry::Element> elements;
    for (int n = 1; n <= Count(); ++n) {
        const IvrHostRecord &record = m_records[n];
        // Unchanged and unreadable hosts go back verbatim at their place. Changed or new ones
        // without a host or session file are left out.
        if (isAsRead(record) || !IsReadable(record))
            elements.append({record.serverIndex, *record.serverEntry});
        else if (!record.host.isEmpty() && !record.sessionFile.isEmpty())
            elements.append({record.serverIndex, record.serverEntry ? patchEntry(record) : formatEntry(record)});
    }
    return CTclEntry::Patched(CTclEntry(m_serverText), elements, TclWord);
}

bool CIvrHostList::HasHost(const QString &host, int row) const
{
    // Skipping `row` keeps a record from clashing with itself.
    for (int n = 1; n <= Count(); ++n)
        if (n != row && m_records[n].host == host)
            return true;
    return false;
}
