// The patched server entry: an edit changes the one element it edits, in
// the session's spelling, and every other byte of the server's text stays;
// a text that is no list is said to be none and offers nothing to patch.
#include "admin/tcl/tclentry.h"

#include "admin/tcl/tcllist.h"

#include <gtest/gtest.h>

namespace {

QStringList split(const QString &text)
{
    return *CTclList().SplitList(text);
}

struct SetCase {
    const char *server;
    int index;
    const char *value;
    const char *expected;
};

class EntrySet : public testing::TestWithParam<SetCase> {};

TEST_P(EntrySet, ReplacesOnlyTheEditedElement)
{
    const SetCase &c = GetParam();
    CTclEntry entry(QString::fromUtf8(c.server));
    ASSERT_TRUE(entry.IsList());
    QStringList values = entry.Values();
    entry.Set(c.index, QString::fromUtf8(c.value));
    EXPECT_EQ(entry.Text(), QString::fromUtf8(c.expected));
    while (values.size() <= c.index)
        values << QString();
    values[c.index] = QString::fromUtf8(c.value);
    EXPECT_EQ(split(entry.Text()), values);
    EXPECT_EQ(entry.Values(), values);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, EntrySet,
    testing::Values(SetCase{"COM4 x 19200 7 noparity onestopbit 12345", 2, "38400",
                            "COM4 x 38400 7 noparity onestopbit 12345"},
                    SetCase{"  a   {b c}\t\"d e\"  ", 1, "z", "  a   z\t\"d e\"  "},
                    SetCase{"a {b c} \"d e\" f", 2, "new value", "a {b c} {new value} f"},
                    SetCase{"extra {x.ses} u p more", 2, "u2", "extra {x.ses} u2 p more"},
                    SetCase{"a b", 4, "e", "a b {} {} e"},
                    SetCase{"a b ", 2, "c", "a b c"},
                    SetCase{"", 0, "only", "only"},
                    SetCase{"a {} c", 1, "{", "a \\{ c"},
                    SetCase{"a\\ b c", 1, "d", "a\\ b d"},
                    SetCase{"a b\\\n   c d", 1, "x", "a x d"},
                    SetCase{"\xc3\xa9t\xc3\xa9 {na\xc3\xafve} z", 2, "\xe2\x82\xac", "\xc3\xa9t\xc3\xa9 {na\xc3\xafve} \xe2\x82\xac"},
                    SetCase{"a {b {c d}} e", 1, "b {c x}", "a {b {c x}} e"}));

TEST(TclEntry, SettingTheValueAnElementHoldsKeepsItsSpelling)
{
    CTclEntry entry(QStringLiteral("{7}  \"noparity\" {}"));
    entry.Set(0, QStringLiteral("7"));
    entry.Set(1, QStringLiteral("noparity"));
    entry.Set(2, QString());
    entry.Set(5, QString());
    EXPECT_EQ(entry.Text(), QStringLiteral("{7}  \"noparity\" {}"));
}

TEST(TclEntry, APatchWritesTheEditedElementsAndTheShownOnesBeforeThemThatAreAbsent)
{
    CTclEntry entry(QStringLiteral("Fax  {2100}"));
    entry.Patch({"Fax", "2100", "1", "", ""}, {"Fax", "2100", "1", "PBX02", ""});
    EXPECT_EQ(entry.Text(), QStringLiteral("Fax  {2100} 1 PBX02"));
    CTclEntry unchanged(QStringLiteral("a {}"));
    unchanged.Patch({"a", "", "1"}, {"a", "", "1"});
    EXPECT_EQ(unchanged.Text(), QStringLiteral("a {}"));
}

TEST(TclEntry, RemovingAnElementKeepsTheOthersAsSpelled)
{
    CTclEntry entry(QStringLiteral("{Voicemail}  {Odd App}  Directory"));
    entry.RemoveAt(1);
    EXPECT_EQ(entry.Text(), QStringLiteral("{Voicemail}  Directory"));
    entry.RemoveAt(0);
    EXPECT_EQ(entry.Text(), QStringLiteral("Directory"));
    entry.Append(QString());
    EXPECT_EQ(entry.Text(), QStringLiteral("Directory {}"));
    EXPECT_EQ(entry.Count(), 2);
}

// A bare word may end in a lone backslash, or a backslash-newline, only at
// the end of the list: a blank and another element after it would read as
// one element. Such a word is respelled once something follows it.
TEST(TclEntry, AWordThatCanOnlyEndTheListIsRespelledWhenAnElementFollowsIt)
{
    using E = CTclEntry::Element;
    // The last word may also end in an escaped blank, which no blank after it separates.
    for (const char *text : {"x\\", "a x\\", "a x\\\\\\", "a x\\\n  ", "x\\ ", "a x\\ "}) {
        const QString server = QString::fromUtf8(text);
        CTclEntry entry(server);
        ASSERT_TRUE(entry.IsList()) << text;
        const QStringList values = entry.Values();
        entry.Append(QStringLiteral("2/29"));
        EXPECT_EQ(split(entry.Text()), values + QStringList{"2/29"}) << text;
        EXPECT_EQ(split(CTclEntry::Patched(CTclEntry(server), {E{std::nullopt, "new"}, E{0, values.at(0)}})),
                  (QStringList{"new", values.at(0)}))
            << text;
        if (values.size() > 1) {
            EXPECT_EQ(split(CTclEntry::Patched(CTclEntry(server), {E{1, values.at(1)}, E{0, values.at(0)}})),
                      (QStringList{values.at(1), values.at(0)}))
                << text;
        }
    }
    CTclEntry entry(QStringLiteral("{a  b}  x\\"));
    entry.Append(QStringLiteral("y"));
    EXPECT_EQ(entry.Text(), QStringLiteral("{a  b}  x\\\\ y"));
}

TEST(TclEntry, TextsThatAreNoListAreSaidToBeNone)
{
    for (const char *text : {"{Reception {1 2 3 4}} {Sales {9 10}} {broken", "{a", "\"a", "{a}b", "a {b"}) {
        const CTclEntry entry{QString::fromUtf8(text)};
        EXPECT_FALSE(entry.IsList()) << text;
        EXPECT_EQ(entry.Text(), QString::fromUtf8(text));
        EXPECT_EQ(entry.Count(), 0);
    }
    EXPECT_TRUE(CTclEntry(QStringLiteral("  ")).IsList());
    EXPECT_TRUE(CTclEntry(QStringLiteral("{Sales {9 10}} \\{broken")).IsList());
    // A NUL hides what follows it from the splitter: 12/31 would be lost.
    const QString withNul = QStringLiteral("10 2a") + QChar(0) + QStringLiteral("2y 12/31");
    EXPECT_FALSE(CTclEntry(withNul).IsList());
    EXPECT_EQ(CTclEntry(withNul).Text(), withNul);
}

TEST(TclEntry, APatchedListKeepsTheEntriesItStillHolds)
{
    const CTclEntry server(QStringLiteral("{a 1}  {b 2}\t{c 3}"));
    using E = CTclEntry::Element;
    EXPECT_EQ(CTclEntry::Patched(server, {E{0, "a 1"}, E{1, "b 2"}, E{2, "c 3"}}), server.Text());
    EXPECT_EQ(CTclEntry::Patched(server, {E{0, "a 1"}, E{2, "c 4"}}), QStringLiteral("{a 1}\t{c 4}"));
    EXPECT_EQ(CTclEntry::Patched(server, {E{1, "b 2"}, E{2, "c 3"}, E{std::nullopt, "d"}}),
              QStringLiteral("{b 2}\t{c 3} d"));
    EXPECT_EQ(CTclEntry::Patched(server, {E{2, "c 3"}, E{0, "a 1"}}), QStringLiteral("{c 3} {a 1}"));
    EXPECT_EQ(CTclEntry::Patched(CTclEntry(QStringLiteral("x  \"y z\"")), {E{std::nullopt, "new"}, E{1, "y z"}, E{0, "x"}}),
              QStringLiteral("new \"y z\" x"));
    EXPECT_EQ(CTclEntry::Patched(server, {E{std::nullopt, ""}}), QStringLiteral("{}"));
}

// A list of plain values to hold: the server's elements still wanted stay
// in their places (a repeated one as often as it is wanted), the others
// come at the end in the order wanted.
struct KeptCase {
    const char *name;
    const char *server;
    QStringList wanted;
    bool dropEmpty;
    const char *patched;
};

void PrintTo(const KeptCase &c, std::ostream *out)
{
    *out << c.name;
}

class KeptAndAdded : public testing::TestWithParam<KeptCase> {};

TEST_P(KeptAndAdded, KeepsWhatIsStillWantedInItsPlaceAndAddsTheRest)
{
    const CTclEntry server(QString::fromUtf8(GetParam().server));
    EXPECT_EQ(CTclEntry::Patched(server, CTclEntry::KeptAndAdded(server, GetParam().wanted, GetParam().dropEmpty)),
              QString::fromUtf8(GetParam().patched));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, KeptAndAdded,
    testing::Values(KeptCase{"Unchanged", "a  {b c}\td", {"a", "b c", "d"}, false, "a  {b c}\td"},
                    KeptCase{"OneDroppedOneAdded", "a  {b c}\td", {"d", "a", "e"}, false, "a\td e"},
                    KeptCase{"RepeatedKeptAsOftenAsWanted", "a a b", {"a", "b", "a", "a"}, false, "a a b a"},
                    KeptCase{"RepeatedDroppedPastWhatIsWanted", "a b a", {"b", "a"}, false, "a b"},
                    KeptCase{"EmptyDropped", "{} 12 {}", {"12", "14"}, true, "12 14"},
                    KeptCase{"EmptyKeptWhenWanted", "{} 12", {"", "12"}, false, "{} 12"},
                    KeptCase{"FromNothing", "", {"x y", "z"}, false, "{x y} z"}),
    [](const testing::TestParamInfo<KeptCase> &info) { return std::string(info.param.name); });

} // namespace
