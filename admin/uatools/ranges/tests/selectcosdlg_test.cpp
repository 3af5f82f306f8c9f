// The Select COS dialog against the server simulator's demo company: the
// tree it builds (sorted, classes without a known parent and tops of the
// tree left out), the choice it hands back from a click in the tree or on
// "No COS", and the three server refusals, which leave the tree empty and
// the choice as it came in.
#include "admin/testsupport/appshelltestbase.h"

#include "admin/session/logincredentials.h"
#include "admin/session/zeltsession.h"
#include "admin/uatools/ranges/selectcosdlg.h"
#include "testserver/harness/simulatorprocess.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Passed to the dialog as the root of the class tree, and expected back as the choice once No COS
// is checked.
constexpr qint32 kMailboxRoot = 2147483647;

// Each test gets a running server simulator and a session logged into it as the demo company.
class SelectCosDialog : public AppShellTestBase {
protected:
    void SetUp() override
    {
        AppShellTestBase::SetUp();
        startServer();
        m_simulator = m_server.get();
        m_session = std::make_unique<CZELTSession>(quickSettings());
        m_session->Connect(CLoginCredentials{m_simulator->host(), "Cardomel", "Cardomel"});
        // Cleared after Connect, so the login's own commands stay out of commandTexts, which the
        // first test compares exactly.
        m_simulator->clearLog();
    }
    void TearDown() override
    {
        // The session is reset before the base class tears down, so it is gone before anything the
        // base owns.
        m_session.reset();
        AppShellTestBase::TearDown();
    }

    // Runs the dialog with `current` as the choice; `action` acts on it
    // while it shows. Returns the dialog's result; the choice is in m_chosen.
    int run(qint32 current, const std::function<void(CSelectCOSDlg *)> &action, qint32 root = kMailboxRoot)
    {
        // The action is registered before the dialog is built, so it runs while DoModal shows the
        // dialog. The pending() check afterwards fails a test whose dialog never showed.
        m_dialogs.on<CSelectCOSDlg>(action);
        CSelectCOSDlg dialog(*m_session, root);
        // Set before DoModal, so the dialog opens with this choice selected or, for the root, with
        // No COS checked.
        dialog.SetSelectedNumber(current);
        const int result = dialog.DoModal();
        // Read after DoModal returns, so m_chosen holds the dialog's choice whether it was
        // accepted or cancelled.
        m_chosen = dialog.GetSelectedNumber();
        EXPECT_EQ(m_dialogs.pending(), 0);
        return result;
    }

    static QTreeWidget *tree(CSelectCOSDlg *d)
    {
        return d->GetDlgItem<QTreeWidget>(CSelectCOSDlg::IDC_COS_TREE);
    }
    static QCheckBox *noCos(CSelectCOSDlg *d) { return d->GetDlgItem<QCheckBox>(CSelectCOSDlg::IDC_NO_COS); }
    static QString count(CSelectCOSDlg *d)
    {
        return d->GetDlgItem<QLabel>(CSelectCOSDlg::IDC_ENTRY_COUNT)->text();
    }
    static void click(CSelectCOSDlg *d, int id)
    {
        QTest::mouseClick(d->GetDlgItem<QAbstractButton>(id), Qt::LeftButton);
    }

