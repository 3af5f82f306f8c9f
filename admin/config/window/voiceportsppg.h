// The "Voice Ports" page: one grid row per voice port of the server, where
// the administrator types each port's extension and picks its answer method;
// the notification and statistical port groups that hold the port are shown
// read-only. It edits the depot's voice-port lines, each a Tcl list
// {extension answer-method further...}, and keeps its answer-method column
// in step with the Answer Methods page, which tells it the names and asks
// before it removes or renames one.
#pragma once

#include "admin/config/window/voiceportspagebase.h"

#include <QStringList>

class CVoicePortsPpg : public CVoicePortsPageBase {
    Q_OBJECT
public:
    enum { IDD = 1221, IDC_PORT_GRID = 1399 };
    enum GroupColumn { ColNotifyGroups = ColAnswerMethod + 1, ColStatGroups };

    using PortRecord = VoicePortRecord;

    CVoicePortsPpg();
    // The groups of each port, many thousand names on a large site, are let
    // go of off the interface thread.
    ~CVoicePortsPpg() override;

    void LoadFromDepot() override;
    void SaveToDepot() override;

    // Rebuilds every row from the records; the port group pages call it
    // after changing a group.
    void RefreshGrid() override;

    // A voice-port line text from its parts, and back: a Tcl list whose
    // elements are quoted as needed ("{}" for an empty one).
    static QString FormatLine(const PortRecord &record) { return CVoicePortList::FormatLine(record); }
    static PortRecord ParseLine(const QString &line) { return CVoicePortList::ParseLine(line); }

protected:
    bool OnInitDialog() override;
    // The last column takes the width the others leave.
    void resizeEvent(QResizeEvent *event) override;

private:
    void onCellChanged(int col, int row);
    void onCellClicked(int col, int row);
    void onLeaveCell(int col, int row, int newCol, int newRow, bool *cancel);
    // For each of `count` ports, at index port - 1, the names of the groups
    // of a depot text, a list of {name {port ...} ...}, that hold it.
    static QList<QStringList> depotGroupsByPort(const QString &depotText, int count);
    // Each port's names joined by ", ", as its cell shows them.
    static QStringList joinedByPort(const QList<QStringList> &byPort);
    // The same from the port group page's records once it has them, else
    // as read from the depot.
    QStringList groupsByPort(int commandId, const QStringList &depotGroups) const;

    // What the depot's notification and statistical groups say of each
    // port, joined, made with the records: a site may hold many thousand
    // groups, and a port be in all of them.
    QStringList m_depotNotifyGroups;
    QStringList m_depotStatGroups;
    int m_currentRow = 0;
};
