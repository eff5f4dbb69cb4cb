// Time cards with breaks, running totals, the recalculation of later cards and the time card queries.

#include "store/appdatasql.h"
#include "storefixture.h"

namespace {

class TimeCardTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Setting.StartOfWeek = 1; // Sunday
        Setting.LegalHoliday = 1;
    }

    // A day's card from start to end hour with breaks, entered the way the editors do it.
    TTimeCard Card(TDateTime day, double start, double end, std::vector<std::pair<double, double>> breaks = {},
                   TBusinessKind kind = bkNormal, int employee = 1) {
        TTimeCard c(employee, day);
        c.Setting = &Setting;
        c.BusinessKind = kind;
        c.RegularMinutes = 480;
        c.WorkTime = TTimeRange(trkWork, day.AddMinutes(int64_t(start * 60)), day.AddMinutes(int64_t(end * 60)));
        for (auto [s, e] : breaks)
            c.Breaks.emplace_back(trkBreak, day.AddMinutes(int64_t(s * 60)), day.AddMinutes(int64_t(e * 60)));
        return c;
    }

    // Computes the card's inputs from the file, calculates, saves and updates the later cards.
    int Put(TTimeCard c) {
        Data.LoadTimeCardTotals(c);
        Data.LoadBusinessKinds(c.Date, c.MonthBusinessKinds, 3);
        c.Calc();
        EXPECT_EQ(Data.SaveTimeCard(c), 1) << Data.LastError();
        return Data.UpdateRelativeTimeCards(c);
    }

    int Stored(const std::string& column, TDateTime day, int employee = 1) {
        return Sql(Data).GetIntValue("SELECT " + column +
                                         " FROM timecards WHERE companyId=1 AND employeeId=? AND date=?",
                                     {employee, SqlDate(day)});
    }
};

} // namespace

TEST_F(TimeCardTest, CardAndBreaksRoundTripInTheirStoredForms) {
    TTimeCard c = Card(D(2025, 6, 4), 8, 27.5, {{12, 13}, {15, 15.25}, {19, 19.5}});
    c.Memo = "夜間'配送\"\r\n;二行目";
    c.Breaks[0].Memo = "昼休み";
    c.LateComingMinutes = 15;
    c.DayRate = 0.5;
    c.Status = dsStored;
    Put(c);
    const std::string w = "date='2025-06-04'";
    EXPECT_EQ(Raw("date", "timecards", w), std::make_pair(std::string("text"), std::string("2025-06-04")));
    EXPECT_EQ(Raw("endTime", "timecards", w), std::make_pair(std::string("text"), std::string("2025-06-05 03:30:00")));
    EXPECT_EQ(Raw("dayRate", "timecards", w), std::make_pair(std::string("real"), std::string("0.5")));
    EXPECT_EQ(Raw("activeMinutes", "timecards", w), std::make_pair(std::string("integer"), std::string("1065")));
    EXPECT_EQ(Raw("legalMinutes", "timecards", w).second, "480");
    EXPECT_EQ(Raw("minutes", "timecard_details", w + " AND timeId=1").second, "15");

    TTimeCard l;
    ASSERT_TRUE(Data.LoadTimeCard(1, D(2025, 6, 4), l));
    EXPECT_EQ(l.Memo, c.Memo);
    EXPECT_EQ(l.WorkTime.EndTime, DT(2025, 6, 5, 3, 30));
    EXPECT_EQ(l.DayRate, 0.5);
    EXPECT_EQ(l.Status, dsStored);
    EXPECT_EQ(l.LateComingMinutes, 15);
    ASSERT_EQ(l.Breaks.size(), 3u);
    EXPECT_EQ(l.Breaks[0].Memo, "昼休み");
    EXPECT_EQ(l.Breaks[2].StartTime, DT(2025, 6, 4, 19, 0));
    EXPECT_EQ(l.GetWorkDetail(wtkMidnight), 330) << "22:00 to 3:30 of the next day";

    // Three breaks, then two: the third row stays, marked deleted.
    l.Breaks.pop_back();
    Put(l);
    EXPECT_EQ(Sql(Data).GetRecordCount("timecard_details", "deleted=1 AND timeId=2"), 1);
    EXPECT_EQ(Data.LoadTimeCard(1, D(2025, 6, 4))->Breaks.size(), 2u);
    EXPECT_EQ(Sql(Data).GetRecordCount("timecards"), 1);

    TTimeCard leave = Card(D(2025, 6, 5), 0, 0, {}, bkPaidHoliday);
    Put(leave);
    EXPECT_EQ(Stored("legalMinutes", D(2025, 6, 5)), 0);
    EXPECT_FALSE(Data.LoadTimeCard(1, D(2025, 6, 6), l));
    EXPECT_EQ(Data.LoadTimeCard(1, D(2025, 6, 6))->Date, D(2025, 6, 6));
}

