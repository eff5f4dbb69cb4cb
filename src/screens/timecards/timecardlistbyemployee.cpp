/*
 * Shows one employee's pay period as one row per calendar day plus a totals row, with a month
 * selector in the tool bar. SetYearMonth or ChangeMonth picks the month. LoadRows turns the month
 * into the pay period from the settings, loads the employee, the calendar and the cards, and
 * writes each day's row. It stores the day number in FDateCol and the weekday in FWeekCol, which
 * GetCellParam, GetSelectedDate and SelectDay read back. FDayMarks, rebuilt by LoadDayMarks at
 * each load, supplies the driver signs and colours. ShowTotals fills the last row from one totals
 * query for the period.
 */
#include "screens/timecards/timecardlistbyemployee.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "controls/toolbar.h"
#include "domain/numfmt.h"
#include "screens/compliance/compliancelook.h"
#include "screens/link/linkimport.h"
#include "screens/timecards/timecardeditor.h"

TFormTimeCardListByEmployee::TFormTimeCardListByEmployee(QWidget* parent) : TFormTimeCardList(parent) {
    // The screen starts on today's month until a caller sets another.
    const TDateTime today = Today();
    FYear = YearOf(today);
    FMonth = MonthOf(today);
}

TFormTimeCardListByEmployee::~TFormTimeCardListByEmployee() = default;

void TFormTimeCardListByEmployee::InitChild() {
    TFormTimeCardList::InitChild();
    SetTitleImage("SUB_EMPLOYEE");
}

void TFormTimeCardListByEmployee::InitToolBar() {
    FMonthSelector = new TPeriodSelector(psMonth, FToolBar);
    FMonthSelector->setObjectName("FMonthSelector");
    FMonthSelector->SetMenuRange(6);
    FMonthSelector->SetYearMonth(FYear, FMonth);
    // A change in the selector reloads at once through ChangeMonth, whereas SetYearMonth alone
    // does not reload.
    FMonthSelector->OnChange = [this](int year, int month) { ChangeMonth(year, month); };
    FMonthSelector->resize(180, TVTToolBar::kHeight);
    // Inserted at position 0, so the selector comes first in the tool bar.
    FToolBar->Insert(0, FMonthSelector);
    FToolBar->setVisible(true);
}

void TFormTimeCardListByEmployee::SetYearMonth(int AYear, int AMonth) {
    // Year and month are compared as one number, e.g. 2024 and 3 give 202403; setting the same
    // month does nothing.
    if (AYear * 100 + AMonth == FYear * 100 + FMonth) return;
    FYear = AYear;
    FMonth = AMonth;
    // The selector exists only after InitToolBar. A month set before that is picked up when the
    // selector is created from FYear and FMonth.
    if (FMonthSelector) FMonthSelector->SetYearMonth(FYear, FMonth);
}

void TFormTimeCardListByEmployee::ChangeMonth(int AYear, int AMonth) {
    SetYearMonth(AYear, AMonth);
    RefreshData();
}

int TFormTimeCardListByEmployee::GetSelectedEmployeeID() const {
    return FEmployeeID;
}

TDateTime TFormTimeCardListByEmployee::GetSelectedDate() const {
    const int row = FGrid->Row();
    // Header rows have no day, so an empty date is returned.
    if (row < HeaderRows) return TDateTime();
    // The row's date is the day number that LoadRows stored in FDateCol.
    return TDateTime::FromDays(FGrid->Objects(FDateCol, row).toInt());
}

QString TFormTimeCardListByEmployee::GetPrintPeriod() const {
    return PeriodText(FPeriod);
}

QString TFormTimeCardListByEmployee::GetPrintTitle() const {
    return QString("%1年%2月度勤怠表  %3").arg(FYear).arg(FMonth).arg(GetTitle());
}

void TFormTimeCardListByEmployee::BuildColumns() {
    TFormTimeCardList::BuildColumns();
    FGrid->SetCells(1, 2, "日");
    FGrid->SetCells(2, 2, "曜");
    FGrid->SetCells(3, 2, "種別");
    // These are the widths of columns 0 to 5; LoadRows widens column 1 again for drivers.
    const int widths[] = {28, 40, 28, 64, 88, 88};
    for (int c = 0; c < 6; ++c)
        FGrid->SetColWidths(c, widths[c]);
    // The day, its weekday and its kind stay in view when the list scrolls right.
    FGrid->SetFixedCols(4);
}

