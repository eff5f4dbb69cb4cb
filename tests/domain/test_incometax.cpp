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
        {708330, 162500}, {708331, 162500}, {5000000, 162500}, {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.GetIncomeTaxDeduction1(c.amount), c.deduction) << c.amount;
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
    // Every amount whose product ends on 5 yen exactly goes up, never to the even ten.
    for (int b = 1000; b <= 162500; b += 1000) {
        int64_t hundredths = int64_t(b) * 5105; // tax in 1/100000 yen
        if (hundredths % 100000 == 0 && (hundredths / 100000) % 10 == 5) {
            EXPECT_EQ(s.GetIncomeTaxFromDeducted(b), (hundredths / 100000 + 5)) << b;
        }
    }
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
