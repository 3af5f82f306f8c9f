// The application's range-list reader: what it accepts, what it refuses and
// that a wide range stays one interval.
#include "admin/uatools/ranges/rangelist.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Interval = CRangeList::Interval;

// Each case pairs a text the parser must accept with the exact list of intervals it must yield,
// sorted and merged, so a case also checks how the parser orders and joins what it reads.
struct AcceptedListCase {
    const char *text;
    QList<Interval> intervals;
};

class RangeListAccepts : public testing::TestWithParam<AcceptedListCase> {};

TEST_P(RangeListAccepts, ReadsTheIntervals)
{
    const std::optional<CRangeList> list = CRangeList::Parse(QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(list.has_value()) << GetParam().text;
    EXPECT_EQ(list->Intervals(), GetParam().intervals);
}

// The cases show that commas, spaces, tabs and line breaks all separate items, and repeated
// separators count as one. Spaces may stand on either side of a dash. Intervals come back sorted,
// and touching ones are joined: "1-2 3-4" gives the single interval 1-4, and the nine shuffled
// singles 1 to 9 collapse to 1-9. The largest accepted value, 4294967295, is read as a single
// number.
INSTANTIATE_TEST_SUITE_P(
    Texts, RangeListAccepts,
    testing::Values(AcceptedListCase{"100", {{100, 100}}}, AcceptedListCase{"1,,2", {{1, 2}}},
                    AcceptedListCase{"100-199, 205 300-310", {{100, 199}, {205, 205}, {300, 310}}},
                    AcceptedListCase{"1 - 3", {{1, 3}}}, AcceptedListCase{"1 -3", {{1, 3}}},
                    AcceptedListCase{"5-5", {{5, 5}}}, AcceptedListCase{"0-0", {{0, 0}}},
                    AcceptedListCase{"1-2 3-4", {{1, 4}}}, AcceptedListCase{"1-2,7", {{1, 2}, {7, 7}}},
                    AcceptedListCase{"7 1-5 3", {{1, 5}, {7, 7}}},
                    AcceptedListCase{"9 5 3 7 4 1 8 2 6", {{1, 9}}},
                    AcceptedListCase{"20-30 1 10-12 5-19 40", {{1, 1}, {5, 30}, {40, 40}}},
                    AcceptedListCase{"\t10\r\n20 ", {{10, 10}, {20, 20}}},
                    AcceptedListCase{"4294967295", {{4294967295u, 4294967295u}}}));

// Each text must give no list at all rather than a partial one: empty or separator-only input,
// letters or other marks inside a number, a dash with no number on one side, a doubled or second
// dash, a reversed range such as 9-3, a value one past 4294967295, and a non-ASCII character.
class RangeListRefuses : public testing::TestWithParam<const char *> {};

TEST_P(RangeListRefuses, GivesNothing)
{
    EXPECT_FALSE(CRangeList::Parse(QString::fromUtf8(GetParam())).has_value()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Texts, RangeListRefuses,
                         testing::Values("", " ,\t", "12a", "1.5", "1/2", "-5", "5-", "1--2", "1-5-9", "9-3",
                                         "5-0", "4294967296", "99999999999999999999", "1 - - 2", "\xc3\xa9"));

// A range of two billion numbers must be held as one interval, so Count and Contains work from the
// interval's bounds rather than from one entry per number.
TEST(RangeList, KeepsAWideRangeAsOneInterval)
{
    const std::optional<CRangeList> list = CRangeList::Parse(QStringLiteral("1-2000000000"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->Intervals().size(), 1);
    // Count is inclusive: 2000000000 - 1 + 1 = 2000000000.
    EXPECT_EQ(list->Count(), 2000000000u);
    EXPECT_TRUE(list->Contains(1));
    EXPECT_TRUE(list->Contains(2000000000));
    EXPECT_FALSE(list->Contains(0));
    EXPECT_FALSE(list->Contains(2000000001));
}

TEST(RangeList, ContainsOnlyItsNumbers)
{
    const CRangeList list = *CRangeList::Parse(QStringLiteral("100-199 205 300-310"));
    for (int64_t n : {100, 150, 199, 205, 300, 310})
        EXPECT_TRUE(list.Contains(n)) << n;
    // Contains takes a 64-bit argument, so negatives and 2^40 are asked too. They must be answered
    // false rather than being wrapped into range.
    for (int64_t n : std::initializer_list<int64_t>{-1, 0, 99, 200, 204, 206, 299, 311, int64_t(1) << 40})
        EXPECT_FALSE(list.Contains(n)) << n;
    // Count adds the inclusive lengths: 100 for 100-199, 1 for 205 and 11 for 300-310.
    EXPECT_EQ(list.Count(), 100u + 1u + 11u);
}

TEST(RangeList, FindsTheFirstNumberItDoesNotHoldFromANumberUp)
{
    const CRangeList list = *CRangeList::Parse(QStringLiteral("100-199 205 300-4294967295"));
    // A number outside every interval comes back unchanged. A number inside an interval gives that
    // interval's end plus one, so 150 gives 200. Because the last interval ends at 4294967295, 300
    // gives 4294967296, which fits only because the result is 64-bit.
    const std::vector<std::pair<uint64_t, uint64_t>> cases{
        {0, 0}, {99, 99}, {100, 200}, {150, 200}, {199, 200}, {200, 200},
        {205, 206}, {299, 299}, {300, 4294967296u}, {4294967296u, 4294967296u}};
    for (const auto &[from, expected] : cases)
        EXPECT_EQ(list.FirstNotContainedFrom(from), expected) << from;
    // An empty list holds nothing, so the starting number itself is the answer.
    EXPECT_EQ(CRangeList().FirstNotContainedFrom(7), 7u);
}

TEST(RangeList, MergesOverlappingAndAdjacentIntervals)
{
    CRangeList list;
    list.Add(Interval{10, 20});
    list.Add(Interval{30, 40});
    // 21-29 neither overlaps 10-20 nor 30-40 but touches both, and adding it must still join all
    // three into 10-40.
    list.Add(Interval{21, 29});
    EXPECT_EQ(list.Intervals(), (QList<Interval>{{10, 40}}));
    list.Add(Interval{0, 4294967295u});
    EXPECT_EQ(list.Intervals(), (QList<Interval>{{0, 4294967295u}}));
    // The whole 32-bit range holds 2^32 numbers, one more than a 32-bit count could hold.
    EXPECT_EQ(list.Count(), uint64_t(1) << 32);
}

TEST(RangeList, IntersectsWithAnotherList)
{
    const CRangeList allowed = *CRangeList::Parse(QStringLiteral("100-199 300"));
    const CRangeList asked = *CRangeList::Parse(QStringLiteral("150-350"));
    // 150-350 against 100-199 and 300 keeps only 150-199 and the single 300.
    EXPECT_EQ(asked.Intersected(allowed).Intervals(), (QList<Interval>{{150, 199}, {300, 300}}));
    EXPECT_TRUE(asked.Intersected(CRangeList()).IsEmpty());
}

TEST(RangeList, ContainsAllOfAnotherListOnlyWhenEveryIntervalFits)
{
    const CRangeList allowed = *CRangeList::Parse(QStringLiteral("100-199 300 400-4294967295"));
    auto contains = [&allowed](const char *text) {
        return allowed.ContainsAll(*CRangeList::Parse(QString::fromUtf8(text)));
    };
    EXPECT_TRUE(contains("100-199"));
    EXPECT_TRUE(contains("150 300 100"));
    EXPECT_TRUE(contains("400-4294967295"));
    EXPECT_FALSE(contains("99"));
    // Fails although 199 is allowed, because every number of each asked interval must be covered;
    // 100-300 likewise crosses the gap 200-299.
    EXPECT_FALSE(contains("199-200"));
    EXPECT_FALSE(contains("100-300"));
    EXPECT_FALSE(contains("301"));
    EXPECT_FALSE(contains("0-4294967295"));
    // An empty list is contained in any list, but an empty list contains no list that holds a
    // number.
    EXPECT_TRUE(allowed.ContainsAll(CRangeList()));
    EXPECT_FALSE(CRangeList().ContainsAll(*CRangeList::Parse(QStringLiteral("1"))));
}

TEST(RangeList, FormatsAsATextItReadsBack)
{
    const CRangeList list = *CRangeList::Parse(QStringLiteral("7, 3 1-2 10-2000000000"));
    // Format writes the sorted, merged intervals, with a single number written without a dash.
    // Each item is followed by a space, the last one too, and the text parses back to an equal
    // list.
    EXPECT_EQ(list.Format(), QStringLiteral("1-3 7 10-2000000000 "));
    EXPECT_EQ(*CRangeList::Parse(list.Format()), list);
    EXPECT_EQ(CRangeList().Format(), QString());
}

} // namespace
