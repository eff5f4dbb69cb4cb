/*
 * Lists one day's time cards, one row per employee, with a totals row last. SetDate fixes the day
 * and titles the screen. LoadRows fills each row from the employee, that employee's card of the
 * day or the day's calendar entry, then ShowTotals sums the per-employee totals of the listed
 * employees. FDayMarks is rebuilt during LoadRows, and GetCellParam reads it to colour a driver's
 * name, so the marks match only the rows of the last load.
 */
#include "screens/timecards/timecardlistbydate.h"

#include "app/appglobals.h"
#include "app/qtext.h"
#include "controls/exgrid.h"
#include "screens/compliance/compliancelook.h"
#include "domain/numfmt.h"
#include "screens/link/linkimport.h"

TFormTimeCardListByDate::TFormTimeCardListByDate(QWidget* parent) : TFormTimeCardList(parent) {
    FNameColumn = true;
    EnableHeaderSort(1);
}

void TFormTimeCardListByDate::InitChild() {
    TFormTimeCardList::InitChild();
    SetTitleImage("SUB_DAY");
}

void TFormTimeCardListByDate::SetDate(TDateTime AValue) {
    // Only the day counts, so two times on the same day compare equal, and setting the same day
    // again leaves the title unchanged.
    AValue = AValue.DateOnly();
    if (AValue == FDate) return;
    FDate = AValue;
    // Without app data the title shows no kind.
    ShowTitle(AppData() ? AppData()->LoadCalendarItem(FDate)->BusinessKind : bkNormal);
}

void TFormTimeCardListByDate::ShowTitle(TBusinessKind AKind) {
    QString title = Q(FormatDateTime("M月d日(ddd)", FDate));
    if (AKind != bkNormal) title += " " + Q(BusinessKindText(AKind));
    SetTitleWithImage(title, "SUB_DAY");
}

QString TFormTimeCardListByDate::GetPrintPeriod() const {
    return Q(FormatDateTime("yyyy年M月d日(ddd)", FDate));
}

QString TFormTimeCardListByDate::GetPrintTitle() const {
    return Q(FormatDateTime("yyyy年M月d日(ddd)", FDate)) + " 勤怠一覧";
}

void TFormTimeCardListByDate::BuildColumns() {
    TFormTimeCardList::BuildColumns();
    BuildNameColumns();
    FGrid->SetCells(3, 2, "種別");
    FGrid->SetColWidths(3, 72);
    // The employee and the kind stay in view when the list scrolls right.
    FGrid->SetFixedCols(4);
}

void TFormTimeCardListByDate::LoadRows() {
    TAppData* data = AppData();
    if (!data) return;
    TCalendarItem item(FDate);
    data->LoadCalendarItem(FDate, item);
    // The day's kind may have changed in the calendar since the date was set.
    ShowTitle(item.BusinessKind);
    // Everyone employed on the day, and whoever has a card of it.
    const TEmployeeList employees = LoadEmployeeRows(TEmployeeFilter::RecordedIn({FDate, FDate}, 0, 0));
    data->LoadTimeCards(FDate, FTimeCards);
    // Cards are keyed by employee; if two cards share an employee, the later one in FTimeCards is
    // the one shown.
    std::map<int, TTimeCard*> cards;
    for (const auto& card : FTimeCards)
        cards[card->EmployeeID] = card.get();

    // Only drivers with a card of the day are checked against the driver rules, so a driver
    // without one gets no sign.
    std::vector<int> drivers;
    for (const auto& employee : employees)
        if (employee->IsDriver && cards.count(employee->ID)) drivers.push_back(employee->ID);
    const auto driverDays = data->CheckDriverDaysOf(drivers, FDate, FDate);

    // One row per employee and the totals row last.
    FGrid->SetRowCount(HeaderRows + int(employees.size()) + 1);
    int row = HeaderRows;
    // Cleared before the rows are filled, so a previous day's marks cannot colour the new rows.
    FDayMarks.clear();
    for (const auto& employee : employees) {
        auto found = cards.find(employee->ID);
        TTimeCard* card = found != cards.end() ? found->second : nullptr;
        SetRowTimeCard(row, card);
        // StartEmployeeRow writes the name cell before MarkDriverDay puts its sign in front of it,
        // so this order matters. A card that is not being edited gets "29"; a row without a card,
        // or with one being edited, gets "2".
        StartEmployeeRow(row, *employee, card && card->Status != dsEditing ? "29" : "2");
        if (const auto days = driverDays.find(employee->ID); days != driverDays.end())
            MarkDriverDay(row, employee->ID, days->second);
        // A row without a card takes the calendar's kind for the day.
        const TBusinessKind kind = card ? card->BusinessKind : item.BusinessKind;
        SetKindCell(row, kind);
        if (kind == bkNormal) {
            // Scheduled minutes come from the card, else from the employee when 1 or more, else
            // from the calendar. For example, an employee with 0 and no card, on a day whose
            // calendar gives 480, shows 480. Only business days show the value.
            const int scheduled = card                            ? card->RegularMinutes
                                  : employee->RegularMinutes >= 1 ? employee->RegularMinutes
                                                                  : item.RegularMinutes;
            FGrid->SetCells(13, row, ScheduledText(scheduled));
        }
        ShowTimeCardRow(row);
        ++row;
    }
    // After the loop, row is the totals row's index.
    FGrid->SetCells(2, row, "合計");
    ShowTotals();
    // Rows are sorted only after the totals row is written, and RestoreSelection is given the last
    // employee row.
    SortRows();
    RestoreSelection(row - 1);
}

