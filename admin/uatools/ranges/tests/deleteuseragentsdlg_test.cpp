// Deleting user agents over a range against the simulator's demo company,
// clicking the Delete dialog and its progress dialog: the one question with
// the count and No as default, 998-1000 never sending anything for 999,
// classes of service with children and the roots of the kinds refused
// while agents above the high mark go, the answer-method list read once and
// only deleted agents listed for reassignment, the summaries, Cancel in
// the middle and the rights refusal.
#include "admin/testsupport/uatoolstestbase.h"

#include "admin/res/adminstrings.h"
#include "admin/tcl/tclword.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/uatools/ranges/deleteprogressdlg.h"
#include "admin/uatools/ranges/deleteuseragentsdlg.h"

#include <QRegularExpression>

#include <ostream>

namespace {

class DeleteDialog : public UAToolsTestBase {
protected:
    // Every call expects the question answered Yes and a progress dialog. Tests where the dialog
    // refuses or No is answered drive CDeleteUserAgentsDlg themselves.
    Run remove(const QString &range, std::function<void(CDeleteProgressDlg *)> onProgress = {})
    {
        Run run;
        m_dialogs.on<CDeleteUserAgentsDlg>([range](CDeleteUserAgentsDlg *d) {
            type(d->GetDlgItem<QLineEdit>(CDeleteUserAgentsDlg::IDC_RANGE), range);
            clickWhenOnTop(d, IDOK);
        });
        actOnProgress<CDeleteProgressDlg>(run, onProgress);
        CDeleteUserAgentsDlg dialog(*m_session);
        run.result = dialog.DoModal();
        EXPECT_EQ(m_dialogs.pending(), 0);
        return run;
    }
    // The commands that name `number` as their argument.
    QStringList sentFor(qint32 number) const
    {
        QStringList found;
        // The leading space keeps other numbers out. For 30, "UAHasChildren 30" matches, while
        // "DeleteUA 130" and "DeleteUA 2030" do not.
        const QString suffix = QLatin1Char(' ') + QString::number(number);
        for (const QString &text : m_simulator->commandTexts())
            if (text.endsWith(suffix))
                found.append(text);
        return found;
    }

};

TEST_F(DeleteDialog, DeletesAroundTheSystemMailboxWithoutAskingTheServerAboutIt)
{
    // 998 and 1000 are seeded under class 10 so both exist on either side of 999.
    m_simulator->seed(QStringLiteral("ua 998 -parent 10 {&Name1 Before}\nua 1000 -parent 10 {&Name1 After}"));
    m_boxes->answer(IDYES);
    m_progressScreenshot = QStringLiteral("delete_progress.png");
    const Run run = remove(QStringLiteral("998-1000"));
    EXPECT_EQ(run.result, IDOK);
    ASSERT_EQ(m_boxes->transcript().size(), 1u);
    const MessageBoxScript::ShownBox question = m_boxes->transcript().front();
    EXPECT_EQ(question.text, QStringLiteral("Delete 3 user agents?"));
    // A Yes/No question. No being the default means Enter alone deletes nothing.
    EXPECT_EQ(question.type & MB_TYPEMASK, MB_YESNO);
    EXPECT_TRUE(question.type & MB_DEFBUTTON2) << "No is the default";

    EXPECT_TRUE(sentFor(999).isEmpty()) << sentFor(999).join('\n').toStdString();
    // Each deletion first asks whether the agent has children, and only then sends DeleteUA.
    EXPECT_EQ(sentFor(998), (QStringList{"UAHasChildren 998", "DeleteUA 998"}));
    EXPECT_EQ(sentFor(1000), (QStringList{"UAHasChildren 1000", "DeleteUA 1000"}));
    EXPECT_FALSE(exists(998));
    EXPECT_FALSE(exists(1000));
    EXPECT_TRUE(exists(999));
    // 999 is counted among those that could not be deleted, though nothing was sent for it.
    EXPECT_EQ(run.summary, QStringLiteral("Deleted 2 user agents. \nOne user agent could not be deleted.\n"));
}

TEST_F(DeleteDialog, RefusesAClassOfServiceWithChildren)
{
    m_boxes->answer(IDYES);
    const Run run = remove(QStringLiteral("30"));
    // Class 30 has children, so the question is asked but no DeleteUA follows.
    EXPECT_EQ(sentFor(30), QStringList{"UAHasChildren 30"});
    EXPECT_TRUE(exists(30));
    EXPECT_EQ(run.summary, QStringLiteral("Deleted 0 user agents. \nOne user agent could not be deleted.\n"));
}

TEST_F(DeleteDialog, RefusesExactlyTheSystemMailboxTheRootsAndClassesWithChildren)
{
    // Above the high mark: a mailbox the Create dialog made, a class of
    // service with a child, and that child. The class is asked for before
    // its child goes, so it is refused.
    m_simulator->seed(QStringLiteral("ua 1073741825 -parent 10 {&Name1 High}\n"
                                     "ua 1073741826 -parent 2147483647 {COS MB &Name1 Top}\n"
                                     "ua 1073741827 -parent 1073741826 {&Name1 Below}"));
    struct Expected {
        qint32 number;
        QStringList sent;
        bool kept;
    };
    // asked is for an agent that was only asked about its children, deleted is for one that was
    // asked and then deleted.
    const auto asked = [](qint32 n) { return QStringList{QStringLiteral("UAHasChildren %1").arg(n)}; };
    const auto deleted = [](qint32 n) {
        return QStringList{QStringLiteral("UAHasChildren %1").arg(n), QStringLiteral("DeleteUA %1").arg(n)};
    };
    // Neither 999 nor any root is ever named to the server. Above them, the class 1073741826 is
    // refused because its child still exists when it is asked, and the child goes afterwards.
    const QList<Expected> table{
        {999, {}, true},
        {1073741825, deleted(1073741825), false},
        {1073741826, asked(1073741826), true},
        {1073741827, deleted(1073741827), false},
        {2147483639, {}, true}, // the VPIM proxies' root, the lowest
        {2147483646, {}, true}, // the distribution lists' root
        {2147483647, {}, true}, // the mailboxes' root
    };
    m_boxes->answer(IDYES);
    const Run run = remove(QStringLiteral("999 1073741825-1073741827 2147483639 2147483646-2147483647"));
    for (const Expected &e : table) {
        SCOPED_TRACE(e.number);
        EXPECT_EQ(sentFor(e.number), e.sent);
        EXPECT_EQ(exists(e.number), e.kept);
    }
    // The two deleted are 1073741825 and 1073741827. The five refused are 999, 1073741826 and the
    // three roots.
    EXPECT_EQ(run.summary, QStringLiteral("Deleted 2 user agents. \n5 user agents could not be deleted.\n"));
}

TEST_F(DeleteDialog, ListsOnlyDeletedGreetingUserAgentsAndReadsTheAnswerMethodsOnce)
{
    // 30 and 2000 greet callers. The server is made to say that 30 has no
    // children, so its DeleteUA is sent and refused: 30 is not listed.
    ASSERT_TRUE(
        m_session
            ->Execute(QStringLiteral(
                "ConfigSetString answer_method_list {{Sales {30 4 Incoming}} {Support {2000 4 Incoming}}}"))
            .IsAnswered());
    // The configuration command above is removed from the log, so the count below sees only what
    // the delete run sent.
    m_simulator->clearLog();
    m_simulator->answerCommand(QStringLiteral("UAHasChildren"), QStringLiteral("UAHasChildren no"));
    m_boxes->answer(IDYES);
    const Run run = remove(QStringLiteral("30 2000 2001"));
    // The answer-method list is read once for the whole run, not once per number.
    EXPECT_EQ(received(QStringLiteral("if {[catch {set answer_method_list}")).size(), 1);
    EXPECT_EQ(received(QStringLiteral("DeleteUA")),
              (QStringList{"DeleteUA 30", "DeleteUA 2000", "DeleteUA 2001"}));
    EXPECT_TRUE(exists(30));
    EXPECT_FALSE(exists(2000));
    // 30 is in the answer-method list but was not deleted, so only 2000 is listed for
    // reassignment.
    EXPECT_EQ(run.summary,
              QStringLiteral("Deleted 2 user agents. \nOne user agent could not be deleted.\n\n"
                             "Answer methods use the following\nUserAgents as Greeting User Agents.\n"
                             "Please reassign the Greeting User Agents:\n2000 "));
}

TEST_F(DeleteDialog, AnAnswerMethodListThatCannotBeReadIsSaidInTheSummary)
{
    // The outer brace is never closed, so the server stores the text but it cannot be read as a
    // list.
    const QString methods = QStringLiteral("{Sales {2000 4 Incoming}");
    // TclWord quotes the text as a single word, so the server stores it as given. An error reply
    // would begin with '!'.
    ASSERT_FALSE(m_session->Execute(QStringLiteral("ConfigSetString answer_method_list ") + TclWord(methods))
                     .ServerText()
                     .startsWith('!'));
    m_simulator->clearLog();
    m_boxes->answer(IDYES);
    const Run run = remove(QStringLiteral("2000"));
    EXPECT_FALSE(exists(2000));
    EXPECT_EQ(run.summary, QStringLiteral("Deleted one user agent.\n") +
                               UnreadableListMessage(QStringLiteral("answer_method_list"), methods));
    // The unreadable list is reported in the summary. The dialog does not rewrite it.
    EXPECT_TRUE(received(QStringLiteral("ConfigSetString")).isEmpty());
}

TEST_F(DeleteDialog, AsksForAndDeletesANumberNamedTwiceOnce)
{
    m_boxes->answer(IDYES);
    // Commas separate numbers like spaces do. 2010, 2011 and 2009 are each named more than once,
    // so the count is 3. They are deleted in order of first appearance.
    const Run run = remove(QStringLiteral("2010,2010 2011 2009-2011"));
    EXPECT_EQ(m_boxes->texts(), QStringList{"Delete 3 user agents?"});
    EXPECT_EQ(received(QStringLiteral("DeleteUA")),
              (QStringList{"DeleteUA 2010", "DeleteUA 2011", "DeleteUA 2009"}));
    EXPECT_EQ(run.summary, QStringLiteral("Deleted 3 user agents. "));
}

TEST_F(DeleteDialog, SendsTheAnswerMethodScriptAsWritten)
{
    m_boxes->answer(IDYES);
    remove(QStringLiteral("2002"));
    // The script is compared character for character, including its \r\n line ends.
    EXPECT_EQ(received(QStringLiteral("if ")),
              QStringList{"if {[catch {set answer_method_list} _tempv] != 0} {\r\n"
                          "  set _tempv \"!ERROR: answer methods not defined.\"}\r\n"
                          "set _tempv\r\n"});
}

struct DeleteSummaryCase {
    const char *name;
    const char *range;
    const char *summary;
};

class DeleteSummary : public DeleteDialog, public testing::WithParamInterface<DeleteSummaryCase> {};

TEST_P(DeleteSummary, TellsHowManyWereDeletedAndHowManyFailed)
{
    m_boxes->answer(IDYES);
    EXPECT_EQ(remove(QString::fromUtf8(GetParam().range)).summary, QString::fromUtf8(GetParam().summary));
}

// "MissingBox" includes 4000, which does not exist and counts as a failure. "NoneOfTwo" pairs 999,
// which is never sent, with class 30, which has children.
INSTANTIATE_TEST_SUITE_P(
    Runs, DeleteSummary,
    testing::Values(DeleteSummaryCase{"One", "2003", "Deleted one user agent."},
                    DeleteSummaryCase{"Several", "2003-2006", "Deleted 4 user agents. "},
                    DeleteSummaryCase{"NoneOfTwo", "999 30",
                                "Deleted 0 user agents. \n2 user agents could not be deleted.\n"},
                    DeleteSummaryCase{"MissingBox", "2003 4000",
                                "Deleted one user agent.\nOne user agent could not be deleted.\n"}),
    [](const testing::TestParamInfo<DeleteSummaryCase> &info) { return std::string(info.param.name); });

TEST_F(DeleteDialog, NoToTheQuestionDeletesNothingAndKeepsTheDialog)
{
    m_boxes->answer(IDNO);
    m_dialogs.on<CDeleteUserAgentsDlg>([](CDeleteUserAgentsDlg *d) {
        auto *range = d->GetDlgItem<QLineEdit>(CDeleteUserAgentsDlg::IDC_RANGE);
        type(range, QStringLiteral("2000-2099"));
        click(d, IDOK);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(range->text(), QStringLiteral("2000-2099"));
        screenshot(d, QStringLiteral("delete_user_agents.png"));
        click(d, IDCANCEL);
    });
    CDeleteUserAgentsDlg dialog(*m_session);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_boxes->texts(), QStringList{"Delete 100 user agents?"});
    // After No, nothing at all reaches the server, not even the answer-method read.
    EXPECT_TRUE(m_simulator->commandTexts().isEmpty())
        << m_simulator->commandTexts().join('\n').toStdString();
}

