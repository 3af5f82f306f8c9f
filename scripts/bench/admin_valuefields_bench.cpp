// The fields that show a server value (platform/mfc/valuefield.h): a line
// edit, a pane and a grid cell's editor, each opened on a value and a key
// typed at its end. Values of 100 000 characters, of each field's edit
// bound (the longest it edits) and of 2 MB (shown bounded), each as one
// word and as numbers between blanks. Printed for each: the longest the
// user-interface thread went without handling a 5 ms timer while the field
// opened and painted, and while the key was typed and painted; the bound is
// 100 ms above the idle floor, measured in the same run. Exits with 2 when a
// gap is over it.
//   admin_valuefields_bench [length...]   (other lengths to measure)
#include "admin/widgets/spreadsheet.h"
#include "platform/mfc/valuefield.h"
#include "platform/msgbox/messageboxscript.h"
#include "scripts/bench/benchapplication.h"
#include "scripts/bench/interfacegapmeter.h"
#include "scripts/bench/measuredwork.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kBoundMs = 100;
// What the field paints after the work is measured too.
constexpr int kSettleMs = 300;

qint64 g_floorMs = 0;
int g_status = 0;

QString oneWord(qsizetype length)
{
    return QString(length, u'w');
}

QString numbers(qsizetype length)
{
    QString text;
    text.reserve(length + 8);
    for (int n = 1000; text.size() < length; ++n)
        text += QString::number(n) + u' ';
    text.truncate(length);
    return text;
}

// A field of one kind in a window of its own: opened on a value, and
// where a key goes.
struct Field {
    std::unique_ptr<QWidget> window;
    std::function<void(const QString &)> open;
    std::function<QWidget *()> focus;
};

std::unique_ptr<QWidget> windowWith(QWidget *field)
{
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    field->setParent(window.get());
    layout->addWidget(field);
    window->resize(700, 300);
    window->show();
    return window;
}

Field lineEdit()
{
    auto *line = new QLineEdit;
    ValueField::Hold(line);
    return {windowWith(line), [line](const QString &value) { ValueField::Show(line, value); },
            [line] { return line; }};
}

Field pane()
{
    auto *pane = new QPlainTextEdit;
    return {windowWith(pane), [pane](const QString &value) { ValueField::Show(pane, value); },
            [pane] { return pane; }};
}

Field gridCell()
{
    auto *grid = new CSpreadSheet(2);
    grid->SetMaxRows(3);
    auto window = windowWith(grid);
    return {std::move(window),
            [grid](const QString &value) {
                grid->SetCol(2);
                grid->SetRow(2);
                grid->SetText(value);
                grid->setFocus();
                grid->setCurrentCell(1, 1);
                QTest::keyClick(grid, Qt::Key_F2);
            },
            [grid] { return grid->indexWidget(grid->currentIndex()); }};
}

bool Over(qint64 gapMs)
{
    return gapMs > g_floorMs + kBoundMs;
}

void MeasureField(const char *kind, const std::function<Field()> &make, const char *content,
                  const QString &value, MessageBoxScript &boxes)
{
    Field field = make();
    RunEventsFor(kSettleMs);
    const Measured opened = Measure([&] { field.open(value); }, [] { return true; }, kSettleMs);
    QWidget *focus = field.focus();
    const bool bounded = ValueField::IsBounded(focus);
    if (bounded)
        boxes.answer(IDOK); // the key is refused with a word
    const Measured typed = Measure(
        [&] {
            QTest::keyClick(focus, Qt::Key_End);
            QTest::keyClick(focus, Qt::Key_7);
        },
        [] { return true; }, kSettleMs);
    const bool over = Over(opened.longestGapMs) || Over(typed.longestGapMs);
    std::printf("%-9s %-8s %8lld characters%s: opened, longest UI gap %4lld ms; a key %4lld ms%s\n", kind,
                content, static_cast<long long>(value.size()), bounded ? " (bounded)" : "",
                static_cast<long long>(opened.longestGapMs), static_cast<long long>(typed.longestGapMs),
                over ? "  OVER" : "");
    std::fflush(stdout);
    if (over)
        g_status = 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<qsizetype> lengths;
    for (int i = 1; i < argc; ++i)
        lengths.push_back(QByteArray(argv[i]).toLongLong());
    BenchApplication application(argc, argv);
    if (!application.Ready())
        return 1;
    if (lengths.empty())
        lengths = {100000, ValueField::kLongestEditedLine, ValueField::kLongestEditedPane, 2 * 1024 * 1024};
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    MessageBoxScript boxes;
    g_floorMs = InterfaceGapMeter::IdleFloor(5000);
    std::printf("an idle interface thread on this machine now: longest gap %lld ms in 5 s\n",
                static_cast<long long>(g_floorMs));
    std::printf("edit bounds: a line %lld, a pane %lld characters\n",
                static_cast<long long>(ValueField::kLongestEditedLine),
                static_cast<long long>(ValueField::kLongestEditedPane));
    const struct {
        const char *name;
        Field (*make)();
    } kinds[] = {{"line edit", lineEdit}, {"pane", pane}, {"grid cell", gridCell}};
    for (const auto &kind : kinds) {
        for (const qsizetype length : lengths) {
            MeasureField(kind.name, kind.make, "one word", oneWord(length), boxes);
            MeasureField(kind.name, kind.make, "numbers", numbers(length), boxes);
        }
    }
    const qint64 floorAfterMs = InterfaceGapMeter::IdleFloor(5000);
    std::printf("and after: longest gap %lld ms in 5 s\n", static_cast<long long>(floorAfterMs));
    return g_status;
}
