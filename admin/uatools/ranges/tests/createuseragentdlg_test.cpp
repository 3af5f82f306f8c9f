// Creating user agents over a range against the simulator's demo company,
// clicking the Create dialog and its progress dialog as an administrator
// does: the exact CreateUAFromAdmin lines with and without a class of
// service, the summaries, Cancel and the close box in the middle of a run,
// the questions asked once before a run (digit limits, existing numbers),
// the cap of a run, the rights refusal, and a security code that is not
// plain digits reaching the server as data.
#include "admin/testsupport/uatoolstestbase.h"

#include "admin/testsupport/eventbarrier.h"
#include "admin/uatools/ranges/createprogressdlg.h"
#include "admin/uatools/ranges/createuseragentdlg.h"
#include "admin/uatools/ranges/selectcosdlg.h"
#include "admin/uatools/ranges/uakinds.h"

#include <QComboBox>
#include <QTimer>
#include <QTreeWidget>

#include <string_view>

namespace {

using UAKind::MailboxRoot;

// The line the worker sends for `number`, without a class of service the
// model road: model 997 that exists, the default security code.
QString MailboxLine(qint32 number, qint32 cos, int makeCos, const QString &code)
{
    // The placeholders fill in order: number, class of service, the make-class flag, then the
    // security code exactly as given. MailboxLine(600, 30, 0, "600") gives "CreateUAFromAdmin 0 1
    // 600 997 30 2147483647 -1 0 0 -1 600 67108864 2147483645 2147483643 1". The caller supplies
    // any braces the code needs.
    return QStringLiteral(
               "CreateUAFromAdmin 0 1 %1 997 %2 2147483647 -1 %3 0 -1 %4 67108864 2147483645 2147483643 1")
        .arg(number)
        .arg(cos)
        .arg(makeCos)
        .arg(code);
}

// Runs each Create test against a fresh session and simulator from UAToolsTestBase. Dialogs are
// driven by handlers registered on m_dialogs before the modal loop starts.
class CreateDialog : public UAToolsTestBase {
protected:
    // Opens the Create dialog, types `range`, clicks OK and, when a progress
    // dialog shows, waits for the run's end, keeps the summary and clicks OK
    // (after `onProgress` when given).
    Run create(const QString &range, bool expectProgress = true, qint32 model = 997,
               qint32 root = MailboxRoot, bool makeCos = false, CRangeBox::AllowedCheck allowed = {},
               std::function<void(CCreateUserAgentDlg *)> before = {},
               std::function<void(CCreateProgressDlg *)> onProgress = {},
               std::function<void()> dialogsBetween = {})
    {
        Run run;
        // The handler captures everything by value because it runs later, inside DoModal, after
        // create's own arguments may be gone. `before` runs first, so checks and button clicks on
        // the Create dialog happen before the range is typed and OK is clicked.
        m_dialogs.on<CCreateUserAgentDlg>([=](CCreateUserAgentDlg *d) {
            if (before)
                before(d);
            type(d->GetDlgItem<QLineEdit>(CCreateUserAgentDlg::IDC_RANGE), range);
            clickWhenOnTop(d, IDOK);
        });
        // Handlers for dialogs opened from the Create dialog, such as Select COS, are registered
        // here. They are in place before DoModal blocks.
        if (dialogsBetween)
            dialogsBetween();
        // Tests whose OK is refused pass expectProgress false, so no progress handler is left
        // pending for the check below.
        if (expectProgress)
            actOnProgress<CCreateProgressDlg>(run, onProgress);
        // Built only after every handler is registered. DoModal does not return until the dialog
        // closes, so nothing could be registered afterwards.
        CCreateUserAgentDlg dialog(*m_session, model, root, nullptr, makeCos, std::move(allowed));
        run.result = dialog.DoModal();
        // Read after DoModal returns: only then is the run over and the list final.
        run.created = dialog.GetCreatedNumbers();
        // Each registered handler must have been used. A dialog that never showed, such as a
        // progress dialog after a refused OK, fails the test here.
        EXPECT_EQ(m_dialogs.pending(), 0);
        return run;
    }
};

TEST_F(CreateDialog, CreatesMailboxesWithoutAClassOfServiceFromTheDefaultBox)
{
    // Naming the screenshot makes actOnProgress capture the progress dialog under that file name.
    m_progressScreenshot = QStringLiteral("create_progress.png");
    // "560-562" names three numbers, so three lines, one run and one progress dialog are expected.
    const Run run = create(QStringLiteral("560-562"));
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.created, (QList<long>{560, 561, 562}));
    EXPECT_EQ(run.summary, QStringLiteral("Created 3 user agents."));
    // With no class chosen, the class-of-service argument is MailboxRoot, the root number that
    // stands for "No COS". The code is the bare number.
    EXPECT_EQ(received(QStringLiteral("CreateUAFromAdmin")),
              (QStringList{MailboxLine(560, MailboxRoot, 0, "560"), MailboxLine(561, MailboxRoot, 0, "561"),
                           MailboxLine(562, MailboxRoot, 0, "562")}));
    // Copied from 997, so in its class of service.
    const QString box = m_session->Execute(QStringLiteral("GetUA 561")).ServerText();
    // The second word of the GetUA reply is the agent's class of service. Here it is 10, the same
    // check as "{600 30 " further down.
    EXPECT_TRUE(box.startsWith(QStringLiteral("{561 10 "))) << box.toStdString();
    // A run that goes through shows no message box at all.
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('\n').toStdString();
}

