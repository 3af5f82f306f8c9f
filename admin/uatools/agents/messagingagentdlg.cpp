// The AMIS and VPIM agent dialogs' common part; see messagingagentdlg.h.
#include "admin/uatools/agents/messagingagentdlg.h"

#include "admin/res/unreadabletext.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/useragents/useragent.h"
#include "platform/mfc/valuefield.h"
#include "platform/mfc/waitcursor.h"
#include "platform/msgbox/msgbox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

namespace {

// At most eight characters: the typing limit set on the AMIS mailbox field, and the length
// validate checks once the mailbox differs from what was loaded. A stored mailbox that is longer
// is still shown whole.
constexpr int kMailboxLength = 8;
// The lowest count the administrator may enter. showMinutes lowers a box's minimum below this only
// to show a stored count such as -5.
constexpr int kMinMinutes = 0;
// The highest count the administrator may enter. showMinutes raises a box's maximum above this
// only to show a stored count such as 99999.
constexpr int kMaxMinutes = 999;
// Two double-quote characters. An empty AMIS text is sent in this form, so clearing the AMIS dial
// number sends the word {""} rather than {}.
const QString kEmptyAmisText = QStringLiteral("\"\"");

// Gives every count box its control id and the 0 to 999 range. showMinutes widens that range per
// agent once the agent is read.
QSpinBox *minutesBox(QWidget *parent, int id)
{
    auto *box = SetDlgCtrlID(new QSpinBox(parent), id);
    box->setRange(kMinMinutes, kMaxMinutes);
    return box;
}

} // namespace

// Builds every control before any agent is read. The system number and port group exist only for
// AMIS, so those two pointers stay null for VPIM and each of their users checks for null. The
// mailbox row is always built, and OnInitDialog hides it outside proxy mode.
CMessagingAgentDlg::CMessagingAgentDlg(const Family &family, int dialogId, const QString &caption,
                                       CServerCommandChannel &channel, QWidget *parent, qint32 number,
                                       const QString &typeText, Mode mode)
    : CAgentDlg(dialogId, caption, channel, number, IDC_HELP_BUTTON, parent), m_family(family),
      m_typeText(typeText), m_mode(mode),
      m_enabled(SetDlgCtrlID(new QCheckBox(tr("Enabled"), this), IDC_ENABLED)),
      m_comment(SetDlgCtrlID(new QLineEdit(this), IDC_COMMENT)),
      m_destination(SetDlgCtrlID(new QLineEdit(this), IDC_DESTINATION)),
      m_mailboxLabel(SetDlgCtrlID(new QLabel(tr("Destination Mailbox:"), this), IDC_MAILBOX_LABEL)),
      m_mailbox(SetDlgCtrlID(new QLineEdit(this), IDC_MAILBOX)),
      m_notifyAfter(minutesBox(this, IDC_NOTIFY_AFTER)),
      m_continueEvery(minutesBox(this, IDC_CONTINUE_EVERY)), m_maxTime(minutesBox(this, IDC_MAX_TIME))
{
    // The agent's number is shown only and is never part of an update.
    auto *numberEdit = SetDlgCtrlID(new QLineEdit(QString::number(number), this), IDC_NUMBER);
    numberEdit->setReadOnly(true);
    numberEdit->setToolTip(tr("User Agent's ID"));
    m_comment->setToolTip(tr(family.commentTip));
    m_enabled->setToolTip(tr("If this box is unchecked, it means that the system found problems during AMIS "
                             "message transmission."));
    m_destination->setToolTip(
        tr("Enter the destination system's phone number here, including trunk access codes."));
    m_mailbox->setToolTip(
        tr("Enter the mailbox number to which messages should be delivered in the destination "
           "system."));
    m_notifyAfter->setToolTip(tr("Verbanta waits this time before sending the message to the destination."));
    m_continueEvery->setToolTip(
        tr("If a message cannot be delivered, Verbanta waits this time before trying again."));
    m_maxTime->setToolTip(tr("Specify the number of times that Verbanta should try to send a message."));
    // For AMIS this limits only what is typed. A longer mailbox read from the server still shows
    // whole and goes back untouched unless it is edited.
    if (family.amis)
        ValueField::LimitTyped(m_mailbox, kMailboxLength);
    auto *form = new QFormLayout;
    form->addRow(tr("UA Number:"), numberEdit);
    form->addRow(QString(), m_enabled);
    form->addRow(tr("Comment:"), m_comment);
    // The AMIS rows go in between the shared rows, so both families keep one field order in the
    // form.
    if (family.amis) {
        m_systemNumber = SetDlgCtrlID(new QLineEdit(this), IDC_SYSTEM_NUMBER);
        m_systemNumber->setToolTip(tr("Enter the destination's system number like this: 1#714#5551212#."));
        form->addRow(tr("Destination System Number:"), m_systemNumber);
    }
    form->addRow(tr(family.destinationLabel), m_destination);
    form->addRow(m_mailboxLabel, m_mailbox);
    if (family.amis) {
        m_portGroup = SetDlgCtrlID(new QLineEdit(this), IDC_PORT_GROUP);
        m_portGroup->setToolTip(
            tr("Specify the name of the port group that should be used for delivering AMIS "
               "messages."));
        form->addRow(tr("Notification Port Group:"), m_portGroup);
    }
    form->addRow(tr("Notify After(min):"), m_notifyAfter);
    form->addRow(tr("Continue Every(min):"), m_continueEvery);
    form->addRow(tr("Notify Max Time:"), m_maxTime);
    SetForm(form);
    // Ticking or clearing Enabled greys or ungreys the other fields at once. A disabled agent
    // therefore opens with its fields greyed until Enabled is ticked.
    connect(m_enabled, &QCheckBox::toggled, this, [this] { enableFields(); });
}

