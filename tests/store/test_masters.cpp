// Company, departments, employees with their items, and the salary item master.

#include "store/appdatasql.h"
#include "storefixture.h"

namespace {
// The value mixes single and double quotes, a semicolon, CR LF, an SQL comment marker and a
// statement. Reading it back unchanged shows that names are stored as values and not as SQL text.
const std::string Tricky = "O'Neil \"株\";\r\n2行目 -- DROP TABLE employees;";

// Saves a new master item with ID 0 and price 1000, and passes on SaveSalaryItem's result, which
// the tests use as the new item's identifier.
int AddItem(TAppData& data, const std::string& name, TSalaryItemKind kind, bool commission = false) {
    TSalaryItem item(name, kind, 0);
    item.ID = 0;
    item.IsCommission = commission;
    item.Price = 1000;
    return data.SaveSalaryItem(item);
}
} // namespace

TEST_F(StoreTest, CompanyAndDepartmentRoundTrip) {
    TCompany c;
    c.ID = 1;
    c.Name = Tricky;
    c.Address1 = "東京都";
    c.Mail = "a@b.jp";
    ASSERT_EQ(Data.SaveCompany(c), 1);
    TCompany loaded;
    EXPECT_EQ(Data.LoadCompany(loaded), 1);
    EXPECT_EQ(loaded.Name, Tricky);
    EXPECT_EQ(loaded.Address1, "東京都");
    // UpdateKey was never set on c, yet it reads back as "APP".
    EXPECT_EQ(loaded.UpdateKey, "APP");
    // Raw gives the stored type and value of a column. created_at is stored as text equal to
    // SqlDateTime of c.RegisterTime as c holds it after the save.
    EXPECT_EQ(Raw("created_at", "companies"), std::make_pair(std::string("text"), SqlDateTime(c.RegisterTime)));
    EXPECT_EQ(Sql(Data).GetRecordCount("companies"), 1) << "a second save replaces the row";

    // The only company row is marked deleted behind the store's back, and LoadCompany then finds
    // nothing and returns 0.
    Sql(Data).ExecSQL("UPDATE companies SET deleted=1");
    TCompany none;
    EXPECT_EQ(Data.LoadCompany(none), 0);

    TDepartment first, second;
    first.Name = Tricky;
    EXPECT_EQ(Data.SaveDepartment(first), 1);
    first.Deleted = true;
    // Saving the same department again with Deleted set keeps identifier 1.
    EXPECT_EQ(Data.SaveDepartment(first), 1);
    second.Name = "総務";
    EXPECT_EQ(Data.SaveDepartment(second), 2) << "a deleted department keeps its identifier";
    TDepartmentList list;
    // The count includes the deleted department, which comes first with identifier 1.
    ASSERT_EQ(Data.LoadDepartments(list), 2);
    EXPECT_TRUE(list[0]->Deleted);
    EXPECT_EQ(list[0]->Name, Tricky);
    // An unknown identifier still yields a department object, with ID 0, since the result is
    // dereferenced here.
    EXPECT_EQ(Data.LoadDepartment(7)->ID, 0);
}

