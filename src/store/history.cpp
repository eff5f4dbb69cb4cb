// The edit history: a row for every change of a time card, a salary or a calendar day, written in the same
// transaction as the change and never altered afterwards.

#include <cstdlib>
#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "store/appdata.h"

// The name stored with each history row: the first non-empty value of USERNAME, USER and LOGNAME,
// tried in that order. The fixed text 不明 is used only when neither the environment nor the account
// gives a name.
std::string CurrentUserName() {
    for (const char* name : {"USERNAME", "USER", "LOGNAME"})
        if (const char* value = std::getenv(name); value && *value) return value;
#ifndef _WIN32
    // A process started without a login environment still has its account.
    if (const passwd* account = getpwuid(getuid()); account && account->pw_name && *account->pw_name)
        return account->pw_name;
#endif
    return "不明";
}

// FHistoryTable caches the lookup: below zero means not looked up yet, and the first call stores 1
// or 0 so later calls skip the query. Without edit_history, every history method below returns at
// once, recording and loading nothing.
bool TAppData::HasHistoryTable() {
    if (FHistoryTable < 0) FHistoryTable = ExistsTable("edit_history") ? 1 : 0;
    return FHistoryTable == 1;
}

// Writes nothing when the table is missing or DescribeChange finds no change. The row takes a
// fresh historyId from GetNewID, the time from Now() and FEditOrigin as it stands at the call, so
// the caller sets the origin first. No transaction is opened here.
void TAppData::RecordChange(THistoryKind AKind, int AEmployeeID, TDateTime ADate, const THistoryFields* ABefore,
                            const THistoryFields& AAfter) {
    if (!HasHistoryTable()) return;
    const TFieldChange change = DescribeChange(ABefore, AAfter);
    if (!change.Changed) return;
    ExecSQL("INSERT INTO edit_history(companyId,historyId,recordKind,employeeId,recordDate,changedAt,userName,origin,"
            "oldValue,newValue)\r\nVALUES(?,?,?,?,?,?,?,?,?,?)",
            {CompanyID(), GetNewID("edit_history", "historyId"), int(AKind), AEmployeeID, SqlDate(ADate),
             SqlDateTime(Now()), CurrentUserName(), int(FEditOrigin), change.Old, change.New});
}

// Reads the stored card with no deleted filter, so a deleted card still yields its before state;
// no row gives nullopt. The date comes from ADate with its time dropped, not from the row.
std::optional<THistoryCard> TAppData::StoredCard(int AEmployeeID, TDateTime ADate) {
    TQuery q = Select("SELECT businessKind,dayRate,startTime,endTime,breakMinutes,activeMinutes,work_overDay,"
                      "work_overWeek,lateComingMinutes,leaveEarlyMinutes,status,deleted FROM timecards "
                      "WHERE companyId=? AND employeeId=? AND date=?",
                      {CompanyID(), AEmployeeID, SqlDate(ADate)});
    if (q.Eof()) return std::nullopt;
    THistoryCard c;
    c.Date = ADate.DateOnly();
    c.BusinessKind = q.AsInteger("businessKind");
    c.DayRate = q.AsFloat("dayRate");
    c.Start = q.AsDateTime("startTime");
    c.End = q.AsDateTime("endTime");
    c.BreakMinutes = q.AsInteger("breakMinutes");
    c.ActiveMinutes = q.AsInteger("activeMinutes");
    // Both overtimes are kept as one figure, e.g. 30 minutes over the day and 45 over the week
    // give 75.
    c.OverMinutes = q.AsInteger("work_overDay") + q.AsInteger("work_overWeek");
    c.LateComingMinutes = q.AsInteger("lateComingMinutes");
    c.LeaveEarlyMinutes = q.AsInteger("leaveEarlyMinutes");
    c.Status = q.AsInteger("status");
    c.Deleted = q.AsBool("deleted");
    return c;
}

// Skips the read when there is no history table, since RecordChange would record nothing anyway.
std::optional<THistoryFields> TAppData::StoredCardFields(int AEmployeeID, TDateTime ADate) {
    if (!HasHistoryTable()) return std::nullopt;
    const std::optional<THistoryCard> card = StoredCard(AEmployeeID, ADate);
    if (!card) return std::nullopt;
    return TimeCardFields(*card);
}

