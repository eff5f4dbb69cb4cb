#pragma once
// What the master screens show in the demo besides the records the generator needs for its cards and salaries:
// a closed office among the departments and an allowance no longer paid among the salary items (both
// deleted), the retired employees marked deleted as the employee editor does, and every employee's paid
// leave granted on the anniversaries of joining by the statutory table (with last year's days carried over).

#include <memory>
#include <vector>

#include "domain/datetime.h"
#include "domain/records.h"

class TAppData;

void WriteMasterDemo(TAppData& data, std::vector<std::unique_ptr<TEmployee>>& employees, TDateTime until);

// The statutory paid leave days granted after the given number of half years of service (1: six months, 3:
// one and a half years, ...): 10, 11, 12, 14, 16, 18, 20; for a part-timer working four days a week 7, 8, 9,
// 10, 12, 13, 15. None before six months.
int StatutoryPaidLeaveDays(int halfYears, bool fourDaysAWeek);
