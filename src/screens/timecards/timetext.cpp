/*
 * Reads and writes the typed times of the time card boxes, and builds the day lists and relative
 * day texts shown beside them. ParseTimeText is the lenient reader behind NormalizeTimeText and
 * DurationTextToMinutes: any digits go through and nothing is range-checked. ReadTimeText is the
 * strict reader behind TimeBoxText: it refuses what is not a valid clock time.
 */
#include "screens/timecards/timetext.h"

#include <fmt/format.h>

bool IsTimeKeyChar(char32_t c) {
    return (c >= U'0' && c <= U'9') || c == U':' || c == U'-' || c == U'.' || c == 8;
}

bool ParseTimeText(std::string_view text, int& hours, int& minutes) {
    std::string s(text);
    if (size_t colon = s.find(':'); colon != std::string::npos) s.erase(colon, 1);
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    // Leading zeros are stripped before padding so that only the last significant digits are
    // split: "00930" becomes "930", then "0930", which is 9:30 rather than 0:93.
    size_t nonZero = s.find_first_not_of('0');
    s = nonZero == std::string::npos ? "0" : s.substr(nonZero);
    if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
    hours = std::stoi(s.substr(0, 2));
    minutes = std::stoi(s.substr(2, 2));
    return true;
}

std::string NormalizeTimeText(std::string_view text) {
    if (text.empty()) return "";
    int h = 0, m = 0;
    if (!ParseTimeText(text, h, m)) h = m = 0;
    return fmt::format("{}:{:02d}", h, m);
}

bool ReadTimeText(std::string_view text, int& hours, int& minutes) {
    auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    int h = 0, m = 0;
    if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
        const std::string_view hourPart = text.substr(0, colon), minutePart = text.substr(colon + 1);
        if (!digits(hourPart) || hourPart.size() > 2 || !digits(minutePart) || minutePart.size() != 2) return false;
        h = std::stoi(std::string(hourPart));
        m = std::stoi(std::string(minutePart));
    } else {
        if (!digits(text) || text.size() > 4) return false;
        // Without a colon, the last two digits are the minutes: "930" gives 9:30, and a single "9"
        // gives 0:09.
        const int value = std::stoi(std::string(text));
        h = value / 100;
        m = value % 100;
    }
    if (h > 23 || m > 59) return false;
    hours = h;
    minutes = m;
    return true;
}

std::string TimeBoxText(std::string_view text) {
    int h = 0, m = 0;
    return ReadTimeText(text, h, m) ? fmt::format("{}:{:02d}", h, m) : std::string(text);
}

int DurationTextToMinutes(std::string_view text) {
    int h = 0, m = 0;
    return ParseTimeText(text, h, m) ? h * 60 + m : 0;
}

std::string RightAlign(const std::string& text, int width) {
    int chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    return chars >= width ? text : std::string(size_t(width - chars), ' ') + text;
}

std::vector<TDateListEntry> BuildDateList(TDateTime date, int dateRange) {
    std::vector<TDateListEntry> list;
    int previousMonth = 0;
    // Both ends are included, so a dateRange of 0 still gives two entries: the day before and the
    // day itself.
    for (TDateTime d = date.DateOnly().AddDays(-1); d <= date.DateOnly().AddDays(dateRange); d = d.AddDays(1)) {
        int y, m, day;
        DecodeDate(d, y, m, day);
        // previousMonth starts at 0, which matches no month, so the first entry always shows its
        // month.
        std::string text = m != previousMonth
                               ? RightAlign(std::to_string(m) + "月", 3) + RightAlign(std::to_string(day) + "日", 3)
                               : RightAlign(std::to_string(day) + "日", 9);
        list.push_back({text, d.DayNumber()});
        previousMonth = m;
    }
    return list;
}

std::string RelativeDayText(TDateTime time, TDateTime date) {
    const std::string clock = FormatDateTime("h:nn", time);
    // Compares whole day numbers, so the time of day never changes which label is chosen.
    const int offset = time.DayNumber() - date.DayNumber();
    if (offset == 0) return clock;
    if (offset == -1) return "前 " + clock;
    if (offset == 1) return "翌 " + clock;
    return std::to_string(DayOf(time)) + "日 " + clock;
}
