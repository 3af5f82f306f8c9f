// Delivering a reply to a window; see windowreplytarget.h.
#include "admin/session/windowreplytarget.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <memory>

namespace {

// The object the queued deliveries run on: made once, moved to the
// user-interface thread and kept for the life of the process, so a
// dispatcher thread never touches a window object that may just be going.
QObject *userInterfaceRelay()
{
    static QObject *relay = [] {
        auto *object = new QObject;
        object->moveToThread(QCoreApplication::instance()->thread());
        return object;
    }();
    return relay;
}

// Hands the window a turn's share of its backlog, and queues the next turn
// while lines are left: the backlog asks for no call while it is not empty.
void QueueBacklogTurn(HWND window, UINT message, WPARAM code, std::shared_ptr<CLatestLineBacklog> backlog)
{
    auto turn = [window, message, code, backlog] {
        const CLatestLineBacklog::Taken taken = backlog->Take(CWindowReplyTarget::LinesATurn);
        for (const CServerReply &line : taken.lines) {
            if (!IsWindow(window))
                return;
            SendMessage(window, message, code, line.ToMessageParam());
        }
        if (taken.more)
            QueueBacklogTurn(window, message, code, backlog);
    };
    QMetaObject::invokeMethod(userInterfaceRelay(), std::move(turn), Qt::QueuedConnection);
}

} // namespace

CWindowReplyTarget::CWindowReplyTarget(CMessageTarget *window, UINT message, WPARAM code,
                                       const QByteArray &commandWord, Mode mode, int timeToLiveMs,
                                       CLatestLineBacklog::Key lineKey)
    : CReplyTarget(commandWord, mode, timeToLiveMs), m_window(window ? window->GetSafeHwnd() : nullptr),
      m_windowThread(window && window->messageObject() ? window->messageObject()->thread() : nullptr),
      m_message(message), m_code(code),
      m_backlog(lineKey ? std::make_shared<CLatestLineBacklog>(std::move(lineKey)) : nullptr)
{
    if (QCoreApplication::instance() && m_windowThread == QCoreApplication::instance()->thread())
        userInterfaceRelay();
}

void CWindowReplyTarget::Deliver(const CServerReply &reply)
{
    if (!IsWindow(m_window))
        return;
    if (m_backlog && onUserInterfaceThread()) {
        deliverThroughBacklog(reply);
        return;
    }
    auto held = std::make_shared<const CServerReply>(reply);
    auto deliver = [window = m_window, message = m_message, code = m_code, held] {
        if (IsWindow(window))
            SendMessage(window, message, code, held->ToMessageParam());
    };
    if (onUserInterfaceThread()) {
        QMetaObject::invokeMethod(userInterfaceRelay(), deliver, Qt::QueuedConnection);
        return;
    }
    // A window on a thread of its own: sent from here, with the reply kept
    // until the send returns.
    deliver();
}

void CWindowReplyTarget::deliverThroughBacklog(const CServerReply &reply)
{
    if (m_backlog->Add(reply))
        QueueBacklogTurn(m_window, m_message, m_code, m_backlog);
    // Otherwise a turn already queued hands this line over too.
}

bool CWindowReplyTarget::DeliversWithoutWaiting() const
{
    return onUserInterfaceThread();
}

bool CWindowReplyTarget::onUserInterfaceThread() const
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app != nullptr && m_windowThread == app->thread();
}
