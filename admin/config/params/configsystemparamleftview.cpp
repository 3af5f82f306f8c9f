// The System Parameters list; see configsystemparamleftview.h.
#include "admin/config/params/configsystemparamleftview.h"

#include "admin/config/dialogs/elementvaluesdlg.h"
#include "admin/config/params/addsysparamdlg.h"
#include "admin/config/params/configsystemparamdoc.h"
#include "admin/config/params/deletesysparamdlg.h"
#include "admin/config/params/sysparamvaluedelegate.h"
#include "admin/res/adminstrings.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/widgets/slicedfill.h"
#include "admin/widgets/spreadsheet.h"
#include "admin/widgets/typedtext.h"
#include "platform/msgbox/msgbox.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Starting widths passed to SetColWidth for the name and value columns; finishFill may later widen
// the name column to fit its contents.
constexpr double kNameWidth = 20;
constexpr double kValueWidth = 25;
// Digit limit that NumberLength gives any parameter it does not list by name; maxDigits uses it
// only for TypeInt rows.
constexpr int kMaxTextLength = 32767;

// Message used by ValidateParamValue for the parameters whose value may not be empty.
const QString kNotEmpty = QStringLiteral("This cell cannot be empty!");
// Where a list value that cannot be read is corrected.
const QString kCorrectByAddingAgain =
    QStringLiteral("System Parameters: remove the parameter and add it again with a corrected value");

// The text's leading decimal integer, 0 when it has none.
long long leadingNumber(const QString &text)
{
    // Accepts leading blanks and one sign, then digits. For example " 42ms" gives 42, "-7" gives
    // -7, and "abc" or "" gives 0. A digit run too long for a long long also gives 0, because
    // toLongLong returns 0 when it fails.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// An exact, case-sensitive comparison against each Latin-1 literal in turn.
bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *candidate : names)
        if (name == QLatin1String(candidate))
            return true;
    return false;
}

} // namespace

// CSpreadSheet rows and columns are 1-based, and row 0 is the header. QTableWidget's own signals
// and calls are 0-based, so every handler below adds 1 to the row or column, and nameAt subtracts
// it again.
CConfigSystemParamLeftView::CConfigSystemParamLeftView(CConfigSystemParamDoc &document,
                                                       CServerCommandChannel *applicationChannel,
                                                       QWidget *parent)
    : QWidget(parent), m_document(document), m_applicationChannel(applicationChannel),
      m_grid(new CSpreadSheet(2, this)), m_fill(new CSlicedFill(this))
{
    m_grid->setObjectName(QStringLiteral("grid%1").arg(int(IDC_GRID)));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_grid);
    // Both the grid and the view ask for custom menus. Each handler maps from its own coordinate
    // system: the grid's viewport or the view itself.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    setContextMenuPolicy(Qt::CustomContextMenu);

    // The spreadsheet's Change signal gives the column first and then the row, which is the order
    // commitCell takes them in.
    connect(m_grid, &CSpreadSheet::Change, this, &CConfigSystemParamLeftView::commitCell);
    connect(m_grid, &CSpreadSheet::Click, this, [this](int, int row) { selectRow(row); });
    // Only the new current row is taken from currentCellChanged. It is 0-based, hence the +1.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) { selectRow(row + 1); });
    // Double clicks go to editList for every cell; editList itself decides whether the cell holds
    // a list.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int col) { editList(row + 1, col + 1); });
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { showContextMenu(m_grid->viewport()->mapToGlobal(at)); });
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { showContextMenu(mapToGlobal(at)); });

    // The delegate wraps the grid's existing delegate. It is given a 0-based row that it turns
    // into a digit limit through maxDigits, which gives 0 for rows that are not TypeInt.
    auto *values = new CSysParamValueDelegate(m_grid->itemDelegate(), [this](int row) { return maxDigits(row + 1); },
                                              m_grid);
    m_grid->setItemDelegateForColumn(1, values);
    // While a value cell is being edited, CloseEnabled(false) keeps the frame from closing.
    connect(values, &CSysParamValueDelegate::EditingChanged, this, &CConfigSystemParamLeftView::EnableFrameClose);

    // The filter catches the save key and typing on list cells before the grid handles them.
    m_grid->installEventFilter(this);
}

