// Salaries with their lines, scores and employee snapshots; building a score from the stored time cards.

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

#include <SQLiteCpp/Database.h>

#include "domain/exact.h"
#include "store/appdata.h"
#include "store/salarylines.h"

namespace {

// One column per overtime kind in kind order: ApplySalaryData reads kind k from index k-1, so the
// list must match the kinds from OverTimeKindFirst and the payment columns SaveSalary writes, in
// the same order.
const char* const PaymentColumns[] = {"paymentOverInLegal",    "paymentOverDay",      "paymentOverWeek",
                                      "paymentOverMonth",      "paymentLegalHoliday", "paymentMidnight",
                                      "paymentHolidayMidnight"};
// Indexed by work time kind, 0 to WorkTimeKindCount-1; ReadScoreTotals reads kind k from
// WorkColumns[k], and SaveSalary's score statement lists the same columns in the same order.
const char* const WorkColumns[WorkTimeKindCount] = {"work_normal",   "work_overInLegal",    "work_overDay",
                                                    "work_overWeek", "work_overMonth",      "work_legalHoliday",
                                                    "work_midnight", "work_holidayMidnight"};

// Splits on \n and drops one trailing \r per line, so "a\r\nb" and "a\nb" both give {"a","b"}. An
// empty text gives no lines, while a text ending in a newline gives an empty last line, e.g. "a\n"
// gives {"a",""}.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// The inverse used for storage: lines joined with \r\n, with none after the last.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string r;
    for (size_t i = 0; i < lines.size(); ++i)
        r += (i ? "\r\n" : "") + lines[i];
    return r;
}

// The memo stored with a line: its own note, else its calculation detail.
std::string LineMemo(const TSalaryItem& line) {
    return line.Memo.empty() ? JoinLines(line.CalcDetail) : line.Memo;
}

// Pairs a fixed line's stored item number with the salary member that holds it.
struct TFixedLine {
    int id;
    TSalaryItem* line;
};

// The pointers point into s, so the list must not outlive it. The fixed lines come first, then one
// line per overtime kind, numbered IdOverItemBase plus the kind.
std::vector<TFixedLine> FixedLinesOf(TSalary& s) {
    std::vector<TFixedLine> lines{{IdBaseSalary, &s.BaseSalary},     {IdTotalOver, &s.TotalOver},
                                  {IdOverMinimum, &s.OverMinimum},   {IdAbsence, &s.Absence},
                                  {IdLateAndEarly, &s.LateAndEarly}, {IdIncomeTax, &s.IncomeTax},
                                  {IdResidentTax, &s.ResidentTax},   {IdEmploymentInsurance, &s.EmploymentInsurance}};
    for (int k = OverTimeKindFirst; k <= OverTimeKindLast; ++k)
        lines.push_back({IdOverItemBase + k, &s.OverItems[TOverTimeKind(k)]});
    return lines;
}

// The statement that writes a row: added, or written over the stored row of the same key in place, so that the
// row keeps its place and the indexes of unchanged columns are left alone (REPLACE would delete the row and add it
// again). columns: every column of the table, separated by commas, the key's first.
std::string UpsertSql(const std::string& table, const std::string& columns, size_t keyColumns) {
    // Example: columns "a,b,c" with one key column gives INSERT INTO t(a,b,c) VALUES(?,?,?) ON
    // CONFLICT(a) DO UPDATE SET b=excluded.b,c=excluded.c. SQLite accepts ON CONFLICT only when
    // the key columns match a unique index or primary key of the table.
    std::string marks, key, set;
    size_t index = 0;
    // The bound is <= so the last column, which has no comma after it, is still taken; start then
    // passes the end and the loop stops.
    for (size_t start = 0; start <= columns.size(); ++index) {
        const size_t end = std::min(columns.find(',', start), columns.size());
        const std::string column = columns.substr(start, end - start);
        marks += index ? ",?" : "?";
        if (index < keyColumns)
            key += (index ? "," : "") + column;
        else
            set += (set.empty() ? "" : ",") + column + "=excluded." + column;
        start = end + 1;
    }
    return "INSERT INTO " + table + "(" + columns + ")\r\nVALUES(" + marks + ")\r\nON CONFLICT(" + key +
           ") DO UPDATE SET " + set;
}

// The columns every salary table ends with.
const std::string BookColumns = "memo,deleted,created_at,updated_at,update_key";

} // namespace

// The rows of salary tables that belong to the keys asked for: a condition that uses the tables' keys (one
// employee) or the month index (one month), and the key of each row.
struct TAppData::TSalaryKeyRange {
    std::string Condition; // after "WHERE "
    TSqlParams Params;

    // keys must not be empty, since front() supplies the starting values; LoadSalaries returns
    // before building a range in that case. The employee and month filters are added
    // independently, so one employee over several months and many employees in one month each
    // narrow as far as they can.
    explicit TSalaryKeyRange(int companyID, const std::vector<TSalaryKey>& keys) {
        Params.emplace_back(companyID);
        Condition = "companyId=? AND deleted=0";
        bool oneEmployee = true, oneMonth = true;
        // first and last are months as y*100+m, e.g. keys in month 11 of year 10 and month 2 of
        // year 11 give 1011 and 1102.
        int first = keys.front().Year * 100 + keys.front().Month, last = first;
        for (const TSalaryKey& k : keys) {
            oneEmployee = oneEmployee && k.EmployeeID == keys.front().EmployeeID;
            oneMonth = oneMonth && k.Year == keys.front().Year && k.Month == keys.front().Month;
            first = std::min(first, k.Year * 100 + k.Month);
            last = std::max(last, k.Year * 100 + k.Month);
        }
        if (oneEmployee) {
            Condition += " AND employeeId=?";
            Params.emplace_back(keys.front().EmployeeID);
        }
        if (oneMonth) {
            Condition += " AND y=? AND m=?";
            Params.emplace_back(keys.front().Year);
            Params.emplace_back(keys.front().Month);
        } else {
            // The years bound the search along the keys (y after employeeId); the months then pick the rows.
            Condition += " AND y BETWEEN ? AND ? AND y*100+m BETWEEN ? AND ?";
            // With those values: y between 10 and 11 and y*100+m between 1011 and 1102. The range
            // can cover months no key asked for; such rows are read but never looked up.
            Params.emplace_back(first / 100);
            Params.emplace_back(last / 100);
            Params.emplace_back(first);
            Params.emplace_back(last);
        }
    }
};

