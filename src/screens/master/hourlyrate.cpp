/*
 * Turns a year of calendar figures and one employee's pay into monthly averages and two hourly
 * rates, and picks the caption of the monthly amount row by salary type.
 */
#include "screens/master/hourlyrate.h"

#include <cmath>

namespace {

long long RoundEven(double v) {
    // nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    return (long long)std::nearbyint(v);
}

// A wage rate is rounded as the salary rounds it: a fraction of 50 sen or more makes a whole yen.
long long RoundWage(double v) {
    return (long long)std::floor(v + 0.5);
}

} // namespace

THourlyRate CalcHourlyRate(const THourlyRateInput& in) {
    THourlyRate r;
    r.Days = DaysBetween(in.Start, in.End) + 1;
    r.WorkDays = in.WorkDays;
    double minutes = in.ScheduledMinutes;
    // Typed daily minutes replace the calendar's total only when set and different from the rule
    // set's value, e.g. 450 × 240 work days = 108000 minutes.
    if (in.TypedDailyMinutes > 0 && in.TypedDailyMinutes != in.SettingDailyMinutes)
        minutes = double(in.TypedDailyMinutes) * in.WorkDays;
    r.MonthlyMinutes = int(RoundEven(minutes / 12));
    switch (in.SalaryType) {
    case bstDaily:
        r.MonthlyAmount = RoundEven(double(in.Amount) * in.WorkDays / 12);
        break;
    case bstPart:
        r.MonthlyAmount = RoundEven(double(in.Amount) * minutes / 12 / 60);
        break;
    default:
        r.MonthlyAmount = in.Amount;
        break;
    }
    r.Additions = in.Additions;
    const double pay = double(r.MonthlyAmount + r.Additions);
    const double monthlyHours = minutes / 12 / 60;
    if (monthlyHours > 0) r.UnitRate = RoundWage(pay / monthlyHours);
    // For 365 days: 365 × 40 ÷ 7 ÷ 12 = 173.8095…, times 100 is 17380.95, truncated to 17380,
    // giving 173.80 hours.
    r.StandardHours = std::trunc(double(r.Days) * 40 / 7 / 12 * 100) / 100;
    r.StandardRate = r.StandardHours > 0 ? RoundWage(pay / r.StandardHours) : 0;
    return r;
}

const char* MonthlyAmountCaption(TBaseSalaryType type) {
    switch (type) {
    case bstDaily:
        return "日給平均月額";
    case bstPart:
        return "時給平均月額";
    default:
        return "基本給";
    }
}
