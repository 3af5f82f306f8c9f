// The Report Option 1 dialog and its eight runs; see reportoptiondlg.h. The
// run order differs from the order on screen, as the reports always ran.
#include "admin/reports/reportoptiondlg.h"

#include "admin/reports/db/allportlogtable.h"
#include "admin/reports/db/grouplogtable.h"
#include "admin/reports/db/mailboxcalltable.h"
#include "admin/reports/db/mailboxinfotable.h"
#include "admin/reports/db/mailboxmessagetable.h"
#include "admin/reports/db/mailboxusagetable.h"
#include "admin/reports/db/portlogtable.h"
#include "admin/reports/db/systeminfotable.h"
#include "admin/reports/questionreply.h"
#include "admin/reports/reportdatabaseopening.h"
#include "admin/reports/reportdatefield.h"
#include "admin/reports/reportengine.h"
#include "admin/reports/reportjob.h"
#include "admin/reports/reportrequest.h"
#include "admin/reports/statisticsrecords.h"
#include "admin/res/unreadabletext.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/zltexception.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "platform/mfc/dataexchange.h"
#include "platform/mfc/focusmove.h"
#include "platform/mfc/waitcursor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The reports as they stand on screen: check box, caption, From and To edits
// (0 for none).
struct ReportRow {
    // Control id of the row's check box; OnCommand matches incoming command ids against this field
    // to tell a report tick from any other command.
    int check;
    const char *caption;
    // Ids of the row's date edits; the three reports without a period hold 0 in both, which the
    // constructor and takeChosenDates skip, so those rows get no edits and no date checks.
    int from;
    int to;
};

// Used in this order by the constructor for the grid rows, by OnCommand and OnReportTypeClicked
// for the check boxes and by takeChosenDates for the fields; the run order is set separately in
// OnOK.
constexpr ReportRow kRows[] = {
    {CReportOptionDlg::IDC_INDIVIDUAL_PORT, "Individual Port Statistics", CReportOptionDlg::IDC_INDIVIDUAL_PORT_FROM,
     CReportOptionDlg::IDC_INDIVIDUAL_PORT_TO},
    {CReportOptionDlg::IDC_PORT_GROUP, "Port Group Statistics", CReportOptionDlg::IDC_PORT_GROUP_FROM,
     CReportOptionDlg::IDC_PORT_GROUP_TO},
    {CReportOptionDlg::IDC_ALL_PORT, "All Port Statistics", CReportOptionDlg::IDC_ALL_PORT_FROM,
     CReportOptionDlg::IDC_ALL_PORT_TO},
    {CReportOptionDlg::IDC_MAILBOX_CALLING, "Mailbox Calling Statistics", CReportOptionDlg::IDC_MAILBOX_CALLING_FROM,
     CReportOptionDlg::IDC_MAILBOX_CALLING_TO},
    {CReportOptionDlg::IDC_MAILBOX_USAGE, "Mailbox Usage Summary", CReportOptionDlg::IDC_MAILBOX_USAGE_FROM,
     CReportOptionDlg::IDC_MAILBOX_USAGE_TO},
    {CReportOptionDlg::IDC_MAILBOX_INFO, "Mailbox Info and Status", 0, 0},
    {CReportOptionDlg::IDC_MESSAGE_STATS, "Mailbox Message Statistics", 0, 0},
    {CReportOptionDlg::IDC_SYSTEM_INFO, "System Information", 0, 0},
};

// The same text is passed to ReportDateField::Take on leaving a field and on Run, so a refused
// date reads alike either way.
const QString kInvalidDate = QStringLiteral("Invalid Date!!! Please try again!!");

} // namespace

