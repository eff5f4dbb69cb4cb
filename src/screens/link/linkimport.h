#pragma once
// The import from the attendance service, as the home screen and the time card lists start it.

#include "domain/datetime.h"

enum TCooperationImportTermType { cittDay, cittMonth, cittDirect };

// Opens the import dialog for the period built from the date (a missing date means today) with the employee
// pre-selected (0 or less: every linked employee). True when an import ran and the dialog was closed after it:
// the caller then reloads what it shows.
bool ImportFromLink(TCooperationImportTermType termType, int employeeID, TDateTime date);

// The by-employee list's import: with the settings' choices (Import/MainLast, MainTerm) for the list's month, its
// employee and its selected day.
bool ImportForEmployeeList(int employeeID, TDateTime monthFirstDay, TDateTime selectedDay);
// The by-date list's import (Import/MainLast, MainDriver) for its day and the selected row's employee.
bool ImportForDateList(TDateTime day, int selectedEmployeeID);
// The home screen's import (Import/HomeLast, HomeTerm, HomeDriver) with the employee of the selected row (0 when
// no employee's row is selected).
bool ImportForHome(int selectedEmployeeID);