TEST_F(DeleteDialog, CancelInTheMiddleStopsAfterTheNumberInHand)
{
    // Yes answers the question. OK closes the "cancelled by user" message.
    m_boxes->answer({IDYES, IDOK});
    uint64_t processedAtCancel = 0;
    // 2000-2319 is 320 numbers, enough that the Cancel falls in the middle.
    const Run run = remove(QStringLiteral("2000-2319"), [&](CDeleteProgressDlg *p) {
        ASSERT_TRUE(WaitFor([p] { return p->GetProcessed() >= 3; }));
        click(p, IDCANCEL);
        processedAtCancel = p->GetProcessed();
    });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_TRUE(m_boxes->texts().last().startsWith("Delete operation not complete, cancelled by user!\nDeleted "))
        << m_boxes->texts().last().toStdString();
    const qsizetype deleted = received(QStringLiteral("DeleteUA")).size();
    EXPECT_GE(deleted, qsizetype(processedAtCancel));
    EXPECT_LT(deleted, 320);
    // Numbers are deleted ascending and none fail. The last one sent is gone, and the next is
    // still there.
    EXPECT_FALSE(exists(qint32(2000 + deleted - 1)));
    EXPECT_TRUE(exists(qint32(2000 + deleted)));
    // An unchanged DeleteUA count after the round trip shows nothing was sent once the dialog
    // closed.
    ASSERT_TRUE(RoundTrip(*m_session));
    EXPECT_EQ(received(QStringLiteral("DeleteUA")).size(), deleted);
}

