// The Telephone System Integration and Serial Ports pages in the
// configuration window: groups and their SMDI ports shared by both pages,
// patterns, switch-type files made and applied from the page, and the
// lines of the write-back.
#include "admin/config/dialogs/addintegrationgroupdlg.h"
#include "admin/config/window/configanswermethodspropage.h"
#include "admin/config/window/configintegrationpropage.h"
#include "admin/config/window/confignotifygroupsproppage.h"
#include "admin/config/window/configserialportspropage.h"
#include "admin/config/window/configstatgroupsproppage.h"
#include "admin/config/dialogs/switchtypedlg.h"
#include "admin/config/records/switchtypefile.h"
#include "admin/config/window/tests/configpagestestbase.h"

#include "admin/widgets/spreadsheetex.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cstdlib>
#include <functional>

namespace {

using Integration = CConfigIntegrationPropPage;
using Serial = CConfigSerialPortsPropPage;

// The switch type dialog's user: types `name` over the one shown and
// presses `button` (OK or Delete).
std::function<void(CSwitchTypeDlg *)> NameAndPress(const QString &name, int button)
{
    // The returned callback runs on the dialog once it opens. Selecting all and pressing Delete
    // empties the edit, so the typed name replaces the shown one instead of joining it.
    return [name, button](CSwitchTypeDlg *dialog) {
        auto *edit = qobject_cast<QLineEdit *>(dialog->GetDlgItem(CSwitchTypeDlg::IDC_SWITCHTYPE_NAME));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, name);
        // button is a dialog control id; the tests below pass IDOK or IDC_SWITCHTYPE_DELETE.
        QTest::mouseClick(dialog->GetDlgItem(button), Qt::LeftButton);
    };
}

// Two groups: Default (DTMF) and Alpha, an SMDI group on a port whose name
// does not begin with COM; the machine has three serial ports.
const QString kTwoGroups = QStringLiteral("var pbx_list {Default Alpha}\n"
                                          "var Default_pbx_integration_type 0\n"
                                          "var Alpha_pbx_integration_type 1\n"
                                          "var Alpha_pbx_switch_type Generic\n"
                                          "var Alpha_pbx_smdi_port {/dev/ttyS1 19200 8 NOPARITY ONESTOPBIT}\n"
                                          "var Alpha_pbx_smdi_length 4\n"
                                          "var serialports {{COM3 Modem 9600 8 NOPARITY ONESTOPBIT}}\n");

// Fixture that makes the test server list three serial ports. It adds helpers that pick a group,
// read a port's assignment and build a switch-type file path.
class IntegrationPagesTest : public ConfigPagesTestBase {
protected:
    void SetUp() override
    {
        // The base SetUp runs first. The answer registered after it is what the window reads when
        // openSheet later asks for the ports.
        ConfigPagesTestBase::SetUp();
        // The ports come back in this order, so in the serial grid /dev/ttyS0 is row 1, /dev/ttyS1
        // is row 2 and COM3 is row 3, and Ports().At(0) is /dev/ttyS0.
        m_server->answerCommand(QStringLiteral("get_serial_ports"),
                                QStringLiteral("get_serial_ports /dev/ttyS0 /dev/ttyS1 COM3"));
    }
    void chooseGroup(Integration *page, const QString &name)
    {
        // Typing an existing group's name into the name row makes that group current, while a new
        // name renames the current group, as the rename tests show. A failing ASSERT here leaves
        // only this helper, not the calling test.
        typeInto(page->GroupsGrid(), 2, Integration::NameRow, name);
        ASSERT_EQ(page->Group(page->CurrentGroup()).groupName, name);
    }
    static int assignment(Serial *serial, const QString &port)
    {
        // Looks the port up by name in the serial page's records, which the integration page also
        // changes.
        return serial->Ports().At(serial->Ports().IndexOf(port)).assignment;
    }
    static QString switchTypePath(const QString &file)
    {
        return CSwitchTypeFile::Folder() + QLatin1Char('/') + file;
    }
};

TEST_F(IntegrationPagesTest, DeletingAGroupReleasesItsPortWhateverItsName)
{
    // In kTwoGroups, Alpha holds /dev/ttyS1 as its SMDI link although that name lacks the COM
    // prefix.
    openSheet(kTwoGroups);
    auto *serial = showPage<Serial>();
    EXPECT_EQ(assignment(serial, "/dev/ttyS1"), SerialPortRecord::SmdiPort);
    EXPECT_EQ(cellText(serial->PortsGrid(), Serial::GroupColumn, 2), QStringLiteral("Alpha"));
    screenshot(QStringLiteral("config-serial-ports"));

    auto *page = showPage<Integration>();
    // Default is first in the list and current when the page opens, and it cannot be deleted.
    EXPECT_FALSE(page->GetDlgItem(Integration::IDC_DELETE_GROUP)->isEnabled()); // Default
    chooseGroup(page, QStringLiteral("Alpha"));
    EXPECT_EQ(cellText(page->SerialGrid(), 2, Integration::SerialPortRow), QStringLiteral("/dev/ttyS1"));
    screenshot(QStringLiteral("config-integration"));
    m_boxes->answer(IDYES);
    // After the Yes, deleting Alpha frees its port on the other page at once, before any Apply.
    click(page->GetDlgItem(Integration::IDC_DELETE_GROUP));
    EXPECT_EQ(page->GroupCount(), 1);
    EXPECT_EQ(assignment(serial, "/dev/ttyS1"), SerialPortRecord::Available);

    apply();
    EXPECT_TRUE(batch().contains(setLine("pbx_list", "{Default}"))) << batch().toStdString();
    // commands() holds each command sent, ending in CR LF. The removal of the old group's port
    // variable is among them.
    EXPECT_TRUE(commands().contains(QStringLiteral("ConfigRemoveVar Alpha_pbx_smdi_port 1\r\n")))
        << commands().join('\n').toStdString();
}

