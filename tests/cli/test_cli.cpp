// orvane-cli as a script runs it: a month's payroll, the payslips, the ledgers, the time card totals, backup
// and restore, the check, and the refusals, on a small generated demo file.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>
#include <memory>

#include "app/appglobals.h"
#include "app/formcreate.h"
#include "demogen.h"
#include "domain/numfmt.h"
#include "screens/salary/salarylistbyemployee.h"
#include "screens/salary/salarylistbymonth.h"
#include "store/appdata.h"
#include "store/storefixture.h"

namespace fs = std::filesystem;

namespace {

// The outcome of one run: Status stays -1 when the program did not exit normally, so a crash never
// reads as success.
struct TRun {
    int Status = -1;
    QString Out;
    QString Err;
};

// Runs the program built as ORVANE_CLI and waits up to three minutes. A timeout is only a
// non-fatal failure naming the arguments, and whatever output arrived is still returned. Both
// streams are decoded as UTF-8 for the message checks.
TRun Cli(const QStringList& arguments) {
    QProcess process;
    process.start(ORVANE_CLI, arguments);
    EXPECT_TRUE(process.waitForFinished(180000)) << arguments.join(' ').toStdString();
    TRun run;
    run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// An unreadable or missing file gives an empty array, so comparing it does not throw; it fails, or
// matches only empty content.
QByteArray Bytes(const std::string& file) {
    QFile f(QString::fromStdString(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A SHA-256 digest of the whole file: tests compare it before and after a run to show that the
// data file was not written.
QByteArray Hash(const std::string& file) {
    return QCryptographicHash::hash(Bytes(file), QCryptographicHash::Sha256);
}

// The demo data ends on 2026-11-30 (closing day 20): the salaries of November are the last of a pay period that is
// over, still being edited.
constexpr int Year = 2026, Month = 11;
// The same month as Year and Month, in the form the --month option takes.
const QString MonthText = "2026-11";

// The demo file is generated once for the whole suite. Each test copies it into its own Folder, so
// a test that confirms or restores never changes what the next test sees.
class CliTest : public ::testing::Test {
protected:
    static inline std::unique_ptr<TTempFolder> Demo;
    TTempFolder Folder;
    std::string DataFile;

    static void SetUpTestSuite() {
        Demo = std::make_unique<TTempFolder>();
        TDemoOptions options;
        options.FileName = Demo->File("demo.sqlite3");
        // Six employees: the payroll tests below require at least this many salary lines.
        options.Employees = 6;
        options.Months = 3;
        options.Until = EncodeDate(Year, Month, 30);
        WriteDemoData(options);
    }
    // Resetting the pointer removes the shared demo folder when the suite ends.
    static void TearDownTestSuite() { Demo.reset(); }

    void SetUp() override {
        DataFile = Folder.File("orvane.sqlite3");
        // Folder is new for each test, so the copy target never exists yet.
        fs::copy_file(Demo->File("demo.sqlite3"), DataFile);
    }

    QString File(const std::string& name) const { return QString::fromStdString(Folder.File(name)); }
    // Appends the test's own data file and --quiet after the caller's arguments. The list is taken
    // by value, so the caller's list is unchanged.
    QStringList On(QStringList arguments) const {
        arguments << "--data-file" << QString::fromStdString(DataFile) << "--quiet";
        return arguments;
    }

    // A failed run records a non-fatal failure with its error text. Unparsable output then gives
    // an empty object, whose fields read as zero or empty.
    QJsonObject Json(const QStringList& arguments) {
        const TRun run = Cli(On(arguments) << "--json");
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        return QJsonDocument::fromJson(run.Out.toUtf8()).object();
    }

    // The data file as the program opens it, for the screens.
    std::unique_ptr<TAppData> Open() {
        // The order matters: connect, run maintenance, load the company, then load the calculation
        // setting and put it back in place. While this object lives it holds the file, and the
        // refusal test relies on that.
        auto data = std::make_unique<TAppData>();
        data->SetFileName(DataFile);
        EXPECT_TRUE(data->Connect()) << data->LastError();
        data->Maintenance();
        data->LoadCompany(data->Company());
        TCalcSetting setting;
        data->LoadCalcSetting(setting);
        data->ReplaceCalcSetting(setting);
        return data;
    }
};

TEST_F(CliTest, PayrollSavesTheMonthThenCheckFindsNoDifferenceAndConfirmedSalariesStay) {
    const QJsonObject first = Json({"payroll", "--month", MonthText});
    const QJsonArray salaries = first["salaries"].toArray();
    ASSERT_GE(salaries.size(), 6);
    EXPECT_EQ(first["calculated"].toInt(), salaries.size());
    // Each line must balance, with supply minus deduction equal to payment, and the lines must sum
    // to the reported total.
    double net = 0;
    for (const QJsonValue line : salaries) {
        const QJsonObject o = line.toObject();
        EXPECT_DOUBLE_EQ(o["totalSupply"].toDouble() - o["totalDeduction"].toDouble(), o["totalPayment"].toDouble());
        net += o["totalPayment"].toDouble();
    }
    EXPECT_DOUBLE_EQ(first["totalPayment"].toDouble(), net);

    const TRun check = Cli(On({"check"}));
    EXPECT_EQ(check.Status, 0) << check.Out.toStdString() << check.Err.toStdString();
    // The plain output must report zero differences; the JSON form of check then gives its counts.
    EXPECT_TRUE(check.Out.contains("違い 0件")) << check.Out.toStdString();
    const QJsonObject audit = Json({"check"});
    EXPECT_GE(audit["salaries"].toInt(), salaries.size());
    EXPECT_GT(audit["cards"].toInt(), 0);

    // Run again: the same figures. Confirmed, they are never recalculated, and their cards close.
    EXPECT_EQ(Json({"payroll", "--month", MonthText})["totalPayment"].toDouble(), net);
    // --confirm confirms every saved salary of the month, so the count equals the number of lines.
    const QJsonObject confirmed = Json({"payroll", "--month", MonthText, "--confirm"});
    EXPECT_EQ(confirmed["confirmed"].toInt(), salaries.size());
    const QJsonObject again = Json({"payroll", "--month", MonthText, "--confirm"});
    // The second confirming run finds nothing to calculate, yet reports the same net total.
    EXPECT_EQ(again["calculated"].toInt(), 0);
    EXPECT_EQ(again["totalPayment"].toDouble(), net);
    for (const QJsonValue line : again["salaries"].toArray())
        EXPECT_EQ(line.toObject()["status"].toInt(), int(dsStored));
    auto data = Open();
    const int employee = salaries[0].toObject()["employeeId"].toInt();
    // The stored status is looked up by the start date of the month's pay period, not by the first
    // of the month.
    EXPECT_EQ(data->GetSalaryStatus(employee, data->Setting().PeriodOfMonth(Year, Month).Start), int(dsStored));
}

TEST_F(CliTest, TableListsEveryEmployeeWithTheTotals) {
    const TRun run = Cli(On({"payroll", "--month", MonthText}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    auto data = Open();
    TEmployeeList employees;
    data->LoadEmployees(employees, TEmployeeFilter::Enrolled);
    for (const auto& employee : employees) {
        auto salary = data->LoadSalary(employee->ID, Year, Month);
        ASSERT_TRUE(salary) << employee->Name;
        EXPECT_TRUE(run.Out.contains(QString::fromStdString(employee->Name))) << employee->Name;
        // Each employee's net pay must appear as FormatFloat writes it with ",0".
        EXPECT_TRUE(run.Out.contains(QString::fromStdString(FormatFloat(",0", salary->TotalPayment.Price))));
    }
    EXPECT_TRUE(run.Out.contains("合計"));
    EXPECT_TRUE(run.Err.isEmpty()) << "--quiet writes no progress: " << run.Err.toStdString();
}

TEST_F(CliTest, LedgerCsvBytesEqualTheScreensExport) {
    // The first run saves the month's salaries. The second only reads back the ids, and the
    // employee on the first line is used for the year ledger.
    ASSERT_EQ(Cli(On({"payroll", "--month", MonthText})).Status, 0);
    const QJsonArray salaries = Json({"payroll", "--month", MonthText})["salaries"].toArray();
    const int employee = salaries[0].toObject()["employeeId"].toInt();
    const TRun month =
        Cli(On({"ledger", "--month", MonthText, "--csv", File("month-cli.csv"), "--pdf", File("month.pdf")}));
    ASSERT_EQ(month.Status, 0) << month.Err.toStdString();
    const TRun year =
        Cli(On({"ledger", "--employee", QString::number(employee), "--year", "2026", "--csv", File("year-cli.csv")}));
    ASSERT_EQ(year.Status, 0) << year.Err.toStdString();

    auto data = Open();
    // The screens read the data through the global set here, so it must point at the opened file
    // before the forms are created.
    SetAppData(data.get());
    std::unique_ptr<TFormSalaryListByMonth> byMonth(CreateForm<TFormSalaryListByMonth>());
    byMonth->SetMonthDate(EncodeDate(Year, Month, 1));
    byMonth->RefreshData();
    byMonth->ExportToFile(File("month-screen.csv"));
    std::unique_ptr<TFormSalaryListByEmployee> byEmployee(CreateForm<TFormSalaryListByEmployee>());
    byEmployee->SetEmployeeID(employee);
    byEmployee->SetYear(2026);
    byEmployee->RefreshData();
    byEmployee->ExportToFile(File("year-screen.csv"));
    // Cleared before data is destroyed at the end of the test, so the global never points at a
    // freed object.
    SetAppData(nullptr);

    const QByteArray csv = Bytes(Folder.File("month-cli.csv"));
    // More CRLF line ends than salaries: the month CSV holds at least one line beyond the salary
    // count.
    EXPECT_GT(csv.count("\r\n"), salaries.size());
    EXPECT_EQ(csv, Bytes(Folder.File("month-screen.csv")));
    EXPECT_EQ(Bytes(Folder.File("year-cli.csv")), Bytes(Folder.File("year-screen.csv")));
    EXPECT_TRUE(Bytes(Folder.File("month.pdf")).startsWith("%PDF"));
}

TEST_F(CliTest, PayslipPdfHoldsEveryNetPay) {
    const QJsonArray salaries = Json({"payroll", "--month", MonthText})["salaries"].toArray();
    const TRun run = Cli(On({"payslips", "--month", MonthText, "--pdf", File("slips.pdf"), "--company-copy"}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    QProcess text;
    // pdftotext must be on the path. "-" sends its text to standard output, and it ends every page
    // with a form feed, which the final check counts.
    text.start("pdftotext", {"-layout", File("slips.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    // The PDF's text maps some glyphs of the Japanese font to their radicals (⽔ for 水): compared as NFKC.
    const QString pages = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    for (const QJsonValue line : salaries) {
        const QJsonObject o = line.toObject();
        EXPECT_TRUE(pages.contains(o["name"].toString())) << o["name"].toString().toStdString();
        EXPECT_TRUE(pages.contains(QString::fromStdString(FormatFloat(",0", o["totalPayment"].toDouble()))))
            << o["name"].toString().toStdString();
    }
    // The company copy doubles the slips: one page each.
    EXPECT_EQ(pages.count('\f'), salaries.size());
}

TEST_F(CliTest, TimeCardTotalsOfEveryEmployee) {
    const TRun run = Cli(On({"timecards", "--month", MonthText, "--csv", File("cards.csv")}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonObject json = Json({"timecards", "--month", MonthText});
    const QJsonArray employees = json["employees"].toArray();
    ASSERT_GE(employees.size(), 6);
    auto data = Open();
    const TPeriod period = data->Setting().PeriodOfMonth(Year, Month);
    // The totals are read for the month's pay period, not the calendar month, and each employee in
    // the JSON must have an entry.
    const auto totals = data->LoadPeriodTotalsByEmployee(period.Start, period.End);
    for (const QJsonValue e : employees) {
        const QJsonObject o = e.toObject();
        const auto found = totals.find(o["employeeId"].toInt());
        ASSERT_NE(found, totals.end());
        EXPECT_EQ(o["activeMinutes"].toInt(), found->second.ActiveMinutes);
        EXPECT_DOUBLE_EQ(o["workDays"].toDouble(), found->second.WorkDays);
    }
    const QByteArray csv = Bytes(Folder.File("cards.csv"));
    // One CRLF-ended line per employee plus one more.
    EXPECT_EQ(csv.count("\r\n"), employees.size() + 1);
}

TEST_F(CliTest, BackupAndRestoreBringTheFileBack) {
    const std::string settings = Folder.File("orvane.ini");
    QFile ini(QString::fromStdString(settings));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // A settings file, so that the backup and restore runs are each given one through --settings.
    ini.write("[Salary]\r\nShowSexuality=0\r\n");
    ini.close();
    const QByteArray before = Hash(DataFile);
    ASSERT_EQ(Cli(On({"backup", "--settings", QString::fromStdString(settings), "--out", File("b.zip")})).Status, 0);
    // Confirming after the backup changes the data file, which the restore must then undo.
    ASSERT_EQ(Cli(On({"payroll", "--month", MonthText, "--confirm"})).Status, 0);
    ASSERT_NE(Hash(DataFile), before);

    const TRun run = Cli(On({"restore", "--settings", QString::fromStdString(settings), "--archive", File("b.zip")}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    auto data = Open();
    TEmployeeList employees;
    data->LoadEmployees(employees, TEmployeeFilter::Enrolled);
    for (const auto& employee : employees) {
        auto salary = data->LoadSalary(employee->ID, Year, Month);
        ASSERT_TRUE(salary) << employee->Name;
        EXPECT_EQ(salary->Status, dsEditing) << "the confirmation after the backup is undone";
    }
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(Folder.Path))
        kept += entry.path().filename().string().rfind("orvane.sqlite3.before-restore-", 0) == 0;
    EXPECT_EQ(kept, 1);

    // An archive that is not one changes nothing.
    QFile bad(File("bad.zip"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a zip archive");
    bad.close();
    // The open connection is released first: while it is held the program refuses the file, and
    // that refusal would not show whether the archive itself was checked.
    data.reset();
    const QByteArray restored = Hash(DataFile);
    const TRun refused = Cli(On({"restore", "--archive", File("bad.zip")}));
    EXPECT_NE(refused.Status, 0);
    EXPECT_TRUE(refused.Err.contains("ZIPファイルではない")) << refused.Err.toStdString();
    EXPECT_EQ(Hash(DataFile), restored);
}

TEST_F(CliTest, AFileTheProgramHoldsIsRefused) {
    const QByteArray before = Hash(DataFile);
    {
        auto program = Open();
        const TRun run = Cli(On({"payroll", "--month", MonthText}));
        EXPECT_NE(run.Status, 0);
        EXPECT_TRUE(run.Err.contains("データファイルは他のプログラムで使用中です")) << run.Err.toStdString();
        // Refused before any work, so nothing reaches standard output.
        EXPECT_TRUE(run.Out.isEmpty());
    }
    EXPECT_EQ(Hash(DataFile), before);
}

TEST_F(CliTest, BadArgumentsGiveAMessageAndChangeNothing) {
    const QByteArray before = Hash(DataFile);
    // Each case pairs arguments with a fragment of the error text expected on standard error.
    const struct {
        QStringList Arguments;
        QString Message;
    } cases[] = {
        {{"payroll", "--month", "2026-13"}, "月の指定が正しくありません"},
        {{"payroll", "--month", "November"}, "月の指定が正しくありません"},
        {{"payroll"}, "--month"},
        {{"payroll", "--month", MonthText, "--bogus"}, "不明なオプションです"},
        {{"payslips", "--month", MonthText, "--pdf", File("x.pdf"), "--employees", "1,9999"}, "従業員が見つかりません"},
        {{"payslips", "--month", MonthText, "--pdf", File("no-folder/x.pdf")}, "出力先のフォルダーがありません"},
        {{"ledger", "--employee", "9999", "--year", "2026", "--csv", File("x.csv")}, "従業員が見つかりません"},
        {{"ledger", "--month", MonthText, "--csv", File("no-folder/x.csv")}, "出力先のフォルダーがありません"},
        {{"ledger", "--month", MonthText, "--year", "2026", "--csv", File("x.csv")}, "--month か"},
        {{"timecards", "--month", MonthText, "--csv", QString::fromStdString(Folder.Path.string())},
         "出力先はフォルダーです"},
    };
    for (const auto& c : cases) {
        const TRun run = Cli(On(c.Arguments));
        EXPECT_NE(run.Status, 0) << c.Arguments.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(c.Message))
            << c.Arguments.join(' ').toStdString() << ": " << run.Err.toStdString();
        // Every case must leave the data file byte for byte as before.
        EXPECT_EQ(Hash(DataFile), before) << c.Arguments.join(' ').toStdString();
    }
    // No refused run may leave an output file behind.
    EXPECT_FALSE(fs::exists(Folder.File("x.pdf")));
    EXPECT_FALSE(fs::exists(Folder.File("x.csv")));
    // An unknown command fails even without the data file options.
    EXPECT_NE(Cli({"nonsense"}).Status, 0);
    // --help succeeds and prints the options of the payslips command, among them --company-copy.
    const TRun help = Cli({"payslips", "--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.contains("--company-copy"));
}

} // namespace
