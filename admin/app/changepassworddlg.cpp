// The "type it twice" dialog design; see changepassworddlg.h.
#include "admin/app/changepassworddlg.h"

#include "admin/app/lostserverexit.h"
#include "admin/session/serverexitnotice.h"
#include "platform/mfc/dataexchange.h"
#include "platform/mfc/valuefield.h"
#include "platform/msgbox/msgbox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Both fields get control ids so that DoDataExchange reaches them through IDC_NEW_VALUE and
// IDC_CONFIRM_VALUE.
CChangePasswordDlg::CChangePasswordDlg(int dialogId, const Texts &texts, QWidget *parent)
    : CDialog(dialogId, texts.caption, parent), m_texts(texts),
      m_newValue(SetDlgCtrlID(new QLineEdit(this), IDC_NEW_VALUE)),
      m_confirmValue(SetDlgCtrlID(new QLineEdit(this), IDC_CONFIRM_VALUE))
{
    for (QLineEdit *edit : {m_newValue, m_confirmValue}) {
        edit->setEchoMode(QLineEdit::Password);
        // Typing stops at ValueLimit, the same limit DDV_MaxChars checks on exchange.
        ValueField::LimitTyped(edit, ValueLimit);
    }
    auto *fields = new QFormLayout;
    fields->addRow(texts.newLabel, m_newValue);
    fields->addRow(texts.confirmLabel, m_confirmValue);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(SetDlgCtrlID(new QPushButton(tr("OK")), IDOK), QDialogButtonBox::AcceptRole);
    buttons->addButton(SetDlgCtrlID(new QPushButton(tr("Cancel")), IDCANCEL), QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    if (!texts.note.isEmpty()) {
        auto *note = new QLabel(texts.note, this);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addWidget(buttons);
    // The dialog keeps its layout's size, taller when a note is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CChangePasswordDlg::DoModal()
{
    m_unusable = false;
    initialise();
    // m_unusable is set by OnInitDialog when Prepare fails; the dialog is then not shown, Finish
    // still runs and the result is IDCANCEL, as after Cancel.
    if (m_unusable) {
        endIfServerLost();
        Finish();
        return IDCANCEL;
    }
    return exec();
}

void CChangePasswordDlg::DoDataExchange(CDataExchange *dx)
{
    DDX_Text(dx, IDC_NEW_VALUE, m_strNewValue);
    DDV_MaxChars(dx, m_strNewValue, ValueLimit);
    DDX_Text(dx, IDC_CONFIRM_VALUE, m_strConfirmValue);
    DDV_MaxChars(dx, m_strConfirmValue, ValueLimit);
}

bool CChangePasswordDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    bool focusPlaced = false;
    if (!Prepare(focusPlaced))
        m_unusable = true;
    // True lets the framework place the focus; false when Prepare placed it itself.
    return !focusPlaced;
}

void CChangePasswordDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_strNewValue.isEmpty()) {
        AfxMessageBox(m_texts.emptyNew);
        GotoDlgCtrl(m_newValue);
        return;
    }
    if (m_strConfirmValue.isEmpty()) {
        AfxMessageBox(m_texts.emptyConfirm);
        return;
    }
    if (m_strNewValue != m_strConfirmValue) {
        AfxMessageBox(m_texts.mismatch);
        // A mismatch empties both fields, so both values are typed again.
        clearValues();
        return;
    }
    // Checked before Validate and Apply so nothing is sent to a server that is gone, and again
    // after Apply; a lost server ends the program inside endIfServerLost.
    endIfServerLost();
    // A false Validate or Apply keeps the dialog open for another try.
    if (!Validate() || !Apply())
        return;
    endIfServerLost();
    Finish();
    EndDialog(IDOK);
}

void CChangePasswordDlg::OnCancel()
{
    endIfServerLost();
    // Finish runs on every way the dialog ends.
    Finish();
    EndDialog(IDCANCEL);
}

// A value typed for a server that is gone can go nowhere: the program ends
// as the main frame ends it when the server is lost.
void CChangePasswordDlg::endIfServerLost()
{
    if (!CServerExitNotice::IsServerLost())
        return;
    EndAdminForLostServer(tr("Server Shutdown occured, Admin will be closed"), CServerExitNotice::Cause());
}

void CChangePasswordDlg::clearValues()
{
    m_strNewValue.clear();
    m_strConfirmValue.clear();
    // Puts the emptied strings back into both fields.
    UpdateData(false);
}
