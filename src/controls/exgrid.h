#pragma once
// TExGrid: the text grid every list and table of the program is built on.
// Texts and an attached value per cell live in TExGridModel; the grid is a QTableView whose delegate
// paints each cell from its TCellParam (filled by GetCellParam, then by the owner's OnGetCellParam).
// Fixed rows and columns stay in place while the rest scrolls. Widths and heights follow the classic
// string grid: a size of 0 or less hides the column or row; each visible cell is followed by a grid line.

#include "controls/cellparam.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <set>
#include <vector>

#include <QMenu>
class QPainter;
class TImageList;
class TExGridColumnSelector;
class TExGridDelegate;
class TExFixedView;

class TExGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TExGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetColCount(int ACount);
    void SetRowCount(int ACount);
    QString Text(int ACol, int ARow) const;
    void SetText(int ACol, int ARow, const QString& AText);
    QVariant Object(int ACol, int ARow) const;
    void SetObject(int ACol, int ARow, const QVariant& AValue);
    // The tooltip of a cell (empty: none).
    QString Hint(int ACol, int ARow) const;
    void SetHint(int ACol, int ARow, const QString& AHint);
    // Empties texts and objects of the rows from AFromRow on.
    void ClearRows(int AFromRow);
    // Puts the rows in a new order: row AFirstRow + i takes the texts and objects of row AOrder[i] (each row of
    // AFirstRow .. AFirstRow + size - 1 once).
    void ReorderRows(int AFirstRow, const std::vector<int>& AOrder);
    // Between BeginUpdate and EndUpdate (nested pairs count once) changed texts and objects are announced in one
    // notice at the end, instead of one per cell: filling a list of thousands of rows repaints it once.
    void BeginUpdate() { ++FUpdateDepth; }
    void EndUpdate();

private:
    void Changed(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles = {});
    int FUpdateDepth = 0;
    bool FChangedInUpdate = false;
    struct TCell {
        QString Text;
        QVariant Object;
        QString Hint;
    };
    bool Valid(int ACol, int ARow) const { return ACol >= 0 && ARow >= 0 && ACol < FCols && ARow < FRows; }
    int FCols = 0;
    int FRows = 0;
    std::vector<std::vector<TCell>> FCells; // by row
};

// BeginUpdate and EndUpdate of a grid's cells as a scope.
class TExGridUpdate {
public:
    explicit TExGridUpdate(TExGridModel* AModel) : FModel(AModel) { FModel->BeginUpdate(); }
    ~TExGridUpdate() { FModel->EndUpdate(); }
    TExGridUpdate(const TExGridUpdate&) = delete;
    TExGridUpdate& operator=(const TExGridUpdate&) = delete;

private:
    TExGridModel* FModel;
};

class TExGrid : public QTableView {
    Q_OBJECT
public:
    explicit TExGrid(QWidget* parent = nullptr);
    ~TExGrid() override;

    // ---- events (the owner's answers) ----
    std::function<void(TExGrid*, int ACol, int ARow, TCellParam& AParam)> OnGetCellParam;
    std::function<void(TExGrid*, int ACol, int ARow)> OnFixedClick;
    std::function<void(TExGrid*, int ACol, int ARow, bool AChecked)> OnCheck;
    std::function<void(TExGrid*, int ACol, int ARow)> OnEditButtonClick;
    std::function<void(TExGrid*, int ACol, QString& ACaption, bool& AEnabled)> OnGetColInfo;
    std::function<void(TExGrid*, int ACol)> OnColVisibleChange;
    std::function<void(TExGrid*, int ACol, int ARow, QString& S)> OnSaveToCSV;
    // A cell that exports as several fields, for a spreadsheet (the counts of "出20 欠1" as 20 and 1): true with
    // the fields set; false leaves the cell's one field (after OnSaveToCSV).
    std::function<bool(const TExGrid*, int ACol, int ARow, QStringList& AFields)> OnSaveToCSVFields;
    std::function<void(TExGrid*, int ACol, int ARow)> OnCellClick;
    std::function<void(TExGrid*)> OnClientClick;
    std::function<void(TExGrid*, QMenu*)> OnBeforeBuildPopupMenus;
    std::function<void(TExGrid*, QMenu*)> OnAfterBuildPopupMenus;
    // The owner may refuse a cell becoming current.
    std::function<void(TExGrid*, int ACol, int ARow, bool& ACanSelect)> OnSelectCell;
    // Double click on a data cell (read-only grids run their edit action here).
    std::function<void(TExGrid*, int ACol, int ARow)> OnDblClick;

