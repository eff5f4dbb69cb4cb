#include <gtest/gtest.h>

#include "domain/calcsetting.h"

TEST(IncomeTax, WorkedExamples) {
    TCalcSetting s;
    EXPECT_EQ(s.GetIncomeTaxDeduction1(300000), 96667);
    EXPECT_EQ(s.GetIncomeTaxDeduction2(false, 0), 40000);
    EXPECT_EQ(s.GetIncomeTax(300000, false, 0), 8380);
    EXPECT_EQ(s.GetIncomeTaxDeduction2(true, 2), 135001);
    EXPECT_EQ(s.GetIncomeTax(300000, true, 2), 3490);
    EXPECT_EQ(s.GetIncomeTaxDeduction2(true, 0), 71667);
    // The rule set's own amounts, not the defaults.
    s.SpouseDeduction = 10000;
    EXPECT_EQ(s.GetIncomeTaxDeduction2(true, 1), 40000 + 10000 + 31667);
    EXPECT_EQ(s.GetIncomeTaxDeduction2(false, 1), 40000 + 31667);
}

// Each row boundary of the deduction table: the deduction rounds up to the yen, exactly.
TEST(IncomeTax, DeductionTableBoundaries) {
    TCalcSetting s;
    struct Case {
        int amount, deduction;
    } cases[] = {
        {0, 45834},       {135416, 45834},  {135417, 45834}, // 45833.8 rounded up
        {135418, 45835},                                     // 45834.2 rounded up
        {150001, 51668},                                     // 51667.3 rounded up
        {149999, 51667},  {150000, 51667},                   // 0.3 × 150000 + 6667 is whole: no extra yen
        {299999, 96667},  {300000, 96667},  {549999, 146667},  {550000, 146667},
        {708330, 162500}, {708331, 162500}, {-1, 0},
        // From 2,162,500 the basic deduction steps down (26,667, 13,334, 0), folded into these rows.
        {2162499, 162500}, {2162500, 149167}, {2204166, 149167}, {2204167, 135834}, {2245833, 135834},
        {2245834, 122500}, {5000000, 122500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.GetIncomeTaxDeduction1(c.amount), c.deduction) << c.amount;
    // A monthly pay of 2,162,500 without dependants in 2024: (2,162,500 − 149,167 − 40,000) × 40.84 % − 237,893
    // = 568,016.2, withheld 568,020 (562,570 without the step).
    EXPECT_EQ(s.GetIncomeTax(2162500, false, 0), 568020);
}

// Each row boundary of the tax table, to ten yen with a remainder of 5 yen going up.
TEST(IncomeTax, TaxTableBoundariesAndTies) {
    TCalcSetting s;
    struct Case {
        int amount, tax;
    } cases[] = {
        {0, 0},
        {100000, 5110},      // 5105 is a tie: withheld as 5110
        {68332, 3490},       // 3488.3
        {162500, 8300},      // 8295.6
        {162501, 8300},      // 8295.35
        {275000, 19780},     // 19781.5
        {275001, 19780},     // 19781.2
        {579166, 81890},     // 81891.7
        {579167, 81890},     // 81892.8
        {750000, 122010},    // 122009.5
        {750001, 122010},    // 122009.8
        {1500000, 374710},   // 374707
        {1500001, 374710},   // 374707.4
        {3333333, 1123440},  // 1123440.2
        {3333334, 1123440},  // 1123439.3
        {10000000, 4186440}, // 4186439
        {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.GetIncomeTaxFromDeducted(c.amount), c.tax) << c.amount;
    // Every amount of every row whose tax is a whole number of yen ending on 5 goes up to the next ten, never to
    // the even ten (rates in 1/100,000, written out here rather than read from the table under test).
    struct Row {
        int64_t from, to, rate, add;
    } rows[] = {{0, 162500, 5105, 0},           {162501, 275000, 10210, -8296},   {275001, 579166, 20420, -36374},
                {579167, 750000, 23483, -54113}, {750001, 1500000, 33693, -130688}, {1500001, 3333333, 40840, -237893},
                {3333334, 5000000, 45945, -408061}};
    int ties = 0;
    for (const Row& r : rows) {
        for (int64_t b = r.from; b <= r.to; ++b) {
            const int64_t exact = b * r.rate + r.add * 100000; // the tax in 1/100,000 yen
            if (exact % 100000 != 0 || (exact / 100000) % 10 != 5) continue;
            ++ties;
            ASSERT_EQ(s.GetIncomeTaxFromDeducted(int(b)), exact / 100000 + 5) << b;
        }
    }
    EXPECT_GE(ties, 20) << "the loop must meet ties in several rows";
}

TEST(IncomeTax, CustomRowsAndCaptions) {
    TCalcSetting s;
    s.IncomeTaxTable.clear();
    s.IncomeTaxTable.emplace(TIntRange(0, 0), TIncomeTaxCalc(ctFixed, 0, 1234));
    EXPECT_EQ(s.GetIncomeTaxFromDeducted(500), 1230);
    s.IncomeTaxTable.clear();
    EXPECT_EQ(s.GetIncomeTaxFromDeducted(500), 0);

    EXPECT_EQ(TIncomeTaxCalc(ctRate, 0.1021, -8296).GetCalcCaption("(B)", "0.000"), "(B) × 10.210 ％ － 8,296 円");
    EXPECT_EQ(TIncomeTaxCalc(ctRate, 0.2, 36667).GetCalcCaption("(A)", "0.0"), "(A) × 20.0 ％ ＋ 36,667 円");
    EXPECT_EQ(TIncomeTaxCalc(ctRate, 0.05105, 0).GetCalcCaption("(B)", "0.000"), "(B) × 5.105 ％ ");
    EXPECT_EQ(TIncomeTaxCalc(ctFixed, 0, 162500).GetCalcCaption("(A)", "0.000"), "162,500 円");
    EXPECT_DOUBLE_EQ(TIncomeTaxCalc(ctRate, 0.4, -8333).Calc(135417), 45833.8);
}
