// Japan's national holidays by the holiday law, and what marking them changes in a business calendar.
#include <gtest/gtest.h>

#include "domain/holidays.h"

namespace {

// Returns the name of the holiday listed on that date, or an empty string when
// PublicHolidaysOfYear lists none for it, which is how the cases below write a day that is no
// holiday.
std::string NameOn(int y, int m, int d) {
    for (const TPublicHoliday& h : PublicHolidaysOfYear(y))
        if (h.Date == EncodeDate(y, m, d)) return h.Name;
    return "";
}

// Renders each holiday as unpadded month/day, a space and its name, kept in the order
// PublicHolidaysOfYear returns them, so comparing whole lists also checks the order and that no
// extra day slips in.
std::vector<std::string> YearList(int y) {
    std::vector<std::string> list;
    for (const TPublicHoliday& h : PublicHolidaysOfYear(y))
        list.push_back(FormatDateTime("M/d ", h.Date) + h.Name);
    return list;
}

// Each case pins one date to the name expected on it, covering substitute days, days lying between
// two holidays, holidays moved by law or for a single year, and equinoxes that shift between
// years.
TEST(PublicHolidays, DatesAcrossTheYearsWithTheSpecialCases) {
    struct {
        int y, m, d;
        const char* name; // "" for a day that is no holiday
    } cases[] = {
        {1990, 3, 21, "春分の日"},
        {1990, 9, 23, "秋分の日"},
        {1990, 5, 4, "国民の休日"},
        {1990, 11, 12, "即位礼正殿の儀"},
        {1993, 6, 9, "皇太子結婚の儀"},
        {1992, 5, 4, "振替休日"},
        {1997, 5, 4, ""}, // a Sunday between two holidays was no holiday before 2007
        {1995, 7, 20, ""},
        {1996, 7, 20, "海の日"},
        {1999, 1, 15, "成人の日"},
        {1999, 10, 11, "振替休日"},
        {2000, 1, 10, "成人の日"},
        {2000, 10, 9, "体育の日"},
        {2002, 7, 20, "海の日"},
        {2003, 7, 21, "海の日"},
        {2003, 9, 15, "敬老の日"},
        {2006, 4, 29, "みどりの日"},
        {2006, 5, 4, "国民の休日"},
        {2007, 4, 29, "昭和の日"},
        {2008, 5, 6, "振替休日"},
        {2009, 9, 22, "国民の休日"},
        {2012, 9, 22, "秋分の日"},
        {2015, 8, 11, ""},
        {2016, 8, 11, "山の日"},
        {2018, 12, 24, "振替休日"},
        {2019, 2, 23, ""},
        {2019, 4, 30, "国民の休日"},
        {2019, 5, 1, "即位の日"},
        {2019, 5, 2, "国民の休日"},
        {2019, 5, 6, "振替休日"},
        {2019, 10, 22, "即位礼正殿の儀"},
        {2019, 12, 23, ""},
        {2020, 2, 24, "振替休日"},
        {2020, 7, 20, ""},
        {2020, 7, 23, "海の日"},
        {2020, 7, 24, "スポーツの日"},
        {2020, 8, 10, "山の日"},
        {2020, 8, 11, ""},
        {2020, 10, 12, ""},
        {2021, 7, 19, ""},
        {2021, 7, 22, "海の日"},
        {2021, 7, 23, "スポーツの日"},
        {2021, 8, 8, "山の日"},
        {2021, 8, 9, "振替休日"},
        {2021, 10, 11, ""},
        {2022, 10, 10, "スポーツの日"},
        {2023, 3, 21, "春分の日"},
        {2024, 3, 20, "春分の日"},
        {2024, 9, 22, "秋分の日"},
        {2024, 9, 23, "振替休日"},
        {2025, 9, 23, "秋分の日"},
        {2025, 11, 24, "振替休日"},
        {2026, 9, 22, "国民の休日"},
        {2092, 3, 19, "春分の日"},
    };
    // The date is printed with each failure, so a wrong case can be told apart from the others in
    // one run.
    for (const auto& c : cases)
        EXPECT_EQ(NameOn(c.y, c.m, c.d), c.name) << c.y << "-" << c.m << "-" << c.d;
}

// Whole lists catch a holiday that is missing, doubled or out of order, which a check of single
// dates would miss.
TEST(PublicHolidays, WholeYears) {
    EXPECT_EQ(YearList(2019), (std::vector<std::string>{
                                  "1/1 元日",       "1/14 成人の日",      "2/11 建国記念の日",    "3/21 春分の日",
                                  "4/29 昭和の日",  "4/30 国民の休日",    "5/1 即位の日",         "5/2 国民の休日",
                                  "5/3 憲法記念日", "5/4 みどりの日",     "5/5 こどもの日",       "5/6 振替休日",
                                  "7/15 海の日",    "8/11 山の日",        "8/12 振替休日",        "9/16 敬老の日",
                                  "9/23 秋分の日",  "10/14 体育の日",     "10/22 即位礼正殿の儀", "11/3 文化の日",
                                  "11/4 振替休日",  "11/23 勤労感謝の日",
                              }));
    EXPECT_EQ(YearList(2026), (std::vector<std::string>{
                                  "1/1 元日",
                                  "1/12 成人の日",
                                  "2/11 建国記念の日",
                                  "2/23 天皇誕生日",
                                  "3/20 春分の日",
                                  "4/29 昭和の日",
                                  "5/3 憲法記念日",
                                  "5/4 みどりの日",
                                  "5/5 こどもの日",
                                  "5/6 振替休日",
                                  "7/20 海の日",
                                  "8/11 山の日",
                                  "9/21 敬老の日",
                                  "9/22 国民の休日",
                                  "9/23 秋分の日",
                                  "10/12 スポーツの日",
                                  "11/3 文化の日",
                                  "11/23 勤労感謝の日",
                              }));
    // Years outside the span the function handles give an empty list rather than a partial one.
    EXPECT_TRUE(PublicHolidaysOfYear(1989).empty());
    EXPECT_TRUE(PublicHolidaysOfYear(2100).empty());
}

// The range crosses a year end, so holidays of both years must be gathered; none falls in the
// December part, and the two January days come back in date order.
TEST(PublicHolidays, BetweenSpansTheTurnOfTheYear) {
    const auto days = PublicHolidaysBetween(EncodeDate(2025, 12, 21), EncodeDate(2026, 1, 20));
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].Date, EncodeDate(2026, 1, 1));
    EXPECT_EQ(days[1].Date, EncodeDate(2026, 1, 12));
}

