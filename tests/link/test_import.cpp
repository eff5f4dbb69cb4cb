// The import of a driver's service days into time cards on a real data file: which days are taken, which are
// refused and why, what a taken day looks like, and the cards that follow it.
#include "link/attendanceimport.h"
#include "screens/listfixture.h"
#include "store/appdatasql.h"

namespace {

TTaldorAttendance Punch(const char* time) {
    TTaldorAttendance a;
    a.time = time;
    return a;
}

// An empty out string stands for a day without an out punch, and an empty date for a day without a
// date. Every break gets the same place, which the imported card keeps as the break memo.
TTaldorTimecard Day(const char* date, const char* in, const char* out,
                    std::vector<std::pair<const char*, const char*>> breaks = {}) {
    TTaldorTimecard d;
    d.date = date;
    d.in = Punch(in);
    d.out = Punch(out);
    for (auto [start, end] : breaks) {
        TTaldorBreak b;
        b.start = Punch(start);
        b.end = Punch(end);
        b.place = "休憩所";
        d.breaks.push_back(b);
    }
    return d;
}

class ImportTest : public ListTest {
protected:
    int Driver = 0;
    TEmployee Employee;

    // The employee is linked to driver 11 under a driver name that differs from the employee name,
    // so the card memo shows which of the two the import writes.
    void SetUp() override {
        ListTest::SetUp();
        Driver = AddEmployee("佐藤 健太");
        ASSERT_TRUE(Data.LoadEmployee(Driver, Employee));
        Employee.DriverID = 11;
        Employee.DriverName = "佐藤 健太(T)";
        ASSERT_GT(Data.SaveEmployee(Employee), 0);
    }

    // The import builds each new card through MakeTimeCard on the fixture's data file.
    // ReplaceHandEntered stays false unless a test asks for it.
    TEmployeeImport Import(const std::vector<TTaldorTimecard>& days, TDateTime start, TDateTime end,
                           bool replaceHandEntered = false) {
        TImportParams params;
        params.Period = {start, end};
        params.DateRange = 5;
        params.ReplaceHandEntered = replaceHandEntered;
        params.MakeCard = [this](int id, TDateTime day) { return *MakeTimeCard(Data, id, day); };
        return ImportAttendance(Data, Employee, days, params);
    }

