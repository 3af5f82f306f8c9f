// What the configuration window's Voice Ports page and the configuration
// wizard's voice-port step share: the ports' records, read from the depot's
// voice-port lines off the interface thread together with the names of the
// methods the server holds, the grid's first three columns, the checks of a
// typed extension and method, and the answer-method page's names, renames
// and removals. The window adds its port-group columns and its current row.
#pragma once

#include "admin/config/controls/voiceportgrid.h"
#include "admin/config/records/voiceportlist.h"
#include "admin/config/window/configproppage.h"

#include <QStringList>

class CSpreadSheetEx;

class CVoicePortsPageBase : public CConfigPropPage {
    Q_OBJECT
public:
    using enum CVoicePortGrid::Column;

    // The answer-method page's names, which every row offers.
    void SetAnswerMethodChoices(CNameChoices names);
    bool IsAnswerMethodUsed(const QString &name) const;
    // Every port of method `oldName` takes `newName`.
    void RenameAnswerMethod(const QString &oldName, const QString &newName);
    void ClearAnswerMethod(const QString &name);

    int PortCount() const { return m_ports.Count(); }
    const VoicePortRecord &Port(int port) const { return m_ports.Record(port); }
    CSpreadSheetEx *Grid() const { return m_grid; }

    // Makes every row again from the records.
    virtual void RefreshGrid();

protected:
    // The grid has `columnCount` columns and the control id `gridId`.
    CVoicePortsPageBase(int dialogId, const QString &caption, int commandId, int columnCount, int gridId);

    // What is read off the interface thread: the ports, the methods the
    // server holds until the answer-method page tells its own, and whether
    // a voice-port reply the depot could not use is a Tcl list.
    struct PortsRead {
        CVoicePortList ports;
        CNameChoices methodNames;
        bool unusableReplyIsList = true;
    };
    // Safe on any thread: it reads only the depot's texts it is given.
    static PortsRead ReadPorts(const QStringList &lines, int count, const QString &answerMethods,
                               const QString &unusableReply);
    // Reads the depot's ports off the interface thread and takes them.
    void LoadPorts();
    // Takes what was read. A voice-port reply that is no list, or has more
    // elements than the lines, is said to be unusable, and nothing of it
    // is written back; a port whose line is no list is said unreadable.
    void TakePorts(PortsRead read);
    void StorePorts();

    // A changed cell: true when its text was taken into the record, false
    // when it was refused (the message shown, the old value back) or the
    // row holds no port.
    bool TakeCell(int col, int row);

    CSpreadSheetEx *m_grid;
    // The first three columns, the methods' names and a refused extension.
    CVoicePortGrid m_columns;
    CVoicePortList m_ports;
};
