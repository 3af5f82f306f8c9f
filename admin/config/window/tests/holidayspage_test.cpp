// The Holidays page in the configuration window: picking dates, adding and
// removing holidays of both kinds, the valid range, and the `holidays` line
// of the write-back.
#include "admin/config/window/configholidayspropage.h"
#include "admin/config/window/configivrhostspropage.h"
#include "admin/config/window/tests/configpagestestbase.h"
#include "admin/tcl/tcllist.h"

#include "admin/widgets/spreadsheetex.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTableView>

namespace {

// Fixture with two helpers over ConfigPagesTestBase: rows() reads the page grid's first column as
// text, and button() fetches a page control by its dialog id.
class HolidaysPageTest : public ConfigPagesTestBase {
protected:
    QStringList rows(CConfigHolidaysPropPage *page)
    {
        QStringList texts;
        // Rows are counted from 1 up to and including rowCount, the counting cellText takes here.
        // A yearly holiday reads with a trailing "+" and a fixed date without one, as the
        // expectations below show.
        for (int row = 1; row <= page->Grid()->rowCount(); ++row)
            texts << cellText(page->Grid(), 1, row);
        return texts;
    }
    QWidget *button(CConfigHolidaysPropPage *page, int id) { return page->GetDlgItem(id); }
};

TEST_F(HolidaysPageTest, AddsFixedAndYearlyHolidaysAndWritesThemBackInOrder)
{
    // The value holds two yearly words (12/25, 7/4) and one fixed date of 2003. The server's order
    // is not the display order, since the rows come out sorted by date.
    openSheet(QStringLiteral("var holidays {12/25 1/1/2003 7/4}"));
    auto *page = showPage<CConfigHolidaysPropPage>();
    // Yearly words are shown as days of the picker's year, so picking a 2003 date gives every
    // yearly row a 2003 weekday.
    page->Picker()->setDate(QDate(2003, 6, 1));
    EXPECT_EQ(page->ShownYear(), 2003);
    EXPECT_EQ(rows(page), (QStringList{"Wednesday, January 1, 2003", "Friday, July 4, 2003+",
                                       "Thursday, December 25, 2003+"}));
    screenshot(QStringLiteral("config-holidays"));

    page->Picker()->setDate(QDate(2004, 12, 24));
    m_boxes->answer(IDNO); // a fixed date of 2004 only
    // The answer queued above is taken by the question this click raises.
    click(button(page, CConfigHolidaysPropPage::IDC_HOLIDAY_ADD));
    EXPECT_EQ(page->ShownYear(), 2004);
    // Once the picked day is listed, Add is off and Remove is on.
    EXPECT_FALSE(button(page, CConfigHolidaysPropPage::IDC_HOLIDAY_ADD)->isEnabled());
    EXPECT_TRUE(button(page, CConfigHolidaysPropPage::IDC_HOLIDAY_REMOVE)->isEnabled());
    page->Picker()->setDate(QDate(2004, 3, 17));
    m_boxes->answer(IDYES); // every year
    click(button(page, CConfigHolidaysPropPage::IDC_HOLIDAY_ADD));
    // In 2004 the yearly words get 2004 weekdays and the fixed 1/1/2003 drops out, because a fixed
    // date is listed only in its own year. 12/24 has no "+" and 3/17 has one.
    EXPECT_EQ(rows(page), (QStringList{"Wednesday, March 17, 2004+", "Sunday, July 4, 2004+",
                                       "Friday, December 24, 2004", "Saturday, December 25, 2004+"}));
    // first() is the question from the first Add; the second Add asked it again.
    EXPECT_TRUE(
        m_boxes->texts().first().startsWith("Do you want to set this date automatically for every year?"));

    // The server's words as it holds them, then the new holidays, fixed dates first.
    apply();
    // The three original words keep their spelling and order. The new 12/24/2004 follows as a
    // fixed date with its year, and 3/17 follows as a yearly word with no year.
    EXPECT_TRUE(batch().contains(setLine("holidays", "{12/25 1/1/2003 7/4 12/24/2004 3/17}")))
        << batch().toStdString();
}

TEST_F(HolidaysPageTest, PickingADayInTheCalendarAsksToAddIt)
{
    openSheet(QStringLiteral("var holidays {}"));
    auto *page = showPage<CConfigHolidaysPropPage>();
    // Moves the calendar to August 2030 before a day in that month is selected.
    page->Picker()->setDate(QDate(2030, 8, 1));
    QCalendarWidget *calendar = page->Picker()->calendarWidget();
    calendar->setSelectedDate(QDate(2030, 8, 15));
    // No makes the day picked in the calendar a fixed date.
    m_boxes->answer(IDNO);
    // The calendar's day grid is a QTableView child, and Return there activates the selected day.
    // The assertion stops the test if that child is absent.
    auto *days = calendar->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Return);
    // The add happens after the key press passes through the event loop, so the test polls rather
    // than checking at once.
    ASSERT_TRUE(WaitFor([&] { return page->FixedDates().Count() == 1; }));
    // A fixed date is written as month/day/year without leading zeros: 2030-08-15 gives 8/15/2030.
    EXPECT_EQ(HolidayText::FormatWord(page->FixedDates().At(0)), QStringLiteral("8/15/2030"));
    EXPECT_EQ(rows(page), QStringList{"Thursday, August 15, 2030"});
    // Stepping the date in the edit adds nothing.
    page->Picker()->setDate(QDate(2030, 8, 16));
    // Lets any queued handling of the date change run before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(page->FixedDates().Count(), 1);
}

