// The IVR agent dialog; see ivruseragentdlg.h.
#include "admin/uatools/agents/ivruseragentdlg.h"

#include "admin/res/unreadabletext.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/useragents/eventmapentry.h"
#include "admin/useragents/useragent.h"
#include "platform/mfc/comboitems.h"
#include "platform/mfc/valuefield.h"
#include "platform/mfc/waitcursor.h"
#include "platform/msgbox/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {

// The call events whose event maps start the agent's application.
constexpr int kAnsweredEvent = 2;
// The two call events whose record numbers m_record2 and m_record21 hold.
constexpr int kOfferedEvent = 21;
// The fixed fields of an IVR event map after its application and parameter.
const QString kEventMapTail = QStringLiteral("0 1 0 0 0 0 65279");

} // namespace

// The controls are built in the member initializers, so they exist before the body sets their
// tooltips and layout.
CIvrUserAgentDlg::CIvrUserAgentDlg(CServerCommandChannel &channel, QWidget *parent, qint32 number)
    : CAgentDlg(IDD, tr("Modify IVR User Agent"), channel, number, IDC_HELP_BUTTON, parent),
      m_comment(SetDlgCtrlID(new QLineEdit(this), IDC_COMMENT)),
      m_answers(SetDlgCtrlID(new QCheckBox(tr("Application will answer call"), this), IDC_ANSWERS)),
      m_application(SetDlgCtrlID(new QComboBox(this), IDC_APPLICATION)),
      m_parameter(SetDlgCtrlID(new QLineEdit(this), IDC_PARAMETER)),
      m_language(SetDlgCtrlID(new QComboBox(this), IDC_LANGUAGE))
{
    auto *numberEdit = SetDlgCtrlID(new QLineEdit(QString::number(number), this), IDC_NUMBER);
    numberEdit->setReadOnly(true);
    numberEdit->setToolTip(tr("User Agent's ID"));
    m_comment->setToolTip(tr("Describe the IVR program."));
    m_answers->setToolTip(
        tr("If this box is checked, Verbanta does not answer an incoming call before starting "
           "the IVR program."));
    m_application->setToolTip(
        tr("Select a Verbanta application.  Use TCL for TCL scripts, SUPERAPPLICATION for VB "
           "programs."));
    m_language->setToolTip(
        tr("Select a default language.  This affects prompts played by the system on behalf "
           "of the IVR program."));
    m_parameter->setToolTip(
        tr("Enter parameters for the IVR program.  This is usually the name of the TCL script "
           "or VB program."));
    auto *form = new QFormLayout;
    form->addRow(tr("User Agent:"), numberEdit);
    form->addRow(tr("Comment:"), m_comment);
    form->addRow(QString(), m_answers);
    form->addRow(tr("KPL Application:"), m_application);
    form->addRow(tr("Parameter/ IVR Application:"), m_parameter);
    form->addRow(tr("Language:"), m_language);
    SetForm(form);
}

bool CIvrUserAgentDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    m_language->addItem(tr("English"));
    m_language->setCurrentIndex(0);
    // Nothing read is nothing to save over the agent.
    GetDlgItem(IDOK)->setEnabled(ShowAgent());
    return true;
}

bool CIvrUserAgentDlg::ReadAgent()
{
    // Clears everything a previous read left behind, so that a re-read (as after an unconfirmed
    // create in commitEventMaps) takes its record numbers and held application from the server
    // again. A record number of 0 makes commitEventMaps create that record.
    m_application->clear();
    m_record2 = m_record21 = 0;
    m_heldApplication.clear();
    m_heldParameter.clear();
    m_loaded = load();
    return m_loaded;
}

