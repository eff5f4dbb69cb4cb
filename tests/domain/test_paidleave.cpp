#include <gtest/gtest.h>

#include "domain/paidleave.h"

namespace {

// Every period with 100 working days and the given absence.
auto Attendance(double absence = 0) {
    return [absence](TDateTime, TDateTime) { return TLeaveAttendance{100, absence}; };
}

TLeaveTaken Took(TDateTime day, double days = 1) {
    TLeaveTaken t;
    t.Date = day;
    t.Days = days;
    return t;
}

} // namespace

TEST(PaidLeave, StatutoryDaysByServiceAndWeeklyDays) {
    struct Case {
        int step, weeklyDays, days;
    };
    for (const Case& c : {Case{0, 0, 10}, Case{0, 5, 10}, Case{1, 0, 11}, Case{3, 0, 14}, Case{6, 0, 20},
                          Case{9, 6, 20}, Case{0, 4, 7}, Case{6, 4, 15}, Case{2, 3, 6}, Case{3, 3, 8},
                          Case{4, 2, 6}, Case{6, 2, 7}, Case{0, 1, 1}, Case{6, 1, 3}}) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.weeklyDays);
        EXPECT_EQ(StatutoryGrantDays(c.step, c.weeklyDays), c.days);
    }
}

TEST(PaidLeave, GrantsFromTheHireDate) {
    const TDateTime enter = EncodeDate(2024, 4, 1);
    // 5 months 29 days of service: none yet; 6 months: 10 days.
    EXPECT_TRUE(BuildPaidLeaveLedger(enter, 0, EncodeDate(2024, 9, 30), Attendance(), {}).Grants.empty());
    TPaidLeaveLedger ledger = BuildPaidLeaveLedger(enter, 0, EncodeDate(2024, 10, 1), Attendance(), {});
    ASSERT_EQ(ledger.Grants.size(), 1u);
    EXPECT_EQ(ledger.Grants[0].Date, EncodeDate(2024, 10, 1));
    EXPECT_EQ(ledger.Grants[0].Days, 10);
    EXPECT_EQ(ledger.Balance(EncodeDate(2024, 10, 1)), 10);
    EXPECT_EQ(ledger.Balance(EncodeDate(2024, 9, 30)), 0);
    // 6.5 years of service: the seventh grant, 20 days.
    ledger = BuildPaidLeaveLedger(EncodeDate(2018, 4, 1), 0, EncodeDate(2024, 10, 1), Attendance(), {});
    ASSERT_EQ(ledger.Grants.size(), 7u);
    EXPECT_EQ(ledger.Grants[6].Days, 20);
    // A hire on 31 August: the grant falls on the last day of February.
    EXPECT_EQ(StatutoryGrantDate(EncodeDate(2025, 8, 31), 0), EncodeDate(2026, 2, 28));
}

TEST(PaidLeave, AttendanceOfThePeriodBeforeTheGrant) {
    const TDateTime enter = EncodeDate(2024, 4, 1);
    std::vector<std::pair<TDateTime, TDateTime>> asked;
    const auto attendance = [&asked](TDateTime from, TDateTime to) {
        asked.emplace_back(from, to);
        return TLeaveAttendance{1000, 200.1}; // 79.99 %
    };
    TPaidLeaveLedger ledger = BuildPaidLeaveLedger(enter, 0, EncodeDate(2025, 10, 1), attendance, {});
    ASSERT_EQ(ledger.Grants.size(), 2u);
    EXPECT_EQ(ledger.Grants[0].Days, 0);
    EXPECT_EQ(ledger.Grants[1].Days, 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].first, enter);
    EXPECT_EQ(asked[0].second, EncodeDate(2024, 9, 30));
    EXPECT_EQ(asked[1].first, EncodeDate(2024, 10, 1));
    EXPECT_EQ(asked[1].second, EncodeDate(2025, 9, 30));
    // 80 % exactly qualifies.
    EXPECT_TRUE((TLeaveAttendance{1000, 200}).Qualifies());
    EXPECT_FALSE((TLeaveAttendance{1000, 200.1}).Qualifies());
    EXPECT_FALSE((TLeaveAttendance{0, 0}).Qualifies());
    ledger = BuildPaidLeaveLedger(enter, 0, EncodeDate(2025, 10, 1), Attendance(20), {});
    EXPECT_EQ(ledger.Grants[1].Days, 11);
}

