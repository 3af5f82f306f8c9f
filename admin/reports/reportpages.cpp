// See reportpages.h. Fonts are sized in pixels of the painter's units, so
// that a text measures the same on the screen, a printer and a PDF file.
#include "admin/reports/reportpages.h"

#include "admin/session/offinterfacework.h"
#include "platform/files/wholefilewriter.h"
#include "platform/strings/displaytext.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

// Body and bold text share this size; the line height below derives from the body font only.
constexpr int kBodySize = 9;
constexpr int kTitleSize = 16;
constexpr qreal kLineSpacing = 1.35;
// Put between adjacent columns only, so n columns take n - 1 gaps.
constexpr qreal kColumnGap = 8;
// The title takes two lines; the page number the last two of a page.
constexpr int kTitleLines = 2;
// linesPerPage keeps these clear at the bottom of every page; drawFooter draws the number in the
// last line height of the page area.
constexpr int kFooterLines = 2;
// A paper's edge the text keeps clear of, whatever the printer's margins.
constexpr qreal kLeastMargin = 36;

qreal Sum(const QList<qreal> &widths)
{
    return std::accumulate(widths.begin(), widths.end(), qreal(0));
}

// `widths` within `room` together: those that fit a fair share of it keep
// their width, the wider ones share what is left equally.
QList<qreal> FairShares(QList<qreal> widths, qreal room)
{
    // Fitting widths return unchanged. Otherwise the narrowest go first, each taking at most an
    // equal share of the room still left. Example: {10, 50, 60} in 90: 10 keeps 10 (share 30), 50
    // becomes 40 (share 80/2), 60 becomes 40 (share 40), giving {10, 40, 40}.
    if (Sum(widths) <= room)
        return widths;
    const qsizetype count = widths.size();
    QList<qsizetype> narrowestFirst(count);
    std::iota(narrowestFirst.begin(), narrowestFirst.end(), 0);
    std::sort(narrowestFirst.begin(), narrowestFirst.end(),
              [&](qsizetype a, qsizetype b) { return widths[a] < widths[b]; });
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype column = narrowestFirst[k];
        // A share never drops below 1, so when the room is used up the total can exceed it.
        const qreal share = std::max<qreal>(room / qreal(count - k), 1);
        widths[column] = std::min(widths[column], share);
        room -= widths[column];
    }
    return widths;
}

// `widths` within `room` together, the widest giving way first: each is
// the lesser of its width and a cap common to all, and never less than its
// floor in `floors` (which fit in `room` together).
QList<qreal> GivingWay(const QList<qreal> &widths, const QList<qreal> &floors, qreal room)
{
    // With cap 0 every width sits on its floor, which fits by the precondition; larger caps give
    // back width up to each column's own.
    const auto capped = [&](qreal cap) {
        QList<qreal> result(widths.size());
        for (qsizetype i = 0; i < widths.size(); ++i)
            result[i] = std::clamp(cap, floors[i], widths[i]);
        return result;
    };
    qreal fits = 0;
    qreal tooWide = *std::max_element(widths.begin(), widths.end());
    // A tenth of a point is finer than any printer draws.
    while (tooWide - fits > 0.1) {
        const qreal cap = (fits + tooWide) / 2;
        (Sum(capped(cap)) <= room ? fits : tooWide) = cap;
    }
    return capped(fits);
}

// The widest word of `text`, which is `width` wide.
qreal WidestWord(const QString &text, qreal width, const QFontMetricsF &metrics)
{
    // A single word is `width` wide already, so it is not measured again.
    if (!text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char('\n')))
        return width;
    qreal widest = 0;
    qsizetype start = 0;
    // Runs one past the end so the last word is closed there; runs of spaces or newlines give
    // empty words, which the `i > start` check skips.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char(' ') && text[i] != QLatin1Char('\n'))
            continue;
        if (i > start)
            widest = std::max(
                widest, metrics.horizontalAdvance(QString::fromRawData(text.constData() + start, i - start)));
        start = i + 1;
    }
    return widest;
}

// The application's font family, with a pixel size so it scales with the painter's units.
QFont ReportFont(int size, bool bold)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

} // namespace

