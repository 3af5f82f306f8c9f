// The shared part of the mailbox pages; see mailboxpagebase.h.
#include "admin/useragents/pages/mailboxpagebase.h"

#include "admin/useragents/mailboxpps.h"
#include "admin/useragents/pageboolvalue.h"
#include "admin/useragents/pages/pagestrings.h"
#include "admin/useragents/pages/spinbutton.h"
#include "platform/mfc/comboitems.h"
#include "platform/mfc/dataexchange.h"
#include "platform/mfc/valuefield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Room right of a label for its two marks.
constexpr int kMarkRoom = 30;

} // namespace

// The comma expression calls RegisterPageStrings() before the base class is built, then passes
// dialogId on as its value. Only the sheet reference and a copy of the services are kept; the
// record, channel, common fields and server variables go to the base.
CMailboxPageBase::CMailboxPageBase(int dialogId, UINT captionId, std::vector<PageField> fields,
                                   CMailboxPps &sheet, const CMailboxPageServices &services)
    : CInhPropertyPg((RegisterPageStrings(), dialogId), captionId, std::move(fields), sheet.Record(),
                     *sheet.Channel(), sheet.CommonFields(), sheet.ServerVariables()),
      m_sheetRef(sheet), m_services(services)
{
    // Every page gets the same header rows, a sunken rule under them, and then m_body, added with
    // stretch 1 so that extra height goes to the page's own controls and not to the header.
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(10, 8, 10, 8);
    auto *header = new QGridLayout;
    header->setHorizontalSpacing(6);
    header->addWidget(MakeLabel(1267, QStringLiteral("Mailbox number:")), 0, 0, Qt::AlignLeft);
    header->addWidget(MakeEdit(IDC_MAILBOX_NUMBER, 90), 0, 1, Qt::AlignLeft);
    header->addWidget(MakeLabel(1272, QStringLiteral("First name:")), 1, 0, Qt::AlignLeft);
    header->addWidget(MakeEdit(IDC_NAME1), 1, 1);
    header->addWidget(MakeLabel(1274, QStringLiteral("Last name:")), 1, 2, Qt::AlignLeft);
    header->addWidget(MakeEdit(IDC_NAME2), 1, 3);
    header->addWidget(MakeLabel(1265, QStringLiteral("Comment:")), 2, 0, Qt::AlignLeft);
    header->addWidget(MakeEdit(IDC_COMMENT), 2, 1, 1, 3);
    // Columns 0 and 2 hold labels with fixed minimum widths, and the edit columns 1 and 3 share
    // the spare width equally. The comment edit spans columns 1 to 3.
    header->setColumnMinimumWidth(0, 110);
    header->setColumnMinimumWidth(2, 100);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    page->addLayout(header);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    page->addWidget(line);
    m_body = new QVBoxLayout;
    page->addLayout(m_body, 1);
}

// The wide horizontal spacing is the room each label keeps for its marks. Grids are stacked in the
// body in the order they are added.
QGridLayout *CMailboxPageBase::AddGrid()
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(kMarkRoom);
    grid->setVerticalSpacing(4);
    m_body->addLayout(grid);
    return grid;
}

// The heading is only a bold label after a small gap in the body. It has no control id, so it
// cannot be found by id.
void CMailboxPageBase::AddHeading(const QString &text)
{
    auto *heading = new QLabel(text, this);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    m_body->addSpacing(4);
    m_body->addWidget(heading);
}

