/*
 * Checks how TCalcSetting cuts the calendar into pay periods by its closing day and that the free
 * functions and member methods agree on those periods. GetMonthPeriod and PeriodOfMonth give the
 * period named by a year and month, GetPeriodOf and PeriodOf the period holding a day, and
 * GetSalaryMonth and GetBusinessYear map a day to its pay month and business year. Further tests
 * cover pay rates, indexed minute limits, kind labels, the comparison and copy methods and the
 * default tax tables. The last tests change the closing day through CarryClosedPeriods and check
 * that confirmed periods survive and that every day still falls in exactly one period.
 */
#include <gtest/gtest.h>

#include "domain/calcsetting.h"

namespace {
// Shorthand for a date built by EncodeDate.
TDateTime D(int y, int m, int d) {
    return EncodeDate(y, m, d);
}
// A default setting with only the closing day changed, so each test varies one rule.
TCalcSetting WithClosingDay(int day) {
    TCalcSetting s;
    s.ClosingDay = day;
    return s;
}
} // namespace

TEST(Periods, ClosingDayTwenty) {
    TCalcSetting s = WithClosingDay(20);
    TDateTime start, end;
    int day;
    // With closing day 20 the March period runs from the day after February's closing to March 20.
    EXPECT_EQ(GetMonthPeriod(2024, 3, start, end, day, &s), 20);
    EXPECT_EQ(start, D(2024, 2, 21));
    EXPECT_EQ(end, D(2024, 3, 20));
    // March 21 lies past the March closing, so it belongs to April's period.
    GetPeriodOf(D(2024, 3, 21), start, end, &s);
    EXPECT_EQ(start, D(2024, 3, 21));
    EXPECT_EQ(end, D(2024, 4, 20));
    EXPECT_EQ(GetPeriodOf(D(2024, 3, 20), start, end, &s), 28);
    EXPECT_EQ(start, D(2024, 2, 21));
    // December 25 falls after the December closing, so its period runs into January of the next
    // year.
    GetPeriodOf(D(2024, 12, 25), start, end, &s);
    EXPECT_EQ(start, D(2024, 12, 21));
    EXPECT_EQ(end, D(2025, 1, 20));
}

TEST(Periods, CalendarMonthsWithoutClosingDay) {
    // 0, 31 and values outside 1 to 31 all give plain calendar months; the leap February ends on
    // the 29th.
    for (int closing : {0, 31, -1, 99}) {
        TCalcSetting s = WithClosingDay(closing);
        TDateTime start, end;
        int day;
        EXPECT_EQ(GetMonthPeriod(2024, 2, start, end, day, &s), 29);
        EXPECT_EQ(start, D(2024, 2, 1));
        EXPECT_EQ(end, D(2024, 2, 29));
        GetPeriodOf(D(2023, 12, 31), start, end, &s);
        EXPECT_EQ(start, D(2023, 12, 1));
        EXPECT_EQ(end, D(2023, 12, 31));
    }
}

// With a closing day later than a short month's last day, the periods still tile the calendar:
// the closing day is clipped to each month and the next period starts the day after.
TEST(Periods, ClosingDayThirtyTilesShortMonths) {
    // Traced: the January period starts the day after December 30; February's closing is clipped
    // to the 28th; March starts on the 1st because February ended on its last day.
    TCalcSetting s = WithClosingDay(30);
    struct Case {
        int year, month;
        TDateTime start, end;
    } cases[] = {
        {2023, 1, D(2022, 12, 31), D(2023, 1, 30)}, {2023, 2, D(2023, 1, 31), D(2023, 2, 28)},
        {2023, 3, D(2023, 3, 1), D(2023, 3, 30)},   {2024, 2, D(2024, 1, 31), D(2024, 2, 29)},
        {2024, 3, D(2024, 3, 1), D(2024, 3, 30)},
    };
    for (const auto& c : cases) {
        TDateTime start, end;
        int day;
        GetMonthPeriod(c.year, c.month, start, end, day, &s);
        EXPECT_EQ(start, c.start) << c.year << "/" << c.month;
        EXPECT_EQ(end, c.end) << c.year << "/" << c.month;
        TDateTime s2, e2;
        // Each period's first day must map back to the same period through GetPeriodOf.
        GetPeriodOf(c.start, s2, e2, &s);
        EXPECT_EQ(s2, c.start);
        EXPECT_EQ(e2, c.end);
    }
    TDateTime start, end;
    GetPeriodOf(D(2023, 1, 31), start, end, &s);
    EXPECT_EQ(end, D(2023, 2, 28));
    int y, m;
    // January 31 lies in the period ending February 28, so the salary month is February; the
    // result reads year times 100 plus month.
    EXPECT_EQ(GetSalaryMonth(D(2025, 1, 31), y, m, &s), 202502);
}

