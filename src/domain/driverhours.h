#pragma once
// The drivers' working-hours standard (自動車運転者の労働時間等の改善のための基準) and the yearly overtime cap of
// drivers, checked from the shifts of the time cards. A shift's span is its restraint time (拘束時間); the gap
// between the end of one shift and the start of the next is the rest period (休息期間). The figures are a table
// of the rule set (TDriverLimits); the built-in ones are those of truck drivers since April 2024.

#include <array>
#include <string>
#include <vector>

#include "domain/calcsetting.h"
#include "domain/driverlimits.h"


// One shift of a driver: a time card with work.
struct TDriverShift {
    TDateTime Date;        // the card's day
    TDateTime Start, End;  // the span of work
    int OverMinutes = 0;   // overtime beyond the statutory day and week
    bool HolidayWork = false; // work on the statutory holiday
};

enum TDriverRule {
    drDayRestraint = 0, // a day's restraint (13 h, at most 15 h)
    drLongDays = 1,     // days beyond 14 h in a week
    drRest = 2,         // the rest before a shift
    drMonthRestraint = 3,
    drYearRestraint = 4,
    drYearOvertime = 5,
    drHolidayWork = 6,
};
constexpr int DriverRuleCount = 7;
std::string DriverRuleText(int rule);

// OK, within 10 % of the limit (or allowed only by exception), broken.
enum TRuleLevel { rlOK = 0, rlNear = 1, rlBroken = 2 };

struct TDriverFinding {
    TDateTime Date;
    TDriverRule Rule = drDayRestraint;
    TRuleLevel Level = rlOK;
    std::string Text;
};

// The daily figures of one shift. A day's restraint follows the rule's 24 hours from the start of the shift:
// the part of a next shift that starts within them counts in this day too.
struct TDriverDay {
    TDateTime Date;
    int Restraint = 0;
    int RestBefore = -1; // minutes since the previous shift ended; -1 without one
    bool Long = false;   // beyond LongDayRestraint
    std::vector<TDriverFinding> Findings;
    TRuleLevel Level() const;
};

// The figures of the daily rules for each shift, in date order (shifts sorted by their start).
std::vector<TDriverDay> CheckDriverDays(std::vector<TDriverShift> shifts, const TDriverLimits& limits,
                                        int startOfWeek);

struct TDriverCheck {
    int MonthRestraint = 0;
    int MonthLimit = 0;   // the month's limit that applies (284 h, or 310 h under the agreement)
    int YearRestraint = 0; // the business year up to the end of the month
    int YearLimit = 0;
    int ShortestRest = -1; // the month's shortest rest; -1 without one
    int LongDays = 0;      // the month's days beyond 14 h
    int YearOvertime = 0;  // the business year up to the end of the month
    int HolidayWorks = 0;  // the month's days of work on a statutory holiday
    std::array<TRuleLevel, DriverRuleCount> Levels{};
    // The first day of the month on which each rule was broken or came near (0 when none).
    std::array<TDateTime, DriverRuleCount> FirstDays{};
    // The month's findings in date order (the month's and year's own last).
    std::vector<TDriverFinding> Findings;
    std::vector<TDriverDay> Days; // the month's shifts

    TRuleLevel Worst() const;
};

// The check of one driver for the last of the months (consecutive pay periods, the last one shown). The business
// year starts with months[yearStart]; earlier months only count for months beyond the limit in a row. The shifts
// cover the months and the day before and after them.
TDriverCheck CheckDriverHours(const std::vector<TDriverShift>& shifts, const std::vector<TPeriod>& months,
                              int yearStart, const TDriverLimits& limits, bool agreement, int startOfWeek);

// The level of a figure against its limit: beyond it broken, beyond 90 % of it near.
TRuleLevel LevelOf(int value, int limit);
// "13:01" for minutes of restraint and rest.
std::string DriverHoursText(int minutes);
