/*
 * Loads the enrolled employees, checks the drivers' hours for the salary month of the given day
 * and the 5-day leave rule for everyone, then sorts names into three lists. ComplianceLine turns
 * those lists into the home screen's single sentence.
 */
#include "screens/compliance/compliancesummary.h"

#include "app/periodselector.h"
#include "app/qtext.h"
#include "store/appdata.h"

TComplianceSummary SummarizeCompliance(TAppData& AData, TDateTime ADay) {
    TComplianceSummary summary;
    int year = 0, month = 0;
    SalaryMonthOf(ADay, year, month);
    TEmployeeList employees;
    AData.LoadEmployees(employees, TEmployeeFilter::Enrolled, false);
    std::vector<int> drivers;
    for (const auto& e : employees)
        if (e->IsDriver) drivers.push_back(e->ID);
    // The loop below reads these results with its own counter, one per driver in the order the IDs
    // were collected.
    const std::vector<TDriverCheck> checks = AData.CheckDrivers(drivers, year, month);
    std::vector<const TEmployee*> all;
    for (const auto& e : employees)
        all.push_back(e.get());
    // Indexed like employees, since all was filled in the same order.
    const std::vector<TFiveDayCheck> leave = AData.CheckFiveDayRules(all, ADay);
    size_t driver = 0;
    for (size_t i = 0; i < employees.size(); ++i) {
        const auto& e = employees[i];
        if (e->IsDriver) {
            // A driver with a broken rule goes only to the broken list, one with a near level only
            // to the near list.
            const TRuleLevel level = checks[driver++].Worst();
            if (level == rlBroken) summary.BrokenDrivers << Q(e->Name);
            if (level == rlNear) summary.NearDrivers << Q(e->Name);
        }
        if (leave[i].Level != rlOK) summary.LeaveToTake << Q(e->Name);
    }
    return summary;
}

namespace {

QString Names(const QStringList& names) {
    // Up to two names are joined in full; more are cut to two plus a count, e.g. five names A, B,
    // … give "A、B ほか3人".
    return names.size() <= 2 ? names.join("、") : QString("%1 ほか%2人").arg(names.mid(0, 2).join("、")).arg(names.size() - 2);
}

} // namespace

QString ComplianceLine(const TComplianceSummary& s) {
    QStringList parts;
    if (!s.BrokenDrivers.isEmpty()) parts << "労働時間の基準を超えたドライバー: " + Names(s.BrokenDrivers);
    if (!s.NearDrivers.isEmpty()) parts << "基準に近いドライバー: " + Names(s.NearDrivers);
    if (!s.LeaveToTake.isEmpty()) parts << "有給休暇の取得が必要な従業員: " + Names(s.LeaveToTake);
    // No parts means no line, so the home screen gets an empty string.
    if (parts.isEmpty()) return {};
    return "今月、" + parts.join("。") + "。（勤怠管理の「労働時間のチェック」で確認できます）";
}