TEST_F(HolidaysPageTest, DatesOutsideTheValidRangeCanBeNeitherAddedNorRemoved)
{
    openSheet();
    auto *page = showPage<CConfigHolidaysPropPage>();
    // The day before 1970 and the first day of 2038 both lie outside the range. Each must show the
    // warning and turn off both buttons.
    for (const QDate &date : {QDate(1969, 12, 31), QDate(2038, 1, 1)}) {
        page->Picker()->setDate(date);
        EXPECT_TRUE(page->GetDlgItem(CConfigHolidaysPropPage::IDC_HOLIDAY_RANGE_WARNING)->isVisible());
        EXPECT_FALSE(button(page, CConfigHolidaysPropPage::IDC_HOLIDAY_ADD)->isEnabled());
        EXPECT_FALSE(button(page, CConfigHolidaysPropPage::IDC_HOLIDAY_REMOVE)->isEnabled());
    }
    screenshot(QStringLiteral("config-holidays-range"));
    // The last day of 2037 is inside the range: the warning hides and Add turns on again.
    page->Picker()->setDate(QDate(2037, 12, 31));
    EXPECT_FALSE(page->GetDlgItem(CConfigHolidaysPropPage::IDC_HOLIDAY_RANGE_WARNING)->isVisible());
    EXPECT_TRUE(button(page, CConfigHolidaysPropPage::IDC_HOLIDAY_ADD)->isEnabled());
}

TEST_F(HolidaysPageTest, RemovingADayThatIsBothKindsRemovesBoth)
{
    // 12/25 appears twice, once as a yearly word and once as a fixed date of 2010. In 2010 that
    // gives three rows, two of them on December 25.
    openSheet(QStringLiteral("var holidays {12/25 12/25/2010 1/1}"));
    auto *page = showPage<CConfigHolidaysPropPage>();
    page->Picker()->setDate(QDate(2010, 1, 5));
    ASSERT_EQ(rows(page).size(), 3);
    // The model row counts from zero, so this clicks the third row, a December 25 entry. Selecting
    // a row moves the picker to that row's day.
    QTest::mouseClick(page->Grid()->viewport(), Qt::LeftButton, {},
                      page->Grid()->visualRect(page->Grid()->model()->index(2, 0)).center());
    EXPECT_EQ(page->Picker()->date(), QDate(2010, 12, 25));
    m_boxes->answer(IDYES);
    click(button(page, CConfigHolidaysPropPage::IDC_HOLIDAY_REMOVE));
    // One question, worded for the fixed date, covers removing both words.
    EXPECT_EQ(m_boxes->texts().last(),
              QStringLiteral("Are you sure you want to remove the selected fixed-date holiday?"));
    // Both December 25 rows are gone, and only the yearly 1/1 stays.
    EXPECT_EQ(rows(page), QStringList{"Friday, January 1, 2010+"});
    apply();
    EXPECT_TRUE(batch().contains(setLine("holidays", "{1/1}"))) << batch().toStdString();
}

// Words that are no holiday (no date at all, or a day the month has not)
// are said, never shown as days, and stay in the variable.
TEST_F(HolidaysPageTest, WordsThatAreNoHolidayAreSaidAndStayInTheVariable)
{
    // 257/1 and 2/30 name no real day and {new year} is no date, so three of the five words are
    // refused ("entry 1 and 2 more entries"). 2/29 is kept as a yearly day.
    openSheet(QStringLiteral("var holidays {257/1 7/4 {new year} 2/30 2/29}"));
    // OK closes the notice shown as the page opens. Yes answers the later add question, which
    // makes 5/1 yearly.
    m_boxes->answer({IDOK, IDYES});
    auto *page = showPage<CConfigHolidaysPropPage>();
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"The value of holidays entry 1 (and 2 more entries) is not a date (month/day or "
                          "month/day/year), so its elements cannot be shown or changed here:\n257/1\nIt is kept "
                          "as the server holds it. Correct it in a TCL Session (Tools menu)."});
    page->Picker()->setDate(QDate(2012, 5, 1));
    click(button(page, CConfigHolidaysPropPage::IDC_HOLIDAY_ADD));
    // February 29 shows because 2012 is a leap year. The refused words get no row.
    EXPECT_EQ(rows(page), (QStringList{"Wednesday, February 29, 2012+", "Tuesday, May 1, 2012+",
                                       "Wednesday, July 4, 2012+"}));
    apply();
    // The refused words stay where the server had them, and 5/1 is appended.
    EXPECT_TRUE(batch().contains(setLine("holidays", "{257/1 7/4 {new year} 2/30 2/29 5/1}")))
        << batch().toStdString();
}

