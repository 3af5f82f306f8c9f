// The agent list windows' common part; see useragentlistdlg.h.
#include "admin/uatools/agents/useragentlistdlg.h"

#include "admin/res/unreadabletext.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/session/zeltsession.h"
#include "admin/session/zltexception.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclrows.h"
#include "admin/tcl/tclword.h"
#include "admin/useragents/useragent.h"
#include "admin/widgets/boundedtextdelegate.h"
#include "platform/mfc/waitcursor.h"
#include "platform/msgbox/msgbox.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// m_session is built from the application session and the login, but it is opened only in
// OnInitDialog and closed in closeWindow. Agents whose numbers are in m_roots are never shown as
// rows.
CUserAgentListDlg::CUserAgentListDlg(int dialogId, const QString &caption, CZELTSession &applicationSession,
                                     const CLoginCredentials &login, const QString &typeText,
                                     QList<qint32> roots, QWidget *parent)
    : CDialog(dialogId, caption, parent), m_session(applicationSession, login), m_typeText(typeText),
      m_roots(std::move(roots)), m_list(SetDlgCtrlID(new QTreeWidget(this), IDC_LIST))
{
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    // Comments and applications are the server's texts, of any length.
    m_list->setItemDelegate(new CBoundedTextDelegate(m_list));
    // One row at most is selected, so SelectedNumber and the Modify and Delete actions each act on
    // a single agent.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumSize(480, 260);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Each button carries its command id, so a click reaches OnCommand.
    for (auto [id, text] :
         {std::pair{int(IDC_MODIFY), tr("Modify")}, std::pair{int(IDC_DELETE), tr("Delete")},
          std::pair{int(IDC_CLOSE), tr("Close")}}) {
        auto *button = SetDlgCtrlID(new QPushButton(text, this), id);
        // With autoDefault off, a focused button does not become the default button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    // Buttons are updated on every new selection. When the selection is cleared, they are updated
    // only if the dialog does not keep them, so a keeping dialog leaves Delete enabled and
    // deleteSelected reports that nothing is selected.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (SelectedNumber() != -1 || !KeepsButtonsWhenDeselected())
            updateButtons();
    });
    // A double click goes through the same guards as the Modify button.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { modifySelected(); });
}

CServerCommandChannel *CUserAgentListDlg::Channel() const
{
    return Session() ? Session()->CommandChannel() : nullptr;
}

// With no session it returns an unsent reply carrying the message, so callers report every failure
// through the reply instead of checking the session first.
CServerReply CUserAgentListDlg::Run(const QString &command) const
{
    CZELTSession *session = Session();
    if (!session)
        return CServerReply::NotSent(tr("There is no connection to the server."));
    return ExecuteNoThrow(*session, command);
}

qint32 CUserAgentListDlg::SelectedNumber() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    // The number comes from the row's UserRole data, not its text; -1 means nothing is selected.
    return selected.isEmpty() ? -1 : selected.first()->data(0, Qt::UserRole).toInt();
}

bool CUserAgentListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    // Without an open session there are no headers and no fill, and the window only closes.
    if (!m_session.Open()) {
        // The window goes once it has been shown; its slot is freed then.
        QTimer::singleShot(0, this, [this] { closeWindow(); });
        return true;
    }
    const QList<Column> columns = Columns();
    QStringList titles;
    for (const Column &column : columns)
        titles.append(column.title);
    m_list->setHeaderLabels(titles);
    // The widths are minimums: a column is at least as wide as its heading.
    for (int i = 0; i < columns.size(); ++i)
        m_list->header()->resizeSection(i, std::max(columns[i].width, m_list->header()->sectionSizeHint(i)));
    fill();
    updateButtons();
    return true;
}

