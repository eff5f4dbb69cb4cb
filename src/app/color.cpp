/*
 * Converts colours between settings-file text and TColor values. TryStringToColor trims spaces and
 * tabs, tries the named colours, then falls back to the settings file's integer parser, limited to
 * the three colour bytes. StringToColorDef wraps it with a default, and ColorToString writes the
 * "$" hexadecimal form.
 */
#include "app/color.h"

#include <array>
#include <cstdio>

#include "workflows/inifile.h"

namespace {

struct TColorName {
    const char* Name;
    TColor Value;
};

// The named colours the settings file may use.
constexpr std::array<TColorName, 20> ColorNames{{
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
}};

// Case-insensitive only for ASCII: only A to Z are folded, so other bytes must match exactly, and
// different lengths fail at once.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

} // namespace

bool TryStringToColor(std::string_view text, TColor& color) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos) return false;
    // find_last_not_of cannot return npos here, because position b is not blank. For example, "
    // clRed\t" gives b = 2 and last = 6, so t = "clRed".
    std::string_view t = text.substr(b, text.find_last_not_of(" \t") - b + 1);
    // Names are tried before numbers, and the first match in table order wins.
    for (const auto& named : ColorNames)
        if (SameText(t, named.Name)) {
            color = named.Value;
            return true;
        }
    int v;
    // Only the three colour bytes: a number beyond them (-1, a system colour's $FF...) is no colour here.
    if (!TIniFile::TryParseInteger(t, v) || v < 0 || v > 0x00FFFFFF) return false;
    color = TColor(uint32_t(v));
    return true;
}

TColor StringToColorDef(std::string_view text, TColor def) {
    TColor c;
    return TryStringToColor(text, c) ? c : def;
}

std::string ColorToString(TColor color) {
    char buf[16];
    // The value is always zero-padded to eight digits, so 0xFF gives "$000000FF". The buffer holds
    // those nine characters plus the terminator.
    std::snprintf(buf, sizeof buf, "$%08X", unsigned(color));
    return buf;
}
