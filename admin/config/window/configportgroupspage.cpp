// See configportgroupspage.h.
#include "admin/config/window/configportgroupspage.h"

#include "admin/config/depot/configdepot.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/config/window/voiceportsppg.h"
#include "admin/res/adminstrings.h"
#include "admin/widgets/spreadsheetex.h"
#include "admin/session/offinterfacework.h"
#include "platform/msgbox/msgbox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

QString portListRefusal(const QString &text)
{
    return QStringLiteral(
               "Invalid Voice Port List '%1'. Enter a correct list after closing this message box.")
        .arg(text);
}

QString limitRefusal(const QString &text)
{
    return QStringLiteral("Invalid Group Limit '%1'. Enter a number from 1 to 100 after closing this message "
                          "box.")
        .arg(text);
}

} // namespace

CConfigPortGroupsPage::CConfigPortGroupsPage(int dialogId, const QString &caption, int commandId,
                                             CPortGroupList::Kind kind)
    : CConfigPropPage(dialogId, caption, commandId), m_groups(kind)
{
    // The grid has three columns for the notification kind and two otherwise. HasLimit() reads
    // m_groups, which the initialiser list has already set.
    m_grid = SetDlgCtrlID(new CSpreadSheetEx(HasLimit() ? 3 : 2, this), IDC_GROUPS_GRID);
    m_grid->setMinimumSize(520, 320);
    m_add = SetDlgCtrlID(new QPushButton(QStringLiteral("Add"), this), IDC_GROUPS_ADD);
    m_remove = SetDlgCtrlID(new QPushButton(QStringLiteral("Remove"), this), IDC_GROUPS_REMOVE);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(m_grid, &CSpreadSheet::Change, this, &CConfigPortGroupsPage::cellChanged);
    connect(m_grid, &CSpreadSheet::LeaveCell, this, &CConfigPortGroupsPage::leavingCell);
    // A click on header row 0 keeps the current row but still refreshes the buttons.
    connect(m_grid, &CSpreadSheet::Click, this, [this](int, int row) {
        if (row > 0)
            m_currentRow = row;
        updateRemoveButton();
    });
}

CConfigPortGroupsPage::~CConfigPortGroupsPage()
{
    COffInterfaceWork::Release(std::move(m_groups));
}

int CConfigPortGroupsPage::VoicePortCount() const
{
    // Without a depot the count is 0. New groups then get no ports, and port lists are parsed
    // against zero ports.
    return Depot() ? Depot()->m_voicePortCount : 0;
}

void CConfigPortGroupsPage::LoadFromDepot()
{
    // The choices go over every group: made with the records they come from.
    struct Read {
        CPortGroupList groups;
        QString choices;
    };
    // The lambda works only on copies of the depot text, the port count and the kind, so it never
    // touches the page. The choices are built from the freshly loaded groups, not from m_groups.
    Read read = MadeOffInterface<Read>(
        windowTitle().toLower(), [text = DepotText(), count = VoicePortCount(), kind = m_groups.GetKind()] {
            Read made{CPortGroupList(kind), QString()};
            made.groups.Load(text, count);
            made.choices = joinedChoices(made.groups, count);
            return made;
        });
    // The previous records are swapped out and handed to Release, the same way the destructor
    // disposes of them.
    COffInterfaceWork::Release(std::exchange(m_groups, std::move(read.groups)));
    m_choices = std::move(read.choices);
    // An empty name clears the unreadable mark. Otherwise the variable's name and its whole text
    // are recorded.
    SetUnreadableList(m_groups.IsReadable() ? QString() : VariableName(), DepotText());
    SetUnreadableEntries(VariableName(), m_groups.UnreadableEntries());
    // Row numbers referred to the old records, so the current row is reset. The page now matches
    // the depot, so it is marked unmodified.
    m_currentRow = 0;
    SetModified(false);
    // Before OnInitDialog the grid has no headers; OnInitDialog fills it itself once m_initialised
    // is set.
    if (m_initialised)
        fillGrid();
}

void CConfigPortGroupsPage::SaveToDepot()
{
    // A page that was never initialised can hold no edits, so the depot keeps its text as loaded.
    if (!m_initialised)
        return;
    DepotText() = m_groups.Save();
    SetModified(false);
}

