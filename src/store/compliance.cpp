// The figures of the labour-law checks: the drivers' shifts and the statutory paid leave, read from the cards.

#include <algorithm>
#include <map>

#include "store/appdata.h"

std::map<int, std::vector<TDriverShift>> TAppData::LoadDriverShifts(const std::vector<int>& AEmployeeIDs,
                                                                    TDateTime AFrom, TDateTime ATo) {
    std::map<int, std::vector<TDriverShift>> shifts;
    // Along the cards' key, one employee after another: each employee's shifts come in date order.
    EachRowOfEmployees("SELECT employeeId,date,startTime,endTime,work_overDay,work_overWeek,work_legalHoliday FROM "
                       "timecards\r\nWHERE companyId=? AND date BETWEEN ? AND ? AND deleted=0 AND workMinutes>0 AND "
                       "employeeId IN ({ids}) ORDER BY employeeId,date",
                       {CompanyID(), SqlDate(AFrom), SqlDate(ATo)}, AEmployeeIDs, [&](const TSqlRow& row) {
                           TDriverShift s;
                           s.Date = row.AsDateTime(1).DateOnly();
                           s.Start = row.AsDateTime(2);
                           s.End = row.AsDateTime(3);
                           s.OverMinutes = row.AsInteger(4) + row.AsInteger(5);
                           s.HolidayWork = row.AsInteger(6) > 0;
                           shifts[row.AsInteger(0)].push_back(s);
                       });
    return shifts;
}

std::vector<TDriverShift> TAppData::LoadDriverShifts(int AEmployeeID, TDateTime AFrom, TDateTime ATo) {
    auto shifts = LoadDriverShifts(std::vector<int>{AEmployeeID}, AFrom, ATo);
    return std::move(shifts[AEmployeeID]);
}

std::vector<TDriverDay> TAppData::CheckDriverDaysOf(int AEmployeeID, TDateTime AFrom, TDateTime ATo) {
    return std::move(CheckDriverDaysOf(std::vector<int>{AEmployeeID}, AFrom, ATo)[AEmployeeID]);
}

std::map<int, std::vector<TDriverDay>> TAppData::CheckDriverDaysOf(const std::vector<int>& AEmployeeIDs,
                                                                   TDateTime AFrom, TDateTime ATo) {
    const TCalcSetting& s = Setting();
    // The days before reach back for the rest, the week's long days and the days of holiday work: a week, or
    // the span of holiday work when it is longer.
    const int back = std::max(7, s.DriverLimits.HolidayWorkDays);
    auto shifts = LoadDriverShifts(AEmployeeIDs, AFrom.AddDays(-back), ATo.AddDays(1));
    std::map<int, std::vector<TDriverDay>> days;
    for (int id : AEmployeeIDs) {
        const auto [list, added] = days.try_emplace(id);
        if (!added) continue; // asked for twice
        for (TDriverDay& d : CheckDriverDays(std::move(shifts[id]), s.DriverLimits, s.StartOfWeek))
            if (d.Date >= AFrom.DateOnly() && d.Date <= ATo.DateOnly()) list->second.push_back(std::move(d));
    }
    return days;
}

TDriverCheck TAppData::CheckDriver(int AEmployeeID, int AYear, int AMonth) {
    return CheckDrivers({AEmployeeID}, AYear, AMonth).front();
}

std::vector<TDriverCheck> TAppData::CheckDrivers(const std::vector<int>& AEmployeeIDs, int AYear, int AMonth) {
    const TCalcSetting& s = Setting();
    const TPeriod month = s.PeriodOfMonth(AYear, AMonth);
    TDateTime yearStart, lastMonth;
    GetBusinessYear(month.End, yearStart, lastMonth, &s);
    // The months of the business year up to this one, and before them as many as can make months in a row.
    std::vector<TPeriod> months;
    int before = 0;
    for (int y = AYear, m = AMonth; months.size() < 24; m = m == 1 ? 12 : m - 1, y = m == 12 ? y - 1 : y) {
        const TPeriod p = s.PeriodOfMonth(y, m);
        if (p.End < yearStart && before++ == s.DriverLimits.MonthsInRow) break;
        months.insert(months.begin(), p);
    }
    const int yearIndex = std::min(before, s.DriverLimits.MonthsInRow);
    auto shifts = LoadDriverShifts(AEmployeeIDs, months.front().Start.AddDays(-1), month.End.AddDays(1));
    std::vector<TDriverCheck> checks;
    checks.reserve(AEmployeeIDs.size());
    for (int id : AEmployeeIDs)
        checks.push_back(
            CheckDriverHours(shifts[id], months, yearIndex, s.DriverLimits, s.DriverAgreement, s.StartOfWeek));
    return checks;
}

// The paid-leave and absence cards are read through partial indexes of their kinds. The kinds are written into
// the queries: with a bound kind the engine would prepare the statement again at every run, to see whether the
// index serves it.
static_assert(bkPaidHoliday == 3 && bkAbsence == 6, "the partial indexes of the cards name these kinds");

int TAppData::CountWorkingDays(TDateTime AFrom, TDateTime ATo) {
    if (ATo < AFrom) return 0;
    int work = 0, legal = 0, scheduled = 0, minutes = 0;
    GetBusinessDays(AFrom, ATo, work, legal, scheduled, minutes);
    return work;
}

