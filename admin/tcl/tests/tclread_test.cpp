// The readers' answer: a value, or a text that cannot be read with what is
// wrong with it, never the one taken for the other; numbers read as Tcl
// reads a whole number and never wrapped; lists read an entry at a time.
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/tcl/tclread.h"
#include "admin/tcl/tclrows.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

// An empty text is a readable empty list, while "a {b" has an unbalanced brace and is unreadable;
// the unreadable answer keeps the whole text as given and reports the fault on that text itself.
TEST(TclRead, AValueAndATextThatCannotBeReadAreToldApart)
{
    const CTclRead<QStringList> empty = CTclList().SplitList(QString());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());

    const CTclRead<QStringList> broken = CTclList().SplitList(QStringLiteral("a {b"));
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.Unreadable().Text(), "a {b");
    EXPECT_TRUE(broken.Unreadable().IsNotAList());
    EXPECT_TRUE(broken.Unreadable().IsWhole());
}

// There is no default to fall back on: reading the value of a text that
// could not be read stops the program instead of handing on a value.
TEST(TclReadDeathTest, ReadingPastATextThatCannotBeReadStops)
{
    const CTclRead<QStringList> broken = CTclList().SplitList(QStringLiteral("{broken"));
    // EXPECT_DEATH matches its pattern against what the dying process writes. Dereferencing an
    // unreadable list has to stop with "cannot be read", and an unreadable number has to stop with
    // a message that quotes its text, "twelve".
    EXPECT_DEATH((void)broken->size(), "cannot be read");
    EXPECT_DEATH((void)*ReadTclNumber(QStringView(u"twelve")), "twelve");
}

TEST(TclRead, EachShapeSaysWhatIsWrongWithTheText)
{
    // Three words make a valid list but an odd count for key-value pairs. The fault is therefore
    // OddPairs and not IsNotAList, which is kept for text that fails to split at all.
    const CTclRead<QHash<QString, QString>> odd = CTclList().SplitPairs(QStringLiteral("a 1 b"));
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.Unreadable().Fault(), TclFault::OddPairs());
    EXPECT_FALSE(odd.Unreadable().IsNotAList());
    EXPECT_EQ(odd.Unreadable().Text(), "a 1 b");

    // "clerk" splits to one element where the record needs two. A matching record compares equal
    // to a plain QStringList.
    const CTclRead<QStringList> shortRecord = CTclList().SplitRecord(QStringLiteral("clerk"), 2);
    ASSERT_FALSE(shortRecord);
    EXPECT_EQ(shortRecord.Unreadable().Fault(), TclFault::TooFewElements(2));
    EXPECT_EQ(CTclList().SplitRecord(QStringLiteral("clerk 5"), 2), (QStringList{"clerk", "5"}));
    // Even with zero elements required, "{x" is reported as not a list: the list has to split
    // before its element count is checked.
    EXPECT_TRUE(CTclList().SplitRecord(QStringLiteral("{x"), 0).Unreadable().IsNotAList());
}

TEST(TclRead, APartIsNamedWithinWhatHoldsIt)
{
    // Each In() wraps the part named so far from outside. "element 2" named within "entry 3" reads
    // "element 2 of entry 3".
    const CUnreadable value(QStringLiteral("x"), TclFault::NotANumber());
    EXPECT_EQ(value.In(QStringLiteral("element 2")).In(QStringLiteral("entry 3")).Part(),
              "element 2 of entry 3");
    // OfField keeps the whole record as its text and moves the inner value into the fault, set in
    // braces after the field's name.
    const CUnreadable field =
        CUnreadable::OfField(QStringLiteral("Port 1 p_cnt_in x"), QStringLiteral("p_cnt_in"), value);
    EXPECT_EQ(field.Text(), "Port 1 p_cnt_in x");
    EXPECT_EQ(field.Fault(), "holds p_cnt_in {x}, which is not a number");
    // A 1000-character value would make the fault message huge, so the quoted value must be
    // shortened until the fault stays under 100 characters.
    const CUnreadable huge = CUnreadable::OfField(QStringLiteral("r"), QStringLiteral("n"),
                                                  CUnreadable(QString(1000, u'y'), TclFault::NotANumber()));
    EXPECT_LT(huge.Fault().size(), 100);
}

// value is compared only when readable is true; unreadable cases put 0 there.
struct NumberCase {
    const char *text;
    bool readable;
    qint64 value;
};

// Lets gtest show each case by its text in failure messages instead of by its raw bytes.
void PrintTo(const NumberCase &c, std::ostream *out)
{
    *out << '"' << c.text << '"';
}

class TclNumber : public testing::TestWithParam<NumberCase> {};

