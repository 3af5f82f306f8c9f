// See inifile.h. A line is either a section header (it starts with "["), a
// "key=value" line, or anything else (a comment, a blank, garbage), which is
// only ever copied. Names are compared as the raw bytes QSettings writes for them.
#include "inifile.h"

#include "platform/files/lockfile.h"
#include "platform/files/regularfile.h"
#include "platform/files/wholefilewriter.h"
#include "settingsnotice.h"
#include "storefolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Our programs hold a settings file's lock for the milliseconds of a write.
// The interface thread waits no longer than that, well within what keeps it
// answering, and then says who holds the lock; a tool without a window may
// wait longer for a slow writer.
constexpr int kInterfaceLockWaitMs = 50;
constexpr int kToolLockWaitMs = 10000;
// A lock the interface thread could not have is tried again without a wait
// for this long, so a window that writes several settings in a row (the
// login) waits once, not once for each.
constexpr int kInterfaceRefusalMs = 1000;

// The programs' interface thread is their first one. Asking Qt for the
// calling thread instead would make a Qt thread of any other thread (a
// library's) that writes a setting, kept until that thread ends.
bool onInterfaceThread()
{
    return QCoreApplication::instance() != nullptr && ::gettid() == ::getpid();
}

// The lock files the interface thread was refused lately; touched on that
// thread only.
QHash<QString, QDeadlineTimer> &refusedOnInterfaceThread()
{
    static QHash<QString, QDeadlineTimer> refused;
    return refused;
}

// Takes `lock`, waiting as long as the calling thread may.
bool takeLock(CLockFile &lock, const QString &path)
{
    if (!onInterfaceThread())
        return lock.TryLock(kToolLockWaitMs);
    QHash<QString, QDeadlineTimer> &refused = refusedOnInterfaceThread();
    const auto lately = refused.constFind(path);
    const bool waited = lately != refused.constEnd() && !lately->hasExpired();
    if (lock.TryLock(waited ? 0 : kInterfaceLockWaitMs)) {
        refused.remove(path);
        return true;
    }
    if (!waited)
        refused.insert(path, QDeadlineTimer(kInterfaceRefusalMs));
    return false;
}

struct EscapedKey {
    QByteArray section;
    QByteArray key;
    QByteArray line; // "key=value", as QSettings writes it
};

// The scratch file lies on a memory file system where there is one: QSettings
// flushes what it writes to the disk, which a scratch file does not need.
QString scratchFolder()
{
    const QString memory = QStringLiteral("/dev/shm");
    return QFileInfo(memory).isWritable() ? memory : QDir::tempPath();
}

// The section, key and line QSettings writes for `key` = `value`, read from
// a scratch file of its own; nothing, with why, when no scratch file could
// be written.
std::optional<EscapedKey> escapedByQSettings(const QString &key, const QString &value, QString &reason)
{
    const QString folder = scratchFolder();
    const QTemporaryDir scratch(folder + QStringLiteral("/verbanta-ini-XXXXXX"));
    if (!scratch.isValid()) {
        reason = QStringLiteral("no scratch folder can be made in %1: %2").arg(folder, scratch.errorString());
        return std::nullopt;
    }
    const QString path = scratch.filePath(QStringLiteral("scratch.ini"));
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        const QString why = CRegularFile::WhyNotMade(path);
        reason = QStringLiteral("its scratch file %1 can not be written").arg(path) +
                 (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
        return std::nullopt;
    }
    QByteArray bytes;
    if (CRegularFile::Read(path, StoreFolder::MaxFileSize, bytes, reason) != CRegularFile::Status::Usable) {
        reason = QStringLiteral("its scratch file %1 can not be read: %2").arg(path, reason);
        return std::nullopt;
    }
    const QList<QByteArray> lines = bytes.split('\n');
    EscapedKey escaped;
    for (const QByteArray &line : lines) {
        if (line.startsWith('['))
            escaped.section = line.mid(1, line.lastIndexOf(']') - 1);
        else if (line.contains('=')) {
            escaped.line = line;
            escaped.key = line.left(line.indexOf('=')).trimmed();
        }
    }
    return escaped;
}

} // namespace

CIniFile::CIniFile(const QString &path) : m_path(path) {}

void CIniFile::setValue(const QString &key, const QString &value)
{
    m_changes.append({key, value, false});
}

void CIniFile::remove(const QString &key)
{
    m_changes.append({key, QString(), true});
}

std::optional<QByteArray> CIniFile::StoredBytes(const QString &path, const QString &key)
{
    std::optional<QByteArray> stored;
    QString reason;
    const std::optional<EscapedKey> escaped = escapedByQSettings(key, QString(), reason);
    QList<QByteArray> lines;
    if (!escaped || !readLines(path, lines, reason))
        return stored;
    bool inSection = false;
    for (const QByteArray &text : std::as_const(lines)) {
        const Line line = parse(text);
        if (line.isSection)
            inSection = line.section == escaped->section;
        else if (inSection && !escaped->key.isEmpty() && line.key == escaped->key)
            stored = text.mid(text.indexOf('=') + 1).trimmed();
    }
    return stored;
}

