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

protected:
    QList<Column> Columns() const override;
    void FillExtraColumns(QTreeWidgetItem *row, qint32 number, bool firstOfFill) override;
    void ExtraColumnsFilled() override;
    bool RunEditDialog(qint32 number, QTreeWidgetItem *row) override;

private:
    struct CallApplication {
        QString application;
        QString parameter;
    };
    // The application and parameter of the agent's call events (2 and 21;
    // the last such record wins); nothing when they were not read, noted to
    // be said once the fill ends. A wait the user cancelled is told at once,
    // and ends the reads of the fill.
    std::optional<CallApplication> readCallApplication(qint32 number);
    void forgetMapFailures();

    // What a fill could not read of the agents' event maps: the first
    // refusal (or answer that never came), the first reply that cannot be
    // read and how many such.
    std::optional<std::pair<qint32, CServerReply>> m_firstMapFailure;
    std::optional<CUnreadable> m_firstUnreadableMaps;
    qsizetype m_unreadableMaps = 0;
    // A Cancel in one agent's read ends the reads of the whole fill.
    bool m_mapReadsCancelled = false;
};
