/*
 * Converts between the millisecond TDateTime count and civil dates through std::chrono's Gregorian
 * calendar, shifting day numbers by the distance from 1899-12-30 to 1970-01-01, and builds on that
 * to format and parse values. Every helper that reads or moves a date part decodes to year, month
 * and day first and encodes again, so the time of day is carried separately as milliseconds. Now
 * keeps a per-thread copy of the last local time it converted. FormatDateTime walks the pattern in
 * runs of one letter, and a single flag carries the hour context that turns "m" into minutes.
 */
#include "domain/datetime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iterator>

namespace {

// 1899-12-30 in days since 1970-01-01.
constexpr int EpochOffset = -25569;

// Example: day number 0 becomes sys_days -25569, which is 1899-12-30; day number 25569 becomes
// 1970-01-01.
std::chrono::year_month_day CivilOf(int dayNumber) {
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{dayNumber + EpochOffset}}};
}

// The number with leading zeros to at least width digits (the date parts are never negative).
std::string Pad(int value, int width) {
    // Digits go in lowest first and the buffer is read back reversed; a value wider than width is
    // never cut, so Pad(2025, 2) gives "2025" and callers take year % 100 for two digits. Example:
    // Pad(7, 2) fills "70" and returns "07".
    char buf[16];
    int n = 0;
    do {
        buf[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 15);
    while (n < width && n < 15)
        buf[n++] = '0';
    return std::string(std::make_reverse_iterator(buf + n), std::make_reverse_iterator(buf));
}

} // namespace

TDateTime TDateTime::FromDouble(double days) {
    // Rounds to the nearest millisecond: 0.5 becomes 43200000, noon of 1899-12-30.
    return TDateTime(std::llround(days * double(MsPerDay)));
}

TDateTime MaxDateTime() {
    return EncodeDateTime(9999, 12, 31, 23, 59, 59, 999);
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // Gregorian rule: 1900 is not a leap year and 2000 is. A month outside 1 to 12 returns 0, so
    // IsValidDate fails for it.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

TDateTime EncodeDate(int year, int month, int day) {
    using namespace std::chrono;
    sys_days sd{std::chrono::year{year} / std::chrono::month{unsigned(month)} / std::chrono::day{unsigned(day)}};
    // Subtracting the negative offset turns a Unix day count into a day number: 1970-01-01 gives 0
    // + 25569.
    return TDateTime::FromDays(int(sd.time_since_epoch().count()) - EpochOffset);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
    // The time parts are not range-checked: 25 hours simply lands on 1:00 of the next day.
    return EncodeDate(year, month, day)
        .AddMs(int64_t(hour) * TDateTime::MsPerHour + int64_t(minute) * TDateTime::MsPerMinute + second * 1000 + msec);
}

void DecodeDate(TDateTime t, int& year, int& month, int& day) {
    auto ymd = CivilOf(t.DayNumber());
    year = int(ymd.year());
    month = int(unsigned(ymd.month()));
    day = int(unsigned(ymd.day()));
}

void DecodeTime(TDateTime t, int& hour, int& minute, int& second, int& msec) {
    // DayNumber floors, so the time of day is 0 to MsPerDay - 1 even before the epoch, and every
    // part is non-negative.
    int64_t ms = t.TimeOfDayMs();
    hour = int(ms / TDateTime::MsPerHour);
    minute = int(ms / TDateTime::MsPerMinute % 60);
    second = int(ms / 1000 % 60);
    msec = int(ms % 1000);
}

int YearOf(TDateTime t) {
    int y, m, d;
    DecodeDate(t, y, m, d);
    return y;
}

int MonthOf(TDateTime t) {
    int y, m, d;
    DecodeDate(t, y, m, d);
    return m;
}

int DayOf(TDateTime t) {
    int y, m, d;
    DecodeDate(t, y, m, d);
    return d;
}

int DayOfWeek(TDateTime t) {
    // 1899-12-30 was a Saturday (7).
    int n = t.DayNumber();
    // The double modulo keeps negative day numbers in 0..6: day -1 (1899-12-29) gives 6, Friday.
    int r = ((n % 7) + 7) % 7; // 0 Saturday
    return r == 0 ? 7 : r;
}

TDateTime IncMonth(TDateTime t, int months) {
    int y, m, d;
    DecodeDate(t, y, m, d);
    // Months are counted from year 0 so the carry into years is a plain division. Example:
    // 2025-01-31 plus 1 gives February, and the day is clipped from 31 to 28.
    int total = y * 12 + (m - 1) + months;
    int ny = total / 12;
    int nm = total % 12 + 1;
    int nd = std::min(d, DaysInMonth(ny, nm));
    return EncodeDate(ny, nm, nd).AddMs(t.TimeOfDayMs());
}

int DaysBetween(TDateTime a, TDateTime b) {
    // The absolute difference makes the argument order irrelevant; 47 hours apart gives 1.
    int64_t diff = a.ms > b.ms ? a.ms - b.ms : b.ms - a.ms;
    return int(diff / TDateTime::MsPerDay);
}

int MinutesBetween(TDateTime a, TDateTime b) {
    int64_t diff = a.ms > b.ms ? a.ms - b.ms : b.ms - a.ms;
    return int(diff / TDateTime::MsPerMinute);
}

TDateTime Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t tt = system_clock::to_time_t(now);
    // Every new record is stamped with the time, thousands of them in a month's load: the local time of a second
    // is worked out once (the zone is read again each second).
    thread_local std::time_t lastSecond = -1;
    // thread_local gives each thread its own cache, and the reentrant localtime_s and localtime_r
    // fill it, so threads share no conversion state.
    thread_local std::tm lastLocal{};
    if (tt != lastSecond) {
#if defined(_WIN32)
        localtime_s(&lastLocal, &tt);
#else
        localtime_r(&tt, &lastLocal);
#endif
        lastSecond = tt;
    }
    const std::tm& local = lastLocal;
    int msec = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec, msec);
}

