#pragma once
// TTimeCardEditor: the modal dialog in which one employee's time card of one day is entered or changed. It
// works on a draft copy and shows, with every keystroke, what will be saved: the day's minutes by category
// beside the inputs, and the calculation made visible (the day's span coloured by category over the memo of
// the calculation). On OK the caller's card receives the draft and the caller saves it; leaving after a change
// asks first. The card can be printed with its calculation.

#include <QString>
#include <vector>

#include "app/customeditor.h"
#include "app/questions.h"
#include "domain/records.h"
#include "domain/timecard.h"
#include "screens/timecards/timecardinput.h"

class QLabel;
class QPrinter;
class QPushButton;
class TExGrid;
class TTimeCardBreakdown;

// One line of the summary: its icon, caption and value as shown.
struct TSummaryLine {
    int Icon;
    QString Caption;
    QString Value;
};

class TTimeCardEditor : public TCustomEditor {
    Q_OBJECT
public:
    explicit TTimeCardEditor(QWidget* parent = nullptr);
    ~TTimeCardEditor() override;

    // Stores the caller's card and copies it into the draft.
    void SetTimeCard(TTimeCard* card);
    TTimeCard* TimeCard() const { return FTimeCard; }
    const TTimeCard& Draft() const { return FDraft; }
    // The card as it will be saved, calculated (what the summary and the breakdown show).
    const TTimeCard& Preview() const { return FPreview; }
    // Prints the card with its calculation.
    void PrintTo(QPrinter& printer);

    // Esc, キャンセル and closing the window ask before a change is dropped.
    void reject() override;

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;
    void UpdateControls() override;
    void showEvent(QShowEvent* event) override;

private:
    TTimeCard FDraft;
    TTimeCard FPreview;
    TTimeCard* FTimeCard = nullptr;
    TEmployee FEmployee;
    TCalendarItem FCalendarItem; // Deleted when the day has no calendar entry
    TTimeCardInput* FInput = nullptr;
    TExGrid* FSummaryGrid = nullptr;
    QLabel* FSummaryError = nullptr;
    TTimeCardBreakdown* FBreakdown = nullptr;

    int RegularMinutesOfDay() const;
    void UpdateSummary();
    std::vector<TSummaryLine> SummaryLines() const;
    void Print();
};

// The calendar's scheduled minutes of a day, or the rule set's when the day has no entry.
int ScheduledMinutes(const TCalendarItem* item, const TTimeCard& card);
// The local setting TimeCard/DateRange: how many days after the card's date the day selectors list.
int DateRangeSetting();
// "清水 誠 [0001]": the employee's name with the code that tells same-named employees apart.
QString EmployeeCaption(const TEmployee& employee);
// Ctrl+Shift+Enter clicks the other save button from any input of the dialog (Ctrl+Enter, the editor's save, is
// every editor's).
void AddSaveOtherShortcut(QWidget* dialog, QPushButton* saveOther);
// Asks "変更を保存しますか？" (はい / いいえ / キャンセル).
TAnswer AskSaveChanges(QWidget* parent);
