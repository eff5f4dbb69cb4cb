// The calculation setting with its tables, calendar days and the business-day queries.

#include "store/appdatasql.h"
#include "storefixture.h"

#include "domain/taxeditions.h"

TEST_F(StoreTest, CalcSettingRoundTripWithBothTables) {
    TCalcSetting s;
    s.Name = "標準設定";
    s.StartOfWeek = 2;
    s.LegalHoliday = 7;
    s.ClosingDay = 20;
    s.RegularMinutes = 450;
    s.AdjustSalaryMonth = true;
    s.EnabledLegalOverMinutesPerMonth = true;
    s.SetLegalMinutesPerDay(470);
    s.SetLegalMinutesPerWeek(2350);
    s.SetLegalOverMinutesPerMonth(3000);
    s.MidnightStart = THMTime(22, 0);
    s.MidnightEnd = THMTime(5, 0);
    s.MidnightEndFromYesterday = THMTime(29, 30);
    s.SetPayRate(wtkOverDay, 1.25);
    s.SetPayRate(wtkNormal, 1);
    s.SetPayRate(wtkHolidayMidnight, 0);
    s.EmploymentInsuranceRate = 0.003;
    s.BaseDeduction = 48000;
    s.IncludeHolidayToOverMinimum = true;
    s.IncomeTaxTable.clear();
    for (int i = 0; i < 7; ++i)
        s.IncomeTaxTable[TIntRange(i * 1000, (i + 1) * 1000, true, false)] =
            TIncomeTaxCalc(ctRate, 0.05105 * (i + 1), i);
    ASSERT_EQ(Data.SaveCalcSetting(s), 0);

    EXPECT_EQ(Raw("rate_overDay", "settings"), std::make_pair(std::string("real"), std::string("1.25")));
    EXPECT_EQ(Raw("rate_normal", "settings").second, "1");
    EXPECT_EQ(Raw("employmentInsuranceRate", "settings").second, "0.003");
    EXPECT_EQ(Raw("midnightStart", "settings"), std::make_pair(std::string("integer"), std::string("2200")));
    EXPECT_EQ(Raw("midnightEndFromYesterday", "settings").second, "2930");
    EXPECT_EQ(Raw("rate", "setting_calcs", "tableKind=1 AND rangeId=6").second, "0.35735");

    // Seven ranges, then five: the two left over stay deleted.
    while (s.IncomeTaxTable.size() > 5)
        s.IncomeTaxTable.erase(std::prev(s.IncomeTaxTable.end()));
    ASSERT_EQ(Data.SaveCalcSetting(s), 0);
    TCalcSetting l;
    Data.LoadCalcSetting(l);
    EXPECT_EQ(l.IncomeTaxTable.size(), 5u);
    EXPECT_TRUE(IsSameTable(l.IncomeTaxTable, s.IncomeTaxTable));
    EXPECT_TRUE(IsSameTable(l.IncomeTaxDeductionTable, s.IncomeTaxDeductionTable));
    EXPECT_TRUE(l.IsSame(s));
    EXPECT_EQ(l.MidnightStart, THMTime(22, 0));
    EXPECT_EQ(l.MidnightEndFromYesterday, THMTime(29, 30));
    EXPECT_EQ(l.LegalMinutesPerDay(), 470);
    EXPECT_EQ(l.StoredPayRate(wtkOverDay), 1.25);
    EXPECT_EQ(l.StoredPayRate(wtkHolidayMidnight), 0) << "a rate of 0 stays 0";
    EXPECT_TRUE(l.IncludeHolidayToOverMinimum);
    EXPECT_EQ(l.BaseDeduction, 48000);
}

// A failing write to setting_calcs makes the whole save return -1 and also leaves the settings
// row's closingDay at 20. The scalar update and the table rows are therefore undone together.
TEST_F(StoreTest, FailedCalcSettingSaveKeepsTheStoredSettingAndTables) {
    TCalcSetting s;
    s.ClosingDay = 20;
    ASSERT_EQ(Data.SaveCalcSetting(s), 0);
    // Counts the rows of both tables from the first save. After the failed save the number of
    // non-deleted rows must still equal it, so no row was added and none was marked deleted.
    const size_t rows = s.IncomeTaxTable.size() + s.IncomeTaxDeductionTable.size();
    FailWritesTo("setting_calcs");
    s.ClosingDay = 25;
    EXPECT_EQ(Data.SaveCalcSetting(s), -1);
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT closingDay FROM settings"), 20);
    EXPECT_EQ(size_t(Sql(Data).GetRecordCount("setting_calcs", "deleted=0")), rows);
}

