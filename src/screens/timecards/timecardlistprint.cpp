// The printed grid of the time card lists: header cells joined by leaving out the lines between them.
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <vector>

#include "controls/exgrid.h"
#include "screens/timecards/timecardlist.h"

namespace {

const QColor HeaderBack(234, 234, 234);

struct TEdges {
    std::vector<int> Start; // first pixel of each cell (-1: left out)
    std::vector<int> Size;
    int Total = 0;
};

// Each shown cell is preceded by a line of width ALineWidth; the last one is followed by one.
TEdges Layout(int ACount, int AOrigin, int ALineWidth, const std::function<int(int)>& ASize) {
    // Worked example: three cells of sizes 10, 0 and 20 at origin 0 with 1-pixel lines start at 1,
    // -1 and 12. Total is 33: three lines plus 30 pixels.
    TEdges e;
    int pos = AOrigin;
    for (int i = 0; i < ACount; ++i) {
        const int size = ASize(i);
        e.Size.push_back(size);
        // A zero or negative size leaves the cell out together with the line before it. PrintGrid
        // uses this to hide the rows outside the page.
        if (size <= 0) {
            e.Start.push_back(-1);
            continue;
        }
        e.Start.push_back(pos + ALineWidth);
        pos += ALineWidth + size;
    }
    // Total is counted from AOrigin and includes the closing line after the last shown cell.
    e.Total = pos + ALineWidth - AOrigin;
    return e;
}

} // namespace

