// The answer-method pages' common part; see answermethodspagebase.h.
#include "admin/config/window/answermethodspagebase.h"

#include "admin/config/controls/configgridcell.h"
#include "admin/config/depot/configdepot.h"
#include "admin/config/window/configintegrationpropage.h"
#include "admin/config/window/voiceportspagebase.h"
#include "admin/res/adminstrings.h"
#include "admin/widgets/spreadsheetex.h"
#include "admin/session/offinterfacework.h"
#include "platform/mfc/dlgitem.h"

namespace {

// Shown when a rings cell is refused, with the previous count put back.
const QString kRingsRange = QStringLiteral("The valid range for Number of Rings is 1-15.");

// Names the depot variable in unreadable-list and unreadable-entry messages.
constexpr char kMethodsVariable[] = "answer_method_list";

// How a message names the method of row `row`.
QString methodEntryName(int row)
{
    // For row 4 this gives "answer_method_list entry 4".
    return QStringLiteral("%1 entry %2").arg(QLatin1String(kMethodsVariable)).arg(row);
}

} // namespace

// m_grid is declared before m_columns, so the grid exists when m_columns is built over it.
CAnswerMethodsPageBase::CAnswerMethodsPageBase(int dialogId, const QString &caption, int commandId, int gridId)
    : CConfigPropPage(dialogId, caption, commandId),
      m_grid(SetDlgCtrlID(new CSpreadSheetEx(GroupColumn, this), gridId)), m_columns(m_grid)
{
    // Every edited cell comes through OnCellChanged, which runs the common checks before the
    // page's hooks.
    connect(m_grid, &CSpreadSheet::Change, this, &CAnswerMethodsPageBase::OnCellChanged);
}

CAnswerMethodsPageBase::~CAnswerMethodsPageBase()
{
    // The records are moved out, leaving m_methods empty when the page goes.
    COffInterfaceWork::Release(std::move(m_methods));
}

// UniqueConnection keeps repeated loads from connecting the signal twice.
void CAnswerMethodsPageBase::LoadMethods()
{
    // The telephone-system page tells its group names as they change; it
    // loads after this page.
    if (CConfigIntegrationPropPage *integration = FindPeer<CConfigIntegrationPropPage>())
        connect(integration, &CConfigIntegrationPropPage::GroupNamesChanged, this,
                &CAnswerMethodsPageBase::SetIntegrationGroupNames, Qt::UniqueConnection);
    // A site may hold many thousand methods and groups.
    struct Read {
        CAnswerMethodList methods;
        CNameChoices names;
        CNameChoices greetings;
        CNameChoices groups;
    };
    // The lambda captures the depot's text and groups by value, so the worker does not touch the
    // depot while it parses.
    Read read = MadeOffInterface<Read>(
        tr("answer methods"), [text = Depot()->m_answerMethods, groups = Depot()->m_groups] {
            Read made;
            made.methods.Parse(text);
            made.names = CNameChoices::Of(made.methods.Names());
            made.greetings = CNameChoices::Of(made.methods.GreetingNumbers());
            QStringList groupNames;
            groupNames.reserve(groups.size());
            // As the telephone-system page tells them: a group without a
            // name is none to choose.
            for (const ConfigGroupRecord &group : groups)
                if (!group[0].isEmpty())
                    groupNames.append(group[0]);
            made.groups = CNameChoices::Of(std::move(groupNames));
            return made;
        });
    m_methods = std::move(read.methods);
    // An empty name when the list parsed; otherwise the variable name with the raw text so the
    // page can show it unreadable.
    SetUnreadableList(m_methods.IsReadable() ? QString() : QLatin1String(kMethodsVariable),
                      Depot()->m_answerMethods);
    SetUnreadableEntries(QLatin1String(kMethodsVariable), m_methods.UnreadableEntries());
    // The groups the server holds, until the telephone-system page tells
    // its own.
    m_columns.TakeGroupNames(std::move(read.groups));
    m_columns.TakeGreetingNumbers(std::move(read.greetings));
    // The voice-port page gets the names read here; later edits go through PublishNames.
    if (CVoicePortsPageBase *ports = VoicePorts())
        ports->SetAnswerMethodChoices(std::move(read.names));
    // Loading from the depot is not an edit, so the page starts unmodified.
    SetModified(false);
    RefreshGrid();
}

void CAnswerMethodsPageBase::RefreshGrid()
{
    // The columns are set up in OnInitDialog; a load before that only stores the records, and
    // OnInitDialog refreshes again.
    if (!m_columns.IsReady())
        return;
    m_grid->RestoreColumnWidthForFill(m_methods.Count());
    // Rows are filled in slices, and FillFinished runs only after the last one.
    FillGridInSlices(
        m_grid, m_methods.Count(), [this](int row) { m_columns.FillRow(m_methods, row); }, [this] { FillFinished(); });
}

CVoicePortsPageBase *CAnswerMethodsPageBase::VoicePorts() const
{
    return FindPeer<CVoicePortsPageBase>();
}

void CAnswerMethodsPageBase::PublishNames()
{
    if (CVoicePortsPageBase *ports = VoicePorts())
        ports->SetAnswerMethodChoices(CNameChoices::Of(m_methods.Names()));
}

void CAnswerMethodsPageBase::SetIntegrationGroupNames(const QStringList &names)
{
    // SetGroupNames reports whether the list changed; only then is the grid refilled.
    if (m_columns.SetGroupNames(names))
        RefreshGrid();
}

void CAnswerMethodsPageBase::OnCellChanged(int col, int row)
{
    BeginEntry();
    // Header and rows outside the records are ignored.
    if (row < 1 || row > m_methods.Count())
        return;
    AnswerMethodRecord &record = m_methods.Record(row);
    const QString text = GridCellText(m_grid, col, row);
    // An unreadable method cannot be edited: the cell gets back the text the grid showed for it.
    if (!CAnswerMethodList::IsReadable(record)) {
        const CUnreadable fault = CAnswerMethodList::EntryFault(*record.serverEntry);
        return Refuse(col, row, UnreadableValueMessage(methodEntryName(row), fault.Text(), fault.Fault()),
                      CAnswerMethodGrid::ShownText(record, col));
    }
    switch (col) {
    case NameColumn:
        NameChanged(row, text);
        break;
    case GreetingColumn:
        GreetingChanged(row, text);
        break;
    case RingsColumn:
        // The cell is rewritten with the number as QString::number spells it, so what the grid
        // shows is what is stored.
        if (const std::optional<int> rings = CAnswerMethodList::ParseRings(text)) {
            record.rings = QString::number(*rings);
            SetGridCellText(m_grid, col, row, record.rings);
            SetModified(true);
        } else {
            Refuse(col, row, kRingsRange, record.rings);
        }
        break;
    case GroupColumn:
        // Only a group the column lists is taken; otherwise the record's group is written back.
        if (m_columns.IsGroupName(text)) {
            record.group = text;
            SetModified(true);
        } else {
            Refuse(col, row, InvalidGroupMessage(text), record.group);
        }
        break;
    default:
        break;
    }
    EndEntry();
}
