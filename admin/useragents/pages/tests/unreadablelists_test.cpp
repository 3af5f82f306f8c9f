// Every list the mailbox and class-of-service editors read from the server,
// found from the list splitter's callers among the pages (a property of the
// box, or a server variable a page offers its choices from), seeded with a
// text that is no Tcl list: the page that shows it says so in the sentence
// every window uses, refuses to edit that list, and an edit of something
// else plus Apply sends the edit alone while the server keeps the text.
//
// Beside them, the lists a page writes back (the ASR synonyms, the
// automatic schedule) patched in the server's spelling: an added, changed or
// deleted element changes that element only, every other one keeps its
// braces and the blanks around it.
#include "admin/res/adminstrings.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/useragents/pages/asrppg.h"
#include "admin/useragents/pages/attendantppg.h"
#include "admin/useragents/pages/autoppg.h"
#include "admin/useragents/pages/groupsppg.h"
#include "admin/useragents/pages/tests/pagetestbase.h"
#include "admin/widgets/colorlistctrl.h"
#include "admin/widgets/spreadsheetex.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// Where an administrator corrects each kind of list.
const QString kPropertyEditor = QStringLiteral("the Property Editor");
// System Parameters shows only the "sys_" variables; a TCL Session sets the others.
QString PlaceToCorrectVariable(const char *name)
{
    return QLatin1String(name).startsWith(QLatin1String("sys_")) ? QStringLiteral("System Parameters")
                                                                  : QStringLiteral("a TCL Session (Tools menu)");
}

struct UnreadableList {
    const char *name;
    // The property of the box, or the server variable.
    const char *list;
    bool variable;
    long box;
    bool cosEditor;
    const char *text;
    // Is the page that shows the list.
    std::function<bool(CPropertyPage *)> isPage;
    // The page's way to edit the list, tried; it must change nothing.
    std::function<void(CPropertyPage *)> tryToEdit;
};

void PrintTo(const UnreadableList &c, std::ostream *out)
{
    *out << c.name;
}

template <class Page> std::function<bool(CPropertyPage *)> isA()
{
    return [](CPropertyPage *page) { return dynamic_cast<Page *>(page) != nullptr; };
}

