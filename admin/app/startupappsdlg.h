// "Register IVR Alias": the applications the server runs when it starts
// (the server variable "sys_startup_apps", a Tcl list of names). The names
// offered are the server's aliases and applications; OK writes the list to
// the configuration and to the running server: the server's own text with
// the names deleted taken out and those added put at its end, so an
// unchanged list goes back exactly as the server holds it. Cancel, the
// close box and the main frame's closing ask before dropping a change. A
// modeless window of its own, deleted when it closes; the main frame keeps
// it as singleton 2.
#pragma once

#include "admin/tcl/tclentry.h"
#include "admin/tcl/tclread.h"
#include "admin/widgets/asksbeforeclosing.h"
#include "platform/mfc/dialog.h"

#include <QStringList>

#include <optional>

class CServerCommandChannel;
class QListView;
class QPushButton;

class CStartupAppsDlg : public CDialog, public AsksBeforeClosing {
    Q_OBJECT
public:
    enum { IDD = 261, IDC_STARTUP_LIST = 1754, IDC_APP_NAMES = 1755, IDC_ADD = 1503, IDC_DELETE = 1296 };

    // `channel` is the application's session; it outlives the window.
    explicit CStartupAppsDlg(CServerCommandChannel &channel, QWidget *parent = nullptr);

    // The start-up list as it will be saved.
    QStringList StartupApps() const { return m_startupApps; }
    // The list as the server reads it: names joined by blanks, each quoted
    // as a list element where it needs to be.
    static QString JoinList(const QStringList &names);

    bool DestroyWindow() override;
    // Asks before dropping names added or deleted and not saved; true when
    // the window may close.
    bool QueryClose() override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // A reply's names, whole and as shown, taken apart off the interface
    // thread: a server may answer with megabytes.
    struct Names {
        CTclRead<QStringList> whole;
        QStringList shown;
    };

    void addNames(const QString &command);
    // What the lists show of names: each cut to the display bound.
    static QStringList shownNames(const QStringList &names);
    void refillStartupList();
    // A list not read whole is not edited: nothing is added and OK is off.
    void refuseEditing();
    void onNameSelected();
    void onAdd();
    void onDelete();
    bool save();
    // The text OK writes.
    QString savedList() const;

    CServerCommandChannel &m_channel;
    QListView *m_names;
    QListView *m_startup;
    QPushButton *m_add;
    QPushButton *m_delete;
    // The names listed, whole, row by row (the list shows them bounded).
    QStringList m_appNames;
    QStringList m_startupApps;
    // The list as it was read, to tell whether it was changed.
    QStringList m_readApps;
    // The list as the server holds it.
    CTclEntry m_serverList;
    bool m_destroyed = false;
};
