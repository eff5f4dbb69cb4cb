// Salaries with lines, scores and snapshots; score building from the stored time cards.

#include "domain/numfmt.h"
#include "store/appdatasql.h"
#include "storefixture.h"

namespace {

// Fixture with the default salary items, a commission supply item, and employee 1, who carries
// items 1, 3, 8 and 5, each priced at its ID times 1,000: supplies of 1,000, 3,000 and 8,000 and a
// deduction of 5,000.
class SalaryTest : public StoreTest {
protected:
    TEmployee Employee;

    void SetUp() override {
        StoreTest::SetUp();
        Data.AddDefaultSalaryItems(); // 1-4 supplies, 5-7 deductions
        TSalaryItem commission("歩合給", sikSupply, 0);
        commission.ID = 0;
        commission.IsCommission = true;
        commission.SortIndex = 10;
        // With ID 0 the save gives the item a new ID, and it comes out as 8, right after the seven
        // default items. The tests below rely on that number through the companion ID 2008.
        ASSERT_EQ(Data.SaveSalaryItem(commission), 8);
        Employee.Name = "佐藤";
        Employee.BaseSalary = 300000;
        Employee.PerHour = 1500;
        Employee.OverMinimum = 20000;
        Employee.ResidentTax = 12000;
        // Three of these are supply items (1, 3 and the commission 8) and one is a deduction (5).
        // The tests below expect exactly one deduction line and four supply lines once the
        // commission's companion is added.
        for (int id : {1, 3, 8, 5}) {
            auto item = Data.LoadSalaryItem(id);
            item->Price = id * 1000;
            Employee.SalaryItems.push_back(std::move(item));
        }
        // The employee is saved as ID 1, which is the employeeId that every stored card and salary
        // below uses.
        ASSERT_EQ(Data.SaveEmployee(Employee), 1);
    }

    // A card stored directly with the columns the score reads.
    void StoreCard(TDateTime day, TBusinessKind kind, double rate, int active = 480, int late = 0, int overDay = 0) {
        // Fixes break at 60 and regular at 480, and splits the active minutes into normal and
        // overDay. For example, active 600 with overDay 120 stores work_normal 480, overMinutes
        // 120 and work_overDay 120. Company and employee are always 1.
        Sql(Data).ExecSQL("REPLACE INTO timecards(companyId,employeeId,date,businessKind,dayRate,activeMinutes,"
                          "breakMinutes,overMinutes,regularMinutes,work_normal,work_overDay,lateComingMinutes,"
                          "leaveEarlyMinutes,deleted) VALUES(1,1,?,?,?,?,60,?,480,?,?,?,0,0)",
                          {SqlDate(day), int(kind), rate, active, overDay, active - overDay, overDay, late});
    }

    // Keeps the order the amounts need: the setting, then the employee's items and rates, then the
    // score read from the stored cards, and only then the amounts derived from that score.
    std::unique_ptr<TSalary> Computed(int year, int month) {
        auto s = std::make_unique<TSalary>(1, year, month);
        s->Setting = &Setting;
        s->ApplyEmployee(&Employee);
        Data.BuildSalaryScore(*s);
        s->ApplyScore();
        return s;
    }
};

} // namespace