TEST_F(CreateDialog, CreatesMailboxesInTheClassOfServiceChosenInSelectCos)
{
    // Passed as dialogsBetween. It handles the Select COS dialog that the IDC_SELECT_COS click in
    // `before` opens.
    auto chooseSales = [this] {
        m_dialogs.on<CSelectCOSDlg>([](CSelectCOSDlg *d) {
            auto *tree = d->GetDlgItem<QTreeWidget>(CSelectCOSDlg::IDC_COS_TREE);
            // The classes sit under the manufacturer root item. A collapsed child has no visible
            // rectangle to click, so the tree is expanded first.
            tree->expandAll();
            QTreeWidgetItem *sales =
                tree->findItems(QStringLiteral("30 Sales"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
            // Inside the lambda, ASSERT_NE only leaves the handler. The missing OK then shows up
            // as a Select COS dialog that never closes.
            ASSERT_NE(sales, nullptr);
            // A real mouse click on the viewport selects the item as an administrator would, so
            // the dialog's own selection handling records the number.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(sales).center());
            click(d, IDOK);
        });
    };
    const Run run = create(
        QStringLiteral("600"), true, 997, MailboxRoot, false, {},
        [](CCreateUserAgentDlg *d) {
            auto *combo = d->GetDlgItem<QComboBox>(CCreateUserAgentDlg::IDC_COS_COMBO);
            EXPECT_TRUE(combo->isVisible());
            EXPECT_EQ(combo->currentText(), QStringLiteral("No COS"));
            // "No COS", then the classes of the demo company in the server's order.
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i)
                shown.append(combo->itemText(i));
            // The combo lists the classes by number only. "No COS" is first at index 0, which the
            // keyboard test depends on.
            EXPECT_EQ(shown, (QStringList{"No COS", "10", "20", "30", "31", "40", "41", "50"}));
            screenshot(d, QStringLiteral("create_user_agents.png"));
            clickWhenOnTop(d, CCreateUserAgentDlg::IDC_SELECT_COS);
        },
        {}, chooseSales);
    EXPECT_EQ(run.created, (QList<long>{600}));
    EXPECT_EQ(run.summary, QStringLiteral("Created one user agent."));
    // The 30 chosen in Select COS reaches the sent line through the Create dialog.
    EXPECT_EQ(received(QStringLiteral("CreateUAFromAdmin")), (QStringList{MailboxLine(600, 30, 0, "600")}));
    const QString box = m_session->Execute(QStringLiteral("GetUA 600")).ServerText();
    EXPECT_TRUE(box.startsWith(QStringLiteral("{600 30 "))) << box.toStdString();
}

TEST_F(CreateDialog, ChoosesAClassOfServiceInTheComboWithTheKeyboard)
{
    const Run run =
        create(QStringLiteral("601"), true, 997, MailboxRoot, false, {}, [](CCreateUserAgentDlg *d) {
            auto *combo = d->GetDlgItem<QComboBox>(CCreateUserAgentDlg::IDC_COS_COMBO);
            combo->setFocus();
            // Each Down moves one entry from "No COS" at index 0. Two presses land on index 2,
            // which is "20".
            QTest::keyClick(combo, Qt::Key_Down);
            QTest::keyClick(combo, Qt::Key_Down);
            EXPECT_EQ(combo->currentText(), QStringLiteral("20"));
        });
    // A keyboard choice in the combo alone, without Select COS, is enough to set the
    // class-of-service argument.
    EXPECT_EQ(received(QStringLiteral("CreateUAFromAdmin")), (QStringList{MailboxLine(601, 20, 0, "601")}));
    EXPECT_EQ(run.created, (QList<long>{601}));
}

TEST_F(CreateDialog, MakesClassesOfServiceWithTheCosFlag)
{
    // makeCos true only changes the third placeholder to 1. The number, model, class of service
    // and code stay as in the plain line.
    const Run run = create(QStringLiteral("700"), true, 997, MailboxRoot, true);
    EXPECT_EQ(received(QStringLiteral("CreateUAFromAdmin")),
              (QStringList{MailboxLine(700, MailboxRoot, 1, "700")}));
    EXPECT_EQ(run.created, (QList<long>{700}));
    // Asking the server for the new agent's COS value shows it was made a class of service itself.
    EXPECT_TRUE(
        m_session->Execute(QStringLiteral("GetUA 700 COS")).ServerText().contains(QStringLiteral("COS MB")));
}

TEST_F(CreateDialog, CreatesDistributionListsWithoutTheCosRow)
{
    // The distribution-list root serves as both model and root here.
    const Run run =
        create(QStringLiteral("310"), true, UAKind::DistributionListRoot, UAKind::DistributionListRoot, false,
               {}, [](CCreateUserAgentDlg *d) {
                   EXPECT_FALSE(d->GetDlgItem<QComboBox>(CCreateUserAgentDlg::IDC_COS_COMBO)->isVisible());
                   EXPECT_FALSE(d->GetDlgItem(CCreateUserAgentDlg::IDC_SELECT_COS)->isVisible());
               });
    // For this kind, the model, class-of-service and following arguments all carry the
    // distribution-list root number. The code is still the bare number.
    EXPECT_EQ(
        received(QStringLiteral("CreateUAFromAdmin")),
        (QStringList{"CreateUAFromAdmin 0 1 310 2147483646 2147483646 2147483646 -1 0 0 -1 310 67108864 "
                     "2147483645 2147483643 1"}));
    // With the class-of-service row hidden, the list of classes is never requested from the
    // server.
    EXPECT_TRUE(received(QStringLiteral("GetUAList4Property")).isEmpty());
    EXPECT_EQ(run.created, (QList<long>{310}));
}

struct CreateSummaryCase {
    const char *name;
    const char *range;
    // With refused set, the test makes both CopyUA and CreateUA fail, so no creation path
    // succeeds.
    bool refused; // the server refuses every creation
    const char *summary;
};

class CreateSummary : public CreateDialog, public testing::WithParamInterface<CreateSummaryCase> {};

TEST_P(CreateSummary, TellsHowManyWereCreatedAndHowManyFailed)
{
    const CreateSummaryCase &c = GetParam();
    // Only the two-number refused case saves a screenshot of the failure summary.
    if (c.refused && c.range == std::string_view("640 641"))
        m_progressScreenshot = QStringLiteral("create_progress_failures.png");
    if (c.refused) {
        // Neither the copy of the model nor a bare creation goes through.
        m_simulator->failCommand(QStringLiteral("CopyUA"), QStringLiteral("refused"));
        m_simulator->failCommand(QStringLiteral("CreateUA"), QStringLiteral("refused"));
    }
    // Every case, even the fully refused ones, still reaches a progress dialog and a summary.
    const Run run = create(QString::fromUtf8(c.range));
    EXPECT_EQ(run.summary, QString::fromUtf8(c.summary));
}

// "Repeated" names 560-563, 562-565 and 560 again. The union is 560 to 565, six numbers, so the
// summary counts six. A single failure reads "One user agent", two read "2 user agents".
INSTANTIATE_TEST_SUITE_P(
    Runs, CreateSummary,
    testing::Values(CreateSummaryCase{"One", "640", false, "Created one user agent."},
                    CreateSummaryCase{"Several", "640-644", false, "Created 5 user agents."},
                    CreateSummaryCase{"Repeated", "560-563 562-565 560", false, "Created 6 user agents."},
                    CreateSummaryCase{"OneFailed", "640", true,
                                "Created 0 user agents.\nOne user agent could not be created.\n"},
                    CreateSummaryCase{"TwoFailed", "640 641", true,
                                "Created 0 user agents.\n2 user agents could not be created.\n"}),
    [](const testing::TestParamInfo<CreateSummaryCase> &info) { return std::string(info.param.name); });

TEST_F(CreateDialog, CreatesANumberNamedTwiceOnce)
{
    // The overlaps are dropped and numbers go out in order of first appearance: 560 to 563, then
    // 564 and 565. Each is sent once.
    const Run run = create(QStringLiteral("560-563 562-565 560"));
    QStringList expected;
    for (qint32 n : {560, 561, 562, 563, 564, 565})
        expected.append(MailboxLine(n, MailboxRoot, 0, QString::number(n)));
    EXPECT_EQ(received(QStringLiteral("CreateUAFromAdmin")), expected);
    EXPECT_EQ(run.created, (QList<long>{560, 561, 562, 563, 564, 565}));
}

TEST_F(CreateDialog, CancelInTheMiddleKeepsWhatWasCreated)
{
    Run run;
    uint64_t processedAtCancel = 0;
    uint64_t notKnown = 0;
    // Queues the OK for the "cancelled by user" message that ends the run.
    m_boxes->answer(IDOK); // the cancel message
    // 3000-8999 is 6000 numbers, far more than can finish before the Cancel below.
    run = create(QStringLiteral("3000-8999"), true, 997, MailboxRoot, false, {}, {},
                 [&](CCreateProgressDlg *p) {
                     ASSERT_TRUE(WaitFor([p] { return p->GetProcessed() >= 3; }));
                     click(p, IDCANCEL);
                     // Read after the click, because the worker may still finish the numbers it
                     // holds. The created list can therefore only be at least this size.
                     processedAtCancel = p->GetProcessed();
                     // notKnown is read only once the run has stopped, when the count of numbers
                     // in flight at the Cancel is settled.
                     ASSERT_TRUE(WaitFor([p] { return !p->IsRunning(); }));
                     notKnown = p->GetNotKnown();
                 });
    EXPECT_EQ(run.result, IDOK);
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].startsWith("Create operation not complete, cancelled by user!\nCreated "))
        << m_boxes->texts()[0].toStdString();
    EXPECT_GE(run.created.size(), qsizetype(processedAtCancel));
    // Fewer than all 6000 shows the Cancel did stop the run.
    EXPECT_LT(run.created.size(), 6000);
    // What the dialog reports created the server received and holds; the
    // numbers on their way at the Cancel are told as not known; nothing
    // more is sent once the dialog is gone.
    ASSERT_TRUE(RoundTrip(*m_session));
    const QStringList lines = received(QStringLiteral("CreateUAFromAdmin"));
    // No number failed here. Every line sent is either reported created or counted as not known.
    EXPECT_EQ(lines.size(), run.created.size() + qsizetype(notKnown));
    for (long number : run.created)
        EXPECT_TRUE(exists(qint32(number))) << number;
    // Numbers go out ascending from 3000, so the sent lines cover 3000 to 3000+size-1. The next
    // number must not exist.
    EXPECT_FALSE(exists(qint32(3000 + lines.size())));
    // A second round trip with an unchanged count shows the dialog sent nothing after it closed.
    ASSERT_TRUE(RoundTrip(*m_session));
    EXPECT_EQ(received(QStringLiteral("CreateUAFromAdmin")).size(), lines.size());
}

