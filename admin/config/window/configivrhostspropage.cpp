// The IVR Hosts page; see configivrhostspropage.h. A refused cell gets its
// record's value back and the user is returned to it; a host left without a
// session file is not written (it cannot run). Two hosts of one name are
// refused, as the Add dialog asks for distinct names.
#include "admin/config/window/configivrhostspropage.h"

#include "admin/config/dialogs/addivrhostdlg.h"
#include "admin/config/depot/configdepot.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/config/controls/configgridcell.h"
#include "admin/config/records/configitemname.h"
#include "admin/config/controls/configlistgrid.h"
#include "admin/res/adminstrings.h"
#include "admin/widgets/spreadsheetex.h"
#include "admin/session/offinterfacework.h"
#include "platform/msgbox/msgbox.h"

#include <algorithm>

namespace {

const QString kEmptyHost = QStringLiteral(
    "Empty IVR Host Name is invalid. Try to enter a valid name after closing this message box.");
const QString kHostTaken = QStringLiteral(
    "There is already an IVR Host Name '%1'. Try to enter another name after closing this message box.");
const QString kEmptySession = QStringLiteral(
    "Empty Session field is invalid. Try to enter a valid Session after closing this message box.");
const QString kInvalidUser =
    QStringLiteral("Invalid User ID '%1'. Enter a valid User ID after closing this message box.");
const QString kInvalidPassword =
    QStringLiteral("Invalid User Password '%1'. Enter a valid User Password after closing this message box.");
const QString kRemoveQuestion = QStringLiteral("Are you sure you want to remove the selected IVR Host configuration?");

// Only the space character counts as a blank, so a tab or other whitespace in a User ID or
// password passes this check.
bool hasBlank(const QString &text)
{
    return text.contains(u' ');
}

// The server variable that holds the host list; it names the list in the unreadable-list marks and
// in the messages about single entries.
constexpr char kHostsVariable[] = "ivr_hostte_emulator";

// How a message names the host of row `row`.
QString hostEntryName(int row)
{
    // For example, row 3 gives "ivr_hostte_emulator entry 3".
    return QStringLiteral("%1 entry %2").arg(QLatin1String(kHostsVariable)).arg(row);
}

// What column `col` shows of a host; a host whose entry is no list shows
// that entry, marked unreadable, in its host column and nothing else.
QString shownText(const IvrHostRecord &record, int col)
{
    // Every column but the host column of an unreadable entry is empty, so the raw entry appears
    // once per row.
    if (!CIvrHostList::IsReadable(record))
        return col == CConfigIvrHostsPropPage::HostColumn ? UnreadableCellText(*record.serverEntry) : QString();
    // The array is indexed by col - HostColumn, so col must be one of the four columns 1 to 4:
    // SessionColumn (2) reads index 1, the session file.
    const QString *texts[] = {&record.host, &record.sessionFile, &record.userId, &record.password};
    return *texts[col - CConfigIvrHostsPropPage::HostColumn];
}

} // namespace

// The list grid is given a function rather than a count, so it always sees the current number of
// hosts after any Append or Remove.
CConfigIvrHostsPropPage::CConfigIvrHostsPropPage()
    : CConfigPropPage(IDD, tr("IVR Hosts"), CConfigPropSheet::ID_CONFIG_IVR_HOSTS),
      m_grid(SetDlgCtrlID(new CSpreadSheetEx(4, this), IDC_GRID)),
      m_list(new CConfigListGrid(this, m_grid, IDC_ADD, IDC_REMOVE, [this] { return m_hosts.Count(); }))
{
    // Every cell edit, whether typed or pasted, goes through onCellChanged, which either stores it
    // in the record or puts the old value back.
    connect(m_grid, &CSpreadSheet::Change, this, &CConfigIvrHostsPropPage::onCellChanged);
}

CConfigIvrHostsPropPage::~CConfigIvrHostsPropPage()
{
    COffInterfaceWork::Release(std::move(m_hosts));
}

