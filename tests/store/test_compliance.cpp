// The labour-law checks read from the stored cards, the rule set's table of driver limits, the driver flag,
// and the edit history of cards, salaries and calendar days.

#include <algorithm>

#include "storefixture.h"

namespace {

class ComplianceTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Setting.StartOfWeek = 1;
        Setting.LegalHoliday = 1;
    }

    // Saves a card of the day from start to end hour (hours past 24 run into the next day), one hour of break.
    TTimeCard Put(TDateTime day, double start, double end, TBusinessKind kind = bkNormal, int employee = 1) {
        TTimeCard c(employee, day);
        c.Setting = &Setting;
        c.BusinessKind = kind;
        c.RegularMinutes = 480;
        c.WorkTime = TTimeRange(trkWork, day.AddMinutes(int64_t(start * 60)), day.AddMinutes(int64_t(end * 60)));
        if (end - start > 6) c.Breaks.emplace_back(trkBreak, day.AddHours(12), day.AddHours(13));
        Data.LoadTimeCardTotals(c);
        Data.LoadBusinessKinds(c.Date, c.MonthBusinessKinds, 3);
        c.Calc();
        EXPECT_GE(Data.SaveTimeCardWithRelatives(c), 0) << Data.LastError();
        return c;
    }

    TTimeCard Leave(TDateTime day, TBusinessKind kind, double rate = 1, int employee = 1) {
        TTimeCard c(employee, day);
        c.Setting = &Setting;
        c.BusinessKind = kind;
        c.DayRate = rate;
        c.Calc();
        EXPECT_EQ(Data.SaveTimeCard(c), 1);
        return c;
    }
};

} // namespace

TEST_F(ComplianceTest, DriverCheckFromTheStoredCards) {
    // Monday 1 June 2026: 5:00-20:30 (15:30), then a rest of 8:30 before Tuesday 5:00-14:00.
    Put(D(2026, 6, 1), 5, 20.5);
    Put(D(2026, 6, 2), 5, 14);
    // A statutory holiday worked twice within two weeks (Sundays 7 and 14 June).
    Put(D(2026, 6, 7), 8, 12, bkLegalHoliday);
    Put(D(2026, 6, 14), 8, 12, bkLegalHoliday);
    // A whole day of paid leave is no shift.
    Leave(D(2026, 6, 3), bkPaidHoliday);
    const auto shifts = Data.LoadDriverShifts(1, D(2026, 6, 1), D(2026, 6, 30));
    ASSERT_EQ(shifts.size(), 4u);
    EXPECT_EQ(shifts[0].Start, DT(2026, 6, 1, 5, 0));
    EXPECT_EQ(shifts[0].OverMinutes, 14 * 60 + 30 - 480);
    EXPECT_TRUE(shifts[2].HolidayWork);

    const TDriverCheck check = Data.CheckDriver(1, 2026, 6);
    EXPECT_EQ(check.Levels[drDayRestraint], rlBroken);
    EXPECT_EQ(check.Levels[drRest], rlBroken);
    EXPECT_EQ(check.Levels[drHolidayWork], rlBroken);
    EXPECT_EQ(check.ShortestRest, 8 * 60 + 30);
    EXPECT_EQ(check.FirstDays[drRest], D(2026, 6, 2));
    EXPECT_EQ(check.FirstDays[drHolidayWork], D(2026, 6, 14));
    EXPECT_EQ(check.MonthRestraint, 15 * 60 + 30 + 9 * 60 + 4 * 60 + 4 * 60);

    // The daily marks of the time card lists: only the days that break or come near a rule.
    const auto days = Data.CheckDriverDaysOf(1, D(2026, 6, 2), D(2026, 6, 30));
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].Date, D(2026, 6, 2));
    EXPECT_EQ(days[0].RestBefore, 8 * 60 + 30);
}

