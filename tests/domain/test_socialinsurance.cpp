#include <gtest/gtest.h>

#include "domain/salaryinsurance.h"
#include "domain/socialinsurance.h"

namespace {

constexpr int Tokyo = 13;

TSocialInsuranceSetting Association(int prefecture, TPremiumCollection collection = pcSameMonth) {
    TSocialInsuranceSetting s;
    s.Prefecture = prefecture;
    s.Collection = collection;
    return s;
}

TEmployeeInsurance Insured(TDateTime birth, int health, int pension, int from = 202001) {
    TEmployeeInsurance e;
    e.BirthDate = birth;
    e.Grades.push_back({from, health, pension, grManual});
    return e;
}

TSocialInsurancePremiums Calc(const TSocialInsuranceSetting& s, const TEmployeeInsurance& e, int year, int month,
                              TDateTime enter = {}, TDateTime leave = {}) {
    return CalcSocialInsurance(s, e, enter, leave, year, month, EncodeDate(year, month, 1),
                               EncodeDate(year, month, DaysInMonth(year, month)));
}

} // namespace

// The check values of the association's premium table for Tokyo, FY2026, grade 300,000.
TEST(SocialInsurance, CheckValuesTokyo2026) {
    const auto forty = Calc(Association(Tokyo), Insured(EncodeDate(1986, 5, 10), 300000, 300000), 2026, 12);
    ASSERT_TRUE(forty.Computed);
    EXPECT_EQ(forty.Employee[plHealth] + forty.Employee[plCare], 17205);
    EXPECT_EQ(forty.Employee[plHealth], 14775);
    EXPECT_EQ(forty.Employee[plCare], 2430);
    EXPECT_EQ(forty.Employee[plPension], 27450);
    EXPECT_EQ(forty.Employee[plLevy], 345);
    EXPECT_EQ(forty.Memo[plHealth], "22等級 300,000円 × 9.85%");
    EXPECT_EQ(forty.Memo[plPension], "19等級 300,000円 × 18.30%");
    // The employer pays the rest of the whole premiums: 34,410 + 54,900 + 690 less the employee's 45,000.
    EXPECT_DOUBLE_EQ(forty.Employer, 34410 + 54900 + 690 - 45000);

    const auto thirty = Calc(Association(Tokyo), Insured(EncodeDate(1996, 5, 10), 300000, 300000), 2026, 12);
    EXPECT_EQ(thirty.Employee[plHealth], 14775);
    EXPECT_EQ(thirty.Employee[plCare], 0);
    EXPECT_EQ(thirty.Memo[plCare], "");
}

// Grade boundaries of both tables, the pension ceiling rising from September 2027.
TEST(SocialInsurance, GradeBoundaries) {
    struct Case {
        int64_t Pay;
        int PremiumMonth;
        int Health, HealthGrade, Pension, PensionGrade;
    } cases[] = {
        {0, 202612, 58000, 1, 88000, 1},
        {62999, 202612, 58000, 1, 88000, 1},
        {63000, 202612, 68000, 2, 88000, 1},
        {92999, 202612, 88000, 4, 88000, 1},
        {93000, 202612, 98000, 5, 98000, 2},
        {634999, 202612, 620000, 34, 620000, 31},
        {635000, 202612, 650000, 35, 650000, 32},
        {665000, 202708, 680000, 36, 650000, 32},
        {665000, 202709, 680000, 36, 680000, 33},
        {730000, 202809, 750000, 38, 710000, 34},
        {730000, 202909, 750000, 38, 750000, 35},
        {1354999, 202612, 1330000, 49, 650000, 32},
        {1355000, 202612, 1390000, 50, 650000, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pay);
        EXPECT_EQ(HealthGradeOf(c.Pay).Standard, c.Health);
        EXPECT_EQ(HealthGradeOf(c.Pay).Grade, c.HealthGrade);
        EXPECT_EQ(PensionGradeOf(c.Pay, c.PremiumMonth).Standard, c.Pension);
        EXPECT_EQ(PensionGradeOf(c.Pay, c.PremiumMonth).Grade, c.PensionGrade);
    }
    EXPECT_EQ(HealthGrades().size(), 50u);
    EXPECT_EQ(PensionGrades(202612).size(), 32u);
    EXPECT_EQ(PensionGrades(202909).size(), 35u);
}

