// The configuration depot; see configdepot.h.
//
// Every command is sent with the session's reply check, which strips the
// command's word that the server puts in front of its answer ("set 101 Day"
// arrives as "101 Day"), so the texts kept are the variables' values alone.
//
// A value is what the server said the variable holds; the server's error for
// a variable that does not exist makes it read as empty; any other error, or
// a reply that cannot be read, leaves the variable unread, and Save never
// writes an unread variable, so what was never seen is never overwritten.
//
// A command that got no answer at all (the link ended, the wait ran out or
// was cancelled) is another matter: the server said nothing, so a load stops
// there instead of showing a configuration it did not read, and a write-back
// stops there and says that what the command carried may or may not be
// stored. A write-back's answer that cannot be read (no list of the names
// it sent, no job id) says no more than none: it is told in the same way,
// never as the server's refusal, which only an error reply is.
#include "admin/config/depot/configdepot.h"

#include "admin/res/adminstrings.h"
#include "admin/res/unreadabletext.h"
#include "admin/session/offinterfacework.h"
#include "admin/session/replytarget.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/session/zltexception.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/tcl/tclrows.h"
#include "admin/tcl/tclword.h"
#include "platform/msgbox/messagesofonekind.h"
#include "platform/msgbox/messagetext.h"
#include "platform/msgbox/msgbox.h"

#include <QDateTime>

#include <utility>

#include <optional>

const std::array<const char *, kGroupVariableCount + 1> kGroupVariableNames = {
    "",
    "pbx_switch_type",
    "pbx_integration_type",
    "pbx_dti_protocol",
    "pbx_support_transfer",
    "pbx_integration_timeout",
    "pbx_integration_patterns",
    "pbx_smdi_integration_patterns",
    "pbx_smdi_port",
    "pbx_smdi_length",
    "pbx_dl_dtwait",
    "pbx_dl_ndtret",
    "pbx_dl_rnaret",
    "pbx_dl_bsyret",
    "pbx_dl_hupret",
    "pbx_dl_connect",
    "pbx_nodialtone",
    "pbx_tmo_dtwait",
    "pbx_flash_delay",
    "pbx_answer_digit",
    "pbx_disconnect_digit",
    "pbx_dl_suffix",
    "pbx_dl_prefix",
    "pbx_dl_init",
    "pbx_dl_stop",
    "pbx_dl_pickup",
    "pbx_glitch",
    "pbx_spike",
    "pbx_dl_lampon",
    "pbx_dl_lampoff",
    "pbx_dl_trunk_prefix",
    "pbx_flashtm",
    "pbx_ip_address",
    "pbx_snmp_community",
};

const std::array<const char *, 7> kPageListNames = {
    "answer_method_list",  "jobq",     "statistical_groups",    "serialports",
    "ivr_hostte_emulator", "holidays", "Scheduled_Action_list",
};
const char kLinePrefix[] = "Line";
const char kPbxList[] = "pbx_list";

