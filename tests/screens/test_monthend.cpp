// A month end on a small file: the closing day changed around confirmed months, calendar days changed in and
// after confirmed periods, a month confirmed and opened again in one step, payslips printed without a selection,
// a retired employee kept in the months of her records, and the time card summaries' totals row and sorting.
#include <QFile>
#include <QPrinter>

#include "app/formcreate.h"
#include "app/modalsteps.h"
#include "controls/ansicodepage.h"
#include "screens/calendar/calendareditactions.h"
#include "screens/rules/ruleactions.h"
#include "screens/salary/salarylistbymonth.h"
#include "screens/salaryfixture.h"
#include "screens/timecards/timecardlistbydate.h"
#include "screens/timecards/timecardlistbymonth.h"
#include "store/appdatasql.h"

namespace {

class MonthEndTest : public SalaryFixture {
protected:
    static TCalendarItem Day(TDateTime date, TBusinessKind kind) {
        TCalendarItem item(date);
        item.BusinessKind = kind;
        return item;
    }
    // With ORVANE_SHOT_DIR set, shows the question as the program's own message box and saves its picture there
    // for a person to look at.
    static void ShotQuestion(const QString& text, const QString& name) {
        const QString dir = qEnvironmentVariable("ORVANE_SHOT_DIR");
        if (dir.isEmpty()) return;
        const TQuestionHandler answering = SetQuestionHandler(nullptr);
        TModalSteps steps({[&](QWidget* box) {
            box->grab().save(dir + "/" + name + ".png");
            static_cast<QDialog*>(box)->reject();
        }});
        Ask(nullptr, text);
        SetQuestionHandler(answering);
    }
    int StoredInt(const std::string& sql, const TSqlParams& params = {}) { return Sql(Data).GetIntValue(sql, params); }
    // An employee who worked November 2026 (10/21–11/20 with the 20日 closing) and whose salary for it is confirmed.
    int ConfirmedNovember() {
        const int id = AddPaidEmployee("山田 太郎");
        WorkMonth(id, 2026, 11);
        StoreSalary(id, 2026, 11, dsStored);
        return id;
    }
    int CardKind(int employee, TDateTime day) {
        return StoredInt("SELECT businessKind FROM timecards WHERE companyId=1 AND employeeId=? AND date=?",
                         {employee, SqlDate(day)});
    }
};

// ---- the closing day ----

TEST_F(MonthEndTest, AChangedClosingDayKeepsTheConfirmedPeriodsAndAsksWithTheirDates) {
    // 20日 closing; November 2026 (10/21–11/20) confirmed.
    ConfirmedNovember();
    Data.ReplaceCalcSetting(Setting);

    TCalcSetting edited;
    edited.Assign(Data.Setting());
    edited.ClosingDay = 31;
    Answer = false; // キャンセル: nothing changes
    EXPECT_FALSE(SaveActiveCalcSetting(nullptr, edited));
    ASSERT_EQ(Questions.size(), 1u);
    const QString question = Questions[0];
    EXPECT_TRUE(question.contains("締め日を20日から月末に変更します")) << question.toStdString();
    EXPECT_TRUE(question.contains("2026年11月度 (2026/10/21～2026/11/20、31日間) は変わりません")) << question.toStdString();
    EXPECT_TRUE(question.contains("2026年12月度 (2026/11/21～2026/12/31、41日間)")) << question.toStdString();
    EXPECT_TRUE(question.contains("2027年1月度 (2027/01/01～2027/01/31、31日間)")) << question.toStdString();
    EXPECT_EQ(Data.Setting().ClosingDay, 20);
    ShotQuestion(question, "closing-day-question");

    Answer = true;
    ASSERT_TRUE(SaveActiveCalcSetting(nullptr, edited));
    // Saved and read back from the file: the confirmed period keeps its days, December takes the days after it.
    TCalcSetting stored;
    Data.LoadCalcSetting(stored);
    EXPECT_EQ(stored.ClosingDay, 31);
    EXPECT_EQ(stored.PeriodOfMonth(2026, 11).Start, EncodeDate(2026, 10, 21));
    EXPECT_EQ(stored.PeriodOfMonth(2026, 11).End, EncodeDate(2026, 11, 20));
    EXPECT_EQ(stored.PeriodOf(EncodeDate(2026, 11, 25)).Start, EncodeDate(2026, 11, 21));
    EXPECT_EQ(stored.PeriodOf(EncodeDate(2026, 11, 25)).End, EncodeDate(2026, 12, 31));
    // The November sheet shows what was confirmed.
    std::unique_ptr<TFormTimeCardListByMonth> sheet(CreateForm<TFormTimeCardListByMonth>());
    sheet->SetMonthDate(EncodeDate(2026, 11, 1));
    sheet->RefreshData();
    EXPECT_EQ(sheet->Period().Start, EncodeDate(2026, 10, 21));
    EXPECT_EQ(sheet->Period().End, EncodeDate(2026, 11, 20));

    // Back to 20日 while November is still the last confirmed month: as if it never changed.
    Questions.clear();
    TCalcSetting back;
    back.Assign(Data.Setting());
    back.ClosingDay = 20;
    ASSERT_TRUE(SaveActiveCalcSetting(nullptr, back));
    Data.LoadCalcSetting(stored);
    EXPECT_TRUE(stored.EarlierClosingDays.empty());
    EXPECT_EQ(stored.PeriodOfMonth(2026, 12).Start, EncodeDate(2026, 11, 21));
    EXPECT_EQ(stored.PeriodOfMonth(2026, 12).End, EncodeDate(2026, 12, 20));
}

// The salary months are named by their period's end or the month after (給与計算時の表示月): renaming them would
// tie a confirmed salary to another period, so it is refused while one is confirmed, and explained otherwise.
TEST_F(MonthEndTest, SalaryMonthsAreNotRenamedWhileASalaryIsConfirmed) {
    const int id = ConfirmedNovember();
    Data.ReplaceCalcSetting(Setting);
    TCalcSetting edited;
    edited.Assign(Data.Setting());
    edited.AdjustSalaryMonth = true;
    EXPECT_FALSE(SaveActiveCalcSetting(nullptr, edited));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].startsWith("確定済みの給与（2026年11月まで）があるため、給与計算時の表示月は変更できません。"))
        << Messages[0].toStdString();
    EXPECT_TRUE(Questions.empty());
    TCalcSetting stored;
    Data.LoadCalcSetting(stored);
    EXPECT_FALSE(stored.AdjustSalaryMonth);

    // Without a confirmed salary the change is explained and asked, and saved on はい.
    StoreSalary(id, 2026, 11, dsEditing);
    Messages.clear();
    Answer = true;
    ASSERT_TRUE(SaveActiveCalcSetting(nullptr, edited));
    EXPECT_EQ(Messages, std::vector<QString>{RestartForBaseRulesMessage}) << "only the start again";
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_TRUE(Questions[0].startsWith("給与計算時の表示月を「調整する」に変更します。")) << Questions[0].toStdString();
    EXPECT_TRUE(Questions[0].contains("未確定の給与は新しい月で計算し直されます。")) << Questions[0].toStdString();
    Data.LoadCalcSetting(stored);
    EXPECT_TRUE(stored.AdjustSalaryMonth);
}

