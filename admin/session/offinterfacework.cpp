// See offinterfacework.h.
#include "admin/session/offinterfacework.h"

#include "admin/session/userinputblocker.h"
#include "platform/messages/postedmessagehold.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <chrono>

// The sanitizers allocate on their own: glibc's trim has nothing of theirs
// to give back, and may meet its own heap never set up.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VERBANTA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VERBANTA_SANITIZED 1
#endif
#endif
#if defined(__GLIBC__) && !defined(VERBANTA_SANITIZED)
#define VERBANTA_TRIM_FREED_MEMORY 1
#include <malloc.h>
#endif

namespace {

// How long the interface thread waits for the work's end between two turns
// of its events: short enough for its timers, long enough not to spin.
constexpr uint32_t kTurnMs = 10;
constexpr int kBarSteps = 1000;

} // namespace

bool COffInterfaceWork::Shared::EndedWithin(uint32_t ms)
{
    std::unique_lock lock(mutex);
    return endedCondition.wait_for(lock, std::chrono::milliseconds(ms), [this] { return ended; });
}

COffInterfaceWork::COffInterfaceWork(const QString &waitingFor)
    : m_form(Form::Notice), m_text(waitingFor), m_postedMessages(std::make_unique<CPostedMessageHold>()),
      m_testGate(CTestHold::GateFor(waitingFor)), m_shared(std::make_shared<Shared>())
{
    m_sinceStart.start();
}

COffInterfaceWork::COffInterfaceWork(const QString &caption, const QString &label, qint64 total, QWidget *parent)
    : m_form(Form::Progress), m_text(label), m_caption(caption), m_parent(parent),
      m_postedMessages(std::make_unique<CPostedMessageHold>()), m_blocker(std::make_unique<CUserInputBlocker>()),
      m_testGate(CTestHold::GateFor(label)), m_shared(std::make_shared<Shared>())
{
    m_shared->total = std::max<qint64>(total, 0);
    m_sinceStart.start();
    m_sinceTurn.start();
}

COffInterfaceWork::COffInterfaceWork() : m_form(Form::OwnWindow), m_shared(std::make_shared<Shared>())
{
    m_sinceStart.start();
}

COffInterfaceWork::~COffInterfaceWork()
{
    Stop();
}

void COffInterfaceWork::Stop()
{
    if (!m_thread.joinable())
        return;
    Cancel();
    m_thread.join();
}

void COffInterfaceWork::runOnItsThread(const std::shared_ptr<Shared> &shared,
                                       const std::shared_ptr<CTestHold::Gate> &gate,
                                       const std::function<void()> &work)
{
    {
        const CWorkCancellation::Scope scope(shared->cancellation);
        if (gate)
            gate->Pass();
        try {
            work();
        } catch (const std::exception &failure) {
            shared->escaped = std::current_exception();
            shared->failure = QString::fromUtf8(failure.what());
        } catch (...) {
            shared->escaped = std::current_exception();
            shared->failure = QStringLiteral("An unexpected failure ended the work.");
        }
    }
    std::lock_guard lock(shared->mutex);
    shared->ended = true;
    shared->endedCondition.notify_all();
}

COffInterfaceWork::Outcome COffInterfaceWork::Run(const std::function<void()> &work)
{
    Q_ASSERT(m_form != Form::OwnWindow && !m_thread.joinable());
    if (!CServerWait::OnUserInterfaceThread()) {
        runOnItsThread(m_shared, std::exchange(m_testGate, nullptr), work);
        return outcome();
    }
    m_thread = std::thread(&COffInterfaceWork::runOnItsThread, m_shared, std::exchange(m_testGate, nullptr), work);
    if (!waitForEnd()) {
        Cancel();
        waitForCancelledEnd();
    }
    m_thread.join();
    // A Cancel pressed since the last turn still counts.
    if (m_progress && m_progress->wasCanceled())
        Cancel();
    return outcome();
}

COffInterfaceWork::Outcome COffInterfaceWork::runOwned(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(
        [shared = m_shared, gate = std::exchange(m_testGate, nullptr), work = std::move(work)] {
            runOnItsThread(shared, gate, work);
        });
    if (waitForEnd())
        return outcome();
    Cancel();
    return Outcome::Cancelled;
}

