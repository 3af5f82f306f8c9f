// See servercommandchannel.h.
#include "admin/session/servercommandchannel.h"

#include "admin/session/zltexception.h"

CServerReply ExecuteNoThrow(CServerCommandChannel &channel, const QString &command, bool check, int type)
{
    // Only a CZltException becomes a reply, carrying its text as the reason; any other exception
    // still leaves this call.
    try {
        return channel.Execute(command, check, type);
    } catch (const CZltException &e) {
        return CServerReply::NotSent(e.text());
    }
}
