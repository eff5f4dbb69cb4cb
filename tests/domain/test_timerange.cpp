/*
 * Pins down the behaviour of the time value types through their public calls. It covers clock
 * times held as hour and minute that may pass 24 hours, and "HHMM-HHMM" range texts. It also
 * covers date-time ranges with overlap, hull and containment, and conversions between minute
 * counts and hour texts. The helpers build times on one fixed day, so each case reads as plain
 * hours.
 */
#include <gtest/gtest.h>

#include "domain/timerange.h"

namespace {
// Offsets from midnight of the fixed day, so At(24) is midnight of the next day.
TDateTime At(int h, int m = 0) {
    return EncodeDateTime(2025, 4, 1, 0, 0).AddHours(h).AddMinutes(m);
}
TTimeRange Range(int h1, int h2) {
    return TTimeRange(trkWork, At(h1), At(h2));
}
} // namespace

// FromInt reads the number as HHMM, but the minutes carry into hours: 975 is 9 hours 75 minutes,
// so it shows "10:15".
TEST(HMTime, ConversionsAndArithmetic) {
    THMTime t = THMTime::FromInt(2900);
    EXPECT_EQ(t.Hour, 29);
    EXPECT_EQ(t.Minutes, 0);
    // Hour 29 is kept, not wrapped: as a date-time it is one day plus 5 hours.
    EXPECT_EQ(t.GetAsTime(), TDateTime::FromDays(1).AddHours(5));
    EXPECT_EQ(t.ToString(), "29:00");
    EXPECT_EQ(THMTime::FromInt(2400).GetAsTime(), TDateTime::FromDays(1));
    EXPECT_EQ(THMTime::FromInt(975).ToString(), "10:15");
    EXPECT_EQ(THMTime::FromInt(5).ToString(), "0:05");
    THMTime m;
    m.SetAsMinutes(135);
    EXPECT_EQ(m.ToString(), "2:15");
    THMTime a(1, 10);
    a.AddMinutes(-20);
    EXPECT_EQ(a.ToString(), "0:50");
    EXPECT_LT(THMTime(9, 5), THMTime(10, 0));
    EXPECT_EQ(THMTime(10, 0), THMTime(9, 60));
    EXPECT_EQ((THMTime(13, 10) - THMTime(12, 40)).GetAsMinutes(), 30);
    EXPECT_EQ((THMTime(1, 0) - THMTime(2, 0)).GetAsMinutes(), 0); // clamped, never wraps
    EXPECT_EQ((THMTime(1, 40) + THMTime(0, 30)).ToString(), "2:10");
    // FromTime drops the seconds: 17:45:59 gives 1745.
    EXPECT_EQ(THMTime::FromTime(EncodeDateTime(2025, 1, 1, 17, 45, 59)).ToInt(), 1745);
}

TEST(HMTimeRange, TextRoundTrip) {
    THMTimeRange r = THMTimeRange::Create("0900-0930");
    EXPECT_EQ(r.ToString(), "0900-0930");
    EXPECT_EQ(r.GetMinutes(), 30);
    EXPECT_EQ(THMTimeRange::Create("1200-1300").StartTime.ToString(), "12:00");
    // A part that does not parse counts as zero; a text without exactly one dash yields an empty
    // range.
    EXPECT_EQ(THMTimeRange::Create("x-1300").StartTime.GetAsMinutes(), 0);
    EXPECT_EQ(THMTimeRange::Create("1200").ToString(), "0000-0000");
    EXPECT_EQ(THMTimeRange::Create("1-2-3").ToString(), "0000-0000");
    auto list = StringsToTimeRanges({"1200-1300", "1500-1515"});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].GetMinutes(), 15);
}

