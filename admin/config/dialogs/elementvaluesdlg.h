// "Element Values": edits a list value one element a row. Add puts a new
// element before the active row, Delete takes the active row away, Move Up
// and Move Down swap it with its neighbour, and a cell emptied by the user
// loses its row. OK makes the list again from the text it was given, as
// the configuration pages patch their entries: an element not edited keeps
// its spelling and the blanks around it, an edited or added one is written
// as a word that reads back the same.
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

private:
    void fill();
    void onAdd();
    void onDelete();
    void swapRows(int from, int to);
    void onCellChanged(int col, int row);
    void removeRow(int row);

    CSpreadSheet *m_grid;
    // The list given, and for each row the place of the element it shows
    // in it (nothing for a row added here).
    CTclEntry m_given;
    QList<std::optional<int>> m_places;
};
