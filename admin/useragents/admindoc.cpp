// The mailbox editor's document and its command filter; see admindoc.h.
#include "admin/useragents/admindoc.h"

#include "admin/res/adminstrings.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/zeltsession.h"
#include "admin/session/zltexception.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclrows.h"
#include "platform/msgbox/msgbox.h"

#include <algorithm>

namespace {

// Numbers above this are the tops of the class-of-service tree, never boxes
// of an editor's list.
constexpr qint64 kFirstCosTop = 0x40000001;

} // namespace

// m_owned picks whether LoadOwnUAList asks for the boxes the account owns or those it does not
// own.
CAdminDoc::CAdminDoc(Account account, bool owned) : m_account(std::move(account)), m_owned(owned) {}

CAdminDoc::~CAdminDoc() = default;

bool CAdminDoc::OnNewDocument(CZELTSession &parent, const CLoginCredentials &login)
{
    if (!CZELTDocument::OnNewDocument(parent, login))
        return false;
    // The channel must be taken before LoadOwnUAList, which asserts that it is set.
    m_sessionChannel = CommandChannel();
    m_title = m_editorNumber > 0 ? QStringLiteral("Mailbox Editor %1").arg(m_editorNumber)
                                 : QStringLiteral("Mailbox Editor");
    // A list handed in through SetListGiven skips the query. The editor refuses to open only when
    // the query succeeded and left no numbers; a failed query has already told the user, and the
    // editor still opens with an empty list.
    if (!m_listGiven && LoadOwnUAList() && m_uaNumbers.isEmpty()) {
        AfxMessageBox(QStringLiteral("There is no existing User Agents administered by your account.  "
                                     "The Editor can not start."));
        return false;
    }
    // -1 marks that there is no current box.
    m_currentUANumber = m_uaNumbers.isEmpty() ? -1 : m_uaNumbers.first();
    return true;
}

void CAdminDoc::OnCloseDocument()
{
    // The session's own Disconnect marks its end as expected, for this
    // session alone; other windows' sessions still report a lost server.
    if (Session()) {
        try {
            Session()->Disconnect();
        } catch (const CZltException &) {
            // The session's destructor answers whatever is still pending.
        }
    }
}

QString CAdminDoc::parmsCommand(const QString &numbers, const QString &whenEmpty) const
{
    // Fills the parms template with the type MB, an empty second argument, and either the numbers
    // or the given fallback when there are none.
    return AdminString(IDS_PARMS_FOR_UA_TYPE)
               .arg(QStringLiteral("MB"), QString(), numbers.isEmpty() ? whenEmpty : numbers) +
           QLatin1Char('\n');
}

QString CAdminDoc::GetParmsCommand() const
{
    QString numbers;
    AppendUAListText(numbers);
    return parmsCommand(numbers, QStringLiteral("All"));
}

QString CAdminDoc::GetListParmsCommand() const
{
    return parmsCommand(GetUAListText(), QStringLiteral("All"));
}

bool CAdminDoc::LoadOwnUAList()
{
    Q_ASSERT(m_sessionChannel);
    const CServerReply reply =
        m_sessionChannel->Execute(m_owned ? QStringLiteral("GetUAList4Property COS {MB} owned NOASR")
                                          : QStringLiteral("GetUAList4Property COS {MB} notowned NOASR"),
                                  true, 1);
    const QString failed = QStringLiteral("The mailboxes could not be listed");
    // Returns nothing after it has already shown the refusal, so this method only returns false.
    const std::optional<QString> answer = ServerRefusal::AnswerOrTell(failed, reply);
    if (!answer)
        return false;
    const CTclRead<CTclRows<qint32>> numbers =
        ReadTclRows<qint32>(*answer, [](const QString &element, qsizetype) { return ParseUANumber(element); });
    // A reply that cannot be read as rows leaves m_uaNumbers as it was.
    if (!numbers) {
        AfxMessageBox(UnreadableReplyMessage(failed, numbers.Unreadable()));
        return false;
    }
    // A number that does not parse or does not fit is no box of ours: the
    // editor says so and lists the others.
    if (!numbers->IsWhole())
        AfxMessageBox(UnreadableEntriesMessage(failed, numbers->unreadable));
    m_uaNumbers.clear();
    for (const qint32 number : numbers->rows) {
        // Numbers at or above kFirstCosTop are tops of the class tree and are dropped before the
        // account's filter is asked.
        if (number >= kFirstCosTop)
            continue;
        // An account without an allowed filter keeps every remaining number.
        if (!m_account.allowed || m_account.allowed(number))
            m_uaNumbers.append(number);
    }
    // Numbers are compared as quint32, so a negative value would sort after every non-negative
    // one.
    std::sort(m_uaNumbers.begin(), m_uaNumbers.end(), [](long a, long b) { return quint32(a) < quint32(b); });
    // The set mirrors the list so that IsUAAllowed and TranslateCommand can look a number up
    // without scanning.
    m_uaNumberSet = QSet<long>(m_uaNumbers.cbegin(), m_uaNumbers.cend());
    return true;
}

