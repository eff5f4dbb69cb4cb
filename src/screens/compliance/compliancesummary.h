#pragma once
// Who breaks or comes near a rule of the labour-law checks in the salary month of a day: the drivers' working
// hours and the 5-day rule of the paid leave. Home shows it as one line.

#include <QString>
#include <QStringList>

#include "domain/datetime.h"

class TAppData;

struct TComplianceSummary {
    QStringList BrokenDrivers; // names
    QStringList NearDrivers;
    QStringList LeaveToTake;   // employees warned by the 5-day rule
    bool Empty() const { return BrokenDrivers.isEmpty() && NearDrivers.isEmpty() && LeaveToTake.isEmpty(); }
};

TComplianceSummary SummarizeCompliance(TAppData& AData, TDateTime ADay);
// The home screen's line (empty when there is nothing to say).
QString ComplianceLine(const TComplianceSummary& ASummary);
