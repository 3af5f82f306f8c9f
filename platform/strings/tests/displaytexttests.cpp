// The bound on what a widget shows of a text from outside: short texts as
// they are, long ones cut with their full length, surrogate pairs whole.
#include "platform/strings/displaytext.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    QString text;
    qsizetype longest;
    QString shown;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units

class DisplayBound : public testing::TestWithParam<Case> {};

TEST_P(DisplayBound, ShowsWhatFitsAndSaysHowLongTheWholeIs)
{
    EXPECT_EQ(DisplayText::Bounded(GetParam().text, GetParam().longest), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DisplayBound,
    testing::Values(
        Case{"empty", QString(), DisplayText::kLongest, QString()},
        Case{"just at the bound", QString(300, 'a'), DisplayText::kLongest, QString(300, 'a')},
        Case{"one over", QString(301, 'a'), DisplayText::kLongest,
             QString(300, 'a') + QStringLiteral("… (301 characters)")},
        Case{"a 2 MB word", QString(2 * 1024 * 1024, 'w'), DisplayText::kLongest,
             QString(300, 'w') + QStringLiteral("… (2097152 characters)")},
        Case{"a bound of its own", QStringLiteral("abcdef"), 4, QStringLiteral("abcd… (6 characters)")},
        Case{"a pair of surrogates at the cut", QString(299, 'a') + kSmile + QString(10, 'a'),
             DisplayText::kLongest, QString(299, 'a') + QStringLiteral("… (311 characters)")}));

} // namespace
