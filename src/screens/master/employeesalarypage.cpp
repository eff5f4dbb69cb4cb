// The pay page of the employee editor: salary type and amounts, the assigned salary items and the hourly-rate
// summary.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "controls/exgrid.h"
#include "domain/calcsetting.h"
#include "domain/numfmt.h"
#include "screens/master/employeeeditor.h"
#include "screens/master/hourlyrate.h"
#include "screens/master/masterinputs.h"

namespace {

// Payment and deduction lines a salary has room for.
constexpr int MaxSalaryLines = 20;
// Rows of the hourly-rate summary: UpdateCalcGrid fills exactly this many label and value pairs,
// and CreateCalcGroup sizes the grid to them.
constexpr int CalcRows = 9;

// Lays out an input, its unit label and, when one is given, a note in one row, e.g. the overtime
// box with 円 and its note on 0.
QWidget* WithUnit(QWidget* parent, QWidget* box, const QString& unit, const QString& note = {}) {
    QList<QWidget*> parts{box, NewLabel(parent, unit)};
    if (!note.isEmpty()) parts << NewLabel(parent, note, "Label3");
    return NewRow(parent, parts);
}

// Formats minutes as hours and two-digit minutes, e.g. 10000 gives "166:40"; zero or less shows
// "00:00".
QString MinutesText(int minutes) {
    if (minutes <= 0) return "00:00";
    return QString("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QChar('0'));
}

} // namespace

// Builds the pay page: the salary type and amount row, the tax and dependents boxes, the salary
// item grid in the stretching row 6, and the hourly-rate group to the right. Each of the five
// number boxes reaches EBoxPriceChange on every text change.
QWidget* TEmployeeEditor::CreateSalaryPage() {
    auto* page = new QWidget;
    page->setObjectName("SheetSalary");
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(16, 12, 12, 7);
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(7);

    ComboBaseSalaryType = new QComboBox(page);
    ComboBaseSalaryType->setObjectName("ComboBaseSalaryType");
    // One item per type from bstBase to bstPart, each carrying its type as data.
    for (int t = bstBase; t <= bstPart; ++t)
        ComboBaseSalaryType->addItem(Q(BaseSalaryTypeText(t)), t);
    EBoxPrice = NewNumberBox(page, "EBoxPrice");
    LabelWarning = NewLabel(page, {}, "LabelWarning");
    LabelWarning->setStyleSheet("color: #D00000;");
    QWidget* typeRow = NewRow(page, {ComboBaseSalaryType, EBoxPrice, NewLabel(page, "円"), LabelWarning});

    EBoxOverMinimum = NewNumberBox(page, "EBoxOverMinimum");
    EBoxResidentTax = NewNumberBox(page, "EBoxResidentTax");
    EBoxResidentTaxForAdjust = NewNumberBox(page, "EBoxResidentTaxForAdjust");
    EBoxDependents = NewNumberBox(page, "EBoxDependents", 60);
    CBoxHasSpouse = new QCheckBox("配偶者", page);
    CBoxHasSpouse->setObjectName("CBoxHasSpouse");
    CBoxEnabledEmploymentInsurance = new QCheckBox("雇用保険", page);
    CBoxEnabledEmploymentInsurance->setObjectName("CBoxEnabledEmploymentInsurance");

    AddFormRow(form, 0, "基本給", typeRow);
    LabelOverMinimum = AddFormRow(form, 1, "固定残業", WithUnit(page, EBoxOverMinimum, "円", "(0の時は使用しない)"));
    LabelOverMinimum->setObjectName("LabelOverMinimum");
    AddFormRow(form, 2, "住民税月額", WithUnit(page, EBoxResidentTax, "円"));
    AddFormRow(form, 3, "住民税調整月", WithUnit(page, EBoxResidentTaxForAdjust, "円"));
    AddFormRow(form, 4, "扶養家族数", WithUnit(page, EBoxDependents, "人"));
    QWidget* checks = NewRow(page, {CBoxHasSpouse, CBoxEnabledEmploymentInsurance}, 16);
    form->addWidget(checks, 5, 1);
    LabelSalaryItem = new QLabel("給与項目", page);
    LabelSalaryItem->setObjectName("LabelSalaryItem");
    form->addWidget(LabelSalaryItem, 6, 0, Qt::AlignLeft | Qt::AlignTop);
    CreateSalaryItemGrid(page);
    form->addWidget(FSalaryItemGrid, 6, 1);
    form->setRowStretch(6, 1);
    outer->addLayout(form, 1);
    CreateCalcGroup(page);
    outer->addWidget(GroupCalc, 0, Qt::AlignTop);

    // activated fires only on the user's choice, so setting the combo from code does not overwrite
    // the amount box.
    connect(ComboBaseSalaryType, &QComboBox::activated, this, [this] { ComboBaseSalaryTypeChange(); });
    for (QLineEdit* box : {EBoxPrice, EBoxResidentTax, EBoxResidentTaxForAdjust, EBoxDependents, EBoxOverMinimum})
        connect(box, &QLineEdit::textChanged, this, [this] { EBoxPriceChange(); });
    return page;
}

void TEmployeeEditor::CreateSalaryItemGrid(QWidget* parent) {
    TExGrid* g = FSalaryItemGrid = new TExGrid(parent);
    g->setObjectName("FSalaryItemGrid");
    g->SetColCount(4);
    // At least the header and one body row, as FillSalaryItems also keeps.
    g->SetRowCount(2);
    g->SetFixedRows(1);
    g->SetFixedCols(0);
    g->SetDefaultRowHeight(26);
    const int widths[] = {28, 140, 44, 90};
    const char* headers[] = {"", "名称", "種別", "金額"};
    for (int c = 0; c < 4; ++c) {
        g->SetColWidths(c, widths[c]);
        g->SetCells(c, 0, headers[c]);
    }
    g->SetReadOnly(false);
    g->SetHideSelection(true); // the current cell shows while the grid has the focus
    g->setTabKeyNavigation(false);
    g->setMinimumWidth(g->TotalGridWidth() + 24);
    // Only the tick column and the amount of a non-commission item can be edited; a commission
    // item shows fixed text in place of an amount.
    g->OnGetCellParam = [this](TExGrid*, int col, int row, TCellParam& p) {
        if (row == 0) {
            p.Alignment = Qt::AlignHCenter;
            return;
        }
        const TSalaryItem* item = RowItem(row);
        p.AllowEdit = false;
        if (!item) return;
        if (col == 0) {
            p.DrawStyle = cdsCheck;
            p.CheckStyle = ccsText;
            // The tick column shows ○ when checked and nothing otherwise; RowAssigned reads the
            // cell through IsCheckedText.
            p.CheckValues = {QString(), QStringLiteral("○")};
            p.Alignment = Qt::AlignHCenter;
            p.AllowEdit = true;
        } else if (col == 2) {
            p.Alignment = Qt::AlignHCenter;
        } else if (col == 3 && item->IsCommission) {
            p.Text = "歩合計算";
            p.Alignment = Qt::AlignHCenter;
        } else if (col == 3) {
            p.Alignment = Qt::AlignRight;
            p.AllowEdit = true;
            p.AllowKeyType = aktInteger;
            p.ImeMode = imDisable;
        }
    };
    // Only edits of the tick and amount columns react. FRefreshing covers the filling of the grid,
    // and FSyncingRow covers the writes SalaryItemCellChanged makes itself, which would otherwise
    // re-enter it.
    connect(g->Model(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from) {
        if (FRefreshing || FSyncingRow || (from.column() != 0 && from.column() != 3)) return;
        SalaryItemCellChanged(from.column(), from.row());
        UpdateCalcGrid();
    });
    // The editor watches the grid's keys for Space; see eventFilter.
    g->installEventFilter(this);
}

void TEmployeeEditor::CreateCalcGroup(QWidget* parent) {
    GroupCalc = new QGroupBox("時給計算", parent);
    GroupCalc->setObjectName("GroupCalc");
    auto* layout = new QVBoxLayout(GroupCalc);
    layout->setContentsMargins(8, 16, 8, 8);
    ComboYear = new QComboBox(GroupCalc);
    ComboYear->setObjectName("ComboYear");
    FCalcGrid = new TExGrid(GroupCalc);
    FCalcGrid->setObjectName("FCalcGrid");
    FCalcGrid->SetColCount(3);
    FCalcGrid->SetRowCount(CalcRows);
    FCalcGrid->SetFixedRows(0);
    FCalcGrid->SetFixedCols(2);
    FCalcGrid->SetDefaultRowHeight(24);
    FCalcGrid->SetColWidths(0, -1);
    FCalcGrid->SetColWidths(1, 136);
    FCalcGrid->SetColWidths(2, 98);
    FCalcGrid->SetReadOnly(true);
    FCalcGrid->SetHideSelection(true);
    FCalcGrid->setFrameShape(QFrame::NoFrame);
    FCalcGrid->setFocusPolicy(Qt::NoFocus);
    FCalcGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FCalcGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The summary grid is fixed to its columns and CalcRows rows, without scroll bars, so all
    // lines show at once.
    FCalcGrid->setFixedSize(FCalcGrid->TotalGridWidth(), FCalcGrid->TotalGridHeight());
    FCalcGrid->OnGetCellParam = [](TExGrid*, int col, int, TCellParam& p) {
        if (col == 2) p.Alignment = Qt::AlignRight;
    };
    LabelDefault = new QLabel("※法定標準単価\r\n　週40時間÷週7日×年日数÷12ヶ月で算出", GroupCalc);
    LabelDefault->setObjectName("LabelDefault");
    layout->addWidget(ComboYear, 0, Qt::AlignLeft);
    layout->addWidget(FCalcGrid);
    layout->addWidget(LabelDefault);
    // A year change made while the editor fills its inputs is ignored.
    connect(ComboYear, &QComboBox::currentIndexChanged, this, [this] {
        if (!FRefreshing) ComboYearChange();
    });
}

// ---------------------------------------------------------------------------------------------
// Salary items

void TEmployeeEditor::FillSalaryItems() {
    // Deleted items are dropped after loading, so no row offers them; row i+1 then holds item i.
    if (TAppData* data = AppData()) data->LoadSalaryItems(FSalaryItems, false);
    std::erase_if(FSalaryItems, [](const auto& item) { return item->Deleted; });
    TExGrid* g = FSalaryItemGrid;
    // At least two rows even with no items, so the fixed header row stays above a body row.
    g->SetRowCount(std::max<int>(int(FSalaryItems.size()) + 1, 2));
    g->Model()->ClearRows(1);
    for (size_t i = 0; i < FSalaryItems.size(); ++i) {
        const TSalaryItem& item = *FSalaryItems[i];
        const int row = int(i) + 1;
        // The item is kept as the row's object, which RowItem reads back.
        g->SetObjectPtr(0, row, &item);
        g->SetCells(0, row, "0");
        g->SetCells(1, row, Q(item.Name) + (item.IncludePerHour ? "(+)" : ""));
        g->SetCells(2, row, Q(SalaryItemKindText(item.Kind)));
        g->SetCells(3, row, QString()); // unassigned: no amount (ticking the row brings the item's own)
    }
    g->SetCell(1, 1);
}

void TEmployeeEditor::ShowSalaryItemsOf(const TEmployee& e) {
    for (int row = 1; row < FSalaryItemGrid->RowCount(); ++row) {
        const TSalaryItem* item = RowItem(row);
        if (!item) continue;
        // An item the employee has is found by identifier among the employee's own salary items,
        // and its price, not the master item's, is shown.
        const TSalaryItem* own = FindByID(e.SalaryItems, item->ID);
        FSalaryItemGrid->SetCells(0, row, own ? "1" : "0");
        // What the grid shows is what is saved: an unassigned row shows no amount (the item's own amount comes
        // when the row is ticked).
        FSalaryItemGrid->SetCells(3, row, own ? DigitsText(own->Price) : QString());
    }
}

// Keeps the tick and the amount of a row consistent after either is edited. Typing 5000 into an
// unticked row ticks it; ticking a row with an empty amount fills the item's own price when that
// price is not 0; unticking clears the amount. Commission items are left alone, as their amount
// cell is fixed text.
void TEmployeeEditor::SalaryItemCellChanged(int col, int row) {
    const TSalaryItem* item = RowItem(row);
    if (!item || item->IsCommission) return;
    // The writes below raise dataChanged again; this flag makes the grid's handler ignore them.
    FSyncingRow = true;
    const QString amount = FSalaryItemGrid->Cells(3, row).trimmed();
    long long value = 0;
    // A text such as "abc" has number false, so it still ticks the row and CheckSalaryItems
    // refuses it on saving.
    const bool number = ReadWholeNumber(amount, value);
    if (col == 3) {
        // A typed amount other than 0 assigns the row at once; a text that is no amount assigns it too, so
        // that the check on saving refuses it instead of dropping it.
        if (!amount.isEmpty() && (!number || value != 0) && !RowAssigned(row)) FSalaryItemGrid->SetCells(0, row, "1");
    } else if (RowAssigned(row)) {
        if (amount.isEmpty() && item->Price != 0) FSalaryItemGrid->SetCells(3, row, DigitsText(item->Price));
    } else if (!amount.isEmpty()) {
        // Unticking a row takes its amount away, visibly.
        FSalaryItemGrid->SetCells(3, row, QString());
    }
    FSyncingRow = false;
}

const TSalaryItem* TEmployeeEditor::RowItem(int row) const {
    // Row 0 is the header and rows past the grid give null, so callers may pass the current row
    // unchecked.
    if (row < 1 || row >= FSalaryItemGrid->RowCount()) return nullptr;
    return FSalaryItemGrid->ObjectPtr<const TSalaryItem>(0, row);
}

bool TEmployeeEditor::RowAssigned(int row) const {
    return RowItem(row) && TCellParam::IsCheckedText(FSalaryItemGrid->Cells(0, row));
}

long long TEmployeeEditor::RowAmount(int row) const {
    long long value = 0;
    // An empty or unreadable amount counts as 0.
    return ReadWholeNumber(FSalaryItemGrid->Cells(3, row), value) ? value : 0;
}

void TEmployeeEditor::ToggleSalaryItem(int row) {
    // A disabled grid ignores the key, as it would a click.
    if (!RowItem(row) || !FSalaryItemGrid->isEnabled()) return;
    FSalaryItemGrid->SetCells(0, row, RowAssigned(row) ? "0" : "1");
}

void TEmployeeEditor::CheckSalaryItems() const {
    // Payment lines start at 3, or 4 when a fixed-overtime amount is entered; each assigned
    // payment item adds 1, a commission payment 2, and each deduction item 1 to its own count.
    // E.g. overtime 30000 with 17 ordinary payment items gives 21, over the limit of 20.
    int payments = NumberIn(EBoxOverMinimum) > 0 ? 4 : 3;
    int deductions = 0;
    for (int row = 1; row < FSalaryItemGrid->RowCount(); ++row) {
        if (!RowItem(row)) continue;
        const TSalaryItem& item = *RowItem(row);
        const QString amount = FSalaryItemGrid->Cells(3, row).trimmed();
        long long value = 0;
        // Commission rows are not checked, their cell being text; an empty amount is allowed and
        // leaves value 0.
        if (!item.IsCommission && !amount.isEmpty() &&
            (!ReadWholeNumber(amount, value) || value < 0 || value > MaxAmount))
            throw std::runtime_error("「" + item.Name + "」の金額には0から99,999,999までの整数を入力してください");
        // An amount is never dropped without a word: a row that shows one must be assigned.
        if (!RowAssigned(row)) {
            // value stays 0 for an empty amount, so an unticked empty row passes; an unreadable
            // amount has already thrown above.
            if (!item.IsCommission && value != 0)
                throw std::runtime_error("「" + item.Name + "」に金額がありますが、選択されていません");
            continue;
        }
        if (item.Kind == sikDeduction)
            ++deductions;
        else
            payments += item.IsCommission ? 2 : 1;
    }
    // The counts are checked after the loop, so a bad amount in any row is reported before a
    // count.
    if (payments > MaxSalaryLines) throw std::runtime_error("選択された支給項目が多すぎます");
    if (deductions > MaxSalaryLines) throw std::runtime_error("選択された控除項目が多すぎます");
}

void TEmployeeEditor::ApplySalaryItems(TEmployee& e) const {
    // The employee's items are replaced wholly by the ticked rows, each a copy of the master item
    // with the grid's amount as its price; an empty amount saves as 0.
    e.SalaryItems.clear();
    for (int row = 1; row < FSalaryItemGrid->RowCount(); ++row) {
        if (!RowAssigned(row)) continue;
        auto item = std::make_unique<TSalaryItem>();
        item->Assign(*RowItem(row));
        item->Price = double(RowAmount(row));
        e.SalaryItems.push_back(std::move(item));
    }
}

// Space toggles the assignment of the current row, as a click on its first cell does.
bool TEmployeeEditor::eventFilter(QObject* watched, QEvent* event) {
    // (While an amount is typed the cell's editor has the keys, not the grid.)
    if (watched == FSalaryItemGrid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        // Returning true keeps Space from reaching the grid's own handling.
        ToggleSalaryItem(FSalaryItemGrid->Row());
        return true;
    }
    return TCustomEditor::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Salary type and the hourly-rate summary

void TEmployeeEditor::ComboBaseSalaryTypeChange() {
    if (FEmployee) {
        // The amount box is refilled from the employee's stored amount for the chosen type: daily
        // salary, hourly pay or base salary.
        const int type = ComboBaseSalaryType->currentIndex();
        const int amount = type == bstDaily  ? FEmployee->DailySalary
                           : type == bstPart ? FEmployee->PerHour
                                             : FEmployee->BaseSalary;
        EBoxPrice->setText(DigitsText(amount));
    }
    UpdateCalcGrid();
}

// Offers last year, this year and next year, with this year (index 1) selected.
void TEmployeeEditor::FillYears() {
    ComboYear->clear();
    const int year = YearOf(Today());
    for (int y = year - 1; y <= year + 1; ++y)
        ComboYear->addItem(QString::number(y) + "年", y);
    ComboYear->setCurrentIndex(1);
}

void TEmployeeEditor::UpdateCalcGrid() {
    // Nothing is recomputed while the editor fills its inputs or before the summary grid exists.
    if (FRefreshing || !FCalcGrid) return;
    FCalcGrid->Model()->ClearRows(0);
    TAppData* data = AppData();
    // The grid is already cleared here, so an empty year combo or a missing data store leaves it
    // blank instead of stale.
    if (ComboYear->currentIndex() < 0 || !data) return;
    const TCalcSetting& setting = ActiveCalcSetting();
    THourlyRateInput in;
    // The year starts at the calc setting's first period of the chosen year and runs twelve
    // months, e.g. a start on 21 January 2024 ends on 20 January 2025.
    in.Start = setting.PeriodOfMonth(ComboYear->currentData().toInt(), setting.BeginningOfPeriod).Start;
    in.End = IncMonth(in.Start, 12).AddDays(-1);
    int legal = 0, scheduled = 0;
    data->GetBusinessDays(in.Start, in.End, in.WorkDays, legal, scheduled, in.ScheduledMinutes);
    // Hours typed with decimals become rounded minutes, e.g. 7.5 gives 450.
    in.TypedDailyMinutes = int(std::nearbyint(NumberIn(EBoxRegularMinutes) * 60));
    in.SettingDailyMinutes = setting.RegularMinutes;
    // An empty combo (index -1) counts as the first type.
    in.SalaryType = TBaseSalaryType(std::max(0, ComboBaseSalaryType->currentIndex()));
    in.Amount = (long long)NumberIn(EBoxPrice);
    for (int row = 1; row < FSalaryItemGrid->RowCount(); ++row)
        if (RowAssigned(row) && RowItem(row)->IncludePerHour) in.Additions += RowAmount(row);
    const THourlyRate r = CalcHourlyRate(in);
    const QString rows[CalcRows][2] = {
        {"開始日", Q(FormatDateTime("yyyy/MM/dd", in.Start))},
        {"終了日", Q(FormatDateTime("yyyy/MM/dd", in.End))},
        {"日数", QString("%1日").arg(r.Days)},
        {"労働日数", QString("%1日").arg(r.WorkDays)},
        {"月平均所定労働時間", MinutesText(r.MonthlyMinutes)},
        {MonthlyAmountCaption(in.SalaryType), Q(FormatFloat(",0", double(r.MonthlyAmount)))},
        {"追加支給額(+)", Q(FormatFloat(",0", double(r.Additions)))},
        {"時間単価", r.UnitRate ? Q(FormatFloat(",0", double(*r.UnitRate))) : QString("-")},
        {"法定標準単価(※)", Q(FormatFloat(",0", double(r.StandardRate)))},
    };
    for (int i = 0; i < CalcRows; ++i) {
        FCalcGrid->SetCells(1, i, rows[i][0]);
        FCalcGrid->SetCells(2, i, rows[i][1]);
    }
}
