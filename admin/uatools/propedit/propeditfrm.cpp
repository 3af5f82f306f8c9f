// The property editor's form; see propeditfrm.h.
#include "admin/uatools/propedit/propeditfrm.h"

#include "admin/res/adminstrings.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tclrows.h"
#include "admin/uatools/propedit/newvariabledlg.h"
#include "admin/uatools/propedit/propeditdoc.h"
#include "admin/uatools/propedit/propeditvariable.h"
#include "admin/useragents/useragent.h"
#include "admin/widgets/closequestion.h"
#include "admin/widgets/colorlistctrl.h"
#include "platform/mfc/focusmove.h"
#include "platform/mfc/valuefield.h"
#include "platform/msgbox/msgbox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// Appended as the last choice of the parent combo and compared with its current text in
// chosenParent, where it maps back to GetNoUANumber; both places read this one constant, so the
// shown text and the lookup always agree.
const char *const kNoParent = "No parent";
const char *const kInheritedNotDeleted = "Variable %1 is inherited and therefore, it can not be deleted.";
// Used by numberEntered when the typed text does not parse; %1 receives the trimmed text as typed.
const char *const kNotANumber = "\"%1\" is not a user agent number.";
// Used by numberEntered when the text parses but `m_isAllowed` refuses the number; %1 again
// receives the typed text, not the parsed number.
const char *const kNotAllowed = "You are not allowed to edit user agent %1.";

// Image 0 marks a variable the user agent holds itself, image 1 one it
// inherits.
QIcon variableImage(bool own)
{
    // Each call paints a fresh 12 by 12 transparent pixmap with a circle inset by one pixel; only
    // the fill colour differs between own and inherited variables.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::darkGray);
    painter.setBrush(own ? QColor(0x2e, 0x7d, 0x32) : QColor(0xbd, 0xbd, 0xbd));
    painter.drawEllipse(1, 1, 10, 10);
    return QIcon(pixmap);
}

// Before the first record Tab reads the number: the other controls are
// still disabled, so the key has nowhere else to go. Both the press and the
// release are taken when `onTab` takes the key.
class CTabKeyFilter : public QObject {
public:
    // `onTab` runs on every Tab press; its answer decides whether the press is consumed.
    CTabKeyFilter(QObject *parent, std::function<bool()> onTab) : QObject(parent), m_onTab(std::move(onTab))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The press's answer is kept in `m_taken`, so a release after a press the callback
        // declined passes through untouched.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
            m_taken = m_onTab();
            return m_taken;
        }
        // Only a release that follows a taken press is swallowed, and `m_taken` is reset so the
        // next press decides afresh.
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab &&
            m_taken) {
            m_taken = false;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_onTab;
    bool m_taken = false;
};

} // namespace

// `m_record` starts as an empty user agent and is replaced by the first parsed reply; while
// `m_firstLoad` is true, numberEntered and restoreNumber never read its number.
CPropEditFrm::CPropEditFrm(CPropEditDoc *document, std::function<bool(long)> isAllowed, QWidget *parent)
    : CDialog(IDD, QStringLiteral("User Agent"), parent), m_document(document),
      m_isAllowed(std::move(isAllowed)), m_record(std::make_unique<CUserAgent>())
{
    buildControls();
}

CPropEditFrm::~CPropEditFrm() = default;

