// The Answer Methods page of the configuration window: how calls are
// answered (which greeting user agent plays, after how many rings, for which
// integration group), one grid row a method, with Add and Remove. It edits
// the depot's `answer_method_list`, keeps the Voice Ports page's list of
// method names in step (renaming a method renames it on the ports, a method
// a port uses cannot be removed), and creates a greeting user agent that
// does not exist yet on the server when the administrator agrees.
#pragma once

#include "admin/config/window/answermethodspagebase.h"

#include <QStringList>

class CConfigListGrid;

class CConfigAnswerMethodsPropPage : public CAnswerMethodsPageBase {
    Q_OBJECT
public:
    enum { IDD = 1223, IDC_GRID = 1396, IDC_REMOVE = 1435, IDC_ADD = 1436 };
    CConfigAnswerMethodsPropPage();

    void LoadFromDepot() override;
    void SaveToDepot() override;
    bool HoldsUnfinishedNameEdit() const override;
    void FinishNameEdit() override;

public slots:
    // Methods of group `oldName` follow its new name (none: the group was
    // deleted).
    void RenameIntegrationGroup(const QString &oldName, const QString &newName);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id) override;
    void resizeEvent(QResizeEvent *event) override;

    void FillFinished() override;
    void BeginEntry() override;
    void EndEntry() override;
    void Refuse(int col, int row, const QString &message, const QString &previous) override;
    QString InvalidGroupMessage(const QString &typed) const override;
    void NameChanged(int row, const QString &typed) override;
    void GreetingChanged(int row, const QString &typed) override;

private:
    // True when the greeting user agent exists, or was created now.
    bool ensureGreetingUserAgent(quint32 number);
    void addMethod();
    void removeMethod();

    // The Add and Remove buttons, the current row and the refusals.
    CConfigListGrid *m_list;
    // A method renamed on the Voice Ports page since the last store: that
    // page must store its lines too, even if it was never shown.
    bool m_renamedOnPorts = false;
    // A group renamed or deleted on the integration page since the last
    // store: the methods that named it are stored even if this page was
    // never shown.
    bool m_groupsFollowed = false;
};