namespace {

// One integer per salary key: employee, then four digits of year, then two of month, e.g. employee
// 3, year 5, month 7 gives (30000+5)*100+7 = 3000507. Keys stay distinct only while the year is
// below 10000 and the month below 100.
int64_t KeyOf(int employeeID, int year, int month) {
    return (int64_t(employeeID) * 10000 + year) * 100 + month;
}

// The first row of each salary key in a query ordered by employee and month (employeeId, y and m its first
// three columns), with the row after its last.
std::map<int64_t, std::pair<size_t, size_t>> RowsByKey(TQuery& q) {
    // Each key maps to the index of its first row and one past its last row; LoadSalaries uses
    // only the first index, seeking the query back to it.
    std::map<int64_t, std::pair<size_t, size_t>> rows;
    size_t row = 0;
    for (q.First(); !q.Eof(); q.Next(), ++row) {
        const int64_t key =
            KeyOf(q.Field(size_t(0)).AsInteger(), q.Field(size_t(1)).AsInteger(), q.Field(size_t(2)).AsInteger());
        auto [it, added] = rows.try_emplace(key, row, row + 1);
        if (!added) it->second.second = row + 1;
    }
    return rows;
}

// A stored line of a salary as it is read, before it is applied to the salary.
struct TStoredLine {
    int ItemID = 0;
    int Kind = 0;
    int64_t Price = 0;
    bool IncludePerHour = false;
    bool IsCommission = false;
    bool Deleted = false;
    std::optional<int64_t> SortIndex; // empty when stored empty: such a line comes first, as in the data file's order
    std::string Memo;
};

// The columns a stored line is read from, after the salary's key (employeeId, y, m).
const char* const StoredLineColumns =
    "employeeId,y,m,salaryItemId,kind,price,includePerHour,isCommission,sortIndex,memo,deleted";

// Reads by position, matching StoredLineColumns: 0 to 2 are the key, 3 onward the line. Flags are
// stored as integers, and any non-zero value counts as true.
TStoredLine ReadStoredLine(const TSqlRow& r) {
    TStoredLine line;
    line.ItemID = r.AsInteger(3);
    line.Kind = r.AsInteger(4);
    line.Price = r.AsInt64(5);
    line.IncludePerHour = r.AsInt64(6) != 0;
    line.IsCommission = r.AsInt64(7) != 0;
    if (!r.IsNull(8)) line.SortIndex = r.AsInt64(8);
    line.Memo = std::string(r.AsText(9));
    line.Deleted = r.AsInt64(10) != 0;
    return line;
}

// A salary's lines in the order they are shown: by sort index, then by item number. They are sorted here, not
// by the query: sorting a month's lines of every employee in the engine takes longer than reading them.
void SortStoredLines(std::vector<TStoredLine>& lines) {
    // std::optional orders an empty value before any value, so lines without a sort index come
    // first; ties on the sort index fall back to the item number.
    std::sort(lines.begin(), lines.end(), [](const TStoredLine& a, const TStoredLine& b) {
        return std::make_pair(a.SortIndex, a.ItemID) < std::make_pair(b.SortIndex, b.ItemID);
    });
}

// Turns a salary's stored lines into its members, routing each item number by range: the income
// tax line carries its calculation detail, premium lines and other fixed lines their memo, a
// number above 1000 the figures of an existing commission line, and any other number becomes a
// supply or deduction. Both callers empty the supplies and deductions first, so a number above
// 1000 can match a supply only when an earlier line in the sorted order added it.
void ApplySalaryDetails(const std::vector<TStoredLine>& lines,
                        const std::map<int, std::unique_ptr<TSalaryItem>>& masters, TSalary& s) {
    std::map<int, TSalaryItem*> fixed;
    for (const TFixedLine& f : FixedLinesOf(s))
        fixed[f.id] = f.line;
    for (const TStoredLine& stored : lines) {
        const int id = stored.ItemID;
        const std::string& memo = stored.Memo;
        if (id == IdIncomeTax) {
            // The income tax memo holds its calculation detail, split back into the lines LineMemo
            // joined.
            s.IncomeTax.CalcDetail = SplitLines(memo);
        } else if (id > IdOverItemBase && id <= IdOverItemBase + OverTimeKindLast) {
            fixed[id]->Memo = memo;
        } else if (id >= IdOverItemBase && id <= IdOwnLineLast) {
            // other numbers of the premium range carry nothing
        } else if (fixed.count(id)) {
            fixed[id]->Memo = memo;
        } else if (id > 1000) {
            // The stored price and detail go onto a commission line already in s; a number that is
            // not found, or not a commission, is ignored.
            TSalaryItem* line = s.FindItem(id);
            if (line && line->IsCommission) {
                line->Price = double(stored.Price);
                line->Memo.clear();
                line->CalcDetail = SplitLines(memo);
            }
        } else {
            auto item = std::make_unique<TSalaryItem>();
            // A number with no master still becomes a line, carrying only its ID and the stored
            // fields.
            if (const auto master = masters.find(id); master != masters.end())
                item->Assign(*master->second);
            else
                item->ID = id;
            item->Kind = TSalaryItemKind(stored.Kind);
            item->Price = double(stored.Price);
            item->IncludePerHour = stored.IncludePerHour;
            item->IsCommission = stored.IsCommission;
            item->Memo = memo;
            item->Deleted = stored.Deleted;
            // Only supplies and deductions are kept; a line of any other kind is dropped. A
            // commission supply is followed by its companion, which starts at price 0.
            if (item->Kind == sikSupply) {
                std::unique_ptr<TSalaryItem> companion;
                if (item->IsCommission) {
                    companion = item->CreateCommissionOver();
                    companion->Price = 0;
                }
                s.Supplies.push_back(std::move(item));
                if (companion) s.Supplies.push_back(std::move(companion));
            } else if (item->Kind == sikDeduction) {
                s.Deductions.push_back(std::move(item));
            }
        }
    }
}

} // namespace

// Returns null when no salary row exists for the key, since LoadSalaries leaves that slot empty.
std::unique_ptr<TSalary> TAppData::LoadSalary(int AEmployeeID, int AYear, int AMonth) {
    return std::move(LoadSalaries({{AEmployeeID, AYear, AMonth}}).front());
}

