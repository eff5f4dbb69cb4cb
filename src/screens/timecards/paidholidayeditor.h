#pragma once
// TPaidHolidayEditor: the number of paid leave days an employee holds and the date from which that number
// counts. Set Date and Count, run Execute, then read them back. Days are whole or half days; the date may lie
// at most PaidHoliday/AllowFutureDays days ahead (no limit when that is 0 or less).

#include "app/customeditor.h"
#include "domain/datetime.h"

class QDateEdit;
class QLabel;
class QLineEdit;

class TPaidHolidayEditor : public TCustomEditor {
    Q_OBJECT
public:
    explicit TPaidHolidayEditor(QWidget* parent = nullptr);

    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime value) { FDate = value.DateOnly(); }
    double Count() const { return FCount; }
    void SetCount(double value) { FCount = value; }

    QLabel* Label2 = nullptr;
    QDateEdit* DBoxDate = nullptr;
    QLineEdit* EBoxCount = nullptr;

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDateTime FDate;
    double FCount = 0;

    TDateTime PickedDate() const;
};
