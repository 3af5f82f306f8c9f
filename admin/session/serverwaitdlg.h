// The small window of a wait for the server that lasts: it says what is
// awaited and offers Cancel. Cancel, Escape and the close box all ask to
// end the wait; the wait reads that from the window, which stays until the
// wait goes.
#pragma once

#include <QDialog>
#include <QString>

class CServerWaitDlg : public QDialog {
public:
    explicit CServerWaitDlg(const QString &waitingFor);

    // Keeps the notice above `onTop`, a window of the program that stays on
    // top of the others (the login's progress window), shown or not yet:
    // the notice stays on top too, and the window manager keeps it above
    // that window as a window that belongs to it.
    void StandAbove(QWidget *onTop);

    bool WasCancelled() const { return m_cancelled; }
    void reject() override;

private:
    bool m_cancelled = false;
};
