// See configintegrationpropage.h. Six grids, each with labels in column 1
// and values in column 2: the group (name, switch type, integration type,
// line protocol), its patterns with the integration timeout, its SMDI serial
// port, its dial codes, transfer support and the T1 protocol.
#include "admin/config/window/configintegrationpropage.h"

#include "admin/config/depot/configdepot.h"
#include "admin/config/dialogs/addintegrationgroupdlg.h"
#include "admin/config/dialogs/switchtypedlg.h"
#include "admin/config/records/switchtypefile.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/config/window/configserialportspropage.h"
#include "admin/res/adminstrings.h"
#include "admin/session/offinterfacework.h"
#include "admin/session/zltexception.h"
#include "admin/tcl/tclentry.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/msgbox/msgbox.h"

#include <QGridLayout>
#include <QSet>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

// This is listed last in the switch type combo. Choosing it opens the save and delete dialog in
// switchTypeChanged instead of applying a switch type.
const QString kSwitchTypeCommand = QStringLiteral("<Create/Save/Delete Switch Type>");
// A group's integration type is stored as the index of its choice, as text: "0" for DTMF, "1" for
// SMDI, and so on. The combo's selection maps to it directly in both directions.
const QStringList kIntegrationTypes{"DTMF", "SMDI", "VLM Proprietary", "IP Integration"};
// The fourth choice: once group 1 has it, every other group has it too.
constexpr int kIpIntegration = 3;
// lineProtocolChanged stores these by combo index. displayCurrent maps back, and shows any other
// non-empty value except "None" as T1.
const QStringList kLineProtocols{"None", "T1", "ISDN"};
// This list is indexed by IntegrationValues::PatternKind, so a pattern's kind picks its label in
// column 1. patternsChanged reads the label back with indexOf, which gives -1 for a cell holding
// no listed kind.
const QStringList kPatternKinds{
    "Forward From Ring No Answer", "Forward From Busy", "Direct Call From Extension",
    "Direct Call From Trunk",      "Immediate Record",  "<Empty>"};
// Row r of the dial codes grid is labelled with entry r - 1 and shows dialCodes[r - 1]. The last
// two entries are labelled only while labelAddressRows shows them.
const char *const kDialCodeLabels[IntegrationGroupRecord::DialCodeCount] = {
    "Dial code to put a caller on transfer hold",
    "Dial code to use when there is no transfer dial tone",
    "Dial code to return to caller after Ring No Answer",
    "Dial code to return to caller after Busy",
    "Dial code to use after call screening reject",
    "Dial code to connect the caller to the extension",
    "PBX no dialtone",
    "Number of milliseconds to wait for dial tone detection",
    "Number of milliseconds delay after flash hook",
    "Which DTMF tone to listen to for answer detection",
    "Which DTMF tone to listen to for hangup detection",
    "What to dial AFTER dialing the user ID extension",
    "What to dial BEFORE dialing the user ID extension",
    "What to dial when the system first starts up",
    "What to dial when the system performs a shutdown",
    "What to dial when a port goes off-hook",
    "Number of minimum milliseconds to define CPM silence",
    "Number of minimum milliseconds to define CPM sound",
    "",
    "Message lamp ON",
    "Message lamp OFF",
    "Trunk access code",
    "Number of milliseconds to use for Flash time",
    "IP Address",
    "SNMP Community"};
// These rows are counted from 1: they are the last two dial code rows and hold dialCodes[23] and
// dialCodes[24].
constexpr int kIpAddressRow = 24;
constexpr int kSnmpRow = 25;
// Row 1 of the patterns grid holds the timeout. Rows 2 to 25 hold patterns 0 to 23 of the current
// list, with pattern i at row i + 2.
constexpr int kTimeoutRow = 1;
constexpr int kFirstPatternRow = 2;
constexpr int kLastPatternRow = 25;

IntegrationGroupRecord blankRecord()
{
    // Record 0 of m_records is never a group. Groups are therefore counted from 1, and m_current 0
    // means no group is shown.
    return IntegrationGroupRecord{};
}

bool isTypeWithAddress(const QString &type)
{
    // True for the third and fourth integration types, stored as "2" and "3".
    return type == QLatin1String("2") || type == QLatin1String("3");
}

} // namespace

CConfigIntegrationPropPage::CConfigIntegrationPropPage()
    : CConfigPropPage(IDD, QStringLiteral("Telephone System Integration"),
                      CConfigPropSheet::ID_CONFIG_INTEGRATION)
{
    // The blank record goes in first, so every index from 1 names a group even before the first
    // load.
    m_records.append(blankRecord());
    m_groupsGrid = SetDlgCtrlID(new CSpreadSheetEx(2, this), IDC_GROUPS_GRID);
    m_patternsGrid = SetDlgCtrlID(new CSpreadSheetEx(2, this), IDC_PATTERNS_GRID);
    m_serialGrid = SetDlgCtrlID(new CSpreadSheetEx(2, this), IDC_SERIAL_GRID);
    m_dialCodesGrid = SetDlgCtrlID(new CSpreadSheetEx(2, this), IDC_DIALCODES_GRID);
    m_transferGrid = SetDlgCtrlID(new CSpreadSheetEx(2, this), IDC_TRANSFER_GRID);
    m_t1Grid = SetDlgCtrlID(new CSpreadSheetEx(2, this), IDC_T1_GRID);
    m_addGroup = SetDlgCtrlID(new QPushButton(QStringLiteral("Add Group"), this), IDC_ADD_GROUP);
    m_deleteGroup = SetDlgCtrlID(new QPushButton(QStringLiteral("Delete Group"), this), IDC_DELETE_GROUP);
    auto *up = SetDlgCtrlID(new QPushButton(QStringLiteral("Up"), this), IDC_PATTERN_UP);
    auto *down = SetDlgCtrlID(new QPushButton(QStringLiteral("Down"), this), IDC_PATTERN_DOWN);
    up->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    down->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));

    // Small enough for the window to fit the main window's first size; the
    // grids scroll, and grow with the room they get.
    m_patternsGrid->setMinimumSize(300, 200);
    m_dialCodesGrid->setMinimumSize(360, 200);

    auto *groupButtons = new QVBoxLayout;
    groupButtons->addWidget(m_addGroup);
    groupButtons->addWidget(m_deleteGroup);
    groupButtons->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(m_groupsGrid, 1);
    top->addLayout(groupButtons);
    auto *move = new QVBoxLayout;
    move->addStretch(1);
    move->addWidget(new QLabel(QStringLiteral("Move"), this));
    move->addWidget(up);
    move->addWidget(down);
    move->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Integration Patterns"), this));
    left->addWidget(m_patternsGrid, 1);
    left->addWidget(m_serialGrid);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Integration Dial Codes:"), this));
    right->addWidget(m_dialCodesGrid, 1);
    right->addWidget(m_transferGrid);
    right->addWidget(m_t1Grid);
    auto *middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addLayout(move);
    middle->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);

    for (CSpreadSheetEx *grid :
         {m_groupsGrid, m_patternsGrid, m_serialGrid, m_dialCodesGrid, m_transferGrid, m_t1Grid}) {
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        // Column 1 holds the labels and column 2 the values; stretching the last column gives the
        // values all the room that is left.
        grid->horizontalHeader()->setStretchLastSection(true);
    }
    connect(m_groupsGrid, &CSpreadSheet::Change, this, &CConfigIntegrationPropPage::groupsChanged);
    connect(m_patternsGrid, &CSpreadSheet::Change, this, &CConfigIntegrationPropPage::patternsChanged);
    connect(m_serialGrid, &CSpreadSheet::Change, this, &CConfigIntegrationPropPage::serialChanged);
    connect(m_dialCodesGrid, &CSpreadSheet::Change, this, &CConfigIntegrationPropPage::dialCodeChanged);
    connect(m_transferGrid, &CSpreadSheet::Change, this, [this](int, int) {
        // Any text except "FALSE" counts as transfer support and is stored as 1.
        current().transferSupport = cell(m_transferGrid, 2, 1) == QLatin1String("FALSE") ? 0 : 1;
        SetModified(true);
    });
    connect(m_t1Grid, &CSpreadSheet::Change, this, [this](int, int) {
        // The T1 protocol is stored exactly as chosen from the T1 list.
        current().t1Protocol = cell(m_t1Grid, 2, 1);
        SetModified(true);
    });
    // Column 1 holds the labels: a click there goes to the value beside it
    // (on the patterns grid only for the timeout, whose label is no kind).
    for (CSpreadSheetEx *grid :
         {m_groupsGrid, m_patternsGrid, m_serialGrid, m_dialCodesGrid, m_transferGrid, m_t1Grid})
        connect(grid, &CSpreadSheet::Click, this, [this, grid](int col, int row) {
            if (col == 1 && row >= 1 && (grid != m_patternsGrid || row == kTimeoutRow))
                returnTo(grid, 2, row);
        });
    // This remembers the last pattern row clicked or moved to, which is the row Up and Down act
    // on. The timeout row and rows outside the patterns leave it unchanged.
    const auto patternRow = [this](int row) {
        if (row >= kFirstPatternRow && row <= kLastPatternRow)
            m_patternRow = row;
    };
    connect(m_patternsGrid, &CSpreadSheet::Click, this, [patternRow](int, int row) { patternRow(row); });
    connect(m_patternsGrid, &CSpreadSheet::LeaveCell, this,
            [patternRow](int, int, int, int newRow, bool *) { patternRow(newRow); });
}