TEST(PaidLeave, OldestGrantFirstAndExpiryAfterTwoYears) {
    const TDateTime enter = EncodeDate(2022, 4, 1);
    // Grants: 2022-10-01 10 days, 2023-10-01 11 days, 2024-10-01 12 days.
    std::vector<TLeaveTaken> taken{Took(EncodeDate(2023, 3, 1)), Took(EncodeDate(2023, 11, 1), 0.5),
                                   Took(EncodeDate(2023, 11, 2), 8.5)};
    TPaidLeaveLedger ledger = BuildPaidLeaveLedger(enter, 0, EncodeDate(2024, 12, 1), Attendance(), taken);
    ASSERT_EQ(ledger.Grants.size(), 3u);
    // The first grant still holds 8.5 days on 2023-11-02: the whole day is drawn from it.
    ASSERT_EQ(ledger.Taken[2].FromGrants.size(), 1u);
    EXPECT_EQ(ledger.Taken[2].FromGrants[0].Grant, 0);
    EXPECT_EQ(ledger.Grants[0].Used, 10);
    EXPECT_EQ(ledger.Balance(EncodeDate(2023, 11, 2)), 11);
    // The first grant is spent, the second expires on 2025-09-30 with its 11 days.
    EXPECT_EQ(GrantExpiry(EncodeDate(2023, 10, 1)), EncodeDate(2025, 9, 30));

    // A day that spans two grants draws the older one's rest first.
    taken.push_back(Took(EncodeDate(2024, 10, 2), 1));
    taken[2].Days = 8; // 0.5 day of the first grant is left
    ledger = BuildPaidLeaveLedger(enter, 0, EncodeDate(2024, 12, 1), Attendance(), taken);
    EXPECT_EQ(ledger.Balance(EncodeDate(2024, 9, 30)), 0.5 + 11);
    // The first grant expired on 2024-09-30: its half day is gone, the day of 2024-10-02 comes from the second.
    EXPECT_EQ(ledger.Balance(EncodeDate(2024, 10, 1)), 11 + 12);
    ASSERT_EQ(ledger.Taken[3].FromGrants.size(), 1u);
    EXPECT_EQ(ledger.Taken[3].FromGrants[0].Grant, 1);
    EXPECT_EQ(ledger.Grants[0].Expired, 0.5);
    EXPECT_EQ(ledger.Balance(EncodeDate(2024, 10, 2)), 22);

    // More days taken than held: the rest is unheld.
    ledger = BuildPaidLeaveLedger(enter, 0, EncodeDate(2023, 1, 1), Attendance(),
                                  {Took(EncodeDate(2022, 12, 1), 10), Took(EncodeDate(2022, 12, 2), 1)});
    EXPECT_EQ(ledger.Taken[1].Unheld, 1);
    EXPECT_TRUE(ledger.Taken[1].FromGrants.empty());
}

TEST(PaidLeave, FiveDayRuleNearTheEndOfTheGrantYear) {
    const TDateTime enter = EncodeDate(2025, 4, 1); // 10 days on 2025-10-01, the year ends 2026-09-30
    const auto ledger = [&](std::vector<TLeaveTaken> taken) {
        return BuildPaidLeaveLedger(enter, 0, EncodeDate(2026, 9, 30), Attendance(), taken);
    };
    const auto workdays = [](int n) { return [n](TDateTime, TDateTime) { return n; }; };
    const std::vector<TLeaveTaken> two{Took(EncodeDate(2025, 12, 1)), Took(EncodeDate(2026, 1, 5))};

    // Three days to take with three months left: nothing to say yet.
    TFiveDayCheck check = CheckFiveDays(ledger(two), EncodeDate(2026, 7, 1), workdays(60));
    EXPECT_TRUE(check.Applies);
    EXPECT_EQ(check.YearEnd, EncodeDate(2026, 9, 30));
    EXPECT_EQ(check.Taken, 2);
    EXPECT_EQ(check.ToTake, 3);
    EXPECT_EQ(check.Level, rlOK);
    // Two and a half months left for three days: a warning.
    check = CheckFiveDays(ledger(two), EncodeDate(2026, 7, 17), workdays(50));
    EXPECT_EQ(check.Level, rlNear);
    EXPECT_EQ(check.Text, "有給休暇をあと3日、9月30日までに取得させる必要があります");
    // Fewer working days left than days to take.
    check = CheckFiveDays(ledger(two), EncodeDate(2026, 9, 28), workdays(2));
    EXPECT_EQ(check.Level, rlBroken);
    // Five days taken, half days included: done.
    std::vector<TLeaveTaken> five = two;
    for (int d = 0; d < 6; ++d)
        five.push_back(Took(EncodeDate(2026, 2, 2 + d), 0.5));
    check = CheckFiveDays(ledger(five), EncodeDate(2026, 9, 28), workdays(2));
    EXPECT_EQ(check.ToTake, 0);
    EXPECT_EQ(check.Level, rlOK);
    // Before the first grant, and for a grant below 10 days, the rule does not apply.
    EXPECT_FALSE(CheckFiveDays(ledger(two), EncodeDate(2025, 9, 30), workdays(2)).Applies);
    const TPaidLeaveLedger part = BuildPaidLeaveLedger(enter, 4, EncodeDate(2026, 9, 30), Attendance(), two);
    EXPECT_FALSE(CheckFiveDays(part, EncodeDate(2026, 9, 28), workdays(2)).Applies);
}

TEST(PaidLeave, NextGrant) {
    const TNextGrant next = NextStatutoryGrant(EncodeDate(2020, 4, 1), 0, EncodeDate(2026, 12, 13));
    EXPECT_EQ(next.Date, EncodeDate(2027, 10, 1));
    EXPECT_EQ(next.Step, 7);
    EXPECT_EQ(next.Days, 20);
    EXPECT_EQ(NextStatutoryGrant(EncodeDate(2026, 12, 1), 3, EncodeDate(2026, 12, 13)).Days, 5);
}
