/*
 * Implements the shared behaviour of the master list grids: row 0 is a fixed header, and each
 * later row points at one record owned by FRecords, with row r holding FRecords[r-1]. Add, edit
 * and delete run the list's editor on a new record or a copy and save it through the app data,
 * while a move rewrites the stored order of the whole list. A failed save or move reloads the list
 * before the error propagates. After a change the row is redrawn, PopupToolPopup recomputes the
 * action states, and NotifyMastersChanged is called.
 */
#include "screens/master/masterlist.h"

#include <QAction>
#include <QMenu>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "store/appdata.h"

TFormMasterList::TFormMasterList(QWidget* parent) : TFormGridList(parent) {
    FGrid->SetFixedRows(1);
    FGrid->SetFixedCols(0);
    FGrid->SetDefaultRowHeight(28);
    FGrid->SetHideSelection(false);
    // Cell formatting is asked for cell by cell through this callback, so the virtual GetCellParam
    // lets each list add its own alignments.
    FGrid->OnGetCellParam = [this](TExGrid*, int c, int r, TCellParam& p) { GetCellParam(c, r, p); };
}

TFormMasterList::~TFormMasterList() = default;

TAppData& TFormMasterList::Data() {
    // Every action fails with this message while no data file is open.
    if (!AppData()) throw std::runtime_error("データファイルが開かれていません");
    return *AppData();
}

void TFormMasterList::AddMasterActions(const THints& hints) {
    FActionAdd = AddListAction(hints.AddName, "新規登録", hints.Add, iiAdd, [this] { ActionAddExecute(); });
    FActionEdit = AddListAction(hints.EditName, "データ編集", hints.Edit, iiEdit, [this] { ActionEditExecute(); });
    // The delete action exists only when its hint is given; otherwise FActionDel stays null, and
    // every use checks for that.
    if (!hints.Del.isEmpty())
        FActionDel = AddListAction("ActionDel", "削除", hints.Del, iiDelete, [this] { ActionDelExecute(); });
    FActionUp = AddListAction("ActionUp", "上へ", "表示順序を1つ上げます", iiUp, [this] { ActionUpExecute(-1); });
    FActionDown = AddListAction("ActionDown", "下へ", "表示順序を1つ下げます", iiDown, [this] { ActionUpExecute(1); });
    FActionUp->setData(-1);
    FActionDown->setData(1);
    AddMenuItem(FActionAdd);
    AddMenuItem(FActionEdit);
    if (FActionDel) AddMenuItem(FActionDel);
    FPopupTool->addSeparator();
    AddMenuItem(FActionUp);
    AddMenuItem(FActionDown);
}

// ---------------------------------------------------------------------------------------------
// Rows

TBaseObject* TFormMasterList::RecordOfRow(int row) const {
    return RowRecord<TBaseObject>(row);
}

int TFormMasterList::RowOfRecord(int id) const {
    // A linear search from the first data row; it gives -1 when no row holds the id.
    for (int r = FGrid->FixedRows(); r < FGrid->RowCount(); ++r)
        if (const TBaseObject* record = RecordOfRow(r); record && record->ID == id) return r;
    return -1;
}

void TFormMasterList::LoadRows() {
    FRecords = LoadRecords(Data());
    // The row count is the header plus the records, with at least one data row, so an empty list
    // shows one blank row whose RecordOfRow is null and which the actions ignore.
    FGrid->SetRowCount(1 + std::max<int>(int(FRecords.size()), 1));
    // The rows still point into the vector just replaced on the line above, so they are cleared
    // before any of them is read.
    FGrid->Model()->ClearRows(1);
    for (size_t i = 0; i < FRecords.size(); ++i) {
        SetRowRecord(int(i) + 1, FRecords[i].get());
        ShowRow(int(i) + 1);
    }
    RestoreSelection(int(FRecords.size()));
}

void TFormMasterList::GetCellParam(int col, int row, TCellParam& p) {
    if (row < FGrid->FixedRows()) {
        p.Alignment = Qt::AlignHCenter;
        return;
    }
    const TBaseObject* record = RecordOfRow(row);
    if (col == 0) {
        p.DrawStyle = cdsImage;
        // For cdsImage the text carries the picture index; a blank row gets no picture.
        p.Text = record ? QString::number(FImageIndex) : QString();
        p.Alignment = Qt::AlignHCenter;
    }
    p.HMargin = 6;
    // Silver applies only when the cell is not painted in the grid's selection colour, so a
    // selected deleted row keeps the selected look.
    const bool selected = p.IsSelected && p.BackColor == FGrid->SelectedColor();
    if (record && record->Deleted && !selected) p.TextColor = QColor(0xC0, 0xC0, 0xC0);
}

