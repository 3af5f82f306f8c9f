// A hold a test puts on one long step of the program (a work off the
// interface thread, a report's layout or export), so that the test acts
// while the step surely runs, however loaded the machine: the first step
// from then on that names the hold's text stops where it next looks at
// its gate, until the hold goes. Nothing but tests makes a hold; a step
// that no hold names pays one look at an empty pointer under a lock. One
// hold at a time.
#pragma once

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>

class CTestHold {
public:
    // Where a held step waits.
    class Gate {
    public:
        // Waits until the hold goes.
        void Pass();
        // `Pass` without the wait, for a step that keeps its thread's events
        // turning meanwhile: true once the hold has gone.
        bool TryPass();

    private:
        friend class CTestHold;
        explicit Gate(const QString &step) : m_step(step) {}
        void open();
        bool reached();

        const QString m_step;
        bool m_taken = false; // under the lock of the living hold
        std::mutex m_mutex;
        std::condition_variable m_released;
        bool m_reached = false;
        bool m_open = false;
    };

    explicit CTestHold(const QString &step);
    // Lets the held step go on.
    ~CTestHold();
    CTestHold(const CTestHold &) = delete;
    CTestHold &operator=(const CTestHold &) = delete;
    // Whether the held step has come to its gate.
    bool Reached() const;

    // The gate of the step named `step` starting now when the living hold
    // names it and holds no other step yet; none otherwise.
    static std::shared_ptr<Gate> GateFor(const QString &step);

private:
    std::shared_ptr<Gate> m_gate;
};
