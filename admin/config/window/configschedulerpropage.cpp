// The Scheduler page; see configschedulerpropage.h.
//
// The page keeps its own copy of the depot's job records. Row r of the
// action grid is record r - 1: records of removed jobs are kept after all
// others, out of the grid, until the write-back removes them from the
// server. The controls beside the grid always show one record (m_shown);
// every edit of them changes that record's schedule text and marks it
// changed.
#include "admin/config/window/configschedulerpropage.h"

#include "admin/config/depot/configdepot.h"
#include "admin/config/controls/configgridcell.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/config/controls/dayselector.h"
#include "admin/config/records/jobschedule.h"
#include "admin/res/adminstrings.h"
#include "admin/widgets/spreadsheetex.h"
#include "admin/session/offinterfacework.h"
#include "admin/session/zltexception.h"
#include "platform/msgbox/msgbox.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Each combo list is one tab-separated string, and the grids report the entry's index. The entry
// order here must therefore match StartChoice, ModeChoice and what CJobSchedule::UnitAt and
// UnitIndex map for the units.
const QString kStartChoices = QStringLiteral("One time only\tRepeat");
const QString kUnitChoices = QStringLiteral("minute\thour\tday\tweek\tmonth\tyear");
const QString kModeChoices = QStringLiteral("day of month\tactive day in month");
// The chosen index plus one is stored as the Occurrence field, so "1st" is stored as 1 and "last"
// as 5.
const QString kOccurrenceChoices = QStringLiteral("1st\t2nd\t3rd\t4th\tlast");
const QString kRangeWarning = QStringLiteral(
    "The selected date is not within the valid range. You can schedule a date in or within 1970 and 2037.");
const QString kRemoveQuestion = QStringLiteral(
    "If you remove the selected Action from the list, it remains in effect in the server until you apply your "
    "configuration changes by pressing the Apply or OK buttons.\nDo you want to remove the selected Action?");
const QString kNoJobScheduled = QStringLiteral("No job scheduled");
const QString kEmptyAction = QStringLiteral(
    "Empty Scheduled Action is invalid. Try to enter a valid action after closing this message box.");
// %1 is replaced by the text exactly as it was typed, so the message echoes the rejected input.
const QString kInvalidTime = QStringLiteral("Invalid start time '%1'. Enter the time of day as six digits HHMMSS "
                                            "after closing this message box.");
const QString kInvalidInterval = QStringLiteral("The valid range for the repeat interval is 1-255.");
// Hours 00 to 23, minutes and seconds, with no separators: 14:30:05 is shown and read as "143005".
const QString kTimeFormat = QStringLiteral("HHmmss");

// These values are the combo indices of kStartChoices and kModeChoices, not schedule field values.
enum StartChoice { OneTimeOnly = 0, Repeat = 1 };
enum ModeChoice { DayOfMonthMode = 0, OccurrenceMode = 1 };

// "1st" to "31st" and "last": the day of the month, index + 1 (last = 32).
QString dayChoices()
{
    // The index in the joined list is the day minus one, so the stored DayOfMonth is the index
    // plus one.
    QStringList days;
    for (int day = 1; day <= 31; ++day) {
        // The tens digit keeps 11, 12 and 13 on "th". For example, 21 has tens 2 and ends in 1,
        // giving "21st", while 11 has tens 1 and gives "11th".
        const int tens = day % 100 / 10;
        const char *suffix = "th";
        if (tens != 1 && day % 10 == 1)
            suffix = "st";
        else if (tens != 1 && day % 10 == 2)
            suffix = "nd";
        else if (tens != 1 && day % 10 == 3)
            suffix = "rd";
        days.append(QString::number(day) + QLatin1String(suffix));
    }
    // "last" sits at index 31, so choosing it stores DayOfMonth 32.
    days.append(QStringLiteral("last"));
    return days.join(u'\t');
}

// The jobs as one holder alone keeps them, made off the interface thread:
// the page's edits and the write-back's new ids then never copy many
// thousand records shared between the page and the depot on it.
QList<CConfigJob> unsharedCopy(QList<CConfigJob> jobs)
{
    // When the list's data is shared, detach makes this list its own copy. That copying happens
    // here, inside the off-interface work, rather than on the first later write.
    jobs.detach();
    return jobs;
}

// This name labels the list's unreadable entries for the base page and in messages.
constexpr char kJobsVariable[] = "Scheduled_Action_list";

// How a message names the job of row `row`.
QString jobEntryName(int row)
{
    // Rows are 1-based: row 3 gives "Scheduled_Action_list entry 3", and removeJob passes m_shown
    // + 1.
    return QStringLiteral("%1 entry %2").arg(QLatin1String(kJobsVariable)).arg(row);
}