TEST_F(StoreTest, EmployeeRoundTripWithItsStoredForms) {
    // The three item identifiers feed the prices below, as identifier times 111.
    const int a = AddItem(Data, "手当A", sikSupply), b = AddItem(Data, "手当B", sikSupply),
              c = AddItem(Data, "控除C", sikDeduction);
    TEmployee e;
    e.Code = "007";
    e.Name = Tricky;
    e.FSexuality = 1;
    e.State = esSuspension;
    e.EnterDate = D(2020, 4, 1);
    e.BaseSalary = 250000;
    e.PerHour = 1500;
    e.OverMinimum = 20000;
    e.MaxPaidHoliday = 10.5;
    e.MaxPaidHolidayAt = D(2025, 4, 1);
    e.ResidentTax = 9000;
    e.ResidentTaxForAdjust = 9500;
    e.HasSpouse = true;
    e.Dependents = 2;
    e.DriverID = 42;
    e.DriverName = "ドライバー";
    e.BaseSalaryType = bstDaily;
    e.DailySalary = 12000;
    e.EnabledEmploymentInsurance = false;
    e.RegularMinutes = 450;
    e.Memo = "一行目\r\n二行目";
    for (int id : {a, b, c}) {
        auto item = Data.LoadSalaryItem(id);
        item->Price = id * 111;
        e.SalaryItems.push_back(std::move(item));
    }
    ASSERT_EQ(Data.SaveEmployee(e), 1);

    TEmployee l;
    ASSERT_TRUE(Data.LoadEmployee(1, l));
    EXPECT_EQ(l.Code, "007");
    EXPECT_EQ(l.Name, Tricky);
    EXPECT_EQ(l.Memo, e.Memo);
    EXPECT_EQ(int(l.FSexuality), 1);
    EXPECT_EQ(l.State, esSuspension);
    EXPECT_EQ(l.EnterDate, D(2020, 4, 1));
    EXPECT_EQ(l.LeaveDate, TDateTime()) << "an unset date reads back as the null date";
    EXPECT_EQ(l.MaxPaidHoliday, 10.5);
    EXPECT_EQ(l.MaxPaidHolidayAt, D(2025, 4, 1));
    EXPECT_EQ(l.BaseSalary, 250000);
    EXPECT_EQ(l.OverMinimum, 20000);
    EXPECT_EQ(l.ResidentTaxForAdjust, 9500);
    EXPECT_TRUE(l.HasSpouse);
    EXPECT_EQ(l.Dependents, 2);
    EXPECT_EQ(l.DriverID, 42);
    EXPECT_EQ(l.DriverName, "ドライバー");
    EXPECT_EQ(l.BaseSalaryType, bstDaily);
    EXPECT_EQ(l.DailySalary, 12000);
    EXPECT_FALSE(l.EnabledEmploymentInsurance);
    EXPECT_EQ(l.RegularMinutes, 450);
    ASSERT_EQ(l.SalaryItems.size(), 3u);
    // Item order is kept, so C, saved third, reads back at index 2.
    EXPECT_EQ(l.SalaryItems[2]->Name, "控除C");
    EXPECT_EQ(l.SalaryItems[2]->Price, c * 111);

    const std::string where = "companyId=1 AND id=1";
    // The unset LeaveDate is stored as the text 1899-12-30, which the loader turns back into
    // TDateTime().
    EXPECT_EQ(Raw("leaveDate", "employees", where), std::make_pair(std::string("text"), std::string("1899-12-30")));
    EXPECT_EQ(Raw("enterDate", "employees", where).second, "2020-04-01");
    // maxPaidHoliday is kept as real so that 10.5 survives, while baseSalary is stored as an
    // integer and an item's price as real.
    EXPECT_EQ(Raw("maxPaidHoliday", "employees", where).first, "real");
    EXPECT_EQ(Raw("baseSalary", "employees", where).first, "integer");
    EXPECT_EQ(Raw("price", "employee_salary_items", "salaryItemId=1").first, "real");

    // Items A, B, C, then A and C: B's row is marked deleted and C moves to position 1.
    l.SalaryItems.erase(l.SalaryItems.begin() + 1);
    ASSERT_EQ(Data.SaveEmployee(l), 1);
    // The removed item's row stays in the table and is only marked deleted.
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT deleted FROM employee_salary_items WHERE salaryItemId=?", {b}), 1);
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT sortIndex FROM employee_salary_items WHERE salaryItemId=?", {c}), 1);

    // An item deleted in the master drops out of the employee.
    auto master = Data.LoadSalaryItem(a);
    master->Deleted = true;
    // Item B was already removed from the employee, so once A is deleted in the master only C is
    // left.
    Data.SaveSalaryItem(*master);
    TEmployee again;
    Data.LoadEmployee(1, again);
    ASSERT_EQ(again.SalaryItems.size(), 1u);
    EXPECT_EQ(again.SalaryItems[0]->ID, c);
}

TEST_F(StoreTest, FailedEmployeeSaveLeavesThePreviousRecordIntact) {
    const int a = AddItem(Data, "手当A", sikSupply);
    TEmployee e;
    e.Name = "前";
    e.SalaryItems.push_back(Data.LoadSalaryItem(a));
    ASSERT_EQ(Data.SaveEmployee(e), 1);
    // From here on, writes to employee_salary_items fail with a message containing "test failure",
    // and the save reports -1.
    FailWritesTo("employee_salary_items");
    e.Name = "後";
    EXPECT_EQ(Data.SaveEmployee(e), -1);
    EXPECT_NE(Data.LastError().find("test failure"), std::string::npos);
    TEmployee l;
    Data.LoadEmployee(1, l);
    // The employee row's new name was rolled back along with the items.
    EXPECT_EQ(l.Name, "前");
    ASSERT_EQ(l.SalaryItems.size(), 1u) << "the soft delete of the items was undone with the rest";
}