// A fraction of 0.50 is dropped, anything more makes a whole yen; health and care round once together.
TEST(SocialInsurance, RoundingOfTheEmployeeShare) {
    EXPECT_EQ(EmployeeShare(58000, 9.85), 2856);   // 2,856.50 → 2,856
    EXPECT_EQ(EmployeeShare(58000, 10.55), 3059);  // 3,059.50 → 3,059
    EXPECT_EQ(EmployeeShare(104000, 9.51), 4945);  // 4,945.20
    EXPECT_EQ(EmployeeShare(142000, 9.73), 6908);  // 6,908.30
    EXPECT_EQ(EmployeeShare(110000, 10.13), 5571); // 5,571.50
    EXPECT_EQ(EmployeeShare(100200, 0.001), 1);    // 0.501 → 1
    EXPECT_EQ(EmployeeShare(100000, 0.001), 0);    // 0.500 → 0
    EXPECT_EQ(EmployeeShare(99800, 0.001), 0);     // 0.499 → 0

    // 58,000 in 佐賀 FY2026: health 3,059.50 → 3,059; with care (10.55 + 1.62) 3,529.30 → 3,529, care 470.
    const auto p = Calc(Association(41), Insured(EncodeDate(1980, 1, 15), 58000, 88000), 2026, 4);
    EXPECT_EQ(p.Employee[plHealth], 3059);
    EXPECT_EQ(p.Employee[plCare], 470);
    EXPECT_EQ(p.Employee[plLevy], 67); // 66.70
    EXPECT_EQ(p.Employee[plPension], 8052);
}

// Nursing care from the month one turns 40 (the day before the birthday counts) to the month before turning 65;
// pension to the month before turning 70; health to the month before the 75th birthday.
TEST(SocialInsurance, AgeBoundaries) {
    struct Case {
        TDateTime Birth;
        int Year, Month;
        bool Health, Care, Pension;
    } cases[] = {
        // Turning 40 on 1 December 2026: reached on 30 November.
        {EncodeDate(1986, 12, 1), 2026, 10, true, false, true},
        {EncodeDate(1986, 12, 1), 2026, 11, true, true, true},
        // Turning 40 on 2 December: reached on 1 December.
        {EncodeDate(1986, 12, 2), 2026, 11, true, false, true},
        {EncodeDate(1986, 12, 2), 2026, 12, true, true, true},
        // 65 on 2 December 2026: the last care month is November.
        {EncodeDate(1961, 12, 2), 2026, 11, true, true, true},
        {EncodeDate(1961, 12, 2), 2026, 12, true, false, true},
        // 65 on 1 December: reached 30 November, so October is the last.
        {EncodeDate(1961, 12, 1), 2026, 10, true, true, true},
        {EncodeDate(1961, 12, 1), 2026, 11, true, false, true},
        // 70 on 1 December: pension ends with October.
        {EncodeDate(1956, 12, 1), 2026, 10, true, false, true},
        {EncodeDate(1956, 12, 1), 2026, 11, true, false, false},
        {EncodeDate(1956, 12, 2), 2026, 11, true, false, true},
        {EncodeDate(1956, 12, 2), 2026, 12, true, false, false},
        // 75 on 1 December (後期高齢者医療 from the birthday itself): health ends with November.
        {EncodeDate(1951, 12, 1), 2026, 11, true, false, false},
        {EncodeDate(1951, 12, 1), 2026, 12, false, false, false},
        // Born on 29 February: in a common year the birthday is 1 March, the age is reached on 28 February.
        {EncodeDate(1956, 2, 29), 2026, 1, true, false, true},
        {EncodeDate(1956, 2, 29), 2026, 2, true, false, false},
        {EncodeDate(1988, 2, 29), 2028, 1, true, false, true},
        {EncodeDate(1988, 2, 29), 2028, 2, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatDateTime("yyyy/MM/dd", c.Birth) + " " + std::to_string(c.Year * 100 + c.Month));
        const auto p = Calc(Association(Tokyo), Insured(c.Birth, 300000, 300000), c.Year, c.Month);
        ASSERT_TRUE(p.Computed);
        EXPECT_EQ(p.Employee[plHealth] > 0, c.Health);
        EXPECT_EQ(p.Employee[plCare] > 0, c.Care);
        EXPECT_EQ(p.Employee[plPension] > 0, c.Pension);
        // The levy follows health insurance from its first month, April 2026.
        EXPECT_EQ(p.Employee[plLevy] > 0, c.Health && c.Year * 100 + c.Month >= 202604);
    }
}

