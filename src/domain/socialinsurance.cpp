/*
 * Computes the social insurance premiums withheld from a salary and proposes new remuneration
 * grades from pay history. A salary month becomes a premium month through
 * TSocialInsuranceSetting::PremiumMonthOf. RatesOn picks the rate row in force, from the setting's
 * own rows or the shipped association editions, and TEmployeeInsurance::GradeOn picks the grade
 * row. CalcSocialInsurance then passes each premium month to AddPremiumMonth, which adds the
 * employee shares, the employer's remainder and the memos. The health grade table and the editions
 * are built once into function statics, while pension grades are rebuilt from the health grades on
 * each call. DetermineRegular and FindOccasionalRevision read TPaidMonth rows and return proposed
 * grade rows through GradeForRemuneration without changing the insurance.
 */
#include "domain/socialinsurance.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <string_view>

#include <fmt/format.h>

#include "domain/numfmt.h"

namespace {

// Indexed by prefecture number minus 1; PrefectureName and AssociationRates check the range before
// any index is taken.
const char* const Prefectures[PrefectureCount] = {
    "北海道", "青森県", "岩手県", "宮城県",   "秋田県", "山形県", "福島県", "茨城県", "栃木県", "群馬県",
    "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県", "石川県", "福井県", "山梨県", "長野県",
    "岐阜県", "静岡県", "愛知県", "三重県",   "滋賀県", "京都府", "大阪府", "兵庫県", "奈良県", "和歌山県",
    "鳥取県", "島根県", "岡山県", "広島県",   "山口県", "徳島県", "香川県", "愛媛県", "高知県", "福岡県",
    "佐賀県", "長崎県", "熊本県", "大分県",   "宮崎県", "鹿児島県", "沖縄県"};

// A rate in thousandths of a percent, so that remuneration × rate is exact.
int64_t RateUnits(double ratePercent) {
    // Rounds to the nearest unit so binary error in the double cannot leak into the product: 9.91
    // % becomes 9910 units.
    return std::llround(ratePercent * 1000);
}
constexpr int64_t UnitsPerWhole = 100 * 1000; // 100 % in rate units

// remuneration × rate ÷ 2 with the rule of deductions from pay: a fraction over 0.50 makes a whole yen.
int64_t HalfShare(int64_t standard, int64_t rateUnits) {
    // The divisor is 200,000 because a rate unit is 1/100,000 and the employee pays half. Example:
    // 98,000 × 9910 = 971,180,000; ÷ 200,000 gives 4855 rest 180,000, and 360,000 > 200,000 makes
    // 4856. An exact half (rest × 2 == den) is dropped.
    const int64_t num = standard * rateUnits, den = 2 * UnitsPerWhole;
    const int64_t whole = num / den, rest = num % den;
    return rest * 2 > den ? whole + 1 : whole;
}

// The whole premium in yen, fractions kept.
double WholePremium(int64_t standard, int64_t rateUnits) {
    // Unrounded, so the employer's share can be taken as this less the employee's rounded half,
    // keeping the fractions.
    return double(standard * rateUnits) / double(UnitsPerWhole);
}

// Numbers the rows 1 to 50 in table order; GradeIn relies on the rows rising by Lower, and the
// first Lower of 0 puts any non-negative remuneration in at least grade 1.
std::vector<TRemunerationGrade> MakeHealthGrades() {
    // Standard amounts with the lower bound of their range.
    static const int rows[][2] = {
        {58000, 0},           {68000, 63000},       {78000, 73000},       {88000, 83000},       {98000, 93000},
        {104000, 101000},     {110000, 107000},     {118000, 114000},     {126000, 122000},     {134000, 130000},
        {142000, 138000},     {150000, 146000},     {160000, 155000},     {170000, 165000},     {180000, 175000},
        {190000, 185000},     {200000, 195000},     {220000, 210000},     {240000, 230000},     {260000, 250000},
        {280000, 270000},     {300000, 290000},     {320000, 310000},     {340000, 330000},     {360000, 350000},
        {380000, 370000},     {410000, 395000},     {440000, 425000},     {470000, 455000},     {500000, 485000},
        {530000, 515000},     {560000, 545000},     {590000, 575000},     {620000, 605000},     {650000, 635000},
        {680000, 665000},     {710000, 695000},     {750000, 730000},     {790000, 770000},     {830000, 810000},
        {880000, 855000},     {930000, 905000},     {980000, 955000},     {1030000, 1005000},   {1090000, 1055000},
        {1150000, 1115000},   {1210000, 1175000},   {1270000, 1235000},   {1330000, 1295000},   {1390000, 1355000},
    };
    std::vector<TRemunerationGrade> grades;
    for (const auto& r : rows)
        grades.push_back({int(grades.size()) + 1, r[0], r[1]});
    return grades;
}

// The highest pension grade by premium month.
int PensionCeiling(int premiumMonth) {
    // Checked from the newest month down, so the first match is the ceiling in force; any month
    // before 202709 gets 650,000.
    if (premiumMonth >= 202909) return 750000;
    if (premiumMonth >= 202809) return 710000;
    if (premiumMonth >= 202709) return 680000;
    return 650000;
}

// Keeps the last grade whose Lower is not above the amount. Example: 252,000 passes the 250,000
// bound but not 270,000, giving the 260,000 grade. An amount below every bound gets the first
// grade.
TRemunerationGrade GradeIn(const std::vector<TRemunerationGrade>& grades, int64_t remuneration) {
    TRemunerationGrade found = grades.front();
    for (const TRemunerationGrade& g : grades)
        if (remuneration >= g.Lower) found = g;
    return found;
}

std::string RateText(double ratePercent) {
    return FormatFloat("0.00#", ratePercent) + "%";
}

// The "N等級 " prefix appears only when the standard is found in the table, so an amount typed
// outside the table still gets its amount and rate.
std::string GradeMemo(const std::optional<TRemunerationGrade>& grade, int standard, double ratePercent) {
    std::string text = grade ? std::to_string(grade->Grade) + "等級 " : std::string();
    return text + FormatFloat(",0", standard) + "円 × " + RateText(ratePercent);
}

// Both arrays follow the order of Prefectures. The 202603 and 202604 editions share the health
// rates and differ only in the levy, which is 0 before April 2026.
std::vector<TAssociationEdition> MakeEditions() {
    const std::array<double, PrefectureCount> fy2025 = {
        10.31, 9.85,  9.62,  10.11, 10.01, 9.75,  9.62,  9.67,  9.82,  9.77,  9.76, 9.79,  9.91,  9.92,  9.55, 9.65,
        9.88,  9.94,  9.89,  9.69,  9.93,  9.80,  10.03, 9.99,  9.97,  10.03, 10.24, 10.16, 10.02, 10.19, 9.93, 9.94,
        10.17, 9.97,  10.36, 10.47, 10.21, 10.18, 10.13, 10.31, 10.78, 10.41, 10.12, 10.25, 10.09, 10.31, 9.44};
    const std::array<double, PrefectureCount> fy2026 = {
        10.28, 9.85, 9.51,  10.10, 10.01, 9.75,  9.50,  9.52,  9.82,  9.68,  9.67,  9.73,  9.85,  9.92,  9.21,  9.59,
        9.70,  9.71, 9.55,  9.63,  9.80,  9.61,  9.93,  9.77,  9.88,  9.89,  10.13, 10.12, 9.91,  10.06, 9.86,  9.94,
        10.05, 9.78, 10.15, 10.24, 10.02, 9.98,  10.05, 10.11, 10.55, 10.06, 10.08, 10.08, 9.77,  10.13, 9.44};
    // Health and nursing care change with the March premium; the child-support levy begins with April 2026's.
    return {
        {202503, "令和7年度", fy2025, 1.59, 0, 18.3},
        {202603, "令和8年度", fy2026, 1.62, 0, 18.3},
        {202604, "令和8年度(4月分〜)", fy2026, 1.62, 0.23, 18.3},
    };
}

} // namespace

