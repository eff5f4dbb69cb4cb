/*
 * Gives each figure of the rule set's driver-limit table a stored name, and checks a whole table
 * before it is used. DriverLimitFields pairs each name with a member pointer, so a store can read
 * and write the figures by name. CheckDriverLimits goes through the figures in that same order and
 * returns the first one outside its range, with the Japanese message to show. Several ranges take
 * their bounds from other figures of the same table, so each such bound only means something once
 * the figure it comes from has passed earlier in the list.
 */
#include "domain/driverlimits.h"

#include <algorithm>

const std::vector<TDriverLimitField>& DriverLimitFields() {
    // Built once on the first call and returned by reference. This order is also the order in
    // which CheckDriverLimits reports faults.
    static const std::vector<TDriverLimitField> fields{
        {"dayRestraint", &TDriverLimits::DayRestraint},
        {"dayRestraintMax", &TDriverLimits::DayRestraintMax},
        {"longDayRestraint", &TDriverLimits::LongDayRestraint},
        {"longDaysPerWeek", &TDriverLimits::LongDaysPerWeek},
        {"restTarget", &TDriverLimits::RestTarget},
        {"restMin", &TDriverLimits::RestMin},
        {"monthRestraint", &TDriverLimits::MonthRestraint},
        {"monthRestraintAgreement", &TDriverLimits::MonthRestraintAgreement},
        {"agreementMonths", &TDriverLimits::AgreementMonths},
        {"monthsInRow", &TDriverLimits::MonthsInRow},
        {"yearRestraint", &TDriverLimits::YearRestraint},
        {"yearRestraintAgreement", &TDriverLimits::YearRestraintAgreement},
        {"yearOvertime", &TDriverLimits::YearOvertime},
        {"holidayWorkDays", &TDriverLimits::HolidayWorkDays},
    };
    return fields;
}

namespace {
// Minutes in a day.
constexpr int Day = 24 * 60;
// 31 days come to 44,640 minutes, the 744 hours named in the month messages.
constexpr int LongestMonth = 31 * Day;
// 366 days come to 527,040 minutes, the 8,784 hours named in the year messages.
constexpr int LongestYear = 366 * Day;
} // namespace

TDriverLimitFault CheckDriverLimits(const TDriverLimits& l) {
    struct TRange {
        int TDriverLimits::*Field;
        int Low, High;
        const char* Message;
    };
    // In the order of the table: each figure between what it extends or is counted from and the span it counts
    // in. A stored figure of zero or less means the built-in one, so none may be zero.
    const TRange ranges[] = {
        {&TDriverLimits::DayRestraint, 1, Day, "1日の拘束時間は24時間以内にしてください"},
        {&TDriverLimits::DayRestraintMax, l.DayRestraint, Day,
         "1日の拘束時間の上限は1日の拘束時間以上、24時間以内にしてください"},
        {&TDriverLimits::LongDayRestraint, l.DayRestraint, l.DayRestraintMax,
         "回数を数える長い拘束時間は1日の拘束時間から上限までの間にしてください"},
        {&TDriverLimits::LongDaysPerWeek, 1, 7, "長い拘束の日の回数は週1回から7回までにしてください"},
        {&TDriverLimits::RestTarget, 1, Day, "休息期間の目標は24時間以内にしてください"},
        {&TDriverLimits::RestMin, 1, l.RestTarget, "休息期間の下限は目標以下にしてください"},
        {&TDriverLimits::MonthRestraint, 1, LongestMonth, "1か月の拘束時間は744時間（31日）以内にしてください"},
        {&TDriverLimits::MonthRestraintAgreement, l.MonthRestraint, LongestMonth,
         "協定による1か月の拘束時間は1か月の拘束時間以上、744時間以内にしてください"},
        {&TDriverLimits::AgreementMonths, 1, 12, "協定で延長できる月数は1か月から12か月までにしてください"},
        {&TDriverLimits::MonthsInRow, 1, l.AgreementMonths,
         "連続して延長できる月数は1か月から協定で延長できる月数までにしてください"},
        {&TDriverLimits::YearRestraint, l.MonthRestraint, LongestYear,
         "1年の拘束時間は1か月の拘束時間以上、8,784時間以内にしてください"},
        {&TDriverLimits::YearRestraintAgreement, l.YearRestraint, LongestYear,
         "協定による1年の拘束時間は1年の拘束時間以上、8,784時間以内にしてください"},
        {&TDriverLimits::YearOvertime, 1, LongestYear, "1年の時間外労働は8,784時間以内にしてください"},
        {&TDriverLimits::HolidayWorkDays, 1, 366, "法定休日の労働の間隔は1日から366日までにしてください"},
    };
    // A lower bound taken from another figure is raised to at least 1, so a zero or negative
    // figure never passes. The loop stops at the first figure out of range: with AgreementMonths 4
    // and MonthsInRow 5, MonthsInRow fails because 5 > 4.
    for (const TRange& r : ranges)
        if (l.*r.Field < std::max(r.Low, 1) || l.*r.Field > r.High) return {r.Field, r.Message};
    // No fault: Field is null and Message is empty.
    return {};
}
