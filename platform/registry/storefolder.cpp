// The store folders; see storefolder.h.
#include "storefolder.h"

#include "platform/files/regularfile.h"
#include "platform/files/wholefilewriter.h"
#include "settingsnotice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StoreFolder {

QString path()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative setting would move with the working folder; the convention
    // is to ignore it.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/verbanta");
}

QString filePath(const QString &fileName)
{
    Q_ASSERT(!fileName.isEmpty() && !fileName.contains(QLatin1Char('/')));
    return path() + QLatin1Char('/') + fileName;
}

QString installedPath()
{
    static const QString path = [] {
        // The program file itself, with any link that started it resolved.
        const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        if (program.isEmpty())
            return QString();
        return QDir::cleanPath(QFileInfo(program).path() + QStringLiteral("/" VERBANTA_INSTALLED_STORE));
    }();
    return path;
}

namespace {

bool notWritten(const QString &filePath, const QString &reason)
{
    CSettingsNotice::NotWritten(CWholeFileWriter::ErrorText(filePath, reason, false));
    return false;
}

} // namespace

bool prepare(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return notWritten(filePath, QStringLiteral("its folder can not be made"));
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    const QByteArray name = QFile::encodeName(filePath);
    // Made empty only when it is not there: a file another program made
    // meanwhile is never cut short.
    const int made = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0600);
    if (made >= 0) {
        ::close(made);
        return true;
    }
    if (errno != EEXIST)
        return notWritten(filePath, CRegularFile::WriteReason(errno, filePath));
    // A file refused (no regular file, or too long) is left as it was, its
    // mode too; so is one made read-only, which its writer then refuses.
    QString reason;
    if (CRegularFile::Inspect(filePath, MaxFileSize, reason) == CRegularFile::Status::Refused)
        return notWritten(filePath, reason);
    struct stat status = {};
    if (::stat(name.constData(), &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0)
        ::chmod(name.constData(), 0600);
    return true;
}

bool isReadable(const QString &filePath)
{
    QString reason;
    if (CRegularFile::Inspect(filePath, MaxFileSize, reason) != CRegularFile::Status::Refused)
        return true;
    CSettingsNotice::Refused(filePath, reason);
    return false;
}

} // namespace StoreFolder
