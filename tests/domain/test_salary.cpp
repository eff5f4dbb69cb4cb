/*
 * Unit tests for the monthly pay calculation of TSalary: the hourly unit price, overtime premiums,
 * the fixed overtime allowance, deductions for missed time, employment insurance and income tax,
 * commission premiums, and the base pay of daily and hourly employees. Each test builds an
 * employee, binds it with ApplyEmployee, fills Score with the month's time card totals, and then
 * calls Calc (or ApplyScore for the base pay alone) before reading the lines. Setting may point at
 * a local TCalcSetting. Most cases use a base of 300,000 over AvgRegularMinutes 9,600 (160 h),
 * which gives a unit price of 1,875.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "domain/salary.h"

namespace {

std::unique_ptr<TSalaryItem> Item(int id, const std::string& name, TSalaryItemKind kind, int price) {
    auto item = std::make_unique<TSalaryItem>(name, kind, price);
    item->ID = id;
    return item;
}

// A monthly-paid employee with ID 5, the same employee ID the tests pass to TSalary.
TEmployee Monthly(int base) {
    TEmployee e;
    e.ID = 5;
    e.BaseSalary = base;
    return e;
}

// An hourly (bstPart) employee whose ID is left at its default.
TEmployee Hourly(int perHour) {
    TEmployee e;
    e.BaseSalaryType = bstPart;
    e.PerHour = perHour;
    return e;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST(Salary, PremiumsOnTheHourlyUnitPrice) {
    TEmployee e = Monthly(300000);
    TSalary s(5, 2025, 4);
    s.ApplyEmployee(&e);
    s.Score.AvgRegularMinutes = 9600;
    s.Score.SetWorkMinutes(wtkOverDay, 600);
    s.Calc();
    // The unit price is 300,000 / (9,600 / 60 = 160 h) = 1,875. The 600 minutes of daily overtime
    // are 10 h × 1,875 × 1.25 = 23,437.5, and the memo shows them as 10:00.
    EXPECT_EQ(s.GetUnitPrice(), 1875);
    EXPECT_EQ(s.OverItems[wtkOverDay].Price, 23438); // 23437.5, the tie to the even neighbour
    EXPECT_EQ(s.OverItems[wtkOverDay].Memo, "10:00");
    EXPECT_EQ(s.OverItems[wtkOverDay].Name, "時間外労働");
    EXPECT_EQ(s.OverItems[wtkOverDay].ID, 1102);
    EXPECT_EQ(s.TotalOver.Price, 23438);
    EXPECT_EQ(s.OverMinimum.Price, 0);

    // The month surcharge pays nothing while it is disabled.
    s.Score.SetWorkMinutes(wtkOverMonth, 120);
    s.Calc();
    EXPECT_EQ(s.OverItems[wtkOverMonth].Price, 0);
    TCalcSetting monthOn;
    monthOn.EnabledLegalOverMinutesPerMonth = true;
    // Setting is read when Calc runs, so pointing it at rules with the month surcharge turned on
    // changes the next result without another ApplyEmployee.
    s.Setting = &monthOn;
    s.Calc();
    EXPECT_EQ(s.OverItems[wtkOverMonth].Price, 938); // 2 h × 1875 × 0.25 = 937.5
}

// Each premium line alone: minutes × unit price 1,875 × the category's rate, 50 sen or more made a yen, and the
// total overtime and total supply follow it.
TEST(Salary, PremiumOfEachCategory) {
    // The rates these cases imply are 1.0 for in-legal overtime, 1.25 for daily and weekly
    // overtime, 1.35 for statutory holidays, and 0.25 each for midnight and holiday midnight. For
    // example, 30 min × 1,875 × 1.25 = 1,171.875, paid as 1,172.
    struct Case {
        TWorkTimeKind kind;
        int minutes;
        int premium;
    } cases[] = {
        {wtkOverInLegal, 60, 1875},     {wtkOverDay, 60, 2344},        // 2343.75
        {wtkOverWeek, 30, 1172},        {wtkLegalHoliday, 120, 5063},  // 1171.875; 5062.5: 50 sen make a yen
        {wtkMidnight, 120, 938},        {wtkHolidayMidnight, 60, 469}, // 937.5; 468.75
        {wtkHolidayMidnight, 120, 938},
    };
    TEmployee e = Monthly(300000);
    for (const auto& c : cases) {
        TSalary s(5, 2025, 4);
        s.ApplyEmployee(&e);
        s.Score.AvgRegularMinutes = 9600;
        s.Score.SetWorkMinutes(c.kind, c.minutes);
        s.Calc();
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.minutes));
        // Only the case's own category may carry a price; every other overtime line must stay 0.
        for (int k = OverTimeKindFirst; k <= OverTimeKindLast; ++k)
            EXPECT_EQ(s.OverItems[TOverTimeKind(k)].Price, k == c.kind ? c.premium : 0) << k;
        EXPECT_EQ(s.TotalOver.Price, c.premium);
        EXPECT_EQ(s.TotalSupply.Price, 300000 + c.premium);
    }
}

TEST(Salary, FixedOvertimeAllowance) {
    TEmployee e = Monthly(300000);
    e.OverMinimum = 30000;
    // The allowance of 30,000 covers the daily overtime of 23,438. It covers the holiday premium
    // (480 min = 8 h × 1,875 × 1.35 = 20,250) only when IncludeHolidayToOverMinimum is set.
    // TotalOver holds the amount above the allowance, and TotalBase is base + allowance + that
    // excess.
    struct Case {
        bool includeHoliday;
        int holidayMinutes;
        double totalOver;
    } cases[] = {
        {false, 0, 0},      // 23438 is covered by the allowance
        {false, 120, 5063}, // the holiday premium (5062.5 → 5063) is paid on top
        {true, 120, 0},     // 23438 + 5063 = 28501 is covered
        {true, 480, 13688}, // 23438 + 20250 − 30000
    };
    for (const auto& c : cases) {
        TSalary s(5, 2025, 4);
        s.ApplyEmployee(&e);
        s.IncludeHolidayToOverMinimum = c.includeHoliday;
        s.Score.AvgRegularMinutes = 9600;
        s.Score.SetWorkMinutes(wtkOverDay, 600);
        s.Score.SetWorkMinutes(wtkLegalHoliday, c.holidayMinutes);
        s.Calc();
        EXPECT_TRUE(s.EnabledOverMinimum());
        EXPECT_EQ(s.TotalOver.Price, c.totalOver) << c.includeHoliday << " " << c.holidayMinutes;
        EXPECT_EQ(s.OverMinimum.Price, 30000);
        EXPECT_EQ(s.TotalBase.Price, 300000 + 30000 + c.totalOver);
    }
    // When the employee has no OverMinimum the allowance is disabled, and Calc resets a price set
    // by hand back to 0.
    TEmployee none = Monthly(300000);
    TSalary s(5, 2025, 4);
    s.ApplyEmployee(&none);
    s.OverMinimum.Price = 12345;
    s.Calc();
    EXPECT_FALSE(s.EnabledOverMinimum());
    EXPECT_EQ(s.OverMinimum.Price, 0);
}

TEST(Salary, DeductionsForMissedTime) {
    TEmployee e = Monthly(300000);
    TSalary s(5, 2025, 4);
    s.ApplyEmployee(&e);
    s.Score.AvgRegularMinutes = 9600;
    s.Score.AbsenceDays = 1.5;
    s.Score.LateComingMinutes = 30;
    s.Score.LeaveEarlyMinutes = 45;
    // With the default 480 scheduled minutes a day, one absent day costs 1,875 × 8 = 15,000, so
    // 1.5 days cost 22,500. Lateness and early leaving are charged at rate 1 and rounded
    // separately, and their 30 + 45 minutes show as 1:15.
    s.Calc();
    EXPECT_EQ(s.Absence.Price, -22500);
    EXPECT_EQ(s.Absence.Memo, "1.5日");
    EXPECT_EQ(s.LateAndEarly.Price, -(938 + 1406)); // 937.5 → 938, 1406.25 → 1406
    EXPECT_EQ(s.LateAndEarly.Memo, "1:15");
    EXPECT_EQ(s.TotalPenalty(), -22500 - 2344);
    EXPECT_EQ(s.TotalBase.Price, 300000 - 22500 - 2344);

    // The rule set's rates and the employee's scheduled minutes, not the defaults.
    TCalcSetting rules;
    // Here Setting is assigned before ApplyEmployee, and the employee's own RegularMinutes take
    // precedence over the rule set's day when the absence is charged.
    rules.LeaveEarlyRate = 0.5;
    e.RegularMinutes = 470;
    TSalary r(5, 2025, 4);
    r.Setting = &rules;
    r.ApplyEmployee(&e);
    r.Score.AvgRegularMinutes = 9600;
    r.Score.AbsenceDays = 1;
    r.Score.LeaveEarlyMinutes = 60;
    r.Calc();
    EXPECT_EQ(r.LateAndEarly.Price, -938); // 1875 × 0.5 = 937.5
    EXPECT_EQ(r.Absence.Price, -14688);    // 1875 × 470 / 60 = 14687.5
}

TEST(Salary, TaxInsuranceAndTotals) {
    TEmployee e = Monthly(300000);
    TSalary s(5, 2025, 4);
    s.ApplyEmployee(&e);
    s.Calc();
    // Employment insurance is 300,000 × 0.003 = 900, and the taxable amount A is the pay less that
    // insurance: 299,100.
    EXPECT_EQ(s.EmploymentInsurance.Price, 900);
    EXPECT_EQ(s.EmploymentInsurance.Memo, "料率:0.003");
    EXPECT_EQ(s.SupplyForIncomeTax(), 299100);
    EXPECT_EQ(s.IncomeTax.Price, 8320);
    EXPECT_EQ(s.TotalSupply.Price, 300000);
    EXPECT_EQ(s.TotalDeduction.Price, 900 + 8320);
    EXPECT_EQ(s.TotalPayment.Price, 300000 - 900 - 8320);
    // A less the table deduction of 96,397 and the dependant deduction of 40,000 (no spouse, no
    // dependants) gives B: 299,100 − 96,397 − 40,000 = 162,703.
    const std::vector<std::string> detail = {
        "総支給額:300,000",
        "非課税の支給項目 なし",
        "-雇用保険:900",
        "社会保険料等控除後の給与等の金額(A):299,100",
        "-給与所得控除額:96,397",
        "配偶者:無し 扶養家族:0人",
        "-扶養控除:40,000",
        "課税給与所得金額(B):162,703",
        "------",
        "所得税額:8,320",
    };
    EXPECT_EQ(s.IncomeTax.CalcDetail, detail);
    // Information gives the same figures as key=value lines with CRLF ends, and writes the spouse
    // flag as False.
    EXPECT_EQ(s.Information(),
              "課税所得=299,100\r\n配偶者=False\r\n扶養家族=0\r\n別表第一=96,397\r\n別表第二=40,000\r\n------\r\n");

    // Items: a non-taxable supply raises the total but not the taxable amount; a taxable deduction is taken
    // off before tax; the resident tax of the adjustment month is the adjusted amount.
    e.SalaryItems.push_back(Item(3, "通勤手当", sikSupply, 10000));
    e.SalaryItems.back()->IsTaxation = false;
    e.SalaryItems.push_back(Item(4, "健康保険", sikDeduction, 15000));
    // A caption item is neither a supply nor a deduction, so ApplyEmployee leaves it out; one
    // supply and two deductions remain.
    e.SalaryItems.push_back(Item(6, "見出し", sikCaption, 0));
    e.SalaryItems.push_back(Item(7, "親睦会費", sikDeduction, 1000));
    e.SalaryItems.back()->IsTaxation = false;
    e.ResidentTax = 8000;
    e.ResidentTaxForAdjust = 8500;
    e.HasSpouse = true;
    e.Dependents = 1;
    // Month 6 takes ResidentTaxForAdjust (8,500), while month 5 below takes the ordinary 8,000.
    TSalary june(5, 2025, 6);
    june.ApplyEmployee(&e);
    ASSERT_EQ(june.Supplies.size(), 1u);
    ASSERT_EQ(june.Deductions.size(), 2u);
    EXPECT_EQ(june.ResidentTax.Price, 8500);
    june.Calc();
    EXPECT_EQ(june.TotalSupply.Price, 310000);
    // Insurance is charged on the total pay, including the non-taxable 10,000: 310,000 × 0.003 =
    // 930. Then A = 300,000 − 930 − 15,000 = 284,070, with the taxable deduction taken off and the
    // non-taxable one not.
    EXPECT_EQ(june.EmploymentInsurance.Price, 930);
    EXPECT_EQ(june.SupplyForIncomeTax(), 300000 - 930 - 15000);
    const auto& lines = june.IncomeTax.CalcDetail;
    EXPECT_TRUE(HasLine(lines, "非課税の支給項目"));
    EXPECT_TRUE(HasLine(lines, "-通勤手当:10,000"));
    EXPECT_TRUE(HasLine(lines, "-健康保険:15,000"));
    EXPECT_FALSE(HasLine(lines, "-親睦会費:1,000"));
    EXPECT_TRUE(HasLine(lines, "配偶者:有り 扶養家族:1人"));
    int tax = june.IncomeTax.Price;
    // The tax is checked against the default rule set's table lookup for A, a spouse and one
    // dependant, instead of a fixed number.
    EXPECT_EQ(tax, DefaultCalcSetting().GetIncomeTax(284070, true, 1));
    EXPECT_EQ(june.TotalDeduction.Price, 930 + 8500 + 15000 + 1000 + tax);
    TSalary may(5, 2025, 5);
    may.ApplyEmployee(&e);
    EXPECT_EQ(may.ResidentTax.Price, 8000);

    // Employment insurance deducted from pay drops a fraction of 0.50 yen or less and makes a whole yen of a
    // larger one; the rule set may drop every fraction instead. An uninsured employee pays none.
    TCalcSetting rate6;
    rate6.EmploymentInsuranceRate = 0.006;
    TCalcSetting truncating;
    truncating.EmploymentInsuranceRate = 0.006;
    truncating.EmploymentInsuranceRounding = irTruncate;
    // Each case builds a fresh employee and salary, and a null rules pointer keeps the default
    // rate of 0.003.
    struct InsuranceCase {
        int pay;
        const TCalcSetting* rules;
        int insurance;
    } insuranceCases[] = {
        {250500, nullptr, 751},    // 751.5
        {249500, nullptr, 748},    // 748.5
        {250200, nullptr, 751},    // 750.6
        {266750, &rate6, 1600},    // 1,600.50
        {250084, &rate6, 1501},    // 1,500.504
        {250250, &rate6, 1501},    // 1,501.5
        {250084, &truncating, 1500},
        {266917, &truncating, 1601}, // 1,601.502
    };
    for (const InsuranceCase& c : insuranceCases) {
        TEmployee paid = Monthly(c.pay);
        TSalary t(5, 2025, 4);
        t.Setting = c.rules;
        t.ApplyEmployee(&paid);
        t.Calc();
        EXPECT_EQ(t.EmploymentInsurance.Price, c.insurance) << c.pay;
    }
    TEmployee tie = Monthly(250500);
    TSalary t(5, 2025, 4);
    // Turning off the employee's insurance before ApplyEmployee gives rate 0, price 0 and an empty
    // memo.
    tie.EnabledEmploymentInsurance = false;
    t.ApplyEmployee(&tie);
    t.Calc();
    EXPECT_EQ(t.EmploymentInsuranceRate, 0);
    EXPECT_EQ(t.EmploymentInsurance.Price, 0);
    EXPECT_EQ(t.EmploymentInsurance.Memo, "");
}

TEST(Salary, CommissionPremium) {
    TEmployee e = Monthly(200000);
    e.SalaryItems.push_back(Item(12, "歩合給", sikSupply, 100000));
    e.SalaryItems.back()->IsCommission = true;
    e.SalaryItems.back()->IncludePerHour = true; // commission never counts into the unit price
    TSalary s(5, 2025, 4);
    s.ApplyEmployee(&e);
    // ApplyEmployee adds the premium line (ID 2000 + 12) right after the commission item, so
    // Supplies holds two lines.
    ASSERT_EQ(s.Supplies.size(), 2u);
    EXPECT_EQ(s.Supplies[1]->ID, 2012);
    s.Score.AvgRegularMinutes = 9600;
    s.Score.ActiveMinutes = 10000;
    s.Score.SetWorkMinutes(wtkOverDay, 1200);
    s.Score.SetWorkMinutes(wtkOverMonth, 300);
    s.Calc();
    // The unit price is 200,000 / 160 h = 1,250 and leaves the commission out. The commission's
    // hourly value is 100,000 / 166.67 h (10,000 active minutes) = 600, and the detail shows only
    // the daily overtime line: 20 h × 600 × 0.25 = 3,000.
    EXPECT_EQ(s.GetUnitPrice(), 1250);
    TSalaryItem* p = s.FindItem(2012);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Price, 3000);
    const std::vector<std::string> detail = {
        "歩合給 : 100,000",
        "総労働時間 : 166:40 (166.7H)",
        "時間単価 : 600",
        "------",
        "時間外労働(20:00) : 600 x 0.25 x 20.0H = 3,000",
        "------",
        "合計 : 3,000",
    };
    EXPECT_EQ(p->CalcDetail, detail);
    // The premium line is a supply, so it counts into the total pay along with the base, the
    // commission and the overtime.
    EXPECT_EQ(s.TotalSupply.Price, 200000 + 100000 + 3000 + s.TotalOver.Price);

    // With zero active minutes there is no hourly value to divide by, and the premium line must
    // come out as 0.
    s.Score.ActiveMinutes = 0;
    s.Calc();
    EXPECT_EQ(s.FindItem(2012)->Price, 0);

    // Only the part of a rate above the basic pay is a premium on commission: in-legal overtime (rate 1) has
    // none, statutory holiday work (1.35) has 0.35.
    struct Case {
        TWorkTimeKind kind;
        int minutes, price;
    } cases[] = {{wtkOverInLegal, 600, 0}, {wtkLegalHoliday, 600, 2100}, {wtkMidnight, 600, 1500}};
    for (const auto& c : cases) {
        s.Score.ClearWorkMinutes();
        s.Score.ActiveMinutes = 10000;
        s.Score.SetWorkMinutes(c.kind, c.minutes);
        s.Calc();
        EXPECT_EQ(s.FindItem(2012)->Price, c.price) << c.kind;
    }
}

// Wages round a fraction of 50 sen or more up to a whole yen, a tie included (never to the even neighbour,
// which would pay half a yen too little): the unit price, a premium line and an hourly wage's pay.
TEST(Salary, WagesRoundFiftySenUp) {
    struct Case {
        const char* name;
        int base;
        int avgMinutes;
        int overDayMinutes;
        int64_t unit;
        double premium;
    } cases[] = {
        {"unit price tie", 300100, 12000, 0, 1501, 0},       // 1500.5
        {"premium tie", 250000, 12360, 900, 1214, 22763},    // 1213.59 → 1214; 15 h × 1214 × 1.25 = 22762.5
        {"tie on an even yen", 250000, 12360, 60, 1214, 1518}, // 1517.5
        {"no tie", 300000, 9600, 601, 1875, 23477},          // 23476.5625
    };
    // For the cases: 12,000 min = 200 h, so 300,100 / 200 = 1,500.5 → 1,501; 12,360 min = 206 h,
    // so 250,000 / 206 = 1,213.59 → 1,214; and 601 min = 10.0167 h × 1,875 × 1.25.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEmployee e = Monthly(c.base);
        TSalary s(5, 2026, 11);
        s.ApplyEmployee(&e);
        s.Score.AvgRegularMinutes = c.avgMinutes;
        s.Score.SetWorkMinutes(wtkOverDay, c.overDayMinutes);
        s.Calc();
        EXPECT_EQ(s.GetUnitPrice(), c.unit);
        EXPECT_EQ(s.OverItems[wtkOverDay].Price, c.premium);
    }
    const TEmployee part = Hourly(1001);
    TSalary h(1, 2026, 11);
    h.ApplyEmployee(&part);
    h.Score.SetWorkMinutes(wtkNormal, 30);
    // ApplyScore fills the base pay without the rest of Calc: 1,001 × 0.5 h = 500.5, paid as 501.
    h.ApplyScore();
    EXPECT_EQ(h.BaseSalary.Price, 501); // 500.5
}

TEST(Salary, BasePayOfDailyAndHourlyEmployees) {
    TEmployee daily;
    daily.BaseSalaryType = bstDaily;
    daily.DailySalary = 12000;
    TSalary d(1, 2025, 4);
    d.ApplyEmployee(&daily);
    d.Score.WorkDays = 20;
    d.Score.PaidHolidays = 1.5;
    // Daily pay counts paid holidays as days: 12,000 × (20 + 1.5) = 258,000. The unit price is
    // 12,000 / (480 / 60) = 1,500.
    d.ApplyScore();
    EXPECT_EQ(d.BaseSalary.Price, 258000);
    EXPECT_EQ(d.BaseSalary.Memo, "12,000x(20+有1.5日)");
    EXPECT_EQ(d.BaseSalary.Name, "日給合計");
    EXPECT_EQ(d.RegularMinutes, 480); // the rule set's when the employee has none
    EXPECT_EQ(d.GetUnitPrice(), 1500);

    const TEmployee part = Hourly(1100);
    TSalary h(1, 2025, 4);
    h.ApplyEmployee(&part);
    h.Score.SetWorkMinutes(wtkNormal, 7200);
    h.Score.PaidHolidays = 1;
    h.Score.WorkDays = 15;
    // Hourly pay adds each paid day at 480 minutes: 120 h × 1,100 + 8 h × 1,100 = 140,800, and the
    // memo shows the 7,200 + 480 minutes as 128:00. WorkDays does not enter the amount.
    h.ApplyScore();
    EXPECT_EQ(h.BaseSalary.Price, 140800);
    EXPECT_EQ(h.BaseSalary.Memo, "1,100x128:00+(有1日)");
    EXPECT_EQ(h.BaseSalary.Name, "時給合計");
    EXPECT_EQ(h.GetUnitPrice(), 1100);

    // A monthly employee without base pay falls back to the hourly pay of the scheduled minutes.
    TEmployee zero;
    zero.PerHour = 1000;
    TSalary z(1, 2025, 4);
    z.ApplyEmployee(&zero);
    z.Score.SetWorkMinutes(wtkNormal, 90);
    z.Score.PaidHolidays = 0.5;
    // 90 min at 1,000 per hour is 1,500, plus half of an 8 h day at 4,000.
    z.ApplyScore();
    EXPECT_EQ(z.BaseSalary.Price, 1500 + 4000);
    EXPECT_EQ(z.BaseSalary.Memo, "1:30+有0.5日");
}

// A daily-paid employee without scheduled minutes: the daily part of the unit price uses the statutory day,
// and without that too it is 0 — never a division by zero.
TEST(Salary, DailyUnitPriceWithoutScheduledMinutes) {
    TCalcSetting rules;
    rules.RegularMinutes = 0;
    TEmployee daily;
    daily.BaseSalaryType = bstDaily;
    daily.DailySalary = 12000;
    TSalary d(1, 2025, 4);
    d.Setting = &rules;
    d.ApplyEmployee(&daily);
    // With the rule set's RegularMinutes at 0, the salary's own scheduled minutes are 0 too.
    EXPECT_EQ(d.RegularMinutes, 0);
    d.Score.AvgRegularMinutes = 9600;
    EXPECT_EQ(d.GetUnitPrice(), 1500); // 12000 / 8 h
    // Setting is held by pointer, so changing the statutory day afterwards affects the next
    // GetUnitPrice. At 0 the unit price is 0, and so are the overtime and absence lines computed
    // from it.
    rules.SetLegalMinutesPerDay(0);
    EXPECT_EQ(d.GetUnitPrice(), 0);
    d.Score.SetWorkMinutes(wtkOverDay, 60);
    d.Score.AbsenceDays = 1;
    d.Calc();
    EXPECT_EQ(d.OverItems[wtkOverDay].Price, 0);
    EXPECT_EQ(d.Absence.Price, 0);
}

TEST(Salary, AssignClearAndLines) {
    TEmployee e = Monthly(300000);
    e.OverMinimum = 20000;
    e.SalaryItems.push_back(Item(3, "通勤手当", sikSupply, 10000));
    TSalary s(5, 2025, 4);
    s.ApplyEmployee(&e);
    s.Score.AvgRegularMinutes = 9600;
    s.Score.SetWorkMinutes(wtkHolidayMidnight, 60);
    s.Calc();
    // Assign copies the identity, Score, the computed lines and a deep copy of the supplies, but
    // not the income tax line.
    TSalary copy;
    copy.Assign(s);
    EXPECT_EQ(copy.EmployeeID, 5);
    EXPECT_EQ(copy.Month, 4);
    EXPECT_TRUE(copy.EnabledOverMinimum());
    EXPECT_EQ(copy.TotalPayment.Price, s.TotalPayment.Price);
    EXPECT_EQ(copy.OverItems[wtkHolidayMidnight].Price, s.OverItems[wtkHolidayMidnight].Price);
    EXPECT_EQ(copy.Score.GetWorkMinutes(wtkHolidayMidnight), 60);
    ASSERT_EQ(copy.Supplies.size(), 1u);
    EXPECT_NE(copy.Supplies[0].get(), s.Supplies[0].get());
    EXPECT_EQ(copy.IncomeTax.Price, 0); // the tax line is left to the next Calc

    // Clear sets all 19 fixed lines to 0 but keeps their names and the item lists, so FindItem
    // still finds the commuting allowance.
    s.Clear();
    for (TSalaryItem* line : s.FixedLines())
        EXPECT_EQ(line->Price, 0) << line->Name;
    EXPECT_EQ(s.FixedLines().size(), 19u);
    EXPECT_EQ(s.OverItems[wtkOverWeek].Name, "週40時間超過");
    EXPECT_EQ(s.OverMinimum.Name, "固定残業");
    EXPECT_EQ(s.FindItem(3)->Name, "通勤手当");
    EXPECT_EQ(s.FindItem(99), nullptr);
}

TEST(TimeCardTotal, ClearKeepsThePeriodAndAssignCopiesEverything) {
    TTimeCardTotal t;
    t.StartDate = EncodeDate(2025, 3, 21);
    t.EndDate = EncodeDate(2025, 4, 20);
    t.WorkDays = 20;
    t.LateComingDays = 2;
    t.LeaveEarlyDays = 1;
    t.AvgRegularMinutes = 9600;
    t.Memo = "x";
    // Kind k gets 10 + k, so every kind has its own value that the copy can be checked against;
    // holiday midnight gets 17.
    for (int k = 0; k < WorkTimeKindCount; ++k)
        t.SetWorkMinutes(k, 10 + k);
    TTimeCardTotal copy;
    copy.Assign(t);
    EXPECT_EQ(copy.GetWorkMinutes(wtkHolidayMidnight), 17);
    EXPECT_EQ(copy.LateComingDays, 2);
    EXPECT_EQ(copy.LeaveEarlyDays, 1);
    EXPECT_EQ(copy.EndDate, t.EndDate);
    // Clear resets the counts, the memo and the minutes, but keeps the period's start and end
    // dates.
    t.Clear();
    EXPECT_EQ(t.StartDate, EncodeDate(2025, 3, 21));
    EXPECT_EQ(t.EndDate, EncodeDate(2025, 4, 20));
    EXPECT_EQ(t.WorkDays, 0);
    EXPECT_EQ(t.LateComingDays, 0);
    EXPECT_EQ(t.Memo, "");
    for (int k = 0; k < WorkTimeKindCount; ++k)
        EXPECT_EQ(t.GetWorkMinutes(k), 0);
}
