#pragma once
// The company's rule set: weeks and pay periods, statutory limits, the late-night window, pay rates,
// deduction factors, employment insurance, resident tax and the two income tax tables.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "domain/driverlimits.h"
#include "domain/exact.h"
#include "domain/records.h"
#include "domain/timerange.h"

enum TWorkTimeKind : int {
    wtkNormal = 0,
    wtkOverInLegal = 1,
    wtkOverDay = 2,
    wtkOverWeek = 3,
    wtkOverMonth = 4,
    wtkLegalHoliday = 5,
    wtkMidnight = 6,
    wtkHolidayMidnight = 7,
};
constexpr int WorkTimeKindCount = 8;
// The categories that get a premium line of their own on the salary.
using TOverTimeKind = TWorkTimeKind;
constexpr TOverTimeKind OverTimeKindFirst = wtkOverInLegal;
constexpr TOverTimeKind OverTimeKindLast = wtkHolidayMidnight;

enum TCalcTableKind { ctkIncomeTaxDeduction = 0, ctkIncomeTax = 1 };
enum TIncomeTaxCalcType { ctFixed = 0, ctRate = 1 };
// The employee's employment insurance deducted from pay: by law a fraction of 0.50 yen or less is dropped and a
// larger one makes a whole yen; a company may by custom drop every fraction instead.
enum TInsuranceRounding { irHalfDown = 0, irTruncate = 1 };

struct TIntRange {
    int MinValue = 0;
    int MaxValue = 0; // 0: no upper bound
    bool IncludeMin = true;
    bool IncludeMax = true;

    TIntRange() = default;
    TIntRange(int minValue, int maxValue) : MinValue(minValue), MaxValue(maxValue) {}
    TIntRange(int minValue, int maxValue, bool includeMin, bool includeMax)
        : MinValue(minValue), MaxValue(maxValue), IncludeMin(includeMin), IncludeMax(includeMax) {}

    bool InRange(int64_t v) const {
        return (v > MinValue || (IncludeMin && v == MinValue)) &&
               (MaxValue == 0 || v < MaxValue || (IncludeMax && v == MaxValue));
    }
    bool operator==(const TIntRange&) const = default;
    // Keys are ordered by their lower bound, then by the other fields.
    bool operator<(const TIntRange& o) const {
        if (MinValue != o.MinValue) return MinValue < o.MinValue;
        if (MaxValue != o.MaxValue) return MaxValue < o.MaxValue;
        if (IncludeMin != o.IncludeMin) return IncludeMin < o.IncludeMin;
        return IncludeMax < o.IncludeMax;
    }
};

// One row of a calculation table: a fixed amount, or amount × rate + add value.
class TIncomeTaxCalc {
public:
    TIncomeTaxCalcType CalcType = ctFixed;
    double Rate = 0;
    int AddValue = 0;

    TIncomeTaxCalc() = default;
    TIncomeTaxCalc(TIncomeTaxCalcType type, double rate, int addValue)
        : CalcType(type), Rate(rate), AddValue(addValue) {}

    // No rounding here.
    double Calc(double amount) const { return CalcExact(TExact::FromDouble(amount)).ToDouble(); }
    TExact CalcExact(const TExact& amount) const;
    // The formula as the settings editor shows it: "(B) × 10.210 ％ － 8,296 円".
    std::string GetCalcCaption(const std::string& parameterText, const std::string& rateFormat) const;
    bool operator==(const TIncomeTaxCalc& o) const {
        return CalcType == o.CalcType && Rate == o.Rate && AddValue == o.AddValue;
    }
};

using TCalcTable = std::map<TIntRange, TIncomeTaxCalc>;

// One row of a table as written down: [min, max (0: open)], a fixed amount or rate × amount + add value.
struct TCalcRowSpec {
    int Min;
    int Max;
    TIncomeTaxCalcType Type;
    double Rate;
    int Add;
};