namespace {
// A span's attendance: its working days, and its days of absence, never more than the working days.
TLeaveAttendance Attendance(int workingDays, double absenceDays) {
    TLeaveAttendance a;
    a.WorkingDays = workingDays;
    a.AbsenceDays = std::min(absenceDays, a.WorkingDays);
    return a;
}
} // namespace

TLeaveAttendance TAppData::LoadLeaveAttendance(int AEmployeeID, TDateTime AFrom, TDateTime ATo) {
    // Absence is what the cards record as absence; leave of every kind counts as attended.
    return Attendance(CountWorkingDays(AFrom, ATo),
                      GetFloatValue("SELECT TOTAL(dayRate) FROM timecards WHERE companyId=? AND employeeId=? AND "
                                    "businessKind=6 AND date BETWEEN ? AND ? AND deleted=0",
                                    {CompanyID(), AEmployeeID, SqlDate(AFrom), SqlDate(ATo)}));
}

TPaidLeaveLedger TAppData::LoadPaidLeaveLedger(const TEmployee& AEmployee, TDateTime AUpTo) {
    return std::move(LoadPaidLeaveLedgers({&AEmployee}, AUpTo).front());
}

std::vector<TPaidLeaveLedger> TAppData::LoadPaidLeaveLedgers(const std::vector<const TEmployee*>& AEmployees,
                                                             TDateTime AUpTo) {
    std::vector<TPaidLeaveLedger> ledgers(AEmployees.size());
    // Each employee's days of absence and of paid leave since the hire date, read for all of them at once; each
    // grant year's attendance adds up its own absence (a day rate of NULL adds nothing, as in
    // LoadLeaveAttendance). A year outside them reads its own.
    std::vector<int> ids;
    TDateTime earliest;
    for (const TEmployee* e : AEmployees)
        if (e->EnterDate != TDateTime()) {
            ids.push_back(e->ID);
            if (earliest == TDateTime() || e->EnterDate < earliest) earliest = e->EnterDate;
        }
    if (ids.empty()) return ledgers;
    std::map<int, std::map<int, double>> absence;  // by employee and day
    std::map<int, std::vector<TLeaveTaken>> taken; // by employee, in date order
    EachRowOfEmployees("SELECT employeeId,date,dayRate FROM timecards WHERE companyId=? AND businessKind=6 AND "
                       "date BETWEEN ? AND ? AND deleted=0 AND employeeId IN ({ids})",
                       {CompanyID(), SqlDate(earliest), SqlDate(AUpTo)}, ids, [&](const TSqlRow& row) {
                           absence[row.AsInteger(0)][row.AsDateTime(1).DayNumber()] +=
                               row.IsNull(2) ? 0.0 : row.AsFloat(2);
                       });
    // Put in date order here: asked for that order, the engine reads the cards' rows instead of the paid-leave
    // index alone.
    EachRowOfEmployees("SELECT employeeId,date,dayRate FROM timecards WHERE companyId=? AND businessKind=3 AND "
                       "date BETWEEN ? AND ? AND deleted=0 AND employeeId IN ({ids})",
                       {CompanyID(), SqlDate(earliest), SqlDate(AUpTo)}, ids, [&](const TSqlRow& row) {
                           TLeaveTaken t;
                           t.Date = row.AsDateTime(1).DateOnly();
                           t.Days = row.AsFloat(2);
                           taken[row.AsInteger(0)].push_back(t);
                       });
    for (auto& [id, days] : taken)
        std::sort(days.begin(), days.end(), [](const TLeaveTaken& a, const TLeaveTaken& b) { return a.Date < b.Date; });
    for (size_t i = 0; i < AEmployees.size(); ++i) {
        const TEmployee& e = *AEmployees[i];
        if (e.EnterDate == TDateTime()) continue;
        const int id = e.ID, first = e.EnterDate.DayNumber(), last = AUpTo.DayNumber();
        const std::map<int, double>& days = absence[id];
        std::vector<TLeaveTaken> own;
        for (const TLeaveTaken& t : taken[id])
            if (t.Date >= e.EnterDate.DateOnly()) own.push_back(t);
        ledgers[i] = BuildPaidLeaveLedger(
            e.EnterDate, e.WeeklyWorkDays, AUpTo,
            [&, id, first, last](TDateTime from, TDateTime to) {
                if (from.DayNumber() < first || to.DayNumber() > last) return LoadLeaveAttendance(id, from, to);
                double sum = 0;
                for (auto it = days.lower_bound(from.DayNumber()); it != days.end() && it->first <= to.DayNumber();
                     ++it)
                    sum += it->second;
                return Attendance(CountWorkingDays(from, to), sum);
            },
            std::move(own));
    }
    return ledgers;
}

TFiveDayCheck TAppData::CheckFiveDayRule(const TEmployee& AEmployee, TDateTime ADay) {
    return CheckFiveDayRules({&AEmployee}, ADay).front();
}

std::vector<TFiveDayCheck> TAppData::CheckFiveDayRules(const std::vector<const TEmployee*>& AEmployees,
                                                       TDateTime ADay) {
    std::vector<TFiveDayCheck> checks;
    checks.reserve(AEmployees.size());
    for (const TPaidLeaveLedger& ledger : LoadPaidLeaveLedgers(AEmployees, ADay))
        checks.push_back(
            CheckFiveDays(ledger, ADay, [this](TDateTime from, TDateTime to) { return CountWorkingDays(from, to); }));
    return checks;
}
