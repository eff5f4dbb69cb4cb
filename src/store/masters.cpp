// The company, departments, employees with their assigned items, and the salary item master.

#include <set>

#include "store/appdata.h"
#include "store/sqlnames.h"

namespace {
// Copies the columns every master table shares into r. sortIndex is read only when the query has
// that column, so a row from a table without it, such as companies, leaves r.SortIndex as it was.
void ApplyBase(const TQuery& q, TBaseObject& r) {
    r.ID = q.AsInteger("id");
    r.Name = q.AsString("name");
    if (q.HasField("sortIndex")) r.SortIndex = q.AsInteger("sortIndex");
    r.Memo = q.AsString("memo");
    r.Deleted = q.AsBool("deleted");
    r.RegisterTime = q.AsDateTime("created_at");
    r.UpdateTime = q.AsDateTime("updated_at");
    r.UpdateKey = q.AsString("update_key");
}
} // namespace

// Reads the first company row that is not deleted, with no ordering, and returns its ID; 0 means
// no such row, and company is then left untouched.
int TAppData::LoadCompany(TCompany& company) {
    TQuery q = Select("SELECT * FROM companies WHERE deleted=0");
    if (q.Eof()) return 0;
    ApplyBase(q, company);
    company.PostNo = q.AsString("postNo");
    company.Address1 = q.AsString("address1");
    company.Address2 = q.AsString("address2");
    company.Tel = q.AsString("tel");
    company.Fax = q.AsString("fax");
    company.Mail = q.AsString("mail");
    return company.ID;
}

int TAppData::SaveCompany(TCompany& company) {
    // The row counts as new when it has no update key yet. Unlike the other savers, no ID is
    // assigned here: the caller's company.ID is written as it stands.
    MarkSaved(company, company.UpdateKey.empty());
    bool ok = TrySave([&] {
        // REPLACE writes the row keyed by id; sortIndex is not among its columns.
        ExecSQL("REPLACE INTO companies(id,name,postNo,address1,address2,tel,fax,mail,memo,deleted,created_at,"
                "updated_at,update_key)\r\nVALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {company.ID, company.Name, company.PostNo, company.Address1, company.Address2, company.Tel, company.Fax,
                 company.Mail, company.Memo, company.Deleted, SqlDateTime(company.RegisterTime),
                 SqlDateTime(company.UpdateTime), company.UpdateKey});
    });
    // Returns the company ID on success and -1 when TrySave reports a failure.
    return ok ? company.ID : -1;
}

// Looks up one department of the current company by ID. A missing row, or one whose id is NULL,
// returns false and leaves department untouched. Deleted departments are found too, since deleted
// is not filtered.
bool TAppData::LoadDepartment(int id, TDepartment& department) {
    TQuery q = Select("SELECT * FROM departments WHERE companyId=? AND id=?", {CompanyID(), id});
    if (q.Eof() || q.IsNull("id")) return false;
    ApplyBase(q, department);
    return true;
}

// Always returns an object: when no department matches it is the default-constructed one, so a
// non-null result does not mean the department exists.
std::unique_ptr<TDepartment> TAppData::LoadDepartment(int id) {
    auto d = std::make_unique<TDepartment>();
    LoadDepartment(id, *d);
    return d;
}

// Replaces list with every department of the company, deleted ones included, ordered by sortIndex
// then id, and returns the count.
int TAppData::LoadDepartments(TDepartmentList& list) {
    list.clear();
    for (TQuery q = Select("SELECT * FROM departments WHERE companyId=? ORDER BY sortIndex, id", {CompanyID()});
         !q.Eof(); q.Next()) {
        if (q.IsNull("id")) continue;
        auto d = std::make_unique<TDepartment>();
        ApplyBase(q, *d);
        list.push_back(std::move(d));
    }
    return int(list.size());
}

