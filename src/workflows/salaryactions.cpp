/*
 * Carries out the salary workflows over TAppData: making, scoring, loading, saving, confirming,
 * reopening and deleting a salary, and changing a whole month at once. Every save goes through a
 * copy made with CopySalary and saved with SaveSalaryWithStatus against the status the salary had
 * before. The caller's salary takes the copy back only after the save returned, so a save that
 * throws leaves it unchanged. Scoring runs in batches through ScoreSalaries and touches only
 * salaries being edited. A month-wide change takes three calls in order: PlanMonthStatus collects
 * salaries and counts, MonthStatusQuestion words them, ApplyMonthStatus saves them in one
 * transaction.
 */
#include "workflows/salaryactions.h"

#include <fmt/format.h>

#include <stdexcept>

#include "store/appdata.h"
#include "workflows/busy.h"
#include "workflows/payroll.h"

const char* const LockedSalaryMessage = "この給与データは変更禁止のため、確定の解除や削除はできません";

namespace {

std::string EmployeeName(TAppData& data, int employeeID) {
    TEmployee employee;
    // An employee that cannot be loaded gives an empty name, not an error.
    return data.LoadEmployee(employeeID, employee) ? employee.Name : std::string();
}

[[noreturn]] void SaveFailed(TAppData& data) {
    throw std::runtime_error("給与データを保存できませんでした\r\n" + data.LastError());
}

// Saves a copy and hands it back only when it was saved, so that a failed save leaves the caller's salary as it
// was (and the cards as they were).
TSalaryChange SaveCopy(TAppData& data, TSalary& salary, const TSalary& changed, TDataStatus previousStatus) {
    // The save works on its own copy, and salary sees what the save changed only through the copy
    // back below.
    TSalary saved;
    CopySalary(changed, saved);
    {
        // The busy scope covers the save alone and ends before the copy back.
        const TBusyScope busy;
        if (data.SaveSalaryWithStatus(saved, previousStatus) < 0) SaveFailed(data);
    }
    CopySalary(saved, salary);
    // For example, loaded dsEditing and saved dsStored gives StatusChanged; a deletion counts as a
    // status change too.
    return saved.Deleted || saved.Status != previousStatus ? TSalaryChange::StatusChanged : TSalaryChange::Saved;
}

TSalaryChange SaveWithStatus(TAppData& data, TSalary& salary, TDataStatus status) {
    TSalary changed;
    CopySalary(salary, changed);
    // The new status is set on a copy, so salary keeps its old status when the save throws;
    // salary.Status is passed as the status it had before.
    changed.Status = status;
    return SaveCopy(data, salary, changed, salary.Status);
}

} // namespace

void CopySalary(const TSalary& source, TSalary& dest) {
    // A copy onto itself is skipped.
    if (&source == &dest) return;
    // Assign is followed by the fields the header says Assign leaves to the next calculation.
    dest.Assign(source);
    dest.Setting = source.Setting;
    dest.IncomeTax.Assign(source.IncomeTax);
    dest.ResidentTax.Assign(source.ResidentTax);
    dest.EmploymentInsurance.Assign(source.EmploymentInsurance);
    dest.EmploymentInsuranceRate = source.EmploymentInsuranceRate;
    dest.EnabledEmploymentInsurance = source.EnabledEmploymentInsurance;
    dest.HasSpouse = source.HasSpouse;
    dest.Dependents = source.Dependents;
    dest.RegularMinutes = source.RegularMinutes;
    dest.EmployerInsurance = source.EmployerInsurance;
    dest.InsuranceTyped = source.InsuranceTyped;
}

double SalaryPenalty(const TSalary& salary) {
    return salary.Absence.Price + salary.LateAndEarly.Price;
}

std::unique_ptr<TSalary> CreateSalary(TAppData& data, int employeeID, int year, int month) {
    TEmployee employee;
    // A missing employee fails before any salary is made.
    if (!data.LoadEmployee(employeeID, employee)) throw std::runtime_error("従業員が見つかりません");
    auto salary = std::make_unique<TSalary>(employeeID, year, month);
    salary->Setting = &data.Setting();
    salary->OverMinimum.Name = SalaryCaptions().OverMinimumName;
    salary->IncludeHolidayToOverMinimum = data.Setting().IncludeHolidayToOverMinimum;
    salary->ApplyEmployee(&employee);
    return salary;
}

void ScoreSalary(TAppData& data, TSalary& salary) {
    ScoreSalaries(data, {&salary});
}

