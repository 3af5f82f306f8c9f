// Reading the list reply. The reply and then each element are read in
// place (CTclList::SplitInPlace), so a long reply is never held twice over.
// The header is a list of plain numbers and is read number by number, each
// with its range checked: a header whose number does not fit a 32-bit box
// number makes the element unreadable instead of wrapping into some other
// box.
#include "admin/useragents/useragentarray.h"

#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/tcl/tclrows.h"

namespace {

// Numbers above this are the tops of the class-of-service tree; the root of
// the mailboxes among them stays, as the list's "no COS" entry without a row.
constexpr long HighMark = 0x40000000;
constexpr long MailboxRoot = 0x7fffffff;
constexpr qsizetype TextBlockSize = 1 << 20;
constexpr int HeaderSize = 5;

// The first HeaderSize numbers of a header; false when it has fewer or one
// of them is no 32-bit number.
bool readHeader(QByteArrayView header, std::int32_t *numbers)
{
    const CTclRead<CTclFields> fields = CTclList().SplitInPlace(header);
    if (!fields || fields->size() < HeaderSize)
        return false;
    for (int i = 0; i < HeaderSize; ++i) {
        const CTclRead<qint32> number = ReadTclInt32(fields->at(i));
        if (!number)
            return false;
        numbers[i] = *number;
    }
    return true;
}

} // namespace

CUserAgentArray::CUserAgentArray(AllowedFilter allowed) : m_allowed(std::move(allowed)) {}

CTclRead<CUserAgentArray::FillResult> CUserAgentArray::FillFromReply(const QByteArray &reply)
{
    // A reply that is no list names no box: the rows stay as they were.
    const CTclRead<CTclFields> elements = CTclList().SplitInPlace(reply);
    if (!elements)
        return elements.Unreadable();
    RemoveAll();
    FillResult result;
    m_records.reserve(elements->size());
    for (qsizetype i = 0; i < elements->size(); ++i) {
        if (appendRecord(elements->at(i)))
            continue;
        if (result.malformed++ == 0)
            result.firstMalformed = CUnreadable(QString::fromUtf8(elements->at(i)),
                                                TclFault::NotExpected(QStringLiteral("a user agent")))
                                        .In(TclEntryName(i));
    }
    m_records.shrink_to_fit();
    if (!m_texts.empty())
        m_texts.back().squeeze();
    return result;
}

void CUserAgentArray::RemoveAll()
{
    m_records.clear();
    m_texts.clear();
}

bool CUserAgentArray::appendRecord(QByteArrayView element)
{
    const CTclRead<CTclFields> read = CTclList().SplitInPlace(element);
    // Header, names, then name/value pairs.
    if (!read || read->size() < 2 || (read->size() - 2) % 2 != 0)
        return false;
    const CTclFields &fields = *read;
    // Number, parent, stamp, scenario and a fifth number.
    std::int32_t header[HeaderSize];
    if (!readHeader(fields.at(0), header))
        return false;
    const std::int32_t number = header[0];
    if ((number > HighMark && number != MailboxRoot) || (m_allowed && !m_allowed(number)))
        return true;

    QByteArrayView comment, extension, name1, name2;
    for (qsizetype i = 2; i + 1 < fields.size(); i += 2) {
        const QByteArrayView property = fields.at(i);
        // A later pair with the same name wins, as in the record.
        if (property == "&Comment")
            comment = fields.at(i + 1);
        else if (property == "&Ext")
            extension = fields.at(i + 1);
        else if (property == "&Name1")
            name1 = fields.at(i + 1);
        else if (property == "&Name2")
            name2 = fields.at(i + 1);
    }
    QByteArray &block = blockFor(comment.size() + extension.size() + name1.size() + 1 + name2.size());
    Record record;
    record.number = number;
    record.parent = header[1];
    record.block = std::uint32_t(m_texts.size() - 1);
    record.comment = std::uint32_t(block.size());
    block.append(comment);
    record.extension = std::uint32_t(block.size());
    block.append(extension);
    record.name = std::uint32_t(block.size());
    block.append(name1).append(' ').append(name2);
    record.end = std::uint32_t(block.size());
    m_records.push_back(record);
    return true;
}

QByteArray &CUserAgentArray::blockFor(qsizetype size)
{
    if (m_texts.empty() || m_texts.back().size() + size > m_texts.back().capacity()) {
        if (!m_texts.empty())
            m_texts.back().squeeze();
        m_texts.emplace_back();
        m_texts.back().reserve(qMax(size, TextBlockSize));
    }
    return m_texts.back();
}

QString CUserAgentArray::text(const Record &record, std::uint32_t begin, std::uint32_t end) const
{
    return QString::fromUtf8(m_texts[record.block].constData() + begin, qsizetype(end - begin));
}
