// Work done off the interface thread while the administrator watches it and
// may cancel it: taking a reply of megabytes apart, joining a report's rows
// with the agents and storing them, laying out a report's pages, creating
// or deleting user agents over a range. It is the one way the program does
// such work, so that every window shows it, cancels it and reads its
// outcome alike.
//
// The work runs on a thread of its own and touches no widget; what it
// reads is its own until it ends. How it shows:
// - a work whose size is not known: a notice with its text and Cancel once
//   it lasts a second (the notice of a wait for the server);
// - a work of a known number of steps: a progress with its label, bar and
//   Cancel once it lasts half a second;
// - a work shown by a window of the caller's own (a progress dialog with a
//   log and buttons): nothing more; that window calls Cancel.
// Cancel ends the work at once: a wait for the server the work is in ends
// there and then, and it sends nothing more (the session asks the work's
// CWorkCancellation); between its own steps the work asks Advance or
// WasCancelled. Its outcome is a value: done, cancelled or failed.
//
// A step that draws what a window shows too (printing, exporting pages)
// stays on the interface thread instead: its Advance hands the event loop
// a turn every 10 ms and shows the progress when it is due.
//
// Tests hold a work (CTestHold, named by its notice's text or its
// progress's label) to act while it surely runs: a work on its own thread
// waits at the gate before it starts, one on the interface thread at its
// first Advance.
#pragma once

#include "admin/session/serverwait.h"
#include "admin/session/testhold.h"
#include "admin/session/workcancellation.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class CPostedMessageHold;
class CUserInputBlocker;
class QObject;
class QProgressDialog;
class QWidget;

class COffInterfaceWork {
public:
    enum class Outcome { Done, Cancelled, Failed };

    // How long a work may take before its notice shows.
    static constexpr int kNoticeDelayMs = 1000;
    // How long a work may take before its progress shows.
    static constexpr int kProgressDelayMs = 500;

    // A work whose size is not known, shown as a notice saying `waitingFor`.
    explicit COffInterfaceWork(const QString &waitingFor);
    // A work of `total` steps (0 until Restart gives it), shown as a
    // progress titled `caption` and labelled `label`, over `parent`.
    COffInterfaceWork(const QString &caption, const QString &label, qint64 total, QWidget *parent = nullptr);
    // A work shown by a window of the caller's own, which calls Cancel.
    COffInterfaceWork();
    // Cancels a work still running and waits for its end.
    ~COffInterfaceWork();
    COffInterfaceWork(const COffInterfaceWork &) = delete;
    COffInterfaceWork &operator=(const COffInterfaceWork &) = delete;

    // Runs `work` on its thread and returns once it has ended. Meanwhile
    // the interface thread waits as it waits for the server: windows paint,
    // replies reach their windows, the messages posted to windows wait, and
    // no input is taken but the work's window's. On a thread other than the
    // interface's the work simply runs there.
    Outcome Run(const std::function<void()> &work);
    // Starts `work` on its thread and returns at once: for a work shown by
    // a window of the caller's own, whose event loop runs meanwhile.
    // `ended` gets the outcome on the interface thread once the work has
    // ended, unless `context`, which holds this object, went first.
    void Start(std::function<void()> work, QObject *context, std::function<void(Outcome)> ended);
    bool IsRunning() const { return m_thread.joinable(); }
    // Cancels a started work and waits for its end; `ended` is then not
    // called.
    void Stop();
    // Why the work failed: the text of what escaped it (a session failure).
    QString FailureText() const;

    // From the work, on any thread: `done` of the total steps are done;
    // false once Cancel was pressed, and the work then gives up.
    bool Advance(qint64 done);
    // From the work: a step whose size is known only once it begins (the
    // records of a reply once it is split) starts the bar again at `total`.
    void Restart(qint64 total);
    // From the work: whether Cancel was pressed; the work then gives up.
    bool WasCancelled();
    // Ends the work as Cancel in its window does; from any thread.
    void Cancel();

    // The result of `work`, which holds copies of what it reads, run on a
    // pool thread behind a notice saying `waitingFor`; empty when the
    // administrator cancelled. A cancelled work is not waited for: it ends
    // on its own and its result is dropped. What escaped the work is thrown
    // again here.
    template <class Result> static std::optional<Result> Run(const QString &waitingFor, std::function<Result()> work)
    {
        if (!CServerWait::OnUserInterfaceThread())
            return work();
        auto result = std::make_shared<std::optional<Result>>();
        COffInterfaceWork notice(waitingFor);
        // The copies the work took are let go before its result is given:
        // the interface thread that goes on with the originals then never
        // finds them still shared, and never copies many thousand records
        // on the first change.
        const Outcome outcome = notice.runOwned([result, work = std::move(work)]() mutable {
            *result = work();
            work = nullptr;
        });
        if (outcome == Outcome::Failed)
            std::rethrow_exception(notice.m_shared->escaped);
        if (outcome == Outcome::Cancelled)
            return std::nullopt;
        return std::move(*result);
    }

    // Lets go of `value` on a pool thread: freeing the last copy of many
    // thousand records (a window's or a depot's, as it closes) does not
    // hold the user-interface thread. The value holds no widget. What was
    // freed goes back to the system.
    template <class Value> static void Release(Value value)
    {
        auto held = std::make_shared<Value>(std::move(value));
        QThreadPool::globalInstance()->start([held = std::move(held)]() mutable {
            held.reset();
            giveBackFreedMemory();
        });
    }

private:
    // The allocator keeps what a thread freed for its next allocations, and
    // other threads take fresh memory meanwhile: many thousand records freed
    // run after run would keep the program's resident size growing.
    static void giveBackFreedMemory();

    enum class Form { Notice, Progress, OwnWindow };
    // What the work's thread and this object share; a work that is not
    // waited for holds it after the object went.
    struct Shared {
        CWorkCancellation cancellation;
        std::atomic<qint64> total{0};
        std::atomic<qint64> done{0};
        std::mutex mutex;
        std::condition_variable endedCondition;
        bool ended = false;
        std::exception_ptr escaped;
        QString failure;

        bool EndedWithin(uint32_t ms);
    };
    // The body of the work's thread.
    static void runOnItsThread(const std::shared_ptr<Shared> &shared,
                               const std::shared_ptr<CTestHold::Gate> &gate, const std::function<void()> &work);
    // Run for a work that holds only copies: on a pool thread, and not
    // waited for once cancelled.
    Outcome runOwned(std::function<void()> work);
    // The interface thread's wait for the work's end; false when Cancel
    // was pressed in the work's window.
    bool waitForEnd();
    // Waits for the work's end once Cancel was pressed, the window gone.
    void waitForCancelledEnd();
    // One turn of the interface thread while the progress is on screen or
    // due: events handled, the progress shown and brought up to date.
    void turnWithProgress();
    void showProgress();
    // Waits at the gate of a test's hold on the interface thread, showing
    // the progress meanwhile.
    void passTestGateHere();
    Outcome outcome() const;

    const Form m_form;
    const QString m_text;
    const QString m_caption;
    const QPointer<QWidget> m_parent;
    std::unique_ptr<CPostedMessageHold> m_postedMessages;
    std::unique_ptr<CUserInputBlocker> m_blocker;
    std::unique_ptr<QProgressDialog> m_progress;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceTurn;
    std::shared_ptr<CTestHold::Gate> m_testGate;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
