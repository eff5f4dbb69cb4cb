/*
 * Builds a statutory paid leave ledger. Grant dates fall 6 months after hire and yearly after
 * that, and each grant gets days only if the attendance callback for the period before it
 * qualifies. The days taken, sorted by date, then draw from the grants in date order (oldest
 * first) while a grant is unexpired and has days left. The ledger answers balances on a day.
 * CheckFiveDays combines its grants and days taken with a working-day callback to judge the 5-day
 * rule, while NextStatutoryGrant works from the hire date alone.
 */
#include "domain/paidleave.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "domain/numfmt.h"

int StatutoryGrantDays(int step, int weeklyDays) {
    static const std::array<std::array<int, 7>, 5> table{{
        {1, 2, 2, 2, 3, 3, 3},       // 1 day a week
        {3, 4, 4, 5, 6, 6, 7},       // 2 days
        {5, 6, 6, 8, 9, 10, 11},     // 3 days
        {7, 8, 9, 10, 12, 13, 15},   // 4 days
        {10, 11, 12, 14, 16, 18, 20} // full-time
    }};
    if (step < 0) return 0;
    // weeklyDays outside 1–4 (0 included) takes the full-time row, and steps past 6 stay at the
    // last column. Example: step 2 at 3 days a week gives 6.
    const size_t row = weeklyDays >= 1 && weeklyDays <= 4 ? size_t(weeklyDays - 1) : 4;
    return table[row][size_t(std::min(step, 6))];
}

TDateTime StatutoryGrantDate(TDateTime enterDate, int step) {
    // Step 1 falls 18 months after hire.
    return IncMonth(enterDate.DateOnly(), 6 + 12 * step);
}

TDateTime GrantExpiry(TDateTime grantDate) {
    return IncMonth(grantDate.DateOnly(), 24).AddDays(-1);
}

double TPaidLeaveLedger::Balance(TDateTime day) const {
    day = day.DateOnly();
    double balance = 0;
    for (size_t g = 0; g < Grants.size(); ++g) {
        const TLeaveGrant& grant = Grants[g];
        // A grant counts only from its date to its expiry, both included. Draws are summed from
        // Taken up to the day, not from Used, which covers the whole ledger.
        if (grant.Date > day || grant.Expiry < day) continue;
        double rest = grant.Days;
        for (const TLeaveTaken& t : Taken) {
            // Taken is in date order as the builder leaves it, so the first later entry ends the
            // scan.
            if (t.Date > day) break;
            for (const TLeaveTaken::TDraw& d : t.FromGrants)
                if (d.Grant == int(g)) rest -= d.Days;
        }
        balance += rest;
    }
    return balance;
}

TPaidLeaveLedger BuildPaidLeaveLedger(TDateTime enterDate, int weeklyDays, TDateTime upTo,
                                      const std::function<TLeaveAttendance(TDateTime from, TDateTime to)>& attendance,
                                      std::vector<TLeaveTaken> taken) {
    TPaidLeaveLedger ledger;
    // A default enter date means no hire date and gives an empty ledger.
    if (enterDate == TDateTime()) return ledger;
    upTo = upTo.DateOnly();
    TDateTime periodStart = enterDate.DateOnly();
    for (int step = 0;; ++step) {
        const TDateTime date = StatutoryGrantDate(enterDate, step);
        // Grants after upTo are left out, which is what ends the loop as the yearly dates pass it.
        if (date > upTo) break;
        TLeaveGrant grant;
        grant.Date = date;
        grant.Expiry = GrantExpiry(date);
        grant.Step = step;
        // Without an attendance callback, the default attendance has no working days and does not
        // qualify, so every grant is 0 days.
        grant.Attendance = attendance ? attendance(periodStart, date.AddDays(-1)) : TLeaveAttendance{};
        grant.Days = grant.Attendance.Qualifies() ? StatutoryGrantDays(step, weeklyDays) : 0;
        ledger.Grants.push_back(grant);
        periodStart = date;
    }
    // Drawing in date order lets earlier days use up older grants first; entries on the same day
    // may come in any order.
    std::sort(taken.begin(), taken.end(), [](const TLeaveTaken& a, const TLeaveTaken& b) { return a.Date < b.Date; });
    for (TLeaveTaken& t : taken) {
        t.Date = t.Date.DateOnly();
        t.FromGrants.clear();
        double need = t.Days;
        for (size_t g = 0; g < ledger.Grants.size() && need > 0; ++g) {
            TLeaveGrant& grant = ledger.Grants[g];
            if (grant.Date > t.Date || grant.Expiry < t.Date) continue;
            // Example: with 0.5 days left on the first grant and 11 on the second, a full day
            // draws 0.5 from each.
            const double draw = std::min(need, grant.Days - grant.Used);
            if (draw <= 0) continue;
            grant.Used += draw;
            need -= draw;
            t.FromGrants.push_back({int(g), draw});
        }
        // What no grant held is recorded here rather than driving a grant's rest below zero.
        t.Unheld = need;
    }
    ledger.Taken = std::move(taken);
    for (TLeaveGrant& grant : ledger.Grants)
        if (grant.Expiry < upTo) grant.Expired = grant.Days - grant.Used;
    return ledger;
}

