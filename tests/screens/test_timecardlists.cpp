// The time card lists on a real data file: rows, header, totals, the views by date and by month, copy and
// paste, the refusal in a confirmed period, delete and the CSV export.
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "app/mainwindowlink.h"
#include "app/modalsteps.h"

#include "app/navigation.h"
#include "app/qtext.h"
#include "app/screenregistry.h"
#include "controls/ansicodepage.h"
#include "controls/imagebutton.h"
#include "controls/toolbar.h"
#include "screens/listfixture.h"
#include "screens/timecards/timecardlistbydate.h"
#include "screens/timecards/timecardlistbyemployee.h"
#include "screens/timecards/timecardlistbymonth.h"
#include "screens/timecards/timecardscreens.h"

namespace {

// Builds a by-employee list for one closing month and fills its grid, so the tests can read rows
// straight away. RefreshData comes after both setters, so the grid is built for the chosen
// employee and month. The caller owns the returned form.
std::unique_ptr<TFormTimeCardListByEmployee> EmployeeList(int employeeID, int year, int month) {
    std::unique_ptr<TFormTimeCardListByEmployee> list(CreateForm<TFormTimeCardListByEmployee>());
    list->SetEmployeeID(employeeID);
    list->SetYearMonth(year, month);
    list->RefreshData();
    return list;
}

// The expected texts below are UTF-8 literals in the source, so every comparison with a grid cell
// or title goes through this conversion rather than the implicit QString one.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// Worked count: 21 to 31 March is 11 days and 1 to 20 April is 20, so 31 day rows sit between 3
// header rows and 1 totals row. That gives row 13 for 31 March (3 + 10), row 14 for 1 April and
// row 33 for 20 April (14 + 19).
TEST_F(ListTest, PeriodFrom21MarchTo20AprilHas31DayRowsAndATotalsRow) {
    const int id = AddEmployee("山田太郎");
    auto list = EmployeeList(id, 2025, 4);
    const TExGrid* g = list->Grid();
    ASSERT_EQ(g->RowCount(), 3 + 31 + 1);
    struct {
        int row;
        const char* day;
        const char* weekday;
    } cases[] = {{3, "3/21", "金"}, {4, "22", "土"},  {5, "23", "日"}, {13, "31", "月"},
                 {14, "4/1", "火"}, {33, "20", "日"}, {34, "合計", ""}};
    // Only the first row of each month shows the month as "M/d"; the other rows show the day
    // number alone, as the cases for rows 4 and 33 expect.
    for (const auto& c : cases) {
        EXPECT_EQ(g->Cells(1, c.row), Utf8(c.day)) << "row " << c.row;
        EXPECT_EQ(g->Cells(2, c.row), Utf8(c.weekday)) << "row " << c.row;
    }
    EXPECT_EQ(list->GetTitle(), Utf8("山田太郎"));
    EXPECT_EQ(list->GetPrintTitle(), Utf8("2025年4月度勤怠表  山田太郎"));
    EXPECT_EQ(list->MonthSelector()->Caption(), Utf8("2025年4月"));
}

// Judging by the comments on each call, the arguments after the date are a day offset and an HHMM
// start, then a day offset and an HHMM end, then an optional kind and fraction of a day.
TEST_F(ListTest, RowsShowPrefixesHalfDaysAndWholeDaysOff) {
    const int id = AddEmployee("山田太郎", esEnrollment, 450);
    AddCard(id, D(2025, 3, 25), -1, 2200, 0, 600);                    // from the evening before
    AddCard(id, D(2025, 3, 26), 0, 1800, 1, 130);                     // into the next morning
    AddCard(id, D(2025, 3, 27), 0, 900, 0, 1300, bkPaidHoliday, 0.5); // half-day paid leave
    AddDayOff(id, D(2025, 3, 28), bkPaidHoliday);                     // whole-day paid leave
    AddCard(id, D(2025, 3, 29), 0, 900, 2, 1000);                     // ends two days later
    auto list = EmployeeList(id, 2025, 4);
    const TExGrid* g = list->Grid();

    struct {
        TDateTime day;
        const char *kind, *start, *end;
    } cases[] = {
        {D(2025, 3, 25), "営業", "前 22:00", "6:00"},
        {D(2025, 3, 26), "営業", "18:00", "翌 1:30"},
        {D(2025, 3, 27), "有半", "9:00", "13:00"},
        {D(2025, 3, 29), "営業", "9:00", "31日 10:00"},
    };
    // Each case checks the prefix the list puts before a time that lies on another day: the day
    // before, the next day, or a day number when the end is two days later.
    for (const auto& c : cases) {
        const int row = RowOfDay(g, c.day);
        EXPECT_EQ(g->Cells(3, row), Utf8(c.kind)) << FormatDateTime("M/d", c.day);
        EXPECT_EQ(g->Cells(4, row), Utf8(c.start)) << FormatDateTime("M/d", c.day);
        EXPECT_EQ(g->Cells(5, row), Utf8(c.end)) << FormatDateTime("M/d", c.day);
        // Column 12 must hold a working time for every card, including the one that spans the
        // previous evening and the half-day leave.
        EXPECT_FALSE(g->Cells(12, row).isEmpty()) << "working time of " << FormatDateTime("M/d", c.day);
    }
    const int whole = RowOfDay(g, D(2025, 3, 28));
    EXPECT_EQ(g->Cells(3, whole), Utf8("有給"));
    EXPECT_EQ(RowTexts(g, whole, 4, 20).join(""), "") << "a whole day off leaves the work columns empty";

    // Days without a card: the calendar's kind, and the employee's own scheduled time on a business day.
    const int sunday = RowOfDay(g, D(2025, 3, 23)), monday = RowOfDay(g, D(2025, 3, 24));
    // 23 March 2025 is a Sunday and the calendar gives it the statutory holiday kind, so no
    // scheduled time is shown.
    EXPECT_EQ(g->Cells(3, sunday), Utf8("法定"));
    EXPECT_EQ(g->Cells(13, sunday), "");
    EXPECT_EQ(g->Cells(3, monday), Utf8("営業"));
    // The employee was added with 450 minutes, which the list shows as 7:30 on a business day
    // without a card.
    EXPECT_EQ(g->Cells(13, monday), "7:30");
    EXPECT_EQ(RowTexts(g, monday, 4, 12).join(""), "");
    // A card-less day has no card object behind its row, while a whole day off is stored as a card
    // and does have one.
    EXPECT_EQ(list->RowTimeCard(monday), nullptr);
    EXPECT_NE(list->RowTimeCard(whole), nullptr);
}

// Both rule-set states are tried on the same employee. Column 17 (the monthly limit) gets zero
// width when the rule is off, and the header text of columns 15 to 20 shifts so the title is not
// split across a hidden column.
TEST_F(ListTest, MonthlyLimitColumnFollowsTheRuleSet) {
    const int id = AddEmployee("山田太郎");
    struct {
        bool enabled;
        int width;
        const char* row0[6]; // columns 15 to 20
    } cases[] = {{false, 0, {"時", "間", "", "外", "労", "働"}}, {true, 72, {"時", "間", "外", "労", "働", " "}}};
    for (const auto& c : cases) {
        Setting.EnabledLegalOverMinutesPerMonth = c.enabled;
        auto list = EmployeeList(id, 2025, 4);
        const TExGrid* g = list->Grid();
        EXPECT_EQ(g->ColWidths(17), c.width);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(g->Cells(15 + i, 0), Utf8(c.row0[i])) << "column " << 15 + i;
        // The cell in header row 2 keeps its text even when the column is hidden. The CSV check on
        // the next lines shows that only the export drops it.
        EXPECT_EQ(g->Cells(17, 2), Utf8("60:00超"));
        QStringList csv;
        g->SaveToCSV(&csv, true);
        EXPECT_EQ(csv[2].contains(Utf8("月60:00超")), c.enabled) << csv[2].toStdString();
    }
}

// Worked total: 9:00 + 10:30 + 4:00 = 23:30 of work. Days at work are 2 whole days, plus 0.5 for
// the half-day absence card and 0.5 for the half special holiday, giving 3.
TEST_F(ListTest, TotalsRowCountsHalfDayAbsenceAsWork) {
    const int id = AddEmployee("山田太郎");
    AddCard(id, D(2025, 3, 24), 0, 900, 0, 1800);                 // 9:00 worked
    AddCard(id, D(2025, 3, 25), 0, 900, 0, 1930);                 // 10:30 worked
    AddCard(id, D(2025, 3, 26), 0, 900, 0, 1300, bkAbsence, 0.5); // half-day absence, 4:00 worked
    AddDayOff(id, D(2025, 3, 27), bkPaidHoliday);
    AddDayOff(id, D(2025, 3, 28), bkSpecialHoliday, 0.5);
    auto list = EmployeeList(id, 2025, 4);
    const TExGrid* g = list->Grid();
    const int total = g->RowCount() - 1;
    EXPECT_EQ(g->Cells(1, total), Utf8("合計"));
    // Counts are joined with a kind prefix per column: attendance in column 3, absence and paid
    // leave in 4, special leave in 5.
    EXPECT_EQ(g->Cells(3, total), Utf8("出3")); // two days and two halves
    EXPECT_EQ(g->Cells(4, total), Utf8("欠0.5 有1"));
    EXPECT_EQ(g->Cells(5, total), Utf8("特0.5")) << "a count of 0 is left blank, as in the day rows";
    EXPECT_EQ(g->Cells(12, total), "23:30");
    EXPECT_EQ(g->Cells(6, total), "") << "zero shows empty";
}

// Retired and suspended employees are listed on the days of their cards only.
TEST_F(ListTest, ByDateSkipsRetiredEmployeesAndShowsTheStatutoryHoliday) {
    // Employee a gets 420 minutes while b keeps the default, which the test expects to show as
    // 8:00.
    const int a = AddEmployee("在籍一郎", esEnrollment, 420);
    const int b = AddEmployee("在籍二郎");
    const int retired = AddEmployee("退職三郎", esRetirement);
    const int suspended = AddEmployee("休職四郎", esSuspension);
    // The retired and suspended employees get a card on 14 April only, so they must appear on that
    // date and be left out on the 13th.
    for (int id : {a, retired, suspended})
        AddCard(id, D(2025, 4, 14), 0, 900, 0, 1800);
    AddCard(a, D(2025, 4, 13), 0, 900, 0, 1200);

    std::unique_ptr<TFormTimeCardListByDate> list(CreateForm<TFormTimeCardListByDate>());
    struct {
        TDateTime day;
        const char* title;
        const char* kindOfB;
        const char* scheduledOfB;
        bool othersListed;
    } cases[] = {{D(2025, 4, 14), "4月14日(月)", "営業", "8:00", true},
                 {D(2025, 4, 13), "4月13日(日) 法定休日", "法定", "", false}};
    // The same form is reused for both dates. Each pass calls SetDate and then RefreshData, and
    // the grid pointer is fetched again after the refresh.
    for (const auto& c : cases) {
        list->SetDate(c.day);
        list->RefreshData();
        const TExGrid* g = list->Grid();
        EXPECT_EQ(list->GetTitle(), Utf8(c.title));
        // Worked count: on 14 April, a, b, the retired and the suspended employee make 4 rows; on
        // 13 April only the two enrolled ones remain.
        ASSERT_EQ(g->RowCount(), 3 + (c.othersListed ? 4 : 2) + 1) << "the enrolled, those with a card, the totals";
        EXPECT_EQ(RowOfEmployee(g, retired) >= 3, c.othersListed);
        EXPECT_EQ(RowOfEmployee(g, suspended) >= 3, c.othersListed);
        EXPECT_EQ(g->Cells(2, g->RowCount() - 1), Utf8("合計"));
        const int rowB = RowOfEmployee(g, b);
        EXPECT_EQ(g->Cells(2, rowB), Utf8("在籍二郎"));
        EXPECT_EQ(g->Cells(3, rowB), Utf8(c.kindOfB));
        EXPECT_EQ(g->Cells(13, rowB), Utf8(c.scheduledOfB));
        EXPECT_EQ(g->Cells(0, rowB), "2");
        EXPECT_NE(list->RowTimeCard(RowOfEmployee(g, a)), nullptr);
    }
    // The print title keeps the date set last (13 April) and adds the year, unlike the screen
    // title.
    EXPECT_EQ(list->GetPrintTitle(), Utf8("2025年4月13日(日) 勤怠一覧"));
}

TEST_F(ListTest, ByMonthTotalsPerEnrolledEmployee) {
    const int worker = AddEmployee("出勤一郎");
    const int leave = AddEmployee("休暇二郎");
    const int idle = AddEmployee("無記録三郎");
    const int retired = AddEmployee("退職四郎", esRetirement);
    // 20 days at work, one whole and one half day of absence, in the period 21 March to 20 April.
    TDateTime day = D(2025, 3, 24);
    // The step day.AddDays(1) sits in the loop header, so it also runs after continue. Only cards
    // actually added are counted in n. With 1 taken as Sunday, the twenty cards run from 24 March
    // to 15 April, before the absence days of 16 and 17 April.
    for (int n = 0; n < 20; day = day.AddDays(1)) {
        if (DayOfWeek(day) == 1) continue;
        AddCard(worker, day, 0, 900, 0, 1800);
        ++n;
    }
    AddDayOff(worker, D(2025, 4, 16), bkAbsence);
    AddCard(worker, D(2025, 4, 17), 0, 900, 0, 1300, bkAbsence, 0.5);
    AddDayOff(leave, D(2025, 4, 1), bkPaidHoliday);
    AddDayOff(leave, D(2025, 4, 2), bkSpecialHoliday, 0.5);
    AddCard(retired, D(2025, 4, 3), 0, 900, 0, 1800);
    // The 21 April card lies after the closing day 20, so it must not be counted in April's
    // totals.
    AddCard(worker, D(2025, 4, 21), 0, 900, 0, 1800); // next period

    std::unique_ptr<TFormTimeCardListByMonth> list(CreateForm<TFormTimeCardListByMonth>());
    list->SetMonthDate(D(2025, 4, 10));
    list->RefreshData();
    const TExGrid* g = list->Grid();
    EXPECT_EQ(list->GetTitle(), Utf8("2025年4月"));
    EXPECT_EQ(list->GetPrintTitle(), Utf8("2025年4月度 勤怠集計表"));
    // Three enrolled employees plus the retired one, who is listed only because he has a card
    // inside the period.
    ASSERT_EQ(g->RowCount(), 3 + 4 + 1) << "the enrolled, the retired one with a card of the period, the totals";
    EXPECT_GE(RowOfEmployee(g, retired), 3);
    struct {
        int id;
        const char *name, *attendance, *leave;
    } cases[] = {{worker, "出勤一郎", "出20 欠1.5", ""},
                 {leave, "休暇二郎", "出0.5", "有1 特0.5"},
                 {idle, "無記録三郎", "", ""}};
    for (const auto& c : cases) {
        const int row = RowOfEmployee(g, c.id);
        ASSERT_GE(row, 3) << c.name;
        EXPECT_EQ(g->Cells(2, row), Utf8(c.name));
        EXPECT_EQ(g->Cells(4, row), Utf8(c.attendance)) << c.name;
        EXPECT_EQ(g->Cells(5, row), Utf8(c.leave)) << c.name;
    }
    // Worked sum: 20 cards of 9:00 each give 180:00, and the half-day absence card adds 4:00,
    // giving 184:00.
    EXPECT_EQ(g->Cells(12, RowOfEmployee(g, worker)), "184:00"); // 20 × 9:00 + 4:00
    // The export is for a spreadsheet: each count a plain number in a column of its own, the unit in the title.
    const std::string file = Folder.File("month.csv");
    list->ExportToFile(QString::fromStdString(file));
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file is read as raw bytes and converted from the ANSI code page, because the export is
    // not written as UTF-8.
    const QStringList lines =
        QString::fromStdString(AnsiToUtf8(std::string_view(bytes.constData(), size_t(bytes.size())))).split("\r\n");
    EXPECT_TRUE(lines[0].startsWith(Utf8("コード,従業員名,出勤日数,欠勤日数,有給休暇日数,特別休暇日数,代休日数,遅刻,")))
        << lines[0].toStdString();
    EXPECT_EQ(lines.filter(Utf8(",出勤一郎,20,1.5,,,,")).size(), 1) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.filter(Utf8(",休暇二郎,0.5,,1,0.5,,")).size(), 1);
    // Worked totals: 20 (worker) + 0.5 (leave) + 1 (the retired employee's card) = 21.5 days at
    // work.
    EXPECT_EQ(lines.filter(Utf8(",合計,21.5,1.5,1,0.5,,")).size(), 1);
    // The by-month view hides column 3 and offers no edit action, only the jump to an employee's
    // list.
    EXPECT_EQ(g->ColWidths(3), 0);
    EXPECT_FALSE(list->ActionEdit()->isVisible());
    EXPECT_TRUE(list->ActionShowList()->isVisible());

