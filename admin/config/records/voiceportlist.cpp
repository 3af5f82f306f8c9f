// The voice ports and their line texts; see voiceportlist.h.
#include "admin/config/records/voiceportlist.h"

#include "admin/tcl/tclentry.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"

#include <QSet>

// Slot 0 stays a blank record so that record n is port n and Count() is size minus one.
// lines.value gives an empty string past the end, so ports beyond the lines parse from an empty
// line.
void CVoicePortList::Load(const QStringList &lines, int count)
{
    m_records = {VoicePortRecord()};
    for (int n = 1; n <= count; ++n) {
        VoicePortRecord record = ParseLine(lines.value(n - 1));
        record.label = QString::number(n);
        m_records.append(record);
    }
}

void CVoicePortList::Store(QStringList &lines) const
{
    // Stops at whichever runs out first: ports without a line are not written, and lines past the
    // last port stay as they were.
    for (int n = 1; n <= Count() && n <= lines.size(); ++n)
        lines[n - 1] = FormatLine(m_records[n]);
}

bool CVoicePortList::IsAnswerMethodUsed(const QString &name) const
{
    // Exact, case-sensitive comparison; an empty name matches any port without a method.
    for (int n = 1; n <= Count(); ++n)
        if (m_records[n].answerMethod == name)
            return true;
    return false;
}

bool CVoicePortList::ReplaceAnswerMethod(const QString &oldName, const QString &newName)
{
    // Checked first so the result tells whether any port had the method; an empty newName leaves
    // those ports without one.
    if (!IsAnswerMethodUsed(oldName))
        return false;
    for (int n = 1; n <= Count(); ++n)
        if (m_records[n].answerMethod == oldName)
            m_records[n].answerMethod = newName;
    return true;
}

void CVoicePortList::DropAnswerMethods(const QStringList &names)
{
    // Names that are on no port have no effect.
    const QSet<QString> dropped(names.cbegin(), names.cend());
    for (int n = 1; n <= Count(); ++n)
        if (dropped.contains(m_records[n].answerMethod))
            m_records[n].answerMethod.clear();
}

bool CVoicePortList::hasSameParts(const VoicePortRecord &a, const VoicePortRecord &b)
{
    // Compares only the parsed parts; label, serverLine and readable are ignored.
    return a.extension == b.extension && a.answerMethod == b.answerMethod && a.rest == b.rest;
}

QString CVoicePortList::FormatLine(const VoicePortRecord &record)
{
    // Goes back verbatim when the line is no list or its parts are unedited, e.g. "{2003} Weekend"
    // splits to 2003 and Weekend, which equal the record's parts.
    if (record.serverLine && (!record.readable || hasSameParts(record, splitLine(*record.serverLine))))
        return *record.serverLine;
    // A line read from the server takes the edits in place.
    if (record.serverLine) {
        CTclEntry line(*record.serverLine);
        const VoicePortRecord read = splitLine(*record.serverLine);
        QStringList shown{read.extension, read.answerMethod};
        QStringList edited{record.extension, record.answerMethod};
        shown << read.rest;
        edited << record.rest;
        // Patching needs the same number of elements on both sides; when rest has gained or lost
        // one, the line is written in full below.
        if (line.IsList() && shown.size() == edited.size()) {
            line.Patch(shown, edited);
            return line.Text();
        }
    }
    // Each element is quoted only as TclBareWord needs, joined by single spaces.
    QStringList words = {TclBareWord(record.extension), TclBareWord(record.answerMethod)};
    for (const QString &element : record.rest)
        words.append(TclBareWord(element));
    return words.join(u' ');
}

VoicePortRecord CVoicePortList::ParseLine(const QString &line)
{
    VoicePortRecord record = splitLine(line);
    // Keeps the exact text so FormatLine can give it back or patch it.
    record.serverLine = line;
    return record;
}

VoicePortRecord CVoicePortList::splitLine(const QString &line)
{
    // A line that is no list holds nothing the page could show: it goes
    // back as the server holds it.
    const CTclRead<QStringList> elements = CTclList().SplitList(line);
    VoicePortRecord record;
    record.readable = elements.IsReadable();
    // With fewer than two elements value() yields empty strings and mid(2) an empty list; an
    // unreadable line leaves all parts empty.
    if (elements) {
        record.extension = elements->value(0);
        record.answerMethod = elements->value(1);
        record.rest = elements->mid(2);
    }
    return record;
}
