/*
 * Fills the shared master list with the company's departments. Each override here supplies one
 * table-specific piece: the column layout, the loaded records, the text of a row, a blank record
 * for adding, the editor run for adding and editing, and the store call that saves. Records reach
 * these overrides as TBaseObject, so the casts to TDepartment rely on every record having come
 * from LoadDepartments or NewRecord.
 */
#include "screens/master/departmentlist.h"

#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "app/screenregistry.h"
#include "controls/exgrid.h"
#include "screens/master/departmenteditor.h"
#include "store/appdata.h"

TFormDepartmentList::TFormDepartmentList(QWidget* parent) : TFormMasterList(parent) {
    setWindowTitle("部署一覧");
    FImageIndex = iiDepartment;
    AddMasterActions({"新しい部署を追加します", "選択している部署のデータを編集します", "選択した項目を削除します"});
}

void TFormDepartmentList::InitChild() {
    SetTitleImage("SUB_DEPARTMENT");
}

void TFormDepartmentList::BuildColumns() {
    // Column 0 has an empty header and ShowRow never writes to it. Columns 1 to 4 hold the ID,
    // name, state and memo.
    FGrid->SetColCount(5);
    const struct {
        const char* Header;
        int Width;
    } columns[] = {{"", 28}, {"ID", 80}, {"名称", 200}, {"状態", 80}, {"備考", 200}};
    for (int c = 0; c < 5; ++c) {
        FGrid->SetCells(c, 0, columns[c].Header);
        FGrid->SetColWidths(c, columns[c].Width);
    }
}

TMasterRecords TFormDepartmentList::LoadRecords(TAppData& data) {
    TDepartmentList departments;
    data.LoadDepartments(departments);
    // Each department is moved into the generic record list, which leaves the elements of
    // departments moved-from. The local list is not used after this.
    return TMasterRecords(std::make_move_iterator(departments.begin()), std::make_move_iterator(departments.end()));
}

void TFormDepartmentList::ShowRow(int row) {
    const TBaseObject* d = RecordOfRow(row);
    // A row with no record behind it is left as it is.
    if (!d) return;
    FGrid->SetCells(1, row, QString::number(d->ID));
    FGrid->SetCells(2, row, Q(d->Name));
    // Deleted departments stay in the list and are shown as 削除済 rather than hidden.
    FGrid->SetCells(3, row, d->Deleted ? "削除済" : "有効");
    FGrid->SetCells(4, row, Q(d->Memo));
}

void TFormDepartmentList::GetCellParam(int col, int row, TCellParam& p) {
    TFormMasterList::GetCellParam(col, row, p);
    // Header row 0 keeps the base settings. Only data rows get a right-aligned ID and a centred
    // state.
    if (row < 1) return;
    if (col == 1) p.Alignment = Qt::AlignRight;
    if (col == 3) p.Alignment = Qt::AlignHCenter;
}

std::unique_ptr<TBaseObject> TFormDepartmentList::NewRecord() const {
    return std::make_unique<TDepartment>();
}

bool TFormDepartmentList::RunEditor(TBaseObject& record, const QString& title) {
    auto* editor = Screens().Get<TDepartmentEditor>();
    // The editor works on this record in place. The bool from Execute is handed back to the
    // caller, which decides whether to save.
    editor->SetDepartment(static_cast<TDepartment*>(&record));
    editor->SetTitle(title);
    return editor->Execute();
}

int TFormDepartmentList::SaveRecord(TAppData& data, TBaseObject& record) {
    return data.SaveDepartment(static_cast<TDepartment&>(record));
}
