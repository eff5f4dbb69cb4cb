/*
 * Implements clock times held as an hour and minute, their texts, half-open date-time range
 * arithmetic, and conversions between minute counts and the hour texts the screens show and read.
 * Every THMTime value passes through SetHourMinutes, because the constructor, AddMinutes,
 * operator+ and operator- all use it, so each result is normalised to minutes below 60 and clamped
 * to the range a uint16_t hour can hold.
 */
#include "domain/timerange.h"

#include <algorithm>
#include <fmt/format.h>

#include "domain/exact.h"
#include "domain/numfmt.h"

void THMTime::SetHourMinutes(int hour, int minutes) {
    // In 64 bits: hours read from a text may be as large as an int holds.
    long long total = (long long)hour * 60 + minutes;
    // Negative totals become 0:00; for example, hour -1 with minutes 30 gives -30, which becomes
    // 0:00.
    if (total < 0) total = 0;
    if (total > 65535 * 60 + 59) total = 65535 * 60 + 59;
    // Carries extra minutes into the hour: 9 and 75 give 615 minutes, which is 10:15.
    Hour = uint16_t(total / 60);
    Minutes = uint16_t(total % 60);
}

THMTime THMTime::FromInt(int value) {
    // Splits by 100 without range checks; SetHourMinutes normalises the result, so 975 gives 10:15
    // and a negative value gives 0:00.
    return THMTime(value / 100, value % 100);
}

THMTime THMTime::FromTime(TDateTime t) {
    int h, n, s, z;
    DecodeTime(t, h, n, s, z);
    return THMTime(h, n);
}

TDateTime THMTime::GetAsTime() const {
    // 29:30 becomes one whole day plus 5 hours and 30 minutes.
    return TDateTime::FromDays(Hour / 24).AddHours(Hour % 24).AddMinutes(Minutes);
}

void THMTime::AddMinutes(int n) {
    SetHourMinutes(Hour, Minutes + n);
}

THMTime THMTime::operator-(const THMTime& o) const {
    // Subtracts the fields separately and lets the constructor normalise them: 13:10 - 12:50 gives
    // hour 1 and minutes -40, which is 20 minutes, or 0:20.
    return THMTime(Hour - o.Hour, Minutes - o.Minutes);
}

std::string THMTime::ToString() const {
    return fmt::format("{}:{:02d}", Hour, Minutes);
}

THMTimeRange THMTimeRange::Create(std::string_view text) {
    THMTimeRange r;
    size_t dash = text.find('-');
    // Any text with no dash or more than one dash keeps the default range of 0:00-0:00.
    if (dash == std::string_view::npos || text.find('-', dash + 1) != std::string_view::npos) return r;
    r.StartTime = THMTime::FromInt(StrToIntDef(text.substr(0, dash), 0));
    r.EndTime = THMTime::FromInt(StrToIntDef(text.substr(dash + 1), 0));
    return r;
}

std::string THMTimeRange::ToString() const {
    // Each end is padded to four digits, so 9:30-17:00 reads "0930-1700", which is the form Create
    // reads back.
    return FormatFloat("0000", StartTime.ToInt()) + "-" + FormatFloat("0000", EndTime.ToInt());
}

std::vector<THMTimeRange> StringsToTimeRanges(const std::vector<std::string>& texts) {
    std::vector<THMTimeRange> out;
    out.reserve(texts.size());
    for (const auto& t : texts)
        out.push_back(THMTimeRange::Create(t));
    return out;
}

bool TTimeRange::IsOverlap(const TTimeRange& other) const {
    // Equal starts count as an overlap even when one range is empty.
    if (StartTime == other.StartTime) return true;
    // The ranges are half-open, so a range that ends exactly where the other starts does not
    // overlap it.
    if (StartTime < other.StartTime) return EndTime > other.StartTime;
    return StartTime < other.EndTime;
}

TTimeRange& TTimeRange::Overlap(const TTimeRange& other) {
    if (!IsOverlap(other)) {
        // Collapses to an empty range at its own start.
        EndTime = StartTime;
    } else {
        StartTime = std::max(StartTime, other.StartTime);
        EndTime = std::min(EndTime, other.EndTime);
    }
    return *this;
}

TTimeRange& TTimeRange::Conbine(const TTimeRange& other) {
    // The hull also covers any gap between two ranges that do not touch.
    StartTime = std::min(StartTime, other.StartTime);
    EndTime = std::max(EndTime, other.EndTime);
    return *this;
}

double MinutesToHours(int minutes) {
    return minutes / 60.0;
}

std::string MinutesToHourText(int minutes, bool clockStyle) {
    if (minutes == 0) return "";
    // Integer division: 90 gives "1" and "30", which is "1:30".
    if (clockStyle) return FormatFloat("#0", minutes / 60) + ":" + FormatFloat("00", minutes % 60);
    // Gives at most two decimals, so 100 minutes gives "1.67".
    return FormatFloat("0.##", minutes / 60.0);
}

int HourTextToMinutes(std::string_view text, bool clockStyle) {
    if (clockStyle) {
        size_t colon = text.find(':');
        // A text with no colon is read as a count of minutes, so "90" gives 90.
        if (colon == std::string_view::npos) return StrToIntDef(text, 0);
        if (text.find(':', colon + 1) != std::string_view::npos) return 0;
        // The minute part is not limited to values below 60: "1:75" gives 135.
        return StrToIntDef(text.substr(0, colon), 0) * 60 + StrToIntDef(text.substr(colon + 1), 0);
    }
    double hours;
    if (!TryStrToFloat(text, hours)) return 0;
    // Multiplies the hours by 60 as a TExact value and rounds half to even, so "1.5" gives 90.
    return int((TExact::FromDouble(hours) * 60).RoundHalfEven());
}

bool IsNonNegativeNumberText(std::string_view text) {
    double v;
    return TryStrToFloat(text, v) && v >= 0;
}

std::string MinutesToDurationText(int minutes, bool zeroAsClock) {
    // Negative counts are treated the same as zero.
    if (minutes <= 0) return zeroAsClock ? "00:00" : "";
    return fmt::format("{}:{:02d}", minutes / 60, minutes % 60);
}
