// The Generate Reports dialog; see runreport.h. Template files are read as
// hostile and their keys must be properties of the template's kind, so
// nothing from a file reaches the server but the kind's own property names.
#include "admin/reports/templates/runreport.h"

#include "admin/reports/db/option2logtable.h"
#include "admin/reports/questionreply.h"
#include "admin/reports/reportdatabaseopening.h"
#include "admin/reports/reportdate.h"
#include "admin/reports/reportdatefield.h"
#include "admin/reports/reportengine.h"
#include "admin/reports/reportfill.h"
#include "admin/reports/reportjob.h"
#include "admin/reports/reportrequest.h"
#include "admin/reports/reportwork.h"
#include "admin/res/unreadabletext.h"
#include "admin/session/replytarget.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/tcl/tclrows.h"
#include "admin/useragents/eventmapentry.h"
#include "platform/mfc/dataexchange.h"
#include "platform/mfc/focusmove.h"
#include "platform/mfc/waitcursor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNoTemplate = QStringLiteral("You must create a template file before running report");
const QString kDot = QStringLiteral(".");

// The mailbox report's columns that come from event maps: key and event.
constexpr std::pair<const char *, int> kEvents[] = {
    {"RNA", 18},   {"DONE", 55},  {"BUSY", 17},  {"FAX", 27},   {"MODEM", 28},
    {"MENU0", 4},  {"MENU1", 5},  {"MENU2", 6},  {"MENU3", 7},  {"MENU4", 8},
    {"MENU5", 9},  {"MENU6", 10}, {"MENU7", 11}, {"MENU8", 12}, {"MENU9", 13},
};

// Values that are times (seconds since 1970) in the mailbox report.
bool IsTimeKey(const QString &key)
{
    return key == QLatin1String("m_l_transfered") || key == QLatin1String("m_l_called") ||
           key == QLatin1String("m_l_notified") || key == QLatin1String("m_changed_time") ||
           key == QLatin1String("Last_Logon");
}

QString Cut(const QString &value)
{
    return value.left(ReportColumnValue::ValueChars);
}

// The values a report reads of a reply's records: the keys once for the
// whole reply, each record only its values of them, in their order. A hash
// of its own would cost a record some 2 KB for a handful of values: over
// 100 000 boxes, most of a run's memory.
class KeyedValues {
public:
    explicit KeyedValues(QStringList keys) : m_keys(std::move(keys))
    {
        m_keys.removeDuplicates();
        for (const QString &key : std::as_const(m_keys))
            m_utf8Keys.append(key.toUtf8());
    }

    // The values of the names and values of `pairs` from element `first`
    // on; a repeated name keeps its last value, a name not there a null text.
    QStringList Take(const CTclElements &pairs, qsizetype first) const
    {
        QStringList values(m_keys.size());
        for (qsizetype i = first; i + 1 < pairs.size(); i += 2) {
            const qsizetype key = m_utf8Keys.indexOf(pairs.at(i));
            if (key < 0)
                continue;
            values[key] = pairs.text(i + 1);
            // An empty value is there all the same.
            if (values[key].isNull())
                values[key] = QStringLiteral("");
        }
        return values;
    }

    // The value of `key` in `record`; null when the record has none.
    QString Value(const QStringList &record, const QString &key) const
    {
        const qsizetype at = m_keys.indexOf(key);
        return at < 0 ? QString() : record.value(at);
    }

private:
    QStringList m_keys;
    QList<QByteArray> m_utf8Keys;
};

// A row of a report query: the values of the keys its KeyedValues read.
using ReportRow = QStringList;
// A user agent of the AllUA reply: the number its header begins with, and
// those of its properties the report shows; none for an entry whose header
// reads but whose properties cannot be read.
struct AgentEntry {
    QString number;
    std::optional<QStringList> properties;
};

// The rows of a report query, each a list of names and values, with the
// values of `read`'s keys.
CTclRead<CTclRows<ReportRow>> SplitReportRows(const QString &reply, const KeyedValues &read)
{
    return ReadTclRows<ReportRow>(reply, [&](const QString &row, qsizetype) -> CTclRead<ReportRow> {
        const CTclRead<CTclElements> pairs = CTclList().Split(row.toUtf8());
        if (!pairs)
            return CUnreadable(row, TclFault::NotAList());
        if (pairs->size() % 2 != 0)
            return CUnreadable(row, TclFault::OddPairs());
        return read.Take(*pairs, 0);
    });
}