namespace {

constexpr char kSetListFormat[] = "set _plist %1\r\nset _vlist \"\"\r\n";
constexpr char kWhileLoop[] = "set i 0\r\n"
                              "while {[catch {set [lindex $_plist $i]} _tempv] == 0} {\r\n"
                              "lappend _vlist $_tempv\r\n"
                              "incr i 1\r\n"
                              "}\r\n";
constexpr char kForeachLoop[] = "foreach i $_plist {\r\n"
                                "catch {set $i} _tempv\r\n"
                                "lappend _vlist $_tempv\r\n"
                                "}\r\n";
constexpr char kReturnList[] = "set _vlist\r\n";
// Every integration group's variables in one exchange: the server lists the
// name and value of each variable of a group that exists, so the reply and
// the server's work follow what the server holds, not how many groups the
// list names (a missing variable reads as empty).
constexpr char kGroupVariablesBatch[] = "set _vlist \"\"\r\n"
                                        "foreach i [info vars *_pbx_*] {\r\n"
                                        "if {[catch {set $i} _tempv] == 0} {\r\n"
                                        "lappend _vlist $i $_tempv\r\n"
                                        "}\r\n"
                                        "}\r\n"
                                        "set _vlist\r\n";
// Every job's next run in one exchange, each as "NextScheduledTcl ID" would
// answer it.
constexpr char kNextRunCommand[] = "NextScheduledTcl";
constexpr char kNextRunsLoop[] = "foreach i $_plist {\r\n"
                                 "catch {NextScheduledTcl $i} _tempv\r\n"
                                 "lappend _vlist $_tempv\r\n"
                                 "}\r\n";
constexpr char kPromptFiles[] = "sys_prompt_files";
constexpr char kLanguageTable[] = "sys_language_table";
constexpr char kDefaultJobDays[] = "0101010101010101";
constexpr char kNoJobScheduled[] = "No job scheduled";
constexpr char kCosProperty[] = "COS";

// "{a b c}": the names as one Tcl list word; plain names go bare, as the
// server has always seen them.
QString nameList(const QStringList &names)
{
    QStringList words;
    words.reserve(names.size());
    for (const QString &name : names)
        words.append(TclBareWord(name));
    return u'{' + words.join(u' ') + u'}';
}

// A command of a load or a write-back that got no answer, or, for a
// write-back, none it can read; what it carried may or may not have reached
// the server.
class NoAnswer : public CZltException {
public:
    NoAnswer(const QString &reason, const QStringList &carried) : CZltException(reason), m_carried(carried) {}
    const QStringList &Carried() const { return m_carried; }

private:
    QStringList m_carried;
};

// A list the load read, split off the interface thread: a large or hostile
// site answers with megabytes. Throws NoAnswer when the wait was cancelled.
CTclRead<QStringList> splitLoaded(const QString &reply, const QString &what)
{
    std::optional<CTclRead<QStringList>> split = COffInterfaceWork::Run<CTclRead<QStringList>>(
        QStringLiteral("Reading the %1\u2026").arg(what), [reply] { return CTclList().SplitList(reply); });
    if (!split)
        throw NoAnswer(QStringLiteral("The %1 were not read: the wait was cancelled.").arg(what), {});
    return std::move(*split);
}

// What a write-back says when the server's answer to it cannot be read.
constexpr char kUnconfirmedUpdate[] = "The update of the configuration could not be confirmed";

NoAnswer unreadableAnswer(const QString &reply, const QStringList &carried)
{
    return NoAnswer(UnreadableReplyMessage(QLatin1String(kUnconfirmedUpdate), reply), carried);
}

QString unknownOutcomeMessage(const NoAnswer &failure)
{
    return UnansweredReply::NotKnownWhether(
               failure.text(),
               QStringLiteral("these were stored: %1").arg(failure.Carried().join(QStringLiteral(", ")))) +
           QStringLiteral("\nNothing after them was sent.");
}

// What the server said of an update, already quoted within the bounds.
QString configurationError(const QString &quoted)
{
    return QStringLiteral("Server reported error while updating configuration '%1'.").arg(quoted);
}

// The server's reason for refusing an update, or the names its answer
// gave; never the refusal's own text as if it were an answer.
QString configurationError(const CServerReply &reply)
{
    return configurationError(ServerRefusal::QuotedReason(reply));
}

QString scheduleError(const CServerReply &reply)
{
    return QStringLiteral("ScheduleTcl failed  '%1'.").arg(ServerRefusal::QuotedReason(reply));
}

// What the Next run field says of a job's run: the server's answer, or why
// there is none; a refusal is never shown as if it were the run.
QString nextRunText(const CServerReply &reply)
{
    if (const std::optional<QString> answer = reply.Answer())
        return *answer;
    if (reply.IsUnanswered())
        return UnansweredReply::ReadFailure(QStringLiteral("Not read"), reply);
    return QStringLiteral("Not read. %1").arg(ServerRefusal::ReasonLine(reply));
}

// The names the batch's answer says were refused, when it is a list of
// names the batch sent; it cannot be read as such when it is garbage, a
// truncated list, or holds a word that is no name sent.
CTclRead<QStringList> refusalsIn(const QString &reply, const QStringList &sent)
{
    CTclRead<QStringList> named = CTclList().SplitList(reply);
    if (!named)
        return named;
    const QSet<QString> sentNames(sent.cbegin(), sent.cend());
    for (const QString &name : std::as_const(*named))
        if (!sentNames.contains(name))
            return CUnreadable(reply, TclFault::NotExpected(QStringLiteral("a list of the names sent")));
    return named;
}

// The refusals of the batch's answer, read off the interface thread: a site
// of many thousand groups may be answered with megabytes of names. Throws
// NoAnswer when the answer cannot be read, or its reading was cancelled.
QStringList batchRefusals(const QString &reply, const QStringList &sent)
{
    const std::optional<CTclRead<QStringList>> read =
        COffInterfaceWork::Run<CTclRead<QStringList>>(QStringLiteral("Reading the server's answer\u2026"),
                                                      [reply, sent] { return refusalsIn(reply, sent); });
    if (!read)
        throw NoAnswer(QStringLiteral("The server's answer was not read: the wait was cancelled."), sent);
    if (!*read)
        throw unreadableAnswer(reply, sent);
    return **read;
}

// Runs `step`, a write-back step that collects its refusals, then `tell`,
// which tells them, also when the step ends for want of an answer: what
// the server refused before that is told first.
template <class Step, class Tell> void thenTelling(Step step, Tell tell)
{
    try {
        step();
    } catch (const NoAnswer &) {
        tell();
        throw;
    }
    tell();
}

QString namesOrNone(const QStringList &names)
{
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

// Beside the server's refusal, what of the batch it holds now: the
// administrator decides knowing which changes took effect.
QString batchRefusalMessage(const CServerReply &reply, const QStringList &stored, const QStringList &refused)
{
    return configurationError(reply) +
           QStringLiteral("\n\nNot stored: %1.\nStored: %2.\n\nWhat was not stored stays in the window: "
                          "correct it or write it again.")
               .arg(namesOrNone(refused), namesOrNone(stored));
}

QString removalRefusalMessage(const QStringList &refused)
{
    return configurationError(MessageText::Quoted(refused.join(u' '))) +
           QStringLiteral("\n\nThese variables of deleted Telephone System Integration Groups were not "
                          "removed: %1.\nThe next update removes them again.")
               .arg(refused.join(QStringLiteral(", ")));
}

} // namespace

CConfigDepot::CConfigDepot() = default;

CConfigDepot::~CConfigDepot()
{
    COffInterfaceWork::Release(std::move(m_groups));
    COffInterfaceWork::Release(std::move(m_read));
    COffInterfaceWork::Release(std::move(m_readGroups));
    COffInterfaceWork::Release(std::move(m_loadedGroupNames));
    COffInterfaceWork::Release(std::move(m_jobs));
}

void CConfigDepot::SetApplicationLists(const QStringList &t1Protocols, const QString &cosTypeValue)
{
    m_t1ProtocolNames = t1Protocols;
    m_cosTypeValue = cosTypeValue;
}

QString CConfigDepot::LineName(int port)
{
    return QString::fromLatin1(kLinePrefix) + QString::number(port);
}

QString CConfigDepot::GroupVariableName(const QString &group, int index)
{
    return group + u'_' + QLatin1String(kGroupVariableNames[size_t(index)]);
}

bool CConfigDepot::IsMissingVariableError(const QString &text, const QString &name)
{
    const QString error = QStringLiteral("can't read \"%1\": no such variable").arg(name);
    return text == error || (IsErrorReply(text) && text.endsWith(u' ' + error));
}

CServerReply CConfigDepot::execute(const QString &command)
{
    return m_channel->Execute(command, true, 1);
}

CServerReply CConfigDepot::executeAnswered(const QString &command, const QStringList &carried)
{
    CPendingCommand pending = m_channel->BeginCommand(command, true, 1);
    try {
        CServerReply reply = m_channel->WaitReply(pending);
        if (const QString reason = UnansweredReply::ReasonOf(reply); !reason.isEmpty())
            throw NoAnswer(reason, carried);
        return reply;
    } catch (const NoAnswer &) {
        throw;
    } catch (const CZltException &failure) {
        throw NoAnswer(QStringLiteral("The wait for an answer ended: %1").arg(failure.text()), carried);
    }
}

// The commands of one step, each waiting for its reply before the next goes:
// sent back to back without waiting, small frames meet the link's delayed
// acknowledgements and every step waits tens of milliseconds instead.
QList<CServerReply> CConfigDepot::executeAllAnswered(const QStringList &commands, const QStringList &carried)
{
    QList<CServerReply> replies;
    replies.reserve(commands.size());
    for (qsizetype i = 0; i < commands.size(); ++i)
        replies.append(executeAnswered(commands[i], {carried[i]}));
    return replies;
}

void CConfigDepot::noteUnread(const QString &name)
{
    // Held as empty, as the page shows it; a change is then noticed and
    // reported instead of written.
    m_read.insert(name, QString());
    m_unread.insert(name);
}

// --- loading -------------------------------------------------------------------

void CConfigDepot::Load(const LoadProgress &progress)
{
    m_read.clear();
    m_unread.clear();
    COffInterfaceWork::Release(std::exchange(m_readGroups, {}));
    COffInterfaceWork::Release(std::exchange(m_loadedGroupNames, {}));
    m_groupsRemoved.clear();
    m_groupsReadable = true;
    const auto step = [&progress](const char *what) {
        if (progress)
            progress(QLatin1String(what));
    };
    try {
        step("voice ports");
        takeVoicePortLines(executeAnswered(voicePortBatch()));
        step("telephone system integration");
        takeGroupList(executeAnswered(fetchText(QLatin1String(kPbxList))));
        loadGroups();
        step("answer methods, port groups, serial ports, IVR hosts, holidays and scheduled actions");
        takePageLists(executeAnswered(pageListBatch()));
        step("scheduled actions");
        loadJobs();
        m_t1Protocols = m_t1ProtocolNames.join(u'\t');
        step("serial ports");
        takeSerialPorts(executeAnswered(QStringLiteral("get_serial_ports")));
        step("languages");
        m_promptFiles.clear();
        takeVariable(QLatin1String(kPromptFiles), executeAnswered(fetchText(QLatin1String(kPromptFiles))),
                     m_promptFiles);
        m_languageTable.clear();
        takeVariable(QLatin1String(kLanguageTable), executeAnswered(fetchText(QLatin1String(kLanguageTable))),
                     m_languageTable);
    } catch (const NoAnswer &failure) {
        throw CZltException(
            QStringLiteral("The configuration could not be read from the server.\n%1").arg(failure.text()));
    }
}

QString CConfigDepot::fetchText(const QString &name)
{
    return QStringLiteral("set %1\r\n").arg(TclBareWord(name));
}

bool CConfigDepot::FetchVariable(const QString &name, QString &value)
{
    return takeVariable(name, execute(fetchText(name)), value);
}

bool CConfigDepot::takeVariable(const QString &name, const CServerReply &reply, QString &value)
{
    if (const std::optional<QString> refusal = reply.Refusal();
        refusal && IsMissingVariableError(*refusal, name)) {
        noteRead(name, QString());
        return false;
    }
    const std::optional<QString> answer = reply.Answer();
    if (!answer) {
        noteUnread(name);
        return false;
    }
    noteRead(name, *answer);
    value = *answer;
    return true;
}

QString CConfigDepot::voicePortBatch()
{
    QStringList names;
    for (int n = 1; n <= kVoicePortLines; ++n)
        names.append(LineName(n));
    return QString::fromLatin1(kSetListFormat).arg(nameList(names)) + QLatin1String(kWhileLoop) +
           QLatin1String(kReturnList);
}

QString CConfigDepot::readBatch(const QStringList &names)
{
    return QString::fromLatin1(kSetListFormat).arg(nameList(names)) + QLatin1String(kForeachLoop) +
           QLatin1String(kReturnList);
}

QString CConfigDepot::pageListBatch()
{
    QStringList names;
    for (const char *name : kPageListNames)
        names.append(QLatin1String(name));
    return readBatch(names);
}

void CConfigDepot::takeVoicePortLines(const CServerReply &reply)
{
    m_voicePortLines.clear();
    m_voicePortCount = 0;
    m_unusableVoicePortReply.clear();
    const auto unread = [this] {
        for (int n = 1; n <= kVoicePortLines; ++n)
            noteUnread(LineName(n));
    };
    const std::optional<QString> answer = reply.Answer();
    if (!answer)
        return unread();
    // The batch stops at the last line: more elements are not the lines,
    // and the first of them would be taken for ports. A reply that is no
    // list holds no line that could be told from the others.
    const CTclRead<QStringList> lines = splitLoaded(*answer, QStringLiteral("voice port lines"));
    if (!lines || lines->size() > kVoicePortLines) {
        m_unusableVoicePortReply = *answer;
        return unread();
    }
    m_voicePortLines = *lines;
    m_voicePortCount = int(m_voicePortLines.size());
    for (int n = 1; n <= m_voicePortCount; ++n)
        noteRead(LineName(n), m_voicePortLines[n - 1]);
}

void CConfigDepot::takeGroupList(const CServerReply &reply)
{
    m_groupCount = 0;
    m_groups.clear();
    m_groupList.clear();
    m_deletedGroups.clear();
    // A list that is no Tcl list names no group: the integration page says
    // so and writes nothing of it, so the groups it names stay.
    takeVariable(QLatin1String(kPbxList), reply, m_groupList);
}

namespace {

// The groups' names and records, whether their variables could be read,
// and what was read of each group that holds any.
struct GroupsTaken {
    QStringList names;
    QList<ConfigGroupRecord> groups;
    bool readable = false;
    QHash<QString, ConfigGroupRead> read;
};

// The index of each variable by its name.
const QHash<QString, int> &variableIndexes()
{
    static const QHash<QString, int> indexes = [] {
        QHash<QString, int> made;
        for (int k = 1; k <= kGroupVariableCount; ++k)
            made.insert(QLatin1String(kGroupVariableNames[size_t(k)]), k);
        return made;
    }();
    return indexes;
}

// The batch lists only the variables that exist: far fewer groups than a
// long list names, so they are gathered first and each name of the list is
// then looked up once, instead of every name of the list being held for
// the variables to find their groups.
QHash<QString, ConfigGroupRead> listedGroups(const CTclElements &pairs)
{
    QHash<QString, ConfigGroupRead> listed;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        // NAME is GROUP_VARIABLE, and every variable's name begins "pbx_"
        // and holds no "_pbx_": the last "_pbx_" parts the group from the
        // variable.
        const QString name = pairs.text(i);
        const qsizetype cut = name.lastIndexOf(QLatin1String("_pbx_"));
        if (cut < 0)
            continue;
        const auto variable = variableIndexes().constFind(QStringView(name).sliced(cut + 1).toString());
        if (variable == variableIndexes().cend())
            continue;
        ConfigGroupRead &group = listed[name.first(cut)];
        // A name listed twice keeps its last value.
        group.values[size_t(*variable)] = pairs.text(i + 1);
        group.held |= quint64(1) << *variable;
    }
    return listed;
}

GroupsTaken takeGroups(const QString &groupList, const CServerReply &reply)
{
    GroupsTaken taken;
    // A list that is no Tcl list names no group: the integration page says
    // it cannot be read.
    if (const CTclRead<QStringList> names = CTclList().SplitList(groupList))
        taken.names = *names;
    // A reply that cannot be read (no list of names and values) leaves
    // every group unread; its elements are names and values by turns.
    QHash<QString, ConfigGroupRead> listed;
    if (const std::optional<QString> answer = reply.Answer()) {
        const CTclRead<CTclElements> pairs = CTclList().Split(answer->toUtf8());
        taken.readable = pairs && pairs->size() % 2 == 0;
        if (taken.readable)
            listed = listedGroups(*pairs);
    }
    taken.groups.reserve(taken.names.size());
    for (const QString &group : std::as_const(taken.names)) {
        const auto found = listed.constFind(group);
        // A name the list repeats shares its values until one is edited.
        taken.groups.append(found == listed.cend() ? ConfigGroupRecord() : found->values);
        taken.groups.last()[0] = group;
        // Only the groups the list names are read.
        if (found != listed.cend())
            taken.read.insert(group, *found);
    }
    return taken;
}

} // namespace

