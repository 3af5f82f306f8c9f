// See configserialportspropage.h.
#include "admin/config/window/configserialportspropage.h"

#include "admin/config/depot/configdepot.h"
#include "admin/config/window/configintegrationpropage.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/res/adminstrings.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/mfc/valuefield.h"
#include "platform/msgbox/messagesofonekind.h"
#include "platform/msgbox/msgbox.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// The position of each label is the assignment value stored in a record: indexOf turns a chosen
// label into that value and value() turns it back. So this order must follow SerialPortRecord's
// Available, SmdiPort and Resource values.
const QStringList kAssignments{"Available", "SMDI Port", "Resource"};
// One label per entry, stacked in a single column beside the phone field. The labels stay greyed
// except while the phone edit has focus (see WindowProc).
const char *const kExamples[] = {"Phone Number Examples:",
                                 "Internal:",
                                 "1234",
                                 "Local: 9 = Get Outside Line",
                                 "9555-1234 or 9555.1234 or 95551234",
                                 "Use Telephony Settings:",
                                 "+Country code (Area code) Local",
                                 "+1 (949) 555-1234",
                                 "Dial As Shown:",
                                 "+1 (949) 555.1234",
                                 "+1 (949) 5551234"};

// Compares only the four setting indexes; the name, assignment, group and phone number are left to
// the caller.
bool settingsDiffer(const SerialPortRecord &a, const SerialPortRecord &b)
{
    return a.baudIndex != b.baudIndex || a.dataBitsIndex != b.dataBitsIndex ||
           a.parityIndex != b.parityIndex || a.stopBitsIndex != b.stopBitsIndex;
}

// What of the port's changes stays unwritten, and why: a resource keeps its
// settings and phone number, the SMDI port of a group its settings (in the
// group), nothing else keeps either.
QString unstoredChange(const SerialPortRecord &port, const SerialPortRecord &loaded)
{
    // The cases are tried in order. For example, an SMDI port of group Alpha whose baud rate
    // changed but whose phone did not passes all three tests and yields an empty note, since its
    // group keeps the settings.
    const bool settings = settingsDiffer(port, loaded);
    const bool phone = port.phoneNumber != loaded.phoneNumber;
    if (port.assignment == SerialPortRecord::Available && (settings || phone))
        return QStringLiteral("Serial Port '%1': the settings you changed, because an Available port keeps "
                              "none. Assign it as an SMDI Port or a Resource to keep them.")
            .arg(port.name);
    // An SMDI port with no group has nowhere to keep anything, so a settings change alone is
    // reported.
    if (port.assignment == SerialPortRecord::SmdiPort && port.groupName.isEmpty() && (settings || phone))
        return QStringLiteral("Serial Port '%1': the settings you changed, because an SMDI Port keeps them "
                              "only with its Telephone System. Choose its Telephone System to keep them.")
            .arg(port.name);
    // Here the SMDI port has a group, so only a phone change is lost. A Resource falls through to
    // the empty note.
    if (port.assignment == SerialPortRecord::SmdiPort && phone)
        return QStringLiteral("Serial Port '%1': the Target Phone Number, because only a Resource keeps one.")
            .arg(port.name);
    return QString();
}

// Why a setting the server holds outside the page's choices is not changed.
QString unreadableSetting(const SerialPortRecord &port, int setting)
{
    // Indexed by setting 0 to 3, the same order as the settings grid rows minus BaudRow.
    // settingChanged checks the range before calling.
    static const char *const names[] = {"Baud Rate", "Data Bits", "Parity", "Stop Bits"};
    return QStringLiteral("The %1 of Serial Port '%2' is '%3', which is not one of the values this page offers, so "
                          "it cannot be read or changed here. It is kept as the server holds it.")
        .arg(QLatin1String(names[setting]), port.name, port.settingTexts.value(setting));
}

} // namespace