// The drivers of a list are checked from one read of their cards: each check is the one of the driver alone, in
// the list's order, however many drivers are asked for.
TEST_F(ComplianceTest, DriversCheckedTogetherAsEachAlone) {
    Put(D(2026, 6, 1), 5, 20.5);
    Put(D(2026, 6, 2), 5, 14);
    Put(D(2026, 5, 31), 8, 12, bkLegalHoliday);
    Put(D(2026, 6, 7), 8, 12, bkLegalHoliday);
    Put(D(2026, 6, 1), 8, 17, bkNormal, 5000);
    Put(D(2026, 6, 2), 6, 21.5, bkNormal, 5000);
    // Employees 3 to 1199 have no cards; 5000 comes after the first group of ids asked for, and twice.
    std::vector<int> ids;
    for (int id = 3; id < 1200; ++id)
        ids.push_back(id);
    ids.insert(ids.begin(), 5000);
    ids[700] = 1;
    ids.push_back(5000);
    const std::vector<TDriverCheck> checks = Data.CheckDrivers(ids, 2026, 6);
    ASSERT_EQ(checks.size(), ids.size());
    for (size_t i : {size_t(0), size_t(1), size_t(700), ids.size() - 1}) {
        SCOPED_TRACE(i);
        const TDriverCheck alone = Data.CheckDriver(ids[i], 2026, 6);
        EXPECT_EQ(checks[i].Levels, alone.Levels);
        EXPECT_EQ(checks[i].FirstDays, alone.FirstDays);
        EXPECT_EQ(checks[i].MonthRestraint, alone.MonthRestraint);
        EXPECT_EQ(checks[i].YearRestraint, alone.YearRestraint);
        EXPECT_EQ(checks[i].YearOvertime, alone.YearOvertime);
        EXPECT_EQ(checks[i].ShortestRest, alone.ShortestRest);
        EXPECT_EQ(checks[i].Days.size(), alone.Days.size());
    }
    EXPECT_EQ(checks[700].MonthRestraint, 15 * 60 + 30 + 9 * 60 + 4 * 60);
    EXPECT_EQ(checks[700].Levels[drHolidayWork], rlBroken);
    EXPECT_EQ(checks[0].MonthRestraint, 9 * 60 + 15 * 60 + 30);
    EXPECT_EQ(checks[0].ShortestRest, 13 * 60);
    EXPECT_EQ(checks[1].MonthRestraint, 0);
    EXPECT_TRUE(checks[1].Days.empty());

    // The daily marks of a list of drivers, as each driver's alone.
    const auto days = Data.CheckDriverDaysOf(ids, D(2026, 6, 2), D(2026, 6, 30));
    ASSERT_EQ(days.size(), ids.size() - 1); // 5000 once
    for (int id : {1, 3, 5000}) {
        SCOPED_TRACE(id);
        const auto alone = Data.CheckDriverDaysOf(id, D(2026, 6, 2), D(2026, 6, 30));
        ASSERT_EQ(days.at(id).size(), alone.size());
        for (size_t i = 0; i < alone.size(); ++i) {
            EXPECT_EQ(days.at(id)[i].Date, alone[i].Date);
            EXPECT_EQ(days.at(id)[i].Restraint, alone[i].Restraint);
            EXPECT_EQ(days.at(id)[i].RestBefore, alone[i].RestBefore);
            EXPECT_EQ(days.at(id)[i].Findings.size(), alone[i].Findings.size());
        }
    }
    // Employee 1's Tuesday follows a rest of 8:30 after Monday, which is before the days asked for.
    ASSERT_FALSE(days.at(1).empty());
    EXPECT_EQ(days.at(1).front().RestBefore, 8 * 60 + 30);
    EXPECT_EQ(days.at(5000).size(), 1u);
}

// A list that starts within a week still counts the week's long days before it, however short the span of
// holiday work is set.
TEST_F(ComplianceTest, DailyMarksCountTheLongDaysOfTheWeekBeforeTheListStarts) {
    // Monday 1, Tuesday 2 and Thursday 4 June: three days beyond 14 hours in the week.
    for (int day : {1, 2, 4})
        Put(D(2026, 6, day), 5, 19.5);
    for (int holidayWorkDays : {14, 2}) {
        SCOPED_TRACE(holidayWorkDays);
        Setting.DriverLimits.HolidayWorkDays = holidayWorkDays;
        const auto days = Data.CheckDriverDaysOf(1, D(2026, 6, 4), D(2026, 6, 4));
        ASSERT_EQ(days.size(), 1u);
        const auto& f = days[0].Findings;
        EXPECT_EQ(std::count_if(f.begin(), f.end(), [](const TDriverFinding& x) { return x.Rule == drLongDays; }), 1);
    }
}

