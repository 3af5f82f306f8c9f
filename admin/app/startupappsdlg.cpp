// The Register IVR Alias dialog; see startupappsdlg.h.
#include "admin/app/startupappsdlg.h"

#include "admin/res/adminstrings.h"
#include "admin/session/offinterfacework.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/widgets/closequestion.h"
#include "platform/msgbox/msgbox.h"
#include "platform/strings/displaytext.h"

#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <QPushButton>

namespace {
// The server variable read in OnInitDialog and written by `save`.
const QString kVariable = QStringLiteral("sys_startup_apps");

// A list of names, one line each: a list of many thousand names is one list
// of texts to it, not an object a row, and need not measure each row.
QListView *namesList(QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setModel(new QStringListModel(list));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QStringListModel *texts(const QListView *list)
{
    // The cast holds because every list here is made by `namesList` with a QStringListModel.
    return static_cast<QStringListModel *>(list->model());
}
} // namespace

CStartupAppsDlg::CStartupAppsDlg(CServerCommandChannel &channel, QWidget *parent)
    : CDialog(IDD, tr("Register IVR Alias"), parent), m_channel(channel),
      m_names(SetDlgCtrlID(namesList(this), IDC_APP_NAMES)),
      m_startup(SetDlgCtrlID(namesList(this), IDC_STARTUP_LIST)),
      m_add(SetDlgCtrlID(new QPushButton(tr("Add"), this), IDC_ADD)),
      m_delete(SetDlgCtrlID(new QPushButton(tr("Delete"), this), IDC_DELETE))
{
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Application Names"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Applications to run at startup:"), this), 0, 2);
    grid->addWidget(m_names, 1, 0, 3, 1);
    grid->addWidget(m_add, 1, 1);
    grid->addWidget(m_delete, 2, 1);
    grid->addWidget(m_startup, 1, 2, 3, 1);
    grid->addLayout(OkCancelRow(), 4, 0, 1, 3);
    resize(480, 300);
    connect(m_names->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CStartupAppsDlg::onNameSelected);
    // Delete is available only while a startup row is selected.
    connect(m_startup->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_delete->setEnabled(m_startup->selectionModel()->hasSelection()); });
}

// Each name is quoted as one bare word; used when the value read is not a list.
QString CStartupAppsDlg::JoinList(const QStringList &names)
{
    QStringList words;
    for (const QString &name : names)
        words.append(TclBareWord(name));
    return words.join(u' ');
}

bool CStartupAppsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Aliases and then applications are appended in this order, so a row of `m_names` indexes the
    // same entry of `m_appNames`.
    addNames(QStringLiteral("GetAliasList"));
    addNames(QStringLiteral("GetAppList"));
    // Add waits for a name to be selected.
    m_add->setEnabled(false);

    CServerReply reply = m_channel.Execute(QStringLiteral("set %1\r\n").arg(kVariable));
    if (const std::optional<QString> answer = reply.Answer()) {
        std::optional<CTclEntry> read =
            COffInterfaceWork::Run<CTclEntry>(tr("Reading the applications to run at startup\u2026"),
                                              [text = *answer] { return CTclEntry(text); });
        if (read) {
            m_serverList = std::move(*read);
            m_startupApps = m_serverList.Values();
        } else {
            // A cancelled parse counts as no answer, so the read failure below is reported and
            // editing refused.
            reply = CServerReply::Cancelled();
        }
    }
    // Copy taken after the read: the baseline `QueryClose` compares with.
    m_readApps = m_startupApps;
    refillStartupList();
    // A server without the variable refuses it: the list starts empty and
    // saving creates it. A reply that never came is no such
    // answer: the list may well exist, and saving would write a list made
    // of none of its names over it.
    if (UnansweredReply::TellReadFailure(
            tr("The applications to run at startup (%1) could not be read").arg(kVariable), reply,
            tr("They are kept as the server holds them."))) {
        refuseEditing();
    } else if (!m_serverList.IsList()) {
        AfxMessageBox(UnreadableListMessage(kVariable, reply.ServerText()), MB_OK | MB_ICONEXCLAMATION);
        refuseEditing();
    }
    return true;
}

void CStartupAppsDlg::refuseEditing()
{
    m_names->setEnabled(false);
    GetDlgItem(IDOK)->setEnabled(false);
}

