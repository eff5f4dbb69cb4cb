#pragma once
// TEmployeeLaborPage: the employee editor's page of the labour-law checks. Whether the employee is a driver under
// the drivers' working-hours standard, the scheduled working days a week that decide the statutory paid leave,
// the next statutory grant, and a due grant applied to the editor's paid-leave days (the unexpired rest of the
// earlier grants kept, as the paid holiday editor sets them). It holds its inputs until the editor's OK.

#include <QWidget>
#include <functional>

#include "domain/datetime.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TEmployee;

class TEmployeeLaborPage : public QWidget {
    Q_OBJECT
public:
    explicit TEmployeeLaborPage(QWidget* parent = nullptr);

    // Shows the employee's settings and grants (the employee is not changed).
    void SetEmployee(const TEmployee& employee);
    // Copies the inputs into the employee (the editor's OK).
    void ApplyTo(TEmployee& employee) const;
    // The paid-leave days the editor holds and their date, to tell whether the due grant is applied already.
    void SetPaidLeaveAt(TDateTime date);

    // The due grant is applied: the days held from the grant date on.
    std::function<void(double days, TDateTime date)> OnApplyGrant;
    void ButtonApplyGrantClick();

    QCheckBox* CBoxIsDriver = nullptr;
    QComboBox* ComboWeeklyDays = nullptr;
    QLabel* LabelGrants = nullptr;
    QLabel* LabelNextGrant = nullptr;
    QPushButton* ButtonApplyGrant = nullptr;

private:
    int FEmployeeID = 0;
    TDateTime FEnterDate;
    TDateTime FPaidLeaveAt;
    // The latest statutory grant up to today and the days held on its date; a zero date without one.
    TDateTime FDueDate;
    double FDueHeld = 0;

    void ShowGrants();
};
