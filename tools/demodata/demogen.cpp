// The demo data generator: every record goes through the store's savers, as the program writes it.

#include "demogen.h"
#include "demomasters.h"

#include <algorithm>
#include <random>

#include "domain/calcsetting.h"
#include "domain/salary.h"
#include "domain/taxeditions.h"
#include "domain/timecard.h"
#include "store/appdata.h"

namespace {

// Deterministic on every platform: the raw generator output only, no library distributions.
class TRng {
public:
    explicit TRng(uint32_t seed) : FGen(seed) {}
    // Returns a value from lo to hi inclusive by taking the raw output modulo the span and adding
    // lo: Int(3, 15) takes the output modulo 13 and adds 3. hi must not be below lo.
    int Int(int lo, int hi) { return lo + int(FGen() % uint32_t(hi - lo + 1)); }
    // Draws a value from 0 to 999999 and compares it with p scaled by a million, so p = 0 is never
    // true and p >= 1 always is; Chance(0.025) is true when the draw is below 25000.
    bool Chance(double p) { return double(FGen() % 1000000u) < p * 1e6; }
    // Uniform index from 0 to N-1 through Int, so each Pick consumes exactly one draw.
    template <typename T, size_t N> const T& Pick(const T (&list)[N]) { return list[size_t(Int(0, int(N) - 1))]; }

private:
    std::mt19937 FGen;
};

// Selects the start, end and breaks that Shift writes on a card.
enum TShift { shDay, shNight, shEarly, shOffice, shPart };

// Employees who show the labour-law checks: a driver who breaks the drivers' standard in the last pay period's
// first two weeks, one who works long hours all year, one who works two statutory holidays in a row, and two who
// took no paid leave in the grant year that is about to end.
enum TDemoPattern { dpNone, dpBreaks, dpLongHours, dpHolidays, dpNoLeave };

// Per-employee generation choices, kept in FProfiles at the same index as the employee in
// FEmployees and never saved.
struct TProfile {
    TShift Shift = shDay;
    bool Driver = true;
    // ID of the salary item whose price ComputeSalary redraws each month; 0 means the employee has
    // none.
    int CommissionItem = 0;
    TDemoPattern Pattern = dpNone;
};

// Name pools; WriteEmployees picks a family name and then a given name, two draws per employee.
const char* const FamilyNames[] = {"佐藤", "鈴木", "高橋",   "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤",
                                   "吉田", "山田", "佐々木", "山口", "松本", "井上", "木村", "林",   "斎藤", "清水"};
const char* const GivenNames[] = {"健太", "翔太", "大輔", "拓也", "直樹", "誠",   "剛", "浩二", "美咲", "陽子",
                                  "恵",   "隆",   "修",   "勇気", "和也", "智子", "亮", "聡",   "真一", "由美"};

// The first seven are fixed item IDs; the last four stay 0 until WriteMasters stores the IDs
// returned by SaveSalaryItem.
struct TItemIds {
    int Management = 1, Skill = 2, Commute = 3, Housing = 4, Health = 5, Care = 6, Pension = 7;
    int Commission = 0, Accident = 0, Family = 0, Meal = 0;
};

// Truncates toward zero to a multiple of 100: 12345 becomes 12300.
int Round100(int v) {
    return v / 100 * 100;
}

class TGenerator {
public:
    // The generator is seeded from the options, so the same options replay the same draws; adding,
    // removing or reordering any FRng call shifts every later figure.
    TGenerator(const TDemoOptions& o) : FOptions(o), FRng(o.Seed) {}

