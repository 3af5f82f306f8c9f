// The chains, groups and fax page against the simulator: what box 106
// shows, the time zone taken from the server's own (its sign kept for the
// whole offset, the question asked once a box), "<Default>" and the
// language shown for an empty one never stored, group names stored with
// blanks, and the language controls of a server with one prompt language.
#include "admin/useragents/pages/groupsppg.h"
#include "admin/useragents/pages/sametimezonedlg.h"
#include "admin/useragents/pages/tests/pagetestbase.h"
#include "admin/useragents/pages/timezonetable.h"
#include "admin/useragents/tests/qtprinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Index of the page openSheet shows; groups() reads that page back as CGroupsPpg, so the index
// must stay the groups page's place in the sheet.
constexpr int kGroupsPage = 2;

// Fixture giving typed access to the groups page's controls and a way to answer the modal
// same-time-zone question that can open while a box loads.
class GroupsPage : public PageTestBase {
protected:
    CGroupsPpg &groups() { return page<CGroupsPpg>(); }
    QComboBox *combo(int id) { return groups().GetDlgItem<QComboBox>(id); }
    bool enabled(int id) { return groups().GetDlgItem(id)->isEnabled(); }
    // Answers each same-time-zone question with the item `choice`, counting them.
    void answerZoneQuestions(int choice)
    {
        // Must be started before openSheet: the question is modal, so the test body regains
        // control only after it closes, while this timer's slot still runs inside the dialog's
        // event loop. Parented to the application object, it keeps polling for the rest of the
        // test.
        auto *timer = new QTimer(m_app.get());
        QObject::connect(timer, &QTimer::timeout, [this, choice] {
            auto *question = qobject_cast<CSameTimeZoneDlg *>(QApplication::activeModalWidget());
            // The property marks a dialog already handled, so a later tick that still finds the
            // same dialog active does not count or click it twice; a new question is a new widget
            // without the property.
            if (!question || question->property("answered").toBool())
                return;
            question->setProperty("answered", true);
            ++m_zoneQuestions;
            // Replaced, not appended: after several questions only the last one's list is kept.
            m_zoneChoices = QStringList();
            auto *zones = question->GetDlgItem<QComboBox>(CSameTimeZoneDlg::IDC_ZONES);
            for (int i = 0; i < zones->count(); ++i)
                m_zoneChoices.append(zones->itemText(i));
            // Index into the question's own list. In AZoneSharedByRowsIsAskedOnceABox a choice of
            // 1 picks the second of three names, and the page's combo lands on row 12.
            zones->setCurrentIndex(choice);
            QTest::mouseClick(question->GetDlgItem<QAbstractButton>(IDOK), Qt::LeftButton);
        });
        timer->start(50);
    }
    // Total questions answered during the test; tests compare it with 1 after a refresh or reset
    // to show that no further question came.
    int m_zoneQuestions = 0;
    QStringList m_zoneChoices;
};

