// See reportprogress.h.
#include "admin/reports/reportprogress.h"

#include "admin/session/userinputblocker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>

namespace {

// The bar is refreshed at this interval by the ticker that runs while Run's loop or a test gate
// waits.
constexpr int kShowEveryMs = 50;
// On the interface thread, Advance lets events through at most this often, so a fast loop of steps
// does not spend its time painting.
constexpr int kTurnEveryMs = 10;
constexpr int kShowAfterMs = 500;
constexpr int kScale = 1000; // the bar's steps

} // namespace

// Total is clamped to at least 1, so showProgress never divides by zero: a total of 0 becomes 1.
CReportProgress::CReportProgress(const QString &label, qint64 total, QWidget *parent)
    : m_dialog(std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, kScale, parent)),
      m_blocker(std::make_unique<CUserInputBlocker>(m_dialog.get())), m_testGate(CTestHold::GateFor(label)),
      m_total(std::max<qint64>(total, 1))
{
    m_dialog->setWindowTitle(QStringLiteral("Reports"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(kShowAfterMs);
    // With both off, reaching the maximum neither hides the dialog nor resets the bar while the
    // step may still run.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // Counted at the click, not at the next tick: a step that saw it only
    // then might have ended meanwhile (a held step let go at the click).
    QObject::connect(m_dialog.get(), &QProgressDialog::canceled, m_dialog.get(), [this] { m_cancelled = true; });
    // Started here, so an Advance on the interface thread waits 10 ms before the first turn.
    m_sinceTurn.start();
}

CReportProgress::~CReportProgress() = default;

void CReportProgress::Run(const std::function<void()> &work)
{
    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(kShowEveryMs);
    QObject::connect(&ticker, &QTimer::timeout, &loop, [this] { showProgress(); });
    std::exception_ptr failure;
    // Before the work can first advance: from its thread, Advance only counts.
    m_running = true;
    // The work's exception is caught here and rethrown on the caller's thread after the join. The
    // quit is queued to the loop, so it takes effect even if the work ends before exec starts.
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    ticker.start();
    loop.exec();
    // The loop ends only after quit is posted, so the worker is at its end and the join returns at
    // once.
    worker.join();
    m_running = false;
    // A Cancel clicked since the last tick still counts.
    showProgress();
    if (failure)
        std::rethrow_exception(failure);
}

bool CReportProgress::Advance(qint64 done)
{
    m_done.store(done, std::memory_order_relaxed);
    // The exchange takes the gate once, so only the first Advance can be held.
    if (m_testGate)
        passTestGate(std::exchange(m_testGate, nullptr));
    else if (!m_running && m_sinceTurn.elapsed() >= kTurnEveryMs) {
        QCoreApplication::processEvents();
        showProgress();
        m_sinceTurn.restart();
    }
    // Cancel is set on the interface thread (the canceled signal or showProgress) and read here
    // from either thread.
    return !m_cancelled.load(std::memory_order_relaxed);
}

void CReportProgress::Restart(qint64 total)
{
    m_done.store(0, std::memory_order_relaxed);
    m_total.store(std::max<qint64>(total, 1), std::memory_order_relaxed);
}

void CReportProgress::passTestGate(const std::shared_ptr<CTestHold::Gate> &gate)
{
    // Run's loop keeps turning on the interface thread, so passing at once is enough.
    if (m_running) {
        gate->Pass(); // Run's loop shows the progress meanwhile
        return;
    }
    QTimer ticker;
    ticker.setInterval(kShowEveryMs);
    QObject::connect(&ticker, &QTimer::timeout, [this] { showProgress(); });
    ticker.start();
    // Turns events until the test opens the gate, so its click or posted message is handled.
    while (!gate->TryPass())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    showProgress();
}

void CReportProgress::showProgress()
{
    if (m_dialog->wasCanceled())
        m_cancelled = true;
    const qint64 total = m_total.load(std::memory_order_relaxed);
    // Done is capped at total, then scaled: 3 of 7 gives 428 of 1000, and 9 of 7 gives 1000.
    m_dialog->setValue(int(std::min(m_done.load(std::memory_order_relaxed), total) * kScale / total));
}