    // The order of the writes matters: salary items exist before employees get them, the calendar
    // cache is filled before cards read it, and cards are saved before the salaries built from
    // them.
    TDemoResult Run() {
        CreateDataFile(FOptions.FileName);
        FData.SetFileName(FOptions.FileName);
        // Failure to connect throws with the store's own error text appended.
        if (!FData.Connect()) throw std::runtime_error("データファイルを開けません: " + FData.LastError());
        FData.Maintenance();
        FSetting.ID = 0;
        FSetting.Name = "標準設定";
        FSetting.ClosingDay = 20;
        FSetting.StartOfWeek = 1;
        FSetting.LegalHoliday = 1;
        // Only the date part is kept, so the day loops that run while d <= FUntil include the last
        // day.
        FUntil = FOptions.Until.DateOnly();
        // The rules a company registered on the last day of the data starts with: that year's withholding tables
        // and employment insurance rate, the 60-hour premium on.
        ApplyNewCompanyDefaults(FSetting, FUntil);
        FData.SetCalcSetting(&FSetting);
        // Start of the pay period holding the date Months - 1 months before the last day: with
        // Months = 12 and a last day in June, this is the period holding the June date eleven
        // months earlier, giving twelve periods up to the one holding FUntil.
        FStart = FSetting.PeriodOf(IncMonth(FUntil, 1 - FOptions.Months)).Start;
        // Every write below is inside one transaction.
        FData.InTransaction([&] {
            WriteMasters();
            WriteCalendar();
            WriteEmployees();
            // Runs after WriteEmployees because it takes the employees already saved.
            WriteMasterDemo(FData, FEmployees, FUntil);
            WriteTimeCards();
            WriteSalaries();
            WriteCurrentSalaries();
        });
        FData.Disconnect();
        return FResult;
    }

private:
    TDemoOptions FOptions;
    TRng FRng;
    TAppData FData;
    TCalcSetting FSetting;
    TDateTime FStart, FUntil;
    TItemIds FItems;
    // FEmployees and FProfiles are parallel: index i in one matches index i in the other
    // throughout the generator.
    std::vector<std::unique_ptr<TEmployee>> FEmployees;
    std::vector<TProfile> FProfiles;
    // Only days written by StoreDay are here; CalendarDay supplies the rest.
    std::map<int, TCalendarItem> FCalendar; // stored days by day number
    TDemoResult FResult;

    // The progress callback is optional; with none set, messages are dropped.
    void Say(const std::string& text) {
        if (FOptions.Progress) FOptions.Progress(text);
    }

    // Saves a new item with ID 0 and returns the ID that SaveSalaryItem gives back, which the
    // caller keeps in FItems.
    int AddItem(const char* name, TSalaryItemKind kind, bool taxation, bool perHour, bool commission = false) {
        TSalaryItem item(name, kind, 0);
        item.ID = 0;
        item.IsTaxation = taxation;
        item.IncludePerHour = perHour;
        item.IsCommission = commission;
        return FData.SaveSalaryItem(item);
    }

    // Writes company, calculation setting, departments and salary items; WriteEmployees refers to
    // departments only by the numbers 1, 2 and 3.
    void WriteMasters() {
        TCompany& c = FData.Company();
        c.ID = 1;
        c.Name = "株式会社オルヴェイン運輸";
        c.PostNo = "330-0854";
        c.Address1 = "埼玉県さいたま市大宮区桜木町1-2-3";
        c.Address2 = "オルヴェインビル4F";
        c.Tel = "048-000-1234";
        c.Fax = "048-000-1235";
        c.Mail = "info@orvane.example.jp";
        FData.SaveCompany(c);
        FData.SaveCalcSetting(FSetting);
        for (const char* name : {"配送部", "運行管理部", "総務部"}) {
            TDepartment d;
            d.Name = name;
            FData.SaveDepartment(d);
        }
        // The default items are added before the four extra ones, whose returned IDs fill the zero
        // fields of FItems.
        FData.AddDefaultSalaryItems();
        FItems.Commission = AddItem("歩合給", sikSupply, true, false, true);
        FItems.Accident = AddItem("無事故手当", sikSupply, true, true);
        FItems.Family = AddItem("家族手当", sikSupply, true, false);
        FItems.Meal = AddItem("食事代", sikDeduction, false, false);
    }

    // Stores a day and also caches it by day number so that CalendarDay needs no store read; only
    // normal business days get the setting's regular minutes.
    void StoreDay(TDateTime d, TDayKind dayKind, TBusinessKind kind, const std::string& name) {
        TCalendarItem item(d);
        item.DayKind = dayKind;
        item.BusinessKind = kind;
        item.Name = name;
        item.RegularMinutes = kind == bkNormal ? FSetting.RegularMinutes : 0;
        FData.SaveCalendarItem(item);
        FCalendar[d.DayNumber()] = item;
        ++FResult.CalendarDays;
    }

