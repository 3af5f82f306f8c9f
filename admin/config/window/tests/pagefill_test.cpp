// The configuration pages that show a list of many thousand entries,
// against the simulator: shown by a click on their tab, each fills its grid
// in slices with its editing held (the page, OK and Apply greyed, a key in
// the grid opening nothing) until every row is made; then it shows every
// entry, and an edit writes back that entry alone. The Voice Ports page
// offers every method of such a list in each port's cell.
#include "admin/config/window/configanswermethodspropage.h"
#include "admin/config/window/configivrhostspropage.h"
#include "admin/config/window/configlanguagepropage.h"
#include "admin/config/window/configportgroupspage.h"
#include "admin/config/window/tests/configpagetestbase.h"
#include "admin/config/window/voiceportsppg.h"

#include "admin/widgets/spreadsheetex.h"

#include <QTabBar>

namespace {

struct LargeList {
    const char *variable;
    // Enough that the page takes several slices to fill its grid (a row of
    // text cells is made faster than one of combo boxes).
    int entries;
    int commandId;
    int gridId;
    // The entry of number n, as the server holds it.
    QString (*entry)(int n);
    // The name the grid's first column shows for entry n.
    QString (*name)(int n);
    // What else the server holds for the list to be shown in its order.
    const char *alsoSeeded = nullptr;
};

const LargeList kLists[] = {
    {"answer_method_list", 10000, CConfigPropSheet::ID_CONFIG_ANSWER_METHODS,
     CConfigAnswerMethodsPropPage::IDC_GRID,
     [](int n) { return QStringLiteral("{M%1 {997 4 PBX01}}").arg(n); },
     [](int n) { return QStringLiteral("M%1").arg(n); }},
    {"ivr_hostte_emulator", 10000, CConfigPropSheet::ID_CONFIG_IVR_HOSTS, CConfigIvrHostsPropPage::IDC_GRID,
     [](int n) { return QStringLiteral("{h%1 {h%1.ses} user secret}").arg(n); },
     [](int n) { return QStringLiteral("h%1").arg(n); }},
    {"jobq", 4000, CConfigPropSheet::ID_CONFIG_NOTIFY_GROUPS, CConfigPortGroupsPage::IDC_GROUPS_GRID,
     [](int n) { return QStringLiteral("{G%1 {1 2} 2}").arg(n); },
     [](int n) { return QStringLiteral("G%1").arg(n); }},
    {"sys_language_table", 20000, CConfigPropSheet::ID_CONFIG_LANGUAGE,
     CConfigLanguagePropPage::IDC_AVAILABLE_GRID,
     [](int n) { return QStringLiteral("{L%1 {l%1.pmt %1}}").arg(n); },
     [](int n) { return QStringLiteral("L%1").arg(n); },
     // No language in use: they would come first.
     "var sys_prompt_files {}"},
};

void PrintTo(const LargeList &list, std::ostream *out)
{
    *out << list.variable;
}

QString serverList(const LargeList &list)
{
    QStringList entries;
    for (int n = 1; n <= list.entries; ++n)
        entries << list.entry(n);
    return entries.join(u' ');
}

// The sheet on a server holding a large list; the page that shows it is not
// shown yet.
class LargeListPageTestBase : public ConfigPageTestBase {
protected:
    void openOn(const LargeList &list)
    {
        m_list = &list;
        m_server->seed(QStringLiteral("var %1 {%2}").arg(list.variable, serverList(list)));
        if (list.alsoSeeded)
            m_server->seed(QString::fromLatin1(list.alsoSeeded));
        reconnect();
        // Opened on a page of a few rows, wide enough that every tab shows.
        openSheet(CConfigPropSheet::ID_CONFIG_VOICE_PORTS);
        m_window->resize(1600, m_window->height());
        m_sheet->resize(m_window->size());
        QApplication::processEvents();
        m_page = m_sheet->PageOfCommand(list.commandId);
        ASSERT_NE(m_page, nullptr);
    }
    // Clicks the page's tab, as the administrator does.
    void clickTab()
    {
        auto *tabs = m_sheet->findChild<QTabBar *>();
        ASSERT_NE(tabs, nullptr);
        const int index = m_sheet->GetPageIndex(m_page);
        const QRect tab = tabs->tabRect(index);
        ASSERT_TRUE(tabs->rect().contains(tab)) << "tab " << index << " is out of view";
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tab.center());
        ASSERT_EQ(m_sheet->GetActivePage(), m_page);
        m_grid = m_page->GetDlgItem<CSpreadSheetEx>(m_list->gridId);
        ASSERT_NE(m_grid, nullptr);
    }
    void waitUntilFilled()
    {
        // A bound for a hang only.
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->IsFilling(), 120000);
    }

    const LargeList *m_list = nullptr;
    CConfigPropPage *m_page = nullptr;
    CSpreadSheetEx *m_grid = nullptr;
};

class PageFillTest : public LargeListPageTestBase, public testing::WithParamInterface<LargeList> {};

