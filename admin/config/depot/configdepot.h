// The held copy of the server's configuration variables that the
// configuration window and the wizard edit. Load fills it from the server in
// a handful of Tcl batch scripts; each page parses the texts it owns in its
// load step and writes them back as texts in its save step; Save writes back
// what differs from what was read, in one guarded batch.
//
// Every value is kept as the text the server returned (a Tcl list where the
// variable is a list). The pages reach the fields below directly through the
// pointer the sheet gives them:
//
//   field                      server variable              page
//   m_voicePortLines           Line1 ... Line96             Voice Ports
//   m_groupList, m_groups,     pbx_list, GROUP_pbx_*        Telephone System
//     m_deletedGroups                                         Integration
//   m_answerMethods            answer_method_list           Answer Methods
//   m_notificationGroups       jobq                         Notification Port Groups
//   m_statisticalGroups        statistical_groups           Statistical Port Groups
//   m_serialPortAssignment,    serialports,                 Serial Ports
//     m_serialPortNames          get_serial_ports
//   m_ivrHosts                 ivr_hostte_emulator          IVR Hosts
//   m_holidays                 holidays                     Holidays
//   m_scheduledActions, m_jobs Scheduled_Action_list        Scheduler
//   m_promptFiles,             sys_prompt_files,            Language
//     m_languageTable            sys_language_table
//   m_t1Protocols              (the login's T1 protocols)   integration, read only
//   m_cosList, m_uaRanges      GetUAList4Property, GetUAList  Answer Methods, read only
//
// A page that adds an integration group appends its record (and raises
// m_groupCount); one that deletes a group removes its record and appends the
// name to m_deletedGroups. A page changes only the texts; Save finds what
// changed by comparing them with what Load read.
//
// All operations run on the user-interface thread and wait there for each
// reply as the session waits; work over many thousand elements is done
// off that thread meanwhile. Failures of the channel (a server that never answers,
// a lost link) leave as the channel's CZltException. A load asks for whole
// lists in a few exchanges, however long the lists are, and stops at the
// first command that got no answer; a write-back that got none, or none
// it can read, says that what it carried may or may not be stored.
#pragma once

#include "admin/config/depot/configgrouprecord.h"
#include "admin/config/depot/configjob.h"
#include "admin/session/serverreply.h"

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class CServerCommandChannel;

// The 33 variables of a telephone-system integration group, each named
// after the group: group name, "_", variable name. Index 0 is empty, so an
// index into the table is also the index into a group record.
constexpr int kGroupVariableCount = 33;
extern const std::array<const char *, kGroupVariableCount + 1> kGroupVariableNames;

static_assert(ConfigGroupRecord::kValueCount == std::size_t(kGroupVariableCount));

// What the depot read of one integration group's variables, and stored of
// them since: `held` has bit k set when it holds variable k, whose text is
// values[k] (element 0 unused).
struct ConfigGroupRead {
    ConfigGroupRecord values;
    quint64 held = 0;

    bool Holds(int index) const { return (held >> index & 1) != 0; }
};

// The page lists read in one batch, in this order.
extern const std::array<const char *, 7> kPageListNames;
extern const char kLinePrefix[]; // "Line"
extern const char kPbxList[];    // "pbx_list"
constexpr int kVoicePortLines = 96;

class CConfigDepot {
public:
    // The outcome of a write-back.
    struct SaveResult {
        // Names the server refused to set or remove, or that could not be
        // written.
        QStringList refused;
        // Names of the batch the server stored: beside a refusal, the part
        // of the changes the server holds now.
        QStringList stored;
        // Changed variables not written because their value could not be
        // read from the server (writing would overwrite what was never seen).
        QStringList unread;
        // What a command carried that got no answer (a lost link, a wait
        // that ran out or was cancelled), or one that cannot be read (no
        // list of the names the batch sent, no job id): the server may or
        // may not hold it. Nothing after that command was sent.
        QStringList unknown;
        bool succeeded() const { return refused.isEmpty() && unread.isEmpty() && unknown.isEmpty(); }
    };
    // Told before each step of a load, with what the step reads.
    using LoadProgress = std::function<void(const QString &step)>;

    CConfigDepot();
    CConfigDepot(const CConfigDepot &) = default;
    // The records of many thousand groups and jobs are freed off the
    // interface thread.
    ~CConfigDepot();

    void SetChannel(CServerCommandChannel *channel) { m_channel = channel; }
    CServerCommandChannel *Channel() const { return m_channel; }
    // What the application read at login, given by the depot's owner: the
    // T1 protocol names and the type value of the class-of-service query.
    void SetApplicationLists(const QStringList &t1Protocols, const QString &cosTypeValue);

