#pragma once
// A new time card of an employee's day with the program's defaults.

#include "domain/timecard.h"

class TAppData;

// Work over the employee's scheduled hours (without them from TimeCard/DefaultStartTime to DefaultEndTime) on the
// day, the default breaks, the day's calendar entry applied (without one: the statutory holiday on the rule set's
// weekday, else a working day, with the rule set's scheduled minutes), the week and month running totals and the
// kinds of the days around the card's period.
TTimeCard NewTimeCard(TAppData& data, int employeeID, TDateTime date);
