/*
 * Makes, edits, deletes and pastes cards for the screens: it builds a card with the program's
 * defaults, opens the editor and asks the user, and leaves the period checks, the removal and the
 * saving to CheckPeriodOpen, CheckChangeable, RemoveTimeCard and SaveTimeCard.
 */
#include "screens/timecards/timecardeditactions.h"

#include <stdexcept>

#include "app/qtext.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "screens/timecards/newtimecard.h"
#include "screens/timecards/timecardeditor.h"
#include "store/appdata.h"

std::unique_ptr<TTimeCard> MakeTimeCard(TAppData& data, int employeeID, TDateTime date) {
    const TDateTime day = date.DateOnly();
    // Throws before anything is loaded when the salary period can no longer take cards.
    CheckPeriodOpen(data, employeeID, day);
    TEmployee employee;
    const bool known = data.LoadEmployee(employeeID, employee);
    // After the leave date there is nobody to record a day for.
    if (known && employee.LeaveDate.DayNumber() > 1 && day > employee.LeaveDate.DateOnly())
        throw std::runtime_error("退職日(" + DateToStr(employee.LeaveDate) + ")より後のタイムカードは作成できません");
    auto card = std::make_unique<TTimeCard>(NewTimeCard(data, employeeID, day));
    // A positive scheduled minutes of the employee's own replaces the calendar's or rule set's,
    // and Calc then runs with it.
    if (known && employee.RegularMinutes > 0) card->RegularMinutes = employee.RegularMinutes;
    card->Calc();
    return card;
}

TCardChange EditTimeCard(TAppData& data, TTimeCard& card) {
    TTimeCardEditor* editor = Screens().Get<TTimeCardEditor>();
    editor->SetTimeCard(&card);
    // Nothing is saved when the editor is cancelled; otherwise SaveTimeCard's result is passed on.
    if (!editor->Execute()) return TCardChange::None;
    return SaveTimeCard(data, card);
}

TCardChange DeleteTimeCard(TAppData& data, TTimeCard& card, QWidget* parent) {
    CheckChangeable(data, card);
    TEmployee employee;
    data.LoadEmployee(card.EmployeeID, employee);
    const QString question = Q(employee.Name) + "\r\n" + Q(FormatDateTime("M月d日(ddd)", card.Date)) + "\r\n" +
                             "この勤怠データを削除します。\r\nよろしいですか？";
    if (!Ask(parent, question)) return TCardChange::None;
    return RemoveTimeCard(data, card);
}

TCardChange PasteTimeCard(TAppData& data, const TTimeCard& source, TTimeCard& card, QWidget* parent) {
    // An empty UpdateKey leaves nothing stored to protect, so neither the check nor the question
    // applies.
    if (!card.UpdateKey.empty()) {
        // A confirmed card stays as it is, as it does in the editor.
        CheckChangeable(data, card);
        if (!Ask(parent, "既に入力済みです。\r\n上書きしますか？")) return TCardChange::None;
    }
    const TTimeCard copy = source;
    card.CopyFrom(copy);
    return SaveTimeCard(data, card);
}
