// The Auto (schedule) page against the simulator: box 106's schedule as the
// server dates its changes ("ValidateASR", "clock format"), the exact
// "/AutoSchedRec" line an edit sends while untouched records go back as they
// came, in the server's spelling, nothing sent without an edit, records that cannot be read kept and
// shown read-only, unknown pairs kept, values quoted as list elements, the
// month-end question (asked once a date) and the month-end table, and an
// empty schedule that Add starts.
#include "admin/tcl/tcllist.h"
#include "admin/useragents/pages/autoppg.h"
#include "admin/useragents/pages/infoppg.h"
#include "admin/useragents/pages/tests/pagetestbase.h"
#include "admin/widgets/colorlistctrl.h"
#include "admin/widgets/daymaskctrl.h"
#include "platform/mfc/dialogdefs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// Drives the mailbox sheet's Auto page against the simulator and checks what it shows and the
// exact lines it sends. Each test opens a box's sheet at page kAutoPage and acts through the
// page's controls or the AutoPage helpers. It then reads back the list cells, or the UpdateUA
// lines the simulator recorded at apply. Answers to message boxes are queued on m_boxes before the
// step that raises the box, and the box texts are read back afterwards. The simulator's log is
// cleared before a step whose commands alone are checked.
constexpr int kAutoPage = 5;

// Box 106's four records as the simulator holds them, header then pairs; untouched ones must come
// back character for character. The last four header bytes are the change time, low byte first:
// F074206B read as 0x6B2074F0 is 1797289200, the seconds the evening row's clock line formats.
const QString kWeekdayMorning = QStringLiteral("1FFC0401000E000050E81F6B Num_RNA 4 DND 0 Current_Greeting 1");
const QString kWeekdayEvening =
    QStringLiteral("1FFC0401000E0000F074206B DND 1 Current_Greeting 3 &Ext \"2001\"");
const QString kMonthEnd = QStringLiteral("7FFE100101200000C024376B Call_Screening_Flag 1 Current_Menu 2");
const QString kWeekend = QStringLiteral("607C080200130000E894266B Num_RNA 6 DND 1");

// The line that writes box 106's schedule with `records` in the places of
// its four: the server spells the list one record a line, and an edit
// changes the edited record alone.
QString update106(const QStringList &records)
{
    // Example: update106({"a", "b"}) gives "UpdateUA 106 1 /AutoSchedRec {{a}\n        {b}} ":
    // each record braced, a newline and eight blanks between records, and the trailing blank every
    // expected UpdateUA line ends with.
    return QStringLiteral("UpdateUA 106 1 /AutoSchedRec {{") + records.join(QStringLiteral("}\n        {")) +
           QStringLiteral("}} ");
}

// The header's time bytes (8 to 11, low byte first) of `seconds`.
QString timeBytes(qint64 seconds)
{
    QString hex;
    // Each pass shifts the next byte down and prints it as two upper-case hex digits, so
    // 1781850240 (0x6A34E080) gives "80E0346A"; only the low 32 bits of seconds count.
    for (int i = 0; i < 4; ++i)
        hex +=
            QStringLiteral("%1").arg((quint32(seconds) >> (8 * i)) & 0xff, 2, 16, QLatin1Char('0')).toUpper();
    return hex;
}

class AutoPage : public PageTestBase {
protected:
    CAutoPpg &autoPage() { return page<CAutoPpg>(); }
    CColorListCtrl *list() { return autoPage().GetDlgItem<CColorListCtrl>(CAutoPpg::IDC_LIST); }
    QString cell(int row, int column) { return list()->GetItemText(row, column); }
    // Reads ten columns in list order: next-change label, date, time, repetition, rings, DND, call
    // screening, greeting, menu and extension, as the expected rows in the first test show.
    QStringList row(int index)
    {
        QStringList texts;
        for (int column = 0; column < 10; ++column)
            texts.append(cell(index, column));
        return texts;
    }
    // Selects with a real click at the row's centre, scrolling first so a row below the fold is in
    // the viewport, so the page's own selection handling runs; the last assert stops a test whose
    // click missed.
    void selectRow(int index)
    {
        QTreeWidgetItem *item = list()->topLevelItem(index);
        ASSERT_NE(item, nullptr) << index;
        list()->scrollToItem(item);
        const QRect place = list()->visualItemRect(item);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, place.center());
        ASSERT_EQ(autoPage().GetSelectedRow(), index);
    }
    bool enabled(int id) { return autoPage().GetDlgItem(id)->isEnabled(); }
    QDateEdit *datePicker() { return autoPage().GetDlgItem<QDateEdit>(CAutoPpg::IDC_DATE); }
    QTimeEdit *timePicker() { return autoPage().GetDlgItem<QTimeEdit>(CAutoPpg::IDC_TIME); }
    // The "/AutoSchedRec" value of the one UpdateUA sent, or the lines sent.
    QStringList updates() { return received("UpdateUA"); }
    // Counts every box shown so far whose text is the page's month-end question, including boxes
    // from earlier steps of the same test.
    int questions() { return int(m_boxes->texts().count(QString::fromLatin1(CAutoPpg::MonthEndQuestion))); }
};

} // namespace

