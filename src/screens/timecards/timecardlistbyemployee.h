#pragma once
// TFormTimeCardListByEmployee: one employee's pay period, one row per day and a totals row, with the month
// selector in the tool bar. Callers set EmployeeID and the month (SetYearMonth), then show the screen, which
// loads it.

#include <map>
#include <memory>

#include "app/periodselector.h"
#include "domain/driverhours.h"
#include "screens/timecards/timecardlist.h"

class TFormTimeCardListByEmployee : public TFormTimeCardList {
    Q_OBJECT
public:
    explicit TFormTimeCardListByEmployee(QWidget* parent = nullptr);
    ~TFormTimeCardListByEmployee() override;

    int EmployeeID() const { return FEmployeeID; }
    void SetEmployeeID(int AValue) { FEmployeeID = AValue; }
    int Year() const { return FYear; }
    int Month() const { return FMonth; }
    void SetYear(int AValue) { SetYearMonth(AValue, FMonth); }
    void SetMonth(int AValue) { SetYearMonth(FYear, AValue); }
    // Stores the month; the month selector follows when it changed. The list loads when it is shown.
    void SetYearMonth(int AYear, int AMonth);
    // Shows another month at once (the month selector's arrows and menu).
    void ChangeMonth(int AYear, int AMonth);

    TPeriodSelector* MonthSelector() const { return FMonthSelector; }
    QMenu* PopupTerm() const { return FMonthSelector->Menu(); }
    // The shown pay period.
    TPeriod Period() const { return FPeriod; }
    // Selects the day's row (when the day is shown).
    void SelectDay(TDateTime ADay);
    // A driver's day that breaks or comes near a daily rule: its level and the rules' texts (the date cell's
    // sign and tooltip).
    struct TDayMark {
        TRuleLevel Level = rlOK;
        QString Text;
    };
    const std::map<int, TDayMark>& DayMarks() const { return FDayMarks; }

    int GetSelectedEmployeeID() const override;
    TDateTime GetSelectedDate() const override;
    QString GetPrintTitle() const override;
    QString GetPrintPeriod() const override;

protected:
    void InitChild() override;
    void InitToolBar() override;
    void BuildColumns() override;
    void GetCellParam(int ACol, int ARow, TCellParam& AParam) override;
    void LoadRows() override;
    void ShowTotals() override;
    // The import of the linked service is not there yet: nothing is imported (the import button stays hidden
    // while the link is not set up).
    bool ImportTimeCards() override;

private:
    int FEmployeeID = 0;
    std::map<int, TDayMark> FDayMarks; // by day number
    int FYear;
    int FMonth;
    TPeriodSelector* FMonthSelector = nullptr;
    TCalendarItemMap FCalendar;
    TPeriod FPeriod;

    void LoadDayMarks(const TEmployee& AEmployee);
};
