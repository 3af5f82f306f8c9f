// The wizard's answer-method step; see wizanswermethodsppg.h. Every refused
// entry puts the record's value back into its cell and returns the user to
// it.
#include "admin/config/wizard/wizanswermethodsppg.h"

#include "admin/config/controls/configgridcell.h"
#include "admin/config/depot/configdepot.h"
#include "admin/config/records/configitemname.h"
#include "admin/config/window/configintegrationpropage.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/config/window/voiceportspagebase.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/unansweredreply.h"
#include "admin/session/zltexception.h"
#include "admin/tcl/tcllist.h"
#include "admin/widgets/gridarrowkeys.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/mfc/dlgitem.h"
#include "platform/mfc/propertysheet.h"
#include "platform/msgbox/msgbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kInvalidGreeting =
    QStringLiteral("Invalid User Agent '%1'. Try to enter a valid User Agent or select an existing one from the "
                   "list after closing this message box.");
const QString kMissingGreeting = QStringLiteral("The greeting user agent %1 does not exist.  Remember to create it "
                                                "after making your configuration changes.");
const QString kInvalidGroup = QStringLiteral("Invalid Telephone System Group ID '%1'. Try to enter or select a "
                                             "Telephone System Group ID from the list after closing this message "
                                             "box.");
const char *const kTexts[] = {
    "Answer Methods contain specific information about how to answer and what to do with an incoming call. Each "
    "Voice Port has an Answer Method assigned to it.",
    "You can edit existing Answer Methods or click on the Add button to define a new Answer Method.",
    "Click on the Next button when you are ready to assign Answer Methods to Voice Ports."};

QLabel *paragraph(const char *text, QWidget *parent)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The page's grid takes all extra height (stretch 1), and Add sits at the right under it. The
// first paragraph goes above the grid and the other two go below the button. LeaveCell is
// connected so that onLeaveCell can hold back a move away from a refused cell.
CWizAnswerMethodsPpg::CWizAnswerMethodsPpg()
    : CAnswerMethodsPageBase(IDD, QStringLiteral("Configuration Wizard - Define Answer Methods"),
                             CConfigPropSheet::ID_CONFIG_ANSWER_METHODS, IDC_GRID)
{
    auto *add = SetDlgCtrlID(new QPushButton(QStringLiteral("Add"), this), IDC_ADD);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paragraph(kTexts[0], this));
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    layout->addWidget(paragraph(kTexts[1], this));
    layout->addWidget(paragraph(kTexts[2], this));
    setMinimumSize(520, 340);
    connect(m_grid, &CSpreadSheet::LeaveCell, this, &CWizAnswerMethodsPpg::onLeaveCell);
}

void CWizAnswerMethodsPpg::LoadFromDepot()
{
    LoadMethods();
}

void CWizAnswerMethodsPpg::SaveToDepot()
{
    // Records without a name are left out of the list.
    Depot()->m_answerMethods = m_methods.Format();
    SetModified(false);
}

bool CWizAnswerMethodsPpg::OnInitDialog()
{
    CConfigPropPage::OnInitDialog();
    m_columns.Initialise({QStringLiteral("Answer Method"), QStringLiteral("Greeting User Agent"),
                          QStringLiteral("Number of Rings"), QStringLiteral("Telephone System")},
                         {17, 21, 17});
    m_columns.FitColumns(m_methods.Count());
    RefreshGrid();
    new CGridArrowKeys(this, m_grid);
    return true;
}