// ---- calendar days ----

TEST_F(MonthEndTest, ADayOfAConfirmedPeriodIsNotChanged) {
    ConfirmedNovember();
    const TDateTime confirmedDay = EncodeDate(2026, 11, 4), openDay = EncodeDate(2026, 11, 25);
    std::vector<TCalendarItem> one{Day(confirmedDay, bkLegalHoliday)};
    EXPECT_EQ(SaveCalendarDays(Data, one, nullptr), 0);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].startsWith("給与が確定済みの期間の日は変更できません。")) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].contains("2026/11/04(水)  2026年11月度 (確定済みの給与 1件)")) << Messages[0].toStdString();
    EXPECT_FALSE(Data.LoadCalendarItem(confirmedDay)->UpdateKey.size());

    // With a day of an open period among them, the rest is saved after a question; キャンセル saves nothing.
    std::vector<TCalendarItem> two{Day(confirmedDay, bkScheduledHoliday), Day(openDay, bkScheduledHoliday)};
    Answer = false;
    EXPECT_EQ(SaveCalendarDays(Data, two, nullptr), 0);
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_TRUE(Questions[0].endsWith("残りの1日を保存しますか？"));
    Answer = true;
    two = {Day(confirmedDay, bkScheduledHoliday), Day(openDay, bkScheduledHoliday)};
    EXPECT_EQ(SaveCalendarDays(Data, two, nullptr), 1);
    EXPECT_EQ(Data.LoadCalendarItem(openDay)->BusinessKind, bkScheduledHoliday);
    EXPECT_EQ(Data.LoadCalendarItem(confirmedDay)->BusinessKind, bkNormal);
}

