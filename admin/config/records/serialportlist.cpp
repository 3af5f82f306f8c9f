// See serialportlist.h.
#include "admin/config/records/serialportlist.h"

#include "admin/tcl/tclentry.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"

#include <QSet>

namespace {

// Setting numbers 0 to 3 stand for baud rate, data bits, parity and stop bits, in the same order
// as settingDefault and the record's index fields.
const QStringList &settingTable(int setting)
{
    using namespace SerialSettings;
    static const QStringList *const tables[] = {&BaudRates(), &DataBits(), &ParityNames(), &StopBitNames()};
    return *tables[setting];
}

int settingDefault(int setting)
{
    using namespace SerialSettings;
    // The defaults come in the same order as the tables in settingTable.
    static const int defaults[] = {DefaultBaud, DefaultDataBits, DefaultParity, DefaultStopBits};
    return defaults[setting];
}

// The phone number's place in a resource entry: after the port, the
// resource and the four settings.
constexpr int kPhoneElement = 6;

} // namespace

bool SerialPortRecord::IsSettingReadable(int setting) const
{
    // A setting is readable while no unmatched server text is kept for it; value() gives an empty
    // text past the list's end, so a port never read counts as readable.
    return settingTexts.value(setting).isEmpty();
}

int SerialPortRecord::SettingIndex(int setting) const
{
    const int indexes[] = {baudIndex, dataBitsIndex, parityIndex, stopBitsIndex};
    return indexes[setting];
}

void SerialPortRecord::SetSettingIndex(int setting, int index)
{
    int *const indexes[] = {&baudIndex, &dataBitsIndex, &parityIndex, &stopBitsIndex};
    *indexes[setting] = index;
    // An edit discards the unmatched text, so the setting reads as readable; the size check covers
    // ports whose list was never filled.
    if (settingTexts.size() > setting)
        settingTexts[setting].clear();
}

QString CSerialPortList::SettingText(int setting, int index)
{
    return SerialSettings::TextAt(settingTable(setting), index, settingDefault(setting));
}

void CSerialPortList::ReadSettings(const QStringList &fields, int first, SerialPortRecord &port)
{
    port.settingTexts.clear();
    // A missing field reads as empty text.
    for (int setting = 0; setting < SerialPortRecord::SettingCount; ++setting) {
        const QString text = fields.value(first + setting);
        const int index = SerialSettings::Lookup(settingTable(setting), text, -1);
        // A text not in the table gets the default index and is kept as typed, so the setting
        // shows as unreadable. SetSettingIndex runs before the append, while the list holds only
        // the earlier settings, so it clears nothing.
        port.SetSettingIndex(setting, index < 0 ? settingDefault(setting) : index);
        port.settingTexts << (index < 0 ? text : QString());
    }
}

void CSerialPortList::Load(const QStringList &portNames, const QList<SmdiGroupLink> &groups,
                           const QString &serialPorts, QStringList &conflicts)
{
    m_ports.clear();
    m_indexByName.clear();
    conflicts.clear();
    m_ports.reserve(portNames.size());
    m_indexByName.reserve(portNames.size());
    for (const QString &name : portNames) {
        SerialPortRecord port;
        port.name = name;
        // The first port of a repeated name is the one that IndexOf finds.
        if (!m_indexByName.contains(name))
            m_indexByName.insert(name, int(m_ports.size()));
        m_ports.append(port);
    }
    m_serverText = serialPorts;
    m_unreadableName.clear();
    m_unreadableValue.clear();
    // Only the first part that cannot be read is reported.
    const auto unreadable = [this](const QString &name, const QString &value) {
        if (m_unreadableName.isEmpty()) {
            m_unreadableName = name;
            m_unreadableValue = value;
        }
    };
    const CTclList splitter;
    const CTclRead<QStringList> entries = splitter.SplitList(serialPorts);
    if (!entries)
        unreadable(QStringLiteral("serialports"), serialPorts);
    // Taken before the early return, so with no ports the list still compares as unchanged.
    m_serverPorts = m_ports;
    if (m_ports.isEmpty())
        return;
    for (const SmdiGroupLink &group : groups) {
        // Groups whose integration type is "0" claim no port.
        if (group.integrationType == QLatin1String("0"))
            continue;
        const CTclRead<QStringList> fields = splitter.SplitList(group.smdiPort);
        if (!fields) {
            unreadable(group.groupName + QStringLiteral("_pbx_smdi_port"), group.smdiPort);
            continue;
        }
        // The first field names the port; an empty or unknown name claims nothing.
        const int index = fields->isEmpty() || fields->at(0).isEmpty() ? -1 : IndexOf(fields->at(0));
        if (index < 0)
            continue;
        SerialPortRecord &port = m_ports[index];
        port.assignment = SerialPortRecord::SmdiPort;
        port.groupName = group.groupName;
        // The settings follow the port name, from field 1.
        ReadSettings(*fields, 1, port);
        port.phoneNumber.clear();
    }
    // The resource entry each port was read from, or -1.
    m_readEntries = QList<int>(m_ports.size(), -1);
    for (int k = 0; entries && k < entries->size(); ++k) {
        const QString &entry = entries->at(k);
        const CTclRead<QStringList> read = splitter.SplitList(entry);
        if (!read) {
            unreadable(QStringLiteral("serialports entry %1").arg(k + 1), entry);
            continue;
        }
        const QStringList &fields = *read;
        const int index = fields.isEmpty() ? -1 : IndexOf(fields.at(0));
        if (index < 0)
            continue;
        SerialPortRecord &port = m_ports[index];
        // An SMDI link takes precedence over a resource entry; the conflict is reported only when
        // the entry names a resource.
        if (port.assignment == SerialPortRecord::SmdiPort) {
            if (fields.size() > 1)
                conflicts << QStringLiteral(
                                 "%1 can not be assigned as resource '%2' because it is configured as "
                                 "SMDI link of '%3'.")
                                 .arg(port.name, fields.at(1), port.groupName);
            continue;
        }
        port.assignment = SerialPortRecord::Resource;
        // When several entries name a port, each later entry overwrites the earlier ones, so the
        // last one is the entry that gets patched.
        m_readEntries[index] = k;
        port.groupName = fields.value(1);
        ReadSettings(fields, 2, port);
        port.phoneNumber = fields.value(kPhoneElement);
    }
    // Taken again after reading, so the copy holds the assignments, settings and phone numbers
    // that SaveResources compares against.
    m_serverPorts = m_ports;
}

