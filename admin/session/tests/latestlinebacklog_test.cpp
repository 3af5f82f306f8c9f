// The backlog of lines waiting for a window: a key's newer line takes its
// older one's place, lines without a key wait in order up to a bound, and
// taking empties it, or takes the oldest lines and leaves the rest waiting.
#include "admin/session/latestlinebacklog.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <thread>

namespace {

// Lines "KEY:TEXT" have the key KEY; others have none.
CLatestLineBacklog::Key KeyBeforeColon()
{
    return [](const QString &line) -> std::optional<int> {
        bool number = false;
        const int key = line.section(QLatin1Char(':'), 0, 0).toInt(&number);
        return line.contains(QLatin1Char(':')) && number ? std::optional<int>(key) : std::nullopt;
    };
}

CServerReply Line(const QString &text)
{
    return CServerReply::FromServer(text);
}

QStringList Texts(const std::vector<CServerReply> &lines)
{
    QStringList texts;
    for (const CServerReply &line : lines)
        texts << line.ServerText();
    return texts;
}

QStringList Taken(CLatestLineBacklog &backlog, size_t most = SIZE_MAX)
{
    return Texts(backlog.Take(most).lines);
}

TEST(LatestLineBacklog, AKeysNewerLineTakesTheOlderOnesPlace)
{
    CLatestLineBacklog backlog(KeyBeforeColon());
    EXPECT_TRUE(backlog.Add(Line(QStringLiteral("1:a"))));
    EXPECT_FALSE(backlog.Add(Line(QStringLiteral("2:a"))));
    EXPECT_FALSE(backlog.Add(Line(QStringLiteral("unkeyed"))));
    EXPECT_FALSE(backlog.Add(Line(QStringLiteral("1:b"))));
    EXPECT_FALSE(backlog.Add(Line(QStringLiteral("1:c"))));
    EXPECT_EQ(backlog.Size(), 3u);
    EXPECT_EQ(Taken(backlog), (QStringList{"1:c", "2:a", "unkeyed"}));
    EXPECT_EQ(backlog.Size(), 0u);
    // Taken, the backlog starts again: the next line asks to be taken.
    EXPECT_TRUE(backlog.Add(Line(QStringLiteral("1:d"))));
    EXPECT_EQ(Taken(backlog), QStringList{"1:d"});
}

TEST(LatestLineBacklog, LinesWithoutAKeyKeepTheNewestUpToTheBound)
{
    CLatestLineBacklog backlog(KeyBeforeColon());
    backlog.Add(Line(QStringLiteral("7:kept")));
    const int count = int(CLatestLineBacklog::MaxUnkeyed) + 10;
    for (int i = 0; i < count; ++i)
        backlog.Add(Line(QStringLiteral("line %1").arg(i)));
    const QStringList lines = Taken(backlog);
    ASSERT_EQ(lines.size(), qsizetype(CLatestLineBacklog::MaxUnkeyed) + 1);
    EXPECT_EQ(lines.first(), QStringLiteral("7:kept"));
    EXPECT_EQ(lines.at(1), QStringLiteral("line 10"));
    EXPECT_EQ(lines.last(), QStringLiteral("line %1").arg(count - 1));
}

// Taken a part at a time: a key still waiting keeps its place and takes its
// newer line there; a key already taken waits again at the end; and the
// backlog asks to be taken only once it was emptied.
TEST(LatestLineBacklog, APartTakenLeavesTheRestWaitingInTheirPlaces)
{
    CLatestLineBacklog backlog(KeyBeforeColon());
    for (const char *line : {"1:a", "one", "2:a", "3:a", "two"})
        backlog.Add(Line(QString::fromLatin1(line)));
    const CLatestLineBacklog::Taken first = backlog.Take(2);
    EXPECT_EQ(Texts(first.lines), (QStringList{"1:a", "one"}));
    EXPECT_TRUE(first.more);
    EXPECT_FALSE(backlog.Add(Line(QStringLiteral("1:b"))));
    EXPECT_FALSE(backlog.Add(Line(QStringLiteral("3:b"))));
    EXPECT_EQ(backlog.Size(), 4u);
    const CLatestLineBacklog::Taken rest = backlog.Take(10);
    EXPECT_EQ(Texts(rest.lines), (QStringList{"2:a", "3:b", "two", "1:b"}));
    EXPECT_FALSE(rest.more);
    EXPECT_TRUE(backlog.Add(Line(QStringLiteral("2:b"))));
}

// The bound on lines without a key still holds once some were taken.
TEST(LatestLineBacklog, LinesWithoutAKeyStayBoundedAfterAPartTaken)
{
    CLatestLineBacklog backlog(KeyBeforeColon());
    const int count = int(CLatestLineBacklog::MaxUnkeyed);
    for (int i = 0; i < count; ++i)
        backlog.Add(Line(QStringLiteral("line %1").arg(i)));
    EXPECT_EQ(Taken(backlog, 6), QStringList({"line 0", "line 1", "line 2", "line 3", "line 4", "line 5"}));
    for (int i = count; i < count + 10; ++i)
        backlog.Add(Line(QStringLiteral("line %1").arg(i)));
    const QStringList rest = Taken(backlog);
    ASSERT_EQ(rest.size(), qsizetype(CLatestLineBacklog::MaxUnkeyed));
    EXPECT_EQ(rest.first(), QStringLiteral("line 10"));
    EXPECT_EQ(rest.last(), QStringLiteral("line %1").arg(count + 9));
}

// The end of the link is no line of the server's: it waits in order, and
// no key is looked for in it.
TEST(LatestLineBacklog, AnOutcomeWithoutALineWaitsUnkeyed)
{
    CLatestLineBacklog backlog(KeyBeforeColon());
    backlog.Add(Line(QStringLiteral("1:a")));
    backlog.Add(CServerReply::LinkLost());
    backlog.Add(Line(QStringLiteral("1:b")));
    const std::vector<CServerReply> taken = backlog.Take().lines;
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], Line(QStringLiteral("1:b")));
    EXPECT_EQ(taken[1], CServerReply::LinkLost());
}

// Added on one thread as fast as it can, taken on another: the backlog
// never holds more than a line a key, and the last line of each key taken
// is the last one added.
TEST(LatestLineBacklog, AFloodFromAnotherThreadStaysBoundedAndEndsWithEachKeysLastLine)
{
    constexpr int kKeys = 96;
    constexpr int kRounds = 2000;
    CLatestLineBacklog backlog(KeyBeforeColon());
    std::atomic<bool> done{false};
    std::thread adder([&] {
        for (int round = 0; round < kRounds; ++round)
            for (int key = 0; key < kKeys; ++key)
                backlog.Add(Line(QStringLiteral("%1:%2").arg(key).arg(round)));
        done = true;
    });
    QList<int> lastRound(kKeys, -1);
    size_t largest = 0;
    for (bool finished = false; !finished;) {
        finished = done.load();
        largest = std::max(largest, backlog.Size());
        for (const QString &line : Texts(backlog.Take().lines))
            lastRound[line.section(QLatin1Char(':'), 0, 0).toInt()] = line.section(QLatin1Char(':'), 1).toInt();
    }
    adder.join();
    EXPECT_LE(largest, size_t(kKeys));
    EXPECT_EQ(lastRound, QList<int>(kKeys, kRounds - 1));
}

} // namespace