TEST(TimeRange, OverlapArithmetic) {
    EXPECT_EQ(Range(8, 17).Minutes(), 540);
    // Only whole minutes count: 59.999 seconds is 0 minutes.
    EXPECT_EQ(TTimeRange(trkWork, At(8), At(8).AddMs(59999)).Minutes(), 0);
    // Reversed ends give the same length as 8 to 17.
    EXPECT_EQ(Range(17, 8).Minutes(), 540);

    struct Case {
        int s1, e1, s2, e2;
        bool overlap;
        int start, end; // expected intersection
    } cases[] = {
        {8, 17, 17, 22, false, 8, 8},  {8, 17, 12, 13, true, 12, 13},   {8, 17, 5, 10, true, 8, 10},
        {8, 17, 16, 20, true, 16, 17}, {12, 13, 13, 22, false, 12, 12}, {8, 8, 8, 17, true, 8, 8},
        {10, 12, 1, 9, false, 10, 10},
    };
    // Each case checks IsOverlap, then Overlap narrowing r in place; with no shared minute, r
    // shrinks to its own start, as 10-12 against 1-9 becomes 10-10.
    for (const auto& c : cases) {
        TTimeRange r = Range(c.s1, c.e1);
        EXPECT_EQ(r.IsOverlap(Range(c.s2, c.e2)), c.overlap) << c.s1 << "-" << c.e1 << " / " << c.s2 << "-" << c.e2;
        r.Overlap(Range(c.s2, c.e2));
        EXPECT_EQ(r.StartTime, At(c.start));
        EXPECT_EQ(r.EndTime, At(c.end));
    }
    // Back-to-back breaks share no minute, whichever is asked.
    const TTimeRange lunch(trkBreak, At(12), At(12, 45)), rest(trkBreak, At(12, 45), At(13));
    EXPECT_FALSE(lunch.IsOverlap(rest));
    EXPECT_FALSE(rest.IsOverlap(lunch));
    EXPECT_EQ(lunch.OverlapMinutes(rest), 0);
    EXPECT_TRUE(TTimeRange(trkBreak, At(12), At(12, 46)).IsOverlap(rest));
    EXPECT_TRUE(rest.IsOverlap(TTimeRange(trkBreak, At(12), At(12, 46))));
    TTimeRange hull = Range(8, 12);
    // Conbine widens to the hull, 8 to 17, even though the ranges overlap only from 10 to 12.
    hull.Conbine(Range(10, 17));
    EXPECT_EQ(hull.Minutes(), 540);
    EXPECT_TRUE(Range(8, 17).IsContained(At(8)));
    // The end is excluded, so the range runs from 8:00 up to but not including 17:00.
    EXPECT_FALSE(Range(8, 17).IsContained(At(17)));
    // The flag decides whether a zero-length range counts as valid.
    EXPECT_TRUE(Range(8, 8).IsValid(true));
    EXPECT_FALSE(Range(8, 8).IsValid(false));
    // Adjacent windows share no minute and add up to the whole.
    TTimeRange work = Range(6, 23);
    // 6-23 shares 16 hours with 5-22 and 1 hour with 22-24, that is 960 + 60 = 1020 minutes, the
    // whole 17 hours.
    EXPECT_EQ(work.OverlapMinutes(Range(5, 22)) + work.OverlapMinutes(Range(22, 24)), work.Minutes());
}

TEST(MinuteTexts, DisplayAndEntry) {
    EXPECT_EQ(MinutesToHourText(90, true), "1:30");
    EXPECT_EQ(MinutesToHourText(600, true), "10:00");
    EXPECT_EQ(MinutesToHourText(90, false), "1.5");
    EXPECT_EQ(MinutesToHourText(2400, false), "40");
    // 100 minutes is 1.666… hours, shown to two decimals.
    EXPECT_EQ(MinutesToHourText(100, false), "1.67");
    EXPECT_EQ(MinutesToHourText(0, true), "");
    EXPECT_EQ(MinutesToHourText(0, false), "");
    EXPECT_EQ(HourTextToMinutes("1:30", true), 90);
    EXPECT_EQ(HourTextToMinutes("90", true), 90);
    EXPECT_EQ(HourTextToMinutes("abc", true), 0);
    EXPECT_EQ(HourTextToMinutes("1:2:3", true), 0);
    EXPECT_EQ(HourTextToMinutes("7.5", false), 450);
    EXPECT_EQ(HourTextToMinutes("7.33", false), 440); // 439.8 minutes
    // 0.0083333 hours is just under half a minute, so it rounds to 0.
    EXPECT_EQ(HourTextToMinutes("0.0083333", false), 0);
    EXPECT_EQ(HourTextToMinutes("x", false), 0);
    EXPECT_TRUE(IsNonNegativeNumberText("0"));
    EXPECT_TRUE(IsNonNegativeNumberText("12.5"));
    EXPECT_FALSE(IsNonNegativeNumberText("-1"));
    EXPECT_FALSE(IsNonNegativeNumberText("1a"));
    EXPECT_FALSE(IsNonNegativeNumberText(""));
    EXPECT_EQ(MinutesToDurationText(90, false), "1:30");
    EXPECT_EQ(MinutesToDurationText(5, false), "0:05");
    EXPECT_EQ(MinutesToDurationText(1500, false), "25:00");
    EXPECT_EQ(MinutesToDurationText(0, true), "00:00");
    // Zero shows "00:00" only when the flag is set; otherwise it is blank.
    EXPECT_EQ(MinutesToDurationText(0, false), "");
}
