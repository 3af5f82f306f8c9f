// The "Change system clock" dialog: one date and one time, edited with a date
// picker and a time picker. The caller sets m_time (the server's clock, in
// local time) before DoModal and reads it after IDOK. The caller also marks
// its session's coming disconnection as expected, since the clock change may
// drop the link; the dialog knows no session. Cancel, Escape and the close
// box ask "Discard changes?" once a picker shows another date or time.
#pragma once

#include "admin/widgets/fieldsasread.h"
#include "admin/widgets/typedtextholder.h"
#include "platform/mfc/dialog.h"

#include <QDateTime>

class QDateEdit;
class QTimeEdit;

class CSystemClockDlg : public CDialog, public TypedTextHolder {
    Q_OBJECT
public:
    enum { IDD = 213, IDC_DATE = 1494, IDC_TIME = 1495 };

    explicit CSystemClockDlg(QWidget *parent = nullptr);

    // A date or time picked since the dialog showed; OK takes it.
    bool HoldsTypedText() const override { return m_asShown.Differ(*this); }
    bool TakeTypedText() override { return true; }

    QDateTime m_time;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    QDateEdit *m_datePicker;
    QTimeEdit *m_timePicker;
    CFieldsAsRead m_asShown;
};
