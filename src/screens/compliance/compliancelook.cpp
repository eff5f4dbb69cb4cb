/*
 * Maps a rule level to the cell colours and the sign used for it; any level other than broken or
 * near yields an invalid QColor and an empty sign.
 */
#include "screens/compliance/compliancelook.h"

QColor LevelBackColor(TRuleLevel ALevel) {
    switch (ALevel) {
    case rlBroken:
        return QColor(0xF8, 0xC9, 0xC9);
    case rlNear:
        return QColor(0xFF, 0xEB, 0xA8);
    default:
        return {};
    }
}

QColor LevelTextColor(TRuleLevel ALevel) {
    switch (ALevel) {
    case rlBroken:
        return QColor(0x9B, 0x10, 0x10);
    case rlNear:
        return QColor(0x6B, 0x4A, 0x00);
    default:
        return {};
    }
}

void ApplyLevelColors(TCellParam& AParam, TRuleLevel ALevel) {
    // An OK cell keeps whatever colours the grid already gave it.
    if (ALevel == rlOK) return;
    AParam.BackColor = LevelBackColor(ALevel);
    AParam.TextColor = LevelTextColor(ALevel);
}

QString LevelSign(TRuleLevel ALevel) {
    return ALevel == rlBroken ? QStringLiteral("▲") : ALevel == rlNear ? QStringLiteral("△") : QString();
}
