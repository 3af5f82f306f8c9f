// The Notification and Statistical Port Groups pages in the configuration
// window: typed IDs, port lists and limits with their refusals, adding and
// removing groups, and the `jobq` and `statistical_groups` lines of the
// write-back.
#include "admin/config/dialogs/addnotifygroupdlg.h"
#include "admin/config/window/confignotifygroupsproppage.h"
#include "admin/config/window/configstatgroupsproppage.h"
#include "admin/config/window/tests/configpagestestbase.h"
#include "admin/config/window/voiceportsppg.h"

#include "admin/widgets/spreadsheetex.h"

namespace {

// The fixture adds only a helper that looks up one of the page's buttons by its dialog ID.
class PortGroupsPagesTest : public ConfigPagesTestBase {
protected:
    QWidget *button(CConfigPortGroupsPage *page, int id) { return page->GetDlgItem(id); }
};

TEST_F(PortGroupsPagesTest, TypedPortListsAndLimitsAreCheckedAndWrittenAsTclLists)
{
    // Pager holds a repeated port, port 259 and a limit of 150, none of which the page would take
    // if typed.
    openSheet(QStringLiteral("var jobq {{Q1 {1 2 3} 100} {Pager {3 3 99 2 259} 150}}"));
    auto *page = showPage<CConfigNotifyGroupsPropPage>();
    CSpreadSheetEx *grid = page->Grid();
    ASSERT_EQ(grid->rowCount(), 2);
    // What the server holds shows until the group is edited.
    EXPECT_EQ(cellText(grid, CConfigPortGroupsPage::PortsColumn, 2), QStringLiteral("3, 3, 99, 2, 259"));
    EXPECT_EQ(cellText(grid, CConfigPortGroupsPage::LimitColumn, 2), QStringLiteral("150"));

    // Refused: out of range (257 would be 1 in eight bits), a trailing
    // separator, a limit of 256 (0 in eight bits) and 0.
    m_boxes->answer({IDOK, IDOK, IDOK, IDOK});
    typeInto(grid, CConfigPortGroupsPage::PortsColumn, 2, QStringLiteral("1-257"));
    typeInto(grid, CConfigPortGroupsPage::PortsColumn, 2, QStringLiteral("1,2,"));
    typeInto(grid, CConfigPortGroupsPage::LimitColumn, 2, QStringLiteral("256"));
    typeInto(grid, CConfigPortGroupsPage::LimitColumn, 2, QStringLiteral("0"));
    EXPECT_EQ(m_boxes->texts(),
              (QStringList{
                  "Invalid Voice Port List '1-257'. Enter a correct list after closing this message box.",
                  "Invalid Voice Port List '1,2,'. Enter a correct list after closing this message box.",
                  "Invalid Group Limit '256'. Enter a number from 1 to 100 after closing this message box.",
                  "Invalid Group Limit '0'. Enter a number from 1 to 100 after closing this message box."}));
    // After the refusals, both cells still show what the server holds.
    EXPECT_EQ(cellText(grid, CConfigPortGroupsPage::PortsColumn, 2), QStringLiteral("3, 3, 99, 2, 259"));
    EXPECT_EQ(cellText(grid, CConfigPortGroupsPage::LimitColumn, 2), QStringLiteral("150"));

    // Editing the ports leaves the limit the server holds as it is.
    typeInto(grid, CConfigPortGroupsPage::PortsColumn, 2, QStringLiteral("8-6, 1"));
    EXPECT_EQ(m_boxes->texts().size(), 4);
    EXPECT_EQ(cellText(grid, CConfigPortGroupsPage::LimitColumn, 2), QStringLiteral("150"));
    typeInto(grid, CConfigPortGroupsPage::LimitColumn, 2, QStringLiteral("50"));
    typeInto(grid, CConfigPortGroupsPage::IdColumn, 2, QStringLiteral("night {shift"));
    EXPECT_EQ(cellText(grid, CConfigPortGroupsPage::PortsColumn, 2), QStringLiteral("8-6, 1"));
    // The space becomes an underscore and the brace is kept; in the written Tcl list the brace is
    // escaped as night_\{shift.
    EXPECT_EQ(cellText(grid, CConfigPortGroupsPage::IdColumn, 2), QStringLiteral("night_{shift"));
    // The Voice Ports page shows the groups of each port as they stand now.
    EXPECT_EQ(page->GetGroupsOfPort(1), QStringLiteral("Q1, night_{shift"));
    screenshot(QStringLiteral("config-notification-groups"));

    apply();
    // Q1 is written unchanged; the second group carries the new ID, the expanded ports and the
    // limit of 50.
    EXPECT_TRUE(batch().contains(setLine("jobq", "{{Q1 {1 2 3} 100} {night_\\{shift {8 7 6 1} 50}}")))
        << batch().toStdString();
}

TEST_F(PortGroupsPagesTest, WhatTheServerHoldsShowsAndStaysUntilItIsEdited)
{
    openSheet(QStringLiteral("var jobq {{Pager {1 2 3 4 97} 150} {Outdial {90 91 92 93 94 95 96} 4 extra}}"));
    auto *page = showPage<CConfigNotifyGroupsPropPage>();
    CSpreadSheetEx *grid = page->Grid();
    // Here the ports 1 2 3 4 97 are shown with the run 1 to 4 as "1-4".
    EXPECT_EQ(cellText(grid, CConfigPortGroupsPage::PortsColumn, 1), QStringLiteral("1-4, 97"));
    EXPECT_EQ(cellText(grid, CConfigPortGroupsPage::LimitColumn, 1), QStringLiteral("150"));
    screenshot(QStringLiteral("config-notification-groups-held"));

    // Renaming a group keeps its other elements, also ports and a limit
    // the page would refuse when typed: a limit holds for typing only.
    typeInto(grid, CConfigPortGroupsPage::IdColumn, 2, QStringLiteral("Dialout"));
    typeInto(grid, CConfigPortGroupsPage::IdColumn, 1, QStringLiteral("Paging"));
    EXPECT_TRUE(m_boxes->texts().isEmpty());
    EXPECT_EQ(cellText(grid, CConfigPortGroupsPage::PortsColumn, 1), QStringLiteral("1-4, 97"));
    EXPECT_EQ(cellText(grid, CConfigPortGroupsPage::LimitColumn, 1), QStringLiteral("150"));

    apply();
    EXPECT_TRUE(batch().contains(
        setLine("jobq", "{{Paging {1 2 3 4 97} 150} {Dialout {90 91 92 93 94 95 96} 4 extra}}")))
        << batch().toStdString();
}

TEST_F(PortGroupsPagesTest, TheManufacturersGroupIsLockedAndItsIdReserved)
{
    openSheet(QStringLiteral("var jobq {{Q1 {1 2 3} 100} {Pager {4} 20}}"));
    auto *page = showPage<CConfigNotifyGroupsPropPage>();
    CSpreadSheetEx *grid = page->Grid();
    // The current cell is set and then clicked so that the row holding Q1 is selected before the
    // button state is checked.
    grid->setCurrentCell(0, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_FALSE(button(page, CConfigPortGroupsPage::IDC_GROUPS_REMOVE)->isEnabled());
    // Column index 1 of the first row is read-only.
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);

    m_boxes->answer({IDOK, IDOK});
    // An ID typed in lowercase is still refused; the message names 'Q1'.
    typeInto(grid, CConfigPortGroupsPage::IdColumn, 2, QStringLiteral("q1"));
    typeInto(grid, CConfigPortGroupsPage::IdColumn, 2, QString());
    EXPECT_EQ(
        m_boxes->texts().at(0),
        QStringLiteral(
            "The name 'Q1' is reserved for manufacturer default Group ID.\nEnter a different Group ID."));
    EXPECT_EQ(m_boxes->texts().at(1),
              QStringLiteral("Empty Notification Group ID is invalid. Try to enter a valid ID "
                             "after closing this message box."));
    // Both refusals leave row 2 with its old ID.
    EXPECT_EQ(cellText(grid, CConfigPortGroupsPage::IdColumn, 2), QStringLiteral("Pager"));
}

TEST_F(PortGroupsPagesTest, AddingANotificationGroupAsksItsIdAndTakesAllPorts)
{
    openSheet(QStringLiteral("var jobq {{Q1 {1 2 3} 100}}"));
    auto *page = showPage<CConfigNotifyGroupsPropPage>();
    // Two handlers are queued for the dialog: the first enters the reserved Q1, and the second
    // takes the dialog when it opens again.
    m_dialogs.on<CAddNotifyGroupDlg>([](CAddNotifyGroupDlg *dialog) {
        auto *edit = qobject_cast<QLineEdit *>(dialog->GetDlgItem(CAddNotifyGroupDlg::IDC_NOTIFY_GROUP_ID));
        QTest::keyClicks(edit, QStringLiteral("Q1"));
        QTest::mouseClick(dialog->GetDlgItem(IDOK), Qt::LeftButton);
    });
    // This answers the box that refuses Q1.
    m_boxes->answer(IDOK); // Q1 is reserved: the dialog comes again
    m_dialogs.on<CAddNotifyGroupDlg>([](CAddNotifyGroupDlg *dialog) {
        auto *edit = qobject_cast<QLineEdit *>(dialog->GetDlgItem(CAddNotifyGroupDlg::IDC_NOTIFY_GROUP_ID));
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("after hours"));
        QTest::mouseClick(dialog->GetDlgItem(IDOK), Qt::LeftButton);
    });
    click(button(page, CConfigPortGroupsPage::IDC_GROUPS_ADD));
    // No handler is left over, so the dialog opened exactly twice.
    EXPECT_EQ(m_dialogs.pending(), 0);
    ASSERT_EQ(page->Groups().Count(), 2);
    EXPECT_EQ(page->Groups().At(1).id, QStringLiteral("after_hours"));
    // The new group takes ports 1 to 96.
    EXPECT_EQ(cellText(page->Grid(), CConfigPortGroupsPage::PortsColumn, 2), QStringLiteral("1-96"));

