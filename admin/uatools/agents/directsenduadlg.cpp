// The direct-send agent lists; see directsenduadlg.h.
#include "admin/uatools/agents/directsenduadlg.h"

#include "admin/session/zeltsession.h"
#include "admin/uatools/agents/directsenduseragentdlg.h"
#include "admin/uatools/ranges/uakinds.h"

#include <QTreeWidget>

namespace {

// The total width the two columns share: a sixth (480 / 6 = 80) goes to the name and five sixths
// (480 * 5 / 6 = 400) to the comment.
constexpr int kListWidth = 480;

} // namespace

// The shared base of the fax and voice lists. Each subclass passes its own dialog id, caption and
// single root kind.
CDirectSendUADlg::CDirectSendUADlg(int dialogId, const QString &caption, CZELTSession &applicationSession,
                                   const CLoginCredentials &login, const QString &typeText, qint32 root,
                                   QWidget *parent)
    : CUserAgentListDlg(dialogId, caption, applicationSession, login, typeText, {root}, parent)
{
}

QList<CUserAgentListDlg::Column> CDirectSendUADlg::Columns() const
{
    return {{tr("User Name"), kListWidth / 6}, {tr("Comment"), kListWidth * 5 / 6}};
}

bool CDirectSendUADlg::RunEditDialog(qint32 number, QTreeWidgetItem *row)
{
    CDirectSendUserAgentDlg dialog(*Channel(), number, this);
    // Column 1 of the row is the comment. It fills the field before DoModal, and the server's
    // value replaces it once the agent is loaded.
    dialog.PresetComment(row->text(1));
    return dialog.DoModal() == IDOK;
}

CDirectSendFaxUADlg::CDirectSendFaxUADlg(CZELTSession &applicationSession, const CLoginCredentials &login,
                                         const QString &typeText, QWidget *parent)
    : CDirectSendUADlg(IDD, tr("Edit Direct Send Fax User Agents"), applicationSession, login, typeText,
                       UAKind::DirectSendFaxRoot, parent)
{
}

// The same as the fax list but with the voice root. The edit dialog sets its title from the
// agent's own parent number, not from the list that opened it.
CDirectSendVoiceUADlg::CDirectSendVoiceUADlg(CZELTSession &applicationSession, const CLoginCredentials &login,
                                             const QString &typeText, QWidget *parent)
    : CDirectSendUADlg(IDD, tr("Edit Direct Send Voice User Agents"), applicationSession, login, typeText,
                       UAKind::DirectSendVoiceRoot, parent)
{
}