// On a file with nothing stored, the load returns 0 and leaves every field it has no row for
// untouched: ClosingDay stays 25 and the tax table stays equal to a default-constructed one.
TEST_F(StoreTest, CalcSettingWithoutStoredRowsKeepsItsDefaults) {
    TCalcSetting s;
    s.ClosingDay = 25;
    TCalcSetting defaults;
    EXPECT_EQ(Data.LoadCalcSetting(s), 0);
    EXPECT_EQ(s.ClosingDay, 25);
    EXPECT_TRUE(IsSameTable(s.IncomeTaxTable, defaults.IncomeTaxTable));
    EXPECT_FALSE(s.IncomeTaxTable.empty());
    // Stored tables load even without a settings row.
    Sql(Data).ExecSQL("INSERT INTO setting_calcs(companyId,settingId,tableKind,rangeId,minValue,maxValue,includeMin,"
                      "includeMax,calcType,rate,addValue,deleted) VALUES(1,0,0,0,0,0,1,1,0,0,550000,0)");
    // The inserted row has tableKind 0, so the deduction table is replaced by exactly that one row
    // rather than merged with its defaults.
    Data.LoadCalcSetting(s);
    ASSERT_EQ(s.IncomeTaxDeductionTable.size(), 1u);
    EXPECT_EQ(s.IncomeTaxDeductionTable.begin()->second.AddValue, 550000);
}

// A new company's rule set is stored with the rules of its registration day and loads back as such; a file
// that never stored one keeps the built-in tables.
TEST_F(StoreTest, NewCompanyRuleSetFollowsTheDayOfRegistration) {
    ASSERT_EQ(Data.SaveNewCompanyCalcSetting(D(2026, 5, 1)), 0);
    TCalcSetting l;
    Data.LoadCalcSetting(l);
    ASSERT_NE(WithholdingEditionOf(l), nullptr);
    EXPECT_EQ(WithholdingEditionOf(l)->Name, "令和8年分〜");
    EXPECT_EQ(l.BaseDeduction, 48334);
    EXPECT_EQ(l.EmploymentInsuranceRate, 0.005);
    EXPECT_TRUE(l.EnabledLegalOverMinutesPerMonth);
    EXPECT_EQ(l.GetIncomeTax(300000, false, 2), 4680);

    // With setting_calcs failing, saving an older day's rule set returns -1, and the reload still
    // shows the edition stored first.
    FailWritesTo("setting_calcs");
    EXPECT_EQ(Data.SaveNewCompanyCalcSetting(D(2025, 5, 1)), -1);
    Data.LoadCalcSetting(l);
    EXPECT_EQ(WithholdingEditionOf(l)->Name, "令和8年分〜");
}

// The counts are taken from the calendar as read once: a day saved afterwards counts at once, and a day saved in a
// transaction that is rolled back counts only until the rollback.
TEST_F(StoreTest, BusinessDayCountsFollowSavesAndRollbacks) {
    Setting.LegalHoliday = 1; // Sunday
    int work, legal, scheduled, minutes;
    auto legalDays = [&] {
        Data.GetBusinessDays(D(2025, 6, 1), D(2025, 6, 30), work, legal, scheduled, minutes);
        return legal;
    };
    // June 2025 has five Sundays (1, 8, 15, 22, 29), each a statutory holiday by the default rule.
    ASSERT_EQ(legalDays(), 5);
    auto save = [&](TDateTime day, TBusinessKind kind) {
        TCalendarItem item(day);
        item.BusinessKind = kind;
        ASSERT_EQ(Data.SaveCalendarItem(item), 1);
    };
    save(D(2025, 6, 3), bkLegalHoliday);
    EXPECT_EQ(legalDays(), 6);
    // Inside the transaction, the uncommitted day is already counted, giving 7. The throw makes
    // InTransaction roll back and rethrow, and the count returns to 6.
    EXPECT_THROW(Data.InTransaction([&] {
        save(D(2025, 6, 4), bkLegalHoliday);
        EXPECT_EQ(legalDays(), 7);
        throw std::runtime_error("止める");
    }),
                 std::runtime_error);
    EXPECT_EQ(legalDays(), 6);
}