// Box 106 as the simulator holds it; the final check confirms that loading raised no message box.
TEST_F(GroupsPage, ShowsTheBox)
{
    openSheet(106, kGroupsPage);
    EXPECT_EQ(combo(CGroupsPpg::IDC_DONE_APP)->currentText(), "<Default>");
    // Inherited from the class of service's call handling.
    EXPECT_EQ(combo(CGroupsPpg::IDC_BUSY_APP)->currentText(), "Voicemail");
    EXPECT_EQ(combo(CGroupsPpg::IDC_RNA_APP)->currentText(), "Voicemail");
    EXPECT_EQ(combo(CGroupsPpg::IDC_TIME_ZONE)->currentText(), CTimeZoneTable::Name(12));
    EXPECT_EQ(groups().GetDlgItemText(CGroupsPpg::IDC_GROUPS), "sales east");
    EXPECT_EQ(groups().GetDlgItemText(CGroupsPpg::IDC_HOST), "103");
    EXPECT_EQ(groups().GetDlgItemText(CGroupsPpg::IDC_CHAIN_DELAY), "500");
    EXPECT_EQ(combo(CGroupsPpg::IDC_LANGUAGE)->currentText(), "French");
    // Only languages with prompt files are listed, so the combo has two entries.
    EXPECT_EQ(combo(CGroupsPpg::IDC_LANGUAGE)->count(), 2) << "Spanish has no prompt files";
    EXPECT_TRUE(groups().IsMultiLanguage());
    EXPECT_TRUE(enabled(CGroupsPpg::IDC_LANGUAGE));
    EXPECT_TRUE(enabled(CGroupsPpg::IDC_LANGUAGE_PHONE));
    saveScreenshot("mailbox-page-groups.png");
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(GroupsPage, AServerZoneOfOneRowIsTakenWithItsSign)
{
    m_services.serverTimeZone = "IST-05:30";
    openSheet(105, kGroupsPage);
    // No answerZoneQuestions timer runs here, so the load must finish without a question; the
    // combo is set straight to row 47.
    EXPECT_EQ(combo(CGroupsPpg::IDC_TIME_ZONE)->currentIndex(), 47);
    type(CGroupsPpg::IDC_CHAIN_DELAY, "100");
    apply();
    // Shown, as the server's own zone, not stored unless chosen.
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 105 1 chain_delay {100} "});
}

TEST_F(GroupsPage, AZoneSharedByRowsIsAskedOnceABox)
{
    // Answering index 1 of [Name(11), Name(12), Name(13)] gives Name(12), so the combo ends on row
    // 12 and the page counts it as an unsaved change.
    answerZoneQuestions(1);
    openSheet(105, kGroupsPage);
    EXPECT_EQ(m_zoneQuestions, 1);
    EXPECT_EQ(m_zoneChoices, (QStringList{CTimeZoneTable::Name(11), CTimeZoneTable::Name(12), CTimeZoneTable::Name(13)}));
    EXPECT_EQ(combo(CGroupsPpg::IDC_TIME_ZONE)->currentIndex(), 12);
    EXPECT_TRUE(groups().IsModified());
    // Loaded again without saving: not asked again.
    m_boxes->answer(IDOK);
    QTest::mouseClick(m_sheet->GetDlgItem(CMailboxPps::IDC_REFRESH), Qt::LeftButton);
    settle();
    EXPECT_EQ(m_zoneQuestions, 1);
}

TEST_F(GroupsPage, ResetAsksNoZoneQuestion)
{
    answerZoneQuestions(0);
    openSheet(105, kGroupsPage);
    ASSERT_EQ(m_zoneQuestions, 1);
    type(CGroupsPpg::IDC_CHAIN_DELAY, "100");
    apply();
    // Two answers are queued in order for the message boxes the reset raises: yes to the first, no
    // to the second.
    m_boxes->answer({IDYES, IDNO});
    QTest::mouseClick(m_sheet->GetDlgItem(CMailboxPps::IDC_RESET), Qt::LeftButton);
    settle();
    EXPECT_EQ(m_zoneQuestions, 1);
}

TEST_F(GroupsPage, DefaultAndTheShownLanguageAreNeverStored)
{
    m_services.serverTimeZone = "IST-05:30";
    openSheet(105, kGroupsPage);
    // Box 105 has no language: the server's first prompt language shows.
    EXPECT_EQ(combo(CGroupsPpg::IDC_LANGUAGE)->currentText(), "English");
    // Choosing Directory, typing a parameter, then going back to <Default> must clear the
    // parameter, so neither the app nor the 7 reaches the update.
    choose(CGroupsPpg::IDC_DONE_APP, "Directory");
    type(CGroupsPpg::IDC_DONE_PARAM, "7");
    choose(CGroupsPpg::IDC_DONE_APP, "<Default>");
    EXPECT_EQ(groups().GetDlgItemText(CGroupsPpg::IDC_DONE_PARAM), "");
    // An empty entry between commas survives as an empty list element: "north,south,,west" becomes
    // {north south  west}, with two blanks where the empty name was.
    type(CGroupsPpg::IDC_GROUPS, "north,south,,west");
    apply();
    // Every command sent is checked for the default label and the language name field, not just
    // UpdateUA.
    for (const QString &line : m_simulator->commandTexts())
        EXPECT_FALSE(line.contains("<Default>") || line.contains("LanguageName")) << line.toStdString();
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 105 1 Group_List {north south  west} "});
}

// One server state in which the language combo offers a notice instead of a language: name
// suffixes the test, server is the simulator seed, and notice is the combo text to choose.
struct LanguageNotice {
    const char *name;
    const char *server;
    const char *notice;
};

class LanguageNotices : public GroupsPage, public testing::WithParamInterface<LanguageNotice> {};

TEST_P(LanguageNotices, AreNeverStoredAsTheLanguage)
{
    m_simulator->seed(QString::fromLatin1(GetParam().server));
    openSheet(106, kGroupsPage);
    ASSERT_TRUE(enabled(CGroupsPpg::IDC_LANGUAGE));
    // Choosing the notice text must leave the combo on the box's stored language, so Apply sends
    // only the chain delay change.
    choose(CGroupsPpg::IDC_LANGUAGE, QString::fromLatin1(GetParam().notice));
    EXPECT_EQ(combo(CGroupsPpg::IDC_LANGUAGE)->currentText(), "French") << "the box keeps its language";
    type(CGroupsPpg::IDC_CHAIN_DELAY, "100");
    apply();
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 106 1 chain_delay {100} "});
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// One server has an empty language table, and the other has prompt files that name language ID 3.
INSTANTIATE_TEST_SUITE_P(
    Servers, LanguageNotices,
    testing::Values(LanguageNotice{"NoTable", "var sys_language_table {}", "No language table"},
                    LanguageNotice{"UnknownId", "var sys_prompt_files {{english.pmt 0} {german.pmt 3}}",
                                   "Unknown language ID 3"}),
    [](const testing::TestParamInfo<LanguageNotice> &info) { return info.param.name; });

TEST_F(GroupsPage, OnePromptLanguageDisablesTheLanguageControls)
{
    // A single prompt file makes the server single-language, and each of the five language
    // controls below is disabled.
    m_simulator->seed("var sys_prompt_files {{english.pmt 0}}");
    openSheet(106, kGroupsPage);
    EXPECT_FALSE(groups().IsMultiLanguage());
    EXPECT_FALSE(enabled(CGroupsPpg::IDC_LANGUAGE));
    EXPECT_FALSE(enabled(CGroupsPpg::IDC_LANGUAGE_ADMIN));
    EXPECT_FALSE(enabled(CGroupsPpg::IDC_LANGUAGE_PHONE));
    EXPECT_FALSE(enabled(CGroupsPpg::IDC_MULTILINGUAL));
    EXPECT_FALSE(enabled(CGroupsPpg::IDL_LANGUAGE));
}

TEST_F(GroupsPage, PhoneDisablesTheLanguageName)
{
    openSheet(106, kGroupsPage);
    // With the language taken from the phone, the name combo disables and Apply stores only
    // LanguageSetfrom 1.
    click(CGroupsPpg::IDC_LANGUAGE_PHONE);
    EXPECT_FALSE(enabled(CGroupsPpg::IDC_LANGUAGE));
    apply();
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 106 1 LanguageSetfrom {1} "});
}

} // namespace
