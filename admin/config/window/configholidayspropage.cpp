// See configholidayspropage.h. The picker is a date edit with a calendar
// drop-down; a day clicked in the calendar is an add request, while a date
// typed or stepped in the edit only moves the grid to its year.
#include "admin/config/window/configholidayspropage.h"

#include "admin/config/depot/configdepot.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/msgbox/msgbox.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Day and month names in the picker, in the grid rows and in the "Today" header use this fixed US
// English locale whatever the system locale is, so a holiday reads the same on every machine.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

} // namespace

CConfigHolidaysPropPage::CConfigHolidaysPropPage()
    : CConfigPropPage(IDD, QStringLiteral("Holidays"), CConfigPropSheet::ID_CONFIG_HOLIDAYS)
{
    // One column, no edit triggers and whole-row selection make the grid a list to choose from.
    // Every change goes through the Add and Remove buttons.
    m_grid = SetDlgCtrlID(new CSpreadSheetEx(1, this), IDC_HOLIDAY_GRID);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumSize(300, 300);

    auto *frame =
        SetDlgCtrlID(new QGroupBox(QStringLiteral("Add or Remove Holidays"), this), IDC_HOLIDAY_FRAME);
    m_picker = SetDlgCtrlID(new QDateEdit(frame), IDC_HOLIDAY_PICKER);
    m_picker->setObjectName(QStringLiteral("DateTime"));
    m_picker->setCalendarPopup(true);
    m_picker->setDisplayFormat(QStringLiteral("dddd, MMMM d, yyyy"));
    m_picker->setLocale(kEnglish);
    // The picker accepts a wider span than isValidDate does. A date between this range and the
    // valid years can be picked; checkRange then shows the warning and syncWithPicker disables
    // both buttons.
    m_picker->setDateRange(QDate(1900, 1, 1), QDate(2100, 12, 31));
    m_add = SetDlgCtrlID(new QPushButton(QStringLiteral("Add"), frame), IDC_HOLIDAY_ADD);
    m_remove = SetDlgCtrlID(new QPushButton(QStringLiteral("Remove"), frame), IDC_HOLIDAY_REMOVE);
    m_rangeWarning =
        SetDlgCtrlID(new QLabel(QStringLiteral("The selected date is not within the valid range. You can "
                                               "add new holiday in or within 1970 and 2037."),
                                frame),
                     IDC_HOLIDAY_RANGE_WARNING);
    m_rangeWarning->setWordWrap(true);
    m_rangeWarning->setStyleSheet(QStringLiteral("color: #a00000;"));
    m_rangeWarning->hide();

    auto *frameLayout = new QGridLayout(frame);
    frameLayout->addWidget(m_picker, 0, 0, 1, 2);
    frameLayout->addWidget(m_add, 1, 0);
    frameLayout->addWidget(m_remove, 1, 1);
    frameLayout->addWidget(m_rangeWarning, 2, 0, 1, 2);
    frameLayout->setRowStretch(3, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 3);
    layout->addWidget(frame, 2);

    // A date typed or stepped in the edit reaches only pickerDateChanged. That moves the grid to
    // the date's year and resyncs the buttons, but it never adds a holiday.
    connect(m_picker, &QDateEdit::dateChanged, this, &CConfigHolidaysPropPage::pickerDateChanged);
    // A day picked in the calendar (clicked, or Enter on it) is an add
    // request; queued, so that the edit takes the day before the add reads it.
    connect(m_picker->calendarWidget(), &QCalendarWidget::clicked, this, &CConfigHolidaysPropPage::addHoliday,
            Qt::QueuedConnection);
    connect(m_picker->calendarWidget(), &QCalendarWidget::activated, this,
            &CConfigHolidaysPropPage::addHoliday, Qt::QueuedConnection);
    // A click and a keyboard move both end in rowChosen, so the picker follows the chosen row
    // either way.
    connect(m_grid, &CSpreadSheet::Click, this, [this](int, int row) { rowChosen(row); });
    connect(m_grid, &CSpreadSheet::LeaveCell, this,
            [this](int, int, int, int newRow, bool *) { rowChosen(newRow); });
}