TEST_F(SalaryTest, SaveAndLoadKeepLinesScoreAndCompanionDetail) {
    // Five days of 600 minutes, each with 120 over the day, give a score of 5 work days and 600
    // overDay minutes, which are checked after reloading.
    for (int d = 2; d <= 6; ++d)
        StoreCard(D(2025, 6, d), bkNormal, 1, 600, 0, 120);
    auto s = Computed(2025, 6);
    ASSERT_EQ(s->Supplies.size(), 4u) << "three supplies and the commission's companion";
    // The trailing quote shows that the memo survives SQL quoting on the way to the file and back.
    s->Memo = "六月分'";
    s->Supplies[0]->Memo = "手入力";
    // The commission item 8 brings a computed companion line with ID 2008, carrying its own price
    // and calculation detail.
    const TSalaryItem* companion = s->FindItem(2008);
    ASSERT_TRUE(companion);
    ASSERT_GT(companion->Price, 0);
    ASSERT_FALSE(companion->CalcDetail.empty());
    // The ID joins employee, year and month. Saving the same salary again returns the same ID and
    // updates the one row instead of adding a second one.
    EXPECT_EQ(Data.SaveSalary(*s), 1202506);
    EXPECT_EQ(Data.SaveSalary(*s), 1202506);
    EXPECT_EQ(Sql(Data).GetRecordCount("salaries"), 1);

    const std::string w = "y=2025 AND m=6";
    // Raw gives the stored SQLite type together with the text of the value, so these checks also
    // pin down the column types: integer for the base salary, real for the totals and for
    // workDays.
    EXPECT_EQ(Raw("baseSalary", "salaries", w), std::make_pair(std::string("integer"), std::string("300000")));
    EXPECT_EQ(Raw("totalPayment", "salaries", w).first, "real");
    EXPECT_EQ(Raw("employmentInsuranceRate", "salaries", w).second, "0.003");
    EXPECT_EQ(Raw("startDate", "salary_scores", w), std::make_pair(std::string("text"), std::string("2025-06-01")));
    EXPECT_EQ(Raw("workDays", "salary_scores", w), std::make_pair(std::string("real"), std::string("5")));
    EXPECT_EQ(Raw("price", "salary_details", w + " AND salaryItemId=2008").second, FloatToStr(companion->Price));
    // The detail memo of row 1051 is stored with a CRLF line break inside it.
    EXPECT_NE(Raw("memo", "salary_details", w + " AND salaryItemId=1051").second.find("\r\n所得税額:"),
              std::string::npos);
    EXPECT_EQ(Sql(Data).GetRecordCount("salary_details", "salaryItemId BETWEEN 1101 AND 1107"), 7);
    // The employee snapshot of the month is written along with the salary and keeps the hourly
    // wage of 1,500.
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT perHour FROM salary_employees WHERE y=2025 AND m=6"), 1500);

    auto l = Data.LoadSalary(1, 2025, 6);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Memo, "六月分'");
    EXPECT_EQ(l->BaseSalary.Price, 300000);
    EXPECT_EQ(l->OverMinimum.Name, "固定残業");
    EXPECT_EQ(l->Score.StartDate, D(2025, 6, 1));
    EXPECT_EQ(l->Score.GetWorkMinutes(wtkOverDay), 600);
    EXPECT_EQ(l->Score.WorkDays, 5);
    ASSERT_EQ(l->Supplies.size(), 4u);
    EXPECT_EQ(l->Supplies[0]->Memo, "手入力");
    // The lines reload in the employee's item order (1, 3, 8), followed by the companion 2008.
    EXPECT_EQ(l->Supplies[2]->ID, 8);
    EXPECT_EQ(l->Supplies[3]->ID, 2008);
    EXPECT_EQ(l->Supplies[3]->Price, companion->Price);
    EXPECT_EQ(l->Supplies[3]->CalcDetail, companion->CalcDetail);
    ASSERT_EQ(l->Deductions.size(), 1u);
    EXPECT_EQ(l->Deductions[0]->Price, 5000);
    EXPECT_EQ(l->IncomeTax.Price, s->IncomeTax.Price);
    EXPECT_EQ(l->TotalPayment.Price, s->TotalPayment.Price);
    EXPECT_EQ(l->IncomeTax.CalcDetail, s->IncomeTax.CalcDetail);

    // Four supplies, then three: the dropped one's row stays, marked deleted.
    l->Supplies.erase(l->Supplies.begin() + 1);
    // Saving with item 3 removed keeps its detail row but marks it deleted, so the reload shows
    // three supplies. A month that was never saved (July) loads as empty.
    ASSERT_GT(Data.SaveSalary(*l), 0);
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT deleted FROM salary_details WHERE salaryItemId=3"), 1);
    EXPECT_EQ(Data.LoadSalary(1, 2025, 6)->Supplies.size(), 3u);
    EXPECT_FALSE(Data.LoadSalary(1, 2025, 7));
}

// The ID is employee × 1,000,000 + year × 100 + month. For employee 7 in March 2025 that is
// 7,000,000 + 202,503 = 7,202,503. The ID is written back into the salary as well.
TEST_F(SalaryTest, NewSalaryIdentifierJoinsEmployeeYearAndMonth) {
    TSalary s(7, 2025, 3);
    s.Setting = &Setting;
    EXPECT_EQ(Data.SaveSalary(s), 7202503);
    EXPECT_EQ(s.ID, 7202503);
    // A null employee is refused with -2, while employee ID 1 writes its snapshot and returns 1.
    EXPECT_EQ(Data.SaveSalaryEmployee(nullptr, 2025, 3), -2);
    EXPECT_EQ(Data.SaveSalaryEmployee(1, 2025, 3), 1);
}

