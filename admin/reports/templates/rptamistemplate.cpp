// See rptamistemplate.h.
#include "admin/reports/templates/rptamistemplate.h"

// Type 2, shown in the networking field order.
CRptAmisTemplate::CRptAmisTemplate(QWidget *parent)
    : CReportTemplateEditor(IDD, QStringLiteral("Edit Amis Template"), 2, kNetworkingFieldOrder, parent)
{
}
