// The notification list; see notificationlistctrl.h.
#include "admin/useragents/pages/notificationlistctrl.h"

#include "admin/res/unreadabletext.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/tcl/tclrows.h"
#include "admin/useragents/eventmapentry.h"
#include "admin/useragents/pages/aliasresolver.h"
#include "admin/useragents/pages/notificationowner.h"
#include "admin/useragents/pages/pagestrings.h"
#include "platform/msgbox/messagetext.h"
#include "platform/msgbox/msgbox.h"

#include <QHash>
#include <QSet>
#include <QSignalBlocker>

namespace {

// The same two texts fill the Owned and Enabled columns. TakeSelectedOwned compares the Owned cell
// with kYes.
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

// Hundreds are hours and the rest are minutes, each padded to two digits: 930 gives "09:30" and
// 1745 gives "17:45".
QString hhmm(qint64 value)
{
    return QStringLiteral("%1:%2").arg(value / 100, 2, 10, QLatin1Char('0')).arg(value % 100, 2, 10, QLatin1Char('0'));
}

// Milliseconds as whole minutes.
QString wholeMinutes(qint64 milliseconds)
{
    // Division truncates: 90000 ms shows as "1".
    return QString::number(milliseconds / 60000);
}

// "GetNotifications N {ID ID ...}" over the server's notification events.
QString fetchCommand(long number, const QList<QPair<int, QString>> &events)
{
    // The event ids are joined with spaces inside braces: mailbox 100 with events 3 and 7 fills
    // the string's markers with 100 and "{3 7}".
    QStringList ids;
    for (const auto &event : events)
        ids.append(QString::number(event.first));
    return PageString(IDS_GETNOTIFICATIONS)
        .arg(number)
        .arg(QLatin1Char('{') + ids.join(QLatin1Char(' ')) + QLatin1Char('}'));
}

} // namespace

// One asynchronous fetch: its reply reaches the list only while it is the
// latest request.
class CNotificationListCtrl::Request : public CMessageTarget {
public:
    explicit Request(CNotificationListCtrl &list) : m_list(list) {}
    ~Request() override { unregisterWindow(); }

    // Other messages are ignored. Only a reply with RequestCode goes to the list, together with
    // this request's address, so the list can tell whether the request is still its latest.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_SERVER_REPLY)
            return 0;
        const CServerReply reply = CServerReply::FromMessageParam(lParam);
        // The session's dispatcher goes on before any message box shows.
        ReplyMessage(0);
        if (wParam == RequestCode)
            m_list.takeReply(this, reply);
        return 0;
    }

private:
    CNotificationListCtrl &m_list;
};

CNotificationListCtrl::CNotificationListCtrl(INotificationOwner &owner, const CMailboxPageServices &services,
                                             QWidget *parent)
    : CColorListCtrl(parent), CMessageTarget(this), m_owner(owner), m_services(services)
{
    // Columns are inserted in table order, so a column's number is its place in this table, from
    // Owned (0) to Line Group (11).
    const struct {
        const char *heading;
        int width;
        int format;
    } columns[] = {{"Owned", 54, LVCFMT_LEFT},     {"Enabled", 63, LVCFMT_LEFT}, {"Title", 105, LVCFMT_LEFT},
                   {"Event", 113, LVCFMT_LEFT},    {"Days", 83, LVCFMT_LEFT},    {"From", 52, LVCFMT_LEFT},
                   {"To", 52, LVCFMT_LEFT},        {"After", 39, LVCFMT_RIGHT},  {"Every", 47, LVCFMT_RIGHT},
                   {"Retries", 55, LVCFMT_RIGHT},  {"Variable", 95, LVCFMT_LEFT}, {"Line Group", 95, LVCFMT_LEFT}};
    int column = 0;
    for (const auto &c : columns)
        InsertColumn(column++, QString::fromLatin1(c.heading), c.format, c.width);
    SetShowSelectionAlways(true);
    // Selection changes become row-selected and row-deselected messages to the owner through
    // tellSelection.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { tellSelection(); });
}

CNotificationListCtrl::~CNotificationListCtrl()
{
    unregisterWindow();
}

void CNotificationListCtrl::LoadTitles()
{
    // The titles start from the service lists. Without a channel, or when the aliases cannot be
    // read, nothing more is added; otherwise the names the aliases resolve to are appended.
    m_knownTitles = m_services.notificationApps;
    m_uiDisabledTitles = m_services.tuiDisabledApps;
    CServerCommandChannel *channel = m_services.applicationChannel;
    if (!channel)
        return;
    const std::optional<QList<CAliasResolver::Alias>> aliases = CAliasResolver::ReadAliases(*channel);
    if (!aliases)
        return;
    m_knownTitles.append(CAliasResolver::Resolve(m_services.notificationApps, *aliases));
    m_uiDisabledTitles.append(CAliasResolver::Resolve(m_services.tuiDisabledApps, *aliases));
}

