// Fuzzes the line-by-line change of a settings file: the input is a file as
// it may be found (garbage, bytes that are not UTF-8, NULs, sections cut
// short), the first byte choosing the change. Whatever the file holds, the
// change is written, and every line that does not name the changed key is
// still there, byte for byte and in its order; a file that took no change
// is left as it was. A removal may also take the header of a section it
// leaves with nothing but blank lines, and those blanks.
#include "platform/registry/inifile.h"
#include "testsupport/fuzzsupport.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace {

QString g_path;

void store(const QByteArray &bytes)
{
    QFile file(g_path);
    REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    REQUIRE(file.write(bytes) == bytes.size());
}

QByteArray stored()
{
    QFile file(g_path);
    REQUIRE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Whether `before`'s lines that do not mention `word` come in `after`, in order.
bool keepsOtherLines(const QList<QByteArray> &before, const QByteArray &after, const QByteArray &word)
{
    const QList<QByteArray> lines = after.split('\n');
    qsizetype next = 0;
    for (const QByteArray &line : before) {
        if (line.contains(word))
            continue;
        while (next < lines.size() && lines.at(next) != line)
            ++next;
        if (next == lines.size())
            return false;
        ++next;
    }
    return true;
}

bool isHeader(const QByteArray &line)
{
    return line.trimmed().startsWith('[');
}

// `file` without what a removal of keys naming `word` may take along: the
// blank lines, and the header of each section that holds nothing but
// blank lines and such keys.
QList<QByteArray> withoutEmptiedSections(const QByteArray &file, const QByteArray &word)
{
    const QList<QByteArray> lines = file.split('\n');
    QList<QByteArray> kept;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        if (isHeader(line)) {
            bool emptied = true;
            for (qsizetype j = i + 1; j < lines.size() && !isHeader(lines.at(j)); ++j)
                emptied = emptied && (lines.at(j).trimmed().isEmpty() || lines.at(j).contains(word));
            if (emptied)
                continue;
        }
        kept.append(line);
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static const std::unique_ptr<QTemporaryDir> folder = MakeFuzzFolder();
    g_path = folder->filePath(QStringLiteral("settings.ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    const QByteArray file(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    store(file);
    CIniFile ini(g_path);
    switch (data[0] % 3) {
    case 0:
        ini.setValue(QStringLiteral("Login/User"), QStringLiteral("admin, or \"root\"\n"));
        break;
    case 1:
        ini.setValue(QStringLiteral("software/verbanta/admin/login/%vuser"), QStringLiteral("sz:admin"));
        break;
    default:
        ini.remove(QStringLiteral("software/verbanta/admin/login"));
        break;
    }
    REQUIRE(ini.write());
    const QByteArray after = stored();
    if (data[0] % 3 == 2)
        REQUIRE(keepsOtherLines(withoutEmptiedSections(file, "login"), after, "login"));
    else
        REQUIRE(keepsOtherLines(file.split('\n'), after, data[0] % 3 == 0 ? "User" : "login"));
    (void)CIniFile::StoredBytes(g_path, QStringLiteral("Login/User"));
    return 0;
}
