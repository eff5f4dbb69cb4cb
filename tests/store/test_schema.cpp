// Schema upkeep on a file of an earlier release, its idempotence, and the snapshot migration.

#include "store/appdatasql.h"
#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <set>

#include "storefixture.h"

namespace {

// The twelve tables of an earlier release with their base columns; the first column list is the key.
struct TOldTable {
    // Table name, followed by its primary-key columns and then its full column list, both
    // comma-separated for direct use in the CREATE TABLE.
    const char* name;
    const char* key;
    const char* columns;
};
const TOldTable OldTables[] = {
    {"companies", "id", "id,name,postNo,address1,address2,tel,fax,mail,memo,deleted,created_at,updated_at,update_key"},
    {"departments", "companyId,id", "companyId,id,name,sortIndex,memo,deleted,created_at,updated_at,update_key"},
    {"employees", "companyId,id",
     "companyId,id,code,name,sexuality,state,enterDate,leaveDate,departmentId,baseSalary,perHour,maxPaidHoliday,"
     "sortIndex,memo,deleted,created_at,updated_at,update_key"},
    {"employee_salary_items", "companyId,employeeId,salaryItemId",
     "companyId,employeeId,salaryItemId,price,sortIndex,memo,deleted,created_at,updated_at,update_key"},
    {"salary_items", "companyId,id",
     "companyId,id,kind,name,price,includePerHour,sortIndex,memo,deleted,created_at,updated_at,update_key"},
    {"settings", "companyId,id",
     "companyId,id,name,startDate,endDate,startOfWeek,legalHoliday,beginningOfPeriod,closingDay,regularMinutes,"
     "adjustSalaryMonth,enabledLegalOverMinutesPerMonth,legalMinutesPerDay,legalMinutesPerWeek,"
     "legalOverMinutesPerMonth,midnightStart,midnightEndFromYesterday,midnightEnd,rate_normal,rate_overInLegal,"
     "rate_overDay,rate_overWeek,rate_overMonth,rate_legalHoliday,rate_midnight,rate_holidayMidnight,memo,deleted,"
     "created_at,updated_at,update_key"},
    {"calendar_items", "companyId,calendarId,date",
     "companyId,calendarId,date,dayOfWeek,dayKind,name,businessKind,regularMinutes,sortIndex,memo,deleted,created_at,"
     "updated_at,update_key"},
    {"timecards", "companyId,employeeId,date",
     "companyId,employeeId,date,dayKind,businessKind,dayRate,startTime,endTime,workMinutes,breakMinutes,"
     "activeMinutes,regularMinutes,legalMinutes,overMinutes,break_normal,break_afterMidnight,break_midnight1,"
     "break_midnight2,work_normal,work_overInLegal,work_overDay,work_overWeek,work_overMonth,work_legalHoliday,"
     "work_midnight,work_holidayMidnight,adjust_break,adjust_work,week_minutes,monthOverMinutes,settingId,memo,"
     "deleted,created_at,updated_at,update_key"},
    {"timecard_details", "companyId,employeeId,date,timeId",
     "companyId,employeeId,date,timeId,timeKind,startTime,endTime,minutes,memo,deleted,created_at,updated_at,"
     "update_key"},
    {"salaries", "companyId,employeeId,y,m",
     "companyId,employeeId,y,m,status,perHour,baseSalary,paymentOverDay,paymentOverWeek,paymentOverMonth,"
     "paymentLegalHoliday,paymentMidnight,paymentHolidayMidnight,totalBase,totalSupply,totalDeduction,totalPayment,"
     "settingId,memo,deleted,created_at,updated_at,update_key"},
    {"salary_details", "companyId,employeeId,y,m,salaryItemId",
     "companyId,employeeId,y,m,salaryItemId,kind,price,includePerHour,memo,deleted,created_at,updated_at,update_key"},
    {"salary_scores", "companyId,employeeId,y,m",
     "companyId,employeeId,y,m,status,startDate,endDate,workDays,paidHolidays,activeMinutes,breakMinutes,"
     "overMinutes,work_normal,work_overInLegal,work_overDay,work_overWeek,work_overMonth,work_legalHoliday,"
     "work_midnight,work_holidayMidnight,memo,deleted,created_at,updated_at,update_key"},
};

// Each table is created with its composite primary key. The file is then given one company,
// setting 0, two employees and one September 2023 salary, so that the upgrade has rows to fill.
void BuildOldFile(const std::string& path) {
    SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    for (const TOldTable& t : OldTables)
        db.exec(std::string("CREATE TABLE ") + t.name + "(" + t.columns + ",PRIMARY KEY(" + t.key + "))");
    db.exec("INSERT INTO companies(id,name,deleted) VALUES(1,'旧会社',0)");
    db.exec("INSERT INTO settings(companyId,id,name,deleted) VALUES(1,0,'標準設定',0)");
    db.exec("INSERT INTO employees(companyId,id,code,name,deleted) VALUES(1,1,'001','旧社員',0),(1,2,'002','二',0)");
    db.exec("INSERT INTO salaries(companyId,employeeId,y,m,status,perHour,baseSalary,deleted) "
            "VALUES(1,1,2023,9,1,0,250000,0)");
}

// Column names are lower-cased, so two tables whose columns differ only in letter case compare as
// equal.
std::map<std::string, std::set<std::string>> Columns(TAppData& data) {
    std::map<std::string, std::set<std::string>> result;
    for (TQuery t = Sql(data).Select("SELECT name FROM sqlite_master WHERE type='table'"); !t.Eof(); t.Next()) {
        auto& set = result[t.AsString("name")];
        for (TQuery c = Sql(data).Select("SELECT lower(name) AS n FROM pragma_table_info(?)", {t.AsString("name")});
             !c.Eof(); c.Next())
            set.insert(c.AsString("n"));
    }
    return result;
}

// The indexes of the data file with their definitions.
std::map<std::string, std::string> IndexDefinitions(TAppData& data) {
    // Indexes whose sql is NULL, which SQLite creates itself for keys, are skipped.
    std::map<std::string, std::string> result;
    for (TQuery t = Sql(data).Select("SELECT name, sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL");
         !t.Eof(); t.Next())
        result[t.AsString("name")] = t.AsString("sql");
    return result;
}

int SchemaVersion(TAppData& data) {
    // SQLite increases schema_version on every schema change, so an unchanged value shows that no
    // table or index was altered.
    return Sql(data).GetIntValue("PRAGMA schema_version");
}

} // namespace