void CConfigDepot::loadGroups()
{
    // No list, no groups: nothing to ask.
    if (m_groupList.trimmed().isEmpty())
        return;
    const CServerReply reply = executeAnswered(QLatin1String(kGroupVariablesBatch));
    std::optional<GroupsTaken> taken = COffInterfaceWork::Run<GroupsTaken>(
        QStringLiteral("Reading the Telephone System Integration Groups\u2026"),
        [groupList = m_groupList, reply] { return takeGroups(groupList, reply); });
    if (!taken)
        throw NoAnswer(QStringLiteral("The groups were not read: the wait was cancelled."), {});
    m_groups = std::move(taken->groups);
    m_groupCount = int(m_groups.size());
    m_groupsReadable = taken->readable;
    m_readGroups = std::move(taken->read);
    m_loadedGroupNames = std::move(taken->names);
}

QString *CConfigDepot::pageListField(int index)
{
    QString *fields[] = {&m_answerMethods,        &m_notificationGroups, &m_statisticalGroups,
                         &m_serialPortAssignment, &m_ivrHosts,           &m_holidays,
                         &m_scheduledActions};
    return fields[index];
}

void CConfigDepot::takePageLists(const CServerReply &reply)
{
    // The reply holds every page's list: megabytes on a site of many
    // thousand methods, hosts or groups. A reply that is no list (the batch
    // builds one) leaves every list unread, so none of them is written.
    QStringList values;
    if (const std::optional<QString> answer = reply.Answer()) {
        if (CTclRead<QStringList> read =
                splitLoaded(*answer, QStringLiteral("lists of the configuration pages")))
            values = std::move(*read);
    }
    for (int i = 0; i < int(kPageListNames.size()); ++i) {
        const QString name = QLatin1String(kPageListNames[size_t(i)]);
        QString &field = *pageListField(i);
        field.clear();
        if (i >= values.size())
            noteUnread(name);
        else if (IsMissingVariableError(values[i], name))
            noteRead(name, QString());
        else {
            field = values[i];
            noteRead(name, field);
        }
    }
}

