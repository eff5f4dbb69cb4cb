#pragma once
// TFormSalaryItemList: the salary item master (payments and deductions that can be given to employees),
// deleted items included, with add, edit, delete and reorder. The overtime lines of commission items are not
// listed; their names show in the memo column.

#include "screens/master/masterlist.h"

class TFormSalaryItemList : public TFormMasterList {
    Q_OBJECT
public:
    explicit TFormSalaryItemList(QWidget* parent = nullptr);

protected:
    void InitChild() override;
    void BuildColumns() override;
    TMasterRecords LoadRecords(TAppData& data) override;
    void ShowRow(int row) override;
    std::unique_ptr<TBaseObject> NewRecord() const override;
    QString NewTitle() const override { return "新規給与項目"; }
    bool RunEditor(TBaseObject& record, const QString& title) override;
    int SaveRecord(TAppData& data, TBaseObject& record) override;
    std::string TableName() const override { return "salary_items"; }
    void GetCellParam(int col, int row, TCellParam& p) override;
};