// Only status and totals are compared, not detail lines; a deleted salary row still counts as
// found.
std::optional<THistoryFields> TAppData::StoredSalaryFields(int AEmployeeID, int AYear, int AMonth) {
    if (!HasHistoryTable()) return std::nullopt;
    TQuery q =
        Select("SELECT status,baseSalary,totalSupply,totalDeduction,incomeTax,totalPayment,deleted FROM salaries "
               "WHERE companyId=? AND employeeId=? AND y=? AND m=?",
               {CompanyID(), AEmployeeID, AYear, AMonth});
    if (q.Eof()) return std::nullopt;
    THistorySalary s;
    s.Status = q.AsInteger("status");
    s.BaseSalary = q.AsFloat("baseSalary");
    s.TotalSupply = q.AsFloat("totalSupply");
    s.TotalDeduction = q.AsFloat("totalDeduction");
    s.IncomeTax = q.AsFloat("incomeTax");
    s.TotalPayment = q.AsFloat("totalPayment");
    s.Deleted = q.AsBool("deleted");
    return SalaryFields(s);
}

// Only the row with calendarId 0 is read; no row gives nullopt.
std::optional<THistoryFields> TAppData::StoredCalendarDayFields(TDateTime ADate) {
    if (!HasHistoryTable()) return std::nullopt;
    TQuery q = Select("SELECT businessKind,name,regularMinutes,deleted FROM calendar_items WHERE companyId=? AND "
                      "calendarId=0 AND date=?",
                      {CompanyID(), SqlDate(ADate)});
    if (q.Eof()) return std::nullopt;
    return CalendarDayFields(q.AsInteger("businessKind"), q.AsString("name"), q.AsInteger("regularMinutes"),
                             q.AsBool("deleted"));
}

// Each filter field has an 'any' value that leaves its condition out: a negative Kind, an
// EmployeeID of zero or less, and a default TDateTime for RecordDate or ChangedFrom. Parameters
// are bound in the order the conditions are appended, so both must grow together.
std::vector<TEditRecord> TAppData::LoadEditHistory(const THistoryFilter& AFilter) {
    std::vector<TEditRecord> records;
    if (!HasHistoryTable()) return records;
    std::string condition;
    TSqlParams params{CompanyID()};
    if (AFilter.Kind >= 0) {
        condition += " AND recordKind=?";
        params.emplace_back(AFilter.Kind);
    }
    if (AFilter.EmployeeID > 0) {
        condition += " AND employeeId=?";
        params.emplace_back(AFilter.EmployeeID);
    }
    if (AFilter.RecordDate != TDateTime()) {
        condition += " AND recordDate=?";
        params.emplace_back(SqlDate(AFilter.RecordDate));
    }
    if (AFilter.ChangedFrom != TDateTime()) {
        // Changes of the days, whole days: up to the end of the last day.
        condition += " AND changedAt>=? AND changedAt<?";
        // ChangedTo counts only when ChangedFrom is set. E.g. 10 May 14:00 to 12 May 09:00 becomes
        // changedAt from 10 May 00:00 up to, not including, 13 May 00:00.
        params.emplace_back(SqlDateTime(AFilter.ChangedFrom.DateOnly()));
        params.emplace_back(SqlDateTime(AFilter.ChangedTo.DateOnly().AddDays(1)));
    }
    // Rows come in historyId order and are read by column name, so SELECT * does not depend on
    // column order.
    for (TQuery q = Select("SELECT * FROM edit_history WHERE companyId=?" + condition + " ORDER BY historyId", params);
         !q.Eof(); q.Next()) {
        TEditRecord r;
        r.ID = q.AsInteger("historyId");
        r.Kind = THistoryKind(q.AsInteger("recordKind"));
        r.EmployeeID = q.AsInteger("employeeId");
        r.Date = q.AsDateTime("recordDate");
        r.ChangedAt = q.AsDateTime("changedAt");
        r.User = q.AsString("userName");
        r.Origin = TEditOrigin(q.AsInteger("origin"));
        r.Old = q.AsString("oldValue");
        r.New = q.AsString("newValue");
        records.push_back(std::move(r));
    }
    return records;
}
