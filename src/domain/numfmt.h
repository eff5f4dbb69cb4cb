#pragma once
// Number texts shared by every layer.
// A displayed number pattern rounds a half away from zero, as spreadsheet formats do; the calculations'
// own rounding lives in exact.h.

#include <string>
#include <string_view>

// Number patterns: 0 a digit always shown, # a digit shown when significant, "," thousands separators,
// "." the decimal point, ';' separates the positive, negative and zero sections, quoted text and every
// other character are copied as they stand ("0.00####", ",0", "0.#日", "＋ ,0 円", "0000").
std::string FormatFloat(std::string_view pattern, double value);

// The general float text: up to 15 significant digits, no trailing zeros (10, 0.5, 1.25).
std::string FloatToStr(double value);

// "True" / "False", as diagnostic texts print Booleans.
inline std::string BoolToStr(bool b) {
    return b ? "True" : "False";
}

// Reads a whole text as an integer or a decimal number; surrounding spaces are allowed.
bool TryStrToInt(std::string_view text, int& value);
bool TryStrToFloat(std::string_view text, double& value);
int StrToIntDef(std::string_view text, int def);