int TAppData::SaveDepartment(TDepartment& department) {
    // An ID of 0 or below marks a new department; its number comes from GetNewDepartmentID inside
    // the TrySave call, before MarkSaved and the write.
    const bool isNew = department.ID <= 0;
    bool ok = TrySave([&] {
        if (isNew) department.ID = GetNewDepartmentID();
        MarkSaved(department, isNew);
        ExecSQL("REPLACE INTO departments(companyId,id,name,sortIndex,memo,deleted,created_at,updated_at,update_key)"
                "\r\nVALUES(?,?,?,?,?,?,?,?,?)",
                {CompanyID(), department.ID, department.Name, department.SortIndex, department.Memo, department.Deleted,
                 SqlDateTime(department.RegisterTime), SqlDateTime(department.UpdateTime), department.UpdateKey});
    });
    return ok ? department.ID : -1;
}

// Fills e from an employees row; a row with a NULL id leaves e unchanged. Salary items and
// insurance are not read here: CompleteEmployees adds them.
void TAppData::ApplyEmployeeData(const TQuery& q, TEmployee& e) {
    if (q.IsNull("id")) return;
    ApplyBase(q, e);
    e.Code = q.AsString("code");
    e.FSexuality = uint8_t(q.AsInteger("sexuality"));
    e.State = TEmployeeState(q.AsInteger("state"));
    e.EnterDate = q.AsDateTime("enterDate");
    e.LeaveDate = q.AsDateTime("leaveDate");
    e.DepartmentID = q.AsInteger("departmentId");
    e.BaseSalary = q.AsInteger("baseSalary");
    e.PerHour = q.AsInteger("perHour");
    e.OverMinimum = q.AsInteger("overMinimum");
    e.MaxPaidHoliday = q.AsFloat("maxPaidHoliday");
    e.MaxPaidHolidayAt = q.AsDateTime("maxPaidHolidayAt");
    e.ResidentTax = q.AsInteger("residentTax");
    e.ResidentTaxForAdjust = q.AsInteger("residentTaxForAdjust");
    e.HasSpouse = q.AsBool("hasSpouse");
    e.Dependents = q.AsInteger("dependents");
    e.DriverID = q.AsInteger("driverId");
    e.DriverName = q.AsString("driverName");
    e.BaseSalaryType = TBaseSalaryType(q.AsInteger("baseSalaryType"));
    e.DailySalary = q.AsInteger("dailySalary");
    e.EnabledEmploymentInsurance = q.AsBool("enabledEmploymentInsurance");
    e.RegularMinutes = q.AsInteger("regularMinutes");
    e.IsDriver = q.AsBool("isDriver");
    e.WeeklyWorkDays = q.AsInteger("weeklyWorkDays");
    // A NULL scheduled start or end becomes -1, and SaveEmployee writes any negative value back as
    // NULL, so having no schedule survives a load and save round trip.
    e.ScheduledStart = q.IsNull("scheduledStart") ? -1 : q.AsInteger("scheduledStart");
    e.ScheduledEnd = q.IsNull("scheduledEnd") ? -1 : q.AsInteger("scheduledEnd");
}

// Reads only the employees row, without salary items or insurance; SaveSalary and
// SaveSalaryEmployee use it to take the employee as currently stored.
bool TAppData::LoadEmployeeRecord(int id, TEmployee& employee) {
    TQuery q = Select("SELECT * FROM employees WHERE companyId=? AND id=?", {CompanyID(), id});
    if (q.Eof() || q.IsNull("id")) return false;
    ApplyEmployeeData(q, employee);
    return true;
}

// The full load: the row first, then its salary items and insurance through CompleteEmployees.
bool TAppData::LoadEmployee(int id, TEmployee& employee) {
    if (!LoadEmployeeRecord(id, employee)) return false;
    CompleteEmployees({&employee}, true, true);
    return true;
}

