// A save of the configuration window whose off-thread step is cancelled in
// its notice, as the administrator clicks Cancel there: Apply, OK and the
// close question's Yes each write nothing, the window stays with its edits
// and Apply enabled, and the next Apply writes exactly those edits. The
// step is held (CTestHold) so that its notice surely shows while it runs.
#include "admin/config/window/configdoctemplate.h"
#include "admin/config/window/configholidayspropage.h"
#include "admin/config/window/configintegrationpropage.h"
#include "admin/config/window/configpropframe.h"
#include "admin/config/window/tests/configpagestestbase.h"
#include "admin/config/window/tests/configwindowtesthost.h"
#include "admin/config/window/voiceportsppg.h"
#include "admin/session/testhold.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/waitnotice.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/messages/messagetarget.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QRegularExpression>

#include <ostream>

namespace {

enum class SaveBy { Apply, Ok, CloseYes };

struct CancelledApplyCase {
    const char *name;
    // The notice of the step held and cancelled.
    const char *notice;
    // Beside an extension typed on the Voice Ports page, the integration
    // group Alpha is deleted, or the Holidays page shown (it then prepares
    // its list on every save).
    enum { PortOnly, GroupDeleted, HolidaysShown } edits;
    SaveBy saveBy;
};

void PrintTo(const CancelledApplyCase &row, std::ostream *out)
{
    *out << row.name;
}

constexpr char kIntegrationPrepared[] = "Preparing the Telephone System Integration Groups for the server\u2026";
constexpr char kConfigurationPrepared[] = "Preparing the configuration for the server\u2026";
constexpr char kHolidaysPrepared[] = "Preparing the holidays for the server\u2026";

const CancelledApplyCase kCancelledApplyCases[] = {
    {"IntegrationPageByApply", kIntegrationPrepared, CancelledApplyCase::GroupDeleted, SaveBy::Apply},
    {"IntegrationPageByOk", kIntegrationPrepared, CancelledApplyCase::GroupDeleted, SaveBy::Ok},
    {"IntegrationPageByCloseYes", kIntegrationPrepared, CancelledApplyCase::GroupDeleted, SaveBy::CloseYes},
    {"HolidaysPageByApply", kHolidaysPrepared, CancelledApplyCase::HolidaysShown, SaveBy::Apply},
    {"HolidaysPageByOk", kHolidaysPrepared, CancelledApplyCase::HolidaysShown, SaveBy::Ok},
    {"HolidaysPageByCloseYes", kHolidaysPrepared, CancelledApplyCase::HolidaysShown, SaveBy::CloseYes},
    {"ChangedVariablesByApply", kConfigurationPrepared, CancelledApplyCase::PortOnly, SaveBy::Apply},
    {"ChangedVariablesByOk", kConfigurationPrepared, CancelledApplyCase::PortOnly, SaveBy::Ok},
    {"ChangedVariablesByCloseYes", kConfigurationPrepared, CancelledApplyCase::PortOnly, SaveBy::CloseYes},
    // The deleted groups are sorted in the same step, before anything goes.
    {"DeletedGroupsByApply", kConfigurationPrepared, CancelledApplyCase::GroupDeleted, SaveBy::Apply},
    {"DeletedGroupsByOk", kConfigurationPrepared, CancelledApplyCase::GroupDeleted, SaveBy::Ok},
    {"DeletedGroupsByCloseYes", kConfigurationPrepared, CancelledApplyCase::GroupDeleted, SaveBy::CloseYes},
};

// The commands that write to the server.
const QRegularExpression kWrite(QStringLiteral(
    "^(set _rlist|ConfigSetString|ConfigRemoveVar|ScheduleTcl|RemoveScheduledTcl)\\b"));

class CancelledApplyTest : public ConfigPagesTestBase, public testing::WithParamInterface<CancelledApplyCase> {
protected:
    void TearDown() override
    {
        m_host.reset();
        m_template.reset();
        ConfigPagesTestBase::TearDown();
    }
    // Opens the window as the main frame does, on two integration groups.
    void openWindow()
    {
        m_server->seed(QStringLiteral("var pbx_list {Default Alpha}\n"
                                      "var Alpha_pbx_integration_type 0\n"
                                      "var Alpha_pbx_switch_type Generic\n"));
        connectSession();
        auto host = std::make_unique<ConfigWindowTestHost>();
        m_frameHost = host.get();
        m_host = std::move(host);
        m_template = std::make_unique<CConfigDocTemplate>(*m_frameHost);
        ASSERT_NE(m_template->OpenDocumentFile(CConfigLogin{m_session.get(), credentials(), {}, "2147483647"}),
                  nullptr);
        ASSERT_TRUE(m_frameHost->m_frame && m_frameHost->m_frame->Sheet());
        m_sheet = m_frameHost->m_frame->Sheet();
        ASSERT_TRUE(m_sheet->IsLoaded());
    }
    void edit()
    {
        if (deletesGroup()) {
            auto *page = showPage<CConfigIntegrationPropPage>();
            typeInto(page->GroupsGrid(), 2, CConfigIntegrationPropPage::NameRow, QStringLiteral("Alpha"));
            m_boxes->answer(IDYES);
            click(page->GetDlgItem(CConfigIntegrationPropPage::IDC_DELETE_GROUP));
            ASSERT_EQ(page->GroupCount(), 1);
        }
        if (GetParam().edits == CancelledApplyCase::HolidaysShown)
            showPage<CConfigHolidaysPropPage>();
        auto *ports = showPage<CVoicePortsPpg>();
        typeInto(ports->Grid(), CVoicePortsPpg::ColExtension, 5, QStringLiteral("3005"));
        ASSERT_TRUE(m_sheet->IsApplyEnabled());
    }
    // The save the row names, its question answered Yes, with its step held
    // and the wait cancelled once the notice shows.
    void saveCancelled()
    {
        const CancelledApplyCase &row = GetParam();
        m_server->clearLog();
        const int boxesBefore = int(m_boxes->texts().size());
        CTestHold hold(QString::fromUtf8(row.notice));
        WaitNoticeCanceller administrator(QStringLiteral("cancelled_apply_notice_%1.png").arg(row.name));
        administrator.OnlyTheFirstNoticeSaying(QString::fromUtf8(row.notice));
        // Yes to the question, then OK to what the cancelled save says.
        m_boxes->answer({IDYES, IDOK});
        switch (row.saveBy) {
        case SaveBy::Apply:
            click(m_sheet->GetDlgItem(ID_APPLY_NOW));
            break;
        case SaveBy::Ok:
            click(m_sheet->GetDlgItem(IDOK));
            break;
        case SaveBy::CloseYes:
            m_frameHost->m_frame->close();
            break;
        }
        ASSERT_TRUE(WaitFor([&] { return administrator.cancelled() == 1; }));
        EXPECT_TRUE(hold.Reached());
        ASSERT_TRUE(WaitFor([&] { return m_boxes->pendingAnswers() == 0; }));
        const QStringList told = m_boxes->texts().mid(boxesBefore);
        ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
        EXPECT_TRUE(told[1].contains(QStringLiteral("the wait was cancelled. Your changes are kept.")))
            << told[1].toStdString();
    }
    // Every command the window sent has reached the server and been answered.
    void barrier()
    {
        ASSERT_NE(m_sheet, nullptr);
        ASSERT_TRUE(RoundTrip(*m_sheet->Depot().Channel()));
    }
    bool deletesGroup() const { return GetParam().edits == CancelledApplyCase::GroupDeleted; }
    QStringList written() const { return commands().filter(kWrite); }
    bool windowOpen() const { return m_frameHost->m_frame && m_frameHost->m_open && m_sheet; }

