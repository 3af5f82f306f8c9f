// The Delete the System Parameter dialog; see deletesysparamdlg.h.
#include "admin/config/params/deletesysparamdlg.h"

#include "platform/msgbox/msgbox.h"
#include "platform/strings/displaytext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// The name and value are kept whole here; the edits below show only their bounded text.
CDeleteSysParamDlg::CDeleteSysParamDlg(const QString &name, const QString &value, QWidget *parent)
    : CDialog(IDD, tr("Delete the System Parameter"), parent), m_strName(name), m_strValue(value)
{
    auto *grid = new QGridLayout(this);
    // Shown to be recognised, as every cell shows a long value, and never
    // written back.
    auto *nameEdit = SetDlgCtrlID(new QLineEdit(DisplayText::Bounded(name), this), IDC_NAME);
    auto *valueEdit = SetDlgCtrlID(new QLineEdit(DisplayText::Bounded(value), this), IDC_VALUE);
    nameEdit->setReadOnly(true);
    valueEdit->setReadOnly(true);
    grid->addWidget(new QLabel(tr("Parameter Name"), this), 0, 0);
    grid->addWidget(nameEdit, 0, 1);
    grid->addWidget(new QLabel(tr("Parameter Value"), this), 1, 0);
    grid->addWidget(valueEdit, 1, 1);
    // The OK and Cancel row spans both columns beneath the two fields.
    grid->addLayout(OkCancelRow(), 2, 0, 1, 2);
    setMinimumWidth(360);
}

// OK only asks again: Yes ends the dialog with IDOK, No with IDCANCEL, so a refusal closes it as
// Cancel would instead of returning to it.
void CDeleteSysParamDlg::OnOK()
{
    const int answer = AfxMessageBox(tr("Do you really want to delete this system parameter?"), MB_YESNO);
    EndDialog(answer == IDYES ? IDOK : IDCANCEL);
}
