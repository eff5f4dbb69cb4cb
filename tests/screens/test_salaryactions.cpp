// The shared salary workflows: confirming closes the period's cards and un-confirming or deleting opens them
// again, in one transaction with the salary; a failed save changes neither the salary nor a card; a locked
// salary is neither opened again nor deleted.
#include <gtest/gtest.h>

#include "screens/salaryfixture.h"
#include "screens/timecards/timecardeditactions.h"

namespace {

// One employee with three worked days in May 2025, so every Cards() check compares three statuses.
class SalaryActionsTest : public SalaryFixture {
protected:
    int EmployeeID = 0;
    TPeriod Period;

    void SetUp() override {
        SalaryFixture::SetUp();
        EmployeeID = AddPaidEmployee("佐藤 花子");
        WorkMonth(EmployeeID, 2025, 5, 3);
        // Period is the pay period the setting gives for May; Cards() reads the statuses of the
        // employee's time cards inside it.
        Period = Setting.PeriodOfMonth(2025, 5);
    }

    std::vector<int> Cards() { return CardStatuses(EmployeeID, Period); }
    // Reads the status of the month's live salary row (deleted=0) straight from the database, so
    // the tests see what was saved rather than the in-memory object.
    int StoredStatus(int employeeID) {
        return Sql(Data).GetIntValue("SELECT status FROM salaries WHERE employeeId=? AND y=2025 AND m=5 AND deleted=0",
                                     {employeeID});
    }
};

TEST_F(SalaryActionsTest, ConfirmClosesThePeriodsCardsAndUnconfirmOpensThem) {
    auto salary = OpenSalary(Data, EmployeeID, 2025, 5);
    EXPECT_EQ(::ConfirmSalary(Data, *salary), TSalaryChange::StatusChanged);
    EXPECT_EQ(salary->Status, dsStored);
    EXPECT_EQ(StoredStatus(EmployeeID), dsStored);
    EXPECT_EQ(Cards(), std::vector<int>(3, dsStored));
    // The time card screens now refuse the period.
    auto card = Data.LoadTimeCard(EmployeeID, Period.Start.AddDays(1));
    ASSERT_TRUE(card);
    // Once the salary is confirmed, both checking an existing card for change and making a new
    // card inside the period throw.
    EXPECT_THROW(CheckChangeable(Data, *card), std::runtime_error);
    EXPECT_THROW(MakeTimeCard(Data, EmployeeID, Period.End), std::runtime_error);
    // Confirming a salary that is already confirmed returns None, so a caller can tell nothing was
    // saved.
    EXPECT_EQ(::ConfirmSalary(Data, *salary), TSalaryChange::None) << "already confirmed";

    EXPECT_EQ(UnconfirmSalary(Data, *salary), TSalaryChange::StatusChanged);
    EXPECT_EQ(StoredStatus(EmployeeID), dsEditing);
    EXPECT_EQ(Cards(), std::vector<int>(3, dsEditing));
    EXPECT_NO_THROW(MakeTimeCard(Data, EmployeeID, Period.End));
}

TEST_F(SalaryActionsTest, DeletingAsksThenOpensTheCardsAgain) {
    auto salary = StoreSalary(EmployeeID, 2025, 5, dsStored);
    ASSERT_EQ(Cards(), std::vector<int>(3, dsStored));
    // Answer is the fixture's reply to the confirmation question; a "no" must leave the stored
    // salary and its cards as they were.
    Answer = false;
    EXPECT_EQ(DeleteSalary(Data, *salary, nullptr), TSalaryChange::None);
    EXPECT_EQ(StoredStatus(EmployeeID), dsStored);
    Answer = true;
    EXPECT_EQ(DeleteSalary(Data, *salary, nullptr), TSalaryChange::StatusChanged);
    EXPECT_FALSE(Data.LoadSalary(EmployeeID, 2025, 5));
    EXPECT_EQ(Cards(), std::vector<int>(3, dsEditing));
    // Both attempts asked the question, the refused one included; the first question names the
    // employee and the month.
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_EQ(Questions[0],
              QString::fromUtf8("佐藤 花子\r\n2025年5月度\r\nこの給与データを削除します。\r\nよろしいですか？"));
}

TEST_F(SalaryActionsTest, ALockedSalaryIsNeitherOpenedAgainNorDeleted) {
    auto salary = StoreSalary(EmployeeID, 2025, 5, dsLocked);
    // A locked salary throws before any question is asked, so Questions stays empty and salary and
    // cards stay locked.
    EXPECT_THROW(UnconfirmSalary(Data, *salary), std::runtime_error);
    EXPECT_THROW(DeleteSalary(Data, *salary, nullptr), std::runtime_error);
    EXPECT_TRUE(Questions.empty());
    EXPECT_EQ(StoredStatus(EmployeeID), dsLocked);
    EXPECT_EQ(Cards(), std::vector<int>(3, dsLocked));
}

TEST_F(SalaryActionsTest, AFailedSaveChangesNeitherTheSalaryNorACard) {
    auto salary = OpenSalary(Data, EmployeeID, 2025, 5);
    // A trigger that aborts every insert into salary_scores makes the confirming save fail, and
    // the checks below show that nothing of it was kept.
    Sql(Data).ExecSQL("CREATE TRIGGER fail_scores BEFORE INSERT ON salary_scores BEGIN SELECT RAISE(ABORT, 'disk "
                      "full'); END");
    try {
        ::ConfirmSalary(Data, *salary);
        ADD_FAILURE() << "the save should fail";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("給与データを保存できませんでした"), std::string::npos) << e.what();
    }
    EXPECT_EQ(salary->Status, dsEditing);
    // An empty UpdateKey marks a salary never stored; after the failure the object must still look
    // new and editable.
    EXPECT_TRUE(salary->UpdateKey.empty()) << "still a new salary";
    EXPECT_EQ(Sql(Data).GetRecordCount("salaries"), 0);
    EXPECT_EQ(Cards(), std::vector<int>(3, dsEditing));
}