// Returns an object even when the employee is not found; it is then default-constructed.
std::unique_ptr<TEmployee> TAppData::LoadEmployee(int id) {
    auto e = std::make_unique<TEmployee>();
    LoadEmployee(id, *e);
    return e;
}

// Returns the found employees keyed by ID; IDs with no row are simply absent and duplicates in ids
// collapse. A single distinct ID uses the keyed query; more than one reads every employee of the
// company and keeps those asked for, e.g. ids {4,9,4} gives wanted {4,9}, so the whole table is
// scanned and rows 4 and 9 are kept.
std::map<int, std::unique_ptr<TEmployee>> TAppData::LoadEmployeesByID(const std::vector<int>& ids, bool withItems) {
    std::map<int, std::unique_ptr<TEmployee>> found;
    if (ids.empty()) return found;
    const std::set<int> wanted(ids.begin(), ids.end());
    TQuery q = wanted.size() == 1 ? Select("SELECT * FROM employees WHERE companyId=? AND id=?", {CompanyID(), ids[0]})
                                  : Select("SELECT * FROM employees WHERE companyId=?", {CompanyID()});
    std::vector<TEmployee*> loaded;
    for (; !q.Eof(); q.Next()) {
        if (q.IsNull("id") || !wanted.count(q.AsInteger("id"))) continue;
        auto e = std::make_unique<TEmployee>();
        ApplyEmployeeData(q, *e);
        loaded.push_back(e.get());
        found[e->ID] = std::move(e);
    }
    // Items and insurance are completed for all found employees in one call, so their rows are
    // read once for the whole set.
    CompleteEmployees(loaded, withItems, true);
    return found;
}

// Combines employees the caller already holds with those that must be read. ByID points into known
// for the IDs it has and into Read for the rest, so the result is usable only while both known and
// the returned Read stay alive. IDs found nowhere are absent from ByID.
TAppData::TEmployeesOfIDs TAppData::EmployeesOfIDs(const std::vector<int>& ids, bool withItems,
                                                   const TEmployeeList* known) {
    TEmployeesOfIDs found;
    if (known)
        for (const auto& e : *known)
            found.ByID[e->ID] = e.get();
    std::vector<int> missing;
    for (int id : ids)
        if (!found.ByID.count(id)) missing.push_back(id);
    // Duplicates in missing are harmless: LoadEmployeesByID reduces them to a set.
    found.Read = LoadEmployeesByID(missing, withItems);
    for (const auto& [id, e] : found.Read)
        found.ByID[id] = e.get();
    return found;
}

