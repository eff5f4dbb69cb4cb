#include "domain/timecard.h"

#include <algorithm>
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

    if (BusinessKind == bkLegalHoliday) {
        // 20: on a statutory holiday every minute is holiday work.
        legalHoliday = A;
        memo.push_back("法定休日");
        int total = lateNightTotal();
        line("%s=%d分", "深夜早朝合計", total);
        line("%s=%d分", "深夜早朝休憩", bm);
        holidayMidnight = total - bm;
        line("%s=%d分", "休日深夜早朝", holidayMidnight);
    } else {
        // 8-10: scheduled work, then the overtime within and beyond the statutory day.
        normal = std::min(A, R);
        memo.push_back("通常営業日");
        memo.push_back(BusinessKindText(BusinessKind));
        line("所定労働時間:%d分", R);
        line("法定労働時間:%d分", L);
        line("通常労働時間:%d分", normal);
        int over = std::max(0, A - R);
        line("総残業時間:%d分", over);
        int diff = L - R;
        if (over < 1 || diff < 1) {
            memo.push_back("法定労働時間と所定労働時間の差がない");
        } else {
            line("法定労働時間と所定労働時間の差:%d分", diff);
            if (diff < over) {
                inLegal = diff;
                over -= diff;
            } else {
                inLegal = over;
                over = 0;
            }
            line("法定内残業時間:%d分", inLegal);
        }
        // 11: a scheduled holiday has no scheduled work; its statutory-day minutes are in-legal overtime.
        // Minutes beyond the statutory day (scheduled minutes longer than the statutory day) stay overtime.
        if (BusinessKind == bkScheduledHoliday) {
            int inStatutoryDay = std::min(L, normal + inLegal);
            over += normal + inLegal - inStatutoryDay;
            inLegal = inStatutoryDay;
            normal = 0;
        }
        overDay = over;
        line("法定外残業時間時間:%d分", overDay);
        line("今週の総労働時間:%d分", W);
        int inDay = normal + inLegal;
        line("法定内労働時間:%d分", inDay);

        // 14: the week limit. The minutes beyond the week's room are the latest statutory-day minutes of the
        // day, so they leave in-legal overtime first and then scheduled work (on a scheduled holiday all of them
        // are in-legal overtime). A negative excess (possible only when the scheduled day is longer than the
        // statutory day, or when breaks outside the span leave less than nothing) is no excess, and minutes
        // below zero stay where they are, so the categories always add up to the active minutes.
        if (s.LegalMinutesPerWeek() < inDay + W) {
            memo.push_back("週40時間を超えている");
            int d = std::min(inDay, L);
            int k = std::max(0, s.LegalMinutesPerWeek() - W);
            overWeek = std::max(0, d - k);
            line("週40時間超:%d分", overWeek);
            TakeMinutes(overWeek, {&inLegal, &normal});
        }

        // 15-16: the month limit is a surcharge on the day's and week's overtime.
        line("今月の総時間外労働時間:%d分", M);
        int J = overDay + overWeek;
        line("今回の時間外労働分:%d分", J);
        const int monthLimit = s.LegalOverMinutesPerMonth();
        auto monthExcess = [&](int j) { return monthLimit < j + M ? std::min(j, j + M - monthLimit) : 0; };
        if (monthLimit < J + M) {
            memo.push_back("残業が月60時間を超えている");
            overMonth = monthExcess(J);
            line("月60時間超:%d分", overMonth);
        }

        // 17-18: the part of the span on a neighbouring statutory holiday is holiday work. A portion is the part
        // of the span that lies on that day.
        int previousPortion = 0, nextPortion = 0;
        const TDateTime startDay = WorkTime.StartTime.DateOnly();
        if (startDay < D) {
            memo.push_back("開始時刻が日付より前");
            if (NeighbourKind(startDay) == bkLegalHoliday) {
                TTimeRange P(trkWork, WorkTime.StartTime, std::min(startDay.AddDays(1), WorkTime.EndTime));
                memo.push_back("前日の期間:" + RangeText(P, "MM-dd HH:nn", " ～ "));
                int b = BreaksInside(P);
                line("前日期間内の休憩:%d分", b);
                previousPortion = std::max(0, P.Minutes() - b);
                TTimeRange Q(trkWork, startDay.AddMinutes(s.MidnightStart.GetAsMinutes()), startDay.AddDays(1));
                P.Overlap(Q);
                if (P.Minutes() >= 1) {
                    memo.push_back("前日の法定休日期間で深夜が含まれる:" + RangeText(P, "MM-dd HH:nn", " ～ "));
                    int b2 = BreaksInside(P);
                    line("前日期間深夜内の休憩:%d分", b2);
                    holidayMidnight = std::max(0, P.Minutes() - b2);
                }
            }
        }
        const TDateTime endDay = WorkTime.EndTime.DateOnly();
        if (endDay > D) {
            memo.push_back("終了時刻が日付より後");
            if (NeighbourKind(endDay) == bkLegalHoliday) {
                TTimeRange P(trkWork, std::max(endDay, WorkTime.StartTime), WorkTime.EndTime);
                memo.push_back("翌日の期間:" + RangeText(P, "MM-dd HH:nn", " ～ "));
                int b = BreaksInside(P);
                line("翌日期間内の休憩:%d分", b);
                nextPortion = std::max(0, P.Minutes() - b);
                TTimeRange Q(trkWork, P.StartTime, endDay.AddMinutes(s.MidnightEnd.GetAsMinutes()));
                P.Overlap(Q);
                if (P.Minutes() >= 1) {
                    memo.push_back("翌日の法定休日期間で深夜が含まれる:" + RangeText(P, "MM-dd HH:nn", " ～ "));
                    int b2 = BreaksInside(P);
                    line("翌日期間深夜早朝内の休憩:%d分", b2);
                    holidayMidnight += std::max(0, P.Minutes() - b2);
                }
            }
        }
        // No minute is paid twice at a full rate: the holiday portions leave the day's categories by time of
        // day. In a day the categories run normal, in-legal, week overtime, day overtime; the previous-day
        // portion is the earliest part of the span and the next-day portion the latest.
        legalHoliday = TakeMinutes(previousPortion, {&normal, &inLegal, &overWeek, &overDay});
        legalHoliday += TakeMinutes(nextPortion, {&overDay, &overWeek, &inLegal, &normal});
        if (legalHoliday > 0) overMonth = monthExcess(overDay + overWeek);

        // 19: late night; the part on a neighbouring statutory holiday is holiday late night.
        int total = lateNightTotal();
        line("%s=%d分", "深夜早朝合計", total);
        line("%s=%d分", "深夜早朝休憩", bm);
        midnight = total - bm;
        line("%s=%d分", "深夜早朝", midnight);
        if (holidayMidnight > 0) {
            midnight = std::max(0, midnight - holidayMidnight);
            line("前日期間内に休日深夜帯が含まれる:%d分", holidayMidnight);
        }
    }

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
