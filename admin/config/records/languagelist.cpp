// The languages and their two list texts; see languagelist.h.
#include "admin/config/records/languagelist.h"

#include "admin/config/records/languagetable.h"
#include "admin/tcl/tclentry.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"

#include <algorithm>

namespace {

// The place of the first pair of `list` from `first` on, not yet taken,
// whose file is `file` (and id `id`, when given); -1 for none.
int findPair(const CTclEntry &list, int first, const QList<bool> &taken, const QString &file, const QString &id)
{
    for (int k = first; k < list.Count(); ++k) {
        if (taken[k])
            continue;
        const CTclEntry pair(list.At(k));
        if (pair.At(0) == file && (id.isEmpty() || pair.At(1) == id))
            return k;
    }
    return -1;
}

// The pairs of `files` (each with `id`) as elements of `list` from `first`
// on: a pair the list holds for a file goes back as the server spelled it,
// with whatever it holds after the id; a new one is written anew.
void appendPairs(const CTclEntry &list, int first, QList<bool> &taken, const QStringList &files, const QString &id,
                 bool matchId, QList<CTclEntry::Element> &elements)
{
    for (const QString &file : files) {
        const int k = findPair(list, first, taken, file, matchId ? id : QString());
        if (k >= 0) {
            taken[k] = true;
            elements.append({k, list.At(k)});
        } else {
            elements.append({std::nullopt, TclBareWord(file) + u' ' + TclBareWord(id)});
        }
    }
}

} // namespace

void CLanguageList::Load(const QString &promptFiles, const QString &languageTable, const CLanguageTable &server)
{
    m_records.clear();
    m_configured.clear();
    m_unreadableName.clear();
    m_unreadableValue.clear();
    // The first text that is no list is kept as what cannot be read.
    const auto noteUnreadable = [this](const QString &name, const QString &text) {
        if (m_unreadableName.isEmpty()) {
            m_unreadableName = name;
            m_unreadableValue = text;
        }
    };
    const auto split = [&noteUnreadable](const QString &text, const QString &name) {
        const std::optional<QStringList> elements = CTclList().SplitList(text);
        if (!elements)
            noteUnreadable(name, text);
        return elements.value_or(QStringList());
    };
    const QString filesName = QStringLiteral("sys_prompt_files");
    const QString tableName = QStringLiteral("sys_language_table");
    QStringList ids;
    QList<QStringList> files;
    const QStringList pairs = split(promptFiles, filesName);
    for (qsizetype k = 0; k < pairs.size(); ++k) {
        const QStringList fileAndId = split(pairs[k], QStringLiteral("%1 entry %2").arg(filesName).arg(k + 1));
        if (fileAndId.size() < 2)
            continue;
        qsizetype at = ids.indexOf(fileAndId[1]);
        if (at < 0) {
            at = ids.size();
            ids.append(fileAndId[1]);
            files.append(QStringList());
        }
        files[at].append(fileAndId[0]);
    }
    const qsizetype configuredCount = ids.size();

    const QStringList entries = split(languageTable, tableName);
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const QString entryName = QStringLiteral("%1 entry %2").arg(tableName).arg(k + 1);
        const QStringList elements = split(entries[k], entryName);
        // Every entry's pairs are looked at, also those of a language in
        // use: a changed language's entry is written from them.
        QStringList entryFiles;
        for (qsizetype i = 1; i < elements.size(); ++i) {
            const std::optional<QStringList> fileAndId = CTclList().SplitList(elements[i]);
            if (!fileAndId)
                noteUnreadable(entryName, entries[k]);
            else if (!fileAndId->isEmpty())
                entryFiles.append(fileAndId->first());
        }
        if (elements.isEmpty())
            continue;
        const QString id = server.IdOf(elements[0]);
        if (ids.contains(id))
            continue;
        ids.append(id);
        files.append(entryFiles);
    }

    for (qsizetype i = 0; i < ids.size(); ++i)
        m_records.append(LanguageRecord{server.NameOf(ids[i]), files[i]});
    for (qsizetype i = 0; i < configuredCount; ++i)
        m_configured.append(m_records[i].name);
    Stored(promptFiles, languageTable);
}