// Each user agent of the AllUA reply ("GetUA" less its first element: a
// header whose first element is the number, a key list, then names and
// values), with those of its properties named in `wanted`: an element is
// split once, its pairs read from that split without a copy, and only what
// the report shows is kept (a site's boxes hold far more than a template's
// columns). An agent that cannot be read is said; one whose number can
// still be read from its header is kept without properties, so that its
// report row is left out rather than printed without its figures.
CTclRead<CTclRows<AgentEntry>> SplitAgents(const QString &agents, const KeyedValues &wanted)
{
    const CTclList splitter;
    const CTclRead<CTclElements> elements = splitter.Split(agents.toUtf8());
    if (!elements)
        return elements.Unreadable();
    CTclRows<AgentEntry> read;
    read.rows.reserve(elements->size());
    for (qsizetype e = 0; e < elements->size(); ++e) {
        const auto unreadable = [&](const QString &fault) {
            read.unreadable.append(CUnreadable(elements->text(e), fault).In(TclEntryName(e)));
        };
        const CTclRead<CTclElements> parts = splitter.Split(elements->at(e).toByteArray());
        if (!parts) {
            unreadable(parts.Unreadable().Fault());
            continue;
        }
        if (parts->isEmpty())
            continue;
        const CTclRead<CTclElements> header = splitter.Split(parts->at(0).toByteArray());
        if (!header || header->isEmpty()) {
            unreadable(QStringLiteral("has a header that %1")
                           .arg(header ? TclFault::TooFewElements(1) : header.Unreadable().Fault()));
            continue;
        }
        AgentEntry agent{header->text(0), std::nullopt};
        // Its header and key list come before its properties.
        if (parts->size() % 2 == 0)
            agent.properties = wanted.Take(*parts, 2);
        else
            unreadable(TclFault::OddPairs());
        read.rows.append(std::move(agent));
    }
    return read;
}

// The keys of a template's first `count` columns.
QStringList ColumnKeys(const CRunReport::Columns &columns, int count)
{
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys << columns[size_t(i)].key;
    return keys;
}

// The properties of the agents a mailbox report's columns show: their keys,
// a placeholder key read as the agent's own ("Nf_%d_Variable" as
// "Nf_8_Variable").
QStringList AgentPropertiesShown(const CRunReport::Columns &columns, int count)
{
    QStringList keys = ColumnKeys(columns, count);
    for (QString &key : keys)
        key.replace(QLatin1String("%d"), QLatin1String("8"));
    return keys;
}

// The number a value holds; nothing, with `leftOut` told why, for a value
// that holds none: report row `row` is then left out.
std::optional<qint64> NumberIn(const QString &key, const QString &value, qsizetype row,
                               QList<CUnreadable> &leftOut)
{
    const CTclRead<qint64> number = ReadTclNumber(value);
    if (number)
        return *number;
    leftOut.append(number.Unreadable().In(QStringLiteral("the value of %1 in %2").arg(key, TclEntryName(row))));
    return std::nullopt;
}

// The event-map reads the server refused: the first with its reason, and
// how many more; their columns show ".".
QString refusedMapsMessage(const QString &first, const CServerReply &reply, qsizetype count)
{
    QString message = ServerRefusal::Sentence(
        QStringLiteral("The server did not give %1, so its column shows \".\"").arg(first), reply);
    if (count > 1)
        message += QStringLiteral("\n%1 more event-map reads were refused; their columns show \".\" too.")
                       .arg(count - 1);
    return message;
}

} // namespace

