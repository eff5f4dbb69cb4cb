#pragma once
// The printing of a month's payslips, as the wage ledgers print them and the command line writes them.

#include <QString>
#include <functional>
#include <vector>

#include "printouts/payslip.h"

class QPrinter;
class TAppData;

// The payslips of the month for the employees, in their order; employees without a salary of the month are
// skipped. Every slip is laid out before anything is printed, so that a slip that cannot be printed whole stops
// the run with a message naming the employee. With the company copy (settings.PrintCopy) each slip fills a
// landscape page with its copy below, else two slips share a page. progress is told each employee laid out
// (done, total). Returns the number of slips printed; with none, nothing is begun on the printer (no page, no
// file).
int PrintPayslips(QPrinter& printer, TAppData& data, int year, int month, const std::vector<int>& employees,
                  const QString& title, const TPayslipSettings& settings, const TPayslipColors& colors,
                  const std::function<void(int done, int total)>& progress = {});
