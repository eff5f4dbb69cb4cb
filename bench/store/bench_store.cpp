// The store's costs on a file of 300 employees × 36 months, each beside its floor: the same rows read by bare
// prepared SELECTs with no processing.
//   (a) one employee's pay period of cards with running totals, business kinds and Calc
//   (b) SaveTimeCard + UpdateRelativeTimeCards of a card at the start of a period
//   (c) BuildSalaryScore + ApplyScore + Calc + SaveSalary for all employees of one month
//   (d) GetBusinessDays over a business year
//   (e) the store's part of the start-up (the file's checks, opening, upkeep, company and rule set), and the page
//       check (quick_check) that runs beside the program afterwards
// The file is generated once (seed 1, until 2026-06-30) and copied for each run, which writes to its copy.

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <iostream>

#include "../benchfile.h"
#include "../benchfloor.h"
#include "store/appdata.h"

namespace {

// Data and Setting point at main's static instances and are set before any benchmark runs; every
// store benchmark shares this one connection to the work copy, so the writes of (b) and (c) stay
// in it for the later runs.
TAppData* Data = nullptr;
TCalcSetting* Setting = nullptr;
// The temporary copy that main creates, writes through the data module and removes after the runs.
std::string WorkFile;
// The floors read the untouched generated file through their own connections (the data module keeps its copy
// locked).
std::string SourceFile;

// A pay period in the middle of the file: salary month May 2025.
TPeriod Period() {
    // Depends on the rule set loaded in main, so it must not be called before Setting is assigned.
    return Setting->PeriodOfMonth(2025, 5);
}

void BM_LoadPeriodCards(benchmark::State& state) {
    // The employee id comes from the registered argument (17).
    const TPeriod p = Period();
    const int employee = int(state.range(0));
    for (auto _ : state) {
        TTimeCardList list;
        Data->LoadTimeCards(employee, p.Start, p.End, list);
        // list.back() requires at least one card in the period; reading a value of the last card
        // keeps the load from being discarded.
        benchmark::DoNotOptimize(list.back()->GetWorkDetail(wtkOverDay));
    }
}

void BM_LoadPeriodCardsFloor(benchmark::State& state) {
    const TPeriod p = Period();
    const int employee = int(state.range(0));
    TFloorDatabase db(SourceFile);
    // The history window opens six days before the period start, while cards and details are read
    // only within the period.
    const std::string start = SqlDate(p.Start.AddDays(-6)), from = SqlDate(p.Start), to = SqlDate(p.End);
    // The statements are prepared once outside the loop, so only binding and stepping through the
    // rows are timed.
    SQLite::Statement cards(db, "SELECT * FROM timecards WHERE companyId=1 AND employeeId=? AND deleted=0 AND date "
                                "BETWEEN ? AND ?");
    SQLite::Statement details(db, "SELECT * FROM timecard_details WHERE companyId=1 AND employeeId=? AND date "
                                  "BETWEEN ? AND ? AND deleted=0");
    SQLite::Statement history(db, "SELECT date,businessKind,activeMinutes,work_overDay,work_overWeek FROM timecards "
                                  "WHERE companyId=1 AND employeeId=? AND date>=? AND date<? AND deleted=0");
    SQLite::Statement calendar(db, "SELECT date,businessKind FROM calendar_items WHERE companyId=1 AND date BETWEEN ? "
                                   "AND ? AND deleted=0 AND calendarId=0");
    for (auto _ : state) {
        cards.bind(1, employee), cards.bind(2, from), cards.bind(3, to);
        details.bind(1, employee), details.bind(2, from), details.bind(3, to);
        history.bind(1, employee), history.bind(2, start), history.bind(3, to);
        // The calendar is read from three days before the period to three days after it.
        calendar.bind(1, SqlDate(p.Start.AddDays(-3))), calendar.bind(2, SqlDate(p.End.AddDays(3)));
        // Summing the four results gives a single value for DoNotOptimize to keep.
        benchmark::DoNotOptimize(ReadAll(cards) + ReadAll(details) + ReadAll(history) + ReadAll(calendar));
    }
}

// The employee's first card of the period, changed by a quarter of an hour each time.
void BM_SaveCardAndUpdateRelatives(benchmark::State& state) {
    const TPeriod p = Period();
    const int employee = int(state.range(0));
    TTimeCardList list;
    Data->LoadTimeCards(employee, p.Start, p.End, list);
    // A copy of the first card, so the list must not be empty; the loop changes only this copy and
    // saves it back each time.
    TTimeCard card = *list.front();
    // The second argument chooses the combined call over SaveTimeCard followed by
    // UpdateRelativeTimeCards.
    const bool together = state.range(1) != 0;
    int saved = 0, step = 0;
    for (auto _ : state) {
        // Odd steps add 15 minutes and even steps take them off again: step 1 moves the end by
        // +15, step 2 by −15, so the card returns to its first end time every two iterations and
        // never drifts, while every save still changes it.
        card.WorkTime.EndTime = card.WorkTime.EndTime.AddMinutes(++step % 2 ? 15 : -15);
        // Recalculating before the save makes the stored totals match the changed end time.
        card.Calc();
        if (together) {
            saved = Data->SaveTimeCardWithRelatives(card);
        } else {
            Data->SaveTimeCard(card);
            saved = Data->UpdateRelativeTimeCards(card);
        }
    }
    // Reports the count returned by the last iteration's save.
    state.counters["later_cards"] = saved;
}

void BM_SaveCardAndUpdateRelativesFloor(benchmark::State& state) {
    const TPeriod p = Period();
    const int employee = int(state.range(0));
    TFloorDatabase db(SourceFile);
    // Only reads: cards from six days before the period start to six days after its end, details
    // from the start to six days after the end.
    SQLite::Statement cards(db, "SELECT * FROM timecards WHERE companyId=1 AND employeeId=? AND date BETWEEN ? AND ? "
                                "AND deleted=0");
    SQLite::Statement details(db, "SELECT * FROM timecard_details WHERE companyId=1 AND employeeId=? AND date "
                                  "BETWEEN ? AND ? AND deleted=0");
    for (auto _ : state) {
        cards.bind(1, employee), cards.bind(2, SqlDate(p.Start.AddDays(-6))), cards.bind(3, SqlDate(p.End.AddDays(6)));
        details.bind(1, employee), details.bind(2, SqlDate(p.Start)), details.bind(3, SqlDate(p.End.AddDays(6)));
        benchmark::DoNotOptimize(ReadAll(cards) + ReadAll(details));
    }
}

void BM_SalariesOfAMonth(benchmark::State& state) {
    TEmployeeList employees;
    // Loaded once, so the loop times only the salary work for each employee.
    Data->LoadEmployees(employees);
    // The argument chooses one transaction around the whole month over no wrapping, where each
    // save stands on its own.
    const bool oneTransaction = state.range(0) != 0;
    for (auto _ : state) {
        auto all = [&] {
            for (const auto& e : employees) {
                TSalary s(e->ID, 2025, 5);
                s.Setting = Setting;
                s.ApplyEmployee(e.get());
                // The steps run in this order: the employee is applied, the score is built from
                // the store, applied and calculated, then the salary is saved.
                Data->BuildSalaryScore(s);
                s.ApplyScore();
                s.Calc();
                Data->SaveSalary(s);
            }
        };
        if (oneTransaction)
            Data->InTransaction(all);
        else
            all();
    }
    // The number of salaries saved in each iteration.
    state.counters["salaries"] = double(employees.size());
}

void BM_SalariesOfAMonthFloor(benchmark::State& state) {
    const TPeriod p = Period();
    TFloorDatabase db(SourceFile);
    SQLite::Statement cards(db, "SELECT * FROM timecards WHERE companyId=1 AND date BETWEEN ? AND ? AND deleted=0");
    SQLite::Statement employees(db, "SELECT * FROM employees WHERE companyId=1");
    SQLite::Statement items(db, "SELECT * FROM employee_salary_items WHERE companyId=1 AND deleted=0");
    SQLite::Statement calendar(db, "SELECT date,businessKind,regularMinutes FROM calendar_items WHERE companyId=1 "
                                   "AND date BETWEEN ? AND ? AND deleted=0 AND calendarId=0");
    for (auto _ : state) {
        cards.bind(1, SqlDate(p.Start)), cards.bind(2, SqlDate(p.End));
        // The calendar window is bound as fixed dates rather than derived from the period.
        calendar.bind(1, "2024-12-21"), calendar.bind(2, "2025-12-20");
        benchmark::DoNotOptimize(ReadAll(cards) + ReadAll(employees) + ReadAll(items) + ReadAll(calendar));
    }
}

void BM_BusinessDaysOfAYear(benchmark::State& state) {
    TDateTime start, lastMonth;
    // Only start is used; the range ends one day before twelve months after it.
    GetBusinessYear(EncodeDate(2025, 5, 1), start, lastMonth, Setting);
    for (auto _ : state) {
        int work, legal, scheduled, minutes;
        // The four counts are written but discarded; only the return value is kept.
        benchmark::DoNotOptimize(
            Data->GetBusinessDays(start, IncMonth(start, 12).AddDays(-1), work, legal, scheduled, minutes));
    }
}

// On a copy of its own: the work file is held by the data module.
void BM_OpenDataFile(benchmark::State& state) {
    const std::string file = (std::filesystem::temp_directory_path() / "orvane-bench-open.db").string();
    // Overwriting replaces a copy left behind by an earlier run.
    std::filesystem::copy_file(SourceFile, file, std::filesystem::copy_options::overwrite_existing);
    for (auto _ : state) {
        // A fresh data module and rule set in each iteration, so connecting, the table check,
        // upkeep and both loads are timed together with their tear-down.
        TAppData data;
        TCalcSetting setting;
        data.SetFileName(file);
        if (!data.Connect()) state.SkipWithError(data.LastError().c_str());
        benchmark::DoNotOptimize(data.ExistsTable("salary_employees"));
        data.Maintenance();
        data.LoadCompany(data.Company());
        data.LoadCalcSetting(setting);
    }
    std::filesystem::remove(file);
}

void BM_QuickCheck(benchmark::State& state) {
    for (auto _ : state)
        if (!QuickCheckDataFile(SourceFile).empty()) state.SkipWithError("quick_check found faults");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string source = ORVANE_BENCH_FILE;
    // Generates the source file when it is absent; every run then copies it.
    EnsureBenchFile(source);
    SourceFile = source;
    WorkFile = (std::filesystem::temp_directory_path() / "orvane-bench-store.db").string();
    std::filesystem::copy_file(source, WorkFile, std::filesystem::copy_options::overwrite_existing);

    // Static so that the instances outlive the benchmarks that reach them through Data and
    // Setting.
    static TAppData data;
    static TCalcSetting setting;
    data.SetFileName(WorkFile);
    // Fails before any benchmark is registered when the work copy cannot be opened.
    if (!data.Connect()) return 1;
    data.LoadCompany(data.Company());
    // The company is loaded before the rule set, and the rule set is handed to the data module
    // before Setting is published.
    data.LoadCalcSetting(setting);
    data.SetCalcSetting(&setting);
    Data = &data;
    Setting = &setting;
    benchmark::RegisterBenchmark("a/LoadPeriodCards", BM_LoadPeriodCards)->Arg(17)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("a_floor/LoadPeriodCards", BM_LoadPeriodCardsFloor)
        ->Arg(17)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("b/SaveCardAndUpdateRelatives/two_calls", BM_SaveCardAndUpdateRelatives)
        ->Args({17, 0})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("b/SaveCardAndUpdateRelatives/one_transaction", BM_SaveCardAndUpdateRelatives)
        ->Args({17, 1})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("b_floor/SaveCardAndUpdateRelatives", BM_SaveCardAndUpdateRelativesFloor)
        ->Arg(17)
        ->Unit(benchmark::kMillisecond);
    // Fixed at three iterations, since each one saves the salaries of every employee.
    benchmark::RegisterBenchmark("c/SalariesOfAMonth/each_own_transaction", BM_SalariesOfAMonth)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("c/SalariesOfAMonth/one_transaction", BM_SalariesOfAMonth)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("c_floor/SalariesOfAMonth", BM_SalariesOfAMonthFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("d/BusinessDaysOfAYear", BM_BusinessDaysOfAYear)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("e/OpenDataFile", BM_OpenDataFile)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("e/QuickCheck", BM_QuickCheck)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Disconnecting first releases the work copy so that it can be removed.
    data.Disconnect();
    std::filesystem::remove(WorkFile);
    return 0;
}