namespace {

// The jobs of the scheduled-actions text, and which of them are scheduled
// (their next runs are asked); a text without jobs gives one default job.
struct JobsTaken {
    QList<CConfigJob> jobs;
    QList<int> scheduled;
    // The ids of the scheduled jobs, in order.
    QStringList ids;
    // The batch that asks their next runs: as long as the list, so made
    // with it off the interface thread.
    QString nextRunsBatch;
    int count = 0;
};

JobsTaken takeJobs(const QString &scheduledActions)
{
    JobsTaken taken;
    // A list that is no Tcl list gives no job, not even the new one an
    // empty list offers: the Scheduler page says it cannot be read.
    const CTclRead<QStringList> listed = CTclList().SplitList(scheduledActions);
    if (!listed)
        return taken;
    const QStringList &entries = *listed;
    taken.count = int(entries.size());
    if (entries.isEmpty()) {
        CConfigJob job;
        job.schedule =
            QLatin1String(kDefaultJobDays) + QString::number(QDateTime::currentSecsSinceEpoch(), 16);
        job.nextRun = QLatin1String(kNoJobScheduled);
        taken.jobs.append(job);
        taken.count = 1;
        return taken;
    }
    taken.jobs.reserve(entries.size());
    for (qsizetype k = 0; k < entries.size(); ++k) {
        // Id, action and schedule: an entry without them is no job.
        const CTclRead<QStringList> fields = CTclList().SplitRecord(entries.at(k), 3);
        CConfigJob job;
        if (!fields) {
            job.unreadableEntry = fields.Unreadable().In(TclEntryName(k));
        } else {
            job.id = fields->at(0);
            job.action = fields->at(1);
            job.schedule = fields->at(2);
            taken.scheduled.append(int(taken.jobs.size()));
            taken.ids.append(job.id);
        }
        taken.jobs.append(job);
    }
    return taken;
}

// The next runs of the scheduled jobs, from the reply of their batch.
QList<CConfigJob> withNextRuns(QList<CConfigJob> jobs, const QList<int> &scheduled, const CServerReply &reply)
{
    // A refused or unreadable batch leaves each job its reason as its next
    // run; what the server said of a run is shown, a refusal by its reason.
    const std::optional<QString> answer = reply.Answer();
    const CTclRead<QStringList> runs =
        answer ? CTclList().SplitList(*answer) : CTclRead<QStringList>(CUnreadable(reply.ServerText(), {}));
    const QByteArray word(kNextRunCommand);
    for (qsizetype i = 0; i < scheduled.size(); ++i) {
        QString &nextRun = jobs[scheduled[i]].nextRun;
        if (!answer)
            nextRun = nextRunText(reply);
        else if (!runs)
            nextRun = UnreadableCellText(*answer);
        else if (i < runs->size())
            nextRun = nextRunText(CReplyTarget::ReplyResult(word, runs->at(i).toUtf8()));
    }
    return jobs;
}

} // namespace

