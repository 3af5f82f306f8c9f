// See integrationgrouprecord.h.
#include "admin/config/records/integrationgrouprecord.h"

#include "admin/tcl/tclentry.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"

#include <algorithm>
#include <limits>

namespace IntegrationValues {

namespace {
// The position of each letter here is its pattern kind: r is 0, b 1, e 2, s 3 and i 4, so
// EmptyPatternKind (5) is one past the last letter.
const QString kKindLetters = QStringLiteral("rbesi");
}

// The kind is decided by the pattern's first character that is any kind letter, in the pattern's
// own order: "xbr" gives 1 (b), not 0, even though r comes first in the letter list.
int PatternKind(const QString &pattern)
{
    for (QChar c : pattern) {
        const qsizetype kind = kKindLetters.indexOf(c);
        if (kind >= 0)
            return int(kind);
    }
    return EmptyPatternKind;
}

// Kind 5 and anything out of range are refused, so an "<Empty>" pattern never passes. The kind's
// letter may stand anywhere in the pattern: "9b" passes for kind 1.
bool IsAcceptablePattern(const QString &pattern, int kind)
{
    if (kind < 0 || kind >= EmptyPatternKind || pattern.contains(QLatin1Char(' ')))
        return false;
    return pattern.contains(kKindLetters.at(kind));
}

bool IsAcceptableStoredPattern(const QString &pattern)
{
    // A non-empty pattern without any kind letter gets kind 5 and is refused. So is one that holds
    // a blank.
    return pattern.isEmpty() || IsAcceptablePattern(pattern, PatternKind(pattern));
}

// Only spaces and tabs are skipped before the sign.
int LeadingInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // The running value is capped at INT_MAX + 1, so the qint64 cannot overflow and
        // "-2147483648" still negates to exactly INT_MIN. "99999999999" stops at 2147483648 and is
        // then clamped to INT_MAX.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            value = qint64(std::numeric_limits<int>::max()) + 1;
    }
    if (negative)
        value = -value;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool IsValidMaxExtensionLength(const QString &text)
{
    // "10abc" reads 10 and passes. "0x5" reads 0 and fails.
    const int length = LeadingInteger(text);
    return length >= 1 && length <= 10;
}

} // namespace IntegrationValues

