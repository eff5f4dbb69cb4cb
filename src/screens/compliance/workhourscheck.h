#pragma once
// TFormWorkHoursCheck (「労働時間のチェック」): for a salary month and its business year, one row per enrolled
// employee: a driver's restraint of the month and of the year, the longest day, the shortest rest, the days
// beyond 14 hours, the holiday work and the year's overtime against 960 hours; for everyone the 5-day rule of
// the paid leave. A figure that breaks its limit is red, one within 10 % of it (or allowed only by the
// agreement) yellow. A double click opens the time card list at the day that broke the rule (the paid-leave
// column opens the paid-leave register). Print and CSV as every list.

#include <QString>
#include <QStringList>
#include <vector>

#include "app/gridlist.h"
#include "app/periodselector.h"
#include "domain/driverhours.h"
#include "domain/paidleave.h"

class TFormWorkHoursCheck : public TFormGridList {
    Q_OBJECT
public:
    enum TCol {
        colIcon = 0,
        colName,
        colMonthRestraint,
        colYearRestraint,
        colLongest,
        colShortestRest,
        colLongDays,
        colHolidayWork,
        colYearOvertime,
        colPaidLeave,
        colNotes,
        ColCount
    };
    static constexpr int HeaderRows = 2;

    explicit TFormWorkHoursCheck(QWidget* parent = nullptr);

    int Year() const { return FYear; }
    int Month() const { return FMonth; }
    // Shows the salary month (the screen loads when shown).
    void SetYearMonth(int AYear, int AMonth);
    TPeriodSelector* MonthSelector() const { return FMonthSelector; }

    // The figures of a row's employee (nullptr on a header row).
    struct TRow {
        int EmployeeID = 0;
        QString Code;
        bool Driver = false;
        TDriverCheck Check;
        TFiveDayCheck Leave;
    };
    const TRow* RowData(int ARow) const;
    int RowOfEmployee(int AEmployeeID) const;
    // The level a cell is coloured with.
    TRuleLevel CellLevel(int ACol, int ARow) const;
    // The day a double click on the cell opens (0: none).
    TDateTime DayToOpen(int ACol, int ARow) const;

    QString GetPrintTitle() const override;
    QString GetPrintPeriod() const override;
    void OpenSelectedRow() override;

protected:
    void InitChild() override;
    void InitToolBar() override;
    void BuildColumns() override;
    void LoadRows() override;
    TExGrid::TCsvSkip ExportSkip() const override { return {{}, {colIcon}}; }

private:
    int FYear = 0;
    int FMonth = 0;
    TPeriodSelector* FMonthSelector = nullptr;
    std::vector<TRow> FRows;

    void GetCellParam(int ACol, int ARow, TCellParam& AParam) const;
    // The export's fields of a cell, for a spreadsheet: the code before the name, counts as numbers with the unit
    // in the caption, the paid leave's days and the date they are due in columns of their own.
    bool CsvFields(int ACol, int ARow, QStringList& AFields) const;
    void FillRow(int ARow, const TRow& ARowData, const QString& AName);
};

// The rule a column of the check screen shows (-1: none).
int DriverRuleOfColumn(int ACol);