TNextGrant NextStatutoryGrant(TDateTime enterDate, int weeklyDays, TDateTime after) {
    TNextGrant next;
    if (enterDate == TDateTime()) return next;
    for (int step = 0;; ++step) {
        const TDateTime date = StatutoryGrantDate(enterDate, step);
        // Takes the first grant date strictly after the day, with its days as if the attendance
        // qualified.
        if (date > after.DateOnly()) {
            next.Date = date;
            next.Step = step;
            next.Days = StatutoryGrantDays(step, weeklyDays);
            return next;
        }
    }
}

TFiveDayCheck CheckFiveDays(const TPaidLeaveLedger& ledger, TDateTime day,
                            const std::function<int(TDateTime from, TDateTime to)>& workingDays) {
    TFiveDayCheck check;
    day = day.DateOnly();
    for (const TLeaveGrant& grant : ledger.Grants) {
        const TDateTime yearEnd = IncMonth(grant.Date, 12).AddDays(-1);
        // A grant year is 12 months less a day, and grants under 10 days fall outside the rule. If
        // more than one grant matched, the last one in Grants would be kept.
        if (grant.Days < 10 || grant.Date > day || yearEnd < day) continue;
        check.Applies = true;
        check.YearStart = grant.Date;
        check.YearEnd = yearEnd;
        check.Granted = grant.Days;
    }
    if (!check.Applies) return check;
    for (const TLeaveTaken& t : ledger.Taken)
        if (t.Date >= check.YearStart && t.Date <= check.YearEnd) check.Taken += t.Days;
    check.ToTake = std::max(0.0, RequiredLeaveDays - check.Taken);
    check.WorkingDaysLeft = workingDays ? workingDays(day, check.YearEnd) : 0;
    // Counts the days left including the day itself, in average months of 365.25 / 12 days; 61
    // days gives about 2.0.
    check.MonthsLeft = (check.YearEnd.DayNumber() - day.DayNumber() + 1) / (365.25 / 12);
    if (check.ToTake <= 0) return check;
    const std::string toTake = FormatFloat("0.#", check.ToTake);
    const std::string until = FormatDateTime("M月d日", check.YearEnd);
    // Broken when the working days left cannot hold the days still to take; otherwise near when
    // fewer months remain than days to take. Without a workingDays callback the days left are 0,
    // so any shortfall is broken.
    if (check.WorkingDaysLeft < check.ToTake) {
        check.Level = rlBroken;
        check.Text = fmt::format("有給休暇をあと{}日取得させる必要がありますが、{}までの労働日が{}日しかありません",
                                 toTake, until, check.WorkingDaysLeft);
    } else if (check.MonthsLeft < check.ToTake) {
        check.Level = rlNear;
        check.Text = fmt::format("有給休暇をあと{}日、{}までに取得させる必要があります", toTake, until);
    }
    return check;
}
