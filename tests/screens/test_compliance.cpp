// The labour-law screens: the check of working hours and paid leave, the marks of the time card list, the
// paid-leave register, the employee editor's labour page and the record history of the card editor.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QTabWidget>

#include "app/navigation.h"
#include "app/qtext.h"
#include "masterfixture.h"
#include "screens/compliance/compliancelook.h"
#include "screens/compliance/compliancesummary.h"
#include "screens/compliance/historyview.h"
#include "screens/compliance/paidleaveregister.h"
#include "screens/compliance/workhourscheck.h"
#include "screens/master/employeeeditor.h"
#include "screens/master/employeelist.h"
#include "screens/rules/ruleactions.h"
#include "screens/timecards/timecardeditor.h"
#include "screens/timecards/timecardlistbyemployee.h"
#include "screens/timecards/timecardlistbydate.h"
#include "screens/timecards/timecardlistbymonth.h"

namespace {

class ComplianceScreenTest : public MasterTest {
protected:
    int Driver = 0, Clerk = 0;

    void SetUp() override {
        MasterTest::SetUp();
        TEmployee d;
        d.Name = "運転 一郎";
        d.IsDriver = true;
        ASSERT_GT(Data.SaveEmployee(d), 0);
        Driver = d.ID;
        Clerk = AddEmployee("事務 花子");
        // Salary month June 2026 runs from 21 May to 20 June. Monday 1 June: 5:00-20:30, then a rest of 8:30.
        for (int id : {Driver, Clerk}) {
            AddCard(id, D(2026, 6, 1), 0, 500, 0, 2030);
            AddCard(id, D(2026, 6, 2), 0, 500, 0, 1400);
            AddCard(id, D(2026, 6, 3), 0, 800, 0, 1700);
        }
    }

    std::unique_ptr<TFormWorkHoursCheck> CheckScreen() {
        std::unique_ptr<TFormWorkHoursCheck> screen(CreateForm<TFormWorkHoursCheck>());
        screen->SetYearMonth(2026, 6);
        screen->RefreshData();
        return screen;
    }
};

} // namespace

TEST_F(ComplianceScreenTest, CheckScreenColoursTheBrokenFiguresAndOpensTheDay) {
    auto screen = CheckScreen();
    TExGrid* g = screen->Grid();
    const int row = screen->RowOfEmployee(Driver);
    ASSERT_EQ(row, TFormWorkHoursCheck::HeaderRows) << "drivers come first";
    using C = TFormWorkHoursCheck;
    EXPECT_EQ(g->Cells(C::colName, row), "運転 一郎");
    EXPECT_EQ(g->Cells(C::colMonthRestraint, row), "33:30");
    EXPECT_EQ(g->Cells(C::colLongest, row), "15:30");
    EXPECT_EQ(g->Cells(C::colShortestRest, row), "8:30");
    EXPECT_EQ(g->Cells(C::colLongDays, row), "1日");
    EXPECT_EQ(g->Cells(C::colMonthRestraint, 1), "284時間");
    EXPECT_TRUE(g->Cells(C::colNotes, row).startsWith("6/1 拘束時間が15時間を超えています（15:30）"));
    EXPECT_EQ(screen->CellLevel(C::colShortestRest, row), rlBroken);
    EXPECT_EQ(screen->CellLevel(C::colMonthRestraint, row), rlOK);
    EXPECT_EQ(g->PrintCellParam(C::colShortestRest, row).BackColor, LevelBackColor(rlBroken));
    EXPECT_EQ(g->PrintCellParam(C::colMonthRestraint, row).BackColor,
              g->PrintCellParam(C::colYearOvertime, row).BackColor);
    // The clerk is no driver: the paid leave only.
    const int clerkRow = screen->RowOfEmployee(Clerk);
    EXPECT_EQ(g->Cells(C::colMonthRestraint, clerkRow), "－");
    EXPECT_EQ(g->Cells(C::colShortestRest, clerkRow), "");
    EXPECT_EQ(screen->CellLevel(C::colNotes, clerkRow), rlOK);
    EXPECT_EQ(screen->findChild<QLabel*>("LabelWarning")->text(), "基準を超えた従業員: 1人、基準に近い従業員: 0人");

    // Enter on the rest opens the list at the day of the short rest; on the restraint at the long day.
    std::vector<std::pair<int, TDateTime>> opened;
    TNavigation navigation;
    navigation.OnShowTimeCardsOfDay = [&](int employeeID, TDateTime day) { opened.emplace_back(employeeID, day); };
    SetNavigation(&navigation);
    screen->show();
    for (int col : {int(C::colShortestRest), int(C::colLongest)}) {
        g->SetCell(col, row);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Return);
    }
    SetNavigation(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], std::make_pair(Driver, D(2026, 6, 2)));
    EXPECT_EQ(opened[1], std::make_pair(Driver, D(2026, 6, 1)));

    // Printed on one page, exported with the figures.
    QPrinter& printer = screen->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Folder.File("check.pdf")));
    screen->PrintTo(printer);
    EXPECT_GT(QFile(QString::fromStdString(Folder.File("check.pdf"))).size(), 1000);
    screen->ExportToFile(QString::fromStdString(Folder.File("check.csv")));
    QStringList csv;
    ASSERT_TRUE(g->SaveToCSV(&csv, true, {{}, {C::colIcon}}));
    // For a spreadsheet: the code before the name, a count as a number with its unit in the caption.
    EXPECT_TRUE(csv[0].startsWith("コード,従業員名,月の拘束時間,年の拘束時間,最長の拘束,最短の休息,14時間超の日(日),"
                                  "休日労働(日),年の時間外労働,有給休暇の取得日数,取得期限,注意事項"))
        << csv[0].toStdString();
    EXPECT_TRUE(csv[2].startsWith(",\"運転 一郎\",33:30,33:30,15:30,8:30,1,,")) << csv[2].toStdString();
    EXPECT_TRUE(csv[3].startsWith(",\"事務 花子\",,,")) << "no restraint for a clerk: " << csv[3].toStdString();
}