std::string PrefectureName(int prefecture) {
    return prefecture >= 1 && prefecture <= PrefectureCount ? Prefectures[prefecture - 1] : std::string();
}

// Works in a zero-based count of months. Example: 202601 − 1 gives 2026 × 12 + 0 − 1 = 24311,
// which is 2025 remainder 11, so the result is 202512.
int AddMonths(int yearMonth, int months) {
    const int total = (yearMonth / 100) * 12 + (yearMonth % 100 - 1) + months;
    return (total / 12) * 100 + total % 12 + 1;
}

int YearMonthOf(TDateTime day) {
    return YearMonth(YearOf(day), MonthOf(day));
}

std::string YearMonthText(int yearMonth) {
    const int year = yearMonth / 100;
    // Every year from 2019 on is written in 令和, with 2019 as 元年; earlier years keep the western
    // year.
    if (year >= 2019) {
        const int era = year - 2018;
        return "令和" + (era == 1 ? std::string("元") : std::to_string(era)) + "年" + std::to_string(yearMonth % 100) +
               "月";
    }
    return std::to_string(year) + "年" + std::to_string(yearMonth % 100) + "月";
}

std::string YearMonthSlashText(int yearMonth) {
    return fmt::format("{}/{:02}", yearMonth / 100, yearMonth % 100);
}