TEST_F(ComplianceTest, LimitsAndAgreementAreKeptWithTheRuleSet) {
    Setting.DriverAgreement = true;
    Setting.DriverLimits.MonthRestraint = 275 * 60;
    Setting.DriverLimits.YearOvertime = 720 * 60;
    ASSERT_GE(Data.SaveCalcSetting(Setting), 0) << Data.LastError();
    TCalcSetting loaded;
    Data.LoadCalcSetting(loaded);
    EXPECT_TRUE(loaded.DriverAgreement);
    EXPECT_EQ(loaded.DriverLimits.MonthRestraint, 275 * 60);
    EXPECT_EQ(loaded.DriverLimits.YearOvertime, 720 * 60);
    EXPECT_EQ(loaded.DriverLimits.RestMin, 9 * 60);
    EXPECT_TRUE(loaded.IsSame(Setting));
    Setting.DriverAgreement = false;
    EXPECT_FALSE(loaded.IsSame(Setting));
}

TEST_F(ComplianceTest, DriverFlagAndWeeklyDaysOfTheEmployee) {
    TEmployee e;
    e.Name = "運転 一郎";
    e.IsDriver = true;
    e.WeeklyWorkDays = 3;
    ASSERT_GT(Data.SaveEmployee(e), 0);
    auto loaded = Data.LoadEmployee(e.ID);
    EXPECT_TRUE(loaded->IsDriver);
    EXPECT_EQ(loaded->WeeklyWorkDays, 3);
}

TEST_F(ComplianceTest, PaidLeaveLedgerFromTheCards) {
    TEmployee e;
    e.ID = 1;
    e.EnterDate = D(2025, 4, 1); // 10 days on 2025-10-01 if 80 % attended
    // Absence on 20 % of the working days before the grant: not granted.
    const int workingDays = Data.CountWorkingDays(D(2025, 4, 1), D(2025, 9, 30));
    ASSERT_GT(workingDays, 100);
    int absences = 0;
    for (TDateTime d = D(2025, 4, 1); absences * 5 < workingDays + 1; d = d.AddDays(1))
        if (Data.DefaultBusinessKind(d) == bkNormal) {
            Leave(d, bkAbsence);
            ++absences;
        }
    TPaidLeaveLedger ledger = Data.LoadPaidLeaveLedger(e, D(2025, 10, 1));
    ASSERT_EQ(ledger.Grants.size(), 1u);
    EXPECT_EQ(ledger.Grants[0].Attendance.WorkingDays, workingDays);
    EXPECT_EQ(ledger.Grants[0].Attendance.AbsenceDays, absences);
    EXPECT_EQ(ledger.Grants[0].Days, 0);
    // One absence less is 80 % or more: granted. Paid leave taken counts as attended and is drawn from it.
    Leave(D(2025, 4, 1), bkPaidHoliday);
    Leave(D(2025, 10, 6), bkPaidHoliday, 0.5);
    ledger = Data.LoadPaidLeaveLedger(e, D(2025, 10, 31));
    EXPECT_EQ(ledger.Grants[0].Days, 10);
    ASSERT_EQ(ledger.Taken.size(), 2u);
    EXPECT_EQ(ledger.Balance(D(2025, 10, 31)), 9.5);
    const TFiveDayCheck five = Data.CheckFiveDayRule(e, D(2025, 10, 31));
    EXPECT_TRUE(five.Applies);
    EXPECT_EQ(five.Taken, 0.5);
    EXPECT_EQ(five.Level, rlOK);

    // Several employees at once, each as alone: one hired later, whose card of paid leave before the hire date does
    // not count, and one without a hire date.
    TEmployee later, unhired;
    later.ID = 2;
    later.EnterDate = D(2025, 4, 10);
    unhired.ID = 3;
    Leave(D(2025, 4, 8), bkPaidHoliday, 1, 2);
    Leave(D(2025, 6, 2), bkAbsence, 1, 2);
    Leave(D(2025, 10, 14), bkPaidHoliday, 1, 2);
    const std::vector<const TEmployee*> all{&later, &e, &unhired};
    const auto ledgers = Data.LoadPaidLeaveLedgers(all, D(2025, 10, 31));
    const auto checks = Data.CheckFiveDayRules(all, D(2025, 10, 31));
    ASSERT_EQ(ledgers.size(), 3u);
    ASSERT_EQ(checks.size(), 3u);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        const TPaidLeaveLedger alone = Data.LoadPaidLeaveLedger(*all[i], D(2025, 10, 31));
        ASSERT_EQ(ledgers[i].Grants.size(), alone.Grants.size());
        for (size_t g = 0; g < alone.Grants.size(); ++g) {
            EXPECT_EQ(ledgers[i].Grants[g].Days, alone.Grants[g].Days);
            EXPECT_EQ(ledgers[i].Grants[g].Attendance.WorkingDays, alone.Grants[g].Attendance.WorkingDays);
            EXPECT_EQ(ledgers[i].Grants[g].Attendance.AbsenceDays, alone.Grants[g].Attendance.AbsenceDays);
        }
        EXPECT_EQ(ledgers[i].Taken.size(), alone.Taken.size());
        EXPECT_EQ(ledgers[i].Balance(D(2025, 10, 31)), alone.Balance(D(2025, 10, 31)));
        const TFiveDayCheck check = Data.CheckFiveDayRule(*all[i], D(2025, 10, 31));
        EXPECT_EQ(checks[i].Applies, check.Applies);
        EXPECT_EQ(checks[i].Taken, check.Taken);
        EXPECT_EQ(checks[i].Level, check.Level);
    }
    ASSERT_EQ(ledgers[0].Grants.size(), 1u);
    EXPECT_EQ(ledgers[0].Grants[0].Attendance.AbsenceDays, 1);
    ASSERT_EQ(ledgers[0].Taken.size(), 1u) << "the day before the hire date is not the employee's leave";
    EXPECT_EQ(ledgers[0].Taken[0].Date, D(2025, 10, 14));
    EXPECT_EQ(ledgers[1].Taken.size(), 2u);
    EXPECT_TRUE(ledgers[2].Grants.empty());
}

