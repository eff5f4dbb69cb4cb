/*
 * Drives the general time-card editor the way a user would. Each test sets a date and calls
 * Execute. TModalSteps then runs a step on the open dialog that types, clicks, or switches the day
 * or employee, records what is shown, and finally cancels. Afterwards the test checks what Data
 * stored. The fixture adds a second employee and installs a local settings file for the editor's
 * lifetime, and questions are answered by TAnswers or a test's own question handler. The closing
 * day of 20 makes each period run from the 21st to the 20th.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/localsetting.h"
#include "app/modalsteps.h"
#include "app/questions.h"
#include "domain/salary.h"
#include "screenfixture.h"
#include "screens/timecards/generaltimecardeditor.h"

class GeneralTimeCardEditorTest : public ScreenTest {
protected:
    int SecondID = 0;
    std::unique_ptr<TLocalSetting> Settings;
    std::unique_ptr<TGeneralTimeCardEditor> Editor;

    void SetUp() override {
        ScreenTest::SetUp();
        // The period-length and next-day checks below depend on this closing day.
        Setting.ClosingDay = 20;
        TEmployee second;
        second.Name = "佐藤 花子";
        second.Code = "002";
        // SaveEmployee returns a positive value on success, and the ID is then read back from the
        // saved object.
        ASSERT_GT(Data.SaveEmployee(second), 0);
        SecondID = second.ID;
        Settings = std::make_unique<TLocalSetting>(Folder.Path / "orvane.ini");
        Settings->Write(LocalKeys::InputData::InitDate, 1);
        // The settings are registered before CreateForm and are only cleared in TearDown, after
        // the editor is gone.
        SetLocalSetting(Settings.get());
        Editor.reset(CreateForm<TGeneralTimeCardEditor>());
    }
    void TearDown() override {
        // The editor is destroyed before the settings it uses are unregistered and before the base
        // fixture tears down.
        Editor.reset();
        SetLocalSetting(nullptr);
        ScreenTest::TearDown();
    }
    QString Status() const { return Editor->LabelDataStatus->text(); }
    // The date combo stores day numbers as item data, so this value is compared with DayNumber()
    // results.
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
    // Without SetDate, the editor opens on yesterday for the first employee. Cancelling makes
    // Execute return false.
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
        // Saving on 20 May moves the editor to 21 May, which is the first day of the next period.
        afterDay = SelectedDay();
        periodDays = Editor->ComboDate->count();
        statusAfterSave = Status();
        Editor->ButtonNextEmployee->click(); // saves 21 April, goes to the second employee
        afterEmployee = Editor->ComboEmployee->currentData().toInt();
        Editor->ButtonNextEmployee->click(); // the last employee wraps to the first
        wrapped = Editor->ComboEmployee->currentData().toInt();
        // After wrapping back to the first employee, returning to 21 May shows the card saved when
        // the employee changed.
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
    // The 420 minutes all count as normal work; none is over-time.
    EXPECT_EQ(saved->ActiveMinutes(), 420); // 10:00–18:00 less the default break of an hour
    EXPECT_EQ(saved->GetWorkDetail(wtkNormal), 420);
    EXPECT_NE(Data.LoadTimeCard(EmployeeID, EncodeDate(2025, 5, 21)), nullptr);
}

// Both days take the default of 9:00 to 18:00 less an hour's break, which is 480 minutes.
TEST_F(GeneralTimeCardEditorTest, ACardEnteredBeforeStoredOnesUpdatesTheirRunningTotals) {
    // Tuesday 15 April is stored first, then Monday 14 April of the same week is entered.
    Editor->SetDate(EncodeDate(2025, 4, 15));
    TModalSteps first({[&](QWidget* dlg) {
        Activate(dlg);
        Child<QPushButton>(dlg, "ButtonOK")->click();
        // Saving Tuesday moved the editor to an unchanged Wednesday, so switching back to Monday
        // asks nothing. The next OK saves Monday.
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
    // A stored salary for April confirms the period that holds 10 April.
    TSalary salary(EmployeeID, 2025, 4);
    salary.Setting = &Setting;
    salary.Status = dsStored;
    ASSERT_GT(Data.SaveSalary(salary), 0);
    // This checks that the stored salary covers the chosen day before the editor opens it.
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
    // No card exists for the day, so the status still reads as new data even though the day is
    // read-only.
    EXPECT_EQ(status, "新規データです");
    EXPECT_EQ(Editor->Draft().Status, dsStored);
}

namespace {

// Answers the questions in place of the user and records them.
struct TAnswers {
    // The reply given to save questions, which have Yes, No and Cancel buttons. Every other box is
    // answered OK.
    TAnswer Save = TAnswer::No;
    // The text of every question and message, in the order asked.
    std::vector<QString> Asked;
    // The handler is installed here and removed in the destructor, so answering lasts exactly as
    // long as the object does.
    TAnswers() {
        SetQuestionHandler([this](const TQuestion& q) {
            Asked.push_back(q.Text);
            return TReply{q.Buttons == TButtons::YesNoCancel ? Save : TAnswer::OK, {}};
        });
    }
    ~TAnswers() { SetQuestionHandler(nullptr); }
};

} // namespace

TEST_F(GeneralTimeCardEditorTest, AChangedCardIsNotLeftWithoutAQuestion) {
    enum TLeave { OtherDay, OtherEmployee, EndInput, CloseWindow };
    struct {
        TLeave leave;
        TAnswer answer;
    } cases[] = {
        {OtherDay, TAnswer::Yes},      {OtherDay, TAnswer::No},          {OtherDay, TAnswer::Cancel},
        {OtherEmployee, TAnswer::Yes}, {OtherEmployee, TAnswer::Cancel}, {EndInput, TAnswer::Yes},
        {EndInput, TAnswer::Cancel},   {CloseWindow, TAnswer::No},       {CloseWindow, TAnswer::Cancel},
    };
    TAnswers answers;
    int n = 0;
    for (const auto& c : cases) {
        // A working day of its own for each case (Monday to Thursday, so that the next day is one too).
        const TDateTime day = EncodeDate(2025, 6, 2).AddDays(7 * (n / 4) + n % 4);
        ++n;
        Editor->SetDate(day);
        answers.Save = c.answer;
        answers.Asked.clear();
        int shownDay = 0, shownEmployee = 0;
        bool open = false;
        QString kept;
        TModalSteps steps({[&](QWidget* dlg) {
            Activate(dlg);
            // The first employee is selected, so every case edits EmployeeID's card on its own
            // day.
            Editor->ComboEmployee->setCurrentIndex(0);
            // Typing a start time marks the card as changed, so leaving it must ask whether to
            // save.
            Type(Child<QLineEdit>(dlg, "EBoxStartTime"), "1000");
            if (c.leave == OtherDay)
                Editor->ComboDate->setCurrentIndex(Editor->ComboDate->findData(day.DayNumber() + 1));
            else if (c.leave == OtherEmployee)
                Editor->ComboEmployee->setCurrentIndex(1);
            else if (c.leave == EndInput)
                Child<QPushButton>(dlg, "ButtonCancel")->click();
            else
                dlg->close();
            shownDay = SelectedDay();
            shownEmployee = Editor->ComboEmployee->currentData().toInt();
            open = dlg->isVisible();
            kept = Child<QLineEdit>(dlg, "EBoxStartTime")->text();
            // When the dialog is still open, further questions are answered No and the editor is
            // cancelled, so Execute can return without saving anything else.
            if (open) {
                answers.Save = TAnswer::No;
                Child<QPushButton>(dlg, "ButtonCancel")->click();
            }
        }});
        Editor->Execute();
        const int leave = int(c.leave);
        // Whichever way the card is left, the first question must be the save question.
        EXPECT_EQ(answers.Asked.size() >= 1 ? answers.Asked[0] : QString(), "変更を保存しますか？") << leave;
        const bool stays = c.answer == TAnswer::Cancel;
        // A non-empty UpdateKey marks a stored card, and only Yes may store the typed card for
        // that day.
        EXPECT_EQ(Data.LoadTimeCard(EmployeeID, day)->UpdateKey.empty(), c.answer != TAnswer::Yes) << leave;
        if (c.leave == OtherDay || c.leave == OtherEmployee) {
            // Cancel keeps the day and employee that were shown. Yes or No moves on, so for
            // example OtherDay with No shows the next day.
            EXPECT_EQ(shownDay, day.DayNumber() + (c.leave == OtherDay && !stays ? 1 : 0)) << leave;
            EXPECT_EQ(shownEmployee, c.leave == OtherEmployee && !stays ? SecondID : EmployeeID) << leave;
            EXPECT_EQ(Editor->Draft().EmployeeID, shownEmployee) << "the card shown is the one chosen";
        } else {
            // For ending input or closing the window, the dialog stays open only when the answer
            // is Cancel.
            EXPECT_EQ(open, stays) << leave;
        }
        if (stays) {
            EXPECT_EQ(kept, "1000") << "the typed time stays";
        }
    }
}

TEST_F(GeneralTimeCardEditorTest, EnterReachesTheStartTimeAndSavingReturnsToIt) {
    Editor->SetDate(EncodeDate(2025, 6, 2));
    QStringList path;
    auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "-"; };
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        // Stepping the day and the employee by the arrow keys stays in the list.
        for (QComboBox* list : {Editor->ComboDate, Editor->ComboEmployee}) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            path << focused();
        }
        // This moves back up to the first employee before Enter is used.
        QTest::keyClick(Editor->ComboEmployee, Qt::Key_Up);
        // Two Enters go from the employee list to the kind, then to the start time.
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            path << focused();
        }
        // Chosen from the list: one Enter from the kind.
        emit Editor->ComboEmployee->activated(0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        path << focused();
        for (QPushButton* save : {Child<QPushButton>(dlg, "ButtonOK"), Editor->ButtonNextEmployee}) {
            save->click();
            // The 20 ms wait processes events, so a focus change posted after the click takes
            // effect before focus is read.
            QTest::qWait(20);
            path << focused();
        }
        Child<QPushButton>(dlg, "ButtonCancel")->click();
    }});
    Editor->Execute();
    EXPECT_EQ(path, QStringList({"ComboDate", "ComboEmployee", "ComboBusinessKind", "EBoxStartTime", "EBoxStartTime",
                                 "EBoxStartTime", "EBoxStartTime"}))
        << path.join(",").toStdString();
}

TEST_F(GeneralTimeCardEditorTest, AStoredWorkedHolidayKeepsItsWorkWhenSavedAgain) {
    // Stores a calculated card directly through Data, bypassing the editor. SaveTimeCard is
    // expected to return 1.
    auto store = [this](TDateTime day, TBusinessKind kind, int endHour) {
        TTimeCard card(EmployeeID, day);
        card.Setting = &Setting;
        card.BusinessKind = kind;
        card.WorkTime = TTimeRange(trkWork, day.AddHours(9), day.AddHours(endHour));
        card.Calc();
        ASSERT_EQ(Data.SaveTimeCard(card), 1);
    };
    store(EncodeDate(2025, 6, 6), bkNormal, 18);       // Friday, worked
    store(EncodeDate(2025, 6, 8), bkLegalHoliday, 12); // Sunday, worked three hours
    Editor->SetDate(EncodeDate(2025, 6, 6));
    TAnswers answers; // いいえ when leaving the changed last card
    bool saturdayWorked = true, sundayWorked = false, sundayShown = false, nextSaturdayWorked = true;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        Child<QPushButton>(dlg, "ButtonOK")->click(); // Friday saved, on to Saturday (new)
        // Saturday becomes a scheduled holiday, and the work check is read straight after the kind
        // changes.
        Child<QComboBox>(dlg, "ComboBusinessKind")->setCurrentIndex(bkScheduledHoliday);
        saturdayWorked = Child<QCheckBox>(dlg, "CBoxWorkDay")->isChecked();
        Child<QPushButton>(dlg, "ButtonOK")->click(); // Saturday saved as not worked, on to Sunday
        // The stored Sunday opens as worked, with its time fields visible.
        sundayWorked = Child<QCheckBox>(dlg, "CBoxWorkDay")->isChecked();
        sundayShown = Child<QLineEdit>(dlg, "EBoxStartTime")->isVisible();
        Child<QPushButton>(dlg, "ButtonOK")->click();
        Editor->ComboDate->setCurrentIndex(Editor->ComboDate->findData(EncodeDate(2025, 6, 14).DayNumber()));
        // The kind of 14 June is changed and then left on Cancel, which TAnswers answers with No,
        // so that day is not stored.
        Child<QComboBox>(dlg, "ComboBusinessKind")->setCurrentIndex(bkScheduledHoliday);
        nextSaturdayWorked = Child<QCheckBox>(dlg, "CBoxWorkDay")->isChecked();
        Child<QPushButton>(dlg, "ButtonCancel")->click();
    }});
    Editor->Execute();
    EXPECT_FALSE(saturdayWorked) << "a worked business day does not make the next holiday worked";
    EXPECT_FALSE(nextSaturdayWorked) << "nor does a worked holiday";
    EXPECT_TRUE(sundayWorked);
    EXPECT_TRUE(sundayShown);
    // Saturday is stored with no work, and Sunday keeps 9:00 to 12:00, which is 180 minutes.
    EXPECT_EQ(Data.LoadTimeCard(EmployeeID, EncodeDate(2025, 6, 7))->ActiveMinutes(), 0);
    EXPECT_EQ(Data.LoadTimeCard(EmployeeID, EncodeDate(2025, 6, 8))->ActiveMinutes(), 180);
}

TEST_F(GeneralTimeCardEditorTest, TheEmployeeListShowsCodesAndDigitsLeaveTheDayAlone) {
    QStringList employees;
    QString dayAfterDigits;
    Editor->SetDate(EncodeDate(2025, 6, 2));
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        for (int i = 0; i < Editor->ComboEmployee->count(); ++i)
            employees << Editor->ComboEmployee->itemText(i);
        Editor->ComboDate->setFocus();
        QTest::keyClicks(Editor->ComboDate, "15");
        dayAfterDigits = Editor->ComboDate->currentText().trimmed();
        Child<QPushButton>(dlg, "ButtonCancel")->click();
    }});
    Editor->Execute();
    // Each entry is the name followed by the code in brackets, in the order the employees were
    // stored.
    EXPECT_EQ(employees, QStringList({"山田 太郎 [001]", "佐藤 花子 [002]"}));
    // The typed digits leave the selected day at 2 June.
    EXPECT_EQ(dayAfterDigits, "6月 2日");
}

// 前月 and 翌月 move the day shown: its title, its kind and its card come with it, and saving saves that day
// (asking first when the card left was changed).
TEST_F(GeneralTimeCardEditorTest, PriorMonthShowsThatDaysCardAndSavesThatDay) {
    TTimeCard stored(EmployeeID, EncodeDate(2025, 4, 14));
    stored.Setting = &Setting;
    stored.RegularMinutes = 480;
    // The stored card runs from 7:00 to 16:00. Only the end time is changed below, to 17:00.
    stored.WorkTime = TTimeRange(trkWork, EncodeDateTime(2025, 4, 14, 7, 0), EncodeDateTime(2025, 4, 14, 16, 0));
    stored.Calc();
    ASSERT_EQ(Data.SaveTimeCard(stored), 1) << Data.LastError();
    // 前月 moves from 14 May back to 14 April.
    Editor->SetDate(EncodeDate(2025, 5, 14));
    std::vector<QString> questions;
    // Every question is answered No. Only one is expected: the save question when the changed 14
    // May card is left.
    SetQuestionHandler([&](const TQuestion& q) {
        questions.push_back(q.Text);
        return TReply{TAnswer::No, {}};
    });
    QString title, start, status, titleAfterSave;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        Type(Child<QLineEdit>(dlg, "EBoxStartTime"), "1000"); // a change on 14 May, dropped on いいえ
        Editor->ButtonPriorMonth->click();
        title = Child<QLabel>(dlg, "LabelTitle")->text();
        start = Child<QLineEdit>(dlg, "EBoxStartTime")->text();
        status = Status();
        Type(Child<QLineEdit>(dlg, "EBoxEndTime"), "1700");
        Child<QPushButton>(dlg, "ButtonOK")->click(); // saves 14 April, goes to 15 April
        titleAfterSave = Child<QLabel>(dlg, "LabelTitle")->text();
        Child<QPushButton>(dlg, "ButtonCancel")->click();
    }});
    EXPECT_FALSE(Editor->Execute());
    // The handler is removed as soon as Execute returns, because the vector it captures goes away
    // when the test ends.
    SetQuestionHandler(nullptr);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "変更を保存しますか？");
    EXPECT_EQ(title, "4月14日(月) の 山田 太郎 [001]");
    EXPECT_EQ(start, "7:00");
    EXPECT_EQ(status, "保存済みのデータです");
    EXPECT_EQ(titleAfterSave, "4月15日(火) の 山田 太郎 [001]");
    auto april = Data.LoadTimeCard(EmployeeID, EncodeDate(2025, 4, 14));
    ASSERT_NE(april, nullptr);
    EXPECT_EQ(april->WorkTime.StartTime, EncodeDateTime(2025, 4, 14, 7, 0));
    EXPECT_EQ(april->WorkTime.EndTime, EncodeDateTime(2025, 4, 14, 17, 0));
    TTimeCard none;
    // This overload returns false when no card is stored. Nothing was stored for 15 May because
    // saving 14 April moved the editor to 15 April.
    EXPECT_FALSE(Data.LoadTimeCard(EmployeeID, EncodeDate(2025, 5, 14), none)) << "the change on 14 May was dropped";
    EXPECT_FALSE(Data.LoadTimeCard(EmployeeID, EncodeDate(2025, 5, 15), none));
}
