#pragma once
// TGridPrinter: the printout of a grid. It prints a range of data rows with the header rows repeated on every
// page, each cell with the colours, alignment and margins of its cell description, and the grid lines as
// given by line rules (so that joined header captions read as one). The rows are split over pages and the
// table is drawn smaller when it is wider than the page. Each page carries the title, the company name, the
// period, the print date and the page number.
//
// Sizes are those of the grid on screen; the canvas is a page picture of the page's size in screen pixels.

#include <QFont>
#include <QSize>
#include <QString>
#include <map>
#include <utility>
#include <vector>

class QPaintDevice;

// The font with a family that writes Japanese and Latin letters alike, so that a printed line is set in one font
// on one baseline (a family without Japanese letters would borrow them from another font of other metrics).
// The font itself when its family has them.
QFont PrintFont(QFont font);
class QPainter;
class TExGrid;

// Where the grid lines run. By default every line runs the whole table.
struct TGridLineRules {
    // A column's left line starts at this row (the lines inside a joined header caption start below it).
    std::map<int, int> VerticalFromRow;
    // The line under a header row is drawn only under these column spans (inclusive); a row not named here is
    // underlined along the whole width.
    std::map<int, std::vector<std::pair<int, int>>> HeaderUnderlines;
};

// One drawn grid line, in cells. Vertical: the line left of column Line (the column count: the right edge)
// from row From to row To. Horizontal: the line above row Line (one past the last row: the bottom edge) from
// column From to column To.
struct TGridSegment {
    bool Vertical = false;
    int Line = 0;
    int From = 0;
    int To = 0;
    bool operator==(const TGridSegment&) const = default;
};

// The lines of a table of the shown columns and rows (in grid order) whose first fixedRows rows are headers.
std::vector<TGridSegment> GridSegments(const std::vector<int>& columns, const std::vector<int>& rows, int fixedRows,
                                       const TGridLineRules& rules);

struct TPrintHeading {
    QString Title;
    QString Company;
    QString Period;
    QString PrintDate;
};

class TGridPrinter {
public:
    explicit TGridPrinter(const TExGrid& grid) : FGrid(grid) {}

    TGridLineRules Lines;
    TPrintHeading Heading;
    // The data rows printed; -1: from the first after the header, to the last.
    int FirstRow = -1;
    int LastRow = -1;
    // The smallest scale the table may be drawn at (0: any), so that its text stays readable on paper. A table
    // that would have to be drawn smaller to fit the page's width is split into bands of columns instead, each
    // printed with the grid's fixed (identifying) columns in front.
    double MinScale = 0;
    // Sets MinScale so that the text of the font is printed at minPoints or more, a point of the page's text
    // being paperFactor points on paper.
    void KeepTextReadable(const QFont& font, double paperFactor, double minPoints = 7.0);

    // Lays the rows out on pages of the given size (canvas units) with the font; returns the number of pages.
    int Paginate(const QSize& page, const QFont& font, QPaintDevice* device);
    int PageCount() const { return int(FPages.size()); }
    double Scale() const { return FScale; }
    // The data rows of page index (inclusive).
    std::pair<int, int> PageRows(int index) const;
    // The columns of page index (all shown columns when the table is not split).
    std::vector<int> PageColumns(int index) const;
    // Draws page index with its heading and footer.
    void DrawPage(QPainter& canvas, int index) const;
    // Draws the header rows and the data rows firstRow to lastRow with the top-left corner at (0, top).
    void DrawTable(QPainter& canvas, int top, int firstRow, int lastRow) const;

private:
    const TExGrid& FGrid;
    QFont FFont;
    double FScale = 1.0;
    struct TPage {
        int FirstRow, LastRow;
        size_t Band;
    };
    std::vector<TPage> FPages;
    // The columns of each band; one band of every shown column when the table is not split.
    std::vector<std::vector<int>> FBands;

    std::vector<int> ShownColumns() const;
    int ColumnsWidth(const std::vector<int>& columns) const;
    void SplitColumns(int room);
    void DrawColumns(QPainter& canvas, int top, int firstRow, int lastRow, const std::vector<int>& columns) const;

    int HeadingHeight(QPaintDevice* device) const;
    int HeaderHeight() const;
    int First() const;
    int Last() const;
};
