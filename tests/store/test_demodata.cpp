// The demo data file: written through the savers, the same for the same seed, and consistent when loaded.

#include "demogen.h"
#include "demomasters.h"
#include "store/appdatasql.h"
#include "storefixture.h"

namespace {
// Opens the file through a TAppData of its own and writes each row's first six columns, each
// followed by "|", with one line per row, so that two files can be compared as plain text. The
// query must select at least six columns. A file that cannot be connected gives the text "cannot
// open".
std::string Dump(const std::string& file, const std::string& sql) {
    TAppData data;
    data.SetFileName(file);
    if (!data.Connect()) return "cannot open";
    std::string text;
    for (TQuery q = Sql(data).Select(sql); !q.Eof(); q.Next()) {
        for (size_t i = 0; i < 6; ++i)
            text += q.Field(i).AsString() + "|";
        text += "\n";
    }
    return text;
}
} // namespace

// Three files are written. a and b come from identical options, and c differs only in Seed 2.
// Equal dumps of a and b show that the output follows from the options alone, and a different dump
// for c shows that the seed reaches the cards.
TEST(DemoData, SameSeedSameFileAndConsistentRecords) {
    TTempFolder folder;
    TDemoOptions o;
    o.Employees = 6;
    o.Months = 3;
    o.Until = EncodeDate(2025, 6, 10);
    o.FileName = folder.File("a.db");
    // Only the first result is kept, and the counts checked below describe a.db.
    TDemoResult r = WriteDemoData(o);
    o.FileName = folder.File("b.db");
    WriteDemoData(o);
    o.Seed = 2;
    o.FileName = folder.File("c.db");
    WriteDemoData(o);
    EXPECT_EQ(r.Employees, 6);
    // More than 240 cards means more than 40 cards per employee on average over the three months.
    EXPECT_GT(r.TimeCards, 6 * 40);
    EXPECT_GT(r.Salaries, 6);
    // The ORDER BY makes the dump independent of insertion order, and its six columns match the
    // count Dump reads.
    const std::string cards = "SELECT employeeId,date,businessKind,startTime,endTime,work_overDay FROM timecards "
                              "ORDER BY employeeId,date";
    EXPECT_EQ(Dump(folder.File("a.db"), cards), Dump(folder.File("b.db"), cards));
    EXPECT_NE(Dump(folder.File("a.db"), cards), Dump(folder.File("c.db"), cards));

    TAppData data;
    data.SetFileName(folder.File("a.db"));
    ASSERT_TRUE(data.Connect());
    // The company is loaded before the settings, and the settings are handed to the data object by
    // pointer, so the setting must outlive its use through data.
    data.LoadCompany(data.Company());
    TCalcSetting setting;
    data.LoadCalcSetting(setting);
    data.SetCalcSetting(&setting);
    EXPECT_FALSE(data.Maintenance());
    // Closing day 20 is why April's period below runs from 21 March to 20 April.
    EXPECT_EQ(setting.ClosingDay, 20);
    TCalendarItem equinox;
    EXPECT_TRUE(data.LoadCalendarItem(EncodeDate(2025, 3, 20), equinox));
    EXPECT_EQ(equinox.Name, "春分の日");
    EXPECT_EQ(Sql(data).GetRecordCount("employees", "state=2"), 2);
    // A confirmed month: its cards are confirmed too, and every stored card equals the card loaded again.
    EXPECT_EQ(data.GetSalaryStatus(1, EncodeDate(2025, 4, 1)), 1);
    TTimeCardList list;
    // With closing day 20, the cards of April's period are those from 21 March through 20 April.
    data.LoadTimeCards(1, EncodeDate(2025, 3, 21), EncodeDate(2025, 4, 20), list);
    ASSERT_FALSE(list.empty());
    for (const auto& c : list) {
        EXPECT_EQ(c->Status, dsStored);
        // Each stored column is read straight from the row of employee 1 on the card's date and
        // compared with the value the loaded card reports.
        EXPECT_EQ(Sql(data).GetIntValue("SELECT work_overWeek FROM timecards WHERE employeeId=1 AND date=?",
                                        {SqlDate(c->Date)}),
                  c->GetWorkDetail(wtkOverWeek));
        EXPECT_EQ(Sql(data).GetIntValue("SELECT monthOverMinutes FROM timecards WHERE employeeId=1 AND date=?",
                                        {SqlDate(c->Date)}),
                  c->MonthOverMinutes);
    }
    // The stored salary adds up from its own stored lines (summed here by the data file, not by the loader).
    auto salary = data.LoadSalary(1, 2025, 4);
    ASSERT_TRUE(salary);
    // The shared WHERE clause starts with a space so that it can follow any expression the lambda
    // is given.
    const char* const where = " FROM salaries WHERE companyId=1 AND employeeId=1 AND y=2025 AND m=4";
    const auto column = [&](const std::string& expression) {
        return Sql(data).GetFloatValue("SELECT " + expression + where);
    };
    const auto items = [&](int kind) {
        // In SQLite, TOTAL gives 0.0 when no lines match, so a kind with no lines adds nothing.
        // Items with identifiers from 1000 to 1999 are left out of the sum.
        return Sql(data).GetFloatValue("SELECT TOTAL(price) FROM salary_details WHERE companyId=1 AND employeeId=1 "
                                       "AND y=2025 AND m=4 AND deleted=0 AND kind=? AND NOT salaryItemId BETWEEN 1000 AND 1999",
                                       {kind});
    };
    const double supply = column("baseSalary+totalOver+overMinimum+absenceDeduction+lateAndEarly") + items(sikSupply);
    const double deduction = column("incomeTax+residentTax+employmentInsurance") + items(sikDeduction);
    EXPECT_GT(supply, 0);
    // The doubles are compared exactly, so the stored totals must equal these sums to the last
    // digit.
    EXPECT_EQ(salary->TotalSupply.Price, supply);
    EXPECT_EQ(salary->TotalDeduction.Price, deduction);
    EXPECT_EQ(salary->TotalPayment.Price, supply - deduction);
}