CRunReport::CRunReport(CServerCommandChannel &channel, std::function<bool(qint64)> isAllowed, QWidget *parent,
                       std::function<QDateTime()> now)
    : CDialog(IDD, QStringLiteral("Generate Reports"), parent), m_channel(channel),
      m_isAllowed(std::move(isAllowed)),
      m_now(now ? std::move(now) : [] { return QDateTime::currentDateTime(); }),
      m_kinds(SetDlgCtrlID(new QComboBox(this), IDC_KIND)),
      m_templates(SetDlgCtrlID(new QComboBox(this), IDC_TEMPLATE))
{
    m_kinds->setMinimumWidth(200);
    connect(m_kinds, &QComboBox::activated, this, &CRunReport::OnSelchangeType);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("User Agent Type"), m_kinds);
    fields->addRow(QStringLiteral("Template Name"), m_templates);
    auto *date = new QHBoxLayout;
    date->addWidget(SetDlgCtrlID(new QLineEdit(this), IDC_START_DATE));
    date->addWidget(new QLabel(QStringLiteral("(mm/dd/yy)"), this));
    fields->addRow(QStringLiteral("Statistic Start Date"), date);
    fields->addRow(QStringLiteral("First User ID"), SetDlgCtrlID(new QLineEdit(this), IDC_FIRST_ID));
    fields->addRow(QStringLiteral("Last User ID"), SetDlgCtrlID(new QLineEdit(this), IDC_LAST_ID));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(SetDlgCtrlID(new QPushButton(QStringLiteral("OK")), IDOK), QDialogButtonBox::AcceptRole);
    buttons->addButton(SetDlgCtrlID(new QPushButton(QStringLiteral("Cancel")), IDCANCEL),
                       QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CRunReport::~CRunReport() = default;

void CRunReport::DoDataExchange(CDataExchange *dx)
{
    DDX_Text(dx, IDC_START_DATE, m_strStartDate);
    DDX_Text(dx, IDC_FIRST_ID, m_nFirstUserID);
    DDV_MinMaxInt(dx, m_nFirstUserID, 0, 2147483647);
    DDX_Text(dx, IDC_LAST_ID, m_nLastUserID);
    DDV_MinMaxInt(dx, m_nLastUserID, 0, 2147483647);
}

bool CRunReport::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateData(false);
    CReportEngine *engine = CReportEngine::Current();
    const QString folder = engine ? engine->TemplateFolder() : QString();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return true; // empty boxes
    m_folder = folder;
    QStringList names;
    for (const ReportTemplateKind &kind : CReportTemplateKinds::Kinds())
        names << QString::fromLatin1(kind.name);
    names.sort();
    m_kinds->addItems(names);
    for (const char *kind : {"Voice Mailbox", "Amis Gateway", "Vpim Gateway"}) {
        m_kinds->setCurrentIndex(m_kinds->findText(QString::fromLatin1(kind)));
        m_strExtension = CReportTemplateKinds::ExtensionOf(CReportTemplateKinds::FindByName(kind)->typeId);
        FillTemplateList();
        if (m_templates->count() > 0)
            break;
    }
    if (m_templates->count() == 0) {
        AfxMessageBox(kNoTemplate, MB_OK);
        // The dialog has not begun to run yet: it ends as soon as it does.
        QMetaObject::invokeMethod(this, [this] { EndDialog(IDCANCEL); }, Qt::QueuedConnection);
        return true;
    }
    m_table = std::make_unique<COption2LogTable>(engine->DatabasePath(), 1, 100);
    // A file that cannot be had is told of at OK.
    ReportDatabaseOpening::Open({m_table.get()}, this, ReportDatabaseOpening::Purpose::Look);
    return true;
}

void CRunReport::FillTemplateList()
{
    m_templates->clear();
    if (!m_strExtension.isEmpty() && !m_folder.isEmpty())
        m_templates->addItems(CReportTemplateFile::List(m_folder, m_strExtension));
    m_templates->setCurrentIndex(m_templates->count() > 0 ? 0 : -1);
    UpdateData(false);
}

void CRunReport::OnSelchangeType()
{
    UpdateData(true);
    if (const ReportTemplateKind *kind = CReportTemplateKinds::FindByName(m_kinds->currentText()))
        m_strExtension = QString::fromLatin1(kind->extension);
    FillTemplateList();
}

