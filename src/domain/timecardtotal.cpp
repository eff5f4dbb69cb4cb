/*
 * Resets a total to its defaults while keeping its pay period dates.
 */
#include "domain/timecardtotal.h"

void TTimeCardTotal::Clear() {
    TDateTime start = StartDate, end = EndDate;
    *this = TTimeCardTotal();
    StartDate = start;
    EndDate = end;
}
