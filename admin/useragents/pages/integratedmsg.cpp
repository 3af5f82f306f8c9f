// The unified messaging page; see integratedmsg.h.
#include "admin/useragents/pages/integratedmsg.h"

#include "admin/res/unreadabletext.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/useragents/mailboxpps.h"
#include "admin/useragents/pages/pagestrings.h"
#include "platform/mfc/dataexchange.h"
#include "platform/mfc/dialogdefs.h"
#include "platform/msgbox/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The question asked when the switch is clicked while Apply is enabled. Answering anything but yes
// drops the pending switch, and nothing is saved.
const char *const kSaveFirst =
    "To proceed, you need to save your changes or refresh. Do you want to save your changes? ";
// The folders a multiple-queue count offers: the up-synch list starts at
// "1" (at "0" for a single queue), the disposition list at "0".
constexpr int kMaxFolder = 8;

// Shows a stored choice without letting the combo emit signals, so no handler mistakes it for a
// user's choice. An index outside the list, such as -1 from a failed findData or 5 in a list of
// two, clears the selection.
void selectIndex(QComboBox *combo, int index)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

} // namespace

CIntegratedMsg::CIntegratedMsg(CMailboxPps &sheet, const CMailboxPageServices &services)
    : CMailboxPageBase(
          IDD, IDS_UNIFIED_MESSAGING_PAGE,
          {
              {&m_smtpServer, QStringLiteral("SMTPServer"), IDC_SMTP_SERVER, 1573, false, -1, 0, 32915},
              {&m_transport, QStringLiteral("IM_Message_Transport_Scheme"), IDC_TRANSPORT, 1574, false, -1, 0, 32917},
              {&m_emailServer, QStringLiteral("POP3Server"), IDC_EMAIL_SERVER, 1575, false, -1, 0, 32918},
              {&m_account, QStringLiteral("&POP3Account"), IDC_ACCOUNT, 1585, true, -1, 0, 32919},
              {&m_authentication, QStringLiteral("POP3UsingAPOP"), IDC_AUTHENTICATION, 1583, false, -1, 0, 32921},
              {&m_voice, QStringLiteral("TTSTruVoiceType"), IDC_VOICE, 1577, false, -1, 0, 32922},
              {&m_switch, QStringLiteral("Nf_%s_Disable"), IDC_SWITCH, IDC_SWITCH, true, -1, 0, 32914},
              {&m_username, QStringLiteral("UM_Email_Username"), IDC_USERNAME, 1578, false, -1, 0, 61642},
              {&m_mdn, QStringLiteral("UM_Dis_Synch_Enabled"), IDC_MDN, IDC_MDN, false, -1, 0, 61643},
              {&m_upFolder, QStringLiteral("UM_Up_Synch_Folder"), IDC_UP_FOLDER, IDL_UP_FOLDER, false, -1, 0, 61644},
              {&m_disFolder, QStringLiteral("UM_Dis_Synch_Folder"), IDC_DIS_FOLDER, IDL_DIS_FOLDER, false, -1, 0,
               61645},
              {&m_upDelete, QStringLiteral("UM_Up_Synch_Delete"), IDC_SAVE_TO_FOLDER, IDC_SAVE_TO_FOLDER, false, -1,
               0, 61646},
              {&m_imap, QStringLiteral("ProtocolForTTS"), IDC_IMAP4, IDC_IMAP4, false, -1, 0, 61648},
              {&m_suspended, QStringLiteral("UM_Suspend_Synch"), IDC_SUSPENDED, IDC_SUSPENDED, false, -1, 0, 61650},
              {&m_deleteOnSend, QStringLiteral("IM_Del_After_Sent"), IDC_DELETE_ON_SEND, IDC_DELETE_ON_SEND, false, -1,
               0, 61651},
          },
          sheet, services)
{
    // Unified messaging is on while its notification is not disabled.
    m_switch.SetInverted();
    // The saved copy is inverted the same way, so values copied between it and the switch keep
    // their meaning.
    m_savedSwitch.SetInverted();

    // The account rows put a label and an edit in columns 0 and 1 and a label and a combo in
    // columns 2 and 3. Column 4 takes the spare width.
    QGridLayout *account = AddGrid();
    account->addWidget(MakeLabel(1573, QStringLiteral("SMTP server:")), 0, 0, Qt::AlignLeft);
    account->addWidget(MakeEdit(IDC_SMTP_SERVER, 170), 0, 1);
    account->addWidget(MakeLabel(1574, QStringLiteral("Message Transport Scheme:")), 0, 2, Qt::AlignLeft);
    QComboBox *transport = MakeCombo(IDC_TRANSPORT, false);
    // Each transport item carries its enum as data. DoDataExchange finds the item by that data and
    // transportChosen stores currentData, so the list order is not the stored value.
    transport->addItem(PageString(IDS_TRANSPORT_KPL), int(KplProprietary));
    transport->addItem(PageString(IDS_TRANSPORT_IP), int(IpStandard));
    account->addWidget(transport, 0, 3);
    account->addWidget(MakeLabel(1575, QStringLiteral("Email server:")), 1, 0, Qt::AlignLeft);
    account->addWidget(MakeEdit(IDC_EMAIL_SERVER, 170), 1, 1);
    account->addWidget(MakeLabel(1583, QStringLiteral("Authentication method:")), 1, 2, Qt::AlignLeft);
    QComboBox *authentication = MakeCombo(IDC_AUTHENTICATION, false);
    // Authentication and voice store the chosen index itself (comboChosen, DoDataExchange), so the
    // item order is the stored value: 0 is USER/PASS or Male, 1 is APOP or Female.
    authentication->addItems({QStringLiteral("USER/PASS"), QStringLiteral("APOP")});
    account->addWidget(authentication, 1, 3);
    account->addWidget(MakeLabel(1585, QStringLiteral("Email account:")), 2, 0, Qt::AlignLeft);
    account->addWidget(MakeEdit(IDC_ACCOUNT, 170), 2, 1);
    account->addWidget(MakeLabel(1577, QStringLiteral("Voice type:")), 2, 2, Qt::AlignLeft);
    QComboBox *voice = MakeCombo(IDC_VOICE, false);
    voice->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    account->addWidget(voice, 2, 3);
    account->addWidget(MakeLabel(1578, QStringLiteral("Email username:")), 3, 0, Qt::AlignLeft);
    account->addWidget(MakeEdit(IDC_USERNAME, 170), 3, 1);
    // Not an auto-default button, so Enter on the page does not press it. Its text is set in
    // DoDataExchange from the switch's value.
    auto *onOff = SetDlgCtrlID(new QPushButton(this), IDC_SWITCH);
    onOff->setAutoDefault(false);
    onOff->setMinimumWidth(200);
    account->addWidget(onOff, 3, 3, Qt::AlignLeft);
    account->setColumnStretch(4, 1);

    AddHeading(QStringLiteral("Synchronisation"));
    QGridLayout *synch = AddGrid();
    synch->addWidget(MakeCheck(IDC_IMAP4, QStringLiteral("IMAP4")), 0, 0, Qt::AlignLeft);
    // POP3 has no entry in the property table. Its value is always derived as the opposite of
    // IMAP4, and protocolClicked keeps the two boxes opposite.
    synch->addWidget(MakeCheck(IDC_POP3, QStringLiteral("POP3")), 0, 1, Qt::AlignLeft);
    synch->addWidget(MakeCheck(IDC_SUSPENDED, QStringLiteral("Synch Suspended")), 0, 2, Qt::AlignLeft);
    // The two radios stand for m_upDelete: 0 saves to the folder, 1 deletes the message.
    synch->addWidget(MakeRadio(IDC_SAVE_TO_FOLDER, QStringLiteral("Save the message to Personal folder")), 1, 0, 1, 2,
                     Qt::AlignLeft);
    synch->addWidget(MakeLabel(IDL_UP_FOLDER, QStringLiteral("Folder:")), 1, 2, Qt::AlignLeft);
    synch->addWidget(MakeCombo(IDC_UP_FOLDER, false), 1, 3);
    synch->addWidget(MakeRadio(IDC_DELETE_MESSAGE, QStringLiteral("Delete the message")), 2, 0, 1, 2, Qt::AlignLeft);
    synch->addWidget(MakeCheck(IDC_MDN, QStringLiteral("Message Disposition Notification (MDN)")), 3, 0, 1, 2,
                     Qt::AlignLeft);
    synch->addWidget(MakeLabel(IDL_DIS_FOLDER, QStringLiteral("MDN folder:")), 3, 2, Qt::AlignLeft);
    synch->addWidget(MakeCombo(IDC_DIS_FOLDER, false), 3, 3);
    synch->addWidget(MakeCheck(IDC_DELETE_ON_SEND, QStringLiteral("Delete On Send")), 4, 0, Qt::AlignLeft);
    synch->setColumnStretch(4, 1);
    Body()->addStretch(1);

    for (const int id : {int(IDC_TRANSPORT), int(IDC_AUTHENTICATION), int(IDC_VOICE), int(IDC_UP_FOLDER),
                         int(IDC_DIS_FOLDER)}) {
        // activated is emitted only for a user's choice, so selecting items from code never stores
        // a value. The handler picks the store routine by the combo's id.
        connect(GetDlgItem<QComboBox>(id), &QComboBox::activated, this, [this, id] {
            if (id == IDC_TRANSPORT)
                transportChosen();
            else if (id == IDC_UP_FOLDER || id == IDC_DIS_FOLDER)
                folderChosen(id);
            else
                comboChosen(id);
        });
    }
}

