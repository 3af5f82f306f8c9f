// What every reader of a server text answers: the value it read, or that the
// text cannot be read, with the text itself and what is wrong with it, so
// that a window can say so in its own sentence and quote what it got. The
// two are told apart in the type. There is deliberately no way to turn the
// second into a value: no default, no conversion, no value_or. A caller
// looks first (`if (!read)`), says what it could not read, and goes on with
// what it can; reading the value of a text that cannot be read stops the
// program at once instead of handing on an empty list or a zero in its
// place.
#pragma once

#include <QString>

#include <ostream>
#include <utility>
#include <variant>

// A server text that cannot be read. `Fault` completes a sentence about the
// text ("is not a Tcl list"); `Part` names where it stands in a longer text
// ("entry 3", "the value of p_cnt_in in entry 3"), empty for the whole.
class CUnreadable {
public:
    CUnreadable(QString text, QString fault, QString part = {})
        : m_text(std::move(text)), m_fault(std::move(fault)), m_part(std::move(part))
    {
    }

    // The text as the server sent it, whole; a sentence bounds it.
    const QString &Text() const { return m_text; }
    const QString &Fault() const { return m_fault; }
    const QString &Part() const { return m_part; }
    bool IsWhole() const { return m_part.isEmpty(); }
    // The text is no Tcl list at all (not merely a list of the wrong shape).
    bool IsNotAList() const;

    // The same fault, said of the part `part` of a longer text: "entry 3",
    // then "element 2 of entry 3" when it was a part already.
    CUnreadable In(const QString &part) const;
    // A record whose field `name` cannot be read as `field` says: the
    // record is quoted, the fault names the field and its value.
    static CUnreadable OfField(const QString &record, const QString &name, const CUnreadable &field);

    bool operator==(const CUnreadable &) const = default;

private:
    QString m_text;
    QString m_fault;
    QString m_part;
};

// What each reader finds wrong, in words that follow the text's name.
namespace TclFault {
QString NotAList();
QString OddPairs();
QString NotANumber();
QString OutOfRange(qint64 lowest, qint64 highest);
QString TooFewElements(qsizetype wanted);
QString Missing(const QString &name);
QString NotExpected(const QString &what);
} // namespace TclFault

// Stops the program: the value of a read that failed was asked for.
[[noreturn]] void TclReadPastUnreadable(const CUnreadable &unreadable);

template <typename T> class [[nodiscard]] CTclRead {
public:
    CTclRead(T value) : m_read(std::in_place_index<0>, std::move(value)) {}
    CTclRead(CUnreadable unreadable) : m_read(std::in_place_index<1>, std::move(unreadable)) {}

    bool IsReadable() const { return m_read.index() == 0; }
    explicit operator bool() const { return IsReadable(); }

    // The value; only of a text that was read.
    const T &operator*() const & { return checked(); }
    T &operator*() & { return checked(); }
    T &&operator*() && { return std::move(checked()); }
    const T *operator->() const { return &checked(); }
    T *operator->() { return &checked(); }

    // What could not be read; only of a text that was not.
    const CUnreadable &Unreadable() const
    {
        Q_ASSERT(!IsReadable());
        return std::get<1>(m_read);
    }

    friend bool operator==(const CTclRead &read, const T &value)
    {
        return read.IsReadable() && *read == value;
    }
    friend void PrintTo(const CTclRead &read, std::ostream *out)
    {
        if (read.IsReadable())
            *out << "read";
        else
            *out << "unreadable: " << read.Unreadable().Text().toStdString() << ' '
                 << read.Unreadable().Fault().toStdString();
    }

private:
    const T &checked() const
    {
        if (!IsReadable())
            TclReadPastUnreadable(std::get<1>(m_read));
        return std::get<0>(m_read);
    }
    T &checked()
    {
        if (!IsReadable())
            TclReadPastUnreadable(std::get<1>(m_read));
        return std::get<0>(m_read);
    }

    std::variant<T, CUnreadable> m_read;
};
