#pragma once
// The items of the wage ledger (賃金台帳), in the order both ledgers show them: once as rows (by employee),
// once as columns (by month). Each item knows its caption, its group, the marker the screens keep with it, how
// its value reads and how its values add up. After the attendance, payment and deduction items come the pay
// period and the hours a wage ledger must show by law (overtime, statutory holiday and late-night work).

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "domain/salary.h"

enum TLedgerGroup { lgNone = 0, lgAttendance = 1, lgPayments = 2, lgDeductions = 3, lgHours = 4 };
enum TLedgerValue { lvStatus, lvDays, lvDuration, lvAmount, lvPeriod };

// Markers of the item lines besides the premium kinds (1-7) and the company's item IDs.
constexpr int LedgerTotalSupply = 1022, LedgerTotalDeduction = 1023, LedgerTotalPayment = 1024, LedgerIncomeTax = 1051,
              LedgerResidentTax = 1052, LedgerInsurance = 1053, LedgerEmployerInsurance = 1060;

struct TLedgerItem {
    QString Caption;
    TLedgerGroup Group = lgNone;
    int Marker = 0;
    TLedgerValue Kind = lvAmount;
    bool TotalLine = false;   // 総支給額, 控除計, 差引支給額
    bool OverMinimum = false; // shown only when a salary has a fixed overtime allowance
    bool LastValue = false;   // a year's figure is the last month's, not a sum (有給残数)
    bool Fraction = false;    // an amount with fractions of a yen: rows show them, a sum drops them
    // The number shown (days, minutes or yen); none: an empty cell.
    std::function<std::optional<double>(const TSalary&)> Value;
};

using TLedgerItems = std::vector<TLedgerItem>;

// The group's caption ("勤怠他", "支給", "控除", "労働時間"; empty for none).
QString LedgerGroupCaption(TLedgerGroup group);

// The items for the rule set and the company's salary items (with the commission premium lines). The by-month
// ledger lists its first payments as 基本給, fixed overtime, 残業手当, 減額金. A deleted company item stays
// listed while one of the salaries has it, so that no amount the totals count goes missing.
TLedgerItems BuildLedgerItems(const TCalcSetting& setting, const TSalaryItemList& companyItems,
                              const std::vector<const TSalary*>& salaries, bool monthOrder);

// The text of the item's value for a salary.
QString LedgerText(const TLedgerItem& item, const TSalary& salary);
// The text of a number of the item's kind (a sum, or the last month's value).
QString LedgerNumberText(const TLedgerItem& item, double value);
// The forms of a CSV file, for spreadsheets: the caption with its unit ("基本給(円)", "出勤日数(日)",
// "総労働時間(分)"), and plain numbers (11504, 24.5, minutes as a whole number) with the period's year.
QString LedgerCsvCaption(const TLedgerItem& item);
QString LedgerCsvNumber(const TLedgerItem& item, double value);
QString LedgerCsvText(const TLedgerItem& item, const TSalary& salary);
// "3/21～4/20", or "4/1～30" within one month: a salary's attendance period.
QString SalaryPeriodText(const TTimeCardTotal& score);
