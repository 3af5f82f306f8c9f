// The progress dialogs' shared run; see bulkprogressdlg.h.
#include "admin/uatools/ranges/bulkprogressdlg.h"

#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/session/zltexception.h"
#include "admin/tcl/tcllist.h"
#include "platform/strings/displaytext.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>
#include <optional>

namespace {

// Numbers are sent ahead of the oldest reply only while the server answers
// this quickly: a server that holds a reply has only the number in hand when
// the administrator cancels.
constexpr qint64 kQuickAnswerMs = 200;
// The status shows at most this much of its text: a list of thousands of
// agents to reassign, or a reason the server gave, is cut there rather
// than laid out whole on the interface thread.
constexpr qsizetype kLongestStatus = 10000;
// How often the dialog takes the results kept: the bar moves smoothly, and
// the interface thread wakes a few times a second, not once a number.
constexpr int kTakeResultsMs = 50;

// A number the session could not carry fails with the session's reason.
QString FailureText(const CZltException &error, uint32_t number)
{
    return QStringLiteral("!ERROR %1 %2").arg(error.text()).arg(number);
}

} // namespace

CBulkProgressDlg::Result CBulkProgressDlg::ResultOf(const CServerReply &reply, uint32_t number,
                                                   const QString &answered)
{
    if (reply.IsAnswered())
        return {answered, {}};
    if (reply.IsUnanswered())
        return {{}, UnansweredReply::ReasonOf(reply)};
    const std::optional<QString> refusal = reply.Refusal();
    const QString failure = refusal ? *refusal : QStringLiteral("!ERROR ") + ServerRefusal::QuotedReason(reply);
    return {QStringLiteral("%1 %2").arg(failure).arg(number), {}};
}

CBulkProgressDlg::CBulkProgressDlg(int dialogId, const QString &caption, Ids ids, const CParsedRangeList &list,
                                   QWidget *parent)
    : CDialog(dialogId, caption, parent), m_list(list),
      m_status(SetDlgCtrlID(new QPlainTextEdit(this), ids.status)),
      m_progress(SetDlgCtrlID(new QProgressBar(this), ids.progress)),
      m_ok(SetDlgCtrlID(new QPushButton(tr("OK")), IDOK)),
      m_cancel(SetDlgCtrlID(new QPushButton(tr("Cancel")), IDCANCEL)), m_taking(new QTimer(this))
{
    m_taking->setInterval(kTakeResultsMs);
    connect(m_taking, &QTimer::timeout, this, &CBulkProgressDlg::takeResults);
    m_status->setReadOnly(true);
    m_status->setFixedSize(320, 96);
    m_progress->setTextVisible(false);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CBulkProgressDlg::~CBulkProgressDlg()
{
    StopWorker();
}

void CBulkProgressDlg::StopWorker()
{
    m_work.Stop();
}

int CBulkProgressDlg::DoModalInPlaceOfOpener()
{
    if (QWidget *opener = parentWidget()) {
        opener->hide();
        if (QWidget *main = opener->parentWidget())
            main->window()->activateWindow();
    }
    return DoModal();
}

bool CBulkProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_processed = 0;
    m_failed = 0;
    m_total = 0;
    m_finished = false;
    m_notKnown.clear();
    m_failure.clear();
    m_results.clear();
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_ok->setEnabled(false);
    m_cancel->setEnabled(true);
    m_cancel->setFocus(Qt::OtherFocusReason);
    m_taking->start();
    m_work.Start([this] { runWork(); }, this, [this](COffInterfaceWork::Outcome outcome) { onWorkEnded(outcome); });
    return false;
}

void CBulkProgressDlg::runWork()
{
    try {
        PrepareRun();
    } catch (const CZltException &) {
        // The session is failing: each number fails on its own with the reason.
    }
    m_total = countNumbers();
    sendNumbers();
}

uint64_t CBulkProgressDlg::countNumbers() const
{
    uint64_t total = 0;
    uint32_t number = 0;
    for (CParsedRangeList::Expansion counting(m_list); counting.Next(number);)
        total += Skips(number) ? 0 : 1;
    return total;
}

void CBulkProgressDlg::sendNumbers()
{
    // Numbers sent and not yet waited for, oldest first; a number that could
    // not be sent carries its failure instead of a command.
    struct Started {
        uint32_t number;
        CPendingCommand command;
        std::optional<Result> failure;
        QElapsedTimer sent;
    };
    std::deque<Started> started;
    std::deque<QString> results;
    const size_t mostInFlight = size_t(std::max(1, CommandsInFlight()));
    // Until the server has shown that it answers quickly, one at a time.
    size_t inFlight = 1;
    const auto finishOldest = [&] {
        Started &oldest = started.front();
        const std::optional<Result> result =
            oldest.failure ? oldest.failure : finishOne(oldest.number, oldest.command);
        if (result && !result->notKnown.isEmpty())
            m_notKnown.append({oldest.number, result->notKnown});
        else if (result)
            results.push_back(result->line);
        inFlight = oldest.sent.elapsed() <= kQuickAnswerMs ? mostInFlight : 1;
        started.pop_front();
    };
    const auto handOverResults = [&] {
        for (; !results.empty(); results.pop_front())
            handOver(results.front());
    };
    uint32_t number = 0;
    for (CParsedRangeList::Expansion expansion(m_list); expansion.Next(number);) {
        if (m_work.WasCancelled())
            break;
        if (Skips(number))
            continue;
        Started next{number, {}, std::nullopt, {}};
        next.sent.start();
        try {
            next.command = StartOne(number);
        } catch (const CZltException &error) {
            next.failure = Result{FailureText(error, number), {}};
        }
        started.push_back(std::move(next));
        handOverResults();
        while (started.size() >= inFlight)
            finishOldest();
    }
    // What was sent is waited for, a cancelled run's waits ending at once.
    while (!started.empty())
        finishOldest();
    handOverResults();
}

