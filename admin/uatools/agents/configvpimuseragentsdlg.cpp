// The VPIM agent list; see configvpimuseragentsdlg.h.
#include "admin/uatools/agents/configvpimuseragentsdlg.h"

#include "admin/uatools/agents/vpimuseragentdlg.h"
#include "admin/uatools/ranges/uakinds.h"

namespace {

// Chooses the mode from the kind text. The proxy text is tested first, so if the two root texts
// were equal the window would be a proxy list. Text matching neither gives ModeOther. Example:
// type "X" with gateway "X" and proxy "Y" gives ModeGateway.
CConfigVpimUserAgentsDlg::Mode vpimModeOf(const QString &type, const QString &gateway, const QString &proxy)
{
    if (type == proxy)
        return CConfigVpimUserAgentsDlg::ModeProxy;
    return type == gateway ? CConfigVpimUserAgentsDlg::ModeGateway : CConfigVpimUserAgentsDlg::ModeOther;
}

} // namespace

// The base list is given both VPIM root kinds whatever the mode, so only m_mode tells gateway use
// from proxy use.
CConfigVpimUserAgentsDlg::CConfigVpimUserAgentsDlg(CZELTSession &applicationSession,
                                                   const CLoginCredentials &login, const QString &typeText,
                                                   const QString &gatewayText, const QString &proxyText,
                                                   QWidget *parent)
    : CUserAgentListDlg(IDD, tr("Config VPIM User Agents"), applicationSession, login, typeText,
                        {UAKind::VpimGatewayRoot, UAKind::VpimProxyRoot}, parent),
      m_mode(vpimModeOf(typeText, gatewayText, proxyText))
{
}

bool CConfigVpimUserAgentsDlg::OnInitDialog()
{
    // The base's result is not passed on. In ModeOther, no title is set here.
    CUserAgentListDlg::OnInitDialog();
    if (m_mode == ModeGateway)
        setWindowTitle(tr("Configure VPIM Gateway User Agents"));
    else if (m_mode == ModeProxy)
        setWindowTitle(tr("Configure VPIM Proxy User Agents"));
    return true;
}

QList<CUserAgentListDlg::Column> CConfigVpimUserAgentsDlg::Columns() const
{
    return {{tr("User Name"), 80}, {tr("Comment"), 300}};
}

bool CConfigVpimUserAgentsDlg::RunEditDialog(qint32 number, QTreeWidgetItem *)
{
    // The mode's number is passed on as CMessagingAgentDlg::Mode, so this relies on that enum
    // using the same values as Mode here: 0 other, 1 gateway, 2 proxy.
    CVpimUserAgentDlg dialog(*Channel(), this, number, TypeText(), CMessagingAgentDlg::Mode(int(m_mode)));
    return dialog.DoModal() == IDOK;
}