TEST_F(MonthEndTest, LeaveAndAbsenceOnADayThatBecomesAHolidayAreTakenBackOrKept) {
    // Tuesday 8 December 2026: one employee on paid leave, one absent, one at work.
    const TDateTime day = EncodeDate(2026, 12, 8);
    const int paid = AddPaidEmployee("有給 花子"), absent = AddPaidEmployee("欠勤 次郎"), worker = AddPaidEmployee("出勤 三郎");
    AddDayOff(paid, day, bkPaidHoliday);
    AddDayOff(absent, day, bkAbsence);
    AddCard(worker, day, 0, 900, 0, 1800);
    const double usedBefore = Data.GetUsedPaidHoliday(paid, EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31));
    ASSERT_EQ(usedBefore, 1.0);

    // いいえ keeps the cards; the question names them and the second statutory holiday of the week.
    SaveAnswer = TAnswer::No;
    std::vector<TCalendarItem> days{Day(day, bkLegalHoliday)};
    EXPECT_EQ(SaveCalendarDays(Data, days, nullptr), 1);
    ASSERT_EQ(Questions.size(), 1u);
    const QString question = Questions[0];
    EXPECT_TRUE(question.contains("休暇・欠勤のタイムカードが2件あります")) << question.toStdString();
    EXPECT_TRUE(question.contains("有給 花子  有給休暇")) << question.toStdString();
    EXPECT_TRUE(question.contains("欠勤 次郎  欠勤")) << question.toStdString();
    EXPECT_TRUE(question.contains("2026/12/06(日)～2026/12/12(土) の週の法定休日が2日になります")) << question.toStdString();
    EXPECT_EQ(CardKind(paid, day), bkPaidHoliday);
    EXPECT_EQ(CardKind(absent, day), bkAbsence);
    EXPECT_EQ(CardKind(worker, day), bkLegalHoliday);

    // Back to a working day (nothing to ask), then a holiday again with はい: the leave is taken back.
    days = {Day(day, bkNormal)};
    EXPECT_EQ(SaveCalendarDays(Data, days, nullptr), 1);
    Questions.clear();
    SaveAnswer = TAnswer::Yes;
    days = {Day(day, bkLegalHoliday)};
    EXPECT_EQ(SaveCalendarDays(Data, days, nullptr), 1);
    EXPECT_EQ(Questions.size(), 1u);
    EXPECT_EQ(CardKind(paid, day), bkLegalHoliday);
    EXPECT_EQ(CardKind(absent, day), bkLegalHoliday);
    EXPECT_EQ(Data.GetUsedPaidHoliday(paid, EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31)), 0.0);
    // The salaries follow: no absence is charged for the day.
    auto salary = OpenSalary(Data, absent, 2026, 12);
    EXPECT_EQ(salary->Score.AbsenceDays, 0.0);
    EXPECT_EQ(salary->Absence.Price, 0.0);

    // キャンセル changes nothing.
    AddDayOff(paid, EncodeDate(2026, 12, 9), bkPaidHoliday);
    SaveAnswer = TAnswer::Cancel;
    days = {Day(EncodeDate(2026, 12, 9), bkScheduledHoliday)};
    EXPECT_EQ(SaveCalendarDays(Data, days, nullptr), 0);
    EXPECT_EQ(Data.LoadCalendarItem(EncodeDate(2026, 12, 9))->BusinessKind, bkNormal);
    EXPECT_EQ(CardKind(paid, EncodeDate(2026, 12, 9)), bkPaidHoliday);
}

// ---- the month's salaries in one step ----

