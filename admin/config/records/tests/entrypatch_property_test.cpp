// The rule every record type of the configuration pages keeps: an edit
// changes one element of one entry. Entries are generated in odd but legal
// spellings (extra and empty elements, braces, quotes, several blanks,
// unknown words, long values, non-ASCII); each editable field is edited in
// turn through the record, and every other element of every entry must
// come back byte for byte, the edited one reading as its new value.
#include "admin/config/records/answermethodlist.h"
#include "admin/config/records/integrationgrouprecord.h"
#include "admin/config/records/ivrhostlist.h"
#include "admin/config/records/portgrouplist.h"
#include "admin/config/records/serialportlist.h"
#include "admin/config/records/voiceportlist.h"
#include "admin/session/tclentry.h"
#include "admin/session/tclword.h"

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
    // around it.
    QString List(const QStringList &values)
    {
        QString text = Below(4) == 0 ? Blank() : QString();
        for (int i = 0; i < values.size(); ++i)
            text += (i ? Blank() : QString()) + Word(values[i]);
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
            if (i != element)
                EXPECT_EQ(newElements.value(i), oldElements[i]) << what.toStdString() << " element " << i;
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
                    if (i != field - 1)
                        EXPECT_EQ(nowValues.value(i), i < readValues.size() ? readValues[i] : shown[i]);
                QStringList oldEntry = elements(elements(text)[row - 1]);
                QStringList newEntry = elements(elements(written)[row - 1]);
                oldEntry.removeAt(qMin(1, int(oldEntry.size()) - 1));
                newEntry.removeAt(1);
                if (elements(elements(text)[row - 1]).size() > 1)
                    EXPECT_EQ(newEntry, oldEntry);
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
                if (k != 7)
                    EXPECT_EQ(written[k], values[k]) << "value " << k;
            const QStringList before = elements(values[7]);
            QStringList expected = before;
            expected[field] = value;
            EXPECT_EQ(elements(written[7]), expected) << values[7].toStdString();
        }
    }
}

} // namespace
