#pragma once
// TAppData: the one data module. It owns the connection to the data file and every statement sent to it:
// the connection and statement helpers, schema upkeep, masters, calculation settings, calendar, time cards
// and salaries. Every value enters a statement as a bound parameter; each save is one transaction.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/calcsetting.h"
#include "domain/driverhours.h"
#include "domain/edithistory.h"
#include "domain/paidleave.h"
#include "domain/records.h"
#include "domain/salary.h"
#include "domain/timecard.h"
#include "store/datafilecheck.h"
#include "store/sqlquery.h"

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

// Data types of CheckAddField; they decide the declared column type.
enum TFieldType {
    ftBoolean,
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftFloat,
    ftCurrency,
    ftDate,
    ftDateTime,
    ftString,
    ftBlob
};

using TDepartmentList = std::vector<std::unique_ptr<TDepartment>>;
using TEmployeeList = std::vector<std::unique_ptr<TEmployee>>;
using TTimeCardList = std::vector<std::unique_ptr<TTimeCard>>;
// Calendar days and business kinds keyed by day number.
using TCalendarItemMap = std::map<int, std::unique_ptr<TCalendarItem>>;
using TBusinessKindMap = std::map<int, TBusinessKind>;

// The figures of a stored card or salary as the data file holds them, by column name: what a recalculation
// audit compares with the figures recalculated from the record's inputs.
struct TStoredFigures {
    int EmployeeID = 0;
    TDateTime Date;          // a card's day
    int Year = 0, Month = 0; // a salary's month
    TDataStatus Status = dsEditing;
    std::vector<std::pair<std::string, double>> Values;
};

// Who LoadEmployees lists. Enrolled: enrolled and not past the leave date today (whom new cards are made for).
// Recorded: the employees employed during part of Period (enrolled, or retired with a leave date in it or later,
// within the hire date), and everyone else (retired, suspended or deleted included) who has a card in Period or
// a salary of SalaryYear/SalaryMonth, so that a month's figures never lose a person.
struct TEmployeeFilter {
    enum TKind { All, NotDeleted, Enrolled, Recorded } Kind = All;
    TPeriod Period;
    int SalaryYear = 0;
    int SalaryMonth = 0;

    TEmployeeFilter() = default;
    TEmployeeFilter(TKind kind) : Kind(kind) {}
    static TEmployeeFilter RecordedIn(TPeriod period, int salaryYear, int salaryMonth) {
        TEmployeeFilter f(Recorded);
        f.Period = period;
        f.SalaryYear = salaryYear;
        f.SalaryMonth = salaryMonth;
        return f;
    }
};

// The totals of one employee's stored cards over a period (the time card lists' totals rows).
struct TPeriodTotals {
    int EmployeeID = 0;
    double WorkDays = 0;
    double PaidHolidays = 0;
    double SpecialHolidays = 0;
    double SubstituteHolidays = 0;
    double AbsenceDays = 0;
    int LateComingMinutes = 0;
    int LeaveEarlyMinutes = 0;
    int ActiveMinutes = 0;
    int RegularMinutes = 0;
    std::array<int, BreakTimeKindCount> BreakMinutes{};
    std::array<int, WorkTimeKindCount> WorkMinutes{};
};

// A card of leave or absence on a day (the calendar's question before the day becomes a holiday).
struct TLeaveCard {
    int EmployeeID = 0;
    std::string EmployeeCode;
    std::string EmployeeName;
    TDateTime Date;
    TBusinessKind BusinessKind = bkPaidHoliday;
    double DayRate = 1.0;
};

// ---- home overviews ----
// A stored card as the home screen's overview marks it.
struct TCardMark {
    int EmployeeID = 0;
    int Day = 0; // day number
    TBusinessKind BusinessKind = bkNormal;
    double DayRate = 1.0;
    TDataStatus Status = dsEditing;
};
// A stored salary as the home screen's overview marks it.
struct TSalaryMark {
    int EmployeeID = 0;
    int Year = 0;
    int Month = 0;
    TDataStatus Status = dsEditing;
};

