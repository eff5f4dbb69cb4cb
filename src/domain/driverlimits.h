#pragma once
// The figures of the drivers' working-hours standard, a table of the rule set (the check is in driverhours.h).

#include <string>
#include <vector>

// The limits in minutes (and counts), truck drivers' figures by default.
struct TDriverLimits {
    int DayRestraint = 13 * 60;             // a day's restraint as the rule
    int DayRestraintMax = 15 * 60;          // never beyond
    int LongDayRestraint = 14 * 60;         // days beyond this ...
    int LongDaysPerWeek = 2;                // ... at most this often a week
    int RestTarget = 11 * 60;               // the rest to aim for
    int RestMin = 9 * 60;                   // never less
    int MonthRestraint = 284 * 60;          // a month's restraint
    int MonthRestraintAgreement = 310 * 60; // under a labour-management agreement ...
    int AgreementMonths = 6;                // ... in at most this many months of a year
    int MonthsInRow = 3;                    // months beyond MonthRestraint at most this many in a row
    int YearRestraint = 3300 * 60;
    int YearRestraintAgreement = 3400 * 60;
    int YearOvertime = 960 * 60; // overtime beyond the statutory day and week
    int HolidayWorkDays = 14;    // work on a statutory holiday at most once in this many days

    bool operator==(const TDriverLimits&) const = default;
};

// One figure of the table with its stored name (the rule set's table of driver limits).
struct TDriverLimitField {
    const char* Name;
    int TDriverLimits::*Field;
};
const std::vector<TDriverLimitField>& DriverLimitFields();

// The first figure of the table (in the order of DriverLimitFields) that cannot stand, with why in Japanese: a
// figure beyond the day, month or year it counts in, a limit below the rule it extends, a count outside its week
// or year. Field is null when every figure can stand.
struct TDriverLimitFault {
    int TDriverLimits::*Field = nullptr;
    std::string Message;
};
TDriverLimitFault CheckDriverLimits(const TDriverLimits& limits);
