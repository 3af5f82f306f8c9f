// The administrator's own password change; see adminpassworddlg.h. The
// account's fields go back to the server through the quoting helper, so a
// password such as a$b[c]{ is stored exactly as typed.
#include "admin/app/adminpassworddlg.h"

#include "admin/app/adminapp.h"
#include "admin/res/adminstrings.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/session/zeltsession.h"
#include "admin/session/zltexception.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/tcl/tclword.h"

#include <QLineEdit>

namespace {

// The texts the base password dialog shows, in the order its Texts aggregate takes them; the
// fourth is left empty.
CChangePasswordDlg::Texts PasswordTexts()
{
    return {QObject::tr("Change Password"),
            QObject::tr("&New Password:"),
            QObject::tr("&Confirm Password:"),
            QString(),
            QObject::tr("Please enter new password"),
            QObject::tr("Please confirm your password"),
            QObject::tr("Password do not match!  Please reenter your password")};
}

} // namespace

// The user is taken from the application when the dialog is built, and Prepare refuses an empty
// one.
CAdminPasswordDlg::CAdminPasswordDlg(CAdminApp &app, QWidget *parent)
    : CChangePasswordDlg(IDD, PasswordTexts(), parent), m_app(app), m_strUser(app.User())
{
}

CAdminPasswordDlg::~CAdminPasswordDlg() = default;

// Opens a session of the dialog's own with the application's credentials and reads the account. It
// returns false for an empty user or an account that cannot be read, and otherwise places focus on
// the new password and reports that through focusPlaced.
bool CAdminPasswordDlg::Prepare(bool &focusPlaced)
{
    if (m_strUser.isEmpty()) {
        AfxMessageBox(tr("Unable to identify current user"));
        return false;
    }
    Q_ASSERT(m_app.GetSession());
    m_pSession = std::make_unique<CZELTSession>(*m_app.GetSession());
    m_pSession->Connect(CLoginCredentials{m_app.Host(), m_strUser, m_app.Password()});
    if (!readAccount())
        return false;
    GotoDlgCtrl(newValueEdit());
    focusPlaced = true;
    UpdateData(false);
    return true;
}

// Without the account's rights and range the change would send them back
// wrong, so the dialog is not used at all then.
bool CAdminPasswordDlg::readAccount()
{
    const CServerReply reply =
        ExecuteNoThrow(*m_pSession, QStringLiteral("GetRemoteUser %1").arg(TclBareWord(m_strUser)));
    // A command that never reached the server is reported by its own reason before the answered
    // and unanswered checks run.
    if (const std::optional<QString> notSent = reply.NotSentReason()) {
        AfxMessageBox(*notSent);
        return false;
    }
    if (UnansweredReply::TellReadFailure(tr("The account of %1 could not be read").arg(m_strUser), reply))
        return false;
    // An account that cannot be read is as good as none.
    const QString unread = tr("The account of %1 can not be read from the server.").arg(m_strUser);
    const std::optional<QString> answer = reply.Answer();
    if (!answer) {
        AfxMessageBox(ServerRefusal::Sentence(unread, reply), MB_ICONSTOP);
        return false;
    }
    const CTclRead<Account> account = ReadAccount(*answer);
    if (!account) {
        AfxMessageBox(UnreadableReplyMessage(unread, account.Unreadable()), MB_ICONSTOP);
        return false;
    }
    m_dwRights = account->rights;
    m_strRange = account->range;
    m_nFourth = account->fourth;
    return true;
}

// Three fields are required. A missing or empty fourth gives 0, but a fourth that is not a 32-bit
// integer makes the whole account unreadable.
CTclRead<CAdminPasswordDlg::Account> CAdminPasswordDlg::ReadAccount(const QString &reply)
{
    // {NAME RIGHTS RANGE ?FOURTH?}
    const CTclRead<QStringList> fields = CTclList().SplitRecord(reply, 3);
    if (!fields)
        return fields.Unreadable();
    const CTclRead<quint32> rights = CAdminApp::ParseRightsWord(fields->at(1));
    if (!rights)
        return CUnreadable::OfField(reply, QStringLiteral("the rights"), rights.Unreadable());
    // The fourth field goes back as a number; an account without one has 0.
    qint32 fourth = 0;
    if (fields->size() >= 4 && !fields->at(3).isEmpty()) {
        const CTclRead<qint32> read = ReadTclInt32(fields->at(3));
        if (!read)
            return CUnreadable::OfField(reply, QStringLiteral("the fourth field"), read.Unreadable());
        fourth = *read;
    }
    return Account{*rights, fields->at(2), fourth};
}

bool CAdminPasswordDlg::Validate()
{
    QString problem;
    // Spaces are tested before backslashes, so a password with both is told about the space. Both
    // fields are cleared before the message.
    if (m_strNewValue.contains(QLatin1Char(' ')))
        problem = tr("Password can not contain spaces.  Please reenter password");
    else if (m_strNewValue.contains(QLatin1Char('\\')))
        problem = tr("Password can not contain \\.  Please reenter password");
    if (problem.isEmpty())
        return true;
    clearValues();
    AfxMessageBox(problem);
    return false;
}

bool CAdminPasswordDlg::Apply()
{
    // An empty range is sent as a single space quoted by TclWord, so the range argument is never
    // empty. Rights and the fourth field go back as decimal numbers, as read.
    const QString range = m_strRange.isEmpty() ? QStringLiteral(" ") : m_strRange;
    const QString command = QStringLiteral("ChangeRemoteUser %1 %2 %3 %4 %5")
                                .arg(TclBareWord(m_strUser), TclBareWord(m_strNewValue),
                                     QString::number(m_dwRights), TclWord(range), QString::number(m_nFourth));
    const CServerReply reply = ExecuteNoThrow(*m_pSession, command);
    // The program keeps the password it knows to work; the same change sent
    // again does no harm.
    if (UnansweredReply::TellUnknownOutcome(reply, tr("the password of %1 was changed").arg(m_strUser),
                                            tr("Enter it again to be sure."))) {
        // Returning false keeps the dialog open with focus on the new password.
        GotoDlgCtrl(newValueEdit());
        return false;
    }
    if (!reply.IsAnswered()) {
        AfxMessageBox(AdminString(IDS_CHANGE_REFUSED).arg(ServerRefusal::QuotedReason(reply)), MB_ICONSTOP);
        GotoDlgCtrl(newValueEdit());
        return false;
    }
    // Only after a confirmed change does the application keep the new password, which later
    // sessions log in with.
    m_app.SetPassword(m_strNewValue);
    return true;
}

// A disconnect failure is shown, but the session is released either way.
void CAdminPasswordDlg::Finish()
{
    if (!m_pSession)
        return;
    try {
        m_pSession->Disconnect();
    } catch (const CZltException &e) {
        AfxMessageBox(e.text());
    }
    m_pSession.reset();
}
