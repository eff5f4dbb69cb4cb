#pragma once
// The records the whole system stores and passes around, and the enumerations of the domain with their
// stored ordinals and Japanese display texts.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "domain/datetime.h"
#include "domain/socialinsurance.h"

// A copy between records of unrelated classes.
class EAssignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TBusinessKind {
    bkNormal = 0,
    bkLegalHoliday = 1,
    bkScheduledHoliday = 2,
    bkPaidHoliday = 3,
    bkSpecialHoliday = 4,
    bkSubstituteHoliday = 5,
    bkAbsence = 6,
};
enum TDayKind { dkNormal = 0, dkPublicHoliday = 1, dkLocalHoliday = 2 };
enum TEmployeeState { esEnrollment = 0, esSuspension = 1, esRetirement = 2 };
enum TBaseSalaryType { bstBase = 0, bstDaily = 1, bstPart = 2 };
enum TSalaryItemKind { sikSupply = 0, sikDeduction = 1, sikTotal = 2, sikCaption = 3, sikBase = 4, sikManual = 5 };
enum TDataStatus { dsEditing = 0, dsStored = 1, dsLocked = 2 };
enum TCalendarViewMode { vmMonth = 0, vmYear = 1, vmList = 2 };

constexpr TBusinessKind BusinessKindFirst = bkNormal;
constexpr TBusinessKind BusinessKindLast = bkAbsence;

std::string BusinessKindText(int kind, bool shortText = false);
std::string EmployeeStateText(int state);
std::string BaseSalaryTypeText(int type);
std::string SalaryItemKindText(int kind);
std::string DataStatusText(int status);
std::string SexText(int sex);
// "有り" / "無し" in salary explanations.
std::string YesNoText(bool b);

class TBaseObject {
public:
    int ID = 0;
    std::string Name;
    bool Deleted = false;
    TDateTime RegisterTime = Now();
    TDateTime UpdateTime = RegisterTime;
    std::string UpdateKey;
    int SortIndex = -1;
    std::string Memo;

    TBaseObject() = default;
    TBaseObject(const TBaseObject&) = default;
    TBaseObject& operator=(const TBaseObject&) = default;
    virtual ~TBaseObject() = default;

    // Copies from a record of the same family: the derived fields first, then the base's.
    virtual void Assign(const TBaseObject& source);
    virtual std::string Information() const;
    virtual std::string ClassName() const { return "TBaseObject"; }

protected:
    // Throws EAssignError: the generic copy of the persistence base fails for an unrelated source.
    [[noreturn]] void AssignError(const TBaseObject& source) const;
};

class TCompany : public TBaseObject {
public:
    std::string PostNo, Address1, Address2, Tel, Fax, Mail;

    void Assign(const TBaseObject& source) override;
    std::string ClassName() const override { return "TCompany"; }
};

class TDepartment : public TBaseObject {
public:
    std::string ClassName() const override { return "TDepartment"; }
};

class TSalaryItem : public TBaseObject {
public:
    TSalaryItemKind Kind = sikSupply;
    double Price = 0;
    bool IncludePerHour = false;
    bool IsTaxation = true;
    bool IsCommission = false;
    std::string CommissionOverName;
    bool AllowEdit = true;
    std::vector<std::string> CalcDetail;

    TSalaryItem() = default;
    TSalaryItem(const std::string& name, TSalaryItemKind kind, int price);
    TSalaryItem(const std::string& name, TSalaryItemKind kind, bool allowEdit);

    // The premium line of a commission supply: ID + 2000, a computed total named after the item.
    std::unique_ptr<TSalaryItem> CreateCommissionOver() const;

    void Assign(const TBaseObject& source) override;
    std::string Information() const override;
    std::string ClassName() const override { return "TSalaryItem"; }
};

// Premium lines of commission items carry the item's ID plus this offset; ordinary items stay below it.
constexpr int CommissionOverIDOffset = 2000;

using TSalaryItemList = std::vector<std::unique_ptr<TSalaryItem>>;
// Replaces the destination's items with copies of the source's, in order.
void AssignSalaryItems(TSalaryItemList& dest, const TSalaryItemList& source);

class TEmployee : public TBaseObject {
public:
    std::string Code;
    TEmployeeState State = esEnrollment;
    int DepartmentID = 0;
    TDateTime EnterDate;
    TDateTime LeaveDate;
    int RegularMinutes = 0;
    TBaseSalaryType BaseSalaryType = bstBase;
    int BaseSalary = 0;
    int DailySalary = 0;
    int PerHour = 0;
    int OverMinimum = 0;
    int ResidentTax = 0;
    int ResidentTaxForAdjust = 0;
    bool EnabledEmploymentInsurance = true;
    bool HasSpouse = false;
    int Dependents = 0;
    double MaxPaidHoliday = 0;
    TDateTime MaxPaidHolidayAt = Today();
    TSalaryItemList SalaryItems;
    int DriverID = 0;
    std::string DriverName;
    // A driver under the drivers' working-hours standard (on by default for one tied to a driver of the linked
    // service).
    bool IsDriver = false;
    // Scheduled working days a week for the statutory paid leave: 0 full-time, 1 to 4 the proportional days.
    int WeeklyWorkDays = 0;
    // The scheduled start and end of a working day in minutes from midnight (an end at or before the start lies
    // on the next day); -1 when not set. The time card inputs propose late coming and leaving early from them.
    int ScheduledStart = -1;
    int ScheduledEnd = -1;
    uint8_t FSexuality = 0; // 0 male, 1 female
    TEmployeeInsurance Insurance; // birth date, insured or not, standard monthly remuneration history

    TEmployee() = default;
    TEmployee(const TEmployee& other) : TBaseObject() { Assign(other); }
    TEmployee& operator=(const TEmployee& other) {
        if (this != &other) Assign(other);
        return *this;
    }

    void Assign(const TBaseObject& source) override;
    std::string Information() const override;
    std::string ClassName() const override { return "TEmployee"; }
};

class TCalendarItem : public TBaseObject {
public:
    TDateTime Date = Today();
    TDayKind DayKind = dkNormal;
    TBusinessKind BusinessKind = bkNormal;
    int RegularMinutes = 480;

    TCalendarItem() = default;
    explicit TCalendarItem(TDateTime date) : Date(date) {}

    void Assign(const TBaseObject& source) override;
    std::string ClassName() const override { return "TCalendarItem"; }
};

class TCalendar : public TBaseObject {
public:
    // Keyed by the day number of each item's date.
    std::map<int, std::unique_ptr<TCalendarItem>> Items;

    TCalendar() = default;
    TCalendar(const TCalendar& other) : TBaseObject() { Assign(other); }
    TCalendar& operator=(const TCalendar& other) {
        if (this != &other) Assign(other);
        return *this;
    }

    // The item stored under exactly that day, or nullptr.
    TCalendarItem* FindItem(TDateTime date) const;
    // Adds or replaces the item of its day; returns the stored item.
    TCalendarItem* SetItem(std::unique_ptr<TCalendarItem> item);

    void Assign(const TBaseObject& source) override;
    std::string ClassName() const override { return "TCalendar"; }
};

// The first record of the list whose ID equals id, or nullptr.
template <typename List> auto FindByID(const List& list, int id) -> decltype(&*list.front()) {
    for (const auto& item : list)
        if (item->ID == id) return &*item;
    return nullptr;
}
