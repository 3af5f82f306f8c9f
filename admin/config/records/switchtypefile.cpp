// See switchtypefile.h. The line layout: 1 switch type, 2 integration
// timeout, 3-26 integration patterns, 27-50 SMDI patterns, 51 maximum
// extension length, 52-55 baud, data bits, parity and stop bits (as texts),
// 56-80 dial codes 1 to 25, 81 integration type, 82 line protocol, 83 T1
// protocol, 84 transfer support.
#include "admin/config/records/switchtypefile.h"

#include "platform/files/regularfile.h"
#include "platform/files/wholefilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr int kPatternsLine = 3;
constexpr int kSmdiPatternsLine = 27;
constexpr int kMaxExtensionLine = 51;
constexpr int kBaudLine = 52;
constexpr int kDataBitsLine = 53;
constexpr int kParityLine = 54;
constexpr int kStopBitsLine = 55;
constexpr int kDialCodesLine = 56;
constexpr int kIntegrationTypeLine = 81;
constexpr int kLineProtocolLine = 82;
constexpr int kT1ProtocolLine = 83;
constexpr int kTransferLine = 84;

// Every UTF-16 unit below 0x20 counts, so a tab inside a value is refused as well. So does DEL,
// and anything Qt puts in the Other_Control category, which also covers 0x80 to 0x9f.
bool hasControlCharacter(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return true;
    return false;
}

// Only blanks, tabs, CR and LF at the end are dropped, and leading blanks stay. For example, "9600
// \r" gives "9600", and " 9600" stays as it is.
QString rightTrimmed(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == QLatin1Char(' ') || line[end - 1] == QLatin1Char('\t') ||
                       line[end - 1] == QLatin1Char('\r') || line[end - 1] == QLatin1Char('\n')))
        --end;
    return line.left(end);
}

// Where each line of a file goes; values that the page would refuse when
// typed leave their field as it was.
void applyLine(int number, const QString &value, IntegrationGroupRecord &record, bool keepLineSettings)
{
    using namespace SerialSettings;
    // A value holding a control character leaves its field as it was, whatever line it is on. An
    // empty value holds none and goes on to the checks below.
    if (hasControlCharacter(value))
        return;
    if (number == 2) {
        record.integrationTimeout = value;
    } else if (number >= kPatternsLine && number < kSmdiPatternsLine) {
        if (IntegrationValues::IsAcceptableStoredPattern(value))
            record.integrationPatterns[number - kPatternsLine] = value;
    } else if (number >= kSmdiPatternsLine && number < kMaxExtensionLine) {
        if (IntegrationValues::IsAcceptableStoredPattern(value))
            record.smdiPatterns[number - kSmdiPatternsLine] = value;
    } else if (number == kMaxExtensionLine) {
        // An empty value is taken as it is and clears the length. Any other text must pass
        // IsValidMaxExtensionLength, or the old value stays.
        if (value.isEmpty() || IntegrationValues::IsValidMaxExtensionLength(value))
            record.maxExtensionLength = value;
    } else if (number == kBaudLine) {
        // The four settings store indexes, not texts. Lookup is given the setting's table and its
        // default index, so a text outside the table is not stored as text.
        record.baudIndex = Lookup(BaudRates(), value, DefaultBaud);
    } else if (number == kDataBitsLine) {
        record.dataBitsIndex = Lookup(DataBits(), value, DefaultDataBits);
    } else if (number == kParityLine) {
        record.parityIndex = Lookup(ParityNames(), value, DefaultParity);
    } else if (number == kStopBitsLine) {
        record.stopBitsIndex = Lookup(StopBitNames(), value, DefaultStopBits);
    } else if (number >= kDialCodesLine && number < kIntegrationTypeLine) {
        record.dialCodes[number - kDialCodesLine] = value;
    } else if (keepLineSettings) {
        return;
    } else if (number == kIntegrationTypeLine) {
        // "0" and "1" are kept. Every other text, the empty one included, becomes "2".
        record.integrationType =
            value == QLatin1String("0") || value == QLatin1String("1") ? value : QStringLiteral("2");
    } else if (number == kLineProtocolLine) {
        // The three protocol names match without regard to case, and the file's own spelling is
        // kept, so "isdn" stays "isdn". Any other text becomes "None".
        const bool known = value.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0 ||
                           value.compare(QLatin1String("T1"), Qt::CaseInsensitive) == 0 ||
                           value.compare(QLatin1String("ISDN"), Qt::CaseInsensitive) == 0;
        record.lineProtocol = known ? value : QStringLiteral("None");
    } else if (number == kT1ProtocolLine) {
        record.t1Protocol = record.lineProtocol == QLatin1String("T1") ? value : QString();
    } else if (number == kTransferLine) {
        // "false" in any case, or "0", gives 0. Anything else, an empty line included, gives 1.
        record.transferSupport =
            value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || value == QLatin1String("0")
                ? 0
                : 1;
    }
}

} // namespace

