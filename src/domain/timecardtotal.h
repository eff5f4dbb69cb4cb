#pragma once
// The score of one employee over one pay period: days by kind, minute totals and the category minutes.

#include <array>
#include <string>

#include "domain/calcsetting.h"
#include "domain/datetime.h"

class TTimeCardTotal {
public:
    TDateTime StartDate;
    TDateTime EndDate;
    double WorkDays = 0;
    // The statutory and scheduled holidays worked, among WorkDays (built with the score, not stored): a
    // daily wage does not pay them, their hours are paid by the premium lines.
    double HolidayWorkDays = 0;
    double PaidHolidays = 0;
    double MaxPaidHoliday = 0;
    TDateTime MaxPaidHolidayAt;
    double AfterPaidHolidays = 0;
    double SpecialHolidays = 0;
    double SubstituteHolidays = 0;
    double AbsenceDays = 0;
    int ActiveMinutes = 0;
    int BreakMinutes = 0;
    int OverMinutes = 0;
    int LateComingMinutes = 0;
    int LeaveEarlyMinutes = 0;
    double LateComingDays = 0;
    double LeaveEarlyDays = 0;
    int AvgRegularMinutes = 0;
    std::string Memo;

    // Everything but StartDate and EndDate back to zero.
    void Clear();
    void ClearWorkMinutes() { FWorkMinutes.fill(0); }
    int GetWorkMinutes(int kind) const {
        return kind >= 0 && kind < WorkTimeKindCount ? FWorkMinutes[size_t(kind)] : 0;
    }
    void SetWorkMinutes(int kind, int minutes) {
        if (kind >= 0 && kind < WorkTimeKindCount) FWorkMinutes[size_t(kind)] = minutes;
    }
    void Assign(const TTimeCardTotal& source) { *this = source; }

private:
    std::array<int, WorkTimeKindCount> FWorkMinutes{};
};