    // The tree as indented lines, depth first in the order shown.
    static QStringList outline(QTreeWidget *tree)
    {
        QStringList lines;
        // The walk is a std::function because the lambda calls itself. Each level adds two spaces,
        // so a class three levels below the root label starts with six.
        std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
            lines.append(QString(depth * 2, u' ') + item->text(0));
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return lines;
    }
    static QTreeWidgetItem *find(QTreeWidget *tree, const QString &label)
    {
        const QList<QTreeWidgetItem *> found = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        // Searches the whole tree, not just top-level items, and returns the first exact match or
        // null, which clickItem then rejects.
        return found.isEmpty() ? nullptr : found.first();
    }
    static void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
    {
        ASSERT_NE(item, nullptr);
        // Scrolling first makes visualItemRect describe a visible row, so the click lands on the
        // item and not outside the viewport.
        tree->scrollToItem(item);
        // The click goes to the viewport at the row's centre, through the same mouse handling a
        // user's click takes.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    testserver::SimulatorProcess *m_simulator = nullptr;
    std::unique_ptr<CZELTSession> m_session;
    qint32 m_chosen = 0;
};

TEST_F(SelectCosDialog, ShowsTheDemoClassesSortedUnderTheRootWithNoCosChecked)
{
    run(kMailboxRoot, [](CSelectCOSDlg *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Select COS"));
        // The root label is the only top-level item; classes nest under their parents and are
        // sorted by number among their siblings.
        EXPECT_EQ(outline(tree(d)), (QStringList{"Classes of Service", "  10 Standard", "    20 Executive",
                                                 "    30 Sales", "      31 Field sales", "    40 Support",
                                                 "      41 Night shift", "  50 Guests"}));
        // Eight entries: the root and its seven classes.
        EXPECT_EQ(count(d), QStringLiteral("8 entries"));
        EXPECT_TRUE(noCos(d)->isChecked());
        // When the choice coming in is the root, No COS is checked and takes the focus.
        EXPECT_EQ(d->focusWidget(), noCos(d));
        EXPECT_TRUE(tree(d)->topLevelItem(0)->isExpanded());
        // The screenshot goes under VERBANTA_BINARY_DIR, or the current directory when that is
        // unset; the tree is expanded first so every class shows in it.
        const QString folder =
            qEnvironmentVariable("VERBANTA_BINARY_DIR", QStringLiteral(".")) + "/screenshots";
        QDir().mkpath(folder);
        tree(d)->expandAll();
        EXPECT_TRUE(d->grab().save(folder + QStringLiteral("/select_cos.png")));
        click(d, IDCANCEL);
    });
    // Exactly two commands are sent: one reads the root, the other lists the class agents with
    // their names.
    EXPECT_EQ(m_simulator->commandTexts(), (QStringList{"GetUA 2147483647", "GetCosAgents {MB} &Name1"}));
    // No message box may appear on the normal path.
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('\n').toStdString();
}

TEST_F(SelectCosDialog, HandsBackTheClassClickedInTheTree)
{
    ASSERT_EQ(run(kMailboxRoot,
                  [](CSelectCOSDlg *d) {
                      tree(d)->expandAll();
                      clickItem(tree(d), find(tree(d), QStringLiteral("31 Field sales")));
                      // Clicking a class in the tree unchecks No COS.
                      EXPECT_FALSE(noCos(d)->isChecked());
                      click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(m_chosen, 31);
}

TEST_F(SelectCosDialog, SelectsTheCurrentChoiceAndNoCosTakesItBackToTheRoot)
{
    ASSERT_EQ(run(41,
                  [](CSelectCOSDlg *d) {
                      ASSERT_NE(tree(d)->currentItem(), nullptr);
                      EXPECT_EQ(tree(d)->currentItem()->text(0), QStringLiteral("41 Night shift"));
                      EXPECT_FALSE(noCos(d)->isChecked());
                      // With a class as the choice coming in, the focus goes to the tree, not to
                      // No COS.
                      EXPECT_EQ(d->focusWidget(), tree(d));
                      click(d, CSelectCOSDlg::IDC_NO_COS);
                      EXPECT_TRUE(noCos(d)->isChecked());
                      // Checking No COS clears the tree's selection, which is why the choice
                      // handed back becomes the root.
                      EXPECT_TRUE(tree(d)->selectedItems().isEmpty());
                      click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(m_chosen, kMailboxRoot);
}

TEST_F(SelectCosDialog, ClickingTheRootLabelChoosesNothing)
{
    ASSERT_EQ(run(20,
                  [](CSelectCOSDlg *d) {
                      // The root label is no class: clicking it changes nothing, and 20 comes
                      // back.
                      clickItem(tree(d), tree(d)->topLevelItem(0));
                      click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(m_chosen, 20);
}

TEST_F(SelectCosDialog, LeavesOutOrphansSelfParentsAndTopsOfTheTree)
{
    // Five classes are seeded. Their parents are, in order: a number with no class, the class
    // itself, the root (for a class numbered as a top of the tree), that top, and the demo class
    // 50.
    m_simulator->seed(QStringLiteral("ua 60 -parent 12345 {COS MB &Name1 Orphan}\n"
                                     "ua 61 -parent 61 {COS MB &Name1 Loop}\n"
                                     "ua 1073741825 -parent 2147483647 {COS MB &Name1 Top}\n"
                                     "ua 62 -parent 1073741825 {COS MB &Name1 {Below the top}}\n"
                                     "ua 63 -parent 50 {COS MB &Name1 Contractors}"));
    run(kMailboxRoot, [](CSelectCOSDlg *d) {
        const QStringList shown = outline(tree(d));
        EXPECT_TRUE(shown.contains(QStringLiteral("    63 Contractors"))) << shown.join('\n').toStdString();
        for (const QString &label : shown)
            EXPECT_FALSE(label.contains(QLatin1String("Orphan")) || label.contains(QLatin1String("Loop")) ||
                         label.contains(QLatin1String("Top")) || label.contains(QLatin1String("Below")))
                << label.toStdString();
        // The root, the seven demo classes, the orphan, Contractors and the
        // one below the top are counted; the loop and the top are not.
        EXPECT_EQ(count(d), QStringLiteral("11 entries"));
        click(d, IDCANCEL);
    });
}

// One refusal case: which command the simulator refuses, what data is changed first, and how the
// single message box must start.
struct Refusal {
    const char *name;
    // nullptr means no command is refused, and the refusal comes from the seeded data instead.
    const char *failing; // the command the simulator refuses
    const char *seed;    // data changed first, or nullptr
    const char *message; // the start of the message shown
};

class SelectCosRefusal : public SelectCosDialog, public testing::WithParamInterface<Refusal> {};

TEST_P(SelectCosRefusal, ShowsItsMessageLeavesTheTreeEmptyAndTheChoiceUnchanged)
{
    const Refusal &refusal = GetParam();
    if (refusal.seed)
        m_simulator->seed(QString::fromUtf8(refusal.seed));
    if (refusal.failing)
        m_simulator->failCommand(QString::fromUtf8(refusal.failing), QStringLiteral("refused"));
    // The one expected message box is answered with OK in advance, so its modal loop does not stop
    // the test.
    m_boxes->answer(IDOK);
    ASSERT_EQ(run(30,
                  [](CSelectCOSDlg *d) {
                      // After any refusal the tree stays empty.
                      EXPECT_EQ(tree(d)->topLevelItemCount(), 0);
                      click(d, IDOK);
                  }),
              IDOK);
    // Even when the dialog is accepted, a refusal leaves the choice as it came in.
    EXPECT_EQ(m_chosen, 30);
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts().first().startsWith(QString::fromUtf8(refusal.message)))
        << m_boxes->texts().first().toStdString();
}

// The three cases are: the root read refused, the root present but seeded without a COS entry, and
// the class list refused. Each case's name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Steps, SelectCosRefusal,
    testing::Values(
        Refusal{"RootMissing", "GetUA", nullptr, "Manufacturer root COS 2147483647 is missing: refused"},
        Refusal{"RootWithoutCos", nullptr, "ua 2147483647 -stamp 1 {&Name1 {MB root}}",
                "Manufacturer root COS 2147483647 has no 'COS' entry."},
        Refusal{"ListRefused", "GetCosAgents", nullptr, "Could not get COS list from server: refused"}),
    [](const testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

} // namespace
