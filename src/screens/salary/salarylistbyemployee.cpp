#include "screens/salary/salarylistbyemployee.h"

#include <QTimer>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "controls/toolbar.h"
#include "screens/salary/salaryactions.h"
#include "store/appdata.h"

TFormSalaryListByEmployee::TFormSalaryListByEmployee(QWidget* parent) : TFormSalaryList(parent) {
    FYear = BusinessYearOf(Today());
    FGrid->SetRowSelect(false);
    FGrid->SetShowSelectedCol(true);
    FGrid->OnGetCellParam = [this](TExGrid*, int c, int r, TCellParam& p) { GetCellParam(c, r, p); };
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
    FYearSelector->OnChange = [this](int year, int) { Guarded([this, year] { ChangeYear(year); }); };
    FYearSelector->resize(160, TVTToolBar::kHeight);
    FToolBar->Insert(0, FYearSelector);
    FToolBar->setVisible(true);
}

void TFormSalaryListByEmployee::SetYear(int AValue) {
    FYear = AValue;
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
    // The code tells employees of the same name apart.
    const QString code = Q(FEmployee.Code).trimmed();
    return QString("%1年度 賃金台帳 %2%3").arg(FYear).arg(code.isEmpty() ? QString() : code + " ", Q(FEmployee.Name)) +
           SexSuffix(FEmployee);
}

TDateTime TFormSalaryListByEmployee::MonthOfCol(int ACol) const {
    if (ACol < FirstMonthCol || ACol >= TotalCol) return TDateTime();
    return TDateTime::FromDays(FGrid->Objects(ACol, 0).toInt());
}

