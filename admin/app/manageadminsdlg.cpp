// The account dialog; see manageadminsdlg.h.
#include "admin/app/manageadminsdlg.h"

#include "admin/app/adminapp.h"
#include "admin/res/unreadabletext.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/tcl/tclword.h"
#include "admin/uatools/ranges/parsedrangelist.h"
#include "admin/widgets/closequestion.h"
#include "admin/widgets/typedtext.h"
#include "platform/mfc/focusmove.h"
#include "platform/mfc/valuefield.h"
#include "platform/msgbox/msgbox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const char *const kNotAllowedAdd = "You are not allow to perform Administration tasks";
const char *const kNotAllowedLower = "You are not allowed to perform administration tasks";
const char *const kNoUser = "Unable to identify selected user";
const char *const kCannotGet = "Unable to get %1";
const char *const kInvalidOperation = "Invalid Operation!!";
const char *const kEnterName = "Please enter User Agent Name";
const char *const kEnterPassword = "Please enter password";
const char *const kConfirmPassword = "Please confirm the password";
const char *const kMismatchAdd = "Passwords do not match.  Please reenter your password";
const char *const kMismatch = "Passwords do not match.  Please re-enter your password";
const char *const kEnterRange = "Please enter the mailbox range";
const char *const kTooLong = "User Agents beginning with %1 are limited to %2 digits.\nIs %3 correct?";
const char *const kHidden = "****";
const char *const kAll = "All";

// Rights words are compared as plain numbers against these bits: a word at or above kTopLevel
// ranks top level, one from kAdministrator up to kTopLevel ranks administrator, and below that
// department, whatever lower bits it holds.
constexpr uint32_t kTopLevel = 0x40000000;
constexpr uint32_t kAdministrator = 0x20000000;
constexpr uint32_t kDepartment = 0x10000000;
constexpr uint32_t kShutdown = 0x8, kConfiguration = 0x1, kClock = 0x80, kReports = 0x20, kTemplates = 0x10;
// The rights the dialog shows: the level and the five boxes. The others an
// account holds are kept as they are.
constexpr uint32_t kShownRights =
    kAdministrator | kDepartment | kShutdown | kConfiguration | kClock | kReports | kTemplates;

// A box length the server holds in variable `name`, into `length`; nothing
// when the server holds none that reads (a refusal, an answer that names the
// variable, empty or no number): a length that cannot be read is no length,
// never a limit of 0. False, after saying so, when no answer came: the range
// is not checked on a guess.
bool readLengthLimit(CServerCommandChannel &channel, const QString &name, std::optional<qint32> &length)
{
    const CServerReply reply = channel.Execute(QStringLiteral("set %1").arg(TclBareWord(name)), true, 1);
    if (UnansweredReply::TellReadFailure(
            QStringLiteral("The length allowed for the numbers could not be read"), reply,
            QStringLiteral("The range was not taken.")))
        return false;
    // Cleared first so every path that returns true leaves either a read number or nothing in the
    // slot; `rangeLeft` hands in a slot that `QHash::operator[]` has just inserted.
    length.reset();
    const std::optional<QString> answer = reply.Answer();
    if (!answer || answer->contains(name))
        return true;
    if (const CTclRead<qint32> digits = ReadTclInt32(answer->trimmed()))
        length = *digits;
    return true;
}

} // namespace

CManageAdminsDlg::CManageAdminsDlg(CServerCommandChannel &channel, QWidget *parent, const QString &name,
                                   int mode)
    : CDialog(IDD, QString(), parent), m_channel(channel), m_name(name), m_mode(mode)
{
    // Controls exist from construction on; their contents are set only in OnInitDialog, once the
    // mode is known.
    buildControls();
}