// The failing score write makes the whole save return -1 and leaves nothing of it behind. The base
// salary stays 300,000, and the four item rows below 1000 (1, 3, 8 and 5) stay undeleted even
// though the supplies were cleared.
TEST_F(SalaryTest, FailedSaveKeepsThePreviousSalary) {
    auto s = Computed(2025, 6);
    ASSERT_GT(Data.SaveSalary(*s), 0);
    FailWritesTo("salary_scores");
    s->Supplies.clear();
    s->BaseSalary.Price = 1;
    EXPECT_EQ(Data.SaveSalary(*s), -1);
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT baseSalary FROM salaries"), 300000);
    EXPECT_EQ(Sql(Data).GetRecordCount("salary_details", "deleted=0 AND salaryItemId < 1000"), 4);
}

// A stored salary's snapshot (day wage 10,000, 450 regular minutes) survives the later change of
// the master to 12,000 and 420. The July salary, saved while still being edited, reads the new
// values.
TEST_F(SalaryTest, ConfirmedSalaryKeepsItsEmployeeSnapshot) {
    Employee.DailySalary = 10000;
    Employee.RegularMinutes = 450;
    Data.SaveEmployee(Employee);
    auto s = Computed(2025, 6);
    s->Status = dsStored;
    Data.SaveSalary(*s);
    auto editing = Computed(2025, 7);
    Data.SaveSalary(*editing);
    Employee.DailySalary = 12000;
    Employee.RegularMinutes = 420;
    Data.SaveEmployee(Employee);
    auto confirmed = Data.LoadSalary(1, 2025, 6);
    EXPECT_EQ(confirmed->DailySalary, 10000);
    EXPECT_EQ(confirmed->RegularMinutes, 450);
    auto open = Data.LoadSalary(1, 2025, 7);
    EXPECT_EQ(open->DailySalary, 12000) << "a salary still being edited follows the master";
    EXPECT_EQ(open->RegularMinutes, 420);
}

TEST_F(SalaryTest, ScorePeriodFollowsThePayPeriodOfTheAttendanceMonth) {
    // Each case pairs the month-shift flag and the closing day with the expected period. A closing
    // day of 30 ends February on the 28th, the 1 March start follows from that, 31 reaches 29
    // February in 2024, and 0 gives the whole calendar month. With the flag set, May pays the
    // period ending 20 April.
    struct {
        bool adjust;
        int closingDay, y, m;
        TDateTime start, end;
    } cases[] = {
        {true, 20, 2025, 5, D(2025, 3, 21), D(2025, 4, 20)}, {false, 30, 2025, 2, D(2025, 1, 31), D(2025, 2, 28)},
        {false, 30, 2025, 3, D(2025, 3, 1), D(2025, 3, 30)}, {false, 31, 2024, 2, D(2024, 2, 1), D(2024, 2, 29)},
        {true, 0, 2025, 1, D(2024, 12, 1), D(2024, 12, 31)},
    };
    for (const auto& c : cases) {
        Setting.AdjustSalaryMonth = c.adjust;
        Setting.ClosingDay = c.closingDay;
        Sql(Data).ExecSQL("DELETE FROM timecards");
        // A card one day outside each bound and a card on each bound show that both the start and
        // the end are inclusive.
        for (TDateTime d : {c.start.AddDays(-1), c.start, c.end, c.end.AddDays(1)})
            StoreCard(d, bkNormal, 1);
        TSalary s(1, c.y, c.m);
        s.Setting = &Setting;
        Data.BuildSalaryScore(s);
        EXPECT_EQ(s.Score.StartDate, c.start) << c.y << "-" << c.m;
        EXPECT_EQ(s.Score.EndDate, c.end) << c.y << "-" << c.m;
        EXPECT_EQ(s.Score.WorkDays, 2) << "only the two cards inside the period";
    }
}

