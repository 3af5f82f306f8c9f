// What is typed in the configuration window's grids is an edit from the
// first key: a cell's editor holds the server's value whole and writes all
// of it back after a one-character edit; a page change takes an open cell
// in with its check; a combo cell opened and left without a choice is no
// edit; and Add Group patches the group list as every other list is
// patched. Each acts as the administrator does, on the real widgets, and
// counts what the simulator received.
#include "admin/config/dialogs/addintegrationgroupdlg.h"
#include "admin/config/window/configintegrationpropage.h"
#include "admin/config/window/configivrhostspropage.h"
#include "admin/config/window/tests/configpagestestbase.h"
#include "admin/config/window/voiceportsppg.h"
#include "admin/widgets/spreadsheetex.h"

#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>

namespace {

using Integration = CConfigIntegrationPropPage;

class TypedCellsTest : public ConfigPagesTestBase {
protected:
    // Opens the cell's editor with F2, as the administrator does.
    QWidget *openCell(CSpreadSheet *grid, int col, int row)
    {
        grid->setFocus();
        grid->setCurrentCell(row - 1, col - 1);
        QTest::keyClick(grid, Qt::Key_F2);
        return grid->indexWidget(grid->model()->index(row - 1, col - 1));
    }
    // Clicks the tab of `page`.
    void clickTab(CPropertyPage *page)
    {
        auto *tabs = m_sheet->findChild<QTabWidget *>();
        ASSERT_NE(tabs, nullptr);
        const int index = m_sheet->GetPageIndex(page);
        QTabBar *bar = tabs->tabBar();
        bar->setCurrentIndex(bar->currentIndex()); // laid out
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QCoreApplication::processEvents();
    }
};

// --- a server value whole, after a one-character edit ---------------------------------------

struct WholeValueCase {
    const char *name;
    int page;
    int col;
    int row;
    // The seed, and the write-back's value, around the long value.
    const char *seedBefore;
    const char *seedAfter;
    const char *variable;
    const char *writtenBefore;
    const char *writtenAfter;
};

const WholeValueCase kWholeValueCases[] = {
    {"VoicePortExtension", CConfigPropSheet::ID_CONFIG_VOICE_PORTS, CVoicePortsPpg::ColExtension, 3,
     "var Line3 {", " Day}", "Line3", "{", " Day}"},
    {"IvrHostSessionFile", CConfigPropSheet::ID_CONFIG_IVR_HOSTS, CConfigIvrHostsPropPage::SessionColumn, 1,
     "var ivr_hostte_emulator {{mainframe {", "} ivr secret}}", "ivr_hostte_emulator", "{{mainframe ",
     " ivr secret}}"},
};

class WholeValueCells : public TypedCellsTest, public testing::WithParamInterface<WholeValueCase> {};

TEST_P(WholeValueCells, AHundredThousandCharacterValueIsShownAndWrittenBackWholeAfterOneCharacterEdit)
{
    const WholeValueCase &c = GetParam();
    const QString value = QString(99999, u'7') + u'8';
    openSheet(QString::fromUtf8(c.seedBefore) + value + QString::fromUtf8(c.seedAfter));
    SendMessage(m_sheet->GetSafeHwnd(), WM_SHOW_CONFIG_PAGE, WPARAM(c.page), 0);
    auto *page = m_sheet->PageOfCommand(c.page);
    ASSERT_EQ(m_sheet->GetActivePage(), page);
    auto *grid = page->findChild<CSpreadSheet *>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(cellText(grid, c.col, c.row), value);

    auto *editor = qobject_cast<QLineEdit *>(openCell(grid, c.col, c.row));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), value) << "shown whole";
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_9);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    const QString edited = QString(99999, u'7') + u'9';
    EXPECT_EQ(cellText(grid, c.col, c.row), edited);
    apply();
    EXPECT_TRUE(batch().contains(setLine(QString::fromUtf8(c.variable), QString::fromUtf8(c.writtenBefore) +
                                                                            edited +
                                                                            QString::fromUtf8(c.writtenAfter))))
        << batch().left(300).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cells, WholeValueCells, testing::ValuesIn(kWholeValueCases),
                         [](const testing::TestParamInfo<WholeValueCase> &info) { return info.param.name; });

// --- a page change takes the open cell -------------------------------------------------------