bool CIvrUserAgentDlg::load()
{
    CUserAgent agent;
    // Only the comment and the answering flag are read as properties; the application and
    // parameter come from the event maps.
    if (!GetAgent({QStringLiteral("&Comment"), QStringLiteral("app_controlls_call")}, agent))
        return false;
    m_scenario = agent.GetScenarioNumber();
    m_heldComment = agent.GetProperty(QStringLiteral("&Comment"));
    // Any nonzero value counts as checked, and text that is not a number reads as 0, which leaves
    // the box unchecked.
    m_heldAnswers = agent.GetProperty(QStringLiteral("app_controlls_call")).toInt() != 0;
    ValueField::Show(m_comment, m_heldComment);
    m_answers->setChecked(m_heldAnswers);
    // If the event maps cannot be fetched, AnswerOrTell yields nothing and the whole load fails.
    const std::optional<QString> maps =
        AnswerOrTell(Run(QStringLiteral("GetEventMaps4UA %1").arg(AgentNumber())),
                     tr("The event maps of User Agent %1 could not be read").arg(AgentNumber()));
    if (!maps)
        return false;
    // A failed application list does not fail the load. The combo just lacks the server's list,
    // and readEventMaps still adds the agent's own application.
    fillApplications();
    return readEventMaps(*maps);
}

void CIvrUserAgentDlg::fillApplications()
{
    const QString failed = tr("The applications could not be listed");
    const std::optional<QString> answer = AnswerOrTell(Run(QStringLiteral("GetAppList")), failed);
    if (!answer)
        return;
    const CTclRead<QStringList> names = CTclList().SplitList(*answer);
    if (!names) {
        AfxMessageBox(UnreadableReplyMessage(failed, names.Unreadable()));
        return;
    }
    // Empty names are skipped. Index -1 leaves nothing selected, so an agent without call-event
    // maps shows no application.
    for (const QString &name : *names)
        if (!name.isEmpty())
            ComboItems::Add(m_application, name);
    m_application->setCurrentIndex(-1);
}

bool CIvrUserAgentDlg::readEventMaps(const QString &reply)
{
    // Nothing read is nothing to save over the agent.
    const CTclRead<QList<CEventMapEntry>> records = CEventMapEntry::ReadList(reply);
    if (!records) {
        AfxMessageBox(
            UnreadableReplyMessage(tr("The event maps of User Agent %1 could not be read").arg(AgentNumber()),
                                   records.Unreadable()));
        return false;
    }
    // Each event's record number goes to its own slot, but the application and parameter are those
    // of the last matching record. Example: records 14 (event 2) and 15 (event 21) give m_record2
    // = 14 and m_record21 = 15.
    for (const CEventMapEntry &record : *records) {
        if (record.eventId != kAnsweredEvent && record.eventId != kOfferedEvent)
            continue;
        (record.eventId == kAnsweredEvent ? m_record2 : m_record21) = record.recordNumber.toInt();
        m_heldApplication = record.app;
        m_heldParameter = record.param;
    }
    if (!m_heldApplication.isEmpty()) {
        // The search matches by prefix, and the held value then becomes the chosen entry's full
        // text. Example: held "AB" with a listed "ABC" selects "ABC", so OnOK sees no change
        // unless the parameter also changes, and then sends "ABC".
        int at = ComboItems::Find(m_application, m_heldApplication, Qt::MatchStartsWith);
        // An application the list lacks is still the agent's: kept, not lost.
        if (at < 0) {
            ComboItems::Add(m_application, m_heldApplication);
            at = m_application->count() - 1;
        }
        m_application->setCurrentIndex(at);
        m_heldApplication = ComboItems::CurrentText(m_application);
    }
    ValueField::Show(m_parameter, m_heldParameter);
    return true;
}

std::optional<QString> CIvrUserAgentDlg::sendChange(const QString &command, const QString &what,
                                                    QWidget *field)
{
    return SendChange(command, tr("The server refused the change of %1: %2").arg(what), field);
}