bool CIniFile::write()
{
    if (m_changes.isEmpty())
        return true;
    // A lock left by a program that died is taken over once it is stale.
    const QString lockPath = m_path + QStringLiteral(".lock");
    CLockFile lock(lockPath);
    if (!takeLock(lock, lockPath))
        return notWritten(CWholeFileWriter::ErrorText(m_path, lock.Reason(), QFileInfo::exists(m_path)));
    QList<QByteArray> lines;
    QString reason;
    if (!readLines(m_path, lines, reason))
        return notWritten(CWholeFileWriter::ErrorText(m_path, reason, false));
    bool changed = false;
    QString failure;
    for (const Change &change : std::as_const(m_changes)) {
        changed |= change.removes ? applyRemove(lines, change.key, failure)
                                  : applySet(lines, change.key, change.value, failure);
        if (!failure.isEmpty())
            return notWritten(CWholeFileWriter::ErrorText(m_path, failure, QFileInfo::exists(m_path)));
    }
    m_changes.clear();
    if (!changed)
        return true;
    CWholeFileWriter file(m_path);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bool written = file.open(QIODevice::WriteOnly);
    for (qsizetype i = 0; written && i < lines.size(); ++i)
        written = file.write(lines.at(i)) == lines.at(i).size();
    return (written && file.Commit()) || notWritten(file.ErrorText());
}

bool CIniFile::notWritten(const QString &text)
{
    m_changes.clear();
    CSettingsNotice::NotWritten(text);
    return false;
}

bool CIniFile::readLines(const QString &path, QList<QByteArray> &lines, QString &reason)
{
    lines.clear();
    QByteArray bytes;
    if (CRegularFile::Read(path, StoreFolder::MaxFileSize, bytes, reason) == CRegularFile::Status::Refused)
        return false;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        lines.append(bytes.mid(start, next - start));
        start = next;
    }
    return true;
}

CIniFile::Line CIniFile::parse(const QByteArray &line)
{
    const QByteArray text = line.trimmed();
    Line parsed;
    if (text.startsWith('[')) {
        // As QSettings reads it: a section runs to its "]", or to the line's
        // end when there is none.
        parsed.isSection = true;
        const qsizetype close = text.indexOf(']');
        parsed.section = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
    } else if (const qsizetype equals = text.indexOf('='); equals > 0 && !text.startsWith(';')) {
        parsed.key = text.left(equals).trimmed();
    }
    return parsed;
}

qsizetype CIniFile::insertionPoint(const QList<QByteArray> &lines, const QByteArray &section)
{
    qsizetype point = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line line = parse(lines.at(i));
        if (line.isSection)
            inSection = line.section == section;
        if (inSection && (line.isSection || !line.key.isEmpty()))
            point = i + 1;
    }
    return point;
}

bool CIniFile::applySet(QList<QByteArray> &lines, const QString &key, const QString &value, QString &failure)
{
    const std::optional<EscapedKey> made = escapedByQSettings(key, value, failure);
    if (!made || made->key.isEmpty())
        return false;
    const EscapedKey &escaped = *made;
    const QByteArray newLine = escaped.line + '\n';
    bool inSection = false;
    bool found = false;
    bool changed = false;
    for (QByteArray &text : lines) {
        const Line line = parse(text);
        if (line.isSection) {
            inSection = line.section == escaped.section;
        } else if (inSection && line.key == escaped.key) {
            found = true;
            if (text != newLine) {
                text = newLine;
                changed = true;
            }
        }
    }
    if (found)
        return changed;
    const qsizetype point = insertionPoint(lines, escaped.section);
    if (point >= 0) {
        if (!lines.at(point - 1).endsWith('\n'))
            lines[point - 1].append('\n');
        lines.insert(point, newLine);
        return true;
    }
    if (!lines.isEmpty()) {
        if (!lines.last().endsWith('\n'))
            lines.last().append('\n');
        lines.append("\n");
    }
    lines.append('[' + escaped.section + "]\n");
    lines.append(newLine);
    return true;
}

bool CIniFile::applyRemove(QList<QByteArray> &lines, const QString &key, QString &failure)
{
    // The key of a child names the group's prefix; a key of one name is a
    // whole section.
    const std::optional<EscapedKey> made = escapedByQSettings(key + QStringLiteral("/x"), QString(), failure);
    if (!made || made->key.isEmpty())
        return false;
    const EscapedKey &child = *made;
    const QByteArray prefix = child.key.left(child.key.size() - 1);
    const QByteArray exact = prefix.left(prefix.size() - 1);
    bool inSection = false;
    qsizetype header = -1;
    QList<qsizetype> touchedHeaders;
    for (qsizetype i = 0; i < lines.size();) {
        const Line line = parse(lines.at(i));
        if (line.isSection) {
            inSection = line.section == child.section;
            header = i;
        }
        if (inSection && !line.key.isEmpty() && (line.key.startsWith(prefix) || line.key == exact)) {
            lines.removeAt(i);
            if (touchedHeaders.isEmpty() || touchedHeaders.last() != header)
                touchedHeaders.append(header);
        } else {
            ++i;
        }
    }
    // From the last, so the headers before stay where they were found.
    for (qsizetype i = touchedHeaders.size() - 1; i >= 0; --i)
        removeIfEmptied(lines, touchedHeaders.at(i));
    return !touchedHeaders.isEmpty();
}

void CIniFile::removeIfEmptied(QList<QByteArray> &lines, qsizetype header)
{
    qsizetype end = header + 1;
    for (; end < lines.size() && !parse(lines.at(end)).isSection; ++end) {
        if (!lines.at(end).trimmed().isEmpty())
            return;
    }
    // A last section also takes the blank lines that set it apart from the one before.
    qsizetype begin = header;
    if (end == lines.size()) {
        while (begin > 0 && lines.at(begin - 1).trimmed().isEmpty())
            --begin;
    }
    lines.remove(begin, end - begin);
}
