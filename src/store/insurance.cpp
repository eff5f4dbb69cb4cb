// Social insurance: the employee's birth date, insured flags and grade history, the rule set's insurer and
// rates, and the premiums put into a salary.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "domain/salaryinsurance.h"
#include "store/appdata.h"
#include "store/salarylines.h"

namespace {

// A TDateTime whose day number is zero or less is stored as empty text rather than as a date.
std::string StoredDate(TDateTime day) {
    return day.DayNumber() > 0 ? SqlDate(day) : std::string();
}

} // namespace

// The batch completion of employees, run with this employee as the whole batch.
void TAppData::LoadEmployeeInsurance(TEmployee& e) {
    CompleteEmployees({&e}, false, true);
}

// The same extra condition only and the same params go to both queries below, so only may name
// just the columns both tables have, and params begin with the company id. Rows of employees not
// in byID are skipped.
void TAppData::CompleteEmployeeInsurance(const std::map<int, TEmployee*>& byID, const std::string& only,
                                         const TSqlParams& params) {
    // Without a row: insured unless paid by the hour, no birth date, no grades.
    std::map<int, TEmployeeInsurance> insurance;
    for (const auto& [id, e] : byID) {
        TEmployeeInsurance& in = insurance[id];
        in.HealthInsured = in.PensionInsured = e->BaseSalaryType != bstPart;
    }
    std::set<int> seen;
    for (TQuery q = Select("SELECT employeeId, birthDate, healthInsured, pensionInsured FROM employee_insurance "
                           "WHERE companyId=? AND deleted=0" +
                               only,
                           params);
         !q.Eof(); q.Next()) {
        const int id = q.Field(size_t(0)).AsInteger();
        const auto in = insurance.find(id);
        // Of several live rows for one employee only the first read is used; with no ORDER BY,
        // which row that is is not fixed.
        if (in == insurance.end() || !seen.insert(id).second) continue;
        in->second.BirthDate = get_datetime(q.Field(size_t(1)).AsString());
        in->second.HealthInsured = q.Field(size_t(2)).AsInt64() != 0;
        in->second.PensionInsured = q.Field(size_t(3)).AsInt64() != 0;
    }
    for (TQuery g = Select("SELECT employeeId, fromMonth, health, pension, reason FROM employee_insurance_grades "
                           "WHERE companyId=? AND deleted=0" +
                               only + " ORDER BY employeeId, fromMonth",
                           params);
         !g.Eof(); g.Next()) {
        const auto in = insurance.find(g.Field(size_t(0)).AsInteger());
        if (in == insurance.end()) continue;
        in->second.Grades.push_back({g.Field(size_t(1)).AsInteger(), g.Field(size_t(2)).AsInteger(),
                                     g.Field(size_t(3)).AsInteger(), TGradeReason(g.Field(size_t(4)).AsInteger())});
    }
    // Every id got an entry in the first loop, so each employee's Insurance is replaced whole with
    // it.
    for (const auto& [id, e] : byID)
        e->Insurance = std::move(insurance[id]);
}

// The insurance row is written with deleted=0 whatever the employee's state. All stored grades are
// then marked deleted and those in the list written back live; without the UPDATE first, a grade
// dropped from the list would stay live and load again.
void TAppData::WriteEmployeeInsurance(const TEmployee& e) {
    const std::string created = SqlDateTime(e.RegisterTime), updated = SqlDateTime(e.UpdateTime);
    const TEmployeeInsurance& in = e.Insurance;
    ExecSQL("REPLACE INTO employee_insurance(companyId,employeeId,birthDate,healthInsured,pensionInsured,memo,"
            "deleted,created_at,updated_at,update_key)\r\nVALUES(?,?,?,?,?,?,?,?,?,?)",
            {CompanyID(), e.ID, StoredDate(in.BirthDate), in.HealthInsured, in.PensionInsured, "", 0, created, updated,
             e.UpdateKey});
    ExecSQL("UPDATE employee_insurance_grades SET deleted=1 WHERE companyId=? AND employeeId=?", {CompanyID(), e.ID});
    for (const TInsuranceGrade& g : in.Grades)
        ExecSQL("REPLACE INTO employee_insurance_grades(companyId,employeeId,fromMonth,health,pension,reason,memo,"
                "deleted,created_at,updated_at,update_key)\r\nVALUES(?,?,?,?,?,?,?,?,?,?,?)",
                {CompanyID(), e.ID, g.FromMonth, g.Health, g.Pension, int(g.Reason), GradeReasonText(g.Reason), 0,
                 created, updated, e.UpdateKey});
}