TEST(DemoData, PublicHolidaysOfAYear) {
    auto h = JapanesePublicHolidays(2025);
    // Looks the date up by its day number and gives an empty name when the day is no holiday.
    auto name = [&](int m, int d) {
        auto it = h.find(EncodeDate(2025, m, d).DayNumber());
        return it == h.end() ? std::string() : it->second;
    };
    EXPECT_EQ(name(1, 13), "成人の日");
    EXPECT_EQ(name(2, 24), "振替休日"); // 23 February is a Sunday
    EXPECT_EQ(name(3, 20), "春分の日");
    EXPECT_EQ(name(5, 6), "振替休日"); // 4 May is a Sunday, 5 May a holiday
    EXPECT_EQ(name(9, 23), "秋分の日");
    EXPECT_EQ(name(11, 24), "振替休日");
    // The 19 entries for 2025 include the substitute holidays checked above.
    EXPECT_EQ(h.size(), 19u);
    EXPECT_EQ(JapanesePublicHolidays(2026).count(EncodeDate(2026, 9, 22).DayNumber()), 1u); // between two holidays
}

TEST(DemoData, MastersShowDeletedRecordsAndStatutoryPaidLeave) {
    TTempFolder folder;
    TDemoOptions o;
    o.Employees = 10;
    o.Months = 2;
    o.Until = EncodeDate(2025, 6, 10);
    o.FileName = folder.File("m.db");
    WriteDemoData(o);
    TAppData data;
    data.SetFileName(o.FileName);
    ASSERT_TRUE(data.Connect());
    data.LoadCompany(data.Company());
    TDepartmentList departments;
    data.LoadDepartments(departments);
    // Exactly one department of the demo data is stored as deleted.
    EXPECT_EQ(std::count_if(departments.begin(), departments.end(), [](auto& d) { return d->Deleted; }), 1);
    TSalaryItemList items;
    data.LoadSalaryItems(items, false);
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](auto& i) { return i->Deleted; }), 1);
    TEmployeeList employees;
    data.LoadEmployees(employees);
    for (const auto& e : employees) {
        SCOPED_TRACE(e->Name);
        // For each employee, the Deleted flag must match State being esRetirement.
        EXPECT_EQ(e->Deleted, e->State == esRetirement) << "retired employees are the deleted ones";
        // The grant falls on an anniversary of six months after joining, within the last year.
        EXPECT_EQ(DayOf(e->MaxPaidHolidayAt), DayOf(IncMonth(e->EnterDate, 6)));
        EXPECT_LE(e->MaxPaidHolidayAt, o.Until);
        EXPECT_GT(e->MaxPaidHolidayAt, IncMonth(o.Until, -12));
        // Employees with base salary type bstPart are granted at least 7 days, and all others at
        // least 10.
        EXPECT_GE(e->MaxPaidHoliday, e->BaseSalaryType == bstPart ? 7 : 10);
    }
}

TEST(DemoData, StatutoryPaidLeaveDaysByServiceLength) {
    // Six months, then every further year of service.
    struct {
        int halfYears, fullTime, fourDays;
    } cases[] = {{0, 0, 0},   {1, 10, 7},   {3, 11, 8},   {5, 12, 9},   {7, 14, 10},
                 {9, 16, 12}, {11, 18, 13}, {13, 20, 15}, {15, 20, 15}, {40, 20, 15}};
    for (const auto& c : cases) {
        EXPECT_EQ(StatutoryPaidLeaveDays(c.halfYears, false), c.fullTime) << c.halfYears;
        EXPECT_EQ(StatutoryPaidLeaveDays(c.halfYears, true), c.fourDays) << c.halfYears;
    }
}