    // ---- size and content ----
    TExGridModel* Model() const { return FModel; }
    int ColCount() const;
    void SetColCount(int ACount);
    int RowCount() const;
    void SetRowCount(int ACount);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int ACount);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int ACount);
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& AText);
    QVariant Objects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, const QVariant& AValue);
    // A pointer kept as a cell's object (not owned by the grid); nullptr when the cell holds none.
    template <class T> T* ObjectPtr(int ACol, int ARow) const {
        return static_cast<T*>(Objects(ACol, ARow).template value<void*>());
    }
    template <class T> void SetObjectPtr(int ACol, int ARow, T* APointer) {
        SetObjects(ACol, ARow, QVariant::fromValue(static_cast<void*>(const_cast<std::remove_const_t<T>*>(APointer))));
    }
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int AWidth); // 0 or less hides the column
    int RowHeights(int ARow) const;
    void SetRowHeights(int ARow, int AHeight); // 0 or less hides the row
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int AWidth); // applies to every column
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int AHeight); // applies to every row
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int AWidth);

    // ---- current cell ----
    int Col() const;
    int Row() const;
    // Makes the cell current when it lies in the data area, its CanSelect is True and OnSelectCell agrees.
    bool SetCell(int ACol, int ARow);
    void SetCol(int ACol) { SetCell(ACol, Row()); }
    void SetRow(int ARow) { SetCell(Col(), ARow); }

    // ---- options and look (setting one repaints) ----
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue);
    // Column sizing: dragging a column's right edge in a fixed row changes its width.
    bool ColSizing() const { return FColSizing; }
    void SetColSizing(bool AValue) { FColSizing = AValue; }
    bool RowSelect() const { return FShowSelectedRow; }
    void SetRowSelect(bool AValue); // whole-row selection, the current row painted
    bool ShowSelectedCol() const { return FShowSelectedCol; }
    void SetShowSelectedCol(bool AValue);
    bool ShowSelected() const { return FShowSelected; }
    void SetShowSelected(bool AValue);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool AValue);
    TExBackgroundStyle FixedColStyle() const { return FFixedColStyle; }
    void SetFixedColStyle(TExBackgroundStyle AValue);
    TExBackgroundStyle FixedRowStyle() const { return FFixedRowStyle; }
    void SetFixedRowStyle(TExBackgroundStyle AValue);
    QColor FixedColColor() const { return FFixedColColor; }
    void SetFixedColColor(const QColor& AValue);
    QColor FixedRowColor() const { return FFixedRowColor; }
    void SetFixedRowColor(const QColor& AValue);
    QColor FixedColGradientColor() const { return FFixedColGradientColor; }
    void SetFixedColGradientColor(const QColor& AValue);
    QColor FixedRowGradientColor() const { return FFixedRowGradientColor; }
    void SetFixedRowGradientColor(const QColor& AValue);
    QColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(const QColor& AValue);
    QColor SelectedTextColor() const { return FSelectedTextColor; }
    void SetSelectedTextColor(const QColor& AValue);
    TExDirectionOfEnterPressed EnterDirection() const { return FEnterDirection; }
    void SetEnterDirection(TExDirectionOfEnterPressed AValue) { FEnterDirection = AValue; }
    TExDirectionOfEnterPressed EnterWrapDirection() const { return FEnterWrapDirection; }
    void SetEnterWrapDirection(TExDirectionOfEnterPressed AValue) { FEnterWrapDirection = AValue; }
    const TImageList* Images() const { return FImages; }
    void SetImages(const TImageList* AImages); // not owned
    bool MultiSelect = false;                  // kept for the owner
    // Repaints the cells and the fixed parts.
    void Invalidate();
    // The column the rows are sorted by, marked ▲ (rising) or ▼ on screen after its caption in the last fixed
    // row (not in the cells, the print or an export); -1 for none.
    void SetSortMark(int ACol, bool ADescending);

    // ---- cell description, drawing and printing ----
    virtual void GetCellParam(int ACol, int ARow, int ABaseTop, int ABaseLeft, TCellParam& AParam) const;
    TCellParam CellParam(int ACol, int ARow) const;
    // The description of a cell as printed: without the selection's colours.
    TCellParam PrintCellParam(int ACol, int ARow) const;
    void DrawCellByParam(QPainter* APainter, TCellParam& AParam) const;
    // Draws the whole grid with its top-left corner at (AX, AY); returns the rectangle used.
    QRect Draw(QPainter* APainter, int AX, int AY) const;

    // ---- export ----
    // The rows and columns an export leaves out besides the hidden ones.
    struct TCsvSkip {
        std::set<int> Rows;
        std::set<int> Cols;
    };
    // The encoding of a CSV file: the ANSI code page (every character it lacks becomes "?") or UTF-8 with a byte
    // order mark.
    enum class TCsvEncoding { Ansi, Utf8Bom };
    bool SaveToCSV(QStringList* SL, bool AIncludeFixedRow, const TCsvSkip& ASkip = {},
                   TCsvEncoding AEncoding = TCsvEncoding::Ansi) const;
    bool SaveToCSVFile(const QString& AFileName, bool AIncludeFixedRow, const TCsvSkip& ASkip = {},
                       TCsvEncoding AEncoding = TCsvEncoding::Ansi) const;
    // The grid as CSV text on the clipboard (lines ended by CR LF); the current cell's text.
    void CopyToClipboard(bool AIncludeFixedRow) const;
    void CopyCellToClipboard() const;

    // ---- values and sizes ----
    int CellToInt(int ACol, int ARow, int ADef) const;
    double CellToFloat(int ACol, int ARow, double ADef) const;
    void Clear(bool OmitFixedRow = true);
    int TotalGridWidth() const;
    int TotalGridHeight() const;
    bool ColVisible(int ACol) const { return ColWidths(ACol) > 0; }
    void SetColVisible(int Index, bool AVisible);
    // Widens ACol to its widest line of text plus a "W", never beyond AMaxWidth (0: no limit).
    void AutoColumnWidth(bool IncludeFixed, int ACol, int AMaxWidth = 0);

    // ---- column chooser and copy menu ----
    void ShowColumnSelector();
    void ShowColumnSelector(int AX, int AY); // screen point
    TExGridColumnSelector* ColumnSelector();
    QMenu* PopupMenu() const { return FPopup; }
    void BuildPopupMenus();
    // An owner's context menu replaces the grid's copy menu (not owned; nullptr gives the copy menu back).
    void SetPopupMenu(QMenu* AMenu) { FOwnerPopup = AMenu; }
    // The printable characters the open editor accepts (empty: all).
    QString AllowKeys() const { return FAllowKeys; }

    // Moves the current cell as Enter does (used by the grid and its editor).
    void EnterPressed();
    // Ends the editing of a cell, keeping what was typed (as leaving the cell does). An editor commits its
    // grids before it checks and takes their input; true when a cell was being edited.
    bool CommitEdit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void updateGeometries() override;

