// The Tcl console; see tclsessiondlg.h. Commands go with the reply check off,
// so the response shows exactly what the server answered, error replies
// ("!...") included. The console's window leaves the message table before its
// session disconnects, so the disconnection's answer to a command still on its
// way is dropped instead of reaching a console that is going.
#include "admin/app/tclsessiondlg.h"

#include "admin/app/mainframe.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/unansweredreply.h"
#include "admin/session/zeltsession.h"
#include "admin/session/zltexception.h"
#include "platform/mfc/dataexchange.h"
#include "platform/msgbox/msgbox.h"
#include "platform/strings/displaytext.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Both panes use the system's fixed-width font, so Tcl text and column-aligned server output keep
// their layout; the response pane is read-only and takes only what the server replies.
CTclSessionDlg::CTclSessionDlg(CMainFrame *frame, std::unique_ptr<CZELTSession> session)
    : CDialog(IDD, tr("TCL Session"), frame), m_commandEdit(SetDlgCtrlID(new QLineEdit(this), IDC_COMMAND)),
      m_responseEdit(SetDlgCtrlID(new QPlainTextEdit(this), IDC_RESPONSE)), m_session(std::move(session)),
      m_frame(frame)
{
    Q_ASSERT(m_session);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_commandEdit->setFont(fixed);
    m_responseEdit->setFont(fixed);
    m_responseEdit->setReadOnly(true);
    m_responseEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_responseEdit->setWordWrapMode(QTextOption::WrapAnywhere);

    auto *commandLabel = new QLabel(tr("&Command:"), this);
    commandLabel->setBuddy(m_commandEdit);
    auto *responseLabel = new QLabel(tr("&Response:"), this);
    responseLabel->setBuddy(m_responseEdit);
    // None of the four buttons is auto-default and Send is the default, so Enter in the command
    // line sends the command even when Previous or Next last had the focus.
    auto *previous = SetDlgCtrlID(new QPushButton(tr("&Previous"), this), IDC_PREVIOUS);
    auto *next = SetDlgCtrlID(new QPushButton(tr("&Next"), this), IDC_NEXT);
    auto *send = SetDlgCtrlID(new QPushButton(tr("&Send"), this), IDOK);
    auto *done = SetDlgCtrlID(new QPushButton(tr("&Done"), this), IDCANCEL);
    send->setDefault(true);
    for (QPushButton *button : {previous, next, send, done})
        button->setAutoDefault(false);

    // The label spans all three columns above the command line, and only column 0 stretches, so
    // widening the window widens the command line and not Previous or Next.
    auto *commandRow = new QGridLayout;
    commandRow->addWidget(commandLabel, 0, 0, 1, 3);
    commandRow->addWidget(m_commandEdit, 1, 0);
    commandRow->addWidget(previous, 1, 1);
    commandRow->addWidget(next, 1, 2);
    commandRow->setColumnStretch(0, 1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(send, QDialogButtonBox::AcceptRole);
    buttons->addButton(done, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(commandRow);
    layout->addWidget(responseLabel);
    layout->addWidget(m_responseEdit, 1);
    layout->addWidget(buttons);
    resize(560, 380);
}

CTclSessionDlg::~CTclSessionDlg()
{
    // Leaves the message table first, then restores the cursor if a reply was still awaited, so a
    // dialog deleted while waiting does not leave the wait cursor set.
    unregisterWindow();
    setWaiting(false);
}

void CTclSessionDlg::DoDataExchange(CDataExchange *dx)
{
    DDX_Text(dx, IDC_COMMAND, m_strCommand);
}

void CTclSessionDlg::OnOK()
{
    // UpdateData(true) copies the command line into m_strCommand through DoDataExchange; a failed
    // exchange sends nothing.
    if (!UpdateData(true))
        return;
    try {
        m_session->SendAsync(this, WM_SERVER_REPLY, 0, m_strCommand, false, 1);
    } catch (const CZltException &failure) {
        AfxMessageBox(failure.text(), MB_OK | MB_ICONERROR);
        return;
    }
    // The command enters the history only after SendAsync accepted it, and the index moves past
    // it: after 16 sends, slot 0 is written over again.
    m_history[m_historyIndex] = m_strCommand;
    m_historyIndex = (m_historyIndex + 1) % HistorySlots;
    setWaiting(true);
}

void CTclSessionDlg::OnCancel()
{
    // Done and Escape destroy the modeless window and its session instead of ending a modal loop.
    DestroyWindow();
}

bool CTclSessionDlg::OnCommand(int id)
{
    switch (id) {
    case IDC_PREVIOUS:
        // Adding HistorySlots - 1 under the modulus steps back one slot without going negative:
        // from index 0, (0 + 15) % 16 = 15; Next then gives (15 + 1) % 16 = 0.
        showHistoryEntry(HistorySlots - 1);
        return true;
    case IDC_NEXT:
        showHistoryEntry(1);
        return true;
    default:
        return CDialog::OnCommand(id);
    }
}

LRESULT CTclSessionDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SERVER_REPLY: {
        const CServerReply &reply = CServerReply::FromMessageParam(lParam);
        // The server's text as it sent it, a refusal with its mark; when
        // none came, why.
        const QString shown = DisplayText::Bounded(
            reply.IsUnanswered() ? UnansweredReply::ReasonOf(reply) : reply.ServerText(), LongestShownReply);
        // The message is answered before the possibly long text is laid out in the pane.
        ReplyMessage(0);
        m_responseEdit->setPlainText(shown);
        setWaiting(false);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

bool CTclSessionDlg::DestroyWindow()
{
    // A second call, such as WM_CLOSE after Done or the frame closing its consoles, returns false
    // and does nothing, so the session is not disconnected twice and deleteLater is not queued
    // twice.
    if (m_destroyed)
        return false;
    m_destroyed = true;
    // The handle is read before the window is destroyed, so the frame is told the same handle it
    // keeps for this console.
    const HWND handle = GetSafeHwnd();
    unregisterWindow();
    try {
        // A failed disconnection is reported, but the window still closes.
        m_session->Disconnect();
    } catch (const CZltException &failure) {
        AfxMessageBox(failure.text(), MB_OK | MB_ICONERROR);
    }
    // m_frame is a QPointer, so a frame already deleted reads as null here and is not called.
    if (m_frame)
        m_frame->RemoveSession(handle);
    CDialog::DestroyWindow();
    deleteLater();
    return true;
}

QString CTclSessionDlg::CommandText() const
{
    return m_commandEdit->text();
}

QString CTclSessionDlg::ResponseText() const
{
    return m_responseEdit->toPlainText();
}

void CTclSessionDlg::showHistoryEntry(int step)
{
    m_historyIndex = (m_historyIndex + step) % HistorySlots;
    m_strCommand = m_history[m_historyIndex];
    // Writes m_strCommand back into the command line through DoDataExchange; an empty slot clears
    // it.
    UpdateData(false);
}

void CTclSessionDlg::setWaiting(bool waiting)
{
    // The cursor is changed only when the state changes, so the destructor's setWaiting(false)
    // after a reply has arrived does nothing.
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    if (waiting)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}
