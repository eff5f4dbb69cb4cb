#pragma once
// TFormTimeCardListByDate: the time card of one day of every employee employed that day (or with a card of it),
// one row per employee and the day's totals row last; where a day's cards are entered one employee after the
// other. A click on a column's header sorts the rows. Callers set Date, then show the screen.

#include <map>

#include "domain/driverhours.h"
#include "screens/timecards/timecardlist.h"

class TFormTimeCardListByDate : public TFormTimeCardList {
    Q_OBJECT
public:
    explicit TFormTimeCardListByDate(QWidget* parent = nullptr);

    TDateTime Date() const { return FDate; }
    // Stores the day (when it changes) and titles the screen with it and its kind when not a business day.
    void SetDate(TDateTime AValue);

    int GetSelectedEmployeeID() const override { return SelectedRowEmployeeID(); }
    TDateTime GetSelectedDate() const override { return FDate; }
    QString GetPrintTitle() const override;
    QString GetPrintPeriod() const override;

protected:
    void InitChild() override;
    void BuildColumns() override;
    void LoadRows() override;
    void GetCellParam(int ACol, int ARow, TCellParam& AParam) override;
    // The totals row of the cards shown.
    void ShowTotals() override;
    // The import of the linked service is not there yet: nothing is imported (the import button stays hidden
    // while the link is not set up).
    bool ImportTimeCards() override;

private:
    TDateTime FDate;
    // The drivers whose day breaks or comes near a daily rule, by employee ID (the name's sign and tooltip).
    std::map<int, TRuleLevel> FDayMarks;

    // A driver's row whose day breaks a daily rule: the sign before the name and the rules as its tooltip.
    void MarkDriverDay(int ARow, int AEmployeeID, const std::vector<TDriverDay>& ADays);
    // The day and, when it is not a business day, its kind.
    void ShowTitle(TBusinessKind AKind);
};