void CLanguageList::Stored(const QString &promptFiles, const QString &languageTable)
{
    m_serverPromptFiles = promptFiles;
    m_serverLanguageTable = languageTable;
    m_serverRecords = m_records;
    m_serverConfigured = m_configured;
}

bool CLanguageList::IsChanged() const
{
    return m_records != m_serverRecords || m_configured != m_serverConfigured;
}

QStringList CLanguageList::changedLanguages() const
{
    QStringList names;
    for (const LanguageRecord &record : m_records)
        if (!m_serverRecords.contains(record))
            names.append(record.name);
    return names;
}

bool CLanguageList::Format(const CLanguageTable &server, QString &promptFiles, QString &languageTable) const
{
    if (!IsReadable()) {
        promptFiles = m_serverPromptFiles;
        languageTable = m_serverLanguageTable;
        return true;
    }
    QString table;
    QString files;
    if (!formatTable(server, table) || !formatPromptFiles(server, files))
        return false;
    languageTable = table;
    promptFiles = files;
    return true;
}

bool CLanguageList::formatTable(const CLanguageTable &server, QString &languageTable) const
{
    QStringList changed = changedLanguages();
    if (changed.isEmpty()) {
        languageTable = m_serverLanguageTable;
        return true;
    }
    // Each changed language's entry patched in the place of the entry read
    // (its name and the pairs of the files it keeps as they were), a new
    // one added at the end; the other entries, and the blanks between
    // entries, as they were.
    const auto entryOf = [&](const QString &name, QString &entry, const QString &serverEntry = QString()) {
        const QString id = server.IdOf(name);
        if (id.isEmpty())
            return false;
        const CTclEntry held(serverEntry.isEmpty() ? TclBareWord(name) : serverEntry);
        QList<bool> taken(held.Count(), false);
        QList<CTclEntry::Element> elements{{0, held.At(0)}};
        for (const LanguageRecord &record : m_records)
            if (record.name == name)
                appendPairs(held, 1, taken, record.promptFiles, id, false, elements);
        entry = CTclEntry::Patched(held, elements, TclWord);
        return true;
    };
    const CTclEntry entries(m_serverLanguageTable);
    QList<CTclEntry::Element> table;
    for (int k = 0; k < entries.Count(); ++k) {
        const CTclEntry entry(entries.At(k));
        const QString name = entry.At(0);
        if (entry.Count() == 0 || !changed.contains(name)) {
            table.append({k, entries.At(k)});
            continue;
        }
        QString patched;
        if (!entryOf(name, patched, entry.IsList() ? entries.At(k) : QString()))
            return false;
        table.append({k, patched});
        changed.removeAll(name);
    }
    for (const QString &name : std::as_const(changed)) {
        QString added;
        if (!entryOf(name, added))
            return false;
        table.append({std::nullopt, added});
    }
    languageTable = CTclEntry::Patched(entries, table, TclWord);
    return true;
}

bool CLanguageList::formatPromptFiles(const CLanguageTable &server, QString &promptFiles) const
{
    const QStringList changed = changedLanguages();
    const bool inUseChanged = m_configured != m_serverConfigured ||
                              std::any_of(m_configured.cbegin(), m_configured.cend(),
                                          [&](const QString &name) { return changed.contains(name); });
    if (!inUseChanged) {
        promptFiles = m_serverPromptFiles;
        return true;
    }
    // The pairs kept as the server spelled them, in the order of the
    // languages in use.
    const CTclEntry held(m_serverPromptFiles);
    QList<bool> taken(held.Count(), false);
    QList<CTclEntry::Element> elements;
    for (const QString &name : m_configured) {
        for (const LanguageRecord &record : m_records) {
            if (record.name != name)
                continue;
            const QString id = server.IdOf(name);
            if (id.isEmpty())
                return false;
            appendPairs(held, 0, taken, record.promptFiles, id, true, elements);
        }
    }
    promptFiles = CTclEntry::Patched(held, elements, TclWord);
    return true;
}
