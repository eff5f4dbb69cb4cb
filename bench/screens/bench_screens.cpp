// The waits of a clerk, each beside its floor measured in the same run, on the benchmark file (300 employees × 36
// months) and on generated files of 1,000 and 3,000 employees × 12 months (made once by the demo generator and
// kept in the build folder; until 2026-06-30, closing day 20, June 2026 still being edited). One line per wait:
// name, employees, time, floor, ratio; each time the minimum of its runs.
//
// The floor of a load is the same rows read by one bare prepared statement per table (every column of every
// row) plus the engine's calculation of the salaries in memory: what any program that shows those figures must
// do at least. The payroll's floor adds the month's salary rows written once by one statement per table.
//
// Usage: bench_screens [--quick | --wide N | --one-record R]  (--quick: the 300-employee file only; --wide N: the
// start-up and the month waits of the N-employee file only; --one-record R: the waits on one record only, each run
// R times, for profiling)

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFont>
#include <QMainWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>

#include "../benchfile.h"
#include "../benchfloor.h"
#include "app/appglobals.h"
#include "app/formcreate.h"
#include "app/formmain.h"
#include "app/localsetting.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "screens/compliance/workhourscheck.h"
#include "screens/connectscreens.h"
#include "screens/master/employeelist.h"
#include "screens/salary/insurancegrades.h"
#include "screens/salary/salaryeditor.h"
#include "screens/salary/salarylistbyemployee.h"
#include "screens/salary/salarylistbymonth.h"
#include "screens/timecards/generaltimecardeditor.h"
#include "screens/timecards/timecardlistbydate.h"
#include "screens/timecards/timecardlistbyemployee.h"
#include "screens/timecards/timecardlistbymonth.h"
#include "store/appdata.h"
#include "workflows/payroll.h"
#include "workflows/salaryactions.h"

namespace fs = std::filesystem;