bool CIntegratedMsg::OnInitDialog()
{
    CMailboxPageBase::OnInitDialog();
    // The folder lists are filled before the page first shows its values, so folderIndex can find
    // the stored folders among the items.
    fillFolders();
    Sheet().AddChangedFlags(InitialisedBit());
    SetControlTips(*this, {{1226, 61594}, {1232, 32968}, {1234, 32969}, {1230, 32970}, {1570, 32915}, {1582, 32917},
                           {1581, 32918}, {1507, 32919}, {1584, 32921}, {1580, 32922}, {1699, 32914}, {1508, 61642},
                           {1011, 61643}, {1810, 61644}, {1811, 61645}, {1523, 61646}, {1524, 61647}, {1009, 61648},
                           {1010, 61649}, {1012, 61650}, {1013, 61651}});
    return true;
}

void CIntegratedMsg::OnUserAgentLoaded(WPARAM wParam, LPARAM lParam)
{
    CMailboxPageBase::OnUserAgentLoaded(wParam, lParam);
    // No box is loaded (-1): the folder lists and the saved switch keep what they had.
    if (Sheet().Record().GetUANumber() == -1)
        return;
    // The switch as loaded is kept as the state on the server. transportChosen consults this copy,
    // not the one being edited.
    m_savedSwitch.SetValue(m_switch.GetValue());
    // The queue count is read before the lists are refilled because fillFolders builds the lists
    // from it.
    readQueueCount();
    fillFolders();
    UpdateData(false);
}