void CConfigIvrHostsPropPage::LoadFromDepot()
{
    // The depot text is captured by value, so the parse works on its own copy off the interface
    // thread.
    m_hosts = MadeOffInterface<CIvrHostList>(tr("IVR hosts"), [text = Depot()->m_ivrHosts] {
        CIvrHostList hosts;
        hosts.Parse(text);
        return hosts;
    });
    // The variable name is passed only when the whole list cannot be read; an empty name with the
    // raw text leaves the list readable.
    SetUnreadableList(m_hosts.IsReadable() ? QString() : QLatin1String(kHostsVariable), Depot()->m_ivrHosts);
    SetUnreadableEntries(QLatin1String(kHostsVariable), m_hosts.UnreadableEntries());
    // The selection is reset and the page is marked unmodified before the grid is redrawn, so the
    // freshly loaded hosts do not count as a change.
    m_list->SetCurrentRow(0);
    SetModified(false);
    refreshGrid();
}

void CConfigIvrHostsPropPage::SaveToDepot()
{
    // Before OnInitDialog nothing is formatted, and the depot keeps its text as it was read.
    if (!m_initialised)
        return;
    Depot()->m_ivrHosts = m_hosts.Format();
    SetModified(false);
}

QStringList CConfigIvrHostsPropPage::UnstoredChanges() const
{
    QStringList notes;
    if (!m_initialised)
        return notes;
    // Hosts are numbered from 1. A host still without a session file is listed only when it is new
    // or changed: an entry read that way from the server is not reported.
    for (int n = 1; n <= m_hosts.Count(); ++n)
        if (m_hosts.Record(n).sessionFile.isEmpty() && !m_hosts.IsAsRead(n))
            notes << QStringLiteral(
                         "IVR Host '%1', because it has no Session File. Enter its Session File to keep it.")
                         .arg(m_hosts.Record(n).host);
    return notes;
}

bool CConfigIvrHostsPropPage::OnInitDialog()
{
    CConfigPropPage::OnInitDialog();
    m_grid->SetColWidth(HostColumn, m_grid->GetColWidth(HostColumn) * 2);
    m_grid->SetColWidth(SessionColumn, m_grid->GetColWidth(SessionColumn) * 2);
    m_grid->SetColWidth(UserColumn, m_grid->GetColWidth(UserColumn) * 1.5);
    const char *headers[] = {"IVR Host Name", "Session File", "User ID", "User Password"};
    for (int col = HostColumn; col <= PasswordColumn; ++col)
        SetGridCellText(m_grid, col, 0, tr(headers[col - 1]));
    // This flag must be set before fitColumns and refreshGrid are called, as both return at once
    // while it is false.
    m_initialised = true;
    fitColumns();
    refreshGrid();
    return true;
}

void CConfigIvrHostsPropPage::resizeEvent(QResizeEvent *event)
{
    CConfigPropPage::resizeEvent(event);
    fitColumns();
}

// The password column takes the width the others leave.
void CConfigIvrHostsPropPage::fitColumns()
{
    if (!m_initialised)
        return;
    // The password column is sized to take up the rest of the width, and the other widths are then
    // restored for the current number of rows.
    m_grid->SizeColumns(PasswordColumn, true);
    m_grid->RestoreColumnWidthForFill(m_hosts.Count());
}

bool CConfigIvrHostsPropPage::OnCommand(int id)
{
    switch (id) {
    case IDC_ADD:
        addHost();
        return true;
    case IDC_REMOVE:
        removeHost();
        return true;
    default:
        return CConfigPropPage::OnCommand(id);
    }
}

void CConfigIvrHostsPropPage::refreshGrid()
{
    if (!m_initialised)
        return;
    m_grid->RestoreColumnWidthForFill(m_hosts.Count());
    // The rows 1 to Count are filled in slices; only after the last slice are the Remove and Add
    // buttons set, with Add disabled while the list cannot be read.
    FillGridInSlices(
        m_grid, m_hosts.Count(),
        [this](int n) {
            for (int col = HostColumn; col <= PasswordColumn; ++col)
                SetGridCellText(m_grid, col, n, shownText(m_hosts.Record(n), col));
        },
        [this] {
            m_list->UpdateRemoveButton();
            GetDlgItem(IDC_ADD)->setEnabled(!IsListUnreadable());
        });
}

