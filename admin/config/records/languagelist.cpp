// The languages and their two list texts; see languagelist.h.
#include "admin/config/records/languagelist.h"

#include "admin/config/records/languagetable.h"
#include "admin/tcl/tclentry.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// The pairs of a list from a place on, by their file (and id, when
// `withId`), each with its places in order and how many of them are taken:
// a list may hold many thousand pairs.
class PairPlaces {
public:
    PairPlaces(const CTclEntry &list, int first, bool withId) : m_withId(withId)
    {
        for (int k = first; k < list.Count(); ++k) {
            const CTclEntry pair(list.At(k));
            m_places[key(pair.At(0), pair.At(1))].places.append(k);
        }
    }
    // The first place not yet taken of a pair whose file is `file` (and id
    // `id`), taken now; -1 for none.
    int Take(const QString &file, const QString &id)
    {
        const auto found = m_places.find(key(file, id));
        if (found == m_places.end() || found->taken == found->places.size())
            return -1;
        return found->places.at(found->taken++);
    }

private:
    struct Places {
        QList<int> places;
        qsizetype taken = 0;
    };
    std::pair<QString, QString> key(const QString &file, const QString &id) const
    {
        return {file, m_withId ? id : QString()};
    }

    bool m_withId;
    QHash<std::pair<QString, QString>, Places> m_places;
};

// The pairs of `files` (each with `id`) as elements of `list`: a pair the
// list holds for a file goes back as the server spelled it, with whatever
// it holds after the id; a new one is written anew.
void appendPairs(const CTclEntry &list, PairPlaces &places, const QStringList &files, const QString &id,
                 QList<CTclEntry::Element> &elements)
{
    for (const QString &file : files) {
        const int k = places.Take(file, id);
        if (k >= 0)
            elements.append({k, list.At(k)});
        else
            elements.append({std::nullopt, TclBareWord(file) + u' ' + TclBareWord(id)});
    }
}

// The records of each language name, in their order.
QHash<QString, QList<const LanguageRecord *>> recordsByName(const QList<LanguageRecord> &records)
{
    QHash<QString, QList<const LanguageRecord *>> byName;
    for (const LanguageRecord &record : records)
        byName[record.name].append(&record);
    return byName;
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
    // The elements of a text, at least `count` of them; none, noted as
    // unreadable, when it has fewer or is no list.
    const auto split = [&noteUnreadable](const QString &text, const QString &name, qsizetype count = 0) {
        const CTclRead<QStringList> elements = CTclList().SplitRecord(text, count);
        if (!elements) {
            noteUnreadable(name, text);
            return QStringList();
        }
        return *elements;
    };
    const QString filesName = QStringLiteral("sys_prompt_files");
    const QString tableName = QStringLiteral("sys_language_table");
    QStringList ids;
    // The place of each id in `ids`.
    QHash<QString, qsizetype> idPlaces;
    QList<QStringList> files;
    const QStringList pairs = split(promptFiles, filesName);
    for (qsizetype k = 0; k < pairs.size(); ++k) {
        // A file without its language id belongs to no language.
        const QStringList fileAndId =
            split(pairs[k], QStringLiteral("%1 entry %2").arg(filesName).arg(k + 1), 2);
        if (fileAndId.isEmpty())
            continue;
        const auto known = idPlaces.constFind(fileAndId[1]);
        const qsizetype at = known != idPlaces.cend() ? *known : ids.size();
        if (at == ids.size()) {
            idPlaces.insert(fileAndId[1], at);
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
            const CTclRead<QStringList> fileAndId = CTclList().SplitList(elements[i]);
            if (!fileAndId)
                noteUnreadable(entryName, entries[k]);
            else if (!fileAndId->isEmpty())
                entryFiles.append(fileAndId->first());
        }
        if (elements.isEmpty())
            continue;
        const QString id = server.IdOf(elements[0]);
        if (idPlaces.contains(id))
            continue;
        idPlaces.insert(id, ids.size());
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
    const QSet<LanguageRecord> read(m_serverRecords.cbegin(), m_serverRecords.cend());
    QStringList names;
    for (const LanguageRecord &record : m_records)
        if (!read.contains(record))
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
    const QStringList changed = changedLanguages();
    if (changed.isEmpty()) {
        languageTable = m_serverLanguageTable;
        return true;
    }
    // Each changed language's entry patched in the place of the entry read
    // (its name and the pairs of the files it keeps as they were), a new
    // one added at the end; the other entries, and the blanks between
    // entries, as they were.
    const QHash<QString, QList<const LanguageRecord *>> byName = recordsByName(m_records);
    const auto entryOf = [&](const QString &name, QString &entry, const QString &serverEntry = QString()) {
        const QString id = server.IdOf(name);
        if (id.isEmpty())
            return false;
        const CTclEntry held(serverEntry.isEmpty() ? TclBareWord(name) : serverEntry);
        PairPlaces places(held, 1, false);
        QList<CTclEntry::Element> elements{{0, held.At(0)}};
        for (const LanguageRecord *record : byName.value(name))
            appendPairs(held, places, record->promptFiles, id, elements);
        entry = CTclEntry::Patched(held, elements, TclWord);
        return true;
    };
    // The changed languages whose entry is not patched yet.
    QSet<QString> unpatched(changed.cbegin(), changed.cend());
    const CTclEntry entries(m_serverLanguageTable);
    QList<CTclEntry::Element> table;
    for (int k = 0; k < entries.Count(); ++k) {
        const CTclEntry entry(entries.At(k));
        const QString name = entry.At(0);
        if (entry.Count() == 0 || !unpatched.contains(name)) {
            table.append({k, entries.At(k)});
            continue;
        }
        QString patched;
        if (!entryOf(name, patched, entry.IsList() ? entries.At(k) : QString()))
            return false;
        table.append({k, patched});
        unpatched.remove(name);
    }
    for (const QString &name : changed) {
        if (!unpatched.contains(name))
            continue;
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
    const QStringList changedList = changedLanguages();
    const QSet<QString> changed(changedList.cbegin(), changedList.cend());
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
    PairPlaces places(held, 0, true);
    const QHash<QString, QList<const LanguageRecord *>> byName = recordsByName(m_records);
    QList<CTclEntry::Element> elements;
    for (const QString &name : m_configured) {
        for (const LanguageRecord *record : byName.value(name)) {
            const QString id = server.IdOf(name);
            if (id.isEmpty())
                return false;
            appendPairs(held, places, record->promptFiles, id, elements);
        }
    }
    promptFiles = CTclEntry::Patched(held, elements, TclWord);
    return true;
}
