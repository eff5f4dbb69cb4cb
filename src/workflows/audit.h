#pragma once
// The recalculation audit of a data file: every stored card is loaded and recalculated from its inputs (its day,
// times, breaks, the calendar and the running totals of the cards before it) and every salary still being
// edited is rebuilt from its period's cards and recalculated, all in memory; each figure that differs from what
// the file holds is a finding. Nothing is written.

#include <functional>
#include <string>
#include <vector>

#include "domain/datetime.h"

class TAppData;

struct TAuditDifference {
    int EmployeeID = 0;
    TDateTime Date;          // a card's day (0 for a salary)
    int Year = 0, Month = 0; // a salary's month (0 for a card)
    std::string Column;      // the stored column, e.g. "activeMinutes", "totalPayment"
    double Stored = 0;
    double Recalculated = 0;
};

struct TAuditResult {
    int Cards = 0;    // cards recalculated
    int Salaries = 0; // salaries still being edited, rebuilt and recalculated
    std::vector<TAuditDifference> Differences;
};

// progress is told each employee whose cards were checked (done, total).
TAuditResult AuditRecalculation(TAppData& data, const std::function<void(int done, int total)>& progress = {});