namespace {

int Runs = 5;

// The editor's steps as Execute runs them, without the modal loop.
class TBenchEditor : public TSalaryEditor {
public:
    using TSalaryEditor::RefreshData;
};
// The data entry's steps as Execute runs them, without the modal loop.
class TBenchEntry : public TGeneralTimeCardEditor {
public:
    using TGeneralTimeCardEditor::RefreshData;
};
const TDateTime EditedMonth = EncodeDate(2026, 6, 1);

// The least of the runs, in milliseconds; before each run prepare (not timed).
double Minimum(const std::function<void()>& work, const std::function<void()>& prepare = {}) {
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        if (prepare) prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void Line(const char* wait, int employees, double time, double floor) {
    std::printf("%-44s %6d %10.2f ms %10.2f ms %7.2f\n", wait, employees, time, floor, time / floor);
    std::fflush(stdout);
}

// The 1,000- and 3,000-employee files: twelve months until the benchmark file's last day.
std::string EnsureWideFile(const fs::path& folder, int employees) {
    const std::string path = (folder / ("bench-screens-" + std::to_string(employees) + "x12.db")).string();
    if (fs::exists(path)) return path;
    std::cerr << "generating " << path << " (" << employees << " employees, 12 months) ...\n";
    TDemoOptions o;
    o.FileName = path + ".part";
    fs::remove(o.FileName);
    o.Employees = employees;
    o.Months = 12;
    o.Until = BenchUntil;
    WriteDemoData(o);
    fs::rename(o.FileName, path);
    return path;
}

// One data file opened as the program opens it, with the program's settings, style and pictures.
class TBenchFile {
public:
    explicit TBenchFile(const std::string& source, const fs::path& folder) : FFolder(folder), FSource(source) {
        fs::create_directories(folder);
        FWork = (folder / "data.db").string();
        fs::copy_file(source, FWork, fs::copy_options::overwrite_existing);
        Data.SetFileName(FWork);
        if (!Data.Connect()) throw std::runtime_error(Data.LastError());
        Data.Maintenance();
        Data.LoadCompany(Data.Company());
        Data.LoadCalcSetting(Setting);
        Data.SetCalcSetting(&Setting);
        Local = std::make_unique<TLocalSetting>(folder / "orvane.ini");
        Style = std::make_unique<TKestDriverStyle>((folder / "orvane.ini").string());
        SetAppData(&Data);
        SetLocalSetting(Local.get());
        SetKestDriverStyle(Style.get());
        Employees = Data.GetEmployeeCount();
    }
    ~TBenchFile() {
        SetAppData(nullptr);
        SetLocalSetting(nullptr);
        SetKestDriverStyle(nullptr);
        Data.Disconnect();
        fs::remove_all(FFolder);
    }
    // The floors read the untouched source through their own connections (the data module keeps its copy
    // locked).
    const std::string& File() const { return FSource; }

    TAppData Data;
    TCalcSetting Setting;
    std::unique_ptr<TLocalSetting> Local;
    std::unique_ptr<TKestDriverStyle> Style;
    int Employees = 0;

private:
    fs::path FFolder;
    std::string FSource;
    std::string FWork;
};

template <class T> std::unique_ptr<T> Screen() {
    std::unique_ptr<T> screen(CreateForm<T>());
    screen->resize(1366, 700);
    screen->show();
    return screen;
}

// A list opened as the clerk opens it: made, set, filled and drawn; its line printed beside its floor.
template <class T> void ListLine(const char* wait, int employees, double floor, const std::function<void(T&)>& set) {
    const double time = Minimum([&] {
        auto list = Screen<T>();
        set(*list);
        list->RefreshData();
        list->grab();
    });
    Line(wait, employees, time, floor);
}

// The floor of a month's salaries: their rows and the rows they are built from, read by one statement per table,
// and the engine's calculation of every salary.
double MonthFloor(TBenchFile& f, int year, int month, std::vector<std::unique_ptr<TSalary>>& salaries) {
    TFloorDatabase db(f.File());
    const TPeriod period = f.Setting.PeriodOfMonth(year, month);
    const int first = std::clamp(f.Setting.BeginningOfPeriod, 1, 12);
    const TPeriod yearStart = f.Setting.PeriodOfMonth(year - (month < first ? 1 : 0), first);
    std::vector<std::unique_ptr<SQLite::Statement>> statements;
    auto add = [&](const char* sql) {
        statements.push_back(std::make_unique<SQLite::Statement>(db, sql));
        return statements.back().get();
    };
    for (const char* table : {"salaries", "salary_details", "salary_scores", "salary_employees"}) {
        SQLite::Statement* st =
            add(("SELECT * FROM " + std::string(table) + " WHERE companyId=1 AND y=? AND m=?").c_str());
        st->bind(1, year);
        st->bind(2, month);
    }
    for (const char* table :
         {"employees", "employee_salary_items", "employee_insurance", "employee_insurance_grades", "salary_items"})
        add(("SELECT * FROM " + std::string(table) + " WHERE companyId=1").c_str());
    SQLite::Statement* cards = add("SELECT employeeId, SUM(activeMinutes), SUM(breakMinutes), SUM(overMinutes), "
                                   "SUM(work_normal), SUM(work_overInLegal), SUM(work_overDay), SUM(work_overWeek), "
                                   "SUM(work_overMonth), SUM(work_legalHoliday), SUM(work_midnight), "
                                   "SUM(work_holidayMidnight), SUM(DayRate) FROM timecards WHERE companyId=1 AND "
                                   "date BETWEEN ? AND ? AND deleted=0 GROUP BY employeeId");
    cards->bind(1, SqlDate(period.Start));
    cards->bind(2, SqlDate(period.End));
    SQLite::Statement* calendar = add("SELECT * FROM calendar_items WHERE companyId=1 AND date BETWEEN ? AND ?");
    calendar->bind(1, SqlDate(yearStart.Start));
    calendar->bind(2, SqlDate(IncMonth(yearStart.Start, 12)));
    return Minimum([&] {
        int64_t n = 0;
        for (auto& st : statements)
            n += ReadAll(*st);
        for (auto& s : salaries)
            if (s && s->Status == dsEditing) {
                s->ApplyScore();
                n += int64_t(s->TotalPayment.Price);
            }
        if (n == 42) std::puts("");
    });
}

// The writing a month's payroll must do at least: the month's salaries, their lines, scores and employee
// snapshots written once more as they are stored, by one prepared statement per table, in one transaction that is
// committed as the program commits (a rollback journal, synced). The rows are read before the runs; the program's
// change history of each salary is not part of the floor.
double MonthWriteFloor(TBenchFile& f, int year, int month) {
    const fs::path copy = fs::temp_directory_path() / "orvane-bench-write-floor.db";
    fs::copy_file(f.File(), copy, fs::copy_options::overwrite_existing);
    double floor = 0;
    {
        SQLite::Database db(copy.string(), DataFileOpenFlags(true));
        db.exec("PRAGMA locking_mode=EXCLUSIVE");
        db.exec("PRAGMA journal_mode=DELETE");
        db.exec("PRAGMA synchronous=FULL");
        db.exec(PageCachePragma());
        const auto prepare = [&](const std::string& sql) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db.getHandle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db.getHandle()));
            return st;
        };
        struct TTable {
            sqlite3_stmt* Insert = nullptr;
            std::vector<std::vector<sqlite3_value*>> Rows;
        };
        std::vector<TTable> tables;
        for (const char* table : {"salaries", "salary_details", "salary_scores", "salary_employees"}) {
            sqlite3_stmt* read =
                prepare("SELECT * FROM " + std::string(table) + " WHERE companyId=1 AND y=" + std::to_string(year) +
                        " AND m=" + std::to_string(month));
            const int columns = sqlite3_column_count(read);
            TTable t;
            while (sqlite3_step(read) == SQLITE_ROW) {
                std::vector<sqlite3_value*> row;
                for (int i = 0; i < columns; ++i)
                    row.push_back(sqlite3_value_dup(sqlite3_column_value(read, i)));
                t.Rows.push_back(std::move(row));
            }
            sqlite3_finalize(read);
            std::string marks;
            for (int i = 0; i < columns; ++i)
                marks += i ? ",?" : "?";
            t.Insert = prepare("INSERT OR REPLACE INTO " + std::string(table) + " VALUES(" + marks + ")");
            tables.push_back(std::move(t));
        }
        floor = Minimum([&] {
            SQLite::Transaction transaction(db);
            for (TTable& t : tables)
                for (const auto& row : t.Rows) {
                    for (size_t i = 0; i < row.size(); ++i)
                        sqlite3_bind_value(t.Insert, int(i + 1), row[i]);
                    if (sqlite3_step(t.Insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db.getHandle()));
                    sqlite3_reset(t.Insert);
                }
            transaction.commit();
        });
        for (TTable& t : tables) {
            sqlite3_finalize(t.Insert);
            for (const auto& row : t.Rows)
                for (sqlite3_value* v : row)
                    sqlite3_value_free(v);
        }
    }
    fs::remove(copy);
    return floor;
}

