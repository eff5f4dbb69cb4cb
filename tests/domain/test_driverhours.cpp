#include <gtest/gtest.h>

#include <functional>

#include "domain/driverhours.h"

namespace {

const TDateTime Monday = EncodeDate(2026, 4, 6); // week from Sunday 5 April

// A shift starting at hh:mm on the day (offset from Monday) lasting the minutes.
TDriverShift Shift(int day, int hour, int minute, int minutes, int over = 0, bool holiday = false) {
    TDriverShift s;
    s.Date = Monday.AddDays(day);
    s.Start = s.Date.AddMinutes(hour * 60 + minute);
    s.End = s.Start.AddMinutes(minutes);
    s.OverMinutes = over;
    s.HolidayWork = holiday;
    return s;
}

std::vector<TDriverFinding> FindingsOf(const TDriverDay& day, TDriverRule rule) {
    std::vector<TDriverFinding> found;
    for (const TDriverFinding& f : day.Findings)
        if (f.Rule == rule) found.push_back(f);
    return found;
}

TRuleLevel DayLevel(const TDriverDay& day, TDriverRule rule) {
    TRuleLevel level = rlOK;
    for (const TDriverFinding& f : FindingsOf(day, rule))
        level = std::max(level, f.Level);
    return level;
}

} // namespace

TEST(DriverHours, DayRestraintAtAndAroundItsLimits) {
    struct Case {
        int minutes;
        TRuleLevel level;
    };
    for (const Case& c :
         {Case{13 * 60, rlOK}, Case{13 * 60 + 1, rlNear}, Case{15 * 60, rlNear}, Case{15 * 60 + 1, rlBroken}}) {
        SCOPED_TRACE(c.minutes);
        const auto days = CheckDriverDays({Shift(0, 6, 0, c.minutes)}, {}, 1);
        ASSERT_EQ(days.size(), 1u);
        EXPECT_EQ(days[0].Restraint, c.minutes);
        EXPECT_EQ(DayLevel(days[0], drDayRestraint), c.level);
    }
    const auto days = CheckDriverDays({Shift(0, 6, 0, 15 * 60 + 1)}, {}, 1);
    EXPECT_EQ(FindingsOf(days[0], drDayRestraint)[0].Text, "拘束時間が15時間を超えています（15:01）");
}

TEST(DriverHours, NextShiftWithinTwentyFourHoursCountsInTheDay) {
    // 6:00-15:00, then 4:00-13:00 the next day: 4:00-6:00 lies within the first day's 24 hours.
    const auto days = CheckDriverDays({Shift(0, 6, 0, 9 * 60), Shift(1, 4, 0, 9 * 60)}, {}, 1);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].Restraint, 11 * 60);
    EXPECT_EQ(days[1].Restraint, 9 * 60);
    EXPECT_EQ(days[1].RestBefore, 13 * 60);
}

TEST(DriverHours, TheThirdLongDayOfAWeekBreaksTheRule) {
    // Monday, Wednesday and Friday beyond 14 hours; the next Monday starts a new week.
    const std::vector<TDriverShift> shifts{Shift(0, 5, 0, 14 * 60 + 1), Shift(2, 5, 0, 14 * 60 + 30),
                                           Shift(4, 5, 0, 14 * 60 + 1), Shift(7, 5, 0, 14 * 60 + 1)};
    const auto days = CheckDriverDays(shifts, {}, 1);
    ASSERT_EQ(days.size(), 4u);
    EXPECT_TRUE(days[0].Long);
    EXPECT_EQ(DayLevel(days[1], drLongDays), rlOK);
    EXPECT_EQ(DayLevel(days[2], drLongDays), rlBroken);
    EXPECT_EQ(FindingsOf(days[2], drLongDays)[0].Text, "拘束14時間超の日が週3回目です（週2回まで）");
    EXPECT_EQ(DayLevel(days[3], drLongDays), rlOK);
    // Exactly 14 hours is not a long day.
    EXPECT_FALSE(CheckDriverDays({Shift(0, 5, 0, 14 * 60)}, {}, 1)[0].Long);
    // With weeks from Monday the next Monday is a new week too, but Sunday the 12th still belongs to the first.
    const auto mondayWeeks = CheckDriverDays({shifts[0], shifts[1], Shift(6, 5, 0, 14 * 60 + 1)}, {}, 2);
    EXPECT_EQ(DayLevel(mondayWeeks[2], drLongDays), rlBroken);
}

