// The list window of the IVR agents (dialog 225): besides the comment, each
// row shows the application and parameter the agent's event maps start for
// an incoming call.
#pragma once

#include "admin/uatools/agents/useragentlistdlg.h"

class CIvrUserAgentsDlg : public CUserAgentListDlg {
    Q_OBJECT
public:
    enum : int { IDD = 225 };
    // `typeText` is the application's IVR root text.
    CIvrUserAgentsDlg(CZELTSession &applicationSession, const CLoginCredentials &login,
                      const QString &typeText, QWidget *parent = nullptr);

    // The application and parameter of the agent's call events (2 and 21;
    // the last such record wins); false when the server refused or its
    // reply cannot be read, the user told unless `quiet`. A wait the user
    // cancelled is told always, and ends the reads of the fill.
    bool ParseEventMapList(qint32 number, QString &application, QString &parameter, bool quiet = false);

protected:
    QList<Column> Columns() const override;
    void FillExtraColumns(QTreeWidgetItem *row, qint32 number, bool firstOfFill) override;
    bool RunEditDialog(qint32 number, QTreeWidgetItem *row) override;

private:
    // A fill tells of unreadable event maps once, not once per agent.
    bool m_mapFailureShown = false;
    // A Cancel in one agent's read ends the reads of the whole fill.
    bool m_mapReadsCancelled = false;
};