    ConfigWindowTestHost *m_frameHost = nullptr;
    std::unique_ptr<CConfigDocTemplate> m_template;
};

TEST_P(CancelledApplyTest, WritesNothingKeepsTheEditsAndTheNextApplyWritesExactlyThem)
{
    openWindow();
    edit();
    saveCancelled();
    barrier();
    EXPECT_TRUE(written().isEmpty()) << written().join(u'|').toStdString();
    ASSERT_TRUE(windowOpen());
    EXPECT_TRUE(m_sheet->isVisible());
    EXPECT_TRUE(m_sheet->IsApplyEnabled());
    auto *ports = m_sheet->FindPage<CVoicePortsPpg>();
    EXPECT_TRUE(ports->IsModified());
    EXPECT_EQ(cellText(ports->Grid(), CVoicePortsPpg::ColExtension, 5), QStringLiteral("3005"));
    auto *integration = m_sheet->FindPage<CConfigIntegrationPropPage>();
    EXPECT_EQ(integration->GroupCount(), deletesGroup() ? 1 : 2);
    if (deletesGroup()) {
        EXPECT_TRUE(integration->IsModified());
    }
    EXPECT_TRUE(SaveScreenshot(m_frameHost, QStringLiteral("cancelled_apply_%1.png").arg(GetParam().name)));

    m_server->clearLog();
    apply();
    barrier();
    const QStringList sent = written();
    const QStringList sets = batch().split(QStringLiteral("\r\n")).filter(QStringLiteral("ConfigSetString"));
    const QStringList removals = sent.filter(QRegularExpression(QStringLiteral("^ConfigRemoveVar Alpha_")));
    if (deletesGroup()) {
        ASSERT_EQ(sets.size(), 2) << batch().toStdString();
        EXPECT_TRUE(sets[0].contains(QStringLiteral("ConfigSetString Line5 {3005 ")));
        EXPECT_TRUE(sets[1].contains(QStringLiteral("ConfigSetString pbx_list {Default} 1")));
        EXPECT_EQ(removals.size(), 33);
        EXPECT_EQ(sent.size(), 1 + 33) << sent.join(u'|').toStdString();
    } else {
        ASSERT_EQ(sets.size(), 1) << batch().toStdString();
        EXPECT_TRUE(sets[0].contains(QStringLiteral("ConfigSetString Line5 {3005 ")));
        EXPECT_EQ(sent.size(), 1) << sent.join(u'|').toStdString();
    }
    EXPECT_FALSE(m_sheet->IsApplyEnabled());
    EXPECT_TRUE(serverValue(QStringLiteral("Line5")).startsWith(QStringLiteral("3005 ")));
}

INSTANTIATE_TEST_SUITE_P(Steps, CancelledApplyTest, testing::ValuesIn(kCancelledApplyCases),
                         [](const testing::TestParamInfo<CancelledApplyCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
