// orvane-crashtest: kills a writer that saves time cards (with their later recalculations) and salaries at random
// moments, and after each kill opens the data file as the program does and checks it.
//   orvane-crashtest [--kills N] [--seed N] [--keep]       the kills and the checks; prints the figures
//   orvane-crashtest --writer FILE LOG RUN SEED            the writer (started by the above)
//
// After each kill: the file opens through the program's own checks (playing back a save cut off by the kill),
// PRAGMA integrity_check says ok, every commit the writer logged is in the file (the log line is written only
// after the commit returned), no card or salary is half-written (its rows all come from one save), and the
// stored running totals of every card equal a fresh recalculation from the cards before it.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "demogen.h"
#include "store/appdata.h"
#include "store/appdatasql.h"

namespace fs = std::filesystem;

namespace {

// The demo file's last day, and the salary month whose cards and salaries the writer changes.
const TDateTime Until = EncodeDate(2026, 3, 31);
const int SalaryYear = 2026, SalaryMonth = 3;
const int Employees = 4;

std::string SeqMemo(long long seq) {
    return "seq:" + std::to_string(seq);
}

long long MemoSeq(const std::string& memo) {
    return memo.rfind("seq:", 0) == 0 ? std::stoll(memo.substr(4)) : -1;
}

bool Open(TAppData& data, TCalcSetting& setting, const std::string& file) {
    data.SetFileName(file);
    if (!data.Connect()) return false;
    data.LoadCompany(data.Company());
    data.LoadCalcSetting(setting);
    data.SetCalcSetting(&setting);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The writer

class TWriter {
public:
    TWriter(TAppData& data, TCalcSetting& setting, int log, uint32_t seed)
        : FData(data), FSetting(setting), FLog(log), FRng(seed) {
        FData.LoadEmployees(FEmployees);
        FPeriod = FSetting.PeriodOfMonth(SalaryYear, SalaryMonth);
    }

    void Run(long long firstSeq) {
        for (long long seq = firstSeq;; ++seq) {
            const TEmployee& e = *FEmployees[FRng() % FEmployees.size()];
            if (seq % 5 == 4)
                SaveSalary(e, seq);
            else
                SaveCard(e, seq);
        }
    }

private:
    TAppData& FData;
    TCalcSetting& FSetting;
    int FLog;
    std::mt19937 FRng;
    TEmployeeList FEmployees;
    TPeriod FPeriod;

    int Between(int low, int high) { return low + int(FRng() % uint32_t(high - low + 1)); }

    void Log(const std::string& line) {
        const std::string text = line + "\n";
        if (::write(FLog, text.data(), text.size()) != ssize_t(text.size())) std::exit(4);
    }

    TTimeCard NewCard(int employeeID, TDateTime day) {
        TTimeCard card(employeeID, day);
        card.Setting = &FSetting;
        TCalendarItem item;
        if (FData.LoadCalendarItem(day, item)) card.ApplyCalendar(item);
        FData.LoadTimeCardTotals(card);
        FData.LoadBusinessKinds(day, card.MonthBusinessKinds, 3);
        return card;
    }

    // A card of the month changed as a clerk would: new times and breaks, now and then removed; the later cards
    // of its week and period are recalculated in the same transaction.
    void SaveCard(const TEmployee& e, long long seq) {
        const TDateTime day = FPeriod.Start.AddDays(Between(0, FPeriod.End.DayNumber() - FPeriod.Start.DayNumber()));
        TTimeCard card(e.ID, day);
        card.Setting = &FSetting;
        if (!FData.LoadTimeCard(e.ID, day, card)) card = NewCard(e.ID, day);
        const int start = Between(6 * 60, 10 * 60), end = start + Between(4 * 60, 14 * 60);
        card.WorkTime = TTimeRange(trkWork, day.AddMinutes(start), day.AddMinutes(end));
        card.Breaks.clear();
        for (int b = Between(0, 3), at = start + 120; b > 0 && at + 60 < end; --b, at += 150)
            card.Breaks.emplace_back(trkBreak, day.AddMinutes(at), day.AddMinutes(at + Between(10, 60)));
        card.Memo = SeqMemo(seq);
        for (TTimeRange& b : card.Breaks)
            b.Memo = card.Memo;
        card.Deleted = Between(0, 9) == 0;
        card.Calc();
        if (FData.SaveTimeCardWithRelatives(card) < 0) {
            std::cerr << "save failed: " << FData.LastError() << "\n";
            std::exit(5);
        }
        Log(fmt::format("C {} {} {}", e.ID, day.DayNumber(), seq));
    }

    void SaveSalary(const TEmployee& e, long long seq) {
        std::unique_ptr<TSalary> salary = FData.LoadSalary(e.ID, SalaryYear, SalaryMonth);
        if (!salary) {
            salary = std::make_unique<TSalary>(e.ID, SalaryYear, SalaryMonth);
            salary->Setting = &FSetting;
            salary->IncludeHolidayToOverMinimum = FSetting.IncludeHolidayToOverMinimum;
            salary->ApplyEmployee(&e);
        }
        FData.BuildSalaryScore(*salary);
        salary->ApplyScore();
        salary->Calc();
        salary->Memo = SeqMemo(seq);
        salary->Score.Memo = salary->Memo;
        salary->Status = dsEditing;
        if (FData.SaveSalary(*salary) < 0) {
            std::cerr << "save failed: " << FData.LastError() << "\n";
            std::exit(5);
        }
        Log(fmt::format("S {} {} {} {}", e.ID, SalaryYear, SalaryMonth, seq));
    }
};

int RunWriter(const std::string& file, const std::string& log, long long run, uint32_t seed) {
    prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the test
    TAppData data;
    TCalcSetting setting;
    if (!Open(data, setting, file)) {
        std::cerr << "writer cannot open the file: " << data.LastError() << "\n";
        return 3;
    }
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return 3;
    TWriter(data, setting, fd, seed).Run(run * 1000000);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The checks after a kill

struct TFigures {
    int Kills = 0;
    int KillsInSave = 0; // the kill left a hot journal: it fell inside a transaction
    long long Commits = 0;
    int Damaged = 0;
    int Lost = 0;
    int HalfWritten = 0;
    int WrongTotals = 0;
};

// The last logged sequence number of each card ("C emp day") and salary ("S emp y m"); a torn last line is left.
std::map<std::string, long long> ReadLog(const std::string& log, long long& lines) {
    std::map<std::string, long long> last;
    std::ifstream in(log);
    std::string line;
    lines = 0;
    while (std::getline(in, line)) {
        if (in.eof()) break; // no line end: cut off by the kill
        const size_t cut = line.rfind(' ');
        last[line.substr(0, cut)] = std::stoll(line.substr(cut + 1));
        ++lines;
    }
    return last;
}

std::vector<std::string> Problems(TAppData& data, const std::map<std::string, long long>& logged, TFigures& f) {
    std::vector<std::string> problems;
    auto problem = [&](int& counter, const std::string& text) {
        ++counter;
        problems.push_back(text);
    };
    const std::string integrity = Sql(data).GetStringValue("PRAGMA integrity_check");
    if (integrity != "ok") problem(f.Damaged, "integrity_check: " + integrity);

    // Every logged commit is there (or a later save of the same record).
    for (const auto& [key, seq] : logged) {
        std::istringstream k(key);
        char kind = 0;
        int a = 0, b = 0, c = 0;
        k >> kind >> a >> b >> c;
        const std::string memo =
            kind == 'C'
                ? Sql(data).GetStringValue("SELECT memo FROM timecards WHERE companyId=? AND employeeId=? AND date=?",
                                      {data.CompanyID(), a, SqlDate(TDateTime::FromDays(b))})
                : Sql(data).GetStringValue("SELECT memo FROM salaries WHERE companyId=? AND employeeId=? AND y=? "
                                      "AND m=?",
                                      {data.CompanyID(), a, b, c});
        if (MemoSeq(memo) < seq) problem(f.Lost, key + ": logged " + std::to_string(seq) + ", stored " + memo);
    }

    // A card's breaks and a salary's score come from the same save as the record itself.
    TQuery cards =
        Sql(data).Select("SELECT c.employeeId, c.date, c.breakMinutes, TOTAL(d.minutes) AS detailMinutes, "
                    "TOTAL(d.memo<>c.memo) AS foreign_rows FROM timecards c LEFT JOIN timecard_details d ON "
                    "d.companyId=c.companyId AND d.employeeId=c.employeeId AND d.date=c.date AND d.deleted=0 "
                    "WHERE c.companyId=? AND c.deleted=0 AND c.memo LIKE 'seq:%' GROUP BY c.employeeId, c.date",
                    {data.CompanyID()});
    for (; !cards.Eof(); cards.Next())
        if (cards.AsInteger("foreign_rows") > 0 || cards.AsInteger("breakMinutes") != cards.AsInteger("detailMinutes"))
            problem(f.HalfWritten, "card " + cards.AsString("employeeId") + " " + cards.AsString("date") +
                                       " has breaks of another save");
    TQuery salaries = Sql(data).Select(
        "SELECT s.employeeId, s.memo, s.updated_at, sc.memo AS scoreMemo, "
        "(SELECT COUNT(*) FROM salary_details d WHERE d.companyId=s.companyId AND d.employeeId=s.employeeId AND "
        "d.y=s.y AND d.m=s.m AND d.deleted=0 AND d.updated_at<>s.updated_at) AS foreign_rows "
        "FROM salaries s LEFT JOIN salary_scores sc ON sc.companyId=s.companyId AND sc.employeeId=s.employeeId AND "
        "sc.y=s.y AND sc.m=s.m WHERE s.companyId=? AND s.memo LIKE 'seq:%'",
        {data.CompanyID()});
    for (; !salaries.Eof(); salaries.Next())
        if (salaries.AsString("scoreMemo") != salaries.AsString("memo") || salaries.AsInteger("foreign_rows") > 0)
            problem(f.HalfWritten, "salary of " + salaries.AsString("employeeId") + " is half-written");

    // Stored running totals against a fresh recalculation from the stored cards before each.
    TEmployeeList employees;
    data.LoadEmployees(employees);
    const TPeriod period = data.Setting().PeriodOfMonth(SalaryYear, SalaryMonth);
    for (const auto& e : employees) {
        TTimeCardList fresh;
        data.LoadTimeCards(e->ID, period.Start.AddDays(-7), period.End, fresh);
        for (const auto& card : fresh) {
            TQuery stored = Sql(data).Select("SELECT * FROM timecards WHERE companyId=? AND employeeId=? AND date=?",
                                        {data.CompanyID(), e->ID, SqlDate(card->Date)});
            bool same = stored.AsInteger("week_minutes") == card->WeekMinutes &&
                        stored.AsInteger("monthOverMinutes") == card->MonthOverMinutes;
            static const char* const work[] = {"work_normal",   "work_overInLegal",    "work_overDay",
                                               "work_overWeek", "work_overMonth",      "work_legalHoliday",
                                               "work_midnight", "work_holidayMidnight"};
            for (int k = 0; k < WorkTimeKindCount; ++k)
                same = same && stored.AsInteger(work[k]) == card->GetWorkDetail(k);
            if (!same)
                problem(f.WrongTotals, "card " + std::to_string(e->ID) + " " + SqlDate(card->Date) +
                                           ": stored totals differ from a fresh recalculation");
        }
    }
    return problems;
}

std::string MakeBaseFile(const fs::path& folder, uint32_t seed) {
    TDemoOptions o;
    o.FileName = (folder / "crash.sqlite3").string();
    o.Seed = seed;
    o.Employees = Employees;
    o.Months = 2;
    o.Until = Until;
    WriteDemoData(o);
    return o.FileName;
}

pid_t StartWriter(const std::string& self, const std::string& file, const std::string& log, int run, uint32_t seed) {
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string r = std::to_string(run), s = std::to_string(seed);
        execl(self.c_str(), self.c_str(), "--writer", file.c_str(), log.c_str(), r.c_str(), s.c_str(), nullptr);
        _exit(127);
    }
    return pid;
}

int RunKills(const std::string& self, int kills, uint32_t seed, bool keep) {
    std::string pattern = (fs::temp_directory_path() / "orvane-crashtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    const fs::path folder = pattern;
    const std::string file = MakeBaseFile(folder, seed), log = (folder / "commits.log").string();
    std::mt19937 rng(seed);
    TFigures f;
    std::vector<std::string> problems;
    const auto began = std::chrono::steady_clock::now();
    for (int run = 1; run <= kills && problems.empty(); ++run) {
        const pid_t pid = StartWriter(self, file, log, run, rng());
        // Most kills fall among the saves; some during the start, the opening and a playback of the last kill.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 250000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) {
            problems.push_back("the writer ended by itself (status " + std::to_string(status) + ")");
            break;
        }
        ++f.Kills;
        std::error_code ec;
        if (fs::exists(file + "-journal", ec) && fs::file_size(file + "-journal", ec) > 0) ++f.KillsInSave;
        TAppData data;
        TCalcSetting setting;
        if (!Open(data, setting, file)) {
            ++f.Damaged;
            problems.push_back("the file does not open: " + data.LastError());
            break;
        }
        problems = Problems(data, ReadLog(log, f.Commits), f);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "kills:                 " << f.Kills << "\n"
              << "kills inside a save:   " << f.KillsInSave << "\n"
              << "commits logged:        " << f.Commits << "\n"
              << "damaged files:         " << f.Damaged << "\n"
              << "lost commits:          " << f.Lost << "\n"
              << "half-written records:  " << f.HalfWritten << "\n"
              << "wrong running totals:  " << f.WrongTotals << "\n"
              << "seconds:               " << seconds << "\n";
    for (size_t i = 0; i < problems.size() && i < 20; ++i)
        std::cout << "  " << problems[i] << "\n";
    const bool sound = problems.empty() && f.Kills == kills && f.Commits > 0;
    if (keep || !sound)
        std::cout << "files kept in " << folder.string() << "\n";
    else
        fs::remove_all(folder);
    return sound ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 6 && std::strcmp(argv[1], "--writer") == 0)
            return RunWriter(argv[2], argv[3], std::stoll(argv[4]), uint32_t(std::stoul(argv[5])));
        int kills = 1000;
        uint32_t seed = 1;
        bool keep = false;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--kills" && i + 1 < argc)
                kills = std::stoi(argv[++i]);
            else if (arg == "--seed" && i + 1 < argc)
                seed = uint32_t(std::stoul(argv[++i]));
            else if (arg == "--keep")
                keep = true;
            else
                throw std::invalid_argument("usage: orvane-crashtest [--kills N] [--seed N] [--keep]");
        }
        return RunKills(fs::canonical("/proc/self/exe").string(), kills, seed, keep);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
}