// Returns one slot per key, in key order, and a key without a stored salary keeps a null slot.
// Each table is read once for the whole key range and indexed by salary key; every salary is then
// assembled by seeking to its rows.
std::vector<std::unique_ptr<TSalary>> TAppData::LoadSalaries(const std::vector<TSalaryKey>& keys, bool calculateEditing,
                                                             const TEmployeeList* knownEmployees) {
    std::vector<std::unique_ptr<TSalary>> salaries(keys.size());
    if (keys.empty()) return salaries;
    // Read as one snapshot: a month is never half before and half after another's save.
    InTransaction([&] {
        const TSalaryKeyRange range(CompanyID(), keys);
        // employeeId, y and m are selected first so RowsByKey can read the key by position; the *
        // repeats them for reads by name.
        TQuery sq = Select("SELECT employeeId,y,m,* FROM salaries WHERE " + range.Condition, range.Params);
        const auto salaryRows = RowsByKey(sq);
        // The employee as the salary was confirmed with, and the stored score of a salary that is not scored again
        // from the cards: rows of confirmed salaries only (a salary being edited uses neither).
        const auto ofConfirmed = [](const char* table) {
            return fmt::format(" AND EXISTS (SELECT 1 FROM salaries s WHERE s.companyId={0}.companyId AND "
                               "s.employeeId={0}.employeeId AND s.y={0}.y AND s.m={0}.m AND s.deleted=0 AND "
                               "s.status>0)",
                               table);
        };
        TQuery eq = Select("SELECT employeeId,y,m,* FROM salary_employees WHERE " + range.Condition +
                               ofConfirmed("salary_employees"),
                           range.Params);
        const auto snapshotRows = RowsByKey(eq);
        std::unordered_map<int64_t, std::vector<TStoredLine>> detailRows;
        // Lines are grouped by key as they are read, and each salary's group is sorted in memory
        // afterwards.
        EachRow(std::string("SELECT ") + StoredLineColumns + " FROM salary_details WHERE " + range.Condition,
                range.Params, [&](const TSqlRow& r) {
                    detailRows[KeyOf(r.AsInteger(0), r.AsInteger(1), r.AsInteger(2))].push_back(ReadStoredLine(r));
                });
        for (auto& [key, lines] : detailRows)
            SortStoredLines(lines);
        // With calculateEditing, the scores of salaries being edited are read too, since Calc
        // below needs them; otherwise only confirmed salaries' scores are read.
        TQuery cq = Select("SELECT employeeId,y,m,* FROM salary_scores WHERE " + range.Condition +
                               (calculateEditing ? std::string() : ofConfirmed("salary_scores")),
                           range.Params);
        const auto scoreRows = RowsByKey(cq);

        // Only employees with a stored salary are read, reusing knownEmployees where given.
        std::vector<int> ids;
        for (const TSalaryKey& k : keys)
            if (salaryRows.count(KeyOf(k.EmployeeID, k.Year, k.Month))) ids.push_back(k.EmployeeID);
        const TEmployeesOfIDs employees = EmployeesOfIDs(ids, true, knownEmployees);
        const auto masters = LoadSalaryItemMasters();
        TBusinessYears years;

        for (size_t i = 0; i < keys.size(); ++i) {
            const int64_t key = KeyOf(keys[i].EmployeeID, keys[i].Year, keys[i].Month);
            const auto found = salaryRows.find(key);
            if (found == salaryRows.end()) continue;
            // Seeks back to the salary's first row, so the reads by name below see this salary.
            sq.Seek(found->second.first);
            auto salary = std::make_unique<TSalary>();
            salary->Setting = &Setting();
            const int employeeID = sq.AsInteger("employeeId");
            // A confirmed salary is calculated with the employee as it was then (when that was kept).
            TEmployee employee;
            // The employee is a copy, so laying the snapshot over it changes this salary's
            // employee only, not the shared one in employees.
            if (const auto e = employees.ByID.find(employeeID); e != employees.ByID.end()) employee = *e->second;
            // The snapshot is used only for a confirmed salary (status above 0); an editing salary
            // is computed with the employee as stored now.
            if (const auto snap = snapshotRows.find(key); sq.AsInteger("status") > 0 && snap != snapshotRows.end()) {
                eq.Seek(snap->second.first);
                ApplySalaryEmployeeData(eq, employee);
            }
            salary->ApplyEmployee(&employee);
            ApplySalaryData(sq, *salary);
            // Emptied before the stored lines are applied, which the commission lookups in
            // ApplySalaryDetails rely on.
            salary->Supplies.clear();
            salary->Deductions.clear();
            if (const auto d = detailRows.find(key); d != detailRows.end())
                ApplySalaryDetails(d->second, masters, *salary);
            // A salary with no stored score keeps a cleared score.
            salary->Score.Clear();
            if (const auto c = scoreRows.find(key); c != scoreRows.end()) {
                cq.Seek(c->second.first);
                ApplySalaryScores(cq, *salary);
            }
            // The yearly average is not stored: it is derived again from the calendar and the employee the salary
            // was computed with, so that a stored salary recalculates to the amounts it was saved with.
            int ay = 0, am = 0;
            // With AdjustSalaryMonth the attendance month is the one before, so pay month 1 counts
            // under the previous year; the cache in years is shared by every salary of this call.
            AttendanceMonth(SettingOr(salary->Setting), salary->Year, salary->Month, ay, am);
            salary->Score.AvgRegularMinutes =
                YearlyAverageMinutes(SettingOr(salary->Setting), ay, employee.RegularMinutes, &years);
            salary->OverMinimum.Name = SalaryCaptions().OverMinimumName;
            if (salary->Status == dsEditing) {
                // An editing salary is recalculated only when asked; otherwise it keeps the stored
                // amounts ApplySalaryData set.
                if (calculateEditing) salary->Calc();
            } else {
                // A confirmed salary is shown and printed as it was paid: the totals it was saved with, not a
                // recalculation under today's rules and tables.
                salary->TotalOver.Price = double(sq.AsInt64("totalOver"));
                salary->TotalBase.Price = double(sq.AsInt64("totalBase"));
                salary->TotalSupply.Price = double(sq.AsInt64("totalSupply"));
                salary->TotalDeduction.Price = double(sq.AsInt64("totalDeduction"));
                salary->TotalPayment.Price = double(sq.AsInt64("totalPayment"));
                // The base line's caption changes for daily and hourly base types; other types
                // keep the caption they had.
                if (salary->BaseSalaryType == bstDaily) salary->BaseSalary.Name = "日給合計";
                if (salary->BaseSalaryType == bstPart) salary->BaseSalary.Name = "時給合計";
            }
            salaries[i] = std::move(salary);
        }
    });
    return salaries;
}