TEST_F(StoreTest, EmployeeListsAndParameters) {
    TDepartment dep;
    dep.Name = "配送";
    Data.SaveDepartment(dep);
    struct {
        const char* code;
        int sort;
        bool deleted;
        int department;
    } rows[] = {{"10", 1, false, 1}, {"2", 1, true, 0}, {"1", 0, false, 1}};
    for (const auto& r : rows) {
        TEmployee e;
        e.Code = r.code;
        e.Name = std::string("社員") + r.code;
        e.SortIndex = r.sort;
        e.Deleted = r.deleted;
        e.DepartmentID = r.department;
        Data.SaveEmployee(e);
    }
    TEmployeeList list;
    ASSERT_EQ(Data.LoadEmployees(list), 3);
    // Code "1" leads with sort index 0. Among sort index 1, "10" comes before "2" because codes
    // compare as text.
    EXPECT_EQ(list[0]->Code, "1");
    EXPECT_EQ(list[1]->Code, "10") << "codes sort as text";
    EXPECT_EQ(list[2]->Code, "2");
    EXPECT_TRUE(list[2]->Deleted);
    // The count leaves out the deleted employee, so 2 of the 3 are counted.
    EXPECT_EQ(Data.GetEmployeeCount(), 2);

    // The outputs are prefilled with "x" so that the checks show each one being overwritten.
    std::string name = "x", code = "x", department = "x";
    EXPECT_TRUE(Data.GetEmployeeParams(1, name, code, department));
    EXPECT_EQ(name + "/" + code + "/" + department, "社員10/10/配送");
    EXPECT_TRUE(Data.GetEmployeeParams(2, name, code, department));
    // Employee 2 has department 0, which gives an empty department name.
    EXPECT_EQ(department, "");
    EXPECT_FALSE(Data.GetEmployeeParams(9, name, code, department));
    // An unknown identifier returns false and clears all three outputs.
    EXPECT_EQ(name + code + department, "");

    // Each listed record gets its position as sortIndex: id 2 (list[2]) gets 0 and id 3 (list[0])
    // gets 1. Id 1 is not listed and keeps its earlier 1.
    Data.SaveListOrders("employees", {list[2].get(), list[0].get()});
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT sortIndex FROM employees WHERE id=1"), 1);
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT sortIndex FROM employees WHERE id=3"), 1);
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT sortIndex FROM employees WHERE id=2"), 0);
}

TEST_F(StoreTest, ClearEmployeeCooperationsKeepsOtherCompaniesLinks) {
    TEmployee e;
    e.DriverID = 5;
    e.DriverName = "運転手";
    Data.SaveEmployee(e);
    // An employee of company 2 with its own driver link is inserted directly.
    Sql(Data).ExecSQL("INSERT INTO employees(companyId,id,driverId,driverName) VALUES(2,1,6,'他社')");
    Data.ClearEmployeeCooperations();
    // The type "null" shows that company 1's driverName was set to NULL, while company 2's
    // driverId stays 6.
    EXPECT_EQ(Raw("driverName", "employees", "companyId=1").first, "null");
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT driverId FROM employees WHERE companyId=2"), 6);
}

TEST_F(StoreTest, SalaryItemsWithCommissionCompanions) {
    Data.AddDefaultSalaryItems();
    TSalaryItemList items;
    Data.LoadSalaryItems(items, false);
    // The default master holds seven items. The first includes per-hour pay, the third is not
    // taxed, and the seventh, with ID 7, is a deduction.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0]->Name, "管理職手当");
    EXPECT_TRUE(items[0]->IncludePerHour);
    EXPECT_FALSE(items[2]->IsTaxation);
    EXPECT_EQ(items[6]->ID, 7);
    EXPECT_EQ(items[6]->Kind, sikDeduction);

    TSalaryItem commission("歩合給", sikSupply, 0);
    commission.ID = 0;
    commission.IsCommission = true;
    commission.CommissionOverName = Tricky;
    commission.SortIndex = 100;
    // The commission item follows the seven defaults and gets identifier 8.
    ASSERT_EQ(Data.SaveSalaryItem(commission), 8);
    Data.LoadSalaryItems(items, true);
    // Loaded with true, the list holds one more entry after item 8, with ID 2008 and named after
    // its CommissionOverName.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[7]->ID, 8);
    EXPECT_EQ(items[7]->CommissionOverName, Tricky);
    EXPECT_EQ(items[8]->ID, 2008);
    EXPECT_EQ(items[8]->Name, Tricky);
}

