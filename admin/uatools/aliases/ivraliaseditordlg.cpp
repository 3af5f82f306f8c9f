// The IVR alias editor; see ivraliaseditordlg.h.
#include "admin/uatools/aliases/ivraliaseditordlg.h"

#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/session/zeltsession.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/uatools/aliases/ivraliasdlg.h"
#include "platform/mfc/waitcursor.h"
#include "platform/msgbox/msgbox.h"

#include <QComboBox>

// Delete is this editor's extra button, placed between Edit and Close.
CIvrAliasEditorDlg::CIvrAliasEditorDlg(CZELTSession &applicationSession, const CLoginCredentials &login,
                                       quint32 rights, QWidget *parent)
    : CAliasListEditorDlg(IDD, tr("IVR  Alias Editor"), tr("Alias Name:"), {{IDC_DELETE, tr("Delete")}},
                          applicationSession, login, rights, parent)
{
}

// Every record is listed by name in the server's order, unsorted, even aliases that lead nowhere,
// so those can still be deleted.
QStringList CIvrAliasEditorDlg::ListedNames(const QList<CAliasResolver::Alias> &aliases) const
{
    QStringList names;
    for (const CAliasResolver::Alias &alias : aliases)
        names.append(alias.name);
    return names;
}

void CIvrAliasEditorDlg::EnableSelectionButtons(bool enable)
{
    CAliasListEditorDlg::EnableSelectionButtons(enable);
    // Delete comes on without the editor's own session, since deletion goes through the
    // application's session.
    GetDlgItem(IDC_DELETE)->setEnabled(enable);
}

void CIvrAliasEditorDlg::SelectionChanged()
{
    EnableSelectionButtons(!GetSelectedName().isEmpty());
}

void CIvrAliasEditorDlg::addAlias()
{
    if (!Session())
        return;
    CIvrAliasDlg dialog(*Session(), ApplicationSession(), this, QString(), CIvrAliasDlg::ModeAdd);
    // The add dialog ends with IDOK and an empty name when OK is pressed with nothing changed;
    // nothing was added then.
    if (dialog.DoModal() != IDOK || dialog.GetName().isEmpty())
        return;
    CWaitCursor wait;
    FillNames();
    // The new alias is found in the refilled list and selected, which turns Edit and Delete on.
    SelectName(dialog.GetName());
}

void CIvrAliasEditorDlg::editAlias()
{
    if (GetSelectedName().isEmpty()) {
        AfxMessageBox(tr("Please select a template to edit"));
        return;
    }
    if (!Session())
        return;
    CIvrAliasDlg dialog(*Session(), ApplicationSession(), this, GetSelectedName(), CIvrAliasDlg::ModeEdit);
    // An edit cannot rename an alias, so the list needs no refill.
    dialog.DoModal();
}

void CIvrAliasEditorDlg::deleteAlias()
{
    const QString name = GetSelectedName();
    if (name.isEmpty()) {
        AfxMessageBox(tr("Please select a alias to edit"));
        return;
    }
    if (AfxMessageBox(tr("Do you want to delete %1?").arg(name), MB_YESNO) != IDYES)
        return;
    CWaitCursor wait;
    const CServerReply reply =
        ExecuteNoThrow(ApplicationSession(), QStringLiteral("RemoveAlias %1").arg(TclBareWord(name)));
    // After a deletion that got no answer, the list as the server holds it
    // now tells.
    if (!UnansweredReply::TellUnknownOutcome(reply, tr("alias %1 was deleted").arg(name)) &&
        !reply.IsAnswered()) {
        ServerRefusal::Tell(tr("Alias %1 was not deleted").arg(name), reply);
        return;
    }
    // Reached after an answered deletion, or one whose outcome is unknown: the list is read anew
    // and nothing stays selected.
    FillNames();
    ClearSelectedName();
}

bool CIvrAliasEditorDlg::OnCommand(int id)
{
    switch (id) {
    case IDC_ADD:
        addAlias();
        return true;
    case IDC_EDIT:
        editAlias();
        return true;
    case IDC_DELETE:
        deleteAlias();
        return true;
    case IDC_CLOSE:
        OnCancel();
        return true;
    default:
        return CAliasListEditorDlg::OnCommand(id);
    }
}

void CIvrAliasEditorDlg::OnCancel()
{
    // Close and Escape both end up here. The editor's own session ends before the window is
    // destroyed.
    CloseSession();
    DestroyWindow();
}

void CIvrAliasEditorDlg::PostNcDestroy()
{
    // Runs once the window is gone: `closed` tells the opener, and the editor deletes itself.
    emit closed();
    deleteLater();
}
