/*
 * Checks the text and number helpers the screens use: FormatFloat and FloatToStr, FormatDateTime,
 * TDateTime arithmetic and parsing, and the rounding modes of TExact, the exact type the pay
 * calculations round with. The table-driven loops stream the pattern or the fraction into the
 * failure message so a failing row can be told apart.
 */
#include <gtest/gtest.h>

#include "domain/datetime.h"
#include "domain/exact.h"
#include "domain/numfmt.h"

// ',' groups thousands, '0' forces a digit and '#' shows only a significant one, so "#" prints
// nothing for 0; other characters stay literal and ';' separates positive, negative and zero
// sections, the negative one taking no minus of its own. Ties go half away from zero on the
// decimal value: 2.675 gives 2.68 though its double lies just below, and 999.5 carries into a new
// group.
TEST(FormatFloat, PatternsOfTheScreens) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    } cases[] = {
        {",0", 8296, "8,296"},
        {",0", 1234567.4, "1,234,567"},
        {",0", -22500, "-22,500"},
        {",0", 0, "0"},
        {",0", 999.5, "1,000"},
        {"0.#", 1.5, "1.5"},
        {"0.#", 2, "2"},
        {"0.#", 0.25, "0.3"}, // half away from zero
        {"0.#", -0.25, "-0.3"},
        {"0.#日", 0.5, "0.5日"},
        {"0.#日", 3, "3日"},
        {"0.##", 1.6666666, "1.67"},
        {"0.##", 40, "40"},
        {"0.00####", 0.003, "0.003"},
        {"0.00####", 1.25, "1.25"},
        {"0.00####", 1, "1.00"},
        {"0.00###", 0.25, "0.25"},
        {"0.000#", 0.003, "0.003"},
        {"0.000#", 0.0055, "0.0055"},
        {"0.000", 10.21, "10.210"},
        {"＋ ,0 円", 8296, "＋ 8,296 円"},
        {"－ ,0 円", 36374, "－ 36,374 円"},
        {",0 円", 45834, "45,834 円"},
        {"0000", 930, "0930"},
        {"#0", 0, "0"},
        {"#", 0, ""},
        {",#", 0, ""},
        {"#.##", 0.5, ".5"},
        {"00", 5, "05"},
        {"0.0H", 166.6666667, "166.7H"},
        {"0.0H", 20, "20.0H"},
        {"0", 2.5, "3"},
        {"0", 1.005 * 1000, "1005"},
        {"0.00", 2.675, "2.68"}, // the decimal tie, not the binary neighbour
        {"0.00", 1.005, "1.01"},
        {"#,##0;(#,##0);ゼロ", -1500, "(1,500)"},
        {"#,##0;(#,##0);ゼロ", 0, "ゼロ"},
        // whole numbers on both sides of 10^15, negative and negative zero
        {",0", 999999999999999, "999,999,999,999,999"},
        {",0", 1e15, "1,000,000,000,000,000"},
        {"0.00", -7, "-7.00"},
        {",0", -0.0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
}

TEST(FloatToStr, GeneralForm) {
    // 0.1 + 0.2 is not exactly 0.3 in binary, yet the general form prints "0.3" rather than every
    // digit of the double.
    EXPECT_EQ(FloatToStr(10), "10");
    EXPECT_EQ(FloatToStr(0.5), "0.5");
    EXPECT_EQ(FloatToStr(12.25), "12.25");
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
}

TEST(FormatDateTime, PatternsOfTheScreens) {
    // 27 May 2025 is a Tuesday; "nn" is minutes, "mm" after "h" reads as minutes too, and a quoted
    // letter prints as it stands.
    TDateTime t = EncodeDateTime(2025, 5, 27, 14, 3, 9);
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"yyyy/MM/dd HH:nn:ss", "2025/05/27 14:03:09"},
        {"yyyy-MM-dd HH:nn:ss", "2025-05-27 14:03:09"},
        {"M月d日(ddd)", "5月27日(火)"},
        {"yyyy年M月d日 (dddd)", "2025年5月27日 (火曜日)"},
        {"MM/dd", "05/27"},
        {"M/d HH:nn", "5/27 14:03"},
        {"MM-dd HH:nn", "05-27 14:03"},
        {"yyyyMMdd", "20250527"},
        {"h:mm", "14:03"},
        {"'M'M", "M5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, t), c.expected) << c.pattern;
    EXPECT_EQ(FormatDateTime("M/d HH:nn", EncodeDateTime(2025, 1, 5, 0, 0)), "1/5 00:00");
    EXPECT_EQ(FormatDateTime("dddd", EncodeDate(2025, 6, 1)), "日曜日");
    EXPECT_EQ(FormatDateTime("ddd", EncodeDate(2025, 6, 7)), "土");
}

TEST(DateTime, EpochWeekdaysMonthsAndParsing) {
    // Day numbers count from 30 December 1899, so 1 January 1900 is day 2.
    EXPECT_EQ(EncodeDate(1899, 12, 30).ms, 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1).DayNumber(), 2);
    EXPECT_EQ(EncodeDate(2025, 5, 27).DayNumber(), 45804);
    EXPECT_EQ(DayOfWeek(EncodeDate(2025, 6, 1)), 1); // Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(2025, 6, 7)), 7); // Saturday
    // IncMonth keeps the day but clamps it to the target month's length: 31 January 2024 plus one
    // month is 29 February.
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31), 1), EncodeDate(2024, 2, 29));
    EXPECT_EQ(IncMonth(EncodeDate(2023, 3, 31), -1), EncodeDate(2023, 2, 28));
    EXPECT_EQ(IncMonth(EncodeDate(2023, 12, 15), 1), EncodeDate(2024, 1, 15));
    EXPECT_EQ(TDateTime::FromDouble(EncodeDateTime(2025, 5, 27, 14, 3, 9, 123).ToDouble()),
              EncodeDateTime(2025, 5, 27, 14, 3, 9, 123));
    // Before the epoch the day still floors: 06:00 on 29 December 1899 is day −1, and DateOnly
    // returns that date.
    TDateTime before = EncodeDate(1899, 12, 29).AddHours(6);
    EXPECT_EQ(before.DayNumber(), -1);
    EXPECT_EQ(before.DateOnly(), EncodeDate(1899, 12, 29));

    TDateTime parsed;
    ASSERT_TRUE(TryStrToDateTime("2025-05-27 14:03:09", parsed));
    EXPECT_EQ(parsed, EncodeDateTime(2025, 5, 27, 14, 3, 9));
    ASSERT_TRUE(TryStrToDateTime("2025/05/27", parsed));
    EXPECT_EQ(parsed, EncodeDate(2025, 5, 27));
    // An impossible day or hour is rejected rather than rolled over into the next day.
    EXPECT_FALSE(TryStrToDateTime("2025-02-30", parsed));
    EXPECT_FALSE(TryStrToDateTime("2025-05-27 25:00", parsed));
    EXPECT_FALSE(TryStrToDateTime("abc", parsed));
}

