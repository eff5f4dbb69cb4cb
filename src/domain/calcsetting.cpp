/*
 * Holds the rules a pay calculation runs on: legal minute limits, pay rates per kind of working
 * time, tax tables, insurance rates, and the closing day that cuts attendance into monthly pay
 * periods. The comparisons nest, IsSame taking in IsSameLegal, which takes in IsSameTables, and
 * Assign copies the rule fields before the base part. The period functions combine the current
 * closing day with the history in EarlierClosingDays into one period per attendance month, so that
 * months closed under an earlier closing day keep their bounds after a change. The free Get
 * functions wrap these for callers that pass a setting pointer.
 */
#include "domain/calcsetting.h"

#include <algorithm>
#include <climits>

// Starts with ID 0 and a default name; both income tax tables are filled from their built-in
// defaults.
TCalcSetting::TCalcSetting() {
    ID = 0;
    Name = "標準設定";
    BuildDefaultCalcTable(ctkIncomeTaxDeduction, IncomeTaxDeductionTable);
    BuildDefaultCalcTable(ctkIncomeTax, IncomeTaxTable);
}

const TCalcSetting& DefaultCalcSetting() {
    // Built once, on the first call; C++ makes this initialisation thread-safe.
    static const TCalcSetting defaults;
    return defaults;
}

int TCalcSetting::GetByIndex(int index) const {
    // Only numbers 2 to 4 exist, stored at FLegalMinutes 0 to 2; any other number reads 0, and
    // SetByIndex ignores it.
    return index >= 2 && index <= 4 ? FLegalMinutes[size_t(index - 2)] : 0;
}

void TCalcSetting::SetByIndex(int index, int value) {
    if (index >= 2 && index <= 4) FLegalMinutes[size_t(index - 2)] = value;
}

double TCalcSetting::GetPayRate(TWorkTimeKind kind) const {
    if (kind < 0 || kind >= WorkTimeKindCount) return 0;
    // With the monthly limit switched off, the month-over rate reads 0 whatever is stored.
    if (kind == wtkOverMonth && !EnabledLegalOverMinutesPerMonth) return 0;
    return FPayRates[size_t(kind)];
}

bool TCalcSetting::SetPayRate(TWorkTimeKind kind, double rate) {
    // Negative rates and kinds out of range are refused and leave the rates as they were.
    if (rate < 0 || kind < 0 || kind >= WorkTimeKindCount) return false;
    FPayRates[size_t(kind)] = rate;
    return true;
}

std::string TCalcSetting::GetWorkTimeKindString(int kind) const {
    switch (kind) {
    case wtkNormal:
        return "所定労働";
    case wtkOverInLegal:
        return "法内残業";
    case wtkOverDay:
        return "時間外労働";
    case wtkOverWeek:
        // The week and month labels embed the current limits in hours, so they change with the
        // setting.
        return "週" + MinutesToHourText(LegalMinutesPerWeek(), false) + "時間超過";
    case wtkOverMonth:
        return "月" + MinutesToHourText(LegalOverMinutesPerMonth(), false) + "時間超過";
    case wtkLegalHoliday:
        return "休日労働";
    case wtkMidnight:
        return "深夜早朝";
    case wtkHolidayMidnight:
        return "休日深夜早朝";
    default:
        return "";
    }
}

// Assign also copies StartDate, EndDate and EmploymentInsuranceRounding, which this comparison
// leaves out.
bool TCalcSetting::IsSame(const TCalcSetting& o) const {
    return StartOfWeek == o.StartOfWeek && LegalHoliday == o.LegalHoliday && BeginningOfPeriod == o.BeginningOfPeriod &&
           ClosingDay == o.ClosingDay && EarlierClosingDays == o.EarlierClosingDays &&
           RegularMinutes == o.RegularMinutes && AdjustSalaryMonth == o.AdjustSalaryMonth &&
           EnabledLegalOverMinutesPerMonth == o.EnabledLegalOverMinutesPerMonth && AbsenceRate == o.AbsenceRate &&
           LateComingRate == o.LateComingRate && LeaveEarlyRate == o.LeaveEarlyRate &&
           EmploymentInsuranceRate == o.EmploymentInsuranceRate &&
           IncludeHolidayToOverMinimum == o.IncludeHolidayToOverMinimum && SocialInsurance == o.SocialInsurance &&
           DriverLimits == o.DriverLimits && DriverAgreement == o.DriverAgreement && IsSameLegal(o);
}

