// The twin base of the wizard's creation steps; see wizcreateppg.h.
#include "admin/config/wizard/wizcreateppg.h"

#include "admin/config/depot/configdepot.h"
#include "admin/config/controls/configgridcell.h"
#include "admin/uatools/ranges/createprogressdlg.h"
#include "admin/uatools/ranges/parsedrangelist.h"
#include "admin/useragents/useragent.h"
#include "admin/session/zltexception.h"
#include "admin/widgets/gridarrowkeys.h"
#include "admin/widgets/spreadsheet.h"
#include "admin/widgets/typedtext.h"
#include "platform/mfc/propertysheet.h"
#include "platform/msgbox/msgbox.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// No more digits than the highest user-agent number has.
constexpr int MaxDigits = 10;

// The digits of a typed range value: anything else never reaches the page.
QString digitsOnly(const QString &typed)
{
    // Walks the typed text once and keeps only the characters '0' to '9', in order. Digits past
    // the tenth are dropped. For example, "12a3-4" gives "1234", and an eleven-digit entry keeps
    // its first ten digits.
    QString digits;
    for (QChar c : typed)
        if (c >= u'0' && c <= u'9' && digits.size() < MaxDigits)
            digits.append(c);
    return digits;
}

// A grid of this page's own size: no headings, no scroll bars.
CSpreadSheet *plainGrid(int columns, QWidget *parent)
{
    // The grid starts with `columns` columns and no rows. Callers add rows afterwards, through
    // SetMaxRows or AddRow.
    auto *grid = new CSpreadSheet(columns, parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->SetScrollBars(CSpreadSheet::ScrollBarsNone);
    grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return grid;
}

// Sizes a plain grid to show all its cells and nothing more.
void fitToCells(CSpreadSheet *grid)
{
    // With both headers hidden, the header lengths are the sums of the column widths and the row
    // heights. The fixed size is therefore exactly the cells plus the frame on each side. It has
    // to be computed again whenever rows or widths change, as AddRow does.
    grid->setFixedSize(grid->horizontalHeader()->length() + 2 * grid->frameWidth(),
                       grid->verticalHeader()->length() + 2 * grid->frameWidth());
}

} // namespace

// Only stores the texts, the user-agent kind and the depot. The widgets are made in OnInitDialog,
// so m_grid is null until then; Value and SetCosChoices check for that.
CWizCreatePpg::CWizCreatePpg(const Texts &texts, bool makeCos, CConfigDepot *depot)
    : CPropertyPage(0, texts.caption), m_texts(texts), m_makeCos(makeCos), m_depot(depot)
{
}

