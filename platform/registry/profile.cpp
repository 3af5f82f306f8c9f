// Profile entries in the registry or in a program's INI file; see profile.h.
// In the registry, strings are REG_SZ, numbers REG_DWORD and binary entries
// REG_BINARY; in the INI file all three are text (binary as hexadecimal).
// A stored value that cannot be used (of another type, not a number, text
// that was not UTF-8 or is longer than any setting) is named once and gives
// the default, as a missing one does; so does every value of a file that is
// no regular file or is longer than any store (StoreFolder::isReadable).
#include "profile.h"

#include "inifile.h"
#include "regkey.h"
#include "settingsnotice.h"
#include "storefolder.h"

#include <QSettings>
#include <QStringDecoder>

CProfile CProfile::inRegistry(const QString &registryKey, const QString &applicationName)
{
    Q_ASSERT(!registryKey.isEmpty() && !applicationName.isEmpty());
    CProfile profile;
    // The registry path is "Software\<registryKey>\<applicationName>"; sectionKey appends the
    // section to it with another backslash, and every registry call below opens that key under
    // HKEY_CURRENT_USER.
    profile.m_registryPath = QStringLiteral("Software\\") + registryKey + QLatin1Char('\\') + applicationName;
    return profile;
}

CProfile CProfile::inIniFile(const QString &fileName)
{
    // The name must be a bare file name, because StoreFolder::filePath places it inside the store
    // folder.
    Q_ASSERT(!fileName.isEmpty() && !fileName.contains(QLatin1Char('/')));
    CProfile profile;
    profile.m_iniFileName = fileName;
    return profile;
}

QByteArray CProfile::sectionKey(const QString &section) const
{
    return (m_registryPath + QLatin1Char('\\') + section).toUtf8();
}

