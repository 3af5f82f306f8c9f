// The waiting caller's target; see replywaiter.h.
#include "admin/session/replywaiter.h"

#include <chrono>

CReplyWaiter::CReplyWaiter(const QByteArray &commandWord, int timeToLiveMs)
    : CReplyTarget(commandWord, ModeOneShot, timeToLiveMs)
{
}

void CReplyWaiter::Deliver(const CServerReply &reply)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_reply)
            return;
        m_reply = reply;
    }
    // Notified only after the lock is released, so the woken caller does not block at once on the
    // mutex that Deliver still holds.
    m_arrivedCondition.notify_all();
}

std::optional<CServerReply> CReplyWaiter::Wait(uint32_t ms)
{
    std::unique_lock lock(m_mutex);
    // The predicate is checked before sleeping, so a reply or an Interrupt that came before this
    // call ends the wait at once.
    m_arrivedCondition.wait_for(lock, std::chrono::milliseconds(ms),
                                [this] { return m_reply.has_value() || m_interrupted; });
    return m_reply;
}

void CReplyWaiter::Interrupt()
{
    {
        std::lock_guard lock(m_mutex);
        m_interrupted = true;
    }
    m_arrivedCondition.notify_all();
}