// Without a setting row the defaults of TSocialInsuranceSetting stay; rates load in fromMonth
// order and replace s.SocialInsurance whole.
void TAppData::LoadInsuranceSetting(TCalcSetting& s) {
    TSocialInsuranceSetting in;
    TQuery q =
        Select("SELECT * FROM setting_insurance WHERE companyId=? AND settingId=? AND deleted=0", {CompanyID(), s.ID});
    if (!q.Eof()) {
        in.Insurer = TInsurerKind(q.AsInteger("insurer"));
        in.Prefecture = q.AsInteger("prefecture");
        in.Collection = TPremiumCollection(q.AsInteger("collection"));
    }
    for (TQuery r = Select("SELECT * FROM setting_insurance_rates WHERE companyId=? AND settingId=? AND deleted=0 "
                           "ORDER BY fromMonth",
                           {CompanyID(), s.ID});
         !r.Eof(); r.Next())
        in.Rates.push_back({r.AsInteger("fromMonth"), r.AsFloat("healthRate"), r.AsFloat("careRate"),
                            r.AsFloat("levyRate"), r.AsFloat("pensionRate")});
    s.SocialInsurance = std::move(in);
}

// Unlike the employee rows, these carry s.Deleted, and memo holds the prefecture's name. Rates
// follow the grades' pattern: all marked deleted, then the current list written back.
void TAppData::WriteInsuranceSetting(const TCalcSetting& s) {
    const std::string created = SqlDateTime(s.RegisterTime), updated = SqlDateTime(s.UpdateTime);
    const TSocialInsuranceSetting& in = s.SocialInsurance;
    ExecSQL("REPLACE INTO setting_insurance(companyId,settingId,insurer,prefecture,collection,memo,deleted,"
            "created_at,updated_at,update_key)\r\nVALUES(?,?,?,?,?,?,?,?,?,?)",
            {CompanyID(), s.ID, int(in.Insurer), in.Prefecture, int(in.Collection), PrefectureName(in.Prefecture),
             s.Deleted, created, updated, s.UpdateKey});
    ExecSQL("UPDATE setting_insurance_rates SET deleted=1 WHERE companyId=? AND settingId=?", {CompanyID(), s.ID});
    for (const TInsuranceRates& r : in.Rates)
        ExecSQL("REPLACE INTO setting_insurance_rates(companyId,settingId,fromMonth,healthRate,careRate,levyRate,"
                "pensionRate,memo,deleted,created_at,updated_at,update_key)\r\nVALUES(?,?,?,?,?,?,?,?,?,?,?,?)",
                {CompanyID(), s.ID, r.FromMonth, r.Health, r.Care, r.Levy, r.Pension, "", s.Deleted, created, updated,
                 s.UpdateKey});
    // Premium items are added only once an insurer is usable: a society insurer needs at least one
    // rate row, any other insurer a prefecture above 0. E.g. ikSociety with no rates adds nothing.
    const bool chosen = in.Insurer == ikSociety ? !in.Rates.empty() : in.Prefecture > 0;
    if (chosen) AddMissingPremiumItems();
}

// For each premium line name, adds a taxed deduction item of price 0 only when no live deduction
// item of that name exists, so repeated calls make no duplicates. The times and key written are
// read from the item after MarkSaved.
void TAppData::AddMissingPremiumItems() {
    for (const std::string& name : PremiumLineNames()) {
        if (GetRecordCount("salary_items", "companyId=? AND deleted=0 AND kind=? AND name=?",
                           {CompanyID(), int(sikDeduction), name}) > 0)
            continue;
        TSalaryItem item(name, sikDeduction, 0);
        item.ID = GetNewSalaryItemID();
        item.IsTaxation = true;
        MarkSaved(item, true);
        ExecSQL("REPLACE INTO salary_items(companyId,id,kind,name,price,includePerHour,isTaxation,isCommission,"
                "commissionOverName,sortIndex,memo,deleted,created_at,updated_at,update_key)\r\n"
                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {CompanyID(), item.ID, int(item.Kind), item.Name, 0.0, false, true, false, "", item.SortIndex,
                 item.Memo, false, SqlDateTime(item.RegisterTime), SqlDateTime(item.UpdateTime), item.UpdateKey});
    }
}

