// orvane-cli timecards: every employee's totals of a month's pay period, as CSV (Shift_JIS, CR LF) or JSON.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>

#include "app/qtext.h"
#include "cli/session.h"
#include "controls/exgrid.h"
#include "domain/numfmt.h"
#include "domain/timerange.h"
#include "store/appdata.h"

namespace {

// Builds one grid row and one JSON object per employee from the same totals, so the CSV and the
// JSON list the same employees in the same order.
class TTimeCardsCommand : public TCommand {
public:
    std::string Name() const override { return "timecards"; }
    std::string Help() const override {
        return "月の勤怠期間の集計を従業員ごとに CSV（シフトJIS・CR LF）に書き出します。";
    }
    std::vector<TCliOption> Options() const override {
        return {{"data-file", "F", "データファイル", true},
                {"month", "yyyy-mm", "勤怠の月（例 2026-11）", true},
                {"csv", "out.csv", "書き出す CSV ファイル"}};
    }
    bool JsonOutput() const override { return true; }

    int Run(const TCliArgs& args, TCliOutput& out) override {
        int year = 0, month = 0;
        ParseMonth(args.Value("month"), year, month);
        // --csv is not marked required because --json alone is enough. Without --json, this check
        // makes it required.
        if (!args.Has("csv") && !out.Json) throw TCliError("オプションを指定してください: --csv");
        if (args.Has("csv")) CheckOutputFile(args.Value("csv"));
        TCliSession session(args);
        TAppData& data = session.Data();
        const TCalcSetting& setting = data.Setting();
        const TPeriod period = setting.PeriodOfMonth(year, month);
        TEmployeeList employees;
        // Employees are chosen by the month's pay period from the calculation settings, and the
        // totals below cover that same period.
        data.LoadEmployees(employees, TEmployeeFilter::RecordedIn(period, 0, 0), false);
        const std::map<int, TPeriodTotals> totals = data.LoadPeriodTotalsByEmployee(period.Start, period.End);

        // One row per employee: the days, then the minutes as the time card lists show them.
        QStringList captions{"コード", "氏名", "出勤日数", "欠勤日数", "有給休暇", "特別休暇",
                             "代休",   "遅刻", "早退",     "実働時間", "所定時間"};
        // The caption row is the eleven fixed columns above, followed by one column per work time
        // kind.
        for (int k = 0; k < WorkTimeKindCount; ++k)
            captions << Q(setting.GetWorkTimeKindString(k));
        TExGrid grid;
        grid.SetColCount(int(captions.size()));
        // One header row plus one row per employee; row 0 is fixed.
        grid.SetRowCount(1 + int(employees.size()));
        grid.SetFixedRows(1);
        for (int c = 0; c < captions.size(); ++c)
            grid.SetCells(c, 0, captions[c]);
        QJsonArray rows;
        int row = 1;
        for (const auto& employee : employees) {
            const auto found = totals.find(employee->ID);
            // An employee with no stored totals gets a default TPeriodTotals and still gets a row.
            const TPeriodTotals t = found == totals.end() ? TPeriodTotals{} : found->second;
            const std::vector<std::string> days{
                FormatFloat("0.#", t.WorkDays), FormatFloat("0.#", t.AbsenceDays), FormatFloat("0.#", t.PaidHolidays),
                FormatFloat("0.#", t.SpecialHolidays), FormatFloat("0.#", t.SubstituteHolidays)};
            std::vector<int> minutes{t.LateComingMinutes, t.LeaveEarlyMinutes, t.ActiveMinutes, t.RegularMinutes};
            // The cells follow the caption order: code, name, the five day counts, the four minute
            // totals, then the work minutes of each kind.
            minutes.insert(minutes.end(), t.WorkMinutes.begin(), t.WorkMinutes.end());
            QStringList cells{Q(employee->Code), Q(employee->Name)};
            for (const std::string& d : days)
                cells << Q(d);
            for (int m : minutes)
                cells << Q(MinutesToDurationText(m, true));
            for (int c = 0; c < cells.size(); ++c)
                grid.SetCells(c, row, cells[c]);
            QJsonArray work;
            for (int m : t.WorkMinutes)
                work.append(m);
            rows.append(QJsonObject{{"employeeId", employee->ID},
                                    {"code", Q(employee->Code)},
                                    {"name", Q(employee->Name)},
                                    {"workDays", t.WorkDays},
                                    {"absenceDays", t.AbsenceDays},
                                    {"paidHolidays", t.PaidHolidays},
                                    {"specialHolidays", t.SpecialHolidays},
                                    {"substituteHolidays", t.SubstituteHolidays},
                                    {"lateComingMinutes", t.LateComingMinutes},
                                    {"leaveEarlyMinutes", t.LeaveEarlyMinutes},
                                    {"activeMinutes", t.ActiveMinutes},
                                    {"regularMinutes", t.RegularMinutes},
                                    {"workMinutes", work}});
            ++row;
        }
        // The CSV is saved only when --csv was given, which also lets --json run without writing a
        // file.
        if (args.Has("csv") && !grid.SaveToCSVFile(Q(args.Value("csv")), true))
            throw TCliError("ファイルを保存できませんでした: " + args.Value("csv"));
        if (out.Json) {
            const QJsonObject root{{"year", year},
                                   {"month", month},
                                   {"start", Q(FormatDateTime("yyyy-MM-dd", period.Start))},
                                   {"end", Q(FormatDateTime("yyyy-MM-dd", period.End))},
                                   {"employees", rows}};
            out.Out << QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
        } else if (!out.Quiet) {
            out.Err << employees.size() << "人分の勤怠集計を書き出しました: " << args.Value("csv") << "\n";
        }
        return 0;
    }
};

} // namespace

std::unique_ptr<TCommand> MakeTimeCardsCommand() {
    return std::make_unique<TTimeCardsCommand>();
}