QString CConfigDepot::nextScheduledText(const QString &id)
{
    return QStringLiteral("NextScheduledTcl ") + TclBareWord(id);
}

QString CConfigDepot::nextRunsBatch(const QStringList &ids)
{
    return QString::fromLatin1(kSetListFormat).arg(nameList(ids)) + QLatin1String(kNextRunsLoop) +
           QLatin1String(kReturnList);
}

void CConfigDepot::loadJobs()
{
    // A site may keep many thousand jobs: their texts are taken apart off
    // the interface thread.
    std::optional<JobsTaken> taken = COffInterfaceWork::Run<JobsTaken>(
        QStringLiteral("Reading the scheduled actions\u2026"), [text = m_scheduledActions] {
            JobsTaken jobs = takeJobs(text);
            if (!jobs.scheduled.isEmpty())
                jobs.nextRunsBatch = nextRunsBatch(jobs.ids);
            return jobs;
        });
    if (!taken)
        throw NoAnswer(QStringLiteral("The scheduled actions were not read: the wait was cancelled."), {});
    m_jobCount = taken->count;
    COffInterfaceWork::Release(std::exchange(m_jobs, taken->jobs));
    if (taken->scheduled.isEmpty())
        return;
    const CServerReply reply = executeAnswered(taken->nextRunsBatch);
    std::optional<QList<CConfigJob>> runs = COffInterfaceWork::Run<QList<CConfigJob>>(
        QStringLiteral("Reading the scheduled actions\u2026"),
        [jobs = std::move(taken->jobs), scheduled = taken->scheduled, reply] {
            return withNextRuns(jobs, scheduled, reply);
        });
    if (!runs)
        throw NoAnswer(QStringLiteral("The scheduled actions were not read: the wait was cancelled."), {});
    COffInterfaceWork::Release(std::exchange(m_jobs, std::move(*runs)));
}

void CConfigDepot::ReloadJobs()
{
    m_scheduledActions.clear();
    const QString name = QLatin1String(kPageListNames.back());
    try {
        takeVariable(name, executeAnswered(fetchText(name)), m_scheduledActions);
        loadJobs();
    } catch (const NoAnswer &failure) {
        throw CZltException(QStringLiteral("The scheduled actions could not be read from the server.\n%1")
                                .arg(failure.text()));
    }
}

void CConfigDepot::GetNextScheduledJob(QString &text, const QString &id)
{
    text = nextRunText(execute(nextScheduledText(id)));
}