// Reads a salaries row into s, including the fixed lines' prices; a row with a NULL employeeId
// leaves s unchanged. Amounts are stored as integers and held as doubles.
void TAppData::ApplySalaryData(const TQuery& q, TSalary& s) {
    if (q.IsNull("employeeId")) return;
    s.EmployeeID = q.AsInteger("employeeId");
    s.Year = q.AsInteger("y");
    s.Month = q.AsInteger("m");
    s.Status = TDataStatus(q.AsInteger("status"));
    s.PerHour = q.AsInteger("perHour");
    s.BaseSalary.Price = double(q.AsInt64("baseSalary"));
    for (int k = OverTimeKindFirst; k <= OverTimeKindLast; ++k)
        s.OverItems[TOverTimeKind(k)].Price = double(q.AsInt64(PaymentColumns[k - 1]));
    s.OverMinimum.Price = double(q.AsInt64("overMinimum"));
    s.Absence.Price = double(q.AsInt64("absenceDeduction"));
    s.LateAndEarly.Price = double(q.AsInt64("lateAndEarly"));
    s.IncomeTax.Price = double(q.AsInt64("incomeTax"));
    s.ResidentTax.Price = double(q.AsInt64("residentTax"));
    s.EmploymentInsurance.Price = double(q.AsInt64("employmentInsurance"));
    s.EmploymentInsuranceRate = q.AsFloat("employmentInsuranceRate");
    s.HasSpouse = q.AsBool("hasSpouse");
    s.Dependents = q.AsInteger("dependents");
    s.Memo = q.AsString("memo");
    s.Deleted = q.AsBool("deleted");
    s.RegisterTime = q.AsDateTime("created_at");
    s.UpdateTime = q.AsDateTime("updated_at");
    s.UpdateKey = q.AsString("update_key");
    s.IncludeHolidayToOverMinimum = q.AsBool("includeHolidayToOverMinimum");
    s.EmployerInsurance = q.AsFloat("employerInsurance");
    s.InsuranceTyped = q.AsInteger("insuranceTyped");
}

// Rebuilds the supplies, deductions and fixed-line memos of s from its stored lines alone, and
// returns the number of stored lines read, not the number of items made.
int TAppData::LoadSalaryDetails(TSalary& s) {
    s.Supplies.clear();
    s.Deductions.clear();
    std::vector<TStoredLine> lines;
    EachRow(std::string("SELECT ") + StoredLineColumns +
                " FROM salary_details WHERE companyId=? AND employeeId=? AND y=? AND m=? AND deleted=0",
            {CompanyID(), s.EmployeeID, s.Year, s.Month},
            [&](const TSqlRow& r) { lines.push_back(ReadStoredLine(r)); });
    SortStoredLines(lines);
    ApplySalaryDetails(lines, LoadSalaryItemMasters(), s);
    return int(lines.size());
}

// The day counts and minute totals of a score, from a stored score row or from the totals of the cards (both
// name their columns alike).
static void ReadScoreTotals(const TQuery& q, TTimeCardTotal& t) {
    t.WorkDays = q.AsFloat("workDays");
    t.PaidHolidays = q.AsFloat("paidHolidays");
    t.SpecialHolidays = q.AsFloat("specialHolidays");
    t.SubstituteHolidays = q.AsFloat("substituteHolidays");
    t.AbsenceDays = q.AsFloat("absenceDays");
    t.LateComingDays = q.AsFloat("lateComingDays");
    t.LeaveEarlyDays = q.AsFloat("leaveEarlyDays");
    t.ActiveMinutes = q.AsInteger("activeMinutes");
    t.BreakMinutes = q.AsInteger("breakMinutes");
    t.OverMinutes = q.AsInteger("overMinutes");
    t.LateComingMinutes = q.AsInteger("lateComingMinutes");
    t.LeaveEarlyMinutes = q.AsInteger("leaveEarlyMinutes");
    for (int k = 0; k < WorkTimeKindCount; ++k)
        t.SetWorkMinutes(k, q.AsInteger(WorkColumns[k]));
}

// Replaces the score of s with its stored row; on false the score stays cleared.
bool TAppData::LoadSalaryScores(TSalary& s) {
    s.Score.Clear();
    TQuery q = Select("SELECT * FROM salary_scores WHERE companyId=? AND employeeId=? AND y=? AND m=? AND deleted=0",
                      {CompanyID(), s.EmployeeID, s.Year, s.Month});
    if (q.Eof()) return false;
    ApplySalaryScores(q, s);
    return true;
}

// Reads a salary_scores row into the score; AvgRegularMinutes and HolidayWorkDays are not set
// here, so callers fill them.
void TAppData::ApplySalaryScores(const TQuery& q, TSalary& s) {
    TTimeCardTotal& t = s.Score;
    t.StartDate = q.AsDateTime("startDate");
    t.EndDate = q.AsDateTime("endDate");
    ReadScoreTotals(q, t);
    t.AfterPaidHolidays = q.AsFloat("afterPaidHolidays");
    t.MaxPaidHoliday = q.AsFloat("maxPaidHoliday");
    t.MaxPaidHolidayAt = q.AsDateTime("maxPaidHolidayAt");
    t.Memo = q.AsString("memo");
}

// Returns null when no snapshot is stored for that month, even if the employee exists; otherwise
// the current employee with the snapshot's fields laid over it.
std::unique_ptr<TEmployee> TAppData::LoadSalaryEmployee(int AEmployeeID, int AYear, int AMonth) {
    auto e = LoadEmployee(AEmployeeID);
    TQuery q = Select("SELECT * FROM salary_employees WHERE companyId=? AND employeeId=? AND y=? AND m=? AND deleted=0",
                      {CompanyID(), AEmployeeID, AYear, AMonth});
    if (q.Eof()) return nullptr;
    ApplySalaryEmployeeData(q, *e);
    return e;
}

