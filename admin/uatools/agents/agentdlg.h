// What the agent dialogs share (direct send, IVR, AMIS and VPIM): one user
// agent edited through the command channel of the window that opens it (no
// session of its own), its fields in a form above the OK, Cancel and Help
// buttons, the dialog's help topic on Help or F1, refusals shown with the
// server's reason, and a change that got no answer told as one whose outcome
// is not known, the agent then read again. Cancel, Escape and the close box
// ask "Discard changes?" once a field shows other than the agent as read.
#pragma once

#include "admin/session/serverreply.h"
#include "admin/widgets/fieldsasread.h"
#include "admin/widgets/typedtextholder.h"
#include "platform/mfc/dialog.h"

#include <QStringList>

#include <optional>

class CServerCommandChannel;
class CUserAgent;
class QLayout;
class QLineEdit;

class CAgentDlg : public CDialog, public TypedTextHolder {
    Q_OBJECT
protected:
    // `channel` outlives the dialog; `helpButtonId` is the id of the dialog's
    // Help button.
    CAgentDlg(int dialogId, const QString &caption, CServerCommandChannel &channel, qint32 number,
              int helpButtonId, QWidget *parent);

    // The Help button opens the dialog's help topic.
    bool OnCommand(int id) override;
    // F1 opens the dialog's help topic, as its Help button does.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    // A field typed into, ticked or chosen since the agent was read; OK
    // takes it, so leaving a field takes nothing.
    bool HoldsTypedText() const override;
    bool TakeTypedText() override { return true; }

    // Lays `form` out above the OK, Cancel and Help buttons, which are made
    // here: the subclass calls this once its fields exist, so they come first
    // in the tab order.
    void SetForm(QLayout *form);
    // Sends `command` and waits for its reply; a command the session could
    // not send is a reply of its own, with its reason.
    CServerReply Run(const QString &command) const;
    // Reads the properties `names` of the agent ("GetUA") into `agent`. A
    // refusal is shown; false for it and for a reply that is no agent record.
    bool GetAgent(const QStringList &names, CUserAgent &agent);
    // The answer to a read of the agent (or of `failed`, what else of it was
    // read); nothing, after saying why, when it was refused or got none.
    std::optional<QString> AnswerOrTell(const CServerReply &reply, const QString &failed = QString());
    // Shows `text` in an error box captioned as the dialog, then puts the focus on
    // `field` when one is given.
    void ShowRefusal(const QString &text, QWidget *field = nullptr);
    // Sends `command`, a change to the agent; its reply when the server took
    // it. A refusal is shown as `refusal` (its lowest placeholder: the
    // server's reason), the focus on `field`. A command that got no answer
    // is told as such (the server may hold the change or not) and the agent
    // is read again in place of the edits (ReadAgent), so nothing the dialog
    // held goes back over what the server may hold. Nothing for either.
    std::optional<QString> SendChange(const QString &command, const QString &refusal,
                                      QWidget *field = nullptr);
    // Reads the agent from the server and shows it, in place of what the
    // fields hold; false (after saying why) when it could not be read, and
    // OK is then disabled: nothing unread is saved over the agent.
    virtual bool ReadAgent() = 0;
    // ReadAgent, the fields then shown taken as what was read.
    bool ShowAgent();
    qint32 AgentNumber() const { return m_number; }

    // False, after the standard message with the focus on `edit`, for a text
    // longer than `limit`. Like every rule of a field, it is checked once the
    // user has changed the field, never on what was read.
    bool IsWithinLimit(QLineEdit *edit, int limit);

private:
    void showHelp();

    CServerCommandChannel &m_channel;
    const qint32 m_number;
    const int m_helpButtonId;
    CFieldsAsRead m_asRead;
};