TEST_F(MonthEndTest, AMonthIsConfirmedAndOpenedAgainInOneTransaction) {
    std::vector<int> ids;
    for (const char* name : {"山田 太郎", "鈴木 一郎", "田中 花子"}) {
        ids.push_back(AddPaidEmployee(name));
        WorkMonth(ids.back(), 2025, 5, 3);
    }
    StoreSalary(ids[0], 2025, 5, dsStored);
    StoreSalary(ids[1], 2025, 5);
    StoreSalary(ids[2], 2025, 5);
    AddPaidEmployee("佐藤 新人"); // no salary of the month
    const TPeriod period = Setting.PeriodOfMonth(2025, 5);

    // A failure in the middle leaves every salary and card as it was.
    Sql(Data).ExecSQL("CREATE TRIGGER fail_third BEFORE INSERT ON salaries WHEN NEW.employeeId=" +
                      std::to_string(ids[2]) + " AND NEW.status=1 BEGIN SELECT RAISE(ABORT,'disk full'); END");
    TMonthStatusPlan plan = PlanMonthStatus(Data, 2025, 5, true);
    ASSERT_EQ(plan.Salaries.size(), 2u);
    EXPECT_EQ(plan.Cards, 6);
    EXPECT_EQ(plan.Unchanged, 1);
    EXPECT_EQ(plan.WithoutSalary, 1);
    EXPECT_THROW(ApplyMonthStatus(Data, plan), std::exception);
    EXPECT_EQ(Data.LoadSalary(ids[1], 2025, 5)->Status, dsEditing);
    EXPECT_EQ(CardStatuses(ids[1], period), std::vector<int>(3, dsEditing));
    Sql(Data).ExecSQL("DROP TRIGGER fail_third");

    // From the month ledger: one question with the counts and the cards' days, then everything confirmed.
    std::unique_ptr<TFormSalaryListByMonth> list(CreateForm<TFormSalaryListByMonth>());
    list->resize(1300, 700);
    list->SetMonthDate(EncodeDate(2025, 5, 1));
    list->RefreshData();
    Questions.clear();
    Messages.clear();
    list->ActionConfirmMonth()->trigger();
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0], "2025年5月度の給与2件をすべて確定します。\r\n\r\n確定すると、これらの従業員の 2025/04/21～"
                            "2025/05/20 のタイムカード6件が変更できなくなります。\r\n確定済みの給与1件はそのままです。\r\n"
                            "給与データのない従業員1人の分は確定されません。\r\n\r\nすべて確定してよろしいですか？");
    ShotQuestion(Questions[0], "confirm-month-question");
    for (int id : ids) {
        EXPECT_EQ(Data.LoadSalary(id, 2025, 5)->Status, dsStored);
        EXPECT_EQ(CardStatuses(id, period), std::vector<int>(3, dsStored));
    }
    EXPECT_EQ(Messages, std::vector<QString>{"2件の給与を確定しました。"});
    EXPECT_EQ(list->Grid()->Cells(MonthLedger::StatusCol, list->RowOfEmployee(ids[1])), "確定済");

    // And opened again, a locked one left alone.
    auto third = Data.LoadSalary(ids[2], 2025, 5);
    third->Status = dsLocked;
    ASSERT_GT(Data.SaveSalary(*third), 0);
    Questions.clear();
    list->ActionUnconfirmMonth()->trigger();
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_TRUE(Questions[0].startsWith("2025年5月度の給与2件の確定をすべて取り消します。")) << Questions[0].toStdString();
    EXPECT_TRUE(Questions[0].contains("変更禁止の給与1件はそのままです。"));
    EXPECT_EQ(Data.LoadSalary(ids[0], 2025, 5)->Status, dsEditing);
    EXPECT_EQ(Data.LoadSalary(ids[1], 2025, 5)->Status, dsEditing);
    EXPECT_EQ(Data.LoadSalary(ids[2], 2025, 5)->Status, dsLocked);
    EXPECT_EQ(CardStatuses(ids[0], period), std::vector<int>(3, dsEditing));
}

TEST_F(MonthEndTest, PayslipsTakeTheMonthShownAndANothingPrintWritesNothing) {
    const int id = AddPaidEmployee("山田 太郎");
    WorkMonth(id, 2025, 5);
    StoreSalary(id, 2025, 5);
    std::unique_ptr<TFormSalaryListByMonth> list(CreateForm<TFormSalaryListByMonth>());
    list->SetMonthDate(EncodeDate(2025, 5, 1));
    list->RefreshData();
    list->Grid()->SetRow(list->TotalRow()); // no employee's row
    const TSalaryPrintParam param = list->GetPrintParam();
    EXPECT_EQ(param.Year, 2025);
    EXPECT_EQ(param.Month, 5);

    TSalaryPrintParam nobody = param;
    nobody.PrintType = sptSalaryDetail;
    nobody.Employees = {AddPaidEmployee("鈴木 一郎")}; // no salary of the month
    const QString pdf = QString::fromStdString(Folder.File("nothing.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    list->PrintSalaries(printer, nobody);
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].startsWith("2025年5月度の給与データがある従業員が選ばれていないため")) << Messages[0].toStdString();
}

// ---- retirement ----

