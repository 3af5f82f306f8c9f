// The rule every record type of the configuration pages keeps: an edit
// changes one element of one entry. Entries are generated in odd but legal
// spellings (extra and empty elements, braces, quotes, several blanks,
// unknown words, long values, non-ASCII); each editable field is edited in
// turn through the record, and the text must come back byte for byte but
// for the edited element's word, which reads as its new value: every other
// element as the server spelled it, the blanks between them, and the words
// of the entries around it. The holidays are a list of words, not of
// entries: there every word the edit did not add or remove keeps its
// spelling and its place, and the blanks between such words stay.
#include "admin/config/records/answermethodlist.h"
#include "admin/config/records/holidaylist.h"
#include "admin/config/records/integrationgrouprecord.h"
#include "admin/config/records/ivrhostlist.h"
#include "admin/config/records/jobschedule.h"
#include "admin/config/records/languagelist.h"
#include "admin/config/records/languagetable.h"
#include "admin/config/records/portgrouplist.h"
#include "admin/config/records/serialportlist.h"
#include "admin/config/records/voiceportlist.h"
#include "admin/tcl/tclentry.h"
#include "admin/tcl/tclword.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>

namespace {

// Each test uses its own fixed seed, so every round is the same on each run.
constexpr int kRounds = 40;

// A list as it was spelled: its text and where each element's word stands.
struct SpelledList {
    // start is the offset of the word's first character in `text`, and end is the offset just past
    // its last one.
    struct Span {
        qsizetype start;
        qsizetype end;
    };
    QString text;
    QList<Span> words;

    QString Word(int i) const { return text.mid(words[i].start, words[i].end - words[i].start); }
};

// Odd spellings of values and of the blanks between them.
class OddSpellings {
public:
    // The seed decides every choice, so a failing round can be replayed.
    explicit OddSpellings(unsigned seed) : m_random(seed) {}

