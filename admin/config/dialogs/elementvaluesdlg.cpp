// The Element Values dialog; see elementvaluesdlg.h.
#include "admin/config/dialogs/elementvaluesdlg.h"

#include "admin/config/dialogs/addlistelementdlg.h"
#include "admin/tcl/tclword.h"
#include "admin/widgets/closequestion.h"
#include "admin/widgets/spreadsheet.h"
#include "admin/widgets/typedtext.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Width given to the single element column (column 1) in fill.
constexpr double kColumnWidth = 33;
}

// m_strList keeps the given text until OK replaces it, and m_given holds the same text parsed for
// patching.
CElementValuesDlg::CElementValuesDlg(QWidget *parent, const QString &listText)
    : CDialog(IDD, QStringLiteral("Dialog"), parent), m_strList(listText),
      m_grid(SetDlgCtrlID(new CSpreadSheet(1, this), IDC_GRID)), m_given(listText)
{
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    auto *buttons = new QVBoxLayout;
    auto *ok = SetDlgCtrlID(new QPushButton(tr("OK"), this), IDOK);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(SetDlgCtrlID(new QPushButton(tr("Cancel"), this), IDCANCEL));
    buttons->addSpacing(12);
    buttons->addWidget(SetDlgCtrlID(new QPushButton(tr("Add"), this), IDC_ADD));
    buttons->addWidget(SetDlgCtrlID(new QPushButton(tr("Delete"), this), IDC_DELETE));
    buttons->addWidget(SetDlgCtrlID(new QPushButton(tr("Move Up"), this), IDC_MOVE_UP));
    buttons->addWidget(SetDlgCtrlID(new QPushButton(tr("Move Down"), this), IDC_MOVE_DOWN));
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(420, 300);
    // Each cell change goes to onCellChanged, which drops a row whose cell was emptied.
    connect(m_grid, &CSpreadSheet::Change, this, &CElementValuesDlg::onCellChanged);
}

bool CElementValuesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    fill();
    return true;
}

void CElementValuesDlg::fill()
{
    // m_places starts as the identity, so row k+1 shows element k of the given list. onAdd,
    // removeRow and swapRows keep it at one entry per grid row.
    const QStringList elements = m_given.Values();
    m_places.clear();
    for (int k = 0; k < elements.size(); ++k)
        m_places.append(k);
    // Grid rows count from 1 and row 0 is the header, so three elements fill rows 1 to 3 under the
    // "Element Values" heading.
    m_grid->SetMaxRows(int(elements.size()));
    m_grid->SetRow(0);
    m_grid->SetCol(1);
    m_grid->SetText(tr("Element Values"));
    m_grid->SetColWidth(1, kColumnWidth);
    for (int row = 1; row <= elements.size(); ++row) {
        m_grid->SetRow(row);
        m_grid->SetCellType(CSpreadSheet::CellTypeEdit);
        m_grid->SetText(elements[row - 1]);
    }
}

bool CElementValuesDlg::OnCommand(int id)
{
    // currentRow counts from 0 and the grid's SetRow counts from 1. With no current row, -1
    // becomes 0, which every range check below rejects.
    const int active = m_grid->currentRow() + 1;
    switch (id) {
    case IDC_ADD:
        onAdd();
        return true;
    case IDC_DELETE:
        onDelete();
        return true;
    case IDC_MOVE_UP:
        // In a three-row grid, Move Up on row 1 does nothing, and neither does Move Down on row 3.
        if (active > 1 && active <= m_grid->GetMaxRows())
            swapRows(active, active - 1);
        return true;
    case IDC_MOVE_DOWN:
        if (active >= 1 && active < m_grid->GetMaxRows())
            swapRows(active, active + 1);
        return true;
    default:
        return CDialog::OnCommand(id);
    }
}

void CElementValuesDlg::onAdd()
{
    CAddListElementDlg add(this);
    if (add.DoModal() != IDOK)
        return;
    // Before the active row; at the end when no row is active.
    int row = m_grid->currentRow() + 1;
    if (row < 1)
        row = m_grid->GetMaxRows() + 1;
    m_grid->insertRow(row - 1);
    // The empty place marks the row as new, so the list is written with this element added rather
    // than as a patch of a given one.
    m_places.insert(row - 1, std::nullopt);
    m_grid->SetRow(row);
    m_grid->SetCol(1);
    m_grid->SetCellType(CSpreadSheet::CellTypeEdit);
    m_grid->SetText(add.m_strElement);
}

void CElementValuesDlg::onDelete()
{
    const int row = m_grid->currentRow() + 1;
    if (row >= 1 && row <= m_grid->GetMaxRows())
        removeRow(row);
}

void CElementValuesDlg::removeRow(int row)
{
    // The grid row and its place go together, keeping m_places one entry per row.
    m_grid->removeRow(row - 1);
    m_places.removeAt(row - 1);
}

void CElementValuesDlg::swapRows(int from, int to)
{
    m_grid->SetCol(1);
    m_grid->SetRow(from);
    const QString moving = m_grid->GetText();
    m_grid->SetRow(to);
    const QString other = m_grid->GetText();
    m_grid->SetText(moving);
    m_grid->SetRow(from);
    m_grid->SetText(other);
    // The places move with the texts, so a moved element keeps the place of the given element it
    // came from.
    m_places.swapItemsAt(from - 1, to - 1);
    m_grid->SetRow(to);
    // Makes the moved cell active, so Move Up or Move Down pressed again keeps carrying the same
    // element.
    m_grid->SetAction(CSpreadSheet::ActionActiveCell);
}

void CElementValuesDlg::onCellChanged(int col, int row)
{
    // The row goes once the grid has finished with the edit that emptied it.
    QMetaObject::invokeMethod(
        this,
        [this, col, row] {
            m_grid->SetCol(col);
            m_grid->SetRow(row);
            // The range check covers a row that was already removed before this queued call ran.
            // Only a cell left empty loses its row.
            if (row >= 1 && row <= m_grid->GetMaxRows() && m_grid->GetText().isEmpty())
                removeRow(row);
        },
        Qt::QueuedConnection);
}

QStringList CElementValuesDlg::Elements() const
{
    QStringList elements;
    // Reads the items directly, with rows and the column counted from 0, which leaves the grid's
    // current cell where it is. A missing item reads as an empty element.
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const QTableWidgetItem *cell = m_grid->item(row, 0);
        elements.append(cell ? cell->text() : QString());
    }
    return elements;
}

bool CElementValuesDlg::takeTypedText()
{
    const bool taken = TypedText::TakeIn(this);
    // A cell emptied loses its row once the grid has let go of the edit;
    // it has.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return taken;
}

QString CElementValuesDlg::listAsItGoes() const
{
    const QStringList texts = Elements();
    QList<CTclEntry::Element> elements;
    for (qsizetype row = 0; row < texts.size(); ++row)
        elements.append({m_places.value(row), texts[row]});
    return CTclEntry::Patched(m_given, elements, TclBareWord);
}

void CElementValuesDlg::OnOK()
{
    // When the typed text is refused the dialog stays open and m_strList is left unchanged.
    if (!takeTypedText())
        return;
    m_strList = listAsItGoes();
    EndDialog(IDOK);
}

void CElementValuesDlg::OnCancel()
{
    // Cancel, Escape and the close box alike: an element typed, added,
    // moved or deleted is not dropped without a word.
    if (!takeTypedText())
        return;
    // The question is asked only when the list would differ from the text given. Answering no
    // keeps the dialog open.
    if (listAsItGoes() != m_given.Text() && !CloseQuestion::DiscardChanges().Ask())
        return;
    CDialog::OnCancel();
}
