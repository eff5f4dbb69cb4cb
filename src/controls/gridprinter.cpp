/*
 * Lays a grid's rows and columns out on printed pages and draws them. Paginate has to run first:
 * it picks the print font, the scale, the bands of columns and the list of pages (a row range plus
 * a band), which PageRows, PageColumns and DrawPage read later. DrawPage draws the heading, hands
 * its page's rows and band to DrawColumns and adds the page number. DrawColumns fills and writes
 * each cell from the grid's print cell descriptions, then draws the lines that GridSegments
 * derives from the line rules. All sizes are the grid's screen sizes, and the painter is scaled by
 * FScale.
 */
#include "controls/gridprinter.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "controls/exgrid.h"

namespace {

// Background for a fixed cell whose description has no valid colour.
const QColor HeaderBack(234, 234, 234);

// The screen's colour of a fixed cell as a light tint: the header reads the same on paper without the ink.
QColor PaperTint(const QColor& color) {
    if (!color.isValid()) return HeaderBack;
    // Moves each channel three quarters of the way to white: a channel of 0 becomes (0 + 765) / 4
    // = 191, and 255 stays 255.
    auto mix = [](int c) { return (c + 3 * 255) / 4; };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}
constexpr int kGap = 6; // between the heading, the table and the footer

// The first and last of the shown items within [from, to]; -1 when none is shown.
std::pair<int, int> ShownWithin(const std::vector<int>& shown, int from, int to) {
    // shown is in grid order, so the first match is the leftmost and the last match the rightmost:
    // shown {0, 2, 5} within [1, 4] gives {2, 2}.
    int first = -1, last = -1;
    for (int i : shown)
        if (i >= from && i <= to) {
            if (first < 0) first = i;
            last = i;
        }
    return {first, last};
}

bool WritesJapanese(const QString& family) {
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
}

// A font sized in pixels reports a point size of -1, which max raises to 1 before the points are
// added.
QFont Bigger(QFont font, double points) {
    font.setPointSizeF(std::max(1.0, font.pointSizeF()) + points);
    return font;
}

} // namespace

// Tries the font's own family, then the fixed list in order, then the first family the database
// lists for Japanese. When none writes Japanese the font comes back unchanged. Only the family is
// changed; size, weight and style stay.
QFont PrintFont(QFont font) {
    if (WritesJapanese(font.family())) return font;
    static const char* const preferred[] = {"Noto Sans CJK JP", "Source Han Sans JP", "IPAexGothic", "IPAGothic",
                                            "Yu Gothic UI",     "Yu Gothic",          "Meiryo UI",   "Meiryo",
                                            "MS UI Gothic",     "MS Gothic"};
    for (const char* family : preferred)
        if (WritesJapanese(family)) {
            font.setFamily(family);
            return font;
        }
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    if (!japanese.isEmpty()) font.setFamily(japanese.front());
    return font;
}

std::vector<TGridSegment> GridSegments(const std::vector<int>& columns, const std::vector<int>& rows, int fixedRows,
                                       const TGridLineRules& rules) {
    std::vector<TGridSegment> segments;
    if (columns.empty() || rows.empty()) return segments;
    const int firstCol = columns.front(), lastCol = columns.back();
    const int lastRow = rows.back();
    // Vertical lines: left of each shown column, and the right edge.
    std::vector<int> lefts = columns;
    lefts.push_back(lastCol + 1);
    for (int c : lefts) {
        auto rule = rules.VerticalFromRow.find(c);
        // The first shown column's left line and the right edge ignore any rule, so the table is
        // always closed on both sides.
        const int fromRow = c == firstCol || c > lastCol || rule == rules.VerticalFromRow.end() ? 0 : rule->second;
        auto from = std::find_if(rows.begin(), rows.end(), [fromRow](int r) { return r >= fromRow; });
        // The line starts at the first shown row at or below the rule's row. With rule {3: 2} and
        // rows {0, 1, 5}, column 3's line runs from row 5 to row 5. When no shown row qualifies,
        // the column gets no line.
        if (from != rows.end()) segments.push_back({true, c, *from, lastRow});
    }
    // Horizontal lines: the top edge, then under each shown row.
    segments.push_back({false, rows.front(), firstCol, lastCol});
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        // The line under row r is the line above the next shown row, so a hidden row in between is
        // skipped. Under the last row it is r + 1, the bottom edge.
        const int below = i + 1 < rows.size() ? rows[i + 1] : r + 1;
        auto spans = rules.HeaderUnderlines.find(r);
        // Data rows, and header rows with no spans given, get a full-width underline.
        if (r >= fixedRows || spans == rules.HeaderUnderlines.end()) {
            segments.push_back({false, below, firstCol, lastCol});
            continue;
        }
        for (const auto& [from, to] : spans->second) {
            // Each span is narrowed to the shown columns: span (2, 6) over shown {0, 1, 4, 7}
            // becomes (4, 4). A span with no shown column draws nothing.
            const auto [a, b] = ShownWithin(columns, from, to);
            if (a >= 0) segments.push_back({false, below, a, b});
        }
    }
    return segments;
}

