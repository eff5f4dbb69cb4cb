/*
 * Recalculates every stored card, and every salary still being edited, in memory and compares each
 * stored column with its fresh value. Card rows are grouped into index spans per employee. Each
 * employee's cards are loaded once and matched to the stored rows by day number. Editing salaries
 * are grouped by year and month, loaded one month at a time, then looked up by employee, year and
 * month. Compare turns each mismatch into a difference that carries the row's key.
 */
#include "workflows/audit.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "store/appdata.h"
#include "workflows/salaryactions.h"

namespace {

// A stored figure equals its recalculation when it does at the file's precision (six decimals).
bool Same(double a, double b) {
    // Half a millionth: 1.0000004 against 1.0 differs by 4e-7 and counts as equal, while 1.000001
    // differs by 1e-6 and is reported.
    return std::fabs(a - b) < 0.5e-6;
}

// Entry k names the column for kind k, which the loops pass to GetBreakDetail and GetWorkDetail.
const char* const BreakColumns[BreakTimeKindCount] = {"break_normal", "break_afterMidnight", "break_midnight1",
                                                      "break_midnight2"};
const char* const WorkColumns[WorkTimeKindCount] = {"work_normal",   "work_overInLegal",    "work_overDay",
                                                    "work_overWeek", "work_overMonth",      "work_legalHoliday",
                                                    "work_midnight", "work_holidayMidnight"};
// Indexed by kind minus OverTimeKindFirst, so entry 0 is the first over-time kind.
const char* const PaymentColumns[] = {"paymentOverInLegal",    "paymentOverDay",      "paymentOverWeek",
                                      "paymentOverMonth",      "paymentLegalHoliday", "paymentMidnight",
                                      "paymentHolidayMidnight"};

// The figures of a card as its save writes them, by column.
std::map<std::string, double> CardFigures(const TTimeCard& c, const TCalcSetting& setting) {
    // legalMinutes is written as 0 for a paid holiday and as the setting's daily legal minutes
    // otherwise.
    std::map<std::string, double> f{
        {"workMinutes", c.WorkTime.Minutes()},
        {"breakMinutes", c.BreakMinutes()},
        {"activeMinutes", c.ActiveMinutes()},
        {"legalMinutes", c.BusinessKind == bkPaidHoliday ? 0 : setting.LegalMinutesPerDay()},
        {"overMinutes", c.OverMinutes()},
        {"week_minutes", c.WeekMinutes},
        {"monthOverMinutes", c.MonthOverMinutes}};
    for (int k = 0; k < BreakTimeKindCount; ++k)
        f[BreakColumns[k]] = c.GetBreakDetail(k);
    for (int k = 0; k < WorkTimeKindCount; ++k)
        f[WorkColumns[k]] = c.GetWorkDetail(k);
    return f;
}

// The amounts of a salary as its save writes them, by column.
std::map<std::string, double> SalaryFigures(TSalary& s) {
    std::map<std::string, double> f{
        {"baseSalary", s.BaseSalary.Price},         {"totalOver", s.TotalOver.Price},
        {"overMinimum", s.OverMinimum.Price},       {"absenceDeduction", s.Absence.Price},
        {"lateAndEarly", s.LateAndEarly.Price},     {"incomeTax", s.IncomeTax.Price},
        {"residentTax", s.ResidentTax.Price},       {"employmentInsurance", s.EmploymentInsurance.Price},
        {"totalBase", s.TotalBase.Price},           {"totalSupply", s.TotalSupply.Price},
        {"totalDeduction", s.TotalDeduction.Price}, {"totalPayment", s.TotalPayment.Price}};
    for (int k = OverTimeKindFirst; k <= OverTimeKindLast; ++k)
        f[PaymentColumns[k - OverTimeKindFirst]] = s.OverItems[TOverTimeKind(k)].Price;
    return f;
}

// Only columns the stored row holds are checked; a stored column the recalculation lacks is
// skipped rather than reported.
void Compare(const TStoredFigures& stored, const std::map<std::string, double>& recalculated, TAuditDifference base,
             std::vector<TAuditDifference>& differences) {
    for (const auto& [column, value] : stored.Values) {
        const auto found = recalculated.find(column);
        if (found == recalculated.end() || Same(value, found->second)) continue;
        TAuditDifference d = base;
        d.Column = column;
        d.Stored = value;
        d.Recalculated = found->second;
        differences.push_back(d);
    }
}

} // namespace

