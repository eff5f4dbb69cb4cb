/*
 * Converts between statement values and the data file's text forms, and holds a fetched result as
 * one flat row-major array of values that TQuery walks by row number. Column names map to
 * positions through a case-folding hash and equality, so any spelling of a name finds the same
 * column. Conversions between value kinds are lenient: null or unreadable text reads as 0 or an
 * empty string.
 */
#include "store/sqlquery.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "domain/numfmt.h"

namespace {
// Every field past the last row is returned as a reference to this value, so it must outlive all
// queries.
const TSqlValue NullValue;

// Reads n digits at pos; -1 when any is not a digit.
int Digits(std::string_view s, size_t pos, size_t n) {
    int v = 0;
    // Callers check the text's length first, since s must hold pos+n characters.
    for (size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}
} // namespace

namespace {
// Only ASCII letters fold; every other byte, UTF-8 ones included, compares as it is.
unsigned char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? (unsigned char)(c + ('a' - 'A')) : (unsigned char)c;
}
} // namespace

size_t TQuery::TCaseHash::operator()(std::string_view name) const {
    // Hashes the folded bytes, so "Date" and "date" land in one bucket, as TCaseEqual requires.
    size_t h = 14695981039346656037ull; // FNV-1a
    for (char c : name)
        h = (h ^ Fold(c)) * 1099511628211ull;
    return h;
}

bool TQuery::TCaseEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

int64_t TSqlValue::AsInt64() const {
    if (auto p = std::get_if<int64_t>(&v)) return *p;
    // Rounds to the nearest integer, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (auto p = std::get_if<double>(&v)) return int64_t(std::llround(*p));
    if (auto p = std::get_if<std::string>(&v)) {
        double d = 0;
        if (TryStrToFloat(*p, d)) return int64_t(std::llround(d));
    }
    return 0;
}

double TSqlValue::AsFloat() const {
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<int64_t>(&v)) return double(*p);
    if (auto p = std::get_if<std::string>(&v)) {
        double d = 0;
        if (TryStrToFloat(*p, d)) return d;
    }
    return 0;
}

std::string TSqlValue::AsString() const {
    if (auto p = std::get_if<std::string>(&v)) return *p;
    if (auto p = std::get_if<int64_t>(&v)) return std::to_string(*p);
    if (auto p = std::get_if<double>(&v)) return FloatToStr(*p);
    return {};
}

std::string SqlDate(TDateTime t) {
    return FormatDateTime("yyyy-MM-dd", t);
}
std::string SqlDateTime(TDateTime t) {
    return FormatDateTime("yyyy-MM-dd HH:nn:ss", t);
}

double RoundStored(double value) {
    // Example: 1.23456789 keeps six decimals and reads back as 1.234568.
    if (value == std::trunc(value) && std::abs(value) < 1e15) return value; // whole numbers are stored as they are
    // The text form of the data file ("0.00####") read back as a number.
    return std::strtod(FormatFloat("0.00####", value).c_str(), nullptr);
}

TDateTime get_datetime(std::string_view text, TDateTime def) {
    // The stored forms "yyyy-MM-dd" and "yyyy-MM-dd HH:nn:ss" directly; anything else through the general reader.
    if ((text.size() == 10 || text.size() == 19) && text[4] == '-' && text[7] == '-') {
        // Both stored forms share the date part; a text matching neither falls through to the
        // general reader below.
        const int y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
        if (text.size() == 10 && IsValidDate(y, m, d)) return EncodeDate(y, m, d);
        if (text.size() == 19 && text[10] == ' ' && text[13] == ':' && text[16] == ':') {
            const int h = Digits(text, 11, 2), n = Digits(text, 14, 2), sec = Digits(text, 17, 2);
            if (IsValidDate(y, m, d) && h >= 0 && h < 24 && n >= 0 && n < 60 && sec >= 0 && sec < 60)
                return EncodeDateTime(y, m, d, h, n, sec);
        }
    }
    std::string s(text);
    std::replace(s.begin(), s.end(), '-', '/');
    TDateTime result;
    // An empty text gives the default at once.
    if (s.empty() || !TryStrToDateTime(s, result)) return def;
    return result;
}

// Example: it's becomes it''s. Every other byte passes unchanged.
std::string sqlite_real_escape_string(std::string_view text) {
    std::string r;
    r.reserve(text.size() + 2);
    for (char c : text) {
        r += c;
        if (c == '\'') r += '\'';
    }
    return r;
}

// Example: 3 columns and 6 values give 2 rows, and 7 values also give 2, because a trailing
// partial row is not counted. With no columns there are no rows. The cursor starts at row 0.
TQuery::TQuery(std::vector<std::string> columns, TSqlValues values)
    : FActive(true), FColCount(columns.size()), FRowCount(columns.empty() ? 0 : values.size() / columns.size()),
      FValues(std::move(values)) {
    FIndex.reserve(columns.size());
    // emplace leaves an existing key in place, so of two names equal without case the first column
    // keeps its index.
    for (size_t i = 0; i < columns.size(); ++i)
        FIndex.emplace(std::move(columns[i]), i);
}

bool TQuery::HasField(std::string_view name) const {
    return FIndex.find(name) != FIndex.end();
}

const TSqlValue& TQuery::Field(std::string_view name) const {
    auto it = FIndex.find(name);
    if (it == FIndex.end()) throw std::runtime_error("列 " + std::string(name) + " がありません");
    // An unknown name throws even past the last row; a known one reads as null there.
    if (Eof()) return NullValue;
    return FValues[FRow * FColCount + it->second];
}

const TSqlValue& TQuery::Field(size_t index) const {
    // Unlike the lookup by name, this throws past the last row instead of reading null.
    if (Eof() || index >= FColCount) throw std::out_of_range("列 " + std::to_string(index) + " がありません");
    return FValues[FRow * FColCount + index];
}
