// Salaries with their lines, scores and employee snapshots; building a score from the stored time cards.

#include <fmt/format.h>
#include <sqlite3.h>

#include <SQLiteCpp/Database.h>

#include "domain/exact.h"
#include "store/appdata.h"

namespace {

// Stored identifiers of the fixed lines.
constexpr int IdBaseSalary = 1001, IdTotalOver = 1025, IdAbsence = 1031, IdLateAndEarly = 1032, IdOverMinimum = 1033,
              IdIncomeTax = 1051, IdResidentTax = 1052, IdEmploymentInsurance = 1053, IdOverItemBase = 1100;

const char* const PaymentColumns[] = {"paymentOverInLegal",    "paymentOverDay",      "paymentOverWeek",
                                      "paymentOverMonth",      "paymentLegalHoliday", "paymentMidnight",
                                      "paymentHolidayMidnight"};
const char* const WorkColumns[WorkTimeKindCount] = {"work_normal",   "work_overInLegal",    "work_overDay",
                                                    "work_overWeek", "work_overMonth",      "work_legalHoliday",
                                                    "work_midnight", "work_holidayMidnight"};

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

struct TFixedLine {
    int id;
    TSalaryItem* line;
};

std::vector<TFixedLine> FixedLinesOf(TSalary& s) {
    std::vector<TFixedLine> lines{{IdBaseSalary, &s.BaseSalary},     {IdTotalOver, &s.TotalOver},
                                  {IdOverMinimum, &s.OverMinimum},   {IdAbsence, &s.Absence},
                                  {IdLateAndEarly, &s.LateAndEarly}, {IdIncomeTax, &s.IncomeTax},
                                  {IdResidentTax, &s.ResidentTax},   {IdEmploymentInsurance, &s.EmploymentInsurance}};
    for (int k = OverTimeKindFirst; k <= OverTimeKindLast; ++k)
        lines.push_back({IdOverItemBase + k, &s.OverItems[TOverTimeKind(k)]});
    return lines;
}

} // namespace

std::unique_ptr<TSalary> TAppData::LoadSalary(int AEmployeeID, int AYear, int AMonth) {
    TQuery q = Select("SELECT * FROM salaries WHERE companyId=? AND employeeId=? AND y=? AND m=? AND deleted=0",
                      {CompanyID(), AEmployeeID, AYear, AMonth});
    if (q.Eof()) return nullptr;
    auto salary = std::make_unique<TSalary>();
    salary->Setting = &Setting();
    std::unique_ptr<TEmployee> employee;
    if (q.AsInteger("status") > 0) employee = LoadSalaryEmployee(q.AsInteger("employeeId"), AYear, AMonth);
    if (!employee) employee = LoadEmployee(q.AsInteger("employeeId"));
    salary->ApplyEmployee(employee.get());
    ApplySalaryData(q, *salary);
    LoadSalaryDetails(*salary);
    LoadSalaryScores(*salary);
    // The yearly average is not stored: it is derived again from the calendar and the employee the salary was
    // computed with, so that a stored salary recalculates to the amounts it was saved with.
    int ay = 0, am = 0;
    AttendanceMonth(SettingOr(salary->Setting), salary->Year, salary->Month, ay, am);
    salary->Score.AvgRegularMinutes = YearlyAverageMinutes(SettingOr(salary->Setting), ay, employee->RegularMinutes);
    salary->OverMinimum.Name = SalaryCaptions().OverMinimumName;
    if (salary->Status == dsEditing) {
        salary->Calc();
    } else {
        // A confirmed salary is shown and printed as it was paid: the totals it was saved with, not a
        // recalculation under today's rules and tables.
        salary->TotalOver.Price = double(q.AsInt64("totalOver"));
        salary->TotalBase.Price = double(q.AsInt64("totalBase"));
        salary->TotalSupply.Price = double(q.AsInt64("totalSupply"));
        salary->TotalDeduction.Price = double(q.AsInt64("totalDeduction"));
        salary->TotalPayment.Price = double(q.AsInt64("totalPayment"));
        if (salary->BaseSalaryType == bstDaily) salary->BaseSalary.Name = "日給合計";
        if (salary->BaseSalaryType == bstPart) salary->BaseSalary.Name = "時給合計";
    }
    return salary;
}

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

