// The mailbox record with its event maps; see scenariouseragent.h.
//
// Reading: the box's own event maps and those of every ancestor are asked
// for at once (BeginCommand) while the parent chain is walked with plain
// "GetUA N {}" reads; then the ancestors' answers are taken from the farthest
// to the nearest, so a nearer class of service wins, and the box's own last.
// The walk is bounded and refuses a chain that loops on the server.
//
// Writing: each event the pages changed becomes one scenario command; a
// refused command is reported and the rest still go, so the property update
// at the end always runs. Pending lists are emptied once they were sent, so
// applying again after a refused property update creates nothing twice.
#include "admin/useragents/scenariouseragent.h"

#include "admin/res/adminstrings.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/useragents/eventmapentry.h"
#include "platform/msgbox/messagesofonekind.h"
#include "platform/msgbox/messagetext.h"
#include "platform/msgbox/msgbox.h"

#include <QSet>

namespace {

struct EventEntry {
    const char *name;
    int id;
};

constexpr EventEntry kEvents[CScenarioUserAgent::kEventCount] = {
    {"RNA", 18},  {"DONE", 55},  {"BUSY", 17},  {"FAX", 27},   {"MODEM", 28},
    {"MENU0", 4}, {"MENU1", 5},  {"MENU2", 6},  {"MENU3", 7},  {"MENU4", 8},
    {"MENU5", 9}, {"MENU6", 10}, {"MENU7", 11}, {"MENU8", 12}, {"MENU9", 13},
};

// A chain deeper than this is no class-of-service tree but a server fault.
constexpr int kMaxParentChain = 256;
// The trailing numbers of the record commands, as the server expects them.
constexpr char kEditedFlags[] = "1 1 0 0 0 0 65279";
constexpr char kNotificationFlags[] = "0 1 0 0 0 0 65279";
const QLatin1String kEventPrefix("_EMR_");

template <size_t... I> std::array<CEventMapRecord, sizeof...(I)> makeEventMaps(std::index_sequence<I...>)
{
    return {CEventMapRecord(kEvents[I].name, kEvents[I].id)...};
}

bool isMarker(const QString &value)
{
    return value == QLatin1String(kListedInheritanceMarker) || value == QLatin1String(kNewInheritanceMarker);
}

// A command of a commit that got no answer: what the server holds of the
// box is not known from there on, so nothing more is sent; the commit ends
// with CommitUnanswered and this reply.
struct Unanswered {
    CServerReply reply;
};

// Sends one command of a commit: its answer or refusal; throws Unanswered
// when no answer came.
CServerReply sendChange(CServerCommandChannel &channel, const QString &command)
{
    CServerReply reply = channel.Execute(command, true, 1);
    if (reply.IsUnanswered())
        throw Unanswered{std::move(reply)};
    return reply;
}

} // namespace

CScenarioUserAgent::CScenarioUserAgent() : m_eventMaps(makeEventMaps(std::make_index_sequence<kEventCount>()))
{
}

CScenarioUserAgent::CScenarioUserAgent(const QString &reply, const CTclList &splitter,
                                       CServerCommandChannel &channel)
    : CScenarioUserAgent()
{
    Parse(reply, splitter, channel);
}

bool CScenarioUserAgent::Parse(const QString &reply, const CTclList &splitter, CServerCommandChannel &channel)
{
    CScenarioUserAgent next;
    if (!next.load(reply, splitter, channel))
        return false;
    *this = std::move(next);
    return true;
}