TEST_F(TypedCellsTest, APageChangeTakesTheOpenCellInWithItsCheck)
{
    openSheet();
    auto *ports = showPage<CVoicePortsPpg>();
    auto *grid = ports->Grid();
    auto *editor = qobject_cast<QLineEdit *>(openCell(grid, CVoicePortsPpg::ColExtension, 3));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("7 77"));
    m_boxes->answer(IDOK);
    clickTab(m_sheet->FindPage<Integration>());
    EXPECT_EQ(m_sheet->GetActivePage(), ports) << "a refused cell keeps its page";
    EXPECT_EQ(m_boxes->texts(), QStringList{"Invalid Extension '7 77'. Try to reenter an Extension after closing "
                                            "this message box."});
    EXPECT_EQ(cellText(grid, CVoicePortsPpg::ColExtension, 3), QStringLiteral("2003"));

    editor = qobject_cast<QLineEdit *>(openCell(grid, CVoicePortsPpg::ColExtension, 3));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("777"));
    clickTab(m_sheet->FindPage<Integration>());
    EXPECT_EQ(m_sheet->GetActivePage(), m_sheet->FindPage<Integration>());
    EXPECT_EQ(cellText(grid, CVoicePortsPpg::ColExtension, 3), QStringLiteral("777"));
    EXPECT_TRUE(m_sheet->IsApplyEnabled());
    apply();
    EXPECT_TRUE(batch().contains(setLine("Line3", "{777 Sales}"))) << batch().toStdString();
}

// --- a combo cell left without a choice -----------------------------------------------------

// A group whose switch type has no file on this machine shows it in a box
// that offers none of it: opened and left, it changes nothing.
TEST_F(TypedCellsTest, ASwitchTypeCellOpenedAndLeftWithoutAChoiceSendsNothing)
{
    openSheet(QStringLiteral("var pbx_list {PBX01}\n"
                             "var PBX01_pbx_switch_type {Far Away PBX}\n"
                             "var PBX01_pbx_integration_type 1\n"
                             "var PBX01_pbx_smdi_port {COM1 9600 8 NOPARITY ONESTOPBIT}\n"));
    auto *page = showPage<Integration>();
    CSpreadSheet *groups = page->GroupsGrid();
    ASSERT_EQ(cellText(groups, 2, Integration::SwitchTypeRow), QStringLiteral("Far Away PBX"));

    // Double-clicked, then a click on the page beside the grids, which
    // leaves the box open, and on Apply.
    const QRect cell = groups->visualRect(groups->model()->index(Integration::SwitchTypeRow - 1, 1));
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(groups->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(groups->IsEditing());
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() - 2, page->height() - 2));
    EXPECT_FALSE(m_sheet->IsApplyEnabled());
    QTest::mouseClick(m_sheet->GetDlgItem(ID_APPLY_NOW), Qt::LeftButton);
    QCoreApplication::processEvents();

    // F2, then Tab.
    ASSERT_NE(openCell(groups, 2, Integration::SwitchTypeRow), nullptr);
    QTest::keyClick(groups->indexWidget(groups->model()->index(Integration::SwitchTypeRow - 1, 1)), Qt::Key_Tab);
    QCoreApplication::processEvents();

    EXPECT_EQ(cellText(groups, 2, Integration::SwitchTypeRow), QStringLiteral("Far Away PBX"));
    EXPECT_EQ(page->Group(1).integrationType, QStringLiteral("1"));
    EXPECT_FALSE(m_sheet->IsApplyEnabled());
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    click(m_sheet->GetDlgItem(IDOK));
    EXPECT_FALSE(m_sheet->isVisible()) << "closed without a question";
    EXPECT_TRUE(batch().isEmpty()) << batch().toStdString();
}

