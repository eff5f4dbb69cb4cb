#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "domain/timecard.h"

namespace {

const TDateTime Day = EncodeDate(2025, 4, 9); // a Wednesday

// Hours relative to the card's day: -2 is 22:00 on the day before, 26 is 2:00 on the next day.
TDateTime H(double hours) {
    return Day.AddMinutes(std::llround(hours * 60));
}

// Hours and minutes relative to the card's day: HM(28, 59) is 4:59 on the next day.
double HM(int hours, int minutes) {
    return hours + minutes / 60.0;
}

struct CardSpec {
    double start, end;
    std::vector<std::pair<double, double>> breaks;
    TBusinessKind kind = bkNormal;
    int regular = 480;
    int week = 0, month = 0;
    TBusinessKind before = bkNormal, after = bkNormal;
};

TTimeCard MakeCard(const CardSpec& c, const TCalcSetting* setting = nullptr) {
    TTimeCard card(1, Day);
    if (setting) card.Setting = setting;
    card.WorkTime = TTimeRange(trkWork, H(c.start), H(c.end));
    for (auto [s, e] : c.breaks)
        card.Breaks.emplace_back(trkBreak, H(s), H(e));
    card.BusinessKind = c.kind;
    card.RegularMinutes = c.regular;
    card.WeekMinutes = c.week;
    card.MonthOverMinutes = c.month;
    card.MonthBusinessKinds[Day.DayNumber() - 1] = c.before;
    card.MonthBusinessKinds[Day.DayNumber()] = c.kind;
    card.MonthBusinessKinds[Day.DayNumber() + 1] = c.after;
    card.Calc();
    return card;
}

std::array<int, WorkTimeKindCount> Categories(const TTimeCard& card) {
    std::array<int, WorkTimeKindCount> r{};
    for (int k = 0; k < WorkTimeKindCount; ++k)
        r[size_t(k)] = card.GetWorkDetail(k);
    return r;
}

// A card with its expected categories (normal, inLegal, overDay, overWeek, overMonth, legalHoliday, midnight,
// holidayMidnight) and statutory workdays.
struct CategoryCase {
    const char* name;
    CardSpec card;
    std::array<int, WorkTimeKindCount> expected;
    int days;
};

bool MemoHas(const TTimeCard& card, const std::string& line) {
    const auto& memo = card.CalcMemo();
    return std::find(memo.begin(), memo.end(), line) != memo.end();
}

} // namespace

