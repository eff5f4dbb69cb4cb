/*
 * Checks the withholding editions against the salary rules they feed. WithEdition builds a default
 * TCalcSetting and lets the named entry of WithholdingEditions() overwrite it, and the tests read
 * deductions and tax back through the setting's own methods. Other tests map a year or a setting
 * back to an edition, check the warning for a setting that is not the year's edition, check that
 * table rows tile every amount, and check what ApplyNewCompanyDefaults writes for a day. The last
 * test runs a whole December 2026 salary through TSalary on those defaults.
 */
#include <gtest/gtest.h>

#include "domain/salary.h"
#include "domain/taxeditions.h"

namespace {

// Applies every edition whose Name equals the argument exactly; an unknown name leaves the
// built-in tables in place.
TCalcSetting WithEdition(const std::string& name) {
    TCalcSetting s;
    for (const TWithholdingEdition& e : WithholdingEditions())
        if (e.Name == name) e.ApplyTo(s);
    return s;
}

const std::string Reiwa2 = "令和2年分〜令和7年分";
const std::string Reiwa8 = "令和8年分〜";

} // namespace

// The statutory amounts through the rule set's own calculation: the check values of the tax office's
// computer method, and every row boundary of the deduction table from both sides (A, dependants →
// deduction, tax).
TEST(WithholdingEditions, StatutoryAmountsOverTheBoundaries) {
    struct Case {
        const std::string& Edition;
        int A, Dependents, Deduction, Tax;
    } cases[] = {
        {Reiwa8, 175000, 2, 59167, 210},
        {Reiwa8, 446000, 8, 125867, 940},
        {Reiwa8, 775200, 3, 162500, 59470},
        {Reiwa8, 300000, 2, 96667, 4680},
        {Reiwa2, 300000, 2, 96667, 5100},
        {Reiwa2, 2162500, 0, 149167, 568020},
        {Reiwa8, 2162500, 0, 140833, 568020},
        // 令和2年分〜令和7年分
        {Reiwa2, 0, 0, 45834, 0},
        {Reiwa2, 135416, 0, 45834, 2530},
        {Reiwa2, 135417, 0, 45834, 2530},
        {Reiwa2, 149999, 0, 51667, 2980},
        {Reiwa2, 150000, 0, 51667, 2980},
        {Reiwa2, 299999, 0, 96667, 8380},
        {Reiwa2, 549999, 0, 146667, 37820},
        {Reiwa2, 550000, 0, 146667, 37820},
        {Reiwa2, 708330, 0, 162500, 66920},
        {Reiwa2, 708331, 0, 162500, 66920},
        {Reiwa2, 2162499, 0, 162500, 562570},
        {Reiwa2, 2204166, 0, 149167, 585030},
        {Reiwa2, 2204167, 0, 135834, 590480},
        {Reiwa2, 2245833, 0, 135834, 607490},
        {Reiwa2, 2245834, 0, 122500, 612940},
        // 令和8年分〜
        {Reiwa8, 0, 0, 54167, 0},
        {Reiwa8, 158333, 0, 54167, 2850},
        {Reiwa8, 158334, 0, 54168, 2850}, // 54167.2 rounded up
        {Reiwa8, 299999, 0, 96667, 7910},
        {Reiwa8, 300000, 0, 96667, 7910},
        {Reiwa8, 549999, 0, 146667, 36120},
        {Reiwa8, 550000, 0, 146667, 36120},
        {Reiwa8, 708330, 0, 162500, 65210},
        {Reiwa8, 708331, 0, 162500, 65210},
        {Reiwa8, 2120833, 0, 162500, 542150},
        {Reiwa8, 2120834, 0, 154166, 545550},
        {Reiwa8, 2162499, 0, 154166, 562570},
        {Reiwa8, 2204166, 0, 140833, 585030},
        {Reiwa8, 2204167, 0, 127500, 590480},
        {Reiwa8, 2245833, 0, 127500, 607490},
        {Reiwa8, 2245834, 0, 114166, 612940},
    };
    for (const Case& c : cases) {
        // Several amounts appear under both editions, such as 300,000 and 2,162,500, so the trace
        // names the edition as well as A.
        SCOPED_TRACE(c.Edition + " A=" + std::to_string(c.A));
        const TCalcSetting s = WithEdition(c.Edition);
        EXPECT_EQ(s.GetIncomeTaxDeduction1(c.A), c.Deduction);
        // At A = 300,000 with two dependants both editions deduct 96,667 yet withhold 5,100 and
        // 4,680, so the difference lies outside GetIncomeTaxDeduction1.
        EXPECT_EQ(s.GetIncomeTax(c.A, false, c.Dependents), c.Tax);
    }
    // The personal deductions of each edition.
    EXPECT_EQ(WithEdition(Reiwa2).GetIncomeTaxDeduction2(true, 1), 40000 + 31667 + 31667);
    EXPECT_EQ(WithEdition(Reiwa8).GetIncomeTaxDeduction2(true, 1), 48334 + 31667 + 31667);
}

