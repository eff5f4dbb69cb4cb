// orvane-cli payslips: the month's payslips as a PDF file, drawn as the print dialog draws them.

#include <QPageSize>
#include <QPrinter>
#include <ostream>

#include "cli/session.h"
#include "printouts/payslipprint.h"
#include "store/appdata.h"
#include "workflows/payroll.h"

namespace {

class TPayslipsCommand : public TCommand {
public:
    std::string Name() const override { return "payslips"; }
    std::string Help() const override {
        return "月の給与明細書を PDF ファイルに書き出します（給与のない従業員は飛ばします）。";
    }
    std::vector<TCliOption> Options() const override {
        return {{"data-file", "F", "データファイル", true},
                {"settings", "S", "設定ファイル（明細書の表題・余白・色など）"},
                {"month", "yyyy-mm", "給与の月（例 2026-11）", true},
                {"pdf", "out.pdf", "書き出す PDF ファイル", true},
                {"employees", "1,5,7", "従業員の ID（省略するとその月の全員）"},
                {"company-copy", "", "控えを付けます（1 ページに本紙と控え）"}};
    }

    int Run(const TCliArgs& args, TCliOutput& out) override {
        int year = 0, month = 0;
        ParseMonth(args.Value("month"), year, month);
        const std::string pdf = args.Value("pdf");
        CheckOutputFile(pdf);
        TCliSession session(args);
        TAppData& data = session.Data();
        // Without --employees the month ledger's employees are used. With it, each listed ID must
        // name a stored employee, or the command is refused.
        const std::vector<int> employees = args.Has("employees") ? ParseEmployees(data, args.Value("employees"))
                                                                 : MonthLedgerEmployees(data, year, month);
        bool any = false;
        // The short-circuit stops loading salaries once one is found. The test only needs one
        // listed employee with a salary for the month, so no PDF is started when none has one.
        for (int id : employees)
            if (!any && data.LoadSalary(id, year, month)) any = true;
        if (!any) throw TCliError(std::to_string(year) + "年" + std::to_string(month) + "月の給与データがありません");
        TPayslipSettings settings = TPayslipSettings::Read();
        // --company-copy overrides whatever copy choice the settings held.
        settings.PrintCopy = args.Has("company-copy");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(QString::fromStdString(pdf));
        // The returned count is reported below and can be smaller than the number of listed
        // employees.
        const int printed =
            PrintPayslips(printer, data, year, month, employees, "給与明細書", settings, TPayslipColors::FromStyle(),
                          [&](int done, int total) { out.Progress("給与明細", done, total); });
        out.EndProgress();
        if (!out.Quiet) out.Err << "給与明細書 " << printed << "人分を書き出しました: " << pdf << "\n";
        return 0;
    }
};

} // namespace

std::unique_ptr<TCommand> MakePayslipsCommand() {
    return std::make_unique<TPayslipsCommand>();
}