// Lays the snapshot's fields over e; name, code, dates and other fields the snapshot lacks keep
// e's current values. The base salary column is read as "BaseSalary", the spelling
// WriteSalaryEmployee writes.
void TAppData::ApplySalaryEmployeeData(const TQuery& q, TEmployee& e) {
    e.State = TEmployeeState(q.AsInteger("state"));
    e.DepartmentID = q.AsInteger("departmentId");
    e.BaseSalaryType = TBaseSalaryType(q.AsInteger("baseSalaryType"));
    e.BaseSalary = q.AsInteger("BaseSalary");
    e.DailySalary = q.AsInteger("dailySalary");
    e.PerHour = q.AsInteger("perHour");
    e.RegularMinutes = q.AsInteger("regularMinutes");
    e.OverMinimum = q.AsInteger("overMinimum");
    e.HasSpouse = q.AsBool("hasSpouse");
    e.Dependents = q.AsInteger("dependents");
    e.ResidentTax = q.AsInteger("residentTax");
    e.ResidentTaxForAdjust = q.AsInteger("residentTaxForAdjust");
    e.EnabledEmploymentInsurance = q.AsBool("enabledEmploymentInsurance");
    e.Memo = q.AsString("memo");
    e.Deleted = q.AsBool("deleted");
    e.RegisterTime = q.AsDateTime("created_at");
    e.UpdateTime = q.AsDateTime("updated_at");
    e.UpdateKey = q.AsString("update_key");
}

// The attendance month of a pay month: the same month, or the previous one with AdjustSalaryMonth,
// e.g. pay month 1 of year 11 gives month 12 of year 10.
void TAppData::AttendanceMonth(const TCalcSetting& setting, int year, int month, int& ay, int& am) {
    TDateTime first = EncodeDate(year, month, 1);
    if (setting.AdjustSalaryMonth) first = IncMonth(first, -1);
    ay = YearOf(first);
    am = MonthOf(first);
}

// A month's share of the business year's scheduled minutes. Year totals are cached in years per
// setting and attendance year, so a batch builds each calendar only once.
int TAppData::YearlyAverageMinutes(const TCalcSetting& setting, int attendanceYear, int employeeMinutes,
                                   TBusinessYears* years) {
    // The business year's scheduled minutes: twelve pay periods from the month that opens the year.
    std::pair<int, int> days; // working days, their scheduled minutes
    const auto key = std::make_pair(&setting, attendanceYear);
    if (years && years->count(key)) {
        days = years->at(key);
    } else {
        const int first = std::clamp(setting.BeginningOfPeriod, 1, 12);
        // With first 4, lastIndex is 14, so the year ends with month 3 of the next year (14/12 =
        // 1, 14%12+1 = 3); with first 1 it is 11, month 12 of the same year.
        const int lastIndex = first + 10; // zero-based month index of the twelfth month
        const TDateTime start = setting.PeriodOfMonth(attendanceYear, first).Start;
        const TDateTime end = setting.PeriodOfMonth(attendanceYear + lastIndex / 12, lastIndex % 12 + 1).End;
        int workDays = 0, legal = 0, scheduled = 0, minutes = 0;
        GetBusinessDays(start, end, workDays, legal, scheduled, minutes);
        days = {workDays, minutes};
        if (years) (*years)[key] = days;
    }
    // When set, the employee's own daily minutes times the year's working days replace the
    // calendar's minutes, e.g. 480 minutes over 240 days gives 115200, and 115200/12 = 9600 a
    // month.
    const int minutes = employeeMinutes > 0 ? employeeMinutes * days.first : days.second;
    return int(RoundDiv(minutes, 12));
}

// Always returns 1.
int TAppData::BuildSalaryScore(TSalary& s) {
    BuildSalaryScores({&s});
    return 1;
}

