// The user-agent record; see useragent.h.
//
// A "GetUA" reply is a Tcl list: the header {number parent stamp scenario
// fifth}, the list of names the box holds itself, then name/value pairs of
// everything it shows, its own values and the inherited ones. The record
// parses into fresh maps and takes them only when the whole reply made sense,
// so a reply that does not parse never leaves a half-filled record.
//
// Every value and name that goes back to the server is made a Tcl word by
// the session's quoting helper: an administrator's text is data, never code.
#include "admin/useragents/useragent.h"

#include "admin/res/adminstrings.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/tcl/tclword.h"
#include "admin/useragents/pagevalue.h"
#include "platform/msgbox/messagetext.h"
#include "platform/msgbox/msgbox.h"

namespace {

// IsOverHighMark treats only numbers strictly above this as over the mark; 1073741824 itself is
// not.
constexpr qint32 kHighMark = 0x40000000;
// Only the first five header numbers are read; a header may hold more.
constexpr int kHeaderSize = 5;
// Tags faults found in the header. ParseUtf8 checks for this tag to keep a short header quiet.
const QString kHeaderPart = QStringLiteral("the header");

// The properties that belong to one notification, "Nf_" + name + "_" + suffix.
constexpr const char *kNotificationSuffixes[] = {"Disable",    "DayOfWeek", "Holidays",    "From",
                                                 "To",         "InitDial",  "RepeatDelay", "RepeatCount",
                                                 "Accessible", "LineGroup", "Variable"};

// For example, ("6", "From") gives Nf_6_From.
QString notificationProperty(const QString &notification, const char *suffix)
{
    return QStringLiteral("Nf_") + notification + QLatin1Char('_') + QLatin1String(suffix);
}

} // namespace

qint32 GetDefaultUANumber()
{
    return 997;
}

qint32 GetSystemAdminUANumber()
{
    return 999;
}

qint32 GetNoUANumber()
{
    return -1;
}

// Numbers outside the signed 32-bit range are refused, not cut down.
CTclRead<qint32> ParseUANumber(QStringView text)
{
    return ReadTclInt32(text);
}

// Reads only the five header numbers from the reply's first element, without the name and pair
// checks that Read makes. A fault in the header is tagged with kHeaderPart.
CTclRead<CUserAgentHeader> CUserAgent::ReadHeader(const QString &reply)
{
    const CTclList splitter;
    const CTclRead<QStringList> elements = splitter.SplitRecord(reply, 1);
    if (!elements)
        return elements.Unreadable();
    const CTclRead<QStringList> header = splitter.SplitRecord(elements->first(), kHeaderSize);
    if (!header)
        return header.Unreadable().In(kHeaderPart);
    qint32 numbers[kHeaderSize];
    for (int i = 0; i < kHeaderSize; ++i) {
        const CTclRead<qint32> number = ParseUANumber(header->at(i));
        if (!number)
            return CUnreadable::OfField(elements->first(), QStringLiteral("number %1").arg(i + 1),
                                        number.Unreadable())
                .In(kHeaderPart);
        numbers[i] = *number;
    }
    return CUserAgentHeader{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]};
}

CUserAgent::CUserAgent(const QString &reply, const CTclList &splitter)
{
    CUserAgent::Parse(reply, splitter);
}

CUserAgent::CUserAgent(const QByteArray &reply, const CTclList &splitter)
{
    ParseUtf8(reply, splitter);
}

bool CUserAgent::Parse(const QString &reply, const CTclList &splitter)
{
    return ParseUtf8(reply.toUtf8(), splitter);
}

bool CUserAgent::ParseUtf8(const QByteArray &reply, const CTclList &splitter)
{
    // An error reply is told with its text before any parsing, so "!ERROR no such box" never
    // reaches the Tcl splitter.
    if (IsErrorReply(reply.constData())) {
        AfxMessageBox(
            AdminString(IDS_UA_NOT_RETRIEVED).arg(ServerRefusal::QuotedErrorText(QString::fromUtf8(reply))));
        return false;
    }
    CTclRead<CUserAgent> read = Read(reply, splitter);
    if (!read) {
        // A header of fewer than five numbers is left unsaid, as the server
        // has always had it.
        const CUnreadable &unreadable = read.Unreadable();
        // A fault is shown unless it is exactly too few numbers in the header; that case returns
        // false silently.
        if (unreadable.Part() != kHeaderPart || unreadable.Fault() != TclFault::TooFewElements(kHeaderSize))
            ShowCantParse(unreadable);
        return false;
    }
    // Assigns only the CUserAgent part, so members that a derived class adds stay as they were.
    // The record changes only here, after Read succeeded.
    static_cast<CUserAgent &>(*this) = std::move(*read);
    return true;
}