// The lists of every employee's cards: the month's totals (月別集計), one day's cards (日付別入力), and the
// labour-law check of the month. Each floor reads what its list shows by one statement per table: the employees,
// and the month's card totals by employee, the day's cards with their times, or the drivers' shifts of the
// check's months with the paid-leave and absence cards.
void ListWaits(TBenchFile& f, int year, int month) {
    const TPeriod period = f.Setting.PeriodOfMonth(year, month);
    const TDateTime day = EncodeDate(2026, 6, 10);
    TFloorDatabase db(f.File());
    SQLite::Statement employees(db, "SELECT * FROM employees WHERE companyId=1");
    const auto floorOf = [&](const std::vector<std::pair<std::string, std::vector<std::string>>>& queries) {
        std::vector<std::unique_ptr<SQLite::Statement>> statements;
        for (const auto& [sql, values] : queries)
            statements.push_back(std::make_unique<SQLite::Statement>(db, sql));
        return Minimum([&] {
            int64_t n = ReadAll(employees);
            for (size_t q = 0; q < queries.size(); ++q) {
                for (size_t i = 0; i < queries[q].second.size(); ++i)
                    statements[q]->bind(int(i + 1), queries[q].second[i]);
                n += ReadAll(*statements[q]);
            }
            if (n == 42) std::puts("");
        });
    };
    const int count = f.Employees;
    {
        const double floor = floorOf(
            {{"SELECT employeeId, SUM(activeMinutes), SUM(breakMinutes), SUM(overMinutes), SUM(work_normal), "
              "SUM(work_overInLegal), SUM(work_overDay), SUM(work_overWeek), SUM(work_overMonth), "
              "SUM(work_legalHoliday), SUM(work_midnight), SUM(work_holidayMidnight), SUM(lateComingMinutes), "
              "SUM(leaveEarlyMinutes), SUM(DayRate) FROM timecards WHERE companyId=1 AND date BETWEEN ? AND ? AND "
              "deleted=0 GROUP BY employeeId",
              {SqlDate(period.Start), SqlDate(period.End)}}});
        ListLine<TFormTimeCardListByMonth>("month time card totals", count, floor,
                                           [&](TFormTimeCardListByMonth& l) { l.SetMonthDate(EditedMonth); });
    }
    {
        const double floor =
            floorOf({{"SELECT * FROM timecards WHERE companyId=1 AND date=? AND deleted=0", {SqlDate(day)}},
                     {"SELECT * FROM timecard_details WHERE companyId=1 AND date=? AND deleted=0", {SqlDate(day)}}});
        ListLine<TFormTimeCardListByDate>("one day's time cards", count, floor,
                                          [&](TFormTimeCardListByDate& l) { l.SetDate(day); });
    }
    {
        TDateTime yearStart, lastMonth;
        GetBusinessYear(period.End, yearStart, lastMonth, &f.Setting);
        const double floor = floorOf(
            {{"SELECT employeeId,date,startTime,endTime,work_overDay,work_overWeek,work_legalHoliday FROM timecards "
              "WHERE companyId=1 AND date BETWEEN ? AND ? AND deleted=0 AND workMinutes>0 AND employeeId IN (SELECT id "
              "FROM employees WHERE companyId=1 AND isDriver=1)",
              {SqlDate(IncMonth(yearStart, -3)), SqlDate(period.End)}},
             {"SELECT employeeId,date,dayRate FROM timecards WHERE companyId=1 AND businessKind=3 AND deleted=0", {}},
             {"SELECT employeeId,date,dayRate FROM timecards WHERE companyId=1 AND businessKind=6 AND deleted=0", {}}});
        ListLine<TFormWorkHoursCheck>("labour-law check of the month", count, floor,
                                      [&](TFormWorkHoursCheck& l) { l.SetYearMonth(year, month); });
    }
    {
        const double floor = floorOf({});
        ListLine<TFormEmployeeList>("employee list", count, floor, [](TFormEmployeeList&) {});
    }
    {
        // The year's determination (算定): each insured employee's grades and the paid months of the year before.
        const double floor = floorOf(
            {{"SELECT * FROM employee_insurance WHERE companyId=1", {}},
             {"SELECT * FROM employee_insurance_grades WHERE companyId=1", {}},
             {"SELECT employeeId,y,m,totalSupply,baseSalary,perHour,overMinimum FROM salaries WHERE companyId=1 AND "
              "y*100+m BETWEEN " +
                  std::to_string((year - 1) * 100 + 1) + " AND " + std::to_string(year * 100 + 12),
              {}}});
        ListLine<TFormInsuranceGrades>("insurance grades of the year", count, floor,
                                       [&](TFormInsuranceGrades& l) { l.SetYear(year); });
    }
}