bool CScenarioUserAgent::load(const QString &reply, const CTclList &splitter, CServerCommandChannel &channel)
{
    if (!splitter.SplitRecord(reply, 1)) {
        AfxMessageBox(
            AdminString(IDS_SELECTED_MAILBOX_NOT_RETRIEVED).arg(MessageText::Quoted(reply.trimmed())));
        return false;
    }
    if (!CUserAgent::Parse(reply, splitter))
        return false;

    CPendingCommand own;
    if (m_scenario != -1)
        own = channel.BeginCommand(QStringLiteral("GetEventMaps4Scenario %1").arg(m_scenario), true, 1);

    std::vector<CPendingCommand> ancestors;
    QSet<qint32> visited;
    for (qint32 parent = m_parent; parent > -1;) {
        if (visited.contains(parent) || visited.size() >= kMaxParentChain) {
            AfxMessageBox(AdminString(IDS_PARENT_NOT_RETRIEVED)
                              .arg(QString::number(parent), QStringLiteral("the parent chain loops")));
            return false;
        }
        visited.insert(parent);
        ancestors.push_back(channel.BeginCommand(AdminString(IDS_GETEVENTMAPS4UA).arg(parent), true, 1));
        const CServerReply parentReply = channel.Execute(QStringLiteral("GetUA %1 {}").arg(parent), true, 1);
        const std::optional<QString> parentAnswer = parentReply.Answer();
        if (!parentAnswer) {
            AfxMessageBox(AdminString(IDS_PARENT_NOT_RETRIEVED)
                              .arg(QString::number(parent), ServerRefusal::QuotedReason(parentReply)));
            return false;
        }
        const CTclRead<CUserAgentHeader> header = ReadHeader(*parentAnswer);
        if (!header) {
            AfxMessageBox(AdminString(IDS_PARENT_NOT_RETRIEVED)
                              .arg(QString::number(parent), UnreadableReplyReason(header.Unreadable())));
            return false;
        }
        parent = header->parent;
    }

    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        const CServerReply maps = channel.WaitReply(*it);
        const std::optional<QString> answer = maps.Answer();
        if (!answer) {
            AfxMessageBox(AdminString(IDS_EVENT_MAP_NOT_PROCESSED).arg(ServerRefusal::QuotedReason(maps)));
            return false;
        }
        if (!ParseEventMaps(*answer, splitter))
            return false;
    }
    if (own.IsValid()) {
        const CServerReply maps = channel.WaitReply(own);
        const std::optional<QString> answer = maps.Answer();
        if (!answer) {
            AfxMessageBox(
                AdminString(IDS_LOCAL_EVENT_MAPS_NOT_PROCESSED).arg(ServerRefusal::QuotedReason(maps)));
            return false;
        }
        if (!ParseEventMaps(*answer, splitter))
            return false;
    }
    takeEventMaps();
    return true;
}

// Each event shows its own record, else the inherited one, as two properties.
void CScenarioUserAgent::takeEventMaps()
{
    for (const CEventMapRecord &record : m_eventMaps) {
        const EventMapValues *map = record.ownMap.present         ? &record.ownMap
                                    : record.inheritedMap.present ? &record.inheritedMap
                                                                  : nullptr;
        if (!map)
            continue;
        const QString app = ApplicationName(record);
        const QString param = ParameterName(record);
        m_current.insert(app, map->app);
        m_received.insert(app, map->app);
        m_current.insert(param, map->param);
        m_received.insert(param, map->param);
        if (record.ownScenario) {
            m_listed.insert(app);
            m_listed.insert(param);
        }
    }
}

bool CScenarioUserAgent::ParseEventMaps(const QString &reply, const CTclList &)
{
    // A record that cannot be read leaves its event unknown: nothing of the
    // reply is taken, so no event shows as having no record of its own.
    const CTclRead<QList<CEventMapEntry>> entries = CEventMapEntry::ReadList(reply);
    if (!entries) {
        AfxMessageBox(
            AdminString(IDS_EVENT_MAP_NOT_PROCESSED).arg(UnreadableReplyReason(entries.Unreadable())));
        return false;
    }
    for (const CEventMapEntry &entry : *entries) {
        CEventMapRecord *record = eventById(entry.eventId);
        if (!record)
            continue;
        record->recordNumber = entry.recordNumber;
        EventMapValues *map = &record->inheritedMap;
        if (entry.scenario == m_scenario) {
            map = &record->ownMap;
            record->ownScenario = true;
        }
        map->app = entry.app;
        map->dollar = map->app.startsWith(QLatin1Char('$'));
        map->param = entry.param;
        map->present = true;
    }
    return true;
}

std::optional<QString> CScenarioUserAgent::Fetch(const QString &name, CServerCommandChannel &channel)
{
    if (!name.startsWith(kEventPrefix))
        return CUserAgent::Fetch(name, channel);
    const QStringView event = QStringView(name).mid(kEventPrefix.size());
    for (const CEventMapRecord &record : m_eventMaps) {
        if (!event.startsWith(QLatin1String(record.EventName())))
            continue;
        if (!record.inheritedMap.present)
            return QString();
        return name.endsWith(QLatin1String("_A")) ? record.inheritedMap.app : record.inheritedMap.param;
    }
    return QString();
}

bool CScenarioUserAgent::CreateScenario(CServerCommandChannel &channel)
{
    const QString name = QStringLiteral("MBOX Scenario for %1").arg(m_number);
    const CServerReply created =
        sendChange(channel, QStringLiteral("CreateScenario -1 0 %1").arg(TclWord(name)));
    const std::optional<QString> createdAnswer = created.Answer();
    if (!createdAnswer) {
        AfxMessageBox(AdminString(IDS_SCENARIO_CREATION_REFUSED).arg(ServerRefusal::QuotedReason(created)));
        return false;
    }
    const CTclRead<qint32> scenario = ParseUANumber(*createdAnswer);
    if (!scenario) {
        AfxMessageBox(
            AdminString(IDS_SCENARIO_CREATION_REFUSED).arg(UnreadableReplyReason(scenario.Unreadable())));
        return false;
    }
    const CServerReply assigned =
        sendChange(channel, QStringLiteral("SetUAScenario %1 WITHFORCE %2").arg(m_number).arg(*scenario));
    const std::optional<QString> stamp = assigned.Answer();
    if (!stamp) {
        AfxMessageBox(AdminString(IDS_SCENARIO_UPDATE_REFUSED).arg(ServerRefusal::QuotedReason(assigned)));
        return false;
    }
    TakeChangeStamp(*stamp);
    m_scenario = *scenario;
    return true;
}