// The year must be exactly four digits. Two more digits right after it form the compact form.
// Otherwise a separator is needed, then one or two month digits and an optional 月. "20269" fails
// because a single digit follows the year with no separator. Trailing text, a year before 1900 or
// a month outside 1 to 12 returns 0.
int YearMonthOfText(const std::string& text) {
    // "2026/9", "2026-09", "2026.9", "2026年9月" or "202609", spaces around the parts allowed.
    size_t i = 0;
    auto spaces = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    auto digits = [&](size_t most) {
        std::string d;
        while (i < text.size() && d.size() < most && std::isdigit(static_cast<unsigned char>(text[i])))
            d += text[i++];
        return d;
    };
    auto word = [&](std::string_view w) {
        if (text.compare(i, w.size(), w) != 0) return false;
        i += w.size();
        return true;
    };
    spaces();
    const std::string year = digits(4);
    if (year.size() != 4) return 0;
    std::string month = digits(2);
    if (month.size() != 2) {
        if (!month.empty()) return 0;
        spaces();
        if (!word("/") && !word("-") && !word(".") && !word("年")) return 0;
        spaces();
        month = digits(2);
        if (month.empty()) return 0;
        spaces();
        word("月");
    }
    spaces();
    if (i != text.size()) return 0;
    const int y = std::stoi(year), m = std::stoi(month);
    return y >= 1900 && m >= 1 && m <= 12 ? YearMonth(y, m) : 0;
}

const std::vector<TRemunerationGrade>& HealthGrades() {
    // Built on the first call only; the reference stays valid for the rest of the program.
    static const std::vector<TRemunerationGrade> grades = MakeHealthGrades();
    return grades;
}

// The first kept row's Lower is forced to 0, so remuneration below the 88,000 range still falls
// into pension grade 1. The list is rebuilt on every call.
std::vector<TRemunerationGrade> PensionGrades(int premiumMonth) {
    // The pension grades are the health grades from 88,000 up to the ceiling, numbered from 1.
    std::vector<TRemunerationGrade> grades;
    const int ceiling = PensionCeiling(premiumMonth);
    for (const TRemunerationGrade& g : HealthGrades())
        if (g.Standard >= 88000 && g.Standard <= ceiling)
            grades.push_back({int(grades.size()) + 1, g.Standard, grades.empty() ? 0 : g.Lower});
    return grades;
}