    // The by-employee totals count the half-day absence as half a day at work.
    auto byEmployee = EmployeeList(worker, 2025, 4);
    EXPECT_EQ(byEmployee->Grid()->Cells(3, byEmployee->Grid()->RowCount() - 1), Utf8("出20.5"));
}

TEST_F(ListTest, ByMonthShowsTheSelectedEmployeesList) {
    const int a = AddEmployee("一郎"), b = AddEmployee("二郎");
    auto byEmployee = EmployeeList(a, 2024, 1);
    std::unique_ptr<TFormTimeCardListByMonth> list(CreateForm<TFormTimeCardListByMonth>());
    EXPECT_FALSE(list->findChild<QAction*>("popEdit")->isVisible());
    EXPECT_FALSE(list->findChild<QAction*>("popDel")->isVisible());
    // The list opens the employee's list through the navigation, which shows it in the work area.
    QWidget* area = nullptr;
    TNavigation navigation;
    // The navigation callback stands in for the program's wiring. It re-targets the existing
    // by-employee form and shows it in whichever work area the current pass set up.
    navigation.OnShowTimeCardsByEmployee = [&](int employeeID, int year, int month) {
        byEmployee->SetEmployeeID(employeeID);
        byEmployee->SetYearMonth(year, month);
        byEmployee->ShowTo(area);
    };
    SetNavigation(&navigation);
    // The first pass uses the action on employee b in April. The second uses the Return key on
    // employee a in May, so both triggers and both parameters are checked.
    for (bool byKey : {false, true}) {
        QWidget workArea;
        area = &workArea;
        list->SetMonthDate(D(2025, byKey ? 5 : 4, 10));
        list->ShowTo(&workArea);
        const int employee = byKey ? a : b;
        list->Grid()->SetRow(RowOfEmployee(list->Grid(), employee));
        if (byKey)
            QTest::keyClick(list->Grid(), Qt::Key_Return);
        else
            list->ActionShowList()->trigger();
        EXPECT_EQ(byEmployee->EmployeeID(), employee);
        // Year * 100 + Month packs the pair into one number, for example 2025 and 5 give 202505.
        EXPECT_EQ(byEmployee->Year() * 100 + byEmployee->Month(), byKey ? 202505 : 202504);
        EXPECT_EQ(byEmployee->PanelChildMain()->parentWidget(), &workArea);
        EXPECT_EQ(byEmployee->GetTitle(), Utf8(byKey ? "一郎" : "二郎"));
        // Both panels are handed back to their forms before workArea goes out of scope. Otherwise
        // Qt would delete them as children of the destroyed work area.
        byEmployee->PanelChildMain()->setParent(byEmployee.get());
        list->PanelChildMain()->setParent(list.get());
    }
    // The navigation is cleared because the local object dies at the end of the test.
    SetNavigation(nullptr);
}

