// The IVR host list text: the server's spelling kept for plain values,
// trailing empty values left out, hosts without a session file dropped, and
// any value carried through intact.
#include "admin/config/records/ivrhostlist.h"

#include <gtest/gtest.h>

namespace {

// Each host is a sublist of host, session file, user id and password. Record is numbered from 1,
// and a missing element reads empty. A fifth element does not shift the four fields.
TEST(IvrHostList, ReadsTheFourValuesOfEachHost)
{
    CIvrHostList list;
    list.Parse(QStringLiteral("{mainframe {host.ses} ivr secret} {billing {billing.ses}} {x y z w extra}"));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Record(1).host, "mainframe");
    EXPECT_EQ(list.Record(1).sessionFile, "host.ses");
    EXPECT_EQ(list.Record(1).userId, "ivr");
    EXPECT_EQ(list.Record(1).password, "secret");
    EXPECT_EQ(list.Record(2).userId, "");
    EXPECT_EQ(list.Record(3).password, "w");
}

// An empty user id is written as {} when a password follows, and trailing empty values are left
// out. A host without a host name or session file is dropped, giving empty text.
TEST(IvrHostList, WritesEachHostAsTheServerKeepsIt)
{
    const struct {
        IvrHostRecord record;
        const char *text;
    } cases[] = {
        {{"mainframe", "host.ses", "ivr", "secret"}, "{mainframe {host.ses} ivr secret}"},
        {{"h", "s.ses", "", "pw"}, "{h {s.ses} {} pw}"},
        {{"h", "s.ses", "", ""}, "{h {s.ses}}"},
        {{"h", "s.ses", "u", ""}, "{h {s.ses} u}"},
        {{"h", "", "u", "p"}, ""},
        {{"", "s.ses", "u", "p"}, ""},
    };
    for (const auto &c : cases) {
        CIvrHostList list;
        list.Append(c.record);
        EXPECT_EQ(list.Format(), c.text);
    }
}

TEST(IvrHostList, PlainTextsComeBackByteForByte)
{
    const QString text = QStringLiteral("{mainframe {host.ses} ivr secret} {billing {billing.ses}}");
    CIvrHostList list;
    list.Parse(text);
    EXPECT_EQ(list.Format(), text);
}

TEST(IvrHostList, UnchangedHostsKeepTheServersSpelling)
{
    // The doubled blank between hosts, billing's explicit {} {} and {bare}, which has no session
    // file, are all kept while no field is edited.
    const QString text = QStringLiteral("{mainframe {host.ses} ivr secret}  {billing {billing.ses} {} {}} {bare}");
    const struct {
        int changed; // the host whose user id is typed, or 0
        const char *written;
    } cases[] = {
        {0, "{mainframe {host.ses} ivr secret}  {billing {billing.ses} {} {}} {bare}"},
        {1, "{mainframe {host.ses} root secret}  {billing {billing.ses} {} {}} {bare}"},
        {2, "{mainframe {host.ses} ivr secret}  {billing {billing.ses} root {}} {bare}"},
    };
    for (const auto &c : cases) {
        CIvrHostList list;
        list.Parse(text);
        // Typing a user id rewrites only that element of that host; billing's {} password and the
        // spacing elsewhere stay as read.
        if (c.changed)
            list.Record(c.changed).userId = QStringLiteral("root");
        EXPECT_EQ(list.Format(), QString::fromUtf8(c.written)) << c.changed;
    }
}

TEST(IvrHostList, ValuesWithBlanksBracesAndBackslashesComeBackAsTheyWere)
{
    CIvrHostList list;
    // Braces, blanks, a trailing backslash and brackets each need quoting in a Tcl list; writing
    // them and parsing the result proves nothing changes.
    list.Append({"a{b", "C:\\ses files\\x.ses", "u}", "p w\\"});
    list.Append({"h2", "{odd", "", "[exit]"});
    CIvrHostList read;
    read.Parse(list.Format());
    ASSERT_EQ(read.Count(), 2);
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(read.Record(n).host, list.Record(n).host);
        EXPECT_EQ(read.Record(n).sessionFile, list.Record(n).sessionFile);
        EXPECT_EQ(read.Record(n).userId, list.Record(n).userId);
        EXPECT_EQ(read.Record(n).password, list.Record(n).password);
    }
}

TEST(IvrHostList, AnEditKeepsTheElementsAfterThePassword)
{
    CIvrHostList list;
    // "more" sits after the password; the record has no field for it, yet the edit keeps it.
    list.Parse(QStringLiteral("{extra {x.ses} u p more}"));
    list.Record(1).userId = QStringLiteral("u2");
    EXPECT_EQ(list.Format(), QStringLiteral("{extra {x.ses} u2 p more}"));
}

TEST(IvrHostList, ATextThatIsNoListIsUnreadableAndGoesBackAsItIs)
{
    // The final sublist opens a brace it never closes, so the whole text fails to parse.
    const QString broken = QStringLiteral("{mainframe {host.ses}} {broken");
    CIvrHostList list;
    list.Parse(broken);
    EXPECT_FALSE(list.IsReadable());
    EXPECT_EQ(list.Count(), 0);
    // The appended host is ignored by Format while the list is unreadable.
    list.Append({QStringLiteral("h"), QStringLiteral("s.ses"), QString(), QString()});
    EXPECT_EQ(list.Format(), broken);
}

TEST(IvrHostList, FindsOtherHostsOfTheSameName)
{
    CIvrHostList list;
    list.Parse(QStringLiteral("{a {s}} {b {s}}"));
    // HasHost(name, n) looks for the name in any record other than record n, and an n of 0
    // excludes none. So only HasHost("a", 1), which skips the one "a", is false.
    EXPECT_TRUE(list.HasHost("a", 0));
    EXPECT_TRUE(list.HasHost("a", 2));
    EXPECT_FALSE(list.HasHost("a", 1));
    EXPECT_FALSE(list.HasHost("c", 0));
}

} // namespace
