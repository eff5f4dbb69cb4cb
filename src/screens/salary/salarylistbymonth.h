#pragma once
// TFormSalaryListByMonth: the wage ledger of one salary month, one row per employee and a totals row, one column
// per ledger item. Every enrolled employee has a row, and so has everyone else with a salary or time cards of
// the month (retired employees included), so that the month's totals never lose a person. Callers set MonthDate
// (any day of the month), then show the screen. Opening it again while nothing was written to the data file
// shows the salaries already built.

#include "printouts/ledgergrid.h"
#include "screens/salary/salarylist.h"
#include "store/appdata.h"

class TFormSalaryListByMonth : public TFormSalaryList {
    Q_OBJECT
public:
    // The identifying columns (code, name and, when the setting shows it, sex) stay in view and are printed on
    // every page; the items follow, the first being the salary's status.
    static constexpr int HeaderRows = MonthLedger::HeaderRows, CodeCol = MonthLedger::CodeCol,
                         NameCol = MonthLedger::NameCol, SexCol = MonthLedger::SexCol,
                         StatusCol = MonthLedger::StatusCol, FirstItemCol = MonthLedger::FirstItemCol;

    explicit TFormSalaryListByMonth(QWidget* parent = nullptr);
    ~TFormSalaryListByMonth() override;

    TDateTime MonthDate() const { return FMonthDate; }
    // Stores the month and titles the screen "yyyy年M月".
    void SetMonthDate(TDateTime AValue);

    const TEmployeeList& Employees() const { return FEmployees; }
    // The row of the employee, or -1; the totals row is the last.
    int RowOfEmployee(int AEmployeeID) const;
    int TotalRow() const { return FGrid->RowCount() - 1; }
    // The column of the ledger item with the caption, or -1.
    int ColOf(const QString& ACaption) const;
    // How often the rows were built from the data file (not from the salaries already built).
    int LoadCount() const { return FLoadCount; }

    int GetSelectedEmployeeID() const override;
    TDateTime GetSelectedDate() const override;
    QString GetSelectedEmployeeName() const override;
    QString GetPrintTitle() const override;
    // The payslips of the month shown, whichever row is selected.
    TSalaryPrintParam GetPrintParam() const override;

    // Confirms every salary of the month being edited (or opens every confirmed one again) after one question
    // that says how many salaries and which cards; one transaction.
    void ActionConfirmMonthExecute();
    void ActionUnconfirmMonthExecute();
    QAction* ActionConfirmMonth() const { return FActionConfirmMonth; }
    QAction* ActionUnconfirmMonth() const { return FActionUnconfirmMonth; }

protected:
    void InitChild() override;
    void BuildColumns() override {}
    void LoadRows() override;
    void ShowSalary(TSalary* ASalary) override;
    TExGrid::TCsvSkip ExportSkip() const override { return MonthLedgerCsvSkip(); }
    TGridLineRules PrintLines() const override;
    QString CsvText(int ACol, int ARow, const QString& AShown) const override;

private:
    QAction* FActionConfirmMonth = nullptr;
    QAction* FActionUnconfirmMonth = nullptr;
    TDateTime FMonthDate;
    TEmployeeList FEmployees;
    int FSupplyStartCol = -1;
    int FDeductionStartCol = -1;
    int FOverMinimumCol = -1;
    int FLoadCount = 0;
    // The totals row's numbers by item (none where the item does not add up).
    TLedgerTotals FTotals;
    // What the loaded salaries were built from: the month, the rule set and the data file's change stamp.
    struct TLoadKey {
        int Year = 0, Month = 0;
        const TCalcSetting* Setting = nullptr;
        int64_t Stamp = -1;
        bool operator==(const TLoadKey&) const = default;
    } FLoaded;

    void LoadSalaries();
    void ChangeMonthStatus(bool AConfirm);
    void FillRow(int ARow);
    void FillTotals();
    void GetCellParam(int ACol, int ARow, TCellParam& p) const;
};