// The rates of the edition in force in the premium month, the pension ceiling of September 2027, and the
// collection rule deciding the premium month.
TEST(SocialInsurance, EditionsAndCollection) {
    const TEmployeeInsurance e = Insured(EncodeDate(1980, 6, 1), 300000, 300000);
    struct Case {
        TPremiumCollection Collection;
        int Year, Month;
        int PremiumMonth;
        int64_t Health, Care, Levy;
    } cases[] = {
        {pcSameMonth, 2026, 2, 202602, 14865, 2385, 0}, // FY2025: 9.91 + 1.59
        {pcSameMonth, 2026, 3, 202603, 14775, 2430, 0}, // FY2026 from March, no levy yet
        {pcSameMonth, 2026, 4, 202604, 14775, 2430, 345},
        {pcNextMonth, 2026, 3, 202602, 14865, 2385, 0},
        {pcNextMonth, 2026, 4, 202603, 14775, 2430, 0},
        {pcNextMonth, 2026, 5, 202604, 14775, 2430, 345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Year * 100 + c.Month);
        const auto p = Calc(Association(Tokyo, c.Collection), e, c.Year, c.Month);
        EXPECT_EQ(p.PremiumMonth, c.PremiumMonth);
        EXPECT_EQ(p.Employee[plHealth], c.Health);
        EXPECT_EQ(p.Employee[plCare], c.Care);
        EXPECT_EQ(p.Employee[plLevy], c.Levy);
    }
    // Before the first edition nothing is computed.
    EXPECT_FALSE(Calc(Association(Tokyo), e, 2025, 2).Computed);
    EXPECT_FALSE(Calc(Association(0), e, 2026, 12).Computed);

    // A grade at the pension ceiling rises with it in September 2027 when the health grade is higher; a grade
    // below the ceiling stays.
    const TEmployeeInsurance high = Insured(EncodeDate(1980, 6, 1), 680000, 650000, 202609);
    EXPECT_EQ(Calc(Association(Tokyo), high, 2027, 8).PensionStandard, 650000);
    EXPECT_EQ(Calc(Association(Tokyo), high, 2027, 9).PensionStandard, 680000);
    EXPECT_EQ(Calc(Association(Tokyo), high, 2027, 9).Employee[plPension], 62220);
    const TEmployeeInsurance top = Insured(EncodeDate(1980, 6, 1), 1390000, 650000, 202609);
    EXPECT_EQ(Calc(Association(Tokyo), top, 2028, 9).PensionStandard, 710000);
    EXPECT_EQ(Calc(Association(Tokyo), top, 2029, 9).PensionStandard, 750000);
    const TEmployeeInsurance mid = Insured(EncodeDate(1980, 6, 1), 620000, 620000, 202609);
    EXPECT_EQ(Calc(Association(Tokyo), mid, 2027, 9).PensionStandard, 620000);

    // A health insurance society with its own rows.
    TSocialInsuranceSetting society;
    society.Insurer = ikSociety;
    society.Collection = pcSameMonth;
    society.Rates = {{202604, 9.0, 1.8, 0.23, 18.3}};
    EXPECT_TRUE(society.CheckRates().empty());
    const auto p = Calc(society, e, 2026, 4);
    EXPECT_EQ(p.Employee[plHealth], 13500);
    EXPECT_EQ(p.Employee[plCare], 2700);
    EXPECT_FALSE(Calc(society, e, 2026, 3).Computed);
    society.Rates.push_back({202604, 9, 1, 0, 18.3});
    EXPECT_EQ(society.CheckRates(), "2行目: 適用開始月は前の行より後の月にしてください");
}

