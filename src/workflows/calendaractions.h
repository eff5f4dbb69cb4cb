#pragma once
// The business calendar's day workflows. Each works on a copy of the day (a stored entry or the rule set's
// default), so that a cancelled input leaves the calendar as it was, and saves through the data module's save
// of calendar days, which brings the stored time cards of those days and after them in step. A failed save
// keeps nothing. The calendar screen's parts that open an editor, ask and report are in
// screens/calendar/calendareditactions.h.

#include <vector>

#include "domain/calcsetting.h"
#include "domain/records.h"

class TAppData;

// A new entry for a day without one: the statutory holiday on the rule set's weekday, else a working day with
// the rule set's scheduled minutes.
TCalendarItem DefaultCalendarItem(TDateTime date, const TCalcSetting& setting);
// A copy of the day's entry in the calendar, or the default entry.
TCalendarItem CalendarDayOf(const TCalendar& calendar, TDateTime date, const TCalcSetting& setting);

// Saves the days with the cards that follow them in one transaction; clearLeave takes back the leave and absence
// cards of days that become holidays. Returns the days saved; fails with "カレンダーを保存できませんでした。" and
// the data module's reason, having saved nothing.
int SaveCalendarDays(TAppData& data, std::vector<TCalendarItem>& days, bool clearLeave = false);
// The days of the dates with the model's business kind and scheduled minutes, each from its stored entry (its
// name and day kind kept) or the rule set's default.
std::vector<TCalendarItem> RepeatedCalendarDays(TAppData& data, const std::vector<TDateTime>& dates,
                                                const TCalendarItem& model);
