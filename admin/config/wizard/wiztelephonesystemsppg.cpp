// The wizard's telephone-system page; see wiztelephonesystemsppg.h.
#include "admin/config/wizard/wiztelephonesystemsppg.h"

#include "admin/config/depot/configdepot.h"
#include "admin/config/records/serialportlist.h"
#include "admin/config/window/configserialportspropage.h"

// Only sets the title; loading happens in LoadFromDepot.
CWizTelephoneSystemsPpg::CWizTelephoneSystemsPpg()
{
    setWindowTitle(QStringLiteral("Configuration Wizard - Add Telephone Systems"));
}

void CWizTelephoneSystemsPpg::LoadFromDepot()
{
    // Conflicts among the depot's serial ports are reported first. Then the integration page's own
    // loading runs.
    CConfigSerialPortsPropPage::TellConflicts(CConfigSerialPortsPropPage::ReadDepotPorts(*Depot()).conflicts);
    CConfigIntegrationPropPage::LoadFromDepot();
}
