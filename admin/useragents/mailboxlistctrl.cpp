// The mailbox list's behaviour: filling from the list reply, statistics,
// selection, sorting, type-ahead and the GetUA requests for the sheet.
// Statistics records are matched to boxes through a table built once, so a
// long list costs one pass over the statistics reply, not one per row.
#include "admin/useragents/mailboxlistctrl.h"

#include "admin/res/adminstrings.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/tcl/tclrows.h"
#include "admin/tcl/tclword.h"
#include "admin/widgets/boundedtextdelegate.h"
#include "admin/widgets/colorlistctrl.h"
#include "platform/msgbox/messagetext.h"
#include "platform/msgbox/msgbox.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// Minimum width in pixels of each of the list's seven columns, in column order; the constructor
// widens a column further when its heading needs more.
constexpr int ColumnWidths[CMailboxListModel::ColumnCount] = {64, 64, 312, 64, 160, 64, 64};
// Headings are at most this long, as the list control keeps them.
constexpr int HeadingLimit = 64;
// Heading of the message given when some entries of the list reply cannot be read; the readable
// ones are listed all the same.
const QString kSomeNotListed = QStringLiteral("Some user agents could not be listed");

// Wraps the element's bytes without copying them, so the result is valid only while the reply
// bytes that `records` splits stay alive, which they do for the whole loop in loadStatistics.
QByteArray splittable(QByteArrayView element)
{
    return QByteArray::fromRawData(element.data(), element.size());
}

// Where a heading's sort marker ("<" or ">") stands, looked for from the
// second character on; -1 for none.
qsizetype markerPosition(const QString &heading)
{
    // The search starts at index 1, so a heading that begins with '<' or '>' is not taken as
    // sorted; if both signs occur, the earlier one counts. Example: "Name >" gives 5.
    const qsizetype ascending = heading.indexOf(QLatin1Char('>'), 1);
    const qsizetype descending = heading.indexOf(QLatin1Char('<'), 1);
    return ascending < 0 ? descending : (descending < 0 ? ascending : qMin(ascending, descending));
}

} // namespace

CMailboxListCtrl::CMailboxListCtrl(CServerCommandChannel *channel, CUserAgentArray::AllowedFilter allowed,
                                   CMessageTarget *replyWindow, HWND windowToClose, QWidget *parent)
    : QTreeView(parent), CMessageTarget(this), m_channel(channel), m_replyWindow(replyWindow),
      m_windowToClose(windowToClose), m_array(std::move(allowed)), m_model(m_array)
{
    // Every statistics query and GetUA request goes through this channel.
    Q_ASSERT(channel);
    setModel(&m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view never sorts on its own: OnColumnClick asks the model to sort and moves the marker
    // in the heading.
    setSortingEnabled(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    // The rows' sizes from bounded texts, as they are painted.
    setItemDelegate(new CBoundedTextDelegate(this));
    // The widths are minimums: a column is at least as wide as its heading.
    for (int column = 0; column < CMailboxListModel::ColumnCount; ++column)
        setColumnWidth(column, std::max(ColumnWidths[column], header()->sectionSizeHint(column)));

    connect(header(), &QHeaderView::sectionClicked, this, &CMailboxListCtrl::OnColumnClick);
    connect(this, &QAbstractItemView::clicked, this, [this] { onClick(); });
    // m_selectedRow mirrors the first selected row, or -1 with none; clicks, keys and the context
    // menu all read it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = selectionModel()->selectedRows();
        m_selectedRow = rows.isEmpty() ? -1 : rows.first().row();
    });
    // A reset rebuilds the rows, so the old row index would point at another box.
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { m_selectedRow = -1; });
    // One tick a second drives the type-ahead countdown through WindowProc and onTimer.
    SetTimer(GetSafeHwnd(), TypeAheadTimerId, 1000);
}

CMailboxListCtrl::~CMailboxListCtrl()
{
    unregisterWindow();
}

void CMailboxListCtrl::StopReceiving()
{
    unregisterWindow();
}

int CMailboxListCtrl::FindItemByText(const QString &text) const
{
    // Number texts are the plain decimal of the box, so only such a text can match.
    const QString wanted = text.trimmed();
    // The text must be the plain decimal of a number: " 42 " trims to "42" and matches box 42, but
    // "0042" reads as 42, prints back as "42" and so finds nothing.
    bool ok = false;
    const long number = wanted.toLong(&ok);
    if (!ok || QString::number(number) != wanted)
        return -1;
    // Scans rows in display order, so the result is a view row, not an array index.
    for (int row = 0; row < m_model.rowCount(); ++row) {
        if (m_array.GetNumber(m_model.ArrayIndex(row)) == number)
            return row;
    }
    return -1;
}