// Premiums are due from the month of joining to the month before the one that holds the day after the last day.
TEST(SocialInsurance, JoinAndLeaveMonths) {
    struct Case {
        TDateTime Enter, Leave;
        int Month;
        bool Due;
    } cases[] = {
        {EncodeDate(2026, 4, 20), {}, 202603, false},
        {EncodeDate(2026, 4, 20), {}, 202604, true},
        // Leaving on the last day of October: insurance ends on 1 November, October is due.
        {EncodeDate(2020, 4, 1), EncodeDate(2026, 10, 31), 202610, true},
        {EncodeDate(2020, 4, 1), EncodeDate(2026, 10, 31), 202611, false},
        // Leaving on 30 October: insurance ends on 31 October, October is not due.
        {EncodeDate(2020, 4, 1), EncodeDate(2026, 10, 30), 202609, true},
        {EncodeDate(2020, 4, 1), EncodeDate(2026, 10, 30), 202610, false},
        // Joining and leaving in the same month: that month is due.
        {EncodeDate(2026, 10, 5), EncodeDate(2026, 10, 20), 202610, true},
        {EncodeDate(2026, 10, 5), EncodeDate(2026, 10, 20), 202611, false},
        {EncodeDate(2026, 10, 5), EncodeDate(2026, 10, 20), 202609, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Month);
        EXPECT_EQ(InsuredInMonth(c.Enter, c.Leave, c.Month), c.Due);
        const auto p = Calc(Association(Tokyo), Insured(EncodeDate(1990, 1, 1), 300000, 300000), c.Month / 100,
                            c.Month % 100, c.Enter, c.Leave);
        EXPECT_EQ(p.Employee[plHealth] > 0, c.Due);
        EXPECT_EQ(p.Employee[plPension] > 0, c.Due);
    }
}