// A list of serial ports the server refuses is said with its reason as the
// window opens, never shown as a machine without serial ports.
TEST_F(IntegrationPagesTest, ARefusedListOfSerialPortsIsSaidWithTheServersReason)
{
    // Set before openSheet, this error reply replaces the fixture's port list. The text in braces
    // after !ERROR is the reason that is shown.
    m_server->answerCommand(QStringLiteral("get_serial_ports"),
                            QStringLiteral("get_serial_ports !ERROR {serial driver not loaded}"));
    // The box appears while the window opens, so its answer must be queued first.
    m_boxes->answer(IDOK);
    openSheet();
    EXPECT_EQ(m_boxes->texts(), QStringList{"The serial ports could not be listed.\nThe server's reason: "
                                            "serial driver not loaded"});
    auto *serial = showPage<Serial>();
    // The refused list leaves the serial page with no ports at all.
    EXPECT_EQ(serial->Ports().Count(), 0);
}

TEST_F(IntegrationPagesTest, GroupsAndSerialPortsFollowEachOther)
{
    openSheet(kTwoGroups);
    auto *serial = showPage<Serial>();
    auto *page = showPage<Integration>();
    // The spy records each rename the page announces; the signal's argument 1 is the new name.
    QSignalSpy renamed(page, &Integration::GroupNameReplaced);
    // Default becomes an SMDI group and takes a free port.
    typeInto(page->GroupsGrid(), 2, Integration::IntegrationTypeRow, QStringLiteral("SMDI"));
    // The serial grid shows only while the current group is SMDI.
    EXPECT_TRUE(page->SerialGrid()->isVisible());
    typeInto(page->SerialGrid(), 2, Integration::SerialPortRow, QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(assignment(serial, "/dev/ttyS0"), SerialPortRecord::SmdiPort);
    EXPECT_EQ(serial->Ports().At(0).groupName, QStringLiteral("Default"));

    // Renaming Alpha renames its port's record; making it DTMF frees its port.
    chooseGroup(page, QStringLiteral("Alpha"));
    m_boxes->answer(IDYES);
    // The blank in "Beta Line" becomes an underscore, both in the question and in the name that is
    // kept.
    typeInto(page->GroupsGrid(), 2, Integration::NameRow, QStringLiteral("Beta Line"));
    EXPECT_EQ(
        m_boxes->texts().last(),
        QStringLiteral("Do you want to rename the Integration Group Name from 'Alpha' to 'Beta_Line'?"));
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_EQ(renamed.at(0).at(1).toString(), QStringLiteral("Beta_Line"));
    // Alpha's port record, At(1) = /dev/ttyS1, takes the new name together with the group.
    EXPECT_EQ(serial->Ports().At(1).groupName, QStringLiteral("Beta_Line"));
    // Switched back to DTMF, Beta_Line gives up its port and the serial grid hides.
    typeInto(page->GroupsGrid(), 2, Integration::IntegrationTypeRow, QStringLiteral("DTMF"));
    EXPECT_EQ(assignment(serial, "/dev/ttyS1"), SerialPortRecord::Available);
    EXPECT_FALSE(page->SerialGrid()->isVisible());

    apply();
    EXPECT_TRUE(batch().contains(setLine("pbx_list", "{Default Beta_Line}"))) << batch().toStdString();
    // A port newly taken by Default gets the settings 9600 8 NOPARITY ONESTOPBIT. Beta_Line keeps
    // Alpha's 19200 settings with an empty port name.
    EXPECT_TRUE(
        batch().contains(setLine("Default_pbx_smdi_port", "{/dev/ttyS0 9600 8 NOPARITY ONESTOPBIT}")));
    EXPECT_TRUE(batch().contains(setLine("Beta_Line_pbx_smdi_port", "{{} 19200 8 NOPARITY ONESTOPBIT}")));
    // Variables under the old name are removed, since Beta_Line is written as a new group.
    EXPECT_TRUE(commands().contains(QStringLiteral("ConfigRemoveVar Alpha_pbx_switch_type 1\r\n")));
}

TEST_F(IntegrationPagesTest, AGroupEditedPastADeletedOrRenamedOneIsTheOnlyGroupWritten)
{
    const struct {
        const char *what;
        bool renamed;
    } cases[] = {{"deleted", false}, {"renamed", true}};
    // Each case starts from a fresh load and a fresh window. m_host.reset() at the end closes the
    // window so that the next openSheet builds a new one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_server->loadConfiguration(); // twenty groups, PBX01 to PBX20
        openSheet();
        auto *page = showPage<Integration>();
        // PBX06 is deleted or renamed before PBX10, a group further down the list, is edited.
        chooseGroup(page, QStringLiteral("PBX06"));
        m_boxes->answer(IDYES);
        if (c.renamed)
            typeInto(page->GroupsGrid(), 2, Integration::NameRow, QStringLiteral("Renamed"));
        else
            click(page->GetDlgItem(Integration::IDC_DELETE_GROUP));
        chooseGroup(page, QStringLiteral("PBX10"));
        // Type names map to the numbers that are written: DTMF 0, SMDI 1, VLM Proprietary 2, IP
        // Integration 3, as the tests in this file show.
        typeInto(page->GroupsGrid(), 2, Integration::IntegrationTypeRow, QStringLiteral("VLM Proprietary"));
        apply();
        const QString sent = batch();
        EXPECT_TRUE(sent.contains(setLine("PBX10_pbx_integration_type", "{2}"))) << sent.toStdString();
        for (int group = 1; group <= 20; ++group) {
            if (group != 10) {
                // arg(group, 2, 10, '0') pads the number to two digits, so group 6 is searched for
                // as "ConfigSetString PBX06_".
                EXPECT_FALSE(sent.contains(
                    QStringLiteral("ConfigSetString PBX%1_").arg(group, 2, 10, QLatin1Char('0'))))
                    << group;
            }
        }
        // A renamed group is a new one to the server: all of it is written.
        EXPECT_EQ(sent.count(QStringLiteral("ConfigSetString Renamed_pbx_")),
                  c.renamed ? kGroupVariableCount : 0);
        m_host.reset();
    }
}

