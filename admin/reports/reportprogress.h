// The progress of a long step of a report (reading and laying out its
// rows, printing or exporting its pages), with Cancel. While it lasts the
// interface goes on answering: windows paint, but the administrator's clicks
// and keys and the messages posted to windows wait (as while the server is
// waited for), except in the progress dialog, which shows only when the
// step lasts more than half a second.
//
// A step that works only on what is its own (laying out new pages, storing
// a reply's rows in the report database) runs on a thread of its own
// through Run. One that draws pages a window also shows
// (printing, exporting) stays on the interface thread, which Advance then
// hands to the event loop for a turn every 10 ms.
//
// Tests hold a step (CTestHold, named by its label) at its first Advance,
// to click Cancel or post a message while it surely runs.
#pragma once

#include "admin/session/testhold.h"
#include "platform/messages/postedmessagehold.h"

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class CUserInputBlocker;
class QProgressDialog;
class QWidget;

class CReportProgress {
public:
    // `total`: how many steps the whole is (rows, or pages).
    CReportProgress(const QString &label, qint64 total, QWidget *parent = nullptr);
    ~CReportProgress();
    CReportProgress(const CReportProgress &) = delete;
    CReportProgress &operator=(const CReportProgress &) = delete;

    // Runs `work` on a thread of its own and returns when it has ended.
    // What `work` uses is its own until then.
    void Run(const std::function<void()> &work);
    // From the work: `done` steps of the total are done; false once Cancel
    // was clicked.
    bool Advance(qint64 done);
    // From the work: a step whose size is known only once it begins (the
    // records of a reply once it is split, the lines to lay out once the
    // rows are read) starts the bar again at `total` steps.
    void Restart(qint64 total);
    bool WasCancelled() const { return m_cancelled.load(); }

private:
    void showProgress();
    // Waits at the gate of a test's hold, showing the progress meanwhile.
    void passTestGate(const std::shared_ptr<CTestHold::Gate> &gate);

    const CPostedMessageHold m_postedMessages;
    std::unique_ptr<QProgressDialog> m_dialog;
    // Lets nothing but the dialog take input; goes before it.
    std::unique_ptr<CUserInputBlocker> m_blocker;
    QElapsedTimer m_sinceTurn;
    std::shared_ptr<CTestHold::Gate> m_testGate;
    std::atomic<bool> m_running{false}; // Run's work is on its thread
    std::atomic<qint64> m_total;
    std::atomic<qint64> m_done{0};
    std::atomic<bool> m_cancelled{false};
};