int CScenarioUserAgent::CommitEventMaps(CServerCommandChannel &channel, std::optional<CServerReply> &reply,
                                        bool withForce)
{
    try {
        commitScenarioChanges(channel);
    } catch (const Unanswered &unanswered) {
        reply = unanswered.reply;
        return CommitUnanswered;
    }
    return CUserAgent::CommitChanges(reply, channel, withForce);
}

void CScenarioUserAgent::commitScenarioChanges(CServerCommandChannel &channel)
{
    bool scenarioChanged = false;
    for (CEventMapRecord &record : m_eventMaps)
        scenarioChanged |= commitEvent(record, channel) > 0;

    bool scenarioCommitted = true;
    if (scenarioChanged) {
        const CServerReply committed = sendChange(channel, QStringLiteral("CommitScenarioChange"));
        if (!committed.IsAnswered()) {
            AfxMessageBox(
                AdminString(IDS_SCENARIO_COMMIT_REFUSED).arg(ServerRefusal::QuotedReason(committed)));
            scenarioCommitted = false;
        }
    }
    if (scenarioCommitted) {
        commitPendingCreations(channel);
        commitPendingDeletions(channel);
        commitPropertyDeletions(channel);
    }
}

// Sends the command one event needs, if any: 1 when the server took it, 0
// when it refused, -1 when nothing was sent. The event's two properties then
// leave the record, so the property update never carries them.
int CScenarioUserAgent::commitEvent(CEventMapRecord &record, CServerCommandChannel &channel)
{
    const QString appName = ApplicationName(record);
    const QString paramName = ParameterName(record);
    bool edited = m_added.contains(appName);
    QString app;
    QString param;
    bool inherit = false;
    if (edited || m_listed.contains(appName)) {
        app = m_current.value(appName);
        param = m_current.value(paramName);
        inherit = app == QLatin1String(kListedInheritanceMarker);
        if (isMarker(app))
            edited = false;
    }

    QString command;
    if (!edited) {
        if (record.ownMap.present && inherit)
            command = QStringLiteral("DeleteEMRecord %1").arg(NameWord(record.recordNumber));
    } else {
        // The server wants a parameter word that is not empty.
        const QString wireParam = param.isEmpty() ? QStringLiteral(" ") : param;
        if (!record.ownMap.present) {
            if (m_scenario != -1 || CreateScenario(channel))
                command = QStringLiteral("CreateEMRecord %1 %2 %3 %4 %5")
                              .arg(QString::number(m_scenario), QString::number(record.EventId()),
                                   TclWord(app), TclWord(wireParam), QLatin1String(kEditedFlags));
        } else if (app != record.ownMap.app || param != record.ownMap.param) {
            // Compared before the blank stands in for an empty parameter, so
            // an untouched event with an empty parameter is not rewritten.
            command = QStringLiteral("UpdateEMRecord %1 %2 %3 %4 %5 %6")
                          .arg(NameWord(record.recordNumber), QString::number(m_scenario),
                               QString::number(record.EventId()), TclWord(app), TclWord(wireParam),
                               QLatin1String(kEditedFlags));
        }
    }

    int result = -1;
    if (!command.isEmpty()) {
        const CServerReply reply = sendChange(channel, command);
        const std::optional<QString> answer = reply.Answer();
        result = answer ? 1 : 0;
        if (answer)
            rememberAccepted(record, edited, app, param, *answer);
        else
            AfxMessageBox(AdminString(IDS_EVENT_MAP_CHANGE_REFUSED).arg(ServerRefusal::QuotedReason(reply)));
    }
    for (const QString &name : {appName, paramName}) {
        m_current.remove(name);
        m_received.remove(name);
        m_added.remove(name);
    }
    return result;
}

// What the server now holds for the event, so that a save tried again after
// a refused property update neither creates the record a second time nor
// deletes or rewrites it again.
void CScenarioUserAgent::rememberAccepted(CEventMapRecord &record, bool edited, const QString &app,
                                          const QString &param, const QString &answer)
{
    if (!edited) {
        record.ownMap = EventMapValues();
        record.ownScenario = false;
        record.recordNumber.clear();
        return;
    }
    if (!record.ownMap.present) {
        // A created record's number is the reply.
        record.recordNumber = answer.trimmed();
        record.ownScenario = true;
    }
    record.ownMap.present = true;
    record.ownMap.dollar = app.startsWith(QLatin1Char('$'));
    record.ownMap.app = app;
    record.ownMap.param = param;
}

