#pragma once
// Changing the active rule set, one function each: editing it in the settings editor and saving an edited
// rule set as the active one. Every screen that changes the rules uses them.

#include "screens/rules/calcsettingeditor.h"

#include <string>

class QWidget;
class TAppData;

// Readies a change of the rules that cut pay periods and business years (closing day, first month of the
// business year) or name their salary months (給与計算時の表示月) to be saved over the active rule set, without
// asking: the periods up to the last confirmed salary keep their days and the next period begins the day after
// (CarryClosedPeriods). Returns what the change does to the periods, with their dates, for the question before
// the save; empty when none of these rules changed. Fails with the reason when the salary months would be named
// otherwise while a salary is confirmed (it would stand for another period).
std::string PreparePeriodRuleChange(TAppData& data, TCalcSetting& edited);

// The message shown before the program starts again on new base rules.
inline const char* const RestartForBaseRulesMessage = "基準となる規則が変更されたためアプリケーションを再起動します";

// Saves the edited rule set and makes it the active one. A change of the closing day, of the business year's
// first month or of the salary months' names is explained and asked first, or refused with its reason
// (PreparePeriodRuleChange); キャンセル saves nothing (false). When the save fails the failure is reported and the
// active rule set and the program stay as they were (false). When the base rules changed (week start,
// statutory holiday, business year, closing day, salary month, scheduled minutes), the program says so and
// starts again on the saved rules.
bool SaveActiveCalcSetting(QWidget* parent, const TCalcSetting& edited);

// Opens the settings editor in the mode on a copy of the active rule set; after OK saves the copy as the
// active rule set (SaveActiveCalcSetting). True when the rules were saved; cancel changes nothing.
bool EditCalcSetting(QWidget* parent, TCalcSettingMode mode);
