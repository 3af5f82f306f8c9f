// See reporttemplatefile.h. Texts are kept as the bytes the file holds.
#include "admin/reports/templates/reporttemplatefile.h"

#include "platform/files/regularfile.h"
#include "platform/files/wholefilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// Returns the bytes before the first NUL inside `width`. For example, a 32-byte caption field
// holding "Mailbox" then NULs gives "Mailbox"; a field with no NUL gives an empty array and clears
// `terminated`.
QByteArray field(const char *start, int width, bool &terminated)
{
    const auto *end = static_cast<const char *>(memchr(start, '\0', size_t(width)));
    terminated = end != nullptr;
    return terminated ? QByteArray(start, end - start) : QByteArray();
}

void putText(char *start, int width, const QByteArray &text)
{
    // At most width - 1 bytes are copied into the zero-filled record, so the last byte stays NUL;
    // a 40-byte caption is cut to 31 bytes.
    memcpy(start, text.constData(), size_t(qMin<qsizetype>(text.size(), width - 1)));
}

} // namespace

bool CReportTemplateFile::IsValidName(const QString &name)
{
    // Names are also capped at 200 characters.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.size() > 200)
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString CReportTemplateFile::FileName(const QString &name, const QString &extension)
{
    return QStringLiteral("%1.%2").arg(name, extension);
}

bool CReportTemplateFile::Read(const QString &path, int expectedCount, QList<ReportTemplateRecord> &records,
                               QString &error)
{
    const QString fileName = QFileInfo(path).fileName();
    // For ten records: 8 + 10 * 116 = 1168 bytes.
    const qint64 expectedSize = HeaderSize + qint64(expectedCount) * RecordSize;
    QByteArray bytes;
    QString reason;
    if (CRegularFile::Read(path, expectedSize, bytes, reason, CRegularFile::Links::Refuse) !=
        CRegularFile::Status::Usable) {
        error = reason.isEmpty() ? QStringLiteral("%1 is not there.").arg(fileName)
                                 : QStringLiteral("%1 is not read: %2.").arg(fileName, reason);
        return false;
    }
    // Only an exact size is taken; a longer or shorter file is refused.
    if (bytes.size() != expectedSize) {
        error = QStringLiteral("%1 is %2 bytes long, not %3.").arg(fileName).arg(bytes.size()).arg(expectedSize);
        return false;
    }
    const quint32 payload = qFromLittleEndian<quint32>(bytes.constData());
    const quint32 count = qFromLittleEndian<quint32>(bytes.constData() + 4);
    // Both header words must agree with the kind: a count of 10 needs a payload of 1160.
    if (count != quint32(expectedCount) || payload != quint32(expectedCount) * RecordSize) {
        error = QStringLiteral("The header of %1 does not fit a template of its kind.").arg(fileName);
        return false;
    }
    // Filled locally and assigned only at the end, so a failure leaves the caller's list as it
    // was.
    QList<ReportTemplateRecord> read;
    read.reserve(expectedCount);
    for (int i = 0; i < expectedCount; ++i) {
        const char *record = bytes.constData() + HeaderSize + qsizetype(i) * RecordSize;
        bool captionEnds = false;
        bool keyEnds = false;
        ReportTemplateRecord entry;
        entry.caption = field(record, CaptionSize, captionEnds);
        entry.key = field(record + CaptionSize, KeySize, keyEnds);
        // The column is not range-checked here; the editor and the report run check it.
        entry.column = qFromLittleEndian<qint32>(record + CaptionSize + KeySize);
        if (!captionEnds || !keyEnds) {
            error = QStringLiteral("Record %1 of %2 has a text without its end.").arg(i + 1).arg(fileName);
            return false;
        }
        read.append(entry);
    }
    records = read;
    return true;
}

bool CReportTemplateFile::Write(const QString &path, std::span<const ReportTemplateColumn> rows,
                                std::span<const int> columns, QString &error)
{
    Q_ASSERT(rows.size() == columns.size());
    // The zero fill leaves every unused text byte NUL, giving each text its terminator.
    QByteArray bytes(HeaderSize + qsizetype(rows.size()) * RecordSize, '\0');
    qToLittleEndian<quint32>(quint32(rows.size() * RecordSize), bytes.data());
    qToLittleEndian<quint32>(quint32(rows.size()), bytes.data() + 4);
    for (size_t i = 0; i < rows.size(); ++i) {
        char *record = bytes.data() + HeaderSize + qsizetype(i) * RecordSize;
        putText(record, CaptionSize, QByteArray(rows[i].caption));
        putText(record + CaptionSize, KeySize, QByteArray(rows[i].key));
        qToLittleEndian<qint32>(qint32(columns[i]), record + CaptionSize + KeySize);
    }
    return CWholeFileWriter::Replace(path, bytes, error);
}

QStringList CReportTemplateFile::List(const QString &folder, const QString &extension)
{
    QStringList titles;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.") + extension}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        // Everything before the last point, as a name with points of its own.
        const QString title = file.fileName().left(file.fileName().size() - extension.size() - 1);
        if (!title.isEmpty())
            titles << title;
    }
    titles.sort(Qt::CaseInsensitive);
    return titles;
}

QString CReportTemplateFile::CaseTwin(const QString &folder, const QString &fileName)
{
    // Returns the first match in the folder's listing order.
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString &name : names)
        if (name != fileName && name.compare(fileName, Qt::CaseInsensitive) == 0)
            return name;
    return QString();
}