TEST_F(ListTest, PasteAsksBeforeOverwritingAStoredCard) {
    const int id = AddEmployee("山田太郎");
    AddCard(id, D(2025, 4, 1), 0, 2200, 1, 600);
    AddCard(id, D(2025, 4, 3), 0, 900, 0, 1800);
    auto list = EmployeeList(id, 2025, 4);
    TExGrid* g = list->Grid();
    g->SetRow(RowOfDay(g, D(2025, 4, 1)));
    // The copied card spans 22:00 to 6:00 the next day. The menu text then names its source date.
    list->CopyTimeCard();
    list->PopupToolPopup();
    EXPECT_EQ(list->findChild<QAction*>("popPasteTimeCard")->text(),
              Utf8("4月1日(火)のタイムカードから貼り付け\tCtrl+V"));

    // An empty day: pasted without a question.
    g->SetRow(RowOfDay(g, D(2025, 4, 2)));
    // Pasting keeps the times of day and the day offset but moves them to the target date. The end
    // therefore lands on 3 April 6:00.
    list->PasteTimeCard();
    EXPECT_TRUE(Questions.empty());
    auto pasted = Data.LoadTimeCard(id, D(2025, 4, 2));
    EXPECT_EQ(pasted->WorkTime.StartTime, DT(2025, 4, 2, 22, 0));
    EXPECT_EQ(pasted->WorkTime.EndTime, DT(2025, 4, 3, 6, 0));
    EXPECT_EQ(g->Cells(5, RowOfDay(g, D(2025, 4, 2))), Utf8("翌 6:00"));

    // A stored day: Cancel keeps it, Yes overwrites it.
    for (bool yes : {false, true}) {
        Questions.clear();
        // Answer is read by the fixture's question handler: false stands for Cancel and true for
        // Yes. Each pass must record exactly one question.
        Answer = yes;
        g->SetRow(RowOfDay(g, D(2025, 4, 3)));
        list->PasteTimeCard();
        ASSERT_EQ(Questions.size(), 1u);
        EXPECT_EQ(Questions[0], Utf8("既に入力済みです。\r\n上書きしますか？"));
        EXPECT_EQ(Data.LoadTimeCard(id, D(2025, 4, 3))->WorkTime.StartTime,
                  yes ? DT(2025, 4, 3, 22, 0) : DT(2025, 4, 3, 9, 0));
    }
}