void TFormTimeCardListByDate::MarkDriverDay(int ARow, int AEmployeeID, const std::vector<TDriverDay>& ADays) {
    QStringList texts;
    TRuleLevel level = rlOK;
    // Levels compare by their order, so the worst finding over all the days sets the mark. Each
    // finding also adds one tooltip line naming its rule and text.
    for (const TDriverDay& day : ADays)
        for (const TDriverFinding& f : day.Findings) {
            level = std::max(level, f.Level);
            texts << Q(DriverRuleText(f.Rule) + ": " + f.Text);
        }
    // If no finding is above rlOK, the row's name, hint and mark are left unchanged.
    if (level == rlOK) return;
    FDayMarks[AEmployeeID] = level;
    FGrid->SetCells(2, ARow, LevelSign(level) + " " + FGrid->Cells(2, ARow));
    FGrid->Model()->SetHint(2, ARow, texts.join("\n"));
}

void TFormTimeCardListByDate::GetCellParam(int ACol, int ARow, TCellParam& AParam) {
    TFormTimeCardList::GetCellParam(ACol, ARow, AParam);
    // Only the name column of data rows is marked, and not while the selection's colours are
    // painted.
    if (ACol != 2 || ARow < HeaderRows || SelectionPainted(AParam)) return;
    // The mark is found by the employee ID kept in the row's object, so colours follow the row
    // after sorting.
    auto mark = FDayMarks.find(FGrid->Objects(FEmployeeCol, ARow).toInt());
    if (mark != FDayMarks.end()) ApplyLevelColors(AParam, mark->second);
}

void TFormTimeCardListByDate::ShowTotals() {
    TAppData* data = AppData();
    if (!data) return;
    const std::map<int, TPeriodTotals> totals = data->LoadPeriodTotalsByEmployee(FDate, FDate);
    const int totalRow = FGrid->RowCount() - 1;
    TPeriodTotals sum;
    // Only IDs read from the grid's rows are summed, so the totals row covers exactly the
    // employees listed, in whatever order they are sorted.
    for (int r = HeaderRows; r < totalRow; ++r)
        if (auto t = totals.find(FGrid->Objects(FEmployeeCol, r).toInt()); t != totals.end()) AddTotals(sum, t->second);
    // Work days are shown with at most one decimal, e.g. 12.5 gives "出12.5" and 12 gives "出12".
    FGrid->SetCells(3, totalRow, Q(FormatFloat("出0.#", sum.WorkDays)));
    ShowTotalColumns(totalRow, sum);
}

bool TFormTimeCardListByDate::ImportTimeCards() {
    return ImportForDateList(FDate, SelectedRowEmployeeID());
}