CConfigSerialPortsPropPage::CConfigSerialPortsPropPage()
    : CConfigPropPage(IDD, QStringLiteral("Serial Ports"), CConfigPropSheet::ID_CONFIG_SERIAL_PORTS)
{
    // SetDlgCtrlID returns the widget, so the pointer and its control ID are set in one step.
    m_portsGrid = SetDlgCtrlID(new CSpreadSheetEx(3, this), IDC_SERIAL_PORTS_GRID);
    m_portsGrid->setMinimumSize(420, 260);
    auto *frame = new QGroupBox(QStringLiteral("Serial Port Default Settings"), this);
    m_settingsGrid = SetDlgCtrlID(new CSpreadSheetEx(2, frame), IDC_SERIAL_SETTINGS_GRID);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_settingsGrid);

    m_phone = SetDlgCtrlID(new QLineEdit(this), IDC_SERIAL_PHONE);
    // The limit holds for typing only; showCurrentPort shows a longer stored number whole.
    ValueField::LimitTyped(m_phone, SerialPortRecord::MaxPhoneNumberLength);
    auto *phoneRow = new QFormLayout;
    phoneRow->addRow(QStringLiteral("Target Phone Number :"), m_phone);
    auto *examples = new QGridLayout;
    int line = 0;
    // Each label is kept in m_examples so that setExamplesEnabled can grey or ungrey them all
    // together.
    for (const char *text : kExamples) {
        auto *label = new QLabel(QString::fromUtf8(text), this);
        m_examples << label;
        examples->addWidget(label, line++, 0);
    }
    auto *right = new QVBoxLayout;
    right->addWidget(frame);
    right->addLayout(phoneRow);
    right->addLayout(examples);
    right->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    // Stretch factors 3 and 2 give the ports grid three fifths of the width.
    layout->addWidget(m_portsGrid, 3);
    layout->addLayout(right, 2);
    setExamplesEnabled(false);

    // The name column is locked, so only the assignment and group columns can raise a Change worth
    // handling.
    connect(m_portsGrid, &CSpreadSheet::Change, this, [this](int col, int row) {
        if (col == AssignmentColumn)
            assignmentChanged(row);
        else if (col == GroupColumn)
            groupNameChanged(row);
    });
    // Click and LeaveCell both lead to choosePort, so the settings panel follows the row whether
    // it is chosen by mouse or by keyboard. choosePort ignores the row already shown.
    connect(m_portsGrid, &CSpreadSheet::Click, this, [this](int, int row) { choosePort(row); });
    connect(m_portsGrid, &CSpreadSheet::LeaveCell, this,
            [this](int, int, int, int newRow, bool *) { choosePort(newRow); });
    // Column 1 holds the locked labels; only column 2, the combo boxes, can change a setting.
    connect(m_settingsGrid, &CSpreadSheet::Change, this, [this](int col, int row) {
        if (col == 2)
            settingChanged(row);
    });
}

// Every caller tests the result for null before using it.
CConfigIntegrationPropPage *CConfigSerialPortsPropPage::integrationPage() const
{
    return FindPeer<CConfigIntegrationPropPage>();
}

// The lambda captures copies of the three depot fields, so the work never reads the depot while it
// runs.
CConfigSerialPortsPropPage::DepotPorts CConfigSerialPortsPropPage::ReadDepotPorts(const CConfigDepot &depot)
{
    // Every integration group may name a port: a server may list many
    // thousands.
    return MadeOffInterface<DepotPorts>(tr("serial ports"), [groups = depot.m_groups, names = depot.m_serialPortNames,
                                                             assignment = depot.m_serialPortAssignment] {
        QList<SmdiGroupLink> links;
        // One link per group, reserved up front because the list can be very long.
        links.reserve(groups.size());
        for (const ConfigGroupRecord &group : groups)
            links << SmdiGroupLink{group[0], group[2], group[8]};
        DepotPorts made;
        // Load fills the ports and appends any conflicts it finds to made.conflicts.
        made.ports.Load(names, links, assignment, made.conflicts);
        return made;
    });
}

CConfigSerialPortsPropPage::~CConfigSerialPortsPropPage()
{
    COffInterfaceWork::Release(std::move(m_eligibleGroups));
}

void CConfigSerialPortsPropPage::TellConflicts(const QStringList &conflicts)
{
    AfxMessageBoxFirstOf(conflicts, MB_OK | MB_ICONEXCLAMATION);
}

void CConfigSerialPortsPropPage::LoadFromDepot()
{
    DepotPorts read = ReadDepotPorts(*Depot());
    // The unreadable list is taken before the snapshot below, and the snapshot comes before
    // anything can change m_ports. UnstoredChanges relies on that snapshot.
    m_ports = std::move(read.ports);
    SetUnreadableList(m_ports.UnreadableName(), m_ports.UnreadableValue());
    m_loadedPorts = m_ports;
    TellConflicts(read.conflicts);
    // m_currentRow is a 1-based grid row; 0 means no port is chosen.
    m_currentRow = m_ports.Count() > 0 ? 1 : 0;
    SetModified(false);
    // Before OnInitDialog the grids have no headings or combo lists. OnInitDialog calls showPorts
    // itself.
    if (m_initialised)
        showPorts();
    if (auto *integration = integrationPage())
        integration->SetAvailablePorts(m_ports.AvailablePorts());
}

