// Every value the configuration window reads as a Tcl list, found from the
// list splitter's callers (the depot, the records and the pages), seeded in
// turn with a text that is no list: the page that shows it says so in the
// sentence every window says, refuses to edit that list, and an edit of
// another page plus Apply writes nothing of it, so the server keeps its
// text. A part of a list that is no list (an entry, a voice port's line, an
// integration group's value) is shown marked unreadable, with no value the
// server does not hold.
#include "admin/config/controls/answermethodgrid.h"
#include "admin/config/window/configanswermethodspropage.h"
#include "admin/config/window/configholidayspropage.h"
#include "admin/config/window/configintegrationpropage.h"
#include "admin/config/window/configivrhostspropage.h"
#include "admin/config/window/configlanguagepropage.h"
#include "admin/config/window/confignotifygroupsproppage.h"
#include "admin/config/window/configschedulerpropage.h"
#include "admin/config/window/configserialportspropage.h"
#include "admin/config/window/configstatgroupsproppage.h"
#include "admin/config/window/tests/configpagestestbase.h"
#include "admin/config/window/voiceportsppg.h"
#include "admin/tcl/tcllist.h"

#include "admin/widgets/spreadsheetex.h"

#include <QTest>

namespace {

using Sheet = CConfigPropSheet;

template <class Case> std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

struct UnreadableCase {
    // The test's name.
    const char *name;
    // The server variable and the seed command that makes it no list (or
    // a part of it), in the simulator's Tcl.
    const char *variable;
    const char *seed;
    // The page that shows it, what its message names and the text it
    // quotes.
    int commandId;
    const char *told;
    const char *value;
    // The page's control that would change the list: disabled (0: none).
    int addId;
    // The boxes shown: the integration page, the first as the window
    // opens, says what it shows, and so does another page showing a
    // group's SMDI port.
    int boxes = 1;
    // What the message says is wrong with it.
    const char *fault = "is not a Tcl list";
};

const UnreadableCase kUnreadableCases[] = {
    {"TelephoneSystemGroups", "pbx_list", "var pbx_list \"PBX01 PBX02 PBX03 \\{broken\"",
     Sheet::ID_CONFIG_INTEGRATION, "pbx_list", "PBX01 PBX02 PBX03 {broken",
     CConfigIntegrationPropPage::IDC_ADD_GROUP},
    {"GroupPatterns", "PBX02_pbx_integration_patterns", "var PBX02_pbx_integration_patterns \"1r \\{2r\"",
     Sheet::ID_CONFIG_INTEGRATION, "PBX02_pbx_integration_patterns", "1r {2r", 0},
    {"GroupSmdiPatterns", "PBX01_pbx_smdi_integration_patterns",
     "var PBX01_pbx_smdi_integration_patterns \"1r \\{2r\"", Sheet::ID_CONFIG_INTEGRATION,
     "PBX01_pbx_smdi_integration_patterns", "1r {2r", 0},
    {"GroupSmdiPort", "PBX01_pbx_smdi_port", "var PBX01_pbx_smdi_port \"COM2 \\{9600\"",
     Sheet::ID_CONFIG_INTEGRATION, "PBX01_pbx_smdi_port", "COM2 {9600", 0},
    {"GroupSmdiPortOnSerialPorts", "PBX01_pbx_smdi_port", "var PBX01_pbx_smdi_port \"COM2 \\{9600\"",
     Sheet::ID_CONFIG_SERIAL_PORTS, "PBX01_pbx_smdi_port", "COM2 {9600", 0, 2},
    {"VoicePortLine", "Line3", "var Line3 \"2003 \\{Sales\"", Sheet::ID_CONFIG_VOICE_PORTS, "Line3",
     "2003 {Sales", 0},
    {"AnswerMethods", "answer_method_list", "var answer_method_list \"{Day {997 4 PBX01}} \\{broken\"",
     Sheet::ID_CONFIG_ANSWER_METHODS, "answer_method_list", "{Day {997 4 PBX01}} {broken",
     CConfigAnswerMethodsPropPage::IDC_ADD},
    {"AnswerMethodEntry", "answer_method_list",
     "var answer_method_list {{Day {997 4 PBX01}} {Night \"997 \\{2\"}}", Sheet::ID_CONFIG_ANSWER_METHODS,
     "answer_method_list entry 2", "Night \"997 \\{2\"", 0, 1, "has a second element that is not a Tcl list"},
    {"NotificationGroups", "jobq", "var jobq \"{Pager {1 2 3 4} 2} \\{broken\"",
     Sheet::ID_CONFIG_NOTIFY_GROUPS, "jobq", "{Pager {1 2 3 4} 2} {broken",
     CConfigPortGroupsPage::IDC_GROUPS_ADD},
    {"NotificationGroupEntry", "jobq", "var jobq {{Pager {1 2} 2} \"Outdial \\{90\"}",
     Sheet::ID_CONFIG_NOTIFY_GROUPS, "jobq entry 2", "Outdial {90", 0},
    {"StatisticalGroups", "statistical_groups", "var statistical_groups \"{Sales {9 10}} \\{broken\"",
     Sheet::ID_CONFIG_STAT_GROUPS, "statistical_groups", "{Sales {9 10}} {broken",
     CConfigPortGroupsPage::IDC_GROUPS_ADD},
    {"StatisticalGroupEntry", "statistical_groups",
     "var statistical_groups {{Sales {9 10}} \"Support \\{13\"}", Sheet::ID_CONFIG_STAT_GROUPS,
     "statistical_groups entry 2", "Support {13", 0},
    {"SerialPorts", "serialports", "var serialports \"{COM3 Printer 9600 8 NOPARITY ONESTOPBIT} \\{broken\"",
     Sheet::ID_CONFIG_SERIAL_PORTS, "serialports", "{COM3 Printer 9600 8 NOPARITY ONESTOPBIT} {broken", 0},
    {"SerialPortEntry", "serialports",
     "var serialports {{COM3 Printer 9600 8 NOPARITY ONESTOPBIT} \"COM4 \\{Modem\"}",
     Sheet::ID_CONFIG_SERIAL_PORTS, "serialports entry 2", "COM4 {Modem", 0},
    {"IvrHosts", "ivr_hostte_emulator", "var ivr_hostte_emulator \"{billing {b.ses}} \\{broken\"",
     Sheet::ID_CONFIG_IVR_HOSTS, "ivr_hostte_emulator", "{billing {b.ses}} {broken",
     CConfigIvrHostsPropPage::IDC_ADD},
    {"IvrHostEntry", "ivr_hostte_emulator", "var ivr_hostte_emulator {{billing {b.ses}} \"main \\{m.ses\"}",
     Sheet::ID_CONFIG_IVR_HOSTS, "ivr_hostte_emulator entry 2", "main {m.ses", 0},
    {"Holidays", "holidays", "var holidays \"1/1 \\{12/25\"", Sheet::ID_CONFIG_HOLIDAYS, "holidays",
     "1/1 {12/25", 0},
    {"ScheduledActions", "Scheduled_Action_list",
     "var Scheduled_Action_list \"{job1 Report 0101010101010101} \\{job2\"", Sheet::ID_CONFIG_SCHEDULER,
     "Scheduled_Action_list", "{job1 Report 0101010101010101} {job2", CConfigSchedulerPropPage::IDC_ADD},
    {"ScheduledActionEntry", "Scheduled_Action_list",
     "var Scheduled_Action_list {{job1 Report 0101010101010101} \"job2 \\{Report\"}",
     Sheet::ID_CONFIG_SCHEDULER, "Scheduled_Action_list entry 2", "job2 {Report", 0},
    {"PromptFiles", "sys_prompt_files", "var sys_prompt_files \"{english.pmt 0} \\{german.pmt\"",
     Sheet::ID_CONFIG_LANGUAGE, "sys_prompt_files", "{english.pmt 0} {german.pmt",
     CConfigLanguagePropPage::IDC_CONFIGURE},
    {"PromptFileEntry", "sys_prompt_files", "var sys_prompt_files {{english.pmt 0} \"german.pmt \\{3\"}",
     Sheet::ID_CONFIG_LANGUAGE, "sys_prompt_files entry 2", "german.pmt {3",
     CConfigLanguagePropPage::IDC_CONFIGURE},
    {"LanguageTable", "sys_language_table", "var sys_language_table \"{English {english.pmt 0}} \\{broken\"",
     Sheet::ID_CONFIG_LANGUAGE, "sys_language_table", "{English {english.pmt 0}} {broken",
     CConfigLanguagePropPage::IDC_CONFIGURE},
    {"LanguageTableEntry", "sys_language_table",
     "var sys_language_table {{English {english.pmt 0}} {French \"french.pmt \\{1\"}}",
     Sheet::ID_CONFIG_LANGUAGE, "sys_language_table entry 2", "French \"french.pmt \\{1\"",
     CConfigLanguagePropPage::IDC_CONFIGURE},
};

class UnreadableListsTest : public ConfigPagesTestBase, public testing::WithParamInterface<UnreadableCase> {
protected:
    static QString told(const UnreadableCase &c)
    {
        // System Parameters shows only the "sys_" variables.
        const QString where = QLatin1String(c.told).startsWith(QLatin1String("sys_"))
                                  ? QStringLiteral("System Parameters")
                                  : QStringLiteral("a TCL Session (Tools menu)");
        return QStringLiteral("The value of %1 %2, so its elements cannot be shown or changed here:\n%3\n"
                              "It is kept as the server holds it. Correct it in %4.")
            .arg(QLatin1String(c.told), QLatin1String(c.fault), QString::fromUtf8(c.value), where);
    }
    // What the simulator received that names the variable.
    QStringList writesOf(const QString &variable) const
    {
        QStringList found;
        for (const QString &command : commands())
            if (command.contains(QStringLiteral("ConfigSetString %1 ").arg(variable)) ||
                command.contains(QStringLiteral("ConfigRemoveVar %1 ").arg(variable)))
                found << command;
        return found;
    }
    // An edit another page makes, on the IVR hosts page unless that page
    // shows the variable.
    void editAnotherPage(const UnreadableCase &c)
    {
        if (c.commandId != Sheet::ID_CONFIG_IVR_HOSTS) {
            auto *ivr = showPage<CConfigIvrHostsPropPage>();
            typeInto(ivr->GetDlgItem<CSpreadSheetEx>(CConfigIvrHostsPropPage::IDC_GRID),
                     CConfigIvrHostsPropPage::UserColumn, 1, QStringLiteral("someone"));
        } else {
            auto *stat = showPage<CConfigStatGroupsPropPage>();
            typeInto(stat->Grid(), CConfigPortGroupsPage::IdColumn, 1, QStringLiteral("77"));
        }
    }
};

TEST_P(UnreadableListsTest, IsSaidToBeUnreadableAndNothingOfItIsWrittenWhileAnotherEditIs)
{
    const UnreadableCase &c = GetParam();
    const QString variable = QLatin1String(c.variable);
    for (int box = 0; box < c.boxes; ++box)
        m_boxes->answer(IDOK);
    openSheet(QString::fromUtf8(c.seed));
    const QString held = serverValue(variable);
    SendMessage(m_sheet->GetSafeHwnd(), WM_SHOW_CONFIG_PAGE, WPARAM(c.commandId), 0);
    ASSERT_EQ(static_cast<CConfigPropPage *>(m_sheet->GetActivePage())->CommandId(), c.commandId);
    EXPECT_EQ(m_boxes->texts(), QStringList(c.boxes, told(c)));
    if (c.addId) {
        EXPECT_FALSE(m_sheet->GetActivePage()->GetDlgItem(c.addId)->isEnabled());
    }
    screenshot(QStringLiteral("config-unreadable-%1").arg(QLatin1String(c.name)));
    // Said once: shown again, the page says nothing more.
    const qsizetype said = m_boxes->texts().size();
    showPage<CConfigHolidaysPropPage>();
    SendMessage(m_sheet->GetSafeHwnd(), WM_SHOW_CONFIG_PAGE, WPARAM(c.commandId), 0);
    EXPECT_EQ(m_boxes->texts().size(), said);

    editAnotherPage(c);
    apply();
    EXPECT_FALSE(batch().isEmpty());
    EXPECT_EQ(writesOf(variable), QStringList());
    if (c.commandId == Sheet::ID_CONFIG_SCHEDULER) {
        EXPECT_EQ(commands().filter(QStringLiteral("ScheduleTcl")), QStringList());
        EXPECT_EQ(commands().filter(QStringLiteral("RemoveScheduledTcl")), QStringList());
    }
    EXPECT_EQ(serverValue(variable), held);
}

void PrintTo(const UnreadableCase &c, std::ostream *out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(EveryListTheWindowReads, UnreadableListsTest, testing::ValuesIn(kUnreadableCases),
                         caseName<UnreadableCase>);

// --- the parts of a list that cannot be read -------------------------------------------------

class UnreadablePartsTest : public ConfigPagesTestBase {};

TEST_F(UnreadablePartsTest, TelephoneSystemGroupsThatCannotBeReadAreNeitherAddedToNorRemoved)
{
    m_boxes->answer(IDOK);
    openSheet(QStringLiteral("var pbx_list \"PBX01 PBX02 PBX03 \\{broken\""));
    auto *page = showPage<CConfigIntegrationPropPage>();
    EXPECT_EQ(page->GroupCount(), 0);
    EXPECT_FALSE(page->GetDlgItem(CConfigIntegrationPropPage::IDC_ADD_GROUP)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(CConfigIntegrationPropPage::IDC_DELETE_GROUP)->isEnabled());
    auto *answer = showPage<CConfigAnswerMethodsPropPage>();
    typeInto(answer->GetDlgItem<CSpreadSheetEx>(CConfigAnswerMethodsPropPage::IDC_GRID),
             CAnswerMethodGrid::RingsColumn, 1, QStringLiteral("5"));
    apply();
    EXPECT_TRUE(batch().contains(QStringLiteral("ConfigSetString answer_method_list ")))
        << batch().toStdString();
    EXPECT_FALSE(batch().contains(QStringLiteral("pbx_list"))) << batch().toStdString();
    EXPECT_EQ(commands().filter(QStringLiteral("ConfigRemoveVar")), QStringList());
    EXPECT_EQ(serverValue(QStringLiteral("pbx_list")), QStringLiteral("PBX01 PBX02 PBX03 {broken"));
}

TEST_F(UnreadablePartsTest, AVoicePortWhoseLineIsNoListIsShownUnreadableAndNotEdited)
{
    openSheet(QStringLiteral("var Line3 \"2003 \\{Sales\""));
    m_boxes->answer(IDOK);
    auto *page = showPage<CVoicePortsPpg>();
    CSpreadSheetEx *grid = page->Grid();
    EXPECT_EQ(cellText(grid, CVoicePortsPpg::ColExtension, 3), QStringLiteral("2003 {Sales (unreadable)"));
    EXPECT_EQ(cellText(grid, CVoicePortsPpg::ColAnswerMethod, 3), QString());
    for (int col : {int(CVoicePortsPpg::ColExtension), int(CVoicePortsPpg::ColAnswerMethod)})
        EXPECT_FALSE(grid->item(2, col - 1)->flags() & Qt::ItemIsEditable);
    // Keys typed on the port open no editor.
    grid->setCurrentCell(2, CVoicePortsPpg::ColExtension - 1);
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("3003"));
    EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr);
    EXPECT_EQ(cellText(grid, CVoicePortsPpg::ColExtension, 3), QStringLiteral("2003 {Sales (unreadable)"));
    screenshot(QStringLiteral("config-voice-ports-unreadable-line"));

