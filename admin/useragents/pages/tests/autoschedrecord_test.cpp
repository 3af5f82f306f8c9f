// The schedule record on its own: the header's bytes, the pairs it reads
// and writes, a text that goes back as it came until a value changes, texts
// that cannot be read, values quoted as list elements, and the next change
// as the server dates it.
#include "admin/tcl/tclword.h"
#include "admin/useragents/pages/autoschedrecord.h"
#include "admin/useragents/tests/scriptedchannel.h"

#include <gtest/gtest.h>

// Exercises CAutoSchedRecord on its own: how it reads a header and its property pairs, writes them
// back, and asks a channel to date the next change. A record built from text reports whether it
// could be read, and an optional flag reports whether its pairs were bad. ToString returns the
// text as received until a setter changes a value; after that the record is rewritten with single
// blanks and Tcl list quoting. Dating goes through the channel given to the constructor in two
// commands, ValidateASR then clock format, and tests that date nothing pass a null channel.
TEST(AutoSchedRecord, ReadsTheHeadersBytes)
{
    // Header bytes from the left: 7F gives days 127, 02 the unit code, 05 the count and 20 (32)
    // the month-end day. The last four, 80E0346A read low byte first, are 0x6A34E080 = 1781850240.
    // Num_RNA gives Rings, and the absent DND and call-screening pairs read as Unchanged.
    const CAutoSchedRecord record(nullptr, "7F8102050120000080E0346A Num_RNA 4");
    EXPECT_FALSE(record.IsUnreadable());
    EXPECT_EQ(record.Days(), 127);
    EXPECT_TRUE(record.IsEnabled());
    EXPECT_EQ(record.GetHolidays(), CAutoSchedRecord::HolidaysActive);
    EXPECT_EQ(record.UnitCodeValue(), 2);
    EXPECT_EQ(record.Count(), 5);
    EXPECT_TRUE(record.IsMonthEnd());
    EXPECT_EQ(record.DayOfMonth(), 32);
    EXPECT_EQ(record.ChangeTime(), 1781850240);
    EXPECT_EQ(record.Rings(), "4");
    EXPECT_EQ(record.Dnd(), CAutoSchedRecord::Unchanged);
    EXPECT_EQ(record.CallScreening(), CAutoSchedRecord::Unchanged);
}

TEST(AutoSchedRecord, ANewRecordIsEnabledEveryDayAndChangesNothing)
{
    // Built without text, the record writes only a header of HeaderLength characters, starting
    // 7FFC with zeros after it for the repetition.
    const CAutoSchedRecord record(nullptr);
    EXPECT_TRUE(record.ToString().startsWith("7FFC000000000000")) << record.ToString().toStdString();
    EXPECT_EQ(record.ToString().size(), CAutoSchedRecord::HeaderLength);
}

// One received text, whether it must read as unreadable, and whether the property-error flag must
// be raised.
struct TextCase {
    const char *name;
    const char *text;
    bool unreadable;
    bool propertyError;
};

class RecordText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RecordText, GoesBackAsItCameUntilAValueChanges)
{
    const TextCase &c = GetParam();
    bool propertyError = false;
    // No value is changed, so ToString must return the text unaltered, odd blanks and lower case
    // included, whether the record is readable or not.
    const CAutoSchedRecord record(nullptr, QString::fromUtf8(c.text), &propertyError);
    EXPECT_EQ(record.IsUnreadable(), c.unreadable);
    EXPECT_EQ(propertyError, c.propertyError);
    EXPECT_EQ(record.ToString(), QString::fromUtf8(c.text));
}