void CConfigSerialPortsPropPage::SaveToDepot()
{
    // Until OnInitDialog has run, the depot is left as it is and the modified flag is not cleared.
    if (!m_initialised)
        return;
    // Only the assignment variable is written; SMDI links are held by the integration groups.
    Depot()->m_serialPortAssignment = m_ports.SaveResources();
    SetModified(false);
}

QStringList CConfigSerialPortsPropPage::UnstoredChanges() const
{
    QStringList notes;
    if (!m_initialised)
        return notes;
    // Each port is matched to its loaded record by name. A port absent from the loaded list is
    // compared with a default record, so any settings or phone number it holds count as changed.
    for (int i = 0; i < m_ports.Count(); ++i) {
        const SerialPortRecord &port = m_ports.At(i);
        const int loaded = m_loadedPorts.IndexOf(port.name);
        const QString note = unstoredChange(port, loaded < 0 ? SerialPortRecord{} : m_loadedPorts.At(loaded));
        if (!note.isEmpty())
            notes << note;
    }
    return notes;
}

bool CConfigSerialPortsPropPage::OnInitDialog()
{
    CConfigPropPage::OnInitDialog();
    const QStringList headings{"Port Name", "Assigned As", "Telephone System\nor Resource Name"};
    m_portsGrid->SetRow(0);
    for (int col = 1; col <= 3; ++col) {
        m_portsGrid->SetCol(col);
        m_portsGrid->SetText(headings.at(col - 1));
    }
    // The third heading runs over two lines, so the header is given twice its single-line height.
    m_portsGrid->horizontalHeader()->setMinimumHeight(2 *
                                                      m_portsGrid->horizontalHeader()->sizeHint().height());
    m_portsGrid->SetColWidth(NameColumn, 12);
    m_portsGrid->SetColWidth(AssignmentColumn, 14);
    m_portsGrid->SetColWidth(GroupColumn, 22);
    m_portsGrid->horizontalHeader()->setStretchLastSection(true);

    using namespace SerialSettings;
    const QStringList labels{"Baud Rate ", "Data Bits ", "Parity ", "Stop Bits "};
    // The order of these lists must match the rows from BaudRow to StopBitsRow; row 1 takes
    // lists[0].
    const QStringList lists[] = {BaudRates(), DataBits(), ParityLabels(), StopBitLabels()};
    m_settingsGrid->SetMaxRows(4);
    m_settingsGrid->horizontalHeader()->hide();
    m_settingsGrid->verticalHeader()->hide();
    m_settingsGrid->horizontalHeader()->setStretchLastSection(true);
    for (int row = BaudRow; row <= StopBitsRow; ++row) {
        m_settingsGrid->SetRow(row);
        m_settingsGrid->SetCol(1);
        m_settingsGrid->SetText(labels.at(row - 1));
        // The label cell is locked so that only column 2 can be edited.
        m_settingsGrid->SetLock(true);
        m_settingsGrid->SetCol(2);
        m_settingsGrid->SetCellType(CSpreadSheet::CellTypeComboBox);
        // Combo items are passed as one tab-separated string.
        m_settingsGrid->SetTypeComboBoxList(lists[row - 1].join(QLatin1Char('\t')));
    }
    m_settingsGrid->SetColWidth(1, 12);
    m_settingsGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid's height is the total height of its four rows plus the frame on both sides, so
    // every row shows with no scroll bar.
    m_settingsGrid->setFixedHeight(m_settingsGrid->verticalHeader()->length() +
                                   2 * m_settingsGrid->frameWidth());
    // Set before showPorts so that later loads and refreshes also fill the grids.
    m_initialised = true;
    showPorts();
    return true;
}

void CConfigSerialPortsPropPage::showPorts()
{
    // A list, an entry or a group's port that cannot be read may name any
    // port: every port readable is shown, and none is edited.
    const bool editable = m_ports.Count() > 0 && !IsListUnreadable();
    m_portsGrid->setEnabled(editable);
    m_settingsGrid->setEnabled(editable);
    m_phone->setEnabled(editable);
    // With no ports the grid is emptied rather than filled.
    if (m_ports.Count() == 0)
        m_portsGrid->SetMaxRows(0);
    else
        fillPortsGrid();
}

