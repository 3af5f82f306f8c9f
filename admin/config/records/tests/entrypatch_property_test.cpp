// The rule every record type of the configuration pages keeps: an edit
// changes one element of one entry. Entries are generated in odd but legal
// spellings (extra and empty elements, braces, quotes, several blanks,
// unknown words, long values, non-ASCII); each editable field is edited in
// turn through the record, and every other element of every entry must
// come back byte for byte, the edited one reading as its new value. The
// holidays are a list of words, not of entries: there every word the edit
// did not add or remove keeps its spelling and its place.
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

namespace {

constexpr int kRounds = 40;

// Odd spellings of values and of the blanks between them.
class OddSpellings {
public:
    explicit OddSpellings(unsigned seed) : m_random(seed) {}

    int Below(int n) { return int(m_random() % unsigned(n)); }
    QString Value()
    {
        static const char *const values[] = {"", "plain", "two words", "{braced}", "a\\b", "\"quoted\"",
                                             "caf\xc3\xa9 \xe2\x82\xac", "unknown_word", "x}y{", "#hash", "-7",
                                             "007", "$var", "[cmd]"};
        if (Below(8) == 0)
            return QString(60 + Below(200), QLatin1Char('9'));
        return QString::fromUtf8(values[Below(int(std::size(values)))]);
    }
    QString Blank()
    {
        static const char *const blanks[] = {" ", " ", "  ", "\t", " \n "};
        return QString::fromLatin1(blanks[Below(int(std::size(blanks)))]);
    }
    // A word that reads as `value`, in one of the spellings Tcl allows.
    QString Word(const QString &value)
    {
        const QString bare = TclBareWord(value);
        if (Below(3) == 0 && IsSafeBetweenBraces(value.toUtf8()))
            return u'{' + value + u'}';
        return bare;
    }
    // A list of the words, joined by odd blanks, sometimes with blanks
    // around it; the words as spelled go to `words` when given.
    QString List(const QStringList &values, QStringList *words = nullptr)
    {
        QString text = Below(4) == 0 ? Blank() : QString();
        for (int i = 0; i < values.size(); ++i) {
            const QString word = Word(values[i]);
            if (words)
                words->append(word);
            text += (i ? Blank() : QString()) + word;
        }
        return text + (Below(4) == 0 ? Blank() : QString());
    }
    // Extra elements after those a page edits.
    QStringList Extras()
    {
        QStringList extras;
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
    const CTclEntry entry(text);
    EXPECT_TRUE(entry.IsList()) << text.toStdString();
    return entry.Values();
}

// Every entry but `edited` comes back as its text; in the edited entry every
// element but the one at `element` keeps its value, and that one reads as
// `value` (an element added where the entry had none is allowed before it
// with the value the page showed).
void expectOnlyEdited(const QString &before, const QString &after, int edited, int element, const QString &value,
                      const QString &what)
{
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
        QStringList entries;
        for (int n = 1 + odd.Below(3); n > 0; --n)
            entries << odd.List(QStringList{QStringLiteral("host%1").arg(n), QStringLiteral("s.ses"), odd.Value(),
                                            odd.Value()} +
                                odd.Extras());
        const QString text = odd.List(entries);
        for (int row = 1; row <= entries.size(); ++row) {
            for (int field = 0; field < 4; ++field) {
                CIvrHostList hosts;
                hosts.Parse(text);
                IvrHostRecord &record = hosts.Record(row);
                QString *fields[] = {&record.host, &record.sessionFile, &record.userId, &record.password};
                const QString value = QStringLiteral("new\xc3\xa9 %1").arg(field);
                *fields[field] = value;
                expectOnlyEdited(text, hosts.Format(), row - 1, field, value, QStringLiteral("IVR host"));
            }
        }
    }
}

TEST(EntryPatchProperty, AnswerMethods)
{
    OddSpellings odd(2);
    for (int round = 0; round < kRounds; ++round) {
        QStringList entries;
        for (int n = 1 + odd.Below(3); n > 0; --n) {
            QStringList values{odd.Value(), QString::number(1 + odd.Below(15)), odd.Value()};
            values = values.mid(0, 1 + odd.Below(3)) + odd.Extras();
            entries << odd.List(QStringList{odd.Value(), odd.List(values)} + odd.Extras());
        }
        const QString text = odd.List(entries);
        for (int row = 1; row <= entries.size(); ++row) {
            for (int field = 0; field < 4; ++field) {
                CAnswerMethodList methods;
                methods.Parse(text);
                AnswerMethodRecord &record = methods.Record(row);
                const AnswerMethodRecord read = record;
                QString *fields[] = {&record.name, &record.greeting, &record.rings, &record.group};
                const QString value = field == 2 ? QStringLiteral("9") : QStringLiteral("Ren\xc3\xa9 %1").arg(field);
                *fields[field] = value;
                const QString written = methods.Format();
                if (field == 0) {
                    expectOnlyEdited(text, written, row - 1, 0, value, QStringLiteral("answer method name"));
                    continue;
                }
                // The edited value lives in the entry's values list.
                const QStringList readValues = elements(elements(elements(text)[row - 1]).value(1));
                const QStringList nowValues = elements(elements(elements(written)[row - 1]).value(1));
                EXPECT_EQ(nowValues.value(field - 1), value);
                const QString shown[] = {read.greeting, read.rings, read.group};
                for (int i = 0; i < qMax(readValues.size(), int(nowValues.size())); ++i)
                    if (i != field - 1) {
                        EXPECT_EQ(nowValues.value(i), i < readValues.size() ? readValues[i] : shown[i]);
                    }
                QStringList oldEntry = elements(elements(text)[row - 1]);
                QStringList newEntry = elements(elements(written)[row - 1]);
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
    for (CPortGroupList::Kind kind : {CPortGroupList::Notification, CPortGroupList::Statistical}) {
        for (int round = 0; round < kRounds; ++round) {
            QStringList entries;
            for (int n = 1 + odd.Below(3); n > 0; --n)
                entries << odd.List(QStringList{odd.Value(), odd.List({"1", "2", odd.Value()}), odd.Value()} +
                                    odd.Extras());
            const QString text = odd.List(entries);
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
                        value = QStringLiteral("3 4");
                        groups.SetPorts(i, {3, 4});
                    } else {
                        value = QStringLiteral("42");
                        groups.SetLimit(i, 42);
                    }
                    expectOnlyEdited(text, groups.Save(), i, field, value, QStringLiteral("port group"));
                }
            }
        }
    }
}

TEST(EntryPatchProperty, SerialPortResources)
{
    OddSpellings odd(4);
    const QStringList names{"COM1", "COM2", "COM3"};
    const QStringList settings[] = {{"9600", "31250", "110"}, {"7", "9", "8"}, {"NOPARITY", "noparity", "ODDPARITY"},
                                    {"ONESTOPBIT", "3", "TWOSTOPBITS"}};
    for (int round = 0; round < kRounds; ++round) {
        QStringList entries;
        for (const QString &name : names) {
            QStringList values{name, odd.Value()};
            for (const QStringList &choices : settings)
                values << choices[odd.Below(3)];
            values << odd.Value();
            entries << odd.List(values + odd.Extras());
        }
        const QString text = odd.List(entries);
        for (int port = 0; port < names.size(); ++port) {
            for (int field = 0; field < 6; ++field) {
                CSerialPortList ports;
                QStringList conflicts;
                ports.Load(names, {}, text, conflicts);
                SerialPortRecord &record = ports.At(port);
                QString value;
                if (field == 0) {
                    value = QStringLiteral("R\xc3\xa9source");
                    record.groupName = value;
                } else if (field == 5) {
                    value = QStringLiteral("+1 (949) 555-1234");
                    record.phoneNumber = value;
                } else {
                    const int setting = field - 1;
                    if (!record.IsSettingReadable(setting))
                        continue; // the page refuses to edit it
                    const int index = record.SettingIndex(setting) == 0 ? 1 : 0;
                    record.SetSettingIndex(setting, index);
                    value = CSerialPortList::SettingText(setting, index);
                }
                expectOnlyEdited(text, ports.SaveResources(), port, field + 1, value, QStringLiteral("serial port"));
            }
        }
    }
}

TEST(EntryPatchProperty, VoicePortLines)
{
    OddSpellings odd(5);
    for (int round = 0; round < kRounds; ++round) {
        const QString line = odd.List(QStringList{odd.Value(), odd.Value()} + odd.Extras());
        for (int field = 0; field < 2; ++field) {
            VoicePortRecord record = CVoicePortList::ParseLine(line);
            const QString value = QStringLiteral("\xc3\xa9dit %1").arg(field);
            (field == 0 ? record.extension : record.answerMethod) = value;
            const QString written = CVoicePortList::FormatLine(record);
            const QStringList before = elements(line);
            QStringList expected = before;
            while (expected.size() <= field)
                expected << QString();
            expected[field] = value;
            EXPECT_EQ(elements(written), expected) << line.toStdString();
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
        values[1] = QStringLiteral("1");
        values[7] = odd.List(QStringList{"COM1", QStringList{"9600", "31250"}[odd.Below(2)],
                                         QStringList{"8", "9"}[odd.Below(2)], "NONE", "ONESTOPBIT"} +
                             odd.Extras());
        for (int field = 0; field < 5; ++field) {
            IntegrationGroupRecord record = IntegrationValues::FromServerValues(QStringLiteral("PBX"), values);
            QString value;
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
            for (int k = 0; k < values.size(); ++k)
                if (k != 7) {
                    EXPECT_EQ(written[k], values[k]) << "value " << k;
                }
            const QStringList before = elements(values[7]);
            QStringList expected = before;
            expected[field] = value;
            EXPECT_EQ(elements(written[7]), expected) << values[7].toStdString();
        }
    }
}

// Each of `words` stands in `text` in its order.
bool spelledInOrder(const QString &text, const QStringList &words)
{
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
    const QStringList holidays{"12/25", "07/04", "1/1/2030", " 3/17", "2/29/2032", "12/24/2030", "7/4/2031"};
    const QStringList others{"", "x/1", "257/1", "new year", "caf\xc3\xa9", "13/1"};
    for (int round = 0; round < kRounds; ++round) {
        QStringList values;
        for (int n = 1 + odd.Below(7); n > 0; --n)
            values << (odd.Below(3) == 0 ? others[odd.Below(int(others.size()))] : holidays[odd.Below(int(holidays.size()))]);
        QStringList words;
        const QString text = odd.List(values, &words);

        CHolidayList fixed;
        CHolidayList yearly;
        QStringList unreadable;
        HolidayText::Parse(text, fixed, yearly, unreadable);
        ASSERT_EQ(HolidayText::FormatKeeping(text, fixed, yearly), text);
        // Each holiday removed in turn: its words go, every other stays.
        for (const CHolidayList *list : {&fixed, &yearly}) {
            for (HolidayRecord removed : list->Items()) {
                CHolidayList editedFixed = fixed;
                CHolidayList editedYearly = yearly;
                (removed.IsYearly() ? editedYearly : editedFixed).Remove(removed);
                const QString written = HolidayText::FormatKeeping(text, editedFixed, editedYearly);
                QStringList keptValues;
                QStringList keptWords;
                for (int i = 0; i < values.size(); ++i) {
                    HolidayRecord holiday;
                    if (!HolidayText::ParseWord(values[i], holiday) || holiday != removed) {
                        keptValues << values[i];
                        keptWords << words[i];
                    }
                }
                EXPECT_EQ(elements(written), keptValues) << text.toStdString();
                EXPECT_TRUE(spelledInOrder(written, keptWords)) << text.toStdString() << "\n" << written.toStdString();
            }
        }
        // A holiday added: the server's text stays whole before it.
        const HolidayRecord added = HolidayRecord::Make(31, 12, 2037);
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
        const QString text = hexDigits(16) + QLatin1Char('1') + hexDigits(odd.Below(8));
        ASSERT_TRUE(CJobSchedule(text).IsReadable()) << text.toStdString();
        for (int field = CJobSchedule::ActiveDays; field <= CJobSchedule::Month; ++field) {
            CJobSchedule schedule(text);
            const int value = (schedule.GetField(CJobSchedule::Field(field)) + 1 + odd.Below(254)) % 256;
            schedule.SetField(CJobSchedule::Field(field), value);
            const QString written = schedule.Text();
            ASSERT_EQ(written.size(), text.size());
            EXPECT_EQ(written.mid(2 * field, 2).toInt(nullptr, 16), value);
            EXPECT_EQ(written.left(2 * field), text.left(2 * field));
            EXPECT_EQ(written.mid(2 * field + 2), text.mid(2 * field + 2));
        }
        // A new start changes the start and its month only.
        CJobSchedule schedule(text);
        ASSERT_TRUE(schedule.SetStart(QDateTime(QDate(2031, 3, 9), QTime(8, 30))));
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
        QStringList entries;
        QList<QStringList> files;
        for (int id = 0; id < names.size(); ++id) {
            QStringList entry{names[id]};
            files.append(QStringList());
            for (int n = 1 + odd.Below(3); n > 0; --n) {
                const QString file = QStringLiteral("%1 %2.pmt").arg(odd.Value()).arg(n);
                files.back() << file;
                // A pair may hold more after its id.
                entry << odd.List(QStringList{file, QString::number(id)} + odd.Extras());
            }
            entries << odd.List(entry);
        }
        QStringList entryWords;
        const QString table = odd.List(entries, &entryWords);
        QStringList pairs;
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
                for (LanguageRecord &each : languages.m_records)
                    if (each.name == names[edited])
                        record = &each;
                ASSERT_NE(record, nullptr);
                QStringList keptFiles = record->promptFiles;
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
                    for (int i = 1; i < oldEntry.size(); ++i)
                        if (keptFiles.contains(elements(oldEntry[i]).value(0))) {
                            EXPECT_TRUE(newEntry.contains(oldEntry[i])) << oldEntry[i].toStdString();
                        }
                    QStringList newFiles;
                    for (int i = 1; i < newEntry.size(); ++i)
                        newFiles << elements(newEntry[i]).value(0);
                    EXPECT_EQ(newFiles, record->promptFiles);
                }
                // The pairs in use: another language's pairs as they were.
                if (edited >= inUse) {
                    EXPECT_EQ(writtenFiles, promptFiles);
                    continue;
                }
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