std::optional<CBulkProgressDlg::Result> CBulkProgressDlg::finishOne(uint32_t number, CPendingCommand &started)
{
    // Begun as the run was cancelled, it never reached the server: this
    // number was not done, and nothing about it is unknown.
    if (!started.WasSent())
        return std::nullopt;
    try {
        return FinishOne(number, started);
    } catch (const CZltException &) {
        // Sent, and no answer came: the server may have carried it out.
        return Result{{}, UnansweredReply::ReasonOf(CServerReply::NeverAnswered())};
    }
}

void CBulkProgressDlg::handOver(const QString &text)
{
    std::lock_guard lock(m_resultsMutex);
    m_results.append(text);
}

void CBulkProgressDlg::takeResults()
{
    QStringList taken;
    {
        std::lock_guard lock(m_resultsMutex);
        taken.swap(m_results);
    }
    for (const QString &text : std::as_const(taken))
        onResult(text);
}

void CBulkProgressDlg::onResult(const QString &text)
{
    const bool failed = IsErrorReply(text);
    if (failed)
        ++m_failed;
    OnResult(text, failed);
    ++m_processed;
    const uint64_t total = m_total;
    const double percent = total ? double(m_processed) * 100.0 / double(total) : 100.0;
    m_progress->setValue(int(percent));
    // The text changes a hundred times a run at most: laid out again only
    // then.
    const QString shown = QString::asprintf("%.0f%% processed", percent);
    if (shown != m_shownStatus)
        setStatus(shown);
}

void CBulkProgressDlg::onWorkEnded(COffInterfaceWork::Outcome outcome)
{
    m_taking->stop();
    takeResults();
    if (outcome == COffInterfaceWork::Outcome::Failed)
        m_failure = m_work.FailureText();
    if (outcome == COffInterfaceWork::Outcome::Cancelled) {
        // What the server did before the run stopped, and which numbers
        // it may have done without a word, go with the message: the
        // dialog ends with it, and the message stands over its status.
        setStatus(summary());
        AfxMessageBox(CancelledMessage() + u'\n' + m_status->toPlainText());
        EndDialog(IDOK);
        return;
    }
    showFinished();
}

void CBulkProgressDlg::showFinished()
{
    m_finished = true;
    m_progress->setValue(100);
    setStatus(summary());
    m_ok->setEnabled(true);
    m_cancel->setEnabled(false);
    m_ok->setDefault(true);
    m_ok->setFocus(Qt::OtherFocusReason);
}

QString CBulkProgressDlg::summary() const
{
    QString text = BuildSummary();
    const auto onALineOfItsOwn = [&text] {
        if (!text.endsWith(QLatin1String("\r\n")))
            text += QStringLiteral("\r\n");
    };
    if (!m_notKnown.isEmpty()) {
        QStringList numbers;
        for (const NotKnown &number : m_notKnown)
            numbers << QString::number(number.number);
        const QString which = numbers.size() == 1 ? QStringLiteral("user agent %1 was %2")
                                                  : QStringLiteral("user agents %1 were %2");
        onALineOfItsOwn();
        text += UnansweredReply::NotKnownWhether(m_notKnown.first().reason,
                                                 which.arg(numbers.join(QLatin1String(", ")), DoneWord()));
    }
    if (!m_failure.isEmpty()) {
        onALineOfItsOwn();
        text += QStringLiteral("The run ended early: %1").arg(m_failure);
    }
    return text;
}

void CBulkProgressDlg::setStatus(const QString &text)
{
    m_shownStatus = text;
    // The summaries end their lines with CR LF; the edit wants one break.
    QString shown = DisplayText::Bounded(text, kLongestStatus);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_status->setPlainText(shown);
}

void CBulkProgressDlg::OnOK()
{
    // Enter during a run is not a way out: only a finished run is closed.
    if (IsRunning())
        return;
    EndDialog(IDOK);
}

void CBulkProgressDlg::OnCancel()
{
    if (IsRunning()) {
        // The wait in hand ends now; the work's end closes the dialog.
        m_work.Cancel();
        m_cancel->setEnabled(false);
        return;
    }
    EndDialog(m_finished ? IDOK : IDCANCEL);
}