void CManageAdminsDlg::buildControls()
{
    m_nameEdit = SetDlgCtrlID(new QLineEdit(this), IDC_NAME);
    // The name control takes letters and digits only, at most 16.
    m_nameEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,16}")), m_nameEdit));
    m_password = SetDlgCtrlID(new QLineEdit(this), IDC_PASSWORD);
    m_confirm = SetDlgCtrlID(new QLineEdit(this), IDC_CONFIRM);
    m_password->setEchoMode(QLineEdit::Password);
    m_confirm->setEchoMode(QLineEdit::Password);
    m_range = SetDlgCtrlID(new QLineEdit(this), IDC_RANGE);
    m_administrator =
        SetDlgCtrlID(new QRadioButton(QStringLiteral("Administrator"), this), IDC_ADMINISTRATOR);
    m_department = SetDlgCtrlID(new QRadioButton(QStringLiteral("Department"), this), IDC_DEPARTMENT);
    m_configuration = SetDlgCtrlID(new QCheckBox(QStringLiteral("Configuration of system parameters"), this),
                                   IDC_CONFIGURATION);
    m_templates =
        SetDlgCtrlID(new QCheckBox(QStringLiteral("Creation of notification template"), this), IDC_TEMPLATES);
    m_reports = SetDlgCtrlID(new QCheckBox(QStringLiteral("Run Report"), this), IDC_REPORTS);
    m_shutdown = SetDlgCtrlID(new QCheckBox(QStringLiteral("System shutdown"), this), IDC_SHUTDOWN);
    m_clock = SetDlgCtrlID(new QCheckBox(QStringLiteral("Change Date and Time"), this), IDC_CLOCK);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("User Name:"), m_nameEdit);
    form->addRow(QStringLiteral("Password:"), m_password);
    form->addRow(QStringLiteral("Confirm Password:"), m_confirm);
    form->addRow(QStringLiteral("Mailbox Range:"), m_range);
    auto *level = new QGroupBox(QStringLiteral("Security Level"), this);
    auto *levelLayout = new QVBoxLayout(level);
    levelLayout->addWidget(m_administrator);
    levelLayout->addWidget(m_department);
    auto *permissions = new QGroupBox(QStringLiteral("Permissions"), this);
    auto *permissionLayout = new QVBoxLayout(permissions);
    for (QCheckBox *check : {m_configuration, m_templates, m_reports, m_shutdown, m_clock})
        permissionLayout->addWidget(check);
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = SetDlgCtrlID(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::ActionRole), IDC_OK);
    auto *cancel =
        SetDlgCtrlID(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), IDCANCEL);
    // Neither button takes Enter from having the focus, so Enter goes to the default OK even when
    // Cancel was tabbed to.
    for (QPushButton *button : {ok, cancel})
        button->setAutoDefault(false);
    // Enter presses OK, as in every dialog whose OK is its default button.
    ok->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto *groups = new QHBoxLayout;
    groups->addWidget(level);
    groups->addWidget(permissions, 1);
    layout->addLayout(groups);
    layout->addWidget(buttons);

    // textEdited fires only on user typing, never on setText, so `resetPasswords` and the init
    // code can fill these fields without marking them edited.
    connect(m_password, &QLineEdit::textEdited, this, [this] { m_passwordEdited = true; });
    connect(m_confirm, &QLineEdit::textEdited, this, [this] { m_confirmEdited = true; });
    // `m_changed` decides whether Modify sends anything at all; only user actions set it.
    connect(m_nameEdit, &QLineEdit::textEdited, this, [this] { m_changed = true; });
    for (QCheckBox *check : {m_configuration, m_templates, m_reports, m_shutdown, m_clock})
        connect(check, &QCheckBox::clicked, this, [this] { m_changed = true; });
    // `levelClicked` runs only on a click, not on the setChecked calls of the init code.
    for (QRadioButton *radio : {m_administrator, m_department})
        connect(radio, &QRadioButton::clicked, this, &CManageAdminsDlg::levelClicked);
}

bool CManageAdminsDlg::isDepartment() const
{
    return m_department->isChecked();
}

