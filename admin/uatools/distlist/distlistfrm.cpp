// The distribution-list editor's form; see distlistfrm.h.
#include "admin/uatools/distlist/distlistfrm.h"

#include "admin/res/adminstrings.h"
#include "admin/session/offinterfacework.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tclrows.h"
#include "admin/tcl/tclword.h"
#include "admin/uatools/distlist/distlistdoc.h"
#include "admin/uatools/distlist/distmembercheck.h"
#include "admin/useragents/useragent.h"
#include "admin/widgets/closequestion.h"
#include "admin/widgets/htmlhelp.h"
#include "admin/widgets/slicedfill.h"
#include "admin/widgets/spreadsheet.h"
#include "admin/widgets/typedtext.h"
#include "platform/mfc/focusmove.h"
#include "platform/mfc/valuefield.h"
#include "platform/mfc/waitcursor.h"
#include "platform/msgbox/msgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The caption's fixed prefix; showRow appends the shown row's number to it, and appends nothing
// when no row is shown.
const char *const kCaption = " Distribution List Number: ";
// All three properties are asked for in one ParmsForUAType command; readRows takes each back by
// the kMembers, kName and kGroup names below.
const char *const kListProperties = "System_Distribution_List &Name2 Group_List";
const char *const kMembers = "System_Distribution_List";
const char *const kName = "&Name2";
const char *const kGroup = "Group_List";
const char *const kHiddenCode = "        "; // the code is never shown
// %1 takes the list number and %2 the server's quoted reason, both filled in by saveProperty.
const char *const kNameFailed = "Could not change the name for %1: %2";
const char *const kGroupFailed = "Could not change the group for %1: %2";
const char *const kMembersFailed = "Could not update distribution list for %1: %2";
const char *const kSelectToDelete = "Please select User Agent to be deleted";
const char *const kDeleteQuestion = "Do you really want to delete UA %1";
const char *const kTipName = "Enter the name of the distribution list.";
const char *const kTipMembers =
    "Enter the members of the list, separated by spaces.  Enter ranges like this: 203-210.";
const char *const kTipGroup = "Enter the IDs of the groups to which this list belongs.";
const char *const kTipCode = "Enter the security code.";
const char *const kHelpFile = "admin.chm";
const char *const kReading = "Reading the distribution lists…";

// The property's name in the administrator's words.
QString spokenName(const QString &property)
{
    // Any property other than the name and the group, kMembers included, is spoken of as the
    // members; readBack upper-cases the first letter to begin a sentence.
    if (property == QLatin1String(kName))
        return QStringLiteral("the name");
    if (property == QLatin1String(kGroup))
        return QStringLiteral("the group");
    return QStringLiteral("the members");
}