QString CConfigPortGroupsPage::GetGroupsOfPort(int port) const
{
    return m_groups.GetGroupsOfPort(port, VoicePortCount());
}

QList<QStringList> CConfigPortGroupsPage::GroupsByPort() const
{
    return m_groups.GroupIdsByPort(VoicePortCount());
}

bool CConfigPortGroupsPage::OnInitDialog()
{
    CConfigPropPage::OnInitDialog();
    // Row 0 is the header row; columns are numbered from 1.
    m_grid->SetRow(0);
    m_grid->SetCol(IdColumn);
    m_grid->SetText(QStringLiteral("Group ID"));
    m_grid->SetCol(PortsColumn);
    m_grid->SetText(QStringLiteral("Group of Voice Ports"));
    if (HasLimit()) {
        m_grid->SetCol(LimitColumn);
        m_grid->SetText(QStringLiteral("Group Limit [%]"));
    }
    m_grid->SetColWidth(IdColumn, 18);
    m_grid->SetColWidth(PortsColumn, 30);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // This is set before fillGrid, so any later LoadFromDepot refills the grid directly.
    m_initialised = true;
    fillGrid();
    return true;
}

bool CConfigPortGroupsPage::OnCommand(int id)
{
    if (id == IDC_GROUPS_ADD) {
        addGroup();
        return true;
    }
    if (id == IDC_GROUPS_REMOVE) {
        removeGroup();
        return true;
    }
    return CConfigPropPage::OnCommand(id);
}

QString CConfigPortGroupsPage::cellText(int col, int row) const
{
    // As a side effect, the grid's current cell moves to (col, row). idChanged relies on this when
    // it calls SetText right after reading.
    m_grid->SetCol(col);
    m_grid->SetRow(row);
    return m_grid->GetText();
}

QString CConfigPortGroupsPage::joinedChoices(const CPortGroupList &groups, int voicePortCount)
{
    return groups.PortListChoices(voicePortCount).join(QLatin1Char('\t'));
}

void CConfigPortGroupsPage::fillGrid()
{
    m_grid->SetMaxRowsForFill(m_groups.Count());
    // Each row offers the same port choices, made when the records changed.
    const QString choices = m_choices;
    FillGridInSlices(
        m_grid, m_groups.Count(),
        [this, choices](int row) {
            // Records are 0-based and grid rows 1-based: row 1 shows m_groups.At(0).
            const PortGroupRecord &group = m_groups.At(row - 1);
            const bool reserved = IsReservedGroup(group);
            m_grid->SetRow(row);
            m_grid->SetCol(IdColumn);
            m_grid->SetText(shownText(group, IdColumn));
            // Each cell of a reserved group is locked, for example Q1 on the notification page.
            m_grid->SetLock(reserved);
            m_grid->SetCol(PortsColumn);
            m_grid->SetCellType(CSpreadSheet::CellTypeEditComboBox);
            m_grid->SetText(shownText(group, PortsColumn));
            m_grid->SetLock(reserved);
            m_grid->SetTypeComboBoxList(choices);
            if (HasLimit()) {
                m_grid->SetCol(LimitColumn);
                m_grid->SetText(shownText(group, LimitColumn));
                m_grid->SetLock(reserved);
            }
        },
        [this] { updateRemoveButton(); });
}

void CConfigPortGroupsPage::updateChoices()
{
    // A ports change alters the choices, so they are rebuilt and set again on the ports cell of
    // every row. The column is set once; only the row moves.
    m_choices = joinedChoices(m_groups, VoicePortCount());
    m_grid->SetCol(PortsColumn);
    for (int row = 1; row <= m_groups.Count(); ++row) {
        m_grid->SetRow(row);
        m_grid->SetTypeComboBoxList(m_choices);
    }
}

void CConfigPortGroupsPage::updateRemoveButton()
{
    const bool current = m_currentRow >= 1 && m_currentRow <= m_groups.Count();
    // Remove is enabled only for a current row that is a real, unreserved group. Add is disabled
    // while the variable's list is unreadable.
    m_remove->setEnabled(current && !IsReservedGroup(m_groups.At(m_currentRow - 1)));
    m_add->setEnabled(!IsListUnreadable());
}