// The server holds the first number's reply: Cancel ends the wait at once
// (long before the server answers), no further number is sent, and the
// status says that it is not known whether that number was created, which
// the server did. No editor is opened on it.
TEST_F(CreateDialog, CancelWhileTheServerHoldsAReplyEndsTheRunAtOnceNotKnowingThatNumber)
{
    // Only the next CreateUAFromAdmin reply is held, for 60000 ms. Later replies are not delayed.
    m_simulator->delayNextReply(60000, QStringLiteral("CreateUAFromAdmin"));
    m_boxes->answer(IDOK);
    QString summary;
    const Run run =
        create(QStringLiteral("600-602"), true, 997, MailboxRoot, false, {}, {}, [&](CCreateProgressDlg *p) {
            // Waits until the line for 600 has reached the simulator, so the Cancel falls while
            // its answer is held.
            ASSERT_TRUE(WaitFor([this] { return !received(QStringLiteral("CreateUAFromAdmin")).isEmpty(); }));
            // The events already posted are handled first, so the Cancel click meets the progress
            // dialog in its waiting state.
            DrainPostedEvents();
            click(p, IDCANCEL);
            // Once pressed, Cancel is greyed out and cannot be clicked a second time.
            EXPECT_FALSE(p->GetDlgItem<QAbstractButton>(IDCANCEL)->isEnabled());
            // Ten seconds catch a hang only: the server holds its answer for a minute.
            EXPECT_TRUE(WaitFor([p] { return !p->IsRunning(); }, 10000));
            // The status is read here, while the progress dialog is still open.
            summary = status(p);
            screenshot(p, QStringLiteral("create_progress_cancelled.png"));
        });
    EXPECT_EQ(summary, QStringLiteral("Created 0 user agents.\nThe wait for the answer was cancelled.\nIt is not "
                                      "known whether user agent 600 was created."));
    // The dialog ends with the message, which stands over its status: the
    // message says it all.
    EXPECT_EQ(m_boxes->texts(), QStringList{"Create operation not complete, cancelled by user!\n" + summary});
    ASSERT_TRUE(RoundTrip(*m_session));
    // Only 600 was ever sent. The Cancel kept 601 and 602 from going out.
    EXPECT_EQ(received(QStringLiteral("CreateUAFromAdmin")), QStringList{MailboxLine(600, MailboxRoot, 0, "600")});
    // 600's answer never arrived within the run, so it is not reported as created.
    EXPECT_TRUE(run.created.isEmpty());
    // The server carried out the held creation after the dialog gave up. This is why the status
    // says it is not known rather than failed.
    EXPECT_TRUE(exists(600));
    EXPECT_FALSE(exists(601));
}

