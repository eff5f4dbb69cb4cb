/*
 * Tests the text rules for times. ParseTimeText reads typed digits loosely as hours and minutes,
 * while ReadTimeText accepts only a clock time of the day. TimeBoxText and NormalizeTimeText
 * rewrite text as H:MM, and DurationTextToMinutes gives minutes. Also covered are the keys a time
 * box accepts and the day list for the date combos.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "screens/timecards/timetext.h"

// The last two digits are the minutes and the digits before them the hours, so "930" gives 9:30
// and "5" gives 0:05. Minutes over 59 and hours over 23 pass this rule. Longer input is cut, so
// "12345" gives 12:34, as does the nineteen-digit text.
TEST(TimeText, DigitRule) {
    struct Case {
        const char* text;
        bool ok;
        int hours, minutes;
    } cases[] = {
        {"930", true, 9, 30},
        {"9:30", true, 9, 30},
        {"1230", true, 12, 30},
        {"5", true, 0, 5},
        {"45", true, 0, 45},
        {"130", true, 1, 30},
        {"2530", true, 25, 30},
        {"12345", true, 12, 34},
        {"975", true, 9, 75},
        {"0930", true, 9, 30},
        {"00930", true, 9, 30},
        {"2400", true, 24, 0},
        {":930", true, 9, 30},
        {"", false, 0, 0},
        {"-5", false, 0, 0},
        {"9.5", false, 0, 0},
        {"9:3:0", false, 0, 0},
        {"abc", false, 0, 0},
        {"1234567890123456789", true, 12, 34},
    };
    for (const auto& c : cases) {
        // The outputs start at -1 so that a result the parser never wrote cannot pass as 0.
        int h = -1, m = -1;
        EXPECT_EQ(ParseTimeText(c.text, h, m), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(h, c.hours) << c.text;
            EXPECT_EQ(m, c.minutes) << c.text;
        }
    }
}

// What a time box takes: a clock time of the day, typed as digits or with one colon; nothing is turned into
// another time.
TEST(TimeText, BoxesReadOnlyTimesOfTheDay) {
    struct Case {
        const char* text;
        int hours, minutes; // -1: refused
    } cases[] = {
        {"930", 9, 30},  {"9:30", 9, 30},  {"0930", 9, 30}, {"5", 0, 5},     {"1030", 10, 30}, {"2359", 23, 59},
        {"0:00", 0, 0},  {"23:59", 23, 59}, {"2400", -1, 0}, {"25:00", -1, 0}, {"9:60", -1, 0},  {"975", -1, 0},
        {"99999", -1, 0}, {"12345", -1, 0}, {"9:5", -1, 0},  {"9:", -1, 0},    {":930", -1, 0},  {"123:45", -1, 0},
        {"9.5", -1, 0},  {"-5", -1, 0},    {"", -1, 0},     {"9:3:0", -1, 0},
    };
    for (const auto& c : cases) {
        int h = -1, m = -1;
        EXPECT_EQ(ReadTimeText(c.text, h, m), c.hours >= 0) << c.text;
        if (c.hours >= 0) {
            EXPECT_EQ(h, c.hours) << c.text;
            EXPECT_EQ(m, c.minutes) << c.text;
            // An accepted text is shown as hours without padding and two-digit minutes, for
            // example "0930" becomes "9:30" and "5" becomes "0:05".
            EXPECT_EQ(TimeBoxText(c.text), fmt::format("{}:{:02d}", c.hours, c.minutes)) << c.text;
        } else {
            EXPECT_EQ(TimeBoxText(c.text), c.text) << "a refused text is left as typed";
        }
    }
}

TEST(TimeText, NormalizeDurationsAndKeys) {
    // NormalizeTimeText keeps durations past a day and minutes past 59, turns unreadable text into
    // "0:00", and leaves empty text empty.
    EXPECT_EQ(NormalizeTimeText("930"), "9:30");
    EXPECT_EQ(NormalizeTimeText("975"), "9:75");
    EXPECT_EQ(NormalizeTimeText("9.5"), "0:00");
    EXPECT_EQ(NormalizeTimeText("-5"), "0:00");
    EXPECT_EQ(NormalizeTimeText("2530"), "25:30");
    EXPECT_EQ(NormalizeTimeText(""), "");
    // Both "130" and "1:30" are 90 minutes, and text that cannot be read counts as 0.
    EXPECT_EQ(DurationTextToMinutes("130"), 90);
    EXPECT_EQ(DurationTextToMinutes("1:30"), 90);
    EXPECT_EQ(DurationTextToMinutes("x"), 0);
    // The keys let through are digits, colon, minus, dot and backspace (8). Letters, spaces, the
    // full-width zero and slashes are refused.
    for (char32_t c : {U'0', U'9', U':', U'-', U'.', char32_t(8)})
        EXPECT_TRUE(IsTimeKeyChar(c));
    for (char32_t c : {U'a', U' ', U'０', U'/'})
        EXPECT_FALSE(IsTimeKeyChar(c));
}

TEST(TimeText, DayList) {
    // From the day before to five days after 31 March.
    auto list = BuildDateList(EncodeDate(2025, 3, 31), 5);
    ASSERT_EQ(list.size(), 7u);
    // The month is written only on the first entry and where the month changes, so 31 March and 2
    // to 5 April show the day alone, right-aligned.
    const char* expected[] = {" 3月30日",   "      31日", " 4月 1日",  "       2日",
                              "       3日", "       4日", "       5日"};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(list[i].Text, expected[i]) << i;
        EXPECT_EQ(list[i].DayNumber, EncodeDate(2025, 3, 30).DayNumber() + int(i));
    }
    // With no days after, the list still holds the day before and the day itself.
    EXPECT_EQ(BuildDateList(EncodeDate(2025, 3, 30), 0).size(), 2u);
}