    // n must be positive. The result lies in 0 to n - 1.
    int Below(int n) { return int(m_random() % unsigned(n)); }
    QString Value()
    {
        // The spellings cover empty, blanks, braces, backslash, quotes, non-ASCII, unbalanced
        // braces, a leading "#", a sign, leading zeros, "$" and brackets.
        static const char *const values[] = {"", "plain", "two words", "{braced}", "a\\b", "\"quoted\"",
                                             "caf\xc3\xa9 \xe2\x82\xac", "unknown_word", "x}y{", "#hash", "-7",
                                             "007", "$var", "[cmd]"};
        // One time in eight the value is a run of '9' that is 60 to 259 characters long.
        if (Below(8) == 0)
            return QString(60 + Below(200), QLatin1Char('9'));
        return QString::fromUtf8(values[Below(int(std::size(values)))]);
    }
    QString Blank()
    {
        // The single blank is listed twice so that it comes up most often. " \n " puts a newline
        // between words.
        static const char *const blanks[] = {" ", " ", "  ", "\t", " \n "};
        return QString::fromLatin1(blanks[Below(int(std::size(blanks)))]);
    }
    // A word that reads as `value`, in one of the spellings Tcl allows.
    QString Word(const QString &value)
    {
        const QString bare = TclBareWord(value);
        // One time in three, and only when braces can hold the value, the value is braced.
        // Otherwise the spelling TclBareWord gives is used.
        if (Below(3) == 0 && IsSafeBetweenBraces(value.toUtf8()))
            return u'{' + value + u'}';
        return bare;
    }
    // A list of the words, joined by odd blanks, sometimes with blanks
    // around it, with where each word stands.
    SpelledList Spelled(const QStringList &values)
    {
        SpelledList list;
        // One list in four starts with blanks, and one in four ends with them.
        list.text = Below(4) == 0 ? Blank() : QString();
        for (int i = 0; i < values.size(); ++i) {
            if (i)
                list.text += Blank();
            // The start is taken after the separator, so a span covers the word alone.
            const qsizetype start = list.text.size();
            list.text += Word(values[i]);
            list.words.append({start, list.text.size()});
        }
        list.text += Below(4) == 0 ? Blank() : QString();
        return list;
    }
    // The same as a text; the words as spelled go to `words` when given.
    QString List(const QStringList &values, QStringList *words = nullptr)
    {
        const SpelledList list = Spelled(values);
        // The words are copied out only when a list for them is given.
        for (int i = 0; words && i < list.words.size(); ++i)
            words->append(list.Word(i));
        return list.text;
    }
    // Extra elements after those a page edits.
    QStringList Extras()
    {
        QStringList extras;
        // Zero to two extra values are added.
        for (int n = Below(3); n > 0; --n)
            extras << Value();
        return extras;
    }

private:
    std::mt19937 m_random;
};

// The elements of `text`, which must be a list.
QStringList elements(const QString &text)
{
    // A text that is no list fails the expectation, but its values are still returned so the test
    // can go on.
    const CTclEntry entry(text);
    EXPECT_TRUE(entry.IsList()) << text.toStdString();
    return entry.Values();
}

// The value of a list's one element, as `word` spells it.
QString wordValue(const QString &word)
{
    const QStringList values = elements(word);
    // The word must read as exactly one element. A second element would mean the word spilled into
    // its neighbour.
    EXPECT_EQ(values.size(), 1) << word.toStdString();
    return values.value(0);
}

// `after` holds every byte of `before` but those of the word at `span`;
// returns the word that stands there now.
QString respelledWord(const QString &before, const QString &after, SpelledList::Span span,
                      const QString &what)
{
    // The bytes before and after the span must open and close `after`. For example, before "a {b}
    // c" with span 2 to 5 and after "a x c", the head is "a ", the tail is " c", and "x" is
    // returned.
    const QString head = before.left(span.start);
    const QString tail = before.mid(span.end);
    EXPECT_TRUE(after.size() >= head.size() + tail.size() && after.startsWith(head) && after.endsWith(tail))
        << what.toStdString() << ": only the edited word may change\n"
        << before.toStdString() << "\n"
        << after.toStdString();
    return after.mid(head.size(), after.size() - head.size() - tail.size());
}

// One step down to the edited element: a list as the server spelled it and
// the element of it that holds the edit.
using Step = std::pair<const SpelledList *, int>;

// `written` is the server's text with one word respelled at each step down
// to the edited element, which reads as `value`: every other element keeps
// its word and every blank stays. An element the list lacked is added after
// the whole of its text.
void expectOnlyWordChanged(const QString &written, const QList<Step> &path, const QString &value,
                           const QString &what)
{
    // The text is narrowed one level at a time. At each level, the word at the step's index is
    // taken out of the written text, and its value becomes the text compared with the next level's
    // spelling.
    QString now = written;
    for (int level = 0; level < path.size(); ++level) {
        const auto &[list, index] = path[level];
        // An index past the spelled words means the list had no such element. Then the list's
        // whole text must open the written one, and at the last level the added element must read
        // as the value.
        if (index >= list->words.size()) {
            EXPECT_TRUE(now.startsWith(list->text))
                << what.toStdString() << ": an element added after the text\n"
                << list->text.toStdString() << "\n"
                << now.toStdString();
            if (level == path.size() - 1) {
                EXPECT_EQ(elements(now).value(index), value) << what.toStdString();
            }
            return;
        }
        now = wordValue(respelledWord(list->text, now, list->words[index], what));
    }
    // After every level, what is left is the innermost element's value.
    EXPECT_EQ(now, value) << what.toStdString();
}

// The words of `list` but those at `dropped` keep their spelling and their
// order in `written`, and the blanks between two kept words that had no
// dropped word between them stay; where words were dropped only blanks are
// left between the kept ones.
void expectKeptWords(const SpelledList &list, const QList<int> &dropped, const QString &written,
                     const QString &what)
{
    const auto blanksOnly = [](const QString &text) { return text.trimmed().isEmpty(); };
    // `at` walks through `written`, and `previousEnd` is where the last kept word ended in the
    // spelled text.
    qsizetype at = 0;
    qsizetype previousEnd = 0;
    bool droppedBefore = false;
    bool first = true;
    for (int i = 0; i < list.words.size(); ++i) {
        if (dropped.contains(i)) {
            droppedBefore = true;
            continue;
        }
        const QString word = list.Word(i);
        const QString original = list.text.mid(previousEnd, list.words[i].start - previousEnd);
        // When no word was dropped since the last kept one, the exact blanks between them must
        // follow in `written`.
        if (!droppedBefore) {
            EXPECT_EQ(written.mid(at, original.size()), original)
                << what.toStdString() << ": the blanks before word " << i;
            at += original.size();
        } else {
            // After a drop the word is searched for. Only blanks may stand before it, and at least
            // one unless it is the first word kept, so that two words never run together.
            const qsizetype found = written.indexOf(word, at);
            EXPECT_TRUE(found >= 0 && blanksOnly(written.mid(at, found - at)) && (first || found > at))
                << what.toStdString() << ": only blanks before word " << i << "\n"
                << written.toStdString();
            // A word that is not found leaves `at` where it was, so later checks still report
            // against the right place.
            at = found < 0 ? at : found;
        }
        EXPECT_EQ(written.mid(at, word.size()), word) << what.toStdString() << ": word " << i << "\n"
                                                      << written.toStdString();
        at += word.size();
        previousEnd = list.words[i].end;
        droppedBefore = false;
        first = false;
    }
    const QString rest = written.mid(at);
    // When the list ended in dropped words, or was empty, only blanks may trail. Otherwise the
    // trailing blanks must be kept byte for byte.
    if (droppedBefore || list.words.isEmpty()) {
        EXPECT_TRUE(blanksOnly(rest)) << what.toStdString() << ": " << written.toStdString();
    } else {
        EXPECT_EQ(rest, list.text.mid(previousEnd))
            << what.toStdString() << ": the blanks after the last word";
    }
}

// Every entry but `edited` comes back as its text; in the edited entry every
// element but the one at `element` keeps its value, and that one reads as
// `value` (an element added where the entry had none is allowed before it
// with the value the page showed).
void expectOnlyEdited(const QString &before, const QString &after, int edited, int element, const QString &value,
                      const QString &what)
{
    // The two texts are compared as list values, not as bytes, and both must hold the same number
    // of entries.
    const QStringList old = elements(before);
    const QStringList now = elements(after);
    ASSERT_EQ(now.size(), old.size()) << what.toStdString() << "\n" << before.toStdString() << "\n" << after.toStdString();
    for (int k = 0; k < old.size(); ++k) {
        if (k != edited) {
            EXPECT_EQ(now[k], old[k]) << what.toStdString() << " entry " << k;
            continue;
        }
        const QStringList oldElements = elements(old[k]);
        const QStringList newElements = elements(now[k]);
        EXPECT_EQ(newElements.value(element), value) << what.toStdString();
        // Only the elements the entry held before are checked. An element added to reach the
        // edited one is checked by the caller.
        for (int i = 0; i < oldElements.size(); ++i)
            if (i != element) {
                EXPECT_EQ(newElements.value(i), oldElements[i]) << what.toStdString() << " element " << i;
            }
    }
}

TEST(EntryPatchProperty, IvrHosts)
{
    OddSpellings odd(1);
    for (int round = 0; round < kRounds; ++round) {
        QList<SpelledList> spelled;
        QStringList entries;
        // Each round builds one to three entries. Each is a host, "s.ses", two odd values and
        // maybe extras.
        for (int n = 1 + odd.Below(3); n > 0; --n) {
            spelled << odd.Spelled(QStringList{QStringLiteral("host%1").arg(n), QStringLiteral("s.ses"),
                                               odd.Value(), odd.Value()} +
                                   odd.Extras());
            entries << spelled.back().text;
        }
        const SpelledList list = odd.Spelled(entries);
        const QString text = list.text;
        // Records are counted from 1 and entries from 0, so record `row` is entry row - 1. Each
        // field is edited on a fresh parse.
        for (int row = 1; row <= entries.size(); ++row) {
            for (int field = 0; field < 4; ++field) {
                CIvrHostList hosts;
                hosts.Parse(text);
                IvrHostRecord &record = hosts.Record(row);
                QString *fields[] = {&record.host, &record.sessionFile, &record.userId, &record.password};
                // The new value holds a blank and a non-ASCII letter, so it has to be quoted or
                // braced when written.
                const QString value = QStringLiteral("new\xc3\xa9 %1").arg(field);
                *fields[field] = value;
                expectOnlyEdited(text, hosts.Format(), row - 1, field, value, QStringLiteral("IVR host"));
                // There are two levels: the entry within the list, then the field within the
                // entry.
                expectOnlyWordChanged(hosts.Format(), {{&list, row - 1}, {&spelled[row - 1], field}}, value,
                                      QStringLiteral("IVR host"));
            }
        }
    }
}

TEST(EntryPatchProperty, AnswerMethods)
{
    OddSpellings odd(2);
    for (int round = 0; round < kRounds; ++round) {
        QList<SpelledList> spelledValues;
        QList<SpelledList> spelled;
        QStringList entries;
        for (int n = 1 + odd.Below(3); n > 0; --n) {
            // An entry is a name, a values list and maybe extras. The values list keeps one to
            // three of greeting, rings (1 to 15) and group, then maybe extras.
            QStringList values{odd.Value(), QString::number(1 + odd.Below(15)), odd.Value()};
            values = values.mid(0, 1 + odd.Below(3)) + odd.Extras();
            spelledValues << odd.Spelled(values);
            spelled << odd.Spelled(QStringList{odd.Value(), spelledValues.back().text} + odd.Extras());
            entries << spelled.back().text;
        }
        const SpelledList list = odd.Spelled(entries);
        const QString text = list.text;
        for (int row = 1; row <= entries.size(); ++row) {
            for (int field = 0; field < 4; ++field) {
                CAnswerMethodList methods;
                methods.Parse(text);
                AnswerMethodRecord &record = methods.Record(row);
                const AnswerMethodRecord read = record;
                QString *fields[] = {&record.name, &record.greeting, &record.rings, &record.group};
                // Rings get "9", a number in the accepted range. The other fields get a non-ASCII
                // text.
                const QString value = field == 2 ? QStringLiteral("9") : QStringLiteral("Ren\xc3\xa9 %1").arg(field);
                *fields[field] = value;
                const QString written = methods.Format();
                // The name is element 0 of the entry itself, so it is checked like the other
                // lists' fields.
                if (field == 0) {
                    expectOnlyEdited(text, written, row - 1, 0, value, QStringLiteral("answer method name"));
                    expectOnlyWordChanged(written, {{&list, row - 1}, {&spelled[row - 1], 0}}, value,
                                          QStringLiteral("answer method name"));
                    continue;
                }
                // There are three levels: the entry, its values list as element 1, then the edited
                // value.
                expectOnlyWordChanged(
                    written, {{&list, row - 1}, {&spelled[row - 1], 1}, {&spelledValues[row - 1], field - 1}},
                    value, QStringLiteral("answer method value"));
                // The edited value lives in the entry's values list.
                const QStringList readValues = elements(elements(elements(text)[row - 1]).value(1));
                const QStringList nowValues = elements(elements(elements(written)[row - 1]).value(1));
                EXPECT_EQ(nowValues.value(field - 1), value);
                // A value the server lacked before the edited one must be written as the page
                // showed it. For example, editing the group of an entry with only a greeting also
                // writes the rings shown.
                const QString shown[] = {read.greeting, read.rings, read.group};
                for (int i = 0; i < qMax(readValues.size(), int(nowValues.size())); ++i)
                    if (i != field - 1) {
                        EXPECT_EQ(nowValues.value(i), i < readValues.size() ? readValues[i] : shown[i]);
                    }
                QStringList oldEntry = elements(elements(text)[row - 1]);
                QStringList newEntry = elements(elements(written)[row - 1]);
                // With the values list taken out of both, the name and the extras must match
                // whenever the entry had more than its name.
                oldEntry.removeAt(qMin(1, int(oldEntry.size()) - 1));
                newEntry.removeAt(1);
                if (elements(elements(text)[row - 1]).size() > 1) {
                    EXPECT_EQ(newEntry, oldEntry);
                }
            }
        }
    }
}

TEST(EntryPatchProperty, PortGroups)
{
    OddSpellings odd(3);
    // Notification groups have three editable elements: id, ports and limit. Statistical ones have
    // two.
    for (CPortGroupList::Kind kind : {CPortGroupList::Notification, CPortGroupList::Statistical}) {
        for (int round = 0; round < kRounds; ++round) {
            QList<SpelledList> spelled;
            QStringList entries;
            for (int n = 1 + odd.Below(3); n > 0; --n) {
                spelled << odd.Spelled(
                    QStringList{odd.Value(), odd.List({"1", "2", odd.Value()}), odd.Value()} + odd.Extras());
                entries << spelled.back().text;
            }
            const SpelledList list = odd.Spelled(entries);
            const QString text = list.text;
            const int fields = kind == CPortGroupList::Notification ? 3 : 2;
            for (int i = 0; i < entries.size(); ++i) {
                for (int field = 0; field < fields; ++field) {
                    CPortGroupList groups(kind);
                    groups.Load(text, 24);
                    QString value;
                    if (field == 0) {
                        value = QStringLiteral("Gr\xc3\xbcppe");
                        groups.SetId(i, value);
                    } else if (field == 1) {
                        // Ports 3 and 4 are written as one element reading "3 4".
                        value = QStringLiteral("3 4");
                        groups.SetPorts(i, {3, 4});
                    } else {
                        value = QStringLiteral("42");
                        groups.SetLimit(i, 42);
                    }
                    // Save is called twice, and both calls must give the same text.
                    expectOnlyEdited(text, groups.Save(), i, field, value, QStringLiteral("port group"));
                    expectOnlyWordChanged(groups.Save(), {{&list, i}, {&spelled[i], field}}, value,
                                          QStringLiteral("port group"));
                }
            }
        }
    }
}

TEST(EntryPatchProperty, SerialPortResources)
{
    OddSpellings odd(4);
    const QStringList names{"COM1", "COM2", "COM3"};
    // Each setting is drawn from three texts, some of which may lie outside the setting's table.
    // Those are skipped when the page calls them unreadable.
    const QStringList settings[] = {{"9600", "31250", "110"}, {"7", "9", "8"}, {"NOPARITY", "noparity", "ODDPARITY"},
                                    {"ONESTOPBIT", "3", "TWOSTOPBITS"}};
    for (int round = 0; round < kRounds; ++round) {
        QList<SpelledList> spelled;
        QStringList entries;
        for (const QString &name : names) {
            QStringList values{name, odd.Value()};
            for (const QStringList &choices : settings)
                values << choices[odd.Below(3)];
            values << odd.Value();
            spelled << odd.Spelled(values + odd.Extras());
            entries << spelled.back().text;
        }
        const SpelledList list = odd.Spelled(entries);
        const QString text = list.text;
        for (int port = 0; port < names.size(); ++port) {
            for (int field = 0; field < 6; ++field) {
                CSerialPortList ports;
                QStringList conflicts;
                // No SMDI groups are given, so every entry is taken as a resource, and port i is
                // names[i].
                ports.Load(names, {}, text, conflicts);
                SerialPortRecord &record = ports.At(port);
                QString value;
                if (field == 0) {
                    value = QStringLiteral("R\xc3\xa9source");
                    record.groupName = value;
                } else if (field == 5) {
                    // The phone number holds blanks and must be written as one element.
                    value = QStringLiteral("+1 (949) 555-1234");
                    record.phoneNumber = value;
                } else {
                    const int setting = field - 1;
                    if (!record.IsSettingReadable(setting))
                        continue; // the page refuses to edit it
                    // The other of the first two indexes is chosen, so the setting always changes.
                    const int index = record.SettingIndex(setting) == 0 ? 1 : 0;
                    record.SetSettingIndex(setting, index);
                    value = CSerialPortList::SettingText(setting, index);
                }
                // Field n is entry element n + 1, because element 0 is the port name.
                expectOnlyEdited(text, ports.SaveResources(), port, field + 1, value, QStringLiteral("serial port"));
                expectOnlyWordChanged(ports.SaveResources(), {{&list, port}, {&spelled[port], field + 1}},
                                      value, QStringLiteral("serial port"));
            }
        }
    }
}

TEST(EntryPatchProperty, VoicePortLines)
{
    OddSpellings odd(5);
    for (int round = 0; round < kRounds; ++round) {
        const SpelledList spelled = odd.Spelled(QStringList{odd.Value(), odd.Value()} + odd.Extras());
        const QString line = spelled.text;
        for (int field = 0; field < 2; ++field) {
            // Each field is edited on a freshly parsed record, so only one edit is in each written
            // line.
            VoicePortRecord record = CVoicePortList::ParseLine(line);
            const QString value = QStringLiteral("\xc3\xa9dit %1").arg(field);
            (field == 0 ? record.extension : record.answerMethod) = value;
            const QString written = CVoicePortList::FormatLine(record);
            const QStringList before = elements(line);
            QStringList expected = before;
            // The expected values are padded with empty elements up to the edited one.
            while (expected.size() <= field)
                expected << QString();
            expected[field] = value;
            EXPECT_EQ(elements(written), expected) << line.toStdString();
            expectOnlyWordChanged(written, {{&spelled, field}}, value, QStringLiteral("voice port"));
        }
    }
}

TEST(EntryPatchProperty, IntegrationGroupSmdiPort)
{
    OddSpellings odd(6);
    for (int round = 0; round < kRounds; ++round) {
        QStringList values(IntegrationValues::ServerValueCount);
        for (QString &value : values)
            value = odd.Value();
        // Only the texts at index 1 and index 7 are set by hand. Index 7 is the SMDI port list
        // spelled here.
        values[1] = QStringLiteral("1");
        const SpelledList port =
            odd.Spelled(QStringList{"COM1", QStringList{"9600", "31250"}[odd.Below(2)],
                                    QStringList{"8", "9"}[odd.Below(2)], "NONE", "ONESTOPBIT"} +
                        odd.Extras());
        values[7] = port.text;
        for (int field = 0; field < 5; ++field) {
            IntegrationGroupRecord record = IntegrationValues::FromServerValues(QStringLiteral("PBX"), values);
            QString value;
            // The indexes set are paired with the texts the written list is expected to hold at
            // the matching element.
            switch (field) {
            case 0:
                value = QStringLiteral("COM\xc3\xa9");
                record.smdiPortName = value;
                break;
            case 1:
                record.baudIndex = 9;
                value = QStringLiteral("38400");
                break;
            case 2:
                record.dataBitsIndex = 0;
                value = QStringLiteral("7");
                break;
            case 3:
                record.parityIndex = 3;
                value = QStringLiteral("ODDPARITY");
                break;
            default:
                record.stopBitsIndex = 2;
                value = QStringLiteral("TWOSTOPBITS");
                break;
            }
            const QStringList written = IntegrationValues::ToServerValues(record);
            // Every server value but the SMDI port must come back as it was read.
            for (int k = 0; k < values.size(); ++k)
                if (k != 7) {
                    EXPECT_EQ(written[k], values[k]) << "value " << k;
                }
            const QStringList before = elements(values[7]);
            QStringList expected = before;
            expected[field] = value;
            EXPECT_EQ(elements(written[7]), expected) << values[7].toStdString();
            expectOnlyWordChanged(written[7], {{&port, field}}, value, QStringLiteral("SMDI port"));
        }
    }
}

// Each of `words` stands in `text` in its order.
bool spelledInOrder(const QString &text, const QStringList &words)
{
    // Each word is searched for after the end of the one before. What lies between them is not
    // checked.
    qsizetype at = 0;
    for (const QString &word : words) {
        at = text.indexOf(word, at);
        if (at < 0)
            return false;
        at += word.size();
    }
    return true;
}

TEST(EntryPatchProperty, Holidays)
{
    OddSpellings odd(7);
    // The holidays come with and without a year, one with a leading blank. The other words are
    // texts the list must keep without reading them as holidays.
    const QStringList holidays{"12/25", "07/04", "1/1/2030", " 3/17", "2/29/2032", "12/24/2030", "7/4/2031"};
    const QStringList others{"", "x/1", "257/1", "new year", "caf\xc3\xa9", "13/1"};
    for (int round = 0; round < kRounds; ++round) {
        QStringList values;
        for (int n = 1 + odd.Below(7); n > 0; --n)
            values << (odd.Below(3) == 0 ? others[odd.Below(int(others.size()))] : holidays[odd.Below(int(holidays.size()))]);
        const SpelledList spelled = odd.Spelled(values);
        const QString text = spelled.text;

        CHolidayList fixed;
        CHolidayList yearly;
        QStringList unreadable;
        HolidayText::Parse(text, fixed, yearly, unreadable);
        // With no edit, the text must come back exactly.
        ASSERT_EQ(HolidayText::FormatKeeping(text, fixed, yearly), text);
        // Each holiday removed in turn: its words go, every other stays.
        for (const CHolidayList *list : {&fixed, &yearly}) {
            // Each holiday is taken by value, and both lists are copied, so each removal starts
            // from the text as read.
            for (HolidayRecord removed : list->Items()) {
                CHolidayList editedFixed = fixed;
                CHolidayList editedYearly = yearly;
                (removed.IsYearly() ? editedYearly : editedFixed).Remove(removed);
                const QString written = HolidayText::FormatKeeping(text, editedFixed, editedYearly);
                QStringList keptValues;
                QList<int> dropped;
                // Every word that reads as the removed holiday is expected to go, so duplicates go
                // together. Words that are not holidays always stay.
                for (int i = 0; i < values.size(); ++i) {
                    HolidayRecord holiday;
                    if (!HolidayText::ParseWord(values[i], holiday) || holiday != removed)
                        keptValues << values[i];
                    else
                        dropped << i;
                }
                EXPECT_EQ(elements(written), keptValues) << text.toStdString();
                expectKeptWords(spelled, dropped, written, QStringLiteral("holidays"));
            }
        }
        // A holiday added: the server's text stays whole before it.
        const HolidayRecord added = HolidayRecord::Make(31, 12, 2037);
        // A holiday already in the list is not added again, so this part is skipped.
        if (!fixed.Contains(added)) {
            CHolidayList editedFixed = fixed;
            editedFixed.Insert(added);
            const QString written = HolidayText::FormatKeeping(text, editedFixed, yearly);
            EXPECT_TRUE(written.startsWith(text)) << text.toStdString();
            EXPECT_EQ(elements(written), elements(text) << QStringLiteral("12/31/2037"));
        }
    }
}

TEST(EntryPatchProperty, JobSchedules)
{
    OddSpellings odd(8);
    const auto hexDigits = [&odd](int count) {
        static const char digits[] = "0123456789abcdefABCDEF";
        QString text;
        for (int i = 0; i < count; ++i)
            text += QLatin1Char(digits[odd.Below(22)]);
        return text;
    };
    for (int round = 0; round < kRounds; ++round) {
        // The text is 16 hex digits, a '1', then zero to seven more hex digits. Upper and lower
        // case digits are both used.
        const QString text = hexDigits(16) + QLatin1Char('1') + hexDigits(odd.Below(8));
        ASSERT_TRUE(CJobSchedule(text).IsReadable()) << text.toStdString();
        for (int field = CJobSchedule::ActiveDays; field <= CJobSchedule::Month; ++field) {
            CJobSchedule schedule(text);
            // r lies in 0 to 253, so (current + 1 + r) % 256 never equals the current value.
            const int value = (schedule.GetField(CJobSchedule::Field(field)) + 1 + odd.Below(254)) % 256;
            schedule.SetField(CJobSchedule::Field(field), value);
            const QString written = schedule.Text();
            // Each field is two hex digits at offset 2 × field. The edit must change those two and
            // keep the length and every other character.
            ASSERT_EQ(written.size(), text.size());
            EXPECT_EQ(written.mid(2 * field, 2).toInt(nullptr, 16), value);
            EXPECT_EQ(written.left(2 * field), text.left(2 * field));
            EXPECT_EQ(written.mid(2 * field + 2), text.mid(2 * field + 2));
        }
        // A new start changes the start and its month only.
        CJobSchedule schedule(text);
        ASSERT_TRUE(schedule.SetStart(QDateTime(QDate(2031, 3, 9), QTime(8, 30))));
        // Everything before the month field must stay, and the month must become March.
        EXPECT_EQ(schedule.Text().left(2 * CJobSchedule::Month), text.left(2 * CJobSchedule::Month));
        EXPECT_EQ(schedule.GetField(CJobSchedule::Month), 3);
        EXPECT_EQ(schedule.StartTime(), QDateTime(QDate(2031, 3, 9), QTime(8, 30)).toSecsSinceEpoch());
    }
}

TEST(EntryPatchProperty, Languages)
{
    OddSpellings odd(9);
    const QStringList names{"English", "Fran\xc3\xa7" "ais", "Deutsch", "Espa\xc3\xb1ol"};
    for (int round = 0; round < kRounds; ++round) {
        QList<SpelledList> spelled;
        QStringList entries;
        QList<QStringList> files;
        for (int id = 0; id < names.size(); ++id) {
            QStringList entry{names[id]};
            files.append(QStringList());
            // Each language gets one to three files, each in a pair of file and id, maybe with
            // extras after the id.
            for (int n = 1 + odd.Below(3); n > 0; --n) {
                const QString file = QStringLiteral("%1 %2.pmt").arg(odd.Value()).arg(n);
                files.back() << file;
                // A pair may hold more after its id.
                entry << odd.List(QStringList{file, QString::number(id)} + odd.Extras());
            }
            spelled << odd.Spelled(entry);
            entries << spelled.back().text;
        }
        QStringList entryWords;
        const QString table = odd.List(entries, &entryWords);
        QStringList pairs;
        // Only the first `inUse` languages have pairs in the prompt-file list.
        const int inUse = 1 + odd.Below(int(names.size()));
        for (int id = 0; id < inUse; ++id)
            for (const QString &file : files[id])
                pairs << odd.List({file, QString::number(id)});
        QStringList pairWords;
        const QString promptFiles = odd.List(pairs, &pairWords);
        const CLanguageTable server(table);
        for (int edited = 0; edited < names.size(); ++edited) {
            for (int edit = 0; edit < 2; ++edit) {
                CLanguageList languages;
                languages.Load(promptFiles, table, server);
                ASSERT_TRUE(languages.IsReadable());
                LanguageRecord *record = nullptr;
                // The records are reached directly by name, and the names are distinct.
                for (LanguageRecord &each : languages.m_records)
                    if (each.name == names[edited])
                        record = &each;
                ASSERT_NE(record, nullptr);
                QStringList keptFiles = record->promptFiles;
                // Edit 0 puts a new file first. Edit 1 drops the first file, but only when another
                // remains.
                if (edit == 0)
                    record->promptFiles.prepend(QStringLiteral("new {file}.pmt"));
                else if (record->promptFiles.size() > 1)
                    keptFiles = (record->promptFiles = record->promptFiles.mid(1));
                else
                    continue;
                QString writtenFiles;
                QString writtenTable;
                ASSERT_TRUE(languages.Format(server, writtenFiles, writtenTable));
                const QStringList before = elements(table);
                const QStringList after = elements(writtenTable);
                ASSERT_EQ(after.size(), before.size());
                // Byte for byte around the edited entry.
                qsizetype start = 0;
                for (int k = 0; k < edited; ++k)
                    start = table.indexOf(entryWords[k], start) + entryWords[k].size();
                start = table.indexOf(entryWords[edited], start);
                const QString suffix = table.mid(start + entryWords[edited].size());
                EXPECT_TRUE(writtenTable.startsWith(table.left(start)) && writtenTable.endsWith(suffix))
                    << table.toStdString() << "\n" << writtenTable.toStdString();
                for (int k = 0; k < before.size(); ++k) {
                    if (k != edited) {
                        EXPECT_EQ(after[k], before[k]) << "language " << k;
                        continue;
                    }
                    // The name and each kept pair as the server spelled it.
                    const QStringList oldEntry = elements(before[k]);
                    const QStringList newEntry = elements(after[k]);
                    EXPECT_EQ(newEntry.value(0), oldEntry.value(0));
                    // Each pair whose file stays must appear in the new entry spelled as before.
                    for (int i = 1; i < oldEntry.size(); ++i)
                        if (keptFiles.contains(elements(oldEntry[i]).value(0))) {
                            EXPECT_TRUE(newEntry.contains(oldEntry[i])) << oldEntry[i].toStdString();
                        }
                    QStringList newFiles;
                    for (int i = 1; i < newEntry.size(); ++i)
                        newFiles << elements(newEntry[i]).value(0);
                    EXPECT_EQ(newFiles, record->promptFiles);
                    // A pair dropped takes only its word and the blanks
                    // before it; a pair added before the others has the
                    // entry written anew, each word as the server spelled it.
                    if (edit == 1) {
                        expectKeptWords(spelled[k], {1}, after[k], QStringLiteral("language"));
                    } else {
                        QStringList words;
                        for (int i = 0; i < spelled[k].words.size(); ++i)
                            words << spelled[k].Word(i);
                        EXPECT_TRUE(spelledInOrder(after[k], words)) << after[k].toStdString();
                    }
                }
                // The pairs in use: another language's pairs as they were.
                if (edited >= inUse) {
                    EXPECT_EQ(writtenFiles, promptFiles);
                    continue;
                }
                // The pairs of the other languages must appear in the written text in their order,
                // each spelled as before.
                QStringList otherPairs;
                for (int k = 0; k < pairs.size(); ++k)
                    if (elements(pairs[k]).value(1) != QString::number(edited))
                        otherPairs << pairWords[k];
                EXPECT_TRUE(spelledInOrder(writtenFiles, otherPairs)) << promptFiles.toStdString();
            }
        }
    }
}

} // namespace