void TFormMasterList::PopupToolPopup() {
    const int row = FGrid->Row();
    const bool has = RecordOfRow(row) != nullptr;
    FActionEdit->setEnabled(has);
    if (FActionDel) FActionDel->setEnabled(has && !RecordOfRow(row)->Deleted);
    // Row 1 is the first record and the row equal to the record count is the last; with 3 records,
    // Up is enabled on rows 2 and 3, and Down on rows 1 and 2.
    FActionUp->setEnabled(has && row > 1);
    FActionDown->setEnabled(has && row < int(FRecords.size()));
}

void TFormMasterList::OpenSelectedRow() {
    Guarded([this] { ActionEditExecute(); });
}

void TFormMasterList::SelectRecord(int id) {
    const int row = RowOfRecord(id);
    if (row >= 0) FGrid->SetRow(row);
    // The action states are recomputed for the current row even when the id was not found.
    PopupToolPopup();
}

// ---------------------------------------------------------------------------------------------
// Actions

std::unique_ptr<TBaseObject> TFormMasterList::CopyOf(const TBaseObject& record) const {
    // NewRecord gives the list's concrete type, so Assign copies into a matching object.
    std::unique_ptr<TBaseObject> copy = NewRecord();
    copy->Assign(record);
    return copy;
}

void TFormMasterList::SaveChecked(TBaseObject& record) {
    TAppData& data = Data();
    // A negative result from SaveRecord means failure; LastError is taken before the reload so
    // that the message describes this save.
    if (SaveRecord(data, record) >= 0) return;
    const std::string detail = data.LastError();
    RefreshData();
    throw std::runtime_error("「" + record.Name + "」を保存できませんでした。\r\n" + detail);
}

void TFormMasterList::TakeSaved(int row, const TBaseObject& saved) {
    // Assigning into the shown object keeps the pointer held by FRecords and the row valid.
    if (TBaseObject* shown = RecordOfRow(row)) shown->Assign(saved);
    ShowRow(row);
    PopupToolPopup();
    NotifyMastersChanged();
}

void TFormMasterList::ActionAddExecute() {
    std::unique_ptr<TBaseObject> record = NewRecord();
    // A cancelled editor saves nothing; after saving, the whole list reloads and the new record is
    // selected by the ID it has after saving.
    if (!RunEditor(*record, NewTitle())) return;
    SaveChecked(*record);
    RefreshData();
    SelectRecord(record->ID);
    NotifyMastersChanged();
}

void TFormMasterList::ActionEditExecute() {
    const int row = FGrid->Row();
    const TBaseObject* shown = RecordOfRow(row);
    if (!shown) return;
    std::unique_ptr<TBaseObject> copy = CopyOf(*shown);
    // The editor works on a copy, so a cancel leaves the shown record unchanged.
    if (!RunEditor(*copy, Q(shown->Name) + "の編集")) return;
    SaveChecked(*copy);
    TakeSaved(row, *copy);
}

void TFormMasterList::ActionDelExecute() {
    const int row = FGrid->Row();
    const TBaseObject* shown = RecordOfRow(row);
    if (!shown) return;
    if (!Ask(this, "「" + Q(shown->Name) + "」を削除します。\r\nよろしいですか？")) return;
    std::unique_ptr<TBaseObject> copy = CopyOf(*shown);
    // Deleting only sets and saves the flag; the record stays in the list and is redrawn in
    // silver.
    copy->Deleted = true;
    SaveChecked(*copy);
    TakeSaved(row, *copy);
}

void TFormMasterList::ActionUpExecute(int step) {
    const int row = FGrid->Row();
    // For example, moving row 3 up gives index 2 and target 1; the two records swap and row 2 is
    // then selected.
    const int index = row - 1, target = index + step;
    if (!RecordOfRow(row) || target < 0 || target >= int(FRecords.size())) return;
    std::swap(FRecords[size_t(index)], FRecords[size_t(target)]);
    std::vector<const TBaseObject*> order;
    for (const auto& record : FRecords)
        order.push_back(record.get());
    try {
        // The order of every record is written, not just the two swapped. On failure the swap made
        // in memory is undone by reloading from the file, and the exception passes on.
        Data().SaveListOrders(TableName(), order);
    } catch (...) {
        RefreshData();
        throw;
    }
    // The records take the order they now have in the file, so that a later save keeps it.
    for (size_t i = 0; i < FRecords.size(); ++i) {
        FRecords[i]->SortIndex = int(i);
        // The swap moved two records between indices, so each row is pointed at its record again
        // and redrawn.
        SetRowRecord(int(i) + 1, FRecords[i].get());
        ShowRow(int(i) + 1);
    }
    FGrid->SetRow(target + 1);
    PopupToolPopup();
    NotifyMastersChanged();
}
