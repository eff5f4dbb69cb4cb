// Cell descriptions and drawing of TExGrid: on screen through the delegate, and onto any painter.
#include "controls/exgrid.h"
#include "controls/exgridparts.h"
#include "controls/imagelist.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

// ---------------------------------------------------------------------------------------------
// TCellParam

void TCellParam::Init(const TExGrid* AGrid) {
    *this = TCellParam{};
    // Without a grid, the description uses a white background with black text and lines.
    if (!AGrid) {
        BackColor = Qt::white;
        TextColor = BorderColor = Qt::black;
        return;
    }
    const QPalette pal = AGrid->palette();
    const QFont font = AGrid->font();
    BackColor = pal.color(QPalette::Base);
    TextColor = BorderColor = pal.color(QPalette::Text);
    // A font sized in pixels reports no point size, so 9 points is used instead.
    TextSize = font.pointSize() > 0 ? font.pointSize() : 9;
    FontName = font.family();
    TextStyle = (font.bold() ? fsBold : 0u) | (font.italic() ? fsItalic : 0u) | (font.underline() ? fsUnderline : 0u) |
                (font.strikeOut() ? fsStrikeOut : 0u);
    GridLineWidth = AGrid->GridLineWidth();
    EnterDirection = AGrid->EnterDirection();
    EnterWrapDirection = AGrid->EnterWrapDirection();
}

void TCellParam::ExpandRect(int ALeft, int ATop, int ARight, int ABottom) {
    // Positive amounts move each edge outward, so (1, 0, 0, 0) widens the rect by one pixel on the
    // left.
    Rect.adjust(-ALeft, -ATop, ARight, ABottom);
}

// Each direction grows the rect by one grid line width on that side, so the cell can cover the
// line toward a neighbour. A direction given twice grows twice.
void TCellParam::ExpandRect(std::initializer_list<TExExpandDirection> ADirections) {
    for (TExExpandDirection d : ADirections) {
        switch (d) {
        case edLeft:
            ExpandRect(GridLineWidth, 0, 0, 0);
            break;
        case edTop:
            ExpandRect(0, GridLineWidth, 0, 0);
            break;
        case edRight:
            ExpandRect(0, 0, GridLineWidth, 0);
            break;
        case edBottom:
            ExpandRect(0, 0, 0, GridLineWidth);
            break;
        }
    }
}

bool TCellParam::IsCheckedText(const QString& AText) {
    // Blank text is unchecked, a number is checked when it is not zero, and any other text is
    // checked. So "0" and "0.0" are unchecked, while "1" and "yes" are checked.
    const QString t = AText.trimmed();
    if (t.isEmpty()) return false;
    bool number = false;
    const double v = t.toDouble(&number);
    return !number || v != 0.0;
}

// Lines without an equals sign are skipped. The first line whose name matches, ignoring case,
// wins. AOk may be null.
QString PickListValue(const QStringList& APickList, const QString& AName, bool* AOk) {
    for (const QString& line : APickList) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(AName, Qt::CaseInsensitive) == 0) {
            if (AOk) *AOk = true;
            return line.mid(eq + 1);
        }
    }
    if (AOk) *AOk = false;
    return {};
}

QFont TCellParam::Font() const {
    QFont f(FontName);
    // A size of zero or less keeps the font's default size.
    if (TextSize > 0) f.setPointSize(TextSize);
    f.setBold(TextStyle & fsBold);
    f.setItalic(TextStyle & fsItalic);
    f.setUnderline(TextStyle & fsUnderline);
    f.setStrikeOut(TextStyle & fsStrikeOut);
    return f;
}

QString TCellParam::ShownText() const {
    if (DrawStyle != cdsNameValue) return Text;
    bool ok = false;
    const QString v = PickListValue(PickList, Text, &ok);
    // A name not found in the pick list is shown as stored.
    return ok ? v : Text;
}