TEST(Periods, EveryDayBelongsToExactlyOnePeriodForEveryClosingDay) {
    // Each closing day from 0 to 31 over 30 months; ASSERT stops at the first failure, whose
    // message names the closing day and month.
    for (int closing = 0; closing <= 31; ++closing) {
        TCalcSetting s = WithClosingDay(closing);
        // Seeded from the first month's own start, so only the joins between periods are tested.
        TDateTime expectedStart = s.PeriodOfMonth(2023, 1).Start;
        for (int i = 0; i < 30; ++i) {
            int y = 2023 + i / 12, m = i % 12 + 1;
            TPeriod p = s.PeriodOfMonth(y, m);
            ASSERT_EQ(p.Start, expectedStart) << "closing " << closing << " " << y << "/" << m;
            ASSERT_LE(p.Start, p.End);
            for (TDateTime d = p.Start; d <= p.End; d = d.AddDays(1)) {
                TPeriod q = s.PeriodOf(d);
                ASSERT_EQ(q.Start, p.Start) << "closing " << closing << " day " << DateToStr(d);
                ASSERT_EQ(q.End, p.End);
                int sy, sm;
                GetSalaryMonth(d, sy, sm, &s);
                // Without AdjustSalaryMonth the salary month equals the month that names the
                // period.
                ASSERT_EQ(sy * 100 + sm, y * 100 + m);
            }
            // The next period must begin the day after this one ends, so any gap or overlap fails
            // the start check.
            expectedStart = p.End.AddDays(1);
        }
    }
}

TEST(Periods, SalaryMonthAndBusinessYear) {
    TCalcSetting s = WithClosingDay(20);
    // With AdjustSalaryMonth the salary month is one after the period's month: March 10 lies in
    // the March period (February 21 to March 20) and reads April.
    s.AdjustSalaryMonth = true;
    int y, m;
    EXPECT_EQ(GetSalaryMonth(D(2024, 3, 10), y, m, &s), 202404);
    // December 21 lies in the January period, giving February adjusted and January without.
    EXPECT_EQ(GetSalaryMonth(D(2024, 12, 21), y, m, &s), 202502);
    s.AdjustSalaryMonth = false;
    EXPECT_EQ(GetSalaryMonth(D(2024, 12, 21), y, m, &s), 202501);

    TCalcSetting b;
    b.BeginningOfPeriod = 4;
    TDateTime start, last;
    // With BeginningOfPeriod 4, February 10 lies in the year starting April 1 of the year before,
    // and last holds the first day of that year's final month, March 1.
    EXPECT_EQ(GetBusinessYear(D(2024, 2, 10), start, last, &b), 335);
    EXPECT_EQ(start, D(2023, 4, 1));
    EXPECT_EQ(last, D(2024, 3, 1));
    // April 1 starts a new business year.
    GetBusinessYear(D(2024, 4, 1), start, last, &b);
    EXPECT_EQ(start, D(2024, 4, 1));
}

