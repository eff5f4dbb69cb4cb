#pragma once
// TFormTimeCardListByMonth: the monthly summary, one row of pay-period totals per enrolled employee, from one
// grouped query. "勤怠一覧" opens the selected employee's by-employee list. Callers set MonthDate (any day of
// the month), then show the screen.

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
    TPeriod FPeriod;
};