QString CConfigPortGroupsPage::VariableName() const
{
    // The Notification kind maps to `jobq`; every other kind maps to `statistical_groups`.
    return m_groups.GetKind() == CPortGroupList::Notification ? QStringLiteral("jobq")
                                                               : QStringLiteral("statistical_groups");
}

void CConfigPortGroupsPage::refuseUnreadable(int col, int row)
{
    const PortGroupRecord &group = m_groups.At(row - 1);
    // A whole-list problem gets the list message. Otherwise the group's own server entry is
    // quoted. Either way the cell gets back what shownText gives.
    if (IsListUnreadable())
        TellListUnreadable();
    else
        AfxMessageBox(UnreadableValueMessage(entryName(row), *group.serverEntry), MB_OK | MB_ICONEXCLAMATION);
    putBack(col, row, shownText(group, col));
}

QString CConfigPortGroupsPage::TryAnotherId()
{
    return QStringLiteral(" Try to enter another ID after closing this message box.");
}

QString CConfigPortGroupsPage::entryName(int row) const
{
    // For example, row 3 on the notification page is named "jobq entry 3".
    return QStringLiteral("%1 entry %2").arg(VariableName()).arg(row);
}

QString CConfigPortGroupsPage::shownText(const PortGroupRecord &group, int col)
{
    // A group whose entry is no list shows that entry, marked unreadable,
    // in its ID column: no ports or limit the server does not hold.
    if (!CPortGroupList::IsReadable(group))
        return col == IdColumn ? UnreadableCellText(*group.serverEntry) : QString();
    if (col == IdColumn)
        return group.id;
    // Any column other than IdColumn and PortsColumn shows the limit.
    return col == PortsColumn ? CPortGroupList::ShownPorts(group) : CPortGroupList::ShownLimit(group);
}

void CConfigPortGroupsPage::setCellText(int col, int row, const QString &text)
{
    m_grid->SetCol(col);
    m_grid->SetRow(row);
    m_grid->SetText(text);
}

void CConfigPortGroupsPage::putBack(int col, int row, const QString &text)
{
    setCellText(col, row, text);
    // This flag makes leavingCell cancel the very next leave once, so the cursor stays on the
    // refused cell.
    m_returnToCell = true;
    moveCursor(col, row);
}

void CConfigPortGroupsPage::moveCursor(int col, int row)
{
    m_grid->SetCol(col);
    m_grid->SetRow(row);
    m_grid->SetAction(CSpreadSheet::ActionActiveCell);
    m_grid->setFocus();
}

void CConfigPortGroupsPage::cellChanged(int col, int row)
{
    // Changes on header row 0 or past the last record are ignored.
    if (row < 1 || row > m_groups.Count())
        return;
    m_currentRow = row;
    // While the list or this group is unreadable, no edit is taken and the cell is restored.
    if (IsListUnreadable() || !CPortGroupList::IsReadable(m_groups.At(row - 1)))
        return refuseUnreadable(col, row);
    // Only the edited cell changes: ports and limits the server holds
    // outside the page's limits stay as they are until they are edited.
    if (col == IdColumn)
        idChanged(row);
    else if (col == PortsColumn)
        portsChanged(row);
    else if (col == LimitColumn && HasLimit())
        limitChanged(row);
    SetModified(true);
    updateRemoveButton();
}

bool CConfigPortGroupsPage::idChanged(int row)
{
    QString id = cellText(IdColumn, row);
    // The spaces-to-underscores version is written back into the cell cellText just selected. For
    // example, "Sales team" becomes "Sales_team".
    id.replace(QLatin1Char(' '), QLatin1Char('_'));
    m_grid->SetText(id);
    const QString refusal = RefuseId(id, row);
    if (!refusal.isEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        // A refused ID is replaced in the cell by the stored one.
        putBack(IdColumn, row, m_groups.At(row - 1).id);
        return false;
    }
    m_groups.SetId(row - 1, id);
    groupsChanged();
    return true;
}

