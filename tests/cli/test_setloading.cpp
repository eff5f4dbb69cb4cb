// A month's salaries read together (the month ledger, the payroll, the payslips) and a year of one employee's
// salaries (the employee's ledger) equal, figure by figure and line by line, the salaries read one at a time, over
// a generated demo file with confirmed and open months, leavers and employees hired in the middle.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "demogen.h"
#include "domain/numfmt.h"
#include "store/appdata.h"
#include "store/storefixture.h"
#include "workflows/payroll.h"
#include "workflows/salaryactions.h"

namespace {

// Every field of one salary line, then its calculation details after " | ". Numbers go through
// FloatToStr so that both loaders' values print alike and any difference shows in the failure
// message.
std::string LineText(const TSalaryItem& line) {
    std::string text = fmt::format("  {} {} kind={} price={} perHour={} commission={} taxed={} memo=[{}]", line.ID,
                                   line.Name, int(line.Kind), FloatToStr(line.Price), line.IncludePerHour,
                                   line.IsCommission, line.IsTaxation, line.Memo);
    for (const std::string& detail : line.CalcDetail)
        text += " | " + detail;
    return text + "\n";
}

// Everything a screen, a printout or a save takes from a loaded salary.
std::string SalaryText(const std::unique_ptr<TSalary>& salary) {
    // A null salary prints "none", so both ways of loading must also agree when no salary exists.
    if (!salary) return "none\n";
    TSalary& s = *salary;
    const TTimeCardTotal& t = s.Score;
    std::string text = fmt::format(
        "{} {}-{} status={} perHour={} type={} daily={} regular={} spouse={} dependents={} rate={} employer={} "
        "typed={} holidays={} memo=[{}] key={}\n",
        s.EmployeeID, s.Year, s.Month, int(s.Status), s.PerHour, int(s.BaseSalaryType), s.DailySalary, s.RegularMinutes,
        s.HasSpouse, s.Dependents, FloatToStr(s.EmploymentInsuranceRate), FloatToStr(s.EmployerInsurance),
        s.InsuranceTyped, s.IncludeHolidayToOverMinimum, s.Memo, s.UpdateKey);
    text += fmt::format("score {}..{} work={} paid={} special={} substitute={} absence={} late={} early={} "
                        "active={} break={} over={} lateMin={} earlyMin={} holidayWork={} after={} max={} at={} "
                        "avg={} memo=[{}]",
                        DateToStr(t.StartDate), DateToStr(t.EndDate), FloatToStr(t.WorkDays),
                        FloatToStr(t.PaidHolidays), FloatToStr(t.SpecialHolidays), FloatToStr(t.SubstituteHolidays),
                        FloatToStr(t.AbsenceDays), FloatToStr(t.LateComingDays), FloatToStr(t.LeaveEarlyDays),
                        t.ActiveMinutes, t.BreakMinutes, t.OverMinutes, t.LateComingMinutes, t.LeaveEarlyMinutes,
                        FloatToStr(t.HolidayWorkDays), FloatToStr(t.AfterPaidHolidays), FloatToStr(t.MaxPaidHoliday),
                        DateToStr(t.MaxPaidHolidayAt), t.AvgRegularMinutes, t.Memo);
    // The work minutes of every kind, from 0 to WorkTimeKindCount - 1.
    for (int k = 0; k < WorkTimeKindCount; ++k)
        text += " " + std::to_string(t.GetWorkMinutes(k));
    text += "\n";
    // Fixed lines, supplies, deductions, then the five totals, always in this order, so that lines
    // are compared one by one in place.
    for (TSalaryItem* line : s.FixedLines())
        text += LineText(*line);
    for (const auto& line : s.Supplies)
        text += LineText(*line);
    for (const auto& line : s.Deductions)
        text += LineText(*line);
    for (const TSalaryItem* total : {&s.TotalOver, &s.TotalBase, &s.TotalSupply, &s.TotalDeduction, &s.TotalPayment})
        text += LineText(*total);
    return text;
}

} // namespace

TEST(SetLoading, MonthsAndYearsReadTogetherEqualSalariesReadOneByOne) {
    TTempFolder folder;
    TDemoOptions options;
    options.FileName = folder.File("demo.sqlite3");
    options.Employees = 12;
    options.Months = 14;
    options.Until = EncodeDate(2026, 11, 30);
    WriteDemoData(options);

    TAppData data;
    data.SetFileName(options.FileName);
    ASSERT_TRUE(data.Connect()) << data.LastError();
    data.Maintenance();
    data.LoadCompany(data.Company());
    TCalcSetting setting;
    data.LoadCalcSetting(setting);
    // The same opening steps as the program: the setting is loaded from the file, then put back as
    // the active one.
    data.ReplaceCalcSetting(setting);

    int compared = 0, confirmed = 0, editing = 0, without = 0;
    std::vector<int> everyone;
    // Sixteen months, September 2025 to December 2026 inclusive, one IncMonth step at a time, each
    // on the first of the month.
    for (TDateTime month = EncodeDate(2025, 9, 1); month <= EncodeDate(2026, 12, 1); month = IncMonth(month, 1)) {
        const int year = YearOf(month), m = MonthOf(month);
        const std::vector<int> ids = MonthLedgerEmployees(data, year, m);
        // One entry per id, in the order of ids. The assertion stops the month before the loop
        // could index past the end.
        const auto together = LoadMonthSalaries(data, ids, year, m);
        ASSERT_EQ(together.size(), ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            // The single loader is the reference that each grouped result must match as text.
            const auto alone = LoadScoredSalary(data, ids[i], year, m);
            EXPECT_EQ(SalaryText(together[i]), SalaryText(alone)) << "employee " << ids[i] << " " << year << "-" << m;
            ++compared;
            // The counts sort every compared salary by what the single loader found: none, still
            // being edited, or any other status.
            if (!alone)
                ++without;
            else if (alone->Status == dsEditing)
                ++editing;
            else
                ++confirmed;
            // A linear search keeps each id once, in the order first met.
            if (std::find(everyone.begin(), everyone.end(), ids[i]) == everyone.end()) everyone.push_back(ids[i]);
        }
    }
    // The file has each kind of month the loader must get right.
    EXPECT_GT(confirmed, 20);
    EXPECT_GT(editing, 5);
    EXPECT_GT(without, 0);

    // Twelve months of one employee, as the employee's ledger reads them.
    for (int id : everyone) {
        std::vector<TAppData::TSalaryKey> keys;
        // IncMonth from 1 October 2025 for k = 0..11 gives October 2025 through September 2026,
        // the keys of one twelve-month ledger.
        for (int k = 0; k < 12; ++k) {
            const TDateTime month = IncMonth(EncodeDate(2025, 10, 1), k);
            keys.push_back({id, YearOf(month), MonthOf(month)});
        }
        // All keys are loaded in one call, and the results are indexed by key position.
        const auto year = LoadScoredSalaries(data, keys);
        for (size_t k = 0; k < keys.size(); ++k)
            EXPECT_EQ(SalaryText(year[k]), SalaryText(LoadScoredSalary(data, id, keys[k].Year, keys[k].Month)))
                << "employee " << id << " " << keys[k].Year << "-" << keys[k].Month;
    }
    // More than a hundred comparisons, so the test cannot pass on a near-empty file.
    EXPECT_GT(compared, 100);
}
