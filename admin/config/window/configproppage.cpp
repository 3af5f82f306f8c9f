// The configuration pages' base; see configproppage.h.
#include "admin/config/window/configproppage.h"

#include "admin/config/window/configpropsheet.h"
#include "admin/config/window/configwindowhost.h"
#include "admin/res/adminstrings.h"
#include "admin/widgets/slicedfill.h"
#include "admin/widgets/spreadsheet.h"
#include "admin/widgets/typedtext.h"
#include "platform/msgbox/msgbox.h"

#include <utility>

// The Progress handler greys the page and asks the sheet to hold OK and Apply. The finished
// callback in FillRowsInSlices undoes both, but only when m_heldForFill shows that this handler
// greyed the page.
CConfigPropPage::CConfigPropPage(int dialogId, const QString &caption, int commandId)
    : CPropertyPage(dialogId, caption), m_commandId(commandId), m_fill(new CSlicedFill(this))
{
    // A fill that outlasts its first slice holds the page until it ends;
    // no input reached the page during that first slice.
    connect(m_fill, &CSlicedFill::Progress, this, [this] {
        // This flag lets the end of the fill re-enable only a page that this handler greyed. A
        // fill done within its first slice leaves the page's enabled state alone.
        m_heldForFill = true;
        setEnabled(false);
        // A page with no sheet, such as one hosted by the wizard, is still greyed but tells no
        // one.
        if (m_configSheet)
            m_configSheet->PageFillChanged();
    });
}

CConfigPropPage::~CConfigPropPage()
{
    // Each grid under the page is handed to DeleteInSlices, so its rows are not torn down inside
    // this destructor.
    for (CSpreadSheet *grid : findChildren<CSpreadSheet *>())
        CSlicedFill::DeleteInSlices(grid);
}

void CConfigPropPage::SetLinks(CConfigPropSheet *sheet, CConfigDepot *depot)
{
    m_configSheet = sheet;
    m_depot = depot;
}

bool CConfigPropPage::OnKillActive()
{
    // TakeIn runs first and short-circuits: a refused typed value keeps the page active, and the
    // base's own check never runs.
    return TypedText::TakeIn(this) && CPropertyPage::OnKillActive();
}

bool CConfigPropPage::IsFilling() const
{
    return m_fill->IsFilling();
}

void CConfigPropPage::FillRowsInSlices(int count, std::function<void(int row)> makeRow,
                                       std::function<void()> finished)
{
    // The fill counts from 0, while callers number rows from 1. Index 0 makes row 1, and index
    // count-1 makes row count.
    m_fill->Start(
        count, [makeRow = std::move(makeRow)](int index) { makeRow(index + 1); },
        [this, finished = std::move(finished)] {
            // std::exchange reads and clears the hold in one step, so the next fill starts unheld.
            if (std::exchange(m_heldForFill, false)) {
                setEnabled(true);
                if (m_configSheet)
                    m_configSheet->PageFillChanged();
            }
            // An empty finished callback is skipped.
            if (finished)
                finished();
        });
}

void CConfigPropPage::FillGridInSlices(CSpreadSheet *grid, int count, std::function<void(int row)> makeRow,
                                       std::function<void()> finished)
{
    FillRowsInSlices(
        count,
        [grid, count, makeRow = std::move(makeRow)](int row) {
            // The grid is handed the row about to be made and the full count before makeRow fills
            // that row.
            grid->GrowForFill(row, count);
            makeRow(row);
        },
        std::move(finished));
}

bool CConfigPropPage::OnSetActive()
{
    if (m_configSheet) {
        // The main window is told by a post, not a send, so it hears after this activation is
        // done. The sheet's current command is what help and showCurrentPage use.
        PostMessage(m_configSheet->MainWindow(), WM_CONFIG_PAGE_SHOWN, WPARAM(m_commandId), 0);
        m_configSheet->SetCurrentCommand(m_commandId);
    }
    const bool active = CPropertyPage::OnSetActive();
    if (m_unreadableTold)
        return active;
    // A whole-list fault outranks a part fault. When both are set, only the list is told, and
    // m_unreadableTold then silences the part as well, because each page tells at most once.
    if (IsListUnreadable()) {
        m_unreadableTold = true;
        TellListUnreadable();
    } else if (!m_unreadablePart.isEmpty()) {
        m_unreadableTold = true;
        AfxMessageBox(UnreadableValueMessage(m_unreadablePart, m_unreadablePartValue, m_unreadablePartFault),
                      MB_OK | MB_ICONEXCLAMATION);
    }
    return active;
}

QString CConfigPropPage::UnreadableValueMessage(const QString &name, const QString &value, const QString &fault)
{
    // An empty fault picks the plain no-Tcl-list sentence; a non-empty fault picks the sentence
    // that names it.
    return fault.isEmpty() ? UnreadableListMessage(name, value) : UnusableListMessage(name, value, fault);
}

void CConfigPropPage::SetUnreadableList(const QString &variable, const QString &value, const QString &fault)
{
    m_unreadableVariable = variable;
    m_unreadableValue = value;
    m_unreadableFault = fault;
    // Only a newly set list re-arms the message for the next activation; SetUnreadablePart leaves
    // this flag alone.
    m_unreadableTold = false;
}

void CConfigPropPage::SetUnreadablePart(const QString &name, const QString &value, const QString &fault)
{
    m_unreadablePart = name;
    m_unreadablePartValue = value;
    m_unreadablePartFault = fault;
}

void CConfigPropPage::SetUnreadableEntries(const QString &variable, const QList<CUnreadable> &entries)
{
    // No entries clears the part, so nothing is said.
    if (entries.isEmpty()) {
        SetUnreadablePart(QString(), QString());
        return;
    }
    const CUnreadable &first = entries.first();
    const qsizetype more = entries.size() - 1;
    // For example, variable "methods", a first part "entry 3" and 4 entries give "methods entry 3
    // (and 3 more entries)".
    const QString name =
        variable.isEmpty() ? first.Part() : QStringLiteral("%1 %2").arg(variable, first.Part());
    SetUnreadablePart(name + (more > 0 ? tr(" (and %n more entries)", nullptr, int(more)) : QString()),
                      first.Text(), first.Fault());
}

void CConfigPropPage::TellListUnreadable() const
{
    AfxMessageBox(UnreadableValueMessage(m_unreadableVariable, m_unreadableValue, m_unreadableFault),
                  MB_OK | MB_ICONEXCLAMATION);
}

QList<CConfigPropPage *> CConfigPropPage::peers() const
{
    // Pages on a sheet use the sheet's list; m_peers, set by SetPeers, serves only pages with no
    // sheet.
    return m_configSheet ? m_configSheet->Pages() : m_peers;
}

CConfigPropPage *CConfigPropPage::PeerOfCommand(int commandId) const
{
    // The first page in order with the command wins; a command that no page holds gives null.
    for (CConfigPropPage *peer : peers())
        if (peer->CommandId() == commandId)
            return peer;
    return nullptr;
}
