// The System Parameters document; see configsystemparamdoc.h.
#include "admin/config/params/configsystemparamdoc.h"

#include "admin/res/unreadabletext.h"
#include "admin/session/offinterfacework.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/widgets/closequestion.h"
#include "platform/msgbox/msgbox.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("System Parameters");
// The framework's closing question, with the name the window has always
// put in for the document.
const QString kAskToSave = QStringLiteral("Save changes to %1?");
const QString kDocumentName = QStringLiteral("Zavov Avoz Ovedez");
constexpr UINT kAskToSaveHelpId = 0xF103;

// Lists every description whose "view" value has bit 0 set. Runs on the
// server; a "view" value that is not a number fails the script there.
const QString kDescriptionScript = QStringLiteral("set _my_varlist [info vars meta_*]\r\n"
                                                  "set _my_result \"\"\r\n"
                                                  "foreach i $_my_varlist {\r\n"
                                                  "    set _tmpval [set $i]\r\n"
                                                  "    foreach {j k} $_tmpval {\r\n"
                                                  "        if {$j == \"view\"} {\r\n"
                                                  "            if {$k & 1} {\r\n"
                                                  "                lappend _my_result $i $_tmpval\r\n"
                                                  "            }\r\n"
                                                  "            break\r\n"
                                                  "        }\r\n"
                                                  "    }\r\n"
                                                  "}\r\n"
                                                  "unset _my_varlist\r\n"
                                                  "set _my_result\r\n");

const QString kParameterScript = QStringLiteral("set _my_varlist [info vars sys_*]\r\n"
                                                "set _my_result \"\"\r\n"
                                                "foreach i $_my_varlist {\r\n"
                                                "    set _tmpval [set $i]\r\n"
                                                "    lappend _my_result $i $_tmpval\r\n"
                                                "}\r\n"
                                                "set _my_result\r\n");

enum class ListRead { Read, NoList, Cancelled };

// Takes a reply apart with `take` (nothing when the reply is no list), off
// the interface thread: the parameters of a large site come as one list of
// many thousand elements. A server's error is no list.
template <class Taken>
ListRead takeApart(const CServerReply &reply, CTclRead<Taken> (*take)(const QString &), Taken &taken)
{
    const std::optional<QString> answer = reply.Answer();
    if (!answer)
        return ListRead::NoList;
    std::optional<CTclRead<Taken>> read = COffInterfaceWork::Run<CTclRead<Taken>>(
        QStringLiteral("Reading the system parameters\u2026"), [text = *answer, take] { return take(text); });
    if (!read)
        return ListRead::Cancelled;
    if (!*read)
        return ListRead::NoList;
    taken = std::move(**read);
    return ListRead::Read;
}

CTclRead<QStringList> splitList(const QString &reply)
{
    return CTclList().SplitList(reply);
}

// Splits a reply; see takeApart.
ListRead readList(const CServerReply &reply, QStringList &elements)
{
    return takeApart(reply, &splitList, elements);
}

// Whether every name of a name-value list begins with `prefix`: the scripts
// list only such variables, so a reply naming others answers something else.
bool namesBeginWith(const QStringList &pairs, QLatin1String prefix)
{
    for (qsizetype k = 0; k < pairs.size(); k += 2)
        if (!pairs[k].startsWith(prefix))
            return false;
    return true;
}

// The parameters of the server's list of names and values: the names in
// its order, each once, the last value of a name kept. Not `usable` when the
// list does not pair parameter names with values.
struct Parameters {
    bool usable = false;
    QStringList names;
    QHash<QString, QString> values;
};