CReportPages::CReportPages(const QString &title, const QPageLayout &layout)
    : m_title(title), m_layout(layout), m_bodyFont(ReportFont(kBodySize, false)), m_boldFont(ReportFont(kBodySize, true)),
      m_titleFont(ReportFont(kTitleSize, true)), m_bodyMetrics(m_bodyFont), m_boldMetrics(m_boldFont),
      m_lineHeight(m_bodyMetrics.height() * kLineSpacing)
{
    // Every report's first line is its title; its section index is -1, as no section exists yet.
    addLine(LineKind::Title, 0);
}

CReportPages::~CReportPages()
{
    // The sections, lines and page starts go to COffInterfaceWork::Release together instead of
    // being destroyed with this object; pages without lines skip the hand-over.
    if (!m_lines.empty())
        COffInterfaceWork::Release(
            std::make_tuple(std::move(m_sections), std::move(m_lines), std::move(m_pageStarts)));
}

void CReportPages::SetPeriod(const QString &text)
{
    // The Period line goes where this call falls among the lines; the line itself holds no text
    // and draws m_period.
    m_period = text;
    addLine(LineKind::Period, 0);
}

void CReportPages::BeginSection(const QString &caption, const QStringList &headings)
{
    Section section;
    section.caption = caption;
    section.headings = headings;
    // Headings seed the natural and least widths; rowWidths grows from rows only, so placeColumns
    // can tell what rows need from what headings need.
    section.naturalWidths = QList<qreal>(headings.size(), 0);
    section.leastWidths = QList<qreal>(headings.size(), 0);
    section.rowWidths = QList<qreal>(headings.size(), 0);
    for (qsizetype i = 0; i < headings.size(); ++i)
        measure(section, i, headings[i], m_boldMetrics.horizontalAdvance(headings[i]), m_boldMetrics);
    m_sections.push_back(std::move(section));
    // Added after the push, so the lines take the new section's index.
    if (!caption.isEmpty())
        addLine(LineKind::Caption, 0);
    addLine(LineKind::Headings, 0);
}

void CReportPages::AddGroup(const QString &text)
{
    Section &section = m_sections.back();
    // Needs a section begun before it; the line's index is the group's place in that section's
    // list.
    section.groups.append(DisplayText::Bounded(text, LongestValue));
    addLine(LineKind::Group, int(section.groups.size()) - 1);
}

void CReportPages::AddRow(const QStringList &values)
{
    Section &section = m_sections.back();
    // Cells are kept flat: the values are appended to one string and cellEnds gets one running end
    // offset per column. Example: three headings and values {"ab", "c"} append "abc" and push ends
    // 2, 3, 3, the missing third cell empty and 0 wide.
    for (qsizetype i = 0; i < section.headings.size(); ++i) {
        const QString value = i < values.size() ? DisplayText::Bounded(values[i], LongestValue) : QString();
        const float width = i < values.size() ? float(m_bodyMetrics.horizontalAdvance(value)) : 0;
        if (i < values.size()) {
            section.cells += value;
            measure(section, i, value, width, m_bodyMetrics);
        }
        section.cellEnds.push_back(section.cells.size());
        section.cellWidths.push_back(width);
        // The widest value per column so far; placeColumns uses it as a floor that keeps rows on
        // one line.
        section.rowWidths[i] = std::max(section.rowWidths[i], qreal(width));
    }
    // Values past the last heading are not stored.
    addLine(LineKind::Row, section.rowCount++);
}

bool CReportPages::Finish(COffInterfaceWork *progress)
{
    // A section without rows says so under its headings.
    std::vector<Line> lines;
    // One extra line at most per section, for its NoRows line.
    lines.reserve(m_lines.size() + m_sections.size());
    for (size_t i = 0; i < m_lines.size(); ++i) {
        lines.push_back(m_lines[i]);
        const Line &line = m_lines[i];
        // The NoRows line follows its section's headings and takes index 0.
        if (line.kind == LineKind::Headings && m_sections[size_t(line.section)].rowCount == 0)
            lines.push_back(Line{LineKind::NoRows, line.section, 0});
    }
    m_lines = std::move(lines);
    return layOut(m_layout, progress);
}