// Builds the scores of several salaries from the stored cards, all within one transaction.
// Salaries are grouped by pay period; each group reads its card totals in one grouped query and
// the paid holiday grants in another, and each salary then seeks to its employee's row in both.
void TAppData::BuildSalaryScores(const std::vector<TSalary*>& salaries) {
    // The salaries of one pay period share a grouped query over its cards.
    std::map<std::pair<int, int>, std::vector<TSalary*>> byPeriod;
    for (TSalary* s : salaries) {
        const TPeriod period = SalaryPeriodOfMonth(*s);
        byPeriod[{period.Start.DayNumber(), period.End.DayNumber()}].push_back(s);
    }
    TBusinessYears years;
    InTransaction([&] {
        for (const auto& [days, group] : byPeriod) {
            const TDateTime start = TDateTime::FromDays(days.first), end = TDateTime::FromDays(days.second);
            std::set<int> ids;
            for (const TSalary* s : group)
                ids.insert(s->EmployeeID);
            // With one employee the last parameter is its ID; otherwise it is the company again,
            // for the subquery that limits the cards to the company's employees.
            const bool one = ids.size() == 1;
            TSqlParams params{CompanyID(), SqlDate(start), SqlDate(end)};
            params.emplace_back(one ? *ids.begin() : CompanyID());
            // paidHolidays, specialHolidays, substituteHolidays and absenceDays sum DayRate over
            // business kinds 3 to 6 in turn. workDays adds kind 0, kinds 1 and 2 with worked
            // minutes, and kinds 3 to 5 with a DayRate below 1, e.g. a half paid holiday with
            // DayRate 0.5 adds 0.5 to both paidHolidays and workDays.
            TQuery q = Select(
                "SELECT employeeId,COALESCE(SUM(activeMinutes),0) AS activeMinutes,"
                "COALESCE(SUM(breakMinutes),0) AS breakMinutes,COALESCE(SUM(overMinutes),0) AS overMinutes,"
                "COALESCE(SUM(work_normal),0) AS work_normal,COALESCE(SUM(work_overInLegal),0) AS work_overInLegal,"
                "COALESCE(SUM(work_overDay),0) AS work_overDay,COALESCE(SUM(work_overWeek),0) AS work_overWeek,"
                "COALESCE(SUM(work_overMonth),0) AS work_overMonth,"
                "COALESCE(SUM(work_legalHoliday),0) AS work_legalHoliday,"
                "COALESCE(SUM(work_midnight),0) AS work_midnight,"
                "COALESCE(SUM(work_holidayMidnight),0) AS work_holidayMidnight,"
                "COALESCE(SUM(lateComingMinutes),0) AS lateComingMinutes,"
                "COALESCE(SUM(leaveEarlyMinutes),0) AS leaveEarlyMinutes,"
                "COALESCE(SUM(CASE WHEN businessKind=3 THEN DayRate ELSE 0 END),0) AS paidHolidays,"
                "COALESCE(SUM(CASE WHEN businessKind=4 THEN DayRate ELSE 0 END),0) AS specialHolidays,"
                "COALESCE(SUM(CASE WHEN businessKind=5 THEN DayRate ELSE 0 END),0) AS substituteHolidays,"
                "COALESCE(SUM(CASE WHEN businessKind=6 THEN DayRate ELSE 0 END),0) AS absenceDays,"
                "COALESCE(SUM(CASE WHEN businessKind=0 OR (businessKind IN (1,2) AND activeMinutes>0) THEN DayRate "
                "ELSE 0 END),0) + COALESCE(SUM(CASE WHEN businessKind IN (3,4,5) AND DayRate<1 THEN DayRate ELSE 0 "
                "END),0) AS workDays,"
                "COALESCE(SUM(CASE WHEN businessKind IN (1,2) AND activeMinutes>0 THEN DayRate ELSE 0 END),0) AS "
                "holidayWorkDays,"
                "COALESCE(SUM(CASE WHEN lateComingMinutes>0 THEN DayRate ELSE 0 END),0) AS lateComingDays,"
                "COALESCE(SUM(CASE WHEN leaveEarlyMinutes>0 THEN DayRate ELSE 0 END),0) AS leaveEarlyDays\r\n"
                "FROM timecards\r\n"
                // Read along the cards' key, one employee's days after another, so the groups need no sorting.
                "WHERE companyId=? AND date BETWEEN ? AND ? AND deleted=0" +
                    std::string(one ? " AND employeeId=?"
                                    : " AND employeeId IN (SELECT id FROM employees WHERE companyId=?)") +
                    "\r\nGROUP BY employeeId",
                params);
            // The row index of each employee's group, for the Seek below.
            std::map<int, size_t> cardRows;
            size_t row = 0;
            for (; !q.Eof(); q.Next(), ++row)
                cardRows[q.Field(size_t(0)).AsInteger()] = row;

            // The paid holiday balance: the last grant less the paid leave taken from its date through the
            // period's end. The grant is read from the employee even when no card follows it.
            TSqlParams gp{SqlDate(end), CompanyID()};
            if (one) gp.emplace_back(*ids.begin());
            // One row per employee; the subquery counts paid holidays (kind 3) from the grant date
            // through the period's end, so leave taken after the grant but before the period's
            // start counts too.
            TQuery g = Select("SELECT employees.id, employees.maxPaidHoliday, employees.maxPaidHolidayAt, "
                              "employees.regularMinutes,\r\n"
                              "(SELECT COALESCE(SUM(DayRate),0) FROM timecards\r\n"
                              " WHERE timecards.companyId=employees.companyId AND timecards.employeeId=employees.id "
                              "AND timecards.businessKind=3 AND timecards.date BETWEEN employees.maxPaidHolidayAt AND "
                              "? AND timecards.deleted=0) AS paidHolidays"
                              "\r\nFROM employees WHERE employees.companyId=?" +
                                  std::string(one ? " AND employees.id=?" : ""),
                              gp);
            std::map<int, size_t> employeeRows;
            row = 0;
            for (; !g.Eof(); g.Next(), ++row)
                employeeRows[g.Field(size_t(0)).AsInteger()] = row;

            for (TSalary* s : group) {
                const TCalcSetting& setting = SettingOr(s->Setting);
                TTimeCardTotal& t = s->Score;
                t.Clear();
                t.StartDate = start;
                t.EndDate = end;
                const auto c = cardRows.find(s->EmployeeID);
                q.Seek(c == cardRows.end() ? q.RecordCount() : c->second); // past the end: every total 0
                ReadScoreTotals(q, t);
                t.HolidayWorkDays = q.AsFloat("holidayWorkDays");
                const auto e = employeeRows.find(s->EmployeeID);
                g.Seek(e == employeeRows.end() ? g.RecordCount() : e->second);
                if (!g.Eof()) {
                    if (!g.IsNull("maxPaidHoliday")) t.MaxPaidHoliday = g.AsFloat("maxPaidHoliday");
                    if (!g.IsNull("maxPaidHolidayAt")) t.MaxPaidHolidayAt = g.AsDateTime("maxPaidHolidayAt");
                    // e.g. a grant of 10 with 3.5 days taken leaves 6.5; taking more than was
                    // granted gives 0, not a negative balance.
                    if (!g.IsNull("paidHolidays"))
                        t.AfterPaidHolidays = std::max(0.0, t.MaxPaidHoliday - g.AsFloat("paidHolidays"));
                }
                int ay = 0, am = 0;
                AttendanceMonth(setting, s->Year, s->Month, ay, am);
                // An employee with no row here passes 0, which makes YearlyAverageMinutes use the
                // calendar's own scheduled minutes.
                t.AvgRegularMinutes =
                    YearlyAverageMinutes(setting, ay, g.Eof() ? 0 : g.AsInteger("regularMinutes"), &years);
            }
        }
    });
}

// The calendar period of the salary's attendance month, whatever the stored score says.
TPeriod TAppData::SalaryPeriodOfMonth(const TSalary& s) {
    const TCalcSetting& setting = SettingOr(s.Setting);
    int ay = 0, am = 0;
    AttendanceMonth(setting, s.Year, s.Month, ay, am);
    return setting.PeriodOfMonth(ay, am);
}

