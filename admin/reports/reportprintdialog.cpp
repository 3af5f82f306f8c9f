// See reportprintdialog.h. Qt's dialog lets its button box's Print go to a
// private check of its own; that connection is taken away and Print comes
// here, which checks the file and then accepts as the dialog would.
#include "admin/reports/reportprintdialog.h"

#include "platform/files/regularfile.h"
#include "platform/msgbox/msgbox.h"

#include <QDialogButtonBox>
#include <QLineEdit>

#include <limits>

CReportPrintDialog::CReportPrintDialog(QPrinter *printer, QWidget *parent) : QPrintDialog(printer, parent)
{
    // Qt's dialog has one button box.
    auto *buttons = findChild<QDialogButtonBox *>();
    Q_ASSERT(buttons);
    if (!buttons)
        return;
    disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
    connect(buttons, &QDialogButtonBox::accepted, this, &CReportPrintDialog::onPrint);
}

QLineEdit *CReportPrintDialog::fileName() const
{
    // The file's field is there, enabled, while Print to File is chosen.
    auto *field = findChild<QLineEdit *>(QStringLiteral("filename"));
    return field && field->isEnabled() ? field : nullptr;
}

void CReportPrintDialog::onPrint()
{
    QLineEdit *field = fileName();
    if (field && !mayPrintTo(field->text())) {
        field->setFocus();
        field->selectAll();
        return;
    }
    accept();
}

bool CReportPrintDialog::mayPrintTo(const QString &path) const
{
    if (path.isEmpty()) {
        AfxMessageBox(tr("Please enter the name of the file to print to."), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    QString reason;
    switch (CRegularFile::Inspect(path, std::numeric_limits<qint64>::max(), reason)) {
    case CRegularFile::Status::Missing:
        return true;
    case CRegularFile::Status::Refused:
        AfxMessageBox(
            tr("The report can not be printed to %1: %2.\nPlease choose another file.").arg(path, reason),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    case CRegularFile::Status::Usable:
        break;
    }
    return AfxMessageBox(tr("%1 already exists.\nDo you want to replace it?").arg(path),
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}