bool CConfigHolidaysPropPage::isValidDate(const QDate &date)
{
    // Both ends are inclusive. A null or invalid QDate fails before any year is compared.
    return date.isValid() && date.year() >= HolidayText::FirstValidYear &&
           date.year() <= HolidayText::LastValidYear;
}

void CConfigHolidaysPropPage::LoadFromDepot()
{
    m_serverText = Depot()->m_holidays;
    // A site may list many thousand holidays.
    struct Read {
        CHolidayList fixed;
        CHolidayList yearly;
        bool readable = false;
        QList<CUnreadable> unreadableWords;
    };
    // The parse runs on a copy of the text, so the work touches nothing of the page while it runs.
    Read read = MadeOffInterface<Read>(tr("holidays"), [text = m_serverText] {
        Read made;
        QStringList unreadable;
        HolidayText::Parse(text, made.fixed, made.yearly, unreadable);
        // Single words are looked for only when the whole text splits as a list. A text that does
        // not split marks the whole list unreadable below, and Add and Remove then refuse.
        made.readable = HolidayText::IsReadable(text);
        if (made.readable)
            made.unreadableWords = HolidayText::UnreadableWords(text);
        return made;
    });
    m_fixed = std::move(read.fixed);
    m_yearly = std::move(read.yearly);
    // This is taken before the modified flag is cleared, so DiffersFromDepot is false right after
    // a load.
    noteDepotHolidays();
    SetUnreadableList(read.readable ? QString() : QStringLiteral("holidays"), m_serverText);
    // Words that are no date are kept as the server holds them, and said:
    // the first, and how many more there are.
    SetUnreadableEntries(QStringLiteral("holidays"), read.unreadableWords);
    markModified(false);
    // Before OnInitDialog the grid is not filled here; OnInitDialog fills it itself once the page
    // exists.
    if (m_initialised) {
        refreshGrid();
        syncWithPicker();
    }
}

void CConfigHolidaysPropPage::SaveToDepot()
{
    // A page that was never shown writes nothing, so the depot's text stays exactly as it was
    // loaded.
    if (!m_initialised)
        return;
    // The text is formatted from the server's text together with copies of both lists, so holidays
    // that were not changed keep the spelling the server gave them.
    Depot()->m_holidays = PreparedOffInterface<QString>(
        tr("holidays"), [text = m_serverText, fixed = m_fixed, yearly = m_yearly] {
            return HolidayText::FormatKeeping(text, fixed, yearly);
        });
    noteDepotHolidays();
    markModified(false);
    focusOn(m_grid);
}

bool CConfigHolidaysPropPage::DiffersFromDepot() const
{
    // This compares the item lists rather than formatted text, so no text has to be written again
    // on the interface thread. It is always false before the page is shown.
    return m_initialised && (m_fixed.Items() != m_depotFixed || m_yearly.Items() != m_depotYearly);
}

void CConfigHolidaysPropPage::noteDepotHolidays()
{
    m_depotFixed = m_fixed.Items();
    m_depotYearly = m_yearly.Items();
}

void CConfigHolidaysPropPage::markModified(bool modified)
{
    if (!m_quietEdits)
        SetModified(modified);
}

void CConfigHolidaysPropPage::focusOn(QWidget *widget)
{
    if (!m_quietEdits)
        widget->setFocus();
}

bool CConfigHolidaysPropPage::OnInitDialog()
{
    CConfigPropPage::OnInitDialog();
    // Today's date is taken once here; checkToday later notices when the day has moved on.
    m_today = QDate::currentDate();
    m_shownYear = m_today.year();
    m_grid->SetMaxCols(1);
    m_grid->SetColWidth(1, m_grid->GetColWidth(1) * 2);
    // The header is twice its natural height because row 0 of column 1 carries two lines, "Today"
    // and the date.
    m_grid->horizontalHeader()->setMinimumHeight(2 * m_grid->horizontalHeader()->sizeHint().height());
    {
        // Signals are blocked so the first date does not reach pickerDateChanged; the grid is
        // filled once below, after m_initialised is set.
        const QSignalBlocker quiet(m_picker);
        m_picker->setDate(m_today);
    }
    m_rangeWarning->hide();
    m_initialised = true;
    refreshGrid();
    syncWithPicker();
    return true;
}