void CIntegratedMsg::SetUnifiedMessagingState(bool enabled)
{
    // Both copies take the given state, and the controls are refreshed only once the page has a
    // window.
    m_savedSwitch.SetValue(enabled);
    if (m_switch.GetValue() != enabled)
        m_switch.SetValue(enabled);
    if (HasWindow())
        UpdateData(false);
}

void CIntegratedMsg::ResetToParent()
{
    ResetToCOS();
    // After the class of service's values are taken, POP3 is derived again from the IMAP4 value.
    m_pop3.SetValue(!m_imap.GetValue());
    UpdateData(false);
}

void CIntegratedMsg::readQueueCount()
{
    const QString failed = QStringLiteral("The number of message queues could not be read");
    // Asks the server for the box's Multiple_Queue property. When the query fails or the reply is
    // unreadable, the message is shown and m_queueCount keeps whatever value it had before.
    const std::optional<QString> reply = ServerRefusal::AnswerOrTell(
        failed, ExecuteNoThrow(*Sheet().Channel(), QStringLiteral("GetUAPropertyInfo %1 %2")
                                                       .arg(Sheet().Record().GetUANumber())
                                                       .arg("Multiple_Queue")));
    if (!reply)
        return;
    const CTclRead<QStringList> elements = CTclList().SplitList(*reply);
    if (!elements) {
        AfxMessageBox(UnreadableReplyMessage(failed, elements.Unreadable()));
        return;
    }
    // A box without the property has no queue of its own; a count that is
    // no number is said, and the folders of one queue are offered.
    if (elements->size() < 2)
        return;
    // The second element of the reply list holds the value. An empty value counts as no queue (0),
    // and a number such as "3" becomes the count.
    const QString &value = elements->at(1);
    if (value.trimmed().isEmpty()) {
        m_queueCount = 0;
        return;
    }
    const CTclRead<qint32> count = ReadTclInt32(value);
    if (!count) {
        AfxMessageBox(UnreadableReplyMessage(
            failed, CUnreadable::OfField(*reply, QStringLiteral("Multiple_Queue"), count.Unreadable())));
        return;
    }
    m_queueCount = *count;
}