// Raising m_generation makes any fillSlice still queued from an earlier fill return without doing
// anything. Every buffer and counter is reset before the query, so a refill starts clean.
void CUserAgentListDlg::fill()
{
    const quint64 generation = ++m_generation;
    m_list->clear();
    m_elements.clear();
    m_rows.clear();
    m_firstUnreadable.reset();
    m_unreadable = 0;
    m_next = 0;
    m_filling = false;
    m_fillFailed = false;
    // The server may take long over a big kind; the window keeps painting.
    // A refused query is one message, not one per word of its text.
    const QString failed = tr("The user agents could not be listed");
    // ParmsForUAType gets the type, &Comment and All, each quoted by TclWord. On refusal,
    // AnswerOrTell shows one box and yields nothing.
    const std::optional<QString> reply = ServerRefusal::AnswerOrTell(
        failed, Run(QStringLiteral("ParmsForUAType %1 %2 %3")
                        .arg(TclWord(m_typeText), TclWord(QStringLiteral("&Comment")),
                             TclWord(QStringLiteral("All")))));
    if (!reply) {
        // A failed fill still emits filled, so anything waiting for the end of the fill is
        // released.
        m_fillFailed = true;
        emit filled();
        return;
    }
    CTclRead<QStringList> elements = CTclList().SplitList(*reply);
    if (!elements) {
        m_fillFailed = true;
        // A reply that is not a Tcl list is one message, and no rows are added.
        AfxMessageBox(UnreadableReplyMessage(failed, elements.Unreadable()));
        emit filled();
        return;
    }
    m_elements = std::move(*elements);
    // m_filling holds from here until the last row is added, and it keeps Modify and Delete off
    // meanwhile.
    m_filling = true;
    fillSlice(generation);
}

void CUserAgentListDlg::fillSlice(quint64 generation)
{
    // Short slices: the longest the window is kept from the user's input.
    constexpr qint64 kSliceMs = 20;
    // A slice from a superseded fill, or one after the session is gone, stops here without
    // rescheduling.
    if (generation != m_generation || !Session())
        return;
    QElapsedTimer slice;
    slice.start();
    // First every element is read (the order needs them all), then the
    // rows are added; m_next counts the elements read.
    // An element that is no user agent is said once the list is filled.
    const CTclList splitter;
    while (m_next < m_elements.size() && slice.elapsed() < kSliceMs) {
        const qsizetype at = m_next++;
        const CTclRead<CUserAgent> agent = CUserAgent::Read(m_elements[at].toUtf8(), splitter);
        // Only the first unreadable element is kept, named by its index; the rest are only
        // counted. If elements 2 and 5 fail, the final message names entry 2 and gives a count of
        // 2.
        if (!agent && m_unreadable++ == 0)
            m_firstUnreadable = agent.Unreadable().In(TclEntryName(at));
        if (agent && !m_roots.contains(agent->GetUANumber()))
            m_rows.push_back({agent->GetUANumber(), agent->GetProperty(QStringLiteral("&Comment"))});
        // The stable sort runs once, right after the last element is read; agents with equal
        // numbers keep their reply order.
        if (m_next == m_elements.size() && SortsByNumber())
            std::stable_sort(m_rows.begin(), m_rows.end(),
                             [](const Row &a, const Row &b) { return a.number < b.number; });
    }
    // Rows already in the list mark where this slice resumes adding.
    qsizetype row = m_list->topLevelItemCount();
    if (m_next == m_elements.size())
        while (row < qsizetype(m_rows.size()) && slice.elapsed() < kSliceMs)
            addRow(m_rows[size_t(row++)]);
    // Work left in either phase queues another slice behind pending events, carrying the same
    // generation.
    if (m_next < m_elements.size() || row < qsizetype(m_rows.size())) {
        QTimer::singleShot(0, this, [this, generation] { fillSlice(generation); });
        return;
    }
    // The element and row buffers are cleared, and their storage is released.
    m_elements.clear();
    m_rows.clear();
    m_filling = false;
    updateButtons();
    ExtraColumnsFilled();
    if (m_firstUnreadable)
        AfxMessageBox(UnreadableEntriesMessage(tr("Some user agents could not be listed"), *m_firstUnreadable,
                                               m_unreadable));
    emit filled();
}

void CUserAgentListDlg::Refill()
{
    // Without a session the current rows are left as they are.
    if (!Session())
        return;
    CWaitCursor wait;
    fill();
    updateButtons();
}

void CUserAgentListDlg::addRow(const Row &agent)
{
    auto *row = new QTreeWidgetItem(m_list);
    row->setText(0, QString::number(agent.number));
    row->setText(1, agent.comment);
    row->setData(0, Qt::UserRole, agent.number);
    // The last argument is true only for the first row added to an empty list.
    FillExtraColumns(row, agent.number, m_list->topLevelItemCount() == 1);
}

void CUserAgentListDlg::updateButtons()
{
    // Rows are not changed under a fill that is still adding them.
    const bool selected = SelectedNumber() != -1 && !m_filling;
    GetDlgItem(IDC_MODIFY)->setEnabled(selected && Session());
    GetDlgItem(IDC_DELETE)->setEnabled(selected && Session());
}