TEST_F(AutoPage, ShowsTheScheduleDatedByTheServer)
{
    openSheet(106, kAutoPage);
    ASSERT_EQ(autoPage().GetRecordCount(), 4);
    EXPECT_EQ(row(0), (QStringList{"Next", "12/14/26", "08:00", "1 Days", "4", "OFF", "---", "1", "", ""}));
    EXPECT_EQ(row(1), (QStringList{"Next", "12/14/26", "18:00", "1 Days", "", "ON", "---", "3", "", "2001"}));
    EXPECT_EQ(row(2), (QStringList{"Next", "12/31/26", "23:00", "1 Mons", "", "---", "ON", "", "2", ""}));
    EXPECT_EQ(row(3), (QStringList{"Never", "N/A", "N/A", "2 Weeks", "6", "ON", "---", "", "", ""}));
    // An empty selection: the record controls wait for a row.
    EXPECT_FALSE(enabled(CAutoPpg::IDC_EXTENSION));
    EXPECT_FALSE(enabled(CAutoPpg::IDC_DAYS));
    EXPECT_TRUE(enabled(CAutoPpg::IDC_USE_COS));
    EXPECT_FALSE(autoPage().GetDlgItem<QCheckBox>(CAutoPpg::IDC_USE_COS)->isChecked());

    // Cleared so the check below sees only what selecting row 1 sends: one ValidateASR with that
    // row's header, then one clock format of the seconds it returned.
    m_simulator->clearLog();
    selectRow(1);
    EXPECT_TRUE(enabled(CAutoPpg::IDC_EXTENSION));
    EXPECT_EQ(autoPage().GetDlgItemText(CAutoPpg::IDC_EXTENSION), "2001");
    EXPECT_EQ(autoPage().GetDlgItemText(CAutoPpg::IDC_GREETING), "3");
    EXPECT_EQ(autoPage().GetDlgItemText(CAutoPpg::IDC_NEXT_CHANGE), "12/14/26 18:00");
    EXPECT_EQ(autoPage().GetDlgItem<QCheckBox>(CAutoPpg::IDC_DND)->checkState(), Qt::Checked);
    // Partially checked because the evening record has no Call_Screening_Flag pair: the three
    // states stand for off, on and unchanged, the last shown as "---" in the list.
    EXPECT_EQ(autoPage().GetDlgItem<QCheckBox>(CAutoPpg::IDC_CALL_SCREENING)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(autoPage().GetDlgItem<CDayMaskCtrl>(CAutoPpg::IDC_DAYS)->Mask(), 0x1f);
    EXPECT_EQ(autoPage().GetDlgItemText(CAutoPpg::IDC_COUNT), "1");
    EXPECT_EQ(autoPage().GetDlgItemText(CAutoPpg::IDC_UNIT), "Days");
    // The picker holds the same seconds the clock line formats, taken in local time.
    EXPECT_EQ(timePicker()->time(), QDateTime::fromSecsSinceEpoch(1797289200).time());
    EXPECT_EQ(m_simulator->commandTexts(), (QStringList{"ValidateASR 1FFC0401000E0000F074206B",
                                                        "clock format 1797289200 -format {%D %R}"}));
    saveScreenshot("mailbox-page-auto.png");
    // No message box may appear while the schedule is read and shown.
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(AutoPage, NothingIsSentWithoutAnEdit)
{
    openSheet(106, kAutoPage);
    for (int index = 0; index < 4; ++index)
        selectRow(index);
    // Every row is selected and only control 1230 gets text, so the single UpdateUA must carry the
    // comment pair and leave /AutoSchedRec out.
    type(1230, "Looked at the schedule");
    apply();
    EXPECT_EQ(updates(), QStringList{"UpdateUA 106 1 &Comment {Looked at the schedule} "});
}

TEST_F(AutoPage, AnEditSendsTheListWithUntouchedRecordsAsTheyCame)
{
    openSheet(106, kAutoPage);
    // Row 3 is the weekend record, whose DND 1 shows the box checked.
    selectRow(3);
    // Checked, then not checked: do-not-disturb switched off.
    click(CAutoPpg::IDC_DND);
    ASSERT_EQ(autoPage().GetDlgItem<QCheckBox>(CAutoPpg::IDC_DND)->checkState(), Qt::Unchecked);
    // Moving to another row carries the edit into the list, where cell(3, 5) shows it before
    // apply.
    selectRow(0);
    EXPECT_EQ(cell(3, 5), "OFF");
    apply();
    // Three records go back byte for byte; only the fourth is rewritten, with DND 0 in place of 1.
    EXPECT_EQ(updates(), QStringList{update106({kWeekdayMorning, kWeekdayEvening, kMonthEnd,
                                                "607C080200130000E894266B Num_RNA 6 DND 0"})});
}

TEST_F(AutoPage, ADayAndACountAreWrittenIntoTheHeader)
{
    openSheet(106, kAutoPage);
    selectRow(0);
    // Saturday joins the weekdays; every second day.
    QTest::mouseClick(autoPage().GetDlgItem<CDayMaskCtrl>(CAutoPpg::IDC_DAYS)->DayButton(5), Qt::LeftButton);
    type(CAutoPpg::IDC_COUNT, "2");
    type(CAutoPpg::IDC_GREETING, "Good morning");
    apply();
    EXPECT_EQ(updates(), QStringList{update106(
                             {"3FFC0402000E000050E81F6B Num_RNA 4 DND 0 Current_Greeting {Good morning}",
                              kWeekdayEvening, kMonthEnd, kWeekend})});
}

// One typed repetition count, whether the page refuses it at apply, and the expected header.
struct TypedCount {
    const char *name;
    const char *typed;
    bool refused;
    // The header of the weekday-morning record as sent after the edit
    // (after a refusal the administrator types 3 instead).
    const char *header;
};

class RepetitionCounts : public AutoPage, public testing::WithParamInterface<TypedCount> {};

// The count lives in one header byte: 255 is written as FF, while 256 and 300 raise the range box
// at apply, after which 3 is typed and written as 03.
TEST_P(RepetitionCounts, TakeWhatTheHeadersByteHolds)
{
    const TypedCount &c = GetParam();
    openSheet(106, kAutoPage);
    selectRow(0);
    type(CAutoPpg::IDC_COUNT, QString::fromLatin1(c.typed));
    if (c.refused) {
        m_boxes->answer(IDOK);
        // Apply is clicked on the sheet itself, with OK queued for the range box; the count
        // control is then typed into again.
        QTest::mouseClick(m_sheet->GetDlgItem(ID_APPLY_NOW), Qt::LeftButton);
        EXPECT_EQ(m_boxes->texts(), QStringList{"Please enter an integer between 0 and 255."});
        type(CAutoPpg::IDC_COUNT, "3");
    }
    apply();
    EXPECT_EQ(updates(),
              QStringList{update106({QString::fromLatin1(c.header) + " Num_RNA 4 DND 0 Current_Greeting 1",
                                     kWeekdayEvening, kMonthEnd, kWeekend})});
}

INSTANTIATE_TEST_SUITE_P(Typed, RepetitionCounts,
                         testing::Values(TypedCount{"Largest", "255", false, "1FFC04FF000E000050E81F6B"},
                                         TypedCount{"OneTooMany", "256", true, "1FFC0403000E000050E81F6B"},
                                         TypedCount{"ThreeHundred", "300", true, "1FFC0403000E000050E81F6B"}),
                         [](const testing::TestParamInfo<TypedCount> &info) { return info.param.name; });

TEST_F(AutoPage, ManyUnreadableRecordsAreToldInOneBox)
{
    QString records;
    // Fifty records, each with a stray word after its pairs, so each is unreadable with a property
    // error.
    for (int i = 1; i <= 50; ++i)
        records += QStringLiteral("{1FFC0401000E000050E81F6B Num_RNA %1 x} ").arg(i);
    m_simulator->seed("ua 107 -parent 10 -stamp 1 {&Name1 Ivo &Ext 107 /AutoSchedRec {" + records + "}}");
    m_boxes->answer(IDOK);
    openSheet(107, kAutoPage);
    // One box names the first bad text and counts the other 49 instead of showing one box per
    // record, and all 50 records stay in the list.
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"Sorry. Can't proceed. Expected property pairs from server but received 'Num_RNA 1 x'."
                          "\n\n49 more like it were found."});
    EXPECT_EQ(autoPage().GetRecordCount(), 50);
}

