#pragma once
// The workflows of a time card, shared by every front end that saves or deletes one: each checks the confirmed
// pay period, saves the card together with the employee's later cards (their week and month running totals
// include it) in one transaction, and fails with a message the front end's error report shows. The screens'
// parts that open the editor or ask first are in screens/timecards/timecardeditactions.h.

#include "domain/timecard.h"

class TAppData;

// The message of a refused change in a confirmed pay period.
extern const char* const ConfirmedPeriodMessage;

// What a workflow did: nothing (cancelled), the card saved, or the card and later cards saved.
enum class TCardChange { None, Saved, SavedWithLater };

// Refuses (with ConfirmedPeriodMessage) a new card on a day whose pay period is confirmed.
void CheckPeriodOpen(TAppData& data, int employeeID, TDateTime day);
// Refuses (with ConfirmedPeriodMessage) a change of a card whose period is confirmed.
void CheckChangeable(TAppData& data, const TTimeCard& card);
// Saves the card with the employee's later cards in one transaction, the front end told it is busy.
TCardChange SaveTimeCard(TAppData& data, TTimeCard& card);
// Marks the card deleted and saves it with the later cards (they no longer count it); refused in a confirmed
// period.
TCardChange RemoveTimeCard(TAppData& data, TTimeCard& card);
