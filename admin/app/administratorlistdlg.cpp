// The administrator list window; see administratorlistdlg.h.
#include "admin/app/administratorlistdlg.h"

#include "admin/app/adminapp.h"
#include "admin/app/manageadminsdlg.h"
#include "admin/res/unreadabletext.h"
#include "admin/session/offinterfacework.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/session/zeltsession.h"
#include "admin/session/zltexception.h"
#include "admin/session/zltexceptionlogindeclined.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclrows.h"
#include "admin/tcl/tclword.h"
#include "admin/widgets/colorlistctrl.h"
#include "admin/widgets/slicedfill.h"
#include "platform/mfc/waitcursor.h"
#include "platform/msgbox/msgbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

const char *const kNotAllowed = "You are not allowed to perform Administration tasks";
const char *const kNothingToDelete = "No User Agent to be deleted";
const char *const kDeleteQuestion = "Are you sure you would like to remove Administrator %1?";
const char *const kDepartment = "Department  Administrator";
const char *const kDepartmentComment = "Can administrator a range of user agents.";
const char *const kAdministrator = "Administrator";
const char *const kAdministratorComment = "Can administrator all Department Admins and all user agents.";
// The widths of the second and third columns (string 61540); the first is
// always 100.
const char *const kColumnWidths = "\"100,100,300\"";
const char *const kReading = "Reading the administrator accounts\u2026";
// The window opens only when the application's rights value is above this; OnInitDialog tests with
// <=, so a value equal to it is refused.
constexpr uint32_t kMinimumRights = 0x04000000;
// accountsBelow marks an account as a department administrator when its rights word is below this
// value. For example, 0x1A000000 is below it and 0x20000000 is not.
constexpr uint32_t kAdministratorRights = 0x20000000;

} // namespace

// The list, notice and slice filler are children of the window. No session exists until
// OnInitDialog makes one.
CAdministratorListDlg::CAdministratorListDlg(QWidget *parent, std::function<void()> onDestroyed)
    : CDialog(IDD, QStringLiteral("Manage Administrators"), parent), m_onDestroyed(std::move(onDestroyed)),
      m_list(SetDlgCtrlID(new CColorListCtrl(this), IDC_LIST)), m_notice(new QLabel(this)),
      m_fill(new CSlicedFill(this))
{
    auto *buttons = new QVBoxLayout;
    // Each button gets its control id so GetDlgItem in updateButtons and the OnCommand switch can
    // reach it. Auto-default is off, so no button becomes the default by taking focus.
    for (auto [id, text] : {std::pair{IDC_ADD, "Add"}, std::pair{IDC_MODIFY, "Modify"},
                            std::pair{IDC_DELETE, "Delete"}, std::pair{IDC_CLOSE, "Close"}}) {
        auto *button = SetDlgCtrlID(new QPushButton(QString::fromUtf8(text), this), int(id));
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto *listAndNotice = new QVBoxLayout;
    listAndNotice->addWidget(m_list, 1);
    listAndNotice->addWidget(m_notice);
    // The notice stays hidden except while setReading has reading on.
    m_notice->hide();
    // Each slice reports the rows made so far and the total, giving text such as "Reading the
    // administrator accounts… (500 of 100000)".
    connect(m_fill, &CSlicedFill::Progress, this, [this](int made, int count) {
        m_notice->setText(QStringLiteral("%1 (%2 of %3)").arg(QString::fromUtf8(kReading)).arg(made).arg(count));
    });
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(listAndNotice, 1);
    layout->addLayout(buttons);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection is kept as the account's name, not a row index. Modify, Delete and the button
    // states all work from this name, and an empty name means nothing is selected.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        const int row = m_list->GetSelectedItem();
        m_selectedName = row >= 0 ? m_list->GetItemText(row, 0) : QString();
        updateButtons();
    });
    // A double-click acts as Modify, which does nothing while reading or with no name selected.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnModify(); });
    resize(640, 300);
}

// Releases a session that OnClose did not already reset. A disconnect failure is swallowed so it
// does not leave the destructor.
CAdministratorListDlg::~CAdministratorListDlg()
{
    if (m_session) {
        try {
            m_session->Disconnect();
        } catch (const CZltException &) {
            // The session's destructor answers whatever is still pending.
        }
    }
    CSlicedFill::DeleteInSlices(m_list);
}