void MonthWaits(TBenchFile& f) {
    const int year = YearOf(EditedMonth), month = MonthOf(EditedMonth);
    const std::vector<int> ids = MonthLedgerEmployees(f.Data, year, month);
    auto salaries = LoadMonthSalaries(f.Data, ids, year, month);
    const double floor = MonthFloor(f, year, month, salaries);
    ListLine<TFormSalaryListByMonth>("month wage ledger, first open, being edited", int(ids.size()), floor,
                                     [&](TFormSalaryListByMonth& l) { l.SetMonthDate(EditedMonth); });
    const double payroll = Minimum([&] { RunMonthPayroll(f.Data, year, month, false); });
    // The payroll reads what the ledger reads and writes the month's salaries.
    Line("month payroll (calculate and save)", int(ids.size()), payroll, floor + MonthWriteFloor(f, year, month));
    ListWaits(f, year, month);
}

void OneRecordWaits(TBenchFile& f) {
    const int employee = 17;
    // The twelve months of the business year 2025 of one employee.
    {
        TFloorDatabase db(f.File());
        SQLite::Statement s(db,
                            "SELECT * FROM salaries WHERE companyId=1 AND employeeId=? AND y*100+m BETWEEN ? AND ?");
        SQLite::Statement d(db, "SELECT * FROM salary_details WHERE companyId=1 AND employeeId=? AND y*100+m BETWEEN ? "
                                "AND ?");
        SQLite::Statement c(db, "SELECT * FROM salary_scores WHERE companyId=1 AND employeeId=? AND y*100+m BETWEEN ? "
                                "AND ?");
        SQLite::Statement e(db, "SELECT * FROM salary_employees WHERE companyId=1 AND employeeId=? AND y*100+m BETWEEN "
                                "? AND ?");
        const double floor = Minimum([&] {
            int64_t n = 0;
            for (SQLite::Statement* st : {&s, &d, &c, &e}) {
                st->bind(1, employee);
                st->bind(2, 202501);
                st->bind(3, 202512);
                n += ReadAll(*st);
            }
            if (n == 42) std::puts("");
        });
        auto list = Screen<TFormSalaryListByEmployee>();
        list->SetEmployeeID(employee);
        list->SetYear(2025);
        const double time = Minimum([&] {
            list->RefreshData();
            list->grab();
        });
        Line("by-employee ledger, 12 months", 1, time, floor);
    }
    // The salary editor opened on a salary being edited.
    {
        TFloorDatabase db(f.File());
        SQLite::Statement s(db, "SELECT * FROM salaries WHERE companyId=1 AND employeeId=? AND y=2026 AND m=6");
        SQLite::Statement d(db, "SELECT * FROM salary_details WHERE companyId=1 AND employeeId=? AND y=2026 AND m=6");
        SQLite::Statement c(db, "SELECT SUM(activeMinutes),SUM(work_overDay) FROM timecards WHERE companyId=1 AND "
                                "employeeId=? AND date BETWEEN '2026-05-21' AND '2026-06-20'");
        const double floor = Minimum([&] {
            int64_t n = 0;
            for (SQLite::Statement* st : {&s, &d, &c}) {
                st->bind(1, employee);
                n += ReadAll(*st);
            }
            if (n == 42) std::puts("");
        });
        const double time = Minimum([&] {
            auto salary = OpenSalary(f.Data, employee, 2026, 6);
            std::unique_ptr<TBenchEditor> editor(CreateForm<TBenchEditor>());
            editor->FormCreate();
            editor->SetSalary(salary.get());
            editor->RefreshData();
            editor->grab();
        });
        Line("salary editor, open", 1, time, floor);
    }
    // One employee's time cards of the month.
    {
        TFloorDatabase db(f.File());
        SQLite::Statement cards(db, "SELECT * FROM timecards WHERE companyId=1 AND employeeId=? AND deleted=0 AND date "
                                    "BETWEEN '2026-05-21' AND '2026-06-20'");
        SQLite::Statement details(db, "SELECT * FROM timecard_details WHERE companyId=1 AND employeeId=? AND date "
                                      "BETWEEN '2026-05-21' AND '2026-06-20' AND deleted=0");
        const double floor = Minimum([&] {
            cards.bind(1, employee);
            details.bind(1, employee);
            if (ReadAll(cards) + ReadAll(details) == 42) std::puts("");
        });
        auto list = Screen<TFormTimeCardListByEmployee>();
        list->SetEmployeeID(employee);
        list->SetYearMonth(2026, 6);
        const double time = Minimum([&] {
            list->RefreshData();
            list->grab();
        });
        Line("one employee's time cards for the month", 1, time, floor);
    }
    // Data entry opened on a day of the month being edited: the employees to choose from, the first one's card of
    // the day with its breaks, and the calendar of the period.
    {
        const TDateTime day = EncodeDate(2026, 6, 10);
        TFloorDatabase db(f.File());
        SQLite::Statement employees(db, "SELECT * FROM employees WHERE companyId=1");
        SQLite::Statement card(db, "SELECT * FROM timecards WHERE companyId=1 AND employeeId=? AND date=?");
        SQLite::Statement breaks(db, "SELECT * FROM timecard_details WHERE companyId=1 AND employeeId=? AND date=?");
        SQLite::Statement calendar(db, "SELECT * FROM calendar_items WHERE companyId=1 AND date BETWEEN "
                                       "'2026-05-21' AND '2026-06-20'");
        const double floor = Minimum([&] {
            int64_t n = ReadAll(employees) + ReadAll(calendar);
            for (SQLite::Statement* st : {&card, &breaks}) {
                st->bind(1, 1);
                st->bind(2, SqlDate(day));
                n += ReadAll(*st);
            }
            if (n == 42) std::puts("");
        });
        const double time = Minimum([&] {
            std::unique_ptr<TBenchEntry> entry(CreateForm<TBenchEntry>());
            entry->FormCreate();
            entry->SetDate(day);
            entry->RefreshData();
            entry->show();
            entry->grab();
        });
        Line("data entry, open", 1, time, floor);
    }
}

