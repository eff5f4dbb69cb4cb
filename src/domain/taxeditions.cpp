#include "domain/taxeditions.h"

#include "domain/numfmt.h"

namespace {

std::vector<TWithholdingEdition> MakeEditions() {
    // The tax table on the amount after all deductions (B) is the same in both editions, and the built-in one.
    const std::vector<TCalcRowSpec>& TaxRows = DefaultCalcRows(ctkIncomeTax);
    // 令和2年分〜令和7年分: basic deduction 40,000 a month (480,000 a year), the built-in tables of every rule set
    // (with the steps of the basic deduction for very high pay folded into the deduction rows).
    TWithholdingEdition reiwa2{2020, 2025, "令和2年分〜令和7年分", 40000, DefaultCalcRows(ctkIncomeTaxDeduction),
                               TaxRows};
    // 令和8年分〜: employment income deduction at least 54,167 a month (650,000 a year) and basic deduction
    // 48,334 (580,000 a year); from a monthly pay of 2,120,834 the basic deduction falls to 40,000, 26,667,
    // 13,334 and 0.
    TWithholdingEdition reiwa8{2026,
                               0,
                               "令和8年分〜",
                               48334,
                               {
                                   {0, 158333, ctFixed, 0, 54167},
                                   {158334, 299999, ctRate, 0.3, 6667},
                                   {300000, 549999, ctRate, 0.2, 36667},
                                   {550000, 708330, ctRate, 0.1, 91667},
                                   {708331, 2120833, ctFixed, 0, 162500},
                                   {2120834, 2162499, ctFixed, 0, 154166},
                                   {2162500, 2204166, ctFixed, 0, 140833},
                                   {2204167, 2245833, ctFixed, 0, 127500},
                                   {2245834, 0, ctFixed, 0, 114166},
                               },
                               TaxRows};
    return {reiwa2, reiwa8};
}

} // namespace

void TWithholdingEdition::ApplyTo(TCalcSetting& setting) const {
    FillCalcTable(setting.IncomeTaxDeductionTable, Deduction);
    FillCalcTable(setting.IncomeTaxTable, Tax);
    setting.BaseDeduction = BaseDeduction;
}

bool TWithholdingEdition::IsHeldBy(const TCalcSetting& setting) const {
    TCalcSetting mine;
    ApplyTo(mine);
    return setting.BaseDeduction == BaseDeduction &&
           IsSameTable(setting.IncomeTaxDeductionTable, mine.IncomeTaxDeductionTable) &&
           IsSameTable(setting.IncomeTaxTable, mine.IncomeTaxTable);
}

const std::vector<TWithholdingEdition>& WithholdingEditions() {
    static const std::vector<TWithholdingEdition> editions = MakeEditions();
    return editions;
}

const TWithholdingEdition* WithholdingEditionOfYear(int year) {
    for (const TWithholdingEdition& e : WithholdingEditions())
        if (year >= e.FirstYear && (e.LastYear == 0 || year <= e.LastYear)) return &e;
    return nullptr;
}

const TWithholdingEdition* WithholdingEditionOf(const TCalcSetting& setting) {
    for (const TWithholdingEdition& e : WithholdingEditions())
        if (e.IsHeldBy(setting)) return &e;
    return nullptr;
}

const TWithholdingEdition* WithholdingEditionUsedBy(const TCalcSetting& setting) {
    // The built-in tables are the first edition's. Tables of a file made before the editions (the built-in rows
    // of that time, without the steps for very high pay) are no edition: they warn until the user chooses one.
    return WithholdingEditionOf(setting);
}

std::string WithholdingTableWarning(const TCalcSetting& setting, int year) {
    const TWithholdingEdition* due = WithholdingEditionOfYear(year);
    if (!due || WithholdingEditionUsedBy(setting) == due) return {};
    return JapaneseEraYear(year) + "分の源泉徴収税額表で計算されていません";
}

std::string JapaneseEraYear(int year) {
    if (year >= 2019) return year == 2019 ? "令和元年" : "令和" + std::to_string(year - 2018) + "年";
    if (year >= 1989) return year == 1989 ? "平成元年" : "平成" + std::to_string(year - 1988) + "年";
    return std::to_string(year) + "年";
}

std::string TEmploymentInsuranceRate::Caption() const {
    std::string era = JapaneseEraYear(FiscalYear);
    era.resize(era.size() - std::string("年").size());
    return era + "年度 一般の事業 1000分の" + FormatFloat("0.##", Rate * 1000);
}

const std::vector<TEmploymentInsuranceRate>& EmploymentInsuranceRates() {
    static const std::vector<TEmploymentInsuranceRate> rates = {
        {2026, 0.005},
        {2025, 0.0055},
        {2024, 0.006},
        {2023, 0.006},
    };
    return rates;
}

const TEmploymentInsuranceRate* EmploymentInsuranceRateOn(TDateTime day) {
    const int fiscalYear = MonthOf(day) >= 4 ? YearOf(day) : YearOf(day) - 1;
    const auto& rates = EmploymentInsuranceRates();
    // A rate stands until the next one is set: a year after the newest known one keeps the newest.
    if (fiscalYear > rates.front().FiscalYear) return &rates.front();
    for (const TEmploymentInsuranceRate& r : rates)
        if (r.FiscalYear == fiscalYear) return &r;
    return nullptr;
}

void ApplyNewCompanyDefaults(TCalcSetting& setting, TDateTime day) {
    if (const TWithholdingEdition* edition = WithholdingEditionOfYear(YearOf(day))) edition->ApplyTo(setting);
    if (const TEmploymentInsuranceRate* rate = EmploymentInsuranceRateOn(day))
        setting.EmploymentInsuranceRate = rate->Rate;
    setting.EnabledLegalOverMinutesPerMonth = true;
}