TDateTime Today() {
    return Now().DateOnly();
}

std::string ShortDayName(int dayOfWeek) {
    static const char* names[] = {"日", "月", "火", "水", "木", "金", "土"};
    // An out-of-range weekday gives an empty name, and LongDayName then stays empty instead of a
    // bare "曜日".
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? names[dayOfWeek - 1] : "";
}

std::string LongDayName(int dayOfWeek) {
    std::string s = ShortDayName(dayOfWeek);
    return s.empty() ? s : s + "曜日";
}

std::string FormatDateTime(std::string_view pattern, TDateTime t) {
    int year, month, day, hour, minute, second, msec;
    DecodeDate(t, year, month, day);
    DecodeTime(t, hour, minute, second, msec);
    std::string out;
    bool afterHour = false;
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '\'' || c == '"') {
            size_t end = pattern.find(c, i + 1);
            // An unclosed quote copies the rest of the pattern; i then passes the end and the loop
            // stops.
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        char lower = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        size_t run = 1;
        // A run is the same letter in either case, so "MMdd" splits into "MM" and "dd", while "Mm"
        // is one run of two.
        while (i + run < pattern.size() &&
               (pattern[i + run] == c || pattern[i + run] == char(lower - 'a' + 'A') || pattern[i + run] == lower))
            ++run;
        switch (lower) {
        case 'y':
            // One or two y give two digits and three or more give four: 2025 with "yy" gives "25".
            out += run <= 2 ? Pad(year % 100, 2) : Pad(year, 4);
            break;
        case 'm':
            // After an hour field an m run is minutes; three or more m otherwise give the month as
            // "5月".
            if (afterHour) {
                out += Pad(minute, run >= 2 ? 2 : 1);
                afterHour = false;
            } else if (run >= 3) {
                out += std::to_string(month) + "月";
            } else {
                out += run == 2 ? Pad(month, 2) : std::to_string(month);
            }
            break;
        case 'd':
            if (run >= 4)
                out += LongDayName(DayOfWeek(t));
            else if (run == 3)
                out += ShortDayName(DayOfWeek(t));
            else
                out += run == 2 ? Pad(day, 2) : std::to_string(day);
            break;
        case 'h':
            out += Pad(hour, run >= 2 ? 2 : 1);
            afterHour = true;
            i += run;
            // Skips the line that would clear the flag, so the next m run still means minutes.
            continue;
        case 'n':
            out += Pad(minute, run >= 2 ? 2 : 1);
            break;
        case 's':
            out += Pad(second, run >= 2 ? 2 : 1);
            break;
        case 'z':
            out += run >= 3 ? Pad(msec, 3) : std::to_string(msec);
            break;
        default:
            out.append(pattern.substr(i, run));
            i += run;
            continue; // a literal does not end the hour context of "h:mm"
        }
        // Any field other than m ends the hour context, so in "hh dd mm" the last run is the
        // month.
        if (lower != 'm') afterHour = false;
        i += run;
    }
    return out;
}

std::string DateToStr(TDateTime t) {
    return FormatDateTime("yyyy/MM/dd", t);
}

std::string DateTimeToStr(TDateTime t) {
    return FormatDateTime("yyyy/MM/dd H:nn:ss", t);
}

bool TryStrToDateTime(std::string_view text, TDateTime& result) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, z = 0;
    char sep1 = 0, sep2 = 0;
    int consumed = 0;
    std::string buf(text);
    // %n records how far the date reached; both separators must match and be '-' or '/'. Example:
    // "2025/05/27 14:03" reads five items and leaves " 14:03".
    int n = std::sscanf(buf.c_str(), "%d%c%d%c%d%n", &y, &sep1, &mo, &sep2, &d, &consumed);
    if (n < 5 || sep1 != sep2 || (sep1 != '-' && sep1 != '/') || !IsValidDate(y, mo, d)) return false;
    std::string rest = buf.substr(size_t(consumed));
    if (!rest.empty()) {
        int c2 = 0;
        // The leading space skips blanks; once anything follows the date, hours and minutes must
        // both be present.
        int m = std::sscanf(rest.c_str(), " %d:%d%n", &h, &mi, &c2);
        if (m < 2) return false;
        std::string tail = rest.substr(size_t(c2));
        if (!tail.empty()) {
            int c3 = 0;
            if (std::sscanf(tail.c_str(), ":%d%n", &s, &c3) < 1) return false;
            tail = tail.substr(size_t(c3));
            // The digits after the dot are read as a count of milliseconds.
            if (!tail.empty() && std::sscanf(tail.c_str(), ".%d", &z) < 1) return false;
        }
        // The ranges are checked only when a time was given; a bare date encodes at 0:00.
        if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || z < 0 || z > 999) return false;
    }
    result = EncodeDateTime(y, mo, d, h, mi, s, z);
    return true;
}
