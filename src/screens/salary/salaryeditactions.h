#pragma once
// The screens' parts of the salary workflows: opening the salary editor and asking before a delete. Each then
// saves through the shared workflow (workflows/salaryactions.h), so that every screen saves a salary the same
// way.

#include "workflows/salaryactions.h"

class QWidget;

// Opens the salary in the salary editor (a copy: Cancel leaves it untouched); on OK saves it with its cards.
TSalaryChange EditSalary(TAppData& data, TSalary& salary);
// Asks, then marks the salary deleted and saves it; its period's cards become editable again. A locked salary is
// refused.
TSalaryChange DeleteSalary(TAppData& data, TSalary& salary, QWidget* parent);
