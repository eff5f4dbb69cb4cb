// The typed time texts of the time card screens and the minute texts of the domain, on any bytes.

#include <string>
#include <string_view>

#include "domain/timerange.h"
#include "fuzz/harness.h"
#include "screens/timecards/timetext.h"

int FuzzTimeText(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    int hours = -1, minutes = -1;
    if (ParseTimeText(text, hours, minutes)) {
        FUZZ_CHECK(hours >= 0 && hours <= 99 && minutes >= 0 && minutes <= 99);
        // The shown text reads back as the same hours and minutes.
        int h2 = -1, m2 = -1;
        FUZZ_CHECK(ParseTimeText(NormalizeTimeText(text), h2, m2) && h2 == hours && m2 == minutes);
        FUZZ_CHECK(DurationTextToMinutes(text) == hours * 60 + minutes);
    } else {
        FUZZ_CHECK(text.empty() ? NormalizeTimeText(text).empty() : NormalizeTimeText(text) == "0:00");
    }

    for (bool clockStyle : {false, true}) {
        const int read = HourTextToMinutes(text, clockStyle);
        (void)MinutesToHourText(read, clockStyle);
        (void)MinutesToDurationText(read, clockStyle);
    }
    (void)IsNonNegativeNumberText(text);

    const THMTimeRange range = THMTimeRange::Create(text);
    // What a range writes, it reads back.
    FUZZ_CHECK(THMTimeRange::Create(range.ToString()).ToString() == range.ToString());
    (void)RightAlign(std::string(text), int(size % 16));
    return 0;
}

ORVANE_FUZZ_ENTRY(FuzzTimeText)
