#pragma once
// Puts the social insurance premiums into a salary's deduction lines.

#include <array>

#include "domain/salary.h"
#include "domain/socialinsurance.h"

// Fills the premium lines (健康保険料, 介護保険料, 厚生年金保険料, 子ども・子育て支援金) of the salary's deductions
// with the computed premiums and their memos, and the employer's share. A line the clerk typed over
// (InsuranceTyped) keeps its amount. A salary without the line gets a copy of the company's item of that
// name when the premium is due (items: by TPremiumLine, nullptr where the company has none). Premiums that
// were not computed leave every line as typed and the employer's share 0. Does not recalculate the salary.
void ApplySocialInsurance(TSalary& salary, const TSocialInsurancePremiums& premiums,
                          const std::array<const TSalaryItem*, PremiumLineCount>& items);
// The premium line of the deduction, or -1 when it is none of them.
int PremiumLineOf(const TSalaryItem& item);

// The fixed monthly pay a grade is proposed from on joining: the base pay of a monthly employee, the daily pay ×
// scheduled days of a daily one, or the hourly pay × scheduled hours a day × days of an hourly one, plus the
// fixed overtime allowance and the employee's fixed supply items (commute allowance included, commission left
// out).
int64_t ProposedRemuneration(const TEmployee& employee, int scheduledDays, int scheduledMinutesPerDay);

// A short-time worker for the payment base days (11 instead of 17): a scheduled week (the employee's day × the
// scheduled days a week, five without them) under three quarters of five of the rule set's days.
bool IsShortTimeWorker(const TEmployee& employee, const TCalcSetting& setting);