    void WriteCalendar() {
        Say("カレンダー");
        // Every year the cards and the salaries' yearly averages look at, with the days before the first period.
        const int firstYear = YearOf(FStart) - 1, lastYear = YearOf(FUntil) + 1;
        for (int y = firstYear; y <= lastYear; ++y) {
            const auto holidays = JapanesePublicHolidays(y);
            for (TDateTime d = EncodeDate(y, 1, 1); d <= EncodeDate(y, 12, 31); d = d.AddDays(1)) {
                const int month = MonthOf(d), day = DayOf(d);
                // A day falling on the setting's legal holiday weekday becomes a legal-holiday
                // business kind in the three holiday branches below, otherwise a scheduled
                // holiday.
                const bool sunday = DayOfWeek(d) == FSetting.LegalHoliday;
                auto h = holidays.find(d.DayNumber());
                // Precedence: public holidays, then the year-end days, then mid-August, then
                // weekday 7 as a plain scheduled holiday; other days are not stored.
                if (h != holidays.end())
                    StoreDay(d, dkPublicHoliday, sunday ? bkLegalHoliday : bkScheduledHoliday, h->second);
                else if ((month == 12 && day >= 29) || (month == 1 && day <= 3))
                    StoreDay(d, dkLocalHoliday, sunday ? bkLegalHoliday : bkScheduledHoliday, "年末年始休暇");
                else if (month == 8 && day >= 13 && day <= 15)
                    StoreDay(d, dkLocalHoliday, sunday ? bkLegalHoliday : bkScheduledHoliday, "夏季休暇");
                else if (DayOfWeek(d) == 7)
                    StoreDay(d, dkNormal, bkScheduledHoliday, "");
            }
        }
    }