TEST_F(IntegrationPagesTest, PatternsMoveAndDigitalLinesLockTheDialCodes)
{
    // The pattern list begins with a blank, and the write-back keeps it.
    openSheet(kTwoGroups + QStringLiteral("var Default_pbx_integration_patterns { 1r 2b 3e}\n"));
    auto *page = showPage<Integration>();
    CSpreadSheetEx *grid = page->PatternsGrid();
    // Model row 2, counted from zero, is the third grid row, which holds pattern 2b. Pattern n
    // sits in grid row n + 1.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(2, 1)).center());
    click(page->GetDlgItem(Integration::IDC_PATTERN_UP));
    EXPECT_EQ(cellText(grid, 2, 2), QStringLiteral("2b"));
    // Column 1 labels each pattern by its letter, for example b for busy.
    EXPECT_EQ(cellText(grid, 1, 2), QStringLiteral("Forward From Busy"));
    EXPECT_EQ(cellText(grid, 2, 3), QStringLiteral("1r"));
    click(page->GetDlgItem(Integration::IDC_PATTERN_UP)); // row 2 goes no higher
    EXPECT_EQ(cellText(grid, 2, 2), QStringLiteral("2b"));

    typeInto(page->GroupsGrid(), 2, Integration::IntegrationTypeRow, QStringLiteral("VLM Proprietary"));
    // Row 24 of the dial codes is labelled IP Address only for VLM Proprietary and is blank under
    // DTMF. The value typed there still stays and is written.
    EXPECT_EQ(cellText(page->DialCodesGrid(), 1, 24), QStringLiteral("IP Address"));
    typeInto(page->DialCodesGrid(), 2, 24, QStringLiteral("10.1.2.3"));
    typeInto(page->GroupsGrid(), 2, Integration::IntegrationTypeRow, QStringLiteral("DTMF"));
    EXPECT_EQ(cellText(page->DialCodesGrid(), 1, 24), QString());

    // A T1 line protocol empties the first dial code and locks it. Its flags are read at model
    // index (0, 1), the cell that cellText calls column 2, row 1.
    typeInto(page->GroupsGrid(), 2, Integration::LineProtocolRow, QStringLiteral("T1"));
    EXPECT_EQ(cellText(page->DialCodesGrid(), 2, 1), QString());
    EXPECT_FALSE(page->DialCodesGrid()->model()->flags(page->DialCodesGrid()->model()->index(0, 1)) &
                 Qt::ItemIsEditable);
    apply();
    EXPECT_TRUE(batch().contains(setLine("Default_pbx_integration_patterns", "{ 2b 1r 3e}")))
        << batch().toStdString();
    EXPECT_TRUE(batch().contains(setLine("Default_pbx_dti_protocol", "{E&M Wink Start}")));
    EXPECT_TRUE(batch().contains(setLine("Default_pbx_ip_address", "{10.1.2.3}")));
}

TEST_F(IntegrationPagesTest, AFirstGroupOfTheFourthTypeHoldsEveryOtherGroupButDefaultToIt)
{
    // Main is group 1 and has type 3 (IP Integration); Branch and Default are stored as 0.
    openSheet(QStringLiteral("var pbx_list {Main Branch Default}\n"
                             "var Main_pbx_integration_type 3\n"
                             "var Branch_pbx_integration_type 0\n"
                             "var Default_pbx_integration_type 0\n"));
    auto *page = showPage<Integration>();
    const auto type = [&] { return cellText(page->GroupsGrid(), 2, Integration::IntegrationTypeRow); };
    // Group 1 is current when the page opens, so this reads Main's type.
    EXPECT_EQ(type(), QStringLiteral("IP Integration"));
    EXPECT_FALSE(page->SerialGrid()->isVisible());
    screenshot(QStringLiteral("config-integration-ip"));

    chooseGroup(page, QStringLiteral("Branch"));
    m_boxes->answer(IDOK);
    // Branch is held at IP Integration because group 1 has that type. Its SMDI choice is refused
    // with a box, and the cell keeps IP Integration.
    typeInto(page->GroupsGrid(), 2, Integration::IntegrationTypeRow, QStringLiteral("SMDI"));
    EXPECT_EQ(m_boxes->texts(), QStringList{"Every integration group has the integration type of 'Main', IP "
                                            "Integration. Change the type of 'Main' first."});
    EXPECT_EQ(type(), QStringLiteral("IP Integration"));
    // Branch's stored 0 becomes "3" in the page, and that is what the write-back sends for it.
    EXPECT_EQ(page->Group(2).integrationType, QStringLiteral("3"));
    EXPECT_FALSE(page->SerialGrid()->isVisible());

    // The group named Default, and group 1 itself, choose freely.
    chooseGroup(page, QStringLiteral("Default"));
    // Default is group 3, and its SMDI choice is stored as "1".
    typeInto(page->GroupsGrid(), 2, Integration::IntegrationTypeRow, QStringLiteral("SMDI"));
    EXPECT_EQ(page->Group(3).integrationType, QStringLiteral("1"));
    chooseGroup(page, QStringLiteral("Main"));
    typeInto(page->GroupsGrid(), 2, Integration::IntegrationTypeRow, QStringLiteral("DTMF"));
    EXPECT_EQ(page->Group(1).integrationType, QStringLiteral("0"));
    // Only Branch's refusal was shown; the changes to Default and Main asked nothing.
    EXPECT_EQ(m_boxes->texts().size(), 1);

    apply();
    // Main is written as DTMF after its change, while Branch keeps the 3 it was given.
    for (const auto &[name, value] : {std::pair{"Main_pbx_integration_type", "{0}"},
                                      {"Branch_pbx_integration_type", "{3}"},
                                      {"Default_pbx_integration_type", "{1}"}})
        EXPECT_TRUE(batch().contains(setLine(name, value))) << name << "\n" << batch().toStdString();
}

