#pragma once
// TSalaryEditor: the modal dialog in which one employee's salary of one month is reviewed, corrected and
// confirmed. The grid on the left lists every payslip line in three sections; the amounts and notes of the
// editable lines can be overtyped and the salary is recalculated at once. The panel on the right shows the
// attendance totals the salary was computed from, with a button that computes it again from them. A check box
// confirms the salary. The editor works on a draft copy: the caller's salary receives it only after OK, and the
// caller saves it (salaryactions.h).

#include "app/customeditor.h"
#include "domain/salary.h"

class QCheckBox;
class TExGrid;
class TVTImageButton;
struct TCellParam;

class TSalaryEditor : public TCustomEditor {
    Q_OBJECT
public:
    // The note of a computed line whose calculation can be read in a message box.
    static const char* const DetailLink;

    explicit TSalaryEditor(QWidget* parent = nullptr);
    ~TSalaryEditor() override;

    // Stores the caller's salary and copies it into the draft.
    void SetSalary(TSalary* salary);
    TSalary* Salary() const { return FSalary; }
    const TSalary& Draft() const { return FDraft; }

    TExGrid* Grid() const { return FGrid; }
    TExGrid* TotalGrid() const { return FTotalGrid; }
    // The row of the item grid showing the line, or -1.
    int RowOf(const TSalaryItem* line) const;
    // Shows the calculation details of the line in a row (the note's link).
    void ShowCalcDetail(int row);

protected:
    void InitEditor() override;
    void RefreshData() override;
    void ApplyData() override;
    bool Validate() override;
    void UpdateControls() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSalary FDraft;
    TSalary* FSalary = nullptr;
    TExGrid* FGrid = nullptr;
    TExGrid* FTotalGrid = nullptr;
    TVTImageButton* FApplyButton = nullptr;
    QCheckBox* CBoxStatus = nullptr;
    bool FShowing = false; // the grid is being filled: its changes are not the user's
    QString FRefusal;      // why the last typed amount was refused, until it is shown

    TSalaryItem* RowLine(int row) const;
    void ShowItems();
    void ShowLine(int row);
    void ShowAmounts();
    void ShowTotals();
    void CellEdited(int col, int row);
    void GetCellParam(int col, int row, TCellParam& p) const;
    void ApplyButtonClick();
    void CBoxStatusClick();
};