void ScoreSalaries(TAppData& data, const std::vector<TSalary*>& salaries, const TEmployeeList* employees) {
    std::vector<TSalary*> editing;
    for (TSalary* salary : salaries) {
        // Null entries and salaries not being edited are dropped, so a stored or locked salary
        // keeps its saved figures.
        if (!salary || salary->Status != dsEditing) continue;
        if (!salary->Setting) salary->Setting = &data.Setting();
        // The holiday rule is taken from the current setting on every call, even when the salary
        // already had a Setting.
        salary->IncludeHolidayToOverMinimum = data.Setting().IncludeHolidayToOverMinimum;
        editing.push_back(salary);
    }
    // An empty batch makes no data calls.
    if (editing.empty()) return;
    // The order is kept for the whole batch: scores built, then insurances applied, then
    // ApplyScore for each salary.
    data.BuildSalaryScores(editing);
    data.ApplySalaryInsurances(editing, employees);
    for (TSalary* salary : editing)
        salary->ApplyScore();
}

std::unique_ptr<TSalary> LoadScoredSalary(TAppData& data, int employeeID, int year, int month) {
    // The result of a one-key batch: nullptr when nothing is stored.
    return std::move(LoadScoredSalaries(data, {{employeeID, year, month}}).front());
}

std::vector<std::unique_ptr<TSalary>> LoadScoredSalaries(TAppData& data, const std::vector<TAppData::TSalaryKey>& keys,
                                                         const TEmployeeList* employees) {
    // Scoring calculates every salary still being edited, so loading leaves that to it.
    auto salaries = data.LoadSalaries(keys, false, employees);
    std::vector<TSalary*> loaded;
    for (const auto& salary : salaries)
        if (salary) loaded.push_back(salary.get());
    ScoreSalaries(data, loaded, employees);
    return salaries;
}

std::vector<std::unique_ptr<TSalary>> LoadMonthSalaries(TAppData& data, const std::vector<int>& employeeIDs, int year,
                                                        int month) {
    std::vector<TAppData::TSalaryKey> keys;
    for (int id : employeeIDs)
        keys.push_back({id, year, month});
    return LoadScoredSalaries(data, keys);
}

std::vector<std::unique_ptr<TSalary>> LoadMonthSalaries(TAppData& data, const TEmployeeList& employees, int year,
                                                        int month) {
    std::vector<TAppData::TSalaryKey> keys;
    for (const auto& e : employees)
        keys.push_back({e->ID, year, month});
    // The list goes on both to LoadSalaries and to ApplySalaryInsurances.
    return LoadScoredSalaries(data, keys, &employees);
}

std::unique_ptr<TSalary> OpenSalary(TAppData& data, int employeeID, int year, int month) {
    // A stored salary wins; only when none is stored is a new one made and scored.
    if (auto stored = LoadScoredSalary(data, employeeID, year, month)) return stored;
    auto salary = CreateSalary(data, employeeID, year, month);
    ScoreSalary(data, *salary);
    return salary;
}

QString SalaryEditorTitle(TAppData& data, const TSalary& salary) {
    return QString("%1年%2月給与 %3")
        .arg(salary.Year)
        .arg(salary.Month)
        .arg(QString::fromStdString(EmployeeName(data, salary.EmployeeID)));
}

TSalaryChange SaveSalary(TAppData& data, TSalary& salary, TDataStatus previousStatus) {
    // The draft is the salary itself: SaveCopy copies it out, saves the copy and copies the result
    // back.
    return SaveCopy(data, salary, salary, previousStatus);
}

TSalaryChange SaveSalaryChanges(TAppData& data, TSalary& salary, const TSalary& changed) {
    // The draft is saved against salary.Status, the status from before the editor's changes.
    return SaveCopy(data, salary, changed, salary.Status);
}

TSalaryChange ConfirmSalary(TAppData& data, TSalary& salary) {
    // A stored or locked salary returns None without saving.
    if (salary.Status != dsEditing) return TSalaryChange::None;
    return SaveWithStatus(data, salary, dsStored);
}

TSalaryChange UnconfirmSalary(TAppData& data, TSalary& salary) {
    // Locked is tested first, so a locked salary is refused even though nothing would change.
    if (salary.Status == dsLocked) throw std::runtime_error(LockedSalaryMessage);
    if (salary.Status == dsEditing) return TSalaryChange::None;
    return SaveWithStatus(data, salary, dsEditing);
}

int ConfirmSalaries(TAppData& data, const std::vector<TSalary*>& salaries) {
    // Confirmed copies, in the order of the salaries in the list that are being edited.
    std::vector<std::unique_ptr<TSalary>> saved;
    {
        const TBusyScope busy;
        data.InTransaction([&] {
            for (TSalary* salary : salaries) {
                // The copy-back loop below applies the same test, so saved[next] lines up with the
                // next salary still being edited.
                if (salary->Status != dsEditing) continue;
                auto copy = std::make_unique<TSalary>();
                CopySalary(*salary, *copy);
                copy->Status = dsStored;
                if (data.SaveSalaryWithStatus(*copy, dsEditing) < 0) SaveFailed(data);
                saved.push_back(std::move(copy));
            }
        });
    }
    size_t next = 0;
    // Reached only when the transaction did not throw. For example, statuses editing, stored,
    // editing give two copies: saved[0] goes to the first salary, saved[1] to the third.
    for (TSalary* salary : salaries)
        if (salary->Status == dsEditing) CopySalary(*saved[next++], *salary);
    return int(saved.size());
}

