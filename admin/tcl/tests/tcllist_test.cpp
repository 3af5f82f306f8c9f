// The reply-list splitter and the error-reply test, against the real Tcl
// library's list rules.
#include "admin/tcl/tcllist.h"

#include <gtest/gtest.h>

namespace {

// One reply text, and whether IsErrorReply should call it an error; the test checks both the char
// and the QString overloads.
struct ErrorReplyCase {
    const char *text;
    bool isError;
};

class IsErrorReplyTest : public testing::TestWithParam<ErrorReplyCase> {};

TEST_P(IsErrorReplyTest, ErrorIsExactlyALeadingExclamationMark)
{
    EXPECT_EQ(IsErrorReply(GetParam().text), GetParam().isError);
    EXPECT_EQ(IsErrorReply(QString::fromUtf8(GetParam().text)), GetParam().isError);
}

// A lone "!" counts as an error, while an empty text, or a blank before the "!", does not.
INSTANTIATE_TEST_SUITE_P(Replies, IsErrorReplyTest,
                         testing::Values(ErrorReplyCase{"!", true},
                                         ErrorReplyCase{"!ERROR no such box", true},
                                         ErrorReplyCase{"", false}, ErrorReplyCase{" !ERROR", false},
                                         ErrorReplyCase{"101 {a b}", false}));

// The char overload must answer a null pointer as no error.
TEST(IsErrorReplyTest, NullTextIsNoError)
{
    EXPECT_FALSE(IsErrorReply(static_cast<const char *>(nullptr)));
}

TEST(CTclListTest, SplitsByTclRulesWithBracesRemoved)
{
    EXPECT_EQ(CTclList().SplitList(QStringLiteral("&Name1 {John Smith} &Ext 101 {} \"q u\" a\\ b")),
              (QStringList{"&Name1", "John Smith", "&Ext", "101", "", "q u", "a b"}));
}

// A text that is no list is an answer of its own for every reader, never
// the empty list, and the empty text is the empty list for every reader.
TEST(CTclListTest, ATextThatIsNoListIsToldFromTheEmptyList)
{
    // An unclosed brace or quote, text right after a closing brace, and a NUL each make the text
    // no list; "x\0y" checks a NUL inside a single word too.
    const QString noLists[] = {QStringLiteral("a {b c"), QStringLiteral("x \"y"), QStringLiteral("{a}b"),
                               QStringLiteral("PBX01 PBX02 PBX03 {broken"),
                               QStringLiteral("a ") + QChar(0) + QStringLiteral(" b"),
                               QStringLiteral("x") + QChar(0) + QStringLiteral("y")};
    // Every reader, including the byte splitter fed the UTF-8 form, must answer that the text
    // cannot be read.
    for (const QString &text : noLists) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(CTclList().SplitList(text));
        EXPECT_FALSE(CTclList().SplitListToKeys(text));
        EXPECT_FALSE(CTclList().SplitPairs(text));
        EXPECT_FALSE(CTclList().Split(text.toUtf8()));
    }
    // A null string and a text of only blanks must both read as the empty list, not as unreadable.
    for (const QString &empty : {QString(), QStringLiteral("  \n ")}) {
        EXPECT_EQ(CTclList().SplitList(empty), QStringList());
        EXPECT_EQ(CTclList().SplitListToKeys(empty), QSet<QString>());
        EXPECT_EQ(CTclList().SplitPairs(empty), (QHash<QString, QString>()));
        ASSERT_TRUE(CTclList().Split(empty.toUtf8()));
        EXPECT_TRUE(CTclList().Split(empty.toUtf8())->isEmpty());
    }
}

// "101" appears twice, yet the set holds three keys.
TEST(CTclListTest, KeysCollapseDuplicates)
{
    EXPECT_EQ(CTclList().SplitListToKeys(QStringLiteral("101 102 101 {a b}")),
              (QSet<QString>{"101", "102", "a b"}));
}