TEST_F(StoreTest, CalendarDaysAndTheirDefaults) {
    Setting.LegalHoliday = 1; // Sunday
    Setting.SetLegalMinutesPerDay(480);
    Setting.RegularMinutes = 450;
    TCalendarItem sunday;
    // Returns false for a day with no stored row but still fills in the defaults. For this Sunday
    // that means a statutory holiday whose minutes come from the statutory day (480), not
    // RegularMinutes (450).
    EXPECT_FALSE(Data.LoadCalendarItem(D(2025, 6, 1), sunday));
    EXPECT_EQ(sunday.BusinessKind, bkLegalHoliday);
    EXPECT_EQ(sunday.RegularMinutes, 480);
    int work, legal, scheduled, minutes;
    Data.GetBusinessDays(D(2025, 6, 1), D(2025, 6, 1), work, legal, scheduled, minutes);
    EXPECT_EQ(std::vector<int>({work, legal, scheduled}), std::vector<int>({0, 1, 0}));

    // A week without stored days.
    EXPECT_EQ(Data.GetBusinessDays(D(2025, 6, 1), D(2025, 6, 7), work, legal, scheduled, minutes), 0);
    EXPECT_EQ(std::vector<int>({work, legal, scheduled, minutes}), std::vector<int>({6, 1, 0, 6 * 450}));

    struct {
        TDateTime date;
        TBusinessKind kind;
        int minutes;
    } days[] = {
        {D(2025, 6, 4), bkScheduledHoliday, 0}, {D(2025, 6, 5), bkPaidHoliday, 0}, {D(2025, 6, 6), bkNormal, 300}};
    for (const auto& d : days) {
        TCalendarItem item(d.date);
        item.BusinessKind = d.kind;
        item.RegularMinutes = d.minutes;
        item.DayKind = dkLocalHoliday;
        // The quote in the name checks that the name is bound rather than spliced into SQL; it
        // reads back unchanged below.
        item.Name = "会社'休日";
        ASSERT_EQ(Data.SaveCalendarItem(item), 1);
        // Saving the same day twice returns 1 both times and leaves a single row per date, hence 3
        // rows.
        ASSERT_EQ(Data.SaveCalendarItem(item), 1);
    }
    EXPECT_EQ(Sql(Data).GetRecordCount("calendar_items"), 3);
    // Wednesday 4 June is stored as day 4, counting Sunday as 1.
    EXPECT_EQ(Raw("dayOfWeek", "calendar_items", "date='2025-06-04'").second, "4");
    EXPECT_EQ(Data.GetBusinessDays(D(2025, 6, 1), D(2025, 6, 7), work, legal, scheduled, minutes), 3);
    // Work days are Mon, Tue, Fri and Sat; the paid holiday on Thursday counts as neither work nor
    // scheduled. Minutes are Mon, Tue and Sat at 450 plus Friday's 300: 1350 + 300 = 1650.
    EXPECT_EQ(std::vector<int>({work, legal, scheduled, minutes}), std::vector<int>({4, 1, 1, 3 * 450 + 300}));

    TCalendarItem stored;
    EXPECT_TRUE(Data.LoadCalendarItem(D(2025, 6, 4), stored));
    EXPECT_EQ(stored.Name, "会社'休日");
    EXPECT_EQ(stored.DayKind, dkLocalHoliday);
    TCalendarItemMap map;
    // Only the 5th and 6th are stored in this range. The map is keyed by DayNumber, so its first
    // entry is the 5th.
    EXPECT_EQ(Data.LoadCalendarItems(D(2025, 6, 5), D(2025, 6, 30), map), 2);
    EXPECT_EQ(map.begin()->first, D(2025, 6, 5).DayNumber());
}

TEST_F(StoreTest, BusinessKindsCoverThePayPeriodAndThreeDaysAround) {
    Setting.ClosingDay = 30;
    Setting.LegalHoliday = 1;
    TCalendarItem item(D(2025, 1, 29)); // two days before February's period (31 January - 28 February)
    item.BusinessKind = bkLegalHoliday;
    Data.SaveCalendarItem(item);
    TBusinessKindMap kinds;
    // Any day inside the period selects it; the 3 adds three days on each side. The return value 1
    // is the single stored day in that span.
    EXPECT_EQ(Data.LoadBusinessKinds(D(2025, 2, 10), kinds, 3), 1);
    // With ClosingDay 30, February's period runs 31 Jan–28 Feb (29 days). Adding 3 days on each
    // side gives 35 entries, from 28 Jan to 3 Mar.
    EXPECT_EQ(kinds.size(), 29u + 6u);
    EXPECT_EQ(kinds.begin()->first, D(2025, 1, 28).DayNumber());
    EXPECT_EQ(kinds.rbegin()->first, D(2025, 3, 3).DayNumber());
    EXPECT_EQ(kinds[D(2025, 1, 29).DayNumber()], bkLegalHoliday);
    EXPECT_EQ(kinds[D(2025, 2, 2).DayNumber()], bkLegalHoliday) << "a Sunday by the default rule";
    // 3 February 2025 is a Monday with no stored row, so it defaults to a normal day.
    EXPECT_EQ(kinds[D(2025, 2, 3).DayNumber()], bkNormal);
}