bool CWizCreatePpg::OnInitDialog()
{
    // Lays out, top to bottom: the three notices, the input grid, the hidden overlap notice and
    // the Create button. A stretch at the end keeps them at the top.
    auto *layout = new QVBoxLayout(this);
    // The mailbox step's notices are the class-of-service step's with
    // "mailboxes" for "COS boxes", and nothing else changed.
    for (const QString &text :
         {QStringLiteral("You can create a range of new %1, each having the same parent COS. Also you can create "
                         "only one COS at a time if you leave the 'Range To' field empty.")
              .arg(m_texts.plural),
          QStringLiteral("When you are ready, click on the Create button and Configuration Wizard will create the %1 "
                         "by sending your request to VerbantaES.")
              .arg(m_texts.plural),
          QStringLiteral("Configuration Wizard enables the Create button only if the specified %1 are new in "
                         "VerbantaES. You can change your specification as many times as you want.")
              .arg(m_texts.plural)}) {
        auto *label = new QLabel(text, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    // The grid starts with zero rows, and each AddRow call appends one. The three calls below give
    // rows 1, 2 and 3, matching RowRangeFrom, RowRangeTo and RowParent.
    m_grid = plainGrid(2, this);
    m_grid->SetMaxRows(0);
    m_grid->SetColWidth(LabelColumn, 28);
    m_grid->SetColWidth(ValueColumn, 18);
    AddRow(m_texts.rangeFromLabel, false);
    AddRow(QStringLiteral("Range To"), false);
    AddRow(QStringLiteral("Parent COS"), true);
    // SetCosChoices may have run before the grid existed. The stored choices and the stored parent
    // value are put into the cell here.
    SetChoices(RowParent, m_cosChoices);
    SetValue(RowParent, m_parentValue);
    // setCurrentCell counts from zero, while the grid's SetRow/SetCol and the Row and Column enums
    // count from one, hence the minus ones.
    m_grid->setCurrentCell(RowRangeFrom - 1, ValueColumn - 1);
    layout->addWidget(m_grid);

    // The notice is a single locked cell that takes no focus and no selection, so it cannot be
    // edited or tabbed into. Only rangeCheck changes whether it is visible.
    m_notice = plainGrid(1, this);
    m_notice->SetMaxRows(1);
    m_notice->SetColWidth(1, 70);
    m_notice->SetCol(1);
    m_notice->SetRow(1);
    m_notice->SetText(QStringLiteral("Overlapping existing boxes. Change range until Create button is enabled."));
    m_notice->SetLock(true);
    m_notice->setFocusPolicy(Qt::NoFocus);
    m_notice->setSelectionMode(QAbstractItemView::NoSelection);
    fitToCells(m_notice);
    m_notice->hide();
    layout->addWidget(m_notice);

    m_create = new QPushButton(QStringLiteral("Create"), this);
    // Only rangeCheck enables the button, and it runs when a range field is edited or Create is
    // clicked.
    m_create->setEnabled(false);
    layout->addWidget(m_create, 0, Qt::AlignLeft);
    layout->addStretch();

    connect(m_grid, &CSpreadSheet::Change, this, &CWizCreatePpg::onCellChanged);
    connect(m_grid, &CSpreadSheet::Click, this, &CWizCreatePpg::onCellClicked);
    connect(m_grid, &CSpreadSheet::LeaveCell, this, &CWizCreatePpg::onLeaveCell);
    connect(m_create, &QPushButton::clicked, this, &CWizCreatePpg::onCreate);
    new CGridArrowKeys(this, m_grid);
    return CPropertyPage::OnInitDialog();
}

int CWizCreatePpg::AddRow(const QString &label, bool choice)
{
    // Rows count from one, so the new row is the current count plus one. For example, with two
    // rows present the next label goes into row 3.
    const int row = m_grid->GetMaxRows() + 1;
    m_grid->SetMaxRows(row);
    m_grid->SetRow(row);
    m_grid->SetCol(LabelColumn);
    m_grid->SetText(label);
    // Locking the label cell leaves only the value column editable. fitToCells then grows the grid
    // to include the new row.
    m_grid->SetLock(true);
    m_grid->SetCol(ValueColumn);
    m_grid->SetCellType(choice ? CSpreadSheet::CellTypeEditComboBox : CSpreadSheet::CellTypeEdit);
    fitToCells(m_grid);
    return row;
}

QString CWizCreatePpg::Value(int row) const
{
    // Before the grid exists, every field reads as empty, so Range returns false.
    return m_grid ? GridCellText(m_grid, ValueColumn, row) : QString();
}

void CWizCreatePpg::SetValue(int row, const QString &text)
{
    SetGridCellText(m_grid, ValueColumn, row, text);
}

void CWizCreatePpg::SetChoices(int row, const QStringList &choices)
{
    m_grid->SetCol(ValueColumn);
    m_grid->SetRow(row);
    // The choices are passed as one tab-separated string; for example {"None","5","7"} becomes
    // "None\t5\t7".
    m_grid->SetTypeComboBoxList(choices.join(u'\t'));
}

bool CWizCreatePpg::OnSetActive()
{
    // Back and Next are both enabled whenever this step is shown, whatever the fields hold.
    if (CPropertySheet *sheet = GetParentSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

bool CWizCreatePpg::OnKillActive()
{
    // The && stops at a false TakeIn, so the base is not asked and the step is not left.
    return TypedText::TakeIn(this) && CPropertyPage::OnKillActive();
}

void CWizCreatePpg::SetCosChoices(const QStringList &choices)
{
    // The choices are kept even without a grid, so that OnInitDialog can apply them later. With a
    // grid, the list is replaced and the stored parent value is written back into the cell.
    m_cosChoices = choices;
    if (!m_grid)
        return;
    SetChoices(RowParent, choices);
    SetValue(RowParent, m_parentValue);
}

bool CWizCreatePpg::Range(qint64 &lo, qint64 &hi) const
{
    // An empty "Range To" means one number, and reversed bounds are swapped. From 20 To 10 gives
    // 10..20; From 7 with To empty gives 7..7.
    const QString from = Value(RowRangeFrom);
    if (from.isEmpty())
        return false;
    const QString to = Value(RowRangeTo);
    lo = from.toLongLong();
    hi = to.isEmpty() ? lo : to.toLongLong();
    if (lo > hi)
        std::swap(lo, hi);
    return true;
}

bool CWizCreatePpg::IsCreateEnabled() const
{
    return m_create && m_create->isEnabled();
}

bool CWizCreatePpg::IsNoticeShown() const
{
    return m_notice && !m_notice->isHidden();
}

void CWizCreatePpg::rangeCheck()
{
    qint64 lo = 0;
    qint64 hi = 0;
    bool overlap = false;
    // The range is usable only when "Range From" is set and hi is no greater than
    // CParsedRangeList::MaxNumber.
    bool usable = Range(lo, hi) && hi <= qint64(CParsedRangeList::MaxNumber);
    if (usable) {
        // Each entry is an inclusive pair of first and second. The loop stops at the first range
        // that starts above hi, which relies on the ranges being in ascending order of first. Any
        // range met before that whose second reaches lo overlaps. For example, with ranges 1-5 and
        // 10-12 and a request of 6..9, there is no overlap.
        for (const auto &range : std::as_const(m_depot->m_uaRanges)) {
            if (range.first > hi)
                break;
            if (range.second >= lo) {
                overlap = true;
                break;
            }
        }
    }
    // An empty or too-high range disables Create without showing the notice; only an overlap shows
    // it.
    m_create->setEnabled(usable && !overlap);
    m_notice->setVisible(overlap);
}

bool CWizCreatePpg::CheckChoice(int row, const QStringList &choices, QString &current, bool emptyAllowed,
                                const QString &refusal)
{
    const QString text = Value(row);
    // A text containing a blank is refused even if the list holds it. When emptyAllowed is false,
    // as for "Parent COS", empty text is refused too.
    if ((emptyAllowed && text.isEmpty()) || (!text.contains(u' ') && choices.contains(text))) {
        current = text;
        return true;
    }
    // The typed text replaces %1 in the message. The last accepted value is then written back into
    // the cell.
    AfxMessageBox(refusal.arg(text));
    SetValue(row, current);
    // The move that made the grid let go of the cell (a click elsewhere, an
    // arrow key) is held back when the grid asks, in this same event; a cell
    // refused in place holds nothing back afterwards.
    m_refocusRow = row;
    // The zero-delay timer clears the marker once control returns to the event loop. This limits
    // it to a LeaveCell raised during the current event.
    QTimer::singleShot(0, this, [this] { m_refocusRow = 0; });
    m_grid->setFocus(Qt::OtherFocusReason);
    return false;
}

void CWizCreatePpg::onCellChanged(int col, int row)
{
    // Each change first drops any pending refocus, so an earlier refusal never holds back a later
    // move.
    m_refocusRow = 0;
    if (col != ValueColumn)
        return;
    switch (row) {
    case RowRangeFrom:
    case RowRangeTo: {
        const QString typed = Value(row);
        // Non-digits are stripped, and the cell is rewritten only when that changed it. The range
        // check runs on every edit of either field.
        const QString digits = digitsOnly(typed);
        if (digits != typed)
            SetValue(row, digits);
        rangeCheck();
        break;
    }
    case RowParent:
        // An empty parent is refused. On refusal, m_parentValue keeps its previous value.
        CheckChoice(row, m_cosChoices, m_parentValue, false,
                    QStringLiteral("Invalid parent COS '%1'. Try to enter a valid COS or select one from the list "
                                   "after closing this message box."));
        break;
    default:
        // Rows after RowParent are handled by the subclass, for example the telephone-system row
        // of the class-of-service step.
        OnValueEdited(row);
        break;
    }
    // Only value-column changes reach this point, because label-column changes returned early.
    SetModified();
}

void CWizCreatePpg::onCellClicked(int col, int row)
{
    // Labels are not edited: a click on one means its value.
    if (col == LabelColumn && row >= 1)
        PutGridCursor(m_grid, ValueColumn, row);
}

void CWizCreatePpg::onLeaveCell(int, int, int newCol, int newRow, bool *cancel)
{
    // A pending refusal cancels the move and keeps focus on the refused cell. Otherwise, a move
    // onto a label lands on that row's value cell instead.
    if (m_refocusRow) {
        m_refocusRow = 0;
        // The cell being left is the refused one: it stays active.
        *cancel = true;
        m_grid->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (newCol == LabelColumn && newRow >= 1)
        PutGridCursor(m_grid, ValueColumn, newRow);
}

void CWizCreatePpg::ClearFields()
{
    // SetValue does not count as an edit, so the range check does not run here. onCreate runs it
    // itself afterwards.
    SetValue(RowRangeFrom, QString());
    SetValue(RowRangeTo, QString());
    m_parentValue = QStringLiteral("None");
    SetValue(RowParent, m_parentValue);
}

void CWizCreatePpg::onCreate()
{
    // The check runs again at click time, so the depot's current ranges decide. Nothing happens
    // when Create is disabled, the range is empty or no channel was set.
    rangeCheck();
    qint64 lo = 0;
    qint64 hi = 0;
    if (!IsCreateEnabled() || !Range(lo, hi) || !m_channel)
        return;
    // One question, with the count, before anything is sent.
    const qint64 count = hi - lo + 1;
    // For one number 7, the question is "Create COS 7?" or "Create mailbox 7?". For 10..12, the
    // count is 3 and the question reads "Create 3 COS boxes, from 10 to 12?".
    const QString question =
        count == 1 ? QStringLiteral("Create %1 %2?").arg(m_makeCos ? QStringLiteral("COS") : QStringLiteral("mailbox"))
                         .arg(lo)
                   : QStringLiteral("Create %1 %2, from %3 to %4?").arg(count).arg(m_texts.plural).arg(lo).arg(hi);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The parser is given "7" or "10-12". If it gives no list, the method returns without a
    // message.
    const QString rangeText = count == 1 ? QString::number(lo) : QStringLiteral("%1-%2").arg(lo).arg(hi);
    const CParsedRangeList::Result parsed = CParsedRangeList::Parse(rangeText);
    if (!parsed.list)
        return;
    const qint32 parent =
        m_parentValue == QLatin1String("None") ? qint32(CParsedRangeList::MaxNumber) : m_parentValue.toInt();
    CCreateProgressDlg progress(*m_channel, parent, *parsed.list, GetDefaultUANumber(), GetNoUANumber(), this,
                                m_makeCos, CCreateProgressDlg::ModeWizard);
    // If AfterCreation, ClearFields or the depot reload throws a CZltException, it is reported and
    // the rest of the block is skipped. Created is still emitted, and the page is still updated.
    progress.DoModal();
    try {
        AfterCreation(progress.GetCreatedNumbers());
        ClearFields();
        m_depot->ReloadCosAndUaLists();
    } catch (const CZltException &failure) {
        failure.ReportError();
    }
    emit Created();
    // After a normal run the fields are cleared, so this check disables Create. The cursor then
    // returns to "Range From".
    rangeCheck();
    PutGridCursor(m_grid, ValueColumn, RowRangeFrom);
    SetModified();
}
