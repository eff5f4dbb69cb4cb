/*
 * Checks drivers' shifts against the drivers' working-hours limits and writes its findings as
 * Japanese text. CheckDriverDays sorts the shifts by start and judges each one's restraint over
 * the 24 hours from its start, the rest before it, the long days in its week and the spacing of
 * holiday work. CheckDriverHours runs those day checks over all the shifts, keeps only the days in
 * the last of the given periods, then adds shift spans period by period to judge the month's
 * restraint, with or without the agreement's wider limit, and the restraint and overtime since the
 * business year began. For each rule it keeps the worst level and the first day that level was
 * reached, and it returns the findings ordered by date. LevelOf grades every sum the same way:
 * beyond the limit is broken, beyond 90 % of it is near.
 */
#include "domain/driverhours.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

std::string DriverRuleText(int rule) {
    switch (rule) {
    case drDayRestraint:
        return "1日の拘束時間";
    case drLongDays:
        return "長い拘束の日の回数";
    case drRest:
        return "休息期間";
    case drMonthRestraint:
        return "1か月の拘束時間";
    case drYearRestraint:
        return "1年の拘束時間";
    case drYearOvertime:
        return "年間の時間外労働";
    case drHolidayWork:
        return "休日労働の回数";
    default:
        return "";
    }
}

std::string DriverHoursText(int minutes) {
    if (minutes < 0) return "";
    // Negative minutes stand for no value and print nothing; 605 prints "10:05".
    return fmt::format("{}:{:02}", minutes / 60, minutes % 60);
}

namespace {

std::string Hours(int minutes) {
    // Whole hours read as "13時間"; anything else falls back to H:MM, so 750 gives "12:30".
    return minutes % 60 == 0 ? fmt::format("{}時間", minutes / 60) : DriverHoursText(minutes);
}

TRuleLevel Worse(TRuleLevel a, TRuleLevel b) {
    // The levels are compared by their order throughout, OK below near below broken.
    return std::max(a, b);
}

int WeekKey(TDateTime date, int startOfWeek) {
    // The day number of the first day of the date's week. Example: a week starting on Sunday (1)
    // and a Wednesday (4) give (4 - 1 + 7) % 7 = 3, so the key is three days back.
    return date.DayNumber() - (DayOfWeek(date) - startOfWeek + 7) % 7;
}

} // namespace

TRuleLevel LevelOf(int value, int limit) {
    // A limit of 0 or less switches the rule off. Near means strictly over 90 %: with a limit of
    // 780, 702 is OK and 703 is near; the products are taken in 64 bits so large values do not
    // overflow.
    if (limit <= 0) return rlOK;
    if (value > limit) return rlBroken;
    if (int64_t(value) * 10 > int64_t(limit) * 9) return rlNear;
    return rlOK;
}

TRuleLevel TDriverDay::Level() const {
    TRuleLevel level = rlOK;
    for (const TDriverFinding& f : Findings)
        level = Worse(level, f.Level);
    return level;
}

TRuleLevel TDriverCheck::Worst() const {
    return *std::max_element(Levels.begin(), Levels.end());
}