TEST_F(ListTest, ConfirmedPeriodRefusesNewAndPastedCards) {
    const int id = AddEmployee("山田太郎");
    AddCard(id, D(2025, 4, 1), 0, 900, 0, 1800);
    AddCard(id, D(2025, 4, 3), 0, 900, 0, 1800);
    // Confirming April's salary locks the period 21 March to 20 April for this employee.
    ConfirmSalary(id, 2025, 4);
    auto list = EmployeeList(id, 2025, 4);
    TExGrid* g = list->Grid();
    g->SetRow(RowOfDay(g, D(2025, 4, 1)));
    list->CopyTimeCard();
    // Both an empty day and a stored day must be refused with the same message, before any
    // question is asked.
    for (TDateTime target : {D(2025, 4, 2), D(2025, 4, 3)}) {
        g->SetRow(RowOfDay(g, target));
        try {
            list->PasteTimeCard();
            ADD_FAILURE() << "pasting into a confirmed period was accepted";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), ConfirmedPeriodMessage);
        }
    }
    // An empty update key means nothing was stored for 2 April.
    EXPECT_FALSE(Data.LoadTimeCard(id, D(2025, 4, 2))->UpdateKey.size());
    // 20 April is the last day of the locked period and 21 April is the first day of the next one.
    EXPECT_THROW(MakeTimeCard(Data, id, D(2025, 4, 20)), std::runtime_error);
    EXPECT_NO_THROW(MakeTimeCard(Data, id, D(2025, 4, 21))) << "the next period is open";
}