namespace IntegrationValues {

namespace {

// The server value that holds dial code `code` (1 to 25), or 0 for code 19.
int dialCodeValue(int code)
{
    // Codes 1 to 18 map to values 10 to 27, and code 19 to 0, which means no variable. Codes 20 to
    // 25 map to 28 to 33: code 25 is the last variable, 33.
    if (code <= 18)
        return FirstDialCode + code - 1;
    return code == 19 ? 0 : LampOn + code - 20;
}

// False for a list that is no Tcl list: no pattern of it is read.
bool loadPatterns(const QString &list, std::array<QString, IntegrationGroupRecord::PatternCount> &rows,
                  QStringList &more)
{
    // A text that is no Tcl list leaves both the rows and `more` untouched.
    const CTclRead<QStringList> read = CTclList().SplitList(list);
    if (!read)
        return false;
    const QStringList &patterns = *read;
    // An empty list also leaves the rows as they were, which are empty in a fresh record.
    if (patterns.isEmpty())
        return true;
    // value(i) gives an empty string past the end, so a list shorter than 24 leaves the remaining
    // rows empty.
    for (int i = 0; i < IntegrationGroupRecord::PatternCount; ++i)
        rows[size_t(i)] = patterns.value(i);
    more = patterns.mid(IntegrationGroupRecord::PatternCount);
    return true;
}

// Every non-empty pattern after one blank, so the text begins with a blank
// when there is any (as the server has always been given it).
QString savePatterns(const std::array<QString, IntegrationGroupRecord::PatternCount> &rows,
                     const QStringList &more)
{
    // Empty rows are dropped rather than kept as placeholders, so rows {"r1", "", "b2"} give " r1
    // b2" and later patterns move up a row when read back.
    QString list;
    for (const QString &pattern : rows)
        if (!pattern.isEmpty())
            list += QLatin1Char(' ') + TclBareWord(pattern);
    for (const QString &pattern : more)
        if (!pattern.isEmpty())
            list += QLatin1Char(' ') + TclBareWord(pattern);
    return list;
}

} // namespace

namespace {

IntegrationGroupRecord readServerValues(const QString &groupName, const QStringList &values)
{
    using namespace SerialSettings;
    // Variables are numbered from 1, and a list shorter than the variable number reads it as
    // empty.
    const auto value = [&values](int k) { return values.value(k - 1); };
    IntegrationGroupRecord record;
    record.groupName = groupName;
    record.switchType = value(SwitchType);
    // A group without an integration type is a DTMF group.
    record.integrationType = value(IntegrationType).isEmpty() ? QStringLiteral("0") : value(IntegrationType);
    // Anything other than empty, "None" or "ISDN" is taken as a T1 protocol name. Only in that
    // case is t1Protocol set.
    const QString dti = value(DtiProtocol);
    if (dti.isEmpty() || dti == QLatin1String("None")) {
        record.lineProtocol = QStringLiteral("None");
    } else if (dti == QLatin1String("ISDN")) {
        record.lineProtocol = QStringLiteral("ISDN");
    } else {
        record.lineProtocol = QStringLiteral("T1");
        record.t1Protocol = dti;
    }
    // Only "True" in any case, or "1", turns transfer on. Empty or other text gives 0, overriding
    // the record's default of 1.
    const QString transfer = value(SupportTransfer);
    record.transferSupport =
        transfer.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || transfer == QLatin1String("1")
            ? 1
            : 0;
    record.integrationTimeout = value(IntegrationTimeout);
    // An unreadable pattern list is noted, so ToServerValues returns the server's text, and its
    // rows stay empty.
    if (!loadPatterns(value(IntegrationPatterns), record.integrationPatterns, record.moreIntegrationPatterns))
        record.unreadableValues << IntegrationPatterns;
    if (!loadPatterns(value(SmdiIntegrationPatterns), record.smdiPatterns, record.moreSmdiPatterns))
        record.unreadableValues << SmdiIntegrationPatterns;
    // Element 0 is the port name. Each later element present is turned into an index by Lookup; an
    // absent one keeps the record's default index.
    if (const CTclRead<QStringList> port = CTclList().SplitList(value(SmdiPort))) {
        record.smdiPortName = port->value(0);
        if (port->size() > 1)
            record.baudIndex = Lookup(BaudRates(), port->at(1), DefaultBaud);
        if (port->size() > 2)
            record.dataBitsIndex = Lookup(DataBits(), port->at(2), DefaultDataBits);
        if (port->size() > 3)
            record.parityIndex = Lookup(ParityNames(), port->at(3), DefaultParity);
        if (port->size() > 4)
            record.stopBitsIndex = Lookup(StopBitNames(), port->at(4), DefaultStopBits);
    } else {
        record.unreadableValues << SmdiPort;
    }
    record.maxExtensionLength = value(SmdiLength);
    // dialCodeValue returns 0 for code 19, so dialCodes[18] is never filled from the server.
    for (int code = 1; code <= IntegrationGroupRecord::DialCodeCount; ++code)
        if (const int k = dialCodeValue(code))
            record.dialCodes[size_t(code - 1)] = value(k);
    return record;
}

// The `pbx_smdi_port` elements as the page shows them: port, baud, bits,
// parity, stop bits.
QStringList smdiPortElements(const IntegrationGroupRecord &record)
{
    using namespace SerialSettings;
    return {record.smdiPortName, TextAt(BaudRates(), record.baudIndex, DefaultBaud),
            TextAt(DataBits(), record.dataBitsIndex, DefaultDataBits),
            TextAt(ParityNames(), record.parityIndex, DefaultParity),
            TextAt(StopBitNames(), record.stopBitsIndex, DefaultStopBits)};
}

// The group's `pbx_smdi_port`: the server's text with the edited elements
// replaced, so settings the page cannot read and further elements stay, and
// completed to its five elements once edited; a group that has no server
// text (one from a switch-type file) writes all.
QString smdiPortValue(const IntegrationGroupRecord &record)
{
    // serverValues is 0-based, hence SmdiPort - 1.
    CTclEntry port(record.serverValues.value(SmdiPort - 1));
    // A record with no server values, or a port text that is no list, gets all five elements
    // written as fresh words.
    if (record.serverValues.isEmpty() || !port.IsList()) {
        QStringList words;
        for (const QString &element : smdiPortElements(record))
            words << TclBareWord(element);
        return words.join(QLatin1Char(' '));
    }
    // Reading the server values again gives the elements as the page first showed them. Only
    // elements that differ from these are patched, so an unedited port returns the server text
    // exactly.
    const QStringList shown = smdiPortElements(readServerValues(record.groupName, record.serverValues));
    const QStringList edited = smdiPortElements(record);
    if (edited == shown)
        return port.Text();
    port.Patch(shown, edited);
    // A server list shorter than five elements is filled up to five, from its current count
    // onward.
    for (int i = port.Count(); i < int(edited.size()); ++i)
        port.Set(i, edited[i]);
    return port.Text();
}

QStringList formServerValues(const IntegrationGroupRecord &record)
{
    using namespace SerialSettings;
    QStringList values(ServerValueCount);
    const auto set = [&values](int k, const QString &text) { values[k - 1] = text; };
    set(SwitchType, record.switchType);
    set(IntegrationType, record.integrationType);
    // An empty line protocol is written empty, and "None" and "ISDN" are written as they are. Any
    // other value writes t1Protocol instead.
    const bool t1 = !record.lineProtocol.isEmpty() && record.lineProtocol != QLatin1String("None") &&
                    record.lineProtocol != QLatin1String("ISDN");
    set(DtiProtocol, t1 ? record.t1Protocol : record.lineProtocol);
    set(SupportTransfer, record.transferSupport ? QStringLiteral("True") : QStringLiteral("False"));
    set(IntegrationTimeout, record.integrationTimeout);
    set(IntegrationPatterns, savePatterns(record.integrationPatterns, record.moreIntegrationPatterns));
    set(SmdiIntegrationPatterns, savePatterns(record.smdiPatterns, record.moreSmdiPatterns));
    set(SmdiPort, smdiPortValue(record));
    set(SmdiLength, record.maxExtensionLength);
    for (int code = 1; code <= IntegrationGroupRecord::DialCodeCount; ++code)
        if (const int k = dialCodeValue(code))
            set(k, record.dialCodes[size_t(code - 1)]);
    return values;
}

} // namespace

IntegrationGroupRecord FromServerValues(const QString &groupName, const QStringList &values)
{
    // serverValues must be set before ToServerValues runs, because smdiPortValue reads it.
    // loadedValues is still empty at that point, so the substitution is skipped and the record's
    // own unedited form is stored.
    IntegrationGroupRecord record = readServerValues(groupName, values);
    record.serverValues = values;
    record.loadedValues = ToServerValues(record);
    return record;
}

QStringList ToServerValues(const IntegrationGroupRecord &record)
{
    QStringList values = formServerValues(record);
    // Each value whose form matches the load-time form counts as unedited and goes back in the
    // server's spelling. For example, server "1" is formed "True" both times and so returns as
    // "1". A server list that is not 33 long disables this.
    if (record.loadedValues.size() == values.size() && record.serverValues.size() == values.size())
        for (qsizetype k = 0; k < values.size(); ++k)
            if (values[k] == record.loadedValues[k])
                values[k] = record.serverValues[k];
    // What could not be read goes back as it is, whatever the record holds.
    for (int k : record.unreadableValues)
        values[k - 1] = record.serverValues.value(k - 1);
    return values;
}

bool IsValueReadable(const IntegrationGroupRecord &record, int value)
{
    return !record.unreadableValues.contains(value);
}

} // namespace IntegrationValues