int TAppData::LoadSalaryDetails(TSalary& s) {
    s.Supplies.clear();
    s.Deductions.clear();
    TQuery q = Select("SELECT * FROM salary_details WHERE companyId=? AND employeeId=? AND y=? AND m=? AND deleted=0"
                      "\r\n ORDER BY sortIndex,salaryItemID",
                      {CompanyID(), s.EmployeeID, s.Year, s.Month});
    std::map<int, TSalaryItem*> fixed;
    for (const TFixedLine& f : FixedLinesOf(s))
        fixed[f.id] = f.line;
    int rows = 0;
    for (; !q.Eof(); q.Next(), ++rows) {
        const int id = q.AsInteger("salaryItemId");
        const std::string memo = q.AsString("memo");
        if (id == IdIncomeTax) {
            s.IncomeTax.CalcDetail = SplitLines(memo);
        } else if (id > IdOverItemBase && id <= IdOverItemBase + OverTimeKindLast) {
            fixed[id]->Memo = memo;
        } else if (id >= IdOverItemBase && id <= 1200) {
            // other numbers of the premium range carry nothing
        } else if (fixed.count(id)) {
            fixed[id]->Memo = memo;
        } else if (id > 1000) {
            TSalaryItem* line = s.FindItem(id);
            if (line && line->IsCommission) {
                line->Price = double(q.AsInt64("price"));
                line->Memo.clear();
                line->CalcDetail = SplitLines(memo);
            }
        } else {
            auto item = std::make_unique<TSalaryItem>();
            if (!LoadSalaryItem(id, *item)) item->ID = id;
            item->Kind = TSalaryItemKind(q.AsInteger("kind"));
            item->Price = double(q.AsInt64("price"));
            item->IncludePerHour = q.AsBool("includePerHour");
            item->IsCommission = q.AsBool("isCommission");
            item->Memo = memo;
            item->Deleted = q.AsBool("deleted");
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
    return rows;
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

bool TAppData::LoadSalaryScores(TSalary& s) {
    TTimeCardTotal& t = s.Score;
    t.Clear();
    TQuery q = Select("SELECT * FROM salary_scores WHERE companyId=? AND employeeId=? AND y=? AND m=? AND deleted=0",
                      {CompanyID(), s.EmployeeID, s.Year, s.Month});
    if (q.Eof()) return false;
    t.StartDate = q.AsDateTime("startDate");
    t.EndDate = q.AsDateTime("endDate");
    ReadScoreTotals(q, t);
    t.AfterPaidHolidays = q.AsFloat("afterPaidHolidays");
    t.MaxPaidHoliday = q.AsFloat("maxPaidHoliday");
    t.MaxPaidHolidayAt = q.AsDateTime("maxPaidHolidayAt");
    t.Memo = q.AsString("memo");
    return true;
}

std::unique_ptr<TEmployee> TAppData::LoadSalaryEmployee(int AEmployeeID, int AYear, int AMonth) {
    auto e = LoadEmployee(AEmployeeID);
    TQuery q = Select("SELECT * FROM salary_employees WHERE companyId=? AND employeeId=? AND y=? AND m=? AND deleted=0",
                      {CompanyID(), AEmployeeID, AYear, AMonth});
    if (q.Eof()) return nullptr;
    e->State = TEmployeeState(q.AsInteger("state"));
    e->DepartmentID = q.AsInteger("departmentId");
    e->BaseSalaryType = TBaseSalaryType(q.AsInteger("baseSalaryType"));
    e->BaseSalary = q.AsInteger("BaseSalary");
    e->DailySalary = q.AsInteger("dailySalary");
    e->PerHour = q.AsInteger("perHour");
    e->RegularMinutes = q.AsInteger("regularMinutes");
    e->OverMinimum = q.AsInteger("overMinimum");
    e->HasSpouse = q.AsBool("hasSpouse");
    e->Dependents = q.AsInteger("dependents");
    e->ResidentTax = q.AsInteger("residentTax");
    e->ResidentTaxForAdjust = q.AsInteger("residentTaxForAdjust");
    e->EnabledEmploymentInsurance = q.AsBool("enabledEmploymentInsurance");
    e->Memo = q.AsString("memo");
    e->Deleted = q.AsBool("deleted");
    e->RegisterTime = q.AsDateTime("created_at");
    e->UpdateTime = q.AsDateTime("updated_at");
    e->UpdateKey = q.AsString("update_key");
    return e;
}

void TAppData::AttendanceMonth(const TCalcSetting& setting, int year, int month, int& ay, int& am) {
    TDateTime first = EncodeDate(year, month, 1);
    if (setting.AdjustSalaryMonth) first = IncMonth(first, -1);
    ay = YearOf(first);
    am = MonthOf(first);
}

int TAppData::YearlyAverageMinutes(const TCalcSetting& setting, int attendanceYear, int employeeMinutes) {
    // The business year's scheduled minutes: twelve pay periods from the month that opens the year.
    const int first = std::clamp(setting.BeginningOfPeriod, 1, 12);
    const int lastIndex = first + 10; // zero-based month index of the twelfth month
    const TDateTime start = setting.PeriodOfMonth(attendanceYear, first).Start;
    const TDateTime end = setting.PeriodOfMonth(attendanceYear + lastIndex / 12, lastIndex % 12 + 1).End;
    int workDays = 0, legal = 0, scheduled = 0, minutes = 0;
    GetBusinessDays(start, end, workDays, legal, scheduled, minutes);
    if (employeeMinutes > 0) minutes = employeeMinutes * workDays;
    return int(RoundDiv(minutes, 12));
}

int TAppData::BuildSalaryScore(TSalary& s) {
    const TCalcSetting& setting = SettingOr(s.Setting);
    TTimeCardTotal& t = s.Score;
    t.Clear();
    int ay = 0, am = 0;
    AttendanceMonth(setting, s.Year, s.Month, ay, am);
    const TPeriod period = setting.PeriodOfMonth(ay, am);
    t.StartDate = period.Start;
    t.EndDate = period.End;

    TQuery q = Select(
        "SELECT TOTAL(activeMinutes) AS activeMinutes,TOTAL(breakMinutes) AS breakMinutes,TOTAL(overMinutes) AS "
        "overMinutes,TOTAL(regularMinutes) AS regularMinutes,TOTAL(work_normal) AS work_normal,TOTAL(work_overInLegal) "
        "AS work_overInLegal,TOTAL(work_overDay) AS work_overDay,TOTAL(work_overWeek) AS work_overWeek,"
        "TOTAL(work_overMonth) AS work_overMonth,TOTAL(work_legalHoliday) AS work_legalHoliday,TOTAL(work_midnight) AS "
        "work_midnight,TOTAL(work_holidayMidnight) AS work_holidayMidnight,TOTAL(lateComingMinutes) AS "
        "lateComingMinutes,TOTAL(leaveEarlyMinutes) AS leaveEarlyMinutes,TOTAL(CASE WHEN businessKind=3 THEN DayRate "
        "ELSE 0 END) AS paidHolidays,TOTAL(CASE WHEN businessKind=4 THEN DayRate ELSE 0 END) AS specialHolidays,"
        "TOTAL(CASE WHEN businessKind=5 THEN DayRate ELSE 0 END) AS substituteHolidays,TOTAL(CASE WHEN businessKind=6 "
        "THEN DayRate ELSE 0 END) AS absenceDays," +
            WorkDaysColumn("3,4,5") +
            ",TOTAL(CASE WHEN businessKind IN (1,2) AND activeMinutes>0 THEN DayRate ELSE 0 END) AS holidayWorkDays"
            ",TOTAL(CASE WHEN "
            "lateComingMinutes>0 THEN DayRate ELSE 0 END) AS lateComingDays,TOTAL(CASE WHEN leaveEarlyMinutes>0 THEN "
            "DayRate ELSE 0 END) AS leaveEarlyDays\r\nFROM timecards\r\n"
            "WHERE companyId=? AND employeeId=? AND date BETWEEN ? AND ? AND deleted=0",
        {CompanyID(), s.EmployeeID, SqlDate(period.Start), SqlDate(period.End)});
    ReadScoreTotals(q, t);
    t.HolidayWorkDays = q.AsFloat("holidayWorkDays");

    // The paid holiday balance: the last grant less the paid leave taken from its date through the period's end.
    // The grant is read from the employee even when no card follows it.
    TQuery g = Select("SELECT employees.maxPaidHoliday, employees.maxPaidHolidayAt, employees.regularMinutes,\r\n"
                      "(SELECT TOTAL(DayRate) FROM timecards\r\n"
                      " WHERE timecards.companyId=employees.companyId AND timecards.employeeId=employees.id AND "
                      "timecards.businessKind=3 AND timecards.date BETWEEN employees.maxPaidHolidayAt AND ? AND "
                      "timecards.deleted=0) AS paidHolidays"
                      "\r\nFROM employees WHERE employees.companyId=? AND employees.id=?",
                      {SqlDate(period.End), CompanyID(), s.EmployeeID});
    if (!g.Eof()) {
        if (!g.IsNull("maxPaidHoliday")) t.MaxPaidHoliday = g.AsFloat("maxPaidHoliday");
        if (!g.IsNull("maxPaidHolidayAt")) t.MaxPaidHolidayAt = g.AsDateTime("maxPaidHolidayAt");
        if (!g.IsNull("paidHolidays"))
            t.AfterPaidHolidays = std::max(0.0, t.MaxPaidHoliday - g.AsFloat("paidHolidays"));
    }

    t.AvgRegularMinutes = YearlyAverageMinutes(setting, ay, g.Eof() ? 0 : g.AsInteger("regularMinutes"));
    return 1;
}

void TAppData::WriteSalaryEmployee(const TEmployee& e, int employeeID, int year, int month, double insuranceRate,
                                   TDateTime created, TDateTime updated, const std::string& key) {
    ExecSQL("REPLACE INTO salary_employees(companyId,employeeId,y,m,state,departmentId,baseSalaryType,BaseSalary,"
            "dailySalary,perHour,regularMinutes,overMinimum,hasSpouse,dependents,residentTax,residentTaxForAdjust,"
            "enabledEmploymentInsurance,employmentInsuranceRate,memo,deleted,created_at,updated_at,update_key)\r\n"
            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {CompanyID(),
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

int64_t TAppData::SaveSalary(TSalary& s) {
    const bool isNew = s.UpdateKey.empty();
    const int64_t id = std::stoll(fmt::format("{}{:04d}{:02d}", s.EmployeeID, s.Year, s.Month));
    if (isNew || s.ID <= 0) s.ID = id <= INT32_MAX ? int(id) : 0;
    MarkSaved(s, isNew);
    const TCalcSetting& setting = SettingOr(s.Setting);
    const std::optional<THistoryFields> before = StoredSalaryFields(s.EmployeeID, s.Year, s.Month);
    const std::string created = SqlDateTime(s.RegisterTime), updated = SqlDateTime(s.UpdateTime);
    const std::string lineSql = "REPLACE INTO salary_details(companyId,employeeId,y,m,salaryItemId,kind,price,"
                                "includePerHour,isCommission,sortIndex,memo,deleted,created_at,updated_at,update_key)"
                                "\r\nVALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    auto writeLine = [&](int lineID, const TSalaryItem& line) {
        ExecSQL(lineSql,
                {CompanyID(), s.EmployeeID, s.Year, s.Month, lineID, int(line.Kind), line.Price, line.IncludePerHour,
                 line.IsCommission, line.SortIndex, LineMemo(line), line.Deleted, created, updated, s.UpdateKey});
    };
    bool ok = TrySave([&] {
        RecordChange(hkSalary, s.EmployeeID, EncodeDate(s.Year, s.Month, 1), before ? &*before : nullptr,
                     SalaryFields(HistorySalaryOf(s)));
        ExecSQL("UPDATE salary_details SET deleted=1 WHERE companyId=? AND employeeId=? AND y=? AND m=?",
                {CompanyID(), s.EmployeeID, s.Year, s.Month});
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
        ExecSQL("REPLACE INTO salaries(companyId,employeeId,y,m,status,perHour,baseSalary,paymentOverInLegal,"
                "paymentOverDay,paymentOverWeek,paymentOverMonth,paymentLegalHoliday,paymentMidnight,"
                "paymentHolidayMidnight,totalOver,overMinimum,absenceDeduction,lateAndEarly,incomeTax,residentTax,"
                "employmentInsurance,employmentInsuranceRate,hasSpouse,dependents,totalBase,totalSupply,"
                "totalDeduction,totalPayment,settingId,memo,deleted,created_at,updated_at,update_key,"
                "includeHolidayToOverMinimum)\r\n"
                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                v);
        ExecSQL("UPDATE salaries SET employerInsurance=?,insuranceTyped=? WHERE companyId=? AND employeeId=? AND y=? "
                "AND m=?",
                {s.EmployerInsurance, s.InsuranceTyped, CompanyID(), s.EmployeeID, s.Year, s.Month});
        for (const TFixedLine& f : FixedLinesOf(s))
            writeLine(f.id, *f.line);
        for (const auto& item : s.Supplies)
            writeLine(item->ID, *item);
        for (const auto& item : s.Deductions)
            writeLine(item->ID, *item);

        const TTimeCardTotal& t = s.Score;
        TSqlValue deleted(s.Deleted);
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
        ExecSQL("REPLACE INTO salary_scores(companyId,employeeId,y,m,status,startDate,endDate,workDays,paidHolidays,"
                "afterPaidHolidays,maxPaidHoliday,maxPaidHolidayAt,specialHolidays,substituteHolidays,absenceDays,"
                "activeMinutes,breakMinutes,overMinutes,lateComingMinutes,leaveEarlyMinutes,lateComingDays,"
                "leaveEarlyDays,work_normal,work_overInLegal,work_overDay,work_overWeek,work_overMonth,"
                "work_legalHoliday,work_midnight,work_holidayMidnight,memo,deleted,created_at,updated_at,update_key)"
                "\r\nVALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                sv);

        TEmployee e;
        if (LoadEmployeeRecord(s.EmployeeID, e))
            WriteSalaryEmployee(e, s.EmployeeID, s.Year, s.Month, setting.EmploymentInsuranceRate, s.RegisterTime,
                                s.UpdateTime, s.UpdateKey);
    });
    return ok ? id : -1;
}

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

int TAppData::SaveSalaryEmployee(int AEmployeeID, int AYear, int AMonth) {
    TEmployee e;
    return SaveSalaryEmployee(LoadEmployeeRecord(AEmployeeID, e) ? &e : nullptr, AYear, AMonth);
}

int TAppData::GetSalaryStatus(int AEmployeeID, TDateTime ATimeCardDate) {
    int y = 0, m = 0;
    GetSalaryMonth(ATimeCardDate, y, m, &Setting());
    return GetIntValue(
        "SELECT status FROM salaries\r\nWHERE companyId=? AND employeeId=? AND y=? AND m=? AND deleted=0",
        {CompanyID(), AEmployeeID, y, m});
}

TPeriod TAppData::SalaryPeriod(const TSalary& s) const {
    if (s.Score.StartDate.DayNumber() > 0 && s.Score.EndDate >= s.Score.StartDate)
        return {s.Score.StartDate, s.Score.EndDate};
    const TCalcSetting& setting = SettingOr(s.Setting);
    int ay = 0, am = 0;
    AttendanceMonth(setting, s.Year, s.Month, ay, am);
    return setting.PeriodOfMonth(ay, am);
}

int64_t TAppData::SaveSalaryWithStatus(TSalary& s, TDataStatus APreviousStatus) {
    int64_t id = -1;
    const bool ok = TrySave([&] {
        id = SaveSalary(s);
        if (id < 0) throw std::runtime_error(FLastError);
        if (s.Deleted || s.Status != APreviousStatus) {
            const TPeriod period = SalaryPeriod(s);
            UpdateTimeCardStatus(s.EmployeeID, period.Start, period.End, s.Deleted ? dsEditing : s.Status);
        }
    });
    return ok ? id : -1;
}

bool TAppData::LastClosedSalaryMonth(int& AYear, int& AMonth) {
    TQuery q = Select("SELECT y,m FROM salaries WHERE companyId=? AND deleted=0 AND status>=? ORDER BY y DESC,m DESC "
                      "LIMIT 1",
                      {CompanyID(), int(dsStored)});
    if (q.Eof()) return false;
    AYear = q.AsInteger("y");
    AMonth = q.AsInteger("m");
    return true;
}

int64_t TAppData::ChangeStamp() {
    return sqlite3_total_changes64(Db().getHandle());
}