void CConfigDepot::takeSerialPorts(const CServerReply &reply)
{
    // A refusal is no machine without serial ports.
    if (reply.IsRefused()) {
        ServerRefusal::Tell(QStringLiteral("The serial ports could not be listed"), reply);
        return;
    }
    const std::optional<QString> answer = reply.Answer();
    if (!answer)
        return;
    const CTclRead<QStringList> names = splitLoaded(*answer, QStringLiteral("serial ports"));
    if (!names) {
        AfxMessageBox(UnreadableReplyMessage(QStringLiteral("The serial ports could not be listed"), *answer),
                      MB_OK);
        return;
    }
    m_serialPortCount = int(names->size());
    m_serialPortNames.append(*names);
}

void CConfigDepot::ReloadCosAndUaLists()
{
    m_cosList.clear();
    QList<CServerReply> replies;
    try {
        replies = executeAllAnswered(
            {AdminString(IDS_GET_UA_LIST_OWN_COS).arg(QLatin1String(kCosProperty), TclWord(m_cosTypeValue)),
             QStringLiteral("GetUAList -sort\r\n")},
            {QString(), QString()});
    } catch (const NoAnswer &failure) {
        throw CZltException(
            QStringLiteral("The classes of service and user agents could not be read from the server.\n%1")
                .arg(failure.text()));
    }
    const std::optional<QString> cos = replies[0].Answer();
    if (!cos) {
        AfxMessageBox(QStringLiteral("Server reported error while updating COS list '%1'.")
                          .arg(ServerRefusal::QuotedReason(replies[0])),
                      MB_OK);
    } else if (!CTclList().Split(cos->toUtf8())) {
        AfxMessageBox(
            UnreadableReplyMessage(QStringLiteral("The classes of service could not be listed"), *cos),
            MB_OK);
    } else {
        m_cosList = *cos;
    }

    QString agents;
    if (const std::optional<QString> listed = replies[1].Answer())
        agents = *listed;
    else
        AfxMessageBox(QStringLiteral("Server reported error while updating user agent list '%1'.")
                          .arg(ServerRefusal::QuotedReason(replies[1])),
                      MB_OK);
    m_uaRanges.clear();
    // What cannot be read lists no user agent; the others are listed.
    const QString failed = QStringLiteral("The user agents could not be listed");
    const CTclRead<CTclRows<qint64>> read =
        ReadTclRows<qint64>(agents, [](const QString &element, qsizetype) { return ReadTclNumber(element); });
    if (!read)
        AfxMessageBox(UnreadableReplyMessage(failed, read.Unreadable()), MB_OK);
    else if (!read->IsWhole())
        AfxMessageBox(UnreadableEntriesMessage(failed, read->unreadable), MB_OK);
    const QList<qint64> numbers = read ? read->rows : QList<qint64>();
    bool open = false;
    QPair<qint64, qint64> run;
    for (const qint64 number : numbers) {
        if (open && number == run.second + 1) {
            run.second = number;
            continue;
        }
        if (open)
            m_uaRanges.append(run);
        run = {number, number};
        open = true;
    }
    if (open)
        m_uaRanges.append(run);
}

// --- writing back --------------------------------------------------------------

QString CConfigDepot::FormatCheckedSet(const QString &name, const QString &value)
{
    const QString word = TclBareWord(name);
    return QStringLiteral("if {[catch {ConfigSetString %1 %2 1}]} {\r\nlappend _rlist %1\r\n}\r\n")
        .arg(word, TclWord(value));
}

QString CConfigDepot::setText(const QString &name, const QString &value)
{
    return QStringLiteral("ConfigSetString %1 %2 1\r\n").arg(TclBareWord(name), TclWord(value));
}

QString CConfigDepot::removeText(const QString &name)
{
    return QStringLiteral("ConfigRemoveVar %1 1\r\n").arg(TclBareWord(name));
}

bool CConfigDepot::SetVariable(const QString &name, const QString &value)
{
    return execute(setText(name, value)).IsAnswered();
}

bool CConfigDepot::RemoveVariable(const QString &name)
{
    return execute(removeText(name)).IsAnswered();
}

bool CConfigDepot::differs(const QString &name, const QString &value) const
{
    const auto read = m_read.constFind(name);
    return read == m_read.cend() || *read != value;
}

void CConfigDepot::addSent(ChangedVariables &changed, const QString &name, const QString &value)
{
    changed.batch += FormatCheckedSet(name, value);
    changed.sent.append(name);
    changed.values.insert(name, value);
}

void CConfigDepot::addChanged(ChangedVariables &changed, const QString &name, const QString &value) const
{
    if (!differs(name, value))
        return;
    if (m_unread.contains(name))
        changed.unread.append(name);
    else
        addSent(changed, name, value);
}

QSet<QString> CConfigDepot::loadedGroups() const
{
    QSet<QString> loaded;
    loaded.reserve(m_loadedGroupNames.size());
    for (const QString &group : m_loadedGroupNames)
        if (!m_groupsRemoved.contains(group))
            loaded.insert(group);
    return loaded;
}

void CConfigDepot::addChangedGroupVariables(ChangedVariables &changed, const ConfigGroupRecord &group,
                                            bool loaded) const
{
    static const ConfigGroupRead nothingRead;
    const auto found = m_readGroups.constFind(group[0]);
    const ConfigGroupRead &read = found == m_readGroups.cend() ? nothingRead : *found;
    for (int k = 1; k <= kGroupVariableCount; ++k) {
        const QString &value = group[size_t(k)];
        // A loaded group's variable that was not read did not exist: empty.
        const bool same = read.Holds(k) ? read.values[size_t(k)] == value : loaded && value.isEmpty();
        if (same)
            continue;
        const QString name = GroupVariableName(group[0], k);
        if (loaded && !m_groupsReadable) {
            changed.unread.append(name);
            continue;
        }
        addSent(changed, name, value);
        changed.groupVariables.insert(name, {group[0], k});
    }
}

