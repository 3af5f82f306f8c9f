// The General (ASR) page; see asrppg.h.
#include "admin/useragents/pages/asrppg.h"

#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/useragents/mailboxpps.h"
#include "admin/useragents/pages/pagestrings.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/mfc/dataexchange.h"
#include "platform/msgbox/msgbox.h"
#include "platform/registry/profile.h"
#include "platform/strings/stringtable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <mutex>

namespace {

// Identifiers under which the page's title and tooltips are registered in the string table.
enum AsrStringId : unsigned {
    IDS_ASR_PAGE = 61577,
    IDS_TIP_TRANSFER = 61680,
    IDS_TIP_LOGIN = 61681,
    IDS_TIP_SEND_MESSAGE = 61682,
    IDS_TIP_SYNONYMS = 61683,
    IDS_TIP_NEW = 61684,
    IDS_TIP_DELETE = 61685,
    IDS_TIP_RECORD = 61686,
    IDS_TIP_PLAY = 61687,
    IDS_TIP_PHONE = 61688,
    IDS_TIP_DISCONNECT = 61689,
};

constexpr StringResource kAsrStrings[] = {
    {IDS_ASR_PAGE, "ASR Auto Attendant"},
    {IDS_TIP_TRANSFER, "If this box is checked, Transfer can be done via ASR AA."},
    {IDS_TIP_LOGIN, "If this box is checked, Log in can be done via ASR AA."},
    {IDS_TIP_SEND_MESSAGE, "If this box is checked, Send message can be done via ASR AA."},
    {IDS_TIP_SYNONYMS, "List of synonyms."},
    {IDS_TIP_NEW, "Add a new synonym."},
    {IDS_TIP_DELETE, "Delete a user specified synonym."},
    {IDS_TIP_RECORD, "Start or stop recording a synonym."},
    {IDS_TIP_PLAY, "Start or stop playing synonym."},
    {IDS_TIP_PHONE, "Enter a phone number to dial."},
    {IDS_TIP_DISCONNECT, "Disconnect the current connection."},
};

// Called in the constructor's initialiser list, so the strings are registered before the base page
// is built. std::call_once registers them at most once per process, however many pages are made.
int registeredDialog()
{
    static std::once_flag registered;
    std::call_once(registered, [] { CStringTable::instance().registerStrings(kAsrStrings); });
    return CAsrPpg::IDD;
}

// The Record and Play buttons switch between these texts and kStop while their operation runs.
const char kRecord[] = "&Record";
const char kPlay[] = "&Play";
const char kStop[] = "&Stop";
const char kIdle[] = "Idle...";
// The instruction prompt played before a recording.
const char kInstructionPrompt[] = "record_synonyms.VOX";
// Passed as they stand to the wait and DTMF-collect commands in pollRecording and pollPlaying.
const char kWaitArgument[] = "5";
const char kCollectArguments[] = "1 0 0 0 0 1";
// Where the phone number is remembered.
const char kProfileSection[] = "Settings";
const char kProfileEntry[] = "Phone";

// What the telephone number may hold: it goes to the server as a word of
// its own, so only what a telephone dials (digits, "*", "#", "," to pause).
const char kDialable[] = "[0-9*#,]{0,32}";

// The pattern is anchored, so the whole number must match: "555,123#" passes, "555-1234" fails on
// '-'. The empty number is refused separately, because the pattern itself allows zero characters.
bool isDialable(const QString &number)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QLatin1String(kDialable)));
    return !number.isEmpty() && pattern.match(number).hasMatch();
}

// The failure message of a telephony result: the first of the words found.
QString failureMessage(const QString &result)
{
    // The entries are checked in order and the first word contained wins, so "Error Busy" gives
    // the busy message. The match is a case-sensitive substring test.
    static const std::pair<const char *, const char *> messages[] = {
        {"Busy", "That telephone number is busy. Please check the number and try again."},
        {"Rna", "No answer was detected. Please check the number and try again."},
        {"Hangup", "The telephone line was disconnected. Please try and re-establish the connection."},
        {"NoRingback", "Could not detect ringback. The # may be invalid or the phone is unplugged."},
        {"Error", "The requested operation could not be completed. Please try again."},
    };
    for (const auto &[word, message] : messages) {
        if (result.contains(QLatin1String(word)))
            return QString::fromLatin1(message);
    }
    return {};
}

// A failed step: its message, or, for a result none of the words names, the
// general one followed by the result; a refusal gives the server's reason.
QString stepFailureText(const CServerReply &result)
{
    // The general text is the message stored for "Error".
    const QString general = failureMessage(QStringLiteral("Error"));
    const std::optional<QString> word = result.Answer();
    if (!word)
        return ServerRefusal::Sentence(general, result);
    const QString message = failureMessage(*word);
    if (!message.isEmpty())
        return message;
    // An answer such as "Failed" that names none of the words is shown after the general text, so
    // the administrator sees what the server said.
    return QStringLiteral("%1. %2").arg(general, *word);
}

