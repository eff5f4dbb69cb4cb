#pragma once
// TFormPaidLeaveRegister (年次有給休暇管理簿): per employee the statutory grants (grant date, days, the
// attendance they were granted on, expiry), each day of paid leave taken with the grant it was drawn from, the
// days that expired, and the balance after each line, for the grants of the last three years. One employee or
// all enrolled employees; print and CSV as every list.

#include <vector>

#include "app/gridlist.h"
#include "domain/paidleave.h"

class QComboBox;

class TFormPaidLeaveRegister : public TFormGridList {
    Q_OBJECT
public:
    enum TCol { colName = 0, colDate, colEvent, colGranted, colTaken, colBalance, colNote, ColCount };

    explicit TFormPaidLeaveRegister(QWidget* parent = nullptr);

    int EmployeeID() const { return FEmployeeID; }
    // 0: every enrolled employee.
    void SetEmployeeID(int AEmployeeID);
    QComboBox* ComboEmployee() const { return FComboEmployee; }

    QString GetPrintTitle() const override;
    QString GetPrintPeriod() const override;

protected:
    void InitChild() override;
    void InitToolBar() override;
    void BuildColumns() override;
    void LoadRows() override;

private:
    int FEmployeeID = 0;
    QComboBox* FComboEmployee = nullptr;
    TDateTime FFrom, FTo;

    void FillEmployees();
    int AddEmployeeRows(int ARow, const TEmployee& AEmployee);
};