bool CConfigPortGroupsPage::portsChanged(int row)
{
    const QString typed = cellText(PortsColumn, row);
    QList<int> ports;
    // The typed list is parsed against the current port count. On failure the cell gets back the
    // group's stored ports.
    if (!CPortGroupList::ParseVoicePortList(typed, VoicePortCount(), ports)) {
        AfxMessageBox(portListRefusal(typed), MB_OK | MB_ICONEXCLAMATION);
        putBack(PortsColumn, row, CPortGroupList::ShownPorts(m_groups.At(row - 1)));
        return false;
    }
    m_groups.SetPorts(row - 1, ports);
    // An accepted list is shown again as FormatPortRanges formats it, not as typed.
    m_grid->SetText(CPortGroupList::FormatPortRanges(ports));
    // New ports change the offered choices and the groups of each port, so both the choices and
    // the Voice Ports page are refreshed.
    updateChoices();
    groupsChanged();
    return true;
}

bool CConfigPortGroupsPage::limitChanged(int row)
{
    const QString typed = cellText(LimitColumn, row);
    int limit = 0;
    if (!CPortGroupList::ParseLimit(typed, limit)) {
        AfxMessageBox(limitRefusal(typed), MB_OK | MB_ICONEXCLAMATION);
        putBack(LimitColumn, row, CPortGroupList::ShownLimit(m_groups.At(row - 1)));
        return false;
    }
    // A limit change refreshes neither the choices nor the Voice Ports page.
    m_groups.SetLimit(row - 1, limit);
    m_grid->SetText(QString::number(limit));
    return true;
}

void CConfigPortGroupsPage::leavingCell(int col, int row, int newCol, int newRow, bool *cancel)
{
    // The first leave after putBack is cancelled and the flag is cleared, so the next leave goes
    // through as normal.
    if (m_returnToCell) {
        m_returnToCell = false;
        *cancel = true;
        return;
    }
    // A subclass may hold the cursor in place, for example on the notification page's empty ID.
    if (RefuseLeaving(col, row)) {
        *cancel = true;
        return;
    }
    // Moving onto header row 0 keeps the current row.
    if (newRow > 0)
        m_currentRow = newRow;
    Q_UNUSED(newCol);
    updateRemoveButton();
}

void CConfigPortGroupsPage::removeGroup()
{
    if (m_currentRow < 1 || m_currentRow > m_groups.Count())
        return;
    if (IsListUnreadable())
        return TellListUnreadable();
    const PortGroupRecord &group = m_groups.At(m_currentRow - 1);
    if (IsReservedGroup(group))
        return;
    // Any answer but Yes keeps the group.
    if (AfxMessageBox(RemoveQuestion(group.id), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_groups.RemoveAt(m_currentRow - 1);
    // RowAfterRemoval gets the old row number. The choices are rebuilt before fillGrid because
    // fillGrid copies m_choices.
    m_currentRow = RowAfterRemoval(m_currentRow);
    m_choices = joinedChoices(m_groups, VoicePortCount());
    fillGrid();
    SetModified(true);
    groupsChanged();
    // A current row of 0 (no groups left) leaves the cursor alone.
    if (m_currentRow >= 1)
        moveCursor(IdColumn, m_currentRow);
}

void CConfigPortGroupsPage::addGroup()
{
    if (IsListUnreadable())
        return TellListUnreadable();
    QString id;
    if (!AskNewId(id))
        return;
    PortGroupRecord group;
    group.id = id;
    // A new group holds every port from 1 to VoicePortCount(). For example, a count of 4 gives
    // ports 1, 2, 3, 4; a count of 0 gives none.
    for (int port = 1; port <= VoicePortCount(); ++port)
        group.ports << port;
    m_groups.Append(group);
    // The new group is appended, so its row is the last one.
    m_currentRow = m_groups.Count();
    // The choices must be rebuilt before fillGrid, which copies m_choices.
    m_choices = joinedChoices(m_groups, VoicePortCount());
    fillGrid();
    moveCursor(NewGroupColumn(), m_currentRow);
    SetModified(true);
    groupsChanged();
}

void CConfigPortGroupsPage::groupsChanged()
{
    // The page may have no sheet, and the sheet may have no Voice Ports page; then nothing is
    // refreshed.
    if (Sheet())
        if (auto *voicePorts = Sheet()->FindPage<CVoicePortsPpg>())
            voicePorts->RefreshGrid();
}
