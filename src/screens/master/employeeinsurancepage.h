#pragma once
// TEmployeeInsurancePage: the employee editor's page of social insurance: the birth date (nursing care from 40,
// the age limits), whether the employee is insured in health and in pension, and the history of the standard
// monthly remuneration (標準報酬月額): each row a premium month from which a health and a pension amount apply,
// with the reason. A new row is typed as a monthly remuneration, from which the page finds both grades; for a
// new employee without rows, the remuneration proposed from the fixed pay and the month of joining are filled
// in (資格取得時決定) for the clerk to confirm with 追加. The editor copies the page into the employee on OK.

#include <QWidget>
#include <functional>

#include "domain/records.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TExGrid;

class TEmployeeInsurancePage : public QWidget {
    Q_OBJECT
public:
    explicit TEmployeeInsurancePage(QWidget* parent = nullptr);

    // Shows the employee's insurance.
    void SetEmployee(const TEmployee& employee);
    // For an employee without grades, proposes a first grade (資格取得時決定) from the monthly remuneration of the
    // fixed pay, from the month of joining (this month without a date); 0 takes an earlier proposal back. A
    // remuneration the clerk typed over the proposal stays.
    void ProposeFirstGrade(int64_t proposed, TDateTime enterDate);
    // Fails with a Japanese message (the focus on the input) when the birth date cannot be read.
    void Validate() const;
    void ApplyTo(TEmployee& employee) const;
    const TEmployeeInsurance& Insurance() const { return FInsurance; }

    // Finds the grades of the remuneration box; adds (or replaces) the row of the typed month (failing with a
    // message, the focus on the input, when the month or an amount is wrong); removes the selected row.
    void ButtonGradeClick();
    void ButtonSetGradeClick();
    void ButtonDeleteGradeClick();

    QLineEdit* EBoxBirthDate = nullptr;
    QLabel* LabelAge = nullptr;
    QCheckBox* CBoxHealthInsured = nullptr;
    QCheckBox* CBoxPensionInsured = nullptr;
    TExGrid* FGradeGrid = nullptr;
    QLineEdit* EBoxGradeFrom = nullptr;
    QLineEdit* EBoxRemuneration = nullptr;
    QLineEdit* EBoxHealthStandard = nullptr;
    QLineEdit* EBoxPensionStandard = nullptr;
    QComboBox* ComboReason = nullptr;
    QPushButton* ButtonGrade = nullptr;
    QPushButton* ButtonSetGrade = nullptr;
    QPushButton* ButtonDeleteGrade = nullptr;
    QLabel* LabelNote = nullptr;

private:
    TEmployeeInsurance FInsurance;
    QString FProposal;          // the remuneration box as the last proposal filled it
    QString FGradedRemuneration; // the remuneration box as the grades were last found from it
    // Not shown: the history as text, so that the editor notices a changed history before it is discarded.
    QLineEdit* FHistoryState = nullptr;

    void ShowGrades();
    void ShowAge();
    TDateTime BirthDateOf(bool& ok) const;
};
