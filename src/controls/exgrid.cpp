/*
 * A grid built on a QTableView and TExGridModel that keeps its own vectors of column widths and
 * row heights, where a size of 0 or less hides the column or row. The sizes are mirrored into the
 * headers of the grid and three overlay views (top, left, corner) laid over the viewport, which
 * keep the fixed rows and columns in place while the data scrolls; the grid's scroll bars drive
 * theirs. Drawing, selection, check toggling and the Enter moves all take the cell's TCellParam
 * from CellParam, which the owner can change through hooks. Clicks and keys are mostly handled
 * here before, or instead of, the QTableView handlers.
 */
#include "controls/exgrid.h"

#include "controls/columnselector.h"
#include "controls/exgridparts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>

namespace {

void ApplySection(QHeaderView* AHeader, int AIndex, int ASize, int ALineWidth) {
    if (ASize > 0) {
        AHeader->setSectionHidden(AIndex, false);
        AHeader->resizeSection(AIndex, ASize + ALineWidth);
    } else {
        AHeader->setSectionHidden(AIndex, true);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TExGrid::TExGrid(QWidget* parent) : QTableView(parent) {
    FModel = new TExGridModel(this);
    FDelegate = new TExGridDelegate(this);
    FDelegate->setParent(this);
    // A second delegate for the fixed parts; both are children of the grid.
    FFixedDelegate = new TExGridDelegate(this);
    FFixedDelegate->setParent(this);
    setModel(FModel);
    setItemDelegate(FDelegate);
    PrepareGridView(this);

    const QPalette pal = palette();
    FFixedColColor = FFixedRowColor = pal.color(QPalette::Button);
    FFixedColGradientColor = FFixedRowGradientColor = pal.color(QPalette::Button).darker(115);
    FSelectedColor = pal.color(QPalette::Highlight);
    FSelectedTextColor = pal.color(QPalette::HighlightedText);

    FCornerView = new TExFixedView(this, false, false);
    FTopView = new TExFixedView(this, true, false);
    FLeftView = new TExFixedView(this, false, true);
    // The corner view lies over both other overlays where they cross.
    FCornerView->raise();
    // One-way links: scrolling the grid scrolls the top view across and the left view down.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, FTopView->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, FLeftView->verticalScrollBar(), &QScrollBar::setValue);

    SetColCount(6);
    SetRowCount(4);

    FPopup = new QMenu(this);
    FPopup->setObjectName("FPopup");
    BuildPopupMenus();
    ApplyEditTriggers();
}

// As children, the delegates are deleted only by the QObject destructor after this one; Detach
// runs while the grid is still whole.
TExGrid::~TExGrid() {
    FDelegate->Detach();
    FFixedDelegate->Detach();
}

// ---------------------------------------------------------------------------------------------
// Size and content

int TExGrid::ColCount() const { return FModel->columnCount(); }
int TExGrid::RowCount() const { return FModel->rowCount(); }

void TExGrid::SetColCount(int ACount) {
    // At least one column; new columns take the default width.
    ACount = std::max(ACount, 1);
    FColWidths.resize(size_t(ACount), FDefaultColWidth);
    FPositionsValid = false;
    FModel->SetColCount(ACount);
    // At least one column stays scrollable: 3 fixed columns with a new count of 2 leave 1.
    if (FFixedCols >= ACount) FFixedCols = ACount - 1;
    ApplySectionSizes();
}

void TExGrid::SetRowCount(int ACount) {
    ACount = std::max(ACount, 1);
    FRowHeights.resize(size_t(ACount), FDefaultRowHeight);
    FPositionsValid = false;
    FModel->SetRowCount(ACount);
    if (FFixedRows >= ACount) FFixedRows = ACount - 1;
    ApplySectionSizes();
}

// Clamped so that at least one column is not fixed.
void TExGrid::SetFixedCols(int ACount) {
    FFixedCols = std::clamp(ACount, 0, ColCount() - 1);
    ApplySectionSizes();
}

void TExGrid::SetFixedRows(int ACount) {
    FFixedRows = std::clamp(ACount, 0, RowCount() - 1);
    ApplySectionSizes();
}

QString TExGrid::Cells(int ACol, int ARow) const { return FModel->Text(ACol, ARow); }
void TExGrid::SetCells(int ACol, int ARow, const QString& AText) { FModel->SetText(ACol, ARow, AText); }
QVariant TExGrid::Objects(int ACol, int ARow) const { return FModel->Object(ACol, ARow); }
void TExGrid::SetObjects(int ACol, int ARow, const QVariant& AValue) { FModel->SetObject(ACol, ARow, AValue); }

// Out-of-range columns read as width 0, i.e. hidden.
int TExGrid::ColWidths(int ACol) const {
    return ACol >= 0 && ACol < int(FColWidths.size()) ? FColWidths[size_t(ACol)] : 0;
}

int TExGrid::RowHeights(int ARow) const {
    return ARow >= 0 && ARow < int(FRowHeights.size()) ? FRowHeights[size_t(ARow)] : 0;
}

// A width of 0 or less hides the column; all four views are resized alike so the overlays stay
// lined up with the data.
void TExGrid::SetColWidths(int ACol, int AWidth) {
    if (ACol < 0 || ACol >= ColCount()) return;
    FColWidths[size_t(ACol)] = AWidth;
    FPositionsValid = false;
    for (QTableView* v : {static_cast<QTableView*>(this), static_cast<QTableView*>(FTopView),
                          static_cast<QTableView*>(FLeftView), static_cast<QTableView*>(FCornerView)})
        ApplySection(v->horizontalHeader(), ACol, AWidth, FGridLineWidth);
    LayoutFixedViews();
    Invalidate();
}

void TExGrid::SetRowHeights(int ARow, int AHeight) {
    if (ARow < 0 || ARow >= RowCount()) return;
    FRowHeights[size_t(ARow)] = AHeight;
    FPositionsValid = false;
    for (QTableView* v : {static_cast<QTableView*>(this), static_cast<QTableView*>(FTopView),
                          static_cast<QTableView*>(FLeftView), static_cast<QTableView*>(FCornerView)})
        ApplySection(v->verticalHeader(), ARow, AHeight, FGridLineWidth);
    LayoutFixedViews();
    Invalidate();
}

// Every column, hidden ones included, takes the new width, so hidden columns show again when it is
// positive.
void TExGrid::SetDefaultColWidth(int AWidth) {
    FDefaultColWidth = AWidth;
    std::fill(FColWidths.begin(), FColWidths.end(), AWidth);
    ApplySectionSizes();
}

void TExGrid::SetDefaultRowHeight(int AHeight) {
    FDefaultRowHeight = AHeight;
    std::fill(FRowHeights.begin(), FRowHeights.end(), AHeight);
    ApplySectionSizes();
}

// Negative line widths become 0.
void TExGrid::SetGridLineWidth(int AWidth) {
    FGridLineWidth = std::max(0, AWidth);
    ApplySectionSizes();
}

void TExGrid::UpdatePositions() const {
    if (FPositionsValid) return;
    const auto fill = [this](const std::vector<int>& ASizes, std::vector<int>& AStarts) {
        AStarts.assign(ASizes.size() + 1, 0);
        for (size_t i = 0; i < ASizes.size(); ++i)
            AStarts[i + 1] = AStarts[i] + (ASizes[i] > 0 ? ASizes[i] + FGridLineWidth : 0);
    };
    fill(FColWidths, FColLefts);
    fill(FRowHeights, FRowTops);
    FPositionsValid = true;
}

void TExGrid::ApplySectionSizes() {
    FPositionsValid = false;
    for (QTableView* v : {static_cast<QTableView*>(this), static_cast<QTableView*>(FTopView),
                          static_cast<QTableView*>(FLeftView), static_cast<QTableView*>(FCornerView)}) {
        // The overlay views may not exist yet.
        if (!v) continue;
        // Sections are born at the default sizes, so that only the ones of another size are resized: each resize
        // of a shown section places every section after it again.
        for (auto [header, size] : {std::pair{v->horizontalHeader(), FDefaultColWidth + FGridLineWidth},
                                    std::pair{v->verticalHeader(), FDefaultRowHeight + FGridLineWidth}})
            if (size > 0 && header->defaultSectionSize() != size) header->setDefaultSectionSize(size);
        for (int c = 0; c < ColCount(); ++c) ApplySection(v->horizontalHeader(), c, ColWidths(c), FGridLineWidth);
        for (int r = 0; r < RowCount(); ++r) ApplySection(v->verticalHeader(), r, RowHeights(r), FGridLineWidth);
    }
    // A current cell that is missing or inside the fixed area is moved to the first cell after the
    // fixed rows and columns.
    if (!currentIndex().isValid() || currentIndex().row() < FFixedRows || currentIndex().column() < FFixedCols)
        setCurrentIndex(FModel->index(std::min(FFixedRows, RowCount() - 1), std::min(FFixedCols, ColCount() - 1)));
    LayoutFixedViews();
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Fixed parts

void TExGrid::LayoutFixedViews() {
    // Nothing to place before the overlays exist.
    if (!FCornerView) return;
    const QRect vp = viewport()->geometry();
    int fw = 0;
    // The overlays' sizes are the visible fixed sizes with their lines, cut to the viewport.
    for (int c = 0; c < FFixedCols; ++c)
        if (ColWidths(c) > 0) fw += ColWidths(c) + FGridLineWidth;
    int fh = 0;
    for (int r = 0; r < FFixedRows; ++r)
        if (RowHeights(r) > 0) fh += RowHeights(r) + FGridLineWidth;
    fw = std::min(fw, vp.width());
    fh = std::min(fh, vp.height());
    FTopView->setGeometry(vp.x(), vp.y(), vp.width(), fh);
    FLeftView->setGeometry(vp.x(), vp.y(), fw, vp.height());
    FCornerView->setGeometry(vp.x(), vp.y(), fw, fh);
    FTopView->setVisible(fh > 0);
    FLeftView->setVisible(fw > 0);
    FCornerView->setVisible(fw > 0 && fh > 0);
    // The scroll links only fire on change, so the overlays take the current values here.
    FTopView->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    FLeftView->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TExGrid::updateGeometries() {
    // Qt places the viewport first; the overlays follow its geometry.
    QTableView::updateGeometries();
    LayoutFixedViews();
}

void TExGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    LayoutFixedViews();
}

void TExGrid::Invalidate() {
    viewport()->update();
    // The overlays have their own viewports, which the grid's repaint does not reach.
    for (TExFixedView* v : {FTopView, FLeftView, FCornerView})
        if (v) v->viewport()->update();
}

void TExGrid::SetSortMark(int ACol, bool ADescending) {
    FSortMarkCol = ACol;
    FSortMarkDescending = ADescending;
    Invalidate();
}

// Scrolls by the least distance that shows the cell below the top overlay and beside the left
// overlay; when the cell is too tall, its top wins. The hint is not used.
void TExGrid::scrollTo(const QModelIndex& index, ScrollHint) {
    if (!index.isValid()) return;
    const QRect r = visualRect(index);
    const QRect vp = viewport()->rect();
    // Fixed rows never scroll the grid vertically.
    if (index.row() >= FFixedRows) {
        const int top = FTopView->isVisible() ? FTopView->height() : 0;
        int dy = 0;
        if (r.bottom() > vp.bottom()) dy = r.bottom() - vp.bottom();
        if (r.top() - dy < top) dy = r.top() - top;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
    }
    // A row-select grid does not scroll across to a cell; its columns scroll with the arrow keys
    // instead.
    if (index.column() >= FFixedCols && !FShowSelectedRow) {
        const int left = FLeftView->isVisible() ? FLeftView->width() : 0;
        int dx = 0;
        // E.g. the viewport's right edge at 300 and a cell from 250 to 320 scroll by 20, unless
        // that pushes its left edge under the left overlay.
        if (r.right() > vp.right()) dx = r.right() - vp.right();
        if (r.left() - dx < left) dx = r.left() - left;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    }
}

// ---------------------------------------------------------------------------------------------
// Current cell

int TExGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : FFixedCols; }
int TExGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : FFixedRows; }

bool TExGrid::CanSelectCell(int ACol, int ARow) const {
    if (ACol < FFixedCols || ARow < FFixedRows || ACol >= ColCount() || ARow >= RowCount()) return false;
    // A cell its description marks unselectable is refused without asking the owner; the hook can
    // only veto.
    bool can = CellParam(ACol, ARow).CanSelect;
    if (can && OnSelectCell) OnSelectCell(const_cast<TExGrid*>(this), ACol, ARow, can);
    return can;
}

bool TExGrid::SetCell(int ACol, int ARow) {
    if (!CanSelectCell(ACol, ARow)) return false;
    setCurrentIndex(FModel->index(ARow, ACol));
    return true;
}

void TExGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // The whole grid repaints, with its overlays, since the selection highlight reaches beyond the
    // two cells.
    Invalidate();
}

void TExGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    QTableView::dataChanged(topLeft, bottomRight, roles);
    Invalidate();  // cells may draw over their neighbours' lines, so the whole grid repaints
}

