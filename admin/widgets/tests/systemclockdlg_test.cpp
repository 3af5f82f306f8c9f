// The clock dialog: its pickers start at the caller's time, cannot leave
// 1998-01-01 to 2038-01-18, and OK hands back the picked local time.
#include "admin/widgets/systemclockdlg.h"

#include "platform/mfc/tests/modalrun.h"
#include "platform/msgbox/messageboxscript.h"

#include <QDateEdit>
#include <QLabel>
#include <QTest>
#include <QTimeEdit>

#include <functional>
#include <string>
#include <utility>

namespace {

// Both pickers are looked up by their dialog item ids and cast to the picker types the tests use.
class ClockDialog : public ::testing::Test {
protected:
    QDateEdit *datePicker() { return m_dialog.GetDlgItem<QDateEdit>(CSystemClockDlg::IDC_DATE); }
    QTimeEdit *timePicker() { return m_dialog.GetDlgItem<QTimeEdit>(CSystemClockDlg::IDC_TIME); }

    CSystemClockDlg m_dialog;
};

} // namespace

TEST_F(ClockDialog, IsDialog213WithItsTwoPickers)
{
    // The dialog identifies itself by this number and is asserted by it; the time picker shows
    // hours, minutes and seconds on a 24-hour clock.
    EXPECT_EQ(m_dialog.GetDialogId(), 213);
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Change system clock"));
    ASSERT_NE(datePicker(), nullptr);
    ASSERT_NE(timePicker(), nullptr);
    EXPECT_EQ(timePicker()->displayFormat(), QStringLiteral("HH:mm:ss"));
}

TEST_F(ClockDialog, PickersAreTheDateAndTimeControlsAndNothingElseIsLabelled)
{
    EXPECT_EQ(CSystemClockDlg::IDC_DATE, 1494);
    EXPECT_EQ(CSystemClockDlg::IDC_TIME, 1495);
    EXPECT_EQ(datePicker()->accessibleName(), QStringLiteral("Date Control"));
    EXPECT_EQ(timePicker()->accessibleName(), QStringLiteral("Time Control"));
    // Only the pickers' accessible names describe them; the dialog has no labels at all.
    EXPECT_TRUE(m_dialog.findChildren<QLabel *>().isEmpty());
}

TEST_F(ClockDialog, OkReturnsThePickedLocalTime)
{
    // m_time seeds the pickers before the dialog runs, and on OK it is where the picked value
    // comes back.
    m_dialog.m_time = QDateTime(QDate(2026, 12, 10), QTime(13, 59, 33));
    // RunModal runs each given step while the dialog is modal and returns the dialog's result.
    const int result = RunModal(m_dialog, {[&] {
                                    EXPECT_EQ(datePicker()->date(), QDate(2026, 12, 10));
                                    EXPECT_EQ(timePicker()->time(), QTime(13, 59, 33));
                                    datePicker()->setDate(QDate(2027, 2, 28));
                                    timePicker()->setTime(QTime(7, 5, 9));
                                    ClickDlgItem(m_dialog, IDOK);
                                }});
    EXPECT_EQ(result, IDOK);
    // Date and time come from the two pickers separately and are joined as local time.
    EXPECT_EQ(m_dialog.m_time, QDateTime(QDate(2027, 2, 28), QTime(7, 5, 9), Qt::LocalTime));
}

TEST_F(ClockDialog, CancelWithNothingChangedLeavesTheTimeAloneWithoutAWord)
{
    const QDateTime start(QDate(2020, 6, 1), QTime(12, 0, 0));
    m_dialog.m_time = start;
    // MessageBoxScript records the text of each message box shown while it lives; an empty list
    // means no question was asked.
    MessageBoxScript boxes;
    const int result = RunModal(m_dialog, {[&] { ClickDlgItem(m_dialog, IDCANCEL); }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_dialog.m_time, start);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// A date or time stepped with a key, then each way out without OK: the
// question comes; its Cancel keeps the dialog with the picked value, its OK
// leaves the server's time alone.
TEST_F(ClockDialog, APickedValueIsAskedAboutOnEveryWayOutAndKeptByTheQuestionsCancel)
{
    const QDateTime start(QDate(2020, 6, 1), QTime(12, 0, 0));
    // Two pickers times three ways out make six runs, each on a new dialog and a new script.
    const std::pair<const char *, std::function<void(CDialog &)>> waysOut[] = {
        {"Cancel", [](CDialog &d) { ClickDlgItem(d, IDCANCEL); }},
        {"Escape", [](CDialog &d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); }},
        {"CloseBox", [](CDialog &d) { d.close(); }},
    };
    for (const int picker : {int(CSystemClockDlg::IDC_DATE), int(CSystemClockDlg::IDC_TIME)}) {
        for (const auto &[way, leave] : waysOut) {
            SCOPED_TRACE(std::string(way) + " " + std::to_string(picker));
            CSystemClockDlg dialog;
            dialog.m_time = start;
            MessageBoxScript boxes;
            // The first question is answered Cancel, which must keep the dialog open; the second
            // is answered OK, which lets it close.
            boxes.answer({IDCANCEL, IDOK});
            const int result = RunModal(dialog, {[&] {
                                            auto *field = dialog.GetDlgItem<QDateTimeEdit>(picker);
                                            field->setFocus();
                                            // Key_Up steps the focused section by one, so the
                                            // picker holds a value different from m_time.
                                            QTest::keyClick(field, Qt::Key_Up);
                                            const QString picked = field->text();
                                            leave(dialog);
                                            EXPECT_TRUE(dialog.isVisible());
                                            EXPECT_EQ(field->text(), picked);
                                            leave(dialog);
                                        }});
            // Closing after the question's OK still counts as Cancel, and m_time is not written.
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(dialog.m_time, start);
            EXPECT_EQ(boxes.texts(), (QStringList{"Discard changes?", "Discard changes?"}));
        }
    }
}

TEST_F(ClockDialog, DatesOutsideTheRangeCannotBePicked)
{
    // A starting date past the range: the date picker shows the range's last day while the time is
    // kept.
    m_dialog.m_time = QDateTime(QDate(2040, 5, 5), QTime(1, 2, 3));
    RunModal(m_dialog, {[&] {
                 EXPECT_EQ(datePicker()->minimumDate(), QDate(1998, 1, 1));
                 EXPECT_EQ(datePicker()->maximumDate(), QDate(2038, 1, 18));
                 EXPECT_EQ(datePicker()->date(), QDate(2038, 1, 18))
                     << "a server date past the range shows its end";
                 datePicker()->setDate(QDate(1997, 12, 31));
                 EXPECT_EQ(datePicker()->date(), QDate(1998, 1, 1));
                 datePicker()->setDate(QDate(2038, 1, 19));
                 EXPECT_EQ(datePicker()->date(), QDate(2038, 1, 18));
                 // Stepping up from the last day stays on it.
                 datePicker()->stepBy(1);
                 EXPECT_EQ(datePicker()->date(), QDate(2038, 1, 18));
                 ClickDlgItem(m_dialog, IDOK);
             }});
    // OK writes the clamped date, with the time of day carried through unchanged.
    EXPECT_EQ(m_dialog.m_time.date(), QDate(2038, 1, 18));
    EXPECT_EQ(m_dialog.m_time.time(), QTime(1, 2, 3));
}
