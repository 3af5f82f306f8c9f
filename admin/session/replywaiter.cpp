// The waiting caller's target; see replywaiter.h.
#include "admin/session/replywaiter.h"

#include <chrono>

namespace {
// How long a caller looks for its reply before it sleeps.
constexpr auto kLookBeforeSleeping = std::chrono::microseconds(25);

// Tells the processor that this is a wait loop. No system call: giving the
// processor up (sched_yield) between looks cost a loaded machine's time
// slice, milliseconds, at every look that found nothing, and a fast
// command's round trip far more than the look could save.
inline void RelaxProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}
} // namespace

CReplyWaiter::CReplyWaiter(const QByteArray &commandWord, int timeToLiveMs)
    : CReplyTarget(commandWord, ModeOneShot, timeToLiveMs)
{
}

void CReplyWaiter::Deliver(const QString &reply)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_reply)
            return;
        m_reply = reply;
        m_arrived.store(true, std::memory_order_release);
    }
    m_arrivedCondition.notify_all();
}

std::optional<QString> CReplyWaiter::Wait(uint32_t ms)
{
    const auto lookUntil = std::chrono::steady_clock::now() + kLookBeforeSleeping;
    while (!m_arrived.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < lookUntil)
        RelaxProcessor();
    std::unique_lock lock(m_mutex);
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