TEST_F(SalaryActionsTest, ConfirmingAMonthIsOneTransaction) {
    const int second = AddPaidEmployee("鈴木 一郎");
    WorkMonth(second, 2025, 5, 2);
    auto first = OpenSalary(Data, EmployeeID, 2025, 5);
    auto other = OpenSalary(Data, second, 2025, 5);
    const std::vector<TSalary*> month{first.get(), other.get()};
    // The trigger fails only the second employee's scores, so it is the first salary's
    // already-made save that must be rolled back.
    Sql(Data).ExecSQL("CREATE TRIGGER fail_second BEFORE INSERT ON salary_scores WHEN NEW.employeeId=" +
                      std::to_string(second) + " BEGIN SELECT RAISE(ABORT, 'test failure'); END");
    EXPECT_THROW(ConfirmSalaries(Data, month), std::runtime_error);
    EXPECT_EQ(Sql(Data).GetRecordCount("salaries"), 0) << "the first salary's save was undone too";
    EXPECT_EQ(Cards(), std::vector<int>(3, dsEditing));
    EXPECT_EQ(first->Status, dsEditing);

    Sql(Data).ExecSQL("DROP TRIGGER fail_second");
    EXPECT_EQ(ConfirmSalaries(Data, month), 2);
    EXPECT_EQ(first->Status, dsStored);
    EXPECT_EQ(StoredStatus(second), dsStored);
    EXPECT_EQ(Cards(), std::vector<int>(3, dsStored));
    // Both salaries are now stored, so a second run confirms none and returns 0.
    EXPECT_EQ(ConfirmSalaries(Data, month), 0) << "nothing left to confirm";
}

TEST_F(SalaryActionsTest, OnlyASalaryBeingEditedIsRebuiltFromTheCards) {
    const int confirmedID = AddPaidEmployee("高橋 次郎");
    WorkMonth(confirmedID, 2025, 5, 3);
    StoreSalary(EmployeeID, 2025, 5, dsEditing);
    const auto confirmed = StoreSalary(confirmedID, 2025, 5, dsStored);
    // A day's card changes afterwards (as the calendar or an import might do) and the premiums change.
    Sql(Data).ExecSQL("UPDATE timecards SET activeMinutes=activeMinutes+600, work_overDay=work_overDay+600");
    // Raising the over-day rate changes the premium, so a rebuilt salary pays more than the one
    // saved before the change.
    Setting.SetPayRate(wtkOverDay, 1.5);
    const auto editing = LoadScoredSalary(Data, EmployeeID, 2025, 5);
    const auto stored = LoadScoredSalary(Data, confirmedID, 2025, 5);
    EXPECT_EQ(editing->Score.ActiveMinutes, confirmed->Score.ActiveMinutes + 3 * 600);
    EXPECT_GT(editing->TotalPayment.Price, confirmed->TotalPayment.Price);
    // The confirmed salary keeps its stored score and amounts, so only the salary in editing was
    // rebuilt from the changed cards and rates.
    EXPECT_EQ(stored->Score.ActiveMinutes, confirmed->Score.ActiveMinutes);
    for (auto [shown, saved] : {std::pair{&stored->TotalPayment, &confirmed->TotalPayment},
                                std::pair{&stored->TotalSupply, &confirmed->TotalSupply},
                                std::pair{&stored->IncomeTax, &confirmed->IncomeTax},
                                std::pair{&stored->OverItems[wtkOverDay], &confirmed->OverItems[wtkOverDay]}})
        EXPECT_EQ(shown->Price, saved->Price) << saved->Name;
}

} // namespace
