/*
 * Gives the record classes their Japanese labels, their copying and their diagnostic texts.
 * Enumerated values become labels by position in a fixed list. Each Assign first checks that the
 * source has the same dynamic type, throwing EAssignError otherwise. It then copies its own fields
 * and calls TBaseObject::Assign for the shared ones, ID included, so a copy takes the source's
 * identity. Owned children, the salary items and the calendar days, are copied one by one into new
 * objects. Information builds a CRLF-separated text with the base fields first, under the class
 * name.
 */
#include "domain/records.h"

#include "domain/numfmt.h"

namespace {
const char* const CRLF = "\r\n";

std::string TextOf(int value, std::initializer_list<const char*> texts) {
    // An index outside the list, negative included, gives an empty text.
    if (value < 0 || value >= int(texts.size())) return "";
    return *(texts.begin() + value);
}
} // namespace

std::string BusinessKindText(int kind, bool shortText) {
    // Both lists are in the same order, so a kind has its short and long label at the same index.
    if (shortText) return TextOf(kind, {"営業", "法定", "所定", "有給", "特休", "代休", "欠勤"});
    return TextOf(kind, {"通常営業", "法定休日", "所定休日", "有給休暇", "特別休暇", "代休", "欠勤"});
}
std::string EmployeeStateText(int state) {
    return TextOf(state, {"在籍中", "休職中", "退職"});
}
std::string BaseSalaryTypeText(int type) {
    return TextOf(type, {"月給", "日給", "時給"});
}
std::string SalaryItemKindText(int kind) {
    // Kind 4 has an empty label.
    return TextOf(kind, {"支給", "控除", "合計", "見出し", "", "数値"});
}
std::string DataStatusText(int status) {
    return TextOf(status, {"", "確定済", "変更禁止"});
}
std::string SexText(int sex) {
    return TextOf(sex, {"男", "女"});
}
std::string YesNoText(bool b) {
    return b ? "有り" : "無し";
}

// --- TBaseObject

