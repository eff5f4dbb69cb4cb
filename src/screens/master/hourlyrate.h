#pragma once
// The hourly-rate summary of the employee editor: over twelve months from the first pay period of the business
// year, the work days and scheduled minutes of the calendar give a monthly average of scheduled time, and the
// monthly pay plus the additions that enter the hourly rate give the hourly unit rate and the statutory
// standard rate (a 40-hour week: days × 40 ÷ 7 ÷ 12 hours a month, cut to two decimals). Plain arithmetic,
// rounded half to even.

#include <optional>

#include "domain/datetime.h"
#include "domain/records.h"

struct THourlyRateInput {
    TDateTime Start, End;        // the twelve months
    int WorkDays = 0;            // work days of the span (W)
    int ScheduledMinutes = 0;    // scheduled minutes of the span by the calendar (M)
    int TypedDailyMinutes = 0;   // the employee's scheduled minutes a day as typed (0: none)
    int SettingDailyMinutes = 0; // the rule set's scheduled minutes a day
    TBaseSalaryType SalaryType = bstBase;
    long long Amount = 0;    // the monthly, daily or hourly amount
    long long Additions = 0; // the assigned amounts that enter the hourly rate (P)
};

struct THourlyRate {
    int Days = 0;
    int WorkDays = 0;
    int MonthlyMinutes = 0;            // round(M ÷ 12)
    long long MonthlyAmount = 0;       // A
    long long Additions = 0;           // P
    std::optional<long long> UnitRate; // none when there is no scheduled time
    long long StandardRate = 0;
    double StandardHours = 0; // H
};

THourlyRate CalcHourlyRate(const THourlyRateInput& in);
// The caption of row 5 by salary type: "基本給", "日給平均月額" or "時給平均月額".
const char* MonthlyAmountCaption(TBaseSalaryType type);
