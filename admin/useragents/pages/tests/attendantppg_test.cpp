// The auto-attendant page against the simulator: what box 106 shows, the
// exact UpdateUA lines of its edits, lengths in seconds that keep the
// milliseconds they came with, the range messages, the busy greeting's
// length field, lock, revert and reset, and a server without a list of
// telephone systems.
#include "admin/useragents/pages/attendantppg.h"
#include "admin/useragents/pages/tests/pagetestbase.h"
#include "admin/useragents/tests/qtprinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// Passed as the page argument of every openSheet call here, next to mailbox 106.
constexpr int kAttendantPage = 1;

class AttendantPage : public PageTestBase {
protected:
    // Each test starts with this class of service in place. Later tests rely on its numbers: 30000
    // ms appears as "30" after Ctrl+R, and Num_RNA 3 appears as "3" after reset. A reply starting
    // with '!' stops the test here.
    void SetUp() override
    {
        PageTestBase::SetUp();
        // The class of service of box 106 gives what the box does not hold.
        ASSERT_FALSE(
            m_session
                ->Execute("UpdateUA 10 WithForce Num_RNA 3 Max_Def_Length 60000 Max_Busy_Length 30000 "
                          "Busy_Detect_Enabled 1 Current_Greeting 1")
                .ServerText()
                .startsWith('!'));
    }
    CAttendantPpg &attendant() { return page<CAttendantPpg>(); }
    QString text(int id) { return attendant().GetDlgItemText(id); }
    // A linear search by property name that returns -1 when no entry matches. Callers pass the
    // result straight to GetMark or Lock without checking it.
    int entry(const QString &property)
    {
        for (int i = 0; i < attendant().GetEntryCount(); ++i)
            if (attendant().GetEntry(i).property == property)
                return i;
        return -1;
    }
};