TRemunerationGrade HealthGradeOf(int64_t remuneration) {
    return GradeIn(HealthGrades(), remuneration);
}

TRemunerationGrade PensionGradeOf(int64_t remuneration, int premiumMonth) {
    return GradeIn(PensionGrades(premiumMonth), remuneration);
}

// Matches the standard amount exactly; the result gives a grade number for memos and for the
// two-grade test of 随時改定.
std::optional<TRemunerationGrade> FindGrade(const std::vector<TRemunerationGrade>& grades, int standard) {
    for (const TRemunerationGrade& g : grades)
        if (g.Standard == standard) return g;
    return std::nullopt;
}

// The prefecture must be 1 to 47; only AssociationRates checks it before calling.
TInsuranceRates TAssociationEdition::RatesOf(int prefecture) const {
    return {FromMonth, Health[size_t(prefecture - 1)], Care, Levy, Pension};
}

const std::vector<TAssociationEdition>& AssociationEditions() {
    static const std::vector<TAssociationEdition> editions = MakeEditions();
    return editions;
}

std::vector<TInsuranceRates> AssociationRates(int prefecture) {
    std::vector<TInsuranceRates> rows;
    // An empty result makes RatesOn return nullopt, which CalcSocialInsurance reports as missing
    // rates.
    if (prefecture < 1 || prefecture > PrefectureCount) return rows;
    for (const TAssociationEdition& e : AssociationEditions())
        rows.push_back(e.RatesOf(prefecture));
    return rows;
}

std::string InsurerKindText(int kind) {
    return kind == ikSociety ? "健康保険組合" : "全国健康保険協会(協会けんぽ)";
}

std::string PremiumCollectionText(int collection) {
    return collection == pcSameMonth ? "当月徴収(当月分を当月の給与から)" : "翌月徴収(前月分を当月の給与から)";
}

// Any own row replaces the shipped rows entirely; a society insurer without own rows has no rates
// at all.
std::vector<TInsuranceRates> TSocialInsuranceSetting::EffectiveRates() const {
    if (!Rates.empty()) return Rates;
    return Insurer == ikAssociation ? AssociationRates(Prefecture) : std::vector<TInsuranceRates>{};
}

// Takes the row with the greatest FromMonth not after the month, whatever the order of the rows;
// with equal months the later row wins.
std::optional<TInsuranceRates> TSocialInsuranceSetting::RatesOn(int premiumMonth) const {
    std::optional<TInsuranceRates> found;
    for (const TInsuranceRates& r : EffectiveRates())
        if (r.FromMonth <= premiumMonth && (!found || r.FromMonth >= found->FromMonth)) found = r;
    return found;
}

int TSocialInsuranceSetting::PremiumMonthOf(int salaryYear, int salaryMonth) const {
    const int month = YearMonth(salaryYear, salaryMonth);
    // Under next-month collection the April 2026 salary withholds premium month AddMonths(202604,
    // −1) = 202603.
    return Collection == pcSameMonth ? month : AddMonths(month, -1);
}

// Row numbers in the messages count from 1. Because previous starts at 0, the first row only needs
// a valid month and every later row must be strictly later. The negated range test also rejects
// NaN, and 100 itself is refused.
std::string TSocialInsuranceSetting::CheckRates() const {
    int previous = 0;
    for (size_t i = 0; i < Rates.size(); ++i) {
        const TInsuranceRates& r = Rates[i];
        const std::string row = std::to_string(i + 1) + "行目: ";
        if (r.FromMonth % 100 < 1 || r.FromMonth % 100 > 12 || r.FromMonth / 100 < 1900)
            return row + "適用開始月が正しくありません";
        if (r.FromMonth <= previous) return row + "適用開始月は前の行より後の月にしてください";
        for (double rate : {r.Health, r.Care, r.Levy, r.Pension})
            if (!(rate >= 0 && rate < 100)) return row + "料率は0〜100%の範囲で入力してください";
        previous = r.FromMonth;
    }
    return {};
}