TEST_F(IntegrationPagesTest, AddingAGroupRefusesReservedAndTakenNames)
{
    openSheet(kTwoGroups);
    auto *page = showPage<Integration>();
    // Each callback clears the dialog's name edit, types a name and presses OK. The page reopens
    // the dialog after each refused name, so three handlers are queued in order.
    const auto typeName = [](const QString &name) {
        return [name](CAddIntegrationGroupDlg *dialog) {
            auto *edit = qobject_cast<QLineEdit *>(dialog->GetDlgItem(CAddIntegrationGroupDlg::IDC_NAME));
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, name);
            QTest::mouseClick(dialog->GetDlgItem(IDOK), Qt::LeftButton);
        };
    };
    m_dialogs.on<CAddIntegrationGroupDlg>(typeName(QStringLiteral("sys_trunk")));
    m_dialogs.on<CAddIntegrationGroupDlg>(typeName(QStringLiteral("Alpha")));
    m_dialogs.on<CAddIntegrationGroupDlg>(typeName(QStringLiteral("New PBX")));
    m_boxes->answer({IDOK, IDOK});
    click(page->GetDlgItem(Integration::IDC_ADD_GROUP));
    // With no handler left over, the dialog opened exactly three times.
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(
        m_boxes->texts(),
        (QStringList{"'sys_trunk' is an invalid Integration Group Name.  Do not use 'sys' or names beginning "
                     "with 'sys_'.",
                     "There is already an Integration Group Name 'Alpha'. Try to enter another name after "
                     "closing this message box."}));
    ASSERT_EQ(page->GroupCount(), 3);
    EXPECT_EQ(page->CurrentGroup(), 3);
    // "New PBX" is stored as New_PBX. The new group is group 3, it becomes current, and its type
    // is DTMF.
    EXPECT_EQ(page->Group(3).groupName, QStringLiteral("New_PBX"));
    EXPECT_EQ(cellText(page->GroupsGrid(), 2, Integration::IntegrationTypeRow), QStringLiteral("DTMF"));
    apply();
    EXPECT_TRUE(batch().contains(setLine("pbx_list", "{Default Alpha New_PBX}"))) << batch().toStdString();
    // A new group's port variable holds an empty port name and the settings 9600 8 NOPARITY
    // ONESTOPBIT.
    EXPECT_TRUE(batch().contains(setLine("New_PBX_pbx_smdi_port", "{{} 9600 8 NOPARITY ONESTOPBIT}")));
}

TEST_F(IntegrationPagesTest, PatternsAreCheckedAndThoseBeyondTheRowsSurvive)
{
    QStringList patterns;
    // Thirty patterns, 1r to 30r, more than the grid shows.
    for (int i = 1; i <= 30; ++i)
        patterns << QStringLiteral("%1r").arg(i);
    openSheet(kTwoGroups +
              QStringLiteral("var Default_pbx_integration_patterns {%1}\n").arg(patterns.join(' ')));
    auto *page = showPage<Integration>();
    CSpreadSheetEx *grid = page->PatternsGrid();
    EXPECT_EQ(cellText(grid, 1, 2), QStringLiteral("Forward From Ring No Answer"));
    // Pattern 24 sits in row 25. Patterns 25 to 30 have no row but are still written back.
    EXPECT_EQ(cellText(grid, 2, 25), QStringLiteral("24r"));

    m_boxes->answer({IDOK, IDOK});
    // A blank inside a pattern is refused, and so is 12b4. Each refused entry gets its own box,
    // answered by the two OKs queued above.
    typeInto(grid, 2, 2, QStringLiteral("12r 4"));
    typeInto(grid, 2, 2, QStringLiteral("12b4"));
    EXPECT_EQ(
        m_boxes->texts(),
        (QStringList{"Invalid Integration Pattern Definition '12r 4'. Enter a valid definition after closing "
                     "this message box.",
                     "Invalid Integration Pattern Definition '12b4'. Enter a valid definition after closing "
                     "this message box."}));
    // 99r1 is accepted and replaces 1r, which is pattern 1 and index 0 of the expected list.
    typeInto(grid, 2, 2, QStringLiteral("99r1"));
    patterns[0] = QStringLiteral("99r1");

    m_boxes->answer({IDOK, IDOK});
    // Both 0 and 11 fall outside 1 to 10. Their two boxes follow the two pattern boxes, so mid(2)
    // skips those.
    typeInto(page->SerialGrid(), 2, Integration::MaxExtensionRow,
             QStringLiteral("0")); // hidden for DTMF, still checked
    typeInto(page->SerialGrid(), 2, Integration::MaxExtensionRow, QStringLiteral("11"));
    EXPECT_EQ(m_boxes->texts().mid(2),
              (QStringList(2, "The valid range for Maximum Extension Length is 1-10.")));

    apply();
    // All thirty words are written, with the first one changed and the leading blank kept.
    EXPECT_TRUE(
        batch().contains(setLine("Default_pbx_integration_patterns", "{ " + patterns.join(' ') + "}")))
        << batch().toStdString();
    // Alpha was not edited: none of its variables is written.
    EXPECT_FALSE(batch().contains(QStringLiteral("Alpha_"))) << batch().toStdString();
}

