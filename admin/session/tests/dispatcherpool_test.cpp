// The reply dispatcher pool: every reply delivered once, the pool growing
// past a busy target, and nothing delivered after Stop.
#include "admin/session/dispatcherpool.h"
#include "admin/session/pendingcommand.h"
#include "admin/session/replywaiter.h"

#include "platform/sync/event.h"
#include "platform/sync/semaphore.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// A target that records its deliveries and may hold its dispatcher thread.
class RecordingTarget : public CReplyTarget {
public:
    RecordingTarget() : CReplyTarget("Cmd", ModeKept, 1000) {}
    void Deliver(const CServerReply &reply) override
    {
        // Signalled before any hold, so the test knows a dispatcher thread is inside Deliver.
        m_started.SetEvent();
        if (m_hold)
            m_release.Wait(30000);
        std::lock_guard lock(m_mutex);
        m_replies.append(reply.ServerText());
        // One release per delivery; the test's 100 waits each consume one.
        m_delivered.Release();
    }
    QStringList replies()
    {
        std::lock_guard lock(m_mutex);
        return m_replies;
    }

    bool m_hold = false;
    CEvent m_started{true, false};
    CEvent m_release{true, false};
    CSemaphore m_delivered{0, 1000};

private:
    std::mutex m_mutex;
    QStringList m_replies;
};

TEST(CDispatcherPoolTest, DeliversEveryReplyOnce)
{
    CDispatcherPool pool;
    auto target = std::make_shared<RecordingTarget>();
    // The texts "0" to "99" go to one target, spread over the pool's threads.
    for (int i = 0; i < 100; ++i)
        pool.QueueForDispatch(target, CServerReply::FromServer(QString::number(i)));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(target->m_delivered.Wait(30000), WAIT_OBJECT_0);
    QStringList replies = target->replies();
    ASSERT_EQ(replies.size(), 100);
    // Threads deliver in any order, so the texts are sorted numerically; a text sort would put
    // "10" before "2".
    std::sort(replies.begin(), replies.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(replies[i], QString::number(i));
}

TEST(CDispatcherPoolTest, GrowsPastATargetThatHoldsItsThread)
{
    CDispatcherPool pool;
    auto busy = std::make_shared<RecordingTarget>();
    busy->m_hold = true;
    pool.QueueForDispatch(busy, CServerReply::FromServer("slow"));
    // The first reply's thread is now held inside Deliver, so the second reply cannot use it.
    ASSERT_EQ(busy->m_started.Wait(30000), WAIT_OBJECT_0);

    auto waiter = std::make_shared<CReplyWaiter>("Cmd", 1000);
    pool.QueueForDispatch(waiter, CServerReply::FromServer("fast"));
    // "fast" arriving while "slow" is held proves that another thread took it, hence at least two
    // threads.
    EXPECT_EQ(waiter->Wait(30000), CServerReply::FromServer("fast"));
    EXPECT_GE(pool.ThreadCount(), 2);
    // Lets the held thread finish instead of sitting out its 30-second wait.
    busy->m_release.SetEvent();
}

TEST(CDispatcherPoolTest, DropsRepliesOnceStopped)
{
    CDispatcherPool pool;
    auto waiter = std::make_shared<CReplyWaiter>("Cmd", 1000);
    pool.Stop();
    pool.QueueForDispatch(waiter, CServerReply::FromServer("late"));
    // After Stop the reply is dropped: the waiter's Wait gives an empty result after 50 ms, and no
    // thread is started.
    EXPECT_FALSE(waiter->Wait(50));
    EXPECT_EQ(pool.ThreadCount(), 0);
}

TEST(CReplyWaiterTest, FirstDeliveryWins)
{
    CReplyWaiter waiter("Cmd", 1000);
    waiter.Deliver(CServerReply::FromServer("first"));
    waiter.Deliver(CServerReply::FromServer("second"));
    // The second delivery is ignored; Wait(0) returns the first reply at once.
    EXPECT_EQ(waiter.Wait(0), CServerReply::FromServer("first"));
}

TEST(CPendingCommandTest, ADroppedHandleAbandonsItsCommand)
{
    auto waiter = std::make_shared<CReplyWaiter>("Cmd", 1000);
    {
        CPendingCommand pending(waiter, 7);
        EXPECT_EQ(waiter->GetMode(), CReplyTarget::ModeOneShot);
    }
    // Dropping the handle abandons the waiter and gives up its share, leaving only the test's
    // pointer.
    EXPECT_EQ(waiter->GetMode(), CReplyTarget::ModeAbandoned);
    EXPECT_EQ(waiter.use_count(), 1);
}

TEST(CPendingCommandTest, ATakenHandleLeavesTheCommandToItsWaiter)
{
    auto waiter = std::make_shared<CReplyWaiter>("Cmd", 1000);
    CPendingCommand pending(waiter, 7);
    // Take hands the waiter out and empties the handle, so the mode stays one-shot instead of
    // becoming abandoned.
    EXPECT_EQ(pending.Take(), waiter);
    EXPECT_FALSE(pending.IsValid());
    EXPECT_EQ(waiter->GetMode(), CReplyTarget::ModeOneShot);
}

} // namespace
