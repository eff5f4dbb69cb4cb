/*
 * Summarises one pay period as one row of totals per employee, with a totals row last; no cards
 * are kept. LoadRows derives the period from MonthDate, loads all per-employee totals in one query
 * and writes each row's day counts and durations. It also keeps the totals in FRowTotals, with
 * their sum under ID 0 for the totals row. During CSV export, CsvFields reads FRowTotals back so
 * that each day-count cell becomes several plain numbers. FDriverMarks, rebuilt at each load,
 * tells GetCellParam how to colour a driver's name.
 */
#include "screens/timecards/timecardlistbymonth.h"

#include <QAction>
#include <QPalette>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "controls/exgrid.h"
#include "domain/numfmt.h"
#include "screens/compliance/compliancelook.h"
#include "screens/link/linkimport.h"

TFormTimeCardListByMonth::TFormTimeCardListByMonth(QWidget* parent) : TFormTimeCardList(parent) {
    FNameColumn = true;
    FKindColoured = false;
    EnableHeaderSort(1);
}

void TFormTimeCardListByMonth::InitChild() {
    TFormTimeCardList::InitChild();
    // Rows hold totals rather than cards, so edit and delete are hidden and the list action is
    // offered instead.
    FActionEdit->setVisible(false);
    FActionDel->setVisible(false);
    FActionShowList->setVisible(true);
    // The screen's own picture; a new month changes only the title's text.
    SetTitleImage("SUB_MONTH");
    // CSV export asks CsvFields for a cell's fields; columns 4 and 5 are split into one field per
    // count.
    FGrid->OnSaveToCSVFields = [this](const TExGrid*, int c, int r, QStringList& fields) {
        return CsvFields(c, r, fields);
    };
}

bool TFormTimeCardListByMonth::CsvFields(int ACol, int ARow, QStringList& AFields) const {
    if (ACol != 4 && ACol != 5) return false;
    // The last header row gets one title per field: two for column 4 and three for column 5.
    if (ARow == HeaderRows - 1) {
        if (ACol == 4) AFields = {"出勤日数", "欠勤日数"};
        if (ACol == 5) AFields = {"有給休暇日数", "特別休暇日数", "代休日数"};
        return true;
    }
    if (ARow < HeaderRows) return false;
    // The employee's row, or the totals row (no employee) last.
    const int id = FGrid->Objects(FEmployeeCol, ARow).toInt();
    const auto found = FRowTotals.find(id);
    // An employee missing from FRowTotals, that is one without totals, gets empty fields.
    const TPeriodTotals t = found != FRowTotals.end() ? found->second : TPeriodTotals{};
    // A count as a plain number; none is left empty, as the durations of the row are.
    const auto number = [](double days) { return days > 0 ? Q(FormatFloat("0.#", days)) : QString(); };
    if (ACol == 4) AFields = {number(t.WorkDays), number(t.AbsenceDays)};
    if (ACol == 5) AFields = {number(t.PaidHolidays), number(t.SpecialHolidays), number(t.SubstituteHolidays)};
    return true;
}

void TFormTimeCardListByMonth::SetMonthDate(TDateTime AValue) {
    // Only the title changes here; the rows are reloaded in LoadRows.
    FMonthDate = AValue;
    SetTitle(Q(FormatDateTime("yyyy年M月", FMonthDate)));
}

QString TFormTimeCardListByMonth::GetPrintPeriod() const {
    return PeriodText(FPeriod);
}

QString TFormTimeCardListByMonth::GetPrintTitle() const {
    return Q(FormatDateTime("yyyy年M月度", FMonthDate)) + " 勤怠集計表";
}

void TFormTimeCardListByMonth::BuildColumns() {
    TFormTimeCardList::BuildColumns();
    BuildNameColumns();
    // Column 3 is emptied and given width 0, so it is hidden in this view.
    FGrid->SetCells(3, 2, QString());
    FGrid->SetCells(4, 2, "出勤欠勤");
    FGrid->SetCells(5, 2, "休暇");
    FGrid->SetColWidths(3, 0);
    FGrid->SetColWidths(4, 100);
    FGrid->SetColWidths(5, 100);
    FGrid->SetFixedCols(4);
}

void TFormTimeCardListByMonth::GetCellParam(int ACol, int ARow, TCellParam& p) {
    TFormTimeCardList::GetCellParam(ACol, ARow, p);
    if (ARow < HeaderRows) return;
    // Rows hold totals, not cards: the normal text colour.
    if (ACol >= 3 && !SelectionPainted(p)) p.TextColor = FGrid->palette().color(QPalette::Text);
    if (ACol == 2 && !SelectionPainted(p)) {
        const auto mark = FDriverMarks.find(FGrid->Objects(FEmployeeCol, ARow).toInt());
        if (mark != FDriverMarks.end()) ApplyLevelColors(p, mark->second);
    }
}