// A recording or play that ended badly: the message and the last result.
QString endFailureText(const CServerReply &result)
{
    const QString general = failureMessage(QStringLiteral("Error"));
    const std::optional<QString> word = result.Answer();
    if (!word)
        return ServerRefusal::Sentence(general, result);
    const QString message = failureMessage(*word);
    // Unlike stepFailureText, the server's answer is appended even when a word matched it.
    return QStringLiteral("%1. %2").arg(message.isEmpty() ? general : message, *word);
}

// Tells of a step on the line that failed: one that got no answer as every
// window tells one (the server may have carried it out), else `text`.
void tellStepFailure(const CServerReply &result, const QString &text)
{
    // `text` is shown only when TellUnknownOutcome returns false, i.e. when the reply did not need
    // its own unknown-outcome message.
    if (!UnansweredReply::TellUnknownOutcome(result, QStringLiteral("the server carried out the telephone step"),
                                             QStringLiteral("The line is let go.")))
        AfxMessageBox(text, MB_ICONERROR);
}

// The call is gone: the line is let go.
bool lineLost(const CServerReply &result)
{
    // An answer counts as a lost call when it contains "Hangup" or "Error". Without an answer,
    // only a lost link or an unsent command counts; any other outcome keeps the line.
    if (const std::optional<QString> word = result.Answer())
        return word->contains(QLatin1String("Hangup")) || word->contains(QLatin1String("Error"));
    return result.GetOutcome() == CServerReply::Outcome::LinkLost ||
           result.GetOutcome() == CServerReply::Outcome::NotSent;
}

// The mark of a synonym whose prompt was recorded: a loudspeaker.
QIcon promptIcon()
{
    // Angles given to drawArc are in sixteenths of a degree, so each arc starts at -60° and spans
    // 120°, opening to the right of the speaker polygon.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 90, 170));
    const QPointF speaker[] = {{2, 6}, {5, 6}, {9, 2}, {9, 14}, {5, 10}, {2, 10}};
    painter.drawPolygon(speaker, 6);
    painter.setPen(QPen(QColor(40, 90, 170), 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(7, 4, 6, 8), -60 * 16, 120 * 16);
    painter.drawArc(QRectF(6, 1, 9, 14), -60 * 16, 120 * 16);
    return QIcon(pixmap);
}

// Where the phone number is read in OnInitDialog and written in rememberPhone.
CProfile applicationProfile()
{
    return CProfile::inRegistry(QStringLiteral("Verbanta"), QStringLiteral("Admin"));
}

} // namespace

