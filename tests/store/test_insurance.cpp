// Social insurance through the data file: the employee's and the rule set's rows, the premiums put into a
// salary and the withholding on the reduced amount A, and the pay the determination reads.

#include "domain/taxeditions.h"
#include "store/appdatasql.h"
#include "storefixture.h"

namespace {

class InsuranceTest : public StoreTest {
protected:
    TEmployee Employee;

    void SetUp() override {
        StoreTest::SetUp();
        Data.AddDefaultSalaryItems(); // 1-4 supplies, 5 健康保険料, 6 介護保険料, 7 厚生年金保険料
        for (const TWithholdingEdition& e : WithholdingEditions())
            if (e.FirstYear == 2026) e.ApplyTo(Setting);
        Setting.EmploymentInsuranceRate = 0.005;
        Employee.Name = "佐藤";
        Employee.BaseSalary = 300000;
        Employee.EnterDate = D(2015, 4, 1);
        auto health = Data.LoadSalaryItem(5);
        health->Price = 15000; // typed as before
        Employee.SalaryItems.push_back(std::move(health));
        ASSERT_EQ(Data.SaveEmployee(Employee), 1);
    }

    void ChooseTokyo() {
        Setting.SocialInsurance.Prefecture = 13;
        ASSERT_EQ(Data.SaveCalcSetting(Setting), 0) << Data.LastError();
    }

    void Insure() {
        Employee.Insurance.BirthDate = D(1986, 5, 10);
        Employee.Insurance.SetGrade({202509, 300000, 300000, grRegular});
        ASSERT_EQ(Data.SaveEmployee(Employee), 1);
    }

    std::unique_ptr<TSalary> Salary(int year, int month) {
        auto s = std::make_unique<TSalary>(1, year, month);
        s->Setting = &Setting;
        s->ApplyEmployee(Data.LoadEmployee(1).get());
        Data.BuildSalaryScore(*s);
        Data.ApplySalaryInsurance(*s);
        s->ApplyScore();
        return s;
    }

    static double Line(const TSalary& s, const std::string& name) {
        for (const auto& item : s.Deductions)
            if (item->Name == name) return item->Price;
        return -1;
    }
};

} // namespace

TEST_F(InsuranceTest, EmployeeAndRuleSetRowsRoundTrip) {
    // Without rows: insured by default, no birth date, no grades.
    TEmployee fresh;
    ASSERT_TRUE(Data.LoadEmployee(1, fresh));
    EXPECT_TRUE(fresh.Insurance.HealthInsured);
    EXPECT_FALSE(fresh.Insurance.HasBirthDate());
    EXPECT_TRUE(fresh.Insurance.Grades.empty());

    Employee.Insurance.BirthDate = D(1980, 2, 29);
    Employee.Insurance.PensionInsured = false;
    Employee.Insurance.SetGrade({202609, 320000, 320000, grRegular});
    Employee.Insurance.SetGrade({202604, 300000, 300000, grAcquisition});
    ASSERT_EQ(Data.SaveEmployee(Employee), 1);
    TEmployee loaded;
    ASSERT_TRUE(Data.LoadEmployee(1, loaded));
    EXPECT_EQ(loaded.Insurance, Employee.Insurance);
    EXPECT_EQ(loaded.Insurance.Grades.front().FromMonth, 202604);
    // A removed row stays out after the next save.
    Employee.Insurance.Grades.pop_back();
    ASSERT_EQ(Data.SaveEmployee(Employee), 1);
    TEmployeeList list;
    Data.LoadEmployees(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Insurance.Grades.size(), 1u);

    // The rule set: own rows and the collection; choosing an insurer adds the levy's deduction item.
    EXPECT_EQ(Sql(Data).GetRecordCount("salary_items", "name=?", {"子ども・子育て支援金"}), 0);
    Setting.SocialInsurance.Insurer = ikSociety;
    Setting.SocialInsurance.Collection = pcSameMonth;
    Setting.SocialInsurance.Rates = {{202603, 9.5, 1.8, 0, 18.3}, {202604, 9.5, 1.8, 0.23, 18.3}};
    ASSERT_EQ(Data.SaveCalcSetting(Setting), 0);
    TCalcSetting again;
    Data.LoadCalcSetting(again);
    EXPECT_EQ(again.SocialInsurance, Setting.SocialInsurance);
    EXPECT_TRUE(again.IsSame(Setting));
    EXPECT_EQ(Sql(Data).GetRecordCount("salary_items", "name=? AND kind=1 AND isTaxation=1", {"子ども・子育て支援金"}),
              1);
    ASSERT_EQ(Data.SaveCalcSetting(Setting), 0);
    EXPECT_EQ(Sql(Data).GetRecordCount("salary_items", "name=?", {"子ども・子育て支援金"}), 1);
}