TEST_F(TimeCardTest, FailedSaveKeepsThePreviousCardAndBreaks) {
    Put(Card(D(2025, 6, 4), 9, 18, {{12, 13}}));
    FailWritesTo("timecard_details");
    TTimeCard c = Card(D(2025, 6, 4), 7, 20, {{12, 12.5}});
    c.Calc();
    EXPECT_EQ(Data.SaveTimeCard(c), -1);
    TTimeCard l;
    ASSERT_TRUE(Data.LoadTimeCard(1, D(2025, 6, 4), l));
    EXPECT_EQ(l.WorkTime.StartTime, DT(2025, 6, 4, 9, 0));
    ASSERT_EQ(l.Breaks.size(), 1u);
    EXPECT_EQ(l.Breaks[0].EndTime, DT(2025, 6, 4, 13, 0));
}

TEST_F(TimeCardTest, WeekMinutesCountWorkedDaysUpToTheStatutoryDay) {
    // June 2025: the 1st is a Sunday (statutory holiday), weeks start on Sunday.
    Put(Card(D(2025, 6, 1), 9, 14, {}, bkLegalHoliday)); // a statutory holiday worked: not counted
    Put(Card(D(2025, 6, 2), 8, 19));                     // 660 minutes: counts 480
    Put(Card(D(2025, 6, 3), 9, 13));                     // 240
    Put(Card(D(2025, 6, 4), 0, 0, {}, bkAbsence));       // nothing worked
    struct {
        int startOfWeek;
        TDateTime day;
        int week;
    } cases[] = {
        {1, D(2025, 6, 1), 0},
        {1, D(2025, 6, 2), 0},
        {1, D(2025, 6, 3), 480},
        {1, D(2025, 6, 5), 720},
        {1, D(2025, 6, 8), 0},
        // Weeks starting on Monday, a working day: the Monday itself is the first day of the week.
        {2, D(2025, 6, 2), 0},
        {2, D(2025, 6, 3), 480},
        {2, D(2025, 6, 5), 720},
    };
    for (const auto& c : cases) {
        Setting.StartOfWeek = c.startOfWeek;
        int week = -1, month = -1;
        Data.LoadTimeCardTotals(1, c.day, week, month);
        EXPECT_EQ(week, c.week) << c.startOfWeek << " " << SqlDate(c.day);
    }
}

// A shift of more than 24 hours is two statutory days: it counts up to twice the statutory day in the week.
TEST_F(TimeCardTest, WeekMinutesCapEachCardByItsStatutoryDays) {
    const TDateTime monday = D(2025, 6, 2), wednesday = D(2025, 6, 4);
    Put(Card(wednesday, 9, 18, {{12, 13}}));
    struct {
        double start, end; // hours from Monday 0:00
        int week;          // before Wednesday
    } cases[] = {
        {8, 19, 480},            // 660 minutes, one day
        {0, 24, 480},            // exactly 24 hours: one day
        {0, 24 + 1 / 60.0, 960}, // 24:01: two days, 1441 minutes capped at 960
        {6, 36, 960},            // 30 hours: two days
        {9, 12, 180},            // short: all of it
        {0, 49, 1440},           // 49 hours: three days
    };
    for (const auto& c : cases) {
        Put(Card(monday, c.start, c.end));
        int week = -1, month = -1;
        Data.LoadTimeCardTotals(1, wednesday, week, month);
        EXPECT_EQ(week, c.week) << c.start << "-" << c.end;
        EXPECT_EQ(Stored("week_minutes", wednesday), c.week) << "the later card updated: " << c.start << "-" << c.end;
    }
}