bool CWizAnswerMethodsPpg::OnSetActive()
{
    // Only Back and Next are offered on this step.
    if (CPropertySheet *sheet = GetParentSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CConfigPropPage::OnSetActive();
}

bool CWizAnswerMethodsPpg::OnCommand(int id)
{
    if (id == IDC_ADD) {
        addMethod();
        return true;
    }
    return CConfigPropPage::OnCommand(id);
}

void CWizAnswerMethodsPpg::resizeEvent(QResizeEvent *event)
{
    CConfigPropPage::resizeEvent(event);
    m_columns.FitColumns(m_methods.Count());
}

void CWizAnswerMethodsPpg::FillFinished()
{
    // Add stays disabled while the list cannot be read. addMethod checks this again and tells the
    // user, because it can also be reached through OnCommand.
    GetDlgItem(IDC_ADD)->setEnabled(!IsListUnreadable());
}

void CWizAnswerMethodsPpg::addMethod()
{
    if (IsListUnreadable())
        return TellListUnreadable();
    AnswerMethodRecord record;
    // A new record starts with one ring and no name. SaveToDepot's Format leaves nameless records
    // out, so an added row that is never named is not written.
    record.rings = QStringLiteral("1");
    m_methods.Append(record);
    RefreshGrid();
    // Grid rows here are 1-based, so after Append the count is the new row. For example, with 3
    // methods the cursor goes to row 4 of the name column.
    PutGridCursor(m_grid, NameColumn, m_methods.Count());
    SetModified(true);
}

// --- cell events ------------------------------------------------------------------------

void CWizAnswerMethodsPpg::Refuse(int col, int row, const QString &message, const QString &previous)
{
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    // A refusal while the user moves to another cell holds the move back.
    m_invalidEntry = m_grid->currentRow() != row - 1 || m_grid->currentColumn() != col - 1;
    // The record's earlier value goes back into the cell before the cursor returns to it.
    SetGridCellText(m_grid, col, row, previous);
    PutGridCursor(m_grid, col, row);
}

QString CWizAnswerMethodsPpg::InvalidGroupMessage(const QString &typed) const
{
    return kInvalidGroup.arg(typed);
}

void CWizAnswerMethodsPpg::NameChanged(int row, const QString &typed)
{
    AnswerMethodRecord &record = m_methods.Record(row);
    // The normalised name is written into the cell before the check, so the user sees the exact
    // text that was compared and refused.
    const QString name = ConfigItemName(typed);
    SetGridCellText(m_grid, NameColumn, row, name);
    // The method's own name is taken too: the step compares with every
    // method as it stands.
    if (m_methods.CheckName(name, 0) == CAnswerMethodList::NameTaken)
        return Refuse(NameColumn, row, CAnswerMethodGrid::NameTakenMessage(name), record.name);
    // The old name is kept so that voice ports using the method can follow the rename. A method
    // that had no name yet has nothing to rename.
    const QString oldName = record.name;
    record.name = name;
    if (CVoicePortsPageBase *ports = VoicePorts(); ports && !oldName.isEmpty())
        ports->RenameAnswerMethod(oldName, name);
    // Names are published only after the record and the voice ports hold the new name.
    PublishNames();
    SetModified(true);
}

void CWizAnswerMethodsPpg::GreetingChanged(int row, const QString &typed)
{
    AnswerMethodRecord &record = m_methods.Record(row);
    // Trimming is used only for the empty test. The space check below looks at the untrimmed text,
    // so " 12" counts as not empty and is then refused for its space.
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        record.greeting.clear();
    } else {
        // Only a user-agent number can reach the server's list.
        const std::optional<quint32> number = CAnswerMethodList::ParseGreeting(text);
        if (typed.contains(u' ') || !number)
            return Refuse(GreetingColumn, row, kInvalidGreeting.arg(typed), record.greeting);
        // The record and the cell both take the parsed number's decimal form rather than the text
        // as typed.
        record.greeting = QString::number(*number);
        SetGridCellText(m_grid, GreetingColumn, row, record.greeting);
        // A missing user agent does not stop the configuration: it is made
        // later, as the warning says.
        try {
            const CServerReply reply = Depot()->Channel()->Execute(QStringLiteral("GetUA %1").arg(*number));
            // The missing-agent warning is shown only when TellReadFailure has not already
            // reported on this reply and the server refused the GetUA.
            if (!UnansweredReply::TellReadFailure(
                    QStringLiteral("Whether user agent %1 exists could not be read").arg(record.greeting),
                    reply) &&
                reply.IsRefused())
                AfxMessageBox(kMissingGreeting.arg(record.greeting), MB_OK | MB_ICONEXCLAMATION);
        } catch (const CZltException &failure) {
            // A channel failure is reported, but the greeting stays set and the step goes on.
            failure.ReportError();
        }
    }
    // The grid is refilled only when rebuilding the greeting choices reports a change.
    if (m_columns.RebuildGreetingList(m_methods))
        RefreshGrid();
    SetModified(true);
}

void CWizAnswerMethodsPpg::onLeaveCell(int, int row, int, int, bool *cancel)
{
    // The flag is cleared here, so only the first leave after a refusal is cancelled. BeginEntry
    // also clears it when a new entry starts.
    if (!m_invalidEntry)
        return;
    m_invalidEntry = false;
    Q_UNUSED(row);
    *cancel = true;
    // Focus goes back to the grid so the cursor that Refuse placed stays usable.
    m_grid->setFocus(Qt::OtherFocusReason);
}