// The title is chosen after the agent is shown. ModeOther keeps the caption passed to the
// constructor, because neither family caption applies to it.
bool CMessagingAgentDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    ShowAgent();
    if (m_mode == ModeProxy)
        setWindowTitle(tr(m_family.proxyCaption));
    else if (m_mode == ModeGateway)
        setWindowTitle(tr(m_family.gatewayCaption));
    // Only a proxy shows the mailbox. load and current also read and send the mailbox only in
    // proxy mode, so a gateway's hidden field never takes part in an update.
    m_mailboxLabel->setVisible(m_mode == ModeProxy);
    m_mailbox->setVisible(m_mode == ModeProxy);
    // Initial values are no agent's data: they are never saved over it.
    GetDlgItem(IDOK)->setEnabled(m_loaded);
    return true;
}

// Fills the fields from m_held even when load fails. In that case m_held keeps its previous
// contents, on a first read the defaults of Values (port group Q1, counts 5, 30 and 5). Because OK
// is then disabled, those values are never saved.
bool CMessagingAgentDlg::ReadAgent()
{
    m_loaded = load();
    const Values &v = m_held;
    m_enabled->setChecked(v.enabled);
    ValueField::Show(m_comment, v.comment);
    if (m_systemNumber)
        ValueField::Show(m_systemNumber, v.systemNumber);
    ValueField::Show(m_destination, v.destination);
    ValueField::Show(m_mailbox, v.mailbox);
    if (m_portGroup)
        ValueField::Show(m_portGroup, v.portGroup);
    // Each count box takes its range, special text and read-only state from the Minutes that was
    // loaded for it.
    for (const auto &[box, held] : minutesFields())
        showMinutes(box, *held);
    // Runs last, so the greying matches the enable state just loaded and not the checkbox's
    // earlier state.
    enableFields();
    return m_loaded;
}

// Asks the server in one query for the family's property names, given as one Tcl list word. For an
// AMIS proxy the order is enable, &Comment, system number, destination, continue-every,
// notify-after, max time, port group, mailbox. For VPIM the mailbox name also follows the
// destination. Every failure returns before m_held is touched.
bool CMessagingAgentDlg::load()
{
    QStringList names{QLatin1String(m_family.enable), QStringLiteral("&Comment")};
    if (m_family.amis)
        names << QLatin1String(m_family.systemNumber);
    names << QLatin1String(m_family.destination);
    if (!m_family.amis)
        names << QLatin1String(m_family.mailbox);
    names << QLatin1String(m_family.continueEvery) << QLatin1String(m_family.notifyAfter)
          << QLatin1String(m_family.maxTime);
    if (m_family.amis)
        names << QLatin1String(m_family.portGroup);
    if (m_mode == ModeProxy)
        names << QLatin1String(m_family.mailbox);
    const std::optional<QString> reply =
        AnswerOrTell(Run(QStringLiteral("ParmsForUAType %1 %2 %3")
                             .arg(TclWord(m_typeText), TclWord(names.join(QLatin1Char(' '))),
                                  TclWord(QString::number(AgentNumber())))));
    // With no reply the load fails here with no message box of its own, and OK stays disabled.
    if (!reply)
        return false;
    const CTclList splitter;
    const CTclRead<QStringList> elements = splitter.SplitList(*reply);
    // An empty reply or one that cannot be split is told in one box. Nothing can be saved
    // afterwards.
    if (!elements || elements->isEmpty()) {
        AfxMessageBox(tr("User Agent %1 could not be read; nothing can be saved.").arg(AgentNumber()));
        return false;
    }
    CUserAgent agent;
    // Only the first element of the list is parsed as the agent.
    if (!agent.Parse(elements->first(), splitter))
        return false;
    const auto text = [&agent](const char *name) { return agent.GetProperty(QLatin1String(name)); };
    // A value that is not a number reads as 0, so the agent shows as disabled.
    m_held.enabled = text(m_family.enable).toInt() != 0;
    m_held.comment = agent.GetProperty(QStringLiteral("&Comment"));
    m_held.destination = text(m_family.destination);
    // A property the agent does not list reads as 0 with no stored text. A listed one goes to
    // readMinutes as its text, even when that text is empty.
    const auto minutes = [&agent, &text](const char *name) {
        return readMinutes(agent.IsPropertyUnlisted(QLatin1String(name)) ? std::nullopt
                                                                          : std::optional(text(name)));
    };
    m_held.notifyAfter = minutes(m_family.notifyAfter);
    m_held.continueEvery = minutes(m_family.continueEvery);
    m_held.maxTime = minutes(m_family.maxTime);
    // VPIM keeps the default system number and port group. Because current returns the held port
    // group when the field is null, VPIM never sends one.
    if (m_family.amis) {
        m_held.systemNumber = text(m_family.systemNumber);
        m_held.portGroup = text(m_family.portGroup);
    }
    if (m_mode == ModeProxy)
        m_held.mailbox = text(m_family.mailbox);
    return true;
}