// Qt's next cell is pushed out of the fixed area, then moved forward past hidden rows and columns,
// never beyond the last; an unselectable result keeps the cursor where it is.
QModelIndex TExGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if (!next.isValid()) return currentIndex();
    int row = std::max(next.row(), FFixedRows);
    int col = std::max(next.column(), FFixedCols);
    while (row < RowCount() - 1 && !IsVisibleRow(row)) ++row;
    while (col < ColCount() - 1 && !IsVisibleCol(col)) ++col;
    if (!CanSelectCell(col, row)) return currentIndex();
    return FModel->index(row, col);
}

// ---------------------------------------------------------------------------------------------
// Options

void TExGrid::ApplyEditTriggers() {
    // A read-only grid opens no editor by any trigger.
    setEditTriggers(FReadOnly ? NoEditTriggers : (DoubleClicked | EditKeyPressed | AnyKeyPressed));
}

void TExGrid::SetReadOnly(bool AValue) {
    FReadOnly = AValue;
    ApplyEditTriggers();
    Invalidate();
}

void TExGrid::SetRowSelect(bool AValue) { FShowSelectedRow = AValue; Invalidate(); }
void TExGrid::SetShowSelectedCol(bool AValue) { FShowSelectedCol = AValue; Invalidate(); }
void TExGrid::SetShowSelected(bool AValue) { FShowSelected = AValue; Invalidate(); }
void TExGrid::SetHideSelection(bool AValue) { FHideSelection = AValue; Invalidate(); }
void TExGrid::SetFixedColStyle(TExBackgroundStyle AValue) { FFixedColStyle = AValue; Invalidate(); }
void TExGrid::SetFixedRowStyle(TExBackgroundStyle AValue) { FFixedRowStyle = AValue; Invalidate(); }
void TExGrid::SetFixedColColor(const QColor& AValue) { FFixedColColor = AValue; Invalidate(); }
void TExGrid::SetFixedRowColor(const QColor& AValue) { FFixedRowColor = AValue; Invalidate(); }
void TExGrid::SetFixedColGradientColor(const QColor& AValue) { FFixedColGradientColor = AValue; Invalidate(); }
void TExGrid::SetFixedRowGradientColor(const QColor& AValue) { FFixedRowGradientColor = AValue; Invalidate(); }
void TExGrid::SetSelectedColor(const QColor& AValue) { FSelectedColor = AValue; Invalidate(); }
void TExGrid::SetSelectedTextColor(const QColor& AValue) { FSelectedTextColor = AValue; Invalidate(); }
void TExGrid::SetImages(const TImageList* AImages) { FImages = AImages; Invalidate(); }