// COS is named twice, so its 7 is replaced by 8, and the map holds two names.
TEST(CTclListTest, PairsMapNamesToValuesLastOneWins)
{
    const CTclRead<QHash<QString, QString>> map =
        CTclList().SplitPairs(QStringLiteral("COS 7 &Name1 {John Smith} COS 8"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->size(), 2);
    EXPECT_EQ(map->value("COS"), "8");
    EXPECT_EQ(map->value("&Name1"), "John Smith");
}

// Three elements leave "b" without a value, so the text cannot be read as pairs.
TEST(CTclListTest, AnOddCountIsNoPairList)
{
    EXPECT_FALSE(CTclList().SplitPairs(QStringLiteral("a 1 b")));
}

// Non-ASCII elements must come back unchanged after passing through UTF-8.
TEST(CTclListTest, KeepsUtf8Text)
{
    EXPECT_EQ(CTclList().SplitList(QStringLiteral("{Zoë Müller} 日本")),
              (QStringList{QStringLiteral("Zoë Müller"), QStringLiteral("日本")}));
}

// A text of one word is split without the reader; whatever it holds, the
// elements are the reader's own.
TEST(CTclListTest, AOneWordTextSplitsAsTheReaderSplitsIt)
{
    // A lone surrogate has no valid UTF-8 form, so the test asks only that both splitters agree on
    // it.
    const QString loneSurrogate(1, QChar(0xD800));
    // The words hold Tcl's special characters, a vertical tab, a NUL, a lone surrogate, and a word
    // of 2 * 1024 * 1024 characters, so both splitters must meet each of these.
    const QString texts[] = {QStringLiteral("101"),
                             QStringLiteral("$x[clock]"),
                             QStringLiteral("a}b"),
                             QStringLiteral("a{b"),
                             QStringLiteral("a\"b"),
                             QStringLiteral("a\\b"),
                             QStringLiteral("a\vb"),
                             QStringLiteral("日本"),
                             QStringLiteral("x") + QChar(0) + QStringLiteral("y"),
                             QStringLiteral("a") + loneSurrogate,
                             QString(2 * 1024 * 1024, QLatin1Char('w'))};
    for (const QString &text : texts) {
        const CTclRead<QStringList> list = CTclList().SplitList(text);
        const CTclRead<CTclElements> elements = CTclList().Split(text.toUtf8());
        // The two splitters must agree on whether the text is readable before their elements are
        // compared; only the first 20 characters are printed on failure.
        ASSERT_EQ(list.IsReadable(), elements.IsReadable()) << text.left(20).toStdString();
        if (list) {
            EXPECT_TRUE(*list == elements->toStringList()) << text.left(20).toStdString();
        }
    }
}

// A text of bare words between white space is split without the reader;
// the elements are the reader's own, and a text that holds anything the
// reader treats apart goes to the reader.
TEST(CTclListTest, ATextOfBareWordsSplitsAsTheReaderSplitsIt)
{
    // These run from the empty text and every ASCII blank, through texts that need only blanks to
    // split, to texts with braces, quotes, backslashes, a no-break space and surrogates that the
    // splitter must treat apart.
    const QString texts[] = {QString(),
                             QStringLiteral(" \t\n\v\f\r"),
                             QStringLiteral("G000001 G000002 G000003"),
                             QStringLiteral("  a\tb\n\nc \r\n"),
                             QStringLiteral("\va\fb\v"),
                             QStringLiteral("Zoë Müller 日本"),
                             QStringLiteral("a b}c"),
                             QStringLiteral("a {b c} d"),
                             QStringLiteral("a \"b c\" d"),
                             QStringLiteral("a b\\ c"),
                             QStringLiteral("a $b [c]"),
                             QStringLiteral("a\u00a0b c"),
                             QStringLiteral("a ") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral(" b"),
                             QStringLiteral("a ") + QChar(0xDC00) + QStringLiteral(" b")};
    for (const QString &text : texts) {
        const CTclRead<QStringList> list = CTclList().SplitList(text);
        const CTclRead<CTclElements> elements = CTclList().Split(text.toUtf8());
        // The string splitter and the byte splitter must agree on readability first, then on every
        // element.
        ASSERT_EQ(list.IsReadable(), elements.IsReadable()) << text.toStdString();
        if (list) {
            EXPECT_TRUE(*list == elements->toStringList()) << text.toStdString();
        }
    }
}

TEST(CTclListTest, ElementsOutliveTheSplitterAndShareTheirBlock)
{
    CTclElements copy;
    {
        // The read, and the splitter that made it, are gone once this block ends.
        const CTclRead<CTclElements> elements = CTclList().Split("one {two three}");
        ASSERT_TRUE(elements);
        copy = *elements;
    }
    // The copy is read only after the read that filled it has been destroyed, so it must still
    // hold both elements.
    ASSERT_EQ(copy.size(), 2);
    EXPECT_EQ(copy.at(1), "two three");
    EXPECT_EQ(copy.toStringList(), (QStringList{"one", "two three"}));
}

} // namespace
