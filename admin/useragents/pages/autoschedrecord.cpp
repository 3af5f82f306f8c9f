// The schedule record; see autoschedrecord.h.
#include "admin/useragents/pages/autoschedrecord.h"

#include "admin/session/servercommandchannel.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"

#include <QDateTime>

namespace {

// Uppercase, matching isHeader, which accepts only uppercase hex digits.
const char kHexDigits[] = "0123456789ABCDEF";
// The text shown for a next change the server could not give.
const QString kNotAvailable = QStringLiteral("N/A");

// True when the text begins with HeaderLength uppercase hex digits; a lowercase "fc" fails, so
// such a record is marked unreadable.
bool isHeader(const QString &text)
{
    if (text.size() < CAutoSchedRecord::HeaderLength)
        return false;
    for (int i = 0; i < CAutoSchedRecord::HeaderLength; ++i) {
        const QChar c = text.at(i);
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    }
    return true;
}

// Only the exact text "1" is On; "0", "yes" or an empty value are Off.
int triFrom(const QString &value)
{
    return value == QLatin1String("1") ? CAutoSchedRecord::On : CAutoSchedRecord::Off;
}

// The extension between double quotes, as the server has always read it,
// up to its first double quote. Inside quotes a list reader still takes a
// backslash as an escape; such an extension goes as a list element instead.
// The extension the server sent goes back whole when the record is written
// for another change: one that holds a double quote goes as a list element
// too, never cut.
QString extensionWord(const QString &extension, bool asReceived)
{
    if (asReceived && extension.contains(QLatin1Char('"')))
        return TclBareWord(extension);
    // With no double quote, indexOf gives -1 and left(-1) returns the whole extension; `12"3` is
    // cut to `12` and written as `"12"`.
    const QString cut = extension.left(extension.indexOf(QLatin1Char('"')));
    if (cut.contains(QLatin1Char('\\')))
        return TclBareWord(cut);
    return QLatin1Char('"') + cut + QLatin1Char('"');
}

} // namespace

// Each code is its own bit: 0, 1, 2, 4 and up to 32.
const std::array<CAutoSchedRecord::Unit, 7> CAutoSchedRecord::Units = {
    {{"None", 0}, {"Mins", 1}, {"Hours", 2}, {"Days", 4}, {"Weeks", 8}, {"Mons", 16}, {"Years", 32}}};

QString CAutoSchedRecord::UnitName(int code)
{
    for (const Unit &unit : Units) {
        if (unit.code == code)
            return QString::fromLatin1(unit.name);
    }
    // An unknown code shows as None.
    return QString::fromLatin1(Units[0].name);
}

int CAutoSchedRecord::UnitCode(const QString &name)
{
    for (const Unit &unit : Units) {
        if (name == QLatin1String(unit.name))
            return unit.code;
    }
    // An unknown name gives code 0, None.
    return 0;
}

CAutoSchedRecord::CAutoSchedRecord(CServerCommandChannel *channel) : m_channel(channel)
{
    // Byte 0 holds the day mask, so a new record runs on every day.
    m_header[0] = EveryDay;
    // Bits 2 to 7: a new record is enabled, with the bits the server sets.
    m_header[1] = 0xfc;
    // A new record's change time is now.
    SetChangeTime(QDateTime::currentSecsSinceEpoch());
}

// Starts from a new record's defaults, so a record whose header cannot be read still has a valid
// header to show.
CAutoSchedRecord::CAutoSchedRecord(CServerCommandChannel *channel, const QString &text, bool *propertyError)
    : CAutoSchedRecord(channel)
{
    m_original = text;
    if (!SetHeaderText(text))
        m_unreadable = true;
    // The properties are read even when the header failed; propertyError tells only whether the
    // pairs could be read.
    const bool readable = parseProperties(text.mid(HeaderLength).trimmed());
    if (!readable)
        m_unreadable = true;
    if (propertyError)
        *propertyError = !readable;
    // Kept so that build can tell an extension the server sent from one typed here.
    m_receivedExtension = m_extension;
    // ToString compares against this to return the original text for a record nobody changed.
    m_originalBuilt = build();
}