void TExGrid::focusInEvent(QFocusEvent* event) {
    FHasFocus = true;
    QTableView::focusInEvent(event);
    Invalidate();
}

void TExGrid::focusOutEvent(QFocusEvent* event) {
    FHasFocus = false;
    QTableView::focusOutEvent(event);
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

void TExGrid::CellClicked(int ACol, int ARow, bool AFixedView) {
    if (ARow < FFixedRows || ACol < FFixedCols) {
        if (ARow < FFixedRows && FShowSelectedCol && ACol >= FFixedCols) SetCol(ACol);
        // A grid that selects whole rows takes a click on a row's fixed cells (its date, its name) as a click on
        // the row.
        if (ARow >= FFixedRows && FShowSelectedRow && SetCell(Col(), ARow) && OnCellClick)
            OnCellClick(this, Col(), ARow);
        if (OnFixedClick) OnFixedClick(this, ACol, ARow);
        return;
    }
    // A data cell clicked through an overlay view is neither toggled nor reported.
    if (AFixedView) return;
    const TCellParam p = CellParam(ACol, ARow);
    if (p.DrawStyle == cdsCheck && p.Enabled && p.AllowEdit) ToggleCheck(ACol, ARow, p);
    if (OnCellClick) OnCellClick(this, ACol, ARow);
}

// Flips the state read from the cell's text and writes "1" or "0": "0" becomes "1" and OnCheck
// gets true.
void TExGrid::ToggleCheck(int ACol, int ARow, const TCellParam& AParam) {
    const bool checked = !TCellParam::IsCheckedText(AParam.Text);
    SetCells(ACol, ARow, checked ? QStringLiteral("1") : QStringLiteral("0"));
    if (OnCheck) OnCheck(this, ACol, ARow, checked);
    if (AParam.FullRepaint) Invalidate();
}

// Takes the press before QTableView: outside the cells only OnClientClick is raised and the
// selection stays; an unselectable cell is only reported.
void TExGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        if (event->button() == Qt::LeftButton && OnClientClick) OnClientClick(this);
        return;
    }
    const int col = index.column(), row = index.row();
    if (row < FFixedRows || col < FFixedCols) {
        if (event->button() == Qt::LeftButton) CellClicked(col, row, false);
        return;
    }
    if (!SetCell(col, row)) {
        if (event->button() == Qt::LeftButton && OnCellClick) OnCellClick(this, col, row);
        return;
    }
    // A right press still moves the current cell, so the context menu applies to that cell.
    if (event->button() != Qt::LeftButton) return;
    const TCellParam p = CellParam(col, row);
    // Check cells skip QTableView's handler, so the press only toggles and never starts an editor.
    if (p.DrawStyle == cdsCheck) {
        CellClicked(col, row, false);
        return;
    }
    QTableView::mousePressEvent(event);
    CellClicked(col, row, false);
}

