// Work off the interface thread against the simulator, watched and cancelled
// as an administrator does: its outcome as a value (done, failed with the
// reason of what escaped it, cancelled); Cancel in its progress or its
// notice ending a wait for a reply the server holds at once, and the work
// sending nothing more (counted in the simulator's log after a barrier); a
// work that holds only copies not waited for once cancelled; a started work
// giving its outcome on the interface thread; a step on the interface
// thread itself whose progress's Cancel stops it.
#include "admin/testsupport/simulatorsessiontestbase.h"

#include "admin/session/offinterfacework.h"
#include "admin/session/zeltsession.h"
#include "admin/session/zltexception.h"
#include "admin/testsupport/cancelinheldstep.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/waitnotice.h"

#include <QThread>

#include <atomic>
#include <optional>
#include <ostream>

namespace {

const QString kLabel = QStringLiteral("Working on the test's figures...");

class OffInterfaceWorkTest : public SimulatorSessionTestBase {
protected:
    void SetUp() override
    {
        SimulatorSessionTestBase::SetUp();
        m_simulator->clearLog();
    }
    // The commands the simulator received, once every command sent on the
    // session before has surely reached it.
    QStringList receivedAfterABarrier()
    {
        EXPECT_TRUE(RoundTrip(*m_session));
        return m_simulator->commandTexts();
    }
};

struct EndingCase {
    const char *name;
    std::function<void(COffInterfaceWork &)> work;
    COffInterfaceWork::Outcome outcome;
    const char *failure;
};

void PrintTo(const EndingCase &c, std::ostream *out)
{
    *out << c.name;
}

class WorkEndings : public OffInterfaceWorkTest, public testing::WithParamInterface<EndingCase> {};

TEST_P(WorkEndings, TellItsOutcomeAsAValue)
{
    COffInterfaceWork work(QStringLiteral("Reports"), kLabel, 3);
    EXPECT_EQ(work.Run([&] { GetParam().work(work); }), GetParam().outcome);
    EXPECT_EQ(work.FailureText(), QString::fromUtf8(GetParam().failure));
}

INSTANTIATE_TEST_SUITE_P(
    Works, WorkEndings,
    testing::Values(
        EndingCase{"Done",
                   [](COffInterfaceWork &work) {
                       for (int step = 1; step <= 3; ++step)
                           work.Advance(step);
                   },
                   COffInterfaceWork::Outcome::Done, ""},
        EndingCase{"Failed",
                   [](COffInterfaceWork &work) {
                       work.Advance(1);
                       throw CZltException(QStringLiteral("interlock failure"));
                   },
                   COffInterfaceWork::Outcome::Failed, "interlock failure"},
        // A Cancel the work never looked at, as when it came after the last
        // step, leaves the work done.
        EndingCase{"CancelNotSeen", [](COffInterfaceWork &work) { work.Cancel(); },
                   COffInterfaceWork::Outcome::Done, ""},
        EndingCase{"CancelSeen",
                   [](COffInterfaceWork &work) {
                       work.Cancel();
                       work.Advance(1);
                   },
                   COffInterfaceWork::Outcome::Cancelled, ""}),
    [](const testing::TestParamInfo<EndingCase> &info) { return std::string(info.param.name); });

// A work that asks the server twice; the first reply is held for a minute.
struct HeldWork {
    std::optional<CServerReply> first;
    std::optional<CServerReply> second;
    bool secondAsked = false;
    std::optional<bool> secondSent;
    void run(CServerCommandChannel &channel)
    {
        first = channel.Execute(QStringLiteral("GetUA 100"));
        secondAsked = true;
        CPendingCommand next = channel.BeginCommand(QStringLiteral("GetUA 101"));
        secondSent = next.WasSent();
        second = channel.WaitReply(next);
    }
};

class ProgressWaysOut : public OffInterfaceWorkTest, public testing::WithParamInterface<CancelWay> {};

// Escape in the progress is its Cancel, as in every dialog.
TEST_P(ProgressWaysOut, CancelInTheProgressEndsAHeldWaitAtOnceAndTheWorkSendsNothingMore)
{
    m_simulator->delayNextReply(60000, QStringLiteral("GetUA"));
    HeldWork held;
    const ProgressCanceller administrator(kLabel, QString(), {}, GetParam());
    COffInterfaceWork work(QStringLiteral("Reports"), kLabel, 0);
    // The minute the server holds its reply is far beyond the hang limit of
    // the test: an outcome at all shows that the wait ended at the Cancel.
    EXPECT_EQ(work.Run([&] { held.run(*m_session); }), COffInterfaceWork::Outcome::Cancelled);
    EXPECT_EQ(administrator.Clicks(), 1);
    EXPECT_EQ(held.first, CServerReply::Cancelled());
    EXPECT_TRUE(held.secondAsked);
    // The caller can tell the command it began after the Cancel from one
    // whose answer is not known.
    EXPECT_EQ(held.secondSent, false);
    EXPECT_EQ(held.second, CServerReply::Cancelled());
    EXPECT_EQ(receivedAfterABarrier().join(u'|').toStdString(), "GetUA 100");
}

INSTANTIATE_TEST_SUITE_P(CancelAndEscape, ProgressWaysOut, testing::Values(CancelWay::Button, CancelWay::Escape),
                         [](const testing::TestParamInfo<CancelWay> &way) {
                             return way.param == CancelWay::Escape ? "Escape" : "Button";
                         });

TEST_F(OffInterfaceWorkTest, CancelInTheNoticeOfAWorkOfUnknownSizeEndsItsHeldWaitTheSameWay)
{
    m_simulator->delayNextReply(60000, QStringLiteral("GetUA"));
    HeldWork held;
    WaitNoticeCanceller administrator(QStringLiteral("offinterfacework-notice.png"));
    administrator.OnlyTheFirstNoticeSaying(kLabel);
    COffInterfaceWork work(kLabel);
    EXPECT_EQ(work.Run([&] { held.run(*m_session); }), COffInterfaceWork::Outcome::Cancelled);
    EXPECT_EQ(administrator.cancelled(), 1);
    EXPECT_EQ(held.first, CServerReply::Cancelled());
    EXPECT_EQ(receivedAfterABarrier().join(u'|').toStdString(), "GetUA 100");
}

// A work on copies is not waited for once cancelled: the interface goes on
// at once, and what the work gives later is dropped.
TEST_F(OffInterfaceWorkTest, AWorkOnCopiesIsNotWaitedForOnceCancelled)
{
    std::atomic<bool> released{false};
    std::atomic<bool> ended{false};
    WaitNoticeCanceller administrator;
    administrator.OnlyTheFirstNoticeSaying(kLabel);
    const std::optional<int> result = COffInterfaceWork::Run<int>(kLabel, [&] {
        while (!released)
            QThread::msleep(5);
        ended = true;
        return 42;
    });
    EXPECT_EQ(administrator.cancelled(), 1);
    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(ended);
    released = true;
    EXPECT_TRUE(waitUntil([&] { return ended.load(); }));
}

TEST_F(OffInterfaceWorkTest, AWorkOnCopiesGivesItsResultAndWhatEscapedItIsThrownAgain)
{
    EXPECT_EQ(COffInterfaceWork::Run<int>(kLabel, [] { return 42; }), 42);
    EXPECT_THROW(COffInterfaceWork::Run<int>(kLabel, []() -> int { throw CZltException(QStringLiteral("lost")); }),
                 CZltException);
}

// A work shown by a window of the caller's own gives its outcome on the
// interface thread; one stopped (its window going) gives none.
TEST_F(OffInterfaceWorkTest, AStartedWorkEndsOnTheInterfaceThreadAndAStoppedOneSaysNothing)
{
    QObject context;
    std::optional<COffInterfaceWork::Outcome> told;
    bool toldOnTheInterfaceThread = false;
    COffInterfaceWork work;
    work.Start([&] { m_session->Execute(QStringLiteral("GetUA 100")); }, &context,
               [&](COffInterfaceWork::Outcome outcome) {
                   told = outcome;
                   toldOnTheInterfaceThread = QThread::currentThread() == qApp->thread();
               });
    EXPECT_TRUE(work.IsRunning());
    ASSERT_TRUE(waitUntil([&] { return told.has_value(); }));
    EXPECT_EQ(*told, COffInterfaceWork::Outcome::Done);
    EXPECT_TRUE(toldOnTheInterfaceThread);
    EXPECT_FALSE(work.IsRunning());

    m_simulator->delayNextReply(60000, QStringLiteral("GetUA"));
    told.reset();
    COffInterfaceWork held;
    held.Start([&] { m_session->Execute(QStringLiteral("GetUA 101")); }, &context,
               [&](COffInterfaceWork::Outcome outcome) { told = outcome; });
    ASSERT_TRUE(waitUntil([&] { return m_simulator->commandTexts().contains(QStringLiteral("GetUA 101")); }));
    held.Stop();
    EXPECT_FALSE(held.IsRunning());
    DrainPostedEvents();
    EXPECT_FALSE(told.has_value());
}

// A step that stays on the interface thread (printing pages a window shows
// too) hands the event loop its turns: its progress shows, and its Cancel
// makes the next Advance answer false.
TEST_F(OffInterfaceWorkTest, AStepOnTheInterfaceThreadShowsItsProgressAndItsCancelStopsIt)
{
    const ProgressCanceller administrator(kLabel);
    COffInterfaceWork step(QStringLiteral("Reports"), kLabel, 1000000);
    qint64 done = 0;
    while (step.Advance(++done) && done < 1000000)
        QThread::usleep(100);
    EXPECT_EQ(administrator.Clicks(), 1);
    EXPECT_LT(done, 1000000);
    EXPECT_TRUE(step.WasCancelled());
}

} // namespace
