#include "domain/timecard.h"

#include <algorithm>
#include <utility>
#include <fmt/printf.h>

#include "domain/numfmt.h"

std::string BreakTimeKindText(int kind) {
    switch (kind) {
    case btkNormal:
        return "通常(5～22時)";
    case btkAfterMidnight:
        return "29時以降";
    case btkMidnight1:
        return "深夜早朝 前22～5時 22～24時";
    case btkMidnight2:
        return "深夜早朝 24～29時";
    default:
        return "";
    }
}

namespace {

const char* const CRLF = "\r\n";

std::string RangeText(const TTimeRange& r, const char* pattern, const char* separator) {
    return FormatDateTime(pattern, r.StartTime) + separator + FormatDateTime(pattern, r.EndTime);
}

// Takes up to `amount` minutes from the categories in the given order; returns what was taken.
int TakeMinutes(int amount, std::initializer_list<int*> order) {
    int taken = 0;
    for (int* category : order) {
        int t = std::clamp(*category, 0, amount - taken);
        *category -= t;
        taken += t;
    }
    return taken;
}

} // namespace

TTimeCard::TTimeCard() {
    RegularMinutes = S().RegularMinutes;
    WorkTime.EndTime = WorkTime.StartTime;
}

TTimeCard::TTimeCard(int employeeID, TDateTime date) : TTimeCard() {
    EmployeeID = employeeID;
    Date = date.DateOnly();
    WorkTime.StartTime = Date;
    WorkTime.EndTime = Date;
}

int TTimeCard::BreakMinutes() const {
    int total = 0;
    for (const auto& b : Breaks)
        total += b.Minutes();
    return total;
}

void TTimeCard::ApplyCalendar(const TCalendarItem& item) {
    DayKind = item.DayKind;
    BusinessKind = item.BusinessKind;
    RegularMinutes = item.RegularMinutes;
}

void TTimeCard::CopyFrom(const TTimeCard& source) {
    int shift = Date.DateOnly().DayNumber() - source.Date.DateOnly().DayNumber();
    auto moved = [shift](TTimeRange r) {
        r.StartTime = r.StartTime.AddDays(shift);
        r.EndTime = r.EndTime.AddDays(shift);
        return r;
    };
    WorkTime = moved(source.WorkTime);
    Breaks.clear();
    for (const auto& b : source.Breaks)
        Breaks.push_back(moved(b));
    Calc();
}

TDateTime TTimeCard::StartOfWeek() const {
    TDateTime d = Date.DateOnly();
    int back = ((DayOfWeek(d) - S().StartOfWeek) % 7 + 7) % 7;
    return d.AddDays(-back);
}

TDateTime TTimeCard::EndOfWeek() const {
    return StartOfWeek().AddDays(6);
}

TDateTime TTimeCard::StartOfMonth() const {
    return S().PeriodOf(Date).Start;
}

TDateTime TTimeCard::EndOfMonth() const {
    TDateTime end = S().PeriodOf(Date).End;
    return S().HasClosingDay() ? end : end.AddDays(1).AddMs(-1);
}

TDateTime TTimeCard::RelativeDate() const {
    return std::max(EndOfMonth().DateOnly(), EndOfWeek());
}

int StatutoryDayCount(TDateTime start, TDateTime end) {
    constexpr int minutesPerDay = 24 * 60;
    const int span = end > start ? MinutesBetween(start, end) : 0;
    return std::max(1, (span + minutesPerDay - 1) / minutesPerDay);
}

void TTimeCard::CountDays() {
    FDays = StatutoryDayCount(WorkTime.StartTime, WorkTime.EndTime);

    // The reference windows cover the calendar days the span touches: work ending after the late-night end of
    // the next day needs the windows of every day.
    TDateTime t = Date.DateOnly().AddDays(1).AddHours(S().MidnightEnd.Hour);
    FWindowDays = 1;
    while (t < WorkTime.EndTime) {
        t = t.AddDays(1);
        ++FWindowDays;
    }
}