// Replaces list with the company's employees that pass the filter, ordered by sortIndex, code and
// id, each completed with insurance and, when withItems is set, its salary items.
int TAppData::LoadEmployees(TEmployeeList& list, const TEmployeeFilter& filter, bool withItems) {
    list.clear();
    std::string condition;
    // The first parameter belongs to the companyId=? the main query always starts with; each case
    // appends its own after it, in the order of the ? marks in its condition.
    TSqlParams params{CompanyID()};
    switch (filter.Kind) {
    case TEmployeeFilter::All:
        break;
    case TEmployeeFilter::NotDeleted:
        condition = " AND deleted=0";
        break;
    case TEmployeeFilter::Enrolled:
        // Enrolled today: an employee whose leave date has passed is not offered any more.
        condition = " AND deleted=0 AND state=? AND (leaveDate IS NULL OR leaveDate<'1900-01-01' OR leaveDate>=?)";
        params.emplace_back(int(esEnrollment));
        // The comparison is leaveDate>=today, so an employee leaving today is still offered.
        params.emplace_back(SqlDate(Today()));
        break;
    case TEmployeeFilter::Recorded:
        // Employed for part of the period (enrolled, or retired on a day of it or later), or with a card of the
        // period or a salary of the month. A date before 1900 is no date.
        condition = " AND (((deleted=0 AND state=?) OR (state=? AND leaveDate>='1900-01-01'))"
                    " AND (enterDate IS NULL OR enterDate<'1900-01-01' OR enterDate<=?)"
                    " AND (leaveDate IS NULL OR leaveDate<'1900-01-01' OR leaveDate>=?)"
                    // Asked of each employee through the cards' and salaries' keys, not by collecting the
                    // employees of every card of the period first.
                    " OR EXISTS (SELECT 1 FROM timecards t WHERE t.companyId=? AND t.employeeId=employees.id"
                    " AND t.date BETWEEN ? AND ? AND t.deleted=0)"
                    " OR EXISTS (SELECT 1 FROM salaries s WHERE s.companyId=? AND s.employeeId=employees.id"
                    " AND s.y=? AND s.m=? AND s.deleted=0))";
        // Because AND binds tighter than OR, the condition reads as (state and both dates) OR a
        // card exists OR a salary exists, so a card or salary brings in even a deleted employee.
        // The parameters follow the marks: the two states, period end for enterDate, period start
        // for leaveDate, then company, start and end for the cards, and company, year and month
        // for the salaries.
        params.emplace_back(int(esEnrollment));
        params.emplace_back(int(esRetirement));
        params.emplace_back(SqlDate(filter.Period.End));
        params.emplace_back(SqlDate(filter.Period.Start));
        params.emplace_back(CompanyID());
        params.emplace_back(SqlDate(filter.Period.Start));
        params.emplace_back(SqlDate(filter.Period.End));
        params.emplace_back(CompanyID());
        params.emplace_back(filter.SalaryYear);
        params.emplace_back(filter.SalaryMonth);
        break;
    }
    for (TQuery q =
             Select("SELECT * FROM employees WHERE companyId=?" + condition + " ORDER BY sortIndex, code, id", params);
         !q.Eof(); q.Next()) {
        if (q.IsNull("id")) continue;
        auto e = std::make_unique<TEmployee>();
        ApplyEmployeeData(q, *e);
        list.push_back(std::move(e));
    }
    // Raw pointers into list are passed; list owns the employees, so they stay valid for the call.
    std::vector<TEmployee*> loaded;
    for (const auto& e : list)
        loaded.push_back(e.get());
    CompleteEmployees(loaded, withItems, true);
    return int(list.size());
}

// Re-reads only the salary items of this employee, not its insurance, replacing those it had, and
// returns how many it now has.
int TAppData::LoadEmployeeSalaryItems(TEmployee& employee) {
    CompleteEmployees({&employee}, true, false);
    return int(employee.SalaryItems.size());
}

// Every salary item of the company keyed by ID, deleted items included; each caller decides what a
// deleted master means (CompleteEmployees skips them).
std::map<int, std::unique_ptr<TSalaryItem>> TAppData::LoadSalaryItemMasters() {
    std::map<int, std::unique_ptr<TSalaryItem>> masters;
    for (TQuery q = Select("SELECT * FROM salary_items WHERE companyId=?", {CompanyID()}); !q.Eof(); q.Next()) {
        if (q.IsNull("id")) continue;
        auto item = std::make_unique<TSalaryItem>();
        ApplySalaryItemData(q, *item);
        masters[item->ID] = std::move(item);
    }
    return masters;
}

