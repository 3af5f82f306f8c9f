// What the creation and deletion progress dialogs share: a work off the
// interface thread (COffInterfaceWork, shown by this dialog) that walks a
// range list number by number, one server command at a time, and a dialog
// that counts the results, shows the percentage and then a summary, and can
// be cancelled.
//
// The work never shows a window. It keeps each result for the dialog, which
// takes those kept so far, in order, on the user-interface thread a few
// times a second and the rest at the work's end, when it shows the summary
// or the cancel message. Cancel ends
// the run at once: a wait for the server it is in ends there and then, and
// no further number is sent. Closing the window during a run is a Cancel
// too, so the dialog never goes while its work runs.
//
// A number whose answer never came (its wait was cancelled, the link ended,
// the server stayed silent) is neither done nor failed: the server may have
// carried it out, and the summary says that it is not known whether it was.
// A number left before its change was sent is simply not done.
//
// Handing each result over at once would cost two thread wake-ups and a
// turn of the interface thread a number, as much as a fast server takes for
// it; on a loaded machine, where the program's threads and the server share
// a processor, far more: the work keeps a result and goes on. Where the numbers
// are independent of each other (creation), the next few numbers' commands
// are sent before the oldest reply is waited for, so the server does not
// wait for the program between two numbers, however late the work's thread
// is woken; that only while the server answers quickly. Otherwise the
// server sees one number at a time. A session that fails (a lost link)
// fails the numbers it could not send; the run goes on and counts them.
#pragma once

#include "admin/session/offinterfacework.h"
#include "admin/session/pendingcommand.h"
#include "admin/session/serverreply.h"
#include "admin/uatools/ranges/parsedrangelist.h"
#include "platform/mfc/dialog.h"

#include <QList>
#include <QString>

#include <QStringList>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class CBulkProgressDlg : public CDialog {
    Q_OBJECT
public:
    uint64_t GetTotal() const { return m_total.load(); }
    uint64_t GetProcessed() const { return m_processed; }
    uint64_t GetFailed() const { return m_failed; }
    // Once the run has ended: the numbers whose answer never came.
    uint64_t GetNotKnown() const { return uint64_t(m_notKnown.size()); }
    bool IsRunning() const { return m_work.IsRunning(); }

    // Runs the dialog modally in place of the dialog that opened it (its
    // parent), which hides for the run while the main window is made active.
    // DoModal's result.
    int DoModalInPlaceOfOpener();

protected:
    struct Ids {
        int status;
        int progress;
    };
    // `list` outlives the dialog.
    CBulkProgressDlg(int dialogId, const QString &caption, Ids ids, const CParsedRangeList &list, QWidget *parent);
    ~CBulkProgressDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Ends the work (cancelling it) and waits for it. Subclasses call it
    // first in their destructors, before the parts the work uses go.
    void StopWorker();

    // On the work's thread, once before the counting pass.
    virtual void PrepareRun() {}
    // On the work's thread: true for a number the run passes over.
    virtual bool Skips(uint32_t) const { return false; }
    // What became of one number: its line for the log, "!" first for a
    // failure; or, when the command that changes it got no answer, why (the
    // server may have carried it out) and no line.
    struct Result {
        QString line;
        QString notKnown;
    };
    // The result of `reply`, the answer to the command that changes
    // `number`: `answered` for an answer; the refusal as the server sent it,
    // or "!ERROR" and why it was not sent, followed by the number; why no
    // answer came.
    static Result ResultOf(const CServerReply &reply, uint32_t number, const QString &answered);

    // On the work's thread, one number in two steps: StartOne sends its
    // first command without waiting for the reply; FinishOne waits for it,
    // does whatever else the number needs and gives its result. Nothing when
    // the number was left before anything that changes it reached the
    // server. Both may throw CZltException.
    virtual CPendingCommand StartOne(uint32_t number) = 0;
    virtual std::optional<Result> FinishOne(uint32_t number, CPendingCommand &started) = 0;
    // How many numbers may have their first command at the server at once.
    // One unless a number's outcome can never depend on the one before it.
    virtual int CommandsInFlight() const { return 1; }
    // On the user-interface thread, for each result in order.
    virtual void OnResult(const QString &, bool) {}
    virtual QString BuildSummary() const = 0;
    virtual QString CancelledMessage() const = 0;
    // What the run does to a number, for the summary's sentence on numbers
    // whose answer never came: "created", "deleted".
    virtual QString DoneWord() const = 0;

private:
    // A number whose answer never came, and why.
    struct NotKnown {
        uint32_t number;
        QString reason;
    };

    void runWork();
    // The numbers the run does not pass over.
    uint64_t countNumbers() const;
    // Sends every number and hands each result over, in order, until the
    // run ends or is cancelled.
    void sendNumbers();
    // FinishOne, with a session failure made the number's answer that
    // never came.
    std::optional<Result> finishOne(uint32_t number, CPendingCommand &started);
    // From the work: keeps `text` for the dialog's thread.
    void handOver(const QString &text);
    // On the dialog's thread: the results kept so far, in order.
    void takeResults();
    void onResult(const QString &text);
    void onWorkEnded(COffInterfaceWork::Outcome outcome);
    void showFinished();
    // The subclass's summary, then what is not known, then why the run
    // failed, if it did.
    QString summary() const;
    void setStatus(const QString &text);

    const CParsedRangeList &m_list;
    QPlainTextEdit *m_status;
    QProgressBar *m_progress;
    QPushButton *m_ok;
    QPushButton *m_cancel;

    COffInterfaceWork m_work;
    std::mutex m_resultsMutex;
    QStringList m_results; // kept by the work, under the mutex
    QTimer *m_taking;
    std::atomic<uint64_t> m_total{0};
    uint64_t m_processed = 0;
    uint64_t m_failed = 0;
    bool m_finished = false;
    QString m_shownStatus;
    // Written by the work, read once it has ended.
    QList<NotKnown> m_notKnown;
    QString m_failure;
};
