#pragma once
// The calendar day editors. TCalendarItemEditor edits one day: public holiday and its name, working day or
// holiday, scheduled hours and remark. TRepeatCalendarItemEditor applies one setting to every day of a chosen
// weekday in a month or business year and returns those days. Neither saves: the calendar screen saves what they
// return.

#include <vector>

#include "app/customeditor.h"
#include "domain/calcsetting.h"
#include "domain/records.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class TCalendarItemEditor : public TCustomEditor {
    Q_OBJECT
public:
    explicit TCalendarItemEditor(QWidget* parent = nullptr);

    // The day being edited (not owned); OK copies the input back into it.
    TCalendarItem* CalendarItem() const { return FCalendarItem; }
    void SetCalendarItem(TCalendarItem* item) { FCalendarItem = item; }

    QCheckBox* CBoxHoliday = nullptr;
    QComboBox* ComboName = nullptr;
    QGroupBox* RadioBusinessKind = nullptr;
    QLineEdit* EBoxRegularHour = nullptr;
    QLabel* LabelHour = nullptr;
    QLineEdit* EBoxMemo = nullptr;
    QWidget* PanelRepeat = nullptr;
    QLabel* LabelRepeat1 = nullptr;
    QComboBox* ComboDayOfWeek = nullptr;
    QLabel* LabelRepeat2 = nullptr;

    // The chosen business kind (the radio index).
    int BusinessKindIndex() const;

protected:
    void InitEditor() override;
    virtual void SetupControls();
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;

    QWidget* FRowHoliday = nullptr;
    QWidget* FRowHour = nullptr;
    QWidget* FRowMemo = nullptr;

private:
    TCalendarItem* FCalendarItem = nullptr;
    QButtonGroup* FKindGroup = nullptr;

    void CBoxHolidayClick();
};

class TRepeatCalendarItemEditor : public TCalendarItemEditor {
    Q_OBJECT
public:
    explicit TRepeatCalendarItemEditor(QWidget* parent = nullptr);

    TCalendarViewMode ViewMode = vmMonth;
    int Year = 0;
    int Month = 0;
    // The chosen days after OK, in ascending order.
    const std::vector<TDateTime>& Days() const { return FDays; }
    TDateTime StartDate() const { return FStartDate; }
    TDateTime EndDate() const { return FEndDate; }

protected:
    void SetupControls() override;
    void RefreshData() override;
    void ApplyData() override;

private:
    std::vector<TDateTime> FDays;
    TDateTime FStartDate;
    TDateTime FEndDate;
};

// The days the bulk input covers under the rule set's periods (its closing day and those in force before a
// change of it): the pay period of (year, month) in the month view, or the pay periods of the business year
// beginning in the rule set's first month of the year in the year view.
TPeriod RepeatRange(TCalendarViewMode viewMode, int year, int month, const TCalcSetting& rule);
