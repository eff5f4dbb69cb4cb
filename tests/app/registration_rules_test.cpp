// The rule set a company starts with: a company registered at start-up gets the rules in force today; a file
// that already holds a company keeps its own.

#include "domain/taxeditions.h"
#include "formmainfixture.h"

TEST_F(FormMainFixture, ARegisteredCompanyStartsOnTodaysRulesAndAnExistingOneKeepsItsOwn) {
    Started();
    const TCalcSetting& active = AppData()->Setting();
    // The law from 2026 on (written out, not looked up): the 令和8年分 tables with a basic deduction of 48,334 a
    // month and an employment income deduction of at least 54,167, and the employee's 5/1000 of employment
    // insurance from April 2026.
    ASSERT_GE(YearOf(Today()), 2026) << "the expected rules are those in force from 2026";
    ASSERT_NE(WithholdingEditionOf(active), nullptr);
    EXPECT_EQ(WithholdingEditionOf(active)->Name, "令和8年分〜");
    EXPECT_EQ(active.BaseDeduction, 48334);
    EXPECT_EQ(active.GetIncomeTaxDeduction1(158333), 54167);
    EXPECT_EQ(active.GetIncomeTax(300000, false, 2), 4680);
    if (Today() >= EncodeDate(2026, 4, 1)) {
        EXPECT_DOUBLE_EQ(active.EmploymentInsuranceRate, 0.005);
    }
    EXPECT_TRUE(active.EnabledLegalOverMinutesPerMonth);
    Form.reset();

    // A file made before, with a company and no stored rules, stays on the built-in ones.
    std::filesystem::remove(Data);
    NewDataFile(Data);
    {
        TAppData older;
        older.SetFileName(Data.string());
        ASSERT_TRUE(older.Connect());
        older.Company().ID = 99;
        older.Company().Name = "既存運輸";
        ASSERT_EQ(older.SaveCompany(older.Company()), 99);
    }
    ASSERT_TRUE(Make().FormCreate());
    EXPECT_EQ(Registrations, 1);
    EXPECT_TRUE(AppData()->Setting().IsSame(DefaultCalcSetting()));
}
