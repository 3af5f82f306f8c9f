// The alias list editors' common part; see aliaslisteditordlg.h.
#include "admin/uatools/aliases/aliaslisteditordlg.h"

#include "admin/session/zeltsession.h"
#include "admin/uatools/aliases/aliaseditdlg.h"
#include "platform/mfc/comboitems.h"
#include "platform/mfc/waitcursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Adding takes an administrator above level 4 with the notification-template
// permission.
constexpr quint32 kTemplatePermission = 0x10;
constexpr quint32 kLowestAddingLevel = 5;

} // namespace

// The buttons come in the order Add, Edit, the subclass's extras, Close. The names list is
// editable but set to NoInsert, so typed text is never added as an item.
CAliasListEditorDlg::CAliasListEditorDlg(int dialogId, const QString &caption, const QString &nameLabel,
                                         const QList<Button> &extraButtons, CZELTSession &applicationSession,
                                         const CLoginCredentials &login, quint32 rights, QWidget *parent)
    : CDialog(dialogId, caption, parent), m_session(applicationSession, login), m_rights(rights),
      m_names(SetDlgCtrlID(new QComboBox(this), IDC_NAMES))
{
    m_names->setEditable(true);
    m_names->setInsertPolicy(QComboBox::NoInsert);
    m_names->setMinimumWidth(220);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(nameLabel, this));
    row->addWidget(m_names, 1);
    QList<Button> buttons{{IDC_ADD, tr("Add")}, {IDC_EDIT, tr("Edit")}};
    buttons += extraButtons;
    buttons.append({IDC_CLOSE, tr("Close")});
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    for (const Button &button : std::as_const(buttons)) {
        auto *pushButton = SetDlgCtrlID(new QPushButton(button.text, this), button.id);
        pushButton->setAutoDefault(false);
        buttonRow->addWidget(pushButton);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttonRow);
    // A choice in the list sets the selected name and lets the subclass set its buttons through
    // SelectionChanged.
    connect(m_names, &QComboBox::activated, this, [this] {
        m_selected = ComboItems::CurrentText(m_names);
        SelectionChanged();
    });
}

bool CAliasListEditorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    // Without a link of its own the editor still lists; Add and Edit stay off.
    m_session.Open();
    EnableSelectionButtons(false);
    // The level sits in the top byte. With 0x80FFFFFF the level is 0x80, at least 5, and bit 0x10
    // is set, so Add is on. 0x800000EF has the level but not the bit.
    const bool mayAdd = (m_rights >> 24) >= kLowestAddingLevel && (m_rights & kTemplatePermission);
    GetDlgItem(IDC_ADD)->setEnabled(mayAdd && Session());
    FillNames();
    return true;
}

void CAliasListEditorDlg::EnableSelectionButtons(bool enable)
{
    // Editing needs the editor's own session.
    GetDlgItem(IDC_EDIT)->setEnabled(enable && Session());
}

void CAliasListEditorDlg::FillNames()
{
    const QSignalBlocker blocker(m_names);
    m_names->clear();
    // The names come from the alias records that the batch read, and each subclass picks which to
    // list. Afterwards no item is current; the selected name is left for the caller to set or
    // clear.
    ComboItems::Add(m_names, ListedNames(CAliasEditDlg::ReadAliases(ApplicationSession()).aliases));
    m_names->setCurrentIndex(-1);
}

int CAliasListEditorDlg::FindName(const QString &name) const
{
    return ComboItems::Find(m_names, name);
}

void CAliasListEditorDlg::SelectName(const QString &name)
{
    // A name that is not listed leaves the combo blank, yet it is still taken as selected and the
    // buttons come on.
    m_names->setCurrentIndex(FindName(name));
    m_selected = name;
    EnableSelectionButtons(true);
}

void CAliasListEditorDlg::ClearSelectedName()
{
    m_selected.clear();
    EnableSelectionButtons(false);
}
