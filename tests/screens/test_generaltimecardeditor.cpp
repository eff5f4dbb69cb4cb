#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/localsetting.h"
#include "app/modalsteps.h"
#include "domain/salary.h"
#include "screenfixture.h"
#include "screens/timecards/generaltimecardeditor.h"

namespace {
template <class T> T* Child(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}
} // namespace

class GeneralTimeCardEditorTest : public ScreenTest {
protected:
    int SecondID = 0;
    std::unique_ptr<TLocalSetting> Settings;
    std::unique_ptr<TGeneralTimeCardEditor> Editor;

    void SetUp() override {
        ScreenTest::SetUp();
        Setting.ClosingDay = 20;
        TEmployee second;
        second.Name = "佐藤 花子";
        second.Code = "002";
        ASSERT_GT(Data.SaveEmployee(second), 0);
        SecondID = second.ID;
        Settings = std::make_unique<TLocalSetting>(Folder.Path / "orvane.ini");
        Settings->Write(LocalKeys::InputData::InitDate, 1);
        SetLocalSetting(Settings.get());
        Editor.reset(CreateForm<TGeneralTimeCardEditor>());
    }
    void TearDown() override {
        Editor.reset();
        SetLocalSetting(nullptr);
        ScreenTest::TearDown();
    }
    QString Status() const { return Editor->LabelDataStatus->text(); }
    int SelectedDay() const { return Editor->ComboDate->currentData().toInt(); }
};

TEST_F(GeneralTimeCardEditorTest, OpensOnYesterdaysCardOfTheFirstEmployee) {
    QString title, status, start;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        title = Child<QLabel>(dlg, "LabelTitle")->text();
        status = Status();
        start = Child<QLineEdit>(dlg, "EBoxStartTime")->text();
        Child<QPushButton>(dlg, "ButtonCancel")->click();
    }});
    EXPECT_FALSE(Editor->Execute());
    const TDateTime yesterday = Today().AddDays(-1);
    EXPECT_EQ(title, QString::fromStdString(FormatDateTime("M月d日(ddd)", yesterday) + " の 山田 太郎 [001]"));
    EXPECT_EQ(status, "新規データです");
    EXPECT_EQ(start, "9:00");
}

TEST_F(GeneralTimeCardEditorTest, SavesAndMovesOnByDayAndByEmployee) {
    Editor->SetDate(EncodeDate(2025, 5, 20)); // a Tuesday, the last day of a 21→20 period
    const int day20 = EncodeDate(2025, 5, 20).DayNumber();
    int afterDay = 0, periodDays = 0, afterEmployee = 0, wrapped = 0;
    QString statusAfterSave, statusBack;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        Type(Child<QLineEdit>(dlg, "EBoxStartTime"), "1000");
        Shot(dlg, "generaltimecardeditor");
        Child<QPushButton>(dlg, "ButtonOK")->click(); // save and go to the next day
        afterDay = SelectedDay();
        periodDays = Editor->ComboDate->count();
        statusAfterSave = Status();
        Editor->ButtonNextEmployee->click(); // saves 21 April, goes to the second employee
        afterEmployee = Editor->ComboEmployee->currentData().toInt();
        Editor->ButtonNextEmployee->click(); // the last employee wraps to the first
        wrapped = Editor->ComboEmployee->currentData().toInt();
        Editor->ComboDate->setCurrentIndex(Editor->ComboDate->findData(day20 + 1));
        statusBack = Status();
        Child<QPushButton>(dlg, "ButtonCancel")->click();
    }});
    EXPECT_FALSE(Editor->Execute());
    EXPECT_EQ(afterDay, day20 + 1);
    EXPECT_EQ(periodDays, 31); // 21 May to 20 June
    EXPECT_EQ(statusAfterSave, "新規データです");
    EXPECT_EQ(afterEmployee, SecondID);
    EXPECT_EQ(wrapped, EmployeeID);
    EXPECT_EQ(statusBack, "保存済みのデータです");
    auto saved = Data.LoadTimeCard(EmployeeID, EncodeDate(2025, 5, 20));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->WorkTime.StartTime, EncodeDateTime(2025, 5, 20, 10, 0));
    EXPECT_EQ(saved->ActiveMinutes(), 420); // 10:00–18:00 less the default break of an hour
    EXPECT_EQ(saved->GetWorkDetail(wtkNormal), 420);
    EXPECT_NE(Data.LoadTimeCard(EmployeeID, EncodeDate(2025, 5, 21)), nullptr);
}

TEST_F(GeneralTimeCardEditorTest, ACardEnteredBeforeStoredOnesUpdatesTheirRunningTotals) {
    // Tuesday 15 April is stored first, then Monday 14 April of the same week is entered.
    Editor->SetDate(EncodeDate(2025, 4, 15));
    TModalSteps first({[&](QWidget* dlg) {
        Activate(dlg);
        Child<QPushButton>(dlg, "ButtonOK")->click();
        Editor->ComboDate->setCurrentIndex(Editor->ComboDate->findData(EncodeDate(2025, 4, 14).DayNumber()));
        Child<QPushButton>(dlg, "ButtonOK")->click();
        Child<QPushButton>(dlg, "ButtonCancel")->click();
    }});
    Editor->Execute();
    auto tuesday = Data.LoadTimeCard(EmployeeID, EncodeDate(2025, 4, 15));
    ASSERT_NE(tuesday, nullptr);
    EXPECT_EQ(tuesday->WeekMinutes, 480);
}

TEST_F(GeneralTimeCardEditorTest, AConfirmedPeriodOpensReadOnlyAsNewData) {
    TSalary salary(EmployeeID, 2025, 4);
    salary.Setting = &Setting;
    salary.Status = dsStored;
    ASSERT_GT(Data.SaveSalary(salary), 0);
    ASSERT_EQ(Data.GetSalaryStatus(EmployeeID, EncodeDate(2025, 4, 10)), dsStored);
    Editor->SetDate(EncodeDate(2025, 4, 10));
    bool ok = true, next = true;
    QString status;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        ok = Child<QPushButton>(dlg, "ButtonOK")->isEnabled();
        next = Editor->ButtonNextEmployee->isEnabled();
        status = Status();
        Child<QPushButton>(dlg, "ButtonCancel")->click();
    }});
    Editor->Execute();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(next);
    EXPECT_EQ(status, "新規データです");
    EXPECT_EQ(Editor->Draft().Status, dsStored);
}
