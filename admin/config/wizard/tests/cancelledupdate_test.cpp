// The wizard's update whose off-thread step is cancelled in its notice, as
// the administrator clicks Cancel there: nothing is written, the wizard
// stays on the update step with what was typed (its Cancel still asks
// before dropping it), and the next Next writes exactly that. The step is
// held (CTestHold) so that its notice surely shows while it runs.
#include "admin/config/wizard/configwizardpropsheet.h"

#include "admin/config/wizard/wizvoiceportsppg.h"
#include "admin/session/testhold.h"
#include "admin/testsupport/configtestbase.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/waitnotice.h"
#include "admin/widgets/spreadsheetex.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <ostream>

namespace {

struct CancelledUpdateCase {
    const char *name;
    // The notice of the step held and cancelled.
    const char *notice;
};

void PrintTo(const CancelledUpdateCase &row, std::ostream *out)
{
    *out << row.name;
}

const CancelledUpdateCase kCancelledUpdateCases[] = {
    {"HolidaysStep", "Preparing the holidays for the server\u2026"},
    {"ChangedVariables", "Preparing the configuration for the server\u2026"},
};

// The commands that write to the server.
const QRegularExpression kWizardWrite(QStringLiteral(
    "^(set _rlist|ConfigSetString|ConfigRemoveVar|ScheduleTcl|RemoveScheduledTcl)\\b"));

class CancelledUpdateTest : public ConfigTestBase, public testing::WithParamInterface<CancelledUpdateCase> {
protected:
    void SetUp() override
    {
        ConfigTestBase::SetUp();
        m_server->loadConfiguration();
        connectSession();
    }
    // Runs the wizard; `steps` acts on it while it shows.
    void run(const std::function<void(CConfigWizardPropSheet *)> &steps)
    {
        CConfigWizardPropSheet wizard;
        wizard.SetSession(m_session.get());
        wizard.Depot().SetApplicationLists({}, "MB");
        m_dialogs.on<CConfigWizardPropSheet>(
            [steps](CConfigWizardPropSheet *shown) { QTimer::singleShot(0, shown, [steps, shown] { steps(shown); }); });
        wizard.DoModal();
        EXPECT_EQ(m_dialogs.pending(), 0);
    }
    static void press(CConfigWizardPropSheet *wizard, int id)
    {
        auto *button = wizard->GetDlgItem<QPushButton>(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static QString extension(CConfigWizardPropSheet *wizard, int port)
    {
        CSpreadSheetEx *grid = wizard->VoicePorts()->Grid();
        grid->SetCol(CWizVoicePortsPpg::ColExtension);
        grid->SetRow(port);
        return grid->GetText();
    }
    static void typeExtension(CConfigWizardPropSheet *wizard, int port, const QString &text)
    {
        CSpreadSheetEx *grid = wizard->VoicePorts()->Grid();
        grid->setCurrentCell(port - 1, CWizVoicePortsPpg::ColExtension - 1);
        grid->editItem(grid->item(port - 1, CWizVoicePortsPpg::ColExtension - 1));
        QLineEdit *editor = nullptr;
        for (QLineEdit *candidate : grid->viewport()->findChildren<QLineEdit *>())
            if (candidate->isVisible())
                editor = candidate;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        DrainPostedEvents();
    }
    // Next on the update step, its step held and the wait cancelled once
    // the notice shows; OK to what the wizard then says.
    void updateCancelled(CConfigWizardPropSheet *wizard)
    {
        const CancelledUpdateCase &row = GetParam();
        const int boxesBefore = int(m_boxes->texts().size());
        CTestHold hold(QString::fromUtf8(row.notice));
        WaitNoticeCanceller administrator(QStringLiteral("cancelled_update_notice_%1.png").arg(row.name));
        administrator.OnlyTheFirstNoticeSaying(QString::fromUtf8(row.notice));
        m_boxes->answer(IDOK);
        press(wizard, ID_WIZNEXT);
        ASSERT_TRUE(WaitFor([&] { return administrator.cancelled() == 1; }));
        EXPECT_TRUE(hold.Reached());
        ASSERT_TRUE(WaitFor([&] { return m_boxes->pendingAnswers() == 0; }));
        const QStringList told = m_boxes->texts().mid(boxesBefore);
        ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("the wait was cancelled. Your changes are kept.")))
            << told[0].toStdString();
    }
    QStringList written() const { return commands().filter(kWizardWrite); }
};

TEST_P(CancelledUpdateTest, WritesNothingStaysWithTheEditsAndTheNextNextWritesExactlyThem)
{
    run([&](CConfigWizardPropSheet *wizard) {
        press(wizard, ID_WIZNEXT);
        press(wizard, ID_WIZNEXT);
        typeExtension(wizard, 7, "3007");
        press(wizard, ID_WIZNEXT);
        press(wizard, ID_WIZNEXT);
        ASSERT_EQ(wizard->GetActiveIndex(), int(CConfigWizardPropSheet::StepUpdate));
        m_server->clearLog();
        updateCancelled(wizard);
        ASSERT_TRUE(RoundTrip(*wizard->Depot().Channel()));
        EXPECT_TRUE(written().isEmpty()) << written().join(u'|').toStdString();
        EXPECT_EQ(wizard->GetActiveIndex(), int(CConfigWizardPropSheet::StepUpdate));
        EXPECT_FALSE(wizard->ConfigurationWritten());
        EXPECT_EQ(extension(wizard, 7), QStringLiteral("3007"));
        EXPECT_TRUE(SaveScreenshot(wizard, QStringLiteral("cancelled_update_%1.png").arg(GetParam().name)));

        // The wizard's Cancel still asks before dropping what was typed;
        // Cancel to that keeps it.
        m_boxes->answer(IDCANCEL);
        press(wizard, IDCANCEL);
        ASSERT_EQ(m_boxes->texts().last(), QStringLiteral("Discard changes?"));
        ASSERT_TRUE(wizard->isVisible());

        m_server->clearLog();
        press(wizard, ID_WIZNEXT);
        ASSERT_TRUE(RoundTrip(*wizard->Depot().Channel()));
        const QStringList sent = written();
        ASSERT_EQ(sent.size(), 1) << sent.join(u'|').toStdString();
        const QStringList sets = sent[0].split(QStringLiteral("\r\n")).filter(QStringLiteral("ConfigSetString"));
        ASSERT_EQ(sets.size(), 1) << sent[0].toStdString();
        EXPECT_TRUE(sets[0].contains(QStringLiteral("ConfigSetString Line7 {3007 "))) << sets[0].toStdString();
        EXPECT_EQ(wizard->GetActiveIndex(), int(CConfigWizardPropSheet::StepCos));
        EXPECT_TRUE(wizard->ConfigurationWritten());
        press(wizard, IDCANCEL);
    });
    EXPECT_TRUE(serverValue(QStringLiteral("Line7")).startsWith(QStringLiteral("3007 ")));
}

INSTANTIATE_TEST_SUITE_P(Steps, CancelledUpdateTest, testing::ValuesIn(kCancelledUpdateCases),
                         [](const testing::TestParamInfo<CancelledUpdateCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