TEST_F(CreateDialog, ClosingTheProgressWindowCancelsTheRun)
{
    m_boxes->answer(IDOK);
    uint64_t notKnown = 0;
    const Run run =
        create(QStringLiteral("3000-8999"), true, 997, MailboxRoot, false, {}, {}, [&](CCreateProgressDlg *p) {
            ASSERT_TRUE(WaitFor([p] { return p->GetProcessed() >= 1; }));
            // close() goes the same way as the window's close box.
            p->close();
            ASSERT_TRUE(WaitFor([p] { return !p->IsRunning(); }));
            notKnown = p->GetNotKnown();
        });
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].startsWith("Create operation not complete, cancelled by user!\nCreated "))
        << m_boxes->texts()[0].toStdString();
    // The server received what was created and the numbers on their way at
    // the close, told as not known; nothing more.
    ASSERT_TRUE(RoundTrip(*m_session));
    // As with Cancel, each line sent is either reported created or counted as not known.
    EXPECT_EQ(received(QStringLiteral("CreateUAFromAdmin")).size(), run.created.size() + qsizetype(notKnown));
}

// The worker meets the session's failure on its own thread: the link ends
// while the server holds the first number's answer. That number is not
// known; those the session could not send are counted as failed; the run
// ends with its summary, and the program goes on (the lost server is the
// main window's to tell).
TEST_F(CreateDialog, ALostLinkFailsTheRestOfTheRunAndEndsItWithItsSummary)
{
    // Holds the first creation's answer so the link can be dropped while it is pending.
    m_simulator->delayNextReply(60000, QStringLiteral("CreateUAFromAdmin"));
    const Run run =
        create(QStringLiteral("3000-3199"), true, 997, MailboxRoot, false, {}, {}, [this](CCreateProgressDlg *p) {
            ASSERT_TRUE(WaitFor([this] { return !received(QStringLiteral("CreateUAFromAdmin")).isEmpty(); }));
            // Exactly one link, the test session's, is cut.
            EXPECT_EQ(m_simulator->dropLinks(), 1);
            ASSERT_TRUE(WaitFor([p] { return !p->IsRunning(); }));
            // 3000-3199 is 200 numbers. 3000 was pending when the link dropped and is not known.
            // The other 199 could not be sent and count as both processed and failed, so 199 + 1 =
            // 200.
            EXPECT_EQ(p->GetProcessed(), 199u);
            EXPECT_EQ(p->GetFailed(), 199u);
            EXPECT_EQ(p->GetNotKnown(), 1u);
            EXPECT_EQ(status(p), QStringLiteral("Created 0 user agents.\n199 user agents could not be created.\nThe "
                                                "link to the server ended before an answer came.\nIt is not known "
                                                "whether user agent 3000 was created."));
            // Without a Cancel no message box appears, so the progress dialog waits for OK.
            click(p, IDOK);
        });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_TRUE(run.created.isEmpty());
}

