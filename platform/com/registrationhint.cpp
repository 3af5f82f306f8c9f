// The registration hint; see registrationhint.h.
#include "platform/com/registrationhint.h"

#include "platform/com/combase.h"
#include "platform/files/regularfile.h"
#include "platform/registry/storefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace {

const char *const kRegsvr = "regsvr";

// The running program's folder, with any link that started it resolved.
QString programFolder()
{
    // canonicalFilePath resolves the /proc/self/exe link to the running program, and is empty if
    // it cannot, which makes the folder "" here.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
}

// The folder holding both regsvr and the library, or "" when neither
// candidate does.
QString toolFolder(const QString &libraryFile)
{
    // The program's own folder is tried before the installed one; a folder counts only if it holds
    // both an executable regsvr and the library file.
    const QString candidates[] = {programFolder(), StoreFolder::installedPath()};
    for (const QString &folder : candidates) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        if (QFileInfo(dir.filePath(QLatin1String(kRegsvr))).isExecutable() &&
            QFileInfo::exists(dir.filePath(libraryFile)))
            return dir.absolutePath();
    }
    return QString();
}

// A path as a shell word: as it is when it needs no quoting.
QString shellWord(const QString &path)
{
    // Paths made only of these characters are returned as they are; others are wrapped in single
    // quotes with each inner quote written as '\'', so a b's becomes 'a b'\''s'.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+:-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString whyNotLoaded(const QString &library)
{
    QString reason;
    // A missing or refused file gives its own reason; a usable file falls back to the loader's
    // recorded refusal, and with none the message gets no suffix.
    switch (CRegularFile::Inspect(library, std::numeric_limits<qint64>::max(), reason)) {
    case CRegularFile::Status::Missing:
        return QStringLiteral(": there is no such file");
    case CRegularFile::Status::Refused:
        return QStringLiteral(": ") + reason;
    case CRegularFile::Status::Usable:
        break;
    }
    const QString loader = LoadFailure(library);
    return loader.isEmpty() ? QString() : QStringLiteral(": ") + loader;
}

QString whatIsMissing(const CLSID &clsid, HRESULT result, const QString &libraryFile)
{
    const std::optional<QString> path = InprocServerPath(clsid);
    const QString registered = path ? *path : QString();
    // Only the three lookup failures of CoGetClassObject are described; any other result gives "",
    // which makes RegistrationHint give no hint at all.
    switch (result) {
    case REGDB_E_CLASSNOTREG:
        return QStringLiteral("%1 is not registered: neither this user's registrations (%2) nor those "
                              "installed with the programs name it.")
            .arg(libraryFile, StoreFolder::filePath(QStringLiteral("classes.ini")));
    case CO_E_DLLNOTFOUND:
        return QStringLiteral("The library registered for it, %1, cannot be loaded%2.")
            .arg(registered, whyNotLoaded(registered));
    case CO_E_ERRORINDLL:
        return QStringLiteral("The library registered for it, %1, is not %2: it has no DllGetClassObject.")
            .arg(registered, libraryFile);
    default:
        return QString();
    }
}

} // namespace

QString RegistrationHint(const CLSID &clsid, HRESULT result, const QString &libraryFile)
{
    const QString missing = whatIsMissing(clsid, result, libraryFile);
    if (missing.isEmpty())
        return QString();
    const QString folder = toolFolder(libraryFile);
    // With no folder holding both regsvr and the library, the hint names a placeholder path
    // instead of a ready command.
    if (folder.isEmpty())
        return QStringLiteral("%1\nRegister it with regsvr, which lies beside %2 (in the bin/ folder of a "
                              "build, in <libdir>/verbanta/ of an installation):\n    regsvr /path/to/%2")
            .arg(missing, libraryFile);
    const QDir dir(folder);
    // Both paths go through shellWord so the command can be pasted into a shell even when a path
    // holds spaces or quotes.
    return QStringLiteral("%1\nRegister it with:\n    %2 %3")
        .arg(missing, shellWord(dir.filePath(QLatin1String(kRegsvr))), shellWord(dir.filePath(libraryFile)));
}
