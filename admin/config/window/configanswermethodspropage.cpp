// The Answer Methods page; see configanswermethodspropage.h. Every refused
// entry puts the record's value back into its cell and returns the user to
// it. A greeting user agent created here stays on the server even when the
// configuration changes are later discarded: creating it is its own step.
#include "admin/config/window/configanswermethodspropage.h"

#include "admin/config/dialogs/addanswermethoddlg.h"
#include "admin/config/depot/configdepot.h"
#include "admin/config/controls/configgridcell.h"
#include "admin/config/window/configintegrationpropage.h"
#include "admin/config/records/configitemname.h"
#include "admin/config/controls/configlistgrid.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/config/dialogs/creategreetinguadlg.h"
#include "admin/config/window/voiceportspagebase.h"
#include "admin/session/zltexception.h"
#include "admin/uatools/ranges/createprogressdlg.h"
#include "admin/uatools/ranges/parsedrangelist.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/msgbox/msgbox.h"

#include <algorithm>

namespace {

const QString kEmptyName = QStringLiteral(
    "Empty Answer Method Name is invalid. Try to enter a valid name after closing this message box.");
const QString kInvalidGreeting = QStringLiteral(
    "Invalid User Agent '%1'. Try to enter a valid User Agent after closing this message box.");
const QString kNewGreeting = QStringLiteral("User Agent '%1' has not been referenced in any other Answer Method "
                                            "yet  and added to the Greeting User Agent list as a new item.");
const QString kInvalidGroup = QStringLiteral("Invalid Telephone System Group ID '%1'. Try to enter an existing "
                                             "Telephone System Group ID after closing this message box.");
const QString kChangeName =
    QStringLiteral("You should change the Answer Method Name to be different from existing names.");
const QString kMethodInUse =
    QStringLiteral("Answer Method '%1' is assigned to one or more Voice Ports. It cannot be deleted!");

// Greeting user agents are made from the default user agent, as mailboxes.
constexpr qint32 kModelUserAgent = 997;
constexpr qint32 kMailboxRoot = 2147483647;

} // namespace

// The list grid counts rows through m_methods, so its Remove button follows the records as they
// change.
CConfigAnswerMethodsPropPage::CConfigAnswerMethodsPropPage()
    : CAnswerMethodsPageBase(IDD, tr("Answer Methods"), CConfigPropSheet::ID_CONFIG_ANSWER_METHODS, IDC_GRID),
      m_list(new CConfigListGrid(this, m_grid, IDC_ADD, IDC_REMOVE, [this] { return m_methods.Count(); }))
{
}

// UniqueConnection keeps repeated loads from connecting twice; the current row is cleared before
// the records are replaced.
void CConfigAnswerMethodsPropPage::LoadFromDepot()
{
    // The integration page tells the renames as they happen.
    if (CConfigIntegrationPropPage *integration = FindPeer<CConfigIntegrationPropPage>())
        connect(integration, &CConfigIntegrationPropPage::GroupNameReplaced, this,
                &CConfigAnswerMethodsPropPage::RenameIntegrationGroup, Qt::UniqueConnection);
    m_list->SetCurrentRow(0);
    LoadMethods();
}

void CConfigAnswerMethodsPropPage::SaveToDepot()
{
    // Nothing is written until the columns are ready, unless a group rename from the integration
    // page has already changed the records.
    if (!m_columns.IsReady() && !m_groupsFollowed)
        return;
    Depot()->m_answerMethods = m_methods.Format();
    // The flags are cleared once the depot holds the records, so HoldsUnfinishedNameEdit stops
    // reporting the renamed ports.
    m_renamedOnPorts = false;
    m_groupsFollowed = false;
    SetModified(false);
}

bool CConfigAnswerMethodsPropPage::OnInitDialog()
{
    CConfigPropPage::OnInitDialog();
    m_grid->SetRowHeight(0, 2 * 12.75);
    // The columns are built here, which is when RefreshGrid stops returning early.
    m_columns.Initialise({tr("Answer Method\nName"), tr("Greeting\nUser Agent"), tr("Number of\nRings To Answer"),
                          tr("Telephone System\nIntegration Name")},
                         {18, 14, 19});
    m_columns.FitColumns(m_methods.Count());
    RefreshGrid();
    return true;
}

bool CConfigAnswerMethodsPropPage::OnCommand(int id)
{
    switch (id) {
    case IDC_ADD:
        addMethod();
        return true;
    case IDC_REMOVE:
        removeMethod();
        return true;
    default:
        return CConfigPropPage::OnCommand(id);
    }
}