LRESULT CRunReport::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS) {
        // OK checks the date itself and Cancel needs no check: checking on
        // the way to either would refuse a date twice, or one the click then
        // goes on without. Another window or a message box taking the focus
        // is no time to check either.
        if (LOWORD(wParam) == IDC_START_DATE && FocusMovedWithin(this, {GetDlgItem(IDOK), GetDlgItem(IDCANCEL)}))
            OnKillfocusStartDate();
        return 0;
    }
    if (message == WM_CLOSE) {
        EndWithOK();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

bool CRunReport::OnKillfocusStartDate()
{
    return ReportDateField::Take(*this, GetDlgItem<QLineEdit>(IDC_START_DATE),
                                 QStringLiteral("Invalid Date!!! Please try gain!!"));
}

void CRunReport::OnOK()
{
    // A date typed and never left (OK clicked at once) is checked as leaving
    // it would have: the statistics never start at another date.
    if (!OnKillfocusStartDate() || !UpdateData(true))
        return;
    if (m_nLastUserID == 0) {
        AfxMessageBox(QStringLiteral("Please enter last user ID!!"), MB_OK);
        return;
    }
    if (m_templates->count() == 0) {
        AfxMessageBox(kNoTemplate, MB_OK);
        return;
    }
    // Nothing is asked of the server while its answer could not be kept;
    // the choices stay for the next OK. A file another program held when
    // the dialog opened may be free now.
    Q_ASSERT(m_table); // made with the first template
    if (!ReportDatabaseOpening::Open({m_table.get()}, this, ReportDatabaseOpening::Purpose::Run))
        return;
    LoadTemplate();
    EndWithOK();
}

void CRunReport::OnCancel()
{
    m_table.reset();
    EndDialog(IDCANCEL);
}

void CRunReport::EndWithOK()
{
    m_table.reset();
    EndDialog(IDOK);
}

bool CRunReport::LoadTemplate()
{
    const QString name = m_templates->currentText();
    if (name.isEmpty() || !CReportTemplateFile::IsValidName(name))
        return false;
    const QString path = QDir(m_folder).filePath(CReportTemplateFile::FileName(name, m_strExtension));
    if (!QFileInfo::exists(path))
        return false;
    QList<ReportTemplateRecord> records;
    QString error;
    const int count = int(CReportTemplateKinds::ColumnsOf(m_strExtension).size());
    if (!CReportTemplateFile::Read(path, count, records, error)) {
        AfxMessageBox(QStringLiteral("The template %1 cannot be used. %2").arg(name, error), MB_OK);
        return false;
    }
    RunReport(records);
    return true;
}

bool CRunReport::RunReport(const QList<ReportTemplateRecord> &records)
{
    if (const ReportTemplateKind *kind = CReportTemplateKinds::FindByName(m_kinds->currentText()))
        m_nTypeId = kind->typeId;
    // A key that is not a property of the kind never reaches the server.
    const std::span<const ReportTemplateColumn> rows = CReportTemplateKinds::ColumnsOf(m_strExtension);
    Columns columns;
    int placed = 0;
    for (const ReportTemplateRecord &record : records) {
        if (placed == 10)
            break;
        if (record.column < 1 || record.column > 10)
            continue;
        const bool known = std::any_of(rows.begin(), rows.end(),
                                       [&](const ReportTemplateColumn &row) { return record.key == row.key; });
        if (!known) {
            AfxMessageBox(QStringLiteral("The template holds the property \"%1\", which a %2 does not have.")
                              .arg(QString::fromLatin1(record.key), m_kinds->currentText()),
                          MB_OK);
            return false;
        }
        ReportColumnValue &column = columns[size_t(record.column - 1)];
        if (!column.key.isEmpty()) {
            AfxMessageBox(QStringLiteral("The template %1 gives column %2 twice; it is not run. Number its "
                                         "columns again in its template editor.")
                              .arg(m_templates->currentText())
                              .arg(record.column),
                          MB_OK);
            return false;
        }
        column.caption = QString::fromLatin1(record.caption.left(ReportColumnValue::CaptionChars));
        column.key = QString::fromLatin1(record.key.left(ReportColumnValue::KeyChars));
        ++placed;
    }
    if (placed == 0) {
        AfxMessageBox(
            QStringLiteral("The template %1 places no property in a column from 1 to 10; it is not run. "
                           "Number its columns from 1 on in its template editor.")
                .arg(m_templates->currentText()),
            MB_OK);
        return false;
    }
    // The report's columns are the first `placed`: one left empty before
    // the last would lose the last.
    if (const int gap = firstEmptyColumn(columns); gap < placed) {
        AfxMessageBox(QStringLiteral("The template %1 skips column %2; it is not run. Number its columns from 1 "
                                     "on without a gap in its template editor.")
                          .arg(m_templates->currentText())
                          .arg(gap + 1),
                      MB_OK);
        return false;
    }
    switch (m_nTypeId) {
    case 2:
    case 5:
    case 6:
    case 7:
        return RunUserAgentReport(columns, placed, m_nTypeId);
    default:
        return RunMailboxReport(columns, placed);
    }
}

int CRunReport::firstEmptyColumn(const Columns &columns)
{
    const auto empty = std::find_if(columns.begin(), columns.end(),
                                    [](const ReportColumnValue &column) { return column.key.isEmpty(); });
    return int(empty - columns.begin());
}

bool CRunReport::request(const QString &title, const QString &command, QString &reply)
{
    switch (ReportRequest::Send(m_channel, title, command, reply)) {
    case ReportRequest::Answer::Figures:
        return true;
    case ReportRequest::Answer::Cancelled:
        AfxMessageBox(ReportRequest::CancelledText(title), MB_OK | MB_ICONINFORMATION);
        return false;
    case ReportRequest::Answer::Refused:
        break;
    }
    return false;
}

bool CRunReport::makeRows(const QString &title, const std::function<void(COffInterfaceWork &, MadeRows &)> &make,
                          QList<Columns> &rows)
{
    MadeRows made;
    COffInterfaceWork::Outcome outcome;
    QString failure;
    {
        CReportWork work(QStringLiteral("Reading %1...").arg(title), 0, this);
        outcome = work.Run([&] { make(work, made); });
        failure = work.FailureText();
    }
    if (outcome == COffInterfaceWork::Outcome::Cancelled) {
        AfxMessageBox(ReportRequest::CancelledText(title), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const QString failed = QStringLiteral("The %1 report was not made").arg(title);
    if (outcome == COffInterfaceWork::Outcome::Failed) {
        AfxMessageBox(QStringLiteral("%1: %2").arg(failed, failure), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (made.unanswered && UnansweredReply::TellReadFailure(failed, *made.unanswered))
        return false;
    if (made.unreadable) {
        AfxMessageBox(UnreadableReplyMessage(failed, *made.unreadable), MB_OK);
        return false;
    }
    // Rows of the server's figures that cannot be read are left out; the
    // report is made of the others.
    if (!made.leftOut.isEmpty())
        AfxMessageBox(UnreadableEntriesMessage(
                          QStringLiteral("Some of the server's figures could not be read and are not in the report"),
                          made.leftOut),
                      MB_OK);
    if (made.refusedMap)
        AfxMessageBox(refusedMapsMessage(made.refusedMapName, *made.refusedMap, made.refusedMaps), MB_OK);
    if (made.leftOutside)
        AfxMessageBox(QStringLiteral("Mailboxes outside of this administrator level will not appear in report."),
                      MB_OK);
    rows = std::move(made.rows);
    return true;
}

bool CRunReport::RunMailboxReport(Columns &columns, int count)
{
    CWaitCursor wait;
    const QString title = QStringLiteral("Mailbox Report Option2");
    QString datePart = QStringLiteral("{-1} {-1} ");
    auto dateOf = [](QDate date) {
        return QStringLiteral("{00 %1 %2 %3} {-1}").arg(date.day()).arg(date.month() - 1).arg(date.year());
    };
    // A start date that does not parse is taken as today.
    if (!m_strStartDate.isEmpty()) {
        const std::optional<QDate> start = CReportDate::Parse(m_strStartDate);
        datePart = dateOf(start ? *start : m_now().date());
    }
    QString keys;
    for (int i = 0; i < count; ++i)
        keys += QStringLiteral(" %1 ").arg(columns[size_t(i)].key);
    const QString head = QStringLiteral("Tcl_MailboxReport {%1 %2} { %3} ").arg(m_nFirstUserID).arg(m_nLastUserID).arg(keys);
    QString reply;
    for (;;) {
        if (!request(title, head + datePart, reply))
            return false;
        if (!IsQuestionReply(reply))
            break;
        QString question = reply;
        question[0] = QLatin1Char(' ');
        if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
            return false;
        const std::optional<QDate> from = CReportDate::QuestionDate(reply);
        if (!from) {
            AfxMessageBox(QStringLiteral("The server's question names no start date; the report is not run."),
                          MB_OK);
            return false;
        }
        // The whole date part is the proposed day's, with or without a start date before.
        datePart = dateOf(*from);
    }
    QString agents;
    if (!request(title, QStringLiteral("AllUA"), agents))
        return false;
    QList<Columns> rows;
    if (!makeRows(
            title,
            [&](COffInterfaceWork &work, MadeRows &made) { joinMailboxRows(reply, agents, columns, count, work, made); },
            rows))
        return false;
    const bool stored = store(title, columns, count, rows);
    // Many thousand rows are let go off the interface thread.
    COffInterfaceWork::Release(std::move(rows));
    if (!stored)
        return false;
    showReport(QStringLiteral("VoiceMailbox.rpt"), title);
    return true;
}

void CRunReport::joinMailboxRows(const QString &reply, const QString &agents, Columns &columns, int count,
                                 COffInterfaceWork &work, MadeRows &made) const
{
    // A row is read by its columns' keys, and once an agent has been joined
    // by their agent's own.
    const QStringList agentKeys = AgentPropertiesShown(columns, count);
    const KeyedValues rowValues(ColumnKeys(columns, count) + agentKeys + QStringList{QStringLiteral("Mailbox")});
    const CTclRead<CTclRows<ReportRow>> reportRows = SplitReportRows(reply, rowValues);
    if (!reportRows) {
        made.unreadable = reportRows.Unreadable();
        return;
    }
    made.leftOut = reportRows->unreadable;
    if (work.WasCancelled())
        return;
    // The user agents by number, for the join below, each its properties.
    const KeyedValues agentValues(agentKeys);
    const CTclRead<CTclRows<AgentEntry>> agentList = SplitAgents(agents, agentValues);
    if (!agentList) {
        made.unreadable = agentList.Unreadable();
        return;
    }
    made.leftOut += agentList->unreadable;
    QHash<QString, QStringList> agentByNumber;
    QSet<QString> unreadableAgents;
    agentByNumber.reserve(agentList->rows.size());
    for (const AgentEntry &agent : agentList->rows) {
        if (agent.properties)
            agentByNumber.insert(agent.number, *agent.properties);
        else
            unreadableAgents.insert(agent.number);
    }
    const QList<ReportRow> &rows = reportRows->rows;
    work.Restart(rows.size());
    made.rows.reserve(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (!work.Advance(row))
            return;
        const QStringList &values = rows.at(row);
        for (ReportColumnValue &column : columns)
            column.value = kDot;
        if (m_isAllowed) {
            const QString mailboxKey = QStringLiteral("Mailbox");
            const QString mailbox = rowValues.Value(values, mailboxKey);
            if (mailbox.isNull())
                continue;
            const std::optional<qint64> number = NumberIn(mailboxKey, mailbox, row, made.leftOut);
            if (!number)
                continue;
            if (!m_isAllowed(*number)) {
                made.leftOutside = true;
                continue;
            }
        }
        // A row with a number that cannot be read is left out, and said.
        bool readable = true;
        for (int i = 0; readable && i < count; ++i) {
            ReportColumnValue &column = columns[size_t(i)];
            const QString value = rowValues.Value(values, column.key);
            if (value.isEmpty())
                continue;
            if (!IsTimeKey(column.key))
                column.value = Cut(value);
            else if (const std::optional<qint64> time = NumberIn(column.key, value, row, made.leftOut))
                column.value = Cut(CReportDate::LogonText(*time, CReportDate::MidnightHour::Zero));
            else
                readable = false;
        }
        // The agent's entry is said as left out with the rest; its figures
        // and event maps are not guessed.
        if (unreadableAgents.contains(columns[0].value))
            continue;
        const auto agent = agentByNumber.constFind(columns[0].value);
        if (readable && agent != agentByNumber.cend()) {
            for (int i = 0; i < count; ++i) {
                ReportColumnValue &column = columns[size_t(i)];
                if (column.key == QLatin1String("Nf_%d_Variable"))
                    column.key = QStringLiteral("Nf_8_Variable");
                else if (column.key == QLatin1String("Nf_%d_InitDial"))
                    column.key = QStringLiteral("Nf_8_InitDial");
            }
            const QStringList &properties = *agent;
            for (int i = 0; readable && i < count; ++i) {
                ReportColumnValue &column = columns[size_t(i)];
                const QString value = agentValues.Value(properties, column.key);
                if (value.isEmpty())
                    continue;
                const bool seconds = column.key == QLatin1String("Max_Msg_Length") ||
                                     column.key == QLatin1String("Max_Busy_Length") ||
                                     column.key == QLatin1String("Max_Def_Length");
                if (column.key != QLatin1String("Nf_8_InitDial") && column.key != QLatin1String("Last_Logon") &&
                    !seconds) {
                    column.value = Cut(value);
                    continue;
                }
                const std::optional<qint64> number = NumberIn(column.key, value, row, made.leftOut);
                if (!number)
                    readable = false;
                else if (column.key == QLatin1String("Nf_8_InitDial"))
                    column.value = QString::number(*number / 60000);
                else if (column.key == QLatin1String("Last_Logon"))
                    column.value = CReportDate::LogonText(*number, CReportDate::MidnightHour::Zero);
                else
                    column.value = QString::number(*number / 1000);
            }
            if (readable) {
                const std::optional<bool> maps = GetEventMaps(columns, count, columns[0].value, row, made);
                if (!maps)
                    return;
                readable = *maps;
            }
        }
        if (readable)
            made.rows.append(columns);
    }
    if (rows.isEmpty()) {
        for (ReportColumnValue &column : columns)
            column.value = QStringLiteral(" ");
        made.rows.append(columns);
    }
}

std::optional<bool> CRunReport::GetEventMaps(Columns &columns, int count, const QString &userAgent, qsizetype row,
                                             MadeRows &made) const
{
    const CTclList splitter;
    // A refused read leaves the value "." and is said once the run ends. A
    // read that got no answer ends the run; a map that cannot be read
    // leaves the row out.
    const auto read = [&](const QString &command) -> std::optional<CServerReply> {
        CServerReply reply = m_channel.Execute(command, false, 1);
        if (reply.IsUnanswered()) {
            made.unanswered = std::move(reply);
            return std::nullopt;
        }
        return reply;
    };
    // These commands are sent unchecked: their answers still carry the
    // command's word, or the server's refusal after it.
    const auto resultOf = [](const QByteArray &word, const CServerReply &reply) {
        const std::optional<QString> answer = reply.Answer();
        return answer ? CReplyTarget::ReplyResult(word, answer->toUtf8()) : reply;
    };
    const auto noteRefused = [&](const CServerReply &reply, const char *what, const char *key) {
        if (made.refusedMaps++ == 0) {
            made.refusedMap = reply;
            made.refusedMapName =
                QStringLiteral("%1 %2 of mailbox %3").arg(QLatin1String(what), QLatin1String(key), userAgent);
        }
    };
    for (const auto &[key, event] : kEvents) {
        for (int i = 0; i < count; ++i) {
            ReportColumnValue &column = columns[size_t(i)];
            if (column.key != QLatin1String(key) || column.value != kDot)
                continue;
            const std::optional<CServerReply> idsReply =
                read(QStringLiteral("GetEventMaps4Event %1 %2").arg(userAgent).arg(event));
            if (!idsReply)
                return std::nullopt;
            const CServerReply idsResult = resultOf("GetEventMaps4Event", *idsReply);
            const std::optional<QString> idsAnswer = idsResult.Answer();
            if (!idsAnswer) {
                noteRefused(idsResult, "the event maps for", key);
                continue;
            }
            const CTclRead<QStringList> ids = splitter.SplitList(*idsAnswer);
            if (!ids) {
                made.leftOut.append(ids.Unreadable().In(
                    QStringLiteral("the event maps for %1 of %2").arg(QLatin1String(key), TclEntryName(row))));
                return false;
            }
            // An event without exactly one map has no value.
            if (ids->size() != 1)
                continue;
            const std::optional<CServerReply> mapReply = read(QStringLiteral("GetEventMap %1").arg(ids->at(0)));
            if (!mapReply)
                return std::nullopt;
            const CServerReply mapResult = resultOf("GetEventMap", *mapReply);
            const std::optional<QString> mapText = mapResult.Answer();
            if (!mapText) {
                noteRefused(mapResult, "the event map for", key);
                continue;
            }
            const CTclRead<CEventMapEntry> map = CEventMapEntry::Read(*mapText);
            if (!map) {
                made.leftOut.append(map.Unreadable().In(
                    QStringLiteral("the event map of %1 of %2").arg(QLatin1String(key), TclEntryName(row))));
                return false;
            }
            column.value = Cut(map->app);
        }
    }
    return true;
}

bool CRunReport::RunUserAgentReport(Columns &columns, int count, int typeId)
{
    CWaitCursor wait;
    const char *population = typeId == 2 ? "2147483644" : typeId == 5 ? "2147483643" : typeId == 6 ? "2147483640" : "2147483639";
    const bool amis = typeId == 2 || typeId == 5;
    const QString title = amis ? QStringLiteral("Report AMIS User Agent") : QStringLiteral("Report VPIM User Agent");
    QString keys;
    for (int i = 0; i < count; ++i)
        keys += QStringLiteral(" %1 ").arg(columns[size_t(i)].key);
    QString reply;
    if (!request(title,
                 QStringLiteral("Tcl_UAPropertiesReport %1 {%2 %3} { %4} ")
                     .arg(QLatin1String(population))
                     .arg(m_nFirstUserID)
                     .arg(m_nLastUserID)
                     .arg(keys),
                 reply))
        return false;
    QList<Columns> rows;
    if (!makeRows(
            title,
            [&](COffInterfaceWork &work, MadeRows &made) { copyUserAgentRows(reply, columns, count, work, made); },
            rows))
        return false;
    const bool stored = store(title, columns, count, rows);
    COffInterfaceWork::Release(std::move(rows));
    if (!stored)
        return false;
    showReport(amis ? QStringLiteral("AmisReport.rpt") : QStringLiteral("VpimReport.rpt"), title);
    return true;
}

void CRunReport::copyUserAgentRows(const QString &reply, Columns &columns, int count, COffInterfaceWork &work,
                                   MadeRows &made)
{
    const KeyedValues read(ColumnKeys(columns, count));
    const CTclRead<CTclRows<ReportRow>> reportRows = SplitReportRows(reply, read);
    if (!reportRows) {
        made.unreadable = reportRows.Unreadable();
        return;
    }
    made.leftOut = reportRows->unreadable;
    work.Restart(reportRows->rows.size());
    made.rows.reserve(reportRows->rows.size());
    qsizetype done = 0;
    for (const QStringList &values : reportRows->rows) {
        if (!work.Advance(done++))
            return;
        for (ReportColumnValue &column : columns)
            column.value = kDot;
        for (int i = 0; i < count; ++i) {
            const QString value = read.Value(values, columns[size_t(i)].key);
            if (!value.isEmpty())
                columns[size_t(i)].value = Cut(value);
        }
        made.rows.append(columns);
    }
}

bool CRunReport::store(const QString &title, const Columns &columns, int count, const QList<Columns> &rows)
{
    if (!m_table) {
        AfxMessageBox(QStringLiteral("The report could not be stored: there is no report database."), MB_OK);
        return false;
    }
    // The captions' row follows the values' rows.
    ReportFill fill;
    const bool stored = ReportFilling::StoreWithProgress(
        title, this,
        [&](ReportFill &storing) {
            return ReportFilling::Refill(
                *m_table, rows.size() + 1,
                [&](qsizetype row) {
                    return row < rows.size() ? m_table->AddRecord(count, rows[row])
                                             : m_table->AddFieldNameRecord(count, columns);
                },
                storing);
        },
        fill);
    if (fill.cancelled) {
        AfxMessageBox(ReportRequest::CancelledText(title), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (!stored) {
        AfxMessageBox(QStringLiteral("The report could not be stored: %1").arg(fill.error), MB_OK);
        return false;
    }
    if (fill.failed > 0)
        AfxMessageBox(QStringLiteral("%1 rows of the report could not be stored.").arg(fill.failed), MB_OK);
    return true;
}

void CRunReport::showReport(const QString &layout, const QString &title)
{
    CReportEngine *engine = CReportEngine::Current();
    CReportJob *job = engine ? engine->OpenJob(layout) : nullptr;
    if (!job) {
        AfxMessageBox(engine ? engine->GetErrorText() : QStringLiteral("The report engine is not open."), MB_OK);
        return;
    }
    if (!job->OutputToWindow(title, 70, 100, 600, 500) || !job->Start())
        AfxMessageBox(job->GetErrorText(), MB_OK);
    // The window keeps the report; the job is not needed any more.
    delete job;
}
