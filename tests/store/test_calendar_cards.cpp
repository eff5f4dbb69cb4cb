// Saving calendar days brings the stored time cards in step: the cards of the day follow its new kind, and the
// cards around it and after it are recalculated, all in one transaction.

#include "store/appdatasql.h"
#include "storefixture.h"

namespace {

class CalendarCardsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Setting.StartOfWeek = 1; // Sunday
        Setting.LegalHoliday = 1;
        Setting.ClosingDay = 20;
    }

    // Saves a card from start to end hour (hours past 24 end the next day) with a noon break on work days.
    void Put(int employee, TDateTime day, double start, double end, TBusinessKind kind = bkNormal) {
        TTimeCard c(employee, day);
        c.Setting = &Setting;
        c.BusinessKind = kind;
        c.RegularMinutes = Setting.RegularMinutes;
        c.WorkTime = TTimeRange(trkWork, day.AddMinutes(int64_t(start * 60)), day.AddMinutes(int64_t(end * 60)));
        if (end - start > 6 && start < 12) c.Breaks.emplace_back(trkBreak, day.AddMinutes(720), day.AddMinutes(780));
        Data.LoadTimeCardTotals(c);
        Data.LoadBusinessKinds(c.Date, c.MonthBusinessKinds, 3);
        c.Calc();
        ASSERT_EQ(Data.SaveTimeCard(c), 1) << Data.LastError();
    }

    int Stored(const std::string& column, TDateTime day, int employee = 1) {
        return Sql(Data).GetIntValue("SELECT " + column +
                                         " FROM timecards WHERE companyId=1 AND employeeId=? AND date=?",
                                     {employee, SqlDate(day)});
    }

    static TCalendarItem Day(TDateTime date, TBusinessKind kind) {
        TCalendarItem item(date);
        item.BusinessKind = kind;
        return item;
    }
};

TEST_F(CalendarCardsTest, AKindChangeMovesTheDaysCardsAndRecalculatesTheirNeighbours) {
    // August 2025: Monday the 18th to Saturday the 23rd, nine hours a day for employee 1.
    for (int d = 18; d <= 23; ++d)
        Put(1, D(2025, 8, d), 8, 18);
    Put(2, D(2025, 8, 19), 22, 30); // a night shift into Wednesday
    Put(3, D(2025, 8, 20), 0, 0, bkPaidHoliday);
    ASSERT_EQ(Stored("work_overWeek", D(2025, 8, 23)), 480);
    ASSERT_EQ(Stored("work_legalHoliday", D(2025, 8, 19), 2), 0);

    std::vector<TCalendarItem> days{Day(D(2025, 8, 20), bkLegalHoliday)};
    EXPECT_EQ(Data.SaveCalendarItemsWithCards(days), 1) << Data.LastError();

    EXPECT_EQ(Stored("businessKind", D(2025, 8, 20)), bkLegalHoliday);
    EXPECT_EQ(Stored("work_legalHoliday", D(2025, 8, 20)), 540);
    EXPECT_EQ(Stored("week_minutes", D(2025, 8, 23)), 4 * 480) << "the statutory holiday leaves the week";
    EXPECT_EQ(Stored("work_overWeek", D(2025, 8, 23)), 0);
    EXPECT_EQ(Stored("week_minutes", D(2025, 8, 21)), 2 * 480);
    EXPECT_EQ(Stored("work_legalHoliday", D(2025, 8, 19), 2), 6 * 60) << "the night's hours on the holiday";
    EXPECT_EQ(Stored("businessKind", D(2025, 8, 20), 3), bkPaidHoliday) << "a leave day keeps its kind";

    // Back to a working day: everything as before.
    days = {Day(D(2025, 8, 20), bkNormal)};
    EXPECT_EQ(Data.SaveCalendarItemsWithCards(days), 1);
    EXPECT_EQ(Stored("businessKind", D(2025, 8, 20)), bkNormal);
    EXPECT_EQ(Stored("work_overWeek", D(2025, 8, 23)), 480);
    EXPECT_EQ(Stored("work_legalHoliday", D(2025, 8, 19), 2), 0);
}

TEST_F(CalendarCardsTest, ClosedPeriodsStayAndAFailedSaveKeepsNothing) {
    Put(1, D(2025, 8, 20), 8, 18);
    Put(2, D(2025, 8, 20), 8, 18);
    TSalary confirmed(2, 2025, 8);
    confirmed.Status = dsStored;
    ASSERT_GT(Data.SaveSalary(confirmed), 0) << Data.LastError();

    std::vector<TCalendarItem> days{Day(D(2025, 8, 20), bkScheduledHoliday)};
    EXPECT_EQ(Data.SaveCalendarItemsWithCards(days), 1);
    EXPECT_EQ(Stored("businessKind", D(2025, 8, 20), 1), bkScheduledHoliday);
    EXPECT_EQ(Stored("businessKind", D(2025, 8, 20), 2), bkNormal) << "the confirmed month is closed";

    FailWritesTo("timecards");
    days = {Day(D(2025, 8, 20), bkLegalHoliday), Day(D(2025, 8, 21), bkScheduledHoliday)};
    EXPECT_EQ(Data.SaveCalendarItemsWithCards(days), -1);
    EXPECT_FALSE(Data.LastError().empty());
    TCalendarItem stored;
    ASSERT_TRUE(Data.LoadCalendarItem(D(2025, 8, 20), stored));
    EXPECT_EQ(stored.BusinessKind, bkScheduledHoliday);
    EXPECT_FALSE(Data.LoadCalendarItem(D(2025, 8, 21), stored));
    EXPECT_EQ(Stored("businessKind", D(2025, 8, 20), 1), bkScheduledHoliday);
}

} // namespace