std::vector<TDriverDay> CheckDriverDays(std::vector<TDriverShift> shifts, const TDriverLimits& limits,
                                        int startOfWeek) {
    // The shifts arrive by value, so sorting them leaves the caller's vector as it was.
    std::sort(shifts.begin(), shifts.end(),
              [](const TDriverShift& a, const TDriverShift& b) { return a.Start < b.Start; });
    std::vector<TDriverDay> days;
    std::map<int, int> longDaysOfWeek;
    // Kept one above the day number so that 0 means "none yet", even for day number 0.
    int lastHolidayWork = 0; // day number + 1 of the last holiday work
    for (size_t i = 0; i < shifts.size(); ++i) {
        const TDriverShift& s = shifts[i];
        TDriverDay day;
        day.Date = s.Date;
        // The rule's day is the 24 hours from the start: a next shift starting within them adds its part.
        const TDateTime dayEnd = s.Start.AddHours(24);
        // A shift whose end is not after its start counts 0. Example: 8:00 to 20:00 gives 720, and
        // a next shift from 6:00 to 18:00 the next day adds the 120 minutes before 8:00, so 840.
        day.Restraint = MinutesBetween(s.Start, std::max(s.Start, s.End));
        for (size_t j = i + 1; j < shifts.size() && shifts[j].Start < dayEnd; ++j)
            day.Restraint +=
                MinutesBetween(shifts[j].Start, std::max(shifts[j].Start, std::min(shifts[j].End, dayEnd)));
        // Rest is measured from the previous shift in start order; an overlap counts 0. The first
        // shift keeps the RestBefore its type gives it, and the rest checks act only on values of
        // 0 or more.
        if (i > 0) day.RestBefore = s.Start > shifts[i - 1].End ? MinutesBetween(shifts[i - 1].End, s.Start) : 0;

        const auto add = [&day](TDriverRule rule, TRuleLevel level, std::string text) {
            day.Findings.push_back({day.Date, rule, level, std::move(text)});
        };
        // Only one finding per day: over DayRestraintMax is broken, and between DayRestraint and
        // the maximum is near.
        if (day.Restraint > limits.DayRestraintMax)
            add(drDayRestraint, rlBroken,
                fmt::format("拘束時間が{}を超えています（{}）", Hours(limits.DayRestraintMax),
                            DriverHoursText(day.Restraint)));
        else if (day.Restraint > limits.DayRestraint)
            add(drDayRestraint, rlNear,
                fmt::format("拘束時間が{}を超えています（{}、上限{}）", Hours(limits.DayRestraint),
                            DriverHoursText(day.Restraint), Hours(limits.DayRestraintMax)));
        day.Long = day.Restraint > limits.LongDayRestraint;
        if (day.Long) {
            // Long days are counted by week key, so from the LongDaysPerWeek + 1-th long day of a
            // week onward each one is broken.
            const int count = ++longDaysOfWeek[WeekKey(s.Date, startOfWeek)];
            if (count > limits.LongDaysPerWeek)
                add(drLongDays, rlBroken,
                    fmt::format("拘束{}超の日が週{}回目です（週{}回まで）", Hours(limits.LongDayRestraint), count,
                                limits.LongDaysPerWeek));
        }
        if (day.RestBefore >= 0 && day.RestBefore < limits.RestMin)
            add(drRest, rlBroken,
                fmt::format("休息期間が{}未満です（{}）", Hours(limits.RestMin), DriverHoursText(day.RestBefore)));
        else if (day.RestBefore >= 0 && day.RestBefore < limits.RestTarget)
            add(drRest, rlNear,
                fmt::format("休息期間が{}未満です（{}、下限{}）", Hours(limits.RestTarget),
                            DriverHoursText(day.RestBefore), Hours(limits.RestMin)));
        if (s.HolidayWork) {
            const int today = s.Date.DayNumber();
            // Subtracting 1 gives back the earlier day number. With HolidayWorkDays 14, holiday
            // work on days 100 and 110 (10 apart) is broken, but on days 100 and 114 it is not.
            if (lastHolidayWork != 0 && today - (lastHolidayWork - 1) < limits.HolidayWorkDays)
                add(drHolidayWork, rlBroken,
                    fmt::format("法定休日の労働が{}日以内に2回あります（{}日に1回まで）", limits.HolidayWorkDays,
                                limits.HolidayWorkDays));
            lastHolidayWork = today + 1;
        }
        days.push_back(std::move(day));
    }
    return days;
}

namespace {

bool InPeriod(TDateTime date, const TPeriod& p) {
    // Only the date part is compared, and the period's end day is included.
    return date.DateOnly() >= p.Start && date.DateOnly() <= p.End;
}

int SpanOf(const TDriverShift& s) {
    return s.End > s.Start ? MinutesBetween(s.Start, s.End) : 0;
}

// The day on which a running sum first reached the level (beyond 90 % or beyond the limit), or 0.
struct TCrossing {
    TDateTime Near, Broken;
};

// A null field sums shift spans; otherwise the member is summed. Each date is the first shift
// whose running sum reached that level, or the zero date if none did; a first sum that jumps
// straight past the limit sets both dates to the same day.
TCrossing Crossing(const std::vector<const TDriverShift*>& shifts, int limit, int TDriverShift::*field) {
    TCrossing c;
    int sum = 0;
    for (const TDriverShift* s : shifts) {
        sum += field ? s->*field : SpanOf(*s);
        const TRuleLevel level = LevelOf(sum, limit);
        if (level >= rlNear && c.Near == TDateTime()) c.Near = s->Date;
        if (level == rlBroken && c.Broken == TDateTime()) c.Broken = s->Date;
    }
    return c;
}

} // namespace