void TFormTimeCardList::PrintGrid(QPainter& canvas, int ATop, int AFirstRow, int ALastRow) const {
    const TExGrid* g = FGrid;
    // A negative line width is treated as zero, which also turns off all the line drawing below.
    const int lw = std::max(0, g->GridLineWidth());
    const TEdges cols = Layout(g->ColCount(), 0, lw, [g](int c) { return g->ColWidths(c); });
    // Only the fixed header rows and the rows from AFirstRow to ALastRow get their height. Every
    // other row gets zero and drops out of the printed table.
    const TEdges rows = Layout(g->RowCount(), ATop, lw, [&](int r) {
        return r < g->FixedRows() || (r >= AFirstRow && r <= ALastRow) ? g->RowHeights(r) : 0;
    });
    const QRect table(0, ATop, cols.Total, rows.Total);
    const int fixedRows = g->FixedRows(), fixedCols = g->FixedCols();

    canvas.save();
    canvas.fillRect(table, Qt::white);
    auto cellRect = [&](int c, int r) { return QRect(cols.Start[c], rows.Start[r], cols.Size[c], rows.Size[r]); };
    for (int r = 0; r < g->RowCount(); ++r) {
        if (rows.Start[r] < 0) continue;
        for (int c = 0; c < g->ColCount(); ++c) {
            if (cols.Start[c] < 0) continue;
            // Header cells, meaning fixed rows and fixed columns, are widened by one line width up
            // and left. Their grey then also lies under the line above and the line to the left.
            if (r < fixedRows || c < fixedCols) canvas.fillRect(cellRect(c, r).adjusted(-lw, -lw, 0, 0), HeaderBack);
        }
    }

    // Texts, in one line and vertically centred.
    canvas.setPen(Qt::black);
    for (int r = 0; r < g->RowCount(); ++r) {
        if (rows.Start[r] < 0) continue;
        for (int c = 0; c < g->ColCount(); ++c) {
            if (cols.Start[c] < 0) continue;
            QRect rect = cellRect(c, r);
            QString text = g->Cells(c, r);
            int flags = Qt::AlignVCenter;
            if (r < fixedRows) {
                flags |= Qt::AlignHCenter;
                // In row 0, column 13 is right-aligned and column 14 is left-aligned, so their two
                // texts meet where the two cells touch.
                if (r == 0 && c == 13) flags = Qt::AlignVCenter | Qt::AlignRight;
                if (r == 0 && c == 14) flags = Qt::AlignVCenter | Qt::AlignLeft;
                if (r == 2) {
                    flags |= Qt::TextWordWrap;
                    // Only row 2 wraps, and it turns CR LF into LF so that drawText breaks its
                    // lines once each.
                    text.replace("\r\n", "\n");
                } else {
                    flags |= Qt::TextSingleLine;
                }
            } else if (c == 0) {
                // Data cells of column 0 are not printed; only the header text of that column is.
                continue;
            } else if (c == FBusinessKindCol && FKindColoured) {
                const QColor back = KindBackColor(TBusinessKind(g->Objects(FBusinessKindCol, r).toInt()));
                // The kind's colour is inset 2 pixels and is drawn only when the cell has text and
                // the kind yields a valid colour. The text is drawn over it.
                if (back.isValid() && !text.isEmpty()) canvas.fillRect(rect.adjusted(2, 2, -2, -2), back);
                flags |= Qt::AlignHCenter | Qt::TextSingleLine;
            } else if (c == 2 && FNameColumn) {
                flags |= Qt::AlignLeft | Qt::TextSingleLine;
                // Text in the name column keeps 8 pixels off its left line; other data cells keep
                // 8 pixels off their right line.
                rect.adjust(8, 0, 0, 0);
            } else {
                flags |= Qt::AlignRight | Qt::TextSingleLine;
                rect.adjust(0, 0, -8, 0);
            }
            canvas.drawText(rect, flags, text);
        }
    }

    if (lw > 0) {
        auto lineLeftOf = [&](int c) { return cols.Start[c] - lw; };
        auto lineAbove = [&](int r) { return rows.Start[r] - lw; };
        auto rightEdge = [&](int c) { return cols.Start[c] + cols.Size[c]; };
        // Vertical lines: those inside a joined header start below it.
        for (int c = 0; c < g->ColCount(); ++c) {
            if (cols.Start[c] < 0) continue;
            int fromRow = 0;
            // The line left of columns 9 and 11 starts at row 2 and the line left of columns 10,
            // 14 and 16 to 20 starts at row 1. This leaves the header cells above them joined.
            if (c == 9 || c == 11) fromRow = 2;
            if (c == 10 || c == 14 || (c >= 16 && c <= 20)) fromRow = 1;
            // If the starting row is left out, the line starts at the next shown row. A column
            // with no shown row from there on gets no line.
            while (fromRow < g->RowCount() && rows.Start[fromRow] < 0)
                ++fromRow;
            if (fromRow >= g->RowCount()) continue;
            const int y = lineAbove(fromRow);
            // QRect::bottom() is one less than top plus height, so bottom() + 1 is the table's
            // real end.
            canvas.fillRect(QRect(lineLeftOf(c), y, lw, table.bottom() + 1 - y), Qt::black);
        }
        // The closing line on the right; the loop above draws only the lines to the left of cells.
        canvas.fillRect(QRect(table.right() + 1 - lw, table.top(), lw, table.height()), Qt::black);
        // Horizontal lines: the top, under the header and under every data row; the header's upper rows are
        // underlined only below their joined captions.
        canvas.fillRect(QRect(table.left(), table.top(), table.width(), lw), Qt::black);
        auto firstShown = [&](int from, int to) {
            for (int c = from; c <= to; ++c)
                if (cols.Start[c] >= 0) return c;
            return -1;
        };
        auto lastShown = [&](int from, int to) {
            for (int c = to; c >= from; --c)
                if (cols.Start[c] >= 0) return c;
            return -1;
        };
        auto underline = [&](int r, int fromCol, int toCol) {
            // The line runs from the line left of the first shown column in the range to the line
            // after the last shown one. A range with no shown column, or a left-out row, draws
            // nothing.
            const int a = firstShown(fromCol, toCol), b = lastShown(fromCol, toCol);
            if (rows.Start[r] < 0 || a < 0) return;
            // A row ends at Start + Size, which is exactly where the line below it lies.
            const int y = rows.Start[r] + rows.Size[r];
            canvas.fillRect(QRect(lineLeftOf(a), y, rightEdge(b) + lw - lineLeftOf(a), lw), Qt::black);
        };
        const int last = g->ColCount() - 1;
        if (fixedRows > 0) {
            underline(0, 8, 11);
            underline(0, 13, last);
        }
        if (fixedRows > 1) underline(1, 8, 11);
        // With three fixed rows this starts at row 2: the header's last row and each data row get
        // a full-width line. Rows 0 and 1 are underlined only over the column ranges above.
        for (int r = std::max(2, fixedRows - 1); r < g->RowCount(); ++r)
            if (rows.Start[r] >= 0) underline(r, 0, last);
    }
    canvas.restore();
}

// ---------------------------------------------------------------------------------------------
// Pages

