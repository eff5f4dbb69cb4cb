#pragma once
// The two wage ledger grids as both ledger screens show them and the command line exports and prints them: the
// month ledger (one row per employee, one column per ledger item, a totals row) and the employee's ledger of a
// business year (one column per month and a total column, one row per ledger item). The texts of every cell,
// the CSV export's choice of rows and columns, and the look of a printed cell are laid down here once, so that
// the screens and the command line give the same bytes and the same pages.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "controls/exgrid.h"
#include "controls/gridprinter.h"
#include "printouts/ledgeritems.h"
#include "store/appdata.h"

class QPrinter;

using TSalaryList = std::vector<std::unique_ptr<TSalary>>;
// The numbers of a ledger's totals (row or column) by item: none where the item does not add up.
using TLedgerTotals = std::vector<std::optional<double>>;

// Whether the setting Salary/ShowSexuality shows the employees' sex.
bool LedgerShowSex();
// The sex after a name, " [男]", when the setting Salary/ShowSexuality is on.
QString LedgerSexSuffix(const TEmployee& employee);
// A ledger cell as exported: its line breaks dropped.
void LedgerCsvField(QString& text);

// ---- the month ledger ----

// The identifying columns (code, name and, when the setting shows it, sex) stay in view and are printed on every
// page; the items follow, the first being the salary's status.
namespace MonthLedger {
constexpr int HeaderRows = 2, CodeCol = 1, NameCol = 2, SexCol = 3, StatusCol = 4, FirstItemCol = 4;
}

// The columns where the payments and deductions start and the fixed overtime's column (-1: none).
struct TMonthLedgerCols {
    int SupplyStart = -1;
    int DeductionStart = -1;
    int OverMinimum = -1;
};

// "yyyy年M月度 賃金台帳".
QString MonthLedgerTitle(int year, int month);
// Everyone of the salary month (enrolled, or with a salary or time cards of it, retired employees included) and
// their stored salaries, rebuilt from the cards while still being edited.
void LoadMonthLedger(TAppData& data, int year, int month, TEmployeeList& employees, TSalaryList& salaries);
// Lays out the columns, fills a row per employee (salaryOf gives the employee's salary or nullptr; onRow lets a
// screen keep its record of the row) and the totals row, and hides the fixed overtime when no salary has one.
// totals (when given) gets the totals row's numbers.
TMonthLedgerCols FillMonthLedger(TExGrid& grid, const TLedgerItems& items, const TEmployeeList& employees,
                                 const std::function<const TSalary*(int employeeID)>& salaryOf,
                                 const std::function<void(int row, const TEmployee&)>& onRow = {},
                                 TLedgerTotals* totals = nullptr);
TMonthLedgerCols LayOutMonthLedger(TExGrid& grid, const TLedgerItems& items);
void FillMonthLedgerRow(TExGrid& grid, int row, const TLedgerItems& items, const TSalary* salary);
// The totals row (the last): the amounts and the hours add up over the employees' rows. Returns the totals'
// numbers by item.
TLedgerTotals FillMonthLedgerTotals(TExGrid& grid, const TLedgerItems& items,
                                    const std::function<const TSalary*(int row)>& salaryOfRow);
// The printed look of a cell (salary: the row's salary or nullptr).
void MonthLedgerPrintCell(const TExGrid& grid, int col, int row, const TSalary* salary, TCellParam& p);
TGridLineRules MonthLedgerPrintLines(const TExGrid& grid, const TLedgerItems& items);
// The export leaves out the first header row and the picture column.
inline TExGrid::TCsvSkip MonthLedgerCsvSkip() {
    return {{0}, {0}};
}
// What a cell exports as, for spreadsheets: an item's caption with its unit, plain numbers, the period with its
// year, the totals from their numbers; other cells as shown.
QString MonthLedgerCsvText(const TExGrid& grid, const TLedgerItems& items, const TLedgerTotals& totals, int col,
                           int row, const TSalary* salary, const QString& shown);

// ---- the employee's ledger of a business year ----

namespace EmployeeLedger {
constexpr int FirstMonthCol = 2, MonthCount = 12, TotalCol = FirstMonthCol + MonthCount;
}

// The rows where the payments and deductions start and the fixed overtime's row (-1: none).
struct TEmployeeLedgerRows {
    int SupplyStart = -1;
    int DeductionStart = -1;
    int OverMinimum = -1;
};

// "yyyy年度 賃金台帳 <code> <name>" with the sex suffix (the code tells employees of the same name apart).
QString EmployeeLedgerTitle(int year, const TEmployee& employee);
// The first month of the business year named by the year it starts in.
TDateTime FirstLedgerMonth(const TCalcSetting& setting, int year);
// The employee's stored salaries of the year's months, rebuilt from the cards while still being edited; byMonth
// gets the salary of each month or nullptr.
void LoadEmployeeLedger(TAppData& data, int employeeID, int year, TSalaryList& salaries,
                        std::vector<TSalary*>& byMonth);
// Lays out the rows, fills the month columns (byMonth as above; onColumn lets a screen keep its record of the
// column) and the total column (totals, when given, gets its numbers), and hides the fixed overtime when no
// salary has one.
TEmployeeLedgerRows FillEmployeeLedger(TExGrid& grid, const TLedgerItems& items, TDateTime firstMonth,
                                       const std::vector<TSalary*>& byMonth,
                                       const std::function<void(int col, TSalary*)>& onColumn = {},
                                       TLedgerTotals* totals = nullptr);
TEmployeeLedgerRows LayOutEmployeeLedger(TExGrid& grid, const TLedgerItems& items);
void FillEmployeeLedgerColumn(TExGrid& grid, int col, const TLedgerItems& items, const TSalary* salary);
// The total column: sums, or the last month's value of a balance. Returns its numbers by item.
TLedgerTotals FillEmployeeLedgerTotals(TExGrid& grid, const TLedgerItems& items,
                                       const std::function<const TSalary*(int col)>& salaryOfCol);
void EmployeeLedgerPrintCell(const TExGrid& grid, const TLedgerItems& items, int col, int row, const TSalary* salary,
                             TCellParam& p);
// The export leaves out the column of the group captions.
inline TExGrid::TCsvSkip EmployeeLedgerCsvSkip() {
    return {{}, {0}};
}
// What a cell exports as (salary: the column's salary or nullptr), as MonthLedgerCsvText.
QString EmployeeLedgerCsvText(const TLedgerItems& items, const TLedgerTotals& totals, int col, int row,
                              const TSalary* salary, const QString& shown);

// ---- printing ----

// Prints the grid on the printer as the lists print (landscape, the settings' margins, header rows and fixed
// columns on every page, text kept at 7 points or more by bands of columns) with the title, the company's name
// and the print date.
void PrintLedgerGrid(QPrinter& printer, const TExGrid& grid, const QString& title, const QString& company,
                     const TGridLineRules& lines);