// Empties the table and fills it with the rows, each range with both bounds included.
void FillCalcTable(TCalcTable& table, const std::vector<TCalcRowSpec>& rows);
// The default rows of a kind of table (none for another kind).
const std::vector<TCalcRowSpec>& DefaultCalcRows(TCalcTableKind kind);
// Empties the table and fills it with the default rows of its kind; another kind leaves it untouched.
void BuildDefaultCalcTable(TCalcTableKind kind, TCalcTable& table);
// Checks that ranges with both bounds included, in the order given, tile every amount from 0 up: the first
// starts at 0, each next one the amount after the previous upper bound, none reversed or repeated, and only
// the last is open (upper bound 0). Returns the message of the first fault (rows counted from 1), or an
// empty text.
std::string CheckCalcTableRanges(const std::vector<TIntRange>& ranges);
// The first row whose range contains the amount, or nullptr.
const TIncomeTaxCalc* FindCalcRow(const TCalcTable& table, int64_t amount);
bool IsSameTable(const TCalcTable& mine, const TCalcTable& other);

struct TPeriod {
    TDateTime Start; // first day
    TDateTime End;   // last day (a date)
};

// A closing day in force before a change of the closing day: it cut the periods up to the day before From.
// The first period under the next closing day begins on From (the day after the last period cut by this one)
// and ends on that month's new closing day, so confirmed periods keep their days and no day is left out.
struct TClosingDayChange {
    TDateTime From;
    int ClosingDay = 31;
    bool operator==(const TClosingDayChange&) const = default;
};

class TCalcSetting : public TBaseObject {
public:
    TDateTime StartDate;
    TDateTime EndDate = MaxDateTime();
    int StartOfWeek = 1;
    int LegalHoliday = 1;
    int BeginningOfPeriod = 1;
    int ClosingDay = 31;
    int RegularMinutes = 480;
    bool AdjustSalaryMonth = false;
    bool EnabledLegalOverMinutesPerMonth = false;
    THMTime MidnightStart{22, 0};
    THMTime MidnightEndFromYesterday{29, 0};
    THMTime MidnightEnd{5, 0};
    bool IncludeHolidayToOverMinimum = false;
    double AbsenceRate = 1.0;
    double LateComingRate = 1.0;
    double LeaveEarlyRate = 1.0;
    int ResidentTaxAdjustMonth = 6;
    double EmploymentInsuranceRate = 0.003;
    // How the employee's employment insurance drops its fraction of a yen when deducted from pay.
    TInsuranceRounding EmploymentInsuranceRounding = irHalfDown;
    TCalcTable IncomeTaxDeductionTable;
    TCalcTable IncomeTaxTable;
    int BaseDeduction = 40000;
    int SpouseDeduction = 31667;
    int DependentDeduction = 31667;
    TSocialInsuranceSetting SocialInsurance;
    // The drivers' working-hours standard: its figures, and whether the company has the labour-management
    // agreement that widens the month's and year's restraint.
    TDriverLimits DriverLimits;
    bool DriverAgreement = false;
    // The closing days before the current one, oldest first (From ascending); empty when it never changed.
    std::vector<TClosingDayChange> EarlierClosingDays;

    TCalcSetting();

    // The statutory minutes per day, per week and the monthly overtime limit.
    int LegalMinutesPerDay() const { return FLegalMinutes[0]; }
    int LegalMinutesPerWeek() const { return FLegalMinutes[1]; }
    int LegalOverMinutesPerMonth() const { return FLegalMinutes[2]; }
    void SetLegalMinutesPerDay(int v) { FLegalMinutes[0] = v; }
    void SetLegalMinutesPerWeek(int v) { FLegalMinutes[1] = v; }
    void SetLegalOverMinutesPerMonth(int v) { FLegalMinutes[2] = v; }
    // Index 2 the day, 3 the week, 4 the month; other indexes read 0 and write nothing.
    int GetByIndex(int index) const;
    void SetByIndex(int index, int value);