TEST_F(IntegrationPagesTest, SwitchTypesAreSavedToTheirFolderAndAppliedToAnotherGroup)
{
    openSheet(kTwoGroups +
              QStringLiteral("var Alpha_pbx_integration_timeout 2500\nvar Alpha_pbx_dl_prefix 9\n"));
    auto *page = showPage<Integration>();
    chooseGroup(page, QStringLiteral("Alpha"));
    const auto typeName = [](const QString &name) { return NameAndPress(name, IDOK); };
    // The handlers run in order: a name like a path, a reserved name in lower case, and then a
    // good name.
    m_dialogs.on<CSwitchTypeDlg>(typeName(QStringLiteral("../evil")));
    m_dialogs.on<CSwitchTypeDlg>(typeName(QStringLiteral("talvo vlm")));
    m_dialogs.on<CSwitchTypeDlg>(typeName(QStringLiteral("My Switch")));
    m_boxes->answer({IDOK, IDOK});
    typeInto(page->GroupsGrid(), 2, Integration::SwitchTypeRow,
             QStringLiteral("<Create/Save/Delete Switch Type>"));
    EXPECT_EQ(m_dialogs.pending(), 0);
    // The reserved name is matched regardless of case and quoted in its reserved spelling.
    EXPECT_EQ(
        m_boxes->texts(),
        (QStringList{"'../evil' can not be used as a switch type name. Do not use '/', '\\', '..', a leading "
                     "'.' or control characters.",
                     "The name 'Talvo VLM' is reserved for manufacturer default switch type.\n\tEnter a "
                     "different name to save your switch type."}));
    // The refused name left no file outside the folder.
    EXPECT_FALSE(QFile::exists(CSwitchTypeFile::Folder() + QStringLiteral("/../evil.pbx")));
    QFile file(switchTypePath(QStringLiteral("My_Switch.pbx")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The saved file has 84 lines ending in CR LF, starting with the name and then Alpha's timeout
    // of 2500.
    EXPECT_EQ(content.count("\r\n"), 84);
    EXPECT_TRUE(content.startsWith("My_Switch\r\n2500\r\n"));
    EXPECT_EQ(cellText(page->GroupsGrid(), 2, Integration::SwitchTypeRow), QStringLiteral("My_Switch"));
    // The new type heads the tab-separated list, ahead of the entry that opens the dialog.
    EXPECT_TRUE(
        page->SwitchTypeList().startsWith(QStringLiteral("My_Switch\t<Create/Save/Delete Switch Type>")));

    chooseGroup(page, QStringLiteral("Default"));
    // Choosing the saved type for Default copies its settings into that group: the timeout 2500,
    // the prefix 9 and the SMDI type ("1").
    typeInto(page->GroupsGrid(), 2, Integration::SwitchTypeRow, QStringLiteral("My_Switch"));
    EXPECT_EQ(page->Group(1).integrationTimeout, QStringLiteral("2500"));
    EXPECT_EQ(page->Group(1).integrationType, QStringLiteral("1"));
    apply();
    EXPECT_TRUE(batch().contains(setLine("Default_pbx_switch_type", "{My_Switch}"))) << batch().toStdString();
    EXPECT_TRUE(batch().contains(setLine("Default_pbx_integration_timeout", "{2500}")));
    EXPECT_TRUE(batch().contains(setLine("Default_pbx_dl_prefix", "{9}")));
}

// Saving over a switch type on a disk that takes no more than 16 bytes of a
// file (the file writer's test hook): the page says which file could not
// be written and why, and the switch type stays byte for byte as it was.
TEST_F(IntegrationPagesTest, ASwitchTypeSavedOnAFullDiskStaysAsItWasAndTheReasonIsTold)
{
    const QString path = switchTypePath(QStringLiteral("My_Switch.pbx"));
    // The folder and the old file are made before the window opens, so the name already exists
    // when the save is tried.
    ASSERT_TRUE(QDir().mkpath(CSwitchTypeFile::Folder()));
    const QByteArray before = "My_Switch\r\n2500\r\nthe switch type as it was\r\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(before), before.size());
    }
    openSheet(kTwoGroups);
    auto *page = showPage<Integration>();
    chooseGroup(page, QStringLiteral("Alpha"));
    m_dialogs.on<CSwitchTypeDlg>(NameAndPress(QStringLiteral("My Switch"), IDOK));
    // Yes agrees to replace the existing type, and OK closes the error that follows.
    m_boxes->answer({IDYES, IDOK});
    // Set only around the save, so later writes in this test are not capped. setenv's last
    // argument, 1, overwrites any value already present.
    setenv("VERBANTA_TEST_DISK_FULL_AFTER", "16", 1);
    typeInto(page->GroupsGrid(), 2, Integration::SwitchTypeRow,
             QStringLiteral("<Create/Save/Delete Switch Type>"));
    unsetenv("VERBANTA_TEST_DISK_FULL_AFTER");
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(m_boxes->texts(),
              (QStringList{"You entered 'My_Switch' switch type which already exists on your local hard drive. Do "
                           "you want to replace it?",
                           "Error in opening file. Switch type settings can not be saved. (The file " + path +
                               " could not be written: No space left on device. It is kept as it was.)"}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file still holds the old bytes, with no partial write.
    EXPECT_EQ(file.readAll(), before);
    // Listing hidden files too shows that nothing else was left beside the switch type.
    EXPECT_EQ(QDir(CSwitchTypeFile::Folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("My_Switch.pbx")});
}

// A switch type whose file cannot be deleted (a folder has taken its name):
// the page says which file and why, and the folder stays.
TEST_F(IntegrationPagesTest, ASwitchTypeThatCannotBeDeletedIsToldWithItsFileAndWhy)
{
    const QString path = switchTypePath(QStringLiteral("My_Switch.pbx"));
    // mkpath makes a folder at the file's path, so deleting it as a file fails.
    ASSERT_TRUE(QDir().mkpath(path));
    openSheet(kTwoGroups);
    auto *page = showPage<Integration>();
    chooseGroup(page, QStringLiteral("Alpha"));
    m_dialogs.on<CSwitchTypeDlg>(
        NameAndPress(QStringLiteral("My_Switch"), CSwitchTypeDlg::IDC_SWITCHTYPE_DELETE));
    // The first OK answers the delete question and lets the deletion go ahead; the second closes
    // the error.
    m_boxes->answer({IDOK, IDOK});
    typeInto(page->GroupsGrid(), 2, Integration::SwitchTypeRow,
             QStringLiteral("<Create/Save/Delete Switch Type>"));
    EXPECT_EQ(m_dialogs.pending(), 0);
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_EQ(m_boxes->texts().at(0), QStringLiteral("Would you really like to delete this switch type?"));
    EXPECT_TRUE(m_boxes->texts().at(1).startsWith("Problem in deleting the file! (The file " + path +
                                                  " could not be deleted: "))
        << m_boxes->texts().at(1).toStdString();
    // The folder is still there after the failed delete.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// A server whose resource list names an SMDI link thousands of times gets
// one box: the first conflict and how many more there are.
TEST_F(IntegrationPagesTest, ManyConflictsOfSerialPortsAreToldInOneBoxWithTheirCount)
{
    QStringList entries;
    // Two thousand resource entries, all naming /dev/ttyS1, which is Alpha's SMDI port.
    for (int i = 1; i <= 2000; ++i)
        entries << QStringLiteral("{/dev/ttyS1 Pager%1}").arg(i);
    m_boxes->answer(IDOK);
    openSheet(kTwoGroups + QStringLiteral("var serialports {%1}\n").arg(entries.join(u' ')));
    // Only the first conflict is spelled out; the other 1999 are given as a count.
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"/dev/ttyS1 can not be assigned as resource 'Pager1' because it is "
                          "configured as SMDI link of 'Alpha'.\n\n1999 more like it were found."});
}

TEST_F(IntegrationPagesTest, SerialResourcesKeepAPhoneNumberWithBlanksAndConflictsAreTold)
{
    m_boxes->answer(IDOK);
    // The Pager entry names Alpha's SMDI port as a resource. The COM3 entry is complete and
    // conflicts with nothing.
    openSheet(
        kTwoGroups +
        QStringLiteral("var serialports {{/dev/ttyS1 Pager} {COM3 Modem 9600 8 NOPARITY ONESTOPBIT}}\n"));
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"/dev/ttyS1 can not be assigned as resource 'Pager' because it is "
                          "configured as SMDI link of 'Alpha'."});
    auto *serial = showPage<Serial>();
    // Row 1, /dev/ttyS0, becomes a resource named Front desk, which is written as Front_desk.
    typeInto(serial->PortsGrid(), Serial::AssignmentColumn, 1, QStringLiteral("Resource"));
    typeInto(serial->PortsGrid(), Serial::GroupColumn, 1, QStringLiteral("Front desk"));
    serial->PhoneEdit()->setFocus();
    // The phone number keeps its blanks and is braced as one word in the write-back.
    QTest::keyClicks(serial->PhoneEdit(), QStringLiteral("+1 (949) 555-1234"));
    // Parity Odd is written as ODDPARITY.
    typeInto(serial->SettingsGrid(), 2, Serial::ParityRow, QStringLiteral("Odd"));

    // A group of type DTMF cannot take a port: the name cell empties.
    m_boxes->answer(IDYES);
    // The Yes answers the box about /dev/ttyS1 being Alpha's link. Afterwards neither Default nor
    // Alpha holds the port.
    typeInto(serial->PortsGrid(), Serial::GroupColumn, 2, QStringLiteral("Default"));
    EXPECT_TRUE(m_boxes->texts().last().startsWith("Serial Port '/dev/ttyS1' is assigned to be connected"));
    EXPECT_EQ(cellText(serial->PortsGrid(), Serial::GroupColumn, 2), QString());
    EXPECT_EQ(m_sheet->FindPage<Integration>()->Group(2).smdiPortName, QString());

    apply();
    // The untouched entry as it was, the new resource after it; the
    // conflicting entry goes with the SMDI link it conflicted with.
    EXPECT_TRUE(batch().contains(setLine("serialports", "{{COM3 Modem 9600 8 NOPARITY ONESTOPBIT} "
                                                        "{/dev/ttyS0 Front_desk 9600 8 ODDPARITY ONESTOPBIT "
                                                        "{+1 (949) 555-1234}}}")))
        << batch().toStdString();
    // Alpha keeps its SMDI settings with an empty port name.
    EXPECT_TRUE(batch().contains(setLine("Alpha_pbx_smdi_port", "{{} 19200 8 NOPARITY ONESTOPBIT}")));
}

} // namespace

