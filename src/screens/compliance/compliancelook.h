#pragma once
// How the labour-law checks look wherever they are shown: a broken rule red, one near its limit yellow, and the
// sign that marks a day in the time card lists.

#include <QColor>
#include <QString>

#include "controls/cellparam.h"
#include "domain/driverhours.h"

QColor LevelBackColor(TRuleLevel ALevel);
QColor LevelTextColor(TRuleLevel ALevel);
// Colours the cell by the level (an OK cell stays as it is).
void ApplyLevelColors(TCellParam& AParam, TRuleLevel ALevel);
// The sign before a marked day: "▲" for a broken rule, "△" for one near its limit.
QString LevelSign(TRuleLevel ALevel);