    // The stored card of the day, or none.
    std::unique_ptr<TTimeCard> Card(TDateTime day) {
        auto card = std::make_unique<TTimeCard>(Driver, day);
        card->Setting = &Setting;
        return Data.LoadTimeCard(Driver, day, *card) ? std::move(card) : nullptr;
    }
};

TEST_F(ImportTest, EachDayIsTakenOrRefusedWithItsReason) {
    ConfirmSalary(Driver, 2025, 3); // 21 February to 20 March is closed
    AddDayOff(Driver, D(2025, 4, 1), bkPaidHoliday);
    AddCard(Driver, D(2025, 4, 2), 0, 1300, 0, 1700, bkPaidHoliday, 0.5);
    TTimeCard& confirmed = AddCard(Driver, D(2025, 4, 3), 0, 900, 0, 1800);
    confirmed.Status = dsStored;
    ASSERT_EQ(Data.SaveTimeCard(confirmed), 1);
    TTimeCard& stored = AddCard(Driver, D(2025, 4, 4), 0, 900, 0, 1800);
    stored.Memo = "手入力";
    stored.LateComingMinutes = 30;
    stored.Breaks = {TTimeRange(trkBreak, DT(2025, 4, 4, 12, 0), DT(2025, 4, 4, 13, 0)),
                     TTimeRange(trkBreak, DT(2025, 4, 4, 15, 0), DT(2025, 4, 4, 15, 15))};
    ASSERT_EQ(Data.SaveTimeCard(stored), 1);

    // Lines follow the input order, not date order. The second 3/24 duplicates the accepted first
    // one. The 3/27 day ends nine days later. The 3/28 break lies outside the work time, and the
    // 3/29 breaks overlap. Both the missing out punch (3/25) and the unreadable time (3/31) count
    // as not confirmed.
    const std::vector<TTaldorTimecard> days = {
        Day("2025-03-18", "2025-03-18 08:00:00", "2025-03-18 17:00:00"),
        Day("2025-03-24", "2025-03-24 08:00:10", "2025-03-24 17:30:59", {{"2025-03-24 12:00", "2025-03-24 13:00"}}),
        Day("2025-03-25", "2025-03-25 08:00:00", ""),
        Day("", "2025-03-26 08:00:00", "2025-03-26 17:00:00"),
        Day("2025-04-10", "2025-04-10 08:00:00", "2025-04-10 17:00:00"),
        Day("2025-03-26", "2025-03-26 17:00:00", "2025-03-26 08:00:00"),
        Day("2025-03-27", "2025-03-27 08:00:00", "2025-04-05 08:00:00"),
        Day("2025-03-28", "2025-03-28 08:00:00", "2025-03-28 17:00:00", {{"2025-03-28 18:00", "2025-03-28 18:30"}}),
        Day("2025-03-29", "2025-03-29 08:00:00", "2025-03-29 17:00:00",
            {{"2025-03-29 12:00", "2025-03-29 13:00"}, {"2025-03-29 12:30", "2025-03-29 13:30"}}),
        Day("2025-03-31", "8時", "2025-03-31 17:00:00"),
        Day("2025-03-24", "2025-03-24 09:00:00", "2025-03-24 18:00:00"),
        Day("2025-04-01", "2025-04-01 08:00:00", "2025-04-01 17:00:00"),
        Day("2025-04-02", "2025-04-02 08:00:00", "2025-04-02 12:00:00"),
        Day("2025-04-03", "2025-04-03 08:00:00", "2025-04-03 17:00:00"),
        Day("2025-04-04", "2025-04-04 07:45:00", "2025-04-04 16:45:00", {{"2025-04-04 11:30", "2025-04-04 12:15"}}),
    };
    const TEmployeeImport result = Import(days, D(2025, 3, 15), D(2025, 4, 5));

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"3月18日(火)", "[×]データが保護されています"},
        {"3月24日(月)", "[〇]インポートしました"},
        {"3月25日(火)", "[×]データが未確定です"},
        {"(日付なし)", "[×]日付が不正です"},
        {"4月10日(木)", "[×]インポートする期間の外の日付です"},
        {"3月26日(水)", "[×]出勤/退勤時刻が不正です"},
        {"3月27日(木)", "[×]勤務時間が入力できる範囲を超えています"},
        {"3月28日(金)", "[×]休憩時間が不正です"},
        {"3月29日(土)", "[×]休憩時間が不正です"},
        {"3月31日(月)", "[×]データが未確定です"},
        {"3月24日(月)", "[×]同じ日のデータが重複しています"},
        {"4月1日(火)", "[×]有給休暇が登録されているため変更しませんでした"},
        {"4月2日(水)", "[×]有給休暇(半日)が登録されているため変更しませんでした"},
        {"4月3日(木)", "[×]データが保護されています"},
        {"4月4日(金)", "[－]手入力のデータがあるため変更しませんでした"},
    };
    ASSERT_EQ(result.Lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.Lines[i].Date, expected[i].first) << i;
        EXPECT_EQ(result.Lines[i].Outcome, expected[i].second) << i;
    }
    // The 15 lines split as 1 imported (3/24), 1 kept (4/4 by hand), 10 refused, and 3 that fall
    // in none of the counts: 4/1, 4/2 and 4/3.
    EXPECT_EQ(result.Imported, 1);
    EXPECT_EQ(result.Kept, 1);
    EXPECT_EQ(result.Refused, 10); // the kept days off and the confirmed card are not counted
    EXPECT_EQ(Card(D(2025, 4, 4))->WorkTime.StartTime, DT(2025, 4, 4, 9, 0)) << "the hand-entered day is kept";
    EXPECT_EQ(Card(D(2025, 4, 4))->LateComingMinutes, 30);

    // Told to replace the hand-entered day, the import does, and says so.
    const TEmployeeImport replaced = Import({days.back()}, D(2025, 3, 15), D(2025, 4, 5), true);
    ASSERT_EQ(replaced.Lines.size(), 1u);
    EXPECT_EQ(replaced.Lines[0].Outcome, "[〇]手入力のデータを置き換えました");

    // Taken: the punches to the minute, the service's breaks only, no adjustments, the memo naming the driver.
    auto taken = Card(D(2025, 4, 4));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->WorkTime.StartTime, DT(2025, 4, 4, 7, 45));
    EXPECT_EQ(taken->WorkTime.EndTime, DT(2025, 4, 4, 16, 45));
    ASSERT_EQ(taken->Breaks.size(), 1u);
    EXPECT_EQ(taken->Breaks[0].StartTime, DT(2025, 4, 4, 11, 30));
    EXPECT_EQ(taken->Breaks[0].Memo, "休憩所");
    EXPECT_EQ(taken->LateComingMinutes, 0);
    EXPECT_EQ(taken->Memo, "インポート(Taldor):佐藤 健太(T)");
    // 07:45 to 16:45 is 540 minutes; less the 45-minute break this gives 495, with the stored
    // late-coming reset to 0.
    EXPECT_EQ(taken->ActiveMinutes(), 9 * 60 - 45);
    // Seconds are dropped, not rounded: 17:30:59 is stored as 17:30.
    EXPECT_EQ(Card(D(2025, 3, 24))->WorkTime.EndTime, DT(2025, 3, 24, 17, 30));

    // Kept: the days off and the confirmed card as they were; nothing saved for a refused day.
    auto paid = Card(D(2025, 4, 1));
    EXPECT_EQ(paid->BusinessKind, bkPaidHoliday);
    EXPECT_EQ(paid->ActiveMinutes(), 0);
    auto half = Card(D(2025, 4, 2));
    EXPECT_EQ(half->DayRate, 0.5);
    EXPECT_EQ(half->WorkTime.StartTime, DT(2025, 4, 2, 13, 0));
    EXPECT_EQ(Card(D(2025, 4, 3))->WorkTime.StartTime, DT(2025, 4, 3, 9, 0));
    for (TDateTime refused : {D(2025, 3, 18), D(2025, 3, 25), D(2025, 3, 26), D(2025, 3, 27), D(2025, 3, 28),
                              D(2025, 3, 29), D(2025, 3, 31), D(2025, 4, 10)})
        EXPECT_FALSE(Card(refused)) << FormatDateTime("M/d", refused);
}

