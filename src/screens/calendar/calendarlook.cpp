/*
 * Gives the calendar its day look. Colours come from the given style, or from one
 * default-constructed style when there is none. A day's kind comes from its calendar entry or,
 * without one, from whether its weekday is the rule set's statutory holiday. DecorateDay builds
 * the cell text line by line and joins the lines with CR LF: first the date and the entry's name,
 * then, with details, the kind text, the hours and the remark.
 */
#include "screens/calendar/calendarlook.h"

#include "app/qtext.h"
#include "app/styles.h"
#include "domain/timerange.h"

namespace {

const TKestDriverStyle& StyleOr(const TKestDriverStyle* style) {
    // One static default serves every look without a style, so the returned reference stays valid
    // for the whole run.
    static const TKestDriverStyle defaults("");
    return style ? *style : defaults;
}

QString HoursText(int minutes) {
    const std::string hours = MinutesToHourText(minutes, false);
    // An empty hour text gives an empty string rather than a lone "H", and DecorateDay then adds
    // no hours line.
    return hours.empty() ? QString() : Q(hours) + "H";
}

} // namespace

QColor TCalendarLook::LegalHolidayBackColor() const {
    return ToQColor(StyleOr(Style).FCalendarLegalHolidayBackColor);
}

QColor TCalendarLook::ScheduledHolidayBackColor() const {
    return ToQColor(StyleOr(Style).FCalendarScheduledHolidayBackColor);
}

QColor TCalendarLook::PublicHolidayTextColor() const {
    return ToQColor(StyleOr(Style).FCalendarPublicHolidayTextColor);
}

QColor TCalendarLook::HeaderBackColor() const {
    return ToQColor(StyleOr(Style).FCalendarHeaderBackColor);
}

QColor TCalendarLook::TitleBackColor() const {
    return ToQColor(StyleOr(Style).FCalendarTitleBackColor);
}

TBusinessKind TCalendarLook::KindOf(TDateTime ADate) const {
    // An entry always wins, even on the rule set's statutory weekday.
    if (const TCalendarItem* item = Calendar ? Calendar->FindItem(ADate) : nullptr) return item->BusinessKind;
    return DayOfWeek(ADate) == SettingOr(Setting).LegalHoliday ? bkLegalHoliday : bkNormal;
}

void TCalendarLook::DecorateDay(TCellParam& AParam, TDateTime ADate, bool AShortForm) const {
    if (AParam.Text.isEmpty()) return;
    const TCalcSetting& setting = SettingOr(Setting);
    const TCalendarItem* item = Calendar ? Calendar->FindItem(ADate) : nullptr;
    const TBusinessKind kind = KindOf(ADate);
    QStringList lines{AParam.Text};
    if (kind == bkLegalHoliday) AParam.BackColor = LegalHolidayBackColor();
    if (kind == bkScheduledHoliday) AParam.BackColor = ScheduledHolidayBackColor();
    if (item) {
        // Any day kind other than normal gets the public-holiday text colour.
        if (item->DayKind != dkNormal) AParam.TextColor = PublicHolidayTextColor();
        if (!item->Name.empty()) lines << Q(item->Name);
    }
    if (Details) {
        lines << Q(BusinessKindText(kind, AShortForm));
        // A day without an entry shows the rule set's default minutes.
        const QString hours = HoursText(item ? item->RegularMinutes : setting.RegularMinutes);
        if (!hours.isEmpty()) lines << hours;
        if (item && !item->Memo.empty()) lines << Q(item->Memo);
    }
    AParam.Text = lines.join("\r\n");
    AParam.MultiLine = true;
    // The font shrinks by two but never below 5: 12 becomes 10, and 6 becomes 5.
    if (AShortForm) AParam.TextSize = std::max(5, AParam.TextSize - 2);
}