class TAppData {
public:
    TAppData();
    ~TAppData();
    TAppData(const TAppData&) = delete;
    TAppData& operator=(const TAppData&) = delete;

    // ---- connection ----
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& name);
    bool Connect();
    void Disconnect();
    bool GetConnected() const;
    const std::string& UpdateKey() const { return FUpdateKey; }
    // The last message of a failed Connect or saver.
    const std::string& LastError() const { return FLastError; }
    // What kept the last Connect from opening the file (dffNone after a successful one).
    TDataFileFault LastFault() const { return FLastFault; }
    // PRAGMA quick_check of the open file: empty when sound, else the first findings, one per line.
    std::string QuickCheck();

    // The current company (its ID filters every statement) and the active rule set: the data module's own
    // copy (ReplaceCalcSetting), or one the caller keeps (SetCalcSetting), or else the built-in defaults.
    // Records calculated with it point at it, so the object stays the same while the data module lives.
    TCompany& Company() { return FCompany; }
    int CompanyID() const { return FCompany.ID; }
    const TCalcSetting& Setting() const { return SettingOr(FSetting); }
    void SetCalcSetting(const TCalcSetting* setting) { FSetting = setting; }
    void ReplaceCalcSetting(const TCalcSetting& setting) {
        FOwnSetting.Assign(setting);
        FSetting = &FOwnSetting;
    }

    // Runs the work as one transaction (nested calls join the outer one as a savepoint).
    void InTransaction(const std::function<void()>& work);

    // ---- identifiers, counts and schema ----
    int GetNewID(const std::string& table, const std::string& idColumn);
    int GetNewDepartmentID() { return GetNewID("departments", "id"); }
    int GetNewSalaryItemID() { return GetNewID("salary_items", "id"); }
    bool ExistsTable(const std::string& name);
    bool ExistsField(const std::string& table, const std::string& column);
    // The companies that are not deleted.
    int GetCompanyCount();
    // Sets column := value for each id of the map, restricted to the current company; -1 when it failed.
    int UpdateSortIndex(const std::map<int, int>& sortList, const std::string& table, const std::string& column);

    // ---- schema upkeep ----
    bool Maintenance();
    int SetDefaultDataToSalaryEmployees();

    // ---- masters ----
    int LoadCompany(TCompany& company);
    int SaveCompany(TCompany& company);
    bool LoadDepartment(int id, TDepartment& department);
    std::unique_ptr<TDepartment> LoadDepartment(int id);
    int LoadDepartments(TDepartmentList& list);
    int SaveDepartment(TDepartment& department);
    bool LoadEmployee(int id, TEmployee& employee);
    std::unique_ptr<TEmployee> LoadEmployee(int id);
    // The employees the filter admits, in list order (sort index, code, ID).
    // The employees with their insurance and, withItems, their assigned salary items (a list that shows neither
    // pay nor items reads without them).
    int LoadEmployees(TEmployeeList& list, const TEmployeeFilter& filter = {}, bool withItems = true);
    int LoadEmployeeSalaryItems(TEmployee& employee);
    // The employees of the IDs (those that exist) with their insurance and, withItems, their assigned items, read
    // with a few set queries: one employee reads its own rows, more read the company's rows once.
    std::map<int, std::unique_ptr<TEmployee>> LoadEmployeesByID(const std::vector<int>& ids, bool withItems);
    // The employees of the IDs: those in known (read by the caller with their insurance and, withItems, their
    // items) as they are, the others read by LoadEmployeesByID and kept in Read.
    struct TEmployeesOfIDs {
        std::map<int, const TEmployee*> ByID;
        std::map<int, std::unique_ptr<TEmployee>> Read;
    };
    TEmployeesOfIDs EmployeesOfIDs(const std::vector<int>& ids, bool withItems, const TEmployeeList* known);
    // Every salary item of the company (deleted ones included) by ID.
    std::map<int, std::unique_ptr<TSalaryItem>> LoadSalaryItemMasters();
    int SaveEmployee(TEmployee& employee);
    int GetEmployeeCount();
    bool GetEmployeeParams(int AID, std::string& AName, std::string& ACode, std::string& ADepartment);
    int ClearEmployeeCooperations();
    bool LoadSalaryItem(int id, TSalaryItem& item);
    std::unique_ptr<TSalaryItem> LoadSalaryItem(int id);
    void LoadSalaryItems(TSalaryItemList& list, bool withCompanions);
    int SaveSalaryItem(TSalaryItem& item);
    void AddDefaultSalaryItems();
    void SaveListOrders(const std::string& table, const std::vector<const TBaseObject*>& items);

    // ---- master screens ----
    // Whether another employee of the company (deleted ones included) already has the code.
    bool EmployeeCodeInUse(const std::string& code, int exceptID);

    // ---- calculation settings ----
    int LoadCalcSetting(TCalcSetting& setting);
    int LoadSettingCalcs(TCalcSetting& setting, int tableKind);
    int SaveCalcSetting(TCalcSetting& setting);
    // The rule set's table of the drivers' working-hours figures and its agreement flag (the built-in figures
    // where a row is missing).
    void LoadDriverLimits(TCalcSetting& setting);

    // ---- the rule set of a new company ----
    // Saves the rule set a company registered on the day starts with: the built-in defaults with the rules
    // in force that day (withholding tables, employment insurance rate, month premium). The identifier, or -1
    // when the save failed.
    int SaveNewCompanyCalcSetting(TDateTime day);

    // ---- social insurance ----
    // The employee's birth date, insured flags and grade history (an employee without a row: insured unless paid
    // by the hour, no birth date, no grades). LoadEmployee and LoadEmployees fill them; SaveEmployee saves them.
    void LoadEmployeeInsurance(TEmployee& employee);
    // The rule set's insurer, collection and own rates; LoadCalcSetting and SaveCalcSetting carry them.
    void LoadInsuranceSetting(TCalcSetting& setting);
    // The company's items of the premium lines, by TPremiumLine (nullptr where there is none).
    std::array<std::unique_ptr<TSalaryItem>, PremiumLineCount> LoadPremiumItems();
    // Computes the premiums of the salary's employee for its month with the active rule set and puts them into
    // the salary's lines (ApplySocialInsurance); does not recalculate the salary. The premiums are returned.
    TSocialInsurancePremiums ApplySalaryInsurance(TSalary& salary);
    // ApplySalaryInsurance for every salary, the employees and the premium items read once. employees: the
    // salaries' employees when the caller has already read them with their insurance; any other is read.
    std::vector<TSocialInsurancePremiums> ApplySalaryInsurances(const std::vector<TSalary*>& salaries,
                                                                const TEmployeeList* employees = nullptr);
    // The stored salaries (not deleted) of the months from first to last (year × 100 + month), by employee and
    // month: the total paid, the days paid for (a monthly employee: the days of the pay period less whole days of
    // absence; a daily or hourly one: the days worked and paid leave, a half day counting whole) and the fixed pay.
    std::vector<TPaidMonth> LoadPaidMonths(int firstYearMonth, int lastYearMonth);
    // Adds each grade to its employee's history (replacing a row of the same month), all in one transaction;
    // the number of employees saved, or -1 (LastError set) when nothing was.
    int SaveInsuranceGrades(const std::vector<std::pair<int, TInsuranceGrade>>& grades);
    // The 随時改定 candidates among the enrolled insured employees, from the pay of the months from first to last:
    // the employee's name with the candidate, in list order.
    std::vector<std::pair<std::string, TRevisionCandidate>> LoadRevisionCandidates(int firstYearMonth,
                                                                                   int lastYearMonth);

    // ---- calendar ----
    bool LoadCalendarItem(TDateTime ADate, TCalendarItem& AItem);
    std::unique_ptr<TCalendarItem> LoadCalendarItem(TDateTime ADate);
    int LoadCalendarItems(TDateTime AStartDate, TDateTime AEndDate, TCalendarItemMap& AItems);
    int SaveCalendarItem(TCalendarItem& AItem);
    int LoadBusinessKinds(TDateTime AStartDate, TDateTime AEndDate, TBusinessKindMap& AKinds, int AExpandDays);
    int LoadBusinessKinds(TDateTime AMonthDate, TBusinessKindMap& AKinds, int AExpandDays);
    int GetBusinessDays(TDateTime AStartDate, TDateTime AEndDate, int& AWorkDays, int& ALegalHolidays,
                        int& AScheduledHolidays, int& ARegularMinutes);
    // The kind of a day that has no stored row.
    TBusinessKind DefaultBusinessKind(TDateTime day) const;

    // ---- calendar days with the time cards that follow them ----
    // Saves the days and brings the stored time cards in step, in one transaction as a card's save is: a card on
    // a saved day that had the day's previous business kind, day kind or scheduled minutes takes the new one,
    // and the cards around each day (the three days before and after, whose shifts may reach into it) and every
    // later card whose running totals include them are recalculated and saved in date order. Cards of a closed
    // pay period (confirmed card or salary) stay as they are. Returns the number of days saved, or -1 when the
    // save failed and nothing was kept (LastError tells why). With AClearLeave, a card of leave or absence on a
    // day that becomes a holiday takes the holiday's kind as a whole day: the leave is not used, the absence not
    // charged.
    int SaveCalendarItemsWithCards(std::vector<TCalendarItem>& AItems, bool AClearLeave = false);
    // The salaries of the day's salary month that are confirmed or locked: while there is one, the day's calendar
    // entry stays as the locked cards were calculated with.
    int ClosedSalaryCount(TDateTime ADay);
    // The cards of leave or absence (paid, special, substitute leave, absence) on the days, of pay periods still
    // open, by date and employee.
    std::vector<TLeaveCard> LoadLeaveCards(const std::vector<TDateTime>& ADays);

    // ---- time cards ----
    bool LoadTimeCard(int AEmployeeID, TDateTime ADate, TTimeCard& ATimeCard);
    std::unique_ptr<TTimeCard> LoadTimeCard(int AEmployeeID, TDateTime ADate);
    int LoadTimeCards(TDateTime ADate, TTimeCardList& AList);
    int LoadTimeCards(int AEmployeeID, TDateTime AStartDate, TDateTime AEndDate, TTimeCardList& AList);
    int LoadTimeCardDetails(TTimeCard& ATimeCard);
    int LoadTimeCardTotals(int AEmployeeID, TDateTime ADate, int& AWeekMinutes, int& AMonthOverMinutes,
                           const TCalcSetting* ASetting = nullptr);
    int LoadTimeCardTotals(TTimeCard& ATimeCard);
    int SaveTimeCard(TTimeCard& ATimeCard);
    int UpdateRelativeTimeCards(const TTimeCard& ATimeCard);
    // SaveTimeCard and UpdateRelativeTimeCards as one transaction: the later cards saved, or -1 when nothing was.
    int SaveTimeCardWithRelatives(TTimeCard& ATimeCard);
    // Sets the status of the employee's cards of the days; each card it changes gets its row of the edit history.
    int UpdateTimeCardStatus(int AEmployeeID, TDateTime AStartDate, TDateTime AEndDate, int AStatus);
    // The days of the period whose open working-day cards hold work entered by hand (or changed by hand after an
    // import), in date order: what an import would replace only when told to.
    std::vector<TDateTime> HandEnteredWorkDays(int AEmployeeID, TDateTime AStartDate, TDateTime AEndDate);
    // The employee's cards of the days whose status is not AStatus (what UpdateTimeCardStatus would change).
    int CountTimeCardsNotInStatus(int AEmployeeID, TDateTime AStartDate, TDateTime AEndDate, int AStatus);
    double GetUsedPaidHoliday(int AEmployeeID, TDateTime ABase, TDateTime AThen);
    // Totals of the stored cards of a period: of one employee (zero without cards), and of every employee with
    // cards, by employee ID (the time card lists).
    TPeriodTotals LoadPeriodTotals(int AEmployeeID, TDateTime AStartDate, TDateTime AEndDate);
    std::map<int, TPeriodTotals> LoadPeriodTotalsByEmployee(TDateTime AStartDate, TDateTime AEndDate);

    // ---- salaries ----
    std::unique_ptr<TSalary> LoadSalary(int AEmployeeID, int AYear, int AMonth);
    // A salary of an employee and month, as LoadSalaries takes them.
    struct TSalaryKey {
        int EmployeeID = 0, Year = 0, Month = 0;
    };
    // The stored salaries of the keys in their order (nullptr where there is none), each as LoadSalary gives it,
    // read in one transaction with a few set queries: the salaries, their lines, scores and employee snapshots
    // of the keys' months, the employees with their items and insurance, the item masters once and each business
    // year's calendar once. The keys of one month, or of one employee, read only their rows. A salary still being
    // edited is calculated from its stored score, unless the caller scores it again from the cards
    // (calculateEditing false), which calculates it anyway. employees: the salaries' employees when the caller
    // has already read them with their items and insurance; any other is read.
    std::vector<std::unique_ptr<TSalary>> LoadSalaries(const std::vector<TSalaryKey>& keys,
                                                       bool calculateEditing = true,
                                                       const TEmployeeList* employees = nullptr);
    void ApplySalaryData(const TQuery& AQuery, TSalary& ASalary);
    int LoadSalaryDetails(TSalary& ASalary);
    bool LoadSalaryScores(TSalary& ASalary);
    std::unique_ptr<TEmployee> LoadSalaryEmployee(int AEmployeeID, int AYear, int AMonth);
    int BuildSalaryScore(TSalary& ASalary);
    // BuildSalaryScore for every salary: one grouped query over the cards of each pay period and one over the
    // employees' paid leave balances.
    void BuildSalaryScores(const std::vector<TSalary*>& ASalaries);
    int64_t SaveSalary(TSalary& ASalary);
    int SaveSalaryEmployee(const TEmployee* AEmployee, int AYear, int AMonth);
    int SaveSalaryEmployee(int AEmployeeID, int AYear, int AMonth);
    int GetSalaryStatus(int AEmployeeID, TDateTime ATimeCardDate);

    // ---- salaries: the wage ledgers and their workflows ----
    // The attendance period whose cards a salary totals: its score's days, or the pay period of its attendance
    // month when it has no score yet.
    TPeriod SalaryPeriod(const TSalary& ASalary) const;
    // SaveSalary and, when the salary is deleted or its status differs from APreviousStatus, the status of the
    // employee's cards of its period (back to editing for a deleted salary), as one transaction. Returns the
    // salary's identifier, or -1 (LastError set) when nothing was saved and no card changed.
    int64_t SaveSalaryWithStatus(TSalary& ASalary, TDataStatus APreviousStatus);
    // The salary month of the latest confirmed (or locked) salary of any employee; false when none is.
    bool LastClosedSalaryMonth(int& AYear, int& AMonth);
    // The attendance month whose period a salary of (AYear, AMonth) totals under the rule set.
    static void AttendanceMonthOf(const TCalcSetting& ASetting, int AYear, int AMonth, int& AAttendanceYear,
                                  int& AAttendanceMonth) {
        AttendanceMonth(ASetting, AYear, AMonth, AAttendanceYear, AAttendanceMonth);
    }
    // The rows changed through this connection so far: while it stays the same, nothing was written.
    int64_t ChangeStamp();

    // ---- home overviews ----
    // The company's cards (not deleted) from the first day on, and its salaries from the first month on.
    std::vector<TCardMark> LoadCardMarks(TDateTime AFirstDay);
    std::vector<TSalaryMark> LoadSalaryMarks(int AFirstYear, int AFirstMonth);

    // ---- labour-law checks ----
    // The employee's shifts (cards with work) of the days, in date order.
    std::vector<TDriverShift> LoadDriverShifts(int AEmployeeID, TDateTime AFrom, TDateTime ATo);
    // The same for several employees at once, by employee.
    std::map<int, std::vector<TDriverShift>> LoadDriverShifts(const std::vector<int>& AEmployeeIDs, TDateTime AFrom,
                                                              TDateTime ATo);
    // The daily rules of the driver's shifts of the days (their days before and after taken into account).
    std::vector<TDriverDay> CheckDriverDaysOf(int AEmployeeID, TDateTime AFrom, TDateTime ATo);
    // The same for several drivers at once, by employee, their cards read at once.
    std::map<int, std::vector<TDriverDay>> CheckDriverDaysOf(const std::vector<int>& AEmployeeIDs, TDateTime AFrom,
                                                             TDateTime ATo);
    // The drivers' working-hours check of salary month (year, month) and its business year under the active rule
    // set.
    TDriverCheck CheckDriver(int AEmployeeID, int AYear, int AMonth);
    // The same check of several drivers, in their order, their cards read at once.
    std::vector<TDriverCheck> CheckDrivers(const std::vector<int>& AEmployeeIDs, int AYear, int AMonth);
    // The business days of the calendar in the days (both included).
    int CountWorkingDays(TDateTime AFrom, TDateTime ATo);
    // The working days of the days and the absence the cards record among them.
    TLeaveAttendance LoadLeaveAttendance(int AEmployeeID, TDateTime AFrom, TDateTime ATo);
    // The statutory paid leave of the employee from the hire date up to the day, and the 5-day rule on the day.
    TPaidLeaveLedger LoadPaidLeaveLedger(const TEmployee& AEmployee, TDateTime AUpTo);
    TFiveDayCheck CheckFiveDayRule(const TEmployee& AEmployee, TDateTime ADay);
    // The same for several employees, in their order, their cards read at once.
    std::vector<TPaidLeaveLedger> LoadPaidLeaveLedgers(const std::vector<const TEmployee*>& AEmployees,
                                                       TDateTime AUpTo);
    std::vector<TFiveDayCheck> CheckFiveDayRules(const std::vector<const TEmployee*>& AEmployees, TDateTime ADay);

    // ---- edit history ----
    // Where the changes written now come from (entered by default); TEditOriginScope sets it for a while.
    TEditOrigin EditOrigin() const { return FEditOrigin; }
    void SetEditOrigin(TEditOrigin AOrigin) { FEditOrigin = AOrigin; }
    // The changes recorded, oldest first: of a kind (-1 all), an employee (0 all), a record's date and the days
    // the changes were made in (zero dates: all).
    struct THistoryFilter {
        int Kind = -1;
        int EmployeeID = 0;
        TDateTime RecordDate;
        TDateTime ChangedFrom, ChangedTo;
    };
    std::vector<TEditRecord> LoadEditHistory(const THistoryFilter& AFilter);

    // ---- backup ----
    // Writes a consistent copy of the open data file to path with SQLite's backup function; the connection stays
    // open and an existing file at path is replaced. Fails with a message when the copy could not be made.
    void BackupTo(const std::string& path);

    // ---- recalculation audit ----
    // The calculated figures of every card that is not deleted (minutes per kind, running totals), by employee
    // and date; and the amounts of every salary that is not deleted, by employee and month.
    std::vector<TStoredFigures> LoadStoredCardFigures();
    std::vector<TStoredFigures> LoadStoredSalaryFigures();