int TGridPrinter::First() const {
    return FirstRow >= 0 ? FirstRow : FGrid.FixedRows();
}
int TGridPrinter::Last() const {
    return LastRow >= 0 ? LastRow : FGrid.RowCount() - 1;
}

int TGridPrinter::HeadingHeight(QPaintDevice* device) const {
    const QFontMetrics title(Bigger(FFont, 3), device), text(FFont, device);
    // Must match what DrawPage draws: a title line three points larger, one text line, and the
    // gap.
    return title.height() + text.height() + kGap;
}

int TGridPrinter::HeaderHeight() const {
    // Counts a line above, between and below the rows; hidden rows add nothing. Header rows of 20
    // and 18 with lw 1 give 1 + 21 + 19 = 41.
    const int lw = std::max(0, FGrid.GridLineWidth());
    int height = lw;
    for (int r = 0; r < FGrid.FixedRows(); ++r)
        if (FGrid.RowHeights(r) > 0) height += FGrid.RowHeights(r) + lw;
    return height;
}

std::vector<int> TGridPrinter::ShownColumns() const {
    std::vector<int> columns;
    for (int c = 0; c < FGrid.ColCount(); ++c)
        if (FGrid.ColWidths(c) > 0) columns.push_back(c);
    return columns;
}

int TGridPrinter::ColumnsWidth(const std::vector<int>& columns) const {
    const int lw = std::max(0, FGrid.GridLineWidth());
    // Counted like HeaderHeight: columns 50 and 30 with lw 1 give 1 + 51 + 31 = 83.
    int width = lw;
    for (int c : columns)
        width += FGrid.ColWidths(c) + lw;
    return width;
}

// Bands of the other columns, each as wide as the room beside the fixed columns allows (at least one column).
void TGridPrinter::SplitColumns(int room) {
    const int lw = std::max(0, FGrid.GridLineWidth());
    std::vector<int> fixed, band;
    for (int c : ShownColumns())
        if (c < FGrid.FixedCols()) fixed.push_back(c);
    const int fixedWidth = ColumnsWidth(fixed);
    int used = fixedWidth;
    for (int c : ShownColumns()) {
        if (c < FGrid.FixedCols()) continue;
        const int width = FGrid.ColWidths(c) + lw;
        // A band takes columns until the next one would overflow room. A single column wider than
        // room still gets a band of its own, because the band is empty. With room 300, fixed width
        // 101 and columns of 120 including the line, the first column makes 221 and the second
        // would make 341, so it starts a new band.
        if (!band.empty() && used + width > room) {
            FBands.push_back(fixed);
            FBands.back().insert(FBands.back().end(), band.begin(), band.end());
            band.clear();
            used = fixedWidth;
        }
        band.push_back(c);
        used += width;
    }
    // Closes the last band. When there are no non-fixed columns it also leaves one band holding
    // only the fixed columns.
    if (!band.empty() || FBands.empty()) {
        FBands.push_back(fixed);
        FBands.back().insert(FBands.back().end(), band.begin(), band.end());
    }
}

void TGridPrinter::KeepTextReadable(const QFont& font, double paperFactor, double minPoints) {
    const double points = PrintFont(font).pointSizeF();
    // Example: a 9-point font with paperFactor 0.8 prints at 7.2 points at scale 1, so minPoints 7
    // gives MinScale 7 / 7.2 ≈ 0.97. A non-positive input, or a font sized in pixels, leaves
    // MinScale as it was.
    if (minPoints > 0 && points > 0 && paperFactor > 0) MinScale = minPoints / (points * paperFactor);
}