bool isMonthlyUnit(int unit)
{
    // Both the month unit and the year unit show the monthly grid with its day or occurrence
    // choice.
    return unit == CJobSchedule::MonthUnit || unit == CJobSchedule::Year;
}

// A grid of one row: a label cell and two value cells, no headings.
CSpreadSheetEx *oneRowGrid(QWidget *parent, int id, const QString &label)
{
    // Column 0 gets zero width, so the label in column 1 leads. The label cell is locked and
    // styled as a heading, and the fixed height holds exactly one row plus the frame, so there are
    // no scroll bars.
    auto *grid = SetDlgCtrlID(new CSpreadSheetEx(3, parent), id);
    grid->SetMaxRows(1);
    grid->horizontalHeader()->hide();
    grid->SetColWidth(0, 0);
    grid->SetColWidth(CConfigSchedulerPropPage::LabelColumn, 11);
    grid->SetColWidth(CConfigSchedulerPropPage::ValueColumn, 14);
    grid->SetColWidth(CConfigSchedulerPropPage::ChoiceColumn, 16);
    grid->SetScrollBars(CSpreadSheet::ScrollBarsNone);
    grid->SetCol(CConfigSchedulerPropPage::LabelColumn);
    grid->SetRow(1);
    grid->SetText(label);
    grid->SetLock(true);
    grid->SetHeadingStyle(true);
    grid->setFixedHeight(grid->rowHeight(0) + 2 * grid->frameWidth());
    grid->setMinimumWidth(300);
    return grid;
}

} // namespace

// Every control is parented to the page, so Qt deletes them with it. The ids given by SetDlgCtrlID
// are the ones OnCommand switches on.
CConfigSchedulerPropPage::CConfigSchedulerPropPage()
    : CConfigPropPage(IDD, tr("Scheduler"), CConfigPropSheet::ID_CONFIG_SCHEDULER),
      m_actionGrid(SetDlgCtrlID(new CSpreadSheetEx(1, this), IDC_ACTION_GRID)),
      m_startGrid(oneRowGrid(this, IDC_START_GRID, tr("Start at"))),
      m_repeatGrid(oneRowGrid(this, IDC_REPEAT_GRID, tr("Every"))),
      m_monthlyGrid(oneRowGrid(this, IDC_MONTHLY_GRID, tr("On the"))),
      m_rangeWarning(SetDlgCtrlID(new QLabel(kRangeWarning, this), IDC_RANGE_WARNING)),
      m_startDate(SetDlgCtrlID(new QDateEdit(this), IDC_START_DATE)),
      m_days(SetDlgCtrlID(new CDaySelector(this), IDC_DAYS)),
      m_nextRun(SetDlgCtrlID(new QLineEdit(this), IDC_NEXT_RUN)),
      m_add(SetDlgCtrlID(new QPushButton(tr("Add"), this), IDC_ADD)),
      m_remove(SetDlgCtrlID(new QPushButton(tr("Remove"), this), IDC_REMOVE))
{
    // Only layout and connections are made here; the grids' combo lists are filled in
    // OnInitDialog.
    buildControls();
}

CConfigSchedulerPropPage::~CConfigSchedulerPropPage()
{
    // The jobs are handed to Release rather than left for the member's destructor.
    COffInterfaceWork::Release(std::move(m_jobs));
}

