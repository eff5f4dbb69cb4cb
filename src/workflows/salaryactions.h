#pragma once
// The workflows of a salary, shared by every front end that opens, confirms or deletes one (the wage ledgers,
// the home screen, the command line): each loads or makes the salary the same way, rebuilds only a salary still
// being edited from its period's time cards, saves it together with the status of those cards in one
// transaction, and fails with a message the front end's error report shows. The screens' parts that open the
// editor or ask first are in screens/salary/salaryeditactions.h.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "domain/salary.h"
#include "store/appdata.h"

// What a workflow did: nothing (cancelled), the salary saved, or saved with its period's cards' status changed.
enum class TSalaryChange { None, Saved, StatusChanged };

// The message of a refused change of a locked salary.
extern const char* const LockedSalaryMessage;

// A full copy of a salary, the lines Assign leaves to the next calculation included (tax, insurance, resident
// tax, the rates and family data, the rule set).
void CopySalary(const TSalary& source, TSalary& dest);
// What the salary takes off for absence and late coming (0 or negative), also for a stored salary that was not
// recalculated.
double SalaryPenalty(const TSalary& salary);

// A new salary of the employee and month: the employee's data applied, the fixed overtime named by the local
// setting and the holiday rule of the active rule set; not yet scored.
std::unique_ptr<TSalary> CreateSalary(TAppData& data, int employeeID, int year, int month);
// Rebuilds a salary still being edited from its period's stored cards and recalculates it; a confirmed or
// locked salary keeps what it was saved with.
void ScoreSalary(TAppData& data, TSalary& salary);
// ScoreSalary for every salary, the cards, employees and calendar read with set queries (employees: as
// TAppData::LoadSalaries takes them).
void ScoreSalaries(TAppData& data, const std::vector<TSalary*>& salaries, const TEmployeeList* employees = nullptr);
// The stored salary of the employee and month, scored as ScoreSalary does; nullptr when there is none.
std::unique_ptr<TSalary> LoadScoredSalary(TAppData& data, int employeeID, int year, int month);
// LoadScoredSalary for every key, in their order, read with a few set queries (TAppData::LoadSalaries).
// employees: as TAppData::LoadSalaries takes them.
std::vector<std::unique_ptr<TSalary>> LoadScoredSalaries(TAppData& data, const std::vector<TAppData::TSalaryKey>& keys,
                                                         const TEmployeeList* employees = nullptr);
// The scored salaries of the employees for the month, in their order (nullptr: none stored).
std::vector<std::unique_ptr<TSalary>> LoadMonthSalaries(TAppData& data, const std::vector<int>& employeeIDs, int year,
                                                        int month);
// The same for employees already read with their items and insurance (as LoadEmployees reads them with items).
std::vector<std::unique_ptr<TSalary>> LoadMonthSalaries(TAppData& data, const TEmployeeList& employees, int year,
                                                        int month);
// The stored salary, or a new one scored from the cards (the editor's starting point).
std::unique_ptr<TSalary> OpenSalary(TAppData& data, int employeeID, int year, int month);

// "%d年%d月給与 <name>": the salary editor's title.
QString SalaryEditorTitle(TAppData& data, const TSalary& salary);
// Saves the salary with its period's cards' status (previousStatus: the status it was loaded with); the salary
// is changed only when the save succeeded, else it fails with the data module's message.
TSalaryChange SaveSalary(TAppData& data, TSalary& salary, TDataStatus previousStatus);
// Saves a changed copy of the salary (an editor's draft) with its period's cards' status; the salary takes the
// changes only when the save succeeded, else it stays as it was and this fails with the data module's message.
TSalaryChange SaveSalaryChanges(TAppData& data, TSalary& salary, const TSalary& changed);
// Confirms a salary being edited, or opens a confirmed one again (a locked one is refused), saving it with the
// status of its period's cards.
TSalaryChange ConfirmSalary(TAppData& data, TSalary& salary);
TSalaryChange UnconfirmSalary(TAppData& data, TSalary& salary);
// Confirms every salary of the list that is still being edited, all in one transaction; the salaries are changed
// only when everything was saved. Returns how many were confirmed.
int ConfirmSalaries(TAppData& data, const std::vector<TSalary*>& salaries);
// Marks the salary deleted and saves it; its period's cards become editable again. A locked salary is refused.
TSalaryChange RemoveSalary(TAppData& data, TSalary& salary);

// ---- the whole month at once (no widgets, no questions: a front end asks with MonthStatusQuestion) ----

// What confirming every salary of a month (or opening every confirmed one again) changes.
struct TMonthStatusPlan {
    int Year = 0, Month = 0;
    bool Confirm = true;
    // The salaries that change status, loaded and (while being edited) rebuilt from their cards.
    std::vector<std::unique_ptr<TSalary>> Salaries;
    // The attendance period of the month and the cards of those employees in it whose status changes.
    TPeriod Period;
    int Cards = 0;
    // Salaries left as they are: locked ones (opening again), and those already in the status.
    int Locked = 0;
    int Unchanged = 0;
    // Employees listed for the month without a salary (nothing to confirm for them).
    int WithoutSalary = 0;
};
// Looks at the month's salaries (every employee the month's ledger lists) and what a change of them all to
// confirmed (or back to editing) would do; nothing is saved.
TMonthStatusPlan PlanMonthStatus(TAppData& data, int year, int month, bool confirm);
// The question before the plan is carried out: how many salaries, which cards are locked or opened again.
std::string MonthStatusQuestion(const TMonthStatusPlan& plan);
// Saves every salary of the plan with its new status and the status of its period's cards, all in one
// transaction: on a failure nothing is changed and the data module's message is raised. Returns how many
// salaries changed.
int ApplyMonthStatus(TAppData& data, TMonthStatusPlan& plan);