// Each field entry binds a member to the record field named in it and to its control ids; the
// synonym list is bound to a hidden edit and shown through the grid.
CAsrPpg::CAsrPpg(CMailboxPps &sheet, const CMailboxPageServices &services)
    : CMailboxPageBase(registeredDialog(), IDS_ASR_PAGE,
                       {
                           {&m_transfer, QStringLiteral("ASR_Transfer"), IDC_TRANSFER, IDC_TRANSFER, false, -1, 0,
                            IDS_TIP_TRANSFER},
                           {&m_login, QStringLiteral("ASR_Login"), IDC_LOGIN, IDC_LOGIN, false, -1, 0,
                            IDS_TIP_LOGIN},
                           {&m_sendMessage, QStringLiteral("ASR_SendMsg"), IDC_SEND_MESSAGE, IDC_SEND_MESSAGE,
                            false, -1, 0, IDS_TIP_SEND_MESSAGE},
                           {&m_aliasList, QStringLiteral("&ASR_Alias_List"), IDC_ALIAS_LIST, IDL_SYNONYMS, false,
                            -1, 0, IDS_TIP_SYNONYMS},
                       },
                       sheet, services)
{
    AddHeading(QStringLiteral("Callers may by speech"));
    auto *switches = new QHBoxLayout;
    switches->setSpacing(30);
    switches->addWidget(MakeCheck(IDC_TRANSFER, QStringLiteral("&Transfer")));
    switches->addWidget(MakeCheck(IDC_LOGIN, QStringLiteral("Log &in")));
    switches->addWidget(MakeCheck(IDC_SEND_MESSAGE, QStringLiteral("Send &message")));
    switches->addStretch(1);
    Body()->addLayout(switches);
    // The synonyms as the record stores them; the grid shows them.
    MakeEdit(IDC_ALIAS_LIST)->hide();

    Body()->addSpacing(8);
    QGridLayout *synonyms = AddGrid();
    synonyms->addWidget(MakeLabel(IDL_SYNONYMS, QStringLiteral("S&ynonyms:")), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    m_grid = SetDlgCtrlID(new CSpreadSheetEx(2, this), IDC_SYNONYMS);
    m_grid->setMinimumHeight(150);
    // Row 0 of the grid holds the headings, so synonym i sits in grid row i + 1.
    for (const auto &[col, heading] : {std::pair{0, "No."}, {1, "Synonyms"}, {2, "Prompt"}}) {
        m_grid->SetRow(0);
        m_grid->SetCol(col);
        m_grid->SetText(QString::fromLatin1(heading));
    }
    m_grid->SetColWidth(0, 5);
    m_grid->SetColWidth(1, 40);
    m_grid->SetColWidth(2, 10);
    // The grid spans rows 0 to 2; row 2 takes the stretch, so New and Delete stay at the top
    // beside it.
    synonyms->addWidget(m_grid, 0, 1, 3, 1);
    synonyms->addWidget(SetDlgCtrlID(new QPushButton(QStringLiteral("&New"), this), IDC_NEW), 0, 2);
    synonyms->addWidget(SetDlgCtrlID(new QPushButton(QStringLiteral("D&elete"), this), IDC_DELETE_SYNONYM), 1, 2);
    synonyms->setRowStretch(2, 1);
    synonyms->setColumnStretch(1, 1);

    AddHeading(QStringLiteral("Prompt of the selected synonym"));
    auto *line = new QHBoxLayout;
    auto *phoneLabel = new QLabel(QStringLiteral("Phone #:"), this);
    line->addWidget(phoneLabel);
    QLineEdit *phone = MakeEdit(IDC_PHONE, 140);
    // The validator limits typing to the dialable characters; readyToDial still checks the number,
    // because the validator accepts an empty one.
    phone->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kDialable)), phone));
    line->addWidget(phone);
    for (const auto &[id, text] : {std::pair{int(IDC_RECORD), kRecord}, {int(IDC_PLAY), kPlay},
                                   {int(IDC_DISCONNECT), "Disconnect"}}) {
        auto *button = SetDlgCtrlID(new QPushButton(QString::fromLatin1(text), this), id);
        // With autoDefault off, none of the line buttons becomes the default button that Enter
        // would press.
        button->setAutoDefault(false);
        line->addWidget(button);
    }
    line->addStretch(1);
    Body()->addLayout(line);
    auto *status = SetDlgCtrlID(new QLabel(this), IDC_LINE_STATUS);
    status->setMinimumWidth(200);
    Body()->addWidget(status);
    Body()->addStretch(1);

    // An edit reaches the page once the grid's editor has closed.
    connect(m_grid, &CSpreadSheet::Change, this, &CAsrPpg::onSynonymEdited, Qt::QueuedConnection);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Selecting a row tells whether its prompt can be played.
        if (row >= 0 && row < m_synonyms.size() && !m_busy)
            promptExists(m_synonyms.at(row));
        updateButtons();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateButtons(); });
}

CAsrPpg::~CAsrPpg() = default;

bool CAsrPpg::OnInitDialog()
{
    // The remembered phone number is put in before the base page initialises.
    GetDlgItem<QLineEdit>(IDC_PHONE)->setText(
        applicationProfile().GetProfileString(QLatin1String(kProfileSection), QLatin1String(kProfileEntry)));
    CMailboxPageBase::OnInitDialog();
    Sheet().AddChangedFlags(InitialisedBit());
    SetControlTips(*this, {{1226, 61594}, {1232, 32968}, {1234, 32969}, {1230, 32970},
                           {IDC_TRANSFER, IDS_TIP_TRANSFER}, {IDC_LOGIN, IDS_TIP_LOGIN},
                           {IDC_SEND_MESSAGE, IDS_TIP_SEND_MESSAGE}, {IDC_SYNONYMS, IDS_TIP_SYNONYMS},
                           {IDC_NEW, IDS_TIP_NEW}, {IDC_DELETE_SYNONYM, IDS_TIP_DELETE},
                           {IDC_RECORD, IDS_TIP_RECORD}, {IDC_PLAY, IDS_TIP_PLAY}, {IDC_PHONE, IDS_TIP_PHONE},
                           {IDC_DISCONNECT, IDS_TIP_DISCONNECT}});
    // poll returns at once while no line is held; OnSheetClosing kills this timer.
    SetTimer(GetSafeHwnd(), PollTimerId, PollPeriod);
    updateButtons();
    return true;
}