std::string GradeReasonText(int reason) {
    switch (reason) {
    case grAcquisition:
        return "資格取得時決定";
    case grRegular:
        return "定時決定";
    case grOccasional:
        return "随時改定";
    default:
        // Every value other than the three listed reasons, including grManual, reads as 手入力.
        return "手入力";
    }
}

// Uses the same latest-row rule as RatesOn. The pointer aims into Grades and is invalidated by
// SetGrade or any other change to the vector.
const TInsuranceGrade* TEmployeeInsurance::GradeOn(int premiumMonth) const {
    const TInsuranceGrade* found = nullptr;
    for (const TInsuranceGrade& g : Grades)
        if (g.FromMonth <= premiumMonth && (!found || g.FromMonth >= found->FromMonth)) found = &g;
    return found;
}

void TEmployeeInsurance::SetGrade(const TInsuranceGrade& grade) {
    // Removing the row of the same month first keeps at most one row per month, so the following
    // sort has no ties to order.
    std::erase_if(Grades, [&](const TInsuranceGrade& g) { return g.FromMonth == grade.FromMonth; });
    Grades.push_back(grade);
    std::sort(Grades.begin(), Grades.end(),
              [](const TInsuranceGrade& a, const TInsuranceGrade& b) { return a.FromMonth < b.FromMonth; });
}

const std::array<std::string, PremiumLineCount>& PremiumLineNames() {
    // The order must match TPremiumLine (plHealth 0, plCare 1, plPension 2, plLevy 3), since lines
    // are looked up by that index.
    static const std::array<std::string, PremiumLineCount> names = {"健康保険料", "介護保険料", "厚生年金保険料",
                                                                    "子ども・子育て支援金"};
    return names;
}

int64_t EmployeeShare(int64_t standard, double ratePercent) {
    return HalfShare(standard, RateUnits(ratePercent));
}

bool InsuredInMonth(TDateTime enterDate, TDateTime leaveDate, int premiumMonth) {
    // With no join date, joinMonth is 0 and every month passes the joining test.
    const bool entered = enterDate.DayNumber() > 0;
    const int joinMonth = entered ? YearMonthOf(enterDate) : 0;
    if (premiumMonth < joinMonth) return false;
    if (leaveDate.DayNumber() <= 0 || (entered && leaveDate < enterDate)) return true;
    // The insurance ends on the day after the last day of employment; that day's month is not due.
    const int lossMonth = YearMonthOf(leaveDate.AddDays(1));
    // Example: leaving on 31 March gives a loss day of 1 April, so March is due and April is not.
    // Leaving on 30 March makes March not due, unless the person also joined in March.
    return premiumMonth < lossMonth || (premiumMonth == joinMonth && joinMonth == lossMonth);
}

int MonthOfBirthday(TDateTime birthDate, int age) {
    int y, m, d;
    DecodeDate(birthDate, y, m, d);
    // A birthday of 29 February falls on 1 March in other years.
    if (!IsValidDate(y + age, m, d)) return YearMonth(y + age, 3);
    return YearMonth(y + age, m);
}

int MonthReachingAge(TDateTime birthDate, int age) {
    int y, m, d;
    DecodeDate(birthDate, y, m, d);
    const TDateTime birthday = IsValidDate(y + age, m, d) ? EncodeDate(y + age, m, d) : EncodeDate(y + age, 3, 1);
    // Example: born 1 April 1986, age 40 gives the birthday 1 April 2026; the day before falls in
    // March, so 202603 is returned.
    return YearMonthOf(birthday.AddDays(-1));
}