bool CAdministratorListDlg::OnInitDialog()
{
    CAdminApp &app = theApp();
    // The close is sent from a zero-length timer rather than at once, because the window is still
    // being initialised. Each early exit still returns true.
    const auto closeLater = [this] {
        QTimer::singleShot(0, this, [this] { SendMessage(GetSafeHwnd(), WM_CLOSE, 0, 0); });
    };
    // An application whose rights are at or below kMinimumRights is told it may not, and the
    // window closes.
    if (app.Rights() <= kMinimumRights) {
        AfxMessageBox(QString::fromUtf8(kNotAllowed));
        closeLater();
        return true;
    }
    try {
        CWaitCursor wait;
        // The window's session is constructed from the application's session and logged in again
        // with the application's host, user and password.
        m_session = std::make_unique<CZELTSession>(*app.GetSession());
        m_session->Connect(CLoginCredentials{app.Host(), app.User(), app.Password()});
    } catch (const CZltExceptionLoginDeclined &) {
        m_session.reset(); // the session has said why
        closeLater();
        return true;
    } catch (const CZltException &failure) {
        AfxMessageBox(failure.text(), MB_OK | MB_ICONERROR);
        m_session.reset();
        closeLater();
        return true;
    }
    // Quotes are stripped and the text split at commas, so "\"100,100,300\"" gives 100, 100 and
    // 300. A missing entry gives an empty string and so width 0.
    const QStringList widths =
        QString::fromUtf8(kColumnWidths).remove(QLatin1Char('"')).split(QLatin1Char(','));
    // Column 0 starts at 100 whatever the string says; makeRow widens it to fit each name.
    m_list->InsertColumn(0, QStringLiteral("User Name"), LVCFMT_LEFT, 100);
    m_list->InsertColumn(1, QStringLiteral("Security Level"), LVCFMT_LEFT, widths.value(1).toInt());
    m_list->InsertColumn(2, QStringLiteral("Comment"), LVCFMT_LEFT, widths.value(2).toInt());
    fill();
    updateButtons();
    return true;
}

// Hands the filler zero rows, empties the list and the account buffer, then asks the server for
// the list and waits for its reply here. Parsing runs through COffInterfaceWork, and rows are made
// a slice at a time, so IsReading stays true until the filler's completion callback.
void CAdministratorListDlg::fill(const QString &selectAfter)
{
    m_fill->Start(0, {});
    m_list->DeleteAllItems();
    m_accounts.clear();
    setReading(true);
    CPendingCommand pending = m_session->BeginCommand(QStringLiteral("GetRemoteUsersList "), true, 1);
    const QString failed = QStringLiteral("The accounts could not be listed");
    // An empty result ends the fill with the notice hidden and the list left empty; no message is
    // shown here.
    const std::optional<QString> answer = ServerRefusal::AnswerOrTell(failed, m_session->WaitReply(pending));
    if (!answer) {
        setReading(false);
        return;
    }
    const QString &reply = *answer;
    // The level is read on this thread and captured by value with the reply, so the work run off
    // the interface touches no window or application state.
    const uint32_t ownLevel = theApp().RightsLevel();
    std::optional<CTclRead<CTclRows<Account>>> read = COffInterfaceWork::Run<CTclRead<CTclRows<Account>>>(
        QString::fromUtf8(kReading), [reply, ownLevel] { return accountsBelow(reply, ownLevel); });
    // No result at all ends quietly. A result that could not be read as a whole reports why before
    // returning.
    if (!read || !*read) {
        setReading(false);
        if (read)
            AfxMessageBox(UnreadableReplyMessage(failed, read->Unreadable()));
        return;
    }
    // An account that cannot be read is said; the others are listed.
    if (!(*read)->IsWhole())
        AfxMessageBox(UnreadableEntriesMessage(QStringLiteral("Some accounts could not be listed"),
                                               (*read)->unreadable));
    m_accounts = std::move((*read)->rows);
    // Resetting both flags lets the new rows widen the level columns again, once for each kind of
    // account.
    m_levelMeasured = {false, false};
    // makeRow runs once per account index. The completion callback turns reading off, which also
    // clears m_accounts, and then selects selectAfter if one was given.
    m_fill->Start(int(m_accounts.size()), [this](int index) { makeRow(index); },
                  [this, selectAfter] {
                      setReading(false);
                      if (!selectAfter.isEmpty())
                          selectName(selectAfter);
                  });
}

