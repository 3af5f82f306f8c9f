// The end of admin when its server is gone; see lostserverexit.h.
#include "admin/app/lostserverexit.h"

#include "platform/msgbox/msgbox.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

void EndAdminForLostServer(const QString &lostServerText, const QString &cause)
{
    // The cause follows a blank line with its first letter raised, so "link reset" shows as "Link
    // reset".
    const QString text = cause.isEmpty()
                             ? lostServerText
                             : lostServerText + QStringLiteral("\n\n") + cause.left(1).toUpper() + cause.mid(1);
    std::fprintf(stderr, "admin: %s\n", qPrintable(text));
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    // _Exit flushes no streams, so the standard error line is flushed first.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}