// Example lists: a count of 0 gives "0" in both lists; a count of 1 gives up "1" and MDN "0" and
// "1"; any other count gives up "1" to "8" and MDN "0" to "8". Signals are blocked while the lists
// are rebuilt.
void CIntegratedMsg::fillFolders()
{
    auto *up = GetDlgItem<QComboBox>(IDC_UP_FOLDER);
    auto *dis = GetDlgItem<QComboBox>(IDC_DIS_FOLDER);
    const QSignalBlocker upBlocker(up);
    const QSignalBlocker disBlocker(dis);
    up->clear();
    dis->clear();
    if (m_queueCount == 0) {
        up->addItem(QStringLiteral("0"));
        dis->addItem(QStringLiteral("0"));
        return;
    }
    const int last = m_queueCount == 1 ? 1 : kMaxFolder;
    for (int folder = 1; folder <= last; ++folder)
        up->addItem(QString::number(folder));
    for (int folder = 0; folder <= last; ++folder)
        dis->addItem(QString::number(folder));
}

int CIntegratedMsg::folderNumber(int id, int index) const
{
    // Only the up-synch list can start at "1". When it does, the item at index 2 is folder 3; in
    // every other list the index is the folder number.
    const bool fromOne = id == IDC_UP_FOLDER && GetDlgItem<QComboBox>(id)->itemText(0) == QLatin1String("1");
    return fromOne ? index + 1 : index;
}

int CIntegratedMsg::folderIndex(int id, const QString &stored) const
{
    // An empty stored folder clears the selection.
    if (stored.isEmpty())
        return -1;
    const bool fromOne = id == IDC_UP_FOLDER && GetDlgItem<QComboBox>(id)->itemText(0) == QLatin1String("1");
    // Works as the inverse of folderNumber: stored "3" in an up list starting at "1" gives index
    // 2. Text that is no number reads as 0, and selectIndex clears any index that falls outside
    // the list.
    return stored.toInt() - (fromOne ? 1 : 0);
}

