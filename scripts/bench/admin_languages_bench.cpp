// The Language page's two texts of a server that lists many languages:
// reading them into the page's languages, and writing them back after one
// language in use got another prompt file. The page reads off the
// interface thread and writes on it, so the write must stay well inside
// the interface gap meter's 100 ms; the argument is the number of
// languages, half of them in use.
#include "admin/config/records/languagelist.h"
#include "admin/config/records/languagetable.h"

#include <benchmark/benchmark.h>

namespace {

struct Texts {
    QString promptFiles;
    QString languageTable;
};

Texts languageTexts(int count)
{
    QStringList pairs;
    QStringList entries;
    for (int i = 1; i <= count; ++i) {
        const QString pair = QStringLiteral("{lang%1.pmt %1}").arg(i);
        entries << QStringLiteral("{Language%1 %2 {extra%1.pmt %1}}").arg(i).arg(pair);
        if (i % 2 == 0)
            pairs << pair << QStringLiteral("{extra%1.pmt %1}").arg(i);
    }
    return {pairs.join(u' '), entries.join(u' ')};
}

void LoadLanguages(benchmark::State &state)
{
    const Texts texts = languageTexts(int(state.range(0)));
    for (auto _ : state) {
        CLanguageList languages;
        languages.Load(texts.promptFiles, texts.languageTable, CLanguageTable(texts.languageTable));
        benchmark::DoNotOptimize(languages.m_records.size());
    }
}
BENCHMARK(LoadLanguages)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void WriteBackOneFileAdded(benchmark::State &state)
{
    const Texts texts = languageTexts(int(state.range(0)));
    const CLanguageTable server(texts.languageTable);
    CLanguageList languages;
    languages.Load(texts.promptFiles, texts.languageTable, server);
    languages.m_records[0].promptFiles.append(QStringLiteral("added.pmt"));
    for (auto _ : state) {
        QString promptFiles;
        QString languageTable;
        benchmark::DoNotOptimize(languages.Format(server, promptFiles, languageTable));
    }
}
BENCHMARK(WriteBackOneFileAdded)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