TEST_F(AutoPage, UnreadableRecordsAreKeptAndShownReadOnly)
{
    // Shown when the box is read, and again when it is read back after the save.
    m_boxes->answer({IDOK, IDOK});
    // The first record has no header at all, the second a stray word after its pairs, and the
    // third is readable with an unknown pair. Only the second raises the property-pair box, so a
    // missing header alone is no property error.
    m_simulator->seed("ua 107 -parent 10 -stamp 1 {&Name1 Ivo &Ext 107 /AutoSchedRec {"
                      "{lunch 12:00 Num_RNA 2} {1FFC0401000E000050E81F6B Num_RNA 4 x} "
                      "{1FFC0401000E000050E81F6B Num_RNA 4 Busy_Greeting {2 b}}}}");
    openSheet(107, kAutoPage);
    EXPECT_EQ(
        m_boxes->texts(),
        QStringList{"Sorry. Can't proceed. Expected property pairs from server but received 'Num_RNA 4 x'."});
    ASSERT_EQ(autoPage().GetRecordCount(), 3);
    // Both unreadable rows are labelled Kept in place of a next-change label.
    EXPECT_EQ(cell(0, 0), "Kept");
    EXPECT_EQ(cell(1, 0), "Kept");
    m_simulator->clearLog();
    // An unreadable row disables its value controls but can still be deleted, and its header is
    // never sent for dating.
    selectRow(0);
    EXPECT_FALSE(enabled(CAutoPpg::IDC_RINGS));
    EXPECT_FALSE(enabled(CAutoPpg::IDC_DATE));
    EXPECT_TRUE(enabled(CAutoPpg::IDC_DELETE));
    EXPECT_TRUE(received("ValidateASR").isEmpty()) << "an unread header is never dated";
    selectRow(2);
    EXPECT_TRUE(enabled(CAutoPpg::IDC_RINGS));
    // Typed as 10\5"9: the extension is cut at its quote and braced as {10\5} for its backslash,
    // and it goes before the unknown Busy_Greeting pair, while both unreadable records return as
    // seeded.
    type(CAutoPpg::IDC_EXTENSION, "10\\5\"9");
    apply();
    EXPECT_EQ(updates(),
              QStringList{"UpdateUA 107 1 /AutoSchedRec {{lunch 12:00 Num_RNA 2} "
                          "{1FFC0401000E000050E81F6B Num_RNA 4 x} "
                          "{1FFC0401000E000050E81F6B Num_RNA 4 &Ext {10\\5} Busy_Greeting {2 b}}} "});
}