TEST(DriverHours, RestBeforeAShift) {
    struct Case {
        int rest;
        TRuleLevel level;
    };
    for (const Case& c :
         {Case{8 * 60 + 59, rlBroken}, Case{9 * 60, rlNear}, Case{11 * 60 - 1, rlNear}, Case{11 * 60, rlOK}}) {
        SCOPED_TRACE(c.rest);
        TDriverShift first = Shift(0, 8, 0, 10 * 60); // ends 18:00
        TDriverShift next = Shift(1, 0, 0, 8 * 60);
        next.Start = first.End.AddMinutes(c.rest);
        next.End = next.Start.AddMinutes(8 * 60);
        const auto days = CheckDriverDays({next, first}, {}, 1); // sorted by their start
        ASSERT_EQ(days.size(), 2u);
        EXPECT_EQ(days[0].RestBefore, -1);
        EXPECT_EQ(days[1].RestBefore, c.rest);
        EXPECT_EQ(DayLevel(days[1], drRest), c.level);
    }
}

TEST(DriverHours, HolidayWorkAtMostOnceInTwoWeeks) {
    const auto near = CheckDriverDays({Shift(0, 8, 0, 480, 0, true), Shift(13, 8, 0, 480, 0, true)}, {}, 1);
    EXPECT_EQ(DayLevel(near[1], drHolidayWork), rlBroken);
    const auto apart = CheckDriverDays({Shift(0, 8, 0, 480, 0, true), Shift(14, 8, 0, 480, 0, true)}, {}, 1);
    EXPECT_EQ(DayLevel(apart[1], drHolidayWork), rlOK);
}

namespace {

// Calendar months of 2026 from January; the business year starts in January.
std::vector<TPeriod> Months(int count) {
    std::vector<TPeriod> months;
    for (int m = 1; m <= count; ++m) {
        const TDateTime start = EncodeDate(2026, m, 1);
        months.push_back({start, IncMonth(start, 1).AddDays(-1)});
    }
    return months;
}

// Shifts of a month adding up to the minutes: one a day from the first at 6:00, at most 12 hours each.
void AddMonth(std::vector<TDriverShift>& shifts, int month, int minutes, int overPerMonth = 0) {
    const TDateTime first = EncodeDate(2026, month, 1);
    for (int day = 0; minutes > 0; ++day) {
        const int span = std::min(minutes, 12 * 60);
        TDriverShift s;
        s.Date = first.AddDays(day);
        s.Start = s.Date.AddHours(6);
        s.End = s.Start.AddMinutes(span);
        s.OverMinutes = day == 0 ? overPerMonth : 0;
        shifts.push_back(s);
        minutes -= span;
    }
}

} // namespace

TEST(DriverHours, MonthRestraintWithAndWithoutTheAgreement) {
    struct Case {
        int hours;
        bool agreement;
        TRuleLevel level;
    };
    for (const Case& c :
         {Case{255, false, rlOK}, Case{256, false, rlNear}, Case{284, false, rlNear}, Case{285, false, rlBroken},
          Case{285, true, rlNear}, Case{310, true, rlNear}, Case{311, true, rlBroken}}) {
        SCOPED_TRACE(testing::Message() << c.hours << " " << c.agreement);
        std::vector<TDriverShift> shifts;
        AddMonth(shifts, 4, c.hours * 60);
        const TDriverCheck check = CheckDriverHours(shifts, Months(4), 0, {}, c.agreement, 1);
        EXPECT_EQ(check.MonthRestraint, c.hours * 60);
        EXPECT_EQ(check.MonthLimit, c.agreement ? 310 * 60 : 284 * 60);
        EXPECT_EQ(check.Levels[drMonthRestraint], c.level);
    }
}