// The server holds one answer of the first number: Cancel ends the wait at
// once (long before the server answers) and no further command is sent.
// Held on the question about children, the agent was left as it was;
// held on its deletion, which the server carried out, it is not known
// whether it was deleted, and it is never told as one that could not be.
struct HeldDeletion {
    const char *held;
    const char *summary;
    QStringList sent;
    bool kept;
};

// Lets gtest print the held command's name for a failing case, instead of the struct's bytes.
void PrintTo(const HeldDeletion &c, std::ostream *out)
{
    *out << c.held;
}

class DeleteHeld : public DeleteDialog, public testing::WithParamInterface<HeldDeletion> {};

TEST_P(DeleteHeld, CancelEndsTheRunAtOnceAndNeverCountsTheHeldAgentAsFailed)
{
    const HeldDeletion &c = GetParam();
    // Holds the next reply to the command named in the case, for a minute.
    m_simulator->delayNextReply(60000, QString::fromLatin1(c.held));
    m_boxes->answer({IDYES, IDOK});
    QString summary;
    remove(QStringLiteral("2000-2002"), [&](CDeleteProgressDlg *p) {
        // The Cancel must fall while that command's answer is held.
        ASSERT_TRUE(WaitFor([&] { return !received(QString::fromLatin1(c.held)).isEmpty(); }));
        DrainPostedEvents();
        click(p, IDCANCEL);
        // Ten seconds catch a hang only: the server holds its answer for a minute.
        EXPECT_TRUE(WaitFor([p] { return !p->IsRunning(); }, 10000));
        summary = status(p);
    });
    EXPECT_EQ(summary, QString::fromUtf8(c.summary));
    // The dialog ends with the message, which stands over its status: the
    // message says it all.
    EXPECT_EQ(m_boxes->texts().last(), "Delete operation not complete, cancelled by user!\n" + summary);
    ASSERT_TRUE(RoundTrip(*m_session));
    // Only the children question and the deletion are compared. The answer-method read is left
    // out.
    EXPECT_EQ(m_simulator->commandTexts().filter(QRegularExpression("^(UAHasChildren|DeleteUA) ")), c.sent);
    EXPECT_EQ(exists(2000), c.kept);
    EXPECT_TRUE(exists(2001));
}

