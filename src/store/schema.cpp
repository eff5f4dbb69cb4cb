// The tables of the data file, a new file's creation, the upkeep of older files and the snapshot migration.

#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <stdexcept>

#include "store/appdata.h"

namespace {

// Shared by CreateDataFile and the Upkeep list, so a new file and an upgraded one get the same
// setting_calcs table. Its key lets a setting hold several ranges per table kind, each with its
// own min, max, calculation type, rate and added value.
const char* const SettingCalcsCreate =
    "CREATE TABLE setting_calcs(companyId INTEGER NOT NULL,settingId INTEGER NOT NULL, tableKind INTEGER NOT "
    "NULL,rangeId INTEGER NOT NULL,minValue INTEGER,maxValue INTEGER,includeMin INTEGER,includeMax "
    "INTEGER,calcType INTEGER, rate REAL, addValue INTEGER,memo TEXT, deleted INTEGER,created_at TEXT, "
    "updated_at TEXT, update_key TEXT,PRIMARY KEY(companyId,settingId,tableKind,rangeId) );";

// One row per employee per salary month (key companyId, employeeId, y, m), holding the employee's
// pay terms as they stood for that month. Older files get this table through Upkeep, and
// SetDefaultDataToSalaryEmployees fills it from their salaries rows.
const char* const SalaryEmployeesCreate =
    "CREATE TABLE salary_employees(companyId INTEGER NOT NULL, employeeId INTEGER NOT NULL, y INTEGER NOT "
    "NULL, m INTEGER NOT NULL,state TINYINT, departmentId INTEGER,baseSalaryType INTEGER, BaseSalary INTEGER, "
    "dailySalary INTEGER, perHour INTEGER, regularMinutes INTEGER,overMinimum INTEGER, hasSpouse INTEGER, "
    "dependents INTEGER, residentTax INTEGER, residentTaxForAdjust INTEGER, enabledEmploymentInsurance INTEGER, "
    "employmentInsuranceRate REAL, memo TEXT, deleted INTEGER, created_at TEXT, updated_at TEXT, update_key "
    "TEXT,PRIMARY KEY(companyId,employeeId,y,m));";

// One insurance row per employee of a company, keyed by companyId and employeeId.
const char* const EmployeeInsuranceCreate =
    "CREATE TABLE employee_insurance(companyId INTEGER,employeeId INTEGER,birthDate TEXT,healthInsured INTEGER,"
    "pensionInsured INTEGER,memo TEXT,deleted INTEGER,created_at TEXT,updated_at TEXT,update_key TEXT,"
    "PRIMARY KEY(companyId,employeeId))";
// Keyed with fromMonth, so an employee can have several grade rows, each valid from its own month.
const char* const EmployeeInsuranceGradesCreate =
    "CREATE TABLE employee_insurance_grades(companyId INTEGER,employeeId INTEGER,fromMonth INTEGER,health INTEGER,"
    "pension INTEGER,reason INTEGER,memo TEXT,deleted INTEGER,created_at TEXT,updated_at TEXT,update_key TEXT,"
    "PRIMARY KEY(companyId,employeeId,fromMonth))";
// One row per insurance setting; its rates are kept separately in setting_insurance_rates under
// the same companyId and settingId.
const char* const SettingInsuranceCreate =
    "CREATE TABLE setting_insurance(companyId INTEGER,settingId INTEGER,insurer INTEGER,prefecture INTEGER,"
    "collection INTEGER,memo TEXT,deleted INTEGER,created_at TEXT,updated_at TEXT,update_key TEXT,"
    "PRIMARY KEY(companyId,settingId))";
// Rates are keyed by fromMonth, so a setting keeps each revision of its rates, each starting from
// its own month.
const char* const SettingInsuranceRatesCreate =
    "CREATE TABLE setting_insurance_rates(companyId INTEGER,settingId INTEGER,fromMonth INTEGER,healthRate REAL,"
    "careRate REAL,levyRate REAL,pensionRate REAL,memo TEXT,deleted INTEGER,created_at TEXT,updated_at TEXT,"
    "update_key TEXT,PRIMARY KEY(companyId,settingId,fromMonth))";
// Closing days change by fromDate, so one setting can close on different days in different
// periods.
const char* const SettingClosingDaysCreate =
    "CREATE TABLE setting_closing_days(companyId INTEGER NOT NULL,settingId INTEGER NOT NULL,fromDate TEXT NOT NULL,"
    "closingDay INTEGER,memo TEXT,deleted INTEGER,created_at TEXT,updated_at TEXT,update_key TEXT,"
    "PRIMARY KEY(companyId,settingId,fromDate));";

// The five bookkeeping columns every current table ends with. They are spliced in by
// string-literal concatenation, so the text around each use supplies the commas.
#define BOOK "memo TEXT,deleted INTEGER,created_at TEXT,updated_at TEXT,update_key TEXT"
// The eight work-minute columns shared by timecards and salary_scores, spliced in the same way as
// BOOK.
#define WORK8                                                                                                          \
    "work_normal INTEGER,work_overInLegal INTEGER,work_overDay INTEGER,work_overWeek INTEGER,work_overMonth "          \
    "INTEGER,work_legalHoliday INTEGER,work_midnight INTEGER,work_holidayMidnight INTEGER"

// One value per named limit within a setting; the name is part of the key, so the same name cannot
// be stored twice for one setting.
const char* const SettingDriverLimitsCreate =
    "CREATE TABLE setting_driver_limits(companyId INTEGER NOT NULL,settingId INTEGER NOT NULL,name TEXT NOT NULL,"
    "value INTEGER," BOOK ",PRIMARY KEY(companyId,settingId,name))";

// Edit history entries are numbered per company by historyId. recordKind, employeeId and
// recordDate locate the edited record, and ix_history_record indexes them.
const char* const EditHistoryCreate =
    "CREATE TABLE edit_history(companyId INTEGER NOT NULL,historyId INTEGER NOT NULL,recordKind INTEGER,"
    "employeeId INTEGER,recordDate TEXT,changedAt TEXT,userName TEXT,origin INTEGER,oldValue TEXT,newValue TEXT,"
    "PRIMARY KEY(companyId,historyId))";

// The twelve tables of the current schema with every column, as a new file gets them.
const char* const CurrentTables[] = {
    "CREATE TABLE companies(id INTEGER,name TEXT,postNo TEXT,address1 TEXT,address2 TEXT,tel TEXT,fax TEXT,"
    "mail TEXT," BOOK ",PRIMARY KEY(id))",
    "CREATE TABLE departments(companyId INTEGER,id INTEGER,name TEXT,sortIndex INTEGER," BOOK
    ",PRIMARY KEY(companyId,id))",
    "CREATE TABLE employees(companyId INTEGER,id INTEGER,code TEXT,name TEXT,sexuality INTEGER,state INTEGER,"
    "enterDate TEXT,leaveDate TEXT,departmentId INTEGER,baseSalary INTEGER,perHour INTEGER,overMinimum INTEGER,"
    "maxPaidHoliday REAL,maxPaidHolidayAt TEXT,residentTax INTEGER,residentTaxForAdjust INTEGER,hasSpouse INTEGER,"
    "dependents INTEGER,employmentInsuranceRate REAL,driverId INTEGER,driverName TEXT,baseSalaryType INTEGER,"
    "dailySalary INTEGER,enabledEmploymentInsurance INTEGER,regularMinutes INTEGER,isDriver INTEGER,"
    "weeklyWorkDays INTEGER,scheduledStart INTEGER,scheduledEnd INTEGER,sortIndex INTEGER," BOOK
    ",PRIMARY KEY(companyId,id))",
    "CREATE TABLE employee_salary_items(companyId INTEGER,employeeId INTEGER,salaryItemId INTEGER,price REAL,"
    "sortIndex INTEGER," BOOK ",PRIMARY KEY(companyId,employeeId,salaryItemId))",
    "CREATE TABLE salary_items(companyId INTEGER,id INTEGER,kind INTEGER,name TEXT,price REAL,"
    "includePerHour INTEGER,isTaxation INTEGER,isCommission INTEGER,commissionOverName TEXT,sortIndex INTEGER," BOOK
    ",PRIMARY KEY(companyId,id))",
    "CREATE TABLE settings(companyId INTEGER,id INTEGER,name TEXT,startDate TEXT,endDate TEXT,"
    "startOfWeek INTEGER,legalHoliday INTEGER,beginningOfPeriod INTEGER,closingDay INTEGER,regularMinutes INTEGER,"
    "adjustSalaryMonth INTEGER,enabledLegalOverMinutesPerMonth INTEGER,legalMinutesPerDay INTEGER,"
    "legalMinutesPerWeek INTEGER,legalOverMinutesPerMonth INTEGER,midnightStart INTEGER,"
    "midnightEndFromYesterday INTEGER,midnightEnd INTEGER,rate_normal REAL,rate_overInLegal REAL,rate_overDay REAL,"
    "rate_overWeek REAL,rate_overMonth REAL,rate_legalHoliday REAL,rate_midnight REAL,rate_holidayMidnight REAL,"
    "absenceRate REAL,lateComingRate REAL,leaveEarlyRate REAL,residentTaxAdjustMonth INTEGER,"
    "employmentInsuranceRate REAL,baseDeduction INTEGER,spouseDeduction INTEGER,dependentDeduction INTEGER,"
    "IncludeHolidayToOverMinimum INTEGER,employmentInsuranceRounding INTEGER," BOOK ",PRIMARY KEY(companyId,id))",
    "CREATE TABLE calendar_items(companyId INTEGER,calendarId INTEGER,date TEXT,dayOfWeek INTEGER,dayKind INTEGER,"
    "name TEXT,businessKind INTEGER,regularMinutes INTEGER,sortIndex INTEGER," BOOK
    ",PRIMARY KEY(companyId,calendarId,date))",
    "CREATE TABLE timecards(companyId INTEGER,employeeId INTEGER,date TEXT,dayKind INTEGER,businessKind INTEGER,"
    "status INTEGER,dayRate REAL,startTime TEXT,endTime TEXT,workMinutes INTEGER,breakMinutes INTEGER,"
    "activeMinutes INTEGER,regularMinutes INTEGER,legalMinutes INTEGER,overMinutes INTEGER,"
    "lateComingMinutes INTEGER,leaveEarlyMinutes INTEGER,break_normal INTEGER,break_afterMidnight INTEGER,"
    "break_midnight1 INTEGER,break_midnight2 INTEGER," WORK8 ",adjust_break INTEGER,adjust_work INTEGER,"
    "week_minutes INTEGER,monthOverMinutes INTEGER,settingId INTEGER,parent TEXT,origin INTEGER," BOOK
    ",PRIMARY KEY(companyId,employeeId,date))",
    "CREATE TABLE timecard_details(companyId INTEGER,employeeId INTEGER,date TEXT,timeId INTEGER,timeKind INTEGER,"
    "startTime TEXT,endTime TEXT,minutes INTEGER," BOOK ",PRIMARY KEY(companyId,employeeId,date,timeId))",
    "CREATE TABLE salaries(companyId INTEGER,employeeId INTEGER,y INTEGER,m INTEGER,status INTEGER,perHour INTEGER,"
    "baseSalary INTEGER,paymentOverInLegal INTEGER,paymentOverDay INTEGER,paymentOverWeek INTEGER,"
    "paymentOverMonth INTEGER,paymentLegalHoliday INTEGER,paymentMidnight INTEGER,paymentHolidayMidnight INTEGER,"
    "totalOver INTEGER,overMinimum INTEGER,absenceDeduction INTEGER,lateAndEarly INTEGER,incomeTax INTEGER,"
    "residentTax INTEGER,employmentInsurance INTEGER,employmentInsuranceRate REAL,hasSpouse INTEGER,"
    "dependents INTEGER,totalBase REAL,totalSupply REAL,totalDeduction REAL,totalPayment REAL,settingId INTEGER,"
    "IncludeHolidayToOverMinimum INTEGER,employerInsurance REAL,insuranceTyped INTEGER," BOOK
    ",PRIMARY KEY(companyId,employeeId,y,m))",
    "CREATE TABLE salary_details(companyId INTEGER,employeeId INTEGER,y INTEGER,m INTEGER,salaryItemId INTEGER,"
    "kind INTEGER,price REAL,includePerHour INTEGER,isCommission INTEGER,sortIndex INTEGER," BOOK
    ",PRIMARY KEY(companyId,employeeId,y,m,salaryItemId))",
    "CREATE TABLE salary_scores(companyId INTEGER,employeeId INTEGER,y INTEGER,m INTEGER,status INTEGER,"
    "startDate TEXT,endDate TEXT,workDays REAL,paidHolidays REAL,specialHolidays REAL,substituteHolidays REAL,"
    "absenceDays REAL,afterPaidHolidays REAL,maxPaidHoliday REAL,maxPaidHolidayAt TEXT,activeMinutes INTEGER,"
    "breakMinutes INTEGER,overMinutes INTEGER,lateComingMinutes INTEGER,leaveEarlyMinutes INTEGER,"
    "lateComingDays REAL,leaveEarlyDays REAL," WORK8 "," BOOK ",PRIMARY KEY(companyId,employeeId,y,m))",
};

// Indexes beyond the keys, for the queries that do not start with an employee.
const char* const Indexes[] = {
    "CREATE INDEX IF NOT EXISTS ix_timecards_date ON timecards(companyId,date)",
    "CREATE INDEX IF NOT EXISTS ix_salaries_month ON salaries(companyId,y,m)",
    // A month's salaries are read with their lines, scores and snapshots at once.
    "CREATE INDEX IF NOT EXISTS ix_salary_details_month ON salary_details(companyId,y,m)",
    "CREATE INDEX IF NOT EXISTS ix_salary_scores_month ON salary_scores(companyId,y,m)",
    "CREATE INDEX IF NOT EXISTS ix_salary_employees_month ON salary_employees(companyId,y,m)",
    "CREATE INDEX IF NOT EXISTS ix_history_record ON edit_history(companyId,recordKind,employeeId,recordDate)",
    // Paid leave taken since the last grant reads only the paid-leave cards, and the attendance of each paid-leave
    // year only the days of absence, not every card since the hire date. Each index holds the day's rate and its
    // deleted mark, so the cards' rows are not read.
    "CREATE INDEX IF NOT EXISTS ix_timecards_paid_days ON timecards(companyId,employeeId,date,dayRate,deleted) WHERE "
    "businessKind=3",
    "CREATE INDEX IF NOT EXISTS ix_timecards_absence_days ON timecards(companyId,employeeId,date,dayRate,deleted) "
    "WHERE businessKind=6",
    // The fixed allowances of past months (the standard monthly pay's revisions) are summed from the supply lines
    // alone, without reading the lines' rows.
    "CREATE INDEX IF NOT EXISTS ix_salary_details_supply ON salary_details(companyId,employeeId,y,m,salaryItemId,"
    "price) WHERE kind=0 AND isCommission=0 AND deleted=0",
};

// One step of upgrading an older file: either add a missing column to a table, or create a missing
// table.
struct TUpkeepRow {
    const char* table;
    // When column is nullptr, the type and initial fields are not read, and only table and create
    // are used.
    const char* column; // nullptr: create the table of `create`
    TFieldType type;
    // Maintenance replaces "@today" with the current date as an SQL date. Any other text goes to
    // CheckAddField unchanged.
    const char* initial; // "" none, "@today" the current date
    // A full CREATE TABLE statement, run only for rows whose column is nullptr and only when the
    // table is not there yet.
    const char* create;
};

// Maintenance works through this list from top to bottom, and order matters. A fill statement runs
// right after its column is added, so any column it reads must appear earlier in the list. For
// example, the isDriver fill reads driverId, which comes before isDriver. Rows that create a table
// pass ftString and "" as placeholders that are never used.
const TUpkeepRow Upkeep[] = {
    {"settings", "absenceRate", ftFloat, "1.00", nullptr},
    {"settings", "lateComingRate", ftFloat, "1.00", nullptr},
    {"settings", "leaveEarlyRate", ftFloat, "1.00", nullptr},
    {"settings", "residentTaxAdjustMonth", ftInteger, "6", nullptr},
    {"settings", "employmentInsuranceRate", ftFloat, "0.003", nullptr},
    {"settings", "baseDeduction", ftInteger, "31667", nullptr},
    {"settings", "spouseDeduction", ftInteger, "31667", nullptr},
    {"settings", "dependentDeduction", ftInteger, "31667", nullptr},
    {"employees", "maxPaidHolidayAt", ftDate, "@today", nullptr},
    {"employees", "residentTax", ftInteger, "", nullptr},
    {"employees", "residentTaxForAdjust", ftInteger, "", nullptr},
    {"employees", "employmentInsuranceRate", ftFloat, "0.00300", nullptr},
    {"employees", "dependents", ftInteger, "0", nullptr},
    {"employees", "hasSpouse", ftInteger, "0", nullptr},
    {"employees", "overMinimum", ftInteger, "0", nullptr},
    {"salary_items", "isTaxation", ftInteger, "0", nullptr},
    {"salaries", "paymentOverInLegal", ftInteger, "0", nullptr},
    {"salaries", "incomeTax", ftInteger, "0", nullptr},
    {"salaries", "residentTax", ftInteger, "0", nullptr},
    {"salaries", "employmentInsurance", ftInteger, "0", nullptr},
    {"salaries", "absenceDeduction", ftInteger, "0", nullptr},
    {"salaries", "lateAndEarly", ftInteger, "0", nullptr},
    {"salaries", "employmentInsuranceRate", ftFloat, "0.003", nullptr},
    {"salaries", "hasSpouse", ftInteger, "0", nullptr},
    {"salaries", "dependents", ftInteger, "0", nullptr},
    {"salaries", "totalOver", ftInteger, "0", nullptr},
    {"salaries", "overMinimum", ftInteger, "0", nullptr},
    {"salary_scores", "specialHolidays", ftFloat, "0.00", nullptr},
    {"salary_scores", "substituteHolidays", ftFloat, "0.00", nullptr},
    {"salary_scores", "lateComingMinutes", ftInteger, "0.00", nullptr},
    {"salary_scores", "leaveEarlyMinutes", ftInteger, "0.00", nullptr},
    {"salary_scores", "lateComingDays", ftFloat, "0.00", nullptr},
    {"salary_scores", "leaveEarlyDays", ftFloat, "0.00", nullptr},
    {"salary_scores", "absenceDays", ftFloat, "0.00", nullptr},
    {"salary_scores", "afterPaidHolidays", ftFloat, "0.00", nullptr},
    {"salary_scores", "maxPaidHoliday", ftFloat, "0.00", nullptr},
    {"salary_scores", "maxPaidHolidayAt", ftDate, "", nullptr},
    {"timecards", "status", ftInteger, "0", nullptr},
    {"timecards", "parent", ftString, "", nullptr},
    {"timecards", "lateComingMinutes", ftInteger, "0", nullptr},
    {"timecards", "leaveEarlyMinutes", ftInteger, "0", nullptr},
    {"salary_items", "isCommission", ftInteger, "0", nullptr},
    {"salary_items", "commissionOverName", ftString, "", nullptr},
    {"salary_details", "isCommission", ftInteger, "0", nullptr},
    {"salary_details", "sortIndex", ftInteger, "0", nullptr},
    {"setting_calcs", nullptr, ftString, "", SettingCalcsCreate},
    {"employees", "driverId", ftInteger, "0", nullptr},
    {"employees", "driverName", ftString, "", nullptr},
    {"employees", "baseSalaryType", ftInteger, "0", nullptr},
    {"employees", "dailySalary", ftInteger, "0", nullptr},
    {"employees", "enabledEmploymentInsurance", ftInteger, "1", nullptr},
    {"employees", "regularMinutes", ftInteger, "0", nullptr},
    {"salary_employees", nullptr, ftString, "", SalaryEmployeesCreate},
    {"settings", "IncludeHolidayToOverMinimum", ftInteger, "0", nullptr},
    {"salaries", "IncludeHolidayToOverMinimum", ftInteger, "1", nullptr},
    {"settings", "employmentInsuranceRounding", ftInteger, "0", nullptr},
    {"timecards", "origin", ftInteger, "0", nullptr},
    {"employee_insurance", nullptr, ftString, "", EmployeeInsuranceCreate},
    {"employee_insurance_grades", nullptr, ftString, "", EmployeeInsuranceGradesCreate},
    {"setting_insurance", nullptr, ftString, "", SettingInsuranceCreate},
    {"setting_insurance_rates", nullptr, ftString, "", SettingInsuranceRatesCreate},
    {"salaries", "employerInsurance", ftFloat, "0", nullptr},
    {"salaries", "insuranceTyped", ftInteger, "0", nullptr},
    {"employees", "isDriver", ftInteger, "0", nullptr},
    {"employees", "weeklyWorkDays", ftInteger, "0", nullptr},
    {"setting_driver_limits", nullptr, ftString, "", SettingDriverLimitsCreate},
    {"edit_history", nullptr, ftString, "", EditHistoryCreate},
    {"setting_closing_days", nullptr, ftString, "", SettingClosingDaysCreate},
    {"employees", "scheduledStart", ftInteger, "", nullptr},
    {"employees", "scheduledEnd", ftInteger, "", nullptr},
};

// Statements run once, right after the upkeep added their column: the values an older file's rows start with.
struct TUpkeepFill {
    // A fill is matched to an Upkeep row by both table and column name.
    const char* table;
    const char* column;
    // Runs only in the same pass that adds the column, so rows written later are never overwritten
    // by it.
    const char* sql;
};
// Each entry here must name a table and column that also appear in Upkeep; otherwise its statement
// never runs.
const TUpkeepFill UpkeepFills[] = {
    // Employees tied to a driver of the linked service are drivers.
    {"employees", "isDriver", "UPDATE employees SET isDriver=1 WHERE driverId>0"},
};

} // namespace

