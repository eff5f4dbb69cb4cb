#pragma once
// Japan's national holidays as the holiday law (国民の祝日に関する法律) and its special acts fix them, for the
// years 1990 to 2099: the fixed-date holidays, the Monday holidays, the vernal and autumnal equinox days by the
// astronomical formula, the substitute holiday (振替休日) after a holiday on a Sunday, the citizens' holiday
// (国民の休日) between two holidays, and the one-off days (the imperial ceremonies of 1990, 1993 and 2019, the
// sports holidays moved for 2020 and 2021). Equinox days after the ones already announced are the formula's
// forecast.
//
// PlanPublicHolidays works out what marking those holidays changes in a business calendar.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "domain/calcsetting.h"
#include "domain/datetime.h"
#include "domain/records.h"

struct TPublicHoliday {
    TDateTime Date;
    std::string Name;
};

constexpr int PublicHolidayFirstYear = 1990;
constexpr int PublicHolidayLastYear = 2099;

// The day of March (of September) of the equinox day of the year.
int VernalEquinoxDay(int year);
int AutumnalEquinoxDay(int year);
// The holidays of a calendar year in date order; none outside the years above.
std::vector<TPublicHoliday> PublicHolidaysOfYear(int year);
// The holidays from start to end, both included, in date order.
std::vector<TPublicHoliday> PublicHolidaysBetween(TDateTime start, TDateTime end);

// How marking the holidays treats the business kind of a day.
struct THolidayFillOptions {
    // A working day becomes a scheduled holiday (所定休日); otherwise the business kind stays.
    bool MakeScheduledHoliday = true;
    // Days the user has already entered also become scheduled holidays (otherwise they keep their kind).
    bool IncludeEnteredDays = false;
};

// One day that marking the holidays changes: as it is now (a stored day, or the rule set's default for a day
// without one) and as it will be.
struct THolidayChange {
    bool Stored = false;
    TCalendarItem Before;
    TCalendarItem After;
};

// The days whose day kind, name or business kind marking the holidays changes, in date order. Each holiday
// becomes a public holiday with its name; a statutory holiday always stays one. Days already as the holidays
// make them are left out, so a second run finds nothing to change.
std::vector<THolidayChange> PlanPublicHolidays(const std::vector<TPublicHoliday>& holidays,
                                               const std::map<int, std::unique_ptr<TCalendarItem>>& stored,
                                               const TCalcSetting& setting, const THolidayFillOptions& options);