TEST_F(SalaryTest, ScoreCountsDaysByKindAndRate) {
    // The expected values are traced as follows. The work days are the normal day (1), the half
    // paid day with 240 minutes (0.5) and the half substitute day (0.5). The paid leave adds up as
    // 0.5 + 1 = 1.5. The active minutes are 480 + 240 + 240 = 960.
    StoreCard(D(2025, 6, 2), bkNormal, 1, 480, 30);
    StoreCard(D(2025, 6, 3), bkPaidHoliday, 0.5, 240);
    StoreCard(D(2025, 6, 4), bkPaidHoliday, 1, 0);
    StoreCard(D(2025, 6, 5), bkSpecialHoliday, 1, 0);
    StoreCard(D(2025, 6, 6), bkSubstituteHoliday, 0.5, 240);
    StoreCard(D(2025, 6, 7), bkAbsence, 1, 0);
    StoreCard(D(2025, 6, 8), bkLegalHoliday, 1, 300);
    // The deleted holiday card drops out entirely, including its 300 active minutes and its
    // 60-minute break.
    Sql(Data).ExecSQL("UPDATE timecards SET deleted=1 WHERE date='2025-06-08'");
    TSalary s(1, 2025, 6);
    s.Setting = &Setting;
    Data.BuildSalaryScore(s);
    EXPECT_DOUBLE_EQ(s.Score.WorkDays, 1 + 0.5 + 0.5);
    EXPECT_DOUBLE_EQ(s.Score.PaidHolidays, 1.5);
    EXPECT_DOUBLE_EQ(s.Score.SpecialHolidays, 1);
    EXPECT_DOUBLE_EQ(s.Score.SubstituteHolidays, 0.5);
    EXPECT_DOUBLE_EQ(s.Score.AbsenceDays, 1);
    EXPECT_DOUBLE_EQ(s.Score.LateComingDays, 1);
    EXPECT_EQ(s.Score.LateComingMinutes, 30);
    EXPECT_EQ(s.Score.ActiveMinutes, 960);
    // Breaks are counted on every undeleted card, even the cards with no active minutes: 7 cards ×
    // 60, minus the deleted one, gives 360.
    EXPECT_EQ(s.Score.BreakMinutes, 7 * 60 - 60);
}

// The same employee number in another company: none of its cards, breaks or salaries reach company 1.
TEST_F(SalaryTest, AnotherCompanysRowsStayOut) {
    // This company-2 card has overtime (overDay 100, overWeek 20) that would show up in company
    // 1's totals if the company filter were not applied.
    Sql(Data).ExecSQL("INSERT INTO timecards(companyId,employeeId,date,businessKind,dayRate,activeMinutes,work_overDay,"
                 "work_overWeek,deleted) VALUES(2,1,'2025-06-02',0,1,600,100,20,0)");
    Sql(Data).ExecSQL("INSERT INTO timecard_details(companyId,employeeId,date,timeId,timeKind,startTime,endTime,minutes,"
                 "deleted) VALUES(2,1,'2025-06-03',0,1,'2025-06-03 15:00:00','2025-06-03 15:30:00',30,0)");
    Sql(Data).ExecSQL("INSERT INTO salaries(companyId,employeeId,y,m,status,deleted) VALUES(2,1,2025,6,2,0)");
    // Company 1's own card runs from 9:00 to 18:00 with a one-hour break, which gives 480 active
    // minutes.
    TTimeCard card(1, D(2025, 6, 3));
    card.Setting = &Setting;
    card.WorkTime = TTimeRange(trkWork, DT(2025, 6, 3, 9, 0), DT(2025, 6, 3, 18, 0));
    card.Breaks.emplace_back(trkBreak, DT(2025, 6, 3, 12, 0), DT(2025, 6, 3, 13, 0));
    card.Calc();
    ASSERT_EQ(Data.SaveTimeCard(card), 1);

    int week = -1, month = -1;
    // The week and month totals stay 0 even though company 2 has an earlier June card for the same
    // employee number.
    EXPECT_EQ(Data.LoadTimeCardTotals(1, D(2025, 6, 3), week, month), 0);
    EXPECT_EQ(week, 0);
    EXPECT_EQ(month, 0);
    TTimeCard loaded;
    ASSERT_TRUE(Data.LoadTimeCard(1, D(2025, 6, 3), loaded));
    // Only the card's own break loads, not company 2's 15:00 break on the same date.
    EXPECT_EQ(loaded.Breaks.size(), 1u);
    EXPECT_EQ(loaded.ActiveMinutes(), 480);
    TTimeCardList list;
    EXPECT_EQ(Data.LoadTimeCards(D(2025, 6, 2), list), 0);
    EXPECT_EQ(Data.LoadTimeCards(1, D(2025, 6, 1), D(2025, 6, 30), list), 1);
    TSalary s(1, 2025, 6);
    s.Setting = &Setting;
    Data.BuildSalaryScore(s);
    EXPECT_EQ(s.Score.WorkDays, 1);
    EXPECT_EQ(s.Score.ActiveMinutes, 480);
    EXPECT_EQ(s.Score.GetWorkMinutes(wtkOverDay), 0);
    // Company 2's salary with status 2 does not give company 1's date a status, and it does not
    // load as company 1's June salary.
    EXPECT_EQ(Data.GetSalaryStatus(1, D(2025, 6, 3)), 0);
    EXPECT_FALSE(Data.LoadSalary(1, 2025, 6));
    EXPECT_EQ(Data.LoadPeriodTotals(1, D(2025, 6, 1), D(2025, 6, 30)).WorkDays, 1);
    EXPECT_EQ(Data.LoadPeriodTotalsByEmployee(D(2025, 6, 1), D(2025, 6, 30))[1].WorkDays, 1);
}

