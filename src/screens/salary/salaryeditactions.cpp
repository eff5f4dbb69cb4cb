/*
 * Edits and deletes a single salary for any screen. EditSalary runs the shared salary editor on a
 * copy and saves only after OK. DeleteSalary refuses a locked salary, then asks with the
 * employee's name and the period before removing it. Both return TSalaryChange::None when the user
 * backs out.
 */
#include "screens/salary/salaryeditactions.h"

#include <stdexcept>

#include "app/qtext.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "screens/salary/salaryeditor.h"
#include "store/appdata.h"

TSalaryChange EditSalary(TAppData& data, TSalary& salary) {
    TSalary draft;
    // The editor only ever sees draft, so salary changes only through SaveSalaryChanges after OK.
    CopySalary(salary, draft);
    TSalaryEditor* editor = Screens().Get<TSalaryEditor>();
    editor->SetTitle(SalaryEditorTitle(data, salary));
    editor->SetSalary(&draft);
    if (!editor->Execute()) return TSalaryChange::None;
    return SaveSalaryChanges(data, salary, draft);
}

TSalaryChange DeleteSalary(TAppData& data, TSalary& salary, QWidget* parent) {
    // A locked salary is refused before anything is loaded or asked.
    if (salary.Status == dsLocked) throw std::runtime_error(LockedSalaryMessage);
    TEmployee employee;
    data.LoadEmployee(salary.EmployeeID, employee);
    const QString question = Q(employee.Name) + "\r\n" + QString("%1年%2月度").arg(salary.Year).arg(salary.Month) +
                             "\r\n" + "この給与データを削除します。\r\nよろしいですか？";
    if (!Ask(parent, question)) return TSalaryChange::None;
    return RemoveSalary(data, salary);
}
