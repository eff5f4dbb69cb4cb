/*
 * Computes the monthly withholding income tax from calculation tables. Each table maps amount
 * ranges to rows, and a row is either a fixed amount or the amount times a rate plus an addend.
 * GetIncomeTax takes the pay and subtracts two deductions: the employment income deduction looked
 * up in one table, and the rule set's fixed personal deductions. It then looks the rest up in the
 * tax table, rounding to ten yen. The file also builds the default tables from row specs, checks a
 * user's ranges for gaps and overlaps, and compares two tables row by row.
 */
#include "domain/calcsetting.h"
#include "domain/numfmt.h"

// A fixed row ignores the amount. Example with the default deduction row 150,000–299,999: 200,000
// × 0.3 + 6,667 = 66,667.
TExact TIncomeTaxCalc::CalcExact(const TExact& amount) const {
    if (CalcType == ctFixed) return TExact(AddValue);
    return amount * TExact::FromDouble(Rate) + TExact(AddValue);
}

std::string TIncomeTaxCalc::GetCalcCaption(const std::string& parameterText, const std::string& rateFormat) const {
    // Any type other than ctRate shows only its fixed amount. A rate row reads like "parameter ×
    // 30 ％ ＋ 6,667 円": the addend's sign is written out, and a zero addend is left out.
    if (CalcType != ctRate) return FormatFloat(",0 円", AddValue);
    std::string s =
        parameterText + " × " + FormatFloat(rateFormat, (TExact::FromDouble(Rate) * 100).ToDouble()) + " ％ ";
    if (AddValue > 0)
        s += FormatFloat("＋ ,0 円", AddValue);
    else if (AddValue < 0)
        s += FormatFloat("－ ,0 円", -double(AddValue));
    return s;
}

void FillCalcTable(TCalcTable& table, const std::vector<TCalcRowSpec>& rows) {
    table.clear();
    for (const TCalcRowSpec& r : rows)
        table.emplace(TIntRange(r.Min, r.Max), TIncomeTaxCalc(r.Type, r.Rate, r.Add));
}

const std::vector<TCalcRowSpec>& DefaultCalcRows(TCalcTableKind kind) {
    // The employment income deduction of the 令和2年分〜令和7年分 tables (basic deduction 40,000 a month). From a
    // monthly pay of 2,162,500 the basic deduction falls to 26,667, 13,334 and 0; a rule set has one fixed basic
    // deduction, so the steps are folded into the last rows (162,500 less 13,333, 26,666 and 40,000).
    static const std::vector<TCalcRowSpec> deduction = {
        {0, 135416, ctFixed, 0, 45834},         {135417, 149999, ctRate, 0.4, -8333},
        {150000, 299999, ctRate, 0.3, 6667},    {300000, 549999, ctRate, 0.2, 36667},
        {550000, 708330, ctRate, 0.1, 91667},   {708331, 2162499, ctFixed, 0, 162500},
        {2162500, 2204166, ctFixed, 0, 149167}, {2204167, 2245833, ctFixed, 0, 135834},
        {2245834, 0, ctFixed, 0, 122500},
    };
    static const std::vector<TCalcRowSpec> tax = {
        {0, 162500, ctRate, 0.05105, 0},
        {162501, 275000, ctRate, 0.1021, -8296},
        {275001, 579166, ctRate, 0.2042, -36374},
        {579167, 750000, ctRate, 0.23483, -54113},
        {750001, 1500000, ctRate, 0.33693, -130688},
        {1500001, 3333333, ctRate, 0.4084, -237893},
        {3333334, 0, ctRate, 0.45945, -408061},
    };
    static const std::vector<TCalcRowSpec> none;
    // The vectors are built once on the first call and returned by reference; any other kind gets
    // the empty list.
    return kind == ctkIncomeTaxDeduction ? deduction : kind == ctkIncomeTax ? tax : none;
}

void BuildDefaultCalcTable(TCalcTableKind kind, TCalcTable& table) {
    // Other kinds leave the table as it was rather than emptying it.
    if (kind == ctkIncomeTaxDeduction || kind == ctkIncomeTax) FillCalcTable(table, DefaultCalcRows(kind));
}

// Returns the first problem found as a message for the user, or an empty string when the rows
// pass. In the given order, the rows must start at 0, follow one another without gap or overlap,
// and only the last may have an open upper end (MaxValue 0). Example: [0–100] then [102–200]
// reports the gap 101〜101.
std::string CheckCalcTableRanges(const std::vector<TIntRange>& ranges) {
    if (ranges.empty()) return "計算表に範囲がありません";
    const auto row = [](size_t i) { return std::to_string(i + 1) + "行目"; };
    for (size_t i = 0; i < ranges.size(); ++i) {
        const TIntRange& r = ranges[i];
        for (size_t j = 0; j < i; ++j)
            if (ranges[j].MinValue == r.MinValue && ranges[j].MaxValue == r.MaxValue)
                return row(i) + "の範囲は" + row(j) + "と同じです";
        if (i == 0 && r.MinValue != 0) return "1行目の「以上」は0にしてください";
        if (i > 0) {
            const int64_t next = int64_t(ranges[i - 1].MaxValue) + 1;
            if (r.MinValue < next) return row(i) + "の範囲が" + row(i - 1) + "と重なっています";
            if (r.MinValue > next)
                return row(i - 1) + "と" + row(i) + "の間に範囲のない金額があります(" + std::to_string(next) + "〜" +
                       std::to_string(int64_t(r.MinValue) - 1) + ")";
        }
        const bool last = i + 1 == ranges.size();
        if (last && r.MaxValue != 0) return "最後の行の「以下」は空白にしてください";
        if (!last && r.MaxValue == 0) return row(i) + "の「以下」を入力してください";
        if (!last && r.MinValue > r.MaxValue) return row(i) + "の「以上」が「以下」より大きくなっています";
    }
    return {};
}

// Scans in the table's own order and returns the first row whose range holds the amount. It
// returns null when none does, which the callers turn into a deduction or tax of 0.
const TIncomeTaxCalc* FindCalcRow(const TCalcTable& table, int64_t amount) {
    for (const auto& [range, row] : table)
        if (range.InRange(amount)) return &row;
    return nullptr;
}

// Tables match when they have the same number of rows and every range of one is found in the other
// with an equal row.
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
    // The deduction is rounded up to the yen, so a fractional result never lowers it.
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
    // The taxable amount is the pay less the table deduction and the rule set's fixed personal
    // deductions.
    return GetIncomeTaxFromDeducted(amount - GetIncomeTaxDeduction1(amount) -
                                    GetIncomeTaxDeduction2(hasSpouse, dependents));
}