// The last pay: under next-month collection the pay of the period that holds the last day of employment takes the
// previous month's premium and, when the month of leaving is due, that month's too; a pay period after the last
// day takes none.
TEST(SocialInsurance, LastPayAtLeaving) {
    struct Case {
        const char* Name;
        TPremiumCollection Collection;
        TDateTime Enter, Leave, PeriodStart, PeriodEnd;
        int SalaryMonth;
        int64_t Health;
        std::vector<int> Months;
    } cases[] = {
        // Closing at the month's end: leaving on 31 October pays September's and October's premiums in October.
        {"month end, 10/31", pcNextMonth, EncodeDate(2020, 4, 1), EncodeDate(2026, 10, 31), EncodeDate(2026, 10, 1),
         EncodeDate(2026, 10, 31), 202610, 2 * 14775, {202609, 202610}},
        {"after leaving", pcNextMonth, EncodeDate(2020, 4, 1), EncodeDate(2026, 10, 31), EncodeDate(2026, 11, 1),
         EncodeDate(2026, 11, 30), 202611, 0, {}},
        // Leaving on 30 October: October is not due.
        {"month end, 10/30", pcNextMonth, EncodeDate(2020, 4, 1), EncodeDate(2026, 10, 30), EncodeDate(2026, 10, 1),
         EncodeDate(2026, 10, 31), 202610, 14775, {202609}},
        // Closing on the 20th: the pay of 10/21–11/20 holds the last day and its premium month is already October.
        {"20th, 10/31", pcNextMonth, EncodeDate(2020, 4, 1), EncodeDate(2026, 10, 31), EncodeDate(2026, 10, 21),
         EncodeDate(2026, 11, 20), 202611, 14775, {202610}},
        {"20th, before", pcNextMonth, EncodeDate(2020, 4, 1), EncodeDate(2026, 10, 31), EncodeDate(2026, 9, 21),
         EncodeDate(2026, 10, 20), 202610, 14775, {202609}},
        // Joining and leaving in October: only October is due, taken by October's pay.
        {"same month", pcNextMonth, EncodeDate(2026, 10, 5), EncodeDate(2026, 10, 20), EncodeDate(2026, 10, 1),
         EncodeDate(2026, 10, 31), 202610, 14775, {202609, 202610}},
        // Same-month collection takes one month at leaving.
        {"same-month collection", pcSameMonth, EncodeDate(2020, 4, 1), EncodeDate(2026, 10, 31),
         EncodeDate(2026, 10, 1), EncodeDate(2026, 10, 31), 202610, 14775, {202610}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto p = CalcSocialInsurance(Association(Tokyo, c.Collection),
                                           Insured(EncodeDate(1990, 1, 1), 300000, 300000), c.Enter, c.Leave,
                                           c.SalaryMonth / 100, c.SalaryMonth % 100, c.PeriodStart, c.PeriodEnd);
        ASSERT_TRUE(p.Computed);
        EXPECT_EQ(p.Employee[plHealth], c.Health);
        EXPECT_EQ(p.Employee[plPension], c.Health == 0 ? 0 : c.Health / 14775 * 27450);
        EXPECT_EQ(p.Employee[plLevy], c.Health == 0 ? 0 : c.Health / 14775 * 345);
        EXPECT_EQ(p.PremiumMonths, c.Months);
    }

    // Each month at its own grade: August at 280,000, September at 300,000 (定時決定).
    TEmployeeInsurance changed = Insured(EncodeDate(1990, 1, 1), 280000, 280000);
    changed.SetGrade({202609, 300000, 300000, grRegular});
    const auto p = CalcSocialInsurance(Association(Tokyo, pcNextMonth), changed, EncodeDate(2020, 4, 1),
                                       EncodeDate(2026, 9, 30), 2026, 9, EncodeDate(2026, 9, 1),
                                       EncodeDate(2026, 9, 30));
    EXPECT_EQ(p.Employee[plHealth], 13790 + 14775);
    EXPECT_EQ(p.Memo[plHealth], "8月分 21等級 280,000円 × 9.85% / 9月分 22等級 300,000円 × 9.85%");
    // The employer's share of both months: whole premiums less the employee's.
    // The employer's share of both months: 13,790 + 25,620 + 322 for August, 14,775 + 27,450 + 345 for September.
    EXPECT_DOUBLE_EQ(p.Employer, 39732 + 42570);
}

// Short-time workers need 11 paid days a month instead of 17: a scheduled week under three quarters of 40 hours.
TEST(SocialInsurance, ShortTimeWorkers) {
    TCalcSetting setting;
    setting.RegularMinutes = 480;
    struct Case {
        TBaseSalaryType Type;
        int DayMinutes, WeeklyDays;
        bool ShortTime;
    } cases[] = {
        {bstBase, 0, 0, false},   // the rule set's day, five days
        {bstPart, 360, 0, false}, // 30 hours a week: three quarters exactly
        {bstPart, 359, 0, true},
        {bstPart, 480, 3, true},  // 24 hours in three full days
        {bstPart, 480, 4, false}, // 32 hours
        {bstBase, 420, 4, true},  // 28 hours, paid by the month
        {bstDaily, 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.DayMinutes) + " × " + std::to_string(c.WeeklyDays));
        TEmployee e;
        e.BaseSalaryType = c.Type;
        e.RegularMinutes = c.DayMinutes;
        e.WeeklyWorkDays = c.WeeklyDays;
        EXPECT_EQ(IsShortTimeWorker(e, setting), c.ShortTime);
    }
}

TEST(SocialInsurance, MissingDataComputesNothing) {
    TEmployeeInsurance noGrade;
    noGrade.BirthDate = EncodeDate(1980, 1, 1);
    EXPECT_EQ(Calc(Association(Tokyo), noGrade, 2026, 12).Reason, "標準報酬月額が登録されていません");
    TEmployeeInsurance noBirth = Insured({}, 300000, 300000);
    noBirth.BirthDate = {};
    EXPECT_EQ(Calc(Association(Tokyo), noBirth, 2026, 12).Reason, "生年月日が登録されていません");
    // Not insured in pension: only the health lines.
    TEmployeeInsurance healthOnly = Insured(EncodeDate(1980, 1, 1), 300000, 300000);
    healthOnly.PensionInsured = false;
    const auto p = Calc(Association(Tokyo), healthOnly, 2026, 12);
    EXPECT_EQ(p.Employee[plPension], 0);
    EXPECT_EQ(p.Employee[plHealth], 14775);
}