TEST_F(CreateDialog, AsksOnceForANumberLongerThanItsDigitsLimitAndNoKeepsTheDialog)
{
    // Limits numbers beginning with 1 to 4 digits. 12345 has five, so the question is asked.
    m_session->Execute(QStringLiteral("ConfigSetString sys_fixed_len_1 4"));
    m_boxes->answer(IDNO);
    m_dialogs.on<CCreateUserAgentDlg>([](CCreateUserAgentDlg *d) {
        auto *range = d->GetDlgItem<QLineEdit>(CCreateUserAgentDlg::IDC_RANGE);
        type(range, QStringLiteral("12345"));
        click(d, IDOK);
        // Answering No keeps the Create dialog open with the text as typed, so the administrator
        // can correct it.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(range->text(), QStringLiteral("12345"));
        click(d, IDCANCEL);
    });
    CCreateUserAgentDlg dialog(*m_session, 997, MailboxRoot, nullptr, false);
    // The Create dialog is closed by the handler's Cancel, so DoModal returns IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_boxes->texts(), QStringList{"User Agents beginning with 1 are limited to 4 digits.\nAre you "
                                            "sure that you want to create 12345?"});
    EXPECT_TRUE(received(QStringLiteral("CreateUAFromAdmin")).isEmpty());
}