CConfigSystemParamLeftView::~CConfigSystemParamLeftView()
{
    // The filter is removed before the grid is handed to CSlicedFill::DeleteInSlices, so key
    // events the grid gets from then on no longer reach this view.
    m_grid->removeEventFilter(this);
    CSlicedFill::DeleteInSlices(m_grid);
}

bool CConfigSystemParamLeftView::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the grid are handled here; everything else goes on as usual.
    if (watched != m_grid || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The platform's save shortcut goes through OnCommand, which allows saving even while rows are
    // still being made. The key is consumed so the grid never sees it.
    if (key->matches(QKeySequence::Save)) {
        OnCommand(ID_FILE_SAVE);
        return true;
    }
    // Any character typed on a list value opens its elements, as a double
    // click does (a cell being edited has the keys itself; moving keys type
    // nothing).
    if (!key->text().isEmpty() && !m_grid->IsEditing()) {
        // The grid's current cell, converted to the 1-based numbering that isListCell and editList
        // expect.
        const int row = m_grid->currentRow() + 1;
        const int col = m_grid->currentColumn() + 1;
        if (isListCell(row, col)) {
            editList(row, col);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- filling ---------------------------------------------------------------------

QStringList CConfigSystemParamLeftView::readHideList() const
{
    // Without the application's command channel there is nothing to ask, so every parameter is
    // shown.
    if (!m_applicationChannel)
        return {};
    // Reads the server-side Tcl variable hide_list, which names the parameters to leave out of the
    // list.
    const CServerReply reply = m_applicationChannel->Execute(QStringLiteral("set hide_list\r"));
    // A server without the variable refuses it: nothing is hidden then,
    // and the refusal's words are never taken for names. Nor is anything
    // hidden by a list that cannot be read or was not answered, which is said.
    if (UnansweredReply::TellReadFailure(
            QStringLiteral("The parameters to hide (hide_list) could not be read"), reply,
            QStringLiteral("Every parameter is shown.")))
        return {};
    // An answer with no text hides nothing.
    const std::optional<QString> answer = reply.Answer();
    if (!answer)
        return {};
    // The answer is split as a Tcl list. If it cannot be split, the user is told and nothing is
    // hidden.
    const CTclRead<QStringList> names = CTclList().SplitList(*answer);
    if (!names) {
        AfxMessageBox(UnreadableListMessage(QStringLiteral("hide_list"), *answer), MB_OK | MB_ICONEXCLAMATION);
        return {};
    }
    return *names;
}

void CConfigSystemParamLeftView::OnInitialUpdate()
{
    // While m_filling is set, selectRow and commitCell ignore the grid's signals, and OnCommand
    // refuses everything except save, until finishFill clears it.
    m_filling = true;
    // The channel that serverCheck later uses to check values is taken from the document's own
    // session.
    m_channel = m_document.CommandChannel();
    const QStringList hideList = readHideList();
    const QSet<QString> hidden(hideList.cbegin(), hideList.cend());

    // Clears all data rows, then writes the two header captions in row 0.
    m_grid->SetMaxRows(0);
    m_grid->SetRow(0);
    m_grid->SetCol(1);
    m_grid->SetText(QStringLiteral("Parameter Names"));
    m_grid->SetCol(2);
    m_grid->SetText(QStringLiteral("Values"));
    // Sorted before the rows are made, each row made once.
    m_shownNames.clear();
    for (const QString &name : m_document.ParamNames())
        if (!hidden.contains(name))
            m_shownNames.append(name);
    std::sort(m_shownNames.begin(), m_shownNames.end());
    // The grid is told the final row count before filling; makeRow grows it row by row through
    // GrowForFill.
    m_grid->SetMaxRowsForFill(int(m_shownNames.size()));
    m_grid->SetColWidth(1, kNameWidth);
    m_grid->SetColWidth(2, kValueWidth);
    // Greyed until every row is made (at once for a short list).
    m_grid->setEnabled(false);
    // makeRow is called with each 0-based index of m_shownNames, and finishFill is called once
    // after the last one.
    m_fill->Start(
        int(m_shownNames.size()), [this](int index) { makeRow(index); }, [this] { finishFill(); });
    // currentRow() is -1 when no row is current yet. That gives row 0, and nameAt(0) gives an
    // empty current parameter name.
    m_currentRow = m_grid->currentRow() + 1;
    m_document.SetCurrentParam(nameAt(m_currentRow));
}

void CConfigSystemParamLeftView::makeRow(int index)
{
    // Indexes into m_shownNames are 0-based, while grid rows start at 1 below the header.
    const int row = index + 1;
    const QString &name = m_shownNames.at(index);
    m_grid->GrowForFill(row, int(m_shownNames.size()));
    m_grid->SetRow(row);
    m_grid->SetCol(1);
    m_grid->SetCellType(CSpreadSheet::CellTypeStaticText);
    m_grid->SetText(name);
    // The value comes from the working copy; a name missing there shows as an empty value.
    setUpValueCell(row, name, m_document.Values().value(name));
    // Making the first row current emits currentCellChanged, which selectRow ignores while
    // m_filling is set.
    if (index == 0)
        m_grid->setCurrentCell(0, 0);
}

void CConfigSystemParamLeftView::finishFill()
{
    // Names are read whole: the name column is never narrower than they are.
    const int nameWidth = m_grid->columnWidth(0);
    m_grid->resizeColumnToContents(0);
    m_grid->setColumnWidth(0, std::max(nameWidth, m_grid->columnWidth(0)));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setEnabled(true);
    // The sorted names are only needed while filling, so they are dropped here.
    m_shownNames.clear();
    m_filling = false;
}

void CConfigSystemParamLeftView::setUpValueCell(int row, const QString &name, const QString &value)
{
    m_grid->SetRow(row);
    m_grid->SetCol(2);
    const CSysParamMeta *meta = m_document.Description(name);
    // A parameter with no description is treated as plain text and edited freely.
    const int type = meta ? meta->GetType() : CSysParamMeta::TypeText;
    switch (type) {
    case CSysParamMeta::TypeBool:
        m_grid->SetCellType(CSpreadSheet::CellTypeComboBox);
        m_grid->SetTypeComboBoxList(QStringLiteral("TRUE\tFALSE"));
        // Any value whose leading number is not 0 shows as TRUE. For example "1" shows TRUE, while
        // "0" and "yes" both show FALSE.
        m_grid->SetTypeComboBoxCurSel(leadingNumber(value) != 0 ? 0 : 1);
        return;
    case CSysParamMeta::TypePicklist: {
        const QStringList &choices = meta->AsRange()->Choices();
        m_grid->SetCellType(CSpreadSheet::CellTypeComboBox);
        m_grid->SetTypeComboBoxList(choices.join(u'\t'));
        // indexOf gives -1 when the held value is not one of the choices.
        m_grid->SetTypeComboBoxCurSel(int(choices.indexOf(value)));
        return;
    }
    case CSysParamMeta::TypeList:
        // List values cannot be typed into. They are changed only through the Element Values
        // dialog that editList opens.
        m_grid->SetCellType(CSpreadSheet::CellTypeStaticText);
        break;
    default:
        // TypeInt, TypeText and any other type are edited as typed text. The digit limit for
        // TypeInt comes from the delegate.
        m_grid->SetCellType(CSpreadSheet::CellTypeEdit);
        break;
    }
    // Bool and picklist cells have returned before this point, so only text-shown cells get the
    // value as text.
    m_grid->SetText(value);
}

bool CConfigSystemParamLeftView::isListCell(int row, int col) const
{
    const CSysParamMeta *meta = m_document.Description(nameAt(row));
    // Only the value column of a parameter described as TypeList counts as a list cell.
    return col == 2 && meta && meta->GetType() == CSysParamMeta::TypeList;
}

int CConfigSystemParamLeftView::maxDigits(int row) const
{
    const QString name = nameAt(row);
    const CSysParamMeta *meta = m_document.Description(name);
    // Only TypeInt parameters get a digit limit; every other type gets 0.
    return meta && meta->GetType() == CSysParamMeta::TypeInt ? NumberLength(name) : 0;
}

int CConfigSystemParamLeftView::NumberLength(const QString &name)
{
    // Matches sys_fixed_len_ followed by exactly one digit. For example sys_fixed_len_3 gives 1,
    // sys_tmo_menu gives 5, and sys_statistics_interval falls through to kMaxTextLength.
    static const QRegularExpression fixedLength(QStringLiteral("^sys_fixed_len_[0-9]$"));
    if (fixedLength.match(name).hasMatch() ||
        isOneOf(name, {"sys_max_prompt", "sys_amis_failure_retry", "sys_rings_no_answer", "sys_play_skip"}))
        return 1;
    if (isOneOf(name, {"sys_amis_disk_full", "sys_fax_max_retries", "sys_fax_num_rings", "sys_directory_min_digits",
                       "sys_max_sec_code_len", "sys_min_sec_code_len", "sys_smtpserver_maxconn"}))
        return 2;
    if (isOneOf(name, {"sys_amis_area_code", "sys_amis_max_node"}))
        return 3;
    if (isOneOf(name, {"sys_tmo_serial", "sys_tmo_menu", "sys_tmo_dtmf", "sys_tmo_dtmf_login"}))
        return 5;
    return kMaxTextLength;
}

void CConfigSystemParamLeftView::EnableFrameClose(bool editing)
{
    emit CloseEnabled(!editing);
}

// --- selection -----------------------------------------------------------------------

QString CConfigSystemParamLeftView::nameAt(int row) const
{
    // Row 0 (the header), negative rows and rows past the end all give an empty name.
    const QTableWidgetItem *cell = row >= 1 ? m_grid->item(row - 1, 0) : nullptr;
    return cell ? cell->text() : QString();
}

int CConfigSystemParamLeftView::rowOf(const QString &name) const
{
    // A linear search over the data rows. 0 means not found, since 0 is never a data row.
    for (int row = 1; row <= m_grid->rowCount(); ++row)
        if (nameAt(row) == name)
            return row;
    return 0;
}

void CConfigSystemParamLeftView::selectRow(int row)
{
    // SelectionChanged fires only for a real data row that differs from the current one, and never
    // while rows are being made.
    if (m_filling || row < 1 || row == m_currentRow)
        return;
    m_currentRow = row;
    m_document.SetCurrentParam(nameAt(row));
    emit SelectionChanged();
}

// --- committing a value ------------------------------------------------------------

void CConfigSystemParamLeftView::commitCell(int col, int row)
{
    // Only the value column of data rows is committed. m_filling also keeps this view's own
    // SetText calls from committing themselves.
    if (m_filling || col != 2 || row < 1)
        return;
    const QString name = nameAt(row);
    if (name.isEmpty())
        return;
    m_grid->SetRow(row);
    m_grid->SetCol(2);
    const CSysParamMeta *meta = m_document.Description(name);
    QString value = m_grid->GetText();
    switch (meta ? meta->GetType() : 0) {
    case CSysParamMeta::TypeInt:
        // The validators' results are not used here. A rejected value has already been put back in
        // the cell by reject, and the cell is read again below.
        if (isOneOf(name, {"sys_amis_ltm", "sys_default_user_agent"}))
            ValidateUserAgent(value, name);
        else if (name == QLatin1String("sys_operator_ua"))
            ValidateMailbox(value, name);
        else
            ValidateParamValue(value, name);
        break;
    case CSysParamMeta::TypeBool:
        // Stored as "1" or "0" whatever form the server held. A held "yes" that showed as FALSE is
        // therefore saved as "0" once committed.
        value = m_grid->GetTypeComboBoxCurSel() == 0 ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case CSysParamMeta::TypeText:
        if (isOneOf(name, {"sys_page_ready_tone", "sys_cng_tone"}))
            ValidateIntegerList(value, name);
        else if (isOneOf(name, {"sys_main_app_id", "sys_directory_app_id", "sys_future_delivery_app_id",
                                "sys_notification_editor_app_id", "sys_sendfax_app_id",
                                "sys_token_interpreter_id", "sys_idle_app_id"}))
            ValidateAppName(value, name);
        else if (isOneOf(name,
                         {"sys_systemdata", "sys_tcl_library_path", "sys_uadata", "sys_application_path"}))
            ValidateDirectory(value, name);
        else if (name == QLatin1String("sys_sendfax_line_group"))
            ValidateFaxLineGroup(value, name);
        break;
    case CSysParamMeta::TypeList: {
        const bool apps = name == QLatin1String("sys_pre_startup_apps");
        // Each element of these two lists is checked on the server, as an application name or as a
        // file.
        if (apps || name == QLatin1String("sys_prompt_files")) {
            // The value comes from Element Values: a list.
            const CTclRead<QStringList> elements = CTclList().SplitList(value);
            Q_ASSERT(elements);
            for (const QString &element : *elements) {
                apps ? ValidateAppName(element, name) : ValidateFile(element, name);
                // reject has already put the saved value back in the cell. Checking the remaining
                // elements would only show more messages about text that is gone.
                if (m_bElementRejected) {
                    m_bElementRejected = false;
                    break;
                }
            }
        }
        break;
    }
    case CSysParamMeta::TypePicklist: {
        const QStringList &choices = meta->AsRange()->Choices();
        const int chosen = m_grid->GetTypeComboBoxCurSel();
        // A selection outside the choices keeps the working value and puts the combo box back on
        // it.
        if (chosen >= 0 && chosen < choices.size()) {
            value = choices[chosen];
        } else {
            value = m_document.Values().value(name);
            m_grid->SetTypeComboBoxCurSel(int(choices.indexOf(value)));
        }
        break;
    }
    default:
        break;
    }
    // Text-shown types are read again after validation. If reject restored the saved value, that
    // restored value is what gets stored.
    if (meta && meta->GetType() != CSysParamMeta::TypeBool &&
        meta->GetType() != CSysParamMeta::TypePicklist) {
        m_grid->SetRow(row);
        m_grid->SetCol(2);
        value = m_grid->GetText();
    }
    // The contains test catches an empty value for a name the working copy lacks. value() gives ""
    // in that case, so comparing values alone would miss it.
    if (m_document.Values().value(name) != value || !m_document.Values().contains(name)) {
        m_document.Values().insert(name, value);
        // The modified flag is set only when the working copy actually changes.
        m_document.SetModifiedFlag();
    }
}

bool CConfigSystemParamLeftView::reject(const QString &message, const QString &name)
{
    // Always returns false, so a validator can return reject(...) directly.
    AfxMessageBox(message, MB_OK);
    const int row = rowOf(name);
    if (row > 0) {
        // Puts the working value back in the cell without that SetText being committed. The
        // previous m_filling comes back when the scope ends.
        const QScopedValueRollback filling(m_filling, true);
        m_grid->SetRow(row);
        m_grid->SetCol(2);
        m_grid->SetText(m_document.Values().value(name));
    }
    return false;
}

// The checks run in order and the first failing one returns. The number is the text's leading
// integer, so "12ab" is checked as 12.
bool CConfigSystemParamLeftView::ValidateParamValue(const QString &text, const QString &name)
{
    const long long number = leadingNumber(text);
    // Reads another parameter's working value. For example, a max code length of 4 while
    // sys_min_sec_code_len holds 6 is refused because 4 < 6.
    const auto other = [this](const char *param) {
        return leadingNumber(m_document.Values().value(QLatin1String(param)));
    };
    // Counts characters, not digits: "12" is refused, while "12a" passes this check.
    if (name == QLatin1String("sys_amis_area_code") && text.size() < 3)
        return reject(QStringLiteral("Please enter a 3 digit code!"), name);
    if (isOneOf(name, {"sys_amis_country_code", "sys_amis_rna", "sys_amis_failure_retry", "sys_short_pause",
                       "sys_tmo_interdigit_timeout", "sys_tmo_dtmf_start_timeout", "sys_tmo_hold",
                       "sys_play_skip"}) &&
        text.isEmpty())
        return reject(kNotEmpty, name);
    static const QRegularExpression fixedLength(QStringLiteral("^sys_fixed_len_[0-9]$"));
    // An empty value passes this check. Text with no leading digits reads as 0 and is refused.
    if (fixedLength.match(name).hasMatch() && !text.isEmpty() && (number == 0 || number == 9))
        return reject(QStringLiteral("Please enter a number between 1 and 8"), name);
    // An empty value reads as 0 and is refused, like 10 or -1.
    if (isOneOf(name, {"sys_rings_no_answer", "sys_max_prompt"}) && (number < 1 || number > 9))
        return reject(QStringLiteral("Please enter a number between 1 and 9"), name);
    if (name == QLatin1String("sys_amis_disk_full") && (number < 5 || number > 25))
        return reject(QStringLiteral("Please enter a number between 5 and 25"), name);
    // An empty value is refused here, whereas a value such as "0" is not.
    if (name == QLatin1String("sys_amis_max_node") && (text.isEmpty() || number > 256))
        return reject(QStringLiteral("Please enter a number between 1 and 256"), name);
    if (name == QLatin1String("sys_max_sec_code_len") &&
        (number > 16 || number < other("sys_min_sec_code_len")))
        return reject(QStringLiteral("Please enter a number between sys_min_sec_code_len and 16"), name);
    if (name == QLatin1String("sys_min_sec_code_len") &&
        (number < 1 || number > other("sys_max_sec_code_len")))
        return reject(QStringLiteral("Please enter a number between 1 and sys_max_sec_code_len"), name);
    // Example: with sys_min_guest_box at 100, a value of 50 is refused, and so is 90201.
    if (name == QLatin1String("sys_max_guest_box") &&
        (number < 0 || number < other("sys_min_guest_box") || number > 90200))
        return reject(QStringLiteral("Please enter a positive number between sys_min_guest_box and 90200"),
                      name);
    if (name == QLatin1String("sys_min_guest_box") && (number < 0 || number > other("sys_max_guest_box")))
        return reject(QStringLiteral("Please enter a positive number less than sys_max_guest_box"), name);
    if (name == QLatin1String("sys_smtpserver_maxconn") && number > 10)
        return reject(QStringLiteral("Please enter a number between 1 and 10"), name);
    if (name == QLatin1String("sys_statistics_interval") && (number < 1000 || number > 120000))
        return reject(QStringLiteral("Please enter a number between 1000 and 120000"), name);
    if (isOneOf(name, {"sys_tmo_serial", "sys_tmo_menu", "sys_tmo_dtmf_login"}) &&
        (number < 2000 || number > 99000))
        return reject(QStringLiteral("Please enter a number between 2000 and 99000"), name);
    if (name == QLatin1String("sys_tmo_dtmf") && (number < 1200 || number > 99000))
        return reject(QStringLiteral("Please enter a number between 1200 and 99000"), name);
    if (name == QLatin1String("sys_tmo_answer_prompt") && (text.isEmpty() || number == 0)) {
        // Only a warning: the text stays.
        AfxMessageBox(QStringLiteral("Please provide a value if your Switch Integration type is SMDI, "
                                     "Recommended value is 500ms"),
                      MB_OK);
        // Returns false like a rejection, but nothing has been put back, so commitCell still
        // stores the typed text.
        return false;
    }
    return true;
}

bool CConfigSystemParamLeftView::ValidateIntegerList(const QString &text, const QString &name)
{
    // Example: "350, 440" passes, while "350,440," and "350;440" are refused, and so is an empty
    // text.
    bool valid = !text.isEmpty() && !text.endsWith(u',');
    for (QChar c : text) {
        const char low = char(c.unicode() & 0x7F);
        if (low != ',' && low != ' ' && !(low >= '0' && low <= '9'))
            valid = false;
    }
    if (valid)
        return true;
    return reject(
        QStringLiteral("Please enter comma separated integer values, changing to previous saved values!"),
        name);
}

bool CConfigSystemParamLeftView::serverCheck(const QString &command, const QString &text, const QString &name,
                                             bool emptyRejected, const QString &message)
{
    // With no command channel the value cannot be checked at all, so it is refused with the type's
    // own message.
    if ((emptyRejected && text.isEmpty()) || !m_channel)
        return reject(message, name);
    // The text is passed through TclWord before being appended as the command's argument.
    const CServerReply reply = m_channel->Execute(QStringLiteral("%1 %2").arg(command, TclWord(text)));
    // A check that got no answer says nothing of the value.
    if (const QString unchecked =
            UnansweredReply::ReadFailure(QStringLiteral("%1 could not be checked").arg(name), reply);
        !unchecked.isEmpty())
        return reject(unchecked + QStringLiteral("\nThe value saved before is put back."), name);
    // An answered command means the server took the value; a refusal puts back the saved value
    // with the type's message.
    return reply.IsAnswered() ? true : reject(message, name);
}

bool CConfigSystemParamLeftView::ValidateAppName(const QString &text, const QString &name)
{
    if (serverCheck(
            QStringLiteral("is_valid_appname"), text, name, true,
            QStringLiteral("Please enter Valid Application Name, Changing to previous saved values!")))
        return true;
    // Lets commitCell's element loop stop at the first application name the server refused.
    m_bElementRejected = true;
    return false;
}

bool CConfigSystemParamLeftView::ValidateDirectory(const QString &text, const QString &name)
{
    return serverCheck(
        QStringLiteral("is_valid_directory"), text, name, true,
        QStringLiteral("There is no such directory on the server, changing to previous saved value!"));
}

bool CConfigSystemParamLeftView::ValidateFile(const QString &text, const QString &name)
{
    if (serverCheck(QStringLiteral("is_valid_file"), text, name, true,
                    QStringLiteral("There is no such file on the server, changing to previous saved value!")))
        return true;
    // Lets commitCell's element loop stop at the first file the server refused.
    m_bElementRejected = true;
    return false;
}

bool CConfigSystemParamLeftView::ValidateUserAgent(const QString &text, const QString &name)
{
    return serverCheck(
        QStringLiteral("is_valid_ua"), text, name, true,
        QStringLiteral("There is no such User Agent on the server, changing to previous value!"));
}

bool CConfigSystemParamLeftView::ValidateMailbox(const QString &text, const QString &name)
{
    // An empty mailbox is not refused here but is still sent to the server to check.
    return serverCheck(
        QStringLiteral("is_valid_mailbox"), text, name, false,
        QStringLiteral("There is no such Mail Box on the server, changing to previous saved value!"));
}

bool CConfigSystemParamLeftView::ValidateFaxLineGroup(const QString &text, const QString &name)
{
    return serverCheck(
        QStringLiteral("is_valid_fax_linegroup"), text, name, false,
        QStringLiteral("There is no such Fax Line Group on the server, changing to previous saved value!"));
}

// --- list values, add, delete, save ---------------------------------------------------

void CConfigSystemParamLeftView::editList(int row, int col)
{
    // Double clicks outside the data rows are ignored.
    if (row < 1 || row > m_grid->rowCount())
        return;
    // The row is selected even when the cell holds no list, so the other views follow the double
    // click.
    selectRow(row);
    if (!isListCell(row, col))
        return;
    m_grid->SetRow(row);
    m_grid->SetCol(2);
    const QString value = m_grid->GetText();
    // Text that is not a list would open as no elements at all, and OK
    // would then empty the value.
    if (!CTclList().Split(value.toUtf8())) {
        AfxMessageBox(UnreadableListMessage(nameAt(row), value, kCorrectByAddingAgain), MB_OK);
        return;
    }
    // The dialog opens on the cell's current text. OK gives the edited list in m_strList.
    CElementValuesDlg dialog(this, value);
    // The dialog gives the value back as it was when no element changed.
    if (dialog.DoModal() != IDOK || dialog.m_strList == value)
        return;
    {
        // The new list is written without the Change signal committing it. commitCell below then
        // checks and stores it once.
        const QScopedValueRollback filling(m_filling, true);
        m_grid->SetRow(row);
        m_grid->SetCol(2);
        m_grid->SetText(dialog.m_strList);
    }
    commitCell(2, row);
}

void CConfigSystemParamLeftView::OnCommand(int id)
{
    // Rows are placed by name: none is added or removed while rows are made.
    if (m_filling && id != ID_FILE_SAVE)
        return;
    switch (id) {
    case ID_ADD_PARAM:
        onAdd();
        break;
    case ID_DELETE_PARAM:
        onDelete();
        break;
    case ID_FILE_SAVE:
        // A value still being typed is saved with the others, once its
        // check has taken it.
        if (TypedText::TakeIn(this))
            m_document.OnSaveDocument();
        break;
    default:
        break;
    }
}

void CConfigSystemParamLeftView::onAdd()
{
    // The dialog is given the working copy, and QHash::insert below replaces any value already
    // held under the chosen name.
    CAddSysParamDlg dialog(m_document.Values(), this);
    if (dialog.DoModal() != IDOK)
        return;
    if (dialog.m_strName.isEmpty()) {
        AfxMessageBox(QStringLiteral("No parameter name assigned.\nParameter is not set!"), MB_OK);
        return;
    }
    if (dialog.m_strValue.isEmpty()) {
        AfxMessageBox(QStringLiteral("No parameter value assigned.\nParameter is not set!"), MB_OK);
        return;
    }
    m_document.Values().insert(dialog.m_strName, dialog.m_strValue);
    m_document.SetModifiedFlag();
    {
        const QScopedValueRollback filling(m_filling, true);
        // The new row is appended at the end, then the rows are sorted by the name column so the
        // list stays alphabetical.
        const int row = m_grid->rowCount() + 1;
        m_grid->SetMaxRows(row);
        m_grid->SetRow(row);
        m_grid->SetCol(1);
        m_grid->SetCellType(CSpreadSheet::CellTypeStaticText);
        m_grid->SetText(dialog.m_strName);
        m_grid->SetCol(2);
        // An added parameter is edited as free text in this window.
        m_grid->SetCellType(CSpreadSheet::CellTypeEdit);
        m_grid->SetText(dialog.m_strValue);
        m_grid->sortItems(0, Qt::AscendingOrder);
    }
    // Selection signals were ignored during the sort, so the current row and parameter are
    // refreshed here and announced.
    m_currentRow = m_grid->currentRow() + 1;
    m_document.SetCurrentParam(nameAt(m_currentRow));
    emit SelectionChanged();
}

void CConfigSystemParamLeftView::onDelete()
{
    // currentRow() is -1 when there is no current cell. That gives row 0, which is rejected below.
    const int row = m_grid->currentRow() + 1;
    // Without a data row there is nothing to delete.
    if (row < 1 || row > m_grid->rowCount())
        return;
    const QString name = nameAt(row);
    m_grid->SetRow(row);
    m_grid->SetCol(2);
    // The confirmation dialog shows the name and the value as the cell shows them.
    CDeleteSysParamDlg dialog(name, m_grid->GetText(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // The name leaves the working copy. The document's removal batch is built from the difference
    // between this copy and the reference copy.
    m_document.Values().remove(name);
    m_document.SetModifiedFlag();
    {
        const QScopedValueRollback filling(m_filling, true);
        // removeRow is 0-based, and m_filling keeps the signals it causes from being acted on.
        m_grid->removeRow(row - 1);
    }
    // The row that becomes current after the removal, possibly none (row 0, empty name), becomes
    // the current parameter.
    m_currentRow = m_grid->currentRow() + 1;
    m_document.SetCurrentParam(nameAt(m_currentRow));
    emit SelectionChanged();
}

void CConfigSystemParamLeftView::showContextMenu(const QPoint &at)
{
    // The previous menu is deleted first, so only one menu exists at a time. popup does not block,
    // so the menu lives on in m_menu.
    delete m_menu;
    m_menu = new QMenu(this);
    QAction *add = m_menu->addAction(tr("&Add"));
    QAction *remove = m_menu->addAction(tr("&Remove"));
    const QPoint local = m_grid->viewport()->mapFromGlobal(at);
    // Only a click inside the grid's viewport on a real cell gives a valid index. The header, the
    // grid's blank area and the view's margins give none.
    const QModelIndex cell =
        m_grid->viewport()->rect().contains(local) ? m_grid->indexAt(local) : QModelIndex();
    remove->setEnabled(cell.isValid());
    if (cell.isValid())
        m_grid->setCurrentCell(cell.row(), 0);
    connect(add, &QAction::triggered, this, [this] { OnCommand(ID_ADD_PARAM); });
    connect(remove, &QAction::triggered, this, [this] { OnCommand(ID_DELETE_PARAM); });
    m_menu->popup(at);
}