// A day off is not a day at work: a statutory or scheduled holiday counts only when it was worked. The days at
// work pay a daily-paid employee.
TEST_F(SalaryTest, HolidaysCountAsDaysAtWorkOnlyWhenWorked) {
    struct Case {
        TBusinessKind kind;
        double rate;
        int active;
        double worked, workedInList; // in the score and the by-employee totals; in one employee's list
    } cases[] = {
        {bkNormal, 1, 480, 1, 1},
        {bkNormal, 1, 0, 1, 1}, // a working day stays a day at work
        {bkScheduledHoliday, 1, 0, 0, 0},
        {bkScheduledHoliday, 1, 300, 1, 1},
        {bkLegalHoliday, 1, 0, 0, 0},
        {bkLegalHoliday, 1, 240, 1, 1},
        {bkLegalHoliday, 1, -10, 0, 0}, // a break outside the span is no work
        {bkPaidHoliday, 0.5, 240, 0.5, 0.5},
        {bkPaidHoliday, 1, 0, 0, 0},
        {bkAbsence, 0.5, 240, 0, 0.5},
    };
    // The employee is paid by the day, so the days at work also drive the base salary in the
    // combined check at the end.
    Employee.BaseSalaryType = bstDaily;
    Employee.DailySalary = 12000;
    ASSERT_EQ(Data.SaveEmployee(Employee), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.rate) + " " + std::to_string(c.active));
        Sql(Data).ExecSQL("DELETE FROM timecards");
        StoreCard(D(2025, 6, 7), c.kind, c.rate, c.active);
        auto s = Computed(2025, 6);
        EXPECT_DOUBLE_EQ(s->Score.WorkDays, c.worked);
        const TPeriod june{D(2025, 6, 1), D(2025, 6, 30)};
        // The single-employee list counts a half day of absence with 240 minutes as 0.5, whereas
        // the score and the by-employee totals count it as 0.
        EXPECT_DOUBLE_EQ(Data.LoadPeriodTotals(1, june.Start, june.End).WorkDays, c.workedInList);
        EXPECT_DOUBLE_EQ(Data.LoadPeriodTotalsByEmployee(june.Start, june.End)[1].WorkDays, c.worked);
    }
    Sql(Data).ExecSQL("DELETE FROM timecards");
    for (size_t i = 0; i < std::size(cases); ++i)
        StoreCard(D(2025, 6, 2).AddDays(int(i)), cases[i].kind, cases[i].rate, cases[i].active);
    auto s = Computed(2025, 6);
    EXPECT_DOUBLE_EQ(s->Score.WorkDays, 4.5);
    EXPECT_DOUBLE_EQ(s->Score.HolidayWorkDays, 2);
    EXPECT_DOUBLE_EQ(s->Score.PaidHolidays, 1.5);
    // The day wage pays the working days and the leave, not the two holidays worked (their premium lines do).
    EXPECT_EQ(s->BaseSalary.Price, 12000 * (2.5 + 1.5));
    // The memo shows the day wage with a thousands separator, then the 2.5 working days and the
    // 1.5 leave days that it multiplies.
    EXPECT_EQ(s->BaseSalary.Memo, "12,000x(2.5+有1.5日)");
}

