// The applications with their aliases; see aliasresolver.h.
#include "admin/useragents/pages/aliasresolver.h"

#include "admin/res/unreadabletext.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/useragents/pages/pagestrings.h"
#include "admin/useragents/useragent.h"
#include "platform/msgbox/msgbox.h"

#include <QSet>

namespace {

// Case folding gives the key under which Resolve compares names, so "Sales" and "SALES" count as
// one application or alias.
QString folded(const QString &name)
{
    return name.toCaseFolded();
}

} // namespace

// For names {a, b} the script's _plist holds two elements, one GetAlias command per name. The loop
// runs each under catch, so a refused name yields its error text instead of stopping the loop.
// _vlist gains one element per name, in the same order, and the last line makes _vlist the
// script's answer: one round trip for all aliases.
QString CAliasResolver::BatchScript(const QStringList &names)
{
    // Each item is one command held as a list element, the alias name a
    // word of its own in it: "catch $i" runs the command and nothing the
    // name holds.
    QStringList items;
    // NameWord makes the name a single word of the command, and TclWord makes the whole command a
    // single element of _plist.
    for (const QString &name : names)
        items.append(TclWord(QStringLiteral("GetAlias %1\r\n").arg(CUserAgent::NameWord(name))));
    return QStringLiteral("set _plist {%1}\r\nset _vlist \"\"\r\n").arg(items.join(QLatin1Char(' '))) +
           QStringLiteral("foreach i $_plist {\r\ncatch $i _tempv\r\nlappend _vlist $_tempv\r\n}\r\n") +
           QStringLiteral("set _vlist\r\n");
}

// Each element becomes an optional Alias: empty for a refusal caught in the script, a value for a
// record. The empty ones are then dropped, keeping the server's order and the elements that could
// not be read.
CTclRead<CTclRows<CAliasResolver::Alias>> CAliasResolver::ParseBatchReply(const QString &reply)
{
    const CTclRead<CTclRows<std::optional<Alias>>> read = ReadTclRows<std::optional<Alias>>(
        reply, [](const QString &element, qsizetype) -> CTclRead<std::optional<Alias>> {
            // Each element is itself a Tcl list, such as "GetAlias Sales Main".
            const CTclRead<QStringList> items = CTclList().SplitList(element);
            if (!items)
                return items.Unreadable();
            // A refusal caught in the script reads "GetAlias !ERROR ...".
            if (items->size() >= 2 && IsErrorReply(items->at(1)))
                return std::optional<Alias>();
            // "GetAlias Sales" (two items) or "Other x y" (wrong first word) is not a record; a
            // fourth item, the optional parameter, is ignored.
            if (items->size() < 3 || items->at(0) != QLatin1String("GetAlias"))
                return CUnreadable(element, TclFault::NotExpected(QStringLiteral("an alias record")));
            return std::optional<Alias>(Alias{items->at(1), items->at(2)});
        });
    // When the reply as a whole is not readable, there are no rows to keep.
    if (!read)
        return read.Unreadable();
    CTclRows<Alias> aliases;
    aliases.unreadable = read->unreadable;
    for (const std::optional<Alias> &alias : read->rows)
        if (alias)
            aliases.rows.append(*alias);
    return aliases;
}

// Returns true when a message box was shown: either the whole reply was unreadable, or only some
// entries were, in which case the readable ones are still used by the caller.
bool CAliasResolver::TellUnreadable(const CTclRead<CTclRows<Alias>> &aliases)
{
    const QString failed = QStringLiteral("The aliases could not be listed");
    if (!aliases)
        AfxMessageBox(UnreadableReplyMessage(failed, aliases.Unreadable()), MB_OK | MB_ICONEXCLAMATION);
    else if (!aliases->IsWhole())
        AfxMessageBox(UnreadableEntriesMessage(failed, aliases->unreadable), MB_OK | MB_ICONEXCLAMATION);
    else
        return false;
    return true;
}

// Example: userApps {Main}, aliases A->Main, B->A, C->C, D->X. Pass 1 offers A (Main is known); B
// waits, because A joins `known` only after the pass. Pass 2 offers B. Pass 3 adds nothing, so the
// loop stops and C and D stay out. Result: [A, B].
QStringList CAliasResolver::Resolve(const QStringList &userApps, const QList<Alias> &aliases)
{
    QSet<QString> known;
    for (const QString &app : userApps)
        known.insert(folded(app));
    QStringList ordered;
    QSet<QString> offered;
    QList<Alias> waiting;
    // Of two aliases whose names fold alike, the first one in the server's order is kept.
    for (const Alias &alias : aliases) {
        // An alias named like a user application or like an alias seen
        // before would be offered twice.
        if (known.contains(folded(alias.name)) || offered.contains(folded(alias.name)))
            continue;
        offered.insert(folded(alias.name));
        waiting.append(alias);
    }
    // First the aliases of user applications, in the server's order; then,
    // pass by pass, the aliases of aliases already offered. An alias whose
    // target never becomes known (unknown, itself, a circle) stays out.
    bool added = true;
    // Each pass that adds an alias shortens `waiting`, so the loop ends after at most one pass per
    // alias plus one.
    while (added && !waiting.isEmpty()) {
        added = false;
        QList<Alias> still;
        QSet<QString> newlyKnown;
        for (const Alias &alias : std::as_const(waiting)) {
            if (known.contains(folded(alias.target))) {
                ordered.append(alias.name);
                newlyKnown.insert(folded(alias.name));
                added = true;
            } else {
                still.append(alias);
            }
        }
        known.unite(newlyKnown);
        waiting = still;
    }
    return ordered;
}

// Two round trips: first the alias names, then one batch script for all of them. Nothing is
// returned only when a command got no answer; a refusal or an empty name list gives an empty list.
std::optional<QList<CAliasResolver::Alias>> CAliasResolver::ReadAliases(CServerCommandChannel &channel)
{
    const QString failed = QStringLiteral("The aliases could not be listed");
    const CServerReply list = channel.Execute(PageString(IDS_GETALIASLIST));
    if (UnansweredReply::TellReadFailure(failed, list))
        return std::nullopt;
    const std::optional<QString> listed = list.Answer();
    if (!listed)
        return QList<Alias>();
    const CTclRead<QStringList> names = CTclList().SplitList(*listed);
    if (names && names->isEmpty())
        return QList<Alias>();
    // An unreadable name list is told and then reads as no aliases, so the page still opens with
    // its user applications.
    if (!names) {
        TellUnreadable(names.Unreadable());
        return QList<Alias>();
    }
    const CServerReply batch = channel.Execute(BatchScript(*names));
    if (UnansweredReply::TellReadFailure(failed, batch))
        return std::nullopt;
    const std::optional<QString> records = batch.Answer();
    if (!records)
        return QList<Alias>();
    const CTclRead<CTclRows<Alias>> aliases = ParseBatchReply(*records);
    TellUnreadable(aliases);
    // Even when some records could not be read, the ones that could are given.
    return aliases ? aliases->rows : QList<Alias>();
}

// Without a channel, or when ReadAliases got no answer (already told), only the user applications
// are returned.
QStringList CAliasResolver::Applications(const QStringList &userApps, CServerCommandChannel *channel)
{
    QStringList applications = userApps;
    if (!channel)
        return applications;
    if (const std::optional<QList<Alias>> aliases = ReadAliases(*channel))
        applications.append(Resolve(userApps, *aliases));
    return applications;
}
