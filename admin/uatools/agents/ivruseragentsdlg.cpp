// The IVR agent list; see ivruseragentsdlg.h.
#include "admin/uatools/agents/ivruseragentsdlg.h"

#include "admin/res/unreadabletext.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/uatools/agents/ivruseragentdlg.h"
#include "admin/uatools/ranges/uakinds.h"
#include "admin/useragents/eventmapentry.h"
#include "platform/msgbox/msgbox.h"

#include <QTreeWidget>

namespace {

// The events that start an IVR agent's application: the call arrives.
constexpr int kCallEvents[] = {2, 21};

} // namespace

CIvrUserAgentsDlg::CIvrUserAgentsDlg(CZELTSession &applicationSession, const CLoginCredentials &login,
                                     const QString &typeText, QWidget *parent)
    : CUserAgentListDlg(IDD, tr("Edit IVR User Agents"), applicationSession, login, typeText, {UAKind::IvrRoot},
                        parent)
{
    // Room for its five columns (Qt's fonts are wider than the pixel widths).
    List()->setMinimumWidth(640);
}

QList<CUserAgentListDlg::Column> CIvrUserAgentsDlg::Columns() const
{
    return {{tr("User Agent"), 80},
            {tr("Comment"), 200},
            {tr("KPL Application"), 100},
            {tr("Parameter/ IVR Application"), 150},
            {tr("Language"), 100}};
}

bool CIvrUserAgentsDlg::ParseEventMapList(qint32 number, QString &application, QString &parameter, bool quiet)
{
    application.clear();
    parameter.clear();
    const CServerReply reply = Run(QStringLiteral("GetEventMaps4UA %1").arg(number));
    const QString failed = tr("The event maps of User Agent %1 could not be read").arg(number);
    if (reply.GetOutcome() == CServerReply::Outcome::Cancelled) {
        m_mapReadsCancelled = true;
        UnansweredReply::TellReadFailure(failed, reply, tr("The event maps of the agents after it are not read."));
        return false;
    }
    const std::optional<QString> answer = quiet ? reply.Answer() : ServerRefusal::AnswerOrTell(failed, reply);
    if (!answer)
        return false;
    const CTclRead<QList<CEventMapEntry>> records = CEventMapEntry::ReadList(*answer);
    if (!records) {
        if (!quiet)
            AfxMessageBox(UnreadableReplyMessage(failed, records.Unreadable()));
        return false;
    }
    for (const CEventMapEntry &record : *records) {
        if (std::find(std::begin(kCallEvents), std::end(kCallEvents), record.eventId) ==
            std::end(kCallEvents))
            continue;
        application = record.app;
        parameter = record.param;
    }
    return true;
}

void CIvrUserAgentsDlg::FillExtraColumns(QTreeWidgetItem *row, qint32 number, bool firstOfFill)
{
    if (firstOfFill) {
        m_mapFailureShown = false;
        m_mapReadsCancelled = false;
    }
    row->setText(4, tr("English"));
    if (m_mapReadsCancelled)
        return;
    QString application;
    QString parameter;
    if (!ParseEventMapList(number, application, parameter, m_mapFailureShown))
        m_mapFailureShown = true;
    row->setText(2, application);
    row->setText(3, parameter);
}

bool CIvrUserAgentsDlg::RunEditDialog(qint32 number, QTreeWidgetItem *)
{
    CIvrUserAgentDlg dialog(*Channel(), this, number);
    return dialog.DoModal() == IDOK;
}