bool CIvrUserAgentDlg::sendProperties()
{
    // The comment is sent before the answering flag. Each held value is updated as soon as the
    // server accepts it, so a retry sends only what is still different.
    if (const QString comment = ValueField::Value(m_comment); comment != m_heldComment) {
        if (!sendChange(QStringLiteral("UpdateUA %1 WithForce &Comment %2").arg(AgentNumber()).arg(TclWord(comment)),
                        tr("the comment"), m_comment))
            return false;
        m_heldComment = comment;
    }
    if (m_answers->isChecked() != m_heldAnswers) {
        if (!sendChange(QStringLiteral("UpdateUA %1 WithForce app_controlls_call %2")
                            .arg(AgentNumber())
                            .arg(int(m_answers->isChecked())),
                        tr("who answers the call"), m_answers))
            return false;
        m_heldAnswers = m_answers->isChecked();
    }
    return true;
}

bool CIvrUserAgentDlg::commitEventMaps()
{
    // Both values are quoted once and written into both events' records.
    const QString application = TclWord(ComboItems::CurrentText(m_application));
    const QString parameter = TclWord(ValueField::Value(m_parameter));
    for (int event : {kAnsweredEvent, kOfferedEvent}) {
        int &record = event == kAnsweredEvent ? m_record2 : m_record21;
        // A create carries the scenario, event, application, parameter and fixed tail. An update
        // puts the known record number first.
        const QString command = record == 0 ? QStringLiteral("CreateEMRecord %1 %2 %3 %4 %5")
                                                  .arg(m_scenario)
                                                  .arg(event)
                                                  .arg(application, parameter, kEventMapTail)
                                            : QStringLiteral("UpdateEMRecord %1 %2 %3 %4 %5 %6")
                                                  .arg(record)
                                                  .arg(m_scenario)
                                                  .arg(event)
                                                  .arg(application, parameter, kEventMapTail);
        const std::optional<QString> reply = sendChange(command, tr("the application"), m_application);
        if (!reply)
            return false;
        // A retry after a later refusal updates what was created here; a
        // record whose number cannot be read would be created twice, so the
        // agent is read again instead.
        if (record == 0) {
            const CTclRead<qint32> created = ParseUANumber(*reply);
            if (!created) {
                AfxMessageBox(
                    UnreadableReplyMessage(
                        tr("The event map created for User Agent %1 could not be confirmed")
                            .arg(AgentNumber()),
                        created.Unreadable()) +
                    u'\n' +
                    tr("The user agent is read again from the server: check it before you save again."));
                // ShowAgent reads the agent again through ReadAgent, which resets the record
                // numbers, and OK stays enabled only if that read succeeds.
                GetDlgItem(IDOK)->setEnabled(ShowAgent());
                return false;
            }
            // Storing the new number makes a retry update this record instead of creating another.
            record = *created;
        }
    }
    // The held values change only after the commit is accepted. A refused commit therefore leaves
    // a difference, and the next OK sends both records again, now as updates.
    if (!sendChange(QStringLiteral("CommitScenarioChange"), tr("the application"), m_application))
        return false;
    m_heldApplication = ComboItems::CurrentText(m_application);
    m_heldParameter = ValueField::Value(m_parameter);
    return true;
}

void CIvrUserAgentDlg::OnOK()
{
    if (!m_loaded)
        return;
    // An empty application is allowed only if the user confirms. In that case the properties are
    // still sent but the event maps are left alone.
    const QString application = ComboItems::CurrentText(m_application);
    if (application.isEmpty() &&
        AfxMessageBox(tr("No application was selected.  Do you want to exit?"), MB_YESNO) != IDYES)
        return;
    CWaitCursor wait;
    if (!sendProperties())
        return;
    // The event maps are written only when the application or the parameter differs from what is
    // held.
    if (!application.isEmpty() &&
        (application != m_heldApplication || ValueField::Value(m_parameter) != m_heldParameter) &&
        !commitEventMaps())
        return;
    EndDialog(IDOK);
}