TEST_P(PageFillTest, HoldsEditingUntilEveryRowIsShown)
{
    ASSERT_NO_FATAL_FAILURE(openOn(GetParam()));
    ASSERT_NO_FATAL_FAILURE(clickTab());
    ASSERT_TRUE(m_page->IsFilling());
    EXPECT_FALSE(m_page->isEnabled());
    EXPECT_FALSE(m_grid->isEnabled());
    EXPECT_FALSE(m_sheet->GetDlgItem(IDOK)->isEnabled());
    EXPECT_FALSE(m_sheet->GetDlgItem(ID_APPLY_NOW)->isEnabled());
    // A key in the half-filled grid opens no cell.
    QTest::keyClick(m_grid, Qt::Key_F2);
    EXPECT_EQ(m_grid->viewport()->findChild<QLineEdit *>(), nullptr);

    waitUntilFilled();
    EXPECT_TRUE(m_page->isEnabled());
    EXPECT_TRUE(m_grid->isEnabled());
    EXPECT_TRUE(m_sheet->GetDlgItem(IDOK)->isEnabled());
    EXPECT_FALSE(m_sheet->GetDlgItem(ID_APPLY_NOW)->isEnabled());
    ASSERT_EQ(m_grid->rowCount(), GetParam().entries);
    for (int n = 1; n <= GetParam().entries; ++n)
        ASSERT_EQ(cell(m_grid, 1, n), GetParam().name(n)) << "row " << n;
    EXPECT_FALSE(m_page->IsModified());
    EXPECT_TRUE(commands().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(LargeLists, PageFillTest, testing::ValuesIn(kLists),
                         [](const testing::TestParamInfo<LargeList> &info) {
                             return QString::fromLatin1(info.param.variable).remove(u'_').toStdString();
                         });

// An edit once the page is filled: the list is written back with that
// entry's element alone changed.
struct OneEdit {
    const LargeList *list;
    int col;
    const char *typed;
    QString (*edited)(int n);
};

const OneEdit kEdits[] = {
    {&kLists[0], CConfigAnswerMethodsPropPage::RingsColumn, "9",
     [](int n) { return QStringLiteral("{M%1 {997 9 PBX01}}").arg(n); }},
    {&kLists[1], CConfigIvrHostsPropPage::UserColumn, "admin",
     [](int n) { return QStringLiteral("{h%1 {h%1.ses} admin secret}").arg(n); }},
};

void PrintTo(const OneEdit &edit, std::ostream *out)
{
    *out << edit.list->variable << " column " << edit.col;
}

class PageFillEditTest : public LargeListPageTestBase, public testing::WithParamInterface<OneEdit> {};

TEST_P(PageFillEditTest, AnEditOnAFilledPageWritesThatEntryAlone)
{
    const LargeList &list = *GetParam().list;
    ASSERT_NO_FATAL_FAILURE(openOn(list));
    ASSERT_NO_FATAL_FAILURE(clickTab());
    waitUntilFilled();
    const int row = list.entries / 2 + 1;
    typeIntoCell(m_grid, GetParam().col, row, QString::fromLatin1(GetParam().typed));
    ASSERT_TRUE(m_page->IsModified());
    QStringList expected;
    for (int n = 1; n <= list.entries; ++n)
        expected << (n == row ? GetParam().edited(n) : list.entry(n));
    EXPECT_EQ(apply(),
              QStringList{"set _rlist \"\"\r\n" + checkedSet(list.variable, "{" + expected.join(u' ') + "}") +
                          "set _rlist\r\n"});
}

INSTANTIATE_TEST_SUITE_P(LargeLists, PageFillEditTest, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<OneEdit> &info) {
                             return QString::fromLatin1(info.param.list->variable).remove(u'_').toStdString();
                         });

// Methods a port's cell offers: picked from the cell's list with the
// keyboard, the last one is written into that port's line alone, whole.
struct OfferedMethods {
    const char *name;
    QStringList (*methods)();
};

const OfferedMethods kOffered[] = {
    {"manyMethods",
     [] {
         QStringList names;
         for (int n = 1; n <= 10000; ++n)
             names << QStringLiteral("M%1").arg(n);
         return names;
     }},
    {"aMethodOfTwoMegabytes", [] { return QStringList{"M1", QString(2 * 1024 * 1024, u'w')}; }},
};

void PrintTo(const OfferedMethods &offered, std::ostream *out)
{
    *out << offered.name;
}

class VoicePortMethodTest : public ConfigPageTestBase, public testing::WithParamInterface<OfferedMethods> {};

TEST_P(VoicePortMethodTest, APortTakesTheMethodPickedFromItsCellWhole)
{
    const QStringList methods = GetParam().methods();
    QStringList entries;
    for (const QString &method : methods)
        entries << "{" + method + " {997 4 PBX01}}";
    m_server->seed("var answer_method_list {" + entries.join(u' ') + "}\nvar Line5 {2005 M1}");
    reconnect();
    ASSERT_NO_FATAL_FAILURE(openSheet(CConfigPropSheet::ID_CONFIG_VOICE_PORTS));
    auto *grid = m_sheet->FindPage<CVoicePortsPpg>()->Grid();

    auto *combo = qobject_cast<QComboBox *>(openCell(grid, CVoicePortsPpg::ColAnswerMethod, 5));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), methods.size());
    EXPECT_EQ(combo->currentText(), "M1");
    QTest::keyClick(combo, Qt::Key_End);
    // The list shows a long name cut to the display bound.
    EXPECT_LT(combo->currentText().size(), 1000);
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_EQ(cell(grid, CVoicePortsPpg::ColAnswerMethod, 5), methods.last());
    EXPECT_EQ(apply(), QStringList{"set _rlist \"\"\r\n" + checkedSet("Line5", "{2005 " + methods.last() + "}") +
                                   "set _rlist\r\n"});
}

INSTANTIATE_TEST_SUITE_P(LargeLists, VoicePortMethodTest, testing::ValuesIn(kOffered),
                         [](const testing::TestParamInfo<OfferedMethods> &info) { return info.param.name; });

} // namespace