TEST_F(ComplianceScreenTest, TheAgreementWidensTheMonthAndHomeTellsWhoBrokeARule) {
    Setting.DriverAgreement = true;
    auto screen = CheckScreen();
    EXPECT_EQ(screen->Grid()->Cells(TFormWorkHoursCheck::colMonthRestraint, 1), "310時間(協定)");
    const TComplianceSummary summary = SummarizeCompliance(Data, D(2026, 6, 10));
    EXPECT_EQ(summary.BrokenDrivers, QStringList{"運転 一郎"});
    EXPECT_TRUE(summary.LeaveToTake.isEmpty());
    EXPECT_EQ(ComplianceLine(summary),
              "今月、労働時間の基準を超えたドライバー: 運転 一郎。（勤怠管理の「労働時間のチェック」で確認できます）");
    EXPECT_TRUE(ComplianceLine(SummarizeCompliance(Data, D(2026, 8, 10))).isEmpty());
}

TEST_F(ComplianceScreenTest, TheDriversTimeCardListMarksTheDaysThatBreakADailyRule) {
    for (int id : {Driver, Clerk}) {
        std::unique_ptr<TFormTimeCardListByEmployee> list(CreateForm<TFormTimeCardListByEmployee>());
        list->SetEmployeeID(id);
        list->SetYearMonth(2026, 6);
        list->RefreshData();
        const TExGrid* g = list->Grid();
        const int monday = RowOfDay(g, D(2026, 6, 1)), tuesday = RowOfDay(g, D(2026, 6, 2));
        const int wednesday = RowOfDay(g, D(2026, 6, 3));
        if (id == Driver) {
            EXPECT_EQ(g->Cells(1, monday), "▲ 6/1");
            EXPECT_EQ(g->Cells(1, tuesday), "▲ 2");
            EXPECT_EQ(g->Cells(1, wednesday), "3");
            EXPECT_EQ(g->Model()->data(g->Model()->index(tuesday, 1), Qt::ToolTipRole).toString(),
                      "休息期間: 休息期間が9時間未満です（8:30）");
            EXPECT_EQ(g->PrintCellParam(1, monday).BackColor, LevelBackColor(rlBroken));
        } else {
            EXPECT_EQ(g->Cells(1, monday), "6/1");
            EXPECT_FALSE(g->Model()->data(g->Model()->index(tuesday, 1), Qt::ToolTipRole).isValid());
        }
    }
}