// Adds salary items and insurance to employees already loaded. They are indexed by ID, so when two
// entries share an ID only the last one in byID receives rows, though every entry's item list is
// cleared.
void TAppData::CompleteEmployees(const std::vector<TEmployee*>& employees, bool withItems, bool withInsurance) {
    if (employees.empty()) return;
    std::map<int, TEmployee*> byID;
    for (TEmployee* e : employees)
        byID[e->ID] = e;
    // One employee reads its own rows; a list reads the company's rows once and sorts them out.
    const bool one = byID.size() == 1;
    // only and params are shared by the item query and CompleteEmployeeInsurance, so both narrow
    // to the one employee in the same way.
    const std::string only = one ? " AND employeeId=?" : "";
    TSqlParams params{CompanyID()};
    if (one) params.emplace_back(byID.begin()->first);
    if (withItems) {
        // Masters are read once per call, even when the call covers a single employee.
        const auto masters = LoadSalaryItemMasters();
        for (TEmployee* e : employees)
            e->SalaryItems.clear();
        TQuery q = Select("SELECT employeeId, salaryItemId, price FROM employee_salary_items WHERE companyId=? AND "
                          "deleted=0" +
                              only + " ORDER BY employeeId, sortIndex, salaryItemId",
                          params);
        for (; !q.Eof(); q.Next()) {
            // Columns are read by position, following the SELECT list: employee, item, price.
            const auto e = byID.find(q.Field(size_t(0)).AsInteger());
            if (e == byID.end()) continue;
            const auto master = masters.find(q.Field(size_t(1)).AsInteger());
            // A row whose master is missing or marked deleted is dropped, so the employee loses
            // that item without the row being touched.
            if (master == masters.end() || master->second->Deleted) continue;
            auto item = std::make_unique<TSalaryItem>();
            // The item takes the master's fields and then the employee's own price; rows arrive
            // ordered by sortIndex then salaryItemId, which becomes the order of SalaryItems.
            item->Assign(*master->second);
            item->Price = double(q.Field(size_t(2)).AsInt64());
            e->second->SalaryItems.push_back(std::move(item));
        }
    }
    if (withInsurance) CompleteEmployeeInsurance(byID, only, params);
}

int TAppData::SaveEmployee(TEmployee& e) {
    // IDs below 1 are new and get the next number from GetNewID inside the save.
    const bool isNew = e.ID < 1;
    bool ok = TrySave([&] {
        if (isNew) e.ID = GetNewID("employees", "id");
        MarkSaved(e, isNew);
        // Every stored item row of the employee is first marked deleted; the loop below writes
        // each current item back with deleted=0, so items the employee no longer has stay behind
        // as deleted rows rather than being removed.
        ExecSQL("UPDATE employee_salary_items SET deleted=1 WHERE companyId=? AND employeeId=?", {CompanyID(), e.ID});
        ExecSQL("REPLACE INTO employees(companyId,id,code,name,sexuality,state,enterDate,leaveDate,departmentId,"
                "baseSalary,perHour,overMinimum,maxPaidHoliday,maxPaidHolidayAt,residentTax,residentTaxForAdjust,"
                "hasSpouse,dependents,sortIndex,memo,deleted,created_at,updated_at,update_key,driverId,driverName,"
                "baseSalaryType,dailySalary,enabledEmploymentInsurance,regularMinutes,isDriver,weeklyWorkDays,"
                "scheduledStart,scheduledEnd)\r\n"
                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {CompanyID(),
                 e.ID,
                 e.Code,
                 e.Name,
                 int(e.FSexuality),
                 int(e.State),
                 SqlDate(e.EnterDate),
                 SqlDate(e.LeaveDate),
                 e.DepartmentID,
                 e.BaseSalary,
                 e.PerHour,
                 e.OverMinimum,
                 e.MaxPaidHoliday,
                 SqlDate(e.MaxPaidHolidayAt),
                 e.ResidentTax,
                 e.ResidentTaxForAdjust,
                 e.HasSpouse,
                 e.Dependents,
                 e.SortIndex,
                 e.Memo,
                 e.Deleted,
                 SqlDateTime(e.RegisterTime),
                 SqlDateTime(e.UpdateTime),
                 e.UpdateKey,
                 e.DriverID,
                 e.DriverName,
                 int(e.BaseSalaryType),
                 e.DailySalary,
                 e.EnabledEmploymentInsurance,
                 e.RegularMinutes,
                 e.IsDriver,
                 e.WeeklyWorkDays,
                 e.ScheduledStart >= 0 ? TSqlValue(e.ScheduledStart) : TSqlValue(),
                 e.ScheduledEnd >= 0 ? TSqlValue(e.ScheduledEnd) : TSqlValue()});
        // Each item's position becomes its sortIndex, e.g. the third item gets 2, which
        // CompleteEmployees orders by on the next load; the memo is stored empty and the stamps
        // are the employee's.
        for (size_t i = 0; i < e.SalaryItems.size(); ++i)
            ExecSQL("REPLACE INTO employee_salary_items(companyId,employeeId,salaryItemId,price,sortIndex,memo,"
                    "deleted,created_at,updated_at,update_key)\r\nVALUES(?,?,?,?,?,?,?,?,?,?)",
                    {CompanyID(), e.ID, e.SalaryItems[i]->ID, e.SalaryItems[i]->Price, int(i), "", 0,
                     SqlDateTime(e.RegisterTime), SqlDateTime(e.UpdateTime), e.UpdateKey});
        // Insurance is written within the same TrySave call as the employee row and its items.
        WriteEmployeeInsurance(e);
    });
    return ok ? e.ID : -1;
}

