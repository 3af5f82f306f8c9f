// An edit in the configuration window changes one element of one entry:
// typed into the pages against the simulator, with odd values seeded as a
// real server holds them, the write-back sends the edited element and
// every other element, blank and spelling as the server sent it. A list a
// page cannot read is said to be unreadable and is not edited; the other
// pages go on working.
#include "admin/config/controls/answermethodgrid.h"
#include "admin/config/window/configanswermethodspropage.h"
#include "admin/config/window/configivrhostspropage.h"
#include "admin/config/window/configserialportspropage.h"
#include "admin/config/window/configstatgroupsproppage.h"
#include "admin/config/window/tests/configpagestestbase.h"

#include "admin/widgets/spreadsheetex.h"

namespace {

using Serial = CConfigSerialPortsPropPage;

// Fifty-three digits, used as the last element of a serial port entry; the test expects the Phone
// edit to show all of them.
const QString kDigits = QStringLiteral("12345678901234567890123456789012345678901234567890123");

// Each test gets a simulator that answers get_serial_ports with three ports, so the serial page
// lists COM1, COM3 and COM4 in that order.
class PatchedEntriesTest : public ConfigPagesTestBase {
protected:
    void SetUp() override
    {
        ConfigPagesTestBase::SetUp();
        // The tests rely on this order: row 2 of the Ports grid is COM3 and row 3 is COM4.
        m_server->answerCommand(QStringLiteral("get_serial_ports"),
                                QStringLiteral("get_serial_ports COM1 COM3 COM4"));
    }
    // Takes a 1-based column and row, as cellText and typeInto do, and converts them to a 0-based
    // model index.
    void clickCell(CSpreadSheet *grid, int col, int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // The events are processed so that the click's selection has updated the Phone edit and
        // Settings grid before anything is asserted.
        QCoreApplication::processEvents();
    }
    // The batch holds a line for the variable.
    bool writes(const QString &name) const { return batch().contains(QStringLiteral("ConfigSetString %1 ").arg(name)); }
};

TEST_F(PatchedEntriesTest, ASerialSettingEditKeepsALongNumberAndSettingsTheServerSpelledItsWay)
{
    // The double braces make the variable a list holding one COM4 entry; "noparity" and
    // "onestopbit" are spelled as the server sends them.
    openSheet(QStringLiteral("var serialports {{COM4 Pager 19200 7 noparity onestopbit %1}}").arg(kDigits));
    auto *serial = showPage<Serial>();
    clickCell(serial->PortsGrid(), Serial::NameColumn, 3);
    EXPECT_EQ(serial->PhoneEdit()->text(), kDigits); // not cut to what may be typed
    // A parity value the page cannot read is shown as the server holds it, marked "(unreadable)".
    EXPECT_EQ(cellText(serial->SettingsGrid(), 2, Serial::ParityRow), QStringLiteral("noparity (unreadable)"));
    screenshot(QStringLiteral("config-serial-ports-unreadable-setting"));

    typeInto(serial->SettingsGrid(), 2, Serial::BaudRow, QStringLiteral("38400"));
    apply();
    // Only the baud element changes from 19200 to 38400; the data bits, parity, stop bits and
    // digits are written back exactly as seeded.
    EXPECT_TRUE(batch().contains(
        setLine("serialports", QStringLiteral("{{COM4 Pager 38400 7 noparity onestopbit %1}}").arg(kDigits))))
        << batch().toStdString();
}

TEST_F(PatchedEntriesTest, AnSmdiSettingThePageCannotReadIsRefusedAndAnEditKeepsTheOthers)
{
    // PBX06 has integration type 1 and an SMDI port on COM3 whose baud 31250 is unreadable and
    // which has a sixth element, "extra"; serialports is empty, yet COM3 still gets a row for the
    // group.
    openSheet(QStringLiteral("var pbx_list {Default PBX06}\n"
                             "var Default_pbx_integration_type 0\n"
                             "var PBX06_pbx_integration_type 1\n"
                             "var PBX06_pbx_smdi_port {COM3 31250 8 NONE 3 extra}\n"
                             "var serialports {}\n"));
    auto *serial = showPage<Serial>();
    clickCell(serial->PortsGrid(), Serial::NameColumn, 2);
    ASSERT_EQ(cellText(serial->PortsGrid(), Serial::GroupColumn, 2), QStringLiteral("PBX06"));
    EXPECT_EQ(cellText(serial->SettingsGrid(), 2, Serial::BaudRow), QStringLiteral("31250 (unreadable)"));

    // The answer is queued before typing, because the refused edit opens one message box that
    // takes it.
    m_boxes->answer(IDOK);
    typeInto(serial->SettingsGrid(), 2, Serial::BaudRow, QStringLiteral("9600"));
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"The Baud Rate of Serial Port 'COM3' is '31250', which is not one of the values this page "
                          "offers, so it cannot be read or changed here. It is kept as the server holds it."});
    // After the refusal the cell still shows the server's value.
    EXPECT_EQ(cellText(serial->SettingsGrid(), 2, Serial::BaudRow), QStringLiteral("31250 (unreadable)"));

    typeInto(serial->SettingsGrid(), 2, Serial::DataBitsRow, QStringLiteral("7"));
    apply();
    // Only the data bits change from 8 to 7; 31250, NONE, 3 and "extra" stay as seeded.
    EXPECT_TRUE(batch().contains(setLine("PBX06_pbx_smdi_port", "{COM3 31250 7 NONE 3 extra}")))
        << batch().toStdString();
}