TEST(WithholdingEditions, EditionsByYearAndByRuleSet) {
    // 2019 precedes every edition and yields nullptr; the second edition has no end year, so 2031
    // still maps to it.
    struct YearCase {
        int Year;
        const char* Edition; // nullptr: none known
    } years[] = {{2019, nullptr},
                 {2020, "令和2年分〜令和7年分"},
                 {2025, "令和2年分〜令和7年分"},
                 {2026, "令和8年分〜"},
                 {2031, "令和8年分〜"}};
    for (const YearCase& c : years) {
        const TWithholdingEdition* e = WithholdingEditionOfYear(c.Year);
        EXPECT_EQ(e ? e->Name : "(none)", c.Edition ? c.Edition : "(none)") << c.Year;
    }

    // The built-in tables are the first edition's, steps for very high pay included.
    const TCalcSetting builtIn;
    // A default-constructed setting already holds the first edition's data, so both lookups find
    // it without any ApplyTo.
    EXPECT_EQ(WithholdingEditionOf(builtIn)->Name, Reiwa2);
    EXPECT_EQ(WithholdingEditionUsedBy(builtIn)->Name, Reiwa2);
    TCalcSetting s = WithEdition(Reiwa8);
    EXPECT_EQ(WithholdingEditionOf(s)->Name, Reiwa8);
    // Applying an edition changes only the tables and the basic deduction.
    TCalcSetting other;
    WithholdingEditionOfYear(2026)->ApplyTo(other);
    EXPECT_TRUE(other.IsSame(s));
    // One changed row, or another basic deduction, is a table of the company's own.
    s.IncomeTaxTable.begin()->second.AddValue = 1;
    EXPECT_EQ(WithholdingEditionUsedBy(s), nullptr);
    // Reassigning restores a clean 令和8年分 setting so only BaseDeduction differs; 40,000 is the
    // other edition's basic deduction, so one edition's tables with the other's deduction match
    // neither.
    s = WithEdition(Reiwa8);
    s.BaseDeduction = 40000;
    EXPECT_EQ(WithholdingEditionUsedBy(s), nullptr);
}