void TTimeCard::BuildBreakReferences() {
    const int E = S().MidnightEnd.Hour, St = S().MidnightStart.Hour, Y = S().MidnightEndFromYesterday.Hour;
    const TDateTime D = Date.DateOnly();
    auto at = [](TDateTime day, int hour) { return day.AddHours(hour); };
    auto add = [this](TDateTime a, TDateTime b, TBreakTimeKind k) {
        FBreakReferences.emplace_back(TTimeRange(trkBreak, a, b), k);
    };
    FBreakReferences.clear();
    if (FWindowDays <= 1) {
        add(at(D, E), at(D, St), btkNormal);
        add(at(D.AddDays(1), E), at(D.AddDays(1), St), btkAfterMidnight);
        add(at(D.AddDays(-1), St), at(D.AddDays(-1 + Y / 24), Y % 24), btkMidnight1);
        add(at(D, St), D.AddDays(1), btkMidnight1);
        add(D.AddDays(1), at(D.AddDays(1), E), btkMidnight2);
    } else {
        for (int x = -1; x <= FWindowDays; ++x) {
            TDateTime X = D.AddDays(x);
            add(X, at(X, E), btkMidnight2);
            add(at(X, E), at(X, St), btkNormal);
            add(at(X, St), X.AddDays(1), btkMidnight1);
        }
    }
}

TLateAndEarly ProposeLateAndEarly(const TTimeCard& card, int scheduledStart, int scheduledEnd) {
    TLateAndEarly r;
    if (scheduledStart < 0 || scheduledEnd < 0 || card.BusinessKind != bkNormal || card.DayRate < 1 ||
        card.WorkTime.Minutes() <= 0)
        return r;
    const TDateTime day = card.Date.DateOnly();
    const TDateTime start = day.AddMinutes(scheduledStart);
    const TDateTime end = day.AddMinutes(scheduledEnd + (scheduledEnd <= scheduledStart ? 24 * 60 : 0));
    auto missed = [&card](TDateTime from, TDateTime to) {
        if (!(from < to)) return 0;
        const TTimeRange gap(trkWork, from, to);
        int breaks = 0;
        for (const auto& b : card.Breaks)
            breaks += b.OverlapMinutes(gap);
        return std::max(0, gap.Minutes() - breaks);
    };
    r.Late = missed(start, std::min(card.WorkTime.StartTime, end));
    r.Early = missed(std::max(card.WorkTime.EndTime, start), end);
    return r;
}

int TTimeCard::BreaksInside(const TTimeRange& range) const {
    int total = 0;
    for (const auto& b : Breaks)
        total += b.OverlapMinutes(range);
    return total;
}

TBusinessKind TTimeCard::NeighbourKind(TDateTime day) const {
    auto it = MonthBusinessKinds.find(day.DayNumber());
    return it == MonthBusinessKinds.end() ? bkNormal : it->second;
}

