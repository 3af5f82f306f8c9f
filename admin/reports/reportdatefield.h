// A date field of a report dialog: an empty field is the run's default
// date, anything else must be a date (CReportDate::Parse). A text that is
// none is refused with the dialog's message, emptied and given the focus,
// whether the field is being left or the run is about to read it: a date
// typed is never replaced by another one without a word.
#pragma once

#include <QString>

class CDialog;
class QLineEdit;

namespace ReportDateField {

// True when `edit` is empty or holds a date; otherwise refuses it as above.
bool Take(CDialog &dialog, QLineEdit *edit, const QString &message);

} // namespace ReportDateField