CTclRead<CUserAgent> CUserAgent::Read(const QByteArray &reply, const CTclList &splitter)
{
    const QString text = QString::fromUtf8(reply);
    const CTclRead<CTclElements> split = splitter.Split(reply);
    if (!split)
        return split.Unreadable();
    // Header, names, then names and values.
    if (split->size() < 2)
        return CUnreadable(text, TclFault::TooFewElements(2));
    // After the header and the names, the rest must form pairs. Three elements leave (3 - 2) % 2 =
    // 1 and are refused.
    if ((split->size() - 2) % 2 != 0)
        return CUnreadable(text, TclFault::OddPairs());
    const CTclElements &elements = *split;
    const CTclRead<CTclElements> splitHeader = splitter.Split(elements.at(0).toByteArray());
    if (!splitHeader)
        return CUnreadable(text, splitHeader.Unreadable().Fault(), kHeaderPart);
    // Fewer than five numbers are refused; more are accepted and the extras ignored.
    if (splitHeader->size() < kHeaderSize)
        return CUnreadable(text, TclFault::TooFewElements(kHeaderSize), kHeaderPart);
    const CTclElements &header = *splitHeader;
    qint32 numbers[kHeaderSize];
    for (int i = 0; i < kHeaderSize; ++i) {
        const CTclRead<qint32> number = ParseUANumber(header.text(i));
        if (!number)
            return CUnreadable::OfField(text, QStringLiteral("number %1").arg(i + 1), number.Unreadable())
                .In(kHeaderPart);
        numbers[i] = *number;
    }
    // The second element lists the names the box holds itself; every other shown pair counts as
    // inherited.
    const CTclRead<CTclElements> names = splitter.Split(elements.at(1).toByteArray());
    if (!names)
        return CUnreadable(text, names.Unreadable().Fault(), QStringLiteral("the list of names"));

    CUserAgent record;
    record.m_listed.reserve(names->size());
    for (qsizetype i = 0; i < names->size(); ++i)
        record.m_listed.insert(names->text(i));
    PropertyMap values;
    // Pairs start at index 2 and step by two. insert replaces, so a name paired twice keeps its
    // later value.
    for (qsizetype i = 2; i + 1 < elements.size(); i += 2)
        values.insert(elements.text(i), elements.text(i + 1));
    record.m_number = numbers[0];
    record.m_parent = numbers[1];
    record.m_changeStamp = numbers[2];
    record.m_scenario = numbers[3];
    record.m_headerElement4 = numbers[4];
    // m_current is what pages edit. m_received keeps the reply as the baseline that CommitChanges
    // compares with.
    record.m_current = values;
    record.m_received = std::move(values);
    // The four name fields are copied here only; later SetProperty calls change the maps, not
    // these fields.
    record.m_comment = record.m_current.value(QStringLiteral("&Comment"));
    record.m_name1 = record.m_current.value(QStringLiteral("&Name1"));
    record.m_name2 = record.m_current.value(QStringLiteral("&Name2"));
    record.m_extension = record.m_current.value(QStringLiteral("&Ext"));
    return record;
}

int CUserAgent::CommitChanges(std::optional<CServerReply> &reply, CServerCommandChannel &channel,
                              bool withForce)
{
    QString changes;
    for (auto it = m_current.cbegin(); it != m_current.cend(); ++it) {
        const QString &name = it.key();
        const QString &value = it.value();
        // A listed property the page chose to inherit is removed on the server by sending ~name
        // with an empty value.
        if (value == QLatin1String(kListedInheritanceMarker)) {
            changes += NameWord(QLatin1Char('~') + name) + QStringLiteral(" {} ");
            continue;
        }
        // A property that was never the box's own and now inherits has nothing to remove, so
        // nothing is sent.
        if (value == QLatin1String(kNewInheritanceMarker))
            continue;
        const bool listed = m_listed.contains(name);
        const auto received = m_received.constFind(name);
        // A value is sent when it is added but unlisted, missing from the reply, or different from
        // what arrived. R set to mine is sent because it is unlisted and added. P retyped back to
        // v is listed and equal, so it stays out.
        if ((m_added.contains(name) && !listed) || received == m_received.cend() || *received != value)
            changes += NameWord(name) + QLatin1Char(' ') + TclWord(value) + QLatin1Char(' ');
    }
    for (auto it = m_lockStates.cbegin(); it != m_lockStates.cend(); ++it) {
        const QString lock = LockName(it.key());
        // A wish of true sends Lock_name {1}. False removes a listed lock and is dropped for an
        // unlisted one.
        if (it.value())
            changes += NameWord(lock) + QStringLiteral(" {1} ");
        else if (m_listed.contains(lock))
            changes += NameWord(QLatin1Char('~') + lock) + QStringLiteral(" {} ");
    }
    if (changes.isEmpty())
        return CommitNothingToSend;

    const QString number = QString::number(m_number);
    // With force the stamp is left out; otherwise the current stamp goes along with the changes.
    const QString command =
        withForce ? AdminString(IDS_UPDATEUA_WITHFORCE).arg(number, changes)
                  : AdminString(IDS_UPDATEUA).arg(number, QString::number(m_changeStamp), changes);
    reply = channel.Execute(command, true, 1);
    const std::optional<QString> answer = reply->Answer();
    // With no answer, the result tells refused from unanswered, and the reply stays in reply for
    // the caller either way.
    if (!answer)
        return reply->IsRefused() ? CommitRefused : CommitUnanswered;
    // m_received, m_added and the lock wishes are not reset, so a later commit sends the same
    // changes again.
    TakeChangeStamp(*answer);
    return CommitSent;
}