TEST_F(ComplianceTest, HistoryOfACardEditedImportedAndRecalculated) {
    // Entered: a new card, then its end changed.
    TTimeCard monday = Put(D(2026, 6, 1), 8, 17);
    Put(D(2026, 6, 2), 8, 17);
    monday.WorkTime.EndTime = DT(2026, 6, 1, 19, 0);
    Data.LoadTimeCardTotals(monday);
    monday.Calc();
    ASSERT_GE(Data.SaveTimeCardWithRelatives(monday), 0);
    // Saving it again unchanged writes nothing.
    ASSERT_GE(Data.SaveTimeCardWithRelatives(monday), 0);
    TAppData::THistoryFilter filter;
    filter.Kind = hkTimeCard;
    filter.EmployeeID = 1;
    filter.RecordDate = D(2026, 6, 1);
    auto history = Data.LoadEditHistory(filter);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].Origin, eoEntered);
    EXPECT_EQ(history[0].Old, "");
    EXPECT_EQ(history[0].New.substr(0, std::string("種別 通常営業、始業 8:00、終業 17:00").size()),
              "種別 通常営業、始業 8:00、終業 17:00");
    EXPECT_EQ(history[1].Old, "終業 17:00、労働 8:00、時間外 0:00");
    EXPECT_EQ(history[1].New, "終業 19:00、労働 10:00、時間外 2:00");
    EXPECT_EQ(history[1].User, CurrentUserName());
    EXPECT_GT(history[1].ChangedAt, Now().AddMinutes(-5));

    // Imported: the card of Wednesday comes from the service.
    {
        const TEditOriginScope origin(Data, eoImported);
        Put(D(2026, 6, 3), 7, 16);
    }
    filter.RecordDate = D(2026, 6, 3);
    history = Data.LoadEditHistory(filter);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].Origin, eoImported);
    EXPECT_EQ(Data.EditOrigin(), eoEntered);

    // Recalculated: with a week of 15 hours, Tuesday's work beyond the week changes when Monday is saved again.
    Setting.SetLegalMinutesPerWeek(900);
    monday.WorkTime.EndTime = DT(2026, 6, 1, 22, 0);
    Data.LoadTimeCardTotals(monday);
    monday.Calc();
    ASSERT_GE(Data.SaveTimeCardWithRelatives(monday), 0);
    filter.RecordDate = D(2026, 6, 2);
    history = Data.LoadEditHistory(filter);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].Origin, eoRecalculated);
    EXPECT_NE(history[1].Old, history[1].New);

    // Deleting is a change too.
    monday.Deleted = true;
    ASSERT_EQ(Data.SaveTimeCard(monday), 1);
    filter.RecordDate = D(2026, 6, 1);
    EXPECT_EQ(Data.LoadEditHistory(filter).back().Old, "削除 なし");
    EXPECT_EQ(Data.LoadEditHistory(filter).back().New, "削除 あり");
}