// Writes the employee snapshot of one salary month; the statement is built once, with the first
// four columns as the key. employeeID is passed apart from e, so the snapshot is keyed by the
// salary's employee.
void TAppData::WriteSalaryEmployee(const TEmployee& e, int employeeID, int year, int month, double insuranceRate,
                                   TDateTime created, TDateTime updated, const std::string& key) {
    static const std::string sql =
        UpsertSql("salary_employees",
                  "companyId,employeeId,y,m,state,departmentId,baseSalaryType,BaseSalary,dailySalary,perHour,"
                  "regularMinutes,overMinimum,hasSpouse,dependents,residentTax,residentTaxForAdjust,"
                  "enabledEmploymentInsurance,employmentInsuranceRate," +
                      BookColumns,
                  4);
    // The values follow the column list above one for one; a new column needs its value at the
    // same place.
    ExecSQL(sql, {CompanyID(),
                  employeeID,
                  year,
                  month,
                  int(e.State),
                  e.DepartmentID,
                  int(e.BaseSalaryType),
                  e.BaseSalary,
                  e.DailySalary,
                  e.PerHour,
                  e.RegularMinutes,
                  e.OverMinimum,
                  e.HasSpouse,
                  e.Dependents,
                  e.ResidentTax,
                  e.ResidentTaxForAdjust,
                  e.EnabledEmploymentInsurance,
                  insuranceRate,
                  e.Memo,
                  e.Deleted,
                  SqlDateTime(created),
                  SqlDateTime(updated),
                  key});
}

// Writes the salary, its lines, its score and the employee snapshot inside one TrySave, recording
// the change against the fields stored before. Returns the salary's number, or -1 when the save
// fails.
int64_t TAppData::SaveSalary(TSalary& s) {
    const bool isNew = s.UpdateKey.empty();
    // The number is the employee, a four-digit year and a two-digit month, e.g. employee 12, year
    // 5, month 3 gives 12000503. s.ID takes it only when it fits an int; otherwise s.ID becomes 0
    // while the 64-bit value is still returned.
    const int64_t id = std::stoll(fmt::format("{}{:04d}{:02d}", s.EmployeeID, s.Year, s.Month));
    if (isNew || s.ID <= 0) s.ID = id <= INT32_MAX ? int(id) : 0;
    MarkSaved(s, isNew);
    const TCalcSetting& setting = SettingOr(s.Setting);
    // Read before anything is written, so the history gets the stored state rather than the one
    // this save produces.
    const std::optional<THistoryFields> before = StoredSalaryFields(s.EmployeeID, s.Year, s.Month);
    const std::string created = SqlDateTime(s.RegisterTime), updated = SqlDateTime(s.UpdateTime);
    static const std::string lineSql = UpsertSql(
        "salary_details",
        "companyId,employeeId,y,m,salaryItemId,kind,price,includePerHour,isCommission,sortIndex," + BookColumns, 5);
    // Every line number written in this save, for the statement that marks the rest deleted.
    std::vector<int> written;
    auto writeLine = [&](int lineID, const TSalaryItem& line) {
        ExecSQL(lineSql,
                {CompanyID(), s.EmployeeID, s.Year, s.Month, lineID, int(line.Kind), line.Price, line.IncludePerHour,
                 line.IsCommission, line.SortIndex, LineMemo(line), line.Deleted, created, updated, s.UpdateKey});
        written.push_back(lineID);
    };
    bool ok = TrySave([&] {
        RecordChange(hkSalary, s.EmployeeID, EncodeDate(s.Year, s.Month, 1), before ? &*before : nullptr,
                     SalaryFields(HistorySalaryOf(s)));
        // The parameters must follow the salaries column list below in order: key, status, hourly
        // rate and base, the overtime kinds in PaymentColumns order, then the other amounts and
        // the bookkeeping.
        TSqlParams v{CompanyID(), s.EmployeeID, s.Year, s.Month, int(s.Status), s.PerHour, s.BaseSalary.Price};
        for (int k = OverTimeKindFirst; k <= OverTimeKindLast; ++k)
            v.emplace_back(s.OverItems[TOverTimeKind(k)].Price);
        for (TSqlValue x : TSqlParams{s.TotalOver.Price,
                                      s.OverMinimum.Price,
                                      s.Absence.Price,
                                      s.LateAndEarly.Price,
                                      s.IncomeTax.Price,
                                      s.ResidentTax.Price,
                                      s.EmploymentInsurance.Price,
                                      s.EmploymentInsuranceRate,
                                      s.HasSpouse,
                                      s.Dependents,
                                      s.TotalBase.Price,
                                      s.TotalSupply.Price,
                                      s.TotalDeduction.Price,
                                      s.TotalPayment.Price,
                                      setting.ID,
                                      s.Memo,
                                      s.Deleted,
                                      created,
                                      updated,
                                      s.UpdateKey,
                                      s.IncludeHolidayToOverMinimum})
            v.push_back(std::move(x));
        v.emplace_back(s.EmployerInsurance);
        v.emplace_back(s.InsuranceTyped);
        static const std::string salarySql = UpsertSql(
            "salaries",
            "companyId,employeeId,y,m,status,perHour,baseSalary,paymentOverInLegal,paymentOverDay,paymentOverWeek,"
            "paymentOverMonth,paymentLegalHoliday,paymentMidnight,paymentHolidayMidnight,totalOver,overMinimum,"
            "absenceDeduction,lateAndEarly,incomeTax,residentTax,employmentInsurance,employmentInsuranceRate,hasSpouse,"
            "dependents,totalBase,totalSupply,totalDeduction,totalPayment,settingId,memo,deleted,created_at,updated_at,"
            "update_key,includeHolidayToOverMinimum,employerInsurance,insuranceTyped",
            4);
        ExecSQL(salarySql, v);
        // Fixed lines are written even at price 0, so every salary has its fixed lines stored and
        // written is never empty.
        for (const TFixedLine& f : FixedLinesOf(s))
            writeLine(f.id, *f.line);
        for (const auto& item : s.Supplies)
            writeLine(item->ID, *item);
        for (const auto& item : s.Deductions)
            writeLine(item->ID, *item);
        // The stored lines the salary no longer has are kept, marked deleted.
        std::string others = "UPDATE salary_details SET deleted=1 WHERE companyId=? AND employeeId=? AND y=? AND m=? "
                             "AND deleted=0 AND salaryItemId NOT IN (";
        // keep holds the four key values plus one value per written line, e.g. 14 written lines
        // give 18 parameters.
        TSqlParams keep(4 + written.size());
        keep[0] = CompanyID();
        keep[1] = s.EmployeeID;
        keep[2] = s.Year;
        keep[3] = s.Month;
        for (size_t i = 0; i < written.size(); ++i) {
            others += i ? ",?" : "?";
            keep[4 + i] = written[i];
        }
        ExecSQL(others + ")", keep); // never empty: the salary's own lines are always written

        const TTimeCardTotal& t = s.Score;
        TSqlValue deleted(s.Deleted);
        // The values follow the score column list in order, with the work minutes in WorkColumns
        // order.
        TSqlParams sv{CompanyID(),
                      s.EmployeeID,
                      s.Year,
                      s.Month,
                      int(s.Status),
                      SqlDate(t.StartDate),
                      SqlDate(t.EndDate),
                      t.WorkDays,
                      t.PaidHolidays,
                      t.AfterPaidHolidays,
                      t.MaxPaidHoliday,
                      SqlDate(t.MaxPaidHolidayAt),
                      t.SpecialHolidays,
                      t.SubstituteHolidays,
                      t.AbsenceDays,
                      t.ActiveMinutes,
                      t.BreakMinutes,
                      t.OverMinutes,
                      t.LateComingMinutes,
                      t.LeaveEarlyMinutes,
                      t.LateComingDays,
                      t.LeaveEarlyDays};
        for (int k = 0; k < WorkTimeKindCount; ++k)
            sv.emplace_back(t.GetWorkMinutes(k));
        for (TSqlValue x : TSqlParams{t.Memo, deleted, created, updated, s.UpdateKey})
            sv.push_back(std::move(x));
        static const std::string scoreSql = UpsertSql(
            "salary_scores",
            "companyId,employeeId,y,m,status,startDate,endDate,workDays,paidHolidays,afterPaidHolidays,maxPaidHoliday,"
            "maxPaidHolidayAt,specialHolidays,substituteHolidays,absenceDays,activeMinutes,breakMinutes,overMinutes,"
            "lateComingMinutes,leaveEarlyMinutes,lateComingDays,leaveEarlyDays,work_normal,work_overInLegal,"
            "work_overDay,work_overWeek,work_overMonth,work_legalHoliday,work_midnight,work_holidayMidnight," +
                BookColumns,
            4);
        ExecSQL(scoreSql, sv);

        // The snapshot is taken from the employee as stored now; with no employee row nothing is
        // written and the save still goes on.
        TEmployee e;
        if (LoadEmployeeRecord(s.EmployeeID, e))
            WriteSalaryEmployee(e, s.EmployeeID, s.Year, s.Month, setting.EmploymentInsuranceRate, s.RegisterTime,
                                s.UpdateTime, s.UpdateKey);
    });
    return ok ? id : -1;
}

