/*
 * Builds the ordered list of wage ledger items and turns a salary's values into screen and CSV
 * texts. BuildLedgerItems appends the status item, the attendance, payment and deduction groups,
 * the net pay, the employer's insurance share and then the legal hours, each item carrying a
 * closure that reads its number from a TSalary. LedgerText and LedgerCsvText switch on the item's
 * kind: status and period come straight from the salary, and the other kinds call the closure and
 * format it through LedgerNumberText or LedgerCsvNumber. The salaries passed in only decide
 * whether a deleted company item stays listed.
 */
#include "printouts/ledgeritems.h"

#include <cmath>

#include "app/qtext.h"
#include "domain/numfmt.h"
#include "domain/timerange.h"
#include "workflows/salaryactions.h"

namespace {

using TValue = std::function<std::optional<double>(const TSalary&)>;

// Only caption, group, kind, value and marker are set here; the flags TotalLine, LastValue,
// Fraction and OverMinimum stay false, and callers set them on items.back() after pushing.
TLedgerItem Item(const QString& caption, TLedgerGroup group, TLedgerValue kind, TValue value, int marker = 0) {
    TLedgerItem item;
    item.Caption = caption;
    item.Group = group;
    item.Kind = kind;
    item.Value = std::move(value);
    item.Marker = marker;
    return item;
}

// The price function always yields a number, so an Amount item never shows an empty cell. The
// captureless lambdas at the call sites convert to this function pointer.
TLedgerItem Amount(const QString& caption, TLedgerGroup group, double (*price)(const TSalary&), int marker = 0) {
    return Item(
        caption, group, lvAmount, [price](const TSalary& s) { return std::optional<double>(price(s)); }, marker);
}

// A company item's line of the salary; empty when the salary has none.
TLedgerItem CompanyItem(const TSalaryItem& item, TLedgerGroup group) {
    // The ID is captured by value, so the closure does not depend on the company list outliving
    // it, and the same ID becomes the item's marker. A salary without the line gives an empty
    // cell, not 0.
    const int id = item.ID;
    return Item(
        Q(item.Name), group, lvAmount,
        [id](const TSalary& s) -> std::optional<double> {
            if (const TSalaryItem* line = s.FindItem(id)) return line->Price;
            return std::nullopt;
        },
        id);
}

// True as soon as any salary has a line with the ID. An empty list gives false, so a deleted item
// is then left out.
bool AnyHas(const std::vector<const TSalary*>& salaries, int id) {
    for (const TSalary* s : salaries)
        if (s->FindItem(id)) return true;
    return false;
}

void AddAttendance(TLedgerItems& items, const TCalcSetting& setting) {
    // Turns a pointer to a TTimeCardTotal member into a reader, so one lambda serves all five day
    // counts.
    auto days = [](double TTimeCardTotal::*field) {
        return [field](const TSalary& s) { return std::optional<double>(s.Score.*field); };
    };
    items.push_back(Item("出勤日数", lgAttendance, lvDays, days(&TTimeCardTotal::WorkDays)));
    items.push_back(Item("有給消化数", lgAttendance, lvDays, days(&TTimeCardTotal::PaidHolidays)));
    items.push_back(Item("有給残数", lgAttendance, lvDays, days(&TTimeCardTotal::AfterPaidHolidays)));
    // Marks the remaining paid holidays as a balance: a year's total takes the last month's figure
    // instead of adding the months up.
    items.back().LastValue = true;
    items.push_back(Item("特別休暇", lgAttendance, lvDays, days(&TTimeCardTotal::SpecialHolidays)));
    items.push_back(Item("代休", lgAttendance, lvDays, days(&TTimeCardTotal::SubstituteHolidays)));
    items.push_back(Item("総労働時間", lgAttendance, lvDuration,
                         [](const TSalary& s) { return std::optional<double>(s.Score.ActiveMinutes); }));
    // Adds one amount item per overtime kind, with the kind as its marker. The monthly excess kind
    // is left out unless the setting enables it. A salary with no entry for a kind shows 0.
    for (int k = OverTimeKindFirst; k <= OverTimeKindLast; ++k) {
        if (k == wtkOverMonth && !setting.EnabledLegalOverMinutesPerMonth) continue;
        items.push_back(Item(
            Q(setting.GetWorkTimeKindString(k)), lgAttendance, lvAmount,
            [k](const TSalary& s) -> std::optional<double> {
                auto found = s.OverItems.find(TOverTimeKind(k));
                return found != s.OverItems.end() ? found->second.Price : 0.0;
            },
            k));
    }
    items.push_back(Amount("欠勤", lgAttendance, [](const TSalary& s) { return s.Absence.Price; }));
    items.push_back(Amount("遅刻早退", lgAttendance, [](const TSalary& s) { return s.LateAndEarly.Price; }));
}

void AddPayments(TLedgerItems& items, const TSalaryItemList& companyItems, const std::vector<const TSalary*>& salaries,
                 bool monthOrder) {
    const QString overMinimumName = Q(SalaryCaptions().OverMinimumName);
    TLedgerItem base = Amount("基本給", lgPayments, [](const TSalary& s) { return s.BaseSalary.Price; });
    TLedgerItem over = Amount("残業手当", lgPayments, [](const TSalary& s) { return s.TotalOver.Price; });
    TLedgerItem fixed = Amount(overMinimumName, lgPayments, [](const TSalary& s) { return s.OverMinimum.Price; });
    // Lets the grids hide this item when no salary has a fixed overtime allowance.
    fixed.OverMinimum = true;
    TLedgerItem penalty = Amount("減額金", lgPayments, [](const TSalary& s) { return SalaryPenalty(s); });
    // With monthOrder the fixed overtime comes before 残業手当 (base, fixed, over, penalty); otherwise
    // it comes after it (base, over, fixed, penalty).
    if (monthOrder)
        items.insert(items.end(), {base, fixed, over, penalty});
    else
        items.insert(items.end(), {base, over, fixed, penalty});
    // Supply and total company items follow in list order. A deleted one is kept only while some
    // salary still has its line.
    for (const auto& item : companyItems)
        if ((item->Kind == sikSupply || item->Kind == sikTotal) && (!item->Deleted || AnyHas(salaries, item->ID)))
            items.push_back(CompanyItem(*item, lgPayments));
    items.push_back(Amount(
        "総支給額", lgPayments, [](const TSalary& s) { return s.TotalSupply.Price; }, LedgerTotalSupply));
    items.back().TotalLine = true;
}

void AddDeductions(TLedgerItems& items, const TSalaryItemList& companyItems,
                   const std::vector<const TSalary*>& salaries) {
    items.push_back(Amount(
        "所得税", lgDeductions, [](const TSalary& s) { return s.IncomeTax.Price; }, LedgerIncomeTax));
    items.push_back(Amount(
        "住民税", lgDeductions, [](const TSalary& s) { return s.ResidentTax.Price; }, LedgerResidentTax));
    items.push_back(Amount(
        "雇用保険", lgDeductions, [](const TSalary& s) { return s.EmploymentInsurance.Price; }, LedgerInsurance));
    // Same rule as the payments, applied to the deduction kind.
    for (const auto& item : companyItems)
        if (item->Kind == sikDeduction && (!item->Deleted || AnyHas(salaries, item->ID)))
            items.push_back(CompanyItem(*item, lgDeductions));
    items.push_back(Amount(
        "控除計", lgDeductions, [](const TSalary& s) { return s.TotalDeduction.Price; }, LedgerTotalDeduction));
    items.back().TotalLine = true;
}

// What the law asks of a wage ledger besides the days and the total hours: the pay period, and the hours of
// statutory overtime, statutory holiday work and late-night work. The monthly excess and the late-night
// categories are surcharges on minutes already counted elsewhere, so they are not added again.
void AddHours(TLedgerItems& items) {
    // The period has no value closure; both text functions build it from the score's start and end
    // dates instead.
    items.push_back(Item("賃金計算期間", lgHours, lvPeriod, nullptr));
    auto minutes = [](std::initializer_list<TWorkTimeKind> kinds) {
        // The kinds are copied into a vector because the initializer_list's backing array ends
        // with the call, and the returned closure outlives it.
        std::vector<TWorkTimeKind> list(kinds);
        return [list](const TSalary& s) {
            int sum = 0;
            for (TWorkTimeKind k : list)
                sum += s.Score.GetWorkMinutes(k);
            return std::optional<double>(sum);
        };
    };
    items.push_back(Item("時間外労働時間", lgHours, lvDuration, minutes({wtkOverDay, wtkOverWeek})));
    items.push_back(Item("休日労働時間", lgHours, lvDuration, minutes({wtkLegalHoliday})));
    items.push_back(Item("深夜労働時間", lgHours, lvDuration, minutes({wtkMidnight, wtkHolidayMidnight})));
}

} // namespace