// The salary's lines: filled by name, a missing line added from the company's item, typed lines kept, and the
// amounts reduce the taxable amount A.
TEST(SocialInsurance, SalaryLines) {
    TSalary s(1, 2026, 12);
    s.BaseSalary.Price = 300000;
    s.Deductions.push_back(std::make_unique<TSalaryItem>("健康保険料", sikDeduction, 15000));
    s.Deductions.push_back(std::make_unique<TSalaryItem>("厚生年金保険料", sikDeduction, 27000));
    TSalaryItem care("介護保険料", sikDeduction, 0), levy("子ども・子育て支援金", sikDeduction, 0);
    care.ID = 6;
    levy.ID = 8;
    const auto p = Calc(Association(Tokyo), Insured(EncodeDate(1980, 1, 1), 300000, 300000), 2026, 12);
    ApplySocialInsurance(s, p, {nullptr, &care, nullptr, &levy});
    s.Calc();
    ASSERT_EQ(s.Deductions.size(), 4u);
    EXPECT_EQ(s.Deductions[0]->Price, 14775);
    EXPECT_EQ(s.Deductions[1]->Price, 27450);
    EXPECT_EQ(s.Deductions[2]->Price, 2430);
    EXPECT_EQ(s.Deductions[2]->ID, 6);
    EXPECT_EQ(s.Deductions[3]->Price, 345);
    EXPECT_EQ(s.Deductions[3]->Memo, "22等級 300,000円 × 0.23%");
    EXPECT_DOUBLE_EQ(s.EmployerInsurance, 45000);
    // A = 300,000 − employment insurance − the four premiums.
    EXPECT_DOUBLE_EQ(s.SupplyForIncomeTax(), 300000 - s.EmploymentInsurance.Price - 45000);

    // The clerk's typed pension stays; the others follow the calculation.
    s.InsuranceTyped = 1 << plPension;
    s.Deductions[1]->Price = 30000;
    s.Deductions[0]->Price = 1;
    ApplySocialInsurance(s, p, {nullptr, &care, nullptr, &levy});
    EXPECT_EQ(s.Deductions[1]->Price, 30000);
    EXPECT_EQ(s.Deductions[0]->Price, 14775);

    // Nothing computed: every line as typed, no employer share.
    ApplySocialInsurance(s, TSocialInsurancePremiums{}, {});
    EXPECT_EQ(s.Deductions[0]->Price, 14775);
    EXPECT_EQ(s.EmployerInsurance, 0);
}

// Determining the grade: months with fewer base days are left out; 随時改定 needs two grades' difference.
TEST(SocialInsurance, Determination) {
    const std::vector<TRemunerationMonth> months = {
        {202604, 310000, 20}, {202605, 290000, 16}, {202606, 320000, 17}};
    EXPECT_EQ(*AverageRemuneration(months, false), 315000);
    EXPECT_EQ(*AverageRemuneration(months, true), 306666);
    EXPECT_FALSE(AverageRemuneration({{202604, 1, 10}}, false).has_value());
    const TInsuranceGrade g = GradeForRemuneration(315000, 202609, grRegular);
    EXPECT_EQ(g.Health, 320000);
    EXPECT_EQ(g.Pension, 320000);

    const std::vector<TRemunerationMonth> raised = {{202607, 345000, 20}, {202608, 345000, 21}, {202609, 345000, 20}};
    EXPECT_TRUE(IsOccasionalRevision(300000, raised, false));  // 22 → 24
    EXPECT_FALSE(IsOccasionalRevision(320000, raised, false)); // 23 → 24
    std::vector<TRemunerationMonth> shortMonth = raised;
    shortMonth[1].BaseDays = 16;
    EXPECT_FALSE(IsOccasionalRevision(300000, shortMonth, false));
}

TEST(SocialInsurance, YearMonthTexts) {
    const std::pair<const char*, int> cases[] = {
        {"2026/9", 202609},  {"2026-09", 202609}, {" 2026 . 9 ", 202609}, {"2026年9月", 202609},
        {"2026年 10 月", 202610}, {"202612", 202612}, {"2026/13", 0},     {"2026/0", 0},
        {"20269", 0},        {"2026 09", 0},      {"2026/123", 0},       {"1899/1", 0},
        {"", 0},             {"2026/9日", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(YearMonthOfText(text), expected) << text;
}
