/*
 * Builds a fresh time card for one employee and day by layering defaults: the local setting's
 * start and end times (or the keys' built-in defaults when there is no local setting), then the
 * employee's own schedule, the default breaks, the calendar entry or the weekday rule, and last
 * the running totals and the kinds of the surrounding days loaded from the store.
 */
#include "screens/timecards/newtimecard.h"

#include "app/appglobals.h"
#include "app/localsetting.h"
#include "screens/timecards/timerangeedit.h"
#include "store/appdata.h"

TTimeCard NewTimeCard(TAppData& data, int employeeID, TDateTime date) {
    const TDateTime day = date.DateOnly();
    TTimeCard card(employeeID, day);
    card.Setting = &data.Setting();
    const TLocalSetting* settings = LocalSetting();
    const THMTime start = settings ? settings->Read(LocalKeys::TimeCard::DefaultStartTime)
                                   : THMTime::FromInt(LocalKeys::TimeCard::DefaultStartTime.Default);
    const THMTime end = settings ? settings->Read(LocalKeys::TimeCard::DefaultEndTime)
                                 : THMTime::FromInt(LocalKeys::TimeCard::DefaultEndTime.Default);
    card.WorkTime =
        TTimeRange(trkWork, WithTypedTime(day, start.Hour, start.Minutes), WithTypedTime(day, end.Hour, end.Minutes));
    // An employee's own scheduled hours come before the program's defaults.
    TEmployee employee;
    // Scheduled times are minutes from midnight, and a negative value means the employee has no
    // own schedule, so the earlier defaults stay.
    if (data.LoadEmployee(employeeID, employee) && employee.ScheduledStart >= 0 && employee.ScheduledEnd >= 0)
        card.WorkTime = TTimeRange(
            trkWork, day.AddMinutes(employee.ScheduledStart),
            day.AddMinutes(employee.ScheduledEnd + (employee.ScheduledEnd <= employee.ScheduledStart ? 24 * 60 : 0)));
    const std::vector<THMTimeRange> breaks =
        settings ? settings->ReadDefaultBreaks() : std::vector<THMTimeRange>{THMTimeRange::Create("1200-1300")};
    for (const THMTimeRange& b : breaks)
        card.Breaks.emplace_back(trkBreak, WithTypedTime(day, b.StartTime.Hour, b.StartTime.Minutes),
                                 WithTypedTime(day, b.EndTime.Hour, b.EndTime.Minutes));
    TCalendarItem item;
    if (data.LoadCalendarItem(day, item)) {
        card.ApplyCalendar(item);
    } else {
        card.DayKind = dkNormal;
        card.BusinessKind = DayOfWeek(day) == data.Setting().LegalHoliday ? bkLegalHoliday : bkNormal;
        card.RegularMinutes = data.Setting().RegularMinutes;
    }
    data.LoadTimeCardTotals(card);
    data.LoadBusinessKinds(day, card.MonthBusinessKinds, 3);
    return card;
}