CTclRead<Parameters> takeParameters(const QString &reply)
{
    const CTclRead<QStringList> elements = CTclList().SplitList(reply);
    if (!elements)
        return elements.Unreadable();
    Parameters taken;
    if (elements->size() % 2 != 0 || !namesBeginWith(*elements, QLatin1String("sys_")))
        return taken;
    taken.usable = true;
    for (qsizetype k = 0; k + 1 < elements->size(); k += 2) {
        if (!taken.values.contains(elements->at(k)))
            taken.names.append(elements->at(k));
        taken.values.insert(elements->at(k), elements->at(k + 1));
    }
    return taken;
}

// Tells that `failed` because the administrator cancelled the wait for it.
void tellCancelledRead(const QString &failed)
{
    UnansweredReply::TellReadFailure(failed, CServerReply::Cancelled());
}

// The value word of a set line: a plain word goes bare, the empty value as
// "", anything else quoted so that it arrives as the same string.
QString valueWord(const QString &value)
{
    if (value.isEmpty())
        return QStringLiteral("\"\"");
    if (value.contains(u' ') || value.contains(u';'))
        return TclWord(value);
    return TclBareWord(value);
}

// One line of a batch: a refused command adds its name to _rlist instead of
// stopping the rest.
QString guardedLine(const QString &command, const QString &name)
{
    return QStringLiteral("if {[catch {%1}]} {lappend _rlist %2}\r\n").arg(command, TclBareWord(name));
}

QString wrapBatch(const QString &lines)
{
    return QStringLiteral("set _rlist {}\r\n") + lines + QStringLiteral("set _rlist\r\n");
}

// Why `failed`: the server's reason, a reply that is no Tcl list (`isList`
// false) in the words every window says it in, or the list of another
// shape quoted.
void tellUnusableReply(const QString &failed, const CServerReply &reply, bool isList)
{
    const std::optional<QString> answer = reply.Answer();
    AfxMessageBox(!answer || isList
                      ? QStringLiteral("%1:\n%2").arg(failed, ServerRefusal::QuotedReason(reply))
                      : UnreadableReplyMessage(failed, *answer),
                  MB_OK | MB_ICONERROR);
}

} // namespace

CConfigSystemParamDoc::~CConfigSystemParamDoc() = default;

bool CConfigSystemParamDoc::OnNewDocument(CZELTSession &parent, const CLoginCredentials &login)
{
    m_title = kTitle;
    if (!CZELTDocument::OnNewDocument(parent, login))
        return false;
    return fetch();
}

bool CConfigSystemParamDoc::fetch()
{
    CServerCommandChannel *channel = CommandChannel();
    // What the server answers does not matter, only that the procedure ran
    // before the descriptions are read; an answer that never came does not
    // say so.
    const CServerReply loaded = channel->Execute(QStringLiteral("LoadMetaInfo\r\n"));
    if (UnansweredReply::TellReadFailure(QStringLiteral("The system parameters could not be read"), loaded))
        return false;

    const CServerReply descriptionReply = channel->Execute(kDescriptionScript);
    const QString unreadDescriptions = QStringLiteral("The descriptions of the system parameters could not be read");
    if (UnansweredReply::TellReadFailure(unreadDescriptions, descriptionReply))
        return false;
    QStringList descriptions;
    const ListRead descriptionsRead = readList(descriptionReply, descriptions);
    if (descriptionsRead == ListRead::Cancelled) {
        tellCancelledRead(unreadDescriptions);
        return false;
    }
    const bool descriptionList = descriptionsRead == ListRead::Read;
    if (!descriptionList || !namesBeginWith(descriptions, QLatin1String("meta_"))) {
        tellUnusableReply(unreadDescriptions, descriptionReply, descriptionList);
        return false;
    }
    for (qsizetype k = 0; 2 * k + 1 < descriptions.size(); ++k) {
        m_descriptionNames.append(descriptions[2 * k]);
        m_descriptions[descriptions[2 * k]] = std::make_unique<CSysParamMeta>(descriptions[2 * k + 1]);
    }

    const CServerReply parameters = channel->Execute(kParameterScript);
    const QString unreadParameters = QStringLiteral("The system parameters could not be read");
    if (UnansweredReply::TellReadFailure(unreadParameters, parameters))
        return false;
    Parameters taken;
    const ListRead parametersRead = takeApart(parameters, &takeParameters, taken);
    if (parametersRead == ListRead::Cancelled) {
        tellCancelledRead(unreadParameters);
        return false;
    }
    // A reply that cannot be read must never become an empty working copy:
    // saving that would remove every parameter.
    const bool parameterList = parametersRead == ListRead::Read;
    if (!parameterList || !taken.usable) {
        tellUnusableReply(unreadParameters, parameters, parameterList);
        return false;
    }
    m_paramNames = std::move(taken.names);
    m_reference = std::move(taken.values);
    m_values = m_reference;
    return true;
}