// Confirming a salary confirms its period's cards at once: each card whose status changed has its row, the
// cards of other days and of other employees none; taking the confirmation back is a change again.
TEST_F(ComplianceTest, ConfirmingAMonthRecordsEachCardItConfirms) {
    TSalary s(1, 2026, 6);
    s.Setting = &Setting;
    s.BaseSalary.Price = 250000;
    s.Calc();
    const TPeriod period = Data.SalaryPeriod(s);
    Put(period.Start, 8, 17);
    Put(period.End, 8, 17);
    Put(period.End.AddDays(1), 8, 17);
    Put(period.Start, 8, 17, bkNormal, 2);
    ASSERT_GE(Data.SaveSalary(s), 0);
    TAppData::THistoryFilter filter;
    filter.Kind = hkTimeCard;
    const size_t entered = Data.LoadEditHistory(filter).size();
    ASSERT_EQ(entered, 4u);

    s.Status = dsStored;
    ASSERT_GE(Data.SaveSalaryWithStatus(s, dsEditing), 0);
    auto history = Data.LoadEditHistory(filter);
    ASSERT_EQ(history.size(), entered + 2);
    for (size_t i = entered; i < history.size(); ++i) {
        EXPECT_EQ(history[i].EmployeeID, 1);
        EXPECT_EQ(history[i].Origin, eoEntered);
        EXPECT_EQ(history[i].Old, "状態 編集中");
        EXPECT_EQ(history[i].New, "状態 確定済");
    }
    EXPECT_EQ(history[entered].Date, period.Start);
    EXPECT_EQ(history[entered + 1].Date, period.End);

    s.Status = dsEditing;
    ASSERT_GE(Data.SaveSalaryWithStatus(s, dsStored), 0);
    history = Data.LoadEditHistory(filter);
    ASSERT_EQ(history.size(), entered + 4);
    EXPECT_EQ(history.back().Old, "状態 確定済");
    EXPECT_EQ(history.back().New, "状態 編集中");
}

TEST_F(ComplianceTest, HistoryOfSalariesAndCalendarDays) {
    TSalary s(1, 2026, 6);
    s.Setting = &Setting;
    s.BaseSalary.Price = 250000;
    s.Calc();
    ASSERT_GE(Data.SaveSalary(s), 0);
    s.Status = dsStored;
    ASSERT_GE(Data.SaveSalary(s), 0);
    TAppData::THistoryFilter filter;
    filter.Kind = hkSalary;
    auto history = Data.LoadEditHistory(filter);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].Date, D(2026, 6, 1));
    EXPECT_EQ(history[1].Old, "状態 編集中");
    EXPECT_EQ(history[1].New, "状態 確定済");

    TCalendarItem day(D(2026, 6, 10));
    day.BusinessKind = bkScheduledHoliday;
    day.Name = "創立記念日";
    ASSERT_EQ(Data.SaveCalendarItem(day), 1);
    filter.Kind = hkCalendarDay;
    history = Data.LoadEditHistory(filter);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].New, "種別 所定休日、名称 創立記念日、所定 8:00");

    // The list for a period reads the changes made in it.
    filter = {};
    filter.ChangedFrom = Today();
    filter.ChangedTo = Today();
    EXPECT_EQ(Data.LoadEditHistory(filter).size(), 3u);
    filter.ChangedFrom = filter.ChangedTo = Today().AddDays(-1);
    EXPECT_TRUE(Data.LoadEditHistory(filter).empty());
}
