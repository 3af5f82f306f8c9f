// See vpimtemplate.h.
#include "admin/reports/templates/vpimtemplate.h"

// Configures the shared report template editor with this dialog's resource, its title and the
// networking field order.
CVpimTemplate::CVpimTemplate(QWidget *parent)
    : CReportTemplateEditor(IDD, QStringLiteral("Edit VPIM Template"), 6, kNetworkingFieldOrder, parent)
{
}