QLabel *CMailboxPageBase::MakeLabel(int id, const QString &text)
{
    // A label names its field; the field's own key is its control's.
    QString shown = text;
    // Drops each mnemonic ampersand and keeps the character after it: "&Mailbox" becomes
    // "Mailbox", and "&&" becomes a single "&".
    shown.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    // The id lets the page find the label with GetDlgItem. The fixed size policy keeps the label
    // as wide as its text instead of stretching with the column.
    auto *label = SetDlgCtrlID(new QLabel(shown, this), id);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

QLineEdit *CMailboxPageBase::MakeEdit(int id, int width)
{
    auto *edit = SetDlgCtrlID(new QLineEdit(this), id);
    // A width of zero or less lets the layout size the edit.
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

QCheckBox *CMailboxPageBase::MakeCheck(int id, const QString &text)
{
    auto *box = SetDlgCtrlID(new QCheckBox(text, this), id);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QRadioButton *CMailboxPageBase::MakeRadio(int id, const QString &text)
{
    auto *radio = SetDlgCtrlID(new QRadioButton(text, this), id);
    radio->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return radio;
}

QComboBox *CMailboxPageBase::MakeCombo(int id, bool editable)
{
    auto *combo = SetDlgCtrlID(new QComboBox(this), id);
    combo->setEditable(editable);
    // With NoInsert, typed text never becomes a new item; it stays only in the combo's line edit.
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(150);
    return combo;
}

// The holder is a plain wrapper that sits in one grid cell. The CSpinButton is built on the edit
// with the range minimum..maximum, and the stretch keeps the pair packed to the left.
QWidget *CMailboxPageBase::MakeSpinEdit(int editId, int spinId, int minimum, int maximum, int width)
{
    auto *holder = new QWidget(this);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // The edit and the arrows belong to the page, as every control does;
    // the holder only places them.
    QLineEdit *edit = MakeEdit(editId, width);
    auto *spin = SetDlgCtrlID(new CSpinButton(edit, minimum, maximum, this), spinId);
    row->addWidget(edit);
    row->addWidget(spin);
    row->addStretch(1);
    return holder;
}

CSpinButton *CMailboxPageBase::Spin(int id) const
{
    // Null when no control has this id or the control is no CSpinButton.
    return qobject_cast<CSpinButton *>(GetDlgItem(id));
}

// Buttons are counted from 0 in list order, and an id with no control still takes its index. For
// example, value 2 with three buttons checks the third, and value 5 clears all three.
// Auto-exclusivity is switched off around setChecked because Qt does not uncheck a checked
// auto-exclusive button on request.
void CMailboxPageBase::LoadRadio(std::initializer_list<int> buttons, int value)
{
    int index = 0;
    for (const int id : buttons) {
        if (auto *radio = GetDlgItem<QRadioButton>(id)) {
            // A value that names no button leaves all of them clear.
            radio->setAutoExclusive(false);
            radio->setChecked(index == value);
            radio->setAutoExclusive(true);
        }
        ++index;
    }
}

// The first checked button in list order gives the value, counting ids that have no control as
// well.
void CMailboxPageBase::SaveRadio(std::initializer_list<int> buttons, int &value) const
{
    int index = 0;
    for (const int id : buttons) {
        if (auto *radio = GetDlgItem<QRadioButton>(id); radio && radio->isChecked()) {
            value = index;
            return;
        }
        ++index;
    }
}

// DDX_Check works on an int, so the flag goes through 0/1. On save the tracker is written only
// when the box differs from it, so an unchanged box leaves the value untouched.
void CMailboxPageBase::ExchangeCheck(CDataExchange *dx, int id, CPageBoolValue &value)
{
    int checked = value.GetValue() ? 1 : 0;
    DDX_Check(dx, id, checked);
    if (dx->m_bSaveAndValidate && (checked == 1) != value.GetValue())
        value.SetValue(checked == 1);
}

void CMailboxPageBase::ExchangeComboText(CDataExchange *dx, int id, QString &value)
{
    // On save the shown text, not an item's data, becomes the value.
    auto *combo = qobject_cast<QComboBox *>(dx->PrepareCtrl(id));
    Q_ASSERT(combo);
    if (dx->m_bSaveAndValidate) {
        value = ComboItems::CurrentText(combo);
        return;
    }
    // An item added for a stored text goes again with the next load.
    const QString added = QStringLiteral("stored only");
    // Items are walked from the end so that removing one does not shift the indices still to be
    // visited.
    for (int i = combo->count() - 1; i >= 0; --i) {
        if (combo->itemData(i).toString() == added)
            combo->removeItem(i);
    }
    int found = ComboItems::Find(combo, value);
    // In a list that cannot be typed into, a non-empty stored text with no item of its own gets a
    // tagged item, which is then chosen. An empty value chooses nothing (index -1).
    if (found < 0 && !value.isEmpty() && !combo->isEditable()) {
        ComboItems::Add(combo, value, added);
        found = combo->count() - 1;
    }
    combo->setCurrentIndex(found);
    // An editable combo with no matching item has no current item, and its line edit shows the
    // stored text.
    if (found < 0 && combo->isEditable())
        ValueField::Show(combo->lineEdit(), value);
}

// Checks only while saving and only when the edit's text was changed by typing. For example, with
// a range of 1..99, typing 150 refuses with "between 1 and 99", while a stored 150 that was never
// touched passes.
void CMailboxPageBase::CheckTypedRange(CDataExchange *dx, int id, long long value, long long minimum,
                                       long long maximum)
{
    auto *edit = GetDlgItem<QLineEdit>(id);
    if (!dx->m_bSaveAndValidate || !edit || !edit->isModified())
        return;
    if (value < minimum || value > maximum)
        dx->Refuse(QStringLiteral("Please enter an integer between %1 and %2.").arg(minimum).arg(maximum));
}

void CMailboxPageBase::resizeEvent(QResizeEvent *event)
{
    CInhPropertyPg::resizeEvent(event);
    refreshMarks();
}

bool CMailboxPageBase::event(QEvent *event)
{
    // The base handles the event first, so the marks are placed after the new layout or show has
    // taken effect.
    const bool handled = CInhPropertyPg::event(event);
    // The layout has placed the labels anew: their marks follow.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        refreshMarks();
    return handled;
}

void CMailboxPageBase::refreshMarks()
{
    // Before the page has a window there are no marks to move. After that, each entry is refreshed
    // in turn.
    if (!HasWindow())
        return;
    for (int i = 0; i < GetEntryCount(); ++i)
        RefreshEntry(i);
}