// The warning depends on the year as well as the setting: it is empty when the setting uses that
// year's edition or no edition is known for the year, and otherwise names the year itself, so
// 令和8年分 tables used in 2025 warn about 令和7年.
TEST(WithholdingEditions, WarningWhenTheYearsEditionIsNotUsed) {
    TCalcSetting custom = WithEdition(Reiwa8);
    custom.BaseDeduction = 50000;
    // The tables a file made before the editions holds: the deduction rows end at 162,500 for all high pay.
    TCalcSetting old;
    // emplace leaves an existing key untouched, so the built-in rows have to go first.
    old.IncomeTaxDeductionTable.clear();
    // Each row is Min, Max, Type, Rate, Add, with Max 0 for the open last row; a rate row gives A
    // × Rate + Add, e.g. 150,000 × 0.3 + 6,667 = 51,667, the 令和2年分 value at 150,000.
    for (TCalcRowSpec r : std::vector<TCalcRowSpec>{{0, 135416, ctFixed, 0, 45834},
                                                    {135417, 149999, ctRate, 0.4, -8333},
                                                    {150000, 299999, ctRate, 0.3, 6667},
                                                    {300000, 549999, ctRate, 0.2, 36667},
                                                    {550000, 708330, ctRate, 0.1, 91667},
                                                    {708331, 0, ctFixed, 0, 162500}})
        old.IncomeTaxDeductionTable.emplace(TIntRange(r.Min, r.Max), TIncomeTaxCalc(r.Type, r.Rate, r.Add));
    // With the deduction capped at 162,500, A = 2,162,500 withholds 562,570, what both editions
    // give at 2,162,499, whereas they give 568,020 at 2,162,500 where their deductions fall.
    EXPECT_EQ(old.GetIncomeTax(2162500, false, 0), 562570) << "what such a file withholds";
    EXPECT_EQ(WithholdingEditionUsedBy(old), nullptr);
    struct Case {
        TCalcSetting Setting;
        int Year;
        std::string Warning;
    } cases[] = {
        {WithEdition(Reiwa8), 2026, ""},
        {WithEdition(Reiwa8), 2027, ""},
        {WithEdition(Reiwa2), 2026, "令和8年分の源泉徴収税額表で計算されていません"},
        {TCalcSetting(), 2026, "令和8年分の源泉徴収税額表で計算されていません"},
        {TCalcSetting(), 2025, ""},
        {WithEdition(Reiwa2), 2020, ""},
        {WithEdition(Reiwa8), 2025, "令和7年分の源泉徴収税額表で計算されていません"},
        {custom, 2026, "令和8年分の源泉徴収税額表で計算されていません"},
        {custom, 2019, ""}, // no edition known for the year
        {old, 2024, "令和6年分の源泉徴収税額表で計算されていません"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithholdingTableWarning(c.Setting, c.Year), c.Warning) << c.Year;
    // The first year of an era is written 元年, so 2019 is 令和元年 while 2018 stays in the previous
    // era.
    EXPECT_EQ(JapaneseEraYear(2019), "令和元年");
    EXPECT_EQ(JapaneseEraYear(2018), "平成30年");
}

// Rows must start at 0, each Min must be the previous Max plus one, and only the last row may
// leave Max at 0 for no upper limit; messages number rows from 1, a gap reports the missing
// amounts, and an exact repeat gets its own message instead of the overlap one.
TEST(CalcTableRanges, TheRowsMustTileEveryAmount) {
    struct Case {
        const char* Name;
        std::vector<TIntRange> Ranges;
        std::string Message;
    } cases[] = {
        {"tiled", {{0, 99}, {100, 199}, {200, 0}}, ""},
        {"one open row", {{0, 0}}, ""},
        {"single amounts", {{0, 5}, {6, 6}, {7, 0}}, ""},
        {"empty", {}, "計算表に範囲がありません"},
        {"not from 0", {{1, 99}, {100, 0}}, "1行目の「以上」は0にしてください"},
        {"gap", {{0, 99}, {101, 0}}, "1行目と2行目の間に範囲のない金額があります(100〜100)"},
        {"overlap", {{0, 99}, {99, 0}}, "2行目の範囲が1行目と重なっています"},
        {"duplicate", {{0, 99}, {100, 199}, {100, 199}, {200, 0}}, "3行目の範囲は2行目と同じです"},
        {"reversed", {{0, 99}, {100, 50}, {51, 0}}, "2行目の「以上」が「以下」より大きくなっています"},
        {"last row closed", {{0, 99}, {100, 199}}, "最後の行の「以下」は空白にしてください"},
        {"open row in the middle", {{0, 0}, {1, 0}}, "1行目の「以下」を入力してください"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckCalcTableRanges(c.Ranges), c.Message) << c.Name;
    // The built-in tables and both editions pass.
    for (const TWithholdingEdition& e : WithholdingEditions())
        for (const auto* rows : {&e.Deduction, &e.Tax}) {
            std::vector<TIntRange> ranges;
            for (const TCalcRowSpec& r : *rows)
                ranges.emplace_back(r.Min, r.Max);
            EXPECT_EQ(CheckCalcTableRanges(ranges), "") << e.Name;
        }
}

// The edition follows the calendar year of the day, switching on 1 January 2026, while the
// insurance rate switches on 1 April, so 31 March 2026 still takes 0.0055; ClosingDay set before
// the call survives it.
TEST(NewCompanyDefaults, TheEditionAndInsuranceRateOfTheDay) {
    struct Case {
        TDateTime Day;
        const std::string& Edition;
        double Rate;
    } cases[] = {
        {EncodeDate(2025, 12, 31), Reiwa2, 0.0055}, {EncodeDate(2026, 1, 1), Reiwa8, 0.0055},
        {EncodeDate(2026, 3, 31), Reiwa8, 0.0055},  {EncodeDate(2026, 4, 1), Reiwa8, 0.005},
        {EncodeDate(2029, 6, 1), Reiwa8, 0.005},    {EncodeDate(2024, 3, 31), Reiwa2, 0.006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateToStr(c.Day));
        TCalcSetting s;
        s.ClosingDay = 20;
        ApplyNewCompanyDefaults(s, c.Day);
        EXPECT_EQ(WithholdingEditionOf(s)->Name, c.Edition);
        EXPECT_DOUBLE_EQ(s.EmploymentInsuranceRate, c.Rate);
        EXPECT_TRUE(s.EnabledLegalOverMinutesPerMonth);
        EXPECT_DOUBLE_EQ(s.GetPayRate(wtkOverMonth), 0.25);
        EXPECT_EQ(s.ClosingDay, 20);
    }
    // 31 March 2023 lies before every listed rate while 31 March 2024 still finds 0.006; front()
    // and [1] show the list is newest first.
    EXPECT_EQ(EmploymentInsuranceRateOn(EncodeDate(2023, 3, 31)), nullptr);
    EXPECT_EQ(EmploymentInsuranceRates().front().Caption(), "令和8年度 一般の事業 1000分の5");
    EXPECT_EQ(EmploymentInsuranceRates()[1].Caption(), "令和7年度 一般の事業 1000分の5.5");
}

// A December 2026 salary of a company registered in 2026 withholds by 令和8年分 and takes employment insurance
// at 5/1000; the same salary on the built-in tables warns that they are not that year's.
TEST(NewCompanyDefaults, ADecember2026SalaryWithholdsTheStatutoryAmount) {
    TCalcSetting rules;
    ApplyNewCompanyDefaults(rules, EncodeDate(2026, 12, 1));
    TEmployee e;
    e.ID = 5;
    e.BaseSalary = 300000;
    e.Dependents = 2;
    auto health = std::make_unique<TSalaryItem>("健康保険料", sikDeduction, 15000);
    health->ID = 4;
    e.SalaryItems.push_back(std::move(health));
    TSalary s(5, 2026, 12);
    s.Setting = &rules;
    s.ApplyEmployee(&e);
    s.Calc();
    EXPECT_EQ(s.EmploymentInsurance.Price, 1500);
    // 300,000 less the 15,000 health item and the 1,500 employment insurance (300,000 × 5/1,000).
    EXPECT_EQ(s.SupplyForIncomeTax(), 283500);
    // (A) 283,500 − 91,717 − 48,334 − 2 × 31,667 = 80,115; × 5.105 % = 4,089.9
    EXPECT_EQ(s.IncomeTax.Price, 4090);
    EXPECT_EQ(WithholdingTableWarning(rules, s.Year), "");
    // The default setting warns for 2026 just as a default-constructed one does in the warning
    // test.
    EXPECT_EQ(WithholdingTableWarning(DefaultCalcSetting(), s.Year), "令和8年分の源泉徴収税額表で計算されていません");
}