// This moves the grid's current cell, so any code that writes a cell afterwards must set the
// column and row again.
QString CConfigSerialPortsPropPage::gridText(CSpreadSheetEx *grid, int col, int row) const
{
    grid->SetCol(col);
    grid->SetRow(row);
    return grid->GetText();
}

void CConfigSerialPortsPropPage::setGridText(CSpreadSheetEx *grid, int col, int row, const QString &text)
{
    grid->SetCol(col);
    grid->SetRow(row);
    grid->SetText(text);
}

void CConfigSerialPortsPropPage::fillPortsGrid()
{
    // The three combo lists are joined once and captured by value, not rebuilt for each row.
    const QString resources = m_ports.ResourceNames().join(QLatin1Char('\t'));
    const QString groups = m_eligibleGroups.join(QLatin1Char('\t'));
    const QString assignments = kAssignments.join(QLatin1Char('\t'));
    m_portsGrid->SetMaxRowsForFill(m_ports.Count());
    FillGridInSlices(
        m_portsGrid, m_ports.Count(),
        [this, resources, groups, assignments](int row) {
            // Grid rows are 1-based and records 0-based: row 1 shows record 0.
            const SerialPortRecord &port = m_ports.At(row - 1);
            setGridText(m_portsGrid, NameColumn, row, port.name);
            m_portsGrid->SetLock(true);
            m_portsGrid->SetCol(AssignmentColumn);
            m_portsGrid->SetCellType(CSpreadSheet::CellTypeComboBox);
            m_portsGrid->SetTypeComboBoxList(assignments);
            // value() yields an empty text if the assignment is outside the list.
            m_portsGrid->SetText(kAssignments.value(port.assignment));
            m_portsGrid->SetCol(GroupColumn);
            m_portsGrid->SetCellType(CSpreadSheet::CellTypeEditComboBox);
            // A Resource row offers the resource names, and every other row offers the groups that
            // may take an SMDI port.
            m_portsGrid->SetTypeComboBoxList(port.assignment == SerialPortRecord::Resource ? resources
                                                                                           : groups);
            m_portsGrid->SetText(port.groupName);
            // An Available port has no group or resource name, so its cell is locked.
            m_portsGrid->SetLock(port.assignment == SerialPortRecord::Available);
        },
        [this] { showCurrentPort(); });
}

void CConfigSerialPortsPropPage::RefreshPortsGrid()
{
    if (m_initialised && m_ports.Count() > 0)
        fillPortsGrid();
    if (auto *integration = integrationPage())
        integration->SetAvailablePorts(m_ports.AvailablePorts());
}

void CConfigSerialPortsPropPage::showCurrentPort()
{
    // With no ports m_currentRow is 0, so nothing is shown.
    if (m_currentRow < 1 || m_currentRow > m_ports.Count())
        return;
    // While m_showing is set, settingChanged and the phone EN_CHANGE ignore the signals that these
    // writes raise; the rollback clears the flag on every return.
    const QScopedValueRollback guard(m_showing, true);
    const SerialPortRecord &port = m_ports.At(m_currentRow - 1);
    for (int row = BaudRow; row <= StopBitsRow; ++row) {
        // For example, ParityRow (3) gives setting 2.
        const int setting = row - BaudRow;
        m_settingsGrid->SetCol(2);
        m_settingsGrid->SetRow(row);
        // A value the server holds outside the list cannot be selected, so its text is written
        // into the cell instead.
        if (port.IsSettingReadable(setting))
            m_settingsGrid->SetTypeComboBoxCurSel(port.SettingIndex(setting));
        else
            m_settingsGrid->SetText(UnreadableCellText(port.settingTexts.at(setting)));
    }
    // The limit holds for typing: a longer number the server holds shows whole.
    ValueField::Show(m_phone, port.phoneNumber);
}

void CConfigSerialPortsPropPage::choosePort(int row)
{
    // Choosing the row already shown would only rewrite the same values, so it returns early.
    if (row < 1 || row > m_ports.Count() || row == m_currentRow)
        return;
    m_currentRow = row;
    showCurrentPort();
}