// Writes the snapshot from a given employee, keyed by its own ID; returns 1 on success, -1 on
// failure and -2 for a null employee. The stamps come from the employee and the key from
// FUpdateKey.
int TAppData::SaveSalaryEmployee(const TEmployee* AEmployee, int AYear, int AMonth) {
    if (!AEmployee) return -2;
    int rows = 0;
    bool ok = TrySave([&] {
        WriteSalaryEmployee(*AEmployee, AEmployee->ID, AYear, AMonth, Setting().EmploymentInsuranceRate,
                            AEmployee->RegisterTime, AEmployee->UpdateTime, FUpdateKey);
        rows = 1;
    });
    return ok ? rows : -1;
}

// A missing employee reaches the overload as null and so returns -2.
int TAppData::SaveSalaryEmployee(int AEmployeeID, int AYear, int AMonth) {
    TEmployee e;
    return SaveSalaryEmployee(LoadEmployeeRecord(AEmployeeID, e) ? &e : nullptr, AYear, AMonth);
}

// Finds the salary month that holds the card date through GetSalaryMonth, then reads that salary's
// stored status.
int TAppData::GetSalaryStatus(int AEmployeeID, TDateTime ATimeCardDate) {
    int y = 0, m = 0;
    GetSalaryMonth(ATimeCardDate, y, m, &Setting());
    return GetIntValue(
        "SELECT status FROM salaries\r\nWHERE companyId=? AND employeeId=? AND y=? AND m=? AND deleted=0",
        {CompanyID(), AEmployeeID, y, m});
}

// The stored score's dates when they form a range (a start after day 0 and an end not before it),
// else the calendar period of the attendance month.
TPeriod TAppData::SalaryPeriod(const TSalary& s) const {
    if (s.Score.StartDate.DayNumber() > 0 && s.Score.EndDate >= s.Score.StartDate)
        return {s.Score.StartDate, s.Score.EndDate};
    const TCalcSetting& setting = SettingOr(s.Setting);
    int ay = 0, am = 0;
    AttendanceMonth(setting, s.Year, s.Month, ay, am);
    return setting.PeriodOfMonth(ay, am);
}

// Saves the salary and, when it is deleted or its status differs from APreviousStatus, sets the
// status of the cards in its period within the same TrySave. Deleting the salary puts its cards
// back to editing.
int64_t TAppData::SaveSalaryWithStatus(TSalary& s, TDataStatus APreviousStatus) {
    int64_t id = -1;
    const bool ok = TrySave([&] {
        id = SaveSalary(s);
        // SaveSalary reports failure by returning -1 rather than throwing, so it is thrown here
        // with FLastError to make the outer TrySave fail and skip the card update.
        if (id < 0) throw std::runtime_error(FLastError);
        if (s.Deleted || s.Status != APreviousStatus) {
            const TPeriod period = SalaryPeriod(s);
            UpdateTimeCardStatus(s.EmployeeID, period.Start, period.End, s.Deleted ? dsEditing : s.Status);
        }
    });
    return ok ? id : -1;
}

// The latest month, by year then month, with a salary at status dsStored or above; false when
// there is none.
bool TAppData::LastClosedSalaryMonth(int& AYear, int& AMonth) {
    TQuery q = Select("SELECT y,m FROM salaries WHERE companyId=? AND deleted=0 AND status>=? ORDER BY y DESC,m DESC "
                      "LIMIT 1",
                      {CompanyID(), int(dsStored)});
    if (q.Eof()) return false;
    AYear = q.AsInteger("y");
    AMonth = q.AsInteger("m");
    return true;
}

// SQLite's count of rows inserted, updated or deleted on this connection since it opened;
// comparing two readings tells whether anything was written in between.
int64_t TAppData::ChangeStamp() {
    return sqlite3_total_changes64(Db().getHandle());
}
