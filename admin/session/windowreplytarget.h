// A window that receives a reply as a message (WM_SERVER_REPLY, or what the
// caller chose) with the caller's request code as wParam and the reply
// (CServerReply::ToMessageParam) as lParam.
//
// Windows live on the user-interface thread. The reply is handed to that
// thread by a queued call that owns a copy of the reply and then sends the
// message there, so the reply stays valid for the whole handler, even one
// that calls ReplyMessage and reads it afterwards, or opens a modal box; and
// a dispatcher thread never waits for a busy window. The window is named by
// its handle, which never names another window once it is gone: the call
// checks it on the window's own thread, where nothing can close the window
// between the check and the message.
//
// A subscription given a line key (a port's state lines) keeps what waits
// for the window in a CLatestLineBacklog, and a queued call hands the window
// the oldest lines waiting, LinesATurn at most, coming back on the next turn
// of the event loop for the rest: a server pushing faster than the window
// takes lines costs the window at most a line a key, and however many keys
// there are, no more than LinesATurn lines a turn; the backlog stays bounded.
#pragma once

#include "admin/session/latestlinebacklog.h"
#include "admin/session/replytarget.h"
#include "platform/messages/messagetarget.h"

#include <memory>

class QThread;

class CWindowReplyTarget : public CReplyTarget {
public:
    // A port list takes a few milliseconds for these on a loaded machine,
    // its painting between turns included.
    static constexpr size_t LinesATurn = 200;

    // `window` must be alive for the call (the caller holds it).
    CWindowReplyTarget(CMessageTarget *window, UINT message, WPARAM code, const QByteArray &commandWord,
                       Mode mode, int timeToLiveMs, CLatestLineBacklog::Key lineKey = {});

    void Deliver(const CServerReply &reply) override;
    bool DeliversWithoutWaiting() const override;

private:
    bool onUserInterfaceThread() const;
    void deliverThroughBacklog(const CServerReply &reply);

    HWND m_window;
    QThread *m_windowThread;
    UINT m_message;
    WPARAM m_code;
    std::shared_ptr<CLatestLineBacklog> m_backlog;
};
