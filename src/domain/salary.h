#pragma once
// One employee's pay for one salary month and its monthly calculation.

#include <map>
#include <memory>
#include <string>

#include "domain/calcsetting.h"
#include "domain/records.h"
#include "domain/timecardtotal.h"

class TSalary : public TBaseObject {
public:
    int EmployeeID = 0;
    int Year = 0;
    int Month = 0;
    TDataStatus Status = dsEditing;
    const TCalcSetting* Setting; // not owned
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

    TSalary();
    TSalary(int employeeID, int year, int month);
    TSalary(const TSalary& other);
    TSalary& operator=(const TSalary& other) {
        if (this != &other) Assign(other);
        return *this;
    }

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
    // Every fixed line and premium line, for savers and screens: (pointer, stored ID).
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
    void CalcCommissionPremiums(int64_t unitPriceUnused);
};