    typeInto(grid, CVoicePortsPpg::ColExtension, 1, QStringLiteral("3001"));
    apply();
    EXPECT_TRUE(batch().contains(QStringLiteral("ConfigSetString Line1 "))) << batch().toStdString();
    EXPECT_FALSE(batch().contains(QStringLiteral("Line3"))) << batch().toStdString();
    EXPECT_EQ(serverValue(QStringLiteral("Line3")), QStringLiteral("2003 {Sales"));
}

TEST_F(UnreadablePartsTest, AVoicePortsMethodTheListDoesNotHoldIsShownAsItIsAndKept)
{
    openSheet(QStringLiteral("var Line2 {2002 Ghost}"));
    auto *page = showPage<CVoicePortsPpg>();
    CSpreadSheetEx *grid = page->Grid();
    EXPECT_EQ(cellText(grid, CVoicePortsPpg::ColAnswerMethod, 2), QStringLiteral("Ghost (unreadable)"));
    EXPECT_FALSE(grid->item(1, CVoicePortsPpg::ColAnswerMethod - 1)->flags() & Qt::ItemIsEditable);
    typeInto(grid, CVoicePortsPpg::ColExtension, 2, QStringLiteral("3002"));
    apply();
    EXPECT_TRUE(batch().contains(setLine(QStringLiteral("Line2"), QStringLiteral("{3002 Ghost}"))))
        << batch().toStdString();
}

