#include "screens/salary/salarylistbymonth.h"

#include <QAction>
#include <QApplication>
#include <algorithm>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "domain/taxeditions.h"
#include "screens/salary/salaryactions.h"
#include "store/appdata.h"

TFormSalaryListByMonth::TFormSalaryListByMonth(QWidget* parent) : TFormSalaryList(parent) {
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

namespace {
struct TBusyCursor {
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TSalaryPrintParam TFormSalaryListByMonth::GetPrintParam() const {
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
        const TBusyCursor busy;
        plan = PlanMonthStatus(data, YearOf(FMonthDate), MonthOf(FMonthDate), AConfirm);
    }
    if (plan.Salaries.empty()) {
        Inform(this, AConfirm ? "この月に確定できる給与はありません。" : "この月に確定を取り消せる給与はありません。");
        return;
    }
    if (!Ask(this, Q(MonthStatusQuestion(plan)))) return;
    int changed = 0;
    {
        const TBusyCursor busy;
        changed = ApplyMonthStatus(data, plan);
    }
    RefreshData();
    DoDataChange();
    Inform(this, AConfirm ? QString("%1件の給与を確定しました。").arg(changed)
                          : QString("%1件の給与の確定を取り消しました。").arg(changed));
}

QString TFormSalaryListByMonth::GetPrintTitle() const {
    return Q(FormatDateTime("yyyy年M月度", FMonthDate)) + " 賃金台帳";
}

int TFormSalaryListByMonth::GetSelectedEmployeeID() const {
    const int row = FGrid->Row();
    if (row < HeaderRows || row >= TotalRow()) return 0;
    return FGrid->Objects(0, row).toInt();
}

TDateTime TFormSalaryListByMonth::GetSelectedDate() const {
    return GetSelectedEmployeeID() > 0 ? EncodeDate(YearOf(FMonthDate), MonthOf(FMonthDate), 1) : TDateTime();
}

QString TFormSalaryListByMonth::GetSelectedEmployeeName() const {
    return GetSelectedEmployeeID() > 0 ? FGrid->Cells(NameCol, FGrid->Row()) : QString();
}

int TFormSalaryListByMonth::RowOfEmployee(int AEmployeeID) const {
    for (int r = HeaderRows; r < TotalRow(); ++r)
        if (FGrid->Objects(0, r).toInt() == AEmployeeID) return r;
    return -1;
}

int TFormSalaryListByMonth::ColOf(const QString& ACaption) const {
    for (int c = 0; c < FGrid->ColCount(); ++c)
        if (FGrid->Cells(c, 1) == ACaption) return c;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Loading

void TFormSalaryListByMonth::LoadSalaries() {
    TAppData& data = SalaryData();
    const int year = YearOf(FMonthDate), month = MonthOf(FMonthDate);
    const TLoadKey key{year, month, &data.Setting(), data.ChangeStamp()};
    if (key == FLoaded) return;
    FSalaries.clear();
    FEmployees.clear();
    LoadSalaryItems();
    TSalary monthSalary(0, year, month);
    monthSalary.Setting = &data.Setting();
    data.LoadEmployees(FEmployees, TEmployeeFilter::RecordedIn(data.SalaryPeriod(monthSalary), year, month));
    for (const auto& employee : FEmployees)
        if (auto salary = LoadScoredSalary(data, employee->ID, year, month)) FSalaries.push_back(std::move(salary));
    FLoaded = key;
    ++FLoadCount;
}

void TFormSalaryListByMonth::LoadRows() {
    LoadSalaries();
    BuildItems(true);
    LayOutColumns();
    const int year = YearOf(FMonthDate), month = MonthOf(FMonthDate);
    FGrid->SetRowCount(HeaderRows + int(FEmployees.size()) + 1);
    FGrid->Model()->ClearRows(HeaderRows);
    int row = HeaderRows;
    for (const auto& employee : FEmployees) {
        FGrid->SetCells(0, row, QString::number(iiEmployee));
        FGrid->SetObjects(0, row, employee->ID);
        FGrid->SetCells(CodeCol, row, Q(employee->Code));
        FGrid->SetCells(NameCol, row, Q(employee->Name));
        FGrid->SetCells(SexCol, row, Q(SexText(employee->FSexuality)));
        SetRowRecord(row, FindSalary(employee->ID, year, month), NameCol);
        FillRow(row);
        ++row;
    }
    FGrid->SetCells(NameCol, row, "合計");
    FillTotals();
    const bool anyEditing =
        std::any_of(FSalaries.begin(), FSalaries.end(), [](const auto& s) { return s->Status == dsEditing; });
    SetWarning(anyEditing ? Q(WithholdingTableWarning(SalaryData().Setting(), year)) : QString());
    FGrid->SetColWidths(FOverMinimumCol, AnyOverMinimum() ? FGrid->DefaultColWidth() : 0);
    SortRows();
    RestoreSelection(row - 1);
}

void TFormSalaryListByMonth::LayOutColumns() {
    TExGrid* g = FGrid;
    g->SetColCount(FirstItemCol + int(FItems.size()));
    g->SetRowCount(std::max(g->RowCount(), HeaderRows + 1));
    g->Model()->ClearRows(0);
    g->SetFixedCols(FirstItemCol);
    g->SetFixedRows(HeaderRows);
    g->SetDefaultColWidth(88);
    g->SetDefaultRowHeight(28);
    g->SetColWidths(0, 28);
    g->SetColWidths(CodeCol, 64);
    g->SetColWidths(NameCol, 140);
    g->SetColWidths(SexCol, ShowSex() ? 40 : 0);
    g->SetCells(CodeCol, 1, "コード");
    g->SetCells(NameCol, 1, "従業員名");
    g->SetCells(SexCol, 1, "性別");
    TLedgerGroup group = lgNone;
    for (int i = 0; i < int(FItems.size()); ++i) {
        const TLedgerItem& item = FItems[size_t(i)];
        const int col = ItemCol(i);
        g->SetCells(col, 1, item.Caption);
        g->SetObjects(col, 1, item.Marker);
        g->SetObjects(col, 0, int(item.Group));
        if (item.Group != group) {
            group = item.Group;
            g->SetCells(col, 0, LedgerGroupCaption(group));
            if (group == lgPayments) FSupplyStartCol = col;
            if (group == lgDeductions) FDeductionStartCol = col;
        }
        if (item.OverMinimum) FOverMinimumCol = col;
    }
}

void TFormSalaryListByMonth::FillRow(int ARow) {
    const TSalary* salary = RowRecord<TSalary>(ARow, NameCol);
    for (int i = 0; i < int(FItems.size()); ++i)
        FGrid->SetCells(ItemCol(i), ARow, salary ? LedgerText(FItems[size_t(i)], *salary) : QString());
}

void TFormSalaryListByMonth::FillTotals() {
    const int total = TotalRow();
    FTotals.assign(FItems.size(), std::nullopt);
    for (int i = 0; i < int(FItems.size()); ++i) {
        const TLedgerItem& item = FItems[size_t(i)];
        // The amounts and the hours add up over the employees; the days and the balances do not.
        const bool summed = item.Value && (item.Kind == lvAmount || item.Group == lgHours);
        double sum = 0;
        if (summed) {
            for (int row = HeaderRows; row < total; ++row)
                if (const TSalary* salary = RowRecord<TSalary>(row, NameCol)) sum += item.Value(*salary).value_or(0);
            FTotals[size_t(i)] = sum;
        }
        FGrid->SetCells(ItemCol(i), total, summed ? LedgerNumberText(item, sum) : QString());
    }
}

void TFormSalaryListByMonth::ShowSalary(TSalary* ASalary) {
    const int row = RowOfEmployee(ASalary->EmployeeID);
    if (row < 0) return;
    SetRowRecord(row, ASalary, NameCol);
    FillRow(row);
    FillTotals();
    FGrid->SetColWidths(FOverMinimumCol, AnyOverMinimum() ? FGrid->DefaultColWidth() : 0);
    PopupToolPopup();
}

// ---------------------------------------------------------------------------------------------
// Looks and printed lines

void TFormSalaryListByMonth::GetCellParam(int ACol, int ARow, TCellParam& p) const {
    if (ARow < HeaderRows) {
        p.Alignment = Qt::AlignHCenter;
        if (FPrintLook) {
            p.BackColor = QColor();
            p.TextColor = Qt::black;
        } else {
            p.BackColor = ACol == FGrid->Col() ? Lighten(DarkColor()) : DarkColor();
            p.TextColor = Qt::white;
        }
        // A group's caption runs across its columns; the first columns' captions fill both header rows.
        if (ARow == 0 && ACol > FirstItemCol && p.Text.isEmpty()) p.ExpandRect({edLeft});
        if (ARow == 1 && ACol <= StatusCol) p.ExpandRect({edTop});
        return;
    }
    const bool totalRow = ARow == TotalRow();
    if (ACol == 0) {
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
    const int marker = FGrid->Objects(ACol, 1).toInt();
    if (marker == LedgerTotalSupply || marker == LedgerTotalDeduction || marker == LedgerTotalPayment)
        p.BackColor = FPrintLook ? QColor(234, 234, 234) : QColor(LightColor().rgb() | 0x161616);
    if (stored)
        if (const TKestDriverStyle* st = KestDriverStyle()) p.TextColor = ToQColor(st->FStoredDataTextColor);
}

TGridLineRules TFormSalaryListByMonth::PrintLines() const {
    // The lines inside a group's caption start below it; the first columns' captions fill both header rows.
    TGridLineRules rules;
    for (int i = 1; i < int(FItems.size()); ++i)
        if (FItems[size_t(i)].Group == FItems[size_t(i - 1)].Group) rules.VerticalFromRow[ItemCol(i)] = 1;
    rules.HeaderUnderlines[0] = {{FirstItemCol + 1, FGrid->ColCount() - 1}};
    return rules;
}

QString TFormSalaryListByMonth::CsvText(int ACol, int ARow, const QString& AShown) const {
    const int index = ACol - FirstItemCol;
    if (index < 0 || index >= int(FItems.size()) || ARow < 1) return AShown;
    const TLedgerItem& item = FItems[size_t(index)];
    if (ARow == 1) return LedgerCsvCaption(item);
    if (ARow == TotalRow())
        return index < int(FTotals.size()) && FTotals[size_t(index)] ? LedgerCsvNumber(item, *FTotals[size_t(index)])
                                                                      : QString();
    const TSalary* salary = RowRecord<TSalary>(ARow, NameCol);
    return salary ? LedgerCsvText(item, *salary) : QString();
}