CConfigIntegrationPropPage::~CConfigIntegrationPropPage()
{
    COffInterfaceWork::Release(std::move(m_records));
    COffInterfaceWork::Release(std::move(m_toldNames));
}

CConfigSerialPortsPropPage *CConfigIntegrationPropPage::serialPage() const
{
    // This may find no Serial Ports page, so every caller checks for null.
    return FindPeer<CConfigSerialPortsPropPage>();
}

std::array<QString, IntegrationGroupRecord::PatternCount> &CConfigIntegrationPropPage::currentPatterns()
{
    // DTMF ("0") or an unset type edits integrationPatterns; any other type edits smdiPatterns.
    // The result is a reference, so writes go straight into the current record.
    return current().integrationType == QLatin1String("0") || current().integrationType.isEmpty()
               ? current().integrationPatterns
               : current().smdiPatterns;
}

void CConfigIntegrationPropPage::setCell(CSpreadSheetEx *grid, int col, int row, const QString &text)
{
    // This moves the grid's current cell before writing. Callers that need a particular current
    // cell afterwards must set it again.
    grid->SetCol(col);
    grid->SetRow(row);
    grid->SetText(text);
}

QString CConfigIntegrationPropPage::cell(CSpreadSheetEx *grid, int col, int row) const
{
    // Although this method is const, it moves the grid's current cell just as setCell does.
    grid->SetCol(col);
    grid->SetRow(row);
    return grid->GetText();
}

// --- depot -----------------------------------------------------------------------

void CConfigIntegrationPropPage::LoadFromDepot()
{
    // A server may list many thousands of groups: their records, and the
    // list of their names that the group name cell offers, are made off
    // the interface thread.
    struct Read {
        QList<IntegrationGroupRecord> records;
        GroupLists lists;
        QString namesText;
        bool listReadable = true;
        // The groups' values that are no list, each named by its variable.
        QList<CUnreadable> unreadable;
    };
    // The lambda works on copies of the depot's groups and group list, so nothing it reads is
    // shared with the page while it runs.
    Read read = MadeOffInterface<Read>(tr("Telephone System Integration Groups"), [groups = Depot()->m_groups,
                                                                                  list = Depot()->m_groupList] {
        Read made;
        // This records whether the server's group list text splits as a list at all.
        made.listReadable = CTclList().Split(list.toUtf8()).IsReadable();
        made.records.reserve(groups.size() + 1);
        // The blank record comes first, so record i + 1 is the depot's group i.
        made.records.append(blankRecord());
        for (const ConfigGroupRecord &group : groups) {
            QStringList values;
            // Variables 1 to kGroupVariableCount of each group are collected; group[0] holds its
            // name.
            for (int k = 1; k <= kGroupVariableCount; ++k)
                values << group[size_t(k)];
            made.records.append(IntegrationValues::FromServerValues(group[0], values));
            // The depot holds a group for each name of the list, in its order.
            made.records.back().listIndex = int(made.records.size()) - 2;
            // Each unreadable value is a variable number counted from 1. Its text is split again
            // to say what cannot be read, under the variable's server name.
            for (const int value : made.records.back().unreadableValues)
                made.unreadable.append(CTclList()
                                           .SplitList(values.at(value - 1))
                                           .Unreadable()
                                           .In(CConfigDepot::GroupVariableName(group[0], value)));
        }
        // listsOf uses only the records it is given, so it can run here, off the interface thread.
        made.lists = listsOf(made.records);
        // The names are joined with tabs, the form in which the name combo takes its choices.
        made.namesText = made.lists.names.join(QLatin1Char('\t'));
        return made;
    });
    COffInterfaceWork::Release(std::exchange(m_records, std::move(read.records)));
    // A group list that is no list names no group (the depot read none):
    // no group is added or removed until it is corrected.
    SetUnreadableList(read.listReadable ? QString() : QString::fromLatin1(kPbxList), Depot()->m_groupList);
    SetUnreadableEntries(QString(), read.unreadable);
    // The first group is shown when any group was read; otherwise record 0 is shown.
    m_current = GroupCount() > 0 ? 1 : 0;
    m_patternRow = 0;
    m_t1List = Depot()->m_t1Protocols;
    // The other pages take the names anew.
    m_toldNames.reset();
    takeLists(std::move(read.lists), std::move(read.namesText));
    FillSwitchTypeCombo();
    SetModified(false);
    // The grids are filled only once the page has been set up.
    displayCurrent();
}