// The QString and the byte-view overloads must agree on every case. An unreadable text must come
// back unchanged with the NotANumber fault.
TEST_P(TclNumber, ReadsAWholeDecimalNumberOrNothing)
{
    const NumberCase &c = GetParam();
    const CTclRead<qint64> fromText = ReadTclNumber(QString::fromUtf8(c.text));
    const CTclRead<qint64> fromBytes = ReadTclNumber(QByteArrayView(c.text));
    ASSERT_EQ(fromText.IsReadable(), c.readable);
    ASSERT_EQ(fromBytes.IsReadable(), c.readable);
    if (c.readable) {
        EXPECT_EQ(*fromText, c.value);
        EXPECT_EQ(*fromBytes, c.value);
    } else {
        EXPECT_EQ(fromText.Unreadable().Text(), QString::fromUtf8(c.text));
        EXPECT_EQ(fromText.Unreadable().Fault(), TclFault::NotANumber());
    }
}

// Whitespace around the number is accepted, and a sign is accepted once. Fractions, hex, braces,
// embedded spaces and fullwidth digits are refused. qint64's maximum reads, but one past it is
// refused and not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Texts, TclNumber,
    testing::Values(NumberCase{"12", true, 12}, NumberCase{" 12\t", true, 12}, NumberCase{"+3", true, 3},
                    NumberCase{"-4", true, -4}, NumberCase{"0", true, 0},
                    NumberCase{"9223372036854775807", true, std::numeric_limits<qint64>::max()},
                    NumberCase{"", false, 0}, NumberCase{"  ", false, 0}, NumberCase{"x", false, 0},
                    NumberCase{"1x", false, 0}, NumberCase{"1 2", false, 0}, NumberCase{"1.5", false, 0},
                    NumberCase{"+-1", false, 0}, NumberCase{"+", false, 0}, NumberCase{"0x10", false, 0},
                    NumberCase{"9223372036854775808", false, 0}, NumberCase{"{12}", false, 0},
                    NumberCase{"１２", false, 0}));

TEST(TclNumber, ANumberBeyondItsTypeIsNeverWrapped)
{
    // These two values are the exact qint32 bounds and must both read.
    EXPECT_EQ(ReadTclInt32(QStringView(u"2147483647")), 2147483647);
    EXPECT_EQ(ReadTclInt32(QStringView(u"-2147483648")), std::numeric_limits<qint32>::min());
    // 4294967397 is 2^32 + 101, so wrapping it modulo 2^32 would yield 101. The read must fail
    // with an OutOfRange fault that names the int32 bounds.
    const CTclRead<qint32> beyond = ReadTclInt32(QStringView(u"4294967397"));
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.Unreadable().Fault(), TclFault::OutOfRange(-2147483648LL, 2147483647LL));
    EXPECT_EQ(ReadTclUInt32(QStringView(u"4294967295")), 4294967295U);
    // -1 must not wrap to 4294967295 in the unsigned reader. 2147483648 (2^31) must also fail in
    // the byte form.
    EXPECT_FALSE(ReadTclUInt32(QStringView(u"-1")));
    EXPECT_FALSE(ReadTclInt32(QByteArrayView("2147483648")));
}

TEST(TclRows, ReadsEachEntryAndNamesThoseItCannotRead)
{
    // The entry index that ReadTclRows passes is ignored; only the entry's text is read.
    const auto number = [](const QString &entry, qsizetype) { return ReadTclInt32(entry); };
    // "{4 5}" is a single list entry whose text "4 5" is not a number. Entries are counted from 1,
    // so "x" is entry 2 and "{4 5}" is entry 4. Readable entries keep their order, and IsWhole
    // turns false once any entry is skipped.
    const CTclRead<CTclRows<qint32>> rows = ReadTclRows<qint32>(QStringLiteral("1 x 3 {4 5} 6"), number);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->rows, (QList<qint32>{1, 3, 6}));
    ASSERT_EQ(rows->unreadable.size(), 2);
    EXPECT_EQ(rows->unreadable[0].Part(), "entry 2");
    EXPECT_EQ(rows->unreadable[0].Text(), "x");
    EXPECT_EQ(rows->unreadable[1].Part(), "entry 4");
    EXPECT_EQ(rows->unreadable[1].Text(), "4 5");
    EXPECT_FALSE(rows->IsWhole());

    // An empty text gives no rows and no unreadable entries, which still counts as whole.
    const CTclRead<CTclRows<qint32>> none = ReadTclRows<qint32>(QString(), number);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->rows.isEmpty());
    EXPECT_TRUE(none->IsWhole());

    // A text that does not split as a list fails the whole read instead of giving partial rows.
    const CTclRead<CTclRows<qint32>> noList = ReadTclRows<qint32>(QStringLiteral("1 {2"), number);
    ASSERT_FALSE(noList);
    EXPECT_TRUE(noList.Unreadable().IsNotAList());
}

} // namespace
