#pragma once
// Writes a new, realistic data file through the store's own savers: one company, departments, employees,
// salary items, the business calendar with Japanese public holidays, time cards and the salaries of the
// months already closed. The same options and seed give the same file.

#include <functional>
#include <map>
#include <string>

#include "domain/datetime.h"

struct TDemoOptions {
    std::string FileName;
    uint32_t Seed = 1;
    int Employees = 30;
    int Months = 12;
    TDateTime Until = Today();
    // Called with a short progress text now and then; may be empty.
    std::function<void(const std::string&)> Progress;
};

struct TDemoResult {
    int Employees = 0;
    int TimeCards = 0;
    int Salaries = 0;
    int CalendarDays = 0;
};

TDemoResult WriteDemoData(const TDemoOptions& options);

// Japanese public holidays of a year (including substitute and sandwiched holidays), by day number.
std::map<int, std::string> JapanesePublicHolidays(int year);
