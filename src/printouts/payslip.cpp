// The payslip's settings and the placing of a salary's lines into the slip's cells.

#include "printouts/payslip.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/appglobals.h"
#include "app/localsetting.h"
#include "app/qtext.h"
#include "app/styles.h"
#include "domain/numfmt.h"
#include "domain/timerange.h"
#include "workflows/salaryactions.h"

// Without a local setting the struct's defaults are returned unchanged; otherwise every field is
// read from the Salary section.
TPayslipSettings TPayslipSettings::Read() {
    TPayslipSettings s;
    const TLocalSetting* local = LocalSetting();
    if (!local) return s;
    namespace K = LocalKeys::Salary;
    s.Title = Q(local->Read(K::Title));
    s.PrintCopy = local->Read(K::PrintCopy);
    s.CopyTitleAdd = Q(local->Read(K::CopyTitleAdd));
    s.CutLineType = local->Read(K::CutLineType);
    s.PrintEmploymentInsuranceRate = local->Read(K::PrintEmploymentInsuranceRate);
    s.OverTimeAndMinusPrintLast = local->Read(K::OverTimeAndMinusPrintLast);
    s.PrintPenaltyMinus = local->Read(K::PrintPenaltyMinus);
    s.PrintSelectedSupplyOnly = local->Read(K::PrintSelectedSupplyOnly);
    s.PrintSelectedDeductionOnly = local->Read(K::PrintSelectedDeductionOnly);
    s.MarginLeft = local->Read(K::PrintMarginLeft);
    s.MarginTop = local->Read(K::PrintMarginTop);
    return s;
}

TPayslipColors TPayslipColors::FromStyle() {
    if (const TKestDriverStyle* st = KestDriverStyle())
        return {ToQColor(st->FSalaryDarkColor), ToQColor(st->FSalaryLightColor)};
    // Fixed fallback colours are used when no style is loaded.
    return {ToQColor(0x00387200), ToQColor(0x00A3D3A0)};
}

