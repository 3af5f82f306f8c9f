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

// Returns the application and parameter of the last record for event 2 or 21; an agent with no
// such record gets two empty strings, not nothing. There are three ways it can fail. A cancelled
// query stops map reads for the rest of the fill. An unanswered query keeps only the first
// failure. An unreadable reply is counted.
std::optional<CIvrUserAgentsDlg::CallApplication> CIvrUserAgentsDlg::readCallApplication(qint32 number)
{
    const CServerReply reply = Run(QStringLiteral("GetEventMaps4UA %1").arg(number));
    if (reply.GetOutcome() == CServerReply::Outcome::Cancelled) {
        m_mapReadsCancelled = true;
        UnansweredReply::TellReadFailure(tr("The event maps of User Agent %1 could not be read").arg(number),
                                         reply, tr("The event maps of the agents after it are not read."));
        return std::nullopt;
    }
    const std::optional<QString> answer = reply.Answer();
    if (!answer) {
        if (!m_firstMapFailure)
            m_firstMapFailure.emplace(number, reply);
        return std::nullopt;
    }
    const CTclRead<QList<CEventMapEntry>> records = CEventMapEntry::ReadList(*answer);
    if (!records) {
        // The post-increment stores the description only for the first unreadable reply; later
        // ones are just counted. Example: three unreadable agents give a count of 3 with the first
        // agent's description.
        if (m_unreadableMaps++ == 0)
            m_firstUnreadableMaps =
                records.Unreadable().In(tr("the event maps of User Agent %1").arg(number));
        return std::nullopt;
    }
    CallApplication call;
    for (const CEventMapEntry &record : *records) {
        if (std::find(std::begin(kCallEvents), std::end(kCallEvents), record.eventId) ==
            std::end(kCallEvents))
            continue;
        call = {record.app, record.param};
    }
    return call;
}

void CIvrUserAgentsDlg::FillExtraColumns(QTreeWidgetItem *row, qint32 number, bool firstOfFill)
{
    // The failure state is reset at the start of each fill, so a cancelled fill does not stop the
    // next one from reading maps.
    if (firstOfFill) {
        forgetMapFailures();
        m_mapReadsCancelled = false;
    }
    // The language column is filled with the same text for every agent.
    row->setText(4, tr("English"));
    // Maps not read are marked so, never shown as an agent without an
    // application.
    const std::optional<CallApplication> call =
        m_mapReadsCancelled ? std::nullopt : readCallApplication(number);
    row->setText(2, call ? call->application : UnreadableCellText(QString()));
    row->setText(3, call ? call->parameter : UnreadableCellText(QString()));
}

void CIvrUserAgentsDlg::ExtraColumnsFilled()
{
    // After the fill, each failure kind is reported at most once. The state is then cleared so the
    // next fill starts empty.
    if (m_firstMapFailure)
        ServerRefusal::Tell(
            tr("The event maps of User Agent %1 could not be read").arg(m_firstMapFailure->first),
            m_firstMapFailure->second);
    if (m_firstUnreadableMaps)
        AfxMessageBox(UnreadableEntriesMessage(tr("Some event maps could not be read"),
                                               *m_firstUnreadableMaps, m_unreadableMaps));
    forgetMapFailures();
}

void CIvrUserAgentsDlg::forgetMapFailures()
{
    m_firstMapFailure.reset();
    m_firstUnreadableMaps.reset();
    m_unreadableMaps = 0;
}

bool CIvrUserAgentsDlg::RunEditDialog(qint32 number, QTreeWidgetItem *)
{
    CIvrUserAgentDlg dialog(*Channel(), this, number);
    return dialog.DoModal() == IDOK;
}
