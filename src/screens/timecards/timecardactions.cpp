/*
 * Carries out the time card workflows for the screens: creating a card with defaults after
 * checking the salary period and the leave date, opening the editor, deleting and pasting, each
 * ending in SaveTimeCard. A stored or locked salary status blocks creating and changing cards with
 * ConfirmedPeriodMessage, and failures are thrown as std::runtime_error for the caller to show.
 */
#include "screens/timecards/timecardactions.h"

#include <QApplication>
#include <stdexcept>

#include "app/qtext.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "screens/timecards/newtimecard.h"
#include "screens/timecards/timecardeditor.h"
#include "store/appdata.h"

const char* const ConfirmedPeriodMessage = "この期間は既に確定済みになっているため、追加や編集は禁止されています";

namespace {

bool IsConfirmed(int status) {
    return status == dsStored || status == dsLocked;
}

// Shows the wait cursor for its lifetime; the destructor restores it even when the save throws.
struct TBusyCursor {
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

std::unique_ptr<TTimeCard> MakeTimeCard(TAppData& data, int employeeID, TDateTime date) {
    const TDateTime day = date.DateOnly();
    if (IsConfirmed(data.GetSalaryStatus(employeeID, day))) throw std::runtime_error(ConfirmedPeriodMessage);
    TEmployee employee;
    const bool known = data.LoadEmployee(employeeID, employee);
    // After the leave date there is nobody to record a day for.
    if (known && employee.LeaveDate.DayNumber() > 1 && day > employee.LeaveDate.DateOnly())
        throw std::runtime_error("退職日(" + DateToStr(employee.LeaveDate) + ")より後のタイムカードは作成できません");
    auto card = std::make_unique<TTimeCard>(NewTimeCard(data, employeeID, day));
    // The employee's own scheduled minutes, when positive, replace those of the calendar or rule
    // set; Calc runs after so the figures use them.
    if (known && employee.RegularMinutes > 0) card->RegularMinutes = employee.RegularMinutes;
    card->Calc();
    return card;
}

void CheckChangeable(TAppData& data, const TTimeCard& card) {
    // Besides a confirmed salary period, any card whose status is not dsEditing is refused.
    if (card.Status != dsEditing || IsConfirmed(data.GetSalaryStatus(card.EmployeeID, card.Date)))
        throw std::runtime_error(ConfirmedPeriodMessage);
}

TCardChange SaveTimeCard(TAppData& data, TTimeCard& card) {
    // A negative result is a failure with its reason in LastError, a positive one means later
    // cards were changed as well, zero only this card.
    int changed = -1;
    {
        const TBusyCursor busy;
        changed = data.SaveTimeCardWithRelatives(card);
    }
    if (changed < 0) throw std::runtime_error(data.LastError());
    return changed > 0 ? TCardChange::SavedWithLater : TCardChange::Saved;
}

TCardChange EditTimeCard(TAppData& data, TTimeCard& card) {
    TTimeCardEditor* editor = Screens().Get<TTimeCardEditor>();
    editor->SetTimeCard(&card);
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
    card.Deleted = true;
    SaveTimeCard(data, card);
    return TCardChange::SavedWithLater;
}

TCardChange PasteTimeCard(TAppData& data, const TTimeCard& source, TTimeCard& card, QWidget* parent) {
    // An empty UpdateKey means nothing stored to protect, so the card is overwritten without the
    // check or the question.
    if (!card.UpdateKey.empty()) {
        // A confirmed card stays as it is, as it does in the editor.
        CheckChangeable(data, card);
        if (!Ask(parent, "既に入力済みです。\r\n上書きしますか？")) return TCardChange::None;
    }
    // Copying first means CopyFrom reads a separate object even when source and card are the same
    // card.
    const TTimeCard copy = source;
    card.CopyFrom(copy);
    return SaveTimeCard(data, card);
}