    // IDYES confirms the removal question.
    m_boxes->answer(IDYES);
    click(button(page, CConfigPortGroupsPage::IDC_GROUPS_REMOVE));
    EXPECT_TRUE(m_boxes->texts().last().startsWith("If you remove Notification Group 'after_hours'"));
    EXPECT_EQ(page->Groups().Count(), 1);
}

TEST_F(PortGroupsPagesTest, StatisticalGroupsTakeTheLowestFreeNumberAndRefuseZero)
{
    // Groups 1 and 3 exist, so Add takes 2 as the lowest free number.
    openSheet(QStringLiteral("var statistical_groups {{1 {1 2}} {3 {5 6}}}"));
    auto *page = showPage<CConfigStatGroupsPropPage>();
    click(button(page, CConfigPortGroupsPage::IDC_GROUPS_ADD));
    ASSERT_EQ(page->Groups().Count(), 3);
    EXPECT_EQ(page->Groups().At(2).id, QStringLiteral("2"));
    // Zero is refused as reserved, and 3 is refused because it is already taken; both keep row 3
    // at 2.
    m_boxes->answer({IDOK, IDOK});
    typeInto(page->Grid(), CConfigPortGroupsPage::IdColumn, 3, QStringLiteral("0"));
    typeInto(page->Grid(), CConfigPortGroupsPage::IdColumn, 3, QStringLiteral("3"));
    EXPECT_EQ(m_boxes->texts(),
              (QStringList{
                  "Statistical Port Group ID '0' is reserved for all ports. Try to enter another ID after "
                  "closing this message box.",
                  "There is already a Statistical Port Group ID '3'. Try to enter another ID after closing "
                  "this message box."}));
    typeInto(page->Grid(), CConfigPortGroupsPage::PortsColumn, 3, QStringLiteral("96-95"));
    screenshot(QStringLiteral("config-statistical-groups"));
    // The Voice Ports page shows port 96 in the new group.
    auto *ports = m_sheet->FindPage<CVoicePortsPpg>();
    ASSERT_NE(ports, nullptr);
    // The map key is the port number less one, so 95 stands for port 96, which only group 2 holds.
    EXPECT_EQ(page->GroupsByPort().value(95), QStringList{"2"});
    apply();
    // The new group is appended after 3, not sorted by its ID, and its ports keep the typed order
    // 96 95.
    EXPECT_TRUE(batch().contains(setLine("statistical_groups", "{{1 {1 2}} {3 {5 6}} {2 {96 95}}}")))
        << batch().toStdString();
}

TEST_F(PortGroupsPagesTest, RemovingTheOnlyStatisticalGroupLeavesNoRowAndNoRemove)
{
    openSheet(QStringLiteral("var statistical_groups {{7 {1 2}}}"));
    auto *page = showPage<CConfigStatGroupsPropPage>();
    // The click selects the only row so that Remove acts on group 7.
    QTest::mouseClick(page->Grid()->viewport(), Qt::LeftButton, {},
                      page->Grid()->visualRect(page->Grid()->model()->index(0, 0)).center());
    m_boxes->answer(IDYES);
    click(button(page, CConfigPortGroupsPage::IDC_GROUPS_REMOVE));
    EXPECT_EQ(m_boxes->texts(), QStringList{"Are you sure you want to remove Statistical Port Group '7'?"});
    EXPECT_EQ(page->Grid()->rowCount(), 0);
    EXPECT_FALSE(button(page, CConfigPortGroupsPage::IDC_GROUPS_REMOVE)->isEnabled());
    apply();
    // With no group left, the list is written as the empty Tcl list.
    EXPECT_TRUE(batch().contains(setLine("statistical_groups", "{}"))) << batch().toStdString();
}

} // namespace