QString LedgerGroupCaption(TLedgerGroup group) {
    switch (group) {
    case lgAttendance:
        return "勤怠他";
    case lgPayments:
        return "支給";
    case lgDeductions:
        return "控除";
    case lgHours:
        return "労働時間";
    default:
        return {};
    }
}

TLedgerItems BuildLedgerItems(const TCalcSetting& setting, const TSalaryItemList& companyItems,
                              const std::vector<const TSalary*>& salaries, bool monthOrder) {
    TLedgerItems items;
    // The status item heads the list with no group and no closure; its text comes from
    // DataStatusText.
    items.push_back(Item("入力", lgNone, lvStatus, nullptr));
    AddAttendance(items, setting);
    AddPayments(items, companyItems, salaries, monthOrder);
    AddDeductions(items, companyItems, salaries);
    items.push_back(Amount(
        "差引支給額", lgNone, [](const TSalary& s) { return s.TotalPayment.Price; }, LedgerTotalPayment));
    items.back().TotalLine = true;
    // What the company pays on top: the employer's share of the social insurance premiums. The company's bill is
    // the whole premiums of all employees with the fraction dropped, so the sum drops the fraction once.
    items.push_back(Amount(
        "法定福利費", lgNone, [](const TSalary& s) { return s.EmployerInsurance; }, LedgerEmployerInsurance));
    // Rows show up to two decimals through LedgerText's ",0.##", while LedgerNumberText floors a
    // sum. For example, 1234.56 reads "1,234". The 1e-7 keeps a sum such as 1234.9999999 from
    // dropping to 1234.
    items.back().Fraction = true;
    AddHours(items);
    return items;
}