// Example: with ownLevel 32, rights 0x1A000000 shifts to 26, so the account is listed and, being
// below kAdministratorRights, marked department; rights 0x20000000 shifts to 32 and is left out.
// Left-out entries come back as empty optionals, which the loop below drops.
CTclRead<CTclRows<CAdministratorListDlg::Account>> CAdministratorListDlg::accountsBelow(const QString &reply,
                                                                                        uint32_t ownLevel)
{
    // Each account is {NAME RIGHTS ?RANGE?}; one of a level not below the
    // administrator's own is read, not listed.
    const CTclRead<CTclRows<std::optional<Account>>> read = ReadTclRows<std::optional<Account>>(
        reply, [ownLevel](const QString &entry, qsizetype) -> CTclRead<std::optional<Account>> {
            const CTclRead<QStringList> fields = CTclList().SplitRecord(entry, 2);
            if (!fields)
                return fields.Unreadable();
            const CTclRead<quint32> rights = CAdminApp::ParseRightsWord(fields->at(1));
            if (!rights)
                return CUnreadable::OfField(entry, QStringLiteral("the rights"), rights.Unreadable());
            if ((*rights >> 24) >= ownLevel)
                return std::optional<Account>();
            return std::optional<Account>(Account{fields->at(0), *rights < kAdministratorRights});
        });
    if (!read)
        return read.Unreadable();
    CTclRows<Account> below;
    // Unreadable entries are kept, so fill can name them while the readable accounts are still
    // listed.
    below.unreadable = read->unreadable;
    for (const std::optional<Account> &account : read->rows)
        if (account)
            below.rows.append(*account);
    return below;
}

// Each row's item data is its own index, which OnDelete renumbers after a removal.
void CAdministratorListDlg::makeRow(int index)
{
    const Account &account = m_accounts.at(index);
    const int row = m_list->InsertItem(m_list->GetItemCount(), account.name);
    m_list->SetItemText(row, 1, QString::fromUtf8(account.department ? kDepartment : kAdministrator));
    m_list->SetItemText(row, 2, QString::fromUtf8(account.department ? kDepartmentComment : kAdministratorComment));
    m_list->SetItemData(row, quintptr(row));
    // Names differ from row to row, so column 0 is widened for each one.
    m_list->WidenColumnToFit(0, row);
    // The level and its comment are one of two texts: measured once each.
    if (std::exchange(m_levelMeasured[account.department], true))
        return;
    for (int column = 1; column < m_list->columnCount(); ++column)
        m_list->WidenColumnToFit(column, row);
}

bool CAdministratorListDlg::IsReading() const
{
    return m_reading;
}

// Each call resets the notice to the plain reading text, replaced by the progress count at the
// next slice, and refreshes the buttons. Turning reading off frees the account buffer, which is
// needed only while rows are made.
void CAdministratorListDlg::setReading(bool reading)
{
    m_reading = reading;
    m_notice->setText(QString::fromUtf8(kReading));
    m_notice->setVisible(reading);
    if (!reading)
        m_accounts.clear();
    updateButtons();
}

// Selects, makes current and focuses the first row whose name matches ignoring case. With no
// match, or an empty name, the selection is left as it was.
void CAdministratorListDlg::selectName(const QString &name)
{
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        if (m_list->GetItemText(row, 0).compare(name, Qt::CaseInsensitive) == 0) {
            m_list->SelectItem(row);
            m_list->setCurrentItem(m_list->topLevelItem(row));
            m_list->setFocus();
            return;
        }
    }
}