namespace {

// What the integration page puts into the depot, made off the interface
// thread from copies: a site may hold many thousand groups.
struct StoredGroups {
    QStringList deleted;
    QList<ConfigGroupRecord> groups;
    // The group list to write, none while the server's names the same groups.
    std::optional<QString> groupList;
};

bool holdsValues(const ConfigGroupRecord &group, const QStringList &values)
{
    for (int k = 1; k <= kGroupVariableCount; ++k)
        if (group[size_t(k)] != values.at(k - 1))
            return false;
    return true;
}

// A group as the page writes it. One the page left as the depot holds it
// (`held`, of the same name) goes back as the depot's record, sharing its
// values: a copy of them for every group of a large site is tens of
// megabytes.
ConfigGroupRecord storedGroup(const IntegrationGroupRecord &record, const ConfigGroupRecord *held)
{
    // These are the record's values as server text, one for each variable counted from 1.
    const QStringList values = IntegrationValues::ToServerValues(record);
    // A held group whose every variable is unchanged is returned whole.
    if (held && holdsValues(*held, values))
        return *held;
    ConfigGroupRecord group;
    group[0] = record.groupName;
    // A group that sets no variable keeps no values, as the depot reads it.
    for (int k = 1; k <= kGroupVariableCount; ++k)
        if (!values.at(k - 1).isEmpty())
            group[size_t(k)] = values.at(k - 1);
    return group;
}

StoredGroups storedGroups(const QList<IntegrationGroupRecord> &records, const QStringList &deletedBefore,
                          const QList<ConfigGroupRecord> &held, const QString &groupList)
{
    StoredGroups stored;
    QStringList names;
    names.reserve(records.size());
    for (qsizetype i = 1; i < records.size(); ++i)
        names << records.at(i).groupName;
    // These are the names of the groups the page keeps, used to decide what was deleted.
    const QSet<QString> kept(names.cbegin(), names.cend());
    // Deleted: the groups the depot held that the page no longer has, and
    // those deleted before whose variables a refused write-back left on the
    // server (the depot's records no longer name them).
    QSet<QString> deleted;
    // A name is added only once, and only when no kept group has it. The earlier deletions are
    // added first, then the held groups. Example: renaming a group from A to B leaves A held but
    // not kept, so A is deleted and B is written as a new group.
    const auto addDeleted = [&](const QString &group) {
        if (!kept.contains(group) && !deleted.contains(group)) {
            deleted.insert(group);
            stored.deleted << group;
        }
    };
    for (const QString &group : deletedBefore)
        addDeleted(group);
    for (const ConfigGroupRecord &group : held)
        addDeleted(group[0]);
    stored.groups.reserve(names.size());
    // The page keeps the depot's order, adding groups at the end: each kept
    // group's held record is the next one past those deleted.
    qsizetype next = 0;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QString &name = records.at(i).groupName;
        // next passes over held groups that were deleted and stops at the first kept group or at
        // the group of this name. Example: with held groups A, B, C, B deleted and records A, C, A
        // takes held 0, next skips B, and C takes held 2. A kept held group with another name
        // stops the walk, and the record is then written anew.
        while (next < held.size() && held.at(next)[0] != name && !kept.contains(held.at(next)[0]))
            ++next;
        const bool found = next < held.size() && held.at(next)[0] == name;
        stored.groups.append(storedGroup(records.at(i), found ? &held.at(next++) : nullptr));
    }
    // The list is patched as every other list is: a group added goes at
    // its end, a renamed one is respelled in its place, a deleted one goes
    // with the blanks before it, and every other name, blank and brace
    // stays as the server holds it.
    QList<CTclEntry::Element> elements;
    elements.reserve(names.size());
    // Each group pairs its place in the server list with its current name; patching keeps the rest
    // of the text.
    for (qsizetype i = 1; i < records.size(); ++i)
        elements.append({records.at(i).listIndex, records.at(i).groupName});
    QString patched = CTclEntry::Patched(CTclEntry(groupList), elements, TclBareWord);
    // The list is written only when the patch changed its text.
    if (patched != groupList)
        stored.groupList = std::move(patched);
    return stored;
}

} // namespace

void CConfigIntegrationPropPage::SaveToDepot()
{
    // A page that was never shown has edited nothing and writes nothing.
    if (!m_initialised)
        return;
    // While the group list cannot be read, no group is written; only the modified flag is cleared.
    if (IsListUnreadable())
        return SetModified(false);
    CConfigDepot &depot = *Depot();
    // The stored groups are worked out off the interface thread from copies of the records and of
    // the depot's state.
    StoredGroups stored = PreparedOffInterface<StoredGroups>(
        tr("Telephone System Integration Groups"),
        [records = m_records, deletedBefore = depot.m_deletedGroups, held = depot.m_groups,
         groupList = depot.m_groupList] { return storedGroups(records, deletedBefore, held, groupList); });
    // This replaces the depot's list of deletions; storedGroups has already carried the earlier
    // deletions over into it.
    depot.m_deletedGroups = std::move(stored.deleted);
    depot.m_groupCount = GroupCount();
    COffInterfaceWork::Release(std::exchange(depot.m_groups, std::move(stored.groups)));
    if (stored.groupList)
        depot.m_groupList = std::move(*stored.groupList);
    // The depot's list now names the page's groups in the page's order.
    for (qsizetype i = 1; i < m_records.size(); ++i)
        m_records[i].listIndex = int(i - 1);
    SetModified(false);
}

// --- set-up and display ------------------------------------------------------

bool CConfigIntegrationPropPage::OnInitDialog()
{
    CConfigPropPage::OnInitDialog();
    setupGrids();
    m_initialised = true;
    displayCurrent();
    return true;
}

void CConfigIntegrationPropPage::setupGrids()
{
    const auto labels = [this](CSpreadSheetEx *grid, const QStringList &texts) {
        // Each label goes into column 1 of rows 1 to n and is locked, so only column 2 can be
        // edited.
        grid->SetMaxRows(int(texts.size()));
        for (int row = 1; row <= texts.size(); ++row) {
            setCell(grid, 1, row, texts.at(row - 1));
            grid->SetLock(true);
        }
        grid->SetColWidth(1, 26);
    };
    labels(m_groupsGrid,
           {"Integration Group Name", "Switch Type", "Integration Type", "Digital Line Protocol"});
    m_groupsGrid->SetCol(2);
    // This is an editable combo: typing a new name renames the current group, and choosing an
    // existing name shows that group (see groupNameChanged).
    m_groupsGrid->SetRow(NameRow);
    m_groupsGrid->SetCellType(CSpreadSheet::CellTypeEditComboBox);
    m_groupsGrid->SetRow(SwitchTypeRow);
    m_groupsGrid->SetCellType(CSpreadSheet::CellTypeComboBox);
    m_groupsGrid->SetRow(IntegrationTypeRow);
    m_groupsGrid->SetCellType(CSpreadSheet::CellTypeComboBox);
    // SetTypeComboBoxList applies to the cell that was made current just before.
    m_groupsGrid->SetTypeComboBoxList(kIntegrationTypes.join(QLatin1Char('\t')));
    m_groupsGrid->SetRow(LineProtocolRow);
    m_groupsGrid->SetCellType(CSpreadSheet::CellTypeComboBox);
    m_groupsGrid->SetTypeComboBoxList(kLineProtocols.join(QLatin1Char('\t')));

    // The patterns grid has one row for the timeout plus 24 pattern rows.
    m_patternsGrid->SetMaxRows(kLastPatternRow);
    setCell(m_patternsGrid, 1, kTimeoutRow, QStringLiteral("Integration timeout[millisecond]"));
    m_patternsGrid->SetLock(true);
    for (int row = kFirstPatternRow; row <= kLastPatternRow; ++row) {
        // Column 1 of each pattern row is a combo of kinds, so a pattern's kind is chosen there.
        m_patternsGrid->SetCol(1);
        m_patternsGrid->SetRow(row);
        m_patternsGrid->SetCellType(CSpreadSheet::CellTypeComboBox);
        m_patternsGrid->SetTypeComboBoxList(kPatternKinds.join(QLatin1Char('\t')));
    }
    m_patternsGrid->SetColWidth(1, 24);

    labels(m_serialGrid, {"Serial Port", "Max. Ext. Length"});
    m_serialGrid->SetCol(2);
    m_serialGrid->SetRow(SerialPortRow);
    m_serialGrid->SetCellType(CSpreadSheet::CellTypeComboBox);

    QStringList dialLabels;
    for (const char *label : kDialCodeLabels)
        dialLabels << QString::fromUtf8(label);
    labels(m_dialCodesGrid, dialLabels);
    m_dialCodesGrid->SetColWidth(1, 40);

    labels(m_transferGrid, {"Transfer Support"});
    m_transferGrid->SetCol(2);
    m_transferGrid->SetRow(1);
    m_transferGrid->SetCellType(CSpreadSheet::CellTypeComboBox);
    m_transferGrid->SetTypeComboBoxList(QStringLiteral("TRUE\tFALSE"));
    labels(m_t1Grid, {"T1 Protocol Type"});
    m_t1Grid->SetCol(2);
    m_t1Grid->SetRow(1);
    m_t1Grid->SetCellType(CSpreadSheet::CellTypeComboBox);
    // The small grids show all their rows without scrolling.
    for (CSpreadSheetEx *grid : {m_groupsGrid, m_serialGrid, m_transferGrid, m_t1Grid}) {
        // The height is the sum of the rows plus the frame on both sides, so every row shows
        // without a scroll bar.
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setFixedHeight(grid->verticalHeader()->length() + 2 * grid->frameWidth());
    }
}

