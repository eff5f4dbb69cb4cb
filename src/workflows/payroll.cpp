/*
 * Runs a whole month's payroll. It lists the employees the month ledger shows and loads their
 * stored salaries, scored in one batch. It creates and scores a salary for each employee who has
 * none. Then it saves, or confirms, every salary still being edited inside one transaction. Saves
 * work on copies held in saved, so the loaded salaries are never changed by a save. With confirm,
 * the copies move into a TMonthStatusPlan for ApplyMonthStatus and come back out after the
 * transaction. The report is built last, from the saved copy where one exists.
 */
#include "workflows/payroll.h"

#include <memory>
#include <stdexcept>

#include "store/appdata.h"
#include "workflows/busy.h"
#include "workflows/salaryactions.h"

std::vector<int> MonthLedgerEmployees(TAppData& data, int year, int month) {
    // SalaryPeriod is asked with this salary, which has employee ID 0 and the active setting, so
    // the filter gets the month's attendance period.
    TSalary monthSalary(0, year, month);
    monthSalary.Setting = &data.Setting();
    TEmployeeList employees;
    data.LoadEmployees(employees, TEmployeeFilter::RecordedIn(data.SalaryPeriod(monthSalary), year, month), false);
    std::vector<int> ids;
    for (const auto& employee : employees)
        ids.push_back(employee->ID);
    return ids;
}

TPayrollRun RunMonthPayroll(TAppData& data, int year, int month, bool confirm,
                            const std::function<void(int done, int total)>& progress) {
    const TBusyScope busy;
    const std::vector<int> ids = MonthLedgerEmployees(data, year, month);
    // The stored salaries at once; a new one for each employee without, scored together.
    std::vector<std::unique_ptr<TSalary>> salaries = LoadMonthSalaries(data, ids, year, month);
    std::vector<TSalary*> created;
    int done = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        // LoadMonthSalaries gives nullptr where no salary is stored and keeps the order of ids, so
        // salaries[i] always belongs to ids[i].
        if (!salaries[i]) {
            salaries[i] = CreateSalary(data, ids[i], year, month);
            created.push_back(salaries[i].get());
        }
        // Loaded and created salaries both count, so done reaches ids.size() when the loop ends.
        if (progress) progress(++done, int(ids.size()));
    }
    // Only the new salaries are scored here; the loaded ones were already scored by
    // LoadMonthSalaries.
    ScoreSalaries(data, created);

    // Every salary still being edited is saved (and confirmed on request, as the month ledger confirms the
    // month's salaries) in one transaction; a salary is changed only once everything was saved.
    std::vector<std::unique_ptr<TSalary>> saved(salaries.size());
    TMonthStatusPlan plan;
    plan.Year = year;
    plan.Month = month;
    // Confirm is fixed to true because the plan is only applied when confirm was asked, so its
    // target status is stored.
    plan.Confirm = true;
    std::vector<size_t> planned;
    data.InTransaction([&] {
        for (size_t i = 0; i < salaries.size(); ++i) {
            // A confirmed or locked salary is skipped and leaves saved[i] null, which later marks
            // its line as not calculated.
            if (salaries[i]->Status != dsEditing) continue;
            saved[i] = std::make_unique<TSalary>();
            CopySalary(*salaries[i], *saved[i]);
            // With confirm the copy is not saved here but queued; ApplyMonthStatus saves it
            // against the dsEditing status it still carries.
            if (confirm) {
                planned.push_back(i);
                continue;
            }
            // Throwing out of the lambda is how a failed save ends the transaction.
            if (data.SaveSalaryWithStatus(*saved[i], dsEditing) < 0)
                throw std::runtime_error("給与データを保存できませんでした\r\n" + data.LastError());
        }
        if (!confirm) return;
        for (size_t i : planned)
            plan.Salaries.push_back(std::move(saved[i]));
        ApplyMonthStatus(data, plan);
    });
    // planned and plan.Salaries share one order, so plan.Salaries[k] goes back to
    // saved[planned[k]]; this runs only when the transaction did not throw.
    for (size_t k = 0; k < planned.size(); ++k)
        saved[planned[k]] = std::move(plan.Salaries[k]);

    TPayrollRun run;
    for (size_t i = 0; i < salaries.size(); ++i) {
        // The saved copy carries the status and totals after this run; without one the salary is
        // reported as loaded.
        const TSalary& salary = saved[i] ? *saved[i] : *salaries[i];
        TPayrollLine line;
        line.EmployeeID = salary.EmployeeID;
        std::string department;
        data.GetEmployeeParams(salary.EmployeeID, line.Name, line.Code, department);
        line.Status = salary.Status;
        line.Calculated = saved[i] != nullptr;
        line.TotalSupply = salary.TotalSupply.Price;
        line.TotalDeduction = salary.TotalDeduction.Price;
        line.TotalPayment = salary.TotalPayment.Price;
        run.Calculated += line.Calculated ? 1 : 0;
        // With confirm every calculated line passed through ApplyMonthStatus, so each counts as
        // confirmed.
        run.Confirmed += line.Calculated && confirm ? 1 : 0;
        run.TotalSupply += line.TotalSupply;
        run.TotalDeduction += line.TotalDeduction;
        run.TotalPayment += line.TotalPayment;
        run.Lines.push_back(std::move(line));
    }
    return run;
}