const CSysParamMeta *CConfigSystemParamDoc::Description(const QString &paramName) const
{
    const auto found = m_descriptions.find(QStringLiteral("meta_") + paramName);
    return found == m_descriptions.end() ? nullptr : found->second.get();
}

QString CConfigSystemParamDoc::BuildRemoveBatch(QStringList &names) const
{
    QString lines;
    for (const QString &name : m_paramNames) {
        if (m_values.contains(name))
            continue;
        lines += guardedLine(QStringLiteral("ConfigRemoveVar %1 1").arg(TclBareWord(name)), name);
        names.append(name);
    }
    return names.isEmpty() ? QString() : wrapBatch(lines);
}

QString CConfigSystemParamDoc::BuildSetBatch(QStringList &names) const
{
    QStringList changed;
    for (const QString &name : m_paramNames) {
        const auto value = m_values.constFind(name);
        if (value != m_values.cend() && *value != m_reference.value(name))
            changed.append(name);
    }
    QStringList added;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        if (!m_reference.contains(it.key()))
            added.append(it.key());
    std::sort(added.begin(), added.end());
    changed += added;

    QString lines;
    for (const QString &name : changed) {
        const QString command =
            QStringLiteral("ConfigSetString %1 %2 1").arg(TclBareWord(name), valueWord(m_values.value(name)));
        lines += guardedLine(command, name);
    }
    names = changed;
    return names.isEmpty() ? QString() : wrapBatch(lines);
}

bool CConfigSystemParamDoc::runBatch(const QString &batch, const QStringList &sent, QStringList &failed,
                                     std::optional<CServerReply> &reply)
{
    reply = CommandChannel()->Execute(batch);
    if (readList(*reply, failed) != ListRead::Read) {
        failed.clear();
        return false;
    }
    // Looked up by name: a save may name every parameter of the site.
    const QSet<QString> sentNames(sent.cbegin(), sent.cend());
    for (const QString &name : std::as_const(failed)) {
        if (!sentNames.contains(name)) {
            failed.clear();
            return false;
        }
    }
    reply.reset();
    return true;
}

bool CConfigSystemParamDoc::readBackUnknown(const CServerReply &reply, const QStringList &names)
{
    const QString done =
        QStringLiteral("these system parameters were stored: %1").arg(names.join(QStringLiteral(", ")));
    const QString then =
        QStringLiteral("They are read again from the server; your values stay, and a save sends what it lacks.");
    if (const std::optional<QString> answer = reply.Answer()) {
        // An answer that is no list of the names sent says no more than none.
        AfxMessageBox(UnansweredReply::NotKnownWhether(
                          UnreadableReplyMessage(QStringLiteral("The save could not be confirmed"), *answer),
                          done, then),
                      MB_OK | MB_ICONWARNING);
    } else if (!UnansweredReply::TellUnknownOutcome(reply, done, then)) {
        return false;
    }
    // Only the reference moves to what the server holds: the working copy
    // keeps the administrator's values, so the next save sends exactly the
    // names the server does not hold as shown.
    const CServerReply parameters = CommandChannel()->Execute(kParameterScript);
    QStringList elements;
    if (UnansweredReply::TellReadFailure(QStringLiteral("The system parameters could not be read again"),
                                         parameters) ||
        readList(parameters, elements) != ListRead::Read || elements.size() % 2 != 0)
        return true;
    QHash<QString, QString> server;
    for (qsizetype k = 0; k + 1 < elements.size(); k += 2)
        server.insert(elements[k], elements[k + 1]);
    // The names the server no longer holds leave the list in one pass: a
    // save may name every parameter of the site.
    QSet<QString> gone;
    for (const QString &name : names) {
        const auto held = server.constFind(name);
        if (held == server.cend()) {
            m_reference.remove(name);
            gone.insert(name);
            continue;
        }
        if (!m_reference.contains(name))
            m_paramNames.append(name);
        m_reference.insert(name, *held);
    }
    if (!gone.isEmpty())
        m_paramNames.removeIf([&gone](const QString &name) { return gone.contains(name); });
    return true;
}