void CAsrPpg::DoDataExchange(CDataExchange *dx)
{
    CMailboxPageBase::DoDataExchange(dx);
    ExchangeCheck(dx, IDC_TRANSFER, m_transfer);
    ExchangeCheck(dx, IDC_LOGIN, m_login);
    ExchangeCheck(dx, IDC_SEND_MESSAGE, m_sendMessage);
    // The grid follows the stored list whenever it is loaded anew (a box
    // loaded, the class of service's list shown, a reset).
    if (!dx->m_bSaveAndValidate && !m_busy) {
        synonymsFromAliasList();
        fillGrid();
    }
}

bool CAsrPpg::TransferData(bool save)
{
    // Buttons are updated after every transfer, since a load may change whether the synonyms can
    // be edited.
    const bool done = CMailboxPageBase::TransferData(save);
    updateButtons();
    return done;
}

void CAsrPpg::OnUserAgentLoaded(WPARAM wParam, LPARAM lParam)
{
    // Example: a line dialled while box 12 was shown is dropped when box 15 loads. A number of -1
    // neither drops the line nor replaces m_shownBox.
    const long number = Sheet().Record().GetUANumber();
    // The line belongs to the box it was dialled for.
    if (m_shownBox != -1 && number != m_shownBox)
        dropLine();
    if (number != -1)
        m_shownBox = number;
    CMailboxPageBase::OnUserAgentLoaded(wParam, lParam);
}

void CAsrPpg::ResetToParent()
{
    ResetToCOS();
}

void CAsrPpg::OnSheetClosing()
{
    // The timer is killed before the line is dropped, so no poll runs on the closing sheet.
    KillTimer(GetSafeHwnd(), PollTimerId);
    dropLine();
}

LRESULT CAsrPpg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == PollTimerId) {
        poll();
        return 0;
    }
    if (message == WM_COMMAND) {
        const int id = int(LOWORD(wParam));
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (id) {
            case IDC_NEW:
                onNew();
                return 0;
            case IDC_DELETE_SYNONYM:
                onDeleteSynonym();
                return 0;
            case IDC_RECORD:
                onRecord();
                return 0;
            case IDC_PLAY:
                onPlay();
                return 0;
            case IDC_DISCONNECT:
                releaseLine();
                return 0;
            default:
                break;
            }
        } else if (HIWORD(wParam) == EN_KILLFOCUS && id == IDC_PHONE) {
            rememberPhone();
        }
    }
    return CMailboxPageBase::WindowProc(message, wParam, lParam);
}

// --- synonyms ---------------------------------------------------------------

