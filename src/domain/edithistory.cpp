/*
 * Turns time cards, salaries and calendar days into labelled text fields, and compares two such
 * lists to build the old and new text of a history row. HistoryCardOf and HistorySalaryOf copy the
 * values the history keeps. TimeCardFields, SalaryFields and CalendarDayFields format those values
 * in a fixed order. DescribeChange then compares before and after by position, so both lists must
 * come from the same formatter for their labels to line up. Kind and origin codes map to Japanese
 * labels, and an unknown code gives empty text.
 */
#include "domain/edithistory.h"

#include <cstdlib>

#include <fmt/format.h>

#include "domain/numfmt.h"
#include "domain/records.h"
#include "domain/salary.h"
#include "domain/timecard.h"

std::string HistoryKindText(int kind) {
    switch (kind) {
    case hkTimeCard:
        return "勤怠";
    case hkSalary:
        return "給与";
    case hkCalendarDay:
        return "カレンダー";
    default:
        return "";
    }
}

std::string EditOriginText(int origin) {
    switch (origin) {
    case eoEntered:
        return "入力";
    case eoImported:
        return "取込";
    case eoRecalculated:
        return "再計算";
    case eoRestored:
        return "復元";
    default:
        return "";
    }
}

namespace {

// Signed hours and two-digit minutes. The absolute value keeps the minute part positive: -75 gives
// "-1:15".
std::string Duration(int minutes) {
    return fmt::format("{}{}:{:02}", minutes < 0 ? "-" : "", std::abs(minutes) / 60, std::abs(minutes) % 60);
}

// Shows only the clock when the time falls on the card's day. A shift ending past midnight also
// shows month and day: a card of 3/5 ending at 1:30 the next day reads "3/6 1:30".
std::string ClockOf(TDateTime t, TDateTime day) {
    return t.DateOnly() == day.DateOnly() ? FormatDateTime("H:nn", t) : FormatDateTime("M/d H:nn", t);
}

// A status with no text of its own reads 編集中.
std::string StatusText(int status) {
    const std::string text = DataStatusText(status);
    return text.empty() ? "編集中" : text;
}

} // namespace

THistoryCard HistoryCardOf(const TTimeCard& c) {
    THistoryCard h;
    h.Date = c.Date.DateOnly();
    h.BusinessKind = c.BusinessKind;
    h.DayRate = c.DayRate;
    h.Start = c.WorkTime.StartTime;
    h.End = c.WorkTime.EndTime;
    h.BreakMinutes = c.BreakMinutes();
    h.ActiveMinutes = c.ActiveMinutes();
    // Overtime kept in the history is the sum of the daily and weekly overtime details.
    h.OverMinutes = c.GetWorkDetail(wtkOverDay) + c.GetWorkDetail(wtkOverWeek);
    h.LateComingMinutes = c.LateComingMinutes;
    h.LeaveEarlyMinutes = c.LeaveEarlyMinutes;
    h.Status = c.Status;
    h.Deleted = c.Deleted;
    return h;
}

THistoryFields TimeCardFields(const THistoryCard& c) {
    // A day rate below 1, such as 0.5, marks the kind as a half day.
    THistoryFields f{{"種別", BusinessKindText(c.BusinessKind) + (c.DayRate < 1 ? "(半日)" : "")}};
    // A card without a span (End not after Start) still gets its three clock labels, with empty
    // values, so its positions line up with a card that has times.
    if (c.End > c.Start) {
        f.emplace_back("始業", ClockOf(c.Start, c.Date));
        f.emplace_back("終業", ClockOf(c.End, c.Date));
        f.emplace_back("休憩", Duration(c.BreakMinutes));
    } else {
        f.emplace_back("始業", "");
        f.emplace_back("終業", "");
        f.emplace_back("休憩", "");
    }
    f.emplace_back("労働", Duration(c.ActiveMinutes));
    f.emplace_back("時間外", Duration(c.OverMinutes));
    f.emplace_back("遅刻", Duration(c.LateComingMinutes));
    f.emplace_back("早退", Duration(c.LeaveEarlyMinutes));
    f.emplace_back("状態", StatusText(c.Status));
    f.emplace_back("削除", c.Deleted ? "あり" : "");
    return f;
}

THistorySalary HistorySalaryOf(const TSalary& s) {
    THistorySalary h;
    h.Status = s.Status;
    h.BaseSalary = s.BaseSalary.Price;
    h.TotalSupply = s.TotalSupply.Price;
    h.TotalDeduction = s.TotalDeduction.Price;
    h.IncomeTax = s.IncomeTax.Price;
    h.TotalPayment = s.TotalPayment.Price;
    h.Deleted = s.Deleted;
    return h;
}

THistoryFields SalaryFields(const THistorySalary& s) {
    const auto yen = [](double v) { return FormatFloat(",0円", v); };
    return {{"状態", StatusText(s.Status)},        {"基本給", yen(s.BaseSalary)}, {"支給合計", yen(s.TotalSupply)},
            {"所得税", yen(s.IncomeTax)},           {"控除合計", yen(s.TotalDeduction)},
            {"差引支給額", yen(s.TotalPayment)},    {"削除", s.Deleted ? "あり" : ""}};
}

THistoryFields CalendarDayFields(int businessKind, const std::string& name, int regularMinutes, bool deleted) {
    return {{"種別", BusinessKindText(businessKind)},
            {"名称", name},
            {"所定", Duration(regularMinutes)},
            {"削除", deleted ? "あり" : ""}};
}

TFieldChange DescribeChange(const THistoryFields* before, const THistoryFields& after) {
    TFieldChange change;
    const auto add = [](std::string& text, const std::pair<std::string, std::string>& field) {
        if (field.second.empty()) return;
        text += (text.empty() ? "" : "、") + field.first + " " + field.second;
    };
    // Walks the after list only. A field beyond the end of before counts as changed, and a field
    // present only in before is never reported.
    for (size_t i = 0; i < after.size(); ++i) {
        // An unchanged label and value pair adds nothing.
        if (before && i < before->size() && (*before)[i] == after[i]) continue;
        change.Changed = true;
        if (before && i < before->size()) {
            // A value that became empty reads "なし".
            auto old = (*before)[i];
            auto now = after[i];
            // Empty values are shown as なし on both sides so that a cleared or newly filled value
            // still appears, since add skips empty values.
            if (old.second.empty()) old.second = "なし";
            if (now.second.empty()) now.second = "なし";
            add(change.Old, old);
            add(change.New, now);
        } else {
            // For a new record add skips empty values, so only the fields that have a value are
            // listed.
            add(change.New, after[i]);
        }
    }
    return change;
}
