#include "domain/calcsetting.h"
#include "domain/numfmt.h"

TExact TIncomeTaxCalc::CalcExact(const TExact& amount) const {
    if (CalcType == ctFixed) return TExact(AddValue);
    return amount * TExact::FromDouble(Rate) + TExact(AddValue);
}

std::string TIncomeTaxCalc::GetCalcCaption(const std::string& parameterText, const std::string& rateFormat) const {
    if (CalcType != ctRate) return FormatFloat(",0 円", AddValue);
    std::string s =
        parameterText + " × " + FormatFloat(rateFormat, (TExact::FromDouble(Rate) * 100).ToDouble()) + " ％ ";
    if (AddValue > 0)
        s += FormatFloat("＋ ,0 円", AddValue);
    else if (AddValue < 0)
        s += FormatFloat("－ ,0 円", -double(AddValue));
    return s;
}

void BuildDefaultCalcTable(TCalcTableKind kind, TCalcTable& table) {
    struct Row {
        int min, max;
        TIncomeTaxCalcType type;
        double rate;
        int add;
    };
    static const Row deduction[] = {
        {0, 135416, ctFixed, 0, 45834},       {135417, 149999, ctRate, 0.4, -8333}, {150000, 299999, ctRate, 0.3, 6667},
        {300000, 549999, ctRate, 0.2, 36667}, {550000, 708330, ctRate, 0.1, 91667}, {708331, 0, ctFixed, 0, 162500},
    };
    static const Row tax[] = {
        {0, 162500, ctRate, 0.05105, 0},
        {162501, 275000, ctRate, 0.1021, -8296},
        {275001, 579166, ctRate, 0.2042, -36374},
        {579167, 750000, ctRate, 0.23483, -54113},
        {750001, 1500000, ctRate, 0.33693, -130688},
        {1500001, 3333333, ctRate, 0.4084, -237893},
        {3333334, 0, ctRate, 0.45945, -408061},
    };
    auto fill = [&table](const auto& rows) {
        table.clear();
        for (const Row& r : rows)
            table.emplace(TIntRange(r.min, r.max), TIncomeTaxCalc(r.type, r.rate, r.add));
    };
    if (kind == ctkIncomeTaxDeduction)
        fill(deduction);
    else if (kind == ctkIncomeTax)
        fill(tax);
}

const TIncomeTaxCalc* FindCalcRow(const TCalcTable& table, int64_t amount) {
    for (const auto& [range, row] : table)
        if (range.InRange(amount)) return &row;
    return nullptr;
}

bool IsSameTable(const TCalcTable& mine, const TCalcTable& other) {
    if (mine.size() != other.size()) return false;
    for (const auto& [range, row] : mine) {
        auto it = other.find(range);
        if (it == other.end() || !(it->second == row)) return false;
    }
    return true;
}

int TCalcSetting::GetIncomeTaxDeduction1(int64_t amount) const {
    const TIncomeTaxCalc* row = FindCalcRow(IncomeTaxDeductionTable, amount);
    return row ? int(row->CalcExact(TExact(amount)).Ceil()) : 0;
}

int TCalcSetting::GetIncomeTaxDeduction2(bool hasSpouse, int dependents) const {
    return BaseDeduction + (hasSpouse ? SpouseDeduction : 0) + dependents * DependentDeduction;
}

int TCalcSetting::GetIncomeTaxFromDeducted(int64_t amount) const {
    const TIncomeTaxCalc* row = FindCalcRow(IncomeTaxTable, amount);
    if (!row) return 0;
    // The tax is rounded to ten yen with a remainder of 5 yen going up (四捨五入), as the tax authority's
    // computer method does; 100000 × 5.105 % = 5105 is withheld as 5110.
    return int((row->CalcExact(TExact(amount)) / TExact(10)).RoundHalfUp() * 10);
}

int TCalcSetting::GetIncomeTax(int64_t amount, bool hasSpouse, int dependents) const {
    return GetIncomeTaxFromDeducted(amount - GetIncomeTaxDeduction1(amount) -
                                    GetIncomeTaxDeduction2(hasSpouse, dependents));
}