TEST_F(ImportTest, ABreakAfterMidnightKeepsItsDateAndIsDeductedAsLateNight) {
    Import({Day("2025-04-01", "2025-04-01 20:00:00", "2025-04-02 05:00:00",
                {{"2025-04-02 00:30:00", "2025-04-02 01:00:00"}})},
           D(2025, 4, 1), D(2025, 4, 1));
    auto card = Card(D(2025, 4, 1));
    ASSERT_TRUE(card);
    ASSERT_EQ(card->Breaks.size(), 1u);
    // The break stays on the card of the day the shift began, yet keeps the next day's date.
    EXPECT_EQ(card->Breaks[0].StartTime, DT(2025, 4, 2, 0, 30));
    EXPECT_EQ(card->Breaks[0].EndTime, DT(2025, 4, 2, 1, 0));
    EXPECT_EQ(card->BreakMinutes(), 30);
    // 20:00 to 05:00 is 540 minutes; less the 30-minute break this gives 510.
    EXPECT_EQ(card->ActiveMinutes(), 9 * 60 - 30);
    EXPECT_EQ(card->GetWorkDetail(wtkMidnight), 7 * 60 - 30); // 22:00 to 5:00 less the break
}

TEST_F(ImportTest, LaterCardsFollowTheImportedWeek) {
    // Saturday 12 April, entered by hand before the week was imported: no overtime of the week yet.
    AddCard(Driver, D(2025, 4, 12), 0, 900, 0, 1700);
    ASSERT_EQ(Card(D(2025, 4, 12))->GetWorkDetail(wtkOverWeek), 0);

    std::vector<TTaldorTimecard> week;
    for (int d = 11; d >= 7; --d) { // the service's order does not matter
        const std::string day = "2025-04-" + std::string(d < 10 ? "0" : "") + std::to_string(d);
        week.push_back(Day(day.c_str(), (day + " 09:00:00").c_str(), (day + " 17:00:00").c_str()));
    }
    const TEmployeeImport result = Import(week, D(2025, 4, 7), D(2025, 4, 11));
    EXPECT_EQ(result.Imported, 5);

    // The 11th's 4 × 480 counts only the four imported days before it in the week. Each day is
    // 09:00 to 17:00 with no break.
    EXPECT_EQ(Card(D(2025, 4, 11))->WeekMinutes, 4 * 480);
    auto saturday = Card(D(2025, 4, 12));
    EXPECT_EQ(saturday->WeekMinutes, 5 * 480);
    // With five 480-minute days before it, all of Saturday's own 480 minutes count as weekly
    // overtime once its card is recalculated.
    EXPECT_EQ(saturday->GetWorkDetail(wtkOverWeek), 480);
    // What the data file holds, not only what a fresh calculation gives.
    EXPECT_EQ(Data.LoadPeriodTotals(Driver, D(2025, 4, 12), D(2025, 4, 12)).WorkMinutes[wtkOverWeek], 480);
}

