// The form of a distribution-list editor window: every distribution list
// in a grid, one row each (number, name, group, members, security code),
// and edit boxes for the row shown. A change made in a grid cell is saved
// when the cell is left or the window closes; Update List saves what the
// boxes changed; Delete List deletes the shown list. What the boxes hold
// and Update List has not sent is asked about before another row takes
// their place and before the window closes.
//
// Every value reaches the server as data (the session's quoting helper),
// a refused change keeps both the grid and the server as they were (the
// members cell gets the server's list back, or keeps the last one known
// when even that cannot be read), and a save that fails while the window
// closes keeps it open. A new security code of the box the administrator
// logged in with becomes the program's login password only once the server
// took it.
#pragma once

#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclrows.h"
#include "platform/mfc/dialog.h"

#include <QList>

#include <functional>
#include <optional>

class CDistListDoc;
class CServerCommandChannel;
class CSlicedFill;
class CSpreadSheet;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CDistListFrm : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 193,
        IDC_NUMBER_CAPTION = 1770,
        IDC_NAME = 1773,
        IDC_SECURITY_CODE = 1771,
        IDC_GROUP = 1772,
        IDC_MEMBERS = 1769,
        IDC_UPDATE = 1774,
        IDC_DELETE = 1296,
        IDC_CLOSE = 1636,
        IDC_HELP = 9,
        IDC_GRID = 1421,
    };
    // Grid columns.
    enum { ColNumber = 1, ColName, ColGroup, ColMembers, ColSecurityCode };

    // What the editor needs of the application.
    struct Services {
        // The application's session: the member check reads sys_dl_long on it.
        CServerCommandChannel *applicationChannel = nullptr;
        // The text of the distribution lists' root, read at login.
        QString rootText;
        // The box the administrator logged in with (-1 for none).
        long loginMailbox = -1;
        // Takes the new code of the login box as the program's password.
        std::function<void(const QString &)> rememberSecurityCode;
        // The change-security-code dialog: the new code, or nothing.
        std::function<std::optional<QString>(QWidget *parent, const QString &typed)> askSecurityCode;
    };

    CDistListFrm(CDistListDoc *document, Services services, QWidget *parent = nullptr);
    ~CDistListFrm() override;

    // Fills the grid from the server.
    void OnInitialUpdate();
    // Saves a grid cell left in edit; false when the server or the member
    // check refused it (the window must then stay open).
    bool SaveFieldChange();
    // Before the window closes: saves a grid cell left in edit, then asks
    // before dropping what the boxes hold and Update List has not sent.
    // False when the window must stay (a refused save, or the edits kept).
    bool QueryClose();
    int RowCount() const { return int(m_rows.size()); }
    // The grid is still getting its rows; the form is held meanwhile.
    bool IsFilling() const;
    int CurrentRow() const { return m_currentRow; }
    CSpreadSheet *Grid() const { return m_grid; }

signals:
    // Close was clicked and nothing is left unsaved.
    void closeRequested();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(int id) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    struct Row {
        long number = 0;
        QString name;
        QString group;
        QString members;
        quint32 changeNumber = 0;
    };

    void buildControls();
    bool fillGrid();
    // The lists of a ParmsForUAType reply, on any thread, and the records of
    // it that cannot be read.
    static CTclRead<CTclRows<Row>> readRows(const QString &reply);
    // The rows held, into the grid, a slice at a time.
    void putRowsInGrid();
    void makeGridRow(int row);
    // Holds the form while the grid gets its rows.
    void holdForFill(bool held);
    void showRow(int row);
    void setCell(int col, int row, const QString &text);
    QString cell(int col, int row) const;
    bool saveColumn(int col, int row, const QString &text);
    // NotKnown: no answer came; that was told, and the value read back.
    enum class Saved { Yes, Refused, NotKnown };
    Saved saveProperty(int row, const QString &property, const QString &value, const char *failure);
    bool saveMembers(int row, QString text);
    void restoreMembers(int row);
    // The property as the server holds it, into the row, its cell and, for
    // the row shown, its box.
    void readBack(int row, const QString &property);
    bool changeSecurityCode(int row, const QString &typed);
    void securityCodeLeft();
    // Whether a box holds a change Update List would send.
    bool boxesHoldChanges() const;
    // Shows `row` in the boxes, once "Discard changes?" agrees when they
    // hold changes; false when the row shown stays.
    bool showAnotherRow(int row);
    void OnUpdateList();
    void OnDeleteList();
    void OnClose();

    CDistListDoc *m_document;
    Services m_services;
    CServerCommandChannel *m_channel = nullptr;
    CTclList m_splitter;
    QList<Row> m_rows;
    CSlicedFill *m_fill;
    bool m_heldForFill = false;
    int m_currentRow = 0;
    bool m_fieldInEdit = false;
    int m_editCol = 0;
    int m_editRow = 0;
    bool m_loaded = false;
    bool m_fillingGrid = false;
    // The values the boxes showed, whole (valuefield.h).
    QString m_shownName;
    QString m_shownGroup;
    QString m_shownMembers;
    QString m_shownCode;
    QLabel *m_caption;
    QLineEdit *m_name;
    QLineEdit *m_securityCode;
    QLineEdit *m_group;
    QPlainTextEdit *m_members;
    QPushButton *m_update;
    QPushButton *m_delete;
    CSpreadSheet *m_grid;
};
