/*
 * Writes computed social insurance premiums onto a salary's deductions, and derives two inputs for
 * the insurance: a proposed monthly remuneration and the short-time worker test. Premium lines are
 * recognised by name. Position k in PremiumLineNames is also bit k of InsuranceTyped and index k
 * of the premium arrays.
 */
#include "domain/salaryinsurance.h"

namespace {

// The first deduction with exactly that name.
TSalaryItem* FindDeduction(TSalary& salary, const std::string& name) {
    for (const auto& item : salary.Deductions)
        if (item->Name == name) return item.get();
    return nullptr;
}

} // namespace

// -1 for an item that is not a deduction, or whose name matches no premium line.
int PremiumLineOf(const TSalaryItem& item) {
    if (item.Kind != sikDeduction) return -1;
    const auto& names = PremiumLineNames();
    for (int k = 0; k < PremiumLineCount; ++k)
        if (item.Name == names[size_t(k)]) return k;
    return -1;
}

void ApplySocialInsurance(TSalary& salary, const TSocialInsurancePremiums& premiums,
                          const std::array<const TSalaryItem*, PremiumLineCount>& items) {
    // Reset first, so uncomputed premiums leave no employer share.
    salary.EmployerInsurance = 0;
    if (!premiums.Computed) return;
    salary.EmployerInsurance = premiums.Employer;
    for (int k = 0; k < PremiumLineCount; ++k) {
        // A line whose bit is set keeps the amount the clerk typed.
        if (salary.InsuranceTyped & (1 << k)) continue;
        const int64_t amount = premiums.Employee[size_t(k)];
        TSalaryItem* line = FindDeduction(salary, PremiumLineNames()[size_t(k)]);
        if (!line) {
            // A missing line is added, as a copy of the template, only for a nonzero amount.
            if (amount == 0 || !items[size_t(k)]) continue;
            auto copy = std::make_unique<TSalaryItem>();
            copy->Assign(*items[size_t(k)]);
            line = copy.get();
            salary.Deductions.push_back(std::move(copy));
        }
        line->Price = double(amount);
        line->Memo = premiums.Memo[size_t(k)];
    }
}

int64_t ProposedRemuneration(const TEmployee& e, int scheduledDays, int scheduledMinutesPerDay) {
    int64_t pay = 0;
    switch (e.BaseSalaryType) {
    case bstDaily:
        pay = int64_t(e.DailySalary) * scheduledDays;
        break;
    case bstPart:
        // Example: 1,100 × 480 × 20 / 60 = 176,000; the integer division drops any fraction.
        pay = int64_t(e.PerHour) * scheduledMinutesPerDay * scheduledDays / 60;
        break;
    default:
        pay = e.BaseSalary;
        break;
    }
    for (const auto& item : e.SalaryItems)
        if (item->Kind == sikSupply && !item->IsCommission) pay += int64_t(item->Price);
    // Commissions are left out, and the fixed overtime allowance is added.
    return pay + e.OverMinimum;
}

bool IsShortTimeWorker(const TEmployee& e, const TCalcSetting& setting) {
    // The scheduled week against a full-time week of five of the rule set's days, whatever the kind of pay.
    const int day = e.RegularMinutes > 0 ? e.RegularMinutes : setting.RegularMinutes;
    const int days = e.WeeklyWorkDays > 0 ? e.WeeklyWorkDays : 5;
    // Short-time means under three quarters of the full week. Example: 300 × 4 × 4 = 4,800 < 480 ×
    // 5 × 3 = 7,200.
    return int64_t(day) * days * 4 < int64_t(setting.RegularMinutes) * 5 * 3;
}