TEST_F(PatchedEntriesTest, AnIvrHostEditKeepsTheElementsAfterThePassword)
{
    // The first host has an element "more" after the password, the second has only two elements,
    // and two spaces separate the hosts.
    openSheet(QStringLiteral("var ivr_hostte_emulator {{extra {x.ses} u p more}  {plain {p.ses}}}"));
    auto *page = showPage<CConfigIvrHostsPropPage>();
    auto *grid = page->GetDlgItem<CSpreadSheetEx>(CConfigIvrHostsPropPage::IDC_GRID);
    typeInto(grid, CConfigIvrHostsPropPage::UserColumn, 1, QStringLiteral("u2"));
    apply();
    // Only "u" becomes "u2"; "more" and the two spaces are kept.
    EXPECT_TRUE(batch().contains(setLine("ivr_hostte_emulator", "{{extra {x.ses} u2 p more}  {plain {p.ses}}}")))
        << batch().toStdString();
}

TEST_F(PatchedEntriesTest, AnUntouchedAnswerMethodWithoutANameStaysWhenAnotherIsEdited)
{
    // The first method's name is the empty list {}, and the second has a trailing element "more";
    // only row 2's rings are edited, from 4 to 5.
    openSheet(QStringLiteral("var answer_method_list {{{} {997 2 PBX01}} {Day {998 4 PBX01} more}}"));
    auto *page = showPage<CConfigAnswerMethodsPropPage>();
    auto *grid = page->GetDlgItem<CSpreadSheetEx>(CConfigAnswerMethodsPropPage::IDC_GRID);
    typeInto(grid, CAnswerMethodGrid::RingsColumn, 2, QStringLiteral("5"));
    apply();
    EXPECT_TRUE(batch().contains(setLine("answer_method_list", "{{{} {997 2 PBX01}} {Day {998 5 PBX01} more}}")))
        << batch().toStdString();
}

// Gives the list variable, the command that shows its page, and the ID of that page's Add button.
struct UnreadableListCase {
    const char *variable;
    int commandId;
    int addId;
};

class UnreadablePageList : public PatchedEntriesTest, public testing::WithParamInterface<UnreadableListCase> {};

TEST_P(UnreadablePageList, IsSaidToBeUnreadableAndNotEditedWhileTheOtherPagesWork)
{
    const UnreadableListCase &c = GetParam();
    const QString broken = QStringLiteral("{Reception {1 2 3 4}} {Sales {9 10}} {broken");
    openSheet(QStringLiteral("var %1 \"{Reception {1 2 3 4}} {Sales {9 10}} \\{broken\"\n"
                             "var holidays {1/1 12/25}\n")
                  .arg(QLatin1String(c.variable)));
    ASSERT_EQ(serverValue(QLatin1String(c.variable)), broken);
    m_boxes->answer(IDOK);
    // Showing the page is what produces the one "not a Tcl list" message.
    SendMessage(m_sheet->GetSafeHwnd(), WM_SHOW_CONFIG_PAGE, WPARAM(c.commandId), 0);
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts().at(0).startsWith(
        QStringLiteral("The value of %1 is not a Tcl list, so its elements cannot be shown or changed here:\n%2\n")
            .arg(QLatin1String(c.variable), broken)))
        << m_boxes->texts().at(0).toStdString();
    // The page offers no Add for a list it cannot read.
    EXPECT_FALSE(m_sheet->GetActivePage()->GetDlgItem(c.addId)->isEnabled());
    screenshot(QStringLiteral("config-unreadable-%1").arg(QLatin1String(c.variable)));

    // Another page's edit is written; the unreadable list is not.
    auto *ivr = showPage<CConfigIvrHostsPropPage>();
    // When the broken list is the IVR hosts list itself, the other edit is made on the Statistical
    // groups page instead.
    if (QLatin1String(c.variable) != QLatin1String("ivr_hostte_emulator")) {
        auto *grid = ivr->GetDlgItem<CSpreadSheetEx>(CConfigIvrHostsPropPage::IDC_GRID);
        typeInto(grid, CConfigIvrHostsPropPage::UserColumn, 1, QStringLiteral("someone"));
    } else {
        auto *stat = showPage<CConfigStatGroupsPropPage>();
        typeInto(stat->Grid(), CConfigPortGroupsPage::IdColumn, 1, QStringLiteral("77"));
    }
    apply();
    EXPECT_FALSE(writes(QLatin1String(c.variable))) << batch().toStdString();
    // The batch still carries the other page's edit, so apply ran; only the broken variable is
    // left out.
    EXPECT_FALSE(batch().isEmpty());
    EXPECT_EQ(serverValue(QLatin1String(c.variable)), broken);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, UnreadablePageList,
    testing::Values(UnreadableListCase{"statistical_groups", CConfigPropSheet::ID_CONFIG_STAT_GROUPS,
                                       CConfigPortGroupsPage::IDC_GROUPS_ADD},
                    UnreadableListCase{"ivr_hostte_emulator", CConfigPropSheet::ID_CONFIG_IVR_HOSTS,
                                       CConfigIvrHostsPropPage::IDC_ADD}));

} // namespace