TEST(CalcSetting, RatesIndexesAndLabels) {
    TCalcSetting s;
    EXPECT_EQ(s.Name, "標準設定");
    EXPECT_EQ(s.GetPayRate(wtkOverMonth), 0);
    s.EnabledLegalOverMinutesPerMonth = true;
    // The month premium is paid only when EnabledLegalOverMinutesPerMonth is set; until then its
    // rate reads 0.
    EXPECT_EQ(s.GetPayRate(wtkOverMonth), 0.25);
    EXPECT_EQ(s.GetPayRate(wtkLegalHoliday), 1.35);
    // A negative rate is refused and the earlier 1.25 stays, while 0 is accepted.
    EXPECT_FALSE(s.SetPayRate(wtkOverDay, -0.1));
    EXPECT_EQ(s.GetPayRate(wtkOverDay), 1.25);
    EXPECT_TRUE(s.SetPayRate(wtkOverDay, 1.5));
    EXPECT_EQ(s.GetPayRate(wtkOverDay), 1.5);
    EXPECT_TRUE(s.SetPayRate(wtkMidnight, 0)); // a premium that is not paid
    EXPECT_EQ(s.GetPayRate(wtkMidnight), 0);

    EXPECT_EQ(s.GetByIndex(2), 480);
    EXPECT_EQ(s.GetByIndex(3), 2400);
    EXPECT_EQ(s.GetByIndex(4), 3600);
    EXPECT_EQ(s.GetByIndex(5), 0);
    // Index 3 is the same value as LegalMinutesPerWeek, and the week label follows it: 2640
    // minutes is 44 hours, while the default 2400 gives 40.
    s.SetByIndex(3, 2640);
    EXPECT_EQ(s.LegalMinutesPerWeek(), 2640);
    EXPECT_EQ(s.GetWorkTimeKindString(wtkOverWeek), "週44時間超過");
    TCalcSetting d;
    EXPECT_EQ(d.GetWorkTimeKindString(wtkOverWeek), "週40時間超過");
    EXPECT_EQ(d.GetWorkTimeKindString(wtkOverMonth), "月60時間超過");
    EXPECT_EQ(d.GetWorkTimeKindString(wtkHolidayMidnight), "休日深夜早朝");
    // A kind past the known ones yields an empty label.
    EXPECT_EQ(d.GetWorkTimeKindString(8), "");
    EXPECT_EQ(d.EndDate, EncodeDateTime(9999, 12, 31, 23, 59, 59, 999));
}

TEST(CalcSetting, SameAndAssign) {
    TCalcSetting a;
    a.ClosingDay = 25;
    a.SetPayRate(wtkMidnight, 0.3);
    a.SpouseDeduction = 1;
    TCalcSetting b;
    EXPECT_FALSE(b.IsSame(a));
    // Assign makes the two equal in both directions.
    b.Assign(a);
    EXPECT_TRUE(b.IsSame(a));
    EXPECT_TRUE(a.IsSame(b));
    // Changing one tax row's rate breaks equality of the tables, of the legal rules and of the
    // whole setting.
    b.IncomeTaxTable.begin()->second.Rate = 0.06;
    EXPECT_FALSE(b.IsSameTables(a));
    EXPECT_FALSE(b.IsSameLegal(a));
    EXPECT_FALSE(b.IsSame(a));
    b.Assign(a);
    // Removing a deduction row alone also makes them differ.
    b.IncomeTaxDeductionTable.erase(b.IncomeTaxDeductionTable.begin());
    EXPECT_FALSE(b.IsSame(a));
    b.Assign(a);
    b.Name = "別名";
    b.StartDate = EncodeDate(2020, 1, 1);
    EXPECT_TRUE(b.IsSame(a)); // names and validity dates are not compared
    // MidnightEnd is compared, unlike the name and validity dates.
    b.MidnightEnd = THMTime(6, 0);
    EXPECT_FALSE(b.IsSame(a));
}

// The base rules are those that cut weeks, periods and years and the scheduled day; rates and limits are not.
TEST(CalcSetting, SameBaseRules) {
    struct Case {
        const char* Name;
        void (*Change)(TCalcSetting&);
        bool Same;
    } cases[] = {
        {"week start", [](TCalcSetting& s) { s.StartOfWeek = 2; }, false},
        {"statutory holiday", [](TCalcSetting& s) { s.LegalHoliday = 7; }, false},
        {"business year", [](TCalcSetting& s) { s.BeginningOfPeriod = 4; }, false},
        {"closing day", [](TCalcSetting& s) { s.ClosingDay = 20; }, false},
        {"salary month", [](TCalcSetting& s) { s.AdjustSalaryMonth = true; }, false},
        {"scheduled minutes", [](TCalcSetting& s) { s.RegularMinutes = 450; }, false},
        {"premium rate", [](TCalcSetting& s) { s.SetPayRate(wtkOverDay, 1.3); }, true},
        {"month premium", [](TCalcSetting& s) { s.EnabledLegalOverMinutesPerMonth = true; }, true},
        {"insurance", [](TCalcSetting& s) { s.EmploymentInsuranceRate = 0.005; }, true},
    };
    for (const Case& c : cases) {
        TCalcSetting changed;
        // Each case changes one field on a fresh default and compares it with another fresh
        // default, so only that field can differ.
        c.Change(changed);
        EXPECT_EQ(changed.IsSameBaseRules(TCalcSetting()), c.Same) << c.Name;
    }
}

