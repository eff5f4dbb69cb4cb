/*
 * Guards and saves time cards. The checks ask TAppData for the employee's salary status on the
 * card's day and throw ConfirmedPeriodMessage when it is stored or locked. Saving goes through
 * SaveTimeCardWithRelatives under a busy scope.
 */
#include "workflows/timecardactions.h"

#include <stdexcept>

#include "store/appdata.h"
#include "workflows/busy.h"

const char* const ConfirmedPeriodMessage = "この期間は既に確定済みになっているため、追加や編集は禁止されています";

namespace {

bool IsConfirmed(int status) {
    return status == dsStored || status == dsLocked;
}

} // namespace

void CheckPeriodOpen(TAppData& data, int employeeID, TDateTime day) {
    // DateOnly drops the time of day before the lookup.
    if (IsConfirmed(data.GetSalaryStatus(employeeID, day.DateOnly()))) throw std::runtime_error(ConfirmedPeriodMessage);
}

void CheckChangeable(TAppData& data, const TTimeCard& card) {
    // A card not in editing status is refused even when its salary is still open.
    if (card.Status != dsEditing || IsConfirmed(data.GetSalaryStatus(card.EmployeeID, card.Date)))
        throw std::runtime_error(ConfirmedPeriodMessage);
}

TCardChange SaveTimeCard(TAppData& data, TTimeCard& card) {
    int changed = -1;
    {
        const TBusyScope busy;
        changed = data.SaveTimeCardWithRelatives(card);
    }
    // A negative result is a failure; a positive one means later cards were saved too, zero means
    // the card alone.
    if (changed < 0) throw std::runtime_error(data.LastError());
    return changed > 0 ? TCardChange::SavedWithLater : TCardChange::Saved;
}

TCardChange RemoveTimeCard(TAppData& data, TTimeCard& card) {
    CheckChangeable(data, card);
    card.Deleted = true;
    // The result is SavedWithLater whatever SaveTimeCard reports; a failed save has already
    // thrown.
    SaveTimeCard(data, card);
    return TCardChange::SavedWithLater;
}
