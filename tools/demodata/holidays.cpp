// Japanese public holidays for the demo calendar: the domain's holidays by law, keyed by day number.

#include "demogen.h"
#include "domain/holidays.h"

std::map<int, std::string> JapanesePublicHolidays(int year) {
    std::map<int, std::string> h;
    for (const TPublicHoliday& holiday : PublicHolidaysOfYear(year))
        h[holiday.Date.DayNumber()] = holiday.Name;
    return h;
}