void TFormTimeCardListByMonth::LoadRows() {
    TAppData* data = AppData();
    if (!data) return;
    FPeriod = data->Setting().PeriodOfMonth(YearOf(FMonthDate), MonthOf(FMonthDate));
    // Everyone employed during the period, and whoever has its cards or the month's salary.
    int salaryYear = 0, salaryMonth = 0;
    // The salary year and month are derived from the period's end and passed to the filter
    // together with the period.
    GetSalaryMonth(FPeriod.End, salaryYear, salaryMonth, &data->Setting());
    const TEmployeeList employees = LoadEmployeeRows(TEmployeeFilter::RecordedIn(FPeriod, salaryYear, salaryMonth));
    // No cards are kept, because the rows come only from totals.
    FTimeCards.clear();
    const std::map<int, TPeriodTotals> totals = data->LoadPeriodTotalsByEmployee(FPeriod.Start, FPeriod.End);

    std::vector<int> drivers;
    // Unlike the day's list, every listed driver is checked over the whole period, whether or not
    // they have a card.
    for (const auto& employee : employees)
        if (employee->IsDriver) drivers.push_back(employee->ID);
    const auto driverDays = data->CheckDriverDaysOf(drivers, FPeriod.Start, FPeriod.End);

    // One row per employee and the totals row last.
    FGrid->SetRowCount(HeaderRows + int(employees.size()) + 1);
    TPeriodTotals sum;
    int row = HeaderRows;
    FDriverMarks.clear();
    FRowTotals.clear();
    for (const auto& employee : employees) {
        // The name cell must be written before MarkDriverDays puts its sign in front of it.
        StartEmployeeRow(row, *employee, "2");
        if (const auto days = driverDays.find(employee->ID); days != driverDays.end())
            MarkDriverDays(row, employee->ID, days->second);
        auto found = totals.find(employee->ID);
        // An employee without totals keeps empty figure cells and adds nothing to the sum.
        if (found != totals.end()) {
            ShowDayColumns(row, found->second);
            ShowTotalColumns(row, found->second);
            AddTotals(sum, found->second);
            FRowTotals[employee->ID] = found->second;
        }
        ++row;
    }
    FGrid->SetCells(2, row, "合計");
    // Stored under 0 so that the CSV export of the totals row finds the sum.
    FRowTotals[0] = sum;
    ShowDayColumns(row, sum);
    ShowTotalColumns(row, sum);
    // Rows are sorted only after every row, including the totals row, is written, and
    // RestoreSelection is given the last employee row.
    SortRows();
    RestoreSelection(row - 1);
}

void TFormTimeCardListByMonth::ShowDayColumns(int ARow, const TPeriodTotals& t) {
    QString attendance = Q(FormatFloat("出0.#", t.WorkDays));
    // For example, 20 days at work and 1 absent give "出20 欠1"; with no absence only "出20" is
    // shown.
    if (t.AbsenceDays > 0) attendance += " " + DayCountsText({{t.AbsenceDays, "欠"}});
    FGrid->SetCells(4, ARow, attendance);
    FGrid->SetCells(5, ARow,
                    DayCountsText({{t.PaidHolidays, "有"}, {t.SpecialHolidays, "特"}, {t.SubstituteHolidays, "代"}}));
}

void TFormTimeCardListByMonth::MarkDriverDays(int ARow, int AEmployeeID, const std::vector<TDriverDay>& ADays) {
    QStringList texts;
    TRuleLevel level = rlOK;
    // The worst finding over all the days sets the level. Each tooltip line starts with its day,
    // e.g. "3/5".
    for (const TDriverDay& day : ADays)
        for (const TDriverFinding& f : day.Findings) {
            level = std::max(level, f.Level);
            texts << Q(FormatDateTime("M/d", day.Date) + " " + DriverRuleText(f.Rule) + ": " + f.Text);
        }
    // If no finding is above rlOK, the name, hint and marks are left unchanged.
    if (level == rlOK) return;
    FDriverMarks[AEmployeeID] = level;
    FGrid->SetCells(2, ARow, LevelSign(level) + " " + FGrid->Cells(2, ARow));
    FGrid->Model()->SetHint(2, ARow, texts.join("\n"));
}

bool TFormTimeCardListByMonth::ImportTimeCards() {
    return ImportFromLink(cittMonth, SelectedRowEmployeeID(), FMonthDate);
}