void CMessagingAgentDlg::enableFields()
{
    const bool on = m_enabled->isChecked();
    for (QWidget *field :
         std::initializer_list<QWidget *>{m_comment, m_systemNumber, m_destination, m_mailbox, m_portGroup,
                                          m_notifyAfter, m_continueEvery, m_maxTime})
        if (field)
            field->setEnabled(on);
}

// Worked cases: no property gives {0, readable}; "" gives kNoCount, readable, which shows blank;
// "12" gives 12; "007" gives 7; "-5" gives -5; "every 5" gives kNoCount, not readable. The text is
// kept so showMinutes can display it.
CMessagingAgentDlg::Minutes CMessagingAgentDlg::readMinutes(const std::optional<QString> &stored)
{
    if (!stored)
        return Minutes{0};
    if (stored->isEmpty())
        return Minutes{kNoCount, stored};
    bool number = false;
    const int value = stored->toInt(&number);
    return number ? Minutes{value, stored} : Minutes{kNoCount, stored, false};
}

// Reads the counts from the boxes. An unreadable count's box is read-only and still holds
// kNoCount, so its value equals the held value and is never sent.
CMessagingAgentDlg::Values CMessagingAgentDlg::current() const
{
    Values v;
    v.enabled = m_enabled->isChecked();
    v.comment = ValueField::Value(m_comment);
    v.systemNumber = m_systemNumber ? ValueField::Value(m_systemNumber) : QString();
    v.destination = ValueField::Value(m_destination);
    v.mailbox = m_mode == ModeProxy ? ValueField::Value(m_mailbox) : QString();
    v.portGroup = m_portGroup ? ValueField::Value(m_portGroup) : m_held.portGroup;
    v.notifyAfter = Minutes{m_notifyAfter->value()};
    v.continueEvery = Minutes{m_continueEvery->value()};
    v.maxTime = Minutes{m_maxTime->value()};
    return v;
}

// The pointers point into m_held, so they reflect the latest load. They stay valid as long as the
// dialog lives.
QList<std::pair<QSpinBox *, const CMessagingAgentDlg::Minutes *>> CMessagingAgentDlg::minutesFields() const
{
    return {{m_notifyAfter, &m_held.notifyAfter},
            {m_continueEvery, &m_held.continueEvery},
            {m_maxTime, &m_held.maxTime}};
}

// Range examples: a held value of 99999 gives 0 to 99999; -5 gives -5 to 999; kNoCount gives the
// int minimum to 999. That makes the special text appear.
void CMessagingAgentDlg::showMinutes(QSpinBox *box, const Minutes &held)
{
    // A stored count outside the range shows as it is, not clamped: it is
    // checked only once the administrator changes it. An empty one shows
    // empty, below the range, until a count is chosen.
    box->setRange(std::min(kMinMinutes, held.value), std::max(kMaxMinutes, held.value));
    // QSpinBox shows the special text only at its minimum, and kNoCount is that minimum. A space
    // shows an empty count as blank rather than as a number, while an unreadable one shows its
    // stored text with the unreadable mark.
    if (held.value == kNoCount)
        box->setSpecialValueText(held.readable ? QStringLiteral(" ")
                                               : UnreadableCellText(held.stored ? *held.stored : QString()));
    // An unreadable count cannot be stepped, so its kNoCount value can never differ from what was
    // held.
    box->setReadOnly(!held.readable);
    box->setValue(held.value);
}