TAuditResult AuditRecalculation(TAppData& data, const std::function<void(int done, int total)>& progress) {
    TAuditResult result;
    // Cards, employee by employee: loading a card recalculates it from its inputs and the cards before it.
    const std::vector<TStoredFigures> cards = data.LoadStoredCardFigures();
    std::map<int, std::pair<size_t, size_t>> byEmployee; // first and one-past-last index of each employee's rows
    for (size_t i = 0; i < cards.size(); ++i) {
        // The first row of an employee sets the span to (i, i+1); later rows move only its end, so
        // rows 3, 4 and 5 give (3, 6).
        auto [it, added] = byEmployee.try_emplace(cards[i].EmployeeID, i, i + 1);
        if (!added) it->second.second = i + 1;
    }
    int done = 0;
    for (const auto& [employeeID, span] : byEmployee) {
        TTimeCardList loaded;
        // The cards are loaded between the dates of the span's first and last rows.
        data.LoadTimeCards(employeeID, cards[span.first].Date, cards[span.second - 1].Date, loaded);
        std::map<int, const TTimeCard*> byDay;
        for (const auto& card : loaded)
            byDay[card->Date.DayNumber()] = card.get();
        for (size_t i = span.first; i < span.second; ++i) {
            const TStoredFigures& stored = cards[i];
            const auto card = byDay.find(stored.Date.DayNumber());
            // A stored row with no loaded card of its day is neither counted nor compared.
            if (card == byDay.end()) continue;
            ++result.Cards;
            const TTimeCard& c = *card->second;
            TAuditDifference base;
            base.EmployeeID = employeeID;
            base.Date = stored.Date;
            // A card's own setting wins; the file's setting applies only when the card has none.
            Compare(stored, CardFigures(c, c.Setting ? *c.Setting : data.Setting()), base, result.Differences);
        }
        // Called once per employee; the total is the number of distinct employees.
        if (progress) progress(++done, int(byEmployee.size()));
    }

    // Salaries still being edited: rebuilt from the cards as every screen shows them. A confirmed salary keeps
    // what it was saved with by design.
    std::vector<TStoredFigures> editing;
    // Since a month is below 100, the keys sort in calendar order.
    std::map<int, std::vector<TAppData::TSalaryKey>> byMonth; // year × 100 + month
    for (TStoredFigures& stored : data.LoadStoredSalaryFigures()) {
        if (stored.Status != dsEditing) continue;
        byMonth[stored.Year * 100 + stored.Month].push_back({stored.EmployeeID, stored.Year, stored.Month});
        editing.push_back(std::move(stored));
    }
    std::map<std::tuple<int, int, int>, std::unique_ptr<TSalary>> loaded;
    for (const auto& [month, keys] : byMonth) {
        // The i-th salary returned is filed under the i-th key of that month.
        auto salaries = LoadScoredSalaries(data, keys);
        for (size_t i = 0; i < keys.size(); ++i)
            loaded[{keys[i].EmployeeID, keys[i].Year, keys[i].Month}] = std::move(salaries[i]);
    }
    for (const TStoredFigures& stored : editing) {
        // operator[] inserts an empty pointer for a key that loaded nothing, and the check below
        // skips that key.
        auto& salary = loaded[{stored.EmployeeID, stored.Year, stored.Month}];
        if (!salary) continue;
        ++result.Salaries;
        TAuditDifference base;
        base.EmployeeID = stored.EmployeeID;
        base.Year = stored.Year;
        base.Month = stored.Month;
        Compare(stored, SalaryFigures(*salary), base, result.Differences);
    }
    return result;
}