std::unique_ptr<CReportPages> CReportPages::LaidOutOn(const QPageLayout &layout, COffInterfaceWork &progress) const
{
    // A copy, so these pages keep their own layout and line heights while the copy is laid out
    // anew.
    auto pages = std::make_unique<CReportPages>(*this);
    // Fonts that share nothing with these pages', which the interface
    // thread may be drawing with meanwhile: a font keeps what it has
    // loaded for the thread that used it last.
    pages->m_bodyFont = ReportFont(kBodySize, false);
    pages->m_boldFont = ReportFont(kBodySize, true);
    pages->m_titleFont = ReportFont(kTitleSize, true);
    pages->m_bodyMetrics = QFontMetricsF(pages->m_bodyFont);
    pages->m_boldMetrics = QFontMetricsF(pages->m_boldFont);
    // Null when the progress was cancelled during measuring.
    if (!pages->layOut(layout, &progress))
        return nullptr;
    return pages;
}

QString CReportPages::LayingOutText(const QString &title)
{
    return QStringLiteral("Laying out %1...").arg(title);
}

bool CReportPages::layOut(const QPageLayout &layout, COffInterfaceWork *progress)
{
    // Columns come first because row heights wrap to column widths, and heights before pagination,
    // which counts them.
    m_layout = layout;
    for (Section &section : m_sections)
        placeColumns(section);
    if (!measureHeights(progress))
        return false;
    paginate();
    return true;
}

QSizeF CReportPages::PageSize() const
{
    const QMarginsF extra = extraMargins();
    // The printer's paint area in points, less the extra margin that keeps text at least
    // kLeastMargin from each edge.
    return m_layout.paintRect(QPageLayout::Point).size().shrunkBy(extra);
}

QMarginsF CReportPages::extraMargins() const
{
    const QMarginsF margins = m_layout.margins(QPageLayout::Point);
    // Only an edge narrower than kLeastMargin gets extra. Example: a left margin of 20 points adds
    // 16; one of 50 adds 0.
    return QMarginsF(std::max<qreal>(0, kLeastMargin - margins.left()), std::max<qreal>(0, kLeastMargin - margins.top()),
                     std::max<qreal>(0, kLeastMargin - margins.right()),
                     std::max<qreal>(0, kLeastMargin - margins.bottom()));
}

void CReportPages::addLine(LineKind kind, int index)
{
    // The line belongs to the section begun last, -1 before the first.
    m_lines.push_back(Line{kind, int(m_sections.size()) - 1, index});
}

void CReportPages::measure(Section &section, qsizetype column, const QString &text, qreal width,
                           const QFontMetricsF &metrics)
{
    section.naturalWidths[column] = std::max(section.naturalWidths[column], width);
    // Only a text wider than the column's widest word so far can hold a
    // wider word: most texts are not looked into.
    qreal &least = section.leastWidths[column];
    // Only a text wider than the least width so far is split into words.
    if (width > least)
        least = std::max(least, WidestWord(text, width, metrics));
}

void CReportPages::placeColumns(Section &section) const
{
    // Gaps first: five columns leave the page width less 32 points for text.
    const qreal room =
        PageSize().width() - kColumnGap * qreal(std::max<qsizetype>(0, section.naturalWidths.size() - 1));
    QList<qreal> widths = section.naturalWidths;
    if (Sum(widths) > room) {
        // Rows on one line each, where the page has room for that: only
        // headings wrap, once a page. Else no word broken, where the page
        // has room for every column's widest word.
        QList<qreal> floors = section.rowWidths;
        for (qsizetype i = 0; i < floors.size(); ++i)
            floors[i] = std::max(floors[i], WidestWord(section.headings[i],
                                                       m_boldMetrics.horizontalAdvance(section.headings[i]),
                                                       m_boldMetrics));
        // When even the floors do not fit, each column's widest word is given a fair share of the
        // room instead.
        if (Sum(floors) > room)
            floors = FairShares(section.leastWidths, room);
        widths = GivingWay(widths, floors, room);
    }
    section.lefts.clear();
    qreal left = 0;
    // Each left edge is the sum of the widths and gaps before it.
    for (qreal width : std::as_const(widths)) {
        section.lefts.append(left);
        left += width + kColumnGap;
    }
    section.widths = widths;
}