TSalaryChange RemoveSalary(TAppData& data, TSalary& salary) {
    // Any status but locked may be deleted, a confirmed one included.
    if (salary.Status == dsLocked) throw std::runtime_error(LockedSalaryMessage);
    TSalary deleted;
    CopySalary(salary, deleted);
    // SaveCopy reports a deleted copy as StatusChanged.
    deleted.Deleted = true;
    return SaveCopy(data, salary, deleted, salary.Status);
}

TMonthStatusPlan PlanMonthStatus(TAppData& data, int year, int month, bool confirm) {
    TMonthStatusPlan plan;
    plan.Year = year;
    plan.Month = month;
    plan.Confirm = confirm;
    // Employee ID 0 with the active setting gives SalaryPeriod the month's attendance period.
    TSalary monthSalary(0, year, month);
    monthSalary.Setting = &data.Setting();
    plan.Period = data.SalaryPeriod(monthSalary);
    const std::vector<int> ids = MonthLedgerEmployees(data, year, month);
    auto salaries = LoadMonthSalaries(data, ids, year, month);
    // Cards are counted against the status they will take.
    const int target = confirm ? dsStored : dsEditing;
    for (size_t i = 0; i < ids.size(); ++i) {
        // Moved out so only salaries that change end in the plan; the others are freed at the end
        // of the iteration.
        auto salary = std::move(salaries[i]);
        if (!salary) {
            ++plan.WithoutSalary;
            continue;
        }
        // Locked is counted only when reopening; when confirming, a locked salary is not being
        // edited and falls to Unchanged.
        if (!confirm && salary->Status == dsLocked) {
            ++plan.Locked;
            continue;
        }
        // For example, reopening with statuses stored, locked, editing puts the stored salary in
        // Salaries and counts Locked 1 and Unchanged 1.
        if (confirm ? salary->Status != dsEditing : salary->Status == dsEditing) {
            ++plan.Unchanged;
            continue;
        }
        const TPeriod period = data.SalaryPeriod(*salary);
        // Each salary's own period is used, and only cards not yet in target are counted.
        plan.Cards += data.CountTimeCardsNotInStatus(ids[i], period.Start, period.End, target);
        plan.Salaries.push_back(std::move(salary));
    }
    return plan;
}

std::string MonthStatusQuestion(const TMonthStatusPlan& plan) {
    const std::string month = fmt::format("{}年{}月度", plan.Year, plan.Month);
    const std::string period = DateToStr(plan.Period.Start) + "～" + DateToStr(plan.Period.End);
    std::string text;
    if (plan.Confirm) {
        text = fmt::format("{}の給与{}件をすべて確定します。\r\n\r\n", month, plan.Salaries.size()) +
               fmt::format("確定すると、これらの従業員の {} のタイムカード{}件が変更できなくなります。\r\n", period,
                           plan.Cards);
        // Unchanged and WithoutSalary are only worded on confirming; Locked only on reopening.
        if (plan.Unchanged > 0) text += fmt::format("確定済みの給与{}件はそのままです。\r\n", plan.Unchanged);
        if (plan.WithoutSalary > 0)
            text += fmt::format("給与データのない従業員{}人の分は確定されません。\r\n", plan.WithoutSalary);
        text += "\r\nすべて確定してよろしいですか？";
    } else {
        text =
            fmt::format("{}の給与{}件の確定をすべて取り消します。\r\n\r\n", month, plan.Salaries.size()) +
            fmt::format("これらの従業員の {} のタイムカード{}件が再び変更できるようになり、給与はタイムカードから計算し"
                        "直されます。\r\n",
                        period, plan.Cards);
        if (plan.Locked > 0) text += fmt::format("変更禁止の給与{}件はそのままです。\r\n", plan.Locked);
        text += "\r\nすべて取り消してよろしいですか？";
    }
    return text;
}

int ApplyMonthStatus(TAppData& data, TMonthStatusPlan& plan) {
    const TDataStatus target = plan.Confirm ? dsStored : dsEditing;
    std::vector<std::unique_ptr<TSalary>> saved;
    data.InTransaction([&] {
        for (const auto& salary : plan.Salaries) {
            auto copy = std::make_unique<TSalary>();
            CopySalary(*salary, *copy);
            copy->Status = target;
            // Each copy is saved against the status its salary had when planned: dsEditing when
            // confirming, stored when reopening.
            if (data.SaveSalaryWithStatus(*copy, salary->Status) < 0) SaveFailed(data);
            saved.push_back(std::move(copy));
        }
    });
    // Runs only after every save succeeded; the plan's salaries then carry their new status, which
    // RunMonthPayroll reads back.
    for (size_t i = 0; i < saved.size(); ++i)
        CopySalary(*saved[i], *plan.Salaries[i]);
    return int(saved.size());
}
