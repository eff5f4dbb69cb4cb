// The rule set a company starts with: a company registered at start-up gets the rules in force today; a file
// that already holds a company keeps its own.

#include "domain/taxeditions.h"
#include "formmainfixture.h"

TEST_F(FormMainFixture, ARegisteredCompanyStartsOnTodaysRulesAndAnExistingOneKeepsItsOwn) {
    Started();
    const TCalcSetting& active = AppData()->Setting();
    ASSERT_NE(WithholdingEditionOf(active), nullptr);
    EXPECT_EQ(WithholdingEditionOf(active), WithholdingEditionOfYear(YearOf(Today())));
    EXPECT_EQ(active.EmploymentInsuranceRate, EmploymentInsuranceRateOn(Today())->Rate);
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
