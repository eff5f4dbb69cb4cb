#pragma once
// TTimeCardEditor: the modal dialog in which one employee's time card of one day is entered or changed. It
// works on a draft copy, recalculates it on every change and shows the day's minutes by category beside the
// inputs; on OK the caller's card receives the draft and the caller saves it.

#include <memory>
#include <vector>

#include "app/customeditor.h"
#include "domain/records.h"
#include "domain/timecard.h"
#include "screens/timecards/timetext.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class TExGrid;
class TTimeRangeEdit;
class TVTImageButton;

// The kinds on which work is recorded, and the leave kinds that may be taken as half a day.
bool IsWorkDayKind(TBusinessKind kind);
bool IsLeaveDayKind(TBusinessKind kind);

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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TTimeCard FDraft;
    TTimeCard* FTimeCard = nullptr;
    TEmployee FEmployee;
    std::vector<TDateListEntry> FDateList;
    TExGrid* FSummaryGrid = nullptr;
    TCalendarItem FCalendarItem;
    std::vector<TTimeRangeEdit*> FBreakControlList;
    int FBreakID = 0;

    QComboBox* ComboBusinessKind = nullptr;
    QCheckBox* CBoxWorkDay = nullptr;
    QCheckBox* CBoxHalfDay = nullptr;
    QComboBox* ComboStartDate = nullptr;
    QComboBox* ComboEndDate = nullptr;
    QLineEdit* EBoxStartTime = nullptr;
    QLineEdit* EBoxEndTime = nullptr;
    QLineEdit* EBoxLateComing = nullptr;
    QLineEdit* EBoxLeaveEarly = nullptr;
    QGroupBox* GroupBreak = nullptr;
    QScrollArea* SCBoxBreak = nullptr;
    QWidget* FBreakHost = nullptr;
    QVBoxLayout* FBreakLayout = nullptr;
    TVTImageButton* ButtonAddBreak = nullptr;
    bool FShowing = false;

    void BuildControls();
    void ClearBreakRows();
    void AddBreakRow(TTimeRange* range);
    void DeleteBreakRow(TTimeRangeEdit* row);
    void ResetBreakControls();
    void UpdateVisibility();
    void UpdateSummary();
    void SelectDay(QComboBox* combo, TDateTime t);
    void ApplyDay(int tag);
    void ApplyStartText();
    void ApplyEndText();
    void SelectOther(TTimeRangeEdit* row, bool forward);
};

// The process-wide editor, created on first use with the main window as parent.
TTimeCardEditor* TimeCardEditor();