    // Fills the whole depot from the server. A command that gets no answer
    // stops the load with a CZltException saying so; the depot is then not
    // to be shown or written back.
    void Load(const LoadProgress &progress = {});
    // "set NAME": true with the value, or false when the variable does not
    // exist or could not be read (`value` is then left alone).
    bool FetchVariable(const QString &name, QString &value);
    // "NextScheduledTcl ID": when the job runs next, as the server says it.
    void GetNextScheduledJob(QString &text, const QString &id);
    // The class-of-service list and the ranges of existing user agents.
    // Throws CZltException when a command gets no answer.
    void ReloadCosAndUaLists();
    // The jobs as the server keeps them now: after a write-back, which
    // removes and schedules them one by one, the Scheduler page reads them
    // again (new ids, removed jobs gone). Throws CZltException when a
    // command gets no answer.
    void ReloadJobs();

    // Writes back what the pages changed: the variables whose text differs
    // from what Load read, in one batch; then the removals of deleted
    // groups, the jobs and the languages. The server's refusals are shown in
    // a message box, which says what was stored and what was not, and
    // returned; the refusals of many jobs in one box. A deleted group whose removal was refused, or whose removal
    // waits for a list without it, stays in m_deletedGroups for the next
    // Save.
    // What is written is made off the interface thread before anything is
    // sent (the comparison with what was read, the deleted groups sorted);
    // a cancelled wait for it throws a CZltException and nothing is written.
    SaveResult Save();
    // "ConfigSetString NAME VALUE 1"; true unless the server refused.
    bool SetVariable(const QString &name, const QString &value);
    // "ConfigRemoveVar NAME 1"; true unless the server refused.
    bool RemoveVariable(const QString &name);
    // One line of the write-back batch: sets the variable and, when the
    // server refuses, adds its name to the batch's list of refusals. Name
    // and value are quoted as Tcl words, so a value arrives as data.
    static QString FormatCheckedSet(const QString &name, const QString &value);

    // True when the text is the server's error for a variable that does
    // not exist ("can't read "NAME": no such variable"), as a batch element
    // or as the error reply of "set NAME".
    static bool IsMissingVariableError(const QString &text, const QString &name);
    static QString LineName(int port);
    static QString GroupVariableName(const QString &group, int index);

    // The voice-port lines: element n-1 is the text of Line<n>.
    int m_voicePortCount = 0;
    QStringList m_voicePortLines;
    // The voice-port batch's reply when it held more elements than there
    // are lines: none of it is taken, and no line is written back.
    QString m_unusableVoicePortReply;
    // Integration groups.
    QString m_groupList;
    QStringList m_deletedGroups;
    int m_groupCount = 0;
    QList<ConfigGroupRecord> m_groups;
    // Serial ports.
    int m_serialPortCount = 0;
    QStringList m_serialPortNames;
    QString m_serialPortAssignment;
    // The page lists.
    QString m_answerMethods;
    QString m_notificationGroups;
    QString m_statisticalGroups;
    QString m_ivrHosts;
    QString m_holidays;
    QString m_scheduledActions;
    // Jobs: at least one (a new job when the list is empty), none only when
    // the scheduled actions are no Tcl list.
    int m_jobCount = 0;
    QList<CConfigJob> m_jobs;
    // Languages.
    QString m_promptFiles;
    QString m_languageTable;
    // Read only: the T1 protocol names, tab-separated (a grid drop-down list).
    QString m_t1Protocols;
    // Read only: the classes of service ("GetUAList4Property"; empty, once
    // said, when the reply is no Tcl list) and the runs of consecutive
    // existing user-agent numbers (first, last).
    QString m_cosList;
    QList<QPair<qint64, qint64>> m_uaRanges;

private:
    CServerReply execute(const QString &command);
    // As execute, for loads and write-backs: the answer or the refusal; a
    // command that got no answer throws a CZltException that says why and
    // names what the command carried, which Load and Save turn into their
    // own words.
    CServerReply executeAnswered(const QString &command, const QStringList &carried = {});
    // The replies of the commands, in order; `carried` names what each
    // command carries.
    QList<CServerReply> executeAllAnswered(const QStringList &commands, const QStringList &carried);

    // The command texts.
    static QString fetchText(const QString &name);
    static QString voicePortBatch();
    static QString readBatch(const QStringList &names);
    static QString pageListBatch();
    static QString nextScheduledText(const QString &id);
    // Every job's next run in one exchange.
    static QString nextRunsBatch(const QStringList &ids);
    static QString setText(const QString &name, const QString &value);
    static QString removeText(const QString &name);

