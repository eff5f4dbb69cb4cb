// orvane-cli payroll: the month's salaries calculated, saved and optionally confirmed.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>

#include "cli/session.h"
#include "workflows/payroll.h"

namespace {

// Any status other than editing or locked is shown as confirmed.
const char* StatusText(TDataStatus status) {
    return status == dsEditing ? "編集中" : status == dsLocked ? "変更禁止" : "確定";
}

class TPayrollCommand : public TCommand {
public:
    std::string Name() const override { return "payroll"; }
    std::string Help() const override {
        return "月の給与を勤怠から計算して保存します（--confirm で確定します）。確定済みの給与は再計算しません。";
    }
    std::vector<TCliOption> Options() const override {
        return {{"data-file", "F", "データファイル", true},
                {"settings", "S", "設定ファイル（固定残業の名称など）"},
                {"month", "yyyy-mm", "給与の月（例 2026-11）", true},
                {"confirm", "", "計算した給与を確定します（その期間の勤怠も確定します）"}};
    }
    // Makes the base add --json to this command's options.
    bool JsonOutput() const override { return true; }

    int Run(const TCliArgs& args, TCliOutput& out) override {
        int year = 0, month = 0;
        ParseMonth(args.Value("month"), year, month);
        TCliSession session(args);
        // --confirm is passed on as a flag. Each step of the run is forwarded to the progress line
        // on stderr.
        const TPayrollRun run = RunMonthPayroll(session.Data(), year, month, args.Has("confirm"),
                                                [&](int done, int total) { out.Progress("給与計算", done, total); });
        // Ends the progress line on stderr before the result is written, so on a terminal showing
        // both streams the table does not continue the counter's line.
        out.EndProgress();
        if (out.Json)
            PrintJson(run, year, month, out);
        else
            PrintTable(run, year, month, out);
        return 0;
    }

private:
    static void PrintTable(const TPayrollRun& run, int year, int month, TCliOutput& out) {
        out.Out << year << "年" << month << "月 給与\n";
        // Code, name and status take 10, 20 and 10 columns, 40 in all. That is why the totals row
        // pads its label to 40, so its amounts line up under the amount headers.
        out.Out << Padded("コード", 10) << Padded("氏名", 20) << Padded("状態", 10) << Padded("総支給額", 14)
                << Padded("総控除額", 14) << "差引支給額\n";
        for (const TPayrollLine& line : run.Lines)
            out.Out << Padded(line.Code, 10) << Padded(line.Name, 20) << Padded(StatusText(line.Status), 10)
                    << Padded(YenText(line.TotalSupply), 14) << Padded(YenText(line.TotalDeduction), 14)
                    << YenText(line.TotalPayment) << "\n";
        out.Out << Padded("合計", 40) << Padded(YenText(run.TotalSupply), 14) << Padded(YenText(run.TotalDeduction), 14)
                << YenText(run.TotalPayment) << "\n";
        // The number of listed employees and the Calculated and Confirmed counts come from
        // different fields of the run, so the three can differ.
        out.Out << run.Lines.size() << "人 計算 " << run.Calculated << "人 確定 " << run.Confirmed << "人\n";
    }

    static void PrintJson(const TPayrollRun& run, int year, int month, TCliOutput& out) {
        QJsonArray lines;
        for (const TPayrollLine& line : run.Lines)
            lines.append(QJsonObject{{"employeeId", line.EmployeeID},
                                     {"code", QString::fromStdString(line.Code)},
                                     {"name", QString::fromStdString(line.Name)},
                                     {"status", int(line.Status)},
                                     {"calculated", line.Calculated},
                                     {"totalSupply", line.TotalSupply},
                                     {"totalDeduction", line.TotalDeduction},
                                     {"totalPayment", line.TotalPayment}});
        const QJsonObject root{{"year", year},
                               {"month", month},
                               {"salaries", lines},
                               {"calculated", run.Calculated},
                               {"confirmed", run.Confirmed},
                               {"totalSupply", run.TotalSupply},
                               {"totalDeduction", run.TotalDeduction},
                               {"totalPayment", run.TotalPayment}};
        // Only the indented JSON goes to stdout; progress and messages stay on stderr, so the JSON
        // can be piped on its own.
        out.Out << QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
    }
};

} // namespace

std::unique_ptr<TCommand> MakePayrollCommand() {
    return std::make_unique<TPayrollCommand>();
}