void CMailboxListCtrl::UpdateSortMarker()
{
    if (m_sortColumn < 0)
        return;
    // The heading keeps everything up to and including its sort marker, and the typed text follows
    // it: "Name >" with "sm" typed becomes "Name >sm"; an unsorted column gets no marker from
    // here.
    QString heading = m_model.Heading(m_sortColumn).left(HeadingLimit);
    const qsizetype marker = markerPosition(heading);
    if (marker >= 0)
        heading.truncate(marker + 1);
    m_model.SetHeading(m_sortColumn, heading + m_typed);
}

void CMailboxListCtrl::SelectItem(int row)
{
    // A row out of range clears the selection, and through selectionChanged m_selectedRow becomes
    // -1.
    if (row < 0 || row >= m_model.rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_model.index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void CMailboxListCtrl::OnColumnClick(int column)
{
    if (column < 0 || column >= CMailboxListModel::ColumnCount)
        return;
    // The selected box is remembered by its number, because sorting moves its row.
    const QString selectedNumber = m_selectedRow >= 0 ? GetItemText(m_selectedRow, 0).trimmed() : QString();
    SelectItem(-1);
    if (m_sortColumn >= 0)
        m_model.SetHeading(m_sortColumn, withoutMarker(m_model.Heading(m_sortColumn)));
    // Clicking the sorted column again reverses the order; clicking another column sorts it
    // ascending.
    if (column == m_sortColumn) {
        m_descending = !m_descending;
    } else {
        m_sortColumn = column;
        m_descending = false;
    }
    m_model.Sort(m_sortColumn, m_descending);
    if (!selectedNumber.isEmpty())
        SelectItem(FindItemByText(selectedNumber));
    // The marker is added after sorting and selecting, e.g. "Name" becomes "Name >" or "Name <".
    m_model.SetHeading(m_sortColumn, m_model.Heading(m_sortColumn) +
                                         (m_descending ? QStringLiteral(" <") : QStringLiteral(" >")));
    m_typed.clear();
}

LRESULT CMailboxListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SERVER_REPLY: {
        // The reply is ours to copy before the sender is let go.
        const CServerReply reply = CServerReply::FromMessageParam(lParam);
        ReplyMessage(0);
        // The reply is handled after the sender has been released, so message boxes shown while
        // handling it do not hold the sender up.
        onServerReply(wParam, reply);
        return 0;
    }
    case WM_USERAGENT_LOADED:
    case WM_SELECT_SHOWN_UA:
        // The cast keeps the low 32 bits with their sign, so a -1 sent in wParam arrives as -1,
        // meaning no box.
        m_currentNumber = long(std::int32_t(wParam));
        selectNumber(m_currentNumber);
        return 0;
    case WM_TIMER:
        if (wParam == TypeAheadTimerId)
            onTimer();
        return 0;
    default:
        return CMessageTarget::WindowProc(message, wParam, lParam);
    }
}

void CMailboxListCtrl::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // The selection shows whether or not the list has the focus.
    const bool selected = selectionModel()->isRowSelected(index.row(), index.parent());
    // Passes the row's own selection state instead of letting the style pick a colour from the
    // focus.
    CColorListCtrl::PaintReportRow(*this, painter, option, index, selected);
}

void CMailboxListCtrl::keyPressEvent(QKeyEvent *event)
{
    // Tab still moves the focus on; every other key is the list's.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QTreeView::keyPressEvent(event);
        return;
    }
    event->accept();
    switch (event->key()) {
    // Backspace shortens the typed text and searches again; once the text is empty the selection
    // is cleared.
    case Qt::Key_Backspace:
        m_typed.chop(1);
        typeAhead();
        return;
    case Qt::Key_Up:
        moveSelection(-1);
        return;
    case Qt::Key_Down:
        moveSelection(1);
        return;
    case Qt::Key_Space:
        onClick();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Only one character from '0' to '~' extends the typed text; a space selects, as above, and
    // other keys are swallowed.
    if (text.size() == 1 && text[0].unicode() >= 0x30 && text[0].unicode() <= 0x7e) {
        m_typed += text;
        typeAhead();
    }
}

void CMailboxListCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // Without a selected row, the right click does nothing.
    if (m_selectedRow < 0)
        return;
    emit openEditorRequested(m_array.GetNumber(m_model.ArrayIndex(m_selectedRow)));
}

