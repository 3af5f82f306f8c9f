// The tests' hold on a work; see offinterfacework.h. A work that no hold
// names pays one look at an empty pointer under a lock.
#include "admin/session/offinterfacework.h"

#include <QString>

class COffInterfaceWork::TestGate {
public:
    explicit TestGate(const QString &waitingFor) : m_waitingFor(waitingFor) {}

    // Whether the work of `waitingFor` starting now is the held one.
    bool Holds(const QString &waitingFor)
    {
        if (waitingFor != m_waitingFor || m_taken)
            return false;
        m_taken = true;
        return true;
    }
    void Pass()
    {
        std::unique_lock lock(m_mutex);
        m_reached = true;
        m_released.wait(lock, [this] { return m_open; });
    }
    void Open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_released.notify_all();
    }
    bool Reached()
    {
        std::lock_guard lock(m_mutex);
        return m_reached;
    }

private:
    const QString m_waitingFor;
    // Under the lock of the living hold.
    bool m_taken = false;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_reached = false;
    bool m_open = false;
};

std::mutex COffInterfaceWork::s_holdMutex;
std::shared_ptr<COffInterfaceWork::TestGate> COffInterfaceWork::s_hold;

COffInterfaceWork::HoldForTests::HoldForTests(const QString &waitingFor)
    : m_gate(std::make_shared<TestGate>(waitingFor))
{
    std::lock_guard lock(s_holdMutex);
    s_hold = m_gate;
}

COffInterfaceWork::HoldForTests::~HoldForTests()
{
    {
        std::lock_guard lock(s_holdMutex);
        s_hold.reset();
    }
    m_gate->Open();
}

bool COffInterfaceWork::HoldForTests::Reached() const
{
    return m_gate->Reached();
}

std::shared_ptr<COffInterfaceWork::TestGate> COffInterfaceWork::testGateFor(const QString &waitingFor)
{
    std::lock_guard lock(s_holdMutex);
    if (s_hold && s_hold->Holds(waitingFor))
        return s_hold;
    return nullptr;
}

void COffInterfaceWork::passTestGate(const std::shared_ptr<TestGate> &gate)
{
    if (gate)
        gate->Pass();
}
