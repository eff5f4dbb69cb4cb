// The stored figures of cards and salaries that the recalculation audit compares with a recalculation.

#include "store/appdata.h"

namespace {

// The calculated columns of a card, as the card's save writes them.
const char* const CardColumns[] = {"workMinutes",          "breakMinutes",   "activeMinutes",       "legalMinutes",
                                   "overMinutes",          "break_normal",   "break_afterMidnight", "break_midnight1",
                                   "break_midnight2",      "work_normal",    "work_overInLegal",    "work_overDay",
                                   "work_overWeek",        "work_overMonth", "work_legalHoliday",   "work_midnight",
                                   "work_holidayMidnight", "week_minutes",   "monthOverMinutes"};

// The amounts of a salary, as the salary's save writes them.
const char* const SalaryColumns[] = {
    "baseSalary",       "paymentOverInLegal",  "paymentOverDay",      "paymentOverWeek",
    "paymentOverMonth", "paymentLegalHoliday", "paymentMidnight",     "paymentHolidayMidnight",
    "totalOver",        "overMinimum",         "absenceDeduction",    "lateAndEarly",
    "incomeTax",        "residentTax",         "employmentInsurance", "totalBase",
    "totalSupply",      "totalDeduction",      "totalPayment"};

// Appends one (column name, value) pair per listed column, in the array's order, so every row of a
// kind carries the same names in the same sequence. A NULL column is read as 0.0, so a stored NULL
// and a stored zero look the same to whoever compares them. N is taken from the array, so the
// reserve matches the number of pairs added.
template <size_t N> void ReadValues(const TQuery& q, const char* const (&columns)[N], TStoredFigures& row) {
    row.Values.reserve(N);
    for (const char* column : columns)
        row.Values.emplace_back(column, q.IsNull(column) ? 0.0 : q.AsFloat(column));
}

} // namespace

// Reads every non-deleted card of the current company, ordered by employee and then date. Year and
// Month stay at their defaults, and SELECT * has to return each name in CardColumns.
std::vector<TStoredFigures> TAppData::LoadStoredCardFigures() {
    std::vector<TStoredFigures> rows;
    TQuery q =
        Select("SELECT * FROM timecards WHERE companyId=? AND deleted=0 ORDER BY employeeId,date", {CompanyID()});
    for (; !q.Eof(); q.Next()) {
        TStoredFigures row;
        row.EmployeeID = q.AsInteger("employeeId");
        row.Date = q.AsDateTime("date");
        row.Status = TDataStatus(q.AsInteger("status"));
        ReadValues(q, CardColumns, row);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Same pattern for salaries, ordered by employee, year and month. Here Year and Month identify the
// row, and Date is left at its default.
std::vector<TStoredFigures> TAppData::LoadStoredSalaryFigures() {
    std::vector<TStoredFigures> rows;
    TQuery q = Select("SELECT * FROM salaries WHERE companyId=? AND deleted=0 ORDER BY employeeId,y,m", {CompanyID()});
    for (; !q.Eof(); q.Next()) {
        TStoredFigures row;
        row.EmployeeID = q.AsInteger("employeeId");
        row.Year = q.AsInteger("y");
        row.Month = q.AsInteger("m");
        row.Status = TDataStatus(q.AsInteger("status"));
        ReadValues(q, SalaryColumns, row);
        rows.push_back(std::move(row));
    }
    return rows;
}
