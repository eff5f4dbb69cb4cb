// Social insurance on the screens: the insurer chosen in the rule set editor, the employee's insurance page
// typed into and saved, and the determination screen applying the grades of April to June.
#include <QLabel>
#include <QTabWidget>

#include "app/qtext.h"

#include "masterfixture.h"
#include "screens/master/employeeeditor.h"
#include "screens/master/employeelist.h"
#include "screens/rules/ruleactions.h"
#include "screens/salary/insurancegrades.h"

namespace {

// setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
// signal is emitted by hand to run the dialog's handler as a click would.
void Choose(QWidget* dlg, const char* combo, const QString& text) {
    auto* box = MasterTest::Child<QComboBox>(dlg, combo);
    const int index = box->findText(text);
    // A missing entry stops the helper with the text in the failure; being a void function it may
    // use ASSERT.
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

TEST_F(MasterTest, InsurerIsChosenInTheRuleSetEditor) {
    QString source;
    WithEditor([&] { EditCalcSetting(nullptr, csmInsurance); },
               [&](QWidget* dlg) {
                   EXPECT_EQ(dlg->windowTitle(), "社会保険の設定");
                   Choose(dlg, "ComboPrefecture", "東京都");
                   Choose(dlg, "ComboCollection", Q(PremiumCollectionText(pcSameMonth)));
                   auto* grid = Child<TExGrid>(dlg, "FGridRates");
                   // Row 3 of the rates grid is checked for its start month and two of its rates.
                   EXPECT_EQ(grid->Cells(0, 3), "2026/04");
                   EXPECT_EQ(grid->Cells(1, 3), "9.85");
                   EXPECT_EQ(grid->Cells(3, 3), "0.23");
                   source = Child<QLabel>(dlg, "LabelRateSource")->text();
                   ClickOK(dlg);
               });
    EXPECT_EQ(source, "協会けんぽ 東京都支部の料率(プログラムに登録済み)です。");
    TCalcSetting stored;
    Data.LoadCalcSetting(stored);
    // The chosen prefecture and collection month are stored in the calc setting and reach
    // Data.Setting() at once, without reloading.
    EXPECT_EQ(stored.SocialInsurance.Prefecture, 13);
    EXPECT_EQ(stored.SocialInsurance.Collection, pcSameMonth);
    EXPECT_TRUE(stored.SocialInsurance.Rates.empty()) << "the association's rows follow the program";
    EXPECT_EQ(Data.Setting().SocialInsurance.Prefecture, 13);

    // A society without rates is refused and the editor stays open.
    WithEditor([&] { EditCalcSetting(nullptr, csmInsurance); },
               [&](QWidget* dlg) {
                   // Switching to a society insurer and clearing the first column of every row
                   // below the header leaves it with no usable rates.
                   Choose(dlg, "ComboInsurer", "健康保険組合");
                   auto* grid = Child<TExGrid>(dlg, "FGridRates");
                   for (int r = 1; r < grid->RowCount(); ++r)
                       grid->SetCells(0, r, "");
                   ClickOK(dlg);
                   // The refused OK leaves the dialog shown, so Cancel is needed to close it and
                   // end the step.
                   EXPECT_TRUE(dlg->isVisible());
                   ClickCancel(dlg);
               });
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), "健康保険組合の保険料率を入力してください");
}