void CMailboxListCtrl::onServerReply(WPARAM code, const CServerReply &reply)
{
    // Only the list request's replies are handled here; any other code is dropped.
    if (code != ListRequestCode)
        return;
    const std::optional<QString> answer = reply.Answer();
    if (!answer) {
        AfxMessageBox(AdminString(IDS_UA_LIST_FAILED).arg(ServerRefusal::QuotedReason(reply)));
        return;
    }
    // A reply that cannot be read lists no box, and is no sign that the
    // boxes are gone: the list says so and stays as it was.
    const CTclRead<CUserAgentArray::FillResult> result = m_array.FillFromReply(answer->toUtf8());
    if (!result) {
        AfxMessageBox(AdminString(IDS_UA_LIST_FAILED).arg(UnreadableReplyReason(result.Unreadable())));
        return;
    }
    // Unreadable entries are reported in one message, and the rows that could be read are still
    // loaded.
    if (result->firstMalformed)
        AfxMessageBox(UnreadableEntriesMessage(kSomeNotListed, *result->firstMalformed, result->malformed));
    loadRows();
}

void CMailboxListCtrl::loadRows()
{
    // The rows are rebuilt before anything else. An empty list closes the window named at
    // construction, and no statistics are asked for.
    m_model.Reload();
    if (m_array.IsEmpty()) {
        AfxMessageBox(QStringLiteral(
            "All of the User Agents administered by your account are deleted. This editor will be closed"));
        SendMessage(m_windowToClose, WM_CLOSE, 0, 0);
        return;
    }
    loadStatistics();
    if (m_sortColumn >= 0) {
        m_model.Sort(m_sortColumn, m_descending);
        m_typed.clear();
    }
    // -1 means no box is shown yet, so the first row in display order is requested and becomes the
    // current box.
    if (m_currentNumber == -1 && m_model.rowCount() > 0) {
        m_currentNumber = m_array.GetNumber(m_model.ArrayIndex(0));
        if (m_currentNumber != -1)
            sendGetUA(m_currentNumber);
    }
    selectNumber(m_currentNumber);
}

bool CMailboxListCtrl::loadStatistics()
{
    QString numbers;
    for (int i = 0; i < m_array.GetSize(); ++i)
        numbers += QString::number(m_array.GetNumber(i)) + QLatin1Char(' ');
    const QString failed = QStringLiteral("Cannot retrieve message statistics for mailboxes");
    const std::optional<QString> reply = ServerRefusal::AnswerOrTell(
        failed, m_channel->Execute(
                    QStringLiteral("Tcl_MailboxMessageStatReportNoASR %1 {Mailbox %2 %3}")
                        .arg(TclWord(numbers), QStringLiteral("m_t_msgcnt"), QStringLiteral("m_t_msglen"))));
    if (!reply)
        return false;
    // A class-of-service list still asks for the statistics, so a refusal is told, but shows none
    // of them.
    if (isCosList())
        return true;

    const CTclList splitter;
    const CTclRead<CTclElements> records = splitter.Split(reply->toUtf8());
    if (!records) {
        AfxMessageBox(UnreadableReplyMessage(failed, records.Unreadable()));
        return false;
    }
    // Each box takes the first record with its number that no other row took;
    // a record that cannot be read ("Mailbox N ...") is one no box takes, and
    // is said.
    QHash<long, QList<qsizetype>> byNumber;
    byNumber.reserve(records->size());
    std::vector<CTclElements> fields(records->size());
    std::optional<CUnreadable> firstUnreadable;
    qsizetype unreadable = 0;
    for (qsizetype i = 0; i < records->size(); ++i) {
        CTclRead<CTclElements> record = splitter.Split(splittable(records->at(i)));
        // A record needs at least two elements, its number being the second; a record that cannot
        // be split, is too short or has no readable number is counted and skipped.
        const CTclRead<qint32> number =
            !record              ? record.Unreadable()
            : record->size() < 2 ? CUnreadable(QString::fromUtf8(records->at(i)), TclFault::TooFewElements(2))
                                 : ReadTclInt32(record->at(1));
        if (!number) {
            if (unreadable++ == 0)
                firstUnreadable = CUnreadable(QString::fromUtf8(records->at(i)), number.Unreadable().Fault())
                                      .In(TclEntryName(i));
            continue;
        }
        fields[i] = std::move(*record);
        // Records with the same number queue in reply order under that number.
        byNumber[*number].append(i);
    }
    if (firstUnreadable)
        AfxMessageBox(UnreadableEntriesMessage(failed, *firstUnreadable, unreadable));
    // Boxes without statistics are told in one message: a server with many
    // of them must not bury the administrator under one box each.
    long firstMissing = -1;
    int missing = 0;
    for (int row = 0; row < m_model.rowCount(); ++row) {
        const long number = m_array.GetNumber(m_model.ArrayIndex(row));
        auto found = byNumber.find(number);
        if (found == byNumber.end() || found->isEmpty()) {
            if (missing++ == 0)
                firstMissing = number;
            continue;
        }
        // takeFirst gives each row its own record, so two rows of one number get the first and
        // second records. Elements 3 and 5 fill the row's statistics, and a record too short for
        // one shows "N/A" there.
        const CTclElements &record = fields[found->takeFirst()];
        const QByteArrayView notAvailable("N/A");
        m_model.SetStatistics(row, record.size() > 3 ? record.at(3) : notAvailable,
                              record.size() > 5 ? record.at(5) : notAvailable);
    }
    // One box without statistics is named on its own; more give the count and the first one met in
    // display order.
    if (missing == 1)
        AfxMessageBox(QStringLiteral("Cannot retrieve message statistics for mailbox %1").arg(firstMissing));
    else if (missing > 1)
        AfxMessageBox(QStringLiteral("Cannot retrieve message statistics for %1 mailboxes, the first being "
                                     "mailbox %2")
                          .arg(missing)
                          .arg(firstMissing));
    return true;
}