QString CAsrPpg::CheckSynonym(const QString &synonym, int row) const
{
    // Returns the first rule broken, or an empty string when the synonym may be stored. `row` is
    // skipped in the duplicate check; -1 (a new row) compares against every synonym. Example:
    // "john smith" is refused when the name fields hold "John" and "Smith".
    const QString text = synonym.trimmed();
    if (text.isEmpty())
        return QStringLiteral("A blank Synonym is not allowed.");
    // Only ASCII letters and blanks pass, so "José" is refused at 'é'.
    for (const QChar c : text) {
        const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                            (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (c != QLatin1Char(' ') && !letter)
            return QStringLiteral("Only alphabet is permitted for Synonym.");
    }
    if (text.contains(QLatin1String("  ")))
        return QStringLiteral("Only one space is permitted between each name or word of a Synonym.");
    const CInhCommonFields &common = Sheet().CommonFields();
    const QString name = (common.name1.GetText() + QLatin1Char(' ') + common.name2.GetText()).simplified();
    if (!name.isEmpty() && text.compare(name, Qt::CaseInsensitive) == 0)
        return QStringLiteral("The Synonym is same as the User Agent's Name.");
    for (int i = 0; i < m_synonyms.size(); ++i) {
        if (i != row && m_synonyms.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return QStringLiteral("The identical Synonym already exists for this User Agent.");
    }
    return {};
}

// Example: "Big Boss" gives "Big_Boss.vox". " Big", "Big  Boss" or "Big1" give an empty name,
// which callers take as "no prompt".
QString CAsrPpg::PromptFileName(const QString &synonym)
{
    // Only a valid synonym names a file: letters and single blanks, so the
    // name never leaves the prompt folder.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z]+( [A-Za-z]+)*$"));
    if (!valid.match(synonym).hasMatch())
        return {};
    QString file = synonym;
    return file.replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".vox");
}

void CAsrPpg::synonymsFromAliasList()
{
    // An unreadable stored list is told, and the entry's contents are still used for the grid.
    m_aliasEntry = CTclEntry(m_aliasList.GetText());
    if (!m_aliasEntry.IsList())
        TellUnreadableList(QStringLiteral("&ASR_Alias_List"), m_aliasList.GetText(), ListHolder::Box);
    synonymsFromEntry();
}

// Empty entries are kept in the stored list but not shown; m_synonymAt maps each shown synonym to
// its position in the entry. Example: {a "" b} gives synonyms [a, b] at positions [0, 2].
void CAsrPpg::synonymsFromEntry()
{
    m_synonyms.clear();
    m_synonymAt.clear();
    for (int i = 0; i < m_aliasEntry.Count(); ++i) {
        if (!m_aliasEntry.At(i).isEmpty()) {
            m_synonyms.append(m_aliasEntry.At(i));
            m_synonymAt.append(i);
        }
    }
}

// The stored text is rewritten, and the field reported as changed, only when the entry's text
// differs from it, so a refused or unchanged edit does not mark the record modified.
void CAsrPpg::storeAliasList()
{
    synonymsFromEntry();
    if (m_aliasEntry.Text() == m_aliasList.GetText())
        return;
    m_aliasList.PutText(m_aliasEntry.Text());
    OnEditChange(IDC_ALIAS_LIST);
}

void CAsrPpg::fillGrid()
{
    // Signals are blocked so that filling cells does not emit Change and re-enter onSynonymEdited.
    const QSignalBlocker blocker(m_grid);
    m_grid->SizeColumns(2, true);
    m_grid->RestoreColumnWidth(int(m_synonyms.size()));
    m_withPrompt.clear();
    const QIcon picture = promptIcon();
    for (int i = 0; i < m_synonyms.size(); ++i) {
        m_grid->SetRow(i + 1);
        m_grid->SetCol(1);
        m_grid->SetText(m_synonyms.at(i));
        m_grid->SetCol(2);
        m_grid->SetCellType(CSpreadSheet::CellTypeStaticText);
        // promptExists asks the server once per synonym and refills m_withPrompt, which was
        // cleared above.
        m_grid->SetTypePictPicture(promptExists(m_synonyms.at(i)) ? picture : QIcon());
    }
    // No row is selected after a fill: Delete waits for one.
    m_grid->setCurrentCell(-1, -1);
    m_grid->clearSelection();
    updateButtons();
}

bool CAsrPpg::promptExists(const QString &synonym)
{
    const QString file = PromptFileName(synonym);
    if (file.isEmpty() || !readPromptFolder())
        return false;
    // Only the answer "1" counts; any other answer, or none, counts as no prompt.
    const bool exists =
        run(QStringLiteral("file exists ") + TclBareWord(promptPath(file))).Answer() == QLatin1String("1");
    if (exists)
        m_withPrompt.insert(synonym);
    else
        m_withPrompt.remove(synonym);
    return exists;
}

// -1 unless a row is both current and selected; fillGrid clears both, so Delete, Record and Play
// wait for a click.
int CAsrPpg::selectedSynonym() const
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_synonyms.size() || !m_grid->selectionModel()->hasSelection())
        return -1;
    return row;
}

void CAsrPpg::onNew()
{
    // A synonym still being typed is taken first, or New waits for it to
    // be corrected.
    if (!synonymsEditable() || !TakeTypedText())
        return;
    // With n synonyms in rows 1..n, the new one goes in row n + 1.
    const int row = int(m_synonyms.size()) + 1;
    {
        const QSignalBlocker blocker(m_grid);
        m_grid->SetMaxRows(row);
        m_grid->SetRow(row);
        m_grid->SetCol(2);
        m_grid->SetCellType(CSpreadSheet::CellTypeStaticText);
        m_grid->SetCol(1);
        m_grid->SetText(QString());
        m_grid->SetAction(CSpreadSheet::ActionActiveCell);
    }
    m_grid->EditActiveCell();
    updateButtons();
}

void CAsrPpg::onDeleteSynonym()
{
    const int index = selectedSynonym();
    if (index < 0 || !synonymsEditable())
        return;
    // Removing at the mapped position leaves the empty entries of the stored list where they were.
    m_aliasEntry.RemoveAt(m_synonymAt.at(index));
    storeAliasList();
    fillGrid();
}

bool CAsrPpg::HoldsTypedText() const
{
    return m_grid->HoldsTypedText();
}

bool CAsrPpg::TakeTypedText()
{
    // Cleared first, so only a refusal from this take is reported.
    m_synonymRefused = false;
    if (!m_grid->TakeTypedText())
        return false;
    // The check waits for the editor to have closed; it has.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return !m_synonymRefused;
}