// A count is checked only when it differs from the held value. With 99999 held and left alone, OK
// passes; typed as 1000 it is refused and gets the focus; typed as 12 it passes. The mailbox rules
// apply only to an AMIS proxy whose mailbox was edited.
bool CMessagingAgentDlg::validate()
{
    for (const auto &[box, held] : minutesFields()) {
        const int value = box->value();
        if (value != held->value && (value < kMinMinutes || value > kMaxMinutes)) {
            AfxMessageBox(tr("Please enter an integer between %1 and %2.").arg(kMinMinutes).arg(kMaxMinutes),
                          MB_ICONEXCLAMATION);
            GotoDlgCtrl(box);
            return false;
        }
    }
    if (!m_family.amis || m_mode != ModeProxy || ValueField::Value(m_mailbox) == m_held.mailbox)
        return true;
    // A mailbox longer than eight characters stops the save here.
    if (!IsWithinLimit(m_mailbox, kMailboxLength))
        return false;
    // Only ASCII digits pass. For example, "70a1" is refused and the focus goes to the mailbox. An
    // emptied mailbox has no character for this loop to refuse.
    for (const QChar c : m_mailbox->text()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            AfxMessageBox(tr("Use digits for the destination mailbox."));
            GotoDlgCtrl(m_mailbox);
            return false;
        }
    }
    return true;
}

// Only an AMIS text that is empty is replaced. Every other text goes through unchanged.
QString CMessagingAgentDlg::amisText(const QString &text) const
{
    return m_family.amis && text.isEmpty() ? kEmptyAmisText : text;
}

// Compares each shown value with the held one, so OK on an untouched dialog yields an empty list.
// For example, an AMIS gateway with its dial number emptied and its port group set to Q2 gives
// AmisDestinationDial {""} AmisNotificationPortGroup Q2, with the destination ahead of the port
// group.
QStringList CMessagingAgentDlg::editedElements() const
{
    const Values v = current();
    const Values &h = m_held;
    QStringList words;
    const auto text = [this, &words](const char *name, const QString &shown, const QString &held) {
        if (shown != held)
            words << QLatin1String(name) << TclWord(amisText(shown));
    };
    // Counts go as plain decimal numbers, which need no Tcl quoting.
    const auto count = [&words](const char *name, const Minutes &shown, const Minutes &held) {
        if (shown.value != held.value)
            words << QLatin1String(name) << QString::number(shown.value);
    };
    text("&Comment", v.comment, h.comment);
    if (m_family.amis)
        text(m_family.systemNumber, v.systemNumber, h.systemNumber);
    text(m_family.destination, v.destination, h.destination);
    count(m_family.continueEvery, v.continueEvery, h.continueEvery);
    count(m_family.notifyAfter, v.notifyAfter, h.notifyAfter);
    count(m_family.maxTime, v.maxTime, h.maxTime);
    // The port group goes bare: two double quotes read as the empty text.
    if (m_family.amis && v.portGroup != h.portGroup)
        words << QLatin1String(m_family.portGroup)
              << (v.portGroup.isEmpty() ? kEmptyAmisText : TclBareWord(v.portGroup));
    if (m_mode == ModeProxy)
        text(m_family.mailbox, v.mailbox, h.mailbox);
    // Only disabling is sent here, as the enable property set to 0. OnOK handles re-enabling first
    // and sets m_held.enabled, so by this point the shown and held states agree.
    if (h.enabled && !v.enabled)
        words << QLatin1String(m_family.enable) << QStringLiteral("0");
    return words;
}

// Re-enabling must go first, as a deletion of the enable property. If that deletion is refused,
// the dialog stays open and m_held.enabled stays false. Once it succeeds, m_held.enabled is set,
// so a retry after a later refused update does not delete the property again.
void CMessagingAgentDlg::OnOK()
{
    if (!m_loaded || !validate())
        return;
    CWaitCursor wait;
    if (!m_held.enabled && m_enabled->isChecked()) {
        // Enabled again: the agent takes its class of service's value back.
        if (!SendChange(QStringLiteral("UADeleteProperty %1 WithForce %2")
                            .arg(AgentNumber())
                            .arg(QLatin1String(m_family.enable)),
                        tr("The server refused to enable the agent: %1")))
            return;
        m_held.enabled = true;
    }
    const QStringList edited = editedElements();
    // With no edits no UpdateUA is sent. For example, an agent that was only re-enabled sends the
    // deletion alone. A refused update returns before EndDialog, keeping the dialog open.
    if (!edited.isEmpty() && !SendChange(QStringLiteral("UpdateUA %1 WithForce %2")
                                             .arg(AgentNumber())
                                             .arg(edited.join(QLatin1Char(' '))),
                                         tr("The server refused the changes: %1")))
        return;
    EndDialog(IDOK);
}
