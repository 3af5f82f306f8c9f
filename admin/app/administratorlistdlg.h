// "Manage Administrators": the modeless list of the administrator accounts
// below the logged-in administrator's level, with Add, Modify and Delete.
// It holds a session of its own for as long as it is open; the main frame
// keeps it as one of its singleton windows and is told when it goes.
//
// A site may hold a hundred thousand accounts: the server's list is read on
// a thread of its own and its rows made a slice at a time, a notice under
// the list saying so meanwhile, with Add, Modify and Delete held.
#pragma once

#include "admin/tcl/tclrows.h"
#include "platform/mfc/dialog.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CColorListCtrl;
class CSlicedFill;
class CZELTSession;
class QLabel;

class CAdministratorListDlg : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 220,
        IDC_LIST = 1506,
        IDC_ADD = 1503,
        IDC_MODIFY = 1515,
        IDC_DELETE = 1296,
        IDC_CLOSE = 1530
    };

    // `onDestroyed` runs when the window is gone (the frame clears its slot).
    explicit CAdministratorListDlg(QWidget *parent = nullptr, std::function<void()> onDestroyed = {});
    ~CAdministratorListDlg() override;

    CColorListCtrl *List() const { return m_list; }
    QString SelectedName() const { return m_selectedName; }
    // The list is being read or its rows made; the notice says so.
    bool IsReading() const;
    QLabel *Notice() const { return m_notice; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    void PostNcDestroy() override;

private:
    // An account the list shows.
    struct Account {
        QString name;
        bool department = false;
    };
    // The accounts of the server's list below `ownLevel`, in its order, and
    // those that cannot be read. Runs off the interface thread.
    static CTclRead<CTclRows<Account>> accountsBelow(const QString &reply, uint32_t ownLevel);
    // Reads the list again and shows it, then selects `selectAfter` (if any).
    void fill(const QString &selectAfter = QString());
    void makeRow(int index);
    void setReading(bool reading);
    void selectName(const QString &name);
    void updateButtons();
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnClose();

    std::function<void()> m_onDestroyed;
    std::unique_ptr<CZELTSession> m_session;
    QString m_selectedName;
    CColorListCtrl *m_list;
    QLabel *m_notice;
    CSlicedFill *m_fill;
    QList<Account> m_accounts;
    // Whether the level columns were widened for an administrator's row
    // and a department administrator's.
    std::array<bool, 2> m_levelMeasured = {false, false};
    bool m_reading = false;
    bool m_closed = false;
};
