// Lists of the configuration window that grow with the site, looked up by
// name once per element: the serial ports read against as many groups and
// resource entries, a port group that lists every voice port, and the
// mailbox editor's prompt languages named from the language table. The
// argument is the count; the time per element must stay flat from 1 000 to
// 100 000.
#include "admin/config/records/languagetable.h"
#include "admin/config/records/portgrouplist.h"
#include "admin/config/records/serialportlist.h"

#include <benchmark/benchmark.h>

namespace {

// `count` ports, each the SMDI link of a group and named by a resource
// entry too: every entry is a conflict.
void ReadSerialPorts(benchmark::State &state)
{
    const int count = int(state.range(0));
    QStringList names;
    QList<SmdiGroupLink> groups;
    QStringList entries;
    for (int i = 1; i <= count; ++i) {
        const QString port = QStringLiteral("/dev/ttyS%1").arg(i);
        names << port;
        groups << SmdiGroupLink{QStringLiteral("G%1").arg(i), QStringLiteral("1"),
                                QStringLiteral("{%1 19200 8 NOPARITY ONESTOPBIT}").arg(port)};
        entries << QStringLiteral("{%1 Pager}").arg(port);
    }
    const QString resources = entries.join(u' ');
    for (auto _ : state) {
        CSerialPortList ports;
        QStringList conflicts;
        ports.Load(names, groups, resources, conflicts);
        benchmark::DoNotOptimize(conflicts.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// One notification group of every voice port.
void ReadPortGroupOfEveryPort(benchmark::State &state)
{
    const int count = int(state.range(0));
    QStringList ports;
    for (int i = 1; i <= count; ++i)
        ports << QString::number(i);
    const QString text = QStringLiteral("{All {%1} 10}").arg(ports.join(u' '));
    for (auto _ : state) {
        CPortGroupList groups(CPortGroupList::Notification);
        groups.Load(text, count);
        benchmark::DoNotOptimize(groups.Count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The name of each of `count` prompt languages in a table of as many.
void NamePromptLanguages(benchmark::State &state)
{
    const int count = int(state.range(0));
    QStringList entries;
    QStringList ids;
    for (int i = 1; i <= count; ++i) {
        entries << QStringLiteral("{Language%1 {lang%1.pmt %1}}").arg(i);
        ids << QString::number(i);
    }
    const QString text = entries.join(u' ');
    for (auto _ : state) {
        const CLanguageTable table(text);
        qsizetype named = 0;
        for (const QString &id : ids)
            named += table.NameOf(id).size();
        benchmark::DoNotOptimize(named);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(ReadSerialPorts)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPortGroupOfEveryPort)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(NamePromptLanguages)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