// Start-up to the first drawn window: the program's main window made, its data file opened and brought up to
// date, home shown and drawn; beside the file opened and an empty main window of the same size drawn. Runs on a
// copy of the file, before any other file is opened, as the program does.
void StartupWait(const std::string& source, const fs::path& folder, int employees) {
    fs::create_directories(folder);
    const fs::path data = folder / "startup.db", ini = folder / "startup.ini";
    fs::copy_file(source, data, fs::copy_options::overwrite_existing);
    const double floor = Minimum([&] {
        SQLite::Database db(data.string(), SQLite::OPEN_READWRITE);
        SQLite::Statement company(db, "SELECT * FROM companies");
        if (ReadAll(company) == 42) std::puts("");
        QMainWindow window;
        window.resize(1366, 768);
        window.show();
        window.grab();
    });
    const QString program = QString::fromStdString((folder / "orvane").string());
    // The page check that follows the first window is not part of the wait; each run's window closes untimed.
    std::unique_ptr<TFormMain> form;
    const auto close = [&] {
        if (form) form->WaitForDataFileCheck();
        form.reset();
    };
    const double time = Minimum(
        [&] {
            form = std::make_unique<TFormMain>(TStartupPaths{program, QString::fromStdString(ini.string()),
                                                             QString::fromStdString(data.string()),
                                                             QString::fromStdString(data.string())});
            ConnectScreens(*form, form->PanelMain());
            if (!form->FormCreate()) throw std::runtime_error("start-up failed");
            form->resize(1366, 768);
            form->show();
            QApplication::processEvents(); // home is shown once the window is up
            form->grab();
        },
        close);
    close();
    Line("start-up to the first drawn window", employees, time, floor);
    fs::remove_all(folder);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on window hints would break up the table.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && !text.contains("propagateSizeHints")) std::cerr << text.toStdString() << "\n";
    });
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
    const std::string option = argc > 1 ? argv[1] : "";
    const bool quick = option == "--quick";
    // --wide N: the start-up and the month waits of the generated N-employee file only (1000 or 3000).
    const int wideOnly = option == "--wide" && argc > 2 ? std::atoi(argv[2]) : 0;
    const fs::path work = fs::temp_directory_path() / "orvane-bench-screens";
    const auto header = [] { std::printf("%-44s %6s %13s %13s %7s\n", "wait", "empl.", "time", "floor", "ratio"); };
    // The waits of the screens on each file, with the program's pictures; the files' start-ups run before, alone,
    // as the program's window sets up its own pictures, settings and data module.
    const auto screenWaits = [&](const std::vector<std::string>& files,
                                 const std::function<void(TBenchFile&, size_t)>& waits) {
        TResourceModule resources;
        SetResourceModule(&resources);
        for (size_t i = 0; i < files.size(); ++i) {
            TBenchFile f(files[i], work);
            waits(f, i);
        }
        SetResourceModule(nullptr);
    };
    if (wideOnly > 0) {
        const std::string wide = EnsureWideFile(fs::path(ORVANE_BENCH_FILE).parent_path(), wideOnly);
        header();
        StartupWait(wide, work / "startup", wideOnly);
        screenWaits({wide}, [](TBenchFile& f, size_t) { MonthWaits(f); });
        return 0;
    }
    const std::string benchFile = ORVANE_BENCH_FILE;
    EnsureBenchFile(benchFile);
    if (option == "--one-record") {
        Runs = std::max(Runs, argc > 2 ? std::atoi(argv[2]) : Runs);
        header();
        screenWaits({benchFile}, [](TBenchFile& f, size_t) { OneRecordWaits(f); });
        return 0;
    }
    const fs::path buildFolder = fs::path(benchFile).parent_path();
    std::vector<std::string> files{benchFile};
    if (!quick)
        for (int employees : {1000, 3000})
            files.push_back(EnsureWideFile(buildFolder, employees));

    header();
    for (size_t i = 0; i < files.size(); ++i)
        StartupWait(files[i], work / "startup", i == 0 ? 300 : i == 1 ? 1000 : 3000);
    screenWaits(files, [](TBenchFile& f, size_t i) {
        MonthWaits(f);
        if (i == 0) OneRecordWaits(f);
    });
    return 0;
}
