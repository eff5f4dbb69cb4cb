#pragma once
// What a wage ledger prints: the ledger grid as shown, or the payslips of one month for chosen employees
// (TSalaryPrintParam), and the dialog in which the user chooses (TSalaryPrintDialog).

#include <vector>

#include "app/customeditor.h"

class QListWidget;
class QRadioButton;
class QWidget;

enum TSalaryPrintType { sptSalaryList, sptSalaryDetail };

struct TSalaryPrintParam {
    TSalaryPrintType PrintType = sptSalaryList;
    int EmployeeID = 0;
    int Year = 0;
    int Month = 0;
    std::vector<int> Employees;

    void Assign(const TSalaryPrintParam& source) { *this = source; }
};

class TSalaryPrintDialog : public TCustomEditor {
    Q_OBJECT
public:
    explicit TSalaryPrintDialog(QWidget* parent = nullptr);

    const TSalaryPrintParam& Param() const { return FParam; }
    void SetParam(const TSalaryPrintParam& param) { FParam.Assign(param); }

    QListWidget* EmployeeList() const { return CLBoxEmployees; }

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;
    void showEvent(QShowEvent* event) override;

private:
    TSalaryPrintParam FParam;
    QRadioButton* RadioTypeListByEmployee = nullptr;
    QRadioButton* RadioTypeSalaryDetail = nullptr;
    QWidget* PanelEmployees = nullptr;
    QListWidget* CLBoxEmployees = nullptr;

    void SetAllChecked(bool checked);
    void ShowEmployeePanel();
};