namespace {

// Fixture with nothing added; it only gives this case its own name.
class UntouchedPagesTest : public ConfigPagesTestBase {};

TEST_F(UntouchedPagesTest, ShowingThePagesOfASiteWritesOnlyWhatWasEdited)
{
    // Typing existing names only changes the current group, so nothing is edited until the
    // statistical groups below.
    openSheet(); // twenty groups whose patterns hold no kind letter, port groups, serial ports, holidays
    auto *integration = showPage<CConfigIntegrationPropPage>();
    EXPECT_EQ(cellText(integration->PatternsGrid(), 1, 2), QStringLiteral("<Empty>"));
    // A pattern without a kind letter shows "<Empty>" as its label and keeps its text.
    EXPECT_EQ(cellText(integration->PatternsGrid(), 2, 2), QStringLiteral("P1*1#"));
    for (int group = 2; group <= 4; ++group)
        typeInto(integration->GroupsGrid(), 2, CConfigIntegrationPropPage::NameRow,
                 QStringLiteral("PBX%1").arg(group, 2, 10, QLatin1Char('0')));
    showPage<CConfigSerialPortsPropPage>();
    showPage<CConfigNotifyGroupsPropPage>();
    auto *statistical = showPage<CConfigStatGroupsPropPage>();
    // The ports "13-16, 20" become the list 13 14 15 16 20.
    typeInto(statistical->Grid(), CConfigPortGroupsPage::PortsColumn, 3, QStringLiteral("13-16, 20"));
    apply();
    // Exactly one command is sent. It empties _rlist, sets the one changed variable and reads
    // _rlist back.
    EXPECT_EQ(commands(),
              QStringList{"set _rlist \"\"\r\n" +
                          setLine("statistical_groups", "{{Reception {1 2 3 4 5 6 7 8}} {Sales {9 10 11 12}} "
                                                        "{Support {13 14 15 16 20}}}") +
                          "set _rlist\r\n"});
}

} // namespace