TEST(TimeCardCalc, CategoriesOfTypicalDays) {
    const CategoryCase cases[] = {
        {"day shift", {9, 18, {{12, 13}}}, {480, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"shorter scheduled day", {9, 18, {{12, 13}}, bkNormal, 420}, {420, 60, 0, 0, 0, 0, 0, 0}, 1},
        {"two hours over", {9, 20, {{12, 13}}}, {480, 0, 120, 0, 0, 0, 0, 0}, 1},
        {"week room 200", {9, 18, {{12, 13}}, bkNormal, 480, 2200}, {200, 0, 0, 280, 0, 0, 0, 0}, 1},
        {"week already full", {9, 18, {{12, 13}}, bkNormal, 480, 2400}, {0, 0, 0, 480, 0, 0, 0, 0}, 1},
        // The week's excess leaves in-legal overtime first, then scheduled work.
        {"week excess from in-legal first", {9, 19, {{12, 13}}, bkNormal, 420, 2200}, {200, 0, 60, 280, 0, 0, 0, 0}, 1},
        {"week excess within in-legal", {9, 19, {{12, 13}}, bkNormal, 420, 1950}, {420, 30, 60, 30, 0, 0, 0, 0}, 1},
        {"week room 30", {9, 19, {{12, 13}}, bkNormal, 420, 2370}, {30, 0, 60, 450, 0, 0, 0, 0}, 1},
        {"month limit", {9, 20, {{12, 13}}, bkNormal, 480, 0, 3550}, {480, 0, 120, 0, 70, 0, 0, 0}, 1},
        {"month limit passed before", {9, 20, {{12, 13}}, bkNormal, 480, 0, 4000}, {480, 0, 120, 0, 120, 0, 0, 0}, 1},
        {"evening across midnight", {17, 26, {}}, {480, 0, 60, 0, 0, 0, 240, 0}, 1},
        // A night shift is one workday however late the next morning it ends.
        {"ending after 5:00 next day", {20, 29.5, {}}, {480, 0, 90, 0, 0, 0, 420, 0}, 1},
        {"scheduled holiday", {9, 18, {{12, 13}}, bkScheduledHoliday}, {0, 480, 0, 0, 0, 0, 0, 0}, 1},
        {"scheduled holiday long", {9, 20, {{12, 13}}, bkScheduledHoliday}, {0, 480, 120, 0, 0, 0, 0, 0}, 1},
        {"scheduled holiday week", {9, 18, {{12, 13}}, bkScheduledHoliday, 480, 2200}, {0, 200, 0, 280, 0, 0, 0, 0}, 1},
        {"statutory holiday", {9, 23, {}, bkLegalHoliday}, {0, 0, 0, 0, 0, 840, 0, 60}, 1},
        // Holiday work is the holiday's calendar day: the hour after midnight is ordinary work of the shift.
        {"statutory holiday with late break", {21, 25, {{23, 24}}, bkLegalHoliday}, {0, 60, 0, 0, 0, 120, 60, 60}, 1},
        // The previous day's portion on a statutory holiday is no part of the working day's statutory day.
        {"from a statutory holiday evening",
         {-2, 7, {}, bkNormal, 480, 0, 0, bkLegalHoliday},
         {420, 0, 0, 0, 0, 120, 300, 120},
         1},
        // The next day's portion is the latest part: it leaves day overtime first.
        {"into a statutory holiday",
         {15, 27, {}, bkNormal, 480, 0, 0, bkNormal, bkLegalHoliday},
         {480, 0, 60, 0, 0, 180, 120, 180},
         1},
        // The week's excess leaves scheduled work, the next day's portion leaves day overtime.
        {"into a statutory holiday, week room 200",
         {15, 27, {}, bkNormal, 480, 2200, 0, bkNormal, bkLegalHoliday},
         {200, 0, 60, 280, 0, 180, 120, 180},
         1},
        {"from a statutory holiday evening, shorter scheduled day",
         {-2, 7, {}, bkNormal, 420, 0, 0, bkLegalHoliday},
         {420, 0, 0, 0, 0, 120, 300, 120},
         1},
        {"from a statutory holiday evening with a break there",
         {-2, 7, {{-1.5, -1}}, bkNormal, 480, 0, 0, bkLegalHoliday},
         {420, 0, 0, 0, 0, 90, 300, 90},
         1},
        {"from a statutory holiday evening, nine hours after midnight",
         {-2, 9, {}, bkNormal, 480, 0, 0, bkLegalHoliday},
         {480, 0, 60, 0, 0, 120, 300, 120},
         1},
        {"into a statutory holiday, deep",
         {21, 29, {{26, 27}}, bkNormal, 480, 0, 0, bkNormal, bkLegalHoliday},
         {180, 0, 0, 0, 0, 240, 120, 240},
         1},
        // A span that starts and ends on the previous day counts only its own hours there.
        {"wholly on the previous holiday",
         {-14, -9, {}, bkNormal, 480, 0, 0, bkLegalHoliday},
         {0, 0, 0, 0, 0, 300, 0, 0},
         1},
        {"no work", {0, 0, {}}, {0, 0, 0, 0, 0, 0, 0, 0}, 1},
        // Breaks outside the span leave less than nothing; the categories still add up to it.
        {"scheduled holiday, breaks outside the span, week full",
         {9, 10, {{11, 12.25}}, bkScheduledHoliday, 480, 2500},
         {0, -15, 0, 0, 0, 0, 0, 0},
         1},
        {"working day, breaks outside the span, week full",
         {9, 10, {{11, 12.25}}, bkNormal, 480, 2500},
         {-15, 0, 0, 0, 0, 0, 0, 0},
         1},
        {"paid leave path", {9, 13, {}, bkPaidHoliday}, {240, 0, 0, 0, 0, 0, 0, 0}, 1},
        // Scheduled minutes longer than the statutory day: on a scheduled holiday the statutory day is in-legal
        // overtime and the rest day overtime; on a working day the week's excess is the statutory day's minutes.
        {"scheduled holiday, 600 scheduled", {8, 18, {}, bkScheduledHoliday, 600}, {0, 480, 120, 0, 0, 0, 0, 0}, 1},
        {"540 scheduled, week full", {9, 19, {{12, 13}}, bkNormal, 540, 2400}, {60, 0, 0, 480, 0, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        TTimeCard card = MakeCard(c.card);
        EXPECT_EQ(Categories(card), c.expected) << c.name;
        EXPECT_EQ(card.Days(), c.days) << c.name;
    }
}

// One continuous shift is one workday of the day it starts; a span longer than 24 hours counts one more workday
// for every started 24 hours, and the scheduled and statutory minutes grow with the workdays. The late-night
// windows stay those of the calendar days.
TEST(TimeCardCalc, NightShiftsAndLongSpansCountStatutoryWorkdays) {
    const TBusinessKind N = bkNormal, H = bkLegalHoliday;
    const std::vector<std::pair<double, double>> dayAndNightBreaks = {{12, 13}, {25, 26}};
    const CategoryCase cases[] = {
        {"20:00-4:59 into a holiday", {20, HM(28, 59), {}, N, 480, 0, 0, N, H}, {240, 0, 0, 0, 0, 299, 120, 299}, 1},
        {"20:00-5:00 into a holiday", {20, 29, {}, N, 480, 0, 0, N, H}, {240, 0, 0, 0, 0, 300, 120, 300}, 1},
        {"20:00-5:01", {20, HM(29, 1), {}}, {480, 0, 61, 0, 0, 0, 420, 0}, 1},
        {"21:00-8:00, one hour's break", {21, 32, {{25, 26}}}, {480, 0, 120, 0, 0, 0, 360, 0}, 1},
        {"21:00-8:00 into a holiday", {21, 32, {{25, 26}}, N, 480, 0, 0, N, H}, {180, 0, 0, 0, 0, 420, 120, 240}, 1},
        {"span 23:59 into a holiday",
         {6, HM(29, 59), dayAndNightBreaks, N, 480, 0, 0, N, H},
         {480, 0, 540, 0, 0, 299, 120, 240},
         1},
        {"span 24:00 into a holiday",
         {6, 30, dayAndNightBreaks, N, 480, 0, 0, N, H},
         {480, 0, 540, 0, 0, 300, 120, 240},
         1},
        // Two workdays, each with its own scheduled and statutory minutes: the first 24 hours hold 1,020 minutes off
        // the holiday (480 within the day, 540 beyond it), the week's room of 400 takes 80 of the 480; the
        // 1 minute of the second day is on the holiday.
        {"span 24:01 into a holiday, week 2000",
         {6, HM(30, 1), dayAndNightBreaks, N, 480, 2000, 0, N, H},
         {400, 0, 540, 80, 0, 301, 120, 240},
         2},
        // First 24 hours (22:00-22:00): 1,260 minutes off the holidays, 480 + 780; the next 6 hours: 120 before
        // midnight, then the holiday.
        {"span 30:00 between two holidays",
         {-2, 28, {{-1, 0}, {12, 13}, {26, 27}}, N, 480, 0, 0, H, H},
         {600, 0, 780, 0, 0, 240, 420, 240},
         2},
        // A 30-hour trip 06:00 to 12:00 next day: 480 + 960 in the first 24 hours, 360 in the next 6.
        {"span 30:00 trip", {6, 36, {}}, {840, 0, 960, 0, 0, 0, 420, 0}, 2},
        {"span 30:00 on a scheduled holiday", {8, 38, {}, bkScheduledHoliday}, {0, 840, 960, 0, 0, 0, 420, 0}, 2},
        {"span 48:01", {8, HM(56, 1), {}}, {961, 0, 1920, 0, 0, 0, 840, 0}, 3},
    };
    for (const auto& c : cases) {
        TTimeCard card = MakeCard(c.card);
        EXPECT_EQ(Categories(card), c.expected) << c.name;
        EXPECT_EQ(card.Days(), c.days) << c.name;
        EXPECT_TRUE(MemoHas(card, "日数:" + std::to_string(c.days) + "日")) << c.name;
        if (c.card.kind != bkLegalHoliday) {
            EXPECT_TRUE(MemoHas(card, "所定労働時間:" + std::to_string(480 * c.days) + "分")) << c.name;
            EXPECT_TRUE(MemoHas(card, "法定労働時間:" + std::to_string(480 * c.days) + "分")) << c.name;
        }
    }
}

// Holiday work is the minutes on the statutory holiday's calendar day (0:00-24:00) in every direction: a working
// day's shift running into the holiday, a holiday's shift running out of it into the next day, and a holiday's
// card that starts the evening before. The minutes off the holiday are ordinary work of the shift's workday (a
// holiday has no scheduled work: in-legal overtime up to the statutory day, then day overtime, then the week).
TEST(TimeCardCalc, HolidayWorkIsTheHolidaysCalendarDay) {
    const TBusinessKind N = bkNormal, S = bkScheduledHoliday, H = bkLegalHoliday;
    const CategoryCase cases[] = {
        // Sunday 22:00 to Monday 5:00: 120 on the holiday, 300 on Monday, all late night.
        {"holiday 22:00-5:00", {22, 29, {}, H}, {0, 300, 0, 0, 0, 120, 300, 120}, 1},
        {"holiday 18:00-3:00, break 23-24", {18, 27, {{23, 24}}, H}, {0, 180, 0, 0, 0, 300, 180, 60}, 1},
        // 21 hours from noon: 720 on the holiday, 540 after midnight, of which 60 beyond the statutory day.
        {"holiday 12:00-9:00", {12, 33, {}, H}, {0, 480, 60, 0, 0, 720, 300, 120}, 1},
        // The week's limit applies to the minutes after midnight.
        {"holiday 14:00-5:00, week 2380", {14, 29, {}, H, 480, 2380}, {0, 20, 0, 280, 0, 600, 300, 120}, 1},
        // A card dated on the holiday from 23:00 the evening before to 9:15, a break 1:00-1:30: the calendar day
        // holds 525 minutes (270 late night), the hour of the evening before is ordinary work.
        {"holiday from 23:00 the day before", {-1, 9.25, {{1, 1.5}}, H, 480, 0, 0, N}, {0, 60, 0, 0, 0, 525, 60, 270},
         1},
        {"holiday from 23:00 a scheduled holiday", {-1, 9.25, {{1, 1.5}}, H, 480, 0, 0, S},
         {0, 60, 0, 0, 0, 525, 60, 270}, 1},
        // Only when the day before is a statutory holiday too is its hour holiday work.
        {"holiday from 23:00 another holiday", {-1, 9.25, {{1, 1.5}}, H, 480, 0, 0, H},
         {0, 0, 0, 0, 0, 585, 0, 330}, 1},
        {"holiday into a holiday", {22, 29, {}, H, 480, 0, 0, N, H}, {0, 0, 0, 0, 0, 420, 0, 420}, 1},
        // A working day's shift into the holiday (unchanged): holiday from midnight on.
        {"working day into a holiday", {22, 29, {}, N, 480, 0, 0, N, H}, {120, 0, 0, 0, 0, 300, 120, 300}, 1},
    };
    for (const auto& c : cases) {
        TTimeCard card = MakeCard(c.card);
        EXPECT_EQ(Categories(card), c.expected) << c.name;
        EXPECT_EQ(card.Days(), c.days) << c.name;
    }
}

TEST(TimeCardCalc, BreakKindsOfAShiftFromMidnightToFiveNextDay) {
    // 0:00 to 5:00 the next day, a break 3:00-3:30 on the first day: it lies in the first late-night window.
    TTimeCard card = MakeCard({0, 29, {{3, 3.5}}});
    EXPECT_EQ(card.GetBreakDetail(btkMidnight1), 30);
    EXPECT_EQ(card.GetBreakDetail(btkMidnight2), 0);
}

TEST(TimeCardCalc, MonthPremiumCountsOnlyOvertimeThatStays) {
    // 60 minutes over the day, all on the next day's statutory holiday: none remain overtime, so the month
    // surcharge has nothing to cover.
    TTimeCard card = MakeCard({15, 25, {{17, 18}}, bkNormal, 480, 0, 3590, bkNormal, bkLegalHoliday});
    EXPECT_EQ(card.GetWorkDetail(wtkOverDay), 0);
    EXPECT_EQ(card.GetWorkDetail(wtkLegalHoliday), 60);
    EXPECT_EQ(card.GetWorkDetail(wtkNormal), 480);
    EXPECT_EQ(card.GetWorkDetail(wtkOverMonth), 0);
    // 180 over, 60 of them on the holiday: 120 stay overtime and the surcharge is what passes the limit.
    TTimeCard longer = MakeCard({13, 25, {{17, 18}}, bkNormal, 480, 0, 3590, bkNormal, bkLegalHoliday});
    EXPECT_EQ(longer.GetWorkDetail(wtkOverDay), 120);
    EXPECT_EQ(longer.GetWorkDetail(wtkOverMonth), 110);
}

TEST(TimeCardCalc, BreakDetailsAndMemo) {
    TTimeCard card = MakeCard({9, 18, {{12, 13}}});
    EXPECT_EQ(card.GetBreakDetail(btkNormal), 60);
    EXPECT_EQ(card.BreakMinutes(), 60);
    EXPECT_EQ(card.ActiveMinutes(), 480);
    EXPECT_EQ(card.OverMinutes(), 0);
    const std::vector<std::string> expected = {
        "2025-04-09のデータ",
        "2025-04-06からの週",
        "2025-04-01からの月",
        "日数:1日",
        "深夜早朝の基準時刻",
        "2025-04-09 05:00:00 ～ 2025-04-09 22:00:00 : 通常(5～22時)",
        "2025-04-10 05:00:00 ～ 2025-04-10 22:00:00 : 29時以降",
        "2025-04-08 22:00:00 ～ 2025-04-09 05:00:00 : 深夜早朝 前22～5時 22～24時",
        "2025-04-09 22:00:00 ～ 2025-04-10 00:00:00 : 深夜早朝 前22～5時 22～24時",
        "2025-04-10 00:00:00 ～ 2025-04-10 05:00:00 : 深夜早朝 24～29時",
        "Breaks[0]=通常(5～22時) ( 60 分)",
        "総労働時間:480分",
        "通常営業日",
        "通常営業",
        "所定労働時間:480分",
        "法定労働時間:480分",
        "通常労働時間:480分",
        "総残業時間:0分",
        "法定労働時間と所定労働時間の差がない",
        "法定外残業時間時間:0分",
        "今週の総労働時間:0分",
        "法定内労働時間:480分",
        "今月の総時間外労働時間:0分",
        "今回の時間外労働分:0分",
        "深夜早朝合計=0分",
        "深夜早朝休憩=0分",
        "深夜早朝=0分",
        "------",
        "通常勤務 : 8:00 (480分)",
        "法内残業 : 0:00 (0分)",
        "法定労働時間を超過 : 0:00 (0分)",
        "法定週労働時間を超過 : 0:00 (0分)",
        "法定月時間外労働時間を超過 : 0:00 (0分)",
        "法定休日労働 : 0:00 (0分)",
        "深夜早朝労働 : 0:00 (0分)",
        "休日の深夜早朝労働 : 0:00 (0分)",
    };
    EXPECT_EQ(card.CalcMemo(), expected);

    TTimeCard night = MakeCard({-2, 7, {{2, 3}}, bkNormal, 480, 2300, 3590, bkLegalHoliday});
    for (const char* line :
         {"開始時刻が日付より前", "前日の期間:04-08 22:00 ～ 04-09 00:00", "前日期間内の休憩:0分",
          "前日の法定休日期間で深夜が含まれる:04-08 22:00 ～ 04-09 00:00", "前日期間深夜内の休憩:0分",
          "深夜早朝 前22～5時 22～24時(4/8 22:00 - 4/9 05:00) = 420分", "深夜早朝合計=420分", "深夜早朝休憩=60分",
          "深夜早朝=360分", "法定休日の深夜早朝:120分", "Breaks[0]=深夜早朝 前22～5時 22～24時 ( 60 分)",
          "週40時間を超えている", "週40時間超:260分", "残業が月60時間を超えている", "月60時間超:250分"})
        EXPECT_TRUE(MemoHas(night, line)) << line;
    TTimeCard next = MakeCard({15, 27, {{25, 25.5}}, bkNormal, 480, 0, 0, bkNormal, bkLegalHoliday});
    for (const char* line :
         {"終了時刻が日付より後", "翌日の期間:04-10 00:00 ～ 04-10 03:00", "翌日期間内の休憩:30分",
          "翌日の法定休日期間で深夜が含まれる:04-10 00:00 ～ 04-10 03:00", "翌日期間深夜内の休憩:30分"})
        EXPECT_TRUE(MemoHas(next, line)) << line;
    TTimeCard holiday = MakeCard({9, 23, {}, bkLegalHoliday});
    EXPECT_TRUE(MemoHas(holiday, "法定休日"));
    EXPECT_TRUE(MemoHas(holiday, "休日深夜早朝=60分"));
    EXPECT_FALSE(MemoHas(holiday, "通常営業日"));
}

TEST(TimeCardCalc, PerDayWindowsForLongSpans) {
    TTimeCard card = MakeCard({8, 31, {{12, 13}, {27, 28}}});
    EXPECT_EQ(card.Days(), 1) << "one workday: the span is shorter than 24 hours";
    // Windows of every calendar day from the day before to the day after the last day, three a day.
    EXPECT_EQ(card.BreakReferences().size(), 12u);
    EXPECT_EQ(card.GetBreakDetail(btkNormal), 60);
    EXPECT_EQ(card.GetBreakDetail(btkMidnight2), 60);
    EXPECT_EQ(card.GetWorkDetail(wtkMidnight), 420 - 60); // 22:00 to 5:00 less the break at 3:00
    EXPECT_EQ(card.ActiveMinutes(), 23 * 60 - 120);
}

TEST(TimeCard, WeeksPeriodsAndRelativeDate) {
    TCalcSetting s;
    s.ClosingDay = 20;
    TTimeCard card(1, EncodeDate(2025, 5, 15));
    card.Setting = &s;
    EXPECT_EQ(card.StartOfMonth(), EncodeDate(2025, 4, 21));
    EXPECT_EQ(card.EndOfMonth(), EncodeDate(2025, 5, 20));
    card.Date = EncodeDate(2025, 5, 21);
    EXPECT_EQ(card.StartOfMonth(), EncodeDate(2025, 5, 21));
    EXPECT_EQ(card.RelativeDate(), EncodeDate(2025, 6, 20));

    TTimeCard wed(1, EncodeDate(2025, 4, 9));
    wed.Setting = &s;
    EXPECT_EQ(wed.StartOfWeek(), EncodeDate(2025, 4, 6));
    EXPECT_EQ(wed.EndOfWeek(), EncodeDate(2025, 4, 12));
    s.StartOfWeek = 4; // Wednesday
    EXPECT_EQ(wed.StartOfWeek(), EncodeDate(2025, 4, 9));
    EXPECT_EQ(wed.EndOfWeek(), EncodeDate(2025, 4, 15));
    // The period ends on 20 April, the week later: the later of the two.
    s.StartOfWeek = 1;
    TTimeCard end(1, EncodeDate(2025, 4, 18));
    end.Setting = &s;
    EXPECT_EQ(end.RelativeDate(), EncodeDate(2025, 4, 20));
    end.Date = EncodeDate(2025, 4, 19);
    s.StartOfWeek = 7; // weeks start on Saturday: the week of the 19th ends on the 25th
    EXPECT_EQ(end.RelativeDate(), EncodeDate(2025, 4, 25));

    s.ClosingDay = 30;
    TTimeCard feb(1, EncodeDate(2023, 2, 15));
    feb.Setting = &s;
    EXPECT_EQ(feb.StartOfMonth(), EncodeDate(2023, 1, 31));
    EXPECT_EQ(feb.EndOfMonth(), EncodeDate(2023, 2, 28));
    s.ClosingDay = 0;
    EXPECT_EQ(feb.StartOfMonth(), EncodeDate(2023, 2, 1));
    EXPECT_EQ(feb.EndOfMonth(), EncodeDateTime(2023, 2, 28, 23, 59, 59, 999));
    EXPECT_EQ(feb.RelativeDate(), EncodeDate(2023, 2, 28));
    feb.Date = EncodeDate(2023, 2, 27);
    EXPECT_EQ(feb.RelativeDate(), EncodeDate(2023, 3, 3)); // weeks start on Saturday: that week ends on 3 March
}

TEST(TimeCard, CopyFromAndAssign) {
    TTimeCard source(1, EncodeDate(2025, 4, 1));
    source.WorkTime = TTimeRange(trkWork, EncodeDateTime(2025, 4, 1, 22, 0), EncodeDateTime(2025, 4, 2, 6, 0));
    source.Breaks.emplace_back(trkBreak, EncodeDateTime(2025, 4, 2, 1, 0), EncodeDateTime(2025, 4, 2, 1, 30));
    TTimeCard target(2, EncodeDate(2025, 4, 10));
    target.Breaks.emplace_back(trkBreak, EncodeDateTime(2025, 4, 10, 12, 0), EncodeDateTime(2025, 4, 10, 13, 0));
    target.CopyFrom(source);
    EXPECT_EQ(target.WorkTime.StartTime, EncodeDateTime(2025, 4, 10, 22, 0));
    EXPECT_EQ(target.WorkTime.EndTime, EncodeDateTime(2025, 4, 11, 6, 0));
    ASSERT_EQ(target.Breaks.size(), 1u);
    EXPECT_EQ(target.Breaks[0].StartTime, EncodeDateTime(2025, 4, 11, 1, 0));
    EXPECT_EQ(target.EmployeeID, 2);
    EXPECT_EQ(target.ActiveMinutes(), 450);
    EXPECT_EQ(target.GetWorkDetail(wtkMidnight), 390);

    TTimeCard copy;
    copy.Assign(target);
    EXPECT_EQ(copy.Date, target.Date);
    EXPECT_EQ(Categories(copy), Categories(target));
    EXPECT_EQ(copy.CalcMemo(), target.CalcMemo());
    EXPECT_EQ(copy.Information(), target.Information());
    EXPECT_NE(copy.Information().find("\r\nBreaks\r\n2025/04/11 1:00:00 - 2025/04/11 1:30:00(30[m])"),
              std::string::npos);
    TSalaryItem other;
    EXPECT_THROW(copy.Assign(other), EAssignError);
}

// Many generated cards: the split always accounts for every active minute, the late-night minutes never exceed
// the span's, the order of the breaks does not matter, and the same card on another day splits the same way.
TEST(TimeCardCalc, PropertiesOverGeneratedCards) {
    std::mt19937 rng(20251212);
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TCalcSetting monthOn;
    monthOn.EnabledLegalOverMinutesPerMonth = true;
    int checked = 0;
    for (int i = 0; i < 4000; ++i) {
        TTimeCard card(1, Day);
        if (i % 2) card.Setting = &monthOn;
        int start = uniform(-6 * 60, 20 * 60);
        int length = uniform(0, 30 * 60);
        switch (uniform(0, 3)) { // a quarter each: a night shift, a long span, a span at a whole day's edge
        case 0:
            start = uniform(16 * 60, 23 * 60);
            length = uniform(24 * 60 + 4 * 60, 24 * 60 + 10 * 60) - start; // ending 4:00 to 10:00 next day
            break;
        case 1:
            length = uniform(30 * 60, 60 * 60);
            break;
        case 2:
            length = uniform(1, 2) * 24 * 60 + uniform(-2, 2);
            break;
        default:
            break;
        }
        card.WorkTime = TTimeRange(trkWork, Day.AddMinutes(start), Day.AddMinutes(start + length));
        int breaks = uniform(0, 3);
        for (int b = 0; b < breaks; ++b) {
            int bs = uniform(start - 180, start + length + 60);
            card.Breaks.emplace_back(trkBreak, Day.AddMinutes(bs), Day.AddMinutes(bs + uniform(0, 120)));
        }
        card.BusinessKind = TBusinessKind(uniform(0, 6));
        card.RegularMinutes = uniform(0, 9) == 0 ? uniform(0, 600) : 480;
        card.WeekMinutes = uniform(0, 3000);
        card.MonthOverMinutes = uniform(0, 4000);
        for (int d = -2; d <= 4; ++d)
            card.MonthBusinessKinds[Day.DayNumber() + d] = uniform(0, 3) == 0 ? bkLegalHoliday : bkNormal;
        card.Calc();

        const int A = card.ActiveMinutes();
        auto c = Categories(card);
        // Every active minute lands in exactly one full-rate category, even when breaks outside the span leave
        // less than nothing.
        ASSERT_EQ(c[wtkNormal] + c[wtkOverInLegal] + c[wtkOverDay] + c[wtkOverWeek] + c[wtkLegalHoliday], A)
            << "card " << i;
        if (A >= 0) {
            ++checked;
            for (int k : {wtkNormal, wtkOverInLegal, wtkOverDay, wtkOverWeek, wtkOverMonth, wtkLegalHoliday})
                ASSERT_GE(c[size_t(k)], 0) << "card " << i << " kind " << k;
            ASSERT_LE(c[wtkOverMonth], c[wtkOverDay] + c[wtkOverWeek]) << "card " << i;
            // The minutes within the statutory day never pass the scheduled or statutory minutes of the card's
            // workdays: one per started 24 hours of the span.
            const int workdays = std::max(1, (card.WorkTime.Minutes() + 24 * 60 - 1) / (24 * 60));
            const int dayLimit = std::max(card.RegularMinutes, SettingOr(card.Setting).LegalMinutesPerDay()) * workdays;
            ASSERT_LE(c[wtkNormal] + c[wtkOverInLegal], dayLimit) << "card " << i;
        }
        int lateNight = 0;
        for (int d = -2; d <= 4; ++d)
            lateNight += card.WorkTime.OverlapMinutes(
                TTimeRange(trkWork, Day.AddDays(d).AddHours(22), Day.AddDays(d + 1).AddHours(5)));
        ASSERT_LE(c[wtkMidnight] + c[wtkHolidayMidnight], lateNight) << "card " << i;

        TTimeCard shuffled(card);
        std::reverse(shuffled.Breaks.begin(), shuffled.Breaks.end());
        shuffled.Calc();
        ASSERT_EQ(Categories(shuffled), c) << "card " << i;

        TTimeCard moved(1, Day.AddDays(14));
        moved.Setting = card.Setting;
        moved.BusinessKind = card.BusinessKind;
        moved.RegularMinutes = card.RegularMinutes;
        moved.WeekMinutes = card.WeekMinutes;
        moved.MonthOverMinutes = card.MonthOverMinutes;
        for (auto [day, kind] : card.MonthBusinessKinds)
            moved.MonthBusinessKinds[day + 14] = kind;
        moved.CopyFrom(card);
        ASSERT_EQ(Categories(moved), c) << "card " << i;
    }
    EXPECT_GT(checked, 2000);
}

// Late coming and leaving early proposed against a scheduled 9:00～18:00 (a night schedule 22:00～7:00): the
// scheduled minutes missed at each end, less the card's breaks inside them.
TEST(TimeCardCalc, LateAndEarlyAgainstTheSchedule) {
    struct Case {
        const char* name;
        CardSpec card;
        int start, end; // the schedule, minutes from midnight
        int late, early;
    } cases[] = {
        {"on time", {9, 18, {{12, 13}}}, 540, 1080, 0, 0},
        {"late 30, early 45", {9.5, 17.25, {{12, 13}}}, 540, 1080, 30, 45},
        {"arrived after the lunch break", {13.5, 18, {{12, 13}}}, 540, 1080, 210, 0},
        {"came early and stayed late", {8, 20, {}}, 540, 1080, 0, 0},
        {"night schedule, late 60, left at 6:00", {23, 30, {{26, 27}}}, 1320, 420, 60, 60},
        {"night schedule, left before the break ended", {22, 26.5, {{26, 27}}}, 1320, 420, 0, 240},
        {"scheduled holiday worked", {9.5, 18, {}, bkScheduledHoliday}, 540, 1080, 0, 0},
        {"no schedule", {9.5, 17, {}}, -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TLateAndEarly r = ProposeLateAndEarly(MakeCard(c.card), c.start, c.end);
        EXPECT_EQ(r.Late, c.late);
        EXPECT_EQ(r.Early, c.early);
    }
}
