// The holidays text of a server that holds many: reading it into the
// page's lists and writing it back after one holiday removed and one added.
// Both run on the interface thread when the Holidays page loads and saves,
// so each must stay well inside the interface gap meter's 100 ms; the
// argument is the number of words (fixed dates, braced, two blanks apart).
#include "admin/config/records/holidaylist.h"

#include <benchmark/benchmark.h>

namespace {

QString holidaysText(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QStringLiteral("{%1/%2/%3}").arg(1 + i % 12).arg(1 + i / 12 % 28).arg(1970 + i / 336 % 68);
    return words.join(QStringLiteral("  "));
}

void ParseHolidays(benchmark::State &state)
{
    const QString text = holidaysText(int(state.range(0)));
    CHolidayList fixed;
    CHolidayList yearly;
    QStringList unreadable;
    for (auto _ : state) {
        HolidayText::Parse(text, fixed, yearly, unreadable);
        benchmark::DoNotOptimize(fixed.Count());
    }
}
BENCHMARK(ParseHolidays)->Arg(1000)->Arg(22000)->Unit(benchmark::kMillisecond);

void WriteBackOneRemovedOneAdded(benchmark::State &state)
{
    const QString text = holidaysText(int(state.range(0)));
    CHolidayList fixed;
    CHolidayList yearly;
    QStringList unreadable;
    HolidayText::Parse(text, fixed, yearly, unreadable);
    fixed.Remove(fixed.At(fixed.Count() / 2));
    fixed.Insert(HolidayRecord::Make(31, 12, 2037));
    for (auto _ : state)
        benchmark::DoNotOptimize(HolidayText::FormatKeeping(text, fixed, yearly));
}
BENCHMARK(WriteBackOneRemovedOneAdded)->Arg(1000)->Arg(22000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
