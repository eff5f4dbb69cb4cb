// A salary saved with the status of its period's cards, a confirmed salary loaded as it was saved, and the change
// stamp the ledgers use to know that nothing was written.

#include "store/appdatasql.h"
#include "storefixture.h"

namespace {

// Fixture with two daily-paid employees and a closing day of 20. Each employee has cards on 24
// March and 18 April, which fall in April's period, and on 21 April, which does not. All cards
// start with status 0.
class SalaryStatusTest : public StoreTest {
protected:
    TEmployee Employee;

    void SetUp() override {
        StoreTest::SetUp();
        Setting.ClosingDay = 20;
        for (const char* name : {"佐藤", "鈴木"}) {
            TEmployee e;
            e.Name = name;
            e.BaseSalary = 300000;
            e.BaseSalaryType = bstDaily;
            e.DailySalary = 12000;
            ASSERT_GT(Data.SaveEmployee(e), 0);
        }
        Data.LoadEmployee(1, Employee);
        // Cards of both employees in April's period (3/21-4/20) and one after it.
        for (int employee : {1, 2})
            for (TDateTime day : {D(2025, 3, 24), D(2025, 4, 18), D(2025, 4, 21)})
                Sql(Data).ExecSQL("INSERT INTO timecards(companyId,employeeId,date,businessKind,dayRate,activeMinutes,"
                                  "work_normal,work_overDay,status,deleted) VALUES(1,?,?,0,1,540,480,60,0,0)",
                                  {employee, SqlDate(day)});
    }

    // April's salary of employee 1, computed the same way as in the salary tests. Without the
    // month shift its period is 21 March to 20 April.
    std::unique_ptr<TSalary> Computed() {
        auto s = std::make_unique<TSalary>(1, 2025, 4);
        s->Setting = &Setting;
        s->ApplyEmployee(&Employee);
        Data.BuildSalaryScore(*s);
        s->ApplyScore();
        return s;
    }
    // One status digit per card, ordered by employee and then date: the first three digits are
    // employee 1's cards, the last three employee 2's.
    std::string Statuses() {
        std::string text;
        for (TQuery q = Sql(Data).Select("SELECT employeeId,date,status FROM timecards ORDER BY employeeId,date");
             !q.Eof(); q.Next())
            text += std::to_string(q.AsInteger("status"));
        return text;
    }
};

TEST_F(SalaryStatusTest, TheStatusReachesOnlyTheEmployeesCardsOfThePeriod) {
    auto s = Computed();
    s->Status = dsStored;
    EXPECT_GT(Data.SaveSalaryWithStatus(*s, dsEditing), 0);
    // Only employee 1's two cards inside the period take the salary's status. Its 21 April card
    // and all of employee 2's cards stay 0.
    EXPECT_EQ(Statuses(), "110000");
    s->Deleted = true;
    EXPECT_GT(Data.SaveSalaryWithStatus(*s, dsStored), 0);
    // Saving the salary as deleted sets its period's cards back to 0 and makes the salary load as
    // empty.
    EXPECT_EQ(Statuses(), "000000") << "a deleted salary opens its cards again";
    EXPECT_FALSE(Data.LoadSalary(1, 2025, 4));
}

TEST_F(SalaryStatusTest, AFailedSaveLeavesTheCards) {
    auto s = Computed();
    s->Status = dsStored;
    // The trigger makes the snapshot insert abort. The save returns -1 with an error text, and
    // neither a salary row nor a change of card status is left behind.
    Sql(Data).ExecSQL("CREATE TRIGGER fail BEFORE INSERT ON salary_employees BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_EQ(Data.SaveSalaryWithStatus(*s, dsEditing), -1);
    EXPECT_FALSE(Data.LastError().empty());
    EXPECT_EQ(Statuses(), "000000");
    EXPECT_EQ(Sql(Data).GetRecordCount("salaries"), 0);
}

TEST_F(SalaryStatusTest, ThePeriodWithoutAScoreIsTheAttendanceMonths) {
    TSalary s(1, 2025, 5);
    s.Setting = &Setting;
    for (auto [adjust, start, end] :
         {std::tuple{false, D(2025, 4, 21), D(2025, 5, 20)}, std::tuple{true, D(2025, 3, 21), D(2025, 4, 20)}}) {
        Setting.AdjustSalaryMonth = adjust;
        // Without a built score, the period comes from the settings alone: May is 21 April to 20
        // May, or 21 March to 20 April with the month shift.
        const TPeriod p = Data.SalaryPeriod(s);
        EXPECT_EQ(p.Start, start);
        EXPECT_EQ(p.End, end);
    }
}

TEST_F(SalaryStatusTest, AConfirmedSalaryLoadsAsItWasSaved) {
    auto s = Computed();
    s->Status = dsStored;
    ASSERT_GT(Data.SaveSalaryWithStatus(*s, dsEditing), 0);
    auto editing = Computed();
    editing->Month = 5;
    ASSERT_GT(Data.SaveSalary(*editing), 0);
    // Premiums of a later rule set would give other amounts.
    Setting.SetPayRate(wtkOverDay, 1.5);
    const auto stored = Data.LoadSalary(1, 2025, 4);
    for (auto [loaded, saved] :
         {std::pair{&stored->OverItems[wtkOverDay], &s->OverItems[wtkOverDay]},
          std::pair{&stored->TotalOver, &s->TotalOver}, std::pair{&stored->TotalSupply, &s->TotalSupply},
          std::pair{&stored->IncomeTax, &s->IncomeTax}, std::pair{&stored->TotalPayment, &s->TotalPayment}})
        EXPECT_EQ(loaded->Price, saved->Price) << saved->Name;
    // The base line keeps the name it was saved with for a daily wage.
    EXPECT_EQ(stored->BaseSalary.Name, "日給合計");
    // The May salary, saved while still being edited, is computed again with the higher rate, so
    // its overDay premium is higher than the one that was saved.
    EXPECT_GT(Data.LoadSalary(1, 2025, 5)->OverItems[wtkOverDay].Price, editing->OverItems[wtkOverDay].Price)
        << "a salary still being edited is calculated anew";
}

// Loading a salary and computing one in memory leave the stamp unchanged. Only the save raises it.
TEST_F(SalaryStatusTest, TheChangeStampMovesWithWritesOnly) {
    const int64_t before = Data.ChangeStamp();
    Data.LoadSalary(1, 2025, 4);
    auto s = Computed();
    EXPECT_EQ(Data.ChangeStamp(), before);
    Data.SaveSalary(*s);
    EXPECT_GT(Data.ChangeStamp(), before);
}

} // namespace