void TBaseObject::AssignError(const TBaseObject& source) const {
    // Every derived Assign calls this when the dynamic type differs. Since it throws, the code
    // after that call never sees a null source.
    throw EAssignError("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

void TBaseObject::Assign(const TBaseObject& source) {
    // ID, UpdateKey and both times are copied too, so the target becomes indistinguishable from
    // the source as a stored record.
    ID = source.ID;
    Name = source.Name;
    Deleted = source.Deleted;
    RegisterTime = source.RegisterTime;
    UpdateTime = source.UpdateTime;
    UpdateKey = source.UpdateKey;
    SortIndex = source.SortIndex;
    Memo = source.Memo;
}

std::string TBaseObject::Information() const {
    // Starts with the class name in brackets, then one Name=value line per field, each preceded by
    // CRLF; derived classes append their lines the same way.
    std::string s = "[" + ClassName() + "]";
    s += CRLF + std::string("ID=") + std::to_string(ID);
    s += CRLF + std::string("Name=") + Name;
    s += CRLF + std::string("SortIndex=") + std::to_string(SortIndex);
    s += CRLF + std::string("Deleted=") + BoolToStr(Deleted);
    s += CRLF + std::string("RegisterTime=") + FormatDateTime("yyyy-MM-dd HH:nn:ss", RegisterTime);
    s += CRLF + std::string("UpdateTime=") + FormatDateTime("yyyy-MM-dd HH:nn:ss", UpdateTime);
    s += CRLF + std::string("UpdateKey=") + UpdateKey;
    s += CRLF + std::string("Memo=") + Memo;
    return s;
}

// --- TCompany

void TCompany::Assign(const TBaseObject& source) {
    auto* src = dynamic_cast<const TCompany*>(&source);
    if (!src) AssignError(source);
    PostNo = src->PostNo;
    Address1 = src->Address1;
    Address2 = src->Address2;
    Tel = src->Tel;
    Fax = src->Fax;
    Mail = src->Mail;
    // Base fields are copied last, after the derived fields.
    TBaseObject::Assign(source);
}

// --- TSalaryItem

TSalaryItem::TSalaryItem(const std::string& name, TSalaryItemKind kind, int price) : Kind(kind), Price(price) {
    Name = name;
}

TSalaryItem::TSalaryItem(const std::string& name, TSalaryItemKind kind, bool allowEdit)
    : Kind(kind), AllowEdit(allowEdit) {
    Name = name;
}

// Builds the total row that goes with a commission item: a copy with kind total, price 0 and
// editing off. Its ID is shifted by CommissionOverIDOffset from the source's, and its name falls
// back to the item's own when CommissionOverName is empty.
std::unique_ptr<TSalaryItem> TSalaryItem::CreateCommissionOver() const {
    auto item = std::make_unique<TSalaryItem>();
    item->Assign(*this);
    item->Kind = sikTotal;
    item->Price = 0;
    item->AllowEdit = false;
    item->ID = ID + CommissionOverIDOffset;
    item->Name = CommissionOverName.empty() ? Name : CommissionOverName;
    return item;
}

void TSalaryItem::Assign(const TBaseObject& source) {
    auto* src = dynamic_cast<const TSalaryItem*>(&source);
    if (!src) AssignError(source);
    Kind = src->Kind;
    Price = src->Price;
    IncludePerHour = src->IncludePerHour;
    IsTaxation = src->IsTaxation;
    IsCommission = src->IsCommission;
    CommissionOverName = src->CommissionOverName;
    AllowEdit = src->AllowEdit;
    CalcDetail = src->CalcDetail;
    TBaseObject::Assign(source);
}

std::string TSalaryItem::Information() const {
    std::string s = TBaseObject::Information();
    s += CRLF + std::string("Kind=") + SalaryItemKindText(Kind);
    s += CRLF + std::string("Price=") + FormatFloat(",0", Price);
    s += CRLF + std::string("IncludePerHour=") + BoolToStr(IncludePerHour);
    s += CRLF + std::string("IsTaxation=") + BoolToStr(IsTaxation);
    s += CRLF + std::string("IsCommission=") + BoolToStr(IsCommission);
    s += CRLF + std::string("CommissionOverName=") + CommissionOverName;
    if (!CalcDetail.empty()) {
        s += CRLF + std::string("[CalcDetail]");
        for (const auto& line : CalcDetail)
            s += CRLF + line;
    }
    return s;
}

void AssignSalaryItems(TSalaryItemList& dest, const TSalaryItemList& source) {
    // Without this guard, clearing dest first would empty the source when both are the same list.
    if (&dest == &source) return;
    dest.clear();
    dest.reserve(source.size());
    for (const auto& item : source) {
        auto copy = std::make_unique<TSalaryItem>();
        // Each item is a new object, so the two lists share none.
        copy->Assign(*item);
        dest.push_back(std::move(copy));
    }
}

// --- TEmployee

void TEmployee::Assign(const TBaseObject& source) {
    auto* src = dynamic_cast<const TEmployee*>(&source);
    if (!src) AssignError(source);
    // Self-assignment returns before any field is touched.
    if (src == this) return;
    Code = src->Code;
    State = src->State;
    DepartmentID = src->DepartmentID;
    EnterDate = src->EnterDate;
    LeaveDate = src->LeaveDate;
    Insurance = src->Insurance;
    RegularMinutes = src->RegularMinutes;
    BaseSalaryType = src->BaseSalaryType;
    BaseSalary = src->BaseSalary;
    DailySalary = src->DailySalary;
    PerHour = src->PerHour;
    OverMinimum = src->OverMinimum;
    ResidentTax = src->ResidentTax;
    ResidentTaxForAdjust = src->ResidentTaxForAdjust;
    EnabledEmploymentInsurance = src->EnabledEmploymentInsurance;
    HasSpouse = src->HasSpouse;
    Dependents = src->Dependents;
    MaxPaidHoliday = src->MaxPaidHoliday;
    MaxPaidHolidayAt = src->MaxPaidHolidayAt;
    // Salary items are deep-copied rather than shared.
    AssignSalaryItems(SalaryItems, src->SalaryItems);
    DriverID = src->DriverID;
    DriverName = src->DriverName;
    IsDriver = src->IsDriver;
    WeeklyWorkDays = src->WeeklyWorkDays;
    ScheduledStart = src->ScheduledStart;
    ScheduledEnd = src->ScheduledEnd;
    FSexuality = src->FSexuality;
    TBaseObject::Assign(source);
}

std::string TEmployee::Information() const {
    std::string s = TBaseObject::Information();
    s += CRLF + std::string("Code=") + Code;
    s += CRLF + std::string("State=") + EmployeeStateText(State);
    s += CRLF + std::string("DepartmentID=") + std::to_string(DepartmentID);
    s += CRLF + std::string("BaseSalarytype=") + std::to_string(int(BaseSalaryType));
    s += CRLF + std::string("BaseSalary=") + std::to_string(BaseSalary);
    s += CRLF + std::string("DailySalary=") + std::to_string(DailySalary);
    s += CRLF + std::string("PerHour=") + std::to_string(PerHour);
    s += CRLF + std::string("MaxPaidHoliday=") + FloatToStr(MaxPaidHoliday);
    s += CRLF + std::string("MaxPaidHolidayAt=") + DateToStr(MaxPaidHolidayAt);
    s += CRLF + std::string("SalaryItems.Count=") + std::to_string(SalaryItems.size());
    for (const auto& item : SalaryItems)
        s += CRLF + item->Name + " : " + FormatFloat(",0", item->Price);
    return s;
}

// --- TCalendarItem, TCalendar

void TCalendarItem::Assign(const TBaseObject& source) {
    auto* src = dynamic_cast<const TCalendarItem*>(&source);
    if (!src) AssignError(source);
    Date = src->Date;
    DayKind = src->DayKind;
    BusinessKind = src->BusinessKind;
    RegularMinutes = src->RegularMinutes;
    TBaseObject::Assign(source);
}

TCalendarItem* TCalendar::FindItem(TDateTime date) const {
    // Days are keyed by DayNumber, so any two date-times with the same day number find the same
    // item. The returned pointer is not owning, and null when no item exists.
    auto it = Items.find(date.DayNumber());
    return it == Items.end() ? nullptr : it->second.get();
}

TCalendarItem* TCalendar::SetItem(std::unique_ptr<TCalendarItem> item) {
    int key = item->Date.DayNumber();
    // operator[] creates the slot when it is missing; an existing item for that day is replaced
    // and destroyed.
    auto& slot = Items[key];
    slot = std::move(item);
    return slot.get();
}

void TCalendar::Assign(const TBaseObject& source) {
    auto* src = dynamic_cast<const TCalendar*>(&source);
    if (!src) AssignError(source);
    // Without the self check, Items.clear() would destroy the source's items before they are
    // copied.
    if (src == this) return;
    Items.clear();
    for (const auto& [key, item] : src->Items) {
        auto copy = std::make_unique<TCalendarItem>();
        copy->Assign(*item);
        // Each copy is kept under the source's key.
        Items.emplace(key, std::move(copy));
    }
    TBaseObject::Assign(source);
}