// An entry that is no list inside a list that is one: its row shows that
// entry marked unreadable and no value the server does not hold (no ring
// count of 1, no limit of 100), an edit of it is refused in the same words,
// and the other entries are edited and written around it.
struct EntryCase {
    const char *name;
    const char *seed;
    int commandId;
    int gridId;
    // The row of the entry that cannot be read, its columns, the entry and
    // how the message names it.
    int row;
    int columns;
    const char *entry;
    const char *told;
    const char *fault;
    // An edit of another row: column, row, text; and the variable written.
    int editColumn;
    int editRow;
    const char *typed;
    const char *variable;
    const char *written;
};

const EntryCase kEntryCases[] = {
    {"AnswerMethod", "var answer_method_list {{Day {997 4 PBX01}} {Night \"997 \\{2\"}}",
     Sheet::ID_CONFIG_ANSWER_METHODS, CConfigAnswerMethodsPropPage::IDC_GRID, 2, 4, "Night \"997 \\{2\"",
     "answer_method_list entry 2", "has a second element that is not a Tcl list",
     CAnswerMethodGrid::RingsColumn, 1, "5", "answer_method_list",
     "{{Day {997 5 PBX01}} {Night \"997 \\{2\"}}"},
    {"NotificationGroup", "var jobq {{Pager {1 2} 2} \"Outdial \\{90\"}", Sheet::ID_CONFIG_NOTIFY_GROUPS,
     CConfigPortGroupsPage::IDC_GROUPS_GRID, 2, 3, "Outdial {90", "jobq entry 2", "is not a Tcl list",
     CConfigPortGroupsPage::LimitColumn, 1, "50", "jobq", "{{Pager {1 2} 50} \"Outdial \\{90\"}"},
    {"IvrHost", "var ivr_hostte_emulator {{billing {b.ses}} \"main \\{m.ses\"}", Sheet::ID_CONFIG_IVR_HOSTS,
     CConfigIvrHostsPropPage::IDC_GRID, 2, 4, "main {m.ses", "ivr_hostte_emulator entry 2",
     "is not a Tcl list", CConfigIvrHostsPropPage::UserColumn, 1, "someone", "ivr_hostte_emulator",
     "{{billing {b.ses} someone} \"main \\{m.ses\"}"},
};

