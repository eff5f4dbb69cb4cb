/*
 * Computes Japan's public holidays of a year from fixed dates, Monday rules, the equinox formula
 * and one-off days, then adds substitute holidays and days between holidays. PublicHolidaysBetween
 * gathers these holidays across the years of a span. PlanPublicHolidays compares each holiday with
 * the stored calendar day, or with a default day built from the setting, and returns only the days
 * whose marking would change. The two derived kinds are worked out from the set of named days
 * alone, so their rules follow the law's change in 2007.
 */
#include "domain/holidays.h"

#include <algorithm>
#include <set>

namespace {

// Day numbering of DayOfWeek as used here: Sunday 1, Monday 2.
constexpr int Sunday = 1, Monday = 2;

// The day of the month of the n-th Monday.
int NthMonday(int year, int month, int n) {
    const int first = DayOfWeek(EncodeDate(year, month, 1));
    // If the 1st is a Wednesday (4), (2 - 4 + 7) % 7 = 5, so the first Monday is the 6th and the
    // second Monday the 13th.
    return 1 + (Monday - first + 7) % 7 + 7 * (n - 1);
}

// The equinox formula in millionths of a day, so that no rounding of binary fractions moves a day:
// day = floor(base + 0.242194 × (year − 1980)) − floor((year − 1980) / 4).
int EquinoxDay(int year, long long baseMillionths) {
    const long long n = year - 1980;
    return int((baseMillionths + 242194LL * n) / 1000000LL - n / 4);
}

// The holidays the law names (国民の祝日) of a year, with the one-off days treated as such.
std::vector<TPublicHoliday> NamedHolidays(int y) {
    std::vector<TPublicHoliday> days;
    auto add = [&](int month, int day, const char* name) { days.push_back({EncodeDate(y, month, day), name}); };
    add(1, 1, "元日");
    add(1, y >= 2000 ? NthMonday(y, 1, 2) : 15, "成人の日");
    add(2, 11, "建国記念の日");
    if (y >= 2020) add(2, 23, "天皇誕生日");
    add(3, VernalEquinoxDay(y), "春分の日");
    add(4, 29, y >= 2007 ? "昭和の日" : "みどりの日");
    add(5, 3, "憲法記念日");
    if (y >= 2007) add(5, 4, "みどりの日");
    add(5, 5, "こどもの日");
    // 2020 and 2021 have fixed, moved dates instead of the Monday rule.
    if (y == 2020)
        add(7, 23, "海の日");
    else if (y == 2021)
        add(7, 22, "海の日");
    else if (y >= 2003)
        add(7, NthMonday(y, 7, 3), "海の日");
    else if (y >= 1996)
        add(7, 20, "海の日");
    if (y == 2020)
        add(8, 10, "山の日");
    else if (y == 2021)
        add(8, 8, "山の日");
    else if (y >= 2016)
        add(8, 11, "山の日");
    add(9, y >= 2003 ? NthMonday(y, 9, 3) : 15, "敬老の日");
    add(9, AutumnalEquinoxDay(y), "秋分の日");
    // In 2020 and 2021 this day falls in July, next to 海の日.
    if (y == 2020)
        add(7, 24, "スポーツの日");
    else if (y == 2021)
        add(7, 23, "スポーツの日");
    else if (y >= 2022)
        add(10, NthMonday(y, 10, 2), "スポーツの日");
    else
        add(10, y >= 2000 ? NthMonday(y, 10, 2) : 10, "体育の日");
    add(11, 3, "文化の日");
    add(11, 23, "勤労感謝の日");
    if (y <= 2018) add(12, 23, "天皇誕生日");
    if (y == 1990) add(11, 12, "即位礼正殿の儀");
    if (y == 1993) add(6, 9, "皇太子結婚の儀");
    if (y == 2019) {
        add(5, 1, "即位の日");
        add(10, 22, "即位礼正殿の儀");
    }
    return days;
}

} // namespace

int VernalEquinoxDay(int year) {
    return EquinoxDay(year, 20843100);
}

int AutumnalEquinoxDay(int year) {
    return EquinoxDay(year, 23248800);
}