CConfigDepot::ChangedVariables CConfigDepot::changedVariables() const
{
    ChangedVariables changed;
    changed.batch = QStringLiteral("set _rlist \"\"\r\n");
    for (int n = 1; n <= m_voicePortCount && n <= m_voicePortLines.size(); ++n)
        addChanged(changed, LineName(n), m_voicePortLines[n - 1]);
    const QSet<QString> loaded = loadedGroups();
    for (const ConfigGroupRecord &group : std::as_const(m_groups))
        addChangedGroupVariables(changed, group, loaded.contains(group[0]));
    addChanged(changed, QLatin1String(kPbxList), m_groupList);
    for (int i = 0; i + 1 < int(kPageListNames.size()); ++i)
        addChanged(changed, QLatin1String(kPageListNames[size_t(i)]), pageListText(i));
    return changed;
}

void CConfigDepot::noteGroupVariable(const QString &group, int index, const std::optional<QString> &value)
{
    if (value) {
        ConfigGroupRead &read = m_readGroups[group];
        read.values[size_t(index)] = *value;
        read.held |= quint64(1) << index;
        return;
    }
    // Gone from the server: a group added again writes all of it.
    m_groupsRemoved.insert(group);
    const auto found = m_readGroups.find(group);
    if (found == m_readGroups.end())
        return;
    found->held &= ~(quint64(1) << index);
    if (found->held == 0)
        m_readGroups.erase(found);
}

CConfigDepot::SaveResult CConfigDepot::Save()
{
    // A site of many thousand groups has hundreds of thousands of variables
    // to compare with what was read: that is done off the interface thread,
    // on a copy (the containers share their data). Everything the
    // write-back works out is made in this one step, before any command
    // goes: a cancelled wait for it leaves the server as it was, never
    // half written.
    std::optional<SavePlan> plan = COffInterfaceWork::Run<SavePlan>(
        QStringLiteral("Preparing the configuration for the server\u2026"),
        [depot = *this] { return depot.savePlan(); });
    if (!plan)
        throw CZltException(
            QStringLiteral("The configuration was not written: the wait was cancelled. Your changes are kept."));
    const ChangedVariables &changed = plan->changed;
    SaveResult result;
    result.unread = changed.unread;
    try {
        if (!changed.sent.isEmpty())
            sendBatch(changed, result);
        removeDeletedGroups(*plan, result);
        saveJobs(result);
        saveLanguages(result);
    } catch (const NoAnswer &failure) {
        result.unknown = failure.Carried();
        AfxMessageBox(unknownOutcomeMessage(failure), MB_OK);
    }
    if (!result.unread.isEmpty())
        AfxMessageBox(QStringLiteral("These configuration variables could not be read from the server, so "
                                     "your changes to them were not written: %1.")
                          .arg(result.unread.join(QStringLiteral(", "))),
                      MB_OK);
    return result;
}

void CConfigDepot::sendBatch(const ChangedVariables &changed, SaveResult &result)
{
    const QStringList &sent = changed.sent;
    const CServerReply reply = executeAnswered(changed.batch + QStringLiteral("set _rlist\r\n"), sent);
    // The server's refusal refuses the whole batch; an answer that is no
    // list of names sent says nothing of what was stored.
    const std::optional<QString> answer = reply.Answer();
    const QStringList refused = answer ? batchRefusals(*answer, sent) : sent;
    const QSet<QString> refusedNames(refused.cbegin(), refused.cend());
    for (const QString &name : sent) {
        if (refusedNames.contains(name))
            continue;
        const QString value = changed.values.value(name);
        if (const auto variable = changed.groupVariables.constFind(name);
            variable != changed.groupVariables.cend())
            noteGroupVariable(variable->first, variable->second, value);
        else
            m_read.insert(name, value);
        result.stored.append(name);
    }
    if (!refused.isEmpty())
        AfxMessageBox(batchRefusalMessage(reply, result.stored, refused), MB_OK);
    result.refused = refused;
}

CConfigDepot::SavePlan CConfigDepot::savePlan() const
{
    SavePlan plan;
    plan.changed = changedVariables();
    if (m_deletedGroups.isEmpty())
        return plan;
    QSet<QString> held;
    held.reserve(m_groups.size());
    for (const ConfigGroupRecord &record : m_groups)
        held.insert(record[0]);
    plan.ifListStored = sortedDeletedGroups(held, m_groupList);
    plan.ifListKept = sortedDeletedGroups(held, m_read.value(QLatin1String(kPbxList)));
    return plan;
}

CConfigDepot::DeletedGroups CConfigDepot::sortedDeletedGroups(const QSet<QString> &held,
                                                              const QString &groupList) const
{
    // While the server's list cannot be read, every deleted group waits.
    const CTclRead<QSet<QString>> listed = CTclList().SplitListToKeys(groupList);
    DeletedGroups sorted;
    for (const QString &group : m_deletedGroups) {
        // A group added again under the same name keeps its variables.
        if (held.contains(group))
            continue;
        (!listed || listed->contains(group) ? sorted.waiting : sorted.removing).append(group);
    }
    return sorted;
}