std::optional<QString> CUserAgent::Fetch(const QString &name, CServerCommandChannel &channel)
{
    // Without a parent there is nothing to inherit: an empty value comes back and nothing is sent.
    if (m_parent <= -1)
        return QString();
    const CServerReply reply = channel.Execute(
        AdminString(IDS_GETUA_PROPERTIES).arg(QString::number(m_parent), NameWord(name)), true, 1);
    const std::optional<QString> answer = reply.Answer();
    if (!answer) {
        // A refusal yields nullopt rather than an empty text, so the caller can tell it from a
        // missing property.
        AfxMessageBox(AdminString(IDS_INHERITED_VALUE_FAILED).arg(ServerRefusal::QuotedReason(reply)));
        return std::nullopt;
    }
    const CTclRead<QStringList> elements = CTclList().SplitList(*answer);
    if (!elements) {
        ShowCantParse(elements.Unreadable());
        return std::nullopt;
    }
    // The parent's reply is a header, names and then pairs. Asked for one property, it has exactly
    // four elements only when the parent holds it, and the fourth is the value.
    return elements->size() == 4 ? elements->at(3) : QString();
}

QString CUserAgent::GetProperty(const QString &name) const
{
    const QString value = m_current.value(name);
    // Both markers stand in m_current in place of a value, so callers get the inherited text
    // instead.
    if (value == QLatin1String(kListedInheritanceMarker) || value == QLatin1String(kNewInheritanceMarker))
        return m_inherited.value(name);
    return value;
}

void CUserAgent::GetPropertyText(const QString &name, CPageValue &value) const
{
    QString text = m_current.value(name);
    // The page sees a property as its own when the server lists it or a page added it.
    value.own = m_listed.contains(name) || m_added.contains(name);
    const bool listedMarker = text == QLatin1String(kListedInheritanceMarker);
    const bool newMarker = text == QLatin1String(kNewInheritanceMarker);
    value.showsInherited = listedMarker || newMarker;
    // A new-marker property is not listed, but a page chose to inherit it, so it still counts as
    // own for the page.
    if (newMarker)
        value.own = true;
    if (value.showsInherited) {
        text = m_inherited.value(name);
        // While inheriting, the tracker shows the inherited text and gets back the text it had
        // before as its stored value.
        value.stored = m_setAside.value(name);
    }
    value.PutText(text);

    const QString lock = LockName(name);
    // A lock pair among the shown values means locked, whether the lock is set here or above. It
    // is the box's own only when the box lists it.
    value.locked = m_current.contains(lock);
    value.lockOwn = value.locked && m_listed.contains(lock);
    // A pending wish to lock overrides what the server sent, so a lock a page asked for shows on
    // the next load.
    if (!value.lockOwn && m_lockStates.value(name, false)) {
        value.lockOwn = true;
        value.locked = true;
    }
}

void CUserAgent::SetProperty(const QString &name, const CPageValue &value)
{
    // A tracker that is not own changes no value; only its lock is considered.
    if (value.own) {
        if (value.showsInherited) {
            m_inherited.insert(name, value.GetText());
            m_setAside.insert(name, value.stored);
            // The marker records whether the server lists the name. That decides in CommitChanges
            // whether a removal is sent or nothing.
            m_current.insert(name, QLatin1String(m_listed.contains(name) ? kListedInheritanceMarker
                                                                         : kNewInheritanceMarker));
        } else {
            // Added names are sent even when unlisted, as R with its own value shows.
            m_current.insert(name, value.GetText());
            m_added.insert(name);
        }
    }
    if (value.lockOwn) {
        // A lock the server listed stays as it is until a page says otherwise.
        const bool keepListedLock =
            value.locked && m_listed.contains(LockName(name)) && !m_lockStates.contains(name);
        if (!keepListedLock)
            m_lockStates.insert(name, value.locked);
    }
}

bool CUserAgent::IsPropertyUnlisted(const QString &name) const
{
    // True for shown pairs the reply did not list, such as inherited values, unless a page has
    // since added them.
    return !m_listed.contains(name) && !m_added.contains(name);
}

