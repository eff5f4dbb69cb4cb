#pragma once
// Social insurance (社会保険): the standard monthly remuneration grades of health and pension insurance, the
// premium rates by date (the national association's rates by prefecture, nursing care, the child-support levy
// and welfare pension), the employer's insurer and collection rule, the employee's grade history, and the
// monthly premiums withheld from pay.
//
// Months are written as year × 100 + month (202604 is April 2026). A premium month is the month the premium is
// due for; the collection rule decides which premium month a salary month withholds.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "domain/datetime.h"

constexpr int PrefectureCount = 47;
// "北海道" … "沖縄県" for 1 … 47; empty for another number.
std::string PrefectureName(int prefecture);

// Months as year × 100 + month.
inline int YearMonth(int year, int month) {
    return year * 100 + month;
}
int AddMonths(int yearMonth, int months);
int YearMonthOf(TDateTime day);
// "令和8年4月"
std::string YearMonthText(int yearMonth);
// "2026/04"
std::string YearMonthSlashText(int yearMonth);
// "2026/04", "2026/4", "2026-4", "2026年4月" or "202604"; 0 when the text is none of them.
int YearMonthOfText(const std::string& text);

// ---- grades ----
struct TRemunerationGrade {
    int Grade;    // 1 …
    int Standard; // the standard monthly remuneration
    int Lower;    // the lowest monthly remuneration of the grade (included)
};
// The 50 grades of health insurance, 58,000 to 1,390,000.
const std::vector<TRemunerationGrade>& HealthGrades();
// The grades of welfare pension in force in the premium month: 88,000 to 650,000, gaining 680,000 from
// September 2027, 710,000 from September 2028 and 750,000 from September 2029.
std::vector<TRemunerationGrade> PensionGrades(int premiumMonth);
// The grade whose remuneration range holds the amount (the lowest for less than its range).
TRemunerationGrade HealthGradeOf(int64_t remuneration);
TRemunerationGrade PensionGradeOf(int64_t remuneration, int premiumMonth);
// The grade of a standard amount, or nullopt when it is not one of the table's.
std::optional<TRemunerationGrade> FindGrade(const std::vector<TRemunerationGrade>& grades, int standard);

// ---- rates ----
// Rates in percent (9.85 is 9.85 %), each the whole premium shared by employer and employee, in force from a
// premium month until the next row.
struct TInsuranceRates {
    int FromMonth = 0;
    double Health = 0;
    double Care = 0;
    double Levy = 0; // 子ども・子育て支援金
    double Pension = 0;
    bool operator==(const TInsuranceRates&) const = default;
};

// An edition of the national association's rates, shipped with the program.
struct TAssociationEdition {
    int FromMonth;
    std::string Name; // "令和8年度"
    std::array<double, PrefectureCount> Health;
    double Care;
    double Levy;
    double Pension;
    TInsuranceRates RatesOf(int prefecture) const;
};
// Oldest first.
const std::vector<TAssociationEdition>& AssociationEditions();
// The association's rows for the prefecture (1 … 47), oldest first; empty for another number.
std::vector<TInsuranceRates> AssociationRates(int prefecture);

enum TInsurerKind { ikAssociation = 0, ikSociety = 1 };
enum TPremiumCollection { pcNextMonth = 0, pcSameMonth = 1 };
std::string InsurerKindText(int kind);
std::string PremiumCollectionText(int collection);

// The company's insurer and when premiums are withheld. A rule set's own rows stand for the association's
// shipped rows while they are empty.
struct TSocialInsuranceSetting {
    TInsurerKind Insurer = ikAssociation;
    int Prefecture = 0; // 1 … 47; 0 not chosen
    TPremiumCollection Collection = pcNextMonth;
    std::vector<TInsuranceRates> Rates; // own rows, oldest first

    // The rows premiums are computed with: the own rows, or the association's of the prefecture.
    std::vector<TInsuranceRates> EffectiveRates() const;
    // The row in force in the premium month, or nullopt (no insurer chosen, or a month before the first row).
    std::optional<TInsuranceRates> RatesOn(int premiumMonth) const;
    // The premium month a salary of that month withholds.
    int PremiumMonthOf(int salaryYear, int salaryMonth) const;
    // Checks the own rows: months valid and rising, rates from 0 to 100; the message of the first fault or "".
    std::string CheckRates() const;
    bool operator==(const TSocialInsuranceSetting&) const = default;
};

// ---- the employee ----
enum TGradeReason { grAcquisition = 0, grRegular = 1, grOccasional = 2, grManual = 3 };
// "資格取得時決定", "定時決定", "随時改定", "手入力"
std::string GradeReasonText(int reason);

// A standard monthly remuneration in force from a premium month.
struct TInsuranceGrade {
    int FromMonth = 0;
    int Health = 0;  // 0: none
    int Pension = 0; // 0: none
    TGradeReason Reason = grManual;
    bool operator==(const TInsuranceGrade&) const = default;
};

struct TEmployeeInsurance {
    TDateTime BirthDate; // day number 0 or less: not entered
    bool HealthInsured = true;
    bool PensionInsured = true;
    std::vector<TInsuranceGrade> Grades; // by FromMonth, oldest first

