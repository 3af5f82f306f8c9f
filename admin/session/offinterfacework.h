// Work over a server's answer of many elements (taking a reply of megabytes
// apart, making records of it) done on a thread of its own, while the
// user-interface thread waits for it as it waits for the server: windows go
// on painting, the user's input waits, and a wait that lasts shows its
// notice with Cancel. The work touches no widget; it takes copies of what
// it reads (Qt's containers share them at no cost) and gives its result back.
//
// Tests hold a work (CTestHold, named by its notice) to cancel its notice
// while it surely runs: it waits on its pool thread before it starts.
#pragma once

#include "admin/session/serverwait.h"
#include "admin/session/testhold.h"

#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class COffInterfaceWork {
public:
    // How long the work may take before its notice shows.
    static constexpr int kNoticeDelayMs = 1000;

    // The result of `work`, run on a pool thread; empty when the user
    // cancelled the wait. A cancelled work ends on its own and its result is
    // dropped. On a thread other than the interface's the work simply runs.
    template <class Result>
    static std::optional<Result> Run(const QString &waitingFor, std::function<Result()> work)
    {
        if (!CServerWait::OnUserInterfaceThread())
            return work();
        auto state = std::make_shared<State<Result>>();
        std::shared_ptr<CTestHold::Gate> gate = CTestHold::GateFor(waitingFor);
        // The copies the work took are let go before its result is given:
        // the interface thread that goes on with the originals then never
        // finds them still shared, and never copies many thousand records
        // on the first change.
        QThreadPool::globalInstance()->start([state, gate, work = std::move(work)]() mutable {
            if (gate)
                gate->Pass();
            Result result = work();
            work = nullptr;
            state->Finish(std::move(result));
        });
        CServerWait wait(waitingFor, kNoticeDelayMs);
        const auto finishedWithin = [&state](uint32_t ms) { return state->FinishedWithin(ms); };
        if (wait.Run(finishedWithin, UINT32_MAX) != CServerWait::Outcome::Arrived)
            return std::nullopt;
        return state->Take();
    }

    // Lets go of `value` on a pool thread: freeing the last copy of many
    // thousand records (a window's or a depot's, as it closes) does not
    // hold the user-interface thread. The value holds no widget.
    template <class Value> static void Release(Value value)
    {
        auto held = std::make_shared<Value>(std::move(value));
        QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
    }

private:
    template <class Result> class State {
    public:
        void Finish(Result result)
        {
            std::lock_guard lock(m_mutex);
            m_result = std::move(result);
            m_finished.notify_all();
        }
        bool FinishedWithin(uint32_t ms)
        {
            std::unique_lock lock(m_mutex);
            return m_finished.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_result.has_value(); });
        }
        std::optional<Result> Take()
        {
            std::lock_guard lock(m_mutex);
            return std::move(m_result);
        }

    private:
        std::mutex m_mutex;
        std::condition_variable m_finished;
        std::optional<Result> m_result;
    };
};