QString CReportPages::cell(const Section &section, int row, qsizetype column)
{
    // Row-major index into cellEnds; the cell's text runs from the previous end to its own.
    const size_t index = size_t(qsizetype(row) * section.headings.size() + column);
    const qsizetype start = index == 0 ? 0 : section.cellEnds[index - 1];
    // The buffer outlives the use of the text.
    return QString::fromRawData(section.cells.constData() + start, section.cellEnds[index] - start);
}

std::vector<CReportPages::Span> CReportPages::wrapSpans(QStringView text, qreal width, const QFontMetricsF &metrics)
{
    std::vector<Span> lines;
    const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
    // Each newline-separated part is wrapped on its own; a part with no words still yields one
    // empty span, so blank lines keep their height.
    for (qsizetype from = 0;;) {
        qsizetype to = text.indexOf(QLatin1Char('\n'), from);
        if (to < 0)
            to = text.size();
        // The line being filled: [start, end), `filled` wide; start -1 while
        // it is empty.
        qsizetype start = -1;
        qsizetype end = from;
        qreal filled = 0;
        const auto take = [&](qsizetype first, qsizetype last, qreal wide) {
            if (start < 0)
                start = first;
            else
                filled += space * qreal(first - end);
            end = last;
            filled += wide;
        };
        const auto endLine = [&] {
            lines.push_back(Span{start, end - start});
            start = -1;
            filled = 0;
        };
        for (qsizetype i = from; i < to;) {
            if (text[i] == QLatin1Char(' ')) {
                ++i;
                continue;
            }
            qsizetype wordEnd = i;
            while (wordEnd < to && text[wordEnd] != QLatin1Char(' '))
                ++wordEnd;
            const qreal wordWidth =
                metrics.horizontalAdvance(QString::fromRawData(text.data() + i, wordEnd - i));
            const qreal gap = start < 0 ? 0 : space * qreal(i - end);
            // A word that does not fit ends the line in progress before it is placed.
            if (start >= 0 && filled + gap + wordWidth > width)
                endLine();
            if (wordWidth <= width) {
                take(i, wordEnd, wordWidth);
            } else {
                // A word wider than the column alone goes on over the next
                // lines, measured a character at a time, with at least one
                // character a line.
                for (qsizetype k = i; k < wordEnd;) {
                    // A surrogate pair is measured and placed as one character, so it is never
                    // split across lines.
                    const qsizetype step = text[k].isHighSurrogate() && k + 1 < wordEnd ? 2 : 1;
                    const qreal wide = step == 1 ? metrics.horizontalAdvance(text[k])
                                                 : metrics.horizontalAdvance(text.sliced(k, step).toString());
                    if (start >= 0 && filled + wide > width)
                        endLine();
                    take(k, k + step, wide);
                    k += step;
                }
            }
            i = wordEnd;
        }
        if (start < 0)
            lines.push_back(Span{from, 0});
        else
            endLine();
        // Returns after the last part; a text ending in a newline still yields a final empty span.
        if (to == text.size())
            return lines;
        from = to + 1;
    }
}

QStringList CReportPages::wrapped(const QString &text, qreal width, const QFontMetricsF &metrics)
{
    QStringList lines;
    for (const Span &span : wrapSpans(text, width, metrics))
        lines << text.mid(span.start, span.length);
    return lines;
}

int CReportPages::headingsHeight(const Section &section) const
{
    // Only headings wider than their column are wrapped; the row of headings is at least one line
    // high.
    int height = 1;
    for (qsizetype i = 0; i < section.widths.size(); ++i)
        if (m_boldMetrics.horizontalAdvance(section.headings[i]) > section.widths[i])
            height = std::max(height, int(wrapSpans(section.headings[i], section.widths[i], m_boldMetrics).size()));
    return height;
}