void CAsrPpg::onSynonymEdited(int col, int row)
{
    // Grid row 1 is synonym 0; index equal to the count is the row New added.
    const int index = row - 1;
    if (col != 1 || index < 0 || index > m_synonyms.size() || !synonymsEditable())
        return;
    m_grid->SetRow(row);
    m_grid->SetCol(1);
    const QString typed = m_grid->GetText();
    // A new row is checked against every stored synonym.
    const QString refusal = CheckSynonym(typed, index < m_synonyms.size() ? index : -1);
    if (!refusal.isEmpty()) {
        m_synonymRefused = true;
        AfxMessageBox(refusal);
        // Not stored: the cell shows what it held, and the administrator
        // is still in it.
        {
            const QSignalBlocker blocker(m_grid);
            m_grid->SetRow(row);
            m_grid->SetCol(1);
            m_grid->SetText(index < m_synonyms.size() ? m_synonyms.at(index) : QString());
            m_grid->SetAction(CSpreadSheet::ActionActiveCell);
        }
        m_grid->EditActiveCell();
        return;
    }
    // Braced as always, quoted when braces would not bring it back as it is.
    if (index < m_synonyms.size())
        m_aliasEntry.Set(m_synonymAt.at(index), typed.trimmed(), TclWord);
    else
        m_aliasEntry.Append(typed.trimmed(), TclWord);
    storeAliasList();
    fillGrid();
}

// --- the line -------------------------------------------------------------------

CServerReply CAsrPpg::run(const QString &command)
{
    // A link that is gone fails the step, and says why.
    const CServerReply reply = ExecuteNoThrow(*Sheet().Channel(), command);
    const std::optional<QString> answer = reply.Answer();
    if (!answer)
        return reply;
    // Only the text after "command: " is kept and trimmed, so "x command: Done" is returned as the
    // answer "Done" and callers compare plain words.
    const QString marker = QStringLiteral("command: ");
    const qsizetype at = answer->indexOf(marker);
    return CServerReply::FromServer((at >= 0 ? answer->mid(at + marker.size()) : *answer).trimmed());
}

bool CAsrPpg::readPromptFolder()
{
    // The first call's result is kept, failure included (m_folderRead set, m_folder empty), so the
    // server is asked only once per page.
    if (m_folderRead)
        return !m_folder.isEmpty();
    m_folderRead = true;
    const std::optional<QString> answer =
        ExecuteNoThrow(*Sheet().Channel(), QStringLiteral("set sys_tcl_library_path")).Answer();
    const QString library = answer ? answer->trimmed() : QString();
    // No answer, or one naming the variable, means it could not be read.
    if (library.isEmpty() || library.contains(QLatin1String("sys_tcl_library_path")) ||
        library.contains(QLatin1Char('\n')) || library.contains(QLatin1Char('\r')))
        return false;
    // Example: "/srv/tcl" gives "/srv/tcl/asr_aa_data/prompts/".
    m_folder = library + QStringLiteral("/asr_aa_data/prompts/");
    return true;
}

QString CAsrPpg::promptPath(const QString &file) const
{
    return m_folder + file;
}

// The number is checked before the prompt folder, and the phone edit gets the focus when the
// number is missing or bad. Returns false after showing the message.
bool CAsrPpg::readyToDial(const QString &emptyPhoneMessage)
{
    auto *phone = GetDlgItem<QLineEdit>(IDC_PHONE);
    const QString number = phone->text().trimmed();
    if (number.isEmpty() || !isDialable(number)) {
        AfxMessageBox(number.isEmpty()
                          ? emptyPhoneMessage
                          : QStringLiteral("The phone # \"%1\" can not be dialled: use only the digits 0-9, "
                                           "\"*\", \"#\" and \",\".")
                                .arg(number),
                      MB_ICONERROR);
        GotoDlgCtrl(phone);
        return false;
    }
    if (!readPromptFolder()) {
        AfxMessageBox(QStringLiteral("The server did not tell where its prompts are (sys_tcl_library_path), so "
                                     "no prompt can be recorded or played."),
                      MB_ICONERROR);
        return false;
    }
    return true;
}

bool CAsrPpg::grabAndDial()
{
    setStatus(QStringLiteral("Accessing line..."));
    const CServerReply grabbed = run(QStringLiteral("SCIMGrabLine ANY 999999 999999"));
    const std::optional<QString> grabbedWord = grabbed.Answer();
    // An empty answer or the word "SCIMGrabLine" means the line was grabbed; any other answer, or
    // none, frees the line and is told.
    if (!grabbedWord || (!grabbedWord->isEmpty() && *grabbedWord != QLatin1String("SCIMGrabLine"))) {
        failStep(grabbed);
        return false;
    }
    setStatus(QStringLiteral("Dialing..."));
    // The number has passed isDialable in readyToDial, so it goes in unquoted as a single word.
    const CServerReply dialled =
        run(QStringLiteral("cg_dial ") + GetDlgItem<QLineEdit>(IDC_PHONE)->text().trimmed() +
            QStringLiteral(" 2"));
    // Only "Answer" means the call was picked up; busy, no answer and the like go to failStep.
    if (dialled.Answer() != QLatin1String("Answer")) {
        failStep(dialled);
        return false;
    }
    return true;
}