TEST_F(TimeCardTest, MonthOvertimeWindowStartsWithThePayPeriod) {
    struct Case {
        int closingDay;
        TDateTime cardDay;
        std::vector<TDateTime> inWindow, outside;
    } cases[] = {
        {20, D(2025, 5, 25), {D(2025, 5, 21), D(2025, 5, 24)}, {D(2025, 5, 20)}},
        {20, D(2025, 5, 21), {}, {D(2025, 5, 20), D(2025, 5, 19)}},
        {31, D(2025, 5, 10), {D(2025, 5, 1)}, {D(2025, 4, 30)}},
        {0, D(2025, 5, 10), {D(2025, 5, 1)}, {D(2025, 4, 30)}},
        {30, D(2025, 2, 10), {D(2025, 1, 31), D(2025, 2, 9)}, {D(2025, 1, 30)}},
        {30, D(2025, 3, 5), {D(2025, 3, 1)}, {D(2025, 2, 28)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.closingDay) + " " + SqlDate(c.cardDay));
        Sql(Data).ExecSQL("DELETE FROM timecards");
        Setting.ClosingDay = c.closingDay;
        std::vector<TDateTime> days = c.inWindow;
        days.insert(days.end(), c.outside.begin(), c.outside.end());
        for (TDateTime d : days)
            Sql(Data).ExecSQL("INSERT INTO timecards(companyId,employeeId,date,businessKind,activeMinutes,work_overDay,"
                              "work_overWeek,deleted) VALUES(1,1,?,0,600,100,20,0)",
                              {SqlDate(d)});
        int week = 0, month = -1;
        Data.LoadTimeCardTotals(1, c.cardDay, week, month);
        EXPECT_EQ(month, int(c.inWindow.size()) * 120);
        TTimeCard card(1, c.cardDay);
        card.Setting = &Setting;
        EXPECT_EQ(Setting.PeriodOf(c.cardDay).Start, card.StartOfMonth());
    }
}

TEST_F(TimeCardTest, PeriodLoadEqualsLoadingEachCardAlone) {
    Setting.ClosingDay = 20;
    TCalendarItem holiday(D(2025, 5, 22));
    holiday.BusinessKind = bkScheduledHoliday;
    Data.SaveCalendarItem(holiday);
    for (int d = 15; d <= 31; ++d) {
        const TDateTime day = D(2025, 5, d);
        if (DayOfWeek(day) == 1 || d == 27) continue;
        Put(Card(day, d % 3 == 0 ? 17 : 8, d % 3 == 0 ? 27 : 19.5, {{12, 12.75}}));
    }
    Put(Card(D(2025, 5, 25), 9, 15, {}, bkLegalHoliday));
    TTimeCardList list;
    ASSERT_EQ(Data.LoadTimeCards(1, D(2025, 5, 16), D(2025, 5, 31), list), 14);
    for (const auto& card : list) {
        SCOPED_TRACE(SqlDate(card->Date));
        auto alone = Data.LoadTimeCard(1, card->Date);
        EXPECT_EQ(card->WeekMinutes, alone->WeekMinutes);
        EXPECT_EQ(card->MonthOverMinutes, alone->MonthOverMinutes);
        EXPECT_EQ(card->MonthBusinessKinds, alone->MonthBusinessKinds);
        EXPECT_EQ(card->Breaks.size(), alone->Breaks.size());
        for (int k = 0; k < WorkTimeKindCount; ++k)
            EXPECT_EQ(card->GetWorkDetail(k), alone->GetWorkDetail(k));
        // The stored results are those of the loaded card: every later card was brought up to date.
        EXPECT_EQ(Stored("week_minutes", card->Date), card->WeekMinutes);
        EXPECT_EQ(Stored("monthOverMinutes", card->Date), card->MonthOverMinutes);
        EXPECT_EQ(Stored("work_overWeek", card->Date), card->GetWorkDetail(wtkOverWeek));
    }
    EXPECT_GT(list.back()->MonthOverMinutes, 0);

    // The day's cards of all employees, loaded together, equal each employee's card loaded alone.
    for (int d = 19; d <= 24; ++d)
        Put(Card(D(2025, 5, d), 7, 20, {{12, 13}}, bkNormal, 2));
    TTimeCardList day;
    ASSERT_EQ(Data.LoadTimeCards(D(2025, 5, 23), day), 2);
    for (const auto& card : day) {
        auto alone = Data.LoadTimeCard(card->EmployeeID, card->Date);
        EXPECT_EQ(card->WeekMinutes, alone->WeekMinutes);
        EXPECT_EQ(card->MonthOverMinutes, alone->MonthOverMinutes);
        EXPECT_EQ(card->GetWorkDetail(wtkOverDay), alone->GetWorkDetail(wtkOverDay));
    }
    EXPECT_EQ(day[1]->EmployeeID, 2);
    EXPECT_EQ(day[1]->WeekMinutes, 4 * 480) << "Monday to Thursday of employee 2 only";
    int week = 0, month = 0;
    EXPECT_EQ(Data.LoadTimeCardTotals(2, D(2025, 5, 23), week, month), 2);
    EXPECT_EQ(Data.LoadTimeCardTotals(2, D(2025, 5, 19), week, month), 0);
}

