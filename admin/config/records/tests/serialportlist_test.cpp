// Serial ports: SMDI links from the groups, resources from `serialports`,
// and the text written back.
#include "admin/config/records/serialportlist.h"

#include <gtest/gtest.h>

namespace {

// The ports the machine reports. At(i) follows this order, so a resource entry for any other port,
// such as COM9, has no record.
const QStringList kPorts{"COM1", "COM2", "/dev/ttyS2", "COM4"};

TEST(SerialPortListTest, AnSmdiLinkWinsOverAResourceEntryAndIsReported)
{
    CSerialPortList ports;
    QStringList conflicts;
    // Load takes the reported ports, the groups as name, type and port-setting text, the resources
    // text, and a conflict list to fill.
    ports.Load(kPorts,
               {{"PBX1", "1", "COM1 19200 7 ODDPARITY TWOSTOPBITS"},
                {"PBX0", "0", "COM2 9600 8 NOPARITY ONESTOPBIT"}},
               QStringLiteral(
                   "{COM1 Pager 9600 8 NOPARITY ONESTOPBIT} {COM2 {} 2400 7 EVENPARITY ONE5STOPBITS 5551234} "
                   "{COM9 Ghost} {/dev/ttyS2 Modem 56000 8 MARKPARITY ONESTOPBIT {+1 (949) 555-1234}}"),
               conflicts);
    // COM1 is PBX1's SMDI link, so Pager's claim on it is reported and the port shows as the link.
    EXPECT_EQ(conflicts,
              QStringList{"COM1 can not be assigned as resource 'Pager' because it is configured as SMDI "
                          "link of 'PBX1'."});
    EXPECT_EQ(ports.At(0).assignment, SerialPortRecord::SmdiPort);
    EXPECT_EQ(ports.At(0).groupName, QStringLiteral("PBX1"));
    // PBX1's 19200 and ODDPARITY give baud index 8 and parity index 3; COM2's 2400 gives baud
    // index 4.
    EXPECT_EQ(ports.At(0).baudIndex, 8);
    EXPECT_EQ(ports.At(0).parityIndex, 3);
    EXPECT_EQ(ports.At(1).assignment, SerialPortRecord::Resource); // PBX0 is of type 0: no link
    EXPECT_EQ(ports.At(1).baudIndex, 4);
    // The seventh element is the phone number, taken whole with its blanks.
    EXPECT_EQ(ports.At(2).phoneNumber, QStringLiteral("+1 (949) 555-1234"));
    EXPECT_EQ(ports.At(3).assignment, SerialPortRecord::Available);
    // COM4 alone is in no entry and no link.
    EXPECT_EQ(ports.AvailablePorts(), QStringList{"COM4"});
}

// Holds a doubled blank, an entry for the unreported COM9 and two entries for COM2.
const QString kServerEntries = QStringLiteral(
    "{COM1 Pager 9600 8 NOPARITY ONESTOPBIT}  {COM2 {} 2400 7 EVENPARITY ONE5STOPBITS 5551234} {COM9 Ghost} "
    "{/dev/ttyS2 Modem 56000 8 MARKPARITY ONESTOPBIT {+1 (949) 555-1234}} {COM2 Later}");

TEST(SerialPortListTest, AChangedResourceKeepsTheElementsAfterItsNumber)
{
    CSerialPortList ports;
    QStringList conflicts;
    // The sublist carries elements past the phone number, which is {} here.
    ports.Load(kPorts, {}, QStringLiteral("{COM1 Pager 9600 8 NOPARITY ONESTOPBIT {} {a b} c}"), conflicts);
    ports.At(0).groupName = QStringLiteral("Beeper");
    EXPECT_EQ(ports.SaveResources(), QStringLiteral("{COM1 Beeper 9600 8 NOPARITY ONESTOPBIT {} {a b} c}"));
}

TEST(SerialPortListTest, UnchangedPortsGoBackAsTheServerHoldsThem)
{
    CSerialPortList ports;
    QStringList conflicts;
    ports.Load(kPorts, {{"PBX1", "1", "COM1 19200 7 ODDPARITY TWOSTOPBITS"}}, kServerEntries, conflicts);
    // Unedited, even COM1's conflicting entry and the doubled blank return exactly.
    EXPECT_EQ(ports.SaveResources(), kServerEntries);

    // Changed: COM2's number (the entry it was read from, the later one,
    // takes it; the earlier one, never shown, goes), /dev/ttyS2 no longer a
    // resource, COM4 a new one. The SMDI link's entry and the port the
    // machine does not report stay.
    ports.At(1).phoneNumber = QStringLiteral("5559876");
    ports.At(2).assignment = SerialPortRecord::Available;
    ports.At(3).assignment = SerialPortRecord::Resource;
    ports.At(3).groupName = QStringLiteral("Fax");
    // Entries kept as read come first. The rewritten COM2 and the new COM4 follow, with the
    // default settings 9600 8 NOPARITY ONESTOPBIT filled in.
    EXPECT_EQ(ports.SaveResources().toStdString(),
              "{COM1 Pager 9600 8 NOPARITY ONESTOPBIT} {COM9 Ghost} "
              "{COM2 Later 9600 8 NOPARITY ONESTOPBIT 5559876} {COM4 Fax 9600 8 NOPARITY ONESTOPBIT}");
}

TEST(SerialPortListTest, AnEditedSettingReplacesOnlyItsElement)
{
    const QString digits = QString(53, u'7');
    CSerialPortList ports;
    QStringList conflicts;
    ports.Load(kPorts, {}, QStringLiteral("{COM4  Pager 19200 7 noparity onestopbit %1 {x y}}").arg(digits),
               conflicts);
    const SerialPortRecord &read = ports.At(3);
    EXPECT_EQ(read.phoneNumber, digits); // longer than may be typed, kept whole
    // Lowercase "noparity" is not an exact setting text, so parity is unreadable, yet its text is
    // kept for writing back.
    EXPECT_FALSE(read.IsSettingReadable(SerialPortRecord::Parity));
    EXPECT_EQ(read.settingTexts.value(SerialPortRecord::Parity), QStringLiteral("noparity"));
    EXPECT_TRUE(read.IsSettingReadable(SerialPortRecord::Baud));
    ports.At(3).SetSettingIndex(SerialPortRecord::Baud, 9); // 38400
    // Only the baud element changes; the doubled blank, the lowercase texts, the number and the
    // trailing list stay.
    EXPECT_EQ(ports.SaveResources(), QStringLiteral("{COM4  Pager 38400 7 noparity onestopbit %1 {x y}}").arg(digits));
}

TEST(SerialPortListTest, AnEditAfterAbsentSettingsWritesTheShownDefaultsBeforeIt)
{
    CSerialPortList ports;
    QStringList conflicts;
    // COM1 has only a baud rate and COM2 only a name.
    ports.Load(kPorts, {}, QStringLiteral("{COM1 Pager 2400} {COM2 Modem}"), conflicts);
    ports.At(0).SetSettingIndex(SerialPortRecord::Parity, 3);
    ports.At(1).groupName = QStringLiteral("Fax");
    // The parity edit writes the default 8 data bits before it but no stop bits after it. The name
    // edit on COM2 writes no settings.
    EXPECT_EQ(ports.SaveResources(), QStringLiteral("{COM1 Pager 2400 8 ODDPARITY} {COM2 Fax}"));
}

TEST(SerialPortListTest, ATextThatIsNoListGoesBackAsItIs)
{
    CSerialPortList ports;
    QStringList conflicts;
    const QString broken = QStringLiteral("{COM1 Pager} {COM2");
    ports.Load(kPorts, {}, broken, conflicts);
    // Marking COM4 a resource cannot be written while the text is unreadable.
    ports.At(3).assignment = SerialPortRecord::Resource;
    EXPECT_FALSE(ports.IsReadable());
    EXPECT_EQ(ports.SaveResources(), broken);
}

TEST(SerialPortListTest, AResourceWithoutNameOrNumberSavesTheDefaults)
{
    CSerialPortList ports;
    QStringList conflicts;
    ports.Load(kPorts, {}, QString(), conflicts);
    ports.At(1).assignment = SerialPortRecord::Resource;
    // A new resource with an empty name gets {} and the full default settings, with no phone
    // element.
    EXPECT_EQ(ports.SaveResources(), QStringLiteral("{COM2 {} 9600 8 NOPARITY ONESTOPBIT}"));
}

TEST(SerialPortListTest, ResourceNamesAreListedOnceInPortOrder)
{
    CSerialPortList ports;
    QStringList conflicts;
    ports.Load(kPorts, {}, QStringLiteral("{COM1 Modem} {COM2 Pager} {/dev/ttyS2 Modem} {COM4 Fax}"),
               conflicts);
    // Modem, on COM1 and /dev/ttyS2, is listed once, at its first port.
    EXPECT_EQ(ports.ResourceNames(), (QStringList{"Modem", "Pager", "Fax"}));
}

} // namespace
