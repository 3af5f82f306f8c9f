// A report dialog's date field; see reportdatefield.h.
#include "admin/reports/reportdatefield.h"

#include "admin/reports/reportdate.h"
#include "platform/mfc/dialog.h"
#include "platform/msgbox/msgbox.h"

#include <QLineEdit>

// Empty or parseable text passes untouched; otherwise the message is shown, the field is emptied,
// UpdateData(true) reads the emptied field into the dialog's data, and the focus returns to the
// field.
bool ReportDateField::Take(CDialog &dialog, QLineEdit *edit, const QString &message)
{
    if (edit->text().isEmpty() || CReportDate::Parse(edit->text()))
        return true;
    AfxMessageBox(message, MB_OK);
    edit->clear();
    dialog.UpdateData(true);
    dialog.GotoDlgCtrl(edit);
    return false;
}
