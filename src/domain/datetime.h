#pragma once
// Date-time values as the data file and the screens know them: whole milliseconds since 1899-12-30 0:00.
// A date is the same value at 0:00; a day number counts whole days since 1899-12-30.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

struct TDateTime {
    static constexpr int64_t MsPerMinute = 60000;
    static constexpr int64_t MsPerHour = 3600000;
    static constexpr int64_t MsPerDay = 86400000;

    int64_t ms = 0;

    constexpr TDateTime() = default;
    constexpr explicit TDateTime(int64_t milliseconds) : ms(milliseconds) {}

    static constexpr TDateTime FromDays(int dayNumber) { return TDateTime(int64_t(dayNumber) * MsPerDay); }
    // Days with the time of day as the fraction, rounded to the millisecond.
    static TDateTime FromDouble(double days);
    double ToDouble() const { return double(ms) / double(MsPerDay); }

    // Whole days since 1899-12-30 (floor, so times before the epoch belong to their own day).
    constexpr int DayNumber() const { return int(ms >= 0 ? ms / MsPerDay : -((-ms + MsPerDay - 1) / MsPerDay)); }
    constexpr TDateTime DateOnly() const { return FromDays(DayNumber()); }
    constexpr int64_t TimeOfDayMs() const { return ms - int64_t(DayNumber()) * MsPerDay; }

    constexpr TDateTime AddDays(int64_t n) const { return TDateTime(ms + n * MsPerDay); }
    constexpr TDateTime AddHours(int64_t n) const { return TDateTime(ms + n * MsPerHour); }
    constexpr TDateTime AddMinutes(int64_t n) const { return TDateTime(ms + n * MsPerMinute); }
    constexpr TDateTime AddMs(int64_t n) const { return TDateTime(ms + n); }

    constexpr auto operator<=>(const TDateTime&) const = default;
};

// The largest date-time value used as "no end": 9999-12-31 23:59:59.999.
TDateTime MaxDateTime();

bool IsValidDate(int year, int month, int day);
int DaysInMonth(int year, int month);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0);
void DecodeDate(TDateTime t, int& year, int& month, int& day);
void DecodeTime(TDateTime t, int& hour, int& minute, int& second, int& msec);
int YearOf(TDateTime t);
int MonthOf(TDateTime t);
int DayOf(TDateTime t);
// 1 Sunday, 2 Monday ... 7 Saturday.
int DayOfWeek(TDateTime t);
// Moves by whole months keeping the day of the month, clipped to the target month's length; the time stays.
TDateTime IncMonth(TDateTime t, int months);
// Complete 24-hour days between two values, truncated toward zero.
int DaysBetween(TDateTime a, TDateTime b);
// Whole minutes between two values, truncated (absolute value).
int MinutesBetween(TDateTime a, TDateTime b);

// The machine's local clock, to the millisecond.
TDateTime Now();
TDateTime Today();

// Japanese weekday names, 1 Sunday ... 7 Saturday: "日" and "日曜日".
std::string ShortDayName(int dayOfWeek);
std::string LongDayName(int dayOfWeek);

// Date-time patterns: yyyy yy, M MM (m mm; after an hour letter m is minutes), d dd ddd dddd, h hh H HH, n nn,
// s ss, z zzz; text in single or double quotes is copied; every other character is copied as it stands.
std::string FormatDateTime(std::string_view pattern, TDateTime t);

// The short date and date-time forms of a Japanese system: 2025/05/27 and 2025/05/27 14:03:09.
std::string DateToStr(TDateTime t);
std::string DateTimeToStr(TDateTime t);

// Reads "yyyy-MM-dd", "yyyy/MM/dd", optionally followed by " HH:nn" or " HH:nn:ss" (and ".zzz").
bool TryStrToDateTime(std::string_view text, TDateTime& result);