// Who is listed: the enrolled; everyone not deleted; everyone; and for a month's figures the enrolled plus
// whoever has a card in the period or a salary of the month, retired and deleted employees included.
TEST_F(StoreTest, EmployeeFiltersDecideWhoIsListed) {
    struct {
        const char* name;
        TEmployeeState state;
        bool deleted;
        int cardDay; // a card on this day of June 2025 (0: none)
        bool salary; // a salary of 2025/6
    } people[] = {
        {"在籍", esEnrollment, false, 0, false},        {"休職", esSuspension, false, 0, false},
        {"退職", esRetirement, false, 0, false},        {"削除", esEnrollment, true, 0, false},
        {"退職カード", esRetirement, false, 10, false}, {"削除給与", esEnrollment, true, 0, true},
        {"期間外", esRetirement, false, 25, false},
    };
    for (const auto& p : people) {
        TEmployee e;
        e.Name = p.name;
        e.State = p.state;
        e.Deleted = p.deleted;
        ASSERT_GT(Data.SaveEmployee(e), 0);
        if (p.cardDay > 0) {
            // e.ID was filled in by SaveEmployee, so the card belongs to the employee just saved.
            TTimeCard card(e.ID, D(2025, 6, p.cardDay));
            card.Setting = &Setting;
            ASSERT_EQ(Data.SaveTimeCard(card), 1);
        }
        if (p.salary) {
            TSalary s(e.ID, 2025, 6);
            s.Setting = &Setting;
            ASSERT_GT(Data.SaveSalary(s), 0);
        }
    }
    auto names = [&](const TEmployeeFilter& filter) {
        TEmployeeList list;
        Data.LoadEmployees(list, filter);
        std::vector<std::string> out;
        for (const auto& e : list)
            out.push_back(e->Name);
        return out;
    };
    using V = std::vector<std::string>;
    // Only an enrolled, undeleted employee is listed: both the suspended and the deleted one are
    // left out.
    EXPECT_EQ(names(TEmployeeFilter::Enrolled), V({"在籍"}));
    EXPECT_EQ(names(TEmployeeFilter::NotDeleted), V({"在籍", "休職", "退職", "退職カード", "期間外"}));
    EXPECT_EQ(names({}).size(), std::size(people));
    // In June's period, the retired employee with a card on 10 June and the deleted employee with
    // a June salary join the enrolled one. The card on 25 June falls outside this period.
    EXPECT_EQ(names(TEmployeeFilter::RecordedIn({D(2025, 5, 21), D(2025, 6, 20)}, 2025, 6)),
              V({"在籍", "退職カード", "削除給与"}));
    // The card on 25 June lies in July's period, so only that retired employee joins the enrolled
    // one.
    EXPECT_EQ(names(TEmployeeFilter::RecordedIn({D(2025, 6, 21), D(2025, 7, 20)}, 2025, 7)), V({"在籍", "期間外"}));
}

TEST_F(StoreTest, EmployeeCodeInUseLooksAtEveryOtherEmployee) {
    TEmployee a, retired;
    a.Name = "山田";
    a.Code = "001";
    retired.Name = "佐藤";
    retired.Code = "002";
    // This employee is only marked deleted, and its State is left unchanged.
    retired.Deleted = true;
    ASSERT_GT(Data.SaveEmployee(a), 0);
    ASSERT_GT(Data.SaveEmployee(retired), 0);
    struct {
        const char* code;
        int exceptID;
        bool inUse;
    } cases[] = {{"001", 0, true}, {"001", a.ID, false}, {"002", a.ID, true}, {"003", 0, false}, {"01", 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Data.EmployeeCodeInUse(c.code, c.exceptID), c.inUse) << c.code << " except " << c.exceptID;
}
