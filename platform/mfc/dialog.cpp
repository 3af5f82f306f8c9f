// The dialog base. A dialog is initialised each time it is run (DoModal) or
// created (Create): OnInitDialog, then its controls' notifications are tied
// to its window, so controls an override of OnInitDialog adds are tied too.
#include "platform/mfc/dialog.h"

#include "platform/mfc/dataexchange.h"
#include "platform/mfc/dialogkeyboard.h"
#include "platform/mfc/valuefield.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

CDialog::CDialog(int dialogId, QWidget *parent) : QDialog(parent), CMessageTarget(this), m_dialogId(dialogId)
{
    CDialogKeyboard::TakeKeysFirst();
}

CDialog::CDialog(int dialogId, const QString &caption, QWidget *parent) : CDialog(dialogId, parent)
{
    setWindowTitle(caption);
}

CDialog::~CDialog()
{
    // No message may reach the handler while the dialog is half gone.
    unregisterWindow();
}

// Only button clicks reach OnCommand, and 0 means handled. For example, MAKEWPARAM(1222,
// BN_CLICKED) calls OnCommand(1222). MAKEWPARAM(1216, EN_CHANGE) has 0x300 in its high word and
// returns 1 here, so a window that wants edit notifications must catch them in its own WindowProc
// before passing the message on.
LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            return 1;
        return OnCommand(int(LOWORD(wParam))) ? 0 : 1;
    // F1 arrives here from keyPressEvent; the base does not handle help itself but hands it to the
    // nearest dialog around this one.
    case WM_HELP:
        return forwardHelp(wParam, lParam);
    // Going through SendMessage rather than calling OnCancel lets a subclass's WindowProc or
    // OnCommand see the cancel as though Cancel were clicked.
    case WM_CLOSE:
        // As a dialog's default handling does: closing is cancelling.
        SendMessage(GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    default:
        return CMessageTarget::WindowProc(message, wParam, lParam);
    }
}

// initialise runs before exec, so OnInitDialog sees a hidden dialog and runs again on every call;
// exec returns the value later given to EndDialog.
int CDialog::DoModal()
{
    initialise();
    return exec();
}

// Always returns true. A child is reparented as a plain widget and becomes part of the parent's
// window; a popup keeps its own window flags, so it stays a top-level window that the parent owns.
bool CDialog::Create(QWidget *parent, UINT style)
{
    Q_ASSERT_X(!(style & WS_CHILD) || parent, "CDialog::Create", "a child window needs a parent");
    if (style & WS_CHILD)
        setParent(parent, Qt::Widget);
    else if (parent)
        setParent(parent, windowFlags());
    initialise();
    show();
    return true;
}

// done hides the dialog and, in a modal run, makes exec return `result`.
void CDialog::EndDialog(int result)
{
    done(result);
}

// The order matters. Hiding and unregistering come first so no message reaches a dialog that
// PostNcDestroy may already have scheduled for deletion.
bool CDialog::DestroyWindow()
{
    hide();
    unregisterWindow();
    PostNcDestroy();
    return true;
}

// DoDataExchange throws Refusal at the first refused field, so the fields after it are neither
// read nor written, and the result is false.
bool CDialog::UpdateData(bool saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const CDataExchange::Refusal &) {
        return false;
    }
    return true;
}

// Id 0 never matches, because every unnumbered widget reports 0. The search covers every
// descendant, inside containers too, but ownsControl drops controls under a nested dialog; with
// duplicate ids the first in findChildren order wins.
QWidget *CDialog::GetDlgItem(int id) const
{
    if (id == 0)
        return nullptr;
    const QList<QWidget *> descendants = findChildren<QWidget *>();
    for (QWidget *control : descendants) {
        if (GetDlgCtrlID(control) == id && ownsControl(control))
            return control;
    }
    return nullptr;
}

QString CDialog::GetDlgItemText(int id) const
{
    return GetWindowText(GetDlgItem(id));
}

void CDialog::SetDlgItemText(int id, const QString &text)
{
    SetWindowText(GetDlgItem(id), text);
}

// A null control is ignored. For an editable combo box the text of its edit field is selected; a
// read-only combo box only takes the focus.
void CDialog::GotoDlgCtrl(QWidget *control)
{
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

// QKeySequence::mnemonic("&Previous") gives Alt+P. Disabled, hidden or nested-dialog buttons are
// skipped, so the key is left to whoever handles it next.
QAbstractButton *CDialog::MnemonicButton(const QKeySequence &key) const
{
    const QList<QAbstractButton *> buttons = findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->isEnabled() && button->isVisible() && ownsControl(button) &&
            QKeySequence::mnemonic(button->text()) == key)
            return button;
    }
    return nullptr;
}

// The stretch comes first so the buttons sit at the right. The buttons are children of this
// dialog, so GetDlgItem finds them and connectControls ties them; the row itself is unparented
// until the caller adds it to a layout.
QHBoxLayout *CDialog::OkCancelRow()
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *ok = SetDlgCtrlID(new QPushButton(tr("OK"), this), IDOK);
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(SetDlgCtrlID(new QPushButton(tr("Cancel"), this), IDCANCEL));
    return row;
}