class UnreadableEntry : public ConfigPagesTestBase, public testing::WithParamInterface<EntryCase> {};

TEST_P(UnreadableEntry, IsShownAsTheServerHoldsItNotEditedAndKept)
{
    const EntryCase &c = GetParam();
    openSheet(QString::fromUtf8(c.seed));
    m_boxes->answer({IDOK, IDOK});
    SendMessage(m_sheet->GetSafeHwnd(), WM_SHOW_CONFIG_PAGE, WPARAM(c.commandId), 0);
    auto *grid = m_sheet->GetActivePage()->GetDlgItem<CSpreadSheetEx>(c.gridId);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(
        WaitFor([&] { return !static_cast<CConfigPropPage *>(m_sheet->GetActivePage())->IsFilling(); }));
    const QString entry = QString::fromUtf8(c.entry);
    EXPECT_EQ(cellText(grid, 1, c.row), entry + QStringLiteral(" (unreadable)"));
    for (int col = 2; col <= c.columns; ++col)
        EXPECT_EQ(cellText(grid, col, c.row), QString()) << "column " << col;
    const QString sentence =
        QStringLiteral("The value of %1 %2, so its elements cannot be shown or "
                       "changed here:\n%3\nIt is kept as the server holds it. Correct it in "
                       "a TCL Session (Tools menu).")
            .arg(QLatin1String(c.told), QLatin1String(c.fault), entry);
    EXPECT_EQ(m_boxes->texts(), QStringList{sentence});
    screenshot(QStringLiteral("config-unreadable-entry-%1").arg(QLatin1String(c.name)));

    typeInto(grid, 2, c.row, QStringLiteral("7"));
    EXPECT_EQ(m_boxes->texts(), (QStringList{sentence, sentence}));
    EXPECT_EQ(cellText(grid, 2, c.row), QString());

    typeInto(grid, c.editColumn, c.editRow, QString::fromUtf8(c.typed));
    apply();
    EXPECT_TRUE(batch().contains(setLine(QLatin1String(c.variable), QString::fromUtf8(c.written))))
        << batch().toStdString();
}

