// The agent dialogs' common part; see agentdlg.h.
#include "admin/uatools/agents/agentdlg.h"

#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/useragents/useragent.h"
#include "admin/widgets/closequestion.h"
#include "admin/widgets/htmlhelp.h"
#include "admin/widgets/typedtext.h"
#include "platform/mfc/valuefield.h"
#include "platform/msgbox/msgbox.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CAgentDlg::CAgentDlg(int dialogId, const QString &caption, CServerCommandChannel &channel, qint32 number,
                     int helpButtonId, QWidget *parent)
    : CDialog(dialogId, caption, parent), m_channel(channel), m_number(number), m_helpButtonId(helpButtonId)
{
}

bool CAgentDlg::IsWithinLimit(QLineEdit *edit, int limit)
{
    // The length checked is that of ValueField::Value, not necessarily the edit's raw text. With a
    // limit of 8 and 9 characters entered, the message is shown, the focus goes back to the edit,
    // and the result is false.
    if (ValueField::Value(edit).size() <= limit)
        return true;
    AfxMessageBox(tr("Please enter no more than %1 characters.").arg(limit), MB_ICONEXCLAMATION);
    GotoDlgCtrl(edit);
    return false;
}

void CAgentDlg::SetForm(QLayout *form)
{
    auto *buttons = new QDialogButtonBox(this);
    // The buttons get the dialog ids IDOK, IDCANCEL and the Help id, so that GetDlgItem(IDOK) and
    // OnCommand find them by id.
    SetDlgCtrlID(buttons->addButton(QDialogButtonBox::Ok), IDOK);
    SetDlgCtrlID(buttons->addButton(QDialogButtonBox::Cancel), IDCANCEL);
    SetDlgCtrlID(buttons->addButton(QDialogButtonBox::Help), m_helpButtonId);
    // Giving the layout the dialog as parent makes it the dialog's layout: the form on top, the
    // buttons below.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

CServerReply CAgentDlg::Run(const QString &command) const
{
    // ExecuteNoThrow turns a failure to send into a reply, so callers test the reply instead of
    // catching.
    return ExecuteNoThrow(m_channel, command);
}

bool CAgentDlg::GetAgent(const QStringList &names, CUserAgent &agent)
{
    QStringList words;
    for (const QString &name : names)
        words.append(CUserAgent::NameWord(name));
    // Each name becomes one word through NameWord. For agent 12 and the names A and B, the command
    // is GetUA 12 followed by the two words, separated by spaces.
    const std::optional<QString> reply =
        AnswerOrTell(Run(QStringLiteral("GetUA %1 %2").arg(m_number).arg(words.join(QLatin1Char(' ')))));
    // A refused read has already been told by AnswerOrTell; false also comes when Parse does not
    // accept the reply.
    return reply && agent.Parse(*reply, CTclList());
}

std::optional<QString> CAgentDlg::AnswerOrTell(const CServerReply &reply, const QString &failed)
{
    // An empty `failed` stands for the agent itself: "User agent 12 could not be read", followed
    // by "Nothing can be saved.".
    return ServerRefusal::AnswerOrTell(failed.isEmpty() ? tr("User agent %1 could not be read").arg(m_number)
                                                        : failed,
                                       reply, tr("Nothing can be saved."));
}

void CAgentDlg::ShowRefusal(const QString &text, QWidget *field)
{
    MessageBox(GetSafeHwnd(), text, windowTitle(), MB_OK | MB_ICONERROR);
    if (field)
        GotoDlgCtrl(field);
}

std::optional<QString> CAgentDlg::SendChange(const QString &command, const QString &refusal, QWidget *field)
{
    const CServerReply reply = Run(command);
    // For a change with no answer, the agent is read again after the message. OK stays enabled
    // only if that read succeeded, and the empty result tells the caller the change was not
    // confirmed.
    if (UnansweredReply::TellUnknownOutcome(
            reply, tr("the changes to user agent %1 were stored").arg(m_number),
            tr("The user agent is read again from the server: check it before you save again."))) {
        GetDlgItem(IDOK)->setEnabled(ShowAgent());
        return std::nullopt;
    }
    std::optional<QString> answer = reply.Answer();
    if (!answer)
        ShowRefusal(refusal.arg(ServerRefusal::QuotedReason(reply)), field);
    return answer;
}

void CAgentDlg::showHelp()
{
    // The dialog id is also the help context id looked up in admin.chm.
    CallHtmlHelp(GetSafeHwnd(), QStringLiteral("admin.chm"), HH_HELP_CONTEXT, uintptr_t(GetDialogId()));
}

bool CAgentDlg::OnCommand(int id)
{
    // Every other id goes to CDialog, which handles OK and Cancel.
    if (id != m_helpButtonId)
        return CDialog::OnCommand(id);
    showHelp();
    return true;
}

LRESULT CAgentDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_HELP)
        return CDialog::WindowProc(message, wParam, lParam);
    showHelp();
    // Returning 1 marks WM_HELP as handled.
    return 1;
}

bool CAgentDlg::ShowAgent()
{
    // The snapshot is taken after the read, so the fields are compared against what was just read.
    // It is taken even when the read failed.
    const bool read = ReadAgent();
    m_asRead.Take(*this);
    return read;
}

void CAgentDlg::OnCancel()
{
    // Cancel, Escape and the close box alike: what was typed is not dropped
    // without a word.
    if (TypedText::IsHeldIn(this) && !CloseQuestion::DiscardChanges().Ask())
        return;
    CDialog::OnCancel();
}

bool CAgentDlg::HoldsTypedText() const
{
    // The fields are compared with the snapshot that ShowAgent took last.
    return m_asRead.Differ(*this);
}