void CStartupAppsDlg::addNames(const QString &command)
{
    CServerReply reply = m_channel.Execute(command);
    const QString failed = tr("The applications (%1) could not be listed").arg(command);
    std::optional<Names> names;
    if (const std::optional<QString> answer = reply.Answer()) {
        names = COffInterfaceWork::Run<Names>(tr("Reading the application names\u2026"), [text = *answer] {
            // Whole names are kept for saving; the shown names are bounded for display only, row
            // for row.
            Names read{CTclList().SplitList(text), {}};
            if (read.whole)
                read.shown = shownNames(*read.whole);
            return read;
        });
        if (!names)
            reply = CServerReply::Cancelled();
    }
    // The words of a refusal are no application names.
    const std::optional<QString> answer = ServerRefusal::AnswerOrTell(failed, reply);
    if (!answer)
        return;
    if (!names->whole) {
        AfxMessageBox(UnreadableReplyMessage(failed, names->whole.Unreadable()), MB_OK | MB_ICONERROR);
        return;
    }
    // Shown names and whole names are appended together, keeping both lists in step.
    texts(m_names)->setStringList(texts(m_names)->stringList() + names->shown);
    m_appNames += *names->whole;
}

QStringList CStartupAppsDlg::shownNames(const QStringList &names)
{
    QStringList shown;
    shown.reserve(names.size());
    for (const QString &name : names)
        shown.append(DisplayText::Bounded(name));
    return shown;
}

void CStartupAppsDlg::refillStartupList()
{
    texts(m_startup)->setStringList(shownNames(m_startupApps));
    m_delete->setEnabled(false);
}

namespace {
// The row of the one item selected, or -1: the focus alone selects nothing.
int selectedRow(const QListView *list)
{
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}
} // namespace

void CStartupAppsDlg::onNameSelected()
{
    const int row = selectedRow(m_names);
    // Add is offered only for a name not already in the startup list; an out-of-range row yields
    // an empty name.
    if (row >= 0)
        m_add->setEnabled(!m_startupApps.contains(m_appNames.value(row)));
}

bool CStartupAppsDlg::OnCommand(int id)
{
    switch (id) {
    case IDC_ADD:
        onAdd();
        return true;
    case IDC_DELETE:
        onDelete();
        return true;
    default:
        return CDialog::OnCommand(id);
    }
}

void CStartupAppsDlg::onAdd()
{
    const int row = selectedRow(m_names);
    if (row < 0) {
        AfxMessageBox(tr("Please select an application to add to startup list"), MB_OK);
        return;
    }
    // A name already in the list is not added twice.
    if (const QString &name = m_appNames.at(row); !m_startupApps.contains(name))
        m_startupApps.append(name);
    refillStartupList();
    onNameSelected();
}

void CStartupAppsDlg::onDelete()
{
    const int row = selectedRow(m_startup);
    if (row < 0) {
        AfxMessageBox(tr("Please select an application to delete"), MB_OK);
        return;
    }
    // Copied before `removeAll` changes the list; every equal entry goes.
    const QString entry = m_startupApps.at(row);
    if (AfxMessageBox(tr("Do you want to delete %1?").arg(entry), MB_YESNO) != IDYES)
        return;
    m_add->setEnabled(false);
    m_startupApps.removeAll(entry);
    refillStartupList();
}

QString CStartupAppsDlg::savedList() const
{
    // Built from the value read and the edited names through CTclEntry when the value read was a
    // list; otherwise the names are joined afresh.
    if (!m_serverList.IsList())
        return JoinList(m_startupApps);
    return CTclEntry::Patched(m_serverList, CTclEntry::KeptAndAdded(m_serverList, m_startupApps));
}

bool CStartupAppsDlg::save()
{
    const QString list = TclWord(savedList());
    CServerReply reply =
        m_channel.Execute(QStringLiteral("ConfigSetString %1 %2 1\r\n").arg(kVariable, list));
    // The second write is made only when the first was answered; both carry the same quoted list.
    if (reply.IsAnswered())
        reply = m_channel.Execute(QStringLiteral("set %1 %2\r\n").arg(kVariable, list));
    if (reply.IsAnswered())
        return true;
    // Without an answer the server may have stored the list or not; the
    // edit stays, and saving it again writes the same list.
    if (!UnansweredReply::TellUnknownOutcome(reply, tr("the applications to run at startup were saved")))
        ServerRefusal::Tell(tr("The applications to run at startup were not saved"), reply);
    return false;
}

void CStartupAppsDlg::OnOK()
{
    if (save())
        DestroyWindow();
}

void CStartupAppsDlg::OnCancel()
{
    if (QueryClose())
        DestroyWindow();
}

bool CStartupAppsDlg::QueryClose()
{
    // No question after destruction or when the names equal those read.
    return m_destroyed || m_startupApps == m_readApps || CloseQuestion::DiscardChanges().Ask();
}

bool CStartupAppsDlg::DestroyWindow()
{
    // A second call does nothing, so `deleteLater` is queued only once.
    if (m_destroyed)
        return false;
    m_destroyed = true;
    CDialog::DestroyWindow();
    deleteLater();
    return true;
}