void CAdministratorListDlg::updateButtons()
{
    // Modify and Delete need a selected name, and all three buttons are held while reading.
    const bool selected = !m_selectedName.isEmpty() && !m_reading;
    GetDlgItem(IDC_ADD)->setEnabled(!m_reading);
    GetDlgItem(IDC_MODIFY)->setEnabled(selected);
    GetDlgItem(IDC_DELETE)->setEnabled(selected);
}

bool CAdministratorListDlg::OnCommand(int id)
{
    switch (id) {
    case IDC_ADD:
        OnAdd();
        return true;
    case IDC_MODIFY:
        OnModify();
        return true;
    case IDC_DELETE:
        OnDelete();
        return true;
    case IDC_CLOSE:
        OnClose();
        return true;
    default:
        // Ids other than the four buttons go to the base dialog.
        return CDialog::OnCommand(id);
    }
}

LRESULT CAdministratorListDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every WM_CLOSE, including the one sent from OnInitDialog, goes through OnClose so the
    // session is disconnected before the window is destroyed.
    if (message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CAdministratorListDlg::OnCancel()
{
    // Escape closes the window as Close does.
    OnClose();
}

void CAdministratorListDlg::OnAdd()
{
    if (m_reading)
        return;
    const QString previous = m_selectedName;
    CManageAdminsDlg dialog(*m_session, this, QString(), CManageAdminsDlg::ModeAdd);
    // An accepted add reads the list again and selects the new name; a cancelled one reselects the
    // earlier name, if any.
    if (dialog.DoModal() == IDOK)
        fill(dialog.GetName());
    else
        selectName(previous);
}

void CAdministratorListDlg::OnModify()
{
    if (m_selectedName.isEmpty() || m_reading)
        return;
    // The name is copied first, so the fill or reselection after the dialog uses the account that
    // was opened even if m_selectedName changes meanwhile.
    const QString name = m_selectedName;
    CManageAdminsDlg dialog(*m_session, this, name, CManageAdminsDlg::ModeModify);
    if (dialog.DoModal() == IDOK)
        fill(name);
    else
        selectName(name);
}

// Only a confirmed deletion removes the row locally. An unknown outcome is told and the whole list
// is read again, and a refusal is told with the list left as it is.
void CAdministratorListDlg::OnDelete()
{
    if (m_reading)
        return;
    if (m_selectedName.isEmpty()) {
        AfxMessageBox(QString::fromUtf8(kNothingToDelete));
        return;
    }
    if (MessageBox(GetSafeHwnd(), QString::fromUtf8(kDeleteQuestion).arg(m_selectedName),
                   QStringLiteral("Delete Administrator"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const CServerReply reply =
        m_session->Execute(QStringLiteral("DeleteRemoteUser %1").arg(TclWord(m_selectedName)), true, 1);
    if (UnansweredReply::TellUnknownOutcome(reply,
                                            QStringLiteral("account %1 was deleted").arg(m_selectedName),
                                            QStringLiteral("The accounts are read again from the server."))) {
        m_selectedName.clear();
        fill();
        updateButtons();
        return;
    }
    if (!reply.IsAnswered()) {
        ServerRefusal::Tell(QStringLiteral("Account %1 was not deleted").arg(m_selectedName), reply);
        return;
    }
    const int row = m_list->GetSelectedItem();
    m_list->DeleteItem(row);
    // Later rows take back their new indices as data; deleting row 3 of 10 leaves 9 rows, and rows
    // 3 to 8 are renumbered.
    for (int later = row; later < m_list->GetItemCount(); ++later)
        m_list->SetItemData(later, quintptr(later));
    m_selectedName.clear();
    updateButtons();
}

void CAdministratorListDlg::OnClose()
{
    // m_closed makes the Close button, Escape and WM_CLOSE act only once. The session is reset
    // after Disconnect so the destructor does not disconnect it again.
    if (m_closed)
        return;
    m_closed = true;
    if (m_session) {
        try {
            m_session->Disconnect();
        } catch (const CZltException &) {
            // Nothing is pending that the window would still need.
        }
        m_session.reset();
    }
    DestroyWindow();
}

void CAdministratorListDlg::PostNcDestroy()
{
    // The frame's callback runs first; deleteLater then removes the object once control returns to
    // the event loop.
    if (m_onDestroyed)
        m_onDestroyed();
    deleteLater();
}
