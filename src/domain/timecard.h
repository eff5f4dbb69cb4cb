#pragma once
// One employee's record of one day and its daily calculation: the minutes worked split into the eight
// categories of labour law, the break minutes sorted into the late-night windows, and the calculation memo.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "domain/calcsetting.h"
#include "domain/records.h"
#include "domain/timerange.h"

enum TBreakTimeKind { btkNormal = 0, btkAfterMidnight = 1, btkMidnight1 = 2, btkMidnight2 = 3 };
constexpr int BreakTimeKindCount = 4;
std::string BreakTimeKindText(int kind);

// The statutory workdays of a span of work: a shift that runs past midnight is one workday of the day it starts;
// a span longer than 24 hours is a further workday for every started 24 hours from its start (a 30-hour trip is
// two workdays).
int StatutoryDayCount(TDateTime start, TDateTime end);

// Where a card's times came from: entered by hand, imported from the attendance service, or imported and changed
// by hand since. An import replaces a card it made itself; a card with hand-entered times only when told to.
enum TCardOrigin { coEntered = 0, coImported = 1, coChangedAfterImport = 2 };

class TTimeCard;

// Late coming and leaving early against the employee's scheduled hours (minutes from midnight; an end at or
// before the start lies on the next day): the scheduled minutes before the card's start and after its end, less
// the card's breaks inside them. Both 0 unless the card is a whole working day with work.
struct TLateAndEarly {
    int Late = 0;
    int Early = 0;
};
TLateAndEarly ProposeLateAndEarly(const TTimeCard& card, int scheduledStart, int scheduledEnd);

class TTimeCard : public TBaseObject {
public:
    int EmployeeID = 0;
    TDateTime Date = Today();
    TDataStatus Status = dsEditing;
    TDayKind DayKind = dkNormal;
    TBusinessKind BusinessKind = bkNormal;
    double DayRate = 1.0;
    TTimeRange WorkTime;
    std::vector<TTimeRange> Breaks;
    int RegularMinutes;
    int LateComingMinutes = 0;
    int LeaveEarlyMinutes = 0;
    TCardOrigin Origin = coEntered;
    int AdjustBreakMinutes = 0;
    int AdjustWorkMinutes = 0;
    // Kinds of the days around the card's pay period, keyed by day number (input of Calc).
    std::map<int, TBusinessKind> MonthBusinessKinds;
    // Statutory-day minutes already worked in this week before this day (input).
    int WeekMinutes = 0;
    // Overtime already worked in this pay period before this day (input).
    int MonthOverMinutes = 0;
    // The rule set used; not owned.
    const TCalcSetting* Setting = nullptr; // not owned; none: the built-in defaults

    TTimeCard();
    TTimeCard(int employeeID, TDateTime date);
    TTimeCard(const TTimeCard& other) : TBaseObject() { Assign(other); }
    TTimeCard& operator=(const TTimeCard& other) {
        if (this != &other) Assign(other);
        return *this;
    }

    int BreakMinutes() const;
    int ActiveMinutes() const { return WorkTime.Minutes() - BreakMinutes(); }
    int OverMinutes() const { return std::max(0, ActiveMinutes() - RegularMinutes); }
    // The statutory workdays of the card: 1 for a span of work up to 24 hours, one more for every further
    // started 24 hours. The scheduled and statutory minutes of the card are per workday.
    int Days() const { return FDays; }
    const std::vector<std::string>& CalcMemo() const { return FCalcMemo; }
    int GetWorkDetail(int kind) const { return kind >= 0 && kind < WorkTimeKindCount ? FWorkDetails[size_t(kind)] : 0; }
    int GetBreakDetail(int kind) const {
        return kind >= 0 && kind < BreakTimeKindCount ? FBreakDetails[size_t(kind)] : 0;
    }
    // The reference windows of the last Calc, in creation order.
    const std::vector<std::pair<TTimeRange, TBreakTimeKind>>& BreakReferences() const { return FBreakReferences; }

    void ApplyCalendar(const TCalendarItem& item);
    // Copies the work span and breaks of a card of another day onto this card's day, then calculates.
    void CopyFrom(const TTimeCard& source);

    TDateTime StartOfWeek() const;
    TDateTime EndOfWeek() const;
    // The first and last day of the card's pay period (the period function of the rule set).
    TDateTime StartOfMonth() const;
    // The last day of the pay period; a calendar month ends at its last day 23:59:59.999.
    TDateTime EndOfMonth() const;
    // The last day whose cards use this card's minutes in their inputs: the later of the period's and the
    // week's end.
    TDateTime RelativeDate() const;

    void Calc();

    void Assign(const TBaseObject& source) override;
    std::string Information() const override;
    std::string ClassName() const override { return "TTimeCard"; }

private:
    int FDays = 1;
    int FWindowDays = 1; // calendar days whose reference windows the span needs
    std::vector<std::string> FCalcMemo;
    std::vector<std::pair<TTimeRange, TBreakTimeKind>> FBreakReferences;
    std::array<int, BreakTimeKindCount> FBreakDetails{};
    std::array<int, WorkTimeKindCount> FWorkDetails{};

    const TCalcSetting& S() const { return SettingOr(Setting); }
    void CountDays();
    void BuildBreakReferences();
    int BreaksInside(const TTimeRange& range) const;
    TBusinessKind NeighbourKind(TDateTime day) const;
};