namespace {

// Adds one premium month's shares (grade and rates of that month) to the premiums.
void AddPremiumMonth(TSocialInsurancePremiums& p, const TInsuranceRates& rates, const TInsuranceGrade& grade,
                     const TEmployeeInsurance& insurance, bool employed, int month,
                     std::array<std::string, PremiumLineCount>& memo) {
    const TDateTime birth = insurance.BirthDate;
    // Health stops from the month of the 75th birthday. Care runs from the month reaching 40 up to
    // the month before reaching 65, and pension stops at the month reaching 70. If employed is
    // false, nothing is added.
    const bool health = employed && insurance.HealthInsured && grade.Health > 0 && month < MonthOfBirthday(birth, 75);
    const bool care = health && month >= MonthReachingAge(birth, 40) && month < MonthReachingAge(birth, 65);
    const bool pension =
        employed && insurance.PensionInsured && grade.Pension > 0 && month < MonthReachingAge(birth, 70);
    // Cleared so the caller's memo holds only this month's lines.
    memo = {};
    if (health) {
        // Overwritten by each month, so after several months the last one's standard remains.
        const int64_t s = p.HealthStandard = grade.Health;
        const auto g = FindGrade(HealthGrades(), grade.Health);
        const int64_t h = RateUnits(rates.Health), c = care ? RateUnits(rates.Care) : 0;
        // Health and nursing care are one premium, rounded once; the health line is its own share rounded.
        const int64_t both = HalfShare(s, h + c), healthOnly = HalfShare(s, h);
        p.Employee[plHealth] += healthOnly;
        p.Employee[plCare] += both - healthOnly;
        p.Employer += WholePremium(s, h + c) - double(both);
        memo[plHealth] = GradeMemo(g, grade.Health, rates.Health);
        if (care) memo[plCare] = GradeMemo(g, grade.Health, rates.Care);
        // The levy is charged on the health standard and rounded on its own. It applies only when
        // health applies and the rate is above 0.
        if (rates.Levy > 0) {
            const int64_t l = RateUnits(rates.Levy), levy = HalfShare(s, l);
            p.Employee[plLevy] += levy;
            p.Employer += WholePremium(s, l) - double(levy);
            memo[plLevy] = GradeMemo(g, grade.Health, rates.Levy);
        }
    }
    if (pension) {
        int standard = grade.Pension;
        // A grade at the ceiling of its own month rises with the ceiling when the health grade is higher.
        const int ceilingThen = PensionGrades(grade.FromMonth).back().Standard;
        if (standard == ceilingThen && grade.Health > standard)
            standard = PensionGradeOf(grade.Health, month).Standard;
        p.PensionStandard = standard;
        const int64_t r = RateUnits(rates.Pension), share = HalfShare(standard, r);
        p.Employee[plPension] += share;
        p.Employer += WholePremium(standard, r) - double(share);
        memo[plPension] = GradeMemo(FindGrade(PensionGrades(month), standard), standard, rates.Pension);
    }
}

} // namespace