// Counts the company's employees that are not deleted.
int TAppData::GetEmployeeCount() {
    return GetIntValue("SELECT COUNT(*) FROM employees WHERE companyId=? AND deleted=0", {CompanyID()});
}

// Fills the name, code and department name of one employee; they are cleared first, so a false
// return leaves them empty. The outer join keeps an employee whose department row is missing, and
// neither deleted employees nor deleted departments are filtered out.
bool TAppData::GetEmployeeParams(int AID, std::string& AName, std::string& ACode, std::string& ADepartment) {
    AName.clear();
    ACode.clear();
    ADepartment.clear();
    TQuery q = Select("SELECT employees.name, employees.code, departments.name AS department\r\n"
                      "FROM employees LEFT OUTER JOIN departments ON (employees.companyId=departments.companyId "
                      "AND employees.departmentId=departments.id)\r\nWHERE employees.companyId=? AND employees.id=?",
                      {CompanyID(), AID});
    if (q.Eof()) return false;
    AName = q.AsString("name");
    ACode = q.AsString("code");
    ADepartment = q.AsString("department");
    return true;
}

// True when another employee of the company already has code; exceptID excludes the employee being
// edited. Deleted employees still count as holders of their code.
bool TAppData::EmployeeCodeInUse(const std::string& code, int exceptID) {
    return GetIntValue("SELECT COUNT(*) FROM employees WHERE companyId=? AND code=? AND id<>?",
                       {CompanyID(), code, exceptID}) > 0;
}

int TAppData::ClearEmployeeCooperations() {
    // Only the current company's employees lose their driver links.
    return ExecSQL("UPDATE employees SET driverId=0,driverName=NULL WHERE companyId=?", {CompanyID()});
}

// Fills item from a salary_items row; a NULL id leaves it unchanged. The price is read as a 64-bit
// integer and held as a double.
void TAppData::ApplySalaryItemData(const TQuery& q, TSalaryItem& item) {
    if (q.IsNull("id")) return;
    ApplyBase(q, item);
    item.Kind = TSalaryItemKind(q.AsInteger("kind"));
    item.Price = double(q.AsInt64("price"));
    item.IncludePerHour = q.AsBool("includePerHour");
    item.IsTaxation = q.AsBool("isTaxation");
    item.IsCommission = q.AsBool("isCommission");
    item.CommissionOverName = q.AsString("commissionOverName");
}

// Same contract as LoadDepartment: false for a missing row, and deleted items are found too.
bool TAppData::LoadSalaryItem(int id, TSalaryItem& item) {
    TQuery q = Select("SELECT * FROM salary_items WHERE companyId=? AND id=?", {CompanyID(), id});
    if (q.Eof() || q.IsNull("id")) return false;
    ApplySalaryItemData(q, item);
    return true;
}