// Only the rules that decide periods, weeks and the salary month.
bool TCalcSetting::IsSameBaseRules(const TCalcSetting& o) const {
    return StartOfWeek == o.StartOfWeek && LegalHoliday == o.LegalHoliday && BeginningOfPeriod == o.BeginningOfPeriod &&
           ClosingDay == o.ClosingDay && EarlierClosingDays == o.EarlierClosingDays &&
           AdjustSalaryMonth == o.AdjustSalaryMonth && RegularMinutes == o.RegularMinutes;
}

bool TCalcSetting::IsSameLegal(const TCalcSetting& o) const {
    return FLegalMinutes == o.FLegalMinutes && MidnightStart == o.MidnightStart && MidnightEnd == o.MidnightEnd &&
           MidnightEndFromYesterday == o.MidnightEndFromYesterday &&
           ResidentTaxAdjustMonth == o.ResidentTaxAdjustMonth && BaseDeduction == o.BaseDeduction &&
           SpouseDeduction == o.SpouseDeduction && DependentDeduction == o.DependentDeduction &&
           FPayRates == o.FPayRates && IsSameTables(o);
}

bool TCalcSetting::IsSameTables(const TCalcSetting& o) const {
    return IsSameTable(IncomeTaxDeductionTable, o.IncomeTaxDeductionTable) &&
           IsSameTable(IncomeTaxTable, o.IncomeTaxTable);
}

void TCalcSetting::Assign(const TBaseObject& source) {
    auto* src = dynamic_cast<const TCalcSetting*>(&source);
    if (!src) AssignError(source);
    // Self-assignment returns here, before the base class's Assign as well.
    if (src == this) return;
    StartDate = src->StartDate;
    EndDate = src->EndDate;
    StartOfWeek = src->StartOfWeek;
    LegalHoliday = src->LegalHoliday;
    BeginningOfPeriod = src->BeginningOfPeriod;
    ClosingDay = src->ClosingDay;
    RegularMinutes = src->RegularMinutes;
    AdjustSalaryMonth = src->AdjustSalaryMonth;
    EnabledLegalOverMinutesPerMonth = src->EnabledLegalOverMinutesPerMonth;
    MidnightStart = src->MidnightStart;
    MidnightEndFromYesterday = src->MidnightEndFromYesterday;
    MidnightEnd = src->MidnightEnd;
    IncludeHolidayToOverMinimum = src->IncludeHolidayToOverMinimum;
    AbsenceRate = src->AbsenceRate;
    LateComingRate = src->LateComingRate;
    LeaveEarlyRate = src->LeaveEarlyRate;
    ResidentTaxAdjustMonth = src->ResidentTaxAdjustMonth;
    EmploymentInsuranceRate = src->EmploymentInsuranceRate;
    EmploymentInsuranceRounding = src->EmploymentInsuranceRounding;
    IncomeTaxDeductionTable = src->IncomeTaxDeductionTable;
    IncomeTaxTable = src->IncomeTaxTable;
    BaseDeduction = src->BaseDeduction;
    SpouseDeduction = src->SpouseDeduction;
    DependentDeduction = src->DependentDeduction;
    EarlierClosingDays = src->EarlierClosingDays;
    FLegalMinutes = src->FLegalMinutes;
    FPayRates = src->FPayRates;
    SocialInsurance = src->SocialInsurance;
    DriverLimits = src->DriverLimits;
    DriverAgreement = src->DriverAgreement;
    // The base part comes last, after the rule fields.
    TBaseObject::Assign(source);
}

// --- Pay periods, weeks and business years