void CIntegratedMsg::DoDataExchange(CDataExchange *dx)
{
    CMailboxPageBase::DoDataExchange(dx);
    DDX_Text(dx, IDC_SMTP_SERVER, m_smtpServer.GetValueRef());
    DDX_Text(dx, IDC_EMAIL_SERVER, m_emailServer.GetValueRef());
    DDX_Text(dx, IDC_ACCOUNT, m_account.GetValueRef());
    DDX_Text(dx, IDC_USERNAME, m_username.GetValueRef());
    for (auto [id, value] : {std::pair{int(IDC_MDN), &m_mdn}, {int(IDC_IMAP4), &m_imap},
                             {int(IDC_SUSPENDED), &m_suspended}, {int(IDC_DELETE_ON_SEND), &m_deleteOnSend}})
        ExchangeCheck(dx, id, *value);
    if (dx->m_bSaveAndValidate) {
        m_pop3.SetValue(!m_imap.GetValue());
        return;
    }
    // Combos, folders and radios are stored when chosen; here they are shown.
    m_pop3.SetValue(!m_imap.GetValue());
    GetDlgItem<QCheckBox>(IDC_POP3)->setChecked(m_pop3.GetValue());
    auto *transport = GetDlgItem<QComboBox>(IDC_TRANSPORT);
    selectIndex(transport, transport->findData(m_transport.GetValue()));
    selectIndex(GetDlgItem<QComboBox>(IDC_AUTHENTICATION), m_authentication.GetValue());
    selectIndex(GetDlgItem<QComboBox>(IDC_VOICE), m_voice.GetValue());
    selectIndex(GetDlgItem<QComboBox>(IDC_UP_FOLDER), folderIndex(IDC_UP_FOLDER, m_upFolder.GetText()));
    selectIndex(GetDlgItem<QComboBox>(IDC_DIS_FOLDER), folderIndex(IDC_DIS_FOLDER, m_disFolder.GetText()));
    LoadRadio({IDC_SAVE_TO_FOLDER, IDC_DELETE_MESSAGE}, m_upDelete.GetValue());
    // The button names the action a click would take, the opposite of the current state.
    GetDlgItem<QPushButton>(IDC_SWITCH)->setText(m_switch.GetValue()
                                                     ? QStringLiteral("Disable Unified Messaging")
                                                     : QStringLiteral("Enable Unified Messaging"));
    applyEnableRules();
}

// The label or control given by labelId is refreshed after the value's disabled flag changes, so
// it follows the row's state.
void CIntegratedMsg::enableRow(CPageValue &value, int labelId, bool enabled)
{
    value.SetDisabled(!enabled);
    RefreshControlById(labelId);
}

void CIntegratedMsg::enableControl(int id, bool enabled)
{
    if (QWidget *control = GetDlgItem(id))
        control->setEnabled(enabled);
}

// The order matters. A first pass applies the switch to every row; the narrower rules below then
// override rows only when the fields are offered. Example: in a mailbox with the switch off, every
// row is disabled except the switch button.
void CIntegratedMsg::applyEnableRules()
{
    const bool cosEditor = Sheet().IsCOSEditor();
    const bool on = m_switch.GetValue();
    // In a class of service everything but the per-user fields is offered,
    // whatever the switch holds; in a mailbox every field follows the switch.
    const bool offered = cosEditor || on;
    for (auto [value, label] :
         {std::pair<CPageValue *, int>{&m_smtpServer, 1573}, {&m_transport, 1574}, {&m_emailServer, 1575},
          {&m_authentication, 1583}, {&m_voice, 1577}, {&m_mdn, IDC_MDN}, {&m_upFolder, IDL_UP_FOLDER},
          {&m_disFolder, IDL_DIS_FOLDER}, {&m_upDelete, IDC_SAVE_TO_FOLDER}, {&m_imap, IDC_IMAP4},
          {&m_suspended, IDC_SUSPENDED}, {&m_deleteOnSend, IDC_DELETE_ON_SEND}})
        enableRow(*value, label, offered);
    enableRow(m_account, 1585, !cosEditor && on);
    enableRow(m_username, 1578, !cosEditor && on);
    enableRow(m_switch, IDC_SWITCH, !cosEditor);
    enableControl(IDC_POP3, offered);
    enableControl(IDC_DELETE_MESSAGE, offered);
    // Stopping here keeps the transport, protocol and MDN rules from enabling rows while the
    // switch has them off.
    if (!offered)
        return;
    const bool ip = isIpStandard();
    enableRow(m_deleteOnSend, IDC_DELETE_ON_SEND, ip);
    enableRow(m_mdn, IDC_MDN, ip);
    enableRow(m_disFolder, IDL_DIS_FOLDER, ip && m_mdn.GetValue());
    const bool imap = m_imap.GetValue();
    // The up-synch folder applies only under IMAP4 when messages are saved to a folder (value 0).
    enableRow(m_upFolder, IDL_UP_FOLDER, imap && m_upDelete.GetValue() == 0);
    enableRow(m_upDelete, IDC_SAVE_TO_FOLDER, imap);
    enableControl(IDC_DELETE_MESSAGE, imap);
    enableRow(m_suspended, IDC_SUSPENDED, imap);
}