int TFormSalaryListByEmployee::RowOf(const QString& ACaption) const {
    for (int r = 1; r < FGrid->RowCount(); ++r)
        if (FGrid->Cells(1, r) == ACaption) return r;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Loading

void TFormSalaryListByEmployee::LoadRows() {
    TAppData& data = SalaryData();
    FSalaries.clear();
    FEmployee = TEmployee();
    data.LoadEmployee(FEmployeeID, FEmployee);
    LoadSalaryItems();
    SetTitleWithImage(GetPrintTitle(), "SUB_EMPLOYEE");
    const TDateTime first = EncodeDate(FYear, std::clamp(ActiveCalcSetting().BeginningOfPeriod, 1, 12), 1);
    std::vector<TSalary*> byMonth(MonthCount, nullptr);
    for (int i = 0; i < MonthCount; ++i) {
        const TDateTime month = IncMonth(first, i);
        if (auto salary = LoadScoredSalary(data, FEmployeeID, YearOf(month), MonthOf(month))) {
            byMonth[size_t(i)] = salary.get();
            FSalaries.push_back(std::move(salary));
        }
    }
    BuildItems(false);
    BuildRows();
    for (int i = 0; i < MonthCount; ++i) {
        const int col = FirstMonthCol + i;
        const TDateTime month = IncMonth(first, i);
        const bool newYear = i == 0 || YearOf(month) != YearOf(IncMonth(month, -1));
        FGrid->SetCells(col, 0,
                        (newYear ? QString("%1年").arg(YearOf(month)) : QString()) + "\r\n" +
                            QString("%1月").arg(MonthOf(month)));
        FGrid->SetObjects(col, 0, month.DayNumber());
        SetRowRecord(1, byMonth[size_t(i)], col);
        FillColumn(col);
    }
    FillTotals();
    FGrid->SetRowHeights(FOverMinimumRow, AnyOverMinimum() ? FGrid->DefaultRowHeight() : 0);
    const std::pair<int, int> shown{FEmployeeID, FYear};
    if (shown != FShown || FGrid->Col() < FirstMonthCol || FGrid->Col() >= TotalCol) {
        FShown = shown;
        // Another employee or year: the month of today's salary when it lies in the year, else the first month.
        int year = 0, month = 0;
        SalaryMonthOf(Today(), year, month);
        int col = FirstMonthCol;
        for (int c = FirstMonthCol; c < TotalCol; ++c)
            if (YearOf(MonthOfCol(c)) == year && MonthOf(MonthOfCol(c)) == month) col = c;
        FGrid->SetCell(col, 1);
        // Into view once the grid has its size in the work area.
        QTimer::singleShot(0, FGrid, [grid = FGrid, col] {
            static_cast<QAbstractItemView*>(grid)->scrollTo(grid->Model()->index(1, col));
        });
    }
}

void TFormSalaryListByEmployee::BuildRows() {
    TExGrid* g = FGrid;
    g->SetColCount(TotalCol + 1);
    g->SetRowCount(1 + int(FItems.size()));
    g->Model()->ClearRows(0);
    g->SetFixedCols(2);
    g->SetFixedRows(1);
    g->SetDefaultColWidth(92);
    g->SetDefaultRowHeight(28);
    g->SetColWidths(0, 28);
    g->SetColWidths(1, 140);
    g->SetRowHeights(0, 44);
    g->SetCells(TotalCol, 0, "合計");
    TLedgerGroup group = lgNone;
    int groupRow = 0;
    for (int i = 0; i < int(FItems.size()); ++i) {
        const TLedgerItem& item = FItems[size_t(i)];
        const int row = 1 + i;
        g->SetCells(1, row, item.Caption);
        g->SetObjects(1, row, item.Marker);
        g->SetObjects(0, row, int(item.Group));
        if (item.Group != group) {
            group = item.Group;
            groupRow = row;
            if (group == lgPayments) FSupplyStartRow = row;
            if (group == lgDeductions) FDeductionStartRow = row;
        }
        // The group's caption, one character a row from its first row.
        const QString caption = LedgerGroupCaption(group);
        if (row - groupRow < caption.size()) g->SetCells(0, row, caption.mid(row - groupRow, 1));
        if (item.OverMinimum) FOverMinimumRow = row;
    }
}

void TFormSalaryListByEmployee::FillColumn(int ACol) {
    const TSalary* salary = RowRecord<TSalary>(1, ACol);
    for (int i = 0; i < int(FItems.size()); ++i)
        FGrid->SetCells(ACol, 1 + i, salary ? LedgerText(FItems[size_t(i)], *salary) : QString());
}

void TFormSalaryListByEmployee::FillTotals() {
    FTotals.assign(FItems.size(), std::nullopt);
    for (int i = 0; i < int(FItems.size()); ++i) {
        const TLedgerItem& item = FItems[size_t(i)];
        QString text;
        if (item.LastValue) {
            // A balance: the year's last month, not a sum.
            text = FGrid->Cells(TotalCol - 1, 1 + i);
            if (const TSalary* last = RowRecord<TSalary>(1, TotalCol - 1); last && item.Value)
                FTotals[size_t(i)] = item.Value(*last);
        } else if (item.Value && item.Kind != lvStatus && item.Kind != lvPeriod) {
            double sum = 0;
            bool any = false;
            for (int col = FirstMonthCol; col < TotalCol; ++col)
                if (const TSalary* salary = RowRecord<TSalary>(1, col))
                    if (const auto value = item.Value(*salary)) {
                        sum += *value;
                        any = true;
                    }
            if (any) {
                text = LedgerNumberText(item, sum);
                FTotals[size_t(i)] = sum;
            }
        }
        FGrid->SetCells(TotalCol, 1 + i, text);
    }
}

QString TFormSalaryListByEmployee::CsvText(int ACol, int ARow, const QString& AShown) const {
    const int index = ARow - 1;
    if (index < 0 || index >= int(FItems.size())) return AShown;
    const TLedgerItem& item = FItems[size_t(index)];
    if (ACol == 1) return LedgerCsvCaption(item);
    if (ACol == TotalCol)
        return index < int(FTotals.size()) && FTotals[size_t(index)] ? LedgerCsvNumber(item, *FTotals[size_t(index)])
                                                                      : QString();
    const TSalary* salary = ACol >= FirstMonthCol && ACol < TotalCol ? RowRecord<TSalary>(1, ACol) : nullptr;
    return salary ? LedgerCsvText(item, *salary) : QString();
}

void TFormSalaryListByEmployee::ShowSalary(TSalary* ASalary) {
    for (int col = FirstMonthCol; col < TotalCol; ++col) {
        const TDateTime month = MonthOfCol(col);
        if (YearOf(month) != ASalary->Year || MonthOf(month) != ASalary->Month) continue;
        SetRowRecord(1, ASalary, col);
        FillColumn(col);
    }
    FillTotals();
    FGrid->SetRowHeights(FOverMinimumRow, AnyOverMinimum() ? FGrid->DefaultRowHeight() : 0);
    PopupToolPopup();
}

// ---------------------------------------------------------------------------------------------
// Looks

void TFormSalaryListByEmployee::GetCellParam(int ACol, int ARow, TCellParam& p) const {
    const TKestDriverStyle* st = KestDriverStyle();
    const int itemIndex = ARow - 1;
    const bool totalLine = itemIndex >= 0 && itemIndex < int(FItems.size()) && FItems[size_t(itemIndex)].TotalLine;
    const TSalary* salary = ACol >= FirstMonthCol && ACol < TotalCol ? RowRecord<TSalary>(1, ACol) : nullptr;
    if (ARow == 0 || ACol == 0) {
        p.Alignment = Qt::AlignHCenter;
        if (FPrintLook) {
            p.BackColor = QColor();
            p.TextColor = Qt::black;
        } else {
            p.BackColor = ARow == 0 && ACol == FGrid->Col() ? Lighten(DarkColor()) : DarkColor();
            p.TextColor = Qt::white;
        }
        // A group's caption reads as one cell down its rows.
        if (ACol == 0 && ARow > 1 && FGrid->Objects(0, ARow) == FGrid->Objects(0, ARow - 1)) p.ExpandRect({edTop});
        return;
    }
    if (ACol == 1) {
        p.BackColor = FPrintLook ? QColor() : totalLine ? QColor(LightColor().rgb() | 0x161616) : LightColor();
        p.TextColor = Qt::black;
        p.Alignment = totalLine ? Qt::AlignRight : Qt::AlignLeft;
        return;
    }
    p.Alignment = ARow == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    if (ARow == 1 && salary && salary->Status != dsEditing) p.ImageIndex = iiLocked;
    if (p.IsSelected) return;
    // The selected month's column is tinted, so that its texts keep their colours.
    const bool inSelectedColumn = p.IsSelectedCol && p.BackColor == FGrid->SelectedColor();
    const QColor selected = FGrid->SelectedColor();
    if (inSelectedColumn)
        p.BackColor =
            QColor((selected.red() + 3 * 255) / 4, (selected.green() + 3 * 255) / 4, (selected.blue() + 3 * 255) / 4);
    else if (totalLine)
        p.BackColor = QColor(234, 234, 234);
    if (st && salary && salary->Status != dsEditing) p.TextColor = ToQColor(st->FStoredDataTextColor);
}