TEST(DriverHours, MonthsBeyond284HoursUnderTheAgreement) {
    // Three months in a row are allowed, the fourth breaks the rule.
    std::vector<TDriverShift> shifts;
    for (int m = 1; m <= 4; ++m)
        AddMonth(shifts, m, 300 * 60);
    TDriverCheck check = CheckDriverHours(shifts, Months(4), 0, {}, true, 1);
    EXPECT_EQ(check.Levels[drMonthRestraint], rlBroken);
    EXPECT_EQ(check.Findings.back().Text, "284時間を超えた月が4か月連続です（3か月まで）");
    EXPECT_EQ(check.FirstDays[drMonthRestraint].DayNumber(), EncodeDate(2026, 4, 24).DayNumber());
    check = CheckDriverHours(shifts, Months(3), 0, {}, true, 1);
    EXPECT_EQ(check.Levels[drMonthRestraint], rlNear);

    // The seventh month beyond 284 hours in a business year, never more than three in a row.
    shifts.clear();
    const bool over[] = {true, true, false, true, true, false, true, true, false, true};
    for (int m = 1; m <= 10; ++m)
        AddMonth(shifts, m, over[m - 1] ? 290 * 60 : 250 * 60);
    check = CheckDriverHours(shifts, Months(10), 0, {}, true, 1);
    EXPECT_EQ(check.Levels[drMonthRestraint], rlBroken);
    EXPECT_EQ(check.Findings.back().Text, "284時間を超えた月が年7回目です（年6回まで）");
    // Counted from the business year's first month: with the year starting in February only six.
    check = CheckDriverHours(shifts, Months(10), 1, {}, true, 1);
    EXPECT_EQ(check.Levels[drMonthRestraint], rlNear);
}

TEST(DriverHours, YearFiguresUpToTheMonth) {
    // 80 hours of overtime a month: 960 hours at the end of the twelfth month is the limit itself.
    std::vector<TDriverShift> shifts;
    for (int m = 1; m <= 12; ++m)
        AddMonth(shifts, m, 200 * 60, 80 * 60);
    TDriverCheck check = CheckDriverHours(shifts, Months(12), 0, {}, false, 1);
    EXPECT_EQ(check.YearOvertime, 960 * 60);
    EXPECT_EQ(check.YearRestraint, 2400 * 60);
    EXPECT_EQ(check.Levels[drYearOvertime], rlNear);
    // The month where it came within 10 %: 864 hours were passed in the eleventh month (880 hours).
    EXPECT_EQ(MonthOf(check.FirstDays[drYearOvertime]), 11);
    shifts.back().OverMinutes += 1;
    check = CheckDriverHours(shifts, Months(12), 0, {}, false, 1);
    EXPECT_EQ(check.Levels[drYearOvertime], rlBroken);
    EXPECT_EQ(check.Findings.back().Text, "年間の時間外労働が960時間を超えています（960:01）");
    // A business year starting in July counts only July to December.
    check = CheckDriverHours(shifts, Months(12), 6, {}, false, 1);
    EXPECT_EQ(check.YearOvertime, 480 * 60 + 1);
    EXPECT_EQ(check.Levels[drYearOvertime], rlOK);

    // 3,300 hours a year; 3,400 under the agreement.
    shifts.clear();
    for (int m = 1; m <= 12; ++m)
        AddMonth(shifts, m, 280 * 60);
    check = CheckDriverHours(shifts, Months(12), 0, {}, false, 1);
    EXPECT_EQ(check.YearRestraint, 3360 * 60);
    EXPECT_EQ(check.Levels[drYearRestraint], rlBroken);
    check = CheckDriverHours(shifts, Months(12), 0, {}, true, 1);
    EXPECT_EQ(check.Levels[drYearRestraint], rlNear);
}

