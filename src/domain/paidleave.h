#pragma once
// Statutory paid leave (年次有給休暇): the days the law grants from the hire date, their expiry after two years,
// the days taken drawn from the oldest grant first, and the rule that an employee granted 10 days or more takes
// at least 5 of them within the year from the grant date.

#include <functional>
#include <string>
#include <vector>

#include "domain/datetime.h"
#include "domain/driverhours.h"

// The days granted at a service step (0: after 6 months, 1: 1.5 years ... 6: 6.5 years and every year after) for
// the scheduled days a week: 0 or 5 and more full-time, 1 to 4 the proportional days.
int StatutoryGrantDays(int step, int weeklyDays);
// The day of the grant of a step: 6 months after the hire date, then yearly.
TDateTime StatutoryGrantDate(TDateTime enterDate, int step);
// The last day on which a grant can be taken: two years after the grant date, less one day.
TDateTime GrantExpiry(TDateTime grantDate);

// The attendance of the period before a grant: its working days and the days of absence among them.
struct TLeaveAttendance {
    double WorkingDays = 0;
    double AbsenceDays = 0;
    // The rate of attended days (leave days count as attended); 0 without working days.
    double Rate() const { return WorkingDays > 0 ? (WorkingDays - AbsenceDays) / WorkingDays : 0; }
    // The law's 80 %: attended days × 5 at least working days × 4 (no rounding).
    bool Qualifies() const { return WorkingDays > 0 && (WorkingDays - AbsenceDays) * 5 >= WorkingDays * 4; }
};

struct TLeaveGrant {
    TDateTime Date;
    TDateTime Expiry;
    int Step = 0;
    double Days = 0;     // 0 when the attendance did not qualify
    TLeaveAttendance Attendance;
    double Used = 0;     // days drawn from this grant
    double Expired = 0;  // days left when it expired
};

struct TLeaveTaken {
    TDateTime Date;
    double Days = 1;
    // The grants the day drew from (index into Grants) and how much from each; a day beyond every grant's rest
    // draws from none.
    struct TDraw {
        int Grant;
        double Days;
    };
    std::vector<TDraw> FromGrants;
    double Unheld = 0; // the part of the day no grant held
};

struct TPaidLeaveLedger {
    std::vector<TLeaveGrant> Grants; // by date, every statutory grant date up to the ledger's day
    std::vector<TLeaveTaken> Taken;  // by date

    // The days held on a day: the unexpired grants' days less the days taken from them up to that day.
    double Balance(TDateTime day) const;
};

// The ledger from the hire date to the day: the statutory grants (each with the attendance of the period before
// it, from the hire date or the previous grant date to the day before) and the days taken, drawn from the oldest
// unexpired grant first.
TPaidLeaveLedger BuildPaidLeaveLedger(TDateTime enterDate, int weeklyDays, TDateTime upTo,
                                      const std::function<TLeaveAttendance(TDateTime from, TDateTime to)>& attendance,
                                      std::vector<TLeaveTaken> taken);

// The next statutory grant after the day: its date, step and days (as if the attendance qualifies).
struct TNextGrant {
    TDateTime Date;
    int Step = 0;
    int Days = 0;
};
TNextGrant NextStatutoryGrant(TDateTime enterDate, int weeklyDays, TDateTime after);

// The 5-day rule for the grant year that contains the day.
struct TFiveDayCheck {
    bool Applies = false; // a grant of 10 days or more whose year contains the day
    TDateTime YearStart, YearEnd;
    double Granted = 0;
    double Taken = 0;
    double ToTake = 0;        // days still to take (0 when done)
    int WorkingDaysLeft = 0;  // from the day to the end of the year
    double MonthsLeft = 0;
    TRuleLevel Level = rlOK;
    std::string Text;
};
constexpr double RequiredLeaveDays = 5;
TFiveDayCheck CheckFiveDays(const TPaidLeaveLedger& ledger, TDateTime day,
                            const std::function<int(TDateTime from, TDateTime to)>& workingDays);