QString CAutoSchedRecord::GetHeaderText() const
{
    QString text;
    text.reserve(HeaderLength);
    // Two hex digits per byte, high nibble first: 0xfc becomes "FC".
    for (const uint8_t byte : m_header) {
        text += QLatin1Char(kHexDigits[byte >> 4]);
        text += QLatin1Char(kHexDigits[byte & 0x0f]);
    }
    return text;
}

bool CAutoSchedRecord::SetHeaderText(const QString &text)
{
    if (!isHeader(text))
        return false;
    // Byte i comes from the digits at 2i and 2i+1.
    for (int i = 0; i < int(m_header.size()); ++i)
        m_header[i] = uint8_t(text.mid(2 * i, 2).toUInt(nullptr, 16));
    return true;
}

bool CAutoSchedRecord::parseProperties(const QString &rest)
{
    m_extension.clear();
    m_rings.clear();
    m_greeting.clear();
    m_voiceMenu.clear();
    m_dnd = Unchanged;
    m_callScreening = Unchanged;
    m_otherPairs.clear();
    // An empty rest is a readable record with no properties.
    if (rest.isEmpty())
        return true;
    const CTclRead<QStringList> elements = CTclList().SplitList(rest);
    // An odd count, no elements, or a text that is no Tcl list is unreadable.
    if (!elements || elements->isEmpty() || elements->size() % 2 != 0)
        return false;
    // A known name given twice keeps its last value; unknown pairs are all kept, in order, for
    // build.
    for (int i = 0; i < elements->size(); i += 2) {
        const QString &name = elements->at(i);
        const QString &value = elements->at(i + 1);
        if (name == QLatin1String("Num_RNA"))
            m_rings = value;
        else if (name == QLatin1String("DND"))
            m_dnd = triFrom(value);
        else if (name == QLatin1String("Call_Screening_Flag"))
            m_callScreening = triFrom(value);
        else if (name == QLatin1String("Current_Greeting"))
            m_greeting = value;
        else if (name == QLatin1String("Current_Menu"))
            m_voiceMenu = value;
        else if (name == QLatin1String("&Ext"))
            m_extension = value;
        else
            m_otherPairs.append({name, value});
    }
    return true;
}

// Writes the header and then the properties in a fixed order, leaving out empty and Unchanged
// fields; this order may differ from the server's, which is why ToString prefers the original.
QString CAutoSchedRecord::build() const
{
    QString text = GetHeaderText();
    if (!m_rings.isEmpty())
        text += QStringLiteral(" Num_RNA ") + TclBareWord(m_rings);
    if (m_dnd != Unchanged)
        text += QStringLiteral(" DND ") + (m_dnd == On ? QLatin1Char('1') : QLatin1Char('0'));
    if (m_callScreening != Unchanged)
        text += QStringLiteral(" Call_Screening_Flag ") +
                (m_callScreening == On ? QLatin1Char('1') : QLatin1Char('0'));
    if (!m_greeting.isEmpty())
        text += QStringLiteral(" Current_Greeting ") + TclBareWord(m_greeting);
    if (!m_voiceMenu.isEmpty())
        text += QStringLiteral(" Current_Menu ") + TclBareWord(m_voiceMenu);
    // An extension the server sent keeps its double quotes whole; one typed here is cut at its
    // first double quote.
    if (!m_extension.isEmpty())
        text += QStringLiteral(" &Ext ") + extensionWord(m_extension, m_extension == m_receivedExtension);
    for (const auto &[name, value] : m_otherPairs)
        text += QLatin1Char(' ') + TclBareWord(name) + QLatin1Char(' ') + TclBareWord(value);
    return text;
}