// The last record of the schedule ends in an escaped blank: it is read and
// written back whole when another record is edited.
TEST_F(AutoPage, TheLastRecordKeepsTheBlankItEndsWith)
{
    // The second list element is a bare word whose escapes read as lunch, blank, brace, blank;
    // being last, the list ends on an escaped blank.
    m_simulator->seed("ua 108 -parent 10 -stamp 1 {&Name1 Ute &Ext 108 /AutoSchedRec "
                      "{{1FFC0401000E000050E81F6B Num_RNA 4} lunch\\ \\{\\ }}");
    openSheet(108, kAutoPage);
    ASSERT_EQ(autoPage().GetRecordCount(), 2);
    m_simulator->clearLog();
    selectRow(0);
    type(CAutoPpg::IDC_RINGS, "5");
    apply();
    const QStringList sent = updates();
    ASSERT_EQ(sent.size(), 1);
    // The sent line is split back with CTclList rather than compared as text, so the check holds
    // whatever quoting the page picks; word 4 is the schedule list.
    const QStringList words = *CTclList().SplitList(sent.first());
    ASSERT_EQ(words.size(), 5);
    const QStringList records = *CTclList().SplitList(words.at(4));
    // The edited record has its new ring count, and the unreadable one keeps its trailing blank.
    EXPECT_EQ(records, (QStringList{"1FFC0401000E000050E81F6B Num_RNA 5", "lunch { "}));
}

