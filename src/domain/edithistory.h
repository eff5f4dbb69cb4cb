#pragma once
// The edit history of the records that make the pay: who changed a time card, a salary or a calendar day, when,
// what (the old and the new values of what changed) and from where. The store writes a row for every change and
// never alters one.

#include <string>
#include <utility>
#include <vector>

#include "domain/datetime.h"

class TTimeCard;
class TSalary;
class TCalendarItem;

enum THistoryKind { hkTimeCard = 0, hkSalary = 1, hkCalendarDay = 2 };
enum TEditOrigin { eoEntered = 0, eoImported = 1, eoRecalculated = 2, eoRestored = 3 };
std::string HistoryKindText(int kind);
std::string EditOriginText(int origin);

// A record as the history compares it: labelled values in a fixed order.
using THistoryFields = std::vector<std::pair<std::string, std::string>>;

// The values of a time card as its row holds them.
struct THistoryCard {
    TDateTime Date;
    int BusinessKind = 0;
    double DayRate = 1;
    TDateTime Start, End;
    int BreakMinutes = 0;
    int ActiveMinutes = 0;
    int OverMinutes = 0; // beyond the statutory day and week
    int LateComingMinutes = 0;
    int LeaveEarlyMinutes = 0;
    int Status = 0;
    bool Deleted = false;
};
THistoryCard HistoryCardOf(const TTimeCard& card);
THistoryFields TimeCardFields(const THistoryCard& card);

struct THistorySalary {
    int Status = 0;
    double BaseSalary = 0, TotalSupply = 0, TotalDeduction = 0, IncomeTax = 0, TotalPayment = 0;
    bool Deleted = false;
};
THistorySalary HistorySalaryOf(const TSalary& salary);
THistoryFields SalaryFields(const THistorySalary& salary);

THistoryFields CalendarDayFields(int businessKind, const std::string& name, int regularMinutes, bool deleted);

// The fields that differ, as "終業 18:00、労働 8:00" before and after; for a record that did not exist (no
// before) every field after. Changed is false when nothing differs.
struct TFieldChange {
    std::string Old, New;
    bool Changed = false;
};
TFieldChange DescribeChange(const THistoryFields* before, const THistoryFields& after);

struct TEditRecord {
    int ID = 0;
    THistoryKind Kind = hkTimeCard;
    int EmployeeID = 0;
    TDateTime Date; // the card's or calendar day's date; a salary's month's first day
    TDateTime ChangedAt;
    std::string User;
    TEditOrigin Origin = eoEntered;
    std::string Old, New;
};
