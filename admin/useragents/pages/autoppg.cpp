// The schedule page; see autoppg.h.
#include "admin/useragents/pages/autoppg.h"

#include "admin/tcl/tclword.h"
#include "admin/useragents/mailboxpps.h"
#include "admin/useragents/pages/pagestrings.h"
#include "admin/widgets/colorlistctrl.h"
#include "admin/widgets/daymaskctrl.h"
#include "platform/mfc/dataexchange.h"
#include "platform/msgbox/messagesofonekind.h"
#include "platform/msgbox/messagetext.h"
#include "platform/msgbox/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>

namespace {

// The controls of the selected record, enabled and disabled together.
// clang-format off
constexpr int kRecordControls[] = {
    CAutoPpg::IDC_EXTENSION, CAutoPpg::IDC_RINGS, CAutoPpg::IDC_GREETING, CAutoPpg::IDC_VOICE_MENU,
    CAutoPpg::IDC_COUNT, CAutoPpg::IDC_COUNT_SPIN, CAutoPpg::IDC_RINGS_SPIN, CAutoPpg::IDC_ENABLED,
    CAutoPpg::IDC_DND, CAutoPpg::IDC_CALL_SCREENING, CAutoPpg::IDC_HOLIDAYS_IGNORED, CAutoPpg::IDC_NEXT_CHANGE,
    CAutoPpg::IDC_UNIT, CAutoPpg::IDC_DAYS, CAutoPpg::IDC_DATE, CAutoPpg::IDC_TIME,
    CAutoPpg::IDC_HOLIDAYS_ACTIVE, CAutoPpg::IDC_HOLIDAYS_INACTIVE,
};
// clang-format on

// The edits whose change is no change of the schedule: the mailbox number,
// the list itself and the display of the next change.
constexpr int kIgnoredEdits[] = {1226, CAutoPpg::IDC_LIST, CAutoPpg::IDC_NEXT_CHANGE};

// Shown in the Event column in place of Next or Never for a record that could not be read, so such
// a row stands apart from enabled and disabled ones.
const char kUnreadableRow[] = "Kept";

} // namespace