// Builds a new data file with every table and index in one transaction. If any statement throws,
// the transaction is not committed and the tables are rolled back.
void CreateDataFile(const std::string& path) {
    // An existing path is refused with an exception, so an existing data file is never opened with
    // OPEN_CREATE and given tables it may already have.
    if (std::filesystem::exists(path)) throw std::runtime_error("ファイルが既に存在します: " + path);
    SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    SQLite::Transaction t(db);
    for (const char* sql : CurrentTables)
        db.exec(sql);
    // These tables are not in CurrentTables. They use the same statements as the Upkeep rows that
    // create them in older files.
    db.exec(SettingCalcsCreate);
    db.exec(SalaryEmployeesCreate);
    for (const char* sql :
         {EmployeeInsuranceCreate, EmployeeInsuranceGradesCreate, SettingInsuranceCreate, SettingInsuranceRatesCreate})
        db.exec(sql);
    db.exec(SettingDriverLimitsCreate);
    db.exec(EditHistoryCreate);
    db.exec(SettingClosingDaysCreate);
    // The indexes are created after every table they refer to exists.
    for (const char* sql : Indexes)
        db.exec(sql);
    // Without this commit, the Transaction's destructor would roll back everything above.
    t.commit();
}

// Brings an older file up to the current schema by adding missing columns and tables and running
// their fill statements. Returns true only if a column or table was added; creating or dropping
// indexes does not count as a change.
bool TAppData::Maintenance() {
    bool changed = false;
    // Computed once, so every "@today" column added in this pass starts with the same date.
    const std::string today = SqlDate(Today());
    // One transaction: a file is upgraded with one sync instead of one per column.
    FHistoryTable = -1;
    InTransaction([&] {
        for (const TUpkeepRow& row : Upkeep) {
            // For table rows, ExistsTable decides, so a table that is already there is left as it
            // is.
            if (row.column == nullptr) {
                if (!ExistsTable(row.table)) {
                    ExecSQL(row.create);
                    changed = true;
                }
                continue;
            }
            // For example, employees.maxPaidHolidayAt gets today's date, while
            // employees.residentTax passes "" on as its initial value.
            const std::string initial = std::string(row.initial) == "@today" ? today : row.initial;
            // When CheckAddField reports that it added nothing, the loop skips the change flag and
            // the fills. This keeps fill statements from running again each time the file is
            // opened.
            if (!CheckAddField(row.table, row.column, row.type, initial)) continue;
            changed = true;
            // For example, when employees.isDriver is added, every employee with driverId>0 is set
            // to isDriver=1, while the rest keep the column's initial 0.
            for (const TUpkeepFill& fill : UpkeepFills)
                if (std::string(fill.table) == row.table && std::string(fill.column) == row.column) ExecSQL(fill.sql);
        }
        // Older files get the indexes too; creating an existing index changes nothing. The indexes the ones above
        // replaced go.
        for (const char* sql : Indexes)
            ExecSQL(sql);
        // These drops run after the replacement indexes are created, within the same transaction.
        // IF EXISTS lets them pass on files that never had the old indexes.
        for (const char* sql : {"DROP INDEX IF EXISTS ix_timecards_paid", "DROP INDEX IF EXISTS ix_timecards_absence"})
            ExecSQL(sql);
    });
    return changed;
}