    // The shift comes from the index: i % 10 == 9 part-time, 8 office, else i % 5 == 1 night, else
    // i % 7 == 3 early, else day; i = 10 is early, i = 21 night.
    void WriteEmployees() {
        Say("社員");
        const int n = FOptions.Employees;
        for (int i = 0; i < n; ++i) {
            auto e = std::make_unique<TEmployee>();
            TProfile p;
            e->Code = fmt_code(i + 1);
            e->Name = std::string(FRng.Pick(FamilyNames)) + " " + FRng.Pick(GivenNames);
            // About one employee in five gets the value 1.
            e->FSexuality = uint8_t(FRng.Chance(0.2) ? 1 : 0);
            // Random entry on the first of a month between 2008 and 2022, drawn before any
            // override so the sequence of draws stays the same.
            e->EnterDate = EncodeDate(FRng.Int(2008, 2022), FRng.Int(1, 12), 1);
            e->LeaveDate = TDateTime();
            e->SortIndex = i;
            if (i % 10 == 9) {
                p.Shift = shPart;
                p.Driver = false;
            } else if (i % 10 == 8) {
                p.Shift = shOffice;
                p.Driver = false;
            } else if (i % 5 == 1) {
                p.Shift = shNight;
            } else if (i % 7 == 3) {
                p.Shift = shEarly;
            }
            // The labour-law patterns go only to indices 0, 2, 4, 5 and 7, and only when there are
            // at least eight employees.
            if (n >= 8) {
                if (i == 0) p.Pattern = dpBreaks;
                if (i == 2) p.Pattern = dpLongHours;
                if (i == 5) p.Pattern = dpHolidays;
                if (i == 4 || i == 7) {
                    // Grant years that end 2 and 40 days after the last day: 5 days still to take.
                    p.Pattern = dpNoLeave;
                    // For i = 4 the entry date lies 8 years and 6 months before three days after
                    // the last day (102 months back); for i = 7 it lies 5 years and 6 months
                    // before 41 days after it.
                    e->EnterDate = IncMonth(FUntil.AddDays(i == 4 ? 3 : 41), -6 - 12 * (i == 4 ? 8 : 5));
                }
            }
            e->IsDriver = p.Driver;
            if (p.Shift == shPart) e->WeeklyWorkDays = 4;
            // Office and part-time staff go to department 3; others to 2 when i % 6 == 0, else to
            // 1.
            e->DepartmentID = p.Shift == shOffice || p.Shift == shPart ? 3 : (i % 6 == 0 ? 2 : 1);
            // Part-time is checked first, then drivers with i % 4 == 2 get a daily wage; everyone
            // else gets a monthly base.
            if (p.Shift == shPart) {
                e->BaseSalaryType = bstPart;
                // Hourly wage from 1100 to 1400 in steps of 50.
                e->PerHour = 1100 + 50 * FRng.Int(0, 6);
                e->RegularMinutes = 360;
                e->EnabledEmploymentInsurance = FRng.Chance(0.5);
            } else if (p.Driver && i % 4 == 2) {
                e->BaseSalaryType = bstDaily;
                e->DailySalary = 11000 + 500 * FRng.Int(0, 6);
            } else {
                e->BaseSalaryType = bstBase;
                // Monthly base from 220000 to 320000 in steps of 5000.
                e->BaseSalary = 220000 + 5000 * FRng.Int(0, 20);
            }
            if (p.Driver && i % 3 == 0) e->OverMinimum = 20000 + 5000 * FRng.Int(0, 4);
            e->HasSpouse = FRng.Chance(0.45);
            e->Dependents = FRng.Chance(0.5) ? FRng.Int(1, 3) : 0;
            e->ResidentTax = p.Shift == shPart ? 0 : 500 * FRng.Int(8, 40);
            // The adjustment amount is 300 above the monthly resident tax, or stays 0 when the tax
            // is 0.
            e->ResidentTaxForAdjust = e->ResidentTax + (e->ResidentTax ? 300 : 0);
            e->MaxPaidHoliday = FRng.Int(10, 20);
            // April 1 of the year holding FStart if it starts in April or later, else of the year
            // before: a start in February 2024 gives April 1, 2023.
            e->MaxPaidHolidayAt = EncodeDate(MonthOf(FStart) >= 4 ? YearOf(FStart) : YearOf(FStart) - 1, 4, 1);
            if (p.Driver && i % 3 == 0) {
                e->DriverID = 1000 + i;
                e->DriverName = e->Name;
            }
            // Monthly base, else 21 daily wages, else 0 for hourly staff, who then get no
            // insurance items: a daily 12000 gives 252000, health 12600 and pension 23000.
            const int base = e->BaseSalary ? e->BaseSalary : e->DailySalary ? e->DailySalary * 21 : 0;
            // Loads a fresh copy of the item by ID, sets its price and hands ownership to the
            // employee.
            auto give = [&](int id, int price) {
                auto item = FData.LoadSalaryItem(id);
                item->Price = price;
                e->SalaryItems.push_back(std::move(item));
            };
            // Office staff are at indices with i % 10 == 8, so with i < 10 only employee 8 gets
            // this item.
            if (p.Shift == shOffice && i < 10) give(FItems.Management, 30000);
            if (p.Driver && FRng.Chance(0.4)) give(FItems.Skill, 5000 * FRng.Int(1, 4));
            if (p.Driver && i % 4 == 1) {
                p.CommissionItem = FItems.Commission;
                // The 50000 here is replaced every month by ComputeSalary.
                give(FItems.Commission, 50000);
            }
            if (p.Driver) give(FItems.Accident, 10000);
            if (e->Dependents > 0) give(FItems.Family, 5000 * e->Dependents);
            give(FItems.Commute, 1000 * FRng.Int(3, 15));
            if (base > 0) {
                give(FItems.Health, Round100(base * 5 / 100));
                if (FRng.Chance(0.4)) give(FItems.Care, Round100(base * 9 / 1000));
                give(FItems.Pension, Round100(base * 915 / 10000));
            }
            if (p.Driver && FRng.Chance(0.3)) give(FItems.Meal, 3000);
            // Birth dates for social insurance (from the index, so that the other figures stay as they were): those
            // who pay nursing care between 41 and 60, the others between 22 and 38, one of 66; part-timers of a
            // company this size are not insured.
            const bool care = std::any_of(e->SalaryItems.begin(), e->SalaryItems.end(),
                                          [&](const auto& item) { return item->ID == FItems.Care; });
            // Age 66 for index 6; with the nursing item, 41 plus (i * 7) % 20, so 41 to 60; else
            // 22 plus (i * 5) % 17, so 22 to 38.
            const int age = i == 6 ? 66 : care ? 41 + i * 7 % 20 : 22 + i * 5 % 17;
            // Month 1 to 12 and day 1 to 28 come from the index, so no draw is used.
            e->Insurance.BirthDate = EncodeDate(YearOf(FUntil) - age - 1, 1 + i * 5 % 12, 1 + i * 11 % 28);
            e->Insurance.HealthInsured = e->Insurance.PensionInsured = p.Shift != shPart;
            // With at least four employees the last two leave: i = n - 2 at the end of the period
            // Months / 2 months after FStart, i = n - 1 one period later.
            if (n >= 4 && i >= n - 2) {
                // Two who left in the middle of the covered months.
                e->State = esRetirement;
                e->LeaveDate = FSetting.PeriodOf(IncMonth(FStart, FOptions.Months / 2 + (i - n + 2))).End;
                e->DriverID = 0;
                e->DriverName.clear();
            }
            // Saved before it is moved into FEmployees; the cards and salaries later use the
            // employee's ID.
            FData.SaveEmployee(*e);
            FEmployees.push_back(std::move(e));
            FProfiles.push_back(p);
        }
        FResult.Employees = n;
    }