std::optional<QString> CProfile::readIni(const QString &section, const QString &entry) const
{
    const QString file = StoreFolder::filePath(m_iniFileName);
    // A file the store refuses reads like a missing entry, so every getter falls back to its
    // default without handing the file to QSettings.
    if (!StoreFolder::isReadable(file))
        return std::nullopt;
    const QSettings settings(file, QSettings::IniFormat);
    const QVariant value = settings.value(section + QLatin1Char('/') + entry);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool CProfile::writeIni(const QString &section, const QString &entry, const QString &value) const
{
    const QString file = StoreFolder::filePath(m_iniFileName);
    if (!StoreFolder::prepare(file))
        return false;
    CIniFile ini(file);
    // CIniFile rewrites only this entry's line, and write() returns false when the file could not
    // be locked, read or written.
    ini.setValue(section + QLatin1Char('/') + entry, value);
    return ini.write();
}

bool CProfile::isUsableText(const QString &text)
{
    // QSettings turns bytes that are not UTF-8 into replacement characters, so a replacement
    // character or a NUL here means the stored text cannot be given back as it was.
    return text.size() <= LongestText && !text.contains(QChar::ReplacementCharacter) &&
           !text.contains(QChar(0));
}

bool CProfile::isStoredAsText(const QString &section, const QString &entry) const
{
    const std::optional<QByteArray> bytes =
        CIniFile::StoredBytes(StoreFolder::filePath(m_iniFileName), section + QLatin1Char('/') + entry);
    // When the raw bytes cannot be found, the check passes, and the decoded text is still tested
    // by isUsableText.
    if (!bytes)
        return true;
    // The decoder is stateless and is given the whole value at once, so hasError covers every
    // byte.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(*bytes);
    return !utf8.hasError() && !text.contains(QChar(0));
}

bool CProfile::hasValue(const CRegKey &key, const QString &entry)
{
    uint32_t type = REG_NONE;
    uint32_t size = 0;
    // With no data buffer this only asks for the size. Any result other than ERROR_FILE_NOT_FOUND,
    // such as ERROR_INVALID_DATA for an undecodable value or a value of another type, counts as
    // present, so that value is reported instead of being silently defaulted.
    return RegQueryValueEx(key.handle(), entry.toUtf8().constData(), &type, nullptr, &size) !=
           ERROR_FILE_NOT_FOUND;
}

template <typename T> T CProfile::unusable(const QString &section, const QString &entry, T defaultValue) const
{
    // Registry keys of HKEY_CURRENT_USER are kept in user.ini, so the notice names that file along
    // with the key's backslash path.
    if (m_iniFileName.isEmpty())
        CSettingsNotice::Unusable(QStringLiteral("user.ini"),
                                  m_registryPath + QLatin1Char('\\') + section + QLatin1Char('\\') + entry);
    else
        CSettingsNotice::Unusable(m_iniFileName, section + QLatin1Char('/') + entry);
    return defaultValue;
}

QString CProfile::GetProfileString(const QString &section, const QString &entry,
                                   const QString &defaultValue) const
{
    std::optional<QString> value;
    if (!m_iniFileName.isEmpty()) {
        value = readIni(section, entry);
        // The raw bytes are read only after QSettings has found the entry, because its decoded
        // text alone cannot show that bytes were not UTF-8.
        if (value && !isStoredAsText(section, entry))
            return unusable(section, entry, defaultValue);
    } else {
        CRegKey key;
        if (key.Open(HKEY_CURRENT_USER, sectionKey(section).constData()) != ERROR_SUCCESS)
            return defaultValue;
        value = key.QueryString(entry.toUtf8().constData());
        // No string came back although a value exists, which means it has another type or could
        // not be decoded.
        if (!value && hasValue(key, entry))
            return unusable(section, entry, defaultValue);
    }
    if (!value)
        return defaultValue;
    return isUsableText(*value) ? *value : unusable(section, entry, defaultValue);
}

bool CProfile::WriteProfileString(const QString &section, const QString &entry, const QString &value) const
{
    if (!m_iniFileName.isEmpty())
        return writeIni(section, entry, value);
    CRegKey key;
    return key.Create(HKEY_CURRENT_USER, sectionKey(section).constData()) == ERROR_SUCCESS &&
           key.SetString(entry.toUtf8().constData(), value) == ERROR_SUCCESS;
}

int CProfile::GetProfileInt(const QString &section, const QString &entry, int defaultValue) const
{
    if (!m_iniFileName.isEmpty()) {
        const std::optional<QString> text = readIni(section, entry);
        if (!text)
            return defaultValue;
        bool ok = false;
        // Surrounding spaces are allowed: " 42 " reads as 42, while "4x" or an empty value is
        // unusable.
        const int value = text->trimmed().toInt(&ok);
        return ok ? value : unusable(section, entry, defaultValue);
    }
    CRegKey key;
    if (key.Open(HKEY_CURRENT_USER, sectionKey(section).constData()) != ERROR_SUCCESS)
        return defaultValue;
    const std::optional<uint32_t> value = key.QueryDword(entry.toUtf8().constData());
    if (value)
        return static_cast<int>(*value);
    return hasValue(key, entry) ? unusable(section, entry, defaultValue) : defaultValue;
}

bool CProfile::WriteProfileInt(const QString &section, const QString &entry, int value) const
{
    if (!m_iniFileName.isEmpty())
        return writeIni(section, entry, QString::number(value));
    CRegKey key;
    return key.Create(HKEY_CURRENT_USER, sectionKey(section).constData()) == ERROR_SUCCESS &&
           key.SetDword(entry.toUtf8().constData(), static_cast<uint32_t>(value)) == ERROR_SUCCESS;
}

std::optional<QByteArray> CProfile::GetProfileBinary(const QString &section, const QString &entry) const
{
    if (!m_iniFileName.isEmpty()) {
        const std::optional<QString> text = readIni(section, entry);
        if (!text)
            return std::nullopt;
        const QByteArray hex = text->toLatin1();
        const QByteArray bytes = QByteArray::fromHex(hex);
        // The text is accepted only when it converts back to itself, since toHex gives exactly two
        // lowercase digits per byte. Odd-length text, characters that are not hex digits, and
        // characters outside Latin-1 (which toLatin1 turns into '?') all fail this check.
        // Uppercase digits pass.
        if (bytes.toHex() != hex.toLower())
            return unusable(section, entry, std::optional<QByteArray>());
        return bytes;
    }
    CRegKey key;
    if (key.Open(HKEY_CURRENT_USER, sectionKey(section).constData()) != ERROR_SUCCESS)
        return std::nullopt;
    const std::optional<QByteArray> value = key.QueryBinary(entry.toUtf8().constData());
    if (!value && hasValue(key, entry))
        return unusable(section, entry, std::optional<QByteArray>());
    return value;
}

bool CProfile::WriteProfileBinary(const QString &section, const QString &entry, const QByteArray &value) const
{
    // This writes lowercase hex, which the round-trip check in GetProfileBinary accepts.
    if (!m_iniFileName.isEmpty())
        return writeIni(section, entry, QString::fromLatin1(value.toHex()));
    CRegKey key;
    return key.Create(HKEY_CURRENT_USER, sectionKey(section).constData()) == ERROR_SUCCESS &&
           key.SetBinary(entry.toUtf8().constData(), value) == ERROR_SUCCESS;
}