// The base loads members into controls and asks for the default focus; an override that returns
// false must place the focus itself.
bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

// A refused field leaves the dialog open, with the message shown and the focus on that field.
void CDialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Any other id returns false, which WindowProc turns into 1 (not handled).
bool CDialog::OnCommand(int id)
{
    switch (id) {
    case IDOK:
        OnOK();
        return true;
    case IDCANCEL:
        OnCancel();
        return true;
    default:
        return false;
    }
}

// With no fields the exchange does nothing, so UpdateData always returns true.
void CDialog::DoDataExchange(CDataExchange *) {}

// Qt calls accept for the default button and Enter. Routing it as WM_COMMAND IDOK sends it through
// WindowProc and OnOK's validation instead of closing the dialog at once.
void CDialog::accept()
{
    SendMessage(GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// Escape ends up here; like the close box, it becomes an IDCANCEL click.
void CDialog::reject()
{
    SendMessage(GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Only a bare F1 is taken; every other key, Escape included, goes on to QDialog's handling.
void CDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        SendMessage(GetSafeHwnd(), WM_HELP, 0, 0);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Walks up to the nearest enclosing CDialog, such as a sheet around a page, and returns its
// answer; 0 when no dialog encloses this one.
LRESULT CDialog::forwardHelp(WPARAM wParam, LPARAM lParam)
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *outer = qobject_cast<CDialog *>(w))
            return SendMessage(outer->GetSafeHwnd(), WM_HELP, wParam, lParam);
    }
    return 0;
}

// Ignoring the event keeps Qt from closing the window; only EndDialog, reached through IDCANCEL,
// hides it.
void CDialog::closeEvent(QCloseEvent *event)
{
    // The window's handler decides; it ends the dialog itself when it agrees.
    event->ignore();
    SendMessage(GetSafeHwnd(), WM_CLOSE, 0, 0);
}

// Walks up from the control's parent, and the first dialog met decides: this one gives true, any
// other gives false. A control outside this dialog gives false.
bool CDialog::ownsControl(const QWidget *control) const
{
    for (const QWidget *w = control->parentWidget(); w; w = w->parentWidget()) {
        if (w == this)
            return true;
        if (qobject_cast<const CDialog *>(w))
            return false;
    }
    return false;
}

void CDialog::initialise()
{
    // Tied before OnInitDialog, so loading the controls notifies as typing
    // does, and again after it, for the controls it added.
    connectControls();
    // The focus is placed after OnInitDialog, so it lands on a control that OnInitDialog added as
    // well.
    if (OnInitDialog())
        focusFirstControl();
    connectControls();
}

// Runs twice per initialise and again on every later run; Qt::UniqueConnection keeps each control
// tied once, so a click yields one command however often the dialog runs.
void CDialog::connectControls()
{
    const QList<QWidget *> controls = findChildren<QWidget *>();
    for (QWidget *control : controls) {
        const int id = GetDlgCtrlID(control);
        // Unnumbered controls cannot be named in WM_COMMAND, and controls of a nested dialog are
        // tied by that dialog.
        if (id == 0 || !ownsControl(control))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            connect(button, &QAbstractButton::clicked, this, &CDialog::buttonClicked, Qt::UniqueConnection);
            // Making IDOK's push button the default lets Enter in an edit press OK.
            if (auto *push = qobject_cast<QPushButton *>(button); push && id == IDOK)
                push->setDefault(true);
        } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            connect(edit, &QLineEdit::textChanged, this, &CDialog::editChanged, Qt::UniqueConnection);
            edit->installEventFilter(this);
            ValueField::Hold(edit);
        } else if (auto *edit = qobject_cast<QPlainTextEdit *>(control)) {
            connect(edit, &QPlainTextEdit::textChanged, this, &CDialog::editChanged, Qt::UniqueConnection);
            edit->installEventFilter(this);
        }
    }
}

// Check boxes are QAbstractButtons too, so their clicks also reach OnCommand with their id.
void CDialog::buttonClicked()
{
    notify(qobject_cast<QWidget *>(sender()), BN_CLICKED);
}

void CDialog::editChanged()
{
    notify(qobject_cast<QWidget *>(sender()), EN_CHANGE);
}

// Focus changes are reported but not consumed, so the edit still gets its focus events.
bool CDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        notify(qobject_cast<QWidget *>(watched),
               event->type() == QEvent::FocusIn ? EN_SETFOCUS : EN_KILLFOCUS);
    return QDialog::eventFilter(watched, event);
}

// The message is sent at once, not posted, so the handler runs before the signal or event returns;
// a sender that is not a widget is dropped.
void CDialog::notify(const QWidget *control, UINT code)
{
    if (control)
        SendMessage(GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(UINT(GetDlgCtrlID(control)), code), 0);
}

void CDialog::focusFirstControl()
{
    // The walk starts after the dialog and stops once the chain wraps back to it. The dialog is
    // not shown yet at this point, so the test is !isHidden rather than isVisible, which would
    // reject every control.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden() && ownsControl(w)) {
            GotoDlgCtrl(w);
            return;
        }
    }
}
