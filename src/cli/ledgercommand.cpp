// orvane-cli ledger: the wage ledger of a month or of an employee's business year, exported and printed as the
// ledger screens export and print it.

#include <QPageSize>
#include <QPrinter>
#include <map>
#include <ostream>

#include "app/qtext.h"
#include "cli/session.h"
#include "printouts/ledgergrid.h"
#include "store/appdata.h"

namespace {

// Runs in one of two modes: a month over its employees, or one employee over a business year.
// Either mode fills one grid, whose callbacks supply each cell's print settings and CSV text. The
// grid is then saved as CSV and, with --pdf, printed.
class TLedgerCommand : public TCommand {
public:
    std::string Name() const override { return "ledger"; }
    std::string Help() const override {
        return "賃金台帳（月の一覧、または従業員の年度）を CSV（シフトJIS・CR LF）に書き出し、PDF に印刷します。";
    }
    std::vector<TCliOption> Options() const override {
        return {{"data-file", "F", "データファイル", true},
                {"settings", "S", "設定ファイル（性別の表示・印刷の余白など）"},
                {"month", "yyyy-mm", "月の賃金台帳（例 2026-11）"},
                {"employee", "ID", "従業員の賃金台帳（--year と共に）"},
                {"year", "yyyy", "年度（期首の月の年）"},
                {"csv", "out.csv", "書き出す CSV ファイル", true},
                {"pdf", "out.pdf", "印刷する PDF ファイル"}};
    }

    int Run(const TCliArgs& args, TCliOutput& out) override {
        const bool byMonth = args.Has("month");
        // Exactly one mode is allowed. --month together with --employee or --year is refused, and
        // so is giving none of the three. With --month alone the test is true == false, so it
        // passes.
        if (byMonth == (args.Has("employee") || args.Has("year")))
            throw TCliError("--month か、--employee と --year のどちらかを指定してください");
        // Reached when only one of --employee and --year is given, for example --employee 5 alone.
        if (!byMonth && !(args.Has("employee") && args.Has("year")))
            throw TCliError("--employee と --year を共に指定してください");
        int year = 0, month = 0;
        if (byMonth)
            ParseMonth(args.Value("month"), year, month);
        else
            year = ParseYear(args.Value("year"));
        // Output paths are checked before the data file is opened, so a bad path is refused before
        // any data is read.
        CheckOutputFile(args.Value("csv"));
        if (args.Has("pdf")) CheckOutputFile(args.Value("pdf"));
        TCliSession session(args);
        TAppData& data = session.Data();
        TSalaryItemList salaryItems;
        data.LoadSalaryItems(salaryItems, true);

        TExGrid grid;
        TSalaryList salaries;
        TLedgerTotals totals;
        TLedgerItems items;
        QString title;
        TExGrid::TCsvSkip skip;
        TGridLineRules lines;
        // The callbacks look up a salary by its grid position. The month ledger keys it by row,
        // one employee per row. The employee ledger keys it by column, filled through
        // FillEmployeeLedger's callback.
        std::map<int, const TSalary*> salaryOfRow, salaryOfCol;
        if (byMonth) {
            TEmployeeList employees;
            LoadMonthLedger(data, year, month, employees, salaries);
            items = BuildLedgerItems(data.Setting(), salaryItems, Shown(salaries), true);
            FillMonthLedger(
                grid, items, employees, [&](int id) { return SalaryOf(salaries, id); },
                [&](int row, const TEmployee& employee) { salaryOfRow[row] = SalaryOf(salaries, employee.ID); },
                &totals);
            // These lambdas capture the locals of Run by reference, so they are only usable while
            // this call is running.
            grid.OnGetCellParam = [&](TExGrid* g, int c, int r, TCellParam& p) {
                MonthLedgerPrintCell(*g, c, r, Find(salaryOfRow, r), p);
            };
            grid.OnSaveToCSV = [&](TExGrid* g, int c, int r, QString& text) {
                text = MonthLedgerCsvText(*g, items, totals, c, r, Find(salaryOfRow, r), text);
                LedgerCsvField(text);
            };
            title = MonthLedgerTitle(year, month);
            skip = MonthLedgerCsvSkip();
            // Only the month ledger sets print line rules. The employee ledger prints with a
            // default-constructed TGridLineRules.
            lines = MonthLedgerPrintLines(grid, items);
        } else {
            const int employeeID = ParseEmployee(data, args.Value("employee"));
            TEmployee employee;
            data.LoadEmployee(employeeID, employee);
            std::vector<TSalary*> byMonthOfYear;
            LoadEmployeeLedger(data, employeeID, year, salaries, byMonthOfYear);
            items = BuildLedgerItems(data.Setting(), salaryItems, Shown(salaries), false);
            FillEmployeeLedger(grid, items, FirstLedgerMonth(data.Setting(), year), byMonthOfYear,
                               [&](int col, TSalary* salary) { salaryOfCol[col] = salary; }, &totals);
            grid.OnGetCellParam = [&](TExGrid* g, int c, int r, TCellParam& p) {
                EmployeeLedgerPrintCell(*g, items, c, r, Find(salaryOfCol, c), p);
            };
            grid.OnSaveToCSV = [&](TExGrid*, int c, int r, QString& text) {
                text = EmployeeLedgerCsvText(items, totals, c, r, Find(salaryOfCol, c), text);
                LedgerCsvField(text);
            };
            title = EmployeeLedgerTitle(year, employee);
            skip = EmployeeLedgerCsvSkip();
        }
        const std::string csv = args.Value("csv");
        // The CSV is always written, and the PDF is printed only after the CSV has been saved.
        if (!grid.SaveToCSVFile(QString::fromStdString(csv), true, skip))
            throw TCliError("ファイルを保存できませんでした: " + csv);
        if (args.Has("pdf")) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setOutputFileName(QString::fromStdString(args.Value("pdf")));
            PrintLedgerGrid(printer, grid, title, Q(data.Company().Name), lines);
        }
        // --quiet suppresses only this stderr note; the files are still written.
        if (!out.Quiet) out.Err << title.toStdString() << " を書き出しました: " << csv << "\n";
        return 0;
    }

private:
    // Passes on every loaded salary, including any marked Deleted, which SalaryOf skips.
    static std::vector<const TSalary*> Shown(const TSalaryList& salaries) {
        std::vector<const TSalary*> shown;
        for (const auto& salary : salaries)
            shown.push_back(salary.get());
        return shown;
    }
    // Returns the employee's first salary not marked Deleted, or null when there is none.
    static const TSalary* SalaryOf(const TSalaryList& salaries, int employeeID) {
        for (const auto& salary : salaries)
            if (salary->EmployeeID == employeeID && !salary->Deleted) return salary.get();
        return nullptr;
    }
    // A row or column with no entry gives null, the same value a row without a salary stores.
    static const TSalary* Find(const std::map<int, const TSalary*>& map, int key) {
        const auto found = map.find(key);
        return found == map.end() ? nullptr : found->second;
    }
};

} // namespace

std::unique_ptr<TCommand> MakeLedgerCommand() {
    return std::make_unique<TLedgerCommand>();
}
