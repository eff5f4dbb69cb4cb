/*
 * Unit tests for the record types: how Assign deep-copies an employee's salary items, the premium
 * line a commission item makes, the text lookups for the enumerations, calendar and ID lookups,
 * and the text a salary item gives from Information. Each test builds its own records and shares
 * nothing with the others.
 */
#include <gtest/gtest.h>

#include "domain/records.h"

namespace {
// Builds a supply item with a chosen ID, because the constructor takes only name, kind and price.
std::unique_ptr<TSalaryItem> Item(int id, const std::string& name, int price) {
    auto item = std::make_unique<TSalaryItem>(name, sikSupply, price);
    item->ID = id;
    return item;
}
} // namespace

TEST(Records, EmployeeAssignCopiesItemsDeep) {
    TEmployee source;
    source.ID = 7;
    source.Name = "山田 太郎";
    source.BaseSalary = 250000;
    source.FSexuality = 1;
    for (int i = 1; i <= 3; ++i)
        source.SalaryItems.push_back(Item(i, "手当" + std::to_string(i), i * 1000));
    source.SalaryItems[1]->CalcDetail = {"a", "b"};

    // The destination starts with five items and the source has three, so the size check after
    // Assign shows that Assign replaces the list instead of appending to it.
    TEmployee dest;
    for (int i = 1; i <= 5; ++i)
        dest.SalaryItems.push_back(Item(100 + i, "x", 1));
    dest.Assign(source);
    ASSERT_EQ(dest.SalaryItems.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(dest.SalaryItems[i].get(), source.SalaryItems[i].get());
        EXPECT_EQ(dest.SalaryItems[i]->Information(), source.SalaryItems[i]->Information());
    }
    EXPECT_EQ(dest.Information(), source.Information());
    EXPECT_EQ(dest.FSexuality, 1);
    source.SalaryItems[0]->Price = 99; // the copy does not share the source's items
    EXPECT_EQ(dest.SalaryItems[0]->Price, 1000);

    // Assigning from a record of another type must throw EAssignError instead of copying anything.
    TCompany company;
    EXPECT_THROW(dest.Assign(company), EAssignError);
}

TEST(Records, CommissionPremiumLine) {
    TSalaryItem item("歩合給", sikSupply, 50000);
    item.ID = 12;
    item.IsCommission = true;
    auto over = item.CreateCommissionOver();
    // The premium line's ID is 2000 plus the item's ID, so 2000 + 12 = 2012. It is a non-editable
    // total line that starts at 0 and takes the item's own name until CommissionOverName is set.
    EXPECT_EQ(over->ID, 2012);
    EXPECT_EQ(over->Name, "歩合給");
    EXPECT_EQ(over->Kind, sikTotal);
    EXPECT_EQ(over->Price, 0);
    EXPECT_FALSE(over->AllowEdit);
    EXPECT_TRUE(over->IsCommission);
    item.CommissionOverName = "歩合残業手当";
    EXPECT_EQ(item.CreateCommissionOver()->Name, "歩合残業手当");
}

TEST(Records, TextsAndLookups) {
    EXPECT_EQ(BusinessKindText(bkPaidHoliday), "有給休暇");
    EXPECT_EQ(BusinessKindText(bkSpecialHoliday, true), "特休");
    // A value outside the defined kinds gives an empty text, and so does the negative sex value
    // below.
    EXPECT_EQ(BusinessKindText(7), "");
    EXPECT_EQ(SalaryItemKindText(sikBase), "");
    EXPECT_EQ(SalaryItemKindText(sikManual), "数値");
    EXPECT_EQ(DataStatusText(dsEditing), "");
    EXPECT_EQ(DataStatusText(dsLocked), "変更禁止");
    EXPECT_EQ(EmployeeStateText(esRetirement), "退職");
    EXPECT_EQ(BaseSalaryTypeText(bstPart), "時給");
    EXPECT_EQ(SexText(1), "女");
    EXPECT_EQ(SexText(-1), "");

    TCalendar calendar;
    auto day = std::make_unique<TCalendarItem>(EncodeDate(2025, 5, 5));
    day->DayKind = dkPublicHoliday;
    day->Name = "こどもの日";
    calendar.SetItem(std::move(day));
    ASSERT_NE(calendar.FindItem(EncodeDate(2025, 5, 5)), nullptr);
    EXPECT_EQ(calendar.FindItem(EncodeDate(2025, 5, 5))->Name, "こどもの日");
    EXPECT_EQ(calendar.FindItem(EncodeDate(2025, 5, 6)), nullptr);
    // The copy constructor clones each calendar day, so the same date gives a different object
    // with the same contents.
    TCalendar copy(calendar);
    EXPECT_NE(copy.FindItem(EncodeDate(2025, 5, 5)), calendar.FindItem(EncodeDate(2025, 5, 5)));
    EXPECT_EQ(copy.FindItem(EncodeDate(2025, 5, 5))->DayKind, dkPublicHoliday);

    TSalaryItemList items;
    items.push_back(Item(3, "a", 1));
    items.push_back(Item(5, "b", 2));
    // Two items share ID 5, and FindByID returns the first of them in list order.
    items.push_back(Item(5, "c", 3));
    ASSERT_NE(FindByID(items, 5), nullptr);
    EXPECT_EQ(FindByID(items, 5)->Name, "b");
    EXPECT_EQ(FindByID(items, 9), nullptr);

    TSalaryItem info("通勤手当", sikSupply, 12345);
    // Information writes the price with a thousands separator and CRLF line ends, and adds the
    // CalcDetail section only once the detail is not empty.
    EXPECT_NE(info.Information().find("\r\nPrice=12,345\r\n"), std::string::npos);
    EXPECT_EQ(info.Information().find("[CalcDetail]"), std::string::npos);
    info.CalcDetail = {"x"};
    EXPECT_NE(info.Information().find("\r\n[CalcDetail]\r\nx"), std::string::npos);
}