TEST(Exact, DecimalTiesAreTies) {
    // 100000 × 0.05105 = 5105 exactly; in binary floating point it is not.
    TExact tax = TExact(100000) * TExact::FromDouble(0.05105);
    EXPECT_EQ(tax, TExact(5105));
    // 5105 / 10 = 510.5, an exact tie: half-even gives 510, half-up 511.
    EXPECT_EQ((tax / TExact(10)).RoundHalfEven(), 510);
    EXPECT_EQ((tax / TExact(10)).RoundHalfUp(), 511);
    struct Case {
        int64_t num, den;
        int64_t even, up, ceil, trunc;
    } cases[] = {
        {5, 2, 2, 3, 3, 2},
        {7, 2, 4, 4, 4, 3},
        {-5, 2, -2, -3, -2, -2},
        {10, 3, 3, 3, 4, 3},
        {467838, 10, 46784, 46784, 46784, 46783},
        {4, 1, 4, 4, 4, 4},
    };
    // A tie toward zero (a fraction of a half or less dropped, more makes a whole): employment insurance.
    struct HalfDown {
        // 32010/20 = 1600.5 drops to 1600, 1500504/1000 = 1500.504 rises to 1501, and −3/2 = −1.5
        // goes toward zero to −1.
        int64_t num, den, rounded;
    } halfDown[] = {{32010, 20, 1600}, {1500504, 1000, 1501}, {3003, 2, 1501}, {16, 10, 2}, {15, 10, 1}, {-3, 2, -1}};
    for (const auto& c : halfDown)
        EXPECT_EQ(TExact::Fraction(c.num, c.den).RoundHalfDown(), c.rounded) << c.num << "/" << c.den;
    // Negative ties split the modes: −5/2 gives −2 half-even, −3 half-up (away from zero), −2 by
    // ceiling and truncation.
    for (const auto& c : cases) {
        TExact x = TExact::Fraction(c.num, c.den);
        EXPECT_EQ(x.RoundHalfEven(), c.even) << c.num << "/" << c.den;
        EXPECT_EQ(x.RoundHalfUp(), c.up) << c.num << "/" << c.den;
        EXPECT_EQ(x.Ceil(), c.ceil) << c.num << "/" << c.den;
        EXPECT_EQ(x.Trunc(), c.trunc) << c.num << "/" << c.den;
    }
    // 0.3 × 150000 + 6667 is whole: rounding up must not add a yen.
    EXPECT_EQ((TExact(150000) * TExact::FromDouble(0.3) + TExact(6667)).Ceil(), 51667);
    // A stored double is its decimal value: 2.01 × 100 is exactly 201 (the double is 2.00999...).
    EXPECT_EQ(TExact::FromDouble(2.01) * TExact(100), TExact(201));
    EXPECT_EQ((TExact::FromDouble(2.01) * TExact(100)).Trunc(), 201);
    // A zero divisor gives 0 instead of trapping.
    EXPECT_EQ(RoundDiv(1, 0), 0);
}