void PrintTo(const EntryCase &c, std::ostream *out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Pages, UnreadableEntry, testing::ValuesIn(kEntryCases), caseName<EntryCase>);

// Several entries of a page's list that cannot be read, the first of the
// wrong shape where the page reads a shape: the page names the first by
// its variable and place, says what is wrong with it, and how many more
// there are.
struct EntriesCase {
    const char *name;
    const char *seed;
    int commandId;
    const char *said;
};

const EntriesCase kEntriesCases[] = {
    {"ScheduledActions",
     "var Scheduled_Action_list {{job1 Report 01010101010101016783a4c0} onlyword {job3 Report} \"job4 "
     "\\{x\"}",
     Sheet::ID_CONFIG_SCHEDULER,
     "The value of Scheduled_Action_list entry 2 (and 2 more entries) has fewer than 3 elements, so its "
     "elements cannot be shown or changed here:\nonlyword\n"
     "It is kept as the server holds it. Correct it in a TCL Session (Tools menu)."},
    {"AnswerMethods", "var answer_method_list {{Day {997 4 PBX01}} {Night \"997 \\{2\"} \"Eve \\{\"}",
     Sheet::ID_CONFIG_ANSWER_METHODS,
     "The value of answer_method_list entry 2 (and 1 more entries) has a second element that is not a Tcl "
     "list, so its elements cannot be shown or changed here:\nNight \"997 \\{2\"\n"
     "It is kept as the server holds it. Correct it in a TCL Session (Tools menu)."},
    {"IvrHosts", "var ivr_hostte_emulator {{billing {b.ses}} \"main \\{m.ses\" \"spare \\{s.ses\"}",
     Sheet::ID_CONFIG_IVR_HOSTS,
     "The value of ivr_hostte_emulator entry 2 (and 1 more entries) is not a Tcl list, so its elements "
     "cannot "
     "be shown or changed here:\nmain {m.ses\n"
     "It is kept as the server holds it. Correct it in a TCL Session (Tools menu)."},
    {"PortGroups", "var jobq {{Pager {1 2} 2} \"Outdial \\{90\" \"Fax \\{91\"}",
     Sheet::ID_CONFIG_NOTIFY_GROUPS,
     "The value of jobq entry 2 (and 1 more entries) is not a Tcl list, so its elements cannot be shown or "
     "changed here:\nOutdial {90\n"
     "It is kept as the server holds it. Correct it in a TCL Session (Tools menu)."},
    {"Integration",
     "var PBX01_pbx_smdi_port \"COM2 \\{9600\"\nvar PBX02_pbx_integration_patterns \"1r \\{2r\"",
     Sheet::ID_CONFIG_INTEGRATION,
     "The value of PBX01_pbx_smdi_port (and 1 more entries) is not a Tcl list, so its elements cannot be "
     "shown or changed here:\nCOM2 {9600\n"
     "It is kept as the server holds it. Correct it in a TCL Session (Tools menu)."},
};