void CConfigIvrHostsPropPage::onCellChanged(int col, int row)
{
    // The header row and any row beyond the hosts are ignored.
    if (row < 1 || row > m_hosts.Count())
        return;
    IvrHostRecord &record = m_hosts.Record(row);
    QString text = GridCellText(m_grid, col, row);
    // An unreadable entry cannot be edited in any column; the refusal puts the shown text back in
    // the cell.
    if (!CIvrHostList::IsReadable(record))
        return m_list->Refuse(col, row,
                              UnreadableValueMessage(hostEntryName(row), *record.serverEntry),
                              shownText(record, col));
    switch (col) {
    case HostColumn:
        // The name is normalised and written back before it is checked, so the cell shows the same
        // form that is stored or refused.
        text = ConfigItemName(text);
        SetGridCellText(m_grid, col, row, text);
        if (text.isEmpty())
            return m_list->Refuse(col, row, kEmptyHost, record.host);
        if (m_hosts.HasHost(text, row))
            return m_list->Refuse(col, row, kHostTaken.arg(text), record.host);
        record.host = text;
        break;
    case SessionColumn:
        // A new host from addHost starts with an empty session file; it stays unwritten until a
        // non-empty one is accepted here.
        if (text.isEmpty())
            return m_list->Refuse(col, row, kEmptySession, record.sessionFile);
        record.sessionFile = text;
        break;
    case UserColumn:
        if (hasBlank(text))
            return m_list->Refuse(col, row, kInvalidUser.arg(text), record.userId);
        record.userId = text;
        break;
    case PasswordColumn:
        if (hasBlank(text))
            return m_list->Refuse(col, row, kInvalidPassword.arg(text), record.password);
        record.password = text;
        break;
    default:
        return;
    }
    // Only an accepted edit gets here: every refusal returns early, so the page is not marked
    // modified.
    m_list->UpdateRemoveButton();
    SetModified(true);
}

void CConfigIvrHostsPropPage::addHost()
{
    if (IsListUnreadable())
        return TellListUnreadable();
    QString name;
    // After each refusal the dialog opens again with the last name filled in; Cancel ends the loop
    // and adds nothing.
    for (;;) {
        CAddIvrHostDlg dialog(this);
        dialog.m_strName = name;
        if (dialog.DoModal() != IDOK)
            return;
        // The same normalisation and checks as the host column are used, so a name refused in the
        // grid is refused here too; 0 is passed because the new host has no row yet.
        name = ConfigItemName(dialog.m_strName);
        if (name.isEmpty())
            AfxMessageBox(kEmptyHost);
        else if (m_hosts.HasHost(name, 0))
            AfxMessageBox(kHostTaken.arg(name));
        else
            break;
    }
    IvrHostRecord host;
    host.host = name;
    m_hosts.Append(host);
    m_list->SetCurrentRow(m_hosts.Count());
    refreshGrid();
    // The session file must be filled before the host is written.
    PutGridCursor(m_grid, SessionColumn, m_list->CurrentRow());
    SetModified(true);
}

void CConfigIvrHostsPropPage::removeHost()
{
    if (IsListUnreadable())
        return TellListUnreadable();
    const int row = m_list->CurrentRow();
    // The question is asked only when a valid row is selected; with no hosts, or row 0, nothing is
    // removed.
    if (m_hosts.Count() >= 1 && row >= 1 && row <= m_hosts.Count() &&
        AfxMessageBox(kRemoveQuestion, MB_YESNO) == IDYES) {
        m_hosts.Remove(row);
        // The selection stays at the same position, or moves to the new last row: removing row 5
        // of 5 selects row 4, and removing the only host selects 0.
        m_list->SetCurrentRow(std::min(row, m_hosts.Count()));
        refreshGrid();
        SetModified(true);
    }
    // The cursor is placed even when nothing was removed or the user answered No.
    PutGridCursor(m_grid, HostColumn, m_list->CurrentRow());
}
