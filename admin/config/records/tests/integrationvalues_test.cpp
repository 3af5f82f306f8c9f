// An integration group's 33 server values and the page's record of them.
#include "admin/config/records/integrationgrouprecord.h"

#include "admin/tcl/tcllist.h"

#include <gtest/gtest.h>

namespace {

// The 33 values in server order, value k at index k-1; each holds a distinct text, so a read and a
// write can be checked value by value.
QStringList serverValues()
{
    QStringList values(IntegrationValues::ServerValueCount);
    values[0] = QStringLiteral("Talvo_VLM");
    values[1] = QStringLiteral("1");
    values[2] = QStringLiteral("us_mf_io");
    values[3] = QStringLiteral("true");
    values[4] = QStringLiteral("3000");
    QStringList patterns;
    // Thirty patterns, "1r" to "30r", are joined behind a leading blank; the record's array holds
    // only 24 of them, so this also exercises the overflow list and the exact respelling on save.
    for (int i = 1; i <= 30; ++i)
        patterns << QStringLiteral("%1r").arg(i);
    values[5] = QLatin1Char(' ') + patterns.join(QLatin1Char(' '));
    // A brace inside a word is literal to a Tcl list, so this value splits into the one element
    // MD{b.
    values[6] = QStringLiteral(" MD{b");
    values[7] = QStringLiteral("{} 9600 8 NOPARITY ONESTOPBIT");
    values[8] = QStringLiteral("4");
    // Values 10 to 33 read "v10" to "v33", so a dial code's text shows which server value it came
    // from.
    for (int k = 10; k <= 33; ++k)
        values[k - 1] = QStringLiteral("v%1").arg(k);
    return values;
}

TEST(IntegrationValuesTest, PatternsBeyondTheRowsSurviveASave)
{
    const IntegrationGroupRecord record =
        IntegrationValues::FromServerValues(QStringLiteral("PBX1"), serverValues());
    EXPECT_EQ(record.integrationPatterns[23], QStringLiteral("24r"));
    EXPECT_EQ(record.moreIntegrationPatterns, (QStringList{"25r", "26r", "27r", "28r", "29r", "30r"}));
    const QStringList saved = IntegrationValues::ToServerValues(record);
    EXPECT_EQ(saved[5], serverValues()[5]);
    EXPECT_EQ(CTclList().SplitList(saved[6]), QStringList{"MD{b"}); // quoted as a list element
}

TEST(IntegrationValuesTest, ReadsTheLineProtocolTransferAndDialCodes)
{
    const IntegrationGroupRecord record =
        IntegrationValues::FromServerValues(QStringLiteral("PBX1"), serverValues());
    // None of the server values reads "T1"; the line protocol is set on reading.
    EXPECT_EQ(record.lineProtocol, QStringLiteral("T1"));
    EXPECT_EQ(record.t1Protocol, QStringLiteral("us_mf_io"));
    EXPECT_EQ(record.transferSupport, 1);
    EXPECT_EQ(record.dialCodes[0], QStringLiteral("v10"));
    EXPECT_EQ(record.dialCodes[17], QStringLiteral("v27"));
    // The 24 server values fill 25 dial codes: codes 0-17 take values 10-27, code 18 stays empty,
    // and codes 19-24 take values 28-33.
    EXPECT_EQ(record.dialCodes[18], QString());
    EXPECT_EQ(record.dialCodes[19], QStringLiteral("v28"));
    EXPECT_EQ(record.dialCodes[24], QStringLiteral("v33"));
    // Unedited values go back in the server's spelling; edited ones in the page's.
    EXPECT_EQ(IntegrationValues::ToServerValues(record), serverValues());
    IntegrationGroupRecord edited = record;
    edited.transferSupport = 0;
    edited.baudIndex = 8;
    // Transfer support goes back as "False" where the server wrote "true", and baud index 8
    // replaces only the baud element, giving 19200 with the empty port name and the other settings
    // kept.
    const QStringList saved = IntegrationValues::ToServerValues(edited);
    EXPECT_EQ(saved[3], QStringLiteral("False"));
    EXPECT_EQ(saved[7], QStringLiteral("{} 19200 8 NOPARITY ONESTOPBIT"));
    // The dial codes were not edited, so each server value returns unchanged despite the empty
    // slot 18.
    for (int k = 10; k <= 33; ++k)
        EXPECT_EQ(saved[k - 1], serverValues()[k - 1]);
}

} // namespace

namespace {

TEST(IntegrationValuesTest, AnSmdiPortEditReplacesOnlyTheEditedElement)
{
    QStringList values = serverValues();
    // A port value with a doubled blank, nine data bits, NONE parity, stop bits 3 and an extra
    // element.
    values[7] = QStringLiteral("COM3  31250 9 NONE 3 extra");
    IntegrationGroupRecord record = IntegrationValues::FromServerValues(QStringLiteral("PBX06"), values);
    EXPECT_EQ(IntegrationValues::ToServerValues(record)[7], values[7]);
    // Only the data-bits element is rewritten; the doubled blank, the other settings and "extra"
    // stay.
    record.dataBitsIndex = 0; // "7"
    EXPECT_EQ(IntegrationValues::ToServerValues(record)[7], QStringLiteral("COM3  31250 7 NONE 3 extra"));
    // An empty port name is written as {} in the first element.
    record.smdiPortName.clear();
    EXPECT_EQ(IntegrationValues::ToServerValues(record)[7], QStringLiteral("{}  31250 7 NONE 3 extra"));

    // This value holds only the port name, so editing the parity writes the defaults 9600, 8 and
    // ONESTOPBIT for the absent settings around it, with index 3 as ODDPARITY.
    values[7] = QStringLiteral("COM3");
    record = IntegrationValues::FromServerValues(QStringLiteral("PBX06"), values);
    record.parityIndex = 3;
    EXPECT_EQ(IntegrationValues::ToServerValues(record)[7], QStringLiteral("COM3 9600 8 ODDPARITY ONESTOPBIT"));
}

} // namespace