TEST(CalcSetting, RangesAndDefaultTables) {
    TCalcSetting s;
    ASSERT_EQ(s.IncomeTaxDeductionTable.size(), 9u); // with the steps of the basic deduction for very high pay
    ASSERT_EQ(s.IncomeTaxTable.size(), 7u);
    // The top tax range starts at 3333334 and includes 10000000, so it covers all pay from its
    // minimum up.
    TIntRange last = s.IncomeTaxTable.rbegin()->first;
    EXPECT_EQ(last.MinValue, 3333334);
    EXPECT_TRUE(last.InRange(10000000));
    TIntRange first = s.IncomeTaxTable.begin()->first;
    // The first range includes both 0 and 162500 and stops there; -1 lies outside.
    EXPECT_TRUE(first.InRange(0));
    EXPECT_TRUE(first.InRange(162500));
    EXPECT_FALSE(first.InRange(162501));
    EXPECT_FALSE(first.InRange(-1));
    // With both flags false both ends are excluded, so only values strictly between 10 and 20 are
    // in range.
    EXPECT_FALSE(TIntRange(10, 20, false, false).InRange(10));
    EXPECT_FALSE(TIntRange(10, 20, false, false).InRange(20));
    EXPECT_TRUE(TIntRange(10, 20, false, false).InRange(19));
    // Rebuilding into a copy of the tax table leaves 7 rows.
    TCalcTable table = s.IncomeTaxTable;
    BuildDefaultCalcTable(TCalcTableKind(5), table);
    EXPECT_EQ(table.size(), 7u);
}

// A change of the closing day keeps the periods up to the last confirmed one and lets the next one begin the
// day after it: every day lies in exactly one period, and the months after the transition are cut by the new
// closing day.
namespace {
// Walks from January of fromYear through December of toYear; 2025 to 2028 gives 48 months, of
// which the 47 after the first are compared with their predecessor and checked day by day.
void ExpectTiles(const TCalcSetting& s, int fromYear, int toYear) {
    TPeriod previous = s.PeriodOfMonth(fromYear, 1);
    for (int i = 1; i < (toYear - fromYear + 1) * 12; ++i) {
        const int y = fromYear + i / 12, m = i % 12 + 1;
        const TPeriod p = s.PeriodOfMonth(y, m);
        ASSERT_LE(p.Start, p.End) << y << "/" << m;
        ASSERT_EQ(p.Start, previous.End.AddDays(1)) << y << "/" << m;
        for (TDateTime d = p.Start; d <= p.End; d = d.AddDays(1)) {
            const TPeriod of = s.PeriodOf(d);
            ASSERT_EQ(of.Start, p.Start) << DateToStr(d);
            ASSERT_EQ(of.End, p.End) << DateToStr(d);
        }
        previous = p;
    }
}
} // namespace