void TTimeCard::Calc() {
    const TCalcSetting& s = S();
    auto& memo = FCalcMemo;
    auto line = [&memo](const char* format, auto... args) { memo.push_back(fmt::sprintf(format, args...)); };
    const TDateTime D = Date.DateOnly();

    // 1-4: heading, the statutory workdays of the span and the reference windows.
    memo.clear();
    memo.push_back(FormatDateTime("yyyy-MM-dd", D) + "のデータ");
    memo.push_back(FormatDateTime("yyyy-MM-dd", StartOfWeek()) + "からの週");
    memo.push_back(FormatDateTime("yyyy-MM-dd", StartOfMonth()) + "からの月");
    AdjustBreakMinutes = 0;
    AdjustWorkMinutes = 0;
    CountDays();
    memo.push_back("日数:" + FormatFloat("0.#日", FDays));
    memo.push_back("深夜早朝の基準時刻");
    BuildBreakReferences();
    for (const auto& [window, kind] : FBreakReferences)
        memo.push_back(RangeText(window, "yyyy-MM-dd HH:nn:ss", " ～ ") + " : " + BreakTimeKindText(kind));

    // 5: break minutes per kind of window.
    FBreakDetails.fill(0);
    for (size_t i = 0; i < Breaks.size(); ++i) {
        for (const auto& [window, kind] : FBreakReferences) {
            int m = Breaks[i].OverlapMinutes(window);
            FBreakDetails[size_t(kind)] += m;
            if (m >= 1) line("Breaks[%d]=%s ( %d 分)", int(i), BreakTimeKindText(kind), m);
        }
    }

    // 6: the inputs of the split.
    FWorkDetails.fill(0);
    const int A = ActiveMinutes();
    const int R = RegularMinutes * FDays;
    const int L = s.LegalMinutesPerDay() * FDays;
    const int W = WeekMinutes;
    const int M = MonthOverMinutes;
    line("総労働時間:%d分", A);
    int normal = 0, inLegal = 0, overDay = 0, overWeek = 0, overMonth = 0, legalHoliday = 0, midnight = 0,
        holidayMidnight = 0;

    auto lateNightTotal = [&]() {
        int total = 0;
        for (const auto& [window, kind] : FBreakReferences) {
            if (kind != btkMidnight1 && kind != btkMidnight2) continue;
            TTimeRange part = WorkTime;
            part.Overlap(window);
            int m = part.Minutes();
            total += m;
            if (m >= 1) line("%s(%s) = %d分", BreakTimeKindText(kind), RangeText(part, "M/d HH:nn", " - "), m);
        }
        return total;
    };
    const int bm = FBreakDetails[btkMidnight1] + FBreakDetails[btkMidnight2];

    // 7: holiday work is the minutes on a statutory holiday's calendar day (0:00-24:00), whichever day the card
    // is dated: the evening before a card dated on the holiday is not holiday work, the morning after it is not
    // either, and a working day's shift that runs into a holiday is holiday work from midnight on.
    const bool holidayCard = BusinessKind == bkLegalHoliday;
    if (holidayCard) memo.push_back("法定休日");
    std::vector<TTimeRange> holidayDays; // the parts of the span on statutory holidays
    {
        const TDateTime first = WorkTime.StartTime.DateOnly();
        for (TDateTime X = first; X < WorkTime.EndTime; X = X.AddDays(1)) {
            const bool legal = X.DayNumber() == D.DayNumber() ? holidayCard : NeighbourKind(X) == bkLegalHoliday;
            if (!legal) continue;
            TTimeRange P(trkWork, std::max(X, WorkTime.StartTime), std::min(X.AddDays(1), WorkTime.EndTime));
            if (P.Minutes() < 1) continue;
            holidayDays.push_back(P);
            const bool before = X < D, after = X > D;
            const char* where = before ? "前日" : after ? "翌日" : "当日";
            if (before) memo.push_back("開始時刻が日付より前");
            if (after) memo.push_back("終了時刻が日付より後");
            memo.push_back(std::string(where) + "の期間:" + RangeText(P, "MM-dd HH:nn", " ～ "));
            const int b = BreaksInside(P);
            line("%s期間内の休憩:%d分", where, b);
            // The late-night windows of the holiday: its early morning and its evening.
            for (TTimeRange Q : {TTimeRange(trkWork, X, X.AddMinutes(s.MidnightEnd.GetAsMinutes())),
                                 TTimeRange(trkWork, X.AddMinutes(s.MidnightStart.GetAsMinutes()), X.AddDays(1))}) {
                Q.Overlap(P);
                if (Q.Minutes() < 1) continue;
                memo.push_back(std::string(where) + "の法定休日期間で深夜が含まれる:" +
                               RangeText(Q, "MM-dd HH:nn", " ～ "));
                const int b2 = BreaksInside(Q);
                line("%s期間深夜内の休憩:%d分", where, b2);
                holidayMidnight += std::max(0, Q.Minutes() - b2);
            }
        }
    }
    auto holidayMinutesIn = [&](const TTimeRange& range) {
        int total = 0;
        for (TTimeRange P : holidayDays) {
            P.Overlap(range);
            if (P.Minutes() >= 1) total += std::max(0, P.Minutes() - BreaksInside(P));
        }
        return total;
    };

    // 8-14: every started 24 hours from the start of the span is a workday of its own, with its own scheduled
    // minutes and statutory day. Its minutes off the statutory holidays fill scheduled work, then in-legal
    // overtime up to the statutory day, then day overtime; the week's limit then takes the latest statutory-day
    // minutes. Breaks that lie outside the span (kept as entered) count against the first workday, so that the
    // categories always add up to the active minutes.
    if (!holidayCard) {
        memo.push_back("通常営業日");
        memo.push_back(BusinessKindText(BusinessKind));
    }
    // A scheduled or statutory holiday has no scheduled work: its statutory-day minutes are in-legal overtime.
    const bool noScheduledWork = BusinessKind == bkScheduledHoliday || holidayCard;
    line("所定労働時間:%d分", R);
    line("法定労働時間:%d分", L);
    const int outsideBreaks = BreakMinutes() - BreaksInside(WorkTime);
    int weekSoFar = W;
    std::vector<TTimeRange> segments;
    std::vector<int> offHoliday;
    for (int day = 0; day < FDays; ++day) {
        const TDateTime from = WorkTime.StartTime.AddMinutes(int64_t(day) * 24 * 60);
        segments.emplace_back(trkWork, from, std::min(from.AddMinutes(24 * 60), WorkTime.EndTime));
        const int h = holidayMinutesIn(segments.back());
        legalHoliday += h;
        offHoliday.push_back(segments.back().Minutes() - BreaksInside(segments.back()) - h -
                             (day == 0 ? outsideBreaks : 0));
    }
    // Overlapping breaks can leave a workday less than nothing: its deficit comes off the next workday (off the
    // earlier ones for the last), so that no workday is below zero while the card's minutes are not.
    for (size_t i = 0; i + 1 < offHoliday.size(); ++i)
        if (offHoliday[i] < 0) offHoliday[i + 1] += std::exchange(offHoliday[i], 0);
    if (offHoliday.size() > 1 && offHoliday.back() < 0) {
        int deficit = -std::exchange(offHoliday.back(), 0);
        for (size_t i = offHoliday.size() - 1; i-- > 0 && deficit > 0;) {
            const int take = std::min(offHoliday[i], deficit);
            offHoliday[i] -= take;
            deficit -= take;
        }
        offHoliday[0] -= deficit;
    }
    // A deficit that is left comes off the holiday minutes, so that the categories add up to the active minutes
    // and none is below zero while those are not.
    if (offHoliday[0] < 0 && legalHoliday > 0) {
        const int take = std::min(legalHoliday, -offHoliday[0]);
        legalHoliday -= take;
        offHoliday[0] += take;
    }
    for (int day = 0; day < FDays; ++day) {
        const TTimeRange& seg = segments[size_t(day)];
        const int a = offHoliday[size_t(day)];
        const int r = RegularMinutes, l = s.LegalMinutesPerDay();
        if (FDays > 1) line("%d日目:%s %d分", day + 1, RangeText(seg, "MM-dd HH:nn", " ～ "), a);
        int n = std::min(a, r), in = 0;
        line("通常労働時間:%d分", n);
        int over = std::max(0, a - r);
        line("総残業時間:%d分", over);
        const int diff = l - r;
        if (over < 1 || diff < 1) {
            memo.push_back("法定労働時間と所定労働時間の差がない");
        } else {
            line("法定労働時間と所定労働時間の差:%d分", diff);
            in = std::min(over, diff);
            over -= in;
            line("法定内残業時間:%d分", in);
        }
        if (noScheduledWork) {
            // Minutes beyond the statutory day (scheduled minutes longer than it) stay overtime.
            const int inStatutoryDay = std::min(l, n + in);
            over += n + in - inStatutoryDay;
            in = inStatutoryDay;
            n = 0;
        }
        line("法定外残業時間時間:%d分", over);
        line("今週の総労働時間:%d分", weekSoFar);
        const int inDay = n + in;
        line("法定内労働時間:%d分", inDay);
        // The week limit. The minutes beyond the week's room are the latest statutory-day minutes of the day, so
        // they leave in-legal overtime first and then scheduled work. A negative excess (possible only when the
        // scheduled day is longer than the statutory day, or when breaks outside the span leave less than
        // nothing) is no excess, and minutes below zero stay where they are.
        int ow = 0;
        if (s.LegalMinutesPerWeek() < inDay + weekSoFar) {
            memo.push_back("週40時間を超えている");
            const int d = std::min(inDay, l);
            const int k = std::max(0, s.LegalMinutesPerWeek() - weekSoFar);
            ow = std::max(0, d - k);
            line("週40時間超:%d分", ow);
            TakeMinutes(ow, {&in, &n});
        }
        weekSoFar += std::max(0, std::min(inDay, l));
        normal += n;
        inLegal += in;
        overDay += over;
        overWeek += ow;
    }

    // 15-16: the month limit is a surcharge on the day's and week's overtime.
    line("今月の総時間外労働時間:%d分", M);
    const int J = overDay + overWeek;
    line("今回の時間外労働分:%d分", J);
    const int monthLimit = s.LegalOverMinutesPerMonth();
    if (monthLimit < J + M) {
        memo.push_back("残業が月60時間を超えている");
        overMonth = std::min(J, J + M - monthLimit);
        line("月60時間超:%d分", overMonth);
    }

    // 19: late night; the part on a statutory holiday's calendar day is holiday late night.
    const int total = lateNightTotal();
    line("%s=%d分", "深夜早朝合計", total);
    line("%s=%d分", "深夜早朝休憩", bm);
    midnight = total - bm;
    line("%s=%d分", "深夜早朝", midnight);
    if (holidayMidnight > 0) {
        midnight = std::max(0, midnight - holidayMidnight);
        line("法定休日の深夜早朝:%d分", holidayMidnight);
    }
    if (holidayCard) line("%s=%d分", "休日深夜早朝", holidayMidnight);

    // 21-22: store the categories and list them.
    FWorkDetails = {normal, inLegal, overDay, overWeek, overMonth, legalHoliday, midnight, holidayMidnight};
    static const char* labels[WorkTimeKindCount] = {
        "通常勤務",     "法内残業",     "法定労働時間を超過", "法定週労働時間を超過", "法定月時間外労働時間を超過",
        "法定休日労働", "深夜早朝労働", "休日の深夜早朝労働"};
    memo.push_back("------");
    for (int k = 0; k < WorkTimeKindCount; ++k) {
        THMTime clock;
        clock.SetAsMinutes(FWorkDetails[size_t(k)]);
        memo.push_back(std::string(labels[k]) + " : " + clock.ToString() + " " +
                       fmt::sprintf("(%d分)", FWorkDetails[size_t(k)]));
    }
}