void CIntegratedMsg::switchClicked()
{
    // A class of service has no switch to apply, and with no box loaded there is nothing to apply
    // it to.
    if (Sheet().IsCOSEditor() || Sheet().Record().GetUANumber() == -1)
        return;
    // The pending action is set before any save, because the reload that follows a save is what
    // applies it.
    Sheet().SetPendingAction(m_switch.GetValue() ? CMailboxPps::ModeUnifiedOff : CMailboxPps::ModeUnifiedOn);
    QWidget *apply = Sheet().GetDlgItem(ID_APPLY_NOW);
    // An enabled Apply button means the page has unsaved edits, and they must be saved first.
    if (apply && apply->isEnabled()) {
        if (AfxMessageBox(QString::fromLatin1(kSaveFirst), MB_YESNO) != IDYES) {
            Sheet().SetPendingAction(CMailboxPps::ModeNormal);
            return;
        }
        // The save reloads the box; the switch is applied to it then. A
        // save that was refused or given up reloads nothing: the switch is
        // dropped, never applied by some later reload.
        Sheet().SaveChanges();
        if (apply->isEnabled())
            Sheet().SetPendingAction(CMailboxPps::ModeNormal);
        return;
    }
    // With nothing unsaved, the sheet is asked at once, synchronously, to apply the pending
    // action.
    SendMessage(Sheet().GetSafeHwnd(), CMailboxPps::WM_APPLY_USER_AGENT, 0, 0);
}

void CIntegratedMsg::transportChosen()
{
    auto *combo = GetDlgItem<QComboBox>(IDC_TRANSPORT);
    // Nothing is selected, so there is nothing to store.
    if (combo->currentIndex() < 0)
        return;
    m_transport.SetValue(combo->currentData().toInt());
    OnEditChange(IDC_TRANSPORT);
    const bool ip = isIpStandard();
    // Delete On Send depends on the switch as loaded from the server, not on the edited switch. A
    // class of service ignores the switch here.
    enableRow(m_deleteOnSend, IDC_DELETE_ON_SEND, ip && (Sheet().IsCOSEditor() || m_savedSwitch.GetValue()));
    enableRow(m_mdn, IDC_MDN, ip);
    enableRow(m_disFolder, IDL_DIS_FOLDER, ip && m_mdn.GetValue());
    OnEditChange(IDC_MDN);
}

void CIntegratedMsg::comboChosen(int id)
{
    const int index = GetDlgItem<QComboBox>(id)->currentIndex();
    // Nothing is selected, so there is nothing to store.
    if (index < 0)
        return;
    (id == IDC_AUTHENTICATION ? m_authentication : m_voice).SetValue(index);
    OnEditChange(id);
}