    // Zero-pads to four digits: 7 becomes "0007"; five or more digits stay as they are.
    static std::string fmt_code(int n) {
        std::string s = std::to_string(n);
        return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
    }

    // A zero leave date means still employed; both the entry and leave dates count as active days.
    bool Active(const TEmployee& e, TDateTime d) const {
        return d >= e.EnterDate && (e.LeaveDate == TDateTime() || d <= e.LeaveDate);
    }

    // Days not cached take the store's default business kind, with regular minutes only when that
    // kind is normal.
    TCalendarItem CalendarDay(TDateTime d) const {
        auto it = FCalendar.find(d.DayNumber());
        if (it != FCalendar.end()) return it->second;
        TCalendarItem item(d);
        item.BusinessKind = FData.DefaultBusinessKind(d);
        item.RegularMinutes = item.BusinessKind == bkNormal ? FSetting.RegularMinutes : 0;
        return item;
    }

    // Work from start to end minutes after the card's day 0:00, with breaks in the same terms.
    static void Work(TTimeCard& c, int start, int end, std::vector<std::pair<int, int>> breaks) {
        // Offsets may be negative or beyond 24 hours: -60 is 23:00 the evening before, 30 * 60 is
        // 06:00 the next morning.
        c.WorkTime = TTimeRange(trkWork, c.Date.AddMinutes(start), c.Date.AddMinutes(end));
        c.Breaks.clear();
        for (auto [s, e] : breaks)
            c.Breaks.emplace_back(trkBreak, c.Date.AddMinutes(s), c.Date.AddMinutes(e));
    }

    // Late pushes the start back, early pulls the end forward and overtime extends the end; a day
    // shift with late 15 and overtime 30 runs 8:15 to 17:30, while part-time shifts ignore
    // overtime.
    void Shift(TTimeCard& c, const TProfile& p, int overtime, int late, int early) {
        const int h = 60;
        switch (p.Shift) {
        case shDay:
            Work(c, 8 * h + late, 17 * h + overtime - early, {{12 * h, 13 * h}});
            break;
        case shNight:
            Work(c, 21 * h + late, 30 * h + overtime - early, {{25 * h, 26 * h}});
            break;
        case shEarly:
            Work(c, -h + late, 8 * h + overtime - early, {{3 * h, 3 * h + 30}, {5 * h, 5 * h + 30}});
            break;
        case shOffice:
            Work(c, 9 * h + late, 18 * h + overtime - early, {{12 * h, 13 * h}});
            break;
        case shPart:
            Work(c, 9 * h + late, 16 * h - early, {{12 * h, 13 * h}});
            break;
        }
        c.LateComingMinutes = late;
        c.LeaveEarlyMinutes = early;
    }

    // The shifts of the demo drivers who break or come near the drivers' standard; false for any other day.
    bool DemoShift(TTimeCard& c, const TProfile& p) {
        const int h = 60;
        if (p.Pattern == dpLongHours) {
            // 12:30 of restraint every working day: the month's restraint and the year's overtime come near.
            Work(c, 5 * h + 30, 18 * h, {{12 * h, 13 * h}});
            return true;
        }
        const TPeriod last = FSetting.PeriodOf(FUntil);
        if (p.Pattern != dpBreaks || c.Date < last.Start || c.Date > last.Start.AddDays(13)) return false;
        switch (DayOfWeek(c.Date)) {
        case 2: // 15:30 of restraint
            Work(c, 5 * h, 20 * h + 30, {{12 * h, 13 * h}});
            return true;
        case 3: // the week's second day beyond 14 hours
            Work(c, 6 * h, 20 * h + 30, {{12 * h, 13 * h}});
            return true;
        case 4: // the third, ending 21:30 ...
            Work(c, 6 * h + 30, 21 * h + 30, {{12 * h, 13 * h}});
            return true;
        case 5: // ... and a rest of 8:30 before 6:00
            Work(c, 6 * h, 15 * h, {{12 * h, 13 * h}});
            return true;
        default:
            return false;
        }
    }

