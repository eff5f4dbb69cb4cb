/*
 * Formats numbers after spreadsheet-style patterns and reads numbers from text. A pattern is split
 * at semicolons outside quotes into up to three sections. Each section is parsed once into a
 * Section (literal prefix and suffix, grouping flag, digit counts) and kept in a per-thread cache.
 * Formatting works on decimal digit strings: the value becomes 15 significant digits and is
 * rounded half away from zero to the section's maximum decimals by carrying through the string.
 * Trailing zeros are then trimmed, leading zeros padded, separators inserted and the literals
 * wrapped around the number.
 */
#include "domain/numfmt.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Section {
    std::string prefix, suffix;
    bool thousands = false;
    int minInt = 0; // integer digits always shown
    int minDec = 0; // decimals always shown
    int maxDec = 0; // decimals shown at most
    // False when the section has no 0 or # placeholder; the number itself is then left out and
    // only the literals remain.
    bool hasDigits = false;
};

// Quote characters are kept so ParseSection can still tell literals apart, and a ';' inside quotes
// does not split. An empty pattern gives one empty section.
std::vector<std::string> SplitSections(std::string_view pattern) {
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : pattern) {
        if (quote) {
            if (c == quote) quote = 0;
            out.back() += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out.back() += c;
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Example "0.#日": '0' starts the number (minInt 1), '.' sets the point, '#' gives maxDec 1 with
// minDec 0, and '日' ends up in the suffix. Multibyte UTF-8 characters pass through byte by byte,
// since none of their bytes equals an ASCII placeholder.
Section ParseSection(const std::string& s) {
    Section sec;
    bool inNumber = false, afterPoint = false, seenZero = false;
    std::string* literal = &sec.prefix;
    std::string pendingLiteral; // literal text inside the number part goes after the number
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\'' || c == '"') {
            size_t end = s.find(c, i + 1);
            if (end == std::string::npos) end = s.size();
            (inNumber ? pendingLiteral : *literal) += s.substr(i + 1, end - i - 1);
            i = end;
            continue;
        }
        bool placeholder = c == '0' || c == '#' || c == '.' || c == ',';
        // A second '.' is not a placeholder and is copied as literal text.
        if (placeholder && !(c == '.' && afterPoint)) {
            if (!inNumber) {
                inNumber = true;
                literal = &sec.suffix;
            } else if (!pendingLiteral.empty()) {
                sec.suffix += pendingLiteral;
                pendingLiteral.clear();
            }
            if (c == '.') {
                afterPoint = true;
            } else if (c == ',') {
                // A ',' after the point is dropped without effect.
                if (!afterPoint) sec.thousands = true;
            } else {
                sec.hasDigits = true;
                if (afterPoint) {
                    ++sec.maxDec;
                    if (c == '0') sec.minDec = sec.maxDec;
                } else {
                    // Once a '0' has been seen, every later integer placeholder counts as always
                    // shown, so "#0" needs one digit and "0#" two.
                    if (c == '0') seenZero = true;
                    if (seenZero) ++sec.minInt;
                }
            }
        } else {
            (inNumber ? pendingLiteral : *literal) += c;
        }
    }
    sec.suffix += pendingLiteral;
    return sec;
}