class UnreadableEntries : public ConfigPagesTestBase, public testing::WithParamInterface<EntriesCase> {};

TEST_P(UnreadableEntries, TheFirstIsSaidWithItsFaultAndHowManyMoreThereAre)
{
    const EntriesCase &c = GetParam();
    m_boxes->answer(IDOK);
    openSheet(QString::fromUtf8(c.seed));
    SendMessage(m_sheet->GetSafeHwnd(), WM_SHOW_CONFIG_PAGE, WPARAM(c.commandId), 0);
    ASSERT_EQ(static_cast<CConfigPropPage *>(m_sheet->GetActivePage())->CommandId(), c.commandId);
    EXPECT_EQ(m_boxes->texts(), QStringList{QString::fromUtf8(c.said)});
}

INSTANTIATE_TEST_SUITE_P(Pages, UnreadableEntries, testing::ValuesIn(kEntriesCases), caseName<EntriesCase>);

TEST_F(UnreadablePartsTest, AScheduledActionThatIsNoListIsShownUnreadableAndNeitherChangedNorRemoved)
{
    openSheet(QStringLiteral(
        "var Scheduled_Action_list {{job1 Report 01010101010101016783a4c0} \"job2 \\{Report\"}"));
    m_boxes->answer({IDOK, IDOK});
    auto *page = showPage<CConfigSchedulerPropPage>();
    auto *grid = page->GetDlgItem<CSpreadSheetEx>(CConfigSchedulerPropPage::IDC_ACTION_GRID);
    EXPECT_EQ(cellText(grid, 1, 2), QStringLiteral("job2 {Report (unreadable)"));
    EXPECT_FALSE(grid->item(1, 0)->flags() & Qt::ItemIsEditable);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(page->GetDlgItem<QLineEdit>(CConfigSchedulerPropPage::IDC_NEXT_RUN)->text(), QString());
    click(page->GetDlgItem(CConfigSchedulerPropPage::IDC_REMOVE));
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_EQ(m_boxes->texts().last(), m_boxes->texts().first());
    EXPECT_EQ(cellText(grid, 1, 2), QStringLiteral("job2 {Report (unreadable)"));
    // Nothing was changed: nothing is there to write.
    EXPECT_FALSE(m_sheet->GetDlgItem(ID_APPLY_NOW)->isEnabled());
}