    // The stored rate, except that the month premium pays 0 while it is disabled.
    double GetPayRate(TWorkTimeKind kind) const;
    TExact GetPayRateExact(TWorkTimeKind kind) const { return TExact::FromDouble(GetPayRate(kind)); }
    // A negative rate is refused.
    bool SetPayRate(TWorkTimeKind kind, double rate);
    double StoredPayRate(TWorkTimeKind kind) const { return FPayRates[size_t(kind)]; }

    std::string GetWorkTimeKindString(int kind) const;

    bool IsSame(const TCalcSetting& other) const;
    bool IsSameLegal(const TCalcSetting& other) const;
    // The rules that cut weeks, pay periods, salary months and business years and the scheduled day: week
    // start, statutory holiday weekday, first month of the business year, closing day, salary month
    // adjustment and scheduled minutes. Screens built on them start again when one changes.
    bool IsSameBaseRules(const TCalcSetting& other) const;
    bool IsSameTables(const TCalcSetting& other) const;

    // Income tax by the table method.
    int GetIncomeTaxDeduction1(int64_t amount) const;
    int GetIncomeTaxDeduction2(bool hasSpouse, int dependents) const;
    int GetIncomeTaxFromDeducted(int64_t amount) const;
    int GetIncomeTax(int64_t amount, bool hasSpouse, int dependents) const;

    // Pay periods: a closing day of 1 to 30 closes the period on that day (clipped to the month's length);
    // any other value closes at the end of the calendar month. The periods tile the calendar.
    bool HasClosingDay() const { return ClosingDay >= 1 && ClosingDay <= 30; }
    // The pay period of salary month (year, month): the day after the previous closing day to the closing day.
    TPeriod PeriodOfMonth(int year, int month) const;
    // The pay period that contains the date.
    TPeriod PeriodOf(TDateTime date) const;
    // The closing day that cuts the period of attendance month (year, month): an earlier one or the current.
    int ClosingDayOfMonth(int year, int month) const;

    void Assign(const TBaseObject& source) override;
    std::string ClassName() const override { return "TCalcSetting"; }

private:
    std::array<int, 3> FLegalMinutes{480, 2400, 3600};
    std::array<double, WorkTimeKindCount> FPayRates{1.0, 1.0, 1.25, 1.25, 0.25, 1.35, 0.25, 0.25};
};

// The built-in rule set (ID 0, "標準設定", every default). It never changes: the company's own rule set is
// loaded by the program and handed to the calculations; functions given none use these defaults.
const TCalcSetting& DefaultCalcSetting();
inline const TCalcSetting& SettingOr(const TCalcSetting* setting) {
    return setting ? *setting : DefaultCalcSetting();
}

// The change of the closing day from `current` to `changed` keeping every period up to lastClosedEnd (the last
// day of the last confirmed period; a zero date when nothing is confirmed) as it was: sets the earlier closing
// days of `changed` so that its first period after lastClosedEnd begins the day after. Without a confirmed
// period the new closing day applies to every period.
void CarryClosedPeriods(const TCalcSetting& current, TCalcSetting& changed, TDateTime lastClosedEnd);

// Pay period of a month: (start, end) and the closing day of the month, which is returned.
int GetMonthPeriod(int year, int month, TDateTime& start, TDateTime& end, int& day,
                   const TCalcSetting* setting = nullptr);
// The pay period that contains the date; returns the whole days between start and end.
int GetPeriodOf(TDateTime date, TDateTime& start, TDateTime& end, const TCalcSetting* setting = nullptr);
// The salary month of the period that contains the date; returns year × 100 + month.
int GetSalaryMonth(TDateTime date, int& year, int& month, const TCalcSetting* setting = nullptr);
// The business year of the date: its first day and the first day of its last month; returns the days between.
int GetBusinessYear(TDateTime date, TDateTime& start, TDateTime& lastMonth, const TCalcSetting* setting = nullptr);