TEST_F(ImportTest, NothingOfAnEmployeeRemainsWhenASaveFails) {
    // The trigger aborts any insert of a card dated 4/9, the third of the four days.
    Sql(Data).ExecSQL("CREATE TRIGGER fail_day BEFORE INSERT ON timecards WHEN NEW.date LIKE '2025-04-09%' "
                      "BEGIN SELECT RAISE(ABORT, 'test failure'); END");
    std::vector<TTaldorTimecard> days;
    for (const char* day : {"2025-04-07", "2025-04-08", "2025-04-09", "2025-04-10"})
        days.push_back(Day(day, (std::string(day) + " 09:00").c_str(), (std::string(day) + " 17:00").c_str()));
    // The failure throws, and the 7th and 8th, saved before it, are gone too. The employee's whole
    // import is undone together.
    EXPECT_THROW(Import(days, D(2025, 4, 7), D(2025, 4, 10)), std::exception);
    for (int d = 7; d <= 10; ++d)
        EXPECT_FALSE(Card(D(2025, 4, d))) << d;
}

TEST_F(ImportTest, ImportingTheSamePeriodAgainLeavesTheSameCards) {
    const std::vector<TTaldorTimecard> days = {
        Day("2025-04-07", "2025-04-07 09:00", "2025-04-07 18:00", {{"2025-04-07 12:00", "2025-04-07 13:00"}})};
    Import(days, D(2025, 4, 7), D(2025, 4, 7));
    const auto first = Card(D(2025, 4, 7));
    EXPECT_EQ(first->Origin, coImported);
    // Importing the same day again updates the card in place. The outcome names the earlier
    // import, no question is asked, and the month still holds a single card.
    const TEmployeeImport again = Import(days, D(2025, 4, 7), D(2025, 4, 7));
    EXPECT_EQ(again.Lines[0].Outcome, "[〇]インポートしました(前回インポートしたデータを更新)")
        << "a card of an earlier import is replaced without asking";
    const auto second = Card(D(2025, 4, 7));
    EXPECT_EQ(second->WorkTime.StartTime, first->WorkTime.StartTime);
    EXPECT_EQ(second->Breaks.size(), 1u);
    TTimeCardList all;
    Data.LoadTimeCards(Driver, D(2025, 4, 1), D(2025, 4, 30), all);
    EXPECT_EQ(all.size(), 1u);
}