// Builds the whole page in code: the record list, the Add and Delete buttons with the COS check
// box, then a grid of the selected record's fields. Controls get the IDC_ ids that GetDlgItem, the
// data exchange and WindowProc look them up by.
CAutoPpg::CAutoPpg(CMailboxPps &sheet, const CMailboxPageServices &services)
    : CMailboxPageBase(IDD, IDS_AUTO_PAGE, {}, sheet, services)
{
    m_list = SetDlgCtrlID(new CColorListCtrl(this), IDC_LIST);
    m_list->SetShowSelectionAlways(true);
    m_list->setMinimumHeight(150);
    Body()->addWidget(m_list, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SetDlgCtrlID(new QPushButton(QStringLiteral("&Add"), this), IDC_ADD));
    buttons->addWidget(SetDlgCtrlID(new QPushButton(QStringLiteral("&Delete"), this), IDC_DELETE));
    buttons->addSpacing(20);
    buttons->addWidget(
        MakeCheck(IDC_USE_COS, QStringLiteral("&Use COS/Default schedule entries for this User Agent")));
    buttons->addStretch(1);
    Body()->addLayout(buttons);

    QGridLayout *grid = AddGrid();
    grid->setHorizontalSpacing(10);
    // The date and time pickers are connected to dateOrTimeChanged rather than OnEditChange,
    // because a new date can raise the month-end question and must recompute the next change.
    m_datePicker = SetDlgCtrlID(new QDateEdit(this), IDC_DATE);
    m_datePicker->setCalendarPopup(true);
    m_datePicker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    m_datePicker->setDateRange(QDate(1998, 1, 1), QDate(2038, 1, 18));
    m_datePicker->setKeyboardTracking(false);
    m_datePicker->setMinimumWidth(130);
    m_timePicker = SetDlgCtrlID(new QTimeEdit(this), IDC_TIME);
    m_timePicker->setDisplayFormat(QStringLiteral("HH:mm"));
    m_timePicker->setKeyboardTracking(false);
    grid->addWidget(new QLabel(QStringLiteral("Change date:"), this), 0, 0);
    grid->addWidget(m_datePicker, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Change time:"), this), 0, 2);
    grid->addWidget(m_timePicker, 0, 3, Qt::AlignLeft);
    grid->addWidget(MakeCheck(IDC_ENABLED, QStringLiteral("Enabled")), 0, 4);

    grid->addWidget(new QLabel(QStringLiteral("and Every:"), this), 1, 0);
    auto *every = new QHBoxLayout;
    // The count's range, 0 to MaxCount, matches the range DoDataExchange checks when a record is
    // selected.
    every->addWidget(MakeSpinEdit(IDC_COUNT, IDC_COUNT_SPIN, 0, CAutoSchedRecord::MaxCount, 50));
    QComboBox *units = MakeCombo(IDC_UNIT, false);
    units->setMinimumWidth(90);
    every->addWidget(units);
    every->addStretch(1);
    grid->addLayout(every, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Next change:"), this), 1, 2);
    // Read-only: it shows the server's answer for the selected record, and kIgnoredEdits keeps its
    // changes from counting as edits.
    QLineEdit *next = MakeEdit(IDC_NEXT_CHANGE, 150);
    next->setReadOnly(true);
    grid->addWidget(next, 1, 3, 1, 2, Qt::AlignLeft);

    grid->addWidget(new QLabel(QStringLiteral("Days:"), this), 2, 0);
    m_dayCtrl = SetDlgCtrlID(new CDayMaskCtrl(this), IDC_DAYS);
    grid->addWidget(m_dayCtrl, 2, 1, 1, 4, Qt::AlignLeft);

    grid->addWidget(new QLabel(QStringLiteral("Holidays:"), this), 3, 0);
    auto *holidays = new QHBoxLayout;
    holidays->addWidget(MakeRadio(IDC_HOLIDAYS_IGNORED, QStringLiteral("Ignored")));
    holidays->addWidget(MakeRadio(IDC_HOLIDAYS_ACTIVE, QStringLiteral("Active")));
    holidays->addWidget(MakeRadio(IDC_HOLIDAYS_INACTIVE, QStringLiteral("Inactive")));
    holidays->addStretch(1);
    grid->addLayout(holidays, 3, 1, 1, 4);

    grid->addWidget(new QLabel(QStringLiteral("Extension:"), this), 4, 0);
    grid->addWidget(MakeEdit(IDC_EXTENSION, 120), 4, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Rings:"), this), 4, 2);
    grid->addWidget(MakeSpinEdit(IDC_RINGS, IDC_RINGS_SPIN, 1, 9, 40), 4, 3);
    QCheckBox *dnd = MakeCheck(IDC_DND, QStringLiteral("Do not disturb"));
    QCheckBox *screening = MakeCheck(IDC_CALL_SCREENING, QStringLiteral("Call screening"));
    // Greyed: the record leaves the setting as it is.
    dnd->setTristate(true);
    screening->setTristate(true);
    grid->addWidget(dnd, 5, 1);
    grid->addWidget(screening, 5, 3);
    grid->addWidget(new QLabel(QStringLiteral("Greeting:"), this), 6, 0);
    grid->addWidget(MakeEdit(IDC_GREETING, 120), 6, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Instructional greeting:"), this), 6, 2);
    grid->addWidget(MakeEdit(IDC_VOICE_MENU, 120), 6, 3, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(4, 1);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CAutoPpg::selectionChanged);
    // activated, unlike currentIndexChanged, fires only on a user's pick, so loading a record into
    // the combo box marks nothing as edited.
    connect(units, &QComboBox::activated, this, [this] { OnEditChange(IDC_UNIT); });
    connect(m_dayCtrl, &CDayMaskCtrl::MaskChanged, this, [this] { OnEditChange(IDC_DAYS); });
    connect(m_datePicker, &QDateEdit::dateChanged, this, &CAutoPpg::dateOrTimeChanged);
    connect(m_timePicker, &QTimeEdit::timeChanged, this, &CAutoPpg::dateOrTimeChanged);
}

CAutoPpg::~CAutoPpg() = default;

// February has 29 days whenever the year divides by four; the picker's range of 1998 to 2038 holds
// only one century year, divisible by 400, so there this agrees with the Gregorian calendar.
bool CAutoPpg::IsLastDayOfMonth(const QDate &date)
{
    switch (date.month()) {
    case 2:
        return date.day() == (date.year() % 4 == 0 ? 29 : 28);
    case 4:
    case 6:
    case 9:
    case 11:
        return date.day() == 30;
    default:
        return date.day() == 31;
    }
}

// The list columns are in the same order as the ten texts fillRow writes per row; a change to one
// must follow the other.
bool CAutoPpg::OnInitDialog()
{
    CMailboxPageBase::OnInitDialog();
    const struct {
        const char *heading;
        int width;
        int format;
    } columns[] = {{"Event", 40, LVCFMT_LEFT},         {"Date", 64, LVCFMT_CENTER},
                   {"At Time", 48, LVCFMT_LEFT},       {"Every", 64, LVCFMT_CENTER},
                   {"Rings", 40, LVCFMT_RIGHT},        {"DND", 40, LVCFMT_CENTER},
                   {"Call Screen", 72, LVCFMT_CENTER}, {"Greeting", 56, LVCFMT_RIGHT},
                   {"VoiceMenu", 56, LVCFMT_RIGHT},    {"Ext", 56, LVCFMT_LEFT}};
    int index = 0;
    for (const auto &column : columns)
        m_list->InsertColumn(index++, QString::fromLatin1(column.heading), column.format,
                             column.width * 3 / 2);
    // The combo box lists the unit names in Units order; DoDataExchange exchanges the chosen name,
    // and SetRepetition turns it back into a code.
    auto *units = GetDlgItem<QComboBox>(IDC_UNIT);
    for (const CAutoSchedRecord::Unit &unit : CAutoSchedRecord::Units)
        units->addItem(QString::fromLatin1(unit.name));
    // A box without its own schedule property shows the class of service's, and the check box
    // cannot be cleared until an edit makes the schedule the box's own.
    if (Sheet().Record().IsPropertyUnlisted(QString::fromLatin1(Property))) {
        auto *useCos = GetDlgItem<QCheckBox>(IDC_USE_COS);
        useCos->setChecked(true);
        useCos->setEnabled(false);
    }
    Sheet().AddChangedFlags(InitialisedBit());
    SetControlTips(*this,
                   {{1226, 61594}, {1232, 32968}, {1234, 32969}, {1230, 32970}, {1470, 61604}, {1478, 61605},
                    {1025, 61606}, {1314, 61607}, {1322, 61608}, {1474, 61609}, {1481, 61620}, {1482, 61621},
                    {1529, 61610}, {1528, 61611}, {1524, 61612}, {1493, 61613}, {1479, 61614}, {1181, 61615},
                    {1057, 61616}, {1065, 61617}, {1186, 61618}, {1188, 61619}});
    return true;
}

// Null for no selection (-1) or an index past the records, so callers can test one pointer instead
// of the index.
CAutoSchedRecord *CAutoPpg::selectedRecord() const
{
    return m_selected >= 0 && m_selected < int(m_records.size()) ? m_records[m_selected].get() : nullptr;
}

// On save, the shown row's pending edits are stored first, so that serialise sees them.
bool CAutoPpg::TransferData(bool save)
{
    const QString property = QString::fromLatin1(Property);
    if (save) {
        storeSelected();
        // An untouched schedule stays as the server gave it: nothing to send.
        if (m_scheduleEdited)
            writeSchedule();
        return CMailboxPageBase::TransferData(true);
    }
    // Loading a box starts clean: no schedule edit, and the month-end question will be asked again
    // for any date.
    Sheet().Record().GetPropertyText(property, m_schedule);
    m_scheduleEdited = false;
    m_monthEndRow = -1;
    rebuildList();
    // Ticked when the box has no schedule of its own, or when its own schedule is a copy of the
    // inherited one being shown.
    GetDlgItem<QCheckBox>(IDC_USE_COS)->setChecked(!m_schedule.own || m_schedule.showsInherited);
    enableScheduleButtons();
    return CMailboxPageBase::TransferData(false);
}

void CAutoPpg::enableScheduleButtons()
{
    // An own schedule that cannot be read is not replaced by the class of
    // service's either; an unreadable one shown from the class of service
    // may still give way to the box's own.
    GetDlgItem(IDC_USE_COS)->setEnabled(m_schedule.own && (scheduleEditable() || m_schedule.showsInherited));
    // Adding and deleting need the schedule to be a Tcl list; otherwise the records could not be
    // patched back into it.
    GetDlgItem(IDC_ADD)->setEnabled(scheduleEditable());
    GetDlgItem(IDC_DELETE)->setEnabled(scheduleEditable());
}

// An unreadable schedule goes back as its original text; otherwise each record's text is paired
// with its place in the list as read, or with none when it was added here.
QString CAutoPpg::serialise()
{
    if (!scheduleEditable())
        return m_scheduleEntry.Text();
    QList<CTclEntry::Element> elements;
    for (size_t i = 0; i < m_records.size(); ++i)
        elements.append({m_recordAt[i], m_records[i]->ToString()});
    // A new record goes between braces, as the server's records do.
    return CTclEntry::Patched(m_scheduleEntry, elements, TclWord);
}

void CAutoPpg::writeSchedule()
{
    // While the inherited schedule is shown, the value's text is left as it is and only the value
    // is set on the record.
    if (!m_schedule.showsInherited)
        m_schedule.PutText(serialise());
    Sheet().Record().SetProperty(QString::fromLatin1(Property), m_schedule);
}

// Empties the selection and the form before the list, so no stale record stays shown or gets
// stored.
void CAutoPpg::rebuildList()
{
    m_selected = -1;
    m_rowEdited = false;
    showRecord(CAutoSchedRecord(Services().applicationChannel));
    {
        // Without the blocker, removing the rows would fire selectionChanged while the records are
        // being cleared.
        const QSignalBlocker blocker(m_list);
        m_list->DeleteAllItems();
    }
    m_records.clear();
    m_recordAt.clear();
    // The sheet delivers a box to a new page more than once: a record that
    // cannot be read is reported once for the box's schedule.
    const QString schedule = m_schedule.GetText();
    // Reports only when the box or its schedule text differs from the last report: the same box
    // delivered again with the same text raises no second message.
    const bool report = m_reportedBox != Sheet().ShownNumber() || m_reportedSchedule != schedule;
    m_reportedBox = Sheet().ShownNumber();
    m_reportedSchedule = schedule;
    // Read as it came: blanks around a list separate nothing, and trimming
    // them would take an escaped blank off the end of the last record.
    m_scheduleEntry = CTclEntry(schedule);
    if (!scheduleEditable())
        TellUnreadableList(QString::fromLatin1(Property), schedule, ListHolder::Box);
    // A schedule of many unreadable records gets one box, not one a record.
    QStringList unreadable;
    for (int i = 0; i < m_scheduleEntry.Count(); ++i) {
        const QString text = m_scheduleEntry.At(i);
        bool propertyError = false;
        // The record is listed even when unreadable; it is then shown read-only and written back
        // as its original text.
        auto record = std::make_unique<CAutoSchedRecord>(Services().applicationChannel, text, &propertyError);
        if (propertyError && report)
            unreadable.append(
                QStringLiteral("Sorry. Can't proceed. Expected property pairs from server but received '%1'.")
                    .arg(MessageText::Quoted(text.mid(CAutoSchedRecord::HeaderLength).trimmed())));
        appendRow(std::move(record), i);
    }
    AfxMessageBoxFirstOf(unreadable);
    // Nothing is selected after a rebuild, so the record fields stay disabled until a row is
    // picked.
    setRecordControlsEnabled(false);
}

// m_records and m_recordAt grow together; every row index is valid in both.
void CAutoPpg::appendRow(std::unique_ptr<CAutoSchedRecord> record, std::optional<int> serverIndex)
{
    // Blocked so that inserting a row does not go through selectionChanged.
    const QSignalBlocker blocker(m_list);
    m_records.push_back(std::move(record));
    m_recordAt.push_back(serverIndex);
    m_list->InsertItem(m_list->GetItemCount(), QString());
    fillRow(int(m_records.size()) - 1);
}

void CAutoPpg::fillRow(int row)
{
    const CAutoSchedRecord &record = *m_records.at(row);
    QString date;
    QString time;
    // The date and time come from the server, so filling a row sends commands over the record's
    // channel.
    record.GetNextChangeDateTime(date, time);
    const QString texts[] = {
        record.IsUnreadable() ? QString::fromLatin1(kUnreadableRow)
                              : (record.IsEnabled() ? QStringLiteral("Next") : QStringLiteral("Never")),
        date,
        time,
        QStringLiteral("%1 %2").arg(record.Count()).arg(CAutoSchedRecord::UnitName(record.UnitCodeValue())),
        record.Rings(),
        CAutoSchedRecord::TriText(record.Dnd()),
        CAutoSchedRecord::TriText(record.CallScreening()),
        record.Greeting(),
        record.VoiceMenu(),
        record.Extension(),
    };
    // Ten columns, as many as OnInitDialog inserts; Every reads, for count 2 and unit code 4, as
    // "2 Days".
    for (int column = 0; column < 10; ++column)
        m_list->SetItemText(row, column, texts[column]);
    // The tooltip on every cell carries the record's original text, since none of its fields can
    // be shown in the form.
    if (record.IsUnreadable()) {
        const QString tip = QStringLiteral("This record could not be read; it is kept as it is: %1")
                                .arg(record.OriginalText());
        for (int column = 0; column < 10; ++column)
            m_list->topLevelItem(row)->setToolTip(column, tip);
    }
}

void CAutoPpg::selectionChanged()
{
    const int now = m_list->GetSelectedItem();
    // A repeated notice for the same row changes nothing, and the row's unstored edits stay as
    // they are.
    if (now == m_selected)
        return;
    // The old row's edits go into its record before the form is cleared, so switching rows keeps
    // them.
    if (m_selected >= 0) {
        storeSelected();
        showRecord(CAutoSchedRecord(Services().applicationChannel));
    }
    m_selected = now;
    m_rowEdited = false;
    if (CAutoSchedRecord *record = selectedRecord()) {
        showRecord(*record);
        // An unreadable record's fields are shown, but its controls stay disabled so nothing can
        // be typed into them.
        setRecordControlsEnabled(!record->IsUnreadable());
    } else {
        setRecordControlsEnabled(false);
    }
}

void CAutoPpg::showRecord(const CAutoSchedRecord &record)
{
    // Seconds are dropped from the time shown; pickedTime later writes the change time back with
    // zero seconds.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(record.ChangeTime());
    m_days = record.DayByte();
    m_holidays = record.GetHolidays();
    m_dnd = record.Dnd();
    m_enabled = record.IsEnabled() ? 1 : 0;
    m_extension = record.Extension();
    m_greeting = record.Greeting();
    m_voiceMenu = record.VoiceMenu();
    m_unitName = CAutoSchedRecord::UnitName(record.UnitCodeValue());
    m_count = record.Count();
    m_rings = record.Rings();
    m_callScreening = record.CallScreening();
    {
        // Blocked so that setting the pickers does not run dateOrTimeChanged, which would rewrite
        // the selected record.
        const QSignalBlocker dateBlocker(m_datePicker);
        const QSignalBlocker timeBlocker(m_timePicker);
        m_datePicker->setDate(when.date());
        m_timePicker->setTime(QTime(when.time().hour(), when.time().minute()));
    }
    // Only the selected record's next change is asked of the server; the blank record shown for no
    // selection gets an empty field.
    SetDlgItemText(IDC_NEXT_CHANGE, &record == selectedRecord() ? record.GetNextChangeText() : QString());
    loadFieldControls();
}

void CAutoPpg::loadFieldControls()
{
    // Showing a record is no edit of it.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    // One blocker for every child widget, all released when the vector is destroyed at return,
    // after UpdateData(false) has filled the controls.
    for (QWidget *child : findChildren<QWidget *>())
        blockers.push_back(std::make_unique<QSignalBlocker>(child));
    UpdateData(false);
}

qint64 CAutoPpg::pickedTime() const
{
    const QTime time = m_timePicker->time();
    // The picked date and time, read as local time, in seconds since the epoch; e.g. a pick of
    // 08:30 gives that minute with zero seconds.
    return QDateTime(m_datePicker->date(), QTime(time.hour(), time.minute())).toSecsSinceEpoch();
}

void CAutoPpg::storeSelected()
{
    CAutoSchedRecord *record = selectedRecord();
    // Only what the administrator changed goes into the record: a record
    // merely looked at keeps its text to the second.
    if (!record || record->IsUnreadable() || !m_rowEdited || !UpdateData(true))
        return;
    // The row is refilled so the list shows the stored values, including the server's next change.
    writeFields(record);
    fillRow(m_selected);
}

// Every field is written, so the form must hold the record's current values, as showRecord or
// UpdateData(true) leave them.
void CAutoPpg::writeFields(CAutoSchedRecord *record) const
{
    record->SetDays(m_days);
    record->SetHolidays(m_holidays);
    record->SetChangeTime(pickedTime());
    record->SetDnd(m_dnd);
    record->SetEnabled(m_enabled == 1);
    record->SetExtension(m_extension);
    record->SetGreeting(m_greeting);
    record->SetVoiceMenu(m_voiceMenu);
    // The unit name is turned into its code; a name not in Units is stored as code 0, None.
    record->SetRepetition(m_unitName, m_count);
    record->SetRings(m_rings);
    record->SetCallScreening(m_callScreening);
}

// Controls missing from the page are skipped.
void CAutoPpg::setRecordControlsEnabled(bool enable)
{
    for (const int id : kRecordControls) {
        if (QWidget *control = GetDlgItem(id))
            control->setEnabled(enable);
    }
}

// Exchanges the form fields with the members that showRecord fills and writeFields stores;
// UpdateData(true) returns false when a check such as the count's range fails.
void CAutoPpg::DoDataExchange(CDataExchange *dx)
{
    CMailboxPageBase::DoDataExchange(dx);
    DDX_CBString(dx, IDC_UNIT, m_unitName);
    DDX_Text(dx, IDC_RINGS, m_rings);
    // The day control has no DDX helper, so its mask is copied directly in either direction.
    if (dx->m_bSaveAndValidate)
        m_days = m_dayCtrl->Mask();
    else
        m_dayCtrl->SetMask(m_days);
    DDX_Check(dx, IDC_DND, m_dnd);
    DDX_Check(dx, IDC_ENABLED, m_enabled);
    DDX_Text(dx, IDC_EXTENSION, m_extension);
    DDX_Check(dx, IDC_CALL_SCREENING, m_callScreening);
    DDX_Text(dx, IDC_COUNT, m_count);
    // The count's range is checked only while a record is selected.
    if (selectedRecord())
        CheckTypedRange(dx, IDC_COUNT, m_count, 0, CAutoSchedRecord::MaxCount);
    DDX_Text(dx, IDC_GREETING, m_greeting);
    // The three radio buttons map to m_holidays through SaveRadio and LoadRadio, in the order
    // ignored, active, inactive.
    if (dx->m_bSaveAndValidate)
        SaveRadio({IDC_HOLIDAYS_IGNORED, IDC_HOLIDAYS_ACTIVE, IDC_HOLIDAYS_INACTIVE}, m_holidays);
    else
        LoadRadio({IDC_HOLIDAYS_IGNORED, IDC_HOLIDAYS_ACTIVE, IDC_HOLIDAYS_INACTIVE}, m_holidays);
    DDX_Text(dx, IDC_VOICE_MENU, m_voiceMenu);
}

void CAutoPpg::OnEditChange(int controlId)
{
    // These controls change no record, so they neither mark the page modified nor make the
    // schedule the box's own.
    for (const int ignored : kIgnoredEdits) {
        if (controlId == ignored)
            return;
    }
    // The header's names and comment are the base's fields, not the schedule.
    if (controlId == IDC_NAME1 || controlId == IDC_NAME2 || controlId == IDC_COMMENT) {
        CMailboxPageBase::OnEditChange(controlId);
        return;
    }
    // Any other control's change, or an Add or Delete, counts as a schedule edit.
    SetPageModified(true);
    makeOwn();
    // With no selection only the schedule is marked; e.g. after Add has selected the new row, this
    // sets m_rowEdited, so the new record is stored when its row is left.
    if (selectedRecord())
        m_rowEdited = true;
}

// Turns the shown schedule into the box's own and clears the COS check box, so saving writes the
// list shown rather than falling back to the inherited one.
void CAutoPpg::makeOwn()
{
    m_scheduleEdited = true;
    m_schedule.own = true;
    m_schedule.showsInherited = false;
    auto *useCos = GetDlgItem<QCheckBox>(IDC_USE_COS);
    useCos->setEnabled(true);
    useCos->setChecked(false);
}

// Runs on every date or time change of a readable selected record; UpdateData(true) first reads
// the other controls, since writeFields below writes them all into the record.
void CAutoPpg::dateOrTimeChanged()
{
    CAutoSchedRecord *record = selectedRecord();
    if (!record || record->IsUnreadable() || !UpdateData(true))
        return;
    const QDate date = m_datePicker->date();
    bool lastDay = false;
    // The same answer is reused while the row and date stay the same, e.g. when only the time
    // changes on the 30th of April.
    if (IsLastDayOfMonth(date)) {
        // One answer a date: a second notice of the same pick, or a new
        // time on the same day, is not asked again.
        if (m_monthEndRow != m_selected || m_monthEndDate != date) {
            m_monthEndRow = m_selected;
            m_monthEndDate = date;
            m_monthEndYes = AfxMessageBox(QString::fromLatin1(MonthEndQuestion), MB_YESNO) == IDYES;
        }
        lastDay = m_monthEndYes;
    }
    // On yes, the record repeats every day of the week, once a month, on the last day: m_days,
    // m_unitName and m_count are set before writeFields stores them.
    if (lastDay) {
        m_days = CAutoSchedRecord::EveryDay;
        m_unitName = QStringLiteral("Mons");
        m_count = 1;
        record->SetMonthEnd();
        record->SetDayOfMonth(CAutoSchedRecord::LastDayOfMonth);
    } else {
        // Otherwise, the day of the month is the picked day, e.g. 15 for a pick on the 15th.
        record->SetDayOfMonth(date.day());
    }
    // After the record is written, the form is reloaded so it shows the forced unit and count, and
    // the row is refilled.
    writeFields(record);
    SetDlgItemText(IDC_NEXT_CHANGE, record->GetNextChangeText());
    loadFieldControls();
    fillRow(m_selected);
    // The date change marks the page modified and the row edited, as the other controls' edits do.
    OnEditChange(IDC_DATE);
}

void CAutoPpg::addRecord()
{
    if (!scheduleEditable())
        return;
    // A new record has no place in the server's list, so serialise takes it as added.
    appendRow(std::make_unique<CAutoSchedRecord>(Services().applicationChannel), std::nullopt);
    const int row = GetRecordCount() - 1;
    // Selecting the row runs selectionChanged, which stores the old row's edits and shows the new
    // record.
    m_list->SelectItem(row);
    m_list->setFocus();
    setRecordControlsEnabled(true);
    OnEditChange(IDC_ADD);
}

void CAutoPpg::deleteRecord()
{
    if (!selectedRecord() || !scheduleEditable())
        return;
    // The row is kept before m_selected is cleared; with m_selected at -1, no path can store the
    // form into the removed record.
    const int row = m_selected;
    // The record goes with its row; its fields are not stored anywhere.
    m_selected = -1;
    m_rowEdited = false;
    {
        // Deleting and unselecting the row under a blocker keeps selectionChanged from running on
        // shifted indices.
        const QSignalBlocker blocker(m_list);
        m_list->DeleteItem(row);
        m_list->SelectItem(-1);
    }
    // Both vectors lose the same index, so they stay parallel.
    m_records.erase(m_records.begin() + row);
    m_recordAt.erase(m_recordAt.begin() + row);
    // Row indices after the deleted one have shifted, so the remembered month-end answer no longer
    // matches its row.
    m_monthEndRow = -1;
    // The blank record clears the form, and the disabled controls match the empty selection.
    showRecord(CAutoSchedRecord(Services().applicationChannel));
    setRecordControlsEnabled(false);
    m_list->viewport()->update();
    OnEditChange(IDC_DELETE);
}

// On a failed fetch, nothing on the page or in m_schedule changes.
bool CAutoPpg::showInheritedSchedule()
{
    const std::optional<QString> inherited =
        Sheet().Record().Fetch(QString::fromLatin1(Property), *Sheet().Channel());
    if (!inherited)
        return false;
    // The box's own text, with the shown row's stored edits, is put into m_schedule before the
    // inherited one is shown.
    storeSelected();
    m_schedule.PutText(serialise());
    m_schedule.UseInherited(*inherited);
    return true;
}

void CAutoPpg::useCosClicked()
{
    auto *useCos = GetDlgItem<QCheckBox>(IDC_USE_COS);
    // Clearing the check box goes back through Revert; ticking it shows the inherited schedule.
    if (!useCos->isChecked()) {
        m_schedule.Revert();
    } else if (!showInheritedSchedule()) {
        // Blocked so that unticking after a failed fetch is not taken for another click.
        const QSignalBlocker blocker(useCos);
        useCos->setChecked(false);
        return;
    }
    // Either way the schedule counts as the box's own and edited, so saving writes it.
    m_schedule.own = true;
    m_scheduleEdited = true;
    rebuildList();
    enableScheduleButtons();
    SetPageModified(true);
}

void CAutoPpg::ResetToParent()
{
    if (!showInheritedSchedule())
        return;
    m_schedule.own = true;
    m_scheduleEdited = true;
    // Unlike the check box, this writes the property at once, then leaves the COS box ticked and
    // disabled.
    writeSchedule();
    rebuildList();
    enableScheduleButtons();
    auto *useCos = GetDlgItem<QCheckBox>(IDC_USE_COS);
    useCos->setChecked(true);
    useCos->setEnabled(false);
    SetPageModified(true);
}

LRESULT CAutoPpg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Button clicks are sent here as WM_COMMAND with BN_CLICKED; check boxes and radio buttons
    // that change the record go through OnEditChange.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        switch (int(LOWORD(wParam))) {
        case IDC_ADD:
            addRecord();
            return 0;
        case IDC_DELETE:
            deleteRecord();
            return 0;
        case IDC_USE_COS:
            useCosClicked();
            return 0;
        case IDC_ENABLED:
        case IDC_HOLIDAYS_IGNORED:
        case IDC_HOLIDAYS_ACTIVE:
        case IDC_HOLIDAYS_INACTIVE:
        case IDC_DND:
        case IDC_CALL_SCREENING:
            OnEditChange(int(LOWORD(wParam)));
            return 0;
        default:
            break;
        }
    }
    // Every other message, and clicks on other buttons, go to the base page.
    return CMailboxPageBase::WindowProc(message, wParam, lParam);
}