bool CConfigHolidaysPropPage::OnCommand(int id)
{
    if (id == IDC_HOLIDAY_ADD) {
        addHoliday();
        return true;
    }
    if (id == IDC_HOLIDAY_REMOVE) {
        removeHoliday();
        return true;
    }
    return CConfigPropPage::OnCommand(id);
}

bool CConfigHolidaysPropPage::checkRange(const QDate &date)
{
    const bool valid = isValidDate(date);
    // As a side effect the warning shows for an out-of-range date and hides for a valid one.
    m_rangeWarning->setVisible(!valid);
    return valid;
}

QString CConfigHolidaysPropPage::rowText(HolidayRecord holiday) const
{
    // A row shows the holiday in the year the grid shows. Example: a yearly 2/29 with shown year
    // 2023 makes no valid QDate, so the row reads "February 29, 2023+".
    const QDate date(m_shownYear, holiday.Month(), holiday.Day());
    // A day the year does not have (2/30) is still shown as the server keeps it.
    const QString text = date.isValid() ? kEnglish.toString(date, QStringLiteral("dddd, MMMM d, yyyy"))
                                        : QStringLiteral("%1 %2, %3")
                                              .arg(kEnglish.monthName(holiday.Month()))
                                              .arg(holiday.Day())
                                              .arg(m_shownYear);
    return holiday.IsYearly() ? text + QLatin1Char('+') : text;
}

void CConfigHolidaysPropPage::refreshGrid()
{
    if (!m_initialised)
        return;
    // m_shown is rebuilt from scratch: every yearly holiday first, then only the fixed holidays of
    // the shown year.
    m_shown.Clear();
    for (HolidayRecord holiday : m_yearly.Items())
        m_shown.Insert(holiday);
    for (HolidayRecord holiday : m_fixed.Items()) {
        // The break assumes m_fixed yields its items in rising year order: once a later year is
        // met, no fixed holiday of the shown year can follow.
        if (holiday.Year() > m_shownYear)
            break;
        if (holiday.Year() == m_shownYear)
            m_shown.Insert(holiday);
    }
    m_grid->SetMaxRowsForFill(m_shown.Count());
    m_grid->SetCol(1);
    m_grid->SetRow(0);
    m_grid->SetText(QStringLiteral("Today\n") +
                    kEnglish.toString(m_today, QStringLiteral("dddd, MMMM dd, yyyy")));
    // Grid row r (counted from 1) shows m_shown.At(r - 1), and each filled cell is locked.
    FillGridInSlices(m_grid, m_shown.Count(), [this](int row) {
        m_grid->SetCol(1);
        m_grid->SetRow(row);
        m_grid->SetText(rowText(m_shown.At(row - 1)));
        m_grid->SetLock(true);
    });
}

void CConfigHolidaysPropPage::syncWithPicker()
{
    const QDate date = m_picker->date();
    if (!checkRange(date)) {
        m_add->setEnabled(false);
        m_remove->setEnabled(false);
        m_grid->clearSelection();
        return;
    }
    // A yearly holiday (year 0) on the same day and month wins over a fixed holiday of the date's
    // year.
    int row = m_shown.IndexOf(HolidayRecord::Make(date.day(), date.month(), 0));
    if (row < 0)
        row = m_shown.IndexOf(HolidayRecord::Make(date.day(), date.month(), date.year()));
    if (row < 0) {
        // A date that is not in the list can be added only while the list is readable.
        m_add->setEnabled(!IsListUnreadable());
        m_remove->setEnabled(false);
        m_grid->clearSelection();
        return;
    }
    m_remove->setEnabled(true);
    m_add->setEnabled(false);
    m_grid->selectRow(row);
    m_selected = m_shown.At(row);
}

void CConfigHolidaysPropPage::pickerDateChanged(const QDate &date)
{
    if (!m_initialised)
        return;
    // An invalid date keeps the year that is shown. Only a change to another valid year rebuilds
    // the grid.
    if (isValidDate(date) && date.year() != m_shownYear) {
        m_shownYear = date.year();
        refreshGrid();
    }
    syncWithPicker();
}