// One slot per premium line name, in PremiumLineNames order; a slot stays null when no live
// deduction item has the name, and of several the lowest id is taken.
std::array<std::unique_ptr<TSalaryItem>, PremiumLineCount> TAppData::LoadPremiumItems() {
    std::array<std::unique_ptr<TSalaryItem>, PremiumLineCount> items;
    for (int k = 0; k < PremiumLineCount; ++k) {
        TQuery q = Select("SELECT * FROM salary_items WHERE companyId=? AND deleted=0 AND kind=? AND name=? "
                          "ORDER BY id LIMIT 1",
                          {CompanyID(), int(sikDeduction), PremiumLineNames()[size_t(k)]});
        if (q.Eof()) continue;
        items[size_t(k)] = std::make_unique<TSalaryItem>();
        ApplySalaryItemData(q, *items[size_t(k)]);
    }
    return items;
}

TSocialInsurancePremiums TAppData::ApplySalaryInsurance(TSalary& salary) {
    // The batch path with one salary; the result holds exactly one element, so front() always has
    // one.
    return ApplySalaryInsurances({&salary}).front();
}

// The result lines up index for index with salaries. Employees and premium items are loaded once
// for the batch. A salary whose employee is not found is left unchanged and keeps a default
// premiums entry.
std::vector<TSocialInsurancePremiums> TAppData::ApplySalaryInsurances(const std::vector<TSalary*>& salaries,
                                                                      const TEmployeeList* knownEmployees) {
    std::vector<TSocialInsurancePremiums> premiums(salaries.size());
    if (salaries.empty()) return premiums;
    std::vector<int> ids;
    for (const TSalary* s : salaries)
        ids.push_back(s->EmployeeID);
    const TEmployeesOfIDs employees = EmployeesOfIDs(ids, false, knownEmployees);
    const auto items = LoadPremiumItems();
    for (size_t i = 0; i < salaries.size(); ++i) {
        TSalary& salary = *salaries[i];
        const auto found = employees.ByID.find(salary.EmployeeID);
        if (found == employees.ByID.end()) continue;
        const TEmployee& employee = *found->second;
        // Each salary uses its own setting and that setting's period of its month, so salaries of
        // one month under different settings can get different periods.
        const TCalcSetting& setting = SettingOr(salary.Setting);
        const TPeriod period = setting.PeriodOfMonth(salary.Year, salary.Month);
        premiums[i] = CalcSocialInsurance(setting.SocialInsurance, employee.Insurance, employee.EnterDate,
                                          employee.LeaveDate, salary.Year, salary.Month, period.Start, period.End);
        ApplySocialInsurance(salary, premiums[i], {items[0].get(), items[1].get(), items[2].get(), items[3].get()});
    }
    return premiums;
}

// The query below writes the supply kind as the literal d.kind=0, not a parameter; this check
// stops the build if sikSupply takes another value.
static_assert(sikSupply == 0, "the partial index of the supply lines names this kind");

