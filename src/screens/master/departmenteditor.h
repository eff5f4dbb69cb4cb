#pragma once
// TDepartmentEditor: the name, memo and active state of one department. It edits the record it is given
// (the list hands it a copy) and never saves.

#include "app/customeditor.h"

class QCheckBox;
class QLineEdit;
class TDepartment;

class TDepartmentEditor : public TCustomEditor {
    Q_OBJECT
public:
    explicit TDepartmentEditor(QWidget* parent = nullptr);

    void SetDepartment(TDepartment* department) { FDepartment = department; }
    TDepartment* Department() const { return FDepartment; }

    QLineEdit* EBoxID = nullptr;
    QLineEdit* EBoxName = nullptr;
    QLineEdit* EBoxMemo = nullptr;
    QCheckBox* CBoxEnabled = nullptr;

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;
    void showEvent(QShowEvent* event) override;

private:
    TDepartment* FDepartment = nullptr;
};
