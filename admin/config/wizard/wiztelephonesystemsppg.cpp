// The wizard's telephone-system page; see wiztelephonesystemsppg.h.
#include "admin/config/wizard/wiztelephonesystemsppg.h"

#include "admin/config/depot/configdepot.h"
#include "admin/config/records/serialportlist.h"
#include "admin/config/window/configserialportspropage.h"
#include "platform/msgbox/msgbox.h"

CWizTelephoneSystemsPpg::CWizTelephoneSystemsPpg()
{
    setWindowTitle(QStringLiteral("Configuration Wizard - Add Telephone Systems"));
}

void CWizTelephoneSystemsPpg::LoadFromDepot()
{
    const QStringList conflicts = CConfigSerialPortsPropPage::ReadDepotPorts(*Depot()).conflicts;
    for (const QString &conflict : conflicts)
        AfxMessageBox(conflict, MB_OK | MB_ICONEXCLAMATION);
    CConfigIntegrationPropPage::LoadFromDepot();
}
