/*
 * Fills the master list's grid with employees. BuildColumns sets seven or eight columns,
 * LoadRecords reads the departments and the employees, and ShowRow fills each row, looking the
 * department name up in the departments loaded with the rows. Editing loads the chosen employee's
 * salary items before handing it to the shared employee editor, and saving goes through the data
 * store.
 */
#include "screens/master/employeelist.h"

#include "app/appglobals.h"
#include "app/localsetting.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "app/screenregistry.h"
#include "controls/exgrid.h"
#include "screens/master/employeeeditor.h"

TFormEmployeeList::TFormEmployeeList(QWidget* parent) : TFormMasterList(parent) {
    setWindowTitle("従業員一覧");
    FImageIndex = iiEmployee;
    AddMasterActions(
        {"新しい従業員を追加します", "従業員の情報を編集します", {}, "ActionAddEmployee", "ActionEditEmployee"});
}

void TFormEmployeeList::InitChild() {
    SetTitleImage("SUB_EMPLOYEES");
}

void TFormEmployeeList::BuildColumns() {
    // The eighth column, the linked driver, exists only when the local setting holds an account;
    // ShowRow checks the same flag before it writes column 7.
    FEnabledCooperation = LocalSetting() && !LocalSetting()->Read(LocalKeys::Taldor::Account).empty();
    const int count = FEnabledCooperation ? 8 : 7;
    FGrid->SetColCount(count);
    const struct {
        const char* Header;
        int Width;
    } columns[] = {{"", 28},     {"社員コード", 80}, {"名前", 100}, {"性別", 44},
                   {"状態", 64}, {"所属部署", 160},  {"備考", 200}, {"連携ドライバー", 200}};
    // With the link off, count is 7 and the last entry of the table is never used.
    for (int c = 0; c < count; ++c) {
        FGrid->SetCells(c, 0, columns[c].Header);
        FGrid->SetColWidths(c, columns[c].Width);
    }
}

TMasterRecords TFormEmployeeList::LoadRecords(TAppData& data) {
    data.LoadDepartments(FDepartments);
    TEmployeeList employees;
    data.LoadEmployees(employees, {}, false); // the editor reads the items of the one it opens
    return TMasterRecords(std::make_move_iterator(employees.begin()), std::make_move_iterator(employees.end()));
}

void TFormEmployeeList::LoadRows() {
    TFormMasterList::LoadRows();
    UpdateCodeColumn();
}

void TFormEmployeeList::UpdateCodeColumn() {
    bool anyCode = false;
    for (const auto& record : Records())
        anyCode = anyCode || !static_cast<const TEmployee&>(*record).Code.empty();
    // The code column gets width -1 when no loaded employee has a code, 80 otherwise; ShowRow
    // widens it again when it shows a row with a code.
    FGrid->SetColWidths(1, anyCode ? 80 : -1);
}

void TFormEmployeeList::ShowRow(int row) {
    const auto* e = static_cast<const TEmployee*>(RecordOfRow(row));
    if (!e) return;
    // DepartmentID 0 skips the lookup and leaves the department column empty.
    const TDepartment* department = e->DepartmentID ? FindByID(FDepartments, e->DepartmentID) : nullptr;
    FGrid->SetCells(1, row, Q(e->Code));
    FGrid->SetCells(2, row, Q(e->Name));
    FGrid->SetCells(3, row, Q(SexText(e->FSexuality)));
    FGrid->SetCells(4, row, Q(EmployeeStateText(e->State)));
    FGrid->SetCells(5, row, department ? Q(department->Name) : QString());
    FGrid->SetCells(6, row, Q(e->Memo));
    if (FEnabledCooperation)
        FGrid->SetCells(7, row,
                        e->DriverID > 0 ? QString::asprintf("[%4d] ", e->DriverID) + Q(e->DriverName) : QString());
    if (!e->Code.empty()) FGrid->SetColWidths(1, 80);
}

void TFormEmployeeList::GetCellParam(int col, int row, TCellParam& p) {
    TFormMasterList::GetCellParam(col, row, p);
    if (row >= 1 && (col == 3 || col == 4)) p.Alignment = Qt::AlignHCenter;
}

std::unique_ptr<TBaseObject> TFormEmployeeList::NewRecord() const {
    return std::make_unique<TEmployee>();
}

bool TFormEmployeeList::RunEditor(TBaseObject& record, const QString& title) {
    auto* editor = Screens().Get<TEmployeeEditor>();
    auto* employee = static_cast<TEmployee*>(&record);
    // A new record (ID 0) has no stored salary items to load, so the editor starts from none.
    if (TAppData* data = AppData(); data && employee->ID > 0) data->LoadEmployeeSalaryItems(*employee);
    editor->SetEmployee(employee);
    editor->SetTitle(title);
    return editor->Execute();
}

int TFormEmployeeList::SaveRecord(TAppData& data, TBaseObject& record) {
    return data.SaveEmployee(static_cast<TEmployee&>(record));
}