// Each pending notification gets its record; its properties, kept under the
// entry's text until now, move to the new record's number. A refused
// creation drops them, so no property named after the entry reaches the
// server.
void CScenarioUserAgent::commitPendingCreations(CServerCommandChannel &channel)
{
    const QStringList entries = std::exchange(m_pendingCreations, QStringList());
    if (entries.isEmpty())
        return;
    if (m_scenario == -1 && !CreateScenario(channel)) {
        for (const QString &entry : entries)
            RenameNotification(entry, QString());
        return;
    }
    // Many refusals are told in one box.
    QStringList refusals;
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('!'));
        const CTclRead<qint32> eventId = ParseUANumber(parts.size() >= 3 ? parts[1] : QString());
        QString reason = MessageText::Quoted(QStringLiteral("not a notification entry: ") + entry);
        if (eventId) {
            const QString text = parts.mid(2).join(QLatin1Char('!'));
            const CServerReply created =
                sendChange(channel, QStringLiteral("CreateEMRecord %1 %2 %3 {} %4")
                                        .arg(QString::number(m_scenario), QString::number(*eventId),
                                             TclWord(text), QLatin1String(kNotificationFlags)));
            const std::optional<QString> record = created.Answer();
            if (record && ParseUANumber(*record)) {
                RenameNotification(entry, record->trimmed());
                continue;
            }
            reason = ServerRefusal::QuotedReason(created);
        }
        refusals.append(AdminString(IDS_EVENT_MAP_CHANGE_REFUSED).arg(reason));
        RenameNotification(entry, QString());
    }
    AfxMessageBoxFirstOf(refusals);
    commitScenario(channel);
}

void CScenarioUserAgent::commitPendingDeletions(CServerCommandChannel &channel)
{
    const QList<qint32> records = std::exchange(m_pendingDeletions, QList<qint32>());
    if (records.isEmpty())
        return;
    // Many refusals are told in one box.
    QStringList refusals;
    for (const qint32 record : records) {
        const CServerReply answer = sendChange(channel, QStringLiteral("DeleteEMRecord %1").arg(record));
        if (!answer.IsAnswered())
            refusals.append(AdminString(IDS_EVENT_MAP_DELETION_REFUSED).arg(ServerRefusal::QuotedReason(answer)));
    }
    AfxMessageBoxFirstOf(refusals);
    commitScenario(channel);
}

void CScenarioUserAgent::commitPropertyDeletions(CServerCommandChannel &channel)
{
    const QStringList names = std::exchange(m_propertiesToDelete, QStringList());
    if (names.isEmpty())
        return;
    QString command = QStringLiteral("UADeleteProperty %1 WithForce ").arg(m_number);
    for (const QString &name : names)
        command += NameWord(name) + QLatin1Char(' ');
    const CServerReply reply = sendChange(channel, command);
    if (const std::optional<QString> answer = reply.Answer())
        TakeChangeStamp(*answer);
    else
        AfxMessageBox(
            QStringLiteral("Unable to delete properties %1").arg(ServerRefusal::QuotedReason(reply)));
}

void CScenarioUserAgent::commitScenario(CServerCommandChannel &channel)
{
    const CServerReply committed = sendChange(channel, QStringLiteral("CommitScenarioChange"));
    if (!committed.IsAnswered())
        AfxMessageBox(AdminString(IDS_SCENARIO_COMMIT_REFUSED).arg(ServerRefusal::QuotedReason(committed)));
}

void CScenarioUserAgent::AddToFirstList(const QString &entry)
{
    m_pendingCreations.append(entry);
}

void CScenarioUserAgent::AddToSecondList(const QString &name)
{
    m_propertiesToDelete.append(name);
}

void CScenarioUserAgent::RemoveFromList(qint32 recordNumber, const QString &name)
{
    if (recordNumber >= 0) {
        m_pendingDeletions.append(recordNumber);
        return;
    }
    if (m_pendingCreations.removeOne(name))
        RenameNotification(name, QString());
}

QString CScenarioUserAgent::ApplicationName(const CEventMapRecord &record)
{
    return kEventPrefix + QLatin1String(record.EventName()) + QLatin1String("_A");
}

QString CScenarioUserAgent::ParameterName(const CEventMapRecord &record)
{
    return kEventPrefix + QLatin1String(record.EventName()) + QLatin1String("_V");
}

CEventMapRecord *CScenarioUserAgent::eventById(int eventId)
{
    for (CEventMapRecord &record : m_eventMaps) {
        if (record.EventId() == eventId)
            return &record;
    }
    return nullptr;
}