TEST(StoreSchema, UpkeepBringsAnOlderFileToTheCurrentSchemaOnce) {
    TTempFolder folder;
    BuildOldFile(folder.File("old.db"));
    CreateDataFile(folder.File("new.db"));
    TAppData current;
    current.SetFileName(folder.File("new.db"));
    ASSERT_TRUE(current.Connect());
    // A file just created needs no upkeep, and Maintenance reports false for it.
    EXPECT_FALSE(current.Maintenance()) << "a new file is already up to date";

    TAppData data;
    data.SetFileName(folder.File("old.db"));
    ASSERT_TRUE(data.Connect());
    EXPECT_FALSE(data.ExistsTable("salary_employees"));
    // An index of an earlier version, replaced since.
    Sql(data).ExecSQL("CREATE INDEX ix_timecards_absence ON timecards(companyId,employeeId,date) WHERE businessKind=6");
    EXPECT_TRUE(data.Maintenance());
    EXPECT_EQ(Columns(data), Columns(current));
    EXPECT_EQ(IndexDefinitions(data), IndexDefinitions(current));

    // The added columns get these values on the existing rows: an absence rate of 1.0, an
    // adjustment month of 6, and a holiday flag that is 0 in settings but 1 in salaries.
    EXPECT_EQ(Sql(data).GetFloatValue("SELECT absenceRate FROM settings"), 1.0);
    EXPECT_EQ(Sql(data).GetIntValue("SELECT residentTaxAdjustMonth FROM settings"), 6);
    EXPECT_EQ(Sql(data).GetIntValue("SELECT includeHolidayToOverMinimum FROM settings"), 0);
    EXPECT_EQ(Sql(data).GetIntValue("SELECT IncludeHolidayToOverMinimum FROM salaries"), 1);
    // Both old employees get today as their grant date. Their resident tax is left NULL, and
    // employment insurance is switched on.
    EXPECT_EQ(Sql(data).GetRecordCount("employees", "maxPaidHolidayAt=?", {SqlDate(Today())}), 2);
    EXPECT_EQ(Sql(data).GetRecordCount("employees", "residentTax IS NULL AND enabledEmploymentInsurance=1"), 2);
    EXPECT_EQ(Sql(data).GetRecordCount("sqlite_master", "type='index' AND name=?", {"ix_timecards_date"}), 1);

    // A second start-up changes nothing at all.
    const int version = SchemaVersion(data);
    // A value changed by hand has to survive the second upkeep, which reports false, alters no
    // schema and writes no defaults over it.
    Sql(data).ExecSQL("UPDATE settings SET absenceRate=0.5");
    EXPECT_FALSE(data.Maintenance());
    EXPECT_EQ(SchemaVersion(data), version);
    EXPECT_EQ(Sql(data).GetFloatValue("SELECT absenceRate FROM settings"), 0.5);

    // The loaders work on the upgraded file.
    EXPECT_EQ(data.LoadCompany(data.Company()), 1);
    TEmployee e;
    EXPECT_TRUE(data.LoadEmployee(1, e));
    EXPECT_EQ(e.Name, "旧社員");
    // The grant date filled in by the upkeep reloads as today.
    EXPECT_EQ(e.MaxPaidHolidayAt, Today());
}

