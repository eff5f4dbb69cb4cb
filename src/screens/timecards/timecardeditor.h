#pragma once
// TTimeCardEditor: the modal dialog in which one employee's time card of one day is entered or changed. It
// works on a draft copy, recalculates it on every change and shows the day's minutes by category beside the
// inputs; on OK the caller's card receives the draft and the caller saves it.

#include "app/customeditor.h"
#include "domain/records.h"
#include "domain/timecard.h"
#include "screens/timecards/timecardinput.h"

class TExGrid;

class TTimeCardEditor : public TCustomEditor {
    Q_OBJECT
public:
    explicit TTimeCardEditor(QWidget* parent = nullptr);
    ~TTimeCardEditor() override;

    // Stores the caller's card and copies it into the draft.
    void SetTimeCard(TTimeCard* card);
    TTimeCard* TimeCard() const { return FTimeCard; }
    const TTimeCard& Draft() const { return FDraft; }

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;
    void UpdateControls() override;
    void showEvent(QShowEvent* event) override;

private:
    TTimeCard FDraft;
    TTimeCard* FTimeCard = nullptr;
    TEmployee FEmployee;
    TCalendarItem FCalendarItem; // Deleted when the day has no calendar entry
    TTimeCardInput* FInput = nullptr;
    TExGrid* FSummaryGrid = nullptr;

    void UpdateSummary();
};

// The calendar's scheduled minutes of a day, or the rule set's when the day has no entry.
int ScheduledMinutes(const TCalendarItem* item, const TTimeCard& card);
// The local setting TimeCard/DateRange: how many days after the card's date the day selectors list.
int DateRangeSetting();