// A serial-port entry that is no list may name any port: the page says so,
// lists every port with what it could read of it, and takes no edit.
TEST_F(UnreadablePartsTest, ASerialPortEntryThatIsNoListLeavesTheOtherPortsListedAndNoneEdited)
{
    m_boxes->answer(IDOK);
    openSheet(QStringLiteral("var serialports {{COM3 Printer 9600 8 NOPARITY ONESTOPBIT} \"COM4 \\{Modem\"}"));
    auto *page = showPage<CConfigSerialPortsPropPage>();
    EXPECT_EQ(m_boxes->texts().size(), 1);
    CSpreadSheetEx *grid = page->PortsGrid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsFilling(); }));
    QStringList names;
    for (int row = 1; row <= grid->GetMaxRows(); ++row)
        names << cellText(grid, CConfigSerialPortsPropPage::NameColumn, row);
    EXPECT_EQ(names, (QStringList{"COM1", "COM2", "COM3", "COM4"}));
    EXPECT_EQ(cellText(grid, CConfigSerialPortsPropPage::GroupColumn, 3), QStringLiteral("Printer"));
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(page->SettingsGrid()->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(CConfigSerialPortsPropPage::IDC_SERIAL_PHONE)->isEnabled());
    screenshot(QStringLiteral("config-serial-ports-unreadable-entry"));
}