// The decimal digits of |value| rounded to 15 significant digits: digits and the position of the point.
void DecimalDigits(double value, std::string& digits, int& pointPos) {
    // A whole number below 10^15 (every amount of money) is its own digits.
    if (const double whole = std::fabs(value); whole < 1e15 && whole == std::floor(whole)) {
        digits = std::to_string(int64_t(whole));
        pointPos = int(digits.size());
        return;
    }
    char buf[64];
    // %.14e gives one digit before the point and 14 after, 15 significant digits in all. For
    // example 0.5 prints as 5.00000000000000e-01, giving digits 500000000000000 and pointPos 0.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string s(buf);
    size_t e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    digits.clear();
    for (size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9') digits += s[i];
    pointPos = exponent + 1; // digits[0] is the units digit when pointPos == 1
}

// Rounds the decimal digits to `decimals` places, half away from zero; returns integer and fraction digits.
void RoundDigits(double value, int decimals, std::string& intPart, std::string& fracPart) {
    std::string digits;
    int point;
    DecimalDigits(value, digits, point);
    // Values below 1 get leading zeros until a units digit exists: 0.5 becomes 0500… with the
    // point after the first 0.
    if (point < 1) {
        digits.insert(0, size_t(1 - point), '0');
        point = 1;
    }
    // Pads with zeros so the digit at the rounding place exists.
    if (int(digits.size()) < point + decimals) digits.append(size_t(point + decimals - int(digits.size())), '0');
    size_t keep = size_t(point + decimals);
    bool roundUp = keep < digits.size() && digits[keep] >= '5';
    digits.resize(keep);
    // The carry runs left through 9s. 9.96 to one decimal keeps 99, which rounds up to 00 and
    // gains a leading 1, giving 10.0.
    if (roundUp) {
        int i = int(keep) - 1;
        while (i >= 0 && digits[size_t(i)] == '9')
            digits[size_t(i--)] = '0';
        if (i < 0) {
            digits.insert(0, 1, '1');
            ++point;
        } else {
            ++digits[size_t(i)];
        }
    }
    intPart = digits.substr(0, size_t(point));
    fracPart = digits.substr(size_t(point));
    size_t nz = intPart.find_first_not_of('0');
    // Leading zeros are dropped, so a zero integer part is empty and minInt decides whether a 0 is
    // shown.
    intPart = nz == std::string::npos ? "" : intPart.substr(nz);
}

std::string FormatSection(const Section& sec, double value, bool withSign) {
    std::string intPart, fracPart;
    RoundDigits(value, sec.maxDec, intPart, fracPart);
    while (int(fracPart.size()) > sec.minDec && !fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    // Taken before padding, so a value that rounds to zero, such as -0.04 with "0.0", gets no
    // minus sign.
    bool isZero = intPart.empty() && fracPart.find_first_not_of('0') == std::string::npos;
    if (int(intPart.size()) < sec.minInt) intPart.insert(0, size_t(sec.minInt - int(intPart.size())), '0');
    // Without a "0" placeholder no digit of a zero is significant: "#" shows 0 as nothing, as ",#" and "#.##" do.
    if (sec.thousands) {
        // Groups from the right: 1234567 gets commas at 4 and then 1, giving 1,234,567.
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(size_t(i), 1, ',');
    }
    std::string number = intPart;
    if (!fracPart.empty()) number += "." + fracPart;
    if (!sec.hasDigits) number.clear();
    // withSign is false for a negative section, which receives the magnitude and supplies its own
    // sign text.
    std::string sign = withSign && value < 0 && !isZero ? "-" : "";
    return sign + sec.prefix + number + sec.suffix;
}

} // namespace

namespace {

// A pattern's sections: for numbers, for negative numbers and for zero (the last two when given).
struct TParsedPattern {
    Section Number;
    std::optional<Section> Negative, Zero;
};

// Lists and printouts format thousands of numbers with a few patterns: each pattern is read once.
const TParsedPattern& ParsedPattern(std::string_view pattern) {
    // thread_local needs no lock, and std::less<> lets the string_view be looked up without
    // building a string.
    thread_local std::map<std::string, TParsedPattern, std::less<>> parsed;
    if (const auto found = parsed.find(pattern); found != parsed.end()) return found->second;
    if (parsed.size() >= 256) parsed.clear(); // patterns typed by hand do not pile up
    const std::vector<std::string> sections = SplitSections(pattern);
    TParsedPattern p;
    p.Number = ParseSection(sections[0]);
    // An empty negative or zero section counts as absent, so ",0;;'zero'" formats negatives with
    // the first section and a minus sign.
    if (sections.size() >= 2 && !sections[1].empty()) p.Negative = ParseSection(sections[1]);
    if (sections.size() >= 3 && !sections[2].empty()) p.Zero = ParseSection(sections[2]);
    return parsed.emplace(std::string(pattern), std::move(p)).first->second;
}

} // namespace

std::string FormatFloat(std::string_view pattern, double value) {
    const TParsedPattern& p = ParsedPattern(pattern);
    // The negative section is checked first, so a negative value that rounds to zero still uses
    // it.
    if (value < 0 && p.Negative) return FormatSection(*p.Negative, -value, false);
    if (p.Zero) {
        std::string ip, fp;
        // The zero section is chosen when the value rounds to zero at the first section's
        // decimals: 0.004 with "0.00;;'zero'" prints zero.
        RoundDigits(value, p.Number.maxDec, ip, fp);
        if (ip.empty() && fp.find_first_not_of('0') == std::string::npos) return FormatSection(*p.Zero, 0, false);
    }
    return FormatSection(p.Number, value, true);
}

std::string FloatToStr(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s(buf);
    // %g prints negative zero as "-0", which is shown as 0.
    if (s == "-0") s = "0";
    return s;
}

namespace {
std::string Trimmed(std::string_view text) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos) return "";
    size_t e = text.find_last_not_of(" \t");
    return std::string(text.substr(b, e - b + 1));
}
} // namespace

bool TryStrToInt(std::string_view text, int& value) {
    std::string s = Trimmed(text);
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Where long has 64 bits, strtol accepts values beyond int, and the explicit bounds keep them
    // out. *end rejects trailing text such as "12a".
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    value = int(v);
    return true;
}

bool TryStrToFloat(std::string_view text, double& value) {
    std::string s = Trimmed(text);
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // An overflow sets errno and is rejected, as is any non-finite result.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    value = v;
    return true;
}

int StrToIntDef(std::string_view text, int def) {
    int v;
    // Empty or unreadable text gives def.
    return TryStrToInt(text, v) ? v : def;
}