int TGridPrinter::Paginate(const QSize& page, const QFont& font, QPaintDevice* device) {
    FFont = PrintFont(font);
    FScale = 1.0;
    FPages.clear();
    FBands.clear();
    const int first = First(), last = Last();
    // On a degenerate page or a grid with no width: one page with all rows, one band of every
    // shown column, scale 1.
    if (page.width() <= 0 || page.height() <= 0 || FGrid.TotalGridWidth() <= 0) {
        FBands.push_back(ShownColumns());
        FPages.push_back({first, last, 0});
        return 1;
    }
    const int lw = std::max(0, FGrid.GridLineWidth());
    const int footer = QFontMetrics(FFont, device).height() + kGap;
    const int frame = HeadingHeight(device) + footer;
    int rowsHeight = 0;
    for (int r = first; r <= last; ++r)
        if (FGrid.RowHeights(r) > 0) rowsHeight += FGrid.RowHeights(r) + lw;
    // The table is drawn smaller when it is wider than the page, down to the smallest readable scale; a table
    // wider still is split into bands of columns. When all of it is then still higher than the page, it is drawn
    // smaller again to fit, unless that would make it hard to read: then its rows go on over further pages, each
    // with the heading and the header rows.
    const double minScale = std::min(1.0, MinScale);
    // Fits the grid's width, including its left line, to the page without enlarging: page width
    // 800 with grid width 1000 and lw 1 gives 800 / 1001 ≈ 0.80.
    const double widthScale = std::min(1.0, double(page.width()) / (FGrid.TotalGridWidth() + lw));
    if (widthScale < minScale) {
        FScale = minScale;
        // room is the page width in unscaled units: with minScale 0.9 and page width 800, the
        // bands get int(888.9) = 888.
        SplitColumns(int(page.width() / FScale));
    } else {
        FScale = widthScale;
        FBands.push_back(ShownColumns());
    }
    const double fitScale = std::min(FScale, double(page.height()) / (HeaderHeight() + rowsHeight + frame));
    // Shrinking to fit the height is accepted only when it is at most 30% below the width scale
    // and not below minScale. From scale 1, a fit of 0.75 is taken; a fit of 0.6 splits the rows
    // instead.
    if (fitScale >= FScale * 0.7 && fitScale >= minScale) {
        FScale = fitScale;
        for (size_t band = 0; band < FBands.size(); ++band)
            FPages.push_back({first, last, band});
        return int(FPages.size());
    }
    // The height in unscaled units left for data rows on each page, after the heading, the footer
    // and the repeated header rows.
    const int room = int(page.height() / FScale) - frame - HeaderHeight();
    std::vector<std::pair<int, int>> chunks;
    int used = 0, pageFirst = first;
    for (int r = first; r <= last; ++r) {
        if (FGrid.RowHeights(r) <= 0) continue;
        const int height = FGrid.RowHeights(r) + lw;
        // A row taller than room still goes on a page of its own, because the page is empty (used
        // == 0).
        if (used > 0 && used + height > room) {
            chunks.push_back({pageFirst, r - 1});
            pageFirst = r;
            used = 0;
        }
        used += height;
    }
    // The last chunk is always added, so at least one page exists even when no data row is shown.
    chunks.push_back({pageFirst, last});
    // The bands of the same rows follow each other, so that a person's figures are on consecutive pages.
    for (const auto& [from, to] : chunks)
        for (size_t band = 0; band < FBands.size(); ++band)
            FPages.push_back({from, to, band});
    return int(FPages.size());
}

std::pair<int, int> TGridPrinter::PageRows(int index) const {
    // Before Paginate every data row is one page; otherwise the index is clamped into the page
    // list.
    if (FPages.empty()) return {First(), Last()};
    const TPage& page = FPages[size_t(std::clamp(index, 0, int(FPages.size()) - 1))];
    return {page.FirstRow, page.LastRow};
}

