// Reading the list reply: values of every shape come out exactly as the
// server sent them, whether the reply is read in place or by the Tcl
// splitter, and elements that are not records are counted, not half-read.
#include "admin/useragents/useragentarray.h"

#include "admin/tcl/tclword.h"

#include <gtest/gtest.h>

namespace {

// One record as the server would quote it.
QByteArray record(long number, long cos, const QString &comment, const QString &name1 = {},
                  const QString &name2 = {}, const QString &ext = {})
{
    // The header is {number parent 1 -1 0}, followed by the four names and their pairs, each value
    // quoted as a Tcl word.
    const QStringList fields = {QStringLiteral("{%1 %2 1 -1 0}").arg(number).arg(cos),
                                QStringLiteral("{&Comment &Name1 &Name2 &Ext}"),
                                QStringLiteral("&Comment"),
                                TclWord(comment),
                                QStringLiteral("&Name1"),
                                TclWord(name1),
                                QStringLiteral("&Name2"),
                                TclWord(name2),
                                QStringLiteral("&Ext"),
                                TclWord(ext)};
    // The joined record is quoted once more, so it forms a single element of the list reply.
    return TclWord(fields.join(QLatin1Char(' '))).toUtf8();
}

TEST(UserAgentArray, ValuesOfEveryShapeArriveAsSent)
{
    const QString values[] = {
        QStringLiteral("plain"),       QStringLiteral("a } b"),          QStringLiteral("open { only"),
        QStringLiteral("[exec rm x]"), QStringLiteral("$x and $y"),      QStringLiteral("ends in \\"),
        QStringLiteral("\"quoted\""),  QStringLiteral("Zoë Ærøskøbing"), QStringLiteral(""),
        QStringLiteral("two  blanks"), QStringLiteral("{braced}"),
    };
    for (const QString &value : values) {
        // Each value is tried alone and after a plain record. A value's quoting must then neither
        // throw off where the next record starts nor be thrown off by the one before.
        for (bool withPlainNeighbour : {false, true}) {
            // The value fills the comment, Name1 and the extension, with Lee as Name2.
            QByteArray reply = record(101, 20, value, value, QStringLiteral("Lee"), value);
            if (withPlainNeighbour)
                reply = record(100, 20, QStringLiteral("x")) + ' ' + reply;
            CUserAgentArray array;
            const CTclRead<CUserAgentArray::FillResult> result = array.FillFromReply(reply);
            ASSERT_TRUE(result);
            ASSERT_EQ(result->malformed, 0) << reply.constData();
            ASSERT_EQ(array.GetSize(), withPlainNeighbour ? 2 : 1);
            const int i = array.GetSize() - 1;
            EXPECT_EQ(array.GetNumber(i), 101);
            EXPECT_EQ(array.GetParent(i), 20);
            EXPECT_EQ(array.GetComment(i), value) << reply.constData();
            EXPECT_EQ(array.GetExtension(i), value);
            // The name joins Name1 and Name2 with one blank, so the empty value gives " Lee".
            EXPECT_EQ(array.GetName(i), value + QStringLiteral(" Lee"));
        }
    }
}

TEST(UserAgentArray, LeavesOutTopsAndRefusedBoxesButKeepsTheMailboxRoot)
{
    // The predicate refuses box 102, which must then be left out.
    CUserAgentArray array([](long number) { return number != 102; });
    // 0x40000001 is above the high mark with no parent and is left out. 0x7fffffff is kept, and so
    // is 0x40000000, which sits at the mark and not above it.
    const QByteArray reply = record(101, 20, "a") + ' ' + record(102, 20, "b") + ' ' +
                             record(0x40000001, -1, "top") + ' ' + record(0x7fffffff, -1, "root") + ' ' +
                             record(0x40000000, -1, "at the mark");
    EXPECT_EQ(array.FillFromReply(reply)->malformed, 0);
    ASSERT_EQ(array.GetSize(), 3);
    // Kept records stay in the order of the reply.
    EXPECT_EQ(array.GetNumber(0), 101);
    EXPECT_EQ(array.GetNumber(1), 0x7fffffff);
    EXPECT_EQ(array.GetNumber(2), 0x40000000);
}

TEST(UserAgentArray, CountsElementsThatAreNotRecords)
{
    struct Case {
        const char *element;
    } const cases[] = {
        {"{4294967397 20 1 -1 0} {}"},   // number beyond 32 bits
        {"{101 20 1 -1} {}"},            // four header numbers
        {"{101 x 1 -1 0} {}"},           // parent not a number
        {"{101 20 1 -1 0} {} &Comment"}, // odd pairs
        {"{101 20 1 -1 0}"},             // no names
        {"{101 20 1 -1 0} {} &Comment {unbalanced"},
    };
    for (const Case &c : cases) {
        CUserAgentArray array;
        // Each bad element follows one good record, so it is entry 2, and the good record must
        // still be kept.
        const QByteArray reply = record(7, 20, "ok") + ' ' + TclWord(QByteArray(c.element));
        const CTclRead<CUserAgentArray::FillResult> result = array.FillFromReply(reply);
        ASSERT_TRUE(result) << c.element;
        EXPECT_EQ(result->malformed, 1) << c.element;
        ASSERT_TRUE(result->firstMalformed);
        EXPECT_EQ(result->firstMalformed->Text(), QString::fromUtf8(c.element));
        EXPECT_EQ(result->firstMalformed->Part(), "entry 2");
        ASSERT_EQ(array.GetSize(), 1) << c.element;
        EXPECT_EQ(array.GetNumber(0), 7);
    }
}

// A reply that is no list is no list of boxes at all, least of all an empty
// one: it cannot be read, and the boxes listed before stay.
TEST(UserAgentArray, AReplyThatIsNoListCannotBeReadAndKeepsTheBoxes)
{
    CUserAgentArray array;
    ASSERT_TRUE(array.FillFromReply(record(7, 20, "ok")));
    // The third input is three bytes with a NUL in the middle; giving the size keeps the NUL
    // inside the array.
    for (const QByteArray broken : {QByteArray("{unbalanced"), QByteArray("a \"b"), QByteArray("x\0y", 3)}) {
        const CTclRead<CUserAgentArray::FillResult> result = array.FillFromReply(broken);
        ASSERT_FALSE(result) << broken.constData();
        EXPECT_TRUE(result.Unreadable().IsNotAList());
        ASSERT_EQ(array.GetSize(), 1);
        EXPECT_EQ(array.GetNumber(0), 7);
    }
    // An empty reply is an empty list, which reads fine and empties the array.
    const CTclRead<CUserAgentArray::FillResult> empty = array.FillFromReply(QByteArray());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(array.IsEmpty());
}

} // namespace
