/*
 * Declares the department screen as a master list: every override supplies one department-specific
 * piece (columns, loading, row text, new record, editor, saving, alignment) to TFormMasterList.
 */
#pragma once
// TFormDepartmentList: the company's departments, deleted ones included, with add, edit, delete and reorder.

#include "screens/master/masterlist.h"

class TFormDepartmentList : public TFormMasterList {
    Q_OBJECT
public:
    explicit TFormDepartmentList(QWidget* parent = nullptr);

protected:
    void InitChild() override;
    void BuildColumns() override;
    TMasterRecords LoadRecords(TAppData& data) override;
    void ShowRow(int row) override;
    std::unique_ptr<TBaseObject> NewRecord() const override;
    QString NewTitle() const override { return "新規部署追加"; }
    bool RunEditor(TBaseObject& record, const QString& title) override;
    int SaveRecord(TAppData& data, TBaseObject& record) override;
    std::string TableName() const override { return "departments"; }
    void GetCellParam(int col, int row, TCellParam& p) override;
};
