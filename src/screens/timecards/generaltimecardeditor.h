#pragma once
// TGeneralTimeCardEditor: the fast data-entry dialog. The user picks a day and an employee, types the day's
// times and saves, moving on to the next day or the next employee, without going through a list. It saves each
// card itself and stays open until the input ends.

#include <QLabel>
#include <map>
#include <memory>

#include "app/customeditor.h"
#include "domain/timecard.h"
#include "screens/timecards/timecardinput.h"
#include "store/appdata.h"

class QComboBox;

class TGeneralTimeCardEditor : public TCustomEditor {
    Q_OBJECT
public:
    explicit TGeneralTimeCardEditor(QWidget* parent = nullptr);

    TDateTime Date() const { return FDate; }
    // Another calendar day rebuilds the day selectors and the list of the pay period's days.
    void SetDate(TDateTime date);
    const TTimeCard& Draft() const { return FDraft; }

    // 入力終了, Esc and closing the window ask first when the shown card was changed.
    void reject() override;

    QPushButton* ButtonNextEmployee = nullptr;
    QPushButton* ButtonPriorMonth = nullptr;
    QPushButton* ButtonNextMonth = nullptr;
    QComboBox* ComboDate = nullptr;
    QComboBox* ComboEmployee = nullptr;
    QLabel* LabelDataStatus = nullptr;

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;
    void AcceptEditor() override;
    void UpdateControls() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTimeCard FDraft;
    TEmployeeList FEmployees;
    TCalendarItemMap FCalendar;
    TDateTime FDate;
    bool FDateSet = false;
    bool FSteppedByKey = false; // the day or employee list was stepped by a key, not chosen from its list
    TTimeCardInput* FInput = nullptr;

    // The day and employee of the card shown.
    int FShownDay = 0;
    int FShownEmployee = 0;

    void ShowSelectedCard();
    // Another day or employee was chosen: the shown card is left (asking when it was changed) or the choice is
    // taken back.
    void SelectionChanged();
    // True when the shown card may be left: unchanged, saved on はい, dropped on いいえ; false on キャンセル or when
    // saving failed.
    bool LeaveShownCard();
    void ShowStatus(bool saved);
    // Validates, applies and saves the card; false (with the message shown) when a check failed.
    bool SaveCard();
};