TSocialInsurancePremiums CalcSocialInsurance(const TSocialInsuranceSetting& setting,
                                             const TEmployeeInsurance& insurance, TDateTime enterDate,
                                             TDateTime leaveDate, int salaryYear, int salaryMonth,
                                             TDateTime periodStart, TDateTime periodEnd) {
    TSocialInsurancePremiums p;
    const int month = setting.PremiumMonthOf(salaryYear, salaryMonth);
    p.PremiumMonth = month;
    // Both lookups happen before the checks, which report in a fixed order: rates, then grade,
    // then birth date.
    const std::optional<TInsuranceRates> rates = setting.RatesOn(month);
    const TInsuranceGrade* grade = insurance.GradeOn(month);
    if (!rates) {
        p.Reason = "社会保険の料率が設定されていません";
        return p;
    }
    if (!grade) {
        p.Reason = "標準報酬月額が登録されていません";
        return p;
    }
    if (!insurance.HasBirthDate()) {
        p.Reason = "生年月日が登録されていません";
        return p;
    }
    // Set before the leaving check, so pay after leaving returns Computed with zero shares and a
    // Reason, not an uncomputed result.
    p.Computed = true;
    // Uses the same rule as InsuredInMonth, so a leave date before the join date counts as no
    // leaving.
    const bool leaves = leaveDate.DayNumber() > 0 && !(enterDate.DayNumber() > 0 && leaveDate < enterDate);
    // A pay period that begins after the last day of employment withholds nothing: the last pay took it all.
    if (leaves && periodStart.DayNumber() > 0 && leaveDate < periodStart) {
        p.Reason = "退職後の給与のため社会保険料はありません";
        return p;
    }
    // The premium month withheld, and under next-month collection the pay of the period that holds the last day
    // also takes the months after it up to the month of leaving (the previous month's and that month's premiums).
    int last = month;
    // Example: next-month collection, leaving on 31 March, March pay period 1–31 March gives month
    // 202602 and last 202603, so February and March are both withheld.
    if (leaves && setting.Collection == pcNextMonth && periodStart.DayNumber() > 0 && periodStart <= leaveDate &&
        leaveDate <= periodEnd)
        last = std::max(month, YearMonthOf(leaveDate));
    std::array<std::vector<std::pair<int, std::string>>, PremiumLineCount> memos;
    // Extra months use their own rates and grade and are skipped when either is missing or the
    // person is not insured. The first month is always listed, even when it adds nothing.
    for (int m = month; m <= last; m = AddMonths(m, 1)) {
        const std::optional<TInsuranceRates> r = m == month ? rates : setting.RatesOn(m);
        const TInsuranceGrade* g = m == month ? grade : insurance.GradeOn(m);
        if (!r || !g) continue;
        const bool employed = InsuredInMonth(enterDate, leaveDate, m);
        if (m != month && !employed) continue;
        std::array<std::string, PremiumLineCount> memo;
        AddPremiumMonth(p, *r, *g, insurance, employed, m, memo);
        p.PremiumMonths.push_back(m);
        for (size_t k = 0; k < memo.size(); ++k)
            if (!memo[k].empty()) memos[k].emplace_back(m, memo[k]);
    }
    // One month: the grade and rate; more: each month named before its grade and rate.
    for (size_t k = 0; k < memos.size(); ++k) {
        // With several months, each line lists only the months that produced it, as "2月分 … / 3月分
        // …".
        if (p.PremiumMonths.size() <= 1) {
            if (!memos[k].empty()) p.Memo[k] = memos[k].front().second;
            continue;
        }
        std::string text;
        for (const auto& [m, memo] : memos[k])
            text += (text.empty() ? "" : " / ") + std::to_string(m % 100) + "月分 " + memo;
        p.Memo[k] = text;
    }
    return p;
}

int RequiredBaseDays(bool shortTime) {
    return shortTime ? 11 : 17;
}

// Only months with enough base days count, and the average is truncated. Example: 300,000, 310,000
// and 320,001 give 930,001 ÷ 3 = 310,000.
std::optional<int64_t> AverageRemuneration(const std::vector<TRemunerationMonth>& months, bool shortTime) {
    int64_t total = 0;
    int counted = 0;
    for (const TRemunerationMonth& m : months)
        if (m.BaseDays >= RequiredBaseDays(shortTime)) {
            total += m.Pay;
            ++counted;
        }
    if (counted == 0) return std::nullopt;
    return total / counted;
}

bool IsOccasionalRevision(int currentHealthStandard, const std::vector<TRemunerationMonth>& threeMonths,
                          bool shortTime) {
    // Exactly three months are needed, each with enough days, so the average below always exists.
    // A current standard outside the table gives false.
    if (threeMonths.size() != 3) return false;
    for (const TRemunerationMonth& m : threeMonths)
        if (m.BaseDays < RequiredBaseDays(shortTime)) return false;
    const auto current = FindGrade(HealthGrades(), currentHealthStandard);
    if (!current) return false;
    const int64_t average = *AverageRemuneration(threeMonths, shortTime);
    // Either direction counts. Example: current 300,000 is grade 22; an average of 340,000 is
    // grade 24, a difference of 2.
    return std::abs(HealthGradeOf(average).Grade - current->Grade) >= 2;
}