bool CManageAdminsDlg::OnInitDialog()
{
    const uint32_t rights = theApp().Rights();
    bool ready = false;
    // Anything whose rights word is below 0x05000000 is refused before either mode is set up; for
    // example 0x04FFFFFF shifts to 4.
    if ((rights >> 24) < 5)
        AfxMessageBox(QString::fromUtf8(kNotAllowedLower));
    else if (m_mode == ModeAdd)
        ready = initAdd();
    else if (m_mode == ModeModify)
        ready = initModify();
    else
        AfxMessageBox(QString::fromUtf8(kInvalidOperation));
    // The end is queued so it runs after OnInitDialog has returned and the dialog's loop is
    // running; until then OK is disabled, so nothing can be sent from a half-filled dialog.
    if (!ready) {
        // A dialog whose account could not be read sends nothing at all.
        QMetaObject::invokeMethod(
            this, [this] { EndDialog(IDCANCEL); }, Qt::QueuedConnection);
        GetDlgItem(IDC_OK)->setEnabled(false);
        return true;
    }
    // The boxes follow the level chosen by initAdd or initModify, so this must come after them.
    applyPermissionChecks();
    m_changed = false;
    // The baseline for `HoldsTypedText` is taken last, after the boxes are set and `m_changed` is
    // cleared, so the dialog as opened counts as unchanged.
    m_asRead.Take(*this);
    return true;
}

bool CManageAdminsDlg::initAdd()
{
    const CAdminApp &app = theApp();
    // The new account starts from the logged-in administrator's own rights; only this value
    // chooses which levels are offered.
    m_accountRights = app.Rights();
    m_nameEdit->clear();
    m_password->clear();
    m_confirm->clear();
    m_range->setText(app.AllowsAllUserAgents() ? QString::fromUtf8(kAll) : app.AllowedUserAgentsText());
    m_configuration->setChecked(false);
    m_shutdown->setChecked(false);
    m_clock->setChecked(false);
    m_reports->setChecked(true);
    m_templates->setChecked(true);
    // A top-level administrator adds full administrators with range All, replacing the range the
    // app allows.
    if (m_accountRights >= kTopLevel) {
        m_administrator->setChecked(true);
        m_range->setText(QString::fromUtf8(kAll));
    } else if (m_accountRights >= kAdministrator) {
        m_department->setChecked(true);
        m_administrator->setEnabled(false);
        m_department->setEnabled(false);
        m_range->clear();
    } else {
        AfxMessageBox(QString::fromUtf8(kNotAllowedAdd));
        return false;
    }
    // Only a typed range is editable: All means no limit and stays fixed.
    m_range->setEnabled(m_range->text() != QLatin1String(kAll));
    setWindowTitle(isDepartment() ? QStringLiteral("Add Department Administrator")
                                  : QStringLiteral("Add Administrator"));
    return true;
}

bool CManageAdminsDlg::initModify()
{
    if (m_name.isEmpty()) {
        AfxMessageBox(QString::fromUtf8(kNoUser));
        return false;
    }
    // Reads the account as the server stores it; `m_name` is the name the list gave.
    const CServerReply reply =
        m_channel.Execute(QStringLiteral("GetRemoteUser %1").arg(TclWord(m_name)), true, 1);
    if (UnansweredReply::TellReadFailure(QStringLiteral("Account %1 could not be read").arg(m_name), reply))
        return false;
    const std::optional<QString> answer = reply.Answer();
    if (!answer) {
        ServerRefusal::Tell(QString::fromUtf8(kCannotGet).arg(m_name), reply);
        return false;
    }
    // {NAME RIGHTS ?RANGE?}
    const CTclRead<QStringList> fields = CTclList().SplitRecord(*answer, 2);
    // The rights are the second field; a record with fewer than two fields carries its own
    // unreadable reason forward instead.
    const CTclRead<quint32> rights = fields ? CAdminApp::ParseRightsWord(fields->at(1)) : fields.Unreadable();
    if (!rights) {
        AfxMessageBox(UnreadableReplyMessage(
            QString::fromUtf8(kCannotGet).arg(m_name),
            fields ? CUnreadable::OfField(*answer, QStringLiteral("the rights"), rights.Unreadable())
                   : rights.Unreadable()));
        return false;
    }
    m_accountRights = *rights;
    // `value` yields an empty string for a missing element, so a record of only name and rights
    // holds no range and no fourth element.
    m_heldRange = fields->value(2);
    m_heldFourth = fields->value(3);
    QString range = m_heldRange;
    // Leading spaces are dropped for display only: a stored " " (what `sendAccount` writes for
    // All) becomes empty and shows as All.
    while (range.startsWith(QLatin1Char(' ')))
        range.remove(0, 1);
    // Any account at or above kAdministrator, including top-level ones, shows as Administrator; a
    // department account's level can be changed only by a top-level session.
    if (m_accountRights >= kAdministrator) {
        m_administrator->setChecked(true);
    } else if (m_accountRights >= kDepartment) {
        m_department->setChecked(true);
        const bool top = theApp().Rights() >= kTopLevel;
        m_administrator->setEnabled(top);
        m_department->setEnabled(top);
    } else {
        m_department->setChecked(true);
    }
    const bool limited = !range.isEmpty() && range != QLatin1String(kAll);
    // A range too long to edit here shows bounded and goes back as stored.
    ValueField::Show(m_range, limited ? range : QString::fromUtf8(kAll));
    m_range->setEnabled(limited);
    // Both marks start at the shown text, so leaving the range field unedited triggers no server
    // check, and `sendAccount` recognises an unedited range.
    m_checkedRange = m_shownRange = m_range->text();
    // The control shows the letters and digits of the name; what is sent is
    // the name as stored.
    QString shown;
    // Only ASCII letters and digits survive, matching the validator; for example a stored "ab_c1"
    // shows as "abc1" but is still sent as "ab_c1".
    for (QChar c : m_name)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            shown += c;
    ValueField::Show(m_nameEdit, shown);
    m_nameEdit->setEnabled(false);
    // The fields show "****" with both edited flags cleared; the flags, not this text, tell
    // whether a password is sent.
    resetPasswords(QString::fromUtf8(kHidden));
    setWindowTitle(isDepartment() ? QStringLiteral("Modify Department Administrator")
                                  : QStringLiteral("Modify Administrator"));
    return true;
}