// In a row-select grid, a double click on the current row's fixed cells is reported as one on its
// current column.
void TExGrid::FixedDoubleClicked(int ACol, int ARow) {
    if (ARow >= FFixedRows && ACol < FFixedCols && FShowSelectedRow && ARow == Row() && OnDblClick)
        OnDblClick(this, Col(), ARow);
}

void TExGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) FixedDoubleClicked(index.column(), index.row());
    if (!index.isValid() || index.row() < FFixedRows || index.column() < FFixedCols) return;
    if (CellParam(index.column(), index.row()).DrawStyle == cdsCheck) {
        // The second press of a quick double click arrives here rather than as a press, so it
        // toggles again.
        CellClicked(index.column(), index.row(), false);  // a quick second click toggles again
        return;
    }
    if (OnDblClick) OnDblClick(this, index.column(), index.row());
    QTableView::mouseDoubleClickEvent(event);
}

void TExGrid::contextMenuEvent(QContextMenuEvent* event) {
    // An owner's menu replaces the grid's own; an empty menu is not shown.
    QMenu* menu = FOwnerPopup ? FOwnerPopup.data() : FPopup;
    if (menu && !menu->isEmpty()) menu->popup(event->globalPos());
}

void TExGrid::keyPressEvent(QKeyEvent* event) {
    // Enter moves the cell by the cell's enter directions and never reaches QTableView.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        EnterPressed();
        emit activated(currentIndex());
        event->accept();
        return;
    }
    // A list that selects whole rows scrolls its columns by the arrow keys beside the fixed ones, so that every
    // column is reached by the keyboard too.
    if (FShowSelectedRow && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        QScrollBar* bar = horizontalScrollBar();
        // Scrolls by one default column width per key press; the current cell stays.
        bar->setValue(bar->value() + (event->key() == Qt::Key_Right ? 1 : -1) * std::max(1, DefaultColWidth()));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

namespace {

// The next visible index from AFrom by AStep within [ALow, AHigh]; -1 when there is none.
int NextVisible(int AFrom, int AStep, int ALow, int AHigh, const std::function<bool(int)>& AVisible) {
    // The search starts one step past AFrom: from 3 by -1 within [1, 5] it tries 2, then 1.
    for (int i = AFrom + AStep; i >= ALow && i <= AHigh; i += AStep)
        if (AVisible(i)) return i;
    return -1;
}

int FirstVisible(int ALow, int AHigh, int AStep, const std::function<bool(int)>& AVisible) {
    // Starts just outside the range, so the first index tried is ALow going forward or AHigh going
    // back.
    return NextVisible(AStep > 0 ? ALow - 1 : AHigh + 1, AStep, ALow, AHigh, AVisible);
}

}  // namespace

// The directions come from the current cell's description; doeNone leaves the cell where it is.
void TExGrid::EnterPressed() {
    const TCellParam p = CellParam(Col(), Row());
    const TExDirectionOfEnterPressed dir = p.EnterDirection, wrap = p.EnterWrapDirection;
    if (dir == doeNone) return;
    const auto rowVisible = [this](int r) { return IsVisibleRow(r); };
    const auto colVisible = [this](int c) { return IsVisibleCol(c); };
    const int lastRow = RowCount() - 1, lastCol = ColCount() - 1;
    int col = Col(), row = Row();
    const bool vertical = dir == doeUp || dir == doeDown;
    const int step = (dir == doeUp || dir == doeLeft) ? -1 : 1;
    const int wrapStep = (wrap == doeUp || wrap == doeLeft) ? -1 : 1;
    if (vertical) {
        const int r = NextVisible(row, step, FFixedRows, lastRow, rowVisible);
        if (r >= 0) {
            row = r;
        } else if (wrap == doeLeft || wrap == doeRight) {
            const int c = NextVisible(col, wrapStep, FFixedCols, lastCol, colVisible);
            if (c < 0) return;
            col = c;
            row = FirstVisible(FFixedRows, lastRow, step, rowVisible);  // down: first data row; up: last row
        } else {
            return;
        }
    } else {
        const int c = NextVisible(col, step, FFixedCols, lastCol, colVisible);
        if (c >= 0) {
            col = c;
        } else if (wrap == doeUp || wrap == doeDown) {
            const int r = NextVisible(row, wrapStep, FFixedRows, lastRow, rowVisible);
            if (r < 0) return;
            row = r;
            col = FirstVisible(FFixedCols, lastCol, step, colVisible);
        } else {
            return;
        }
    }
    // FirstVisible gives -1 when no row or column qualifies, and SetCell may still refuse the
    // cell.
    if (row >= 0 && col >= 0) SetCell(col, row);
}

// ---------------------------------------------------------------------------------------------
// Menus, column chooser, sizes

void TExGrid::BuildPopupMenus() {
    FPopup->clear();
    // Owners' actions can go before and after Copy; the menu is rebuilt from empty each time.
    if (OnBeforeBuildPopupMenus) OnBeforeBuildPopupMenus(this, FPopup);
    QAction* copy = FPopup->addAction(QStringLiteral("コピー"));
    copy->setObjectName("popCopy");
    connect(copy, &QAction::triggered, this, [this] { CopyCellToClipboard(); });
    if (OnAfterBuildPopupMenus) OnAfterBuildPopupMenus(this, FPopup);
}

void TExGrid::CopyCellToClipboard() const { QApplication::clipboard()->setText(Cells(Col(), Row())); }

// Every CSV line, the last one included, ends with CRLF.
void TExGrid::CopyToClipboard(bool AIncludeFixedRow) const {
    QStringList lines;
    SaveToCSV(&lines, AIncludeFixedRow);
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    QApplication::clipboard()->setText(text);
}

TExGridColumnSelector* TExGrid::ColumnSelector() {
    // Made on first use, as a child of the grid.
    if (!FColumnSelector) FColumnSelector = new TExGridColumnSelector(this);
    return FColumnSelector;
}

void TExGrid::ShowColumnSelector() {
    TExGridColumnSelector* s = ColumnSelector();
    // Refresh sizes the window first, so it can be right-aligned with the grid's top-right corner.
    s->Refresh();
    const QPoint topRight = mapToGlobal(QPoint(width(), 0));
    s->move(topRight.x() - s->width(), topRight.y());
    s->show();
}

void TExGrid::ShowColumnSelector(int AX, int AY) {
    TExGridColumnSelector* s = ColumnSelector();
    s->Refresh();
    s->move(AX, AY);
    s->show();
}

void TExGrid::SetColVisible(int Index, bool AVisible) {
    // An unchanged state does nothing, so neither the chooser nor the owner is told.
    if (Index < 0 || Index >= ColCount() || ColVisible(Index) == AVisible) return;
    // A column shown again takes the default width, not the width it had before it was hidden.
    SetColWidths(Index, AVisible ? FDefaultColWidth : -1);
    if (FColumnSelector) FColumnSelector->Refresh();
    if (OnColVisibleChange) OnColVisibleChange(this, Index);
}

int TExGrid::TotalGridWidth() const {
    int total = 1;
    for (int c = 0; c < ColCount(); ++c)
        if (ColWidths(c) > 0) total += ColWidths(c) + FGridLineWidth;
    return total;
}

int TExGrid::TotalGridHeight() const {
    int total = 1;
    for (int r = 0; r < RowCount(); ++r)
        if (RowHeights(r) > 0) total += RowHeights(r) + FGridLineWidth;
    return total;
}

void TExGrid::Clear(bool OmitFixedRow) {
    // The header (fixed) rows keep their texts when OmitFixedRow is set; everything below is emptied.
    FModel->ClearRows(OmitFixedRow ? FFixedRows : 0);
    // One empty data row is left under the fixed rows, and the view and current cell go back to
    // the top.
    SetRowCount(FFixedRows + 1);
    verticalScrollBar()->setValue(0);
    setCurrentIndex(FModel->index(FFixedRows, std::min(FFixedCols, ColCount() - 1)));
}

// Only ever widens a visible column, measuring each line of every visible row's shown text with
// one "W" added as room, capped at AMaxWidth when it is positive.
void TExGrid::AutoColumnWidth(bool IncludeFixed, int ACol, int AMaxWidth) {
    if (ACol < 0 || ACol >= ColCount() || !ColVisible(ACol)) return;
    int widest = 0;
    for (int r = IncludeFixed ? 0 : FFixedRows; r < RowCount(); ++r) {
        if (RowHeights(r) <= 0) continue;
        const TCellParam p = CellParam(ACol, r);
        const QFontMetrics fm(p.Font());
        for (const QString& line : p.ShownText().split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            widest = std::max(widest, fm.horizontalAdvance(line + QLatin1Char('W')));
    }
    if (AMaxWidth > 0) widest = std::min(widest, AMaxWidth);
    if (widest > ColWidths(ACol)) SetColWidths(ACol, widest);
}
