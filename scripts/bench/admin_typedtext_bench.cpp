// What a page change, Apply, OK and every way out cost to take in what is
// typed (TypedText::TakeIn), and the question whether anything is typed
// (TypedText::IsHeldIn): a window of ten pages, each with fields, buttons
// and a grid of 100 or of 100 000 rows, with no cell open and with one
// cell open and typed into. The check looks at the widgets and at the one
// open editor, never at the rows: its time should not grow with them.
#include "admin/widgets/spreadsheet.h"
#include "admin/widgets/typedtext.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kPages = 10;
constexpr int kColumns = 4;

// The window and the grid of its last page, a cell of which may be open.
struct Window {
    std::unique_ptr<QWidget> top = std::make_unique<QWidget>();
    CSpreadSheet *lastGrid = nullptr;
};

Window makeWindow(int rows)
{
    Window window;
    auto *layout = new QVBoxLayout(window.top.get());
    for (int p = 0; p < kPages; ++p) {
        auto *page = new QWidget(window.top.get());
        auto *fields = new QVBoxLayout(page);
        for (int f = 0; f < 5; ++f) {
            fields->addWidget(new QLabel(QStringLiteral("Field %1").arg(f), page));
            fields->addWidget(new QLineEdit(page));
            fields->addWidget(new QPushButton(QStringLiteral("Button %1").arg(f), page));
        }
        auto *grid = new CSpreadSheet(kColumns, page);
        grid->SetMaxRows(rows);
        for (int col = 1; col <= kColumns; ++col) {
            grid->SetCol(col);
            for (int row = 1; row <= rows; ++row) {
                grid->SetRow(row);
                grid->SetText(QString::number(row * 10 + col));
            }
        }
        fields->addWidget(grid);
        layout->addWidget(page);
        window.lastGrid = grid;
    }
    window.top->resize(800, 600);
    window.top->show();
    return window;
}

// Opens the middle row's second cell and types into it.
void openAndType(CSpreadSheet *grid)
{
    grid->setFocus();
    grid->setCurrentCell(grid->rowCount() / 2, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget *editor = grid->indexWidget(grid->currentIndex());
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_7);
}

void TakeInNothingOpen(benchmark::State &state)
{
    Window window = makeWindow(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TypedText::TakeIn(window.top.get()));
}
BENCHMARK(TakeInNothingOpen)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void IsHeldInACellOpen(benchmark::State &state)
{
    Window window = makeWindow(int(state.range(0)));
    openAndType(window.lastGrid);
    if (!TypedText::IsHeldIn(window.top.get()))
        state.SkipWithError("the typed cell is not seen");
    for (auto _ : state)
        benchmark::DoNotOptimize(TypedText::IsHeldIn(window.top.get()));
}
BENCHMARK(IsHeldInACellOpen)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Opening a cell, typing a key and taking it in, as a page change does
// after a cell was typed.
void TakeInACellTyped(benchmark::State &state)
{
    Window window = makeWindow(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        openAndType(window.lastGrid);
        state.ResumeTiming();
        benchmark::DoNotOptimize(TypedText::TakeIn(window.top.get()));
    }
}
BENCHMARK(TakeInACellTyped)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