void TFormTimeCardListByEmployee::GetCellParam(int ACol, int ARow, TCellParam& p) {
    TFormTimeCardList::GetCellParam(ACol, ARow, p);
    if (ARow < HeaderRows) return;
    // The totals row holds the period's figures: data, not the grey of a day without a card.
    if (ARow == FGrid->RowCount() - 1 && ACol >= 3 && !SelectionPainted(p))
        p.TextColor = FGrid->palette().color(QPalette::Text);
    // Weekday values 1 and 7, stored per row in FWeekCol, colour the first three columns red and
    // blue respectively.
    if (ACol <= 2 && !SelectionPainted(p)) {
        const int weekday = FGrid->Objects(FWeekCol, ARow).toInt();
        if (weekday == 1) p.TextColor = Qt::red;
        if (weekday == 7) p.TextColor = Qt::blue;
    }
    // A driver's day that breaks a daily rule.
    if (ACol == 1) {
        // Marks are keyed by the day number kept in FDateCol.
        auto mark = FDayMarks.find(FGrid->Objects(FDateCol, ARow).toInt());
        if (mark != FDayMarks.end() && !SelectionPainted(p)) ApplyLevelColors(p, mark->second.Level);
    }
}

void TFormTimeCardListByEmployee::LoadDayMarks(const TEmployee& AEmployee) {
    FDayMarks.clear();
    TAppData* data = AppData();
    // The map is cleared first, so a non-driver, or a load without app data, shows no marks left
    // from an earlier employee.
    if (!data || !AEmployee.IsDriver) return;
    for (const TDriverDay& day : data->CheckDriverDaysOf(AEmployee.ID, FPeriod.Start, FPeriod.End)) {
        // One mark per day; each finding raises the level to the worst so far and adds a line to
        // the tooltip.
        TDayMark& mark = FDayMarks[day.Date.DayNumber()];
        for (const TDriverFinding& f : day.Findings) {
            mark.Level = std::max(mark.Level, f.Level);
            mark.Text += (mark.Text.isEmpty() ? "" : "\n") + Q(DriverRuleText(f.Rule) + ": " + f.Text);
        }
        // A day with no findings, or only rlOK ones, is removed again, so it gets neither sign nor
        // colour.
        if (mark.Level == rlOK) FDayMarks.erase(day.Date.DayNumber());
    }
}

void TFormTimeCardListByEmployee::SelectDay(TDateTime ADay) {
    // The totals row is not searched, and a day outside the period leaves the selection unchanged.
    for (int row = HeaderRows; row < FGrid->RowCount() - 1; ++row)
        if (FGrid->Objects(FDateCol, row).toInt() == ADay.DayNumber()) {
            FGrid->SetRow(row);
            FGrid->setFocus();
            return;
        }
}

