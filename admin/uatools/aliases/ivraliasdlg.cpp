// The IVR alias add/edit dialog; see ivraliasdlg.h.
#include "admin/uatools/aliases/ivraliasdlg.h"

#include "admin/res/unreadabletext.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/tcl/tcllist.h"
#include "platform/msgbox/msgbox.h"

// The window title is the add or the edit title, chosen by mode.
CIvrAliasDlg::CIvrAliasDlg(CServerCommandChannel &channel, CServerCommandChannel &applicationChannel,
                           QWidget *parent, const QString &name, int mode)
    : CAliasEditDlg(IDD, {tr("Edit IVR Alias"), tr("Alias Name:"), tr("Add IVR Alias"), tr("Edit IVR Alias")},
                    channel, applicationChannel, parent, name, mode)
{
}

QStringList CIvrAliasDlg::ApplicationNames()
{
    // The applications come from "GetAppList" on the opener's channel. A refused or unanswered
    // request, or a reply that cannot be split as a list, is told and yields no applications.
    const QString failed = tr("The applications could not be listed");
    const std::optional<QString> reply =
        ServerRefusal::AnswerOrTell(failed, Channel().Execute(QStringLiteral("GetAppList"), true, 1));
    if (!reply)
        return {};
    const CTclRead<QStringList> names = CTclList().SplitList(*reply);
    if (!names) {
        AfxMessageBox(UnreadableReplyMessage(failed, names.Unreadable()), MB_OK | MB_ICONEXCLAMATION);
        return {};
    }
    return *names;
}