TEST_F(MonthEndTest, ARetiredEmployeeIsListedInTheMonthsOfHerRecordsAndGetsNoLaterCards) {
    const int stays = AddEmployee("在籍 一郎");
    TEmployee retired;
    retired.Name = "退職 花子";
    retired.State = esRetirement;
    retired.Deleted = true;
    retired.LeaveDate = EncodeDate(2025, 5, 10);
    ASSERT_GT(Data.SaveEmployee(retired), 0);
    AddCard(retired.ID, EncodeDate(2025, 5, 7), 0, 900, 0, 1800);

    struct TCase {
        int Year, Month;
        bool Listed;
    } months[] = {{2025, 5, true}, {2025, 6, false}, {2025, 4, true}};
    for (const TCase& c : months) {
        SCOPED_TRACE(c.Month);
        std::unique_ptr<TFormTimeCardListByMonth> list(CreateForm<TFormTimeCardListByMonth>());
        list->SetMonthDate(EncodeDate(c.Year, c.Month, 1));
        list->RefreshData();
        EXPECT_GE(RowOfEmployee(list->Grid(), stays), 0);
        EXPECT_EQ(RowOfEmployee(list->Grid(), retired.ID) >= 0, c.Listed);
    }
    for (auto [day, listed] : {std::pair{EncodeDate(2025, 5, 7), true}, std::pair{EncodeDate(2025, 5, 9), true},
                               std::pair{EncodeDate(2025, 5, 12), false}}) {
        std::unique_ptr<TFormTimeCardListByDate> list(CreateForm<TFormTimeCardListByDate>());
        list->SetDate(day);
        list->RefreshData();
        EXPECT_EQ(RowOfEmployee(list->Grid(), retired.ID) >= 0, listed) << DateToStr(day);
    }
    EXPECT_NO_THROW(MakeTimeCard(Data, retired.ID, EncodeDate(2025, 5, 10)));
    try {
        MakeTimeCard(Data, retired.ID, EncodeDate(2025, 5, 11));
        ADD_FAILURE() << "a card after the leave date was made";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "退職日(2025/05/10)より後のタイムカードは作成できません");
    }
}

// ---- the summaries' totals row and sorting ----

TEST_F(MonthEndTest, TheMonthSummaryTotalsItsRowsAndSortsByAClickedColumn) {
    const int a = AddEmployee("青木"), b = AddEmployee("馬場"), c = AddEmployee("千葉");
    // Overtime: 青木 one hour, 馬場 three, 千葉 none.
    AddCard(a, EncodeDate(2025, 5, 7), 0, 900, 0, 1900);
    AddCard(b, EncodeDate(2025, 5, 7), 0, 900, 0, 2100);
    AddCard(b, EncodeDate(2025, 5, 8), 0, 900, 0, 1800);
    AddCard(c, EncodeDate(2025, 5, 8), 0, 900, 0, 1700);
    std::unique_ptr<TFormTimeCardListByMonth> list(CreateForm<TFormTimeCardListByMonth>());
    list->SetMonthDate(EncodeDate(2025, 5, 1));
    list->RefreshData();
    TExGrid* g = list->Grid();
    const int total = g->RowCount() - 1;
    EXPECT_EQ(g->Cells(2, total), "合計");
    EXPECT_EQ(g->Cells(4, total), "出4");
    // Every time column totals its rows.
    const auto minutes = [&](int col, int row) { return HourTextToMinutes(g->Cells(col, row).toStdString(), true); };
    for (int col : {12, 13, 15}) {
        int sum = 0;
        for (int r = TFormTimeCardList::HeaderRows; r < total; ++r)
            sum += minutes(col, r);
        EXPECT_EQ(minutes(col, total), sum) << col;
        EXPECT_GT(sum, 0) << col;
    }
    // A click on the overtime column's header: the most overtime last, again: first; the totals row stays last.
    const auto order = [&] {
        QStringList names;
        for (int r = TFormTimeCardList::HeaderRows; r < total; ++r)
            names << g->Cells(2, r);
        return names.join(" ");
    };
    list->resize(1800, 600);
    list->show();
    const auto clickHeader = [&](int col, int row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->Model()->index(row, col)).center());
    };
    clickHeader(15, 2);
    EXPECT_EQ(order(), "千葉 青木 馬場");
    clickHeader(15, 1);
    EXPECT_EQ(order(), "馬場 青木 千葉");
    EXPECT_EQ(g->Cells(2, total), "合計");
    list->RefreshData(); // the order holds
    EXPECT_EQ(order(), "馬場 青木 千葉");
    // The CSV export carries the totals row.
    const QString csv = QString::fromStdString(Folder.File("month.csv"));
    list->ExportToFile(csv);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_NE(AnsiToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))).find("合計"), std::string::npos);
}

} // namespace