TEST_F(ComplianceScreenTest, RegisterListsTheGrantsTheDaysTakenAndTheBalance) {
    TEmployee e;
    ASSERT_TRUE(Data.LoadEmployee(Clerk, e));
    const TDateTime grant = IncMonth(Today(), -1);
    e.EnterDate = IncMonth(grant, -6);
    ASSERT_GT(Data.SaveEmployee(e), 0);
    AddDayOff(Clerk, grant.AddDays(2), bkPaidHoliday, 0.5);
    std::unique_ptr<TFormPaidLeaveRegister> list(CreateForm<TFormPaidLeaveRegister>());
    list->SetEmployeeID(Clerk);
    list->RefreshData();
    const TExGrid* g = list->Grid();
    using C = TFormPaidLeaveRegister;
    ASSERT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->Cells(C::colName, 1), "事務 花子");
    EXPECT_EQ(Row(g, 1, C::colDate, C::colBalance),
              (QStringList{Q(FormatDateTime("yyyy/MM/dd", grant)), "付与", "10日", "", "10日"}));
    EXPECT_TRUE(g->Cells(C::colNote, 1).startsWith("勤続6か月　出勤率100.0％"))
        << g->Cells(C::colNote, 1).toStdString();
    EXPECT_EQ(Row(g, 2, C::colDate, C::colBalance),
              (QStringList{Q(FormatDateTime("yyyy/MM/dd", grant.AddDays(2))), "取得(半日)", "", "0.5日", "9.5日"}));
    EXPECT_EQ(list->ComboEmployee()->currentText(), "事務 花子");
    // Exported for a spreadsheet: the code and name on each line, the days as numbers.
    QStringList csv;
    ASSERT_TRUE(g->SaveToCSV(&csv, true, {}, TExGrid::TCsvEncoding::Utf8Bom));
    ASSERT_EQ(csv.size(), 3);
    EXPECT_EQ(csv[0], "コード,従業員名,日付,内容,付与日数(日),取得日数(日),残日数(日),備考");
    EXPECT_TRUE(csv[1].startsWith(",\"事務 花子\"," + Q(FormatDateTime("yyyy/MM/dd", grant)) + ",付与,10,,10,"))
        << csv[1].toStdString();
    EXPECT_TRUE(csv[2].startsWith(",\"事務 花子\"," + Q(FormatDateTime("yyyy/MM/dd", grant.AddDays(2))) +
                                  ",取得(半日),,0.5,9.5"))
        << csv[2].toStdString();
    // All employees: the driver has no hire date.
    list->SetEmployeeID(0);
    list->RefreshData();
    EXPECT_EQ(g->Cells(C::colNote, 1), "入社日が未入力です");
    EXPECT_EQ(g->Cells(C::colName, 2), "事務 花子");
}

TEST_F(ComplianceScreenTest, EmployeeEditorSetsTheDriverFlagAndAppliesADueGrant) {
    TEmployee e;
    ASSERT_TRUE(Data.LoadEmployee(Clerk, e));
    e.EnterDate = IncMonth(Today(), -7);
    e.MaxPaidHoliday = 0;
    e.MaxPaidHolidayAt = e.EnterDate;
    ASSERT_GT(Data.SaveEmployee(e), 0);
    auto list = MakeList<TFormEmployeeList>();
    list->Grid()->SetRow(list->Grid()->FixedRows() + 1);
    WithEditor([&] { list->ActionEditEmployeeExecute(); },
               [&](QWidget* dlg) {
                   ASSERT_EQ(Child<QLineEdit>(dlg, "EBoxName")->text(), "事務 花子");
                   auto* pages = Child<QTabWidget>(dlg, "PageMain");
                   pages->setCurrentWidget(Child<QWidget>(dlg, "SheetLabor"));
                   auto* driver = Child<QCheckBox>(dlg, "CBoxIsDriver");
                   driver->setFocus();
                   QTest::keyClick(driver, Qt::Key_Space);
                   auto* weekly = Child<QComboBox>(dlg, "ComboWeeklyDays");
                   weekly->setFocus();
                   QTest::keyClick(weekly, Qt::Key_Down); // 4 days a week: 7 days
                   EXPECT_TRUE(Child<QLabel>(dlg, "LabelGrants")->text().contains("7日"));
                   auto* apply = Child<QPushButton>(dlg, "ButtonApplyGrant");
                   ASSERT_TRUE(apply->isEnabled());
                   apply->click();
                   EXPECT_EQ(Child<QLineEdit>(dlg, "EBoxMaxPaidHoliday")->text(), "7");
                   EXPECT_FALSE(apply->isEnabled()) << "applied once";
                   ClickOK(dlg);
               });
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_TRUE(Questions[0].contains("有給休暇を7日にします")) << Questions[0].toStdString();
    ASSERT_TRUE(Data.LoadEmployee(Clerk, e));
    EXPECT_TRUE(e.IsDriver);
    EXPECT_EQ(e.WeeklyWorkDays, 4);
    EXPECT_EQ(e.MaxPaidHoliday, 7);
    EXPECT_EQ(e.MaxPaidHolidayAt, IncMonth(e.EnterDate, 6));
}