void CIntegratedMsg::protocolClicked(bool imapClicked)
{
    // The state is taken from whichever box was clicked. Unchecking POP3, for example, turns IMAP4
    // on, and both boxes are then set to opposite states.
    const bool imap = imapClicked ? GetDlgItem<QCheckBox>(IDC_IMAP4)->isChecked()
                                  : !GetDlgItem<QCheckBox>(IDC_POP3)->isChecked();
    m_imap.SetValue(imap);
    m_pop3.SetValue(!imap);
    GetDlgItem<QCheckBox>(IDC_IMAP4)->setChecked(imap);
    GetDlgItem<QCheckBox>(IDC_POP3)->setChecked(!imap);
    OnEditChange(IDC_IMAP4);
    OnEditChange(IDC_POP3);
    enableRow(m_upFolder, IDL_UP_FOLDER, imap && m_upDelete.GetValue() == 0);
    enableRow(m_upDelete, IDC_SAVE_TO_FOLDER, imap);
    enableControl(IDC_DELETE_MESSAGE, imap);
    enableRow(m_suspended, IDC_SUSPENDED, imap);
    // A folder is chosen only when IMAP4 is now on and none is stored yet. With no queue the index
    // is 0, and the up list starts at "0", so "0" is stored.
    if (!imap || !m_upFolder.GetText().isEmpty())
        return;
    // IMAP4 wants a folder to synchronise: the first one.
    const int index = m_queueCount == 0 ? 0 : 1;
    m_upFolder.PutText(QString::number(folderNumber(IDC_UP_FOLDER, index)));
    selectIndex(GetDlgItem<QComboBox>(IDC_UP_FOLDER), folderIndex(IDC_UP_FOLDER, m_upFolder.GetText()));
    OnEditChange(IDC_UP_FOLDER);
}

void CIntegratedMsg::mdnClicked()
{
    // The MDN folder row follows the check box directly. Unlike applyEnableRules, it does not look
    // at the transport here.
    const bool on = GetDlgItem<QCheckBox>(IDC_MDN)->isChecked();
    m_mdn.SetValue(on);
    enableRow(m_disFolder, IDL_DIS_FOLDER, on);
    if (on && m_disFolder.GetText().isEmpty()) {
        // The MDN list always starts at "0", so the index is also the folder number: "0" is stored
        // with no queue, "1" otherwise.
        const int index = m_queueCount == 0 ? 0 : 1;
        m_disFolder.PutText(QString::number(folderNumber(IDC_DIS_FOLDER, index)));
        selectIndex(GetDlgItem<QComboBox>(IDC_DIS_FOLDER), index);
        OnEditChange(IDC_DIS_FOLDER);
    }
    OnEditChange(IDC_MDN);
}

void CIntegratedMsg::folderChosen(int id)
{
    const int index = GetDlgItem<QComboBox>(id)->currentIndex();
    // The folder number is stored as text, and an empty text is stored when nothing is selected.
    const QString text = index < 0 ? QString() : QString::number(folderNumber(id, index));
    (id == IDC_UP_FOLDER ? m_upFolder : m_disFolder).PutText(text);
    OnEditChange(id);
}

void CIntegratedMsg::deletionClicked(int value)
{
    m_upDelete.SetValue(value);
    // The folder row is offered only while messages are saved to a folder.
    enableRow(m_upFolder, IDL_UP_FOLDER, value == 0);
    OnEditChange(IDC_SAVE_TO_FOLDER);
}

void CIntegratedMsg::suspendClicked()
{
    m_suspended.SetValue(GetDlgItem<QCheckBox>(IDC_SUSPENDED)->isChecked());
    OnEditChange(IDC_SUSPENDED);
}

LRESULT CIntegratedMsg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only clicks on the page's buttons are handled here. Every other message, including combo
    // choices, goes to the base page.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_SWITCH:
            // Not an edit of the page: the sheet applies it on the server.
            switchClicked();
            return 0;
        case IDC_IMAP4:
        case IDC_POP3:
            protocolClicked(LOWORD(wParam) == IDC_IMAP4);
            return 0;
        case IDC_MDN:
            mdnClicked();
            return 0;
        case IDC_SAVE_TO_FOLDER:
        case IDC_DELETE_MESSAGE:
            deletionClicked(LOWORD(wParam) == IDC_DELETE_MESSAGE ? 1 : 0);
            return 0;
        case IDC_SUSPENDED:
            suspendClicked();
            return 0;
        default:
            break;
        }
    }
    return CMailboxPageBase::WindowProc(message, wParam, lParam);
}