bool CConfigSerialPortsPropPage::confirmReassign(const SerialPortRecord &port)
{
    const QString question =
        QStringLiteral(
            "Serial Port '%1' is assigned to be connected to the SMDI port of the Telephone System '%2'. "
            "If you reassign '%1', it will remove its reference from the Telephone System '%2' "
            "configuration.\n\nDo you want to reassign '%1'?")
            .arg(port.name, port.groupName);
    // Only Yes returns true; No or closing the box keeps the assignment.
    return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CConfigSerialPortsPropPage::releaseFromGroup(const SerialPortRecord &port)
{
    if (auto *integration = integrationPage()) {
        const int group = integration->FindGroupByName(port.groupName);
        // If no group by that name is found, nothing is released.
        if (group >= 0)
            integration->ReleaseSmdiPort(group);
    }
}

void CConfigSerialPortsPropPage::assignmentChanged(int row)
{
    if (row < 1 || row > m_ports.Count())
        return;
    m_currentRow = row;
    SerialPortRecord &port = m_ports.At(row - 1);
    // Text that matches no label gives -1.
    const int chosen = int(kAssignments.indexOf(gridText(m_portsGrid, AssignmentColumn, row)));
    // Unknown or unchanged text is replaced by the record's own label, so the cell never shows
    // something the record does not hold.
    if (chosen < 0 || chosen == port.assignment) {
        setGridText(m_portsGrid, AssignmentColumn, row, kAssignments.value(port.assignment));
        return;
    }
    // An SMDI port tied to a group is first released from that group, and only after a Yes.
    if (port.assignment == SerialPortRecord::SmdiPort && !port.groupName.isEmpty()) {
        if (!confirmReassign(port)) {
            setGridText(m_portsGrid, AssignmentColumn, row, kAssignments.value(port.assignment));
            return;
        }
        releaseFromGroup(port);
    }
    m_ports.At(row - 1).assignment = chosen;
    // Any reassignment drops the old name: a Resource made Available loses its resource name.
    m_ports.At(row - 1).groupName.clear();
    SetModified(true);
    // The refresh gives the group cell its new list and lock, and sends the integration page the
    // new set of available ports.
    RefreshPortsGrid();
}

void CConfigSerialPortsPropPage::groupNameChanged(int row)
{
    if (row < 1 || row > m_ports.Count())
        return;
    m_currentRow = row;
    QString name = gridText(m_portsGrid, GroupColumn, row);
    // Spaces become underscores; for example, "Front Desk" is stored as "Front_Desk".
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    SerialPortRecord &port = m_ports.At(row - 1);
    // A resource name is taken as typed, with no lookup.
    if (port.assignment == SerialPortRecord::Resource) {
        port.groupName = name;
        SetModified(true);
        RefreshPortsGrid();
        return;
    }
    // Available ports take no name, and an unchanged name needs no work; either way the cell is
    // reset.
    if (port.assignment != SerialPortRecord::SmdiPort || name == port.groupName) {
        setGridText(m_portsGrid, GroupColumn, row, port.groupName);
        return;
    }
    // Moving an SMDI port to another group first frees it from the old one, after a Yes.
    if (!port.groupName.isEmpty()) {
        if (!confirmReassign(port)) {
            setGridText(m_portsGrid, GroupColumn, row, port.groupName);
            return;
        }
        releaseFromGroup(port);
        m_ports.At(row - 1).groupName.clear();
    }
    CConfigIntegrationPropPage *integration = integrationPage();
    const int group = integration ? integration->FindGroupByName(name) : -1;
    int baud = 0, bits = 0, parity = 0, stop = 0;
    SerialPortRecord &taken = m_ports.At(row - 1);
    // AssignSmdiPort fills the four indexes by reference with the group's settings, which the port
    // then takes. An unknown group, or a refusal, leaves the port as an SMDI port with no group.
    if (group >= 0 && integration->AssignSmdiPort(group, taken.name, baud, bits, parity, stop)) {
        taken.groupName = name;
        taken.baudIndex = baud;
        taken.dataBitsIndex = bits;
        taken.parityIndex = parity;
        taken.stopBitsIndex = stop;
    } else {
        taken.groupName.clear();
    }
    SetModified(true);
    RefreshPortsGrid();
}

void CConfigSerialPortsPropPage::settingChanged(int row)
{
    // Writes made by showCurrentPort raise Change too; m_showing tells them apart from the user's
    // edits.
    if (m_showing || m_currentRow < 1 || m_currentRow > m_ports.Count())
        return;
    using namespace SerialSettings;
    SerialPortRecord &port = m_ports.At(m_currentRow - 1);
    const int setting = row - BaudRow;
    if (setting < 0 || setting >= SerialPortRecord::SettingCount)
        return;
    // A value outside the list cannot be changed: after the message, showCurrentPort writes the
    // server's text back over the choice.
    if (!port.IsSettingReadable(setting)) {
        AfxMessageBox(unreadableSetting(port, setting), MB_OK | MB_ICONEXCLAMATION);
        showCurrentPort();
        return;
    }
    const QString text = gridText(m_settingsGrid, 2, row);
    const QStringList *const labels[] = {&BaudRates(), &DataBits(), &ParityLabels(), &StopBitLabels()};
    // The cell text is looked up in that setting's list, and the current index is passed to Lookup
    // as well.
    port.SetSettingIndex(setting, Lookup(*labels[setting], text, port.SettingIndex(setting)));
    // The group holds an SMDI port's settings, so they are copied into the group too. If no group
    // by that name is found, only the record changes.
    if (port.assignment == SerialPortRecord::SmdiPort)
        if (auto *integration = integrationPage()) {
            const int group = integration->FindGroupByName(port.groupName);
            if (group >= 0)
                integration->SetGroupSerialSettings(group, port.baudIndex, port.dataBitsIndex,
                                                    port.parityIndex, port.stopBitsIndex);
        }
    SetModified(true);
}

void CConfigSerialPortsPropPage::setExamplesEnabled(bool enabled)
{
    for (QLabel *label : std::as_const(m_examples))
        label->setEnabled(enabled);
}

LRESULT CConfigSerialPortsPropPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The phone edit's commands arrive here rather than through a Qt signal.
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_SERIAL_PHONE) {
        switch (HIWORD(wParam)) {
        case EN_CHANGE:
            // EN_CHANGE also fires when showCurrentPort shows a number, and m_showing keeps that
            // from marking the page modified.
            if (!m_showing && m_currentRow >= 1 && m_currentRow <= m_ports.Count()) {
                m_ports.At(m_currentRow - 1).phoneNumber = ValueField::Value(m_phone);
                SetModified(true);
            }
            break;
        case EN_SETFOCUS:
            setExamplesEnabled(true);
            break;
        case EN_KILLFOCUS:
            setExamplesEnabled(false);
            break;
        default:
            break;
        }
    }
    // Every message, handled or not, goes on to the base page.
    return CConfigPropPage::WindowProc(message, wParam, lParam);
}

