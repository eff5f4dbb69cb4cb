/*
 * Implements one employee's ledger for a business year. Column 0 holds group captions and column 1
 * item captions. Columns 2 to 13 are months, and each month column's row-0 object is the day
 * number of that month's first day. Column 14 holds the totals. Row r shows FItems[r-1], and each
 * month's salary is kept as the record of row 1 in its column. LoadRows reloads the employee, the
 * items and the salaries, then fills the grid and remembers the special rows. ShowSalary refills
 * the one column of an edited salary, and GetCellParam paints either the screen look or the paper
 * look.
 */
#include "screens/salary/salarylistbyemployee.h"

#include <QTimer>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "controls/toolbar.h"
#include "printouts/ledgergrid.h"
#include "store/appdata.h"
#include "workflows/salaryactions.h"

TFormSalaryListByEmployee::TFormSalaryListByEmployee(QWidget* parent) : TFormSalaryList(parent) {
    // Starts at the business year containing today.
    FYear = BusinessYearOf(Today());
    // Cells are selected one at a time instead of whole rows, because each month column is a
    // separate salary.
    FGrid->SetRowSelect(false);
    FGrid->SetShowSelectedCol(true);
    FGrid->OnGetCellParam = [this](TExGrid*, int c, int r, TCellParam& p) { GetCellParam(c, r, p); };
    // A click re-enables the actions for the clicked month.
    FGrid->OnCellClick = [this](TExGrid*, int, int) { PopupToolPopup(); };
}

TFormSalaryListByEmployee::~TFormSalaryListByEmployee() = default;

void TFormSalaryListByEmployee::InitChild() {
    TFormSalaryList::InitChild();
    SetTitleImage("SUB_EMPLOYEE");
}

void TFormSalaryListByEmployee::InitToolBar() {
    FYearSelector = new TPeriodSelector(psYear, FToolBar);
    FYearSelector->setObjectName("FYearSelector");
    FYearSelector->SetCaptionFormat([](int year, int) { return QString("%1年").arg(year); });
    FYearSelector->SetYearMonth(FYear, 1);
    // A change of year reloads at once, inside Guarded.
    FYearSelector->OnChange = [this](int year, int) { Guarded([this, year] { ChangeYear(year); }); };
    FYearSelector->resize(160, TVTToolBar::kHeight);
    FToolBar->Insert(0, FYearSelector);
    FToolBar->setVisible(true);
}

void TFormSalaryListByEmployee::SetYear(int AValue) {
    FYear = AValue;
    // Before InitToolBar the selector does not exist yet; the stored year is given to it when it
    // is created.
    if (FYearSelector) FYearSelector->SetYearMonth(FYear, 1);
}

void TFormSalaryListByEmployee::ChangeYear(int AValue) {
    SetYear(AValue);
    RefreshData();
}

QString TFormSalaryListByEmployee::GetSelectedEmployeeName() const {
    return Q(FEmployee.Name);
}

QString TFormSalaryListByEmployee::GetPrintTitle() const {
    return EmployeeLedgerTitle(FYear, FEmployee);
}

TDateTime TFormSalaryListByEmployee::MonthOfCol(int ACol) const {
    // The caption columns (0 and 1) and the total column (14) return a null date.
    if (ACol < FirstMonthCol || ACol >= TotalCol) return TDateTime();
    return TDateTime::FromDays(FGrid->Objects(ACol, 0).toInt());
}