// Lower-case or short headers and a text with no header are unreadable without a property error; a
// stray word or an unclosed brace after a good header raises both.
INSTANTIATE_TEST_SUITE_P(
    AutoSchedRecord, RecordText,
    ::testing::Values(
        TextCase{"Plain", "1FFC0401000E000050E81F6B Num_RNA 4 DND 0 Current_Greeting 1", false, false},
        TextCase{"OddBlanksAndOrder", "1FFC0401000E000050E81F6B  DND 1   Num_RNA 4", false, false},
        TextCase{"QuotedExtension", "1FFC0401000E000050E81F6B &Ext \"2001\"", false, false},
        TextCase{"UnknownPairs", "1FFC0401000E000050E81F6B Busy_Greeting {2 b} Num_RNA 4", false, false},
        TextCase{"LowerCaseHeader", "1ffc0401000e000050e81f6b Num_RNA 4", true, false},
        TextCase{"ShortHeader", "1FFC04 Num_RNA 4", true, false},
        TextCase{"NoHeaderAtAll", "lunch", true, false},
        TextCase{"OddPairs", "1FFC0401000E000050E81F6B Num_RNA 4 x", true, true},
        TextCase{"UnbalancedPairs", "1FFC0401000E000050E81F6B Current_Greeting {a", true, true}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

struct WriteCase {
    const char *name;
    void (*change)(CAutoSchedRecord &);
    const char *expected;
};

class RecordWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(RecordWrite, WritesTheChangedRecord)
{
    // Double blanks and the unknown pair first: any change rewrites the whole record with single
    // blanks, Num_RNA leading and Busy_Greeting after the known pairs.
    CAutoSchedRecord record(nullptr, "1FFC0401000E000050E81F6B  Busy_Greeting 2  Num_RNA 4");
    GetParam().change(record);
    EXPECT_EQ(record.ToString(), QString::fromUtf8(GetParam().expected));
}

// Weeks with 2 writes 08 02 in header bytes 2 and 3, while an unknown unit name writes code 0 and
// keeps the count. A brace is escaped with a backslash, a backslash is braced, and an extension is
// cut at its first quote.
INSTANTIATE_TEST_SUITE_P(
    AutoSchedRecord, RecordWrite,
    ::testing::Values(
        WriteCase{"Rings", [](CAutoSchedRecord &r) { r.SetRings("5"); },
                  "1FFC0401000E000050E81F6B Num_RNA 5 Busy_Greeting 2"},
        WriteCase{"TwoWeeks", [](CAutoSchedRecord &r) { r.SetRepetition("Weeks", 2); },
                  "1FFC0802000E000050E81F6B Num_RNA 4 Busy_Greeting 2"},
        WriteCase{"UnknownUnit", [](CAutoSchedRecord &r) { r.SetRepetition("Fortnights", 3); },
                  "1FFC0003000E000050E81F6B Num_RNA 4 Busy_Greeting 2"},
        WriteCase{"DndOnAndScreeningOff",
                  [](CAutoSchedRecord &r) {
                      r.SetDnd(CAutoSchedRecord::On);
                      r.SetCallScreening(CAutoSchedRecord::Off);
                  },
                  "1FFC0401000E000050E81F6B Num_RNA 4 DND 1 Call_Screening_Flag 0 Busy_Greeting 2"},
        WriteCase{"GreetingWithABlank", [](CAutoSchedRecord &r) { r.SetGreeting("Good morning"); },
                  "1FFC0401000E000050E81F6B Num_RNA 4 Current_Greeting {Good morning} Busy_Greeting 2"},
        WriteCase{"MenuWithABrace", [](CAutoSchedRecord &r) { r.SetVoiceMenu("a{b"); },
                  "1FFC0401000E000050E81F6B Num_RNA 4 Current_Menu a\\{b Busy_Greeting 2"},
        WriteCase{"ExtensionUpToItsQuote", [](CAutoSchedRecord &r) { r.SetExtension("12\"34"); },
                  "1FFC0401000E000050E81F6B Num_RNA 4 &Ext \"12\" Busy_Greeting 2"},
        WriteCase{"ExtensionWithABackslash", [](CAutoSchedRecord &r) { r.SetExtension("10\\5"); },
                  "1FFC0401000E000050E81F6B Num_RNA 4 &Ext {10\\5} Busy_Greeting 2"},
        WriteCase{"DaysKeepTheHighBit",
                  [](CAutoSchedRecord &r) {
                      // 9F sets the 0x80 bit above the seven day bits, which SetDays leaves alone:
                      // 0x80 | 0x41 = 0xC1.
                      r.SetHeaderText("9F8000000000000000000000");
                      r.SetDays(0x41);
                  },
                  "C18000000000000000000000 Num_RNA 4 Busy_Greeting 2"},
        WriteCase{"HolidaysInactiveThenIgnored",
                  [](CAutoSchedRecord &r) {
                      // The second header byte goes from FC to 7E: the inactive holiday setting
                      // and the disabled flag both change it.
                      r.SetHolidays(CAutoSchedRecord::HolidaysInactive);
                      r.SetEnabled(false);
                  },
                  "1F7E0401000E000050E81F6B Num_RNA 4 Busy_Greeting 2"},
        // Both holiday bits read as active: the page writes active back with
        // any other edit, which keeps the header as it came.
        WriteCase{"BothHolidayBitsStayWhileActive",
                  [](CAutoSchedRecord &r) {
                      // FF reads as holidays active; setting active again with another edit keeps
                      // FF, while inactive in the next case gives FE.
                      r.SetHeaderText("1FFF0401000E000050E81F6B");
                      r.SetHolidays(CAutoSchedRecord::HolidaysActive);
                      r.SetRings("5");
                  },
                  "1FFF0401000E000050E81F6B Num_RNA 5 Busy_Greeting 2"},
        WriteCase{"BothHolidayBitsGiveWayToInactive",
                  [](CAutoSchedRecord &r) {
                      r.SetHeaderText("1FFF0401000E000050E81F6B");
                      r.SetHolidays(CAutoSchedRecord::HolidaysInactive);
                  },
                  "1FFE0401000E000050E81F6B Num_RNA 4 Busy_Greeting 2"}),
    [](const ::testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.name); });

// An extension the server sent with a double quote in it is no typed one:
// a change of another value writes the record anew, and the extension goes
// back whole.
TEST(AutoSchedRecord, AReceivedExtensionWithAQuoteStaysWholeWhenAnotherValueChanges)
{
    // Each extension holds a quote as received and is quoted with TclBareWord; after SetRings the
    // rewritten text must parse back to the same readable extension, unlike a typed one, which is
    // cut at its first quote.
    for (const QString &extension : {QStringLiteral("12\"34"), QStringLiteral("2001\""), QStringLiteral("\"")}) {
        SCOPED_TRACE(extension.toStdString());
        const QString text = "1FFC0401000E000050E81F6B Num_RNA 4 &Ext " + TclBareWord(extension);
        CAutoSchedRecord record(nullptr, text);
        ASSERT_EQ(record.Extension(), extension);
        record.SetRings("5");
        const CAutoSchedRecord again(nullptr, record.ToString());
        EXPECT_EQ(again.Extension(), extension);
        EXPECT_EQ(again.Rings(), "5");
        EXPECT_FALSE(again.IsUnreadable());
    }
}

TEST(AutoSchedRecord, TheNextChangeIsDatedByTheServer)
{
    ScriptedChannel channel;
    // Replies are handed out in queue order: the seconds for ValidateASR, then the formatted text
    // for clock format.
    channel.queue("1781850240");
    channel.queue("06/19/26 02:24");
    const CAutoSchedRecord record(&channel, "7F8000050000000080E0346A");
    QString date;
    QString time;
    // The clock format reply is split at its blank into the date and the time.
    record.GetNextChangeDateTime(date, time);
    EXPECT_EQ(date, "06/19/26");
    EXPECT_EQ(time, "02:24");
    EXPECT_EQ(channel.sent(), (QStringList{"ValidateASR 7F8000050000000080E0346A",
                                           "clock format 1781850240 -format {%D %R}"}));
}

TEST(AutoSchedRecord, AFourDigitYearStaysWhole)
{
    ScriptedChannel channel;
    channel.queue("1781850240");
    // A four-digit year in the reply is passed through, not cut to two digits.
    channel.queue("06/19/2026 02:24");
    const CAutoSchedRecord record(&channel, "7F8000050000000080E0346A");
    QString date;
    QString time;
    record.GetNextChangeDateTime(date, time);
    EXPECT_EQ(date, "06/19/2026");
    EXPECT_EQ(time, "02:24");
}

TEST(AutoSchedRecord, NoNextChangeIsNotAvailable)
{
    // Each case gives a header, the channel's replies and how many commands go out before the
    // record gives up with N/A.
    const struct {
        const char *text;
        QStringList replies;
        int commands;
    } cases[] = {
        {"7F0000050000000080E0346A", {}, 0},                                // disabled
        {"7f8000050000000080e0346a", {}, 0},                                // unreadable header
        {"7F8000050000000080E0346A", {"!ERROR no schedule"}, 1},            // refused
        {"7F8000050000000080E0346A", {"soon"}, 1},                          // not a time
        {"7F8000050000000080E0346A", {"1781850240", "!ERROR no clock"}, 2}, // the clock refused
    };
    // A disabled or unreadable header sends nothing; an error reply or a reply that is no number
    // stops after ValidateASR, and a clock error stops after the second command.
    for (const auto &c : cases) {
        ScriptedChannel channel;
        for (const QString &reply : c.replies)
            channel.queue(reply);
        const CAutoSchedRecord record(&channel, QString::fromLatin1(c.text));
        QString date;
        QString time;
        record.GetNextChangeDateTime(date, time);
        EXPECT_EQ(date, "N/A") << c.text;
        EXPECT_EQ(time, "N/A") << c.text;
        EXPECT_EQ(channel.sent().size(), c.commands) << c.text;
    }
    // With no channel at all, GetNextChangeText gives N/A as well.
    EXPECT_EQ(CAutoSchedRecord(nullptr, "7F8000050000000080E0346A").GetNextChangeText(), "N/A");
}

TEST(AutoSchedRecord, UnitsByNameAndCode)
{
    // Unit names match case-sensitively, so weeks gets code 0, and a code with no name, such as 3,
    // reads None.
    EXPECT_EQ(CAutoSchedRecord::UnitCode("Weeks"), 8);
    EXPECT_EQ(CAutoSchedRecord::UnitCode("Years"), 32);
    EXPECT_EQ(CAutoSchedRecord::UnitCode("weeks"), 0);
    EXPECT_EQ(CAutoSchedRecord::UnitName(16), "Mons");
    EXPECT_EQ(CAutoSchedRecord::UnitName(3), "None");
    // TriText maps 0, 1 and 2 to the OFF, ON and --- texts the list shows.
    EXPECT_EQ(CAutoSchedRecord::TriText(0), "OFF");
    EXPECT_EQ(CAutoSchedRecord::TriText(1), "ON");
    EXPECT_EQ(CAutoSchedRecord::TriText(2), "---");
}
