#pragma once
// Changing the active rule set, one function each: editing it in the settings editor and saving an edited
// rule set as the active one. Every screen that changes the rules uses them.

#include "screens/rules/calcsettingeditor.h"

class QWidget;

// The message shown before the program starts again on new base rules.
inline const char* const RestartForBaseRulesMessage = "基準となる規則が変更されたためアプリケーションを再起動します";

// Saves the edited rule set and makes it the active one. When the save fails the failure is reported and the
// active rule set and the program stay as they were (false). When the base rules changed (week start,
// statutory holiday, business year, closing day, salary month, scheduled minutes), the program says so and
// starts again on the saved rules.
bool SaveActiveCalcSetting(QWidget* parent, const TCalcSetting& edited);

// Opens the settings editor in the mode on a copy of the active rule set; after OK saves the copy as the
// active rule set (SaveActiveCalcSetting). True when the rules were saved; cancel changes nothing.
bool EditCalcSetting(QWidget* parent, TCalcSettingMode mode);
