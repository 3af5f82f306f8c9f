// What the configuration window's Answer Methods page and the configuration
// wizard's answer-method step share: the methods' records, read from the
// depot's `answer_method_list` off the interface thread, the grid filled a
// slice at a time, the voice-port page kept in step with the names, and the
// checks of a cell: a method that cannot be read, a ring count (1 to 15)
// and a telephone-system group. The two differ in their layout, in what a
// typed name or greeting leads to (the window asks in dialogs and creates a
// missing greeting user agent, the wizard only warns), in the words of a
// refused group and in how a refusal holds the user on the cell; each says
// those in the hooks below.
#pragma once

#include "admin/config/controls/answermethodgrid.h"
#include "admin/config/records/answermethodlist.h"
#include "admin/config/window/configproppage.h"

#include <QStringList>

class CSpreadSheetEx;
class CVoicePortsPageBase;

class CAnswerMethodsPageBase : public CConfigPropPage {
    Q_OBJECT
public:
    using enum CAnswerMethodGrid::Column;

    const CAnswerMethodList &Methods() const { return m_methods; }
    CSpreadSheetEx *Grid() const { return m_grid; }

public slots:
    // The integration groups a method may name; the telephone-system page
    // tells them as they change.
    void SetIntegrationGroupNames(const QStringList &names);

protected:
    // The page's grid has the control id `gridId`.
    CAnswerMethodsPageBase(int dialogId, const QString &caption, int commandId, int gridId);
    // Its many thousand records are freed off the interface thread.
    ~CAnswerMethodsPageBase() override;

    // Reads the methods and the groups the depot holds, off the interface
    // thread, takes them and fills the grid; the page is not modified.
    void LoadMethods();
    // Makes every row again from the records, a slice at a time; then
    // FillFinished.
    void RefreshGrid();
    // The voice-port page's list of method names follows the records.
    void PublishNames();
    CVoicePortsPageBase *VoicePorts() const;

    // A cell the user changed: the common checks, then the page's hooks.
    void OnCellChanged(int col, int row);

    // The hooks.
    virtual void FillFinished() {}
    // A new entry starts without the hold-back of an earlier refusal.
    virtual void BeginEntry() = 0;
    virtual void EndEntry() {}
    // Shows `message`, writes `previous` back into the cell and returns
    // the user to it.
    virtual void Refuse(int col, int row, const QString &message, const QString &previous) = 0;
    virtual QString InvalidGroupMessage(const QString &typed) const = 0;
    virtual void NameChanged(int row, const QString &typed) = 0;
    virtual void GreetingChanged(int row, const QString &typed) = 0;

    CSpreadSheetEx *m_grid;
    // The columns and their choice lists.
    CAnswerMethodGrid m_columns;
    CAnswerMethodList m_methods;
};
