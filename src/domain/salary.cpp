/*
 * Computes one employee's pay for one month. ApplyEmployee loads the employee's rates and copies
 * their supply and deduction items. ApplyScore turns the time-card totals in Score into base pay
 * for daily and hourly employees, then calls Calc. Calc derives the premium lines, the missed-time
 * deductions, the totals, employment insurance and income tax. Because Calc reads the prices and
 * items the other two leave, ApplyEmployee must come first. Sums are kept in TExact and rounded to
 * whole yen only where a line's price is fixed. Rates, roundings and tax tables come from S(): the
 * attached Setting, or the defaults when none is attached.
 */
#include "domain/salary.h"

#include <algorithm>
#include <fmt/format.h>

#include "domain/exact.h"
#include "domain/numfmt.h"
#include "domain/timerange.h"

namespace {

// Separator of the explanation texts built here; SplitLines cuts on it and skips its two
// characters.
const char* const CRLF = "\r\n";

// Sets only a line's identity; price and memo are left to the calculation.
void InitLine(TSalaryItem& item, const std::string& name, TSalaryItemKind kind, bool allowEdit, int id) {
    item.Name = name;
    item.Kind = kind;
    item.AllowEdit = allowEdit;
    item.ID = id;
}

// Minutes as clock text through THMTime, for the commission detail lines.
std::string ClockText(int minutes) {
    THMTime t;
    t.SetAsMinutes(minutes);
    return t.ToString();
}

// Empty parts between two separators are kept, and a trailing part is kept only if it is not
// empty. So "a\r\nb" gives two lines, "a\r\n" gives one and an empty text gives none.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find(CRLF, pos);
        if (end == std::string::npos) {
            if (pos < text.size()) lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// Brings a double price, day count or rate into TExact for the exact arithmetic below.
TExact Ex(double v) {
    return TExact::FromDouble(v);
}

} // namespace

// One process-wide instance, created on the first call.
TSalaryCaptions& SalaryCaptions() {
    static TSalaryCaptions captions;
    return captions;
}

// Setting is still null here, so the rate and the premium line names come from S()'s defaults;
// ApplyEmployee reads the rate again.
TSalary::TSalary() {
    EmploymentInsuranceRate = S().EmploymentInsuranceRate;
    InitLines();
}

TSalary::TSalary(int employeeID, int year, int month) : TSalary() {
    EmployeeID = employeeID;
    Year = year;
    Month = month;
}

// Each fixed line gets its stored ID, and only the fixed overtime allowance is editable. Each
// premium line gets 1100 plus its kind's ordinal: the kind with ordinal 2 is stored as 1102.
void TSalary::InitLines() {
    InitLine(BaseSalary, "基本給", sikBase, false, 1001);
    InitLine(TotalBase, "支給小計", sikTotal, false, 1021);
    InitLine(TotalSupply, "総支給額", sikTotal, false, 1022);
    InitLine(TotalDeduction, "控除計", sikTotal, false, 1023);
    InitLine(TotalPayment, "差引支給額", sikTotal, false, 1024);
    InitLine(TotalOver, "残業手当", sikTotal, false, 1025);
    InitLine(Absence, "欠勤", sikTotal, false, 1031);
    InitLine(LateAndEarly, "遅刻早退", sikTotal, false, 1032);
    InitLine(OverMinimum, SalaryCaptions().OverMinimumName, sikBase, true, 1033);
    InitLine(IncomeTax, "所得税", sikTotal, false, 1051);
    InitLine(ResidentTax, "住民税", sikBase, false, 1052);
    InitLine(EmploymentInsurance, "雇用保険料", sikTotal, false, 1053);
    OverItems.clear();
    for (int k = OverTimeKindFirst; k <= OverTimeKindLast; ++k)
        InitLine(OverItems[TOverTimeKind(k)], S().GetWorkTimeKindString(k), sikSupply, false, 1100 + k);
}

// The twelve fixed members first, then the premium lines in the map's key order. The pointers stay
// valid only until OverItems is cleared.
std::vector<TSalaryItem*> TSalary::FixedLines() {
    std::vector<TSalaryItem*> lines = {&BaseSalary,   &TotalBase, &TotalSupply, &TotalDeduction,
                                       &TotalPayment, &TotalOver, &Absence,     &LateAndEarly,
                                       &OverMinimum,  &IncomeTax, &ResidentTax, &EmploymentInsurance};
    for (auto& [kind, item] : OverItems)
        lines.push_back(&item);
    return lines;
}

// A null employee leaves the salary unchanged.
void TSalary::ApplyEmployee(const TEmployee* employee) {
    if (!employee) return;
    const TCalcSetting& s = S();
    EmployeeID = employee->ID;
    PerHour = employee->PerHour;
    BaseSalaryType = employee->BaseSalaryType;
    DailySalary = employee->DailySalary;
    BaseSalary.Price = employee->BaseSalary;
    // The allowance is switched on only when the employee has a positive amount.
    FEnabledOverMinimum = employee->OverMinimum > 0;
    OverMinimum.Price = employee->OverMinimum;
    // In the setting's adjustment month the adjusted resident tax amount is deducted instead of
    // the usual one.
    ResidentTax.Price = Month == s.ResidentTaxAdjustMonth ? employee->ResidentTaxForAdjust : employee->ResidentTax;
    EnabledEmploymentInsurance = employee->EnabledEmploymentInsurance;
    // A zero rate makes Calc's employment insurance 0 for an employee not enrolled.
    EmploymentInsuranceRate = EnabledEmploymentInsurance ? s.EmploymentInsuranceRate : 0;
    HasSpouse = employee->HasSpouse;
    Dependents = employee->Dependents;
    // Zero or negative scheduled minutes fall back to the setting's day.
    RegularMinutes = employee->RegularMinutes >= 1 ? employee->RegularMinutes : s.RegularMinutes;
    Supplies.clear();
    Deductions.clear();
    for (const auto& item : employee->SalaryItems) {
        // Items of any other kind (totals, captions, base, manual) are not carried into the month.
        if (item->Kind != sikSupply && item->Kind != sikDeduction) continue;
        auto copy = std::make_unique<TSalaryItem>();
        copy->Assign(*item);
        if (item->Kind == sikDeduction) {
            Deductions.push_back(std::move(copy));
        } else {
            Supplies.push_back(std::move(copy));
            // The commission's premium line follows it with ID + 2000, where
            // CalcCommissionPremiums looks for it.
            if (item->IsCommission) Supplies.push_back(item->CreateCommissionOver());
        }
    }
}

// Wages (the hourly unit price, an hourly wage's pay, the premium lines) are whole yen with a fraction of 50 sen
// or more made a whole yen, the rounding labour law accepts for them; a tie rounded to the even neighbour would
// pay half a yen too little. Deductions for missed time keep the even rounding.
int64_t TSalary::GetUnitPrice() const {
    // Commission supplies are left out; CalcCommissionPremiums gives them an hourly price of their
    // own.
    TExact supplies;
    for (const auto& item : Supplies)
        if (item->IncludePerHour && !item->IsCommission) supplies += Ex(item->Price);
    // The month's minutes: the score's averaged scheduled minutes, else scheduled minutes a day
    // times days worked; with neither, the employee's own hourly rate. Example: 480 × 20 days =
    // 9600 minutes = 160 hours, and (320,000 + 16,000) / 160 = 2,100.
    TExact minutes = Score.AvgRegularMinutes;
    if (!(minutes > TExact(0))) minutes = TExact(RegularMinutes) * Ex(Score.WorkDays);
    if (!(minutes > TExact(0))) return PerHour;
    const TExact hours = minutes / TExact(60);
    switch (BaseSalaryType) {
    case bstDaily: {
        // A daily-paid employee without scheduled minutes is priced on the statutory day; without that too,
        // the daily part is 0.
        int dayMinutes = RegularMinutes > 0 ? RegularMinutes : S().LegalMinutesPerDay();
        // Example: a 12,000 daily wage over 480 minutes is 1,500 an hour, and the supplies' share
        // per hour is added before rounding.
        TExact daily = dayMinutes > 0 ? TExact(DailySalary) * TExact(60) / TExact(dayMinutes) : TExact(0);
        return (daily + supplies / hours).RoundHalfUp();
    }
    case bstPart:
        // An hourly wage is the base; only the supplies' share is divided over the hours.
        return PerHour + (supplies / hours).RoundHalfUp();
    default:
        return ((Ex(BaseSalary.Price) + supplies) / hours).RoundHalfUp();
    }
}

void TSalary::ApplyScore() {
    // The normal kind's pay rate scales hourly pay here, just as the premium rates do in Calc.
    const TExact normalRate = S().GetPayRateExact(wtkNormal);
    const double paid = Score.PaidHolidays;
    if (BaseSalaryType == bstDaily) {
        // The working days worked and the paid leave taken; a holiday worked is paid by its premium lines.
        const double days = std::max(0.0, Score.WorkDays - Score.HolidayWorkDays);
        // Example: 10,000 × (19 days + 1 paid) = 200,000, with the memo showing the formula.
        BaseSalary.Price = (TExact(DailySalary) * (Ex(days) + Ex(paid))).ToDouble();
        BaseSalary.Memo = FormatFloat(",0", DailySalary) + "x(" + FormatFloat("0.#", days) +
                          (paid > 0 ? "+有" + FormatFloat("0.#", paid) : "") + "日)";
        BaseSalary.Name = "日給合計";
    } else if (BaseSalaryType == bstPart) {
        // Paid leave counts as scheduled minutes.
        int64_t n = (TExact(RegularMinutes) * Ex(paid)).RoundHalfEven();
        int64_t m = Score.GetWorkMinutes(wtkNormal) + n;
        // Example: 9,600 minutes at 1,200 an hour and rate 1 gives 192,000.
        BaseSalary.Price = double((TExact(m) * TExact(PerHour) * normalRate / TExact(60)).RoundHalfUp());
        BaseSalary.Memo = FormatFloat(",0", PerHour) + "x" + MinutesToDurationText(int(m), true) +
                          (paid > 0 ? "+(有" + FormatFloat("0.#", paid) + "日)" : "");
        BaseSalary.Name = "時給合計";
    }
    // A zero or negative base, such as a monthly salary with no amount set, is paid as normal
    // minutes worked plus paid leave, at the hourly rate.
    if (BaseSalary.Price <= 0) {
        int normal = Score.GetWorkMinutes(wtkNormal);
        int64_t price = (TExact(normal) * TExact(PerHour) * normalRate / TExact(60)).RoundHalfUp();
        BaseSalary.Memo = MinutesToDurationText(normal, true);
        if (paid > 0) {
            price += (Ex(paid) * TExact(RegularMinutes) * normalRate * TExact(PerHour) / TExact(60)).RoundHalfUp();
            BaseSalary.Memo += "+有" + FormatFloat("0.#日", paid);
        }
        BaseSalary.Price = double(price);
    }
    // Calc needs the base price set above, because the unit price and TotalBase read it.
    Calc();
}

void TSalary::Calc() {
    const TCalcSetting& s = S();
    // Reset so a repeated Calc does not carry the previous month's totals.
    TotalOver.Price = 0;
    FTotalPenalty = 0;
    const TExact base = Ex(BaseSalary.Price);

    // Premium lines on the hourly unit price.
    const TExact u = GetUnitPrice();
    for (auto& [kind, item] : OverItems) {
        int m = Score.GetWorkMinutes(kind);
        // Example: 600 minutes at a unit price of 2,100 and rate 1.25 gives 26,250.
        item.Price = double((TExact(m) * u * s.GetPayRateExact(kind) / TExact(60)).RoundHalfUp());
        item.Memo = MinutesToDurationText(m, true);
    }
    auto premium = [this](TOverTimeKind k) { return Ex(OverItems[k].Price); };
    TExact totalOver = premium(wtkOverInLegal) + premium(wtkOverDay) + premium(wtkOverWeek) + premium(wtkOverMonth) +
                       premium(wtkMidnight);
    const TExact holiday = premium(wtkLegalHoliday) + premium(wtkHolidayMidnight);
    // The holiday premiums are either set against the fixed allowance or, below, always paid on
    // top of it.
    if (IncludeHolidayToOverMinimum) totalOver += holiday;
    // The fixed allowance covers premiums up to its amount.
    if (FEnabledOverMinimum) {
        totalOver = totalOver - Ex(OverMinimum.Price);
        if (!(totalOver > TExact(0))) totalOver = TExact(0);
    } else {
        // A disabled allowance is zeroed so that TotalBase adds nothing for it.
        OverMinimum.Price = 0;
    }
    if (!IncludeHolidayToOverMinimum) totalOver += holiday;
    TotalOver.Price = totalOver.ToDouble();

    // Deductions for missed time. A daily or hourly wage does not pay a day not worked, so an absence takes
    // nothing more from it; only a monthly salary is reduced for it.
    const bool paidByTime = BaseSalaryType == bstDaily || BaseSalaryType == bstPart;
    // Example: 1.5 absence days × 480 = 720 minutes; the even rounding applies to half minutes.
    int64_t absentMinutes = paidByTime ? 0 : (TExact(RegularMinutes) * Ex(Score.AbsenceDays)).RoundHalfEven();
    // Deductions are stored as negative prices, so they sum straight into the penalty and
    // TotalBase.
    Absence.Price = -double((u * Ex(s.AbsenceRate) * TExact(absentMinutes) / TExact(60)).RoundHalfEven());
    Absence.Memo = FormatFloat("0.#日", Score.AbsenceDays);
    int64_t late = (u * Ex(s.LateComingRate) * TExact(Score.LateComingMinutes) / TExact(60)).RoundHalfEven();
    int64_t early = (u * Ex(s.LeaveEarlyRate) * TExact(Score.LeaveEarlyMinutes) / TExact(60)).RoundHalfEven();
    LateAndEarly.Price = -double(late + early);
    LateAndEarly.Memo = MinutesToDurationText(Score.LateComingMinutes + Score.LeaveEarlyMinutes, true);
    const TExact penalty = Ex(Absence.Price) + Ex(LateAndEarly.Price);
    FTotalPenalty = penalty.ToDouble();
    // Base plus premiums beyond the allowance, plus the allowance, plus the negative deductions.
    const TExact totalBase = base + totalOver + Ex(OverMinimum.Price) + penalty;
    TotalBase.Price = totalBase.ToDouble();

    // Must run before the supply loop, because it sets the prices of the commission premium lines,
    // which are supplies.
    CalcCommissionPremiums();

    // Supplies, and what of them is taxable.
    TExact total = totalBase, taxable = totalBase;
    std::string text;
    for (const auto& item : Supplies) {
        total += Ex(item->Price);
        if (item->IsTaxation)
            taxable += Ex(item->Price);
        else
            text += "-" + item->Name + ":" + FormatFloat(",0", item->Price) + CRLF;
    }
    // The text becomes the income tax explanation: total supply, then what is non-taxable.
    text = text.empty() ? std::string("非課税の支給項目 なし") + CRLF : std::string("非課税の支給項目") + CRLF + text;
    text = "総支給額:" + FormatFloat(",0", total.ToDouble()) + CRLF + text;

    const TExact insuranceRate = Ex(EmploymentInsuranceRate);
    // Insurance is charged on the whole supply, taxable or not. Example: 300,000 × 0.006 = 1,800;
    // the setting chooses truncation or rounding half down.
    const TExact exactInsurance = total * insuranceRate;
    const int64_t insurance = s.EmploymentInsuranceRounding == irTruncate ? exactInsurance.Trunc()
                                                                           : exactInsurance.RoundHalfDown();
    EmploymentInsurance.Price = double(insurance);
    EmploymentInsurance.Memo =
        EmploymentInsuranceRate > 0 ? "料率:" + FormatFloat("0.000#", EmploymentInsuranceRate) : "";
    // The insurance lowers the taxable amount.
    taxable -= TExact(insurance);
    text += "-雇用保険:" + FormatFloat(",0", double(insurance)) + CRLF;

    // Resident tax counts in the deductions but is not taken from the taxable amount.
    TExact deductions = TExact(insurance) + Ex(ResidentTax.Price);
    for (const auto& item : Deductions) {
        deductions += Ex(item->Price);
        // Only deductions marked for taxation lower the taxable amount and appear in the
        // explanation.
        if (item->IsTaxation) {
            taxable -= Ex(item->Price);
            text += "-" + item->Name + ":" + FormatFloat(",0", item->Price) + CRLF;
        }
    }

    FSupplyForIncomeTax = taxable.ToDouble();
    // The rounded taxable amount A is what the setting's tax tables are looked up with.
    const int64_t A = taxable.RoundHalfEven();
    const int d1 = s.GetIncomeTaxDeduction1(A);
    const int d2 = s.GetIncomeTaxDeduction2(HasSpouse, Dependents);
    text += "社会保険料等控除後の給与等の金額(A):" + FormatFloat(",0", FSupplyForIncomeTax) + CRLF;
    text += "-給与所得控除額:" + FormatFloat(",0", d1) + CRLF;
    text += "配偶者:" + YesNoText(HasSpouse) + " 扶養家族:" + std::to_string(Dependents) + "人" + CRLF;
    text += "-扶養控除:" + FormatFloat(",0", d2) + CRLF;
    text += "課税給与所得金額(B):" + FormatFloat(",0", (taxable - TExact(d1) - TExact(d2)).ToDouble()) + CRLF;
    const int tax = s.GetIncomeTax(A, HasSpouse, Dependents);
    IncomeTax.Price = tax;
    text += std::string("------") + CRLF + "所得税額:" + FormatFloat(",0", tax);
    // The explanation is stored one line per entry, for display.
    IncomeTax.CalcDetail = SplitLines(text);

    deductions += TExact(tax);
    TotalSupply.Price = total.ToDouble();
    TotalDeduction.Price = deductions.ToDouble();
    // The net payment: total supply less every deduction, including income tax.
    TotalPayment.Price = (total - deductions).ToDouble();
}

// A commission already pays for every hour worked, so its premium is only the surcharge part of each rate,
// on an hourly price of its own.
void TSalary::CalcCommissionPremiums() {
    const TCalcSetting& s = S();
    const int active = Score.ActiveMinutes;
    for (const auto& supply : Supplies) {
        // Skips premium lines themselves (ID of 2000 or more) and non-commission supplies.
        if (supply->ID >= CommissionOverIDOffset || !supply->IsCommission) continue;
        // A commission whose premium line was removed gets no premium.
        TSalaryItem* p = FindItem(supply->ID + CommissionOverIDOffset);
        if (!p) continue;
        // Example: 60,000 over 9,600 active minutes is 375 an hour; with no active minutes the
        // price is 0.
        const int64_t c = active < 1 ? 0 : (Ex(supply->Price) * TExact(60) / TExact(active)).RoundHalfUp();
        p->CalcDetail = {supply->Name + " : " + FormatFloat(",0", supply->Price),
                         "総労働時間 : " + ClockText(active) + " (" + FormatFloat("0.0H", active / 60.0) + ")",
                         "時間単価 : " + FormatFloat(",0", double(c)), "------"};
        int64_t price = 0;
        for (int k = OverTimeKindFirst; k <= OverTimeKindLast; ++k) {
            TExact r = s.GetPayRateExact(TWorkTimeKind(k));
            // Only the surcharge is paid: rate 1.25 becomes 0.25, while a rate below 1 is used as
            // it is. Example: 600 minutes × 375 × 0.25 / 60 = 937.5, which rounds up to 938.
            if (r >= TExact(1)) r -= TExact(1);
            const int m = Score.GetWorkMinutes(k);
            const TExact amount = TExact(m) * TExact(c) * r / TExact(60);
            price += amount.RoundHalfUp();
            // Detail lines are written only for kinds that add to the premium.
            if (r > TExact(0) && m > 0)
                p->CalcDetail.push_back(s.GetWorkTimeKindString(k) + "(" + ClockText(m) + ")" + " : " +
                                        FormatFloat("0", double(c)) + " x " + FormatFloat("0.00###", r.ToDouble()) +
                                        " x " + FormatFloat("0.0H", m / 60.0) + " = " +
                                        FormatFloat(",0", amount.ToDouble()));
        }
        p->Price = double(price);
        p->CalcDetail.push_back("------");
        p->CalcDetail.push_back("合計 : " + FormatFloat(",0", p->Price));
    }
}

// Only the fixed lines' prices are zeroed; items, memos and Score are kept.
void TSalary::Clear() {
    BaseSalaryType = bstBase;
    DailySalary = 0;
    FTotalPenalty = 0;
    for (TSalaryItem* line : FixedLines())
        line->Price = 0;
}

// Supplies are searched before deductions.
TSalaryItem* TSalary::FindItem(int id) const {
    if (TSalaryItem* item = FindByID(Supplies, id)) return item;
    return FindByID(Deductions, id);
}

// A source of an unrelated class throws, and a copy onto itself does nothing. The tax and
// insurance lines, Setting, the insurance rate, spouse, dependents and RegularMinutes are not
// copied here.
void TSalary::Assign(const TBaseObject& source) {
    auto* src = dynamic_cast<const TSalary*>(&source);
    if (!src) AssignError(source);
    if (src == this) return;
    EmployeeID = src->EmployeeID;
    Year = src->Year;
    Month = src->Month;
    PerHour = src->PerHour;
    Status = src->Status;
    BaseSalaryType = src->BaseSalaryType;
    DailySalary = src->DailySalary;
    Score.Assign(src->Score);
    BaseSalary.Assign(src->BaseSalary);
    Absence.Assign(src->Absence);
    LateAndEarly.Assign(src->LateAndEarly);
    TotalBase.Assign(src->TotalBase);
    TotalSupply.Assign(src->TotalSupply);
    TotalDeduction.Assign(src->TotalDeduction);
    TotalPayment.Assign(src->TotalPayment);
    OverMinimum.Assign(src->OverMinimum);
    TotalOver.Assign(src->TotalOver);
    FEnabledOverMinimum = src->FEnabledOverMinimum;
    EmployerInsurance = src->EmployerInsurance;
    InsuranceTyped = src->InsuranceTyped;
    IncludeHolidayToOverMinimum = src->IncludeHolidayToOverMinimum;
    // Rebuilt from the source, so premium kinds the source lacks disappear.
    OverItems.clear();
    for (const auto& [kind, item] : src->OverItems)
        OverItems[kind].Assign(item);
    AssignSalaryItems(Supplies, src->Supplies);
    AssignSalaryItems(Deductions, src->Deductions);
    // The base fields go last, as the base's Assign contract requires.
    TBaseObject::Assign(source);
}

// Rebuilds the table values from the taxable amount the last Calc stored; that amount is 0 before
// any Calc.
std::string TSalary::Information() const {
    const TCalcSetting& s = S();
    int64_t a = TExact::FromDouble(FSupplyForIncomeTax).RoundHalfEven();
    return "課税所得=" + FormatFloat(",0", FSupplyForIncomeTax) + CRLF + "配偶者=" + BoolToStr(HasSpouse) + CRLF +
           "扶養家族=" + std::to_string(Dependents) + CRLF +
           "別表第一=" + FormatFloat(",0", s.GetIncomeTaxDeduction1(a)) + CRLF +
           "別表第二=" + FormatFloat(",0", s.GetIncomeTaxDeduction2(HasSpouse, Dependents)) + CRLF + "------" + CRLF +
           Memo;
}