QString CSerialPortList::formatEntry(const SerialPortRecord &port)
{
    QStringList fields{TclBareWord(port.name), TclBareWord(port.groupName)};
    for (int setting = 0; setting < SerialPortRecord::SettingCount; ++setting)
        fields << SettingText(setting, port.SettingIndex(setting));
    // An empty phone number writes no element, so the entry ends after the stop bits.
    if (!port.phoneNumber.isEmpty())
        fields << TclBareWord(port.phoneNumber);
    return fields.join(QLatin1Char(' '));
}

QStringList CSerialPortList::entryValues(const SerialPortRecord &port)
{
    QStringList values{port.name, port.groupName};
    for (int setting = 0; setting < SerialPortRecord::SettingCount; ++setting)
        values << SettingText(setting, port.SettingIndex(setting));
    // The phone number is always there, even empty, so that the old and new lists line up element
    // by element in Patch.
    return values << port.phoneNumber;
}

QString CSerialPortList::patchEntry(const QString &serverEntry, const SerialPortRecord &read,
                                    const SerialPortRecord &port)
{
    CTclEntry entry(serverEntry);
    entry.Patch(entryValues(read), entryValues(port));
    return entry.Text();
}

QString CSerialPortList::SaveResources() const
{
    const CTclEntry server(m_serverText);
    // The text goes back unchanged when nothing changed, when any part could not be read, or when
    // it is no list.
    if (m_ports == m_serverPorts || !IsReadable() || !server.IsList())
        return m_serverText;
    QList<CTclEntry::Element> elements;
    QList<bool> written(m_ports.size(), false);
    const CTclList splitter;
    for (int k = 0; k < server.Count(); ++k) {
        const QString entry = server.At(k);
        // An entry that is no list names no port: it goes back as it is.
        const CTclRead<QStringList> fields = splitter.SplitList(entry);
        // Entries that are no list, or that name no known port, keep their place and text.
        const int index = !fields || fields->isEmpty() ? -1 : IndexOf(fields->at(0));
        if (index < 0) {
            elements << CTclEntry::Element{k, entry};
            continue;
        }
        const SerialPortRecord &port = m_ports.at(index);
        const SerialPortRecord &read = m_serverPorts.at(index);
        const bool resource = port.assignment == SerialPortRecord::Resource;
        // Once a resource port has been written, no new entry is appended for it later.
        if (isAsRead(index)) {
            elements << CTclEntry::Element{k, entry};
            written[index] = written[index] || resource;
        } else if (resource && read.assignment == SerialPortRecord::Resource) {
            // The entry the port was read from takes the edits; other
            // entries of the port, which it never showed, go.
            if (k == m_readEntries.at(index)) {
                // Only the last entry the port was read from takes the edits; other entries of
                // that port get no element.
                elements << CTclEntry::Element{k, patchEntry(entry, read, port)};
                written[index] = true;
            }
        } else if (resource && !written[index]) {
            // A port that has just become a resource has a freshly formatted entry written at its
            // first entry; entries of a port that is no longer a resource get no element.
            elements << CTclEntry::Element{k, formatEntry(port)};
            written[index] = true;
        }
    }
    // Resource ports with no entry in the text are appended at the end, with no place given.
    for (int i = 0; i < Count(); ++i)
        if (!written.at(i) && m_ports.at(i).assignment == SerialPortRecord::Resource)
            elements << CTclEntry::Element{std::nullopt, formatEntry(m_ports.at(i))};
    return CTclEntry::Patched(server, elements, TclWord);
}

int CSerialPortList::IndexOf(const QString &name) const
{
    // The index of the first port with that name, or -1.
    return m_indexByName.value(name, -1);
}

QStringList CSerialPortList::AvailablePorts() const
{
    QStringList names;
    // No port is offered while any part could not be read.
    if (!IsReadable())
        return names;
    for (const SerialPortRecord &port : m_ports)
        if (port.assignment == SerialPortRecord::Available && !port.name.isEmpty())
            names << port.name;
    return names;
}

QStringList CSerialPortList::ResourceNames() const
{
    QStringList names;
    // Each resource name once, in port order.
    QSet<QString> listed;
    for (const SerialPortRecord &port : m_ports)
        if (port.assignment == SerialPortRecord::Resource && !port.groupName.isEmpty() &&
            !listed.contains(port.groupName)) {
            listed.insert(port.groupName);
            names << port.groupName;
        }
    return names;
}