    // Fills the card of a day; false when the employee has no card that day.
    bool MakeCard(TTimeCard& c, const TEmployee& e, const TProfile& p, int& substitutes) {
        const TCalendarItem day = CalendarDay(c.Date);
        c.ApplyCalendar(day);
        const int regular = e.RegularMinutes > 0 ? e.RegularMinutes : FSetting.RegularMinutes;
        // Legal holidays in the first 14 days of the last period are worked as full shifts with no
        // regular minutes.
        if (p.Pattern == dpHolidays && day.BusinessKind == bkLegalHoliday && c.Date >= FSetting.PeriodOf(FUntil).Start &&
            c.Date <= FSetting.PeriodOf(FUntil).Start.AddDays(13)) {
            c.RegularMinutes = 0;
            Shift(c, p, 0, 0, 0);
            return true;
        }
        if (day.BusinessKind == bkNormal) {
            c.RegularMinutes = regular;
            // Part-timers have no card on weekday 4.
            if (p.Shift == shPart && DayOfWeek(c.Date) == 4) return false;
            if (DemoShift(c, p)) return true;
            if (p.Pattern == dpNoLeave) {
                Shift(c, p, 0, 0, 0);
                return true;
            }
            // The day's outcomes cascade: 2.5% absence, then 3.5% of the rest paid leave, then 1%
            // special leave, then a substitute day if one is owed, else an ordinary shift.
            if (FRng.Chance(0.025)) {
                c.BusinessKind = bkAbsence;
                Work(c, 0, 0, {});
            } else if (FRng.Chance(0.035)) {
                c.BusinessKind = bkPaidHoliday;
                if (FRng.Chance(0.3)) {
                    c.DayRate = 0.5;
                    // A half paid day still has four morning hours of work.
                    Work(c, 8 * 60, 12 * 60, {});
                } else {
                    Work(c, 0, 0, {});
                }
            } else if (FRng.Chance(0.01)) {
                c.BusinessKind = bkSpecialHoliday;
                Work(c, 0, 0, {});
            } else if (substitutes > 0 && FRng.Chance(0.15)) {
                // Each substitute day taken uses up one day earned by holiday work.
                --substitutes;
                c.BusinessKind = bkSubstituteHoliday;
                if (FRng.Chance(0.2)) {
                    c.DayRate = 0.5;
                    Work(c, 13 * 60, 17 * 60, {});
                } else {
                    Work(c, 0, 0, {});
                }
            } else {
                const int late = FRng.Chance(0.03) ? 15 * FRng.Int(1, 4) : 0;
                // Leaving early is drawn only on days without lateness, so one card never has
                // both.
                const int early = late == 0 && FRng.Chance(0.02) ? 30 * FRng.Int(1, 4) : 0;
                // No overtime when leaving early or part-time; drivers get 0 to 120 minutes and
                // others 0 to 60, in steps of 15.
                const int overtime = early || p.Shift == shPart ? 0
                                     : p.Driver                 ? 15 * FRng.Int(0, 8)
                                                                : 15 * FRng.Int(0, 4);
                Shift(c, p, overtime, late, early);
            }
            return true;
        }
        // Scheduled holidays are worked by 12% of drivers and 2% of others; other non-working
        // kinds by 4% of drivers and never by others, since Chance(0) is false.
        const double chance = day.BusinessKind == bkScheduledHoliday ? (p.Driver ? 0.12 : 0.02) : (p.Driver ? 0.04 : 0);
        if (!FRng.Chance(chance)) return false;
        c.RegularMinutes = 0;
        // Three holiday shifts in ten earn a later substitute day.
        if (FRng.Chance(0.3)) ++substitutes;
        Shift(c, p, p.Driver ? 15 * FRng.Int(0, 8) : 0, 0, 0);
        return true;
    }