void CAsrPpg::onRecord()
{
    // While recording, the button reads Stop and ends the recording.
    if (m_line == Recording) {
        stopRecording();
        updateButtons();
        return;
    }
    const int index = selectedSynonym();
    if (index < 0 || !readyToDial(QStringLiteral("Please enter phone # before recording...")))
        return;
    const QString file = PromptFileName(m_synonyms.at(index));
    // A stored synonym that names no file is explained with the rule it breaks.
    if (file.isEmpty()) {
        AfxMessageBox(CheckSynonym(m_synonyms.at(index), index), MB_ICONERROR);
        return;
    }
    m_lineSynonym = m_synonyms.at(index);
    // m_busy keeps poll and grid reloads out while the following commands wait for the server.
    m_busy = true;
    SetDlgItemText(IDC_RECORD, QString::fromLatin1(kStop));
    updateButtons();
    // A line still held from an earlier record or play is reused without dialling again.
    if (m_line == NoLine && !grabAndDial()) {
        m_busy = false;
        updateButtons();
        return;
    }
    setStatus(QStringLiteral("Playing prompt..."));
    const CServerReply instructed =
        run(QStringLiteral("cg_playFile ") +
            TclBareWord(promptPath(QString::fromLatin1(kInstructionPrompt))) + QStringLiteral(" 1"));
    if (instructed.Answer() != QLatin1String("Done")) {
        // Nothing was recorded yet: the prompt the synonym had stays.
        failStep(instructed);
        m_busy = false;
        updateButtons();
        return;
    }
    m_line = Recording;
    setStatus(QStringLiteral("Recording..."));
    const QString path = promptPath(file);
    const CServerReply recording =
        run(QStringLiteral("cg_recordFileEx ") + TclBareWord(path) + QStringLiteral(" 0 0 5"));
    // failStep deletes the partial recording at `path` before freeing the line.
    if (recording.Answer() != QLatin1String("Done"))
        failStep(recording, path);
    // After a "Done" answer, m_line stays Recording and poll waits for the recording's end.
    m_busy = false;
    updateButtons();
}

void CAsrPpg::onPlay()
{
    if (m_line == Playing) {
        stopPlaying();
        updateButtons();
        return;
    }
    const int index = selectedSynonym();
    if (index < 0 || !readyToDial(QStringLiteral("Please enter phone # before playing...")))
        return;
    const QString file = PromptFileName(m_synonyms.at(index));
    // Unlike onRecord, a synonym that names no file gives no message here.
    if (file.isEmpty())
        return;
    m_lineSynonym = m_synonyms.at(index);
    m_busy = true;
    SetDlgItemText(IDC_PLAY, QString::fromLatin1(kStop));
    updateButtons();
    if (m_line == NoLine && !grabAndDial()) {
        m_busy = false;
        updateButtons();
        return;
    }
    m_line = Playing;
    setStatus(QStringLiteral("Playing..."));
    const CServerReply played =
        run(QStringLiteral("cg_playFileEx ") + TclBareWord(promptPath(file)) + QStringLiteral(" 0 0 5"));
    if (played.Answer() != QLatin1String("Done"))
        failStep(played);
    m_busy = false;
    updateButtons();
}

void CAsrPpg::stopRecording()
{
    // The line is kept (HeldAfterRecording) for another take, and the grid is refilled so the
    // prompt mark follows the new file.
    run(QStringLiteral("cg_stopRecord"));
    setStatus(QString::fromLatin1(kIdle));
    m_line = HeldAfterRecording;
    SetDlgItemText(IDC_RECORD, QString::fromLatin1(kRecord));
    fillGrid();
}

void CAsrPpg::stopPlaying()
{
    run(QStringLiteral("cg_stop"));
    setStatus(QString::fromLatin1(kIdle));
    m_line = HeldAfterPlaying;
    SetDlgItemText(IDC_PLAY, QString::fromLatin1(kPlay));
}

void CAsrPpg::poll()
{
    // One poll at a time: the one under way (or a recording being started)
    // finishes first, whatever message box it shows meanwhile.
    if (m_busy || m_line == NoLine)
        return;
    // When the page is hidden, the line is dropped instead of polled.
    if (!isVisible()) {
        dropLine();
        return;
    }
    m_busy = true;
    if (m_line == Recording)
        pollRecording();
    else if (m_line == Playing)
        pollPlaying();
    m_busy = false;
    updateButtons();
}