QString CNotificationListCtrl::EventName(int id) const
{
    for (const auto &[eventId, name] : m_services.notificationEvents) {
        if (eventId == id)
            return name;
    }
    // An id that is not among the server's events is shown as "Event_<id>", for example
    // "Event_12".
    return QStringLiteral("Event_%1").arg(id);
}

int CNotificationListCtrl::EventId(const QString &name) const
{
    for (const auto &[eventId, eventName] : m_services.notificationEvents) {
        if (eventName == name)
            return eventId;
    }
    // -1 when no event has this name.
    return -1;
}

void CNotificationListCtrl::fetch(long number)
{
    // During a reset the request is ignored entirely, and the list keeps its rows and state.
    if (m_owner.IsResetting())
        return;
    // The list stays disabled until a reply fills it. Dropping the old request unregisters it, so
    // its reply can no longer arrive.
    setEnabled(false);
    m_request.reset();
    // A mailbox number of -1, or no channel, leaves the list disabled with whatever rows it had.
    if (number == -1 || !m_services.applicationChannel)
        return;
    m_request = std::make_unique<Request>(*this);
    m_services.applicationChannel->SendAsync(m_request.get(), WM_SERVER_REPLY, RequestCode,
                                            fetchCommand(number, m_services.notificationEvents));
}

void CNotificationListCtrl::takeReply(const Request *request, const CServerReply &reply)
{
    // A request replaced since (another box was loaded) is not taken; the
    // latest stays until the next fetch replaces it.
    if (request != m_request.get())
        return;
    FillFromReply(reply);
}

void CNotificationListCtrl::Refresh(long number)
{
    // The pending asynchronous request is dropped first, so a late reply cannot overwrite this
    // synchronous one.
    m_request.reset();
    if (number == -1 || !m_services.applicationChannel)
        return;
    FillFromReply(m_services.applicationChannel->Execute(fetchCommand(number, m_services.notificationEvents)));
}

void CNotificationListCtrl::FillFromReply(const CServerReply &reply)
{
    // The titles are read again for each fill, so the filter below uses the current aliases.
    LoadTitles();
    {
        // Clearing with signals blocked sends no deselection message for rows that vanish; the
        // saved selection is reset to match.
        const QSignalBlocker blocker(this);
        DeleteAllItems();
        m_selectedRow = -1;
    }
    // The list is enabled again even when the reply fails below.
    setEnabled(true);
    const std::optional<QString> answer = reply.Answer();
    if (!answer) {
        AfxMessageBox(PageString(IDS_NOTIFICATIONS_FAILED).arg(ServerRefusal::QuotedReason(reply)));
        return;
    }
    // Each notification is an event-map record; one that cannot be read is
    // said, and the others are listed.
    const CTclRead<CTclRows<CEventMapEntry>> records = ReadTclRows<CEventMapEntry>(
        *answer, [](const QString &element, qsizetype) { return CEventMapEntry::Read(element); });
    // When the reply as a whole cannot be read, the count is 0 and no rows are listed.
    if (!records) {
        m_replyCount = 0;
        AfxMessageBox(PageString(IDS_NOTIFICATIONS_FAILED).arg(UnreadableReplyReason(records.Unreadable())));
        return;
    }
    // The count includes unreadable records and also records the title filter skips below.
    m_replyCount = int(records->rows.size() + records->unreadable.size());
    if (!records->IsWhole())
        AfxMessageBox(UnreadableEntriesMessage(QStringLiteral("Some notifications could not be read"),
                                               records->unreadable));
    const QSet<QString> knownTitles(m_knownTitles.cbegin(), m_knownTitles.cend());
    for (const CEventMapEntry &record : records->rows) {
        // The title is the text after the last dot when that dot is not the first character:
        // "x.Pager" gives "Pager", while ".Pager" stays as it is. Records with titles that are not
        // known are not listed.
        QString title = record.app;
        const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            title = title.mid(dot + 1);
        if (!knownTitles.contains(title))
            continue;
        const int row =
            InsertItem(GetItemCount(), record.scenario == m_owner.GetScenarioNumber() ? kYes : kNo);
        SetItemData(row, quintptr(qintptr(record.recordNumber.toInt())));
        SetItemText(row, Title, title);
        SetItemText(row, Event, EventName(record.eventId));
        FillRow(row, record.recordNumber);
    }
}

