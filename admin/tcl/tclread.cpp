// See tclread.h.
#include "admin/tcl/tclread.h"

#include <QtGlobal>

// The fault is told by its wording alone, so this answers true only while every reader that finds
// no list uses the exact words of TclFault::NotAList().
bool CUnreadable::IsNotAList() const
{
    return m_fault == TclFault::NotAList();
}

CUnreadable CUnreadable::In(const QString &part) const
{
    // The newest part goes last: a fault first placed at "element 2" and then In("entry 3") reads
    // "element 2 of entry 3"; a whole-text fault gets just "entry 3".
    return CUnreadable(m_text, m_fault, m_part.isEmpty() ? part : m_part + QStringLiteral(" of ") + part);
}

// The new fault quotes the field's value inside braces, cut to 40 characters plus an ellipsis when
// longer, so field "p_cnt_in" with text "x" gives "holds p_cnt_in {x}, which is not a number".
CUnreadable CUnreadable::OfField(const QString &record, const QString &name, const CUnreadable &field)
{
    // The value is quoted with the record; here only so far as it names it.
    constexpr qsizetype kShownValue = 40;
    const QString value =
        field.Text().size() > kShownValue ? field.Text().left(kShownValue) + QChar(0x2026) : field.Text();
    return CUnreadable(record, QStringLiteral("holds %1 {%2}, which %3").arg(name, value, field.Fault()));
}

QString TclFault::NotAList()
{
    return QStringLiteral("is not a Tcl list");
}

QString TclFault::OddPairs()
{
    return QStringLiteral("has an odd number of elements, so its names and values do not pair");
}

QString TclFault::NotANumber()
{
    return QStringLiteral("is not a number");
}

QString TclFault::OutOfRange(qint64 lowest, qint64 highest)
{
    return QStringLiteral("is not a number from %1 to %2").arg(lowest).arg(highest);
}

// A wanted count of 1 gives "has no element"; a count of 3 gives "has fewer than 3 elements".
QString TclFault::TooFewElements(qsizetype wanted)
{
    return wanted == 1 ? QStringLiteral("has no element")
                       : QStringLiteral("has fewer than %1 elements").arg(wanted);
}

QString TclFault::Missing(const QString &name)
{
    return QStringLiteral("has no %1").arg(name);
}

QString TclFault::NotExpected(const QString &what)
{
    return QStringLiteral("is not %1").arg(what);
}

// Only the first 200 characters of the text go into the fatal message, so a long reply does not
// flood it.
void TclReadPastUnreadable(const CUnreadable &unreadable)
{
    qFatal("A server text that cannot be read was read as a value (%s %s): %s", qPrintable(unreadable.Part()),
           qPrintable(unreadable.Fault()), qPrintable(unreadable.Text().left(200)));
}