TEST_F(CreateDialog, AnUnreadableDigitLimitFallsBackToTheMaximumBoxLength)
{
    // The demo server has sys_maximum_box_length 4 and no sys_fixed_len_*:
    // both typed five-digit numbers are asked about with that limit, the
    // numbers between them not at all.
    m_boxes->answer({IDYES, IDYES});
    // Only the two typed ends of the range are checked against the limit. 40001 between them
    // raises no question.
    const Run run = create(QStringLiteral("40000-40002"));
    EXPECT_EQ(m_boxes->texts(), (QStringList{"User Agents beginning with 4 are limited to 4 digits.\nAre you "
                                             "sure that you want to create 40000?",
                                             "User Agents beginning with 4 are limited to 4 digits.\nAre you "
                                             "sure that you want to create 40002?"}));
    // Two Yes answers let all three numbers go through.
    EXPECT_EQ(run.created.size(), 3);
}

TEST_F(CreateDialog, NoReadableLimitAsksNothing)
{
    // With neither a fixed length nor a maximum box length left, there is no limit to check.
    m_session->Execute(QStringLiteral("ConfigRemoveVar sys_maximum_box_length"));
    const Run run = create(QStringLiteral("40000"));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('\n').toStdString();
    EXPECT_EQ(run.created, (QList<long>{40000}));
}

