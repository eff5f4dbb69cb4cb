// orvane-cli check: the data file's pages, its schema, and a recalculation audit of its cards and of its
// salaries still being edited. Exits non-zero when anything differs.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>

#include "app/qtext.h"
#include "cli/session.h"
#include "domain/numfmt.h"
#include "store/appdata.h"
#include "workflows/audit.h"

namespace {

// Year above zero marks a salary difference, shown as "y年m月 給与"; otherwise the difference belongs
// to a card and is shown by its date.
std::string RecordText(const TAuditDifference& d) {
    if (d.Year > 0) return std::to_string(d.Year) + "年" + std::to_string(d.Month) + "月 給与";
    return FormatDateTime("yyyy-MM-dd", d.Date) + " 勤怠";
}

std::string Number(double value) {
    return FormatFloat("0.######", value);
}

class TCheckCommand : public TCommand {
public:
    std::string Name() const override { return "check"; }
    std::string Help() const override {
        return "データファイルの整合性、スキーマ、勤怠と編集中の給与の再計算を調べます。違いがあれば 0 "
               "以外で終わります。";
    }
    std::vector<TCliOption> Options() const override { return {{"data-file", "F", "データファイル", true}}; }
    bool JsonOutput() const override { return true; }

    int Run(const TCliArgs& args, TCliOutput& out) override {
        TCliSession session(args);
        TAppData& data = session.Data();
        // An empty text means the page check found nothing; otherwise the text is the report,
        // printed as is.
        const std::string pages = data.QuickCheck();
        const TAuditResult audit =
            AuditRecalculation(data, [&](int done, int total) { out.Progress("再計算", done, total); });
        // The progress display is closed before any result is printed.
        out.EndProgress();
        // An updated schema does not count as a fault, so the exit code depends only on the page
        // check and the differences.
        const bool sound = pages.empty() && audit.Differences.empty();
        if (out.Json)
            PrintJson(session, pages, audit, out);
        else
            PrintText(session, pages, audit, out);
        return sound ? 0 : 1;
    }

private:
    static void PrintText(TCliSession& session, const std::string& pages, const TAuditResult& audit, TCliOutput& out) {
        out.Out << "整合性: " << (pages.empty() ? "問題ありません" : "問題があります") << "\n";
        if (!pages.empty()) out.Out << pages << "\n";
        out.Out << "スキーマ: " << (session.SchemaUpdated() ? "最新の形式に更新しました" : "最新の形式です") << "\n";
        out.Out << "再計算: 勤怠 " << audit.Cards << "件、編集中の給与 " << audit.Salaries << "件、違い "
                << audit.Differences.size() << "件\n";
        for (const TAuditDifference& d : audit.Differences) {
            std::string code, name, department;
            // GetEmployeeParams fills name, code and department; the line prints code then name.
            session.Data().GetEmployeeParams(d.EmployeeID, name, code, department);
            // Text output rounds through Number, while the JSON below keeps the raw doubles.
            out.Out << RecordText(d) << " " << code << " " << name << " " << d.Column << ": 保存 " << Number(d.Stored)
                    << " / 再計算 " << Number(d.Recalculated) << "\n";
        }
    }

    static void PrintJson(TCliSession& session, const std::string& pages, const TAuditResult& audit, TCliOutput& out) {
        QJsonArray differences;
        for (const TAuditDifference& d : audit.Differences) {
            // employeeId, column and both values are always present, and year/month or date is
            // then added depending on the kind.
            QJsonObject o{{"employeeId", d.EmployeeID},
                          {"column", Q(d.Column)},
                          {"stored", d.Stored},
                          {"recalculated", d.Recalculated}};
            if (d.Year > 0) {
                o["year"] = d.Year;
                o["month"] = d.Month;
            } else {
                o["date"] = Q(FormatDateTime("yyyy-MM-dd", d.Date));
            }
            differences.append(o);
        }
        // integrity is "ok" when the page check is clean, and otherwise the full report text.
        const QJsonObject root{{"integrity", pages.empty() ? "ok" : Q(pages)},
                               {"schemaUpdated", session.SchemaUpdated()},
                               {"cards", audit.Cards},
                               {"salaries", audit.Salaries},
                               {"differences", differences}};
        // Only the JSON document goes to standard output, so it can be parsed by another program.
        out.Out << QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
    }
};

} // namespace

std::unique_ptr<TCommand> MakeCheckCommand() {
    return std::make_unique<TCheckCommand>();
}