void CConfigSchedulerPropPage::buildControls()
{
    m_actionGrid->setMinimumWidth(220);
    m_rangeWarning->setWordWrap(true);
    m_rangeWarning->setStyleSheet(QStringLiteral("color: darkred"));
    m_rangeWarning->hide();
    m_startDate->setCalendarPopup(true);
    // The picker shows the date in the user's locale long format.
    m_startDate->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    m_nextRun->setReadOnly(true);

    // The holiday setting and the timetable are the server's business; the
    // page shows them as the dialog has them and changes nothing there.
    auto *holidays = new QGroupBox(tr("Holidays always:"), this);
    auto *holidayButtons = new QHBoxLayout(holidays);
    for (auto [id, text] : {std::pair{IDC_ACTIVE, "Active"}, {IDC_INACTIVE, "Inactive"}, {IDC_IGNORED, "Ignored"}}) {
        auto *button = SetDlgCtrlID(new QRadioButton(tr(text), holidays), id);
        button->setEnabled(false);
        holidayButtons->addWidget(button);
    }
    auto *timetable = SetDlgCtrlID(new QPushButton(tr("Timetable"), this), IDC_TIMETABLE);
    timetable->setEnabled(false);

    // Rows 0 to 7 hold the controls, and the stretch on row 8 keeps them at the top when the page
    // grows.
    auto *schedule = new QGridLayout;
    schedule->addWidget(new QLabel(tr("Effective from"), this), 0, 0);
    schedule->addWidget(m_startDate, 0, 1);
    schedule->addWidget(m_startGrid, 1, 0, 1, 2);
    schedule->addWidget(m_repeatGrid, 2, 0, 1, 2);
    schedule->addWidget(m_monthlyGrid, 3, 0, 1, 2);
    schedule->addWidget(new QLabel(tr("Active days:"), this), 4, 0);
    schedule->addWidget(m_days, 4, 1);
    schedule->addWidget(holidays, 5, 0, 1, 2);
    schedule->addWidget(m_rangeWarning, 6, 0, 1, 2);
    schedule->addWidget(new QLabel(tr("Next run:"), this), 7, 0);
    schedule->addWidget(m_nextRun, 7, 1);
    schedule->setRowStretch(8, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    buttons->addWidget(timetable);

    auto *left = new QVBoxLayout;
    left->addWidget(m_actionGrid);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(schedule);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // A click and a move of the cursor both go to onActionClicked with the new row. The shown job
    // therefore follows keyboard moves as well as clicks.
    connect(m_actionGrid, &CSpreadSheet::Change, this, &CConfigSchedulerPropPage::onActionChanged);
    connect(m_actionGrid, &CSpreadSheet::Click, this, &CConfigSchedulerPropPage::onActionClicked);
    connect(m_actionGrid, &CSpreadSheet::LeaveCell, this,
            [this](int, int, int, int newRow, bool *) { onActionClicked(1, newRow); });
    connect(m_startGrid, &CSpreadSheet::Change, this, &CConfigSchedulerPropPage::onStartChanged);
    connect(m_repeatGrid, &CSpreadSheet::Change, this, &CConfigSchedulerPropPage::onRepeatChanged);
    connect(m_monthlyGrid, &CSpreadSheet::Change, this, &CConfigSchedulerPropPage::onMonthlyChanged);
    // In each one-row grid, a click or cursor move onto the label column is turned away by
    // toLabelColumn.
    for (CSpreadSheetEx *grid : {m_startGrid, m_repeatGrid, m_monthlyGrid}) {
        connect(grid, &CSpreadSheet::Click, this, [this, grid](int col, int row) { toLabelColumn(grid, col, row); });
        connect(grid, &CSpreadSheet::LeaveCell, this,
                [this, grid](int, int, int newCol, int newRow, bool *) { toLabelColumn(grid, newCol, newRow); });
    }
    // dateChanged also fires when showSchedule sets the date; m_showing makes editSchedule ignore
    // that.
    connect(m_startDate, &QDateEdit::dateChanged, this, &CConfigSchedulerPropPage::onDateChanged);
    connect(m_days, &CDaySelector::Change, this, &CConfigSchedulerPropPage::onDaysChanged);
}

// --- the depot ------------------------------------------------------------------------

void CConfigSchedulerPropPage::LoadFromDepot()
{
    // No job at all, not even the new one an empty list offers: the list
    // is no Tcl list.
    SetUnreadableList(Depot()->m_jobs.isEmpty() ? QLatin1String(kJobsVariable) : QString(),
                      Depot()->m_scheduledActions);
    // Add is disabled while the list text could not be read; addJob checks this again before
    // adding.
    m_add->setEnabled(!IsListUnreadable());
    // The lambda captures the depot's list by value and detaches it off the interface thread. The
    // page's previous list is given to Release.
    COffInterfaceWork::Release(std::exchange(
        m_jobs, MadeOffInterface<QList<CConfigJob>>(tr("scheduled actions"),
                                                    [jobs = Depot()->m_jobs] { return unsharedCopy(jobs); })));
    // The unreadable entries are collected so the base page can report them under the list's name.
    QList<CUnreadable> unreadable;
    for (const CConfigJob &job : std::as_const(m_jobs))
        if (job.unreadableEntry)
            unreadable.append(*job.unreadableEntry);
    SetUnreadableEntries(QLatin1String(kJobsVariable), unreadable);
    // Only Changed is reset. Records in any other state, Deleted among them, keep it.
    for (CConfigJob &job : m_jobs)
        if (job.state == CConfigJob::Changed)
            job.state = CConfigJob::Unchanged;
    // The first record is shown, or none when the list is empty.
    m_shown = m_jobs.isEmpty() ? -1 : 0;
    SetModified(false);
    // Before OnInitDialog the grids are not set up. OnInitDialog refreshes and shows the job
    // itself once they are.
    if (m_initialised) {
        refreshActionList();
        showJob(m_shown);
    }
}

void CConfigSchedulerPropPage::SaveToDepot()
{
    // A page that was never opened has made no edits, so the depot's jobs are left as they are.
    if (!m_initialised)
        return;
    // The depot gets its own detached copy, so later edits on the page do not reach it before the
    // next save. The depot's previous list goes to Release.
    COffInterfaceWork::Release(std::exchange(
        Depot()->m_jobs, PreparedOffInterface<QList<CConfigJob>>(tr("scheduled actions"),
                                                                 [jobs = m_jobs] { return unsharedCopy(jobs); })));
    // The count includes removed records, since m_jobs keeps them until the write-back.
    Depot()->m_jobCount = int(m_jobs.size());
    SetModified(false);
}

void CConfigSchedulerPropPage::AfterWriteBack()
{
    if (!m_initialised)
        return;
    // A successful reload is followed by LoadFromDepot. This clears Changed marks and shows the
    // first job again.
    try {
        Depot()->ReloadJobs();
    } catch (const CZltException &) {
        // Not read again (a cancelled wait): the page goes on from the jobs
        // as the write-back left them, so that what went is not sent again
        // and what failed is tried again.
        takeWrittenJobs();
        // The exception is rethrown only after the page holds the written jobs, so the caller
        // still learns of the failure.
        throw;
    }
    LoadFromDepot();
}

void CConfigSchedulerPropPage::takeWrittenJobs()
{
    // The page takes the depot's list as it stands, without a detached copy, and releases its own.
    // The shown job returns to the first.
    COffInterfaceWork::Release(std::exchange(m_jobs, Depot()->m_jobs));
    m_shown = m_jobs.isEmpty() ? -1 : 0;
    refreshActionList();
    showJob(m_shown);
}

bool CConfigSchedulerPropPage::OnInitDialog()
{
    CConfigPropPage::OnInitDialog();
    // The action column is made twice its default width.
    m_actionGrid->SetColWidth(1, m_actionGrid->GetColWidth(1) * 2);
    // Row 0 is the heading row; jobs start at row 1.
    SetGridCellText(m_actionGrid, 1, 0, tr("Scheduled Action"));
    setChoice(m_startGrid, kStartChoices, OneTimeOnly);
    // The unit cell stays empty (-1) until a job's schedule is shown.
    setChoice(m_repeatGrid, kUnitChoices, -1);
    setChoice(m_monthlyGrid, kModeChoices, DayOfMonthMode);
    // This is set before fitColumns, refreshActionList and showJob, all of which return early
    // without it.
    m_initialised = true;
    fitColumns();
    refreshActionList();
    showJob(m_shown);
    return true;
}

void CConfigSchedulerPropPage::resizeEvent(QResizeEvent *event)
{
    CConfigPropPage::resizeEvent(event);
    fitColumns();
}

// The last column of each grid takes the width the others leave.
void CConfigSchedulerPropPage::fitColumns()
{
    if (!m_initialised)
        return;
    m_actionGrid->SizeColumns(1, true);
    // Only the listed rows are counted; removed records have no rows.
    m_actionGrid->RestoreColumnWidthForFill(listedCount());
    for (CSpreadSheetEx *grid : {m_startGrid, m_repeatGrid, m_monthlyGrid}) {
        grid->SizeColumns(ChoiceColumn, true);
        grid->RestoreColumnWidth(1);
    }
}

// The jobs the action grid lists: all but the removed ones, which follow
// them.
int CConfigSchedulerPropPage::listedCount() const
{
    // The count relies on removed records following all the others, which refreshActionList
    // ensures. For example, states Unchanged, Changed, Deleted, Deleted give 2.
    int listed = 0;
    while (listed < m_jobs.size() && m_jobs[listed].state != CConfigJob::Deleted)
        ++listed;
    return listed;
}

bool CConfigSchedulerPropPage::OnCommand(int id)
{
    // The ids come from the buttons' SetDlgCtrlID; any other id goes to the base page.
    switch (id) {
    case IDC_ADD:
        addJob();
        return true;
    case IDC_REMOVE:
        removeJob();
        return true;
    default:
        return CConfigPropPage::OnCommand(id);
    }
}

// --- showing ---------------------------------------------------------------------------

void CConfigSchedulerPropPage::refreshActionList()
{
    if (!m_initialised)
        return;
    // Removed jobs go after all others, each group in its order, moved
    // in place: a site may keep many thousand.
    const auto kept = [](const CConfigJob &job) { return job.state != CConfigJob::Deleted; };
    // The shown index is recomputed before the partition so it follows the same record. With
    // states U, D, C, D and m_shown 2 (C), one kept record lies before it, so it becomes 1. With
    // m_shown 1 (D), it becomes 2 kept + (1 - 1) = 2, where that D lands.
    if (!std::is_partitioned(m_jobs.cbegin(), m_jobs.cend(), kept)) {
        if (m_shown >= 0 && m_shown < m_jobs.size()) {
            const auto shown = m_jobs.cbegin() + m_shown;
            const auto keptBefore = std::count_if(m_jobs.cbegin(), shown, kept);
            m_shown = int(kept(*shown) ? keptBefore
                                       : std::count_if(m_jobs.cbegin(), m_jobs.cend(), kept) + (m_shown - keptBefore));
        }
        std::stable_partition(m_jobs.begin(), m_jobs.end(), kept);
    }

    // Row r of the grid shows m_jobs[r - 1] for r from 1 to listed.
    const int listed = listedCount();
    m_actionGrid->RestoreColumnWidthForFill(listed);
    // A site may keep many thousand jobs.
    FillGridInSlices(m_actionGrid, listed, [this](int row) {
        const CConfigJob &job = m_jobs.at(row - 1);
        // An entry that is no list shows as the server holds it.
        SetGridCellText(m_actionGrid, 1, row,
                        job.unreadableEntry ? UnreadableCellText(job.unreadableEntry->Text()) : job.action);
        // A schedule the page cannot read is not scheduled again from here.
        m_actionGrid->SetLock(job.unreadableEntry || !CJobSchedule(job.schedule).IsReadable());
    });
    // Remove is available only while at least one job is listed.
    m_remove->setEnabled(listed > 0);
    // A shown index past the listed jobs, such as one that moved onto a removed record, is clamped
    // to the last listed job. It becomes -1 when none is listed.
    if (m_shown >= listed)
        m_shown = listed > 0 ? listed - 1 : -1;
    const CConfigJob *job = shownJob();
    // The next-run box follows the possibly moved shown record.
    m_nextRun->setText(job ? job->nextRun : QString());
}

CConfigJob *CConfigSchedulerPropPage::shownJob()
{
    // A removed record counts as no record, so the schedule controls never edit it.
    if (m_shown < 0 || m_shown >= m_jobs.size() || m_jobs[m_shown].state == CConfigJob::Deleted)
        return nullptr;
    return &m_jobs[m_shown];
}

void CConfigSchedulerPropPage::showJob(int index)
{
    // The index is stored even when no record is there, so m_shown can be -1 or out of range and
    // shownJob guards it.
    m_shown = index;
    CConfigJob *job = shownJob();
    // Setting the picker, grids and day selector fires their signals. With m_showing true until
    // return, editSchedule ignores them.
    const QScopedValueRollback showing(m_showing, true);
    m_rangeWarning->hide();
    if (!job) {
        m_nextRun->clear();
        setScheduleControlsEnabled(false);
        return;
    }
    // A job the server has not scheduled yet has no next run to ask for,
    // and one that cannot be read no run the page could name.
    if (!job->id.isEmpty())
        Depot()->GetNextScheduledJob(job->nextRun, job->id);
    // Unreadable entries show nothing, and a job without a next run shows kNoJobScheduled.
    m_nextRun->setText(job->unreadableEntry ? QString() : job->nextRun.isEmpty() ? kNoJobScheduled : job->nextRun);
    const CJobSchedule schedule(job->schedule);
    // A schedule that cannot be read leaves the controls disabled, with the repeat and monthly
    // grids hidden.
    setScheduleControlsEnabled(schedule.IsReadable());
    if (schedule.IsReadable())
        showSchedule(schedule);
}

void CConfigSchedulerPropPage::setScheduleControlsEnabled(bool enabled)
{
    // The start grid stays visible when disabled; only the repeat and monthly grids are hidden.
    for (QWidget *control : std::initializer_list<QWidget *>{m_startDate, m_startGrid, m_repeatGrid, m_monthlyGrid, m_days})
        control->setEnabled(enabled);
    if (!enabled) {
        m_repeatGrid->hide();
        m_monthlyGrid->hide();
    }
}

void CConfigSchedulerPropPage::showSchedule(const CJobSchedule &schedule)
{
    m_days->SetValue(schedule.GetField(CJobSchedule::ActiveDays));
    const qint64 seconds = schedule.StartTime();
    // A start of 0 seconds shows the current date and time. Because m_showing is set, this
    // displayed value is not written into the schedule.
    const QDateTime start = seconds == 0 ? QDateTime::currentDateTime() : QDateTime::fromSecsSinceEpoch(seconds);
    m_startDate->setDate(start.date());
    SetGridCellText(m_startGrid, ValueColumn, 1, start.toString(kTimeFormat));
    const int unit = schedule.GetField(CJobSchedule::RepeatUnit);
    // Any unit other than OneTimeOnly selects Repeat in the start grid.
    setChoice(m_startGrid, kStartChoices, unit != CJobSchedule::OneTimeOnly ? Repeat : OneTimeOnly);
    showRepeat(schedule);
}

void CConfigSchedulerPropPage::showRepeat(const CJobSchedule &schedule)
{
    const int unit = schedule.GetField(CJobSchedule::RepeatUnit);
    // The repeat grid is shown only for repeating schedules, though its unit and interval are
    // filled either way.
    m_repeatGrid->setVisible(unit != CJobSchedule::OneTimeOnly);
    setChoice(m_repeatGrid, kUnitChoices, CJobSchedule::UnitIndex(unit));
    SetGridCellText(m_repeatGrid, ValueColumn, 1, QString::number(schedule.GetField(CJobSchedule::Interval)));
    const bool monthly = isMonthlyUnit(unit);
    // Columns fitted while the grid was hidden have no real width, so they are sized again on
    // showing.
    if (monthly && !m_monthlyGrid->isVisible()) {
        m_monthlyGrid->show();
        // Fitted while hidden, it takes its width now.
        m_monthlyGrid->SizeColumns(ChoiceColumn, true);
        m_monthlyGrid->RestoreColumnWidth(1);
    }
    m_monthlyGrid->setVisible(monthly);
    if (!monthly)
        return;
    // The value cell becomes a combo box whose list depends on the monthly mode.
    m_monthlyGrid->SetCol(ValueColumn);
    m_monthlyGrid->SetRow(1);
    m_monthlyGrid->SetCellType(CSpreadSheet::CellTypeComboBox);
    if (schedule.GetField(CJobSchedule::MonthlyMode) == CJobSchedule::OnDayOfMonth) {
        setChoice(m_monthlyGrid, kModeChoices, DayOfMonthMode);
        // setChoice left the cursor on the choice column, so the value column is selected again
        // before its list is set.
        m_monthlyGrid->SetCol(ValueColumn);
        m_monthlyGrid->SetTypeComboBoxList(dayChoices());
        // DayOfMonth 1 to 32 maps to index 0 to 31, for example 32 to "last".
        m_monthlyGrid->SetTypeComboBoxCurSel(schedule.GetField(CJobSchedule::DayOfMonth) - 1);
    } else {
        setChoice(m_monthlyGrid, kModeChoices, OccurrenceMode);
        m_monthlyGrid->SetCol(ValueColumn);
        m_monthlyGrid->SetTypeComboBoxList(kOccurrenceChoices);
        // Occurrence 1 to 5 maps to index 0 to 4 in kOccurrenceChoices.
        m_monthlyGrid->SetTypeComboBoxCurSel(schedule.GetField(CJobSchedule::Occurrence) - 1);
    }
}

// The choice cell (column 3) of a one-row grid; -1 empties it.
void CConfigSchedulerPropPage::setChoice(CSpreadSheetEx *grid, const QString &list, int index)
{
    // The grid's current cell is left at the choice column of row 1.
    grid->SetCol(ChoiceColumn);
    grid->SetRow(1);
    grid->SetCellType(CSpreadSheet::CellTypeComboBox);
    grid->SetTypeComboBoxList(list);
    // An index of -1 leaves the combo with no entry chosen.
    grid->SetTypeComboBoxCurSel(index);
}

int CConfigSchedulerPropPage::choice(CSpreadSheetEx *grid, int col) const
{
    // Though const, this moves the grid's current cell to column col of row 1. A negative result
    // means no entry is chosen.
    grid->SetCol(col);
    grid->SetRow(1);
    return grid->GetTypeComboBoxCurSel();
}

QTime CConfigSchedulerPropPage::startGridTime() const
{
    // A time of day not yet typed whole starts the day.
    const std::optional<QTime> typed =
        CJobSchedule::ParseTimeOfDay(GridCellText(m_startGrid, ValueColumn, 1));
    // When ParseTimeOfDay gives no time, 00:00:00 is used.
    return typed ? *typed : QTime(0, 0);
}

// --- edits ---------------------------------------------------------------------------------

template <class Edit> void CConfigSchedulerPropPage::editSchedule(Edit edit)
{
    CConfigJob *job = shownJob();
    // Signals fired while controls are being filled, and edits with no shown job, change nothing.
    if (m_showing || !job)
        return;
    CJobSchedule schedule(job->schedule);
    // The edit works on a copy. Returning false drops the copy, leaving the record's text and
    // state as they were.
    if (!schedule.IsReadable() || !edit(schedule))
        return;
    // Only an accepted edit writes the text back, marks the record Changed and marks the page
    // modified.
    job->schedule = schedule.Text();
    job->state = CConfigJob::Changed;
    SetModified(true);
}

// The start from the picker's date and the start grid's time of day.
bool CConfigSchedulerPropPage::restart(CJobSchedule &schedule)
{
    // SetStart reports whether the date lies in the range the server accepts, and the warning
    // label shows the result.
    const bool inRange = schedule.SetStart(QDateTime(m_startDate->date(), startGridTime()));
    m_rangeWarning->setVisible(!inRange);
    return inRange;
}

void CConfigSchedulerPropPage::onDateChanged()
{
    // A new date rejected as out of range leaves the stored schedule unchanged.
    editSchedule([this](CJobSchedule &schedule) { return restart(schedule); });
}

void CConfigSchedulerPropPage::onStartChanged(int col, int)
{
    editSchedule([this, col](CJobSchedule &schedule) {
        // An unparsable time shows a message and redraws the controls from the unchanged copy, so
        // the time cell shows the stored start again.
        if (col == ValueColumn) {
            const QString typed = GridCellText(m_startGrid, ValueColumn, 1);
            if (!CJobSchedule::ParseTimeOfDay(typed)) {
                AfxMessageBox(kInvalidTime.arg(typed));
                const QScopedValueRollback showing(m_showing, true);
                // The redraw runs with m_showing set, so its signals are not edits.
                showSchedule(schedule);
                return false;
            }
        } else if (col == ChoiceColumn) {
            const bool repeat = choice(m_startGrid) == Repeat;
            // Switching to Repeat starts with the minute unit; showRepeat then shows the repeat
            // grid for it.
            schedule.SetField(CJobSchedule::RepeatUnit, repeat ? CJobSchedule::Minute : CJobSchedule::OneTimeOnly);
            const QScopedValueRollback showing(m_showing, true);
            showRepeat(schedule);
        }
        // Both columns end by recomputing the start from the picker's date and the time cell.
        restart(schedule);
        return true;
    });
}

void CConfigSchedulerPropPage::onRepeatChanged(int col, int)
{
    editSchedule([this, col](CJobSchedule &schedule) {
        if (col == ValueColumn) {
            const std::optional<int> interval =
                CJobSchedule::ParseInterval(GridCellText(m_repeatGrid, ValueColumn, 1));
            // A rejected interval is answered with a message, and the stored interval is shown
            // again.
            if (!interval) {
                AfxMessageBox(kInvalidInterval);
                const QScopedValueRollback showing(m_showing, true);
                showRepeat(schedule);
                return false;
            }
            schedule.SetField(CJobSchedule::Interval, *interval);
            return true;
        }
        // Changes in the label column are not edits.
        if (col != ChoiceColumn)
            return false;
        const int index = choice(m_repeatGrid);
        // No unit chosen leaves the schedule as it is.
        if (index < 0)
            return false;
        schedule.SetField(CJobSchedule::RepeatUnit, CJobSchedule::UnitAt(index));
        const QScopedValueRollback showing(m_showing, true);
        // Picking month or year shows the monthly grid; other units hide it.
        showRepeat(schedule);
        return true;
    });
}

void CConfigSchedulerPropPage::onMonthlyChanged(int col, int)
{
    editSchedule([this, col](CJobSchedule &schedule) {
        // m_showing stays set for the whole edit, because showRepeat and m_days->SetValue fire
        // signals that must not count as edits.
        const QScopedValueRollback showing(m_showing, true);
        if (col == ValueColumn) {
            const int index = choice(m_monthlyGrid, ValueColumn);
            if (index < 0)
                return false;
            if (schedule.GetField(CJobSchedule::MonthlyMode) == CJobSchedule::OnDayOfMonth)
                schedule.SetField(CJobSchedule::DayOfMonth, index + 1);
            else
                schedule.SetField(CJobSchedule::Occurrence, index + 1);
            return true;
        }
        if (col != ChoiceColumn)
            return false;
        // Switching mode restarts at the first day or occurrence.
        if (choice(m_monthlyGrid) == OccurrenceMode) {
            schedule.SetField(CJobSchedule::MonthlyMode, CJobSchedule::OnOccurrence);
            schedule.SetField(CJobSchedule::Occurrence, 1);
        } else {
            schedule.SetField(CJobSchedule::MonthlyMode, CJobSchedule::OnDayOfMonth);
            schedule.SetField(CJobSchedule::DayOfMonth, 1);
            // In day-of-month mode every day is made active, and the selector is shown so.
            schedule.SetField(CJobSchedule::ActiveDays, CJobSchedule::kAllDays);
            m_days->SetValue(CJobSchedule::kAllDays);
        }
        showRepeat(schedule);
        return true;
    });
}

void CConfigSchedulerPropPage::onDaysChanged(int mask)
{
    editSchedule([mask](CJobSchedule &schedule) {
        schedule.SetField(CJobSchedule::ActiveDays, mask);
        return true;
    });
    // Focus moves to the repeat grid even when the edit was ignored.
    m_repeatGrid->setFocus(Qt::OtherFocusReason);
}

void CConfigSchedulerPropPage::onActionChanged(int col, int row)
{
    // Only the action column and rows that map to a record (1 to the record count) are taken.
    if (col != 1 || row < 1 || row > m_jobs.size())
        return;
    CConfigJob &job = m_jobs[row - 1];
    const QString text = GridCellText(m_actionGrid, 1, row);
    // A changed job is removed and scheduled again: without an action it
    // would only be removed.
    if (text.trimmed().isEmpty()) {
        AfxMessageBox(kEmptyAction);
        // The old action is put back in the cell, and the record stays unmarked.
        SetGridCellText(m_actionGrid, 1, row, job.action);
        return;
    }
    job.action = text;
    // The action is not part of the schedule text, so this edit bypasses editSchedule.
    job.state = CConfigJob::Changed;
    SetModified(true);
}

void CConfigSchedulerPropPage::onActionClicked(int, int row)
{
    // Row 0 is the heading, and the job already shown is not shown again, which spares a server
    // query for its next run.
    if (row >= 1 && row - 1 != m_shown)
        showJob(row - 1);
}

// The label cell of the one-row grids takes no input: the cursor goes to
// the grid's heading column.
void CConfigSchedulerPropPage::toLabelColumn(CSpreadSheetEx *grid, int col, int row)
{
    if (col == LabelColumn && row >= 1) {
        grid->setCurrentCell(-1, -1);
        grid->setFocus(Qt::OtherFocusReason);
    }
}

void CConfigSchedulerPropPage::addJob()
{
    // The base page explains that the list is unreadable, and nothing is added.
    if (IsListUnreadable())
        return TellListUnreadable();
    const std::optional<CJobSchedule> schedule =
        CJobSchedule::NewJob(QDateTime(QDate::currentDate(), startGridTime()));
    if (!schedule) {
        m_rangeWarning->show();
        return;
    }
    CConfigJob job;
    job.schedule = schedule->Text();
    // A new job has no id, so showJob asks the server for no next run until it has been written.
    job.state = CConfigJob::Changed;
    // Before the removed jobs, at the end of the list.
    const int at = listedCount();
    // Inserting at the listed count keeps removed records after all others.
    m_jobs.insert(at, job);
    m_shown = at;
    refreshActionList();
    showJob(at);
    // Grid rows are 1-based under the heading, so record at is row at + 1.
    PutGridCursor(m_actionGrid, 1, at + 1);
    SetModified(true);
}

void CConfigSchedulerPropPage::removeJob()
{
    CConfigJob *job = shownJob();
    if (!job)
        return;
    // Without its id the server could not be told which job to remove.
    if (job->unreadableEntry) {
        AfxMessageBox(UnreadableValueMessage(jobEntryName(m_shown + 1), job->unreadableEntry->Text(),
                                             job->unreadableEntry->Fault()),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (AfxMessageBox(kRemoveQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The record stays in m_jobs, marked Deleted, until the write-back removes it from the server.
    job->schedule.clear();
    job->state = CConfigJob::Deleted;
    const int row = m_shown;
    // The refresh moves the removed record after the listed jobs.
    refreshActionList();
    // The record now at the removed one's old index is shown. The cursor moves to it only when it
    // is a listed job.
    showJob(qMin(row, int(m_jobs.size()) - 1));
    if (CConfigJob *next = shownJob(); next)
        PutGridCursor(m_actionGrid, 1, m_shown + 1);
    SetModified(true);
}
