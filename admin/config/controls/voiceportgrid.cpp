// The voice-port grid shared by the Voice Ports page and the wizard's
// voice-port step; see voiceportgrid.h.
#include "admin/config/controls/voiceportgrid.h"

#include "admin/config/controls/configgridcell.h"
#include "admin/config/records/voiceportlist.h"
#include "admin/res/adminstrings.h"
#include "admin/session/offinterfacework.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/msgbox/msgbox.h"

#include <QSet>

#include <utility>

// Sets the grid's column count to the number of headers, which must reach at least the
// answer-method column. Widths may cover fewer columns than there are headers. FillRows and
// SetAnswerMethodList write rows only after this call.
void CVoicePortGrid::Initialise(const QStringList &headers, std::initializer_list<double> widths)
{
    Q_ASSERT(headers.size() >= ColAnswerMethod && int(widths.size()) <= headers.size());
    // Kept so FitColumns sizes every column up to the last header.
    m_lastColumn = int(headers.size());
    m_grid->SetMaxCols(m_lastColumn);
    SetGridHeaders(m_grid, headers, widths);
    m_ready = true;
}

// Does nothing before Initialise, while the grid has no columns laid out.
void CVoicePortGrid::FitColumns(int portCount)
{
    if (m_ready)
        FitGridColumns(m_grid, m_lastColumn, portCount);
}

void CVoicePortGrid::FillRows(const CVoicePortList &ports)
{
    Q_ASSERT(m_ready);
    // Rows are 1-based: port `n` of the list goes into row `n`.
    m_grid->SetMaxRows(ports.Count());
    for (int n = 1; n <= ports.Count(); ++n) {
        const VoicePortRecord &record = ports.Record(n);
        m_grid->SetRow(n);
        m_grid->SetCol(ColPort);
        // The port label is static text and always locked.
        m_grid->SetCellType(CSpreadSheet::CellTypeStaticText);
        m_grid->SetLock(true);
        m_grid->SetText(record.label);
        // A line that is no list shows as the server holds it, and a method
        // the list does not offer as it is, both locked: never as an empty
        // port that an edit would write.
        const bool readable = record.readable;
        SetGridCellText(m_grid, ColExtension, n, readable ? record.extension : UnreadableCellText(*record.serverLine));
        m_grid->SetLock(!readable);
        // An empty method counts as offered, so a port with no method stays editable. A method
        // outside the list is shown marked unreadable.
        const bool offeredMethod = record.answerMethod.isEmpty() || m_methods.Contains(record.answerMethod);
        SetGridComboCell(m_grid, ColAnswerMethod, n, CSpreadSheet::CellTypeComboBox, m_methods.joined,
                         offeredMethod ? record.answerMethod : UnreadableCellText(record.answerMethod));
        m_grid->SetLock(!readable || !offeredMethod);
    }
}

CVoicePortGrid::~CVoicePortGrid()
{
    COffInterfaceWork::Release(std::move(m_methods));
    COffInterfaceWork::Release(std::move(m_withdrawnNames));
}

void CVoicePortGrid::TakeAnswerMethodNames(CNameChoices names)
{
    COffInterfaceWork::Release(std::exchange(m_methods, std::move(names)));
}

// Example: withdrawn {A}, offered before {B, C}, offered now {C, D}. That gives withdrawn {A, B}.
// A name offered again drops out of the withdrawn list, and `listed` keeps each name once.
void CVoicePortGrid::SetAnswerMethodList(CNameChoices offered, int portCount)
{
    // Withdrawn before and still not offered, then newly withdrawn, each once.
    QStringList withdrawn;
    QSet<QString> listed;
    for (const QStringList *names : {&m_withdrawnNames, &m_methods.names})
        for (const QString &name : *names)
            if (!offered.Contains(name) && !listed.contains(name)) {
                listed.insert(name);
                withdrawn.append(name);
            }
    COffInterfaceWork::Release(std::exchange(m_withdrawnNames, std::move(withdrawn)));
    COffInterfaceWork::Release(std::exchange(m_methods, std::move(offered)));
    // The lists are stored even before Initialise, so the first FillRows offers them. Only rows
    // that already exist are rewritten.
    if (!m_ready)
        return;
    for (int n = 1; n <= portCount; ++n) {
        m_grid->SetRow(n);
        m_grid->SetCol(ColAnswerMethod);
        // Only the combo list changes; the text each cell shows stays as it was.
        m_grid->SetTypeComboBoxList(m_methods.joined);
    }
}

// Appends a name that is not yet offered, then clears it from the withdrawn names either way. If
// the name was offered already, the list is left untouched.
void CVoicePortGrid::AddAnswerMethodName(const QString &name)
{
    if (!m_methods.Contains(name)) {
        QStringList names = m_methods.names;
        names.append(name);
        COffInterfaceWork::Release(std::exchange(m_methods, CNameChoices::Of(std::move(names))));
    }
    m_withdrawnNames.removeAll(name);
}

bool CVoicePortGrid::TakeExtension(int row, VoicePortRecord &record, const QString &text)
{
    // Empty text is taken and clears the extension; any blank is refused.
    if (!text.contains(u' ')) {
        record.extension = text;
        return true;
    }
    // Set so that HoldBackRefusedMove keeps the cursor on this cell. The cell then shows the
    // record's old value again.
    m_refused = true;
    AfxMessageBox(
        QStringLiteral("Invalid Extension '%1'. Try to reenter an Extension after closing this message box.").arg(text),
        MB_OK | MB_ICONEXCLAMATION);
    SetGridCellText(m_grid, ColExtension, row, record.extension);
    m_grid->SetAction(CSpreadSheet::ActionActiveCell);
    m_grid->setFocus();
    return false;
}

bool CVoicePortGrid::TakeAnswerMethod(int row, VoicePortRecord &record, const QString &text)
{
    // Empty text clears the method. Other text must be blank-free and offered. No move is held
    // back after a refusal here.
    if (!text.contains(u' ') && (text.isEmpty() || m_methods.Contains(text))) {
        record.answerMethod = text;
        return true;
    }
    AfxMessageBox(QStringLiteral("Invalid Answer Method Name '%1'. Try to enter or select an Answer Method Name "
                                 "from the list after closing this message box.")
                      .arg(text),
                  MB_OK | MB_ICONEXCLAMATION);
    SetGridCellText(m_grid, ColAnswerMethod, row, record.answerMethod);
    return false;
}

// Returns true once after a refused extension. It puts the cursor back on the given cell and sets
// `*cancel`. It then clears the flag, so only the next move is held.
bool CVoicePortGrid::HoldBackRefusedMove(int col, int row, bool *cancel)
{
    if (!m_refused)
        return false;
    m_refused = false;
    m_grid->SetCol(col);
    m_grid->SetRow(row);
    *cancel = true;
    m_grid->setFocus();
    return true;
}