void CAsrPpg::pollRecording()
{
    // "Timeout" means the recording is still running; the next timer tick asks again.
    const CServerReply result = run(QStringLiteral("cg_waitForRecord ") + QLatin1String(kWaitArgument));
    if (result.Answer() == QLatin1String("Timeout"))
        return;
    // Any other answer ends the recording.
    const CServerReply key = run(QStringLiteral("cg_collectDtmf ") + QLatin1String(kCollectArguments));
    const bool failed = result.Answer() != QLatin1String("Done");
    SetDlgItemText(IDC_RECORD, QString::fromLatin1(kRecord));
    if (failed) {
        // The file comes from m_lineSynonym, kept when the recording started, so grid changes
        // since then do not change which file is deleted.
        const QString file = PromptFileName(m_lineSynonym);
        if (!file.isEmpty())
            run(QStringLiteral("file delete ") + TclBareWord(promptPath(file)));
    }
    if (failed || lineLost(key)) {
        releaseLine();
    } else {
        m_line = HeldAfterRecording;
        setStatus(QString::fromLatin1(kIdle));
    }
    // Refilling the grid brings the prompt marks in line with the files that now exist.
    fillGrid();
    if (failed)
        tellStepFailure(result, endFailureText(result));
}

void CAsrPpg::pollPlaying()
{
    const CServerReply result = run(QStringLiteral("cg_waitForPlay ") + QLatin1String(kWaitArgument));
    if (result.Answer() == QLatin1String("Timeout"))
        return;
    SetDlgItemText(IDC_PLAY, QString::fromLatin1(kPlay));
    if (result.Answer() == QLatin1String("Done")) {
        setStatus(QString::fromLatin1(kIdle));
        m_line = HeldAfterPlaying;
        // After a play that ended well, the line is held unless the collect step shows the call is
        // gone.
        if (lineLost(run(QStringLiteral("cg_collectDtmf ") + QLatin1String(kCollectArguments))))
            releaseLine();
        return;
    }
    // Anything else ends the play, and the call with it.
    releaseLine();
    tellStepFailure(result, endFailureText(result));
}

void CAsrPpg::failStep(const CServerReply &result, const QString &deleteFirst)
{
    // Only a failed recording passes a path; the grid is then refilled so the deleted prompt loses
    // its mark.
    if (!deleteFirst.isEmpty())
        run(QStringLiteral("file delete ") + TclBareWord(deleteFirst));
    releaseLine();
    if (!deleteFirst.isEmpty())
        fillGrid();
    tellStepFailure(result, stepFailureText(result));
}

void CAsrPpg::releaseLine()
{
    // The line is marked free whatever the server answers.
    run(QStringLiteral("SCIMFreeLine"));
    m_line = NoLine;
    SetDlgItemText(IDC_RECORD, QString::fromLatin1(kRecord));
    SetDlgItemText(IDC_PLAY, QString::fromLatin1(kPlay));
    setStatus(QString());
    updateButtons();
}

void CAsrPpg::dropLine()
{
    // A running record or play is stopped first, so its stop command reaches the server before the
    // line is freed.
    if (m_line == NoLine)
        return;
    if (m_line == Recording)
        stopRecording();
    else if (m_line == Playing)
        stopPlaying();
    releaseLine();
}

void CAsrPpg::setStatus(const QString &text)
{
    SetDlgItemText(IDC_LINE_STATUS, text);
}

void CAsrPpg::updateButtons()
{
    // While a step runs, or a record or play is under way, editing and new line operations are
    // disabled. Record and Play stay enabled for their own operation, where they act as Stop.
    const bool working = m_busy || m_line == Recording || m_line == Playing;
    const int index = selectedSynonym();
    const auto enable = [this](int id, bool on) {
        if (QWidget *control = GetDlgItem(id))
            control->setEnabled(on);
    };
    enable(IDC_NEW, !working && synonymsEditable());
    enable(IDC_DELETE_SYNONYM, !working && index >= 0 && synonymsEditable());
    enable(IDC_RECORD, m_line == Recording || (!working && index >= 0));
    // Play needs a prompt known to exist, as last seen by promptExists.
    enable(IDC_PLAY, m_line == Playing || (!working && index >= 0 && m_withPrompt.contains(m_synonyms.at(index))));
    enable(IDC_DISCONNECT, !working && m_line != NoLine);
    m_grid->setEnabled(!working && synonymsEditable());
}

void CAsrPpg::rememberPhone()
{
    // Whatever the edit holds is written, even a number that could not be dialled.
    applicationProfile().WriteProfileString(QLatin1String(kProfileSection), QLatin1String(kProfileEntry),
                                            GetDlgItem<QLineEdit>(IDC_PHONE)->text());
}