void CNotificationListCtrl::FillRow(int row, const QString &key)
{
    // A row outside the list is ignored. Each cell reads the owner's property "Nf_<key>_<field>";
    // for key "17" and field From this is "Nf_17_From".
    if (row < 0 || row >= GetItemCount())
        return;
    const auto property = [&](const char *field) {
        return m_owner.GetProperty(QStringLiteral("Nf_%1_%2").arg(key, QLatin1String(field)));
    };
    // A number that cannot be read is shown as it is, said to be unreadable.
    const auto shown = [&](const char *field, QString (*text)(qint64)) {
        const QString value = property(field);
        // An empty property reads as 0, so an empty From shows "00:00".
        const CTclRead<qint64> number = ReadTclNumber(value.isEmpty() ? QStringLiteral("0") : value);
        return number ? text(*number) : UnreadableCellText(value);
    };
    // Only exactly "1" shows as not enabled; any other text, empty included, shows Yes.
    SetItemText(row, Enabled, property("Disable") == QLatin1String("1") ? kNo : kYes);
    SetItemText(row, Days, shown("DayOfWeek", [](qint64 mask) {
                    const QString letters = QStringLiteral("MTWTFSS");
                    QString days;
                    for (int day = 0; day < 7; ++day)
                        days.append((mask >> day) & 1 ? letters.at(day) : QLatin1Char(' '));
                    return days;
                }));
    SetItemText(row, From, shown("From", hhmm));
    SetItemText(row, To, shown("To", hhmm));
    SetItemText(row, After, shown("InitDial", wholeMinutes));
    SetItemText(row, Every, shown("RepeatDelay", wholeMinutes));
    // These three cells show the stored text as it is, without reading it as a number.
    SetItemText(row, Retries, property("RepeatCount"));
    SetItemText(row, Variable, property("Variable"));
    SetItemText(row, LineGroup, property("LineGroup"));
}

int CNotificationListCtrl::AddRow(const QString &title, const QString &eventName, qintptr data)
{
    int row = 0;
    {
        // The row is inserted with signals blocked, and selecting it afterwards lets tellSelection
        // send the selection messages for the new row. A new row is always marked as owned.
        const QSignalBlocker blocker(this);
        row = InsertItem(GetItemCount(), kYes);
        SetItemText(row, Title, title);
        SetItemText(row, Event, eventName);
        SetItemData(row, quintptr(data));
    }
    SelectItem(row);
    setCurrentItem(topLevelItem(row));
    return row;
}

bool CNotificationListCtrl::TakeSelectedOwned(qintptr &data)
{
    const int row = GetSelectedItem();
    // No selection returns false without a message.
    if (row < 0)
        return false;
    if (GetItemText(row, Owned) != kYes) {
        AfxMessageBox(QStringLiteral("The selected notification is not owned by this User Agent and can not be "
                                     "deleted."));
        return false;
    }
    // The row's data goes out before the row is deleted with signals blocked. Resetting the saved
    // selection means no deselection message is sent for the removed row.
    data = ItemData(row);
    const QSignalBlocker blocker(this);
    DeleteItem(row);
    m_selectedRow = -1;
    return true;
}

void CNotificationListCtrl::tellSelection()
{
    const int row = GetSelectedItem();
    // Nothing is sent while the selected row is unchanged. Otherwise the old row is deselected
    // before the new one is selected: moving from row 2 to row 5 sends DESELECTED 2, then SELECTED
    // 5.
    if (row == m_selectedRow)
        return;
    const int left = m_selectedRow;
    m_selectedRow = row;
    if (left >= 0)
        tellOwner(WM_ROW_DESELECTED, left);
    if (row >= 0)
        tellOwner(WM_ROW_SELECTED, row);
}

void CNotificationListCtrl::tellOwner(UINT message, int row)
{
    // The nearest ancestor that is a message target gets the message synchronously; when there is
    // none, the message is dropped.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *target = dynamic_cast<CMessageTarget *>(w)) {
            SendMessage(target->GetSafeHwnd(), message, 0, LPARAM(row));
            return;
        }
    }
}

LRESULT CNotificationListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // This message fetches the notifications for the mailbox number in wParam. The number is read
    // as a signed 32-bit value, so a wParam with every bit set becomes -1 and fetch takes it as no
    // mailbox.
    if (message == 0x802) {
        fetch(long(qint32(wParam)));
        return 0;
    }
    return CMessageTarget::WindowProc(message, wParam, lParam);
}