// Where a card came from decides whether an import may replace it: a card entered by hand, or imported and then
// changed by hand, is listed before the import and kept unless the clerk says otherwise; the days without one
// are imported as usual.
TEST_F(ImportTest, HandEnteredCardsAreKeptUnlessReplacing) {
    std::vector<TTaldorTimecard> days;
    for (const char* day : {"2025-04-07", "2025-04-08", "2025-04-09", "2025-04-10"})
        days.push_back(Day(day, (std::string(day) + " 09:00").c_str(), (std::string(day) + " 17:00").c_str()));
    // The 7th and 8th are imported first so that their cards start as imported.
    Import({days[0], days[1]}, D(2025, 4, 7), D(2025, 4, 8)); // 7th and 8th imported earlier
    // The 8th changed by hand after the import (a late arrival), the 9th entered by hand (a night shift), an
    // empty working-day card on the 10th.
    auto changed = Card(D(2025, 4, 8));
    changed->LateComingMinutes = 30;
    ASSERT_GE(Data.SaveTimeCardWithRelatives(*changed), 0);
    // The 9th is entered by hand from 22:00 to 06:00 the next day.
    AddCard(Driver, D(2025, 4, 9), 0, 2200, 1, 600);
    AddCard(Driver, D(2025, 4, 10), 0, 0, 0, 0);
    EXPECT_EQ(Card(D(2025, 4, 7))->Origin, coImported);
    EXPECT_EQ(Card(D(2025, 4, 8))->Origin, coChangedAfterImport);
    EXPECT_EQ(Card(D(2025, 4, 9))->Origin, coEntered);
    // Only the 8th and 9th count as hand-entered work days. The empty card on the 10th does not,
    // so the 10th is imported as usual.
    EXPECT_EQ(Data.HandEnteredWorkDays(Driver, D(2025, 4, 1), D(2025, 4, 30)),
              (std::vector<TDateTime>{D(2025, 4, 8), D(2025, 4, 9)}));

    const TEmployeeImport kept = Import(days, D(2025, 4, 7), D(2025, 4, 10));
    std::vector<std::string> outcomes;
    for (const TImportLine& line : kept.Lines)
        outcomes.push_back(line.Date + " " + line.Outcome);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"4月7日(月) [〇]インポートしました(前回インポートしたデータを更新)",
                                                  "4月8日(火) [－]手入力のデータがあるため変更しませんでした",
                                                  "4月9日(水) [－]手入力のデータがあるため変更しませんでした",
                                                  "4月10日(木) [〇]インポートしました"}));
    EXPECT_EQ(Card(D(2025, 4, 8))->LateComingMinutes, 30);
    EXPECT_EQ(Card(D(2025, 4, 9))->WorkTime.StartTime, DT(2025, 4, 9, 22, 0));
    EXPECT_EQ(Card(D(2025, 4, 10))->WorkTime.StartTime, DT(2025, 4, 10, 9, 0));

    // With replacing on, both hand days take the service's times. The 9th becomes imported, and no
    // hand-entered work day is left in the month.
    const TEmployeeImport replaced = Import(days, D(2025, 4, 7), D(2025, 4, 10), true);
    EXPECT_EQ(replaced.Lines[1].Outcome, ImportOutcome::Replaced);
    EXPECT_EQ(replaced.Lines[2].Outcome, ImportOutcome::Replaced);
    EXPECT_EQ(Card(D(2025, 4, 9))->WorkTime.StartTime, DT(2025, 4, 9, 9, 0));
    EXPECT_EQ(Card(D(2025, 4, 9))->Origin, coImported);
    EXPECT_TRUE(Data.HandEnteredWorkDays(Driver, D(2025, 4, 1), D(2025, 4, 30)).empty());
}

} // namespace