TEST_F(TimeCardTest, RelativeUpdatesReachTheLaterOfWeekEndAndPeriodEnd) {
    // August 2025: weeks run Sunday to Saturday; the 20th is a Wednesday and the 23rd a Saturday.
    for (int d = 17; d <= 30; ++d)
        Put(Card(D(2025, 8, d), 8, 18, {{12, 13}}, Data.DefaultBusinessKind(D(2025, 8, d))));
    struct {
        int closingDay;
        TDateTime changed;
        int updated;
    } cases[] = {
        {20, D(2025, 8, 18), 5}, // Monday of a period ending Wednesday: Tuesday to Saturday
        {20, D(2025, 8, 22), 8}, // Friday of the next period: through the 30th, the last stored card
        {23, D(2025, 8, 22), 1}, // the day before the end of both week and period
        {23, D(2025, 8, 23), 0}, // the last day of both
    };
    for (const auto& c : cases) {
        Setting.ClosingDay = c.closingDay;
        EXPECT_EQ(Put(Card(c.changed, 8, 18, {{12, 13}})), c.updated) << SqlDate(c.changed);
    }

    // Four days of 540 minutes leave Saturday within the statutory week; a long Monday pushes it past.
    Setting.ClosingDay = 20;
    Put(Card(D(2025, 8, 18), 0, 0, {}, bkAbsence));
    EXPECT_EQ(Stored("week_minutes", D(2025, 8, 23)), 4 * 480);
    EXPECT_EQ(Stored("work_overWeek", D(2025, 8, 23)), 0);
    Put(Card(D(2025, 8, 18), 6, 20, {{12, 13}}));
    EXPECT_EQ(Stored("week_minutes", D(2025, 8, 23)), 5 * 480);
    EXPECT_EQ(Stored("work_overWeek", D(2025, 8, 23)), 480);
    Put(Card(D(2025, 8, 18), 0, 0, {}, bkAbsence));
    EXPECT_EQ(Stored("work_overWeek", D(2025, 8, 23)), 0);
}