void CPropEditFrm::buildControls()
{
    // The control ids set here are the ones WindowProc and OnCommand test: IDC_NUMBER for the
    // field's kill-focus, and the button ids for their commands.
    m_number = SetDlgCtrlID(new QLineEdit(this), IDC_NUMBER);
    m_parent = SetDlgCtrlID(new QComboBox(this), IDC_PARENT);
    // The security fields stay empty: the record carries neither the code
    // nor the level, and nothing of the editor reads them. They are shown
    // disabled so the form keeps its known shape without pretending.
    auto *securityCode = SetDlgCtrlID(new QLineEdit(this), IDC_SECURITY_CODE);
    auto *securityLevel = SetDlgCtrlID(new QLineEdit(this), IDC_SECURITY_LEVEL);
    securityCode->setEnabled(false);
    securityLevel->setEnabled(false);
    m_scenario = SetDlgCtrlID(new QLineEdit(this), IDC_SCENARIO);
    m_scenario->setReadOnly(true);
    m_value = SetDlgCtrlID(new QLineEdit(this), IDC_VALUE);
    m_set = SetDlgCtrlID(new QPushButton(QStringLiteral("&Set"), this), IDC_SET);
    m_new = SetDlgCtrlID(new QPushButton(QStringLiteral("&New..."), this), IDC_NEW);
    m_remove = SetDlgCtrlID(new QPushButton(QStringLiteral("&Remove"), this), IDC_REMOVE);
    m_apply = SetDlgCtrlID(new QPushButton(QStringLiteral("&Apply"), this), IDC_APPLY);
    m_undo = SetDlgCtrlID(new QPushButton(QStringLiteral("&Undo"), this), IDC_UNDO);
    m_variablesList = SetDlgCtrlID(new CColorListCtrl(this), IDC_VARIABLES);
    // With auto-default off, Enter in a field does not press whichever button last held the focus.
    for (QPushButton *button : {m_set, m_new, m_remove, m_apply, m_undo})
        button->setAutoDefault(false);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Mailbox Number:"), m_number);
    fields->addRow(QStringLiteral("Parent:"), m_parent);
    fields->addRow(QStringLiteral("Security Access Code:"), securityCode);
    fields->addRow(QStringLiteral("Security Level:"), securityLevel);
    fields->addRow(QStringLiteral("Senario ID:"), m_scenario);

    auto *valueRow = new QHBoxLayout;
    valueRow->addWidget(m_value, 1);
    valueRow->addWidget(m_set);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_new, m_remove, m_apply, m_undo})
        buttons->addWidget(button);
    buttons->addStretch(1);

    // The variable list gets stretch 1, so it takes the window's spare height; the field rows and
    // the two button rows keep their natural sizes.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_variablesList, 1);
    layout->addLayout(valueRow);
    layout->addLayout(buttons);

    // Until the first record only the number works.
    for (QWidget *control : std::initializer_list<QWidget *>{m_parent, m_scenario, m_value, m_set, m_new,
                                                             m_remove, m_apply, m_undo, m_variablesList})
        control->setEnabled(false);
    // The filter is parented to the form, so it lives exactly as long as the form does. Once a
    // record is loaded the lambda returns false and Tab moves the focus as usual.
    m_number->installEventFilter(new CTabKeyFilter(this, [this] {
        if (!m_firstLoad)
            return false;
        numberEntered();
        return true;
    }));
    connect(m_variablesList, &QTreeWidget::itemSelectionChanged, this, &CPropEditFrm::selectionChanged);
    // `activated` fires only on a choice the user makes, so the setCurrentIndex in fillParents
    // never reaches parentChosen and never marks the form modified.
    connect(m_parent, &QComboBox::activated, this, &CPropEditFrm::parentChosen);
}

void CPropEditFrm::OnInitialUpdate()
{
    // Column 0 holds names and is widened row by row through WidenColumnToFit as variables are
    // inserted; column 1 holds the value text.
    m_variablesList->InsertColumn(0, QStringLiteral("Name"), LVCFMT_LEFT, 100);
    m_variablesList->InsertColumn(1, QStringLiteral("Value"), LVCFMT_LEFT, 200);
    m_variablesList->SetShowSelectionAlways(true);
    // requestRecord and OnServerReply both use `m_channel`, which stays null until this runs, so
    // no number may be read before OnInitialUpdate.
    m_channel = m_document->CommandChannel();
    resize(sizeHint().expandedTo(QSize(380, 420)));
}

bool CPropEditFrm::QueryClose()
{
    // The question is asked only when holdsChanges is true; Ask returning true lets the window
    // close.
    return !holdsChanges() || CloseQuestion::DiscardChanges().Ask();
}

bool CPropEditFrm::holdsChanges() const
{
    return m_modified || valueTyped();
}

bool CPropEditFrm::valueTyped() const
{
    // Example: after showValue("a"), typing "ab" makes this true until a Set, or a later
    // showValue, moves `m_valueShown` along.
    return ValueField::Value(m_value) != m_valueShown;
}

// --- choosing the user agent ----------------------------------------------

