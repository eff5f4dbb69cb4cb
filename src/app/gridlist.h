#pragma once
// TFormGridList: the base of every list screen. One read-only grid with whole-row selection fills the screen
// below the tool bar. Enter and a double click open the selected row (OpenSelectedRow); the context menu is
// built from the list's actions; every action runs inside the program's error report, so a failure shows its
// message and the screen goes on. The record shown in a row is held as the row's object (RowRecord). Export
// writes the grid as CSV under the list's print title (ExportSkip names what it leaves out); printing goes
// through the grid printer with the title, the company, the period, the print date and page numbers.
//
// A new list needs its columns (BuildColumns), its rows (LoadRows) and its title; see the by-date time card
// list for a small one.

#include <QString>
#include <functional>
#include <memory>

#include "app/customchild.h"
#include "controls/exgrid.h"
#include "controls/gridprinter.h"

class QAction;
class QMenu;

class TFormGridList : public TFormCustomChild {
    Q_OBJECT
public:
    explicit TFormGridList(QWidget* parent = nullptr);
    ~TFormGridList() override;

    TExGrid* Grid() const { return FGrid; }
    QMenu* PopupTool() const { return FPopupTool; }

    // Rebuilds the columns and reloads the rows, keeping the selected row where it still exists.
    void RefreshData() override;
    // Writes the CSV file of an export.
    void ExportToFile(const QString& AFileName);
    // Asks for a file name (the print title with ".csv") and exports.
    void Export() override;
    // The print title; the screen's title unless the list says otherwise.
    virtual QString GetPrintTitle() const { return GetTitle(); }
    // The period the list shows, printed under the title (empty: none).
    virtual QString GetPrintPeriod() const { return {}; }
    // Double click and Enter: the selected row.
    virtual void OpenSelectedRow() {}
    // Enables the context menu's entries for the selected row; runs before the menu opens and after a refresh.
    virtual void PopupToolPopup() {}

    // Runs an action, showing its failure in the program's error report.
    void Guarded(const std::function<void()>& AAction);
    // The same, as a handler to hand to a button, a menu or a tool action.
    std::function<void()> Guard(std::function<void()> AAction);

    // The record a row shows, held as the row's object in column ACol (not owned by the grid).
    template <class T> T* RowRecord(int ARow, int ACol = 0) const {
        if (ARow < FGrid->FixedRows() || ARow >= FGrid->RowCount()) return nullptr;
        return FGrid->ObjectPtr<T>(ACol, ARow);
    }
    template <class T> void SetRowRecord(int ARow, T* ARecord, int ACol = 0) {
        if (ARecord)
            FGrid->SetObjectPtr(ACol, ARow, ARecord);
        else
            FGrid->SetObjects(ACol, ARow, QVariant());
    }

protected:
    // A tool action whose handler runs guarded.
    QAction* AddListAction(const QString& name, const QString& caption, const QString& hint, int imageIndex,
                           std::function<void()> onExecute);
    // A context menu entry whose handler runs guarded.
    QAction* AddMenuItem(const QString& name, const QString& caption, std::function<void()> onExecute);
    // A context menu entry that runs a tool action and is shown with it.
    QAction* AddMenuItem(QAction* toolAction);

    // The columns and header rows; run at every refresh before the rows.
    virtual void BuildColumns() {}
    // The rows.
    virtual void LoadRows() = 0;
    // What an export leaves out besides the hidden rows and columns, and whether it writes the header rows.
    virtual TExGrid::TCsvSkip ExportSkip() const { return {}; }
    // The smallest text size on paper in points (0: the table is drawn as small as the page's width needs).
    virtual double MinPrintPoints() const { return 0; }
    // Where the printed grid lines run (joined header captions); all lines by default.
    virtual TGridLineRules PrintLines() const { return {}; }
    // Landscape by default: lists are wide.
    bool SetupPrinter() override;
    void PreparePage(QPicture& picture) override;
    bool PrintPage(QPainter& canvas, int pageIndex) override;

    // Sorting by a click on a column's header (any header row): the data rows below the header, all but the last
    // AFooterRows (a totals row stays last), in the column's order; a click on the same column again turns the
    // order round. Numbers, times ("8:30") and counts ("出20") sort by their value, other texts as texts; rows of
    // equal value keep their order. The list calls SortRows in LoadRows before RestoreSelection, so that the
    // order holds over refreshes.
    void EnableHeaderSort(int AFooterRows);
    void SortRows();
    int SortCol() const { return FSortCol; }
    bool SortDescending() const { return FSortDescending; }

    // The base part of every refresh: the style, the selected row remembered, the columns rebuilt.
    virtual void BeginRefresh();
    // Selects the remembered row again when it lies within the data rows up to ALastDataRow.
    void RestoreSelection(int ALastDataRow);

    TExGrid* FGrid = nullptr;
    QMenu* FPopupTool = nullptr;
    int FSelectedRow = -1;

private:
    std::unique_ptr<TGridPrinter> FGridPrinter;
    int FSortFooterRows = -1; // -1: no sorting
    int FSortCol = -1;
    bool FSortDescending = false;
    void HeaderClicked(int ACol, int ARow);
};