// An empty `now` falls back to the system clock; every dated run calls m_now once when it builds
// its date range.
CReportOptionDlg::CReportOptionDlg(CServerCommandChannel &channel, const QString &allowedMailboxes, QWidget *parent,
                                   std::function<QDateTime()> now)
    : CDialog(IDD, QStringLiteral("Report Option 1"), parent), m_channel(channel),
      m_allowedMailboxes(allowedMailboxes),
      m_now(now ? std::move(now) : [] { return QDateTime::currentDateTime(); })
{
    // Row 0 holds the column titles; each kRows entry then takes the next row, its check box in
    // column 0, From in column 1 and To in column 2.
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Report Names"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 0, 2);
    int row = 1;
    for (const ReportRow &report : kRows) {
        // SetDlgCtrlID gives each widget the id that GetDlgItem, DoDataExchange and the command
        // handlers look it up by.
        grid->addWidget(SetDlgCtrlID(new QCheckBox(QString::fromLatin1(report.caption), this), report.check), row, 0);
        // Rows whose ids are 0 leave both date cells of the grid empty.
        for (auto [id, column] : {std::pair{report.from, 1}, std::pair{report.to, 2}}) {
            if (id == 0)
                continue;
            auto *edit = SetDlgCtrlID(new QLineEdit(this), id);
            edit->setFixedWidth(90);
            grid->addWidget(edit, row, column);
        }
        ++row;
    }
    // Run carries IDOK, which OnInitDialog disables and OnReportTypeClicked enables by that id.
    auto *run = SetDlgCtrlID(new QPushButton(QStringLiteral("Run"), this), IDOK);
    auto *cancel = SetDlgCtrlID(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Report Type & Define The Time Period"), this));
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CReportOptionDlg::~CReportOptionDlg() = default;

bool CReportOptionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // With no current engine the path is empty, yet all eight tables are still made, so every
    // table pointer is set before allTables or OnOK reads it.
    CReportEngine *engine = CReportEngine::Current();
    const QString path = engine ? engine->DatabasePath() : QString();
    // Purge type 1: a run empties its table before it stores its rows. A
    // table that cannot be had says so when its report runs.
    m_portLog = std::make_unique<CPortLogTable>(path, 1, 100);
    m_groupLog = std::make_unique<CGroupLogTable>(path, 1, 100);
    m_allPortLog = std::make_unique<CAllPortLogTable>(path, 1, 100);
    m_mailboxInfo = std::make_unique<CMailboxInfoTable>(path, 1, 100);
    m_mailboxCall = std::make_unique<CMailboxCallTable>(path, 1, 100);
    m_mailboxUsage = std::make_unique<CMailboxUsageTable>(path, 1, 100);
    m_mailboxMessage = std::make_unique<CMailboxMessageTable>(path, 1, 100);
    m_systemInfo = std::make_unique<CSystemInfoTable>(path, 1, 100);
    // A file that cannot be had is told of when Run is clicked; one wait
    // for a locked file, not one a table.
    ReportDatabaseOpening::Open(allTables(), this, ReportDatabaseOpening::Purpose::Look);
    // No box is ticked at start, so Run stays off until OnReportTypeClicked sees a tick.
    GetDlgItem(IDOK)->setEnabled(false);
    return true;
}

// Member order, not screen or run order; only the opening in OnInitDialog uses the whole set.
std::vector<CReportsDatabase *> CReportOptionDlg::allTables() const
{
    return {m_portLog.get(),     m_groupLog.get(),     m_allPortLog.get(),     m_mailboxInfo.get(),
            m_mailboxCall.get(), m_mailboxUsage.get(), m_mailboxMessage.get(), m_systemInfo.get()};
}

// UpdateData(true) copies the boxes and fields into these members, which OnOK's report list and
// the Run methods then read.
void CReportOptionDlg::DoDataExchange(CDataExchange *dx)
{
    DDX_Text(dx, IDC_ALL_PORT_TO, m_strAllPortTo);
    DDX_Check(dx, IDC_ALL_PORT, m_bAllPort);
    DDX_Check(dx, IDC_PORT_GROUP, m_bPortGroup);
    DDX_Check(dx, IDC_MAILBOX_CALLING, m_bMailboxCalling);
    DDX_Check(dx, IDC_MAILBOX_INFO, m_bMailboxInfo);
    DDX_Check(dx, IDC_MESSAGE_STATS, m_bMessageStats);
    DDX_Check(dx, IDC_MAILBOX_USAGE, m_bMailboxUsage);
    DDX_Check(dx, IDC_INDIVIDUAL_PORT, m_bIndividualPort);
    DDX_Check(dx, IDC_SYSTEM_INFO, m_bSystemInfo);
    DDX_Text(dx, IDC_ALL_PORT_FROM, m_strAllPortFrom);
    DDX_Text(dx, IDC_PORT_GROUP_FROM, m_strPortGroupFrom);
    DDX_Text(dx, IDC_PORT_GROUP_TO, m_strPortGroupTo);
    DDX_Text(dx, IDC_MAILBOX_CALLING_FROM, m_strMailboxCallingFrom);
    DDX_Text(dx, IDC_MAILBOX_CALLING_TO, m_strMailboxCallingTo);
    DDX_Text(dx, IDC_MAILBOX_USAGE_FROM, m_strMailboxUsageFrom);
    DDX_Text(dx, IDC_MAILBOX_USAGE_TO, m_strMailboxUsageTo);
    DDX_Text(dx, IDC_INDIVIDUAL_PORT_FROM, m_strIndividualPortFrom);
    DDX_Text(dx, IDC_INDIVIDUAL_PORT_TO, m_strIndividualPortTo);
}

LRESULT CReportOptionDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The low word carries the id of the edit that lost the focus. Every such notification is
    // swallowed here, whether or not it is checked.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS) {
        // Run checks the dates it reads itself and Cancel needs no check:
        // checking on the way to either would refuse a date twice, or one
        // the click then goes on without. A report window or message box
        // taking the focus is no time to check either.
        if (FocusMovedWithin(this, {GetDlgItem(IDOK), GetDlgItem(IDCANCEL)}))
            OnKillFocusDate(int(LOWORD(wParam)));
        return 0;
    }
    // Closing by the window frame goes through OnClose, so it stores the fields and ends with
    // IDOK, as a completed Run does.
    if (message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

bool CReportOptionDlg::OnCommand(int id)
{
    // Any of the eight check box ids counts as handled; Run and Cancel fall through to the base
    // class.
    for (const ReportRow &row : kRows) {
        if (row.check == id) {
            OnReportTypeClicked();
            return true;
        }
    }
    return CDialog::OnCommand(id);
}

// Recomputed from all eight boxes on every click, so unticking the last ticked box turns Run off
// again, and ticking any one turns it on.
void CReportOptionDlg::OnReportTypeClicked()
{
    bool any = false;
    for (const ReportRow &row : kRows)
        any = any || GetDlgItem<QCheckBox>(row.check)->isChecked();
    GetDlgItem(IDOK)->setEnabled(any);
}

void CReportOptionDlg::OnKillFocusDate(int id)
{
    // An id that yields no line edit is ignored.
    if (auto *edit = GetDlgItem<QLineEdit>(id))
        ReportDateField::Take(*this, edit, kInvalidDate);
}

// Fields of unticked reports are not looked at, whatever they hold; the check stops at the first
// refused field, leaving later ones unchecked.
bool CReportOptionDlg::takeChosenDates()
{
    for (const ReportRow &row : kRows) {
        if (!GetDlgItem<QCheckBox>(row.check)->isChecked())
            continue;
        for (int id : {row.from, row.to})
            if (id != 0 && !ReportDateField::Take(*this, GetDlgItem<QLineEdit>(id), kInvalidDate))
                return false;
    }
    return true;
}

void CReportOptionDlg::OnOK()
{
    // A date typed and never left (Run clicked at once) is checked as
    // leaving it would have: no report runs for a date other than the one
    // typed.
    if (!takeChosenDates())
        return;
    // Read after the dates are taken, so the members hold what the fields contain once every
    // chosen date was accepted.
    UpdateData(true);
    struct Report {
        int chosen;
        bool (CReportOptionDlg::*run)();
        CReportsDatabase *table;
        int check; // whose caption names the report
    };
    // This list sets the run order: Mailbox Info runs fourth though it stands sixth on screen, and
    // Message Statistics runs after Mailbox Usage.
    const Report reports[] = {
        {m_bIndividualPort, &CReportOptionDlg::RunPortStatistics, m_portLog.get(), IDC_INDIVIDUAL_PORT},
        {m_bPortGroup, &CReportOptionDlg::RunPortGroupStatistics, m_groupLog.get(), IDC_PORT_GROUP},
        {m_bAllPort, &CReportOptionDlg::RunAllPortStatistics, m_allPortLog.get(), IDC_ALL_PORT},
        {m_bMailboxInfo, &CReportOptionDlg::RunMailboxInfo, m_mailboxInfo.get(), IDC_MAILBOX_INFO},
        {m_bMailboxCalling, &CReportOptionDlg::RunMailboxCalling, m_mailboxCall.get(), IDC_MAILBOX_CALLING},
        {m_bMailboxUsage, &CReportOptionDlg::RunMailboxUsage, m_mailboxUsage.get(), IDC_MAILBOX_USAGE},
        {m_bMessageStats, &CReportOptionDlg::RunMessageStatistics, m_mailboxMessage.get(), IDC_MESSAGE_STATS},
        {m_bSystemInfo, &CReportOptionDlg::RunSystemInformation, m_systemInfo.get(), IDC_SYSTEM_INFO},
    };
    // Only ticked reports' tables are opened, so a table that cannot be had stops a Run only when
    // its report is ticked.
    std::vector<CReportsDatabase *> chosenTables;
    for (const Report &report : reports)
        if (report.chosen)
            chosenTables.push_back(report.table);
    // Nothing is asked of the server while its figures could not be kept;
    // the choices stay for the next Run.
    if (!ReportDatabaseOpening::Open(chosenTables, this, ReportDatabaseOpening::Purpose::Run))
        return;
    // Cleared per Run press so a title left by an earlier press does not end this one. The Run
    // methods' results are not read; only this title decides whether later reports run, so a
    // refusal lets the next ticked report go on.
    m_cancelledReport.clear();
    try {
        for (const Report &report : reports) {
            if (!report.chosen)
                continue;
            (this->*report.run)();
            if (m_cancelledReport.isEmpty())
                continue;
            // A Cancel ends the whole Run press; the administrator keeps
            // the choices to run again.
            QStringList notRun;
            // Walks the rest of the run list and names each ticked one by its check box caption.
            // Example: ticked Individual Port, Mailbox Info and System Information, Cancel in
            // Individual Port lists "Mailbox Info and Status, System Information".
            for (const Report *later = &report + 1; later != std::end(reports); ++later)
                if (later->chosen)
                    notRun << GetDlgItem<QCheckBox>(later->check)->text();
            QString told = ReportRequest::CancelledText(m_cancelledReport);
            if (!notRun.isEmpty())
                told += QStringLiteral("\nThe reports ticked after it were not run: %1.")
                            .arg(notRun.join(QLatin1String(", ")));
            AfxMessageBox(told, MB_OK | MB_ICONINFORMATION);
            return;
        }
    } catch (const CZltException &failure) {
        // The session failed: the reports after this one are not run, and
        // the administrator keeps the choices to try again.
        AfxMessageBox(failure.text(), MB_OK | MB_ICONERROR);
        return;
    }
    // Reached when every ticked report ran, refused or not; the dialog then closes with IDOK.
    OnClose();
}

void CReportOptionDlg::OnClose()
{
    // Stores the controls into the members before ending, so the caller can read the last choices.
    UpdateData(true);
    EndDialog(IDOK);
}

void CReportOptionDlg::OnCancel()
{
    // No data exchange: the members keep what the last UpdateData(true) stored.
    EndDialog(IDCANCEL);
}

// --- the runs ------------------------------------------------------------------

QString CReportOptionDlg::mailboxList() const
{
    // With no restriction held, the list argument is the same -1 the other arguments of these
    // commands carry; callers quote the result as one Tcl word.
    return m_allowedMailboxes.isEmpty() ? QStringLiteral("-1") : m_allowedMailboxes;
}

bool CReportOptionDlg::request(const ReportWindow &window, const QString &command, QString &reply)
{
    // A Cancelled wait records the report's title, which makes OnOK end the press; a refusal
    // returns false with no title, so only this report stops.
    switch (ReportRequest::Send(m_channel, window.title, command, reply)) {
    case ReportRequest::Answer::Figures:
        return true;
    case ReportRequest::Answer::Cancelled:
        m_cancelledReport = window.title;
        return false;
    case ReportRequest::Answer::Refused:
        break;
    }
    return false;
}

bool CReportOptionDlg::requestDated(const ReportWindow &window, const QString &command, ReportDateRange &range,
                                    QString &reply)
{
    // Each pass sends the command with both dates of the current range, each quoted as one Tcl
    // word; the loop ends only on a reply that is no question, a failed request, a declined
    // question or a question without a date.
    for (;;) {
        if (!request(window,
                     QStringLiteral("%1 %2 %3").arg(command, TclWord(range.fromArgument), TclWord(range.toArgument)),
                     reply))
            return false;
        if (!IsQuestionReply(reply))
            return true;
        QString question = reply;
        // The first character of a question reply is its marker; a space takes its place so the
        // box shows only the question.
        question[0] = QLatin1Char(' ');
        // Declining the question ends this run only: m_cancelledReport is not set, so later ticked
        // reports still run.
        if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
            return false;
        const std::optional<QDate> from = CReportDate::QuestionDate(reply);
        if (!from) {
            // Sending the same dates again would only bring the same question.
            AfxMessageBox(QStringLiteral("The server's question names no start date; the report is not run."),
                          MB_OK);
            return false;
        }
        // Only the start moves; the next pass sends the proposed start with the unchanged end.
        CReportDate::SetFrom(range, *from);
    }
}

bool CReportOptionDlg::storeAndShow(const std::function<bool(ReportFill &)> &store,
                                    const ReportWindow &window)
{
    // The store function reports through `fill` whether it was cancelled, why nothing was stored,
    // and how many rows were stored, refused or unreadable.
    ReportFill fill;
    const bool filled = ReportFilling::StoreWithProgress(window.title, this, store, fill);
    // A Cancel during storing is checked first, so no other message follows it.
    if (fill.cancelled) {
        m_cancelledReport = window.title;
        return false;
    }
    // What cannot be read of the server's figures is said in the sentence
    // every window says it in; the rest is stored and shown.
    if (!filled && fill.unreadableReply)
        AfxMessageBox(UnreadableReplyMessage(QStringLiteral("The %1 report was not made").arg(window.title),
                                             *fill.unreadableReply),
                      MB_OK);
    else if (!filled)
        AfxMessageBox(QStringLiteral("The %1 report could not be stored: %2").arg(window.title, fill.error),
                      MB_OK);
    // These two reports follow a table that was filled; each shows at most one box. Example: 3
    // failed and 97 stored gives "3 of the 100 rows".
    if (filled && fill.firstUnreadableRecord)
        AfxMessageBox(UnreadableEntriesMessage(
                          QStringLiteral("Some records of the %1 report could not be read and are not in it")
                              .arg(window.title),
                          *fill.firstUnreadableRecord, fill.unreadableRecords),
                      MB_OK);
    if (filled && fill.failed > 0)
        AfxMessageBox(QStringLiteral("%1 of the %2 rows of the %3 report could not be stored.")
                          .arg(fill.failed)
                          .arg(fill.failed + fill.stored)
                          .arg(window.title),
                      MB_OK);
    // A table that was not filled returns true with no report shown, so the Run press goes on to
    // the next ticked report.
    if (filled && !showReport(window)) {
        m_cancelledReport = window.title;
        return false;
    }
    return true;
}

bool CReportOptionDlg::showReport(const ReportWindow &window)
{
    CReportEngine *engine = CReportEngine::Current();
    // The job is owned here and deleted below once its cancel state has been read.
    CReportJob *job = engine ? engine->OpenJob(window.layout) : nullptr;
    if (!job) {
        AfxMessageBox(engine ? engine->GetErrorText() : QStringLiteral("The report engine is not open."), MB_OK);
        // No engine or no job is told and counts as a run that went as far as it could, not as a
        // Cancel.
        return true;
    }
    // Every window is 600 by 500; each report's own left and top set where it opens, 10 further
    // right and 20 lower per report from 70,100 onward.
    if (!job->OutputToWindow(window.title, window.left, window.top, 600, 500))
        AfxMessageBox(job->GetErrorText(), MB_OK);
    else if (!job->Start())
        AfxMessageBox(job->GetErrorText(), MB_OK);
    // Read even after a failed output or start, so a failure is not taken for a Cancel unless the
    // job says so.
    const bool cancelled = job->WasCancelled();
    delete job;
    return !cancelled;
}

bool CReportOptionDlg::RunPortStatistics()
{
    // The wait cursor lasts the whole run, including its question and message boxes.
    CWaitCursor wait;
    const ReportWindow window{QStringLiteral("portstat.rpt"), QStringLiteral("Individual Port Statistics"), 70, 100};
    // The range comes from the field texts as stored by UpdateData and the clock at this moment;
    // requestDated may move its start.
    ReportDateRange range = CReportDate::Range(m_strIndividualPortFrom, m_strIndividualPortTo, m_now());
    QString reply;
    if (!requestDated(window, QStringLiteral("Tcl_PortStatistics {-1} {-1}"), range, reply))
        return false;
    // The lambda captures `reply` and `range` by reference; both outlive it because storeAndShow
    // returns before this function does.
    return storeAndShow(
        [&](ReportFill &fill) { return CStatisticsRecords::PortStatistics(*m_portLog, reply, range, fill); }, window);
}

bool CReportOptionDlg::RunPortGroupStatistics()
{
    CWaitCursor wait;
    const ReportWindow window{QStringLiteral("PortGroup.rpt"), QStringLiteral("Port Group Statistics"), 80, 120};
    ReportDateRange range = CReportDate::Range(m_strPortGroupFrom, m_strPortGroupTo, m_now());
    QString reply;
    if (!requestDated(window, QStringLiteral("Tcl_GroupStatistics {-1}"), range, reply))
        return false;
    return storeAndShow(
        [&](ReportFill &fill) {
            return CStatisticsRecords::PortGroupStatistics(*m_groupLog, reply, range, fill);
        },
        window);
}

bool CReportOptionDlg::RunAllPortStatistics()
{
    CWaitCursor wait;
    const ReportWindow window{QStringLiteral("AllPortStat.rpt"), QStringLiteral("All Port Statistics"), 90, 140};
    ReportDateRange range = CReportDate::Range(m_strAllPortFrom, m_strAllPortTo, m_now());
    QString reply;
    // The same command as Port Group Statistics, with {0} where that report sends {-1}.
    if (!requestDated(window, QStringLiteral("Tcl_GroupStatistics {0}"), range, reply))
        return false;
    return storeAndShow(
        [&](ReportFill &fill) {
            return CStatisticsRecords::AllPortStatistics(*m_allPortLog, reply, range, fill);
        },
        window);
}

bool CReportOptionDlg::RunMailboxInfo()
{
    CWaitCursor wait;
    const ReportWindow window{QStringLiteral("MailboxInfo.rpt"), QStringLiteral("Mailbox Info and Status"), 100, 160};
    QString info;
    QString logons;
    // Both replies are needed; the second request is not sent when the first one stops the run.
    if (!request(window, QStringLiteral("Tcl_MailboxInfoReportNoASR %1 {-1}").arg(TclWord(mailboxList())), info) ||
        !request(window, QStringLiteral("Tcl_MailboxStatisticsNoASR {-1} {-1} {-1} {-1}"), logons))
        return false;
    return storeAndShow(
        [&](ReportFill &fill) { return CStatisticsRecords::MailboxInfo(*m_mailboxInfo, info, logons, fill); },
        window);
}

bool CReportOptionDlg::RunMailboxCalling()
{
    CWaitCursor wait;
    const ReportWindow window{QStringLiteral("MailboxCall.rpt"), QStringLiteral("Mailbox Calling Statistics"), 110,
                              180};
    ReportDateRange range = CReportDate::Range(m_strMailboxCallingFrom, m_strMailboxCallingTo, m_now());
    QString reply;
    // Mailbox Usage sends this same command; the two differ in the table and the store function
    // that read the reply.
    if (!requestDated(window, QStringLiteral("Tcl_MailboxStatistics %1 {-1}").arg(TclWord(mailboxList())), range,
                      reply))
        return false;
    return storeAndShow(
        [&](ReportFill &fill) {
            return CStatisticsRecords::MailboxCalling(*m_mailboxCall, reply, range, fill);
        },
        window);
}

bool CReportOptionDlg::RunMessageStatistics()
{
    CWaitCursor wait;
    const ReportWindow window{QStringLiteral("MessageInfo.rpt"), QStringLiteral("Mailbox Message Statistics"), 120,
                              200};
    QString reply;
    // No date range: the reply is stored as the server gives it.
    if (!request(window, QStringLiteral("Tcl_MailboxMessageStatReportNoASR %1 {-1}").arg(TclWord(mailboxList())),
                 reply))
        return false;
    return storeAndShow(
        [&](ReportFill &fill) {
            return CStatisticsRecords::MessageStatistics(*m_mailboxMessage, reply, fill);
        },
        window);
}

bool CReportOptionDlg::RunMailboxUsage()
{
    CWaitCursor wait;
    const ReportWindow window{QStringLiteral("MailboxUsage.rpt"), QStringLiteral("Mailbox Usage Summary"), 130, 220};
    ReportDateRange range = CReportDate::Range(m_strMailboxUsageFrom, m_strMailboxUsageTo, m_now());
    QString reply;
    if (!requestDated(window, QStringLiteral("Tcl_MailboxStatistics %1 {-1}").arg(TclWord(mailboxList())), range,
                      reply))
        return false;
    return storeAndShow(
        [&](ReportFill &fill) {
            return CStatisticsRecords::MailboxUsage(*m_mailboxUsage, reply, range, fill);
        },
        window);
}

bool CReportOptionDlg::RunSystemInformation()
{
    CWaitCursor wait;
    const ReportWindow window{QStringLiteral("SystemInfo.rpt"), QStringLiteral("System Information"), 140, 240};
    QString system;
    QString lists;
    QString amis;
    QString boxes;
    // The four requests go in turn and stop at the first that fails, so nothing is stored unless
    // all four replied.
    if (!request(window, QStringLiteral("Tcl_SystemInfoReport"), system) ||
        !request(window, QStringLiteral("Tcl_UAPropertiesReport {2147483646} {0 999999999} {Mailbox}"), lists) ||
        !request(window, QStringLiteral("Tcl_UAPropertiesReport {2147483644} {0 999999999} {Mailbox}"), amis) ||
        !request(window, QStringLiteral("Tcl_MailboxInfoReportNoASR {-1} {-1}"), boxes))
        return false;
    return storeAndShow(
        [&](ReportFill &fill) {
            return CStatisticsRecords::SystemInformation(*m_systemInfo, system, lists, amis, boxes, fill);
        },
        window);
}