TEST_F(HolidaysPageTest, RemovingAndAddingKeepEveryOtherWordInItsPlaceAndSpelling)
{
    // The raw value holds leading blanks, a braced word {12/25}, a tab before 07/04 with its
    // leading zero, a fixed 1/1/2030, an empty word {} and x/1.
    openSheet(QStringLiteral("var holidays \"  {12/25}\\t07/04  1/1/2030 {} x/1 \""));
    // OK closes the notice about the non-date words, Yes confirms removing July 4, and No makes
    // 12/24 a fixed date.
    m_boxes->answer({IDOK, IDYES, IDNO});
    auto *page = showPage<CConfigHolidaysPropPage>();
    page->Picker()->setDate(QDate(2030, 7, 4));
    // 07/04 is read as July 4, so the picked day matches it and Remove takes it out.
    click(button(page, CConfigHolidaysPropPage::IDC_HOLIDAY_REMOVE));
    page->Picker()->setDate(QDate(2030, 12, 24));
    click(button(page, CConfigHolidaysPropPage::IDC_HOLIDAY_ADD));
    EXPECT_EQ(rows(page), (QStringList{"Tuesday, January 1, 2030", "Tuesday, December 24, 2030",
                                       "Wednesday, December 25, 2030+"}));
    apply();
    // 07/04 goes with the tab before it; the new day comes last.
    EXPECT_TRUE(batch().contains(setLine("holidays", "{  {12/25}  1/1/2030 {} x/1 12/24/2030}")))
        << batch().toStdString();
}

// A word may end in a backslash only at the end of the list: the holiday
// added after it must not join it.
TEST_F(HolidaysPageTest, AWordEndingInABackslashStaysItselfWhenAHolidayIsAddedAfterIt)
{
    openSheet(QStringLiteral("var holidays \"7/4 x\\\\\""));
    ASSERT_EQ(serverValue(QStringLiteral("holidays")), QStringLiteral("7/4 x\\"));
    // OK closes the notice about x\, and Yes makes the added 5/1 yearly.
    m_boxes->answer({IDOK, IDYES});
    auto *page = showPage<CConfigHolidaysPropPage>();
    page->Picker()->setDate(QDate(2030, 5, 1));
    click(button(page, CConfigHolidaysPropPage::IDC_HOLIDAY_ADD));
    apply();
    EXPECT_EQ(CTclList().SplitList(serverValue(QStringLiteral("holidays"))), (QStringList{"7/4", "x\\", "5/1"}));
}

TEST_F(HolidaysPageTest, AListThatIsNoTclListIsSaidToBeUnreadableAndNotEdited)
{
    // The escaped brace reaches the server as 1/1 {12/25, an open brace that is never closed, so
    // the value does not split as a Tcl list.
    openSheet(QStringLiteral("var holidays \"1/1 \\{12/25\""));
    const QString told = QStringLiteral("The value of holidays is not a Tcl list, so its elements cannot be shown or "
                                        "changed here:\n1/1 {12/25\nIt is kept as the server holds it. Correct it in "
                                        "a TCL Session (Tools menu).");
    // The first OK closes the notice shown at opening. The second closes the same notice when it
    // is repeated for the refused calendar pick.
    m_boxes->answer({IDOK, IDOK});
    auto *page = showPage<CConfigHolidaysPropPage>();
    EXPECT_EQ(m_boxes->texts(), QStringList{told});
    EXPECT_TRUE(rows(page).isEmpty());
    page->Picker()->setDate(QDate(2030, 8, 1));
    // While the value is unreadable, Add stays off even for a valid day.
    EXPECT_FALSE(button(page, CConfigHolidaysPropPage::IDC_HOLIDAY_ADD)->isEnabled());
    // A day picked in the calendar is refused with the same words.
    QCalendarWidget *calendar = page->Picker()->calendarWidget();
    calendar->setSelectedDate(QDate(2030, 8, 15));
    auto *days = calendar->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return m_boxes->texts().size() == 2; }));
    EXPECT_EQ(m_boxes->texts().last(), told);
    // Neither kind of holiday gained a word from the refused pick.
    EXPECT_EQ(page->FixedDates().Count() + page->Yearly().Count(), 0);

    // Another page's edit is written; the holidays are not.
    auto *ivr = showPage<CConfigIvrHostsPropPage>();
    // A user name typed into row 1 of the other page's grid gives Apply something to write.
    typeInto(ivr->GetDlgItem<CSpreadSheetEx>(CConfigIvrHostsPropPage::IDC_GRID), CConfigIvrHostsPropPage::UserColumn,
             1, QStringLiteral("someone"));
    apply();
    EXPECT_FALSE(batch().isEmpty());
    // A non-empty batch shows that Apply ran, yet the holidays variable is absent from it.
    EXPECT_FALSE(batch().contains(QStringLiteral("ConfigSetString holidays "))) << batch().toStdString();
}

} // namespace