// One entry per live salary whose y*100+m lies in the range, e.g. 202404 to 202406 takes April to
// June 2024, ordered by employee, year and month. Salary type and daily rate come from the month's
// salary_employees row when present, else from the employee as now stored. Item ids IdOwnLineFirst
// to IdOwnLineLast stay out of the allowances.
std::vector<TPaidMonth> TAppData::LoadPaidMonths(int firstYearMonth, int lastYearMonth) {
    std::vector<TPaidMonth> months;
    TQuery q = Select(
        "SELECT s.employeeId, s.y, s.m, s.totalSupply, s.baseSalary, s.perHour, s.overMinimum,\r\n"
        "sc.startDate, sc.endDate, sc.workDays, sc.paidHolidays, sc.absenceDays,\r\n"
        "COALESCE(se.baseSalaryType, e.baseSalaryType) AS salaryType, COALESCE(se.dailySalary, e.dailySalary) AS "
        "daily,\r\n"
        // The fixed allowances: the item lines of supply other than commission (not the salary's own lines of
        // premiums and the like).
        // The kind is written into the text, as the partial index of the supply lines names it.
        "(SELECT COALESCE(SUM(d.price), 0) FROM salary_details d WHERE d.companyId=s.companyId AND "
        "d.employeeId=s.employeeId AND d.y=s.y AND d.m=s.m AND d.kind=0 AND d.isCommission=0 AND d.deleted=0 AND "
        "d.salaryItemId NOT BETWEEN ? AND ?) AS allowances\r\n"
        "FROM salaries s\r\n"
        "LEFT JOIN salary_scores sc ON (sc.companyId=s.companyId AND sc.employeeId=s.employeeId AND sc.y=s.y AND "
        "sc.m=s.m AND sc.deleted=0)\r\n"
        "LEFT JOIN salary_employees se ON (se.companyId=s.companyId AND se.employeeId=s.employeeId AND se.y=s.y AND "
        "se.m=s.m AND se.deleted=0)\r\n"
        "LEFT JOIN employees e ON (e.companyId=s.companyId AND e.id=s.employeeId)\r\n"
        "WHERE s.companyId=? AND s.deleted=0 AND s.y*100+s.m BETWEEN ? AND ?\r\n"
        "ORDER BY s.employeeId, s.y, s.m",
        {IdOwnLineFirst, IdOwnLineLast, CompanyID(), firstYearMonth, lastYearMonth});
    for (; !q.Eof(); q.Next()) {
        TPaidMonth m;
        m.EmployeeID = q.AsInteger("employeeId");
        m.YearMonth = YearMonth(q.AsInteger("y"), q.AsInteger("m"));
        m.Pay = q.AsInt64("totalSupply");
        const TBaseSalaryType type = TBaseSalaryType(q.AsInteger("salaryType"));
        const TDateTime start = q.AsDateTime("startDate"), end = q.AsDateTime("endDate");
        if (type == bstBase) {
            // The period's days counted inclusively, e.g. 1 to 30 April gives 30; no start date,
            // or an end before the start, gives 0.
            const int days = start.DayNumber() > 0 && end >= start ? end.DayNumber() - start.DayNumber() + 1 : 0;
            // A half day of absence leaves the day paid for in part.
            m.BaseDays = std::max(0, days - int(std::floor(q.AsFloat("absenceDays") + 1e-9)));
            m.FixedPay = q.AsInt64("baseSalary") + q.AsInt64("overMinimum");
        } else {
            // Days worked plus paid holidays, rounded up, e.g. 18.5 + 1 gives 20; the 1e-9 keeps
            // 20.0000000001 from becoming 21.
            m.BaseDays = int(std::ceil(q.AsFloat("workDays") + q.AsFloat("paidHolidays") - 1e-9));
            m.FixedPay = type == bstDaily ? q.AsInt64("daily") : q.AsInt64("perHour");
        }
        // A change of a fixed allowance (role, housing, commuting) is a change of fixed pay as a raise is.
        m.FixedPay += std::llround(q.AsFloat("allowances"));
        months.push_back(m);
    }
    return months;
}

// All grades go through one TrySave; an employee that cannot be loaded throws. The result is -1
// when TrySave reports failure, else the number of grades written, so two grades of one employee
// count twice.
int TAppData::SaveInsuranceGrades(const std::vector<std::pair<int, TInsuranceGrade>>& grades) {
    int saved = 0;
    const bool ok = TrySave([&] {
        for (const auto& [employeeID, grade] : grades) {
            TEmployee e;
            if (!LoadEmployeeRecord(employeeID, e)) throw std::runtime_error("従業員が見つかりません");
            LoadEmployeeInsurance(e);
            e.Insurance.SetGrade(grade);
            MarkSaved(e, false);
            WriteEmployeeInsurance(e);
            ++saved;
        }
    });
    return ok ? saved : -1;
}

// Only enrolled, health-insured employees with at least one paid month in the range are tried, the
// short-time test using the current Setting() for all of them; each candidate comes back with the
// employee's name.
std::vector<std::pair<std::string, TRevisionCandidate>> TAppData::LoadRevisionCandidates(int firstYearMonth,
                                                                                         int lastYearMonth) {
    std::map<int, std::vector<TPaidMonth>> byEmployee;
    for (const TPaidMonth& m : LoadPaidMonths(firstYearMonth, lastYearMonth))
        byEmployee[m.EmployeeID].push_back(m);
    std::vector<std::pair<std::string, TRevisionCandidate>> found;
    TEmployeeList employees;
    LoadEmployees(employees, TEmployeeFilter::Enrolled, false);
    for (const auto& e : employees) {
        if (!e->Insurance.HealthInsured || byEmployee[e->ID].empty()) continue;
        if (auto c = FindOccasionalRevision(e->Insurance, byEmployee[e->ID], IsShortTimeWorker(*e, Setting())))
            found.emplace_back(e->Name, *c);
    }
    return found;
}
