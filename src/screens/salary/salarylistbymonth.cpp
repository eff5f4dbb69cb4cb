/*
 * Implements the ledger of one month, with one row per employee below HeaderRows header rows and a
 * totals row at TotalRow. Column 0 holds each row's employee ID, and each row's salary is kept as
 * the record of its NameCol cell. LoadSalaries rereads only when the month, setting or data change
 * stamp differ from the last load. LoadRows rebuilds the whole grid, and ShowSalary refills one
 * row after an edit. The month's bulk confirm and unconfirm actions first plan the change, then
 * ask, then apply it and reload.
 */
#include "screens/salary/salarylistbymonth.h"

#include <QAction>
#include <algorithm>
#include <unordered_map>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "domain/taxeditions.h"
#include "printouts/ledgergrid.h"
#include "store/appdata.h"
#include "workflows/busy.h"
#include "workflows/salaryactions.h"

TFormSalaryListByMonth::TFormSalaryListByMonth(QWidget* parent) : TFormSalaryList(parent) {
    // Starts at today; SetMonthDate strips the time and retitles the screen.
    FMonthDate = Today();
    FGrid->OnGetCellParam = [this](TExGrid*, int c, int r, TCellParam& p) { GetCellParam(c, r, p); };
    EnableHeaderSort(1);
    FActionConfirmMonth = AddListAction("ActionConfirmMonth", "この月の給与をすべて確定",
                                        "この月の編集中の給与をまとめて確定します", iiLocked,
                                        [this] { ActionConfirmMonthExecute(); });
    FActionUnconfirmMonth = AddListAction("ActionUnconfirmMonth", "この月の確定をすべて取消",
                                          "この月の確定済みの給与をまとめて編集中に戻します", iiEditable,
                                          [this] { ActionUnconfirmMonthExecute(); });
}

TFormSalaryListByMonth::~TFormSalaryListByMonth() = default;

void TFormSalaryListByMonth::InitChild() {
    TFormSalaryList::InitChild();
    SetTitleImage("SUB_MONTH");
}

void TFormSalaryListByMonth::SetMonthDate(TDateTime AValue) {
    FMonthDate = AValue.DateOnly();
    SetTitle(Q(FormatDateTime("yyyy年M月", FMonthDate)));
}

TSalaryPrintParam TFormSalaryListByMonth::GetPrintParam() const {
    // The base class takes the month from the selected date, which is null outside employee rows.
    // This override always gives the screen's month instead, so the dialog has a month even from
    // the header or the totals row.
    TSalaryPrintParam param = TFormSalaryList::GetPrintParam();
    param.Year = YearOf(FMonthDate);
    param.Month = MonthOf(FMonthDate);
    return param;
}

void TFormSalaryListByMonth::ActionConfirmMonthExecute() {
    ChangeMonthStatus(true);
}

void TFormSalaryListByMonth::ActionUnconfirmMonthExecute() {
    ChangeMonthStatus(false);
}

void TFormSalaryListByMonth::ChangeMonthStatus(bool AConfirm) {
    TAppData& data = SalaryData();
    TMonthStatusPlan plan;
    {
        const TBusyScope busy;
        plan = PlanMonthStatus(data, YearOf(FMonthDate), MonthOf(FMonthDate), AConfirm);
    }
    // An empty plan ends the action with a message, without asking and without changing anything.
    if (plan.Salaries.empty()) {
        Inform(this, AConfirm ? "この月に確定できる給与はありません。" : "この月に確定を取り消せる給与はありません。");
        return;
    }
    // Declining the question leaves every salary as it was.
    if (!Ask(this, Q(MonthStatusQuestion(plan)))) return;
    int changed = 0;
    {
        const TBusyScope busy;
        changed = ApplyMonthStatus(data, plan);
    }
    RefreshData();
    DoDataChange();
    // Reports the count that ApplyMonthStatus returns, not the size of the plan.
    Inform(this, AConfirm ? QString("%1件の給与を確定しました。").arg(changed)
                          : QString("%1件の給与の確定を取り消しました。").arg(changed));
}

QString TFormSalaryListByMonth::GetPrintTitle() const {
    return MonthLedgerTitle(YearOf(FMonthDate), MonthOf(FMonthDate));
}

int TFormSalaryListByMonth::GetSelectedEmployeeID() const {
    const int row = FGrid->Row();
    // Header rows and the totals row give 0, so the selected date and name come back empty there
    // too.
    if (row < HeaderRows || row >= TotalRow()) return 0;
    return FGrid->Objects(0, row).toInt();
}

TDateTime TFormSalaryListByMonth::GetSelectedDate() const {
    // Gives the first day of the screen's month.
    return GetSelectedEmployeeID() > 0 ? EncodeDate(YearOf(FMonthDate), MonthOf(FMonthDate), 1) : TDateTime();
}

QString TFormSalaryListByMonth::GetSelectedEmployeeName() const {
    return GetSelectedEmployeeID() > 0 ? FGrid->Cells(NameCol, FGrid->Row()) : QString();
}

int TFormSalaryListByMonth::RowOfEmployee(int AEmployeeID) const {
    // Only employee rows are searched; the header and totals rows are skipped.
    for (int r = HeaderRows; r < TotalRow(); ++r)
        if (FGrid->Objects(0, r).toInt() == AEmployeeID) return r;
    return -1;
}

