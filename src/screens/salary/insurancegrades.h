#pragma once
// TFormInsuranceGrades: 標準報酬月額の算定. For a year, every enrolled employee insured in health or pension
// insurance with the pay of April, May and June and their payment base days (a month with fewer than 17 days,
// 11 for short-time workers, is left out), the average, the grades in force and the grades it gives from
// September (定時決定); below them the 随時改定 candidates: a change of fixed pay whose three months average two
// grades or more away, with the grade from the fourth month. The clerk marks the rows to apply (Space, Enter or
// a double click; rows whose grade changes are marked at first) and applies them to the employees' histories.
// It prints and exports as every list does: the 算定基礎届 is filled from it.

#include <vector>

#include "app/gridlist.h"
#include "domain/socialinsurance.h"

class QAction;

class TFormInsuranceGrades : public TFormGridList {
    Q_OBJECT
public:
    explicit TFormInsuranceGrades(QWidget* parent = nullptr);
    ~TFormInsuranceGrades() override;

    int Year() const { return FYear; }
    void SetYear(int year);

    QString GetPrintTitle() const override;
    QString GetPrintPeriod() const override;
    void OpenSelectedRow() override;
    void PopupToolPopup() override;

    // One row: an employee's regular determination or a revision candidate.
    struct TRow {
        int EmployeeID = 0;
        QString Code, Name;
        bool Revision = false;
        std::vector<TRemunerationMonth> Months;
        std::optional<int64_t> Average;
        int CurrentHealth = 0, CurrentPension = 0;
        TInsuranceGrade Proposed;
        bool Chosen = false;
    };
    const std::vector<TRow>& Rows() const { return FRows; }
    // Marks or unmarks the row (data rows from 0) for applying; a row without a grade cannot be marked.
    void ToggleRow(int index);
    // Asks, then writes the marked rows' grades into the employees' histories; returns how many were written.
    int ApplyChosen();

protected:
    void InitChild() override;
    void BuildColumns() override;
    void LoadRows() override;

private:
    int FYear = 0;
    std::vector<TRow> FRows;
    QAction* FActionApply = nullptr;
    QAction* FActionToggle = nullptr;

    void ShowRow(int gridRow, const TRow& row);
};