void TFormTimeCardListByEmployee::LoadRows() {
    TAppData* data = AppData();
    if (!data) return;
    const TCalcSetting& s = data->Setting();
    TEmployee employee;
    data->LoadEmployee(FEmployeeID, employee);
    SetTitleWithImage(EmployeeCaption(employee), "SUB_EMPLOYEE");

    FPeriod = s.PeriodOfMonth(FYear, FMonth);
    // Marks are loaded before the rows because each date cell takes its sign and tooltip from
    // them.
    LoadDayMarks(employee);
    // A driver's list has room for the sign before the day.
    FGrid->SetColWidths(1, employee.IsDriver ? 56 : 40);
    data->LoadCalendarItems(FPeriod.Start, FPeriod.End, FCalendar);
    data->LoadTimeCards(FEmployeeID, FPeriod.Start, FPeriod.End, FTimeCards);
    std::map<int, TTimeCard*> cards;
    for (const auto& card : FTimeCards)
        cards[card->Date.DayNumber()] = card.get();

    const int first = FPeriod.Start.DayNumber(), last = FPeriod.End.DayNumber();
    // There is one row per day from first to last inclusive. For example, a period from 3/21 to
    // 4/20 gives 31 rows, followed by the totals row.
    const int totalRow = HeaderRows + (last - first + 1);
    // There is always at least one row after the headers, so the totals row exists even for an
    // empty period.
    FGrid->SetRowCount(std::max(totalRow + 1, HeaderRows + 1));
    // Clears the earlier load's cells, so nothing is left over from a longer period.
    FGrid->Model()->ClearRows(HeaderRows);
    int row = HeaderRows;
    for (int day = first; day <= last; ++day, ++row) {
        const TDateTime date = TDateTime::FromDays(day);
        // The first row and each 1st of a month show month and day, e.g. "3/21", "22", …, "4/1";
        // the other rows show only the day.
        const bool monthStart = day == first || DayOf(date) == 1;
        const auto mark = FDayMarks.find(day);
        const QString sign = mark != FDayMarks.end() ? LevelSign(mark->second.Level) + " " : QString();
        FGrid->SetCells(1, row, sign + Q(FormatDateTime(monthStart ? "M/d" : "d", date)));
        FGrid->Model()->SetHint(1, row, mark != FDayMarks.end() ? mark->second.Text : QString());
        FGrid->SetObjects(FDateCol, row, day);
        auto found = cards.find(day);
        TTimeCard* card = found != cards.end() ? found->second : nullptr;
        SetRowTimeCard(row, card);
        // A day whose card is not being edited gets "29"; any other day gets "3".
        FGrid->SetCells(0, row, card && card->Status != dsEditing ? "29" : "3");
        FGrid->SetCells(2, row, Q(FormatDateTime("ddd", date)));
        FGrid->SetObjects(FWeekCol, row, DayOfWeek(date));

        auto entry = FCalendar.find(day);
        const TCalendarItem* item = entry != FCalendar.end() ? entry->second.get() : nullptr;
        // Without a card or a calendar entry, the weekday set as the legal holiday is a legal
        // holiday and other days are business days. Scheduled minutes then come from the employee
        // when above 0, else from the settings.
        TBusinessKind kind = DayOfWeek(date) == s.LegalHoliday ? bkLegalHoliday : bkNormal;
        int scheduled = employee.RegularMinutes > 0 ? employee.RegularMinutes : s.RegularMinutes;
        // A card overrides the calendar, and both override those defaults, for the kind and the
        // scheduled minutes alike.
        if (card) {
            kind = card->BusinessKind;
            scheduled = card->RegularMinutes;
        } else if (item) {
            kind = item->BusinessKind;
            scheduled = item->RegularMinutes;
        }
        SetKindCell(row, kind);
        // Non-business days leave the scheduled cell empty.
        FGrid->SetCells(13, row, kind == bkNormal ? ScheduledText(scheduled) : QString());
        ShowTimeCardRow(row);
    }
    FGrid->SetCells(1, totalRow, "合計");
    RestoreSelection(totalRow - 1);
    ShowTotals();
}

void TFormTimeCardListByEmployee::ShowTotals() {
    TAppData* data = AppData();
    if (!data) return;
    const int row = FGrid->RowCount() - 1;
    // The totals come from a query over the whole period, not from the rows shown.
    const TPeriodTotals totals = data->LoadPeriodTotals(FEmployeeID, FPeriod.Start, FPeriod.End);
    FGrid->SetCells(3, row, Q(FormatFloat("出0.#", totals.WorkDays)));
    // Absence and paid holidays go in column 4; special and substitute holidays go in column 5.
    FGrid->SetCells(4, row, DayCountsText({{totals.AbsenceDays, "欠"}, {totals.PaidHolidays, "有"}}));
    FGrid->SetCells(5, row, DayCountsText({{totals.SpecialHolidays, "特"}, {totals.SubstituteHolidays, "代"}}));
    ShowTotalColumns(row, totals);
}

bool TFormTimeCardListByEmployee::ImportTimeCards() {
    // The import is given the 1st of the shown month and the selected row's date, which is empty
    // when a header row is selected.
    return ImportForEmployeeList(FEmployeeID, EncodeDate(FYear, FMonth, 1), GetSelectedDate());
}