// One day of each kind through the score and the salary, for each way of paying. A daily or hourly wage pays
// the working days and the leave taken; a holiday worked is paid once, by its premium line; a day not worked is
// simply not paid (no absence deduction), while a monthly salary is reduced for it.
TEST_F(SalaryTest, EachKindOfDayIsPaidOnceByEachWayOfPaying) {
    struct Day {
        const char* name;
        TBusinessKind kind;
        double rate;
        int normal, inLegal, holiday; // the card's minutes by category
    } days[] = {
        {"working day", bkNormal, 1, 480, 0, 0},
        {"scheduled holiday worked", bkScheduledHoliday, 1, 0, 480, 0},
        {"statutory holiday worked", bkLegalHoliday, 1, 0, 0, 480},
        {"paid leave", bkPaidHoliday, 1, 0, 0, 0},
        {"half a day of paid leave", bkPaidHoliday, 0.5, 240, 0, 0},
        {"absence", bkAbsence, 1, 0, 0, 0},
    };
    struct Pay {
        TBaseSalaryType type;
        int amount;
        // Per day above: the base pay, the in-legal and holiday premium lines, the absence line (monthly: by the
        // unit price, checked below).
        int base[6];
        int inLegalPremium[6];
        int holidayPremium[6];
        bool absenceDeducted;
    } pays[] = {
        // 12,000 a day is 1,500 an hour on 480 scheduled minutes; holiday work at 1.35.
        {bstDaily, 12000, {12000, 0, 0, 12000, 12000, 0}, {0, 12000, 0, 0, 0, 0}, {0, 0, 16200, 0, 0, 0}, false},
        {bstPart, 1500, {12000, 0, 0, 12000, 12000, 0}, {0, 12000, 0, 0, 0, 0}, {0, 0, 16200, 0, 0, 0}, false},
        {bstBase, 300000, {300000, 300000, 300000, 300000, 300000, 300000}, {}, {}, true},
    };
    // A second employee (ID 2) with 480 regular minutes and employment insurance switched off.
    TEmployee e;
    e.Name = "日給";
    e.RegularMinutes = 480;
    e.EnabledEmploymentInsurance = false;
    ASSERT_EQ(Data.SaveEmployee(e), 2);
    for (const Pay& pay : pays) {
        e.BaseSalaryType = pay.type;
        // Only the amount of the current way of paying is set. The other two are zeroed so that a
        // value left from the previous pass cannot reach the salary.
        e.DailySalary = pay.type == bstDaily ? pay.amount : 0;
        e.PerHour = pay.type == bstPart ? pay.amount : 0;
        e.BaseSalary = pay.type == bstBase ? pay.amount : 0;
        for (size_t i = 0; i < std::size(days); ++i) {
            const Day& d = days[i];
            SCOPED_TRACE(std::string(d.name) + " / type " + std::to_string(pay.type));
            Sql(Data).ExecSQL("DELETE FROM timecards");
            const int active = d.normal + d.inLegal + d.holiday;
            // Each pass keeps a single card on 7 June, with its minutes split into the normal,
            // in-legal overtime and statutory holiday columns given by the day.
            Sql(Data).ExecSQL("REPLACE INTO timecards(companyId,employeeId,date,businessKind,dayRate,activeMinutes,"
                              "regularMinutes,work_normal,work_overInLegal,work_legalHoliday,deleted) "
                              "VALUES(1,2,'2025-06-07',?,?,?,480,?,?,?,0)",
                              {int(d.kind), d.rate, active, d.normal, d.inLegal, d.holiday});
            TSalary s(2, 2025, 6);
            s.Setting = &Setting;
            s.ApplyEmployee(&e);
            Data.BuildSalaryScore(s);
            s.Score.AvgRegularMinutes = 9600; // 160 hours a month: a monthly unit price of 1,875
            s.ApplyScore();
            // For example, a daily wage on a statutory holiday worked gives a base of 0 and a
            // holiday premium of 480 min × 1,500/h × 1.35 = 16,200, so the day is paid only once.
            EXPECT_EQ(s.BaseSalary.Price, pay.base[i]);
            if (pay.type != bstBase) {
                EXPECT_EQ(s.OverItems[wtkOverInLegal].Price, pay.inLegalPremium[i]);
                EXPECT_EQ(s.OverItems[wtkLegalHoliday].Price, pay.holidayPremium[i]);
            }
            const int absent = d.kind == bkAbsence && pay.absenceDeducted ? -15000 : 0; // 8 h × 1,875
            EXPECT_EQ(s.Absence.Price, absent);
            // The base total is the base pay, plus all the premium lines, plus the absence line
            // (negative or 0).
            EXPECT_EQ(s.TotalBase.Price,
                      pay.base[i] + s.TotalOver.Price + absent);
        }
    }
}

