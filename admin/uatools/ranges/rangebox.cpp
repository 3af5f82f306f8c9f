// The range box's checks; see rangebox.h.
#include "admin/uatools/ranges/rangebox.h"

#include "admin/res/unreadabletext.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/tcl/tclrows.h"
#include "admin/tcl/tclword.h"
#include "platform/msgbox/messagetext.h"
#include "platform/msgbox/msgbox.h"

#include <QLineEdit>

// Gives the parsed list only when the text reads as one; otherwise the parser's own message is
// shown and the caller gets nothing, so it never has to report the error itself.
std::optional<CParsedRangeList> CRangeBox::Parse(const QString &text)
{
    CParsedRangeList::Result result = CParsedRangeList::Parse(text);
    if (!result.list) {
        AfxMessageBox(result.message);
        return std::nullopt;
    }
    return std::move(result.list);
}

bool CRangeBox::CheckAllowed(const CParsedRangeList &list, const AllowedCheck &allowed, Action action,
                             bool cos, HWND owner, QLineEdit *box)
{
    // With no check given, every list passes; otherwise the check sees the merged intervals rather
    // than the items as typed.
    if (!allowed || allowed(list.Intervals()))
        return true;
    const QString kind = cos ? QStringLiteral("Classes of Service(COS)") : QStringLiteral("Mail Boxes");
    const QString text =
        action == Create
            ? QStringLiteral(
                  "You are unable to create %1 out of your defined range.  Please select a new range.")
                  .arg(kind)
            : QStringLiteral(
                  "You are unable to delete %1 out of your defined range.  Please select a new range")
                  .arg(kind);
    MessageBox(owner, text, QStringLiteral("Error"), MB_OK | MB_ICONERROR);
    // The owning edit box is optional; when given, it takes focus with its text selected so the
    // user can type a new range at once.
    if (box) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
    return false;
}

// Asks the server which listed numbers already exist; returns nothing after telling the user when
// the reply cannot be used.
std::optional<CRangeList> CRangeBox::FindExisting(CServerCommandChannel &channel, const CParsedRangeList &list)
{
    // The server checks single numbers and ranges as the list names them.
    QStringList elements;
    const QList<CParsedRangeList::Item> &items = list.Items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A range marker after an item pairs that item with the one after the marker, so items
        // 100, marker, 199, 205 become "{100 199} 205". The whole text goes to the server as one
        // word.
        if (i + 1 < items.size() && items[i + 1].kind == CParsedRangeList::Item::RangeMarker) {
            elements.append(QStringLiteral("{%1 %2}").arg(items[i].value).arg(items[i + 2].value));
            i += 2;
        } else {
            elements.append(QString::number(items[i].value));
        }
    }
    const std::optional<QString> reply = ServerRefusal::AnswerOrTell(
        QObject::tr("Which of these user agents exist could not be read"),
        channel.Execute(QStringLiteral("CheckExistUA ") + TclWord(elements.join(u' '))));
    if (!reply)
        return std::nullopt;
    const QString failed = QObject::tr("Could not find out which of these user agents exist");
    // One element, the list of numbers that exist; anything else tells
    // nothing, and a number that cannot be read could be any box.
    const CTclRead<QStringList> answer = CTclList().SplitList(*reply);
    // A reply that splits but is not exactly one element, or is "-1", is shown quoted and ends the
    // check.
    if (answer && (answer->size() != 1 || answer->first().trimmed() == QLatin1String("-1"))) {
        AfxMessageBox(QStringLiteral("%1: %2").arg(failed, MessageText::Quoted(*reply)));
        return std::nullopt;
    }
    // When the split itself failed, its unreadable reason is carried into hits, so the check below
    // reports every failure through one message.
    const CTclRead<CTclRows<quint32>> hits =
        answer ? ReadTclRows<quint32>(answer->first(),
                                      [](const QString &hit, qsizetype) { return ReadTclUInt32(hit); })
               : CTclRead<CTclRows<quint32>>(answer.Unreadable());
    // Unreadable entries and an unreadable whole reply get different messages, but either one ends
    // the check.
    if (!hits || !hits->IsWhole()) {
        AfxMessageBox(hits ? UnreadableEntriesMessage(failed, hits->unreadable)
                           : UnreadableReplyMessage(failed, hits.Unreadable()));
        return std::nullopt;
    }
    // Each hit goes in as a one-number interval; Add merges neighbours, so hits 5, 6 and 7 are
    // kept as 5-7.
    CRangeList existing;
    for (const quint32 number : hits->rows)
        existing.Add(CRangeList::Interval{number, number});
    return existing;
}

// Returns the existing numbers so the caller can leave them alone, or nothing when the read
// failed, everything exists or the user declines.
std::optional<CRangeList> CRangeBox::ConfirmExisting(CServerCommandChannel &channel,
                                                     const CParsedRangeList &list, const QString &goOn)
{
    const std::optional<CRangeList> found = FindExisting(channel, list);
    if (!found)
        return std::nullopt;
    const uint64_t count = found->Count();
    // When none exist, no question is asked and the empty list is returned.
    if (count == 0)
        return found;
    // If as many numbers exist as the list names, nothing would be created, so the user is told
    // and nothing is returned.
    if (count >= list.Intervals().Count()) {
        AfxMessageBox(count == 1 ? QStringLiteral("This user agent exists already.")
                                 : QStringLiteral("All of these user agents exist already."));
        return std::nullopt;
    }
    const QString question =
        count == 1
            ? QStringLiteral("One of these user agents exists already and is left as it is.\nDo you want "
                             "to %1?")
                  .arg(goOn)
            : QStringLiteral("%1 of these user agents exist already and are left as they are.\nDo you "
                             "want to %2?")
                  .arg(QString::number(count), goOn);
    // For example, with 100-109 listed and 3 found, the user is asked whether to go on; only Yes
    // returns the three.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return std::nullopt;
    return found;
}