void CConfigAnswerMethodsPropPage::resizeEvent(QResizeEvent *event)
{
    CConfigPropPage::resizeEvent(event);
    m_columns.FitColumns(m_methods.Count());
}

// --- the grid ---------------------------------------------------------------------------

void CConfigAnswerMethodsPropPage::FillFinished()
{
    // Add stays disabled while the list could not be read, as addMethod would refuse it anyway.
    m_list->UpdateRemoveButton();
    GetDlgItem(IDC_ADD)->setEnabled(!IsListUnreadable());
}

void CConfigAnswerMethodsPropPage::RenameIntegrationGroup(const QString &oldName, const QString &newName)
{
    // When the records are unchanged there is nothing to refill and nothing to save.
    if (!m_methods.RenameGroup(oldName, newName))
        return;
    // Lets SaveToDepot write even when the columns were never set up.
    m_groupsFollowed = true;
    RefreshGrid();
}

// --- a name being typed -----------------------------------------------------------------

// The grid's editor is open in the name column (the new name has reached
// neither the records nor the Voice Ports page yet), or a renamed method
// is on ports whose page has not stored them: the sheet shows the Voice
// Ports page before the pages store their data, so that page stores its
// lines with the new name.
bool CConfigAnswerMethodsPropPage::HoldsUnfinishedNameEdit() const
{
    // NameColumn - 1 is the grid's own number for the name column.
    const bool editing = m_grid->IsEditing() && m_grid->currentColumn() == NameColumn - 1;
    return editing || m_renamedOnPorts;
}

void CConfigAnswerMethodsPropPage::FinishNameEdit()
{
    // The open editor's text is taken first, so the published names and the refilled grid include
    // it.
    m_grid->TakeTypedText();
    PublishNames();
    RefreshGrid();
}


// --- cell events ------------------------------------------------------------------------

void CConfigAnswerMethodsPropPage::BeginEntry()
{
    // Clears the list grid's hold from the previous refusal before this cell is checked.
    m_list->ForgetRefusal();
}

void CConfigAnswerMethodsPropPage::EndEntry()
{
    m_list->UpdateRemoveButton();
}

void CConfigAnswerMethodsPropPage::Refuse(int col, int row, const QString &message, const QString &previous)
{
    m_list->Refuse(col, row, message, previous);
}

QString CConfigAnswerMethodsPropPage::InvalidGroupMessage(const QString &typed) const
{
    return kInvalidGroup.arg(typed);
}

void CConfigAnswerMethodsPropPage::NameChanged(int row, const QString &typed)
{
    AnswerMethodRecord &record = m_methods.Record(row);
    const QString name = ConfigItemName(typed);
    // The cell shows the normalised name before the check; a refusal writes record.name back over
    // it.
    SetGridCellText(m_grid, NameColumn, row, name);
    // The row itself is left out of the check, so keeping a method's own name is accepted.
    switch (m_methods.CheckName(name, row)) {
    case CAnswerMethodList::NameEmpty:
        return m_list->Refuse(NameColumn, row, kEmptyName, record.name);
    case CAnswerMethodList::NameTaken:
        return m_list->Refuse(NameColumn, row, CAnswerMethodGrid::NameTakenMessage(name), record.name);
    case CAnswerMethodList::NameAccepted:
        break;
    }
    // The ports are renamed from record.name before it is overwritten; doing it later would look
    // for the new name.
    if (CVoicePortsPageBase *ports = VoicePorts(); ports && ports->IsAnswerMethodUsed(record.name)) {
        ports->RenameAnswerMethod(record.name, name);
        // Keeps HoldsUnfinishedNameEdit true until SaveToDepot, so the ports page stores its lines
        // with the new name.
        m_renamedOnPorts = true;
    }
    record.name = name;
    PublishNames();
    SetModified(true);
}

void CConfigAnswerMethodsPropPage::GreetingChanged(int row, const QString &typed)
{
    AnswerMethodRecord &record = m_methods.Record(row);
    const std::optional<quint32> number = CAnswerMethodList::ParseGreeting(typed.trimmed());
    if (!number)
        return m_list->Refuse(GreetingColumn, row, kInvalidGreeting.arg(typed), record.greeting);
    // A refused or failed creation already showed its own dialog, so the old greeting is put back
    // without another message.
    if (!ensureGreetingUserAgent(*number)) {
        SetGridCellText(m_grid, GreetingColumn, row, record.greeting);
        return;
    }
    record.greeting = QString::number(*number);
    SetGridCellText(m_grid, GreetingColumn, row, record.greeting);
    // Asked before the list is rebuilt, since afterwards it would already hold the new number.
    if (!m_columns.ListsGreeting(record.greeting))
        AfxMessageBox(kNewGreeting.arg(record.greeting));
    if (m_columns.RebuildGreetingList(m_methods))
        RefreshGrid();
    SetModified(true);
}

