#pragma once
// TFormEmployeeList: the company's employees, retired and deleted ones included (in silver), with add, edit and
// reorder. The code column shows only when an employee has a code, the linked driver only while the link to
// the attendance service is set up.

#include "screens/master/masterlist.h"
#include "store/appdata.h"

class TFormEmployeeList : public TFormMasterList {
    Q_OBJECT
public:
    explicit TFormEmployeeList(QWidget* parent = nullptr);

    bool EnabledCooperation() const { return FEnabledCooperation; }
    void ActionAddEmployeeExecute() { ActionAddExecute(); }
    void ActionEditEmployeeExecute() { ActionEditExecute(); }

protected:
    void InitChild() override;
    void BuildColumns() override;
    void LoadRows() override;
    TMasterRecords LoadRecords(TAppData& data) override;
    void ShowRow(int row) override;
    std::unique_ptr<TBaseObject> NewRecord() const override;
    QString NewTitle() const override { return "従業員の新規追加"; }
    bool RunEditor(TBaseObject& record, const QString& title) override;
    int SaveRecord(TAppData& data, TBaseObject& record) override;
    std::string TableName() const override { return "employees"; }
    void GetCellParam(int col, int row, TCellParam& p) override;

private:
    TDepartmentList FDepartments;
    bool FEnabledCooperation = false;

    void UpdateCodeColumn();
};
