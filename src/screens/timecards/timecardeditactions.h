#pragma once
// The screens' parts of the time card workflows: making a card with the program's defaults, opening the editor
// and asking before a delete or an overwrite. Each then saves through the shared workflow
// (workflows/timecardactions.h), so that every screen saves a card the same way.

#include <memory>

#include "workflows/timecardactions.h"

class QWidget;

// A new card for the employee and date with the program's defaults, the employee's scheduled minutes and the
// day's calendar entry, calculated; fails with ConfirmedPeriodMessage when the period's salary is confirmed.
std::unique_ptr<TTimeCard> MakeTimeCard(TAppData& data, int employeeID, TDateTime date);
// Opens the card in the time card editor; on OK saves it with the later cards.
TCardChange EditTimeCard(TAppData& data, TTimeCard& card);
// Asks, then marks the card deleted and saves it with the later cards (they no longer count it).
TCardChange DeleteTimeCard(TAppData& data, TTimeCard& card, QWidget* parent);
// Copies the source's day onto the card (asking first when the card is stored) and saves it with the later
// cards.
TCardChange PasteTimeCard(TAppData& data, const TTimeCard& source, TTimeCard& card, QWidget* parent);