void TTimeCard::Assign(const TBaseObject& source) {
    auto* src = dynamic_cast<const TTimeCard*>(&source);
    if (!src) AssignError(source);
    if (src == this) return;
    EmployeeID = src->EmployeeID;
    Date = src->Date;
    DayKind = src->DayKind;
    BusinessKind = src->BusinessKind;
    DayRate = src->DayRate;
    Status = src->Status;
    RegularMinutes = src->RegularMinutes;
    WeekMinutes = src->WeekMinutes;
    MonthOverMinutes = src->MonthOverMinutes;
    AdjustBreakMinutes = src->AdjustBreakMinutes;
    AdjustWorkMinutes = src->AdjustWorkMinutes;
    Setting = src->Setting;
    FDays = src->FDays;
    FWindowDays = src->FWindowDays;
    LateComingMinutes = src->LateComingMinutes;
    LeaveEarlyMinutes = src->LeaveEarlyMinutes;
    Origin = src->Origin;
    WorkTime.Assign(src->WorkTime);
    Breaks = src->Breaks;
    MonthBusinessKinds = src->MonthBusinessKinds;
    Calc();
    TBaseObject::Assign(source);
}

std::string TTimeCard::Information() const {
    std::string s = TBaseObject::Information();
    auto add = [&s](const std::string& text) { s += CRLF + text; };
    add("EmployeeID=" + std::to_string(EmployeeID));
    add("Date=" + DateToStr(Date));
    add("DayRate=" + FloatToStr(DayRate));
    add("WorkTime=" + DateTimeToStr(WorkTime.StartTime) + " - " + DateTimeToStr(WorkTime.EndTime));
    add("Breaks");
    for (const auto& b : Breaks)
        add(DateTimeToStr(b.StartTime) + " - " + DateTimeToStr(b.EndTime) + "(" + std::to_string(b.Minutes()) + "[m])");
    add("WorkMinutes=" + std::to_string(WorkTime.Minutes()));
    add("BreakMinutes=" + std::to_string(BreakMinutes()));
    add("ActiveMinutes=" + std::to_string(ActiveMinutes()));
    add("LateComingMinutes=" + std::to_string(LateComingMinutes));
    add("LeaveEarlyMinutes=" + std::to_string(LeaveEarlyMinutes));
    for (const auto& [day, kind] : MonthBusinessKinds)
        add(FormatDateTime("MM/dd", TDateTime::FromDays(day)) + "=" + BusinessKindText(kind));
    return s;
}