QString LedgerNumberText(const TLedgerItem& item, double value) {
    // Days show one decimal at most ("2.5日", "3日"); durations truncate to whole minutes. Status
    // and period give an empty text, since they have no number.
    switch (item.Kind) {
    case lvDays:
        return Q(FormatFloat("0.#日", value));
    case lvDuration:
        return Q(MinutesToDurationText(int(value), true));
    case lvAmount:
        return Q(FormatFloat(",0", item.Fraction ? std::floor(value + 1e-7) : value));
    default:
        return {};
    }
}

QString LedgerText(const TLedgerItem& item, const TSalary& salary) {
    if (item.Kind == lvStatus) return Q(DataStatusText(salary.Status));
    if (item.Kind == lvPeriod) return SalaryPeriodText(salary.Score);
    // An item without a closure, or a value that is missing, leaves the cell empty.
    const std::optional<double> value = item.Value ? item.Value(salary) : std::nullopt;
    if (value && item.Fraction) return Q(FormatFloat(",0.##", *value));
    return value ? LedgerNumberText(item, *value) : QString();
}

QString SalaryPeriodText(const TTimeCardTotal& score) {
    // A start date whose day number is zero or less gives an empty text.
    if (score.StartDate.DayNumber() <= 0) return {};
    const bool sameMonth =
        YearOf(score.StartDate) == YearOf(score.EndDate) && MonthOf(score.StartDate) == MonthOf(score.EndDate);
    // The end drops its month when both dates fall in the same month of the same year: "4/1～30"
    // against "3/21～4/20".
    return Q(FormatDateTime("M/d", score.StartDate) + "～" + FormatDateTime(sameMonth ? "d" : "M/d", score.EndDate));
}

QString LedgerCsvCaption(const TLedgerItem& item) {
    switch (item.Kind) {
    case lvDays:
        return item.Caption + "(日)";
    case lvDuration:
        return item.Caption + "(分)";
    case lvAmount:
        return item.Caption + "(円)";
    default:
        return item.Caption;
    }
}

QString LedgerCsvNumber(const TLedgerItem& item, double value) {
    switch (item.Kind) {
    case lvDays:
        return Q(FormatFloat("0.##", value));
    case lvDuration:
    case lvAmount:
        // Minutes and yen round to the nearest whole number, with halves going away from zero
        // (90.5 becomes 91). Days keep up to two decimals instead.
        return QString::number(static_cast<long long>(std::llround(value)));
    default:
        return {};
    }
}

QString LedgerCsvText(const TLedgerItem& item, const TSalary& salary) {
    if (item.Kind == lvStatus) return Q(DataStatusText(salary.Status));
    if (item.Kind == lvPeriod) {
        // Unlike SalaryPeriodText, both ends carry the full year, month and day, so a spreadsheet
        // can read them as dates.
        if (salary.Score.StartDate.DayNumber() <= 0) return {};
        return Q(FormatDateTime("yyyy/M/d", salary.Score.StartDate) + "～" +
                 FormatDateTime("yyyy/M/d", salary.Score.EndDate));
    }
    const std::optional<double> value = item.Value ? item.Value(salary) : std::nullopt;
    return value ? LedgerCsvNumber(item, *value) : QString();
}
