// Drawing a payslip on half a landscape page: lengths in millimetres, turned into device pixels of each axis.

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>

#include "app/printjob.h"
#include "printouts/payslip.h"

namespace {

// The grid that Table draws has ten columns of width CW starting at X1 and twenty rows of height
// RH starting at TT. Payments and Deductions hold two blocks of ten cells each, read as c + 10 *
// block.
constexpr int Columns = 10, Rows = 20;

// Lays out one half of the page. The constructor fixes every origin and size once, then Header,
// Table and CutLine draw from them. S is kept by reference, so the settings must outlive the
// painter, as they do for DrawPayslip's local instance.
class TSlipPainter {
public:
    TSlipPainter(QPainter& canvas, const QRect& page, int dpiX, int dpiY, const TPayslipSettings& settings,
                 const TPayslipColors& colors, int half)
        : C(canvas), Page(page), DpiX(dpiX), DpiY(dpiY), S(settings), Colors(colors), Half(half) {
        X0 = X(S.MarginLeft);
        // The lower slip starts at the page's middle plus the top margin, but never less than 5 mm
        // below it: with MarginTop 3 it starts 5 mm down, with 8 it starts 8 mm down.
        Y0 = half == 0 ? Y(S.MarginTop) : page.height() / 2 + Y(std::max(S.MarginTop, 5));
        // Header column edges sit at 8, 50, 71 and 113 mm from X0. X1 is also the grid's left
        // edge, so the dark band column is X1 - X0 wide.
        X1 = X0 + X(8);
        X2 = X0 + X(50);
        X3 = X0 + X(71);
        X4 = X0 + X(113);
        // A cell is 21 mm wide and a row 3.8 mm high, so the ten columns end at X0 + 218 mm and
        // the twenty rows take 76 mm. P is the inner padding of right-aligned texts.
        CW = X(21);
        RH = Y(3.8);
        P = X(1.2);
        TT = Y0 + Y(17);
    }

    void Header(const TPayslipHeader& h);
    void Table(const TPayslipTable& t);
    void CutLine();

private:
    QPainter& C;
    QRect Page;
    int DpiX, DpiY;
    const TPayslipSettings& S;
    TPayslipColors Colors;
    int Half;
    int X0, Y0, X1, X2, X3, X4, CW, RH, P, TT;

    // Each axis converts with its own resolution, because a device's horizontal and vertical dpi
    // can differ.
    int X(double mm) const { return MmToDevice(mm, DpiX); }
    int Y(double mm) const { return MmToDevice(mm, DpiY); }
    int ColLeft(int col) const { return X1 + col * CW; }
    int RowTop(int row) const { return TT + row * RH; }
    QRect Cell(int col, int row, int cols = 1, int rows = 1) const {
        return QRect(ColLeft(col), RowTop(row), cols * CW, rows * RH);
    }