TEST_F(CreateDialog, AsksOnceAboutNumbersThatExistAndCreatesOnlyTheOthers)
{
    // 100-105 exist in the demo company and 800 does not. One Yes covers all six existing numbers.
    m_boxes->answer(IDYES);
    const Run run = create(QStringLiteral("100-105 800"));
    EXPECT_EQ(m_boxes->texts(), QStringList{"6 of these user agents exist already and are left as they are.\n"
                                            "Do you want to create the others?"});
    // The whole list goes out in one CheckExistUA. A range becomes a braced pair and a single
    // number stays bare.
    EXPECT_EQ(received(QStringLiteral("CheckExistUA")), QStringList{"CheckExistUA {{100 105} 800}"});
    EXPECT_EQ(received(QStringLiteral("CreateUAFromAdmin")),
              QStringList{MailboxLine(800, MailboxRoot, 0, "800")});
    EXPECT_EQ(run.created, (QList<long>{800}));
    EXPECT_EQ(run.summary, QStringLiteral("Created one user agent."));
}

TEST_F(CreateDialog, NoToTheExistingNumbersCreatesNothing)
{
    // 104 exists. No sends no creation at all, not even for 801.
    m_boxes->answer(IDNO);
    m_dialogs.on<CCreateUserAgentDlg>([](CCreateUserAgentDlg *d) {
        type(d->GetDlgItem<QLineEdit>(CCreateUserAgentDlg::IDC_RANGE), QStringLiteral("104 801"));
        click(d, IDOK);
        EXPECT_TRUE(d->isVisible());
        click(d, IDCANCEL);
    });
    CCreateUserAgentDlg dialog(*m_session, 997, MailboxRoot, nullptr, false);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_boxes->texts(), QStringList{"One of these user agents exists already and is left as it "
                                            "is.\nDo you want to create the others?"});
    EXPECT_TRUE(received(QStringLiteral("CreateUAFromAdmin")).isEmpty());
}

struct RefusedCase {
    const char *name;
    const char *range;
    const char *message;
};

class CreateRefuses : public CreateDialog, public testing::WithParamInterface<RefusedCase> {};

TEST_P(CreateRefuses, ShowsTheMessageKeepsTheTextAndSendsNoCreation)
{
    m_boxes->answer(IDOK);
    const QString range = QString::fromUtf8(GetParam().range);
    m_dialogs.on<CCreateUserAgentDlg>([range](CCreateUserAgentDlg *d) {
        auto *edit = d->GetDlgItem<QLineEdit>(CCreateUserAgentDlg::IDC_RANGE);
        type(edit, range);
        click(d, IDOK);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(edit->text(), range);
        click(d, IDCANCEL);
    });
    CCreateUserAgentDlg dialog(*m_session, 997, MailboxRoot, nullptr, false);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_boxes->texts(), QStringList{QString::fromUtf8(GetParam().message)});
    // Refusals come before the existence check and before any creation, so neither command is
    // sent.
    EXPECT_TRUE(received(QStringLiteral("CreateUAFromAdmin")).isEmpty());
    EXPECT_TRUE(received(QStringLiteral("CheckExistUA")).isEmpty());
}