int CReportPages::wrapRow(Section &section, int row)
{
    int height = 1;
    const qsizetype columns = section.headings.size();
    for (qsizetype i = 0; i < columns; ++i) {
        const qsizetype index = qsizetype(row) * columns + i;
        // A cell that fits records nothing, so only wrapped cells take space in wrapLines.
        if (section.cellWidths[size_t(index)] <= section.widths[i])
            continue;
        const std::vector<Span> lines = wrapSpans(cell(section, row, i), section.widths[i], m_bodyMetrics);
        // Rows are measured in line order and columns in ascending order, so wrappedCells stays
        // sorted, as keptLines' binary search needs. wrapFirst gains the end of this cell's spans,
        // which also starts the next.
        section.wrappedCells.push_back(index);
        section.wrapLines.insert(section.wrapLines.end(), lines.begin(), lines.end());
        section.wrapFirst.push_back(qsizetype(section.wrapLines.size()));
        height = std::max(height, int(lines.size()));
    }
    return height;
}

std::vector<CReportPages::Span> CReportPages::keptLines(const Section &section, qsizetype index)
{
    // Finds the cell among the wrapped ones; a cell not there fitted its column and gets no spans.
    const auto found = std::lower_bound(section.wrappedCells.begin(), section.wrappedCells.end(), index);
    if (found == section.wrappedCells.end() || *found != index)
        return {};
    const size_t k = size_t(found - section.wrappedCells.begin());
    // The k-th wrapped cell's spans run from wrapFirst[k] to wrapFirst[k + 1].
    return std::vector<Span>(section.wrapLines.begin() + section.wrapFirst[k],
                             section.wrapLines.begin() + section.wrapFirst[k + 1]);
}

bool CReportPages::measureHeights(COffInterfaceWork *progress)
{
    for (Section &section : m_sections) {
        section.headingsHeight = headingsHeight(section);
        // Reset on every layout, since a layout on other paper wraps at other widths; wrapFirst
        // starts at 0 for the first wrapped cell.
        section.wrappedCells.clear();
        section.wrapLines.clear();
        section.wrapFirst.assign(1, 0);
    }
    if (progress)
        progress->Restart(qint64(m_lines.size()));
    for (size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i].height = lineHeight(m_lines[i]);
        // A cancelled progress stops with only part of the heights set, and layOut then skips
        // pagination.
        if (progress && !progress->Advance(qint64(i) + 1))
            return false;
    }
    return true;
}

int CReportPages::lineHeight(const Line &line)
{
    switch (line.kind) {
    case LineKind::Title:
        return kTitleLines;
    case LineKind::Headings:
        return m_sections[size_t(line.section)].headingsHeight;
    case LineKind::Group: {
        const QString &text = m_sections[size_t(line.section)].groups[line.index];
        // Group lines span the whole page width, not a column, and are wrapped again the same way
        // when drawn.
        const qreal width = PageSize().width();
        return m_boldMetrics.horizontalAdvance(text) > width ? int(wrapped(text, width, m_boldMetrics).size())
                                                             : 1;
    }
    case LineKind::Row:
        return wrapRow(m_sections[size_t(line.section)], line.index);
    default:
        return 1;
    }
}

int CReportPages::linesPerPage() const
{
    return std::max(4, int(PageSize().height() / m_lineHeight) - kFooterLines);
}

bool CReportPages::continuesSection(const Line &line)
{
    return line.kind == LineKind::Row || line.kind == LineKind::Group || line.kind == LineKind::NoRows;
}

void CReportPages::paginate()
{
    m_pageStarts.clear();
    const int room = linesPerPage();
    int used = room; // a page is started by the first line
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        // Rows going on from the page before have their headings again.
        const int repeated = continuesSection(line) ? m_sections[size_t(line.section)].headingsHeight : 0;
        // A line moves to a new page only when it does not fit here but fits whole on a fresh page
        // below repeated headings. Example: room 41, used 39, a row 3 high under headings 1 high:
        // 42 > 41 and 4 <= 41, so the row starts page two with 1 line used, then 4.
        if (used + line.height > room && repeated + line.height <= room) {
            m_pageStarts.push_back(PageStart{int(i), 0});
            used = repeated;
        }
        // A line taller than a page takes what is left of this one and
        // goes on over the next.
        for (int shown = 0; shown < line.height;) {
            if (used >= room) {
                m_pageStarts.push_back(PageStart{int(i), shown});
                // At most room - 1, so each page holds at least one more line of the tall line and
                // the loop always advances.
                used = std::min(repeated, room - 1);
            }
            const int taken = std::min(line.height - shown, room - used);
            shown += taken;
            used += taken;
        }
    }
    // An empty line list still makes one page.
    if (m_pageStarts.empty())
        m_pageStarts.push_back(PageStart{0, 0});
}