    bool HasBirthDate() const { return BirthDate.DayNumber() > 0; }
    // The grade row in force in the premium month, or nullptr.
    const TInsuranceGrade* GradeOn(int premiumMonth) const;
    // Adds the row, replacing one of the same month, and keeps the rows in order.
    void SetGrade(const TInsuranceGrade& grade);
    bool operator==(const TEmployeeInsurance&) const = default;
};

// ---- premiums ----
enum TPremiumLine { plHealth = 0, plCare = 1, plPension = 2, plLevy = 3 };
constexpr int PremiumLineCount = 4;
// The names of the deduction lines the premiums fill: "健康保険料", "介護保険料", "厚生年金保険料",
// "子ども・子育て支援金".
const std::array<std::string, PremiumLineCount>& PremiumLineNames();

// The employee's share of a premium: remuneration × rate ÷ 2, a fraction of 0.50 or less dropped and more
// than 0.50 made a whole yen.
int64_t EmployeeShare(int64_t standard, double ratePercent);

// Whether premiums are due in the premium month by the dates of joining and leaving (the last day of
// employment; day number 0 or less for none): from the month of joining up to the month before the one that
// holds the day after the last day, or the month of joining when both fall in it.
bool InsuredInMonth(TDateTime enterDate, TDateTime leaveDate, int premiumMonth);
// The month in which a person born on the day reaches the age: the day before the birthday counts.
int MonthReachingAge(TDateTime birthDate, int age);
// The month of the birthday of that age (the day of 後期高齢者医療).
int MonthOfBirthday(TDateTime birthDate, int age);

struct TSocialInsurancePremiums {
    bool Computed = false; // false: no insurer, rates or grade; the typed lines stay
    int PremiumMonth = 0;
    std::vector<int> PremiumMonths; // the months withheld: the premium month, and at leaving the months up to it
    std::array<int64_t, PremiumLineCount> Employee{}; // the employee's shares, by TPremiumLine
    std::array<std::string, PremiumLineCount> Memo;
    double Employer = 0; // the employer's share of all four: whole premiums less the employee's, fractions kept
    int HealthStandard = 0;
    int PensionStandard = 0;
    std::string Reason; // why nothing was computed
};

// The premiums of the employee for the salary of the month, whose pay period runs from periodStart to periodEnd.
// The pay of the period that holds the last day of employment is the last: under next-month collection it also
// withholds the premiums of the months after its premium month up to the month of leaving (the previous month's
// and that month's, when leaving on a month's last day). A pay period that begins after the last day withholds
// none.
TSocialInsurancePremiums CalcSocialInsurance(const TSocialInsuranceSetting& setting,
                                             const TEmployeeInsurance& insurance, TDateTime enterDate,
                                             TDateTime leaveDate, int salaryYear, int salaryMonth,
                                             TDateTime periodStart, TDateTime periodEnd);

// ---- determining the grade ----
// One month of pay for the determination: the pay and the days it was paid for.
struct TRemunerationMonth {
    int YearMonth = 0;
    int64_t Pay = 0;
    int BaseDays = 0;
};
// The days a month needs to count: 17, or 11 for short-time workers.
int RequiredBaseDays(bool shortTime);
// The average of the months with enough base days (fraction dropped), or nullopt when none counts.
std::optional<int64_t> AverageRemuneration(const std::vector<TRemunerationMonth>& months, bool shortTime);
// 随時改定: the grade of the average of the three months from a change of fixed pay differs from the current by
// two grades or more (the three months each with enough base days).
bool IsOccasionalRevision(int currentHealthStandard, const std::vector<TRemunerationMonth>& threeMonths,
                          bool shortTime);
// The grade row a remuneration gives from a premium month.
TInsuranceGrade GradeForRemuneration(int64_t remuneration, int fromMonth, TGradeReason reason);

// One month of an employee's pay as the determination reads it: the pay, the days paid for, and the fixed pay
// of that month (base, daily or hourly pay, and the fixed allowances) by which a change is noticed.
struct TPaidMonth {
    int EmployeeID = 0;
    int YearMonth = 0;
    int64_t Pay = 0;
    int BaseDays = 0;
    int64_t FixedPay = 0;
};

// 定時決定 for one employee: April, May and June of the year, their average and the grades from September.
struct TRegularDetermination {
    std::vector<TRemunerationMonth> Months; // April to June; a month without pay has 0 days
    std::optional<int64_t> Average;         // none: no month counts
    int CurrentHealth = 0;                  // the grade in force in June (0: none)
    int CurrentPension = 0;
    TInsuranceGrade Proposed;               // from September, 定時決定 (zero amounts without an average)
};
TRegularDetermination DetermineRegular(const TEmployeeInsurance& insurance, const std::vector<TPaidMonth>& months,
                                       int year, bool shortTime);

// 随時改定: the latest change of fixed pay whose three months (the change month first, each with enough base days)
// average two grades or more away from the grade then in force, in the direction of the change, with the grade proposed from the fourth month; nullopt when there is none or
// the history already holds a grade from that month on.
struct TRevisionCandidate {
    int ChangeMonth = 0;
    int64_t Average = 0;
    int CurrentHealth = 0;
    TInsuranceGrade Proposed;
};
std::optional<TRevisionCandidate> FindOccasionalRevision(const TEmployeeInsurance& insurance,
                                                         const std::vector<TPaidMonth>& months, bool shortTime);