// Creates one snapshot per salary row of company 1. The base salary, the resident tax, the memo
// and created_at come from the salary row; the day wage, the regular minutes, the department and
// residentTaxForAdjust come from the employee master.
TEST_F(StoreTest, SnapshotMigrationFollowsTheSalaryRowsOfTheCurrentCompany) {
    TEmployee e;
    e.Name = "山田";
    e.DailySalary = 9000;
    e.RegularMinutes = 450;
    e.DepartmentID = 3;
    e.ResidentTaxForAdjust = 1200;
    ASSERT_EQ(Data.SaveEmployee(e), 1);
    struct {
        int y, m, perHour, insurance, type, enabled;
    } cases[] = {
        {2023, 10, 1100, 500, 0, 1}, // up to October 2023 always monthly
        {2023, 11, 1100, 500, 2, 1}, // later with an hourly wage: hourly
        {2023, 12, 0, 500, 0, 1},    // later without one: monthly
        {2024, 1, 0, 0, 0, 0},       // no insurance deducted: not insured
    };
    // Every row has a base salary of 200,000, resident tax of 3,000 and the same memo and
    // timestamps, which the snapshot is expected to copy.
    for (const auto& c : cases)
        Sql(Data).ExecSQL(
            "INSERT INTO salaries(companyId,employeeId,y,m,perHour,baseSalary,employmentInsurance,"
            "employmentInsuranceRate,overMinimum,hasSpouse,dependents,residentTax,memo,deleted,created_at,"
            "updated_at) VALUES(1,1,?,?,?,200000,?,0.003,10000,1,2,3000,'メモ',0,'2024-02-01 10:00:00',"
            "'2024-02-02 11:00:00')",
            {c.y, c.m, c.perHour, c.insurance});
    // Another company's salary in the same file stays out of it.
    Sql(Data).ExecSQL(
        "INSERT INTO salaries(companyId,employeeId,y,m,perHour,baseSalary,deleted) VALUES(2,1,2024,2,0,1,0)");

    // Four snapshots are written, one per company-1 salary. Company 2's salary gets none.
    EXPECT_EQ(Data.SetDefaultDataToSalaryEmployees(), 4);
    EXPECT_EQ(Sql(Data).GetRecordCount("salary_employees", "companyId<>1"), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y * 100 + c.m);
        TQuery q = Sql(Data).Select("SELECT * FROM salary_employees WHERE companyId=1 AND employeeId=1 AND y=? AND m=?",
                                    {c.y, c.m});
        ASSERT_FALSE(q.Eof());
        // The type is 0 (monthly) or 2 (hourly, read back as bstPart below). Insurance is enabled
        // unless the row deducted nothing for it.
        EXPECT_EQ(q.AsInteger("baseSalaryType"), c.type);
        EXPECT_EQ(q.AsInteger("enabledEmploymentInsurance"), c.enabled);
        EXPECT_EQ(q.AsInteger("BaseSalary"), 200000);
        EXPECT_EQ(q.AsInteger("dailySalary"), 9000);
        EXPECT_EQ(q.AsInteger("regularMinutes"), 450);
        EXPECT_EQ(q.AsInteger("departmentId"), 3);
        EXPECT_EQ(q.AsInteger("residentTax"), 3000);
        EXPECT_EQ(q.AsInteger("residentTaxForAdjust"), 1200);
        EXPECT_EQ(q.AsString("memo"), "メモ");
        EXPECT_EQ(q.AsString("created_at"), "2024-02-01 10:00:00");
        // Rows written by the migration carry this update_key, spelled as it stands.
        EXPECT_EQ(q.AsString("update_key"), "MAINTAINANCE");
    }
    // A snapshot read back as the employee of a confirmed salary.
    auto snap = Data.LoadSalaryEmployee(1, 2023, 11);
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->BaseSalaryType, bstPart);
    EXPECT_EQ(snap->PerHour, 1100);
    EXPECT_EQ(snap->Name, "山田");
    EXPECT_FALSE(Data.LoadSalaryEmployee(1, 2022, 1));
}
