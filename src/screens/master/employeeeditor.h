#pragma once
// TEmployeeEditor: one employee in three pages. Basic information: code, name, sex, department, employment
// state, memo, the employee's scheduled time and the paid leave grant (set in the paid holiday editor). Pay:
// the salary type and amount, fixed overtime allowance, resident taxes, spouse and dependants, employment
// insurance, the assigned salary items with their amounts, and the hourly-rate summary of a year. The link to
// a driver of the attendance service is the third page, shown only while the service account is set.
//
// It edits the employee it is given (the list hands it a copy) and never saves. Validate refuses an empty name,
// a code another employee has, amounts that are not whole numbers from 0 to 99,999,999 and too many items.

#include <functional>
#include <memory>
#include <vector>

#include "app/customeditor.h"
#include "domain/records.h"
#include "store/appdata.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TDriverLinkPage;
class TEmployeeLaborPage;
class TEmployeeInsurancePage;
class TExGrid;

class TEmployeeEditor : public TCustomEditor {
    Q_OBJECT
public:
    explicit TEmployeeEditor(QWidget* parent = nullptr);
    ~TEmployeeEditor() override;

    void SetEmployee(TEmployee* employee) { FEmployee = employee; }
    TEmployee* Employee() const { return FEmployee; }

    // The grant date of the paid leave days shown (whole day number; 10 or less: none).
    int PaidHolidayAtDay() const { return FPaidHolidayAtDay; }

    QTabWidget* PageMain = nullptr;
    // Basic information.
    QLineEdit* EBoxID = nullptr;
    QLineEdit* EBoxCode = nullptr;
    QLineEdit* EBoxName = nullptr;
    QRadioButton* RadioMale = nullptr;
    QRadioButton* RadioFemale = nullptr;
    QComboBox* ComboDepartment = nullptr;
    QComboBox* ComboState = nullptr;
    // Hire and leave dates ("yyyy/MM/dd", empty for none); the state follows the leave date.
    QLineEdit* EBoxEnterDate = nullptr;
    QLineEdit* EBoxLeaveDate = nullptr;
    QLineEdit* EBoxMemo = nullptr;
    QLineEdit* EBoxRegularMinutes = nullptr;
    // The scheduled start and end of a working day (empty: none); the time card inputs propose late coming and
    // leaving early from them.
    QLineEdit* EBoxScheduledStart = nullptr;
    QLineEdit* EBoxScheduledEnd = nullptr;
    QGroupBox* GroupPaidHoliday = nullptr;
    QLineEdit* EBoxMaxPaidHoliday = nullptr;
    QPushButton* ButtonPaidHoliday = nullptr;
    QLabel* LabelMaxPaidHolidayAt = nullptr;
    QLabel* LabelPaidHolidayInfo = nullptr;
    // Pay.
    QComboBox* ComboBaseSalaryType = nullptr;
    QLineEdit* EBoxPrice = nullptr;
    QLabel* LabelWarning = nullptr;
    QLabel* LabelOverMinimum = nullptr;
    QLineEdit* EBoxOverMinimum = nullptr;
    QLineEdit* EBoxResidentTax = nullptr;
    QLineEdit* EBoxResidentTaxForAdjust = nullptr;
    QCheckBox* CBoxHasSpouse = nullptr;
    QLineEdit* EBoxDependents = nullptr;
    QCheckBox* CBoxEnabledEmploymentInsurance = nullptr;
    QLabel* LabelSalaryItem = nullptr;
    TExGrid* FSalaryItemGrid = nullptr;
    QGroupBox* GroupCalc = nullptr;
    QComboBox* ComboYear = nullptr;
    TExGrid* FCalcGrid = nullptr;
    QLabel* LabelDefault = nullptr;
    // The link to a driver of the attendance service.
    TDriverLinkPage* SheetCooperation = nullptr;
    // The labour-law checks: driver, scheduled days a week, statutory paid leave.
    TEmployeeLaborPage* SheetLabor = nullptr;
    // Social insurance: birth date, insured or not, standard monthly remuneration.
    TEmployeeInsurancePage* SheetInsurance = nullptr;

    void ComboBaseSalaryTypeChange();
    void ComboYearChange() { UpdateCalcGrid(); }
    void EBoxPriceChange() { UpdateCalcGrid(); }
    void ButtonPaidHolidayClick();
    // Assigns or unassigns the salary item of a grid row.
    void ToggleSalaryItem(int row);
    // Proposes the first grade of social insurance from the pay as typed (the saved pay of a new employee is 0).
    void ProposeFirstGrade();

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TEmployee* FEmployee = nullptr;
    TDepartmentList FDepartments;
    TSalaryItemList FSalaryItems;
    int FPaidHolidayAtDay = 0;
    bool FRefreshing = false;

    // Building the pages (the pay page in employeesalarypage.cpp).
    QWidget* CreatePersonalPage();
    QWidget* CreateSalaryPage();
    void CreateSalaryItemGrid(QWidget* parent);
    void CreateCalcGroup(QWidget* parent);

    void FillDepartments();
    void FillSalaryItems();
    void ShowEmployee(const TEmployee& e);
    void ShowSalaryItemsOf(const TEmployee& e);
    void ShowPaidHolidayInfo();
    void FillYears();
    void UpdateCalcGrid();
    void EnableInputs(bool enabled);
    // A leave date on or before today makes the state 退職; clearing it makes a retired employee enrolled again.
    void LeaveDateChanged();

    // The master item of a grid row, whether the row is assigned, and its amount (0 when not a number).
    const TSalaryItem* RowItem(int row) const;
    bool RowAssigned(int row) const;
    long long RowAmount(int row) const;
    // Keeps a row's tick and amount together as the clerk edits: an amount other than 0 assigns the row, an
    // unassigned row shows no amount, and a newly assigned row without one shows the item's own amount.
    void SalaryItemCellChanged(int col, int row);
    bool FSyncingRow = false;
    void CheckSalaryItems() const;
    // Runs a check of one input; a refusal shows the input's page and puts the focus on it.
    void CheckInput(QWidget* input, const std::function<void()>& check);
    void ApplySalaryItems(TEmployee& e) const;
};
