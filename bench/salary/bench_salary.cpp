// The wage ledgers and the salary editor on the store benchmarks' file of 300 employees × 36 months (until
// 2026-06-30, closing day 20), drawn offscreen as the program shows them:
//   month/first_open/editing     the ledger of June 2026 (salaries still being edited: rebuilt from the cards)
//   month/first_open/confirmed   the ledger of May 2026 (confirmed salaries: shown as saved)
//   month/reopen                 the June ledger shown again while nothing was written
//   employee/open                one employee's ledger of the business year 2025 (twelve months)
//   editor/open, editor/overtype the salary editor opened on a salary; an amount overtyped and recalculated
//   save/month/...               confirming the month's 300 salaries: one transaction, or one per salary
// The file is copied for each run, which writes to its copy.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <filesystem>
#include <iostream>

#include "../benchfile.h"
#include "app/appglobals.h"
#include "app/formcreate.h"
#include "app/localsetting.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "screens/salary/salaryeditor.h"
#include "screens/salary/salarylistbyemployee.h"
#include "screens/salary/salarylistbymonth.h"
#include "store/appdata.h"
#include "workflows/salaryactions.h"

namespace {

TAppData* Data = nullptr;

// The editor's steps as Execute runs them, without the modal loop.
class TBenchEditor : public TSalaryEditor {
public:
    using TSalaryEditor::RefreshData;
};

template <class T> std::unique_ptr<T> Screen() {
    std::unique_ptr<T> screen(CreateForm<T>());
    screen->resize(1366, 700);
    screen->show();
    return screen;
}

void OpenMonth(benchmark::State& state, TDateTime month) {
    for (auto _ : state) {
        state.PauseTiming();
        auto list = Screen<TFormSalaryListByMonth>();
        list->SetMonthDate(month);
        state.ResumeTiming();
        list->RefreshData();
        list->grab();
        state.PauseTiming();
        state.counters["rows"] = list->Grid()->RowCount() - 3;
        state.counters["salaries"] = double(list->Salaries().size());
        list.reset();
        state.ResumeTiming();
    }
}

void BM_MonthFirstOpenEditing(benchmark::State& state) {
    OpenMonth(state, EncodeDate(2026, 6, 1));
}

void BM_MonthFirstOpenConfirmed(benchmark::State& state) {
    OpenMonth(state, EncodeDate(2026, 5, 1));
}

void BM_MonthReopen(benchmark::State& state) {
    auto list = Screen<TFormSalaryListByMonth>();
    list->SetMonthDate(EncodeDate(2026, 6, 1));
    list->RefreshData();
    for (auto _ : state) {
        list->RefreshData();
        list->grab();
    }
    state.counters["loads"] = list->LoadCount();
}

void BM_EmployeeOpen(benchmark::State& state) {
    auto list = Screen<TFormSalaryListByEmployee>();
    list->SetEmployeeID(17);
    list->SetYear(2025);
    for (auto _ : state) {
        list->RefreshData();
        list->grab();
    }
    state.counters["salaries"] = double(list->Salaries().size());
}

void BM_EditorOpen(benchmark::State& state) {
    std::unique_ptr<TBenchEditor> editor(CreateForm<TBenchEditor>());
    editor->FormCreate();
    auto salary = OpenSalary(*Data, 17, 2026, 6);
    for (auto _ : state) {
        editor->SetSalary(salary.get());
        editor->RefreshData();
        editor->grab();
    }
}

void BM_EditorOvertype(benchmark::State& state) {
    std::unique_ptr<TBenchEditor> editor(CreateForm<TBenchEditor>());
    editor->FormCreate();
    auto salary = OpenSalary(*Data, 17, 2026, 6);
    editor->SetSalary(salary.get());
    editor->RefreshData();
    editor->show();
    TExGrid* grid = editor->Grid();
    int row = -1;
    for (int r = 1; r < grid->RowCount() && row < 0; ++r)
        if (const auto* line = grid->ObjectPtr<TSalaryItem>(1, r); line && line->AllowEdit) row = r;
    if (row < 0) {
        state.SkipWithError("no editable line");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // As the grid's in-place editor hands over a typed amount.
        grid->Model()->setData(grid->Model()->index(row, 2), QString::number(10000 + (++step % 2) * 1000),
                               Qt::EditRole);
        editor->grab();
    }
    state.counters["total_supply"] = editor->Draft().TotalSupply.Price;
}

void BM_SaveMonth(benchmark::State& state) {
    const bool together = state.range(0) != 0;
    TEmployeeList employees;
    Data->LoadEmployees(employees);
    std::vector<std::unique_ptr<TSalary>> salaries;
    for (const auto& e : employees)
        if (auto s = LoadScoredSalary(*Data, e->ID, 2026, 6)) salaries.push_back(std::move(s));
    std::vector<TSalary*> list;
    for (auto& s : salaries)
        list.push_back(s.get());
    for (auto _ : state) {
        state.PauseTiming();
        for (TSalary* s : list)
            s->Status = dsEditing;
        state.ResumeTiming();
        if (together) {
            ConfirmSalaries(*Data, list);
        } else {
            for (TSalary* s : list)
                ConfirmSalary(*Data, *s);
        }
    }
    // The month is left as it was: every salary being edited again.
    for (TSalary* s : list)
        UnconfirmSalary(*Data, *s);
    state.counters["salaries"] = double(list.size());
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
    benchmark::Initialize(&argc, argv);
    const std::string source = ORVANE_BENCH_FILE;
    EnsureBenchFile(source);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvane-bench-salary";
    std::filesystem::create_directories(folder);
    const std::string work = (folder / "data.db").string();
    std::filesystem::copy_file(source, work, std::filesystem::copy_options::overwrite_existing);

    static TAppData data;
    static TCalcSetting setting;
    data.SetFileName(work);
    if (!data.Connect()) return 1;
    data.LoadCompany(data.Company());
    data.LoadCalcSetting(setting);
    data.SetCalcSetting(&setting);
    Data = &data;
    TLocalSetting local(folder / "orvane.ini");
    TKestDriverStyle style((folder / "orvane.ini").string());
    TResourceModule resources;
    SetAppData(&data);
    SetLocalSetting(&local);
    SetKestDriverStyle(&style);
    SetResourceModule(&resources);

    auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
    ms(benchmark::RegisterBenchmark("month/first_open/editing", BM_MonthFirstOpenEditing)->Iterations(5));
    ms(benchmark::RegisterBenchmark("month/first_open/confirmed", BM_MonthFirstOpenConfirmed)->Iterations(5));
    ms(benchmark::RegisterBenchmark("month/reopen", BM_MonthReopen));
    ms(benchmark::RegisterBenchmark("employee/open", BM_EmployeeOpen));
    ms(benchmark::RegisterBenchmark("editor/open", BM_EditorOpen));
    ms(benchmark::RegisterBenchmark("editor/overtype", BM_EditorOvertype));
    ms(benchmark::RegisterBenchmark("save/month/one_transaction", BM_SaveMonth)->Arg(1)->Iterations(3));
    ms(benchmark::RegisterBenchmark("save/month/each_own_transaction", BM_SaveMonth)->Arg(0)->Iterations(3));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetAppData(nullptr);
    SetLocalSetting(nullptr);
    SetKestDriverStyle(nullptr);
    SetResourceModule(nullptr);
    data.Disconnect();
    std::filesystem::remove_all(folder);
    return 0;
}