TEST(DriverHours, MonthFiguresComeFromTheShownMonthOnly) {
    std::vector<TDriverShift> shifts;
    AddMonth(shifts, 3, 100 * 60);
    shifts.push_back(Shift(0, 6, 0, 14 * 60 + 1)); // 6 April
    shifts.push_back(Shift(1, 5, 0, 8 * 60));      // a rest of 8:59 before it, so 6 April's 24 hours hold 15:01
    const TDriverCheck check = CheckDriverHours(shifts, Months(4), 0, {}, false, 1);
    EXPECT_EQ(check.MonthRestraint, 22 * 60 + 1);
    EXPECT_EQ(check.LongDays, 1);
    EXPECT_EQ(check.ShortestRest, 8 * 60 + 59);
    EXPECT_EQ(check.Levels[drRest], rlBroken);
    EXPECT_EQ(check.Levels[drDayRestraint], rlBroken);
    EXPECT_EQ(check.FirstDays[drRest].DayNumber(), Monday.AddDays(1).DayNumber());
    // The day that broke a rule is the one to open, not an earlier one that only came near.
    shifts.push_back(Shift(8, 8, 0, 8 * 60));
    shifts.push_back(Shift(9, 2, 0, 8 * 60));               // a rest of 10 hours on 15 April
    shifts.push_back(Shift(10, 1, 0, 8 * 60));              // a rest of 15 hours
    shifts.insert(shifts.begin(), Shift(-1, 6, 0, 8 * 60)); // 5 April: a rest of 10 hours before 6 April is near
    shifts.front().End = Monday.AddHours(-4);               // ends 20:00 on 5 April, 10 hours before 6:00
    const TDriverCheck later = CheckDriverHours(shifts, Months(4), 0, {}, false, 1);
    EXPECT_EQ(later.Levels[drRest], rlBroken);
    EXPECT_EQ(later.FirstDays[drRest].DayNumber(), Monday.AddDays(1).DayNumber());
    EXPECT_EQ(check.Worst(), rlBroken);
    EXPECT_EQ(check.Days.size(), 2u);
}

// A table of figures is refused at the first figure that cannot stand beside the others; the truck drivers' and
// the bus drivers' figures stand.
TEST(DriverHours, LimitsThatCannotStandAreRefused) {
    using L = TDriverLimits;
    struct Case {
        const char* Name;
        std::function<void(L&)> Change;
        int L::*Fault;
    };
    const Case cases[] = {
        {"truck drivers", [](L&) {}, nullptr},
        {"bus drivers",
         [](L& l) {
             l.LongDaysPerWeek = 3;
             l.MonthRestraint = 281 * 60;
             l.MonthRestraintAgreement = 294 * 60;
             l.MonthsInRow = 4;
         },
         nullptr},
        {"a day of 24 hours", [](L& l) { l.DayRestraintMax = 24 * 60; }, nullptr},
        {"beyond a day", [](L& l) { l.DayRestraintMax = 24 * 60 + 1; }, &L::DayRestraintMax},
        {"maximum below the rule", [](L& l) { l.DayRestraint = 15 * 60 + 1; }, &L::DayRestraintMax},
        {"long days counted from the rule", [](L& l) { l.LongDayRestraint = 13 * 60; }, nullptr},
        {"long days counted below the rule", [](L& l) { l.LongDayRestraint = 13 * 60 - 1; }, &L::LongDayRestraint},
        {"long days counted beyond the maximum", [](L& l) { l.LongDayRestraint = 15 * 60 + 1; }, &L::LongDayRestraint},
        {"no long day a week", [](L& l) { l.LongDaysPerWeek = 0; }, &L::LongDaysPerWeek},
        {"eight long days a week", [](L& l) { l.LongDaysPerWeek = 8; }, &L::LongDaysPerWeek},
        {"minimum rest above the target", [](L& l) { l.RestMin = 11 * 60 + 1; }, &L::RestMin},
        {"agreement below the month", [](L& l) { l.MonthRestraintAgreement = 283 * 60; }, &L::MonthRestraintAgreement},
        {"thirteen months a year", [](L& l) { l.AgreementMonths = 13; }, &L::AgreementMonths},
        {"more in a row than a year allows", [](L& l) { l.MonthsInRow = 7; }, &L::MonthsInRow},
        {"year below a month", [](L& l) { l.YearRestraint = 283 * 60; }, &L::YearRestraint},
        {"agreement below the year", [](L& l) { l.YearRestraintAgreement = 3299 * 60; }, &L::YearRestraintAgreement},
        {"no overtime", [](L& l) { l.YearOvertime = 0; }, &L::YearOvertime},
        {"holiday work every day", [](L& l) { l.HolidayWorkDays = 1; }, nullptr},
        {"holiday work never", [](L& l) { l.HolidayWorkDays = 0; }, &L::HolidayWorkDays},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        L limits;
        c.Change(limits);
        const TDriverLimitFault fault = CheckDriverLimits(limits);
        EXPECT_EQ(fault.Field, c.Fault);
        EXPECT_EQ(fault.Message.empty(), c.Fault == nullptr);
    }
}
