// See portstatusview.h.
#include "admin/ports/portstatusview.h"

#include "admin/ports/portrowdelegate.h"
#include "admin/ports/portstatisticsdlg.h"
#include "admin/ports/porttraceline.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/zeltsubscriptionsink.h"
#include "admin/session/zltexception.h"
#include "admin/widgets/htmlhelp.h"

#include <QKeyEvent>

// The row list is bound to this widget with the braced-left row style, so every row it adds or
// changes is an item of this list.
CPortStatusView::CPortStatusView(QWidget *parent)
    : QListWidget(parent), CMessageTarget(this), m_rows(*this, CPortRowList::BracedLeft)
{
    // List mode with top-to-bottom flow and wrapping lays the rows out in columns. Adjust lays
    // them out again whenever the view is resized.
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Rows differ in width (a braced state is written as it stands), and a
    // column must be as wide as its widest row for no state to be cut.
    setUniformItemSizes(false);
    setItemDelegate(new CPortRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setWindowTitle(tr("Voice Port Status"));
    // A double click acts on the current item, the one ShowFocusedPortStatistics reads.
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { ShowFocusedPortStatistics(); });
}

CPortStatusView::~CPortStatusView()
{
    unregisterWindow();
    // A subscription of 0 means OnInitialUpdate never subscribed, either because it was not called
    // or because the channel or sink was null, so there is nothing to cancel.
    if (m_sink && m_subscription != 0) {
        try {
            m_sink->Unsubscribe(m_subscription);
        } catch (const CZltException &) {
            // The session is going away as well; nothing will be delivered.
        }
    }
    // The handler runs even if the view never subscribed, as long as one was set.
    if (m_onClosed)
        m_onClosed();
}

void CPortStatusView::OnInitialUpdate(CServerCommandChannel *channel, CZELTSubscriptionSink *sink)
{
    // Rows are cleared first, so a second call starts from an empty list. With a null channel or
    // sink, the view stays empty and unsubscribed.
    m_rows.Clear();
    m_channel = channel;
    m_sink = sink;
    if (!m_channel || !m_sink)
        return;
    // Pushed lines arrive as WM_SERVER_REPLY carrying TraceRequestCode. Waiting lines are keyed by
    // port with no state filter, so a port's newer line replaces its older one whatever the state.
    m_subscription = m_sink->Subscribe(this, WM_SERVER_REPLY, TraceRequestCode,
                                       QStringLiteral("RegisterTraceConsumer -categories 8"), false, 1,
                                       CPortTraceLine::BacklogKey(false));
    // The snapshot request expects no reply; rows come only from lines that reach OnServerReply.
    m_channel->SendNoReply(QStringLiteral("ResourceSnapShot"), 1);
}

LRESULT CPortStatusView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP) {
        // The window has no topic of its own: the help's first page.
        CallHtmlHelp(GetSafeHwnd(), QStringLiteral("admin.chm"), HH_DISPLAY_TOPIC, 0);
        return 1;
    }
    if (message != WM_SERVER_REPLY)
        return CMessageTarget::WindowProc(message, wParam, lParam);
    // ReplyMessage releases a sender blocked in SendMessage before the line is handled, so the
    // sender does not wait on row updates.
    const CServerReply reply = CServerReply::FromMessageParam(lParam);
    ReplyMessage(0);
    OnServerReply(wParam, reply);
    return 0;
}

void CPortStatusView::OnServerReply(WPARAM code, const CServerReply &reply)
{
    const std::optional<QString> line = reply.Answer();
    // Replies with another code, or with no answer line, are ignored.
    if (code != TraceRequestCode || !line)
        return;
    const auto trace = CPortTraceLine::Parse(*line, m_splitter);
    if (!trace)
        return;
    // This adds the port's row or updates it in place. RowShown becomes true only after a line has
    // actually been read.
    m_rows.SetPortState(trace->port, trace->state);
    m_rowShown = true;
}

void CPortStatusView::ShowFocusedPortStatistics()
{
    QListWidgetItem *focused = currentItem();
    if (!focused || !m_channel)
        return;
    // The port number is taken from the item's data, not parsed from its text.
    const int port = focused->data(CPortRowList::PortRole).toInt();
    // An empty host gives the title "Statistics - Voice Port N".
    CPortStatisticsDlg statistics(port, m_channel, CPortStatisticsDlg::AdminLayout, QString(), this);
    statistics.DoModal();
}

void CPortStatusView::keyPressEvent(QKeyEvent *event)
{
    // Unmodified F1 goes through WM_HELP, so it takes the same path as any other help request. F1
    // with a modifier falls through to the list.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        SendMessage(GetSafeHwnd(), WM_HELP, 0, 0);
        return;
    }
    QListWidget::keyPressEvent(event);
}