private:
    friend class TExGridDelegate;
    friend class TExFixedView;
    friend class TExGridColumnSelector;

    bool CanSelectCell(int ACol, int ARow) const;
    bool IsVisibleCol(int ACol) const { return ColWidths(ACol) > 0; }
    bool IsVisibleRow(int ARow) const { return RowHeights(ARow) > 0; }
    void ApplySectionSizes();
    void ApplyEditTriggers();
    void LayoutFixedViews();
    void CellClicked(int ACol, int ARow, bool AFixedView);
    // A double click on a row's fixed cell opens the row in a grid that selects whole rows.
    void FixedDoubleClicked(int ACol, int ARow);
    void ToggleCheck(int ACol, int ARow, const TCellParam& AParam);
    void SetAllowKeys(const QString& AKeys) { FAllowKeys = AKeys; }
    QString CSVField(int ACol, int ARow, bool AReduceToAnsi = true) const;

    TExGridModel* FModel;
    TExGridDelegate* FDelegate;
    TExGridDelegate* FFixedDelegate; // paints the fixed views
    TExFixedView* FTopView = nullptr;
    TExFixedView* FLeftView = nullptr;
    TExFixedView* FCornerView = nullptr;
    std::vector<int> FColWidths;
    std::vector<int> FRowHeights;
    // Where each column and row starts inside the whole table (sizes of the visible ones before it,
    // each with its grid line); rebuilt when a size changes.
    mutable std::vector<int> FColLefts;
    mutable std::vector<int> FRowTops;
    mutable bool FPositionsValid = false;
    void UpdatePositions() const;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    bool FReadOnly = true;
    bool FColSizing = false;
    mutable bool FDrawing = false; // selection painting is off while printing
    int FSortMarkCol = -1;
    bool FSortMarkDescending = false;
    bool FHasFocus = false;

    TExBackgroundStyle FFixedColStyle = bsNormal;
    TExBackgroundStyle FFixedRowStyle = bsNormal;
    QColor FFixedColColor;
    QColor FFixedRowColor;
    bool FShowSelectedCol = false;
    QColor FSelectedColor;
    bool FShowSelectedRow = false;
    const TImageList* FImages = nullptr;
    QString FAllowKeys;
    TExGridColumnSelector* FColumnSelector = nullptr;
    bool FShowSelected = true;
    TExDirectionOfEnterPressed FEnterDirection = doeNone;
    TExDirectionOfEnterPressed FEnterWrapDirection = doeNone;
    QColor FFixedColGradientColor;
    QColor FFixedRowGradientColor;
    QColor FSelectedTextColor;
    bool FHideSelection = false;
    QMenu* FPopup;
    QPointer<QMenu> FOwnerPopup;
};