CUserAgent::PropertyPosition CUserAgent::GetFirstPropertyPosition() const
{
    PropertyPosition position;
    // Walks m_current, so inheritance markers are returned as they are stored, not resolved.
    position.m_at = m_current.cbegin();
    position.m_end = m_current.cend();
    return position;
}

void CUserAgent::GetNextProperty(PropertyPosition &position, QString &name, QString &value) const
{
    // Callers must test the position before each call, as the walk in the tests does.
    Q_ASSERT(position);
    name = position.m_at.key();
    value = position.m_at.value();
    ++position.m_at;
}

bool CUserAgent::IsOverHighMark() const
{
    // For example, 1073741824 is not over the mark, 1073741825 is, and -1 never is.
    return m_number > kHighMark;
}

void CUserAgent::RenameNotification(const QString &oldName, const QString &newName)
{
    for (const char *suffix : kNotificationSuffixes) {
        const QString from = notificationProperty(oldName, suffix);
        const auto found = m_current.constFind(from);
        if (found == m_current.cend())
            continue;
        const QString value = *found;
        m_current.remove(from);
        // The old name leaves both the values and the added set, so nothing under that name is
        // sent as an own value any more.
        m_added.remove(from);
        if (!newName.isEmpty()) {
            const QString to = notificationProperty(newName, suffix);
            m_current.insert(to, value);
            // The new name counts as added, so the next commit sends it as the box's own value.
            m_added.insert(to);
        }
    }
}

CUserAgent::CommitResult CUserAgent::SetSecurityCode(const QString &code, CServerCommandChannel &channel)
{
    // The code goes out as a quoted word, so "12 [x]" arrives as one braced word.
    const CServerReply reply =
        channel.Execute(QStringLiteral("SetUASAC %1 %2 %3")
                            .arg(QString::number(m_number), QString::number(m_changeStamp), NameWord(code)),
                        true, 1);
    // The code is never shown: there is nothing to read back, and the next
    // save meets the stamp the server may have moved with its question.
    if (UnansweredReply::TellUnknownOutcome(
            reply, QStringLiteral("the security code of user agent %1 was changed").arg(m_number),
            QStringLiteral("Enter it again to be sure.")))
        return CommitUnanswered;
    const std::optional<QString> answer = reply.Answer();
    if (!answer) {
        // A refusal is shown as an error, and the stamp stays as it was.
        AfxMessageBox(AdminString(IDS_CHANGE_REFUSED).arg(ServerRefusal::QuotedReason(reply)), MB_ICONERROR);
        return CommitRefused;
    }
    // The answer's stamp feeds the next command, as SetParent then sends 8.
    TakeChangeStamp(*answer);
    return CommitSent;
}

CUserAgent::CommitResult CUserAgent::SetParent(qint32 parent, CServerCommandChannel &channel)
{
    // Carries the current stamp, like every single-purpose command here.
    const CServerReply reply = channel.Execute(
        QStringLiteral("SetUAParent %1 %2 %3")
            .arg(QString::number(m_number), QString::number(m_changeStamp), QString::number(parent)),
        true, 1);
    // When the outcome is unknown, the parent is left as it was.
    if (UnansweredReply::TellUnknownOutcome(
            reply,
            QStringLiteral("the class of service of user agent %1 was changed to %2")
                .arg(m_number)
                .arg(parent),
            QStringLiteral("The user agent is read again from the server.")))
        return CommitUnanswered;
    const std::optional<QString> answer = reply.Answer();
    if (!answer) {
        AfxMessageBox(AdminString(IDS_COS_CHANGE_REFUSED)
                          .arg(QString::number(parent), ServerRefusal::QuotedReason(reply)),
                      MB_ICONERROR);
        return CommitRefused;
    }
    TakeChangeStamp(*answer);
    // The parent changes only after the server answered.
    m_parent = parent;
    return CommitSent;
}

QString CUserAgent::LockName(const QString &name)
{
    // The prefix is read once and kept for every later call.
    static const QString prefix = AdminString(IDS_LOCK_PREFIX);
    return prefix + name;
}

QString CUserAgent::NameWord(const QString &name)
{
    // Names go out as bare Tcl words: P stays P, while "a b" still arrives as a single word.
    return TclBareWord(name);
}

void CUserAgent::TakeChangeStamp(const QString &reply)
{
    // An answer that is not a number, such as "soon", leaves the stamp as it was.
    if (const CTclRead<qint32> stamp = ParseUANumber(reply))
        m_changeStamp = *stamp;
}

void CUserAgent::ShowCantParse(const CUnreadable &unreadable)
{
    // Shares the message used when the server refuses to give the record at all.
    AfxMessageBox(AdminString(IDS_UA_NOT_RETRIEVED).arg(UnreadableReplyReason(unreadable)));
}
