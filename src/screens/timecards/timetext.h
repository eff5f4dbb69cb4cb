#pragma once
// Typed clock times and durations of the time card screens: "930" is 9:30, "2530" is 25:30.

#include <string>
#include <string_view>
#include <vector>

#include "domain/datetime.h"

// The characters a clock-time or duration box accepts: digits, ':', '-', '.' and backspace.
bool IsTimeKeyChar(char32_t c);

// Drops the first ':', reads what is left as a whole number of zero or more, pads it to four digits and takes
// the hours from the first two and the minutes from the next two (12345 is 12:34). No carry.
bool ParseTimeText(std::string_view text, int& hours, int& minutes);

// The text a box shows once left: hours without a leading zero, ':', two-digit minutes, exactly as split
// ("975" becomes "9:75"); a text that does not parse becomes "0:00"; an empty text stays empty.
std::string NormalizeTimeText(std::string_view text);

// What a clock-time or duration box takes: 1 to 4 digits ("9", "930", "0930": hours from the digits before the last
// two) or hours and two-digit minutes around one ':' ("9:30"), from 0:00 to 23:59. Anything else (25:00, 9:60,
// 99999, 9.5, an empty text) is refused: the box never turns it into another time.
bool ReadTimeText(std::string_view text, int& hours, int& minutes);
// The text of a box once left: "9:30" for every form ReadTimeText takes, the text itself otherwise.
std::string TimeBoxText(std::string_view text);

// Minutes of a typed duration, 0 when the text does not parse.
int DurationTextToMinutes(std::string_view text);

struct TDateListEntry {
    std::string Text;
    int DayNumber;
};

// The days from the day before `date` to `date` + dateRange, with right-aligned texts: the month is shown on the
// first entry and wherever it changes (" 3月30日", "      31日", " 4月 1日").
std::vector<TDateListEntry> BuildDateList(TDateTime date, int dateRange);

// The clock text of a time as the time card screens show it beside the card's date: "9:30" on the card's own day,
// "前 22:00" on the day before, "翌 1:30" on the day after, "12日 6:00" on any other day.
std::string RelativeDayText(TDateTime time, TDateTime date);

// Right-aligns a UTF-8 text in `width` characters, each character (full-width too) counting one.
std::string RightAlign(const std::string& text, int width);