void CConfigHolidaysPropPage::checkToday(bool &changed)
{
    // When the day has rolled over since the last look, `changed` is set so that the caller
    // refreshes the header's "Today" text.
    const QDate today = QDate::currentDate();
    if (today != m_today) {
        m_today = today;
        changed = true;
    }
}

void CConfigHolidaysPropPage::addHoliday()
{
    const QDate date = m_picker->date();
    focusOn(m_picker);
    if (IsListUnreadable())
        return TellListUnreadable();
    if (!isValidDate(date))
        return;
    bool changed = false;
    // Yes stores a yearly holiday with year 0; No stores a fixed holiday of the picked year.
    // Insert returns false for a holiday already held, and then the grid is refreshed only on a
    // new day. The page is marked modified either way.
    const int answer = AfxMessageBox(
        QStringLiteral(
            "Do you want to set this date automatically for every year? If you press Yes, the selected "
            "day will be set as repeated holiday in every year. If you press No, the selected day will be "
            "set as a fixed-date holiday effective only in the selected year. Press Cancel if you don't "
            "want to add new holiday."),
        MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return;
    if (answer == IDYES) {
        changed = m_yearly.Insert(HolidayRecord::Make(date.day(), date.month(), 0));
    } else {
        // The grid moves to the picked year so that the fixed holiday just added is among its
        // rows.
        m_shownYear = date.year();
        changed = m_fixed.Insert(HolidayRecord::Make(date.day(), date.month(), date.year()));
    }
    checkToday(changed);
    if (changed) {
        refreshGrid();
        syncWithPicker();
    }
    markModified(true);
}

void CConfigHolidaysPropPage::removeHoliday()
{
    const QDate date = m_picker->date();
    focusOn(m_picker);
    if (IsListUnreadable())
        return TellListUnreadable();
    // The wording follows the last chosen row (m_selected), while what is removed below follows
    // the picker's date.
    const QString question =
        m_selected.IsYearly()
            ? QStringLiteral(
                  "The selected holiday is a repeated holiday in every year. Are you sure you want to "
                  "remove the selected holiday?")
            : QStringLiteral("Are you sure you want to remove the selected fixed-date holiday?");
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (isValidDate(date)) {
        // A yearly holiday and a fixed holiday on the picked date are both removed. The grid moves
        // to the date's year only when a fixed holiday went.
        m_yearly.Remove(HolidayRecord::Make(date.day(), date.month(), 0));
        if (m_fixed.Remove(HolidayRecord::Make(date.day(), date.month(), date.year())))
            m_shownYear = date.year();
    }
    // The grid is always refreshed after a confirmed removal, whether or not anything was removed.
    bool changed = true;
    checkToday(changed);
    refreshGrid();
    syncWithPicker();
    markModified(true);
    focusOn(m_grid);
}

void CConfigHolidaysPropPage::rowChosen(int row)
{
    // Row 0 (the header) stands for the grid's current row. currentRow() counts from 0, so one is
    // added to reach the grid's rows counted from 1.
    if (row == 0)
        row = m_grid->currentRow() + 1;
    if (row < 0)
        return;
    if (row >= 1 && row <= m_shown.Count()) {
        const HolidayRecord holiday = m_shown.At(row - 1);
        const QDate date(m_shownYear, holiday.Month(), holiday.Day());
        // A day the shown year lacks leaves the picker where it was, but the holiday is still
        // selected. The picker is set with signals blocked so pickerDateChanged does not resync
        // over the choice.
        if (date.isValid()) {
            const QSignalBlocker quiet(m_picker);
            m_picker->setDate(date);
        }
        m_selected = holiday;
        m_add->setEnabled(false);
        m_remove->setEnabled(true);
        m_rangeWarning->hide();
        return;
    }
    // A row past the list selects no holiday: Add follows whether the list is readable, and Remove
    // is off.
    m_add->setEnabled(!IsListUnreadable());
    m_remove->setEnabled(false);
}
