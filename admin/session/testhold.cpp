// See testhold.h.
#include "admin/session/testhold.h"

#include <QCoreApplication>

namespace {

std::mutex s_holdMutex;
// Shared, so a step that took the gate still holds a live gate after the hold is gone.
std::shared_ptr<CTestHold::Gate> s_hold; // the living hold's gate, under its lock

} // namespace

void CTestHold::Gate::Pass()
{
    std::unique_lock lock(m_mutex);
    m_reached = true;
    // Reached is set before the wait, so the test sees it while the step is blocked. The predicate
    // passes at once through a gate already open, and it outlasts spurious wakeups.
    m_released.wait(lock, [this] { return m_open; });
}

bool CTestHold::Gate::TryPass()
{
    std::lock_guard lock(m_mutex);
    m_reached = true;
    return m_open;
}

void CTestHold::Gate::open()
{
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_released.notify_all();
}

bool CTestHold::Gate::reached()
{
    std::lock_guard lock(m_mutex);
    return m_reached;
}

CTestHold::CTestHold(const QString &step) : m_gate(new Gate(step))
{
    std::lock_guard lock(s_holdMutex);
    // A new hold replaces any gate still in s_hold.
    s_hold = m_gate;
}

CTestHold::~CTestHold()
{
    {
        std::lock_guard lock(s_holdMutex);
        // Cleared before the gate opens, so no step that starts later can take this gate.
        s_hold.reset();
    }
    m_gate->open();
    // A step held on the interface thread waits for its next event.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
}

bool CTestHold::Reached() const
{
    return m_gate->reached();
}

std::shared_ptr<CTestHold::Gate> CTestHold::GateFor(const QString &step)
{
    std::lock_guard lock(s_holdMutex);
    // m_taken gives the gate only to the first step that names it; later steps and other names get
    // null and run on.
    if (!s_hold || s_hold->m_step != step || s_hold->m_taken)
        return nullptr;
    s_hold->m_taken = true;
    return s_hold;
}