namespace {
// Closing days 1 to 30 cut inside the month; anything else, such as 0 or 31, means the month's
// last day, and Normalized maps it to 31 so that such values compare equal.
bool IsClosing(int closingDay) { return closingDay >= 1 && closingDay <= 30; }
int Normalized(int closingDay) { return IsClosing(closingDay) ? closingDay : 31; }
// Counts months from year 0: index / 12 gives the year back and index % 12 + 1 the month.
int MonthIndex(int year, int month) { return year * 12 + month - 1; }
int MonthIndex(TDateTime date) { return MonthIndex(YearOf(date), MonthOf(date)); }

// The periods of one closing day tile the calendar: each closing day is clipped to its own month's length and
// the next period starts the day after it. With closing day 30, January's period is 31 December – 30 January
// and February's 31 January – 28 February, so no day belongs to two periods and none to no period.
TPeriod NaturalPeriodOfMonth(int closingDay, int year, int month) {
    // Month-end closing: the period is the calendar month itself.
    if (!IsClosing(closingDay)) return {EncodeDate(year, month, 1), EncodeDate(year, month, DaysInMonth(year, month))};
    TDateTime end = EncodeDate(year, month, std::min(closingDay, DaysInMonth(year, month)));
    int py = month == 1 ? year - 1 : year;
    int pm = month == 1 ? 12 : month - 1;
    TDateTime previousEnd = EncodeDate(py, pm, std::min(closingDay, DaysInMonth(py, pm)));
    return {previousEnd.AddDays(1), end};
}

// The attendance month (as a month index) whose period of the closing day contains the date.
int NaturalMonthIndexOf(int closingDay, TDateTime date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    const int index = MonthIndex(y, m);
    // A day after the clipped closing day belongs to the next month's period. With closing day 30,
    // 31 January gives February; in a 29-day February the 29th stays in February, because the clip
    // makes the limit 29.
    return IsClosing(closingDay) && d > std::min(closingDay, DaysInMonth(y, m)) ? index + 1 : index;
}

// The span of one closing day: it cuts the periods from the day From (none for the first) up to the day before
// the next change (none for the current closing day).
struct TClosingSpan {
    int ClosingDay;
    bool HasFrom;
    TDateTime From;
    // The attendance month whose period begins on From.
    int FirstMonth() const { return HasFrom ? MonthIndex(From.AddDays(-1)) + 1 : INT_MIN; }
};

// Each entry holds the closing day in force up to the day before its From. The first entry whose
// day before From falls in or after the month decides; past every entry, the current ClosingDay
// applies from the last From. With entries in ascending From order, this finds the span holding
// the month.
TClosingSpan SpanOfMonth(const TCalcSetting& s, int monthIndex) {
    const auto& changes = s.EarlierClosingDays;
    for (size_t i = 0; i < changes.size(); ++i)
        if (monthIndex <= MonthIndex(changes[i].From.AddDays(-1)))
            return {changes[i].ClosingDay, i > 0, i > 0 ? changes[i - 1].From : TDateTime()};
    return {s.ClosingDay, !changes.empty(), changes.empty() ? TDateTime() : changes.back().From};
}

TClosingSpan SpanOfDate(const TCalcSetting& s, TDateTime date) {
    const auto& changes = s.EarlierClosingDays;
    for (size_t i = 0; i < changes.size(); ++i)
        if (date < changes[i].From) return {changes[i].ClosingDay, i > 0, i > 0 ? changes[i - 1].From : TDateTime()};
    return {s.ClosingDay, !changes.empty(), changes.empty() ? TDateTime() : changes.back().From};
}

TPeriod PeriodOfMonthIndex(const TCalcSetting& s, int index) {
    const TClosingSpan span = SpanOfMonth(s, index);
    TPeriod p = NaturalPeriodOfMonth(span.ClosingDay, index / 12, index % 12 + 1);
    // Only the first month of a span starts at From; its end and all later months follow the
    // natural periods. Example: closing day 20 until a change to month end From 21 April gives
    // April 21 March – 20 April and May 21 April – 31 May.
    if (span.HasFrom && index == span.FirstMonth()) p.Start = span.From;
    return p;
}
} // namespace

TPeriod TCalcSetting::PeriodOfMonth(int year, int month) const {
    // With no history the natural periods apply directly.
    if (EarlierClosingDays.empty()) return NaturalPeriodOfMonth(ClosingDay, year, month);
    return PeriodOfMonthIndex(*this, MonthIndex(year, month));
}