void CReportPages::DrawPage(QPainter &painter, int page) const
{
    if (page < 0 || page >= PageCount())
        return;
    const PageStart start = m_pageStarts[size_t(page)];
    // A page ends where the next one starts; the last page runs to the end of the lines.
    const PageStart end =
        page + 1 < PageCount() ? m_pageStarts[size_t(page) + 1] : PageStart{int(m_lines.size()), 0};
    painter.save();
    painter.translate(extraMargins().left(), extraMargins().top());
    qreal top = 0;
    // Repeats the headings whenever a page starts within a section's rows, groups or NoRows line,
    // the same test paginate counted the room for.
    if (size_t(start.line) < m_lines.size() && continuesSection(m_lines[size_t(start.line)])) {
        const int section = m_lines[size_t(start.line)].section;
        const int height = m_sections[size_t(section)].headingsHeight;
        drawLine(painter, Line{LineKind::Headings, section, 0, height}, top, 0, height);
        top += m_lineHeight * height;
    }
    // The end line is drawn only for the part shown before the next page starts, when that part is
    // not empty.
    for (int i = start.line; i < int(m_lines.size()) && (i < end.line || (i == end.line && end.shown > 0));
         ++i) {
        const Line &line = m_lines[size_t(i)];
        const int from = i == start.line ? start.shown : 0;
        const int to = i == end.line ? end.shown : line.height;
        drawLine(painter, line, top, from, to);
        top += m_lineHeight * (to - from);
    }
    drawFooter(painter, page);
    painter.restore();
}

template <typename Text, typename Width, typename Lines>
void CReportPages::drawCells(QPainter &painter, const Section &section, Text text, Width width, Lines lines,
                             qreal top, int from, int to) const
{
    for (qsizetype i = 0; i < section.lefts.size(); ++i) {
        const QString value = text(i);
        if (value.isEmpty())
            continue;
        const auto draw = [&](int line, const QString &part) {
            // The baseline sits three quarters down each line's height.
            painter.drawText(QPointF(section.lefts[i], top + m_lineHeight * (line - from + 0.75)), part);
        };
        // A value that fits is drawn only on the first line of the row.
        if (width(i) <= section.widths[i]) {
            if (from == 0 && to > 0)
                draw(0, value);
            continue;
        }
        const std::vector<Span> spans = lines(i, value);
        for (int k = from; k < std::min(to, int(spans.size())); ++k)
            draw(k, value.mid(spans[size_t(k)].start, spans[size_t(k)].length));
    }
}

