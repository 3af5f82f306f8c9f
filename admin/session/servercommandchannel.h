// The command interface of a session: what every window of admin uses to
// talk to the server. A command is one Tcl line; its reply comes back as a
// CServerReply: the answer with the command's first word stripped, the
// server's refusal, or why no answer came. The mailbox editor puts a filter
// of its own in front of its session through this interface.
#pragma once

#include "admin/session/pendingcommand.h"
#include "admin/session/serverreply.h"
#include "platform/com/unknwn.h"
#include "platform/messages/messagetarget.h"

#include <QString>

// The message a window receives a reply as: wParam is the caller's request
// code, lParam a `const CServerReply` (CServerReply::FromMessageParam), valid
// until the handler returns.
constexpr UINT WM_SERVER_REPLY = 0x800;

class CServerCommandChannel {
public:
    // Ordinary commands pass check = true and frame type 1. With check false
    // the server's text comes back exactly as it sent it.
    virtual CServerReply Execute(const QString &command, bool check = true, int type = 1) = 0;
    // The reply goes to `window` as `message` with `code`, on the window's
    // thread; returns at once.
    virtual HRESULT SendAsync(CMessageTarget *window, UINT message, WPARAM code, const QString &command,
                              bool check = true, int type = 1) = 0;
    // Nobody waits for the reply; it is dropped.
    virtual HRESULT SendNoReply(const QString &command, int type = 1) = 0;
    // Sends now; WaitReply collects the reply later.
    virtual CPendingCommand BeginCommand(const QString &command, bool check = true, int type = 1) = 0;
    virtual CServerReply WaitReply(CPendingCommand &command) = 0;

protected:
    ~CServerCommandChannel() = default;
};

// Execute, with a command the session could not send (the link is down, its
// lock could not be had) given back as CServerReply::NotSent with the
// session's reason, where a window wants every outcome as a reply.
CServerReply ExecuteNoThrow(CServerCommandChannel &channel, const QString &command, bool check = true,
                            int type = 1);
