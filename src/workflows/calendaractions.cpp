/*
 * Builds calendar days from stored entries or the rule set's defaults and saves them through the
 * data module, turning a negative save count into an exception that carries the module's last
 * error.
 */
#include "workflows/calendaractions.h"

#include <stdexcept>

#include "store/appdata.h"

TCalendarItem DefaultCalendarItem(TDateTime date, const TCalcSetting& setting) {
    TCalendarItem item(date.DateOnly());
    item.DayKind = dkNormal;
    // Only the weekday decides the statutory holiday; the day kind of a default entry always
    // starts as normal.
    item.BusinessKind = DayOfWeek(date) == setting.LegalHoliday ? bkLegalHoliday : bkNormal;
    item.RegularMinutes = setting.RegularMinutes;
    return item;
}

TCalendarItem CalendarDayOf(const TCalendar& calendar, TDateTime date, const TCalcSetting& setting) {
    if (const TCalendarItem* item = calendar.FindItem(date)) return *item;
    return DefaultCalendarItem(date, setting);
}

int SaveCalendarDays(TAppData& data, std::vector<TCalendarItem>& days, bool clearLeave) {
    if (days.empty()) return 0;
    const int saved = data.SaveCalendarItemsWithCards(days, clearLeave);
    if (saved < 0) throw std::runtime_error("カレンダーを保存できませんでした。\r\n" + data.LastError());
    return saved;
}

std::vector<TCalendarItem> RepeatedCalendarDays(TAppData& data, const std::vector<TDateTime>& dates,
                                                const TCalendarItem& model) {
    std::vector<TCalendarItem> days;
    for (TDateTime date : dates) {
        TCalendarItem day(date);
        // A false result means no stored entry, so the rule set's default replaces the partly
        // filled copy; only the business kind and scheduled minutes are then taken from the model.
        if (!data.LoadCalendarItem(date, day)) day = DefaultCalendarItem(date, data.Setting());
        day.BusinessKind = model.BusinessKind;
        day.RegularMinutes = model.RegularMinutes;
        days.push_back(day);
    }
    return days;
}
