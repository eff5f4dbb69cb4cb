#pragma once
// The workflows of a time card, shared by every screen that makes, edits, pastes or deletes one: each checks
// the confirmed pay period, saves the card together with the employee's later cards (their week and month
// running totals include it) in one transaction, and fails with a message the screen's error report shows.
// Screens keep only the refreshing of their own rows.

#include <memory>

#include "domain/timecard.h"

class QWidget;
class TAppData;

// The message of a refused change in a confirmed pay period.
extern const char* const ConfirmedPeriodMessage;

// What a workflow did: nothing (cancelled), the card saved, or the card and later cards saved.
enum class TCardChange { None, Saved, SavedWithLater };

// A new card for the employee and date with the program's defaults, the employee's scheduled minutes and the
// day's calendar entry, calculated; fails with ConfirmedPeriodMessage when the period's salary is confirmed.
std::unique_ptr<TTimeCard> MakeTimeCard(TAppData& data, int employeeID, TDateTime date);
// Refuses (with ConfirmedPeriodMessage) a change of a card whose period is confirmed.
void CheckChangeable(TAppData& data, const TTimeCard& card);
// Saves the card with the employee's later cards in one transaction, under the busy cursor.
TCardChange SaveTimeCard(TAppData& data, TTimeCard& card);
// Opens the card in the time card editor; on OK saves it with the later cards.
TCardChange EditTimeCard(TAppData& data, TTimeCard& card);
// Asks, then marks the card deleted and saves it with the later cards (they no longer count it).
TCardChange DeleteTimeCard(TAppData& data, TTimeCard& card, QWidget* parent);
// Copies the source's day onto the card (asking first when the card is stored) and saves it with the later
// cards.
TCardChange PasteTimeCard(TAppData& data, const TTimeCard& source, TTimeCard& card, QWidget* parent);
