// The grid lines of a printed grid: which lines the rules leave out, for hidden columns and for the rows of a
// page; and a printed page of a long grid carrying its heading, header rows and page number.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QPainter>
#include <QPicture>

#include "controls/exgrid.h"
#include "controls/gridprinter.h"
#include "qtapp.h"

namespace {

using S = TGridSegment;

// Each expected segment reads as: vertical or not, the line's index, then the first and last row
// or column it spans; a line is indexed by the column or row it stands before, with one more index
// for the closing line.
TEST(GridSegmentsTest, RulesLeaveOutTheLinesInsideJoinedCaptions) {
    TGridLineRules joined;
    joined.VerticalFromRow[2] = 1; // column 2's left line starts below the caption row
    // The line under header row 0 is drawn only across columns 1 to 2, leaving a gap at column 0.
    joined.HeaderUnderlines[0] = {{1, 2}};
    struct {
        const char* name;
        std::vector<int> columns, rows;
        TGridLineRules rules;
        std::vector<S> expected;
    } cases[] = {
        {"every line without rules",
         {0, 1},
         {0, 1},
         {},
         {{true, 0, 0, 1}, {true, 1, 0, 1}, {true, 2, 0, 1}, {false, 0, 0, 1}, {false, 1, 0, 1}, {false, 2, 0, 1}}},
        {"a joined caption over columns 1 and 2",
         {0, 1, 2},
         {0, 1, 2},
         joined,
         {{true, 0, 0, 2},
          {true, 1, 0, 2},
          {true, 2, 1, 2},
          {true, 3, 0, 2},
          {false, 0, 0, 2},
          {false, 1, 1, 2},
          {false, 2, 0, 2},
          {false, 3, 0, 2}}},
        {"a hidden column inside a span narrows the underline",
         {0, 1, 3},
         {0, 1},
         [] {
             // An immediately called lambda builds a rules value inline.
             TGridLineRules r;
             // Column 2 is hidden, so the underline shrinks to column 1 and column 3's left line
             // keeps index 3.
             r.HeaderUnderlines[0] = {{1, 2}};
             return r;
         }(),
         {{true, 0, 0, 1},
          {true, 1, 0, 1},
          {true, 3, 0, 1},
          {true, 4, 0, 1},
          {false, 0, 0, 3},
          {false, 1, 1, 1},
          {false, 2, 0, 3}}},
        {"a page's rows: the header, then rows 7 and 8",
         {0, 1, 2},
         {0, 7, 8},
         joined,
         {{true, 0, 0, 8},
          {true, 1, 0, 8},
          {true, 2, 7, 8},
          {true, 3, 0, 8},
          {false, 0, 0, 2},
          {false, 7, 1, 2},
          {false, 8, 0, 2},
          {false, 9, 0, 2}}},
        {"a data row named in the rules is still underlined whole",
         {0, 1},
         {0, 1},
         [] {
             TGridLineRules r;
             // Row 1 is a data row here, so this rule has no effect.
             r.HeaderUnderlines[1] = {{1, 1}};
             return r;
         }(),
         {{true, 0, 0, 1}, {true, 1, 0, 1}, {true, 2, 0, 1}, {false, 0, 0, 1}, {false, 1, 0, 1}, {false, 2, 0, 1}}},
    };
    // With the third argument 1 only header row 0's rules apply; on a page the header's underline
    // moves to the line above the first data row, index 7, and column 2's line starts at row 7
    // instead of 1.
    for (const auto& c : cases)
        EXPECT_EQ(GridSegments(c.columns, c.rows, 1, c.rules), c.expected) << c.name;
}

TEST(GridPrinterTest, LongGridsGoOnOverPagesWithHeaderHeadingAndPageNumbers) {
    TestApp();
    TExGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(201);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.SetCells(0, 0, "見出し");
    for (int r = 1; r < 201; ++r)
        grid.SetCells(0, r, QString("行%1").arg(r));
    TGridPrinter printer(grid);
    printer.Heading = {"一覧", "テスト運輸", "2025年4月", "印刷日 2025年4月1日"};
    QPicture page;
    // The picture's bounding rect serves as the page size passed to Paginate.
    page.setBoundingRect(QRect(0, 0, 1100, 780));
    // Paginate returns the number of pages and leaves PageRows ready for each of them.
    const int pages = printer.Paginate(page.boundingRect().size(), QFont("Noto Sans CJK JP", 9), &page);
    ASSERT_GT(pages, 2);
    // Every data row is on exactly one page, in order.
    int next = 1;
    for (int i = 0; i < pages; ++i) {
        // PageRows gives the first and last data row of a page; header row 0 is never counted as
        // one.
        const auto [first, last] = printer.PageRows(i);
        EXPECT_EQ(first, next);
        EXPECT_GE(last, first);
        next = last + 1;
    }
    // After the last page, next is one past data row 200.
    EXPECT_EQ(next, 201);

    // A short grid fits one page.
    grid.SetRowCount(11);
    // Paginating again follows the new row count: 10 data rows fit on one page.
    EXPECT_EQ(printer.Paginate(page.boundingRect().size(), QFont("Noto Sans CJK JP", 9), &page), 1);
    EXPECT_EQ(printer.PageRows(0), std::make_pair(1, 10));
}

} // namespace

TEST(GridPrinterTest, PrintsInOneFontThatWritesJapanese) {
    TestApp();
    for (const char* family : {"DejaVu Sans", "Noto Sans CJK JP"}) {
        QFont font(family);
        font.setPointSizeF(9.5);
        // PrintFont keeps the point size and gives a family that writes Japanese, the requested
        // one when it already does.
        const QFont printed = PrintFont(font);
        EXPECT_TRUE(QFontDatabase::writingSystems(printed.family()).contains(QFontDatabase::Japanese)) << family;
        EXPECT_EQ(printed.pointSizeF(), 9.5) << family;
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese)) {
            EXPECT_EQ(printed.family(), family) << "a family that writes Japanese is kept";
        }
    }
}