// ---------------------------------------------------------------------------------------------
// Filling a cell's description

void TExGrid::GetCellParam(int ACol, int ARow, int ABaseTop, int ABaseLeft, TCellParam& AParam) const {
    AParam.Init(this);
    // A zero-sized row or column disables the cell. Its CellRect then stays an empty rectangle,
    // and nothing is drawn for it.
    AParam.Enabled = RowHeights(ARow) > 0 && ColWidths(ACol) > 0;
    if (AParam.Enabled) {
        // Positions are brought up to date before FColLefts and FRowTops are read. The base
        // offsets move the cell for drawing at another origin.
        UpdatePositions();
        AParam.CellRect = QRect(FColLefts[size_t(ACol)] + ABaseLeft, FRowTops[size_t(ARow)] + ABaseTop, ColWidths(ACol),
                                RowHeights(ARow));
    }
    AParam.Rect = AParam.CellRect;

    AParam.Text = Cells(ACol, ARow);
    AParam.Data = Objects(ACol, ARow);
    // Either line-break character makes the text multi-line for drawing.
    AParam.MultiLine = AParam.Text.contains(QLatin1Char('\r')) || AParam.Text.contains(QLatin1Char('\n'));

    AParam.IsFixedCol = ACol < FFixedCols;
    AParam.IsFixedRow = ARow < FFixedRows;
    AParam.IsSelectedCol = ACol == Col();
    AParam.IsSelectedRow = ARow == Row();
    AParam.IsSelected = FShowSelectedRow ? AParam.IsSelectedRow : (AParam.IsSelectedRow && AParam.IsSelectedCol);

    if (AParam.IsFixedCol) {
        AParam.BackColor = FFixedColColor;
        AParam.BackStyle = FFixedColStyle;
        AParam.GradientColor = FFixedColStyle == bsGradient ? FFixedColGradientColor : QColor();
    }
    // Fixed-row settings are applied after fixed-column ones, so corner cells take the fixed-row
    // colours and centred text.
    if (AParam.IsFixedRow) {
        AParam.BackColor = FFixedRowColor;
        AParam.BackStyle = FFixedRowStyle;
        AParam.GradientColor = FFixedRowStyle == bsGradient ? FFixedRowGradientColor : QColor();
        AParam.Alignment = Qt::AlignHCenter;
    }

    // Selection colours apply only when not drawing for print or export, and only while the grid
    // has focus or keeps its selection visible without it.
    if (!FDrawing && (FHasFocus || !FHideSelection)) {
        if ((AParam.IsSelectedCol && FShowSelectedCol) || (AParam.IsSelectedRow && FShowSelectedRow))
            AParam.BackColor = FSelectedColor;
        if (AParam.IsSelected && FShowSelected) {
            AParam.BackColor = FSelectedColor;
            AParam.BackStyle = FFixedRowStyle;
            AParam.TextColor = FSelectedTextColor;
        }
    }

    AParam.AllowEdit = AParam.Enabled && !FReadOnly;
    // The handler sees the full description and may change any field. The steps after it still
    // apply: an image cell stays non-editable, and the sort mark is added after the handler runs.
    if (OnGetCellParam) OnGetCellParam(const_cast<TExGrid*>(this), ACol, ARow, AParam);
    // The sort mark goes on the last fixed row only, and never into printed or exported text.
    if (!FDrawing && ACol == FSortMarkCol && ARow == FixedRows() - 1)
        AParam.Text += FSortMarkDescending ? QStringLiteral(" ▼") : QStringLiteral(" ▲");

    // The text rectangle is taken from Rect after the handler runs, so a grown or shrunk Rect
    // carries over.
    AParam.TextRect = AParam.Rect;
    if (AParam.ImeMode == imDontCare && (AParam.AllowKeyType == aktInteger || AParam.AllowKeyType == aktNumber))
        AParam.ImeMode = imDisable;
    if (AParam.DrawStyle == cdsImage) AParam.AllowEdit = false;
    if (FImages && AParam.ImageIndex >= 0) AParam.TextRect.setLeft(AParam.TextRect.left() + FImages->Width());
}

