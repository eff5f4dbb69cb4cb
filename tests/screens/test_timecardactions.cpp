// The shared time card workflows: the confirmed pay period decides whether a card may be made or changed, and
// a deletion asks first and recalculates the later cards.
#include <gtest/gtest.h>

#include <tuple>

#include "screens/listfixture.h"
#include "screens/timecards/timecardeditactions.h"

namespace {

TEST_F(ListTest, PeriodStatusDecidesWhetherACardMayBeMadeOrChanged) {
    struct {
        int salaryStatus; // -1: no salary
        TDataStatus cardStatus;
        bool allowed;
    } cases[] = {
        {-1, dsEditing, true},        {dsEditing, dsEditing, true}, {dsStored, dsEditing, false},
        {dsLocked, dsEditing, false}, {-1, dsStored, false},        {dsEditing, dsLocked, false},
    };
    // Each case takes a fresh employee and the next month, so a salary saved for one case never
    // decides another case's period.
    int month = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.salaryStatus) + " " + std::to_string(c.cardStatus));
        const int id = AddEmployee("社員" + std::to_string(month));
        const TDateTime day = D(2025, month, 5);
        // A negative status saves no salary record at all, so the month has no period to confirm
        // and counts as open.
        if (c.salaryStatus >= 0) {
            TSalary s(id, 2025, month);
            s.Status = TDataStatus(c.salaryStatus);
            ASSERT_GT(Data.SaveSalary(s), 0);
        }
        TTimeCard card(id, day);
        card.Status = c.cardStatus;
        // CheckChangeable refuses by throwing. The lambda turns that into false and also checks
        // that the refusal carries ConfirmedPeriodMessage.
        const bool changeable = [&] {
            try {
                CheckChangeable(Data, card);
                return true;
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), ConfirmedPeriodMessage);
                return false;
            }
        }();
        EXPECT_EQ(changeable, c.allowed);
        // MakeTimeCard looks only at the period, not at the card's status. In case {dsEditing,
        // dsLocked}, CheckChangeable refuses the locked card, yet making a new card still
        // succeeds.
        const bool salaryOpen = c.salaryStatus != dsStored && c.salaryStatus != dsLocked;
        if (salaryOpen)
            EXPECT_NO_THROW(MakeTimeCard(Data, id, day));
        else
            EXPECT_THROW(MakeTimeCard(Data, id, day), std::runtime_error);
        ++month;
    }
}

TEST_F(ListTest, ANewCardSpansTheEmployeesScheduledHoursElseTheProgramsDefaults) {
    const int plain = AddEmployee("既定");
    const int day = AddEmployee("日勤");
    const int night = AddEmployee("夜勤");
    // Times are minutes from midnight: 8 * 60 + 30 is 8:30. The night schedule, 22:00 to 7:00,
    // ends before it starts.
    for (auto [id, start, end] : {std::tuple{day, 8 * 60 + 30, 17 * 60 + 30}, std::tuple{night, 22 * 60, 7 * 60}}) {
        TEmployee e;
        ASSERT_TRUE(Data.LoadEmployee(id, e));
        e.ScheduledStart = start;
        e.ScheduledEnd = end;
        ASSERT_GT(Data.SaveEmployee(e), 0);
    }
    const TDateTime date = D(2025, 6, 4);
    // The "d" in the format shows the day of the month, so a span that crosses midnight reads as 4
    // ... to 5 ....
    const auto span = [&](int id) {
        const auto card = MakeTimeCard(Data, id, date);
        return FormatDateTime("d HH:nn", card->WorkTime.StartTime) + "-" +
               FormatDateTime("d HH:nn", card->WorkTime.EndTime);
    };
    // The employee with no schedule gets the defaults, 9:00 to 18:00.
    EXPECT_EQ(span(plain), "4 09:00-4 18:00");
    EXPECT_EQ(span(day), "4 08:30-4 17:30");
    EXPECT_EQ(span(night), "4 22:00-5 07:00") << "a schedule that ends before it starts ends the next day";
}

TEST_F(ListTest, DeletingAsksThenRecalculatesTheLaterCards) {
    const int id = AddEmployee("山田太郎");
    AddCard(id, D(2025, 4, 7), 0, 800, 0, 2000); // Monday, 12 hours
    AddCard(id, D(2025, 4, 8), 0, 900, 0, 1800);
    auto first = Data.LoadTimeCard(id, D(2025, 4, 7));
    // The Tuesday card's week total, read before the deletion. It must be positive for its drop to
    // zero to show that the Monday card left the total.
    const int weekBefore = Data.LoadTimeCard(id, D(2025, 4, 8))->WeekMinutes;
    ASSERT_GT(weekBefore, 0);
    // Answer replies to the confirmation. false declines it, so DeleteTimeCard returns None and
    // the Monday card stays stored.
    Answer = false;
    EXPECT_EQ(DeleteTimeCard(Data, *first, nullptr), TCardChange::None);
    TTimeCard stored;
    EXPECT_TRUE(Data.LoadTimeCard(id, D(2025, 4, 7), stored));
    Answer = true;
    EXPECT_EQ(DeleteTimeCard(Data, *first, nullptr), TCardChange::SavedWithLater);
    EXPECT_FALSE(Data.LoadTimeCard(id, D(2025, 4, 7), stored));
    EXPECT_EQ(Data.LoadTimeCard(id, D(2025, 4, 8))->WeekMinutes, 0) << "the later card no longer counts it";
    // One question is asked per DeleteTimeCard call. The first names the employee, then the day
    // with its weekday, then asks.
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_EQ(Questions[0],
              QString::fromUtf8("山田太郎\r\n4月7日(月)\r\nこの勤怠データを削除します。\r\nよろしいですか？"));
}

} // namespace