void CReportPages::drawLine(QPainter &painter, const Line &line, qreal top, int from, int to) const
{
    const qreal width = PageSize().width();
    const qreal baseline = top + m_lineHeight * 0.75;
    switch (line.kind) {
    case LineKind::Title:
        painter.setFont(m_titleFont);
        painter.drawText(QRectF(0, top, width, m_lineHeight * kTitleLines), Qt::AlignCenter, m_title);
        break;
    case LineKind::Period:
        painter.setFont(m_bodyFont);
        painter.drawText(QRectF(0, top, width, m_lineHeight), Qt::AlignCenter, m_period);
        break;
    case LineKind::Caption:
        painter.setFont(m_boldFont);
        painter.drawText(QPointF(0, baseline), m_sections[size_t(line.section)].caption);
        break;
    case LineKind::Headings: {
        const Section &section = m_sections[size_t(line.section)];
        painter.setFont(m_boldFont);
        const auto heading = [&](qsizetype i) { return section.headings[i]; };
        drawCells(
            painter, section, heading, [&](qsizetype i) { return m_boldMetrics.horizontalAdvance(heading(i)); },
            [&](qsizetype i, const QString &text) { return wrapSpans(text, section.widths[i], m_boldMetrics); },
            top, from, to);
        // The rule under the headings is drawn only on the page that shows their last line.
        if (to == line.height) {
            const qreal rule = top + m_lineHeight * (to - from) - 1;
            painter.drawLine(QPointF(0, rule), QPointF(width, rule));
        }
        break;
    }
    case LineKind::Group: {
        painter.setFont(m_boldFont);
        const QString &text = m_sections[size_t(line.section)].groups[line.index];
        // Wraps the same way lineHeight counted, so the number of lines drawn matches the height
        // paginate used.
        const QStringList lines = m_boldMetrics.horizontalAdvance(text) > width
                                      ? wrapped(text, width, m_boldMetrics)
                                      : QStringList{text};
        for (int k = from; k < std::min(to, int(lines.size())); ++k)
            painter.drawText(QPointF(0, top + m_lineHeight * (k - from + 0.75)), lines[k]);
        break;
    }
    case LineKind::Row: {
        const Section &section = m_sections[size_t(line.section)];
        painter.setFont(m_bodyFont);
        const qsizetype first = qsizetype(line.index) * section.headings.size();
        drawCells(
            painter, section, [&](qsizetype i) { return cell(section, line.index, i); },
            [&](qsizetype i) { return qreal(section.cellWidths[size_t(first + i)]); },
            [&](qsizetype i, const QString &) { return keptLines(section, first + i); }, top, from, to);
        break;
    }
    case LineKind::NoRows:
        painter.setFont(m_bodyFont);
        painter.drawText(QPointF(0, baseline), QStringLiteral("No rows."));
        break;
    }
}

void CReportPages::drawFooter(QPainter &painter, int page) const
{
    const QSizeF size = PageSize();
    painter.setFont(m_bodyFont);
    // Drawn in the last line height of the page area, within the kFooterLines paginate keeps free.
    painter.drawText(QRectF(0, size.height() - m_lineHeight, size.width(), m_lineHeight), Qt::AlignCenter,
                     QString::number(page + 1));
}

bool CReportPages::PrintAll(QPagedPaintDevice &device, COffInterfaceWork *progress,
                            const CWholeFileWriter *output) const
{
    device.setPageLayout(m_layout);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Points from here on, the origin at the paint area.
    const qreal scale = device.logicalDpiX() / 72.0;
    for (int page = 0; page < PageCount(); ++page) {
        if (page > 0 && !device.newPage())
            return false;
        // The transform is reset for each page so the scale is not applied twice.
        painter.resetTransform();
        painter.scale(scale, device.logicalDpiY() / 72.0);
        DrawPage(painter, page);
        // A cancelled progress or a write error already recorded by the output stops the printing
        // after the page drawn.
        const bool stopped =
            (progress && !progress->Advance(page + 1)) || (output && !output->Reason().isEmpty());
        if (stopped) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

bool CReportPages::WritePdf(const QString &path, COffInterfaceWork *progress, QString &error) const
{
    // The pages go to a file beside the named one, which takes its name only
    // once every byte is on the disk: a full disk leaves no half a PDF
    // behind, and the file that was there before stays as it was.
    CWholeFileWriter file(path);
    // Adds that the earlier file is kept when the write would have replaced one.
    const auto failed = [&] {
        error = QStringLiteral("The report could not be written to %1: %2").arg(path, file.Reason());
        if (file.ReplacesFile())
            error += QStringLiteral(". The file that was there is kept as it was.");
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    bool drawn = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(m_title);
        writer.setCreator(QStringLiteral("Verbanta admin"));
        drawn = PrintAll(writer, progress, &file);
    }
    // A cancel returns false with an empty error, which tells it apart from a failure.
    if (!drawn && progress && progress->WasCancelled()) {
        file.Cancel();
        error.clear();
        return false;
    }
    // A drawing failure with no write error behind it gets its own message.
    if (!drawn && file.Reason().isEmpty()) {
        file.Cancel();
        error =
            QStringLiteral("The report could not be written to %1: its pages could not be drawn.").arg(path);
        return false;
    }
    // A write that failed makes the commit fail, with its reason, and the
    // new file go.
    return file.Commit() || failed();
}