bool CAdminDoc::IsUAAllowed(long number) const
{
    // An account allowed all user agents passes without the set being consulted.
    return m_account.allowsAllUserAgents || m_uaNumberSet.contains(number);
}

void CAdminDoc::AppendUAListText(QString &text) const
{
    for (long number : m_uaNumbers)
        text += QString::number(number) + QLatin1Char(' ');
    // Trimming drops the trailing space after the last number, along with any leading space
    // already in text.
    text = text.trimmed();
}

QString CAdminDoc::GetUAListText() const
{
    QString text;
    if (!m_uaNumbers.isEmpty())
        AppendUAListText(text);
    return text;
}

bool CAdminDoc::RemoveUANumber(long number)
{
    if (!m_uaNumbers.removeOne(number))
        return false;
    // removeOne drops a single occurrence, so the set loses the number only when no duplicate is
    // left in the list.
    if (!m_uaNumbers.contains(number))
        m_uaNumberSet.remove(number);
    return true;
}

void CAdminDoc::SetUAList(const QList<long> &numbers)
{
    m_uaNumbers = numbers;
    m_uaNumberSet = QSet<long>(numbers.cbegin(), numbers.cend());
    // For {5, 7} this builds "MultipleUA {5 7 }", which TranslateCommand sends in place of AllUA.
    m_listCommand = QStringLiteral("MultipleUA {");
    for (long number : numbers)
        m_listCommand += QString::number(number) + QLatin1Char(' ');
    m_listCommand += QLatin1Char('}');
    m_currentUANumber = numbers.isEmpty() ? -1 : numbers.first();
}

void CAdminDoc::SetListGiven(int editorNumber)
{
    // From now on, OnNewDocument keeps the given list instead of querying the server.
    m_listGiven = true;
    m_editorNumber = editorNumber;
}

QString CAdminDoc::TranslateCommand(const QString &command) const
{
    static const QString restricted = QStringLiteral("RestrictedUA");
    if (command.startsWith(restricted)) {
        // A number that does not parse asks for no box rather than a wrong one.
        const CTclRead<qint32> parsed = ParseUANumber(QStringView(command).mid(restricted.size() + 1));
        long number = -1;
        // An empty list restricts nothing; otherwise a number outside the set is sent as -1.
        if (parsed && (m_uaNumbers.isEmpty() || m_uaNumberSet.contains(*parsed)))
            number = *parsed;
        return AdminString(IDS_SEND_GETUA).arg(number);
    }
    // With no list, AllUA goes out unchanged.
    if (command == QLatin1String("AllUA") && !m_uaNumbers.isEmpty())
        return m_listCommand;
    return command;
}

CServerReply CAdminDoc::Execute(const QString &command, bool check, int type)
{
    Q_ASSERT(m_sessionChannel);
    // Each send path passes its command through TranslateCommand before the channel sees it.
    return m_sessionChannel->Execute(TranslateCommand(command), check, type);
}

HRESULT CAdminDoc::SendAsync(CMessageTarget *window, UINT message, WPARAM code, const QString &command,
                             bool check, int type)
{
    Q_ASSERT(m_sessionChannel);
    return m_sessionChannel->SendAsync(window, message, code, TranslateCommand(command), check, type);
}

HRESULT CAdminDoc::SendNoReply(const QString &command, int type)
{
    Q_ASSERT(m_sessionChannel);
    return m_sessionChannel->SendNoReply(TranslateCommand(command), type);
}

CPendingCommand CAdminDoc::BeginCommand(const QString &command, bool check, int type)
{
    Q_ASSERT(m_sessionChannel);
    return m_sessionChannel->BeginCommand(TranslateCommand(command), check, type);
}

CServerReply CAdminDoc::WaitReply(CPendingCommand &command)
{
    Q_ASSERT(m_sessionChannel);
    // No translation here, because BeginCommand already translated the pending command.
    return m_sessionChannel->WaitReply(command);
}