TCellParam TExGrid::CellParam(int ACol, int ARow) const {
    TCellParam p;
    GetCellParam(ACol, ARow, 0, 0, p);
    return p;
}

TCellParam TExGrid::PrintCellParam(int ACol, int ARow) const {
    const bool drawing = FDrawing;
    // The previous value is restored rather than cleared, so a call made while Draw is running
    // leaves FDrawing set.
    FDrawing = true;
    TCellParam p = CellParam(ACol, ARow);
    FDrawing = drawing;
    return p;
}

// ---------------------------------------------------------------------------------------------
// Drawing one cell

namespace {

QColor Darken(const QColor& AColor, int AAmount) {
    // Each channel drops by the amount and stops at zero. (240, 240, 240) darkened by 50 gives
    // (190, 190, 190). The result is opaque.
    return QColor(std::max(0, AColor.red() - AAmount), std::max(0, AColor.green() - AAmount),
                  std::max(0, AColor.blue() - AAmount));
}

void DrawCellText(QPainter* APainter, TCellParam& p, const QRect& AArea, QString AText) {
    // Every line break becomes a single LF, so drawText sees one form.
    AText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const bool multi = p.MultiLine || p.WordWrap;
    int flags = int(p.Alignment | p.VerticalAlignment);
    if (!multi) flags |= Qt::TextSingleLine;
    if (p.WordWrap) flags |= Qt::TextWordWrap;
    // Eliding applies only to text drawn on a single line.
    if (p.Ellipsis && !multi) AText = APainter->fontMetrics().elidedText(AText, Qt::ElideRight, AArea.width());
    // DrawWidth and DrawHeight are measured only for multi-line text that is not top-aligned.
    // Otherwise they keep their earlier values.
    if (multi && !(p.VerticalAlignment & Qt::AlignTop)) {
        const QRect block = APainter->fontMetrics().boundingRect(AArea, flags, AText);
        p.DrawWidth = block.width();
        p.DrawHeight = block.height();
    }
    APainter->drawText(AArea, flags, AText);
}

void DrawFlatCheckBox(QPainter* APainter, const QRect& ABox, bool AChecked, const QColor& AColor) {
    // The box is at most 16 pixels square and centred in ABox. Below 6 pixels nothing is drawn.
    const int side = std::min({ABox.width(), ABox.height(), 16});
    if (side < 6) return;
    const QRect sq(ABox.left() + (ABox.width() - side) / 2, ABox.top() + (ABox.height() - side) / 2, side, side);
    APainter->save();
    APainter->setRenderHint(QPainter::Antialiasing, true);
    APainter->setPen(QPen(AColor, 1));
    APainter->setBrush(Qt::white);
    // The half-pixel inset puts the one-pixel outline on whole pixels under antialiasing.
    APainter->drawRect(QRectF(sq).adjusted(0.5, 0.5, -0.5, -0.5));
    if (AChecked) {
        QPainterPath tick;
        tick.moveTo(sq.left() + side * 0.22, sq.top() + side * 0.52);
        tick.lineTo(sq.left() + side * 0.42, sq.top() + side * 0.72);
        tick.lineTo(sq.left() + side * 0.78, sq.top() + side * 0.30);
        // The tick scales with the side. Its pen is side/8 wide but at least 1.5, so a 16-pixel
        // box gets 2.
        APainter->setPen(QPen(AColor, std::max(1.5, side / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        APainter->setBrush(Qt::NoBrush);
        APainter->drawPath(tick);
    }
    APainter->restore();
}

} // namespace

void TExGrid::DrawCellByParam(QPainter* APainter, TCellParam& p) const {
    if (!p.Enabled) return;
    APainter->save();
    const QRect r = p.Rect;
    // A gradient runs from BackColor at the top to GradientColor at the bottom, or to BackColor
    // darkened by 50 when no gradient colour is set.
    if (p.BackStyle == bsGradient) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, p.BackColor);
        g.setColorAt(1, p.GradientColor.isValid() ? p.GradientColor : Darken(p.BackColor, 50));
        APainter->fillRect(r, g);
    } else {
        APainter->fillRect(r, p.BackColor);
    }
    APainter->setFont(p.Font());
    APainter->setPen(p.TextColor);

    QRect area = r.adjusted(p.HMargin, p.VMargin, -p.HMargin, -p.VMargin);
    if (FImages && p.ImageIndex >= 0) {
        const int iw = FImages->Width(), ih = FImages->Height();
        const int y = r.top() + (r.height() - ih) / 2;
        if (p.ImageAlign == ciaLeft) {
            FImages->Draw(APainter, r.left() + p.ImageMargin, y, p.ImageIndex);
            // On the image's side, the text area gives up the image width, its margin and 2 more
            // pixels.
            area.setLeft(area.left() + iw + p.ImageMargin + 2);
        } else {
            FImages->Draw(APainter, r.right() + 1 - p.ImageMargin - iw, y, p.ImageIndex);
            area.setRight(area.right() - iw - p.ImageMargin - 2);
        }
    }

    switch (p.DrawStyle) {
    case cdsNormal:
        DrawCellText(APainter, p, area, p.Text);
        break;
    case cdsNameValue:
        DrawCellText(APainter, p, area, p.ShownText());
        break;
    case cdsCheck: {
        QRect box = r;
        // A check in a tall row sits in a band of the default row height, centred vertically and
        // padded by four grid line widths. A 40-pixel row with default height 20 and line width 1
        // gives a 12-pixel box starting 14 pixels down.
        if (r.height() > FDefaultRowHeight) {
            box = QRect(r.left(), r.top() + (r.height() - FDefaultRowHeight) / 2, r.width(), FDefaultRowHeight);
            const int pad = 4 * p.GridLineWidth;
            box.adjust(pad, pad, -pad, -pad);
        }
        const bool checked = TCellParam::IsCheckedText(p.Text);
        // CheckValues holds the unchecked entry first and the checked one second. ccsImage reads
        // the entry as an image index.
        const QString& value = p.CheckValues[checked ? 1 : 0];
        if (p.CheckStyle == ccsText) {
            APainter->drawText(box, Qt::AlignCenter | Qt::TextSingleLine, value);
        } else if (p.CheckStyle == ccsImage) {
            if (FImages)
                FImages->Draw(APainter, box.left() + (box.width() - FImages->Width()) / 2,
                              box.top() + (box.height() - FImages->Height()) / 2, value.toInt());
        } else {
            DrawFlatCheckBox(APainter, box, checked, p.TextColor);
        }
        break;
    }
    case cdsImage: {
        if (!FImages) break;
        int x = area.left();
        // The text lists image indexes separated by commas. Entries that are not numbers or not
        // valid indexes are skipped, so "0, 3,x" draws images 0 and 3 side by side, 2 pixels
        // apart.
        for (const QString& part : p.Text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int index = part.trimmed().toInt(&ok);
            if (!ok || !FImages->IsValidIndex(index)) continue;
            FImages->Draw(APainter, x, r.top() + (r.height() - FImages->Height()) / 2, index);
            x += FImages->Width() + 2;
        }
        break;
    }
    }

    // Without a border colour, the text colour draws both the border and the top line.
    const QColor border = p.BorderColor.isValid() ? p.BorderColor : p.TextColor;
    if (p.BorderWidth > 0) {
        const int w = p.BorderWidth;
        const QRect c = p.CellRect;
        // The border is painted inside CellRect, not inside the possibly grown Rect.
        APainter->fillRect(QRect(c.left(), c.top(), c.width(), w), border);
        APainter->fillRect(QRect(c.left(), c.bottom() + 1 - w, c.width(), w), border);
        APainter->fillRect(QRect(c.left(), c.top(), w, c.height()), border);
        APainter->fillRect(QRect(c.right() + 1 - w, c.top(), w, c.height()), border);
    }
    if (p.TopLine)
        APainter->fillRect(QRect(p.CellRect.left(), p.CellRect.top(), p.CellRect.width(), p.GridLineWidth), border);
    APainter->restore();
}

// ---------------------------------------------------------------------------------------------
// Drawing the whole grid (printing)

QRect TExGrid::Draw(QPainter* APainter, int AX, int AY) const {
    const int lw = FGridLineWidth;
    std::vector<int> xs{AX}, ys{AY}; // line positions: before every visible column / row and after the last
    // Each visible column adds its width plus one line. With AX 0, line width 1 and widths 50, 0
    // and 30, lines sit at 0, 51 and 82, and the used width is 83.
    for (int c = 0; c < ColCount(); ++c)
        if (ColWidths(c) > 0) xs.push_back(xs.back() + ColWidths(c) + lw);
    for (int r = 0; r < RowCount(); ++r)
        if (RowHeights(r) > 0) ys.push_back(ys.back() + RowHeights(r) + lw);
    const QRect used(AX, AY, xs.back() - AX + lw, ys.back() - AY + lw);

    APainter->save();
    // The area gets a white background and black lines, whatever the screen colours are.
    APainter->fillRect(used, Qt::white);
    if (lw > 0) {
        for (int x : xs)
            APainter->fillRect(QRect(x, AY, lw, used.height()), Qt::black);
        for (int y : ys)
            APainter->fillRect(QRect(AX, y, used.width(), lw), Qt::black);
    }
    // FDrawing leaves out selection colours and the sort mark while drawing.
    FDrawing = true;
    for (int r = 0; r < RowCount(); ++r) {
        if (RowHeights(r) <= 0) continue;
        for (int c = 0; c < ColCount(); ++c) {
            if (ColWidths(c) <= 0) continue;
            TCellParam p;
            // Cells are offset by the origin plus one line, so the first cell starts just after
            // the first line.
            GetCellParam(c, r, AY + lw, AX + lw, p);
            DrawCellByParam(APainter, p);
        }
    }
    FDrawing = false;
    APainter->restore();
    return used;
}

// ---------------------------------------------------------------------------------------------
// Delegate painting

TCellParam TExGridDelegate::ParamAt(const QModelIndex& index, const QRect& AViewRect) const {
    TCellParam p = FGrid->CellParam(index.column(), index.row());
    // All three rectangles shift together so that CellRect lands on the view's section. A CellRect
    // at (100, 20) in a section at (30, 0) moves by (-70, -20), and a grown Rect keeps its offset
    // from the cell.
    const QPoint delta = AViewRect.topLeft() - p.CellRect.topLeft();
    p.Rect.translate(delta);
    p.CellRect.translate(delta);
    p.TextRect.translate(delta);
    return p;
}

void TExGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    TCellParam p = ParamAt(index, option.rect);
    // The section holds the cell and its grid lines at the right and bottom; a cell that grows over
    // a line (to join a neighbour) paints over it, one that shrinks shows the grid colour around it.
    const QRect s = option.rect;
    const int lw = FGrid->GridLineWidth();
    // Background and lines are drawn first, so a cell that grows over a line covers them.
    painter->fillRect(s, FGrid->palette().color(QPalette::Base));
    if (lw > 0) {
        const QColor line(200, 200, 200);
        painter->fillRect(QRect(s.right() + 1 - lw, s.top(), lw, s.height()), line);
        painter->fillRect(QRect(s.left(), s.bottom() + 1 - lw, s.width(), lw), line);
    }
    FGrid->DrawCellByParam(painter, p);
}
