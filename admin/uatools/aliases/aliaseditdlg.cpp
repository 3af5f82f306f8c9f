// The alias add/edit dialog; see aliaseditdlg.h.
#include "admin/uatools/aliases/aliaseditdlg.h"

#include "admin/res/unreadabletext.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/useragents/pages/aliasresolver.h"
#include "admin/widgets/closequestion.h"
#include "platform/mfc/comboitems.h"
#include "platform/mfc/focusmove.h"
#include "platform/mfc/valuefield.h"
#include "platform/mfc/waitcursor.h"
#include "platform/msgbox/msgbox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The texts that save and nameLeft show in message boxes; kNameExists takes the refused name as
// its %1, so typing "Beeper" shows "The name 'Beeper' already exists. Please enter a new name."
const char *const kEnterName = "Please enter the template name";
const char *const kSelectApplication = "Please select an apllication";
const char *const kInvalidName = "Invalid name.  Please reenter the template name";
const char *const kNameExists = "The name '%1' already exists. Please enter a new name.";

} // namespace

// Each control gets its dialog ID, so GetDlgItem, GotoDlgCtrl and the low word of WM_COMMAND in
// WindowProc can find it. Only the application list writes into the members at once; the name and
// the parameter are taken when their field loses focus, or at OK.
CAliasEditDlg::CAliasEditDlg(int dialogId, const Texts &texts, CServerCommandChannel &channel,
                             CServerCommandChannel &applicationChannel, QWidget *parent, const QString &name,
                             int mode)
    : CDialog(dialogId, mode == ModeEdit ? texts.editTitle : texts.addTitle, parent), m_channel(channel),
      m_applicationChannel(applicationChannel), m_mode(mode), m_name(name),
      m_nameEdit(SetDlgCtrlID(new QLineEdit(this), IDC_NAME)),
      m_parameterEdit(SetDlgCtrlID(new QLineEdit(this), IDC_PARAMETER)),
      m_applications(SetDlgCtrlID(new QComboBox(this), IDC_APPLICATION))
{
    Q_ASSERT(mode == ModeAdd || mode == ModeEdit);
    m_nameEdit->setMinimumWidth(220);
    m_applications->setMinimumWidth(220);
    auto *form = new QFormLayout;
    form->addRow(new QLabel(texts.nameLabel, this), m_nameEdit);
    form->addRow(new QLabel(tr("Application:"), this), m_applications);
    form->addRow(new QLabel(tr("Parameter:"), this), m_parameterEdit);

    // Enter lands on this button, which only beeps: the dialog ends by OK.
    auto *beep = SetDlgCtrlID(new QPushButton(this), IDC_BEEP);
    beep->setDefault(true);
    beep->setFixedSize(0, 0);
    auto *buttons = new QDialogButtonBox(this);
    for (auto [id, text] : {std::pair{int(IDOK), tr("OK")}, std::pair{int(IDCANCEL), tr("Cancel")}}) {
        auto *button = SetDlgCtrlID(new QPushButton(text), id);
        // A focused OK or Cancel would otherwise become the default button and take Enter from the
        // hidden beep button.
        button->setAutoDefault(false);
        buttons->addButton(button, id == IDOK ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(beep);
    layout->addWidget(buttons);

    // activated comes only from a choice made in the list (or one emitted by hand), never from
    // clearing, filling or setCurrentIndex, so loading the dialog does not count as a change.
    connect(m_applications, &QComboBox::activated, this, [this](int index) {
        m_application = m_applications->itemText(index);
        m_changed = true;
    });
    // textEdited, unlike textChanged, is not raised by setText, so showing the stored parameter
    // does not mark the dialog changed.
    connect(m_parameterEdit, &QLineEdit::textEdited, this, [this] { m_changed = true; });
}

bool CAliasEditDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    // In edit mode the name is the key that RemoveAlias and AddAlias use, so it cannot be changed.
    m_nameEdit->setEnabled(m_mode == ModeAdd);
    if (m_mode == ModeEdit)
        readAlias();
    // readAlias has to run first: fillApplications adds and selects m_application even when it is
    // no longer offered.
    fillApplications();
    {
        const QSignalBlocker nameBlocker(m_nameEdit);
        const QSignalBlocker parameterBlocker(m_parameterEdit);
        m_nameEdit->setText(m_name);
        // ValueField keeps the whole value while the field may show it bounded, and every
        // comparison goes through ValueField::Value, so showing a long parameter bounded is never
        // taken for an edit.
        ValueField::Show(m_parameterEdit, m_parameter);
    }
    // Reset last, so only what the administrator does from here on counts as a change.
    m_changed = false;
    GotoDlgCtrl(m_mode == ModeAdd ? static_cast<QWidget *>(m_nameEdit) : m_applications);
    // False tells the dialog framework that focus was placed here already, as GotoDlgCtrl just
    // did.
    return false;
}

void CAliasEditDlg::readAlias()
{
    const CServerReply reply =
        ExecuteNoThrow(m_applicationChannel, QStringLiteral("GetAlias %1").arg(TclBareWord(m_name)));
    // Saving would replace what was never seen.
    if (UnansweredReply::TellReadFailure(tr("Alias %1 could not be read").arg(m_name), reply,
                                         tr("It is kept as the server holds it."))) {
        // With OK off, only Cancel ends the dialog, and nothing was read into the fields.
        GetDlgItem(IDOK)->setEnabled(false);
        return;
    }
    const std::optional<QString> answer = reply.Answer();
    if (!answer)
        return;
    const CTclRead<QStringList> items = CTclList().SplitList(*answer);
    // A reply that cannot be split as a list is handled like a failed read: told with its reason,
    // and OK switched off.
    if (!items) {
        AfxMessageBox(UnreadableReplyMessage(tr("Alias %1 could not be read").arg(m_name), items.Unreadable()) + u'\n' +
                          tr("It is kept as the server holds it."),
                      MB_OK | MB_ICONEXCLAMATION);
        GetDlgItem(IDOK)->setEnabled(false);
        return;
    }
    // "NAME APPLICATION PARAMETER"; what is missing stays empty.
    m_application = m_oldApplication = items->value(1);
    // The old values are what save puts back after a refused edit; the record "Operator Transfer
    // 0" gives application "Transfer" and parameter "0".
    m_parameter = m_oldParameter = items->value(2);
}

CAliasEditDlg::AliasListing CAliasEditDlg::ReadAliases(CServerCommandChannel &channel)
{
    // There are two round trips: "GetAliasList" for the names, then one batch script fetching
    // every record. The names go into the listing before the batch is sent, so a refused or
    // unreadable batch still leaves them for the taken-name check, with no records to offer.
    AliasListing listing;
    const QString failed = tr("The aliases could not be listed");
    // A refused list or batch, or one that got no answer, lists none of
    // them, and says why.
    const std::optional<QString> listed =
        ServerRefusal::AnswerOrTell(failed, channel.Execute(QStringLiteral("GetAliasList"), true, 1));
    if (!listed)
        return listing;
    // A reply that cannot be read lists none of them, and says so.
    const CTclRead<QStringList> names = CTclList().SplitList(*listed);
    if (!names) {
        CAliasResolver::TellUnreadable(names.Unreadable());
        return listing;
    }
    listing.names = *names;
    if (listing.names.isEmpty())
        return listing;
    const std::optional<QString> batch = ServerRefusal::AnswerOrTell(
        failed, channel.Execute(CAliasResolver::BatchScript(listing.names), true, 1));
    if (!batch)
        return listing;
    const CTclRead<CTclRows<CAliasResolver::Alias>> aliases = CAliasResolver::ParseBatchReply(*batch);
    CAliasResolver::TellUnreadable(aliases);
    if (aliases)
        listing.aliases = aliases->rows;
    return listing;
}

void CAliasEditDlg::fillApplications()
{
    const QStringList names = ApplicationNames();
    const auto [aliasNames, aliases] = ReadAliases(m_channel);
    // Every listed name counts as taken, including aliases that Resolve leaves out, such as an IVR
    // alias in the template dialog.
    m_existingNames = QSet<QString>(aliasNames.cbegin(), aliasNames.cend());

    // The applications come first, then the aliases that Resolve finds leading to them. The tests
    // show that aliases leading nowhere, in a circle or to themselves are not offered.
    QStringList offered = names;
    for (const QString &alias : CAliasResolver::Resolve(names, aliases)) {
        // An alias never names itself.
        if (m_mode != ModeEdit || alias != m_name)
            offered.append(alias);
    }
    const QSignalBlocker blocker(m_applications);
    m_applications->clear();
    ComboItems::Add(m_applications, offered);
    // An alias whose target is no longer offered still shows it.
    if (!m_application.isEmpty() && !offered.contains(m_application))
        ComboItems::Add(m_applications, m_application);
    // A text that is not listed gives a negative index, which leaves the list with no current
    // item.
    m_applications->setCurrentIndex(ComboItems::Find(m_applications, m_application));
}

bool CAliasEditDlg::nameLeft()
{
    const QString typed = m_nameEdit->text();
    // An unchanged name passes without a check, so an empty name in add mode passes here and save
    // refuses it.
    if (typed == m_name)
        return true;
    // The list also holds the applications, so a name such as "Pager" counts as taken even though
    // it is no alias.
    const bool offered = ComboItems::Find(m_applications, typed) >= 0;
    if (offered || m_existingNames.contains(typed)) {
        AfxMessageBox(QString::fromLatin1(kNameExists).arg(typed));
        {
            const QSignalBlocker blocker(m_nameEdit);
            // The field goes back to the last accepted name, which is empty until one is taken.
            m_nameEdit->setText(m_name);
        }
        GotoDlgCtrl(m_nameEdit);
        return false;
    }
    m_name = typed;
    m_changed = true;
    return true;
}

LRESULT CAliasEditDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // EN_KILLFOCUS comes as WM_COMMAND, with the ID of the field that lost focus in the low word.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS) {
        // OK checks the name itself and Cancel needs no check: checking on the
        // way to either would refuse once more after the same click.
        if (LOWORD(wParam) == IDC_NAME && m_mode == ModeAdd &&
            FocusMovedWithin(this, {GetDlgItem(IDOK), GetDlgItem(IDCANCEL)}))
            nameLeft();
        if (LOWORD(wParam) == IDC_PARAMETER && ValueField::Value(m_parameterEdit) != m_parameter) {
            m_parameter = ValueField::Value(m_parameterEdit);
            m_changed = true;
        }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

bool CAliasEditDlg::OnCommand(int id)
{
    // Enter presses the zero-sized default button; it is handled here, so Enter never reaches
    // CDialog's OK.
    if (id == IDC_BEEP) {
        MessageBeep(MB_ICONASTERISK);
        return true;
    }
    return CDialog::OnCommand(id);
}

void CAliasEditDlg::OnOK()
{
    // What the fields hold now, as leaving them would have taken it.
    if (m_mode == ModeAdd && !nameLeft())
        return;
    // The parameter is taken here as well, since a value typed just before OK never lost focus.
    if (ValueField::Value(m_parameterEdit) != m_parameter) {
        m_parameter = ValueField::Value(m_parameterEdit);
        m_changed = true;
    }
    // Nothing changed means nothing is sent. An untouched edit ends with IDOK, and so does an
    // untouched add, with an empty name. A failed save keeps the dialog open with the reason
    // shown.
    if (!m_changed || save())
        EndDialog(IDOK);
}

void CAliasEditDlg::OnCancel()
{
    // Cancel, Escape and the close box alike: what was typed or chosen is
    // not dropped without a word.
    if (holdsChanges() && !CloseQuestion::DiscardChanges().Ask())
        return;
    CDialog::OnCancel();
}

bool CAliasEditDlg::holdsChanges() const
{
    // Also counts what was typed but not yet taken: a parameter still in its field, or a new name
    // not yet checked.
    return m_changed || ValueField::Value(m_parameterEdit) != m_parameter ||
           (m_mode == ModeAdd && m_nameEdit->text() != m_name);
}

// TclBareWord quotes as the tests show: "call me" becomes {call me}, "Odd[x]" becomes {Odd[x]},
// "a}b" becomes a\}b, and an empty parameter becomes {}.
QString CAliasEditDlg::addCommand(const QString &application, const QString &parameter) const
{
    // A parameter of several words goes as one word in braces.
    return QStringLiteral("AddAlias %1 %2 %3")
        .arg(TclBareWord(m_name), TclBareWord(application), TclBareWord(parameter));
}

bool CAliasEditDlg::save()
{
    // The checks run in order: a name, an application, then no blank in a new name. Each failure
    // moves focus to the field that needs mending.
    if (m_name.isEmpty()) {
        AfxMessageBox(QString::fromLatin1(kEnterName));
        GotoDlgCtrl(m_nameEdit);
        return false;
    }
    if (m_application.isEmpty()) {
        AfxMessageBox(QString::fromLatin1(kSelectApplication));
        GotoDlgCtrl(m_applications);
        return false;
    }
    CWaitCursor wait;
    // Only a new name is checked for a blank; an edited name is the one the server already holds.
    if (m_mode == ModeAdd && m_name.contains(QLatin1Char(' '))) {
        AfxMessageBox(QString::fromLatin1(kInvalidName));
        GotoDlgCtrl(m_nameEdit);
        return false;
    }
    // A removal whose outcome is unknown is told and stops before any addition. A refused removal
    // is told and leaves the alias as it was.
    if (m_mode == ModeEdit) {
        const CServerReply removed =
            ExecuteNoThrow(m_applicationChannel, QStringLiteral("RemoveAlias %1").arg(TclBareWord(m_name)));
        // TellUnknownOutcome tells the administrator and returns true when the wait ended without
        // an answer, for instance when the administrator cancelled it.
        if (UnansweredReply::TellUnknownOutcome(
                removed, tr("alias %1 was removed (a change removes it and adds it anew)").arg(m_name)))
            return false;
        if (!removed.IsAnswered()) {
            ServerRefusal::Tell(tr("Alias %1 was not changed").arg(m_name), removed);
            return false;
        }
    }
    const CServerReply added = ExecuteNoThrow(m_applicationChannel, addCommand(m_application, m_parameter));
    if (added.IsAnswered())
        return true;
    // The server may hold the new alias: putting the old one back could
    // overwrite it.
    if (UnansweredReply::TellUnknownOutcome(
            added, m_mode == ModeEdit
                       ? tr("alias %1 was stored anew (the server removed it first)").arg(m_name)
                       : tr("alias %1 was stored").arg(m_name)))
        return false;
    // A refused addition is told. In edit mode the old record then goes back: after "RemoveAlias
    // Beeper" and a refused "AddAlias Beeper Phone x" comes "AddAlias Beeper Pager {}".
    ServerRefusal::Tell(tr("Alias %1 was not stored").arg(m_name), added);
    if (m_mode == ModeEdit) {
        // The old alias was removed already: it comes back as it was.
        const CServerReply restored =
            ExecuteNoThrow(m_applicationChannel, addCommand(m_oldApplication, m_oldParameter));
        // A failed restore is only told; save still returns false, and the dialog stays open.
        if (!restored.IsAnswered())
            ServerRefusal::Tell(tr("Alias %1 could not be put back as it was").arg(m_name), restored);
    }
    return false;
}
