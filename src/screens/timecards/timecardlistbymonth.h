#pragma once
// TFormTimeCardListByMonth: the monthly summary, one row of pay-period totals per employee employed in the
// period or with its cards or salary, from one grouped query, and the totals row last. A click on a column's
// header sorts the rows. A driver whose days of the period break or come near a daily rule has the sign before
// the name and the days with their rules as its tooltip. "勤怠一覧" opens the selected employee's by-employee
// list. Callers set MonthDate (any day of the month), then show the screen.

#include <map>

#include "domain/driverhours.h"
#include "screens/timecards/timecardlist.h"

class TFormTimeCardListByMonth : public TFormTimeCardList {
    Q_OBJECT
public:
    explicit TFormTimeCardListByMonth(QWidget* parent = nullptr);

    TDateTime MonthDate() const { return FMonthDate; }
    void SetMonthDate(TDateTime AValue);
    // The shown pay period.
    TPeriod Period() const { return FPeriod; }

    int GetSelectedEmployeeID() const override { return SelectedRowEmployeeID(); }
    TDateTime GetSelectedDate() const override { return FMonthDate; }
    QString GetPrintTitle() const override;
    QString GetPrintPeriod() const override;

protected:
    void InitChild() override;
    void BuildColumns() override;
    void GetCellParam(int ACol, int ARow, TCellParam& AParam) override;
    void LoadRows() override;
    // The import of the linked service is not there yet: nothing is imported (the import button stays hidden
    // while the link is not set up).
    bool ImportTimeCards() override;

private:
    TDateTime FMonthDate;
    // The days at work, absent and on leave ("出20 欠1", "有1 特1").
    void ShowDayColumns(int ARow, const TPeriodTotals& ATotals);
    // Marks a driver's row by the worst of the period's days against the daily rules.
    void MarkDriverDays(int ARow, int AEmployeeID, const std::vector<TDriverDay>& ADays);
    // The export's fields of a cell: the day counts as one number per column.
    bool CsvFields(int ACol, int ARow, QStringList& AFields) const;
    TPeriod FPeriod;
    std::map<int, TRuleLevel> FDriverMarks;  // by employee
    std::map<int, TPeriodTotals> FRowTotals; // by employee; the totals row under 0
};