TEST_F(ListTest, NewCardTakesTheDefaults) {
    const int id = AddEmployee("山田太郎", esEnrollment, 450);
    Local->Write(LocalKeys::TimeCard::DefaultStartTime, THMTime::FromInt(830));
    // 2530 means 25:30. The whole day is dropped, so the end becomes 1:30 on the card's own date,
    // earlier than its start.
    Local->Write(LocalKeys::TimeCard::DefaultEndTime, THMTime::FromInt(2530)); // whole days are dropped
    Local->WriteDefaultBreaks({THMTimeRange::Create("1200-1245"), THMTimeRange::Create("1500-1515")});
    auto list = EmployeeList(id, 2025, 4);
    auto card = MakeTimeCard(Data, id, D(2025, 4, 6));
    EXPECT_EQ(card->WorkTime.StartTime, DT(2025, 4, 6, 8, 30));
    EXPECT_EQ(card->WorkTime.EndTime, DT(2025, 4, 6, 1, 30));
    ASSERT_EQ(card->Breaks.size(), 2u);
    EXPECT_EQ(card->Breaks[1].EndTime, DT(2025, 4, 6, 15, 15));
    // The kind comes from the calendar for the card's date, and the regular minutes come from the
    // employee's 450.
    EXPECT_EQ(card->BusinessKind, bkLegalHoliday) << "6 April 2025 is a Sunday";
    EXPECT_EQ(card->RegularMinutes, 450);
    EXPECT_TRUE(card->UpdateKey.empty());
}

TEST_F(ListTest, DeleteAsksAndRemovesTheCard) {
    const int id = AddEmployee("山田太郎");
    AddCard(id, D(2025, 4, 1), 0, 900, 0, 1800);
    auto list = EmployeeList(id, 2025, 4);
    TExGrid* g = list->Grid();
    const int row = RowOfDay(g, D(2025, 4, 1));
    g->SetRow(row);
    // Answer false first leaves the card, then Answer true removes it. Each pass asks one
    // question, so two are recorded in all.
    for (bool yes : {false, true}) {
        Answer = yes;
        list->ActionDelExecute();
        EXPECT_EQ(Data.LoadTimeCard(id, D(2025, 4, 1))->UpdateKey.empty(), yes);
    }
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_EQ(Questions[0], Utf8("山田太郎\r\n4月1日(火)\r\nこの勤怠データを削除します。\r\nよろしいですか？"));
    // After deletion the row has no card, its work columns are empty, and the delete action is
    // disabled for it.
    EXPECT_EQ(list->RowTimeCard(row), nullptr);
    EXPECT_EQ(g->Cells(4, row), "");
    EXPECT_FALSE(list->ActionDel()->isEnabled());
}

TEST_F(ListTest, CsvExportWritesTheHookTextsAndLeavesTheListAsItWas) {
    const int id = AddEmployee("山田太郎");
    AddCard(id, D(2025, 3, 21), 0, 900, 0, 1700);
    AddCard(id, D(2025, 3, 24), 0, 2100, 1, 600); // a night shift ends the next day
    auto list = EmployeeList(id, 2025, 4);
    // The form is shown at a fixed size so that the grid can be grabbed before and after the
    // export.
    list->resize(1400, 900);
    list->show();
    const QImage before = list->Grid()->grab().toImage();
    const std::string file = Folder.File("list.csv");
    list->ExportToFile(QString::fromStdString(file));

    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const std::string header =
        "日,曜,種別,始業時刻,終業時刻,遅刻,早退,休憩5～22時,休憩29時以降,休憩前22～5時22～24時,休憩24～29時,"
        "労働時間,所定労働時間,法内残業時間,日8:00超,週40:00超,法定休日,深夜早朝,休日深夜早朝\r\n"
        "3/21,金,営業,\"2025/03/21 9:00\",\"2025/03/21 17:00\",,,,,,,8:00,8:00,,,,,,\r\n"
        "22,土,営業,,,,,,,,,,,,,,,,\r\n"; // a day without a card: its scheduled time is no data
    // The expected header is converted to the ANSI code page and compared byte for byte with the
    // start of the file. Quoted full timestamps replace the prefixed times of the grid.
    EXPECT_EQ(bytes.left(qsizetype(Utf8ToAnsi(header).size())).toStdString(), Utf8ToAnsi(header));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "every line ends with CR LF";
    // Worked count: 1 header line, 31 day lines and 1 totals line, each ending in CR LF.
    EXPECT_EQ(bytes.count("\r\n"), 1 + 31 + 1);
    const QStringList lines =
        QString::fromStdString(AnsiToUtf8(std::string_view(bytes.constData(), size_t(bytes.size())))).split("\r\n");
    EXPECT_EQ(lines.filter(Utf8("24,月,営業,\"2025/03/24 21:00\",\"2025/03/25 6:00\",")).size(), 1)
        << lines.join("\n").toStdString();
    // After splitting, index 0 is the header and indexes 1 to 31 are the days, so index 32 is the
    // totals row.
    EXPECT_TRUE(lines[32].startsWith(Utf8("合計,,2,"))) << "the days at work as a number: " << lines[32].toStdString();

    // Column width, row height and the grabbed image must match the state before the export. This
    // shows the export does not leave its own texts in the grid.
    EXPECT_EQ(list->Grid()->ColWidths(0), 28);
    EXPECT_EQ(list->Grid()->RowHeights(1), 22);
    EXPECT_EQ(list->Grid()->grab().toImage(), before);
}