int TFormSalaryListByMonth::ColOf(const QString& ACaption) const {
    // Searches the captions in header row 1 and returns the first matching column.
    for (int c = 0; c < FGrid->ColCount(); ++c)
        if (FGrid->Cells(c, 1) == ACaption) return c;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Loading

void TFormSalaryListByMonth::LoadSalaries() {
    TAppData& data = SalaryData();
    const int year = YearOf(FMonthDate), month = MonthOf(FMonthDate);
    // A reload is skipped while the year, month, setting object and change stamp all match the
    // last load. FLoadCount counts only the loads actually made.
    const TLoadKey key{year, month, &data.Setting(), data.ChangeStamp()};
    if (key == FLoaded) return;
    LoadSalaryItems();
    LoadMonthLedger(data, year, month, FEmployees, FSalaries);
    FLoaded = key;
    ++FLoadCount;
}

void TFormSalaryListByMonth::LoadRows() {
    LoadSalaries();
    BuildItems(true);
    const int year = YearOf(FMonthDate), month = MonthOf(FMonthDate);
    // Each row's salary looked up once by employee, not by a search of the month's salaries for every row.
    std::unordered_map<int, TSalary*> byEmployee;
    for (const auto& s : FSalaries)
        if (s->Year == year && s->Month == month && !s->Deleted) byEmployee.try_emplace(s->EmployeeID, s.get());
    const auto salaryOf = [&](int employeeID) -> TSalary* {
        const auto found = byEmployee.find(employeeID);
        return found != byEmployee.end() ? found->second : nullptr;
    };
    const TMonthLedgerCols cols =
        FillMonthLedger(*FGrid, FItems, FEmployees, salaryOf,
                        [&](int row, const TEmployee& employee) { SetRowRecord(row, salaryOf(employee.ID), NameCol); },
                        &FTotals);
    FSupplyStartCol = cols.SupplyStart;
    FDeductionStartCol = cols.DeductionStart;
    FOverMinimumCol = cols.OverMinimum;
    const bool anyEditing =
        std::any_of(FSalaries.begin(), FSalaries.end(), [](const auto& s) { return s->Status == dsEditing; });
    SetWarning(anyEditing ? Q(WithholdingTableWarning(SalaryData().Setting(), year)) : QString());
    SortRows();
    // Done after sorting, because sorting moves the rows.
    RestoreSelection(TotalRow() - 1);
}

void TFormSalaryListByMonth::FillRow(int ARow) {
    FillMonthLedgerRow(*FGrid, ARow, FItems, RowRecord<TSalary>(ARow, NameCol));
}

void TFormSalaryListByMonth::FillTotals() {
    FTotals = FillMonthLedgerTotals(*FGrid, FItems, [this](int row) { return RowRecord<TSalary>(row, NameCol); });
}

void TFormSalaryListByMonth::ShowSalary(TSalary* ASalary) {
    const int row = RowOfEmployee(ASalary->EmployeeID);
    // An employee who has no row in this month's grid is left out of the refill.
    if (row < 0) return;
    SetRowRecord(row, ASalary, NameCol);
    FillRow(row);
    FillTotals();
    // The fixed overtime column is hidden by giving it zero width when no loaded salary has that
    // allowance.
    FGrid->SetColWidths(FOverMinimumCol, AnyOverMinimum() ? FGrid->DefaultColWidth() : 0);
    PopupToolPopup();
}

// ---------------------------------------------------------------------------------------------
// Looks and printed lines

void TFormSalaryListByMonth::GetCellParam(int ACol, int ARow, TCellParam& p) const {
    if (FPrintLook) {
        MonthLedgerPrintCell(*FGrid, ACol, ARow, RowRecord<TSalary>(ARow, NameCol), p);
        return;
    }
    if (ARow < HeaderRows) {
        p.Alignment = Qt::AlignHCenter;
        p.BackColor = ACol == FGrid->Col() ? Lighten(DarkColor()) : DarkColor();
        p.TextColor = Qt::white;
        // A group's caption runs across its columns; the first columns' captions fill both header rows.
        if (ARow == 0 && ACol > FirstItemCol && p.Text.isEmpty()) p.ExpandRect({edLeft});
        // The captions of the columns up to StatusCol extend from row 1 up into row 0.
        if (ARow == 1 && ACol <= StatusCol) p.ExpandRect({edTop});
        return;
    }
    const bool totalRow = ARow == TotalRow();
    if (ACol == 0) {
        // Column 0 is drawn as an image only.
        p.DrawStyle = cdsImage;
        return;
    }
    const TSalary* salary = RowRecord<TSalary>(ARow, NameCol);
    const bool stored = salary && salary->Status != dsEditing;
    if (ACol == NameCol) {
        p.Alignment = totalRow ? Qt::AlignRight : Qt::AlignLeft;
        return;
    }
    if (ACol == CodeCol || ACol == SexCol) {
        p.Alignment = Qt::AlignHCenter;
        return;
    }
    p.Alignment = ACol == StatusCol ? Qt::AlignHCenter : Qt::AlignRight;
    if (ACol == StatusCol && stored) p.ImageIndex = iiLocked;
    if (p.IsSelected) return;
    // The row-1 objects mark the total columns, which get the lightened colour.
    const int marker = FGrid->Objects(ACol, 1).toInt();
    if (marker == LedgerTotalSupply || marker == LedgerTotalDeduction || marker == LedgerTotalPayment)
        p.BackColor = QColor(LightColor().rgb() | 0x161616);
    // Text of a confirmed salary takes the stored-data colour, but only when a style exists.
    if (stored)
        if (const TKestDriverStyle* st = KestDriverStyle()) p.TextColor = ToQColor(st->FStoredDataTextColor);
}

TGridLineRules TFormSalaryListByMonth::PrintLines() const {
    return MonthLedgerPrintLines(*FGrid, FItems);
}

QString TFormSalaryListByMonth::CsvText(int ACol, int ARow, const QString& AShown) const {
    return MonthLedgerCsvText(*FGrid, FItems, FTotals, ACol, ARow, RowRecord<TSalary>(ARow, NameCol), AShown);
}
