#pragma once
// TFormHome: the start screen "ホーム". It greets with the company's name and today's date and shows two
// overviews: which employees have time cards on the last few days, and which salaries of the last few months
// are confirmed. From a cell of either the user opens its editor, jumps to the matching list, or imports from
// the linked service.

#include <QString>
#include <functional>

#include "app/customchild.h"
#include "domain/datetime.h"

class QLabel;
class QScrollArea;
class TExGrid;
struct TCellParam;
class TVTImageButton;

class TFormHome : public TFormCustomChild {
    Q_OBJECT
public:
    // The time card grid's header rows (date, weekday, business kind) and the first day column of both grids.
    static constexpr int CardHeaderRows = 3;
    static constexpr int FirstDataCol = 2;

    explicit TFormHome(QWidget* parent = nullptr);

    // The import from the linked service with the employee of the selected row (0 when none is selected); true
    // when it ran and the screen should refresh. By default the settings' home import (ImportForHome); tests
    // replace it. The import button shows only while the program is linked.
    std::function<bool(int selectedEmployeeID)> ImportData;
    // The day the overviews end on; today unless a test sets another.
    void SetToday(TDateTime day) { FToday = day; }
    TDateTime TodayShown() const;

    void RefreshData() override;
    void UpdateMainButtons() override;

    // The buttons' actions, each on the current cell of its grid (nothing unless that is a data cell).
    void TimeCardEditExecute();
    void TimeCardListExecute();
    void SalaryEditExecute();
    void SalaryListExecute();
    void ImportExecute();

    QScrollArea* SCBoxMain = nullptr;
    QLabel* ImageLogo = nullptr;
    QLabel* LabelCompanyName = nullptr;
    QLabel* LabelToday = nullptr;
    QWidget* PanelTimeCardListTool = nullptr;
    QWidget* PanelSalaryListTool = nullptr;
    TExGrid* FTimeCardGrid = nullptr;
    TExGrid* FSalaryGrid = nullptr;
    TVTImageButton* FTimeCardEditButton = nullptr;
    TVTImageButton* FTimeCardListButton = nullptr;
    TVTImageButton* FImportButton = nullptr;
    TVTImageButton* FSalaryEditButton = nullptr;
    TVTImageButton* FSalaryListButton = nullptr;

protected:
    void InitChild() override;

private:
    TDateTime FToday;

    QWidget* BuildToolPanel(const char* name, const QString& heading);
    TVTImageButton* AddButton(QWidget* panel, const char* name, const QString& caption, int icon,
                              std::function<void()> onClick);
    TExGrid* BuildGrid(const char* name);
    void WatchForFocus(QWidget* widget);
    // Filling (homegrids.cpp).
    void FillTimeCardGrid();
    void ShowRevisionCandidates();
    void FillSalaryGrid();
    void FitGridHeights();
    void TimeCardCellParam(int col, int row, TCellParam& p) const;
    void SalaryCellParam(int col, int row, TCellParam& p) const;
    // The employee of a data row and the day or month of a data column of a grid; false outside the data cells.
    bool CardCell(int& employeeID, TDateTime& day) const;
    bool SalaryCell(int& employeeID, TDateTime& month) const;
    // Runs an action, reporting its failure; refreshes when it changed stored data.
    void Run(const std::function<bool()>& action);
};