TPeriod TCalcSetting::PeriodOf(TDateTime date) const {
    date = date.DateOnly();
    if (EarlierClosingDays.empty()) {
        const int index = NaturalMonthIndexOf(ClosingDay, date);
        return NaturalPeriodOfMonth(ClosingDay, index / 12, index % 12 + 1);
    }
    const TClosingSpan span = SpanOfDate(*this, date);
    // Example: in the change above, 25 April gives natural April under month-end closing; raising
    // it to the first month gives May, whose period 21 April – 31 May holds the date. Going from
    // month end to closing day 20 From 1 May makes May the shorter 1 – 20 May.
    int index = NaturalMonthIndexOf(span.ClosingDay, date);
    // The days from From to the first month's closing day belong to that (longer or shorter) first period.
    if (span.HasFrom) index = std::max(index, span.FirstMonth());
    return PeriodOfMonthIndex(*this, index);
}

int TCalcSetting::ClosingDayOfMonth(int year, int month) const {
    // The span's closing day as stored, not Normalized, so 0 and 31 come back unchanged.
    return SpanOfMonth(*this, MonthIndex(year, month)).ClosingDay;
}

void CarryClosedPeriods(const TCalcSetting& current, TCalcSetting& changed, TDateTime lastClosedEnd) {
    // The effective closing day stays the same, so the history is kept as it is and nothing new is
    // recorded.
    if (Normalized(current.ClosingDay) == Normalized(changed.ClosingDay)) {
        changed.EarlierClosingDays = current.EarlierClosingDays;
        return;
    }
    std::vector<TClosingDayChange> kept;
    // With no closed day (day number 0 or less) the history is dropped, and the new closing day
    // then applies to all months.
    if (lastClosedEnd.DayNumber() > 0) {
        // The changes before the last closed day stay; the span that holds it ends with it.
        const TDateTime closed = lastClosedEnd.DateOnly();
        int closingThen = current.ClosingDay;
        for (const TClosingDayChange& c : current.EarlierClosingDays) {
            if (c.From <= closed) {
                kept.push_back(c);
                continue;
            }
            // The first change after the closed day carries the closing day in force on that day;
            // it and every later change are dropped.
            closingThen = c.ClosingDay;
            break;
        }
        // Example: closing day 20, no history, last closed 20 April, changed to month end: kept
        // becomes one entry From 21 April with closing day 20, so months up to April keep their
        // periods. No entry is added when the closing day in force already matches the new one.
        if (Normalized(closingThen) != Normalized(changed.ClosingDay))
            kept.push_back({closed.AddDays(1), closingThen});
    }
    changed.EarlierClosingDays = std::move(kept);
}

int GetMonthPeriod(int year, int month, TDateTime& start, TDateTime& end, int& day, const TCalcSetting* setting) {
    const TCalcSetting& s = SettingOr(setting);
    TPeriod p = s.PeriodOfMonth(year, month);
    start = p.Start;
    end = p.End;
    // The end day both fills day and is returned; under month-end closing it is the month's
    // length.
    day = DayOf(p.End);
    return day;
}

int GetPeriodOf(TDateTime date, TDateTime& start, TDateTime& end, const TCalcSetting* setting) {
    TPeriod p = SettingOr(setting).PeriodOf(date);
    start = p.Start;
    end = p.End;
    return DaysBetween(start, end);
}

int GetSalaryMonth(TDateTime date, int& year, int& month, const TCalcSetting* setting) {
    const TCalcSetting& s = SettingOr(setting);
    // The salary month is the month in which the date's period ends, or one month later with
    // AdjustSalaryMonth: a period ending 20 April gives April, or May when shifted. The result
    // packs it as year * 100 + month.
    TDateTime end = s.PeriodOf(date).End;
    if (s.AdjustSalaryMonth) end = IncMonth(end, 1);
    year = YearOf(end);
    month = MonthOf(end);
    return year * 100 + month;
}

int GetBusinessYear(TDateTime date, TDateTime& start, TDateTime& lastMonth, const TCalcSetting* setting) {
    const TCalcSetting& s = SettingOr(setting);
    int y = YearOf(date), m = MonthOf(date);
    // Business years start on the 1st of BeginningOfPeriod, clamped to 1–12, and go by calendar
    // months, not pay periods. With April as the first month, a February date starts the year on 1
    // April of the previous year, and lastMonth is 1 March of the date's year.
    int first = std::clamp(s.BeginningOfPeriod, 1, 12);
    start = EncodeDate(m >= first ? y : y - 1, first, 1);
    lastMonth = IncMonth(start, 11);
    return DaysBetween(start, lastMonth);
}