QString CSwitchTypeFile::ReservedName()
{
    return QStringLiteral("Talvo VLM");
}

bool CSwitchTypeFile::IsReserved(const QString &name)
{
    // Both sides are normalized first, so a blank and "_" match each other, and the compare then
    // ignores case.
    return NormalName(name).compare(NormalName(ReservedName()), Qt::CaseInsensitive) == 0;
}

QString CSwitchTypeFile::Folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/verbanta/switchtypes");
}

QString CSwitchTypeFile::NormalName(const QString &name)
{
    QString normal = name;
    // Only the blank is replaced. Tabs and other control characters are not touched here, and
    // IsValidName refuses them.
    normal.replace(QLatin1Char(' '), QLatin1Char('_'));
    return normal;
}

bool CSwitchTypeFile::IsValidName(const QString &name)
{
    // The length is checked on the name as given. Normalizing swaps characters one for one, so the
    // file title has the same length. ".." is refused anywhere in the name, so "a..b" fails too.
    if (name.isEmpty() || name.size() > MaxNameLength || name.startsWith(QLatin1Char('.')) ||
        name.contains(QLatin1String("..")) || hasControlCharacter(name))
        return false;
    // Both separators are refused on every platform, so a name can never reach a subfolder or a
    // parent folder.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString CSwitchTypeFile::FileName(const QString &name)
{
    return NormalName(name) + QStringLiteral(".pbx");
}

QString CSwitchTypeFile::Path(const QString &name)
{
    // An empty path is how an invalid name is reported. Exists, Read and Remove each test for it
    // before touching the file system.
    return IsValidName(name) ? Folder() + QLatin1Char('/') + FileName(name) : QString();
}

bool CSwitchTypeFile::Exists(const QString &name)
{
    const QString path = Path(name);
    return !path.isEmpty() && QFileInfo::exists(path);
}

QStringList CSwitchTypeFile::List()
{
    QStringList titles;
    // Symbolic links are not listed, and entries come sorted by name. A folder that does not exist
    // yet simply gives an empty list.
    const QFileInfoList files = QDir(Folder()).entryInfoList(
        {QStringLiteral("*.pbx")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &file : files) {
        // chopped(4) drops the ".pbx" that the name filter matched.
        const QString title = file.fileName().chopped(4);
        // A title must already be in normal form, because Path looks the file up by NormalName.
        // For example, a file "My PBX.pbx" gives the title "My PBX", which Path would map to
        // "My_PBX.pbx", so it is left out.
        if (IsValidName(title) && title == NormalName(title))
            titles << title;
    }
    return titles;
}

CSwitchTypeFile::ReadResult CSwitchTypeFile::Read(const QString &name, IntegrationGroupRecord &record,
                                                  bool keepLineSettings, QString &error)
{
    const QString path = Path(name);
    // An invalid name is reported as Missing, and the record stays untouched.
    if (path.isEmpty())
        return ReadResult::Missing;
    QByteArray content;
    QString reason;
    // Each of the three statuses of CRegularFile::Read maps to a result, and the record is changed
    // only on Usable. The read is bounded by MaxFileSize and refuses links.
    switch (CRegularFile::Read(path, MaxFileSize, content, reason, CRegularFile::Links::Refuse)) {
    case CRegularFile::Status::Missing:
        return ReadResult::Missing;
    case CRegularFile::Status::Refused:
        error = QStringLiteral("%1 is not read: %2.").arg(FileName(name), reason);
        return ReadResult::Refused;
    case CRegularFile::Status::Usable:
        break;
    }
    // Lines are split on LF alone. A CR left at a line's end, as Format writes it, is removed
    // later by rightTrimmed.
    QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    // split always returns at least one element. For example, "a\r\nb\r\n" gives "a\r", "b\r" and
    // "", and the last one is dropped. An empty file ends up with no lines.
    if (lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of its own
    ApplyLines(lines.mid(0, LineCount), NormalName(name), record, keepLineSettings);
    return ReadResult::Read;
}

void CSwitchTypeFile::ApplyLines(const QStringList &lines, const QString &requestedName,
                                 IntegrationGroupRecord &record, bool keepLineSettings)
{
    // With no lines at all, nothing is reset, and the switch type stays as it was too.
    if (lines.isEmpty())
        return;
    const QString first = rightTrimmed(lines.first());
    record.switchType = IsValidName(first) ? first : requestedName;
    record.t1Protocol.clear();
    record.transferSupport = 1;
    record.smdiPortName.clear();
    const int count = int(qMin<qsizetype>(lines.size(), LineCount));
    for (int number = 2; number <= count; ++number)
        applyLine(number, rightTrimmed(lines.at(number - 1)), record, keepLineSettings);
}

bool CSwitchTypeFile::Format(const IntegrationGroupRecord &record, const QString &name, QByteArray &content,
                             QString &error)
{
    using namespace SerialSettings;
    // The name is checked before anything is built, so an invalid name leaves `content` as it was.
    if (!IsValidName(name)) {
        error = QStringLiteral("'%1' can not be the name of a switch type file.").arg(name);
        return false;
    }
    QStringList lines;
    lines << NormalName(name) << record.integrationTimeout;
    for (const QString &pattern : record.integrationPatterns)
        lines << pattern;
    for (const QString &pattern : record.smdiPatterns)
        lines << pattern;
    // The four setting indexes go back through TextAt to table texts, with each setting's default
    // index passed along.
    lines << record.maxExtensionLength << TextAt(BaudRates(), record.baudIndex, DefaultBaud)
          << TextAt(DataBits(), record.dataBitsIndex, DefaultDataBits)
          << TextAt(ParityNames(), record.parityIndex, DefaultParity)
          << TextAt(StopBitNames(), record.stopBitsIndex, DefaultStopBits);
    for (const QString &code : record.dialCodes)
        lines << code;
    lines << record.integrationType << record.lineProtocol << record.t1Protocol
          << QString::number(record.transferSupport);
    // Following the layout, 2 + 24 + 24 + 1 + 4 + 25 + 4 makes 84. The assert only runs in debug
    // builds.
    Q_ASSERT(lines.size() == LineCount);
    // On a refusal `content` holds the lines before the bad one, so callers must go by the return
    // value.
    content.clear();
    for (int i = 0; i < lines.size(); ++i) {
        if (hasControlCharacter(lines.at(i))) {
            error = QStringLiteral("Line %1 of the switch type would hold a control character.").arg(i + 1);
            return false;
        }
        // Every line, the last included, ends in CR LF. Read removes the CR and the empty piece
        // after the final LF.
        content += lines.at(i).toUtf8() + "\r\n";
    }
    return true;
}

bool CSwitchTypeFile::Write(const IntegrationGroupRecord &record, const QString &name, QString &error)
{
    QByteArray content;
    if (!Format(record, name, content, error))
        return false;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(Folder())) {
        error = QStringLiteral("The folder %1 can not be created.").arg(Folder());
        return false;
    }
    // Path is not empty here, since Format has already accepted the name.
    return CWholeFileWriter::Replace(Path(name), content, error);
}

bool CSwitchTypeFile::Remove(const QString &name, QString &error)
{
    const QString path = Path(name);
    if (path.isEmpty()) {
        error = QStringLiteral("'%1' names no switch type file.").arg(name);
        return false;
    }
    QFile file(path);
    // QFile::remove also fails for a file that is not there, and the message then carries Qt's
    // reason.
    if (!file.remove()) {
        error = QStringLiteral("The file %1 could not be deleted: %2.").arg(path, file.errorString());
        return false;
    }
    return true;
}