// A click on a button of the page, enabled or not, as the mouse gives it.
std::function<void(CPropertyPage *)> clickOn(int id)
{
    return [id](CPropertyPage *page) {
        auto *button = page->GetDlgItem<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->isEnabled()) << "the list's button " << id << " refuses editing";
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

// A choice among what the list would offer: there is nothing to choose.
std::function<void(CPropertyPage *)> nothingOffered(int comboId)
{
    return [comboId](CPropertyPage *page) {
        auto *combo = page->GetDlgItem<QComboBox>(comboId);
        ASSERT_NE(combo, nullptr) << comboId;
        for (int i = 0; i < combo->count(); ++i)
            EXPECT_FALSE(combo->itemText(i).contains(QLatin1Char('{'))) << combo->itemText(i).toStdString();
    };
}

class UnreadableLists : public PageTestBase, public testing::WithParamInterface<UnreadableList> {
protected:
    void seedTheList()
    {
        const UnreadableList &c = GetParam();
        const QString text = QString::fromUtf8(c.text);
        if (c.variable) {
            m_simulator->seed(QStringLiteral("var %1 %2").arg(QLatin1String(c.list), TclBareWord(text)));
            return;
        }
        const QString stored = m_session
                                   ->Execute(QStringLiteral("UpdateUA %1 WithForce %2 %3")
                                                 .arg(c.box)
                                                 .arg(QLatin1String(c.list), TclWord(text)))
                                   .ServerText();
        ASSERT_FALSE(stored.startsWith('!')) << stored.toStdString();
    }
    // The property as the server holds it.
    QString heldByTheServer()
    {
        const UnreadableList &c = GetParam();
        const CTclRead<QStringList> reply = CTclList().SplitList(
            m_session->Execute(QStringLiteral("GetUA %1 %2").arg(c.box).arg(QLatin1String(c.list))).ServerText());
        return reply && reply->size() == 4 ? reply->at(3) : QString();
    }
};

TEST_P(UnreadableLists, ThePageSaysSoRefusesTheListAndAnotherEditSendsNothingOfIt)
{
    const UnreadableList &c = GetParam();
    m_cosEditor = c.cosEditor;
    ASSERT_NO_FATAL_FAILURE(seedTheList());
    openSheet(c.box, 0);
    // The page's tab, clicked: the page is made and shows the box.
    int index = -1;
    for (int i = 0; i < m_sheet->GetPageCount() && index < 0; ++i)
        if (c.isPage(m_sheet->GetPage(i)))
            index = i;
    ASSERT_GE(index, 0);
    m_boxes->answer(IDOK);
    auto *tabs = m_sheet->findChild<QTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    ASSERT_TRUE(c.isPage(m_sheet->GetActivePage()));
    ASSERT_TRUE(waitUntil([&] {
        return dynamic_cast<CInhPropertyPg *>(m_sheet->GetActivePage())->GetMailboxNumber() == c.box;
    }));
    const QString told = UnreadableListMessage(QString::fromUtf8(c.list), QString::fromUtf8(c.text),
                                               c.variable ? PlaceToCorrectVariable(c.list) : kPropertyEditor);
    EXPECT_EQ(m_boxes->texts(), QStringList{told});

    ASSERT_NO_FATAL_FAILURE(c.tryToEdit(m_sheet->GetActivePage()));
    type(CInhPropertyPg::IDC_COMMENT, "Checked");
    saveScreenshot(QStringLiteral("unreadable-list-%1.png").arg(QLatin1String(c.name)));
    apply();
    const QStringList updates = received("UpdateUA");
    ASSERT_EQ(updates.size(), 1) << updates.join('\n').toStdString();
    EXPECT_TRUE(updates.first().endsWith(" &Comment {Checked} ")) << updates.first().toStdString();
    EXPECT_TRUE(received("ConfigSetString").isEmpty())
        << received("ConfigSetString").join('\n').toStdString();
    EXPECT_TRUE(received(QStringLiteral("set %1 ").arg(QLatin1String(c.list))).isEmpty());
    if (!c.variable) {
        EXPECT_EQ(heldByTheServer(), QString::fromUtf8(c.text));
    }
    // Told once: the box loaded again after Apply says nothing new.
    EXPECT_EQ(m_boxes->texts(), QStringList{told});
}

const UnreadableList kUnreadableLists[] = {
    {"AsrSynonymsOfAMailbox", "&ASR_Alias_List", false, 104, false, "{Front Desk", isA<CAsrPpg>(),
     clickOn(CAsrPpg::IDC_NEW)},
    {"AsrSynonymsOfAClassOfService", "&ASR_Alias_List", false, 10, true, "Lobby \"Front Desk", isA<CAsrPpg>(),
     clickOn(CAsrPpg::IDC_NEW)},
    {"Schedule", "/AutoSchedRec", false, 101, false, "{1FFC0401000E000050E81F6B Num_RNA 4", isA<CAutoPpg>(),
     clickOn(CAutoPpg::IDC_ADD)},
    {"ScheduleOfAClassOfService", "/AutoSchedRec", false, 10, true, "\"1FFC0401000E000050E81F6B DND 1",
     isA<CAutoPpg>(), clickOn(CAutoPpg::IDC_ADD)},
    {"TelephoneSystems", "pbx_list", true, 106, false, "Generic Meridian {broken", isA<CAttendantPpg>(),
     nothingOffered(CAttendantPpg::IDC_PBX)},
    {"PromptFiles", "sys_prompt_files", true, 106, false, "{english.pmt 0} {french.pmt 1", isA<CGroupsPpg>(),
     nothingOffered(CGroupsPpg::IDC_LANGUAGE)},
    {"LanguageTable", "sys_language_table", true, 106, false, "{English {english.pmt 0}} {French",
     isA<CGroupsPpg>(), nothingOffered(CGroupsPpg::IDC_LANGUAGE)},
};

INSTANTIATE_TEST_SUITE_P(Lists, UnreadableLists, testing::ValuesIn(kUnreadableLists),
                         [](const testing::TestParamInfo<UnreadableList> &info) { return info.param.name; });

// --- the lists a page writes back, in the server's spelling -----------------

// Erin's synonyms as another program spelled them: blanks around and
// between the elements, one of them without braces.
const QString kOddSynonyms = QStringLiteral("  {Front Desk}   Reception  ");

struct SpelledEdit {
    const char *name;
    std::function<void(class SpelledSynonyms &)> edit;
    const char *stored;
};

void PrintTo(const SpelledEdit &c, std::ostream *out)
{
    *out << c.name;
}

class SpelledSynonyms : public PageTestBase, public testing::WithParamInterface<SpelledEdit> {
public:
    CAsrPpg &asr() { return page<CAsrPpg>(); }
    CSpreadSheetEx &grid() { return *asr().Grid(); }
    void openAsr()
    {
        openSheet(104, pageIndex<CAsrPpg>());
        ASSERT_NE(dynamic_cast<CAsrPpg *>(m_sheet->GetActivePage()), nullptr);
    }
    void selectRow(int row)
    {
        const QRect cell = grid().visualItemRect(grid().item(row - 1, 0));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
    }
    QLineEdit *cellEditor()
    {
        for (QLineEdit *editor : grid().findChildren<QLineEdit *>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    // Types into the open cell editor and ends the edit with Enter.
    void typeIntoCell(const QString &text)
    {
        QLineEdit *editor = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (editor = cellEditor()) != nullptr; }));
        const QStringList before = asr().Synonyms();
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return asr().Synonyms() != before; })) << text.toStdString();
    }
    void add(const QString &text)
    {
        QTest::mouseClick(asr().GetDlgItem<QAbstractButton>(CAsrPpg::IDC_NEW), Qt::LeftButton);
        typeIntoCell(text);
    }
    void change(int row, const QString &text)
    {
        selectRow(row);
        grid().setFocus();
        QTest::keyClick(&grid(), Qt::Key_F2);
        typeIntoCell(text);
    }
    void remove(int row)
    {
        selectRow(row);
        QTest::mouseClick(asr().GetDlgItem<QAbstractButton>(CAsrPpg::IDC_DELETE_SYNONYM), Qt::LeftButton);
    }
};