TEST_F(ComplianceScreenTest, CardEditorShowsTheCardsHistory) {
    std::unique_ptr<TFormTimeCardListByEmployee> list(CreateForm<TFormTimeCardListByEmployee>());
    list->SetEmployeeID(Driver);
    list->SetYearMonth(2026, 6);
    list->RefreshData();
    list->Grid()->SetRow(RowOfDay(list->Grid(), D(2026, 6, 3)));
    QStringList rows;
    HistoryWindowHook = [&](QDialog* window) {
        auto* g = window->findChild<TExGrid*>("HistoryGrid");
        for (int r = 1; r < g->RowCount(); ++r)
            rows << RowTexts(g, r, TFormEditHistory::colOrigin, TFormEditHistory::colNew).join("|");
    };
    WithEditor([&] { list->ActionEditExecute(); },
               [&](QWidget* dlg) {
                   Type(dlg, "EBoxEndTime", "1830");
                   QTest::keyClick(Child<QLineEdit>(dlg, "EBoxEndTime"), Qt::Key_Return);
                   Child<QPushButton>(dlg, "ButtonHistory")->click();
                   ClickOK(dlg);
               });
    HistoryWindowHook = nullptr;
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith("入力|（新規）|種別 通常営業、始業 8:00、終業 17:00")) << rows[0].toStdString();
    TAppData::THistoryFilter filter;
    filter.EmployeeID = Driver;
    filter.RecordDate = D(2026, 6, 3);
    const auto history = Data.LoadEditHistory(filter);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].Old, "終業 17:00、労働 9:00、時間外 1:00");
    EXPECT_EQ(history[1].New, "終業 18:30、労働 10:30、時間外 2:30");
}

// The month's list has a row per employee: a driver's row carries the sign of the worst day and names each day
// that broke or came near a daily rule; sorted either way, the marks stay with their driver.
TEST_F(ComplianceScreenTest, TheMonthListMarksTheDriverWhoseDaysBreakADailyRule) {
    std::unique_ptr<TFormTimeCardListByMonth> list(CreateForm<TFormTimeCardListByMonth>());
    list->SetMonthDate(D(2026, 6, 1));
    list->RefreshData();
    TExGrid* g = list->Grid();
    for (int clicks = 0; clicks < 3; ++clicks) {
        SCOPED_TRACE(clicks);
        if (clicks > 0) g->OnFixedClick(g, 2, 2); // the name's header: up, then down
        // The sorted column shows its order on screen only: not in the cell, the print or an export.
        const QString caption = g->Cells(2, TFormTimeCardList::HeaderRows - 1);
        EXPECT_EQ(g->CellParam(2, TFormTimeCardList::HeaderRows - 1).Text,
                  caption + (clicks == 0 ? "" : clicks == 1 ? " ▲" : " ▼"));
        EXPECT_EQ(g->PrintCellParam(2, TFormTimeCardList::HeaderRows - 1).Text, caption);
        EXPECT_FALSE(caption.contains("▲") || caption.contains("▼"));

        const int driver = RowOfEmployee(g, Driver), clerk = RowOfEmployee(g, Clerk);
        ASSERT_GE(driver, TFormTimeCardList::HeaderRows);
        ASSERT_GE(clerk, TFormTimeCardList::HeaderRows);
        EXPECT_EQ(g->Cells(2, driver), "▲ 運転 一郎");
        EXPECT_EQ(g->Model()->data(g->Model()->index(driver, 2), Qt::ToolTipRole).toString(),
                  "6/1 1日の拘束時間: 拘束時間が15時間を超えています（15:30）\n"
                  "6/2 休息期間: 休息期間が9時間未満です（8:30）");
        EXPECT_EQ(g->PrintCellParam(2, driver).BackColor, LevelBackColor(rlBroken));
        EXPECT_EQ(g->Cells(2, clerk), "事務 花子");
        EXPECT_FALSE(g->Model()->data(g->Model()->index(clerk, 2), Qt::ToolTipRole).isValid());
        EXPECT_NE(g->PrintCellParam(2, clerk).BackColor, LevelBackColor(rlBroken));
    }
    // The export holds the name alone and the caption without the sort mark: signs and marks are the screen's.
    QStringList csv;
    ASSERT_TRUE(g->SaveToCSV(&csv, true, {{0, 1}, {0}}, TExGrid::TCsvEncoding::Utf8Bom));
    EXPECT_EQ(csv.filter(",\"運転 一郎\",").size(), 1) << csv.join("\n").toStdString();
    EXPECT_TRUE(csv.filter("▲").isEmpty() && csv.filter("▼").isEmpty()) << csv.join("\n").toStdString();
    // So do the day's list and the driver's own list.
    std::unique_ptr<TFormTimeCardListByDate> day(CreateForm<TFormTimeCardListByDate>());
    day->SetDate(D(2026, 6, 1));
    day->RefreshData();
    ASSERT_TRUE(day->Grid()->SaveToCSV(&csv, true, {{0, 1}, {0}}, TExGrid::TCsvEncoding::Utf8Bom));
    EXPECT_EQ(csv.filter(",\"運転 一郎\",").size(), 1) << csv.join("\n").toStdString();
    EXPECT_TRUE(csv.filter("▲").isEmpty()) << csv.join("\n").toStdString();
}

