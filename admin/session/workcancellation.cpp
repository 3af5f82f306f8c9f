// See workcancellation.h.
#include "admin/session/workcancellation.h"

namespace {
// The cancellation of the innermost live Scope on this thread; null outside every Scope.
thread_local CWorkCancellation *t_running = nullptr;
} // namespace

void CWorkCancellation::Cancel()
{
    std::lock_guard lock(m_mutex);
    m_requested = true;
    // Called under the lock: the wait cannot go while it is woken.
    if (m_wake)
        m_wake();
}

bool CWorkCancellation::Requested() const
{
    std::lock_guard lock(m_mutex);
    return m_requested;
}

bool CWorkCancellation::IsCancelled()
{
    std::lock_guard lock(m_mutex);
    // Sticks once a true answer has been given; asking before any Cancel sets nothing.
    m_honoured = m_honoured || m_requested;
    return m_requested;
}

bool CWorkCancellation::Honoured() const
{
    std::lock_guard lock(m_mutex);
    return m_honoured;
}

CWorkCancellation *CWorkCancellation::OfThisThread()
{
    return t_running;
}

// The outer work is saved so that nested scopes give it back on destruction; scopes must end in
// the reverse order of their making.
CWorkCancellation::Scope::Scope(CWorkCancellation &cancellation) : m_outer(t_running)
{
    t_running = &cancellation;
}

CWorkCancellation::Scope::~Scope()
{
    t_running = m_outer;
}

CWorkCancellation::Wake::Wake(CWorkCancellation *cancellation, std::function<void()> wake)
    : m_cancellation(cancellation)
{
    if (!m_cancellation)
        return;
    std::lock_guard lock(m_cancellation->m_mutex);
    m_cancellation->m_wake = std::move(wake);
    // A Cancel pressed before this Wake was made is answered at once, so a wait begun after it
    // does not block.
    if (m_cancellation->m_requested)
        m_cancellation->m_wake();
}

CWorkCancellation::Wake::~Wake()
{
    if (!m_cancellation)
        return;
    std::lock_guard lock(m_cancellation->m_mutex);
    // Cleared under the lock, so a Cancel after this point calls nothing of a wait that has ended.
    m_cancellation->m_wake = nullptr;
}