void COffInterfaceWork::Start(std::function<void()> work, QObject *context, std::function<void(Outcome)> ended)
{
    Q_ASSERT(!m_thread.joinable());
    m_thread = std::thread([this, shared = m_shared, work = std::move(work), context, ended = std::move(ended)] {
        runOnItsThread(shared, nullptr, work);
        // The context holds this object, whose going waits for the thread:
        // it is there now. When it goes before the call is made, the call
        // goes with it.
        QMetaObject::invokeMethod(
            context,
            [this, ended] {
                if (!m_thread.joinable())
                    return; // stopped
                m_thread.join();
                ended(outcome());
            },
            Qt::QueuedConnection);
    });
}

bool COffInterfaceWork::waitForEnd()
{
    if (m_form == Form::Notice) {
        CServerWait wait(m_text, kNoticeDelayMs);
        const auto endedWithin = [this](uint32_t ms) { return m_shared->EndedWithin(ms); };
        return wait.Run(endedWithin, UINT32_MAX) == CServerWait::Outcome::Arrived;
    }
    while (!m_shared->EndedWithin(kTurnMs))
        turnWithProgress();
    return true;
}

void COffInterfaceWork::waitForCancelledEnd()
{
    // A wait for the server ends at the Cancel; a step of the work's own at
    // its next look. What the user does meanwhile acts once it has.
    while (!m_shared->EndedWithin(kTurnMs))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void COffInterfaceWork::turnWithProgress()
{
    if (!m_progress && m_sinceStart.elapsed() >= kProgressDelayMs)
        showProgress();
    // Until the progress shows, what the user types or clicks waits in the
    // window system's queue, as it did while the thread simply worked.
    QCoreApplication::processEvents(m_progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (!m_progress)
        return;
    if (m_progress->wasCanceled())
        Cancel();
    const qint64 total = m_shared->total.load(std::memory_order_relaxed);
    // A step whose size is not known yet shows a busy bar.
    m_progress->setMaximum(total > 0 ? kBarSteps : 0);
    if (total > 0)
        m_progress->setValue(int(std::min(m_shared->done.load(std::memory_order_relaxed), total) * kBarSteps / total));
}

void COffInterfaceWork::showProgress()
{
    m_progress = std::make_unique<QProgressDialog>(m_text, QStringLiteral("Cancel"), 0, kBarSteps, m_parent);
    m_progress->setWindowTitle(m_caption);
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(0);
    // Counted at the click, not at the next turn: a step that looked only
    // then might have ended meanwhile (a held step let go at the click).
    QObject::connect(m_progress.get(), &QProgressDialog::canceled, m_progress.get(), [this] { Cancel(); });
    m_blocker->SetOwnWindow(m_progress.get());
    m_progress->show();
}

bool COffInterfaceWork::Advance(qint64 done)
{
    m_shared->done.store(done, std::memory_order_relaxed);
    // A step on the interface thread itself gives its events a turn.
    if (m_form == Form::Progress && CServerWait::OnUserInterfaceThread()) {
        if (m_testGate)
            passTestGateHere();
        else if (m_sinceTurn.elapsed() >= int(kTurnMs)) {
            turnWithProgress();
            m_sinceTurn.restart();
        }
    }
    return !m_shared->cancellation.IsCancelled();
}

void COffInterfaceWork::passTestGateHere()
{
    const std::shared_ptr<CTestHold::Gate> gate = std::exchange(m_testGate, nullptr);
    // Wakes the wait for events when the progress is due.
    QTimer ticker;
    ticker.start(int(kTurnMs));
    while (!gate->TryPass()) {
        turnWithProgress();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void COffInterfaceWork::Restart(qint64 total)
{
    m_shared->done.store(0, std::memory_order_relaxed);
    m_shared->total.store(std::max<qint64>(total, 0), std::memory_order_relaxed);
}

bool COffInterfaceWork::WasCancelled()
{
    return m_shared->cancellation.IsCancelled();
}

void COffInterfaceWork::Cancel()
{
    m_shared->cancellation.Cancel();
}

QString COffInterfaceWork::FailureText() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->failure;
}

COffInterfaceWork::Outcome COffInterfaceWork::outcome() const
{
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->escaped)
            return Outcome::Failed;
    }
    return m_shared->cancellation.Honoured() ? Outcome::Cancelled : Outcome::Done;
}

void COffInterfaceWork::giveBackFreedMemory()
{
#ifdef VERBANTA_TRIM_FREED_MEMORY
    malloc_trim(0);
#endif
}