std::vector<int> TGridPrinter::PageColumns(int index) const {
    if (FPages.empty()) return ShownColumns();
    return FBands[FPages[size_t(std::clamp(index, 0, int(FPages.size()) - 1))].Band];
}

void TGridPrinter::DrawPage(QPainter& canvas, int index) const {
    const QRect area(QPoint(0, 0),
                     QSize(int(canvas.device()->width() / FScale), int(canvas.device()->height() / FScale)));
    canvas.save();
    canvas.scale(FScale, FScale);
    canvas.setPen(Qt::black);
    // Heading: the title and the company on one line, the period and the print date below, on one baseline each.
    const QFont titleFont = Bigger(FFont, 3);
    const QFontMetrics titleMetrics(titleFont, canvas.device()), textMetrics(FFont, canvas.device());
    // The heading and the page number line up with the table.
    const std::vector<int> columns = PageColumns(index);
    // Limiting the width to the table's makes right-aligned heading text end at the table's right
    // edge.
    const int width = std::min(area.width(), ColumnsWidth(columns));
    canvas.setFont(titleFont);
    canvas.drawText(QRect(0, 0, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                    Heading.Title);
    canvas.setFont(FFont);
    // The rectangle's bottom lies at the title's baseline plus the text font's descent, so the
    // company name sits on the title's baseline.
    const QRect companyRect(0, 0, width, titleMetrics.height() - titleMetrics.descent() + textMetrics.descent());
    canvas.drawText(companyRect, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, Heading.Company);
    const QRect second(0, titleMetrics.height(), width, textMetrics.height());
    canvas.drawText(second, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Heading.Period);
    canvas.drawText(second, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, Heading.PrintDate);
    const int top = second.bottom() + 1 + kGap;

    const auto [first, last] = PageRows(index);
    DrawColumns(canvas, top, first, last, columns);
    // The count is at least 1, so an unpaginated printer still prints "1 / 1".
    const QString pageText = QString("%1 / %2").arg(index + 1).arg(std::max(1, PageCount()));
    // The footer goes at the bottom of the page, but never above the table's top.
    const int footerTop = std::max(area.height() - textMetrics.height(), top);
    canvas.drawText(QRect(0, footerTop, width, textMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter, pageText);
    canvas.restore();
}

void TGridPrinter::DrawTable(QPainter& canvas, int top, int firstRow, int lastRow) const {
    // Uses every shown column, with no splitting into bands.
    DrawColumns(canvas, top, firstRow, lastRow, ShownColumns());
}

void TGridPrinter::DrawColumns(QPainter& canvas, int top, int firstRow, int lastRow,
                               const std::vector<int>& columns) const {
    const TExGrid& g = FGrid;
    const int lw = std::max(0, g.GridLineWidth());
    std::vector<int> rows;
    std::map<int, int> left, height, rowTop, width;
    int x = 0;
    for (int c : columns) {
        // left[c] is the x of the cell after its left line: lw 1 with widths 50 and 30 gives 1 and
        // 52, and x ends at 82.
        left[c] = x + lw;
        width[c] = g.ColWidths(c);
        x += lw + g.ColWidths(c);
    }
    // The right edge's line starts at x (one past the last column, which may not be the grid's last).
    const int rightEdge = columns.empty() ? g.ColCount() : columns.back() + 1;
    // An entry for one past the last column, so lineX can place the right edge's line at x.
    left[rightEdge] = x + lw;
    // A band that starts inside a joined header caption repeats the caption and closes it on its left.
    const int bandStart = [&] {
        for (int c : columns)
            if (c >= g.FixedCols()) return c;
        return -1;
    }();
    TGridLineRules lines = Lines;
    if (bandStart >= 0) lines.VerticalFromRow.erase(bandStart);
    // Walks left while column from's left line starts below row r (r lies inside a joined caption)
    // and takes the text of the column to its left. It stops at the first non-empty text or at a
    // line that reaches row r. It reads the unedited Lines, so the erased band-start rule still
    // counts.
    auto joinedCaption = [&](int c, int r) {
        QString text;
        for (int from = c; from > 0 && text.isEmpty(); --from) {
            auto rule = Lines.VerticalFromRow.find(from);
            if (rule == Lines.VerticalFromRow.end() || rule->second <= r) break;
            text = g.PrintCellParam(from - 1, r).ShownText();
        }
        return text;
    };
    int y = top;
    auto addRow = [&](int r) {
        // Hidden rows (height 0 or less) get no entry, so GridSegments never sees them.
        if (g.RowHeights(r) <= 0) return;
        rows.push_back(r);
        rowTop[r] = y + lw;
        height[r] = g.RowHeights(r);
        y += lw + g.RowHeights(r);
    };
    for (int r = 0; r < g.FixedRows(); ++r)
        addRow(r);
    // Data rows start after the header rows and stop at the grid's last row, so header rows are
    // never printed twice.
    for (int r = std::max(firstRow, g.FixedRows()); r <= lastRow && r < g.RowCount(); ++r)
        addRow(r);
    // Returns before painting, because the segment and position maps need at least one column and
    // one row.
    if (columns.empty() || rows.empty()) return;
    const int bottom = y + lw;

    canvas.save();
    canvas.setFont(FFont);
    for (int r : rows) {
        for (int c : columns) {
            const TCellParam p = g.PrintCellParam(c, r);
            const QRect cell(left[c], rowTop[r], width[c], height[r]);
            const bool fixed = r < g.FixedRows() || c < g.FixedCols();
            // Fixed cells are tinted for paper; data cells without a valid colour print white.
            const QColor back = fixed ? PaperTint(p.BackColor) : p.BackColor.isValid() ? p.BackColor : Qt::white;
            // The fill covers the line space above and left of the cell too: where no line is drawn (inside a
            // joined caption) the cells read as one.
            const QColor around = p.BorderWidth > 0 && p.BorderColor.isValid() ? p.BorderColor : back;
            canvas.fillRect(cell.adjusted(-lw, -lw, 0, 0), fixed ? back : around);
            // When a border colour differs from the background, the inside inset by BorderWidth is
            // refilled, leaving a frame in the border colour.
            if (around != back)
                canvas.fillRect(cell.adjusted(p.BorderWidth, p.BorderWidth, -p.BorderWidth, -p.BorderWidth), back);
            QString shown = p.ShownText();
            // A header cell at the band's start with no text repeats the caption of the joined
            // cell it belongs to.
            if (shown.isEmpty() && c == bandStart && r < g.FixedRows()) shown = joinedCaption(c, r);
            // Image cells and cells without text get only their fill.
            if (p.DrawStyle == cdsImage || shown.isEmpty()) continue;
            QFont font = FFont;
            font.setBold(p.TextStyle & fsBold);
            font.setItalic(p.TextStyle & fsItalic);
            canvas.setFont(font);
            canvas.setPen(p.TextColor.isValid() ? p.TextColor : QColor(Qt::black));
            QString text = shown;
            int flags = int(p.Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
            // Multi-line text is wrapped, with CRLF reduced to LF; other text stays on one line.
            if (text.contains('\n')) {
                text.replace("\r\n", "\n");
                flags |= Qt::TextWordWrap;
            } else {
                flags |= Qt::TextSingleLine;
            }
            canvas.drawText(cell.adjusted(p.HMargin, 0, -p.HMargin, 0), flags, text);
        }
    }
    // A line width of 0 draws no lines.
    if (lw > 0) {
        auto lineX = [&](int c) { return left[c] - lw; };
        // A row with no entry is the one past the last shown row, so it maps to the bottom edge's
        // line.
        auto lineY = [&](int r) { return rowTop.count(r) ? rowTop[r] - lw : bottom - lw; };
        for (const TGridSegment& s : GridSegments(columns, rows, g.FixedRows(), lines)) {
            if (s.Vertical) {
                // A vertical line runs from the line above row From through the line below row To.
                const int y0 = rowTop[s.From] - lw, y1 = rowTop[s.To] + height[s.To] + lw;
                canvas.fillRect(QRect(lineX(s.Line), y0, lw, y1 - y0), Qt::black);
            } else {
                // A horizontal line runs from the left line of column From through the right line
                // of column To.
                const int x0 = lineX(s.From), x1 = left[s.To] + width[s.To] + lw;
                canvas.fillRect(QRect(x0, lineY(s.Line), x1 - x0, lw), Qt::black);
            }
        }
    }
    canvas.restore();
}