void CMailboxListCtrl::selectNumber(long number)
{
    // -1 clears the selection; a number not in the list clears it as well.
    SelectItem(number == -1 ? -1 : FindItemByText(QString::number(number)));
}

void CMailboxListCtrl::sendGetUA(long number)
{
    // The reply goes to m_replyWindow under GetUARequestCode, and boxRequested is emitted only if
    // the request could be sent.
    if (SUCCEEDED(m_channel->SendAsync(m_replyWindow, WM_SERVER_REPLY, GetUARequestCode,
                                       QStringLiteral("GetUA %1").arg(number), true, 1)))
        emit boxRequested(number);
}

void CMailboxListCtrl::onClick()
{
    if (m_selectedRow < 0)
        return;
    // The number column is padded with blanks, which are trimmed before the text is read as a
    // number.
    sendGetUA(GetItemText(m_selectedRow, 0).trimmed().toLong());
}

void CMailboxListCtrl::typeAhead()
{
    int match = -1;
    if (!m_typed.isEmpty()) {
        const int column = typeAheadColumn();
        // The first row in display order whose text starts with the typed text, in any case, is
        // selected; with no match the selection is cleared.
        for (int row = 0; row < m_model.rowCount() && match < 0; ++row) {
            // The number column is padded with blanks; the typed text matches the digits.
            if (m_model.Text(row, column).trimmed().startsWith(m_typed, Qt::CaseInsensitive))
                match = row;
        }
    }
    SelectItem(match);
    UpdateSortMarker();
    // Each keystroke restarts the countdown, so the typed text lasts TypeAheadTicks timer ticks
    // after the last key.
    m_countdown = TypeAheadTicks;
}

void CMailboxListCtrl::moveSelection(int step)
{
    m_typed.clear();
    UpdateSortMarker();
    if (m_model.rowCount() == 0)
        return;
    // With no selection, Down selects the first row and Up the last: with five rows, Up gives from
    // = 5 and selects row 4. Beyond either end the selection stays on the last or first row.
    const int from = m_selectedRow < 0 ? (step > 0 ? -1 : m_model.rowCount()) : m_selectedRow;
    SelectItem(qBound(0, from + step, m_model.rowCount() - 1));
}

void CMailboxListCtrl::onTimer()
{
    // A countdown of zero means no typed text is waiting to expire.
    if (m_countdown == 0)
        return;
    if (--m_countdown == 0) {
        m_typed.clear();
        UpdateSortMarker();
    }
}

bool CMailboxListCtrl::isCosList() const
{
    const auto *sheet =
        m_replyWindow ? qobject_cast<const QWidget *>(m_replyWindow->messageObject()) : nullptr;
    // Only the title of the reply window decides: it must contain "COS".
    return sheet && sheet->windowTitle().contains(QStringLiteral("COS"));
}

int CMailboxListCtrl::typeAheadColumn() const
{
    // Type-ahead searches the sorted column, or the number column while none is sorted.
    return m_sortColumn >= 0 ? m_sortColumn : CMailboxListModel::NumberColumn;
}

QString CMailboxListCtrl::withoutMarker(const QString &heading)
{
    const qsizetype marker = markerPosition(heading);
    // Drops the marker and whatever was typed after it: "Name >sm" gives "Name " and is trimmed to
    // "Name".
    return marker < 0 ? heading : heading.left(marker).trimmed();
}