// The figures of the standard are typed on the rule set editor's page into the box that has the focus; a figure
// that cannot stand beside the others is refused with its reason and the focus on it. Saved, they are the data
// file's, the editor shows them again and the check holds the drivers to them.
TEST_F(ComplianceScreenTest, DriverLimitsAreTypedSavedAndHeldTo) {
    const auto focusName = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString("(none)");
    };
    const auto typeInFocus = [](const QString& text) {
        QWidget* box = QApplication::focusWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    };
    QStringList focused;
    QString title;
    bool openAfterRefusal = false;
    WithEditor([&] { EditCalcSetting(nullptr, csmDriver); },
               [&](QWidget* dlg) {
                   dlg->activateWindow();
                   EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
                   title = Child<QLabel>(dlg, "LabelTitle")->text();
                   focused << focusName();
                   typeInFocus("16");
                   ClickOK(dlg); // the day's restraint beyond its maximum of 15 hours
                   openAfterRefusal = dlg->isVisible();
                   focused << focusName();
                   typeInFocus("16.5");
                   ClickOK(dlg); // long days counted from 14 hours, below the day's 16
                   focused << focusName();
                   typeInFocus("16");
                   Child<QLineEdit>(dlg, "EBoxDriverRestMin")->setFocus();
                   typeInFocus("8");
                   Child<QCheckBox>(dlg, "CBoxDriverAgreement")->click();
                   ClickOK(dlg);
                   if (dlg->isVisible()) ClickCancel(dlg); // refused: the failures below tell why
               });
    EXPECT_EQ(title, "ドライバーの労働時間の基準");
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(focused,
              (QStringList{"EBoxDriverDayRestraint", "EBoxDriverDayRestraintMax", "EBoxDriverLongDayRestraint"}));
    EXPECT_EQ(Messages,
              (std::vector<QString>{"1日の拘束時間の上限は1日の拘束時間以上、24時間以内にしてください",
                                    "回数を数える長い拘束時間は1日の拘束時間から上限までの間にしてください"}));

    TCalcSetting stored;
    Data.LoadCalcSetting(stored);
    TDriverLimits expected;
    expected.DayRestraint = 16 * 60;
    expected.DayRestraintMax = 16 * 60 + 30;
    expected.LongDayRestraint = 16 * 60;
    expected.RestMin = 8 * 60;
    EXPECT_EQ(stored.DriverLimits, expected);
    EXPECT_TRUE(stored.DriverAgreement);

    QStringList shown;
    WithEditor([&] { EditCalcSetting(nullptr, csmDriver); },
               [&](QWidget* dlg) {
                   for (const char* box : {"EBoxDriverDayRestraint", "EBoxDriverDayRestraintMax", "EBoxDriverRestMin",
                                           "EBoxDriverMonthRestraint", "EBoxDriverYearOvertime"})
                       shown << Child<QLineEdit>(dlg, box)->text();
                   shown << (Child<QCheckBox>(dlg, "CBoxDriverAgreement")->isChecked() ? "協定あり" : "協定なし");
                   ClickCancel(dlg);
               });
    EXPECT_EQ(shown, (QStringList{"16", "16.5", "8", "284", "960", "協定あり"}));

    // The 15:30 of Monday is within the day's 16 hours and no long day; the rest of 8:30 is above the minimum of
    // 8 hours but short of the 11 to aim for.
    auto screen = CheckScreen();
    const int row = screen->RowOfEmployee(Driver);
    EXPECT_EQ(screen->CellLevel(TFormWorkHoursCheck::colLongest, row), rlOK);
    EXPECT_EQ(screen->CellLevel(TFormWorkHoursCheck::colShortestRest, row), rlNear);
    EXPECT_EQ(screen->Grid()->Cells(TFormWorkHoursCheck::colMonthRestraint, 1), "310時間(協定)");
}
