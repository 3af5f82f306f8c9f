// The wizard's voice-port step; see wizvoiceportsppg.h.
#include "admin/config/wizard/wizvoiceportsppg.h"

#include "admin/config/depot/configdepot.h"
#include "admin/config/controls/configgridcell.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/widgets/gridarrowkeys.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/mfc/dlgitem.h"
#include "platform/mfc/propertysheet.h"
#include "platform/msgbox/msgbox.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The first notice goes above the grid and the other two below it.
const char *const kTexts[] = {
    "Assign an Answer Method to each of the voice ports by selecting one from the list.",
    "If you want to define additional Answer Methods, return to the previous page by clicking on the Back button.",
    "When you are ready with the voice port setup, click on the Next button to select holidays."};

QLabel *paragraph(const char *text, QWidget *parent)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The base's grid sits between the first notice and the other two. Its stretch of 1 gives it the
// page's extra height. Its Change and LeaveCell signals are handled by this page.
CWizVoicePortsPpg::CWizVoicePortsPpg()
    : CVoicePortsPageBase(IDD, QStringLiteral("Configuration Wizard - Set Up Voice Ports"),
                          CConfigPropSheet::ID_CONFIG_VOICE_PORTS, ColAnswerMethod, IDC_PORT_GRID)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paragraph(kTexts[0], this));
    layout->addWidget(m_grid, 1);
    layout->addWidget(paragraph(kTexts[1], this));
    layout->addWidget(paragraph(kTexts[2], this));
    setMinimumSize(520, 340);
    connect(m_grid, &CSpreadSheet::Change, this, &CWizVoicePortsPpg::onCellChanged);
    connect(m_grid, &CSpreadSheet::LeaveCell, this, &CWizVoicePortsPpg::onLeaveCell);
}

void CWizVoicePortsPpg::LoadFromDepot()
{
    // The page is read, redrawn and then marked unmodified, so loading alone never counts as an
    // edit.
    LoadPorts();
    RefreshGrid();
    SetModified(false);
}

void CWizVoicePortsPpg::SaveToDepot()
{
    StorePorts();
}

bool CWizVoicePortsPpg::OnInitDialog()
{
    CConfigPropPage::OnInitDialog();
    // Sets the Port, Extension and Answer Method headings with widths 5, 12 and 24, then refreshes
    // the grid.
    m_columns.Initialise({QStringLiteral("Port"), QStringLiteral("Extension"), QStringLiteral("Answer Method")},
                         {5, 12, 24});
    RefreshGrid();
    new CGridArrowKeys(this, m_grid);
    return true;
}

void CWizVoicePortsPpg::resizeEvent(QResizeEvent *event)
{
    CConfigPropPage::resizeEvent(event);
    // The column widths are fitted again on every resize, given the current port count.
    m_columns.FitColumns(m_ports.Count());
}

bool CWizVoicePortsPpg::OnSetActive()
{
    // Back and Next are both enabled whenever this step is shown.
    if (CPropertySheet *sheet = GetParentSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CConfigPropPage::OnSetActive();
}

void CWizVoicePortsPpg::onCellChanged(int col, int row)
{
    // The page is marked modified only when TakeCell accepts the edit.
    if (TakeCell(col, row))
        SetModified(true);
}

void CWizVoicePortsPpg::onLeaveCell(int col, int row, int, int, bool *cancel)
{
    // The column helper decides, from the cell being left, whether the move is cancelled.
    m_columns.HoldBackRefusedMove(col, row, cancel);
}
