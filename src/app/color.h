#pragma once
// Colours as the settings file keeps them: 32-bit values 0x00BBGGRR (blue, green, red).

#include <cstdint>
#include <string>
#include <string_view>

#include <QColor>

using TColor = uint32_t;

// A colour name ("clRed", without regard to case) or an integer in the settings file's integer forms
// ("$000000FF", "0xFF", "255") from 0 to $00FFFFFF. Empty or other text, and other numbers, fail.
bool TryStringToColor(std::string_view text, TColor& color);
TColor StringToColorDef(std::string_view text, TColor def);
// "$" and eight upper-case hexadecimal digits: "$00884411".
std::string ColorToString(TColor color);

inline QColor ToQColor(TColor c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline TColor FromQColor(const QColor& c) {
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}