// A calendar of stored days keyed by day number.
using TStored = std::map<int, std::unique_ptr<TCalendarItem>>;

// Copies the item into a new owned object keyed by its day number, replacing any item already
// stored for that day, as storing the changes of a run needs.
void Store(TStored& stored, const TCalendarItem& item) {
    stored[item.Date.DayNumber()] = std::make_unique<TCalendarItem>(item);
}

TEST(PlanPublicHolidays, BusinessKindsFollowTheChoiceAndEnteredDaysKeepTheirs) {
    TCalcSetting setting; // Sunday is the statutory holiday
    // An unstored day takes these minutes in its planned item, as the check on 6 May shows.
    setting.RegularMinutes = 450;
    // 2026-05-03 is a Sunday, 05-04 a Monday, 05-05 a Tuesday, 05-06 a Wednesday.
    const auto holidays = PublicHolidaysBetween(EncodeDate(2026, 5, 3), EncodeDate(2026, 5, 6));
    TStored stored;
    // An entered working day with its own hours, remark and update key, used to show what each
    // choice does to a day already in the calendar.
    TCalendarItem entered(EncodeDate(2026, 5, 5));
    entered.BusinessKind = bkNormal;
    entered.RegularMinutes = 300;
    entered.Memo = "出荷日";
    entered.UpdateKey = "APP";
    Store(stored, entered);

    // Sunday 3 May is a legal holiday in every case; weekdays become scheduled holidays only when
    // that is chosen, and the entered 5 May only when entered days are included too.
    struct {
        bool scheduled, includeEntered;
        TBusinessKind may3, may4, may5, may6;
    } cases[] = {
        {true, false, bkLegalHoliday, bkScheduledHoliday, bkNormal, bkScheduledHoliday},
        {true, true, bkLegalHoliday, bkScheduledHoliday, bkScheduledHoliday, bkScheduledHoliday},
        {false, true, bkLegalHoliday, bkNormal, bkNormal, bkNormal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scheduled) + std::to_string(c.includeEntered));
        // Every holiday gets a change whatever the choice, each marked as a public holiday with
        // the law's name.
        const auto changes = PlanPublicHolidays(holidays, stored, setting, {c.scheduled, c.includeEntered});
        ASSERT_EQ(changes.size(), 4u);
        const TBusinessKind expected[] = {c.may3, c.may4, c.may5, c.may6};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(changes[i].After.BusinessKind, expected[i]) << i;
            EXPECT_EQ(changes[i].After.DayKind, dkPublicHoliday);
            EXPECT_EQ(changes[i].After.Name, holidays[i].Name);
        }
        // Stored tells a change to an existing item from a new one; the new day on 6 May has a
        // Before of a normal working day.
        EXPECT_TRUE(changes[2].Stored);
        EXPECT_EQ(changes[2].After.RegularMinutes, 300) << "an entered day keeps its hours and remark";
        EXPECT_EQ(changes[2].After.Memo, "出荷日");
        EXPECT_FALSE(changes[3].Stored);
        EXPECT_EQ(changes[3].Before.BusinessKind, bkNormal);
        EXPECT_EQ(changes[3].After.RegularMinutes, 450);
    }
}

// Planning, storing every change and planning again must give nothing, for both settings of
// includeEntered, leaving exactly one stored item per holiday.
TEST(PlanPublicHolidays, ASecondRunChangesNothing) {
    TCalcSetting setting;
    const auto holidays = PublicHolidaysBetween(EncodeDate(2025, 4, 1), EncodeDate(2026, 3, 31));
    TStored stored;
    for (bool includeEntered : {false, true}) {
        for (const THolidayChange& c : PlanPublicHolidays(holidays, stored, setting, {true, includeEntered}))
            Store(stored, c.After);
        EXPECT_TRUE(PlanPublicHolidays(holidays, stored, setting, {true, includeEntered}).empty());
    }
    EXPECT_EQ(stored.size(), holidays.size());
    // A holiday the user made a working day again stays one.
    stored[EncodeDate(2025, 11, 3).DayNumber()]->BusinessKind = bkNormal;
    EXPECT_TRUE(PlanPublicHolidays(holidays, stored, setting, {true, false}).empty());
    // A renamed holiday is named by the law again.
    stored[EncodeDate(2026, 1, 1).DayNumber()]->Name = "正月";
    const auto changes = PlanPublicHolidays(holidays, stored, setting, {false, false});
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].After.Name, "元日");
}

} // namespace