bool CConfigAnswerMethodsPropPage::ensureGreetingUserAgent(quint32 number)
{
    // The ranges are inclusive and read in ascending order of start, which lets the loop stop
    // early: with (100, 199) and (500, 599), 150 is found in the first, and 300 stops at the
    // second because 500 > 300.
    auto exists = [this, number] {
        for (const auto &range : std::as_const(Depot()->m_uaRanges)) {
            if (range.first > number)
                break;
            if (number <= range.second)
                return true;
        }
        return false;
    };
    if (exists())
        return true;
    CCreateGreetingUADlg dialog(QString::number(number), *Depot(), this);
    if (dialog.DoModal() != IDOK)
        return false;
    // A single number given as a range list for the creation dialog.
    const CParsedRangeList::Result parsed = CParsedRangeList::Parse(QString::number(number));
    Q_ASSERT(parsed.list);
    CCreateProgressDlg progress(*Depot()->Channel(), dialog.ParentCos(), *parsed.list, kModelUserAgent,
                                kMailboxRoot, this, false, CCreateProgressDlg::ModeCreate);
    progress.DoModal();
    try {
        // The lists are read again so exists() sees the new agent; a failure is reported and
        // counts as not created.
        Depot()->ReloadCosAndUaLists();
    } catch (const CZltException &failure) {
        failure.ReportError();
        return false;
    }
    // Checked again, as the progress dialog may end without creating the agent.
    return exists();
}

// --- Add and Remove ---------------------------------------------------------------------

void CConfigAnswerMethodsPropPage::addMethod()
{
    if (IsListUnreadable())
        return TellListUnreadable();
    QString name;
    // The dialog opens again, with the last name tried, until a name is accepted or the user
    // cancels.
    for (;;) {
        CAddAnswerMethodDlg dialog(this);
        dialog.m_strName = name;
        if (dialog.DoModal() != IDOK)
            return;
        if (!dialog.m_strName.isEmpty() && !dialog.m_bChanged) {
            AfxMessageBox(kChangeName);
            continue;
        }
        name = ConfigItemName(dialog.m_strName);
        // Row 0 is no record, so the new name is checked against every method.
        const CAnswerMethodList::NameFault fault = m_methods.CheckName(name, 0);
        if (fault == CAnswerMethodList::NameAccepted)
            break;
        AfxMessageBox(fault == CAnswerMethodList::NameEmpty ? kEmptyName : CAnswerMethodGrid::NameTakenMessage(name));
    }
    AnswerMethodRecord record;
    record.name = name;
    // A new method starts with the first method's greeting and group.
    if (m_methods.Count() >= 1) {
        record.greeting = m_methods.Record(1).greeting;
        record.group = m_methods.Record(1).group;
    }
    m_methods.Append(record);
    // The new method is the last row; the cursor goes to its name cell after the refill.
    m_list->SetCurrentRow(m_methods.Count());
    PublishNames();
    RefreshGrid();
    PutGridCursor(m_grid, NameColumn, m_list->CurrentRow());
    SetModified(true);
}

void CConfigAnswerMethodsPropPage::removeMethod()
{
    if (IsListUnreadable())
        return TellListUnreadable();
    const int row = m_list->CurrentRow();
    // Nothing happens without a record under the cursor.
    if (m_methods.Count() < 1 || row < 1 || row > m_methods.Count())
        return;
    const QString name = m_methods.Record(row).name;
    CVoicePortsPageBase *ports = VoicePorts();
    if (ports && ports->IsAnswerMethodUsed(name)) {
        AfxMessageBox(kMethodInUse.arg(name));
        return;
    }
    if (ports)
        ports->ClearAnswerMethod(name);
    m_methods.Remove(row);
    // The cursor stays on the row number, or the new last row: removing row 5 of 5 leaves row 4,
    // and removing the only method leaves row 0.
    m_list->SetCurrentRow(std::min(row, m_methods.Count()));
    // The removed method may have been the only one naming its greeting, so the greeting list is
    // rebuilt.
    m_columns.RebuildGreetingList(m_methods);
    PublishNames();
    RefreshGrid();
    PutGridCursor(m_grid, NameColumn, m_list->CurrentRow());
    SetModified(true);
}
