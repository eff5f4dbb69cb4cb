#include "demomasters.h"

#include <algorithm>
#include <stdexcept>

#include "store/appdata.h"

int StatutoryPaidLeaveDays(int halfYears, bool fourDaysAWeek) {
    static const int fullTime[] = {10, 11, 12, 14, 16, 18, 20};
    static const int fourDays[] = {7, 8, 9, 10, 12, 13, 15};
    if (halfYears < 1) return 0;
    const int step = std::min((halfYears - 1) / 2, 6);
    return fourDaysAWeek ? fourDays[step] : fullTime[step];
}

namespace {

void Check(int result, TAppData& data) {
    if (result < 0) throw std::runtime_error("マスターを保存できません: " + data.LastError());
}

// The latest grant on or before the day: its date and the days held then (with what was left of the grant
// before, which stays valid for two years).
void GrantPaidLeave(TEmployee& e, TDateTime until) {
    const bool partTime = e.BaseSalaryType == bstPart;
    TDateTime grant = IncMonth(e.EnterDate, 6);
    int halfYears = 1;
    if (e.EnterDate == TDateTime() || grant > until) {
        e.MaxPaidHoliday = 0;
        e.MaxPaidHolidayAt = e.EnterDate;
        return;
    }
    while (IncMonth(grant, 12) <= until) {
        grant = IncMonth(grant, 12);
        halfYears += 2;
    }
    const int previous = StatutoryPaidLeaveDays(halfYears - 2, partTime);
    const int carried = std::max(0, previous - 4 - e.ID % 6);
    e.MaxPaidHoliday = StatutoryPaidLeaveDays(halfYears, partTime) + carried;
    e.MaxPaidHolidayAt = grant;
}

} // namespace

void WriteMasterDemo(TAppData& data, std::vector<std::unique_ptr<TEmployee>>& employees, TDateTime until) {
    TDepartment closed;
    closed.Name = "旧大宮営業所";
    closed.Memo = "配送部へ統合";
    closed.Deleted = true;
    Check(data.SaveDepartment(closed), data);
    TSalaryItem oldItem("皆勤手当", sikSupply, 5000);
    oldItem.ID = 0;
    oldItem.IncludePerHour = true;
    oldItem.Memo = "無事故手当に切替";
    oldItem.Deleted = true;
    Check(data.SaveSalaryItem(oldItem), data);
    // Commission pay names its overtime line, as the salary item editor asks.
    TSalaryItemList items;
    data.LoadSalaryItems(items, false);
    for (auto& item : items)
        if (item->IsCommission && item->CommissionOverName.empty()) {
            item->CommissionOverName = item->Name + "残業手当";
            Check(data.SaveSalaryItem(*item), data);
        }
    for (auto& e : employees) {
        data.LoadEmployeeSalaryItems(*e); // the items as the master has them now
        GrantPaidLeave(*e, until);
        e->Deleted = e->State == esRetirement;
        Check(data.SaveEmployee(*e), data);
    }
}