int TFormSalaryListByEmployee::RowOf(const QString& ACaption) const {
    // Searches column 1 from row 1 down, skipping the header row, and returns the first match.
    for (int r = 1; r < FGrid->RowCount(); ++r)
        if (FGrid->Cells(1, r) == ACaption) return r;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Loading

void TFormSalaryListByEmployee::LoadRows() {
    TAppData& data = SalaryData();
    // Cleared first, so no salary or employee data from the previous load is carried over.
    FSalaries.clear();
    FEmployee = TEmployee();
    data.LoadEmployee(FEmployeeID, FEmployee);
    LoadSalaryItems();
    SetTitleWithImage(GetPrintTitle(), "SUB_EMPLOYEE");
    std::vector<TSalary*> byMonth;
    LoadEmployeeLedger(data, FEmployeeID, FYear, FSalaries, byMonth);
    BuildItems(false);
    const TEmployeeLedgerRows rows =
        FillEmployeeLedger(*FGrid, FItems, FirstLedgerMonth(data.Setting(), FYear), byMonth,
                           [this](int col, TSalary* salary) { SetRowRecord(1, salary, col); }, &FTotals);
    FSupplyStartRow = rows.SupplyStart;
    FDeductionStartRow = rows.DeductionStart;
    FOverMinimumRow = rows.OverMinimum;
    const std::pair<int, int> shown{FEmployeeID, FYear};
    // The cursor moves only for a new employee or year, or when it sits outside the month columns.
    // A reload of the same ledger keeps the user's column.
    if (shown != FShown || FGrid->Col() < FirstMonthCol || FGrid->Col() >= TotalCol) {
        FShown = shown;
        // Another employee or year: the month of today's salary when it lies in the year, else the first month.
        int year = 0, month = 0;
        SalaryMonthOf(Today(), year, month);
        int col = FirstMonthCol;
        // There is no break, so the last matching column wins. If no month matches, the first
        // month column is kept.
        for (int c = FirstMonthCol; c < TotalCol; ++c)
            if (YearOf(MonthOfCol(c)) == year && MonthOf(MonthOfCol(c)) == month) col = c;
        FGrid->SetCell(col, 1);
        // Into view once the grid has its size in the work area.
        QTimer::singleShot(0, FGrid, [grid = FGrid, col] {
            static_cast<QAbstractItemView*>(grid)->scrollTo(grid->Model()->index(1, col));
        });
    }
}

void TFormSalaryListByEmployee::FillColumn(int ACol) {
    FillEmployeeLedgerColumn(*FGrid, ACol, FItems, RowRecord<TSalary>(1, ACol));
}

void TFormSalaryListByEmployee::FillTotals() {
    FTotals = FillEmployeeLedgerTotals(*FGrid, FItems, [this](int col) { return RowRecord<TSalary>(1, col); });
}

QString TFormSalaryListByEmployee::CsvText(int ACol, int ARow, const QString& AShown) const {
    // Caption and total columns pass a null salary.
    const TSalary* salary = ACol >= FirstMonthCol && ACol < TotalCol ? RowRecord<TSalary>(1, ACol) : nullptr;
    return EmployeeLedgerCsvText(FItems, FTotals, ACol, ARow, salary, AShown);
}

void TFormSalaryListByEmployee::ShowSalary(TSalary* ASalary) {
    // Only a column whose month matches the salary is refilled. A salary from another year still
    // refreshes the totals below.
    for (int col = FirstMonthCol; col < TotalCol; ++col) {
        const TDateTime month = MonthOfCol(col);
        if (YearOf(month) != ASalary->Year || MonthOf(month) != ASalary->Month) continue;
        SetRowRecord(1, ASalary, col);
        FillColumn(col);
    }
    FillTotals();
    // The fixed overtime row is hidden by giving it zero height when no loaded salary has that
    // allowance.
    FGrid->SetRowHeights(FOverMinimumRow, AnyOverMinimum() ? FGrid->DefaultRowHeight() : 0);
    // Re-enables the actions. For example, Delete becomes available once a new salary has been
    // saved.
    PopupToolPopup();
}

// ---------------------------------------------------------------------------------------------
// Looks

void TFormSalaryListByEmployee::GetCellParam(int ACol, int ARow, TCellParam& p) const {
    if (FPrintLook) {
        const TSalary* salary = ACol >= FirstMonthCol && ACol < TotalCol ? RowRecord<TSalary>(1, ACol) : nullptr;
        EmployeeLedgerPrintCell(*FGrid, FItems, ACol, ARow, salary, p);
        return;
    }
    const TKestDriverStyle* st = KestDriverStyle();
    // Row 0 is the header, so the item index is one less than the row.
    const int itemIndex = ARow - 1;
    const bool totalLine = itemIndex >= 0 && itemIndex < int(FItems.size()) && FItems[size_t(itemIndex)].TotalLine;
    const TSalary* salary = ACol >= FirstMonthCol && ACol < TotalCol ? RowRecord<TSalary>(1, ACol) : nullptr;
    if (ARow == 0 || ACol == 0) {
        p.Alignment = Qt::AlignHCenter;
        // The header of the selected month column is lightened.
        p.BackColor = ARow == 0 && ACol == FGrid->Col() ? Lighten(DarkColor()) : DarkColor();
        p.TextColor = Qt::white;
        // A group's caption reads as one cell down its rows.
        if (ACol == 0 && ARow > 1 && FGrid->Objects(0, ARow) == FGrid->Objects(0, ARow - 1)) p.ExpandRect({edTop});
        return;
    }
    if (ACol == 1) {
        // ORing with 0x161616 lightens each channel, marking total lines.
        p.BackColor = totalLine ? QColor(LightColor().rgb() | 0x161616) : LightColor();
        p.TextColor = Qt::black;
        p.Alignment = totalLine ? Qt::AlignRight : Qt::AlignLeft;
        return;
    }
    p.Alignment = ARow == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    // Row 1 of a confirmed salary (any status other than editing) shows the lock image.
    if (ARow == 1 && salary && salary->Status != dsEditing) p.ImageIndex = iiLocked;
    // A selected cell keeps the grid's own selection colours.
    if (p.IsSelected) return;
    // The selected month's column is tinted, so that its texts keep their colours.
    const bool inSelectedColumn = p.IsSelectedCol && p.BackColor == FGrid->SelectedColor();
    const QColor selected = FGrid->SelectedColor();
    if (inSelectedColumn)
        p.BackColor =
            QColor((selected.red() + 3 * 255) / 4, (selected.green() + 3 * 255) / 4, (selected.blue() + 3 * 255) / 4);
    else if (totalLine)
        p.BackColor = QColor(234, 234, 234);
    // Text of a confirmed salary takes the style's stored-data colour, but only when a style
    // exists.
    if (st && salary && salary->Status != dsEditing) p.TextColor = ToQColor(st->FStoredDataTextColor);
}