TEST(Periods, ClosingDayChangeKeepsConfirmedPeriods) {
    struct Case {
        int from, to;
        int closedYear, closedMonth; // 0: nothing confirmed
        TDateTime transitionStart, transitionEnd;
    } cases[] = {
        {20, 31, 2026, 11, D(2026, 11, 21), D(2026, 12, 31)}, // longer transition period
        {31, 20, 2026, 11, D(2026, 12, 1), D(2026, 12, 20)},  // shorter one
        {25, 10, 2026, 11, D(2026, 11, 26), D(2026, 12, 10)},
        {10, 25, 2026, 11, D(2026, 11, 11), D(2026, 12, 25)},
        {30, 1, 2027, 1, D(2027, 1, 31), D(2027, 2, 1)},
        {28, 30, 2027, 1, D(2027, 1, 29), D(2027, 2, 28)},
        {1, 30, 2026, 12, D(2026, 12, 2), D(2027, 1, 30)},
        {20, 31, 0, 0, D(2026, 12, 1), D(2026, 12, 31)}, // nothing confirmed: the new closing day everywhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "→" + std::to_string(c.to));
        const TCalcSetting before = WithClosingDay(c.from);
        TCalcSetting after = WithClosingDay(c.to);
        // The end of the last confirmed period under the old rule, or a default TDateTime when
        // nothing is confirmed.
        const TDateTime closedEnd = c.closedYear ? before.PeriodOfMonth(c.closedYear, c.closedMonth).End : TDateTime();
        CarryClosedPeriods(before, after, closedEnd);
        ExpectTiles(after, 2025, 2028);
        // The transition is the month after the confirmed one: month 11 keeps the year (11 / 12 =
        // 0) and gives 12 (11 % 12 + 1), while month 12 rolls to January of the next year; with
        // nothing confirmed December is checked.
        const int ty = c.closedYear ? c.closedYear + c.closedMonth / 12 : 2026;
        const int tm = c.closedYear ? c.closedMonth % 12 + 1 : 12;
        EXPECT_EQ(after.PeriodOfMonth(ty, tm).Start, c.transitionStart);
        EXPECT_EQ(after.PeriodOfMonth(ty, tm).End, c.transitionEnd);
        if (c.closedYear) {
            // The confirmed month and the 13 before it keep the old rule's periods exactly.
            for (int back = 0; back < 14; ++back) {
                const TDateTime month = IncMonth(D(c.closedYear, c.closedMonth, 1), -back);
                const TPeriod was = before.PeriodOfMonth(YearOf(month), MonthOf(month));
                const TPeriod is = after.PeriodOfMonth(YearOf(month), MonthOf(month));
                EXPECT_EQ(is.Start, was.Start);
                EXPECT_EQ(is.End, was.End);
            }
        }
        // Later months follow the new closing day alone.
        const TPeriod later = after.PeriodOfMonth(2027, 6);
        const TPeriod natural = WithClosingDay(c.to).PeriodOfMonth(2027, 6);
        EXPECT_EQ(later.Start, natural.Start);
        EXPECT_EQ(later.End, natural.End);
    }
}

TEST(Periods, ClosingDayChangedAgainAndBack) {
    // 20日 → 月末 with November (10/21–11/20) confirmed, then December (11/21–12/31) confirmed, then 25日.
    const TCalcSetting twenty = WithClosingDay(20);
    TCalcSetting monthEnd = WithClosingDay(31);
    // November under closing day 20 ends on November 20, so monthEnd keeps the 20-day periods
    // through November and starts December on November 21.
    CarryClosedPeriods(twenty, monthEnd, D(2026, 11, 20));
    TCalcSetting twentyFifth = WithClosingDay(25);
    // The confirmed end passed here is monthEnd's December end, December 31, so twentyFifth
    // inherits both earlier rules.
    CarryClosedPeriods(monthEnd, twentyFifth, monthEnd.PeriodOfMonth(2026, 12).End);
    ExpectTiles(twentyFifth, 2025, 2028);
    EXPECT_EQ(twentyFifth.PeriodOfMonth(2026, 11).Start, D(2026, 10, 21));
    EXPECT_EQ(twentyFifth.PeriodOfMonth(2026, 12).Start, D(2026, 11, 21));
    EXPECT_EQ(twentyFifth.PeriodOfMonth(2026, 12).End, D(2026, 12, 31));
    EXPECT_EQ(twentyFifth.PeriodOfMonth(2027, 1).Start, D(2027, 1, 1));
    EXPECT_EQ(twentyFifth.PeriodOfMonth(2027, 1).End, D(2027, 1, 25));
    // ClosingDayOfMonth reports the rule in force for each month: 20, then 31, then 25.
    EXPECT_EQ(twentyFifth.ClosingDayOfMonth(2026, 11), 20);
    EXPECT_EQ(twentyFifth.ClosingDayOfMonth(2026, 12), 31);
    EXPECT_EQ(twentyFifth.ClosingDayOfMonth(2027, 1), 25);

    // Back to 20日 while November is still the last confirmed month: the rule is as it never changed.
    TCalcSetting back = WithClosingDay(20);
    // Returning to 20 with the same confirmed month leaves nothing different to record, so
    // EarlierClosingDays stays empty.
    CarryClosedPeriods(monthEnd, back, D(2026, 11, 20));
    EXPECT_TRUE(back.EarlierClosingDays.empty());
    EXPECT_TRUE(back.IsSame(twenty));
    // The copy keeps the earlier closing days.
    TCalcSetting copy;
    // Assign copies EarlierClosingDays, so the copy matches twentyFifth but not a plain setting
    // with closing day 25.
    copy.Assign(twentyFifth);
    EXPECT_TRUE(copy.IsSame(twentyFifth));
    EXPECT_FALSE(copy.IsSame(WithClosingDay(25)));
}