void CManageAdminsDlg::resetPasswords(const QString &text)
{
    m_password->setText(text);
    m_confirm->setText(text);
    m_passwordEdited = false;
    m_confirmEdited = false;
}

void CManageAdminsDlg::applyPermissionChecks()
{
    const bool add = m_mode == ModeAdd;
    // Department accounts never hold shutdown, configuration or clock; their reports and templates
    // boxes are free, and in Modify show the account's bits, while Add keeps initAdd's ticks.
    if (isDepartment()) {
        for (QCheckBox *check : {m_shutdown, m_configuration, m_clock}) {
            check->setChecked(false);
            check->setEnabled(false);
        }
        m_reports->setEnabled(true);
        m_templates->setEnabled(true);
        if (!add) {
            m_reports->setChecked(m_accountRights & kReports);
            m_templates->setChecked(m_accountRights & kTemplates);
        }
    } else {
        // Administrators always have reports and templates, locked on; the other three are free
        // and show the account's bits in Modify and start clear in Add.
        for (QCheckBox *check : {m_shutdown, m_configuration, m_clock})
            check->setEnabled(true);
        m_shutdown->setChecked(!add && (m_accountRights & kShutdown));
        m_configuration->setChecked(!add && (m_accountRights & kConfiguration));
        m_clock->setChecked(!add && (m_accountRights & kClock));
        m_reports->setChecked(true);
        m_templates->setChecked(true);
        m_reports->setEnabled(false);
        m_templates->setEnabled(false);
    }
}

void CManageAdminsDlg::levelClicked()
{
    // A department level needs a typed range, so the field is emptied; Administrator means All,
    // locked.
    if (isDepartment()) {
        m_range->clear();
        m_range->setEnabled(true);
    } else {
        m_range->setText(QString::fromUtf8(kAll));
        m_range->setEnabled(false);
    }
    // The new text counts as checked, so leaving the field without typing asks the server nothing.
    m_checkedRange = m_range->text();
    applyPermissionChecks();
    m_changed = true;
}