namespace {

QFont TitleFont(QFont AFont) {
    // pointSizeF() is -1 for a font sized in pixels, so the size is raised to at least 1 before 2
    // points are added.
    AFont.setPointSizeF(std::max(1.0, AFont.pointSizeF()) + 2);
    return AFont;
}

} // namespace

bool TFormTimeCardList::SetupPrinter() {
    // Landscape is set before the base setup so that the printer dialog and the page size start
    // from it.
    Printer().setPageOrientation(QPageLayout::Landscape);
    return TFormCustomChild::SetupPrinter();
}

void TFormTimeCardList::PreparePage(QPicture& picture) {
    // The grid is drawn smaller when it is wider than the page. When the whole of it is then still higher than
    // the page, it is drawn smaller again to fit, unless that would make it hard to read: then its rows go on
    // over further pages, each with the title and the header.
    const QRect page = picture.boundingRect();
    const TExGrid* g = FGrid;
    const int lw = std::max(0, g->GridLineWidth());
    // Both results are reset first. An empty page leaves them at one page, unscaled, that begins
    // at the first data row.
    FPrintScale = 1.0;
    FPageFirstRows.assign(1, g->FixedRows());
    if (page.width() <= 0 || page.height() <= 0) return;
    const int titleHeight = QFontMetrics(TitleFont(font()), &picture).height();
    // The header's height counts the top line and each fixed row of positive height together with
    // the line under it.
    int headerHeight = lw;
    for (int r = 0; r < g->FixedRows(); ++r)
        if (g->RowHeights(r) > 0) headerHeight += g->RowHeights(r) + lw;
    const double widthScale = std::min(1.0, double(page.width()) / g->TotalGridWidth());
    const double fitScale = std::min(widthScale, double(page.height()) / (g->TotalGridHeight() + titleHeight));
    // If fitting the whole grid shrinks it by no more than 30 % beyond the width fit, one page is
    // used. Example: width scale 0.8 and fit scale 0.6 gives 0.6 ≥ 0.56, so it is one page at 0.6.
    // A fit scale of 0.5 instead splits the rows at 0.8.
    if (fitScale >= widthScale * 0.7) {
        FPrintScale = fitScale;
        return;
    }
    FPrintScale = widthScale;
    // The room is counted in unscaled grid pixels, because the page height is divided by the
    // scale, minus the title and the header that each page repeats.
    const int room = int(page.height() / widthScale) - titleHeight - headerHeight;
    int used = 0;
    for (int r = g->FixedRows(); r < g->RowCount(); ++r) {
        if (g->RowHeights(r) <= 0) continue;
        const int height = g->RowHeights(r) + lw;
        // A page always takes at least one row, even a row higher than the room. Rows of zero
        // height are skipped.
        if (used > 0 && used + height > room) {
            FPageFirstRows.push_back(r);
            used = 0;
        }
        used += height;
    }
}

bool TFormTimeCardList::PrintPage(QPainter& canvas, int pageIndex) {
    // A page list is rebuilt if PreparePage has not run, so that printing without it yields one
    // page of all rows.
    if (FPageFirstRows.empty()) FPageFirstRows.assign(1, FGrid->FixedRows());
    // The index is clamped into the page list, so an out-of-range or negative index prints the
    // nearest page.
    const size_t page = std::min(size_t(std::max(pageIndex, 0)), FPageFirstRows.size() - 1);
    const bool last = page + 1 >= FPageFirstRows.size();
    const int firstRow = FPageFirstRows[page];
    // The last page runs to the grid's final row; every other page stops just before the next
    // page's first row.
    const int lastRow = last ? FGrid->RowCount() - 1 : FPageFirstRows[page + 1] - 1;
    canvas.save();
    // The scale applies to the title and the grid alike, in the grid's pixel units.
    canvas.scale(FPrintScale, FPrintScale);
    canvas.setFont(TitleFont(font()));
    const QString title = GetPrintTitle();
    // The title is measured in a generous box at the top left, and the grid begins right below its
    // measured height.
    const QRect bounds = canvas.boundingRect(QRect(0, 0, 10000, 1000), Qt::AlignLeft | Qt::AlignTop, title);
    canvas.drawText(bounds, Qt::AlignLeft | Qt::AlignTop, title);
    canvas.setFont(font());
    PrintGrid(canvas, bounds.height(), firstRow, lastRow);
    canvas.restore();
    // True tells that this was the last page.
    return last;
}
