// Japanese public holidays under the current law (fixed days, Happy Monday, equinoxes, substitute holidays
// and the citizens' holiday between two holidays).

#include <cmath>

#include "demogen.h"

namespace {
TDateTime NthMonday(int year, int month, int n) {
    TDateTime d = EncodeDate(year, month, 1);
    while (DayOfWeek(d) != 2)
        d = d.AddDays(1);
    return d.AddDays(7 * (n - 1));
}
int VernalEquinoxDay(int year) {
    return int(20.8431 + 0.242194 * (year - 1980)) - (year - 1980) / 4;
}
int AutumnalEquinoxDay(int year) {
    return int(23.2488 + 0.242194 * (year - 1980)) - (year - 1980) / 4;
}
} // namespace

std::map<int, std::string> JapanesePublicHolidays(int year) {
    std::map<int, std::string> h;
    auto add = [&](TDateTime d, const char* name) { h[d.DayNumber()] = name; };
    add(EncodeDate(year, 1, 1), "元日");
    add(NthMonday(year, 1, 2), "成人の日");
    add(EncodeDate(year, 2, 11), "建国記念の日");
    add(EncodeDate(year, 2, 23), "天皇誕生日");
    add(EncodeDate(year, 3, VernalEquinoxDay(year)), "春分の日");
    add(EncodeDate(year, 4, 29), "昭和の日");
    add(EncodeDate(year, 5, 3), "憲法記念日");
    add(EncodeDate(year, 5, 4), "みどりの日");
    add(EncodeDate(year, 5, 5), "こどもの日");
    add(NthMonday(year, 7, 3), "海の日");
    add(EncodeDate(year, 8, 11), "山の日");
    add(NthMonday(year, 9, 3), "敬老の日");
    add(EncodeDate(year, 9, AutumnalEquinoxDay(year)), "秋分の日");
    add(NthMonday(year, 10, 2), "スポーツの日");
    add(EncodeDate(year, 11, 3), "文化の日");
    add(EncodeDate(year, 11, 23), "勤労感謝の日");
    // A day between two holidays is a holiday too.
    std::map<int, std::string> extra;
    for (const auto& [day, name] : h)
        if (h.count(day + 2) && !h.count(day + 1) && DayOfWeek(TDateTime::FromDays(day + 1)) != 1)
            extra[day + 1] = "国民の休日";
    h.insert(extra.begin(), extra.end());
    // A holiday on a Sunday moves the next ordinary day off.
    extra.clear();
    for (const auto& [day, name] : h) {
        if (DayOfWeek(TDateTime::FromDays(day)) != 1) continue;
        int next = day + 1;
        while (h.count(next))
            ++next;
        extra[next] = "振替休日";
    }
    h.insert(extra.begin(), extra.end());
    return h;
}