LRESULT CManageAdminsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only focus leaving a field is handled here; every other message goes to the base class.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS) {
        // A message box of the check itself takes the focus too; OK checks
        // the fields itself and Cancel needs no check, so checking on the
        // way to either would say it twice for one click.
        const bool toField = FocusMovedWithin(this, {GetDlgItem(IDC_OK), GetDlgItem(IDCANCEL)});
        switch (LOWORD(wParam)) {
        case IDC_CONFIRM:
            if (toField)
                confirmationLeft();
            break;
        case IDC_RANGE:
            // A range already checked in this exact text is not checked again; a failed or
            // declined check puts the focus back.
            if (toField && m_range->text() != m_checkedRange && !rangeLeft())
                GotoDlgCtrl(m_range);
            break;
        case IDC_PASSWORD:
        case IDC_NAME:
            // A password change counts as a change even when only the password or name field is
            // left.
            if (m_passwordEdited)
                m_changed = true;
            break;
        }
        // The focus-leaving message is consumed here and not passed to the base class.
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CManageAdminsDlg::confirmationLeft()
{
    if (m_password->text() == m_confirm->text())
        return;
    AfxMessageBox(QString::fromUtf8(kMismatch));
    // Both fields are emptied and both flags set, so the cleared fields no longer count as the
    // untouched password.
    resetPasswords(QString());
    m_passwordEdited = m_confirmEdited = true;
    GotoDlgCtrl(m_password);
}

bool CManageAdminsDlg::rangeLeft()
{
    const QString text = m_range->text();
    // Empty and All are accepted without parsing or any server read.
    if (text.isEmpty() || text == QLatin1String(kAll)) {
        m_checkedRange = text;
        return true;
    }
    const CParsedRangeList::Result parsed = CParsedRangeList::Parse(text);
    if (!parsed.list) {
        AfxMessageBox(parsed.message);
        return false;
    }
    std::optional<qint32> maximum;
    // Without the maximum the range is refused, not passed on a guess.
    if (!readLengthLimit(m_channel, QStringLiteral("sys_maximum_box_length"), maximum))
        return false;
    // One read a first digit, however many numbers the range names.
    QHash<QChar, std::optional<qint32>> fixedLengths;
    for (const CParsedRangeList::Item &item : parsed.list->Items()) {
        if (item.kind != CParsedRangeList::Item::Number)
            continue;
        const QString number = QString::number(item.value);
        const QChar first = number.at(0);
        // The lookup is cached per first digit; for example 1234 and 1500 cause one read of
        // sys_fixed_len_1.
        if (!fixedLengths.contains(first) &&
            !readLengthLimit(m_channel, QStringLiteral("sys_fixed_len_%1").arg(first), fixedLengths[first]))
            return false;
        // Without a fixed length for the first digit the maximum applies.
        std::optional<qint32> digits = fixedLengths.value(first);
        if (!digits)
            digits = maximum;
        // No limit at all passes every number; with limit 3, 1234 has 4 digits and the user is
        // asked.
        if (!digits || number.size() <= *digits)
            continue;
        // A No leaves `m_checkedRange` unchanged, so the range is checked again the next time it
        // is left.
        if (AfxMessageBox(QString::fromUtf8(kTooLong).arg(first).arg(QString::number(*digits), number),
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    // Only a range that passed is marked checked and counts as a change.
    m_checkedRange = text;
    m_changed = true;
    return true;
}

bool CManageAdminsDlg::OnCommand(int id)
{
    if (id == IDC_OK) {
        OnOk();
        return true;
    }
    return CDialog::OnCommand(id);
}

void CManageAdminsDlg::OnOk()
{
    // The range is checked here too, because leaving the field for OK skips the focus check.
    if (m_range->text() != m_checkedRange && !rangeLeft()) {
        GotoDlgCtrl(m_range);
        return;
    }
    if (m_mode == ModeAdd) {
        // Add takes the typed name; Modify keeps the name the list gave.
        m_name = m_nameEdit->text();
        if (m_name.isEmpty()) {
            AfxMessageBox(QString::fromUtf8(kEnterName));
            GotoDlgCtrl(m_nameEdit);
            return;
        }
        if (m_password->text().isEmpty()) {
            AfxMessageBox(QString::fromUtf8(kEnterPassword));
            GotoDlgCtrl(m_password);
            return;
        }
        if (m_confirm->text().isEmpty()) {
            AfxMessageBox(QString::fromUtf8(kConfirmPassword));
            GotoDlgCtrl(m_confirm);
            return;
        }
        if (m_password->text() != m_confirm->text()) {
            AfxMessageBox(QString::fromUtf8(kMismatchAdd));
            resetPasswords(QString());
            GotoDlgCtrl(m_password);
            return;
        }
        if (!sendAccount(QStringLiteral("AddRemoteUser ")))
            return;
    } else {
        // In Modify an unchanged dialog closes with OK without sending anything.
        if (m_passwordEdited || m_confirmEdited)
            m_changed = true;
        if (m_changed) {
            // One field edited and the other not counts as a mismatch even when the texts agree,
            // for example "****" typed into Password alone.
            if (m_passwordEdited != m_confirmEdited || m_password->text() != m_confirm->text()) {
                AfxMessageBox(QString::fromUtf8(kMismatch));
                resetPasswords(QString());
                m_passwordEdited = m_confirmEdited = true;
                GotoDlgCtrl(m_password);
                return;
            }
            if (!sendAccount(QStringLiteral("ChangeRemoteUser")))
                return;
        }
    }
    EndDialog(IDOK);
}

bool CManageAdminsDlg::sendAccount(const QString &verb)
{
    const bool department = isDepartment();
    const QString range = m_range->text();
    // A department account without a range is refused before anything is sent.
    if (department && range.isEmpty()) {
        AfxMessageBox(QString::fromUtf8(kEnterRange));
        GotoDlgCtrl(m_range);
        return false;
    }
    uint32_t permissions = 0;
    if (m_shutdown->isChecked())
        permissions |= kShutdown;
    if (m_configuration->isChecked())
        permissions |= kConfiguration;
    if (m_clock->isChecked())
        permissions |= kClock;
    if (m_reports->isChecked())
        permissions |= kReports;
    if (m_templates->isChecked())
        permissions |= kTemplates;
    // A change replaces only what the dialog shows and was edited.
    const bool change = verb.contains(QLatin1String("Change"));
    const uint32_t shown = (department ? kDepartment : kAdministrator) | permissions;
    // Add sends exactly the level and ticked boxes; a top-level account goes back unchanged; any
    // other account keeps its bits outside kShownRights. For example 0x20000040 changed to
    // Department with reports ticked gives 0x40 | 0x10000000 | 0x20 = 0x10000060.
    const uint32_t rights = !change                        ? shown
                            : m_accountRights >= kTopLevel ? m_accountRights
                                                           : (m_accountRights & ~kShownRights) | shown;
    // An untouched password goes as the empty word {} instead of the shown "****".
    const QString password = m_passwordEdited ? TclBareWord(m_password->text()) : QStringLiteral("{}");
    // An unedited range goes back as stored, even if the field showed it bounded or without
    // leading spaces; All goes as "{ }", which initModify reads back as All.
    const QString rangeToken = change && range == m_shownRange ? TclWord(m_heldRange)
                               : range == QLatin1String(kAll)  ? QStringLiteral("{ }")
                                                               : TclWord(range);
    const QString fourth = change ? TclWord(m_heldFourth) : QStringLiteral("{}");
    const QString line =
        QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(verb, TclWord(m_name), password, QString::number(rights), rangeToken, fourth);
    // The exact line is sent once and its reply waited for; an unknown outcome still ends the
    // dialog with OK.
    CPendingCommand pending = m_channel.BeginCommand(line, true, 1);
    const CServerReply reply = m_channel.WaitReply(pending);
    // The list the dialog returns to reads the accounts again.
    if (UnansweredReply::TellUnknownOutcome(reply, QStringLiteral("account %1 was stored").arg(m_name),
                                            QStringLiteral("The accounts are read again from the server.")))
        return true;
    if (!reply.IsAnswered()) {
        // The server names what it refused; the dialog stays for a correction.
        ServerRefusal::Tell(QStringLiteral("Account %1 was not stored").arg(m_name), reply);
        return false;
    }
    return true;
}

void CManageAdminsDlg::OnCancel()
{
    // Cancel, Escape and the close box alike: what was typed or ticked is
    // not dropped without a word.
    if (TypedText::IsHeldIn(this) && !CloseQuestion::DiscardChanges().Ask())
        return;
    EndDialog(IDCANCEL);
}
