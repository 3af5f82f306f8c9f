// The wizard's answer-method step: the configuration window's Answer
// Methods page without its dialogs. Add appends an empty method to be named
// in the grid, and a greeting user agent that does not exist yet is only
// reported, to be created after the configuration is written. Its records,
// their reading and checks, and the grid filled in slices are that page's
// (CAnswerMethodsPageBase).
#pragma once

#include "admin/config/window/answermethodspagebase.h"

class CWizAnswerMethodsPpg : public CAnswerMethodsPageBase {
    Q_OBJECT
public:
    enum { IDD = 1600, IDC_GRID = 1639, IDC_ADD = 1638 };
    CWizAnswerMethodsPpg();

    void LoadFromDepot() override;
    void SaveToDepot() override;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnCommand(int id) override;
    void resizeEvent(QResizeEvent *event) override;

    void FillFinished() override;
    void BeginEntry() override { m_invalidEntry = false; }
    void Refuse(int col, int row, const QString &message, const QString &previous) override;
    QString InvalidGroupMessage(const QString &typed) const override;
    void NameChanged(int row, const QString &typed) override;
    void GreetingChanged(int row, const QString &typed) override;

private:
    void addMethod();
    void onLeaveCell(int col, int row, int newCol, int newRow, bool *cancel);

    bool m_invalidEntry = false;
};