void CPropEditFrm::numberEntered()
{
    // The flag is true for the whole call and restored on return, so the kill-focus caused by this
    // function's own message boxes is ignored by WindowProc instead of re-entering here.
    const QScopedValueRollback checking(m_checkingNumber, true);
    const QString current = m_firstLoad ? QString() : QString::number(m_record->GetUANumber());
    const QString typed = m_number->text().trimmed();
    // Example: with record 4105 shown, typing " 4105 " trims to the current text, so nothing is
    // asked or sent. Before the first record even an empty text goes on to the check.
    if (!m_firstLoad && typed == current)
        return;
    // Typed, pasted or the first number alike: one check for all.
    const CTclRead<qint32> number = ParseUANumber(typed);
    if (!number || !m_isAllowed(*number)) {
        MessageBeep(MB_ICONHAND);
        restoreNumber();
        // An empty text only beeps and restores, with no message box.
        if (!typed.isEmpty())
            AfxMessageBox(QString::fromUtf8(number ? kNotAllowed : kNotANumber).arg(typed),
                          MB_OK | MB_ICONSTOP);
        GotoDlgCtrl(m_number);
        return;
    }
    // Unapplied changes or a typed value are asked about before any request is sent; a refusal
    // puts the old number back.
    if (holdsChanges() && !CloseQuestion::DiscardChanges().Ask()) {
        restoreNumber();
        return;
    }
    // Nothing on the form changes here; the record arrives later as a WM_SERVER_REPLY with
    // RecordRequest.
    requestRecord(*number);
}

void CPropEditFrm::restoreNumber()
{
    m_number->setText(m_firstLoad ? QString() : QString::number(m_record->GetUANumber()));
    m_number->selectAll();
}

void CPropEditFrm::requestRecord(long number)
{
    // RecordRequest travels as the reply's wParam, and WindowProc matches that code to route the
    // reply to OnServerReply.
    m_channel->SendAsync(this, WM_SERVER_REPLY, RecordRequest, AdminString(IDS_SEND_GETUA).arg(number));
}