// A record that was read and is unchanged comes back as its original text, spacing included; a new
// record has a null original and comes back built.
QString CAutoSchedRecord::ToString() const
{
    if (m_unreadable)
        return m_original;
    const QString built = build();
    return !m_original.isNull() && built == m_originalBuilt ? m_original : built;
}

// Bit 0 of byte 1 is active, bit 1 inactive; with both set, active wins.
int CAutoSchedRecord::GetHolidays() const
{
    if (m_header[1] & 0x01)
        return HolidaysActive;
    if (m_header[1] & 0x02)
        return HolidaysInactive;
    return HolidaysIgnored;
}

void CAutoSchedRecord::SetHolidays(int mode)
{
    // A header with both bits reads as active; it keeps them both until
    // the administrator picks another mode.
    if (mode == GetHolidays())
        return;
    // Both holiday bits are cleared and the other six kept, so ignored leaves both bits clear.
    uint8_t byte = m_header[1] & uint8_t(~0x03);
    if (mode == HolidaysActive)
        byte |= 0x01;
    else if (mode == HolidaysInactive)
        byte |= 0x02;
    m_header[1] = byte;
}

// Byte 2 is the unit code, byte 3 the count: "Days" and 3 give 4 and 3.
void CAutoSchedRecord::SetRepetition(const QString &unitName, int count)
{
    m_header[2] = uint8_t(UnitCode(unitName));
    m_header[3] = uint8_t(count);
}

// Bytes 8 to 11, low byte first: bytes 0x10, 0, 0, 0 give 16 seconds.
qint64 CAutoSchedRecord::ChangeTime() const
{
    return qint64(m_header[8]) | qint64(m_header[9]) << 8 | qint64(m_header[10]) << 16 |
           qint64(m_header[11]) << 24;
}

void CAutoSchedRecord::SetChangeTime(qint64 seconds)
{
    // Only the low 32 bits are kept, spread over bytes 8 to 11 as ChangeTime reads them.
    const auto value = quint32(seconds);
    for (int i = 0; i < 4; ++i)
        m_header[8 + i] = uint8_t(value >> (8 * i));
}

// Unchanged and any other value show as "---".
QString CAutoSchedRecord::TriText(int value)
{
    switch (value) {
    case Off:
        return QStringLiteral("OFF");
    case On:
        return QStringLiteral("ON");
    default:
        return QStringLiteral("---");
    }
}

qint64 CAutoSchedRecord::GetNextChange() const
{
    // A disabled or unreadable record, or one with no channel, gets no next change, and the server
    // is not asked.
    if (!IsEnabled() || m_unreadable || !m_channel)
        return -1;
    const std::optional<QString> reply =
        m_channel->Execute(QStringLiteral("ValidateASR %1").arg(GetHeaderText())).Answer();
    if (!reply)
        return -1;
    bool ok = false;
    const qint64 seconds = reply->trimmed().toLongLong(&ok);
    // A reply that is not a number, or a negative one, counts as no next change.
    return ok && seconds >= 0 ? seconds : -1;
}

// Asks the server twice: once for the next change, then to format it as a date, a blank and HH:MM.
QString CAutoSchedRecord::GetNextChangeText() const
{
    const qint64 next = GetNextChange();
    if (next == -1)
        return kNotAvailable;
    const std::optional<QString> reply =
        m_channel->Execute(QStringLiteral("clock format %1 -format {%D %R}").arg(next)).Answer();
    return reply ? *reply : kNotAvailable;
}

void CAutoSchedRecord::GetNextChangeDateTime(QString &date, QString &time) const
{
    const QString text = GetNextChangeText();
    if (text == kNotAvailable) {
        date = time = kNotAvailable;
        return;
    }
    // The date is the words before the time, whatever width the server's
    // clock gives the year; the time is the last five characters.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // With no blank, the date is the first eight characters.
    date = blank < 0 ? text.left(8) : text.left(blank);
    time = text.right(5);
}