// Returns an object even when no item matches.
std::unique_ptr<TSalaryItem> TAppData::LoadSalaryItem(int id) {
    auto item = std::make_unique<TSalaryItem>();
    LoadSalaryItem(id, *item);
    return item;
}

// Replaces list with the company's items ordered by sortIndex then id, deleted ones included. When
// withCompanions is set, each commission item is followed directly by the companion
// CreateCommissionOver makes for it.
void TAppData::LoadSalaryItems(TSalaryItemList& list, bool withCompanions) {
    list.clear();
    for (TQuery q = Select("SELECT * FROM salary_items WHERE companyId=? ORDER BY sortIndex,id", {CompanyID()});
         !q.Eof(); q.Next()) {
        if (q.IsNull("id")) continue;
        auto item = std::make_unique<TSalaryItem>();
        ApplySalaryItemData(q, *item);
        std::unique_ptr<TSalaryItem> companion;
        if (withCompanions && item->IsCommission) companion = item->CreateCommissionOver();
        list.push_back(std::move(item));
        if (companion) list.push_back(std::move(companion));
    }
}

int TAppData::SaveSalaryItem(TSalaryItem& item) {
    // New when the ID is 0 or below; the number then comes from GetNewSalaryItemID.
    const bool isNew = item.ID <= 0;
    bool ok = TrySave([&] {
        if (isNew) item.ID = GetNewSalaryItemID();
        MarkSaved(item, isNew);
        ExecSQL("REPLACE INTO salary_items(companyId,id,kind,name,price,includePerHour,isTaxation,isCommission,"
                "commissionOverName,sortIndex,memo,deleted,created_at,updated_at,update_key)\r\n"
                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {CompanyID(), item.ID, int(item.Kind), item.Name, item.Price, item.IncludePerHour, item.IsTaxation,
                 item.IsCommission, item.CommissionOverName, item.SortIndex, item.Memo, item.Deleted,
                 SqlDateTime(item.RegisterTime), SqlDateTime(item.UpdateTime), item.UpdateKey});
    });
    return ok ? item.ID : -1;
}

// Adds a fixed set of salary items, each with the kind, taxation and hourly flags of its entry.
void TAppData::AddDefaultSalaryItems() {
    struct TDefault {
        const char* name;
        TSalaryItemKind kind;
        bool taxation, perHour;
    };
    static const TDefault defaults[] = {
        {"管理職手当", sikSupply, true, true},         {"職能手当", sikSupply, true, true},
        {"通勤手当", sikSupply, false, false},         {"住宅手当", sikSupply, true, false},
        {"健康保険料", sikDeduction, true, false},     {"介護保険料", sikDeduction, true, false},
        {"厚生年金保険料", sikDeduction, true, false},
    };
    for (const TDefault& d : defaults) {
        TSalaryItem item(d.name, d.kind, 0);
        // ID 0 makes SaveSalaryItem treat each entry as new, so every call adds another set of
        // rows with fresh IDs rather than reusing earlier ones.
        item.ID = 0;
        item.IsTaxation = d.taxation;
        item.IncludePerHour = d.perHour;
        SaveSalaryItem(item);
    }
}

// Writes each item's position in items as its sortIndex, e.g. the first gets 0, all in one
// transaction. The table name goes through SqlName before it is pasted into the statement, since a
// table name cannot be a parameter.
void TAppData::SaveListOrders(const std::string& table, const std::vector<const TBaseObject*>& items) {
    const std::string sql = "UPDATE " + SqlName(table) + " SET sortIndex=? WHERE companyId=? AND id=?";
    InTransaction([&] {
        for (size_t i = 0; i < items.size(); ++i)
            ExecSQL(sql, {int(i), CompanyID(), items[i]->ID});
    });
}

// Counts companies not deleted, through GetRecordCount.
int TAppData::GetCompanyCount() {
    return GetRecordCount("companies", "deleted=0");
}