// "TooLarge" is above 2147483647, the highest number. "TooMany" covers 1000 to 200999, which is
// 200000 numbers, over the 100000 cap of one run.
INSTANTIATE_TEST_SUITE_P(
    Texts, CreateRefuses,
    testing::Values(
        RefusedCase{"Empty", "", "You must enter a range or list of mailboxes."},
        RefusedCase{"Letters", "12a", "Only use numbers, commas, and '-' for ranges in the range box."},
        RefusedCase{"Descending", "610-605", "Please use ranges that go from smaller to larger."},
        RefusedCase{"Unpaired", "610-", "Ranges (with '-') can only be used in pairs."},
        RefusedCase{"TooLarge", "4294967297",
                    "The number 4294967297 is too large: user agents are numbered up to 2147483647."},
        RefusedCase{"TooMany", "1000-200999",
                    "The range box names 200000 user agents; one run creates at most 100000."}),
    [](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

TEST_F(CreateDialog, RefusesNumbersOutsideTheAdministratorsRangeAndSelectsTheText)
{
    m_boxes->answer(IDOK);
    // The administrator may use 100-105, 200 and 600-699. 650-700 reaches 700, which is outside.
    const CRangeList allowed = *CRangeList::Parse(QStringLiteral("100-105 200 600-699"));
    m_dialogs.on<CCreateUserAgentDlg>([](CCreateUserAgentDlg *d) {
        auto *edit = d->GetDlgItem<QLineEdit>(CCreateUserAgentDlg::IDC_RANGE);
        type(edit, QStringLiteral("650-700"));
        click(d, IDOK);
        EXPECT_TRUE(d->isVisible());
        // The whole range text is left selected with focus on it, so typing replaces it.
        EXPECT_EQ(edit->selectedText(), QStringLiteral("650-700"));
        EXPECT_EQ(d->focusWidget(), edit);
        click(d, IDCANCEL);
    });
    // makeCos is true in this run, and the refusal shown uses the class-of-service wording. The
    // check lambda gets the parsed numbers and allows them only if all lie within the permitted
    // range.
    CCreateUserAgentDlg dialog(*m_session, 997, MailboxRoot, nullptr, true,
                               [allowed](const CRangeList &numbers) { return allowed.ContainsAll(numbers); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(m_boxes->transcript().size(), 1u);
    const MessageBoxScript::ShownBox box = m_boxes->transcript().front();
    EXPECT_EQ(box.text,
              QStringLiteral("You are unable to create Classes of Service(COS) out of your defined range.  "
                             "Please select a new range."));
    EXPECT_EQ(box.caption, QStringLiteral("Error"));
    // Only the icon bits are compared. The buttons are masked off.
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_TRUE(received(QStringLiteral("CreateUAFromAdmin")).isEmpty());
}

TEST_F(CreateDialog, SendsASecurityCodeThatIsNotPlainDigitsAsData)
{
    // The braces only group the value for ConfigSetString. The stored suffix is the text between
    // them, with brackets, a quote and a dollar sign.
    m_session->Execute(QStringLiteral("ConfigSetString sys_security_code_suffix {[exit] \"$x}"));
    const Run run = create(QStringLiteral("650"));
    const QStringList lines = received(QStringLiteral("CreateUAFromAdmin"));
    ASSERT_EQ(lines.size(), 1);
    // The code is the number followed by the suffix, 650[exit] "$x, and it is sent inside one pair
    // of braces.
    EXPECT_EQ(lines.first(), MailboxLine(650, MailboxRoot, 0, "{650[exit] \"$x}"));
    EXPECT_EQ(run.created, (QList<long>{650}));
    // The server read the code as one word: it ran nothing in it.
    EXPECT_TRUE(exists(650));
}

struct CodeCase {
    uint32_t number;
    int maxLength;
    const char *suffix; // nullptr: the suffix could not be read
    const char *code;
};

class DefaultSecurityCode : public testing::TestWithParam<CodeCase> {};

// An unreadable suffix (std::nullopt) is distinct from an empty one (""): the first is built from
// c.suffix being nullptr, the second from an empty string.
TEST_P(DefaultSecurityCode, IsTheDigitsThenAsMuchSuffixAsFits)
{
    const CodeCase &c = GetParam();
    const std::optional<QString> suffix =
        c.suffix ? std::optional<QString>(QString::fromUtf8(c.suffix)) : std::nullopt;
    EXPECT_EQ(CCreateProgressDlg::DefaultSecurityCode(c.number, c.maxLength, suffix),
              QString::fromUtf8(c.code));
}

// The digits come first, then suffix characters up to maxLength. 1234 with "00" and a maximum of 6
// gives "123400". 12345 has room for one "0", giving "123450". 1234567 is cut to "123456" with no
// suffix, whether or not the suffix can be read. 2147483647 with "9" and a maximum of 64 gives 11
// characters.
INSTANTIATE_TEST_SUITE_P(Codes, DefaultSecurityCode,
                         testing::Values(CodeCase{1234, 6, "00", "123400"},
                                         CodeCase{12345, 6, "00", "123450"},
                                         CodeCase{1234567, 6, "00", "123456"},
                                         CodeCase{1234, 64, nullptr, "1234"},
                                         CodeCase{1234567, 6, nullptr, "123456"}, CodeCase{42, 64, "", "42"},
                                         CodeCase{2147483647, 64, "9", "21474836479"}));

} // namespace
