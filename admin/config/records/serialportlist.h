// The server's serial ports as the Serial Ports page keeps them: each one
// available, the SMDI link of an integration group (kept in the group's
// `pbx_smdi_port`) or a named resource (kept in the server variable
// `serialports`, a Tcl list of {port resource baud bits parity stop ?phone?}).
// The entries are read and written as Tcl lists; a phone number is written
// as one list element, so a number with blanks comes back whole.
//
// `serialports` goes back as the server holds it while no port was changed,
// and every entry the page does not change (also one it does not take, for
// a port the machine does not report or an SMDI link) keeps its text. An
// edit of a resource replaces the edited element of its entry and nothing
// else: a setting the page cannot read (a text outside its table), a phone
// number longer than may be typed and the elements after it stay as the
// server spelled them.
#pragma once

#include "admin/config/records/serialsettings.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct SerialPortRecord {
    enum Assignment { Available = 0, SmdiPort = 1, Resource = 2 };
    // What may be typed; a longer number read from the server is kept whole.
    static constexpr int MaxPhoneNumberLength = 40;
    enum Setting { Baud = 0, DataBits, Parity, StopBits, SettingCount };

    QString name;
    int assignment = Available;
    // The integration group of an SMDI port, the resource name of a resource.
    QString groupName;
    int baudIndex = SerialSettings::DefaultBaud;
    int dataBitsIndex = SerialSettings::DefaultDataBits;
    int parityIndex = SerialSettings::DefaultParity;
    int stopBitsIndex = SerialSettings::DefaultStopBits;
    QString phoneNumber;
    // For each of the four settings, the server's text where it is outside
    // the setting's table (empty for a readable or absent one), so that it
    // is shown as it is.
    QStringList settingTexts = {};

    // False for a setting the server holds in a spelling outside its table:
    // the page shows it unreadable and refuses to edit it.
    bool IsSettingReadable(int setting) const;
    int SettingIndex(int setting) const;
    void SetSettingIndex(int setting, int index);

    bool operator==(const SerialPortRecord &) const = default;
};

// What the list needs of one integration group.
struct SmdiGroupLink {
    QString groupName;
    QString integrationType;
    // The group's `pbx_smdi_port` text: {port baud bits parity stop}.
    QString smdiPort;
};

class CSerialPortList {
public:
    // One available port per name; then the SMDI links of the groups whose
    // type is not "0"; then the resources of `serialports`. The first text
    // that is no list is kept as unreadable. A resource entry
    // for a port that is an SMDI link is not taken: its message goes to
    // `conflicts` ("%s can not be assigned as resource '%s' because ...").
    void Load(const QStringList &portNames, const QList<SmdiGroupLink> &groups, const QString &serialPorts,
              QStringList &conflicts);
    // The `serialports` text: the entries of the ports that stay resources
    // in their place, each patched where edited (another entry of an edited
    // port, which the page never showed, goes), the entries the page does
    // not take as read, then the entries of the ports changed into
    // resources, in port order. A text the page cannot read goes back as
    // it is.
    QString SaveResources() const;
    // False when `serialports`, one of its entries or a group's SMDI port
    // is no Tcl list: which port it names cannot be told, so the page shows
    // the assignments it could read and refuses every edit.
    bool IsReadable() const { return m_unreadableName.isEmpty(); }
    // What cannot be read ("serialports", "serialports entry 2" or the
    // group's "GROUP_pbx_smdi_port") and its text.
    const QString &UnreadableName() const { return m_unreadableName; }
    const QString &UnreadableValue() const { return m_unreadableValue; }

    int Count() const { return int(m_ports.size()); }
    SerialPortRecord &At(int i) { return m_ports[i]; }
    const SerialPortRecord &At(int i) const { return m_ports.at(i); }
    // The index of the port with this name, or -1.
    int IndexOf(const QString &name) const;

    // The names of the available ports, in order; none while the page
    // cannot read which ports are taken.
    QStringList AvailablePorts() const;
    // Each distinct non-empty resource name once, in port order.
    QStringList ResourceNames() const;

    // Reads the serial settings elements (baud, bits, parity, stop) starting
    // at `first` of `fields`; unmatched or missing elements keep the defaults
    // and unmatched ones their text.
    static void ReadSettings(const QStringList &fields, int first, SerialPortRecord &port);
    // The setting's text as the server keeps it for the index.
    static QString SettingText(int setting, int index);

private:
    bool isAsRead(int i) const { return m_ports.at(i) == m_serverPorts.at(i); }
    static QString formatEntry(const SerialPortRecord &port);
    // A resource entry's elements as the page shows the port.
    static QStringList entryValues(const SerialPortRecord &port);
    // The server's entry of a port that stays a resource, with the edits made.
    static QString patchEntry(const QString &serverEntry, const SerialPortRecord &read,
                              const SerialPortRecord &port);

    QList<SerialPortRecord> m_ports;
    // The place of the first port of each name: every group and entry of
    // the server's lists is looked up by name, and a site may have thousands.
    QHash<QString, int> m_indexByName;
    // The text read, and the ports as it left them.
    QString m_serverText;
    QList<SerialPortRecord> m_serverPorts;
    // For each port, the place in the text of the entry it was read from.
    QList<int> m_readEntries;
    QString m_unreadableName;
    QString m_unreadableValue;
};
