// The print dialog of a report's preview: Qt's own, whose Print to File
// takes a file the administrator names. Qt checks that file by opening it
// for writing when Print is pressed, and a named pipe there would hold the
// program for good, waiting for a reader; so that check is this dialog's
// own. The file is looked at without being opened (CRegularFile): one that
// is no regular file (a named pipe, a device, a folder) is refused with its
// name and the dialog stays; one that is there is replaced only when the
// administrator says so. The pages then go to it through the whole-file
// writer.
#pragma once

#include <QPrintDialog>

class QLineEdit;

class CReportPrintDialog : public QPrintDialog {
    Q_OBJECT
public:
    explicit CReportPrintDialog(QPrinter *printer, QWidget *parent = nullptr);

private:
    void onPrint();
    // The name of the file the pages are to go to; null when they go to a
    // printer.
    QLineEdit *fileName() const;
    // Whether the pages may go to the file named: it is not there, or a
    // regular file the administrator agreed to replace. Said why not.
    bool mayPrintTo(const QString &path) const;
};