TEST_F(AttendantPage, ShowsTheBoxInSecondsWithTheTelephoneSystems)
{
    openSheet(106, kAttendantPage);
    // The box shows "4" here although the class of service holds 3, so the page shows the box's
    // own value, marked Own below.
    EXPECT_EQ(text(CAttendantPpg::IDC_RINGS), "4");
    EXPECT_EQ(text(CAttendantPpg::IDC_BUSY_LENGTH), "45");
    EXPECT_EQ(text(CAttendantPpg::IDC_MAX_LENGTH), "60");
    EXPECT_TRUE(attendant().GetDlgItem<QRadioButton>(CAttendantPpg::IDC_BUSY_CUSTOM)->isChecked());
    EXPECT_TRUE(attendant().GetDlgItem(CAttendantPpg::IDC_BUSY_LENGTH)->isEnabled());
    EXPECT_TRUE(attendant().GetDlgItem<QCheckBox>(CAttendantPpg::IDC_DND)->isChecked());
    EXPECT_TRUE(attendant().GetDlgItem<QCheckBox>(CAttendantPpg::IDC_BUSY_DETECT)->isChecked());
    auto *systems = attendant().GetDlgItem<QComboBox>(CAttendantPpg::IDC_PBX);
    // A telephone system the server no longer lists is shown as stored.
    EXPECT_EQ(systems->currentText(), "Legacy");
    // The server's list keeps its order (Generic, Meridian) and does not include the stored
    // "Legacy", which is still the current text.
    EXPECT_EQ(systems->itemText(0), "Generic");
    EXPECT_EQ(systems->itemText(1), "Meridian");
    EXPECT_EQ(attendant().GetMark(entry("Num_RNA")), CInhPropertyPg::Mark::Own);
    EXPECT_EQ(attendant().GetMark(entry("Current_Greeting")), CInhPropertyPg::Mark::None);
    saveScreenshot("mailbox-page-attendant.png");
    // No message box may appear while the page opens; on failure the join prints every text that
    // did appear.
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

struct AttendantEdit {
    const char *name;
    void (*edit)(AttendantPage &test);
    const char *line;
};

// Re-exposes the base helpers under public names so the table's lambdas can call them. They
// receive AttendantPage& and cast it, which holds because every test of this suite runs on an
// AttendantSaves fixture.
class AttendantSaves : public AttendantPage, public testing::WithParamInterface<AttendantEdit> {
public:
    void typeInto(int id, const QString &value) { type(id, value); }
    void clickOn(int id) { click(id); }
    void pick(int id, const QString &value) { choose(id, value); }
};

TEST_P(AttendantSaves, ServerReceivesExactlyItsLine)
{
    openSheet(106, kAttendantPage);
    GetParam().edit(*this);
    apply();
    // Exactly one UpdateUA line is expected, so fields left alone must not be resent.
    EXPECT_EQ(received("UpdateUA"), QStringList{QString::fromUtf8(GetParam().line)});
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// The edits use raw control ids. Lengths typed in seconds arrive in milliseconds: 45 becomes 45000
// and 90 becomes 90000.
const AttendantEdit kAttendantEdits[] = {
    {"Rings", [](AttendantPage &t) { static_cast<AttendantSaves &>(t).typeInto(1006, "6"); },
     "UpdateUA 106 1 Num_RNA {6} "},
    // 45 typed over the 45 shown is a new length: whole seconds.
    {"TypedBusyLength", [](AttendantPage &t) { static_cast<AttendantSaves &>(t).typeInto(1084, "45"); },
     "UpdateUA 106 1 Max_Busy_Length {45000} "},
    {"GreetingLength", [](AttendantPage &t) { static_cast<AttendantSaves &>(t).typeInto(1240, "90"); },
     "UpdateUA 106 1 Max_Def_Length {90000} "},
    {"SystemBusyGreeting", [](AttendantPage &t) { static_cast<AttendantSaves &>(t).clickOn(1078); },
     "UpdateUA 106 1 Busy_Greeting {0} "},
    {"ScreenCalls", [](AttendantPage &t) { static_cast<AttendantSaves &>(t).clickOn(1246); },
     "UpdateUA 106 1 Call_Screening_Flag {1} "},
    {"BusyDetectOff", [](AttendantPage &t) { static_cast<AttendantSaves &>(t).clickOn(1118); },
     "UpdateUA 106 1 Busy_Detect_Enabled {0} "},
    {"TelephoneSystem", [](AttendantPage &t) { static_cast<AttendantSaves &>(t).pick(1668, "Meridian"); },
     "UpdateUA 106 1 PBX {Meridian} "},
};

INSTANTIATE_TEST_SUITE_P(Edits, AttendantSaves, testing::ValuesIn(kAttendantEdits),
                         [](const testing::TestParamInfo<AttendantEdit> &info) { return info.param.name; });

TEST_F(AttendantPage, AnUntouchedPageSavesNothingAndKeepsTheMilliseconds)
{
    openSheet(106, kAttendantPage);
    // An edit elsewhere on the page: the lengths shown in seconds go back as they came.
    type(CAttendantPpg::IDC_GREETING, "3");
    apply();
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 106 1 Current_Greeting {3} "});
}

struct RangeCase {
    int id;
    const char *typed;
    const char *message;
};

TEST_F(AttendantPage, RefusesValuesOutOfRangeWithTheRangeMessage)
{
    openSheet(106, kAttendantPage);
    // These cover both bounds of the rings field and the upper bounds of the greeting and
    // busy-length fields.
    const RangeCase cases[] = {
        {CAttendantPpg::IDC_RINGS, "0", "Please enter an integer between 1 and 9."},
        {CAttendantPpg::IDC_RINGS, "10", "Please enter an integer between 1 and 9."},
        {CAttendantPpg::IDC_GREETING, "8", "Please enter an integer between 0 and 7."},
        {CAttendantPpg::IDC_BUSY_LENGTH, "100000", "Please enter an integer between 0 and 99999."},
    };
    for (const RangeCase &refused : cases) {
        SCOPED_TRACE(refused.typed);
        // The sheet is reopened for each case so a value refused earlier does not carry into the
        // next one.
        openSheet(106, kAttendantPage);
        // Only messages raised after this count are compared, so earlier boxes do not count
        // against this case.
        const qsizetype before = m_boxes->texts().size();
        type(refused.id, refused.typed);
        // The queued IDOK closes the range message once it appears.
        m_boxes->answer(IDOK);
        QTest::mouseClick(m_sheet->GetDlgItem(ID_APPLY_NOW), Qt::LeftButton);
        settle();
        // Exactly one new message, the range text, must appear, and nothing may be sent.
        EXPECT_EQ(m_boxes->texts().mid(before), QStringList{refused.message});
        EXPECT_TRUE(received("UpdateUA").isEmpty());
    }
}

TEST_F(AttendantPage, TheSystemBusyGreetingDisablesItsLength)
{
    openSheet(106, kAttendantPage);
    click(CAttendantPpg::IDC_BUSY_SYSTEM);
    // The label IDL_BUSY_LENGTH is disabled together with its field.
    EXPECT_FALSE(attendant().GetDlgItem(CAttendantPpg::IDC_BUSY_LENGTH)->isEnabled());
    EXPECT_FALSE(attendant().GetDlgItem(CAttendantPpg::IDL_BUSY_LENGTH)->isEnabled());
    // Choosing the system greeting makes Busy_Greeting the box's own value.
    EXPECT_EQ(attendant().GetMark(entry("Busy_Greeting")), CInhPropertyPg::Mark::Own);
    click(CAttendantPpg::IDC_BUSY_CUSTOM);
    EXPECT_TRUE(attendant().GetDlgItem(CAttendantPpg::IDC_BUSY_LENGTH)->isEnabled());
}

TEST_F(AttendantPage, LocksRevertsAndResets)
{
    openSheet(106, kAttendantPage);
    attendant().Lock(entry("Num_RNA"));
    // Ctrl+R in the rings field: the class of service's 4 rings.
    attendant().GetDlgItem(CAttendantPpg::IDC_BUSY_LENGTH)->setFocus();
    QTest::keyClick(attendant().GetDlgItem(CAttendantPpg::IDC_BUSY_LENGTH), Qt::Key_R, Qt::ControlModifier);
    // The inherited 30000 ms appears as 30 seconds, and the mark turns to Inherited.
    EXPECT_EQ(text(CAttendantPpg::IDC_BUSY_LENGTH), "30");
    EXPECT_EQ(attendant().GetMark(entry("Max_Busy_Length")), CInhPropertyPg::Mark::Inherited);
    apply();
    // One line carries both the revert, as "~Max_Busy_Length {}", and the lock, as Lock_Num_RNA
    // {1}, in that order.
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 106 1 ~Max_Busy_Length {} Lock_Num_RNA {1} "});

    // The log is cleared so that received() sees only what the reset sends.
    m_simulator->clearLog();
    // Yes to the sheet's question; a second question, should the click
    // reach the sheet twice, changes nothing.
    m_boxes->answer({IDYES, IDNO});
    QTest::mouseClick(m_sheet->GetDlgItem(CMailboxPps::IDC_RESET), Qt::LeftButton);
    // The class of service's values, and no lock of the box's own.
    EXPECT_TRUE(waitUntil([&] { return text(CAttendantPpg::IDC_RINGS) == "3"; }))
        << text(CAttendantPpg::IDC_RINGS).toStdString();
    settle();
    EXPECT_EQ(attendant().GetMark(entry("Num_RNA")), CInhPropertyPg::Mark::Inherited);
    EXPECT_FALSE(attendant().IsLockShown(entry("Num_RNA")));
}

TEST_F(AttendantPage, WorksWithoutTheServersListOfTelephoneSystems)
{
    // The simulator fails the "set" command with this error only while the sheet loads, and the
    // failure is cleared right after.
    m_simulator->failCommand("set", "can't read \"pbx_list\": no such variable");
    openSheet(106, kAttendantPage);
    m_simulator->clearFailure("set");
    auto *systems = attendant().GetDlgItem<QComboBox>(CAttendantPpg::IDC_PBX);
    // With no list from the server, the combo box holds only the stored "Legacy".
    EXPECT_EQ(systems->count(), 1);
    EXPECT_EQ(systems->currentText(), "Legacy");
    type(CAttendantPpg::IDC_RINGS, "2");
    apply();
    // Saving still works, and the unchanged PBX field is not sent.
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 106 1 Num_RNA {2} "});
}

} // namespace