TDriverCheck CheckDriverHours(const std::vector<TDriverShift>& shifts, const std::vector<TPeriod>& months,
                              int yearStart, const TDriverLimits& limits, bool agreement, int startOfWeek) {
    TDriverCheck check;
    if (months.empty()) return check;
    // The last period is the month being checked; the earlier ones serve only the counts for the
    // year and for months in a row.
    const TPeriod& month = months.back();
    // The first day of a rule is the first one at its worst level: the day that broke it rather than one that
    // came near before.
    const auto note = [&check](TDriverRule rule, TRuleLevel level, TDateTime date, std::string text) {
        if (level == rlOK) return;
        // A higher level moves the rule's first day; an equal level sets it only when none is set
        // yet, and a lower one never does. Example: near on the 5th, then broken on the 12th,
        // gives the 12th; near on the 5th and again on the 8th keeps the 5th.
        if (level > check.Levels[rule] || check.FirstDays[rule] == TDateTime()) {
            if (level >= check.Levels[rule]) check.FirstDays[rule] = date;
            check.Levels[rule] = Worse(check.Levels[rule], level);
        }
        check.Findings.push_back({date, rule, level, std::move(text)});
    };

    // The daily rules of the month's shifts.
    std::map<int, int> longDaysOfWeek;
    // The day checks see every shift so that rest and 24-hour windows reach across the month's
    // edges; only the month's days are kept.
    for (TDriverDay& day : CheckDriverDays(shifts, limits, startOfWeek)) {
        if (!InPeriod(day.Date, month)) continue;
        // ShortestRest stays negative until a day with a measured rest is found.
        if (day.RestBefore >= 0 && (check.ShortestRest < 0 || day.RestBefore < check.ShortestRest))
            check.ShortestRest = day.RestBefore;
        if (day.Long) {
            ++check.LongDays;
            ++longDaysOfWeek[WeekKey(day.Date, startOfWeek)];
        }
        for (const TDriverFinding& f : day.Findings)
            note(f.Rule, f.Level, f.Date, f.Text);
        if (day.Long) {
            // A week that used up its long days is one to watch.
            const int count = longDaysOfWeek[WeekKey(day.Date, startOfWeek)];
            // This count covers only the month's days so far; reaching exactly the weekly
            // allowance raises the level to near without a finding or a first day.
            if (count == limits.LongDaysPerWeek) check.Levels[drLongDays] = Worse(check.Levels[drLongDays], rlNear);
        }
        check.Days.push_back(std::move(day));
    }
    for (const TDriverShift& s : shifts)
        if (s.HolidayWork && InPeriod(s.Date, month)) ++check.HolidayWorks;

    // The month's restraint: the spans of its shifts.
    std::vector<int> monthRestraint(months.size(), 0);
    std::vector<std::vector<const TDriverShift*>> monthShifts(months.size());
    std::vector<const TDriverShift*> sorted;
    for (const TDriverShift& s : shifts)
        sorted.push_back(&s);
    std::sort(sorted.begin(), sorted.end(),
              [](const TDriverShift* a, const TDriverShift* b) { return a->Start < b->Start; });
    // A shift counts toward every period that holds its date, with its whole span, unlike the day
    // rule's 24-hour windows.
    for (const TDriverShift* s : sorted)
        for (size_t m = 0; m < months.size(); ++m)
            if (InPeriod(s->Date, months[m])) {
                monthRestraint[m] += SpanOf(*s);
                monthShifts[m].push_back(s);
            }
    const size_t last = months.size() - 1;
    check.MonthRestraint = monthRestraint[last];
    check.MonthLimit = agreement ? limits.MonthRestraintAgreement : limits.MonthRestraint;
    // Measured against the plain limit even with the agreement, since the over-limit findings are
    // dated where that limit was passed.
    const TCrossing monthCross = Crossing(monthShifts[last], limits.MonthRestraint, nullptr);
    const std::string monthText = DriverHoursText(check.MonthRestraint);
    // Without the agreement, or within the plain limit, the month is graded against the plain
    // limit alone. Otherwise it is broken when over the agreement limit, or over the plain limit
    // in too many months since yearStart, or in too many months in a row ending with this one, and
    // near in every other case.
    if (!agreement || check.MonthRestraint <= limits.MonthRestraint) {
        const TRuleLevel level = LevelOf(check.MonthRestraint, limits.MonthRestraint);
        if (level != rlOK)
            note(drMonthRestraint, level, level == rlBroken ? monthCross.Broken : monthCross.Near,
                 fmt::format("1か月の拘束時間が{}{}（{}）", Hours(limits.MonthRestraint),
                             level == rlBroken ? "を超えています" : "に近づいています", monthText));
    } else {
        const TCrossing agreed = Crossing(monthShifts[last], limits.MonthRestraintAgreement, nullptr);
        int inYear = 0, inRow = 0;
        // yearStart is the index of the business year's first period in months; a negative one
        // counts from the first period given.
        for (size_t m = size_t(std::max(0, yearStart)); m <= last; ++m)
            if (monthRestraint[m] > limits.MonthRestraint) ++inYear;
        // Counts back from the last month while each is over the limit; the m-- > 0 form stops
        // after index 0 without wrapping.
        for (size_t m = last + 1; m-- > 0 && monthRestraint[m] > limits.MonthRestraint;)
            ++inRow;
        if (check.MonthRestraint > limits.MonthRestraintAgreement)
            note(drMonthRestraint, rlBroken, agreed.Broken,
                 fmt::format("1か月の拘束時間が協定の{}を超えています（{}）", Hours(limits.MonthRestraintAgreement),
                             monthText));
        else if (inYear > limits.AgreementMonths)
            note(drMonthRestraint, rlBroken, monthCross.Broken,
                 fmt::format("{}を超えた月が年{}回目です（年{}回まで）", Hours(limits.MonthRestraint), inYear,
                             limits.AgreementMonths));
        else if (inRow > limits.MonthsInRow)
            note(drMonthRestraint, rlBroken, monthCross.Broken,
                 fmt::format("{}を超えた月が{}か月連続です（{}か月まで）", Hours(limits.MonthRestraint), inRow,
                             limits.MonthsInRow));
        else
            note(drMonthRestraint, rlNear, monthCross.Broken,
                 fmt::format("1か月の拘束時間が{}を超えています（{}、協定により{}まで）", Hours(limits.MonthRestraint),
                             monthText, Hours(limits.MonthRestraintAgreement)));
    }

    // The business year up to the end of the month.
    std::vector<const TDriverShift*> yearShifts;
    // The year runs from yearStart through the month being checked, both included.
    for (size_t m = size_t(std::max(0, yearStart)); m <= last; ++m) {
        check.YearRestraint += monthRestraint[m];
        yearShifts.insert(yearShifts.end(), monthShifts[m].begin(), monthShifts[m].end());
    }
    for (const TDriverShift* s : yearShifts)
        check.YearOvertime += s->OverMinutes;
    check.YearLimit = agreement ? limits.YearRestraintAgreement : limits.YearRestraint;
    if (const TRuleLevel level = LevelOf(check.YearRestraint, check.YearLimit); level != rlOK) {
        const TCrossing c = Crossing(yearShifts, check.YearLimit, nullptr);
        note(drYearRestraint, level, level == rlBroken ? c.Broken : c.Near,
             fmt::format("1年の拘束時間が{}{}（{}）", Hours(check.YearLimit),
                         level == rlBroken ? "を超えています" : "に近づいています",
                         DriverHoursText(check.YearRestraint)));
    }
    if (const TRuleLevel level = LevelOf(check.YearOvertime, limits.YearOvertime); level != rlOK) {
        const TCrossing c = Crossing(yearShifts, limits.YearOvertime, &TDriverShift::OverMinutes);
        note(drYearOvertime, level, level == rlBroken ? c.Broken : c.Near,
             fmt::format("年間の時間外労働が{}{}（{}）", Hours(limits.YearOvertime),
                         level == rlBroken ? "を超えています" : "に近づいています",
                         DriverHoursText(check.YearOvertime)));
    }
    // A stable sort keeps the findings of one date in the order they were noted: the day findings
    // before the month and year ones.
    std::stable_sort(check.Findings.begin(), check.Findings.end(),
                     [](const TDriverFinding& a, const TDriverFinding& b) { return a.Date < b.Date; });
    return check;
}