TEST_F(AutoPage, AnExtensionIsWrittenUpToItsFirstDoubleQuote)
{
    openSheet(106, kAutoPage);
    selectRow(0);
    // Typed 12"3 reaches the server as &Ext "12": everything from the first quote on is dropped,
    // and the rest is written in double quotes after the record's other pairs.
    type(CAutoPpg::IDC_EXTENSION, "12\"3");
    apply();
    ASSERT_EQ(updates().size(), 1);
    EXPECT_TRUE(updates().first().contains("{" + kWeekdayMorning + " &Ext \"12\"}"))
        << updates().first().toStdString();
}

struct MonthEndCase {
    int year, month, day;
    bool last;
};

class MonthEnd : public ::testing::TestWithParam<MonthEndCase> {};

// The Februaries of 2000 and 2004 end on the 29th and 2001's on the 28th, so 28 February 2004 is
// no month end; the 30-day months end on the 30th.
TEST_P(MonthEnd, CountsAsTheServerDoes)
{
    const MonthEndCase &c = GetParam();
    EXPECT_EQ(CAutoPpg::IsLastDayOfMonth(QDate(c.year, c.month, c.day)), c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Days, MonthEnd,
    ::testing::Values(MonthEndCase{2000, 2, 29, true}, MonthEndCase{2004, 2, 29, true},
                      MonthEndCase{2001, 2, 28, true}, MonthEndCase{2004, 2, 28, false},
                      MonthEndCase{2027, 1, 31, true}, MonthEndCase{2027, 1, 30, false},
                      MonthEndCase{2026, 4, 30, true}, MonthEndCase{2026, 6, 30, true},
                      MonthEndCase{2026, 9, 30, true}, MonthEndCase{2026, 11, 30, true},
                      MonthEndCase{2026, 12, 31, true}, MonthEndCase{2026, 12, 30, false},
                      MonthEndCase{2026, 8, 31, true}, MonthEndCase{2026, 7, 30, false}),
    [](const ::testing::TestParamInfo<MonthEndCase> &info) {
        const MonthEndCase &c = info.param;
        // Names each case year_month_day, for example 2000_2_29.
        return QStringLiteral("%1_%2_%3").arg(c.year).arg(c.month).arg(c.day).toStdString();
    });

TEST_F(AutoPage, TheMonthEndQuestionIsAskedOnceADate)
{
    openSheet(106, kAutoPage);
    selectRow(0);
    // Yes is queued before the date changes, because setting 31 January raises the question at
    // once.
    m_boxes->answer(IDYES);
    // The calendar's pick of 31 January, then a new time that day.
    datePicker()->setDate(QDate(2027, 1, 31));
    // A new time on the same date must not ask again, so the count stays at one.
    timePicker()->setTime(QTime(7, 45));
    EXPECT_EQ(questions(), 1);
    // Yes turns the record into every day (mask 127), one month at a time.
    EXPECT_EQ(autoPage().GetDlgItem<CDayMaskCtrl>(CAutoPpg::IDC_DAYS)->Mask(), 127);
    EXPECT_EQ(autoPage().GetDlgItemText(CAutoPpg::IDC_UNIT), "Mons");
    EXPECT_EQ(autoPage().GetDlgItemText(CAutoPpg::IDC_COUNT), "1");
    apply();
    // The expected header is rebuilt from the picked local date and time: days 7F, unit 10 (Mons)
    // with count 01, then 20 (32) where the No case writes 1F (31), then the seconds through
    // timeBytes.
    const qint64 when = QDateTime(QDate(2027, 1, 31), QTime(7, 45)).toSecsSinceEpoch();
    EXPECT_EQ(updates(), QStringList{update106(
                             {"7FFC100101200000" + timeBytes(when) + " Num_RNA 4 DND 0 Current_Greeting 1",
                              kWeekdayEvening, kMonthEnd, kWeekend})});
}

TEST_F(AutoPage, NoKeepsTheDayAndTheRepetition)
{
    openSheet(106, kAutoPage);
    selectRow(0);
    // No is queued, so the answer leaves the days and the repetition as they were.
    m_boxes->answer(IDNO);
    datePicker()->setDate(QDate(2027, 1, 31));
    EXPECT_EQ(questions(), 1);
    // Another date: a day that is no month end asks nothing.
    datePicker()->setDate(QDate(2027, 1, 29));
    datePicker()->setDate(QDate(2027, 1, 31));
    // Leaving 31 January for the 29th and coming back asks nothing more, so the count is still
    // one.
    EXPECT_EQ(questions(), 1);
    const QTime time = timePicker()->time();
    // The expected seconds use the picker's hour and minute with zero seconds.
    const qint64 when = QDateTime(QDate(2027, 1, 31), QTime(time.hour(), time.minute())).toSecsSinceEpoch();
    apply();
    // With No, the days byte 1F and the 0401 repetition stay, and the day byte becomes 1F, that is
    // 31, for the picked date.
    EXPECT_EQ(updates(), QStringList{update106(
                             {"1FFC0401001F0000" + timeBytes(when) + " Num_RNA 4 DND 0 Current_Greeting 1",
                              kWeekdayEvening, kMonthEnd, kWeekend})});
}

TEST_F(AutoPage, AnEmptyScheduleWaitsForAdd)
{
    // Box 105 has no schedule of its own, so Use COS starts checked and disabled and the record
    // controls are off.
    openSheet(105, kAutoPage);
    EXPECT_EQ(autoPage().GetRecordCount(), 0);
    EXPECT_FALSE(enabled(CAutoPpg::IDC_EXTENSION));
    EXPECT_FALSE(enabled(CAutoPpg::IDC_ENABLED));
    EXPECT_FALSE(enabled(CAutoPpg::IDC_USE_COS)) << "the box takes its class of service's schedule";
    EXPECT_TRUE(autoPage().GetDlgItem<QCheckBox>(CAutoPpg::IDC_USE_COS)->isChecked());
    // Add creates one record and selects it, which enables Use COS and leaves it unchecked.
    click(CAutoPpg::IDC_ADD);
    ASSERT_EQ(autoPage().GetRecordCount(), 1);
    EXPECT_EQ(autoPage().GetSelectedRow(), 0);
    EXPECT_TRUE(enabled(CAutoPpg::IDC_EXTENSION));
    EXPECT_TRUE(enabled(CAutoPpg::IDC_USE_COS));
    EXPECT_FALSE(autoPage().GetDlgItem<QCheckBox>(CAutoPpg::IDC_USE_COS)->isChecked());
    // From column 3 on: repetition 0 None, no rings, DND and call screening unchanged, and no
    // greeting, menu or extension.
    EXPECT_EQ(row(0).mid(3), (QStringList{"0 None", "", "---", "---", "", "", ""}));
    type(CAutoPpg::IDC_RINGS, "3");
    apply();
    ASSERT_EQ(updates().size(), 1);
    // The pattern fixes the new header's 7FFC000000 start and 0000 middle and accepts any hex day
    // byte and change time.
    EXPECT_TRUE(QRegularExpression("^UpdateUA 105 1 /AutoSchedRec \\{\\{7FFC000000[0-9A-F]{2}0000[0-9A-F]{8} "
                                   "Num_RNA 3\\}\\} $")
                    .match(updates().first())
                    .hasMatch())
        << updates().first().toStdString();
    // After the save no row is selected, so Delete has nothing to remove.
    click(CAutoPpg::IDC_DELETE);
    EXPECT_EQ(autoPage().GetRecordCount(), 1) << "nothing is selected after the reload";
}

TEST_F(AutoPage, DeleteRemovesTheSelectedRecord)
{
    openSheet(106, kAutoPage);
    // Row 2 is the month-end record; deleting it clears the selection and disables the record
    // controls.
    selectRow(2);
    click(CAutoPpg::IDC_DELETE);
    EXPECT_EQ(autoPage().GetRecordCount(), 3);
    EXPECT_EQ(autoPage().GetSelectedRow(), -1);
    EXPECT_FALSE(enabled(CAutoPpg::IDC_EXTENSION));
    apply();
    EXPECT_EQ(updates(), QStringList{update106({kWeekdayMorning, kWeekdayEvening, kWeekend})});
}

namespace {

// Box 106's class of service with a schedule of its own.
const char kStandardWithSchedule[] = "ua 10 -parent 2147483647 -stamp 3 -scenario 1 {COS MB &Name1 Standard "
                                     "&Comment {Standard class of service} "
                                     "Store_Message 1 MaxMessages 50 MaxMessageLength 180 language 0 AIM 0 Multiple_Queue 1 "
                                     "/AutoSchedRec {{7F80000100000000E894266B Current_Greeting 5}}}";

} // namespace

TEST_F(AutoPage, UseCosShowsTheClassOfServicesScheduleAndBack)
{
    // Seeded so that class of service 10 has a one-record schedule with Current_Greeting 5.
    m_simulator->seed(kStandardWithSchedule);
    openSheet(106, kAutoPage);
    ASSERT_EQ(autoPage().GetRecordCount(), 4);
    // Checking Use COS fetches only that schedule with GetUA 10 /AutoSchedRec and shows it in
    // place of the box's four records.
    click(CAutoPpg::IDC_USE_COS);
    EXPECT_EQ(received("GetUA 10"), QStringList{"GetUA 10 /AutoSchedRec"});
    ASSERT_EQ(autoPage().GetRecordCount(), 1);
    EXPECT_EQ(cell(0, 7), "5");
    // Unchecking brings the box's four records back.
    click(CAutoPpg::IDC_USE_COS);
    EXPECT_EQ(autoPage().GetRecordCount(), 4) << "the box's own schedule again";
    click(CAutoPpg::IDC_USE_COS);
    apply();
    // With Use COS checked at apply, the only pair sent is /AutoSchedRec with a leading ~ and an
    // empty value.
    EXPECT_EQ(updates(), QStringList{"UpdateUA 106 1 ~/AutoSchedRec {} "});
}

TEST_F(AutoPage, ResetTakesTheClassOfServicesScheduleAndPassesTheInfoPageBy)
{
    m_simulator->seed(kStandardWithSchedule);
    openSheet(106, kAutoPage);
    // Yes answers the Reset confirmation, queued before the sheet's Reset button is clicked.
    m_boxes->answer(IDYES);
    QTest::mouseClick(m_sheet->GetDlgItem(CMailboxPps::IDC_RESET), Qt::LeftButton);
    ASSERT_EQ(autoPage().GetRecordCount(), 1);
    auto *useCos = autoPage().GetDlgItem<QCheckBox>(CAutoPpg::IDC_USE_COS);
    EXPECT_TRUE(useCos->isChecked());
    EXPECT_FALSE(useCos->isEnabled());
    // Reset must not open the Info page: neither Tcl_Mailbox nor SetThreadPriority reaches the
    // simulator.
    EXPECT_TRUE(received("Tcl_Mailbox").isEmpty()) << "the Info page was not opened for the Reset";
    EXPECT_TRUE(received("SetThreadPriority").isEmpty());
    apply();
    ASSERT_EQ(updates().size(), 1);
    EXPECT_TRUE(updates().first().contains(" ~/AutoSchedRec {} ")) << updates().first().toStdString();
}

TEST_F(AutoPage, AClassOfServiceEditorHasNoInfoPage)
{
    // m_cosEditor opens box 10 in the class-of-service editor, where page index 4 rather than
    // kAutoPage is the Auto page, as the last check shows.
    m_cosEditor = true;
    openSheet(10, 4);
    EXPECT_EQ(m_sheet->GetPageCount(), 8);
    // Each of the eight pages is checked, so no Info page hides anywhere in the sheet.
    for (int index = 0; index < m_sheet->GetPageCount(); ++index)
        EXPECT_EQ(dynamic_cast<CInfoPpg *>(m_sheet->GetPage(index)), nullptr) << index;
    EXPECT_NE(dynamic_cast<CAutoPpg *>(m_sheet->GetActivePage()), nullptr);
}