// Every cell of every page's grids, its first rows, opened with F2 and
// left without a key typed or a choice made, by Enter and by Tab: nothing
// is edited, nothing said, and OK closes the window without a question
// and sends nothing.
TEST_F(TypedCellsTest, EveryCellOpenedAndLeftWithoutAKeyOrAChoiceIsNoEdit)
{
    openSheet();
    constexpr int kRowsAGrid = 3;
    int opened = 0;
    for (const int command :
         {CConfigPropSheet::ID_CONFIG_INTEGRATION, CConfigPropSheet::ID_CONFIG_ANSWER_METHODS,
          CConfigPropSheet::ID_CONFIG_VOICE_PORTS, CConfigPropSheet::ID_CONFIG_NOTIFY_GROUPS,
          CConfigPropSheet::ID_CONFIG_STAT_GROUPS, CConfigPropSheet::ID_CONFIG_SERIAL_PORTS,
          CConfigPropSheet::ID_CONFIG_IVR_HOSTS, CConfigPropSheet::ID_CONFIG_HOLIDAYS,
          CConfigPropSheet::ID_CONFIG_SCHEDULER, CConfigPropSheet::ID_CONFIG_LANGUAGE}) {
        SendMessage(m_sheet->GetSafeHwnd(), WM_SHOW_CONFIG_PAGE, WPARAM(command), 0);
        CConfigPropPage *page = m_sheet->PageOfCommand(command);
        ASSERT_EQ(m_sheet->GetActivePage(), page);
        for (CSpreadSheet *grid : page->findChildren<CSpreadSheet *>()) {
            if (!grid->isVisible())
                continue;
            for (int row = 1; row <= std::min(kRowsAGrid, grid->rowCount()); ++row) {
                for (int col = 1; col <= grid->columnCount(); ++col) {
                    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
                        const QTableWidgetItem *cell = grid->item(row - 1, col - 1);
                        if (!cell || !(cell->flags() & Qt::ItemIsEditable) || !grid->isVisible())
                            continue;
                        const QString before = cell->text();
                        QWidget *editor = openCell(grid, col, row);
                        if (!editor)
                            continue;
                        ++opened;
                        QWidget *focus = qobject_cast<QComboBox *>(editor) ? editor : editor->focusProxy();
                        QTest::keyClick(focus ? focus : editor, leave);
                        QCoreApplication::processEvents();
                        const std::string where = std::string(page->metaObject()->className()) + " grid " +
                                                  std::to_string(page->findChildren<CSpreadSheet *>().indexOf(grid)) +
                                                  " cell " + std::to_string(col) + "," + std::to_string(row);
                        EXPECT_EQ(cellText(grid, col, row), before) << where;
                        EXPECT_FALSE(m_sheet->IsApplyEnabled()) << where;
                        EXPECT_TRUE(m_boxes->texts().isEmpty())
                            << where << ": " << m_boxes->texts().join('|').toStdString();
                    }
                }
            }
        }
    }
    EXPECT_GT(opened, 50);
    click(m_sheet->GetDlgItem(IDOK));
    EXPECT_FALSE(m_sheet->isVisible()) << "closed without a question";
    EXPECT_TRUE(batch().isEmpty()) << batch().toStdString();
}

// --- the group list, patched ---------------------------------------------------------------

TEST_F(TypedCellsTest, AddGroupPatchesTheGroupListKeepingTheServersSpelling)
{
    openSheet(QStringLiteral("var pbx_list {  Default   {Alpha}  Beta }\n"
                             "var Alpha_pbx_integration_type 0\n"
                             "var Beta_pbx_integration_type 0\n"));
    auto *page = showPage<Integration>();
    m_dialogs.on<CAddIntegrationGroupDlg>([](CAddIntegrationGroupDlg *dialog) {
        auto *edit = qobject_cast<QLineEdit *>(dialog->GetDlgItem(CAddIntegrationGroupDlg::IDC_NAME));
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Gamma"));
        QTest::mouseClick(dialog->GetDlgItem(IDOK), Qt::LeftButton);
    });
    click(page->GetDlgItem(Integration::IDC_ADD_GROUP));
    ASSERT_EQ(page->GroupCount(), 4);
    apply();
    EXPECT_TRUE(batch().contains(setLine("pbx_list", "{  Default   {Alpha}  Beta Gamma}")))
        << batch().toStdString();

    // Renamed, a group is respelled in its place; the others stay as they are.
    m_server->clearLog();
    typeInto(page->GroupsGrid(), 2, Integration::NameRow, QStringLiteral("Alpha"));
    m_boxes->answer(IDYES); // "Do you want to rename ...?"
    typeInto(page->GroupsGrid(), 2, Integration::NameRow, QStringLiteral("Alpha Two"));
    ASSERT_EQ(page->Group(2).groupName, QStringLiteral("Alpha_Two"));
    apply();
    EXPECT_TRUE(batch().contains(setLine("pbx_list", "{  Default   Alpha_Two  Beta Gamma}")))
        << batch().toStdString();
}

} // namespace
