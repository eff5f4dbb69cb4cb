#pragma once
// Clock times that may run past midnight, pairs of them, half-open ranges of date-times with their overlap
// arithmetic, and the minute texts the screens show and read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/datetime.h"

class THMTime {
public:
    uint16_t Hour = 0;
    uint16_t Minutes = 0;

    constexpr THMTime() = default;
    THMTime(int hour, int minutes) { SetHourMinutes(hour, minutes); }
    // hours × 100 + minutes: 930 is 9:30, 2900 is 29:00, 975 becomes 10:15.
    static THMTime FromInt(int value);
    // The hour and minute of the time of day (the day and the seconds are dropped).
    static THMTime FromTime(TDateTime t);

    void SetHourMinutes(int hour, int minutes);
    int ToInt() const { return Hour * 100 + Minutes; }
    int GetAsMinutes() const { return Hour * 60 + Minutes; }
    void SetAsMinutes(int minutes) { SetHourMinutes(0, minutes); }
    // Hours of 24 and more count whole days: 29:00 is one day and 5:00.
    TDateTime GetAsTime() const;
    void SetAsTime(TDateTime t) { *this = FromTime(t); }
    void AddMinutes(int n);
    std::string ToString() const;

    THMTime operator+(const THMTime& o) const { return THMTime(Hour + o.Hour, Minutes + o.Minutes); }
    // A result below 0:00 cannot be held and is clamped to 0:00.
    THMTime operator-(const THMTime& o) const;
    bool operator==(const THMTime& o) const { return ToInt() == o.ToInt(); }
    auto operator<=>(const THMTime& o) const { return ToInt() <=> o.ToInt(); }
};

struct THMTimeRange {
    THMTime StartTime;
    THMTime EndTime;

    THMTimeRange() = default;
    THMTimeRange(THMTime start, THMTime end) : StartTime(start), EndTime(end) {}
    // "1200-1300" is 12:00 to 13:00; a text that does not split into two parts gives 0:00-0:00.
    static THMTimeRange Create(std::string_view text);
    std::string ToString() const;
    int GetMinutes() const { return (EndTime - StartTime).GetAsMinutes(); }
};

std::vector<THMTimeRange> StringsToTimeRanges(const std::vector<std::string>& texts);

enum TTimeRangeKind { trkWork = 0, trkBreak = 1 };

// A half-open range of date-times: it contains its start and not its end.
class TTimeRange {
public:
    TTimeRangeKind Kind = trkWork;
    TDateTime StartTime = Now();
    TDateTime EndTime;
    std::string Memo;

    TTimeRange() = default;
    TTimeRange(TTimeRangeKind kind, TDateTime start, TDateTime end) : Kind(kind), StartTime(start), EndTime(end) {}

    void Assign(const TTimeRange& source) { *this = source; }
    // Whole minutes between start and end, truncated; never negative.
    int Minutes() const { return MinutesBetween(StartTime, EndTime); }
    bool IsContained(TDateTime t) const { return StartTime <= t && t < EndTime; }
    bool IsOverlap(TDateTime start, TDateTime end) const { return IsContained(start) || IsContained(end); }
    bool IsOverlap(const TTimeRange& other) const;
    bool IsValid(bool allowEqual) const { return allowEqual ? EndTime >= StartTime : EndTime > StartTime; }
    // Becomes the intersection with the other range (empty at its start when they do not overlap).
    TTimeRange& Overlap(const TTimeRange& other);
    // Becomes the hull of both ranges.
    TTimeRange& Conbine(const TTimeRange& other);
    // Minutes of this range that lie inside the other.
    int OverlapMinutes(const TTimeRange& other) const {
        TTimeRange scratch = *this;
        return scratch.Overlap(other).Minutes();
    }
};

double MinutesToHours(int minutes);
// 90 gives "1:30" in clock style and "1.5" otherwise; 0 gives an empty text.
std::string MinutesToHourText(int minutes, bool clockStyle);
int HourTextToMinutes(std::string_view text, bool clockStyle);
bool IsNonNegativeNumberText(std::string_view text);
// 90 gives "1:30", 1500 "25:00"; zero or less gives "00:00" when zeroAsClock, else an empty text.
std::string MinutesToDurationText(int minutes, bool zeroAsClock);