TEST_F(MasterTest, InsurancePageKeepsBirthDateAndGrades) {
    TEmployee e;
    e.Name = "山田太郎";
    e.BaseSalary = 280000;
    e.EnterDate = EncodeDate(2026, 4, 1);
    // The employee gets one supply item of 12,000 besides the base pay of 280,000, which together
    // make the 292,000 proposed for the first grade.
    e.SalaryItems.push_back(Data.LoadSalaryItem(AddItem("通勤手当", sikSupply)));
    e.SalaryItems[0]->Price = 12000;
    ASSERT_GT(Data.SaveEmployee(e), 0);
    auto list = MakeList<TFormEmployeeList>();
    list->Grid()->SetRow(1);
    QString proposed, note;
    WithEditor([&] { list->ActionEditEmployeeExecute(); },
               [&](QWidget* dlg) {
                   Child<QTabWidget>(dlg, "PageMain")->setCurrentWidget(Child<QWidget>(dlg, "SheetInsurance"));
                   // The first grade is proposed from the fixed pay: 280,000 + 12,000 from April 2026.
                   proposed = Child<QLineEdit>(dlg, "EBoxRemuneration")->text() + " " +
                              Child<QLineEdit>(dlg, "EBoxGradeFrom")->text() + " " +
                              Child<QLineEdit>(dlg, "EBoxHealthStandard")->text();
                   // The birth date is typed before the first grade is set.
                   Type(dlg, "EBoxBirthDate", "1986/05/10");
                   Child<QPushButton>(dlg, "ButtonSetGrade")->click();
                   // A second row typed by the clerk: 定時決定 from September.
                   Type(dlg, "EBoxGradeFrom", "2026/09");
                   Type(dlg, "EBoxRemuneration", "305000");
                   // ButtonGrade works out the grades for the typed 305,000 and shows them in the
                   // note; the saved grade then holds 300,000 for both health and pension.
                   Child<QPushButton>(dlg, "ButtonGrade")->click();
                   note = Child<QLabel>(dlg, "LabelNote")->text();
                   Choose(dlg, "ComboReason", "定時決定");
                   Child<QPushButton>(dlg, "ButtonSetGrade")->click();
                   // Unchecking leaves PensionInsured false in the saved record.
                   Child<QCheckBox>(dlg, "CBoxPensionInsured")->setChecked(false);
                   ClickOK(dlg);
               });
    EXPECT_EQ(proposed, "292,000 2026/04 300,000");
    EXPECT_EQ(note, "健康保険 22等級、厚生年金 19等級");
    TEmployee saved;
    ASSERT_TRUE(Data.LoadEmployee(e.ID, saved));
    EXPECT_EQ(saved.Insurance.BirthDate, EncodeDate(1986, 5, 10));
    EXPECT_FALSE(saved.Insurance.PensionInsured);
    ASSERT_EQ(saved.Insurance.Grades.size(), 2u);
    // The first grade keeps the acquisition reason from April 2026; the second the regular reason
    // from September.
    EXPECT_EQ(saved.Insurance.Grades[0], (TInsuranceGrade{202604, 300000, 300000, grAcquisition}));
    EXPECT_EQ(saved.Insurance.Grades[1], (TInsuranceGrade{202609, 300000, 300000, grRegular}));

    // Reopened, the page shows them newest first; a wrong birth date is refused on its page.
    QStringList top;
    WithEditor([&] { list->ActionEditEmployeeExecute(); },
               [&](QWidget* dlg) {
                   // Row 1 of the grade grid holds the newest grade, September, ahead of April.
                   top = Row(Child<TExGrid>(dlg, "FGradeGrid"), 1, 0, 3);
                   // An impossible date: month 13, day 40.
                   Type(dlg, "EBoxBirthDate", "1986/13/40");
                   ClickOK(dlg);
                   // The refused OK switches the tabs to the insurance page, where the bad date
                   // is.
                   EXPECT_EQ(Child<QTabWidget>(dlg, "PageMain")->currentWidget(), Child<QWidget>(dlg, "SheetInsurance"));
                   ClickCancel(dlg);
               });
    EXPECT_EQ(top, (QStringList{"2026/09", "300,000円 (22等級)", "300,000円 (19等級)", "定時決定"}));
    EXPECT_EQ(Messages.back(), "生年月日を「1980/04/01」の形で入力してください");
}

TEST_F(MasterTest, DeterminationAppliesTheGradesOfAprilToJune) {
    TEmployee e;
    e.Name = "佐藤花子";
    e.Code = "007";
    e.BaseSalary = 300000;
    e.Insurance.BirthDate = EncodeDate(1990, 1, 1);
    e.Insurance.SetGrade({202509, 300000, 300000, grRegular});
    ASSERT_GT(Data.SaveEmployee(e), 0);
    // April and May pay 350,000 and June 380,000, each with its whole month as the scored period,
    // so the days shown are 30, 31 and 30.
    for (int m = 4; m <= 6; ++m) {
        TSalary s(e.ID, 2026, m);
        s.Setting = &Setting;
        s.ApplyEmployee(&e);
        s.Score.StartDate = EncodeDate(2026, m, 1);
        s.Score.EndDate = EncodeDate(2026, m, DaysInMonth(2026, m));
        s.BaseSalary.Price = m == 6 ? 380000 : 350000;
        s.Calc();
        ASSERT_GT(Data.SaveSalary(s), 0);
    }
    auto screen = MakeList<TFormInsuranceGrades>();
    screen->SetYear(2026);
    screen->RefreshData();
    ASSERT_EQ(screen->Rows().size(), 1u);
    TExGrid* g = screen->Grid();
    // The average of the three months is (350,000 + 350,000 + 380,000) / 3 = 360,000, set against
    // the current grade of 300,000 from September 2025 and applied from September 2026.
    EXPECT_EQ(Row(g, 1, 0, 15), (QStringList{"✓", "定時決定", "007", "佐藤花子", "350,000", "30", "350,000", "31",
                                            "380,000", "30", "360,000", "300,000", "300,000", "360,000", "360,000",
                                            "2026/09"}));
    // Exported for a spreadsheet: amounts as numbers, units in the captions, a mark Shift_JIS has.
    QStringList csv;
    // With the true argument the header line is written too, so one employee gives two lines; the
    // check mark becomes ○ and amounts lose their commas.
    ASSERT_TRUE(g->SaveToCSV(&csv, true));
    ASSERT_EQ(csv.size(), 2);
    EXPECT_TRUE(csv[0].startsWith("適用,区分,コード,氏名,\"4月 報酬(円)\",日数(日),")) << csv[0].toStdString();
    EXPECT_EQ(csv[1], "○,定時決定,007,佐藤花子,350000,30,350000,31,380000,30,360000,300000,300000,360000,360000,2026/09");
    // Space takes the mark off and puts it on again.
    g->setFocus();
    g->SetRow(1);
    // The first Space clears the mark; the second sets it again, so ApplyChosen applies that one
    // row.
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(g->Cells(0, 1), "");
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(screen->ApplyChosen(), 1);
    TEmployee saved;
    ASSERT_TRUE(Data.LoadEmployee(e.ID, saved));
    // The new grade starts in September 2026; August still finds the grade of September 2025.
    EXPECT_EQ(*saved.Insurance.GradeOn(202609), (TInsuranceGrade{202609, 360000, 360000, grRegular}));
    EXPECT_EQ(saved.Insurance.GradeOn(202608)->Health, 300000);
    // Applied, the row has nothing more to change.
    EXPECT_EQ(g->Cells(0, 1), "");
}