TEST_F(SalaryTest, PaidHolidayBalanceRunsFromTheLastGrant) {
    Employee.MaxPaidHoliday = 10;
    Employee.MaxPaidHolidayAt = D(2025, 4, 1);
    Data.SaveEmployee(Employee);
    struct {
        int taken;
        double after;
    } cases[] = {{0, 10}, {4, 6}, {12, 0}};
    for (const auto& c : cases) {
        Sql(Data).ExecSQL("DELETE FROM timecards");
        // The leave taken on 31 March comes before the grant of 1 April and does not reduce the
        // balance.
        StoreCard(D(2025, 3, 31), bkPaidHoliday, 1); // before the grant
        for (int i = 0; i < c.taken; ++i)
            StoreCard(D(2025, 4, 2).AddDays(i * 4), bkPaidHoliday, 1);
        TSalary s(1, 2025, 5);
        s.Setting = &Setting;
        Data.BuildSalaryScore(s);
        EXPECT_EQ(s.Score.MaxPaidHoliday, 10) << c.taken;
        EXPECT_EQ(s.Score.MaxPaidHolidayAt, D(2025, 4, 1));
        EXPECT_DOUBLE_EQ(s.Score.AfterPaidHolidays, c.after) << c.taken;
    }
}

TEST_F(SalaryTest, YearlyScheduledMinutesAverageOverTwelveMonths) {
    // 2025 has 52 Saturdays and 52 Sundays; with 16 weekday holidays 245 working days remain.
    Setting.LegalHoliday = 1;
    Setting.RegularMinutes = 480;
    // The year's calendar items are written inside one transaction.
    Data.InTransaction([&] {
        int weekdayHolidays = 0;
        for (TDateTime d = D(2025, 1, 1); d <= D(2025, 12, 31); d = d.AddDays(1)) {
            const bool saturday = DayOfWeek(d) == 7;
            // Only the first 16 days for which DayOfWeek returns 2 are marked, so the weekday
            // holidays stop at 16.
            const bool holiday = DayOfWeek(d) == 2 && weekdayHolidays < 16;
            if (!saturday && !holiday) continue;
            weekdayHolidays += holiday ? 1 : 0;
            TCalendarItem item(d);
            item.BusinessKind = bkScheduledHoliday;
            Data.SaveCalendarItem(item);
        }
    });
    TSalary s(1, 2025, 6);
    s.Setting = &Setting;
    Data.BuildSalaryScore(s);
    // 245 working days × 480 minutes / 12 months = 9,800 minutes a month.
    EXPECT_EQ(s.Score.AvgRegularMinutes, 245 * 480 / 12);
    Employee.RegularMinutes = 450;
    Data.SaveEmployee(Employee);
    // The salary was never given an employee, so the rebuild reads the 450 regular minutes from
    // the stored master: 245 × 450 / 12 = 9,187.5.
    Data.BuildSalaryScore(s);
    EXPECT_EQ(s.Score.AvgRegularMinutes, 9188) << "9187.5 rounds to the even neighbour";
}

TEST_F(SalaryTest, StatusOfTheSalaryWhoseAttendancePeriodHoldsTheDate) {
    Setting.ClosingDay = 20;
    Setting.AdjustSalaryMonth = true;
    auto s = Computed(2025, 6); // attendance 21 April - 20 May
    s->Status = dsLocked;
    Data.SaveSalary(*s);
    // The locked salary's status, 2, is returned for both bounds of its attendance period and 0
    // for the day on each side.
    EXPECT_EQ(Data.GetSalaryStatus(1, D(2025, 4, 21)), 2);
    EXPECT_EQ(Data.GetSalaryStatus(1, D(2025, 5, 20)), 2);
    EXPECT_EQ(Data.GetSalaryStatus(1, D(2025, 5, 21)), 0);
    EXPECT_EQ(Data.GetSalaryStatus(1, D(2025, 4, 20)), 0);
}