void CConfigSerialPortsPropPage::RenameSmdiGroup(const QString &portName, const QString &oldName,
                                                 const QString &newName)
{
    const int index = m_ports.IndexOf(portName);
    if (index < 0)
        return;
    SerialPortRecord &port = m_ports.At(index);
    // The rename applies only while the port is still the SMDI port of the old name.
    if (port.assignment != SerialPortRecord::SmdiPort || port.groupName != oldName)
        return;
    port.groupName = newName;
    RefreshPortsGrid();
}

void CConfigSerialPortsPropPage::ReleasePort(const QString &portName)
{
    const int index = m_ports.IndexOf(portName);
    if (index < 0)
        return;
    m_ports.At(index).assignment = SerialPortRecord::Available;
    m_ports.At(index).groupName.clear();
    SetModified(true);
}

void CConfigSerialPortsPropPage::TakePortForGroup(const QString &portName, const QString &group, int baud,
                                                  int bits, int parity, int stop)
{
    const int index = m_ports.IndexOf(portName);
    if (index < 0)
        return;
    SerialPortRecord &port = m_ports.At(index);
    port.assignment = SerialPortRecord::SmdiPort;
    port.groupName = group;
    port.baudIndex = baud;
    port.dataBitsIndex = bits;
    port.parityIndex = parity;
    port.stopBitsIndex = stop;
    // Only a Resource keeps a phone number, so taking the port for a group clears it.
    port.phoneNumber.clear();
    SetModified(true);
}

void CConfigSerialPortsPropPage::SetSmdiEligibleGroups(const QStringList &groups)
{
    // An equal list skips a refill, which on a large server can take a while.
    if (groups == m_eligibleGroups)
        return;
    m_eligibleGroups = groups;
    if (m_initialised && m_ports.Count() > 0)
        fillPortsGrid();
}
