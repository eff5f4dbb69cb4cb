/*
 * Prints a month's payslips in two passes. The first pass loads the salary items once and all
 * listed employees' salaries for the month together, then builds each slip's table and header.
 * Only after that does it set the printer to landscape, open the print job and draw each slip as a
 * half page through DrawPayslip. A table that cannot be built stops the run before any page
 * exists.
 */
#include "printouts/payslipprint.h"

#include <QPageLayout>
#include <QPrinter>
#include <stdexcept>

#include "app/printjob.h"
#include "app/qtext.h"
#include "store/appdata.h"
#include "workflows/salaryactions.h"

namespace {

struct TSlip {
    TPayslipTable Table;
    TPayslipHeader Header;
};

} // namespace

int PrintPayslips(QPrinter& printer, TAppData& data, int year, int month, const std::vector<int>& employees,
                  const QString& title, const TPayslipSettings& settings, const TPayslipColors& colors,
                  const std::function<void(int done, int total)>& progress) {
    TSalaryItemList items;
    data.LoadSalaryItems(items, true);
    std::vector<TSlip> slips;
    const auto salaries = LoadMonthSalaries(data, employees, year, month);
    int done = 0;
    for (size_t i = 0; i < employees.size(); ++i) {
        const int employeeID = employees[i];
        // Counts every employee, including those skipped for having no salary in the month.
        if (progress) progress(++done, int(employees.size()));
        const auto& salary = salaries[i];
        if (!salary) continue;
        std::string name, code, department;
        data.GetEmployeeParams(employeeID, name, code, department);
        TSlip slip;
        try {
            slip.Table = BuildPayslipTable(*salary, items, settings);
        } catch (const std::exception& e) {
            // Raised again with the employee's name on its own line before the message.
            throw std::runtime_error(name + "\r\n" + e.what());
        }
        slip.Header = {Q(department), Q(code), Q(name), QString("%1年%2月度 給与").arg(year).arg(month),
                       Q(data.Company().Name)};
        slips.push_back(std::move(slip));
    }
    // Nothing to print writes nothing: no empty page, no empty file.
    if (slips.empty()) return 0;
    printer.setPageOrientation(QPageLayout::Landscape);
    TPrintJob job(printer, title);
    const QRect page = job.PageRect();
    auto draw = [&](const TSlip& slip, int half) {
        DrawPayslip(job.Painter(), page, printer.logicalDpiX(), printer.logicalDpiY(), slip.Table, slip.Header,
                    settings, colors, half);
    };
    for (size_t i = 0; i < slips.size(); ++i) {
        if (settings.PrintCopy) {
            if (i > 0) job.NewPage();
            draw(slips[i], 0);
            draw(slips[i], 1);
        } else {
            // Without the copy, even indexes open a page in its upper half and odd ones fill the
            // lower half: slip 2 starts the second page, and slip 3 goes below it.
            if (i > 0 && i % 2 == 0) job.NewPage();
            draw(slips[i], int(i % 2));
        }
    }
    return int(slips.size());
}
