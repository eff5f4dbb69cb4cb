#pragma once
// The calendar screen's day workflows, one function each, used by every view of the calendar screen: they open
// the day editors, ask and report, and save through the shared workflows (workflows/calendaractions.h). A
// failed save is reported and keeps nothing.

#include <QString>
#include <functional>
#include <vector>

#include "workflows/calendaractions.h"

class QWidget;

// Saves the days with the cards that follow them; a failure is shown. Days that change nothing are left out; a
// day of a pay period with a confirmed salary is refused (asked about when other days can still be saved).
// Before days become holidays with leave or absence cards on them, asks whether to take the leave back (はい,
// the default) or keep it; a week left with two statutory holidays is warned of. Returns the days saved (0
// when nothing was or the user cancelled), or -1.
int SaveCalendarDays(TAppData& data, std::vector<TCalendarItem>& days, QWidget* parent);
// The day editor on a copy of the day; saved after OK. True when something was saved.
bool EditCalendarDay(TAppData& data, const TCalendar& calendar, TDateTime date, QWidget* parent);
// The day's business kind; nothing is saved when it is already that kind.
bool SetCalendarBusinessKind(TAppData& data, const TCalendar& calendar, TDateTime date, TBusinessKind kind,
                             QWidget* parent);
// Marks the day as a public holiday or not, asking for the holiday's name; nothing is saved when the state is
// already that one or the name is not confirmed.
bool SetCalendarHoliday(TAppData& data, const TCalendar& calendar, TDateTime date, bool holiday, QWidget* parent);
// The bulk input by weekday for the month (month view) or the business year (year view, month 0) shown, with
// the template date the weekday choice starts from. After a save, onSaved runs before the count is shown (the
// screen shows the saved days behind the message). Returns the days saved (0 when cancelled, -1 on failure).
int InputRepeatedDays(TAppData& data, TCalendarViewMode viewMode, int year, int month, TDateTime templateDate,
                      QWidget* parent, const std::function<void()>& onSaved = {});
// The national holidays of the span as public holidays, after the choice of business kind and a look at what
// changes; onSaved as above. Returns the days saved (0 when nothing was, -1 on failure).
int FillPublicHolidays(TAppData& data, TPeriod span, const QString& caption, QWidget* parent,
                       const std::function<void()>& onSaved = {});
