#pragma once
// TTimeRangeEdit: the entry row of one break: the day and the clock time of its start and of its end, and a
// delete button. Typed times write into the range at once; the row never creates or frees ranges.

#include <QWidget>
#include <functional>
#include <vector>

#include "domain/timerange.h"
#include "screens/timecards/timetext.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TVTImageButton;

// OptionalClock: a clock time that may be left empty (no time set).
enum class TTimeBoxKind { Clock, Duration, OptionalClock };
// Makes a line edit a clock-time or duration box: it keeps only the characters of a time (input method off), a
// click or the focus selects the whole text so that typing replaces it (the arrow keys still move the cursor),
// and leaving it rewrites a time it takes (ReadTimeText) as "9:30". Any other text is refused with a message and
// the box takes the focus back; a clock box must not be left empty (a duration box may: no time).
void InstallTimeKeyFilter(QLineEdit* edit, TTimeBoxKind kind = TTimeBoxKind::Clock);
// Why the box's text cannot be taken, or an empty text when it can.
QString TimeBoxFault(const QLineEdit* edit);
// Throws the fault of the first box that has one, after giving it the focus (the checks of an editor's OK).
void CheckTimeBoxes(std::initializer_list<QLineEdit*> boxes);
// Lets a day selector's day change only by choosing from its list or by the arrow keys (typed digits and the
// mouse wheel do not move it).
void InstallDaySelectorFilter(QComboBox* combo);
// Fills a day selector from a day list; selects the entry of the day of t (none when it is not listed).
void FillDaySelector(QComboBox* combo, const std::vector<TDateListEntry>& list);
void SelectDay(QComboBox* combo, TDateTime t);
// The clock text of a time of day: 9:30, 0:05.
QString ClockText(TDateTime t);
// The date-time t with its time of day replaced by the typed hours and minutes (minutes carried, whole days
// of the hours dropped).
TDateTime WithTypedTime(TDateTime t, int hours, int minutes);
// The date-time t on another day, its time of day kept.
TDateTime WithDay(TDateTime t, int dayNumber);

class TTimeRangeEdit : public QWidget {
    Q_OBJECT
public:
    explicit TTimeRangeEdit(QWidget* parent = nullptr);

    TTimeRange* TimeRange() const { return FTimeRange; }
    // Stores the reference and shows the range.
    void SetTimeRange(TTimeRange* range);
    // Points the row at the same range after it moved in memory, without showing it again.
    void RebindTimeRange(TTimeRange* range) { FTimeRange = range; }
    const std::vector<TDateListEntry>& DateList() const { return FDateList; }
    void SetDateList(const std::vector<TDateListEntry>& list);
    void ApplyEnabled(bool enabled);
    // Selects the days of the range in the day selectors again (after the range's days were moved).
    void ShowDays();

    std::function<void(TTimeRangeEdit*)> OnDeleteClick;
    std::function<void(TTimeRangeEdit*)> OnTimeChange;
    std::function<void(TTimeRangeEdit*, bool forward)> OnSelectOther;

    QComboBox* ComboStartDate;
    QLineEdit* EBoxStartTime;
    QLabel* Label1;
    QComboBox* ComboEndDate;
    QLineEdit* EBoxEndTime;
    TVTImageButton* ButtonDel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTimeRange* FTimeRange = nullptr;
    std::vector<TDateListEntry> FDateList;

    void ShowRange();
    void TimeTextChanged(int tag);
    void DayChanged(int tag);
};