std::vector<TPublicHoliday> PublicHolidaysOfYear(int y) {
    // Years outside the supported range give no holidays.
    if (y < PublicHolidayFirstYear || y > PublicHolidayLastYear) return {};
    std::vector<TPublicHoliday> days = NamedHolidays(y);
    std::set<int> named;
    for (const TPublicHoliday& h : days)
        named.insert(h.Date.DayNumber());
    const bool since2007 = y >= 2007;

    // A holiday on a Sunday: the next day (until 2006), the next day that is no holiday itself (since 2007).
    std::set<int> substitutes;
    for (int day : named) {
        if (DayOfWeek(TDateTime::FromDays(day)) != Sunday) continue;
        int next = day + 1;
        // Since 2007 the substitute skips over following holidays: 5/3 on a Sunday passes 5/4 and
        // 5/5 and lands on 5/6.
        if (since2007)
            while (named.count(next))
                ++next;
        // Until 2006, a next day that is itself a holiday gives no substitute.
        if (!named.count(next)) substitutes.insert(next);
    }
    // A day between two holidays; until 2006 not on a Sunday nor on a substitute holiday.
    std::set<int> between;
    for (int day : named) {
        const int middle = day + 1;
        // The middle day must be neither a holiday nor a substitute, and the day after it must be
        // a named holiday.
        if (named.count(middle) || !named.count(middle + 1) || substitutes.count(middle)) continue;
        if (!since2007 && DayOfWeek(TDateTime::FromDays(middle)) == Sunday) continue;
        between.insert(middle);
    }
    for (int day : substitutes)
        days.push_back({TDateTime::FromDays(day), "振替休日"});
    for (int day : between)
        days.push_back({TDateTime::FromDays(day), "国民の休日"});
    // Substitute and between days are appended last, and one-off days are added after the fixed
    // ones, so the list is sorted by date.
    std::sort(days.begin(), days.end(),
              [](const TPublicHoliday& a, const TPublicHoliday& b) { return a.Date < b.Date; });
    return days;
}

std::vector<TPublicHoliday> PublicHolidaysBetween(TDateTime start, TDateTime end) {
    std::vector<TPublicHoliday> days;
    const TDateTime first = start.DateOnly(), last = end.DateOnly();
    // Takes every year the span touches and keeps the holidays within the inclusive dates.
    for (int y = YearOf(first); y <= YearOf(last); ++y)
        for (TPublicHoliday& h : PublicHolidaysOfYear(y))
            if (h.Date >= first && h.Date <= last) days.push_back(std::move(h));
    return days;
}

std::vector<THolidayChange> PlanPublicHolidays(const std::vector<TPublicHoliday>& holidays,
                                               const std::map<int, std::unique_ptr<TCalendarItem>>& stored,
                                               const TCalcSetting& setting, const THolidayFillOptions& options) {
    std::vector<THolidayChange> changes;
    for (const TPublicHoliday& h : holidays) {
        THolidayChange c;
        auto found = stored.find(h.Date.DayNumber());
        // An entry holding a null pointer counts as not stored.
        c.Stored = found != stored.end() && found->second;
        if (c.Stored) {
            c.Before = *found->second;
        } else {
            c.Before = TCalendarItem(h.Date.DateOnly());
            // An unstored day takes the legal holiday kind when its weekday is the setting's legal
            // holiday, and the normal kind otherwise.
            c.Before.BusinessKind = DayOfWeek(h.Date) == setting.LegalHoliday ? bkLegalHoliday : bkNormal;
            c.Before.RegularMinutes = setting.RegularMinutes;
        }
        c.After = c.Before;
        c.After.DayKind = dkPublicHoliday;
        c.After.Name = h.Name;
        // The kind may change only when the option is set, and on a stored day only with
        // IncludeEnteredDays. Only normal days become scheduled holidays.
        const bool mayChangeKind = options.MakeScheduledHoliday && (!c.Stored || options.IncludeEnteredDays);
        if (mayChangeKind && c.Before.BusinessKind == bkNormal) c.After.BusinessKind = bkScheduledHoliday;
        // A day already marked with this kind, name and business kind gives no change.
        if (c.After.DayKind != c.Before.DayKind || c.After.Name != c.Before.Name ||
            c.After.BusinessKind != c.Before.BusinessKind)
            changes.push_back(std::move(c));
    }
    return changes;
}