    // The screen's font face for a line of the given height in millimetres: the glyphs take 70% of it, the rest
    // is the line's leading (whatever the face's own metrics, which differ between Latin and Japanese faces).
    QFont Font(double mm, bool bold = false) const {
        QFont font(QApplication::font().family());
        font.setBold(bold);
        // If Y(4) is 47 pixels, the pixel size is round(32.9) = 33. The floor of 1 keeps the size
        // valid at very low resolutions.
        font.setPixelSize(std::max(1, int(std::lround(Y(mm) * 0.7))));
        return font;
    }
    // Draws a text in the rectangle, made smaller when it would not fit its width, so that nothing is cut off
    // and nothing reaches into the next cell.
    void Text(const QRect& r, int flags, const QString& text, const QColor& color, const QFont& font) {
        if (text.isEmpty()) return;
        QString shown = text;
        // Windows line breaks become single '\n', so the split below measures each line on its
        // own.
        shown.replace("\r\n", "\n");
        QFont fitted = font;
        int widest = 0;
        for (const QString& line : shown.split('\n'))
            widest = std::max(widest, QFontMetrics(font, C.device()).horizontalAdvance(line));
        // Only the width is fitted, scaled by the ratio of widths with integer division: a
        // 33-pixel font whose widest line is 120 pixels, in an 84-pixel box, becomes 33 * 84 / 120
        // = 23 pixels.
        if (widest > r.width() && widest > 0) fitted.setPixelSize(std::max(1, font.pixelSize() * r.width() / widest));
        C.setFont(fitted);
        C.setPen(color);
        C.drawText(r, flags, shown);
    }
    void Line(int x0, int y0, int x1, int y1, const QColor& color, int width) {
        C.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
        C.drawLine(x0, y0, x1, y1);
    }
    void HLine(int row, int fromCol, int toCol, int width = 1) {
        // Runs from the left edge of fromCol to the right edge of toCol, both inclusive, along the
        // top of the row.
        Line(ColLeft(fromCol), RowTop(row), ColLeft(toCol + 1), RowTop(row), Colors.Dark, width);
    }
    void VLine(int x, int fromRow, int toRow, int width = 1) {
        Line(x, RowTop(fromRow), x, RowTop(toRow + 1), Colors.Dark, width);
    }
    void CellTexts(int col, int captionRow, int memoRow, int amountRow, const TPayslipCell& cell, const QFont& font);
};

// A dark label block runs from X0 to X1, followed by three columns. Their top 4 mm hold captions
// on a light fill and the next 9 mm hold the values. The title and company sit right of X4.
void TSlipPainter::Header(const TPayslipHeader& h) {
    const QFont normal = Font(4), bold = Font(4, true);
    const int top = Y0, mid = Y0 + Y(4), bottom = Y0 + Y(13);
    C.fillRect(QRect(X0, top, X1 - X0, bottom - top), Colors.Dark);
    Text(QRect(X0, top, X1 - X0, bottom - top), Qt::AlignCenter, "氏\r\n名", Qt::white, bold);
    C.fillRect(QRect(X1, top, X4 - X1, mid - top), Colors.Light);
    const int xs[] = {X1, X2, X3, X4};
    const QString captions[] = {"所　属", "社員番号", "氏　　　名"};
    const QString values[] = {h.Department, h.Code, h.Name};
    for (int i = 0; i < 3; ++i) {
        Text(QRect(xs[i], top, xs[i + 1] - xs[i], mid - top), Qt::AlignCenter, captions[i], Colors.Dark, normal);
        // The third value box is 7 mm narrower, so a long name shrinks before it reaches the
        // honorific drawn at its right.
        Text(QRect(xs[i], mid, xs[i + 1] - xs[i] - (i == 2 ? X(7) : 0), bottom - mid), Qt::AlignCenter, values[i],
             Qt::black, normal);
    }
    Text(QRect(X3, mid, X4 - P - X3, bottom - mid), Qt::AlignRight | Qt::AlignBottom, "様", Qt::black, Font(6));
    // The frame and inner lines are drawn after the fills and texts so nothing paints over them;
    // NoBrush keeps drawRect from filling the block.
    C.setPen(QPen(Colors.Dark, 1));
    C.setBrush(Qt::NoBrush);
    C.drawRect(QRect(X0, top, X4 - X0, bottom - top));
    for (int x : {X1, X2, X3})
        Line(x, top, x, bottom, Colors.Dark, 1);
    Line(X1, mid, X4, mid, Colors.Dark, 1);

    QString title = S.Title;
    if (Half == 1 && S.PrintCopy && !S.CopyTitleAdd.isEmpty()) title += " " + S.CopyTitleAdd;
    const QFont titleFont = Font(7, true);
    const QRect titleRect(X4 + X(10), mid, X0 + X(200) - X4 - X(10), bottom - mid);
    Text(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title, Colors.Dark, titleFont);
    const int right = X1 + Columns * CW - P;
    Text(QRect(X4, top, right - X4, RH), Qt::AlignRight | Qt::AlignVCenter, h.Month, Colors.Dark, normal);
    // The company's name keeps clear of the title.
    const int titleEnd = titleRect.left() + QFontMetrics(titleFont, C.device()).horizontalAdvance(title) + X(2);
    const int companyLeft = std::max(X4, titleEnd);
    Text(QRect(companyLeft, top + RH, right - companyLeft, bottom - top - RH), Qt::AlignRight | Qt::AlignVCenter,
         h.Company, Colors.Dark, normal);
}

// The three rows are passed separately because the hours band puts the memo below the amount (rows
// 2, 4, 3), while payments and deductions go caption, memo, amount.
void TSlipPainter::CellTexts(int col, int captionRow, int memoRow, int amountRow, const TPayslipCell& cell,
                             const QFont& font) {
    Text(Cell(col, captionRow), Qt::AlignCenter | Qt::TextSingleLine, cell.Caption, Qt::black, font);
    const QRect memo = Cell(col, memoRow).adjusted(P, 0, -P, 0);
    Text(memo, (cell.MemoCentred ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter | Qt::TextSingleLine,
         cell.Memo, Qt::black, font);
    Text(Cell(col, amountRow).adjusted(P, 0, -P, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
         cell.Amount, Qt::black, font);
}

// Rows 0-1 hold days and rows 2-4 hours. Rows 5-10 hold payments and rows 11-16 deductions, each
// as two blocks of three rows. Rows 17-19 hold the totals in columns 2 to 4, so columns 0 and 1
// are empty there.
void TSlipPainter::Table(const TPayslipTable& t) {
    const QFont normal = Font(4), bold = Font(4, true);
    // Fills.
    C.fillRect(QRect(X0, RowTop(0), X1 - X0, RowTop(17) - RowTop(0)), Colors.Dark);
    for (int row : {0, 2, 5, 8, 11, 14})
        C.fillRect(Cell(0, row, Columns), Colors.Light);
    C.fillRect(Cell(2, 17, Columns - 2), Colors.Light);
    // The bands' labels and the white lines between them.
    const std::tuple<int, int, const char*> bands[] = {
        {0, 5, "勤\r\n怠\r\n他"}, {5, 6, "支\r\n　\r\n給"}, {11, 6, "控\r\n　\r\n除"}};
    for (auto [row, rows, label] : bands)
        Text(QRect(X0, RowTop(row), X1 - X0, rows * RH), Qt::AlignCenter, label, Qt::white, bold);
    for (int row : {5, 11})
        Line(X0, RowTop(row), X1, RowTop(row), Qt::white, std::max(1, Y(0.3)));
    // Texts.
    for (int c = 0; c < Columns; ++c) {
        Text(Cell(c, 0), Qt::AlignCenter | Qt::TextSingleLine, t.Days[size_t(c)].Caption, Qt::black, normal);
        Text(Cell(c, 1), Qt::AlignCenter | Qt::TextSingleLine, t.Days[size_t(c)].Amount, Qt::black, normal);
        CellTexts(c, 2, 4, 3, t.Hours[size_t(c)], normal);
        for (int block = 0; block < 2; ++block) {
            // Block 1 draws the second ten items: for c = 3, payment 13 goes to rows 8, 9 and 10.
            CellTexts(c, 5 + 3 * block, 6 + 3 * block, 7 + 3 * block, t.Payments[size_t(c + 10 * block)], normal);
            CellTexts(c, 11 + 3 * block, 12 + 3 * block, 13 + 3 * block, t.Deductions[size_t(c + 10 * block)], normal);
        }
    }
    const QString totals[][2] = {
        {"総支給金額", t.TotalSupply}, {"控除合計額", t.TotalDeduction}, {"差引支給額", t.TotalPayment}};
    for (int i = 0; i < 3; ++i) {
        Text(Cell(2 + i, 17), Qt::AlignCenter | Qt::TextSingleLine, totals[i][0], Colors.Dark, normal);
        Text(Cell(2 + i, 19).adjusted(P, 0, -P, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
             totals[i][1], Qt::black, normal);
    }
    // Inner lines, then the outline.
    for (int row : {1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15})
        HLine(row, 0, Columns - 1);
    for (int row : {17, 18})
        HLine(row, 2, Columns - 1);
    VLine(X1, 0, 16);
    VLine(ColLeft(1), 0, 16);
    VLine(ColLeft(2), 0, 16);
    for (int c = 3; c <= Columns; ++c)
        VLine(ColLeft(c), 0, Rows - 1);
    const int right = ColLeft(Columns), bottom = RowTop(Rows);
    // The outline steps in at row 17 to ColLeft(2), leaving the empty bottom-left corner outside.
    // It is drawn last, 2 pixels wide, to cover the thin lines' ends.
    const QPoint outline[] = {
        {X0, TT},         {right, TT}, {right, bottom}, {ColLeft(2), bottom}, {ColLeft(2), RowTop(17)},
        {X0, RowTop(17)}, {X0, TT}};
    C.setPen(QPen(Colors.Dark, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    C.drawPolyline(outline, int(std::size(outline)));
}

// CutLineType 0 or less draws nothing, 1 draws a solid line, any other value a dotted one, and 3
// draws only short marks. The horizontal cut lies three quarters of the top margin below the
// middle, in the gap above the lower slip: with MarginTop 8 it is 6 mm down, while the slip starts
// at 8 mm.
void TSlipPainter::CutLine() {
    if (S.CutLineType <= 0) return;
    const double margin = Half == 0 ? S.MarginTop : std::max(S.MarginTop, 5);
    const int z = Page.height() / 2 + Y(0.75 * margin);
    // xc is half a cell past the table's right edge and xr a full cell past it; the marks are
    // three rows (11.4 mm) long.
    const int xc = X1 + int(10.5 * CW), xr = X1 + 11 * CW, marks = 3 * RH;
    C.setPen(QPen(Qt::gray, 1, S.CutLineType == 1 ? Qt::SolidLine : Qt::DotLine));
    const bool marksOnly = S.CutLineType == 3;
    if (Half == 0) {
        if (marksOnly) {
            C.drawLine(0, z, X1, z);
            C.drawLine(xr - CW, z, xr, z);
            C.drawLine(xc, 0, xc, marks);
            C.drawLine(xc, z - marks, xc, z);
        } else {
            C.drawLine(0, z, xr, z);
            C.drawLine(xc, 0, xc, z);
        }
    } else if (marksOnly) {
        C.drawLine(xc, z, xc, z + marks);
        C.drawLine(xc, Page.height() - marks, xc, Page.height());
    } else {
        C.drawLine(xc, z, xc, Page.height());
    }
}

} // namespace

// save and restore give the caller back its pen, brush and font. The white fill is done only for
// the upper half, so drawing the lower half does not erase it.
void DrawPayslip(QPainter& canvas, const QRect& page, int dpiX, int dpiY, const TPayslipTable& table,
                 const TPayslipHeader& header, const TPayslipSettings& settings, const TPayslipColors& colors, int half,
                 bool onPicture) {
    canvas.save();
    if (onPicture && half == 0) canvas.fillRect(QRect(QPoint(0, 0), page.size()), Qt::white);
    TSlipPainter slip(canvas, page, dpiX, dpiY, settings, colors, half);
    slip.Header(header);
    slip.Table(table);
    slip.CutLine();
    canvas.restore();
}
