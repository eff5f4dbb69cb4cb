/*
 * Lists salary items in the master grid through the hooks of TFormMasterList. The base class
 * drives loading, display and editing through these overrides. BuildColumns sets up nine columns.
 * LoadRecords moves the loaded items into the record list, and ShowRow and GetCellParam draw each
 * row from its record. NewRecord, RunEditor and SaveRecord create, edit and persist a record
 * through the shared TSalaryItemEditor. Every record is cast to TSalaryItem, which holds because
 * only LoadRecords and NewRecord create them.
 */
#include "screens/master/salaryitemlist.h"

#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "app/screenregistry.h"
#include "controls/exgrid.h"
#include "screens/master/masterinputs.h"
#include "screens/master/salaryitemeditor.h"
#include "store/appdata.h"

namespace {

// What column 7 says the item's flag means.
QString AppliesText(const TSalaryItem& item) {
    // An item without the flag shows nothing. For a deduction the flag reads as social insurance,
    // for a payment as taxation, matching the editor's caption switch.
    if (!item.IsTaxation) return {};
    return item.Kind == sikDeduction ? "社会保険" : "課税";
}

} // namespace

TFormSalaryItemList::TFormSalaryItemList(QWidget* parent) : TFormMasterList(parent) {
    setWindowTitle("給与項目一覧");
    FImageIndex = iiMoney;
    // The three texts are given in the order add, edit, delete.
    AddMasterActions(
        {"新しい給与項目を追加します", "選択している給与項目の内容を編集します", "選択した項目を削除します"});
}

void TFormSalaryItemList::InitChild() {
    SetTitleImage("SUB_SALARYITEM");
}

void TFormSalaryItemList::BuildColumns() {
    FGrid->SetColCount(9);
    const struct {
        const char* Header;
        int Width;
    } columns[] = {{"", 28},      {"ID", 60},       {"名称", 140}, {"状態", 80}, {"種別", 80},
                   {"金額", 100}, {"時給計算", 80}, {"適用", 80},  {"備考", 200}};
    // The loop count must match the nine entries of columns and the column count set above. Column
    // 0 gets no header and is never filled by ShowRow.
    for (int c = 0; c < 9; ++c) {
        FGrid->SetCells(c, 0, columns[c].Header);
        FGrid->SetColWidths(c, columns[c].Width);
    }
}

TMasterRecords TFormSalaryItemList::LoadRecords(TAppData& data) {
    TSalaryItemList items;
    data.LoadSalaryItems(items, false);
    // Each loaded item is moved, not copied, into the record list.
    return TMasterRecords(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

void TFormSalaryItemList::ShowRow(int row) {
    const auto* item = static_cast<const TSalaryItem*>(RecordOfRow(row));
    // A row without a record is left as it is.
    if (!item) return;
    FGrid->SetCells(1, row, QString::number(item->ID));
    FGrid->SetCells(2, row, Q(item->Name));
    FGrid->SetCells(3, row, item->Deleted ? "削除済" : "有効");
    FGrid->SetCells(4, row, Q(SalaryItemKindText(item->Kind)));
    // Commission items show 歩合計算 instead of an amount, since their stored price is 0.
    FGrid->SetCells(5, row, item->IsCommission ? QString("歩合計算") : DigitsText(item->Price));
    FGrid->SetCells(6, row, item->IncludePerHour ? "含める" : "");
    FGrid->SetCells(7, row, AppliesText(*item));
    QString memo = Q(item->Memo);
    // The overtime name is taken from the object CreateCommissionOver returns, not from
    // CommissionOverName directly.
    if (item->IsCommission) memo = "残業項目名:" + Q(item->CreateCommissionOver()->Name) + " " + memo;
    FGrid->SetCells(8, row, memo);
}

void TFormSalaryItemList::GetCellParam(int col, int row, TCellParam& p) {
    TFormMasterList::GetCellParam(col, row, p);
    // The header row keeps the base class parameters.
    if (row < 1) return;
    const auto* item = static_cast<const TSalaryItem*>(RecordOfRow(row));
    if (col == 1) p.Alignment = Qt::AlignRight;
    if (col == 3 || col == 4 || col == 6 || col == 7) p.Alignment = Qt::AlignHCenter;
    // The price column is centred for the commission text and right-aligned for amounts; a missing
    // record gets right alignment.
    if (col == 5) p.Alignment = item && item->IsCommission ? Qt::AlignHCenter : Qt::AlignRight;
}

std::unique_ptr<TBaseObject> TFormSalaryItemList::NewRecord() const {
    return std::make_unique<TSalaryItem>();
}

bool TFormSalaryItemList::RunEditor(TBaseObject& record, const QString& title) {
    // One editor from the registry is reused; it is pointed at this record each time and edits it
    // in place. The return value is Execute's result.
    auto* editor = Screens().Get<TSalaryItemEditor>();
    editor->SetSalaryItem(static_cast<TSalaryItem*>(&record));
    editor->SetTitle(title);
    return editor->Execute();
}

int TFormSalaryItemList::SaveRecord(TAppData& data, TBaseObject& record) {
    // Returns whatever SaveSalaryItem returns, as an int.
    return data.SaveSalaryItem(static_cast<TSalaryItem&>(record));
}
