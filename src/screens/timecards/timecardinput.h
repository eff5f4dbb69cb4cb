#pragma once
// TTimeCardInput: the inputs of one day's time card shared by both time card editors: the kind of day with its
// worked and half-day ticks, the days and clock times of the start and end of work, late coming and leaving
// early, and the break rows. Every input writes into the draft card at once; the owner is told of each change
// that needs the draft recalculated.

#include <QWidget>
#include <functional>
#include <vector>

#include "domain/timecard.h"
#include "screens/timecards/timetext.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class TTimeRangeEdit;
class TVTImageButton;

// The kinds on which work is recorded, and the leave kinds that may be taken as half a day.
bool IsWorkDayKind(TBusinessKind kind);
bool IsLeaveDayKind(TBusinessKind kind);

class TTimeCardInput : public QWidget {
    Q_OBJECT
public:
    TTimeCardInput(TTimeCard& draft, QWidget* parent = nullptr);

    // Raised after a change that alters the draft's minutes (kind, days, times, break times, breaks removed).
    std::function<void()> OnDraftChange;
    // Where Enter goes after the last break row (the OK button).
    QWidget* ExitForward = nullptr;

    // The employee's scheduled start and end of a working day in minutes from midnight (-1: none). While the
    // late coming and leaving early boxes hold what the schedule gives (or nothing), changed times propose them
    // anew; a duration the clerk typed stays.
    void SetSchedule(int start, int end);

    // The day selectors' list of days around the card's date.
    void SetDateList(const std::vector<TDateListEntry>& list);
    // Shows the draft: kind, days and times, durations, break rows, half-day tick, visibility; the worked tick
    // is set from the work time when setWorkedTick.
    void ShowDraft(bool setWorkedTick);
    void UpdateVisibility();
    void SetInputsEnabled(bool enabled);
    // The checks of the OK button; throws with the message of the first that fails.
    void Validate() const;
    // The checks of the boxes' texts on saving: throws with the message of the first box that holds no time,
    // which takes the focus.
    void CheckBoxes() const;
    // Asks before a span of work of more than 24 hours is saved; false when the user keeps editing.
    bool ConfirmSave(QWidget* parent) const;
    // Durations and the rules of the kind into the draft; regularMinutes gives the scheduled minutes of a worked
    // day whose card has none.
    void ApplyInputs(const std::function<int()>& regularMinutes);
    // The card as it will be saved, calculated: the inputs applied to a copy of the draft, and the breaks cut to
    // the span of work (a break outside it, or a span that ends before it starts, is refused on saving and counts
    // for nothing until then).
    TTimeCard Preview(const std::function<int()>& regularMinutes) const;
    // True when what would be saved differs from the card as last shown (or marked unchanged).
    bool Modified() const;
    void MarkUnchanged();
    // The first input to type into: the start time when shown, else the kind.
    void FocusFirst();

    // True when the work inputs are checked on saving (a working day, a holiday worked, a half day).
    bool WorkChecked() const;
    bool HalfDayShown() const;
    bool WorkedShown() const;
    bool WorkInputsVisible() const;

    QComboBox* ComboBusinessKind;
    QCheckBox* CBoxWorkDay;
    QCheckBox* CBoxHalfDay;
    QComboBox* ComboStartDate;
    QComboBox* ComboEndDate;
    QLineEdit* EBoxStartTime;
    QLineEdit* EBoxEndTime;
    QLineEdit* EBoxLateComing;
    QLineEdit* EBoxLeaveEarly;
    QGroupBox* GroupBreak;
    QScrollArea* SCBoxBreak;
    TVTImageButton* ButtonAddBreak;
    QGridLayout* FormLayout;
    std::vector<TTimeRangeEdit*> BreakRows() const { return FBreakControlList; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTimeCard& FDraft;
    std::vector<TDateListEntry> FDateList;
    std::vector<TTimeRangeEdit*> FBreakControlList;
    std::vector<QLabel*> FWorkLabels;
    int FBreakID = 0;
    QWidget* FBreakHost;
    QVBoxLayout* FBreakLayout;
    bool FShowing = false;
    int FScheduledStart = -1;
    int FScheduledEnd = -1;
    bool FLateFollows = false;
    bool FEarlyFollows = false;

    void Changed();
    void FollowSchedule();
    void ClearBreakRows();
    void AddBreakRow();
    void DeleteBreakRow(TTimeRangeEdit* row);
    void RebindBreakRows();
    void SelectOther(TTimeRangeEdit* row, bool forward);
    void ApplyDay(int tag);
    void ApplyStartText();
    void ApplyEndText();
    void PlaceShiftDays();
    void ApplyTo(TTimeCard& card, const std::function<int()>& regularMinutes) const;
    std::string SavedForm() const;
    bool EnterPressed(QWidget* watched, bool shift);

    std::string FShownForm;
};
