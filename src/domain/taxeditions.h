#pragma once
// The withholding tables by year (源泉徴収税額表, the computer method) and the employment insurance rates by
// fiscal year: which edition a year's payments follow, putting an edition into a rule set, recognising the
// edition a rule set holds, and the rules a newly registered company starts with.
//
// The basic deduction steps down for very high monthly pay; a rule set has one fixed BaseDeduction, so each
// edition folds those steps into the rows of its employment income deduction table (the deduction of those
// rows is the income deduction less the part of the basic deduction that no longer applies).

#include <string>
#include <vector>

#include "domain/calcsetting.h"
#include "domain/datetime.h"

struct TWithholdingEdition {
    int FirstYear;     // the first calendar year of payments it applies to
    int LastYear;      // the last one; 0 while it is in force
    std::string Name;  // "令和8年分〜"
    int BaseDeduction; // per month
    std::vector<TCalcRowSpec> Deduction;
    std::vector<TCalcRowSpec> Tax;

    // Puts both tables and the basic deduction into the rule set; nothing else changes.
    void ApplyTo(TCalcSetting& setting) const;
    // The rule set holds exactly this edition's tables and basic deduction.
    bool IsHeldBy(const TCalcSetting& setting) const;
};

// The editions, oldest first.
const std::vector<TWithholdingEdition>& WithholdingEditions();
// The edition that payments of the calendar year follow, or nullptr for a year before the first edition.
const TWithholdingEdition* WithholdingEditionOfYear(int year);
// The edition whose tables the rule set holds, or nullptr when its tables are its own.
const TWithholdingEdition* WithholdingEditionOf(const TCalcSetting& setting);
// The edition the rule set's tables stand for: the one it holds (the built-in tables are the oldest edition's).
const TWithholdingEdition* WithholdingEditionUsedBy(const TCalcSetting& setting);

// The warning a salary of the year shows when the rule set's tables are not that year's edition, e.g.
// "令和8年分の源泉徴収税額表で計算されていません"; empty when they are, or when no edition is known for the year.
std::string WithholdingTableWarning(const TCalcSetting& setting, int year);

// The Japanese era year: 2026 gives "令和8年", 2019 "令和元年", 2018 "平成30年".
std::string JapaneseEraYear(int year);

// The employee's share of employment insurance for general business in one fiscal year (April to March).
struct TEmploymentInsuranceRate {
    int FiscalYear; // the calendar year in which it begins
    double Rate;
    // "令和8年度 一般の事業 1000分の5"
    std::string Caption() const;
};

// Recent fiscal years, newest first.
const std::vector<TEmploymentInsuranceRate>& EmploymentInsuranceRates();
// The rate of the fiscal year that contains the day (the newest for a later year), or nullptr for a year
// before them.
const TEmploymentInsuranceRate* EmploymentInsuranceRateOn(TDateTime day);

// The rules of a company registered on the day: the withholding edition in force, that fiscal year's
// employment insurance rate, and the premium for overtime beyond the monthly limit, which applies to every
// company since April 2023. Existing companies keep what they have.
void ApplyNewCompanyDefaults(TCalcSetting& setting, TDateTime day);