TEST_F(TimeCardTest, SavingWithRelativesIsOneTransaction) {
    Setting.ClosingDay = 20;
    for (int d = 18; d <= 23; ++d)
        Put(Card(D(2025, 8, d), 8, 18, {{12, 13}}));
    TTimeCard monday = Card(D(2025, 8, 18), 6, 20, {{12, 13}});
    Data.LoadTimeCardTotals(monday);
    Data.LoadBusinessKinds(monday.Date, monday.MonthBusinessKinds, 3);
    monday.Calc();
    EXPECT_EQ(Data.SaveTimeCardWithRelatives(monday), 5);
    EXPECT_EQ(Stored("week_minutes", D(2025, 8, 23)), 5 * 480);
    // A later card that cannot be saved is left out of the count; the others are saved.
    Sql(Data).ExecSQL("CREATE TRIGGER fail_late BEFORE INSERT ON timecards WHEN NEW.date='2025-08-22' "
                      "BEGIN SELECT RAISE(ABORT, 'test failure'); END");
    TTimeCard shorter = Card(D(2025, 8, 18), 8, 12);
    shorter.Calc();
    EXPECT_EQ(Data.SaveTimeCardWithRelatives(shorter), 4);
    Sql(Data).ExecSQL("DROP TRIGGER fail_late");
    // A card that cannot be saved changes nothing.
    FailWritesTo("timecard_details");
    EXPECT_EQ(Data.SaveTimeCardWithRelatives(monday), -1);
    EXPECT_EQ(Stored("activeMinutes", D(2025, 8, 18)), 240);
}

// A save that fails inside a larger transaction which carries on takes back all of its own writes and nothing
// else: the card whose breaks could not be written is absent, the cards saved before and after it stay.
TEST_F(TimeCardTest, AFailedInnerSaveLeavesItsRecordAbsent) {
    Sql(Data).ExecSQL("CREATE TRIGGER fail_breaks BEFORE INSERT ON timecard_details WHEN NEW.date='2025-08-19' "
                      "BEGIN SELECT RAISE(ABORT, 'test failure'); END");
    TTimeCard before = Card(D(2025, 8, 18), 8, 17, {{12, 13}});
    TTimeCard failing = Card(D(2025, 8, 19), 8, 17, {{12, 13}});
    TTimeCard after = Card(D(2025, 8, 20), 8, 17, {{12, 13}});
    std::vector<int> results;
    Data.InTransaction([&] {
        for (TTimeCard* c : {&before, &failing, &after})
            results.push_back(Data.SaveTimeCard(*c));
    });
    EXPECT_EQ(results, (std::vector<int>{1, -1, 1}));
    TTimeCard loaded;
    EXPECT_FALSE(Data.LoadTimeCard(1, D(2025, 8, 19), loaded));
    EXPECT_EQ(Sql(Data).GetRecordCount("timecards", "date='2025-08-19'"), 0);
    EXPECT_TRUE(Data.LoadTimeCard(1, D(2025, 8, 18), loaded));
    EXPECT_EQ(loaded.Breaks.size(), 1u);
    EXPECT_TRUE(Data.LoadTimeCard(1, D(2025, 8, 20), loaded));
    EXPECT_EQ(loaded.Breaks.size(), 1u);
}

TEST_F(TimeCardTest, StatusAndPaidLeaveQueriesStayWithinTheCompany) {
    Put(Card(D(2025, 6, 2), 0, 0, {}, bkPaidHoliday));
    TTimeCard half = Card(D(2025, 6, 3), 8, 12, {}, bkPaidHoliday);
    half.DayRate = 0.5;
    Put(half);
    Put(Card(D(2025, 6, 4), 8, 17));
    Sql(Data).ExecSQL("INSERT INTO timecards(companyId,employeeId,date,businessKind,dayRate,status,deleted) "
                      "VALUES(2,1,'2025-06-03',3,1,0,0)");
    EXPECT_DOUBLE_EQ(Data.GetUsedPaidHoliday(1, D(2025, 6, 1), D(2025, 6, 30)), 1.5);
    EXPECT_DOUBLE_EQ(Data.GetUsedPaidHoliday(1, D(2025, 6, 3), D(2025, 6, 3)), 0.5);
    EXPECT_EQ(Data.UpdateTimeCardStatus(1, D(2025, 6, 1), D(2025, 6, 3), dsLocked), 2);
    EXPECT_EQ(Sql(Data).GetRecordCount("timecards", "companyId=1 AND status=2"), 2);
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT status FROM timecards WHERE companyId=2"), 0);
}