void CConfigIntegrationPropPage::displayCurrent()
{
    if (!m_initialised)
        return;
    IntegrationGroupRecord &record = current();
    setCell(m_groupsGrid, 2, NameRow, record.groupName);
    m_addGroup->setEnabled(!IsListUnreadable());
    // Delete needs a real group and is never enabled for "Default".
    m_deleteGroup->setEnabled(m_current > 0 && record.groupName != QLatin1String("Default"));
    setCell(m_groupsGrid, 2, SwitchTypeRow, record.switchType);
    // An unset type is stored as DTMF here, in the record itself.
    if (record.integrationType.isEmpty())
        record.integrationType = QStringLiteral("0");
    m_groupsGrid->SetCol(2);
    m_groupsGrid->SetRow(IntegrationTypeRow);
    m_groupsGrid->SetTypeComboBoxCurSel(record.integrationType.toInt());
    // The serial port grid shows only for types "1" and "2"; it is hidden for DTMF ("0") and for
    // "3".
    m_serialGrid->setVisible(record.integrationType != QLatin1String("0") &&
                             record.integrationType != QLatin1String("3"));

    // When the depot lists no T1 protocols, "us_mf" is the only choice.
    const QString t1List = m_t1List.isEmpty() ? QStringLiteral("us_mf") : m_t1List;
    m_t1Grid->SetCol(2);
    m_t1Grid->SetRow(1);
    m_t1Grid->SetTypeComboBoxList(t1List);
    int protocol = 0;
    // With a digital line protocol, the patterns and dial codes are shown blank and locked; with
    // none they can be edited. ISDN also clears any T1 protocol.
    if (record.lineProtocol == QLatin1String("ISDN")) {
        protocol = 2;
        record.t1Protocol.clear();
        setCell(m_transferGrid, 2, 1,
                record.transferSupport ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        m_t1Grid->hide();
        m_transferGrid->show();
        showPatterns(true);
        showDialCodes(true);
    } else if (!record.lineProtocol.isEmpty() && record.lineProtocol != QLatin1String("None")) {
        protocol = 1;
        setCell(m_t1Grid, 2, 1, record.t1Protocol.trimmed());
        setCell(m_transferGrid, 2, 1,
                record.transferSupport ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        m_t1Grid->show();
        m_transferGrid->show();
        showPatterns(true);
        showDialCodes(true);
    } else {
        record.t1Protocol.clear();
        m_t1Grid->hide();
        m_transferGrid->hide();
        showPatterns(false);
        showDialCodes(false);
    }
    m_groupsGrid->SetCol(2);
    m_groupsGrid->SetRow(LineProtocolRow);
    m_groupsGrid->SetTypeComboBoxCurSel(protocol);
    showSerialPort();
    setCell(m_serialGrid, 2, MaxExtensionRow, record.maxExtensionLength);
    // This refreshes the name and port combos and tells the other pages the group names and which
    // groups are eligible.
    rebuildLists();
}

// A port that is no list is shown as the server holds it, locked.
void CConfigIntegrationPropPage::showSerialPort()
{
    const bool readable = IntegrationValues::IsValueReadable(current(), IntegrationValues::SmdiPort);
    setCell(m_serialGrid, 2, SerialPortRow,
            readable ? current().smdiPortName : UnreadableCellText(serverValue(IntegrationValues::SmdiPort)));
    m_serialGrid->SetLock(!readable);
}

QString CConfigIntegrationPropPage::serverValue(int value) const
{
    // `value` counts variables from 1; a number past the stored values gives empty text.
    return m_records.at(m_current).serverValues.value(value - 1);
}

int CConfigIntegrationPropPage::currentPatternsValue() const
{
    const QString &type = m_records.at(m_current).integrationType;
    // This picks the variable that holds the patterns the grid shows, chosen by type in the same
    // way currentPatterns chooses.
    return type == QLatin1String("0") || type.isEmpty() ? IntegrationValues::IntegrationPatterns
                                                        : IntegrationValues::SmdiIntegrationPatterns;
}

bool CConfigIntegrationPropPage::refuseUnreadableValue(int value)
{
    // This tells the user why the edit is refused and returns true; callers then show the value
    // again as it is.
    if (IntegrationValues::IsValueReadable(current(), value))
        return false;
    const QString name = CConfigDepot::GroupVariableName(current().groupName, value);
    AfxMessageBox(UnreadableValueMessage(name, serverValue(value)), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

void CConfigIntegrationPropPage::showPatterns(bool locked)
{
    // `locked` blanks the timeout and every pattern cell, and locks them all.
    setCell(m_patternsGrid, 2, kTimeoutRow, locked ? QString() : current().integrationTimeout);
    m_patternsGrid->SetLock(locked);
    // A pattern of no known kind is shown under "<Empty>", locked, but kept:
    // showing a group never changes what the server holds. Patterns that
    // are no list are shown as the server holds them, locked.
    const bool readable = IntegrationValues::IsValueReadable(current(), currentPatternsValue());
    const auto &patterns = currentPatterns();
    for (int row = kFirstPatternRow; row <= kLastPatternRow; ++row) {
        // An unreadable list leaves the kind column blank and shows the server's whole text in the
        // first pattern row, with every cell locked.
        if (!locked && !readable) {
            setCell(m_patternsGrid, 1, row, QString());
            m_patternsGrid->SetLock(true);
            setCell(m_patternsGrid, 2, row,
                    row == kFirstPatternRow ? UnreadableCellText(serverValue(currentPatternsValue())) : QString());
            m_patternsGrid->SetLock(true);
            continue;
        }
        const QString &pattern = patterns[size_t(row - kFirstPatternRow)];
        const int kind = IntegrationValues::PatternKind(pattern);
        setCell(m_patternsGrid, 1, row, locked ? QString() : kPatternKinds.at(kind));
        m_patternsGrid->SetLock(locked);
        setCell(m_patternsGrid, 2, row, locked ? QString() : pattern);
        // The value cell is also locked for the "<Empty>" kind, so a pattern can be typed only
        // once it has a kind.
        m_patternsGrid->SetLock(locked || kind == IntegrationValues::EmptyPatternKind);
    }
}

void CConfigIntegrationPropPage::showDialCodes(bool locked)
{
    for (int code = 1; code <= IntegrationGroupRecord::DialCodeCount; ++code) {
        // Dial code r goes to row r; when locked, every value is blank.
        setCell(m_dialCodesGrid, 2, code, locked ? QString() : current().dialCodes[size_t(code - 1)]);
        m_dialCodesGrid->SetLock(locked);
    }
    if (!locked)
        labelAddressRows(current().integrationType == QLatin1String("2"));
}

void CConfigIntegrationPropPage::labelAddressRows(bool shown)
{
    for (int row : {kIpAddressRow, kSnmpRow}) {
        // Hidden rows lose their label and value on screen and are locked; the record's dial codes
        // stay as they are.
        setCell(m_dialCodesGrid, 1, row, shown ? QString::fromUtf8(kDialCodeLabels[row - 1]) : QString());
        setCell(m_dialCodesGrid, 2, row, shown ? current().dialCodes[size_t(row - 1)] : QString());
        m_dialCodesGrid->SetLock(!shown);
    }
}

CConfigIntegrationPropPage::GroupLists CConfigIntegrationPropPage::listsOf(
    const QList<IntegrationGroupRecord> &records)
{
    // This runs off the interface thread, so it reads only the records it is given.
    GroupLists lists;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const IntegrationGroupRecord &record = records.at(i);
        // A group with no name is left out of both lists.
        if (record.groupName.isEmpty())
            continue;
        lists.names << record.groupName;
        // A group is eligible when its type is not DTMF and it holds no port yet; these are the
        // groups the Serial Ports page may give a port.
        if (record.integrationType != QLatin1String("0") && record.smdiPortName.isEmpty())
            lists.eligible << record.groupName;
    }
    return lists;
}

void CConfigIntegrationPropPage::rebuildLists()
{
    takeLists(listsOf(m_records));
}

void CConfigIntegrationPropPage::takeLists(GroupLists lists, std::optional<QString> namesText)
{
    const QStringList &names = lists.names;
    const QStringList &eligible = lists.eligible;
    // Names are told only when they change, and any text made off the interface thread is kept
    // with them.
    if (names != m_toldNames) {
        m_toldNames = names;
        m_toldNamesText = std::move(namesText);
        emit GroupNamesChanged(names);
    }
    // The eligible groups go to the Serial Ports page every time, even when the names did not
    // change.
    if (CConfigSerialPortsPropPage *serial = serialPage())
        serial->SetSmdiEligibleGroups(eligible);
    if (!m_initialised)
        return;
    m_groupsGrid->SetCol(2);
    m_groupsGrid->SetRow(NameRow);
    // The tab-joined text is made here only when none came with the names.
    if (!m_toldNamesText)
        m_toldNamesText = names.join(QLatin1Char('\t'));
    m_groupsGrid->SetTypeComboBoxList(*m_toldNamesText);
    m_groupsGrid->SetRow(SwitchTypeRow);
    m_groupsGrid->SetTypeComboBoxList(m_switchTypeList);
    showPortChoices();
}

void CConfigIntegrationPropPage::showPortChoices()
{
    if (!m_initialised)
        return;
    QStringList ports = m_availablePorts;
    // The current group's own port is offered even when it is not among the available ports, so
    // the cell can still show it.
    if (!current().smdiPortName.isEmpty() && !ports.contains(current().smdiPortName))
        ports.prepend(current().smdiPortName);
    ports.prepend(QString()); // choosing nothing gives the port back
    m_serialGrid->SetCol(2);
    m_serialGrid->SetRow(SerialPortRow);
    m_serialGrid->SetTypeComboBoxList(ports.join(QLatin1Char('\t')));
}

void CConfigIntegrationPropPage::returnTo(CSpreadSheetEx *grid, int col, int row)
{
    grid->SetCol(col);
    grid->SetRow(row);
    // This makes the cell active and gives the grid focus, so the user carries on there.
    grid->SetAction(CSpreadSheet::ActionActiveCell);
    grid->setFocus();
}

// --- switch types ------------------------------------------------------------

void CConfigIntegrationPropPage::FillSwitchTypeCombo()
{
    // The list is the titles of the switch type files, then the command entry last. It is kept in
    // m_switchTypeList so that takeLists can set it again.
    QStringList titles = CSwitchTypeFile::List();
    titles << kSwitchTypeCommand;
    m_switchTypeList = titles.join(QLatin1Char('\t'));
    if (m_initialised) {
        m_groupsGrid->SetCol(2);
        m_groupsGrid->SetRow(SwitchTypeRow);
        m_groupsGrid->SetTypeComboBoxList(m_switchTypeList);
    }
}

void CConfigIntegrationPropPage::LoadSwitchType(const QString &name, bool keepLineSettings)
{
    if (name.isEmpty())
        return;
    readSwitchType(name, current(), keepLineSettings);
    // With keepLineSettings set, the caller refreshes the display itself.
    if (!keepLineSettings)
        displayCurrent();
}

bool CConfigIntegrationPropPage::readSwitchType(const QString &name, IntegrationGroupRecord &record,
                                                bool keepLineSettings)
{
    QString error;
    // Only a refused read counts as failure; with any other result the record stays as the file
    // set it.
    if (CSwitchTypeFile::Read(name, record, keepLineSettings, error) != CSwitchTypeFile::ReadResult::Refused)
        return true;
    AfxMessageBox(QStringLiteral("Switch type '%1' can not be read. %2").arg(name, error),
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CConfigIntegrationPropPage::SaveOrDeleteSwitchType(IntegrationGroupRecord &record)
{
    // `shown` carries the name from one round to the next, so a refused name reopens the dialog
    // with that name in it.
    QString shown = record.switchType;
    for (;;) {
        // A new dialog each time, opening with the name as the last step left it.
        CSwitchTypeDlg dialog(this);
        dialog.m_strName = shown;
        const int result = dialog.DoModal();
        shown = dialog.m_strName;
        if (result == IDCANCEL)
            return;
        if (result == CSwitchTypeDlg::IDC_SWITCHTYPE_DELETE) {
            // Deleting refuses the reserved name and a missing file, and otherwise asks first;
            // every delete path ends the loop.
            if (CSwitchTypeFile::IsReserved(dialog.m_strName)) {
                AfxMessageBox(QStringLiteral("Default Switch Type cannot be deleted!"),
                              MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            if (!CSwitchTypeFile::Exists(dialog.m_strName)) {
                AfxMessageBox(QStringLiteral("File not found!"), MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            if (AfxMessageBox(QStringLiteral("Would you really like to delete this switch type?"),
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return;
            QString error;
            if (!CSwitchTypeFile::Remove(dialog.m_strName, error)) {
                AfxMessageBox(QStringLiteral("Problem in deleting the file!") +
                                  QStringLiteral(" (%1)").arg(error),
                              MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            // Once its file is gone, the group falls back to the reserved switch type.
            record.switchType = CSwitchTypeFile::ReservedName();
            FillSwitchTypeCombo();
            return;
        }
        if (dialog.m_strName.isEmpty()) {
            AfxMessageBox(QStringLiteral("Switch type settings can not be saved without name."),
                          MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (CSwitchTypeFile::IsReserved(dialog.m_strName)) {
            AfxMessageBox(
                QStringLiteral("The name 'Talvo VLM' is reserved for manufacturer default switch type.\n\t"
                               "Enter a different name to save your switch type."),
                MB_OK | MB_ICONEXCLAMATION);
            // The reserved name is refused, and the dialog reopens with the group's current type.
            shown = record.switchType;
            continue;
        }
        // The name is normalised first, so validity and existence are checked on the name that is
        // actually written.
        const QString name = CSwitchTypeFile::NormalName(dialog.m_strName);
        shown = name;
        if (!CSwitchTypeFile::IsValidName(name)) {
            AfxMessageBox(
                QStringLiteral("'%1' can not be used as a switch type name. Do not use '/', '\\', '..', a "
                               "leading '.' or control characters.")
                    .arg(name),
                MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (CSwitchTypeFile::Exists(name)) {
            const QString question =
                dialog.m_bNameEdited
                    ? QStringLiteral(
                          "You entered '%1' switch type which already exists on your local hard drive. Do "
                          "you want to replace it?")
                          .arg(name)
                    : QStringLiteral("Do you want to replace the existing '%1' switch type?").arg(name);
            // Yes replaces the file, No reopens the dialog, and Cancel gives up. The wording
            // depends on whether the name was edited in the dialog.
            const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDCANCEL)
                return;
            if (answer == IDNO)
                continue;
        }
        QString error;
        if (!CSwitchTypeFile::Write(record, name, error)) {
            AfxMessageBox(QStringLiteral("Error in opening file. Switch type settings can not be saved.") +
                              QStringLiteral(" (%1)").arg(error),
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // Once the file is written, the group takes the name and the combo lists the new file.
        record.switchType = name;
        FillSwitchTypeCombo();
        return;
    }
}

// --- the Serial Ports page's side --------------------------------------------

int CConfigIntegrationPropPage::FindGroupByName(const QString &name) const
{
    // Groups are searched from 1, never record 0; the result is -1 when no group has the name.
    for (int i = 1; i <= GroupCount(); ++i)
        if (m_records.at(i).groupName == name)
            return i;
    return -1;
}

bool CConfigIntegrationPropPage::AssignSmdiPort(int group, const QString &port, int &baud, int &bits,
                                                int &parity, int &stop)
{
    // This refuses a group out of range, a DTMF group, and a group that already holds a port.
    if (group < 1 || group > GroupCount())
        return false;
    IntegrationGroupRecord &record = m_records[group];
    if (record.integrationType == QLatin1String("0") || !record.smdiPortName.isEmpty())
        return false;
    record.smdiPortName = port;
    if (group == m_current && m_initialised)
        setCell(m_serialGrid, 2, SerialPortRow, port);
    rebuildLists();
    // The group's serial settings are returned through the out parameters.
    baud = record.baudIndex;
    bits = record.dataBitsIndex;
    parity = record.parityIndex;
    stop = record.stopBitsIndex;
    SetModified(true);
    return true;
}

void CConfigIntegrationPropPage::SetGroupSerialSettings(int group, int baud, int bits, int parity, int stop)
{
    if (group < 1 || group > GroupCount())
        return;
    IntegrationGroupRecord &record = m_records[group];
    // Only the indices are stored; nothing on this page shows them.
    record.baudIndex = baud;
    record.dataBitsIndex = bits;
    record.parityIndex = parity;
    record.stopBitsIndex = stop;
    SetModified(true);
}

void CConfigIntegrationPropPage::ReleaseSmdiPort(int group)
{
    if (group < 1 || group > GroupCount())
        return;
    // This call comes from the Serial Ports page, so unlike releaseGroupPort it does not hand the
    // port back to that page.
    m_records[group].smdiPortName.clear();
    if (group == m_current && m_initialised)
        setCell(m_serialGrid, 2, SerialPortRow, QString());
    rebuildLists();
    SetModified(true);
}

void CConfigIntegrationPropPage::SetAvailablePorts(const QStringList &ports)
{
    // The groups' names and links stay as they are.
    m_availablePorts = ports;
    // The current group's port cell takes the new choices at once.
    showPortChoices();
}

// A group's port goes back to the Serial Ports page as available, whatever
// the port is called.
void CConfigIntegrationPropPage::releaseGroupPort(int group)
{
    if (group < 1 || group > GroupCount() || m_records.at(group).smdiPortName.isEmpty())
        return;
    // The port's name is copied before the record forgets it, so the Serial Ports page can be told
    // which port came free.
    const QString port = m_records.at(group).smdiPortName;
    m_records[group].smdiPortName.clear();
    if (CConfigSerialPortsPropPage *serial = serialPage()) {
        serial->ReleasePort(port);
        serial->RefreshPortsGrid();
    }
    if (group == m_current && m_initialised)
        setCell(m_serialGrid, 2, SerialPortRow, QString());
    rebuildLists();
}

// --- edits ---------------------------------------------------------------------

bool CConfigIntegrationPropPage::OnCommand(int id)
{
    switch (id) {
    case IDC_ADD_GROUP:
        addGroup();
        return true;
    case IDC_DELETE_GROUP:
        deleteGroup();
        return true;
    case IDC_PATTERN_UP:
        movePattern(-1);
        return true;
    case IDC_PATTERN_DOWN:
        movePattern(1);
        return true;
    default:
        return CConfigPropPage::OnCommand(id);
    }
}

void CConfigIntegrationPropPage::groupsChanged(int col, int row)
{
    // Only the value column is handled, since the labels are locked.
    if (col != 2)
        return;
    switch (row) {
    case NameRow:
        groupNameChanged();
        break;
    case SwitchTypeRow:
        switchTypeChanged();
        break;
    case IntegrationTypeRow:
        integrationTypeChanged();
        break;
    case LineProtocolRow:
        lineProtocolChanged();
        break;
    default:
        break;
    }
}

bool CConfigIntegrationPropPage::refuseGroupName(const QString &name)
{
    if (name.isEmpty()) {
        AfxMessageBox(
            QStringLiteral("Empty Integration Group Name is invalid. Try to enter a valid name after closing "
                           "this message box."),
            MB_OK | MB_ICONEXCLAMATION);
        return true;
    }
    // "sys" itself and any name beginning with "sys_" are refused: "sys_a" is refused, "system" is
    // not.
    if (name == QLatin1String("sys") || name.startsWith(QLatin1String("sys_"))) {
        AfxMessageBox(
            QStringLiteral("'%1' is an invalid Integration Group Name.  Do not use 'sys' or names beginning "
                           "with 'sys_'.")
                .arg(name),
            MB_OK | MB_ICONEXCLAMATION);
        return true;
    }
    return false;
}

void CConfigIntegrationPropPage::groupNameChanged()
{
    QString name = cell(m_groupsGrid, 2, NameRow);
    // Spaces become underscores before any check: "front desk" is handled as "front_desk".
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString oldName = current().groupName;
    if (refuseGroupName(name)) {
        setCell(m_groupsGrid, 2, NameRow, oldName);
        return;
    }
    // The name cell doubles as a chooser: a name that a group already has shows that group instead
    // of renaming.
    if (const int existing = FindGroupByName(name); existing >= 0) {
        m_current = existing;
        displayCurrent();
        return;
    }
    // Nothing to rename without a group, and the manufacturer's group keeps its name.
    if (m_current == 0 || oldName == QLatin1String("Default") ||
        AfxMessageBox(QStringLiteral("Do you want to rename the Integration Group Name from '%1' to '%2'?")
                          .arg(oldName, name),
                      MB_YESNO | MB_ICONQUESTION) != IDYES) {
        setCell(m_groupsGrid, 2, NameRow, oldName);
        return;
    }
    // The signal is sent before the record changes, so the other pages rename while they can still
    // match the old name.
    emit GroupNameReplaced(oldName, name);
    // A non-DTMF group that holds a port also has the port renamed on the Serial Ports page.
    if (current().integrationType != QLatin1String("0") && !current().smdiPortName.isEmpty())
        if (CConfigSerialPortsPropPage *serial = serialPage())
            serial->RenameSmdiGroup(current().smdiPortName, oldName, name);
    current().groupName = name;
    setCell(m_groupsGrid, 2, NameRow, name);
    rebuildLists();
    SetModified(true);
}

void CConfigIntegrationPropPage::switchTypeChanged()
{
    const QString chosen = cell(m_groupsGrid, 2, SwitchTypeRow);
    if (chosen == kSwitchTypeCommand) {
        const QString before = current().switchType;
        SaveOrDeleteSwitchType(current());
        setCell(m_groupsGrid, 2, SwitchTypeRow, current().switchType);
        if (current().switchType != before)
            SetModified(true);
        return;
    }
    // A switch type replaces the patterns and the port: not over values
    // that cannot be read.
    if (const int unreadable = current().unreadableValues.value(0)) {
        refuseUnreadableValue(unreadable);
        setCell(m_groupsGrid, 2, SwitchTypeRow, current().switchType);
        return;
    }
    // The switch type is applied to a copy: a file that cannot be read
    // leaves the group as it was.
    IntegrationGroupRecord applied = current();
    // Type, protocols and transfer support are reset on the copy first, so a file that does not
    // set them leaves these reset values. An empty choice resets them without reading any file.
    applied.integrationType.clear();
    applied.lineProtocol.clear();
    applied.t1Protocol.clear();
    applied.transferSupport = 1;
    if (!chosen.isEmpty() && !readSwitchType(chosen, applied, false)) {
        setCell(m_groupsGrid, 2, SwitchTypeRow, current().switchType);
        return;
    }
    // Any port the group held goes back to the Serial Ports page, and the new record holds none.
    releaseGroupPort(m_current);
    applied.smdiPortName.clear();
    current() = applied;
    displayCurrent();
    SetModified(true);
}

void CConfigIntegrationPropPage::integrationTypeChanged()
{
    m_groupsGrid->SetCol(2);
    m_groupsGrid->SetRow(IntegrationTypeRow);
    int choice = m_groupsGrid->GetTypeComboBoxCurSel();
    // No selection changes nothing.
    if (choice < 0)
        return;
    IntegrationGroupRecord &record = current();
    // Example: when group 1 has the fourth type and DTMF is chosen on group 3, the message shows
    // and the choice goes back to the fourth type.
    if (choice != kIpIntegration && followsFirstGroupsType()) {
        AfxMessageBox(QStringLiteral("Every integration group has the integration type of '%1', %2. Change the "
                                     "type of '%1' first.")
                          .arg(m_records.at(1).groupName, kIntegrationTypes.at(kIpIntegration)),
                      MB_OK | MB_ICONEXCLAMATION);
        m_groupsGrid->SetTypeComboBoxCurSel(kIpIntegration);
        choice = kIpIntegration;
    }
    // Choosing the same type again changes nothing, not even the modified flag.
    if (record.integrationType == QString::number(choice))
        return;
    record.integrationType = QString::number(choice);
    // Without a line protocol, the patterns are shown again, now from the list that fits the new
    // type.
    if (record.lineProtocol.isEmpty() || record.lineProtocol == QLatin1String("None"))
        showPatterns(false);
    if (record.integrationType != QLatin1String("0")) {
        m_serialGrid->setVisible(record.integrationType != QLatin1String("3"));
        // For type "3" the serial port grid is hidden, yet the focus still goes to its port cell.
        returnTo(m_serialGrid, 2, SerialPortRow);
    } else {
        // Changing to DTMF gives the port back.
        releaseGroupPort(m_current);
        m_serialGrid->hide();
    }
    if (record.lineProtocol.isEmpty() || record.lineProtocol == QLatin1String("None"))
        labelAddressRows(isTypeWithAddress(record.integrationType));
    rebuildLists();
    SetModified(true);
}

// Group 1 of the fourth type holds every other group to it, but the group
// named "Default".
bool CConfigIntegrationPropPage::followsFirstGroupsType() const
{
    // Group 1 itself can always change. A later group must follow only while group 1 has the
    // fourth type.
    return m_current > 1 && m_records.at(m_current).groupName != QLatin1String("Default") &&
           m_records.at(1).integrationType == QString::number(kIpIntegration);
}

// Reading the switch type again empties the group's port, which goes back
// to the Serial Ports page; a file that cannot be read changes nothing.
void CConfigIntegrationPropPage::rereadSwitchTypeKeepingLineSettings()
{
    const QString name = cell(m_groupsGrid, 2, SwitchTypeRow);
    // The switch type is read into a copy, so a refused file leaves the group unchanged.
    IntegrationGroupRecord reread = current();
    if (!name.isEmpty() && !readSwitchType(name, reread, true))
        return;
    releaseGroupPort(m_current);
    reread.smdiPortName.clear();
    current() = reread;
}

void CConfigIntegrationPropPage::lineProtocolChanged()
{
    m_groupsGrid->SetCol(2);
    m_groupsGrid->SetRow(LineProtocolRow);
    const int choice = m_groupsGrid->GetTypeComboBoxCurSel();
    // `record` refers to the list element that rereadSwitchTypeKeepingLineSettings replaces, so
    // the settings below land on the reread values.
    IntegrationGroupRecord &record = current();
    if (choice == 0) {
        // Going to None reads the switch type again before the line settings are set, and the
        // patterns and dial codes become editable.
        rereadSwitchTypeKeepingLineSettings();
        record.lineProtocol = QStringLiteral("None");
        record.t1Protocol.clear();
        record.transferSupport = 1;
        m_t1Grid->hide();
        m_transferGrid->hide();
        showPatterns(false);
        showDialCodes(false);
    } else if (choice == 1) {
        record.lineProtocol = QStringLiteral("T1");
        setCell(m_transferGrid, 2, 1,
                record.transferSupport ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        const QStringList t1 =
            (m_t1List.isEmpty() ? QStringLiteral("us_mf") : m_t1List).split(QLatin1Char('\t'));
        // The T1 protocol is kept when it is one of the choices; otherwise the first choice is
        // taken. Example: with no depot list and an empty protocol, it becomes "us_mf".
        if (!t1.contains(record.t1Protocol))
            record.t1Protocol = t1.value(0);
        setCell(m_t1Grid, 2, 1, record.t1Protocol);
        m_t1Grid->show();
        m_transferGrid->show();
        showPatterns(true);
        showDialCodes(true);
    } else if (choice == 2) {
        record.lineProtocol = QStringLiteral("ISDN");
        record.t1Protocol.clear();
        setCell(m_transferGrid, 2, 1,
                record.transferSupport ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        m_transferGrid->show();
        m_t1Grid->hide();
        showPatterns(true);
        showDialCodes(true);
    }
    SetModified(true);
}

void CConfigIntegrationPropPage::patternsChanged(int col, int row)
{
    if (row == kTimeoutRow && col == 2) {
        // The timeout is stored as typed, without any check.
        current().integrationTimeout = cell(m_patternsGrid, 2, kTimeoutRow);
        SetModified(true);
        return;
    }
    if (row < kFirstPatternRow || row > kLastPatternRow)
        return;
    // Patterns that are not a list are refused and shown again, locked.
    if (refuseUnreadableValue(currentPatternsValue()))
        return showPatterns(false);
    m_patternRow = row;
    QString &pattern = currentPatterns()[size_t(row - kFirstPatternRow)];
    const int kind = int(kPatternKinds.indexOf(cell(m_patternsGrid, 1, row)));
    // Choosing a kind empties the pattern. Its value cell stays locked for an unknown kind (-1) or
    // for "<Empty>".
    if (col == 1) {
        pattern.clear();
        setCell(m_patternsGrid, 2, row, QString());
        m_patternsGrid->SetLock(kind < 0 || kind == IntegrationValues::EmptyPatternKind);
        SetModified(true);
        return;
    }
    const QString typed = cell(m_patternsGrid, 2, row);
    // An empty value is always taken. Any other value is checked against the row's kind; a refused
    // value brings back the old pattern and returns the focus to the cell.
    if (!typed.isEmpty() && !IntegrationValues::IsAcceptablePattern(typed, kind)) {
        AfxMessageBox(
            QStringLiteral("Invalid Integration Pattern Definition '%1'. Enter a valid definition after "
                           "closing this message box.")
                .arg(typed),
            MB_OK | MB_ICONEXCLAMATION);
        setCell(m_patternsGrid, 2, row, pattern);
        returnTo(m_patternsGrid, 2, row);
        return;
    }
    pattern = typed;
    SetModified(true);
}

void CConfigIntegrationPropPage::movePattern(int step)
{
    const int row = m_patternRow;
    // Up moves rows 3 to 25, and Down moves rows 2 to 23. Example: Down on row 5 swaps patterns 3
    // and 4 and moves the selection to row 6.
    const bool canMove = step < 0 ? row >= kFirstPatternRow + 1 && row <= kLastPatternRow
                                  : row >= kFirstPatternRow && row <= kLastPatternRow - 2;
    if (!canMove || refuseUnreadableValue(currentPatternsValue()))
        return;
    auto &patterns = currentPatterns();
    std::swap(patterns[size_t(row - kFirstPatternRow)], patterns[size_t(row + step - kFirstPatternRow)]);
    // The patterns are shown again from the list, so both swapped rows update.
    showPatterns(false);
    m_patternRow = row + step;
    returnTo(m_patternsGrid, 2, m_patternRow);
    SetModified(true);
}

void CConfigIntegrationPropPage::serialChanged(int col, int row)
{
    if (col != 2)
        return;
    IntegrationGroupRecord &record = current();
    if (row == MaxExtensionRow) {
        const QString typed = cell(m_serialGrid, 2, MaxExtensionRow);
        // A bad length is refused, and the stored length is shown again.
        if (!IntegrationValues::IsValidMaxExtensionLength(typed)) {
            AfxMessageBox(QStringLiteral("The valid range for Maximum Extension Length is 1-10."),
                          MB_OK | MB_ICONEXCLAMATION);
            setCell(m_serialGrid, 2, MaxExtensionRow, record.maxExtensionLength);
            return;
        }
        record.maxExtensionLength = typed;
        SetModified(true);
        return;
    }
    // A port that is not a list is refused and shown again.
    if (refuseUnreadableValue(IntegrationValues::SmdiPort))
        return showSerialPort();
    const QString chosen = cell(m_serialGrid, 2, SerialPortRow);
    if (chosen != record.smdiPortName) {
        // A different choice first gives the old port back. A blank choice stops there; a chosen
        // port is taken on the Serial Ports page under the group's name, with the group's serial
        // settings.
        releaseGroupPort(m_current);
        if (!chosen.isEmpty()) {
            if (CConfigSerialPortsPropPage *serial = serialPage())
                serial->TakePortForGroup(chosen, record.groupName, record.baudIndex, record.dataBitsIndex,
                                         record.parityIndex, record.stopBitsIndex);
            record.smdiPortName = chosen;
        }
        if (CConfigSerialPortsPropPage *serial = serialPage())
            serial->RefreshPortsGrid();
        SetModified(true);
    }
    // The cell always ends up showing the port the record holds.
    setCell(m_serialGrid, 2, SerialPortRow, record.smdiPortName);
    rebuildLists();
}

void CConfigIntegrationPropPage::dialCodeChanged(int col, int row)
{
    if (col != 2 || row < 1 || row > IntegrationGroupRecord::DialCodeCount)
        return;
    // Row r stores dial code r - 1.
    current().dialCodes[size_t(row - 1)] = cell(m_dialCodesGrid, 2, row);
    SetModified(true);
}

void CConfigIntegrationPropPage::addGroup()
{
    // No group can be added while the group list cannot be read.
    if (IsListUnreadable())
        return TellListUnreadable();
    QString name;
    for (;;) {
        // A new dialog each time, opening with the name as it was left.
        CAddIntegrationGroupDlg dialog(this);
        dialog.m_strName = name;
        if (dialog.DoModal() != IDOK)
            return;
        name = dialog.m_strName;
        // A name left unchanged from what the dialog offered is refused, and the dialog is shown
        // again.
        if (!name.isEmpty() && !dialog.m_bChanged) {
            AfxMessageBox(
                QStringLiteral("You should change the Group Name to be different from existing Group Names."),
                MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        if (refuseGroupName(name))
            continue;
        if (FindGroupByName(name) >= 0) {
            AfxMessageBox(
                QStringLiteral("There is already an Integration Group Name '%1'. Try to enter another name "
                               "after closing this message box.")
                    .arg(name),
                MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        break;
    }
    // A new group is DTMF with no line protocol; it is appended last and made current.
    IntegrationGroupRecord record;
    record.groupName = name;
    record.integrationType = QStringLiteral("0");
    record.lineProtocol = QStringLiteral("None");
    m_records.append(record);
    m_current = GroupCount();
    rebuildLists();
    displayCurrent();
    returnTo(m_groupsGrid, 2, NameRow);
    SetModified(true);
}

void CConfigIntegrationPropPage::deleteGroup()
{
    if (m_current < 1 || current().groupName == QLatin1String("Default"))
        return;
    const QString name = current().groupName;
    const QString question =
        QStringLiteral(
            "If you delete a Telephone System Integration Group, its references in Answer Methods will be "
            "removed. Admin will not remove references in User Agent or COS definitions.\n\nAfter "
            "deletion, make sure to validate Answer Method, User Agent and COS definitions, otherwise "
            "Auto-Attendant and Notification will not work properly.\n\nDo you want to delete Telephone "
            "System Integration Group '%1'?")
            .arg(name);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The group's port goes back first; then the empty new name tells the other pages that the
    // group is gone.
    releaseGroupPort(m_current);
    emit GroupNameReplaced(name, QString());
    m_records.removeAt(m_current);
    // Deleting the last group moves to the one before it. Deleting the only group leaves record 0
    // current.
    if (m_current > GroupCount())
        m_current = GroupCount();
    rebuildLists();
    displayCurrent();
    SetModified(true);
}