// Writes one salary_employees row for each of the current company's salaries rows, using values
// from the salary itself and from the employee's current record. Returns the number of rows
// written.
int TAppData::SetDefaultDataToSalaryEmployees() {
    int written = 0;
    // Only the current company's salaries: the snapshot rows are written under its identifier.
    TQuery q = Select("SELECT * FROM salaries WHERE companyId=?", {CompanyID()});
    InTransaction([&] {
        // All rows are written inside one transaction opened after the query, so the REPLACE
        // statements are committed together.
        for (; !q.Eof(); q.Next()) {
            const int y = q.AsInteger("y"), m = q.AsInteger("m");
            TEmployee e;
            // If the employee record cannot be loaded, e keeps its default values and only its ID
            // is taken from the salary row. The snapshot is still written under that employee,
            // with default department, daily salary, regular minutes and adjustment tax.
            if (!LoadEmployeeRecord(q.AsInteger("employeeId"), e)) e.ID = q.AsInteger("employeeId");
            // y*100+m orders months as numbers. For example, 2023/11 gives 202311, which is
            // greater than 202310, so with perHour>0 it is stored as bstPart; 2023/10 gives 202310
            // and stays bstBase.
            const bool hourly = y * 100 + m > 202310 && q.AsInteger("perHour") > 0;
            // REPLACE overwrites any row with the same company, employee, year and month, so
            // running this again rewrites rows instead of failing on the key. State is always
            // esEnrollment. Employment insurance counts as enabled when the salary's
            // employmentInsurance amount is above zero. Department, daily salary, regular minutes
            // and residentTaxForAdjust come from the employee's current record, not the month's.
            // update_key is set to "MAINTAINANCE" on every row written here.
            ExecSQL("REPLACE INTO salary_employees(companyId,employeeId,y,m,state,departmentId,baseSalaryType,"
                    "BaseSalary,dailySalary,perHour,regularMinutes,overMinimum,hasSpouse,dependents,residentTax,"
                    "residentTaxForAdjust,enabledEmploymentInsurance,employmentInsuranceRate,memo,deleted,"
                    "created_at,updated_at,update_key)\r\nVALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                    {CompanyID(),
                     e.ID,
                     y,
                     m,
                     int(esEnrollment),
                     e.DepartmentID,
                     hourly ? int(bstPart) : int(bstBase),
                     q.AsInt64("baseSalary"),
                     e.DailySalary,
                     q.AsInteger("perHour"),
                     e.RegularMinutes,
                     q.AsInt64("overMinimum"),
                     q.AsInteger("hasSpouse"),
                     q.AsInteger("dependents"),
                     q.AsInt64("residentTax"),
                     e.ResidentTaxForAdjust,
                     q.AsFloat("employmentInsurance") > 0 ? 1 : 0,
                     q.AsFloat("employmentInsuranceRate"),
                     q.AsString("memo"),
                     q.AsInteger("deleted"),
                     q.Field("created_at"),
                     q.Field("updated_at"),
                     "MAINTAINANCE"});
            // Every salary row counts, including those whose employee record could not be loaded.
            ++written;
        }
    });
    return written;
}