    // Cards are built employee by employee, day by day, and each is totalled and calculated before
    // it is saved.
    void WriteTimeCards() {
        Say("タイムカード");
        // Loaded once per pay period on the first card that needs it and then reused for every
        // employee.
        std::map<int, TBusinessKindMap> kinds; // by the first day of each pay period
        for (size_t i = 0; i < FEmployees.size(); ++i) {
            const TEmployee& e = *FEmployees[i];
            int substitutes = 0;
            for (TDateTime d = FStart; d <= FUntil; d = d.AddDays(1)) {
                if (!Active(e, d)) continue;
                TTimeCard c(e.ID, d);
                c.Setting = &FSetting;
                if (!MakeCard(c, e, FProfiles[i], substitutes)) continue;
                FData.LoadTimeCardTotals(c);
                const TPeriod period = FSetting.PeriodOf(d);
                auto k = kinds.find(period.Start.DayNumber());
                if (k == kinds.end()) {
                    k = kinds.emplace(period.Start.DayNumber(), TBusinessKindMap()).first;
                    FData.LoadBusinessKinds(period.Start, period.End, k->second, 3);
                }
                c.MonthBusinessKinds = k->second;
                c.Calc();
                // Anything but 1 from the save aborts the whole run, and the transaction with it.
                if (FData.SaveTimeCard(c) != 1)
                    throw std::runtime_error("タイムカードを保存できません: " + FData.LastError());
                ++FResult.TimeCards;
            }
        }
    }

    void WriteSalaries() {
        Say("給与");
        // Every salary month whose pay period is over; all but the last are confirmed with their cards.
        std::vector<std::pair<int, int>> months;
        // Steps from period to period, stopping before the period whose end is not before the last
        // day; that period is left to WriteCurrentSalaries.
        for (TDateTime d = FStart; FSetting.PeriodOf(d).End < FUntil; d = FSetting.PeriodOf(d).End.AddDays(1)) {
            int y = 0, m = 0;
            GetSalaryMonth(d, y, m, &FSetting);
            months.emplace_back(y, m);
        }
        for (size_t mi = 0; mi < months.size(); ++mi) {
            const auto [y, m] = months[mi];
            const TPeriod period = FSetting.PeriodOfMonth(y, m);
            // Only the last month in the list stays being edited.
            const bool confirmed = mi + 1 < months.size();
            for (size_t i = 0; i < FEmployees.size(); ++i) {
                const TEmployee& e = *FEmployees[i];
                // Employees active on neither the first nor the last day of the period get no
                // salary that month.
                if (!Active(e, period.Start) && !Active(e, period.End)) continue;
                TSalary s(e.ID, y, m);
                ComputeSalary(s, i, 30, 120);
                s.Status = confirmed ? dsStored : dsEditing;
                if (FData.SaveSalary(s) < 0) throw std::runtime_error("給与を保存できません: " + FData.LastError());
                // The cards of the confirmed salary's score dates are marked stored as well.
                if (confirmed) FData.UpdateTimeCardStatus(e.ID, s.Score.StartDate, s.Score.EndDate, dsStored);
                ++FResult.Salaries;
            }
        }
    }

    // Employee i's salary of its month from the cards, with a commission between the thousands given.
    void ComputeSalary(TSalary& s, size_t i, int minCommission, int maxCommission) {
        s.Setting = &FSetting;
        s.IncludeHolidayToOverMinimum = FSetting.IncludeHolidayToOverMinimum;
        s.ApplyEmployee(FEmployees[i].get());
        FData.BuildSalaryScore(s);
        s.ApplyScore();
        // FindItem may give null, and then the salary stays as ApplyScore left it.
        if (TSalaryItem* commission = FProfiles[i].CommissionItem ? s.FindItem(FProfiles[i].CommissionItem) : nullptr) {
            commission->Price = 1000 * FRng.Int(minCommission, maxCommission);
            s.Calc();
        }
    }

    // The salaries of the month still running (its pay period holds the last day), being edited: what the
    // clerk opens first in the month's wage ledger.
    void WriteCurrentSalaries() {
        // The salary month that holds the last day; its status stays as TSalary constructs it.
        int y = 0, m = 0;
        GetSalaryMonth(FUntil, y, m, &FSetting);
        const TPeriod period = FSetting.PeriodOfMonth(y, m);
        for (size_t i = 0; i < FEmployees.size(); ++i) {
            const TEmployee& e = *FEmployees[i];
            // Here the last day, not the period end, is the second test date, since the period
            // runs beyond the data.
            if (!Active(e, period.Start) && !Active(e, FUntil)) continue;
            TSalary s(e.ID, y, m);
            ComputeSalary(s, i, 20, 80);
            if (FData.SaveSalary(s) < 0) throw std::runtime_error("給与を保存できません: " + FData.LastError());
            ++FResult.Salaries;
        }
    }
};

} // namespace

// A fresh generator on each call, so the same options write the same data.
TDemoResult WriteDemoData(const TDemoOptions& options) {
    return TGenerator(options).Run();
}