LRESULT CPropEditFrm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_NUMBER && HIWORD(wParam) == EN_KILLFOCUS) {
        // Only a move to another control of the form reads the number; a
        // message box of the check itself takes the focus too. Apply and
        // Undo act on the record shown: reading another one on their way
        // would ask to discard the very changes that Apply then sends, so
        // the number of the record they act on is shown again instead.
        if (m_firstLoad || m_checkingNumber)
            return 0;
        if (FocusMovedWithin(this, {m_apply, m_undo}))
            numberEntered();
        else if (FocusMovedWithin(this))
            restoreNumber();
        // When neither test holds, the typed text stays as it is and nothing is sent.
        return 0;
    }
    if (message == WM_SERVER_REPLY && wParam == RecordRequest) {
        // The reply is taken out of lParam first; ReplyMessage then releases the sender before
        // OnServerReply shows message boxes or waits for the GetUAList reply.
        const CServerReply reply = CServerReply::FromMessageParam(lParam);
        ReplyMessage(0);
        OnServerReply(reply);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CPropEditFrm::OnServerReply(const CServerReply &reply)
{
    // A record that cannot be read leaves the shown one, and its number,
    // exactly as they were: nothing of it could be written back by mistake.
    const std::optional<QString> answer = reply.Answer();
    // A missing answer is told with the server's reason, while an answer that fails to parse only
    // restores the number, with no message.
    if (!answer)
        AfxMessageBox(AdminString(IDS_UA_NOT_RETRIEVED).arg(ServerRefusal::QuotedReason(reply)));
    auto record = std::make_unique<CUserAgent>();
    if (!answer || !record->Parse(*answer, m_splitter)) {
        restoreNumber();
        return;
    }
    // Remove, Apply and Undo stay disabled here: Remove waits for a selection, and Apply and Undo
    // wait for setModified(true).
    if (m_firstLoad) {
        for (QWidget *control :
             std::initializer_list<QWidget *>{m_parent, m_scenario, m_value, m_set, m_new, m_variablesList})
            control->setEnabled(true);
        m_parent->setFocus();
        m_firstLoad = false;
    }
    setModified(false);
    // The parent list is requested before the form is refilled and only waited for at the end, so
    // the request is outstanding while the variables are listed.
    CPendingCommand parents = m_channel->BeginCommand(QStringLiteral("GetUAList"), true, 1);

    // The previous record is dropped only here, after the new one parsed.
    m_record = std::move(record);
    m_number->setText(QString::number(m_record->GetUANumber()));
    m_scenario->setText(QString::number(m_record->GetScenarioNumber()));
    // Clearing through showValue keeps `m_valueShown` equal to the emptied field, so valueTyped
    // starts false.
    showValue(QString());
    m_variablesList->DeleteAllItems();
    // The list rows go first, so no row's item data still points at a variable freed here.
    m_variables.clear();
    m_selected = -1;
    // Painting is off while every insertVariable re-sorts the whole list.
    m_variablesList->setUpdatesEnabled(false);
    for (auto at = m_record->GetFirstPropertyPosition(); at;) {
        auto variable = std::make_unique<CPropEditVariable>();
        QString value;
        m_record->GetNextProperty(at, variable->name, value);
        m_record->GetPropertyText(variable->name, variable->value);
        insertVariable(std::move(variable));
    }
    m_variablesList->setUpdatesEnabled(true);
    m_remove->setEnabled(false);
    // WaitReply blocks until the GetUAList answer, begun above, arrives.
    fillParents(m_channel->WaitReply(parents));
}

void CPropEditFrm::fillParents(const CServerReply &reply)
{
    // Cleared first, so a failed list never leaves the previous record's choices on offer.
    m_parent->clear();
    const QString failed = QStringLiteral("The user agents to choose a parent from could not be listed");
    const std::optional<QString> answer = ServerRefusal::AnswerOrTell(failed, reply);
    if (!answer)
        return;
    // No choice offered keeps the parent as it is; a number that cannot be
    // read is said and not offered.
    const CTclRead<CTclRows<qint32>> numbers =
        ReadTclRows<qint32>(*answer, [](const QString &number, qsizetype) { return ParseUANumber(number); });
    if (!numbers) {
        AfxMessageBox(UnreadableReplyMessage(failed, numbers.Unreadable()));
        return;
    }
    if (!numbers->IsWhole())
        AfxMessageBox(UnreadableEntriesMessage(failed, numbers->unreadable));
    QStringList choices;
    // The record's own number is left out, so a user agent cannot be offered as its own parent;
    // for record 7, a listed 7 is skipped.
    for (const qint32 number : numbers->rows)
        if (number != m_record->GetUANumber())
            choices.append(QString::number(number));
    choices.append(QString::fromUtf8(kNoParent));
    m_parent->addItems(choices);
    const QString shown = m_record->GetParentNumber() == GetNoUANumber()
                              ? QString::fromUtf8(kNoParent)
                              : QString::number(m_record->GetParentNumber());
    // If the parent is not among the choices, findText gives -1 and the combo shows no current
    // item.
    m_parent->setCurrentIndex(m_parent->findText(shown));
}

// --- the variable list -------------------------------------------------------

void CPropEditFrm::insertVariable(std::unique_ptr<CPropEditVariable> variable)
{
    // The row is added at the end and filled through its index at once, because the sort below may
    // move it.
    const int row = m_variablesList->InsertItem(m_variablesList->GetItemCount(), variable->name);
    m_variablesList->SetItemText(row, 1, variable->value.GetText());
    // The item data is a raw pointer to the object owned by `m_variables`; the unique_ptr keeps
    // that address fixed as the vector grows.
    m_variablesList->SetItemData(row, reinterpret_cast<quintptr>(variable.get()));
    m_variablesList->topLevelItem(row)->setIcon(0, variableImage(variable->value.own));
    m_variablesList->WidenColumnToFit(0, row);
    m_variables.push_back(std::move(variable));
    // The sort compares names through those pointers, so row indices change afterwards; this is
    // why OnNew searches for its new row by pointer.
    m_variablesList->SortItems([](quintptr a, quintptr b) {
        return reinterpret_cast<const CPropEditVariable *>(a)->name.compare(
            reinterpret_cast<const CPropEditVariable *>(b)->name);
    });
}

CPropEditVariable *CPropEditFrm::variableAt(int row) const
{
    return reinterpret_cast<CPropEditVariable *>(m_variablesList->GetItemData(row));
}

void CPropEditFrm::selectionChanged()
{
    const int chosen = m_variablesList->GetSelectedItem();
    // `m_keepingSelection` ignores the selection signals caused by the form's own SelectItem and
    // DeleteItem calls; choosing the current row again does nothing.
    if (m_keepingSelection || chosen == m_selected)
        return;
    // A value typed and not yet Set is not replaced without a word.
    if (chosen >= 0 && valueTyped() && !CloseQuestion::DiscardChanges().Ask()) {
        const QScopedValueRollback keeping(m_keepingSelection, true);
        // `m_selected` is left unchanged, so the row put back still matches the field.
        m_variablesList->SelectItem(m_selected);
        return;
    }
    m_selected = chosen;
    if (m_selected >= 0)
        showValue(variableAt(m_selected)->value.GetText());
    m_remove->setEnabled(m_selected >= 0);
}

void CPropEditFrm::showValue(const QString &value)
{
    // The field and `m_valueShown` are always set together; valueTyped compares exactly these two.
    ValueField::Show(m_value, value);
    m_valueShown = value;
}

void CPropEditFrm::showRow(int row)
{
    CPropEditVariable *variable = variableAt(row);
    // Called after a Set, so the row's value text and icon follow the variable's new value and
    // ownership.
    m_variablesList->SetItemText(row, 1, variable->value.GetText());
    m_variablesList->topLevelItem(row)->setIcon(0, variableImage(variable->value.own));
    m_variablesList->WidenColumnToFit(0, row);
}

bool CPropEditFrm::OnCommand(int id)
{
    switch (id) {
    case IDC_SET:
        OnSet();
        return true;
    case IDC_NEW:
        // New from the button starts with an empty value, while OnSet with no row chosen passes
        // the typed text instead.
        OnNew(QString());
        return true;
    case IDC_REMOVE:
        OnRemove();
        return true;
    case IDC_APPLY:
        OnApply();
        return true;
    case IDC_UNDO:
        OnUndo();
        return true;
    default:
        return CDialog::OnCommand(id);
    }
}

void CPropEditFrm::OnSet()
{
    // A value too long to edit is shown in part and kept whole: there is
    // nothing typed to set.
    if (ValueField::IsBounded(m_value))
        return;
    const QString text = m_value->text();
    // With no row chosen, Set becomes New with the typed text prefilled as its value.
    if (m_selected < 0) {
        OnNew(text);
        return;
    }
    CPropEditVariable *variable = variableAt(m_selected);
    variable->value.PutText(text);
    markSet(*variable);
    showRow(m_selected);
    // The Set text becomes the shown value, so valueTyped is false again until the next edit.
    m_valueShown = text;
    setModified(true);
}

void CPropEditFrm::OnNew(const QString &value)
{
    // The dialog opens with an empty name; Cancel leaves the record, the list and the shown value
    // untouched.
    CNewVariableDlg dialog(QString(), value, this);
    if (dialog.DoModal() != IDOK)
        return;
    // A value Set with no variable chosen is the new variable's now.
    if (m_selected < 0 && !value.isEmpty())
        m_valueShown = value;
    auto variable = std::make_unique<CPropEditVariable>();
    variable->name = dialog.GetName();
    variable->value.PutText(dialog.GetValue());
    markSet(*variable);
    CPropEditVariable *added = variable.get();
    insertVariable(std::move(variable));
    // Found by pointer because the sort in insertVariable has moved the new row.
    for (int row = 0; row < m_variablesList->GetItemCount(); ++row)
        if (variableAt(row) == added)
            m_variablesList->scrollToItem(m_variablesList->topLevelItem(row));
    setModified(true);
}

void CPropEditFrm::OnRemove()
{
    if (m_selected < 0)
        return;
    CPropEditVariable *variable = variableAt(m_selected);
    // When the record reports the name as unlisted, nothing is marked or removed and the message
    // names the variable.
    if (m_record->IsPropertyUnlisted(variable->name)) {
        MessageBox(GetSafeHwnd(), QString::fromUtf8(kInheritedNotDeleted).arg(variable->name),
                   QStringLiteral("Delete Error"), MB_OK | MB_ICONSTOP);
        return;
    }
    // The record is marked before the row and its owner go: the erase below frees `variable`, so
    // it must not be used after that.
    markRemoved(*variable);
    const int row = m_selected;
    {
        // The value shown goes with its variable.
        const QScopedValueRollback keeping(m_keepingSelection, true);
        // The guard keeps the selection changes from deleting and clearing the row from running
        // selectionChanged and its discard question.
        m_variablesList->DeleteItem(row);
        std::erase_if(m_variables, [variable](const auto &held) { return held.get() == variable; });
        m_variablesList->SelectItem(-1);
    }
    m_selected = -1;
    showValue(QString());
    m_remove->setEnabled(false);
    setModified(true);
}

void CPropEditFrm::markSet(CPropEditVariable &variable)
{
    // A Set value is marked as the agent's own and no longer shown as inherited, then written into
    // the record.
    variable.value.own = true;
    variable.value.showsInherited = false;
    m_record->SetProperty(variable.name, variable.value);
}

void CPropEditFrm::markRemoved(CPropEditVariable &variable)
{
    // A removal is written to the record through SetProperty with showsInherited set; the entry
    // itself is not erased from `m_record`.
    variable.value.showsInherited = true;
    m_record->SetProperty(variable.name, variable.value);
}

void CPropEditFrm::parentChosen()
{
    // Only a difference marks the form modified: with parent 12, choosing 12 again changes
    // nothing, while choosing the no-parent entry does.
    if (chosenParent() != std::optional<long>(m_record->GetParentNumber()))
        setModified(true);
}

std::optional<long> CPropEditFrm::chosenParent() const
{
    const QString text = m_parent->currentText();
    // The no-parent entry maps to GetNoUANumber, the same value fillParents compares with to show
    // that entry.
    if (text == QLatin1String(kNoParent))
        return GetNoUANumber();
    const CTclRead<qint32> number = ParseUANumber(text);
    if (!number)
        return std::nullopt;
    return *number;
}

void CPropEditFrm::OnApply()
{
    const std::optional<long> parent = chosenParent();
    // The parent goes first and only when it differs; a parent that cannot be read is left out and
    // the variables are still committed.
    if (parent && *parent != m_record->GetParentNumber()) {
        // A refusal returns before CommitChanges, so the variable changes stay pending and Apply
        // stays enabled.
        switch (m_record->SetParent(qint32(*parent), *m_channel)) {
        case CUserAgent::CommitRefused:
            return; // the refusal was shown; the changes stay to be applied
        case CUserAgent::CommitUnanswered:
            readAgainAfterUnanswered(); // told already
            return;
        default:
            break;
        }
    }
    std::optional<CServerReply> reply;
    const int result = m_record->CommitChanges(reply, *m_channel, false);
    if (result == CUserAgent::CommitUnanswered) {
        UnansweredReply::TellUnknownOutcome(
            *reply, QStringLiteral("the changes to user agent %1 were stored").arg(m_record->GetUANumber()),
            QStringLiteral("It is read again from the server: check it before you apply again."));
        readAgainAfterUnanswered();
        return;
    }
    if (result == CUserAgent::CommitRefused) {
        ServerRefusal::Tell(
            QStringLiteral("The changes to user agent %1 were not stored").arg(m_record->GetUANumber()),
            *reply);
        return;
    }
    // Apply and Undo are disabled before the re-read; if that read fails, the shown record and its
    // number stay as they were.
    setModified(false);
    // What the server now holds, read back: inherited values and stamps
    // change with what was sent.
    requestRecord(m_record->GetUANumber());
}

void CPropEditFrm::readAgainAfterUnanswered()
{
    // The server may hold the changes or not: the record as it holds it
    // now takes the place of the edits, which nothing sends again.
    setModified(false);
    requestRecord(m_record->GetUANumber());
}

void CPropEditFrm::OnUndo()
{
    // The edits are replaced only when the reply parses; if it fails, the edits, the number and
    // the modified state all stay.
    requestRecord(m_record->GetUANumber());
}

void CPropEditFrm::setModified(bool modified)
{
    // After buildControls, this is the only place that enables or disables Apply and Undo, so both
    // follow `m_modified` exactly.
    m_modified = modified;
    m_apply->setEnabled(modified);
    m_undo->setEnabled(modified);
}