// A scheduled action that is a list but no record (id, action and
// schedule) is said and shown unreadable, never as an empty job.
TEST_F(UnreadablePartsTest, AScheduledActionWithoutItsScheduleIsShownUnreadable)
{
    openSheet(QStringLiteral("var Scheduled_Action_list {{job1 Report 01010101010101016783a4c0} {job2 Report}}"));
    m_boxes->answer(IDOK);
    auto *page = showPage<CConfigSchedulerPropPage>();
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts().first().contains(
        QStringLiteral("Scheduled_Action_list entry 2 has fewer than 3 elements")))
        << m_boxes->texts().first().toStdString();
    auto *grid = page->GetDlgItem<CSpreadSheetEx>(CConfigSchedulerPropPage::IDC_ACTION_GRID);
    EXPECT_EQ(cellText(grid, 1, 1), QStringLiteral("Report"));
    EXPECT_EQ(cellText(grid, 1, 2), QStringLiteral("job2 Report (unreadable)"));
    EXPECT_FALSE(grid->item(1, 0)->flags() & Qt::ItemIsEditable);
}

TEST_F(UnreadablePartsTest, PatternsThatAreNoListAreShownUnreadableAndNoSwitchTypeReplacesThem)
{
    m_boxes->answer({IDOK, IDOK});
    openSheet(QStringLiteral("var PBX01_pbx_smdi_integration_patterns \"1r \\{2r\""));
    auto *page = showPage<CConfigIntegrationPropPage>();
    ASSERT_EQ(page->Group(page->CurrentGroup()).groupName, QStringLiteral("PBX01"));
    EXPECT_EQ(cellText(page->PatternsGrid(), 2, 2), QStringLiteral("1r {2r (unreadable)"));
    EXPECT_FALSE(page->PatternsGrid()->item(1, 1)->flags() & Qt::ItemIsEditable);
    screenshot(QStringLiteral("config-integration-unreadable-patterns"));
    // Moving a pattern is refused in the same words.
    page->PatternsGrid()->setCurrentCell(2, 1);
    QTest::mouseClick(page->PatternsGrid()->viewport(), Qt::LeftButton, {},
                      page->PatternsGrid()->visualRect(page->PatternsGrid()->model()->index(2, 1)).center());
    click(page->GetDlgItem(CConfigIntegrationPropPage::IDC_PATTERN_UP));
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_EQ(m_boxes->texts().at(1), m_boxes->texts().at(0));
    // The integration timeout beside them is still edited and written.
    typeInto(page->PatternsGrid(), 2, 1, QStringLiteral("4000"));
    apply();
    EXPECT_TRUE(
        batch().contains(setLine(QStringLiteral("PBX01_pbx_integration_timeout"), QStringLiteral("{4000}"))))
        << batch().toStdString();
    EXPECT_FALSE(batch().contains(QStringLiteral("PBX01_pbx_smdi_integration_patterns")))
        << batch().toStdString();
}

} // namespace
