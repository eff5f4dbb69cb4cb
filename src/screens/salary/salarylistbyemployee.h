#pragma once
// TFormSalaryListByEmployee: one employee's wage ledger of a business year, one column per month and a total
// column, one row per ledger item; the year selector in the tool bar steps by years. Callers set EmployeeID (and
// the year when not the current one), then show the screen, which loads it.

#include "app/periodselector.h"
#include "printouts/ledgergrid.h"
#include "screens/salary/salarylist.h"

class TFormSalaryListByEmployee : public TFormSalaryList {
    Q_OBJECT
public:
    static constexpr int FirstMonthCol = 2, MonthCount = 12, TotalCol = FirstMonthCol + MonthCount;

    explicit TFormSalaryListByEmployee(QWidget* parent = nullptr);
    ~TFormSalaryListByEmployee() override;

    int EmployeeID() const { return FEmployeeID; }
    void SetEmployeeID(int AValue) { FEmployeeID = AValue; }
    // The business year, named by the year it starts in.
    int Year() const { return FYear; }
    // Stores the year; the year selector follows. The list loads when it is shown.
    void SetYear(int AValue);
    // Shows another year at once (the selector's arrows).
    void ChangeYear(int AValue);
    TPeriodSelector* YearSelector() const { return FYearSelector; }

    // The first day of a month column's month (0 for another column).
    TDateTime MonthOfCol(int ACol) const;
    // The row of the ledger item with the caption, or -1.
    int RowOf(const QString& ACaption) const;

    int GetSelectedEmployeeID() const override { return FEmployeeID; }
    TDateTime GetSelectedDate() const override { return MonthOfCol(FGrid->Col()); }
    QString GetSelectedEmployeeName() const override;
    QString GetPrintTitle() const override;

protected:
    void InitChild() override;
    void InitToolBar() override;
    void LoadRows() override;
    void ShowSalary(TSalary* ASalary) override;
    TExGrid::TCsvSkip ExportSkip() const override { return EmployeeLedgerCsvSkip(); }
    QString CsvText(int ACol, int ARow, const QString& AShown) const override;

private:
    int FEmployeeID = 0;
    TEmployee FEmployee;
    int FYear;
    TPeriodSelector* FYearSelector = nullptr;
    int FSupplyStartRow = -1;
    int FDeductionStartRow = -1;
    int FOverMinimumRow = -1;
    std::pair<int, int> FShown{-1, -1}; // the employee and year last shown
    // The total column's numbers by item (none where nothing adds up).
    TLedgerTotals FTotals;

    void FillColumn(int ACol);
    void FillTotals();
    void GetCellParam(int ACol, int ARow, TCellParam& p) const;
};