namespace {

// Fixture over IntegrationPagesTest with helpers that run an Apply the server refuses and that ask
// the server about the variables of a group that is gone.
class GroupsGoneTest : public IntegrationPagesTest {
protected:
    // Apply clicked, its question answered Yes and the refusal that follows
    // closed; the message it showed.
    QString applyRefused()
    {
        // Yes answers the apply question and OK closes the refusal. value() returns an empty
        // string if no box was shown.
        m_boxes->answer({IDYES, IDOK});
        click(m_sheet->GetDlgItem(ID_APPLY_NOW));
        return m_boxes->texts().value(m_boxes->texts().size() - 1);
    }
    QStringList removals(const QString &group) const
    {
        QStringList sent;
        // Keeps only ConfigRemoveVar commands for the group name followed by an underscore, so a
        // longer name beginning with the same letters does not match.
        for (const QString &command : commands())
            if (command.startsWith(QStringLiteral("ConfigRemoveVar ") + group + u'_'))
                sent << command;
        return sent;
    }
    bool onServer(const QString &name) const
    {
        // Tcl's info exists answers 1 only when the variable is set.
        return m_session->Execute(QStringLiteral("info exists ") + name).ServerText() == QLatin1String("1");
    }
    void deleteAlpha(Integration *page)
    {
        m_boxes->answer(IDYES);
        click(page->GetDlgItem(Integration::IDC_DELETE_GROUP));
    }
    void renameAlpha(Integration *page)
    {
        m_boxes->answer(IDYES);
        typeInto(page->GroupsGrid(), 2, Integration::NameRow, QStringLiteral("Beta"));
    }
};

TEST_F(GroupsGoneTest, AGroupGoneWhileTheListIsRefusedIsRemovedByTheNextApply)
{
    const struct {
        std::function<void(Integration *)> remove;
        const char *list;
    } cases[] = {{[this](Integration *page) { deleteAlpha(page); }, "{Default}"},
                 {[this](Integration *page) { renameAlpha(page); }, "{Default Beta}"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        // pbx_list is refused, so the server keeps its list, which still names Alpha.
        m_server->seed(kTwoGroups);
        m_server->refuseVariable(QStringLiteral("pbx_list"));
        openSheet();
        auto *page = showPage<Integration>();
        chooseGroup(page, QStringLiteral("Alpha"));
        c.remove(page);
        EXPECT_TRUE(applyRefused().startsWith(
            QStringLiteral("Server reported error while updating configuration 'pbx_list'.")));
        // While the server's list still names Alpha, none of Alpha's variables is removed.
        EXPECT_TRUE(removals(QStringLiteral("Alpha")).isEmpty()) << "the list the server holds names Alpha";
        EXPECT_TRUE(onServer(QStringLiteral("Alpha_pbx_smdi_port")));

        // The second Apply has its list accepted. clearLog drops the first attempt's commands, so
        // removals() sees only this one.
        m_server->acceptVariable(QStringLiteral("pbx_list"));
        m_server->clearLog();
        const qsizetype shown = m_boxes->texts().size();
        apply();
        // Only the apply question appears; there is no refusal this time.
        EXPECT_EQ(m_boxes->texts().size(), shown + 1) << "the question alone";
        EXPECT_TRUE(batch().contains(setLine("pbx_list", c.list))) << batch().toStdString();
        const QStringList removed = removals(QStringLiteral("Alpha"));
        ASSERT_EQ(removed.size(), kGroupVariableCount) << commands().join('\n').toStdString();
        // The removals start with the switch type variable.
        EXPECT_EQ(removed.first(), QStringLiteral("ConfigRemoveVar Alpha_pbx_switch_type 1\r\n"));
        EXPECT_FALSE(onServer(QStringLiteral("Alpha_pbx_smdi_port")));
        EXPECT_FALSE(onServer(QStringLiteral("Alpha_pbx_integration_type")));
        m_host.reset();
    }
}

TEST_F(GroupsGoneTest, ARefusedRemovalIsToldAndTriedAgain)
{
    openSheet(kTwoGroups);
    auto *page = showPage<Integration>();
    chooseGroup(page, QStringLiteral("Alpha"));
    deleteAlpha(page);
    // Refusing this one variable makes its removal fail while the others go through.
    m_server->refuseVariable(QStringLiteral("Alpha_pbx_smdi_port"));
    EXPECT_EQ(
        applyRefused(),
        QStringLiteral("Server reported error while updating configuration 'Alpha_pbx_smdi_port'.\n\n"
                       "These variables of deleted Telephone System Integration Groups were not removed: "
                       "Alpha_pbx_smdi_port.\nThe next update removes them again."));
    // Every removal was sent, and only the refused one stayed on the server.
    EXPECT_EQ(removals(QStringLiteral("Alpha")).size(), kGroupVariableCount);
    EXPECT_TRUE(onServer(QStringLiteral("Alpha_pbx_smdi_port")));
    EXPECT_FALSE(onServer(QStringLiteral("Alpha_pbx_switch_type")));
    // Apply stays enabled so the failed removal can be sent again.
    EXPECT_TRUE(m_sheet->IsApplyEnabled());

    m_server->acceptVariable(QStringLiteral("Alpha_pbx_smdi_port"));
    m_server->clearLog();
    const qsizetype shown = m_boxes->texts().size();
    apply();
    EXPECT_EQ(m_boxes->texts().size(), shown + 1) << m_boxes->texts().join('\n').toStdString();
    // The second Apply sends the removal again without any new edit.
    EXPECT_TRUE(removals(QStringLiteral("Alpha"))
                    .contains(QStringLiteral("ConfigRemoveVar Alpha_pbx_smdi_port 1\r\n")))
        << commands().join('\n').toStdString();
    EXPECT_FALSE(onServer(QStringLiteral("Alpha_pbx_smdi_port")));
}

TEST_F(GroupsGoneTest, TheAnswerMethodsFollowGroupsRenamedOrDeletedWithoutTheirPage)
{
    openSheet(); // answer methods of PBX01 (Day, Night) and PBX05 (Fax)
    auto *page = showPage<Integration>();
    chooseGroup(page, QStringLiteral("PBX01"));
    m_boxes->answer(IDYES);
    typeInto(page->GroupsGrid(), 2, Integration::NameRow, QStringLiteral("Main PBX"));
    chooseGroup(page, QStringLiteral("PBX05"));
    m_boxes->answer(IDYES);
    click(page->GetDlgItem(Integration::IDC_DELETE_GROUP));
    apply();
    // The answer methods page was never opened, yet its variable is rewritten.
    EXPECT_FALSE(m_sheet->FindPage<CConfigAnswerMethodsPropPage>()->HasWindow());
    // PBX01's methods now name Main_PBX, and Fax, whose group PBX05 was deleted, gets an empty
    // group {}.
    EXPECT_TRUE(
        batch().contains(setLine("answer_method_list", "{{Day {997 4 Main_PBX}} {Night {997 2 Main_PBX}} "
                                                       "{Weekend {2000 2 PBX02}} {Sales {2000 4 PBX03}} "
                                                       "{Support {2100 3 PBX04}} {Fax {2100 1 {}}}}")))
        << batch().toStdString();
    // Read back through the session, the server holds the rewritten list.
    EXPECT_EQ(m_session->Execute(QStringLiteral("set answer_method_list")).Answer(),
              QStringLiteral("{Day {997 4 Main_PBX}} {Night {997 2 Main_PBX}} {Weekend {2000 2 PBX02}} "
                             "{Sales {2000 4 PBX03}} {Support {2100 3 PBX04}} {Fax {2100 1 {}}}"));
}

// What a page does not write is said with the question, before anything is
// sent.
TEST_F(IntegrationPagesTest, SettingsOfAnAvailablePortAreSaidNotToBeStored)
{
    openSheet(kTwoGroups);
    auto *serial = showPage<Serial>();
    // /dev/ttyS0 is not assigned in kTwoGroups, so it keeps no settings.
    ASSERT_EQ(assignment(serial, "/dev/ttyS0"), SerialPortRecord::Available);
    typeInto(serial->SettingsGrid(), 2, Serial::ParityRow, QStringLiteral("Odd"));
    m_boxes->answer(IDNO);
    // The note about the unstored edit comes in the same box as the apply question, before
    // anything is sent; No declines.
    click(m_sheet->GetDlgItem(ID_APPLY_NOW));
    EXPECT_EQ(
        m_boxes->texts(),
        QStringList{"These changes are not stored:\nSerial Port '/dev/ttyS0': the settings you changed, "
                    "because an Available port keeps none. Assign it as an SMDI Port or a Resource to "
                    "keep them.\n\nDo you want to update the configuration data in VerbantaES server with "
                    "the changes you have made?\nIf you click Yes, the changes will take effect when next "
                    "time VerbantaES server is restarted."});
    apply();
    // Even after apply(), nothing is sent, because the only edit is one an Available port does not
    // keep.
    EXPECT_TRUE(commands().isEmpty()) << commands().join('\n').toStdString();
}

} // namespace