void CUserAgentListDlg::modifySelected()
{
    QTreeWidgetItem *row = m_list->currentItem();
    // A row can be current without being selected after a Ctrl-click, and such a row is not
    // edited.
    if (!row || !row->isSelected() || !Session() || m_filling)
        return;
    const qint32 number = row->data(0, Qt::UserRole).toInt();
    // A false result means the edit was not made, and the row keeps its text.
    if (!RunEditDialog(number, row))
        return;
    CWaitCursor wait;
    const QString failed = tr("The comment of User Agent %1 could not be read").arg(number);
    // The comment is read back from the server rather than taken from the editor; column 1 shows
    // element 1 of the reply.
    const std::optional<QString> reply =
        ServerRefusal::AnswerOrTell(failed, Run(QStringLiteral("GetUAPropertyInfo %1 %2")
                                                    .arg(number)
                                                    .arg(CUserAgent::NameWord(QStringLiteral("&Comment")))));
    if (!reply)
        return;
    const CTclRead<QStringList> info = CTclList().SplitList(*reply);
    if (!info) {
        AfxMessageBox(UnreadableReplyMessage(failed, *reply));
        return;
    }
    row->setText(1, info->value(1));
    FillExtraColumns(row, number, true);
    ExtraColumnsFilled();
}

void CUserAgentListDlg::deleteSelected()
{
    if (m_filling)
        return;
    QTreeWidgetItem *row = m_list->currentItem();
    // This message is reachable only in dialogs that leave Delete enabled after deselection.
    if (!row || !row->isSelected()) {
        if (KeepsButtonsWhenDeselected())
            AfxMessageBox(tr("No User Agent to be deleted"));
        return;
    }
    const QString number = row->text(0);
    if (MessageBox(GetSafeHwnd(), tr("Are you sure you would like to remove User Agent %1?").arg(number),
                   tr("Delete User Agent"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CWaitCursor wait;
    // The confirmation shows the row's text, while the command uses its UserRole number.
    const CServerReply reply = Run(QStringLiteral("DeleteUA %1").arg(row->data(0, Qt::UserRole).toInt()));
    // When the outcome is unknown, the whole list is read again rather than guessed.
    if (UnansweredReply::TellUnknownOutcome(reply, tr("User Agent %1 was deleted").arg(number),
                                            tr("The list is read again from the server."))) {
        Refill();
        return;
    }
    if (!reply.IsAnswered()) {
        ServerRefusal::Tell(tr("User Agent %1 was not deleted").arg(number), reply);
        return;
    }
    const qint32 deleted = row->data(0, Qt::UserRole).toInt();
    // AgentDeleted runs before the row is removed, and only after a delete the server answered.
    AgentDeleted(deleted);
    // The list may have been filled again meanwhile; the row is found anew.
    row = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount() && !row; ++i)
        if (m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == deleted)
            row = m_list->topLevelItem(i);
    if (!row) {
        updateButtons();
        return;
    }
    // The row that takes the deleted one's place, else the one above it.
    const int index = m_list->indexOfTopLevelItem(row);
    delete row;
    // With rows 510, 511 and 512, deleting 511 at index 1 selects 512. Deleting 512 at index 2,
    // with 2 rows left, selects index 1. Deleting the only row asks for index -1, which returns no
    // item.
    QTreeWidgetItem *next = m_list->topLevelItem(std::min(index, m_list->topLevelItemCount() - 1));
    if (next) {
        m_list->setCurrentItem(next);
        next->setSelected(true);
    }
    updateButtons();
}

bool CUserAgentListDlg::OnCommand(int id)
{
    switch (id) {
    case IDC_MODIFY:
        modifySelected();
        return true;
    case IDC_DELETE:
        deleteSelected();
        return true;
    case IDC_CLOSE:
        closeWindow();
        return true;
    default:
        return CDialog::OnCommand(id);
    }
}

// OK and Cancel, and so Escape too, close the window the same way as the Close button.
void CUserAgentListDlg::OnOK()
{
    closeWindow();
}

void CUserAgentListDlg::OnCancel()
{
    closeWindow();
}

void CUserAgentListDlg::closeWindow()
{
    // Closing runs while the session is still open and before the window is destroyed.
    Closing();
    m_session.Close();
    DestroyWindow();
}

void CUserAgentListDlg::PostNcDestroy()
{
    // closed is emitted before the deferred delete, so receivers still see a live object;
    // QPointers go null only once the event loop deletes it.
    emit closed();
    deleteLater();
}