    // Load's steps, each taking its reply.
    bool takeVariable(const QString &name, const CServerReply &reply, QString &value);
    void takeVoicePortLines(const CServerReply &reply);
    // The group list's text; loadGroups makes the records.
    void takeGroupList(const CServerReply &reply);
    // The group names and their records are made off the interface thread.
    void loadGroups();
    void takePageLists(const CServerReply &reply);
    // The jobs from the scheduled-actions text, with their next runs, taken
    // apart off the interface thread.
    void loadJobs();
    void takeSerialPorts(const CServerReply &reply);
    QString *pageListField(int index);
    const QString &pageListText(int index) const { return *const_cast<CConfigDepot *>(this)->pageListField(index); }
    // Read as `value`; a missing variable reads as empty.
    void noteRead(const QString &name, const QString &value) { m_read.insert(name, value); }
    void noteUnread(const QString &name);

    // Save's steps.
    // The variables whose text differs from what Load read: the batch that
    // sets them, their names and values, and those not to be written
    // because they were never read.
    struct ChangedVariables {
        QString batch;
        QStringList sent;
        QHash<QString, QString> values;
        // The group and variable index of each group variable sent.
        QHash<QString, QPair<QString, int>> groupVariables;
        QStringList unread;
    };
    ChangedVariables changedVariables() const;
    // Adds the variable unless its text is what was read; one whose read
    // failed is named, not sent.
    void addChanged(ChangedVariables &changed, const QString &name, const QString &value) const;
    // A group's variables, compared with what was read of the group by its
    // record: a site of many thousand groups holds few changes, so a name is
    // made only for a variable that changed. `loaded`: the group is one of
    // the loadedGroups().
    void addChangedGroupVariables(ChangedVariables &changed, const ConfigGroupRecord &group,
                                  bool loaded) const;
    // The integration groups Load read, less those removed since.
    QSet<QString> loadedGroups() const;
    static void addSent(ChangedVariables &changed, const QString &name, const QString &value);
    // True unless the variable was read (or stored since) as `value`.
    bool differs(const QString &name, const QString &value) const;
    // The batch of the changed variables, each the server stored noted as read.
    void sendBatch(const ChangedVariables &changed, SaveResult &result);
    // Variable `index` of `group`, stored (`value`) or removed (nothing).
    void noteGroupVariable(const QString &group, int index, const std::optional<QString> &value);
    // Of the groups deleted, those to remove now (the server's group list
    // no longer names them) and those that wait for a later Save.
    struct DeletedGroups {
        QStringList removing;
        QStringList waiting;
    };
    // What Save writes, all made before anything is sent, so that a wait
    // for it that is cancelled leaves the server as it was: the changed
    // variables, and the deleted groups sorted against the group list the
    // server holds once the batch is answered, the one it stores or the one
    // it keeps.
    struct SavePlan {
        ChangedVariables changed;
        DeletedGroups ifListStored;
        DeletedGroups ifListKept;
    };
    SavePlan savePlan() const;
    // The deleted groups sorted against `groupList`; `held` names the
    // groups the depot holds (a group added again keeps its variables).
    DeletedGroups sortedDeletedGroups(const QSet<QString> &held, const QString &groupList) const;
    void removeDeletedGroups(const SavePlan &plan, SaveResult &result);
    // The deleted groups that the group list the server holds no longer
    // names; the others stay for a later Save.
    QStringList groupsToRemove(const SavePlan &plan);
    void saveJobs(SaveResult &result);
    void saveLanguages(SaveResult &result);

    CServerCommandChannel *m_channel = nullptr;
    QStringList m_t1ProtocolNames;
    QString m_cosTypeValue;
    // What Load read, by variable name (a missing variable as empty), the
    // integration groups' variables apart. A variable whose read failed is
    // held as empty and is in m_unread too: it is never written.
    QHash<QString, QString> m_read;
    QSet<QString> m_unread;
    // The integration groups' variables read and stored, by group: a save
    // compares each group's record with what was read of it in one lookup.
    QHash<QString, ConfigGroupRead> m_readGroups;
    // The integration groups Load read are those its group list named, less
    // those removed since: a site of many thousand groups, most of which
    // hold no variable, is looked up by name only when a write-back asks.
    // Whether their variables could be read: a variable of theirs not read
    // did not exist (read as empty), or, when not, was never seen.
    QStringList m_loadedGroupNames;
    QSet<QString> m_groupsRemoved;
    bool m_groupsReadable = true;
};