TEST_P(SpelledSynonyms, OnlyTheEditedSynonymChangesItsSpelling)
{
    const QString stored =
        m_session->Execute(QStringLiteral("UpdateUA 104 WithForce &ASR_Alias_List ") + TclWord(kOddSynonyms))
            .ServerText();
    ASSERT_FALSE(stored.startsWith('!')) << stored.toStdString();
    ASSERT_NO_FATAL_FAILURE(openAsr());
    ASSERT_EQ(asr().Synonyms(), (QStringList{"Front Desk", "Reception"}));
    ASSERT_NO_FATAL_FAILURE(GetParam().edit(*this));
    apply();
    const QStringList updates = received("UpdateUA");
    ASSERT_EQ(updates.size(), 1) << updates.join('\n').toStdString();
    EXPECT_TRUE(updates.first().endsWith(QStringLiteral(" &ASR_Alias_List ") +
                                         TclWord(QString::fromUtf8(GetParam().stored)) + ' '))
        << updates.first().toStdString();
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

const SpelledEdit kSpelledEdits[] = {
    {"Added", [](SpelledSynonyms &t) { t.add("Lobby"); }, "  {Front Desk}   Reception  {Lobby}"},
    {"Changed", [](SpelledSynonyms &t) { t.change(1, "Main Office"); }, "  {Main Office}   Reception  "},
    {"Deleted", [](SpelledSynonyms &t) { t.remove(2); }, "  {Front Desk}  "},
};

INSTANTIATE_TEST_SUITE_P(Edits, SpelledSynonyms, testing::ValuesIn(kSpelledEdits),
                         [](const testing::TestParamInfo<SpelledEdit> &info) { return info.param.name; });

class SpelledSchedule : public PageTestBase {};

TEST_F(SpelledSchedule, RecordsNobodyTouchedKeepTheirSpellingWhenOneIsAdded)
{
    const QString schedule =
        QStringLiteral("  {1FFC0401000E000050E81F6B Num_RNA 4}\n   \"607C080200130000E894266B DND 1\"  ");
    const QString stored =
        m_session->Execute(QStringLiteral("UpdateUA 106 WithForce /AutoSchedRec ") + TclWord(schedule))
            .ServerText();
    ASSERT_FALSE(stored.startsWith('!')) << stored.toStdString();
    openSheet(106, pageIndex<CAutoPpg>());
    auto &autoPage = page<CAutoPpg>();
    ASSERT_EQ(autoPage.GetRecordCount(), 2);
    QTest::mouseClick(autoPage.GetDlgItem<QAbstractButton>(CAutoPpg::IDC_ADD), Qt::LeftButton);
    ASSERT_EQ(autoPage.GetRecordCount(), 3);
    apply();
    // The record added, as the box read again holds it.
    ASSERT_EQ(autoPage.GetRecordCount(), 3);
    const QString added = autoPage.GetRecord(2).ToString();
    const QStringList updates = received("UpdateUA");
    ASSERT_EQ(updates.size(), 1) << updates.join('\n').toStdString();
    EXPECT_TRUE(updates.first().endsWith(QStringLiteral(" /AutoSchedRec ") +
                                         TclWord(schedule + TclWord(added)) + ' '))
        << updates.first().toStdString();
}

} // namespace
