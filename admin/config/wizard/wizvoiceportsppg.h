// The wizard's voice-port step: each voice port's extension and answer
// method, without the port-group columns of the configuration window's
// Voice Ports page. Its records, their reading and checks and the grid's
// first three columns are that page's (CVoicePortsPageBase).
#pragma once

#include "admin/config/window/voiceportspagebase.h"

class CWizVoicePortsPpg : public CVoicePortsPageBase {
    Q_OBJECT
public:
    enum { IDD = 1601, IDC_PORT_GRID = 1645 };
    CWizVoicePortsPpg();

    void LoadFromDepot() override;
    void SaveToDepot() override;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    // The last column takes the width the others leave.
    void resizeEvent(QResizeEvent *event) override;

private:
    void onCellChanged(int col, int row);
    void onLeaveCell(int col, int row, int newCol, int newRow, bool *cancel);
};