// A value of an UpdateUA line, written between double quotes as the server
// has always seen it; a value that double quotes would not carry as plain
// text goes through the session's quoting helper instead.
QString quotedValue(const QString &value)
{
    // Only these four characters send the value through TclWord; for example Sales team goes out
    // as "Sales team", while A$B goes through the helper.
    for (QChar c : value)
        if (c == QLatin1Char('$') || c == QLatin1Char('[') || c == QLatin1Char('\\') || c == QLatin1Char('"'))
            return TclWord(value);
    return QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace

// The form keeps only a pointer to the document, which the frame owns.
CDistListFrm::CDistListFrm(CDistListDoc *document, Services services, QWidget *parent)
    : CDialog(IDD, QStringLiteral("Distribution List"), parent), m_document(document),
      m_services(std::move(services)), m_fill(new CSlicedFill(this))
{
    buildControls();
    // A fill that outlasts its first slice holds the form until it ends; no
    // input reached the form during that first slice.
    connect(m_fill, &CSlicedFill::Progress, this, [this] { holdForFill(true); });
}

CDistListFrm::~CDistListFrm()
{
    CSlicedFill::DeleteInSlices(m_grid);
}

void CDistListFrm::buildControls()
{
    // SetDlgCtrlID gives each widget the control id that OnCommand and WindowProc match on.
    m_caption = SetDlgCtrlID(new QLabel(QString::fromUtf8(kCaption), this), IDC_NUMBER_CAPTION);
    m_name = SetDlgCtrlID(new QLineEdit(this), IDC_NAME);
    m_securityCode = SetDlgCtrlID(new QLineEdit(this), IDC_SECURITY_CODE);
    m_securityCode->setEchoMode(QLineEdit::Password);
    m_group = SetDlgCtrlID(new QLineEdit(this), IDC_GROUP);
    m_members = SetDlgCtrlID(new QPlainTextEdit(this), IDC_MEMBERS);
    // Tab leaves the members box instead of inserting a tab, so the keyboard moves through it as
    // it does through the line edits.
    m_members->setTabChangesFocus(true);
    // Four text lines plus 10 pixels; with a line spacing of 15 the box is 70 pixels high.
    m_members->setFixedHeight(m_members->fontMetrics().lineSpacing() * 4 + 10);
    m_update = SetDlgCtrlID(new QPushButton(QStringLiteral("&Update List"), this), IDC_UPDATE);
    m_delete = SetDlgCtrlID(new QPushButton(QStringLiteral("&Delete List"), this), IDC_DELETE);
    auto *close = SetDlgCtrlID(new QPushButton(QStringLiteral("Close"), this), IDC_CLOSE);
    auto *help = SetDlgCtrlID(new QPushButton(QStringLiteral("Help"), this), IDC_HELP);
    // With auto-default off, Enter in a field does not press one of these buttons.
    for (QPushButton *button : {m_update, m_delete, close, help})
        button->setAutoDefault(false);
    // The 5 matches the five headed columns set in OnInitialUpdate.
    m_grid = SetDlgCtrlID(new CSpreadSheet(5, this), IDC_GRID);

    m_name->setToolTip(QString::fromUtf8(kTipName));
    m_members->setToolTip(QString::fromUtf8(kTipMembers));
    m_group->setToolTip(QString::fromUtf8(kTipGroup));
    m_securityCode->setToolTip(QString::fromUtf8(kTipCode));

    auto *fields = new QGridLayout;
    fields->addWidget(m_caption, 0, 0, 1, 4);
    fields->addWidget(new QLabel(QStringLiteral("Name:"), this), 1, 0);
    fields->addWidget(m_name, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Security Code:"), this), 1, 2);
    fields->addWidget(m_securityCode, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Group:"), this), 2, 0);
    fields->addWidget(m_group, 2, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Members:"), this), 3, 0, Qt::AlignTop);
    fields->addWidget(m_members, 3, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_update, m_delete, close, help})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);

    // setCell raises m_fillingGrid, so changes the code makes are ignored; an edit by the
    // administrator records its cell for SaveFieldChange to send later.
    connect(m_grid, &CSpreadSheet::Change, this, [this](int col, int row) {
        if (m_fillingGrid)
            return;
        m_fieldInEdit = true;
        m_editCol = col;
        m_editRow = row;
    });
    // The edited cell is saved first; only when that succeeds may the boxes switch to the new row,
    // and showAnotherRow can still cancel the move. Row 0 holds the headings, so rows start at 1.
    connect(m_grid, &CSpreadSheet::LeaveCell, this, [this](int, int row, int, int newRow, bool *cancel) {
        // A cell the server refused keeps the active cell where it is.
        if (!SaveFieldChange())
            *cancel = true;
        else if (newRow >= 1 && newRow != row && newRow <= RowCount() && newRow != m_currentRow)
            *cancel = !showAnotherRow(newRow);
    });
    connect(m_grid, &CSpreadSheet::Click, this, [this](int, int row) {
        // The cell's leaving has shown the row clicked, or kept the one shown;
        // a first click, with no cell active before, shows it here.
        if (row < 1 || row > RowCount() || row == m_currentRow || m_grid->currentRow() + 1 != row)
            return;
        if (!showAnotherRow(row))
            m_grid->setCurrentCell(-1, -1);
    });
}

void CDistListFrm::OnInitialUpdate()
{
    // The channel is taken here rather than in the constructor; every server command below uses
    // it, so this must run first, as Open does.
    m_channel = m_document->Channel();
    m_grid->SetRow(0);
    const char *const headings[] = {"Number", "Name", "Group", "Members", "Security Code"};
    for (int col = ColNumber; col <= ColSecurityCode; ++col) {
        m_grid->SetCol(col);
        // headings[col - 1] maps ColNumber to the first heading.
        m_grid->SetText(QString::fromUtf8(headings[col - 1]));
    }
    m_grid->SetColWidth(ColNumber, 9);
    m_grid->SetColWidth(ColName, 16);
    m_grid->SetColWidth(ColGroup, 10);
    m_grid->SetColWidth(ColMembers, 32);
    m_grid->SetColWidth(ColSecurityCode, 14);
    // A failed read leaves m_loaded false, which also keeps WindowProc from sending a security
    // code.
    m_loaded = fillGrid();
    // A window whose lists could not be read changes nothing on the server.
    m_update->setEnabled(m_loaded);
    // Delete also needs at least one row to act on.
    m_delete->setEnabled(m_loaded && !m_rows.isEmpty());
    m_grid->setEnabled(m_loaded);
    // The form is never smaller than 620 by 420.
    resize(sizeHint().expandedTo(QSize(620, 420)));
}

bool CDistListFrm::fillGrid()
{
    // Given lists are asked for by their numbers; otherwise the word All is sent. Each argument
    // goes through TclWord, so the three property names travel as a single word.
    const QString numbers = m_document->IsListGiven() ? m_document->GetUAListText() : QStringLiteral("All");
    const QString command =
        QStringLiteral("ParmsForUAType %1 %2 %3\n")
            .arg(TclWord(m_services.rootText), TclWord(QString::fromUtf8(kListProperties)), TclWord(numbers));
    const QString failed = QStringLiteral("The distribution lists could not be read");
    const std::optional<QString> reply =
        ServerRefusal::AnswerOrTell(failed, m_channel->Execute(command, true, 1));
    if (!reply)
        return false;
    // The lambda copies the reply text and calls readRows, which touches no member; an empty
    // result is treated as a cancelled read.
    const std::optional<CTclRead<CTclRows<Row>>> read = COffInterfaceWork::Run<CTclRead<CTclRows<Row>>>(
        QString::fromUtf8(kReading), [text = *reply] { return readRows(text); });
    if (!read) {
        UnansweredReply::TellReadFailure(failed, CServerReply::Cancelled());
        return false;
    }
    // A reply that cannot be read as a whole shows an error and loads nothing.
    if (!*read) {
        AfxMessageBox(UnreadableReplyMessage(failed, read->Unreadable()), MB_ICONERROR);
        return false;
    }
    // A list that cannot be read is said, and the others are shown: each
    // is saved on its own.
    if (!(*read)->IsWhole())
        AfxMessageBox(UnreadableEntriesMessage(QStringLiteral("Some distribution lists could not be read"),
                                               (*read)->unreadable),
                      MB_ICONEXCLAMATION);
    // Grid row r shows m_rows[r - 1]; row 0 is the headings.
    m_rows = std::move((*read)->rows);
    putRowsInGrid();
    // Cell positions from before the refill no longer hold, so a recorded edit is dropped rather
    // than saved to another row.
    m_fieldInEdit = false;
    // Row 0 clears the boxes and caption when there are no lists.
    showRow(RowCount() > 0 ? 1 : 0);
    return true;
}

CTclRead<CTclRows<CDistListFrm::Row>> CDistListFrm::readRows(const QString &reply)
{
    const CTclList splitter;
    const QByteArray bytes = reply.toUtf8();
    // A reply that does not split as a list fails as a whole.
    const CTclRead<CTclElements> records = splitter.Split(bytes);
    if (!records)
        return records.Unreadable();
    CTclRows<Row> rows;
    rows.rows.reserve(records->size());
    for (qsizetype i = 0; i < records->size(); ++i) {
        const CTclRead<CUserAgent> record = CUserAgent::Read(records->at(i).toByteArray(), splitter);
        if (!record) {
            // A record that does not parse is noted under its entry name and skipped; the other
            // records are still read.
            rows.unreadable << record.Unreadable().In(TclEntryName(i));
            continue;
        }
        // A record with this number is left out of the rows.
        if (record->GetUANumber() == qint32(0x7ffffffe))
            continue;
        rows.rows.append(Row{record->GetUANumber(), record->GetProperty(QString::fromUtf8(kName)),
                             record->GetProperty(QString::fromUtf8(kGroup)),
                             record->GetProperty(QString::fromUtf8(kMembers)), quint32(record->GetChangeStamp())});
    }
    return rows;
}

void CDistListFrm::putRowsInGrid()
{
    m_grid->SetMaxRowsForFill(RowCount());
    // The fill passes zero-based indexes, so index 0 makes grid row 1.
    m_fill->Start(RowCount(), [this](int index) { makeGridRow(index + 1); }, [this] { holdForFill(false); });
}

void CDistListFrm::makeGridRow(int row)
{
    m_grid->GrowForFill(row, RowCount());
    const Row &data = m_rows.at(row - 1);
    setCell(ColNumber, row, QString::number(data.number));
    setCell(ColName, row, data.name);
    setCell(ColGroup, row, data.group);
    setCell(ColMembers, row, data.members);
    // Row holds no security code, so the column always shows the hidden text.
    setCell(ColSecurityCode, row, QString::fromUtf8(kHiddenCode));
}

bool CDistListFrm::IsFilling() const
{
    return m_fill->IsFilling();
}

void CDistListFrm::holdForFill(bool held)
{
    // std::exchange returns the previous state, so setEnabled runs only on a real change: repeated
    // Progress signals do nothing more, and a fill that ends within its first slice leaves the
    // form as it was.
    if (std::exchange(m_heldForFill, held) != held)
        setEnabled(!held);
}

void CDistListFrm::setCell(int col, int row, const QString &text)
{
    // The flag is restored rather than cleared, so a setCell during a fill leaves it raised; the
    // Change signal that SetText may raise is ignored in either case.
    const bool filling = m_fillingGrid;
    m_fillingGrid = true;
    m_grid->SetCol(col);
    m_grid->SetRow(row);
    m_grid->SetText(text);
    m_fillingGrid = filling;
}

QString CDistListFrm::cell(int col, int row) const
{
    // Reading a cell moves the grid's current column and row, even though the method is const.
    m_grid->SetCol(col);
    m_grid->SetRow(row);
    return m_grid->GetText();
}

void CDistListFrm::showRow(int row)
{
    // m_currentRow is the row the boxes belong to; the m_shown values are the baseline that
    // boxesHoldChanges and OnUpdateList compare against.
    m_currentRow = row;
    const bool shown = row >= 1 && row <= RowCount();
    m_caption->setText(QString::fromUtf8(kCaption) + (shown ? cell(ColNumber, row) : QString()));
    m_shownName = shown ? cell(ColName, row) : QString();
    m_shownGroup = shown ? cell(ColGroup, row) : QString();
    m_shownMembers = shown ? cell(ColMembers, row) : QString();
    m_shownCode = shown ? cell(ColSecurityCode, row) : QString();
    ValueField::Show(m_name, m_shownName);
    ValueField::Show(m_group, m_shownGroup);
    ValueField::Show(m_members, m_shownMembers);
    // The code box is compared trimmed in boxesHoldChanges, so the hidden text shown here never
    // counts as a change.
    m_securityCode->setText(m_shownCode);
}

// --- saving --------------------------------------------------------------------

bool CDistListFrm::SaveFieldChange()
{
    if (!m_fieldInEdit)
        return true;
    // Cleared before the save, so a refused save is not sent again on the next leave; a row no
    // longer in range counts as nothing to save.
    m_fieldInEdit = false;
    if (m_editRow < 1 || m_editRow > RowCount())
        return true;
    return saveColumn(m_editCol, m_editRow, cell(m_editCol, m_editRow));
}

bool CDistListFrm::QueryClose()
{
    // Typed text is taken in and a pending cell saved before the question about the boxes is
    // asked, so a refused save ends the close without asking.
    if (!TypedText::TakeIn(this) || !SaveFieldChange())
        return false;
    return !boxesHoldChanges() || CloseQuestion::DiscardChanges().Ask();
}

bool CDistListFrm::showAnotherRow(int row)
{
    // What the boxes hold for the row shown is not dropped without a word.
    if (boxesHoldChanges() && !CloseQuestion::DiscardChanges().Ask())
        return false;
    showRow(row);
    return true;
}

bool CDistListFrm::boxesHoldChanges() const
{
    // With no row shown there is nothing to lose.
    if (m_currentRow < 1 || m_currentRow > RowCount())
        return false;
    const QString code = m_securityCode->text().trimmed();
    // A blank code box is no change; only a non-blank code that differs from the shown one counts.
    return ValueField::Value(m_name) != m_shownName || ValueField::Value(m_group) != m_shownGroup ||
           ValueField::Value(m_members) != m_shownMembers || (!code.isEmpty() && code != m_shownCode);
}

bool CDistListFrm::saveColumn(int col, int row, const QString &text)
{
    CWaitCursor wait;
    switch (col) {
    case ColName:
        // On a refusal, or an outcome not known, the cell returns to m_rows; after an unknown
        // outcome readBack has already put the server's value there.
        if (saveProperty(row, QString::fromUtf8(kName), text, kNameFailed) != Saved::Yes) {
            setCell(ColName, row, m_rows.at(row - 1).name);
            return false;
        }
        m_rows[row - 1].name = text;
        return true;
    case ColGroup:
        if (saveProperty(row, QString::fromUtf8(kGroup), text, kGroupFailed) != Saved::Yes) {
            setCell(ColGroup, row, m_rows.at(row - 1).group);
            return false;
        }
        m_rows[row - 1].group = text;
        return true;
    case ColMembers:
        return saveMembers(row, text);
    case ColSecurityCode:
        // An emptied code cell asks for nothing: it shows the hidden text again and counts as
        // saved.
        if (text.trimmed().isEmpty()) {
            setCell(ColSecurityCode, row, QString::fromUtf8(kHiddenCode));
            return true;
        }
        {
            const bool changed = changeSecurityCode(row, text.trimmed());
            // Whatever the outcome, the cell shows the hidden text again and never the typed code.
            setCell(ColSecurityCode, row, QString::fromUtf8(kHiddenCode));
            return changed;
        }
    default:
        return true;
    }
}

CDistListFrm::Saved CDistListFrm::saveProperty(int row, const QString &property, const QString &value,
                                               const char *failure)
{
    const QString number = QString::number(m_rows.at(row - 1).number);
    // The server stores an empty value as a single blank.
    const QString command = QStringLiteral("UpdateUA %1 WithForce %2 %3")
                                .arg(number, CUserAgent::NameWord(property),
                                     quotedValue(value.isEmpty() ? QStringLiteral(" ") : value));
    const CServerReply reply = m_channel->Execute(command, true, 1);
    // Only Saved::Yes lets callers keep the new value; an unknown outcome reads the server's value
    // back first.
    if (UnansweredReply::TellUnknownOutcome(
            reply, QStringLiteral("%1 of distribution list %2 was changed").arg(spokenName(property), number),
            QStringLiteral("It is read again from the server."))) {
        readBack(row, property);
        return Saved::NotKnown;
    }
    if (!reply.IsAnswered()) {
        AfxMessageBox(QString::fromUtf8(failure).arg(number, ServerRefusal::QuotedReason(reply)),
                      MB_OK | MB_ICONERROR);
        return Saved::Refused;
    }
    return Saved::Yes;
}

bool CDistListFrm::saveMembers(int row, QString text)
{
    const long number = m_rows.at(row - 1).number;
    Q_ASSERT(m_services.applicationChannel);
    // Members are checked over the application channel before anything is sent; a failed check
    // puts the server's members back.
    CDistMemberCheck check(*m_services.applicationChannel);
    if (!check.Check(text, number)) {
        restoreMembers(row);
        return false;
    }
    // For example 203,204 210 becomes 203 204 210; the cell shows the text that is sent.
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    setCell(ColMembers, row, text);
    switch (saveProperty(row, QString::fromUtf8(kMembers), text, kMembersFailed)) {
    case Saved::Yes:
        break;
    case Saved::Refused:
        restoreMembers(row);
        return false;
    case Saved::NotKnown:
        // saveProperty has already read the value back, so nothing is restored again; false still
        // keeps the active cell in place.
        return false;
    }
    m_rows[row - 1].members = text;
    return true;
}

void CDistListFrm::restoreMembers(int row)
{
    readBack(row, QString::fromUtf8(kMembers));
}

void CDistListFrm::readBack(int row, const QString &property)
{
    // The server's value again; when even that cannot be read the cell keeps
    // the value last known, never the text of an error.
    const CServerReply reply = m_channel->Execute(
        QStringLiteral("GetUA %1 %2").arg(m_rows.at(row - 1).number).arg(CUserAgent::NameWord(property)),
        true, 1);
    const QString spoken = spokenName(property);
    UnansweredReply::TellReadFailure(QStringLiteral("%1%2 of distribution list %3 could not be read again")
                                         .arg(spoken.left(1).toUpper(), spoken.mid(1))
                                         .arg(m_rows.at(row - 1).number),
                                     reply, QStringLiteral("The value last known is shown."));
    CUserAgent record;
    Row &data = m_rows[row - 1];
    const bool members = property == QLatin1String(kMembers);
    const bool name = property == QLatin1String(kName);
    QString &value = members ? data.members : name ? data.name : data.group;
    // With no answer, or one that does not parse, the value stays the last known one.
    if (const std::optional<QString> answer = reply.Answer(); answer && record.Parse(*answer, m_splitter))
        value = record.GetProperty(property);
    setCell(members ? ColMembers : name ? ColName : ColGroup, row, value);
    // The boxes and their baseline change only for the row shown, so a box read back no longer
    // counts as edited.
    if (row != m_currentRow)
        return;
    if (members)
        ValueField::Show(m_members, m_shownMembers = value);
    else
        ValueField::Show(name ? m_name : m_group, (name ? m_shownName : m_shownGroup) = value);
}

bool CDistListFrm::changeSecurityCode(int row, const QString &typed)
{
    const std::optional<QString> code =
        m_services.askSecurityCode ? m_services.askSecurityCode(this, typed) : std::optional<QString>(typed);
    if (!code)
        return true; // the administrator let it be
    Row &data = m_rows[row - 1];
    const CServerReply reply = m_channel->Execute(
        QStringLiteral("SetUASAC %1 %2 %3").arg(data.number).arg(data.changeNumber).arg(TclBareWord(*code)),
        true, 1);
    // The code is never shown: nothing to read back; and only a code the
    // server took becomes the login password.
    if (UnansweredReply::TellUnknownOutcome(
            reply, QStringLiteral("the security code of distribution list %1 was changed").arg(data.number),
            QStringLiteral("Enter it again to be sure.")))
        return false;
    const std::optional<QString> answer = reply.Answer();
    if (!answer) {
        AfxMessageBox(AdminString(IDS_CHANGE_REFUSED).arg(ServerRefusal::QuotedReason(reply)),
                      MB_OK | MB_ICONERROR);
        return false;
    }
    bool ok = false;
    // An answer that parses as an unsigned number becomes the next change number; for example "
    // 42\n" trims to 42.
    const quint32 stamp = answer->trimmed().toUInt(&ok);
    if (ok)
        data.changeNumber = stamp;
    // Only a code the server took is the one to log in with from now on.
    if (data.number == m_services.loginMailbox && m_services.rememberSecurityCode)
        m_services.rememberSecurityCode(*code);
    return true;
}

void CDistListFrm::securityCodeLeft()
{
    const QString typed = m_securityCode->text().trimmed();
    // Nothing is sent for a blank box, for the hidden text, or when no row is shown.
    if (typed.isEmpty() || typed == m_shownCode || m_currentRow < 1 || m_currentRow > RowCount())
        return;
    changeSecurityCode(m_currentRow, typed);
    // The box is reset even after a refusal, so Update does not ask for the same code again.
    m_shownCode = QString::fromUtf8(kHiddenCode);
    m_securityCode->setText(m_shownCode);
}

LRESULT CDistListFrm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_SECURITY_CODE && HIWORD(wParam) == EN_KILLFOCUS) {
        // Another window (or a message box) taking the focus is no time to
        // ask for the new code: the box keeps it and gets the focus back.
        // Every control of the form counts, its buttons too: after the
        // question the box shows the blanks again, so Update does not ask a
        // second time, and Close and Delete do not drop a typed code.
        if (m_loaded && FocusMovedWithin(this))
            securityCodeLeft();
        // The kill-focus notice for the code box is taken here and not passed on to CDialog.
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

bool CDistListFrm::OnCommand(int id)
{
    switch (id) {
    case IDC_UPDATE:
        OnUpdateList();
        return true;
    case IDC_DELETE:
        OnDeleteList();
        return true;
    case IDC_CLOSE:
        OnClose();
        return true;
    case IDC_HELP:
        // IDD doubles as the help context id.
        CallHtmlHelp(GetSafeHwnd(), QString::fromUtf8(kHelpFile), HH_HELP_CONTEXT, IDD);
        return true;
    default:
        return CDialog::OnCommand(id);
    }
}

void CDistListFrm::OnUpdateList()
{
    const int row = m_currentRow;
    if (row < 1 || row > RowCount())
        return;
    // A typed code is sent before the other boxes, through the same question as leaving the box.
    securityCodeLeft();
    // A cell still open is taken, with its check, as leaving it would take
    // it; one the server refuses keeps the boxes unsent. Once it is taken,
    // a box goes only where it was edited: an empty one the administrator
    // never touched is no blank to write over the server's value.
    if (!TypedText::TakeIn(this) || !SaveFieldChange())
        return;
    // The group, the members and then the name are saved each on their own; a refusal of one does
    // not stop the next.
    const QString group = ValueField::Value(m_group);
    if (group != m_shownGroup) {
        CWaitCursor wait;
        if (saveProperty(row, QString::fromUtf8(kGroup), group, kGroupFailed) == Saved::Yes) {
            m_rows[row - 1].group = group;
            setCell(ColGroup, row, group);
            m_shownGroup = group;
        }
    }
    const QString members = ValueField::Value(m_members);
    if (members != m_shownMembers) {
        CWaitCursor wait;
        if (saveMembers(row, members))
            ValueField::Show(m_members, m_shownMembers = m_rows.at(row - 1).members);
    }
    const QString name = ValueField::Value(m_name);
    if (name != m_shownName) {
        CWaitCursor wait;
        if (saveProperty(row, QString::fromUtf8(kName), name, kNameFailed) == Saved::Yes) {
            m_rows[row - 1].name = name;
            setCell(ColName, row, name);
            m_shownName = name;
        }
    }
}

void CDistListFrm::OnDeleteList()
{
    const int row = m_currentRow;
    // A row with an empty number cell counts as nothing selected.
    if (row < 1 || row > RowCount() || cell(ColNumber, row).isEmpty()) {
        AfxMessageBox(QString::fromUtf8(kSelectToDelete));
        return;
    }
    const QString number = cell(ColNumber, row);
    if (AfxMessageBox(QString::fromUtf8(kDeleteQuestion).arg(number), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const CServerReply reply = m_channel->Execute(AdminString(IDS_DELETEUA).arg(number), true, 1);
    const bool unanswered = UnansweredReply::TellUnknownOutcome(
        reply, QStringLiteral("distribution list %1 was deleted").arg(number),
        QStringLiteral("The lists are read again from the server."));
    // Only an answered refusal stops here; a deletion with no answer still refreshes the lists.
    if (!unanswered && !reply.IsAnswered()) {
        AfxMessageBox(AdminString(IDS_DELETE_FAILED).arg(ServerRefusal::QuotedReason(reply)),
                      MB_OK | MB_ICONERROR);
        return;
    }
    if (!unanswered) {
        // The deleted row goes, and only it: the refill below may fail.
        m_rows.removeAt(row - 1);
        putRowsInGrid();
    }
    // A deletion without an answer is told by the lists the server reports.
    if (!fillGrid() && unanswered)
        return;
    m_delete->setEnabled(!m_rows.isEmpty());
    // Deleting row 5 of 5 shows row 4; deleting the only row shows row 0, which clears the boxes.
    showRow(std::min(row, RowCount()));
}

void CDistListFrm::OnClose()
{
    // A change the server refused keeps the window open to be seen.
    if (!TypedText::TakeIn(this) || !SaveFieldChange())
        return;
    // The frame's connection closes the window, and its closeEvent still asks QueryClose about the
    // boxes.
    emit closeRequested();
}