// Held on UAHasChildren, no DeleteUA follows and 2000 stays, with nothing said about it. Held on
// DeleteUA, the server deletes 2000 anyway and the status says this is not known.
INSTANTIATE_TEST_SUITE_P(
    Replies, DeleteHeld,
    testing::Values(HeldDeletion{"UAHasChildren", "Deleted 0 user agents. ", {"UAHasChildren 2000"}, true},
                    HeldDeletion{"DeleteUA",
                                 "Deleted 0 user agents. \nThe wait for the answer was cancelled.\nIt is not known "
                                 "whether user agent 2000 was deleted.",
                                 {"UAHasChildren 2000", "DeleteUA 2000"},
                                 false}),
    [](const testing::TestParamInfo<HeldDeletion> &info) { return std::string(info.param.held); });

TEST_F(DeleteDialog, RefusesNumbersOutsideTheAdministratorsRange)
{
    m_boxes->answer(IDOK);
    // 100-200 includes 106 to 199, which lie outside these numbers.
    const CRangeList allowed = *CRangeList::Parse(QStringLiteral("100-105 200"));
    m_dialogs.on<CDeleteUserAgentsDlg>([](CDeleteUserAgentsDlg *d) {
        auto *range = d->GetDlgItem<QLineEdit>(CDeleteUserAgentsDlg::IDC_RANGE);
        type(range, QStringLiteral("100-200"));
        click(d, IDOK);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(range->selectedText(), QStringLiteral("100-200"));
        click(d, IDCANCEL);
    });
    CDeleteUserAgentsDlg dialog(
        *m_session, [allowed](const CRangeList &numbers) { return allowed.ContainsAll(numbers); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(m_boxes->transcript().size(), 1u);
    EXPECT_EQ(
        m_boxes->transcript().front().text,
        QStringLiteral(
            "You are unable to delete Mail Boxes out of your defined range.  Please select a new range"));
    EXPECT_EQ(m_boxes->transcript().front().caption, QStringLiteral("Error"));
    // A number outside the permitted range stops the run before the question and before any
    // command.
    EXPECT_TRUE(m_simulator->commandTexts().isEmpty());
}

TEST_F(DeleteDialog, RefusesADescendingRangeBeforeAsking)
{
    m_boxes->answer(IDOK);
    m_dialogs.on<CDeleteUserAgentsDlg>([](CDeleteUserAgentsDlg *d) {
        type(d->GetDlgItem<QLineEdit>(CDeleteUserAgentsDlg::IDC_RANGE), QStringLiteral("2010-2000"));
        click(d, IDOK);
        EXPECT_TRUE(d->isVisible());
        click(d, IDCANCEL);
    });
    CDeleteUserAgentsDlg dialog(*m_session);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Only the refusal is shown. The "Delete ...?" question is never reached.
    EXPECT_EQ(m_boxes->texts(), QStringList{"Please use ranges that go from smaller to larger."});
    EXPECT_TRUE(m_simulator->commandTexts().isEmpty());
}

} // namespace
