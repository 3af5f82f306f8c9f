// "Element Values": edits a list value one element a row. Add puts a new
// element before the active row, Delete takes the active row away, Move Up
// and Move Down swap it with its neighbour, and a cell emptied by the user
// loses its row. OK makes the list again from the text it was given, as
// the configuration pages patch their entries: an element not edited keeps
// its spelling and the blanks around it, an edited or added one is written
// as a word that reads back the same. What is typed into a cell still open
// counts: OK takes it, and Cancel, Escape and the close box ask "Discard
// changes?" while the list would go back other than it came.
//
// The creator gives the list text it edits, a Tcl list (a creator says that
// a text that is none cannot be shown before it opens the dialog): the
// System Parameters list passes the active parameter's value, the Language
// page its own text.
#pragma once

#include "admin/tcl/tclentry.h"
#include "platform/mfc/dialog.h"

#include <QList>

#include <optional>

class CSpreadSheet;

class CElementValuesDlg : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 186,
        IDC_ADD = 1385,
        IDC_DELETE = 1386,
        IDC_GRID = 1387,
        IDC_MOVE_UP = 1388,
        IDC_MOVE_DOWN = 1389
    };

    explicit CElementValuesDlg(QWidget *parent = nullptr, const QString &listText = QString());

    // The input list; after OK the list as it goes back.
    QString m_strList;

    QStringList Elements() const;
    CSpreadSheet *Grid() const { return m_grid; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void fill();
    void onAdd();
    void onDelete();
    void swapRows(int from, int to);
    void onCellChanged(int col, int row);
    void removeRow(int row);
    // What is typed into the open cell taken in, a row it emptied gone;
    // false when it was refused (the dialog then stays).
    bool takeTypedText();
    // The list as OK would hand it back.
    QString listAsItGoes() const;

    CSpreadSheet *m_grid;
    // The list given, and for each row the place of the element it shows
    // in it (nothing for a row added here).
    CTclEntry m_given;
    QList<std::optional<int>> m_places;
};
