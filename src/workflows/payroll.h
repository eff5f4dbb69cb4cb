#pragma once
// The month's payroll as one piece of work: every salary of a salary month built from its period's time cards
// and calculated exactly as the month's wage ledger shows it, saved in one transaction and, on request,
// confirmed (the period's cards close with it). A confirmed or locked salary is never recalculated: it is
// reported as it was saved.

#include <functional>
#include <string>
#include <vector>

#include "domain/records.h"

class TAppData;

struct TPayrollLine {
    int EmployeeID = 0;
    std::string Code;
    std::string Name;
    TDataStatus Status = dsEditing; // after the run
    bool Calculated = false;        // rebuilt from the cards and saved by this run
    double TotalSupply = 0;
    double TotalDeduction = 0;
    double TotalPayment = 0;
};

struct TPayrollRun {
    std::vector<TPayrollLine> Lines; // in the order of the month ledger's rows
    int Calculated = 0;
    int Confirmed = 0;
    double TotalSupply = 0;
    double TotalDeduction = 0;
    double TotalPayment = 0;
};

// The employees the month ledger lists for the salary month: the enrolled ones and everyone else with a card of
// its period or a salary of it.
std::vector<int> MonthLedgerEmployees(TAppData& data, int year, int month);

// Builds, calculates and saves the salary of every employee the month ledger lists, all in one transaction
// (nothing is saved when one save fails); with confirm the salaries saved are confirmed in the same
// transaction. progress is told each employee calculated (done, total). Fails with a Japanese message.
TPayrollRun RunMonthPayroll(TAppData& data, int year, int month, bool confirm,
                            const std::function<void(int done, int total)>& progress = {});