private:
    // The raw statements stay inside the data module: callers get records and typed rows. (The store's tests
    // reach them through TAppDataSql.)
    friend struct TAppDataSql;

    // Runs one statement with bound values; returns the rows changed.
    int ExecSQL(const std::string& sql, const TSqlParams& params);
    // Runs a text of fixed statements separated by ";" (no values); returns the rows changed.
    int ExecSQL(const std::string& sql);
    // A text beginning with SELECT or SHOW is opened as a result; any other is executed as a command.
    TQuery Select(const std::string& sql, const TSqlParams& params = {});
    // Steps through a query's rows one at a time, for results too large to be worth keeping.
    void EachRow(const std::string& sql, const TSqlParams& params, const std::function<void(const TSqlRow&)>& row);
    // The same for a query of many employees, asked for in groups: "{ids}" in the text stands for a group's
    // placeholders, bound after the given values. Each employee is asked for once, in the order of their ids.
    void EachRowOfEmployees(const std::string& sql, const TSqlParams& params, const std::vector<int>& AEmployeeIDs,
                            const std::function<void(const TSqlRow&)>& row);
    TSqlValue GetValue(const std::string& sql, const TSqlParams& params = {});
    int GetIntValue(const std::string& sql, const TSqlParams& params = {}) { return GetValue(sql, params).AsInteger(); }
    double GetFloatValue(const std::string& sql, const TSqlParams& params = {}) {
        return GetValue(sql, params).AsFloat();
    }
    std::string GetStringValue(const std::string& sql, const TSqlParams& params = {}) {
        return GetValue(sql, params).AsString();
    }
    // The condition is program text with "?" for each value.
    int GetRecordCount(const std::string& table, const std::string& condition = {}, const TSqlParams& params = {});
    bool CheckAddField(const std::string& table, const std::string& column, TFieldType dataType,
                       const std::string& initialValue);
    int ClearTable(const std::string& table, const std::string& condition, const TSqlParams& params = {});
    TQuery SelectTimeCardTotals(int AEmployeeID, TDateTime AStartDate, TDateTime AEndDate);
    TQuery SelectTimeCardTotalsByEmployee(TDateTime AStartDate, TDateTime AEndDate);
    static TPeriodTotals PeriodTotalsOf(const TQuery& q);

    std::string FFileName;
    std::string FUpdateKey = "APP";
    std::string FLastError;
    TDataFileFault FLastFault = dffNone;
    TCompany FCompany;
    const TCalcSetting* FSetting = nullptr;
    TCalcSetting FOwnSetting;
    std::unique_ptr<SQLite::Database> FDatabase;
    std::map<std::string, std::unique_ptr<SQLite::Statement>> FStatements;
    int FTransactionDepth = 0;
    TEditOrigin FEditOrigin = eoEntered;
    int FHistoryTable = -1; // whether the file has the history table; -1 not known yet
    // The company calendar's stored days by date, read once and kept while nothing is written (ChangeStamp);
    // dropped when the file is closed or a transaction is rolled back.
    struct TCalendarDay {
        int Day = 0; // day number
        int Kind = 0;
        int Minutes = 0;
    };
    std::vector<TCalendarDay> FCalendarDays;
    int64_t FCalendarStamp = -1;
    const std::vector<TCalendarDay>& CalendarDays();

    // The history of a change: a row when the record's fields differ from before (none: a new record).
    bool HasHistoryTable();
    void RecordChange(THistoryKind AKind, int AEmployeeID, TDateTime ADate, const THistoryFields* ABefore,
                      const THistoryFields& AAfter);
    std::optional<THistoryCard> StoredCard(int AEmployeeID, TDateTime ADate);
    std::optional<THistoryFields> StoredCardFields(int AEmployeeID, TDateTime ADate);
    std::optional<THistoryFields> StoredSalaryFields(int AEmployeeID, int AYear, int AMonth);
    std::optional<THistoryFields> StoredCalendarDayFields(TDateTime ADate);

    SQLite::Database& Db();
    SQLite::Statement& Prepared(const std::string& sql, const TSqlParams& params);
    void MarkSaved(TBaseObject& record, bool isNew);
    // Runs a saver's work in one transaction; false (with LastError set) when it failed and was undone.
    bool TrySave(const std::function<void()>& work);

    void ApplyEmployeeData(const TQuery& q, TEmployee& e);
    // Within a saver's transaction: the employee's insurance rows, the rule set's insurance rows, and the deduction
    // items of the premium lines the company lacks.
    void WriteEmployeeInsurance(const TEmployee& e);
    void WriteInsuranceSetting(const TCalcSetting& s);
    void AddMissingPremiumItems();
    // The employee's own row without the assigned items.
    bool LoadEmployeeRecord(int id, TEmployee& employee);
    void ApplySalaryItemData(const TQuery& q, TSalaryItem& item);
    void ApplyCalendarData(const TQuery& q, TCalendarItem& item);
    void ApplyTimeCardData(const TQuery& q, TTimeCard& card);
    void ApplySettingData(const TQuery& q, TCalcSetting& s);
    // Breaks, running totals, business kinds and Calc for freshly read cards, sharing the queries.
    void CompleteTimeCards(const std::vector<TTimeCard*>& cards);
    int FillTimeCards(TQuery& q, TTimeCardList& list);
    void WriteTimeCard(TTimeCard& card);
    // The totals column workDays over the cards: the day rates counted as days at work, with the worked half of
    // a half day of the given kinds (program text: a list of business kinds).
    static std::string WorkDaysColumn(const char* halfDayKinds);
    static void AttendanceMonth(const TCalcSetting& setting, int year, int month, int& ay, int& am);
    // Each business year's working days and their scheduled minutes, read once per rule set and year.
    using TBusinessYears = std::map<std::pair<const TCalcSetting*, int>, std::pair<int, int>>;
    int YearlyAverageMinutes(const TCalcSetting& setting, int attendanceYear, int employeeMinutes,
                             TBusinessYears* years = nullptr);
    // The attendance period of the salary's month (not the one its score was saved with).
    static TPeriod SalaryPeriodOfMonth(const TSalary& s);
    struct TSalaryKeyRange;
    void ApplySalaryScores(const TQuery& q, TSalary& s);
    void ApplySalaryEmployeeData(const TQuery& q, TEmployee& e);
    // The assigned items (withItems) and the insurance of freshly read employees, with set queries.
    void CompleteEmployees(const std::vector<TEmployee*>& employees, bool withItems, bool withInsurance);
    // The insurance rows of the employees (only: a condition on employeeId, or empty for the whole company).
    void CompleteEmployeeInsurance(const std::map<int, TEmployee*>& byID, const std::string& only,
                                   const TSqlParams& params);
    void WriteSalaryEmployee(const TEmployee& e, int employeeID, int year, int month, double insuranceRate,
                             TDateTime created, TDateTime updated, const std::string& key);
};

// Sets the origin of the changes written while it lives, and puts the previous one back.
class TEditOriginScope {
public:
    TEditOriginScope(TAppData& AData, TEditOrigin AOrigin) : FData(AData), FPrevious(AData.EditOrigin()) {
        AData.SetEditOrigin(AOrigin);
    }
    ~TEditOriginScope() { FData.SetEditOrigin(FPrevious); }
    TEditOriginScope(const TEditOriginScope&) = delete;
    TEditOriginScope& operator=(const TEditOriginScope&) = delete;

private:
    TAppData& FData;
    TEditOrigin FPrevious;
};

// The user signed in to the system, as the edit history names who changed a record.
std::string CurrentUserName();

// Creates a new data file with every table and column of the current schema; fails when the file exists.
void CreateDataFile(const std::string& path);
// Why the file at path is not a data file of this program, or an empty text when it is one: the SQLite header,
// a sound file (integrity check), the program's base tables and a company that is not deleted. The file is only
// read.
std::string DataFileFault(const std::string& path);