TInsuranceGrade GradeForRemuneration(int64_t remuneration, int fromMonth, TGradeReason reason) {
    // The pension part uses the ceiling in force at fromMonth, so the same remuneration can give a
    // higher pension standard in later months.
    return {fromMonth, HealthGradeOf(remuneration).Standard, PensionGradeOf(remuneration, fromMonth).Standard, reason};
}

namespace {

// Takes the first row of the month and ignores EmployeeID, so the rows must belong to one
// employee.
const TPaidMonth* PaidIn(const std::vector<TPaidMonth>& months, int yearMonth) {
    for (const TPaidMonth& m : months)
        if (m.YearMonth == yearMonth) return &m;
    return nullptr;
}

} // namespace

TRegularDetermination DetermineRegular(const TEmployeeInsurance& insurance, const std::vector<TPaidMonth>& months,
                                       int year, bool shortTime) {
    TRegularDetermination d;
    for (int month = 4; month <= 6; ++month) {
        const TPaidMonth* paid = PaidIn(months, YearMonth(year, month));
        // A month missing from the history gets pay 0 and 0 days, so it never counts toward the
        // average.
        d.Months.push_back({YearMonth(year, month), paid ? paid->Pay : 0, paid ? paid->BaseDays : 0});
    }
    d.Average = AverageRemuneration(d.Months, shortTime);
    if (const TInsuranceGrade* current = insurance.GradeOn(YearMonth(year, 6))) {
        d.CurrentHealth = current->Health;
        d.CurrentPension = current->Pension;
    }
    // Without any counting month, the proposal keeps zero amounts rather than the current grade.
    if (d.Average) d.Proposed = GradeForRemuneration(*d.Average, YearMonth(year, 9), grRegular);
    else d.Proposed = {YearMonth(year, 9), 0, 0, grRegular};
    return d;
}

std::optional<TRevisionCandidate> FindOccasionalRevision(const TEmployeeInsurance& insurance,
                                                         const std::vector<TPaidMonth>& months, bool shortTime) {
    std::optional<TRevisionCandidate> found;
    // Each later qualifying change replaces the earlier one, so "latest" means last in the
    // vector's order. Example: a change in 202604 reads April to June, compares with the grade in
    // force in June, and proposes from 202607.
    for (const TPaidMonth& m : months) {
        const TPaidMonth* before = PaidIn(months, AddMonths(m.YearMonth, -1));
        if (!before || before->FixedPay == m.FixedPay || before->FixedPay <= 0) continue;
        std::vector<TRemunerationMonth> three;
        // A missing month leaves fewer than three rows, which IsOccasionalRevision rejects.
        for (int i = 0; i < 3; ++i)
            if (const TPaidMonth* p = PaidIn(months, AddMonths(m.YearMonth, i)))
                three.push_back({p->YearMonth, p->Pay, p->BaseDays});
        const TInsuranceGrade* current = insurance.GradeOn(AddMonths(m.YearMonth, 2));
        if (!current || !IsOccasionalRevision(current->Health, three, shortTime)) continue;
        const int from = AddMonths(m.YearMonth, 3);
        const int64_t average = *AverageRemuneration(three, shortTime);
        // A raise counts only when the grade rises, a cut only when it falls.
        if ((m.FixedPay > before->FixedPay) != (average > current->Health)) continue;
        found = TRevisionCandidate{m.YearMonth, average, current->Health,
                                   GradeForRemuneration(average, from, grOccasional)};
    }
    // Any grade row from the proposed month or later suppresses the whole result; earlier
    // candidates are not tried instead.
    if (found)
        for (const TInsuranceGrade& g : insurance.Grades)
            if (g.FromMonth >= found->Proposed.FromMonth) return std::nullopt;
    return found;
}