// December 2026 in Tokyo, 40 years old, grade 300,000, premiums of November withheld: the four lines filled, A
// reduced by them, and the withholding taken on the new A.
TEST_F(InsuranceTest, SalaryLinesReduceTheTaxableAmount) {
    // Without a grade the typed amount stays and nothing else is added.
    ChooseTokyo();
    auto typed = Salary(2026, 12);
    EXPECT_EQ(Line(*typed, "健康保険料"), 15000);
    EXPECT_EQ(typed->Deductions.size(), 1u);
    EXPECT_EQ(typed->EmployerInsurance, 0);

    Insure();
    auto s = Salary(2026, 12);
    EXPECT_EQ(Line(*s, "健康保険料"), 14775);
    EXPECT_EQ(Line(*s, "介護保険料"), 2430);
    EXPECT_EQ(Line(*s, "厚生年金保険料"), 27450);
    EXPECT_EQ(Line(*s, "子ども・子育て支援金"), 345);
    EXPECT_EQ(s->EmploymentInsurance.Price, 1500);
    // A = 300,000 − 1,500 − 45,000 = 253,500; 令和8年分: deduction 82,717, basic 48,334, B = 122,449 → 6,250.
    EXPECT_EQ(s->SupplyForIncomeTax(), 253500);
    EXPECT_EQ(s->IncomeTax.Price, 6250);
    EXPECT_EQ(s->TotalDeduction.Price, 1500 + 45000 + 6250);
    EXPECT_DOUBLE_EQ(s->EmployerInsurance, 45000);

    // The clerk types over the pension; the save keeps it, and the next calculation leaves it.
    for (auto& item : s->Deductions)
        if (item->Name == "厚生年金保険料") item->Price = 30000;
    s->InsuranceTyped = 1 << plPension;
    s->Calc();
    ASSERT_GT(Data.SaveSalary(*s), 0);
    auto loaded = Data.LoadSalary(1, 2026, 12);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->InsuranceTyped, 1 << plPension);
    EXPECT_DOUBLE_EQ(loaded->EmployerInsurance, 45000);
    Data.ApplySalaryInsurance(*loaded);
    loaded->Calc();
    EXPECT_EQ(Line(*loaded, "厚生年金保険料"), 30000);
    EXPECT_EQ(Line(*loaded, "健康保険料"), 14775);
    EXPECT_EQ(Line(*loaded, "子ども・子育て支援金"), 345);
}

// The determination reads the pay of the months with the days paid for and the fixed pay.
TEST_F(InsuranceTest, PaidMonthsAndAppliedGrades) {
    Insure();
    for (int m = 4; m <= 6; ++m) {
        auto s = std::make_unique<TSalary>(1, 2026, m);
        s->Setting = &Setting;
        s->ApplyEmployee(&Employee);
        s->Score.StartDate = D(2026, m, 1);
        s->Score.EndDate = D(2026, m, DaysInMonth(2026, m));
        s->Score.AbsenceDays = m == 5 ? 14.5 : 0;
        // Overtime that differs from month to month is no change of fixed pay.
        s->Score.AvgRegularMinutes = 160 * 60;
        s->Score.SetWorkMinutes(wtkOverDay, 60 * m);
        s->ApplyScore();
        s->BaseSalary.Price = m == 5 ? 200000 : 300000 + 10000 * m;
        if (m == 6) {
            // A role allowance from June is fixed pay; a commission and a deduction are not.
            s->Supplies.push_back(std::make_unique<TSalaryItem>("管理職手当", sikSupply, 20000));
            s->Supplies.back()->ID = 1;
            s->Supplies.push_back(std::make_unique<TSalaryItem>("歩合給", sikSupply, 7000));
            s->Supplies.back()->ID = 90;
            s->Supplies.back()->IsCommission = true;
        }
        s->Calc();
        ASSERT_GT(Data.SaveSalary(*s), 0) << Data.LastError();
    }
    const auto months = Data.LoadPaidMonths(202604, 202606);
    ASSERT_EQ(months.size(), 3u);
    EXPECT_EQ(months[0].YearMonth, 202604);
    EXPECT_EQ(months[0].BaseDays, 30);
    EXPECT_EQ(months[1].BaseDays, 31 - 14); // the half day of absence was paid for in part
    EXPECT_GT(months[0].Pay, 340000) << "overtime paid";
    EXPECT_EQ(months[0].FixedPay, 340000);
    EXPECT_EQ(months[1].FixedPay, 200000);
    EXPECT_EQ(months[2].FixedPay, 360000 + 20000);

    const TRegularDetermination d = DetermineRegular(Employee.Insurance, months, 2026, false);
    // All three months count (May with its 17 days).
    EXPECT_EQ(*d.Average, (months[0].Pay + months[1].Pay + months[2].Pay) / 3);
    EXPECT_EQ(d.Proposed.Health, HealthGradeOf(*d.Average).Standard);
    EXPECT_EQ(d.Proposed.FromMonth, 202609);
    ASSERT_EQ(Data.SaveInsuranceGrades({{1, d.Proposed}}), 1);
    TEmployee e;
    ASSERT_TRUE(Data.LoadEmployee(1, e));
    ASSERT_EQ(e.Insurance.Grades.size(), 2u);
    EXPECT_EQ(e.Insurance.GradeOn(202609)->Reason, grRegular);
    EXPECT_EQ(e.Insurance.GradeOn(202608)->Reason, grRegular);
    EXPECT_EQ(e.Insurance.GradeOn(202608)->FromMonth, 202509);
    EXPECT_EQ(e.SalaryItems.size(), 1u) << "the employee's other data stay";
}