TEST_F(ListTest, ClipboardCopyUsesTheHookTexts) {
    const int id = AddEmployee("山田太郎");
    auto list = EmployeeList(id, 2025, 4);
    // With true the copy includes the header rows, which carry the multi-row titles split into
    // single characters across columns.
    list->CopyTableToClipboard(true);
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    EXPECT_TRUE(lines[0].startsWith(",,,,,,,,休,憩,時,間")) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].contains(Utf8("休憩前22～5時22～24時,休憩24～29時,労働時間,所定労働時間")));
    list->CopyTableToClipboard(false);
    // Without headers the first cell of a day row is its icon number, before the date text.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("3,3/21,")) << "the icon number comes first";
}

namespace {

// Clears the named box by selecting all and pressing Backspace, then types the text. The final Tab
// moves focus away, so the box finishes editing as a user would.
void TypeInto(QWidget* dialog, const char* name, const QString& text) {
    auto* box = dialog->findChild<QLineEdit*>(name);
    // ASSERT_NE in a void helper returns from the helper only; the calling test goes on running.
    ASSERT_NE(box, nullptr) << name;
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

void PressButton(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

} // namespace

TEST_F(ListTest, EditingAnEmptyDaySavesTheNewCardAndShowsIt) {
    const int id = AddEmployee("山田太郎");
    auto list = EmployeeList(id, 2025, 4);
    TExGrid* g = list->Grid();
    const int row = RowOfDay(g, D(2025, 4, 1));
    // Cancel runs first, then OK, on the same empty row. A card cancelled in the first pass must
    // not remain for the second.
    for (bool ok : {false, true}) {
        g->SetRow(row);
        // TModalSteps runs the given step on the next modal dialog. Done() reports how many steps
        // ran.
        TModalSteps steps({[&](QWidget* dialog) {
            TypeInto(dialog, "EBoxStartTime", "930");
            TypeInto(dialog, "EBoxEndTime", "1830");
            PressButton(dialog, ok ? "ButtonOK" : "ButtonCancel");
        }});
        if (ok)
            QTest::keyClick(g, Qt::Key_Return); // Enter opens the editor as a double click does
        else
            list->ActionEdit()->trigger();
        EXPECT_EQ(steps.Done(), 1);
        // Cancelling after typing asks first; いいえ drops the typed card.
        EXPECT_EQ(Questions, ok ? std::vector<QString>{} : std::vector<QString>{Utf8("変更を保存しますか？")});
        Questions.clear();
        auto stored = Data.LoadTimeCard(id, D(2025, 4, 1));
        EXPECT_EQ(stored->UpdateKey.empty(), !ok);
        EXPECT_EQ(list->TimeCards().size(), ok ? 1u : 0u) << "a cancelled new card is dropped";
    }
    EXPECT_EQ(RowTexts(g, row, 3, 5), (QStringList{Utf8("営業"), "9:30", "18:30"}));
    // Worked time: 9:30 to 18:30 is 9 hours, and the default break of one hour leaves 8:00.
    EXPECT_EQ(g->Cells(12, row), "8:00") << "the default break 12:00-13:00";
    EXPECT_EQ(g->Cells(12, g->RowCount() - 1), "8:00") << "the totals row follows";
    EXPECT_EQ(Data.LoadTimeCard(id, D(2025, 4, 1))->Breaks.size(), 1u);
}

TEST_F(ListTest, EditingADayRecalculatesTheLaterDaysOfTheWeek) {
    // 960 minutes is a weekly limit of 16 hours.
    Setting.SetLegalMinutesPerWeek(960);
    const int id = AddEmployee("山田太郎");
    for (int day : {8, 9, 10})
        AddCard(id, D(2025, 4, day), 0, 900, 0, 1700); // Tuesday to Thursday
    auto list = EmployeeList(id, 2025, 4);
    TExGrid* g = list->Grid();
    const int thursday = RowOfDay(g, D(2025, 4, 10));
    // Worked numbers: Tuesday and Wednesday give 8 hours each and fill the 16, so all 8 hours of
    // Thursday are over the week.
    EXPECT_EQ(g->Cells(16, thursday), "8:00") << "all of Thursday lies beyond the week's 16 hours";

    g->SetRow(RowOfDay(g, D(2025, 4, 8)));
    TModalSteps steps({[&](QWidget* dialog) {
        TypeInto(dialog, "EBoxEndTime", "1300");
        PressButton(dialog, "ButtonOK");
    }});
    list->ActionEdit()->trigger();
    EXPECT_EQ(g->Cells(5, RowOfDay(g, D(2025, 4, 8))), "13:00");
    // With Tuesday cut to 4 hours, Tuesday and Wednesday give 12, so Thursday has 4 hours within
    // the limit and 4 hours (240 minutes) over it.
    EXPECT_EQ(g->Cells(16, thursday), "4:00") << "the shorter Tuesday leaves room in the week";
    EXPECT_EQ(Data.LoadTimeCard(id, D(2025, 4, 10))->GetWorkDetail(wtkOverWeek), 240);
}

namespace {

// The pages of a PDF file that Qt wrote.
int PdfPages(const std::string& file) {
    // Returns -1 if the file cannot be opened. The trailing newline in the search text keeps the
    // page-tree entry "/Type /Pages" from being counted.
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return int(f.readAll().count("/Type /Page\n"));
}

} // namespace

TEST_F(ListTest, PrintsLandscapeOnOnePageOrOverSeveralWhenTheListIsLong) {
    const int id = AddEmployee("山田太郎");
    // Eighty extra employees make the by-month list long enough to need several pages.
    for (int i = 0; i < 80; ++i)
        AddEmployee("従業員" + std::to_string(i));
    auto byEmployee = EmployeeList(id, 2025, 4);
    // The printer set-up turns the page; cancelling it prints nothing.
    TModalSteps cancel({[](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
    byEmployee->Print();
    ASSERT_EQ(cancel.Done(), 1);
    EXPECT_EQ(byEmployee->Printer().pageLayout().orientation(), QPageLayout::Landscape);

    std::unique_ptr<TFormTimeCardListByMonth> byMonth(CreateForm<TFormTimeCardListByMonth>());
    byMonth->SetMonthDate(D(2025, 4, 1));
    byMonth->RefreshData();
    struct {
        TFormTimeCardList* list;
        const char* file;
        bool severalPages;
    } cases[] = {{byEmployee.get(), "employee.pdf", false}, {byMonth.get(), "month.pdf", true}};
    for (const auto& c : cases) {
        QPrinter& printer = c.list->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(Folder.File(c.file)));
        // Orientation is set again here, because the by-month form's printer never went through a
        // set-up dialog.
        printer.setPageOrientation(QPageLayout::Landscape);
        c.list->PrintTo(printer);
        const int pages = PdfPages(Folder.File(c.file));
        if (c.severalPages)
            EXPECT_GT(pages, 1) << "81 employees do not fit one readable page";
        else
            EXPECT_EQ(pages, 1) << "a month of days fits one page";
    }
}

TEST_F(ListTest, MonthSelectorMovesByMonthAndOffersThirteenMonths) {
    const int id = AddEmployee("山田太郎");
    AddCard(id, D(2025, 2, 3), 0, 900, 0, 1800);
    auto list = EmployeeList(id, 2025, 4);
    TVTImageButton* selector = list->MonthSelector();
    ASSERT_EQ(list->ToolBar()->Items(0), selector) << "the selector comes first in the tool bar";
    // Each left click moves one month back, so two clicks go from April to February.
    selector->OnLeftClick();
    selector->OnLeftClick();
    EXPECT_EQ(selector->Caption(), Utf8("2025年2月"));
    // With closing day 20, February's period runs from 21 January to 20 February: 11 + 20 = 31 day
    // rows again.
    EXPECT_EQ(list->Grid()->Cells(1, 3), "1/21") << "closing day 20: February runs from 21 January";
    EXPECT_EQ(list->Grid()->RowCount(), 3 + 31 + 1);
    EXPECT_NE(list->RowTimeCard(RowOfDay(list->Grid(), D(2025, 2, 3))), nullptr);

    QStringList items;
    for (QAction* a : list->PopupTerm()->actions())
        items << (a->isSeparator() ? "-" : a->text());
    // Thirteen months, from August 2024 to August 2025, plus two separators around the current
    // month give 15 entries.
    EXPECT_EQ(items.size(), 15);
    EXPECT_EQ(items.first(), Utf8("2024年8月"));
    EXPECT_EQ(items.mid(5, 5), (QStringList{Utf8("2025年1月"), "-", Utf8("2025年2月"), "-", Utf8("2025年3月")}));
    // The last entry is August 2025, and its period starts on 21 July.
    list->PopupTerm()->actions().last()->trigger();
    EXPECT_EQ(list->Year() * 100 + list->Month(), 202508);
    EXPECT_EQ(list->Grid()->Cells(1, 3), "7/21");
}

TEST_F(ListTest, ZeroDurationsFollowTheShowZeroSetting) {
    const int id = AddEmployee("山田太郎");
    AddCard(id, D(2025, 4, 1), 0, 900, 0, 1700);
    for (bool showZero : {false, true}) {
        // The setting is written before each form is created, so each new list reads it when it
        // fills the grid.
        Local->Write(LocalKeys::TimeCardList::ShowZero, showZero);
        auto list = EmployeeList(id, 2025, 4);
        const int row = RowOfDay(list->Grid(), D(2025, 4, 1));
        EXPECT_EQ(list->Grid()->Cells(6, row), showZero ? "00:00" : "");
        EXPECT_EQ(list->Grid()->Cells(12, row), "8:00");
        // An empty duration shows as "00:00" in a day row when the setting is on, but never in the
        // totals row.
        EXPECT_EQ(list->Grid()->Cells(6, list->Grid()->RowCount() - 1), "") << "the totals row never shows zero";
    }
}

TEST_F(ListTest, ContextMenuFollowsTheSelectedRow) {
    const int id = AddEmployee("山田太郎");
    AddCard(id, D(2025, 4, 1), 0, 900, 0, 1700);
    auto list = EmployeeList(id, 2025, 4);
    auto* copy = list->findChild<QAction*>("popCopyTimeCard");
    auto* paste = list->findChild<QAction*>("popPasteTimeCard");
    for (TDateTime day : {D(2025, 4, 1), D(2025, 4, 2)}) {
        list->Grid()->SetRow(RowOfDay(list->Grid(), day));
        list->PopupToolPopup();
        // The paste entry stays disabled and keeps its plain text because nothing has been copied
        // in this test.
        const bool hasCard = day == D(2025, 4, 1);
        EXPECT_EQ(copy->isEnabled(), hasCard);
        EXPECT_EQ(list->ActionDel()->isEnabled(), hasCard);
        EXPECT_FALSE(paste->isEnabled());
        EXPECT_EQ(paste->text(), Utf8("タイムカードの貼り付け\tCtrl+V"));
    }
    // A row without a valid date (the totals row) cannot be edited.
    list->Grid()->SetRow(list->Grid()->RowCount() - 1);
    // Editing the totals row throws instead of opening a dialog, because no employee or date can
    // be taken from it.
    try {
        list->ActionEditExecute();
        ADD_FAILURE() << "the totals row was edited";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "選択された従業員、または日付が不正です");
    }
}

namespace {

// Records which of the main window's buttons a screen shows.
class TButtonsSeen : public TMainWindowLink {
public:
    // Indexed by the mb values passed to the Update*Button overrides. Every entry starts as false,
    // so only buttons a screen reports as shown become true.
    bool Visible[3] = {false, false, false};
    TFormCustomChild* Active = nullptr;
    void BeginUpdate() override {}
    void EndUpdate() override {}
    // Keeps the active form so that ActiveChildForm returns what the screen set.
    void SetActiveChildForm(TFormCustomChild* child) override { Active = child; }
    TFormCustomChild* ActiveChildForm() const override { return Active; }
    void UpdatePrintButton(bool visible) override { Visible[mbPrint] = visible; }
    void UpdateExportButton(bool visible) override { Visible[mbExport] = visible; }
    void UpdateImportButton(bool visible) override { Visible[mbImport] = visible; }
    void SetMainButtonAction(TMainButton, bool, std::function<void()>) override {}
};

} // namespace

TEST_F(ListTest, ImportIsOfferedOnlyWhileTheLinkIsSetUp) {
    TButtonsSeen main;
    SetMainWindowLink(&main);
    const int id = AddEmployee("山田太郎");
    auto list = EmployeeList(id, 2025, 4);
    // The empty account is tried first, then a set one. The import button must follow the setting
    // each time the list is shown.
    for (const char* account : {"", "driver-company"}) {
        Local->Write(LocalKeys::Taldor::Account, account);
        QWidget workArea;
        list->ShowTo(&workArea);
        EXPECT_TRUE(main.Visible[mbPrint]);
        EXPECT_TRUE(main.Visible[mbExport]);
        EXPECT_EQ(main.Visible[mbImport], *account != '\0') << account;
        // The panel goes back to the list before the local work area is destroyed at the end of
        // the pass.
        list->PanelChildMain()->setParent(list.get());
    }
    // The link is cleared because main is a local object that dies with the test.
    SetMainWindowLink(nullptr);
}

TEST_F(ListTest, WithoutEnrolledEmployeesTheViewsShowOneEmptyRow) {
    AddEmployee("退職一郎", esRetirement);
    std::unique_ptr<TFormTimeCardListByDate> byDate(CreateForm<TFormTimeCardListByDate>());
    byDate->SetDate(D(2025, 4, 14));
    std::unique_ptr<TFormTimeCardListByMonth> byMonth(CreateForm<TFormTimeCardListByMonth>());
    byMonth->SetMonthDate(D(2025, 4, 14));
    // The only employee is retired and has no card, so both views must fall back to the totals
    // row, with no employee selected.
    for (TFormTimeCardList* list : std::initializer_list<TFormTimeCardList*>{byDate.get(), byMonth.get()}) {
        list->RefreshData();
        ASSERT_EQ(list->Grid()->RowCount(), 4) << "the totals row alone";
        EXPECT_EQ(list->Grid()->Cells(2, 3), Utf8("合計"));
        EXPECT_EQ(list->GetSelectedEmployeeID(), 0);
    }
}

TEST_F(ListTest, ByMonthMakesTheEmployeeListWhenThereIsNoneYet) {
    const int id = AddEmployee("一郎");
    QWidget mainWindow;
    auto* workArea = new QWidget(&mainWindow);
    // The main window's screens and navigation, as the program connects them.
    TScreenRegistry screens(&mainWindow);
    SetScreens(&screens);
    TNavigation navigation;
    SetNavigation(&navigation);
    ConnectTimeCardScreens(navigation, workArea);
    // No by-employee screen exists before the jump, so the trigger must create one.
    ASSERT_EQ(screens.Find<TFormTimeCardListByEmployee>(), nullptr);
    std::unique_ptr<TFormTimeCardListByMonth> byMonth(CreateForm<TFormTimeCardListByMonth>());
    byMonth->SetMonthDate(D(2025, 4, 10));
    byMonth->ShowTo(workArea);
    byMonth->Grid()->SetRow(RowOfEmployee(byMonth->Grid(), id));
    byMonth->ActionShowList()->trigger();
    // The global navigation and registry are cleared before the checks, because both are locals of
    // this test.
    SetNavigation(nullptr);
    SetScreens(nullptr);
    TFormTimeCardListByEmployee* list = screens.Find<TFormTimeCardListByEmployee>();
    ASSERT_NE(list, nullptr);
    // The new screen is kept by the main window, while its panel is shown in the work area that
    // was passed to ConnectTimeCardScreens.
    EXPECT_EQ(list->parent(), &mainWindow) << "kept by the main window";
    EXPECT_EQ(list->PanelChildMain()->parentWidget(), workArea);
    EXPECT_EQ(list->GetTitle(), Utf8("一郎"));
    // The by-month panel is handed back to its form before the main window and work area are
    // destroyed.
    byMonth->PanelChildMain()->setParent(byMonth.get());
}

namespace {

// The by-date title names the day's kind as the calendar has it now, also after the calendar changed.
TEST_F(ListTest, ByDateTitleFollowsTheCalendar) {
    AddEmployee("一郎");
    std::unique_ptr<TFormTimeCardListByDate> list(CreateForm<TFormTimeCardListByDate>());
    // Without a calendar entry the title names no day kind for this Saturday.
    list->SetDate(D(2025, 4, 12)); // a Saturday without a calendar entry
    list->RefreshData();
    EXPECT_EQ(list->GetTitle(), Utf8("4月12日(土)"));
    TCalendarItem day(D(2025, 4, 12));
    day.BusinessKind = bkScheduledHoliday;
    // The calendar item is saved after the first refresh. Only the second RefreshData may pick up
    // the new kind, which shows the title is rebuilt from the stored calendar each time.
    ASSERT_EQ(Data.SaveCalendarItem(day), 1);
    list->RefreshData();
    EXPECT_EQ(list->GetTitle(), Utf8("4月12日(土) ") + Q(BusinessKindText(bkScheduledHoliday)));
}

} // namespace