void CConfigSystemParamDoc::reportFailure(const QString &what, const QString &reason,
                                          const QStringList &names) const
{
    QString text =
        QStringLiteral("The server did not %1 these system parameters:\n%2").arg(what, names.join(u'\n'));
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n%1").arg(reason);
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

bool CConfigSystemParamDoc::SaveToServer()
{
    QStringList removed;
    const QString removeBatch = BuildRemoveBatch(removed);
    QStringList set;
    const QString setBatch = BuildSetBatch(set);
    // Values are captured now: the reference takes what was sent.
    QHash<QString, QString> sentValues;
    for (const QString &name : set)
        sentValues.insert(name, m_values.value(name));

    QStringList failed;
    std::optional<CServerReply> reply;
    if (!removeBatch.isEmpty()) {
        if (!runBatch(removeBatch, removed, failed, reply)) {
            if (!readBackUnknown(*reply, removed))
                reportFailure(QStringLiteral("remove"), ServerRefusal::QuotedReason(*reply), removed);
            return false;
        }
        // Looked up by name: a site may hold many thousand parameters.
        const QSet<QString> notRemoved(failed.cbegin(), failed.cend());
        QSet<QString> gone;
        for (const QString &name : removed) {
            if (notRemoved.contains(name))
                continue;
            m_reference.remove(name);
            gone.insert(name);
        }
        m_paramNames.removeIf([&gone](const QString &name) { return gone.contains(name); });
    }
    const QStringList removeFailures = failed;

    failed.clear();
    if (!setBatch.isEmpty() && !runBatch(setBatch, set, failed, reply)) {
        if (!removeFailures.isEmpty())
            reportFailure(QStringLiteral("remove"), QString(), removeFailures);
        if (!readBackUnknown(*reply, set))
            reportFailure(QStringLiteral("set"), ServerRefusal::QuotedReason(*reply), set);
        return false;
    }
    const QSet<QString> notSet(failed.cbegin(), failed.cend());
    for (const QString &name : set) {
        if (notSet.contains(name))
            continue;
        if (!m_reference.contains(name))
            m_paramNames.append(name);
        m_reference.insert(name, sentValues.value(name));
    }
    if (!removeFailures.isEmpty())
        reportFailure(QStringLiteral("remove"), QString(), removeFailures);
    if (!failed.isEmpty())
        reportFailure(QStringLiteral("set"), QString(), failed);
    return removeFailures.isEmpty() && failed.isEmpty();
}

bool CConfigSystemParamDoc::OnSaveDocument()
{
    if (!SaveToServer())
        return false;
    m_bModified = false;
    return true;
}

bool CConfigSystemParamDoc::SaveModified()
{
    if (!m_bModified)
        return true;
    return CloseQuestion::SaveOrDiscard(kAskToSave.arg(kDocumentName), MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDYES,
                                        IDNO, kAskToSaveHelpId)
        .Ask([this] { return OnSaveDocument(); });
}