namespace {

QString Money(double value) {
    return Q(FormatFloat(",0", value));
}

QString Days(double value) {
    // Negative counts are clamped, so -0.5 reads "0日".
    return Q(FormatFloat("0.#日", std::max(0.0, value)));
}

// A line to place: its cell's texts, and whether the salary has it (an item the salary lacks shows only its
// name and may give way when the slip is full).
struct TEntry {
    TPayslipCell Cell;
    // False for an item the salary lacks; such an entry shows only its name, and Place drops it
    // first when cells run short.
    bool Had = true;
};

TEntry LineEntry(const TSalaryItem& line, double price) {
    return {{Q(line.Name), Q(line.Memo), Money(price), false}, true};
}

TEntry NamedEntry(const QString& name, double price) {
    return {{name, {}, Money(price), false}, true};
}

// The company's items of the kinds (a deleted one only while the salary has it) in list order, then the salary's
// own lines of those kinds that the list lacks.
std::vector<TEntry> ItemEntries(const TSalary& salary, const TSalaryItemList& companyItems, const TSalaryItemList& own,
                                std::initializer_list<TSalaryItemKind> kinds, bool hadOnly) {
    auto ofKind = [&](const TSalaryItem& item) {
        return std::find(kinds.begin(), kinds.end(), item.Kind) != kinds.end();
    };
    std::vector<TEntry> entries;
    for (const auto& item : companyItems) {
        if (!ofKind(*item)) continue;
        const TSalaryItem* line = salary.FindItem(item->ID);
        // A deleted item, or any item when hadOnly is set, is skipped unless the salary has its
        // line. Otherwise a missing line still gets a name-only cell.
        if ((item->Deleted || hadOnly) && !line) continue;
        if (line)
            entries.push_back(LineEntry(*line, line->Price));
        else
            entries.push_back({{Q(item->Name), {}, {}, false}, false});
    }
    // The salary's own lines whose IDs the company list lacks come last, in the order the salary
    // keeps them.
    for (const auto& line : own)
        if (ofKind(*line) && !FindByID(companyItems, line->ID)) entries.push_back(LineEntry(*line, line->Price));
    return entries;
}

// Places the entries into cells 0-19: `fixed` from slot 0 on, `left` after them, `right` from slot 19 down.
// Entries the salary lacks give way from the end when there is no room; anything else that does not fit fails.
void Place(std::array<TPayslipCell, 20>& cells, const std::vector<TEntry>& fixed, std::vector<TEntry> left,
           const std::vector<TEntry>& right, const char* group) {
    // If fixed and right together exceed 20, this unsigned subtraction wraps around; the first
    // condition of the check below still catches that case.
    const size_t room = cells.size() - fixed.size() - right.size();
    // Walks from the end and removes name-only entries only while left is still too long. For
    // example, with 4 fixed, 3 right and 15 left entries, room is 13, so the last two name-only
    // entries go.
    for (size_t i = left.size(); i-- > 0 && left.size() > room;)
        if (!left[i].Had) left.erase(left.begin() + std::ptrdiff_t(i));
    // The failure names the group, so the message says which side of the slip overflowed; nothing
    // has been written to the cells yet.
    if (fixed.size() + right.size() > cells.size() || left.size() > room)
        throw std::runtime_error(std::string("給与明細の") + group + "が多すぎて1枚の明細に収まりません。\r\n" +
                                 "印刷を中止しました。");
    size_t next = 0;
    for (const TEntry& e : fixed)
        cells[next++] = e.Cell;
    for (const TEntry& e : left)
        cells[next++] = e.Cell;
    // Right entries fill from slot 19 down, so the first one lands in the last cell of the lower
    // row and the next in slot 18.
    size_t last = cells.size();
    for (const TEntry& e : right)
        cells[--last] = e.Cell;
}

void BuildDays(TPayslipTable& t, const TTimeCardTotal& score) {
    const std::pair<const char*, double> days[] = {{"出勤日数", score.WorkDays},
                                                   {"有給消化数", score.PaidHolidays},
                                                   {"有給残数", score.AfterPaidHolidays},
                                                   {"特別休暇", score.SpecialHolidays},
                                                   {"代休", score.SubstituteHolidays}};
    // Only slots 0-4 get day counts; the rest of Days stays empty.
    for (size_t i = 0; i < std::size(days); ++i)
        t.Days[i] = {days[i].first, {}, Days(days[i].second), false};
}

void BuildHours(TPayslipTable& t, const TSalary& s) {
    size_t col = 0;
    // The total hours go in the memo with no amount, centred, unlike the money cells that follow.
    t.Hours[col++] = {"総労働時間", Q(MinutesToDurationText(s.Score.ActiveMinutes, true)), {}, true};
    const TCalcSetting& setting = SettingOr(s.Setting);
    for (int k = OverTimeKindFirst; k <= OverTimeKindLast; ++k) {
        if (k == wtkOverMonth && !setting.EnabledLegalOverMinutesPerMonth) continue;
        const auto found = s.OverItems.find(TOverTimeKind(k));
        // A kind with no entry uses a default item, so its cell shows that item's empty memo and
        // default price.
        const TSalaryItem line = found != s.OverItems.end() ? found->second : TSalaryItem();
        t.Hours[col++] = {Q(setting.GetWorkTimeKindString(k)), Q(line.Memo), Money(line.Price), false};
    }
    t.Hours[col++] = {"欠勤", Q(s.Absence.Memo), Money(s.Absence.Price), false};
    t.Hours[col++] = {"遅刻早退", Q(s.LateAndEarly.Memo), Money(s.LateAndEarly.Price), false};
}

void BuildPayments(TPayslipTable& t, const TSalary& s, const TSalaryItemList& companyItems,
                   const TPayslipSettings& settings) {
    // PrintPenaltyMinus keeps the sign SalaryPenalty gives; otherwise the slip shows its absolute
    // value.
    const double penalty = settings.PrintPenaltyMinus ? SalaryPenalty(s) : std::abs(SalaryPenalty(s));
    TEntry base = LineEntry(s.BaseSalary, s.BaseSalary.Price);
    base.Cell.MemoCentred = true;
    // The fixed overtime gets a cell only when its price is above zero.
    const bool overMinimum = s.OverMinimum.Price > 0;
    std::vector<TEntry> fixed{base}, left, right;
    // The fixed entries are the base salary, the fixed overtime, 残業手当 and 減額金; the supply and
    // total company items follow them.
    if (!settings.OverTimeAndMinusPrintLast) {
        if (overMinimum) fixed.push_back(LineEntry(s.OverMinimum, s.OverMinimum.Price));
        fixed.push_back(NamedEntry("残業手当", s.TotalOver.Price));
        fixed.push_back(NamedEntry("減額金", penalty));
        left = ItemEntries(s, companyItems, s.Supplies, {sikSupply, sikTotal}, settings.PrintSelectedSupplyOnly);
    } else {
        // Total-kind lines are pushed in reverse, and Place fills right from slot 19 down. Read
        // left to right, the row then ends with the fixed overtime, the totals in list order, 残業手当
        // and 減額金 in the last cell.
        left = ItemEntries(s, companyItems, s.Supplies, {sikSupply}, settings.PrintSelectedSupplyOnly);
        right.push_back(NamedEntry("減額金", penalty));
        right.push_back(NamedEntry("残業手当", s.TotalOver.Price));
        for (auto line = s.Supplies.rbegin(); line != s.Supplies.rend(); ++line)
            if ((*line)->Kind == sikTotal)
                right.push_back({{Q((*line)->Name), {}, Money((*line)->Price), false}, true});
        if (overMinimum) right.push_back(NamedEntry(Q(s.OverMinimum.Name), s.OverMinimum.Price));
    }
    Place(t.Payments, fixed, left, right, "支給項目");
}

void BuildDeductions(TPayslipTable& t, const TSalary& s, const TSalaryItemList& companyItems,
                     const TPayslipSettings& settings) {
    TPayslipCell insurance{"雇用保険", {}, {}, false};
    // The rate memo appears only when that setting is on, and the amount only when employment
    // insurance applies; otherwise the cell shows just its caption.
    if (settings.PrintEmploymentInsuranceRate) insurance.Memo = Q(s.EmploymentInsurance.Memo);
    if (s.EnabledEmploymentInsurance) insurance.Amount = Money(s.EmploymentInsurance.Price);
    const std::vector<TEntry> fixed{
        NamedEntry("所得税", s.IncomeTax.Price), NamedEntry("住民税", s.ResidentTax.Price), {insurance, true}};
    // The three statutory deductions take the first slots, the company deductions follow, and
    // nothing is placed from the end.
    Place(t.Deductions, fixed,
          ItemEntries(s, companyItems, s.Deductions, {sikDeduction}, settings.PrintSelectedDeductionOnly), {},
          "控除項目");
}

} // namespace

TPayslipTable BuildPayslipTable(const TSalary& salary, const TSalaryItemList& companyItems,
                                const TPayslipSettings& settings) {
    TPayslipTable t;
    BuildDays(t, salary.Score);
    BuildHours(t, salary);
    // The payments and deductions may throw, so a slip that does not fit yields no table at all.
    // The totals are formatted from the salary's own totals, not added up from the cells.
    BuildPayments(t, salary, companyItems, settings);
    BuildDeductions(t, salary, companyItems, settings);
    t.TotalSupply = Money(salary.TotalSupply.Price);
    t.TotalDeduction = Money(salary.TotalDeduction.Price);
    t.TotalPayment = Money(salary.TotalPayment.Price);
    return t;
}
