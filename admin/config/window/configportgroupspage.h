// The design the two port group pages share: one grid with a row a group
// (its ID, its voice ports as a list of runs, and on the notification page
// its limit), "Add" and "Remove". Typed IDs, port lists and limits are
// checked when the cell changes; a refused value is put back and the cursor
// returns to the cell. After a change of IDs or ports the Voice Ports page
// shows the groups of each port again. The grid shows the ports and limits
// the server holds, also those the pages would refuse; each goes back as it
// was until the administrator edits that cell. A variable that is no Tcl
// list is said to be unreadable and neither shown nor edited.
#pragma once

#include "admin/config/window/configproppage.h"
#include "admin/config/records/portgrouplist.h"

class CSpreadSheetEx;
class QPushButton;

class CConfigPortGroupsPage : public CConfigPropPage {
    Q_OBJECT
public:
    enum { IDC_GROUPS_GRID = 1470, IDC_GROUPS_ADD = 1471, IDC_GROUPS_REMOVE = 1472 };
    enum Column { IdColumn = 1, PortsColumn = 2, LimitColumn = 3 };

    void LoadFromDepot() override;
    void SaveToDepot() override;

    // The IDs of the groups that hold the voice port, joined by ", ".
    QString GetGroupsOfPort(int port) const;
    QList<QStringList> GroupsByPort() const override;

    const CPortGroupList &Groups() const { return m_groups; }
    CSpreadSheetEx *Grid() const { return m_grid; }

protected:
    CConfigPortGroupsPage(int dialogId, const QString &caption, int commandId, CPortGroupList::Kind kind);
    // Its many thousand records are freed off the interface thread.
    ~CConfigPortGroupsPage() override;

    bool OnInitDialog() override;
    bool OnCommand(int id) override;

    // The depot's text of this page's variable.
    virtual QString &DepotText() = 0;
    // Why a typed ID is refused for the group of `row`; empty when accepted.
    virtual QString RefuseId(const QString &id, int row) const = 0;
    // What the message of an ID refused as taken or reserved ends with.
    static QString TryAnotherId();
    // A row that cannot be edited or removed.
    virtual bool IsReservedGroup(const PortGroupRecord &group) const = 0;
    virtual QString RemoveQuestion(const QString &id) const = 0;
    // The current row after the group of `row` was removed.
    virtual int RowAfterRemoval(int row) const = 0;
    // The ID of a new group; false when the administrator gave none.
    virtual bool AskNewId(QString &id) = 0;
    // Where the cursor goes in a new group's row.
    virtual int NewGroupColumn() const = 0;
    // Refuses to leave a cell (the notification page's empty IDs).
    virtual bool RefuseLeaving(int /*col*/, int /*row*/) { return false; }

    int VoicePortCount() const;
    bool HasLimit() const { return m_groups.GetKind() == CPortGroupList::Notification; }
    CPortGroupList m_groups;

    // `jobq` or `statistical_groups`.
    QString VariableName() const;

private:
    // The port lists a group's cell offers, joined as the cells take them.
    static QString joinedChoices(const CPortGroupList &groups, int voicePortCount);
    // The rows from the records, each offering m_choices.
    void fillGrid();
    void updateChoices();
    void updateRemoveButton();
    void cellChanged(int col, int row);
    // True when the typed value was taken.
    bool idChanged(int row);
    bool portsChanged(int row);
    bool limitChanged(int row);
    // Says why the cell is not edited and puts its value back.
    void refuseUnreadable(int col, int row);
    // How a message names the group of row `row`.
    QString entryName(int row) const;
    // What column `col` shows of a group.
    static QString shownText(const PortGroupRecord &group, int col);
    void leavingCell(int col, int row, int newCol, int newRow, bool *cancel);
    void setCellText(int col, int row, const QString &text);
    void putBack(int col, int row, const QString &text);
    void removeGroup();
    void addGroup();
    void moveCursor(int col, int row);
    void groupsChanged();
    QString cellText(int col, int row) const;

    CSpreadSheetEx *m_grid = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    bool m_initialised = false;
    // Made again whenever the records change; a site may hold many thousand groups.
    QString m_choices;
    int m_currentRow = 0;
    bool m_returnToCell = false;
};
