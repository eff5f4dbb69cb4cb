#pragma once
// One employee's pay for one salary month and its monthly calculation.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "domain/calcsetting.h"
#include "domain/records.h"
#include "domain/timecardtotal.h"

// Process-wide captions read at start-up: the fixed overtime allowance's name and the commission premium suffix.
struct TSalaryCaptions {
    std::string OverMinimumName = "固定残業";
    std::string DefaultCommissionOverSuffix = "残業手当";
};
TSalaryCaptions& SalaryCaptions();

class TSalary : public TBaseObject {
public:
    int EmployeeID = 0;
    int Year = 0;
    int Month = 0;
    TDataStatus Status = dsEditing;
    const TCalcSetting* Setting = nullptr; // not owned; none: the built-in defaults
    int PerHour = 0;
    TSalaryItem BaseSalary;
    TBaseSalaryType BaseSalaryType = bstBase;
    int DailySalary = 0;
    TSalaryItem OverMinimum;
    bool IncludeHolidayToOverMinimum = false;
    std::map<TOverTimeKind, TSalaryItem> OverItems;
    TSalaryItem Absence;
    TSalaryItem LateAndEarly;
    TSalaryItem TotalOver;
    TSalaryItem IncomeTax;
    TSalaryItem ResidentTax;
    TSalaryItem EmploymentInsurance;
    double EmploymentInsuranceRate;
    bool EnabledEmploymentInsurance = true;
    bool HasSpouse = false;
    int Dependents = 0;
    int RegularMinutes = 0;
    TSalaryItemList Supplies;
    TSalaryItemList Deductions;
    TSalaryItem TotalBase;
    TSalaryItem TotalSupply;
    TSalaryItem TotalDeduction;
    TSalaryItem TotalPayment;
    TTimeCardTotal Score;
    // The employer's share of the social insurance premiums (fractions of a yen kept: the company pays the
    // total of its employees' whole premiums), and the premium lines the clerk typed over, by TPremiumLine bit.
    double EmployerInsurance = 0;
    int InsuranceTyped = 0;

    TSalary();
    TSalary(int employeeID, int year, int month);
    // A salary copies only through Assign, which leaves the tax and insurance lines to the next Calc.
    TSalary(const TSalary&) = delete;
    TSalary& operator=(const TSalary&) = delete;

    bool EnabledOverMinimum() const { return FEnabledOverMinimum; }
    void SetEnabledOverMinimum(bool enabled) { FEnabledOverMinimum = enabled; }
    double TotalPenalty() const { return FTotalPenalty; }
    double SupplyForIncomeTax() const { return FSupplyForIncomeTax; }

    void ApplyEmployee(const TEmployee* employee);
    // Base pay of daily and hourly employees from the score, then Calc.
    void ApplyScore();
    void Calc();
    void Clear();
    // The hourly unit price on which premiums and deductions are computed.
    int64_t GetUnitPrice() const;
    // The first line with that ID in the supplies, else in the deductions; nullptr when none.
    TSalaryItem* FindItem(int id) const;
    // Every fixed line and premium line (each carries its stored ID), for savers and screens.
    std::vector<TSalaryItem*> FixedLines();

    void Assign(const TBaseObject& source) override;
    std::string Information() const override;
    std::string ClassName() const override { return "TSalary"; }

private:
    bool FEnabledOverMinimum = false;
    double FTotalPenalty = 0;
    double FSupplyForIncomeTax = 0;

    const TCalcSetting& S() const { return SettingOr(Setting); }
    void InitLines();
    void CalcCommissionPremiums();
};