QStringList CConfigDepot::groupsToRemove(const SavePlan &plan)
{
    // A group goes once the list the server holds no longer names it, so
    // that list never names a group whose variables are gone: the list
    // written when the batch stored it, else the one read.
    const bool listStored = m_read.value(QLatin1String(kPbxList)) == m_groupList;
    const DeletedGroups &sorted = listStored ? plan.ifListStored : plan.ifListKept;
    m_deletedGroups = sorted.waiting;
    return sorted.removing;
}

void CConfigDepot::removeDeletedGroups(const SavePlan &plan, SaveResult &result)
{
    const QStringList groups = groupsToRemove(plan);
    QStringList names;
    QStringList commands;
    for (const QString &group : groups) {
        for (int k = 1; k <= kGroupVariableCount; ++k) {
            names.append(GroupVariableName(group, k));
            commands.append(removeText(names.last()));
        }
    }
    QList<CServerReply> replies;
    try {
        replies = executeAllAnswered(commands, names);
    } catch (const NoAnswer &) {
        // Whatever of them the server removed, removing again does no harm.
        m_deletedGroups.append(groups);
        throw;
    }
    QStringList refused;
    for (int g = 0; g < groups.size(); ++g) {
        bool removed = true;
        for (int k = 0; k < kGroupVariableCount; ++k) {
            const int i = g * kGroupVariableCount + k;
            if (replies[i].IsAnswered()) {
                noteGroupVariable(groups[g], k + 1, std::nullopt);
            } else {
                refused.append(names[i]);
                removed = false;
            }
        }
        // Removed again by the next Save.
        if (!removed)
            m_deletedGroups.append(groups[g]);
    }
    if (!refused.isEmpty()) {
        AfxMessageBox(removalRefusalMessage(refused), MB_OK);
        result.refused.append(refused);
    }
}

void CConfigDepot::saveJobs(SaveResult &result)
{
    // Removals first, all together; then the jobs to schedule again, all
    // together, leaving out each job whose removal failed: scheduling it
    // again would run it twice. Each answer is taken as it comes, so that
    // one that does not come leaves what went before it known. A site of
    // many jobs gets one box for each kind of refusal, not one a job.
    QSet<int> failed;
    QStringList refusals;
    const auto tellRefusals = [&refusals] { AfxMessageBoxFirstOf(std::exchange(refusals, {}), MB_OK); };
    thenTelling(
        [&] {
            for (int j = 0; j < m_jobs.size(); ++j) {
                const CConfigJob &job = std::as_const(m_jobs)[j];
                if (job.state == CConfigJob::Unchanged || job.id.isEmpty())
                    continue;
                const CServerReply reply =
                    executeAnswered(QStringLiteral("RemoveScheduledTcl ") + TclBareWord(job.id), {job.id});
                if (reply.Answer() == QString()) {
                    // Gone from the server: never removed again.
                    m_jobs[j].id.clear();
                    continue;
                }
                refusals.append(configurationError(reply));
                result.refused.append(job.id);
                failed.insert(j);
            }
        },
        tellRefusals);
    thenTelling(
        [&] {
            for (int j = 0; j < m_jobs.size(); ++j) {
                const CConfigJob &job = std::as_const(m_jobs)[j];
                if (job.state != CConfigJob::Changed || job.action.isEmpty() || failed.contains(j))
                    continue;
                const CServerReply reply = executeAnswered(
                    QStringLiteral("ScheduleTcl %1 %2").arg(TclBareWord(job.schedule), TclWord(job.action)),
                    {job.action});
                const std::optional<QString> scheduledAs = reply.Answer();
                if (!scheduledAs) {
                    refusals.append(scheduleError(reply));
                    result.refused.append(job.action);
                    continue;
                }
                const CTclRead<QStringList> answer = CTclList().SplitList(*scheduledAs);
                if (!answer)
                    throw unreadableAnswer(*scheduledAs, {job.action});
                CConfigJob &scheduled = m_jobs[j];
                scheduled.id = answer->value(0);
                // Scheduled: a later write-back leaves it alone, though the
                // jobs were not read again (a cancelled wait).
                scheduled.state = CConfigJob::Unchanged;
            }
        },
        tellRefusals);
}

void CConfigDepot::saveLanguages(SaveResult &result)
{
    QStringList names;
    QStringList values;
    auto add = [&](const QString &name, const QString &value) {
        if (!differs(name, value))
            return;
        if (m_unread.contains(name)) {
            result.unread.append(name);
            return;
        }
        names.append(name);
        values.append(value);
    };
    add(QLatin1String(kPromptFiles), m_promptFiles);
    add(QLatin1String(kLanguageTable), m_languageTable);
    if (names.contains(QLatin1String(kLanguageTable))) {
        // The page writes the table only as a list of readable entries.
        const CTclRead<QStringList> entries = CTclList().SplitList(m_languageTable);
        Q_ASSERT(entries);
        QSet<QString> ids;
        for (const QString &entry : *entries) {
            if (const CTclRead<QStringList> fields = CTclList().SplitRecord(entry, 2))
                ids.insert(fields->at(1));
        }
        names.append(QStringLiteral("sys_multiple_language"));
        values.append(ids.size() < 2 ? QStringLiteral("0") : QStringLiteral("1"));
    }
    QStringList refused;
    thenTelling(
        [&] {
            for (int i = 0; i < names.size(); ++i) {
                if (!executeAnswered(setText(names[i], values[i]), {names[i]}).IsAnswered())
                    refused.append(names[i]);
                else
                    m_read.insert(names[i], values[i]);
            }
        },
        [&] {
            if (refused.isEmpty())
                return;
            AfxMessageBox(configurationError(MessageText::Quoted(refused.join(u' '))), MB_OK);
            result.refused.append(refused);
        });
}
